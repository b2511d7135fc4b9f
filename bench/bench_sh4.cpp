// bench_sh4.cpp - the SH-4 core's cost per emulated instruction against the
// Z80 core's on zexdoc, and its speed against a 200 MHz SH7750.
//
//   bench_sh4 [repeats] [z80 T-states] [rounds]
//
// The SH-4 runs a checksum loop over a 256-byte table (MOV.L @Rm+, XOR,
// ROTL, ADD, DT and BF), 256 x repeats passes (200 by default); its sum is
// compared with the same sum computed here. The Z80 runs the first T-states
// (2,000,000,000 by default) of zexdoc. The runs take turns, rounds times (5
// by default); the fastest of each counts. Printed: ns per emulated
// instruction of each, the ratio and the emulated MHz (one instruction a
// cycle, so 150 MHz is 0.75 x real time).
#include "cpubench.h"
#include "emu/cpu/sh4/sh4.h"

#include <cstdio>
#include <vector>

namespace {

constexpr uint32_t SH4_CLOCK = 200000000;
constexpr uint32_t CODE = 0x1000, TABLE = 0x8000, DONE = 0x101A;

ADDRESS_MAP_START(sh4_bench_map, ADDRESS_SPACE_PROGRAM, 64)
	AM_RANGE(0x00000, 0xfffff) AM_MIRROR(0x1ff00000) AM_RAM
ADDRESS_MAP_END

TEST_CPU_SYSTEM(sh4_bench, "sh4bench", sh4_get_info, SH4_CLOCK, sh4_bench_map)

std::vector<uint16_t> checksum_program()
{
	return {
		0xd107,   // 1000 mov.l @(lit0,pc),r1   the table
		0xe200,   // 1002 mov #0,r2             sum
		0xd307,   // 1004 mov.l @(lit1,pc),r3   passes
		0x6413,   // 1006 outer: mov r1,r4
		0xe640,   // 1008 mov #64,r6
		0x6046,   // 100A inner: mov.l @r4+,r0
		0x220a,   // 100C xor r0,r2
		0x4204,   // 100E rotl r2
		0x320c,   // 1010 add r0,r2
		0x4610,   // 1012 dt r6
		0x8bf9,   // 1014 bf inner
		0x4310,   // 1016 dt r3
		0x8bf5,   // 1018 bf outer
		0x89fe,   // 101A done: bt done      (T = 1 from the last DT)
		0x0009,   // 101C
		0x0009,   // 101E
	};
}

uint32_t table_word(uint32_t i) { return i * 0x9e3779b9u + (i >> 3); }

uint32_t expected_sum(uint32_t passes)
{
	uint32_t sum = 0;
	for (uint32_t p = 0; p < passes; p++)
		for (uint32_t i = 0; i < 64; i++)
		{
			const uint32_t w = table_word(i);
			sum ^= w;
			sum = (sum << 1) | (sum >> 31);
			sum += w;
		}
	return sum;
}

cpubench::figures run_sh4(uint32_t repeats, bool counting)
{
	test_machine harness(&sh4_bench_driver);
	emu_timer *slice_end = romrun_start_machine(harness);
	harness.reset();
	running_device *cpu = harness.device("maincpu");
	address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	const std::vector<uint16_t> program = checksum_program();
	for (size_t i = 0; i < program.size(); i++)
		memory_write_word_64le(space, offs_t(CODE + 2 * i), program[i]);
	memory_write_dword_64le(space, 0x1020, TABLE);
	memory_write_dword_64le(space, 0x1024, 256 * repeats);
	for (uint32_t i = 0; i < 64; i++)
		memory_write_dword_64le(space, TABLE + 4 * i, table_word(i));
	cpu_write_register(cpu, CPUINFO_REGISTER + SH4_PC, CODE);
	if (counting)
		return cpubench::count_instructions(cpu, ~uint64_t(0), SH4_PC, DONE);
	const romrun_outcome out =
		cpubench::timed_loop("bench_sh4", "checksum loop", harness, slice_end, cpu, SH4_PC, DONE);
	const uint32_t sum = static_cast<sh4_state *>(cpu_get_context(cpu))->r[2];
	if (sum != expected_sum(256 * repeats))
		std::fprintf(stderr, "bench_sh4: checksum %08X, expected %08X\n", sum, expected_sum(256 * repeats));
	return cpubench::timed_figures(out);
}

} // anonymous namespace

int main(int argc, char **argv)
{
	const cpubench::arguments args = cpubench::read_arguments(argc, argv, 200);
	if (args.repeats < 1 || args.repeats > 100000)
	{
		std::fprintf(stderr, "bench_sh4: repeats must be 1 to 100000\n");
		return 2;
	}
	cpubench::figures m, z;
	const auto run = [&args](size_t, bool counting) { return run_sh4(args.repeats, counting); };
	if (const int code = cpubench::fastest_rounds("bench_sh4", DRUX_TESTDATA, args.z80_limit, args.rounds, run, m, z))
		return code;
	cpubench::report("SH-4 checksum loop", m, z);
	return 0;
}
