// oricrom.h - a BASIC ROM of the tests' own for the Oric family (16 KB at
// 0xC000, assembled at test time with ca65), and the program of ours that
// prints and plays, for the tests and bench_oric.
//
// The ROM holds the marker 0xB0 at 0xC000, 0xB1 at 0xE000 and 0xB2 at
// 0xF800; its reset writes 0x42 to 0x0010, counts in 0x0011 and runs the
// body given.
#pragma once

#include <string>

inline std::string oric_basic_source(const std::string &body = "forever: jmp forever\n")
{
	return "\t.org $c000\n"
	       "\t.byte $b0\n"
	       "irq:\trti\n"
	       "nmi:\trti\n"
	       "\t.res $c100-*, $ea\n"
	       "reset:\tsei\n\tcld\n\tldx #$ff\n\ttxs\n\tlda #$42\n\tsta $10\n\tinc $11\n" +
	       body +
	       "\t.res $e000-*, $ea\n"
	       "\t.byte $b1\n"
	       "\t.res $f800-*, $ea\n"
	       "\t.byte $b2\n"
	       "\t.res $fffa-*, $ea\n"
	       "\t.word nmi, reset, irq\n";
}

// Printing and playing: the standard character set at 0xB400 built as
// (character XOR 9 x row) AND 0x3F, the sound chip's tone A at period
// ORIC_PRINT_TONE_PERIOD, full volume, then for ever the 28 text rows
// rewritten: cell 0 the ink (row AND 6) OR 1, cell x the character 0x20 +
// ((row + x) AND 0x3F).
constexpr int ORIC_PRINT_TONE_PERIOD = 250;

inline const char *oric_print_and_play_body()
{
	return R"(	lda #$ff
	sta $0303
	lda #$cc
	sta $030c
	lda #$00
	sta $00
	lda #$b4
	sta $01
	ldx #0
cs:	ldy #0
csr:	tya
	sta $02
	asl
	asl
	asl
	clc
	adc $02
	sta $02
	txa
	eor $02
	and #$3f
	sta ($00),y
	iny
	cpy #8
	bne csr
	lda $00
	clc
	adc #8
	sta $00
	bcc :+
	inc $01
:	inx
	bpl cs
	ldx #0
	lda #250
	jsr ayw
	ldx #1
	lda #0
	jsr ayw
	ldx #7
	lda #$7e
	jsr ayw
	ldx #8
	lda #$0f
	jsr ayw
print:	lda #$80
	sta $00
	lda #$bb
	sta $01
	lda #0
	sta $03
prow:	ldy #0
	lda $03
	and #$06
	ora #$01
	sta ($00),y
	iny
pcell:	tya
	clc
	adc $03
	and #$3f
	clc
	adc #$20
	sta ($00),y
	iny
	cpy #40
	bne pcell
	lda $00
	clc
	adc #40
	sta $00
	bcc :+
	inc $01
:	inc $03
	lda $03
	cmp #28
	bne prow
	jmp print
; the sound chip's register X gets A: the number latched, then the data
ayw:	pha
	stx $030f
	lda #$ce
	sta $030c
	lda #$ee
	sta $030c
	lda #$ce
	sta $030c
	lda #$cc
	sta $030c
	pla
	sta $030f
	lda #$ec
	sta $030c
	lda #$cc
	sta $030c
	rts
)";
}
