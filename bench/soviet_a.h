// soviet_a.h - the rows of bench_soviet for the Lviv, the Vector-06C and
// the UKNC: each boots the tests' stand-in ROM (sovietrom.h), whose last
// loop runs on (the Lviv's square wave on the speaker, the Vector-06C's
// frame interrupts over its four planes, the UKNC's counting loop), beside
// the bare CPU at the same clock on the same ROM.
//
//   lviv      goal 50x: the 2.5 MHz 8080, two 8255s, the 256 x 256 bitmap
//             through the colour mapping each frame, the speaker.
//   vector06  goal 40x: the 3 MHz 8080, four planes, the palette and the
//             scroll composed each frame, the frame interrupt.
//   uknc      goal 20x: two T-11s at 8 and 6 MHz, against the 8 MHz one
//             alone.
#pragma once

#include "baret11.h"
#include "barez80.h"
#include "emu/cpu/i8085/i8085.h"
#include "emu/cpu/t11/t11.h"
#include "sovietrom.h"
#include "systembench.h"

#include <algorithm>
#include <string>
#include <vector>

namespace soviet_a {

const t11_config bare_t11_mode = { 0x36ff };

// clang-format off
MCONFIG_START(bare_8080_2m5)
	MCONFIG_CPU_ADD("maincpu", i8080_get_info, 2500000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END

MCONFIG_START(bare_8080_3m)
	MCONFIG_CPU_ADD("maincpu", i8080_get_info, 3000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END

MCONFIG_START(bare_t11_8m)
	MCONFIG_CPU_ADD("maincpu", t11_get_info, 8000000)
	MCONFIG_DEVICE_CONFIG(bare_t11_mode)
MCONFIG_END
// clang-format on

// The 8080 on a 64 KB image: the ROM at 0000 (read only) and, for the
// Lviv, again at C000 where it runs.
inline double bare_8080_percent(const machine_config_token *config, const std::vector<uint8_t> &rom, bool lviv, int seconds)
{
	static std::vector<uint8_t> memory(0x10000);
	std::fill(memory.begin(), memory.end(), 0);
	std::copy(rom.begin(), rom.begin() + std::min<size_t>(rom.size(), 0x4000), memory.begin());
	if (lviv)
		std::copy(rom.begin(), rom.begin() + std::min<size_t>(rom.size(), 0x4000), memory.begin() + 0xc000);
	return barez80_percent(config, memory.data(), seconds);
}

// The T-11 on RAM 0000-7FFF and the ROM at 8000.
inline double bare_t11_percent(const std::vector<uint8_t> &rom, int seconds)
{
	return baret11_percent(bare_t11_8m, rom, seconds);
}

} // namespace soviet_a

// Writes the ROMs under base and adds the three rows; none when an
// assembler is missing.
inline void soviet_a_rows(std::vector<systembench_row> &rows, const std::string &base)
{
	using namespace soviet_a;
	static std::vector<uint8_t> lviv, vector, uknc;
	lviv = lviv_rom();
	vector = vector06_rom();
	uknc = uknc_rom();
	if (lviv.empty() || vector.empty() || uknc.empty())
		return;
	std::system(("mkdir -p '" + base + "/lviv' '" + base + "/vector06' '" + base + "/uknc'").c_str());
	bench_write_file(base + "/lviv/lviv.bin", lviv);
	bench_write_file(base + "/vector06/unboot32k.rt", vector);
	bench_write_file(base + "/uknc/uknc.rom", uknc);
	rows.push_back({ "lviv", base, "lviv", "-rompath .", "bare 8080 at 2.5 MHz on the same ROM",
	                 [](int seconds) { return bare_8080_percent(bare_8080_2m5, lviv, true, seconds); }, 5000.0 });
	rows.push_back({ "vector06", base, "vector06", "-rompath .", "bare 8080 at 3 MHz on the same ROM",
	                 [](int seconds) { return bare_8080_percent(bare_8080_3m, vector, false, seconds); }, 4000.0 });
	rows.push_back({ "uknc", base, "uknc", "-rompath .", "bare T-11 at 8 MHz on the same ROM",
	                 [](int seconds) { return bare_t11_percent(uknc, seconds); }, 2000.0 });
}
