// sm8500d.cpp - SM8500 disassembler: a mnemonic and an operand mode per
// opcode; many modes take a mode byte whose top two bits choose indirect,
// post-increment, indexed or pre-decrement addressing.
#include "emu/cpu/sm8500/sm8500d.h"

// Turns one SM8500 instruction into a line of text. The opcode byte indexes ops, which yields a
// mnemonic number and an operand mode; sm8500_disassemble then prints the operands through a
// switch on that mode and calls indirect for mode bytes that may carry an offset. Text is appended
// left to right to one dasm_line, so the order of the put and indirect calls is the order of the
// printed operands. The return value packs the instruction length together with the DASM flags.
struct sm8500_op
{
	// An sm8500_mnemonic value, used directly as an index into mnemonics.
	uint8_t mnemonic;
	// Picks the case in sm8500_disassemble; 0 means no operands, and 1 is handled by the default
	// case there.
	uint8_t mode;
};

// Indexed by sm8500_mnemonic, so a string added or moved here needs the same change at the same
// position in the enum.
static const char *const mnemonics[] =
{
	"adc", "adcw", "add", "addw", "and", "andw", "band", "bbc", "bbs", "bclr",
	"bcmp", "bmov", "bor", "br", "btst", "bset", "bxor", "call", "cals", "clr",
	"clrc", "cmp", "cmpw", "com", "comc", "da", "dbnz", "dec", "decw", "di",
	"div", "ei", "exts", "halt", "inc", "incw", "iret", "jmp", "mov", "movm",
	"movw", "mult", "neg", "nop", "or", "orw", "pop", "popw", "push", "pushw",
	"ret", "rl", "rlc", "rr", "rrc", "sbc", "sbcw", "setc", "sll", "sra",
	"srl", "stop", "sub", "subw", "swap", "xor", "xorw", "mov PS0,", "invalid", "dm?",
	"unk5A", "unk5B", "comp1A", "comp1B", "comp4F",
};
// Checks only the number of strings; two names swapped against the enum would still compile.
static_assert(sizeof(mnemonics) / sizeof(mnemonics[0]) == 75, "mnemonics");

enum sm8500_mnemonic : uint8_t
{
	S_ADC, S_ADCW, S_ADD, S_ADDW, S_AND, S_ANDW, S_BAND, S_BBC, S_BBS, S_BCLR,
	S_BCMP, S_BMOV, S_BOR, S_BR, S_BTST, S_BSET, S_BXOR, S_CALL, S_CALS, S_CLR,
	S_CLRC, S_CMP, S_CMPW, S_COM, S_COMC, S_DA, S_DBNZ, S_DEC, S_DECW, S_DI,
	S_DIV, S_EI, S_EXTS, S_HALT, S_INC, S_INCW, S_IRET, S_JMP, S_MOV, S_MOVM,
	S_MOVW, S_MULT, S_NEG, S_NOP, S_OR, S_ORW, S_POP, S_POPW, S_PUSH, S_PUSHW,
	S_RET, S_RL, S_RLC, S_RR, S_RRC, S_SBC, S_SBCW, S_SETC, S_SLL, S_SRA,
	S_SRL, S_STOP, S_SUB, S_SUBW, S_SWAP, S_XOR, S_XORW, S_MOV_PS0, S_INVALID, S_DM,
	S_UNK5A, S_UNK5B, S_COMP1A, S_COMP1B, S_COMP4F,
};

