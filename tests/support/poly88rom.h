// poly88rom.h - a Poly-88 monitor of the tests' own for "polymon4.bin"
// (0000-03FF), assembled at test time with pasmo (8080 subset).
//
// At reset it writes DE B0 61 after its status byte POLY88_STATUS (0x80
// while it starts), fills the video RAM: row 0 POLY88_TITLE as characters,
// row 1 the 64 mosaics 0x00-0x3F, row 2 POLY88_LOWER (characters that sit
// low), every other cell the character space; then it sets the status to 0,
// enables interrupts and halts for ever. The keyboard interrupt (RST 5)
// appends the code read from port F8 to POLY88_KEYS and counts it in
// POLY88_KEY_COUNT; the frame interrupt (RST 6) counts frames in
// POLY88_FRAMES and clears the line through port 08; the USART timer (RST
// 4) counts in POLY88_TICKS.
#pragma once

#include <cstdint>
#include <string>

constexpr uint16_t POLY88_STATUS = 0x0c00;
constexpr uint16_t POLY88_FRAMES = 0x0c08;
constexpr uint16_t POLY88_TICKS = 0x0c09;
constexpr uint16_t POLY88_KEY_COUNT = 0x0c0a;
constexpr uint16_t POLY88_KEYS = 0x0c20;
constexpr char POLY88_TITLE[] = "POLY-88 ok";
constexpr char POLY88_LOWER[] = "gjpqy,;Ab";

inline std::string poly88_monitor_source()
{
	return R"(status	equ 0c00h
frames	equ 0c08h
ticks	equ 0c09h
kcount	equ 0c0ah
kptr	equ 0c0ch
keys	equ 0c20h
vram	equ 0f800h
	org 0
	jp start
	org 20h
	jp usint
	org 28h
	jp keyint
	org 30h
	jp vbint
start:	ld sp,0e00h
	ld a,80h
	ld (status),a
	ld a,0deh
	ld (status+1),a
	ld a,0b0h
	ld (status+2),a
	ld a,61h
	ld (status+3),a
	xor a
	ld (frames),a
	ld (ticks),a
	ld (kcount),a
	ld hl,keys
	ld (kptr),hl
	ld hl,vram
	ld bc,1024
fill:	ld a,0a0h
	ld (hl),a
	inc hl
	dec bc
	ld a,b
	or c
	jp nz,fill
	ld hl,vram
	ld de,title
	call text
	ld hl,vram+64
	xor a
mosaic:	ld (hl),a
	inc hl
	inc a
	cp 64
	jp nz,mosaic
	ld hl,vram+128
	ld de,lower
	call text
	xor a
	ld (status),a
	ei
idle:	halt
	jp idle
; copies the text at de, bit 7 set, to hl until its 0
text:	ld a,(de)
	or a
	ret z
	or 80h
	ld (hl),a
	inc hl
	inc de
	jp text
keyint:	push af
	push hl
	in a,(0f8h)
	ld hl,(kptr)
	ld (hl),a
	inc hl
	ld (kptr),hl
	ld a,(kcount)
	inc a
	ld (kcount),a
	pop hl
	pop af
	ei
	ret
vbint:	push af
	ld a,(frames)
	inc a
	ld (frames),a
	defb 0d3h, 08h	; out (08h),a, which pasmo warns of
	pop af
	ei
	ret
usint:	push af
	ld a,(ticks)
	inc a
	ld (ticks),a
	pop af
	ei
	ret
title:	defb ")" + std::string(POLY88_TITLE) + R"(", 0
lower:	defb ")" + std::string(POLY88_LOWER) + R"(", 0
)";
}
