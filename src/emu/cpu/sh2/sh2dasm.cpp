// sh2dasm.cpp - Hitachi SH-1/SH-2 disassembler.
#include "emu/cpu/sh2/sh2dasm.h"

#include <cstdio>

namespace {

// Register 15 is the stack pointer and is printed as SP.
const char *const sh2_regs[16] = { "R0", "R1", "R2",  "R3",  "R4",  "R5",  "R6",  "R7",
	                               "R8", "R9", "R10", "R11", "R12", "R13", "R14", "SP" };

// Marks a subroutine call: the debugger steps over it and over one further instruction, the one in
// the delay slot.
const uint32_t CALL = DASM_STEP_OVER | DASM_OVER_EXTRA_1;

// Decodes in two passes. The fixed forms are matched on six bits; the indexed ones carry a
// register in bits 4-7, so only the low four bits can identify them. For 0x0126 the first pass
// finds nothing and the second prints MOV.L R2,@(R0,R1).
uint32_t group0(char *buffer, uint32_t w, const char *const *regs)
{
	const char *rn = regs[(w >> 8) & 15], *rm = regs[(w >> 4) & 15];
	switch (w & 0x3f)
	{
		case 0x02: sprintf(buffer, "STC     SR,%s", rn); return 0;
		case 0x03: sprintf(buffer, "BSRF    %s", rn); return 0;
		case 0x08: sprintf(buffer, "CLRT"); return 0;
		case 0x09: sprintf(buffer, "NOP"); return 0;
		case 0x0a: sprintf(buffer, "STS     MACH,%s", rn); return 0;
		case 0x0b: sprintf(buffer, "RTS"); return DASM_STEP_OUT;
		case 0x12: sprintf(buffer, "STC     GBR,%s", rn); return 0;
		case 0x18: sprintf(buffer, "SETT"); return 0;
		case 0x19: sprintf(buffer, "DIV0U"); return 0;
		case 0x1a: sprintf(buffer, "STS     MACL,%s", rn); return 0;
		case 0x1b: sprintf(buffer, "SLEEP"); return 0;
		case 0x22: sprintf(buffer, "STC     VBR,%s", rn); return 0;
		case 0x23: sprintf(buffer, "BRAF    %s", rn); return 0;
		case 0x28: sprintf(buffer, "CLRMAC"); return 0;
		case 0x29: sprintf(buffer, "MOVT    %s", rn); return 0;
		case 0x2a: sprintf(buffer, "STS     PR,%s", rn); return 0;
		case 0x2b: sprintf(buffer, "RTE"); return DASM_STEP_OUT;
		default: break;
	}
	switch (w & 15)
	{
		case 4: sprintf(buffer, "MOV.B   %s,@(R0,%s)", rm, rn); break;
		case 5: sprintf(buffer, "MOV.W   %s,@(R0,%s)", rm, rn); break;
		case 6: sprintf(buffer, "MOV.L   %s,@(R0,%s)", rm, rn); break;
		case 7: sprintf(buffer, "MUL.L   %s,%s", rm, rn); break;
		case 12: sprintf(buffer, "MOV.B   @(R0,%s),%s", rm, rn); break;
		case 13: sprintf(buffer, "MOV.W   @(R0,%s),%s", rm, rn); break;
		case 14: sprintf(buffer, "MOV.L   @(R0,%s),%s", rm, rn); break;
		case 15: sprintf(buffer, "MAC.L   @%s+,@%s+", rn, rm); break;
		default: sprintf(buffer, "??????  $%04X", w); break;
	}
	return 0;
}

uint32_t group4(char *buffer, uint32_t w, const char *const *regs)
{
	// The index is the low six bits of the word, and each form takes the one register in bits
	// 8-11. A null entry is either MAC.W, recognised below by its low four bits, or a word with no
	// instruction.
	static const char *const forms[64] = {
		"SHLL    %s",       "SHLR    %s",      "STS.L   MACH,@-%s", "STC.L   SR,@-%s",
		"ROTL    %s",       "ROTR    %s",      "LDS.L   @%s+,MACH", "LDC.L   @%s+,SR",
		"SHLL2   %s",       "SHLR2   %s",      "LDS     %s,MACH",   "JSR     %s",
		nullptr,            nullptr,           "LDC     %s,SR",     nullptr,
		"DT      %s",       "CMP/PZ  %s",      "STS.L   MACL,@-%s", "STC.L   GBR,@-%s",
		nullptr,            "CMP/PL  %s",      "LDS.L   @%s+,MACL", "LDC.L   @%s+,GBR",
		"SHLL8   %s",       "SHLR8   %s",      "LDS     %s,MACL",   "TAS     %s",
		nullptr,            nullptr,           "LDC     %s,GBR",    nullptr,
		"SHAL    %s",       "SHAR    %s",      "STS.L   PR,@-%s",   "STC.L   VBR,@-%s",
		"ROTCL   %s",       "ROTCR   %s",      "LDS.L   @%s+,PR",   "LDC.L   @%s+,VBR",
		"SHLL16  %s",       "SHLR16  %s",      "LDS     %s,PR",     "JMP     %s",
		nullptr,            nullptr,           "LDC     %s,VBR",    nullptr,
	};
	const uint32_t low = w & 0x3f;
	if (forms[low] != nullptr)
	{
		sprintf(buffer, forms[low], regs[(w >> 8) & 15]);
		// Of the forms in the table only JSR returns to the next code, so JMP carries no flag:
		// 0x410B prints JSR R1 and is marked as a call.
		return low == 0x0b ? CALL : 0;
	}
	if ((w & 15) == 15)
		sprintf(buffer, "MAC.W   @%s+,@%s+", regs[(w >> 4) & 15], regs[(w >> 8) & 15]);
	else
		sprintf(buffer, "??????  $%04X", w);
	return 0;
}

}

