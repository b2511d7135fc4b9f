// atarist.h - the operating-system stand-in of the Atari ST family's tests
// and benchmark, for GNU as at 0xFC0000 ("tos104.img" of the ST and Mega ST)
// or 0xE00000 ("tos162.img" of the STE): it listens on the keyboard ACIA,
// sets the palette and the resolution, draws a picture at 0x10000, counts
// display lines through timer B of the MFP, sounds a tone on the YM2149's
// channel A, reads sector 2 of track 0 of drive 0 through the floppy DMA,
// and reports through a status byte in RAM. Beside it, the keyboard
// processor's ROM: HD6301 code sending 0xF1 through its serial unit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The status byte (sysrun -status 400): 0x80 with DE B0 61 behind it while
// running, 0 when done, 0x7F after an unexpected exception (its stacked PC
// at kStTrapPc), 0x7E when the floppy read timed out.
const uint32_t kStStatus = 0x400;
const uint32_t kStTrapPc = 0x408;
const uint32_t kStVblanks = 0x40c;     // long: vertical blank interrupts
const uint32_t kStTimerB = 0x410;      // long: timer B interrupts (one per 10 lines)
const uint32_t kStKeyboard = 0x414;    // byte: the keyboard processor's byte, 0xFF for none
const uint32_t kStFdcStatus = 0x415;   // byte: the WD1772's status after the read
const uint32_t kStDmaStatus = 0x416;   // word: the DMA status after the read
const uint32_t kStSector = 0x20000;    // 512 bytes: the sector read
const uint32_t kStScreen = 0x10000;    // 32000 bytes: the picture
const uint32_t kStRomBase = 0xfc0000;
const uint32_t kSteRomBase = 0xe00000;
const int kStTonePeriod = 100;         // the YM2149's channel A period

// The palette the stand-in sets, ST form (the STE reads the same words in its
// own form).
inline const uint16_t st_palette[16] = { 0x000, 0x700, 0x070, 0x007, 0x770, 0x077, 0x707, 0x777,
	                                     0x111, 0x222, 0x333, 0x444, 0x555, 0x666, 0x123, 0x765 };

// Word i of the picture.
inline uint16_t st_picture_word(int i) { return uint16_t((i * 0x9e37 + 0x5a5a) ^ (i >> 3)); }

// The stand-in for a resolution (0 low, 1 medium, 2 high, 3 none); with
// redraw it draws the picture again without pause after its verdict (the
// benchmark's form) instead of idling.
inline std::string st_standin_source(int mode, bool redraw = false)
{
	std::string s = "\t.equ MODE, " + std::to_string(mode) + "\n\t.equ PERIOD, " + std::to_string(kStTonePeriod) +
	                "\n\t.equ REDRAW, " + std::string(redraw ? "1" : "0") + "\n";
	s += R"(
	.long 0x00070000
	.long start
start:
	move.w #0x2700,%sr
	lea 0x70000,%sp
	| the keyboard ACIA first: the keyboard processor talks at once
	move.b #0x03,0xfffc00      | master reset
	move.b #0x16,0xfffc00      | divide by 64, 8N1, no interrupts
	lea 8,%a0                  | vectors 2-255 to the trap
	move.w #253,%d0
1:	move.l #unexpected,(%a0)+
	dbra %d0,1b
	move.l #vbl,0x70           | level 4 autovector
	move.l #timer_b,0x120      | MFP vector 0x48: timer B
	move.l #0x80deb061,0x400
	clr.l 0x404
	clr.l 0x40c
	clr.l 0x410
	move.b #0xff,0x414

	| palette, base 0x010000, 50 Hz, the resolution
	lea 0xff8240,%a0
	lea palette(%pc),%a1
	moveq #15,%d0
2:	move.w (%a1)+,(%a0)+
	dbra %d0,2b
	move.b #0x01,0xff8201
	move.b #0x00,0xff8203
	move.b #0x02,0xff820a
	move.b #MODE,0xff8260

	bsr draw
	bra.s mfp

	| the picture: word i = (i * 0x9e37 + 0x5a5a) ^ (i >> 3)
draw:
	lea 0x10000,%a0
	moveq #0,%d1               | i
3:	move.w %d1,%d2
	mulu #0x9e37,%d2
	add.w #0x5a5a,%d2
	move.w %d1,%d3
	lsr.w #3,%d3
	eor.w %d3,%d2
	move.w %d2,(%a0)+
	addq.w #1,%d1
	cmp.w #16000,%d1
	bne.s 3b
	rts

	| MFP: vectors from 0x40 with software end of interrupt; timer B counts
	| ten display-enable falling edges
mfp:
	move.b #0x48,0xfffa17      | VR
	move.b #0x00,0xfffa03      | AER
	move.b #10,0xfffa21        | TBDR
	move.b #0x08,0xfffa1b      | TBCR: event count
	move.b #0x01,0xfffa07      | IERA: timer B
	move.b #0x01,0xfffa13      | IMRA

	| YM2149: tone A on, ports out, drive 0 side 0
	move.b #7,0xff8800
	move.b #0xfe,0xff8802
	move.b #0,0xff8800
	move.b #PERIOD,0xff8802
	move.b #1,0xff8800
	move.b #0,0xff8802
	move.b #8,0xff8800
	move.b #15,0xff8802
	move.b #14,0xff8800
	move.b #0x05,0xff8802

	| the floppy: restore, then read sector 2 by DMA to 0x20000
	move.w #0x080,0xff8606     | command register
	move.w #0x08,0xff8604      | restore, no spin-up
	bsr wait_fdc
	move.w #0x080,0xff8606
	move.w 0xff8604,%d0        | status: clears the interrupt
	move.b #0x00,0xff860d      | address low, middle, high
	move.b #0x00,0xff860b
	move.b #0x02,0xff8609
	move.w #0x190,0xff8606     | direction flip clears the DMA
	move.w #0x090,0xff8606     | sector count register
	move.w #1,0xff8604
	move.w #0x084,0xff8606     | sector register
	move.w #2,0xff8604
	move.w #0x080,0xff8606
	move.w #0x88,0xff8604      | read sector, no spin-up
	bsr wait_fdc
	move.w 0xff8606,0x416      | DMA status
	move.w #0x080,0xff8606
	move.w 0xff8604,%d0
	move.b %d0,0x415

	| the keyboard processor's byte
	move.l #200000,%d0
4:	btst #0,0xfffc00
	bne.s 5f
	subq.l #1,%d0
	bne.s 4b
	bra.s 6f
5:	move.b 0xfffc02,0x414
6:
	| interrupts on: count ten frames
	move.w #0x2300,%sr
7:	cmp.l #10,0x40c
	bcs.s 7b
	move.b #0,0x400
loop:
	.if REDRAW
	bsr draw
	.else
	stop #0x2300
	.endif
	bra.s loop

wait_fdc:
	move.l #2000000,%d0
8:	btst #5,0xfffa01           | GPIP 5: the WD1772's interrupt
	bne.s 9f
	subq.l #1,%d0
	bne.s 8b
	move.b #0x7e,0x400
10:	bra.s 10b
9:	rts

vbl:
	addq.l #1,0x40c
	rte
timer_b:
	addq.l #1,0x410
	move.b #0xfe,0xfffa0f      | ISRA: end of interrupt
	rte
unexpected:
	move.l 2(%sp),0x408
	move.b #0x7f,0x400
11:	bra.s 11b

palette:
)";
	for (uint16_t c : st_palette)
		s += "\t.word " + std::to_string(c) + "\n";
	return s;
}

