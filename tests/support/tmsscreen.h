// tmsscreen.h - a TMS9928A screen of ours for pasmo, shared by the tests
// and benchmarks of systems with the chip on any pair of ports: Graphics I
// with every table filled and two sprites, and the picture it gives.
//
// Patterns 0000-07FF: high XOR low address byte; names 1800-1AFF: the low
// byte; colours 2000-201F: group x 7 + 31; sprite patterns at 3800 (0: a
// block, 1: a cross), attributes at 1B00: sprite 0 (block, white) at x 40,
// line 32, sprite 1 (cross, red) at x 120, line 100; backdrop 5.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace tmsscreen {

// The routine "tmsinit" (display on, no interrupt unless irq is set); it
// uses A, BC, DE and HL.
inline std::string source(int data_port, int control_port, bool irq = false)
{
	char ports[160];
	std::snprintf(ports, sizeof(ports), "tmsdata equ 0%02xh\ntmsctrl equ 0%02xh\ntmsr1 equ 0%02xh\n", data_port,
	              control_port, irq ? 0xe0 : 0xc0);
	return std::string(ports) + R"(
tmsinit:
	ld hl, tmsregs
	ld b, 16
tmsreg:	ld a, (hl)
	out (tmsctrl), a
	inc hl
	djnz tmsreg
	ld de, 0000h
	call tmsaddr
	ld bc, 0800h
tmspat:	ld a, d
	xor e
	out (tmsdata), a
	inc de
	dec bc
	ld a, b
	or c
	jr nz, tmspat
	ld de, 1800h
	call tmsaddr
	ld b, 0
	ld e, 3
tmsname: ld a, b
	out (tmsdata), a
	inc b
	jr nz, tmsname
	dec e
	jr nz, tmsname
	ld de, 2000h
	call tmsaddr
	ld b, 32
	ld c, 0
tmscol:	ld a, c
	add a, a
	add a, a
	add a, a
	sub c
	add a, 31h
	out (tmsdata), a
	inc c
	djnz tmscol
	ld de, 3800h
	ld hl, tmsspr
	ld b, 16
	call tmscopy
	ld de, 1b00h
	ld hl, tmsattr
	ld b, 9
tmscopy: call tmsaddr
tmscp:	ld a, (hl)
	out (tmsdata), a
	inc hl
	djnz tmscp
	ret
tmsaddr: ld a, e
	out (tmsctrl), a
	ld a, d
	or 40h
	out (tmsctrl), a
	ret
tmsregs: db 00h, 80h, tmsr1, 81h, 06h, 82h, 80h, 83h, 00h, 84h, 36h, 85h, 07h, 86h, 05h, 87h
tmsspr:	db 0ffh, 0ffh, 0ffh, 0ffh, 0ffh, 0ffh, 0ffh, 0ffh
	db 81h, 42h, 24h, 18h, 18h, 24h, 42h, 81h
tmsattr: db 31, 40, 0, 0fh, 99, 120, 1, 08h, 0d0h
)";
}

// The TMS9928A's colours, RGB.
const uint32_t colours[16] = { 0x000000, 0x000000, 0x21c842, 0x5edc78, 0x5455ed, 0x7d76fc, 0xd4524d, 0x42ebf5,
	                           0xfc5554, 0xff7978, 0xd4c154, 0xe6ce80, 0x21b03b, 0xc95bba, 0xcccccc, 0xffffff };

// The pixel of the 256 x 192 picture at (x, y).
inline uint32_t pixel(int x, int y)
{
	if (x >= 40 && x < 48 && y >= 32 && y < 40)
		return colours[15];
	static const uint8_t cross[8] = { 0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81 };
	if (x >= 120 && x < 128 && y >= 100 && y < 108 && (cross[y - 100] & (0x80 >> (x - 120))))
		return colours[8];
	const int name = ((y / 8) * 32 + x / 8) & 0xff;
	const int address = name * 8 + (y & 7);
	const int pattern = ((address >> 8) ^ address) & 0xff;
	const int colour = ((name / 8) * 7 + 0x31) & 0xff;
	const int pen = (pattern & (0x80 >> (x & 7))) ? colour >> 4 : colour & 15;
	return colours[pen == 0 ? 5 : pen];
}

} // namespace tmsscreen
