// cpm_xerox.h - the Xerox 820-II's row of bench_cpm: the tests' stand-in
// monitor (tests/support/xerox820rom.h, pasmo) beside the bare Z80 at 4 MHz
// on the same ROM (z80cpm).
//
//   xerox820ii  goal 50x: the 4 MHz Z80 counting in its idle loop with the
//               keyboard PIO's interrupt on, the CTC's trigger clock, the
//               60 Hz keyboard scan and the 80 x 24 text screen drawn every
//               frame.
#pragma once

#include "assembler.h"
#include "cpm_bare.h"
#include "systembench.h"
#include "xerox820rom.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// The row added to rows, its ROM files written under base; none when pasmo
// fails.
inline void cpm_xerox_rows(const std::string &base, std::vector<systembench_row> &rows)
{
	const asm_outcome boot = asm_assemble(ASM_Z80, xerox820rom::boot_source(false, 0), 0);
	if (boot.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_cpm: the Xerox 820-II ROM needs pasmo (apt-get install pasmo)\n");
		return;
	}
	std::vector<uint8_t> u33 = boot.program.bytes;
	u33.resize(0x800, 0xff);
	const std::vector<uint8_t> chars = xerox820rom::char_rom(0x1000);
	std::system(("mkdir -p '" + base + "/xerox820ii'").c_str());
	bench_write_file(base + "/xerox820ii/537p3652.u33", u33);
	bench_write_file(base + "/xerox820ii/x820ii.u57", std::vector<uint8_t>(chars.begin(), chars.begin() + 0x800));
	bench_write_file(base + "/xerox820ii/x820ii.u58", std::vector<uint8_t>(chars.begin() + 0x800, chars.end()));
	bench_fill_rom_set(base, "xerox820ii");
	rows.push_back({ "xerox820ii", base, "xerox820ii", "-rompath .", "bare Z80 at 4 MHz on the same ROM (z80cpm)",
	                 cpm_bare::z80cpm_baseline(boot.program.bytes), 5000.0 });
}
