// Tests of the Minx disassembler.
#include "emu/cpu/minx/minxd.h"

#include "dasmtest/dasmtest.h"

#include <gtest/gtest.h>

namespace {

using namespace dasm_word;

// Checks the Minx disassembler in three ways: exact text, length and flags for chosen encodings,
// the form of the answer for random bytes, and whether the reported length covers what the text
// depends on. The tests share no state and can run in any order.
TEST(MinxDasm, Forms)
{
	// The last value of a case joins the instruction's length in bytes to its step flag. Relative
	// targets count from the instruction's last byte: F0 05 at $1000 gives $1000 + 2 - 1 + 5 =
	// $1006, and F1 FE gives $1001 - 2 = $0FFF. Words are stored low byte first, so 34 12 prints
	// as $1234.
	dasm_expect_cases(minx_disassemble, MINX_DASM_MAX_BYTES, {
		{ 0x1000, { 0xf0, 0x05 }, "call   $1006", 2 | OVER },
		{ 0x1000, { 0xf2, 0x00, 0x00 }, "call   $11002", 3 | OVER },
		{ 0x1000, { 0xf3, 0x01, 0x00 }, "jmp    $1003", 3 | S },
		{ 0x1000, { 0xf1, 0xfe }, "jmp    $0FFF", 2 | S },
		{ 0, { 0xf8 }, "ret   ", 1 | OUT },
		{ 0, { 0xf9 }, "reti  ", 1 | OUT },
		{ 0, { 0xfa }, "retskip", 1 | OUT },
		{ 0, { 0xce, 0x70 }, "db     $CE,$70", 2 | S },
		{ 0, { 0xce, 0x64 }, "db     $CE,$64", 2 | S },
		{ 0, { 0xcf, 0x46 }, "db     $CF", 2 | S },
		{ 0, { 0x7c }, "db     $7C", 1 | S },
		{ 0, { 0xfe }, "db     $FE", 1 | S },
		{ 0, { 0xff }, "nop   ", 1 | S },
		{ 0, { 0x02, 0x12 }, "add    A,$12", 2 | S },
		{ 0, { 0x05, 0x34, 0x12 }, "add    A,[I+$1234]", 3 | S },
		{ 0, { 0x04, 0x12 }, "add    A,[I+N+$12]", 2 | S },
		{ 0, { 0x03 }, "add    A,[I+HL]", 1 | S },
		{ 0, { 0xdd, 0x12, 0x34 }, "mov    [I+N+$12],$34", 3 | S },
		{ 0, { 0xc4, 0x34, 0x12 }, "mov    BA,$1234", 3 | S },
		{ 0, { 0xa6 }, "pushx ", 1 | S },
		{ 0, { 0xae }, "pop   ", 1 | S },
		{ 0, { 0xfc, 0x10 }, "int    $10", 2 | OVER },
		{ 0, { 0xce, 0xae }, "halt  ", 2 | OVER },
		{ 0x200, { 0xce, 0xf0, 0x10 }, "calll  $0212", 3 | OVER },
		{ 0x200, { 0xce, 0xe0, 0xfe }, "jl     $0200", 3 | S },
		{ 0, { 0xce, 0x00, 0x12 }, "add    A,[X+$12]", 3 | S },
		{ 0, { 0xce, 0x0d, 0x12 }, "addc   [I+HL],$12", 3 | S },
		{ 0, { 0xce, 0xd4, 0x34, 0x12 }, "mov    [$1234],A", 4 | S },
		{ 0, { 0xcf, 0x70, 0x10 }, "mov    BA,SP+$10", 3 | S },
		{ 0, { 0xcf, 0x6e, 0x34, 0x12 }, "mov    SP,$1234", 4 | S },
		{ 0, { 0xcf, 0xf5 }, "mov    HL,PC", 2 | S },
		{ 0, { 0xcf, 0xc0 }, "mov    BA,[HL]", 2 | S },
		{ 0, { 0xce, 0xc6, 0x12 }, "mov    XI,$12", 3 | S },
	});
}

TEST(MinxDasm, RandomBytes)
{
	dasm_expect_well_formed_guarded(minx_disassemble, MINX_DASM_MAX_BYTES, 100000);
}

// The bytes behind the length change nothing, for every first two bytes.
TEST(MinxDasm, LengthCoversTheBytesTheTextNames)
{
	// Two swept bytes and this two-byte tail fill the four bytes of the longest forms, such as CE
	// D4 34 12.
	dasm_expect_text_within_length(minx_disassemble, 0x1000, MINX_DASM_MAX_BYTES, dasm_sweep_two_bytes({ 0x12, 0x34 }));
}

}
