// amigastandin.h - the sources of the Kickstart stand-in of the Amiga tests
// and benchmark, for GNU as at FC0000 (amigarom.h assembles them): a start
// that takes the reset vectors, switches the boot-ROM overlay off through
// CIA-A, quietens the chip set, points every exception at a trap that
// reports failure and sets the status byte to running; and the full
// stand-in that runs the chip set.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// The status byte (sysrun -status 400): 0x80 with DE B0 61 behind it while
// running, 0 when done, 0x7F after an unexpected exception, whose stacked PC
// is then at kAmigaTrapPc.
const uint32_t kAmigaStatus = 0x400;
const uint32_t kAmigaTrapPc = 0x408;
const uint32_t kKickstartBase = 0xfc0000;
const uint32_t kKickstartSize = 0x40000;
const char *const kKickstartFile = "315093-02.u6";

// The start, at FC0000; the program follows it at the label main.
inline const char *const amiga_rom_start = R"(
	.long 0x00080000         | the supervisor stack: the top of 512 KB
	.long start
start:
	move.w #0x2700,%sr
	move.b #0x03,0xbfe201    | CIA-A DDRA: overlay and LED lines out
	move.b #0x00,0xbfe001    | overlay off, LED on
	move.b #0x00,0xbfa001    | the AGA models' overlay latch off
	lea 0x80000,%sp
	move.w #0x7fff,0xdff09a  | INTENA: none
	move.w #0x7fff,0xdff09c  | INTREQ: none
	move.w #0x7fff,0xdff096  | DMACON: none
	lea 8,%a0                | vectors 2-63 to the trap
	move.w #61,%d0
1:	move.l #unexpected,(%a0)+
	dbra %d0,1b
	move.l #0x80deb061,0x400
	clr.l 0x404
	bra main
unexpected:
	move.l 2(%sp),0x408      | the stacked PC (group 1 and 2 frames)
	move.b #0x7f,0x400
2:	stop #0x2700
	bra.s 2b
main:
)";

// The end of a program that has passed: the status byte 0, then idle.
inline const char *const amiga_rom_done = R"(
	clr.b 0x400
99:	bra.s 99b
)";

/* ----- the full stand-in ----- */

// What the full stand-in leaves in chip RAM: the frames counted by its
// vertical-blank handler, the first sector it read from drive 0 (its info
// long and its 512 decoded bytes), and the key codes CIA-A's serial port
// took (their count, then the codes, each decoded to the key's number with
// bit 7 set on release).
const uint32_t kAmigaFrames = 0x410;       // long
const uint32_t kAmigaSectorInfo = 0x414;   // long: 0xFF, track, sector, sectors to the gap
const uint32_t kAmigaSector = 0x30000;     // 512 bytes
const uint32_t kAmigaKeyCount = 0x5fe;     // word
const uint32_t kAmigaKeys = 0x600;         // bytes
// Where its screen is: four lores planes of 320 x 256, the copper list and
// sprite 0 (16 lines at 0x60-0x6F, from horizontal 0xA0).
const uint32_t kAmigaPlanes = 0x10000;     // plane p at + 0x2800 x p, 40 bytes a row
const uint32_t kAmigaCopper = 0x8000;
const uint32_t kAmigaSprite = 0x9000;
const uint32_t kAmigaSample = 0xa000;      // 32 bytes
// Its status: 0 once the sector is read, 2 when no disk became ready, 3
// when the disk DMA never ended.
const uint8_t kAmigaNoDisk = 0x02, kAmigaNoDma = 0x03;

// The full stand-in, after amiga_rom_start: the key handler on level 2 and
// the vertical blank on level 3 (counting frames and starting a blit into
// plane 4 each frame); the copper list and four planes with sprite 0 on
// them; the four audio channels looping a 32-byte square wave at period 254;
// drive 0's motor, a seek to track 0 and a read of the track by disk DMA,
// whose first sector it decodes. It keeps running after its verdict.
inline const char *const amiga_standin_source = R"(
	.equ CUSTOM, 0xdff000
	lea CUSTOM,%a6
	move.l #keys,0x68
	move.l #vertb,0x6c
	clr.l 0x410
	clr.w 0x5fe

	| the planes: stripes, bands, a grid and a checker
	lea 0x10000,%a0
	move.w #2559,%d0
