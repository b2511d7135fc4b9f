// Tests of the 8008 disassembler.
#include "emu/cpu/i8008/8008dasm.h"

#include "dasmtest/dasmtest.h"

#include <gtest/gtest.h>

namespace {

using namespace dasm_word;

// Compares the disassembler's text and length flags with a fixed table, then feeds it random bytes
// and a sweep over the first two bytes. The table covers addresses given low byte first and cut to
// 14 bits (34 ff reads as 3f34), opcodes with more than one encoding such as hlt, and port numbers
// held in the opcode itself, where 5fh is port 0fh and 7fh port 1fh.
TEST(I8008Dasm, Forms)
{
	dasm_expect_cases(i8008_disassemble, I8008_DASM_MAX_BYTES, {
		{ 0, { 0x46, 0x34, 0x12 }, "cal 1234", 3 | S },
		{ 0, { 0x44, 0x34, 0xff }, "jmp 3f34", 3 | S },
		{ 0, { 0x60, 0x34, 0x12 }, "jtc 1234", 3 | S },
		{ 0, { 0x5a, 0x34, 0x12 }, "cfp 1234", 3 | S },
		{ 0, { 0x07 }, "ret", 1 | S },
		{ 0, { 0x00 }, "hlt", 1 | S },
		{ 0, { 0xff }, "hlt", 1 | S },
		{ 0, { 0x38 }, "illegal", 1 | S },
		{ 0, { 0x22 }, "illegal", 1 | S },
		{ 0, { 0x12 }, "ral", 1 | S },
		{ 0, { 0x41 }, "inp 00", 1 | S },
		{ 0, { 0x4f }, "inp 07", 1 | S },
		{ 0, { 0x5f }, "out 0f", 1 | S },
		{ 0, { 0x7f }, "out 1f", 1 | S },
		{ 0, { 0x08 }, "inb", 1 | S },
		{ 0, { 0x31 }, "dcl", 1 | S },
		{ 0, { 0x2b }, "rtz", 1 | S },
		{ 0, { 0x3c, 0x55 }, "cpi 55", 2 | S },
		{ 0, { 0x15 }, "rst 02", 1 | S },
		{ 0, { 0x3e, 0x99 }, "lmi 99", 2 | S },
		{ 0, { 0xc8 }, "lba", 1 | S },
		{ 0, { 0x87 }, "adm", 1 | S },
		{ 0, { 0xb9 }, "cpb", 1 | S },
	});
}

TEST(I8008Dasm, RandomBytes)
{
	dasm_expect_well_formed_guarded(i8008_disassemble, I8008_DASM_MAX_BYTES, 20000);
}

// The bytes behind the length change nothing, for every first two bytes.
TEST(I8008Dasm, LengthCoversTheBytesTheTextNames)
{
	dasm_expect_text_within_length(i8008_disassemble, 0x100, I8008_DASM_MAX_BYTES, dasm_sweep_two_bytes({ 0x12 }));
}

}
