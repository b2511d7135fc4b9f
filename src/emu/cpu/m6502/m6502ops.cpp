// m6502ops.cpp - the opcode tables of the NMOS 6502 (M6502 and the 6510
// family), the 2A03, the 65C02 (M65C02 and M65SC02) and the DECO CPU16.
//
// Every byte is an instruction: the documented set, the undocumented
// opcodes with their fixed behaviour, KIL (which holds the CPU on itself)
// and no-operations of fixed length and timing. The 2A03 table is the 6502
// table with 35 cells replaced, built at compile time from it.
#include "emu/cpu/m6502/m6502ops.h"

#include "emu/machine.h"

#include <array>

namespace {

using namespace m6502ops;

// The read cells with the zp,Y mode too (LDX, LAX).
template<void (*F)(m6502_state *, uint8_t)>
struct read_modes_y : read_modes<F>
{
	static void zpy(m6502_state *m) { F(m, rd(m, ea_zpi(m, m->y))); }
};

using ORA = read_modes<ora_v>;
using AND = read_modes<and_v>;
using EOR = read_modes<eor_v>;
using LDA = read_modes<lda_v>;
using LDX = read_modes_y<ldx_v>;
using LDY = read_modes<ldy_v>;
using LAX = read_modes_y<lax_v>;
using CMP = read_modes<cmp_v>;
using CPX = read_modes<cpx_v>;
using CPY = read_modes<cpy_v>;
using BIT = read_modes<bit_v>;
using NOP = read_modes<nop_v>;
using AST = read_modes<ast_v>;
using ASL = rmw_modes<asl_v>;
using LSR = rmw_modes<lsr_v>;
using ROL = rmw_modes<rol_v>;
using ROR = rmw_modes<ror_v>;
using INC = rmw_modes<inc_v>;
using DEC = rmw_modes<dec_v>;
using SLO = rmw_modes<slo_v>;
using RLA = rmw_modes<rla_v>;
using SRE = rmw_modes<sre_v>;
using DCP = rmw_modes<dcp_v>;
using ADC = adc_cells<false>;
using SBC = sbc_cells<false>;
using RRA = rra_cells<false>;
using ISB = isb_cells<false>;
using ADC_2A03 = adc_cells<true>;
using SBC_2A03 = sbc_cells<true>;
using RRA_2A03 = rra_cells<true>;
using ISB_2A03 = isb_cells<true>;

/* ----- stores ----- */

template<uint8_t (*V)(m6502_state *)>
struct write_modes
{
	static void izx(m6502_state *m) { wr_id(m, ea_idx(m), V(m)); }
	static void zp(m6502_state *m) { wr(m, ea_zp(m), V(m)); }
	static void abs(m6502_state *m) { wr(m, ea_abs(m), V(m)); }
	static void izy(m6502_state *m) { wr_id(m, ea_idy<true>(m), V(m)); }
	static void zpx(m6502_state *m) { wr(m, ea_zpi(m, m->x), V(m)); }
	static void zpy(m6502_state *m) { wr(m, ea_zpi(m, m->y), V(m)); }
	static void aby(m6502_state *m) { wr(m, ea_absi<true>(m, m->y), V(m)); }
	static void abx(m6502_state *m) { wr(m, ea_absi<true>(m, m->x), V(m)); }
};

uint8_t a_of(m6502_state *m) { return m->a; }
uint8_t x_of(m6502_state *m) { return m->x; }
uint8_t y_of(m6502_state *m) { return m->y; }
uint8_t ax_of(m6502_state *m) { return m->a & m->x; }

using STA = write_modes<a_of>;
using STX = write_modes<x_of>;
using STY = write_modes<y_of>;
using SAX = write_modes<ax_of>;

// The stores of a register AND the high byte of the address plus 1, taken
// in nine bits so that FFh gives 0.
uint8_t high_plus_1(const m6502_state *m, uint8_t v) { return uint8_t((uint32_t(m->ea.b.h) + 1) & v); }

void sah_izy(m6502_state *m)
{
	const uint32_t ea = ea_idy<true>(m);
	wr(m, ea, high_plus_1(m, m->a & m->x));
}
void sah_aby(m6502_state *m)
{
	const uint32_t ea = ea_absi<true>(m, m->y);
	wr(m, ea, high_plus_1(m, m->a & m->x));
}
void ssh_aby(m6502_state *m)
{
	const uint32_t ea = ea_absi<true>(m, m->y);
	const uint8_t s = m->a & m->x;
	set_s(m, s);
	wr(m, ea, high_plus_1(m, s));
}
void syh_abx(m6502_state *m)
{
	const uint32_t ea = ea_absi<true>(m, m->x);
	wr(m, ea, high_plus_1(m, m->y));
}
void sxh_aby(m6502_state *m)
{
	const uint32_t ea = ea_absi<true>(m, m->y);
	wr(m, ea, high_plus_1(m, m->x));
}

// The 2A03's SYH and SXH: on a carry into the high byte the index, shifted
// left, is ORed into it, and the value and the address follow.
template<uint8_t (*Index)(m6502_state *), uint8_t (*V)(m6502_state *)>
void n2a03_store_high(m6502_state *m)
{
	const uint8_t index = Index(m);
	uint32_t ea = ea_absi<true>(m, index);
	if (index != 0 && index > (ea & 0xff))
		ea = set_ea(m, ea | (uint32_t(uint8_t(index << 1)) << 8));
	wr(m, ea, high_plus_1(m, V(m)));
}

/* ----- implied, accumulator and immediate cells ----- */

template<void (*F)(m6502_state *)>
void implied(m6502_state *m)
{
	dummy_pc(m);
	F(m);
}

template<uint8_t (*F)(m6502_state *, uint8_t)>
void accumulator(m6502_state *m)
{
	dummy_pc(m);
	m->a = F(m, m->a);
}


// CLI with the line asserted re-raises the IRQ after the next instruction,
// unless that is an RTI.
void cli(m6502_state *m)
{
	if (m->irq_state != 0 && (m->p & IF) && peek(m, m->pc.d & 0xffff) != 0x40)
		m->after_cli = 1;
	m->p &= ~IF;
}

void anc_imm(m6502_state *m)
{
	m->a &= arg(m);
	set_nz(m, m->a);
	m->p = uint8_t((m->p & ~CF) | (m->a >> 7));
}

void asr_imm(m6502_state *m)
{
	const uint8_t t = m->a & arg(m);
	m->p = uint8_t((m->p & ~CF) | (t & CF));
	m->a = t >> 1;
	set_nz(m, m->a);
}

void axa_imm(m6502_state *m)
{
	m->a = uint8_t((m->a | 0xee) & m->x & arg(m));
	set_nz(m, m->a);
}

void asx_imm(m6502_state *m)
{
	const uint8_t t = m->a & m->x;
	const uint8_t v = arg(m);
	m->p = uint8_t((m->p & ~CF) | (t >= v ? CF : 0));
	m->x = uint8_t(t - v);
	set_nz(m, m->x);
}

void nop_imm(m6502_state *m) { arg(m); }

/* ----- stack and control transfer ----- */

// PHA, PHP and the 65C02's PHX and PHY; PLA, PLX and PLY.
template<uint8_t m6502_state::*R>
void push_reg(m6502_state *m)
{
	dummy_pc(m);
	push(m, m->*R);
}

template<uint8_t m6502_state::*R>
void pull_reg(m6502_state *m)
{
	dummy_pc(m);
	rd(m, m->sp.d);
	m->*R = pull(m);
	set_nz(m, m->*R);
}

constexpr m6502_op_func pha = push_reg<&m6502_state::a>;
constexpr m6502_op_func php = push_reg<&m6502_state::p>;
constexpr m6502_op_func pla = pull_reg<&m6502_state::a>;

void plp(m6502_state *m)
{
	dummy_pc(m);
	rd(m, m->sp.d);
	if (m->p & IF)
	{
		m->p = pull(m);
		if (m->irq_state != 0 && !(m->p & IF))
			m->after_cli = 1;
	}
	else
		m->p = pull(m);
	m->p |= RF | BF;
}

void rti(m6502_state *m)
{
	arg(m);
	rd(m, m->sp.d);
	m->p = pull(m);
	const uint32_t lo = pull(m);
	const uint32_t hi = pull(m);
	m->pc.d = lo | (hi << 8);
	m->p |= RF | BF;
	if (m->irq_state != 0 && !(m->p & IF))
		m->after_cli = 1;
}

void rts(m6502_state *m)
{
	arg(m);
	rd(m, m->sp.d);
	const uint32_t lo = pull(m);
	const uint32_t pc = lo | (uint32_t(pull(m)) << 8);
	rd(m, pc);
	m->pc.d = (pc + 1) & 0xffff;
}

void jsr(m6502_state *m)
{
	const uint32_t lo = arg(m);
	rd(m, m->sp.d);
	const uint32_t pc = m->pc.d;
	push(m, uint8_t(pc >> 8));
	push(m, uint8_t(pc));
	const uint32_t hi = arg(m);
	m->pc.d = set_ea(m, lo | (hi << 8));
}

// A jump to its own opcode with nothing pending ends the time slice.
M6502_INLINE void jump(m6502_state *m)
{
	if (m->ea.d == m->ppc.d && m->pending_irq == 0 && m->after_cli == 0 && m->icount > 0)
		m->icount = 0;
	m->pc.d = m->ea.d;
}

void jmp_abs(m6502_state *m)
{
	ea_abs(m);
	jump(m);
}

// The pointer's high byte comes from the same page.
void jmp_ind(m6502_state *m)
{
	const uint32_t pointer = ea_abs(m);
	const uint32_t lo = rd(m, pointer);
	const uint32_t hi = rd(m, (pointer & 0xff00) | ((pointer + 1) & 0xff));
	set_ea(m, lo | (hi << 8));
	jump(m);
}

// BRK of every table: the signature byte, the three pushes (B set), I set
// (ClearD: D cleared too), the vector's low byte, then its high byte.
template<bool ClearD, uint32_t Low, uint32_t High>
void brk_sequence(m6502_state *m)
{
	arg(m);
	const uint32_t pc = m->pc.d;
	push(m, uint8_t(pc >> 8));
	push(m, uint8_t(pc));
	push(m, m->p | BF);
	m->p = ClearD ? uint8_t((m->p & ~(DF | IF)) | IF) : uint8_t(m->p | IF);
	const uint32_t lo = rd(m, Low);
	m->pc.d = lo | (uint32_t(rd(m, High)) << 8);
}

constexpr m6502_op_func brk = brk_sequence<false, 0xfffe, 0xffff>;

// A taken branch: the dummy read at PC, and across a page one at the
// unfixed address (the 65C02: at the offset byte).
template<bool C02>
M6502_INLINE void branch_taken(m6502_state *m, int8_t offset)
{
	const uint32_t pc = m->pc.d;
	rd(m, pc);
	const uint32_t ea = set_ea(m, (pc + uint32_t(offset)) & 0xffff);
	if ((ea ^ pc) & 0xff00)
		rd(m, C02 ? (pc - 1) & 0xffff : (pc & 0xff00) | (ea & 0xff));
	m->pc.d = ea;
}

template<uint8_t Mask, uint8_t Value>
void branch(m6502_state *m)
{
	const int8_t offset = int8_t(arg(m));
	if ((m->p & Mask) == Value)
		branch_taken<false>(m, offset);
}

// KIL holds the CPU on its opcode; it is logged once on entry, again only
// after the PC has been moved (an interrupt, a register write) or a reset.
__attribute__((cold)) void kil(m6502_state *m)
{
	const uint32_t pc = (m->pc.d - 1) & 0xffff;
	m->pc.d = pc;
	if (m->kil_logged == pc + 1)
		return;
	m->kil_logged = pc + 1;
	logerror("M6510 KILL opcode %04x: %02x\n", pc, peek(m, pc));
}

constexpr uint8_t N = NF, V = VF, C = CF, Z = ZF;

// clang-format off
constexpr std::array<m6502_op_func, 256> nmos_table = {
/*        x0                 x1        x2       x3        x4        x5        x6        x7        x8                 x9        xA                      xB        xC        xD        xE        xF */
/* 0x */  brk,               ORA::izx, kil,     SLO::izx, NOP::zp,  ORA::zp,  ASL::zp,  SLO::zp,  php,               ORA::imm, accumulator<asl_v>,     anc_imm,  NOP::abs, ORA::abs, ASL::abs, SLO::abs,
/* 1x */  branch<N, 0>,      ORA::izy, kil,     SLO::izy, NOP::zpx, ORA::zpx, ASL::zpx, SLO::zpx, implied<clc>,      ORA::aby, implied<nop>,           SLO::aby, NOP::abx, ORA::abx, ASL::abx, SLO::abx,
/* 2x */  jsr,               AND::izx, kil,     RLA::izx, BIT::zp,  AND::zp,  ROL::zp,  RLA::zp,  plp,               AND::imm, accumulator<rol_v>,     anc_imm,  BIT::abs, AND::abs, ROL::abs, RLA::abs,
/* 3x */  branch<N, N>,      AND::izy, kil,     RLA::izy, NOP::zpx, AND::zpx, ROL::zpx, RLA::zpx, implied<sec>,      AND::aby, implied<nop>,           RLA::aby, NOP::abx, AND::abx, ROL::abx, RLA::abx,
/* 4x */  rti,               EOR::izx, kil,     SRE::izx, NOP::zp,  EOR::zp,  LSR::zp,  SRE::zp,  pha,               EOR::imm, accumulator<lsr_v>,     asr_imm,  jmp_abs,  EOR::abs, LSR::abs, SRE::abs,
/* 5x */  branch<V, 0>,      EOR::izy, kil,     SRE::izy, NOP::zpx, EOR::zpx, LSR::zpx, SRE::zpx, implied<cli>,      EOR::aby, implied<nop>,           SRE::aby, NOP::abx, EOR::abx, LSR::abx, SRE::abx,
/* 6x */  rts,               ADC::izx, kil,     RRA::izx, NOP::zp,  ADC::zp,  ROR::zp,  RRA::zp,  pla,               ADC::imm, accumulator<ror_v>,     op_arr<false>, jmp_ind, ADC::abs, ROR::abs, RRA::abs,
/* 7x */  branch<V, V>,      ADC::izy, kil,     RRA::izy, NOP::zpx, ADC::zpx, ROR::zpx, RRA::zpx, implied<sei>,      ADC::aby, implied<nop>,           RRA::aby, NOP::abx, ADC::abx, ROR::abx, RRA::abx,
/* 8x */  nop_imm,           STA::izx, nop_imm, SAX::izx, STY::zp,  STA::zp,  STX::zp,  SAX::zp,  implied<dey>,      nop_imm,  implied<txa>,           axa_imm,  STY::abs, STA::abs, STX::abs, SAX::abs,
/* 9x */  branch<C, 0>,      STA::izy, kil,     sah_izy,  STY::zpx, STA::zpx, STX::zpy, SAX::zpy, implied<tya>,      STA::aby, implied<txs>,           ssh_aby,  syh_abx,  STA::abx, sxh_aby,  sah_aby,
/* Ax */  LDY::imm,          LDA::izx, LDX::imm, LAX::izx, LDY::zp, LDA::zp,  LDX::zp,  LAX::zp,  implied<tay>,      LDA::imm, implied<tax>,           op_oal<false>, LDY::abs, LDA::abs, LDX::abs, LAX::abs,
/* Bx */  branch<C, C>,      LDA::izy, kil,     LAX::izy, LDY::zpx, LDA::zpx, LDX::zpy, LAX::zpy, implied<clv>,      LDA::aby, implied<tsx>,           AST::aby, LDY::abx, LDA::abx, LDX::aby, LAX::aby,
/* Cx */  CPY::imm,          CMP::izx, nop_imm, DCP::izx, CPY::zp,  CMP::zp,  DEC::zp,  DCP::zp,  implied<iny>,      CMP::imm, implied<dex>,           asx_imm,  CPY::abs, CMP::abs, DEC::abs, DCP::abs,
/* Dx */  branch<Z, 0>,      CMP::izy, kil,     DCP::izy, NOP::zpx, CMP::zpx, DEC::zpx, DCP::zpx, implied<cld>,      CMP::aby, implied<nop>,           DCP::aby, NOP::abx, CMP::abx, DEC::abx, DCP::abx,
/* Ex */  CPX::imm,          SBC::izx, nop_imm, ISB::izx, CPX::zp,  SBC::zp,  INC::zp,  ISB::zp,  implied<inx>,      SBC::imm, implied<nop>,           SBC::imm, CPX::abs, SBC::abs, INC::abs, ISB::abs,
/* Fx */  branch<Z, Z>,      SBC::izy, kil,     ISB::izy, NOP::zpx, SBC::zpx, INC::zpx, ISB::zpx, implied<sed>,      SBC::aby, implied<nop>,           ISB::aby, NOP::abx, SBC::abx, INC::abx, ISB::abx,
};
// clang-format on

// The 2A03: no decimal arithmetic, OAL without the EEh merge, and SYH and
// SXH that move the address on a page crossing.
constexpr std::array<m6502_op_func, 256> n2a03_table = [] {
	std::array<m6502_op_func, 256> t = nmos_table;
	t[0x61] = ADC_2A03::izx; t[0x65] = ADC_2A03::zp;  t[0x69] = ADC_2A03::imm; t[0x6d] = ADC_2A03::abs;
	t[0x71] = ADC_2A03::izy; t[0x75] = ADC_2A03::zpx; t[0x79] = ADC_2A03::aby; t[0x7d] = ADC_2A03::abx;
	t[0xe1] = SBC_2A03::izx; t[0xe5] = SBC_2A03::zp;  t[0xe9] = SBC_2A03::imm; t[0xed] = SBC_2A03::abs;
	t[0xf1] = SBC_2A03::izy; t[0xf5] = SBC_2A03::zpx; t[0xf9] = SBC_2A03::aby; t[0xfd] = SBC_2A03::abx;
	t[0xeb] = SBC_2A03::imm;
	t[0x63] = RRA_2A03::izx; t[0x67] = RRA_2A03::zp;  t[0x6f] = RRA_2A03::abs; t[0x73] = RRA_2A03::izy;
	t[0x77] = RRA_2A03::zpx; t[0x7b] = RRA_2A03::aby; t[0x7f] = RRA_2A03::abx;
	t[0xe3] = ISB_2A03::izx; t[0xe7] = ISB_2A03::zp;  t[0xef] = ISB_2A03::abs; t[0xf3] = ISB_2A03::izy;
	t[0xf7] = ISB_2A03::zpx; t[0xfb] = ISB_2A03::aby; t[0xff] = ISB_2A03::abx;
	t[0x6b] = op_arr<true>;
	t[0xab] = op_oal<true>;
	t[0x9c] = n2a03_store_high<x_of, y_of>;
	t[0x9e] = n2a03_store_high<y_of, x_of>;
	return t;
}();

static_assert(nmos_table[0x4c] == jmp_abs && nmos_table[0x6c] == jmp_ind && nmos_table[0x00] == brk, "control cells");
static_assert(nmos_table[0xeb] == nmos_table[0xe9] && n2a03_table[0xeb] == n2a03_table[0xe9], "SBC # twice");


/* ----- the 65C02 ----- */

// The address of the instruction's last operand byte: the 65C02 makes its
// extra accesses there.
M6502_INLINE void dummy_last(m6502_state *m)
{
	rd(m, (m->pc.d - 1) & 0xffff);
}

// abs,X and abs,Y: the read form reads on a page crossing, the write form always.
template<bool Always>
M6502_INLINE uint32_t c02_absi(m6502_state *m, uint8_t index)
{
	const uint32_t lo = arg(m);
	const uint32_t hi = arg(m) << 8;
	if (Always || lo + index > 0xff)
		dummy_last(m);
	return set_ea(m, (hi + lo + index) & 0xffff);
}

M6502_INLINE uint32_t c02_pointer(m6502_state *m)
{
	uint32_t zp = set_zpl(m, arg(m));
	const uint32_t lo = rd(m, zp);
	zp = set_zpl(m, uint8_t(zp + 1));
	return lo | (uint32_t(rd(m, zp)) << 8);
}

// (zp),Y
template<bool Always>
M6502_INLINE uint32_t c02_idy(m6502_state *m)
{
	const uint32_t pointer = c02_pointer(m);
	const uint8_t y = m->y;
	if (Always || (pointer & 0xff) + y > 0xff)
		dummy_last(m);
	return set_ea(m, (pointer + y) & 0xffff);
}

// (zp)
M6502_INLINE uint32_t c02_izp(m6502_state *m)
{
	return set_ea(m, c02_pointer(m));
}

// With D set N and Z follow the decimal result, and it costs a cycle more.
template<void (*Decimal)(m6502_state *, uint8_t), void (*Binary)(m6502_state *, uint8_t)>
M6502_INLINE void c02_arith_v(m6502_state *m, uint8_t v)
{
	if (m->p & DF)
	{
		Decimal(m, v);
		dummy_last(m);
		set_nz(m, m->a);
	}
	else
		Binary(m, v);
}

constexpr auto c02_adc_v = c02_arith_v<adc_decimal, adc_binary>;
constexpr auto c02_sbc_v = c02_arith_v<sbc_decimal, sbc_binary>;

M6502_INLINE void bit_imm_v(m6502_state *m, uint8_t v)
{
	m->p = uint8_t((m->p & ~ZF) | ((m->a & v) == 0 ? ZF : 0));
}

template<void (*F)(m6502_state *, uint8_t)>
struct c02_read_modes : read_modes<F>
{
	static void izy(m6502_state *m) { F(m, rd_id(m, c02_idy<false>(m))); }
	static void izp(m6502_state *m) { F(m, rd(m, c02_izp(m))); }
	static void aby(m6502_state *m) { F(m, rd(m, c02_absi<false>(m, m->y))); }
	static void abx(m6502_state *m) { F(m, rd(m, c02_absi<false>(m, m->x))); }
	static void zpy(m6502_state *m) { F(m, rd(m, ea_zpi(m, m->y))); }
};

using C_ORA = c02_read_modes<ora_v>;
using C_AND = c02_read_modes<and_v>;
using C_EOR = c02_read_modes<eor_v>;
using C_ADC = c02_read_modes<c02_adc_v>;
using C_LDA = c02_read_modes<lda_v>;
using C_LDX = c02_read_modes<ldx_v>;
using C_LDY = c02_read_modes<ldy_v>;
using C_CMP = c02_read_modes<cmp_v>;
using C_SBC = c02_read_modes<c02_sbc_v>;
using C_BIT = c02_read_modes<bit_v>;
using C_BITI = read_modes<bit_imm_v>;

template<uint8_t (*V)(m6502_state *)>
struct c02_write_modes : write_modes<V>
{
	static void izy(m6502_state *m) { wr_id(m, c02_idy<true>(m), V(m)); }
	static void izp(m6502_state *m) { wr(m, c02_izp(m), V(m)); }
	static void aby(m6502_state *m) { wr(m, c02_absi<true>(m, m->y), V(m)); }
	static void abx(m6502_state *m) { wr(m, c02_absi<true>(m, m->x), V(m)); }
};

uint8_t zero_of(m6502_state *) { return 0; }

using C_STA = c02_write_modes<a_of>;
using C_STZ = c02_write_modes<zero_of>;

// The location is read twice; only the result is written.
template<class F>
M6502_INLINE void c02_rmw(m6502_state *m, uint32_t address, F f)
{
	const uint8_t v = rd(m, address);
	rd(m, address);
	wr(m, address, f(m, v));
}

template<uint8_t (*F)(m6502_state *, uint8_t)>
struct c02_rmw_modes
{
	static void zp(m6502_state *m) { c02_rmw(m, ea_zp(m), F); }
	static void abs(m6502_state *m) { c02_rmw(m, ea_abs(m), F); }
	static void zpx(m6502_state *m) { c02_rmw(m, ea_zpi(m, m->x), F); }
	static void abx(m6502_state *m) { c02_rmw(m, c02_absi<true>(m, m->x), F); }
};

using C_ASL = c02_rmw_modes<asl_v>;
using C_LSR = c02_rmw_modes<lsr_v>;
using C_ROL = c02_rmw_modes<rol_v>;
using C_ROR = c02_rmw_modes<ror_v>;
using C_INC = c02_rmw_modes<inc_v>;
using C_DEC = c02_rmw_modes<dec_v>;

// TSB and TRB: Z from A AND the value read.
M6502_INLINE uint8_t tsb_v(m6502_state *m, uint8_t v)
{
	m->p = uint8_t((m->p & ~ZF) | ((m->a & v) == 0 ? ZF : 0));
	return v | m->a;
}

M6502_INLINE uint8_t trb_v(m6502_state *m, uint8_t v)
{
	m->p = uint8_t((m->p & ~ZF) | ((m->a & v) == 0 ? ZF : 0));
	return v & ~m->a;
}

using C_TSB = c02_rmw_modes<tsb_v>;
using C_TRB = c02_rmw_modes<trb_v>;

template<int Bit> M6502_INLINE uint8_t rmb_v(m6502_state *, uint8_t v) { return uint8_t(v & ~(1 << Bit)); }
template<int Bit> M6502_INLINE uint8_t smb_v(m6502_state *, uint8_t v) { return uint8_t(v | (1 << Bit)); }
template<int Bit> void rmb(m6502_state *m) { c02_rmw(m, ea_zp(m), rmb_v<Bit>); }
template<int Bit> void smb(m6502_state *m) { c02_rmw(m, ea_zp(m), smb_v<Bit>); }

void ina(m6502_state *m) { m->a++; set_nz(m, m->a); }
void dea(m6502_state *m) { m->a--; set_nz(m, m->a); }
constexpr m6502_op_func phx = push_reg<&m6502_state::x>;
constexpr m6502_op_func phy = push_reg<&m6502_state::y>;
constexpr m6502_op_func plx = pull_reg<&m6502_state::x>;
constexpr m6502_op_func ply = pull_reg<&m6502_state::y>;

// Mask 0: BRA. Across a page the extra read is at the offset byte.
template<uint8_t Mask, uint8_t Value>
void c02_branch(m6502_state *m)
{
	const int8_t offset = int8_t(arg(m));
	if ((m->p & Mask) == Value)
		branch_taken<true>(m, offset);
}

// BBRn (Set false) and BBSn: zero page, then the offset.
template<int Bit, bool Set>
void bbx(m6502_state *m)
{
	const uint32_t zp = set_ea(m, ea_zp(m));
	const uint8_t v = rd(m, zp);
	const int8_t offset = int8_t(arg(m));
	if (((v >> Bit) & 1) == (Set ? 1 : 0))
		branch_taken<false>(m, offset);
}

// JMP (abs): the pointer's high byte comes from the next address.
void c02_jmp_ind(m6502_state *m)
{
	const uint32_t pointer = ea_abs(m);
	const uint32_t lo = rd(m, pointer);
	dummy_last(m);
	const uint32_t hi = rd(m, (pointer + 1) & 0xffff);
	set_ea(m, lo | (hi << 8));
	jump(m);
}

void jmp_iax(m6502_state *m)
{
	const uint32_t lo = arg(m);
	const uint32_t hi = arg(m) << 8;
	if (lo + m->x > 0xff)
		dummy_last(m);
	dummy_last(m);
	const uint32_t pointer = (hi + lo + m->x) & 0xffff;
	const uint32_t tlo = rd(m, pointer);
	const uint32_t thi = rd(m, (pointer + 1) & 0xffff);
	set_ea(m, tlo | (thi << 8));
	jump(m);
}

constexpr m6502_op_func c02_brk = brk_sequence<true, 0xfffe, 0xffff>;

// The no-operations: one byte and no access; abs,X with the 65C02's dummy
// read, then one at the target; 5C with four more at the next address.
void nop_1(m6502_state *) {}

void nop_abx(m6502_state *m)
{
	rd(m, c02_absi<true>(m, m->x));
}

void nop_5c(m6502_state *m)
{
	nop_abx(m);
	for (int i = 0; i < 4; i++)
		dummy_pc(m);
}

// clang-format off
constexpr std::array<m6502_op_func, 256> c02_table = {
/*        x0                 x1          x2          x3     x4          x5          x6          x7        x8            x9          xA              xB     xC           xD          xE          xF */
/* 0x */  c02_brk,           ORA::izx,   nop_imm,    nop_1, C_TSB::zp,  ORA::zp,    C_ASL::zp,  rmb<0>,   php,          ORA::imm,   accumulator<asl_v>, nop_1, C_TSB::abs, ORA::abs,   C_ASL::abs, bbx<0, false>,
/* 1x */  c02_branch<N, 0>,  C_ORA::izy, C_ORA::izp, nop_1, C_TRB::zp,  ORA::zpx,   C_ASL::zpx, rmb<1>,   implied<clc>, C_ORA::aby, implied<ina>,   nop_1, C_TRB::abs,  C_ORA::abx, C_ASL::abx, bbx<1, false>,
/* 2x */  jsr,               AND::izx,   nop_imm,    nop_1, BIT::zp,    AND::zp,    C_ROL::zp,  rmb<2>,   plp,          AND::imm,   accumulator<rol_v>, nop_1, BIT::abs,   AND::abs,   C_ROL::abs, bbx<2, false>,
/* 3x */  c02_branch<N, N>,  C_AND::izy, C_AND::izp, nop_1, C_BIT::zpx, AND::zpx,   C_ROL::zpx, rmb<3>,   implied<sec>, C_AND::aby, implied<dea>,   nop_1, C_BIT::abx,  C_AND::abx, C_ROL::abx, bbx<3, false>,
/* 4x */  rti,               EOR::izx,   nop_imm,    nop_1, NOP::zp,    EOR::zp,    C_LSR::zp,  rmb<4>,   pha,          EOR::imm,   accumulator<lsr_v>, nop_1, jmp_abs,    EOR::abs,   C_LSR::abs, bbx<4, false>,
/* 5x */  c02_branch<V, 0>,  C_EOR::izy, C_EOR::izp, nop_1, NOP::zpx,   EOR::zpx,   C_LSR::zpx, rmb<5>,   implied<cli>, C_EOR::aby, phy,            nop_1, nop_5c,      C_EOR::abx, C_LSR::abx, bbx<5, false>,
/* 6x */  rts,               C_ADC::izx, nop_imm,    nop_1, C_STZ::zp,  C_ADC::zp,  C_ROR::zp,  rmb<6>,   pla,          C_ADC::imm, accumulator<ror_v>, nop_1, c02_jmp_ind, C_ADC::abs, C_ROR::abs, bbx<6, false>,
/* 7x */  c02_branch<V, V>,  C_ADC::izy, C_ADC::izp, nop_1, C_STZ::zpx, C_ADC::zpx, C_ROR::zpx, rmb<7>,   implied<sei>, C_ADC::aby, ply,            nop_1, jmp_iax,     C_ADC::abx, C_ROR::abx, bbx<7, false>,
/* 8x */  c02_branch<0, 0>,  STA::izx,   nop_imm,    nop_1, STY::zp,    STA::zp,    STX::zp,    smb<0>,   implied<dey>, C_BITI::imm, implied<txa>,   nop_1, STY::abs,    STA::abs,   STX::abs,   bbx<0, true>,
/* 9x */  c02_branch<C, 0>,  C_STA::izy, C_STA::izp, nop_1, STY::zpx,   STA::zpx,   STX::zpy,   smb<1>,   implied<tya>, C_STA::aby, implied<txs>,   nop_1, C_STZ::abs,  C_STA::abx, C_STZ::abx, bbx<1, true>,
/* Ax */  LDY::imm,          LDA::izx,   LDX::imm,   nop_1, LDY::zp,    LDA::zp,    LDX::zp,    smb<2>,   implied<tay>, LDA::imm,   implied<tax>,   nop_1, LDY::abs,    LDA::abs,   LDX::abs,   bbx<2, true>,
/* Bx */  c02_branch<C, C>,  C_LDA::izy, C_LDA::izp, nop_1, LDY::zpx,   LDA::zpx,   LDX::zpy,   smb<3>,   implied<clv>, C_LDA::aby, implied<tsx>,   nop_1, C_LDY::abx,  C_LDA::abx, C_LDX::aby, bbx<3, true>,
/* Cx */  CPY::imm,          CMP::izx,   nop_imm,    nop_1, CPY::zp,    CMP::zp,    C_DEC::zp,  smb<4>,   implied<iny>, CMP::imm,   implied<dex>,   nop_1, CPY::abs,    CMP::abs,   C_DEC::abs, bbx<4, true>,
/* Dx */  c02_branch<Z, 0>,  C_CMP::izy, C_CMP::izp, nop_1, NOP::zpx,   CMP::zpx,   C_DEC::zpx, smb<5>,   implied<cld>, C_CMP::aby, phx,            nop_1, nop_abx,     C_CMP::abx, C_DEC::abx, bbx<5, true>,
/* Ex */  CPX::imm,          C_SBC::izx, nop_imm,    nop_1, CPX::zp,    C_SBC::zp,  C_INC::zp,  smb<6>,   implied<inx>, C_SBC::imm, implied<nop>,   nop_1, CPX::abs,    C_SBC::abs, C_INC::abs, bbx<6, true>,
/* Fx */  c02_branch<Z, Z>,  C_SBC::izy, C_SBC::izp, nop_1, NOP::zpx,   C_SBC::zpx, C_INC::zpx, smb<7>,   implied<sed>, C_SBC::aby, plx,            nop_1, nop_abx,     C_SBC::abx, C_INC::abx, bbx<7, true>,
};
// clang-format on

static_assert(c02_table[0x80] == c02_branch<0, 0> && c02_table[0x7c] == jmp_iax && c02_table[0x5c] == nop_5c, "65C02 cells");

/* ----- the DECO CPU16 ----- */

// ILL and BRK are logged once per address; repeats there are counted and
// reported with the next line.
__attribute__((cold)) bool deco_first_at(m6502_state *m, uint32_t address)
{
	if (m->ill_logged == address + 1)
	{
		m->log_repeats++;
		return false;
	}
	if (m->log_repeats != 0)
		logerror("%04x: repeated %u times\n", m->ill_logged - 1, m->log_repeats);
	m->ill_logged = address + 1;
	m->log_repeats = 0;
	return true;
}

// BRK: two bytes, D untouched, the vector high byte first at FFF2.
void deco_brk(m6502_state *m)
{
	const uint32_t pc = m->pc.d & 0xffff;
	if (deco_first_at(m, (pc - 1) & 0xffff))
		logerror("%04x: BRK\n", pc);
	brk_sequence<false, 0xfff3, 0xfff2>(m);
}

__attribute__((cold)) void deco_ill(m6502_state *m)
{
	dummy_pc(m);
	const uint32_t at = (m->pc.d - 1) & 0xffff;
	if (deco_first_at(m, at))
		logerror("M6502 illegal opcode %04x: %02x\n", at, peek(m, at));
}

// The two-byte cells: an idle cycle, then the operand.
M6502_INLINE uint8_t deco_operand(m6502_state *m)
{
	m->icount--;
	return arg(m);
}

void deco_u0b(m6502_state *m)
{
	const uint8_t v = deco_operand(m);
	logerror("%04x: OP0B %02x\n", m->pc.w.l, v);
}

void deco_u87(m6502_state *m)
{
	const uint8_t v = deco_operand(m);
	logerror("%04x: OP87 %02x\n", m->pc.w.l, v);
}

void deco_nop2(m6502_state *m) { deco_operand(m); }

// The I/O cells: the port access takes no cycle.
void deco_vbl(m6502_state *m)
{
	arg(m);
	m->a = memory_read_byte_8le(m->io, 0);
}

void deco_u4b(m6502_state *m)
{
	deco_operand(m);
	m->a = memory_read_byte_8le(m->io, 1);
}

void deco_u8f(m6502_state *m)
{
	memory_write_byte_8le(m->io, 0, deco_operand(m));
}

constexpr m6502_op_func ILL = deco_ill;

// clang-format off
constexpr std::array<m6502_op_func, 256> deco_table = {
/*        x0             x1        x2        x3         x4        x5        x6        x7        x8            x9          xA            xB        xC           xD        xE        xF */
/* 0x */  deco_brk,      ORA::izx, ILL,      ILL,       ILL,      ORA::zp,  ASL::zp,  ILL,      php,          ORA::imm,   accumulator<asl_v>, deco_u0b, C_TSB::abs, ORA::abs, ASL::abs, ILL,
/* 1x */  branch<N, 0>,  ORA::izy, ILL,      deco_nop2, ILL,      ORA::zpx, ASL::zpx, ILL,      implied<clc>, ORA::aby,   implied<ina>, ILL,      C_TRB::abs,  ORA::abx, ASL::abx, ILL,
/* 2x */  jsr,           AND::izx, ILL,      deco_nop2, BIT::zp,  AND::zp,  ROL::zp,  ILL,      plp,          AND::imm,   accumulator<rol_v>, ILL, BIT::abs,   AND::abs, ROL::abs, ILL,
/* 3x */  branch<N, N>,  AND::izy, ILL,      ILL,       ILL,      AND::zpx, ROL::zpx, ILL,      implied<sec>, AND::aby,   implied<dea>, ILL,      C_BIT::abx,  AND::abx, ROL::abx, deco_nop2,
/* 4x */  rti,           EOR::izx, ILL,      ILL,       ILL,      EOR::zp,  LSR::zp,  ILL,      pha,          EOR::imm,   accumulator<lsr_v>, deco_u4b, jmp_abs, EOR::abs, LSR::abs, ILL,
/* 5x */  branch<V, 0>,  EOR::izy, ILL,      ILL,       ILL,      EOR::zpx, LSR::zpx, ILL,      implied<cli>, EOR::aby,   phy,          ILL,      ILL,         EOR::abx, LSR::abx, ILL,
/* 6x */  rts,           ADC::izx, ILL,      deco_nop2, ILL,      ADC::zp,  ROR::zp,  deco_vbl, pla,          ADC::imm,   accumulator<ror_v>, ILL, c02_jmp_ind, ADC::abs, ROR::abs, ILL,
/* 7x */  branch<V, V>,  ADC::izy, ILL,      ILL,       ILL,      ADC::zpx, ROR::zpx, ILL,      implied<sei>, ADC::aby,   ply,          ILL,      jmp_iax,     ADC::abx, ROR::abx, ILL,
/* 8x */  ILL,           STA::izx, ILL,      ILL,       STY::zp,  STA::zp,  STX::zp,  deco_u87, implied<dey>, C_BITI::imm, implied<txa>, ILL,      STY::abs,    STA::abs, STX::abs, deco_u8f,
/* 9x */  branch<C, 0>,  STA::izy, ILL,      ILL,       STY::zpx, STA::zpx, STX::zpy, ILL,      implied<tya>, STA::aby,   implied<txs>, ILL,      C_STZ::abs,  STA::abx, C_STZ::abx, ILL,
/* Ax */  LDY::imm,      LDA::izx, LDX::imm, deco_nop2, LDY::zp,  LDA::zp,  LDX::zp,  ILL,      implied<tay>, LDA::imm,   implied<tax>, ILL,      LDY::abs,    LDA::abs, LDX::abs, ILL,
/* Bx */  branch<C, C>,  LDA::izy, ILL,      ILL,       LDY::zpx, LDA::zpx, LDX::zpy, ILL,      implied<clv>, LDA::aby,   implied<tsx>, deco_nop2, C_LDY::abx, LDA::abx, LDX::aby, ILL,
/* Cx */  CPY::imm,      CMP::izx, ILL,      ILL,       CPY::zp,  CMP::zp,  DEC::zp,  ILL,      implied<iny>, CMP::imm,   implied<dex>, ILL,      CPY::abs,    CMP::abs, DEC::abs, ILL,
/* Dx */  branch<Z, 0>,  CMP::izy, ILL,      ILL,       ILL,      CMP::zpx, DEC::zpx, ILL,      implied<cld>, CMP::aby,   phx,          ILL,      ILL,         CMP::abx, DEC::abx, ILL,
/* Ex */  CPX::imm,      SBC::izx, ILL,      ILL,       CPX::zp,  SBC::zp,  INC::zp,  ILL,      implied<inx>, SBC::imm,   implied<nop>, ILL,      CPX::abs,    SBC::abs, INC::abs, ILL,
/* Fx */  branch<Z, Z>,  SBC::izy, ILL,      ILL,       ILL,      SBC::zpx, INC::zpx, ILL,      implied<sed>, SBC::aby,   plx,          ILL,      ILL,         SBC::abx, INC::abx, ILL,
};
// clang-format on

constexpr int deco_ill_count = [] {
	int n = 0;
	for (m6502_op_func f : deco_table)
		n += f == ILL;
	return n;
}();
static_assert(deco_ill_count == 81, "81 illegal DECO cells");

} // anonymous namespace

const m6502_op_func *const m6502_insn = nmos_table.data();
const m6502_op_func *const n2a03_insn = n2a03_table.data();
const m6502_op_func *const m65c02_insn = c02_table.data();
const m6502_op_func *const deco16_insn = deco_table.data();
