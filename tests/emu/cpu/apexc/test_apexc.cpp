// The APEXC core on the CPU fixture's machine (the drum as RAM, the tape
// reader and puncher as the recording I/O space): the drum word-time model,
// each function of the instruction set read back through our disassembler,
// the shifts, masks and multiply, the console registers and the saved state.
#include "cputest.h"
#include "devicecheck.h"

#include "emu/cpu/apexc/apexc.h"
#include "emu/cpu/apexc/apexcdasm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const cpu_test_core apexc_core = { apexc_get_info, 2000, 15, 32, 1, nullptr, 0, {}, ASM_Z80 };

uint32_t word(uint32_t function, uint32_t x, uint32_t y, uint32_t c6 = 0, bool vector = false)
{
	return (x << 22) | (y << 12) | (function << 8) | (c6 << 1) | (vector ? 1 : 0);
}

class apexc_test : public cpu_test
{
protected:
	apexc_test() : cpu_test(apexc_core) {}

	apexc_state *state() { return context<apexc_state>(); }
	void put(uint32_t full, uint32_t v) { memory_write_dword_32be(program, offs_t(full) << 2, v); }
	uint32_t get(uint32_t full) { return memory_read_dword_32be(program, offs_t(full) << 2); }
	// The instruction in CR as if fetched from word 0 of track 0, the drum at
	// word 1; one pass.
	int32_t run(uint32_t instruction)
	{
		set_reg("CR", instruction);
		set_reg("ML", 0);
		state()->current_word = 1;
		return execute(1);
	}
	std::string disassemble(uint32_t w)
	{
		const uint8_t bytes[4] = { uint8_t(w >> 24), uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w) };
		char text[DASM_BUFFER_SIZE];
		apexc_dasm(cpu, text, 0, bytes, bytes, 0);
		return text;
	}
};

/* ----- the drum ----- */

TEST_F(apexc_test, WordTimesWaitForTheHeads)
{
	boot();
	put(1, 0x11111111);
	put(2, word(8, 1, 2));
	// the operand is the next word of the track: no wait; the fetch of word 2 neither
	EXPECT_EQ(run(word(8, 1, 2)), 1 + 1);
	EXPECT_EQ(reg("A"), 0x11111111u);
	EXPECT_EQ(state()->current_word, 3u);
	EXPECT_EQ(reg("CR"), word(8, 1, 2));
	EXPECT_EQ(reg("PC"), 2u * 4);

	// on track 1: 6 word times, then the wait from word 7 to 10, then back
	// to track 0 (6) and round to word 2 from word 17
	put(32 + 10, 5);
	EXPECT_EQ(run(word(8, 32 + 10, 2)), 6 + 4 + 6 + 18);
	EXPECT_EQ(reg("A"), 5u);
	EXPECT_EQ(reg("ML"), 2u);
	EXPECT_EQ(state()->current_word, 3u);

	// a vector + adds the 32 words of X's track from X's word round, in 32
	// consecutive word times after the first wait
	for (uint32_t i = 0; i < 32; i++)
		put(32 + i, i + 1);
	set_reg("A", 0);
	EXPECT_EQ(run(word(10, 32 + 5, 2, 0, true)), 6 + (5 - 7 + 32 + 1) + 31 + 6 + ((2 - 11 + 32) + 1));
	EXPECT_EQ(reg("A"), 528u);
}

TEST_F(apexc_test, EndDelaysAndTrackChanges)
{
	boot();
	// P then a next instruction on track 1: the delay of 32, not 38
	set_reg("R", 0xf8000000u);
	EXPECT_EQ(run(word(2, 0, 32)), 32 + 32);
	EXPECT_EQ(ports(), (std::vector<bus_access>{ { true, 0, 0x1f } }));
	// an l with C6 = 0 does not rotate but waits 2
	set_reg("A", 0x80000001u);
	set_reg("R", 0x00000002u);
	EXPECT_EQ(run(word(4, 0, 5, 0)), 2 + 3);
	EXPECT_EQ(reg("A"), 0x80000001u);
	// S costs 32 and leaves the drum where it was
	EXPECT_EQ(run(word(15, 0x1c0, 2)), 32 + 2);
	EXPECT_EQ(reg("WS"), 0xeu);
	EXPECT_EQ(state()->current_word, 3u);
}

