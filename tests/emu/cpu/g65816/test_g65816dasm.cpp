// Tests of the 65C816 disassembler.
#include "emu/cpu/g65816/g65816dasm.h"

#include "dasmtest/dasmtest.h"

#include <gtest/gtest.h>

namespace {

// Compares the disassembler's text, and its packed length and step flags, with tables of chosen
// bytes, then its lengths with a 256-entry map, then feeds it random bytes. The dasm template
// fixes the accumulator width M and the index width X, so each pair of widths becomes a plain
// function that the shared helpers can take. A 1 means 8 bits and a 0 means 16 bits. The constant
// is the longest instruction, an opcode with a 24-bit operand.
const size_t G65816_MAX_BYTES = 4;

using namespace dasm_word;

// As the core hands it out: the debugger's 24-bit pc split into bank and pc.
template <int M, int X>
uint32_t dasm(running_device *, char *buffer, uint32_t pc, const uint8_t *oprom, const uint8_t *, int)
{
	// A pc of 018000h is passed on as offset 8000h and bank 01h.
	return g65816_dasm_disassemble(buffer, pc & 0xffff, (pc >> 16) & 0xff, oprom, M, X);
}

TEST(G65816Dasm, Forms)
{
	// Relative targets wrap inside their bank: BRA at 01FFFEh continues from 010000h, so an offset
	// of 5 gives 010005h. Block moves hold the destination bank first, while the text puts the
	// source first.
	dasm_expect_cases(dasm<0, 0>, G65816_MAX_BYTES, {
		{ 0, { 0xa9, 0x34, 0x12 }, "LDA #$1234", 3 | S },
		{ 0, { 0xa2, 0x34, 0x12 }, "LDX #$1234", 3 | S },
		{ 0, { 0xc2, 0x30 }, "REP #$30", 2 | S },
		{ 0x018000, { 0x80, 0x80 }, "BRA 017f82 (-$80)", 2 | S },
		{ 0x01fffe, { 0x80, 0x05 }, "BRA 010005 ($5)", 2 | S },
		{ 0x021000, { 0x82, 0x00, 0x80 }, "BRL 029003 (-$8000)", 3 | S },
		{ 0, { 0x0a }, "ASLA", 1 | S },
		{ 0, { 0x1a }, "INA", 1 | S },
		{ 0, { 0x42, 0x55 }, "WDM", 1 | S },
		{ 0, { 0xdc, 0x34, 0x12 }, "JML ($1234)", 3 | S },
		{ 0, { 0x5c, 0x56, 0x34, 0x12 }, "JML $123456", 4 | S },
		{ 0, { 0x22, 0x56, 0x34, 0x12 }, "JSL $123456", 4 | OVER },
		{ 0, { 0x20, 0x34, 0x12 }, "JSR $1234", 3 | OVER },
		{ 0, { 0xfc, 0x34, 0x12 }, "JSR ($1234,X)", 3 | OVER },
		{ 0, { 0x6b }, "RTL", 1 | OUT },
		{ 0, { 0x40 }, "RTI", 1 | OUT },
		{ 0, { 0x54, 0x01, 0x02 }, "MVN $02, $01", 3 | S },
		{ 0, { 0x03, 0xfe }, "ORA -$2,S", 2 | S },
		{ 0, { 0x13, 0x05 }, "ORA ($5,S),Y", 2 | S },
		{ 0, { 0xb7, 0x12 }, "LDA [$12],Y", 2 | S },
		{ 0, { 0xbf, 0x56, 0x34, 0x12 }, "LDA $123456,X", 4 | S },
		{ 0, { 0x00, 0x05 }, "BRK #$05", 2 | S },
		{ 0, { 0xd4, 0x12 }, "PEI ($12)", 2 | S },
	});
	dasm_expect_cases(dasm<1, 1>, G65816_MAX_BYTES, {
		{ 0, { 0xa9, 0x34, 0x12 }, "LDA #$34", 2 | S },
		{ 0, { 0xa2, 0x34, 0x12 }, "LDX #$34", 2 | S },
	});
	// With M narrow and X wide, LDA stops after one operand byte but LDY takes two. SEP has a
	// one-byte operand whatever the widths.
	dasm_expect_cases(dasm<1, 0>, G65816_MAX_BYTES, {
		{ 0, { 0xa9, 0x34, 0x12 }, "LDA #$34", 2 | S },
		{ 0, { 0xa0, 0x34, 0x12 }, "LDY #$1234", 3 | S },
		{ 0, { 0xe2, 0x34, 0x12 }, "SEP #$34", 2 | S },
	});
	EXPECT_STREQ(g65816_dasm_signed_hex8(0x80), "-$80");
	EXPECT_STREQ(g65816_dasm_signed_hex8(0x7f), "$7f");
	EXPECT_STREQ(g65816_dasm_signed_hex8(0xff), "-$1");
}

// Every opcode's length follows the opcode map for both widths.
TEST(G65816Dasm, Lengths)
{
	// 1 implied, 2 direct and relative, 3 absolute, 4 long; 0 by M, 9 by X
	static const uint8_t lengths[256] =
	{
		//       x0 x1 x2 x3 x4 x5 x6 x7 x8 x9 xA xB xC xD xE xF
		/* 0x */ 2, 2, 2, 2, 2, 2, 2, 2, 1, 0, 1, 1, 3, 3, 3, 4,
		/* 1x */ 2, 2, 2, 2, 2, 2, 2, 2, 1, 3, 1, 1, 3, 3, 3, 4,
		/* 2x */ 3, 2, 4, 2, 2, 2, 2, 2, 1, 0, 1, 1, 3, 3, 3, 4,
		/* 3x */ 2, 2, 2, 2, 2, 2, 2, 2, 1, 3, 1, 1, 3, 3, 3, 4,
		/* 4x */ 1, 2, 1, 2, 3, 2, 2, 2, 1, 0, 1, 1, 3, 3, 3, 4,
		/* 5x */ 2, 2, 2, 2, 3, 2, 2, 2, 1, 3, 1, 1, 4, 3, 3, 4,
		/* 6x */ 1, 2, 3, 2, 2, 2, 2, 2, 1, 0, 1, 1, 3, 3, 3, 4,
		/* 7x */ 2, 2, 2, 2, 2, 2, 2, 2, 1, 3, 1, 1, 3, 3, 3, 4,
		/* 8x */ 2, 2, 3, 2, 2, 2, 2, 2, 1, 0, 1, 1, 3, 3, 3, 4,
		/* 9x */ 2, 2, 2, 2, 2, 2, 2, 2, 1, 3, 1, 1, 3, 3, 3, 4,
		/* Ax */ 9, 2, 9, 2, 2, 2, 2, 2, 1, 0, 1, 1, 3, 3, 3, 4,
		/* Bx */ 2, 2, 2, 2, 2, 2, 2, 2, 1, 3, 1, 1, 3, 3, 3, 4,
		/* Cx */ 9, 2, 2, 2, 2, 2, 2, 2, 1, 0, 1, 1, 3, 3, 3, 4,
		/* Dx */ 2, 2, 2, 2, 2, 2, 2, 2, 1, 3, 1, 1, 3, 3, 3, 4,
		/* Ex */ 9, 2, 2, 2, 2, 2, 2, 2, 1, 0, 1, 1, 3, 3, 3, 4,
		/* Fx */ 2, 2, 2, 2, 3, 2, 2, 2, 1, 3, 1, 1, 3, 3, 3, 4,
	};
	for (int op = 0; op < 256; op++)
	{
		// The markers 0 and 9 mean 2 bytes when narrow and 3 when wide. Opcode A9h has marker 0,
		// so the three runs below expect 2, 3 and 2.
		uint32_t narrow = lengths[op] == 0 || lengths[op] == 9 ? 2 : lengths[op];
		uint32_t wide_m = lengths[op] == 0 ? 3 : narrow;
		uint32_t wide_x = lengths[op] == 9 ? 3 : narrow;
		std::vector<uint8_t> bytes = { uint8_t(op), 0x12, 0x34, 0x56 };
		EXPECT_EQ(dasm_run(dasm<1, 1>, 0, bytes, G65816_MAX_BYTES).length(), narrow) << op;
		EXPECT_EQ(dasm_run(dasm<0, 1>, 0, bytes, G65816_MAX_BYTES).length(), wide_m) << op;
		EXPECT_EQ(dasm_run(dasm<1, 0>, 0, bytes, G65816_MAX_BYTES).length(), wide_x) << op;
	}
}

TEST(G65816Dasm, RandomBytes)
{
	// Both widths change together here; the mixed pairs are left to the tests above.
	dasm_expect_well_formed(dasm<0, 0>, G65816_MAX_BYTES, 20000);
	dasm_expect_well_formed(dasm<1, 1>, G65816_MAX_BYTES, 20000);
}

}