1:	move.l #0xff00ff00,(%a0)+
	dbra %d0,1b
	move.w #255,%d1
2:	move.w %d1,%d2
	and.w #8,%d2
	beq.s 3f
	moveq #-1,%d2
3:	moveq #9,%d0
4:	move.l %d2,(%a0)+
	dbra %d0,4b
	dbra %d1,2b
	move.w #2559,%d0
5:	move.l #0xf0f0f0f0,(%a0)+
	dbra %d0,5b
	move.w #255,%d1
6:	move.w %d1,%d2
	lsr.w #4,%d2
	and.w #1,%d2
	beq.s 7f
	move.l #0xffff0000,%d2
	bra.s 8f
7:	move.l #0x0000ffff,%d2
8:	moveq #9,%d0
9:	move.l %d2,(%a0)+
	dbra %d0,9b
	dbra %d1,6b

	| the copper list, sprite 0, the null sprite and the sample
	lea copper(%pc),%a0
	lea 0x8000,%a1
	move.w #(copper_end-copper)/2-1,%d0
1:	move.w (%a0)+,(%a1)+
	dbra %d0,1b
	lea sprite(%pc),%a0
	lea 0x9000,%a1
	move.w #(sprite_end-sprite)/2-1,%d0
2:	move.w (%a0)+,(%a1)+
	dbra %d0,2b
	clr.l 0x9100
	lea 0xa000,%a1
	moveq #3,%d0
3:	move.l #0x40404040,(%a1)+
	dbra %d0,3b
	moveq #3,%d0
4:	move.l #0xc0c0c0c0,(%a1)+
	dbra %d0,4b

	move.l #0x8000,0x80(%a6)       | COP1LC
	move.w %d0,0x88(%a6)           | COPJMP1
	lea 0xa0(%a6),%a0              | the four channels
	moveq #3,%d0
5:	move.l #0xa000,(%a0)
	move.w #16,4(%a0)
	move.w #254,6(%a0)
	move.w #64,8(%a0)
	lea 16(%a0),%a0
	dbra %d0,5b
	move.w #0x83ef,0x96(%a6)       | DMA: bitplanes, copper, blitter, sprites, audio

	| CIA-A: the serial port in, its interrupt on
	move.b #0x00,0xbfee01          | CRA: SP input
	move.b #0x88,0xbfed01          | ICR: SP
	move.w #0xc028,0x9a(%a6)       | INTENA: PORTS, VERTB
	move.w #0x2000,%sr

	| drive 0: motor on, then wait up to 100 frames for it to be ready
	move.b #0xff,0xbfd300          | CIA-B DDRB: all out
	move.b #0xff,0xbfd100
	move.b #0x7f,0xbfd100          | /MTR low
	move.b #0x77,0xbfd100          | /SEL0 low: drive 0 latches the motor
	move.l 0x410,%d1
	add.l #100,%d1
1:	btst #5,0xbfe001               | /RDY
	beq.s 2f
	cmp.l 0x410,%d1
	bhi.s 1b
	move.b #0x02,0x400
	bra idle

	| out to track 0 (at most 85 steps), side 0
2:	move.b #0x77,0xbfd100          | DIR high: outwards
	moveq #84,%d2
3:	btst #4,0xbfe001               | /TRK0
	beq.s 5f
	move.b #0x76,0xbfd100          | /STEP low
	move.b #0x77,0xbfd100          | and high
	move.w #2000,%d0
4:	dbra %d0,4b
	dbra %d2,3b

	| a track's worth of words by disk DMA, synchronised on 4489
