// Tests of the TLCS-900/H disassembler.
#include "emu/cpu/tlcs900/900dasm.h"

#include "dasmtest/dasmtest.h"

#include <gtest/gtest.h>

namespace {

using namespace dasm_word;

// Each case gives the address, the bytes, the exact text, and the length ORed with a step flag.
// The address matters for relative operands, which print as absolute targets: calr at 0x1000 with
// displacement 0x0010 gives 0x1000 + 3 + 0x10 = 0x1013, and jr at 0x100 with 0xfe gives 0x100 + 2
// - 2 = 0x100. The 0xc3 0x13 operand counts from the end of its displacement, not of the
// instruction: 0x100 + 4 - 4 = 0x100, though the length is 5. Undecodable forms are pinned too,
// since "db" still has to report a length: 1 for 0x1f, 2 for 0x80 0x00.
TEST(TLCS900Dasm, Forms)
{
	dasm_expect_cases(tlcs900_disassemble, TLCS900_DASM_MAX_BYTES, {
		{ 0, { 0x0e }, "ret", 1 | OUT },
		{ 0, { 0x07 }, "reti", 1 | OUT },
		{ 0, { 0x0f, 0x34, 0x12 }, "retd 0x1234", 3 | OUT },
		{ 0x1000, { 0x1e, 0x10, 0x00 }, "calr 0x001013", 3 | OVER },
		{ 0x1000, { 0x1d, 0x56, 0x34, 0x12 }, "call 0x123456", 4 | OVER },
		{ 0, { 0x21, 0x12 }, "ld A,0x12", 2 | S },
		{ 0, { 0x40, 0x78, 0x56, 0x34, 0x12 }, "ld XWA,0x12345678", 5 | S },
		{ 0, { 0x80, 0x21 }, "ld A,(XWA)", 2 | S },
		{ 0, { 0x8b, 0x10, 0x21 }, "ld A,(XHL+0x10)", 3 | S },
		{ 0, { 0xe7, 0xeb, 0x04 }, "push rEBL", 3 | S },
		{ 0, { 0xe7, 0xe0, 0x04 }, "push XWA", 3 | S },
		{ 0, { 0xe7, 0x14, 0x04 }, "push XBC1", 3 | S },
		{ 0, { 0xe7, 0xdc, 0x04 }, "push XHL-1", 3 | S },
		{ 0, { 0xe7, 0xf4, 0x04 }, "push XIY", 3 | S },
		{ 0, { 0xc7, 0xe1, 0x04 }, "push W", 3 | S },
		{ 0, { 0xc7, 0xfd, 0x04 }, "push SPH", 3 | S },
		{ 0, { 0xc7, 0x35, 0x04 }, "push RB3", 3 | S },
		{ 0, { 0xc7, 0x41, 0x04 }, "push r41B", 3 | S },
		{ 0, { 0xd7, 0xf6, 0x04 }, "push QIY", 3 | S },
		{ 0, { 0xd7, 0x13, 0x04 }, "push r13W", 3 | S },
		{ 0, { 0xd7, 0xd8, 0x04 }, "push RDE-1", 3 | S },
		{ 0, { 0x1f }, "db", 1 | S },
		{ 0, { 0x16 }, "ex F,F'", 1 | S },
		{ 0, { 0x02 }, "push SR", 1 | S },
		{ 0, { 0x14 }, "push A", 1 | S },
		{ 0, { 0x08, 0x20, 0x55 }, "ld (0x20),0x55", 3 | S },
		{ 0x100, { 0x66, 0xfe }, "jr Z,0x000100", 2 | S },
		{ 0x100, { 0x7e, 0x00, 0x01 }, "jrl NZ,0x000203", 3 | S },
		{ 0, { 0xfa }, "swi 2", 1 | S },
		{ 0, { 0xc1, 0x34, 0x12, 0x21 }, "ld A,(0x1234)", 4 | S },
		{ 0, { 0xc2, 0x56, 0x34, 0x12, 0x21 }, "ld A,(0x123456)", 5 | S },
		{ 0, { 0xc3, 0xec, 0x21 }, "ld A,(XHL)", 3 | S },
		{ 0, { 0xc3, 0xed, 0x10, 0x00, 0x21 }, "ld A,(XHL+0x0010)", 5 | S },
		{ 0, { 0xc3, 0x03, 0xec, 0xe1, 0x21 }, "ld A,(XHL+W)", 5 | S },
		{ 0, { 0xc3, 0x07, 0xec, 0xe4, 0x21 }, "ld A,(XHL+BC)", 5 | S },
		{ 0x100, { 0xc3, 0x13, 0xfc, 0xff, 0x21 }, "ld A,(0x000100)", 5 | S },
		{ 0, { 0xc3, 0x0a, 0x21 }, "ld A,(unknown)", 3 | S },
		{ 0, { 0xc4, 0xec, 0x21 }, "ld A,(-XHL)", 3 | S },
		{ 0, { 0xc5, 0xec, 0x21 }, "ld A,(XHL+)", 3 | S },
		{ 0, { 0xb0, 0xd8 }, "jp T,XWA", 2 | S },
		{ 0, { 0xb3, 0xe8 }, "call T,XHL", 2 | OVER },
		{ 0, { 0xb0, 0xfe }, "ret NZ", 2 | OUT },
		{ 0, { 0xf1, 0x00, 0x10, 0x02, 0x34, 0x12 }, "ld (0x1000),0x1234", 6 | S },
		{ 0, { 0xf2, 0x00, 0x10, 0x00, 0x02, 0x34, 0x12 }, "ld (0x001000),0x1234", 7 | S },
		{ 0, { 0xb2, 0x30 }, "lda XWA,XDE", 2 | S },
		{ 0, { 0xc9, 0x41 }, "mul WA,A", 2 | S },
		{ 0x100, { 0xca, 0x1c, 0xfd }, "djnz B,0x000100", 3 | S },
		{ 0, { 0xc9, 0x2e, 0x26 }, "ldc DMAM1,A", 3 | S },
		{ 0, { 0xc9, 0x2e, 0x23 }, "ldc unknown,A", 3 | S },
		{ 0, { 0xd8, 0x2f, 0x2c }, "ldc WA,DMAC3", 3 | S },
		{ 0, { 0xe8, 0x2e, 0x14 }, "ldc DMAD1,XWA", 3 | S },
		{ 0, { 0xe8, 0x2e, 0x08 }, "ldc DMAS2,XWA", 3 | S },
		{ 0, { 0xe8, 0x03, 0x78, 0x56, 0x34, 0x12 }, "ld XWA,0x12345678", 6 | S },
		{ 0, { 0xc8, 0xa9 }, "ld W,1", 2 | S },
		{ 0, { 0xc8, 0x70 }, "scc F,W", 2 | S },
		{ 0, { 0x80, 0x00 }, "db", 2 | S },
	});
}

// Forms pins exact text for chosen encodings; here no text is given, so the check can rest only on
// what holds for whatever the bytes decode to.
TEST(TLCS900Dasm, RandomBytes)
{
	dasm_expect_well_formed(tlcs900_disassemble, TLCS900_DASM_MAX_BYTES, 100000);
}

// Every first byte and every group's every opcode, with addressing bytes that
// name registers: the bytes behind the length change nothing, the last byte
// inside it (where it is an operand) changes the text.
TEST(TLCS900Dasm, LengthCoversTheBytesTheTextNames)
{
	for (int first = 0; first < 256; first++)
		for (int second = 0; second < 256; second++)
		{
			// The filler 0x21 serves as an operand or as an opcode: after 0x8b and a displacement
			// it is the "ld A," of the group. Seven bytes hold the longest form listed in Forms.
			std::vector<uint8_t> bytes = { uint8_t(first), uint8_t(second), 0x21, 0x21, 0x21, 0x21, 0x21 };
			// Both runs use the same address, so a relative target cannot make the texts differ.
			dasm_result r = dasm_run(tlcs900_disassemble, 0x1000, bytes, TLCS900_DASM_MAX_BYTES);
			std::vector<uint8_t> behind = bytes;
			// XOR with a nonzero value changes each byte whatever it held, so 0x21 becomes 0x74.
			// With a length of 1 the second opcode byte changes as well; with 7 nothing does.
			for (size_t i = r.length(); i < bytes.size(); i++)
				behind[i] ^= 0x55;
			// Only the text is compared. ASSERT ends the test at the first differing pair, and the
			// message shows the unaltered bytes.
			ASSERT_EQ(dasm_run(tlcs900_disassemble, 0x1000, behind, TLCS900_DASM_MAX_BYTES).text, r.text)
				<< dasm_hex(bytes, 7);
		}
}

}
