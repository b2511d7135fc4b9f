// maciistandin.h - the boot-ROM stand-in of the 32-bit Macintosh tests, for
// GNU as at 0x40000000 (the IIx and SE/30 ROM; its first fetch there turns
// the boot overlay off). It draws into the video memory (the IIx's card in
// its 8-bit mode with a colour table of its own, the SE/30's main compact
// buffer), plays a square through the ASC, asks the ADB mouse for its
// register 3 through VIA 1's shift register, reads block 0 of the hard
// disk at SCSI ID 6 through the 5380 into RAM, and reports through a
// status byte in RAM.
#pragma once

#include <cstdint>
#include <string>

// The status byte (sysrun -status 400): 0x80 with DE B0 61 behind it while
// running, 0 when done, 0x7F after an unexpected exception (its stacked PC
// at kMacIITrapPc), 2 when the disk did not answer or its read failed.
const uint32_t kMacIIStatus = 0x400;
const uint32_t kMacIITrapPc = 0x404;
const uint32_t kMacIIAdb = 0x408;       // bytes: the mouse's register 3
const uint32_t kMacIIScsi = 0x40a;      // bytes: the SCSI status and message
const uint32_t kMacIIFrames = 0x410;    // long: frames seen while idle
const uint32_t kMacIIBlock = 0x1000;    // 512 bytes: block 0 of the disk
const uint32_t kMacIIRomBase = 0x40000000;
const uint8_t kMacIINoDisk = 0x02;

// The colour of card entry i, and the byte drawn at (x, y).
inline uint32_t maciix_color(int i) { return uint32_t(i) << 16 | uint32_t(255 - i) << 8 | uint32_t(i ^ 0x55); }
inline uint8_t maciix_pixel(int x, int y) { return uint8_t(x + y); }

