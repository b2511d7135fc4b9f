// status6502.h - the 6502 stand-in ROMs' report: the cartridge test
// programs' status byte at 0070, set to running (0x80 with DE B0 61 behind
// it) by their start-up code and to 0 when done (sysrun -status 70).
#pragma once

#include <string>

inline const char *const status6502_running = R"(
	lda #$80
	sta $70
	lda #$de
	sta $71
	lda #$b0
	sta $72
	lda #$61
	sta $73
)";

// The start of a 6502 stand-in KERNAL at E000: the reset code up to the
// running status.
inline const std::string status6502_kernal_start = std::string(R"(
	.setcpu "6502"
	.org $e000
reset:
	sei
	cld
	ldx #$ff
	txs
)") + status6502_running;

// The end of a 6502 stand-in KERNAL: rounds x 256 x 256 turns of a DEY
// loop (about 5 cycles a turn, 0024 the counter), the status byte done, an
// idle loop, and RTI-only handlers at the labels nmi and irq for the
// caller's vectors.
inline std::string status6502_done_after(int rounds)
{
	return "\tlda #" + std::to_string(rounds) + R"(
	sta $24
	ldx #0
	ldy #0
delay:
	dey
	bne delay
	dex
	bne delay
	dec $24
	bne delay
	lda #$00
	sta $70
idle:
	jmp idle
nmi:
irq:
	rti
)";
}
