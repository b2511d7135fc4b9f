// Tests of the SuperFX disassembler.
#include "emu/cpu/superfx/superfxdasm.h"

#include "dasmtest/dasmtest.h"

#include <gtest/gtest.h>

namespace {

const size_t SUPERFX_MAX_BYTES = 3;

using namespace dasm_word;

// As the core hands it out: the argument bytes and the ALT bits.
template <uint16_t ALT>
uint32_t dasm(running_device *, char *buffer, uint32_t pc, const uint8_t *, const uint8_t *opram, int)
{
	return superfx_dasm_one(buffer, pc, opram[0], opram[1], opram[2], ALT);
}

TEST(SuperfxDasm, Forms)
{
	dasm_expect_cases(dasm<0>, SUPERFX_MAX_BYTES, {
		{ 0, { 0x05, 0xfe }, "BRA     -2", 2 | S },
		{ 0, { 0xf1, 0x34, 0x12 }, "IWT     R1,#1234", 3 | S },
		{ 0, { 0xa3, 0x10 }, "IBT     R3,0x10", 2 | S },
		{ 0, { 0x00 }, "STOP", 1 | S },
		{ 0, { 0x4c }, "PLOT", 1 | S },
		{ 0, { 0x93 }, "LINK    3", 1 | S },
		{ 0, { 0x3b }, "STW     (R11)", 1 | S },
		{ 0, { 0xdf }, "GETC", 1 | S },
		{ 0, { 0x7f }, "AND     R15", 1 | S },
	});
	dasm_expect_cases(dasm<0x100>, SUPERFX_MAX_BYTES, {
		{ 0, { 0xa3, 0x10 }, "LMS     R3,(0x0020)", 2 | S },
		{ 0, { 0xf1, 0x34, 0x12 }, "LM      R1", 3 | S },
		{ 0, { 0x4c }, "RPIX", 1 | S },
		{ 0, { 0x3b }, "STB     (R11)", 1 | S },
		{ 0, { 0xef }, "GETBH", 1 | S },
	});
	dasm_expect_cases(dasm<0x200>, SUPERFX_MAX_BYTES, {
		{ 0, { 0xa3, 0x10 }, "SMS     R3,(0x0020)", 2 | S },
		{ 0, { 0xf1, 0x34, 0x12 }, "SM      R1", 3 | S },
		{ 0, { 0xdf }, "RAMB", 1 | S },
		{ 0, { 0x60 }, "SUBI    R0", 1 | S },
	});
	dasm_expect_cases(dasm<0x300>, SUPERFX_MAX_BYTES, {
		{ 0, { 0xa3, 0x10 }, "LMS     R3,(0x0020)", 2 | S },
		{ 0, { 0xdf }, "ROMB", 1 | S },
		{ 0, { 0x60 }, "CMP     R0", 1 | S },
		{ 0, { 0x8f }, "UMULTI  R15", 1 | S },
	});
}

// LM and SM take the two address bytes that follow them, as the core does:
// a listing walked by the lengths lands on every instruction.
TEST(SuperfxDasm, LoadAndStoreWordsStepOverTheirAddress)
{
	// ALT1 / LM R4,(0300) / ALT2 / SM (0310),R5 / ALT3 / LM R6,(0320) / STOP
	const uint8_t program[] = { 0x3d, 0xf4, 0x00, 0x03, 0x3e, 0xf5, 0x10, 0x03, 0x3f, 0xf6, 0x20, 0x03, 0x00 };
	struct line
	{
		uint16_t    alt;   // the ALT bits the core holds at this instruction
		const char *text;
	};
	const line listing[] = { { 0, "ALT1" }, { 0x100, "LM      R4" }, { 0, "ALT2" }, { 0x200, "SM      R5" },
	                         { 0, "ALT3" }, { 0x300, "LM      R6" }, { 0, "STOP" } };
	size_t at = 0;
	for (const line &l : listing)
	{
		ASSERT_LT(at, sizeof(program)) << l.text;
		char text[DASM_BUFFER_SIZE];
		const uint8_t p0 = at + 1 < sizeof(program) ? program[at + 1] : 0;
		const uint8_t p1 = at + 2 < sizeof(program) ? program[at + 2] : 0;
		const uint32_t r = superfx_dasm_one(text, uint32_t(at), program[at], p0, p1, l.alt);
		EXPECT_STREQ(text, l.text) << "at " << at;
		at += r & DASM_LENGTH_MASK;
	}
	EXPECT_EQ(at, sizeof(program));
}

TEST(SuperfxDasm, RandomBytes)
{
	for (cpu_disassemble_func entry : { dasm<0>, dasm<0x100>, dasm<0x200>, dasm<0x300> })
		dasm_expect_well_formed(entry, SUPERFX_MAX_BYTES, 20000);
}

}
