// cpm_xor.h - the XOR S-100-12 row of bench_cpm: the tests' stand-in ROM
// (xor100rom.h), which after its greeting prints to the terminal through
// port B's 8251 as fast as the COM8116 clocks it and flips RAM banks, beside
// the bare Z80 at 4 MHz on the same ROM (cpm_bare.h).
//
//   xor100  goal 50x: the 4 MHz Z80, the COM8116's two rate clocks into
//           the 8251s, the CTC and the terminal.
#pragma once

#include "cpm_bare.h"
#include "systembench.h"
#include "xor100rom.h"

#include <cstdlib>
#include <string>
#include <vector>

// Writes the ROM set under base and adds the row; none when the ROM
// cannot be assembled.
inline void cpm_xor_rows(std::vector<systembench_row> &rows, const std::string &base)
{
	const std::vector<uint8_t> rom = xor100_rom_image();
	if (rom.empty())
		return;
	std::system(("mkdir -p '" + base + "/xor100'").c_str());
	bench_write_file(base + "/xor100/xp 185.8b", rom);
	rows.push_back({ "xor100", base, "xor100", "-rompath .", "bare Z80 at 4 MHz on the same ROM (z80cpm)",
	                 cpm_bare::z80cpm_baseline(rom), 5000.0 });
}
