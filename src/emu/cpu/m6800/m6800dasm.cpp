// m6800dasm.cpp - 6800-family disassembler: one table drawn as the opcode
// map, each entry with the models that lack it.
#include "emu/cpu/m6800/m6800dasm.h"

// Turns one instruction of the 6800 family into text and returns its length in bytes, ORed with
// flags for stepping. The opcode byte picks a table entry, which holds the mnemonic, the operand
// format and a mask of the models that lack it. One shared routine does the work, and thin
// per-model functions only fix the model number passed to it. NSC8105 opcodes are first rearranged
// into 6800 numbering, so the same table serves them. The tables are constant and nothing is kept
// between calls.
enum m6800_mnemonic : uint8_t
{
	aba, abx, adca, adcb, adda, addb, addd, aim, anda, andb, asl, asla, aslb, asld, asr, asra,
	asrb, bcc, bcs, beq, bge, bgt, bhi, bita, bitb, ble, bls, blt, bmi, bne, bpl, bra,
	brn, bsr, bvc, bvs, cba, clc, cli, clr, clra, clrb, clv, cmpa, cmpb, cmpx, com, coma,
	comb, daa, dec, deca, decb, des, dex, eim, eora, eorb, ill, inc, inca, incb, ins, inx,
	jmp, jsr, lda, ldb, ldd, lds, ldx, lsr, lsra, lsrb, lsrd, mul, neg, nega, negb, nop,
	oim, ora, orb, psha, pshb, pshx, pula, pulb, pulx, rol, rola, rolb, ror, rora, rorb, rti,
	rts, sba, sbca, sbcb, sec, sev, sta, stb, stdd, sei, sts, stx, suba, subb, subd, swi,
	wai, tab, tap, tba, tim, tpa, tst, tsta, tstb, tsx, txs, asx1, asx2, xgdx, addx, adcx,
	M6800_MNEMONIC_COUNT
};

// Indexed by m6800_mnemonic, so both lists must keep the same order; a string left out would shift
// every later name and leave a null pointer at the end. The enumerator stdd prints as "std".
static const char *const names[M6800_MNEMONIC_COUNT] =
{
	"aba", "abx", "adca", "adcb", "adda", "addb", "addd", "aim", "anda", "andb", "asl", "asla", "aslb", "asld", "asr", "asra",
	"asrb", "bcc", "bcs", "beq", "bge", "bgt", "bhi", "bita", "bitb", "ble", "bls", "blt", "bmi", "bne", "bpl", "bra",
	"brn", "bsr", "bvc", "bvs", "cba", "clc", "cli", "clr", "clra", "clrb", "clv", "cmpa", "cmpb", "cmpx", "com", "coma",
	"comb", "daa", "dec", "deca", "decb", "des", "dex", "eim", "eora", "eorb", "illegal", "inc", "inca", "incb", "ins", "inx",
	"jmp", "jsr", "lda", "ldb", "ldd", "lds", "ldx", "lsr", "lsra", "lsrb", "lsrd", "mul", "neg", "nega", "negb", "nop",
	"oim", "ora", "orb", "psha", "pshb", "pshx", "pula", "pulb", "pulx", "rol", "rola", "rolb", "ror", "rora", "rorb", "rti",
	"rts", "sba", "sbca", "sbcb", "sec", "sev", "sta", "stb", "std", "sei", "sts", "stx", "suba", "subb", "subd", "swi",
	"wai", "tab", "tap", "tba", "tim", "tpa", "tst", "tsta", "tstb", "tsx", "txs", "asx1", "asx2", "xgdx", "addx", "adcx",
};

enum m6800_mode : uint8_t
{
	// The mode alone fixes the instruction length: inh and sx1 take 1 byte, rel, imb, dir and idx
	// take 2, and imw, imd, ext and imx take 3.
	inh, rel, imb, imw, dir, imd, ext, idx, imx, sx1
};

