// Tests of the ARM disassembler (the early ARM instruction set).
#include "emu/cpu/arm/armdasm.h"

#include "../arm7/armref.h"
#include "dasmtest/dasmref.h"

#include <gtest/gtest.h>


namespace {

// Expected flags by kind of instruction: OVER goes with the calls (BL and SWI), OUT with moves of
// R14 into R15, S with the rest.
const uint32_t S = DASM_FLAG_SUPPORTED;
const uint32_t OVER = DASM_FLAG_SUPPORTED | DASM_FLAG_STEP_OVER;
const uint32_t OUT = DASM_FLAG_SUPPORTED | DASM_FLAG_STEP_OUT;

// The word is split lowest byte first, so e1a0f00eh becomes 0e f0 a0 e1. The expected result is
// the length, 4 for every case, with the flags or-ed in.
dasm_case arm(uint32_t pc, uint32_t word, const char *text, uint32_t flags)
{
	return { pc, { uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24) }, text, 4 | flags, {} };
}

TEST(ArmDasm, Forms)
{
	// Branch targets count from the address plus 8: at 1000h an offset of 0 gives $1008, and
	// FFFFFEh, minus two words, gives $1000.
	dasm_expect_cases(arm_disassemble, 4, {
		arm(0, 0xe0912003, "ADDS    R2, R1, R3", S),
		arm(0, 0xe1a01102, "MOV     R1, R2, LSL #2", S),
		arm(0, 0xe1a01312, "MOV     R1, R2, LSL R3", S),
		arm(0, 0xe2812f01, "ADD     R2, R1, #$4", S),
		arm(0, 0xe1510002, "CMPS    R1, R2", S),
		arm(0, 0xe12fff1e, "TEQ     R15, R14, LSL R15", S),
		arm(0, 0xe0214392, "MLA     R1, R2, R3, R4", S),
		arm(0, 0x00110392, "MULEQS  R1, R2, R3", S),
		arm(0, 0xe0821493, "ADD     R1, R2, R3, LSL R4", S),
		arm(0, 0xe5912004, "LDR     R2, [R1], #$4", S),
		arm(0, 0xe5912000, "LDR     R2, [R1], #$0", S),
		arm(0, 0xe5312004, "LDR!    R2, [R1], -#$4", S),
		arm(0, 0xe4d12004, "LDRB    R2, [R1], #$4", S),
		arm(0, 0xe7912103, "LDR     R2, [R1, R3 LSL #2]", S),
		arm(0, 0xe6112003, "LDR     R2, [R1, -R3]", S),
		arm(0, 0xe8bd800f, "LDMUW   [R13], { R0-R3, R15 }", S),
		arm(0x1000, 0xeb000000, "BL      $1008", OVER),
		arm(0x1000, 0x3afffffe, "BCC     $1000", S),
		arm(0, 0xee112310, "MRC     R2, CR1 {CRM0, q0}", S),
		arm(0, 0xee0123f0, "MCR     R2, CR1 {CRM0, q7}", S),
		arm(0, 0xee012300, "CDP     ee012300", S),
		arm(0, 0xed912300, "Undefined", S),
		arm(0, 0xeca12301, "Undefined", S),
		arm(0, 0xe1a0f00e, "MOV     R15, R14", OUT),
		arm(0, 0xe1a0f10e, "MOV     R15, R14, LSL #2", OUT),
		arm(0, 0xef000012, "SWI $12", OVER),
	});
}

TEST(ArmDasm, RandomBytesGiveWellFormedResults)
{
	dasm_expect_well_formed(arm_disassemble, 4, 100000);
}

// Where ours and capstone differ on purpose.
const char *allowed(const dasmref_pair &pair)
{
	uint32_t word = arm_word(pair.bytes);
	// Multiplies also have bits 7 and 4 set, so without this exclusion the test for 90h below
	// would excuse differences in MUL and MLA too.
	bool multiply = (word & 0x0fc000f0) == 0x00000090;
	// Two patterns: a register operand with bits 7 and 4 both set, as in e0821493h, or a compare
	// opcode with S clear, as in e12fff1eh. Words with condition 15 skip both early rules.
	if (word >> 28 != 15 && !multiply && ((word & 0x0e000090) == 0x00000090 || (word & 0x0d900000) == 0x01000000))
		return "the early instruction set reads the words of the later status, swap, long multiply and halfword "
		       "forms as data processing";
	// Bits 27-25 are 110 here; CDP, MCR and MRC have 111 and are still compared.
	if (word >> 28 != 15 && (word & 0x0e000000) == 0x0c000000)
		return "the early instruction set has no coprocessor transfers: LDC and STC print Undefined";
	return arm_later_architecture(word, pair.reference);
}

// Every major opcode with fixed fields, then random words.
TEST(ArmDasm, MatchesCapstone)
{
	std::string cstool = dasmref_tool("cstool");
	DASMREF_REQUIRE(cstool, "cstool", "capstone-tool");
	// Both passes share these rules, so a difference allowed in the sweep is also allowed among
	// the random words.
	dasmref_rules rules = arm_rules(ARM_DECODER_EARLY, allowed);
	std::vector<std::vector<uint8_t>> cases = arm_sweep_cases();
	arm_expect_matches_capstone(cstool, "arm", arm_disassemble, 4, cases, 4, { 0 }, rules, "ARM, major opcodes");
	arm_expect_matches_capstone(cstool, "arm", arm_disassemble, 4, dasmref_random_cases(100000, 4, 2), 4, { 0 }, rules,
	                            "ARM, random words");
}

}
