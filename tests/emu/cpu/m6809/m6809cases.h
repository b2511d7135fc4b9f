// m6809cases.h - what the 6809 and 6309 tests share: the fixture that
// starts a case with its registers, code and interrupt vectors, and the
// tables of flag-rule and interrupt cases, which hold for both cores (the
// 6309 in emulation mode).
#pragma once

#include "cputest.h"
#include "m6809asm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

// Where the cases' code goes.
inline constexpr uint32_t CODE = 0x1000;

using regs = std::vector<std::pair<const char *, uint64_t>>;

inline std::vector<uint8_t> assemble(const std::vector<std::string> &lines, uint32_t org = CODE)
{
	m6809_asm a(org);
	for (const std::string &l : lines)
		a.line("", l);
	a.finish();
	return a.code();
}

template<const cpu_test_core &Core>
class m6809_family_test : public cpu_test
{
public:
	m6809_family_test() : cpu_test(Core) {}
	using cpu_test::execute;
	using cpu_test::peek;
	using cpu_test::reg;
	using cpu_test::set_line;
	using cpu_test::step;

	// A fresh machine with the case registers, the code at CODE and the
	// interrupt vectors: FIRQ 3000h, IRQ 3100h, NMI 3200h, each a NOP.
	void start(const std::vector<uint8_t> &code, const regs &r = {}, bool logging = false)
	{
		boot(logging);
		for (const auto &v : core().case_registers)
			set_reg(v.first, v.second);
		for (const auto &v : r)
			set_reg(v.first, v.second);
		load(0xfff6, { 0x30, 0x00, 0x31, 0x00 });
		load(0xfffc, { 0x32, 0x00 });
		load(0x3000, { 0x12 });
		load(0x3100, { 0x12 });
		load(0x3200, { 0x12 });
		load(CODE, code);
		set_reg("PC", CODE);
	}
};

// One instruction from A, B, X and CC; the result and the CC under mask.
struct flag_case
{
	const char *name;
	const char *insn;
	uint8_t     a, b, cc;
	uint8_t     ra, rb, mask, rcc;
	uint16_t    x = 0, rx = 0;
};

inline void PrintTo(const flag_case &c, std::ostream *out) { *out << c.name; }

inline constexpr uint8_t NZVC = 0x0f, HNZVC = 0x2f, ALL = 0xff;

