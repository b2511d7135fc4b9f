// atari8bench.h - the 800XL's bench program: a stand-in OS of ours for
// "co61598b.rom" (C000-CFFF and D800-FFFF) that shows a mode-4 screen of 24
// lines with players and missiles by DMA, moves the players and changes the
// four POKEY channels' tones every frame.
#pragma once

#include "bare6502.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

constexpr const char atari8_bench_source[] = R"(
	.org $c000
reset:
	sei
	cld
	ldx #$ff
	txs
	ldx #0
fill:
	txa
	sta $4000,x          ; screen memory 4000-43FF
	sta $4100,x
	sta $4200,x
	sta $4300,x
	eor #$5a
	sta $2400,x          ; player and missile graphics (PMBASE 2000, double line)
	sta $2500,x
	sta $2600,x
	sta $2700,x
	lda dlist,x
	sta $3000,x
	inx
	bne fill
	lda #$00
	sta $d402
	lda #$30
	sta $d403            ; the display list at 3000
	lda #$e0
	sta $d409            ; characters from the OS
	lda #$20
	sta $d407            ; PMBASE
	lda #$03
	sta $d01d            ; GRACTL: players and missiles
	lda #$01
	sta $d01b            ; PRIOR
	ldx #8
colours:
	lda colour_table,x
	sta $d012,x
	dex
	bpl colours
	lda #$2e
	sta $d400            ; DMACTL: display list, players, missiles, normal width
	lda #$00
	sta $d208            ; AUDCTL
	lda #$03
	sta $d20f            ; SKCTL
	ldx #7
sound:
	lda sound_table,x
	sta $d200,x
	dex
	bpl sound
frame:
	lda $d40b
	cmp #124
	bne frame
	inc $80
	lda $80
	ldx #3
move:
	sta $d000,x          ; HPOSP0-3
	adc #30
	dex
	bpl move
	lda $80
	and #$3f
	ora #$20
	sta $d200            ; AUDF1
	eor #$1f
	sta $d204            ; AUDF3
wait:
	lda $d40b
	cmp #124
	beq wait
	jmp frame
nmi:
irq:
	rti
dlist:
	.byte $70, $70, $70, $44, $00, $40
	.byte $04, $04, $04, $04, $04, $04, $04, $04, $04, $04, $04, $04
	.byte $04, $04, $04, $04, $04, $04, $04, $04, $04, $04, $04
	.byte $41, $00, $30
colour_table:
	.byte $38, $58, $88, $c8, $28, $0e, $96, $46, $00
sound_table:
	.byte $30, $a6, $50, $a4, $70, $c6, $90, $a2
	.res $d000 - *, $ff
	.res $0800, $ff
	.res $fffa - *, $ff
	.word nmi, reset, irq
)";

// The OS image (16K) and BASIC's zeros written under dir/a800xl.
inline bool atari8_bench_write(const std::string &dir)
{
	std::vector<uint8_t> os;
	if (!bench_assemble_6502("bench_atari", atari8_bench_source, 0xc000, os))
		return false;
	if (std::system(("mkdir -p '" + dir + "/a800xl'").c_str()) != 0)
		return false;
	bench_write_file(dir + "/a800xl/co61598b.rom", os);
	bench_write_file(dir + "/a800xl/co60302a.rom", std::vector<uint8_t>(0x2000, 0));
	return true;
}
