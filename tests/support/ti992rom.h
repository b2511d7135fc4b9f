// ti992rom.h - the TI-99/2's ROM stand-in for the tests: TMS9995 code from
// the family emitter (tms99emit.h) at 0100, a character set of its own at
// 1C00 and marked bytes in the banked 8 KiB.
//
// At reset (workspace F000): screen byte i = (i + C1h) AND FFh, then a loop
// counting in R1 while the INT4 handler (vector 0010h) counts in R0
// (again and again while the line is held).
#pragma once

#include "../emu/cpu/tms9900/tms99emit.h"

#include <cstdint>
#include <vector>

namespace ti992rom {

using namespace tms99emit;

// Row r of character c of the stand-in's set.
inline uint8_t glyph_row(int c, int r) { return uint8_t(((c * 8 + r) * 5) ^ 0x5a ^ (c >> 2)); }

// What the stand-in holds at file offset a of the bank windows (4000-7FFF).
inline uint8_t bank_byte(size_t a) { return uint8_t((a >> 8) ^ a ^ (a >= 0x6000 ? 0xa5 : 0x3c)); }

inline emitter ti992_program()
{
	emitter e(0);
	e.word(0xf000);
	e.word("start");
	e.org(0x0010);
	e.word(0xf000);
	e.word("int4");
	e.org(0x0100);
	e.label("start");
	e("clr", R(0));
	e("clr", R(1));
	e("li", 2, 0xec00);
	e("li", 3, 0xc100);
	e("li", 4, 768);
	e.label("fill");
	e("movb", R(3), INC(2));
	e("ai", 3, 0x0100);
	e("dec", R(4));
	e("jne", "fill");
	e("limi", 4);
	e.label("loop");
	e("inc", R(1));
	e("jmp", "loop");
	e.label("int4");
	e("inc", R(0));
	e("rtwp");
	e.org(0x1c00);
	for (int c = 0; c < 128; c++)
		for (int r = 0; r < 8; r += 2)
			e.word(uint16_t((glyph_row(c, r) << 8) | glyph_row(c, r + 1)));
	return e;
}

// "992rom.bin" (6000h bytes) or "992rom32.bin" (8000h bytes).
inline std::vector<uint8_t> ti992_rom(size_t size)
{
	emitter e = ti992_program();
	std::vector<uint8_t> rom = e.bytes();
	rom.resize(size, 0);
	for (size_t a = 0x4000; a < size; a++)
		rom[a] = bank_byte(a);
	return rom;
}

} // namespace ti992rom
