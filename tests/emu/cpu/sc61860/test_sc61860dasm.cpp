// Tests of the SC61860 disassembler.
#include "emu/cpu/sc61860/sc61860dasm.h"

#include "dasmtest/dasmtest.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace dasm_word;

// Every result is the bare length: no supported bit, and no step flags on
// CALL, CAL or RTN.
TEST(SC61860Dasm, Forms)
{
	dasm_expect_cases(sc61860_disassemble, SC61860_DASM_MAX_BYTES, {
		{ 0, { 0x85 }, "LP    05", 1 },
		{ 0, { 0xbf }, "LP    3f", 1 },
		{ 0, { 0xe1, 0x23 }, "CAL   0123", 2 },
		{ 0, { 0xff, 0xff }, "CAL   1fff", 2 },
		{ 0x100, { 0x2d, 0x05 }, "JRM   00fb", 2 },
		{ 0xfff0, { 0x2c, 0x20 }, "JRP   0010", 2 },
		{ 0x100, { 0x2f, 0x01 }, "LOOP  00ff", 2 },
		{ 0, { 0x23 }, "?23", 1 },
		{ 0, { 0x69 }, "ETC   ", 1 },
		{ 0, { 0x04 }, "IX", 1 },
		{ 0, { 0x02, 0xab }, "LIA   ab", 2 },
		{ 0, { 0x10, 0x12, 0x34 }, "LIDP  1234", 3 },
		{ 0, { 0x78, 0x12, 0x34 }, "CALL  1234", 3 },
		{ 0, { 0x79, 0x12, 0x34 }, "JP    1234", 3 },
		{ 0, { 0x37 }, "RTN", 1 },
		{ 0, { 0x7a, 0x05, 0x12, 0x34 }, "PTC   05,1234", 4 },
	});
}

TEST(SC61860Dasm, RandomBytes)
{
	dasm_expect_well_formed_guarded(sc61860_disassemble, SC61860_DASM_MAX_BYTES, 100000, false);
}

// The length is the bytes the text names: the opcode and two hex digits for
// each operand byte.
TEST(SC61860Dasm, LengthMatchesTheOperandText)
{
	for (int op = 0; op < 256; op++)
	{
		dasm_result r = dasm_run(sc61860_disassemble, 0x4000, { uint8_t(op), 0x12, 0x34, 0x56 }, 4);
		size_t digits = 0;
		size_t blank = r.text.find(' ');
		if (r.text[0] != '?' && blank != std::string::npos)
			for (char c : r.text.substr(blank))
				digits += isxdigit(uint8_t(c)) ? 1 : 0;
		bool relative = op >= 0x28 && op <= 0x3b && (op & 0x08) != 0 && r.text[0] != '?';
		bool fixed = op >= 0x80 && op <= 0xbf;   // LP: the operand is in the opcode
		uint32_t expected = fixed ? 1 : op >= 0xe0 ? 2 : relative ? 2 : 1 + digits / 2;
		EXPECT_EQ(r.length(), expected) << r.text;
	}
}

}
