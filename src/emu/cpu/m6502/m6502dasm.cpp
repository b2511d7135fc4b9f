// m6502dasm.cpp - 6502-family disassembler: one opcode table per model,
// drawn as the opcode map.
#include "emu/cpu/m6502/m6502dasm.h"

// Selects both the operand text and the instruction length in the switch of
// m6502_dasm_disassemble. The tables pair a mnemonic with one of these, so the same mnemonic can
// have several lengths: lda is two bytes with IMM and three with ABS. A mode added here needs its
// own case in that switch, or it is shown without an operand and counted as one byte.
enum m6502_mode : uint8_t
{
	// Has no case of its own in the switch and falls to the default, which prints no operand and
	// counts one byte.
	IMP,   // nothing
	ACC,   // a
	IMM,   // #$12
	// Stored low byte first like an address, which makes the instruction three bytes long. Used by
	// the 4510 table for phw at $F4, while phw at $FC takes ABS.
	IMW,   // #1234, a 16-bit immediate
	ABS,   // $1234
	ZPG,   // $12
	ZPX,   // $12,x
	ZPY,   // $12,y
	ZPI,   // ($12)
	// The two operand bytes are unrelated here: the first is the zero page address, the second a
	// signed displacement. They must not be joined into a word as for ABS.
	ZPB,   // $12,$1234: zero page and relative target (bbr, bbs)
	ABX,   // $1234,x
	ABY,   // $1234,y
	REL,   // $1234: 8-bit displacement
	// The displacement is stored low byte first and its target is counted from pc + 2, as for REL,
	// even though the instruction is three bytes long.
	RLW,   // $1234: 16-bit displacement
	IDX,   // ($12,x)
	IDY,   // ($12),y
	IDZ,   // ($12),z
	ISY,   // (s,$12),y
	IND,   // ($1234)
	IAX,   // ($1234),X
	// Goes with kil in the NMOS table and with ill in the others. The byte shown is the opcode,
	// not an operand, so the length stays at one.
	ILL    // $12: the opcode itself
};

// Each value is an index into mnemonics[], so the two lists must keep the same order; a name added
// or moved here needs the same change there. Flags and the bit number prefix are also chosen by
// these values rather than by opcode, so an opcode entered in a table under an existing name gets
// that name's treatment without further code.
enum m6502_mnemonic : uint8_t
{
	m_vbl, m_adc, m_anc, m_and, m_arr, m_asl, m_asr, m_ast, m_asw, m_asx, m_axa, m_bbr,
	m_bbs, m_bcc, m_bcs, m_beq, m_bit, m_bmi, m_bne, m_bpl, m_bra, m_brk, m_bsr, m_bvc,
	m_bvs, m_clc, m_cld, m_cle, m_cli, m_clv, m_cmp, m_cpx, m_cpy, m_cpz, m_dcp, m_dea,
	m_dec, m_dew, m_dex, m_dey, m_dez, m_eor, m_ill, m_ina, m_inc, m_inw, m_inx, m_iny,
	m_inz, m_isb, m_jmp, m_jsr, m_kil, m_lax, m_lda, m_ldx, m_ldy, m_ldz, m_lsr, m_map,
	m_neg, m_nop, m_oal, m_ora, m_pha, m_php, m_phw, m_phx, m_phy, m_phz, m_pla, m_plp,
	m_plx, m_ply, m_plz, m_rla, m_rmb, m_rol, m_ror, m_row, m_rra, m_rti, m_rtn, m_rts,
	m_sah, m_sax, m_say, m_sbc, m_sec, m_sed, m_see, m_sei, m_slo, m_smb, m_sre, m_ssh,
	m_sta, m_stx, m_sty, m_stz, m_sxh, m_syh, m_tab, m_tax, m_tay, m_taz, m_tba, m_trb,
	// The names from m_u0b on carry the opcode they stand at in table_deco: m_u13 is entry $13,
	// m_ubb is entry $BB. They are paired with ZPG there, so $13 $05 is shown as "u13  $05" and
	// takes two bytes.
	m_tsb, m_tsx, m_tsy, m_txa, m_txs, m_tya, m_tys, m_tza, m_u0b, m_u13, m_u23, m_u3f,
	m_u4b, m_u87, m_u8f, m_ua3, m_ubb,
	// Must stay last, since its value is the number of names before it and sets the size of
	// mnemonics[].
	M6502_MNEMONIC_COUNT
};

// Looked up by position with an m6502_mnemonic value. The explicit size catches only one kind of
// slip: a surplus string fails to compile, but a missing one leaves a null pointer in the last
// slot and shifts each name after the gap, so those opcodes print under the wrong name. The
// strings are printed as they stand, which is why VBL comes out in capitals.
static const char *const mnemonics[M6502_MNEMONIC_COUNT] =
{
	"VBL", "adc", "anc", "and", "arr", "asl", "asr", "ast", "asw", "asx", "axa", "bbr",
	"bbs", "bcc", "bcs", "beq", "bit", "bmi", "bne", "bpl", "bra", "brk", "bsr", "bvc",
	"bvs", "clc", "cld", "cle", "cli", "clv", "cmp", "cpx", "cpy", "cpz", "dcp", "dea",
	"dec", "dew", "dex", "dey", "dez", "eor", "ill", "ina", "inc", "inw", "inx", "iny",
	"inz", "isb", "jmp", "jsr", "kil", "lax", "lda", "ldx", "ldy", "ldz", "lsr", "map",
	"neg", "nop", "oal", "ora", "pha", "php", "phw", "phx", "phy", "phz", "pla", "plp",
	"plx", "ply", "plz", "rla", "rmb", "rol", "ror", "row", "rra", "rti", "rtn", "rts",
	"sah", "sax", "say", "sbc", "sec", "sed", "see", "sei", "slo", "smb", "sre", "ssh",
	"sta", "stx", "sty", "stz", "sxh", "syh", "tab", "tax", "tay", "taz", "tba", "trb",
	"tsb", "tsx", "tsy", "txa", "txs", "tya", "tys", "tza", "u0B", "u13", "u23", "u3F",
	"u4B", "u87", "u8F", "uA3", "uBB",
};

