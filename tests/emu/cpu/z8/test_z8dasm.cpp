// Tests of the Z8 disassembler.
#include "emu/cpu/z8/z8dasm.h"

#include "dasmtest/dasmtest.h"

#include <gtest/gtest.h>

namespace {

// Checks the Z8 disassembler's text, length and step flags. The first twelve bytes of memory are
// treated apart, since the disassembler shows them as interrupt vectors and not as code, so the
// other tests place their bytes at 100h, 1000h or another address outside the vector words.
// Hand-written rows settle the operand forms, a length table covers the opcode map, and random
// bytes look for malformed results.
const size_t Z8_MAX_BYTES = 3;

using namespace dasm_word;

TEST(Z8Dasm, VectorTable)
{
	// Six vectors of two bytes each: addresses 0, 2, ... 10 give IRQ0 to IRQ5. The high byte comes
	// first, so 12 34 reads as 1234h.
	for (uint32_t pc = 0; pc <= 10; pc += 2)
	{
		dasm_result result = dasm_run(z8_disassemble, pc, { 0x12, 0x34 }, Z8_MAX_BYTES);
		EXPECT_EQ(result.text, "IRQ" + std::to_string(pc / 2) + " Vector 1234h");
		EXPECT_EQ(result.word, 2 | S);
	}
	// The same bytes decode as an instruction at an odd address inside the table and at 12, the
	// first address past it. This pins both conditions of the vector form.
	dasm_expect_cases(z8_disassemble, Z8_MAX_BYTES, {
		{ 1, { 0x12, 0x34 }, "ADC  R3, R4", 2 | S },
		{ 12, { 0x12, 0x34 }, "ADC  R3, R4", 2 | S },
	});
}

TEST(Z8Dasm, Forms)
{
	// Bytes beyond the instruction are ignored, hence rows with three bytes and length 2. Relative
	// targets wrap at 16 bits: 1 + 2 - 128 gives FF83h and FFFEh + 2 + 7Fh gives 007Fh.
	// Two-register forms encode the source first, so 04 12 34 reads ADD 34h, 12h.
	dasm_expect_cases(z8_disassemble, Z8_MAX_BYTES, {
		{ 0x1000, { 0x04, 0x12, 0x34 }, "ADD  34h, 12h", 3 | S },
		{ 0x1000, { 0x0b, 0x12, 0x34 }, "JR   F, 1014h", 2 | S },
		{ 0x1000, { 0x8b, 0x12, 0x34 }, "JR   1014h", 2 | S },
		{ 0x1000, { 0x8d, 0x12, 0x34 }, "JP   1234h", 3 | S },
		{ 0x1000, { 0xed, 0x12, 0x34 }, "JP   NZ, 1234h", 3 | S },
		{ 0x1000, { 0xd6, 0x12, 0x34 }, "CALL 1234h", 3 | OVER },
		{ 0x1000, { 0xd4, 0xe4 }, "CALL @RR4", 2 | OVER },
		{ 0x1000, { 0xaf }, "RET  ", 1 | OUT },
		{ 0x1000, { 0xbf }, "IRET ", 1 | OUT },
		{ 0x1000, { 0xff }, "NOP  ", 1 | S },
		{ 0x1000, { 0xc7, 0x12, 0x34 }, "LD   R1, 34h(R2)", 3 | S },
		{ 0x1000, { 0xd7, 0x12, 0x34 }, "LD   R2, 34h(R1)", 3 | S },
		{ 0x1000, { 0x80, 0x12, 0x34 }, "DECW 12h", 2 | S },
		{ 0x1000, { 0xa0, 0x12, 0x34 }, "INCW 12h", 2 | S },
		{ 0x1000, { 0x92, 0x12, 0x34 }, "LDE  @RR2, R1", 2 | S },
		{ 0x1000, { 0xd2, 0x12, 0x34 }, "LDC  @RR2, R1", 2 | S },
		{ 0x1000, { 0x93, 0x12, 0x34 }, "LDEI @RR2, @R1", 2 | S },
		{ 0x1000, { 0x04, 0xe5, 0xf6 }, "ADD  P2M, R5", 3 | S },
		{ 0x1000, { 0x00, 0x02 }, "DEC  P2", 2 | S },
		{ 0x1000, { 0x01, 0x02 }, "DEC  @02h", 2 | S },
		{ 0x1000, { 0x30, 0xe5 }, "JP   @RR5", 2 | S },
		{ 0x1000, { 0x31, 0x70 }, "SRP  #70h", 2 | S },
		{ 0x1000, { 0xa0, 0xe5 }, "INCW R5", 2 | S },
		{ 0x1000, { 0xa0, 0x02 }, "INCW 02h", 2 | S },
		{ 0x1000, { 0x0a, 0xe5 }, "DJNZ R0, 0FE7h", 2 | S },
		{ 1, { 0x8b, 0x80 }, "JR   FF83h", 2 | S },
		{ 0xfffe, { 0x8b, 0x7f }, "JR   007Fh", 2 | S },
		{ 0x1000, { 0x0c, 0x55 }, "LD   R0, #55h", 2 | S },
		{ 0x1000, { 0xe6, 0x12, 0x55 }, "LD   12h, #55h", 3 | S },
		{ 0x1000, { 0xf5, 0x12, 0xfc }, "LD   @12h, FLAGS", 3 | S },
		{ 0x1000, { 0xf3, 0x12 }, "LD   @R1, R2", 2 | S },
		{ 0x1000, { 0x0f }, "Illegal", 1 | S },
		{ 0x1000, { 0x84 }, "Illegal", 1 | S },
		{ 0x1000, { 0xe2 }, "Illegal", 1 | S },
		{ 0x1000, { 0xf7 }, "Illegal", 1 | S },
	});
}

// Lengths from the Z8 opcode map; 0 marks the undefined opcodes.
TEST(Z8Dasm, EveryOpcodeOfTheMap)
{
	// The high nibble of the opcode picks the row and the low nibble the column, so the table can
	// be indexed by the opcode itself.
	static const uint8_t lengths[256] =
	{
		//       x0 x1 x2 x3 x4 x5 x6 x7 x8 x9 xA xB xC xD xE xF
		/* 0x */ 2, 2, 2, 2, 3, 3, 3, 3, 2, 2, 2, 2, 2, 3, 1, 0,
		/* 1x */ 2, 2, 2, 2, 3, 3, 3, 3, 2, 2, 2, 2, 2, 3, 1, 0,
		/* 2x */ 2, 2, 2, 2, 3, 3, 3, 3, 2, 2, 2, 2, 2, 3, 1, 0,
		/* 3x */ 2, 2, 2, 2, 3, 3, 3, 3, 2, 2, 2, 2, 2, 3, 1, 0,
		/* 4x */ 2, 2, 2, 2, 3, 3, 3, 3, 2, 2, 2, 2, 2, 3, 1, 0,
		/* 5x */ 2, 2, 2, 2, 3, 3, 3, 3, 2, 2, 2, 2, 2, 3, 1, 0,
		/* 6x */ 2, 2, 2, 2, 3, 3, 3, 3, 2, 2, 2, 2, 2, 3, 1, 0,
		/* 7x */ 2, 2, 2, 2, 3, 3, 3, 3, 2, 2, 2, 2, 2, 3, 1, 0,
		/* 8x */ 2, 2, 2, 2, 0, 0, 0, 0, 2, 2, 2, 2, 2, 3, 1, 1,
		/* 9x */ 2, 2, 2, 2, 0, 0, 0, 0, 2, 2, 2, 2, 2, 3, 1, 1,
		/* Ax */ 2, 2, 2, 2, 3, 3, 3, 3, 2, 2, 2, 2, 2, 3, 1, 1,
		/* Bx */ 2, 2, 2, 2, 3, 3, 3, 3, 2, 2, 2, 2, 2, 3, 1, 1,
		/* Cx */ 2, 2, 2, 2, 0, 0, 0, 3, 2, 2, 2, 2, 2, 3, 1, 1,
		/* Dx */ 2, 2, 2, 2, 2, 0, 3, 3, 2, 2, 2, 2, 2, 3, 1, 1,
		/* Ex */ 2, 2, 0, 2, 3, 3, 3, 3, 2, 2, 2, 2, 2, 3, 1, 1,
		/* Fx */ 2, 2, 0, 2, 0, 3, 0, 0, 2, 2, 2, 2, 2, 3, 1, 1,
	};
	for (int op = 0; op < 256; op++)
	{
		// 100h lies past the vector words, so even a small opcode is decoded as code. Two operand
		// bytes are supplied to satisfy the three-byte forms.
		dasm_result result = dasm_run(z8_disassemble, 0x100, { uint8_t(op), 0xe1, 0x23 }, Z8_MAX_BYTES);
		if (lengths[op] == 0)
		{
			// An undefined opcode takes one byte, whatever follows it, so a listing resumes at the
			// next byte.
			EXPECT_EQ(result.text, "Illegal") << op;
			EXPECT_EQ(result.length(), 1u) << op;
		}
		else
		{
			EXPECT_EQ(result.text.find("Illegal"), std::string::npos) << op;
			EXPECT_EQ(result.length(), lengths[op]) << op << " " << result.text;
		}
	}
}

TEST(Z8Dasm, RandomBytes)
{
	dasm_expect_well_formed(z8_disassemble, Z8_MAX_BYTES, 20000);
}

}
