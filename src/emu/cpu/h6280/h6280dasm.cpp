// h6280dasm.cpp - HuC6280 disassembler: one table drawn as the opcode map.
#include "emu/cpu/h6280/h6280dasm.h"

// Turns one HuC6280 instruction into text and reports its length. The opcode byte indexes a
// 256-entry table whose entries pair a mnemonic number with an addressing mode. The mnemonic
// number picks the name from a string array, while the mode alone decides how the operand bytes
// are printed and how many bytes the instruction takes. The tables are constant and nothing is
// kept between calls, so instructions can be decoded in any order.
enum h6280_mode : uint8_t
{
	IMP,   // nothing, no padding
	ACC,   // a
	IMM,   // #$12
	ABS,   // $1234
	ZPG,   // $12
	ZPX,   // $12,x
	ZPY,   // $12,y
	ZPI,   // ($12)
	// The instruction stores a signed displacement in its third byte; the text shows the address
	// it leads to. The bit number needs no operand because it is part of the mnemonic, as in bbr0
	// to bbr7.
	ZPB,   // $12 $1234: zero page and relative target
	ABX,   // $1234,x
	ABY,   // $1234,y
	REL,   // $1234
	IDX,   // ($12,x)
	IDY,   // ($12),y
	IND,   // ($1234)
	IAX,   // ($1234),X
	ILL,   // $12: the opcode itself
	BLK,   // $1234 $5678 $9ABC: source, destination, length
	// In this and the next three modes the immediate byte comes first in the instruction, which
	// moves the address to offset 2 instead of 1.
	TZP,   // #$12 $34
	TZX,   // #$12 $34,x
	TAB,   // #$12 $1234
	TAX    // #$12 $1234,x
};

// One cell of the opcode map. The row is the high nibble of the opcode and the column the low one:
// 43 is row 4x, column x3, giving tma with an immediate byte.
struct h6280_entry
{
	uint8_t mnemonic;
	// Held as a plain byte, so a mode added to the enum without its own case in the switch
	// compiles and falls into the default, printed as a one-byte opcode.
	uint8_t mode;
};

// Numbers double as indexes into the string array below, so both lists must keep the same order.
// Inserting a name in only one of them shifts the text of every later mnemonic.
enum h6280_mnemonic : uint8_t
{
	m_adc, m_and, m_asl, m_bbr0, m_bbr1, m_bbr2, m_bbr3, m_bbr4, m_bbr5, m_bbr6, m_bbr7, m_bbs0,
	m_bbs1, m_bbs2, m_bbs3, m_bbs4, m_bbs5, m_bbs6, m_bbs7, m_bcc, m_bcs, m_beq, m_bit, m_bmi,
	m_bne, m_bpl, m_bra, m_brk, m_bsr, m_bvc, m_bvs, m_cla, m_clc, m_cld, m_cli, m_clv,
	m_clx, m_cly, m_cmp, m_cpx, m_cpy, m_csh, m_csl, m_dea, m_dec, m_dex, m_dey, m_eor,
	m_ill, m_ina, m_inc, m_inx, m_iny, m_jmp, m_jsr, m_lda, m_ldx, m_ldy, m_lsr, m_nop,
	m_ora, m_pha, m_php, m_phx, m_phy, m_pla, m_plp, m_plx, m_ply, m_rmb0, m_rmb1, m_rmb2,
	m_rmb3, m_rmb4, m_rmb5, m_rmb6, m_rmb7, m_rol, m_ror, m_rti, m_rts, m_sax, m_say, m_sbc,
	m_sec, m_sed, m_sei, m_set, m_smb0, m_smb1, m_smb2, m_smb3, m_smb4, m_smb5, m_smb6, m_smb7,
	m_st0, m_st1, m_st2, m_sta, m_stx, m_sty, m_stz, m_sxy, m_tai, m_tam, m_tax, m_tay,
	m_tdd, m_tia, m_tii, m_tin, m_tma, m_trb, m_tsb, m_tst, m_tsx, m_txa, m_txs, m_tya,
	// Must stay last: it sizes the string array. A surplus string fails to compile, but a missing
	// one leaves a null pointer at the end.
	H6280_MNEMONIC_COUNT
};

