// epson_px4.h - the PX-4's row of bench_epson: the PX-4 on the tests' OS ROM
// of ours (tests/support/px4rom.h, assembled with pasmo) beside the bare Z80
// at its clock running the same ROM from plain memory.
//
//   px4  goal 10x: the 3.6864 MHz Z80 idling with its interrupts on after
//        drawing its LCD, beside the gate array's 614,400 Hz counter (its
//        wrap), the slave's second tick and the 240 x 64 LCD drawn at 72 Hz
#pragma once

#include "assembler.h"
#include "barez80.h"
#include "px4rom.h"
#include "systembench.h"

#include <string>
#include <vector>

namespace epson_px4 {

inline std::vector<uint8_t> &px4_image()
{
	static std::vector<uint8_t> bytes;
	return bytes;
}

// clang-format off
MCONFIG_START(bare_px4)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 3686400)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
MCONFIG_END
// clang-format on

inline double bare_px4_percent(int seconds)
{
	return barez80_program_percent(bare_px4, px4_image(), seconds, 0x8000);
}

} // namespace epson_px4

// The row added to rows, its ROM files written under base; none when pasmo
// fails.
inline void epson_px4_rows(std::vector<systembench_row> &rows, const std::string &base)
{
	using namespace epson_px4;
	const asm_outcome rom = asm_assemble(ASM_Z80, px4_rom_source(), 0);
	if (rom.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_epson: the PX-4 ROM needs pasmo (apt-get install pasmo)\n");
		return;
	}
	px4_image() = rom.program.bytes;
	std::system(("mkdir -p '" + base + "/px4'").c_str());
	bench_write_file(base + "/px4/m25122aa_po_px4.10c", rom.program.bytes);
	bench_write_file(base + "/px4/upd7508.bin", std::vector<uint8_t>(0x1000, 0));
	rows.push_back({ "px4", base, "px4", "-rompath .", "bare Z80 at 3.6864 MHz on the same ROM", bare_px4_percent,
	                 1000.0 });
}
