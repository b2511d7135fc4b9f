// bench_concept.cpp - the Corvus Concept's emulation speed.
//
//   bench_concept [seconds]
//
// Runs `drux concept -nothrottle -video none -nosound -seconds_to_run N`
// (N = 60 unless given) on a boot ROM of ours (tests/support/conceptrom.h)
// that draws the 720 x 560 bitmap over and over while the screen shows it
// each frame and the keyboard is scanned, against the 68000 runner's plain
// loop for the same emulated time. The goal is at least 1,000 % (10 times
// real time) for the 8.18 MHz 68000.
#include "assembler.h"
#include "conceptrom.h"
#include "systembench.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr double goal_percent = 1000.0;
constexpr double clock_mhz = 8.182;

bool make_row(const std::string &base, int seconds, systembench_row &row)
{
	const asm_outcome rom = asm_assemble(ASM_M68000, kConceptBenchSource, 0x10000);
	const asm_outcome bare = asm_assemble(ASM_M68000, systembench_m68000_loop(seconds, clock_mhz), 0);
	if (rom.status != asm_status::ok || bare.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_concept: needs binutils-m68k-linux-gnu\n%s%s", rom.message.c_str(),
		             bare.message.c_str());
		return false;
	}
	std::system(("mkdir -p '" + base + "/concept'").c_str());
	for (const auto &file : concept_rom_split(rom.program.bytes))
		bench_write_file(base + "/concept/" + file.first, file.second);
	bench_write_file(base + "/bare.bin", bare.program.bytes);
	char address[16];
	std::snprintf(address, sizeof(address), "0x%x", unsigned(bare.program.labels.at("pass")));
	const std::string runner = "'" M68KRUN_PROGRAM "' '" + base + "/bare.bin' -cpu 68000 -pass " + address + " -baseline";
	row = { "", base, "concept", "-rompath .", "bare 68000 loop (m68krun)",
		    [runner](int) { return systembench_runner_percent(runner, clock_mhz); }, goal_percent };
	return true;
}

} // namespace

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	if (seconds < SYSTEMBENCH_MIN_SECONDS)
	{
		std::fprintf(stderr, "bench_concept: at least 7 seconds (a shorter run prints no average speed)\n");
		return 1;
	}
	char dir[] = "/tmp/bench_concept.XXXXXX";
	if (mkdtemp(dir) == nullptr)
		return 1;
	const std::string base(dir);
	systembench_row row;
	const bool ran = make_row(base, seconds, row) && systembench_run(row, seconds);
	std::system(("rm -rf '" + base + "'").c_str());
	return ran ? 0 : 1;
}
