// tvcrom.h - the stand-in system ROM of the TVC 64 tests and bench, for
// pasmo, and the pictures its screens make.
//
// The ROM (16 KB of "sys", split into the two 8 KB files) programs the
// CRTC for 64 bytes a line and 240 lines of 4-line rows at 50 Hz, sets the
// palette registers (then writes port 0x64, which has none), and draws the
// video RAM byte (x + y) AND 0xFF at column x of line y three times: in
// mode 0, 1 and 2. After each it waits two frames on the flip-flop, writes
// its phase (1, 2, 3) to kPhase and waits, scanning keyboard row 0x13 into
// kKeys once a frame, until the test writes the same value to kGo.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tvcrom {

const uint16_t kPhase = 0x7000;
const uint16_t kGo = 0x7001;
const uint16_t kKeys = 0x7002;

// The palette bytes written to ports 0x60-0x63 and the registers they give.
inline const uint8_t kPaletteWrites[4] = { 0x00, 0x55, 0x14, 0x41 };
inline const uint8_t kPaletteRegisters[4] = { 0x00, 0x0f, 0x06, 0x09 };

inline std::string rom_source()
{
	return R"(
PHASE	equ 7000h
GO	equ 7001h
KEYS	equ 7002h
	org 0
	di
	ld sp, 7ff0h
	im 1
	jp start
	org 38h
	ei
	reti
start:	ld hl, crtc
	ld b, 0
crtcl:	ld a, b
	out (70h), a
	ld a, (hl)
	out (71h), a
	inc hl
	inc b
	ld a, b
	cp 16
	jr nz, crtcl
	ld a, 00h
	out (60h), a
	ld a, 55h
	out (61h), a
	ld a, 14h
	out (62h), a
	ld a, 41h
	out (63h), a
	ld a, 0ffh
	out (64h), a
	xor a
	ld (PHASE), a
	ld (GO), a
	ei
	xor a
	out (6), a
	call fill
	ld a, 1
	call phase
	ld a, 1
	out (6), a
	call fill
	ld a, 2
	call phase
	ld a, 2
	out (6), a
	call fill
	ld a, 3
	call phase
done:	call frame
	jr done

; video RAM at 8000h (paging 0): byte (x + y) at 64y + x
fill:	ld hl, 8000h
	ld d, 0
filly:	ld e, 0
fillx:	ld a, e
	add a, d
	ld (hl), a
	inc hl
	inc e
	ld a, e
	cp 64
	jr nz, fillx
	inc d
	ld a, h
	cp 0c0h
	jr nz, filly
	ret

phase:	ld b, a
	call frame
	call frame
	ld a, b
	ld (PHASE), a
phasew:	call frame
	ld a, (GO)
	cp b
	jr nz, phasew
	ret

; one frame: set the flip-flop, scan row 13h until the interrupt clears it
frame:	out (7), a
framew:	ld a, 13h
	out (3), a
	in a, (58h)
	ld (KEYS), a
	in a, (59h)
	and 10h
	jr nz, framew
	ret

crtc:	db 199, 64, 80, 0fh, 77, 0, 60, 68, 0, 3, 20h, 0, 0, 0, 0, 0
)";
}

// The three screens: 512 x 240, byte (x/8 + y) AND 0xFF.
inline uint32_t colour(int index)
{
	const uint32_t level = (index & 8) ? 0xff : 0x7f;
	return ((index & 4) ? level << 16 : 0) | ((index & 2) ? level << 8 : 0) | ((index & 1) ? level : 0);
}

inline uint8_t screen_byte(int x, int y) { return uint8_t(x / 8 + y); }

// The pen of pixel x of a byte in a mode: the registers for 1-bit and 2-bit
// pixels and 16-colour nibbles 0-3, nibbles 4-15 as their own colour.
inline int pen(int mode, uint8_t b, int x)
{
	const int k = x % 8;
	if (mode == 0)
		return kPaletteRegisters[(b >> (7 - k)) & 1];
	if (mode == 1)
	{
		const int p = k / 2;
		return kPaletteRegisters[(((b >> (7 - p)) & 1) << 1) | ((b >> (3 - p)) & 1)];
	}
	const int nibble = k < 4 ? b >> 4 : b & 0x0f;
	return nibble < 4 ? kPaletteRegisters[nibble] : nibble;
}

inline uint32_t pixel(int mode, int x, int y) { return colour(pen(mode, screen_byte(x, y), x)); }

} // namespace tvcrom
