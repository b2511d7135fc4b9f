// The H8/300H core on the CPU fixture's machine: self-checking programs
// through h8run, every instruction of a listing against the disassembler
// and h8300-hms-objdump, tables of flag and cost cases, the branches, the
// interrupt controller, the on-chip registers and the timers of both kinds
// (the H8/3007's against a per-count model).
#include "cputest.h"
#include "outside_tool.h"
#include "tempdir.h"

#include "emu/cpu/h83002/h83002.h"
#include "emu/cpu/h83002/h8dasm.h"
#include "emu/cpuexec.h"
#include "emu/emuopts.h"
#include "emu/fileio.h"
#include "emu/runloop.h"
#include "emu/state.h"
#include "emu/timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Programs sit clear of what start() lays out: vectors fill 0004h to 00FFh, handlers stand from
// 3010h to 33F0h, and the stack grows down from 8000h. A longer program or a moved handler has to
// keep these apart.
constexpr uint32_t CODE = 0x1000;
// At 16 MHz one clock lasts 62,500,000,000 attoseconds with no remainder, so the timer tests can
// compare expiry times for equality. A clock that does not divide evenly would bring rounding into
// clocks().
constexpr uint32_t CLOCK = 16000000;

const cpu_test_core h83002_core = { h8_3002_get_info, CLOCK, 24, 16, 16, nullptr, CODE, {}, ASM_H8300H };
const cpu_test_core h83044_core = { h8_3044_get_info, CLOCK, 24, 16, 16, nullptr, CODE, {}, ASM_H8300H };
const cpu_test_core h83007_core = { h8_3007_get_info, CLOCK, 24, 16, 16, nullptr, CODE, {}, ASM_H8300H };

// ER1 to ER7 simply count up from H8_E0, so this relies on the core numbering its eight 32-bit
// registers in a row. The loop from ER0 to ER6 in the objdump test needs the same.
enum : int { ER0 = H8_E0, ER1, ER2, ER3, ER4, ER5, ER6, ER7, PC = H8_PC, CCR = H8_CCR };

// CCR bits
constexpr uint8_t I = 0x80, UI = 0x40, H = 0x20, N = 0x08, Z = 0x04, V = 0x02, C = 0x01;

// Fixture for the tests that step instructions one by one. A test calls start() first, then sets
// registers and flags, then uses run() or step(). Calling start() again in the same test gives it
// a new machine, possibly with another chip.
class h8_test : public cpu_test
{
protected:
	h8_test() : cpu_test(h83002_core) {}

	// The tests ask for the pointer at each use and do not keep it across start(), which boots a
	// machine again and may change the core.
	h8_cpustate *state() { return context<h8_cpustate>(); }

	// Vector n leads to 3000h + 10h n, where a NOP stands.
	static uint32_t handler(uint32_t vector) { return 0x3000 + vector * 0x10; }
	// Boots a core and points vectors 1 to 63 at handlers of their own, so a test can tell from PC
	// alone which interrupt was taken. Vector 0 is left out because PC is set directly; SetInfo
	// writes it itself to test reset.
	void start(const cpu_test_core &core = h83002_core)
	{
		boot(core);
		for (uint32_t v = 1; v < 64; v++)
		{
			// A vector is a big-endian long with a zero top byte. Vector 12 leads to 3000h + 0C0h,
			// so the bytes 00 00 30 C0 go to address 30h.
			const uint32_t a = handler(v);
			load(4 * v, { 0, uint8_t(a >> 16), uint8_t(a >> 8), uint8_t(a) });
			load(a, { 0x00, 0x00 });
		}
		// With an empty stack at 8000h, a pushed return address lies at 7FFCh and a six-byte
		// interrupt frame at 7FFAh. Many expectations below use these addresses directly.
		set_reg(ER7, 0x8000);
		set_reg(PC, CODE);
	}
	// Executes one instruction from CODE and returns the cycles of that step, including an
	// interrupt entry that the instruction lets in. Registers, flags and the rest of memory stay
	// as the test left them, so bytes of an earlier, longer program may still follow the new one.
	int32_t run(const std::vector<uint8_t> &code)
	{
		load(CODE, code);
		set_reg(PC, CODE);
		return step();
	}
	uint32_t peek32(uint32_t a)
	{
		// Each byte is widened before its shift. Without the cast on the first one, a byte of 80h
		// or more would be shifted into the sign bit of an int.
		return uint32_t(peek(a)) << 24 | uint32_t(peek(a + 1)) << 16 | uint32_t(peek(a + 2)) << 8 | peek(a + 3);
	}
};

/* ----- tables of cases ----- */

struct reg_value
{
	// One of the register numbers from the enum above, as set_reg() and reg() take them.
	int      reg;
	uint32_t value;
};

// One instruction with the machine before and after it. Only what is listed in out and mem_out is
// compared, so a register that must stay unchanged has to be listed with its old value. Branches
// do not fit here, because the table test expects PC right behind the code.
struct op_case
{
	const char *             name;
	std::vector<uint8_t>     code;
	std::vector<reg_value>   in;
	// Written as the whole CCR before the step, so flags not named here start out clear.
	uint8_t                  ccr_in;
	std::vector<reg_value>   out;
	// Compared as a whole byte. Flags that the instruction leaves alone must be repeated here,
	// including I.
	uint8_t                  ccr_out;
	int                      cycles;
	// Pairs of a start address and the bytes from there on. The empty defaults let a case without
	// memory operands leave both out.
	std::vector<std::pair<uint32_t, std::vector<uint8_t>>> mem_in = {}, mem_out = {};
};

