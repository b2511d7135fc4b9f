// bench_mips1.cpp - the MIPS I interpreters (the PSX CPU and the R3000)
// against the Z80 core on zexdoc, the PSX CPU against a 33.8688 MHz R3000A,
// and the MIPS III recompiler against the R3000 on the same program.
//
//   bench_mips1 [repeats] [z80 T-states] [rounds]
//
// Each core runs one bitwise CRC-32 over 4 KB, repeats times (100 by
// default), from 80001000h (a MIPS I program with its load-delay slots
// filled) and its result is checked against the host's; every instruction of
// the loop is one cycle on both interpreters. The Z80 runs the first
// T-states (2,000,000,000 by default) of zexdoc. The runs take turns, rounds
// times (5 by default); the fastest of each counts. Printed: ns per emulated
// instruction of each interpreter, the ratio to the Z80's (its Z80-relative
// cost), the PSX CPU's multiple of real time at one instruction a cycle, and
// the R3000's time over the recompiler's on each back end.
#include "cpubench.h"
#include "emu/cpu/drcbec.h"
#include "emu/cpu/drcbex64.h"
#include "emu/cpu/drcuml.h"
#include "emu/cpu/mips/mips3com.h"
#include "emu/cpu/mips/mips3drc.h"
#include "emu/cpu/mips/psx.h"
#include "emu/cpu/mips/r3000.h"

#include <cstdio>

