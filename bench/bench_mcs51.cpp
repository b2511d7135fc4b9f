// bench_mcs51.cpp - the MCS-51 core's cost per emulated instruction against
// the Z80 core's on zexdoc.
//
//   bench_mcs51 [repeats] [z80 T-states] [rounds]
//
// The 8052 runs a checksum loop over 256 bytes of program memory (MOVC,
// XRL, RL, ADD, ADDC, DJNZ), 65536 x repeats bytes (20 by default), with
// timer 0 counting in mode 1 and timer 1 in mode 2 at TH1 = FFh clocking an
// idle serial port in mode 1 (an overflow every machine cycle, the fastest
// baud rate): so the cost includes the per-instruction burn of the timers
// and the serial port. The program's checksum is compared with the same
// sum computed here. The Z80 runs the first T-states (2,000,000,000 by
// default) of zexdoc. The runs take turns, rounds times (5 by default); the
// fastest of each counts. Printed: ns per emulated instruction of each, the
// ratio and the emulated MHz.
#include "cpubench.h"
#include "emu/cpu/mcs51/mcs51.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr uint32_t MCS51_CLOCK = 1200000000;   // 100 MHz of machine cycles: long slices
constexpr uint32_t TABLE = 0x1000, DONE = 0x26;

TEST_CPU_SYSTEM(mcs51_bench, "mcs51bench", i8032_get_info, MCS51_CLOCK, cpubench::ram_map)

std::vector<uint8_t> checksum_program(uint8_t repeats)
{
	return {
		0x75, 0x89, 0x21,         // 0000 mov TMOD,#21h      T1 mode 2, T0 mode 1
		0x75, 0x8d, 0xff,         // 0003 mov TH1,#FFh
		0x75, 0x88, 0x50,         // 0006 mov TCON,#50h      TR0, TR1
		0x75, 0x98, 0x50,         // 0009 mov SCON,#50h      mode 1, REN
		0x7e, 0x00,               // 000C mov r6,#0
		0x7f, repeats,            // 000E mov r7,#repeats
		0x90, 0x10, 0x00,         // 0010 loop: mov dptr,#1000h
		0x7d, 0x00,               // 0013 mov r5,#0
		0xe4,                     // 0015 inner: clr a
		0x93,                     // 0016 movc a,@a+dptr
		0x6c,                     // 0017 xrl a,r4
		0x23,                     // 0018 rl a
		0x2b,                     // 0019 add a,r3
		0xfb,                     // 001A mov r3,a
		0xa3,                     // 001B inc dptr
		0xec,                     // 001C mov a,r4
		0x34, 0x5a,               // 001D addc a,#5Ah
		0xfc,                     // 001F mov r4,a
		0xdd, 0xf3,               // 0020 djnz r5,inner
		0xde, 0xec,               // 0022 djnz r6,loop
		0xdf, 0xea,               // 0024 djnz r7,loop
		0x80, 0xfe,               // 0026 done: sjmp done
	};
}

uint8_t table_byte(uint32_t i) { return uint8_t(i * 7 + (i >> 5)); }

// The loop's R3 and R4, computed here.
uint16_t expected_sum(uint32_t repeats)
{
	uint32_t r3 = 0, r4 = 0;
	for (uint32_t pass = 0; pass < 256 * repeats; pass++)
		for (uint32_t i = 0; i < 256; i++)
		{
			uint32_t a = table_byte(i) ^ r4;
			a = ((a << 1) | (a >> 7)) & 0xff;
			a += r3;
			const uint32_t c = a >> 8;
			r3 = a & 0xff;
			r4 = (r4 + 0x5a + c) & 0xff;
		}
	return uint16_t((r4 << 8) | r3);
}

cpubench::figures run_mcs51(uint32_t repeats, bool counting)
{
	test_machine harness(&mcs51_bench_driver);
	emu_timer *slice_end = romrun_start_machine(harness);
	harness.reset();
	running_device *cpu = harness.device("maincpu");
	address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	const std::vector<uint8_t> program = checksum_program(uint8_t(repeats));
	for (size_t i = 0; i < program.size(); i++)
		memory_write_byte_8le(space, offs_t(i), program[i]);
	for (uint32_t i = 0; i < 256; i++)
		memory_write_byte_8le(space, TABLE + i, table_byte(i));
	if (counting)
		return cpubench::count_instructions(cpu, ~uint64_t(0), MCS51_PC, DONE);
	const romrun_outcome out =
		cpubench::timed_loop("bench_mcs51", "checksum loop", harness, slice_end, cpu, MCS51_PC, DONE);
	const uint16_t sum = uint16_t((device_get_info_int(cpu, CPUINFO_REGISTER + MCS51_R4) << 8) |
	                              device_get_info_int(cpu, CPUINFO_REGISTER + MCS51_R3));
	if (sum != expected_sum(repeats))
		std::fprintf(stderr, "bench_mcs51: checksum %04X, expected %04X\n", sum, expected_sum(repeats));
	return cpubench::timed_figures(out);
}

} // anonymous namespace

int main(int argc, char **argv)
{
	const cpubench::arguments args = cpubench::read_arguments(argc, argv, 20);
	if (args.repeats < 1 || args.repeats > 255)
	{
		std::fprintf(stderr, "bench_mcs51: repeats must be 1 to 255\n");
		return 2;
	}
	cpubench::figures m, z;
	const auto run = [&args](size_t, bool counting) { return run_mcs51(args.repeats, counting); };
	if (const int code = cpubench::fastest_rounds("bench_mcs51", DRUX_TESTDATA, args.z80_limit, args.rounds, run, m, z))
		return code;
	cpubench::report("8032 checksum loop, timers and serial port running", m, z, "machine cycles", " of machine cycles",
	                 "MCS-51 / Z80 ns an instruction");
	return 0;
}
