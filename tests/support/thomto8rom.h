// thomto8rom.h - a stand-in of ours for the TO8's BIOS bank ("to8-0.rom",
// E000-FFFF; E000-E7BF through the floppy window's BIOS entry), for the
// tests and the bench.
//
// The BIOS sets the stack, writes the status block at 6100 (80, DE B0 61,
// then 0) and, when animated, switches the data page, the video mode and a
// palette entry every frame while it fills the page.
#pragma once

#include "../emu/cpu/m6809/m6809asm.h"

#include <cstdint>
#include <vector>

namespace thomto8rom {

constexpr uint16_t STATUS = 0x6100;

inline std::vector<uint8_t> bios(bool animate)
{
	m6809_asm a(0xe800);
	const char *const setup[][2] = {
		{ "reset", "LDS  #$6F00" },
		{ "", "LDA  #$80" }, { "", "STA  $6100" }, { "", "LDD  #$DEB0" }, { "", "STD  $6101" }, { "", "LDA  #$61" },
		{ "", "STA  $6103" }, { "", "CLR  $6100" },
	};
	for (const auto &l : setup)
		a.line(l[0], l[1]);
	if (animate)
	{
		// gate array: page from register 1; each pass a page (2-5, clear of the
		// system RAM's page 1), a mode and a colour
		const char *const loop[][2] = {
			{ "", "LDA  #$10" }, { "", "STA  $E7E7" }, { "", "CLRB" },
			{ "again", "INCB" }, { "", "TFR  B,A" }, { "", "ANDA #$03" }, { "", "ADDA #$02" }, { "", "STA  $E7E5" },
			{ "", "LDA  #$21" }, { "", "BITB #1" }, { "", "BEQ  mode" }, { "", "LDA  #$2A" },
			{ "mode", "STA  $E7DC" }, { "", "LDA  #$02" }, { "", "STA  $E7DB" }, { "", "STB  $E7DA" }, { "", "STB  $E7DA" },
			{ "", "LDX  #$A000" },
			{ "fill", "STB  ,X+" }, { "", "CMPX #$E000" }, { "", "BNE  fill" }, { "", "BRA  again" },
		};
		for (const auto &l : loop)
			a.line(l[0], l[1]);
	}
	else
		a.line("idle", "BRA  idle");
	a.finish();
	std::vector<uint8_t> code = a.code();
	std::vector<uint8_t> rom(0x2000, 0x12);
	for (size_t i = 0; i < code.size(); i++)
		rom[0x800 + i] = code[i];
	const uint32_t reset = a.label("reset");
	rom[0x1ffe] = uint8_t(reset >> 8);
	rom[0x1fff] = uint8_t(reset);
	return rom;
}

} // namespace thomto8rom
