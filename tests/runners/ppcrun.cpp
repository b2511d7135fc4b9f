// ppcrun.cpp - runs a big-endian PowerPC ELF program as under Linux.
//
//   ppcrun -cpu 403ga|403gcx|601|602|603|603e|603r|604|mpc8240
//          [-backend portable|native|both] [-exact-singles] [-limit cycles] [-baseline] <elf>
//
// The machine: the CPU at 100 MHz with 16 MB of RAM at 0 in real mode (MSR
// 0: translation off, vectors at 0) and a host-call port at FFFFF000h (7FFFF000h on the
// 4xx, whose bus has 31 address bits). The
// ELF's loadable segments go to their addresses, r1 starts at 00FFFFF0h. The
// stub at the system-call vector C00h stores r0 and r3-r5 to the port, reads
// the answer into r3 and returns with rfi, so `sc` system calls work: 4
// write (to standard output or error), 1 exit. Other calls answer -38.
// Exit status 0 passes, others fail.
//
// -backend both runs the program on each back end in turn and prints both
// times. -exact-singles rounds single-precision results to single precision.
// -baseline also runs the host build of the program (the sort program's when
// the ELF's file name has "sort" in it, else the CRC-32 program's) and
// prints the ratio of the two times.
#include "emu/cpu/drcbec.h"
#include "emu/cpu/drcbex64.h"
#include "emu/cpu/powerpc/ppccom.h"
#include "emu/cpu/powerpc/ppcdrc.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/memdirect.h"
#include "emu/memory.h"
#include "elfload.h"
#include "hostport.h"
#include "romrun.h"
#include "testmachine.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

uint32_t ppcrun_crc_host(void);
uint32_t ppcrun_sort_host(void);