// NMOS 6502, the undocumented opcodes included
static const m6502_entry table_nmos[256] =
{
	//       x0             x1             x2             x3             x4             x5             x6             x7             x8             x9             xA             xB             xC             xD             xE             xF
	/* 0x */ {m_brk,IMM},   {m_ora,IDX},   {m_kil,ILL},   {m_slo,IDX},   {m_nop,ZPG},   {m_ora,ZPG},   {m_asl,ZPG},   {m_slo,ZPG},   {m_php,IMP},   {m_ora,IMM},   {m_asl,ACC},   {m_anc,IMM},   {m_nop,ABS},   {m_ora,ABS},   {m_asl,ABS},   {m_slo,ABS},
	/* 1x */ {m_bpl,REL},   {m_ora,IDY},   {m_kil,ILL},   {m_slo,IDY},   {m_nop,ZPX},   {m_ora,ZPX},   {m_asl,ZPX},   {m_slo,ZPX},   {m_clc,IMP},   {m_ora,ABY},   {m_nop,IMP},   {m_slo,ABY},   {m_nop,ABX},   {m_ora,ABX},   {m_asl,ABX},   {m_slo,ABX},
	/* 2x */ {m_jsr,ABS},   {m_and,IDX},   {m_kil,ILL},   {m_rla,IDX},   {m_bit,ZPG},   {m_and,ZPG},   {m_rol,ZPG},   {m_rla,ZPG},   {m_plp,IMP},   {m_and,IMM},   {m_rol,ACC},   {m_anc,IMM},   {m_bit,ABS},   {m_and,ABS},   {m_rol,ABS},   {m_rla,ABS},
	/* 3x */ {m_bmi,REL},   {m_and,IDY},   {m_kil,ILL},   {m_rla,IDY},   {m_nop,ZPX},   {m_and,ZPX},   {m_rol,ZPX},   {m_rla,ZPX},   {m_sec,IMP},   {m_and,ABY},   {m_nop,IMP},   {m_rla,ABY},   {m_nop,ABX},   {m_and,ABX},   {m_rol,ABX},   {m_rla,ABX},
	/* 4x */ {m_rti,IMP},   {m_eor,IDX},   {m_kil,ILL},   {m_sre,IDX},   {m_nop,ZPG},   {m_eor,ZPG},   {m_lsr,ZPG},   {m_sre,ZPG},   {m_pha,IMP},   {m_eor,IMM},   {m_lsr,ACC},   {m_asr,IMM},   {m_jmp,ABS},   {m_eor,ABS},   {m_lsr,ABS},   {m_sre,ABS},
	/* 5x */ {m_bvc,REL},   {m_eor,IDY},   {m_kil,ILL},   {m_sre,IDY},   {m_nop,ZPX},   {m_eor,ZPX},   {m_lsr,ZPX},   {m_sre,ZPX},   {m_cli,IMP},   {m_eor,ABY},   {m_nop,IMP},   {m_sre,ABY},   {m_nop,ABX},   {m_eor,ABX},   {m_lsr,ABX},   {m_sre,ABX},
	/* 6x */ {m_rts,IMP},   {m_adc,IDX},   {m_kil,ILL},   {m_rra,IDX},   {m_nop,ZPG},   {m_adc,ZPG},   {m_ror,ZPG},   {m_rra,ZPG},   {m_pla,IMP},   {m_adc,IMM},   {m_ror,ACC},   {m_arr,IMM},   {m_jmp,IND},   {m_adc,ABS},   {m_ror,ABS},   {m_rra,ABS},
	/* 7x */ {m_bvs,REL},   {m_adc,IDY},   {m_kil,ILL},   {m_rra,IDY},   {m_nop,ZPX},   {m_adc,ZPX},   {m_ror,ZPX},   {m_rra,ZPX},   {m_sei,IMP},   {m_adc,ABY},   {m_nop,IMP},   {m_rra,ABY},   {m_nop,ABX},   {m_adc,ABX},   {m_ror,ABX},   {m_rra,ABX},
	/* 8x */ {m_nop,IMM},   {m_sta,IDX},   {m_nop,IMM},   {m_sax,IDX},   {m_sty,ZPG},   {m_sta,ZPG},   {m_stx,ZPG},   {m_sax,ZPG},   {m_dey,IMP},   {m_nop,IMM},   {m_txa,IMP},   {m_axa,IMM},   {m_sty,ABS},   {m_sta,ABS},   {m_stx,ABS},   {m_sax,ABS},
	/* 9x */ {m_bcc,REL},   {m_sta,IDY},   {m_kil,ILL},   {m_say,IDY},   {m_sty,ZPX},   {m_sta,ZPX},   {m_stx,ZPY},   {m_sax,ZPY},   {m_tya,IMP},   {m_sta,ABY},   {m_txs,IMP},   {m_ssh,ABY},   {m_syh,ABX},   {m_sta,ABX},   {m_sxh,ABY},   {m_sah,ABY},
	/* Ax */ {m_ldy,IMM},   {m_lda,IDX},   {m_ldx,IMM},   {m_lax,IDX},   {m_ldy,ZPG},   {m_lda,ZPG},   {m_ldx,ZPG},   {m_lax,ZPG},   {m_tay,IMP},   {m_lda,IMM},   {m_tax,IMP},   {m_oal,IMM},   {m_ldy,ABS},   {m_lda,ABS},   {m_ldx,ABS},   {m_lax,ABS},
	/* Bx */ {m_bcs,REL},   {m_lda,IDY},   {m_kil,ILL},   {m_lax,IDY},   {m_ldy,ZPX},   {m_lda,ZPX},   {m_ldx,ZPY},   {m_lax,ZPY},   {m_clv,IMP},   {m_lda,ABY},   {m_tsx,IMP},   {m_ast,ABY},   {m_ldy,ABX},   {m_lda,ABX},   {m_ldx,ABY},   {m_lax,ABY},
	/* Cx */ {m_cpy,IMM},   {m_cmp,IDX},   {m_nop,IMM},   {m_dcp,IDX},   {m_cpy,ZPG},   {m_cmp,ZPG},   {m_dec,ZPG},   {m_dcp,ZPG},   {m_iny,IMP},   {m_cmp,IMM},   {m_dex,IMP},   {m_asx,IMM},   {m_cpy,ABS},   {m_cmp,ABS},   {m_dec,ABS},   {m_dcp,ABS},
	/* Dx */ {m_bne,REL},   {m_cmp,IDY},   {m_kil,ILL},   {m_dcp,IDY},   {m_nop,ZPX},   {m_cmp,ZPX},   {m_dec,ZPX},   {m_dcp,ZPX},   {m_cld,IMP},   {m_cmp,ABY},   {m_nop,IMP},   {m_dcp,ABY},   {m_nop,ABX},   {m_cmp,ABX},   {m_dec,ABX},   {m_dcp,ABX},
	/* Ex */ {m_cpx,IMM},   {m_sbc,IDX},   {m_nop,IMM},   {m_isb,IDX},   {m_cpx,ZPG},   {m_sbc,ZPG},   {m_inc,ZPG},   {m_isb,ZPG},   {m_inx,IMP},   {m_sbc,IMM},   {m_nop,IMP},   {m_sbc,IMM},   {m_cpx,ABS},   {m_sbc,ABS},   {m_inc,ABS},   {m_isb,ABS},
	/* Fx */ {m_beq,REL},   {m_sbc,IDY},   {m_kil,ILL},   {m_isb,IDY},   {m_nop,ZPX},   {m_sbc,ZPX},   {m_inc,ZPX},   {m_isb,ZPX},   {m_sed,IMP},   {m_sbc,ABY},   {m_nop,IMP},   {m_isb,ABY},   {m_nop,ABX},   {m_sbc,ABX},   {m_inc,ABX},   {m_isb,ABX},
};

