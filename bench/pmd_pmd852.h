// pmd_pmd852.h - the PMD-85.2 row of bench_pmd85: the tests' stand-in
// monitor (pmd85rom.h) in its bench build, which after its start keeps
// rewriting the 288 x 256 picture and writes PIT counter 0 once a line
// (the beep), beside the bare 8080 at 2 MHz on the same ROM.
//
//   pmd852  goal 50x: a 2 MHz 8080, the bitmap redrawn from RAM each frame,
//           the PIT, the 2,400 Hz tape tick clocking the USART.
#pragma once

#include "barez80.h"
#include "emu/cpu/i8085/i8085.h"
#include "pmd85rom.h"
#include "systembench.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace pmd_pmd852 {

// clang-format off
MCONFIG_START(bare_8080_2m)
	MCONFIG_CPU_ADD("maincpu", i8080_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END
// clang-format on

// The 8080 on a 64 KB image with the monitor at 0000 and at 8000, where it
// runs; RAM elsewhere.
inline double bare_percent(const std::vector<uint8_t> &rom, int seconds)
{
	static std::vector<uint8_t> memory(0x10000);
	std::fill(memory.begin(), memory.end(), 0);
	const size_t n = std::min<size_t>(rom.size(), 0x1000);
	std::copy(rom.begin(), rom.begin() + n, memory.begin());
	std::copy(rom.begin(), rom.begin() + n, memory.begin() + 0x8000);
	return barez80_percent(bare_8080_2m, memory.data(), seconds);
}

} // namespace pmd_pmd852

// Writes the monitor under base and adds the row; none when pasmo is missing.
inline void pmd_pmd852_rows(const std::string &base, std::vector<systembench_row> &rows)
{
	static std::vector<uint8_t> rom;
	rom = pmd85_rom(0x8000, true);
	if (rom.empty())
		return;
	rom.resize(0x1000);
	std::system(("mkdir -p '" + base + "/pmd852'").c_str());
	bench_write_file(base + "/pmd852/pmd85-2.bin", rom);
	rows.push_back({ "pmd852", base, "pmd852", "-rompath .", "bare 8080 at 2 MHz on the same ROM",
	                 [](int seconds) { return pmd_pmd852::bare_percent(rom, seconds); }, 5000.0 });
}
