// Tests of the 2650 disassembler.
#include "emu/cpu/s2650/s2650dasm.h"

#include "dasmtest/dasmtest.h"

#include <gtest/gtest.h>

namespace {

// The longest form in the table of lengths below: an opcode byte and two address bytes.
const size_t S2650_MAX_BYTES = 3;

using namespace dasm_word;

TEST(S2650Dasm, Forms)
{
	// A row holds the address, the bytes, the text, and the length joined with the kind of step:
	// OVER for calls and counting branches, OUT for returns, S for the rest. Relative offsets have
	// 7 bits and count from the next instruction: 7Fh at 0100h is 0102h - 1 = 0101h, and bit 7
	// adds the * of an indirect address. Absolute data operands keep the page of the instruction,
	// so 14h 34h at 4000h is 5434h. In an indexed form the register field names the index, and the
	// data register is R0.
	dasm_expect_cases(s2650_disassemble, S2650_MAX_BYTES, {
		{ 0, { 0x75, 0x09 }, "cpsl   wc+c", 2 | S },
		{ 0, { 0x75, 0xff }, "cpsl   all", 2 | S },
		{ 0, { 0x75, 0x00 }, "cpsl   ", 2 | S },
		{ 0, { 0x77, 0xc1 }, "ppsl   cc+c", 2 | S },
		{ 0, { 0x74, 0xa0 }, "cpsu   si+ii", 2 | S },
		{ 0x0100, { 0x1b, 0x7f }, "bctr,a $0101", 2 | S },
		{ 0x0100, { 0x1b, 0xff }, "bctr,a *$0101", 2 | S },
		{ 0x1ffe, { 0x18, 0x05 }, "bctr,z $0005", 2 | S },   // stays in the 8 KB page
		{ 0x4000, { 0x0d, 0x21, 0x34 }, "loda,0 $4134,r1+", 3 | S },
		{ 0x4000, { 0x0e, 0x14, 0x34 }, "loda,2 $5434", 3 | S },
		{ 0x4000, { 0x0e, 0x94, 0x34 }, "loda,2 *$5434", 3 | S },
		{ 0x4000, { 0x0f, 0xf4, 0x34 }, "loda,0 *$5434,r3", 3 | S },
		{ 0, { 0x3f, 0x81, 0x00 }, "bsta,a *$0100", 3 | OVER },
		{ 0, { 0x17 }, "retc   a", 1 | OUT },
		{ 0, { 0x34 }, "rete   z", 1 | OUT },
		{ 0, { 0x00 }, "lodz,0", 1 | S },
		{ 0, { 0x04, 0x12 }, "lodi,0 $12", 2 | S },
		{ 0, { 0xf5, 0x12 }, "tmi,1  $12", 2 | S },
		{ 0, { 0x9b, 0x7f }, "zbrr   $1fff", 2 | S },
		{ 0, { 0xbb, 0x3f }, "zbsr   $003f", 2 | OVER },
		{ 0, { 0xbf, 0x12, 0x34 }, "bsxa   $1234", 3 | OVER },
		{ 0x0100, { 0xd9, 0x7e }, "birr,1 $0100", 2 | OVER },
		{ 0x0100, { 0x59, 0x7e }, "brnr,1 $0100", 2 | S },
		{ 0, { 0xfd, 0x12, 0x34 }, "bdra,1 $1234", 3 | OVER },
		{ 0, { 0x10 }, "****   $10", 1 | S },
		{ 0, { 0xc7 }, "****   $C7", 1 | S },
		{ 0, { 0x40 }, "halt", 1 | S },
		{ 0, { 0xc0 }, "nop", 1 | S },
		{ 0, { 0x92 }, "lpsu", 1 | S },
		{ 0, { 0x96 }, "dar,2", 1 | S },
	});
}

// Lengths from the 2650 opcode map; 1 also for the undefined opcodes.
TEST(S2650Dasm, EveryOpcodeOfTheMap)
{
	static const uint8_t lengths[256] =
	{
		//       x0 x1 x2 x3 x4 x5 x6 x7 x8 x9 xA xB xC xD xE xF
		/* 0x */ 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3,
		/* 1x */ 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3,
		/* 2x */ 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3,
		/* 3x */ 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3,
		/* 4x */ 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3,
		/* 5x */ 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3,
		/* 6x */ 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3,
		/* 7x */ 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3,
		/* 8x */ 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3,
		/* 9x */ 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3,
		/* Ax */ 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3,
		/* Bx */ 1, 1, 1, 1, 2, 2, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3,
		/* Cx */ 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3,
		/* Dx */ 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3,
		/* Ex */ 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3,
		/* Fx */ 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3,
	};
	for (int op = 0; op < 256; op++)
	{
		// Shorter opcodes must leave the rest of 12h 34h alone, so one set of operand bytes serves
		// for all 256.
		dasm_result result = dasm_run(s2650_disassemble, 0x100, { uint8_t(op), 0x12, 0x34 }, S2650_MAX_BYTES);
		// The comparison below works both ways: these ten opcodes must show ****, and no other
		// opcode may.
		bool undefined = op == 0x10 || op == 0x11 || op == 0x90 || op == 0x91 || op == 0xb6 || op == 0xb7 ||
		                 (op >= 0xc4 && op <= 0xc7);
		EXPECT_EQ(result.text.compare(0, 4, "****") == 0, undefined) << op;
		EXPECT_EQ(result.length(), lengths[op]) << op << " " << result.text;
	}
}

TEST(S2650Dasm, RandomBytes)
{
	// Random bytes reach operand values that the fixed 12h 34h above does not.
	dasm_expect_well_formed(s2650_disassemble, S2650_MAX_BYTES, 20000);
}

}
