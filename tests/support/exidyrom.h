// exidyrom.h - the stand-in system ROM of the Sorcerer tests and bench, for
// pasmo, and the character ROM table the screens are drawn from.
//
// The ROM sits at E000 and is fetched at 0000 for the first 10 us after a
// reset, so its first instruction jumps into E000 proper. It clears the
// screen (F080-F7FF) to spaces, writes "SORCERER" at the top left, gives
// code 81h a glyph of its own in the character RAM (FC08) and shows it at
// row 2, column 5, and sets the status byte (1000h, DE B0 61 behind it) to
// running (mbeerom.h's lines). Then, by mode:
//   frames   counts blanks of port FE bit 5 at 1004h and scans the 16
//            keyboard lines into 1010h-101Fh once a frame;
//   send     sends one byte at 300 baud to deck 1 between two 100 ms marks;
//   receive  waits for a byte at 300 baud from deck 2 and keeps it at 1003h
//            (the UART status after its read at 1008h).
// The last two end with the status byte 0.
#pragma once

#include "mbeerom.h"

#include <cstdint>
#include <string>
#include <vector>

namespace exidyrom {

const uint16_t kStatus = 0x1000;
const uint16_t kResult = 0x1003;
const uint16_t kFrames = 0x1004;
const uint16_t kStatusAfter = 0x1008;
const uint16_t kKeys = 0x1010;

enum rom_mode { MODE_FRAMES, MODE_SEND, MODE_RECEIVE };

// The glyph of code 81h, rows 0-7.
inline const uint8_t kGlyph81[8] = { 0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0xff };
inline const char kText[] = "SORCERER";

// The character ROM (codes 0-127): row y of code c.
inline uint8_t char_row(int c, int y) { return uint8_t((c << 1) ^ (y * 0x25) ^ (c >> 3) ^ (y == 7 ? 0x81 : 0)); }

inline std::vector<uint8_t> char_rom()
{
	std::vector<uint8_t> rom(0x400);
	for (int c = 0; c < 128; c++)
		for (int y = 0; y < 8; y++)
			rom[size_t(c * 8 + y)] = char_row(c, y);
	return rom;
}

inline std::string rom_source(rom_mode mode, uint8_t byte = 0)
{
	std::string s = R"(
STATUS	equ 1000h
RESULT	equ 1003h
FRAMES	equ 1004h
AFTER	equ 1008h
KEYS	equ 1010h
	org 0E000h
	jp start
start:	ld sp, 0BB00h
	ld hl, 0F080h
	ld de, 0F081h
	ld bc, 1919
	ld (hl), 20h
	ldir
	ld hl, text
	ld de, 0F080h
	ld bc, 8
	ldir
	ld hl, glyph
	ld de, 0FC08h
	ld bc, 8
	ldir
	ld a, 81h
	ld (0F080h + 2 * 64 + 5), a
	ld hl, 0
	ld (FRAMES), hl
)";
	s += mbeerom::status_running;
	switch (mode)
	{
		case MODE_FRAMES:
			s += R"(
frame:	in a, (0FEh)
	bit 5, a
	jr nz, frame
	ld hl, (FRAMES)
	inc hl
	ld (FRAMES), hl
	ld hl, KEYS
	ld b, 0
scan:	ld a, b
	out (0FEh), a
	in a, (0FEh)
	and 1Fh
	ld (hl), a
	inc hl
	inc b
	ld a, b
	cp 16
	jr nz, scan
visible:	in a, (0FEh)
	bit 5, a
	jr z, visible
	jr frame
)";
			break;
		case MODE_SEND:
			s += R"(
	ld a, 13h		; 8 bits, no parity, one stop bit
	out (0FDh), a
	ld a, 10h		; deck 1's motor, 300 baud
	out (0FEh), a
	call delay
empty:	in a, (0FDh)
	bit 0, a
	jr z, empty
	ld a, )" + std::to_string(byte) + R"(
	out (0FCh), a
	call delay
	call delay
	xor a
	ld (STATUS), a
	jr $
)";
			break;
		case MODE_RECEIVE:
			s += R"(
	ld a, 13h
	out (0FDh), a
	ld a, 20h		; deck 2's motor, 300 baud
	out (0FEh), a
wait:	in a, (0FDh)
	bit 1, a
	jr z, wait
	in a, (0FCh)
	ld (RESULT), a
	in a, (0FDh)
	ld (AFTER), a
	xor a
	ld (STATUS), a
	jr $
)";
			break;
	}
	s += R"(
delay:	ld bc, 8000		; about 100 ms
dloop:	dec bc
	ld a, b
	or c
	jr nz, dloop
	ret
text:	db "SORCERER"
glyph:	db 81h, 42h, 24h, 18h, 18h, 24h, 42h, 0FFh
)";
	return s;
}

} // namespace exidyrom