// The stand-in for the IIx (se30 false) or the SE/30. With keep_drawing
// (the IIx's benchmark) it goes on after its verdict redrawing the card's
// picture, a line a turn with the pattern moving by one each frame, and
// playing the ASC's square once a picture.
inline std::string maciix_standin_source(bool se30, bool keep_drawing = false)
{
	return std::string("\t.set SE30, ") + (se30 ? "1" : "0") + "\n\t.set KEEP, " + (keep_drawing ? "1" : "0") + R"(
	.long 0x10000
	.long start
start:
	move.w #0x2700,%sr
	lea 0x10000,%sp
	lea 8,%a0                 | vectors 2-63 to the trap
	move.w #61,%d0
1:	move.l #unexpected,(%a0)+
	dbra %d0,1b
	move.l #0x80deb061,0x400
	clr.l 0x410
	lea 0x50000000,%a5        | VIA 1, a register every 0x200
	move.b #0x7f,0x1c00(%a5)  | IER: none
	move.b #0x7f,0x600(%a5)   | DDRA
	move.b #0x40,0x1e00(%a5)  | ORA: the main screen buffer
	move.b #0x37,0x400(%a5)   | DDRB: the ADB state lines and the clock lines out
	move.b #0x37,(%a5)        | ORB: ADB idle, clock disabled

.if SE30
	| the main compact buffer: word n is n x 40503
	lea 0xfe008000,%a0
	moveq #0,%d4
	move.w #342*32-1,%d5
2:	move.w %d4,%d3
	mulu.w #40503,%d3
	move.w %d3,(%a0)+
	addq.w #1,%d4
	dbra %d5,2b
.else
	| the card: 8 bits a pixel, entry i = (i, 255 - i, i ^ 0x55)
	move.l #3,0xfeff6004
	move.b #0,0xfeff7000
	moveq #0,%d0
3:	move.b %d0,0xfeff7004
	move.b #255,%d1
	sub.b %d0,%d1
	move.b %d1,0xfeff7004
	move.b %d0,%d1
	eor.b #0x55,%d1
	move.b %d1,0xfeff7004
	addq.w #1,%d0
	cmp.w #256,%d0
	bne.s 3b
	moveq #0,%d7
	bsr draw
	move.l #0,0xfeff603c      | the frame interrupt on
.endif

	| the ASC: a square of 64 samples, 0xC0 then 0x40, played at 2
	lea 0x50014000,%a0
	move.w #512-1,%d5
	moveq #0,%d4
6:	move.b #0xc0,%d0
	btst #5,%d4
	beq.s 7f
	move.b #0x40,%d0
7:	move.b %d0,(%a0)+
	addq.w #1,%d4
	dbra %d5,6b
	move.b #2,0x50014801
	move.b #0,0x500147ff

	| ADB: Talk to the mouse's register 3, then two bytes in
	move.b #0x1c,0x1600(%a5)  | ACR: shift out under the external clock
	move.b #0x3f,0x1400(%a5)
	move.b #0x07,(%a5)        | state 0: a command
	bsr adb_wait
	move.b #0x0c,0x1600(%a5)  | ACR: shift in under the external clock
	move.b 0x1400(%a5),%d0
	move.b #0x17,(%a5)        | state 1
	bsr adb_wait
	move.b 0x1400(%a5),0x408
	move.b #0x27,(%a5)        | state 2
	bsr adb_wait
	move.b 0x1400(%a5),0x409
	move.b #0x37,(%a5)        | idle

	| SCSI: select ID 6, READ(6) of block 0 by pseudo-DMA
	lea 0x50010000,%a4        | the 5380, a register every 0x10
	move.b #0x40,(%a4)        | output data: ID 6
	move.b #0x05,0x10(%a4)    | assert data and SEL
	btst #6,0x40(%a4)         | BSY
	beq nodisk
	move.b #0x01,0x10(%a4)
	lea cmd,%a1
	moveq #6-1,%d5
8:	move.b (%a1)+,0x200(%a4)  | pseudo-DMA out
	dbra %d5,8b
	move.b 0x40(%a4),%d0      | bus status: data in (I/O alone) or not
	and.b #0x1c,%d0
	cmp.b #0x04,%d0
	bne.s 13f
	lea 0x1000,%a0
	move.w #512-1,%d5
9:	move.b 0x50006060,(%a0)+  | pseudo-DMA in
	dbra %d5,9b
13:	move.b (%a4),0x40a        | status
	move.b #0x11,0x10(%a4)
	move.b #0x01,0x10(%a4)
	move.b (%a4),0x40b        | message
	move.b #0x11,0x10(%a4)
	move.b #0x00,0x10(%a4)
	tst.b 0x40a
	bne nodisk

	cmp.b #0x80,0x400
	bne loop
	clr.b 0x400
.if KEEP
	moveq #0,%d7              | the pattern's offset
redraw:
	bsr draw
	move.b #0,0x500147ff      | the square again
	addq.l #1,0x410
	addq.b #1,%d7
	bra.s redraw
.endif
loop:
	btst #1,0x1a00(%a5)       | CA1: a vertical blank
	beq.s loop
	move.b #0x02,0x1a00(%a5)
	addq.l #1,0x410
	bra.s loop

nodisk:
	move.b #0x02,0x400
	bra.s loop

	| the card's picture: pixel (x, y) = x + y + d7, lines 1024 bytes apart
draw:
	lea 0xfe000000,%a0
	moveq #0,%d6              | y
4:	move.l %a0,%a1
	move.w %d6,%d1
	add.b %d7,%d1
	move.w #640-1,%d5
5:	move.b %d1,(%a1)+
	addq.b #1,%d1
	dbra %d5,5b
	add.l #1024,%a0
	addq.w #1,%d6
	cmp.w #480,%d6
	bne.s 4b
	rts

adb_wait:
	move.l #100000,%d0
10:	btst #2,0x1a00(%a5)       | IFR: the shift register
	bne.s 11f
	subq.l #1,%d0
	bne.s 10b
11:	rts

unexpected:
	move.l 2(%sp),0x404
	move.b #0x7f,0x400
12:	stop #0x2700
	bra.s 12b
cmd:
	.byte 0x08, 0, 0, 0, 1, 0
)";
}

// The Power Macintosh 6100's stand-in, for GNU as at its reset address
// 0xFFF00100 (offset 0x300100 of the 4 MB ROM). The 6100 keeps the boot
// ROM over its RAM, so it reports through the ASC's register file: the
// status byte at kPmacStatus (0x80 with DE B0 61 behind it while running,
// 0 when done) and VIA 1's model byte (port A) at kPmacModel.
const uint32_t kPmacStatus = 0x50014400;
const uint32_t kPmacModel = 0x50014404;
const uint32_t kPmacReset = 0xfff00100;
const uint32_t kPmacRomBase = 0xffc00000;

inline const char *const pmac_standin_source = R"(
	lis 3,0x5001
	ori 3,3,0x4000            # the ASC
	li 4,0xde
	stb 4,0x401(3)
	li 4,0xb0
	stb 4,0x402(3)
	li 4,0x61
	stb 4,0x403(3)
	li 4,0x80
	stb 4,0x400(3)
	lis 5,0x5000              # VIA 1, a register every 0x200
	lbz 6,0x1e00(5)           # port A: the model byte
	stb 6,0x404(3)
	li 4,0
	stb 4,0x400(3)
1:	b 1b
)";
