// c16rom.h - stand-in ROMs of ours for the C16 family: a KERNAL that runs
// a test's body from 0xC000 with the ROMs switched in and RAM banked, an
// IRQ handler that acknowledges the TED and counts, and a character set of
// 8 x 8 cells the test writes at KERNAL offset 0x1000 (0xD000); a 1551 DOS
// that counts its IRQs at 0x0010.
#pragma once

#include "systest.h"

#include <map>
#include <string>
#include <vector>

constexpr uint32_t C16ROM_CHARSET = 0x1000;   // KERNAL offset of the character set (0xD000)
constexpr uint16_t C16ROM_IRQ_COUNT = 0x00f0; // the IRQ handler's counter

// Character n, pixel row r: a pattern the test can recompute.
inline uint8_t c16rom_glyph(int ch, int r)
{
	return uint8_t((ch * 37 + r * 11) ^ (r << 4) ^ (ch >> 1));
}

// A 16 KB KERNAL: body from 0xC000 after the stack and ROM banking are set
// up, then a loop; the IRQ handler at 0xF000 acknowledges every TED source
// and counts at C16ROM_IRQ_COUNT.
inline std::vector<uint8_t> c16rom_kernal(const std::string &body)
{
	std::vector<uint8_t> rom(0x4000, 0xea);
	const std::vector<uint8_t> code = sys_assemble(ASM_6502, R"(
        sei
        ldx #$ff
        txs
        sta $ff3e       ; ROMs in: the RAM bank follows
        lda #0
        sta $f0         ; the IRQ count (RAM starts at 0xcd)
)" + body + R"(
done:   jmp done
)", 0xc000);
	const std::vector<uint8_t> irq = sys_assemble(ASM_6502, R"(
        pha
        lda $ff09
        sta $ff09
        inc $f0
        pla
        rti
)", 0xf000);
	if (code.size() > C16ROM_CHARSET)
		ADD_FAILURE() << "the body overlaps the character set";
	std::copy(code.begin(), code.begin() + std::min<size_t>(code.size(), C16ROM_CHARSET), rom.begin());
	std::copy(irq.begin(), irq.end(), rom.begin() + 0x3000);
	for (int ch = 0; ch < 256; ch++)
		for (int r = 0; r < 8; r++)
			rom[C16ROM_CHARSET + ch * 8 + r] = c16rom_glyph(ch, r);
	const uint16_t vectors[3] = { 0xf000, 0xc000, 0xf000 };   // NMI, reset, IRQ
	for (int i = 0; i < 3; i++)
	{
		rom[0x3ffa + 2 * i] = uint8_t(vectors[i]);
		rom[0x3ffb + 2 * i] = uint8_t(vectors[i] >> 8);
	}
	return rom;
}

// The ROM files of a C16 or Plus/4 set (default BIOS) with our KERNAL.
inline std::map<std::string, std::vector<uint8_t>> c16rom_set(bool plus4, const std::string &body)
{
	std::map<std::string, std::vector<uint8_t>> roms;
	const std::vector<uint8_t> kernal = c16rom_kernal(body);
	if (plus4)
	{
		roms["318005-05.u24"] = kernal;
		roms["318006-01.u23"] = std::vector<uint8_t>(0x4000, 0x11);
		roms["317053-01.u25"] = std::vector<uint8_t>(0x4000, 0x22);
		roms["317054-01.26"] = std::vector<uint8_t>(0x4000, 0x33);
	}
	else
	{
		roms["318004-05.u4"] = kernal;
		roms["318006-01.u3"] = std::vector<uint8_t>(0x4000, 0x11);
	}
	return roms;
}