// 65C02
static const m6502_entry table_c02[256] =
{
	//       x0             x1             x2             x3             x4             x5             x6             x7             x8             x9             xA             xB             xC             xD             xE             xF
	/* 0x */ {m_brk,IMM},   {m_ora,IDX},   {m_nop,IMM},   {m_ill,ILL},   {m_tsb,ZPG},   {m_ora,ZPG},   {m_asl,ZPG},   {m_rmb,ZPG},   {m_php,IMP},   {m_ora,IMM},   {m_asl,ACC},   {m_ill,ILL},   {m_tsb,ABS},   {m_ora,ABS},   {m_asl,ABS},   {m_bbr,ZPB},
	/* 1x */ {m_bpl,REL},   {m_ora,IDY},   {m_ora,ZPI},   {m_ill,ILL},   {m_trb,ZPG},   {m_ora,ZPX},   {m_asl,ZPX},   {m_rmb,ZPG},   {m_clc,IMP},   {m_ora,ABY},   {m_ina,IMP},   {m_ill,ILL},   {m_trb,ABS},   {m_ora,ABX},   {m_asl,ABX},   {m_bbr,ZPB},
	/* 2x */ {m_jsr,ABS},   {m_and,IDX},   {m_nop,IMM},   {m_ill,ILL},   {m_bit,ZPG},   {m_and,ZPG},   {m_rol,ZPG},   {m_rmb,ZPG},   {m_plp,IMP},   {m_and,IMM},   {m_rol,ACC},   {m_ill,ILL},   {m_bit,ABS},   {m_and,ABS},   {m_rol,ABS},   {m_bbr,ZPB},
	/* 3x */ {m_bmi,REL},   {m_and,IDY},   {m_and,ZPI},   {m_ill,ILL},   {m_bit,ZPX},   {m_and,ZPX},   {m_rol,ZPX},   {m_rmb,ZPG},   {m_sec,IMP},   {m_and,ABY},   {m_dea,IMP},   {m_ill,ILL},   {m_bit,ABX},   {m_and,ABX},   {m_rol,ABX},   {m_bbr,ZPB},
	/* 4x */ {m_rti,IMP},   {m_eor,IDX},   {m_nop,IMM},   {m_ill,ILL},   {m_nop,ZPG},   {m_eor,ZPG},   {m_lsr,ZPG},   {m_rmb,ZPG},   {m_pha,IMP},   {m_eor,IMM},   {m_lsr,ACC},   {m_ill,ILL},   {m_jmp,ABS},   {m_eor,ABS},   {m_lsr,ABS},   {m_bbr,ZPB},
	/* 5x */ {m_bvc,REL},   {m_eor,IDY},   {m_eor,ZPI},   {m_ill,ILL},   {m_nop,ZPX},   {m_eor,ZPX},   {m_lsr,ZPX},   {m_rmb,ZPG},   {m_cli,IMP},   {m_eor,ABY},   {m_phy,IMP},   {m_ill,ILL},   {m_nop,ABX},   {m_eor,ABX},   {m_lsr,ABX},   {m_bbr,ZPB},
	/* 6x */ {m_rts,IMP},   {m_adc,IDX},   {m_nop,IMM},   {m_ill,ILL},   {m_stz,ZPG},   {m_adc,ZPG},   {m_ror,ZPG},   {m_rmb,ZPG},   {m_pla,IMP},   {m_adc,IMM},   {m_ror,ACC},   {m_ill,ILL},   {m_jmp,IND},   {m_adc,ABS},   {m_ror,ABS},   {m_bbr,ZPB},
	/* 7x */ {m_bvs,REL},   {m_adc,IDY},   {m_adc,ZPI},   {m_ill,ILL},   {m_stz,ZPX},   {m_adc,ZPX},   {m_ror,ZPX},   {m_rmb,ZPG},   {m_sei,IMP},   {m_adc,ABY},   {m_ply,IMP},   {m_ill,ILL},   {m_jmp,IAX},   {m_adc,ABX},   {m_ror,ABX},   {m_bbr,ZPB},
	/* 8x */ {m_bra,REL},   {m_sta,IDX},   {m_nop,IMM},   {m_ill,ILL},   {m_sty,ZPG},   {m_sta,ZPG},   {m_stx,ZPG},   {m_smb,ZPG},   {m_dey,IMP},   {m_bit,IMM},   {m_txa,IMP},   {m_ill,ILL},   {m_sty,ABS},   {m_sta,ABS},   {m_stx,ABS},   {m_bbs,ZPB},
	/* 9x */ {m_bcc,REL},   {m_sta,IDY},   {m_sta,ZPI},   {m_ill,ILL},   {m_sty,ZPX},   {m_sta,ZPX},   {m_stx,ZPY},   {m_smb,ZPG},   {m_tya,IMP},   {m_sta,ABY},   {m_txs,IMP},   {m_ill,ILL},   {m_stz,ABS},   {m_sta,ABX},   {m_stz,ABX},   {m_bbs,ZPB},
	/* Ax */ {m_ldy,IMM},   {m_lda,IDX},   {m_ldx,IMM},   {m_ill,ILL},   {m_ldy,ZPG},   {m_lda,ZPG},   {m_ldx,ZPG},   {m_smb,ZPG},   {m_tay,IMP},   {m_lda,IMM},   {m_tax,IMP},   {m_ill,ILL},   {m_ldy,ABS},   {m_lda,ABS},   {m_ldx,ABS},   {m_bbs,ZPB},
	/* Bx */ {m_bcs,REL},   {m_lda,IDY},   {m_lda,ZPI},   {m_ill,ILL},   {m_ldy,ZPX},   {m_lda,ZPX},   {m_ldx,ZPY},   {m_smb,ZPG},   {m_clv,IMP},   {m_lda,ABY},   {m_tsx,IMP},   {m_ill,ILL},   {m_ldy,ABX},   {m_lda,ABX},   {m_ldx,ABY},   {m_bbs,ZPB},
	/* Cx */ {m_cpy,IMM},   {m_cmp,IDX},   {m_nop,IMM},   {m_ill,ILL},   {m_cpy,ZPG},   {m_cmp,ZPG},   {m_dec,ZPG},   {m_smb,ZPG},   {m_iny,IMP},   {m_cmp,IMM},   {m_dex,IMP},   {m_ill,ILL},   {m_cpy,ABS},   {m_cmp,ABS},   {m_dec,ABS},   {m_bbs,ZPB},
	/* Dx */ {m_bne,REL},   {m_cmp,IDY},   {m_cmp,ZPI},   {m_ill,ILL},   {m_nop,ZPX},   {m_cmp,ZPX},   {m_dec,ZPX},   {m_smb,ZPG},   {m_cld,IMP},   {m_cmp,ABY},   {m_phx,IMP},   {m_ill,ILL},   {m_nop,ABX},   {m_cmp,ABX},   {m_dec,ABX},   {m_bbs,ZPB},
	/* Ex */ {m_cpx,IMM},   {m_sbc,IDX},   {m_nop,IMM},   {m_ill,ILL},   {m_cpx,ZPG},   {m_sbc,ZPG},   {m_inc,ZPG},   {m_smb,ZPG},   {m_inx,IMP},   {m_sbc,IMM},   {m_nop,IMP},   {m_ill,ILL},   {m_cpx,ABS},   {m_sbc,ABS},   {m_inc,ABS},   {m_bbs,ZPB},
	/* Fx */ {m_beq,REL},   {m_sbc,IDY},   {m_sbc,ZPI},   {m_ill,ILL},   {m_nop,ZPX},   {m_sbc,ZPX},   {m_inc,ZPX},   {m_smb,ZPG},   {m_sed,IMP},   {m_sbc,ABY},   {m_plx,IMP},   {m_ill,ILL},   {m_nop,ABX},   {m_sbc,ABX},   {m_inc,ABX},   {m_bbs,ZPB},
};

