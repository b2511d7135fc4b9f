// bench_i386.cpp - the 80386 core's cost per emulated instruction against the
// Z80 core's on zexdoc, and the cost of the page walk.
//
//   bench_i386 [repeats] [z80 T-states] [rounds]
//
// The I386 runs a bitwise CRC-32 with 32-bit registers over 4 KB (repeats
// times, 40 by default) in real mode on a test machine with 1 MB of RAM
// under the scheduler, once with paging off and once with paging on over an
// identity map (every access walks the tables: there is no TLB); the Z80 runs
// the first T-states (2,000,000,000 by default) of zexdoc. The runs take
// turns, rounds times (5 by default), the fastest of each counts; then the
// instructions are counted one execute call at a time. Printed: host ns per
// emulated instruction, the ratio to the Z80, and for the paged run the
// extra host ns per walk. The I486 then runs an x87 loop (repeats x 1000
// turns of FADD, FLD, FMUL, FSQRT, FDIV, FSTP m64, DEC, JNZ) for the cost of
// an instruction of the floating-point unit on its extended values.
#include "cpubench.h"
#include "emu/cpu/i386/i386.h"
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

constexpr uint32_t I386_CLOCK = 100000000;
constexpr uint32_t ORG = 0x1000;
constexpr uint32_t DONE = ORG + 0x40;

TEST_CPU_SYSTEM(i386_bench, "i386bench", i386_get_info, I386_CLOCK, ram32_map)
TEST_CPU_SYSTEM(i486_bench, "i486bench", i486_get_info, I386_CLOCK, ram32_map)

// At 0000:1000, BP = repeats (bytes 1-2):
//   outer: mov esi, 2000h / mov ecx, 4096 / mov edx, FFFFFFFFh
//   byte:  movzx eax, byte [esi] / xor edx, eax / mov bl, 8
//   bit:   shr edx, 1 / jnc next / xor edx, EDB88320h
//   next:  dec bl / jnz bit / inc esi / dec ecx / jnz byte
//          not edx / mov [0], edx / dec bp / jnz outer
//   done:  jmp done
const uint8_t crc_loop[] = {
	0xbd, 0x34, 0x12, 0x66, 0xbe, 0x00, 0x20, 0x00, 0x00, 0x66, 0xb9, 0x00, 0x10, 0x00, 0x00, 0x66, 0xba,
	0xff, 0xff, 0xff, 0xff, 0x66, 0x67, 0x0f, 0xb6, 0x06, 0x66, 0x31, 0xc2, 0xb3, 0x08, 0x66, 0xd1, 0xea,
	0x73, 0x07, 0x66, 0x81, 0xf2, 0x20, 0x83, 0xb8, 0xed, 0xfe, 0xcb, 0x75, 0xf0, 0x66, 0x46, 0x66, 0x49,
	0x75, 0xe0, 0x66, 0xf7, 0xd2, 0x66, 0x89, 0x16, 0x00, 0x00, 0x4d, 0x75, 0xc3, 0xeb, 0xfe,
};
static_assert(sizeof(crc_loop) == DONE - ORG + 2, "the loop ends at done");

// At 0000:1000, BP = repeats (bytes 1-2):
//   outer: mov cx, 1000 / fninit / fld1 / fldz
//   inner: fadd st0, st1 / fld st0 / fmul st0, st0 / fsqrt / fdiv st0, st2
//          fstp qword [3000h] / dec cx / jnz inner
//          fstp st0 / fstp st0 / dec bp / jnz outer
//   done:  jmp done
constexpr uint32_t X87_DONE = ORG + 0x24;
const uint8_t x87_loop[] = {
	0xbd, 0x34, 0x12, 0xb9, 0xe8, 0x03, 0xdb, 0xe3, 0xd9, 0xe8, 0xd9, 0xee, 0xd8, 0xc1, 0xd9, 0xc0, 0xdc, 0xc8,
	0xd9, 0xfa, 0xd8, 0xf2, 0xdd, 0x1e, 0x00, 0x30, 0x49, 0x75, 0xef, 0xdd, 0xd8, 0xdd, 0xd8, 0x4d, 0x75, 0xdf,
	0xeb, 0xfe,
};
static_assert(sizeof(x87_loop) == X87_DONE - ORG + 2, "the loop ends at done");

