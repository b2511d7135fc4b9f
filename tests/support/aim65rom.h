// aim65rom.h - an AIM 65 monitor of the tests' own for "aim65mon.z23"
// (E000) and "aim65mon.z22" (F000), assembled at test time with ca65.
//
// At reset it writes DE B0 61 after its status byte AIM65_STATUS (0x80
// while it runs), sets the
// PIA's ports to outputs and writes AIM65_TEXT to the twenty display
// positions (position n on chip n / 4 at address (n % 4) XOR 3: port B the
// character with the cursor select high, port A the chip's enable low and
// the address, the write line pulsed low). Then it sets the status to 0
// and scans the keyboard for ever: row masks with one bit clear for rows
// 0-7 into AIM65_KEYS, then the masks 0xFF and 0x00 into AIM65_KEYS + 8 and
// + 9.
#pragma once

#include "status6502.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

constexpr uint16_t AIM65_STATUS = 0x0070;   // status6502.h's
constexpr uint16_t AIM65_KEYS = 0xa410;
constexpr char AIM65_TEXT[] = "HELLOHELLOHELLOHELLO";

inline std::string aim65_monitor_source()
{
	return R"(pa	= $ac00
cra	= $ac01
pb	= $ac02
crb	= $ac03
rpa	= $a480
rddra	= $a481
rpb	= $a482
rddrb	= $a483
status	= $70
keys	= $a410
pos	= $a420
ctl	= $a421
	.org $e000
reset:	sei
	cld
	ldx #$ff
	txs
)" + std::string(status6502_running) + R"(
	lda #0
	sta cra
	sta crb
	lda #$ff
	sta pa
	sta pb
	lda #4
	sta cra
	sta crb
	lda #$fc
	sta pa
	ldx #0
show:	stx pos
	txa
	lsr a
	lsr a
	tay
	lda enable,y
	sta ctl
	txa
	and #3
	eor #3
	ora ctl
	sta ctl
	lda text,x
	ora #$80
	sta pb
	lda ctl
	sta pa
	and #$7f
	sta pa
	lda ctl
	sta pa
	ldx pos
	inx
	cpx #20
	bne show
	lda #$ff
	sta rddra
	lda #0
	sta rddrb
	sta status
scan:	ldx #0
row:	lda rowmask,x
	sta rpa
	lda rpb
	sta keys,x
	inx
	cpx #10
	bne row
	jmp scan
nmi:	rti
; port A for chips 1-5: its enable low, the others high, write high
enable:	.byte $f8, $f4, $ec, $dc, $bc
rowmask: .byte $fe, $fd, $fb, $f7, $ef, $df, $bf, $7f, $ff, $00
text:	.byte ")" + std::string(AIM65_TEXT) + R"("
	.res $fffa - *, $ff
	.word nmi, reset, nmi
)";
}

// The ROM set's two files from the assembled monitor (E000 on).
inline std::map<std::string, std::vector<uint8_t>> aim65_rom_set(std::vector<uint8_t> rom)
{
	rom.resize(0x2000, 0xff);
	return { { "aim65mon.z23", std::vector<uint8_t>(rom.begin(), rom.begin() + 0x1000) },
		     { "aim65mon.z22", std::vector<uint8_t>(rom.begin() + 0x1000, rom.end()) } };
}