/* ----- the instruction set ----- */

TEST_F(apexc_test, TheFunctions)
{
	struct fn_case
	{
		const char *name;
		uint32_t    instruction;
		uint32_t    a, r, operand;   // operand: word 1
		uint32_t    a_after, r_after, operand_after, next;
		const char *mnemonic;        // what the disassembly starts with
	};
	// clang-format off
	const fn_case cases[] = {
		{ "+c", word(8, 1, 2),  7, 0, 3,   3, 0, 3, 2, "   +c" },
		{ "-c", word(9, 1, 2),  7, 0, 3,   0xfffffffdu, 0, 3, 2, "   -c" },
		{ "+",  word(10, 1, 2), 7, 0, 3,   10, 0, 3, 2, "   + " },
		{ "-",  word(11, 1, 2), 7, 0, 3,   4, 0, 3, 2, "   - " },
		{ "T",  word(12, 1, 2), 7, 0, 3,   7, 3, 3, 2, "   T" },
		{ "R with C6 = 0 replaces the word", word(13, 1, 2, 0), 0, 0x12345678, 0xffffffff,
		  0, 0, 0x12345678, 2, "   R" },
		{ "R with C6 = 16: the low 16 bits", word(13, 1, 2, 16), 0, 0x92345678, 0xaaaaaaaa,
		  0, 0xffffffffu, 0xaaaa5678, 2, "   R" },
		{ "A with C6 = 63 keeps bit 0", word(14, 1, 2, 63), 0x00000000, 0, 0xffffffff,
		  0, 0, 0x00000001, 2, "   A" },
		{ "A with C6 = 32: every bit", word(14, 1, 2, 32), 0x13572468, 0, 0xffffffff,
		  0x13572468, 0, 0x13572468, 2, "   A" },
		{ "B with A negative branches", word(3, 5, 2), 0x80000000u, 0, 0,  0x80000000u, 0, 0, 5, "   B" },
		{ "B with A = 0 goes on", word(3, 5, 2), 0, 0, 0,  0, 0, 0, 2, "   B" },
		{ "l rotates A:R", word(4, 0, 2, 4), 0xf0000001, 0x80000000, 0,  0x00000018, 0x0000000f, 0, 2, "   l" },
		{ "r with C6 = 63 shifts by 1", word(5, 0, 2, 63), 0x80000002, 0x00000001, 0,
		  0xc0000001, 0x00000000, 0, 2, "   r" },
		{ "r with C6 = 1 shifts by 63", word(5, 0, 2, 1), 0x80000002, 0x00000001, 0,
		  0xffffffff, 0xffffffff, 0, 2, "   r" },
		{ "Illegal does nothing", word(6, 1, 2), 1, 2, 3,  1, 2, 3, 2, "   Illegal" },
		{ "Stop", word(0, 0, 2), 1, 2, 3,  1, 2, 3, 2, "   Stop" },
	};
	// clang-format on
	for (const fn_case &c : cases)
	{
		SCOPED_TRACE(c.name);
		boot();
		EXPECT_EQ(disassemble(c.instruction).rfind(c.mnemonic, 0), 0u) << disassemble(c.instruction);
		put(1, c.operand);
		put(c.next, 0xcafe0000 | c.next);
		set_reg("A", c.a);
		set_reg("R", c.r);
		run(c.instruction);
		EXPECT_EQ(reg("A"), c.a_after);
		EXPECT_EQ(reg("R"), c.r_after);
		EXPECT_EQ(get(1), c.operand_after);
		EXPECT_EQ(reg("PC"), c.next * 4);
		EXPECT_EQ(reg("CR"), 0xcafe0000 | c.next);
		EXPECT_EQ(reg("CPU state"), (c.instruction >> 8 & 15) == 0 ? 0u : 1u);
		shutdown();
	}
}

