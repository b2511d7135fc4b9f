// macstandin.h - the boot-ROM stand-in of the compact Macintosh tests and
// benchmark, for GNU as at 0x400000 (the fixed ROM mapping of the 128K to
// the SE): it turns the boot overlay off through VIA 1 port A (the SE's
// overlay goes by itself at its first fetch there), finds the RAM size,
// draws a pattern into the main screen buffer, writes a square wave into
// the main sound buffer and turns the sound on, asks the keyboard for its
// model number over the VIA shift register, reads the clock's seconds over
// the clock's serial lines, reads block 2 of the hard disk at SCSI ID 6
// through the 5380 (the Plus's), and reports through a status byte in RAM.
#pragma once

#include <cstdint>
#include <string>

// The status byte (sysrun -status 400): 0x80 with DE B0 61 behind it while
// running, 0 when done, 0x7F after an unexpected exception (its stacked PC
// at kMacTrapPc).
const uint32_t kMacStatus = 0x400;
const uint32_t kMacTrapPc = 0x404;
const uint32_t kMacRamSize = 0x408;     // long: the RAM size found
const uint32_t kMacKeyboard = 0x40c;    // byte: the model number answer, 0xFF for none
const uint32_t kMacSeconds = 0x40d;     // byte: clock register 0
const uint32_t kMacScsi = 0x40e;        // bytes: the disk's status (0xFF: no answer) and message
const uint32_t kMacFrames = 0x410;      // long: frames seen while idle
const uint32_t kMacBlock = 0x1000;      // 512 bytes: block 2 of the disk at SCSI ID 6
const uint32_t kMacRomBase = 0x400000;
const uint32_t kMacSquareLines = 37;    // the square wave's period in scanlines

// The whole stand-in; "loop" is where it idles after its verdict, counting
// the vertical blanks of VIA 1 CA1 (and, with REDRAW set, drawing the
// screen again each time round: mac_standin_drawing).
inline const char *const mac_standin_source = R"(
	.long 0x00010000
	.long start
start:
	move.w #0x2700,%sr
	lea 0xefe1fe,%a5          | VIA 1
	move.b #0x7f,0x600(%a5)   | DDRA
	move.b #0x4f,0x1e00(%a5)  | ORA: main screen and sound buffer, volume 7, overlay off
	move.b #0x87,0x400(%a5)   | DDRB: sound enable and the clock lines out
	move.b #0x07,(%a5)        | ORB: sound on, clock disabled
	move.b #0x7f,0x1c00(%a5)  | IER: none
	lea 0x10000,%sp
	lea 8,%a0                 | vectors 2-63 to the trap
	move.w #61,%d0
1:	move.l #unexpected,(%a0)+
	dbra %d0,1b
	move.l #0x80deb061,0x400
	clr.l 0x410

	| the RAM size: the first of 128K, 512K, 1M, 2M where RAM repeats, else 4M
	lea sizes,%a1
2:	move.l (%a1)+,%d1
	beq.s 3f
	move.l %d1,%a0
	move.l #0x5aa5c33c,0x100
	cmp.l #0x5aa5c33c,0x100(%a0)
	bne.s 2b
	move.l #0x1234fedc,0x100
	cmp.l #0x1234fedc,0x100(%a0)
	bne.s 2b
	bra.s 4f
3:	move.l #0x400000,%d1
4:	move.l %d1,0x408

	bsr draw

	| the sound: a square of 37 lines, high bytes 0xC0 then 0x40
	move.l 0x408,%a0
	sub.l #0x300,%a0
	move.w #370-1,%d5
	moveq #0,%d4
6:	cmp.w #18,%d4
	bcc.s 7f
	move.w #0xc000,(%a0)+
	bra.s 8f
7:	move.w #0x4000,(%a0)+
8:	addq.w #1,%d4
	cmp.w #37,%d4
	bne.s 9f
	moveq #0,%d4
9:	dbra %d5,6b

	| the keyboard: Model Number (0x16) out, the answer in
	move.b #0x1c,0x1600(%a5)  | ACR: shift out under the external clock
	move.b #0x16,0x1400(%a5)
	move.b #0xe0,0x1800(%a5)  | PCR: CB2 high, then low asks the keyboard to clock
	move.b #0xc0,0x1800(%a5)
	move.b #0x00,0x1800(%a5)
	move.l #20000,%d0