// 65SC02
static const m6502_entry table_sc02[256] =
{
	//       x0             x1             x2             x3             x4             x5             x6             x7             x8             x9             xA             xB             xC             xD             xE             xF
	/* 0x */ {m_brk,IMM},   {m_ora,IDX},   {m_nop,IMM},   {m_ill,ILL},   {m_tsb,ZPG},   {m_ora,ZPG},   {m_asl,ZPG},   {m_rmb,ZPG},   {m_php,IMP},   {m_ora,IMM},   {m_asl,ACC},   {m_ill,ILL},   {m_tsb,ABS},   {m_ora,ABS},   {m_asl,ABS},   {m_bbr,ZPB},
	/* 1x */ {m_bpl,REL},   {m_ora,IDY},   {m_ora,ZPI},   {m_ill,ILL},   {m_trb,ZPG},   {m_ora,ZPX},   {m_asl,ZPX},   {m_rmb,ZPG},   {m_clc,IMP},   {m_ora,ABY},   {m_ina,IMP},   {m_ill,ILL},   {m_trb,ABS},   {m_ora,ABX},   {m_asl,ABX},   {m_bbr,ZPB},
	/* 2x */ {m_jsr,ABS},   {m_and,IDX},   {m_nop,IMM},   {m_ill,ILL},   {m_bit,ZPG},   {m_and,ZPG},   {m_rol,ZPG},   {m_rmb,ZPG},   {m_plp,IMP},   {m_and,IMM},   {m_rol,ACC},   {m_ill,ILL},   {m_bit,ABS},   {m_and,ABS},   {m_rol,ABS},   {m_bbr,ZPB},
	/* 3x */ {m_bmi,REL},   {m_and,IDY},   {m_and,ZPI},   {m_ill,ILL},   {m_bit,ZPX},   {m_and,ZPX},   {m_rol,ZPX},   {m_rmb,ZPG},   {m_sec,IMP},   {m_and,ABY},   {m_dea,IMP},   {m_ill,ILL},   {m_bit,ABX},   {m_and,ABX},   {m_rol,ABX},   {m_bbr,ZPB},
	/* 4x */ {m_rti,IMP},   {m_eor,IDX},   {m_nop,IMM},   {m_ill,ILL},   {m_nop,ZPG},   {m_eor,ZPG},   {m_lsr,ZPG},   {m_rmb,ZPG},   {m_pha,IMP},   {m_eor,IMM},   {m_lsr,ACC},   {m_ill,ILL},   {m_jmp,ABS},   {m_eor,ABS},   {m_lsr,ABS},   {m_bbr,ZPB},
	/* 5x */ {m_bvc,REL},   {m_eor,IDY},   {m_eor,ZPI},   {m_ill,ILL},   {m_nop,ZPX},   {m_eor,ZPX},   {m_lsr,ZPX},   {m_rmb,ZPG},   {m_cli,IMP},   {m_eor,ABY},   {m_phy,IMP},   {m_ill,ILL},   {m_nop,ABX},   {m_eor,ABX},   {m_lsr,ABX},   {m_bbr,ZPB},
	/* 6x */ {m_rts,IMP},   {m_adc,IDX},   {m_nop,IMM},   {m_bsr,RLW},   {m_stz,ZPG},   {m_adc,ZPG},   {m_ror,ZPG},   {m_rmb,ZPG},   {m_pla,IMP},   {m_adc,IMM},   {m_ror,ACC},   {m_ill,ILL},   {m_jmp,IND},   {m_adc,ABS},   {m_ror,ABS},   {m_bbr,ZPB},
	/* 7x */ {m_bvs,REL},   {m_adc,IDY},   {m_adc,ZPI},   {m_ill,ILL},   {m_stz,ZPX},   {m_adc,ZPX},   {m_ror,ZPX},   {m_rmb,ZPG},   {m_sei,IMP},   {m_adc,ABY},   {m_ply,IMP},   {m_ill,ILL},   {m_jmp,IAX},   {m_adc,ABX},   {m_ror,ABX},   {m_bbr,ZPB},
	/* 8x */ {m_bra,REL},   {m_sta,IDX},   {m_nop,IMM},   {m_ill,ILL},   {m_sty,ZPG},   {m_sta,ZPG},   {m_stx,ZPG},   {m_smb,ZPG},   {m_dey,IMP},   {m_bit,IMM},   {m_txa,IMP},   {m_ill,ILL},   {m_sty,ABS},   {m_sta,ABS},   {m_stx,ABS},   {m_bbs,ZPB},
	/* 9x */ {m_bcc,REL},   {m_sta,IDY},   {m_sta,ZPI},   {m_ill,ILL},   {m_sty,ZPX},   {m_sta,ZPX},   {m_stx,ZPY},   {m_smb,ZPG},   {m_tya,IMP},   {m_sta,ABY},   {m_txs,IMP},   {m_ill,ILL},   {m_stz,ABS},   {m_sta,ABX},   {m_stz,ABX},   {m_bbs,ZPB},
	/* Ax */ {m_ldy,IMM},   {m_lda,IDX},   {m_ldx,IMM},   {m_ill,ILL},   {m_ldy,ZPG},   {m_lda,ZPG},   {m_ldx,ZPG},   {m_smb,ZPG},   {m_tay,IMP},   {m_lda,IMM},   {m_tax,IMP},   {m_ill,ILL},   {m_ldy,ABS},   {m_lda,ABS},   {m_ldx,ABS},   {m_bbs,ZPB},
	/* Bx */ {m_bcs,REL},   {m_lda,IDY},   {m_lda,ZPI},   {m_ill,ILL},   {m_ldy,ZPX},   {m_lda,ZPX},   {m_ldx,ZPY},   {m_smb,ZPG},   {m_clv,IMP},   {m_lda,ABY},   {m_tsx,IMP},   {m_ill,ILL},   {m_ldy,ABX},   {m_lda,ABX},   {m_ldx,ABY},   {m_bbs,ZPB},
	/* Cx */ {m_cpy,IMM},   {m_cmp,IDX},   {m_nop,IMM},   {m_ill,ILL},   {m_cpy,ZPG},   {m_cmp,ZPG},   {m_dec,ZPG},   {m_smb,ZPG},   {m_iny,IMP},   {m_cmp,IMM},   {m_dex,IMP},   {m_ill,ILL},   {m_cpy,ABS},   {m_cmp,ABS},   {m_dec,ABS},   {m_bbs,ZPB},
	/* Dx */ {m_bne,REL},   {m_cmp,IDY},   {m_cmp,ZPI},   {m_ill,ILL},   {m_nop,ZPX},   {m_cmp,ZPX},   {m_dec,ZPX},   {m_smb,ZPG},   {m_cld,IMP},   {m_cmp,ABY},   {m_phx,IMP},   {m_ill,ILL},   {m_nop,ABX},   {m_cmp,ABX},   {m_dec,ABX},   {m_bbs,ZPB},
	/* Ex */ {m_cpx,IMM},   {m_sbc,IDX},   {m_nop,IMM},   {m_ill,ILL},   {m_cpx,ZPG},   {m_sbc,ZPG},   {m_inc,ZPG},   {m_smb,ZPG},   {m_inx,IMP},   {m_sbc,IMM},   {m_nop,IMP},   {m_ill,ILL},   {m_cpx,ABS},   {m_sbc,ABS},   {m_inc,ABS},   {m_bbs,ZPB},
	/* Fx */ {m_beq,REL},   {m_sbc,IDY},   {m_sbc,ZPI},   {m_ill,ILL},   {m_nop,ZPX},   {m_sbc,ZPX},   {m_inc,ZPX},   {m_smb,ZPG},   {m_sed,IMP},   {m_sbc,ABY},   {m_plx,IMP},   {m_ill,ILL},   {m_nop,ABX},   {m_sbc,ABX},   {m_inc,ABX},   {m_bbs,ZPB},
};

