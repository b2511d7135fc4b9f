// betarom.h - a Beta monitor of the tests' own for "beta.rom" (8000-87FF,
// mirrored up to FFFF), assembled at test time with ca65.
//
// At reset it counts the boot (BETA_BOOTS), writes DE B0 61 after its
// status byte BETA_STATUS (0x80 while it runs its first pass), sets both
// RIOT ports to outputs, and then, while BETA_COMMAND is 0, lights the six
// digits in turn (port B the digit, port A the byte of BETA_PORT_A for it,
// held 200 us so the display latches it), reads the keypad lines 6-9 into
// BETA_KEYS (port A an input while port B selects the line) and toggles
// the speaker (port B bit 4) once a pass. After its first pass the status
// reads 0. Any other command leaves the RIOT to the test.
#pragma once

#include "status6502.h"

#include <cstdint>
#include <string>

constexpr uint16_t BETA_STATUS = 0x0070;   // status6502.h's
constexpr uint16_t BETA_COMMAND = 0x0074;
constexpr uint16_t BETA_BOOTS = 0x0075;
constexpr uint16_t BETA_KEYS = 0x0060;      // lines 6-9
constexpr uint16_t BETA_PORT_A = 0x0040;    // digits 0-5

// The port A bytes the ROM sends for digits 0-5, copied to BETA_PORT_A.
inline std::string beta_monitor_source(const uint8_t (&port_a)[6])
{
	std::string bytes;
	for (uint8_t b : port_a)
		bytes += (bytes.empty() ? "" : ",") + std::to_string(b);
	return R"(porta	= $80
ddra	= $81
portb	= $82
ddrb	= $83
status	= $70
cmd	= $74
boots	= $75
keys	= $60
pat	= $40
spk	= $76
	.org $8000
reset:	sei
	cld
	ldx #$7f
	txs
	inc boots
)" + std::string(status6502_running) + R"(
	lda #0
	sta cmd
	sta spk
	ldx #5
copy:	lda table,x
	sta pat,x
	dex
	bpl copy
	lda #$ff
	sta ddra
	sta ddrb
main:	lda cmd
	bne main
	ldx #0
digit:	stx portb
	lda pat,x
	sta porta
	jsr wait
	inx
	cpx #6
	bne digit
	lda #0
	sta ddra
	ldx #6
line:	txa
	ora spk
	sta portb
	lda porta
	sta keys-6,x
	inx
	cpx #10
	bne line
	lda #$ff
	sta ddra
	lda spk
	eor #$10
	sta spk
	lda #0
	sta status
	jmp main
wait:	ldy #40
wloop:	dey
	bne wloop
	rts
nmi:	rti
table:	.byte )" + bytes + R"(
	.res $87fa - *, $ff
	.word nmi, reset, nmi
)";
}
