// Tests of the SM8500 disassembler.
#include "emu/cpu/sm8500/sm8500d.h"

#include "dasmtest/dasmtest.h"

#include <gtest/gtest.h>

namespace {

using namespace dasm_word;

// Forms is a table of one instruction per row: address, bytes, expected text, and the length
// combined with a step flag. The calls, dbnz and halt carry OVER, the returns OUT.
TEST(SM8500Dasm, Forms)
{
	// The address matters for relative branches, whose target counts from the end of the
	// instruction: 1000h + 2 - 2 = 1000h for D6h FEh, and 0100h + 4 - 4 = 0100h for the four-byte
	// bbc. The same opcode can differ in length by its mode byte, 3Fh 03h taking two bytes and 3Fh
	// 48h four. An undefined mode still counts the bytes read to recognise it, so 10h 40h is two
	// long, while 59h is one.
	dasm_expect_cases(sm8500_disassemble, SM8500_DASM_MAX_BYTES, {
		{ 0, { 0x00, 0x10 }, "clr  R10h", 2 | S },
		{ 0, { 0x10, 0x0a }, "cmp  r01h,r02h", 2 | S },
		{ 0, { 0x10, 0x40 }, "cmp  undef", 2 | S },
		{ 0, { 0x10, 0xff }, "cmp  undef", 2 | S },
		{ 0x1000, { 0xd6, 0xfe }, "br   Z,$1000", 2 | S },
		{ 0, { 0xf8 }, "ret", 1 | OUT },
		{ 0, { 0xf9 }, "iret", 1 | OUT },
		{ 0, { 0xf1 }, "halt", 1 | OVER },
		{ 0, { 0xff }, "nop", 1 | S },
		{ 0, { 0x59 }, "invalid", 1 | S },
		{ 0, { 0x28, 0x0a }, "mov  r01h,@r02h", 2 | S },
		{ 0, { 0x28, 0x4a }, "mov  r01h,(r02h)+", 2 | S },
		{ 0, { 0x28, 0x8a, 0x34 }, "mov  r01h,$34(r02h)", 3 | S },
		{ 0, { 0x28, 0x88, 0x34 }, "mov  r01h,@$34", 3 | S },
		{ 0, { 0x29, 0xca }, "mov  -(r02h),r01h", 2 | S },
		{ 0, { 0x38, 0x0b }, "mov  r01h,@rr0Ah", 2 | S },
		{ 0, { 0x39, 0x8b, 0x12, 0x34 }, "mov  $1234(rr0Ah),r01h", 4 | S },
		{ 0, { 0x3a, 0x88, 0x12, 0x34 }, "movw rr08h,@$1234", 4 | S },
		{ 0, { 0x3b, 0x4f }, "movw (rr0Eh)+,rr08h", 2 | S },
		{ 0, { 0x3c, 0x0b }, "movw rr08h,rr0Ah", 2 | S },
		{ 0, { 0x3f, 0x03 }, "call rr0Ah", 2 | OVER },
		{ 0, { 0x3f, 0x48, 0x12, 0x34 }, "call @$1234(r01h)", 4 | OVER },
		{ 0, { 0x3e, 0x40, 0x12, 0x34 }, "jmp  @$1234", 4 | S },
		{ 0, { 0x3e, 0x80 }, "jmp  undef", 2 | S },
		{ 0, { 0x49, 0x12, 0x34 }, "call $1234", 3 | OVER },
		{ 0, { 0x4b, 0x10, 0x12, 0x34 }, "movw RR10h, $1234", 4 | S },
		{ 0, { 0x58, 0x55, 0x20 }, "mov  R20h, $55", 3 | S },
		{ 0, { 0x1c, 0x0b, 0x20 }, "bclr #20(r01h),#3", 3 | S },
		{ 0, { 0x1c, 0x40, 0x20 }, "bclr undef", 3 | S },
		{ 0, { 0x4e, 0x05, 0x20 }, "bmov BF,R20h,#5", 3 | S },
		{ 0, { 0x4e, 0x45, 0x20 }, "bmov R20h,#5,BF", 3 | S },
		{ 0x100, { 0x73, 0xfe }, "dbnz r03h,$0100", 2 | OVER },
		{ 0, { 0x7a, 0x12, 0x34 }, "movw rr02h, $1234", 3 | S },
		{ 0, { 0x9e, 0x12, 0x34 }, "jmp  NZ,$1234", 3 | S },
		{ 0x100, { 0x83, 0x20, 0xfd }, "bbc  R20h,#3,$0100", 3 | S },
		{ 0, { 0xaf, 0x20 }, "bset R20h,#7", 2 | S },
		{ 0, { 0xb2, 0x20 }, "mov  r02h,R20h", 2 | S },
		{ 0, { 0xba, 0x20 }, "mov  R20h,r02h", 2 | S },
		{ 0, { 0xc2, 0x20 }, "mov  r02h, $20", 2 | S },
		{ 0, { 0xca, 0x20 }, "mov  r12h, $20", 2 | S },
		{ 0, { 0xe5, 0x34 }, "cals $1534", 2 | OVER },
		{ 0x100, { 0x2a, 0x0a, 0x20, 0xfc }, "bbc  $20(r01h),#2,$0100", 4 | S },
		{ 0x100, { 0x2a, 0x02, 0x20, 0x00 }, "bbc  $FF20,#2,$0104", 4 | S },
		{ 0, { 0x1a, 0x0d }, "rrc  @r01h", 2 | S },
		{ 0, { 0x1b, 0x17 }, "pop  @r02h", 2 | S },
		{ 0, { 0x4f, 0x45, 0x20 }, "band BF,R20h,$05", 3 | S },
		{ 0, { 0x4f, 0xc5, 0x20 }, "bxor R20h,$05,BF", 3 | S },
		{ 0, { 0x2e, 0x12 }, "mov PS0, $12", 2 | S },
		{ 0, { 0x5f, 0x10, 0x20, 0x30 }, "movm R10h,$20,$30", 4 | S },
		{ 0, { 0x5e, 0x10, 0x20, 0x30 }, "movm R10h,$20,R30h", 4 | S },
	});
}

TEST(SM8500Dasm, RandomBytes)
{
	// Random input also reaches the undefined encodings, for which the result has to be as well
	// formed as for real instructions.
	dasm_expect_well_formed_guarded(sm8500_disassemble, SM8500_DASM_MAX_BYTES, 100000);
}

// The bytes behind the length change nothing, for every first two bytes.
TEST(SM8500Dasm, LengthCoversTheBytesTheTextNames)
{
	// Two bytes are swept because the opcode and the mode byte together decide the length: 28h 0Ah
	// ends there, 28h 8Ah takes one more. The tail of two fills up to four bytes, the longest form
	// in the table above.
	dasm_expect_text_within_length(sm8500_disassemble, 0x1000, SM8500_DASM_MAX_BYTES, dasm_sweep_two_bytes({ 0x12, 0x34 }));
}

}