// The keyboard processor's ROM, 4 KB at 0xF000 (hand-encoded HD6301 code;
// st_ikbd_listing is what the 6800 disassembler must make of it).
inline const uint8_t st_ikbd_code[] = {
	0x8e, 0x00, 0xff,   // F000 lds #$00FF
	0x86, 0x10,         // F003 ldaa #$10
	0x97, 0x01,         // F005 staa $01      port 2 DDR: bit 4 out
	0x86, 0x05,         // F007 ldaa #$05
	0x97, 0x10,         // F009 staa $10      RMCR: E/128, internal clock
	0x86, 0x02,         // F00B ldaa #$02
	0x97, 0x11,         // F00D staa $11      TRCSR: transmit enable
	0x96, 0x11,         // F00F ldaa $11
	0x85, 0x20,         // F011 bita #$20
	0x27, 0xfa,         // F013 beq $F00F     until TDRE
	0x86, 0xf1,         // F015 ldaa #$F1
	0x97, 0x13,         // F017 staa $13      TDR
	0x20, 0xfe,         // F019 bra $F019
};
inline const char *const st_ikbd_listing[] = {
	"lds  #$00FF", "lda  #$10", "sta  $01", "lda  #$05", "sta  $10", "lda  #$02", "sta  $11",
	"lda  $11", "bita #$20", "beq  $F00F", "lda  #$F1", "sta  $13", "bra  $F019",
};

inline std::vector<uint8_t> st_ikbd_rom()
{
	std::vector<uint8_t> rom(0x1000, 0xff);
	for (size_t i = 0; i < sizeof(st_ikbd_code); i++)
		rom[i] = st_ikbd_code[i];
	rom[0xffe] = 0xf0;   // reset vector F000
	rom[0xfff] = 0x00;
	return rom;
}

// Byte i of linear sector n of the test disk.
inline uint8_t st_disk_byte(int sector, int i) { return uint8_t(sector * 7 + i * 13 + (i >> 8)); }

// A double-sided disk of 80 tracks of 9 sectors, its geometry in the boot
// sector; sectors and sides of 0 give the image the format refuses.
inline std::string st_disk_image(int sectors = 9, int sides = 2, size_t size = 80 * 2 * 9 * 512)
{
	std::string image(size, '\0');
	for (size_t k = 0; k < size; k++)
		image[k] = char(st_disk_byte(int(k / 512), int(k % 512)));
	if (size >= 512)
	{
		const int total = 80 * 9 * 2;
		image[0x13] = char(total & 0xff);
		image[0x14] = char(total >> 8);
		image[0x18] = char(sectors);
		image[0x19] = 0;
		image[0x1a] = char(sides);
		image[0x1b] = 0;
	}
	return image;
}
