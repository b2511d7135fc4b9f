// tutorrom.h - the Tomy Tutor's system ROM stand-in for the tests and the
// bench: TMS9995 code from the family emitter (tms99emit.h).
#pragma once

#include "../emu/cpu/tms9900/tms99emit.h"

#include <cstdint>
#include <vector>

namespace tutorrom {

using namespace tms99emit;

// Graphics I: patterns at 0000 (byte = low address byte), names at 1800
// (name = low address byte), colours at 2000, backdrop 4; channel 0 at
// period 0FEh, full volume. Then a loop: R8 high byte = CRU byte EC4h
// (LINE4), R9 bit 8 = the tape bit; INT4 (vector 0010h, same workspace)
// counts in R0.
inline emitter tutor_program()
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
	e("li", 1, "regs");
	e("li", 2, 16);
	e.label("rl");
	e("movb", INC(1), SYM(0xe002));
	e("dec", R(2));
	e("jne", "rl");
	e("clr", R(3));
	e("li", 5, 0x0800);
	e("bl", SYM("fill"));
	e("li", 3, 0x1800);
	e("li", 5, 0x0300);
	e("bl", SYM("fill"));
	e("li", 3, 0x2000);
	e("bl", SYM("setaddr"));
	e("li", 7, 0x2100);
	e("li", 2, 32);
	e.label("col");
	e("movb", R(7), SYM(0xe000));
	e("ai", 7, 0x0900);
	e("dec", R(2));
	e("jne", "col");
	e("li", 3, 0x1b00);
	e("bl", SYM("setaddr"));
	e("li", 7, 0xd000);
	e("movb", R(7), SYM(0xe000));
	e("li", 7, 0x8e00);
	e("movb", R(7), SYM(0xe200));
	e("li", 7, 0x0f00);
	e("movb", R(7), SYM(0xe200));
	e("li", 7, 0x9000);
	e("movb", R(7), SYM(0xe200));
	e("limi", 4);
	e.label("loop");
	e("li", 12, 0xec40);
	e("stcr", R(8), 8);
	e("li", 12, 0xed00);
	e("stcr", R(9), 1);
	e("jmp", "loop");
	e.label("int4");
	e("inc", R(0));
	e("rtwp");
	// VRAM from R3, R5 bytes: each the low byte of its address
	e.label("fill");
	e("mov", R(11), R(10));
	e("bl", SYM("setaddr"));
	e.label("fl");
	e("mov", R(3), R(4));
	e("swpb", R(4));
	e("movb", R(4), SYM(0xe000));
	e("inc", R(3));
	e("dec", R(5));
	e("jne", "fl");
	e("b", IND(10));
	// the write address R3
	e.label("setaddr");
	e("swpb", R(3));
	e("movb", R(3), SYM(0xe002));
	e("swpb", R(3));
	e("mov", R(3), R(4));
	e("ori", 4, 0x4000);
	e("movb", R(4), SYM(0xe002));
	e("b", IND(11));
	e.label("regs");
	for (uint16_t w : { 0x0080, 0xc081, 0x0682, 0x8083, 0x0084, 0x3685, 0x0086, 0x0487 })
		e.word(w);
	return e;
}

inline std::vector<uint8_t> tutor_rom()
{
	emitter e = tutor_program();
	std::vector<uint8_t> rom = e.bytes();
	rom.resize(0x8000, 0);
	return rom;
}

} // namespace tutorrom
