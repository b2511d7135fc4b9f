// The u'nSP core on the CPU fixture's machine: RAM over its 22-bit,
// word-addressed, big-endian program space. A hand-encoded self-checking
// program (each instruction checked against our disassembler), the
// instructions' results, flags, cycles and operand forms as a table of
// cases, the interrupts of lines 0 and 3 with their vectors, reset, and the
// PC advance of every opcode.
#include "cputest.h"
#include "emu/cpu/unsp/unsp.h"
#include "emu/cpu/unsp/unspdasm.h"
#include "emu/machine.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

unsp_cpustate *state_of(cpu_test &t)
{
	return t.context<unsp_cpustate>();
}

// "PC" is the generic PC, a byte address (CS:PC times 2); "WPC" the PC
// register of the code segment.
const cpu_test_core unsp_core = {
	unsp_get_info, 27000000, 22, 16, 0, nullptr, 0, {}, ASM_Z80, nullptr,
	{
		{ "PC", nullptr, 0, 0x7fffff, [](cpu_test &t) { return t.reg(REG_GENPC); },
		  [](cpu_test &t, uint64_t v) { t.set_reg(REG_GENPC, v); } },
		{ "CS", "SR", 0, 0x3f, nullptr, nullptr },
		{ "DS", "SR", 10, 0x3f, nullptr, nullptr },
		{ "IRQ", nullptr, 0, 1, [](cpu_test &t) { return uint64_t(state_of(t)->irq_enable); },
		  [](cpu_test &t, uint64_t v) { state_of(t)->irq_enable = uint8_t(v); } },
		{ "FIQ", nullptr, 0, 1, [](cpu_test &t) { return uint64_t(state_of(t)->fiq_enable); },
		  [](cpu_test &t, uint64_t v) { state_of(t)->fiq_enable = uint8_t(v); } },
	},
};

class unsp_test : public cpu_test
{
protected:
	unsp_test() : cpu_test(unsp_core) {}

	unsp_cpustate *s() { return state_of(*this); }
	void words(uint32_t at, const std::vector<uint16_t> &w)
	{
		for (size_t i = 0; i < w.size(); i++)
			memory_write_word_16be(program, offs_t((at + i) << 1), w[i]);
	}
	uint16_t word(uint32_t at) { return memory_read_word_16be(program, offs_t(at << 1)); }
	uint16_t r(int index) { return uint16_t(cpu_test::reg(index)); }
};

std::string disassemble(uint32_t word_pc, const std::vector<uint16_t> &w, uint32_t *length)
{
	uint8_t bytes[4] = {};
	for (size_t i = 0; i < w.size() && i < 2; i++)
	{
		bytes[2 * i] = uint8_t(w[i] >> 8);
		bytes[2 * i + 1] = uint8_t(w[i]);
	}
	char text[DASM_BUFFER_SIZE];
	*length = (unsp_disassemble(nullptr, text, word_pc * 2, bytes, bytes, 0) & DASM_LENGTH_MASK) / 2;
	return text;
}

/* ----- a self-checking program ----- */

struct line
{
	uint32_t              at;   // word address
	std::vector<uint16_t> w;
	const char *          text;
};