struct i386_figures : figures
{
	uint64_t walks = 0;
};

enum run_kind { CRC_FLAT, CRC_PAGED, X87 };

i386_figures run_i386(uint32_t repeats, bool counting, run_kind kind)
{
	const bool paged = kind == CRC_PAGED;
	const uint8_t *code = kind == X87 ? x87_loop : crc_loop;
	const size_t code_size = kind == X87 ? sizeof(x87_loop) : sizeof(crc_loop);
	const uint32_t done = kind == X87 ? X87_DONE : DONE;
	test_machine harness(kind == X87 ? &i486_bench_driver : &i386_bench_driver);
	emu_timer *slice_end = romrun_start_machine(harness);
	harness.reset();
	running_device *cpu = harness.device("maincpu");
	address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	for (size_t i = 0; i < code_size; i++)
		memory_write_byte_32le(space, offs_t(ORG + i), code[i]);
	memory_write_byte_32le(space, ORG + 1, uint8_t(repeats));
	memory_write_byte_32le(space, ORG + 2, uint8_t(repeats >> 8));
	for (uint32_t a = 0; a < 0x1000; a++)
		memory_write_byte_32le(space, 0x2000 + a, uint8_t(a * 7 + 1));
	cpu_write_register(cpu, CPUINFO_REGISTER + I386_CS, 0);
	cpu_write_register(cpu, CPUINFO_REGISTER + I386_CS_BASE, 0);
	cpu_write_register(cpu, CPUINFO_REGISTER + I386_EIP, ORG);
	if (paged)
	{
		// the directory at 10000h, one table at 11000h mapping the first 4 MB to itself
		memory_write_dword_32le(space, 0x10000, 0x11000 | 3);
		for (uint32_t i = 0; i < 1024; i++)
			memory_write_dword_32le(space, 0x11000 + i * 4, (i << 12) | 3);
		cpu_write_register(cpu, CPUINFO_REGISTER + I386_CR3, 0x10000);
		cpu_write_register(cpu, CPUINFO_REGISTER + I386_CR0, 0x80000000 | 0x10);
	}
	i386_cpu_state *s = static_cast<i386_cpu_state *>(cpu_get_context(cpu));
	s->walks = 0;
	i386_figures f;
	if (counting)
	{
		static_cast<figures &>(f) = count_instructions(cpu, ~uint64_t(0), I386_PC, done);
		f.walks = s->walks;
		return f;
	}
	const romrun_outcome out =
	    timed_loop("bench_i386", kind == X87 ? "x87 loop" : "CRC loop", harness, slice_end, cpu, I386_PC, done);
	static bool shown = false;
	if (!shown && kind != X87)
		std::printf("I386 CRC-32 of the 4 KB: %08X\n", memory_read_dword_32le(space, 0));
	shown = shown || kind != X87;
	static_cast<figures &>(f) = timed_figures(out);
	return f;
}

} // anonymous namespace

int main(int argc, char **argv)
{
	const arguments args = read_arguments(argc, argv, 40);
	figures z;
	i386_figures runs[3];   // paging off, on, the x87 loop
	const auto run = [&args](size_t kind, bool counting) { return run_i386(args.repeats, counting, run_kind(kind)); };
	if (const int code = fastest_rounds("bench_i386", DRUX_TESTDATA, args.z80_limit, args.rounds, run, runs, z))
		return code;
	const i386_figures &flat = runs[CRC_FLAT], &paged = runs[CRC_PAGED];
	report("I386 CRC-32 loop, paging off", flat, z);
	report("I386 CRC-32 loop, paging on", paged, z);
	report("I486 x87 loop", runs[X87], z);
	if (paged.walks > 0)
		std::printf("page walks: %llu (%.2f an instruction), %.2f ns a walk beyond the run without paging\n",
		            static_cast<unsigned long long>(paged.walks), double(paged.walks) / double(paged.instructions),
		            (paged.seconds - flat.seconds) * 1e9 / double(paged.walks));
	return 0;
}