// Register values are full 32-bit contents, even for byte operations. Some results traced: 0107h /
// 2 is 263 / 2 = 131 remainder 1, kept as remainder 01h above quotient 83h, hence 0183h. For DAA,
// 19h + 28h leaves 41h with H set, and adding 06h gives 47h. SUBX #1 with a borrow on 00h is 0 - 1
// - 1 = FEh, with H, N and C set.
const std::vector<op_case> op_cases = {
	// the add and subtract rules
	{ "ADD.B #1 overflows", { 0x88, 0x01 }, { { ER0, 0x7f } }, I, { { ER0, 0x80 } }, I | H | N | V, 4 },
	{ "ADD.W carries out", { 0x09, 0x10 }, { { ER0, 0xffff }, { ER1, 1 } }, I, { { ER0, 0 } }, I | H | Z | C, 4 },
	{ "ADD.L ER1,ER2", { 0x0a, 0x92 }, { { ER1, 0x7fffffff }, { ER2, 1 } }, I, { { ER2, 0x80000000 } }, I | H | N | V, 4 },
	{ "SUB.L borrows", { 0x1a, 0x90 }, { { ER0, 0 }, { ER1, 1 } }, I, { { ER0, 0xffffffff } }, I | H | N | C, 8 },
	{ "CMP.B #80h on 7Fh", { 0xa8, 0x80 }, { { ER0, 0x7f } }, I, { { ER0, 0x7f } }, I | N | V | C, 4 },
	{ "CMP.L ER1,ER0 equal", { 0x1f, 0x90 }, { { ER0, 5 }, { ER1, 5 } }, I, {}, I | Z, 4 },
	{ "ADDX #0 keeps Z", { 0x98, 0x00 }, { { ER0, 0 } }, I | Z, { { ER0, 0 } }, I | Z, 4 },
	{ "ADDX #1 clears Z", { 0x98, 0x01 }, { { ER0, 0 } }, I | Z, { { ER0, 1 } }, I, 4 },
	{ "SUBX #1 with borrow", { 0xb8, 0x01 }, { { ER0, 0 } }, I | C, { { ER0, 0xfe } }, I | H | N | C, 4 },
	{ "SUBX R1L,R0L as #imm", { 0x1e, 0x98 }, { { ER0, 0 }, { ER1, 1 } }, I | C, { { ER0, 0xfe } }, I | H | N | C, 4 },
	{ "ADDX R0H,R0L with carry", { 0x0e, 0x08 }, { { ER0, 0x0201 } }, I | C, { { ER0, 0x0204 } }, I, 4 },
	// increment and decrement
	{ "INC.W #2 on 7FFFh", { 0x0b, 0xd0 }, { { ER0, 0x7fff } }, I, { { ER0, 0x8001 } }, I | N | V, 4 },
	{ "INC.W #2 on 7FFEh", { 0x0b, 0xd0 }, { { ER0, 0x7ffe } }, I, { { ER0, 0x8000 } }, I | N | V, 4 },
	{ "INC.W #2 on 7FFDh", { 0x0b, 0xd0 }, { { ER0, 0x7ffd } }, I, { { ER0, 0x7fff } }, I, 4 },
	{ "INC.L #1 on FFFFFFFFh", { 0x0b, 0x70 }, { { ER0, 0xffffffff } }, I, { { ER0, 0 } }, I | Z, 4 },
	{ "DEC.W #2 on 8001h", { 0x1b, 0xd0 }, { { ER0, 0x8001 } }, I, { { ER0, 0x7fff } }, I | V, 4 },
	{ "DEC.B on 80h", { 0x1a, 0x08 }, { { ER0, 0x80 } }, I, { { ER0, 0x7f } }, I | V, 4 },
	{ "ADDS #4 sets no flag", { 0x0b, 0x90 }, { { ER0, 0xfffffffe } }, I | Z, { { ER0, 2 } }, I | Z, 4 },
	{ "SUBS #2", { 0x1b, 0x80 }, { { ER0, 1 } }, I, { { ER0, 0xffffffff } }, I, 4 },
	// shifts and rotates
	{ "SHAL.B 40h", { 0x10, 0x88 }, { { ER0, 0x40 } }, I, { { ER0, 0x80 } }, I | N | V, 4 },
	{ "SHLL.B 40h", { 0x10, 0x08 }, { { ER0, 0x40 } }, I, { { ER0, 0x80 } }, I | N, 4 },
	{ "SHLR.L", { 0x11, 0x30 }, { { ER0, 0x80000001 } }, I, { { ER0, 0x40000000 } }, I | C, 4 },
	{ "SHAR.W 8001h", { 0x11, 0x90 }, { { ER0, 0x8001 } }, I, { { ER0, 0xc000 } }, I | N | C, 4 },
	{ "ROTXL.W through C", { 0x12, 0x10 }, { { ER0, 0x8000 } }, I | C, { { ER0, 0x0001 } }, I | C, 4 },
	{ "ROTL.B", { 0x12, 0x88 }, { { ER0, 0x81 } }, I, { { ER0, 0x03 } }, I | C, 4 },
	{ "ROTXR.B with C on 01h", { 0x13, 0x08 }, { { ER0, 0x01 } }, I | C, { { ER0, 0x80 } }, I | N | C, 4 },
	{ "ROTR.L", { 0x13, 0xb0 }, { { ER0, 0x00000001 } }, I, { { ER0, 0x80000000 } }, I | N | C, 4 },
	{ "ROTXR.L", { 0x13, 0x30 }, { { ER0, 0x00000002 } }, I | C, { { ER0, 0x80000001 } }, I | N, 4 },
	// logic, NOT, NEG, extend
	{ "AND.B to zero", { 0x16, 0x98 }, { { ER0, 0xf0 }, { ER1, 0x0f } }, I | V, { { ER0, 0 } }, I | Z, 4 },
	{ "XOR.L ER1,ER0", { 0x01, 0xf0, 0x65, 0x10 }, { { ER0, 0xffff0000 }, { ER1, 0x0000ffff } }, I, { { ER0, 0xffffffff } }, I | N, 8 },
	{ "NOT.W", { 0x17, 0x10 }, { { ER0, 0x00ff } }, I, { { ER0, 0xff00 } }, I | N, 4 },
	{ "NEG.B on 80h", { 0x17, 0x88 }, { { ER0, 0x80 } }, I, { { ER0, 0x80 } }, I | N | V | C, 4 },
	{ "NEG.B on 0", { 0x17, 0x88 }, { { ER0, 0x00 } }, I | C | H, { { ER0, 0x00 } }, I | Z, 4 },
	{ "NEG.W on 1", { 0x17, 0x90 }, { { ER0, 0x0001 } }, I, { { ER0, 0xffff } }, I | H | N | C, 4 },
	{ "EXTU.W E3", { 0x17, 0x5b }, { { ER3, 0x12345678 } }, I | N, { { ER3, 0x00345678 } }, I, 4 },
	{ "EXTU.L zero", { 0x17, 0x70 }, { { ER0, 0xffff0000 } }, I, { { ER0, 0 } }, I | Z, 4 },
	{ "EXTS.W R0", { 0x17, 0xd0 }, { { ER0, 0x0080 } }, I, { { ER0, 0xff80 } }, I | N, 4 },
	{ "EXTS.L ER0", { 0x17, 0xf0 }, { { ER0, 0x00008000 } }, I, { { ER0, 0xffff8000 } }, I | N, 4 },
	// multiply and divide
	{ "MULXU.B R0H,R1", { 0x50, 0x01 }, { { ER0, 0x1000 }, { ER1, 0xff20 } }, I | Z, { { ER1, 0x0200 } }, I | Z, 16 },
	{ "MULXU.W R0,ER1", { 0x52, 0x01 }, { { ER0, 0xffff }, { ER1, 0x1234ffff } }, I, { { ER1, 0xfffe0001 } }, I, 24 },
	{ "DIVXU.B 0107h / 2", { 0x51, 0x01 }, { { ER0, 0x0200 }, { ER1, 0x0107 } }, I, { { ER1, 0x0183 } }, I, 16 },
	{ "DIVXU.B by 0", { 0x51, 0x01 }, { { ER0, 0x0000 }, { ER1, 0x0107 } }, I, { { ER1, 0 } }, I | Z, 16 },
	{ "DIVXU.W", { 0x53, 0x01 }, { { ER0, 0x0010 }, { ER1, 0x00012345 } }, I, { { ER1, 0x00051234 } }, I, 24 },
	{ "MULXS.B", { 0x01, 0xc0, 0x50, 0x21 }, { { ER1, 0x0005 }, { ER2, 0xfd00 } }, I, { { ER1, 0xfff1 } }, I | N, 20 },
	{ "MULXS.W", { 0x01, 0xc0, 0x52, 0x21 }, { { ER1, 0x00000003 }, { ER2, 0xffff } }, I, { { ER1, 0xfffffffd } }, I | N, 28 },
	{ "DIVXS.B -7 / 2", { 0x01, 0xd0, 0x51, 0x21 }, { { ER1, 0xfff9 }, { ER2, 0x0200 } }, I, { { ER1, 0xfffd } }, I | N, 20 },
	{ "DIVXS.W -7 / 2", { 0x01, 0xd0, 0x53, 0x21 }, { { ER1, 0xfffffff9 }, { ER2, 2 } }, I, { { ER1, 0xfffffffd } }, I | N, 28 },
	{ "DIVXS.W by 0", { 0x01, 0xd0, 0x53, 0x21 }, { { ER1, 0xfffffff9 }, { ER2, 0 } }, I | N, { { ER1, 0xfffffff9 } }, I | Z, 28 },
	{ "DIVXS.W -2^31 / -1", { 0x01, 0xd0, 0x53, 0x21 }, { { ER1, 0x80000000 }, { ER2, 0xffff } }, I, { { ER1, 0 } }, I, 28 },
	// decimal adjust
	{ "DAA after 19h + 28h", { 0x0f, 0x08 }, { { ER0, 0x41 } }, I | H, { { ER0, 0x47 } }, I | H, 4 },
	{ "DAA carries", { 0x0f, 0x08 }, { { ER0, 0x9a } }, I, { { ER0, 0x00 } }, I | Z | C, 4 },
	{ "DAS after 25h - 07h", { 0x1f, 0x08 }, { { ER0, 0x1e } }, I | H, { { ER0, 0x18 } }, I | H, 4 },
	// the CCR
	{ "XORC #1", { 0x05, 0x01 }, {}, I | C, {}, I, 4 },
	{ "LDC #imm", { 0x07, 0x85 }, {}, I, {}, I | Z | C, 4 },
	{ "STC CCR,R0L", { 0x02, 0x08 }, { { ER0, 0 } }, I | N, { { ER0, I | N } }, I | N, 4 },
	{ "STC CCR,@-ER7", { 0x01, 0x40, 0x6d, 0xf0 }, { { ER7, 0x8000 } }, I | V, { { ER7, 0x7ffe } }, I | V, 14, {}, { { 0x7ffe, { I | V } } } },
	{ "LDC @ER7+,CCR", { 0x01, 0x40, 0x6d, 0x70 }, { { ER7, 0x7ffe } }, I, { { ER7, 0x8000 } }, I | N | C, 14, { { 0x7ffe, { I | N | C, 0x55 } } } },
	{ "LDC @aa:16,CCR", { 0x01, 0x40, 0x6b, 0x00, 0x20, 0x00 }, {}, I, {}, I | Z, 16, { { 0x2000, { I | Z, 0 } } } },
	// moves and their costs
	{ "MOV.B @aa:8 costs 4", { 0x28, 0x80 }, { { ER0, 0xff } }, I, { { ER0, 0 } }, I | Z, 4 },
	{ "MOV.B R0L,@aa:8 outside the registers", { 0x38, 0x05 }, { { ER0, 0x80 } }, I, {}, I | N, 8 },
	{ "MOV.B R0L,@aa:8 in the registers", { 0x38, 0x80 }, { { ER0, 0x01 } }, I, {}, I, 7 },
	{ "MOV.W @aa:16 at FF10h", { 0x6b, 0x00, 0xff, 0x10 }, { { ER0, 0xffff } }, I, { { ER0, 0 } }, I | Z, 11 },
	{ "MOV.L @aa:16", { 0x01, 0x00, 0x6b, 0x01, 0x20, 0x00 }, {}, I, { { ER1, 0x12345678 } }, I, 20, { { 0x2000, { 0x12, 0x34, 0x56, 0x78 } } } },
	{ "MOV.L ER0,@aa:16 at 8000h", { 0x01, 0x00, 0x6b, 0x80, 0x80, 0x00 }, { { ER0, 0x89abcdef } }, I, {}, I | N, 20, {}, { { 0xff8000, { 0x89, 0xab, 0xcd, 0xef } } } },
	{ "MOV.L @(d:24,ER1),ER2", { 0x01, 0x00, 0x78, 0x10, 0x6b, 0x22, 0x00, 0x00, 0x10, 0x00 }, { { ER1, 0x1000 } }, I, { { ER2, 0x11223344 } }, I, 28, { { 0x2000, { 0x11, 0x22, 0x33, 0x44 } } } },
	{ "MOV.B R0L,@-ER7 moves ER7 by 1", { 0x6c, 0xf8 }, { { ER0, 0x5a }, { ER7, 0x8000 } }, I, { { ER7, 0x7fff } }, I, 10, {}, { { 0x7fff, { 0x5a } } } },
	{ "MOV.W @ER1+,R0", { 0x6d, 0x10 }, { { ER1, 0x2000 } }, I, { { ER0, 0x8001 }, { ER1, 0x2002 } }, I | N, 10, { { 0x2000, { 0x80, 0x01 } } } },
	{ "MOV.B @(d:24,ER1),R0L", { 0x78, 0x10, 0x6a, 0x28, 0x00, 0x00, 0x10, 0x00 }, { { ER1, 0x1000 } }, I, { { ER0, 0x77 } }, I, 20, { { 0x2000, { 0x77 } } } },
	// bit operations
	{ "BSET #7,R0L", { 0x70, 0x78 }, { { ER0, 0 } }, I, { { ER0, 0x80 } }, I, 4 },
	{ "BNOT R1L,R0L", { 0x61, 0x98 }, { { ER0, 0xff }, { ER1, 0x0b } }, I, { { ER0, 0xf7 } }, I, 4 },
	{ "BTST #0,R0L clear", { 0x73, 0x08 }, { { ER0, 0xfe } }, I, {}, I | Z, 4 },
	{ "BST #1,R0L", { 0x67, 0x18 }, { { ER0, 0 } }, I | C, { { ER0, 0x02 } }, I | C, 4 },
	{ "BIST #1,R0L", { 0x67, 0x98 }, { { ER0, 0xff } }, I | C, { { ER0, 0xfd } }, I | C, 4 },
	{ "BILD #2,R0L", { 0x77, 0xa8 }, { { ER0, 0x04 } }, I | C, {}, I, 4 },
	{ "BXOR #0,R0L", { 0x75, 0x08 }, { { ER0, 0x01 } }, I | C, {}, I, 4 },
	{ "BLD #3,@ER2", { 0x7c, 0x20, 0x77, 0x30 }, { { ER2, 0x2000 } }, I, {}, I | C, 12, { { 0x2000, { 0x08 } } } },
	{ "BSET R1H,@ER2", { 0x7d, 0x20, 0x60, 0x10 }, { { ER1, 0x0b00 }, { ER2, 0x2000 } }, I, {}, I, 12, { { 0x2000, { 0x00 } } }, { { 0x2000, { 0x08 } } } },
	{ "7D with 6500h changes nothing", { 0x7d, 0x20, 0x65, 0x00 }, { { ER2, 0x2000 } }, I, {}, I, 12, { { 0x2000, { 0x5a } } }, { { 0x2000, { 0x5a } } } },
	{ "BSET R1H,@FFFF05h", { 0x7f, 0x05, 0x60, 0x10 }, { { ER1, 0x0b00 } }, I, {}, I, 16, { { 0xffff05, { 0x00 } } }, { { 0xffff05, { 0x08 } } } },
	{ "BTST #3,@FFFF05h", { 0x7e, 0x05, 0x73, 0x30 }, {}, I | Z, {}, I, 12, { { 0xffff05, { 0x08 } } } },
	// 7E and 7F take the same forms; 30 and 32 are BSET and BCLR Rn there
	{ "BSET #3,@FFFF05h through 7E", { 0x7e, 0x05, 0x70, 0x30 }, {}, I, {}, I, 16, { { 0xffff05, { 0x00 } } }, { { 0xffff05, { 0x08 } } } },
	{ "BNOT #0,@FFFF05h through 7E", { 0x7e, 0x05, 0x71, 0x00 }, {}, I, {}, I, 16, { { 0xffff05, { 0x81 } } }, { { 0xffff05, { 0x80 } } } },
	{ "BCLR R1H,@FFFF05h through 7E", { 0x7e, 0x05, 0x62, 0x10 }, { { ER1, 0x0700 } }, I, {}, I, 16, { { 0xffff05, { 0xff } } }, { { 0xffff05, { 0x7f } } } },
	{ "BTST #3,@FFFF05h through 7F", { 0x7f, 0x05, 0x73, 0x30 }, {}, I, {}, I | Z, 12, { { 0xffff05, { 0xf7 } } }, { { 0xffff05, { 0xf7 } } } },
	{ "BSET R1H,@FFFF05h by 30", { 0x7f, 0x05, 0x30, 0x10 }, { { ER1, 0x0200 } }, I, {}, I, 16, { { 0xffff05, { 0x00 } } }, { { 0xffff05, { 0x04 } } } },
	{ "BCLR R1H,@FFFF05h by 32", { 0x7e, 0x05, 0x32, 0x10 }, { { ER1, 0x0200 } }, I, {}, I, 16, { { 0xffff05, { 0xff } } }, { { 0xffff05, { 0xfb } } } },
	// block move
	{ "EEPMOV.B with R4L = 0", { 0x7b, 0x5c, 0x59, 0x8f }, { { ER4, 0 }, { ER5, 0x2000 }, { ER6, 0x3000 } }, I, { { ER4, 0 }, { ER5, 0x2000 } }, I, 16 },
	{ "EEPMOV.W copies R4 bytes", { 0x7b, 0xd4, 0x59, 0x8f }, { { ER4, 0x00010002 }, { ER5, 0x2000 }, { ER6, 0x2800 } }, I, { { ER4, 0x00010000 }, { ER5, 0x2002 }, { ER6, 0x2802 } }, I, 32, { { 0x2000, { 1, 2 } } }, { { 0x2800, { 1, 2 } } } },
	// immediates
	{ "SUB.W #imm", { 0x79, 0x30, 0x00, 0x01 }, { { ER0, 0 } }, I, { { ER0, 0xffff } }, I | H | N | C, 8 },
	{ "AND.L #imm", { 0x7a, 0x60, 0x00, 0x00, 0xff, 0xff }, { { ER0, 0xffff0000 } }, I, { { ER0, 0 } }, I | Z, 12 },
};