// Models that lack an entry: bit 0 the 6800, 6802, 6808 and NSC8105, bit 1
// the 6801 and 6803, bit 2 the HD63701.
struct m6800_dasm_opcode
{
	uint8_t mnemonic;
	uint8_t mode;
	// A set bit means absent: 0 is valid everywhere, 1 excludes the 6800 group, and 3 leaves only
	// the HD63701, as for aim.
	uint8_t invalid;
};

// Mask 7 covers every value model_bit can return, so these cells are rejected before their name or
// mode is used.
#define I {ill,inh,7}

// The position is the opcode, so 0x8D is row 8, column D: bsr. Entries 256 and 257 lie beyond any
// opcode byte and are reached only by the NSC8105 remapping.
static const m6800_dasm_opcode m6800_dasm_opcode_table[258] =
{
	//       x0             x1             x2             x3             x4             x5             x6             x7             x8             x9             xA             xB             xC             xD             xE             xF
	/* 0x */ I,             {nop,inh,0},   I,             I,             {lsrd,inh,1},  {asld,inh,1},  {tap,inh,0},   {tpa,inh,0},   {inx,inh,0},   {dex,inh,0},   {clv,inh,0},   {sev,inh,0},   {clc,inh,0},   {sec,inh,0},   {cli,inh,0},   {sei,inh,0},
	/* 1x */ {sba,inh,0},   {cba,inh,0},   {asx1,sx1,0},  {asx2,sx1,0},  I,             I,             {tab,inh,0},   {tba,inh,0},   {xgdx,inh,3},  {daa,inh,0},   I,             {aba,inh,0},   I,             I,             I,             I,
	/* 2x */ {bra,rel,0},   {brn,rel,1},   {bhi,rel,0},   {bls,rel,0},   {bcc,rel,0},   {bcs,rel,0},   {bne,rel,0},   {beq,rel,0},   {bvc,rel,0},   {bvs,rel,0},   {bpl,rel,0},   {bmi,rel,0},   {bge,rel,0},   {blt,rel,0},   {bgt,rel,0},   {ble,rel,0},
	/* 3x */ {tsx,inh,0},   {ins,inh,0},   {pula,inh,0},  {pulb,inh,0},  {des,inh,0},   {txs,inh,0},   {psha,inh,0},  {pshb,inh,0},  {pulx,inh,1},  {rts,inh,0},   {abx,inh,1},   {rti,inh,0},   {pshx,inh,1},  {mul,inh,1},   {wai,inh,0},   {swi,inh,0},
	/* 4x */ {nega,inh,0},  I,             I,             {coma,inh,0},  {lsra,inh,0},  I,             {rora,inh,0},  {asra,inh,0},  {asla,inh,0},  {rola,inh,0},  {deca,inh,0},  I,             {inca,inh,0},  {tsta,inh,0},  I,             {clra,inh,0},
	/* 5x */ {negb,inh,0},  I,             I,             {comb,inh,0},  {lsrb,inh,0},  I,             {rorb,inh,0},  {asrb,inh,0},  {aslb,inh,0},  {rolb,inh,0},  {decb,inh,0},  I,             {incb,inh,0},  {tstb,inh,0},  I,             {clrb,inh,0},
	/* 6x */ {neg,idx,0},   {aim,imx,3},   {oim,imx,3},   {com,idx,0},   {lsr,idx,0},   {eim,imx,3},   {ror,idx,0},   {asr,idx,0},   {asl,idx,0},   {rol,idx,0},   {dec,idx,0},   {tim,imx,3},   {inc,idx,0},   {tst,idx,0},   {jmp,idx,0},   {clr,idx,0},
	/* 7x */ {neg,ext,0},   {aim,imd,3},   {oim,imd,3},   {com,ext,0},   {lsr,ext,0},   {eim,imd,3},   {ror,ext,0},   {asr,ext,0},   {asl,ext,0},   {rol,ext,0},   {dec,ext,0},   {tim,imd,3},   {inc,ext,0},   {tst,ext,0},   {jmp,ext,0},   {clr,ext,0},
	/* 8x */ {suba,imb,0},  {cmpa,imb,0},  {sbca,imb,0},  {subd,imw,1},  {anda,imb,0},  {bita,imb,0},  {lda,imb,0},   {sta,imb,0},   {eora,imb,0},  {adca,imb,0},  {ora,imb,0},   {adda,imb,0},  {cmpx,imw,0},  {bsr,rel,0},   {lds,imw,0},   {sts,imw,0},
	/* 9x */ {suba,dir,0},  {cmpa,dir,0},  {sbca,dir,0},  {subd,dir,1},  {anda,dir,0},  {bita,dir,0},  {lda,dir,0},   {sta,dir,0},   {eora,dir,0},  {adca,dir,0},  {ora,dir,0},   {adda,dir,0},  {cmpx,dir,0},  {jsr,dir,1},   {lds,dir,0},   {sts,dir,0},
	/* Ax */ {suba,idx,0},  {cmpa,idx,0},  {sbca,idx,0},  {subd,idx,1},  {anda,idx,0},  {bita,idx,0},  {lda,idx,0},   {sta,idx,0},   {eora,idx,0},  {adca,idx,0},  {ora,idx,0},   {adda,idx,0},  {cmpx,idx,0},  {jsr,idx,0},   {lds,idx,0},   {sts,idx,0},
	/* Bx */ {suba,ext,0},  {cmpa,ext,0},  {sbca,ext,0},  {subd,ext,1},  {anda,ext,0},  {bita,ext,0},  {lda,ext,0},   {sta,ext,0},   {eora,ext,0},  {adca,ext,0},  {ora,ext,0},   {adda,ext,0},  {cmpx,ext,0},  {jsr,ext,0},   {lds,ext,0},   {sts,ext,0},
	/* Cx */ {subb,imb,0},  {cmpb,imb,0},  {sbcb,imb,0},  {addd,imw,1},  {andb,imb,0},  {bitb,imb,0},  {ldb,imb,0},   {stb,imb,0},   {eorb,imb,0},  {adcb,imb,0},  {orb,imb,0},   {addb,imb,0},  {ldd,imw,1},   {stdd,imw,1},   {ldx,imw,0},   {stx,imw,0},
	/* Dx */ {subb,dir,0},  {cmpb,dir,0},  {sbcb,dir,0},  {addd,dir,1},  {andb,dir,0},  {bitb,dir,0},  {ldb,dir,0},   {stb,dir,0},   {eorb,dir,0},  {adcb,dir,0},  {orb,dir,0},   {addb,dir,0},  {ldd,dir,1},   {stdd,dir,1},   {ldx,dir,0},   {stx,dir,0},
	/* Ex */ {subb,idx,0},  {cmpb,idx,0},  {sbcb,idx,0},  {addd,idx,1},  {andb,idx,0},  {bitb,idx,0},  {ldb,idx,0},   {stb,idx,0},   {eorb,idx,0},  {adcb,idx,0},  {orb,idx,0},   {addb,idx,0},  {ldd,idx,1},   {stdd,idx,1},   {ldx,idx,0},   {stx,idx,0},
	/* Fx */ {subb,ext,0},  {cmpb,ext,0},  {sbcb,ext,0},  {addd,ext,1},  {andb,ext,0},  {bitb,ext,0},  {ldb,ext,0},   {stb,ext,0},   {eorb,ext,0},  {adcb,ext,0},  {orb,ext,0},   {addb,ext,0},  {ldd,ext,1},   {stdd,ext,1},   {ldx,ext,0},   {stx,ext,0},
	// NSC8105 only, selected by the rearranged opcodes 0xFC and 0xEC
	{addx,ext,0},  {adcx,imb,0},
};

