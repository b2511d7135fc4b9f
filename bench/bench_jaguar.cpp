// bench_jaguar.cpp - the Jaguar GPU core against real time at 26.59 MHz, and
// its cost per emulated instruction against the Z80 core's on zexdoc.
//
//   bench_jaguar [repeats] [z80 T-states] [rounds]
//
// The GPU runs a filter over a 4 KB buffer of longs (repeats times, 4000 by
// default): load indexed, shift and XOR, a multiply-accumulate chain of
// IMULTN, IMACN and RESMAC, an arithmetic shift, a store indexed and the
// loop's compare and taken jump with work in its delay slot, on a test
// machine of 1 MB of RAM under the scheduler. The host starts it by writing
// PC and then CTRL; it ends at a jump to itself. The Z80 runs the first
// T-states (2,000,000,000 by default) of zexdoc on the CP/M machine of
// tests/runners/z80cpm. The two take turns, rounds times (5 by default), and
// the fastest run of each counts; then the instructions of each are counted
// by running the same work again one instruction per execute call. Printed:
// the buffer's checksum, the emulated MHz and how many times real time that
// is at 26.59 MHz, ns per emulated instruction of each and the ratio.
#include "cpubench.h"
#include "emu/cpu/jaguar/jaguar.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"
#include "romrun.h"
#include "testmachine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace cpubench;

constexpr uint32_t GPU_CLOCK = 26590906;
constexpr double REAL_MHZ = 26.59;

ADDRESS_MAP_START(gpu_bench_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x000000, 0x0fffff) AM_RAM
ADDRESS_MAP_END

MCONFIG_START(gpu_bench_config)
	MCONFIG_CPU_ADD("maincpu", jaguargpu_get_info, GPU_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, gpu_bench_map)
MCONFIG_END

constexpr game_driver gpu_bench_driver = make_test_driver("jaguarbench", gpu_bench_config);

constexpr uint32_t ORG = 0x1000, BUFFER = 0x20000, DONE = 0x1046;

constexpr uint16_t ins(uint32_t op, uint32_t s, uint32_t d)
{
	return uint16_t((op << 10) | ((s & 31) << 5) | (d & 31));
}

// clang-format off
const uint16_t filter_program[] = {
	ins(38, 0, 14), uint16_t(BUFFER), uint16_t(BUFFER >> 16),   // 1000 movei  #BUFFER,r14
	ins(38, 0, 10), 0, 0,                                        // 1006 movei  #repeats,r10 (patched)
	ins(38, 0, 3), 0x1000, 0,                                    // 100C movei  #1000h,r3
	ins(38, 0, 5), 0x0123, 0,                                    // 1012 movei  #123h,r5
	ins(38, 0, 6), 0x7fed, 0,                                    // 1018 movei  #7FEDh,r6
	ins(35, 0, 1),                                               // 101E moveq  #0,r1
	ins(58, 1, 2),                                               // 1020 load   (r14+r1),r2    inner
	ins(34, 2, 4),                                               // 1022 move   r2,r4
	ins(25, 8, 4),                                               // 1024 shrq   #8,r4
	ins(11, 4, 2),                                               // 1026 xor    r4,r2
	ins(18, 2, 5),                                               // 1028 imultn r2,r5
	ins(20, 4, 6),                                               // 102A imacn  r4,r6
	ins(19, 0, 7),                                               // 102C resmac r7
	ins(0, 7, 0),                                                // 102E add    r7,r0
	ins(27, 3, 7),                                               // 1030 sharq  #3,r7
	ins(60, 1, 7),                                               // 1032 store  r7,(r14+r1)
	ins(2, 4, 1),                                                // 1034 addq   #4,r1
	ins(30, 3, 1),                                               // 1036 cmp    r3,r1
	ins(53, 0x13, 1),                                            // 1038 jr     nz,inner
	ins(2, 1, 8),                                                // 103A addq   #1,r8   (slot)
	ins(6, 1, 10),                                               // 103C subq   #1,r10
	ins(53, 0x10, 1),                                            // 103E jr     nz,inner
	ins(35, 0, 1),                                               // 1040 moveq  #0,r1   (slot)
	ins(57, 0, 0),                                               // 1042 nop
	ins(57, 0, 0),                                               // 1044 nop
	ins(53, 0x1f, 0),                                            // 1046 jr     done
	ins(57, 0, 0),                                               // 1048 nop
};
// clang-format on
static_assert(sizeof(filter_program) / 2 == (DONE - ORG) / 2 + 2, "the trap stands at the program's end");

figures run_gpu(uint32_t repeats, bool counting)
{
	test_machine harness(&gpu_bench_driver);
	harness.start_state().start_timers().start_memory().start_scheduler().start_devices();
	emu_timer *slice_end = romrun_slice_timer(harness);
	harness.reset();
	running_device *cpu = harness.device("maincpu");
	address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	for (size_t i = 0; i < sizeof(filter_program) / 2; i++)
		memory_write_word_32be(space, offs_t(ORG + 2 * i), filter_program[i]);
	memory_write_word_32be(space, 0x1008, uint16_t(repeats));
	memory_write_word_32be(space, 0x100a, uint16_t(repeats >> 16));
	for (uint32_t a = 0; a < 0x1000; a += 4)
		memory_write_dword_32be(space, BUFFER + a, a * 0x9e3779b9u);
	jaguar_gpu_control_w(cpu, JAGUAR_PC_REG, ORG, 0xffffffff);
	jaguar_gpu_control_w(cpu, JAGUAR_CTRL, JAGUAR_GO, 0xffffffff);
	if (counting)
		return count_instructions(cpu, ~uint64_t(0), JAGUAR_PC, DONE);
	romrun_success_trap trap(DONE, false);
	const romrun_outcome out = timed_run("bench_jaguar", harness, slice_end, cpu, JAGUAR_PC, ~uint64_t(0), { &trap });
	if (out.verdict != ROMRUN_PASSED)
		std::fprintf(stderr, "bench_jaguar: the filter loop did not end at its trap\n");
	static bool shown = false;
	if (!shown)
	{
		uint32_t sum = 0;
		for (uint32_t a = 0; a < 0x1000; a += 4)
			sum = (sum << 1 | sum >> 31) ^ memory_read_dword_32be(space, BUFFER + a);
		std::printf("GPU filter: buffer checksum %08X, R0 %08X\n", unsigned(sum),
		            unsigned(device_get_info_int(cpu, CPUINFO_REGISTER + JAGUAR_R0)));
	}
	shown = true;
	figures f;
	f.cycles = out.cycles;
	f.seconds = out.seconds;
	return f;
}

} // anonymous namespace

int main(int argc, char **argv)
{
	const uint32_t repeats = argc > 1 ? uint32_t(std::max(1ul, std::strtoul(argv[1], nullptr, 0))) : 4000;
	const uint64_t z80_limit = argc > 2 ? std::strtoull(argv[2], nullptr, 0) : 2000000000ull;
	const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
	figures m, z;
	const auto run = [repeats](size_t, bool counting) { return run_gpu(repeats, counting); };
	if (const int code = fastest_rounds("bench_jaguar", DRUX_TESTDATA, z80_limit, rounds, run, m, z))
		return code;
	report("Jaguar GPU filter loop", m, z);
	const double mhz = m.seconds > 0 ? double(m.cycles) / m.seconds / 1e6 : 0.0;
	std::printf("real time at %.2f MHz: %.1f times (goal: 4)\n", REAL_MHZ, mhz / REAL_MHZ);
	return 0;
}
