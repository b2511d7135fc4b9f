// Tests of the Z80 disassembler.
#include "emu/cpu/z80/z80dasm.h"

#include "zilogref.h"

#include <gtest/gtest.h>


namespace {

const size_t Z80_MAX_BYTES = 4;

const uint32_t S = DASM_FLAG_SUPPORTED;
const uint32_t OVER = DASM_FLAG_SUPPORTED | DASM_FLAG_STEP_OVER;
const uint32_t OUT = DASM_FLAG_SUPPORTED | DASM_FLAG_STEP_OUT;

// Where the Z80 disassembler and the reference differ on purpose.
const char *z80_differs(const std::vector<uint8_t> &bytes)
{
	if (bytes[0] != 0xed)
		return nullptr;
	switch (bytes[1])
	{
		case 0x4c: case 0x54: case 0x5c: case 0x64: case 0x6c: case 0x74: case 0x7c:
			return "undocumented copies of neg, shown as neg *; the reference shows data";
		case 0x4e: case 0x66: case 0x6e: case 0x76: case 0x7e:
			return "undocumented copies of im; the reference shows data";
		case 0x55: case 0x5d: case 0x65: case 0x6d: case 0x75: case 0x7d:
			return "undocumented copies of retn and reti; the reference shows data";
		default:
			return nullptr;
	}
}

const dasmref_rules z80_rules = { zilogref_ours, zilogref_reference, z80_differs };

TEST(Z80Dasm, EveryOpcodeMatchesTheReference)
{
	zilogref_expect_matches(z80_dasm, Z80_MAX_BYTES, "z80", true, z80_rules);
}

// Instruction lengths from the Zilog opcode map; 0 marks a prefix.
const uint8_t base_lengths[256] =
{
	//       x0 x1 x2 x3 x4 x5 x6 x7 x8 x9 xA xB xC xD xE xF
	/* 0x */ 1, 3, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 2, 1,
	/* 1x */ 2, 3, 1, 1, 1, 1, 2, 1, 2, 1, 1, 1, 1, 1, 2, 1,
	/* 2x */ 2, 3, 3, 1, 1, 1, 2, 1, 2, 1, 3, 1, 1, 1, 2, 1,
	/* 3x */ 2, 3, 3, 1, 1, 1, 2, 1, 2, 1, 3, 1, 1, 1, 2, 1,
	/* 4x */ 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
	/* 5x */ 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
	/* 6x */ 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
	/* 7x */ 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
	/* 8x */ 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
	/* 9x */ 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
	/* Ax */ 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
	/* Bx */ 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
	/* Cx */ 1, 1, 3, 3, 3, 1, 2, 1, 1, 1, 3, 0, 3, 3, 2, 1,
	/* Dx */ 1, 1, 3, 2, 3, 1, 2, 1, 1, 1, 3, 2, 3, 0, 2, 1,
	/* Ex */ 1, 1, 3, 1, 3, 1, 2, 1, 1, 1, 3, 1, 3, 0, 2, 1,
	/* Fx */ 1, 1, 3, 1, 3, 1, 2, 1, 1, 1, 3, 1, 3, 0, 2, 1,
};

// DD xx and FD xx, unused bytes included (printed as two bytes of data); CB
// starts the four-byte indexed-bit instructions.
const uint8_t index_lengths[256] =
{
	//       x0 x1 x2 x3 x4 x5 x6 x7 x8 x9 xA xB xC xD xE xF
	/* 0x */ 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,
	/* 1x */ 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,
	/* 2x */ 2, 4, 4, 2, 2, 2, 3, 2, 2, 2, 4, 2, 2, 2, 3, 2,
	/* 3x */ 2, 2, 2, 2, 3, 3, 4, 2, 2, 2, 2, 2, 2, 2, 2, 2,
	/* 4x */ 2, 2, 2, 2, 2, 2, 3, 2, 2, 2, 2, 2, 2, 2, 3, 2,
	/* 5x */ 2, 2, 2, 2, 2, 2, 3, 2, 2, 2, 2, 2, 2, 2, 3, 2,
	/* 6x */ 2, 2, 2, 2, 2, 2, 3, 2, 2, 2, 2, 2, 2, 2, 3, 2,
	/* 7x */ 3, 3, 3, 3, 3, 3, 2, 3, 2, 2, 2, 2, 2, 2, 3, 2,
	/* 8x */ 2, 2, 2, 2, 2, 2, 3, 2, 2, 2, 2, 2, 2, 2, 3, 2,
	/* 9x */ 2, 2, 2, 2, 2, 2, 3, 2, 2, 2, 2, 2, 2, 2, 3, 2,
	/* Ax */ 2, 2, 2, 2, 2, 2, 3, 2, 2, 2, 2, 2, 2, 2, 3, 2,
	/* Bx */ 2, 2, 2, 2, 2, 2, 3, 2, 2, 2, 2, 2, 2, 2, 3, 2,
	/* Cx */ 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 4, 2, 2, 2, 2,
	/* Dx */ 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,
	/* Ex */ 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,
	/* Fx */ 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,
};

// ED xx: two bytes, four with a 16-bit address.
uint32_t ed_length(uint8_t op)
{
	return (op & 0xc7) == 0x43 ? 4 : 2;
}

TEST(Z80Dasm, LengthsFollowTheOpcodeMap)
{
	for (int op = 0; op < 256; op++)
	{
		SCOPED_TRACE(op);
		if (base_lengths[op] != 0)
		{
			EXPECT_EQ(dasm_run(z80_dasm, 0, { uint8_t(op), 0x12, 0x34, 0x56 }, Z80_MAX_BYTES).length(), base_lengths[op]);
		}
		EXPECT_EQ(dasm_run(z80_dasm, 0, { 0xcb, uint8_t(op) }, Z80_MAX_BYTES).length(), 2u);
		EXPECT_EQ(dasm_run(z80_dasm, 0, { 0xed, uint8_t(op), 0x12, 0x34 }, Z80_MAX_BYTES).length(), ed_length(op));
		for (uint8_t prefix : { 0xdd, 0xfd })
		{
			EXPECT_EQ(dasm_run(z80_dasm, 0, { prefix, uint8_t(op), 0x12, 0x34 }, Z80_MAX_BYTES).length(),
			          index_lengths[op]);
			EXPECT_EQ(dasm_run(z80_dasm, 0, { prefix, 0xcb, 0x12, uint8_t(op) }, Z80_MAX_BYTES).length(), 4u);
		}
	}
}

// Calls, restarts, djnz, halt and the repeating block instructions are
// stepped over; returns are stepped out of; nothing else has a step flag.
TEST(Z80Dasm, StepFlagsMarkCallsAndReturns)
{
	auto expected = [](const std::vector<uint8_t> &bytes) {
		uint8_t op = bytes[0];
		if (op == 0xed)
		{
			uint8_t ed = bytes[1];
			if (ed >= 0xb0 && ed <= 0xbb && (ed & 7) < 4)
				return OVER;
			return (ed & 0xc7) == 0x45 ? OUT : S;
		}
		if (op == 0xcb || op == 0xdd || op == 0xfd)
			return S;
		if (op == 0x10 || op == 0x76 || op == 0xcd || (op & 0xc7) == 0xc4 || (op & 0xc7) == 0xc7)
			return OVER;
		if (op == 0xc9 || (op & 0xc7) == 0xc0)
			return OUT;
		return S;
	};
	const uint8_t operands[3] = { 0x05, 0x34, 0x12 };
	for (const std::vector<uint8_t> &bytes : zilogref_sweep(operands, true))
	{
		dasm_result result = dasm_run(z80_dasm, 0, bytes, Z80_MAX_BYTES);
		EXPECT_EQ(result.word & ~DASM_LENGTH_MASK, expected(bytes)) << result.text;
	}
}

TEST(Z80Dasm, Forms)
{
	dasm_expect_cases(z80_dasm, Z80_MAX_BYTES, {
		// relative targets wrap at 16 bits, both ways
		{ 0xfffe, { 0x18, 0x05 }, "jr   $0005", 2 | S },
		{ 0x0001, { 0x38, 0xfb }, "jr   c,$FFFE", 2 | S },
		{ 0x1000, { 0x10, 0xfe }, "djnz $1000", 2 | OVER },
		// indexed bit instructions: plain, negative displacement, register copy
		{ 0, { 0xdd, 0xcb, 0x05, 0x06 }, "rlc  (ix+$05)", 4 | S },
		{ 0, { 0xdd, 0xcb, 0xfb, 0x46 }, "bit  0,(ix-$05)", 4 | S },
		{ 0, { 0xdd, 0xcb, 0x05, 0x00 }, "rlc  b=(ix+$05)", 4 | S },
		{ 0, { 0xfd, 0xcb, 0x80, 0xff }, "set  a=7,(iy-$80)", 4 | S },
		{ 0, { 0xfd, 0xcb, 0x7f, 0x4e }, "bit  1,(iy+$7f)", 4 | S },
		// index halves and displacements
		{ 0, { 0xfd, 0x6c }, "ld   iyl,iyh", 2 | S },
		{ 0, { 0xdd, 0x36, 0x80, 0xff }, "ld   (ix-$80),$FF", 4 | S },
		{ 0, { 0xdd, 0x66, 0x01 }, "ld   h,(ix+$01)", 3 | S },
		{ 0, { 0xfd, 0xe9 }, "jp   (iy)", 2 | S },
		// unused opcodes and undocumented copies
		{ 0, { 0xdd, 0x00 }, "db   $dd,$00", 2 | S },
		{ 0, { 0xfd, 0xfd }, "db   $fd,$fd", 2 | S },
		{ 0, { 0xed, 0x77 }, "db   $ed,$77", 2 | S },
		{ 0, { 0xed, 0x4c }, "neg  *", 2 | S },
		{ 0, { 0xed, 0x4e }, "im   0", 2 | S },
		{ 0, { 0xed, 0x70 }, "in   0,(c)", 2 | S },
		{ 0, { 0xed, 0x71 }, "out  (c),0", 2 | S },
		{ 0, { 0xcb, 0x36 }, "sll  (hl)", 2 | S },
		{ 0, { 0xed, 0x67 }, "rrd  (hl)", 2 | S },
		// operands
		{ 0, { 0x08 }, "ex   af,af'", 1 | S },
		{ 0, { 0x22, 0x34, 0x12 }, "ld   ($1234),hl", 3 | S },
		{ 0, { 0xed, 0x7b, 0xcd, 0xab }, "ld   sp,($ABCD)", 4 | S },
		{ 0, { 0xd3, 0xfe }, "out  ($FE),a", 2 | S },
		{ 0, { 0xa8 }, "xor  b", 1 | S },
		{ 0, { 0xff }, "rst  $38", 1 | OVER },
		{ 0, { 0xc4, 0x00, 0x80 }, "call nz,$8000", 3 | OVER },
		{ 0, { 0x76 }, "halt", 1 | OVER },
		{ 0, { 0xed, 0xb0 }, "ldir", 2 | OVER },
		{ 0, { 0xc9 }, "ret", 1 | OUT },
		{ 0, { 0xc0 }, "ret  nz", 1 | OUT },
		{ 0, { 0xed, 0x4d }, "reti", 2 | OUT },
	});
}

// The operation comes from the opcode bytes, operands from the argument bytes.
TEST(Z80Dasm, OpcodesAndOperandsFromTheirOwnBytes)
{
	dasm_expect_cases(z80_dasm, Z80_MAX_BYTES, {
		{ 0, { 0x3e, 0x00 }, "ld   a,$42", 2 | S, { 0x00, 0x42 } },
		{ 0, { 0xc3, 0x00, 0x00 }, "jp   $1234", 3 | S, { 0x00, 0x34, 0x12 } },
		{ 0, { 0xdd, 0xcb, 0x00, 0x00 }, "srl  (ix+$05)", 4 | S, { 0x00, 0x00, 0x05, 0x3e } },
		{ 0, { 0xfd, 0x34, 0x00 }, "inc  (iy-$02)", 3 | S, { 0x00, 0x00, 0xfe } },
		{ 0, { 0xed, 0x77 }, "db   $ed,$77", 2 | S, { 0x00, 0x00 } },
	});
}

TEST(Z80Dasm, RandomBytesGiveWellFormedResults)
{
	dasm_expect_well_formed(z80_dasm, Z80_MAX_BYTES, 100000);
}

}

