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

// A 1551 DOS that reads: the motor on in zone 3, the head reading; after a
// SYNC ends the next 64 bytes on byte-ready (port bit 7, cleared by reading port
// B of "u3") go to 0x0400, then over the TCBM link: each byte on port A,
// then ACK (port C bit 3) toggled, then a wait for DAV (port C bit 7) to
// follow it. Ends in a loop at "done".
inline std::vector<uint8_t> c16rom_1551_reader()
{
	std::vector<uint8_t> rom(0x4000, 0xea);
	const std::vector<uint8_t> code = sys_assemble(ASM_6502, R"(
        sei
        ldx #$ff
        txs
        lda #$64        ; motor, zone 3, phase 0
        sta $01
        lda #$6f
        sta $00
        lda #$1b        ; status, ACK and mode out
        sta $4005
        lda #$10        ; read mode, ACK 0
        sta $4002
wsync:  bit $4002       ; bit 6: 0 during a SYNC
        bvs wsync
wend:   bit $4002
        bvc wend
        lda $4001       ; drop a byte latched before the SYNC
        ldy #0
coll:   bit $01
        bpl coll
        lda $4001
        sta $0400,y
        iny
        cpy #64
        bne coll
        lda #$ff
        sta $4003       ; port A out
        ldy #0
        ldx #$10
send:   lda $0400,y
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
        cpy #64
        bne send
done:   jmp done
)", 0xc000);
	std::copy(code.begin(), code.end(), rom.begin());
	rom[0x3ffc] = 0x00;
	rom[0x3ffd] = 0xc0;
	return rom;
}

// The host's side of that link, a KERNAL body: 64 bytes to 0x0400, each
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
        cpy #64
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