// Worked from the condition-code rules; "kept" marks a bit the rule leaves alone.
inline const flag_case m6809_flag_cases[] = {
	// DAA: correction 06 for a low digit above 9 or H, 60 for a high digit above 9, above 8 with a low digit above 9, or C
	{ "DAA 41 with H adds 06", "DAA", 0x41, 0, 0x20, 0x47, 0, NZVC, 0x00 },
	{ "DAA 9A: both digits, carry out, zero", "DAA", 0x9a, 0, 0x00, 0x00, 0, NZVC, 0x05 },
	{ "DAA 0A: low digit only", "DAA", 0x0a, 0, 0x00, 0x10, 0, NZVC, 0x00 },
	{ "DAA A0: high digit only, carry out", "DAA", 0xa0, 0, 0x00, 0x00, 0, NZVC, 0x05 },
	{ "DAA 99 is already decimal", "DAA", 0x99, 0, 0x00, 0x99, 0, NZVC, 0x08 },
	{ "DAA 90 with C adds 60 and keeps C", "DAA", 0x90, 0, 0x01, 0xf0, 0, NZVC, 0x09 },
	{ "DAA 8A: high digit 8 takes no 60", "DAA", 0x8a, 0, 0x00, 0x90, 0, NZVC, 0x08 },
	{ "DAA 9B: high digit 9 with a low digit above 9", "DAA", 0x9b, 0, 0x00, 0x01, 0, NZVC, 0x01 },
	{ "DAA 00 with H and C", "DAA", 0x00, 0, 0x21, 0x66, 0, NZVC, 0x01 },
	{ "DAA clears V", "DAA", 0x12, 0, 0x02, 0x12, 0, NZVC, 0x00 },
	// NEG: V when the operand is 80, C when it is not 0
	{ "NEGA 00", "NEGA", 0x00, 0, 0x0b, 0x00, 0, NZVC, 0x04 },
	{ "NEGA 80", "NEGA", 0x80, 0, 0x00, 0x80, 0, NZVC, 0x0b },
	{ "NEGB 01", "NEGB", 0, 0x01, 0x00, 0, 0xff, NZVC, 0x09 },
	// COM: V 0, C 1
	{ "COMA 00", "COMA", 0x00, 0, 0x02, 0xff, 0, NZVC, 0x09 },
	{ "COMB FF", "COMB", 0, 0xff, 0x00, 0, 0x00, NZVC, 0x05 },
	// LSR: N 0, C from bit 0, V kept
	{ "LSRA 01", "LSRA", 0x01, 0, 0x08, 0x00, 0, NZVC, 0x05 },
	{ "LSRA 80 keeps V", "LSRA", 0x80, 0, 0x02, 0x40, 0, NZVC, 0x02 },
	// LSL (ASL): N bit 6, V bit 7 XOR bit 6, C bit 7
	{ "ASLA 40", "ASLA", 0x40, 0, 0x00, 0x80, 0, NZVC, 0x0a },
	{ "ASLA 80", "ASLA", 0x80, 0, 0x00, 0x00, 0, NZVC, 0x07 },
	{ "ASLB C0", "ASLB", 0, 0xc0, 0x00, 0, 0x80, NZVC, 0x09 },
	// ASR: bit 7 kept, C from bit 0, V kept
	{ "ASRA 81", "ASRA", 0x81, 0, 0x00, 0xc0, 0, NZVC, 0x09 },
	{ "ASRB 02 keeps V", "ASRB", 0, 0x02, 0x02, 0, 0x01, NZVC, 0x02 },
	// ROR: C into bit 7, C from bit 0, V kept
	{ "RORA 02 with C", "RORA", 0x02, 0, 0x01, 0x81, 0, NZVC, 0x08 },
	{ "RORA 01 without C", "RORA", 0x01, 0, 0x02, 0x00, 0, NZVC, 0x07 },
	// ROL: V bit 7 of (m XOR r), C bit 7 of m
	{ "ROLA 80 without C", "ROLA", 0x80, 0, 0x00, 0x00, 0, NZVC, 0x07 },
	{ "ROLA 40 with C", "ROLA", 0x40, 0, 0x01, 0x81, 0, NZVC, 0x0a },
	{ "ROLB C0 with C", "ROLB", 0, 0xc0, 0x01, 0, 0x81, NZVC, 0x09 },
	// DEC and INC: V at 7F and 80, C kept
	{ "DECA 80", "DECA", 0x80, 0, 0x01, 0x7f, 0, NZVC, 0x03 },
	{ "DECA 01", "DECA", 0x01, 0, 0x00, 0x00, 0, NZVC, 0x04 },
	{ "DECB 00", "DECB", 0, 0x00, 0x00, 0, 0xff, NZVC, 0x08 },
	{ "INCA 7F", "INCA", 0x7f, 0, 0x01, 0x80, 0, NZVC, 0x0b },
	{ "INCB FF", "INCB", 0, 0xff, 0x00, 0, 0x00, NZVC, 0x04 },
	// MUL: Z of D, C bit 7 of B; N and V kept
	{ "MUL 0C x 0A", "MUL", 0x0c, 0x0a, 0x0a, 0x00, 0x78, NZVC, 0x0a },
	{ "MUL 10 x 08 sets C", "MUL", 0x10, 0x08, 0x00, 0x00, 0x80, NZVC, 0x01 },
	{ "MUL 00 x 55 sets Z", "MUL", 0x00, 0x55, 0x00, 0x00, 0x00, NZVC, 0x04 },
	{ "MUL FF x FF", "MUL", 0xff, 0xff, 0x00, 0xfe, 0x01, NZVC, 0x00 },
	// SEX: N and Z of D; V and C kept (the rule is silent on V: kept)
	{ "SEX 80", "SEX", 0x00, 0x80, 0x03, 0xff, 0x80, NZVC, 0x0b },
	{ "SEX 7F", "SEX", 0xff, 0x7f, 0x00, 0x00, 0x7f, NZVC, 0x00 },
	{ "SEX 00", "SEX", 0xff, 0x00, 0x00, 0x00, 0x00, NZVC, 0x04 },
	// TST: V 0, C kept
	{ "TSTA 00", "TSTA", 0x00, 0, 0x03, 0x00, 0, NZVC, 0x05 },
	{ "TSTB 80", "TSTB", 0, 0x80, 0x00, 0, 0x80, NZVC, 0x08 },
	// BIT: A and B kept, V 0, C kept
	{ "BITA F0 with 0F", "BITA #$0F", 0xf0, 0, 0x03, 0xf0, 0, NZVC, 0x05 },
	{ "BITB 80 with 80", "BITB #$80", 0, 0x80, 0x00, 0, 0x80, NZVC, 0x08 },
	// LD and ST: N and Z of the value, V 0, C kept
	{ "LDA 80", "LDA #$80", 0, 0, 0x03, 0x80, 0, NZVC, 0x09 },
	{ "LDB 00", "LDB #0", 0, 0x33, 0x02, 0, 0, NZVC, 0x04 },
	{ "STA 00", "STA $2000", 0x00, 0, 0x0a, 0x00, 0, NZVC, 0x04 },
	{ "STB 80", "STB $2000", 0, 0x80, 0x06, 0, 0x80, NZVC, 0x08 },
	// LDD and STD: N bit 15, Z of the 16 bits
	{ "LDD 8000", "LDD #$8000", 0, 0, 0x03, 0x80, 0x00, NZVC, 0x09 },
	{ "LDD 0000", "LDD #0", 0x12, 0x34, 0x0a, 0, 0, NZVC, 0x04 },
	{ "STD 0100: neither N nor Z", "STD $2000", 0x01, 0x00, 0x0e, 0x01, 0x00, NZVC, 0x00 },
	// ADD: H from bit 4 of a XOR m XOR r
	{ "ADDA 7F + 01", "ADDA #1", 0x7f, 0, 0x00, 0x80, 0, HNZVC, 0x2a },
	{ "ADDB 80 + 80", "ADDB #$80", 0, 0x80, 0x20, 0, 0x00, HNZVC, 0x07 },
	{ "SUBA 80 - 01 keeps H", "SUBA #1", 0x80, 0, 0x20, 0x7f, 0, HNZVC, 0x22 },
	{ "CMPA 00 with 01", "CMPA #1", 0x00, 0, 0x00, 0x00, 0, NZVC, 0x09 },
	// LEA X and Y: Z only; N, V and C kept
	{ "LEAX to 0 sets Z", "LEAX -1,X", 0, 0, 0x0b, 0, 0, ALL, 0x0f, 0x0001, 0x0000 },
	{ "LEAX to 8000 clears Z only", "LEAX ,X", 0, 0, 0x0f, 0, 0, ALL, 0x0b, 0x8000, 0x8000 },
};

