// cpm_xor.h - the XOR S-100-12 row of bench_cpm: the tests' stand-in ROM
// (xor100rom.h), which after its greeting prints to the terminal through
// port B's 8251 as fast as the COM8116 clocks it and flips RAM banks, beside
// a bare Z80 loop on the CP/M runner z80cpm for the same T-states at 4 MHz.
//
//   xor100  goal 50x: the 4 MHz Z80, the COM8116's two rate clocks into
//           the 8251s, the CTC and the terminal.
#pragma once

#include "assembler.h"
#include "systembench.h"
#include "xor100rom.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace cpm_xor {

// Fills 256 bytes and counts, forever.
inline const char *const bare_source = R"(
        org 100h
loop:   ld hl,8000h
        ld b,0
fill:   ld (hl),b
        inc hl
        djnz fill
        ld a,(9000h)
        inc a
        ld (9000h),a
        jr loop
)";

} // namespace cpm_xor

// Writes the ROM set and the bare loop under base and adds the row; none
// when the assembler fails.
inline void cpm_xor_rows(std::vector<systembench_row> &rows, const std::string &base)
{
	const std::vector<uint8_t> rom = xor100_rom_image();
	const asm_outcome bare = asm_assemble(ASM_Z80, cpm_xor::bare_source, 0x100);
	if (rom.empty() || bare.status != asm_status::ok)
		return;
	std::system(("mkdir -p '" + base + "/xor100'").c_str());
	bench_write_file(base + "/xor100/xp 185.8b", rom);
	bench_write_file(base + "/xor_bare.com", bare.program.bytes);
	const std::string com = base + "/xor_bare.com";
	auto bare_percent = [com](int seconds) {
		const double clock_mhz = 4.0;
		const long long tstates = (long long)(seconds * clock_mhz * 1e6);
		return systembench_runner_percent("'" Z80CPM_PROGRAM "' -limit " + std::to_string(tstates) + " '" + com + "'",
		                                  clock_mhz);
	};
	rows.push_back({ "xor100", base, "xor100", "-rompath .", "bare Z80 loop (z80cpm)", bare_percent, 5000.0 });
}
