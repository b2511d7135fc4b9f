// Tests of the Saturn disassembler.
#include "emu/cpu/saturn/saturndasm.h"

#include "dasmtest/dasmtest.h"

#include <gtest/gtest.h>

namespace {

// The limit counts nibbles, since the Saturn tests store one nibble per byte. The LA form sets it:
// five nibbles up to and including the count, then count + 1 digits, so a count of 15 gives 5 + 16
// = 21.
const size_t SATURN_MAX_BYTES = 21;

TEST(SaturnDasm, Forms)
{
	// Each row gives address, nibbles, text and length. Operands are stored low nibble first: e,
	// f, f is ffe, or -2, and the short goto counts from address + 1, so 1001 - 2 = 0fff. The
	// short gosub counts from its end, 1004. A zero offset in a conditional form reads as a
	// return.
	dasm_expect_cases(saturn_dasm, SATURN_MAX_BYTES, {
		{ 0x1000, { 0, 1 }, "rtn", 2 },
		{ 0x1000, { 0, 0 }, "rtnsXM", 2 },
		{ 0x1000, { 0, 0xf }, "rti", 2 },
		{ 0x1000, { 6, 0, 0, 0 }, "goto    01001", 4 },
		{ 0x1000, { 6, 0xe, 0xf, 0xf }, "goto    00fff", 4 },
		{ 0x1000, { 7, 0, 0, 0 }, "gosub   01004", 4 },
		{ 0x1000, { 4, 0, 0 }, "rtnC", 3 },
		{ 0x1000, { 5, 0, 0 }, "rtnnC", 3 },
		{ 0x1000, { 4, 0xe, 0xf }, "goC     00fff", 3 },
		{ 0x1000, { 3, 2, 1, 2, 3 }, "lC 3    321", 5 },
		{ 0, { 3, 2, 1, 2, 3 }, "lC 3    321", 5 },
		{ 0x1000, { 8, 0xd, 5, 4, 3, 2, 1 }, "goto    12345", 7 },
		{ 0x1000, { 8, 0xc, 0, 0, 0, 0 }, "goto    01002", 6 },
		{ 0x1000, { 8, 0xe, 0, 0, 0, 0 }, "gosub   01006", 6 },
		{ 0x1000, { 0, 0xe, 0xf, 0 }, "A=A&B   A", 4 },
		{ 0x1000, { 1, 5, 0, 7 }, "Dat0=A  W", 4 },
		{ 0x1000, { 1, 5, 8, 2 }, "Dat0=A  3", 4 },
		{ 0x1000, { 1, 4, 0 }, "Dat0=A  A", 3 },
		{ 0x1000, { 1, 4, 8 }, "Dat0=A  B", 3 },
		{ 0x1000, { 1, 0, 0 }, "R0=A    W", 3 },
		{ 0x1000, { 1, 6, 3 }, "D0=D0+  4", 3 },
		{ 0x1000, { 1, 9, 4, 3 }, "D0=     34", 4 },
		{ 0x1000, { 2, 0xa }, "P=      a", 2 },
		{ 0x1000, { 0xa, 0, 0 }, "A=A+B   P", 3 },
		{ 0x1000, { 0xa, 0xf, 0xf }, "CDex    W", 3 },
		{ 0x1000, { 0xc, 0 }, "A=A+B   A", 2 },
		{ 0x1000, { 9, 0xa, 0, 0, 0 }, "?A>B    XS,rtn", 5 },
		{ 0x1000, { 8, 0xa, 0, 4, 0 }, "?A=B    A,01007", 5 },
		{ 0x1000, { 8, 6, 3, 0, 0 }, "?ST=0   3,rtn", 5 },
		{ 0x1000, { 8, 6, 3, 2, 0 }, "?ST=0   3,01005", 5 },
		{ 0x1000, { 8, 1, 8, 0xf, 0, 4 }, "A=A+    A,5", 6 },
		{ 0x1000, { 8, 1, 0xa, 6, 1, 0xb }, "C=R3    B", 6 },
		{ 0x1000, { 8, 0, 8, 2, 1, 1, 2 }, "LA 2    21", 7 },
		{ 0x1000, { 8, 0, 8, 1, 0 }, "!rsi", 5 },
		{ 0x1000, { 8, 1, 0xb, 0 }, "???81b0", 4 },
		{ 0x1000, { 8, 0, 8, 1, 5 }, "???80815", 5 },
	});
}

// Every sequence of up to three nibbles that the tree takes: a text and at
// most 21 nibbles.
TEST(SaturnDasm, EveryNibbleSequence)
{
	for (uint32_t code = 0; code < 0x1000; code++)
	{
		// The trailing 5, 6, 7 are operand nibbles for the forms longer than three.
		dasm_result result = dasm_run(saturn_dasm, 0x1000, { uint8_t(code >> 8), uint8_t(code >> 4), uint8_t(code), 5, 6, 7 },
		                              SATURN_MAX_BYTES);
		// An assertion stops at the first bad sequence, and the message prints its code in
		// decimal.
		ASSERT_FALSE(result.text.empty()) << code;
		ASSERT_GE(result.length(), 1u);
		ASSERT_LE(result.length(), SATURN_MAX_BYTES);
	}
}

TEST(SaturnDasm, RandomBytes)
{
	// Random input varies the nibbles that the loop above holds at 5, 6, 7.
	dasm_expect_well_formed(saturn_dasm, SATURN_MAX_BYTES, 50000, false);
}

}
