// pcwprogs.h - pieces of the Z80 programs that the PCW tests and the
// Amstrad bench both run: the tables that place the screen's lines.
#pragma once

// The PCW 8256's roller table at 4000 for a bit map at 8000: the entry of
// line y is 4000 + (y / 8) x 360 + y mod 8.
inline const char pcw_roller_table_asm[] = R"(	ld ix, 4000h
	ld de, 4000h
	ld c, 32
group:	ld b, 8
	push de
line:	ld (ix+0), e
	ld (ix+1), d
	inc ix
	inc ix
	inc de
	djnz line
	pop de
	ld hl, 360
	add hl, de
	ex de, hl
	dec c
	jr nz, group
)";

// The PCW16: window 2 on DRAM block 3 with the line table, line y in mode
// y AND 3 at DRAM 10000 + 80y.
inline const char pcw16_line_table_asm[] = R"(	ld a, 83h
	ld bc, 0f2h
	out (c), a
	ld ix, 0bc00h
	ld de, 1000h
	ld hl, 0
table:	ld a, l
	and 3
	rrca
	rrca
	or d
	ld (ix+1), a
	ld (ix+0), e
	inc ix
	inc ix
	push hl
	ld hl, 5
	add hl, de
	ex de, hl
	pop hl
	inc hl
	ld a, h
	cp 1
	jr nz, table
	ld a, l
	cp 0e0h
	jr nz, table
)";
