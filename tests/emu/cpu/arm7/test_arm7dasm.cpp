// Tests of the ARM7 disassemblers, ARM state and Thumb state.
#include "emu/cpu/arm7/arm7dasm.h"

#include "dasmtest/dasmref.h"
#include "armref.h"

#include <gtest/gtest.h>


namespace {

// Pins the text, length and stepping flags that the ARM and Thumb disassemblers give for chosen
// opcodes, then checks them more widely against capstone's cstool. The fixed tables go through
// small builders that turn an opcode into bytes in memory order and a packed result. Random bytes
// then reach encodings that no table lists. The comparisons with cstool first bring both texts to
// a common form, and a difference that remains is looked up in a function that returns either the
// reason it is accepted or null.
const uint32_t S = DASM_FLAG_SUPPORTED;
const uint32_t OVER = DASM_FLAG_SUPPORTED | DASM_FLAG_STEP_OVER;
const uint32_t OUT = DASM_FLAG_SUPPORTED | DASM_FLAG_STEP_OUT;

// A word or halfword as its bytes in memory order.
dasm_case arm(uint32_t pc, uint32_t word, const char *text, uint32_t flags)
{
	// The expected result is one value, the length 4 ORed with the flags. The shifts fix the byte
	// order whatever the host's is: 0xe12fff1e becomes 1e ff 2f e1.
	return { pc, { uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24) }, text, 4 | flags, {} };
}

// The length is 2 even for BL and BLX, whose two halves are separate cases with a text and flags
// of their own.
dasm_case thumb(uint32_t pc, uint32_t op, const char *text, uint32_t flags)
{
	return { pc, { uint8_t(op), uint8_t(op >> 8) }, text, 2 | flags, {} };
}

