// cpm_v1050.h - the Visual 1050's row of bench_cpm: the tests' stand-in ROMs
// (tests/support/v1050rom.h: pasmo for the Z80, ca65 for the 6502) beside
// the bare Z80 at 4 MHz on the same Z80 ROM (z80cpm).
//
//   v1050  goal 30x: the 4 MHz Z80 in its idle loop polling the link PPI,
//          the 960 kHz 6502 interleaved with it polling its side, the 8214
//          taking VSYNC, the two 8251 clocks (26 and 52 us) and the 640 x
//          400 frame drawn through the MC6845.
#pragma once

#include "assembler.h"
#include "cpm_bare.h"
#include "systembench.h"
#include "v1050rom.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// The row added to rows, its ROM files written under base; none when an
// assembler fails.
inline void cpm_v1050_rows(const std::string &base, std::vector<systembench_row> &rows)
{
	const asm_outcome z80 = asm_assemble(ASM_Z80, v1050rom::z80_source(false), 0);
	const asm_outcome m6502 = asm_assemble(ASM_6502, v1050rom::m6502_source(), 0xe000);
	if (z80.status != asm_status::ok || m6502.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_cpm: the Visual 1050 ROMs need pasmo and cc65 (apt-get install pasmo cc65)\n");
		return;
	}
	std::vector<uint8_t> boot = z80.program.bytes;
	boot.resize(0x2000, 0xff);
	std::system(("mkdir -p '" + base + "/v1050'").c_str());
	bench_write_file(base + "/v1050/e244-032 rev 1.2.u86", boot);
	bench_write_file(base + "/v1050/e244-033 rev 1.1.u77", m6502.program.bytes);
	bench_fill_rom_set(base, "v1050");
	rows.push_back({ "v1050", base, "v1050", "-rompath .", "bare Z80 at 4 MHz on the same ROM (z80cpm)",
	                 cpm_bare::z80cpm_baseline(z80.program.bytes), 3000.0 });
}
