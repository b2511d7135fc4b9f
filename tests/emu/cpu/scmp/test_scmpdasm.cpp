// Tests of the SC/MP disassembler.
#include "emu/cpu/scmp/scmpdasm.h"

#include "dasmtest/dasmtest.h"

#include <gtest/gtest.h>

namespace {

const size_t SCMP_MAX_BYTES = 2;

TEST(ScmpDasm, Forms)
{
	// A displacement is printed as sign and magnitude, so FEh is -$02, except 80h, which is
	// printed as E. The last case gives separate argument bytes: the opcode comes from the first
	// list, the 05h from the second.
	dasm_expect_cases(scmp_disassemble, SCMP_MAX_BYTES, {
		{ 0, { 0xc5, 0x80 }, "ld @E(1)", 2 },
		{ 0, { 0x91, 0xfe }, "jmp -$02(1)", 2 },
		{ 0, { 0x90, 0x05 }, "jmp +$05", 2 },
		{ 0, { 0xc0, 0x80 }, "ld E", 2 },
		{ 0, { 0xc4, 0x12 }, "ldi $12", 2 },
		{ 0, { 0xa8, 0x05 }, "ild +$05(0)", 2 },
		{ 0, { 0xbb, 0x05 }, "dld +$05(3)", 2 },
		{ 0, { 0x8f, 0x20 }, "dly $20", 2 },
		{ 0, { 0xd0, 0x05 }, "and +$05", 2 },
		{ 0, { 0xd4, 0x05 }, "ani $05", 2 },
		{ 0, { 0xd6, 0x05 }, "and @+$05(2)", 2 },
		{ 0, { 0xfc, 0x05 }, "cai $05", 2 },
		{ 0, { 0xcd, 0x05 }, "st @+$05(1)", 2 },
		{ 0, { 0xcc, 0x05 }, "illegal", 1 },
		{ 0, { 0x80, 0x05 }, "illegal", 1 },
		{ 0, { 0x3d }, "xppc 1", 1 },
		{ 0, { 0x00 }, "halt", 1 },
		{ 0, { 0x09 }, "illegal", 1 },
		// the displacement comes from the argument bytes
		{ 0, { 0x90, 0x00 }, "jmp +$05", 2, { 0x90, 0x05 } },
	});
}

// The two-byte opcodes from the map; every other opcode from 0x80 is one
// byte of "illegal".
TEST(ScmpDasm, EveryOpcodeOfTheMap)
{
	for (int op = 0x80; op < 0x100; op++)
	{
		dasm_result result = dasm_run(scmp_disassemble, 0, { uint8_t(op), 0x05 }, SCMP_MAX_BYTES);
		// CCh is the gap in the top rows: it would be a store to an immediate. Of the 128 opcodes
		// tried, 88 are defined and 40 are illegal.
		bool defined = op == 0x8f || (op >= 0x90 && op <= 0x9f) || (op >= 0xa8 && op <= 0xab) ||
		               (op >= 0xb8 && op <= 0xbb) || (op >= 0xc0 && op <= 0xcb) || op >= 0xcd;
		// The whole result word is compared, not just its length part, so a flag bit set on an
		// opcode would fail here.
		EXPECT_EQ(result.word, defined ? 2u : 1u) << op << " " << result.text;
		EXPECT_EQ(result.text == "illegal", !defined) << op;
	}
}

TEST(ScmpDasm, RandomBytes)
{
	// Random bytes also reach the opcodes below 80h, which the map test leaves out.
	dasm_expect_well_formed(scmp_disassemble, SCMP_MAX_BYTES, 20000, false);
}

}
