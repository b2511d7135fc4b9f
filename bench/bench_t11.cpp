// bench_t11.cpp - the T-11 core's cost per emulated instruction against the
// Z80 core's on zexdoc.
//
//   bench_t11 [repeats] [z80 T-states] [rounds]
//
// The T-11 runs a bitwise CRC-32 over 4 KB (repeats times, 200 by default;
// written with the tests' PDP-11 emitter) on a test machine with 64 KB of
// RAM under the scheduler and checks its result against the host's; the
// Z80 runs the first T-states (2,000,000,000 by default) of zexdoc. The two
// alternate for rounds (5 by default) and the fastest time of each counts;
// then the instructions are counted by running the same work again one
// instruction per execute call. Printed: host nanoseconds per emulated
// instruction of each, their ratio (T-11 / Z80) and the T-11's emulated MHz.
#include "cpubench.h"
#include "emu/cpu/t11/t11.h"
#include "t11asm.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace cpubench;

constexpr uint32_t T11_CLOCK = 100000000;   // slices of 1.5 million cycles
constexpr uint32_t ORG = 01000;

ADDRESS_MAP_START(ram16_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END

TEST_CPU_SYSTEM(t11_bench, "t11bench", t11_get_info, T11_CLOCK, ram16_map)

// CRC-32 (reflected, polynomial EDB88320h) of 020000-027777 into R2:R3 and
// then 000000-000003, repeats times; ends in a branch to itself at "done".
t11_asm crc_program(uint32_t repeats)
{
	t11_asm a(ORG);
	a.lines("\tMOV\t#" + std::to_string(repeats) + ".,R5\n" + R"(
outer:	MOV	#20000,R1
	MOV	#177777,R2
	MOV	R2,R3
byte:	MOVB	(R1)+,R0
	BIC	#177400,R0
	XOR	R0,R3
	MOV	#8.,R4
bit:	CLC
	ROR	R2
	ROR	R3
	BCC	nox
	MOV	#166670,R0
	XOR	R0,R2
	MOV	#101440,R0
	XOR	R0,R3
nox:	SOB	R4,bit
	CMP	R1,#30000
	BNE	byte
	SOB	R5,outer
	MOV	R2,@#0
	MOV	R3,@#2
done:	BR	done
)");
	a.finish();
	return a;
}

bool run_t11(const t11_asm &program, bool counting, figures &f)
{
	test_machine harness(&t11_bench_driver);
	emu_timer *slice_end = romrun_start_machine(harness);
	harness.reset();
	running_device *cpu = harness.device("maincpu");
	address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	uint32_t start = 0;
	const std::vector<uint8_t> bytes = program.image(start);
	for (size_t i = 0; i < bytes.size(); i++)
		memory_write_byte_16le(space, offs_t(start + i), bytes[i]);
	for (uint32_t a = 0; a < 0x1000; a++)
		memory_write_byte_16le(space, 020000 + a, crc_data_byte(a));
	cpu_write_register(cpu, CPUINFO_REGISTER + T11_PC, ORG);
	cpu_write_register(cpu, CPUINFO_REGISTER + T11_SP, ORG);
	const uint32_t done = program.label("done");
	if (counting)
	{
		f = count_instructions(cpu, ~uint64_t(0), T11_PC, done);
		return true;
	}
	romrun_success_trap trap(done, false);
	const romrun_outcome out = timed_run("bench_t11", harness, slice_end, cpu, T11_PC, ~uint64_t(0), { &trap });
	const uint32_t crc = (uint32_t(memory_read_word_16le(space, 0)) << 16) | memory_read_word_16le(space, 2);
	static bool shown = false;
	if (!shown)
		std::printf("T-11 CRC-32 of the 4 KB: %08X (the host's %08X)\n", ~crc, ~host_crc());
	shown = true;
	f = timed_figures(out);
	if (out.verdict != ROMRUN_PASSED || crc != host_crc())
	{
		std::fprintf(stderr, "bench_t11: the CRC loop did not end at its trap with the host's CRC\n");
		return false;
	}
	return true;
}

} // anonymous namespace

int main(int argc, char **argv)
{
	const arguments args = read_arguments(argc, argv, 200);
	const t11_asm program = crc_program(args.repeats);
	figures m, z;
	const auto run = [&program](size_t, bool counting, figures &f) { return run_t11(program, counting, f); };
	if (const int code = fastest_rounds("bench_t11", DRUX_TESTDATA, args.z80_limit, args.rounds, run, m, z))
		return code;
	report("T-11 CRC-32 loop", m, z);
	return 0;
}
