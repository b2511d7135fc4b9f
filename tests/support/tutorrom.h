// tutorrom.h - the Tomy Tutor's system ROM stand-in for the tests and the
// bench: TMS9995 code from the family emitter (tms99emit.h).
#pragma once

#include "../emu/cpu/tms9900/tms99emit.h"
#include "tms99vdp.h"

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
	tms99vdp::graphics1_setup(e, 0xe000, 0xe002);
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
	tms99vdp::graphics1_routines(e, 0xe000, 0xe002);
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
