// bench_sh2.cpp - the SH-2 recompiler against the same CRC-32 compiled for
// the host, its speed against a Saturn's 28.6 MHz SH-2, and the SH-4
// interpreter on the same loop.
//
//   bench_sh2 [repeats] [z80 T-states] [rounds]
//
// The SH-2 runs a bitwise CRC-32 over 4 KB, repeats times (200 by default),
// on a test machine under the scheduler and checks its result against the
// host's; the host computes the same CRC the same number of times, and the
// SH-4 interpreter runs the same instruction words (little-endian). The three
// alternate for rounds (5 by default) and the fastest time of each counts.
// The SH-2 runs on both back ends. Printed: the seconds of each, the native
// back end's speed over the portable one's, each back end's ratio to the
// host, the emulated MHz against 28.6 MHz, and the SH-4's time over the
// SH-2's on each back end.
#include "cpubench.h"
#include "emu/cpu/drcbec.h"
#include "emu/cpu/drcbex64.h"
#include "emu/cpu/drcuml.h"
#include "emu/cpu/sh2/sh2.h"
#include "emu/cpu/sh4/sh4.h"

#include <cstdio>

namespace {

using namespace cpubench;

constexpr uint32_t SH2_CLOCK = 28636360, SH4_CLOCK = 200000000;
constexpr uint32_t CODE = 0x1000, DATA = 0x8000, DONE = 0x1026, REPEATS = 0x1038;

ADDRESS_MAP_START(sh2_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END
ADDRESS_MAP_START(sh4_map, ADDRESS_SPACE_PROGRAM, 64)
	AM_RANGE(0x00000, 0xfffff) AM_MIRROR(0x1ff00000) AM_RAM
ADDRESS_MAP_END

TEST_CPU_SYSTEM(sh2_bench, "sh2bench", sh2drc_get_info, SH2_CLOCK, sh2_map)
TEST_CPU_SYSTEM(sh4_crc_bench, "sh4crcbench", sh4_get_info, SH4_CLOCK, sh4_map)

// CRC-32 (reflected, polynomial EDB88320h, not complemented) of 8000h-8FFFh
// into r2, repeats times; ends in a branch to itself at DONE:
//   mov.l poly,r7 / mov.l data,r8 / mov.l reps,r9 /
//   outer: mov #-1,r2 / mov r8,r1 / mov.l size,r10 /
//   byte: mov.b @r1+,r3 / extu.b r3,r3 / xor r3,r2 / mov #8,r4 /
//   bit: shlr r2 / bf 1f / xor r7,r2 / 1: dt r4 / bf bit /
//   dt r10 / bf byte / dt r9 / bf outer / done: bt done (T from the last DT,
//   no delay slot, so both cores stop on it) / nop / nop /
//   poly / data / size / reps
const uint16_t crc_program[] = {
	0xd70a, 0xd80b, 0xd90c, 0xe2ff, 0x6183, 0xda0a, 0x6314, 0x633c, 0x223a, 0xe408, 0x4201, 0x8b00,
	0x227a, 0x4410, 0x8bfa, 0x4a10, 0x8bf4, 0x4910, 0x8bef, 0x89fe, 0x0009, 0x0009, 0xedb8, 0x8320,
	0x0000, 0x8000, 0x0000, 0x1000,
};

struct result
{
	figures  f;
	uint32_t crc = 0;
	bool     ok = false;
};

template <class Write16, class Write8>
void load(Write16 write16, Write8 write8, uint32_t repeats)
{
	for (size_t i = 0; i < sizeof(crc_program) / sizeof(crc_program[0]); i++)
		write16(offs_t(CODE + 2 * i), crc_program[i]);
	write16(REPEATS, uint16_t(repeats >> 16));
	write16(REPEATS + 2, uint16_t(repeats));
	for (uint32_t a = 0; a < 0x1000; a++)
		write8(DATA + a, crc_data_byte(a));
}

result run_sh2(uint32_t repeats, bool native)
{
	drcuml_force_backend(native ? &drcbe_x64_be_interface : &drcbe_portable_be_interface);
	test_machine harness(&sh2_bench_driver);
	emu_timer *slice_end = romrun_start_machine(harness);
	harness.reset();
	running_device *cpu = harness.device("maincpu");
	address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	load([space](offs_t a, uint16_t v) { memory_write_word_32be(space, a, v); },
	     [space](offs_t a, uint8_t v) { memory_write_byte_32be(space, a, v); }, repeats);
	sh2_state *s = sh2_get_state(cpu);
	s->pc = CODE;
	result r;
	const romrun_outcome out = timed_loop("bench_sh2", "CRC loop", harness, slice_end, cpu, 1, DONE);
	r.f = timed_figures(out);
	r.crc = s->r[2];
	r.ok = out.verdict == ROMRUN_PASSED && r.crc == host_crc();
	drcuml_force_backend(nullptr);
	return r;
}

result run_sh4(uint32_t repeats)
{
	test_machine harness(&sh4_crc_bench_driver);
	emu_timer *slice_end = romrun_start_machine(harness);
	harness.reset();
	running_device *cpu = harness.device("maincpu");
	address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	// the literals are words of the big-endian image: swap their halves back
	load([space](offs_t a, uint16_t v) { memory_write_word_64le(space, a >= CODE + 0x2c ? a ^ 2 : a, v); },
	     [space](offs_t a, uint8_t v) { memory_write_byte_64le(space, a, v); }, repeats);
	cpu_write_register(cpu, CPUINFO_REGISTER + SH4_PC, CODE);
	result r;
	const romrun_outcome out = timed_loop("bench_sh2", "SH-4 CRC loop", harness, slice_end, cpu, SH4_PC, DONE);
	r.f = timed_figures(out);
	r.crc = static_cast<sh4_state *>(cpu_get_context(cpu))->r[2];
	r.ok = out.verdict == ROMRUN_PASSED && r.crc == host_crc();
	return r;
}

} // anonymous namespace

int main(int argc, char **argv)
{
	const arguments args = read_arguments(argc, argv, 200);
	if (args.repeats < 1 || args.repeats > 100000)
	{
		std::fprintf(stderr, "bench_sh2: repeats must be 1 to 100000\n");
		return 2;
	}
	if (!drcbe_x64_host_supported())
	{
		std::fprintf(stderr, "bench_sh2: the native back end is not built on this host\n");
		return 2;
	}
	result best_portable, best_native, best4;
	double host = 0;
	const auto keep = [](result &best, const result &r, int round) {
		if (round == 0 || r.f.seconds < best.f.seconds)
			best = r;
	};
	for (int round = 0; round < args.rounds; round++)
	{
		const result rp = run_sh2(args.repeats, false);
		const result rn = run_sh2(args.repeats, true);
		const result r4 = run_sh4(args.repeats);
		volatile uint32_t sink = 0;
		const double h = time_host_crc(args.repeats, sink);
		if (!rp.ok || !rn.ok || !r4.ok)
		{
			std::fprintf(stderr, "bench_sh2: CRC %08X (SH-2 portable), %08X (SH-2 native), %08X (SH-4), expected %08X\n",
			             rp.crc, rn.crc, r4.crc, host_crc());
			return 1;
		}
		keep(best_portable, rp, round);
		keep(best_native, rn, round);
		keep(best4, r4, round);
		if (round == 0 || h < host)
			host = h;
	}
	const double ps = best_portable.f.seconds, ns = best_native.f.seconds;
	std::printf("SH-2 CRC-32 of the 4 KB x %u: %08X (the host's %08X)\n", args.repeats, best_native.crc, host_crc());
	std::printf("host C: %.4f s\n", host);
	std::printf("portable back end: %.4f s, ratio to host C %.1f\n", ps, ps / host);
	std::printf("native back end:   %.4f s, ratio to host C %.1f (goal at most 15)\n", ns, ns / host);
	std::printf("native over portable: %.2f x as fast (goal at least 5)\n", ps / ns);
	for (const result *r : { &best_portable, &best_native })
	{
		const double mhz = double(r->f.cycles) / r->f.seconds / 1e6;
		std::printf("emulated, %s: %.1f MHz, %.2f x the Saturn's 28.6 MHz SH-2\n",
		            r == &best_native ? "native" : "portable", mhz, mhz / 28.63636);
	}
	std::printf("SH-4 interpreter on the same loop: %.4f s; the SH-2 recompiler is %.2f x as fast on the portable "
	            "back end, %.2f x on the native one (goal at least 4)\n",
	            best4.f.seconds, best4.f.seconds / ps, best4.f.seconds / ns);
	return 0;
}
