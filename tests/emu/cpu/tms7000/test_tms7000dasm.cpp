// Tests of the TMS7000 disassembler.
#include "emu/cpu/tms7000/tms7000dasm.h"

#include "dasmtest/dasmtest.h"

#include <gtest/gtest.h>

namespace {

// Checks the TMS7000 disassembler against a table of encodings with their exact text and result
// word, then against random bytes. Four is the byte limit handed to both helpers, and MOVD
// %>1234,R5 in the table uses all of it.
const size_t TMS7000_MAX_BYTES = 4;

using namespace dasm_word;

TEST(Tms7000Dasm, Forms)
{
	// Jump targets count from the end of the instruction: BTJO at 1000h takes 2 bytes, so offset
	// 05h gives 1007h, and FCh (-4) after the 4 bytes of BTJOP gives 1000h. TRAP numbers run down
	// from FFh, so E8h is 23.
	dasm_expect_cases(tms7000_dasm, TMS7000_MAX_BYTES, {
		{ 0, { 0xb0 }, "CLRC", 1 | S },
		{ 0, { 0x8e, 0x12, 0x34 }, "CALL $1234", 3 | OVER },
		{ 0, { 0xff }, "TRAP 0", 1 | OVER },
		{ 0, { 0xe8 }, "TRAP 23", 1 | OVER },
		{ 0, { 0x0a }, "RETS", 1 | OUT },
		{ 0, { 0x0b }, "RETI", 1 | OUT },
		{ 0x1000, { 0x66, 0x05 }, "BTJO B,A,$1007", 2 | S },
		{ 0x1000, { 0x26, 0x0f, 0x05 }, "BTJO %>F,A,$1008", 3 | S },
		{ 0x1000, { 0xa6, 0x0f, 0x03, 0xfc }, "BTJOP %>0F,P3,$1000", 4 | S },
		{ 0x1000, { 0xe0, 0xfe }, "JMP $1000", 2 | S },
		{ 0xfffe, { 0xe0, 0x10 }, "JMP $10010", 2 | S },   // not wrapped
		{ 0, { 0x72, 0x1f, 0x05 }, "MOV %>1F,R5", 3 | S },
		{ 0, { 0x98, 0x10, 0x20 }, "MOVD R16,R32", 3 | S },
		{ 0, { 0x88, 0x12, 0x34, 0x05 }, "MOVD %>1234,R5", 4 | S },
		{ 0, { 0xaa, 0x12, 0x34 }, "LDA @>1234(B)", 3 | S },
		{ 0, { 0x9a, 0x05 }, "LDA *R5", 2 | S },
		{ 0, { 0xd5, 0x05 }, "CLR R5", 2 | S },
		{ 0, { 0xb5 }, "CLR A", 1 | S },
		{ 0, { 0x82, 0x05 }, "MOVP A,P5", 2 | S },
		{ 0, { 0x00 }, "NOP", 1 | S },
		{ 0, { 0x02 }, "Illegal Opcode", 1 | S },
		// operands come from the argument bytes
		{ 0, { 0x72, 0x00, 0x00 }, "MOV %>1F,R5", 3 | S, { 0x72, 0x1f, 0x05 } },
	});
}

TEST(Tms7000Dasm, RandomBytes)
{
	dasm_expect_well_formed(tms7000_dasm, TMS7000_MAX_BYTES, 20000);
}

}
