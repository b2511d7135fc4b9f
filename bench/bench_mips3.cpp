// bench_mips3.cpp - the MIPS III recompiler on its portable back end against
// the same CRC-32 compiled for the host, and the VR4300's multiple of real
// time.
//
//   bench_mips3 [repeats] [z80 T-states] [rounds]
//
// The VR4300 (93.75 MHz) runs a bitwise CRC-32 over 4 KB, repeats times (200
// by default), on a test machine with 64 KB of RAM under the scheduler and
// checks its result against the host's; the host computes the same CRC the
// same number of times. The two alternate for rounds (5 by default) and the
// fastest time of each counts. Printed: the seconds of each, their ratio
// (recompiled / host) and the emulated MHz with its multiple of 93.75 MHz.
// The native back end is not built, so its figures are not printed.
#include "cpubench.h"
#include "emu/cpu/drcbec.h"
#include "emu/cpu/drcuml.h"
#include "emu/cpu/mips/mips3com.h"
#include "emu/cpu/mips/mips3drc.h"

#include <chrono>
#include <cstdio>

namespace {

using namespace cpubench;

constexpr uint32_t VR4300_CLOCK = 93750000;
constexpr uint32_t CODE = 0x1000, DATA = 0x8000, DONE = 0x8000105c;

ADDRESS_MAP_START(ram32_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END

TEST_CPU_SYSTEM(mips3_bench, "mips3bench", vr4300be_get_info, VR4300_CLOCK, ram32_map)

// CRC-32 (reflected, polynomial EDB88320h) of 80008000h-80008FFFh into v0,
// repeats (the word at 80000FFCh) times; ends in a branch to itself at DONE:
//   lui t3,0EDB8h / ori t3,8320h / lui t0,8000h / lw t2,0FFCh(t0) /
//   outer: li v0,-1 / ori t1,t0,8000h / ori t4,t0,9000h /
//   byte: lbu v1,0(t1) / xor v0,v1 / li a0,8 /
//   bit: andi a1,v0,1 / srl v0,1 / subu a1,0,a1 / and a1,t3 / addiu a0,-1 /
//        bnez a0,bit / xor v0,a1 (delay) /
//   addiu t1,1 / bne t1,t4,byte / nop / addiu t2,-1 / bnez t2,outer / nop /
//   done: b done / nop
const uint32_t crc_program[] = {
	0x3c0bedb8, 0x356b8320, 0x3c088000, 0x8d0a0ffc, 0x2402ffff, 0x35098000, 0x350c9000, 0x91230000, 0x00431026,
	0x24040008, 0x30450001, 0x00021042, 0x00052823, 0x00ab2824, 0x2484ffff, 0x1480fffa, 0x00451026, 0x25290001,
	0x152cfff4, 0x00000000, 0x254affff, 0x1540ffee, 0x00000000, 0x1000ffff, 0x00000000,
};

struct result
{
	figures  f;
	uint32_t crc = 0;
	bool     ok = false;
};

result run_mips3(uint32_t repeats)
{
	test_machine harness(&mips3_bench_driver);
	emu_timer *slice_end = romrun_start_machine(harness);
	harness.reset();
	running_device *cpu = harness.device("maincpu");
	address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	for (size_t i = 0; i < sizeof(crc_program) / sizeof(crc_program[0]); i++)
		memory_write_dword_32be(space, offs_t(CODE + 4 * i), crc_program[i]);
	memory_write_dword_32be(space, 0x0ffc, repeats);
	for (uint32_t a = 0; a < 0x1000; a++)
		memory_write_byte_32be(space, DATA + a, crc_data_byte(a));
	cpu_write_register(cpu, CPUINFO_REGISTER + MIPS3_SR, 0);
	cpu_write_register(cpu, CPUINFO_REGISTER + MIPS3_PC, 0x80000000 + CODE);
	const romrun_outcome out = timed_loop("bench_mips3", "CRC loop", harness, slice_end, cpu, MIPS3_PC, DONE);
	result r;
	r.f = timed_figures(out);
	r.crc = uint32_t(mips3drc_state_of(cpu)->r[2]);
	r.ok = out.verdict == ROMRUN_PASSED && r.crc == host_crc();
	return r;
}

} // anonymous namespace

int main(int argc, char **argv)
{
	const arguments args = read_arguments(argc, argv, 200);
	if (args.repeats < 1 || args.repeats > 100000)
	{
		std::fprintf(stderr, "bench_mips3: repeats must be 1 to 100000\n");
		return 2;
	}
	drcuml_force_backend(&drcbe_portable_be_interface);
	result best;
	double host = 0;
	volatile uint32_t sink = 0;
	for (int round = 0; round < args.rounds; round++)
	{
		const result r = run_mips3(args.repeats);
		if (!r.ok)
		{
			std::fprintf(stderr, "bench_mips3: the CRC loop did not end at its trap with the host's CRC (%08X, %08X)\n",
			             r.crc, host_crc());
			return 1;
		}
		if (round == 0 || r.f.seconds < best.f.seconds)
			best = r;
		const double h = time_host_crc(args.repeats, sink);
		if (round == 0 || h < host)
			host = h;
	}
	drcuml_force_backend(nullptr);
	const double mhz = double(best.f.cycles) / best.f.seconds / 1e6;
	std::printf("MIPS III CRC-32 of the 4 KB x %u: %08X (the host's %08X)\n", args.repeats, best.crc, host_crc());
	std::printf("portable back end: %.4f s, host C: %.4f s, ratio %.1f\n", best.f.seconds, host, best.f.seconds / host);
	std::printf("emulated %.1f MHz: %.3f x a 93.75 MHz VR4300\n", mhz, mhz / 93.75);
	std::printf("native back end: not built\n");
	return 0;
}
