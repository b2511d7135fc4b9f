// tm990189rom.h - the TM 990/189's monitor stand-in for the tests and the
// bench: TMS9980A code from the family emitter (tms99emit.h) in
// "990-469.u33" (3000-3FFF, the LOAD vector at 3FFC); "990-469.u32" is
// left empty.
//
// At LOAD: BOOTS counts the entries; the 9902 gets 8 data bits, no
// interval, both rates, RTS on; the video board's VDP gets graphics I with
// patterns at 0000 (byte = low address byte), names at 1800 (name = low
// address byte), colours at 2000 (9i + 21h) and backdrop 4 (on the plain
// board the writes go nowhere). Then a loop counting in LOOPS: a received
// character goes to RXBUF + RXN (and is acknowledged); CMD 1 sends MESSAGE
// (waiting for XBRE before each byte), CMD 2 runs LREX, CMD 3 CKON; while
// DIGITS is set, digit 0 shows segments 1 and 2 ("1").
// The bench's monitor sets DIGITS at LOAD.
#pragma once

#include "../emu/cpu/tms9900/tms99emit.h"
#include "tms99vdp.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tm990189rom {

using namespace tms99emit;

enum : uint16_t
{
	BOOTS = 0x0700,
	LOOPS = 0x0702,
	CMD = 0x0704,
	RXN = 0x0706,
	DIGITS = 0x0708,
	RXBUF = 0x0710,
	WORKSPACE = 0x0780,
};

inline const char *const MESSAGE = "TM 990/189\r\n";

// digits: DIGITS is set at LOAD.
inline emitter monitor_program(bool digits = false)
{
	emitter e(0x3000);
	e.label("start");
	e("inc", SYM(BOOTS));
	if (digits)
		e("seto", SYM(DIGITS));
	e("clr", SYM(LOOPS));
	e("clr", SYM(CMD));
	e("clr", SYM(RXN));
	// 9902: reset, control (8 bits), interval 0, both rates, RTS
	e("li", 12, 0x0800);
	e("sbo", 31);
	e("li", 1, 0x8300);
	e("ldcr", R(1), 8);
	e("clr", R(1));
	e("ldcr", R(1), 8);
	e("li", 1, 0x01a1);
	e("ldcr", R(1), 11);
	e("sbo", 16);
	// the VDP (nothing there on the plain board)
	tms99vdp::graphics1_setup(e, 0x2801, 0x2803);

	e.label("loop");
	e("inc", SYM(LOOPS));
	e("li", 12, 0x0800);
	e("tb", 21);
	e("jne", "cmd");
	e("stcr", R(2), 8);
	e("sbz", 18);
	e("mov", SYM(RXN), R(3));
	e("movb", R(2), IDX(RXBUF, 3));
	e("inc", SYM(RXN));
	e.label("cmd");
	e("mov", SYM(CMD), R(4));
	e("jeq", "digits");
	e("clr", SYM(CMD));
	e("ci", 4, 1);
	e("jne", "notx");
	e("li", 5, "message");
	e.label("tx");
	e("movb", INC(5), R(6));
	e("jeq", "digits");
	e.label("txw");
	e("tb", 22);
	e("jne", "txw");
	e("ldcr", R(6), 8);
	e("jmp", "tx");
	e.label("notx");
	e("ci", 4, 2);
	e("jne", "notlrex");
	e("lrex");
	e.label("notlrex");
	e("ci", 4, 3);
	e("jne", "digits");
	e("ckon");
	e.label("digits");
	e("mov", SYM(DIGITS), R(7));
	e("jeq", "loop");
	e("li", 12, 0x0420);   // 9901 #1 P0-P3: digit 0
	e("clr", R(8));
	e("ldcr", R(8), 4);
	e("li", 12, 0x0428);   // P4-P11: segments, active low
	e("seto", R(8));
	e("ldcr", R(8), 8);
	e("li", 8, 0xf900);
	e("ldcr", R(8), 8);
	e("li", 12, 0x0438);   // P12: the strobe
	e("sbz", 0);
	e("sbo", 0);
	e("jmp", "loop");

	tms99vdp::graphics1_routines(e, 0x2801, 0x2803);
	e.label("message");
	const std::string text = std::string(MESSAGE) + '\0';
	for (size_t i = 0; i < text.size(); i += 2)
		e.word(uint16_t((uint8_t(text[i]) << 8) | (i + 1 < text.size() ? uint8_t(text[i + 1]) : 0)));
	e.org(0x3ffc);
	e.word(WORKSPACE);
	e.word("start");
	return e;
}

// "990-469.u33": 1000h bytes.
inline std::vector<uint8_t> monitor_rom(bool digits = false)
{
	emitter e = monitor_program(digits);
	std::vector<uint8_t> rom = e.bytes();
	rom.resize(0x1000, 0);
	return rom;
}

} // namespace tm990189rom