#undef I

// The result is tested against the entry's invalid mask. The 8105 can share the 6800's bit because
// its opcodes are already translated by then. Any number not listed counts as an HD63701.
static int model_bit(int model)
{
	switch (model)
	{
		case 6800: case 6802: case 6808: case 8105:
			return 1;
		case 6801: case 6803:
			return 2;
		default:
			return 4;
	}
}

uint32_t m6800_dasm_disassemble(int model, char *buffer, uint32_t pc, const uint8_t *oprom, const uint8_t *opram)
{
	// An int, since a byte could not hold rows 256 and 257. The opcode is read from oprom but
	// operands from opram, so the two pointers may show different bytes for one address.
	int row = oprom[0];
	if (model == 8105)
	{
		// Swaps bit 0 with bit 1 and bit 6 with bit 7, keeping bits 5-2. For example 0x42 becomes
		// 0x81, cmpa immediate.
		row = (row & 0x3c) | ((row & 0x01) << 1) | ((row & 0x02) >> 1) | ((row & 0x40) << 1) | ((row & 0x80) >> 1);
		// 0xFC and 0xEC come through the swap unchanged and would land on ldd, which the mask
		// forbids here, so they are redirected to the two extra entries.
		if (row == 0xfc)
			row = 256;
		else if (row == 0xec)
			row = 257;
	}
	const m6800_dasm_opcode &entry = m6800_dasm_opcode_table[row];

	uint32_t flags = DASM_FLAG_SUPPORTED;
	// Uses the translated entry, so the flags are right for the NSC8105 too.
	if (entry.mnemonic == jsr || entry.mnemonic == bsr)
		flags |= DASM_FLAG_STEP_OVER;
	else if (entry.mnemonic == rti || entry.mnemonic == rts)
		flags |= DASM_FLAG_STEP_OUT;

	// The size is passed on, not measured: the caller's buffer must hold DASM_BUFFER_SIZE
	// characters.
	dasm_line out = { buffer, DASM_BUFFER_SIZE };
	if ((entry.invalid & model_bit(model)) != 0)
	{
		out.put("illegal");
		// Returns a fresh flag value, because flags may already carry a step flag: 0x9D is jsr in
		// the table but undefined on a 6800. Length 1 lets a listing resume at the next byte.
		return 1 | DASM_FLAG_SUPPORTED;
	}

	// Mnemonics that get here have at most four letters, so padding to five leaves a space before
	// the operand.
	out.put("%-5s", names[entry.mnemonic]);
	switch (entry.mode)
	{
		case rel:
			// The offset is signed and counts from the following instruction. At 0100 an operand
			// of FE is -2, giving 0100 + 2 - 2 = 0100, a branch to itself.
			out.put("$%04X", pc + 2 + int8_t(opram[1]));
			return 2 | flags;
		case imb:
			out.put("#$%02X", opram[1]);
			return 2 | flags;
		case imw:
			// Operands are stored high byte first: 12 34 prints as #$1234.
			out.put("#$%04X", (opram[1] << 8) | opram[2]);
			return 3 | flags;
		case dir:
			out.put("$%02X", opram[1]);
			return 2 | flags;
		case imd:
			// The immediate mask comes before the address byte in memory, as it does in the text;
			// imx follows the same order.
			out.put("#$%02X,$%02X", opram[1], opram[2]);
			return 3 | flags;
		case ext:
			out.put("$%04X", (opram[1] << 8) | opram[2]);
			return 3 | flags;
		case idx:
			out.put("(x+$%02X)", opram[1]);
			return 2 | flags;
		case imx:
			out.put("#$%02X,(x+$%02x)", opram[1], opram[2]);
			return 3 | flags;
		case sx1:
			out.put("(s+1)");
			return 1 | flags;
		default:
			return 1 | flags;
	}
}

// Gives each model a function of one common signature; the unnamed first and last parameters are
// unused.
#define M6800_ENTRY(name, model) \
	uint32_t name(running_device *, char *buffer, uint32_t pc, const uint8_t *oprom, const uint8_t *opram, int) \
	{ \
		return m6800_dasm_disassemble(model, buffer, pc, oprom, opram); \
	}

// The 6802 and 6808 produce the same text as the 6800, and the 6803 the same as the 6801, since
// the model number matters only to model_bit and the 8105 test.
M6800_ENTRY(m6800_dasm, 6800)
M6800_ENTRY(m6801_dasm, 6801)
M6800_ENTRY(m6802_dasm, 6802)
M6800_ENTRY(m6803_dasm, 6803)
M6800_ENTRY(m6808_dasm, 6808)
M6800_ENTRY(hd63701_dasm, 63701)
M6800_ENTRY(nsc8105_dasm, 8105)