// 4510
static const m6502_entry table_4510[256] =
{
	//       x0             x1             x2             x3             x4             x5             x6             x7             x8             x9             xA             xB             xC             xD             xE             xF
	/* 0x */ {m_brk,IMM},   {m_ora,IDX},   {m_cle,IMP},   {m_see,IMP},   {m_tsb,ZPG},   {m_ora,ZPG},   {m_asl,ZPG},   {m_rmb,ZPG},   {m_php,IMP},   {m_ora,IMM},   {m_asl,ACC},   {m_tsy,IMP},   {m_tsb,ABS},   {m_ora,ABS},   {m_asl,ABS},   {m_bbr,ZPB},
	/* 1x */ {m_bpl,REL},   {m_ora,IDY},   {m_ora,IDZ},   {m_bpl,RLW},   {m_trb,ZPG},   {m_ora,ZPX},   {m_asl,ZPX},   {m_rmb,ZPG},   {m_clc,IMP},   {m_ora,ABY},   {m_ina,IMP},   {m_inz,IMP},   {m_trb,ABS},   {m_ora,ABX},   {m_asl,ABX},   {m_bbr,ZPB},
	/* 2x */ {m_jsr,ABS},   {m_and,IDX},   {m_jsr,IND},   {m_jsr,IAX},   {m_bit,ZPG},   {m_and,ZPG},   {m_rol,ZPG},   {m_rmb,ZPG},   {m_plp,IMP},   {m_and,IMM},   {m_rol,ACC},   {m_tys,IMP},   {m_bit,ABS},   {m_and,ABS},   {m_rol,ABS},   {m_bbr,ZPB},
	/* 3x */ {m_bmi,REL},   {m_and,IDZ},   {m_and,ZPI},   {m_bmi,RLW},   {m_bit,ZPX},   {m_and,ZPX},   {m_rol,ZPX},   {m_rmb,ZPG},   {m_sec,IMP},   {m_and,ABY},   {m_dea,IMP},   {m_dez,IMP},   {m_bit,ABX},   {m_and,ABX},   {m_rol,ABX},   {m_bbr,ZPB},
	/* 4x */ {m_rti,IMP},   {m_eor,IDX},   {m_neg,IMP},   {m_asr,IMP},   {m_asr,ZPG},   {m_eor,ZPG},   {m_lsr,ZPG},   {m_rmb,ZPG},   {m_pha,IMP},   {m_eor,IMM},   {m_lsr,ACC},   {m_taz,IMP},   {m_jmp,ABS},   {m_eor,ABS},   {m_lsr,ABS},   {m_bbr,ZPB},
	/* 5x */ {m_bvc,REL},   {m_eor,IDY},   {m_eor,IDZ},   {m_bvc,RLW},   {m_asr,ZPX},   {m_eor,ZPX},   {m_lsr,ZPX},   {m_rmb,ZPG},   {m_cli,IMP},   {m_eor,ABY},   {m_phy,IMP},   {m_tab,IMP},   {m_map,IMP},   {m_eor,ABX},   {m_lsr,ABX},   {m_bbr,ZPB},
	/* 6x */ {m_rts,IMP},   {m_adc,IDX},   {m_rtn,IMM},   {m_bsr,RLW},   {m_stz,ZPG},   {m_adc,ZPG},   {m_ror,ZPG},   {m_rmb,ZPG},   {m_pla,IMP},   {m_adc,IMM},   {m_ror,ACC},   {m_tza,IMP},   {m_jmp,IND},   {m_adc,ABS},   {m_ror,ABS},   {m_bbr,ZPB},
	/* 7x */ {m_bvs,REL},   {m_adc,IDY},   {m_adc,ZPI},   {m_bvs,RLW},   {m_stz,ZPX},   {m_adc,ZPX},   {m_ror,ZPX},   {m_rmb,ZPG},   {m_sei,IMP},   {m_adc,ABY},   {m_ply,IMP},   {m_tba,IMP},   {m_jmp,IAX},   {m_adc,ABX},   {m_ror,ABX},   {m_bbr,ZPB},
	/* 8x */ {m_bra,REL},   {m_sta,IDX},   {m_sta,ISY},   {m_bra,RLW},   {m_sty,ZPG},   {m_sta,ZPG},   {m_stx,ZPG},   {m_smb,ZPG},   {m_dey,IMP},   {m_bit,IMM},   {m_txa,IMP},   {m_sty,ABX},   {m_sty,ABS},   {m_sta,ABS},   {m_stx,ABS},   {m_bbs,ZPB},
	/* 9x */ {m_bcc,REL},   {m_sta,IDY},   {m_sta,IDZ},   {m_bcc,RLW},   {m_sty,ZPX},   {m_sta,ZPX},   {m_stx,ZPY},   {m_smb,ZPG},   {m_tya,IMP},   {m_sta,ABY},   {m_txs,IMP},   {m_stx,ABY},   {m_stz,ABS},   {m_sta,ABX},   {m_stz,ABX},   {m_bbs,ZPB},
	/* Ax */ {m_ldy,IMM},   {m_lda,IDX},   {m_ldx,IMM},   {m_ldz,IMM},   {m_ldy,ZPG},   {m_lda,ZPG},   {m_ldx,ZPG},   {m_smb,ZPG},   {m_tay,IMP},   {m_lda,IMM},   {m_tax,IMP},   {m_ldz,ABS},   {m_ldy,ABS},   {m_lda,ABS},   {m_ldx,ABS},   {m_bbs,ZPB},
	/* Bx */ {m_bcs,REL},   {m_lda,IDY},   {m_lda,IDZ},   {m_bcs,RLW},   {m_ldy,ZPX},   {m_lda,ZPX},   {m_ldx,ZPY},   {m_smb,ZPG},   {m_clv,IMP},   {m_lda,ABY},   {m_tsx,IMP},   {m_ldz,ABX},   {m_ldy,ABX},   {m_lda,ABX},   {m_ldx,ABY},   {m_bbs,ZPB},
	/* Cx */ {m_cpy,IMM},   {m_cmp,IDX},   {m_cpz,IMM},   {m_dew,ZPG},   {m_cpy,ZPG},   {m_cmp,ZPG},   {m_dec,ZPG},   {m_smb,ZPG},   {m_iny,IMP},   {m_cmp,IMM},   {m_dex,IMP},   {m_asw,ABS},   {m_cpy,ABS},   {m_cmp,ABS},   {m_dec,ABS},   {m_bbs,ZPB},
	/* Dx */ {m_bne,REL},   {m_cmp,IDY},   {m_cmp,IDZ},   {m_bne,RLW},   {m_cpz,ZPG},   {m_cmp,ZPX},   {m_dec,ZPX},   {m_smb,ZPG},   {m_cld,IMP},   {m_cmp,ABY},   {m_phx,IMP},   {m_phz,IMP},   {m_cpz,ABS},   {m_cmp,ABX},   {m_dec,ABX},   {m_bbs,ZPB},
	/* Ex */ {m_cpx,IMM},   {m_sbc,IDX},   {m_lda,ISY},   {m_inw,ZPG},   {m_cpx,ZPG},   {m_sbc,ZPG},   {m_inc,ZPG},   {m_smb,ZPG},   {m_inx,IMP},   {m_sbc,IMM},   {m_nop,IMP},   {m_row,ABS},   {m_cpx,ABS},   {m_sbc,ABS},   {m_inc,ABS},   {m_bbs,ZPB},
	/* Fx */ {m_beq,REL},   {m_sbc,IDY},   {m_sbc,IDZ},   {m_beq,RLW},   {m_phw,IMW},   {m_sbc,ZPX},   {m_inc,ZPX},   {m_smb,ZPG},   {m_sed,IMP},   {m_sbc,ABY},   {m_plx,IMP},   {m_plz,IMP},   {m_phw,ABS},   {m_sbc,ABX},   {m_inc,ABX},   {m_bbs,ZPB},
};

