// The SSEM core on the CPU fixture's machine: the seven functions on the
// 32-line store, a highest-factor program of the machine's own kind run to
// STP (each line read back through our disassembler), the line number kept
// within the store, the halted state and the saved registers.
#include "cputest.h"
#include "devicecheck.h"

#include "emu/cpu/ssem/ssem.h"
#include "emu/cpu/ssem/ssemdasm.h"
#include "emu/state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const cpu_test_core ssem_core = { ssem_get_info, 700, 16, 8, 0, nullptr, 0, {}, ASM_Z80 };

enum { JMP = 0, JRP = 1, LDN = 2, STO = 3, SUB = 4, CMP = 6, STP = 7 };

uint32_t instruction(uint32_t function, uint32_t line = 0) { return (function << 13) | line; }

class ssem_test : public cpu_test
{
protected:
	ssem_test() : cpu_test(ssem_core) {}

	// A word as the store holds it: bits reversed, the first byte first.
	void store(uint32_t line, uint32_t value)
	{
		uint32_t b = 0;
		for (int i = 0; i < 32; i++)
			b |= ((value >> i) & 1) << (31 - i);
		load(line * 4, { uint8_t(b >> 24), uint8_t(b >> 16), uint8_t(b >> 8), uint8_t(b) });
	}
	uint32_t line(uint32_t n)
	{
		uint32_t b = 0;
		for (uint32_t i = 0; i < 4; i++)
			b = (b << 8) | peek(n * 4 + i);
		uint32_t v = 0;
		for (int i = 0; i < 32; i++)
			v |= ((b >> i) & 1) << (31 - i);
		return v;
	}
	std::string disassemble(uint32_t n)
	{
		uint8_t bytes[4];
		for (uint32_t i = 0; i < 4; i++)
			bytes[i] = peek(n * 4 + i);
		char text[DASM_BUFFER_SIZE];
		ssem_dasm(cpu, text, n * 4, bytes, bytes, 0);
		return text;
	}
	ssem_state *state() { return context<ssem_state>(); }
};

/* ----- the functions ----- */

TEST_F(ssem_test, TheSevenFunctions)
{
	struct fn_case
	{
		const char *name;
		uint32_t    word, operand, a;
		uint32_t    pc_after, a_after, operand_after;
	};
	// the instruction at line 1, its operand at line 20
	// clang-format off
	const fn_case cases[] = {
		{ "JMP 20 goes to S + 1",      instruction(JMP, 20), 9,           0, 10, 0,           9 },
		{ "JMP to -1 runs line 0",     instruction(JMP, 20), 0xffffffffu, 0, 0,  0,           0xffffffffu },
		{ "JRP adds to the next line", instruction(JRP, 20), 5,           0, 7,  0,           5 },
		{ "LDN loads the negative",    instruction(LDN, 20), 5,           0, 2,  0xfffffffbu, 5 },
		{ "STO stores A",              instruction(STO, 20), 0,           7, 2,  7,           7 },
		{ "SUB subtracts",             instruction(SUB, 20), 3,           1, 2,  0xfffffffeu, 3 },
		{ "function 5 is SUB too",     instruction(5, 20),   3,           1, 2,  0xfffffffeu, 3 },
		{ "CMP skips when negative",   instruction(CMP),     0,           0x80000000u, 3, 0x80000000u, 0 },
		{ "CMP of 0 does not skip",    instruction(CMP),     0,           0, 2,  0,           0 },
		{ "STP halts",                 instruction(STP),     0,           0, 2,  0,           0 },
	};
	// clang-format on
	for (const fn_case &c : cases)
	{
		SCOPED_TRACE(c.name);
		boot();
		store(1, c.word);
		store(20, c.operand);
		set_reg("A", c.a);
		EXPECT_EQ(execute(1), 1);
		EXPECT_EQ(reg("PC"), uint64_t(c.pc_after) * 4);
		EXPECT_EQ(reg("A"), c.a_after);
		EXPECT_EQ(line(20), c.operand_after);
		EXPECT_EQ(reg("HALT"), (c.word >> 13) == STP ? 1u : 0u);
		shutdown();
	}
}

TEST_F(ssem_test, WordsAreStoredBitReversed)
{
	boot();
	load(4, { 0x00, 0x04, 0x00, 0x00 });   // bit 2 of byte 1: 2000h, JRP 0
	store(0, 3);
	execute(1);
	EXPECT_EQ(reg("PC"), 5u * 4);
	EXPECT_EQ(disassemble(1), "JRP 0");

	// STO then LDN of one line
	boot();
	store(1, instruction(STO, 9));
	store(2, instruction(LDN, 9));
	set_reg("A", 5);
	execute(2);
	EXPECT_EQ(peek(9 * 4), 0xa0);   // 5, its low bit first
	EXPECT_EQ(reg("A"), 0xfffffffbu);
}

/* ----- the first program's kind ----- */

