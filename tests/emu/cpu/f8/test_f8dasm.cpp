// Tests of the F8 disassembler.
#include "emu/cpu/f8/f8dasm.h"

#include "dasmtest/dasmtest.h"

#include <gtest/gtest.h>

namespace {

// PI, JMP and DCI are the longest forms, an opcode with a 16-bit operand.
const size_t F8_MAX_BYTES = 3;

TEST(F8Dasm, Forms)
{
	// Branch targets count from the operand byte, not from the next instruction: at 1000h an
	// offset of FEh gives 1001h - 2 = 0FFFh, and 05h gives 1006h.
	dasm_expect_cases(f8_disassemble, F8_MAX_BYTES, {
		{ 0x1000, { 0x94, 0xfe }, "BNZ  $0FFF", 2 },
		{ 0x1000, { 0xff }, "???  $FF", 1 },
		{ 0x1000, { 0x20, 0x12 }, "LI   $12", 2 },
		{ 0x1000, { 0x29, 0x12, 0x34 }, "JMP  $1234", 3 },
		{ 0x1000, { 0x1d }, "LR   W,J", 1 },
		{ 0x1000, { 0x4a }, "LR   A,HU", 1 },
		{ 0x1000, { 0x59 }, "LR   J,A", 1 },
		{ 0x1000, { 0x3d }, "DS   (IS++)", 1 },
		{ 0x1000, { 0x6b }, "LISL $03", 1 },
		{ 0x1000, { 0x7a }, "LIS  $0A", 1 },
		{ 0x1000, { 0x86, 0x05 }, "BT   $06,$1006", 2 },
		{ 0x1000, { 0x9a, 0x05 }, "BF   $0A,$1006", 2 },
		{ 0x1000, { 0x8f, 0x05 }, "BR7  $1006", 2 },
		{ 0x1000, { 0xa5 }, "INS  $05", 1 },
		{ 0x1000, { 0xb2 }, "???  $B2", 1 },
		{ 0x1000, { 0xdc }, "ASD  (IS)", 1 },
		{ 0x1000, { 0x0c }, "PK", 1 },
		{ 0x0000, { 0x90, 0x80 }, "BR   $FFFFFF81", 2 },   // not wrapped
	});
}

TEST(F8Dasm, EveryOpcodeOfTheMap)
{
	for (int op = 0; op < 256; op++)
	{
		dasm_result result = dasm_run(f8_disassemble, 0x1000, { uint8_t(op), 0x12, 0x34 }, F8_MAX_BYTES);
		// Three runs of opcodes have one operand byte: the immediates and ports at 20h to 27h, BT
		// at 80h to 87h, and BR7 with the BF row at 8Fh to 9Fh.
		uint32_t length = (op >= 0x20 && op <= 0x27) || (op >= 0x80 && op <= 0x87) || (op >= 0x8f && op <= 0x9f) ? 2 : 1;
		if (op >= 0x28 && op <= 0x2a)
			length = 3;
		EXPECT_EQ(result.word, length) << op << " " << result.text;
		// The undefined opcodes count as one byte long, so a listing picks up again at the very
		// next byte.
		bool undefined = op == 0x2d || op == 0x2e || op == 0x2f || op == 0x3f || op == 0x4f || op == 0x5f ||
		                 op == 0xa2 || op == 0xa3 || op == 0xb2 || op == 0xb3 || op == 0xcf || op == 0xdf ||
		                 op == 0xef || op == 0xff;
		EXPECT_EQ(result.text.compare(0, 3, "???") == 0, undefined) << op;
	}
}

TEST(F8Dasm, RandomBytes)
{
	dasm_expect_well_formed(f8_disassemble, F8_MAX_BYTES, 20000, false);
}

}
