// bench_m6805.cpp - the 6805 family core's cost per emulated instruction
// against the Z80 core's on zexdoc.
//
//   bench_m6805 [repeats] [z80 T-states] [rounds]
//
// The HD63705 runs a checksum loop over a 256-byte table (LDA indexed with
// a 16-bit offset, EOR, ROLA, ADD, ADC and STA direct, INCX, BNE, DEC),
// 65536 x repeats bytes (20 by default); its sum is compared with the same
// sum computed here. The Z80 runs the first T-states (2,000,000,000 by
// default) of zexdoc. The runs take turns, rounds times (5 by default); the
// fastest of each counts. Printed: ns per emulated instruction of each, the
// ratio and the emulated MHz.
#include "cpubench.h"
#include "emu/cpu/m6805/m6805.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr uint32_t M6805_CLOCK = 400000000;   // long slices
constexpr uint32_t CODE = 0x0100, TABLE = 0x1000, DONE = 0x0126;

TEST_CPU_SYSTEM(m6805_bench, "m6805bench", hd63705_get_info, M6805_CLOCK, cpubench::ram_map)

std::vector<uint8_t> checksum_program(uint8_t repeats)
{
	return {
		0x3f, 0x20,               // 0100 clr $20            sum, low
		0x3f, 0x21,               // 0102 clr $21            sum, high
		0xa6, repeats,            // 0104 lda #repeats
		0xb7, 0x23,               // 0106 sta $23
		0x3f, 0x22,               // 0108 outer: clr $22     256 passes
		0x5f,                     // 010A loop: clrx         (C = 0)
		0xd6, 0x10, 0x00,         // 010B inner: lda $1000,x
		0xb8, 0x21,               // 010E eor $21
		0x49,                     // 0110 rola
		0xbb, 0x20,               // 0111 add $20
		0xb7, 0x20,               // 0113 sta $20
		0xb6, 0x21,               // 0115 lda $21
		0xa9, 0x5a,               // 0117 adc #$5a
		0xb7, 0x21,               // 0119 sta $21
		0x5c,                     // 011B incx
		0x26, 0xed,               // 011C bne inner
		0x3a, 0x22,               // 011E dec $22
		0x26, 0xe8,               // 0120 bne loop
		0x3a, 0x23,               // 0122 dec $23
		0x26, 0xe2,               // 0124 bne outer
		0x20, 0xfe,               // 0126 done: bra done
	};
}

uint8_t table_byte(uint32_t i) { return uint8_t(i * 7 + (i >> 5)); }

// The loop's sum, computed here.
uint16_t expected_sum(uint32_t repeats)
{
	uint32_t lo = 0, hi = 0;
	for (uint32_t pass = 0; pass < 256 * repeats; pass++)
	{
		uint32_t c = 0;
		for (uint32_t i = 0; i < 256; i++)
		{
			// ROLA's carry out is replaced by ADD's
			const uint32_t a = (((table_byte(i) ^ hi) << 1) | c) & 0xff;
			const uint32_t r = a + lo;
			lo = r & 0xff;
			const uint32_t r2 = hi + 0x5a + (r >> 8);
			hi = r2 & 0xff;
			c = r2 >> 8;
		}
	}
	return uint16_t((hi << 8) | lo);
}

cpubench::figures run_m6805(uint32_t repeats, bool counting)
{
	test_machine harness(&m6805_bench_driver);
	emu_timer *slice_end = romrun_start_machine(harness);
	harness.reset();
	running_device *cpu = harness.device("maincpu");
	address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	const std::vector<uint8_t> program = checksum_program(uint8_t(repeats));
	for (size_t i = 0; i < program.size(); i++)
		memory_write_byte_8be(space, offs_t(CODE + i), program[i]);
	for (uint32_t i = 0; i < 256; i++)
		memory_write_byte_8be(space, TABLE + i, table_byte(i));
	cpu_write_register(cpu, CPUINFO_REGISTER + M6805_PC, CODE);
	if (counting)
		return cpubench::count_instructions(cpu, ~uint64_t(0), M6805_PC, DONE);
	const romrun_outcome out =
		cpubench::timed_loop("bench_m6805", "checksum loop", harness, slice_end, cpu, M6805_PC, DONE);
	const uint16_t sum = uint16_t((memory_read_byte_8be(space, 0x21) << 8) | memory_read_byte_8be(space, 0x20));
	if (sum != expected_sum(repeats))
		std::fprintf(stderr, "bench_m6805: checksum %04X, expected %04X\n", sum, expected_sum(repeats));
	return cpubench::timed_figures(out);
}

} // anonymous namespace

int main(int argc, char **argv)
{
	const cpubench::arguments args = cpubench::read_arguments(argc, argv, 20);
	if (args.repeats < 1 || args.repeats > 255)
	{
		std::fprintf(stderr, "bench_m6805: repeats must be 1 to 255\n");
		return 2;
	}
	cpubench::figures m, z;
	const auto run = [&args](size_t, bool counting) { return run_m6805(args.repeats, counting); };
	if (const int code = cpubench::fastest_rounds("bench_m6805", DRUX_TESTDATA, args.z80_limit, args.rounds, run, m, z))
		return code;
	cpubench::report("HD63705 checksum loop", m, z);
	return 0;
}