// The flag-rule case on a fixture: one instruction, then the registers
// and the CC under mask.
template<class Fixture>
void check_flag_case(Fixture &t, const flag_case &c)
{
	t.start(assemble({ c.insn }), { { "A", c.a }, { "B", c.b }, { "CC", c.cc }, { "X", c.x } });
	t.step();
	EXPECT_EQ(t.reg("A"), c.ra);
	EXPECT_EQ(t.reg("B"), c.rb);
	EXPECT_EQ(t.reg("X"), c.rx);
	EXPECT_EQ(t.reg("CC") & c.mask, c.rcc) << "CC " << std::hex << t.reg("CC");
}

// A line write (budget 0) or an execute call and what it returns.
struct irq_step
{
	int     line, value;
	int32_t budget, ran;
};
inline irq_step line(int l, int v) { return { l, v, 0, 0 }; }
inline irq_step run(int32_t budget, int32_t ran) { return { 0, 0, budget, ran }; }

struct irq_case
{
	const char *          name;
	std::vector<uint8_t>  code;
	regs                  set;
	std::vector<irq_step> steps;
	uint32_t              pc, s, cc;
	std::vector<uint8_t>  stack;   // from S up
};

// The entries, stacks and cycles of the interrupt table on a fixture.
template<class Fixture>
void check_irq_cases(Fixture &t)
{
	const regs all = { { "A", 1 }, { "B", 2 }, { "DP", 3 }, { "X", 0x4444 }, { "Y", 0x5555 }, { "U", 0x6666 } };
	const std::vector<uint8_t> entire_at_1000 = { 0x80, 1, 2, 3, 0x44, 0x44, 0x55, 0x55, 0x66, 0x66, 0x10, 0x00 };
	const irq_case cases[] = {
		{ "NMI before any LDS is lost", { 0x12, 0x12 }, {}, { line(NMI_LINE, 1), run(1, 2) }, 0x1001, 0x0800, 0x00, {} },
		{ "NMI after LDS stacks all, charged at the next call; a second assert does nothing",
		  { 0x10, 0xce, 0x08, 0x00, 0x12 }, all,
		  { run(1, 4), line(NMI_LINE, 1), line(NMI_LINE, 1), run(1, 19 + 2) }, 0x3201, 0x07f4, 0xd0,
		  { 0x80, 1, 2, 3, 0x44, 0x44, 0x55, 0x55, 0x66, 0x66, 0x10, 0x04 } },
		{ "FIRQ stacks PC and CC with E clear", { 0x12 }, { { "CC", 0x80 } }, { line(1, 1), run(1, 10 + 2) }, 0x3001,
		  0x07fd, 0x50, { 0x00, 0x10, 0x00 } },
		{ "IRQ stacks the entire state with E set", { 0x12 }, all, { line(0, 1), run(1, 19 + 2) }, 0x3101, 0x07f4,
		  0x90, entire_at_1000 },
		{ "a masked IRQ waits", { 0x12 }, { { "CC", 0x10 } }, { line(0, 1), run(1, 2) }, 0x1001, 0x0800, 0x10, {} },
		{ "FIRQ goes before IRQ when ANDCC opens both", { 0x1c, 0xaf, 0x12 }, { { "CC", 0x50 } },
		  { line(0, 1), line(1, 1), run(1, 3 + 10) }, 0x3000, 0x07fd, 0x50, { 0x00, 0x10, 0x02 } },
		{ "TFR into CC opens I without taking the IRQ; the next call does", { 0x1f, 0x8a, 0x12 },
		  { { "CC", 0x10 }, { "A", 0 } }, { line(0, 1), run(1, 6), run(1, 19 + 2) }, 0x3101, 0x07f4, 0x90,
		  { 0x80, 0, 0, 0, 0, 0, 0, 0, 0x09, 0x00, 0x10, 0x02 } },
		{ "CWAI waits, consuming the budget", { 0x3c, 0xef }, { { "CC", 0x10 } }, { run(100, 120), run(50, 50) }, 0x1002,
		  0x07f4, 0x80, {} },
		{ "CWAI stacked already: the IRQ costs 7 and stacks nothing", { 0x3c, 0xef }, all,
		  { run(100, 120), line(0, 1), run(1, 7 + 2) }, 0x3101, 0x07f4, 0x90,
		  { 0x80, 1, 2, 3, 0x44, 0x44, 0x55, 0x55, 0x66, 0x66, 0x10, 0x02 } },
		{ "SYNC is left by a masked IRQ without taking it", { 0x13, 0x12 }, { { "CC", 0x10 } },
		  { run(10, 14), run(10, 10), line(0, 1), run(1, 2) }, 0x1002, 0x0800, 0x10, {} },
		{ "SYNC is left by an open FIRQ, taken", { 0x13, 0x12 }, {}, { run(10, 14), line(1, 1), run(1, 10 + 2) }, 0x3001,
		  0x07fd, 0x50, { 0x00, 0x10, 0x01 } },
	};
	for (const irq_case &c : cases)
	{
		SCOPED_TRACE(c.name);
		t.start(c.code, c.set);
		for (const irq_step &s : c.steps)
		{
			if (s.budget == 0)
				t.set_line(s.line, s.value);
			else
				EXPECT_EQ(t.execute(s.budget), s.ran);
		}
		EXPECT_EQ(t.reg("PC"), c.pc);
		EXPECT_EQ(t.reg("S"), c.s);
		EXPECT_EQ(t.reg("CC"), c.cc);
		for (size_t i = 0; i < c.stack.size(); i++)
			EXPECT_EQ(t.peek(uint32_t(c.s + i)), c.stack[i]) << "stack byte " << i;
	}
}

