// trs80_mc10.h - the MC-10's row of bench_trs80: the system on the tests'
// stand-in ROM (tests/support/mc10rom.h) beside a bare 6800 loop on
// m6800run for the same emulated time.
//
//   mc10   goal 60x: the 0.89 MHz 6803 printing a line of text at the
//          bottom of the 32 x 16 screen and scrolling it up, reading the
//          keyboard at 0xBFFF between lines; the MC6847 runs its line
//          timers and draws the screen every frame
#pragma once

#include "assembler.h"
#include "bare68xx.h"
#include "mc10rom.h"
#include "systembench.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace trs80_mc10 {

// Forever: the 480 bytes of rows 1-15 moved up a row, row 15 filled with
// the next 32 characters, the keyboard read.
inline std::string body()
{
	return R"(
	clr status
	clrb
line	ldx #$4000
scroll	ldaa 32,x
	staa 0,x
	inx
	cpx #$41e0
	bne scroll
fill	stab 0,x
	incb
	andb #$3f
	inx
	cpx #$4200
	bne fill
	ldaa $bfff
	staa $4e00
	bra line
)";
}

} // namespace trs80_mc10

// The row added to rows, its ROM written under base; left out with a
// message when the code does not assemble.
inline void trs80_mc10_rows(const std::string &base, int seconds, std::vector<systembench_row> &rows)
{
	const asm_outcome rom = asm_assemble(ASM_6801, mc10_rom_source(trs80_mc10::body()), 0xe000);
	const asm_outcome bare = asm_assemble(ASM_6800, bare6800_loop(seconds), 0x8000);
	if (rom.status != asm_status::ok || bare.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_trs80: no mc10 row (crasm): %s%s\n", rom.message.c_str(), bare.message.c_str());
		return;
	}
	std::system(("mkdir -p '" + base + "/mc10'").c_str());
	bench_write_file(base + "/mc10/mc10.rom", rom.program.bytes);
	bench_write_file(base + "/bare6800.bin", bare.program.bytes);
	const std::string m6800 = "'" M6800RUN_PROGRAM "' '" + base + "/bare6800.bin'";
	rows.push_back({ "mc10", base, "mc10", "-rompath .", "bare 6800 loop (m6800run)",
	                 [m6800](int) { return systembench_runner_percent(m6800, 1.0); }, 6000.0 });
}
