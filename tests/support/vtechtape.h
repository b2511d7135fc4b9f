// vtechtape.h - the tape reader of the tests' VTech ROMs: count bytes of a
// "cas" tape stored from `to` on, most significant bit first. A bit starts
// with a high run and a low run; its second high run is short for a 1 (then
// a low, a high and a low follow) and twice as long for a 0. The tape level
// is a bit of the byte read at `port`: high while the bit is set, or while
// it is clear; a second high run counted to `threshold` turns or more is a 0.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

inline std::string vtech_tape_reader(int count, uint16_t to, uint16_t port, uint8_t mask, bool high_when_set,
                                     int threshold)
{
	const char *low = high_when_set ? "z" : "nz", *high = high_when_set ? "nz" : "z";
	char text[1200];
	std::snprintf(text, sizeof(text), R"(
	ld hl,0%04xh
	ld e,%d
nbyte	ld d,8
	ld c,0
nbit	call cell
	rl c
	dec d
	jr nz,nbit
	ld (hl),c
	inc hl
	dec e
	jr nz,nbyte
	jr done
cell	call waith
	call waitl
	call waith
	ld b,0
cnt	inc b
	ld a,(0%04xh)
	and 0%02xh
	jr %s,cnt
	ld a,b
	cp %d
	jr nc,zbit
	call waith
	call waitl
	scf
	ret
zbit	or a
	ret
waith	ld a,(0%04xh)
	and 0%02xh
	jr %s,waith
	ret
waitl	ld a,(0%04xh)
	and 0%02xh
	jr %s,waitl
	ret
done
)",
	              to, count, port, mask, high, threshold, port, mask, low, port, mask, high);
	return text;
}
