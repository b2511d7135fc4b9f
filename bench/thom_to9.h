// thom_to9.h - the TO9's row of bench_thomson: `drux to9` on the tests'
// stand-in monitor (tests/support/thom2rom.h), whose loop switches the data
// page through the system PIA's direction register, the video mode and a
// palette entry about once a frame while it fills the page, beside a bare
// 6809 loop on m6809run for the same emulated time.
//
//   to9   goal 60x: the 1 MHz 6809, the keyboard controller's timer, the
//         RAM page update on every direction write and the lines redrawn
//         after mode and palette changes
#pragma once

#include "bare68xx.h"
#include "systembench.h"
#include "thom2rom.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

// A row of the system on its ROM set with one stand-in file of ours.
inline void thom_stand_in_row(const std::string &base, int seconds, std::vector<systembench_row> &rows,
                              const std::string &system, const std::string &file, const std::vector<uint8_t> &rom,
                              double goal_percent)
{
	std::system(("mkdir -p '" + base + "/" + system + "'").c_str());
	bench_write_file(base + "/" + system + "/" + file, rom);
	bench_fill_rom_set(base, system);
	bench_write_file(base + "/bare6809.bin", bare6809_loop(seconds));
	const std::string m6809 = "'" M6809RUN_PROGRAM "' '" + base + "/bare6809.bin'";
	rows.push_back({ system, base, system, "-rompath .", "bare 6809 loop (m6809run)",
	                 [m6809](int) { return systembench_runner_percent(m6809, 1.0); }, goal_percent });
}

inline void thom_to9_rows(const std::string &base, int seconds, std::vector<systembench_row> &rows)
{
	thom_stand_in_row(base, seconds, rows, "to9", "to9.rom", thom2rom::to9_monitor(true), 6000.0);
}