// The 6809's page-0 costs, prefixes 0; illegal opcodes 2.
// clang-format off
inline const uint8_t m6809_page0_cycles[256] = {
	/*       0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F */
	/* 0 */  6,  6,  2,  6,  6,  2,  6,  6,  6,  6,  6,  2,  6,  6,  3,  6,
	/* 1 */  0,  0,  2,  4,  2,  2,  5,  9,  2,  2,  3,  2,  3,  2,  8,  6,
	/* 2 */  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,
	/* 3 */  4,  4,  4,  4,  5,  5,  5,  5,  2,  5,  3,  6, 20, 11,  2, 19,
	/* 4 */  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,
	/* 5 */  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,
	/* 6 */  6,  2,  2,  6,  6,  2,  6,  6,  6,  6,  6,  2,  6,  6,  3,  6,
	/* 7 */  7,  2,  2,  7,  7,  2,  7,  7,  7,  7,  7,  2,  7,  7,  4,  7,
	/* 8 */  2,  2,  2,  4,  2,  2,  2,  2,  2,  2,  2,  2,  4,  7,  3,  2,
	/* 9 */  4,  4,  4,  6,  4,  4,  4,  4,  4,  4,  4,  4,  6,  7,  5,  5,
	/* A */  4,  4,  4,  6,  4,  4,  4,  4,  4,  4,  4,  4,  6,  7,  5,  5,
	/* B */  5,  5,  5,  7,  5,  5,  5,  5,  5,  5,  5,  5,  7,  8,  6,  6,
	/* C */  2,  2,  2,  4,  2,  2,  2,  2,  2,  2,  2,  2,  3,  2,  3,  3,
	/* D */  4,  4,  4,  6,  4,  4,  4,  4,  4,  4,  4,  4,  5,  5,  5,  5,
	/* E */  4,  4,  4,  6,  4,  4,  4,  4,  4,  4,  4,  4,  5,  5,  5,  5,
	/* F */  5,  5,  5,  7,  5,  5,  5,  5,  5,  5,  5,  5,  6,  6,  6,  6
};
// clang-format on