static const char *const mnemonics[H6280_MNEMONIC_COUNT] =
{
	"adc", "and", "asl", "bbr0", "bbr1", "bbr2", "bbr3", "bbr4", "bbr5", "bbr6", "bbr7", "bbs0",
	"bbs1", "bbs2", "bbs3", "bbs4", "bbs5", "bbs6", "bbs7", "bcc", "bcs", "beq", "bit", "bmi",
	"bne", "bpl", "bra", "brk", "bsr", "bvc", "bvs", "cla", "clc", "cld", "cli", "clv",
	"clx", "cly", "cmp", "cpx", "cpy", "csh", "csl", "dea", "dec", "dex", "dey", "eor",
	"ill", "ina", "inc", "inx", "iny", "jmp", "jsr", "lda", "ldx", "ldy", "lsr", "nop",
	"ora", "pha", "php", "phx", "phy", "pla", "plp", "plx", "ply", "rmb0", "rmb1", "rmb2",
	"rmb3", "rmb4", "rmb5", "rmb6", "rmb7", "rol", "ror", "rti", "rts", "sax", "say", "sbc",
	"sec", "sed", "sei", "set", "smb0", "smb1", "smb2", "smb3", "smb4", "smb5", "smb6", "smb7",
	"st0", "st1", "st2", "sta", "stx", "sty", "stz", "sxy", "tai", "tam", "tax", "tay",
	"tdd", "tia", "tii", "tin", "tma", "trb", "tsb", "tst", "tsx", "txa", "txs", "tya",
};

