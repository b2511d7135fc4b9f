// jagstandin.h - the Jaguar programs of the tests and the benchmark, as
// sources for GNU as: the boot-ROM stand-in "jagboot.rom" (68000 code at
// E00000 that starts a hand-encoded GPU program, then the cartridge at the
// address in 800404), the picture program and the quickload header.
//
// The status byte (sysrun -status 800): 80h with DE B0 61 behind it while
// running, 0 when the program passed. The GPU program writes 600D600D at
// kJagGpuMark.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

const uint32_t kJagStatus = 0x800;
const uint32_t kJagGpuMark = 0x808;

// The GPU's program, hand-encoded: movei #$600D600D,r1; movei #$808,r2;
// store r1,(r2); jr self; nop.
inline const std::vector<uint16_t> jag_gpu_program = {
	0x9801, 0x600d, 0x600d, 0x9802, 0x0808, 0x0000, 0xbc41, 0xd7e0, 0xe400, 0xe400,
};

inline std::string jag_gpu_words()
{
	std::string text = "\t.word ";
	for (size_t i = 0; i < jag_gpu_program.size(); i++)
		text += (i ? "," : "") + std::to_string(jag_gpu_program[i]);
	return text + "\n";
}

inline std::string jag_boot_source()
{
	return R"(
	.long 0x001ff000
	.long start
	.org 0x400
start:
	move.w #0x2700,%sr
	lea 0x1ff000,%sp
	move.l #0x80deb061,0x800
	lea gpu_code,%a0
	lea 0xf03000,%a1
	move.w #(gpu_end-gpu_code)/2-1,%d0
1:	move.w (%a0)+,(%a1)+
	dbra %d0,1b
	move.l #0xf03000,0xf02110
	move.l #1,0xf02114
	move.l 0x800404,%d0
	beq.s idle
	move.l %d0,%a0
	jmp (%a0)
idle:
	bra.s idle
	.align 4
gpu_code:
)" + jag_gpu_words() + R"(gpu_end:
)";
}

// A program's end: the status byte to 0 (passed) with its signature, then idle.
inline const char *const jag_pass = "\tmove.l #0x00deb061,0x800\n9:\tbra.s 9b\n";

// A 0x601B quickload header (36 bytes) for code that starts at start.
inline std::string jag_601b_header(uint32_t start)
{
	std::string h(36, '\0');
	h[0] = 0x60;
	h[1] = 0x1b;
	h[0x14] = 0;
	h[0x15] = 0;
	h[0x16] = char(start >> 24);
	h[0x17] = char(start >> 16);
	h[0x18] = char(start >> 8);
	h[0x19] = char(start);
	return h;
}

// The cartridge program of the picture tests and the benchmark: RGB16 with the video interrupt at
// line 260 rebuilding the object list each frame, a branch, a 16-bit bitmap
// and an 8-bit one through the colour table at a negative XPOS.
inline std::string jag_picture_program(int pixel_width)
{
	return std::string(R"(
	move.w #0x2700,%sr
	lea 0x1ff000,%sp
	move.l #isr,0x100
	| 16-bit data at 20000: 32 lines of 16 pixels, (line << 11) | (col << 6) | 0x15
	lea 0x20000,%a0
	moveq #0,%d1
1:	moveq #0,%d2
2:	move.w %d1,%d0
	lsl.w #5,%d0
	or.w %d2,%d0
	lsl.w #6,%d0
	or.w #0x15,%d0
	move.w %d0,(%a0)+
	addq.w #1,%d2
	cmp.w #16,%d2
	bne.s 2b
	addq.w #1,%d1
	cmp.w #32,%d1
	bne.s 1b
	| 8-bit data at 21000: 16 pixels 0..15
	lea 0x21000,%a0
	moveq #0,%d0
3:	move.b %d0,(%a0)+
	addq.b #1,%d0
	cmp.b #16,%d0
	bne.s 3b
	| colour table entry n = n * 0x0842
	lea 0xf00400,%a0
	moveq #0,%d0
	moveq #0,%d1
4:	move.w %d1,(%a0)+
	add.w #0x0842,%d1
	addq.w #1,%d0
	cmp.w #16,%d0
	bne.s 4b
	bsr copylist
	move.w #84,0xf00038
	move.w #84,0xf0003a
	move.w #804,0xf0003c
	move.w #0,0xf00046
	move.w #0x0280,0xf00058
	move.w #522,0xf0004e
	move.w #0x0001,0xf000e0
	move.w #0x0000,0xf00020
	move.w #0x0001,0xf00022
	move.w #)") + std::to_string(0x0007 | (pixel_width - 1) << 10) + R"(,0xf00028
	move.w #0x2000,%sr
	move.b #0,0x800
9:	bra.s 9b
isr:
	bsr copylist
	move.w #0x0101,0xf000e0
	rte
copylist:
	lea list,%a0
	lea 0x10000,%a1
	moveq #15,%d0
5:	move.l (%a0)+,(%a1)+
	dbra %d0,5b
	rts
	.align 8
list:
	| branch, condition 0, YPOS 7FF, to 10010; then a stop it skips
	.long 0x10010 >> 3 >> 8, ((0x10010 >> 3 & 0xff) << 24) + (0x7ff << 3) + 3
	.long 0, 4
	| 16-bit bitmap: YPOS 54, HEIGHT 30, XPOS 20, DWIDTH = IWIDTH = 4, link 10020
	.long (0x20000 >> 3 << 11) + (0x10020 >> 3 >> 8), ((0x10020 >> 3 & 0xff) << 24) + (30 << 14) + (54 << 3)
	.long 0, (4 << 28) + (4 << 18) + (1 << 15) + (4 << 12) + 20
	| 8-bit bitmap: YPOS 100, HEIGHT 8, XPOS -8, IWIDTH 2, DWIDTH 0, TRANS
	.long (0x21000 >> 3 << 11) + (0x10030 >> 3 >> 8), ((0x10030 >> 3 & 0xff) << 24) + (8 << 14) + (100 << 3)
	.long (1 << 15) + 0, (2 << 28) + (0 << 18) + (1 << 15) + (3 << 12) + 0xff8
	.long 0, 4
	.long 0, 4
)";
}
