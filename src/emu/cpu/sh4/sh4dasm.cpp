// sh4dasm.cpp - Hitachi SH-4 disassembler. Groups that print as on the SH-2
// go through its decoder; words without a form print "??????  $xxxx".
#include "emu/cpu/sh4/sh4dasm.h"

#include "emu/cpu/sh2/sh2dasm.h"

#include <cstdio>

namespace {

// The names serve for the floating-point registers too: group15's forms put an F or D before them,
// so R3 prints as FR3 or DR3.
const char *const regs[16] = { "R0", "R1", "R2",  "R3",  "R4",  "R5",  "R6",  "R7",
	                           "R8", "R9", "R10", "R11", "R12", "R13", "R14", "R15" };

// Marks a call for the debugger's step over. The extra instruction is the delay slot, which runs
// before the jump takes effect.
const uint32_t CALL = DASM_STEP_OVER | DASM_OVER_EXTRA_1;

// Forms indexed by a field, with one operand Rn; null for none.
bool form1(char *buffer, const char *const *forms, unsigned index, const char *rn)
{
	// The null test has to come first, since the table entry is itself the format string. Each
	// form must hold exactly one %s, for rn.
	if (forms[index] == nullptr)
		return false;
	sprintf(buffer, forms[index], rn);
	return true;
}

// Control registers by (w >> 4) & 7 of STC, STC.L, LDC, LDC.L.
const char *const control_names[8] = { "SR", "GBR", "VBR", "SSR", "SPC", nullptr, nullptr, nullptr };

// Returns the debugger flags for the word, 0 for a plain instruction, or 1 if it has no form; in
// that case the buffer is left for the caller to fill.
uint32_t group0(char *buffer, uint32_t w)
{
	const char *rn = regs[(w >> 8) & 15], *rm = regs[(w >> 4) & 15];
	const unsigned m = (w >> 4) & 15;
	switch (w & 15)
	{
		// Bit 7 selects a banked register, numbered by bits 4-6. Without it the same three bits
		// select a control register: 0x0312 prints "STC     GBR,R3".
		case 2:
			if (w & 0x80)
				sprintf(buffer, "STC     %s_BANK,%s", regs[m & 7], rn);
			else if (control_names[m & 7] != nullptr)
				sprintf(buffer, "STC     %s,%s", control_names[m & 7], rn);
			else
				return 1;
			return 0;
		case 3:
		{
			static const char *const forms[16] = { "BSRF    %s", nullptr, "BRAF    %s", nullptr, nullptr, nullptr,
				                                   nullptr, nullptr, "PREF    @%s", "OCBI    @%s", "OCBP    @%s",
				                                   "OCBWB   @%s", "MOVCA.L R0,@%s" };
			return form1(buffer, forms, m, rn) ? 0 : 1;
		}
		case 4: sprintf(buffer, "MOV.B   %s,@(R0,%s)", rm, rn); return 0;
		case 5: sprintf(buffer, "MOV.W   %s,@(R0,%s)", rm, rn); return 0;
		case 6: sprintf(buffer, "MOV.L   %s,@(R0,%s)", rm, rn); return 0;
		case 7: sprintf(buffer, "MUL.L   %s,%s", rm, rn); return 0;
		case 8:
		{
			static const char *const names[8] = { "CLRT", "SETT", "CLRMAC", "LDTLB", "CLRS", "SETS", nullptr, nullptr };
			// Bits 4-6 alone select the name; bit 7 and the Rn field are not looked at.
			if (names[m & 7] == nullptr)
				return 1;
			sprintf(buffer, "%s", names[m & 7]);
			return 0;
		}
		case 9:
			switch (w & 0x30)
			{
				case 0x00: sprintf(buffer, "NOP"); return 0;
				case 0x10: sprintf(buffer, "DIV0U"); return 0;
				case 0x20: sprintf(buffer, "MOVT    %s", rn); return 0;
				default: return 1;
			}
		case 10:
		{
			static const char *const forms[8] = { "STS     MACH,%s", "STS     MACL,%s", "STS     PR,%s", "STC     SGR,%s",
				                                  nullptr, "STS     FPUL,%s", "STS     FPSCR,%s", "STC     DBR,%s" };
			return form1(buffer, forms, m & 7, rn) ? 0 : 1;
		}
		case 11:
			switch (w & 0x30)
			{
				// A return carries the step-out flag, so the debugger can tell where a subroutine
				// or, with RTE, an exception handler ends.
				case 0x00: sprintf(buffer, "RTS"); return DASM_STEP_OUT;
				case 0x10: sprintf(buffer, "SLEEP"); return 0;
				case 0x20: sprintf(buffer, "RTE"); return DASM_STEP_OUT;
				default: return 1;
			}
		case 12: sprintf(buffer, "MOV.B   @(R0,%s),%s", rm, rn); return 0;
		case 13: sprintf(buffer, "MOV.W   @(R0,%s),%s", rm, rn); return 0;
		case 14: sprintf(buffer, "MOV.L   @(R0,%s),%s", rm, rn); return 0;
		case 15: sprintf(buffer, "MAC.L   @%s+,@%s+", rn, rm); return 0;
		default: return 1;
	}
}

// System registers by m of STS.L, LDS.L, LDS.
const char *const store_system[16] = { "STS.L   MACH,@-%s", "STS.L   MACL,@-%s", "STS.L   PR,@-%s", "STC.L   SGR,@-%s",
	                                   nullptr, "STS.L   FPUL,@-%s", "STS.L   FPSCR,@-%s", nullptr, nullptr, nullptr,
	                                   nullptr, nullptr, nullptr, nullptr, nullptr, "STC.L   DBR,@-%s" };
// Indexed by all four bits 4-7, unlike control_names, because DBR sits at 15, beyond the reach of
// a three-bit index.
const char *const load_system[16] = { "LDS.L   @%s+,MACH", "LDS.L   @%s+,MACL", "LDS.L   @%s+,PR", nullptr,
	                                  nullptr, "LDS.L   @%s+,FPUL", "LDS.L   @%s+,FPSCR", nullptr, nullptr, nullptr,
	                                  nullptr, nullptr, nullptr, nullptr, nullptr, "LDC.L   @%s+,DBR" };
const char *const lds_system[16] = { "LDS     %s,MACH", "LDS     %s,MACL", "LDS     %s,PR", nullptr,
	                                 nullptr, "LDS     %s,FPUL", "LDS     %s,FPSCR", nullptr, nullptr, nullptr,
	                                 nullptr, nullptr, nullptr, nullptr, nullptr, "LDC     %s,DBR" };

// Forms of the shift groups (d4 0, 1, 4, 5, 8, 9, 11) by k = bits 4-5.
const char *const shifts[16][4] = {
	{ "SHLL    %s", "DT      %s", "SHAL    %s", nullptr },    { "SHLR    %s", "CMP/PZ  %s", "SHAR    %s", nullptr },
	{},                                                       {},
	{ "ROTL    %s", nullptr, "ROTCL   %s", nullptr },         { "ROTR    %s", "CMP/PL  %s", "ROTCR   %s", nullptr },
	{},                                                       {},
	{ "SHLL2   %s", "SHLL8   %s", "SHLL16  %s", nullptr },    { "SHLR2   %s", "SHLR8   %s", "SHLR16  %s", nullptr },
	{},                                                       { "JSR     %s", "TAS     %s", "JMP     %s", nullptr },
	{},                                                       {},
	{},                                                       {},
};

// Follows group0's convention for the result: flags, 0, or 1 for no form. The low four bits select
// the kind of instruction, and bits 4-7 its register or variant.
uint32_t group4(char *buffer, uint32_t w)
{
	const char *rn = regs[(w >> 8) & 15], *rm = regs[(w >> 4) & 15];
	const unsigned m = (w >> 4) & 15, k = (w >> 4) & 3, d4 = w & 15;
	switch (d4)
	{
		case 0: case 1: case 4: case 5: case 8: case 9: case 11:
			// Only bits 4-5 select the form. The null fourth column gives 1 for k = 3, as do the
			// gaps in the ROTL and ROTR rows.
			if (!form1(buffer, shifts[d4], k, rn))
				return 1;
			// Of the three forms in row 11 only JSR (k = 0) is a call; TAS and JMP get no flags.
			return d4 == 11 && k == 0 ? CALL : 0;
		case 2:
			// the banked registers also store through this form
			if (form1(buffer, store_system, m, rn))
				return 0;
			if (!(w & 0x80))
				return 1;
			sprintf(buffer, "STC.L   %s_BANK,@-%s", regs[m & 7], rn);
			return 0;
		case 6: return form1(buffer, load_system, m, rn) ? 0 : 1;
		case 10: return form1(buffer, lds_system, m, rn) ? 0 : 1;
		// As in group0, bit 7 means a banked register and otherwise the control register's name,
		// null for 5 to 7. Cases 7 and 14 decode their field the same way.
		case 3:
			if (w & 0x80)
				sprintf(buffer, "STC.L   %s_BANK,@-%s", regs[m & 7], rn);
			else if (control_names[m & 7] != nullptr)
				sprintf(buffer, "STC.L   %s,@-%s", control_names[m & 7], rn);
			else
				return 1;
			return 0;
		case 7:
			if (w & 0x80)
				sprintf(buffer, "LDC.L   @%s+,%s_BANK", rn, regs[m & 7]);
			else if (control_names[m & 7] != nullptr)
				sprintf(buffer, "LDC.L   @%s+,%s", rn, control_names[m & 7]);
			else
				return 1;
			return 0;
		case 14:
			if (w & 0x80)
				sprintf(buffer, "LDC     %s,%s_BANK", rn, regs[m & 7]);
			else if (control_names[m & 7] != nullptr)
				sprintf(buffer, "LDC     %s,%s", rn, control_names[m & 7]);
			else
				return 1;
			return 0;
		case 12: sprintf(buffer, "SHAD    %s,%s", rm, rn); return 0;
		case 13: sprintf(buffer, "SHLD    %s,%s", rm, rn); return 0;
		case 15: sprintf(buffer, "MAC.W   @%s+,@%s+", rm, rn); return 0;
		default: return 1;
	}
}

void group15(char *buffer, uint32_t w)
{
	const unsigned n = (w >> 8) & 15, m = (w >> 4) & 15;
	const char *fn = regs[n], *fm = regs[m];
	// Every form takes the m register first and the n register second, whether it is an address or
	// a floating-point register. The FPU's precision and size modes are not in the word, so
	// single-precision names are printed throughout.
	static const char *const two[16] = {
		"FADD    F%s, F%s",      "FSUB    F%s, F%s",     "FMUL    F%s, F%s",      "FDIV    F%s, F%s",
		"FCMP/EQ    F%s, F%s",   "FCMP/GT    F%s, F%s",  "FMOV.S  @(R0,%s),F%s", "FMOV.S  F%s, @(R0,%s)",
		"FMOV.S  @%s, F%s",      "FMOV.S  @%s+, F%s",    "FMOV.S  F%s, @%s",     "FMOV.S  F%s, @-%s",
		"FMOV.S  F%s, F%s",      nullptr,                "FMAC    FR0, F%s,F%s", nullptr,
	};
	// Null entries are 13, which has its own table by m below, and 15, which falls through to
	// "Funknown".
	const unsigned d4 = w & 15;
	if (two[d4] != nullptr)
	{
		sprintf(buffer, two[d4], fm, fn);
		return;
	}
	if (d4 == 13)
	{
		static const char *const one[12] = {
			"FSTS    FPUL, F%s", "FLDS    F%s, FPUL", "FLOAT   FPUL, F%s", "FTRC    F%s, FPUL",
			"FNEG    F%s",       "FABS    F%s",       "FSQRT   F%s",       "FSRRA   F%s",
			"FLDI0   F%s",       "FLDI1   F%s",       "FCNVSD  FPUL, D%s", "FCNVDS  D%s, FPUL",
		};
		if (m < 12)
		{
			sprintf(buffer, one[m], fn);
			return;
		}
		if (m == 14)
		{
			// The n field holds two vector numbers: its low two bits the first operand, its high
			// two the second. n = 9 prints FV4, FV8.
			sprintf(buffer, "FIPR    FV%d, FV%d", int((n & 3) * 4), int(n & 12));
			return;
		}
		if (m == 15)
		{
			// With m = 15 the n field picks the instruction, tested from its lowest bit: even is
			// FSCA on a register pair, low bits 01 are FTRV, and low bits 11 leave n = 3 for FSCHG
			// and n = 11 for FRCHG.
			if (!(w & 0x100))
				sprintf(buffer, "FSCA   FPUL, F%s", regs[n & 14]);
			else if (!(w & 0x200))
				sprintf(buffer, "FTRV    XMTRX, FV%d", int(n & 12));
			else if ((w & 0xc00) == 0x000)
				sprintf(buffer, "FSCHG");
			else if ((w & 0xc00) == 0x800)
				sprintf(buffer, "FRCHG");
			else
				sprintf(buffer, "Funknown $%04X", w);
			return;
		}
	}
	sprintf(buffer, "Funknown $%04X", w);
}

}

