// amiga.cpp - the Amiga 500 (PAL)'s emulation speed.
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

// The bare loop at 0 for the 68000 runner: SUBQ.L and a taken BNE.S, 18
// cycles a turn, for the emulated seconds, then the pass branch.
std::string bare_source(int seconds)
{
	const uint64_t turns = uint64_t(seconds * clock_mhz * 1e6 / 18);
	return "\t.long 0x80000\n\t.long start\n\t.org 0x400\nstart:\n\tmove.l #" + std::to_string(turns) +
	       ",%d0\n1:\tsubq.l #1,%d0\n\tbne.s 1b\npass:\tbra.s pass\n";
}

double bare_percent(const std::string &path, uint32_t pass, int seconds)
{
	char address[16];
	std::snprintf(address, sizeof(address), "0x%x", pass);
	return systembench_runner_percent("'" M68KRUN_PROGRAM "' '" + path + "' -cpu 68000 -pass " + address + " -baseline",
	                                  clock_mhz);
}

} // namespace

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	const asm_outcome kick = asm_assemble(ASM_M68000, amiga_rom_start + std::string(amiga_standin_source), kKickstartBase);
	const asm_outcome bare = asm_assemble(ASM_M68000, bare_source(seconds), 0);
	if (seconds < 5 || kick.status != asm_status::ok || bare.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_amiga: needs binutils-m68k-linux-gnu and at least 5 seconds\n%s%s", kick.message.c_str(),
		             bare.message.c_str());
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
	bench_write_file(base + "/bare.bin", bare.program.bytes);
	const uint32_t pass = bare.program.labels.at("pass");

	const systembench_row row = {
		"", base, "a500p", "-rompath .", "bare 68000 loop (m68krun)",
		[&](int n) { return bare_percent(base + "/bare.bin", pass, n); },
		goal_percent,
	};
	const bool ran = systembench_run(row, seconds);
	std::system(("rm -rf '" + base + "'").c_str());
	return ran ? 0 : 1;
}
