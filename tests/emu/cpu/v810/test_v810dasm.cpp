// Tests of the V810 disassembler.
#include "emu/cpu/v810/v810dasm.h"

#include "dasmtest/dasmtest.h"

#include <gtest/gtest.h>

namespace {

// Feeds instruction words at address 1000h to the V810 disassembler and compares the text, the
// byte length and the flow flag it returns, then hands the same function to a random-input check.
// Both tests pass the same four-byte limit, which the longest form, two 16-bit words, fills
// exactly.
const size_t V810_MAX_BYTES = 4;

using namespace dasm_word;

TEST(V810Dasm, Forms)
{
	// Branch targets are sums with the address 1000h: in 83E0h the low nine bits, 1E0h, mean -20h
	// and give FE0h, and JR's 26-bit 3E08000h means -1F8000h and gives FFE09000h. MOVEA
	// sign-extends its FFFEh, while ORI shows it unchanged.
	dasm_expect_cases(v810_disassemble, V810_MAX_BYTES, {
		{ 0x1000, dasm_le16({ 0x0041 }), "MOV R1,R2", 2 | S },
		{ 0x1000, dasm_le16({ 0x00a3 }), "MOV SP,R5", 2 | S },
		{ 0x1000, dasm_le16({ 0x401f }), "MOV FFFFFFFF,R0", 2 | S },
		{ 0x1000, dasm_le16({ 0x501f }), "SHL 1F,R0", 2 | S },
		{ 0x1000, dasm_le16({ 0x181f }), "JMP [R31]", 2 | OUT },
		{ 0x1000, dasm_le16({ 0x1841 }), "JMP [R1]", 2 | S },
		{ 0x1000, dasm_le16({ 0x7041 }), "LDSR R2,EIPSW", 2 | S },
		{ 0x1000, dasm_le16({ 0x701f }), "LDSR R0,<Unk>", 2 | S },
		{ 0x1000, dasm_le16({ 0x7458 }), "STSR CHCW,R2", 2 | S },
		{ 0x1000, dasm_le16({ 0x801f }), "BV 101F", 2 | S },
		{ 0x1000, dasm_le16({ 0x83e0 }), "BL FE0", 2 | S },
		{ 0x1000, dasm_le16({ 0x9be0 }), "NOP", 2 | S },
		{ 0x1000, dasm_le16({ 0xa01f, 0xfffe }), "MOVEA FFFFFFFE, R31, R0", 4 | S },
		{ 0x1000, dasm_le16({ 0xb01f, 0xfffe }), "ORI FFFE, R31, R0", 4 | S },
		{ 0x1000, dasm_le16({ 0xc01f, 0xfffe }), "LDB FFFFFFFE[R31], R0", 4 | S },
		{ 0x1000, dasm_le16({ 0xd041, 0x0010 }), "STB R2, 10[R1]", 4 | S },
		{ 0x1000, dasm_le16({ 0xac41, 0x0010 }), "JAL 411010", 4 | OVER },
		{ 0x1000, dasm_le16({ 0xabe0, 0x8000 }), "JR FFE09000", 4 | S },
		{ 0x1000, dasm_le16({ 0xf841, 0x0010 }), "CMPF.S R1, R2", 4 | S },
		{ 0x1000, dasm_le16({ 0xf841, 0x2410 }), "Unkf 0x9", 4 | S },
		{ 0x1000, dasm_le16({ 0xc841 }), "Unk 0x32", 2 | S },
		{ 0x1000, dasm_le16({ 0x7c04 }), "UnkS 4", 2 | S },
		{ 0x1000, dasm_le16({ 0x7c07 }), "UnkBS 0x7", 2 | S },
		{ 0x1000, dasm_le16({ 0x7c0b }), "MOVBSU", 2 | S },
		{ 0x1000, dasm_le16({ 0x641f }), "RETI", 2 | OUT },
		{ 0x1000, dasm_le16({ 0x601f }), "TRAP FFFFFFFF", 2 | S },
	});
}

TEST(V810Dasm, RandomBytes)
{
	dasm_expect_well_formed(v810_disassemble, V810_MAX_BYTES, 50000);
}

}
