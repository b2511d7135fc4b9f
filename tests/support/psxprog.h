// psxprog.h - the PlayStation tests' and bench's own code: a BIOS stand-in
// (512 KB, little-endian MIPS I at BFC00000) and PS-X EXE images of
// programs assembled at test time.
//
// The BIOS sets the stack, copies its idle loop to 80030000 and jumps
// there, where a pending quickload takes over. The idle loop stores
// kPsxBiosMark at kPsxBiosWord and spins. Programs report through the
// status block sysrun reads at kPsxStatus: the result byte, then DE B0 61
// (psx_pass / psx_fail below).
#pragma once

#include "assembler.h"

#include <cstdint>
#include <string>
#include <vector>

const uint32_t kPsxBios = 0xbfc00000;
const uint32_t kPsxBiosSize = 0x80000;
const uint32_t kPsxExeOrg = 0x80010000;
const uint32_t kPsxStatus = 0x00001000;     // physical, in main RAM
const uint32_t kPsxBiosWord = 0x00001010;
const uint32_t kPsxBiosMark = 0xb105b105;

inline const char *psx_bios_source()
{
	return R"(
	.set noat
	lui   $sp, 0x801f
	ori   $sp, $sp, 0xfff0
	lui   $8, %hi(idle)
	addiu $8, $8, %lo(idle)
	lui   $9, %hi(idle_end)
	addiu $9, $9, %lo(idle_end)
	lui   $10, 0x8003
1:	lw    $11, 0($8)
	addiu $8, $8, 4
	sw    $11, 0($10)
	bne   $8, $9, 1b
	addiu $10, $10, 4
	lui   $8, 0x8003
	jr    $8
	nop
idle:
	lui   $8, 0x8000
	lui   $9, 0xb105
	ori   $9, $9, 0xb105
	sw    $9, 0x1010($8)
2:	b     2b
	nop
idle_end:
)";
}

// The macros a program's source may use: pass and fail store the status
// block; poke stores a word at an address.
inline std::string psx_program_source(const std::string &body)
{
	return R"(
	.set noat
	.macro status value
	lui   $26, 0x8000
	lui   $27, 0x61b0
	ori   $27, $27, 0xde00 | \value
	sw    $27, 0x1000($26)
	.endm
	.macro pass
	status 0
	.endm
	.macro fail code
	status \code
	.endm
	.macro poke addr, value
	li    $26, \value
	li    $27, \addr
	sw    $26, 0($27)
	.endm
)" + body;
}

inline void psx_put32(std::vector<uint8_t> &bytes, size_t at, uint32_t value)
{
	for (int i = 0; i < 4; i++)
		bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
}

// A PS-X EXE of the text at org starting at pc, with gp and the stack.
inline std::vector<uint8_t> psx_exe(const std::vector<uint8_t> &text, uint32_t org, uint32_t pc, uint32_t gp = 0,
                                    uint32_t stack = 0x801fff00, uint32_t stack_size = 0)
{
	std::vector<uint8_t> exe(2048, 0);
	const char magic[] = "PS-X EXE";
	for (int i = 0; i < 8; i++)
		exe[size_t(i)] = uint8_t(magic[i]);
	psx_put32(exe, 16, pc);
	psx_put32(exe, 20, gp);
	psx_put32(exe, 24, org);
	psx_put32(exe, 28, uint32_t(text.size()));
	psx_put32(exe, 48, stack);
	psx_put32(exe, 52, stack_size);
	exe.insert(exe.end(), text.begin(), text.end());
	return exe;
}

// A program that draws every frame: a fill, a Gouraud quad, a semi-
// transparent textured quad and a semi-transparent Gouraud triangle through
// a DMA channel 2 list, a flat triangle through the GPU port, the ordering
// table cleared by DMA channel 6, and root counters 0 and 2 firing. The
// shapes move with the frame count, kept at kPsxFrameCount.
const uint32_t kPsxFrameCount = 0x00001020;

