// m6805dasm.cpp - 6805 disassembler: one record of mnemonic and mode per
// opcode byte.
#include "emu/cpu/m6805/m6805dasm.h"

// Each enumerator is the index of its text in mnemonics, so both lists must keep the same order,
// and a new name goes in at the same place in both. The trailing underscore of asl_ and asr_ is
// not printed: their texts are "asl" and "asr".
enum m6805_mnemonic : uint8_t
{
	adca, adda, anda, asl_, asla, aslx, asr_, asra, asrx, bcc, bclr, bcs, beq, bhcc, bhcs, bhi, bih, bil, bita, bls,
	bmc, bmi, bms, bne, bpl, bra, brclr, brn, brset, bset, bsr, clc, cli, clr, clra, clrx, cmpa, com, coma, comx,
	cpx, dec, deca, decx, eora, ill, inc, inca, incx, jmp, jsr, lda, ldx, lsr, lsra, lsrx, neg, nega, negx, nop,
	ora, rol, rola, rolx, ror, rora, rorx, rsp, rti, rts, sbca, sec, sei, sta, stx, suba, swi, tax, tst, tsta,
	tstx, txa
};

// Matched to m6805_mnemonic by position alone. ill is enumerator 45 and string 45 is "*ill", the
// text printed for an undefined opcode.
static const char *const mnemonics[] =
{
	"adca", "adda", "anda", "asl", "asla", "aslx", "asr", "asra", "asrx", "bcc", "bclr", "bcs", "beq", "bhcc",
	"bhcs", "bhi", "bih", "bil", "bita", "bls", "bmc", "bmi", "bms", "bne", "bpl", "bra", "brclr", "brn", "brset",
	"bset", "bsr", "clc", "cli", "clr", "clra", "clrx", "cmpa", "com", "coma", "comx", "cpx", "dec", "deca",
	"decx", "eora", "*ill", "inc", "inca", "incx", "jmp", "jsr", "lda", "ldx", "lsr", "lsra", "lsrx", "neg",
	"nega", "negx", "nop", "ora", "rol", "rola", "rolx", "ror", "rora", "rorx", "rsp", "rti", "rts", "sbca",
	"sec", "sei", "sta", "stx", "suba", "swi", "tax", "tst", "tsta", "tstx", "txa"
};
// The count catches a string dropped from or added to the array. It can't see two strings that
// changed places, so the order needs checking by hand.
static_assert(sizeof(mnemonics) / sizeof(mnemonics[0]) == 82, "82 mnemonics");

// Modes: inherent, bit test and branch, bit set or clear, relative,
// immediate, direct, extended, indexed, indexed with an 8-bit and with a
// 16-bit offset.
enum m6805_mode : uint8_t { INH, BTB, BSC, REL, IMM, DIR, EXT, IX, IX1, IX2 };

struct m6805_op
{
	// An m6805_mnemonic value; it indexes mnemonics and also decides the step flags.
	uint8_t mnemonic;
	// An m6805_mode value; it fixes both the operand text and the instruction length.
	uint8_t mode;
};