// Each group decoded here returns at least DASM_SUPPORTED, unknown words included, so a result of
// 0 tells the caller that the buffer is untouched and the word is its own to decode. The register
// names are a parameter so that another core can supply its own.
uint32_t sh2_disassemble_shared(char *buffer, uint32_t pc, uint32_t w, const char *const *regs)
{
	const char *rn = regs[(w >> 8) & 15], *rm = regs[(w >> 4) & 15];
	const unsigned d4 = w & 15, i8 = w & 0xff;
	const uint32_t flags = DASM_SUPPORTED;
	switch (w >> 12)
	{
		// The four-bit displacement counts units of the access size, so it is multiplied to print
		// bytes: 3 appears as $0C.
		case 1: sprintf(buffer, "MOV.L   %s,@($%02X,%s)", rm, d4 * 4, rn); return flags;
		case 2:
		{
			static const char *const forms[16] = {
				"MOV.B   %s,@%s",  "MOV.W   %s,@%s",  "MOV.L   %s,@%s",  nullptr,
				"MOV.B   %s,@-%s", "MOV.W   %s,@-%s", "MOV.L   %s,@-%s", "DIV0S   %s,%s",
				"TST     %s,%s",   "AND     %s,%s",   "XOR     %s,%s",   "OR      %s,%s",
				"CMP/STR %s,%s",   "XTRCT   %s,%s",   "MULU.W  %s,%s",   "MULS.W  %s,%s",
			};
			if (forms[d4] != nullptr)
				sprintf(buffer, forms[d4], rm, rn);
			else
				sprintf(buffer, "??????  $%04X", w);
			return flags;
		}
		case 3:
		{
			static const char *const forms[16] = {
				"CMP/EQ  %s,%s", "??????  %s,%s", "CMP/HS  %s,%s", "CMP/GE  %s,%s",
				"DIV1    %s,%s", "DMULU.L %s,%s", "CMP/HI  %s,%s", "CMP/GT  %s,%s",
				"SUB     %s,%s", "??????  %s,%s", "SUBC    %s,%s", "SUBV    %s,%s",
				"ADD     %s,%s", "DMULS.L %s,%s", "ADDC    %s,%s", "ADDV    %s,%s",
			};
			// The two unused codes also hold two string fields, so this call needs no test for
			// null.
			sprintf(buffer, forms[d4], rm, rn);
			return flags;
		}
		case 5: sprintf(buffer, "MOV.L   @($%02X,%s),%s", d4 * 4, rm, rn); return flags;
		case 6:
		{
			static const char *const forms[16] = {
				"MOV.B   @%s,%s",  "MOV.W   @%s,%s",  "MOV.L   @%s,%s",  "MOV     %s,%s",
				"MOV.B   @%s+,%s", "MOV.W   @%s+,%s", "MOV.L   @%s+,%s", "NOT     %s,%s",
				"SWAP.B  %s,%s",   "SWAP.W  %s,%s",   "NEGC    %s,%s",   "NEG     %s,%s",
				"EXTU.B  %s,%s",   "EXTU.W  %s,%s",   "EXTS.B  %s,%s",   "EXTS.W  %s,%s",
			};
			sprintf(buffer, forms[d4], rm, rn);
			return flags;
		}
		// The immediate is printed as its raw byte, so adding -1 shows as #$FF.
		case 7: sprintf(buffer, "ADD     #$%02X,%s", i8, rn); return flags;
		case 8:
		{
			// Branches count in words from the address four bytes on. The byte 0xFE is -2, so at
			// 0x1000 the target is 0x1000 + 4 - 4, the branch itself.
			const uint32_t target = pc + 4 + uint32_t(int32_t(int8_t(i8)) * 2);
			switch ((w >> 8) & 15)
			{
				// In these forms the register sits in bits 4-7 and the displacement in the low
				// four bits, which is why rm is printed even as the base of a store.
				case 0: sprintf(buffer, "MOV.B   R0,@($%02X,%s)", d4, rm); break;
				case 1: sprintf(buffer, "MOV.W   R0,@($%02X,%s)", d4 * 2, rm); break;
				case 4: sprintf(buffer, "MOV.B   @($%02X,%s),R0", d4, rm); break;
				case 5: sprintf(buffer, "MOV.W   @($%02X,%s),R0", d4 * 2, rm); break;
				case 8: sprintf(buffer, "CMP/EQ  #$%02X,R0", i8); break;
				case 9: sprintf(buffer, "BT      $%08X", target); break;
				case 11: sprintf(buffer, "BF      $%08X", target); break;
				case 13: sprintf(buffer, "BTS     $%08X", target); break;
				case 15: sprintf(buffer, "BFS     $%08X", target); break;
				default: sprintf(buffer, "invalid $%04X", w); break;
			}
			return flags;
		}
		case 10: case 11:
		{
			int32_t displacement = int32_t(w & 0xfff);
			// Extends the sign of the 12-bit field by hand: 0xFFE becomes -2 and 0x7FF stays 2047.
			if (displacement & 0x800)
				displacement -= 0x1000;
			sprintf(buffer, (w >> 12) == 10 ? "BRA     $%08X" : "BSR     $%08X", pc + 4 + uint32_t(displacement * 2));
			return (w >> 12) == 11 ? flags | CALL : flags;
		}
		case 12:
		{
			static const char *const forms[16] = {
				"MOV.B   R0,@($%02X,GBR)", "MOV.W   R0,@($%04X,GBR)", "MOV.L   R0,@($%04X,GBR)", "TRAPA   #$%02X",
				"MOV.B   @($%02X,GBR),R0", "MOV.W   @($%04X,GBR),R0", "MOV.L   @($%04X,GBR),R0", nullptr,
				"TST     #$%02X,R0",       "AND     #$%02X,R0",       "XOR     #$%02X,R0",       "OR      #$%02X,R0",
				"TST.B   #$%02X,@(R0,GBR)", "AND.B   #$%02X,@(R0,GBR)", "XOR.B   #$%02X,@(R0,GBR)",
				"OR.B    #$%02X,@(R0,GBR)",
			};
			// Turns the displacement into bytes for the GBR forms and leaves immediates alone: in
			// 0xC210 the field 0x10 is scaled by 4 and printed as $0040.
			static const uint8_t scale[16] = { 1, 2, 4, 1, 1, 2, 4, 4, 1, 1, 1, 1, 1, 1, 1, 1 };
			const unsigned n = (w >> 8) & 15;
			// The one null entry is MOVA, which is left for the caller to print.
			if (forms[n] == nullptr)
				return 0;
			sprintf(buffer, forms[n], i8 * scale[n]);
			// TRAPA returns like a call but has no delay slot, so it is marked for stepping over
			// without the extra instruction.
			return n == 3 ? flags | DASM_STEP_OVER : flags;
		}
		case 14: sprintf(buffer, "MOV     #$%02X,%s", i8, rn); return flags;
		default: return 0;
	}
}

