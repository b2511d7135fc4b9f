// Tests of the R3000 disassembler.
#include "emu/cpu/mips/r3kdasm.h"

#include "mipsref.h"

#include <gtest/gtest.h>

namespace {

using namespace dasm_word;

// For the linking forms, where stepping over has to run the delay slot as well; syscall and break
// expect OVER alone.
const uint32_t CALL = OVER | DASM_OVER_EXTRA_1;

dasm_case word(uint32_t pc, uint32_t op, const char *text, uint32_t flags)
{
	// One little-endian word is the whole argument: no form here looks at the word behind it, so a
	// lui is printed without a combined constant.
	return { pc, dasm_le32({ op }), text, 4 | flags, {} };
}

TEST(R3000Dasm, Forms)
{
	// Only jr r31 counts as a return; jr r8 is an ordinary step. jalr names its link register only
	// when it is not r31, and beq of r0 with itself prints as b. Opcodes of later MIPS levels keep
	// their mnemonic but are marked [invalid]. The neg row sets the format field to 16 + 8 = 24,
	// which has no suffix letter and prints as "?".
	dasm_expect_cases(r3000_disassemble_le, 4, {
		word(0, 0x00000000, "nop", S),
		word(0x80001000, 0x0c100000, "jal    $80400000", CALL),
		word(0, 0x03e00008, "jr     r31", OUT),
		word(0, 0x01000008, "jr     r8", S),
		word(0, 0x0060f809, "jalr   r3", CALL),
		word(0, 0x00602009, "jalr   r3,r4", CALL),
		word(0, 0x0000000c, "syscall", OVER),
		word(0, 0x0000000d, "break", OVER),
		word(0, 0x8fa40010, "lw     r4,$10(r29)", S),
		word(0, 0x2404ffff, "addiu  r4,0,-$1", S),
		word(0, 0x3c018001, "lui    r1,$8001", S),
		word(0, 0x34211234, "ori    r1,r1,$1234", S),
		word(0x1000, 0x10000003, "b      $00001010", S),
		word(0x1000, 0x1022ffff, "beq    r1,r2,$00001000", S),
		word(0x1000, 0x0411fffe, "bgezal 0,$00000ffc", CALL),
		word(0, 0x04020000, "bltzl [invalid]", S),
		word(0, 0x0000000f, "sync [invalid]", S),
		word(0, 0x00000034, "teq [invalid]", S),
		word(0, 0x0000003f, "dc.l   $0000003f [invalid]", S),
		word(0, 0x50000000, "beql [invalid]", S),
		word(0, 0xbc000000, "cache [invalid]", S),
		word(0, 0x40026000, "mfc0   r2,SR", S),
		word(0, 0x48826000, "mtc2   r2,cpr12", S),
		word(0, 0x40c2f800, "ctc0   r2,ccr31", S),
		word(0, 0x42000010, "rfe", S),
		word(0, 0x42000018, "eret [invalid]", S),
		word(0, 0x4a123456, "cop2  $0123456", S),
		word(0, 0x40200000, "dc.l  $40200000 [invalid]", S),
		word(0, 0x41040000, "dc.l    $41040000 [invalid]", S),
		word(0x2000, 0x4500ffff, "bc1f   $00002000,0", S),
		word(0x2000, 0x4503ffff, "bc1tl  $00002000,0", CALL),
		word(0, 0x46020000, "add.s  f0,f0,f2", S),
		word(0, 0x46200805, "abs.d  f0,f1", S),
		word(0, 0x46821020, "cvt.s.w f0,f2", S),
		word(0, 0x46041032, "c.eq.s f2,f4,0", S),
		word(0, 0x46000007 | (8u << 21), "neg.?  f0,f0", S),
		word(0, 0xc7a20010, "lwc1   f2,$10(r29)", S),
		word(0, 0xeba2fff0, "swc2   cpr2,-$10(r29)", S),
	});
}

TEST(R3000Dasm, BigEndianEntrySwaps)
{
	// The row is written out because word() would store the bytes little-endian. The same lw word
	// as in Forms, stored as 8F A4 00 10, must give the same text.
	dasm_expect_cases(r3000_disassemble_be, 4, {
		{ 0, dasm_be32({ 0x8fa40010 }), "lw     r4,$10(r29)", 4 | S, {} },
	});
}

TEST(R3000Dasm, RandomBytesGiveWellFormedResults)
{
	// Both byte orders get just the four bytes of one word, so neither entry may depend on
	// anything behind it.
	dasm_expect_well_formed_guarded(r3000_disassemble_le, 4, 50000, true, 0, 1);
	dasm_expect_well_formed_guarded(r3000_disassemble_be, 4, 50000, true, 0, 1);
}

/* ----- against objdump ----- */

TEST(R3000Dasm, MatchesObjdump)
{
	std::string objdump = dasmref_objdump_for("mips:3000", { "objdump", "mips-linux-gnu-objdump" });
	DASMREF_REQUIRE(objdump, "objdump for mips:3000", "binutils-multiarch");
	// Numeric names fit the r4 and r29 style this disassembler prints. Only the little-endian
	// entry is compared; the big-endian one is tied to it by the swap test above.
	mips_expect_matches_objdump(objdump, "mips:3000", MIPS_NAMES_NUMERIC, false, r3000_disassemble_le, mips_sweep_cases(false), mips_allowed, "R3000 against objdump");
}

}