namespace {

using namespace cpubench;

constexpr uint32_t CODE = 0x1000, DATA = 0x8000, DONE = 0x80001060;

// clang-format off
ADDRESS_MAP_START(psx_bench_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x0000, 0xffff) AM_MIRROR(0x80000000) AM_RAM
ADDRESS_MAP_END
ADDRESS_MAP_START(mips_bench_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END
// clang-format on

TEST_CPU_SYSTEM(psx_bench, "psxbench", psx_get_info, 33868800 * 4, psx_bench_map)
TEST_CPU_SYSTEM(r3000_bench, "r3000bench", r3000be_get_info, 33868800, mips_bench_map)
TEST_CPU_SYSTEM(r4600_bench, "r4600bench", r4600be_get_info, 100000000, mips_bench_map)

// CRC-32 (reflected, polynomial EDB88320h) of 80008000h-80008FFFh into v0,
// repeats (the word at 80000FFCh) times; ends in a branch to itself at DONE:
//   lui t3,0EDB8h / ori t3,8320h / lui t0,8000h / lw t2,0FFCh(t0) /
//   outer: li v0,-1 / ori t1,t0,8000h / ori t4,t0,9000h /
//   byte: lbu v1,0(t1) / nop / xor v0,v1 / li a0,8 /
//   bit: andi a1,v0,1 / srl v0,1 / subu a1,0,a1 / and a1,t3 / addiu a0,-1 /
//        bnez a0,bit / xor v0,a1 (delay) /
//   addiu t1,1 / bne t1,t4,byte / nop / addiu t2,-1 / bnez t2,outer / nop /
//   done: b done / nop
const uint32_t crc_program[] = {
	0x3c0bedb8, 0x356b8320, 0x3c088000, 0x8d0a0ffc, 0x2402ffff, 0x35098000, 0x350c9000,
	0x91230000, 0x00000000, 0x00431026, 0x24040008, 0x30450001, 0x00021042, 0x00052823,
	0x00ab2824, 0x2484ffff, 0x1480fffa, 0x00451026, 0x25290001, 0x152cfff3, 0x00000000,
	0x254affff, 0x1540ffed, 0x00000000, 0x1000ffff, 0x00000000,
};

struct core
{
	const char *       name;
	const game_driver *driver;
	bool               big;
	int                pc_index;
	int                v0_index;
	int                sr_index;   // written 0 before the start
	bool               native;     // the recompiler on the native back end
};

const core cores[] = {
	{ "PSX CPU", &psx_bench_driver, false, PSX_PC, PSX_R0 + 2, PSX_CP0R0 + PSX_CP0_SR },
	{ "R3000", &r3000_bench_driver, true, R3000_PC, R3000_R0 + 2, R3000_SR },
	{ "MIPS III recompiler (portable back end)", &r4600_bench_driver, true, MIPS3_PC, MIPS3_R0 + 2, MIPS3_SR },
	{ "MIPS III recompiler (native back end)", &r4600_bench_driver, true, MIPS3_PC, MIPS3_R0 + 2, MIPS3_SR, true },
};
constexpr size_t CORES = sizeof(cores) / sizeof(cores[0]);

figures last[CORES];

bool run_core_once(size_t which, uint32_t repeats, figures &out)
{
	const core &c = cores[which];
	drcuml_force_backend(c.native ? &drcbe_x64_be_interface : &drcbe_portable_be_interface);
	test_machine harness(c.driver);
	emu_timer *slice_end = romrun_start_machine(harness);
	harness.reset();
	running_device *cpu = harness.device("maincpu");
	address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	auto word = [&](uint32_t a, uint32_t v) {
		if (c.big)
			memory_write_dword_32be(space, a, v);
		else
			memory_write_dword_32le(space, a, v);
	};
	for (size_t i = 0; i < sizeof(crc_program) / sizeof(crc_program[0]); i++)
		word(offs_t(CODE + 4 * i), crc_program[i]);
	word(0x0ffc, repeats);
	for (uint32_t a = 0; a < 0x1000; a++)
		if (c.big)
			memory_write_byte_32be(space, DATA + a, crc_data_byte(a));
		else
			memory_write_byte_32le(space, DATA + a, crc_data_byte(a));
	cpu_write_register(cpu, CPUINFO_REGISTER + c.sr_index, 0);
	cpu_write_register(cpu, CPUINFO_REGISTER + c.pc_index, 0x80000000 + CODE);
	const romrun_outcome run = timed_loop("bench_mips1", "CRC loop", harness, slice_end, cpu, c.pc_index, DONE);
	const uint32_t crc = uint32_t(device_get_info_int(cpu, CPUINFO_REGISTER + c.v0_index));
	if (run.verdict != ROMRUN_PASSED || crc != host_crc())
	{
		std::fprintf(stderr, "bench_mips1: the %s's CRC is %08X, the host's %08X\n", c.name, crc, host_crc());
		return false;
	}
	out = timed_figures(run);
	out.instructions = out.cycles;   // one cycle an instruction on the interpreters
	return true;
}

} // anonymous namespace

int main(int argc, char **argv)
{
	const arguments args = read_arguments(argc, argv, 100);
	if (args.repeats < 1 || args.repeats > 100000)
	{
		std::fprintf(stderr, "bench_mips1: repeats must be 1 to 100000\n");
		return 2;
	}
	if (!drcbe_x64_host_supported())
	{
		std::fprintf(stderr, "bench_mips1: the native back end is not built on this host\n");
		return 2;
	}
	figures best[CORES], z;
	const auto run = [&args](size_t which, bool counting, figures &out) {
		if (counting)
		{
			out = last[which];
			return true;
		}
		if (!run_core_once(which, args.repeats, out))
			return false;
		if (out.seconds < last[which].seconds || last[which].seconds == 0)
			last[which] = out;
		return true;
	};
	const int code = fastest_rounds("bench_mips1", DRUX_TESTDATA, args.z80_limit, args.rounds, run, best, z);
	drcuml_force_backend(nullptr);
	if (code != 0)
		return code;
	report("PSX CPU CRC-32 loop", best[0], z);
	const double psx_mhz = double(best[0].cycles) / best[0].seconds / 1e6;
	std::printf("PSX CPU: %.1f x a 33.8688 MHz R3000A at one instruction a cycle\n", psx_mhz / 33.8688);
	report("R3000 CRC-32 loop", best[1], z);
	std::printf("MIPS III recompiler, portable back end: %.4f s; the R3000's %.4f s: %.2f x the interpreter\n",
	            best[2].seconds, best[1].seconds, best[1].seconds / best[2].seconds);
	std::printf("MIPS III recompiler, native back end: %.4f s; the R3000's %.4f s: %.2f x the interpreter (goal 4)\n",
	            best[3].seconds, best[1].seconds, best[1].seconds / best[3].seconds);
	return 0;
}