// A 1551 DOS that reads one sector: the head stepped out to track 1, then
// in to `track` (two phases a track, zone `zone`), then on each SYNC 10 GCR bytes
// on byte-ready (port bit 7, cleared by reading port B of "u3") and, after
// the next SYNC, the 325 of a data block; both decoded five GCR bytes to
// four, until the header is 0x08 with the sector and track asked and the
// block starts 0x07. Its 256 bytes go over the TCBM link: each byte on
// port A, then ACK (port C bit 3) toggled, then a wait for DAV (port C bit
// 7) to follow it. Ends in a loop at "done".
inline std::vector<uint8_t> c16rom_1551_reader(int track, int sector, int zone)
{
	// the 5-bit codes back to nibbles, 0xFF for a code that is none
	static const uint8_t code[16] = { 0x0a, 0x0b, 0x12, 0x13, 0x0e, 0x0f, 0x16, 0x17,
		                              0x09, 0x19, 0x1a, 0x1b, 0x0d, 0x1d, 0x1e, 0x15 };
	std::string table = "gcr_nibble:\n        .byte ";
	for (int c = 0; c < 32; c++)
	{
		int nibble = 0xff;
		for (int n = 0; n < 16; n++)
			if (code[n] == c)
				nibble = n;
		table += (c ? ", " : "") + std::to_string(nibble);
	}
	std::vector<uint8_t> rom(0x4000, 0xea);
	const std::vector<uint8_t> program = sys_assemble(ASM_6502, "TRACK = " + std::to_string(track) + "\nSECTOR = " +
	                                                         std::to_string(sector) + "\nZONE = " + std::to_string(zone) + R"(
        sei
        ldx #$ff
        txs
        lda #$6f
        sta $00
        lda #$1b        ; status, ACK and mode out
        sta $4005
        lda #$10        ; read mode, ACK 0
        sta $4002
        lda #0
        sta $12
        lda #$04 | (ZONE << 5)
        sta $01         ; the motor on
        ldx #80
bump:   dec $12         ; one phase out, to track 1
        lda $12
        and #3
        ora #$04 | (ZONE << 5)
        sta $01
        dex
        bne bump
        ldx #(TRACK - 1) * 2
        cpx #0
        beq find
step:   inc $12         ; one phase in
        lda $12
        and #3
        ora #$04 | (ZONE << 5)
        sta $01
        dex
        bne step
find:   jsr wait_sync
        ldy #0
hdr:    bit $01
        bpl hdr
        lda $4001
        sta $0200,y
        iny
        cpy #10
        bne hdr
        jsr wait_sync
        ldy #0
blk1:   bit $01
        bpl blk1
        lda $4001
        sta $0300,y
        iny
        bne blk1
blk2:   bit $01
        bpl blk2
        lda $4001
        sta $0400,y
        iny
        cpy #325 - 256
        bne blk2
        lda #$00        ; the header: $0200 -> $0210
        sta $20
        lda #$10
        sta $22
        lda #$02
        sta $21
        sta $23
        lda #2
        jsr decode
        lda $0210
        cmp #$08
        bne find
        lda $0212
        cmp #SECTOR
        bne find
        lda $0213
        cmp #TRACK
        bne find
        lda #$00        ; the data block: $0300 -> $0500
        sta $20
        sta $22
        lda #$03
        sta $21
        lda #$05
        sta $23
        lda #65
        jsr decode
        lda $0500
        cmp #$07
        bne find
        lda #$ff
        sta $4003       ; port A out
        ldy #0
        ldx #$10
send:   lda $0501,y
        sta $4000
        txa
        eor #$08
        tax
        stx $4002
wdav:   txa
        and #$08
        asl
        asl
        asl
        asl
        sta $10
        lda $4002
        and #$80
        cmp $10
        bne wdav
        iny
        bne send
done:   jmp done

; The end of a SYNC, and the byte latched before it dropped.
wait_sync:
        bit $4002       ; bit 6: 0 during a SYNC
        bvs wait_sync
@end:   bit $4002
        bvc @end
        lda $4001
        rts

; A groups of five GCR bytes from ($20) to four bytes each at ($22).
decode:
        sta $38
@group: ldy #4
@copy:  lda ($20),y
        sta $0030,y
        dey
        bpl @copy
        ldy #0
@byte:  jsr quintet
        asl
        asl
        asl
        asl
        sta $35
        jsr quintet
        ora $35
        sta ($22),y
        iny
        cpy #4
        bne @byte
        clc
        lda $20
        adc #5
        sta $20
        bcc :+
        inc $21
:       clc
        lda $22
        adc #4
        sta $22
        bcc :+
        inc $23
:       dec $38
        bne @group
        rts

; The next five bits of $30-$34, as the nibble they code.
quintet:
        lda #0
        sta $36
        ldx #5
@bit:   asl $34
        rol $33
        rol $32
        rol $31
        rol $30
        rol $36
        dex
        bne @bit
        ldx $36
        lda gcr_nibble,x
        rts
)" + table + "\n",
	                                                 0xc000);
	std::copy(program.begin(), program.end(), rom.begin());
	rom[0x3ffc] = 0x00;
	rom[0x3ffd] = 0xc0;
	return rom;
}

// The host's side of that link, a KERNAL body: 256 bytes to 0x0400, each
// taken when ACK differs from DAV, then answered by DAV = ACK.
constexpr const char c16rom_tcbm_receiver[] = R"(
        lda #$40
        sta $fef5       ; DAV out
        lda #0
        sta $fef2
        sta $fc
        ldy #0
recv:   lda $fef2
        and #$80
        lsr
        cmp $fc
        beq recv
        sta $fc
        lda $fef0
        sta $0400,y
        lda $fc
        sta $fef2
        iny
        bne recv
)";

// The 1551 DOS: IRQs on, each one counted at 0x0010.
inline std::vector<uint8_t> c16rom_1551_dos()
{
	std::vector<uint8_t> rom(0x4000, 0xea);
	const std::vector<uint8_t> code = sys_assemble(ASM_6502, R"(
        ldx #$ff
        txs
        lda #0
        sta $10
        cli
loop:   jmp loop
irq:    inc $10
        rti
)", 0xc000);
	std::copy(code.begin(), code.end(), rom.begin());
	const uint16_t irq = uint16_t(0xc000 + code.size() - 3);
	rom[0x3ffc] = 0x00;
	rom[0x3ffd] = 0xc0;
	rom[0x3ffe] = uint8_t(irq);
	rom[0x3fff] = uint8_t(irq >> 8);
	return rom;
}
