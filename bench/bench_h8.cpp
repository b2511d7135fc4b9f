// bench_h8.cpp - the H8/300H core's cost per emulated instruction against
// the Z80 core's on zexdoc.
//
//   bench_h8 [repeats] [z80 T-states] [rounds]
//
// The H8/3002 runs a bitwise CRC-32 over 4 KB (repeats times, 40 by default;
// assembled by h8300-hms-as) on a test machine with 64 KB of RAM under the
// scheduler and checks its result against the host's; the Z80 runs the
// first T-states (2,000,000,000 by default) of zexdoc. The two alternate for
// rounds (5 by default) and the fastest time of each counts; then the
// instructions are counted by running the same work again one instruction
// per execute call. Printed: host nanoseconds per emulated instruction of
// each, their ratio (H8 / Z80) and the H8's emulated MHz.
#include "assembler.h"
#include "cpubench.h"
#include "emu/cpu/h83002/h83002.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace cpubench;

constexpr uint32_t H8_CLOCK = 100000000;   // slices of 1.5 million cycles
constexpr uint32_t ORG = 0x1000;

ADDRESS_MAP_START(h8_ram_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x000000, 0x00ffff) AM_RAM
ADDRESS_MAP_END

TEST_CPU_SYSTEM(h8_bench, "h8bench", h8_3002_get_info, H8_CLOCK, h8_ram_map)

// CRC-32 (reflected, polynomial EDB88320h) of 2000h-2FFFh into 4000h
// (big-endian, not inverted), repeats times; ends at "done".
std::string crc_source(uint32_t repeats)
{
	return "\tmov.l\t#" + std::to_string(repeats) + ",er6\n" + R"(outer:	mov.l	#0x2000,er1
	mov.l	#0xffffffff,er0
	mov.l	#0xedb88320,er4
byte:	mov.b	@er1+,r2l
	extu.w	r2
	extu.l	er2
	xor.l	er2,er0
	mov.b	#8,r3l
bit:	shlr.l	er0
	bcc	nox
	xor.l	er4,er0
nox:	dec.b	r3l
	bne	bit
	cmp.l	#0x3000,er1
	bne	byte
	dec.l	#1,er6
	bne	outer
	mov.l	er0,@0x4000:24
done:	bra	done
)";
}

bool run_h8(const asm_program &program, bool counting, figures &f)
{
	test_machine harness(&h8_bench_driver);
	emu_timer *slice_end = romrun_start_machine(harness);
	harness.reset();
	running_device *cpu = harness.device("maincpu");
	address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	for (size_t i = 0; i < program.bytes.size(); i++)
		memory_write_byte_16be(space, offs_t(ORG + i), program.bytes[i]);
	for (uint32_t a = 0; a < 0x1000; a++)
		memory_write_byte_16be(space, 0x2000 + a, crc_data_byte(a));
	cpu_write_register(cpu, CPUINFO_REGISTER + H8_PC, ORG);
	const uint32_t done = program.labels.at("done");
	if (counting)
	{
		f = count_instructions(cpu, ~uint64_t(0), H8_PC, done);
		return true;
	}
	romrun_success_trap trap(done, false);
	const romrun_outcome out = timed_run("bench_h8", harness, slice_end, cpu, H8_PC, ~uint64_t(0), { &trap });
	const uint32_t crc = uint32_t(memory_read_word_16be(space, 0x4000)) << 16 | memory_read_word_16be(space, 0x4002);
	static bool shown = false;
	if (!shown)
		std::printf("H8 CRC-32 of the 4 KB: %08X (the host's %08X)\n", ~crc, ~host_crc());
	shown = true;
	f = timed_figures(out);
	if (out.verdict != ROMRUN_PASSED || crc != host_crc())
	{
		std::fprintf(stderr, "bench_h8: the CRC loop did not end at its trap with the host's CRC\n");
		return false;
	}
	return true;
}

} // anonymous namespace

int main(int argc, char **argv)
{
	const arguments args = read_arguments(argc, argv, 40);
	const asm_outcome a = asm_assemble(ASM_H8300H, crc_source(args.repeats), ORG);
	if (a.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_h8: %s\n", a.message.c_str());
		return 2;
	}

	figures h, z;
	const auto run = [&a](size_t, bool counting, figures &f) { return run_h8(a.program, counting, f); };
	if (const int code = fastest_rounds("bench_h8", DRUX_TESTDATA, args.z80_limit, args.rounds, run, h, z))
		return code;
	report("H8/300H CRC-32 loop", h, z);
	return 0;
}
