// Tests of the PowerPC disassembler.
#include "emu/cpu/powerpc/ppcdasm.h"

#include "dasmtest/dasmtest.h"

#include <gtest/gtest.h>

namespace {

using namespace dasm_word;

dasm_case word(uint32_t pc, uint32_t op, const char *text, uint32_t flags)
{
	return { pc, dasm_be32({ op }), text, 4 | flags, {} };
}

TEST(PpcDasm, Forms)
{
	dasm_expect_cases(ppc_disassemble, 4, {
		word(0, 0x00000000, "?", S),
		word(0, 0x60000000, "nop       ", S),
		word(0, 0x4e800020, "blr       ", S),
		word(0, 0x4e800021, "blrl      ", S),
		word(0, 0x4e800420, "bctr      ", S),
		word(0, 0x4d820020, "beqlr     ", S),
		word(0, 0x4c9a0020, "bnelr     cr6", S),
		// BO 0-3 and 8-11 are left to the table: bclr returns, bclrl calls
		word(0, 0x4c000020, "bclr      0x00,cr0[lt]", OUT),
		word(0, 0x4c000021, "bclrl     0x00,cr0[lt]", OVER),
		word(0x1000, 0x48000101, "bl        0x00001100", OVER),
		word(0x1000, 0x4bfffffc, "b         0x00000FFC", S),
		word(0x1000, 0x48000102, "ba        0x00000100", S),
		word(0x1000, 0x4182fff0, "beq       0x00000FF0", S),
		word(0x1000, 0x419a0010, "beq       cr6,0x00001010", S),
		word(0x1000, 0x42000010, "bdnz      0x00001010", S),
		word(0x1000, 0x40000011, "bcl       0x00,cr0[lt],0x00001010", OVER),
		word(0x1000, 0x42800010, "b         0x00001010", S),
		word(0, 0x7c0802a6, "mfspr     r0,lr", S),
		word(0, 0x7c7f42a6, "mfspr     r3,pvr", S),
		word(0, 0x7c7a82a6, "mfspr     r3,dbat1u", S),
		word(0, 0x7c641aa6, "mfspr     r3,100", S),
		word(0, 0x7c7083a6, "mtspr     ibat0u,r3", S),
		word(0, 0x7c7b83a6, "mtspr     dbat1l,r3", S),
		word(0, 0x7c633286, "mfdcr     r3,dmasa0", S),
		word(0, 0x38600010, "li        r3,0x00000010", S),
		word(0, 0x3860fff0, "li        r3,0xFFFFFFF0", S),
		word(0, 0x38630010, "addi      r3,r3,0x0010", S),
		word(0, 0x3863fff0, "addi      r3,r3,-0x0010", S),
		word(0, 0x3c601234, "li        r3,0x12340000", S),
		word(0, 0x3c63ffff, "addi      r3,r3,0xFFFF0000", S),
		word(0, 0x64631234, "ori       r3,r3,0x12340000", S),
		word(0, 0x7c632378, "or        r3,r3,r4", S),
		word(0, 0x7c832378, "mr        r3,r4", S),
		word(0, 0x7c8320f9, "not.      r3,r4", S),
		word(0, 0x7c641850, "sub       r3,r3,r4", S),
		word(0, 0x7c641c11, "subco.    r3,r3,r4", S),
		word(0, 0x7c632214, "add       r3,r3,r4", S),
		word(0, 0x7c632615, "addo.     r3,r3,r4", S),
		word(0, 0x5463103a, "rlwinm    r3,r3,2,0xFFFFFFFC", S),
		word(0, 0x5463003e, "rlwinm    r3,r3,0xFFFFFFFF", S),
		word(0, 0x5463f87e, "rlwinm    r3,r3,31,0x7FFFFFFF", S),
		word(0, 0x5083e707, "rlwimi.   r3,r4,28,0xF000000F", S),
		word(0, 0x80640010, "lwz       r3,0x0010(r4)", S),
		word(0, 0x8060fff0, "lwz       r3,0xFFFFFFF0", S),
		word(0, 0x9421fff0, "stwu      r1,-0x0010(r1)", S),
		word(0, 0x7c0004ac, "sync      ", S),
		word(0, 0x44000002, "sc        ", S),
		word(0, 0x2c030000, "cmpi      r3,0x0000", S),
		word(0, 0x2f830010, "cmpi      cr7,r3,0x0010", S),
		word(0, 0x7c032000, "cmp       r3,r4", S),
		word(0, 0x4c421382, "cror      cr0[eq],cr0[eq],cr0[eq]", S),
		word(0, 0xfc20102a, "fadd      f1,f0,f2", S),
		word(0, 0xfc2010fa, "fmadd     f1,f0,f3,f2", S),
		word(0, 0xfc20048e, "mffs      f1", S),
		word(0, 0x7c6004aa | (4u << 16), "lswi      r3,r4,32", S),
		word(0, 0x7c6ff120, "mtcrf     0xFF,r3", S),
		word(0, 0x7c6004a6 | (5u << 16), "mfsr      r3,sr5", S),
		word(0, 0x7c611670, "srawi     r1,r3,2", S),
		word(0, 0xfff00000, "?", S),
	});
}

TEST(PpcDasm, CoreEntryReadsABigEndianWord)
{
	dasm_expect_cases(ppc_core_disassemble, 4, { word(0x1000, 0x48000101, "bl        0x00001100", OVER) });
}

TEST(PpcDasm, RandomBytesGiveWellFormedResults)
{
	dasm_expect_well_formed_guarded(ppc_disassemble, 4, 50000);
}

}
