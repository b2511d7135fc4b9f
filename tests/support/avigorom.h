// avigorom.h - Z80 code of the tests' own for the Avigo 100 (pasmo, at
// 0000h of flash chip 0): it fills the LCD memory through window 2 with
// row ^ column ^ pass, then sets 0xC000 to 1 and stops, or draws again
// with the next pass.
#pragma once

#include <string>

constexpr unsigned AVIGO_ROM_BYTES = 1376256;

inline std::string avigo_lcd_source(bool again)
{
	return std::string(R"(
	org 0
	di
	ld sp,0xfff0
	ld a,6
	out (8),a
	ld d,0
frame:
	ld c,0
col:
	ld a,c
	ld (0x8000),a
	ld hl,0x8100
	ld b,240
row:
	ld a,l
	xor c
	xor d
	ld (hl),a
	inc l
	djnz row
	inc c
	ld a,c
	cp 20
	jr nz,col
)") + (again ? "\tinc d\n\tjr frame\n" : "\tld a,1\n\tld (0xc000),a\nstay:\n\tjr stay\n");
}