10:	btst #2,0x1a00(%a5)
	bne.s 11f
	subq.l #1,%d0
	bne.s 10b
	bra.s 13f
11:	move.b #0x0c,0x1600(%a5)  | ACR: shift in under the external clock
	move.b 0x1400(%a5),%d1    | starts it, clears the flag
	move.l #20000,%d0
12:	btst #2,0x1a00(%a5)
	bne.s 14f
	subq.l #1,%d0
	bne.s 12b
13:	move.b #0xff,0x40c
	bra.s clock
14:	move.b 0x1400(%a5),0x40c

clock:
	| the clock: read register 0 (command 0x81)
	move.b #0x03,(%a5)        | enabled, clock high
	move.b #0x81,%d2
	moveq #7,%d5
15:	moveq #0,%d1
	btst %d5,%d2
	beq.s 16f
	moveq #1,%d1
16:	move.b %d1,%d0
	or.b #0x02,%d0            | clock high with the bit
	move.b %d0,(%a5)
	move.b %d1,(%a5)          | clock low: the chip takes it
	dbra %d5,15b
	move.b #0x86,0x400(%a5)   | DDRB: data in
	moveq #0,%d2
	moveq #7,%d5
17:	move.b #0x02,(%a5)
	move.b #0x00,(%a5)        | clock low: the chip presents a bit
	move.b (%a5),%d0
	lsl.b #1,%d2
	and.b #1,%d0
	or.b %d0,%d2
	dbra %d5,17b
	move.b %d2,0x40d
	move.b #0x87,0x400(%a5)
	move.b #0x07,(%a5)        | disabled

	| the disk: select ID 6, READ(6) of block 2 by pseudo-DMA into 0x1000
	move.b #0xff,0x40e        | no answer
	lea 0x580000,%a4          | the 5380: reads on the even byte, writes on the odd
	move.b #0x40,1(%a4)       | output data: ID 6
	move.b #0x05,0x11(%a4)    | assert data and SEL
	btst #6,0x40(%a4)         | BSY
	beq.s 22f
	move.b #0x01,0x11(%a4)
	lea cmd,%a1
	moveq #6-1,%d5
19:	move.b (%a1)+,0x201(%a4)  | pseudo-DMA out
	dbra %d5,19b
	move.b 0x40(%a4),%d0      | bus status: data in (I/O alone) or not
	and.b #0x1c,%d0
	cmp.b #0x04,%d0
	bne.s 21f
	lea 0x1000,%a0
	move.w #512-1,%d5
20:	move.b 0x260(%a4),(%a0)+  | pseudo-DMA in
	dbra %d5,20b
21:	move.b (%a4),0x40e        | status
	move.b #0x11,0x11(%a4)
	move.b #0x01,0x11(%a4)
	move.b (%a4),0x40f        | message
	move.b #0x11,0x11(%a4)
	move.b #0x00,0x11(%a4)
22:
	cmp.b #0x80,0x400
	bne.s loop
	clr.b 0x400
loop:
.ifdef REDRAW
	bsr draw
.endif
	btst #1,0x1a00(%a5)       | CA1: a vertical blank
	beq.s loop
	move.b #0x02,0x1a00(%a5)
	addq.l #1,0x410
	bra.s loop

	| the screen: word n of the main buffer is n x 40503
draw:
	move.l 0x408,%a0
	sub.l #0x5900,%a0
	moveq #0,%d4
	move.w #342*32-1,%d5
5:	move.w %d4,%d3
	mulu.w #40503,%d3
	move.w %d3,(%a0)+
	addq.w #1,%d4
	dbra %d5,5b
	rts

unexpected:
	move.l 2(%sp),0x404
	move.b #0x7f,0x400
18:	stop #0x2700
	bra.s 18b
sizes:
	.long 0x20000, 0x80000, 0x100000, 0x200000, 0
traps:
	.word 0xa9f0, 0xa01a, 0x4e75
cmd:
	.byte 0x08, 0, 0, 2, 1, 0
)";

// The benchmark's form: the screen drawn again and again, the sound on.
inline std::string mac_standin_drawing()
{
	return std::string("\t.set REDRAW, 1\n") + mac_standin_source;
}
