// Tests of the SSEM disassembler.
#include "emu/cpu/ssem/ssemdasm.h"

#include "dasmtest/dasmtest.h"

#include <gtest/gtest.h>

namespace {

const size_t SSEM_MAX_BYTES = 4;

using namespace dasm_word;

// The word whose bit-reversed value is r, big-endian.
std::vector<uint8_t> reversed(uint32_t r)
{
	uint32_t w = 0;
	for (int i = 0; i < 32; i++)
		w |= ((r >> i) & 1) << (31 - i);
	return { uint8_t(w >> 24), uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w) };
}

TEST(SsemDasm, Forms)
{
	dasm_expect_cases(ssem_dasm, SSEM_MAX_BYTES, {
		{ 0, reversed(0x00006005), "STO 5", 4 | S },
		{ 0, reversed(0x0000e000), "STP", 4 | S },
		{ 0, reversed(0x0000c01f), "CMP", 4 | S },
		{ 0, reversed(0x0000001f), "JMP 31", 4 | S },
		{ 0, reversed(0x00002003), "JRP 3", 4 | S },
		{ 0, reversed(0x00004007), "LDN 7", 4 | S },
		{ 0, reversed(0x00008001), "SUB 1", 4 | S },
		{ 0, reversed(0x0000a001), "SUB 1", 4 | S },
		// the word comes from the argument bytes
		{ 0, { 0, 0, 0, 0 }, "STO 5", 4 | S, reversed(0x00006005) },
	});
}

TEST(SsemDasm, RandomBytes)
{
	dasm_expect_well_formed(ssem_dasm, SSEM_MAX_BYTES, 20000);
}

}
