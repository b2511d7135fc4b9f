// Tests of the Z180 disassembler.
#include "emu/cpu/z180/z180dasm.h"

#include "../z80/zilogref.h"

#include <gtest/gtest.h>

namespace {

// Holds the Z180 disassembler to three checks: agreement with a reference over the opcode pages,
// exact text and result word for hand-picked encodings, and well-formed results on random bytes.
// The first check goes through a rule set whose last entry names the encodings where the two
// tables are meant to disagree. The other two checks use neither the reference nor those rules.
const size_t Z180_MAX_BYTES = 4;

// A result word is the instruction length ORed with these flags, so 2 | S is a two-byte
// instruction without a step hint.
const uint32_t S = DASM_FLAG_SUPPORTED;
const uint32_t OVER = DASM_FLAG_SUPPORTED | DASM_FLAG_STEP_OVER;
const uint32_t OUT = DASM_FLAG_SUPPORTED | DASM_FLAG_STEP_OUT;

// Where the Z180 disassembler and the reference differ on purpose.
const char *z180_differs(const std::vector<uint8_t> &bytes)
{
	// The accepted differences all lie on the ED page. A null result means the texts have to
	// agree. The second byte is read only after this test, so an ED entry needs at least two
	// bytes.
	if (bytes[0] != 0xed)
		return nullptr;
	switch (bytes[1])
	{
		case 0x30: case 0x31:
			return "in0 f,(n) and out0 (n),0 like the Z80's in 0,(c) and out (c),0; the reference shows data";
		case 0x70: case 0x71:
			return "the Z80's in 0,(c) and out (c),0 are kept; the reference shows data";
		// Of the NEG copies only 54h is left here: 4Ch and 7Ch are MLT, 64h and 74h are TST n and
		// TSTIO, as the Forms rows expect.
		case 0x54:
			return "undocumented copy of neg, shown as neg *; the reference shows data";
		// 76h is missing from these copies because it is SLP on this CPU.
		case 0x4e: case 0x66: case 0x6e: case 0x7e:
			return "undocumented copies of im; the reference shows data";
		case 0x55: case 0x5d: case 0x65: case 0x6d: case 0x75: case 0x7d:
			return "undocumented copies of retn and reti; the reference shows data";
		case 0x82: case 0x8a: case 0x92: case 0x9a:
			return "block inputs of later models that this one lacks; the reference knows them";
		default:
			return nullptr;
	}
}

const dasmref_rules z180_rules = { zilogref_ours, zilogref_reference, z180_differs };

TEST(Z180Dasm, EveryOpcodeMatchesTheReference)
{
	zilogref_expect_matches(z180_dasm, Z180_MAX_BYTES, "z180", true, z180_rules);
}

TEST(Z180Dasm, Forms)
{
	// Each row gives address, bytes, text and result word. A relative target is the address plus 2
	// plus the signed offset: FFFEh + 2 + 5 = 10005h keeps its fifth digit, and 1000h + 2 - 2 =
	// 1000h.
	dasm_expect_cases(z180_dasm, Z180_MAX_BYTES, {
		// relative targets are not wrapped and take five digits
		{ 0xfffe, { 0x18, 0x05 }, "jr    $10005", 2 | S },
		{ 0x1000, { 0x10, 0xfe }, "djnz  $01000", 2 | OVER },
		// addresses in five digits, other 16-bit operands in four
		{ 0, { 0x22, 0x34, 0x12 }, "ld    ($01234),hl", 3 | S },
		{ 0, { 0xdd, 0x2a, 0x34, 0x12 }, "ld    ix,($01234)", 4 | S },
		{ 0, { 0x21, 0x34, 0x12 }, "ld    hl,$1234", 3 | S },
		{ 0, { 0xcd, 0x34, 0x12 }, "call  $1234", 3 | OVER },
		// the Z180's own instructions
		{ 0, { 0xed, 0x4c }, "mlt   bc", 2 | S },
		{ 0, { 0xed, 0x7c }, "mlt   sp", 2 | S },
		{ 0, { 0xed, 0x38, 0x3f }, "in0   a,($3F)", 3 | S },
		{ 0, { 0xed, 0x30, 0x3f }, "in0   f,($3F)", 3 | S },
		{ 0, { 0xed, 0x31, 0x3f }, "out0  ($3F),0", 3 | S },
		{ 0, { 0xed, 0x34 }, "tst   (hl)", 2 | S },
		{ 0, { 0xed, 0x64, 0x80 }, "tst   $80", 3 | S },
		{ 0, { 0xed, 0x74, 0x80 }, "tstio $80", 3 | S },
		{ 0, { 0xed, 0x76 }, "slp", 2 | S },
		{ 0, { 0xed, 0x83 }, "otim", 2 | S },
		{ 0, { 0xed, 0x9b }, "otdmr", 2 | S },
		{ 0, { 0xed, 0xbb }, "otdr", 2 | OVER },
		// the Z80's tables otherwise
		{ 0, { 0xed, 0x54 }, "neg   *", 2 | S },
		{ 0, { 0xed, 0x70 }, "in    0,(c)", 2 | S },
		{ 0, { 0xed, 0x77 }, "db    $ed,$77", 2 | S },
		{ 0, { 0xdd, 0xcb, 0xfb, 0x00 }, "rlc   b=(ix-$05)", 4 | S },
		{ 0, { 0xa8 }, "xor   b", 1 | S },
		{ 0, { 0xed, 0x45 }, "retn", 2 | OUT },
		{ 0, { 0xd8 }, "ret   c", 1 | OUT },
	});
}

TEST(Z180Dasm, RandomBytesGiveWellFormedResults)
{
	dasm_expect_well_formed(z180_dasm, Z180_MAX_BYTES, 100000);
}

}

