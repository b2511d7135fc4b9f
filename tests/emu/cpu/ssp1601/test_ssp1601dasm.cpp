// Tests of the SSP1601 disassembler.
#include "emu/cpu/ssp1601/ssp1601d.h"

#include "dasmtest/dasmtest.h"

#include <gtest/gtest.h>

namespace {

using namespace dasm_word;

// Unassigned encodings are pinned down too: 1000h falls back to "OP = 1000" and 9401h prints "?",
// yet both still consume one word, so a listing stays in step after them.
TEST(SSP1601Dasm, Forms)
{
	// The number in the last column counts 16-bit words, not bytes: 4800h 1234h is four bytes but
	// expects 2.
	dasm_expect_cases(ssp1601_disassemble, SSP1601_DASM_MAX_BYTES, {
		{ 0, dasm_be16({ 0x0065 }), "ret", 1 | OUT },
		{ 0, dasm_be16({ 0x0000 }), "nop", 1 | S },
		{ 0, dasm_be16({ 0xfa00 }), "OP = FA00", 1 | S },
		{ 0, dasm_be16({ 0x4800, 0x1234 }), "call always, 1234", 2 | OVER },
		{ 0, dasm_be16({ 0x4950, 0x1234 }), "call z=1, 1234", 2 | OVER },
		{ 0, dasm_be16({ 0x4c70, 0x0010 }), "bra n=0, 10", 2 | S },
		{ 0, dasm_be16({ 0x0013 }), "ld X, A", 1 | S },
		{ 0, dasm_be16({ 0x022d }), "ld Y, (r1+)", 1 | S },
		{ 0, dasm_be16({ 0x0337 }), "ld A, (r7|01)", 1 | S },
		{ 0, dasm_be16({ 0x0438 }), "ld (r0-), A", 1 | S },
		{ 0, dasm_be16({ 0x07ff }), "ld A, 1FF", 1 | S },
		{ 0, dasm_be16({ 0x0830, 0xbeef }), "ld A, BEEF", 2 | S },
		{ 0, dasm_be16({ 0x0d04, 0x1234 }), "ld (r4+!), 1234", 2 | S },
		{ 0, dasm_be16({ 0x0a30 }), "ld A, ((r0))", 1 | S },
		{ 0, dasm_be16({ 0x1d12 }), "ldi r5, 12", 1 | S },
		{ 0, dasm_be16({ 0x2003 }), "sub A, A", 1 | S },
		{ 0, dasm_be16({ 0x8801, 0x0040 }), "addi A, 40", 2 | S },
		{ 0, dasm_be16({ 0xf800 }), "eori 0", 1 | S },
		{ 0, dasm_be16({ 0x97a6 }), "mpya (r6-), (r2+!), 1", 1 | S },
		{ 0, dasm_be16({ 0xb7f3 }), "mld (r7|11), (r3|00), 1", 1 | S },
		{ 0, dasm_be16({ 0x4a30 }), "ld A, (A)", 1 | S },
		{ 0, dasm_be16({ 0x9005 }), "mod always, dec", 1 | S },
		{ 0, dasm_be16({ 0x940f }), "set", 1 | S },
		{ 0, dasm_be16({ 0x9401 }), "?", 1 | S },
		{ 0, dasm_be16({ 0x1000 }), "OP = 1000", 1 | S },
	});
}

// There is no expected text here, so a wrong but well-formed mnemonic has to be caught by the
// table above.
TEST(SSP1601Dasm, RandomBytes)
{
	dasm_expect_well_formed_guarded(ssp1601_disassemble, SSP1601_DASM_MAX_BYTES, 50000, true, 2);
}

// The second word is named exactly by the two-word forms: every first word,
// with two second words that differ, gives two texts exactly when the length
// is 2 words.
TEST(SSP1601Dasm, LengthCoversTheWordsTheTextNames)
{
	// The two fillers differ in every hex digit, so a text that prints even part of the second
	// word changes between the sweeps.
	std::vector<std::vector<uint8_t>> ones = dasm_sweep16(DASM_BIG_ENDIAN, { 0x1111 });
	std::vector<std::vector<uint8_t>> twos = dasm_sweep16(DASM_BIG_ENDIAN, { 0x2222 });
	for (size_t w = 0; w < ones.size(); w++)
	{
		// Both runs use address 0, leaving the second word as the sole difference in input.
		dasm_result one = dasm_run(ssp1601_disassemble, 0, ones[w], SSP1601_DASM_MAX_BYTES);
		dasm_result two = dasm_run(ssp1601_disassemble, 0, twos[w], SSP1601_DASM_MAX_BYTES);
		// Comparing the two booleans checks both directions: 4800h must give "call always, 1111"
		// and "call always, 2222" with length 2, while 0065h gives "ret" twice and must not report
		// 2.
		ASSERT_EQ(one.text != two.text, one.length() == 2) << dasm_hex(ones[w], 4) << " " << one.text;
	}
}

}