DASM_ENTRY(sh2_disassemble)
{
	// The word is put together from bytes, high byte first, so the result does not depend on the
	// host's byte order.
	const uint32_t w = uint32_t(oprom[0]) << 8 | oprom[1];
	const char *rn = sh2_regs[(w >> 8) & 15];
	// The shared groups are tried first, and a nonzero result is final. The 2 added to each result
	// is the instruction's length in bytes.
	if (uint32_t result = sh2_disassemble_shared(buffer, pc, w, sh2_regs))
		return 2 | result;
	uint32_t flags = 0;
	switch (w >> 12)
	{
		case 0: flags = group0(buffer, w, sh2_regs); break;
		case 4: flags = group4(buffer, w, sh2_regs); break;
		case 9: sprintf(buffer, "MOV.W   @($%04X,PC),%s", (w & 0xff) * 2, rn); break;
		// The other codes of this group were printed by the shared decoder, so only MOVA gets
		// here. Like the two PC-relative loads beside it, it shows the scaled displacement and not
		// the address it leads to.
		case 12: sprintf(buffer, "MOVA    @($%04X,PC),R0", (w & 0xff) * 4); break;
		case 13: sprintf(buffer, "MOV.L   @($%02X,PC),%s", (w & 0xff) * 4, rn); break;
		// Only words with a top nibble of 15 come this far.
		default: sprintf(buffer, "unknown $%04X", w); break;
	}
	return 2 | DASM_SUPPORTED | flags;
}
