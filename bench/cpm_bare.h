// cpm_bare.h - bench_cpm's baseline (z80cpm): the bare Z80 at 4 MHz on a
// row's own ROM image, its I/O answering 0xFF.
#pragma once

#include "barez80.h"

#include <functional>
#include <vector>

namespace cpm_bare {

// clang-format off
MCONFIG_START(z80cpm)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END
// clang-format on

inline double z80cpm_percent(const std::vector<uint8_t> &rom, int seconds)
{
	return barez80_program_percent(z80cpm, rom, seconds);
}

// A row's baseline: the bare Z80 on its own ROM image.
inline std::function<double(int)> z80cpm_baseline(std::vector<uint8_t> rom)
{
	return [rom](int seconds) { return z80cpm_percent(rom, seconds); };
}

} // namespace cpm_bare