inline std::string psx_draw_program_body()
{
	return R"(
	lui   $16, 0x1f80
	sw    $0, 0x1814($16)
	li    $8, 0x03000000
	sw    $8, 0x1814($16)
	li    $8, 0x08000001
	sw    $8, 0x1814($16)
	li    $8, 0x05000000
	sw    $8, 0x1814($16)
	li    $8, 0xe1000600
	sw    $8, 0x1810($16)
	li    $8, 0xe3000000
	sw    $8, 0x1810($16)
	li    $8, 0xe403bd3f
	sw    $8, 0x1810($16)
	li    $8, 0xe5000000
	sw    $8, 0x1810($16)
	li    $8, 0xa0000000        # a 64 x 64 texture at 320,0
	sw    $8, 0x1810($16)
	li    $8, 0x00000140
	sw    $8, 0x1810($16)
	li    $8, 0x00400040
	sw    $8, 0x1810($16)
	li    $9, 2048
	li    $10, 0x12345
1:	sll   $11, $9, 5
	xor   $11, $11, $10
	sw    $11, 0x1810($16)
	addiu $9, $9, -1
	bnez  $9, 1b
	nop
	li    $8, 0x08000800        # DMA channels 2 and 6
	sw    $8, 0x10f0($16)
	li    $8, 0x00c40000        # their interrupts and the master enable
	sw    $8, 0x10f4($16)
	li    $8, 0x800             # counter 0: every 0x800 ticks
	sw    $8, 0x1108($16)
	li    $8, 0x58
	sw    $8, 0x1104($16)
	li    $8, 0x1000            # counter 2: every 0x1000 eighths
	sw    $8, 0x1128($16)
	li    $8, 0x258
	sw    $8, 0x1124($16)
	li    $8, 0x59              # vblank, DMA, counters 0 and 2
	sw    $8, 0x1074($16)
	move  $17, $0
	li    $18, 1
	lui   $19, 0x8000
frame:
2:	lw    $8, 0x1070($16)       # wait for vblank, acknowledging the rest
	nop
	andi  $9, $8, 1
	beqz  $9, 2b
	sw    $18, 0x1070($16)
	sw    $0, 0x1070($16)
	addiu $17, $17, 1
	sw    $17, 0x1020($19)
	li    $8, 0x10003c          # ordering table of 16 at 0x100000
	sw    $8, 0x10e0($16)
	li    $8, 16
	sw    $8, 0x10e4($16)
	li    $8, 0x11000002
	sw    $8, 0x10e8($16)
	lui   $20, 0x8011
	andi  $21, $17, 0x3f
	li    $8, 0x03110010        # fill 320 x 240, red from the frame count
	sw    $8, 0($20)
	sll   $9, $17, 2
	andi  $9, $9, 0xff
	lui   $10, 0x0200
	or    $9, $9, $10
	sw    $9, 4($20)
	sw    $0, 8($20)
	li    $8, 0x00f00140
	sw    $8, 12($20)
	li    $8, 0x08110040        # Gouraud quad
	sw    $8, 0x10($20)
	li    $8, 0x380000ff
	sw    $8, 0x14($20)
	li    $8, 0x000a000a
	addu  $8, $8, $21
	sw    $8, 0x18($20)
	li    $8, 0x0000ff00
	sw    $8, 0x1c($20)
	li    $8, 0x000a00d2
	addu  $8, $8, $21
	sw    $8, 0x20($20)
	li    $8, 0x00ff0000
	sw    $8, 0x24($20)
	li    $8, 0x00a0000a
	addu  $8, $8, $21
	sw    $8, 0x28($20)
	li    $8, 0x00ffffff
	sw    $8, 0x2c($20)
	li    $8, 0x00a000d2
	addu  $8, $8, $21
	sw    $8, 0x30($20)
	li    $8, 0x09110070        # semi-transparent textured quad, 15-bit texels
	sw    $8, 0x40($20)
	li    $8, 0x2e808080
	sw    $8, 0x44($20)
	li    $8, 0x0028003c
	addu  $8, $8, $21
	sw    $8, 0x48($20)
	sw    $0, 0x4c($20)
	li    $8, 0x002800dc
	addu  $8, $8, $21
	sw    $8, 0x50($20)
	li    $8, 0x0125009f
	sw    $8, 0x54($20)
	li    $8, 0x00c8003c
	addu  $8, $8, $21
	sw    $8, 0x58($20)
	li    $8, 0x00009f00
	sw    $8, 0x5c($20)
	li    $8, 0x00c800dc
	addu  $8, $8, $21
	sw    $8, 0x60($20)
	li    $8, 0x00009f9f
	sw    $8, 0x64($20)
	li    $8, 0x06ffffff        # semi-transparent Gouraud triangle, the last
	sw    $8, 0x70($20)
	li    $8, 0x320000ff
	sw    $8, 0x74($20)
	li    $8, 0x00140096
	addu  $8, $8, $21
	sw    $8, 0x78($20)
	li    $8, 0x0000ff00
	sw    $8, 0x7c($20)
	li    $8, 0x00e60014
	addu  $8, $8, $21
	sw    $8, 0x80($20)
	li    $8, 0x00ff0000
	sw    $8, 0x84($20)
	li    $8, 0x00e6012c
	sw    $8, 0x88($20)
	li    $8, 0x110000          # channel 2 walks the list
	sw    $8, 0x10a0($16)
	sw    $0, 0x10a4($16)
	li    $8, 0x01000401
	sw    $8, 0x10a8($16)
	li    $8, 0x20ffff00        # a flat triangle through the port
	sw    $8, 0x1810($16)
	li    $8, 0x00b40104
	sw    $8, 0x1810($16)
	li    $8, 0x00e6013a
	sw    $8, 0x1810($16)
	li    $8, 0x00e600ce
	sw    $8, 0x1810($16)
	b     frame
	nop
)";
}