5:	move.l #0x20000,0x20(%a6)      | DSKPT
	move.w #0x7f00,0x9e(%a6)       | ADKCON
	move.w #0x9500,0x9e(%a6)       | MFM precompensation, WORDSYNC, fast
	move.w #0x4489,0x7e(%a6)       | DSKSYNC
	move.w #0x0002,0x9c(%a6)       | DSKBLK cleared
	move.w #0x8210,0x96(%a6)       | DSKEN
	move.w #0x4000,0x24(%a6)
	move.w #0x9900,0x24(%a6)       | DSKLEN: 0x1900 words, written twice
	move.w #0x9900,0x24(%a6)
	move.l 0x410,%d1
	add.l #100,%d1
6:	btst #1,0x1f(%a6)              | INTREQR: DSKBLK
	bne.s 7f
	cmp.l 0x410,%d1
	bhi.s 6b
	move.b #0x03,0x400
	bra idle
7:	move.w #0x4000,0x24(%a6)

	| the first sector after the sync words: its info and its data
	lea 0x20000,%a0
8:	cmp.w #0x4489,(%a0)+
	beq.s 8b
	subq.l #2,%a0
	move.l #0x55555555,%d3
	move.l (%a0),%d0
	move.l 4(%a0),%d1
	and.l %d3,%d0
	and.l %d3,%d1
	add.l %d0,%d0
	or.l %d1,%d0
	move.l %d0,0x414
	lea 56(%a0),%a1                | odd bits
	lea 568(%a0),%a2               | even bits
	lea 0x30000,%a3
	move.w #127,%d2
9:	move.l (%a1)+,%d0
	move.l (%a2)+,%d1
	and.l %d3,%d0
	and.l %d3,%d1
	add.l %d0,%d0
	or.l %d1,%d0
	move.l %d0,(%a3)+
	dbra %d2,9b
	clr.b 0x400
idle:
	bra.s idle

	| level 2: a key code from the keyboard, then the handshake
keys:
	movem.l %d0-%d1/%a0,-(%sp)
	move.b 0xbfed01,%d0            | ICR: read clears it
	btst #3,%d0
	beq.s 2f
	move.b 0xbfec01,%d0            | SDR
	not.b %d0
	ror.b #1,%d0
	move.w 0x5fe,%d1
	cmp.w #0x100,%d1
	bhs.s 1f
	lea 0x600,%a0
	move.b %d0,(%a0,%d1.w)
	addq.w #1,0x5fe
1:	or.b #0x40,0xbfee01            | SP output low: the handshake
	move.w #100,%d1
3:	dbra %d1,3b
	and.b #0xbf,0xbfee01
2:	move.w #0x0008,0xdff09c
	movem.l (%sp)+,%d0-%d1/%a0
	rte

	| level 3: count the frame, clear a block of plane 4 to this frame's pattern
vertb:
	movem.l %d0/%a0,-(%sp)
	lea 0xdff000,%a0
	move.w #0x0020,0x9c(%a0)
	addq.l #1,0x410
1:	btst #6,2(%a0)                 | DMACONR: BBUSY
	bne.s 1b
	move.w #0x01f0,0x40(%a0)       | BLTCON0: D = A
	clr.w 0x42(%a0)
	move.l #0xffffffff,0x44(%a0)   | first and last word masks
	move.l 0x410,%d0
	move.w %d0,0x74(%a0)           | BLTADAT
	move.l #0x17800+40*64+8,0x54(%a0)   | BLTDPT: 64 lines down, 64 pixels in
	move.w #32,0x66(%a0)           | BLTDMOD
	move.w #32*64+4,0x58(%a0)      | BLTSIZE: 32 lines of 4 words
	movem.l (%sp)+,%d0/%a0
	rte

