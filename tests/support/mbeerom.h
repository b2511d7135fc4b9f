// mbeerom.h - stand-in boot ROMs of the Microbee and Camputers Lynx tests,
// sysrun runs and the benchmark, for pasmo, with the character ROM and
// colour PROM the Microbee screens are drawn from.
//
// Microbee: the boot code is fetched at 0000 from the ROM for 4 us after a
// reset, so its first instruction jumps into the ROM proper. It sets the
// 6545 to 64 x 16 characters of 16 scan lines without a cursor, fills the
// PCG RAM (byte i = i XOR 55), the video RAM (code i AND FF) and on colour
// models the colour RAM (attribute 7i AND FF), sets the status byte at 0040
// to running (80 with DE B0 61 behind it), then counts frames at 0048 from
// PIO port B bit 7. A quickload sets the status byte to done.
//
// Lynx: the planes of row y (32 bytes a row) get blue = i, red = i >> 3,
// green = NOT i for byte i; the 6845 shows 32 x 62 characters of 4 lines;
// the status byte at 6000 says done.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mbeerom {

const uint16_t kStatus = 0x0040;
const uint16_t kFrames = 0x0048;
const uint16_t kLynxStatus = 0x6000;

// The status byte at STATUS set to running, its text empty.
inline const char *const status_running = R"(
	ld a, 80h
	ld (STATUS), a
	ld a, 0DEh
	ld (STATUS + 1), a
	ld a, 0B0h
	ld (STATUS + 2), a
	ld a, 61h
	ld (STATUS + 3), a
	xor a
	ld (STATUS + 4), a
)";

// The 6545 registers 0-15 of the stand-in's screen.
const uint8_t kCrtc[16] = { 107, 64, 81, 0x37, 18, 9, 16, 17, 0x48, 15, 0x20, 0, 0, 0, 0, 0 };

// The boot ROM assembled at org (0x8000, or 0xE000 on the disk models);
// sp the top of the RAM; colour: the colour RAM is filled.
inline std::string boot_source(uint16_t org, uint16_t sp, bool colour)
{
	std::string s = "ORG_ equ " + std::to_string(org) + "\nSP_ equ " + std::to_string(sp) + "\nCOLOUR equ " +
	     std::to_string(colour ? 1 : 0) + "\n";
	s += R"(
STATUS equ 0040h
FRAMES equ 0048h
	org ORG_
	jp start
start:
	ld sp, SP_
)" + std::string(status_running) + R"(	ld (FRAMES), a
	ld (FRAMES + 1), a
	; the PIO: port B in bit control mode, all inputs
	ld a, 0CFh
	out (03h), a
	ld a, 0FFh
	out (03h), a
	; the 6545 registers 0-15
	ld hl, crtc
	ld b, 0
crtcl:
	ld a, b
	out (0Ch), a
	ld a, (hl)
	out (0Dh), a
	inc hl
	inc b
	ld a, b
	cp 16
	jr nz, crtcl
	; video RAM at F000 (port 0B = 0), PCG RAM at F800 (port 08 = 0)
	xor a
	out (0Bh), a
	if COLOUR
	out (08h), a
	endif
	ld hl, 0F000h
	ld bc, 0
vram:
	ld (hl), c
	inc hl
	inc bc
	ld a, b
	cp 4
	jr nz, vram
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
	if COLOUR
	ld a, 40h
	out (08h), a
	ld hl, 0F800h
	ld bc, 0
	ld d, 0
col:
	ld (hl), d
	ld a, d
	add a, 7
	ld d, a
	inc hl
	inc bc
	ld a, b
	cp 4
	jr nz, col
	xor a
	out (08h), a
	endif
idle:
	in a, (02h)
	bit 7, a
	jr z, idle
	ld hl, (FRAMES)
	inc hl
	ld (FRAMES), hl
	jr idle
crtc:
)";
	s += "\tdefb ";
	for (int i = 0; i < 16; i++)
		s += std::to_string(kCrtc[i]) + (i < 15 ? ", " : "\n");
	return s;
}

// A "com" program: the status byte done, then a loop.
inline const char *const com_source = R"(
	org 0100h
	xor a
	ld (0040h), a
	ld a, 5Ah
	ld (0044h), a
halt_:
	jr halt_
)";

// The character ROM of the tests: byte b of a 4 KB ROM is (b * 7 + (b >> 4)) AND FF.
inline std::vector<uint8_t> char_rom(size_t size)
{
	std::vector<uint8_t> rom(size);
	for (size_t b = 0; b < size; b++)
		rom[b] = uint8_t(b * 7 + (b >> 4));
	return rom;
}

// The colour PROM: entry j = (j * 5 + 3) AND FF.
inline std::vector<uint8_t> colour_prom()
{
	std::vector<uint8_t> prom(32);
	for (size_t j = 0; j < 32; j++)
		prom[j] = uint8_t(j * 5 + 3);
	return prom;
}

// The Lynx boot ROM at 0000: the three planes (blue and red through bank
// entry 1 at 8000 and C000, green through entry 2 at C000), then the 6845.
inline std::string lynx_source()
{
	return std::string(R"(
STATUS equ 6000h
	org 0
	di
	ld sp, 7FF0h
)") + status_running + R"(	ld a, 2
	out (7Fh), a
	ld hl, 8000h
	ld de, 0C000h
	ld bc, 0
planes:
	ld a, c
	ld (hl), a
	; red = i >> 3
	push bc
	ld a, b
	rrca
	rrca
	rrca
	and 0E0h
	ld b, a
	ld a, c
	rrca
	rrca
	rrca
	and 1Fh
	or b
	pop bc
	ld (de), a
	inc hl
	inc de
	inc bc
	ld a, b
	cp 20h
	jr nz, planes
	ld a, 4
	out (7Fh), a
	ld hl, 0C000h
	ld bc, 0
green:
	ld a, c
	cpl
	ld (hl), a
	inc hl
	inc bc
	ld a, b
	cp 20h
	jr nz, green
	xor a
	out (7Fh), a
	ld hl, crtc
	ld b, 0
crtcl:
	ld a, b
	out (86h), a
	ld a, (hl)
	out (87h), a
	inc hl
	inc b
	ld a, b
	cp 16
	jr nz, crtcl
	xor a
	ld (STATUS), a
idle:
	jr idle
crtc:
	defb 63, 32, 42, 8, 117, 0, 62, 90, 0, 3, 0, 0, 0, 0, 0, 0
)";
}

} // namespace mbeerom
