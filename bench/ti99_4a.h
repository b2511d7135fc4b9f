// ti99_4a.h - the TI-99/4A row of bench_ti99: a cartridge of ours
// (tests/support/ti99cart.h, a standard "rpk" package) draws the screen
// with a sprite from its GROM, starts a tone, then copies cartridge GROM
// bytes to the VDP through the GROM port and moves the sprite in a loop,
// with the frame interrupt through the TMS9901; beside the bare TMS9900
// counting loop on tms99run, as percent of 3 MHz.
//
//   ti99_4a   goal 40x: the 3 MHz TMS9900 with most accesses through the
//             8-bit bus and its wait states, the TMS9918A and the SN94624.
#pragma once

#include "baretms99.h"
#include "systembench.h"
#include "ti99cart.h"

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
	bench_write_file(base + "/ti99_4a/994arom.bin", ti99cart::boot_rom());
	bench_write_file(base + "/ti99_4a/994agrom.bin", ti99rom::ti99_grom());
	bench_write_file(base + "/bench.rpk", ti99cart::standard_rpk(ti99cart::BENCH));
	const std::string runner = baretms99_command(base, "tms9900", ti99_clock_mhz, seconds);
	rows.push_back({ "ti99_4a", base, "ti99_4a", "-rompath . -cart1 bench.rpk", "bare TMS9900 loop (tms99run)",
	                 [runner](int) { return systembench_runner_percent(runner, ti99_clock_mhz); }, 4000.0 });
}
