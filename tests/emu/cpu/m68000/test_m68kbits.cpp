// The 68000 family's shifts and rotates, single bits and bit fields on the
// test machines: results and flags at the counts and widths that reach the
// host's word size, count cycles by variant, and the bus accesses of memory
// fields.
#include "m68ktest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(M68kShifts, CountsOfTheOperandWidthAndBeyond)
{
	// ccr bits: X 10, N 08, Z 04, V 02, C 01
	m68k_run_cases("68000", {
		{ "lsl.l d1,d0 by 32: bit 0 into X and C", { 0xe3a8 }, 0x80000001, 32, 0x00, 0, 32, 0x15 },
		{ "lsl.l d1,d0 by 33: X and C cleared", { 0xe3a8 }, 0x80000001, 33, 0x11, 0, 33, 0x04 },
		{ "lsr.l d1,d0 by 32: bit 31 into X and C", { 0xe2a8 }, 0x80000001, 32, 0x00, 0, 32, 0x15 },
		{ "asr.l d1,d0 by 40 of a negative long", { 0xe2a0 }, 0x80000000, 40, 0x00, 0xffffffff, 40, 0x19 },
		{ "asl.l d1,d0 by 32 of all ones: V set", { 0xe3a0 }, 0xffffffff, 32, 0x00, 0, 32, 0x17 },
		{ "asl.l d1,d0 by 63 of 1: V, no carry", { 0xe3a0 }, 1, 63, 0x00, 0, 63, 0x06 },
		{ "asl.b #8 of 0xff", { 0xe100 }, 0xff, 0, 0x00, 0, 0, 0x17 },
		{ "asl.w #1 of 0x4000 sets V", { 0xe340 }, 0x4000, 0, 0x00, 0x8000, 0, 0x0a },
		{ "count 64 acts as 0: C cleared, X kept", { 0xe3a8 }, 0x81, 64, 0x11, 0x81, 64, 0x10 },
		{ "roxl count 0 copies X into C", { 0xe3b0 }, 0x81, 0, 0x10, 0x81, 0, 0x11 },
		{ "roxr.b by 9 leaves the byte and X", { 0xe230 }, 0x5a, 9, 0x10, 0x5a, 9, 0x11 },
		{ "roxl.l by 33 leaves the long", { 0xe3b0 }, 0x12345678, 33, 0x00, 0x12345678, 33, 0x00 },
		{ "roxl.l by 1 moves X into bit 0", { 0xe390 }, 0x80000000, 0, 0x10, 1, 0, 0x11 },
		{ "ror.l by 32 sets C from bit 31, keeps X", { 0xe2b8 }, 0x80000000, 32, 0x10, 0x80000000, 32, 0x19 },
		{ "rol.w by 16 sets C from bit 0", { 0xe378 }, 0xabcd0001, 16, 0x00, 0xabcd0001, 16, 0x01 },
		{ "a byte shift keeps bits 31-8", { 0xe308 }, 0x12345681, 0, 0x00, 0x12345602, 0, 0x11 },
		{ "asl.l d0,d0 counts with the old value", { 0xe1a0 }, 3, 0, 0x00, 24, 0, 0x00 },
	});
}

TEST(M68kShifts, CountCyclesByVariant)
{
	struct
	{
		const char *variant;
		int32_t     by63, by0, by8_immediate, memory;
	} const cases[] = {
		{ "68000", 8 + 126, 8, 8 + 16, 12 },
		{ "68010", 8 + 126, 8, 8 + 16, 12 },
		{ "68020", 6 + 63, 6, 4 + 8, 9 },
		{ "68040", 6 + 63, 6, 4 + 8, 9 },
	};
	for (const auto &c : cases)
	{
		m68k_machine t(c.variant);
		t.code({ 0xe3a8, 0xe3a8, 0xe188, 0xe3d0 });   // lsl.l d1,d0 twice; lsl.l #8,d0; lsl.w (a0)
		t.m->dar[1] = 63;
		t.m->dar[8] = 0x4000;
		EXPECT_EQ(t.step(), c.by63) << c.variant;
		t.m->dar[1] = 0;
		EXPECT_EQ(t.step(), c.by0) << c.variant;
		EXPECT_EQ(t.step(), c.by8_immediate) << c.variant;
		EXPECT_EQ(t.step(), c.memory) << c.variant;
	}
}

