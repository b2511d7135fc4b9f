// tms99selfcheck.h - a self-checking 9900-family program for tms99run,
// built with the emitter: it prints "PASS" and ends with R0 = 0, or prints
// "FAIL " and the address after the failed check and ends with that
// address (odd, so never 0) in R0.
//
// It covers the addressing modes (autoincrement through R15 too), byte and
// word forms, the status bits of each instruction group, MPY and DIV (a zero
// divisor, an overflow), shifts counted by R0, CRU fields of 1 to 16 bits
// through the runner's loopback bits, BLWP/RTWP/XOP, X, LIMI, interrupts at
// every level the chip has, LOAD and IDLE. It reads the chip from the
// runner's CRU and picks the levels and the expected interrupt mask by it.
#pragma once

#include "tms99emit.h"

#include <string>
#include <vector>

namespace tms99selfcheck {

using namespace tms99emit;

constexpr uint16_t MAIN_WS = 0xf000, INT_WS = 0xf020, XOP_WS = 0xf040, LOAD_WS = 0xf060, BLWP_WS = 0xf080;
constexpr uint16_t DATA = 0x2000, START = 0x0100;
constexpr uint16_t ST_L = 0x8000, ST_A = 0x4000, ST_E = 0x2000, ST_C = 0x1000, ST_V = 0x0800, ST_P = 0x0400,
                   ST_X = 0x0200;
constexpr uint16_t CRU_LOOP = 0x0800, CRU_CONSOLE = 0x1000, CRU_EXIT = 0x1200, CRU_IRQ = 0x1400, CRU_CHIP = 0x1600;

class program
{
public:
	program() : e(0) {}

	// R1 must equal v (R1 and ST are kept).
	void check(int r, uint16_t v)
	{
		e("ci", r, v);
		e("jeq", int(e.here() + 6));
		e("bl", SYM("fail"));
	}
	// The status bits of mask must be value (R14 is lost; L>, A> and EQ
	// change, so this comes before a check of a value).
	void check_st(uint16_t mask, uint16_t value)
	{
		e("stst", 14);
		e("andi", 14, mask);
		check(14, value);
	}
	void check_mem(uint16_t address, uint16_t v)
	{
		e("mov", SYM(address), R(1));
		check(1, v);
	}

	std::vector<uint8_t> build()
	{
		vectors();
		e.org(START);
		e.label("start");
		e("lwpi", MAIN_WS);
		e("li", 1, LOAD_WS);
		e("mov", R(1), SYM(0xfffc));
		e("li", 1, "load_handler");
		e("mov", R(1), SYM(0xfffe));
		// the chip: R5 = id x 2, R9 = its levels
		e("li", 12, CRU_CHIP);
		e("clr", R(5));
		e("stcr", R(5), 8);
		e("swpb", R(5));
		e("sla", 5, 1);
		e("mov", IDX(e.address_of("levels"), 5), R(9));
		e.label("after_levels");
		moves();
		arithmetic();
		logic_and_shifts();
		multiply_divide();
		cru();
		switches();
		interrupts();
		e("li", 1, "pass_text");
		e("bl", SYM("print"));
		e("clr", R(0));
		e("li", 12, CRU_EXIT);
		e("sbo", 0);
		e.label("hang");
		e("jmp", "hang");
		routines();
		return e.bytes();
	}

	emitter e;

private:
	void vectors()
	{
		e.word(MAIN_WS);
		e.word("start");
		for (int level = 1; level < 16; level++)
		{
			e.word(INT_WS);
			e.word(("level" + std::to_string(level)).c_str());
		}
		e.word(XOP_WS);   // XOP 0
		e.word("xop_handler");
		e.word(XOP_WS);   // XOP 1
		e.word("xop_handler");
		e.org(0x00c0);
		e.label("levels");   // by chip: TMS9900, TMS9980A, TMS9995, TI990/10; bit L = level L
		e.word(0xfffe);
		e.word(0x001e);
		e.word(0x0012);
		e.word(0xfffe);
		e.label("hex");
		for (const char *pair : { "01", "23", "45", "67", "89", "AB", "CD", "EF" })
			e.word(uint16_t((pair[0] << 8) | pair[1]));
		e.label("bitmasks");
		for (int level = 0; level < 16; level++)
			e.word(uint16_t(1u << level));
	}

