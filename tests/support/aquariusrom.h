// aquariusrom.h - a stand-in system ROM and character generator of ours for
// the Mattel Aquarius (the ROM assembled with pasmo at test time), shared by
// its tests and bench/z80homes_mtx.h.
//
// The ROM fills the 40 x 25 screen (character = cell number, colour = cell
// number x 5 + 0x17), starts an AY-3-8910 tone on channel A, counts frame
// interrupts in IM 1 at 3900 and after 25 (0.4 s) writes 0 to the status byte at
// 3F00 (80 DE B0 61 while running); then it reads keyboard row 0 into 3F10
// for ever.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace aquariusrom {

const uint16_t status_address = 0x3f00;

// Channel A's tone period: 1,789,772 / (16 x 254) = 440.4 Hz.
const int tone_period = 254;

inline std::string system_source()
{
	return R"(
	org 0
	jp start
	ds 38h - $, 0
	push af
	ld a, (3900h)
	inc a
	ld (3900h), a
	pop af
	ei
	reti
start:	di
	ld sp, 3fe0h
	ld hl, 0deh * 256 + 80h
	ld (3f00h), hl
	ld hl, 61h * 256 + 0b0h
	ld (3f02h), hl
	xor a
	ld (3900h), a
	ld hl, 3000h
	ld de, 3400h
	ld bc, 1000
cell:	ld a, l
	ld (hl), a
	add a, a
	add a, a
	add a, l
	add a, 17h
	ld (de), a
	inc hl
	inc de
	dec bc
	ld a, b
	or c
	jr nz, cell
	ld hl, ay
	ld b, 4
tone:	ld a, (hl)
	out (0f7h), a
	inc hl
	ld a, (hl)
	out (0f6h), a
	inc hl
	djnz tone
	im 1
	ei
wait:	ld a, (3900h)
	cp 25
	jr c, wait
	xor a
	ld (3f00h), a
scan:	ld bc, 0feffh
	in a, (c)
	ld (3f10h), a
	jr scan
ay:	db 0, 254, 1, 0, 7, 3eh, 8, 0fh
)";
}

// Character c, row r of our generator.
inline uint8_t char_row(int c, int r) { return uint8_t(c * 3 + r * 0x45 + (c >> 4)); }

inline std::vector<uint8_t> char_rom()
{
	std::vector<uint8_t> rom(0x800);
	for (int c = 0; c < 256; c++)
		for (int r = 0; r < 8; r++)
			rom[size_t(c * 8 + r)] = char_row(c, r);
	return rom;
}

const uint32_t colours[16] = { 0x000000, 0xff0000, 0x00ff00, 0xffff00, 0x0000ff, 0x7f007f, 0x7fffff, 0xffffff,
	                           0xc0c0c0, 0x00ffff, 0xff00ff, 0x00007f, 0xffff7f, 0x7fff7f, 0xff7f00, 0x7f7f7f };

// The pixel at (x, y) of the 320 x 200 screen for these character and
// colour bytes (1,000 cells each).
inline uint32_t screen_pixel(const uint8_t *chars, const uint8_t *colour, int x, int y)
{
	const int cell = (y / 8) * 40 + x / 8;
	const bool set = (char_row(chars[cell], y & 7) & (0x80 >> (x & 7))) != 0;
	return colours[set ? colour[cell] >> 4 : colour[cell] & 15];
}

} // namespace aquariusrom
