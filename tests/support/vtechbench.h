// vtechbench.h - the CreatiVision and Socrates programs the speed benchmark
// runs (drux SYSTEM -nothrottle -video none -nosound): the files of each
// record's ROM set, the media beside them and the options that mount them.
// Built with the outside assemblers (assembler.h); empty on a failure,
// which is printed.
//
// CreatiVision: our BIOS (crvisionbios.h) and a 4 KB cartridge that turns
// the frame interrupt on, fills the pattern and colour tables and, each
// frame, rewrites the TMS9928A's name table and sends a tone byte to the SN76489 through the PIA.
// Socrates: a ROM that redraws the 60 KB bitmap in video RAM over and over
// with the frame interrupt on; the interrupt reads the status and the key
// queue.
#pragma once

#include "assembler.h"
#include "crvisionbios.h"
#include "socratesfill.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

struct vtech_bench_files
{
	std::map<std::string, std::vector<uint8_t>> roms;    // by file name, in the record's directory
	std::map<std::string, std::vector<uint8_t>> media;   // beside the ROM path
	std::string options;
};

inline std::vector<uint8_t> vtech_bench_assemble(asm_target target, const std::string &source, uint32_t org)
{
	const asm_outcome out = asm_assemble(target, source, org);
	if (out.status != asm_status::ok)
	{
		std::fprintf(stderr, "vtechbench: %s\n", out.message.c_str());
		return {};
	}
	return out.program.bytes;
}

inline std::string crvision_bench_cart_source()
{
	return std::string(R"(
	.setcpu "6502"
	.org $b000
start:
	sei
	cld
	ldx #$ff
	txs
)") + crvision_pia_b_output() + R"(
	lda #$c0
	sta $3001
	lda #$81
	sta $3001
	lda #$e0
	sta $3001
	lda #$81
	sta $3001
	lda #$06
	sta $3001
	lda #$82
	sta $3001
	lda #$80
	sta $3001
	lda #$83
	sta $3001
	lda #$00
	sta $3001
	lda #$84
	sta $3001
	lda #$00
	sta $3001
	lda #$40
	sta $3001
	ldx #8
	ldy #0
patterns:
	tya
	sta $3000
	iny
	bne patterns
	dex
	bne patterns
	lda #$00
	sta $3001
	lda #$60
	sta $3001
	ldy #32
colours:
	tya
	ora #$41
	sta $3000
	dey
	bne colours
	cli
	ldy #0
frame:
	lda $09
wait:
	cmp $09
	beq wait
	sei
	lda #$00
	sta $3001
	lda #$58
	sta $3001
	ldx #3
	iny
	sty $10
page:
	ldy #0
name:
	tya
	adc $10
	sta $3000
	iny
	bne name
	dex
	bne page
	ldy $10
	lda $10
	and #$0f
	ora #$80
	sta $1002
	cli
	jmp frame
	.res $bfe8 - *, $ff
	.word start
	.res $c000 - *, $ff
)";
}

inline vtech_bench_files crvision_bench_files()
{
	const std::vector<uint8_t> bios = vtech_bench_assemble(ASM_6502, crvision_bios_source(), 0xf800);
	const std::vector<uint8_t> cart = vtech_bench_assemble(ASM_6502, crvision_bench_cart_source(), 0xb000);
	if (bios.size() != 0x800 || cart.size() != 0x1000)
		return {};
	return { { { "crvision.u20", bios } }, { { "bench.bin", cart } }, "-cart bench.bin" };
}

inline std::string socrates_bench_source()
{
	return std::string(R"(
	org 0
	jp start
	org 038h
	push af
	in a,(40h)
	in a,(50h)
	in a,(51h)
	out (50h),a
	pop af
	ei
	reti
	org 100h
start	di
	ld a,0ch
	out (08h),a
	ld sp,0f7f0h
	im 1
	ei
	ld e,0
redraw	inc e
)") + socrates_fill_source() + R"(
	ld a,e
	out (20h),a
	jr redraw
)";
}

inline vtech_bench_files socrates_bench_files()
{
	std::vector<uint8_t> rom = vtech_bench_assemble(ASM_Z80, socrates_bench_source(), 0);
	if (rom.empty())
		return {};
	rom.resize(0x40000, 0xff);
	return { { { "27-00817-000-000.u1", rom } }, {}, "" };
}
