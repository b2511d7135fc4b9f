// Tests of the u'nSP disassembler.
#include "emu/cpu/unsp/unspdasm.h"

#include "dasmtest/dasmtest.h"

#include <gtest/gtest.h>

namespace {

using namespace dasm_word;

// Checks the disassembler in three ways: exact texts and lengths for chosen opcodes, general
// well-formedness on generated bytes, and agreement between a text and the number of words it
// consumes. All three hand unsp_disassemble big-endian bytes and UNSP_DASM_MAX_BYTES, and lengths
// are counted in bytes, so a one-word instruction is 2 and a two-word one is 4.
TEST(UnspDasm, Forms)
{
	// Branch targets are byte addresses: 0e45h at 100h goes back five words from the next
	// instruction, 102h - 0ah = f8h. The call joins the low bits of f042h to 3456h as word address
	// 23456h, printed doubled as 468ach. An invalid form can still take two words.
	dasm_expect_cases(unsp_disassemble, UNSP_DASM_MAX_BYTES, {
		{ 0, dasm_be16({ 0x9a90 }), "retf", 2 | S },
		{ 0, dasm_be16({ 0x9a98 }), "reti", 2 | S },
		{ 0x100, dasm_be16({ 0x0e45 }), "jb 00f8", 2 | S },
		{ 0x100, dasm_be16({ 0xee05 }), "jmp 010c", 2 | S },
		{ 0, dasm_be16({ 0x9309, 0x1234 }), "load r1, r1, 1234", 4 | S },
		{ 0, dasm_be16({ 0x930a, 0x1234 }), "<inv>", 4 | S },   // load with opA and opB apart
		{ 0, dasm_be16({ 0x4309, 0x1234 }), "cmp r1, 1234", 4 | S },
		{ 0, dasm_be16({ 0x030a, 0x1234 }), "add r1, r2, 1234", 4 | S },
		{ 0, dasm_be16({ 0x9311, 0x1234 }), "load r1, [1234]", 4 | S },
		{ 0, dasm_be16({ 0xd31a, 0x1234 }), "<inv>", 4 | S },
		{ 0, dasm_be16({ 0x9302 }), "load r1, r2", 2 | S },
		{ 0, dasm_be16({ 0x9322 }), "load r1, r2 asr 1", 2 | S },
		{ 0, dasm_be16({ 0x9242 }), "load r1, 02", 2 | S },
		{ 0, dasm_be16({ 0x9205 }), "load r1, [bp+05]", 2 | S },
		{ 0, dasm_be16({ 0x93c5 }), "load r1, [05]", 2 | S },
		{ 0, dasm_be16({ 0x92c2 }), "load r1, [r2]", 2 | S },
		{ 0, dasm_be16({ 0x92e2 }), "load r1, [ds:r2]", 2 | S },
		{ 0, dasm_be16({ 0x92d2 }), "load r1, [r2++]", 2 | S },
		{ 0, dasm_be16({ 0x92fa }), "load r1, [ds:++r2]", 2 | S },
		{ 0, dasm_be16({ 0x935a }), "load r1, r2 << 4", 2 | S },
		{ 0, dasm_be16({ 0x937a }), "load r1, r2 >> 4", 2 | S },
		{ 0, dasm_be16({ 0x939a }), "load r1, r2 rol 4", 2 | S },
		{ 0, dasm_be16({ 0x9090 }), "pop r1, r2 [sp]", 2 | S },
		{ 0, dasm_be16({ 0xd490 }), "push r1, r2 [sp]", 2 | S },
		{ 0, dasm_be16({ 0xf042, 0x3456 }), "call 0468ac", 4 | S },
		{ 0, dasm_be16({ 0xf165 }), "nop", 2 | S },
		{ 0, dasm_be16({ 0xf141 }), "int irq", 2 | S },
		{ 0, dasm_be16({ 0xf147 }), "<inv>", 2 | S },
		{ 0, dasm_be16({ 0xf20a }), "mulus r1, r2", 2 | S },
		{ 0, dasm_be16({ 0xf30a }), "mulss r1, r2", 2 | S },
		{ 0, dasm_be16({ 0xd71b, 0x1234 }), "store [1234], r3", 4 | S },
		{ 0, dasm_be16({ 0x5000 }), "<inv>", 2 | S },
	});
}

TEST(UnspDasm, RandomBytes)
{
	dasm_expect_well_formed_guarded(unsp_disassemble, UNSP_DASM_MAX_BYTES, 50000);
}

// A text that names the second word changes with it; a one-word
// instruction's text does not.
TEST(UnspDasm, LengthCoversTheWordsTheTextNames)
{
	// Both sweeps must list the same first words in the same order, because the loop pairs them by
	// index.
	std::vector<std::vector<uint8_t>> ones = dasm_sweep16(DASM_BIG_ENDIAN, { 0x1111 });
	std::vector<std::vector<uint8_t>> twos = dasm_sweep16(DASM_BIG_ENDIAN, { 0x2222 });
	for (size_t w = 0; w < ones.size(); w++)
	{
		dasm_result one = dasm_run(unsp_disassemble, 0, ones[w], UNSP_DASM_MAX_BYTES);
		dasm_result two = dasm_run(unsp_disassemble, 0, twos[w], UNSP_DASM_MAX_BYTES);
		// The check runs one way: a two-word form printed as <inv> gives equal texts and is passed
		// over.
		if (one.text != two.text)
		{
			ASSERT_EQ(one.length(), 4u) << dasm_hex(ones[w], 4) << " " << one.text;
		}
	}
}

}
