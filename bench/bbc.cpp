// bbc.cpp - the BBC Micro model B's emulation speed.
//
//   bench_bbc [seconds]
//
// Runs `drux bbcb -nothrottle -video none -nosound -seconds_to_run N` (N = 60
// unless given) on the tests' stand-in OS (tests/support/bbcos.h, assembled
// here with ca65), which draws a mode 2 screen and plays a tone, and prints
// the program's "Average speed" line, the fastest of three rounds that
// alternate with the baseline (systembench.h): the 6502 runner running a
// plain loop for the same emulated time. The goal is at least 2,000 % (20
// times real time) on the Release build: the screen update steps the 6845
// one character clock at a time, up to 2 million calls an emulated second
// of 8-16 pixels each, beside the CPU's 2 MHz.
#include "bare6502.h"
#include "bbcos.h"
#include "systembench.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr double goal_percent = 2000.0;
constexpr double clock_mhz = 2.0;


} // namespace

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	std::vector<uint8_t> os, bare;
	if (seconds < SYSTEMBENCH_MIN_SECONDS || !bench_assemble_6502("bench_bbc", os_source.c_str(), 0xc000, os) ||
	    !bench_assemble_6502("bench_bbc", bare6502_source, 0x8000, bare))
	{
		std::fprintf(stderr, "bench_bbc: needs cc65 (apt-get install cc65) and at least 7 seconds (a shorter run prints no average speed)\n");
		return 1;
	}
	char dir[] = "/tmp/bench_bbc.XXXXXX";
	if (mkdtemp(dir) == nullptr)
		return 1;
	const std::string base(dir);
	std::system(("mkdir -p '" + base + "/bbcb'").c_str());
	os.resize(0x4000, 0xff);
	bench_write_file(base + "/bbcb/os12.rom", os);
	bench_write_bare6502(base + "/bare.bin", bare);

	const systembench_row row = {
		"", base, "bbcb", "-rompath .", "bare 6502 loop (cpu6502run)",
		[&](int n) { return bench_bare6502_percent(base + "/bare.bin", "m6502", clock_mhz, n); },
		goal_percent,
	};
	const bool ran = systembench_run(row, seconds);
	std::system(("rm -rf '" + base + "'").c_str());
	return ran ? 0 : 1;
}
