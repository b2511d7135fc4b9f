// Tests of the SPC700 disassembler.
#include "emu/cpu/spc700/spc700dasm.h"

#include "dasmtest/dasmtest.h"

#include <gtest/gtest.h>

#include <cctype>

namespace {

using namespace dasm_word;

const size_t MAX = SPC700_MAX_INSTRUCTION_BYTES;

// Branch targets are relative to the next instruction and wrap at 16 bits: F0 80 at 0010h gives
// 0012h - 80h = FF92h. An absolute bit packs its number into the top three bits of the word, so
// 5234h prints as 1234.2.
TEST(Spc700Dasm, Forms)
{
	dasm_expect_cases(spc700_disassemble, MAX, {
		{ 0, { 0x3f, 0x00, 0x12 }, "CALL  $1200", OVER | 3, {} },
		{ 0, { 0x6f }, "RET   ", OUT | 1, {} },
		{ 0, { 0x7f }, "RETI  ", OUT | 1, {} },
		{ 0, { 0x00 }, "NOP   ", S | 1, {} },
		{ 0x1000, { 0xf0, 0xfe }, "BEQ   1000", S | 2, {} },
		{ 0x0010, { 0xf0, 0x80 }, "BEQ   ff92", S | 2, {} },
		{ 0, { 0x0a, 0x34, 0x52 }, "OR1   C,1234.2", S | 3, {} },
		{ 0, { 0x2a, 0x34, 0x52 }, "OR1   C,/1234.2", S | 3, {} },
		{ 0, { 0xca, 0x34, 0x52 }, "MOV1  1234.2,C", S | 3, {} },
		{ 0x0200, { 0xe3, 0x10, 0x05 }, "BBS   $10.7,0208", S | 3, {} },
		{ 0, { 0x01 }, "TCALL 0", S | 1, {} },
		{ 0, { 0xc1 }, "TCALL 12", S | 1, {} },
		{ 0, { 0x4f, 0x20 }, "PCALL $20", S | 2, {} },
		{ 0, { 0x0f, 0x42 }, "BRK   #$42", S | 2, {} },
		{ 0, { 0x3a, 0x40 }, "INCW  $40", S | 2, {} },
		// operands print in the order their bytes stand
		{ 0, { 0x8f, 0x12, 0x34 }, "MOV   #$12,$34", S | 3, {} },
		{ 0, { 0x78, 0x12, 0x34 }, "CMP   #$12,$34", S | 3, {} },
		{ 0, { 0x18, 0x12, 0x34 }, "OR    #$12,$34", S | 3, {} },
		{ 0, { 0x09, 0x12, 0x34 }, "OR    $12,$34", S | 3, {} },
		{ 0, { 0x1f, 0x34, 0x12 }, "JMP   ($1234+X)", S | 3, {} },
		{ 0, { 0x17, 0x12 }, "OR    A,($12)+Y", S | 2, {} },
		{ 0, { 0x07, 0x12 }, "OR    A,($12+X)", S | 2, {} },
		{ 0, { 0xaf }, "MOV   (X)+,A", S | 1, {} },
		{ 0, { 0x19 }, "OR    (X),(Y)", S | 1, {} },
		{ 0xfff0, { 0x2e, 0x10, 0x7f }, "CBNE  $10,0072", S | 3, {} },
		{ 0, { 0xde, 0x10, 0xfd }, "CBNE  $10+X,0000", S | 3, {} },
		{ 0, { 0xea, 0x34, 0x52 }, "NOT1  1234.2", S | 3, {} },
		{ 0, { 0xdf }, "DAA   ", S | 1, {} },
		{ 0, { 0xcf }, "MUL   YA", S | 1, {} },
		{ 0, { 0xd9, 0x80 }, "MOV   $80+Y,X", S | 2, {} },
	});
}

// The bytes an operand text names: "$12" and "#$12" one, "$1234" two, an
// absolute bit "1234.5" two, a branch target "1234" one, a TCALL vector none.
uint32_t bytes_named(const std::string &text)
{
	uint32_t count = 0;
	// Counting starts after the mnemonic, whose letters can be hex digits too, as in DAA. Text
	// without a blank gives npos, so the loop doesn't run and the count is 0.
	size_t blank = text.find(' ');
	for (size_t i = blank; i < text.size(); i++)
	{
		// A run starts only where no letter or digit precedes it, so the A of YA is passed over.
		// The blank itself is no hex digit, so text[i - 1] below stays in range.
		if (!isxdigit(static_cast<unsigned char>(text[i])) || (i > blank && isalnum(static_cast<unsigned char>(text[i - 1]))))
			continue;
		size_t end = i;
		while (end < text.size() && isxdigit(static_cast<unsigned char>(text[end])))
			end++;
		const size_t digits = end - i;
		const bool dollar = text[i - 1] == '$';
		// Runs that fit neither branch add nothing: the register A, the carry C, a bit number
		// after its point, a TCALL vector.
		if (dollar)
			count += uint32_t(digits / 2);
		else if (digits == 4)
			count += end < text.size() && text[end] == '.' ? 2 : 1;
		i = end;
	}
	return count;
}

TEST(Spc700Dasm, LengthIsTheBytesTheTextNames)
{
	for (uint32_t op = 0; op < 256; op++)
	{
		// The fixed operands 11h and 22h give a short branch the target 4013, four digits that
		// count as one byte.
		dasm_result result = dasm_run(spc700_disassemble, 0x4000, { uint8_t(op), 0x11, 0x22 }, MAX);
		// The 1 is the opcode byte. BBS $11.7,4025 names two more, so its length must be 3.
		EXPECT_EQ(result.length(), 1 + bytes_named(result.text)) << std::hex << op << ": " << result.text;
		EXPECT_EQ(result.text[5], ' ') << result.text;
	}
}

// Random operands also reach backward branches and other bit numbers, which the fixed bytes above
// leave out.
TEST(Spc700Dasm, RandomBytesGiveWellFormedResults)
{
	dasm_expect_well_formed(spc700_disassemble, MAX, 20000);
	dasm_expect_well_formed_guarded(spc700_disassemble, MAX, 20000);
}

}
