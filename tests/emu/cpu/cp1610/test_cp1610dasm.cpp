// Tests of the CP1610 disassembler.
#include "emu/cpu/cp1610/cp1610dasm.h"

#include "dasmtest/dasmtest.h"

#include <gtest/gtest.h>

namespace {

// Checks the CP1610 disassembler's text and lengths against fixed encodings, then runs it over
// generated input. Expected lengths count 16-bit words, while this limit counts bytes: the longest
// form, SDBD and MVII with two data words, takes four words, or eight bytes.
const size_t CP1610_MAX_BYTES = 8;

TEST(Cp1610Dasm, Forms)
{
	// Branch offsets count from the word after the operand: at 1000h, forward 5 gives 1002h + 5 =
	// 1007h, and backward 5 gives 1002h - 5 - 1 = 0FFCh. After SDBD, MVII takes its low byte
	// first, so 0034h, 0012h reads as 1234h. MVOI prints its operand word's address, 2001h, not
	// the 0123h stored there.
	dasm_expect_cases(cp1610_dasm, CP1610_MAX_BYTES, {
		{ 0, dasm_be16({ 0x0004, 0x03c0, 0x0100 }), "J    C100", 3 },
		{ 0, dasm_be16({ 0x0004, 0x0000, 0x0100 }), "JSR  R4,0100", 3 },
		{ 0, dasm_be16({ 0x0004, 0x0101, 0x0100 }), "JSRE R5,0100", 3 },
		{ 0, dasm_be16({ 0x0004, 0x0003, 0x0100 }), "????", 3 },
		{ 0x1000, dasm_be16({ 0x0200, 0x0005 }), "B    1007", 2 },
		{ 0x1000, dasm_be16({ 0x0220, 0x0005 }), "B    0FFC", 2 },
		{ 0x1000, dasm_be16({ 0x0215, 0x0005 }), "BEXT 1007,5", 2 },
		{ 0, dasm_be16({ 0x00bf }), "TSTR R7", 1 },
		{ 0, dasm_be16({ 0x00b8 }), "MOVR R7,R0", 1 },
		{ 0, dasm_be16({ 0x00be }), "MOVR R7,R6", 1 },
		{ 0, dasm_be16({ 0x0087 }), "JR   R0", 1 },
		{ 0, dasm_be16({ 0x01c9 }), "CLRR R1", 1 },
		{ 0, dasm_be16({ 0x01ca }), "XORR R1,R2", 1 },
		{ 0, dasm_be16({ 0x0000 }), "HLT", 1 },
		{ 0, dasm_be16({ 0x0035 }), "NOP (1)", 1 },
		{ 0, dasm_be16({ 0x004e }), "SLL  R2,2", 1 },
		{ 0, dasm_be16({ 0x0400 }), "????", 1 },
		{ 0, dasm_be16({ 0x0001, 0x02b9, 0x0034, 0x0012 }), "MVII #1234, R1", 4 },
		{ 0, dasm_be16({ 0x0001, 0x02d1 }), "ADD@ (R2), R1", 2 },
		{ 0, dasm_be16({ 0x0001, 0x0080 }), "SDBD ????", 2 },
		{ 0, dasm_be16({ 0x0240, 0x0123 }), "MVO  R0,(0123)", 2 },
		{ 0, dasm_be16({ 0x0271 }), "PSHR R1", 1 },
		{ 0x2000, dasm_be16({ 0x027a, 0x0123 }), "MVOI R2,(2001)", 2 },
		{ 0, dasm_be16({ 0x02b1 }), "PULR R1", 1 },
		{ 0, dasm_be16({ 0x02b9, 0x0123 }), "MVII #0123,R1", 2 },
		{ 0, dasm_be16({ 0x0299 }), "MVI@ (R3),R1", 1 },
		{ 0, dasm_be16({ 0x02f1 }), "ADD@ (R6),R1", 1 },
		{ 0, dasm_be16({ 0x03f9, 0x00ff }), "XORI #00FF,R1", 2 },
		{ 0, dasm_be16({ 0x0341, 0x0200 }), "CMP  (0200),R1", 2 },
	});
}

TEST(Cp1610Dasm, RandomBytes)
{
	dasm_expect_well_formed(cp1610_dasm, CP1610_MAX_BYTES, 50000, false, 4);
}

}
