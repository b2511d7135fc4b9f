// pcmrom.h - the PC/M's ROMs of ours: a Z80 program for the first BIOS ROM
// (pasmo) and a character ROM made by the test.
//
// The program puts the status block at 0x8000 (0x80 running, DE B0 61
// behind it: sysrun -status 8000), fills the character RAM 0xF800-0xFFFF
// with pcm_screen_code(i), reads I/O ports 0x12 and 0x3456 (both must read
// 0xFF: status 1 otherwise), writes a port, and ends with status 0.
#pragma once

#include "systest.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pcmrom {

// Character RAM byte i (0-0x7FF); 0xFC01 holds 0x41, the glyph whose row 0 is 0x80.
inline uint8_t screen_code(int i) { return i == 0x401 ? 0x41 : uint8_t(i * 7 + 3); }

// Glyph rows: no two alike in a glyph, row 0 of 0x41 only its leftmost dot.
inline std::vector<uint8_t> char_rom()
{
	std::vector<uint8_t> rom(0x800);
	for (size_t i = 0; i < rom.size(); i++)
		rom[i] = uint8_t((i * 0x9d) ^ (i >> 3) ^ 0x5a);
	rom[0x41 * 8] = 0x80;
	return rom;
}

inline std::string program_source()
{
	return R"(
	org 0
	di
	ld sp, 0xf000
	ld hl, 0x8000
	ld (hl), 0x80
	inc hl
	ld (hl), 0xde
	inc hl
	ld (hl), 0xb0
	inc hl
	ld (hl), 0x61
	ld hl, 0xf800
	ld de, 0
fill:
	ld a, e
	ld b, a
	add a, a
	add a, a
	add a, a
	sub b              ; 7i
	add a, 3
	ld (hl), a
	inc hl
	inc de
	ld a, d
	cp 8
	jr nz, fill
	ld a, 0x41
	ld (0xfc01), a
	in a, (0x12)
	cp 0xff
	jr nz, failed
	ld bc, 0x3456
	in a, (c)
	cp 0xff
	jr nz, failed
	out (0x12), a
	xor a
	ld (0x8000), a
	jr $
failed:
	ld a, 1
	ld (0x8000), a
	jr $
)";
}

// The screen the program leaves: row r of 64 cells from 0x400 + 64r of the
// character RAM, bit 7 of a glyph byte leftmost, white for a set bit.
inline sys_picture screen()
{
	const std::vector<uint8_t> rom = char_rom();
	return sys_computed_picture(512, 256, [rom](int x, int y) -> uint32_t {
		const int code = screen_code((0x400 + 64 * (y / 8) + x / 8) & 0x7ff);
		return (rom[size_t(code * 8 + y % 8)] & (0x80 >> (x % 8))) ? 0xffffff : 0;
	});
}

} // namespace pcmrom
