// crvisionbios.h - the CreatiVision tests' and bench's 2 KB BIOS stand-in,
// ca65 source for F800-FFFF.
//
// The BIOS sets the PIA up (port A outputs, all high; port B inputs), puts
// the cartridge's two RAM vectors at 01FA (JMP irq1, JMP irq2) and the
// status byte at 0000 to running (0x80, DE B0 61), then jumps through the
// cartridge's entry word at BFE8. Its services sit where cc65's start-up
// code calls them: FE1F writes VDP register X with A, FF3F (IRQ) reads the
// VDP status and counts frames at 0009, FF52 returns. NMIs are counted at
// 0008. A program sets the status byte to 0 when done (sysrun -status 0);
// cc65's code keeps its zero page from 0020 and its C stack below 007A.
#pragma once

#include <cstdint>
#include <string>

constexpr uint16_t CRVISION_STATUS = 0x00;
constexpr uint16_t CRVISION_NMIS = 0x08;
constexpr uint16_t CRVISION_FRAMES = 0x09;

inline std::string crvision_bios_source()
{
	return R"(
	.setcpu "6502"
	.org $f800
reset:
	sei
	cld
	ldx #$ff
	txs
	lda #$00
	sta $1001
	sta $1003
	sta $1002
	lda #$ff
	sta $1000
	lda #$04
	sta $1001
	sta $1003
	lda #$ff
	sta $1000
	ldx #5
vectors:
	lda ramvec,x
	sta $01fa,x
	dex
	bpl vectors
	lda #0
	sta $08
	sta $09
	lda #$80
	sta $00
	lda #$de
	sta $01
	lda #$b0
	sta $02
	lda #$61
	sta $03
	jmp ($bfe8)
ramvec:
	jmp irq1
	jmp irq2
nmi:
	inc $08
	rti
irq:
	jmp $01fa
	.res $fe1f - *, $ff
	sta $3001
	txa
	ora #$80
	sta $3001
	rts
	.res $ff3f - *, $ff
irq1:
	pha
	lda $2001
	inc $09
	pla
	rti
	.res $ff52 - *, $ff
irq2:
	rti
	.res $fffa - *, $ff
	.word nmi, reset, irq
)";
}

// ca65 lines that turn PIA port B to outputs, for writes to the SN76489.
inline const char *crvision_pia_b_output()
{
	return "\tlda #$00\n\tsta $1003\n\tlda #$ff\n\tsta $1002\n\tlda #$04\n\tsta $1003\n";
}