TEST_F(h8_test, OperationTable)
{
	// A new machine for each case keeps registers, memory and the error mark of one case out of
	// the next. The price is a boot per row.
	for (const op_case &c : op_cases)
	{
		// The expectations below are shared by the whole table, so a failure can be traced to its
		// row only through this name.
		SCOPED_TRACE(c.name);
		start();
		for (const auto &m : c.mem_in)
			load(m.first, m.second);
		for (const reg_value &r : c.in)
			set_reg(r.reg, r.value);
		set_reg(CCR, c.ccr_in);
		// run() loads the code after mem_in and sets PC itself. A case therefore cannot preset PC,
		// and memory contents placed at CODE would be overwritten by the instruction.
		EXPECT_EQ(run(c.code), c.cycles);
		// Undefined words are skipped without stopping the program, so cycles and registers alone
		// might not show that a decode failed. The error mark is checked for that reason.
		EXPECT_EQ(state()->h8err, 0);
		for (const reg_value &r : c.out)
			EXPECT_EQ(reg(r.reg), r.value) << "register " << r.reg;
		EXPECT_EQ(reg(CCR), c.ccr_out);
		for (const auto &m : c.mem_out)
			for (size_t i = 0; i < m.second.size(); i++)
				EXPECT_EQ(peek(m.first + uint32_t(i)), m.second[i]) << std::hex << m.first + i;
		// Catches a wrong instruction length, for example a displacement or immediate word that
		// was not consumed.
		EXPECT_EQ(reg(PC), CODE + c.code.size());
		shutdown();
	}
}

// Bcc d:8 and d:16 over every condition and every N, Z, V, C.
TEST_F(h8_test, BranchesOverAllConditions)
{
	// An independent statement of the sixteen conditions, indexed by the condition nibble of the
	// opcode. Each odd entry is the opposite of the even one before it: 2 is taken when C and Z
	// are both clear, 3 when either is set.
	const auto holds = [](unsigned c, bool n, bool z, bool v, bool cy) {
		const bool t[16] = { true, false, !cy && !z, cy || z, !cy, cy, !z, z, !v, v, !n, n, n == v, n != v,
			                 !z && n == v, z || n != v };
		return t[c];
	};
	// One boot serves all 256 combinations, since code, PC and CCR are set again before each step
	// and a branch reads nothing else.
	start();
	for (unsigned cond = 0; cond < 16; cond++)
		for (unsigned flags = 0; flags < 16; flags++)
		{
			// The loop counter has the CCR's own layout for its low four bits, so it can be ORed
			// straight into the register. With flags = 9, N and C are set, and condition 13 (N
			// differs from V) is taken.
			const bool n = flags & 8, z = flags & 4, v = flags & 2, cy = flags & 1;
			const bool taken = holds(cond, n, z, v, cy);
			set_reg(CCR, I | flags);
			// The displacement counts from the next instruction: 1000h + 2 + 10h = 1012h. The cost
			// is 8 whether or not the branch is taken.
			EXPECT_EQ(run({ uint8_t(0x40 | cond), 0x10 }), 8);
			EXPECT_EQ(reg(PC), taken ? CODE + 0x12 : CODE + 2) << cond << " " << flags;
			set_reg(CCR, I | flags);
			// The word FF00h is sign-extended to -100h and counts from behind the four-byte
			// instruction, so a taken branch ends at 1004h - 100h = 0F04h. Nothing needs to stand
			// there, because only one step is run.
			EXPECT_EQ(run({ 0x58, uint8_t(cond << 4), 0xff, 0x00 }), 10);
			EXPECT_EQ(reg(PC), taken ? CODE + 4 - 0x100 : CODE + 4) << cond << " " << flags;
			EXPECT_EQ(state()->h8err, 0) << "BVC and BVS branch like the others";
		}
}

TEST_F(h8_test, CallsAndReturns)
{
	start();
	// BSR d:8 then RTS: the return address as a big-endian long with bits 24-31 zero
	load(0x1010, { 0x54, 0x70 });
	// BSR stands at 1000h, so its target is 1002h + 0Eh = 1010h, where the RTS was loaded. The
	// step() further down then executes that RTS and must bring both PC and ER7 back.
	EXPECT_EQ(run({ 0x55, 0x0e }), 16);
	EXPECT_EQ(reg(PC), 0x1010u);
	EXPECT_EQ(reg(ER7), 0x7ffcu);
	EXPECT_EQ(peek32(0x7ffc), 0x00001002u);
	EXPECT_EQ(step(), 18);
	EXPECT_EQ(reg(PC), 0x1002u);
	EXPECT_EQ(reg(ER7), 0x8000u);
	// JSR @aa:24, JMP @ERn
	EXPECT_EQ(run({ 0x5e, 0x00, 0x20, 0x00 }), 18);
	EXPECT_EQ(reg(PC), 0x2000u);
	EXPECT_EQ(peek32(0x7ffc), 0x00001004u);
	// The top byte FFh must be dropped, as the program counter holds 24 bits.
	set_reg(ER3, 0xff002468);
	EXPECT_EQ(run({ 0x59, 0x30 }), 8);
	EXPECT_EQ(reg(PC), 0x002468u);
}

