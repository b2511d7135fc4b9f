// z80homes_hec.h - the Hector row of bench_z80homes: our ROM (hectorrom.h)
// reading the keyboard in its loop while the 64 us tape counter ticks and
// the 2-bit high-resolution page is drawn every frame, beside the bare Z80
// at 5 MHz on the same ROM.
//
//   hec2hr  goal 30x: the 5 MHz Z80, 15,625 counter ticks a second, the
//           SN76477 and the 256 x 228 picture each frame.
#pragma once

#include "barez80.h"
#include "hectorrom.h"
#include "emu/cpu/z80/z80.h"
#include "systembench.h"

#include <string>
#include <vector>

namespace z80homes_hec {

// clang-format off
MCONFIG_START(bare_z80_5m)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 5000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END
// clang-format on

} // namespace z80homes_hec

// Writes the ROM set under base and adds the row; none when the assembler fails.
inline void z80homes_hec_rows(std::vector<systembench_row> &rows, const std::string &base)
{
	using namespace z80homes_hec;
	static std::vector<uint8_t> rom;
	rom = hector_rom("");
	if (rom.empty())
		return;
	rom.resize(0x1000, 0xff);
	std::system(("mkdir -p '" + base + "/hec2hr'").c_str());
	bench_write_file(base + "/hec2hr/2hr.bin", rom);
	rows.push_back({ "hec2hr", base, "hec2hr", "-rompath .", "bare Z80 at 5 MHz on the same ROM",
	                 [](int seconds) { return barez80_program_percent(bare_z80_5m, rom, seconds); }, 3000.0 });
}
