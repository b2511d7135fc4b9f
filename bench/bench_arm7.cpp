// bench_arm7.cpp - the ARM7 core's cost per emulated instruction against the
// Z80 core's on zexdoc.
//
//   bench_arm7 [repeats] [z80 T-states] [rounds]
//
// The ARM7 runs a bitwise CRC-32 over 4 KB (repeats times, 40 by default) on
// a test machine with 1 MB of RAM under the scheduler, three ways: in ARM
// state with the MMU off, the same loop in Thumb state, and the ARM loop
// with the MMU on (one section entry mapping the megabyte onto itself, so
// that every fetch and data access walks the table). The Z80 runs the first
// T-states (2,000,000,000 by default) of zexdoc on the CP/M machine of
// tests/runners/z80cpm. The runs take turns, rounds times (5 by default),
// the fastest of each counts; then the instructions of each are counted by
// running the same work again one instruction per execute call. The loops
// are assembled with binutils at start. Printed: host nanoseconds per
// emulated instruction, the ratios to the Z80, emulated MHz and MIPS.
#include "assembler.h"
#include "cpubench.h"
#include "emu/cpu/arm7/arm7.h"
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

constexpr uint32_t ARM7_CLOCK = 100000000;   // slices of 1.5 million cycles
constexpr uint32_t CODE = 0x1000, TLB = 0x8000;

TEST_CPU_SYSTEM(arm7_bench, "arm7bench", arm7_get_info, ARM7_CLOCK, ram32_map)

// CRC-32 (reflected, polynomial EDB88320h) of 2000h-2FFFh into 0000h, r6
// times; ends in a branch to itself at "done".
const char *const arm_source =
	"outer: mov r1, #0x2000\n add r2, r1, #0x1000\n mvn r0, #0\n"
	"byte: ldrb r3, [r1], #1\n eor r0, r0, r3\n mov r4, #8\n"
	"bit: movs r0, r0, lsr #1\n eorcs r0, r0, r5\n subs r4, r4, #1\n bne bit\n"
	" cmp r1, r2\n bne byte\n subs r6, r6, #1\n bne outer\n"
	" mvn r0, r0\n mov r7, #0\n str r0, [r7]\ndone: b done\n";
const char *const thumb_source =
	" .syntax unified\n"
	"outer: movs r1, #0x20\n lsls r1, r1, #8\n adds r2, r1, #0\n movs r3, #0x10\n lsls r3, r3, #8\n adds r2, r2, r3\n"
	" movs r0, #0\n mvns r0, r0\n"
	"byte: ldrb r3, [r1]\n adds r1, #1\n eors r0, r3\n movs r4, #8\n"
	"bit: lsrs r0, r0, #1\n bcc nox\n eors r0, r5\nnox: subs r4, #1\n bne bit\n"
	" cmp r1, r2\n bne byte\n subs r6, #1\n bne outer\n"
	" mvns r0, r0\n movs r7, #0\n str r0, [r7]\ndone: b done\n";

enum mode { ARM, THUMB, ARM_MMU };

struct program
{
	asm_program arm, thumb;
};

figures run_arm7(const program &p, mode how, uint32_t repeats, bool counting)
{
	const asm_program &code = how == THUMB ? p.thumb : p.arm;
	test_machine harness(&arm7_bench_driver);
	emu_timer *slice_end = romrun_start_machine(harness);
	harness.reset();
	running_device *cpu = harness.device("maincpu");
	address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	for (size_t i = 0; i < code.bytes.size(); i++)
		memory_write_byte_32le(space, offs_t(CODE + i), code.bytes[i]);
	for (uint32_t a = 0; a < 0x1000; a++)
		memory_write_byte_32le(space, 0x2000 + a, uint8_t(a * 7 + (a >> 5)));
	arm7_state *m = static_cast<arm7_state *>(cpu_get_context(cpu));
	m->sArmRegister[15] = CODE;
	m->sArmRegister[5] = 0xedb88320;
	m->sArmRegister[6] = repeats;
	if (how == THUMB)
		m->sArmRegister[16] |= ARM7_CPSR_T;
	if (how == ARM_MMU)
	{
		memory_write_dword_32le(space, TLB, 0x00000c02);   // megabyte 0 onto itself
		m->tlb_base = TLB;
		m->control = 1;
	}
	const uint32_t done = code.labels.at("done");
	if (counting)
		return count_instructions(cpu, ~uint64_t(0), ARM7_PC, done);
	const romrun_outcome out = timed_loop("bench_arm7", "CRC loop", harness, slice_end, cpu, ARM7_PC, done);
	static bool shown[3] = {};
	if (!shown[how])
		std::printf("%s CRC-32 of the 4 KB: %08X\n", how == THUMB ? "Thumb" : how == ARM ? "ARM" : "ARM, MMU on",
		            memory_read_dword_32le(space, 0));
	shown[how] = true;
	return timed_figures(out);
}

double mips(const figures &f)
{
	return f.seconds > 0 ? double(f.instructions) / f.seconds / 1e6 : 0.0;
}

} // anonymous namespace

int main(int argc, char **argv)
{
	const arguments args = read_arguments(argc, argv, 40);
	program p;
	for (const auto &source : { std::make_pair(ASM_ARM, arm_source), std::make_pair(ASM_THUMB, thumb_source) })
	{
		asm_outcome built = asm_assemble(source.first, source.second, CODE);
		if (built.status != asm_status::ok)
		{
			std::fprintf(stderr, "bench_arm7: %s\n", built.message.c_str());
			return 2;
		}
		(source.first == ASM_ARM ? p.arm : p.thumb) = std::move(built.program);
	}

	figures f[3], z;   // in the order of mode
	const auto run = [&](size_t how, bool counting) { return run_arm7(p, mode(how), args.repeats, counting); };
	if (const int code = fastest_rounds("bench_arm7", DRUX_TESTDATA, args.z80_limit, args.rounds, run, f, z))
		return code;
	report("ARM7 ARM-state CRC-32 loop, MMU off", f[ARM], z);
	report("ARM7 Thumb-state CRC-32 loop", f[THUMB], z);
	report("ARM7 ARM-state CRC-32 loop, MMU on", f[ARM_MMU], z);
	std::printf("emulated MIPS: ARM %.1f, Thumb %.1f, ARM with the MMU on %.1f\n", mips(f[ARM]), mips(f[THUMB]),
	            mips(f[ARM_MMU]));
	return 0;
}
