// einsteinrom.h - a stand-in MOS ROM of ours for the Tatung Einstein
// (pasmo), shared by its tests and bench/svi_einstein.h.
//
// It draws the screen of tmsscreen.h on the TMS9928A (ports 08/09), sets AY
// port A to output with every keyboard row selected, enables the keyboard
// interrupt (port 20) and waits in IM 2 with I = 01: the table at 0100
// sends vector F7 to a routine that reads port 20 (clearing the request)
// and counts in F010; every other vector lands on one that stores EE in
// F011. The status byte at F000 (80 DE B0 61 while running) reads 0 once
// the set-up is done.
#pragma once

#include "tmsscreen.h"

#include <cstdint>
#include <string>

namespace einsteinrom {

const uint16_t status_address = 0xf000;
const uint16_t keyboard_count = 0xf010;
const uint16_t wrong_vector = 0xf011;

inline std::string mos_source()
{
	return R"(
	org 0
	di
	ld sp, 0fff0h
	jp start
	ds 100h - $, 0
; IM 2 table: vector F7 goes to the keyboard routine, the rest to 0303
	ds 0f7h, 03h
	dw keyint
	ds 200h - $, 03h
start:	ld hl, 0deh * 256 + 80h
	ld (0f000h), hl
	ld hl, 61h * 256 + 0b0h
	ld (0f002h), hl
	xor a
	ld (0f010h), a
	ld (0f011h), a
	call tmsinit
; AY: port A output (the keyboard rows), port B input; all rows selected
	ld a, 7
	out (02h), a
	ld a, 7fh
	out (03h), a
	ld a, 14
	out (02h), a
	xor a
	out (03h), a
	ld a, 01h
	ld i, a
	im 2
	xor a
	out (20h), a
	ei
	xor a
	ld (0f000h), a
idle:	jr idle
keyint:	push af
	in a, (20h)
	ld a, (0f010h)
	inc a
	ld (0f010h), a
	pop af
	ei
	reti
	ds 303h - $, 0
wrong:	push af
	ld a, 0eeh
	ld (0f011h), a
	pop af
	ei
	reti
)" + tmsscreen::source(0x08, 0x09);
}

} // namespace einsteinrom
