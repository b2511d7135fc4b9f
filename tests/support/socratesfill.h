// socratesfill.h - Z80 source that fills the Socrates's video RAM 0000-EFFF
// through window 1 (port 08 = 0x0C + page, which keeps F000-FFFF at
// C000-FFFF's top): the byte at video RAM address a becomes
// (a AND FF) XOR ((a >> 8) + E). Uses A, B, C, D, H, L; E is kept.
#pragma once

#include <cstdint>

inline const char *socrates_fill_source()
{
	return R"(
	ld c,0
fpage	ld a,c
	or 0ch
	out (08h),a
	ld hl,08000h
	ld d,040h
	ld a,c
	cp 3
	jr nz,frow
	ld d,030h
frow	ld a,c
	rrca
	rrca
	add a,h
	sub 080h
	add a,e
	ld b,a
fcol	ld a,l
	xor b
	ld (hl),a
	inc l
	jr nz,fcol
	inc h
	dec d
	jr nz,frow
	inc c
	ld a,c
	cp 4
	jr nz,fpage
)";
}

// The byte the fill leaves at video RAM address a (below F000).
inline uint8_t socrates_filled(uint32_t a, uint8_t e) { return uint8_t((a & 0xff) ^ (((a >> 8) + e) & 0xff)); }
