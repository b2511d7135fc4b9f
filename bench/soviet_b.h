// soviet_b.h - the rows of bench_soviet for the Korvet, the PK8000 Vesta,
// the UT-88 and the Mikro-80: each boots the tests' stand-in ROM
// (soviet2rom.h), whose last loop runs on (the Korvet redrawing its planes
// with the timer's tone on, the others playing a square), beside the bare
// 8080 at the same clock on the same ROM.
//
//   ut88     goal 60x: the 2 MHz 8080, a 64 x 28 character screen, the DAC.
//   mikro80  goal 60x: the 2 MHz 8080, a 64 x 32 character screen with
//            its attribute layer.
//   vesta    goal 50x: the 1.78 MHz 8080, a 288 x 224 picture each frame.
//   korvet   goal 40x: the 2.5 MHz 8080 through the graphics window, three
//            planes and the text layer composed each frame, the 8253.
#pragma once

#include "barez80.h"
#include "emu/cpu/i8085/i8085.h"
#include "soviet2rom.h"
#include "systembench.h"

#include <string>
#include <vector>

namespace soviet_b {

// clang-format off
MCONFIG_START(bare_8080_2mhz)
	MCONFIG_CPU_ADD("maincpu", i8080_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END

MCONFIG_START(bare_8080_178mhz)
	MCONFIG_CPU_ADD("maincpu", i8080_get_info, 1780000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END

MCONFIG_START(bare_8080_25mhz)
	MCONFIG_CPU_ADD("maincpu", i8080_get_info, 2500000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END
// clang-format on

// The 64 KB image of each row: the ROM where the machine sees it.
inline std::vector<uint8_t> &image_of(int which)
{
	static std::vector<uint8_t> images[4];
	return images[which];
}

inline double bare_percent(const machine_config_token *config, int which, int seconds)
{
	static std::vector<uint8_t> memory(0x10000);
	const std::vector<uint8_t> &image = image_of(which);
	std::copy(image.begin(), image.end(), memory.begin());
	return barez80_percent(config, memory.data(), seconds);
}

// The ROM at org in an image whose reset jumps there.
inline std::vector<uint8_t> image_at(const std::vector<uint8_t> &rom, size_t org)
{
	std::vector<uint8_t> image(0x10000, 0);
	std::copy(rom.begin(), rom.begin() + long(std::min(rom.size(), image.size() - org)), image.begin() + long(org));
	if (org != 0)
	{
		image[0] = 0xc3;
		image[1] = uint8_t(org);
		image[2] = uint8_t(org >> 8);
	}
	return image;
}

} // namespace soviet_b

// Writes the ROMs under base and adds the four rows; none when pasmo is
// missing.
inline void soviet_b_rows(const std::string &base, std::vector<systembench_row> &rows)
{
	using namespace soviet_b;
	const std::vector<uint8_t> ut88 = s2_ut88_rom(false), mikro80 = s2_mikro80_rom(false, false);
	const std::vector<uint8_t> vesta = s2_pk8000_rom(0), korvet = s2_korvet_rom();
	if (ut88.empty() || mikro80.empty() || vesta.empty() || korvet.empty())
		return;
	image_of(0) = image_at(ut88, 0xf800);
	image_of(1) = image_at(mikro80, 0xf800);
	image_of(2) = image_at(vesta, 0);
	image_of(3) = image_at(korvet, 0);
	std::system(("mkdir -p '" + base + "/ut88' '" + base + "/mikro80' '" + base + "/vesta' '" + base + "/korvet'").c_str());
	bench_write_file(base + "/ut88/ut88.rom", ut88);
	bench_write_file(base + "/ut88/ut88.fnt", s2_font(0x800));
	bench_write_file(base + "/mikro80/mikro80.rom", mikro80);
	bench_write_file(base + "/mikro80/mikro80.fnt", s2_font(0x800));
	bench_write_file(base + "/vesta/vesta.rom", vesta);
	bench_write_file(base + "/korvet/korvet11.rom", korvet);
	bench_write_file(base + "/korvet/korvet2.fnt", s2_font(0x2000));
	rows.push_back({ "korvet", base, "korvet", "-rompath .", "bare 8080 at 2.5 MHz on the same ROM",
	                 [](int seconds) { return bare_percent(bare_8080_25mhz, 3, seconds); }, 4000.0 });
	rows.push_back({ "vesta", base, "vesta", "-rompath .", "bare 8080 at 1.78 MHz on the same ROM",
	                 [](int seconds) { return bare_percent(bare_8080_178mhz, 2, seconds); }, 5000.0 });
	rows.push_back({ "ut88", base, "ut88", "-rompath .", "bare 8080 at 2 MHz on the same ROM",
	                 [](int seconds) { return bare_percent(bare_8080_2mhz, 0, seconds); }, 6000.0 });
	rows.push_back({ "mikro80", base, "mikro80", "-rompath .", "bare 8080 at 2 MHz on the same ROM",
	                 [](int seconds) { return bare_percent(bare_8080_2mhz, 1, seconds); }, 6000.0 });
}
