// homecomp_dai.h - the DAI row of bench_homecomp: the tests' stand-in ROM
// set (dairom.h), whose display list the screen walks every frame while the
// ROM ends in a loop, beside the bare 8080 at 2 MHz on the same ROM.
//
//   dai  goal 20x: the 2 MHz 8080, the TMS5501's 100 Hz bit-7 sample, the
//        8253 tone and the 1056 x 302 picture rewritten from the display
//        list each frame.
#pragma once

#include "barez80.h"
#include "dairom.h"
#include "emu/cpu/i8085/i8085.h"
#include "systembench.h"

#include <algorithm>
#include <string>
#include <vector>

namespace homecomp_dai {

// clang-format off
MCONFIG_START(bare_8080_2m)
	MCONFIG_CPU_ADD("maincpu", i8080_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END
// clang-format on

// The ROM at C000 of a 64 KB image with a jump to it at 0000.
inline double bare_8080_percent(const std::vector<uint8_t> &rom, int seconds)
{
	static std::vector<uint8_t> memory(0x10000);
	std::fill(memory.begin(), memory.end(), 0);
	std::copy(rom.begin(), rom.begin() + std::min<size_t>(rom.size(), 0x2000), memory.begin() + 0xc000);
	memory[0] = 0xc3;
	memory[1] = 0x00;
	memory[2] = 0xc0;
	return barez80_percent(bare_8080_2m, memory.data(), seconds);
}

} // namespace homecomp_dai

// Writes the ROM set under base and adds the row; none when the assembler fails.
inline void homecomp_dai_rows(std::vector<systembench_row> &rows, const std::string &base)
{
	using namespace homecomp_dai;
	static std::vector<uint8_t> rom;
	const std::map<std::string, std::vector<uint8_t>> set = dai_rom_set();
	if (set.empty())
		return;
	rom = set.at("dai.bin");
	std::system(("mkdir -p '" + base + "/dai'").c_str());
	for (const auto &file : set)
		bench_write_file(base + "/dai/" + file.first, file.second);
	rows.push_back({ "dai", base, "dai", "-rompath .", "bare 8080 at 2 MHz on the same ROM",
	                 [](int seconds) { return bare_8080_percent(rom, seconds); }, 2000.0 });
}
