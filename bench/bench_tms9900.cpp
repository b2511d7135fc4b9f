// bench_tms9900.cpp - the TMS9900 core's cost per emulated instruction
// against the Z80 core's on zexdoc.
//
//   bench_tms9900 [repeats] [z80 T-states] [rounds]
//
// The TMS9900 runs a bitwise CRC-16 (polynomial 1021h, MSB first) over
// 4 KB, repeats times (256 by default, a stretch of about a quarter of a
// second): MOVB *R1+ and XOR into the CRC, then SLA/JNC/XOR eight times per
// byte. Its registers are memory words, so each
// register access is a bus access. The CRC is compared with the one
// computed here. The Z80 runs the first T-states (2,000,000,000 by default)
// of zexdoc. The runs take turns, rounds times (5 by default); the fastest of
// each counts. Printed: ns per emulated instruction of each, the ratio and
// the emulated MHz.
#include "cpubench.h"
#include "emu/cpu/tms9900/tms9900.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr uint32_t TMS9900_CLOCK = 300000000;   // long slices
constexpr uint16_t WS = 0x0080, CODE = 0x0100, DATA = 0x2000, RESULT = 0x1ff0, SIZE = 4096;

ADDRESS_MAP_START(tms9900_bench_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END

TEST_CPU_SYSTEM(tms9900_bench, "tms9900bench", tms9900_get_info, TMS9900_CLOCK, tms9900_bench_map)

// The loop, hand-encoded; done is the JMP to itself.
std::vector<uint16_t> crc_program(uint16_t repeats)
{
	return {
		0x0205, repeats,   // 0100 li   r5,repeats
		0x0206, 0x1021,    // 0104 li   r6,>1021
		0x04c3,            // 0108 clr  r3          (its low byte stays 0)
		0x0201, DATA,      // 010A outer: li r1,>2000
		0x0202, SIZE,      // 010E li   r2,4096
		0x0700,            // 0112 seto r0
		0xd0f1,            // 0114 byte: movb *r1+,r3
		0x2803,            // 0116 xor  r3,r0
		0x0204, 0x0008,    // 0118 li   r4,8
		0x0a10,            // 011C bit: sla r0,1
		0x1701,            // 011E jnc  nox
		0x2806,            // 0120 xor  r6,r0
		0x0604,            // 0122 nox: dec r4
		0x16fb,            // 0124 jne  bit
		0x0602,            // 0126 dec  r2
		0x16f5,            // 0128 jne  byte
		0xc800, RESULT,    // 012A mov  r0,@>1ff0
		0x0605,            // 012E dec  r5
		0x16ec,            // 0130 jne  outer
		0x10ff,            // 0132 done: jmp done
	};
}
constexpr uint16_t DONE = 0x0132;

uint8_t data_byte(uint32_t i) { return uint8_t(i * 13 + (i >> 7)); }

uint16_t expected_crc()
{
	uint32_t crc = 0xffff;
	for (uint32_t i = 0; i < SIZE; i++)
	{
		crc ^= uint32_t(data_byte(i)) << 8;
		for (int b = 0; b < 8; b++)
			crc = (crc & 0x8000) ? ((crc << 1) ^ 0x1021) & 0xffff : (crc << 1) & 0xffff;
	}
	return uint16_t(crc);
}

cpubench::figures run_tms9900(uint32_t repeats, bool counting)
{
	test_machine harness(&tms9900_bench_driver);
	emu_timer *slice_end = romrun_start_machine(harness);
	harness.reset();
	running_device *cpu = harness.device("maincpu");
	address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	const std::vector<uint16_t> program = crc_program(uint16_t(repeats));
	for (size_t i = 0; i < program.size(); i++)
		memory_write_word_16be(space, offs_t(CODE + 2 * i), program[i]);
	for (uint32_t i = 0; i < SIZE; i++)
		memory_write_byte_16be(space, DATA + i, data_byte(i));
	cpu_write_register(cpu, CPUINFO_REGISTER + TMS9900_WP, WS);
	cpu_write_register(cpu, CPUINFO_REGISTER + TMS9900_PC, CODE);
	if (counting)
		return cpubench::count_instructions(cpu, ~uint64_t(0), TMS9900_PC, DONE);
	const romrun_outcome out =
		cpubench::timed_loop("bench_tms9900", "CRC-16 loop", harness, slice_end, cpu, TMS9900_PC, DONE);
	const uint16_t crc = memory_read_word_16be(space, RESULT);
	if (crc != expected_crc())
		std::fprintf(stderr, "bench_tms9900: CRC %04X, expected %04X\n", crc, expected_crc());
	return cpubench::timed_figures(out);
}

} // anonymous namespace

int main(int argc, char **argv)
{
	const cpubench::arguments args = cpubench::read_arguments(argc, argv, 256);
	if (args.repeats < 1 || args.repeats > 0xffff)
	{
		std::fprintf(stderr, "bench_tms9900: repeats must be 1 to 65535\n");
		return 2;
	}
	cpubench::figures m, z;
	const auto run = [&args](size_t, bool counting) { return run_tms9900(args.repeats, counting); };
	if (const int code = cpubench::fastest_rounds("bench_tms9900", DRUX_TESTDATA, args.z80_limit, args.rounds, run, m, z))
		return code;
	cpubench::report("TMS9900 CRC-16 loop", m, z);
	return 0;
}