TEST(M68kBits, NumbersWrapByOperandAndOnlyZChanges)
{
	m68k_run_cases("68000", {
		{ "bset d1,d0 with 33 sets bit 1", { 0x03c0 }, 0, 33, 0x1f, 2, 33, 0x1f },
		{ "btst #40,d0 tests bit 8", { 0x0800, 40 }, 0x100, 0, 0x04, 0x100, 0, 0x00 },
		{ "bchg d0,d0 with 5 gives 37", { 0x0140 }, 5, 0, 0x1b, 37, 0, 0x1f },
		{ "bclr #31,d0", { 0x0880, 31 }, 0x80000000, 0, 0x00, 0, 0, 0x00 },
		{ "btst d0,#0x80 with 15 tests bit 7", { 0x013c, 0x0080 }, 15, 0, 0x1f, 15, 0, 0x1b },
	});
}

TEST(M68kBits, MemoryFormsReadAndWriteTheByteOnce)
{
	m68k_machine t("68000");
	t.code({ 0x0891, 0x0000, 0x08d1, 0x000f, 0x0811, 0x0009 });   // bclr #0,(a1); bset #15,(a1); btst #9,(a1)
	t.m->dar[9] = 0x200011;
	t.step();
	EXPECT_EQ(t.sr() & 0x04, 0x00u) << "bit 0 of 0xa5 is set";
	const std::vector<m68k_access> clr = { { false, 0x200010, 0x00ff, 0x00a5 }, { true, 0x200010, 0x00ff, 0x00a4 } };
	EXPECT_EQ(m68k_machine::s_accesses, clr) << "bit 0 of 0xa5 is set: the write clears it";
	m68k_machine::s_accesses.clear();
	t.step();
	ASSERT_EQ(m68k_machine::s_accesses.size(), 2u) << "bset #15 sets bit 7, which is set already";
	EXPECT_EQ(m68k_machine::s_accesses[1].value, 0x00a5u) << "the unchanged byte is still written";
	m68k_machine::s_accesses.clear();
	t.step();
	EXPECT_EQ(m68k_machine::s_accesses.size(), 1u) << "btst only reads";
	EXPECT_EQ(t.sr() & 0x04, 0x04u) << "bit 1 of 0xa5 is clear";
}

