// Tests of the Jaguar GPU and DSP disassembler.
#include "emu/cpu/jaguar/jagdasm.h"

#include "dasmtest/dasmtest.h"

#include <gtest/gtest.h>

namespace {

// The longest instruction is movei: one opcode word and two operand words, so 6 bytes.
const size_t JAGUAR_MAX_BYTES = 6;

using namespace dasm_word;

TEST(JaguarDasm, Forms)
{
	// The printed number is often not the raw 5-bit field. In 081Fh the field is 0 and addq shows
	// $20, as 0 stands for 32; in 6065h the field is 3 and shlq shows 32 - 3 = $1d; cmpq
	// sign-extends, so 1Fh is -1 and 0Fh stays $f. A jr target counts words from the next
	// instruction: field 10h in D61Fh is -16, giving 1002h - 20h = FE2h.
	dasm_expect_cases(jaguargpu_disassemble, JAGUAR_MAX_BYTES, {
		{ 0x1000, dasm_be16({ 0x0865 }), "addq    $3,r5", 2 | S },
		{ 0x1000, dasm_be16({ 0x081f }), "addq    $20,r31", 2 | S },
		{ 0x1000, dasm_be16({ 0x6065 }), "shlq    $1d,r5", 2 | S },
		{ 0x1000, dasm_be16({ 0x7fe0 }), "cmpq    -$1,r0", 2 | S },
		{ 0x1000, dasm_be16({ 0x7de0 }), "cmpq    $f,r0", 2 | S },
		{ 0x1000, dasm_be16({ 0x8fe0 }), "moveq   31,r0", 2 | S },
		{ 0x1000, dasm_be16({ 0x9865, 0x1234, 0x5678 }), "movei   $56781234,r5", 6 | S },
		{ 0x1000, dasm_be16({ 0xac1f }), "load    (r14+$80),r31", 2 | S },
		{ 0x1000, dasm_be16({ 0xd065 }), "jump    nc nz,(r3)", 2 | S },
		{ 0x1000, dasm_be16({ 0xd3e0 }), "jump    (r31)", 2 | S },
		{ 0x1000, dasm_be16({ 0xd61f }), "jr      never,00000FE2", 2 | S },
		{ 0x1000, dasm_be16({ 0xd465 }), "jr      nc nz,00001008", 2 | S },
		{ 0x1000, dasm_be16({ 0xd463 }), "jr      ???,00001008", 2 | S },
		{ 0x1000, dasm_be16({ 0xf025 }), "store   r5,(r14+r1)", 2 | S },
		{ 0x1000, dasm_be16({ 0xc425 }), "store   r5,(r14+$4)", 2 | S },
		{ 0x1000, dasm_be16({ 0xb825 }), "storew  r5,(r1)", 2 | S },
		{ 0x1000, dasm_be16({ 0xcc05 }), "move    pc,r5", 2 | S },
		{ 0x1000, dasm_be16({ 0xe400 }), "nop", 2 | S },
		{ 0x1000, dasm_be16({ 0x8065 }), "sat8    r5", 2 | S },
		{ 0x1000, dasm_be16({ 0xfc05 }), "pack    r5", 2 | S },
		{ 0x1000, dasm_be16({ 0xfc25 }), "unpack  r5", 2 | S },
		{ 0x1000, dasm_be16({ 0xf865 }), "sat24   r5", 2 | S },
	});
	// 8065h, FC25h and F865h also stand in the GPU list above with other meanings, so these rows
	// show that the two decoders differ.
	dasm_expect_cases(jaguardsp_disassemble, JAGUAR_MAX_BYTES, {
		{ 0x1000, dasm_be16({ 0x8065 }), "subqmod $3,r5", 2 | S },
		{ 0x1000, dasm_be16({ 0xfc25 }), "addqmod $1,r5", 2 | S },
		{ 0x1000, dasm_be16({ 0xf865 }), "illegal", 2 | S },
		{ 0x1000, dasm_be16({ 0xa865 }), "sat32s  r5", 2 | S },
		{ 0x1000, dasm_be16({ 0xc065 }), "mirror  r5", 2 | S },
		{ 0x1000, dasm_be16({ 0x8465 }), "sat16s  r5", 2 | S },
	});
}

// Every word: length 2 (6 for movei) and no step flags, on both processors.
TEST(JaguarDasm, EveryWord)
{
	// The case at index w must start with the word w, because the length check below derives the
	// opcode from w. The two extra words give movei its operand.
	std::vector<std::vector<uint8_t>> cases = dasm_sweep16(DASM_BIG_ENDIAN, { 0x0102, 0x0304 });
	for (cpu_disassemble_func dasm : { jaguargpu_disassemble, jaguardsp_disassemble })
		for (uint32_t w = 0; w < 0x10000; w++)
		{
			dasm_result result = dasm_run(dasm, 0x1000, cases[w], JAGUAR_MAX_BYTES);
			// The opcode is the top six bits, and 38 is movei, so 9800h to 9BFFh are the words of
			// length 6. ASSERT stops at the first bad word.
			ASSERT_EQ(result.word, ((w >> 10) == 38 ? 6u : 2u) | S) << std::hex << w;
			ASSERT_FALSE(result.text.empty());
		}
}

TEST(JaguarDasm, RandomBytes)
{
	dasm_expect_well_formed(jaguargpu_disassemble, JAGUAR_MAX_BYTES, 20000);
	dasm_expect_well_formed(jaguardsp_disassemble, JAGUAR_MAX_BYTES, 20000);
}

}