copper:
	.word 0x00e0,0x0001, 0x00e2,0x0000, 0x00e4,0x0001, 0x00e6,0x2800
	.word 0x00e8,0x0001, 0x00ea,0x5000, 0x00ec,0x0001, 0x00ee,0x7800
	.word 0x0120,0x0000, 0x0122,0x9000, 0x0124,0x0000, 0x0126,0x9100
	.word 0x0128,0x0000, 0x012a,0x9100, 0x012c,0x0000, 0x012e,0x9100
	.word 0x0130,0x0000, 0x0132,0x9100, 0x0134,0x0000, 0x0136,0x9100
	.word 0x0138,0x0000, 0x013a,0x9100, 0x013c,0x0000, 0x013e,0x9100
	.word 0x0100,0x4200, 0x0102,0x0000, 0x0104,0x0024
	.word 0x0108,0x0000, 0x010a,0x0000
	.word 0x008e,0x2c81, 0x0090,0x2cc1, 0x0092,0x0038, 0x0094,0x00d0
	.word 0x0180,0x0000, 0x0182,0x0fff, 0x0184,0x0f00, 0x0186,0x00f0
	.word 0x0188,0x000f, 0x018a,0x0ff0, 0x018c,0x0f0f, 0x018e,0x00ff
	.word 0x0190,0x0888, 0x0192,0x0444, 0x0194,0x0800, 0x0196,0x0080
	.word 0x0198,0x0008, 0x019a,0x0880, 0x019c,0x0808, 0x019e,0x0088
	.word 0x01a2,0x0f80, 0x01a4,0x08f0, 0x01a6,0x0fff
	.word 0x8001,0xfffe            | wait for line 0x80
	.word 0x0180,0x0246
	.word 0xffff,0xfffe
copper_end:
sprite:
	.word 0x6050,0x7000
	.word 0xffff,0x0000, 0xffff,0x0000, 0xc003,0x3ffc, 0xc003,0x3ffc
	.word 0xc003,0x3ffc, 0xc003,0x3ffc, 0xc003,0x3ffc, 0xc003,0x3ffc
	.word 0xc003,0x3ffc, 0xc003,0x3ffc, 0xc003,0x3ffc, 0xc003,0x3ffc
	.word 0xc003,0x3ffc, 0xc003,0x3ffc, 0x0000,0xffff, 0x0000,0xffff
	.word 0x0000,0x0000
sprite_end:
)";

/* ----- the AGA screen ----- */

// The A1200's Kickstart 3.1 files: the high and the low 16-bit half of
// each long word, the two bytes of each half swapped.
const char *const kAgaKickstartHigh = "391773-01.u6a";
const char *const kAgaKickstartLow = "391774-01.u6b";
const uint32_t kAgaKickstartBase = 0xf80000;
const uint32_t kAgaKickstartSize = 0x80000;

// An image of 32-bit words as the two files of such halves.
inline std::map<std::string, std::vector<uint8_t>> amiga_word_halves(const std::vector<uint8_t> &image, const char *high,
                                                                      const char *low)
{
	std::map<std::string, std::vector<uint8_t>> files;
	for (size_t i = 0; i + 3 < image.size(); i += 4)
	{
		files[high].push_back(image[i + 1]);
		files[high].push_back(image[i]);
		files[low].push_back(image[i + 3]);
		files[low].push_back(image[i + 2]);
	}
	return files;
}

// Where the AGA screen is: eight lores planes of 320 x 256 (plane p at
// + 0x2800 p, 40 bytes a row, the bytes of a byte-wide generator), its
// copper list and sprite 0: 64 pixels wide (FMODE sprite width 3: four
// DATA words then four DATB words a line, 16 bytes), lines 0x60-0x6F from
// horizontal 0xA0, in front of the planes, colours 0x10 + its value.
const uint32_t kAgaPlanes = 0x20000;
const uint32_t kAgaCopper = 0x8000;
const uint32_t kAgaSprite = 0x9000;
const uint32_t kAgaNoSprite = 0x9800;   // two zero words for sprites 1-7

