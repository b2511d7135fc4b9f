// Tests of the TMS0980 and TMS1000 family disassemblers.
#include "emu/cpu/tms0980/tms0980d.h"

#include "dasmtest/dasmtest.h"

#include <gtest/gtest.h>

namespace {

using namespace dasm_word;

// The operands of sbit, tbit, ldx, tcy and ldp are stored with their bits reversed: 41h ends in
// 0001 and reads as tcy 8, 1Eh ends in 1110 and reads as ldp 7. For sbit and tbit the reversed
// field then selects one bit, so 01 in 31h becomes 2 and prints as the mask 4.
TEST(TMS0980Dasm, TMS1000)
{
	dasm_expect_cases(tms1000_disassemble, 1, {
		{ 0, { 0xc5 }, "call     #$05", 1 | OVER },
		{ 0, { 0x85 }, "branch   #$05", 1 | S },
		{ 0, { 0x0f }, "retn     ", 1 | OUT },
		{ 0, { 0x31 }, "sbit     #$4", 1 | S },
		{ 0, { 0x3b }, "tbit     #$8", 1 | S },
		{ 0, { 0x3d }, "ldx      #$2", 1 | S },
		{ 0, { 0x41 }, "tcy      #$8", 1 | S },
		{ 0, { 0x1e }, "ldp      #$7", 1 | S },
		{ 0, { 0x00 }, "comx     ", 1 | S },
	});
}

// 7Fh prints as cla, although 71h in the same row is ac1ac.
TEST(TMS0980Dasm, TMS1100)
{
	dasm_expect_cases(tms1100_disassemble, 1, {
		{ 0, { 0x00 }, "mnea     ", 1 | S },
		{ 0, { 0x29 }, "ldx      #$2", 1 | S },
		{ 0, { 0x71 }, "ac1ac    #$8", 1 | S },
		{ 0, { 0x7f }, "cla      ", 1 | S },
		{ 0, { 0xff }, "call     #$3F", 1 | OVER },
	});
}

// Words come high byte first, and targets are doubled: 185h has 05h in its low seven bits and
// prints as 0Ah.
TEST(TMS0980Dasm, TMS0980)
{
	dasm_expect_cases(tms0980_disassemble, 2, {
		{ 0, { 0x01, 0x85 }, "call     #$0A", 2 | OVER },
		{ 0, { 0xff, 0x40 }, "branch   #$80", 2 | S },   // only the low 9 bits count
		{ 0, { 0x00, 0xbf }, "retn     ", 2 | OUT },
		{ 0, { 0x00, 0x0b }, "illegal  ", 2 | S },
		{ 0, { 0x00, 0x93 }, "ldx      #$C", 2 | S },
		{ 0, { 0x00, 0x38 }, "tcy      #$1", 2 | S },
		{ 0, { 0x00, 0xa2 }, "sbit     #$2", 2 | S },
		{ 0, { 0x00, 0x21 }, "tbit     #$4", 2 | S },
	});
}

TEST(TMS0980Dasm, RandomBytes)
{
	dasm_expect_well_formed_guarded(tms1000_disassemble, 1, 5000);
	dasm_expect_well_formed_guarded(tms1100_disassemble, 1, 5000);
	dasm_expect_well_formed_guarded(tms0980_disassemble, 2, 20000);
}

}
