// ti990_4.h - the TI-990/4 row of bench_ti990: the tests' demonstration
// (tests/support/ti990rom.h) on a disk of ours: paced by the 120 Hz line
// clock, it prints a line on the 733 ASR and reads a sector from the FD800
// ten times a second and counts in between; beside the bare TMS9900
// counting loop on tms99run, as percent of 3 MHz.
//
//   ti990_4   goal 60x: a 3 MHz TMS9900 on plain RAM, the line clock and a
//             teleprinter whose paper changes a line at a time.
#pragma once

#include "baretms99.h"
#include "systembench.h"
#include "ti990rom.h"

#include <string>
#include <vector>

constexpr double ti990_4_clock_mhz = 3.0;

inline void ti990_4_rows(std::vector<systembench_row> &rows, const std::string &base, int seconds)
{
	if (!systembench_has_system("ti990_4"))
	{
		std::printf("ti990_4: skipped (no ti990_4 record)\n");
		return;
	}
	const std::string disk = ti990rom::fd800_disk(1);
	tms99emit::emitter e = ti990rom::ti990_4_demo(ti990rom::fd800_sector_sum(disk, 1, 2, 0, 5), true);
	std::system(("mkdir -p '" + base + "/ti990_4'").c_str());
	bench_write_file(base + "/ti990_4/ti9904.rom", ti990rom::ti990_4_roms(e)["ti9904.rom"]);
	bench_write_file(base + "/ti990_4.dsk", std::vector<uint8_t>(disk.begin(), disk.end()));
	const std::string runner = baretms99_command(base, "tms9900", ti990_4_clock_mhz, seconds);
	rows.push_back({ "ti990_4", base, "ti990_4", "-rompath . -flop1 ti990_4.dsk", "bare TMS9900 loop (tms99run)",
	                 [runner](int) { return systembench_runner_percent(runner, ti990_4_clock_mhz); }, 6000.0 });
}