// Texts are compared with their padding and trailing blanks, so "MOV     R15, R14 " keeps its last
// space. A change in the disassembler's column layout shows up here first.
TEST(Arm7Dasm, ArmForms)
{
	// PC reads 8 bytes ahead in ARM state. The branch at 0x1000 with offset 0 therefore goes to
	// $1008, and offset fffffe (-2 words, -8 bytes) comes back to $1000. The load from [R15, #$10]
	// shows 1000 + 8 + 10 = 1018. Immediates are 8 bits rotated right by twice the 4-bit field:
	// 4ff is ff rotated by 8, giving ff000000, and f01 is 1 rotated by 30, giving 4. A move of R14
	// into R15 counts as a return and carries OUT, while an immediate moved into R15 does not.
	dasm_expect_cases(arm7_disassemble_arm, 4, {
		arm(0x1000, 0xe12fff1e, "BX      R14", OUT),
		arm(0, 0x012fff13, "BEQX    R3", S),
		arm(0, 0xe1a0f00e, "MOV     R15, R14 ", OUT),
		arm(0, 0xe1a0f10e, "MOV     R15, R14 ,LSL #2", OUT),
		arm(0, 0x01a0f00e, "MOVEQ   R15, R14 ", OUT),
		arm(0, 0xe3a0f00e, "MOV     R15, #$e", S),
		arm(0, 0xe0812003, "ADD     R2, R1, R3 ", S),
		arm(0, 0xe1a01102, "MOV     R1, R2 ,LSL #2", S),
		arm(0, 0xe1a01062, "MOV     R1, R2 ,ROR #32", S),
		arm(0, 0xe1a01022, "MOV     R1, R2 ,LSR #32", S),
		arm(0, 0xe1a01312, "MOV     R1, R2 ,LSL R3", S),
		arm(0, 0xe2812f01, "ADD     R2, R1, #$4", S),
		arm(0, 0xe3e004ff, "MVN     R0, #$ff000000", S),
		arm(0, 0xe1510002, "CMPS    R1, R2 ", S),
		arm(0, 0x10d43005, "SBCNES  R3, R4, R5 ", S),
		arm(0, 0xf1a00000, "MOVNV   R0, R0 ", S),
		arm(0, 0xe321f01f, "MSR     CPSR,R15, #$1f", S),
		arm(0, 0xe128f001, "MSRF    CPSR,R1 ", S),
		arm(0, 0xe14f1000, "MRS     R1,SPSR", S),
		// the I bit does not make MRS a compare: the core runs it as MRS
		arm(0, 0xe34f1000, "MRS     R1,SPSR", S),
		arm(0, 0x130f2000, "MRSNE   R2,CPSR", S),
		arm(0, 0xe16f1f12, "CLZ     R1, R2", S),
		arm(0, 0x01012053, "QADD    R2, R3, R1", S),
		arm(0, 0xe1612053, "QDSUB   R2, R3, R1", S),
		arm(0, 0xe10123c4, "SMLABT  R1, R2, R4, R3", S),
		arm(0, 0xe14123c4, "SMLALBT R1, R2, R4, R3", S),
		arm(0, 0xe16100e4, "SMULTT  R1, R4, R0", S),
		arm(0, 0xe12100a4, "SMULWB  R1, R4, R0", S),
		arm(0, 0xe12153c4, "SMLAWT  R1, R4, R3, R5", S),
		arm(0, 0xe1021093, "SWP     R1, R3, [R2]", S),
		arm(0, 0x01421093, "SWPEQB  R1, R3, [R2]", S),
		arm(0, 0xe0821493, "UMULL   R1, R2, R3, R4", S),
		arm(0, 0xe0f21493, "SMLALS  R1, R2, R3, R4", S),
		arm(0, 0xe0214392, "MLA     R1, R2, R3, R4", S),
		arm(0, 0xe0110392, "MULS    R1, R2, R3", S),
		arm(0, 0xe1f120b4, "LDRH    R2, [R1,#$4]{!}", S),
		arm(0, 0xe11120b3, "LDRH    R2, [R1,-R3]", S),
		arm(0, 0xe1d120b0, "LDRH    R2, [R1,#$0]", S),
		arm(0, 0xe0d120f4, "LDRSH   R2, [R1],#$4", S),
		arm(0, 0x11c120d4, "LDRDNE  R2, [R1,#$4]", S),
		arm(0, 0xe0c120d4, "LDRD    R2, [R1],#$4", S),
		arm(0x1000, 0xe59f2010, "LDR     R2, [R15, #$10] (1018)", S),
		arm(0x1000, 0xe59f2000, "LDR     R2, [R15] (1008)", S),
		arm(0, 0xe5b12004, "LDR!    R2, [R1, #$4]", S),
		arm(0, 0xe4b12004, "LDRT    R2, [R1], #$4", S),
		arm(0, 0xe5c12004, "STRB    R2, [R1, #$4]", S),
		arm(0, 0xe7112103, "LDR     R2, [R1, -R3 LSL #2]", S),
		arm(0, 0xe7912803, "LDR     R2, [R1, R3 LSL #16]", S),
		arm(0, 0xe6912063, "LDR     R2, [R1], R3 ROR #32", S),
		arm(0, 0xe51f0008, "LDR     R0, [R15, -#$8]", S),
		arm(0, 0xe8bd800f, "LDMUW   [R13], { R0-R3, R15 }", S),
		arm(0, 0xe890c003, "LDMU    [R0], { R0-R1, R14-R15 }", S),
		arm(0, 0xe8100000, "LDM     [R0],  }", S),
		arm(0, 0xe96d5555, "STMP^W  [R13], { R0, R2, R4, R6, R8, R10, R12, R14 }", S),
		arm(0x1000, 0xea000000, "B       $1008", S),
		arm(0x1000, 0xeb000000, "BL      $1008", OVER),
		arm(0x1000, 0x0afffffe, "BEQ     $1000", S),
		arm(0xfffffff0, 0xea000000, "B       $fffffff8", S),
		arm(0, 0xed112301, "LDC     p3, c2, [R1,-#$4]", S),
		arm(0, 0xeca12301, "STC     p3, c2, [R1],#$4{!}", S),
		arm(0, 0xedd12300, "LDCL    p3, c2, [R1]", S),
		arm(0, 0xee2123f0, "MCR     p3, 1, R2, c1, c0, 7", S),
		arm(0, 0xee312310, "MRC     p3, 1, R2, c1, c0", S),
		arm(0, 0xee012300, "CDP     p3, 0, c2, c1, c0", S),
		arm(0, 0xeef12328, "CDP     p3, 15, c2, c1, c8, 1", S),
		arm(0, 0xef000012, "SWI $12", OVER),
		arm(0, 0x0f123456, "SWIEQ $123456", OVER),
	});
}

