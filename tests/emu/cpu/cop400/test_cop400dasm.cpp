// Tests of the COP400 disassembler.
#include "emu/cpu/cop400/cop400dasm.h"

#include "dasmtest/dasmtest.h"

#include <gtest/gtest.h>

namespace {

// Runs three COP400 disassembler variants over fixed byte sequences, comparing text, length and
// flags, then over generated bytes. Each variant has its own table because the same bytes can
// decode differently from one to the next.
const size_t COP400_MAX_BYTES = 2;

using namespace dasm_word;

TEST(Cop400Dasm, Forms)
{
	// One-byte jumps depend on the address: 80h is JSRP at 0000h but JP at 0090h, and C5h at 0150h
	// keeps the 140h page and adds 5, giving 145h.
	dasm_expect_cases(cop410_dasm, COP400_MAX_BYTES, {
		{ 0, { 0x33, 0x65 }, "LEI 5", 2 | S },
		{ 0, { 0x33, 0x6a }, "LEI a", 2 | S },
		{ 0x0000, { 0x80 }, "JSRP 80", 1 | OVER },
		{ 0x0090, { 0x80 }, "JP 80", 1 | S },
		{ 0x0150, { 0xc5 }, "JP 145", 1 | S },
		{ 0, { 0x62, 0x34 }, "Invalid", 1 | S },
		{ 0, { 0x61, 0x34 }, "JMP 134", 2 | S },
		{ 0, { 0x69, 0x34 }, "JSR 134", 2 | OVER },
		{ 0, { 0x48 }, "RET", 1 | OUT },
		{ 0, { 0x49 }, "RETSK", 1 | OUT },
		{ 0, { 0x10 }, "Invalid", 1 | S },
		{ 0, { 0x23, 0x12 }, "Invalid", 2 | S },
		{ 0, { 0x23, 0x9a }, "XAD 1,a", 2 | S },
		{ 0, { 0x08 }, "LBI 0,9", 1 | S },
		{ 0, { 0x3f }, "LBI 3,0", 1 | S },
		{ 0, { 0x55 }, "AISC 5", 1 | S },
		{ 0, { 0x7c }, "STII 12", 1 | S },
		{ 0, { 0x03 }, "SKMBZ 2", 1 | S },
		{ 0, { 0xbf }, "LQID", 1 | S },
		{ 0, { 0xff }, "JID", 1 | S },
	});
	// The LEI operand 0Ah prints as 10 here, but as a on cop410. 62h 34h is a two-byte JMP here,
	// where cop410 rejects it after one byte.
	dasm_expect_cases(cop420_dasm, COP400_MAX_BYTES, {
		{ 0, { 0x33, 0x65 }, "LEI 5", 2 | S },
		{ 0, { 0x33, 0x6a }, "LEI 10", 2 | S },
		{ 0, { 0x33, 0x38 }, "Invalid", 2 | S },
		{ 0, { 0x33, 0x2a }, "ING", 2 | S },
		{ 0, { 0x33, 0x9c }, "LBI 1,12", 2 | S },
		{ 0, { 0x33, 0x53 }, "OGI 3", 2 | S },
		{ 0, { 0x62, 0x34 }, "JMP 234", 2 | S },
		{ 0, { 0x64, 0x34 }, "Invalid", 1 | S },
		{ 0, { 0x23, 0x12 }, "LDD 1,2", 2 | S },
		{ 0, { 0x10 }, "CASC", 1 | S },
		{ 0, { 0x4a }, "ADT", 1 | S },
	});
	// 33h 38h, invalid on cop420, is HALT here.
	dasm_expect_cases(cop444_dasm, COP400_MAX_BYTES, {
		{ 0, { 0x33, 0x38 }, "HALT", 2 | S },
		{ 0, { 0x33, 0x2f }, "CTMA", 2 | S },
		{ 0, { 0x33, 0x00 }, "Invalid", 2 | S },
	});
}

TEST(Cop400Dasm, RandomBytes)
{
	for (cpu_disassemble_func dasm : { cop410_dasm, cop420_dasm, cop444_dasm })
		dasm_expect_well_formed(dasm, COP400_MAX_BYTES, 20000);
}

}
