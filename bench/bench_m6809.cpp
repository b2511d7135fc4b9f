// bench_m6809.cpp - the 6809 core's cost per emulated instruction against the
// Z80 core's on zexdoc.
//
//   bench_m6809 [repeats] [z80 T-states] [rounds]
//
// The 6809 runs a bitwise CRC-32 over 4 KB (repeats times, 40 by default) on
// a test machine with 64 KB of RAM under the scheduler; the Z80 runs the
// first T-states (2,000,000,000 by default) of zexdoc on the CP/M machine of
// tests/runners/z80cpm (its console ignored). The two runs take turns,
// rounds times (5 by default), and the fastest run of each counts, so that
// a busy moment of the host weighs on neither; then the instructions of
// each are counted by running the same work again one instruction per
// execute call. The 6309 runs the same loop in native mode beside the 6809.
// Printed: host nanoseconds per emulated instruction of each, the ratios to
// the Z80 and the emulated MHz.
#include "cpubench.h"
#include "emu/cpu/hd6309/hd6309.h"
#include "emu/cpu/m6809/m6809.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"
#include "m6809asm.h"
#include "romrun.h"
#include "testmachine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace cpubench;

constexpr uint32_t M6809_CLOCK = 100000000;   // slices of 1.5 million cycles

TEST_CPU_SYSTEM(m6809_bench, "m6809bench", m6809_get_info, M6809_CLOCK, ram_map)
TEST_CPU_SYSTEM(hd6309_bench, "hd6309bench", hd6309_get_info, M6809_CLOCK * 4, ram_map)
// CRC-32 (reflected, polynomial EDB88320h) of 2000h-2FFFh into 0000h-0003h
// (big-endian), U times; ends in a branch to itself at "done".
m6809_asm crc_program(uint32_t repeats)
{
	m6809_asm a(0x1000);
	const char *const lines[][2] = {
		{ "", "LDS  #$0F00" }, { "", "LDU  #" },
		{ "outer", "LDX  #$2000" }, { "", "LDD  #$FFFF" }, { "", "STD  <0" }, { "", "STD  <2" },
		{ "byte", "LDA  ,X+" }, { "", "EORA <3" }, { "", "STA  <3" }, { "", "LDB  #8" },
		{ "bit", "LSR  <0" }, { "", "ROR  <1" }, { "", "ROR  <2" }, { "", "ROR  <3" }, { "", "BCC  nox" },
		{ "", "LDA  <0" }, { "", "EORA #$ED" }, { "", "STA  <0" }, { "", "LDA  <1" }, { "", "EORA #$B8" },
		{ "", "STA  <1" }, { "", "LDA  <2" }, { "", "EORA #$83" }, { "", "STA  <2" }, { "", "LDA  <3" },
		{ "", "EORA #$20" }, { "", "STA  <3" },
		{ "nox", "DECB" }, { "", "BNE  bit" }, { "", "CMPX #$3000" }, { "", "BNE  byte" },
		{ "", "LEAU -1,U" }, { "", "CMPU #0" }, { "", "BNE  outer" },
		{ "done", "BRA  done" },
	};
	for (const auto &l : lines)
		a.line(l[0], std::string(l[1]) == "LDU  #" ? "LDU  #" + std::to_string(repeats) : l[1]);
	a.finish();
	return a;
}

// The CRC loop on the 6809, or on the 6309 in native mode.
figures run_m6809(uint32_t repeats, bool counting, bool hd6309 = false)
{
	const m6809_asm program = crc_program(repeats);
	test_machine harness(hd6309 ? &hd6309_bench_driver : &m6809_bench_driver);
	emu_timer *slice_end = romrun_start_machine(harness);
	harness.reset();
	running_device *cpu = harness.device("maincpu");
	address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	for (size_t i = 0; i < program.code().size(); i++)
		memory_write_byte_8be(space, offs_t(program.org() + i), program.code()[i]);
	for (uint32_t a = 0; a < 0x1000; a++)
		memory_write_byte_8be(space, 0x2000 + a, uint8_t(a * 7 + (a >> 5)));
	cpu_write_register(cpu, CPUINFO_REGISTER + M6809_PC, program.org());
	if (hd6309)
		cpu_write_register(cpu, CPUINFO_REGISTER + HD6309_MD, HD6309_MD_NATIVE);
	const uint32_t done = program.label("done");
	if (counting)
		return count_instructions(cpu, ~uint64_t(0), M6809_PC, done);
	const romrun_outcome out = timed_loop("bench_m6809", "CRC loop", harness, slice_end, cpu, M6809_PC, done);
	const uint32_t crc = (uint32_t(memory_read_byte_8be(space, 0)) << 24) | (memory_read_byte_8be(space, 1) << 16) |
	                     (memory_read_byte_8be(space, 2) << 8) | memory_read_byte_8be(space, 3);
	static bool shown[2] = {};
	if (!shown[hd6309])
		std::printf("%s CRC-32 of the 4 KB: %08X\n", hd6309 ? "6309" : "6809", ~crc);
	shown[hd6309] = true;
	return timed_figures(out);
}

} // anonymous namespace

int main(int argc, char **argv)
{
	const arguments args = read_arguments(argc, argv, 40);
	figures runs[2], z;   // 6809, 6309 native
	const auto run = [&args](size_t hd6309, bool counting) { return run_m6809(args.repeats, counting, hd6309 != 0); };
	if (const int code = fastest_rounds("bench_m6809", DRUX_TESTDATA, args.z80_limit, args.rounds, run, runs, z))
		return code;
	report("6809 CRC-32 loop", runs[0], z);
	report("6309 native, the same loop", runs[1], z);
	return 0;
}
