// r3kdasm.cpp - R3000 and R3041 disassembler.
#include "emu/cpu/mips/r3kdasm.h"

#include "emu/cpu/mips/mipsdasm.h"

#include <cstdio>

using namespace mips_dasm;

namespace {

// Indexed by the 5-bit rs, rt and rd fields, so 32 entries cover any value. The same table is
// handed to mips1_common, cop1 and load_store, which keeps the spelling uniform across shared and
// local code; register 0 prints as a bare "0".
const char *const gpr[32] = {
	"0",   "r1",  "r2",  "r3",  "r4",  "r5",  "r6",  "r7",  "r8",  "r9",  "r10", "r11", "r12", "r13", "r14", "r15",
	"r16", "r17", "r18", "r19", "r20", "r21", "r22", "r23", "r24", "r25", "r26", "r27", "r28", "r29", "r30", "r31",
};

// Numbers without a name of their own get a cprN text instead of null, because coprocessor prints
// the entry with %s for any rd.
const char *const cop0_names[32] = {
	"Index",  "Random", "EntryLo", "cpr3",   "Context", "cpr5",   "cpr6",   "cpr7",
	"BadVAddr", "cpr9", "EntryHi", "cpr11",  "SR",      "Cause",  "EPC",    "PRId",
	"cpr16",  "cpr17",  "cpr18",   "cpr19",  "cpr20",   "cpr21",  "cpr22",  "cpr23",
	"cpr24",  "cpr25",  "cpr26",   "cpr27",  "cpr28",   "cpr29",  "cpr30",  "cpr31",
};

// Data register names of coprocessors 0 to 3.
const char *const *const cop_names[4] = { cop0_names, fpr_names, cpr_names, cpr_names };

// Step flags of the linking jumps and branches. The extra instruction accounts for the delay slot,
// which runs before the callee and is not where the call returns to.
const uint32_t CALL = DASM_STEP_OVER | DASM_OVER_EXTRA_1;

// Ops that the R3000 does not have, by name; null for the others.
const char *const later_ops[64] = {
	nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
	nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
	nullptr, nullptr, nullptr, nullptr, "beql",  "bnel",  "blezl", "bgtzl",
	nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
	nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
	nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "cache",
	"ll",    nullptr, nullptr, nullptr, "ldc0",  "ldc1",  "ldc2",  "ldc3",
	"sc",    nullptr, nullptr, nullptr, "sdc0",  "sdc1",  "sdc2",  "sdc3",
};

// Loads and stores by op - 32.
const memory_form memory_ops[32] = {
	{ "lb", gpr },         { "lh", gpr },         { "lwl", gpr },        { "lw", gpr },
	{ "lbu", gpr },        { "lhu", gpr },        { "lwr", gpr },        { nullptr, nullptr },
	{ "sb", gpr },         { "sh", gpr },         { "swl", gpr },        { "sw", gpr },
	{ nullptr, nullptr },  { nullptr, nullptr },  { "swr", gpr },        { nullptr, nullptr },
	{ nullptr, nullptr },  { "lwc1", fpr_names }, { "lwc2", cpr_names }, { "lwc3", cpr_names },
	{ nullptr, nullptr },  { nullptr, nullptr },  { nullptr, nullptr },  { nullptr, nullptr },
	{ nullptr, nullptr },  { "swc1", fpr_names }, { "swc2", cpr_names }, { "swc3", cpr_names },
	{ nullptr, nullptr },  { nullptr, nullptr },  { nullptr, nullptr },  { nullptr, nullptr },
};

// Indexed by function - 32. The two nulls are functions 40 and 41, which special prints as data
// words.
const char *const alu_ops[12] = { "add", "addu", "sub", "subu", "and", "or", "xor", "nor", nullptr, nullptr, "slt", "sltu" };

// Formats major op 0 by its low six bits and returns only the step flags; the length and
// DASM_SUPPORTED are added by r3000_disassemble_word.
uint32_t special(char *buffer, uint32_t op)
{
	const char *d = gpr[rd(op)], *s = gpr[rs(op)], *t = gpr[rt(op)];
	const uint32_t function = op & 63;
	switch (function)
	{
		case 0:
			// The all-zero word would decode as a shift of register 0 by 0. Only that exact word
			// becomes nop: 00000140h still prints as "sll    0,0,5".
			if (op == 0)
				sprintf(buffer, "nop");
			else
				sprintf(buffer, "sll    %s,%s,%d", d, t, int(sa(op)));
			return 0;
		case 2: sprintf(buffer, "srl    %s,%s,%d", d, t, int(sa(op))); return 0;
		case 3: sprintf(buffer, "sra    %s,%s,%d", d, t, int(sa(op))); return 0;
		// In the variable shifts the value (rt) is printed before the count (rs), the reverse of
		// the s, t order of the arithmetic ops below.
		case 4: sprintf(buffer, "sllv   %s,%s,%s", d, t, s); return 0;
		case 6: sprintf(buffer, "srlv   %s,%s,%s", d, t, s); return 0;
		case 7: sprintf(buffer, "srav   %s,%s,%s", d, t, s); return 0;
		// A jump through r31, the link register, is taken as a return; through another register it
		// is a plain jump and carries no flag.
		case 8: sprintf(buffer, "jr     %s", s); return rs(op) == 31 ? DASM_STEP_OUT : 0;
		case 9:
			// r31 is the default link register and is left out. Otherwise the target comes first
			// and the link register second: "jalr   r4,r2" jumps to r4 and links in r2.
			if (rd(op) == 31)
				sprintf(buffer, "jalr   %s", s);
			else
				sprintf(buffer, "jalr   %s,%s", s, d);
			return CALL;
		// Stepped over like a call but without the extra instruction, since syscall and break have
		// no delay slot.
		case 12: sprintf(buffer, "syscall"); return DASM_STEP_OVER;
		case 13: sprintf(buffer, "break"); return DASM_STEP_OVER;
		case 15: sprintf(buffer, "sync [invalid]"); return 0;
		case 16: sprintf(buffer, "mfhi   %s", d); return 0;
		case 17: sprintf(buffer, "mthi   %s", s); return 0;
		case 18: sprintf(buffer, "mflo   %s", d); return 0;
		case 19: sprintf(buffer, "mtlo   %s", s); return 0;
		case 24: sprintf(buffer, "mult   %s,%s", s, t); return 0;
		case 25: sprintf(buffer, "multu  %s,%s", s, t); return 0;
		case 26: sprintf(buffer, "div    %s,%s", s, t); return 0;
		case 27: sprintf(buffer, "divu   %s,%s", s, t); return 0;
		case 48: sprintf(buffer, "tge [invalid]"); return 0;
		case 49: sprintf(buffer, "tgeu [invalid]"); return 0;
		case 50: sprintf(buffer, "tlt [invalid]"); return 0;
		case 51: sprintf(buffer, "tltu [invalid]"); return 0;
		case 52: sprintf(buffer, "teq [invalid]"); return 0;
		case 54: sprintf(buffer, "tne [invalid]"); return 0;
		default: break;
	}
	// The range test has to stay in front of the lookup: function - 32 is unsigned and would wrap
	// for smaller values. Function 33 gives entry 1, "addu"; 40 finds null and falls to the data
	// word. The %-7s pads to the same operand column as the literal texts above.
	if (function >= 32 && function < 44 && alu_ops[function - 32] != nullptr)
		sprintf(buffer, "%-7s%s,%s,%s", alu_ops[function - 32], d, s, t);
	else
		sprintf(buffer, "dc.l   $%08x [invalid]", op);
	return 0;
}

// Major op 1, where rt is not a register but selects the condition.
uint32_t regimm(char *buffer, uint32_t pc, uint32_t op)
{
	// Only the first 20 entries are written out; the language fills the remaining 12 with null, so
	// any 5-bit rt may index the table.
	static const char *const later[32] = {
		nullptr, nullptr, "bltzl",  "bgezl",  nullptr, nullptr, nullptr, nullptr,
		"tgei",  "tgeiu", "tlti",   "tltiu",  "teqi",  nullptr, "tnei",  nullptr,
		nullptr, nullptr, "bltzall", "bgezall",
	};
	const char *s = gpr[rs(op)];
	const uint32_t target = branch_target(pc, op);
	switch (rt(op))
	{
		case 0: sprintf(buffer, "bltz   %s,$%08x", s, target); return 0;
		case 1: sprintf(buffer, "bgez   %s,$%08x", s, target); return 0;
		// The linking forms count as calls although they are conditional, so a step over them runs
		// to the instruction after the delay slot.
		case 16: sprintf(buffer, "bltzal %s,$%08x", s, target); return CALL;
		case 17: sprintf(buffer, "bgezal %s,$%08x", s, target); return CALL;
		default: break;
	}
	if (later[rt(op)] != nullptr)
		sprintf(buffer, "%s [invalid]", later[rt(op)]);
	else
		sprintf(buffer, "dc.l   $%08x [invalid]", op);
	return 0;
}

// Called with z = 0, 2 or 3 (majors 16, 18 and 19); major 17 goes to cop1 instead. It returns no
// flags because none of these encodings links or returns.
void coprocessor(char *buffer, uint32_t pc, uint32_t op, int z)
{
	const char *t = gpr[rt(op)];
	switch (rs(op))
	{
		case 0: sprintf(buffer, "mfc%d   %s,%s", z, t, cop_names[z][rd(op)]); return;
		// Control registers share one name table for all coprocessors, while the data registers of
		// mfc and mtc are named per coprocessor through cop_names.
		case 2: sprintf(buffer, "cfc%d   %s,%s", z, t, ccr_names[rd(op)]); return;
		case 4: sprintf(buffer, "mtc%d   %s,%s", z, t, cop_names[z][rd(op)]); return;
		case 6: sprintf(buffer, "ctc%d   %s,%s", z, t, ccr_names[rd(op)]); return;
		case 8:
			// For coprocessor branches rt selects the form: bit 0 tells true from false, and bit 1
			// marks the later forms, which are named but flagged invalid.
			switch (rt(op))
			{
				case 0: sprintf(buffer, "bc%df   $%08x", z, branch_target(pc, op)); return;
				case 1: sprintf(buffer, "bc%dt   $%08x", z, branch_target(pc, op)); return;
				case 2: sprintf(buffer, "bc%dfl [invalid]", z); return;
				case 3: sprintf(buffer, "bc%dtl [invalid]", z); return;
				default: sprintf(buffer, "dc.l    $%08x [invalid]", op); return;
			}
		default: break;
	}
	// The top bit of rs is bit 25 of the word, which marks a coprocessor operation. With it clear,
	// what is left here is a move encoding not handled above.
	if (rs(op) < 16)
	{
		sprintf(buffer, "dc.l  $%08x [invalid]", op);
		return;
	}
	// The 25 bits below that mark are the operation number. 42000010h has major 16 and bit 25 set,
	// which leaves 16: "rfe".
	const uint32_t u = op & 0x01ffffff;
	// These names belong to coprocessor 0 alone. The same number elsewhere, or an unlisted one
	// here, reaches the generic line: 4A000010h prints "cop2  $0000010".
	if (z == 0)
		switch (u)
		{
			case 1: sprintf(buffer, "tlbr"); return;
			case 2: sprintf(buffer, "tlbwi"); return;
			case 6: sprintf(buffer, "tlbwr"); return;
			case 8: sprintf(buffer, "tlbp"); return;
			case 16: sprintf(buffer, "rfe"); return;
			case 24: sprintf(buffer, "eret [invalid]"); return;
			default: break;
		}
	sprintf(buffer, "cop%d  $%07x", z, u);
}

}

uint32_t r3000_disassemble_word(char *buffer, uint32_t pc, uint32_t op)
{
	const uint32_t major = op >> 26;
	uint32_t flags = 0;
	if (mips1_common(buffer, pc, op, gpr, flags))
		return 4 | DASM_SUPPORTED | flags;
	switch (major)
	{
		case 0: flags = special(buffer, op); break;
		case 1: flags = regimm(buffer, pc, op); break;
		case 16: case 18: case 19: coprocessor(buffer, pc, op, int(major - 16)); break;
		case 17: flags = cop1(buffer, pc, op, gpr); break;
		default:
			// The later ops must be tested before the loads and stores, whose table has null in
			// their places: major 48 is "ll" here but memory_ops[16] is empty. Major 35 has no
			// later name and picks memory_ops[3], "lw".
			if (later_ops[major] != nullptr)
				sprintf(buffer, "%s [invalid]", later_ops[major]);
			else
				load_store(buffer, memory_ops, 32, major - 32, op, gpr);
			break;
	}
	// Invalid words also report four bytes and support, so a listing moves on by one word.
	return 4 | DASM_SUPPORTED | flags;
}

MIPS_DASM_ENTRIES(r3000_disassemble_le, r3000_disassemble_be, r3000_disassemble_word)
