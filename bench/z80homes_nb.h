// z80homes_nb.h - the NewBrain row of bench_z80homes: newbrain boots the
// tests' stand-in ROMs (newbrainrom.h: the Z80 ROM at A000, which ends in a
// loop with the 80-column picture on, and the COP420 program counting tape
// edges), beside the bare Z80 at 2 MHz on the same ROM at A000 of a zeroed
// 64 KB.
//
//   newbrain  goal 30x: the 2 MHz Z80, the COP420 at 125,000 instructions a
//             second with its serial and MICROBUS steps, the 12 ms register
//             interrupt and 80 x 250 character fetches a frame.
#pragma once

#include "assembler.h"
#include "barez80.h"
#include "newbrainrom.h"
#include "systembench.h"

#include <algorithm>
#include <string>
#include <vector>

namespace z80homes_nb {

// clang-format off
MCONFIG_START(bare_z80_2mhz)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END
// clang-format on

inline std::vector<uint8_t> &image()
{
	static std::vector<uint8_t> bytes(0x10000);
	return bytes;
}

} // namespace z80homes_nb

// Writes the ROM set under base and gives the row; none when pasmo fails.
inline std::vector<systembench_row> z80homes_nb_rows(const std::string &base)
{
	using namespace z80homes_nb;
	const asm_outcome z80 = asm_assemble(ASM_Z80, newbrainrom::z80_source, 0xa000);
	if (z80.status != asm_status::ok)
		return {};
	const std::vector<uint8_t> &rom = z80.program.bytes;
	std::fill(image().begin(), image().end(), 0);
	std::copy(rom.begin(), rom.begin() + std::min<size_t>(rom.size(), 0x2000), image().begin() + 0xa000);
	std::system(("mkdir -p '" + base + "/newbrain'").c_str());
	bench_write_file(base + "/newbrain/aben20.rom", rom);
	bench_write_file(base + "/newbrain/cd20tci.rom", std::vector<uint8_t>(0x4000, 0));
	bench_write_file(base + "/newbrain/cop420.419", newbrainrom::cop_program());
	bench_write_file(base + "/newbrain/char eprom iss 1.ic453", newbrainrom::charset());
	return {
		{ "newbrain", base, "newbrain", "-rompath .", "bare Z80 at 2 MHz on the same ROM",
		  [](int seconds) {
			  // barez80_percent maps 0000-3FFF read-only: the NewBrain's RAM
			  // there is zero, so the slide to A000 runs the same
			  return barez80_percent(bare_z80_2mhz, image().data(), seconds);
		  },
		  3000.0 },
	};
}