// DECO CPU16
static const m6502_entry table_deco[256] =
{
	//       x0             x1             x2             x3             x4             x5             x6             x7             x8             x9             xA             xB             xC             xD             xE             xF
	/* 0x */ {m_brk,IMM},   {m_ora,IDX},   {m_ill,ILL},   {m_ill,ILL},   {m_ill,ILL},   {m_ora,ZPG},   {m_asl,ZPG},   {m_ill,ILL},   {m_php,IMP},   {m_ora,IMM},   {m_asl,ACC},   {m_u0b,ZPG},   {m_tsb,ABS},   {m_ora,ABS},   {m_asl,ABS},   {m_ill,ILL},
	/* 1x */ {m_bpl,REL},   {m_ora,IDY},   {m_ill,ILL},   {m_u13,ZPG},   {m_ill,ILL},   {m_ora,ZPX},   {m_asl,ZPX},   {m_ill,ILL},   {m_clc,IMP},   {m_ora,ABY},   {m_ina,IMP},   {m_ill,ILL},   {m_trb,ABS},   {m_ora,ABX},   {m_asl,ABX},   {m_ill,ILL},
	/* 2x */ {m_jsr,ABS},   {m_and,IDX},   {m_ill,ILL},   {m_u23,ZPG},   {m_bit,ZPG},   {m_and,ZPG},   {m_rol,ZPG},   {m_ill,ILL},   {m_plp,IMP},   {m_and,IMM},   {m_rol,ACC},   {m_ill,ILL},   {m_bit,ABS},   {m_and,ABS},   {m_rol,ABS},   {m_ill,ILL},
	/* 3x */ {m_bmi,REL},   {m_and,IDY},   {m_ill,ILL},   {m_ill,ILL},   {m_ill,ILL},   {m_and,ZPX},   {m_rol,ZPX},   {m_ill,ILL},   {m_sec,IMP},   {m_and,ABY},   {m_dea,IMP},   {m_ill,ILL},   {m_bit,ABX},   {m_and,ABX},   {m_rol,ABX},   {m_u3f,ZPG},
	/* 4x */ {m_rti,IMP},   {m_eor,IDX},   {m_ill,ILL},   {m_ill,ILL},   {m_ill,ILL},   {m_eor,ZPG},   {m_lsr,ZPG},   {m_ill,ILL},   {m_pha,IMP},   {m_eor,IMM},   {m_lsr,ACC},   {m_u4b,ZPG},   {m_jmp,ABS},   {m_eor,ABS},   {m_lsr,ABS},   {m_ill,ILL},
	/* 5x */ {m_bvc,REL},   {m_eor,IDY},   {m_ill,ILL},   {m_ill,ILL},   {m_ill,ILL},   {m_eor,ZPX},   {m_lsr,ZPX},   {m_ill,ILL},   {m_cli,IMP},   {m_eor,ABY},   {m_phy,IMP},   {m_ill,ILL},   {m_ill,ILL},   {m_eor,ABX},   {m_lsr,ABX},   {m_ill,ILL},
	/* 6x */ {m_rts,IMP},   {m_adc,IDX},   {m_ill,ILL},   {m_nop,ZPG},   {m_ill,ILL},   {m_adc,ZPG},   {m_ror,ZPG},   {m_vbl,ZPG},   {m_pla,IMP},   {m_adc,IMM},   {m_ror,ACC},   {m_ill,ILL},   {m_jmp,IND},   {m_adc,ABS},   {m_ror,ABS},   {m_ill,ILL},
	/* 7x */ {m_bvs,REL},   {m_adc,IDY},   {m_ill,ILL},   {m_ill,ILL},   {m_ill,ILL},   {m_adc,ZPX},   {m_ror,ZPX},   {m_ill,ILL},   {m_sei,IMP},   {m_adc,ABY},   {m_ply,IMP},   {m_ill,ILL},   {m_jmp,IAX},   {m_adc,ABX},   {m_ror,ABX},   {m_ill,ILL},
	/* 8x */ {m_ill,ILL},   {m_sta,IDX},   {m_ill,ILL},   {m_ill,ILL},   {m_sty,ZPG},   {m_sta,ZPG},   {m_stx,ZPG},   {m_u87,ZPG},   {m_dey,IMP},   {m_bit,IMM},   {m_txa,IMP},   {m_ill,ILL},   {m_sty,ABS},   {m_sta,ABS},   {m_stx,ABS},   {m_u8f,ZPG},
	/* 9x */ {m_bcc,REL},   {m_sta,IDY},   {m_ill,ILL},   {m_ill,ILL},   {m_sty,ZPX},   {m_sta,ZPX},   {m_stx,ZPY},   {m_ill,ILL},   {m_tya,IMP},   {m_sta,ABY},   {m_txs,IMP},   {m_ill,ILL},   {m_stz,ABS},   {m_sta,ABX},   {m_stz,ABX},   {m_ill,ILL},
	/* Ax */ {m_ldy,IMM},   {m_lda,IDX},   {m_ldx,IMM},   {m_ua3,ZPG},   {m_ldy,ZPG},   {m_lda,ZPG},   {m_ldx,ZPG},   {m_ill,ILL},   {m_tay,IMP},   {m_lda,IMM},   {m_tax,IMP},   {m_ill,ILL},   {m_ldy,ABS},   {m_lda,ABS},   {m_ldx,ABS},   {m_ill,ILL},
	/* Bx */ {m_bcs,REL},   {m_lda,IDY},   {m_ill,ILL},   {m_ill,ILL},   {m_ldy,ZPX},   {m_lda,ZPX},   {m_ldx,ZPY},   {m_ill,ILL},   {m_clv,IMP},   {m_lda,ABY},   {m_tsx,IMP},   {m_ubb,ZPG},   {m_ldy,ABX},   {m_lda,ABX},   {m_ldx,ABY},   {m_ill,ILL},
	/* Cx */ {m_cpy,IMM},   {m_cmp,IDX},   {m_ill,ILL},   {m_ill,ILL},   {m_cpy,ZPG},   {m_cmp,ZPG},   {m_dec,ZPG},   {m_ill,ILL},   {m_iny,IMP},   {m_cmp,IMM},   {m_dex,IMP},   {m_ill,ILL},   {m_cpy,ABS},   {m_cmp,ABS},   {m_dec,ABS},   {m_ill,ILL},
	/* Dx */ {m_bne,REL},   {m_cmp,IDY},   {m_ill,ILL},   {m_ill,ILL},   {m_ill,ILL},   {m_cmp,ZPX},   {m_dec,ZPX},   {m_ill,ILL},   {m_cld,IMP},   {m_cmp,ABY},   {m_phx,IMP},   {m_ill,ILL},   {m_ill,ILL},   {m_cmp,ABX},   {m_dec,ABX},   {m_ill,ILL},
	/* Ex */ {m_cpx,IMM},   {m_sbc,IDX},   {m_ill,ILL},   {m_ill,ILL},   {m_cpx,ZPG},   {m_sbc,ZPG},   {m_inc,ZPG},   {m_ill,ILL},   {m_inx,IMP},   {m_sbc,IMM},   {m_nop,IMP},   {m_ill,ILL},   {m_cpx,ABS},   {m_sbc,ABS},   {m_inc,ABS},   {m_ill,ILL},
	/* Fx */ {m_beq,REL},   {m_sbc,IDY},   {m_ill,ILL},   {m_ill,ILL},   {m_ill,ILL},   {m_sbc,ZPX},   {m_inc,ZPX},   {m_ill,ILL},   {m_sed,IMP},   {m_sbc,ABY},   {m_plx,IMP},   {m_ill,ILL},   {m_ill,ILL},   {m_sbc,ABX},   {m_inc,ABX},   {m_ill,ILL},
};
// Writes one instruction as text into buffer and returns its length in bytes ORed with the
// DASM_FLAG bits. The opcode picks an entry from table, the entry's mnemonic gives the name and
// flags, and its mode gives the operand and length. With table_nmos the bytes 4C 34 12 find
// {m_jmp,ABS}, print "jmp  $1234" and return 3 with the supported flag. The table must have 256
// entries, buffer must hold DASM_BUFFER_SIZE characters, and oprom and opram must both point at
// the start of the instruction.
uint32_t m6502_dasm_disassemble(const m6502_entry *table, char *buffer, uint32_t pc, const uint8_t *oprom,
                                const uint8_t *opram)
{
	// The opcode comes from oprom and the operands from opram, because the two pointers may show
	// different bytes for the same address. Reading both from one pointer would give wrong text
	// wherever the views differ.
	uint8_t op = oprom[0];
	// An 8-bit index cannot leave a 256-entry table, so no range check is needed. The high digit
	// of the opcode is the row of the opcode map and the low digit the column: $6C is row 6x,
	// column xC.
	const m6502_entry &entry = table[op];
	// ORed into each return below, also for ill and kil. The length shares the same word, so the
	// flag bits must stay clear of the values 1 to 3.
	uint32_t flags = DASM_FLAG_SUPPORTED;
	// Calls are marked so that a debugger can step over the subroutine, and returns so that it can
	// step out. Testing the mnemonic covers all forms at once: in the 4510 table jsr stands at
	// $20, $22 and $23 with three modes, and bsr at $63. rtn, at $62 of that table, counts as a
	// return like rts and rti. brk and the jumps get neither flag.
	if (entry.mnemonic == m_jsr || entry.mnemonic == m_bsr)
		flags |= DASM_FLAG_STEP_OVER;
	else if (entry.mnemonic == m_rti || entry.mnemonic == m_rts || entry.mnemonic == m_rtn)
		flags |= DASM_FLAG_STEP_OUT;

	// The size is a constant and not something the caller passes in, so a shorter buffer would go
	// unnoticed here.
	dasm_line out = { buffer, DASM_BUFFER_SIZE };
	// Pads the name to five columns, so operands line up: "lda" is followed by two blanks.
	// Instructions without an operand keep the trailing blanks. This has to come before the other
	// put calls, which build the rest of the line from left to right.
	out.put("%-5s", mnemonics[entry.mnemonic]);
	uint8_t m = entry.mnemonic;
	// These four have the bit number in the opcode rather than in an operand. They fill columns x7
	// and xF of the tables, with rmb and bbr in rows 0 to 7 and smb and bbs in rows 8 to F, so the
	// row modulo 8 is the bit. For $A7 the row is 10, and 10 & 7 is 2, which gives "smb  2,"
	// before the address. The mask drops the top bit that tells the set forms from the reset
	// forms.
	if (m == m_bbr || m == m_bbs || m == m_rmb || m == m_smb)
		out.put("%d,", (op >> 4) & 7);

	// Both operand bytes are read before the mode is known, so opram[1] and opram[2] must be
	// readable even for a one-byte instruction at the end of a block.
	uint8_t o1 = opram[1];
	// Operand words are stored low byte first: 34 12 becomes $1234. Both bytes are unsigned, so w
	// stays within 0 to $FFFF; the modes with an 8-bit displacement do their own sign extension.
	uint32_t w = o1 | (opram[2] << 8);
	// Each case prints the operand and returns the length with the opcode byte included. Text and
	// length must agree, because a caller that steps by the returned length would otherwise start
	// the next line in the middle of an instruction.
	switch (entry.mode)
	{
		// The operand is written out, so $0A gives "asl  a", but no operand byte is consumed.
		case ACC: out.put("a"); return 1 | flags;
		// Also reached by brk in all the tables, so the byte after a brk is shown as its operand
		// and skipped instead of being decoded as the next opcode.
		case IMM: out.put("#$%02X", o1); return 2 | flags;
		case IMW: out.put("#%04X", w); return 3 | flags;
		case ABS: out.put("$%04X", w); return 3 | flags;
		// For rmb and smb this follows the bit number, as in "rmb  0,$12"; the length is still two
		// because the bit takes no byte of its own.
		case ZPG: out.put("$%02X", o1); return 2 | flags;
		case ZPX: out.put("$%02X,x", o1); return 2 | flags;
		// The tables use this with instructions that load or store X, such as ldx and stx, where y
		// serves as the index in place of x.
		case ZPY: out.put("$%02X,y", o1); return 2 | flags;
		case ZPI: out.put("($%02X)", o1); return 2 | flags;
		// The displacement is counted from the next instruction, which is three bytes on. At $1000
		// the bytes 0F 12 FD give $1003 - 3, shown as "bbr  0,$12,$1000". The int8_t cast is what
		// makes FD mean -3 and not 253.
		case ZPB: out.put("$%02X,$%04X", o1, pc + 3 + int8_t(opram[2])); return 3 | flags;
		case ABX: out.put("$%04X,x", w); return 3 | flags;
		case ABY: out.put("$%04X,y", w); return 3 | flags;
		// Counted from the next instruction, with the byte taken as signed: at $1000 a
		// displacement of FE is -2 and gives $1000, a branch to itself. The mask wraps the target
		// within 64K in both directions, so $FFF0 with displacement 20 gives $0012, and $0000 with
		// FB gives $FFFD instead of a 32-bit value.
		case REL: out.put("$%04X", (pc + 2 + int8_t(o1)) & 0xffff); return 2 | flags;
		// The base is pc + 2, the address of the last operand byte, and not pc + 3. No sign
		// extension is needed, since adding modulo 64K gives the same result: at $1000 the bytes
		// FE FF make w $FFFE, the sum is $11000, and the mask leaves $1000. Without the mask,
		// backward branches would print five digits.
		case RLW: out.put("$%04X", (pc + 2 + w) & 0xffff); return 3 | flags;
		case IDX: out.put("($%02X,x)", o1); return 2 | flags;
		case IDY: out.put("($%02X),y", o1); return 2 | flags;
		case IDZ: out.put("($%02X),z", o1); return 2 | flags;
		// Only one byte follows the opcode; the s is fixed text for the stack pointer. The 4510
		// table has this mode at $82 for sta and at $E2 for lda.
		case ISY: out.put("(s,$%02X),y", o1); return 2 | flags;
		// Prints the address of the pointer, not the final target, because the memory it points to
		// is not available here.
		case IND: out.put("($%04X)", w); return 3 | flags;
		case IAX: out.put("($%04X),X", w); return 3 | flags;
		// Uses op, which came from oprom, and not o1. Counting a single byte means that decoding
		// resumes at the very next byte: $03 in table_c02 gives "ill  $03" and whatever follows
		// gets a line of its own.
		case ILL: out.put("$%02X", op); return 1 | flags;
		// Of the modes declared above, only IMP arrives here. A new mode without a case would end
		// up here too, with no error: its operand bytes would then be decoded as opcodes on the
		// following lines.
		default: return 1 | flags;
	}
}

