// apricot.cpp - the Apricot PC's emulation speed.
//
//   bench_apricot [seconds]
//
// Runs `drux apricot -nothrottle -video none -nosound -seconds_to_run N` (N =
// 60 unless given) on the tests' BIOS stand-in (tests/support/apricotrom.h,
// assembled here with nasm), which leaves the 80 x 25 text screen drawn and
// timer 0 interrupting 100 times a second, and prints the program's
// "Average speed" line, the fastest of three rounds that alternate with the
// baseline (systembench.h): the x86 runner's 8086 running a plain LOOP for
// the same emulated time. The goal is at least 2,000 % (20 times real
// time): a 5 MHz 8086 and a text-mode CRTC of 80 columns of 10-pixel cells.
#include "apricotrom.h"
#include "assembler.h"
#include "barex86.h"
#include "systembench.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

constexpr double goal_percent = 2000.0;
constexpr double clock_mhz = 5.0;

} // namespace

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	const asm_outcome bios = asm_assemble(ASM_X86_16, apricot_bios_source(), 0);
	if (seconds < SYSTEMBENCH_MIN_SECONDS || bios.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_apricot: needs nasm and at least 7 seconds (a shorter run prints no average speed)\n%s", bios.message.c_str());
		return 1;
	}
	char dir[] = "/tmp/bench_apricot.XXXXXX";
	if (mkdtemp(dir) == nullptr)
		return 1;
	const std::string base(dir);
	std::system(("mkdir -p '" + base + "/apricot'").c_str());
	for (const auto &file : apricot_rom_halves(bios.program.bytes, "pc_bios_lo_001.bin", "pc_bios_hi_001.bin"))
		bench_write_file(base + "/apricot/" + file.first, file.second);
	// LOOP taken: 17 cycles a turn on the 8086
	const systembench_row row = { "", base, "apricot", "-rompath .", "bare 8086 loop (x86run)",
		                          barex86_baseline(base, "8086", clock_mhz, 17), goal_percent };
	const bool ran = systembench_run(row, seconds);
	std::system(("rm -rf '" + base + "'").c_str());
	return ran ? 0 : 1;
}