// Indexed by the opcode, sixteen entries to a row, so position is meaning. Opcode 4Bh, for
// example, is row 4x, column 11: S_MOVW with mode 12, a register pair and a 16-bit immediate.
static const sm8500_op ops[256] =
{
	/* 0x */ {S_CLR,1},{S_NEG,1},{S_COM,1},{S_RR,1},{S_RL,1},{S_RRC,1},{S_RLC,1},{S_SRL,1},{S_INC,1},{S_DEC,1},{S_SRA,1},{S_SLL,1},{S_DA,1},{S_SWAP,1},{S_PUSH,1},{S_POP,1},
	/* 1x */ {S_CMP,2},{S_ADD,2},{S_SUB,2},{S_ADC,2},{S_SBC,2},{S_AND,2},{S_OR,2},{S_XOR,2},{S_INCW,4},{S_DECW,4},{S_COMP1A,37},{S_COMP1B,38},{S_BCLR,33},{S_BSET,33},{S_PUSHW,4},{S_POPW,4},
	/* 2x */ {S_CMP,5},{S_ADD,5},{S_SUB,5},{S_ADC,5},{S_SBC,5},{S_AND,5},{S_OR,5},{S_XOR,5},{S_MOV,5},{S_MOV,6},{S_BBC,36},{S_BBS,36},{S_EXTS,1},{S_DM,20},{S_MOV_PS0,20},{S_BTST,7},
	/* 3x */ {S_CMP,8},{S_ADD,8},{S_SUB,8},{S_ADC,8},{S_SBC,8},{S_AND,8},{S_OR,8},{S_XOR,8},{S_MOV,8},{S_MOV,9},{S_MOVW,10},{S_MOVW,11},{S_MOVW,22},{S_DM,1},{S_JMP,24},{S_CALL,24},
	/* 4x */ {S_CMP,23},{S_ADD,23},{S_SUB,23},{S_ADC,23},{S_SBC,23},{S_AND,23},{S_OR,23},{S_XOR,23},{S_MOV,23},{S_CALL,21},{S_MOVW,25},{S_MOVW,12},{S_MULT,23},{S_MULT,13},{S_BMOV,26},{S_COMP4F,39},
	/* 5x */ {S_CMP,13},{S_ADD,13},{S_SUB,13},{S_ADC,13},{S_SBC,13},{S_AND,13},{S_OR,13},{S_XOR,13},{S_MOV,13},{S_INVALID,0},{S_UNK5A,21},{S_UNK5B,21},{S_DIV,25},{S_DIV,34},{S_MOVM,32},{S_MOVM,31},
	/* 6x */ {S_CMPW,25},{S_ADDW,25},{S_SUBW,25},{S_ADCW,25},{S_SBCW,25},{S_ANDW,25},{S_ORW,25},{S_XORW,25},{S_CMPW,12},{S_ADDW,12},{S_SUBW,12},{S_ADCW,12},{S_SBCW,12},{S_ANDW,12},{S_ORW,12},{S_XORW,12},
	/* 7x */ {S_DBNZ,14},{S_DBNZ,14},{S_DBNZ,14},{S_DBNZ,14},{S_DBNZ,14},{S_DBNZ,14},{S_DBNZ,14},{S_DBNZ,14},{S_MOVW,15},{S_MOVW,15},{S_MOVW,15},{S_MOVW,15},{S_MOVW,15},{S_MOVW,15},{S_MOVW,15},{S_MOVW,15},
	/* 8x */ {S_BBC,27},{S_BBC,27},{S_BBC,27},{S_BBC,27},{S_BBC,27},{S_BBC,27},{S_BBC,27},{S_BBC,27},{S_BBS,27},{S_BBS,27},{S_BBS,27},{S_BBS,27},{S_BBS,27},{S_BBS,27},{S_BBS,27},{S_BBS,27},
	/* 9x */ {S_JMP,16},{S_JMP,16},{S_JMP,16},{S_JMP,16},{S_JMP,16},{S_JMP,16},{S_JMP,16},{S_JMP,16},{S_JMP,16},{S_JMP,16},{S_JMP,16},{S_JMP,16},{S_JMP,16},{S_JMP,16},{S_JMP,16},{S_JMP,16},
	/* Ax */ {S_BCLR,28},{S_BCLR,28},{S_BCLR,28},{S_BCLR,28},{S_BCLR,28},{S_BCLR,28},{S_BCLR,28},{S_BCLR,28},{S_BSET,28},{S_BSET,28},{S_BSET,28},{S_BSET,28},{S_BSET,28},{S_BSET,28},{S_BSET,28},{S_BSET,28},
	/* Bx */ {S_MOV,29},{S_MOV,29},{S_MOV,29},{S_MOV,29},{S_MOV,29},{S_MOV,29},{S_MOV,29},{S_MOV,29},{S_MOV,30},{S_MOV,30},{S_MOV,30},{S_MOV,30},{S_MOV,30},{S_MOV,30},{S_MOV,30},{S_MOV,30},
	/* Cx */ {S_MOV,17},{S_MOV,17},{S_MOV,17},{S_MOV,17},{S_MOV,17},{S_MOV,17},{S_MOV,17},{S_MOV,17},{S_MOV,18},{S_MOV,18},{S_MOV,18},{S_MOV,18},{S_MOV,18},{S_MOV,18},{S_MOV,18},{S_MOV,18},
	/* Dx */ {S_BR,19},{S_BR,19},{S_BR,19},{S_BR,19},{S_BR,19},{S_BR,19},{S_BR,19},{S_BR,19},{S_BR,19},{S_BR,19},{S_BR,19},{S_BR,19},{S_BR,19},{S_BR,19},{S_BR,19},{S_BR,19},
	/* Ex */ {S_CALS,35},{S_CALS,35},{S_CALS,35},{S_CALS,35},{S_CALS,35},{S_CALS,35},{S_CALS,35},{S_CALS,35},{S_CALS,35},{S_CALS,35},{S_CALS,35},{S_CALS,35},{S_CALS,35},{S_CALS,35},{S_CALS,35},{S_CALS,35},
	/* Fx */ {S_STOP,0},{S_HALT,0},{S_INVALID,0},{S_INVALID,0},{S_INVALID,0},{S_INVALID,0},{S_INVALID,0},{S_INVALID,0},{S_RET,0},{S_IRET,0},{S_CLRC,0},{S_COMC,0},{S_SETC,0},{S_EI,0},{S_DI,0},{S_NOP,0},
};
// Indexed by the low four opcode bits, for both the absolute jumps (96h is jmp Z) and the relative
// branches (D6h is br Z).
static const char *const conditions[16] =
	{ "F", "LT", "LE", "ULE", "OV", "MI", "Z", "C", "T", "GE", "GT", "UGT", "NOV", "PL", "NZ", "NC" };