	void moves()
	{
		// the levels word read through an indexed operand
		e("li", 1, int(e.address_of("levels")));
		e("a", R(5), R(1));
		e("c", IND(1), R(9));
		e("jeq", int(e.here() + 6));
		e("bl", SYM("fail"));
		// every mode, word and byte
		e("li", 2, 0x1234);
		e("mov", R(2), SYM(DATA));
		check_st(ST_L | ST_A | ST_E, ST_L | ST_A);
		e("li", 3, DATA);
		e("mov", IND(3), R(4));
		check(4, 0x1234);
		e("li", 4, 2);
		e("mov", R(2), IDX(DATA, 4));
		check_mem(DATA + 2, 0x1234);
		e("mov", INC(3), R(6));
		check(3, DATA + 2);
		e("movb", INC(3), R(6));
		check(3, DATA + 3);
		check(6, 0x1234);   // the high byte of 1234h from DATA+2
		e("movb", INC(3), R(6));
		check(6, 0x3434);
		e("li", 2, 0x8000);
		e("movb", R(2), SYM(DATA + 5));   // odd address: the low byte
		check_st(ST_L | ST_A | ST_E | ST_P, ST_L | ST_P);
		check_mem(DATA + 4, 0x0080);
		e("clr", R(7));
		e("movb", R(7), R(7));
		check_st(ST_L | ST_A | ST_E | ST_P, ST_E);
		// autoincrement through R15 (the word at WP + 30)
		e("li", 15, DATA);
		e("mov", INC(15), R(1));
		check(15, DATA + 2);
		e("movb", INC(15), R(1));
		check(15, DATA + 3);
		// a word instruction leaves OP of the last byte result
		e("li", 1, 0x0100);
		e("movb", R(1), R(2));   // 01h: odd parity
		e("li", 3, 0);
		check_st(ST_P, ST_P);
		e("jop", int(e.here() + 6));
		e("bl", SYM("fail"));
	}

	void arithmetic()
	{
		// A: carry and overflow
		e("li", 1, 0x7fff);
		e("li", 2, 1);
		e("a", R(2), R(1));
		check_st(ST_L | ST_A | ST_E | ST_C | ST_V, ST_L | ST_V);
		e("li", 1, 0xffff);
		e("a", R(2), R(1));
		check_st(ST_L | ST_A | ST_E | ST_C | ST_V, ST_E | ST_C);
		// S: C is no borrow
		e("li", 1, 5);
		e("li", 2, 3);
		e("s", R(2), R(1));
		check_st(ST_C | ST_V | ST_E, ST_C);
		check(1, 2);
		e("s", R(1), R(2));   // 3 - 2
		e("s", R(1), R(2));   // 1 - 2
		check_st(ST_C | ST_L | ST_A, ST_L);
		check(2, 0xffff);
		e("li", 1, 0x8000);
		e("li", 2, 1);
		e("s", R(2), R(1));   // 8000h - 1: overflow
		check_st(ST_V | ST_C, ST_V | ST_C);
		// AB and SB: bytes, carry out of bit 7
		e("li", 1, 0xff00);
		e("li", 2, 0x0100);
		e("ab", R(2), R(1));
		check_st(ST_E | ST_C | ST_V | ST_P, ST_E | ST_C);
		check(1, 0x0000);
		e("li", 1, 0x7f00);
		e("ab", R(2), R(1));
		check_st(ST_V | ST_L | ST_A, ST_V | ST_L);
		e("li", 1, 0x0000);
		e("sb", R(2), R(1));   // 0 - 1
		check_st(ST_C | ST_L | ST_A | ST_P, ST_L);
		check(1, 0xff00);
		// C and CB compare signed and unsigned
		e("li", 1, 0xffff);
		e("li", 2, 1);
		e("c", R(1), R(2));
		check_st(ST_L | ST_A | ST_E, ST_L);
		e("c", R(2), R(1));
		check_st(ST_L | ST_A | ST_E, ST_A);
		e("cb", R(2), R(2));
		check_st(ST_L | ST_A | ST_E, ST_E);
		e("ci", 2, 1);
		check_st(ST_E, ST_E);
		// NEG, INC, INCT, DEC, DECT, ABS
		e("clr", R(1));
		e("neg", R(1));
		check_st(ST_C | ST_E | ST_V, ST_C | ST_E);
		e("li", 1, 0x8000);
		e("neg", R(1));
		check_st(ST_V | ST_L | ST_A, ST_V | ST_L);
		check(1, 0x8000);
		e("li", 1, 0xfffe);
		e("inct", R(1));
		check_st(ST_C | ST_E, ST_C | ST_E);
		e("inc", R(1));
		check(1, 1);
		e("dec", R(1));
		check_st(ST_C | ST_E, ST_C | ST_E);
		e("dec", R(1));
		check_st(ST_C | ST_L, ST_L);
		e("li", 1, 1);
		e("dect", R(1));
		check(1, 0xffff);
		check_st(ST_C, 0);
		e("li", 1, 0x8001);
		e("dect", R(1));
		check_st(ST_V | ST_C, ST_V | ST_C);
		e("li", 1, 0x8000);
		e("abs", R(1));
		check_st(ST_V | ST_L | ST_C, ST_V | ST_L);
		check(1, 0x8000);
		e("li", 1, 0xfffb);
		e("abs", R(1));
		check_st(ST_L | ST_A, ST_L);   // LAE of the operand
		check(1, 5);
		// AI, ANDI, ORI
		e("li", 1, 0x7ff0);
		e("ai", 1, 0x0010);
		check_st(ST_V | ST_L, ST_V | ST_L);
		e("andi", 1, 0x0f00);
		check_st(ST_E, ST_E);
		e("ori", 1, 0x00f0);
		check(1, 0x00f0);
	}

