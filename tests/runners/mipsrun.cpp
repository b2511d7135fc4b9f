// mipsrun.cpp - runs a static MIPS ELF32 program (o32 or n32) as under Linux
// on the MIPS III recompiler or the R3000 interpreter.
//
//   mipsrun -cpu vr4300|vr4310|r4600|r4650|r4700|r5000|qed5271|rm7000 [-le]
//           [-backend portable|native] [-limit cycles] <elf>
//   mipsrun -cpu r3000|r3000le|r3041|r3041le [-le] [-limit cycles] <elf>
//
// The machine: the CPU at 100 MHz (93.75 MHz for the VR4300/VR4310) with
// 16 MB of RAM at physical 0, a boot ROM at 1FC00000h and a host-call port
// at 1F000000h. The ELF's loadable segments go to RAM at their (user)
// addresses. The boot stub at the reset vector writes one wired TLB pair of
// 16 MB pages mapping user addresses 0-1FFFFFFh to physical 0, sets the
// stack to 00FFFFF0h, Status to user mode (FR too for n32) and ERETs to the
// entry. The stub at the general exception vector hands v0, a0-a2, Cause and
// EPC to the port, takes v0 and a3 back and returns past the syscall; any
// other exception ends the run as failed, with its code and address. The port knows
// write and exit in the o32 numbers (4004, 4001, 4246) and the n32 ones
// (6001, 6058, 6205); others answer ENOSYS. Exit status 0 passes.
// The R3000 (33 MHz) has no TLB and sees user addresses on the bus as they
// are: it starts at the entry with the stack at 00FFFFF0h in kernel mode,
// and its stub at the general vector (80000080h) returns with RFE.
#include "emu/cpu/drcbec.h"
#include "emu/cpu/drcuml.h"
#include "emu/cpu/mips/mips3com.h"
#include "emu/cpu/mips/mips3drc.h"
#include "emu/cpu/mips/r3000.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/emucore.h"
#include "emu/memory.h"
#include "elfload.h"
#include "hostport.h"
#include "romrun.h"
#include "testmachine.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t RAM_SIZE = 0x01000000;

struct mips_host_port : linux_host_port   // args: v0, a0-a2
{
	bool big = true;
} host;

running_device *host_cpu;
int32_t *host_icount;

uint8_t ram_byte(address_space *space, uint32_t address)
{
	return host.big ? memory_read_byte_32be(space, address) : memory_read_byte_32le(space, address);
}

uint32_t exception_cause, exception_pc;

void host_call(address_space *space)
{
	const uint32_t number = host.args[0];
	host.error = 0;
	const uint32_t code = (exception_cause >> 2) & 31;
	if (code != 8)
	{
		// not a syscall: the program cannot go on
		std::fflush(stdout);
		std::fprintf(stderr, "mipsrun: exception %u at %08x\n", unsigned(code), unsigned(exception_pc));
		host.args[1] = 255;
		host.exit(cpu_cycles_total(host_cpu));
		*host_icount = 0;
		return;
	}
	switch (number)
	{
		case 4004: case 6001:   // write(fd, buffer, length)
			if (!host.write(RAM_SIZE, [space](uint32_t a) { return ram_byte(space, a % RAM_SIZE); }))
			{
				host.result = 9;   // EBADF
				host.error = 1;
			}
			break;
		case 4001: case 4246: case 6058: case 6205:   // exit, exit_group
			host.exit(cpu_cycles_total(host_cpu));
			*host_icount = 0;
			break;
		default:
			host.result = 89;   // ENOSYS
			host.error = 1;
			break;
	}
}

uint32_t port_r(address_space *, offs_t offset, uint32_t)
{
	return offset == 5 ? host.result : offset == 6 ? host.error : 0;
}

void port_w(address_space *space, offs_t offset, uint32_t data, uint32_t)
{
	if (offset < 4)
		host.args[offset] = data;
	else if (offset == 4)
		host_call(space);
	else if (offset == 7)
		exception_cause = data;
	else if (offset == 8)
		exception_pc = data;
}

// clang-format off
ADDRESS_MAP_START(mipsrun_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000000, 0x00ffffff) AM_RAM
	AM_RANGE(0x1f000000, 0x1f00003f) AM_READWRITE(port_r, port_w)
	AM_RANGE(0x1fc00000, 0x1fc00fff) AM_RAM
ADDRESS_MAP_END