DASM_ENTRY(sh4_disassemble)
{
	// Instructions are 16 bits, low byte first: the bytes 0B 00 make 0x000B, RTS.
	const uint32_t w = uint32_t(oprom[1]) << 8 | oprom[0];
	const unsigned d8 = w & 0xff;
	const char *rn = regs[(w >> 8) & 15];
	// The shared decoder gets the first try. A result other than 0 means it has printed the word,
	// and the 2 added is the instruction's length in bytes.
	if (uint32_t result = sh2_disassemble_shared(buffer, pc, w, regs))
		return 2 | result;
	uint32_t flags = 0;
	switch (w >> 12)
	{
		case 0: flags = group0(buffer, w); break;
		case 4: flags = group4(buffer, w); break;
		// PC counts as the instruction's address plus 4, and the displacement is in words: at
		// 0x8C010002 a d8 of 3 loads from 0x8C01000C.
		case 9: sprintf(buffer, "MOV.W   @($%04X,PC),%s [%08X]", d8 * 2, rn, pc + 4 + d8 * 2); break;
		// For long operands the base is rounded down to a multiple of 4, since an instruction may
		// sit at an address that is only even. At 0x8C010002 a d8 of 3 gives 0x8C010004 + 12 =
		// 0x8C010010.
		case 12: sprintf(buffer, "MOVA    @($%04X,PC),R0 [%08X]", d8 * 4, d8 * 4 + ((pc + 4) & ~3u)); break;
		case 13: sprintf(buffer, "MOV.L   @($%04X,PC),%s [%08X]", d8 * 4, rn, d8 * 4 + ((pc + 4) & ~3u)); break;
		// Takes the top digits left over by the shared decoder and the cases above. group15 prints
		// something for every word, so flags stays 0.
		default: group15(buffer, w); break;
	}
	// 1 marks an encoding without a form
	if (flags == 1)
	{
		sprintf(buffer, "??????  $%04X", w);
		// The marker must not reach the result, where its bit would be mixed into the length.
		flags = 0;
	}
	return 2 | DASM_SUPPORTED | flags;
}