// HuC6280
static const h6280_entry opcodes[256] =
{
	//       x0             x1             x2             x3             x4             x5             x6             x7             x8             x9             xA             xB             xC             xD             xE             xF
	/* 0x */ {m_brk,IMP},   {m_ora,IDX},   {m_sxy,IMP},   {m_st0,IMM},   {m_tsb,ZPG},   {m_ora,ZPG},   {m_asl,ZPG},   {m_rmb0,ZPG},  {m_php,IMP},   {m_ora,IMM},   {m_asl,ACC},   {m_ill,ILL},   {m_tsb,ABS},   {m_ora,ABS},   {m_asl,ABS},   {m_bbr0,ZPB},
	/* 1x */ {m_bpl,REL},   {m_ora,IDY},   {m_ora,ZPI},   {m_st1,IMM},   {m_trb,ZPG},   {m_ora,ZPX},   {m_asl,ZPX},   {m_rmb1,ZPG},  {m_clc,IMP},   {m_ora,ABY},   {m_ina,IMP},   {m_ill,ILL},   {m_trb,ABS},   {m_ora,ABX},   {m_asl,ABX},   {m_bbr1,ZPB},
	/* 2x */ {m_jsr,ABS},   {m_and,IDX},   {m_sax,IMP},   {m_st2,IMM},   {m_bit,ZPG},   {m_and,ZPG},   {m_rol,ZPG},   {m_rmb2,ZPG},  {m_plp,IMP},   {m_and,IMM},   {m_rol,ACC},   {m_ill,ILL},   {m_bit,ABS},   {m_and,ABS},   {m_rol,ABS},   {m_bbr2,ZPB},
	/* 3x */ {m_bmi,REL},   {m_and,IDY},   {m_and,ZPI},   {m_ill,ILL},   {m_bit,ZPX},   {m_and,ZPX},   {m_rol,ZPX},   {m_rmb3,ZPG},  {m_sec,IMP},   {m_and,ABY},   {m_dea,IMP},   {m_ill,ILL},   {m_bit,ABX},   {m_and,ABX},   {m_rol,ABX},   {m_bbr3,ZPB},
	/* 4x */ {m_rti,IMP},   {m_eor,IDX},   {m_say,IMP},   {m_tma,IMM},   {m_bsr,REL},   {m_eor,ZPG},   {m_lsr,ZPG},   {m_rmb4,ZPG},  {m_pha,IMP},   {m_eor,IMM},   {m_lsr,ACC},   {m_ill,ILL},   {m_jmp,ABS},   {m_eor,ABS},   {m_lsr,ABS},   {m_bbr4,ZPB},
	/* 5x */ {m_bvc,REL},   {m_eor,IDY},   {m_eor,ZPI},   {m_tam,IMM},   {m_csl,IMP},   {m_eor,ZPX},   {m_lsr,ZPX},   {m_rmb5,ZPG},  {m_cli,IMP},   {m_eor,ABY},   {m_phy,IMP},   {m_ill,ILL},   {m_ill,ILL},   {m_eor,ABX},   {m_lsr,ABX},   {m_bbr5,ZPB},
	/* 6x */ {m_rts,IMP},   {m_adc,IDX},   {m_cla,IMP},   {m_ill,ILL},   {m_stz,ZPG},   {m_adc,ZPG},   {m_ror,ZPG},   {m_rmb6,ZPG},  {m_pla,IMP},   {m_adc,IMM},   {m_ror,ACC},   {m_ill,ILL},   {m_jmp,IND},   {m_adc,ABS},   {m_ror,ABS},   {m_bbr6,ZPB},
	/* 7x */ {m_bvs,REL},   {m_adc,IDY},   {m_adc,ZPI},   {m_tii,BLK},   {m_stz,ZPX},   {m_adc,ZPX},   {m_ror,ZPX},   {m_rmb7,ZPG},  {m_sei,IMP},   {m_adc,ABY},   {m_ply,IMP},   {m_ill,ILL},   {m_jmp,IAX},   {m_adc,ABX},   {m_ror,ABX},   {m_bbr7,ZPB},
	/* 8x */ {m_bra,REL},   {m_sta,IDX},   {m_clx,IMP},   {m_tst,TZP},   {m_sty,ZPG},   {m_sta,ZPG},   {m_stx,ZPG},   {m_smb0,ZPG},  {m_dey,IMP},   {m_bit,IMM},   {m_txa,IMP},   {m_ill,ILL},   {m_sty,ABS},   {m_sta,ABS},   {m_stx,ABS},   {m_bbs0,ZPB},
	/* 9x */ {m_bcc,REL},   {m_sta,IDY},   {m_sta,ZPI},   {m_tst,TAB},   {m_sty,ZPX},   {m_sta,ZPX},   {m_stx,ZPY},   {m_smb1,ZPG},  {m_tya,IMP},   {m_sta,ABY},   {m_txs,IMP},   {m_ill,ILL},   {m_stz,ABS},   {m_sta,ABX},   {m_stz,ABX},   {m_bbs1,ZPB},
	/* Ax */ {m_ldy,IMM},   {m_lda,IDX},   {m_ldx,IMM},   {m_tst,TZX},   {m_ldy,ZPG},   {m_lda,ZPG},   {m_ldx,ZPG},   {m_smb2,ZPG},  {m_tay,IMP},   {m_lda,IMM},   {m_tax,IMP},   {m_ill,ILL},   {m_ldy,ABS},   {m_lda,ABS},   {m_ldx,ABS},   {m_bbs2,ZPB},
	/* Bx */ {m_bcs,REL},   {m_lda,IDY},   {m_lda,ZPI},   {m_tst,TAX},   {m_ldy,ZPX},   {m_lda,ZPX},   {m_ldx,ZPY},   {m_smb3,ZPG},  {m_clv,IMP},   {m_lda,ABY},   {m_tsx,IMP},   {m_ill,ILL},   {m_ldy,ABX},   {m_lda,ABX},   {m_ldx,ABY},   {m_bbs3,ZPB},
	/* Cx */ {m_cpy,IMM},   {m_cmp,IDX},   {m_cly,IMP},   {m_tdd,BLK},   {m_cpy,ZPG},   {m_cmp,ZPG},   {m_dec,ZPG},   {m_smb4,ZPG},  {m_iny,IMP},   {m_cmp,IMM},   {m_dex,IMP},   {m_ill,ILL},   {m_cpy,ABS},   {m_cmp,ABS},   {m_dec,ABS},   {m_bbs4,ZPB},
	/* Dx */ {m_bne,REL},   {m_cmp,IDY},   {m_cmp,ZPI},   {m_tin,BLK},   {m_csh,IMP},   {m_cmp,ZPX},   {m_dec,ZPX},   {m_smb5,ZPG},  {m_cld,IMP},   {m_cmp,ABY},   {m_phx,IMP},   {m_ill,ILL},   {m_ill,ILL},   {m_cmp,ABX},   {m_dec,ABX},   {m_bbs5,ZPB},
	/* Ex */ {m_cpx,IMM},   {m_sbc,IDX},   {m_ill,ILL},   {m_tia,BLK},   {m_cpx,ZPG},   {m_sbc,ZPG},   {m_inc,ZPG},   {m_smb6,ZPG},  {m_inx,IMP},   {m_sbc,IMM},   {m_nop,IMP},   {m_ill,ILL},   {m_cpx,ABS},   {m_sbc,ABS},   {m_inc,ABS},   {m_bbs6,ZPB},
	/* Fx */ {m_beq,REL},   {m_sbc,IDY},   {m_sbc,ZPI},   {m_tai,BLK},   {m_set,IMP},   {m_sbc,ZPX},   {m_inc,ZPX},   {m_smb7,ZPG},  {m_sed,IMP},   {m_sbc,ABY},   {m_plx,IMP},   {m_ill,ILL},   {m_ill,ILL},   {m_sbc,ABX},   {m_inc,ABX},   {m_bbs7,ZPB},
};
// The address in pc is used only to work out branch targets; the instruction bytes come from the
// two pointers, with offset 0 being the opcode. The result holds the length, 1 to 7, ORed with the
// flags, so the caller has to separate the two. The device and the last argument are ignored.
uint32_t h6280_dasm_disassemble(running_device *, char *buffer, uint32_t pc, const uint8_t *oprom,
                                const uint8_t *opram, int)
{
	uint8_t op = oprom[0];
	// The index is a byte and the table has 256 entries, so no range check is needed; undefined
	// opcodes have entries of their own.
	const h6280_entry &entry = opcodes[op];
	auto word = [&](int offset) { return uint32_t(opram[offset] | (oprom[offset + 1] << 8)); };

	uint32_t flags = DASM_FLAG_SUPPORTED;
	// Subroutine calls are marked so that a debugger can run the whole call as one step. The test
	// is on the mnemonic, not the opcode, and covers both the absolute and the relative call.
	if (entry.mnemonic == m_jsr || entry.mnemonic == m_bsr)
		flags |= DASM_FLAG_STEP_OVER;
	else if (entry.mnemonic == m_rts)
		flags |= DASM_FLAG_STEP_OUT;

	// The size is assumed rather than passed in, so the caller's buffer must hold at least
	// DASM_BUFFER_SIZE characters.
	dasm_line out = { buffer, DASM_BUFFER_SIZE };
	const char *name = mnemonics[entry.mnemonic];
	// Handled ahead of the switch so that the name gets no trailing spaces and no byte after the
	// opcode is read.
	if (entry.mode == IMP)
	{
		out.put("%s", name);
		return 1 | flags;
	}
	// The longest mnemonics have four letters, so a width of five leaves at least one space before
	// the operand and lines the operands up: "lda" gets two spaces, "bbr0" one.
	out.put("%-5s", name);
	// Read for every remaining mode, including the one-byte ACC and ILL, so the byte after the
	// opcode must be readable even there.
	uint8_t o1 = opram[1];
	switch (entry.mode)
	{
		case ACC: out.put("a"); return 1 | flags;
		// The byte is shown raw for every user of this mode: tam and tma print their operand as a
		// number, not as the mapping registers it selects.
		case IMM: out.put("#$%02X", o1); return 2 | flags;
		case ABS: out.put("$%04X", word(1)); return 3 | flags;
		case ZPG: out.put("$%02X", o1); return 2 | flags;
		case ZPX: out.put("$%02X,x", o1); return 2 | flags;
		case ZPY: out.put("$%02X,y", o1); return 2 | flags;
		case ZPI: out.put("($%02X)", o1); return 2 | flags;
		// The displacement counts from the next instruction, three bytes on. At E000 the bytes 0F
		// 20 FD give E000 + 3 - 3, printed as "bbr0 $20 $E000".
		case ZPB: out.put("$%02X $%04X", o1, (pc + 3 + int8_t(opram[2])) & 0xffff); return 3 | flags;
		case ABX: out.put("$%04X,x", word(1)); return 3 | flags;
		case ABY: out.put("$%04X,y", word(1)); return 3 | flags;
		// Counts from the end of a two-byte instruction. The cast makes the displacement signed:
		// FE at E000 gives E000, a branch to itself. The mask wraps the target within 16 bits, so
		// 1E at FFF0 gives 0010 instead of 10010.
		case REL: out.put("$%04X", (pc + 2 + int8_t(o1)) & 0xffff); return 2 | flags;
		case IDX: out.put("($%02X,x)", o1); return 2 | flags;
		case IDY: out.put("($%02X),y", o1); return 2 | flags;
		case IND: out.put("($%04X)", word(1)); return 3 | flags;
		case IAX: out.put("($%04X),X", word(1)); return 3 | flags;
		// Three words follow the opcode at offsets 1, 3 and 5, which makes this the longest form
		// at seven bytes.
		case BLK: out.put("$%04X $%04X $%04X", word(1), word(3), word(5)); return 7 | flags;
		case TZP: out.put("#$%02X $%02X", o1, opram[2]); return 3 | flags;
		case TZX: out.put("#$%02X $%02X,x", o1, opram[2]); return 3 | flags;
		case TAB: out.put("#$%02X $%04X", o1, word(2)); return 4 | flags;
		case TAX: out.put("#$%02X $%04X,x", o1, word(2)); return 4 | flags;
		// Reached by ILL entries. Counting a single byte lets a listing resume at the very next
		// one.
		default: out.put("$%02X", op); return 1 | flags;
	}
}
