// bench_upd7810.cpp - the uPD7810 core's cost per emulated instruction
// against the Z80 core's on zexdoc.
//
//   bench_upd7810 [repeats] [z80 T-states] [rounds]
//
// The uPD7810 runs a bitwise CRC-8 (reflected, polynomial 8Ch) over 4 KB
// (repeats times, 200 by default, 256 at most) on a test machine with 64 KB of RAM under
// the scheduler; the Z80 runs the first T-states (2,000,000,000 by default)
// of zexdoc on the CP/M machine of tests/runners/z80cpm. The two take turns,
// rounds times (5 by default), and the fastest run of each counts; then the
// instructions of each are counted by running the same work again one
// instruction per execute call. Printed: host nanoseconds per emulated
// instruction of each, the ratio to the Z80 and the emulated MHz.
#include "cpubench.h"
#include "emu/cpu/upd7810/upd7810.h"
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

constexpr uint32_t UPD7810_CLOCK = 100000000;

const upd7810_interface bench_config = { 3, nullptr };

MCONFIG_START(upd7810_bench_config)
	MCONFIG_CPU_ADD("maincpu", upd7810_get_info, UPD7810_CLOCK)
	MCONFIG_DEVICE_CONFIG(bench_config)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ram_map)
MCONFIG_END

constexpr game_driver upd7810_bench_driver = make_test_driver("upd7810bench", upd7810_bench_config);

constexpr uint16_t ORG = 0x1000, DONE = 0x1029;

// CRC-8 of 2000h-2FFFh into B, the count of passes in the working-area byte 0010h.
// clang-format off
const uint8_t crc_program[] = {
	0x04, 0x00, 0xff,   // 1000 LXI  SP,$FF00
	0x6a, 0xff,         // 1003 MVI  B,$FF
	0x34, 0x00, 0x20,   // 1005 LXI  HL,$2000       outer
	0x2d,               // 1008 LDAX (HL+)          byte
	0x60, 0x92,         // 1009 XRA  A,B
	0x6b, 0x07,         // 100B MVI  C,$07
	0x48, 0x21,         // 100D SLR  A              bit
	0x48, 0x1a,         // 100F SKN  CY
	0x16, 0x8c,         // 1011 XRI  A,$8C
	0x53,               // 1013 DCR  C
	0xf8,               // 1014 JR   bit
	0x1a,               // 1015 MOV  B,A
	0x0e,               // 1016 MOV  A,H
	0x77, 0x30,         // 1017 EQI  A,$30
	0xee,               // 1019 JR   byte
	0x30, 0x10,         // 101A DCRW VV:10
	0x54, 0x05, 0x10,   // 101C JMP  outer
	0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
	0xff,               // 1029 JR   done
};
// clang-format on
static_assert(sizeof(crc_program) == DONE - ORG + 1, "the trap stands at the program's end");

figures run_upd7810(uint32_t repeats, bool counting)
{
	test_machine harness(&upd7810_bench_driver);
	emu_timer *slice_end = romrun_start_machine(harness);
	harness.reset();
	running_device *cpu = harness.device("maincpu");
	address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	for (size_t i = 0; i < sizeof(crc_program); i++)
		memory_write_byte_8le(space, offs_t(ORG + i), crc_program[i]);
	for (uint32_t a = 0; a < 0x1000; a++)
		memory_write_byte_8le(space, 0x2000 + a, uint8_t(a * 7 + (a >> 5)));
	memory_write_byte_8le(space, 0x0010, uint8_t(repeats - 1));
	cpu_write_register(cpu, CPUINFO_REGISTER + UPD7810_PC, ORG);
	if (counting)
		return count_instructions(cpu, ~uint64_t(0), UPD7810_PC, DONE);
	const romrun_outcome out = timed_loop("bench_upd7810", "CRC loop", harness, slice_end, cpu, UPD7810_PC, DONE);
	static bool shown = false;
	if (!shown)
		std::printf("uPD7810 CRC-8 of the 4 KB: %02X\n",
		            unsigned(device_get_info_int(cpu, CPUINFO_REGISTER + UPD7810_BC) >> 8));
	shown = true;
	return timed_figures(out);
}

} // anonymous namespace

int main(int argc, char **argv)
{
	arguments args = read_arguments(argc, argv, 200);
	args.repeats = std::max(1u, args.repeats);
	if (args.repeats > 256)
	{
		std::fprintf(stderr, "bench_upd7810: at most 256 repeats\n");
		return 2;
	}
	figures m, z;
	const auto run = [&args](size_t, bool counting) { return run_upd7810(args.repeats, counting); };
	if (const int code = fastest_rounds("bench_upd7810", DRUX_TESTDATA, args.z80_limit, args.rounds, run, m, z))
		return code;
	report("uPD7810 CRC-8 loop", m, z);
	return 0;
}