// Maps a three-bit pair field to the register number: an even field is the number itself, an odd
// one is the field plus 7, so 3 gives rr0Ah.
static const int pairs[8] = { 0, 8, 2, 10, 4, 12, 6, 14 };

// The indirect forms of mode byte m: of byte register k, or (pair) of
// register pair rp(k) with a 16-bit offset. Returns the offset bytes read.
static uint32_t indirect(dasm_line &out, uint8_t m, const uint8_t *offset, bool pair)
{
	// Bits 0-2 name the register and bits 6-7 the addressing form; bits 3-5 belong to the other
	// operand, which the caller prints.
	int k = m & 7;
	int reg = pair ? pairs[k] : k;
	const char *r = pair ? "rr" : "r";
	if (m < 0x40)
		out.put("@%s%02Xh", r, reg);
	else if (m < 0x80)
		out.put("(%s%02Xh)+", r, reg);
	else if (m < 0xc0)
	{
		// The offset is big-endian for pairs. Mode byte 81h followed by 12h 34h prints
		// $1234(rr08h) when pair is set; 83h followed by 10h prints $10(r03h) when it is not.
		int value = pair ? (offset[0] << 8) | offset[1] : offset[0];
		// Register field 0 does not index by register 0 here: it selects a plain absolute address,
		// printed as @$1234. Both format strings of each choice take the same arguments.
		if (k != 0)
			out.put(pair ? "$%04X(%s%02Xh)" : "$%02X(%s%02Xh)", value, r, reg);
		else
			out.put(pair ? "@$%04X" : "@$%02X", value);
		// The caller adds this to its length, so it has to match the offset bytes consumed above.
		return pair ? 2 : 1;
	}
	else
		out.put("-(%s%02Xh)", r, reg);
	// The other three forms are complete in the mode byte itself.
	return 0;
}