TEST_CPU_SYSTEM(vr4300be, "vr4300be", vr4300be_get_info, 93750000, mipsrun_map)
TEST_CPU_SYSTEM(vr4300le, "vr4300le", vr4300le_get_info, 93750000, mipsrun_map)
TEST_CPU_SYSTEM(vr4310be, "vr4310be", vr4310be_get_info, 93750000, mipsrun_map)
TEST_CPU_SYSTEM(vr4310le, "vr4310le", vr4310le_get_info, 93750000, mipsrun_map)
TEST_CPU_SYSTEM(r4600be, "r4600be", r4600be_get_info, 100000000, mipsrun_map)
TEST_CPU_SYSTEM(r4600le, "r4600le", r4600le_get_info, 100000000, mipsrun_map)
TEST_CPU_SYSTEM(r4650be, "r4650be", r4650be_get_info, 100000000, mipsrun_map)
TEST_CPU_SYSTEM(r4650le, "r4650le", r4650le_get_info, 100000000, mipsrun_map)
TEST_CPU_SYSTEM(r4700be, "r4700be", r4700be_get_info, 100000000, mipsrun_map)
TEST_CPU_SYSTEM(r4700le, "r4700le", r4700le_get_info, 100000000, mipsrun_map)
TEST_CPU_SYSTEM(r5000be, "r5000be", r5000be_get_info, 100000000, mipsrun_map)
TEST_CPU_SYSTEM(r5000le, "r5000le", r5000le_get_info, 100000000, mipsrun_map)
TEST_CPU_SYSTEM(qed5271be, "qed5271be", qed5271be_get_info, 100000000, mipsrun_map)
TEST_CPU_SYSTEM(qed5271le, "qed5271le", qed5271le_get_info, 100000000, mipsrun_map)
TEST_CPU_SYSTEM(rm7000be, "rm7000be", rm7000be_get_info, 100000000, mipsrun_map)
TEST_CPU_SYSTEM(rm7000le, "rm7000le", rm7000le_get_info, 100000000, mipsrun_map)
TEST_CPU_SYSTEM(r3000be, "r3000be", r3000be_get_info, 33000000, mipsrun_map)
TEST_CPU_SYSTEM(r3000le, "r3000le", r3000le_get_info, 33000000, mipsrun_map)
TEST_CPU_SYSTEM(r3041be, "r3041be", r3041be_get_info, 33000000, mipsrun_map)
TEST_CPU_SYSTEM(r3041le, "r3041le", r3041le_get_info, 33000000, mipsrun_map)
// clang-format on

struct model
{
	const char *       name;
	const game_driver *big, *little;
	bool               r3000 = false;   // the interpreter: no TLB, RFE
	bool               little_name = false;   // the name itself picks little-endian
};
const model models[] = {
	{ "vr4300", &vr4300be_driver, &vr4300le_driver },    { "vr4310", &vr4310be_driver, &vr4310le_driver },
	{ "r4600", &r4600be_driver, &r4600le_driver },       { "r4650", &r4650be_driver, &r4650le_driver },
	{ "r4700", &r4700be_driver, &r4700le_driver },       { "r5000", &r5000be_driver, &r5000le_driver },
	{ "qed5271", &qed5271be_driver, &qed5271le_driver }, { "rm7000", &rm7000be_driver, &rm7000le_driver },
	{ "r3000", &r3000be_driver, &r3000le_driver, true }, { "r3000le", &r3000be_driver, &r3000le_driver, true, true },
	{ "r3041", &r3041be_driver, &r3041le_driver, true }, { "r3041le", &r3041be_driver, &r3041le_driver, true, true },
};

// At the reset vector: PageMask 16 MB, EntryHi 0, EntryLo0/1 = physical 0
// and 16 MB (cached, dirty, valid, global), Index 0, Wired 1, tlbwi; EPC and
// Status from the words at +100h and +104h; sp = 00FFFFF0h; eret.
const uint32_t boot_stub[] = {
	0x3c1a01ff, 0x375ae000, 0x409a2800, 0x40805000, 0x241a001f, 0x409a1000, 0x3c1a0004, 0x375a001f,
	0x409a1800, 0x40800000, 0x241a0001, 0x409a3000, 0x00000000, 0x42000002, 0x3c1abfc0, 0x8f5b0100,
	0x409b7000, 0x8f5b0104, 0x409b6000, 0x3c1d00ff, 0x37bdfff0, 0x00000000, 0x42000018, 0x00000000,
};
// At the general vector: v0, a0-a2, Cause and EPC to the port at BF000000h,
// the call, v0 and a3 back, EPC into k1; then one of the returns.
const uint32_t stub_call[] = {
	0x3c1abf00, 0xaf420000, 0xaf440004, 0xaf450008, 0xaf46000c, 0x401b6800, 0x00000000, 0xaf5b001c,
	0x401b7000, 0x00000000, 0xaf5b0020, 0xaf400010, 0x8f420014, 0x8f470018, 0x401b7000, 0x00000000,
};
// k1 + 4 into EPC, eret.
const uint32_t stub_eret[] = { 0x277b0004, 0x409b7000, 0x00000000, 0x42000018 };
// The R3000's: k1 + 4, jr k1 with RFE in its slot.
const uint32_t stub_rfe[] = { 0x277b0004, 0x03600008, 0x42000010 };


void write_byte(address_space *space, uint32_t address, uint8_t value)
{
	if (host.big)
		memory_write_byte_32be(space, address, value);
	else
		memory_write_byte_32le(space, address, value);
}
void write_word(address_space *space, uint32_t address, uint32_t value)
{
	if (host.big)
		memory_write_dword_32be(space, address, value);
	else
		memory_write_dword_32le(space, address, value);
}

