// thom2rom.h - stand-ins of ours for the TO9 monitor ("to9.rom", E000-FFFF)
// and the MO6 / MO5 NR monitor bank ("mo6-0.rom", "mo5nr-0.rom", F000), for
// the tests and the bench.
//
// Both set the stack, write the status block (80, DE B0 61, then 0) and,
// when animated, switch the data page, the video mode and a palette entry
// on every pass while they fill 1,280 bytes of the page (about a frame).
// The MO monitor also takes the frame interrupt, counted at FRAMES.
#pragma once

#include "../emu/cpu/m6809/m6809asm.h"

#include <cstdint>
#include <vector>

namespace thom2rom {

template <size_t N> void emit(m6809_asm &a, const char *const (&lines)[N][2])
{
	for (size_t i = 0; i < N; i++)
		a.line(lines[i][0], lines[i][1]);
}

// The bytes of the assembled code at offset at of a ROM of size bytes
// (filled with 0x12), the vectors at its end.
inline std::vector<uint8_t> place(m6809_asm &a, size_t size, size_t at, bool irq)
{
	a.finish();
	const std::vector<uint8_t> code = a.code();
	std::vector<uint8_t> rom(size, 0x12);
	for (size_t i = 0; i < code.size(); i++)
		rom[at + i] = code[i];
	const uint32_t reset = a.label("reset");
	rom[size - 2] = uint8_t(reset >> 8);
	rom[size - 1] = uint8_t(reset);
	if (irq)
	{
		const uint32_t handler = a.label("irq");
		rom[size - 8] = uint8_t(handler >> 8);
		rom[size - 7] = uint8_t(handler);
	}
	return rom;
}

/* ----- TO9 ----- */

constexpr uint16_t TO9_STATUS = 0x6100;

// The data page comes from the system PIA's port B direction register
// (0x27 | k << 6 gives pages 5, 3, 4, 2); the MC6846 port stays 0 (BASIC
// window, colour plane).
inline std::vector<uint8_t> to9_monitor(bool animate)
{
	m6809_asm a(0xe800);
	static const char *const setup[][2] = {
		{ "reset", "LDS  #$6F00" }, { "", "LDA  #$FF" }, { "", "STA  $E7C2" }, { "", "CLR  $E7C3" },
		{ "", "LDA  #$80" }, { "", "STA  $6100" }, { "", "LDD  #$DEB0" }, { "", "STD  $6101" }, { "", "LDA  #$61" },
		{ "", "STA  $6103" }, { "", "CLR  $6100" },
	};
	emit(a, setup);
	if (animate)
	{
		static const char *const loop[][2] = {
			{ "", "CLRB" },
			{ "again", "INCB" }, { "", "TFR  B,A" }, { "", "ANDA #$03" }, { "", "ASLA" }, { "", "ASLA" }, { "", "ASLA" },
			{ "", "ASLA" }, { "", "ASLA" }, { "", "ASLA" }, { "", "ORA  #$27" },
			{ "", "CLR  $E7CB" }, { "", "STA  $E7C9" }, { "", "LDA  #$04" }, { "", "STA  $E7CB" },
			{ "", "LDA  #$21" }, { "", "BITB #1" }, { "", "BEQ  mode" }, { "", "LDA  #$2A" },
			{ "mode", "STA  $E7DC" }, { "", "LDA  #$02" }, { "", "STA  $E7DB" }, { "", "STB  $E7DA" }, { "", "STB  $E7DA" },
			{ "", "LDX  #$A000" },
			{ "fill", "STB  ,X+" }, { "", "CMPX #$A500" }, { "", "BNE  fill" }, { "", "BRA  again" },
		};
		emit(a, loop);
	}
	else
		a.line("idle", "BRA  idle");
	return place(a, 0x2000, 0x800, false);
}

/* ----- MO6, Prodest PC 128, MO5 NR ----- */

constexpr uint16_t MO_STATUS = 0x2100;
constexpr uint16_t MO_FRAMES = 0x2200;   // frame interrupts taken (16 bits)

// The system PIA: port A bits 0, 2, 4 and 6 out (plane, mute, LED,
// cassette; bit 3 stays an input, so the keyboard rows are 0-7), port B
// bits 0-6 out, CB1 the frame interrupt. The data page comes from gate-array
// register 1 (pages 2-5, clear of the system RAM's page 1).
inline std::vector<uint8_t> mo_monitor(bool animate)
{
	m6809_asm a(0xf000);
	static const char *const setup[][2] = {
		{ "reset", "LDS  #$5F00" }, { "", "LDX  #0" }, { "", "STX  $2200" },
		{ "", "CLR  $A7C2" }, { "", "LDA  #$55" }, { "", "STA  $A7C0" }, { "", "LDA  #$04" }, { "", "STA  $A7C2" },
		{ "", "LDA  #$01" }, { "", "STA  $A7C0" },
		{ "", "CLR  $A7C3" }, { "", "LDA  #$7F" }, { "", "STA  $A7C1" }, { "", "LDA  #$07" }, { "", "STA  $A7C3" },
		{ "", "LDA  #$80" }, { "", "STA  $2100" }, { "", "LDD  #$DEB0" }, { "", "STD  $2101" }, { "", "LDA  #$61" },
		{ "", "STA  $2103" }, { "", "CLR  $2100" }, { "", "ANDCC #$EF" },
	};
	emit(a, setup);
	if (animate)
	{
		static const char *const loop[][2] = {
			{ "", "LDA  #$10" }, { "", "STA  $A7E7" }, { "", "CLRB" },
			{ "again", "INCB" }, { "", "TFR  B,A" }, { "", "ANDA #$03" }, { "", "ADDA #$02" }, { "", "STA  $A7E5" },
			{ "", "LDA  #$21" }, { "", "BITB #1" }, { "", "BEQ  mode" }, { "", "LDA  #$2A" },
			{ "mode", "STA  $A7DC" }, { "", "LDA  #$02" }, { "", "STA  $A7DB" }, { "", "STB  $A7DA" }, { "", "STB  $A7DA" },
			{ "", "LDX  #$6000" },
			{ "fill", "STB  ,X+" }, { "", "CMPX #$6500" }, { "", "BNE  fill" }, { "", "BRA  again" },
		};
		emit(a, loop);
	}
	else
		a.line("idle", "BRA  idle");
	// the frame interrupt: count it, read port B to clear the flag
	static const char *const irq[][2] = {
		{ "irq", "LDX  $2200" }, { "", "LEAX 1,X" }, { "", "STX  $2200" }, { "", "LDA  $A7C1" }, { "", "RTI" },
	};
	emit(a, irq);
	return place(a, 0x1000, 0, true);
}

} // namespace thom2rom
