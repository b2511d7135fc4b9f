// megadriv_bench.h - the Mega Drive benchmark cartridge: both planes scroll
// (one a pixel a frame each way, the other at half speed), 80 sprites of 2x2
// cells move along their rows (eight to a row, ten rows) every frame, and the
// Z80 plays: it sweeps a PSG tone and keys an FM note on and off.
#pragma once

#include "mdimage.h"

#include <string>

// The text uses md_ macros that it does not define, and it needs vint to be entered at the
// vertical interrupt: that routine only bumps the word at 0xffff20, and the frame loop spins until
// the word changes. The loop samples the word after the last frame's work, so an interrupt that
// comes during the work is not caught up.
inline std::string megadriv_bench_68k_source()
{
	// Interrupts stay masked until the tables are filled and md_load_z80 is done. The solid words
	// reach tile 64 only because the VDP address runs on from the 1,024 pattern words (2,048
	// bytes, 64 tiles of 32). Rewriting each sprite's x needs an increment of 8, put back to 2 for
	// the paired scroll words. Sprite 7 at count 300: 280 + 300 = 580, wrapped to 68, plus 64
	// gives x = 132.
	return R"(
	.equ VDP_DATA, 0xc00000
	.equ VDP_CTRL, 0xc00004
vint:
	addq.w #1,0xffff20
	rte
start:
	move.w #0x2700,%sr
	md_running
	md_vdp_reg 0, 0x04
	md_vdp_reg 1, 0x44
	md_vdp_reg 2, 0x30
	md_vdp_reg 3, 0x3c
	md_vdp_reg 4, 0x07
	md_vdp_reg 5, 0x6c
	md_vdp_reg 7, 0x00
	md_vdp_reg 10, 0xff
	md_vdp_reg 11, 0x00
	md_vdp_reg 12, 0x81
	md_vdp_reg 13, 0x3f
	md_vdp_reg 15, 0x02
	md_vdp_reg 16, 0x01
	md_vdp_reg 17, 0x00
	md_vdp_reg 18, 0x00
	move.l #0xc0000000,VDP_CTRL     | CRAM: 64 colours
	moveq #63,%d0
	moveq #0,%d1
1:	move.w %d1,VDP_DATA
	add.w #0x0246,%d1
	and.w #0x0eee,%d1
	dbra %d0,1b
	move.l #0x40000000,VDP_CTRL     | 64 tiles of patterns at 0
	move.w #1023,%d0
	move.w #0x1234,%d1
2:	move.w %d1,VDP_DATA
	rol.w #3,%d1
	addq.w #7,%d1
	dbra %d0,2b
	move.w #63,%d0                  | tiles 64-67 solid colour 15, for the sprites
9:	move.w #0xffff,VDP_DATA
	dbra %d0,9b
	move.l #0x40000003,VDP_CTRL     | plane A at C000h, 64 x 32
	move.w #2047,%d0
	moveq #0,%d1
3:	move.w %d1,VDP_DATA
	addq.w #1,%d1
	and.w #0x603f,%d1
	dbra %d0,3b
	move.l #0x60000003,VDP_CTRL     | plane B at E000h, high priority every other cell
	move.w #2047,%d0
	move.w #0x2005,%d1
4:	move.w %d1,VDP_DATA
	add.w #0x8003,%d1
	and.w #0xe03f,%d1
	dbra %d0,4b
	move.l #0x58000003,VDP_CTRL     | 80 sprites at D800h, linked in order
	moveq #0,%d0
5:	move.w %d0,%d1
	lsr.w #3,%d1
	mulu #22,%d1
	add.w #128,%d1
	move.w %d1,VDP_DATA             | y
	move.w %d0,%d1
	addq.w #1,%d1
	cmp.w #80,%d1
	bne.s 6f
	moveq #0,%d1
6:	or.w #0x0500,%d1
	move.w %d1,VDP_DATA             | 2 x 2 cells, link
	move.w #0x6040,VDP_DATA         | palette 3, tile 64
	move.w %d0,%d1
	and.w #7,%d1
	mulu #40,%d1
	add.w #128,%d1
	move.w %d1,VDP_DATA             | x
	addq.w #1,%d0
	cmp.w #80,%d0
	bne.s 5b
	md_load_z80
	md_vdp_reg 1, 0x64              | frame interrupt on
	move.w #0x2000,%sr
	moveq #0,%d7
frame:
	move.w 0xffff20,%d6
7:	cmp.w 0xffff20,%d6
	beq.s 7b
	addq.w #1,%d7
	move.l #0x7c000003,VDP_CTRL     | horizontal scroll of A and B at FC00h
	move.w %d7,VDP_DATA
	move.w %d7,%d0
	asr.w #1,%d0
	neg.w %d0
	move.w %d0,VDP_DATA
	move.l #0x40000010,VDP_CTRL     | vertical scroll of A and B
	move.w %d0,VDP_DATA
	move.w %d7,VDP_DATA
	md_vdp_reg 15, 0x08             | the 80 sprites' x, 8 bytes apart
	move.l #0x58060003,VDP_CTRL
	moveq #79,%d0
	moveq #0,%d1
8:	move.w %d1,%d2
	and.w #7,%d2
	mulu #40,%d2
	add.w %d7,%d2
	and.w #0x01ff,%d2
	add.w #64,%d2
	move.w %d2,VDP_DATA
	addq.w #1,%d1
	dbra %d0,8b
	md_vdp_reg 15, 0x02
	bra frame
)";
}

// Register E is the player's whole state: it steps once per delay and wraps at 256, and both the
// tone and the key follow from it.
inline std::string megadriv_bench_z80_source()
{
	// The fm table holds register and value pairs; only the register byte is tested for the
	// closing 0, so values may be 0. The tone period is 0x80 | E: E = 0x35 sends 0x85, then 0x0b,
	// for 0xb5. Bit 4 of E keys the note, 16 steps off and 16 on. DEC BC sets no flags, hence the
	// OR of B and C.
	return R"(
	org 0
	di
	ld sp,0x2000
	ld hl,fm
fmset:
	ld a,(hl)
	or a
	jr z,play
	ld (0x4000),a
	inc hl
	ld a,(hl)
	ld (0x4001),a
	inc hl
	jr fmset
play:
	ld a,0x90
	ld (0x7f11),a
	ld e,0
sweep:
	ld a,e
	and 0x0f
	or 0x80
	ld (0x7f11),a
	ld a,e
	rrca
	rrca
	rrca
	rrca
	and 0x0f
	or 0x08
	ld (0x7f11),a
	ld a,0x28
	ld (0x4000),a
	ld a,e
	and 0x10
	jr z,keyoff
	ld a,0xf0
	jr key
keyoff:
	xor a
key:
	ld (0x4001),a
	ld bc,0x0400
delay:
	dec bc
	ld a,b
	or c
	jr nz,delay
	inc e
	jr sweep
fm:
	db 0x22,0x00, 0x27,0x00, 0x2b,0x00
	db 0x30,0x01, 0x34,0x02, 0x38,0x01, 0x3c,0x01
	db 0x40,0x20, 0x44,0x7f, 0x48,0x20, 0x4c,0x00
	db 0x50,0x1f, 0x54,0x1f, 0x58,0x1f, 0x5c,0x1f
	db 0x60,0x05, 0x64,0x05, 0x68,0x05, 0x6c,0x05
	db 0x80,0x2f, 0x84,0x2f, 0x88,0x2f, 0x8c,0x2f
	db 0xb0,0x04, 0xb4,0xc0
	db 0xa4,0x24, 0xa0,0x3b
	db 0
)";
}
