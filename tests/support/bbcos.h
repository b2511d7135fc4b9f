// bbcos.h - the stand-in OS of the BBC Micro tests and benchmark, for
// ca65 at C000: it sets up the VIAs, the 6845 and the video ULA, draws a
// mode 2 screen, plays a tone, waits for three frames, sets a status byte
// and waits, counting NMIs.
#pragma once

#include "status6502.h"

#include <cstdint>
#include <string>

// The status byte follows the cartridge test programs' protocol (sysrun
// -status 70): 0x80 with DE B0 61 behind it while running, 0 when done.
const uint16_t kStatus = 0x0070;
const uint8_t kDone = 0x00;

// The start of each OS: the stack, and the status byte set to running.
inline const std::string os_start = std::string(R"(
	.setcpu "6502"
	.org $c000
reset:
	sei
	cld
	ldx #$ff
	txs
)") + status6502_running;

// The stand-in OS at C000-FFFF: VIAs, latch (20K screen), 6845 in mode 2
// with the screen at 3000, the video ULA and its palette (logical colour L
// in physical colour L & 7), the screen RAM filled with page + offset, and
// a tone of period 0x100 on the SN76489.
inline const std::string os_source = os_start + std::string(R"(
	lda #$00
	sta $74            ; no text
	sta $81
	lda #$7f
	sta $fe4e          ; system VIA: no interrupts
	lda #$ff
	sta $fe42          ; port B out: bits 0-3 the latch, and the Master's clock AS and CE low
	lda #$ff
	sta $fe43          ; port A all out
	lda #$04
	sta $fe40          ; latch bit 4 (C0) = 0
	lda #$0d
	sta $fe40          ; latch bit 5 (C1) = 1: 20K
	ldx #0
crtc:
	stx $fe00
	lda crtc_regs,x
	sta $fe01
	inx
	cpx #16
	bne crtc
	lda #$f4
	sta $fe20          ; mode 2
	ldx #0
pal:
	txa
	asl
	asl
	asl
	asl
	sta $91
	txa
	and #7
	eor #7
	ora $91
	sta $fe21
	inx
	cpx #16
	bne pal
	lda #$00
	sta $92
	lda #$30
	sta $93
fill:
	ldy #0
fillp:
	tya
	clc
	adc $93
	sta ($92),y
	iny
	bne fillp
	inc $93
	lda $93
	cmp #$80
	bne fill
	ldx #0
sound:
	lda sound_bytes,x
	sta $fe4f          ; the slow bus
	lda #$00
	sta $fe40          ; sound write enable: the byte goes to the SN76489
	lda #$08
	sta $fe40
	inx
	cpx #6
	bne sound
	ldx #3             ; three vertical syncs, so that a whole frame shows the screen
frames:
	lda #$02
	sta $fe4d
vsync:
	lda $fe4d
	and #$02
	beq vsync
	dex
	bne frames
	lda #$00
	sta $70
idle:
	jmp idle
irq:
	rti
nmi:
	inc $81            ; counts the NMIs
	rti
sound_bytes:           ; tone 0 of period 0x100 at full volume, the rest silent
	.byte $80, $10, $90, $bf, $df, $ff
crtc_regs:
	.byte 127, 80, 98, $28, 38, 0, 32, 34, 0, 7, $20, 8, $06, $00, $06, $00
	.res $fffa - *, $ff
	.word nmi, reset, irq
)");

// The stand-in OS that loads from tape: the ACIA at 1200 baud, 8 bits and
// one stop bit (divide by 16), the serial ULA in cassette mode with the
// motor on; each received byte goes to 0400 on, and once kTapeBytes have
// come the status byte reads done (a framing error or an overrun leaves
// the ACIA's status in 0084).
const int kTapeBytes = 5;
inline const std::string tape_os_source = os_start + std::string(R"(
	lda #$00
	sta $84
	lda #$7f
	sta $fe4e          ; system VIA: no interrupts
	lda #$03
	sta $fe08          ; ACIA master reset
	lda #$15
	sta $fe08          ; divide by 16, 8N1, no interrupts
	lda #$80
	sta $fe10          ; serial ULA: cassette, motor on
	ldx #0
byte:
	lda $fe08
	tay
	and #$30
	bne error          ; framing error or overrun
	tya
	and #$01
	beq byte
	lda $fe09
	sta $0400,x
	inx
	cpx #5             ; kTapeBytes
	bne byte
	lda #$00
	sta $fe10          ; motor off
	sta $70
idle:
	jmp idle
error:
	sty $84
	jmp idle
irq:
nmi:
	rti
	.res $fffa - *, $ff
	.word nmi, reset, irq
)");
