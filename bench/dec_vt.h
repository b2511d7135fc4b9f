// dec_vt.h - the VT100 row of bench_dec: the tests' stand-in ROM
// (vt100rom.h), whose last loop runs on with the vertical interrupt every
// frame, beside the bare 8080 at the same clock on the same ROM.
//
//   vt100   goal 50x: the 2.76 MHz 8080, one display-list walk a frame
//           (25 rows of 80 cells), LBA7 every 31.778 us and the speaker.
#pragma once

#include "barez80.h"
#include "emu/cpu/i8085/i8085.h"
#include "systembench.h"
#include "vt100rom.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace dec_vt {

// clang-format off
MCONFIG_START(bare_8080_vt100)
	MCONFIG_CPU_ADD("maincpu", i8080_get_info, 2764800)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END
// clang-format on

inline std::vector<uint8_t> &image()
{
	static std::vector<uint8_t> rom;
	return rom;
}

} // namespace dec_vt

// Writes the ROM set under base and adds the row; none when pasmo fails.
inline void dec_vt_rows(const std::string &base, std::vector<systembench_row> &rows)
{
	using namespace dec_vt;
	image() = vt100_rom_image();
	if (image().empty())
		return;
	std::system(("mkdir -p '" + base + "/vt100'").c_str());
	for (const auto &file : vt100_rom_files())
		bench_write_file(base + "/vt100/" + file.first, file.second);
	rows.push_back({ "vt100", base, "vt100", "-rompath .", "bare 8080 at 2.7648 MHz on the same ROM",
	                 [](int seconds) {
		                 static std::vector<uint8_t> memory(0x10000);
		                 std::fill(memory.begin(), memory.end(), 0);
		                 std::copy(image().begin(), image().end(), memory.begin());
		                 return barez80_percent(bare_8080_vt100, memory.data(), seconds);
	                 },
	                 5000.0 });
}