	void logic_and_shifts()
	{
		e("li", 1, 0xff0f);
		e("li", 2, 0x0ff0);
		e("szc", R(2), R(1));   // R1 AND NOT R2
		check(1, 0xf00f);
		e("soc", R(2), R(1));
		check(1, 0xffff);
		e("li", 1, 0x00ff);
		e("li", 2, 0x0f0f);
		e("szcb", R(2), R(1));   // bytes: 00h AND NOT 0Fh
		check(1, 0x00ff);
		e("socb", R(2), R(1));
		check(1, 0x0fff);
		e("xor", R(2), 1);
		check(1, 0x00f0);
		e("inv", R(1));
		check(1, 0xff0f);
		e("swpb", R(1));
		check(1, 0x0fff);
		e("seto", R(3));
		check(3, 0xffff);
		e("li", 1, 0x0f00);
		e("coc", R(1), 3);   // all of 0F00h in R3
		check_st(ST_E, ST_E);
		e("czc", R(1), 3);
		check_st(ST_E, 0);
		// shifts
		e("li", 1, 0x8001);
		e("sra", 1, 1);
		check_st(ST_C | ST_L, ST_C | ST_L);
		check(1, 0xc000);
		e("srl", 1, 14);
		check(1, 3);
		e("src", 1, 1);
		check(1, 0x8001);
		check_st(ST_C, ST_C);
		e("li", 1, 0x4000);
		e("sla", 1, 1);
		check_st(ST_V | ST_C, ST_V);
		e("li", 1, 0xc000);
		e("sla", 1, 1);
		check_st(ST_V | ST_C, ST_C);
		e("li", 1, 0x1000);   // by 3: the top four bits not alike
		e("sla", 1, 3);
		check_st(ST_V | ST_C, ST_V);
		e("li", 1, 0xf000);   // alike
		e("sla", 1, 3);
		check_st(ST_V | ST_C, ST_C);
		// count 0: from R0, 0 there is 16
		e("li", 0, 3);
		e("li", 1, 0x0001);
		e("sla", 1, 0);
		check(1, 0x0008);
		e("clr", R(0));
		e("li", 1, 0x8001);
		e("src", 1, 0);
		check(1, 0x8001);
		check_st(ST_C, ST_C);
		e("li", 1, 0x4000);
		e("sla", 1, 0);   // by 16: no overflow test, C from bit 0
		check_st(ST_V | ST_C | ST_E, ST_E);
		check(1, 0);
		e("li", 1, 0x8000);
		e("sra", 1, 0);
		check(1, 0xffff);
	}

