// thommo5rom.h - stand-ins of ours for the MO5's monitor ("mo5.rom", F000)
// and BASIC ("basic5.rom", C000-EFFF), for the tests and the bench.
//
// The monitor sets the system PIA up (port A: plane select, border,
// cassette out; port B: keyboard and buzzer; CB1 the frame interrupt,
// counted at 2200), fills the colour plane with attribute 41 (foreground 4,
// background 1) and the shape plane with the low byte of each address,
// shows border colour 2, writes the status block at 2100 (80, DE B0 61,
// then 0) and, when animated, keeps redrawing the shape plane with a
// moving value while it writes the game sound port and the buzzer.
#pragma once

#include "../emu/cpu/m6809/m6809asm.h"

#include <cstdint>
#include <string>
#include <vector>

namespace thommo5rom {

constexpr uint16_t STATUS = 0x2100;
constexpr uint16_t FRAMES = 0x2200;   // frame interrupts taken (16 bits)

inline std::vector<uint8_t> monitor(bool animate)
{
	m6809_asm a(0xf000);
	const char *const setup[][2] = {
		{ "reset", "LDS  #$9F00" }, { "", "LDX  #0" }, { "", "STX  $2200" },
		// system PIA: port A bits 0-4 and 6 out, port B bit 0 out, CB1 rising edge interrupts
		{ "", "CLR  $A7C2" }, { "", "LDA  #$5F" }, { "", "STA  $A7C0" }, { "", "LDA  #$04" }, { "", "STA  $A7C2" },
		{ "", "CLR  $A7C3" }, { "", "LDA  #$01" }, { "", "STA  $A7C1" }, { "", "LDA  #$07" }, { "", "STA  $A7C3" },
		// game PIA: port B all out
		{ "", "CLR  $A7CF" }, { "", "LDA  #$FF" }, { "", "STA  $A7CD" }, { "", "LDA  #$04" }, { "", "STA  $A7CF" },
		// colour plane (port A bit 0 clear), border 2
		{ "", "LDA  #$04" }, { "", "STA  $A7C0" }, { "", "LDX  #0" }, { "", "LDA  #$41" },
		{ "colour", "STA  ,X+" }, { "", "CMPX #$1F40" }, { "", "BNE  colour" },
		// shape plane
		{ "", "LDA  #$05" }, { "", "STA  $A7C0" }, { "", "LDX  #0" },
		{ "shape", "TFR  X,D" }, { "", "STB  ,X+" }, { "", "CMPX #$1F40" }, { "", "BNE  shape" },
		{ "", "LDA  #$80" }, { "", "STA  $2100" }, { "", "LDD  #$DEB0" }, { "", "STD  $2101" }, { "", "LDA  #$61" },
		{ "", "STA  $2103" }, { "", "CLR  $2100" }, { "", "ANDCC #$EF" },
	};
	for (const auto &l : setup)
		a.line(l[0], l[1]);
	if (animate)
	{
		const char *const loop[][2] = {
			{ "", "CLRB" },
			{ "again", "LDX  #0" },
			{ "draw", "STB  ,X+" }, { "", "CMPX #$1F40" }, { "", "BNE  draw" },
			{ "", "INCB" }, { "", "STB  $A7CD" }, { "", "STB  $A7C1" }, { "", "BRA  again" },
		};
		for (const auto &l : loop)
			a.line(l[0], l[1]);
	}
	else
		a.line("idle", "BRA  idle");
	// the frame interrupt: count it, read port B to clear the flag
	const char *const irq[][2] = {
		{ "irq", "LDX  $2200" }, { "", "LEAX 1,X" }, { "", "STX  $2200" }, { "", "LDA  $A7C1" }, { "", "RTI" },
	};
	for (const auto &l : irq)
		a.line(l[0], l[1]);
	a.finish();
	std::vector<uint8_t> rom = a.code();
	rom.resize(0x1000, 0x12);
	const uint32_t reset = a.label("reset"), handler = a.label("irq");
	rom[0xff8] = uint8_t(handler >> 8);   // IRQ
	rom[0xff9] = uint8_t(handler);
	rom[0xffe] = uint8_t(reset >> 8);
	rom[0xfff] = uint8_t(reset);
	return rom;
}

// A tape loader: the motor on (CA2 low), then the MO bit cells decoded from
// port A bit 7 (a level change at every cell boundary, one more in the
// middle of a one) MSB first until the bits 3C 5A; then the type, the
// length L and (L - 1) AND FF bytes go to 3000 on; then the status block.
inline std::vector<uint8_t> tape_loader()
{
	m6809_asm a(0xf000);
	const char *const lines[][2] = {
		{ "reset", "LDS  #$9F00" },
		{ "", "CLR  $A7C2" }, { "", "LDA  #$5F" }, { "", "STA  $A7C0" }, { "", "LDA  #$34" }, { "", "STA  $A7C2" },
		{ "", "LDA  #$80" }, { "", "STA  $2100" }, { "", "LDD  #$DEB0" }, { "", "STD  $2101" }, { "", "LDA  #$61" },
		{ "", "STA  $2103" },
		{ "", "LDA  $A7C0" }, { "", "ANDA #$80" }, { "", "STA  $2010" },   // the level now
		// sync: shift bits into 2000-2001 until they read 3C 5A
		{ "", "LDD  #0" }, { "", "STD  $2000" },
		{ "sync", "BSR  bit" }, { "", "ROL  $2001" }, { "", "ROL  $2000" }, { "", "LDD  $2000" },
		{ "", "CMPD #$3C5A" }, { "", "BNE  sync" },
		{ "", "BSR  byte" }, { "", "STA  $2002" },                             // type
		{ "", "BSR  byte" }, { "", "DECA" }, { "", "STA  $2003" },             // (L - 1) AND FF
		{ "", "LDX  #$3000" }, { "", "TST  $2003" }, { "", "BEQ  done" },
		{ "data", "BSR  byte" }, { "", "STA  ,X+" }, { "", "DEC  $2003" }, { "", "BNE  data" },
		{ "done", "CLR  $2100" },
		{ "idle", "BRA  idle" },
		// a byte, MSB first, in A
		{ "byte", "LDB  #8" }, { "", "STB  $2004" }, { "", "CLR  $2005" },
		{ "bits", "BSR  bit" }, { "", "ROL  $2005" }, { "", "DEC  $2004" }, { "", "BNE  bits" }, { "", "LDA  $2005" },
		{ "", "RTS" },
		// one cell: wait for the boundary's change, then 3/4 of a cell; the
		// carry is set when the level changed again (a one)
		{ "bit", "LDA  $A7C0" }, { "", "ANDA #$80" }, { "", "CMPA $2010" }, { "", "BEQ  bit" },
		{ "", "STA  $2010" }, { "", "PSHS X" }, { "", "LDX  #70" },
		{ "wait", "LEAX -1,X" }, { "", "BNE  wait" }, { "", "PULS X" },
		{ "", "LDA  $A7C0" }, { "", "ANDA #$80" }, { "", "CMPA $2010" }, { "", "BEQ  zero" },
		{ "", "STA  $2010" }, { "", "ORCC #$01" }, { "", "RTS" },
		{ "zero", "ANDCC #$FE" }, { "", "RTS" },
	};
	for (const auto &l : lines)
		a.line(l[0], l[1]);
	a.finish();
	std::vector<uint8_t> rom = a.code();
	rom.resize(0x1000, 0x12);
	const uint32_t reset = a.label("reset");
	rom[0xffe] = uint8_t(reset >> 8);
	rom[0xfff] = uint8_t(reset);
	return rom;
}

// BASIC's 12K: each byte its offset's high byte plus one.
inline std::vector<uint8_t> basic()
{
	std::vector<uint8_t> rom(0x3000);
	for (size_t i = 0; i < rom.size(); i++)
		rom[i] = uint8_t((i >> 8) + 1);
	return rom;
}

} // namespace thommo5rom