namespace {

constexpr uint32_t CLOCK = 100000000;
constexpr uint32_t RAM_SIZE = 0x01000000;
constexpr uint32_t STACK = 0x00fffff0;

linux_host_port host;   // args: r0, r3, r4, r5

running_device *host_cpu;

void host_call(address_space *space)
{
	switch (host.args[0])
	{
		case 4:   // write(fd, buffer, length)
			if (!host.write(RAM_SIZE, [space](uint32_t a) { return space->accessors.read_byte(space, a & (RAM_SIZE - 1)); }))
				host.result = uint32_t(-9);
			break;
		case 1:
		case 234:   // exit, exit_group
			host.exit(cpu_cycles_total(host_cpu));
			ppc_get_state(host_cpu)->icount = 0;
			break;
		default:
			host.result = uint32_t(-38);
			break;
	}
}

// Word registers of the port: 0 r0, 4 r3, 8 r4, 12 r5, 16 call, 20 answer.
uint32_t port_word(offs_t offset, uint64_t mem_mask, int shift)
{
	if (shift == 3)   // 64-bit bus: the high half is the lower address
		return uint32_t(offset * 8 + ((mem_mask >> 32) != 0 ? 0 : 4));
	return uint32_t(offset * 4);
}

void port_write(address_space *space, uint32_t at, uint32_t value)
{
	if (at < 16)
		host.args[at / 4] = value;
	else if (at == 16)
		host_call(space);
}

uint64_t port_r64(address_space *, offs_t offset, uint64_t mem_mask)
{
	const uint32_t at = port_word(offset, mem_mask, 3);
	return at == 20 ? uint64_t(host.result) << 32 : 0;
}
void port_w64(address_space *space, offs_t offset, uint64_t data, uint64_t mem_mask)
{
	const uint32_t at = port_word(offset, mem_mask, 3);
	port_write(space, at, (at & 4) ? uint32_t(data) : uint32_t(data >> 32));
}
uint64_t port_r32(address_space *, offs_t offset, uint64_t)
{
	return port_word(offset, 0, 2) == 20 ? host.result : 0;
}
void port_w32(address_space *space, offs_t offset, uint64_t data, uint64_t)
{
	port_write(space, port_word(offset, 0, 2), uint32_t(data));
}

// clang-format off
ADDRESS_MAP_START(ppcrun_map64, ADDRESS_SPACE_PROGRAM, 64)
	AM_RANGE(0x00000000, 0x00ffffff) AM_RAM
	AM_RANGE(0xfffff000, 0xffffffff) AM_READWRITE(port_r64, port_w64)
ADDRESS_MAP_END
ADDRESS_MAP_START(ppcrun_map32, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000000, 0x00ffffff) AM_RAM
	AM_RANGE(0x7ffff000, 0x7fffffff) AM_READWRITE(port_r32, port_w32)
ADDRESS_MAP_END

TEST_CPU_SYSTEM(ppc403ga, "ppcrun", ppcdrc_get_info_403ga, CLOCK, ppcrun_map32)
TEST_CPU_SYSTEM(ppc403gcx, "ppcrun", ppcdrc_get_info_403gcx, CLOCK, ppcrun_map32)
TEST_CPU_SYSTEM(ppc601, "ppcrun", ppcdrc_get_info_601, CLOCK, ppcrun_map64)
TEST_CPU_SYSTEM(ppc602, "ppcrun", ppcdrc_get_info_602, CLOCK, ppcrun_map64)
TEST_CPU_SYSTEM(ppc603, "ppcrun", ppcdrc_get_info_603, CLOCK, ppcrun_map64)
TEST_CPU_SYSTEM(ppc603e, "ppcrun", ppcdrc_get_info_603e, CLOCK, ppcrun_map64)
TEST_CPU_SYSTEM(ppc603r, "ppcrun", ppcdrc_get_info_603r, CLOCK, ppcrun_map64)
TEST_CPU_SYSTEM(ppc604, "ppcrun", ppcdrc_get_info_604, CLOCK, ppcrun_map64)
TEST_CPU_SYSTEM(ppcmpc8240, "ppcrun", ppcdrc_get_info_mpc8240, CLOCK, ppcrun_map64)
// clang-format on

const struct { const char *name; const game_driver *driver; } models[] = {
	{ "403ga", &ppc403ga_driver }, { "403gcx", &ppc403gcx_driver }, { "601", &ppc601_driver },
	{ "602", &ppc602_driver },     { "603", &ppc603_driver },       { "603e", &ppc603e_driver },
	{ "603r", &ppc603r_driver },   { "604", &ppc604_driver },       { "mpc8240", &ppcmpc8240_driver },
};

// stw r0,-0x1000(0); stw r3,-0xFFC(0); stw r4,-0xFF8(0); stw r5,-0xFF4(0);
// stw r3,-0xFF0(0) (the call); lwz r3,-0xFEC(0); rfi
const uint32_t syscall_stub[] = {
	0x9000f000, 0x9060f004, 0x9080f008, 0x90a0f00c, 0x9060f010, 0x8060f014, 0x4c000064,
};



// Loads the PT_LOAD segments of a 32-bit big-endian PowerPC ELF; the entry.
bool load_elf(const std::vector<uint8_t> &elf, address_space *space, uint32_t &entry)
{
	const elf32_want want = { "ppcrun", "a 32-bit big-endian PowerPC ELF file", true, 20 };
	elf32_program program;
	const bool ok = elf32_load(
		want, elf, "the 16 MB of RAM",
		[](uint32_t vaddr, uint32_t memsz, uint32_t &address) {
			address = vaddr;
			return uint64_t(vaddr) + memsz <= RAM_SIZE && vaddr >= 0x1000;
		},
		[space](uint32_t address, uint8_t byte) { space->accessors.write_byte(space, address, byte); }, program);
	entry = program.entry;
	return ok;
}

int usage(const char *name)
{
	std::fprintf(stderr,
	             "usage: %s -cpu 403ga|403gcx|601|602|603|603e|603r|604|mpc8240 [-backend portable|native|both] "
	             "[-exact-singles] [-limit cycles] [-baseline] <elf>\n",
	             name);
	return 2;
}

} // anonymous namespace

