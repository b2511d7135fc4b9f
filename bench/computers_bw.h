// computers_bw.h - the rows of bench_computers for the Bashkiria-2M and the
// Bondwell 2 and 12: each boots the tests' stand-in ROM (bwroms.h), whose
// last loop runs on (the b2m with its IR0 interrupt every second frame, the
// bw2 polling its 8251, the bw12 writing a square wave to its DAC), beside
// the bare CPU at the same clock on the same ROM.
//
//   b2m   goal 40x: the 2 MHz 8080, five windows, a 384 x 256 two-plane
//         bitmap drawn from RAM each frame, the 8253 and the speaker.
//   bw2   goal 40x: the 4 MHz Z80, the MSM6255's 640 x 200 graphics screen
//         and the 8253 clocking the 8251 at 38,400 edges a second.
//   bw12  goal 40x: the 4 MHz Z80, the 6845's 80 x 20 text rows and the DAC.
#pragma once

#include "barez80.h"
#include "bwroms.h"
#include "emu/cpu/i8085/i8085.h"
#include "systembench.h"

#include <string>
#include <vector>

namespace computers_bw {

// clang-format off
MCONFIG_START(bare_8080_2mhz)
	MCONFIG_CPU_ADD("maincpu", i8080_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END

MCONFIG_START(bare_z80_4mhz)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END
// clang-format on

inline std::vector<uint8_t> &image_of(int which)
{
	static std::vector<uint8_t> images[3];
	return images[which];
}

inline double bare_percent(const machine_config_token *config, int which, int seconds)
{
	return barez80_program_percent(config, image_of(which), seconds, 0x4000);
}

} // namespace computers_bw

// Writes the ROMs under base and gives the three rows; none when pasmo is
// missing.
inline std::vector<systembench_row> computers_bw_rows(const std::string &base)
{
	using namespace computers_bw;
	const std::vector<uint8_t> b2m = b2m_boot_rom(510);
	const std::vector<uint8_t> bw2 = bw_boot_rom(bw2_body_source(), 0x1000);
	const std::vector<uint8_t> bw12 = bw_boot_rom(bw12_body_source(), 0x1000);
	if (b2m.empty() || bw2.empty() || bw12.empty())
		return {};
	image_of(0) = b2m;
	image_of(1) = bw2;
	image_of(2) = bw12;
	std::system(("mkdir -p '" + base + "/b2m' '" + base + "/bw2' '" + base + "/bw12'").c_str());
	bench_write_file(base + "/b2m/b2m.rom", b2m);
	bench_write_file(base + "/bw2/bw2-20.ic8", bw2);
	bench_write_file(base + "/bw12/bw14boot.ic41", bw12);
	bench_write_file(base + "/bw12/bw14char.ic1", std::vector<uint8_t>(0x1000, 0x5a));
	return {
		{ "b2m", base, "b2m", "-rompath .", "bare 8080 at 2 MHz on the same ROM",
		  [](int seconds) { return bare_percent(bare_8080_2mhz, 0, seconds); }, 4000.0 },
		{ "bw2", base, "bw2", "-rompath .", "bare Z80 at 4 MHz on the same ROM",
		  [](int seconds) { return bare_percent(bare_z80_4mhz, 1, seconds); }, 4000.0 },
		{ "bw12", base, "bw12", "-rompath .", "bare Z80 at 4 MHz on the same ROM",
		  [](int seconds) { return bare_percent(bare_z80_4mhz, 2, seconds); }, 4000.0 },
	};
}
