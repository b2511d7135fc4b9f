// electronos.h - stand-in operating systems of the Electron tests and
// benchmark, for ca65 as the 16K "os.rom" at C000 (its last page is also
// FF00-FFFF). Each reports through the cartridge test programs' status
// byte at 0070 (0x80 with DE B0 61 behind it while running, 0 when done).
#pragma once

#include "status6502.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace electronos {

// The start of each OS: the stack, the status byte set to running and the
// ULA's interrupts off.
inline const std::string start = std::string(R"(
	.setcpu "6502"
	.org $c000
reset:
	sei
	cld
	ldx #$ff
	txs
)") + status6502_running + R"(
	lda #$00
	sta $fe00
	sta $80
)";

// The end of each OS: an IRQ handler that counts into 0080 and clears the
// display-end, clock and high-tone interrupts, and the vectors.
inline const char *const end = R"(
irq:
	pha
	inc $80
	lda #$70
	sta $fe05
	pla
nmi:
	rti
	.res $fffa - *, $ff
	.word nmi, reset, irq
)";

// Palette writes that make entry n show pen n for n < 8 and pen (n AND 7)
// XOR 7 for the others.
inline uint8_t palette_pen(int entry) { return uint8_t(entry < 8 ? entry : (entry & 7) ^ 7); }

// Does nothing but wait with interrupts enabled; the status byte done.
inline std::string idle_source()
{
	return start + std::string(R"(
	lda #$00
	sta $70
	cli
idle:
	jmp idle
)") + end;
}

// Mode and screen start set, the palette above, 3000-7FFF filled with
// (address AND FF) + (address >> 8), three frames' display ends waited for;
// then the status byte done. With spin, the OS then counts in a loop.
inline std::string screen_source(int mode, uint16_t screen_start)
{
	char setup[512];
	std::snprintf(setup, sizeof(setup), R"(
	lda #$%02x
	sta $fe07          ; the mode, no tone, no cassette
	lda #$%02x
	sta $fe02
	lda #$%02x
	sta $fe03          ; the screen start
)",
	              (mode << 3) | 0x04, (screen_start >> 1) & 0xe0, (screen_start >> 9) & 0x3f);
	return start + std::string(setup) + R"(
	ldx #0
pal:
	lda palette,x
	sta $fe08,x
	inx
	cpx #8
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
	ldx #3
frames:
	lda #$10
	sta $fe05          ; display end cleared (page 0 stays)
wait:
	lda $fe00
	and #$04
	beq wait
	dex
	bne frames
	lda #$00
	sta $70
spin:
	inc $81
	jmp spin
palette:
	.byte $c4, $2c, $34, $2c, $34, $23, $c4, $23
)" + end;
}

// The tone of communication mode 1 with divider value at FE06.
inline std::string tone_source(uint8_t value)
{
	char body[256];
	std::snprintf(body, sizeof(body), R"(
	lda #$02
	sta $fe07          ; sound
	lda #$%02x
	sta $fe06
	lda #$00
	sta $70
idle:
	jmp idle
)",
	              value);
	return start + std::string(body) + end;
}

// Loads from tape through the ULA: cassette input with the motor on; each
// received byte goes to 0400 on, a high tone counts in 0085; once count
// bytes have come the motor stops and the status byte reads done.
inline std::string tape_source(int count)
{
	char body[1024];
	std::snprintf(body, sizeof(body), R"(
	lda #$00
	sta $85
	lda #$40
	sta $fe07          ; cassette input, motor on
	ldx #0
poll:
	lda $fe00
	tay
	and #$40
	beq nohigh
	inc $85
	lda #$40
	sta $fe05          ; high tone cleared
nohigh:
	tya
	and #$10
	beq poll
	lda $fe04
	sta $0400,x
	inx
	cpx #%d
	bne poll
	lda #$04
	sta $fe07          ; motor off
	lda #$00
	sta $70
idle:
	jmp idle
)",
	              count);
	return start + std::string(body) + end;
}

} // namespace electronos