inline const regs sweep_state = { { "S", 0x0800 }, { "U", 0x0900 }, { "X", 0x2000 }, { "Y", 0x2100 }, { "CC", 0x00 } };

// Every page-0 opcode run once from a fixed state against the 6809's
// costs, but for the opcodes allowed to differ.
template<class Fixture>
void check_page0_sweep(Fixture &t, const std::vector<int> &allowed)
{
	for (int op = 0; op < 256; op++)
	{
		if (op == 0x10 || op == 0x11 || std::find(allowed.begin(), allowed.end(), op) != allowed.end())
			continue;
		// operand bytes 84h 00h 00h: the post-byte ,X (no extra), PC and B for the stack masks
		t.start({ uint8_t(op), 0x84, 0x00, 0x00 }, sweep_state);
		int expected = m6809_page0_cycles[op];
		if (op >= 0x34 && op <= 0x37)
			expected += 3;   // PC and B
		if (op == 0x3c || op == 0x13)
			expected += 1;   // the wait takes the rest of the budget of 1
		EXPECT_EQ(t.execute(1), expected) << "opcode " << std::hex << op;
	}
}

// Every opcode of the three pages, each followed by ,X and ones, for
// check_pc_advance; branches names those that may leave PC elsewhere.
inline pc_advance_plan m6809_pc_advance_plan(bool (*branches)(const std::vector<uint8_t> &op), int minimum)
{
	pc_advance_plan plan;
	for (int op = 0; op < 256; op++)
		if (op != 0x10 && op != 0x11)
			plan.opcodes.push_back({ uint8_t(op) });
	for (int page : { 0x10, 0x11 })
		for (int op = 0; op < 256; op++)
			plan.opcodes.push_back({ uint8_t(page), uint8_t(op) });
	plan.filler = { 0x84, 0x01, 0x01, 0x01 };
	plan.branches = branches;
	plan.address = CODE;
	plan.registers = { { "S", 0x0800 }, { "U", 0x0900 }, { "X", 0x2000 }, { "CC", 0x50 } };
	plan.data_words = { "Illegal" };
	plan.minimum = minimum;
	return plan;
}