// Sums 10 down to 1 in a loop, checks the sum through CMP and JNE, calls a
// subroutine that doubles it (CALL, RETF), stores it through [BP+imm6] and
// reads it back through [R3++], moves a pair through PUSH and POP,
// multiplies and shifts. Ends at 101Fh (a jump to itself) when every check
// held, at 1030h otherwise.
// clang-format off
const std::vector<line> selfcheck = {
	{ 0x1000, { 0x9108, 0x0800 }, "load sp, sp, 0800" },
	{ 0x1002, { 0x924a },         "load r1, 0a" },
	{ 0x1003, { 0x9440 },         "load r2, 00" },
	{ 0x1004, { 0x0501 },         "add r2, r1" },             // loop
	{ 0x1005, { 0x2241 },         "sub r1, 01" },
	{ 0x1006, { 0x4e43 },         "jne 2008" },               // word 1004h
	{ 0x1007, { 0x450a, 0x0037 }, "cmp r2, 0037" },           // 55
	{ 0x1009, { 0x4e26 },         "jne 2060" },
	{ 0x100a, { 0xf040, 0x1200 }, "call 002400" },
	{ 0x100c, { 0x450a, 0x006e }, "cmp r2, 006e" },           // 110
	{ 0x100e, { 0x4e21 },         "jne 2060" },
	{ 0x100f, { 0x9a49 },         "load bp, 09" },
	{ 0x1010, { 0xd407 },         "store r2, [bp+07]" },      // word 10h
	{ 0x1011, { 0x9650 },         "load r3, 10" },
	{ 0x1012, { 0x98d3 },         "load r4, [r3++]" },
	{ 0x1013, { 0x4902 },         "cmp r4, r2" },
	{ 0x1014, { 0x4e1b },         "jne 2060" },
	{ 0x1015, { 0xd890 },         "push r3, r4 [sp]" },
	{ 0x1016, { 0x9090 },         "pop r1, r2 [sp]" },        // r1 = 11h, r2 = 6Eh
	{ 0x1017, { 0xf30a },         "mulss r1, r2" },           // r4:r3 = 74Eh
	{ 0x1018, { 0x470b, 0x074e }, "cmp r3, 074e" },
	{ 0x101a, { 0x4e15 },         "jne 2060" },
	{ 0x101b, { 0x934b },         "load r1, r3 << 2" },       // 1D38h
	{ 0x101c, { 0x4309, 0x1d38 }, "cmp r1, 1d38" },
	{ 0x101e, { 0x4e11 },         "jne 2060" },
	{ 0x101f, { 0xee41 },         "jmp 203e" },               // pass
	{ 0x1030, { 0xee41 },         "jmp 2060" },               // fail
	{ 0x1200, { 0x0502 },         "add r2, r2" },
	{ 0x1201, { 0x9a90 },         "retf" },
};
// clang-format on

TEST_F(unsp_test, SelfCheckingProgramDisassembles)
{
	for (const line &l : selfcheck)
	{
		uint32_t length = 0;
		EXPECT_EQ(disassemble(l.at, l.w, &length), l.text) << std::hex << l.at;
		EXPECT_EQ(length, l.w.size()) << l.text;
	}
}

TEST_F(unsp_test, SelfCheckingProgramRuns)
{
	for (bool broken : { false, true })
	{
		SCOPED_TRACE(broken);
		boot();
		for (const line &l : selfcheck)
			words(l.at, l.w);
		if (broken)
			words(0x1200, { 0x0501 });   // add r2, r1: r1 is 0 there
		set_reg(UNSP_PC, 0x1000);
		for (int i = 0; i < 200 && r(UNSP_PC) != 0x101f && r(UNSP_PC) != 0x1030; i++)
			step();
		EXPECT_EQ(r(UNSP_PC), broken ? 0x1030u : 0x101fu);
		if (!broken)
		{
			EXPECT_EQ(r(UNSP_SP), 0x0800u);
			EXPECT_EQ(word(0x0010), 110u);
			EXPECT_EQ(r(UNSP_R4), 0u);
		}
	}
}

/* ----- instructions ----- */

struct op_case
{
	const char *                               name;
	std::vector<uint16_t>                      code;   // at word 1000h
	std::vector<std::pair<int, int>>           before;   // register index, value
	std::vector<std::pair<uint32_t, uint16_t>> memory;
	std::vector<std::pair<int, int>>           after;
	int                                        cycles;
	std::vector<std::pair<uint32_t, uint16_t>> memory_after = {};
};

constexpr int SP = UNSP_SP, R1 = UNSP_R1, R2 = UNSP_R2, R3 = UNSP_R3, R4 = UNSP_R4, BP = UNSP_BP, SR = UNSP_SR,
              PC = UNSP_PC;
constexpr int N = UNSP_N, Z = UNSP_Z, S = UNSP_S, C = UNSP_C;

