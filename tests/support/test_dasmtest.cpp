// Tests of the disassembler tests' sweep of 16-bit opcode spaces.
#include "dasmtest/dasmtest.h"

#include <gtest/gtest.h>

// The first word is also the index: big-endian entry 0x8001 is 80 01 12 34 FF FE.
TEST(DasmTest, Sweep16GivesEveryFirstWordInOrderWithItsOperands)
{
	std::vector<std::vector<uint8_t>> be = dasm_sweep16(DASM_BIG_ENDIAN, { 0x1234, 0xfffe });
	std::vector<std::vector<uint8_t>> le = dasm_sweep16(DASM_LITTLE_ENDIAN, { 0x1234, 0xfffe });
	// Asserted, since the loop indexes up to 0xFFFF.
	ASSERT_EQ(be.size(), 0x10000u);
	ASSERT_EQ(le.size(), 0x10000u);
	for (uint32_t w : { 0x0000u, 0x00ffu, 0x8001u, 0xfffeu, 0xffffu })
	{
		EXPECT_EQ(be[w], dasm_be16({ w, 0x1234, 0xfffe })) << std::hex << w;
		EXPECT_EQ(le[w], dasm_le16({ w, 0x1234, 0xfffe })) << std::hex << w;
	}
	// Without operands an entry is just its word, checked here against literal bytes.
	EXPECT_EQ(dasm_sweep16(DASM_BIG_ENDIAN)[0xabcd], (std::vector<uint8_t>{ 0xab, 0xcd }));
}