	void multiply_divide()
	{
		e("li", 1, 0x1234);
		e("li", 2, 0x0100);
		e("mpy", R(1), 2);   // R2:R3 = 0012h:3400h
		check(2, 0x0012);
		check(3, 0x3400);
		e("li", 4, 0x0100);
		e("div", R(4), 2);   // 00123400h / 100h
		check(2, 0x1234);
		check(3, 0x0000);
		check_st(ST_V, 0);
		e("li", 2, 0x0005);
		e("li", 3, 0x0007);
		e("li", 4, 0x0005);
		e("div", R(4), 2);   // R2 >= divisor: overflow, nothing written
		check_st(ST_V, ST_V);
		check(2, 5);
		check(3, 7);
		e("clr", R(4));
		e("li", 2, 0);
		e("div", R(4), 2);   // by zero
		check_st(ST_V, ST_V);
		check(2, 0);
		check(3, 7);
		e("li", 2, 7);
		e("li", 3, 0x0001);
		e("li", 4, 3);
		e("div", R(4), 2);   // 00070001h / 3 = 25555h: no fit
		check_st(ST_V, ST_V);
		e("li", 2, 1);
		e("li", 3, 0x0001);
		e("li", 4, 3);
		e("div", R(4), 2);   // 10001h / 3 = 5555h r 2
		check(2, 0x5555);
		check(3, 2);
		// MPY with R15 writes the word after the workspace
		e("li", 15, 0x0200);
		e("li", 1, 0x0301);
		e("mpy", R(1), 15);
		check(15, 0x0006);
		check_mem(MAIN_WS + 32, 0x0200);
	}

	void cru()
	{
		e("li", 12, CRU_LOOP);
		for (int count = 1; count <= 16; count++)
		{
			const uint16_t pattern = uint16_t(0xa5c3 & ((1u << count) - 1));
			// a byte operand (count <= 8) is the register's high byte
			const uint16_t source = count <= 8 ? uint16_t(pattern << 8) : pattern;
			e("clr", R(2));   // the 16 bits cleared first
			e("ldcr", R(2), 0);
			e("li", 1, source);
			e("ldcr", R(1), count & 15);
			e("clr", R(2));
			e("stcr", R(2), count & 15);
			check(2, source);
			e("clr", R(3));
			e("stcr", R(3), 0);   // the whole 16 bits
			check(3, pattern);
		}
		// single bits, at R12 + displacement, and a field off a byte boundary
		e("clr", R(3));
		e("ldcr", R(3), 0);
		e("sbo", 3);
		e("tb", 3);
		e("jeq", int(e.here() + 6));
		e("bl", SYM("fail"));
		e("tb", 2);
		e("jne", int(e.here() + 6));
		e("bl", SYM("fail"));
		e("li", 12, CRU_LOOP + 6);   // bit 403h
		e("clr", R(4));
		e("stcr", R(4), 3);
		check_st(ST_L | ST_A | ST_E | ST_P, ST_L | ST_A | ST_P);
		check(4, 0x0100);
		e("li", 12, CRU_LOOP);
		e("sbz", 3);
		e("stcr", R(4), 0);
		check(4, 0);
	}

	void switches()
	{
		// BLWP and RTWP
		e("li", 1, BLWP_WS);
		e("mov", R(1), SYM(DATA + 0x10));
		e("li", 1, "blwp_handler");
		e("mov", R(1), SYM(DATA + 0x12));
		e("li", 8, 0x5a5a);
		e("blwp", SYM(DATA + 0x10));
		e.label("blwp_return");
		check(8, 0x5a5b);   // the handler incremented R8 through R13
		e("stwp", 1);
		check(1, MAIN_WS);
		// XOP: R11 = the source address, X set in the new ST only
		e("xop", SYM(DATA + 0x20), 1);
		check_mem(XOP_WS + 22, DATA + 0x20);   // the handler's R11
		e("mov", SYM(DATA + 0x30), R(1));      // its ST's X
		e("andi", 1, ST_X);
		check(1, ST_X);
		check_st(ST_X, 0);
		// X: the executed instruction's word comes after the X
		e("li", 6, 0x0581);   // INC R1
		e("clr", R(1));
		e("x", R(6));
		check(1, 1);
		e("li", 6, 0x0201);   // LI R1,...
		e("x", R(6));
		e.word(0x4321);
		check(1, 0x4321);
	}

