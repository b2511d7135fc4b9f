// thom_mo6.h - the MO6's row of bench_thomson: `drux mo6` on the tests'
// stand-in monitor (tests/support/thom2rom.h), which takes the frame
// interrupt and whose loop switches the data page through the gate array,
// the video mode and a palette entry about once a frame while it fills the
// page, beside a bare 6809 loop on m6809run for the same emulated time.
//
//   mo6   goal 60x: the 1 MHz 6809, the frame interrupt, the game-port
//         timer, the gate-array banking on every page write and the lines
//         redrawn after mode and palette changes
#pragma once

#include "thom_to9.h"

#include <string>
#include <vector>

inline void thom_mo6_rows(const std::string &base, int seconds, std::vector<systembench_row> &rows)
{
	thom_stand_in_row(base, seconds, rows, "mo6", "mo6-0.rom", thom2rom::mo_monitor(true), 6000.0);
}
