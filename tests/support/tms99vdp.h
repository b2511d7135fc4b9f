// tms99vdp.h - the TMS9918A graphics I screen the 9900-family stand-ins
// draw (tutorrom.h, tm990189rom.h), as emitter code for a VDP at the given
// data and control ports: patterns at 0000 (byte = low address byte),
// names at 1800 (name = low address byte), colours at 2000 (9i + 21h),
// backdrop 4, no sprites.
#pragma once

#include "../emu/cpu/tms9900/tms99emit.h"

#include <cstdint>

namespace tms99vdp {

using namespace tms99emit;

// The set-up, inline: uses R1-R5, R7, R10 and R11 and the routines below.
inline void graphics1_setup(emitter &e, uint16_t data, uint16_t control)
{
	e("li", 1, "regs");
	e("li", 2, 16);
	e.label("rl");
	e("movb", INC(1), SYM(control));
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
	e("movb", R(7), SYM(data));
	e("ai", 7, 0x0900);
	e("dec", R(2));
	e("jne", "col");
	e("li", 3, 0x1b00);
	e("bl", SYM("setaddr"));
	e("li", 7, 0xd000);
	e("movb", R(7), SYM(data));
}

// The routines and the register table the set-up calls, out of its way.
inline void graphics1_routines(emitter &e, uint16_t data, uint16_t control)
{
	// VRAM from R3, R5 bytes: each the low byte of its address
	e.label("fill");
	e("mov", R(11), R(10));
	e("bl", SYM("setaddr"));
	e.label("fl");
	e("mov", R(3), R(4));
	e("swpb", R(4));
	e("movb", R(4), SYM(data));
	e("inc", R(3));
	e("dec", R(5));
	e("jne", "fl");
	e("b", IND(10));
	// the write address R3
	e.label("setaddr");
	e("swpb", R(3));
	e("movb", R(3), SYM(control));
	e("swpb", R(3));
	e("mov", R(3), R(4));
	e("ori", 4, 0x4000);
	e("movb", R(4), SYM(control));
	e("b", IND(11));
	e.label("regs");
	for (uint16_t w : { 0x0080, 0xc081, 0x0682, 0x8083, 0x0084, 0x3685, 0x0086, 0x0487 })
		e.word(w);
}

} // namespace tms99vdp