// TRAPA takes the interrupt frame; JMP and JSR @@aa:8 go through a long in
// the vector area.
TEST_F(h8_test, TrapsAndMemoryIndirectJumps)
{
	start();
	set_reg(CCR, C);
	EXPECT_EQ(run({ 0x57, 0x20 }), 16);
	EXPECT_EQ(reg(PC), handler(10));
	EXPECT_EQ(reg(CCR), I | UI | C);
	EXPECT_EQ(reg(ER7), 0x8000u - 6);
	// The CCR is pushed as a word with the flags in its low byte, so they are found at the odd
	// address 7FFBh, below the return address at 7FFCh.
	EXPECT_EQ(peek(0x7ffb), C);
	EXPECT_EQ(peek32(0x7ffc), CODE + 2);
	// The operand is the address of a vector: 40h / 4 = 16, and 44h / 4 = 17 for the JSR below.
	// The handlers installed by start() thus serve as jump targets.
	EXPECT_EQ(run({ 0x5b, 0x40 }), 12);
	EXPECT_EQ(reg(PC), handler(16));
	EXPECT_EQ(run({ 0x5f, 0x44 }), 16);
	EXPECT_EQ(reg(PC), handler(17));
	// The trap frame was not popped, so the return address is looked up through ER7 and not at a
	// fixed address.
	EXPECT_EQ(peek32(reg(ER7)), CODE + 2);
}

// An undefined word is skipped and the program runs on; only the first is
// logged. 0100h is a prefix whose second word (0000h, a NOP) is no form.
TEST_F(h8_test, UndefinedEncodingsAreSkippedAndLoggedOnce)
{
	start();
	asm_program program;
	// Without an assembled program there is nothing to run, and the test ends here.
	if (!load_asm("\t.word 0x5471\n"
	              "\tmov.b #1,r0l\n"
	              "\t.word 0x1760\n"
	              "\t.word 0x0100,0x0000\n"
	              "\tadd.b #1,r0l\n"
	              "pass:\tbra pass\n"
	              "fail:\tbra fail\n",
	              CODE, &program))
		return;
	EXPECT_EQ(run_to_pass_or_fail(program, 1000, 100), "pass");
	// R0L reaches 2 only if both the MOV before and the ADD after the later undefined words were
	// executed.
	EXPECT_EQ(reg(ER0) & 0xff, 2u);
	const std::vector<std::string> &log = logged();
	// Three undefined encodings were met, but both log lines belong to the first one, 5471h: one
	// from the decoder's group and one with the PC.
	ASSERT_EQ(log.size(), 2u);
	EXPECT_NE(log[0].find("Unk. group 5 5471"), std::string::npos) << log[0];
	EXPECT_NE(log[1].find("Unknown opcode (PC=1000) 5471"), std::string::npos) << log[1];
	// a reset logs the next one again
	start();
	// The expectations count from here, so it does not matter how many lines the log already
	// holds.
	const size_t before = logged().size();
	load(CODE, { 0x17, 0x60, 0x00, 0x00 });
	// A skipped word costs 2 cycles and moves PC by 2, whatever follows it.
	EXPECT_EQ(step(), 2);
	EXPECT_EQ(reg(PC), CODE + 2);
	ASSERT_EQ(logged().size(), before + 2);
	EXPECT_NE(logged()[before].find("Unk. group 1 7-9 1760"), std::string::npos);
}

TEST_F(h8_test, SetInfo)
{
	start();
	for (int line : { 6, 7, 8, 12, 13, 14, 15 })
		set_line(line, ASSERT_LINE);   // no interrupt behind them: ignored
	EXPECT_EQ(state()->h8_IRQrequestL | state()->h8_IRQrequestH, 0u);
	expect_fatal([&] { set_reg(40, 1); }, "h8_set_info unknown request 407d");
	// reset: PC from the vector, bits 24-31 dropped, registers and CCR kept
	load(0, { 0xab, 0x00, 0x12, 0x34 });
	// A value that reset would visibly destroy if it cleared the registers.
	set_reg(ER3, 0x55);
	device_call_reset(cpu);
	EXPECT_EQ(reg(PC), 0x1234u);
	EXPECT_EQ(reg(ER3), 0x55u);
	EXPECT_EQ(reg(CCR) & I, I);
}

// The three variants answer no cycle counts, family, version or credits:
// the caller's record stays as it was, so the configuration lists the
// defaults; the name and the source file are answered.
TEST(h8_info, NoCycleCountsFamilyVersionOrCredits)
{
	// The functions are called with null in their first two arguments, so these answers have to
	// come without a device.
	for (cpu_get_info_func get_info : { h8_3002_get_info, h8_3044_get_info, h8_3007_get_info })
	{
		for (uint32_t code : { uint32_t(CPUINFO_MIN_CYCLES), uint32_t(CPUINFO_MAX_CYCLES) })
		{
			cpuinfo info;
			// An arbitrary mark. If it is still there after the call, the code was not answered.
			info.i = 0x5a5a;
			get_info(nullptr, nullptr, code, &info);
			EXPECT_EQ(info.i, 0x5a5a) << std::hex << code;
		}
		for (uint32_t code : { DEVICE_INFO_FAMILY, DEVICE_INFO_VERSION, DEVICE_INFO_CREDITS, DEVICE_INFO_NAME })
		{
			char text[DEVICE_INFO_STRING_SIZE] = "untouched";
			cpuinfo info;
			info.s = text;
			get_info(nullptr, nullptr, code, &info);
			if (code == DEVICE_INFO_NAME)
			{
				// The name serves as the counter-check: it shows that an answered string does
				// arrive in the caller's buffer, so "untouched" for the other codes means no
				// answer and not a broken call.
				EXPECT_EQ(std::string(text).compare(0, 3, "H8/"), 0) << text;
			}
			else
			{
				EXPECT_STREQ(text, "untouched") << std::hex << code;
			}
		}
	}
}

/* ----- the interrupt controller ----- */

TEST_F(h8_test, PriorityAndMasking)
{
	// External line n requests vector 12 + n, so IRQ0 is vector 12 and IRQ1 is vector 13. The test
	// piles up three requests and then opens the mask step by step, checking at each stage which
	// of them gets through.
	start();
	state()->per_regs[0xf8] = 0x80;            // IRQ0 has priority
	h8_interrupt_request(state(), 26, 1);      // a timer overflow
	set_reg(CCR, I);
	set_line(1, ASSERT_LINE);                  // IRQ1 without priority
	// Nothing was loaded at CODE, and the zero word there runs as a NOP. PC moving by 2 shows that
	// no entry took place.
	execute(4);
	EXPECT_EQ(reg(PC), CODE + 2) << "I set: nothing but priority IRQs";
	set_line(0, ASSERT_LINE);
	set_reg(PC, CODE);
	// One cycle is granted, but the entry costs 16 and overruns it. The NOP in the handler is
	// therefore not reached, and PC still shows the handler's first address.
	const int32_t used = execute(1);
	EXPECT_EQ(reg(PC), handler(12)) << "an entry that uses up the call runs no instruction";
	EXPECT_EQ(used, 16);
	EXPECT_EQ(reg(CCR) & (I | UI), I | UI) << "I and UI set after acceptance";
	EXPECT_EQ(acks(), (std::vector<irq_acknowledge>{ { 0, -1 } }));
	// the frame: CCR word, then the 32-bit PC
	EXPECT_EQ(reg(ER7), 0x8000u - 6);
	EXPECT_EQ(peek(0x7ffa), 0);
	EXPECT_EQ(peek(0x7ffb), I);
	EXPECT_EQ(peek32(0x7ffc), CODE);
	// I and UI: nothing at all, not even IRQ1 with priority
	state()->per_regs[0xf8] = 0xff;
	// After the entry above both mask bits are set, so even with priority granted to all sources
	// the NOP at CODE runs and PC moves on.
	set_reg(PC, CODE);
	execute(4);
	EXPECT_EQ(reg(PC), CODE + 2);
	// I clear: the lowest vector first, all before 32 and up
	set_reg(CCR, 0);
	EXPECT_EQ(reg(PC), handler(13));
	set_reg(CCR, 0);
	EXPECT_EQ(reg(PC), handler(26));
	// Taking an interrupt removes its request; both words are empty after the three entries.
	EXPECT_EQ(state()->h8_IRQrequestL | state()->h8_IRQrequestH, 0u);
}

TEST_F(h8_test, ExternalLinesStayRequested)
{
	start();
	set_line(2, ASSERT_LINE);
	set_line(2, CLEAR_LINE);
	EXPECT_TRUE(state()->h8_IRQrequestL & (1u << 14));
	h8_interrupt_request(state(), 30, 1);
	h8_interrupt_request(state(), 30, 0);
	EXPECT_FALSE(state()->h8_IRQrequestL & (1u << 30)) << "above 17 a request is withdrawn";
	// the ISR: a 0 clears the pending request
	set_line(0, ASSERT_LINE);
	// 3Eh has only bit 0 clear, which drops IRQ0. Bit 2 is written as 1 and so leaves the latched
	// IRQ2 alone, and the register reads 04h.
	h8_register_write8(state(), 0xf6, 0x3e);
	EXPECT_EQ(h8_register_read8(state(), 0xf6), 0x04);
}

TEST_F(h8_test, SerialReceiveWaitsForItsEnable)
{
	start();
	set_line(10, ASSERT_LINE);   // vector 53
	set_reg(CCR, 0);
	EXPECT_EQ(reg(PC), CODE) << "receive interrupts disabled";
	// Bit 6 of this register enables the receive interrupt. The line is not raised a second time,
	// so the request must have been kept while it was disabled.
	h8_register_write8(state(), 0xb2, 0x40);
	set_reg(CCR, 0);
	EXPECT_EQ(reg(PC), handler(53));
}

TEST_F(h8_test, CcrWritesAndRteTakePendingRequests)
{
	start();
	set_reg(CCR, I);
	set_line(0, ASSERT_LINE);
	// ANDC costs 4 and clears I, and the waiting IRQ0 is entered within the same step for another
	// 16. The return address in its frame is CODE + 2.
	EXPECT_EQ(run({ 0x06, 0x7f }), 4 + 16);   // ANDC #7Fh
	EXPECT_EQ(reg(PC), handler(12));
	// the handler returns with RTE while another request waits
	set_line(1, ASSERT_LINE);
	load(handler(12), { 0x56, 0x70 });
	set_reg(PC, handler(12));
	step();
	EXPECT_EQ(reg(PC), handler(13)) << "RTE's CCR write took IRQ1";
	EXPECT_EQ(peek32(0x7ffc), CODE + 2) << "its frame returns to after ANDC";
}

