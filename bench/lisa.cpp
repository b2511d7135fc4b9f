// lisa.cpp - the Lisa 2's emulation speed.
//
//   bench_lisa [seconds]
//
// Runs `drux lisa2 -nothrottle -video none -nosound -seconds_to_run N` (N =
// 60 unless given) on the tests' stand-in ROMs (tests/support/lisarom.h):
// the boot ROM sets the MMU, fills the screen and then loops while the
// floppy CPU polls the shared RAM. It prints the program's "Average speed"
// line, the fastest of three rounds that alternate with the baseline
// (systembench.h): the 68000 runner running a plain loop for the same
// emulated time. The goal is at least 1,500 % (15 times real time): every
// 68000 access goes through the MMU's two handlers, a 2 MHz 6502 runs
// beside it and the screen is a 720 x 364 one-bit frame.
#include "assembler.h"
#include "lisarom.h"
#include "systembench.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr double goal_percent = 1500.0;
constexpr double clock_mhz = 5.09376;

} // namespace

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	const lisa_roms roms = make_roms("lisa2");
	const asm_outcome bare = asm_assemble(ASM_M68000, systembench_m68000_loop(seconds, clock_mhz), 0);
	if (seconds < SYSTEMBENCH_MIN_SECONDS || !roms.ok || bare.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_lisa: needs binutils-m68k-linux-gnu, cc65 and at least 7 seconds (a shorter run prints no average speed)\n%s%s",
		             roms.message.c_str(), bare.message.c_str());
		return 1;
	}
	char dir[] = "/tmp/bench_lisa.XXXXXX";
	if (mkdtemp(dir) == nullptr)
		return 1;
	const std::string base(dir);
	std::system(("mkdir -p '" + base + "/lisa2'").c_str());
	for (const auto &file : roms.files)
		bench_write_file(base + "/lisa2/" + file.first, file.second);
	bench_write_file(base + "/bare.bin", bare.program.bytes);
	char pass[16];
	std::snprintf(pass, sizeof(pass), "0x%x", unsigned(bare.program.labels.at("pass")));

	const systembench_row row = { "lisa2", base, "lisa2", "-rompath .", "bare 68000 loop (m68krun)",
		                          [&](int) {
			                          return systembench_runner_percent("'" M68KRUN_PROGRAM "' '" + base +
			                                                                "/bare.bin' -cpu 68000 -pass " + pass +
			                                                                " -baseline",
			                                                            clock_mhz);
		                          },
		                          goal_percent };
	const bool ran = systembench_run(row, seconds);
	std::system(("rm -rf '" + base + "'").c_str());
	return ran ? 0 : 1;
}
