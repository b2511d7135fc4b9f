// thom_to8.h - the TO8's row of bench_thomson: `drux to8` on the tests'
// stand-in BIOS (tests/support/thomto8rom.h), whose loop switches the data
// page, the video mode and a palette entry on every pass while it fills
// the page, beside a bare 6809 loop on m6809run for the same emulated time.
//
//   to8   goal 60x: the 1 MHz 6809, the keyboard's 1 ms scan timer, the
//         gate-array banking on every page write and the lines redrawn
//         after mode and palette changes
#pragma once

#include "bare68xx.h"
#include "systembench.h"
#include "thomto8rom.h"

#include <cstdlib>
#include <string>
#include <vector>

inline void thom_to8_rows(const std::string &base, int seconds, std::vector<systembench_row> &rows)
{
	std::system(("mkdir -p '" + base + "/to8'").c_str());
	bench_write_file(base + "/to8/to8-0.rom", thomto8rom::bios(true));
	bench_fill_rom_set(base, "to8");
	bench_write_file(base + "/bare6809.bin", bare6809_loop(seconds));
	const std::string m6809 = "'" M6809RUN_PROGRAM "' '" + base + "/bare6809.bin'";
	rows.push_back({ "to8", base, "to8", "-rompath .", "bare 6809 loop (m6809run)",
	                 [m6809](int) { return systembench_runner_percent(m6809, 1.0); }, 6000.0 });
}
