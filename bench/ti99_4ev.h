// ti99_4ev.h - the TI-99/4A with EVPC row of bench_ti99: a console ROM of
// ours (tests/support/ti99evpcrom.h) turns on a GRAPHIC 4 bitmap on the
// V9938 with the frame interrupt and refills it forever, beside the bare
// TMS9900 counting loop on tms99run, as percent of 3 MHz.
//
//   ti99_4ev  goal 30x: the 3 MHz TMS9900 with the V9938 stepped 263 times a
//             frame and most accesses through the 8-bit bus.
#pragma once

#include "baretms99.h"
#include "systembench.h"
#include "ti99evpcrom.h"
#include "ti99rom.h"

#include <string>
#include <vector>

inline void ti99_4ev_rows(std::vector<systembench_row> &rows, const std::string &base, int seconds)
{
	if (!systembench_has_system("ti99_4ev"))
	{
		std::printf("ti99_4ev: skipped (no ti99_4ev record)\n");
		return;
	}
	const std::string dir = base + "/ev";
	std::system(("mkdir -p '" + dir + "/ti99_4ev'").c_str());
	bench_write_file(dir + "/ti99_4ev/994arom.bin", ti99evpc::evpc_rom(true));
	bench_write_file(dir + "/ti99_4ev/994agr38.bin", ti99rom::ti99_grom());
	const double clock_mhz = 3.0;
	const std::string runner = baretms99_command(dir, "tms9900", clock_mhz, seconds);
	rows.push_back({ "ti99_4ev", dir, "ti99_4ev", "-rompath .", "bare TMS9900 loop (tms99run)",
	                 [runner, clock_mhz](int) { return systembench_runner_percent(runner, clock_mhz); }, 3000.0 });
}
