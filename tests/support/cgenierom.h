// cgenierom.h - the stand-in BASIC ROM of the Colour Genie tests, sysrun
// runs and the benchmark, for pasmo, with the font ROM they are drawn from.
//
// The ROM (at 0000, "cgenie.rom") sets the stack at 7FF0, counts the 40 Hz
// timer interrupts at 7F10 (the handler at 0038 reads FFE0 to clear the
// latch, unless built with no_ack), sets the register file (40 x 25 cells
// of 8 lines from 4400, offsets 4 characters and 28 lines), fills the cells
// (code i), the colour RAM (i AND 0F), the font RAM (byte o XOR 5A) and
// writes 48 to port FF; then, by its part:
//   screen  the status byte at 7F00 done;
//   tone    AY channel A at period P, volume 15, then done after 40 ticks;
//   tape    loads a tape: 0x66, a count N, N bytes to 7E00 and their sum;
//           the status done when the sum matches, 1 when not;
// and idles. The status byte has DE B0 61 behind it (sysrun -status 7F00).
#pragma once

#include "mbeerom.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cgenierom {

const uint16_t kStatus = 0x7f00;
const uint16_t kTicks = 0x7f10;
const uint16_t kTapeData = 0x7e00;

// The register file of the stand-in's screen.
const uint8_t kCrtc[16] = { 48, 40, 30, 0, 38, 28, 25, 34, 0, 7, 0x20, 0, 0x04, 0x00, 0, 0 };

enum class part { screen, tone, tape };

inline std::string source(part what, int period = 0, bool no_ack = false)
{
	std::string s = "PART equ " + std::to_string(int(what)) + "\nPERIOD equ " + std::to_string(period) +
	                "\nNOACK equ " + std::to_string(no_ack ? 1 : 0) + "\n";
	s += R"(
STATUS equ 7F00h
TICKS equ 7F10h
	org 0
	di
	jp start
	org 38h
	push af
	push hl
	if NOACK = 0
	ld a, (0FFE0h)
	endif
	ld hl, (TICKS)
	inc hl
	ld (TICKS), hl
	pop hl
	pop af
	ei
	reti
start:
	ld sp, 7FF0h
)" + std::string(mbeerom::status_running) + R"(	ld hl, 0
	ld (TICKS), hl
	; the register file
	ld hl, crtc
	ld b, 0
crtcl:
	ld a, b
	out (0FAh), a
	ld a, (hl)
	out (0FBh), a
	inc hl
	inc b
	ld a, b
	cp 16
	jr nz, crtcl
	; cells, colour RAM and font RAM
	ld hl, 4400h
	ld de, 0F000h
	ld bc, 0
cells:
	ld (hl), c
	ld a, c
	and 0Fh
	ld (de), a
	inc hl
	inc de
	inc bc
	ld a, b
	cp 4
	jr nz, cells
	ld hl, 0F400h
	ld bc, 0
font:
	ld a, c
	xor 5Ah
	ld (hl), a
	inc hl
	inc bc
	ld a, b
	cp 4
	jr nz, font
	ld a, 48h
	out (0FFh), a
	im 1
	ei
	if PART = 1
	; AY channel A: tone period, volume 15, tone A only
	ld a, 0
	out (0F8h), a
	ld a, PERIOD & 0FFh
	out (0F9h), a
	ld a, 1
	out (0F8h), a
	ld a, PERIOD >> 8
	out (0F9h), a
	ld a, 7
	out (0F8h), a
	ld a, 3Eh
	out (0F9h), a
	ld a, 8
	out (0F8h), a
	ld a, 0Fh
	out (0F9h), a
wait:
	ld hl, (TICKS)
	ld de, 40
	or a
	sbc hl, de
	jr c, wait
	endif
	if PART = 2
	di
	call tape_load
	ld (STATUS), a
	jr idle
	endif
	xor a
	ld (STATUS), a
idle:
	jr idle

	if PART = 2
; Loads the tape's block; A = 0 when its sum matches, else 1.
tape_load:
	in a, (0FFh)
	and 1
	ld e, a
	ld d, 0
sync:
	call read_bit
	rl d
	ld a, d
	cp 66h
	jr nz, sync
	call read_byte
	ld b, a
	ld c, 0
	ld hl, 7E00h
block:
	call read_byte
	ld (hl), a
	inc hl
	add a, c
	ld c, a
	djnz block
	call read_byte
	cp c
	ld a, 0
	ret z
	inc a
	ret

read_byte:
	push bc
	ld b, 8
rbl:
	call read_bit
	rl d
	djnz rbl
	ld a, d
	pop bc
	ret

; The next bit in the carry: one long interval between edges is 0, two
; short ones 1.
read_bit:
	call interval
	cp 36
	jr c, short_
	or a
	ret
short_:
	call interval
	scf
	ret

; Loop counts (38 cycles each) until port FF bit 0 leaves E; E follows it.
interval:
	push bc
	ld c, 0
il:
	inc c
	in a, (0FFh)
	and 1
	cp e
	jr z, il
	ld e, a
	ld a, c
	pop bc
	ret
	endif
crtc:
)";
	s += "\tdefb ";
	for (int i = 0; i < 16; i++)
		s += std::to_string(kCrtc[i]) + (i < 15 ? ", " : "\n");
	return s;
}

// The font ROM: byte b of "cgenie1.fnt" is (b * 7 + (b >> 4)) AND FF.
inline std::vector<uint8_t> font_rom()
{
	std::vector<uint8_t> rom(0x800);
	for (size_t b = 0; b < rom.size(); b++)
		rom[b] = uint8_t(b * 7 + (b >> 4));
	return rom;
}

// The font RAM as the ROM fills it.
inline uint8_t font_ram(size_t o) { return uint8_t(o ^ 0x5a); }

} // namespace cgenierom
