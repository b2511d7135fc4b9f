// ti99rom.h - the TI-99/4A console ROM and GROM stand-ins for the tests and
// the bench: TMS9900 code from the family emitter (tms99emit.h). The ROM
// reads the GROM bytes itself (no GPL interpreter).
//
// Scratch pad: 8300 the workspace, 8320 the wait-state table (decrementer
// counts of 256 reads of each address in ti99_timed), 8340 a block loaded
// from tape, 8350 the frame interrupt count, 8360 keyboard columns 0-7 (CRU
// bits 3-10 each), 8370 the status (DE B0 61 after it), 83C0 the interrupt
// workspace.
//
// Picture: Graphics I, patterns 0000 (GROM 0000-07FF copied through the
// GROM port), names 1800 (name = low byte of the position), colours 2000,
// backdrop 4, one 8x8 white sprite at (100, 50). Sound: tone 0 at period
// 254, full volume. Then by mode: keyboard scan, tape save or load of the
// block, or the bench loop (GROM to VDP copies and a moving sprite).
#pragma once

#include "../emu/cpu/tms9900/tms99emit.h"

#include <cstdint>
#include <vector>

namespace ti99rom {

using namespace tms99emit;

enum mode
{
	KEYBOARD,
	TAPE_SAVE,
	TAPE_LOAD,
	BENCH
};

constexpr uint16_t TIMING = 0x8320, BLOCK = 0x8340, FRAMES = 0x8350, COLUMNS = 0x8360, STATUS = 0x8370;
constexpr int TONE_PERIOD = 254;
constexpr int TAPE_DELAY = 40;

// The addresses timed, in table order; the first is the scratch pad.
inline const std::vector<uint16_t> &ti99_timed()
{
	static const std::vector<uint16_t> list = { 0x8300, 0x0000, 0x8800, 0x8802, 0x8400, 0x8c00, 0x9000, 0x9400,
		                                        0x9800, 0x9802, 0x9c00, 0x4000, 0x6000, 0xa000, 0x2000 };
	return list;
}

inline uint8_t grom_byte(uint32_t a) { return uint8_t(a * 7 + (a >> 8) + 0x35); }
inline uint8_t colour_byte(int i) { return uint8_t((((i & 7) + 8) << 4) | ((i >> 3) + 1)); }
inline const uint8_t *tape_block()
{
	static const uint8_t block[8] = { 0x5a, 0x00, 0xff, 0x12, 0x80, 0x01, 0xc3, 0x7e };
	return block;
}

// The console GROMs: three 8 KiB slots, slot 0 with the patterns.
inline std::vector<uint8_t> ti99_grom()
{
	std::vector<uint8_t> g(0x6000);
	for (uint32_t a = 0; a < g.size(); a++)
		g[a] = grom_byte(a);
	return g;
}

inline void vdp_address(emitter &e, uint16_t a)   // write set-up of R3 = a
{
	e("li", 3, a | 0x4000);
	e("swpb", R(3));
	e("movb", R(3), SYM(0x8c02));
	e("swpb", R(3));
	e("movb", R(3), SYM(0x8c02));
}

inline void delay(emitter &e, const char *label)
{
	e("li", 0, TAPE_DELAY);
	e.label(label);
	e("dec", R(0));
	e("jne", label);
}

inline emitter ti99_program(mode m)
{
	emitter e(0);
	e.word(0x8300);
	e.word("start");
	e.word(0x83c0);
	e.word("isr");
	e.org(0x0100);
	e.label("start");
	e("li", 0, 0x80de);
	e("mov", R(0), SYM(STATUS));
	e("li", 0, 0xb061);
	e("mov", R(0), SYM(STATUS + 2));
	e("clr", SYM(FRAMES));

	// wait states: decrementer counts of 256 reads of each address
	e("li", 4, "timed");
	e("li", 6, TIMING);
	e("li", 7, int(ti99_timed().size()));
	e.label("tt");
	e("mov", INC(4), R(3));
	e("clr", R(12));
	e("sbo", 0);
	e("li", 12, 2);
	e("li", 1, 0x3fff);
	e("ldcr", R(1), 14);
	e("clr", R(12));
	e("sbz", 0);
	e("li", 2, 256);
	e.label("tl");
	e("movb", IND(3), R(1));
	e("dec", R(2));
	e("jne", "tl");
	e("sbo", 0);
	e("li", 12, 2);
	e("stcr", R(5), 14);
	e("clr", R(12));
	e("sbz", 0);
	e("li", 1, 0x3fff);
	e("s", R(5), R(1));
	e("mov", R(1), INC(6));
	e("dec", R(7));
	e("jne", "tt");
	// interval 0 again: INT3 back to its pin
	e("sbo", 0);
	e("li", 12, 2);
	e("clr", R(1));
	e("ldcr", R(1), 14);
	e("clr", R(12));
	e("sbz", 0);

	// VDP registers
	e("li", 1, "regs");
	e("li", 2, 16);
	e.label("rl");
	e("movb", INC(1), SYM(0x8c02));
	e("dec", R(2));
	e("jne", "rl");
	// patterns from GROM 0000
	e("clr", R(1));
	e("movb", R(1), SYM(0x9c02));
	e("movb", R(1), SYM(0x9c02));
	vdp_address(e, 0x0000);
	e("li", 2, 0x0800);
	e.label("pl");
	e("movb", SYM(0x9800), SYM(0x8c00));
	e("dec", R(2));
	e("jne", "pl");
	// names
	vdp_address(e, 0x1800);
	e("clr", R(1));
	e("li", 2, 768);
	e.label("nl");
	e("movb", R(1), SYM(0x8c00));
	e("ai", 1, 0x0100);
	e("dec", R(2));
	e("jne", "nl");
	// colours
	vdp_address(e, 0x2000);
	e("li", 1, "colours");
	e("li", 2, 32);
	e.label("cl");
	e("movb", INC(1), SYM(0x8c00));
	e("dec", R(2));
	e("jne", "cl");
	// the sprite and its pattern
	vdp_address(e, 0x1b00);
	e("li", 1, "sprite");
	e("li", 2, 5);
	e.label("sl");
	e("movb", INC(1), SYM(0x8c00));
	e("dec", R(2));
	e("jne", "sl");
	vdp_address(e, 0x3800);
	e("seto", R(1));
	e("li", 2, 8);
	e.label("spl");
	e("movb", R(1), SYM(0x8c00));
	e("dec", R(2));
	e("jne", "spl");
	// tone 0
	e("li", 1, (0x80 | (TONE_PERIOD & 15)) << 8);
	e("movb", R(1), SYM(0x8400));
	e("li", 1, (TONE_PERIOD >> 4) << 8);
	e("movb", R(1), SYM(0x8400));
	e("li", 1, 0x9000);
	e("movb", R(1), SYM(0x8400));
	// the VDP interrupt through TMS9901 input 2; the alpha-lock line low
	e("clr", R(12));
	e("sbo", 2);
	e("sbz", 21);
	e("limi", 2);

	switch (m)
	{
		case KEYBOARD:
			e("li", 0, 0x00de);
			e("mov", R(0), SYM(STATUS));
			e.label("loop");
			e("clr", R(4));
			e("li", 6, COLUMNS);
			e.label("kl");
			e("li", 12, 0x0024);
			e("mov", R(4), R(1));
			e("swpb", R(1));
			e("ldcr", R(1), 3);
			e("li", 12, 0x0006);
			e("stcr", R(5), 8);
			e("movb", R(5), INC(6));
			e("inc", R(4));
			e("ci", 4, 8);
			e("jne", "kl");
			e("jmp", "loop");
			break;
		case TAPE_SAVE:
			e("clr", R(12));
			e("sbo", 22);   // motor
			e("li", 8, 16);
			e.label("ld");
			e("clr", R(1));
			e("bl", SYM("send"));
			e("dec", R(8));
			e("jne", "ld");
			e("seto", R(1));   // start bit
			e("bl", SYM("send"));
			e("li", 9, "block");
			e("li", 8, 8);
			e.label("sb");
			e("movb", INC(9), R(2));
			e("li", 7, 8);
			e.label("sbit");
			e("clr", R(1));
			e("sla", 2, 1);
			e("jnc", "s0");
			e("seto", R(1));
			e.label("s0");
			e("bl", SYM("send"));
			e("dec", R(7));
			e("jne", "sbit");
			e("dec", R(8));
			e("jne", "sb");
			e("clr", R(1));
			e("bl", SYM("send"));
			e("clr", R(12));
			e("sbz", 22);
			e("li", 0, 0x00de);
			e("mov", R(0), SYM(STATUS));
			e.label("sdone");
			e("jmp", "sdone");
			// a pulse of one delay (0) or two (1), then one delay low
			e.label("send");
			e("clr", R(12));
			e("sbo", 25);
			delay(e, "d1");
			e("mov", R(1), R(1));
			e("jeq", "lo");
			delay(e, "d2");
			e.label("lo");
			e("sbz", 25);
			delay(e, "d3");
			e("b", IND(11));
			break;
		case TAPE_LOAD:
			e("clr", R(12));
			e("sbo", 22);
			e("bl", SYM("pulse"));   // a zero of the leader sets the threshold
			e("mov", R(7), R(13));
			e("srl", 13, 1);
			e("a", R(7), R(13));
			e.label("wt");
			e("bl", SYM("pulse"));
			e("c", R(7), R(13));
			e("jl", "wt");
			e("li", 9, BLOCK);
			e("li", 8, 8);
			e.label("rb");
			e("clr", R(2));
			e("li", 6, 8);
			e.label("rbit");
			e("bl", SYM("pulse"));
			e("sla", 2, 1);
			e("c", R(7), R(13));
			e("jl", "z");
			e("inc", R(2));
			e.label("z");
			e("dec", R(6));
			e("jne", "rbit");
			e("swpb", R(2));
			e("movb", R(2), INC(9));
			e("dec", R(8));
			e("jne", "rb");
			e("clr", R(12));
			e("sbz", 22);
			// compare with the block
			e("li", 9, BLOCK);
			e("li", 10, "block");
			e("li", 8, 8);
			e("li", 0, 0x01de);
			e.label("cmp");
			e("cb", INC(9), INC(10));
			e("jne", "bad");
			e("dec", R(8));
			e("jne", "cmp");
			e("li", 0, 0x00de);
			e.label("bad");
			e("mov", R(0), SYM(STATUS));
			e.label("ldone");
			e("jmp", "ldone");
			// R7 = loop counts of the next high pulse
			e.label("pulse");
			e("clr", R(12));
			e.label("w0");
			e("tb", 27);
			e("jeq", "w0");
			e.label("w1");
			e("tb", 27);
			e("jne", "w1");
			e("clr", R(7));
			e.label("w2");
			e("inc", R(7));
			e("tb", 27);
			e("jeq", "w2");
			e("b", IND(11));
			break;
		case BENCH:
			e("li", 0, 0x00de);
			e("mov", R(0), SYM(STATUS));
			e.label("bloop");
			e("limi", 0);
			e("clr", R(1));
			e("movb", R(1), SYM(0x9c02));
			e("movb", R(1), SYM(0x9c02));
			vdp_address(e, 0x0000);
			e("li", 2, 0x0100);
			e.label("bl1");
			e("movb", SYM(0x9800), SYM(0x8c00));
			e("dec", R(2));
			e("jne", "bl1");
			vdp_address(e, 0x1b00);
			e("mov", SYM(FRAMES), R(1));
			e("swpb", R(1));
			e("movb", R(1), SYM(0x8c00));
			e("limi", 2);
			e("jmp", "bloop");
			break;
	}

	e.label("isr");
	e("movb", SYM(0x8802), R(0));
	e("inc", SYM(FRAMES));
	e("rtwp");

	e.label("timed");
	for (uint16_t a : ti99_timed())
		e.word(a);
	e.label("regs");
	for (uint16_t w : { 0x0080, 0xe081, 0x0682, 0x8083, 0x0084, 0x3685, 0x0786, 0x0487 })
		e.word(w);
	e.label("colours");
	for (int i = 0; i < 32; i += 2)
		e.word(uint16_t(colour_byte(i) << 8 | colour_byte(i + 1)));
	e.label("sprite");
	e.word(0x3164);   // y 49 (line 50), x 100
	e.word(0x000f);   // pattern 0, white
	e.word(0xd000);
	e.label("block");
	for (int i = 0; i < 8; i += 2)
		e.word(uint16_t(tape_block()[i] << 8 | tape_block()[i + 1]));
	return e;
}

inline std::vector<uint8_t> ti99_rom(mode m = KEYBOARD)
{
	emitter e = ti99_program(m);
	std::vector<uint8_t> rom = e.bytes();
	rom.resize(0x2000, 0);
	return rom;
}

} // namespace ti99rom