// Defines one public entry point per model, all with the same parameter list, so that they can be
// used interchangeably through one function pointer type. The device and the final int are unnamed
// and ignored; the output depends only on the table, pc and the bytes. The expansion ends with the
// closing brace of the function, so the uses below take no semicolon.
#define M6502_ENTRY(name, table) \
	uint32_t name(running_device *, char *buffer, uint32_t pc, const uint8_t *oprom, const uint8_t *opram, int) \
	{ \
		return m6502_dasm_disassemble(table, buffer, pc, oprom, opram); \
	}

// The 6502 and 6510 share table_nmos, so a change to that table shows up in both. The 65C02 and
// 65SC02 have separate tables, and a correction that concerns both must be made twice. Those two
// differ at $63, which is a one-byte ill in table_c02 and a three-byte bsr in table_sc02, so the
// wrong entry point would also put the lines after it out of step. A new model needs a 256-entry
// table above and one more line here.
M6502_ENTRY(m6502_dasm, table_nmos)
M6502_ENTRY(m6510_dasm, table_nmos)
M6502_ENTRY(m65c02_dasm, table_c02)
M6502_ENTRY(m65sc02_dasm, table_sc02)
M6502_ENTRY(m4510_dasm, table_4510)
M6502_ENTRY(deco16_dasm, table_deco)
