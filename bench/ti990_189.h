// ti990_189.h - the TM 990/189 row of bench_ti990: the tests' monitor
// stand-in (tests/support/tm990189rom.h) multiplexing a digit through the
// TMS9901 on every pass of its loop, which also polls the TMS9902; beside
// the bare TMS9980A counting loop on tms99run, as percent of 2 MHz.
//
//   990189   goal 60x: a 2 MHz TMS9980A with the display multiplexed over
//            the CRU and the 75 Hz panel.
#pragma once

#include "baretms99.h"
#include "systembench.h"
#include "tm990189rom.h"

#include <string>
#include <vector>

constexpr double tm990189_clock_mhz = 2.0;

inline void tm990189_rows(std::vector<systembench_row> &rows, const std::string &base, int seconds)
{
	if (!systembench_has_system("990189"))
	{
		std::printf("990189: skipped (no 990189 record)\n");
		return;
	}
	std::system(("mkdir -p '" + base + "/990189'").c_str());
	bench_write_file(base + "/990189/990-469.u33", tm990189rom::monitor_rom(true));
	bench_write_file(base + "/990189/990-469.u32", std::vector<uint8_t>(0x800, 0));
	const std::string runner = baretms99_command(base, "tms9980a", tm990189_clock_mhz, seconds, 0x2000);
	rows.push_back({ "990189", base, "990189", "-rompath .", "bare TMS9980A loop (tms99run)",
	                 [runner](int) { return systembench_runner_percent(runner, tm990189_clock_mhz); }, 6000.0 });
}
