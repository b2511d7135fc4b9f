// amiga.cpp - the Amiga 500 (PAL)'s and the Amiga 1200 (PAL)'s emulation
// speed.
//
//   bench_amiga [seconds]
//
// Runs `drux a500p -nothrottle -video none -nosound -seconds_to_run N` (N =
// 60 unless given) on the tests' Kickstart stand-in (tests/support/amigastandin.h,
// assembled here with GNU as), which keeps the copper, four lores bitplanes,
// sprites, a blit each frame and the four audio channels running, and prints
// the program's "Average speed" line, the fastest of three rounds that
// alternate with the baseline (systembench.h): the 68000 runner running a
// plain loop for the same emulated time. The goal is at least 1,000 % (10
// times real time) on the Release build: the 7.09 MHz 68000 is cheap, but
// the renderer writes 912 pixels x 313 lines x 50 frames a second with the
// copper and sprite DMA on every line, about 7 ns a pixel at the goal.
//
// The A1200 runs the tests' AGA screen (amiga_aga_screen_source): eight
// lores planes fetched 64 bits at a time, the copper and a 64-pixel
// sprite, beside the 68EC020 runner's plain loop. Its goal is 500 % (5
// times real time): twice the A500's CPU clock and four times its pixel
// bytes (32-bit pixels from up to 8 planes).
#include "amigastandin.h"
#include "assembler.h"
#include "systembench.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr double goal_percent = 1000.0;
constexpr double clock_mhz = 7.09379;
constexpr double aga_goal_percent = 500.0;
constexpr double aga_clock_mhz = 14.18758;

// The bare loop at 0 for the runner: SUBQ.L and a taken BNE.S (18 cycles
// a turn on the 68000, about 8 on the 68EC020) for the emulated seconds,
// then the pass branch.
std::string bare_source(int seconds, double mhz, int cycles)
{
	const uint64_t turns = uint64_t(seconds * mhz * 1e6 / cycles);
	return "\t.long 0x80000\n\t.long start\n\t.org 0x400\nstart:\n\tmove.l #" + std::to_string(turns) +
	       ",%d0\n1:\tsubq.l #1,%d0\n\tbne.s 1b\npass:\tbra.s pass\n";
}

double bare_percent(const std::string &path, const char *cpu, double mhz, uint32_t pass)
{
	char address[16];
	std::snprintf(address, sizeof(address), "0x%x", pass);
	return systembench_runner_percent("'" M68KRUN_PROGRAM "' '" + path + "' -cpu " + cpu + " -pass " + address + " -baseline",
	                                  mhz);
}

} // namespace

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	const asm_outcome kick = asm_assemble(ASM_M68000, amiga_rom_start + std::string(amiga_standin_source), kKickstartBase);
	const asm_outcome bare = asm_assemble(ASM_M68000, bare_source(seconds, clock_mhz, 18), 0);
	const asm_outcome aga = asm_assemble(ASM_M68000, amiga_rom_start + amiga_aga_screen_source(0x0210, true), kAgaKickstartBase);
	const asm_outcome bare020 = asm_assemble(ASM_M68000, bare_source(seconds, aga_clock_mhz, 8), 0);
	if (seconds < SYSTEMBENCH_MIN_SECONDS || kick.status != asm_status::ok || bare.status != asm_status::ok || aga.status != asm_status::ok ||
	    bare020.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_amiga: needs binutils-m68k-linux-gnu and at least 7 seconds (a shorter run prints no average speed)\n%s%s%s", kick.message.c_str(),
		             bare.message.c_str(), aga.message.c_str());
		return 1;
	}
	char dir[] = "/tmp/bench_amiga.XXXXXX";
	if (mkdtemp(dir) == nullptr)
		return 1;
	const std::string base(dir);
	std::system(("mkdir -p '" + base + "/a500n'").c_str());
	std::vector<uint8_t> rom = kick.program.bytes;
	rom.resize(kKickstartSize, 0xff);
	bench_write_file(base + "/a500n/" + kKickstartFile, rom);
	// the keyboard controller's ROM has no known dump but is required: a
	// JMP to itself at 0x800, every vector pointing there
	std::vector<uint8_t> keyboard(0x800, 0xea);
	keyboard[0] = 0x4c;
	keyboard[1] = 0x00;
	keyboard[2] = 0x08;
	for (size_t v = 0x7fa; v < 0x800; v += 2)
	{
		keyboard[v] = 0x00;
		keyboard[v + 1] = 0x08;
	}
	bench_write_file(base + "/a500n/328191-02.ic1", keyboard);
	bench_write_file(base + "/bare.bin", bare.program.bytes);
	const uint32_t pass = bare.program.labels.at("pass");
	std::system(("mkdir -p '" + base + "/a1200n'").c_str());
	std::vector<uint8_t> aga_rom = aga.program.bytes;
	aga_rom.resize(kAgaKickstartSize, 0xff);
	for (const auto &[name, bytes] : amiga_word_halves(aga_rom, kAgaKickstartHigh, kAgaKickstartLow))
		bench_write_file(base + "/a1200n/" + name, bytes);
	bench_write_file(base + "/bare020.bin", bare020.program.bytes);
	const uint32_t pass020 = bare020.program.labels.at("pass");

	const systembench_row rows[] = {
		{ "a500p", base, "a500p", "-rompath .", "bare 68000 loop (m68krun)",
		  [&](int) { return bare_percent(base + "/bare.bin", "68000", clock_mhz, pass); }, goal_percent },
		{ "a1200p", base, "a1200p", "-rompath .", "bare 68EC020 loop (m68krun)",
		  [&](int) { return bare_percent(base + "/bare020.bin", "68ec020", aga_clock_mhz, pass020); }, aga_goal_percent },
	};
	bool ran = true;
	for (const systembench_row &row : rows)
		ran = systembench_run(row, seconds) && ran;
	std::system(("rm -rf '" + base + "'").c_str());
	return ran ? 0 : 1;
}
