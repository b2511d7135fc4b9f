// thom_mo5.h - the MO5's row of bench_thomson: `drux mo5` on the tests'
// stand-in monitor and BASIC (tests/support/thommo5rom.h), whose loop
// redraws the whole shape plane with a moving value while it writes the
// game sound DAC and the buzzer, beside a bare 6809 loop on m6809run for
// the same emulated time.
//
//   mo5   goal 80x: the 1 MHz 6809, the frame interrupt, the game-port
//         timer's 2,000 events a second, and the lines whose video memory
//         changed redrawn each frame
#pragma once

#include "bare68xx.h"
#include "systembench.h"
#include "thommo5rom.h"

#include <cstdlib>
#include <string>
#include <vector>

inline void thom_mo5_rows(const std::string &base, int seconds, std::vector<systembench_row> &rows)
{
	std::system(("mkdir -p '" + base + "/mo5'").c_str());
	bench_write_file(base + "/mo5/mo5.rom", thommo5rom::monitor(true));
	bench_write_file(base + "/mo5/basic5.rom", thommo5rom::basic());
	bench_fill_rom_set(base, "mo5");
	bench_write_file(base + "/bare6809.bin", bare6809_loop(seconds));
	const std::string m6809 = "'" M6809RUN_PROGRAM "' '" + base + "/bare6809.bin'";
	rows.push_back({ "mo5", base, "mo5", "-rompath .", "bare 6809 loop (m6809run)",
	                 [m6809](int) { return systembench_runner_percent(m6809, 1.0); }, 8000.0 });
}
