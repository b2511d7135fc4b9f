// homecomp_sorc.h - the Exidy Sorcerer's row of bench_homecomp: the system
// on the tests' stand-in ROM (tests/support/exidyrom.h, assembled with
// pasmo) beside the bare Z80 at its clock running the same ROM from plain
// memory.
//
//   exidy   goal 50x: the 2.1 MHz Z80 in the ROM's loop that counts blanks
//           on port FE and scans the 16 keyboard lines each frame, the
//           64 x 30 character screen drawn every frame
#pragma once

#include "assembler.h"
#include "barez80.h"
#include "exidyrom.h"
#include "systembench.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace homecomp_sorc {

inline std::vector<uint8_t> &image() { static std::vector<uint8_t> bytes(0x10000); return bytes; }

// clang-format off
MCONFIG_START(bare_exidy)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 2106333)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END
// clang-format on

inline std::vector<uint8_t> &rom() { static std::vector<uint8_t> bytes; return bytes; }

inline double bare_exidy_percent(int seconds)
{
	// the ROM at E000 and its first jump at 0000, as the reset overlay shows it
	std::fill(image().begin(), image().end(), 0);
	std::copy(rom().begin(), rom().end(), image().begin() + 0xe000);
	std::copy(rom().begin(), rom().begin() + 3, image().begin());
	return barez80_percent(bare_exidy, image().data(), seconds);
}

} // namespace homecomp_sorc

// The row, its ROM files written under base; none when pasmo fails.
inline std::vector<systembench_row> homecomp_sorc_rows(const std::string &base)
{
	using namespace homecomp_sorc;
	const asm_outcome out = asm_assemble(ASM_Z80, exidyrom::rom_source(exidyrom::MODE_FRAMES), 0xe000);
	if (out.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_homecomp: the Sorcerer ROM needs pasmo (apt-get install pasmo)\n");
		return {};
	}
	rom() = out.program.bytes;
	rom().resize(0x1000, 0xff);
	std::system(("mkdir -p '" + base + "/exidy'").c_str());
	bench_write_file(base + "/exidy/exmo1-1.dat", std::vector<uint8_t>(rom().begin(), rom().begin() + 0x800));
	bench_write_file(base + "/exidy/exmo1-2.dat", std::vector<uint8_t>(rom().begin() + 0x800, rom().end()));
	bench_write_file(base + "/exidy/exchr-1.dat", exidyrom::char_rom());
	return {
		{ "exidy", base, "exidy", "-rompath .", "bare Z80 at 2.1 MHz on the same ROM", bare_exidy_percent, 5000.0 },
	};
}