	void interrupts()
	{
		e("clr", R(7));
		e("mov", R(7), SYM(DATA + 0x40));   // services seen
		for (int level = 1; level < 16; level++)
		{
			const std::string skip = "skip" + std::to_string(level);
			e("coc", SYM(uint16_t(e.address_of("bitmasks") + 2 * level)), 9);
			e("jne", skip.c_str());
			e("li", 12, CRU_IRQ);
			e("limi", level - 1);
			e("sbo", level);
			e("mov", SYM(DATA + 0x40), R(1));
			check(1, uint16_t(level - 1));   // masked: not taken
			e("limi", level);
			e("mov", SYM(DATA + 0x40), R(1));
			check(1, uint16_t(level));
			// the mask in the service routine: level - 1 (the TMS9995: 0)
			e("mov", SYM(DATA + 0x42), R(1));
			e("andi", 1, 15);
			e("ci", 5, 4);
			const std::string not95 = "not95_" + std::to_string(level), done = "done95_" + std::to_string(level);
			e("jne", not95.c_str());
			check(1, 0);
			e("jmp", done.c_str());
			e.label(not95);
			check(1, uint16_t(level - 1));
			e.label(done);
			e("jmp", ("next" + std::to_string(level)).c_str());
			e.label(skip);
			e("inc", SYM(DATA + 0x40));   // keeps the count in step
			e.label("next" + std::to_string(level));
		}
		// LOAD: the routine's first instruction releases it, with R12 set here
		e("li", 12, CRU_IRQ);
		e("mov", R(12), SYM(LOAD_WS + 24));
		e("sbo", 16);
		check_mem(DATA + 0x44, 1);
		// IDLE until the runner's wake-up at the slice's end (level 1)
		e("limi", 15);
		e("mov", SYM(DATA + 0x40), R(7));
		e("sbo", 17);
		e("idle");
		e("inc", R(7));
		e("c", SYM(DATA + 0x40), R(7));
		e("jeq", int(e.here() + 6));
		e("bl", SYM("fail"));
		e("limi", 0);
	}

	void routines()
	{
		for (int level = 1; level < 16; level++)
		{
			e.label("level" + std::to_string(level));
			e("stst", 0);
			e("mov", R(0), SYM(DATA + 0x42));
			e("inc", SYM(DATA + 0x40));
			e("li", 12, CRU_IRQ);
			e("sbz", level);
			e("rtwp");
		}
		e.label("load_handler");
		e("sbz", 16);   // LOAD stays pending until released
		e("inc", SYM(DATA + 0x44));
		e("rtwp");
		e.label("blwp_handler");
		e("mov", R(13), R(1));
		e("inc", IDX(16, 1));   // the caller's R8
		e("rtwp");
		e.label("xop_handler");
		e("stst", 1);
		e("mov", R(1), SYM(DATA + 0x30));
		e("rtwp");
		// print: the bytes at R1 up to 0
		e.label("print");
		e("li", 12, CRU_CONSOLE);
		e.label("print_loop");
		e("movb", INC(1), R(2));
		e("jeq", "print_done");
		e("ldcr", R(2), 8);
		e("jmp", "print_loop");
		e.label("print_done");
		e("b", IND(11));
		// fail: prints the address after the check and ends with it (odd) in R0
		e.label("fail");
		e("mov", R(11), R(8));
		e("li", 1, "fail_text");
		e("bl", SYM("print"));
		e("li", 4, 4);
		e.label("fail_digit");
		e("src", 8, 12);
		e("mov", R(8), R(2));
		e("andi", 2, 15);
		e("movb", IDX(e.address_of("hex"), 2), R(3));
		e("ldcr", R(3), 8);
		e("dec", R(4));
		e("jne", "fail_digit");
		e("li", 3, 0x0a00);
		e("ldcr", R(3), 8);
		e("mov", R(8), R(0));
		e("ori", 0, 1);
		e("li", 12, CRU_EXIT);
		e("sbo", 0);
		e.label("fail_hang");
		e("jmp", "fail_hang");
		e.label("pass_text");
		for (const char *pair : { "PA", "SS" })
			e.word(uint16_t((pair[0] << 8) | pair[1]));
		e.word(0x0a00);
		e.label("fail_text");
		for (const char *pair : { "FA", "IL" })
			e.word(uint16_t((pair[0] << 8) | pair[1]));
		e.word(0x2000);
	}
};

} // namespace tms99selfcheck