// clang-format off
const op_case op_cases[] = {
	// arithmetic: N, Z, S (signed less than) and C (no borrow)
	{ "add r1, 05 overflows", { 0x0245 }, { { R1, 0x7ffe } }, {}, { { R1, 0x8003 }, { SR, N } }, 2 },
	{ "add r1, r2 carries to 0", { 0x0302 }, { { R1, 0x8000 }, { R2, 0x8000 } }, {}, { { R1, 0 }, { SR, Z | S | C } }, 3 },
	{ "adc adds the carry", { 0x1302 }, { { R1, 0xffff }, { R2, 0 }, { SR, C } }, {}, { { R1, 0 }, { SR, Z | C } }, 3 },
	{ "sub 5 - 7 borrows", { 0x2302 }, { { R1, 5 }, { R2, 7 } }, {}, { { R1, 0xfffe }, { SR, N | S } }, 3 },
	{ "sub 8000h - 1 overflows", { 0x2302 }, { { R1, 0x8000 }, { R2, 1 } }, {}, { { R1, 0x7fff }, { SR, S | C } }, 3 },
	{ "sbc without carry takes one more", { 0x3302 }, { { R1, 5 }, { R2, 5 } }, {}, { { R1, 0xffff }, { SR, N | S } }, 3 },
	{ "sbc with carry", { 0x3302 }, { { R1, 5 }, { R2, 5 }, { SR, C } }, {}, { { R1, 0 }, { SR, Z | C } }, 3 },
	{ "cmp of equals keeps the register", { 0x4302 }, { { R1, 0x1234 }, { R2, 0x1234 } }, {}, { { R1, 0x1234 }, { SR, Z | C } }, 3 },
	{ "neg r1, r2", { 0x6302 }, { { R2, 1 } }, {}, { { R1, 0xffff }, { SR, N } }, 3 },
	// logic: N and Z, C kept
	{ "xor", { 0x8302 }, { { R1, 0xff00 }, { R2, 0x0ff0 }, { SR, C } }, {}, { { R1, 0xf0f0 }, { SR, N | C } }, 3 },
	{ "or", { 0xa302 }, { { R1, 0xff00 }, { R2, 0x0ff0 } }, {}, { { R1, 0xfff0 }, { SR, N } }, 3 },
	{ "and", { 0xb302 }, { { R1, 0xff00 }, { R2, 0x0ff0 } }, {}, { { R1, 0x0f00 } }, 3 },
	{ "test keeps the register", { 0xc302 }, { { R1, 0x00f0 }, { R2, 0x0f00 } }, {}, { { R1, 0x00f0 }, { SR, Z } }, 3 },
	{ "load of 0 sets Z", { 0x9302 }, { { R1, 5 }, { SR, N } }, {}, { { R1, 0 }, { SR, Z } }, 3 },
	// operand forms
	{ "add r1, r2, imm16", { 0x030a, 0x1234 }, { { R2, 1 } }, {}, { { R1, 0x1235 }, { PC, 0x1002 } }, 4 },
	{ "load r1, [A16]", { 0x9311, 0x1234 }, {}, { { 0x1234, 0xbeef } }, { { R1, 0xbeef }, { SR, N } }, 7 },
	{ "[A16] = r1 + r2", { 0x031a, 0x0200 }, { { R1, 1 }, { R2, 2 } }, {}, { { R1, 1 } }, 7, { { 0x0200, 3 } } },
	{ "store [A16], r3", { 0xd71b, 0x1234 }, { { R3, 0x5555 } }, {}, { { SR, 0 } }, 7, { { 0x1234, 0x5555 } } },
	{ "load r1, [bp+05]", { 0x9205 }, { { BP, 0x0300 } }, { { 0x0305, 0x4321 } }, { { R1, 0x4321 } }, 6 },
	{ "store r1, [bp+02]", { 0xd202 }, { { BP, 0x0300 }, { R1, 0x7777 } }, {}, {}, 6, { { 0x0302, 0x7777 } } },
	{ "load r1, [05]", { 0x93c5 }, {}, { { 0x0005, 0x0102 } }, { { R1, 0x0102 } }, 5 },
	{ "load r1, [r2]", { 0x92c2 }, { { R2, 0x0300 } }, { { 0x0300, 0x0a0a } }, { { R1, 0x0a0a }, { R2, 0x0300 } }, 6 },
	{ "load r1, [r2--]", { 0x92ca }, { { R2, 0x0300 } }, { { 0x0300, 0x0a0a } }, { { R1, 0x0a0a }, { R2, 0x02ff } }, 6 },
	{ "load r1, [r2++]", { 0x92d2 }, { { R2, 0x0300 } }, { { 0x0300, 0x0a0a } }, { { R1, 0x0a0a }, { R2, 0x0301 } }, 6 },
	{ "load r1, [++r2]", { 0x92da }, { { R2, 0x0300 } }, { { 0x0301, 0x0b0b } }, { { R1, 0x0b0b }, { R2, 0x0301 } }, 6 },
	{ "[r2++] wraps in page 0", { 0x92d2 }, { { R2, 0xffff } }, { { 0xffff, 0x0c0c } }, { { R1, 0x0c0c }, { R2, 0 }, { SR, 0 } }, 6 },
	{ "load r1, [ds:r2]", { 0x92e2 }, { { R2, 0x0010 }, { SR, 0x0400 } }, { { 0x10010, 0x1111 } }, { { R1, 0x1111 }, { SR, 0x0400 } }, 7 },
	{ "[ds:r2++] carries into DS", { 0x92f2 }, { { R2, 0xffff } }, { { 0x0ffff, 0x2222 } }, { { R1, 0x2222 }, { R2, 0 }, { SR, 0x0400 } }, 7 },
	{ "store r1, [ds:r2--] borrows from DS", { 0xd2ea }, { { R1, 0x3333 }, { R2, 0 }, { SR, 0x0800 } }, {},
	  { { R2, 0xffff }, { SR, 0x0400 } }, 7, { { 0x20000, 0x3333 } } },
	// shifted operands
	{ "load r1, r2 asr 1", { 0x9322 }, { { R2, 0x8002 } }, {}, { { R1, 0xc001 }, { SR, N } }, 3 },
	{ "load r1, r2 << 4", { 0x935a }, { { R2, 0x1234 } }, {}, { { R1, 0x2340 } }, 3 },
	{ "load r1, r2 >> 4", { 0x937a }, { { R2, 0x1234 } }, {}, { { R1, 0x0123 } }, 3 },
	{ "load r1, r2 rol 4", { 0x939a }, { { R2, 0x1234 } }, {}, { { R1, 0x2341 } }, 3 },
	{ "load r1, r2 ror 4", { 0x93ba }, { { R2, 0x1234 } }, {}, { { R1, 0x4123 } }, 3 },
	{ "add r1, r2 asr 4", { 0x033a }, { { R1, 1 }, { R2, 0x0100 } }, {}, { { R1, 0x0011 } }, 3 },
	// into PC
	{ "load pc, r1 jumps", { 0x9f01 }, { { R1, 0x4000 } }, {}, { { PC, 0x4000 } }, 5 },
	// stack, calls and returns
	{ "push r1, r2 [sp]", { 0xd490 }, { { SP, 0x0200 }, { R1, 0x1111 }, { R2, 0x2222 } }, {}, { { SP, 0x01fe } }, 8,
	  { { 0x0200, 0x2222 }, { 0x01ff, 0x1111 } } },
	{ "pop r1, r2 [sp]", { 0x9090 }, { { SP, 0x01fe } }, { { 0x01ff, 0x1111 }, { 0x0200, 0x2222 } },
	  { { SP, 0x0200 }, { R1, 0x1111 }, { R2, 0x2222 } }, 8 },
	{ "call sets CS", { 0xf042, 0x3456 }, { { SP, 0x0200 }, { SR, C } }, {}, { { SP, 0x01fe }, { PC, 0x3456 }, { SR, C | 2 } }, 9,
	  { { 0x0200, 0x1002 }, { 0x01ff, C } } },
	{ "retf", { 0x9a90 }, { { SP, 0x01fe } }, { { 0x01ff, Z | 1 }, { 0x0200, 0x0077 } }, { { SP, 0x0200 }, { SR, Z | 1 }, { PC, 0x0077 } }, 8 },
	{ "goto", { 0xfe83, 0x0010 }, {}, {}, { { PC, 0x0010 }, { SR, 3 } }, 5 },
	// multiply into r4:r3
	{ "mulss -2 x 3", { 0xf30a }, { { R1, 0xfffe }, { R2, 3 } }, {}, { { R3, 0xfffa }, { R4, 0xffff } }, 12 },
	{ "mulus 65534 x 3", { 0xf20a }, { { R1, 0xfffe }, { R2, 3 } }, {}, { { R3, 0xfffa }, { R4, 0x0002 } }, 12 },
	// branches: forward from the next word, backward
	{ "je taken", { 0x5e03 }, { { SR, Z } }, {}, { { PC, 0x1004 } }, 4 },
	{ "je not taken", { 0x5e03 }, {}, {}, { { PC, 0x1001 } }, 2 },
	{ "jmp back", { 0xee41 }, {}, {}, { { PC, 0x1000 } }, 4 },
	{ "nop", { 0xf165 }, {}, {}, { { PC, 0x1001 } }, 2 },
};
// clang-format on

