// osirom.h - stand-in ROMs of ours for the Ohio Scientific machines, the
// Galeb and the Orao, assembled with ca65 at test time, and a character
// generator made here.
//
// The OSI monitor (F800, the monitor ROM of every OSI set) fills the video
// and colour RAM, sets PIA 0 (the MF's) to read port A, and then loops: the
// keyboard read with latch 0xFE, 0xFF and 0x00 into 0010-0012, the video
// control register written with the byte at 0013, PIA 0's port A into 0014
// when bit 7 is set and 0015 when clear, the status byte at 0070 done.
// The Orao's (E000) fills its bitmap with y ^ (page) and loops reading
// 0x87FC, 0x87F8 and the tape at 0x87FF into 0010-0012; the Galeb's (F800)
// fills its video RAM and loops reading 0xBFE3 into 0010.
#pragma once

#include "status6502.h"

#include <cstdint>
#include <string>
#include <vector>

// The reset code at org up to the running status, and the handlers and
// vectors after the program.
inline std::string osi_rom_start(const char *org)
{
	return std::string("\t.setcpu \"6502\"\n\t.org $") + org + "\nreset:\n\tsei\n\tcld\n\tldx #$ff\n\ttxs\n" +
	       status6502_running;
}
inline const char *const osi_rom_end = "nmi:\nirq:\n\trti\n\t.res $fffa - *, $ff\n\t.word nmi, reset, irq\n";


inline const std::string osi_monitor_source = osi_rom_start("f800") + R"(
	ldx #0
fill:
	txa
	sta $d000,x
	eor #$55
	sta $d100,x
	txa
	asl a
	sta $d200,x
	eor #$ff
	sta $d300,x
	txa
	and #$0f
	sta $d400,x
	eor #$05
	sta $d500,x
	txa
	lsr a
	and #$0f
	sta $d600,x
	eor #$0a
	sta $d700,x
	inx
	bne fill
	lda #$00
	sta $c001          ; PIA 0: the direction register, all inputs
	sta $c000
	lda #$04
	sta $c001          ; and port A's data
loop:
	lda #$fe
	sta $df00
	lda $df00
	sta $10
	lda #$ff
	sta $df00
	lda $df00
	sta $11
	lda #$00
	sta $df00
	lda $df00
	sta $12
	lda $13
	sta $d800
	lda $c000
	bmi index
	sta $15
	jmp done
index:
	sta $14
done:
	lda #$00
	sta $70
	jmp loop
)" + std::string(osi_rom_end);

inline const std::string orao_rom_source = osi_rom_start("e000") + R"(
	lda #$00
	sta $00
	lda #$60
	sta $01
page:
	ldy #0
byte:
	tya
	eor $01
	sta ($00),y
	iny
	bne byte
	inc $01
	lda $01
	cmp #$80
	bne page
loop:
	lda $87fc
	sta $10
	lda $87f8
	sta $11
	lda $87ff
	sta $12
	lda #$00
	sta $70
	jmp loop
)" + std::string(osi_rom_end);

inline const std::string galeb_rom_source = osi_rom_start("f800") + R"(
	ldx #0
fill:
	txa
	sta $b000,x
	eor #$a5
	sta $b100,x
	txa
	asl a
	sta $b200,x
	txa
	lsr a
	sta $b300,x
	inx
	bne fill
loop:
	lda $bfe3
	sta $10
	lda #$00
	sta $70
	jmp loop
)" + std::string(osi_rom_end);

// 256 characters of 8 lines, each line a different byte.
inline std::vector<uint8_t> osi_test_chargen()
{
	std::vector<uint8_t> bytes(0x800);
	for (size_t i = 0; i < bytes.size(); i++)
		bytes[i] = uint8_t((i >> 3) * 0x35 ^ (i & 7) * 0x1b ^ (i >> 6));
	return bytes;
}
