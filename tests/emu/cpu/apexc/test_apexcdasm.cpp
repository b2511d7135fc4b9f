// Tests of the APEXC disassembler.
#include "emu/cpu/apexc/apexcdasm.h"

#include "dasmtest/dasmtest.h"

#include <gtest/gtest.h>

namespace {

const size_t APEXC_MAX_BYTES = 4;

// Packs one instruction with x in bits 31-22, y in 21-12, f in 11-8, c from bit 1 and v in bit 0.
// Nothing is masked, so an oversized argument spills into the field above it.
std::vector<uint8_t> word(uint32_t x, uint32_t y, uint32_t f, uint32_t c, uint32_t v)
{
	uint32_t w = (x << 22) | (y << 12) | (f << 8) | (c << 1) | v;
	// Most significant byte first: word(0x21, 0x22, 3, 0, 0) is 0x08422300 and gives 08 42 23 00.
	return { uint8_t(w >> 24), uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w) };
}

TEST(ApexcDasm, Forms)
{
	// Addresses print as four times the field, then track/word: 0x21 is 33, so 084(01/01). The
	// count's reading depends on the function: c = 5 shows as 5 for l but 64 - 5 = 59 for r, and c
	// = 3 shows as 33 - 3 = 30 for X.
	dasm_expect_cases(apexc_dasm, APEXC_MAX_BYTES, {
		{ 0, { 0x00, 0x00, 0x01, 0x00 }, "   I                      000(00/00)", 4 },
		{ 0, word(0x21, 0x22, 3, 0, 0), "   B        <084(01/01) >=088(01/02)", 4 },
		{ 0, word(0x21, 0x22, 13, 0x22, 0), "   R  (1-02) 084(01/01)   088(01/02)", 4 },
		{ 0, word(0x21, 0x22, 13, 0x05, 0), "   R (06-32) 084(01/01)   088(01/02)", 4 },
		{ 0, word(0x21, 0x22, 14, 0, 1), "   Av        084(01/01)   088(01/02)", 4 },
		{ 0, word(0x21, 0x22, 4, 5, 0), "   l ( 5)                 088(01/02)", 4 },
		{ 0, word(0x21, 0x22, 5, 5, 0), "   r (59)                 088(01/02)", 4 },
		{ 0, word(0x41, 0x22, 7, 1, 0), "   X            (02)      088(01/02)", 4 },
		{ 0, word(0x41, 0x22, 7, 3, 0), "   X (30)       (02)      088(01/02)", 4 },
		{ 0, word(0x41, 0x22, 15, 3, 0), "   S            (02)      088(01/02)", 4 },
		{ 0, word(0x41, 0x22, 6, 3, 1), "   Illegalv               088(01/02)", 4 },
		{ 0, word(0x3ff, 0x3ff, 10, 0, 0), "   +         FFC(31/31)   FFC(31/31)", 4 },
	});
}

TEST(ApexcDasm, RandomBytes)
{
	// No expected text is given here, so exact output is pinned only by the cases in Forms.
	dasm_expect_well_formed(apexc_dasm, APEXC_MAX_BYTES, 20000, false);
}

}
