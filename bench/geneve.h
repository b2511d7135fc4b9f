// geneve.h - the Geneve 9640 row of bench_ti99: our boot ROM
// (tests/support/genevrom.h) sets up the mapper and scrolls a V9938 Graphic 4
// bitmap (R23 each turn, a row of VRAM bytes written), beside the bare
// TMS9995 counting loop on tms99run, as percent of 12 MHz.
//
//   geneve    goal 15x: the 12 MHz TMS9995 with the page mapper on every
//             access and the V9938 run line by line.
#pragma once

#include "baretms99.h"
#include "genevrom.h"
#include "systembench.h"

#include <string>
#include <vector>

constexpr double geneve_clock_mhz = 12.0;

inline void geneve_rows(std::vector<systembench_row> &rows, const std::string &base, int seconds)
{
	if (!systembench_has_system("geneve"))
	{
		std::printf("geneve: skipped (no geneve record)\n");
		return;
	}
	std::system(("mkdir -p '" + base + "/geneve'").c_str());
	const std::vector<uint8_t> rom = genevrom::geneve_boot_rom(genevrom::BENCH);
	bench_write_file(base + "/geneve/genbt100.bin", rom);
	bench_write_file(base + "/geneve/genbt090.bin", rom);
	const std::string runner = baretms99_command(base, "tms9995", geneve_clock_mhz, seconds);
	rows.push_back({ "geneve", base, "geneve", "-rompath .", "bare TMS9995 loop (tms99run)",
	                 [runner](int) { return systembench_runner_percent(runner, geneve_clock_mhz); }, 1500.0 });
}
