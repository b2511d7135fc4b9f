// sh4run.cpp - runs a little-endian SH-4 ELF program as under Linux.
//
//   sh4run [-limit cycles] <elf>
//
// The machine: the SH-4 at 200 MHz with 16 MB of RAM at physical 0 and a
// host-call port at physical 10000000h (the core's own RAMs
// answer at 1C000000h-1FFFFFFFh). The ELF's loadable segments go to
// their addresses in P0 (the MMU is off, so these are physical), the stack
// starts at 00FFFFF0h, VBR at 00001000h, FPSCR at 00080000h (PR set) as
// Linux starts a process. The stub at VBR + 100h hands R3-R6
// and TRA to the port and returns the port's answer in R0, so `trapa #0x17`
// system calls work: 4 write (to standard output or error), 1 and 248 exit.
// Other calls answer -38 (no such call). Exit status 0 passes, others fail.
#include "emu/cpu/sh4/sh4.h"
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

constexpr uint32_t CLOCK = 200000000;
constexpr uint32_t RAM_SIZE = 0x01000000;
constexpr uint32_t VBR = 0x00001000;
constexpr uint32_t STACK = 0x00fffff0;
constexpr offs_t PORT = 0x10000000;

linux_host_port host;   // args: R3-R6

running_device *host_cpu;

void host_call(address_space *space, uint32_t tra)
{
	(void)tra;
	const uint32_t number = host.args[0];
	switch (number)
	{
		case 4:   // write(fd, buffer, length)
			if (!host.write(RAM_SIZE, [space](uint32_t a) { return memory_read_byte_64le(space, a & 0x1fffffff); }))
				host.result = uint32_t(-9);
			break;
		case 1:
		case 248:   // exit, exit_group
			host.exit(cpu_cycles_total(host_cpu));
			static_cast<sh4_state *>(cpu_get_context(host_cpu))->icount = 0;
			break;
		default:
			host.result = uint32_t(-38);
			break;
	}
}

uint64_t port_r(address_space *, offs_t offset, uint64_t)
{
	return offset == 5 ? host.result : 0;
}

void port_w(address_space *space, offs_t offset, uint64_t data, uint64_t)
{
	if (offset < 4)
		host.args[offset] = uint32_t(data);
	else if (offset == 4)
		host_call(space, uint32_t(data));
}

// clang-format off
ADDRESS_MAP_START(sh4run_map, ADDRESS_SPACE_PROGRAM, 64)
	AM_RANGE(0x00000000, 0x00ffffff) AM_RAM
	AM_RANGE(0x10000000, 0x1000003f) AM_READWRITE(port_r, port_w)
ADDRESS_MAP_END

TEST_CPU_SYSTEM(sh4run, "sh4run", sh4_get_info, CLOCK, sh4run_map)
// clang-format on

// The TRAPA stub runs on bank 1, so it reads the program's R3-R6 from bank 0
// and answers into bank 0's R0:
//   mov.l port,r1 / mov.l tra,r2 / stc r3_bank,r3 ... stc r6_bank,r6 /
//   mov.l r3,@(0,r1) / mov.l r4,@(8,r1) / mov.l r5,@(16,r1) /
//   mov.l r6,@(24,r1) / mov.l @r2,r2 / mov.l r2,@(32,r1) (the call) /
//   mov.l @(40,r1),r0 / ldc r0,r0_bank / rte / nop / port / tra
const uint16_t trapa_stub[] = {
	0xd107, 0xd208, 0x03b2, 0x04c2, 0x05d2, 0x06e2, 0x1130, 0x1142,
	0x1154, 0x1166, 0x6222, 0x1128, 0x501a, 0x408e, 0x002b, 0x0009,
	0x0000, 0x1000, 0x0020, 0xff00,
};



// Loads the PT_LOAD segments of a 32-bit little-endian SH ELF; the entry.
bool load_elf(const std::vector<uint8_t> &elf, address_space *space, uint32_t &entry)
{
	const elf32_want want = { "sh4run", "a 32-bit little-endian SH ELF file", false, 42 };
	elf32_program program;
	const bool ok = elf32_load(
		want, elf, "the 16 MB of RAM",
		[](uint32_t vaddr, uint32_t memsz, uint32_t &address) {
			address = vaddr & 0x1fffffff;
			return uint64_t(address) + memsz <= RAM_SIZE;
		},
		[space](uint32_t address, uint8_t byte) { memory_write_byte_64le(space, address, byte); }, program);
	entry = program.entry;
	return ok;
}

int usage(const char *name)
{
	std::fprintf(stderr, "usage: %s [-limit cycles] <elf>\n", name);
	return 2;
}

} // anonymous namespace

int main(int argc, char **argv)
{
	uint64_t limit = romrun_default_limit();
	const char *path = nullptr;
	for (int i = 1; i < argc; i++)
	{
		if (std::strcmp(argv[i], "-limit") == 0 && i + 1 < argc)
		{
			if (!romrun_number_option("sh4run", argv[i], argv[i + 1], limit))
				return 2;
			i++;
		}
		else if (!romrun_take_path(argv[i], path))
			return usage(argv[0]);
	}
	if (path == nullptr)
		return usage(argv[0]);
	std::vector<uint8_t> elf;
	if (!romrun_read_image("sh4run", path, RAM_SIZE * 2, elf))
		return 2;

	romrun_outcome outcome;
	{
		test_machine harness(&sh4run_driver);
		emu_timer *slice_end = romrun_start_machine(harness);
		harness.reset();
		running_device *cpu = harness.device("maincpu");
		host_cpu = cpu;
		address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
		uint32_t entry = 0;
		if (!load_elf(elf, space, entry))
			return 2;
		for (size_t i = 0; i < sizeof(trapa_stub) / sizeof(trapa_stub[0]); i++)
			memory_write_word_64le(space, VBR + 0x100 + offs_t(2 * i), trapa_stub[i]);
		sh4_state *s = static_cast<sh4_state *>(cpu_get_context(cpu));
		s->pc = entry;
		s->delay_slot_pc = 0;
		s->r[15] = STACK;
		s->vbr = VBR;
		s->sr = SH4_SR_MD | 0xF0;   // bank 0, BL clear
		s->fpscr = 0x00080000;      // double precision, as Linux starts a process
		s->fpscr_pr = 1;
		romrun_setup setup = { "sh4run", &harness, slice_end, cpu, SH4_PC, limit };
		host_exit_monitor monitor(host);
		outcome = romrun_run(setup, { &monitor });
	}
	std::fflush(stdout);
	return romrun_report("sh4run", outcome, host.partial_line);
}