// A state saved after an instruction set the flags loads them back (the CCR
// byte saved is composed at the save).
TEST_F(h8_test, TheFlagsComeBackWithALoadedState)
{
	start();
	set_reg(CCR, I);
	run({ 0x19, 0x00 });   // SUB.W R0,R0: Z
	temp_dir scratch;
	options_set *opts = options_create(nullptr);
	options_add_entries(opts, core_option_table);
	options_set_string(opts, "state_directory", scratch.path().c_str(), OPTION_PRIORITY_CMDLINE);
	set_core_options(opts);
	file_error err;
	const state_result saved = state_save_file(machine, "state_directory", "h8.sta", &err);
	// Wipes the flags, so that the final comparison can succeed only through the loaded state.
	set_reg(CCR, 0);
	voxa_file *file = nullptr;
	const file_error opened = voxa_file_open("state_directory", "h8.sta", FOPEN_READ, &file);
	// A file that cannot be opened counts as a read error, so the check below fails without a null
	// file being read.
	const state_result loaded = opened == FILERR_NONE ? state_read_file(machine, file) : STATERR_READ_ERROR;
	if (file != nullptr)
		voxa_file_close(file);
	// The options are detached and freed before the ASSERTs, because a failing ASSERT leaves the
	// function at once and would skip this cleanup.
	set_core_options(nullptr);
	options_free(opts);
	ASSERT_EQ(saved, STATERR_NONE);
	ASSERT_EQ(loaded, STATERR_NONE);
	EXPECT_EQ(reg(CCR), uint64_t(I | Z));
}

TEST_F(h8_test, SleepWaitsForAnInterrupt)
{
	start();
	set_reg(CCR, 0);
	load(CODE, { 0x01, 0x80, 0x00, 0x00 });
	// A sleeping CPU uses up the whole slice it is given, and PC stays behind the SLEEP. The
	// second slice shows that it does not wake up by itself.
	EXPECT_EQ(execute(1000), 1000);
	EXPECT_EQ(reg(PC), CODE + 2);
	EXPECT_EQ(execute(1000), 1000);
	set_line(3, ASSERT_LINE);
	// 16 of the 20 cycles pay for the entry, and the rest lets the handler's NOP run.
	execute(20);
	EXPECT_EQ(peek32(0x7ffc), CODE + 2) << "returns after SLEEP";
	EXPECT_EQ(state()->sleeping, 0);
}

/* ----- the on-chip registers ----- */

TEST_F(h8_test, SerialAndPorts)
{
	start();
	// TDR0 sends to I/O 32 and raises TXI0 and TEI0
	h8_register_write8(state(), 0xb3, 'A');
	// Vectors 32 to 63 live in the second request word at bit n - 32, so vector 54 is bit 22 and
	// 55 is bit 23.
	EXPECT_TRUE(state()->h8_IRQrequestH & (1u << (54 - 32)));
	EXPECT_TRUE(state()->h8_IRQrequestH & (1u << (55 - 32)));
	h8_register_write8(state(), 0xbb, 'B');
	h8_register_write8(state(), 0xb4, 0x00);
	EXPECT_EQ(h8_register_read8(state(), 0xb4), 0xc4);
	EXPECT_EQ(h8_register_read8(state(), 0xe8), 0x80);
	struct port_case { uint8_t index; uint32_t io; };
	const port_case ports_3002[] = { { 0xc7, 3 }, { 0xcb, 5 }, { 0xce, 6 }, { 0xcf, 7 }, { 0xd2, 8 }, { 0xd3, 9 }, { 0xd6, 10 } };
	// Each port is written with its own register index as the value. Should two ports be swapped,
	// the recorded accesses show which.
	for (const port_case &p : ports_3002)
		h8_register_write8(state(), p.index, p.index);
	// The inputs are handed out in the order of the reads: 11h to the port register, 22h to serial
	// data, 33h to the last one.
	set_port_input({ 0x11, 0x22, 0x33 });
	EXPECT_EQ(h8_register_read8(state(), 0xc7), 0x11);
	EXPECT_EQ(h8_register_read8(state(), 0xb5), 0x22);
	EXPECT_EQ(h8_register_read8(state(), 0xe3), 0x33);
	// Port accesses are compared as one ordered list of writes and reads. It also proves that the
	// status registers read above cause no I/O access, since they would appear here.
	std::vector<bus_access> expected = { { true, 32, 'A' }, { true, 33, 'B' } };
	for (const port_case &p : ports_3002)
		expected.push_back({ true, p.io, p.index });
	expected.insert(expected.end(), { { false, 3, 0x11 }, { false, 32, 0x22 }, { false, 19, 0x33 } });
	EXPECT_EQ(ports(), expected);

	// the H8/3007's ports and serial data, no interrupt for a send
	start(h83007_core);
	h8_3007_register_write8(state(), 0xb3, 'C');
	EXPECT_EQ(state()->h8_IRQrequestH, 0u);
	const port_case ports_3007[] = { { 0xd3, 3 }, { 0xd5, 5 }, { 0xd6, 6 }, { 0xd7, 7 }, { 0xd8, 8 }, { 0xd9, 9 }, { 0xda, 10 } };
	expected = { { true, 32, 'C' } };
	for (const port_case &p : ports_3007)
	{
		h8_3007_register_write8(state(), p.index, 1);
		expected.push_back({ true, p.io, 1 });
	}
	EXPECT_EQ(ports(), expected);
}

TEST_F(h8_test, WordAccessesReachTwoRegisters)
{
	for (const cpu_test_core *core : { &h83002_core, &h83044_core })
	{
		start(*core);
		// Big-endian order puts the high byte 01h into the even register and 55h into the odd one.
		// The byte write that follows must reach the odd register alone.
		memory_write_word_16be(program, 0xffff60, 0x0155);
		EXPECT_EQ(state()->per_regs[0x60], 0x01);
		EXPECT_EQ(state()->per_regs[0x61], 0x55);
		memory_write_byte_16be(program, 0xffff61, 0x66);
		EXPECT_EQ(state()->per_regs[0x61], 0x66);
		set_port_input({ 0x5a });
		EXPECT_EQ(memory_read_word_16be(program, 0xffffb4), 0xc45a) << "SSR0 ready, RDR0 from I/O 32";
	}
}

TEST_F(h8_test, H83007SystemRegisters)
{
	start(h83007_core);
	set_line(0, ASSERT_LINE);
	set_line(1, ASSERT_LINE);
	// A 0 clears a pending request and a 1 keeps it: 01h keeps IRQ0 and drops IRQ1. In these tests
	// the addresses FEE012h, FEE016h and FEE018h reach the same cells as F2h, F6h and F8h on the
	// other chips.
	memory_write_byte_16be(program, 0xfee016, 0x01);
	EXPECT_EQ(memory_read_byte_16be(program, 0xfee016), 0x01) << "IRQ1 cleared, IRQ0 kept";
	memory_write_byte_16be(program, 0xfee018, 0x80);
	EXPECT_EQ(state()->per_regs[0xf8], 0x80);
	memory_write_byte_16be(program, 0xfee012, 0x08);
	EXPECT_EQ(state()->per_regs[0xf2], 0x08);
	EXPECT_EQ(memory_read_byte_16be(program, 0xfee000), 0);
	ASSERT_FALSE(logged().empty());
	EXPECT_NE(logged().back().find("unmapped I/O(1) byte read from 00FEE000"), std::string::npos) << logged().back();
	h8_3007_register_write8(state(), 0x60, 0x05);
	// Only the three start bits hold what was written; the upper five read as 1, so 05h comes back
	// as FDh.
	EXPECT_EQ(h8_3007_register_read8(state(), 0x60), 0xfd);
	// every register of 60-7F is logged once, not at every write
	const size_t before = logged().size();
	for (int i = 0; i < 10; i++)
		h8_3007_register_write8(state(), 0x70, uint8_t(i));
	EXPECT_EQ(logged().size(), before + 1);
}

// A program polling an unmapped system register, or rewriting the counter of
// an externally clocked channel, is told once.
TEST_F(h8_test, RepeatedNoticesAreLoggedOnce)
{
	start(h83007_core);
	harness().clear_log();
	for (int i = 0; i < 3; i++)
	{
		memory_read_byte_16be(program, 0xfee000);
		memory_write_byte_16be(program, 0xfee002, uint8_t(i));
	}
	// Three reads of one address and three writes of another leave two lines: one for the read,
	// one for the write.
	EXPECT_EQ(logged().size(), 2u);
	start(h83002_core);
	harness().clear_log();
	// The channel must be set to the external clock and started before its counter is rewritten,
	// as that is the situation the notice describes.
	h8_register_write8(state(), 0x64, 0x04);   // TCR0: external clock
	h8_register_write8(state(), 0x60, 0x01);
	for (int i = 0; i < 3; i++)
		h8_register_write8(state(), 0x69, uint8_t(i));
	ASSERT_EQ(logged().size(), 1u);
	EXPECT_EQ(logged()[0], "H8/3002: Timer 0 is using an external clock.  Unsupported!\n");
}

/* ----- the timers ----- */

attotime clocks(uint64_t n)
{
	// The length of one clock is exact at this CLOCK, so multiplying it adds no error. n is cut to
	// 32 bits, far above the few thousand clocks used here.
	return attotime_multiply(attotime_make(0, ATTOSECONDS_PER_SECOND / CLOCK), uint32_t(n));
}

// RAM alone is enough, since it holds the two-instruction sleep loop at CODE. The timer tests
// reach the on-chip registers by calling the register functions directly.
ADDRESS_MAP_START(timer_ram_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x000000, 0x00ffff) AM_RAM
ADDRESS_MAP_END