// The highest proper factor of N by trial: from b = N - 1 down, subtract b
// from N until the rest turns negative; a rest of 0 before that ends at
// STP with b in line 21.
// clang-format off
const struct { uint32_t word; const char *text; } factor_program[] = {
	{ 0, "JMP 0" },
	{ instruction(LDN, 20), "LDN 20" },   // 1: a = N
	{ instruction(SUB, 21), "SUB 21" },   // 2: a -= b
	{ instruction(CMP),     "CMP" },      // 3
	{ instruction(JRP, 27), "JRP 27" },   // 4: back to 2 while a >= 0
	{ instruction(SUB, 22), "SUB 22" },   // 5: a = rest (a + b)
	{ instruction(SUB, 23), "SUB 23" },   // 6: rest - 1
	{ instruction(CMP),     "CMP" },      // 7: negative: the rest was 0
	{ instruction(JMP, 25), "JMP 25" },   // 8: to 10
	{ instruction(STP),     "STP" },      // 9
	{ instruction(LDN, 21), "LDN 21" },   // 10: a = -b
	{ instruction(SUB, 24), "SUB 24" },   // 11: a = -(b - 1)
	{ instruction(STO, 22), "STO 22" },   // 12
	{ instruction(LDN, 22), "LDN 22" },   // 13
	{ instruction(STO, 21), "STO 21" },   // 14: b - 1
	{ instruction(JMP, 26), "JMP 26" },   // 15: to 1
};
// clang-format on

TEST_F(ssem_test, HighestFactorRunsToStop)
{
	struct run
	{
		uint32_t n, factor;
	};
	// 2^18 is the number the machine first factored: 2^17
	for (const run &r : { run{ 34, 17 }, run{ 97, 1 }, run{ 1u << 18, 1u << 17 } })
	{
		SCOPED_TRACE(r.n);
		boot();
		for (uint32_t i = 0; i < 16; i++)
			store(i, factor_program[i].word);
		store(20, 0u - r.n);
		store(21, r.n - 1);
		store(22, 0u - (r.n - 1));
		store(23, 1);
		store(24, 0xffffffffu);
		store(25, 9);
		store(26, 0);
		store(27, 0xfffffffdu);   // -3
		for (uint32_t i = 1; i < 16; i++)
			EXPECT_EQ(disassemble(i), factor_program[i].text) << i;
		int32_t slices = 0;
		while (reg("HALT") == 0 && slices++ < 1000)
			execute(10000);
		EXPECT_EQ(reg("HALT"), 1u);
		EXPECT_EQ(line(21), r.factor);
		EXPECT_EQ(reg("PC"), 10u * 4);   // the line after STP
	}
}

/* ----- the line number, the halted state, reset ----- */

TEST_F(ssem_test, TheLineNumberStaysWithinTheStore)
{
	boot();
	store(31, instruction(LDN, 5));
	store(0, instruction(SUB, 6));
	store(5, 2);
	store(6, 3);
	load(128, { 0xff, 0xff, 0xff, 0xff });   // beyond the store: never fetched
	set_reg("PC", 31);
	EXPECT_EQ(execute(2), 2);
	EXPECT_EQ(reg("A"), uint32_t(-5));
	EXPECT_EQ(reg("HALT"), 0u);
	EXPECT_EQ(reg("PC"), 1u * 4);

	// a jump past line 31 lands within the store in the same slice
	boot();
	store(1, instruction(JMP, 7));
	store(7, 33);                            // to 34: line 2
	store(2, instruction(LDN, 8));
	store(8, 1);
	EXPECT_EQ(execute(2), 2);
	EXPECT_EQ(reg("A"), 0xffffffffu);
	EXPECT_EQ(reg("PC"), 3u * 4);

	// a call of 0 cycles only reduces the line
	set_reg("PC", 40);
	EXPECT_EQ(execute(0), 0);
	EXPECT_EQ(state()->pc, 8u);
}

TEST_F(ssem_test, HaltedStepsCostACycleAndDoNothing)
{
	boot();
	EXPECT_EQ(reg("PC"), 4u);   // line 1 after reset
	EXPECT_EQ(std::string(device_get_info_string(cpu, CPUINFO_STR_REGISTER + SSEM_PC)), "PC: 00000001");
	store(1, instruction(STP));
	set_reg("A", 9);
	EXPECT_EQ(execute(5), 5);
	EXPECT_EQ(reg("PC"), 8u);
	EXPECT_EQ(reg("A"), 9u);
	EXPECT_EQ(reg("HALT"), 1u);
	set_reg("HALT", 0);
	store(2, instruction(LDN, 2));
	execute(1);
	EXPECT_NE(reg("A"), 9u);
}

TEST_F(ssem_test, RegistersAreSavedAndComeBack)
{
	boot();
	const std::vector<std::string> keys = cputest_state_keys(machine);
	for (const char *name : { "cpustate->pc:4x1", "cpustate->a:4x1", "cpustate->halt:4x1" })
	{
		bool found = false;
		for (const std::string &k : keys)
			found = found || k.find(name) != std::string::npos;
		EXPECT_TRUE(found) << name;
	}
	store(1, instruction(LDN, 10));
	store(2, instruction(STP));
	store(10, 6);
	execute(2);
	const std::vector<std::vector<uint8_t>> saved = devicecheck::saved_items(machine);
	set_reg("A", 0);
	set_reg("PC", 7);
	set_reg("HALT", 0);
	devicecheck::restore_items(machine, saved);
	EXPECT_EQ(reg("A"), uint32_t(-6));
	EXPECT_EQ(reg("PC"), 3u * 4);
	EXPECT_EQ(reg("HALT"), 1u);
}

} // namespace
