// bench_m6800.cpp - the 6800 core's cost per emulated instruction against
// the Z80 core's on zexdoc.
//
//   bench_m6800 [repeats] [z80 T-states] [rounds]
//
// The M6800 runs a bitwise CRC-32 over 4 KB (repeats times, 40 by default;
// assembled by crasm) on a test machine with 64 KB of RAM under the
// scheduler and checks its result against the host's; the Z80 runs the
// first T-states (2,000,000,000 by default) of zexdoc. The two alternate
// for rounds (5 by default) and the fastest time of each counts; then the
// instructions are counted by running the same work again one instruction
// per execute call. Printed: host nanoseconds per emulated
// instruction of each, their ratio (6800 / Z80) and the 6800's emulated MHz.
#include "assembler.h"
#include "cpubench.h"
#include "emu/cpu/m6800/m6800.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace cpubench;

constexpr uint32_t M6800_CLOCK = 100000000;   // slices of 1.5 million cycles
constexpr uint32_t ORG = 0x1000;

TEST_CPU_SYSTEM(m6800_bench, "m6800bench", m6800_get_info, M6800_CLOCK, ram_map)

// CRC-32 (reflected, polynomial EDB88320h) of 2000h-2FFFh into 0000h-0003h
// (big-endian), repeats times (the count at 0010h); ends at "done".
std::string crc_source(uint32_t repeats)
{
	return "crc\tequ $00\ncount\tequ $10\n"
	       "\tlds #$0f00\n\tldx #" + std::to_string(repeats) + "\n\tstx count\n" + R"(outer	ldx #$2000
	ldaa #$ff
	staa crc
	staa crc+1
	staa crc+2
	staa crc+3
byte	ldaa 0,x
	eora crc+3
	staa crc+3
	ldab #8
bit	lsr crc
	ror crc+1
	ror crc+2
	ror crc+3
	bcc nox
	ldaa crc
	eora #$ed
	staa crc
	ldaa crc+1
	eora #$b8
	staa crc+1
	ldaa crc+2
	eora #$83
	staa crc+2
	ldaa crc+3
	eora #$20
	staa crc+3
nox	decb
	bne bit
	inx
	cpx #$3000
	bne byte
	ldx count
	dex
	stx count
	bne outer
done	bra done
)";
}

bool run_m6800(const asm_program &program, bool counting, figures &f)
{
	test_machine harness(&m6800_bench_driver);
	emu_timer *slice_end = romrun_start_machine(harness);
	harness.reset();
	running_device *cpu = harness.device("maincpu");
	address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	for (size_t i = 0; i < program.bytes.size(); i++)
		memory_write_byte_8be(space, offs_t(ORG + i), program.bytes[i]);
	for (uint32_t a = 0; a < 0x1000; a++)
		memory_write_byte_8be(space, 0x2000 + a, crc_data_byte(a));
	cpu_write_register(cpu, CPUINFO_REGISTER + M6800_PC, ORG);
	const uint32_t done = program.labels.at("done");
	if (counting)
	{
		f = count_instructions(cpu, ~uint64_t(0), M6800_PC, done);
		return true;
	}
	romrun_success_trap trap(done, false);
	const romrun_outcome out = timed_run("bench_m6800", harness, slice_end, cpu, M6800_PC, ~uint64_t(0), { &trap });
	const uint32_t crc = (uint32_t(memory_read_byte_8be(space, 0)) << 24) | (memory_read_byte_8be(space, 1) << 16) |
	                     (memory_read_byte_8be(space, 2) << 8) | memory_read_byte_8be(space, 3);
	static bool shown = false;
	if (!shown)
		std::printf("6800 CRC-32 of the 4 KB: %08X (the host's %08X)\n", ~crc, ~host_crc());
	shown = true;
	f = timed_figures(out);
	if (out.verdict != ROMRUN_PASSED || crc != host_crc())
	{
		std::fprintf(stderr, "bench_m6800: the CRC loop did not end at its trap with the host's CRC\n");
		return false;
	}
	return true;
}

} // anonymous namespace

int main(int argc, char **argv)
{
	const arguments args = read_arguments(argc, argv, 40);
	const asm_outcome a = asm_assemble(ASM_6800, crc_source(args.repeats), ORG);
	if (a.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_m6800: %s\n", a.message.c_str());
		return 2;
	}

	figures m, z;
	const auto run = [&a](size_t, bool counting, figures &f) { return run_m6800(a.program, counting, f); };
	if (const int code = fastest_rounds("bench_m6800", DRUX_TESTDATA, args.z80_limit, args.rounds, run, m, z))
		return code;
	report("6800 CRC-32 loop", m, z);
	return 0;
}
