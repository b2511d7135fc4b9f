// ti99_4a.h - the TI-99/4A row of bench_ti99: our console ROM and GROM
// (tests/support/ti99rom.h) draw the screen with a sprite, start a tone,
// then copy GROM bytes to the VDP through the GROM port and move the sprite
// in a loop, with the frame interrupt through the TMS9901; beside the bare
// TMS9900 counting loop on tms99run, as percent of 3 MHz.
//
//   ti99_4a   goal 40x: the 3 MHz TMS9900 with most accesses through the
//             8-bit bus and its wait states, the TMS9918A and the SN94624.
#pragma once

#include "baretms99.h"
#include "systembench.h"
#include "ti99rom.h"

#include <string>
#include <vector>

constexpr double ti99_clock_mhz = 3.0;

inline void ti99_4a_rows(std::vector<systembench_row> &rows, const std::string &base, int seconds)
{
	if (!systembench_has_system("ti99_4a"))
	{
		std::printf("ti99_4a: skipped (no ti99_4a record)\n");
		return;
	}
	std::system(("mkdir -p '" + base + "/ti99_4a'").c_str());
	bench_write_file(base + "/ti99_4a/994arom.bin", ti99rom::ti99_rom(ti99rom::BENCH));
	bench_write_file(base + "/ti99_4a/994agrom.bin", ti99rom::ti99_grom());
	const std::string runner = baretms99_command(base, "tms9900", ti99_clock_mhz, seconds);
	rows.push_back({ "ti99_4a", base, "ti99_4a", "-rompath .", "bare TMS9900 loop (tms99run)",
	                 [runner](int) { return systembench_runner_percent(runner, ti99_clock_mhz); }, 4000.0 });
}
