// sh2run.cpp - runs a big-endian SH-2 (or SH-1) ELF program as under Linux.
//
//   sh2run -cpu sh2|sh1 [-backend portable|native] [-limit cycles] <elf>
//
// The machine: the CPU at 28.6 MHz with 16 MB of RAM at 0 (mirrored at
// 20000000h, the cache-through area) and a host-call port at 04000000h. The
// ELF's loadable segments go to their addresses, R15 starts at 00FFFFF0h and
// VBR at 00001000h. The TRAPA #17h vector entry holds the address of a stub
// that stores R3-R6 to the port, reads the answer into R0 and returns with
// RTE, so `trapa #0x17` system calls work: 4 write (to standard output or
// error), 1 and 248 exit. Other calls answer -38. Exit status 0 passes,
// others fail.
#include "emu/cpu/drcbec.h"
#include "emu/cpu/drcuml.h"
#include "emu/cpu/sh2/sh2.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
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

constexpr uint32_t CLOCK = 28636360;
constexpr uint32_t RAM_SIZE = 0x01000000;
constexpr uint32_t STACK = 0x00fffff0;
constexpr uint32_t VBR = 0x00001000;
constexpr uint32_t STUB = 0x00001400;
constexpr uint32_t LOAD_FLOOR = 0x00002000;   // below: the vectors and the stub
constexpr uint32_t TRAP = 0x17;

linux_host_port host;   // args: R3-R6

running_device *host_cpu;

void host_call(address_space *space)
{
	switch (host.args[0])
	{
		case 4:   // write(fd, buffer, length)
			if (!host.write(RAM_SIZE, [space](uint32_t a) { return memory_read_byte_32be(space, a & (RAM_SIZE - 1)); }))
				host.result = uint32_t(-9);
			break;
		case 1:
		case 248:   // exit, exit_group
			host.exit(cpu_cycles_total(host_cpu));
			sh2_get_state(host_cpu)->icount = 0;
			break;
		default:
			host.result = uint32_t(-38);
			break;
	}
}

// Words: 0-3 R3-R6, 4 the call, 5 the answer.
uint32_t port_r(address_space *, offs_t offset, uint32_t) { return offset == 5 ? host.result : 0; }

void port_w(address_space *space, offs_t offset, uint32_t data, uint32_t)
{
	if (offset < 4)
		host.args[offset] = data;
	else if (offset == 4)
		host_call(space);
}

// clang-format off
ADDRESS_MAP_START(sh2run_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000000, 0x00ffffff) AM_MIRROR(0x20000000) AM_RAM
	AM_RANGE(0x04000000, 0x0400001f) AM_READWRITE(port_r, port_w)
ADDRESS_MAP_END

TEST_CPU_SYSTEM(sh2run_sh2, "sh2run", sh2drc_get_info, CLOCK, sh2run_map)
TEST_CPU_SYSTEM(sh2run_sh1, "sh2run", sh1drc_get_info, CLOCK, sh2run_map)
// clang-format on

// mov.l r1,@-r15 / mov.l port,r1 / mov.l r3,@(0,r1) ... mov.l r6,@(12,r1) /
// mov.l r3,@(16,r1) (the call) / mov.l @(20,r1),r0 / mov.l @r15+,r1 / rte /
// nop / nop / port
const uint16_t trapa_stub[] = {
	0x2f16, 0xd105, 0x1130, 0x1141, 0x1152, 0x1163, 0x1134, 0x5015,
	0x61f6, 0x002b, 0x0009, 0x0009, 0x0400, 0x0000,
};

// Loads the PT_LOAD segments of a 32-bit big-endian SH ELF; the entry.
bool load_elf(const std::vector<uint8_t> &elf, address_space *space, uint32_t &entry)
{
	const elf32_want want = { "sh2run", "a 32-bit big-endian SH ELF file", true, 42 };
	elf32_program program;
	const bool ok = elf32_load(
		want, elf, "the 16 MB of RAM above 2000h",
		[](uint32_t vaddr, uint32_t memsz, uint32_t &address) {
			address = vaddr;
			return vaddr >= LOAD_FLOOR && uint64_t(vaddr) + memsz <= RAM_SIZE;
		},
		[space](uint32_t address, uint8_t byte) { memory_write_byte_32be(space, address, byte); }, program);
	entry = program.entry;
	return ok;
}

int usage(const char *name)
{
	std::fprintf(stderr, "usage: %s -cpu sh2|sh1 [-backend portable|native] [-limit cycles] <elf>\n", name);
	return 2;
}

} // anonymous namespace

int main(int argc, char **argv)
{
	uint64_t limit = romrun_default_limit();
	const char *path = nullptr;
	const game_driver *driver = nullptr;
	for (int i = 1; i < argc; i++)
	{
		if (std::strcmp(argv[i], "-limit") == 0 && i + 1 < argc)
		{
			if (!romrun_number_option("sh2run", argv[i], argv[i + 1], limit))
				return 2;
			i++;
		}
		else if (std::strcmp(argv[i], "-cpu") == 0 && i + 1 < argc)
		{
			i++;
			if (std::strcmp(argv[i], "sh2") == 0)
				driver = &sh2run_sh2_driver;
			else if (std::strcmp(argv[i], "sh1") == 0)
				driver = &sh2run_sh1_driver;
			else
			{
				std::fprintf(stderr, "sh2run: unknown CPU '%s'\n", argv[i]);
				return 2;
			}
		}
		else if (std::strcmp(argv[i], "-backend") == 0 && i + 1 < argc)
		{
			const drcbe_interface *be = romrun_backend_option("sh2run", argv[++i]);
			if (be == nullptr)
				return 2;
			drcuml_force_backend(be);
		}
		else if (!romrun_take_path(argv[i], path))
			return usage(argv[0]);
	}
	if (path == nullptr || driver == nullptr)
		return usage(argv[0]);
	std::vector<uint8_t> elf;
	if (!romrun_read_image("sh2run", path, RAM_SIZE * 2, elf))
		return 2;

	romrun_outcome outcome;
	{
		test_machine harness(driver);
		emu_timer *slice_end = romrun_start_machine(harness);
		harness.reset();
		running_device *cpu = harness.device("maincpu");
		host_cpu = cpu;
		address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
		uint32_t entry = 0;
		if (!load_elf(elf, space, entry))
			return 2;
		for (size_t i = 0; i < sizeof(trapa_stub) / sizeof(trapa_stub[0]); i++)
			memory_write_word_32be(space, STUB + offs_t(2 * i), trapa_stub[i]);
		memory_write_dword_32be(space, VBR + 4 * TRAP, STUB);
		sh2_state *s = sh2_get_state(cpu);
		s->pc = entry;
		s->r[15] = STACK;
		s->vbr = VBR;
		romrun_setup setup = { "sh2run", &harness, slice_end, cpu, 1, limit };
		host_exit_monitor monitor(host);
		outcome = romrun_run(setup, { &monitor });
	}
	std::fflush(stdout);
	if (host.exited && host.status != 0)
		std::fprintf(stderr, "sh2run: exit status %u\n", unsigned(host.status));
	const int code = romrun_report("sh2run", outcome, host.partial_line);
	return code;
}
