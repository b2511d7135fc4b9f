// rspdasm.cpp - N64 signal processor (RSP) disassembler.
#include "emu/cpu/rsp/rspdasm.h"

#include <cstdio>

namespace {

// Turns one 32-bit RSP instruction word into text and step flags for a debugger or log. The entry
// point assembles the word from bytes and passes it to the word decoder, which switches on the top
// six bits and hands coprocessor 2 words and vector loads and stores to helpers. The name tables
// are indexed directly by instruction fields, so their order and length are part of the decoding.
// Nothing is kept between calls: all text goes into the caller's buffer.
const char *const reg[32] = {
	"0",   "r1",  "r2",  "r3",  "r4",  "r5",  "r6",  "r7",  "r8",  "r9",  "r10", "r11", "r12", "r13", "r14", "r15",
	"r16", "r17", "r18", "r19", "r20", "r21", "r22", "r23", "r24", "r25", "r26", "r27", "r28", "r29", "r30", "r31",
};

// Registers 0-7 belong to the SP and 8-15 to the DP, the same split the recompiler's COP0 routines
// make. The table covers all 32 values of the field, so rd needs no range check.
const char *const cop0_reg[32] = {
	"SP_MEM_ADDR", "SP_DRAM_ADDR", "SP_RD_LEN",   "SP_WR_LEN",  "SP_STATUS",  "SP_DMA_FULL", "SP_DMA_BUSY",
	"SP_SEMAPHORE", "DPC_START",   "DPC_END",     "DPC_CURRENT", "DPC_STATUS", "DPC_CLOCK",  "DPC_BUFBUSY",
	"DPC_PIPEBUSY", "DPC_TMEM",    "???", "???", "???", "???", "???", "???", "???", "???", "???", "???", "???",
	"???", "???", "???", "???", "???",
};

// One-digit names carry a leading space so that every name is three characters wide and operands
// line up.
const char *const vreg[32] = {
	" v0", " v1", " v2", " v3", " v4", " v5", " v6", " v7", " v8", " v9", "v10", "v11", "v12", "v13", "v14", "v15",
	"v16", "v17", "v18", "v19", "v20", "v21", "v22", "v23", "v24", "v25", "v26", "v27", "v28", "v29", "v30", "v31",
};

// Suffix for vt by selector: digit i is the element lane i reads. Selector 4, for example, has
// lanes 0-3 read element 0 and lanes 4-7 element 4.
const char *const element[16] = {
	"",           "[???]",      "[00224466]", "[11335577]", "[00004444]", "[11115555]", "[22226666]", "[33337777]",
	"[00000000]", "[11111111]", "[22222222]", "[33333333]", "[44444444]", "[55555555]", "[66666666]", "[77777777]",
};

// The same selectors without brackets, so that a single digit can be picked out by index.
const char *const element_chars[16] = {
	"01234567", "????????", "00224466", "11335577", "00004444", "11115555", "22226666", "33337777",
	"00000000", "11111111", "22222222", "33333333", "44444444", "55555555", "66666666", "77777777",
};

// Three-register vector operations by function; null where the form differs.
const char *const vector_op3[64] = {
	"vmulf", "vmulu", "vrndp", "vmulq", "vmudl", "vmudm", "vmudn", "vmudh",
	"vmacf", "vmacu", "vrndn", "vmacq", "vmadl", "vmadm", "vmadn", "vmadh",
	"vadd",  "vsub",  nullptr, "vabs",  "vaddc", "vsubc", nullptr, nullptr,
	nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
	"vlt",   "veq",   "vne",   "vge",   "vcl",   "vch",   "vcr",   "vmrg",
	"vand",  "vnand", "vor",   "vnor",  "vxor",  "vnxor", nullptr, nullptr,
	nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
	nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

// Indexed by function - 48, for functions 48-54.
const char *const vector_lane[7] = { "vrcp", "vrcpl", "vrcph", "vmov", "vrsq", "vrsql", "vrsqh" };

// Vector loads and stores by rd: mnemonic letter and access size.
struct vector_access
{
	const char *name;
	// Multiplier for the instruction's offset field, which counts in units of the access size.
	int size;
};
// Indexed by the rd field; the callers' rd < 12 test matches the length of this table and of the
// stores.
const vector_access vector_loads[12] = { { "lbv", 1 },  { "lsv", 2 },  { "llv", 4 },  { "ldv", 8 },
	                                     { "lqv", 16 }, { "lrv", 16 }, { "lpv", 8 },  { "luv", 8 },
	                                     { "lhv", 16 }, { "lfv", 16 }, { "lwv", 16 }, { "ltv", 16 } };
const vector_access vector_stores[12] = { { "sbv", 1 },  { "ssv", 2 },  { "slv", 4 },  { "sdv", 8 },
	                                      { "sqv", 16 }, { "srv", 16 }, { "spv", 8 },  { "suv", 8 },
	                                      { "shv", 16 }, { "sfv", 16 }, { "swv", 16 }, { "stv", 16 } };

// Indexed by function - 32. A null entry has no instruction, and the decoder must test for it
// before formatting.
const char *const scalar_ops[16] = { "add", "addu", "sub", "subu", "and", "or", "xor", "nor",
	                                 nullptr, nullptr, "slt", "sltu", nullptr, nullptr, nullptr, nullptr };

// "-$0001" or "$7fff": the text lives in the caller's buffer.
const char *signed_imm16(char *text, uint32_t value)
{
	// Negative offsets arrive as wrapped 32-bit values; only the low half counts. 0xFFFFFFF0
	// becomes 0xFFF0 and prints as "-$0010".
	value &= 0xffff;
	if (value & 0x8000)
		sprintf(text, "-$%04x", 0x10000 - value);
	else
		sprintf(text, "$%04x", value);
	// Returned so the call can sit inside another sprintf's arguments; two calls there would need
	// separate buffers.
	return text;
}

// Formats a vector load or store as register[element], offset(base); the caller has already chosen
// the table entry by rd.
void vector_memory(char *buffer, const vector_access &access, uint32_t op)
{
	// The offset is a signed 7-bit field: 0x7F becomes -1, which for a 16-byte access prints as
	// "-$0010".
	int offset = int(op & 0x7f);
	if (offset & 0x40)
		offset -= 0x80;
	char imm[8];
	sprintf(buffer, "%-7s%s[%d], %s(%s)", access.name, vreg[(op >> 16) & 31], int((op >> 7) & 15),
	        signed_imm16(imm, uint32_t(offset * access.size)), reg[(op >> 21) & 31]);
}

// Decodes coprocessor 2 words: rs below 16 selects a register move, rs of 16 and up a vector
// operation. Every path writes the buffer.
void cop2(char *buffer, uint32_t op)
{
	const uint32_t rs = (op >> 21) & 31, rt = (op >> 16) & 31, rd = (op >> 11) & 31, sa = (op >> 6) & 31;
	switch (rs)
	{
		case 0: sprintf(buffer, "mfc2   %s, %s[%d]", reg[rt], vreg[rd], int(sa)); return;
		case 2: sprintf(buffer, "cfc2   %s, FLAG%d", reg[rt], int(rd)); return;
		case 4: sprintf(buffer, "mtc2   %s, %s[%d]", reg[rt], vreg[rd], int(sa)); return;
		case 6: sprintf(buffer, "ctc2   %s, FLAG%d", reg[rt], int(rd)); return;
		default: break;
	}
	if (rs < 16)
	{
		sprintf(buffer, "??? (COP2)");
		return;
	}
	// With rs at 16 or above, its low four bits are the element selector.
	const uint32_t e = (op >> 21) & 15, function = op & 63;
	// The vector form uses the fields differently from the scalar one: sa is the destination, rd
	// the first source and rt the second.
	const char *vd = vreg[sa], *vs = vreg[rd], *vt = vreg[rt];
	// The table goes first, and its null entries lead to the special forms below. Function 29
	// names an accumulator slice by selector 8, 9 or 10.
	if (vector_op3[function] != nullptr)
		sprintf(buffer, "%-7s%s, %s, %s%s", vector_op3[function], vd, vs, vt, element[e]);
	else if (function == 18)
		sprintf(buffer, "vsut???");
	else if (function == 55)
		sprintf(buffer, "vnop");
	else if (function == 29)
		sprintf(buffer, "vsaw   %s, %s", vd, e == 8 ? "ACCUM_H" : e == 9 ? "ACCUM_M" : e == 10 ? "ACCUM_L" : "???");
	else if (function >= 48 && function <= 54)
		sprintf(buffer, "%-7s%s[%d], %s[%c]", vector_lane[function - 48], vd, int(rd & 7), vt,
		        element_chars[e][7 - (rd & 7)]);
	else
		sprintf(buffer, "??? (VECTOR OP)");
}

}

// Fields are extracted once, ahead of the switch, though each format uses only some of them.
uint32_t rsp_disassemble_word(char *buffer, uint32_t pc, uint32_t op)
{
	const uint32_t rs = (op >> 21) & 31, rt = (op >> 16) & 31, rd = (op >> 11) & 31, sa = (op >> 6) & 31;
	// Relative to the delay slot, with a signed word offset: at pc 0x1000 an offset field of
	// 0xFFFF gives 0x1000 + 4 - 4 = 0x1000.
	const uint32_t branch = pc + 4 + uint32_t(int32_t(int16_t(op)) * 4);
	const uint32_t jump = (op & 0x03ffffff) * 4;
	const uint32_t imm = op & 0xffff;
	uint32_t flags = DASM_SUPPORTED;
	// Enough for the longest immediate, "-$8000" and its terminator, seven bytes.
	char text[8];
	// Indexed by opcode - 32, loads first and stores from 8. The case list below names only
	// opcodes with an entry, so the nulls are never formatted.
	static const char *const loads[16] = { "lb", "lh", nullptr, "lw", "lbu", "lhu", nullptr, nullptr,
		                                   "sb", "sh", nullptr, "sw", nullptr, nullptr, nullptr, nullptr };
	static const char *const immediates[8] = { "addi", "addiu", "slti", "sltiu", "andi", "ori", "xori", "lui" };

	// Default text, left standing by every path below that recognises nothing.
	sprintf(buffer, "???");
	switch (op >> 26)
	{
		case 0:
			switch (op & 63)
			{
				case 0:
					// Only the all-zero word is a nop; 0x00000040 still prints as a shift of
					// register 0 by 1.
					if (op == 0)
						sprintf(buffer, "nop");
					else
						sprintf(buffer, "sll    %s, %s, %d", reg[rd], reg[rt], int(sa));
					break;
				case 2: sprintf(buffer, "srl    %s, %s, %d", reg[rd], reg[rt], int(sa)); break;
				case 3: sprintf(buffer, "sra    %s, %s, %d", reg[rd], reg[rt], int(sa)); break;
				case 4: sprintf(buffer, "sllv   %s, %s, %s", reg[rd], reg[rt], reg[rs]); break;
				case 6: sprintf(buffer, "srlv   %s, %s, %s", reg[rd], reg[rt], reg[rs]); break;
				case 7: sprintf(buffer, "srav   %s, %s, %s", reg[rd], reg[rt], reg[rs]); break;
				case 8:
					sprintf(buffer, "jr     %s", reg[rs]);
					// A jump through r31, the link register, is taken as a subroutine return.
					if (rs == 31)
						flags |= DASM_STEP_OUT;
					break;
				case 9:
					// r31 is the usual link register and is left out; another one is printed after
					// the target.
					if (rd == 31)
						sprintf(buffer, "jalr   %s", reg[rs]);
					else
						sprintf(buffer, "jalr   %s, %s", reg[rs], reg[rd]);
					// The link address is pc + 8, past the delay slot, so stepping over must skip
					// one more instruction.
					flags |= DASM_STEP_OVER | DASM_OVER_EXTRA_1;
					break;
				case 13:
					sprintf(buffer, "break");
					flags |= DASM_STEP_OVER;
					break;
				default:
					// The range test keeps the index inside the 16-entry table.
					if ((op & 63) >= 32 && (op & 63) < 48 && scalar_ops[(op & 63) - 32] != nullptr)
						sprintf(buffer, "%-7s%s, %s, %s", scalar_ops[(op & 63) - 32], reg[rd], reg[rs], reg[rt]);
					break;
			}
			break;
		case 1:
			switch (rt)
			{
				case 0: sprintf(buffer, "bltz   %s, $%08X", reg[rs], branch); break;
				case 1: sprintf(buffer, "bgez   %s, $%08X", reg[rs], branch); break;
				case 16: sprintf(buffer, "bltzal %s, $%08X", reg[rs], branch); break;
				case 17: sprintf(buffer, "bgezal %s, $%08X", reg[rs], branch); break;
				default: break;
			}
			break;
		case 2: sprintf(buffer, "j      $%08X", jump); break;
		case 3: sprintf(buffer, "jal    $%08X", jump); break;
		case 4: sprintf(buffer, "beq    %s, %s, $%08X", reg[rs], reg[rt], branch); break;
		case 5: sprintf(buffer, "bne    %s, %s, $%08X", reg[rs], reg[rt], branch); break;
		case 6: sprintf(buffer, "blez   %s, $%08X", reg[rs], branch); break;
		case 7: sprintf(buffer, "bgtz   %s, $%08X", reg[rs], branch); break;
		// These immediates are sign-extended when executed, so 0xFFFF is shown as "-$0001".
		case 8: case 9: case 10: case 11:
			sprintf(buffer, "%-7s%s, %s, %s", immediates[(op >> 26) - 8], reg[rt], reg[rs], signed_imm16(text, imm));
			break;
		// These take the 16 bits unextended, so 0xFFFF is shown as "$FFFF".
		case 12: case 13: case 14: case 15:
			sprintf(buffer, "%-7s%s, %s, $%04X", immediates[(op >> 26) - 8], reg[rt], reg[rs], imm);
			break;
		case 16:
			if (rs == 0)
				sprintf(buffer, "mfc0   %s, %s", reg[rt], cop0_reg[rd]);
			else if (rs == 4)
				sprintf(buffer, "mtc0   %s, %s", reg[rt], cop0_reg[rd]);
			else
				sprintf(buffer, "??? (COP0)");
			break;
		case 18: cop2(buffer, op); break;
		case 32: case 33: case 35: case 36: case 37: case 40: case 41: case 43:
			sprintf(buffer, "%-7s%s, %s(%s)", loads[(op >> 26) - 32], reg[rt], signed_imm16(text, imm), reg[rs]);
			break;
		case 50:
			if (rd < 12)
				vector_memory(buffer, vector_loads[rd], op);
			else
				sprintf(buffer, "??? (LWC2)");
			break;
		case 58:
			if (rd < 12)
				vector_memory(buffer, vector_stores[rd], op);
			else
				sprintf(buffer, "??? (SWC2)");
			break;
		default: break;
	}
	// The length in bytes shares the result with the flag bits.
	return 4 | flags;
}

DASM_ENTRY(rsp_disassemble)
{
	// Lowest byte first: 0D 00 00 00 gives 0x0000000D, a break. The casts keep the shift by 24 out
	// of a signed int.
	uint32_t op = uint32_t(opram[0]) | uint32_t(opram[1]) << 8 | uint32_t(opram[2]) << 16 | uint32_t(opram[3]) << 24;
	return rsp_disassemble_word(buffer, pc, op);
}
