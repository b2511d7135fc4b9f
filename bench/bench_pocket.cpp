// bench_pocket.cpp - the pocket computers' emulation speed.
//
//   bench_pocket [seconds]
//
// Runs `drux SYSTEM -nothrottle -video none -nosound -seconds_to_run N`
// (N = 60 unless given) for the PC-1251 and the PC-1350 on the tests'
// stand-in ROMs (pocketcrom.h: keyboard scans through the ports in a loop,
// the LCD at 20 Hz), each beside the SC61860 alone on plain RAM for
// the same emulated time (baresc61860.h), the fastest of three alternating
// rounds (systembench.h). Goal: at least 20,000 % (200 times real time): a
// 192 kHz CPU and a one-line LCD at 20 Hz. The Game.com row runs our program
// (gamecomrom.h) copying a 160 x 200 rectangle from ROM to the LCD about 60
// times a second between timer interrupts, beside the SM8500 alone
// (baresm8500.h); goal 5,000 % (a 5.5 MHz SM8500 and the LCD DMA moving
// 2-bit pixels, about the Game Boy's load).
#include "baresc61860.h"
#include "baresm8500.h"
#include "gamecomrom.h"
#include "pocketcrom.h"
#include "systembench.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr double pocket_goal_percent = 20000.0;

bool write_stand_in(const std::string &dir, const std::string &system)
{
	std::string mismatch;
	const auto files = pocketc_rom_files(system, &mismatch);
	if (!mismatch.empty() || files.empty())
	{
		std::fprintf(stderr, "bench_pocket: the %s program does not disassemble as written:\n%s", system.c_str(),
		             mismatch.c_str());
		return false;
	}
	std::system(("mkdir -p '" + dir + "/" + system + "'").c_str());
	for (const auto &file : files)
		bench_write_file(dir + "/" + system + "/" + file.first, file.second);
	return true;
}

} // namespace

int main(int argc, char **argv)
{
	return systembench_main(argc, argv, "bench_pocket", [](const std::string &dir, int, std::vector<systembench_row> &rows) {
		for (const char *system : { "pc1251", "pc1350" })
			if (write_stand_in(dir, system))
				rows.push_back({ system, dir, system, "-rompath .", "bare SC61860 INCA/STD loop", baresc61860_percent,
				                 pocket_goal_percent });
		if (!systembench_has_system("gamecom"))
		{
			std::printf("gamecom: no such record in this build, skipped\n");
			return;
		}
		std::system(("mkdir -p '" + dir + "/gamecom'").c_str());
		bench_write_file(dir + "/gamecom/internal.bin", gamecom_bench_rom());
		bench_write_file(dir + "/gamecom/external.bin", gamecom_external_rom());
		bench_fill_rom_set(dir, "gamecom");
		rows.push_back({ "gamecom", dir, "gamecom", "-rompath .", "bare SM8500 DBNZ loop", baresm8500_percent, 5000.0 });
	});
}
