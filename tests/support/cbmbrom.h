// cbmbrom.h - stand-in ROMs of the CBM-II tests and benchmark, for ca65: a
// KERNAL for bank 15 (E000-FFFF, the set's "u61") that sets up the CRTC
// for 80 x 25 cells of 8 lines (the cursor off the screen), fills the screen at D000 with codes
// (i AND 7F), plays SID voice 1 as a triangle, counts the frame interrupts
// of TPI 0 (I0) in 0030 and reports through the
// status byte at 0070 of bank 15 (0x80 with DE B0 61 behind it while
// running, 0 when done, about a second after the start); and the 4 KB
// character ROM of two 128-glyph sets of 16 bytes the test computes.
#pragma once

#include "petrom.h"
#include "status6502.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

extern const game_driver driver_b128;

namespace cbmbrom {

constexpr int COLUMNS = 80, ROWS = 25, LINES = 8;
inline int cell_code(int i) { return i & 0x7f; }

// Byte b of glyph c of set s (0 or 1).
inline uint8_t glyph_byte(int s, int c, int b) { return uint8_t((c * 29 + b * 13 + s * 101) ^ (b << 4)); }

inline std::vector<uint8_t> chargen()
{
	std::vector<uint8_t> rom(0x1000);
	for (int s = 0; s < 2; s++)
		for (int c = 0; c < 128; c++)
			for (int b = 0; b < 16; b++)
				rom[size_t(s * 0x800 + c * 16 + b)] = glyph_byte(s, c, b);
	return rom;
}

// SID voice 1's frequency register value.
inline std::string kernal_source(uint16_t sid_frequency)
{
	char sid[256];
	std::snprintf(sid, sizeof(sid), R"(
	lda #$%02x
	sta $da00
	lda #$%02x
	sta $da01
	lda #$00
	sta $da05
	lda #$f0
	sta $da06
	lda #$0f
	sta $da18
	lda #$11
	sta $da04
	; the frame interrupt: TPI 0 in interrupt mode with I0 unmasked
	lda #$01
	sta $de06
	sta $de05
	cli
)",
	              sid_frequency & 0xff, sid_frequency >> 8);
	return status6502_kernal_start + R"(
	ldx #0
crtc:
	stx $d800
	lda regs,x
	sta $d801
	inx
	cpx #16
	bne crtc
	; the cells: code i AND 7F for i = 0..2047
	lda #$00
	sta $20
	lda #$d0
	sta $21
	ldx #8
	ldy #0
fill:
	tya
	and #$7f
	sta ($20),y
	iny
	bne fill
	inc $21
	dex
	bne fill
)" + sid + status6502_done_after(24) + R"(
regs:
	.byte 99, 80, 85, $28, 46, 0, 25, 30, 0, 7, $20, 0, 0, 0, $07, $ff
	; each interrupt counted in 0030, taken from the active-interrupt register
tick:
	pha
	lda $de07
	inc $30
	pla
	rti
	.res $fffa - *, $ff
	.word nmi, reset, tick
)";
}

// A KERNAL that fetches a sector from our DOS on the 8250 at device 8, as
// the PET's ROM does (petrom.h's mailbox in bank 15: TRK, SECNO, then
// MBOX = 3; the bytes at 0400, DONE counted). The lines are open
// collector: TPI 0 port A held at 0, a DDR bit pulls its line low (NRFD
// bit 7, NDAC 6, DAV 4); DIO is the CIA's port A, driven only to talk.
inline std::string disk_kernal_source()
{
	return std::string(R"(
	.setcpu "6502"
	.org $e000
MBOX = $0300
TRK  = $0304
SECNO = $0305
DONE = $0381
TPIPA = $de00
TPIDDRA = $de03
CIAPA = $dc00
CIADDRA = $dc02
.macro line_low bit
	lda TPIDDRA
	ora #bit
	sta TPIDDRA
.endmacro
.macro line_high bit
	lda TPIDDRA
	and #<~bit
	sta TPIDDRA
.endmacro
.macro wait_high bit
:	lda TPIPA
	and #bit
	beq :-
.endmacro
.macro wait_low bit
:	lda TPIPA
	and #bit
	bne :-
.endmacro
.macro dio_put
	ldx #$ff
	stx CIADDRA
	sta CIAPA
.endmacro
.macro dio_get
	lda CIAPA
.endmacro
.macro dio_release
	lda #$00
	sta CIADDRA
.endmacro
.macro dav_low
	line_low $10
.endmacro
.macro dav_high
	line_high $10
.endmacro
.macro ndac_low
	line_low $40
.endmacro
.macro ndac_high
	line_high $40
.endmacro
.macro nrfd_low
	line_low $80
.endmacro
.macro nrfd_high
	line_high $80
.endmacro
.macro wait_nrfd_high
	wait_high $80
.endmacro
.macro wait_ndac_high
	wait_high $40
.endmacro
.macro wait_dav_low
	wait_low $10
.endmacro
.macro wait_dav_high
	wait_high $10
.endmacro
reset:
	sei
	cld
	ldx #$ff
	txs
	lda #0
	sta MBOX
	sta DONE
	sta TPIPA
	sta TPIDDRA     ; every line released
	sta CIAPA
	sta CIADDRA
main:
	lda MBOX
	cmp #3
	bne main
	jsr fetch
	lda #0
	sta MBOX
	inc DONE
	jmp main
)") + pet_ieee_fetch_source() + R"(
nmi:
	rti
	.res $fffa - *, $ff
	.word nmi, reset, nmi
)";
}

// The b128 set's files with the KERNAL's bytes (BASIC zero), and the
// 8250's (its region "c8050": our DOS and floppy program and the GCR
// table, petrom.h's).
inline std::map<std::string, std::vector<uint8_t>> roms(const std::vector<uint8_t> &kernal)
{
	pet_images images;
	images.regions["c8050"] = pet_drive_image(true);
	std::map<std::string, std::vector<uint8_t>> files = pet_cut_roms(&driver_b128, images);
	files["901243-04a.u59"] = std::vector<uint8_t>(0x2000, 0);
	files["901242-04a.u60"] = std::vector<uint8_t>(0x2000, 0);
	files["901244-04a.u61"] = kernal;
	files["901237-01.u25"] = chargen();
	return files;
}

} // namespace cbmbrom
