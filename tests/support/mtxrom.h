// mtxrom.h - a stand-in OS ROM of ours for the Memotech MTX (assembled with
// pasmo at test time), shared by its tests and bench/z80homes_mtx.h.
//
// It sets up a Graphics I screen on the TMS9928A, sends an SN76489A tone
// through the sound latch (port 06) and, when strobe is set, the strobe
// (a read of port 03), counts frame interrupts through CTC channel 0 in IM
// 2, and after 25 of them (half a second) writes 0 to the status byte at F000 (80 DE
// B0 61 while running); then it scans the keyboard into F020-F021 for ever.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mtxrom {

const uint16_t status_address = 0xf000;
const uint16_t frames_address = 0xf010;

// Channel 0 at 4 MHz / (32 x 0x11C): 440 Hz, loudest.
const uint16_t tone_divider = 0x11c;

inline std::string os_source(bool strobe)
{
	return std::string(R"(
	org 0
	jp start
	ds 110h - $, 0
	dw frame
start:	di
	ld sp, 0fff0h
	ld hl, 0deh * 256 + 80h
	ld (0f000h), hl
	ld hl, 61h * 256 + 0b0h
	ld (0f002h), hl
	xor a
	ld (0f010h), a
	ld hl, regs
	ld b, 16
	ld c, 02h
	otir
; patterns 0000-07FF: high XOR low address byte; names 1800-1AFF: the low
; byte; colours 2000-201F: group x 7 + 31
	ld de, 0000h
	ld bc, 0800h
	call xorfill
	ld de, 1800h
	call vaddr
	ld b, 0
	ld e, 3
names:	ld a, b
	out (01h), a
	inc b
	jr nz, names
	dec e
	jr nz, names
	ld de, 2000h
	call vaddr
	ld b, 32
	ld c, 0
cols:	ld a, c
	add a, a
	add a, a
	add a, a
	sub c
	add a, 31h
	out (01h), a
	inc c
	djnz cols
	ld de, 1b00h
	call vaddr
	ld a, 0d0h
	out (01h), a
; the tone: latch, then strobe each byte
	ld hl, sound
	ld b, 3
snd:	ld a, (hl)
	out (06h), a
)") + (strobe ? "\tin a, (03h)\n" : "") + R"(
	inc hl
	djnz snd
; CTC channel 0 counts the frame interrupt: vector 10, IM 2 from 0110
	ld a, 01h
	ld i, a
	im 2
	ld a, 10h
	out (08h), a
	ld a, 0c5h
	out (08h), a
	ld a, 1
	out (08h), a
	ld a, 0e0h
	out (02h), a
	ld a, 81h
	out (02h), a
	ei
wait:	ld a, (0f010h)
	cp 25
	jr c, wait
	xor a
	ld (0f000h), a
scan:	ld a, 0feh
	out (05h), a
	in a, (05h)
	ld (0f020h), a
	in a, (06h)
	ld (0f021h), a
	jr scan
frame:	push af
	in a, (02h)
	ld a, (0f010h)
	inc a
	ld (0f010h), a
	pop af
	ei
	reti
xorfill: call vaddr
xf:	ld a, d
	xor e
	out (01h), a
	inc de
	dec bc
	ld a, b
	or c
	jr nz, xf
	ret
vaddr:	ld a, e
	out (02h), a
	ld a, d
	or 40h
	out (02h), a
	ret
regs:	db 00h, 80h, 0c0h, 81h, 06h, 82h, 80h, 83h, 00h, 84h, 36h, 85h, 00h, 86h, 05h, 87h
sound:	db 8ch, 11h, 90h
)";
}

// The TMS9928A's colours, ARGB without alpha.
const uint32_t tms_colours[16] = { 0x000000, 0x000000, 0x21c842, 0x5edc78, 0x5455ed, 0x7d76fc, 0xd4524d, 0x42ebf5,
	                               0xfc5554, 0xff7978, 0xd4c154, 0xe6ce80, 0x21b03b, 0xc95bba, 0xcccccc, 0xffffff };

// The pixel of the 256 x 192 picture our ROM draws at (x, y).
inline uint32_t picture_pixel(int x, int y)
{
	const int name = ((y / 8) * 32 + x / 8) & 0xff;
	const int address = name * 8 + (y & 7);
	const int pattern = ((address >> 8) ^ address) & 0xff;
	const int colour = ((name / 8) * 7 + 0x31) & 0xff;
	int pen = (pattern & (0x80 >> (x & 7))) ? colour >> 4 : colour & 15;
	return tms_colours[pen == 0 ? 5 : pen];
}

} // namespace mtxrom