TEST(M68kBitFields, RegisterFieldsWrapAndBfffoCounts)
{
	// bfextu d0{8:8},d1 / bfextu d0{0:0},d1 / bfset d0{28:8} / bfffo d0{d2:8},d1 / bfffo d0{3:5},d1 /
	// bfffo d0{31:0},d1 / bfexts d0{31:1},d1 / bfins d1,d0{28:8}
	struct
	{
		const char *          what;
		std::vector<uint16_t> code;
		uint32_t              d0, d1, d2;
		uint32_t              want_d0, want_d1, want_ccr;
	} const cases[] = {
		{ "bfextu {8:8}", { 0xe9c0, 0x1208 }, 0x12345678, 0, 0, 0x12345678, 0x34, 0x00 },
		{ "bfextu {0:0}: width 32", { 0xe9c0, 0x1000 }, 0x82345678, 0, 0, 0x82345678, 0x82345678, 0x08 },
		{ "bfset {28:8} wraps to bits 31-28", { 0xeec0, 0x0708 }, 0, 0, 0, 0xf000000f, 0, 0x04 },
		{ "bfffo with a register offset of 40", { 0xedc0, 0x1888 }, 0x00400000, 0, 40, 0x00400000, 9, 0x00 },
		{ "bfffo of a zero field {3:5}", { 0xedc0, 0x10c5 }, 0, 0, 0, 0, 8, 0x04 },
		{ "bfffo of a zero field {31:0}", { 0xedc0, 0x17c0 }, 0, 0, 0, 0, 63, 0x04 },
		{ "bfexts of a one-bit 1", { 0xebc0, 0x17c1 }, 1, 0, 0, 1, 0xffffffff, 0x08 },
		{ "bfins d1,d0{28:8}: N from the value", { 0xefc0, 0x1708 }, 0, 0xff, 0, 0xf000000f, 0xff, 0x08 },
	};
	for (const auto &c : cases)
	{
		m68k_machine t("68020");
		t.code(c.code);
		t.m->dar[0] = c.d0;
		t.m->dar[1] = c.d1;
		t.m->dar[2] = c.d2;
		t.step();
		EXPECT_EQ(t.m->dar[0], c.want_d0) << c.what;
		EXPECT_EQ(t.m->dar[1], c.want_d1) << c.what;
		EXPECT_EQ(t.sr() & 0x0f, c.want_ccr) << c.what;
	}
}

// A field of offset 7 and width 26 ends in bit 7 of the fifth byte: the
// long word, then that byte; a changing instruction writes the long before
// it reads the byte.
TEST(M68kBitFields, FieldsReachingAFifthByte)
{
	m68k_machine t("68020");
	t.code({ 0xecd0, 0x01da, 0xe9d0, 0x11da });   // bfclr (a0){7:26}; bfextu (a0){7:26},d1
	t.m->dar[8] = 0x200010;
	t.step();
	const std::vector<m68k_access> clr = {
		{ false, 0x200010, 0xffffffff, 0xa5a5a5a5 }, { true, 0x200010, 0xffffffff, 0xa4000000 },
		{ false, 0x200014, 0xff000000, 0xa5000000 }, { true, 0x200014, 0xff000000, 0x25000000 },
	};
	EXPECT_EQ(m68k_machine::s_accesses, clr);
	EXPECT_EQ(t.sr() & 0x0c, 0x08u) << "N from the field's top bit, bit 0 of the first byte";
	m68k_machine::s_accesses.clear();
	t.step();
	const std::vector<m68k_access> ext = { { false, 0x200010, 0xffffffff, 0xa5a5a5a5 },
		                                   { false, 0x200014, 0xff000000, 0xa5000000 } };
	EXPECT_EQ(m68k_machine::s_accesses, ext);
	// bit 0 of 0xa5, the three bytes 0xa5a5a5, bit 7 of 0xa5
	EXPECT_EQ(t.m->dar[1], (1u << 25) | (0xa5a5a5u << 1) | 1u);

	// a negative register offset starts before the effective address
	m68k_machine n("68020");
	n.code({ 0xe8d0, 0x0882 });   // bftst (a0){d2:2}
	n.m->dar[8] = 0x200012;
	n.m->dar[2] = 0xffffffff;
	n.step();
	ASSERT_FALSE(m68k_machine::s_accesses.empty());
	EXPECT_EQ(m68k_machine::s_accesses.front().address, 0x200010u);
	EXPECT_EQ(m68k_machine::s_accesses.front().mask, 0x00ff0000u) << "the long from 0x200011, its first byte";
}

TEST(M68kBitFields, IllegalBeforeTheExtensionWordOnThe68010)
{
	for (const char *variant : { "68000", "68010", "SCC68070" })
	{
		m68k_machine t(variant);
		t.vectors();
		t.code({ 0xe9c0, 0x1208 });
		t.step();
		EXPECT_EQ(vector_of(t.m->pc), 4u) << variant;
		EXPECT_EQ(t.peek32(t.m->dar[15] + 2), 0x1000u) << variant;
	}
}

} // anonymous namespace
