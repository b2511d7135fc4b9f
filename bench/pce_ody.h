// pce_ody.h - the Odyssey 2 row of the PC Engine and Odyssey 2 benchmark,
// beside its bare CPU on the same program.
//
// odyssey2: the tests' BIOS (tests/support/o2rom.h), which sets up the
// P8244 with its grid, characters, a quad and four sprites, then scans the
// keyboard and the joystick in a loop while the chip draws every line and
// interrupts each frame. Goal: 80 times real time (a 5.37 MHz 8048 of about
// 358,000 machine cycles a second; the chip's two timers and its 160
// pixels a line are most of the cost).
#pragma once

#include "barez80.h"
#include "consoles_arcadia.h"
#include "o2rom.h"
#include "systembench.h"

#include "emu/cpu/mcs48/mcs48.h"

#include <string>
#include <vector>

namespace pce_ody {

inline std::vector<uint8_t> &o2_memory()
{
	static std::vector<uint8_t> memory(0x1000, 0);
	return memory;
}

// clang-format off
ADDRESS_MAP_START(bare_o2_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x000, 0x1ff) AM_READWRITE(barez80_port_r, barez80_port_w)
ADDRESS_MAP_END

MCONFIG_START(bare_o2_config)
	MCONFIG_CPU_ADD("maincpu", i8048_get_info, 5369317)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, bare_o2_io)
MCONFIG_END
// clang-format on

// The Odyssey 2 row, its ROM set written under base.
inline void pce_ody_rows(const std::string &base, std::vector<systembench_row> &rows)
{
	const std::vector<uint8_t> bios = o2_bios();
	std::system(("mkdir -p '" + base + "/odyssey2'").c_str());
	bench_write_file(base + "/odyssey2/o2bios.rom", bios);
	bench_write_file(base + "/odyssey2/sp0256b-019.bin", std::vector<uint8_t>(0x800, 0));
	bench_write_file(base + "/odyssey2/spr128-003.bin", std::vector<uint8_t>(0x4000, 0));
	bench_write_file(base + "/odyssey2/spr128-004.bin", std::vector<uint8_t>(0x4000, 0));
	std::copy(bios.begin(), bios.end(), o2_memory().begin());
	rows.push_back({ "odyssey2", base, "odyssey2", "-rompath .", "bare 8048 on the same BIOS",
	                 [](int n) { return consoles_arcadia::bare_percent(bare_o2_config, o2_memory(), n); }, 8000.0 });
}

} // namespace pce_ody

using pce_ody::pce_ody_rows;
