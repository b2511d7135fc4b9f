// acorn.cpp - the emulation speed of the Acorn machines, each beside a bare
// loop of its CPU in the same run.
//
//   bench_acorn [seconds]
//
// Runs `drux SYSTEM -nothrottle -video none -nosound -seconds_to_run N` (N =
// 60 unless given) on the tests' stand-in ROMs (tests/support/electronos.h,
// atomos.h, assembled here with ca65) and prints, for each system, the
// program's "Average speed" line and the 6502 runner's plain loop for the
// same emulated time, the fastest of three alternating rounds each
// (systembench.h). Goals on the Release build:
//   electron  20x: a 2 MHz 6502 and a 640-pixel line drawn from RAM 256
//             times a frame (8 million pixels a second), in mode 2
//   atom      40x: a 1 MHz 65C02 and the MC6847's 256 x 192 picture
#include "atomos.h"
#include "bare6502.h"
#include "electronos.h"
#include "systembench.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	std::vector<uint8_t> electron_os, low, high, afloat, bare;
	if (seconds < 5 ||
	    !bench_assemble_6502("bench_acorn", electronos::screen_source(2, 0x3000).c_str(), 0xc000, electron_os) ||
	    !bench_assemble_6502("bench_acorn", atomos::low_source, 0xc000, low) ||
	    !bench_assemble_6502("bench_acorn", atomos::high_source(0xf0, 0x00).c_str(), 0xf000, high) ||
	    !bench_assemble_6502("bench_acorn", atomos::float_source, 0xd000, afloat) ||
	    !bench_assemble_6502("bench_acorn", bare6502_source, 0x8000, bare))
	{
		std::fprintf(stderr, "bench_acorn: needs cc65 (apt-get install cc65) and at least 5 seconds\n");
		return 1;
	}
	char dir[] = "/tmp/bench_acorn.XXXXXX";
	if (mkdtemp(dir) == nullptr)
		return 1;
	const std::string base(dir);
	std::system(("mkdir -p '" + base + "/electron' '" + base + "/atom'").c_str());
	electron_os.resize(0x4000, 0xff);
	bench_write_file(base + "/electron/os.rom", electron_os);
	bench_write_file(base + "/atom/abasic.ic20", atomos::abasic_image(low, high));
	bench_write_file(base + "/atom/afloat.ic21", afloat);
	bench_write_bare6502(base + "/bare.bin", bare);

	const systembench_row rows[] = {
		{ "electron", base, "electron", "-rompath .", "bare 6502 loop (cpu6502run)",
		  [&](int n) { return bench_bare6502_percent(base + "/bare.bin", "m6502", 2.0, n); }, 2000.0 },
		{ "atom", base, "atom", "-rompath .", "bare 65C02 loop (cpu6502run)",
		  [&](int n) { return bench_bare6502_percent(base + "/bare.bin", "m65c02", 1.0, n); }, 4000.0 },
	};
	bool ran = true;
	for (const systembench_row &row : rows)
		ran = systembench_run(row, seconds) && ran;
	std::system(("rm -rf '" + base + "'").c_str());
	return ran ? 0 : 1;
}