// The AGA screen after amiga_rom_start: the 256 colours (COLORxx through
// the BPLCON3 banks), the planes fetched 64 bits at a time with bplcon0
// (0x0210 for 256 colours, 0x0a10 for HAM8), the copper setting the
// pointers each frame; with sprite, sprite 0 on it too.
inline std::string amiga_aga_screen_source(uint16_t bplcon0, bool sprite = false)
{
	char regs[160];
	std::snprintf(regs, sizeof(regs),
	              "\tmove.w #0x%04x,0x100(%%a6)\n\tmove.w #0x%04x,0x1fc(%%a6)\n\tmove.w #0x%04x,0x96(%%a6)\n", bplcon0,
	              sprite ? 0x000f : 0x0003, sprite ? 0x83a0 : 0x8380);
	return std::string(R"(
	lea 0xdff000,%a6
	lea 0xdff180,%a5             | COLOR00
	moveq #0,%d1                 | colour index
1:	move.w %d1,%d2
	lsl.w #8,%d2                 | bank (index / 32) << 13
	and.w #0xe000,%d2
	move.w %d2,0x106(%a6)
	move.w %d1,%d2
	and.w #31,%d2
	add.w %d2,%d2
	move.w %d1,%d3
	mulu #0x1357,%d3
	and.w #0x0fff,%d3
	move.w %d3,(%a5,%d2.w)
	addq.w #1,%d1
	cmp.w #256,%d1
	bne 1b
	move.w #0,0x106(%a6)
	lea 0x20000,%a0              | the planes
	move.l #8*0x2800-1,%d0
	moveq #1,%d1
2:	move.b %d1,(%a0)+
	mulu #5,%d1
	addq.w #7,%d1
	and.w #0xff,%d1
	subq.l #1,%d0
	bpl 2b
	lea 0x9000,%a0               | sprite 0: POS, CTL, 16 lines, the end
	move.l #0x60500000,(%a0)+
	clr.l (%a0)+
	move.l #0x70000000,(%a0)+
	clr.l (%a0)+
	move.w #16*8-1,%d0
	move.w #0x1234,%d1
3:	move.w %d1,(%a0)+
	mulu #0x4f,%d1
	addq.w #3,%d1
	dbra %d0,3b
	moveq #7,%d0
4:	clr.l (%a0)+
	dbra %d0,4b
	clr.l 0x9800
	clr.l 0x9804
	lea 0x8000,%a0               | the copper list: planes, then sprites
	move.l #0x20000,%d0
	move.w #0xe0,%d1
5:	move.w %d1,(%a0)+
	swap %d0
	move.w %d0,(%a0)+
	addq.w #2,%d1
	move.w %d1,(%a0)+
	swap %d0
	move.w %d0,(%a0)+
	addq.w #2,%d1
	add.l #0x2800,%d0
	cmp.w #0x100,%d1
	bne 5b
	move.w #0x120,%d1
	move.l #0x9000,%d0
6:	move.w %d1,(%a0)+
	swap %d0
	move.w %d0,(%a0)+
	addq.w #2,%d1
	move.w %d1,(%a0)+
	swap %d0
	move.w %d0,(%a0)+
	addq.w #2,%d1
	move.l #0x9800,%d0
	cmp.w #0x140,%d1
	bne 6b
	move.l #0xfffffffe,(%a0)+
	move.l #0x8000,0x80(%a6)
	move.w #0,0x88(%a6)
	move.w #0,0x102(%a6)
	move.w #0x0024,0x104(%a6)    | sprites in front
	move.w #0x0011,0x10c(%a6)    | BPLCON4: sprite colours from 0x10
	move.w #0,0x108(%a6)
	move.w #0,0x10a(%a6)
	move.w #0x38,0x92(%a6)
	move.w #0xb8,0x94(%a6)
	move.w #0x2c81,0x8e(%a6)
	move.w #0x2cc1,0x90(%a6)
)") + regs + R"(
	clr.b 0x400
99:	bra.s 99b
)";
}
