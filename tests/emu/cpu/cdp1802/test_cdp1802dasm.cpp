// Tests of the CDP1802 disassembler.
#include "emu/cpu/cdp1802/cdp1802dasm.h"

#include "dasmtest/dasmtest.h"

#include <gtest/gtest.h>

namespace {

// The longest form is a long branch, an opcode and two address bytes.
const size_t CDP1802_MAX_BYTES = 3;

using namespace dasm_word;

TEST(Cdp1802Dasm, Forms)
{
	// Text must match to the space: mnemonics are padded to five columns, so IDL keeps two
	// trailing ones. The last field is the length ORed with step flags: OVER for SEP, OUT for RET
	// and DIS. I/O opcodes print their low three bits, so 6c gives INP 4.
	dasm_expect_cases(cdp1802_disassemble, CDP1802_MAX_BYTES, {
		{ 0x12fe, { 0x30, 0x10 }, "BR   1310", 2 | S },
		{ 0x1000, { 0x3a, 0x10 }, "BNZ  1010", 2 | S },
		{ 0, { 0xd5 }, "SEP  R5", 1 | OVER },
		{ 0, { 0xf8, 0x3a }, "LDI  #3a", 2 | S },
		{ 0, { 0x00 }, "IDL  ", 1 | S },
		{ 0, { 0x0c }, "LDN  Rc", 1 | S },
		{ 0, { 0x1f }, "INC  Rf", 1 | S },
		{ 0, { 0xe2 }, "SEX  R2", 1 | S },
		{ 0, { 0x63 }, "OUT  3", 1 | S },
		{ 0, { 0x6c }, "INP  4", 1 | S },
		{ 0, { 0x60 }, "IRX  ", 1 | S },
		{ 0, { 0x70 }, "RET  ", 1 | OUT },
		{ 0, { 0x71 }, "DIS  ", 1 | OUT },
		{ 0, { 0x7c, 0x05 }, "ADCI #05", 2 | S },
		{ 0, { 0xc0, 0x12, 0x34 }, "LBR  1234", 3 | S },
		{ 0, { 0xc4 }, "NOP  ", 1 | S },
		{ 0, { 0xcf }, "LSDF ", 1 | S },
		{ 0, { 0xfe }, "SHL  ", 1 | S },
	});
}

// Every opcode decodes; lengths by row from the opcode map.
TEST(Cdp1802Dasm, EveryOpcodeOfTheMap)
{
	// An int, since a uint8_t would wrap before reaching 256.
	for (int op = 0; op < 256; op++)
	{
		dasm_result result = dasm_run(cdp1802_disassemble, 0x100, { uint8_t(op), 0x12, 0x34 }, CDP1802_MAX_BYTES);
		uint32_t length = 1;
		if ((op & 0xf0) == 0x30 || op == 0x7c || op == 0x7d || op == 0x7f || (op >= 0xf8 && op != 0xfe))
			length = 2;
		// Matches c0 to c3 and c9 to cb; the rest of the row, such as LSDF (cf), has no operand
		// and stays at 1.
		if ((op & 0xf0) == 0xc0 && ((op & 0x0c) == 0x00 || (op >= 0xc9 && op <= 0xcb)) && op != 0xc4)
			length = 3;
		EXPECT_EQ(result.length(), length) << op << " " << result.text;
		EXPECT_GE(result.text.size(), 5u) << op;
	}
}

TEST(Cdp1802Dasm, RandomBytes)
{
	dasm_expect_well_formed(cdp1802_disassemble, CDP1802_MAX_BYTES, 20000);
}

}