TEST_F(unsp_test, Instructions)
{
	for (const op_case &c : op_cases)
	{
		SCOPED_TRACE(c.name);
		boot();
		words(0x1000, c.code);
		for (const auto &m : c.memory)
			words(m.first, { m.second });
		for (const auto &b : c.before)
			set_reg(b.first, uint64_t(b.second));
		set_reg(UNSP_PC, 0x1000);
		EXPECT_EQ(step(), c.cycles);
		for (const auto &a : c.after)
			EXPECT_EQ(r(a.first), uint16_t(a.second)) << "register " << a.first;
		for (const auto &m : c.memory_after)
			EXPECT_EQ(word(m.first), m.second) << std::hex << m.first;
		EXPECT_TRUE(logged().empty());
	}
}

// Each condition, taken and not, by the flags it reads.
TEST_F(unsp_test, BranchConditions)
{
	struct row
	{
		unsigned op0;
		int      taken_flags, untaken_flags;
	};
	const row rows[] = {
		{ 0, 0, C },  { 1, C, 0 },          { 2, 0, S },  { 3, S, 0 },  { 4, 0, Z },     { 5, Z, 0 },
		{ 6, 0, N },  { 7, N, 0 },          { 8, Z | C, C }, { 9, C, Z | C }, { 10, Z, 0 }, { 11, 0, S },
		{ 12, N | S, N }, { 13, S, N | S }, { 14, 0, 0 },
	};
	for (const row &w : rows)
		for (bool taken : { true, false })
		{
			if (w.op0 == 14 && !taken)
				continue;
			SCOPED_TRACE(w.op0 * 2 + taken);
			boot();
			words(0x1000, { uint16_t((w.op0 << 12) | 0x0e00 | 0x0005) });
			set_reg(SR, uint64_t(taken ? w.taken_flags : w.untaken_flags));
			set_reg(UNSP_PC, 0x1000);
			EXPECT_EQ(step(), taken ? 4 : 2);
			EXPECT_EQ(r(PC), taken ? 0x1006u : 0x1001u);
		}
}

