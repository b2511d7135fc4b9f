// mc10rom.h - an 8 KB "mc10.rom" / "alice.rom" of the tests' own for the
// MC-10 and the Alice, assembled at E000 with crasm (6801 mnemonics).
//
// Reset sets the stack below MC10_STATUS, sets port 1 to output, writes
// DE B0 61 and an empty text after the status byte, sets the status to
// 0x80, runs the body, sets it to 0 and loops; "failed" sets it to 1
// (sysrun -status 4f00). Scratch RAM for bodies: 4E00-4EFF.
#pragma once

#include <cstdint>
#include <string>

constexpr uint16_t MC10_STATUS = 0x4f00;

inline std::string mc10_rom_source(const std::string &body)
{
	return R"(status	equ $4f00
start	lds #$4eff
	ldaa #$ff
	staa $00
	ldaa #$de
	staa status+1
	ldaa #$b0
	staa status+2
	ldaa #$61
	staa status+3
	clr status+4
	ldaa #$80
	staa status
)" + body + R"(
	clr status
pass	bra pass
failed	ldaa #1
	staa status
stay	bra stay
	* = $fffe
	dw start
)";
}