// Needs four readable bytes at oprom whatever the instruction, because the operand bytes are
// loaded before the length is known.
DASM_ENTRY(sm8500_disassemble)
{
	(void)device;
	(void)opram;
	(void)options;
	static const char *const shifts[8] = { "clr", "neg", "com", "rr", "rl", "rrc", "rlc", "srl" };
	static const char *const others[8] = { "inc", "dec", "sra", "sll", "da", "swap", "push", "pop" };
	static const char *const bits[4] = { "bcmp", "band", "bor", "bxor" };

	// Modes name the bytes by position: s, r and t follow the opcode, and m is s again when it
	// serves as a mode byte.
	uint8_t op = oprom[0];
	const sm8500_op &entry = ops[op];
	uint8_t s = oprom[1], r = oprom[2], t = oprom[3], m = s;
	// Bits 3-5 of the mode byte, the register operand in most two-operand modes.
	int reg = (m >> 3) & 7;
	dasm_line out = { buffer, DASM_BUFFER_SIZE };
	// Modes 37 to 39 print nothing yet, since their operation name depends on the second byte and
	// is written in their own cases.
	if (entry.mode == 0)
		out.put("%s", mnemonics[entry.mnemonic]);
	else if (entry.mode < 37 || entry.mode > 39)
		out.put("%-4s ", mnemonics[entry.mnemonic]);

	// Two bytes is the commonest size; cases that differ overwrite this, and those using indirect
	// add its offset bytes.
	uint32_t length = 2;
	switch (entry.mode)
	{
		case 0: length = 1; break;
		case 2: if (m < 0x40) out.put("r%02Xh,r%02Xh", reg, m & 7); else out.put("undef"); break;
		case 3: if (m < 0x40) out.put("@r%02Xh", reg); else out.put("undef"); break;
		case 4: out.put("RR%02Xh", s); break;
		// The register is the destination here, while mode 6 calls indirect first because memory
		// is the destination. Modes 8 and 9, and 10 and 11, pair up the same way.
		case 5: out.put("r%02Xh,", reg); length += indirect(out, m, oprom + 2, false); break;
		case 6: length += indirect(out, m, oprom + 2, false); out.put(",r%02Xh", reg); break;
		case 7: out.put("R%02Xh,$%02X", s, r); length = 3; break;
		case 8: out.put("r%02Xh,", reg); length += indirect(out, m, oprom + 2, true); break;
		case 9: length += indirect(out, m, oprom + 2, true); out.put(",r%02Xh", reg); break;
		case 10: out.put("rr%02Xh,", pairs[reg]); length += indirect(out, m, oprom + 2, true); break;
		case 11: length += indirect(out, m, oprom + 2, true); out.put(",rr%02Xh", pairs[reg]); break;
		case 12: out.put("RR%02Xh, $%04X", s, (r << 8) | t); length = 4; break;
		// The immediate precedes the register byte in the instruction, although the register is
		// printed first.
		case 13: out.put("R%02Xh, $%02X", r, s); length = 3; break;
		// The displacement counts from the next instruction: at 2000h, the bytes 70h FEh give
		// 2000h + 2 - 2 = 2000h.
		case 14: out.put("r%02Xh,$%04X", op & 7, pc + 2 + int8_t(s)); break;
		case 15: out.put("rr%02Xh, $%04X", pairs[op & 7], (s << 8) | r); length = 3; break;
		case 16: out.put("%s,$%04X", conditions[op & 15], (s << 8) | r); length = 3; break;
		case 17: out.put("r%02Xh, $%02X", op & 7, s); break;
		// The same layout as mode 17 but for registers 16 to 23, so opcode C8h prints r10h.
		case 18: out.put("r%02Xh, $%02X", (op & 7) + 16, s); break;
		case 19: out.put("%s,$%04X", conditions[op & 15], pc + 2 + int8_t(s)); break;
		case 20: out.put("$%02X", s); break;
		case 21: out.put("$%04X", (s << 8) | r); length = 3; break;
		case 22:
			if (m < 0x40)
				out.put("rr%02Xh,rr%02Xh", pairs[reg], pairs[m & 7]);
			else
				out.put("undef");
			break;
		// The source byte comes first in memory, the destination second; the text reverses them.
		case 23: out.put("R%02Xh,R%02Xh", r, s); length = 3; break;
		// Only the indirect form has a 16-bit address after the mode byte, so length becomes 4
		// just there. Mode byte 48h with 12h 34h prints @$1234(r01h), and 40h drops the index.
		case 24:
			if (m < 0x40)
				out.put("rr%02Xh", pairs[m & 7]);
			else if (m < 0x80)
			{
				if (reg != 0)
					out.put("@$%04X(r%02Xh)", (r << 8) | t, reg);
				else
					out.put("@$%04X", (r << 8) | t);
				length = 4;
			}
			else
				out.put("undef");
			break;
		case 25: out.put("RR%02Xh,RR%02Xh", r, s); length = 3; break;
		case 26:
			if (m < 0x40)
				out.put("BF,R%02Xh,#%d", r, m & 7);
			else if (m < 0x80)
				out.put("R%02Xh,#%d,BF", r, m & 7);
			else
				out.put("undef");
			length = 3;
			break;
		case 27: out.put("R%02Xh,#%d,$%04X", s, op & 7, pc + 3 + int8_t(r)); length = 3; break;
		case 28: out.put("R%02Xh,#%d", s, op & 7); break;
		case 29: out.put("r%02Xh,R%02Xh", op & 7, s); break;
		case 30: out.put("R%02Xh,r%02Xh", s, op & 7); break;
		case 31: out.put("R%02Xh,$%02X,$%02X", s, r, t); length = 4; break;
		case 32: out.put("R%02Xh,$%02X,R%02Xh", s, r, t); length = 4; break;
		case 33:
			if (m < 0x40)
				out.put("#%2x(r%02Xh),#%d", r, m >> 3, m & 7);
			else
				out.put("undef");
			length = 3;
			break;
		case 34: out.put("RR%02Xh, $%02X", r, s); length = 3; break;
		// The low opcode nibble supplies bits 8-11 of the target, which lies in 1000h-1FFFh: E3h
		// 45h gives $1345.
		case 35: out.put("$%04X", ((op << 8) & 0xfff) | s | 0x1000); break;
		// Register field 0 means an address in page FFh instead of an indexed one. The branch
		// counts from the end of this four-byte form, hence pc + 4.
		case 36:
			if ((s & 0x38) != 0)
				out.put("$%02X(r%02Xh)", r, (s >> 3) & 7);
			else
				out.put("$%04X", 0xff00 + r);
			out.put(",#%d,$%04X", s & 7, pc + 4 + int8_t(t));
			length = 4;
			break;
		// One opcode holds eight operations: bits 0-2 of the second byte pick the name and bits
		// 3-5 the register. Mode 38 does the same with the other eight.
		case 37: out.put("%-4s @r%02Xh", shifts[s & 7], reg); break;
		case 38: out.put("%-4s @r%02Xh", others[s & 7], reg); break;
		case 39:
			out.put("%-4s ", bits[s >> 6]);
			if (s < 0x80)
				out.put("BF,R%02Xh,$%02X", r, s & 7);
			else
				out.put("R%02Xh,$%02X,BF", r, s & 7);
			length = 3;
			break;
		default: out.put("R%02Xh", s); break;   // mode 1
	}

	// Step hints follow the mnemonic number, not the printed text.
	uint32_t flags = 0;
	switch (entry.mnemonic)
	{
		case S_CALL: case S_CALS: case S_DBNZ: case S_HALT: flags = DASM_FLAG_STEP_OVER; break;
		case S_IRET: case S_RET: flags = DASM_FLAG_STEP_OUT; break;
	}
	return length | DASM_FLAG_SUPPORTED | flags;
}
