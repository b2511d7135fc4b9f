// atomos.h - stand-in ROMs of the Atom tests and benchmark, for ca65:
// "abasic.ic20" (its first 4K at C000, its second at F000: the reset code
// and vectors) and "afloat.ic21" at D000 (the screen fill the reset code
// calls). They report through the status byte at 0070 (0x80 with DE B0 61
// behind it while running, 0 when done). C008-C00B are left free: the
// machine start puts random numbers there.
#pragma once

#include "status6502.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace atomos {

// At C000: the quickload test's routine at C2B2 (status done, 0074 = 5A).
inline const char *const low_source = R"(
	.setcpu "65C02"
	.org $c000
	.res $c2b2 - *, $ea
	lda #$5a
	sta $74
	lda #$00
	sta $70
quick:
	jmp quick
	.res $d000 - *, $ff
)";

// At D000: 8000-97FF filled with (address AND FF) + (address >> 8).
inline const char *const float_source = R"(
	.setcpu "65C02"
	.org $d000
fill:
	lda #$00
	sta $92
	lda #$80
	sta $93
fillp:
	ldy #0
fillb:
	tya
	clc
	adc $93
	sta ($92),y
	iny
	bne fillb
	inc $93
	lda $93
	cmp #$98
	bne fillp
	rts
	.res $e000 - *, $ff
)";

// At F000: the 8255 set up (A out, B in, C upper in, C lower out), the
// screen filled, port A and port C written, three field syncs waited for,
// then the status byte done. The NMI handler takes the 8271's bytes into
// 0400 on, then its result into 0084 with the status byte done.
inline std::string high_source(uint8_t port_a, uint8_t port_c, const std::string &extra = "")
{
	char setup[256];
	std::snprintf(setup, sizeof(setup), R"(
	lda #$%02x
	sta $b000
	lda #$%02x
	sta $b002
)",
	              port_a, port_c);
	return std::string(R"(
	.setcpu "65C02"
	.org $f000
reset:
	sei
	cld
	ldx #$ff
	txs
)") + status6502_running + R"(
	stz $82
	lda #$8a
	sta $b003
	jsr $d000
)" + setup + extra + R"(
	ldx #3
field:
	lda $b002
	bmi field
sync:
	lda $b002
	bpl sync
	dex
	bne field
	lda #$00
	sta $70
idle:
	jmp idle
nmi:
	pha
	phx
	lda $0a00
	and #$04
	beq result
	lda $0a04
	ldx $82
	sta $0400,x
	inc $82
	bra out
result:
	lda $0a01
	sta $84
	stz $70
out:
	plx
	pla
irq:
	rti
	.res $fffa - *, $ff
	.word nmi, reset, irq
)";
}

// The commands that read sector 3 of track 5 (one of 256 bytes) in
// non-DMA mode; the reset code then waits for the NMI handler.
inline const char *const disc_commands = R"(
	ldx #0
cmd:
	lda commands,x
	beq waitdisc
	sta $0a00
	inx
	ldy commands,x
	inx
param:
	lda commands,x
	sta $0a01
	inx
	dey
	bne param
	bra cmd
waitdisc:
	bra waitdisc
commands:              ; command, parameter count, parameters
	.byte $35, 4, $0d, 1, 2, 0
	.byte $35, 4, $10, $ff, $ff, 0
	.byte $3a, 2, $17, $c1
	.byte $53, 3, 5, 3, $21
	.byte 0
)";

// "abasic.ic20" from its halves: the C000 part padded to 4K, then F000's.
inline std::vector<uint8_t> abasic_image(std::vector<uint8_t> low, const std::vector<uint8_t> &high)
{
	low.resize(0x1000, 0xff);
	low.insert(low.end(), high.begin(), high.end());
	return low;
}

} // namespace atomos
