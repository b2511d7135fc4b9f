// genevrom.h - a Geneve boot ROM stand-in for the tests and the bench:
// TMS9995 code from the family emitter (tms99emit.h), one 16 KiB image for
// "genbt100.bin", "genbt090.bin" and "gnmbt100.bin".
//
// In boot mode it compares 0x0000 with 0x4000, maps the windows (0 and 1
// boot ROM, 2 page 0xF5, 5 and 6 dynamic RAM 0x10 and 0x11, 7 static RAM
// 0xE8), leaves boot mode, compares 0x4000 with 0x2000, sets and reads the
// MM58274C, calls a disk DSR at 0x4000 through the box (page 0xBA, card CRU
// 0x1100) when one is there, releases the keyboard reset (TMS9901 P6),
// puts the V9938 in mouse mode with status register 3 selected and writes
// its verdict. BENCH then scrolls a Graphic 4 bitmap: R23 steps each turn
// and a row of VRAM bytes is written.
#pragma once

#include "../emu/cpu/tms9900/tms99emit.h"

#include <cstdint>
#include <vector>

namespace genevrom {

using namespace tms99emit;

enum mode
{
	CHECKS,
	BENCH
};

// In static RAM (window 7): the status (00, then DE B0 61 and an empty
// text), then the results.
constexpr uint16_t STATUS = 0xe000, BOOT_MIRROR = 0xe010, PAGE_F5 = 0xe012, CLOCK_MINUTES = 0xe014,
                   CLOCK_SETTING = 0xe016, DSR_CALLED = 0xe018;
constexpr uint16_t MARKER = 0x5aa5;   // at image offset 0x2000

inline void vdp_reg(emitter &e, int reg, int value)
{
	e("li", 0, value << 8);
	e("movb", R(0), SYM(0x8c02));
	e("li", 0, (0x80 | reg) << 8);
	e("movb", R(0), SYM(0x8c02));
}

inline void page(emitter &e, int window, int page_number)
{
	e("li", 0, page_number << 8);
	e("movb", R(0), SYM(uint16_t(0x8000 + window)));
}

inline emitter geneve_program(mode m = CHECKS)
{
	emitter e(0);
	e.word(0xf000);
	e.word("start");
	e.label("start");
	e("clr", R(8));
	e("movb", SYM(uint16_t(0)), R(1));
	e("cb", SYM(0x4000), R(1));
	e("jne", "m1");
	e("inc", R(8));
	e.label("m1");
	page(e, 0, 0xf0);
	page(e, 1, 0xf1);
	page(e, 2, 0xf5);
	page(e, 5, 0x10);
	page(e, 6, 0x11);
	page(e, 7, 0xe8);
	e("li", 12, 0x1ef6);   // mode bit 6: boot mode off
	e("sbz", 0);
	e("clr", R(9));
	e("mov", SYM(0x2000), R(1));
	e("c", SYM(0x4000), R(1));
	e("jne", "m2");
	e("inc", R(9));
	e.label("m2");
	e("mov", R(8), SYM(BOOT_MIRROR));
	e("mov", R(9), SYM(PAGE_F5));
	// the clock: stopped, minutes units 7, then the setting register
	e("li", 0, 0x0400);
	e("movb", R(0), SYM(0x8010));
	e("li", 0, 0x0700);
	e("movb", R(0), SYM(0x8014));
	e("movb", SYM(0x8014), R(1));
	e("srl", 1, 8);
	e("andi", 1, 0x000f);
	e("mov", R(1), SYM(CLOCK_MINUTES));
	e("movb", SYM(0x801f), R(1));
	e("srl", 1, 8);
	e("andi", 1, 0x000f);
	e("mov", R(1), SYM(CLOCK_SETTING));
	// the disk card's DSR in the box
	page(e, 2, 0xba);
	e("li", 12, 0x1100);
	e("sbo", 0);
	e("clr", R(7));
	e("mov", SYM(0x4000), R(1));
	e("jeq", "nodsr");
	e("bl", SYM(0x4000));
	e("inc", R(7));
	e.label("nodsr");
	e("li", 12, 0x1100);
	e("sbz", 0);
	e("mov", R(7), SYM(DSR_CALLED));
	e("li", 12, 44);   // TMS9901 P6: keyboard out of reset
	e("sbo", 0);
	vdp_reg(e, 8, 0x80);
	vdp_reg(e, 15, 3);
	if (m == BENCH)
	{
		vdp_reg(e, 0, 0x06);   // Graphic 4
		vdp_reg(e, 1, 0x40);
		vdp_reg(e, 2, 0x1f);
		vdp_reg(e, 7, 0x04);
		e("clr", R(2));
		e.label("turn");
		e("inc", R(2));
		e("mov", R(2), R(0));
		e("swpb", R(0));
		e("movb", R(0), SYM(0x8c02));
		e("li", 0, 0x9700);   // R23: vertical scroll
		e("movb", R(0), SYM(0x8c02));
		e("li", 0, 0x0000);   // VRAM write address 0x0000 + row
		e("movb", R(0), SYM(0x8c02));
		e("li", 0, 0x4000);
		e("movb", R(0), SYM(0x8c02));
		e("li", 4, 128);
		e.label("row");
		e("movb", R(2), SYM(0x8c00));
		e("dec", R(4));
		e("jne", "row");
		e("jmp", "turn");
	}
	e("li", 0, 0x00de);
	e("mov", R(0), SYM(STATUS));
	e("li", 0, 0xb061);
	e("mov", R(0), SYM(uint16_t(STATUS + 2)));
	e("clr", SYM(uint16_t(STATUS + 4)));
	e.label("idle");
	e("jmp", "idle");
	return e;
}

inline std::vector<uint8_t> geneve_boot_rom(mode m = CHECKS)
{
	std::vector<uint8_t> rom = geneve_program(m).bytes();
	rom.resize(0x4000, 0);
	rom[0x2000] = uint8_t(MARKER >> 8);
	rom[0x2001] = uint8_t(MARKER);
	return rom;
}

} // namespace genevrom