TEST_F(apexc_test, MultiplyRecodesTheMultiplierPairs)
{
	struct mul_case
	{
		uint32_t r, multiplicand, c6;
		uint32_t a_after, r_after;
		int32_t  steps;
	};
	// clang-format off
	const mul_case cases[] = {
		{ 0x40000000, 0x40000000, 0,  0x10000000, 0x00000000, 33 },   // a half times a half
		{ 3,          5,          0,  0xfffffffb, 0x0000000f, 33 },
		{ 0xfffffffe, 5,          0,  0x00000004, 0xfffffff6, 33 },
		{ 3,          5,          31, 0xfffffffd, 0x80000001, 2 },
	};
	// clang-format on
	for (const mul_case &c : cases)
	{
		SCOPED_TRACE(c.r);
		boot();
		for (uint32_t i = 0; i < 32; i++)
			put(64 + i, c.multiplicand);   // every word of track 2
		set_reg("R", c.r);
		set_reg("A", 0x5555);
		state()->current_word = 1;
		set_reg("CR", word(7, 64, 1, c.c6));
		set_reg("ML", 0);
		const int32_t cycles = execute(1);
		EXPECT_EQ(reg("A"), c.a_after);
		EXPECT_EQ(reg("R"), c.r_after);
		EXPECT_EQ(cycles, c.steps + ((1 - (1 + c.steps)) & 31) + 1);   // the steps, then round to word 1
		shutdown();
	}
}

TEST_F(apexc_test, TheTapeReaderAndPuncher)
{
	boot();
	set_port_input({ 0x15 });
	set_reg("R", 0x00000003);
	EXPECT_EQ(run(word(1, 0, 2)), 32 + ((2 - 33 + 64) & 31) + 1);
	EXPECT_EQ(reg("R"), 0xa8000003u);
	run(word(2, 0, 2));
	EXPECT_EQ(ports(), (std::vector<bus_access>{ { false, 0, 0x15 }, { true, 0, 0x15 } }));
}

/* ----- the console ----- */

TEST_F(apexc_test, ResetStopsAtTheFirstPassAndThePanelStartsIt)
{
	boot();
	put(0, word(8, 3, 4));
	put(3, 42);
	EXPECT_EQ(reg("CPU state"), 1u);
	EXPECT_EQ(reg("WS"), 1u);
	EXPECT_EQ(execute(100), 100);
	EXPECT_EQ(reg("CPU state"), 0u);
	EXPECT_EQ(reg("CR"), word(8, 3, 4));
	// stopped: the whole slice, nothing else changes
	const uint32_t word_before = state()->current_word;
	EXPECT_EQ(execute(77), 77);
	EXPECT_EQ(state()->current_word, word_before);
	EXPECT_EQ(reg("A"), 0u);
	set_reg("CPU state", 5);
	EXPECT_EQ(reg("CPU state"), 1u);
	execute(1);
	EXPECT_EQ(reg("A"), 42u);

	// the generic PC is the panel's full memory location
	cpu_write_register(cpu, CPUINFO_REGISTER + REG_GENPC, 0x1234);
	EXPECT_EQ(reg("ML"), 0x234u);
	EXPECT_EQ(reg("WS"), 9u);
	EXPECT_EQ(reg(APEXC_ML_FULL), 0x1234u);
	cpu_write_register(cpu, CPUINFO_REGISTER + REG_GENPC, 0x0034);
	EXPECT_EQ(reg("ML"), 0x034u);
	EXPECT_EQ(reg("WS"), 9u);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_FLAGS), "R");
}

TEST_F(apexc_test, RegistersAreSavedAndComeBack)
{
	boot();
	set_reg("CPU state", 1);
	put(0, word(10, 1, 0));
	put(1, 3);
	set_reg("CR", word(10, 1, 0));
	execute(100);
	const std::vector<std::vector<uint8_t>> saved = devicecheck::saved_items(machine);
	const uint32_t a = uint32_t(reg("A")), drum = state()->current_word, cr = uint32_t(reg("CR"));
	execute(100);
	EXPECT_NE(reg("A"), a);
	devicecheck::restore_items(machine, saved);
	EXPECT_EQ(reg("A"), a);
	EXPECT_EQ(reg("CR"), cr);
	EXPECT_EQ(state()->current_word, drum);
	size_t items = 0;
	for (const std::string &k : cputest_state_keys(machine))
		items += k.find("cpustate->") != std::string::npos ? 1 : 0;
	EXPECT_EQ(items, 8u);
}

} // namespace
