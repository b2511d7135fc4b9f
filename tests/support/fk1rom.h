// fk1rom.h - the stand-in boot ROM of the FK-1 tests and the benchmark, for
// pasmo ("fk1.u65", 2 KB at 0000).
//
// It sets the stack at BFF0 and the status block at 8010 to running (80 DE
// B0 61), fills the video RAM window at 4000-7FFF with H + L of each
// address, sets the video scroll to kScroll through the third 8255's port
// B (all outputs), enters interrupt mode 2 with its table at 0700 (vector
// 6 at 0706: the frame timer, 12 at 070C: the keyboard), clears its
// counters (frames at 8000, keyboard interrupts at 8002), sets the status
// to passed (00) and counts its idle turns at 8004 with interrupts on.
#pragma once

#include "mbeerom.h"

#include <cstdint>
#include <string>

namespace fk1rom {

const uint16_t kStatus = 0x8010;
const uint16_t kFrames = 0x8000;
const uint16_t kKeys = 0x8002;
const uint16_t kTurns = 0x8004;
const uint8_t kScroll = 3;

// The byte the ROM leaves at video RAM offset o (0-3FFF).
inline uint8_t video_byte(uint32_t o) { return uint8_t((o & 0xff) + 0x40 + (o >> 8)); }

inline std::string source()
{
	return R"(
STATUS equ 8010h
FRAMES equ 8000h
KEYS equ 8002h
TURNS equ 8004h
	org 0
	di
	ld sp, 0BFF0h
)" + std::string(mbeerom::status_running) + R"(	ld hl, 4000h
fill:
	ld a, h
	add a, l
	ld (hl), a
	inc hl
	ld a, h
	cp 80h
	jr nz, fill
	ld a, 80h
	out (63h), a
	ld a, )" + std::to_string(kScroll) + R"(
	out (61h), a
	ld a, 07h
	ld i, a
	im 2
	ld hl, 0
	ld (FRAMES), hl
	ld (KEYS), hl
	ld (TURNS), hl
	xor a
	ld (STATUS), a
	ei
idle:
	ld hl, (TURNS)
	inc hl
	ld (TURNS), hl
	jr idle

frame:
	push hl
	ld hl, (FRAMES)
	inc hl
	ld (FRAMES), hl
	pop hl
	ei
	reti

key:
	push hl
	ld hl, (KEYS)
	inc hl
	ld (KEYS), hl
	pop hl
	ei
	reti

	org 0706h
	dw frame
	org 070Ch
	dw key
)";
}

} // namespace fk1rom
