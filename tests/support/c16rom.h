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
