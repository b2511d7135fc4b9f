// Tests of the SH-4 disassembler.
#include "emu/cpu/sh4/sh4dasm.h"

#include "../sh2/shref.h"

#include <gtest/gtest.h>

namespace {

using namespace dasm_word;

// Builds one case for a single 16-bit opcode at address pc. The bytes are laid out low byte first,
// and the expected result ORs the instruction length, 2, with the caller's flags, so RTS expects 2
// | OUT. Rows pass flags only, never the length.
dasm_case word(uint32_t pc, uint32_t w, const char *text, uint32_t flags)
{
	return { pc, dasm_le16({ w }), text, 2 | flags, {} };
}

TEST(Sh4Dasm, Forms)
{
	// The address matters only in the PC-relative rows. MOV.L and MOVA round pc + 4 down to a
	// multiple of 4: at 8C000002, 0xd102 gives 8C000004 + 2 * 4 = 8C00000C, the same as at
	// 8C000000. MOV.W does not round: 8C000006 + 2 * 2 = 8C00000A. JSR and BSR add
	// DASM_OVER_EXTRA_1 for their delay slot, which TRAPA lacks.
	dasm_expect_cases(sh4_disassemble, 2, {
		word(0, 0x000b, "RTS", OUT),
		word(0, 0x002b, "RTE", OUT),
		word(0, 0x001b, "SLEEP", S),
		word(0, 0x4f0b, "JSR     R15", OVER | DASM_OVER_EXTRA_1),
		word(0x1000, 0xbffe, "BSR     $00001000", OVER | DASM_OVER_EXTRA_1),
		word(0, 0xc312, "TRAPA   #$12", OVER),
		word(0x8c000000, 0xd102, "MOV.L   @($0008,PC),R1 [8C00000C]", S),
		word(0x8c000002, 0xd102, "MOV.L   @($0008,PC),R1 [8C00000C]", S),
		word(0x8c000002, 0x9102, "MOV.W   @($0004,PC),R1 [8C00000A]", S),
		word(0x8c000002, 0xc702, "MOVA    @($0008,PC),R0 [8C00000C]", S),
		word(0, 0xf3fd, "FSCHG", S),
		word(0, 0xfbfd, "FRCHG", S),
		word(0, 0xf7fd, "Funknown $F7FD", S),
		word(0, 0xf1fd, "FTRV    XMTRX, FV0", S),
		word(0, 0xf4fd, "FSCA   FPUL, FR4", S),
		word(0, 0xf6ed, "FIPR    FV8, FV4", S),
		word(0, 0x4382, "STC.L   R0_BANK,@-R3", S),
		word(0, 0x43f3, "STC.L   R7_BANK,@-R3", S),
		word(0, 0x4342, "??????  $4342", S),
		word(0, 0x43f2, "STC.L   DBR,@-R3", S),
		word(0, 0x4372, "??????  $4372", S),
		word(0, 0x43c7, "LDC.L   @R3+,R4_BANK", S),
		word(0, 0x433e, "LDC     R3,SSR", S),
		word(0, 0x03c2, "STC     R4_BANK,R3", S),
		word(0, 0x0342, "STC     SPC,R3", S),
		word(0, 0x03c3, "MOVCA.L R0,@R3", S),
		word(0, 0x0383, "PREF    @R3", S),
		word(0, 0x0038, "LDTLB", S),
		word(0, 0x033a, "STC     SGR,R3", S),
		word(0, 0x036a, "STS     FPSCR,R3", S),
		word(0, 0x0000, "??????  $0000", S),
		word(0, 0x4310, "DT      R3", S),
		word(0, 0x4329, "SHLR16  R3", S),
		word(0, 0x431b, "TAS     R3", S),
		word(0, 0x435a, "LDS     R3,FPUL", S),
		word(0, 0x43fa, "LDC     R3,DBR", S),
		word(0, 0x412c, "SHAD    R2,R1", S),
		word(0, 0xf12c, "FMOV.S  FR2, FR1", S),
		word(0, 0xf126, "FMOV.S  @(R0,R2),FR1", S),
		word(0, 0xf12b, "FMOV.S  FR2, @-R1", S),
		word(0, 0xf124, "FCMP/EQ    FR2, FR1", S),
		word(0, 0xf12e, "FMAC    FR0, FR2,FR1", S),
		word(0, 0xf1ad, "FCNVSD  FPUL, DR1", S),
		word(0, 0xf10d, "FSTS    FPUL, FR1", S),
		word(0, 0xf1cd, "Funknown $F1CD", S),
		word(0, 0xf12f, "Funknown $F12F", S),
		word(0, 0x6ff3, "MOV     R15,R15", S),
	});
}

TEST(Sh4Dasm, RandomBytesGiveWellFormedResults)
{
	dasm_expect_well_formed_guarded(sh4_disassemble, 2, 50000, true, 0, 1);
}

/* ----- against objdump ----- */

// Where ours and objdump differ on the SH-4 beyond what it shares with the
// SH-2.
const char *sh4_allowed(const dasmref_pair &pair)
{
	// Differences shared with the SH-2 are tried first. A non-null string is the reason a mismatch
	// is accepted.
	if (const char *reason = sh_allowed(pair, true))
		return reason;
	const std::string &ours = pair.ours, &ref = pair.reference;
	// The space after each mnemonic matters: "fmov " does not match a reference that itself prints
	// "fmov.s".
	if (dasmref_starts_with(ours, "fmov.s ") && dasmref_starts_with(ref, "fmov "))
		return "FMOV prints its single-precision form .S; the reference leaves the size to FPSCR.SZ";
	// The comma picks out SGR as the destination: "ldc r3,sgr" matches, while the store "stc
	// sgr,r3" does not and gets no excuse here.
	if (dasmref_starts_with(ours, "??????") && ref.find(",sgr") != std::string::npos)
		return "there is no LDC or LDC.L to SGR, only the stores";
	if (dasmref_starts_with(ours, "fsca ") && dasmref_starts_with(ref, "fsca "))
		return "FSCA names the even single register of the pair, FRn; the reference names the pair DRn";
	// The Forms table pins this down with 0xf1ad, which prints DR1 although the number is odd.
	if ((dasmref_starts_with(ours, "fcnvsd ") || dasmref_starts_with(ours, "fcnvds ")) && dasmref_starts_with(ref, ".word"))
		return "FCNVSD and FCNVDS print any register number; the reference rejects the odd ones";
	// No rule matched, so the difference has no excuse.
	return nullptr;
}

// Every word in a slot of its own, against "objdump -m sh4 -EL".
TEST(Sh4Dasm, MatchesObjdump)
{
	std::string objdump = dasmref_objdump_for("sh4", { "objdump", "sh4-linux-gnu-objdump" });
	DASMREF_REQUIRE(objdump, "objdump for sh4", "binutils-multiarch");
	sh_expect_matches_objdump(objdump, "sh4", sh4_disassemble, true, 0x8c000000, sh4_allowed, "SH-4, every word");
}

}