TEST(Arm7Dasm, ThumbForms)
{
	// PC reads 4 bytes ahead in Thumb state. d27f holds 7f halfwords, fe bytes, so its target is
	// 1000 + 4 + fe = 1102; d0fe holds -2 halfwords and branches to itself. The high half of BL
	// shifts its signed 11 bits left by 12, so 7ff gives fffff000 and 3ff gives 003ff000. The low
	// half doubles its field, and BLX also clears bit 1, so efff gives ffc and not ffe. PUSH and
	// STMIA list registers from high to low, POP and LDMIA from low to high.
	dasm_expect_cases(arm7_disassemble_thumb, 2, {
		thumb(0x1000, 0x4770, "        BX R14", OUT),
		thumb(0x1000, 0x4778, "        BX R15", S),
		thumb(0x1000, 0x4780, "        INVALID 4780", S),
		thumb(0x1000, 0xb510, "        PUSH {LR, R4, }", S),
		thumb(0x1000, 0xb4f1, "        PUSH {R7, R6, R5, R4, R0, }", S),
		thumb(0x1000, 0xbd10, "        POP {R4, PC}", S),
		thumb(0x1000, 0xbc81, "        POP {R0, R7, }", S),
		thumb(0x1000, 0xb400, "        PUSH {}", S),
		thumb(0x1000, 0xb100, "        INVALID b100", S),
		thumb(0x1000, 0xc981, "        LDMIA R1!,{R0, R7, }", S),
		thumb(0x1000, 0xc281, "        STMIA R2!,{R7, R0, }", S),
		thumb(0x1000, 0xd0fe, "        BEQ 00001000 (fffffffc)", S),
		thumb(0x1000, 0xd27f, "        BCS 00001102 (fe)", S),
		thumb(0, 0xd0fe, "        BEQ 00000000 (fffffffc)", S),
		thumb(0x1000, 0xe7fe, "        B #fffffffc (00001000)", S),
		thumb(0, 0xe7fe, "        B #fffffffc (00000000)", S),
		thumb(0x1000, 0xe3ff, "        B #000007fe (00001802)", S),
		thumb(0x1000, 0xf7ff, "        BL (HI) fffff000", OVER),
		thumb(0x1000, 0xf3ff, "        BL (HI) 003ff000", OVER),
		thumb(0x1000, 0xffff, "        BL (LO) 00000ffe", OVER),
		thumb(0x1000, 0xe801, "        BLX (LO) 00000000", OVER),
		thumb(0x1000, 0xefff, "        BLX (LO) 00000ffc", OVER),
		thumb(0x1000, 0xdf12, "        SWI 12", S),
		thumb(0x1000, 0x4400, "        INVALID 4400", S),
		thumb(0x1000, 0x4488, "        ADD R8, R1", S),
		thumb(0x1000, 0x4500, "        CMP R0, R0", S),
		thumb(0x1000, 0x46c8, "        MOV R8, R9", S),
		thumb(0x1000, 0x4600, "        INVALID 4600", S),
		thumb(0x1000, 0xde00, "        INVALID", S),
		thumb(0x1000, 0x6888, "        LDR R0 [R1 + #08]", S),
		thumb(0x1000, 0x6088, "        STR R0, [R1 + #08] ", S),
		thumb(0x1000, 0x7fff, "        LDRB R7, [R7 + #1f]", S),
		thumb(0x1000, 0x77ff, "        STRB R7, [R7 + #1f] ", S),
		thumb(0x1000, 0x8fff, "        LDRH R7, [R7, #03e]", S),
		thumb(0x1000, 0xb092, "        ADD SP, #-048", S),
		thumb(0x1000, 0xb012, "        ADD SP, #048", S),
		thumb(0x1000, 0x2012, "        MOV R0, 12", S),
		thumb(0x1000, 0x3fff, "        SUB R7, ff", S),
		thumb(0x1000, 0x07ff, "        LSL R7, R7, 31", S),
		thumb(0x1000, 0x1c48, "        ADD R0, R1, #1", S),
		thumb(0x1000, 0x1e48, "        SUB R0, R1, #1", S),
		thumb(0x1000, 0x1a88, "        SUB R0, R1, R2", S),
		thumb(0x1000, 0x4348, "        MUL R0, R1", S),
		thumb(0x1000, 0x43c8, "        MVN R0, R1", S),
		thumb(0x1000, 0x48ff, "        LDR R0, [PC, #3fc]", S),
		thumb(0x1000, 0x5e88, "        LDSH R0, [R1, R2]", S),
		thumb(0x1000, 0x9fff, "        LDR R7, [SP, #3fc]", S),
		thumb(0x1000, 0xa7ff, "        ADD R7, PC, #3fc", S),
		thumb(0x1000, 0xafff, "        ADD R7, SP, #3fc", S),
	});
}

TEST(Arm7Dasm, RandomBytesGiveWellFormedResults)
{
	// No expected text exists for random input, so these calls can only judge the form of a
	// result, not whether it names the right instruction. The second argument is the size of an
	// instruction unit in bytes, 4 for ARM and 2 for Thumb.
	dasm_expect_well_formed(arm7_disassemble_arm, 4, 100000);
	dasm_expect_well_formed(arm7_disassemble_thumb, 2, 100000);
}

/* ----- against cstool ----- */