TEST_CPU_SYSTEM(h83002_timers, "h83002t", h8_3002_get_info, CLOCK, timer_ram_map)
TEST_CPU_SYSTEM(h83007_timers, "h83007t", h8_3007_get_info, CLOCK, timer_ram_map)

// The timers under the scheduler, with the CPU asleep and interrupts
// masked: time passes without instructions.
class h8_timer_test : public ::testing::Test
{
protected:
	// Makes a fresh machine whose CPU sleeps with interrupts masked. Requests raised by the timers
	// are then not taken and stay visible in the request words. Pointers from state() and cpu
	// belong to the machine before and must be fetched again after this call.
	void start_asleep(const game_driver *driver)
	{
		// Destroys the old machine first. The assignment below alone would build the new one while
		// the old one still exists.
		harness.reset();
		harness = std::make_unique<test_machine>(driver);
		harness->start().reset();
		cpu = harness->device("maincpu");
		address_space *program = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
		// The branch counts from 1004h, and FCh is -4, so it leads back to the SLEEP at 1000h.
		const uint8_t code[] = { 0x01, 0x80, 0x40, 0xfc };   // SLEEP, BRA to it
		for (size_t i = 0; i < sizeof(code); i++)
			memory_write_byte_16be(program, offs_t(CODE + i), code[i]);
		cpu_write_register(cpu, CPUINFO_REGISTER + H8_PC, CODE);
		cpu_write_register(cpu, CPUINFO_REGISTER + H8_CCR, I | UI);
		// Zero point for run_clocks(), which takes a time since the start and not a distance:
		// run_clocks(255) followed by run_clocks(257) advances two clocks.
		t0 = harness->now();
	}
	h8_cpustate *state() { return static_cast<h8_cpustate *>(cpu_get_context(cpu)); }
	// Runs to exactly n clocks after the start.
	void run_clocks(uint64_t n) { harness->run_until(attotime_add(t0, clocks(n))); }
	void TearDown() override { harness.reset(); }

	std::unique_ptr<test_machine> harness;
	running_device *cpu = nullptr;
	attotime t0;
};

TEST_F(h8_timer_test, H83002Overflow)
{
	start_asleep(&h83002_timers_driver);
	h8_cpustate *h = state();
	h8_register_write8(h, 0x66, 0x04);   // TIER0: overflow interrupt
	// From FF00h the counter needs 10000h - FF00h = 256 counts to wrap, which gives the expiry
	// time expected below.
	h8_register_write8(h, 0x68, 0xff);   // TCNT0 = FF00h, start bit clear: stored only
	h8_register_write8(h, 0x69, 0x00);
	EXPECT_FALSE(timer_is_enabled(h->itu_timer[0]) && attotime_compare(timer_get_expire_time(h->itu_timer[0]), attotime_never) < 0);
	h8_register_write8(h, 0x60, 0x01);
	const attotime armed = timer_get_expire_time(h->itu_timer[0]);
	// Writing the start bit again while the channel runs must not begin a new period, so the
	// expiry time has to stay the same.
	h8_register_write8(h, 0x60, 0x01);   // again: not re-armed
	EXPECT_EQ(attotime_compare(timer_get_expire_time(h->itu_timer[0]), armed), 0);
	EXPECT_EQ(attotime_compare(armed, attotime_add(t0, clocks(256))), 0);
	// The flag is sampled one clock before and one clock after the overflow at 256, which avoids
	// depending on what comes first at the exact instant.
	run_clocks(255);
	EXPECT_EQ(h->per_regs[0x67] & 4, 0);
	run_clocks(257);
	EXPECT_EQ(h->per_regs[0x67] & 4, 4);
	// Clock 257 is past the wrap, yet the field holds 0: it is the count stored at the overflow
	// and not a live one.
	EXPECT_EQ(h->h8TCNT[0], 0);
	EXPECT_TRUE(h->h8_IRQrequestL & (1u << 26));
	// 0 then 1 re-arms it
	h8_register_write8(h, 0x60, 0x00);
	h8_register_write8(h, 0x60, 0x01);
	EXPECT_TRUE(attotime_compare(timer_get_expire_time(h->itu_timer[0]), attotime_never) < 0);
}

// A running timer is armed again after a state load, for what was left.
TEST_F(h8_timer_test, TimersRunOnAfterALoad)
{
	start_asleep(&h83002_timers_driver);
	h8_cpustate *h = state();
	h8_register_write8(h, 0x68, 0xff);
	h8_register_write8(h, 0x69, 0x00);
	h8_register_write8(h, 0x60, 0x01);
	run_clocks(100);
	// The period is 256 clocks and 100 have passed, so 156 are left. Saving, stopping and
	// restoring at this instant must give the same absolute expiry time.
	const attotime due = timer_get_expire_time(h->itu_timer[0]);
	h8_itu_presave(h);
	h8_itu_reset(h);   // what a load finds: no timer running
	h8_itu_postload(h);
	EXPECT_EQ(attotime_compare(timer_get_expire_time(h->itu_timer[0]), due), 0);
	run_clocks(260);
	EXPECT_EQ(h->per_regs[0x67] & 4, 4);

	// the H8/3007: the counter goes on from where it stood
	start_asleep(&h83007_timers_driver);
	h = state();
	// No other register is set, so the channel counts once per clock. It must read 1500 at clock
	// 1500, including the 1000 counts from before the restore.
	h8_3007_register_write8(h, 0x60, 0x01);
	run_clocks(1000);
	h8_itu_presave(h);
	h8_itu_reset(h);
	h8_itu_postload(h);
	run_clocks(1500);
	EXPECT_EQ(uint32_t(h8_3007_register_read8(h, 0x6a) << 8 | h8_3007_register_read8(h, 0x6b)), 1500u);
}

// The H8/3007 channel as the hardware counts: one count per prescaled clock.
struct naive_3007
{
	// Uses the same offsets as the chip's register block, so a test can write the same index and
	// value to both.
	uint8_t regs[256] = {};
	bool    running[3] = {};
	// Vectors in the order they were raised. One vector can appear several times, unlike in the
	// chip's request bits.
	std::vector<uint32_t> requests;

	uint16_t r16(int i) const { return uint16_t(regs[i] << 8 | regs[i + 1]); }
	// Advances channel n by one count. The caller deals with the prescaler and calls this only
	// while the channel is running.
	void tick(int n)
	{
		// A channel has eight bytes from 68h + 8n: control, compare enables, then the count at +2,
		// compare A at +4 and compare B at +6, each high byte first.
		const int b = 0x68 + 8 * n;
		const uint8_t tcr = regs[b], tior = regs[b + 1];
		uint16_t count = uint16_t(r16(b + 2) + 1);
		if ((tior & 3) && count == r16(b + 4))
		{
			// Bits 5 and 6 of the control register choose the match that clears the count, 1 for A
			// and 2 for B. A match that does not clear stops the channel with the count at the
			// compare value: with A at 3, control 20h goes on from 0, while 00h stays at 3.
			running[n] = ((tcr >> 5) & 3) == 1;
			if (running[n])
				count = 0;
			// The flag is bit n and its enable is bit n + 2 of the same register. For channel 1
			// that is flag 02h, enable 08h and vector 28.
			regs[0x64] |= 1 << n;
			if (regs[0x64] & (4 << n))
				requests.push_back(24 + 4 * n);
		}
		// Runs after the check of A and sees a count that A may just have cleared. If both match
		// on the same count, B decides whether the channel keeps running.
		if ((tior & 0x30) && count == r16(b + 6))
		{
			running[n] = ((tcr >> 5) & 3) == 2;
			if (running[n])
				count = 0;
			regs[0x65] |= 1 << n;
			if (regs[0x65] & (4 << n))
				requests.push_back(25 + 4 * n);
		}
		// Overflow counts only with both compares switched off; otherwise a count of 0 might just
		// come from a clear on match.
		if (!(tior & 0x33) && count == 0)
		{
			regs[0x66] |= 1 << n;
			if (regs[0x66] & (4 << n))
				requests.push_back(26 + 4 * n);
		}
		regs[b + 2] = uint8_t(count >> 8);
		regs[b + 3] = uint8_t(count);
	}
};

// Lists the pending vectors of both request words in ascending order, each at most once. The
// model's list must be sorted and freed of duplicates before the two are compared.
std::vector<uint32_t> requested(const h8_cpustate *h)
{
	std::vector<uint32_t> v;
	for (uint32_t n = 0; n < 64; n++)
		if ((n < 32 ? h->h8_IRQrequestL >> n : h->h8_IRQrequestH >> (n - 32)) & 1)
			v.push_back(n);
	return v;
}

TEST_F(h8_timer_test, H83007CompareMatchA)
{
	// TCR0 = 20h: cleared on match A; 00h: the match stops the channel at 3
	for (const uint8_t tcr : { 0x20, 0x00 })
	{
		SCOPED_TRACE(tcr);
		start_asleep(&h83007_timers_driver);
		h8_cpustate *h = state();
		// The start bit at 60h comes last, so the channel is armed with its compare value, enable
		// and clear mode already in place.
		const std::pair<uint8_t, uint8_t> setup[] = { { 0x68, tcr }, { 0x69, 0x01 }, { 0x6c, 0x00 }, { 0x6d, 0x03 }, { 0x64, 0x04 }, { 0x60, 0x01 } };
		for (const auto &w : setup)
			h8_3007_register_write8(h, w.first, w.second);
		EXPECT_EQ(h8_3007_register_read8(h, 0x6b), 0);
		// prescaler 1: the timer waits for the match, not for the next clock
		EXPECT_EQ(attotime_compare(timer_get_expire_time(h->itu_timer[0]), attotime_add(t0, clocks(3))), 0);
		run_clocks(1);
		// No event has occurred yet, so this value is worked out from the elapsed time when the
		// register is read.
		EXPECT_EQ(h8_3007_register_read8(h, 0x6b), 1);
		run_clocks(2);
		EXPECT_EQ(h8_3007_register_read8(h, 0x6b), 2);
		EXPECT_EQ(h->per_regs[0x64] & 1, 0);
		run_clocks(3);
		EXPECT_EQ(h8_3007_register_read8(h, 0x6b), tcr ? 0 : 3);
		EXPECT_EQ(h->per_regs[0x64] & 1, 1);
		EXPECT_EQ(requested(h), std::vector<uint32_t>{ 24 });
		// Two clocks after the match at 3, a cleared counter has reached 5 - 3 = 2, while a
		// stopped one still reads 3.
		run_clocks(5);
		EXPECT_EQ(h8_3007_register_read8(h, 0x6b), tcr ? 2 : 3) << "counting goes on only when cleared";
	}
}

