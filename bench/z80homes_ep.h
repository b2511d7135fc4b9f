// z80homes_ep.h - the Enterprise row of bench_z80homes: the tests' stand-in
// ROM set (eprom.h) on the ep128, whose list Nick walks every frame and
// whose Dave tone plays while the ROM ends in a loop, beside the bare Z80 at
// 4 MHz on the same ROM.
//
//   ep128  goal 30x: the 4 MHz Z80, Dave's 1 kHz tick and stereo tone, and
//          the 800 x 280 picture drawn from the line parameter table.
#pragma once

#include "barez80.h"
#include "eprom.h"
#include "systembench.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace z80homes_ep {

// clang-format off
MCONFIG_START(bare_z80_4m)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END
// clang-format on

} // namespace z80homes_ep

// Writes the ep128 ROM set under base and adds the row; none when the
// assembler fails.
inline void z80homes_ep_rows(std::vector<systembench_row> &rows, const std::string &base)
{
	using namespace z80homes_ep;
	static std::vector<uint8_t> rom;
	const std::map<std::string, std::vector<uint8_t>> set = ep_rom_set("ep128");
	if (set.empty())
		return;
	rom = set.begin()->second;
	std::system(("mkdir -p '" + base + "/ep128'").c_str());
	bench_write_file(base + "/ep128/" + set.begin()->first, std::vector<uint8_t>(rom.begin(), rom.begin() + 0x8000));
	bench_write_file(base + "/ep128/9128ds-0237_enter08-46-a.u1", std::vector<uint8_t>(0x4000, 0xff));
	bench_write_file(base + "/ep128/exdos13.rom", std::vector<uint8_t>(0x8000, 0xff));
	rows.push_back({ "ep128", base, "ep128", "-rompath .", "bare Z80 at 4 MHz on the same ROM",
	                 [](int seconds) { return barez80_program_percent(bare_z80_4m, std::vector<uint8_t>(rom.begin(), rom.begin() + 0x4000), seconds); },
	                 3000.0 });
}
