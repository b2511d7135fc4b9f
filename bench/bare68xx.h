// bare68xx.h - the 6800 and 6809 systems' baselines: plain loops for the
// runners m6800run and m6809run at 1 MHz for a number of seconds, ending
// with the text each runner takes for a pass.
#pragma once

#include "../tests/emu/cpu/m6809/m6809asm.h"

#include <string>
#include <vector>

// A 6809 loop of 8 cycles a turn (LEAX and a taken BNE), 400,000 cycles a
// pass, for the seconds at 1 MHz; then "OK" and the runner's exit.
inline std::vector<uint8_t> bare6809_loop(int seconds)
{
	m6809_asm a(0x0100);
	a.line("", "LDY  #" + std::to_string(seconds * 5 / 2));
	a.line("outer", "LDX  #50000");
	a.line("inner", "LEAX -1,X");
	a.line("", "BNE  inner");
	a.line("", "LEAY -1,Y");
	a.line("", "BNE  outer");
	a.line("", "LDX  #ok");
	a.line("", "JSR  $CD1E");
	a.line("", "JMP  $CD03");
	a.bytes("ok", { 'O', 'K', 0x04 });
	a.finish();
	return a.code();
}

// The same for the 6800 (crasm, at 8000 with its reset vector): DEX and a
// taken BNE, 8 cycles a turn; then "PASSED" (in bytes) on the console and a branch
// to itself. At most 102 seconds.
inline std::string bare6800_loop(int seconds)
{
	return "\t* = $8000\nstart\tlds #$7e00\n\tldaa #" + std::to_string(seconds * 5 / 2) + R"(
	staa $0000
outer	ldx #50000
inner	dex
	bne inner
	dec $0000
	bne outer
	ldx #text
print	ldaa 0,x
	beq finish
	staa $7f00
	inx
	bra print
finish	bra finish
text	db $50, $41, $53, $53, $45, $44, 13, 10, 0
	* = $fffe
	dw start
)";
}
