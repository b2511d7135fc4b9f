// tmc_tmc600.h - the TMC-600 (tmc600s2) row of the TMC-600 benchmark: the
// system on the tests' program (tests/support/tmc600rom.h: it sets up the
// VIS, starts its tone and rewrites the 40 x 24 page with its colours in a
// loop) beside the bare CDP1802 at the same clock on a loop of plain
// memory.
//
//   tmc600s2  goal 100x: the 3.58 MHz CDP1802 (about 200,000 instructions
//             a second) and the CDP1869 drawing 40 x 24 cells of 9 lines
//             each frame through the driver's page, colour and font memory
#pragma once

#include "barecdp1802.h"
#include "systembench.h"
#include "tmc600rom.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace tmc_tmc600 {

// clang-format off
MCONFIG_START(bare_tmc600)
	MCONFIG_CPU_ADD("maincpu", cdp1802_get_info, 3579545)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, barecdp1802::map)
MCONFIG_END
// clang-format on

inline double bare_tmc600_percent(int seconds)
{
	const uint8_t branch[4] = {
		0x30, 0x04,   // BR   0004
		0x30, 0x04,
	};
	return barecdp1802_percent(bare_tmc600, branch, seconds);
}

} // namespace tmc_tmc600

// The tmc600s2 row; its ROM set written under base/tmc600s2.
inline void tmc_tmc600_rows(const std::string &base, std::vector<systembench_row> &rows)
{
	using namespace tmc_tmc600;
	std::system(("mkdir -p '" + base + "/tmc600s2'").c_str());
	bench_write_file(base + "/tmc600s2/sb30", tmc600rom::rom());
	bench_write_file(base + "/tmc600s2/chargen", tmc600rom::chargen());
	bench_fill_rom_set(base, "tmc600s2");
	rows.push_back({ "tmc600s2", base, "tmc600s2", "-rompath .", "bare CDP1802 at 3.58 MHz", bare_tmc600_percent,
	                 10000.0 });
}
