// thom_mo6.h - the MO6's row of bench_thomson: `drux mo6` on the tests'
// stand-in monitor (tests/support/thom2rom.h), which takes the frame
// interrupt and whose loop switches the data page through the gate array,
// the video mode and a palette entry about once a frame while it fills the
// page and toggles the buzzer, beside a bare 6809 loop on m6809run for the
// same emulated time.
//
//   mo6   goal 60x: the 1 MHz 6809, the frame interrupt, the game-port
//         timer, the gate-array banking on every page write and the lines
//         redrawn after mode and palette changes
#pragma once

#include "bare68xx.h"
#include "systembench.h"
#include "thom2rom.h"

#include <cstdlib>
#include <string>
#include <vector>

inline void thom_mo6_rows(const std::string &base, int seconds, std::vector<systembench_row> &rows)
{
	std::system(("mkdir -p '" + base + "/mo6'").c_str());
	bench_write_file(base + "/mo6/mo6-0.rom", thom2rom::mo_monitor(true));
	bench_fill_rom_set(base, "mo6");
	bench_write_file(base + "/bare6809.bin", bare6809_loop(seconds));
	const std::string m6809 = "'" M6809RUN_PROGRAM "' '" + base + "/bare6809.bin'";
	rows.push_back({ "mo6", base, "mo6", "-rompath .", "bare 6809 loop (m6809run)",
	                 [m6809](int) { return systembench_runner_percent(m6809, 1.0); }, 6000.0 });
}