// Where ours and capstone differ on purpose in ARM state.
const char *arm7_allowed(const dasmref_pair &pair)
{
	// The rule for later architectures is asked first, and it needs the instruction word as well
	// as the reference's text.
	if (const char *reason = arm_later_architecture(arm_word(pair.bytes), pair.reference))
		return reason;
	// An underscore alone does not prove a banked register, because status register fields are
	// written with one too. A reference such as "msr cpsr_fc, r0" contains "psr_" and gets no
	// excuse here, while "mrs r0, r8_usr" does.
	if ((pair.reference.compare(0, 3, "mrs") == 0 || pair.reference.compare(0, 3, "msr") == 0) &&
	    pair.reference.find('_') != std::string::npos && pair.reference.find("psr_") == std::string::npos)
		return "the reference reads the banked registers of ARMv7 from bits that ours does not look at";
	// Null means that no known reason covers the pair, so the difference is not excused.
	return nullptr;
}

// Every major opcode with fixed fields, then random words.
TEST(Arm7Dasm, ArmMatchesCapstone)
{
	std::string cstool = dasmref_tool("cstool");
	DASMREF_REQUIRE(cstool, "cstool", "capstone-tool");
	// Both runs below share these rules, so a new exception in arm7_allowed applies to the sweep
	// and to the random words alike.
	dasmref_rules rules = arm_rules(ARM_DECODER_ARM7, arm7_allowed);
	std::vector<std::vector<uint8_t>> cases = arm_sweep_cases();
	arm_expect_matches_capstone(cstool, "arm", arm7_disassemble_arm, 4, cases, 4, { 0 }, rules, "ARM7, major opcodes");
	// Random words mix fields in combinations that a sweep with fixed fields does not build.
	arm_expect_matches_capstone(cstool, "arm", arm7_disassemble_arm, 4, dasmref_random_cases(100000, 4, 7), 4, { 0 },
	                            rules, "ARM7, random words");
}

// Where ours and capstone differ on purpose in Thumb state.
const char *thumb_allowed(const dasmref_pair &pair)
{
	// This is the canonical text, not the raw output: the disassembler prints "INVALID" in
	// capitals and the tests below look for lower case.
	const std::string &ours = pair.ours;
	uint32_t op = uint32_t(pair.bytes[0]) | uint32_t(pair.bytes[1]) << 8;
	// From e800 up lie the BLX low half (e800), the BL high half (f000) and the BL low half
	// (f800). The plain branch B ends at e7ff and is still compared.
	if (op >= 0xe800)
		return "the halves of BL and BLX print alone; the reference reads a 32-bit instruction";
	if (ours == "invalid")
		return "halfwords that the ARMv4T Thumb set leaves undefined print INVALID; the reference decodes later "
		       "architectures' instructions there";
	// The prefix tests must come first: they prove that the text has at least three characters,
	// without which size() - 3 would wrap around and compare would throw. The comma in ",#0" keeps
	// amounts such as #10 from matching. LSL is left out because its amount 0 really means no
	// shift.
	if ((ours.compare(0, 3, "lsr") == 0 || ours.compare(0, 3, "asr") == 0) && ours.compare(ours.size() - 3, 3, ",#0") == 0)
		return "LSR and ASR by 0 (shifts by 32) print 0";
	// Both halves are needed. If the reference does list registers where ours prints an empty
	// list, the difference stays an error.
	if (ours.find("{}") != std::string::npos && pair.reference == "invalid")
		return "an empty register list prints as such; the reference rejects it";
	return nullptr;
}

// Every halfword in a slot of its own with a NOP behind it: the first half of
// a 32-bit instruction takes the NOP as its second.
TEST(Arm7Dasm, ThumbMatchesCapstone)
{
	std::string cstool = dasmref_tool("cstool");
	DASMREF_REQUIRE(cstool, "cstool", "capstone-tool");
	std::vector<std::vector<uint8_t>> cases = dasm_sweep16(DASM_LITTLE_ENDIAN);
	// clang-format off
	dasmref_rules rules = {
		[](const std::vector<uint8_t> &bytes, const std::string &text) {
			// The canonical form depends on the opcode as well as on the text, so the halfword is
			// put together again from its two bytes, low byte first.
			return thumb_canonical_ours(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8, text);
		},
		[](const std::vector<uint8_t> &bytes, const std::string &text, uint32_t &) {
			// The third parameter is there for the signature that the rules expect; the Thumb
			// conversion has no use for it.
			return thumb_canonical_capstone(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8, text);
		},
		nullptr, thumb_allowed, nullptr
	};
	// clang-format on
	arm_expect_matches_capstone(cstool, "thumb", arm7_disassemble_thumb, 2, cases, 4, { 0, 0, 0x00, 0xbf }, rules,
	                            "Thumb, every halfword");
}

}
