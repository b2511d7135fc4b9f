// super80rom.h - the stand-in monitor of the Super-80 tests, sysrun runs
// and the benchmark, for pasmo, with the character ROMs the screens are
// drawn from.
//
// The monitor ("u26" at C000) is fetched at 0000 for 10 us after a reset,
// so its first instruction jumps into C000 proper. It sets the stack at
// BFF0 and the status byte at 8000 to running (DE B0 61 behind it), then:
//   first boards  the screen at 7000 (port F1 = 70): code i in cell i, on
//                 the 8R0 colour byte (5i + 3) AND FF at FE00 + i; port F0
//                 = 06 (screen on, motor off);
//   VDUEB         the 6845 at 80 x 25 characters of 12 lines without a
//                 cursor, the PCG byte i = i XOR 55 (port F0 = 16), video
//                 RAM code i, colour RAM (5i + 3) AND FF, then port F0 = 06;
// the PIO's port A as output and port B as inputs in bit control mode,
// the status done, and a loop that counts its turns at 8010.
#pragma once

#include "mbeerom.h"

#include <cstdint>
#include <string>
#include <vector>

namespace super80rom {

const uint16_t kStatus = 0x8000;
const uint16_t kLoops = 0x8010;
const uint16_t kScreen = 0x7000;

// The 6845 registers of the VDUEB screen.
const uint8_t kCrtc[16] = { 95, 80, 84, 0x0c, 25, 0, 25, 25, 0, 11, 0x20, 0, 0, 0, 0, 0 };

inline std::string source(bool vdueb)
{
	std::string s = "VDUEB equ " + std::to_string(vdueb ? 1 : 0) + "\n";
	s += R"(
STATUS equ 8000h
LOOPS equ 8010h
	org 0C000h
	jp start
start:
	di
	ld sp, 0BFF0h
)" + std::string(mbeerom::status_running) + R"(	ld hl, 0
	ld (LOOPS), hl
	if VDUEB = 0
	ld a, 70h
	out (0F1h), a
	ld hl, 7000h
	ld de, 0FE00h
	ld bc, 0
cells:
	ld (hl), c
	ld a, c
	add a, a
	add a, a
	add a, c
	add a, 3
	ld (de), a
	inc hl
	inc de
	inc bc
	ld a, b
	cp 2
	jr nz, cells
	else
	ld hl, crtc
	ld b, 0
crtcl:
	ld a, b
	out (10h), a
	ld a, (hl)
	out (11h), a
	inc hl
	inc b
	ld a, b
	cp 16
	jr nz, crtcl
	; the PCG through F800 with bit 4
	ld a, 16h
	out (0F0h), a
	ld hl, 0F800h
	ld bc, 0
pcg:
	ld a, c
	xor 55h
	ld (hl), a
	inc hl
	inc bc
	ld a, b
	cp 8
	jr nz, pcg
	; video RAM with bit 2, codes i
	ld a, 06h
	out (0F0h), a
	ld hl, 0F000h
	ld bc, 0
vram:
	ld (hl), c
	inc hl
	inc bc
	ld a, b
	cp 8
	jr nz, vram
	; colour RAM without bit 2
	ld a, 02h
	out (0F0h), a
	ld hl, 0F000h
	ld bc, 0
col:
	ld a, c
	add a, a
	add a, a
	add a, c
	add a, 3
	ld (hl), a
	inc hl
	inc bc
	ld a, b
	cp 8
	jr nz, col
	endif
	ld a, 06h
	out (0F0h), a
	; PIO port A output, port B input
	ld a, 0Fh
	out (0F9h), a
	ld a, 0CFh
	out (0FBh), a
	ld a, 0FFh
	out (0FBh), a
	xor a
	ld (STATUS), a
idle:
	ld hl, (LOOPS)
	inc hl
	ld (LOOPS), hl
	jr idle
crtc:
)";
	s += "\tdefb ";
	for (int i = 0; i < 16; i++)
		s += std::to_string(kCrtc[i]) + (i < 15 ? ", " : "\n");
	return s;
}

// A character generator of the tests: byte b is (b * 11 + (b >> 5)) AND FF.
inline std::vector<uint8_t> char_rom(size_t size)
{
	std::vector<uint8_t> rom(size);
	for (size_t b = 0; b < size; b++)
		rom[b] = uint8_t(b * 11 + (b >> 5));
	return rom;
}

} // namespace super80rom