// The exception stub at address: the call, then the return.
template <size_t N> void write_stub(address_space *space, uint32_t address, const uint32_t (&ret)[N])
{
	for (uint32_t word : stub_call)
	{
		write_word(space, address, word);
		address += 4;
	}
	for (uint32_t word : ret)
	{
		write_word(space, address, word);
		address += 4;
	}
}

// Loads the PT_LOAD segments of a MIPS ELF32 of the CPU's byte order; the
// entry, and whether it is an n32 program.
bool load_elf(const std::vector<uint8_t> &elf, address_space *space, uint32_t &entry, bool &n32)
{
	const elf32_want want = { "mipsrun", host.big ? "a big-endian MIPS ELF32 file" : "a little-endian MIPS ELF32 file",
		                      host.big, 8 };
	elf32_program program;
	const bool ok = elf32_load(
		want, elf, "the user RAM",
		[](uint32_t vaddr, uint32_t memsz, uint32_t &address) {
			address = vaddr;
			return uint64_t(vaddr) + memsz <= RAM_SIZE - 0x10000 && vaddr >= 0x1000;
		},
		[space](uint32_t address, uint8_t byte) { write_byte(space, address, byte); }, program);
	entry = program.entry;
	n32 = (program.flags & 0x20) != 0;   // EF_MIPS_ABI2
	return ok;
}

int usage(const char *name)
{
	std::fprintf(stderr,
	             "usage: %s -cpu vr4300|vr4310|r4600|r4650|r4700|r5000|qed5271|rm7000 [-le] "
	             "[-backend portable|native] [-limit cycles] <elf>\n"
	             "       %s -cpu r3000|r3000le|r3041|r3041le [-le] [-limit cycles] <elf>\n",
	             name, name);
	return 2;
}

} // anonymous namespace

int main(int argc, char **argv)
{
	uint64_t limit = romrun_default_limit();
	const char *path = nullptr;
	const model *chosen = nullptr;
	const drcbe_interface *backend = nullptr;   // null: the default selection
	for (int i = 1; i < argc; i++)
	{
		if (std::strcmp(argv[i], "-limit") == 0 && i + 1 < argc)
		{
			if (!romrun_number_option("mipsrun", argv[i], argv[i + 1], limit))
				return 2;
			i++;
		}
		else if (std::strcmp(argv[i], "-cpu") == 0 && i + 1 < argc)
		{
			for (const model &m : models)
				if (std::strcmp(argv[i + 1], m.name) == 0)
					chosen = &m;
			if (chosen == nullptr)
				return usage(argv[0]);
			i++;
		}
		else if (std::strcmp(argv[i], "-le") == 0)
			host.big = false;
		else if (std::strcmp(argv[i], "-backend") == 0 && i + 1 < argc)
		{
			backend = romrun_backend_option("mipsrun", argv[++i]);
			if (backend == nullptr)
				return 2;
		}
		else if (!romrun_take_path(argv[i], path))
			return usage(argv[0]);
	}
	if (path == nullptr || chosen == nullptr)
		return usage(argv[0]);
	if (chosen->little_name)
		host.big = false;
	std::vector<uint8_t> elf;
	if (!romrun_read_image("mipsrun", path, RAM_SIZE * 2, elf))
		return 2;

	drcuml_force_backend(backend);
	romrun_outcome outcome;
	try
	{
		test_machine harness(host.big ? chosen->big : chosen->little);
		emu_timer *slice_end = romrun_start_machine(harness);
		harness.reset();
		running_device *cpu = harness.device("maincpu");
		host_cpu = cpu;
		host_icount = static_cast<int32_t *>(device_get_info_ptr(cpu, CPUINFO_PTR_INSTRUCTION_COUNTER));
		address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
		uint32_t entry = 0;
		bool n32 = false;
		if (!load_elf(elf, space, entry, n32))
			return 2;
		int pc_index = MIPS3_PC;
		if (chosen->r3000)
		{
			write_stub(space, 0x80, stub_rfe);
			cpu_write_register(cpu, CPUINFO_REGISTER + R3000_PC, entry);
			cpu_write_register(cpu, CPUINFO_REGISTER + R3000_R0 + 29, 0x00fffff0);
			pc_index = R3000_PC;
		}
		else
		{
			for (size_t i = 0; i < sizeof(boot_stub) / sizeof(boot_stub[0]); i++)
				write_word(space, 0x1fc00000 + offs_t(4 * i), boot_stub[i]);
			write_word(space, 0x1fc00100, entry);
			// user mode, EXL for the eret, CU1; FR and UX for n32
			write_word(space, 0x1fc00104, 0x20000012 | (n32 ? 0x04000020 : 0));
			write_stub(space, 0x180, stub_eret);
		}
		romrun_setup setup = { "mipsrun", &harness, slice_end, cpu, pc_index, limit };
		host_exit_monitor monitor(host);
		outcome = romrun_run(setup, { &monitor });
	}
	catch (const emu_fatalerror &error)
	{
		// an instruction the core cannot run, or the like
		std::fflush(stdout);
		std::fprintf(stderr, "mipsrun: %s\n", error.text());
		return 2;
	}
	drcuml_force_backend(nullptr);
	std::fflush(stdout);
	return romrun_report("mipsrun", outcome, host.partial_line);
}
