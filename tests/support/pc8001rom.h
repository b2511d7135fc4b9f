// pc8001rom.h - the stand-in N-BASIC ROM of the PC-8001 tests, sysrun runs
// and the benchmark, for pasmo, and the test-made "font.rom".
//
// The ROM sets the status byte at C000 to running (80 with DE B0 61 behind
// it), fills the text RAM at F300 with 20 rows of 80 character codes (row r
// counts up from 2r) and 20 attribute bytes (0x80 + r), programs the
// uPD3301 for 80 x 20 characters of 10 lines with 10 attributes a row,
// blink period 16 and the cursor (on or off at the column and row given),
// channel 2 of the 8257 to read the 2,000 bytes to it with auto load, starts
// the display, writes port 0x30 and sets the status to 0. Then it loops,
// counting at C010.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pc8001rom {

const uint16_t kStatus = 0xc000;
const uint16_t kLoops = 0xc010;
const uint16_t kText = 0xf300;
const int kColumns = 80, kRows = 20, kLines = 10, kRowBytes = 100;

struct options
{
	uint8_t port30 = 0x01;      // 80 columns, motor off
	bool    cursor = false;
	int     cursor_x = 0, cursor_y = 0;
	uint8_t mask = 0x03;        // SET INTERRUPT MASK bits
};

inline std::string source(const options &o = options())
{
	std::string s = "PORT30 equ " + std::to_string(o.port30) + "\nCURSOR equ " + std::to_string(o.cursor ? 0x81 : 0x80) +
	                "\nCURX equ " + std::to_string(o.cursor_x) + "\nCURY equ " + std::to_string(o.cursor_y) +
	                "\nMASK equ " + std::to_string(0x40 | o.mask) + "\n";
	s += R"(
STATUS equ 0C000h
LOOPS equ 0C010h
TEXT equ 0F300h
COUNT equ 2000 - 1
	org 0
	di
	ld sp, 0
	ld hl, STATUS
	ld (hl), 80h
	inc hl
	ld (hl), 0DEh
	inc hl
	ld (hl), 0B0h
	inc hl
	ld (hl), 61h
	ld hl, 0
	ld (LOOPS), hl
	ld hl, TEXT
	ld d, 0			; the row
row:
	ld a, d
	add a, a
	ld e, a
	ld b, 80
chars:
	ld (hl), e
	inc hl
	inc e
	djnz chars
	ld b, 20
	ld a, d
	or 80h
attrs:
	ld (hl), a
	inc hl
	djnz attrs
	inc d
	ld a, d
	cp 20
	jr nz, row
	xor a			; RESET: 80 characters, 20 rows of 10 lines
	out (51h), a
	ld a, 4Eh
	out (50h), a
	ld a, 13h
	out (50h), a
	ld a, 09h
	out (50h), a
	ld a, 0BEh		; 6 retrace rows, 32 retrace characters
	out (50h), a
	ld a, 09h		; 10 attributes
	out (50h), a
	ld a, MASK
	out (51h), a
	ld a, CURSOR
	out (51h), a
	ld a, CURX
	out (50h), a
	ld a, CURY
	out (50h), a
	ld a, 80h		; auto load first, so channel 3 gets channel 2's values
	out (68h), a
	ld a, TEXT & 0FFh
	out (64h), a
	ld a, TEXT >> 8
	out (64h), a
	ld a, COUNT & 0FFh
	out (65h), a
	ld a, 80h | (COUNT >> 8)
	out (65h), a
	ld a, 84h
	out (68h), a
	ld a, 20h		; START DISPLAY
	out (51h), a
	ld a, PORT30
	out (30h), a
	xor a
	ld (STATUS), a
loop:
	ld hl, (LOOPS)
	inc hl
	ld (LOOPS), hl
	jr loop
)";
	return s;
}

// A font of no real characters: every line of every code its own pattern.
inline std::vector<uint8_t> font()
{
	std::vector<uint8_t> bytes(0x800);
	for (size_t i = 0; i < bytes.size(); i++)
		bytes[i] = uint8_t((i >> 3) * 37 + (i & 7) * 11) ^ uint8_t((i & 7) << 5);
	return bytes;
}

} // namespace pc8001rom