// Forms the disassembler shows as invalid log the word and its address and
// cost 2 cycles; the two-word ones step over their second word.
TEST_F(unsp_test, InvalidFormsLog)
{
	boot();
	words(0x1000, { 0x5000, 0x930a, 0x1234, 0xf147 });
	set_reg(UNSP_PC, 0x1000);
	EXPECT_EQ(step(), 2);
	EXPECT_EQ(step(), 2);
	EXPECT_EQ(step(), 2);
	EXPECT_EQ(r(PC), 0x1004u);
	EXPECT_EQ(logged(), (std::vector<std::string>{ "unsp illegal opcode 5000 at 001000\n",
	                                               "unsp illegal opcode 930a at 001001\n",
	                                               "unsp illegal opcode f147 at 001003\n" }));
}

TEST_F(unsp_test, InterruptEnables)
{
	struct row
	{
		uint16_t op;
		int      irq_before, fiq_before, irq_after, fiq_after;
	};
	const row rows[] = {
		{ 0xf140, 1, 1, 0, 0 }, { 0xf141, 0, 1, 1, 0 }, { 0xf142, 1, 0, 0, 1 }, { 0xf143, 0, 0, 1, 1 },
		{ 0xf148, 1, 1, 0, 1 }, { 0xf149, 0, 0, 1, 0 }, { 0xf14c, 1, 1, 1, 0 }, { 0xf14e, 0, 0, 0, 1 },
	};
	for (const row &w : rows)
	{
		SCOPED_TRACE(w.op);
		boot();
		words(0x1000, { w.op });
		set_reg("IRQ", uint64_t(w.irq_before));
		set_reg("FIQ", uint64_t(w.fiq_before));
		set_reg(UNSP_PC, 0x1000);
		EXPECT_EQ(step(), 2);
		EXPECT_EQ(reg("IRQ"), uint64_t(w.irq_after));
		EXPECT_EQ(reg("FIQ"), uint64_t(w.fiq_after));
	}
}

/* ----- interrupts, reset ----- */

