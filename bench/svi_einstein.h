// svi_einstein.h - the Tatung Einstein row of bench_svi: our MOS ROM
// (einsteinrom.h) draws its TMS9928A screen with sprites and idles with the
// keyboard interrupt on, the 1 MHz CTC triggers and the keyboard timer
// running, beside the bare Z80 at 4 MHz on the same ROM.
//
//   einstein  goal 40x: the 4 MHz Z80, the TMS9928A's 192 lines with
//             sprites each frame, the AY-3-8910 and the CTC.
#pragma once

#include "assembler.h"
#include "barez80.h"
#include "einsteinrom.h"
#include "systembench.h"

#include <string>
#include <vector>

// Writes the ROM set under base and adds the row; none when the ROM does
// not assemble.
inline void svi_einstein_rows(std::vector<systembench_row> &rows, const std::string &base)
{
	static std::vector<uint8_t> mos;
	const asm_outcome rom = asm_assemble(ASM_Z80, einsteinrom::mos_source(), 0);
	if (rom.status != asm_status::ok)
		return;
	mos = rom.program.bytes;
	mos.resize(0x2000, 0xff);
	std::system(("mkdir -p '" + base + "/einstein'").c_str());
	bench_write_file(base + "/einstein/mos12.i023", mos);
	bench_write_file(base + "/einstein/mos121.i023", mos);
	rows.push_back({ "einstein", base, "einstein", "-rompath .", "bare Z80 at 4 MHz on the same ROM",
	                 [](int seconds) { return barez80_program_percent(barez80_3579545_config, mos, seconds, 0x10000, 4000000); },
	                 4000.0 });
}
