// ti99evpcrom.h - a console ROM of ours for the TI-99/4A with EVPC: it sets
// the V9938 to GRAPHIC 4 (256 x 192, four bits a pixel) through the
// console's VDP ports, loads sixteen colours of its own through the palette
// port, turns on the display and the frame interrupt (TMS9901 input 2) and
// fills the bitmap with evpc_vram_byte. Its level-1 routine reads the
// status and counts frames at FRAMES. In bench mode it refills the bitmap
// forever, one byte further each time.
//
// Scratch pad: 8300 the workspace, 8350 the frame count, 8370 the status
// (DE B0 61 after it), 83C0 the interrupt workspace.
#pragma once

#include "../emu/cpu/tms9900/tms99emit.h"

#include <cstdint>
#include <vector>

namespace ti99evpc {

using namespace tms99emit;

constexpr uint16_t FRAMES = 0x8350, STATUS = 0x8370;
constexpr uint8_t BORDER = 0x05;
constexpr int BITMAP_BYTES = 128 * 192;

inline uint8_t evpc_vram_byte(uint32_t a) { return uint8_t(a ^ (a >> 7)); }

// Colour register i: 0RRR0BBB, then 00000GGG.
inline uint8_t evpc_colour_rb(int i) { return uint8_t((((i * 3 + 1) & 7) << 4) | ((i * 5 + 2) & 7)); }
inline uint8_t evpc_colour_g(int i) { return uint8_t((i * 7 + 3) & 7); }

// The V9938's 3-bit levels on 8 bits.
inline uint32_t evpc_level(uint32_t v) { return (v << 5) | (v << 2) | (v >> 1); }
inline uint32_t evpc_rgb(int i)
{
	const uint8_t rb = evpc_colour_rb(i);
	return evpc_level((rb >> 4) & 7) << 16 | evpc_level(evpc_colour_g(i)) << 8 | evpc_level(rb & 7);
}

inline std::vector<uint8_t> evpc_rom(bool bench = false)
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
	// registers: value, then 0x80 | number
	e("li", 1, "regs");
	e("li", 2, 14);
	e.label("rl");
	e("movb", INC(1), SYM(0x8c02));
	e("dec", R(2));
	e("jne", "rl");
	// sixteen colours from R#16 = 0
	e("li", 1, "colours");
	e("li", 2, 32);
	e.label("cl");
	e("movb", INC(1), SYM(0x8c04));
	e("dec", R(2));
	e("jne", "cl");
	// display and frame interrupt on
	e("li", 1, 0x6000);
	e("movb", R(1), SYM(0x8c02));
	e("li", 1, 0x8100);
	e("movb", R(1), SYM(0x8c02));
	e("clr", R(12));
	e("sbo", 2);
	e("limi", 2);
	e("clr", R(3));
	e.label("fill");
	// VRAM write set-up at 0
	e("clr", R(1));
	e("movb", R(1), SYM(0x8c02));
	e("li", 1, 0x4000);
	e("movb", R(1), SYM(0x8c02));
	e("clr", R(1));
	e.label("vl");
	e("mov", R(1), R(2));
	e("a", R(3), R(2));
	e("mov", R(2), R(4));
	e("srl", 4, 7);
	e("xor", R(4), 2);
	e("swpb", R(2));
	e("movb", R(2), SYM(0x8c00));
	e("inc", R(1));
	e("ci", 1, BITMAP_BYTES);
	e("jne", "vl");
	if (bench)
	{
		e("inc", R(3));
		e("jmp", "fill");
	}
	// two frame interrupts more, so that a whole frame shows the bitmap
	e("mov", SYM(FRAMES), R(5));
	e("ai", 5, 2);
	e.label("wait");
	e("c", SYM(FRAMES), R(5));
	e("jne", "wait");
	e("li", 0, 0x00de);
	e("mov", R(0), SYM(STATUS));
	e.label("idle");
	e("jmp", "idle");

	e.label("isr");
	e("movb", SYM(0x8802), R(0));
	e("inc", SYM(FRAMES));
	e("rtwp");

	e.label("regs");
	// GRAPHIC 4, display off; bitmap page 0; border colour; sprites off; R#16 = 0
	for (int w : { 0x0680, 0x0081, 0x1f82, BORDER << 8 | 0x87, 0x0288, 0x008e, 0x0090 })
		e.word(uint16_t(w));
	e.label("colours");
	for (int i = 0; i < 16; i++)
		e.word(uint16_t(evpc_colour_rb(i) << 8 | evpc_colour_g(i)));
	std::vector<uint8_t> rom = e.bytes();
	rom.resize(0x2000, 0);
	return rom;
}

} // namespace ti99evpc
