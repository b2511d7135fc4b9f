// Tests of the T-11 disassembler.
#include "emu/cpu/t11/t11dasm.h"

#include "dasmtest/dasmtest.h"

#include <gtest/gtest.h>

namespace {

// Checks the T-11 disassembler at three depths: exact text and result word for chosen opcodes,
// length limits for all 65536 opcode words, and general checks on random bytes. The first two feed
// dasm_run an opcode with the same two extension words behind it, so an expected operand can be
// read off the opcode alone. Six bytes is the longest instruction: the opcode and one extension
// word for each of two operands.
const size_t T11_MAX_BYTES = 6;

using namespace dasm_word;

// An octal opcode followed by the extension words 0x1234 and 0xFFFE.
std::vector<uint8_t> code(uint32_t op)
{
	// Low byte first, as the T-11 reads words. All six bytes are supplied even for a two-byte
	// instruction, so the length must come from decoding.
	return { uint8_t(op), uint8_t(op >> 8), 0x34, 0x12, 0xfe, 0xff };
}

struct t11_case
{
	// Matters for branches and SOB, whose text shows a computed target; $1234(PC) shows the
	// displacement itself.
	uint32_t    pc;
	uint32_t    op;
	const char *text;
	// Length in bytes ORed with flags, such as 4 | OVER for JSR.
	uint32_t    word;
};

TEST(T11Dasm, Forms)
{
	// Branch targets count words from pc + 2 and wrap at 16 bits: 0077177 at 0x1000 gives 0x1002 -
	// 2 * 63 = 0xF84, and at 0 it gives 0xFF84.
	static const t11_case cases[] =
	{
		{ 0x1000, 0010201, "MOV   R2,R1", 2 | S },
		{ 0x1000, 0012737, "MOV   #$1234,$FFFE", 6 | S },
		{ 0x1000, 0016767, "MOV   $1234(PC),-$2(PC)", 6 | S },
		{ 0x1000, 0010046, "PUSH  R0", 2 | S },
		{ 0x1000, 0012601, "POP   R1", 2 | S },
		{ 0x1000, 0012646, "PUSH  (SP)+", 2 | S },
		{ 0x1000, 0112727, "MOVB  #$34,#$FE", 6 | S },
		{ 0x1000, 0105227, "INCB  #$34", 4 | S },
		{ 0x1000, 0005071, "CLR   @$1234(R1)", 4 | S },
		{ 0x1000, 0005037, "CLR   $1234", 4 | S },
		{ 0x1000, 0005027, "CLR   #$1234", 4 | S },
		{ 0x1000, 0005000, "CLR   R0", 2 | S },
		{ 0x1000, 0006363, "ASL   $1234(R3)", 4 | S },
		{ 0x1000, 0004767, "JSR   $1234(PC)", 4 | OVER },
		{ 0x1000, 0004567, "JSR   R5,$1234(PC)", 4 | OVER },
		{ 0x1000, 0000207, "RTS", 2 | OUT },
		{ 0x1000, 0000205, "RTS   R5", 2 | OUT },
		{ 0x1000, 0000002, "RTI", 2 | OUT },
		{ 0x1000, 0000006, "RTT", 2 | S },
		{ 0x1000, 0000000, "HALT", 2 | S },
		{ 0x1000, 0000240, "NOP", 2 | S },
		{ 0x1000, 0000243, "Ccc   #$3", 2 | S },
		{ 0x1000, 0000257, "CCC", 2 | S },
		{ 0x1000, 0000241, "CEC", 2 | S },
		{ 0x1000, 0000264, "SEZ", 2 | S },
		{ 0x1000, 0000277, "SCC", 2 | S },
		{ 0x1000, 0000265, "Scc   #$5", 2 | S },
		{ 0x1000, 0000010, "???? (0008)", 2 | S },
		{ 0x1000, 0000210, "???? (000210)", 2 | S },
		{ 0x1000, 0170000, "???? (170000)", 2 | S },
		{ 0x1000, 0006400, "???? (006400)", 2 | S },
		{ 0x1000, 0077177, "SOB   R1,$F84", 2 | S },
		{ 0x0000, 0077177, "SOB   R1,$FF84", 2 | S },
		{ 0x1000, 0077001, "SOB   R0,$1000", 2 | S },
		{ 0x1000, 0100200, "BPL   $0F02", 2 | S },
		{ 0x0000, 0100200, "BPL   $FF02", 2 | S },
		{ 0xfffe, 0000400, "BR    $0000", 2 | S },
		{ 0x1000, 0001777, "BEQ   $1000", 2 | S },
		{ 0x1000, 0104401, "TRAP  #$01", 2 | S },
		{ 0x1000, 0104001, "EMT   #$01", 2 | S },
		{ 0x1000, 0074267, "XOR   R2,$1234(PC)", 4 | S },
		{ 0x1000, 0106427, "MTPS  #$34", 4 | S },
		{ 0x1000, 0106701, "MFPS  R1", 2 | S },
		{ 0x1000, 0000337, "SWAB  $1234", 4 | S },
		{ 0x1000, 0006701, "SXT   R1", 2 | S },
		{ 0x1000, 0160102, "SUB   R1,R2", 2 | S },
		{ 0x1000, 0050102, "BIS   R1,R2", 2 | S },
		{ 0x1000, 0150102, "BISB  R1,R2", 2 | S },
		{ 0x1000, 0000137, "JMP   $1234", 4 | S },
	};
	for (const t11_case &c : cases)
	{
		dasm_result result = dasm_run(t11_disassemble, c.pc, code(c.op), T11_MAX_BYTES);
		// Octal, to match how the table writes its opcodes.
		EXPECT_EQ(result.text, c.text) << std::oct << c.op;
		EXPECT_EQ(result.word, c.word) << std::oct << c.op;
	}
}

// Every opcode word: the length is 2 plus 2 for each operand of mode 6 or 7,
// or of mode 2 or 3 with the PC; no text is empty.
TEST(T11Dasm, EveryOpcodeWord)
{
	std::vector<std::vector<uint8_t>> cases = dasm_sweep16(DASM_LITTLE_ENDIAN, { 0x1234, 0xfffe });
	for (uint32_t op = 0; op < 0x10000; op++)
	{
		dasm_result result = dasm_run(t11_disassemble, 0x1000, cases[op], T11_MAX_BYTES);
		// ASSERT ends the sweep at the first bad opcode, where the table test goes on to its next
		// row.
		ASSERT_FALSE(result.text.empty()) << std::oct << op;
		ASSERT_GE(result.length(), 2u);
		ASSERT_LE(result.length(), 6u);
		ASSERT_EQ(result.length() % 2, 0u);
	}
}

TEST(T11Dasm, RandomBytes)
{
	dasm_expect_well_formed(t11_disassemble, T11_MAX_BYTES, 50000);
}

}