// Indexed directly by the opcode byte, so each row must keep its 16 records in order: A6h is the
// seventh record of row Ax, lda immediate. Undefined opcodes are {ill,INH}, which makes them one
// byte long, and a listing goes on at the very next byte. Note bsr at ADh, a relative branch
// within the immediate row.
static const m6805_op ops[256] =
{
	// 0x: brset/brclr b,d,r
	{brset,BTB},{brclr,BTB},{brset,BTB},{brclr,BTB},{brset,BTB},{brclr,BTB},{brset,BTB},{brclr,BTB},
	{brset,BTB},{brclr,BTB},{brset,BTB},{brclr,BTB},{brset,BTB},{brclr,BTB},{brset,BTB},{brclr,BTB},
	// 1x: bset/bclr b,d
	{bset,BSC},{bclr,BSC},{bset,BSC},{bclr,BSC},{bset,BSC},{bclr,BSC},{bset,BSC},{bclr,BSC},
	{bset,BSC},{bclr,BSC},{bset,BSC},{bclr,BSC},{bset,BSC},{bclr,BSC},{bset,BSC},{bclr,BSC},
	// 2x: branches
	{bra,REL},{brn,REL},{bhi,REL},{bls,REL},{bcc,REL},{bcs,REL},{bne,REL},{beq,REL},
	{bhcc,REL},{bhcs,REL},{bpl,REL},{bmi,REL},{bmc,REL},{bms,REL},{bil,REL},{bih,REL},
	// 3x: direct
	{neg,DIR},{ill,INH},{ill,INH},{com,DIR},{lsr,DIR},{ill,INH},{ror,DIR},{asr_,DIR},
	{asl_,DIR},{rol,DIR},{dec,DIR},{ill,INH},{inc,DIR},{tst,DIR},{ill,INH},{clr,DIR},
	// 4x: accumulator
	{nega,INH},{ill,INH},{ill,INH},{coma,INH},{lsra,INH},{ill,INH},{rora,INH},{asra,INH},
	{asla,INH},{rola,INH},{deca,INH},{ill,INH},{inca,INH},{tsta,INH},{ill,INH},{clra,INH},
	// 5x: index register
	{negx,INH},{ill,INH},{ill,INH},{comx,INH},{lsrx,INH},{ill,INH},{rorx,INH},{asrx,INH},
	{aslx,INH},{rolx,INH},{decx,INH},{ill,INH},{incx,INH},{tstx,INH},{ill,INH},{clrx,INH},
	// 6x: indexed, 8-bit offset
	{neg,IX1},{ill,INH},{ill,INH},{com,IX1},{lsr,IX1},{ill,INH},{ror,IX1},{asr_,IX1},
	{asl_,IX1},{rol,IX1},{dec,IX1},{ill,INH},{inc,IX1},{tst,IX1},{jmp,IX1},{clr,IX1},
	// 7x: indexed
	{neg,IX},{ill,INH},{ill,INH},{com,IX},{lsr,IX},{ill,INH},{ror,IX},{asr_,IX},
	{asl_,IX},{rol,IX},{dec,IX},{ill,INH},{inc,IX},{tst,IX},{jmp,IX},{clr,IX},
	// 8x
	{rti,INH},{rts,INH},{ill,INH},{swi,INH},{ill,INH},{ill,INH},{ill,INH},{ill,INH},
	{ill,INH},{ill,INH},{ill,INH},{ill,INH},{ill,INH},{ill,INH},{ill,INH},{ill,INH},
	// 9x
	{ill,INH},{ill,INH},{ill,INH},{ill,INH},{ill,INH},{ill,INH},{ill,INH},{tax,INH},
	{clc,INH},{sec,INH},{cli,INH},{sei,INH},{rsp,INH},{nop,INH},{ill,INH},{txa,INH},
	// Ax: immediate
	{suba,IMM},{cmpa,IMM},{sbca,IMM},{cpx,IMM},{anda,IMM},{bita,IMM},{lda,IMM},{ill,INH},
	{eora,IMM},{adca,IMM},{ora,IMM},{adda,IMM},{ill,INH},{bsr,REL},{ldx,IMM},{ill,INH},
	// Bx: direct
	{suba,DIR},{cmpa,DIR},{sbca,DIR},{cpx,DIR},{anda,DIR},{bita,DIR},{lda,DIR},{sta,DIR},
	{eora,DIR},{adca,DIR},{ora,DIR},{adda,DIR},{jmp,DIR},{jsr,DIR},{ldx,DIR},{stx,DIR},
	// Cx: extended
	{suba,EXT},{cmpa,EXT},{sbca,EXT},{cpx,EXT},{anda,EXT},{bita,EXT},{lda,EXT},{sta,EXT},
	{eora,EXT},{adca,EXT},{ora,EXT},{adda,EXT},{jmp,EXT},{jsr,EXT},{ldx,EXT},{stx,EXT},
	// Dx: indexed, 16-bit offset
	{suba,IX2},{cmpa,IX2},{sbca,IX2},{cpx,IX2},{anda,IX2},{bita,IX2},{lda,IX2},{sta,IX2},
	{eora,IX2},{adca,IX2},{ora,IX2},{adda,IX2},{jmp,IX2},{jsr,IX2},{ldx,IX2},{stx,IX2},
	// Ex: indexed, 8-bit offset
	{suba,IX1},{cmpa,IX1},{sbca,IX1},{cpx,IX1},{anda,IX1},{bita,IX1},{lda,IX1},{sta,IX1},
	{eora,IX1},{adca,IX1},{ora,IX1},{adda,IX1},{jmp,IX1},{jsr,IX1},{ldx,IX1},{stx,IX1},
	// Fx: indexed
	{suba,IX},{cmpa,IX},{sbca,IX},{cpx,IX},{anda,IX},{bita,IX},{lda,IX},{sta,IX},
	{eora,IX},{adca,IX},{ora,IX},{adda,IX},{jmp,IX},{jsr,IX},{ldx,IX},{stx,IX},
};

