// Tests of the SH-2 disassembler.
#include "emu/cpu/sh2/sh2dasm.h"

#include "shref.h"

#include <gtest/gtest.h>

namespace {

using namespace dasm_word;

// Makes a case from one big-endian word. The length, always 2 bytes, is or-ed with the step flags,
// so callers pass the flags alone.
dasm_case word(uint32_t pc, uint32_t w, const char *text, uint32_t flags)
{
	return { pc, dasm_be16({ w }), text, 2 | flags, {} };
}

// Branch targets are PC + 4 plus twice the signed displacement: 0xAFFE at 0x1000 holds -2, so
// 0x1004 - 4 is 0x1000 again, and 0x8F7F gives 0x1004 + 0xFE = 0x1102. JSR and BSR step over one
// extra instruction, their delay slot; TRAPA has no slot and so no extra. Words without an
// instruction still need a text and a length of 2.
TEST(Sh2Dasm, Forms)
{
	dasm_expect_cases(sh2_disassemble, 2, {
		word(0, 0x000b, "RTS", OUT),
		word(0, 0x002b, "RTE", OUT),
		word(0, 0x0009, "NOP", S),
		word(0, 0x4f0b, "JSR     SP", OVER | DASM_OVER_EXTRA_1),
		word(0, 0x412b, "JMP     R1", S),
		word(0, 0x0123, "BRAF    R1", S),
		word(0x1000, 0xaffe, "BRA     $00001000", S),
		word(0x1000, 0xbffe, "BSR     $00001000", OVER | DASM_OVER_EXTRA_1),
		word(0x1000, 0xa7ff, "BRA     $00002002", S),
		word(0x1000, 0x89fe, "BT      $00001000", S),
		word(0x1000, 0x8f7f, "BFS     $00001102", S),
		word(0, 0xc312, "TRAPA   #$12", OVER),
		word(0, 0xd1ff, "MOV.L   @($3FC,PC),R1", S),
		word(0, 0x8512, "MOV.W   @($04,R1),R0", S),
		word(0, 0x8112, "MOV.W   R0,@($04,R1)", S),
		word(0, 0x8212, "invalid $8212", S),
		word(0, 0xf000, "unknown $F000", S),
		word(0, 0x1123, "MOV.L   R2,@($0C,R1)", S),
		word(0, 0x5123, "MOV.L   @($0C,R2),R1", S),
		word(0, 0x2f36, "MOV.L   R3,@-SP", S),
		word(0, 0x2123, "??????  $2123", S),
		word(0, 0x312c, "ADD     R2,R1", S),
		word(0, 0x3121, "??????  R2,R1", S),
		word(0, 0x212c, "CMP/STR R2,R1", S),
		word(0, 0x6f93, "MOV     R9,SP", S),
		word(0, 0x71ff, "ADD     #$FF,R1", S),
		word(0, 0xe1ff, "MOV     #$FF,R1", S),
		word(0, 0x91ff, "MOV.W   @($01FE,PC),R1", S),
		word(0, 0xc7ff, "MOVA    @($03FC,PC),R0", S),
		word(0, 0xc2ff, "MOV.L   R0,@($03FC,GBR)", S),
		word(0, 0xcdff, "AND.B   #$FF,@(R0,GBR)", S),
		word(0, 0x012f, "MAC.L   @R1+,@R2+", S),
		word(0, 0x0127, "MUL.L   R2,R1", S),
		word(0, 0x0120, "??????  $0120", S),
		word(0, 0x412f, "MAC.W   @R2+,@R1+", S),
		word(0, 0x4117, "LDC.L   @R1+,GBR", S),
		word(0, 0x410c, "??????  $410C", S),
		word(0, 0x4128, "SHLL16  R1", S),
	});
}

TEST(Sh2Dasm, RandomBytesGiveWellFormedResults)
{
	dasm_expect_well_formed_guarded(sh2_disassemble, 2, 50000, true, 0, 1);
}

/* ----- against objdump ----- */

// Every word in a slot of its own, against "objdump -m sh2 -EB".
TEST(Sh2Dasm, MatchesObjdump)
{
	std::string objdump = dasmref_objdump_for("sh2", { "objdump", "sh4-linux-gnu-objdump" });
	DASMREF_REQUIRE(objdump, "objdump for sh2", "binutils-multiarch");
	// Both false values mean big-endian and must agree, or sh_allowed would read the words with
	// their bytes swapped. The origin leaves room below the first slot: the furthest backward BRA
	// from there reaches 0x10004 - 0x1000 = 0xF004, so no branch target wraps below zero.
	sh_expect_matches_objdump(objdump, "sh2", sh2_disassemble, false, 0x10000, [](const dasmref_pair &pair) { return sh_allowed(pair, false); }, "SH-2, every word");
}

}
