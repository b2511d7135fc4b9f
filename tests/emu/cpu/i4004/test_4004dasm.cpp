// Tests of the 4004 disassembler.
#include "emu/cpu/i4004/4004dasm.h"

#include "dasmtest/dasmtest.h"

#include <gtest/gtest.h>

namespace {

using namespace dasm_word;

TEST(I4004Dasm, Forms)
{
	dasm_expect_cases(i4004_disassemble, I4004_DASM_MAX_BYTES, {
		{ 0x345, { 0x50, 0x12 }, "jms $012", 2 | S },
		{ 0x3ff, { 0x14, 0x80 }, "jz $380", 2 | S },
		{ 0x100, { 0x13, 0x80 }, "jcn $3,$180", 2 | S },
		{ 0, { 0x21 }, "src $0", 1 | S },
		{ 0, { 0x2f }, "src $e", 1 | S },
		{ 0, { 0x00 }, "nop", 1 | S },
		{ 0, { 0x05 }, "illegal", 1 | S },
		{ 0, { 0xfe }, "illegal", 1 | S },
		{ 0, { 0x34 }, "fin $4", 1 | S },
		{ 0, { 0x35 }, "jin $4", 1 | S },
		{ 0, { 0x4a, 0xbc }, "jun $abc", 2 | S },
		{ 0x200, { 0x75, 0x10 }, "isz $5,210", 2 | S },
		{ 0, { 0x9c }, "sub $c", 1 | S },
		{ 0, { 0xc0 }, "bbl $0", 1 | S },
		{ 0, { 0xd7 }, "ldm $7", 1 | S },
		{ 0, { 0xeb }, "adm", 1 | S },
		{ 0, { 0xfd }, "dcl", 1 | S },
	});
}

// fim takes its data from the opcode bytes, everything else from the
// argument bytes.
TEST(I4004Dasm, FimReadsTheOpcodeBytes)
{
	EXPECT_EQ(dasm_run(i4004_disassemble, 0, { 0x22, 0x12 }, { 0x22, 0x34 }, 2).text, "fim $2,$12");
	EXPECT_EQ(dasm_run(i4004_disassemble, 0, { 0x40, 0x12 }, { 0x40, 0x34 }, 2).text, "jun $034");
}

TEST(I4004Dasm, RandomBytes)
{
	dasm_expect_well_formed_guarded(i4004_disassemble, I4004_DASM_MAX_BYTES, 20000);
}

// The bytes behind the length change nothing, for every first two bytes.
TEST(I4004Dasm, LengthCoversTheBytesTheTextNames)
{
	dasm_expect_text_within_length(i4004_disassemble, 0x100, I4004_DASM_MAX_BYTES, dasm_sweep_two_bytes({}));
}

}