int main(int argc, char **argv)
{
	uint64_t limit = romrun_default_limit();
	const char *path = nullptr;
	const game_driver *driver = nullptr;
	bool baseline = false;
	const drcbe_interface *backend = nullptr;   // null: as the options select
	uint32_t options = 0;
	bool both = false;   // time the portable and the native back end
	for (int i = 1; i < argc; i++)
	{
		if (std::strcmp(argv[i], "-limit") == 0 && i + 1 < argc)
		{
			if (!romrun_number_option("ppcrun", argv[i], argv[i + 1], limit))
				return 2;
			i++;
		}
		else if (std::strcmp(argv[i], "-cpu") == 0 && i + 1 < argc)
		{
			i++;
			for (const auto &m : models)
				if (std::strcmp(argv[i], m.name) == 0)
					driver = m.driver;
			if (driver == nullptr)
			{
				std::fprintf(stderr, "ppcrun: unknown CPU '%s'\n", argv[i]);
				return 2;
			}
		}
		else if (std::strcmp(argv[i], "-backend") == 0 && i + 1 < argc)
		{
			i++;
			if (std::strcmp(argv[i], "both") == 0 && drcbe_x64_host_supported())
				both = true;
			else if ((backend = romrun_backend_option("ppcrun", argv[i])) == nullptr)
				return 2;
		}
		else if (std::strcmp(argv[i], "-baseline") == 0)
			baseline = true;
		else if (std::strcmp(argv[i], "-exact-singles") == 0)
			options |= PPCDRC_OPT_EXACT_SINGLES;
		else if (!romrun_take_path(argv[i], path))
			return usage(argv[0]);
	}
	if (path == nullptr || driver == nullptr)
		return usage(argv[0]);
	std::vector<uint8_t> elf;
	if (!romrun_read_image("ppcrun", path, RAM_SIZE * 2, elf))
		return 2;

	romrun_outcome outcome;
	double guest_seconds = 0;
	// One run on the given back end (null: as the options select).
	auto run_once = [&](const drcbe_interface *be) -> int {
		host = linux_host_port();
		drcuml_force_backend(be);
		test_machine harness(driver);
		emu_timer *slice_end = romrun_start_machine(harness);
		harness.reset();
		running_device *cpu = harness.device("maincpu");
		host_cpu = cpu;
		address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
		uint32_t entry = 0;
		if (!load_elf(elf, space, entry))
			return 2;
		for (size_t i = 0; i < sizeof(syscall_stub) / sizeof(syscall_stub[0]); i++)
			space->accessors.write_dword(space, 0xc00 + offs_t(4 * i), syscall_stub[i]);
		powerpc_state *ppc = ppc_get_state(cpu);
		if (options != 0)
			ppcdrc_set_options(cpu, options);
		void *ram = memory_get_write_ptr(space, 0);
		if (ram != nullptr)
			ppcdrc_add_fastram(cpu, 0, RAM_SIZE - 1, 0, ram);
		ppc->pc = entry;
		ppc->r[1] = STACK;
		ppc->msr = 0;
		romrun_setup setup = { "ppcrun", &harness, slice_end, cpu, PPC_PC, limit };
		host_exit_monitor monitor(host);
		const auto start = std::chrono::steady_clock::now();
		outcome = romrun_run(setup, { &monitor });
		guest_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
		drcuml_force_backend(nullptr);
		return 0;
	};
	if (both)
	{
		// The portable run first, then the native one: both figures and
		// the speed-up (the program's output comes once per run).
		if (run_once(&drcbe_portable_be_interface) != 0)
			return 2;
		const double portable_seconds = guest_seconds;
		if (run_once(&drcbe_x64_be_interface) != 0)
			return 2;
		std::printf("ppcrun: portable %.6f s; native %.6f s; native speed-up %.2fx\n", portable_seconds,
		            guest_seconds, guest_seconds > 0 ? portable_seconds / guest_seconds : 0.0);
	}
	else if (run_once(backend) != 0)
		return 2;
	drcuml_force_backend(nullptr);
	std::fflush(stdout);
	if (host.exited && host.status != 0)
		std::fprintf(stderr, "ppcrun: exit status %u\n", unsigned(host.status));
	const int code = romrun_report("ppcrun", outcome, host.partial_line);
	if (baseline)
	{
		const char *slash = std::strrchr(path, '/');
		const bool sort = std::strstr(slash != nullptr ? slash + 1 : path, "sort") != nullptr;
		const auto start = std::chrono::steady_clock::now();
		const uint32_t result = sort ? ppcrun_sort_host() : ppcrun_crc_host();
		const double host_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
		std::printf("ppcrun: baseline (host -O1) %s %08X in %.6f s; guest run %.6f s; ratio %.1fx\n",
		            sort ? "sort" : "crc", unsigned(result), host_seconds, guest_seconds, host_seconds > 0 ? guest_seconds / host_seconds : 0.0);
	}
	return code;
}