// Lines 0 and 3 take their vectors at FFF8h and FFFBh while IRQs are on:
// PC and SR pushed, CS cleared, 10 cycles; no second IRQ while one is
// served; RETI returns and serves the next; the lower line goes first.
TEST_F(unsp_test, InterruptsOnLinesZeroAndThree)
{
	boot();
	words(0xfff8, { 0x2000 });
	words(0xfffb, { 0x3000 });
	words(0x2000, { 0xf165, 0x9a98 });   // nop, reti
	words(0x3000, { 0x9a98 });
	words(0x11000, { 0xf165, 0xf165, 0xf165 });
	set_reg(SP, 0x0800);
	set_reg(SR, uint64_t(C | 1));   // CS 1
	set_reg(UNSP_PC, 0x1000);

	// masked while IRQs are off
	set_line(UNSP_IRQ3_LINE, ASSERT_LINE);
	set_line(UNSP_IRQ0_LINE, ASSERT_LINE);
	EXPECT_EQ(step(), 2);
	EXPECT_EQ(reg("PC"), 0x11001u * 2);

	set_reg("IRQ", 1);
	EXPECT_EQ(step(), 10 + 2);   // entry through line 0, then its nop
	EXPECT_EQ(reg("PC"), 0x2001u * 2);
	EXPECT_EQ(word(0x0800), 0x1001u);
	EXPECT_EQ(word(0x07ff), uint16_t(C | 1));
	EXPECT_EQ(r(SP), 0x07feu);
	ASSERT_EQ(acks().size(), 1u);
	EXPECT_EQ(acks()[0].line, 0);

	EXPECT_EQ(step(), 8);   // reti; line 0 released by its source first
	set_line(UNSP_IRQ0_LINE, CLEAR_LINE);
	EXPECT_EQ(reg("PC"), 0x11001u * 2);
	EXPECT_EQ(r(SR), uint16_t(C | 1));
	EXPECT_EQ(r(SP), 0x0800u);

	EXPECT_EQ(step(), 10 + 8);   // line 3: its vector, then its reti
	ASSERT_EQ(acks().size(), 2u);
	EXPECT_EQ(acks()[1].line, 3);
	EXPECT_EQ(reg("PC"), 0x11001u * 2);
	set_line(UNSP_IRQ3_LINE, CLEAR_LINE);
	EXPECT_EQ(step(), 2);
	EXPECT_EQ(reg("PC"), 0x11002u * 2);
}

// Reset: PC from word FFF7h, SR 0 (CS 0), IRQs off.
TEST_F(unsp_test, Reset)
{
	boot();
	words(0xfff7, { 0x1234 });
	set_reg(SR, 0xffff);
	set_reg("IRQ", 1);
	device_call_reset(cpu);
	EXPECT_EQ(r(PC), 0x1234u);
	EXPECT_EQ(r(SR), 0u);
	EXPECT_EQ(reg("IRQ"), 0u);
	EXPECT_EQ(reg("PC"), 0x1234u * 2);
}

TEST_F(unsp_test, GenericPcIsTheByteAddressOfCsPc)
{
	boot();
	set_reg("PC", 0x2468ac);
	EXPECT_EQ(r(PC), 0x3456u);
	EXPECT_EQ(reg("CS"), 0x12u);
	EXPECT_EQ(std::string(device_get_info_string(cpu, CPUINFO_STR_REGISTER + UNSP_PC)), "PC:3456");
}

// The PC moves by the disassembler's length over every opcode that does
// not write PC or SR.
bool writes_flow(const std::vector<uint8_t> &op)
{
	const unsigned w = unsigned((op[0] << 8) | op[1]);
	const unsigned op0 = w >> 12, opA = (w >> 9) & 7, op1 = (w >> 6) & 7, opN = (w >> 3) & 7;
	if (op0 == 15)
		return op1 == 1 || op1 == 2;              // call, goto
	if (opA == 7 || opA == 6)
		return true;                              // branches, writes of PC or SR
	if ((op1 == 2 || op1 == 3) && (w & 7) >= 6)
		return true;                              // SR or PC as the pointer
	if (op1 == 2 && op0 == 9)
		return opA + opN >= 6;                    // pops into SR or PC, retf, reti
	if (op1 == 3 && (opN & 4))
		return true;                              // DS steps may move SR
	return false;
}

TEST_F(unsp_test, PcAdvanceMatchesTheDisassembler)
{
	pc_advance_plan plan;
	for (uint32_t w = 0; w < 0x10000; w++)
		plan.opcodes.push_back({ uint8_t(w >> 8), uint8_t(w), 0x00, 0x00 });
	plan.filler = { 0xf1, 0x65 };
	plan.branches = writes_flow;
	plan.address = 0x2000;
	plan.registers = { { "SP", 0x0800 }, { "BP", 0x0300 }, { "R1", 0x0400 }, { "R2", 0x0400 }, { "R3", 0x0400 },
	                   { "R4", 0x0400 } };
	plan.minimum = 40000;
	check_pc_advance(plan);
}

}