// The counters, flags and requests of three channels against the per-count
// model, sampled at clocks that fall before, on and after their events, with
// registers rewritten on the way; and the timers fire only at events.
TEST_F(h8_timer_test, H83007MatchesThePerCountModel)
{
	start_asleep(&h83007_timers_driver);
	h8_cpustate *h = state();
	naive_3007 model;
	// Test writes go through here so that chip and model see the same values. The model only
	// stores them: starting a channel has no effect on it, which is why running is set by hand
	// below.
	const auto write = [&](uint8_t index, uint8_t value) {
		h8_3007_register_write8(h, index, value);
		model.regs[index] = value;
	};
	// channel 0: prescaler 1, clear on A at 700 and match B at 300 (no clear)
	// channel 1: prescaler 4, overflow from FF00h
	// channel 2: prescaler 2, clear on B at 50, A at 20
	const std::pair<uint8_t, uint8_t> setup[] = {
		{ 0x68, 0x20 }, { 0x69, 0x11 }, { 0x6c, 0x02 }, { 0x6d, 0xbc }, { 0x6e, 0x01 }, { 0x6f, 0x2c },
		{ 0x70, 0x02 }, { 0x71, 0x00 }, { 0x72, 0xff }, { 0x73, 0x00 },
		{ 0x78, 0x41 }, { 0x79, 0x11 }, { 0x7c, 0x00 }, { 0x7d, 0x14 }, { 0x7e, 0x00 }, { 0x7f, 0x32 },
		{ 0x64, 0x1c }, { 0x65, 0x1c }, { 0x66, 0x1c },
	};
	for (const auto &w : setup)
		write(w.first, w.second);
	write(0x60, 0x07);
	for (int n = 0; n < 3; n++)
		model.running[n] = true;
	// each timer is armed for the channel's next event
	EXPECT_EQ(attotime_compare(timer_get_expire_time(h->itu_timer[0]), attotime_add(t0, clocks(300))), 0);
	// Counts are turned into clocks by the prescaler: 256 counts to the wrap times 4 is 1024
	// clocks. Channel 2 meets A at 20 before B at 50, so it is due after 2 * 20 = 40.
	EXPECT_EQ(attotime_compare(timer_get_expire_time(h->itu_timer[1]), attotime_add(t0, clocks(4 * 256))), 0);
	EXPECT_EQ(attotime_compare(timer_get_expire_time(h->itu_timer[2]), attotime_add(t0, clocks(2 * 20))), 0);
	// Must agree with the prescalers chosen by the control values in setup: 20h counts every
	// clock, 02h every fourth and 41h every second.
	const int prescale[3] = { 1, 4, 2 };
	int samples = 0;
	uint64_t done[3] = {};
	// The steps repeat as 2, 4, 1, giving 1, 3, 7, 8, 10, 14 and so on. Samples thus fall on
	// changing places within the prescaler periods.
	for (uint64_t at = 1; at <= 4000; at += (at % 7) + 1)
	{
		run_clocks(at);
		for (int n = 0; n < 3; n++)
			while (done[n] < at / uint64_t(prescale[n]))
			{
				if (model.running[n])
					model.tick(n);
				// Counts are used up even while a channel is stopped, so a stopped channel does
				// not catch up later.
				done[n]++;
			}
		for (int n = 0; n < 3; n++)
		{
			const uint8_t b = uint8_t(0x68 + 8 * n);
			ASSERT_EQ(h8_3007_register_read8(h, b + 2), model.regs[b + 2]) << "channel " << n << " at " << at;
			ASSERT_EQ(h8_3007_register_read8(h, b + 3), model.regs[b + 3]) << "channel " << n << " at " << at;
		}
		ASSERT_EQ(h->per_regs[0x64], model.regs[0x64]) << at;
		ASSERT_EQ(h->per_regs[0x65], model.regs[0x65]) << at;
		ASSERT_EQ(h->per_regs[0x66], model.regs[0x66]) << at;
		std::vector<uint32_t> want = model.requests;
		// The chip keeps one bit per vector, so repeated requests merge and their order is lost.
		// The model's list is brought into the same form.
		std::sort(want.begin(), want.end());
		want.erase(std::unique(want.begin(), want.end()), want.end());
		ASSERT_EQ(requested(h), want) << at;
		if (at > 1000 && at < 1010)
		{
			// a new compare value on the way, and flags cleared
			write(0x6c, 0x01);
			// The two writes make compare A 0100h. The block runs at samples 1001, 1002, 1004,
			// 1008 and 1009, so rewriting the same value is covered too.
			write(0x6d, 0x00);
			write(0x64, 0x1c);
			write(0x66, 0x1c);
			// Clearing the flags is not relied on to withdraw the requests. Both sides are emptied
			// together, or the next comparison would differ.
			h->h8_IRQrequestL = h->h8_IRQrequestH = 0;
			model.requests.clear();
		}
		samples++;
	}
	EXPECT_GT(samples, 100);
}

/* ----- programs ----- */

const char selfcheck_source[] = R"(
	.section .text
	.global _start
_start:
	.long	main
	.org	0x100
main:
	mov.l	#0xff000,er7
	mov.b	#0x7f,r0l
	add.b	#1,r0l
	bvc	fail:16
	bvs	1f
	bra	fail:16
1:	cmp.b	#0x80,r0l
	bne	fail:16
	mov.l	#-7,er1
	mov.w	#2,r2
	divxs.w	r2,er1
	bpl	fail:16
	cmp.l	#0xfffffffd,er1
	bne	fail:16
	mov.b	#-3,r3l
	mov.w	#5,r4
	mulxs.b	r3l,r4
	cmp.w	#-15,r4
	bne	fail:16
	mov.b	#1,r5l
	mov.b	#2,r5h
	orc	#1,ccr
	addx	r5h,r5l
	cmp.b	#4,r5l
	bne	fail:16
	mov.b	#0x19,r0l
	add.b	#0x28,r0l
	daa	r0l
	cmp.b	#0x47,r0l
	bne	fail:16
	ldc	#0x81,ccr
	xorc	#0x01,ccr
	stc	ccr,r0l
	cmp.b	#0x80,r0l
	bne	fail:16
	stc	ccr,@-er7
	ldc	#0x85,ccr
	ldc	@er7+,ccr
	stc	ccr,r0l
	cmp.b	#0x84,r0l
	bne	fail:16
	mov.l	#0x12345678,er0
	mov.l	er0,@0x2000:16
	sub.l	er1,er1
	mov.l	@0x2000:16,er1
	cmp.l	er0,er1
	bne	fail:16
	mov.w	#0x1234,r0
	extu.w	r0
	cmp.w	#0x34,r0
	bne	fail:16
	mov.w	#0x0107,r1
	mov.b	#2,r2l
	divxu.b	r2l,r1
	cmp.w	#0x0183,r1
	bne	fail:16
	mov.l	#src,er5
	mov.l	#0x3000,er6
	mov.b	#4,r4l
	eepmov.b
	mov.l	@0x3000:24,er0
	cmp.l	#0x01020304,er0
	bne	fail:16
	jsr	@print_ok
done:	bra	done
fail:	mov.l	#failmsg,er2
	jsr	@print
1:	bra	1b
print_ok:
	mov.l	#msg,er2
print:
2:	mov.b	@er2+,r0l
	beq	3f
	mov.b	r0l,@0xb3:8
	bra	2b
3:	rts
msg:	.asciz	"OK\n"
failmsg: .asciz	"FAILED\n"
	.align	1
src:	.byte	1, 2, 3, 4
)";

