// c128_c65.h - the C65's row of bench_c128: `drux c65` on our system ROM
// (tests/support/c65rom.h), the 4510 at full speed (3.5 MHz) with the
// VIC-III drawing 40-column text that scrolls a pixel a frame under eight
// moving sprites and both SIDs playing three voices each, against the 6502
// runner's plain loop on the 4510 at 3.5 MHz for the same emulated time.
// The goal is 15 times real time: the VIC-III draws a line per raster step,
// not per cycle.
#pragma once

#include "bare6502.h"
#include "c65rom.h"
#include "systembench.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

constexpr const char c65_bench_body[] = R"(
        lda #$40                ; full speed
        sta $d031
        lda #$1b
        sta $d011
        lda #$24                ; text at 0800h, characters at 1000h
        sta $d018
        lda #$06
        sta $d020
        ldx #0
fill:   txa
        sta $0800,x
        sta $0900,x
        sta $0a00,x
        sta $0b00,x
        sta $d800,x
        sta $d900,x
        sta $da00,x
        sta $db00,x
        inx
        bne fill
        ldx #63                 ; sprite data at 0C00h (pointer 30h)
        lda #$ff
sdata:  sta $0c00,x
        dex
        bpl sdata
        ldx #7
sprite: lda #$30
        sta $0bf8,x
        txa
        sta $d027,x
        dex
        bpl sprite
        lda #$ff
        sta $d015
        lda #$0f                ; both SIDs: volume, three voices each
        sta $d418
        sta $d438
        ldx #0
voice:  lda #$00
        sta $d405,x
        sta $d425,x
        lda #$f0
        sta $d406,x
        sta $d426,x
        lda #$08
        sta $d403,x
        sta $d423,x
        txa
        asl
        adc #$10
        sta $d401,x
        sta $d421,x
        lda #$41
        sta $d404,x
        sta $d424,x
        txa
        clc
        adc #7
        tax
        cpx #21
        bne voice
frame:  lda $d012               ; once a frame, at line 0
        bne frame
wait:   lda $d012
        beq wait
        inc $f0
        lda $f0
        and #7
        ora #$08
        sta $d016
        ldx #0
        ldy #0
move:   lda $f0
        clc
        adc offsets,y
        sta $d000,x
        lda #$60
        clc
        adc offsets,y
        sta $d001,x
        inx
        inx
        iny
        cpy #8
        bne move
        jmp frame
offsets: .byte 0, 24, 48, 72, 96, 120, 144, 168
)";

// Writes the C65's ROM set and the bare loop under base and appends its row;
// appends nothing (with the reason on stderr) when a program does not assemble.
inline void c128_c65_rows(const std::string &base, std::vector<systembench_row> &rows)
{
	std::string error;
	const std::vector<uint8_t> rom = c65_rom_image(c65_bench_body, "irq:\nnmi:    rti\n", &error);
	std::vector<uint8_t> bare;
	if (rom.empty())
	{
		std::fprintf(stderr, "bench_c128: %s\n", error.c_str());
		return;
	}
	if (!bench_assemble_6502("bench_c128", bare6502_source, 0x8000, bare))
		return;
	std::system(("mkdir -p '" + base + "/c65'").c_str());
	bench_write_file(base + "/c65/910111.bin", rom);
	bench_write_bare6502(base + "/bare4510.bin", bare);
	rows.push_back({ "c65", base, "c65", "-rompath .", "bare 4510 loop (cpu6502run)",
	                 [base](int n) { return bench_bare6502_percent(base + "/bare4510.bin", "m4510", 3.5, n); },
	                 1500.0 });
}