// Looks the opcode up in ops, prints the padded mnemonic, then lets the mode add the operands and
// set the length. The result is that length with the flags ORed in.
DASM_ENTRY(m6805_disassemble)
{
	(void)device;
	(void)options;
	// The opcode comes from oprom and the operand bytes from opram. Both are indexed from the
	// start of the instruction, so the first operand is opram[1].
	uint8_t op = oprom[0];
	const m6805_op &entry = ops[op];
	uint32_t flags = 0;
	// Calls can be stepped over and returns end a step-out. swi gets neither flag.
	if (entry.mnemonic == jsr || entry.mnemonic == bsr)
		flags = DASM_FLAG_STEP_OVER;
	else if (entry.mnemonic == rti || entry.mnemonic == rts)
		flags = DASM_FLAG_STEP_OUT;

	dasm_line out = { buffer, DASM_BUFFER_SIZE };
	out.put("%-6s", mnemonics[entry.mnemonic]);
	uint32_t length = 1;
	// INH has no case: nothing follows the mnemonic and the length stays 1, which also covers the
	// undefined opcodes.
	switch (entry.mode)
	{
		case BTB:
			// The bit number sits in opcode bits 3-1, and bit 0 picks set or clear: 05h is brclr
			// on bit 2. The displacement is signed and counts from the next instruction, so at
			// 100h a byte of FDh (-3) gives 100h + 3 - 3, a branch to itself.
			out.put("%d,$%02X,$%03X", (op >> 1) & 7, opram[1], pc + 3 + int8_t(opram[2]));
			length = 3;
			break;
		// Same bit field as above: 1Dh shifted right once is 0Eh, and its low three bits give bit
		// 6 of a bclr.
		case BSC: out.put("%d,$%03X", (op >> 1) & 7, opram[1]); length = 2; break;
		// Counted from the end of the two-byte instruction; a displacement of FEh (-2) is a branch
		// to itself.
		case REL: out.put("$%03X", pc + 2 + int8_t(opram[1])); length = 2; break;
		case IMM: out.put("#$%02X", opram[1]); length = 2; break;
		case DIR: out.put("$%02X", opram[1]); length = 2; break;
		// The high byte comes first in memory: 12h 34h prints $1234.
		case EXT: out.put("$%04X", (opram[1] << 8) | opram[2]); length = 3; break;
		case IX: out.put("(x)"); break;
		case IX1: out.put("(x+$%02X)", opram[1]); length = 2; break;
		case IX2: out.put("(x+$%04X)", (opram[1] << 8) | opram[2]); length = 3; break;
	}
	// The length and the flags share one value, so a caller must mask the flags off before adding
	// the length to an address.
	return length | DASM_FLAG_SUPPORTED | flags;
}