// Runs a shell command and returns its output, with the error output mixed in. status is the raw
// result of std::system, so callers apply WEXITSTATUS to it. The redirection is appended to the
// command text: in a chain joined by && it covers the last command only.
std::string run_text(const std::string &command, int &status)
{
	temp_dir dir;
	status = std::system((command + " > " + dir.path() + "/out 2>&1").c_str());
	std::ifstream in(dir.path() + "/out");
	return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The program assembled through the adapter runs as a raw image on each chip.
TEST(H8Programs, SelfCheckThroughTheRunner)
{
	// Assembled for address 0, because the source begins with the reset vector: a long that points
	// to main at 100h.
	const asm_outcome built = asm_assemble(ASM_H8300H, selfcheck_source, 0);
	ASM_REQUIRE_TOOL(built);
	ASSERT_EQ(built.status, asm_status::ok) << built.message;
	temp_dir dir;
	const std::string image = dir.path() + "/t.bin";
	// The unnamed stream is closed at the end of this statement, so the image is complete on disk
	// before the runner opens it.
	std::ofstream(image, std::ios::binary)
	    .write(reinterpret_cast<const char *>(built.program.bytes.data()), std::streamsize(built.program.bytes.size()));
	for (const char *chip : { "h83002", "h83007", "h83044" })
	{
		int status;
		const std::string text = run_text(std::string(H8RUN_PATH) + " -cpu " + chip + " " + image, status);
		EXPECT_EQ(WEXITSTATUS(status), 0) << chip << ": " << text;
		// The program sends its text byte by byte to the serial data register B3h. A failed check
		// would print FAILED instead and then loop.
		EXPECT_EQ(text.substr(0, 3), "OK\n") << text;
		EXPECT_NE(text.find("h8run: passed after"), std::string::npos) << text;
		EXPECT_NE(text.find("emulated MHz"), std::string::npos) << text;
	}
}

// The COFF object that h8300-hms-ld makes loads by its sections.
TEST(H8Programs, CoffObjectThroughTheRunner)
{
	REQUIRE_OUTSIDE_TOOL("h8300-hms-as --version", "h8300-hms-as (binutils-h8300-hms)");
	temp_dir dir;
	// The source names no CPU mode. Here the assembler is called directly, so the directive for
	// H8/300H mode has to be put in front.
	std::ofstream(dir.path() + "/t.s") << "\t.h8300h\n" << selfcheck_source;
	int status;
	// The text section is linked at 0 so that the first long is the reset vector, as in the raw
	// image.
	std::string text = run_text("cd " + dir.path() + " && h8300-hms-as -o t.o t.s && h8300-hms-ld -mh8300h -Ttext 0 -e _start -o t.coff t.o", status);
	ASSERT_EQ(WEXITSTATUS(status), 0) << text;
	text = run_text(std::string(H8RUN_PATH) + " " + dir.path() + "/t.coff", status);
	EXPECT_EQ(WEXITSTATUS(status), 0) << text;
	EXPECT_EQ(text.substr(0, 3), "OK\n") << text;
}

TEST(H8Programs, RunnerRejectsBadInput)
{
	temp_dir dir;
	// a COFF header whose section table runs past the end
	std::ofstream(dir.path() + "/bad.coff", std::ios::binary).write("\x83\x01\x00\x09", 4).write(std::string(16, '\0').data(), 16);
	// The COFF case is a bare 20-byte file header that announces nine sections and ends there, so
	// reading the section table must be refused.
	for (const std::string &args : { std::string(" -cpu z80 x.bin"), " " + dir.path() + "/bad.coff",
	                                 std::string(" /nonexistent.bin"), std::string(" -org 0x200000 x.bin") })
	{
		int status;
		const std::string text = run_text(std::string(H8RUN_PATH) + args, status);
		EXPECT_EQ(WEXITSTATUS(status), 2) << args << ": " << text;
	}
}

/* ----- each instruction against the disassembler and objdump ----- */

const char listing_source[] = R"(
	.section .text
	.global _start
_start:
	nop
	mov.b	r1h,r2l
	mov.w	r1,e2
	mov.l	er1,er2
	mov.b	#0x12,r3h
	mov.w	#0x1234,r3
	mov.l	#0x12345678,er3
	mov.b	@er1,r0l
	mov.b	r0l,@er1
	mov.w	@er1+,r0
	mov.w	r0,@-er1
	mov.b	@(0x10,er1),r2h
	mov.w	r2,@(0x1000:24,er1)
	mov.b	@0x80:8,r4l
	mov.b	r4l,@0x2000:16
	mov.w	@0x2000:24,r4
	mov.l	@er1,er2
	mov.l	er2,@(0x20,er1)
	mov.l	@0x2000:16,er5
	mov.l	er5,@0x2000:24
	mov.l	@(0x1000:24,er1),er3
	add.b	#1,r0l
	add.w	r1,r0
	add.l	#0x10000,er0
	adds	#4,er1
	addx	#1,r0l
	addx	r1l,r0l
	sub.w	#1,r0
	sub.l	er1,er2
	subs	#2,er1
	subx	r1l,r0l
	inc.b	r0l
	inc.w	#2,r0
	inc.l	#1,er0
	dec.b	r0l
	dec.w	#1,r0
	dec.l	#2,er0
	cmp.b	#1,r0l
	cmp.w	r1,r0
	cmp.l	#1,er0
	neg.b	r0l
	neg.l	er0
	extu.w	r0
	exts.l	er0
	and.b	#0x0f,r0l
	or.w	#0x00f0,r0
	xor.l	er1,er0
	not.b	r0l
	shll.w	r0
	shar.l	er0
	rotxl.b	r0l
	rotr.w	r0
	rotxr.l	er0
	mulxu.b	r1l,r0
	mulxu.w	r1,er0
	mulxs.b	r1l,r0
	mulxs.w	r1,er0
	divxu.b	r1l,r0
	divxs.w	r1,er0
	divxs.b	r1l,r0
	daa	r0l
	das	r0l
	ldc	#0x80,ccr
	ldc	r0l,ccr
	stc	ccr,r0l
	andc	#0x7f,ccr
	orc	#0x80,ccr
	xorc	#0x01,ccr
	stc	ccr,@-er7
	ldc	@er7+,ccr
	ldc	@(0x10,er1),ccr
	stc	ccr,@0x2000:16
	bset	#1,r0l
	bclr	r1l,r0l
	bnot	#2,r0l
	btst	#3,@er1
	bset	#4,@er1
	bclr	#5,@0x80:8
	bld	#1,r0l
	bild	#2,@er1
	bst	#3,r0l
	bist	#4,@0x80:8
	band	#5,r0l
	bor	#6,@er1
	bxor	#7,@0x80:8
	eepmov.b
	eepmov.w
	trapa	#1
	jmp	@@0x40:8
	jsr	@@0x44:8
)";

// One instruction of the listing. The operands are dropped, because only lengths are compared and
// the mnemonic serves to name the case and to spot jumps.
struct objdump_line
{
	uint32_t    address;
	size_t      length;
	std::string mnemonic;
};

// Writes the bytes to a raw file, has objdump decode it and parses the text. ok tells only whether
// the tool exited with 0, and message keeps its full output for the failure text.
std::vector<objdump_line> objdump_listing(const std::vector<uint8_t> &bytes, bool &ok, std::string &message)
{
	temp_dir dir;
	std::ofstream(dir.path() + "/t.bin", std::ios::binary)
	    .write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
	int status;
	const std::string text =
	    run_text("h8300-hms-objdump -D -b binary -m h8300h " + dir.path() + "/t.bin", status);
	ok = WEXITSTATUS(status) == 0;
	message = text;
	std::vector<objdump_line> lines;
	// "  addr:\tbytes \tmnemonic operands", or a line of more bytes alone
	std::istringstream in(text);
	std::string s;
	while (std::getline(in, s))
	{
		const size_t colon = s.find(":\t");
		// Keeps lines with nothing but blanks and hex digits before the colon. Headings and the
		// section label hold other characters there and are dropped.
		if (colon == std::string::npos || s.find_first_not_of(" 0123456789abcdef") != colon)
			continue;
		const size_t start = colon + 2, tab = s.find('\t', start);
		const std::string hex = s.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
		size_t count = 0;
		for (size_t i = 0; i + 1 < hex.size(); i++)
			if (std::isxdigit(static_cast<unsigned char>(hex[i])) && std::isxdigit(static_cast<unsigned char>(hex[i + 1])))
			{
				// Two hex digits in a row make one byte, and the extra i++ steps over the second.
				// "01 00 6b 01" counts as 4.
				count++;
				i++;
			}
		const std::string rest = tab == std::string::npos ? "" : s.substr(tab + 1);
		// A line with bytes but no mnemonic continues the instruction before it, so its bytes are
		// added to that length. Long forms such as the ten-byte MOV.L would otherwise come out too
		// short.
		if (!rest.empty())
			lines.push_back({ uint32_t(std::stoul(s.substr(0, colon), nullptr, 16)), count, rest.substr(0, rest.find_first_of(" \t")) });
		else if (!lines.empty())
			lines.back().length += count;
	}
	return lines;
}

TEST_F(h8_test, EveryInstructionAgainstObjdumpAndTheDisassembler)
{
	asm_program program;
	if (!cputest_assemble(ASM_H8300H, listing_source, 0, program))
		return;
	REQUIRE_OUTSIDE_TOOL("h8300-hms-objdump --version", "h8300-hms-objdump (binutils-h8300-hms)");
	bool ok;
	std::string message;
	const std::vector<objdump_line> lines = objdump_listing(program.bytes, ok, message);
	ASSERT_TRUE(ok) << message;
	// A parser that recognised nothing would leave the loop below empty and the test passing, so a
	// minimum number of lines is required. The limit on known at the end guards the disassembler
	// check in the same way.
	ASSERT_GT(lines.size(), 80u) << message;
	start();
	size_t known = 0;
	for (const objdump_line &l : lines)
	{
		SCOPED_TRACE(l.mnemonic + " at " + std::to_string(l.address));
		// the disassembler's length
		uint8_t op[16] = {};
		// Near the end of the program the buffer is not filled completely. The zeros left over
		// give the disassembler defined bytes to read past the last instruction.
		for (size_t i = 0; i < sizeof(op) && l.address + i < program.bytes.size(); i++)
			op[i] = program.bytes[l.address + i];
		char text[256];
		// Only the low 16 bits are taken as the length, so flags in the upper half do not disturb
		// the comparison.
		const uint32_t dasm = h8_32bit_disassemble(nullptr, text, l.address, op, op, 0) & 0xffff;
		// the disassembler prints a placeholder where its decode tree has no form
		const std::string mine(text);
		if (mine.find("default") == std::string::npos && mine.find("illegal") == std::string::npos &&
		    mine.find('?') == std::string::npos)
		{
			EXPECT_EQ(dasm, l.length) << text;
			known++;
		}
		// the core's PC advance, from registers that point into RAM
		load(CODE, std::vector<uint8_t>(op, op + l.length));
		// Gives each register an even address of its own, 100h apart, clear of code and stack, so
		// memory operands do not touch the instruction under test.
		for (int r = ER0; r <= ER6; r++)
			set_reg(r, 0x4000 + 0x100 * uint32_t(r));
		// Overrides the loop's value because EEPMOV takes its byte count from R4L or R4. With 2
		// the block move stays short.
		set_reg(ER4, 0x0002);
		set_reg(ER7, 0x8000);
		set_reg(CCR, I);
		set_reg(PC, CODE);
		step();
		EXPECT_EQ(state()->h8err, 0);
		// These three leave for an address taken from the vector area, so PC says nothing about
		// their length.
		const bool jumps = l.mnemonic == "trapa" || l.mnemonic == "jmp" || l.mnemonic == "jsr";
		if (!jumps)
		{
			EXPECT_EQ(reg(PC), CODE + l.length);
		}
		// Clears the mark so that one undecoded instruction does not make the later ones fail as
		// well.
		state()->h8err = 0;
	}
	EXPECT_GT(known, 60u);
}

} // anonymous namespace
