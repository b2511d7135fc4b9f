// m6502ops.cpp - the opcode tables of the NMOS 6502 (M6502 and the 6510
// family) and of the 2A03.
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

/* ----- operations on the operand byte ----- */

M6502_INLINE void ora_v(m6502_state *m, uint8_t v) { m->a |= v; set_nz(m, m->a); }
M6502_INLINE void and_v(m6502_state *m, uint8_t v) { m->a &= v; set_nz(m, m->a); }
M6502_INLINE void eor_v(m6502_state *m, uint8_t v) { m->a ^= v; set_nz(m, m->a); }
M6502_INLINE void lda_v(m6502_state *m, uint8_t v) { m->a = v; set_nz(m, v); }
M6502_INLINE void ldx_v(m6502_state *m, uint8_t v) { m->x = v; set_nz(m, v); }
M6502_INLINE void ldy_v(m6502_state *m, uint8_t v) { m->y = v; set_nz(m, v); }
M6502_INLINE void lax_v(m6502_state *m, uint8_t v) { m->a = m->x = v; set_nz(m, v); }
M6502_INLINE void cmp_v(m6502_state *m, uint8_t v) { op_cmp(m, m->a, v); }
M6502_INLINE void cpx_v(m6502_state *m, uint8_t v) { op_cmp(m, m->x, v); }
M6502_INLINE void cpy_v(m6502_state *m, uint8_t v) { op_cmp(m, m->y, v); }
M6502_INLINE void bit_v(m6502_state *m, uint8_t v) { op_bit(m, v); }
M6502_INLINE void nop_v(m6502_state *, uint8_t) {}
// AST: A, X and S all become the operand AND S.
M6502_INLINE void ast_v(m6502_state *m, uint8_t v)
{
	const uint8_t r = v & m->sp.b.l;
	m->x = m->a = r;
	set_s(m, r);
	set_nz(m, r);
}

M6502_INLINE uint8_t asl_v(m6502_state *m, uint8_t v) { return op_asl(m, v); }
M6502_INLINE uint8_t lsr_v(m6502_state *m, uint8_t v) { return op_lsr(m, v); }
M6502_INLINE uint8_t rol_v(m6502_state *m, uint8_t v) { return op_rol(m, v); }
M6502_INLINE uint8_t ror_v(m6502_state *m, uint8_t v) { return op_ror(m, v); }
M6502_INLINE uint8_t inc_v(m6502_state *m, uint8_t v) { return op_inc(m, v); }
M6502_INLINE uint8_t dec_v(m6502_state *m, uint8_t v) { return op_dec(m, v); }
M6502_INLINE uint8_t slo_v(m6502_state *m, uint8_t v) { return op_slo(m, v); }
M6502_INLINE uint8_t rla_v(m6502_state *m, uint8_t v) { return op_rla(m, v); }
M6502_INLINE uint8_t sre_v(m6502_state *m, uint8_t v) { return op_sre(m, v); }
M6502_INLINE uint8_t dcp_v(m6502_state *m, uint8_t v) { return op_dcp(m, v); }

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

void clc(m6502_state *m) { m->p &= ~CF; }
void sec(m6502_state *m) { m->p |= CF; }
void cld(m6502_state *m) { m->p &= ~DF; }
void sed(m6502_state *m) { m->p |= DF; }
void clv(m6502_state *m) { m->p &= ~VF; }
void sei(m6502_state *m) { m->p |= IF; }
void dex(m6502_state *m) { m->x--; set_nz(m, m->x); }
void dey(m6502_state *m) { m->y--; set_nz(m, m->y); }
void inx(m6502_state *m) { m->x++; set_nz(m, m->x); }
void iny(m6502_state *m) { m->y++; set_nz(m, m->y); }
void tax(m6502_state *m) { m->x = m->a; set_nz(m, m->x); }
void tay(m6502_state *m) { m->y = m->a; set_nz(m, m->y); }
void txa(m6502_state *m) { m->a = m->x; set_nz(m, m->a); }
void tya(m6502_state *m) { m->a = m->y; set_nz(m, m->a); }
void tsx(m6502_state *m) { m->x = m->sp.b.l; set_nz(m, m->x); }
void txs(m6502_state *m) { set_s(m, m->x); }
void nop(m6502_state *) {}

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

void pha(m6502_state *m) { dummy_pc(m); push(m, m->a); }
void php(m6502_state *m) { dummy_pc(m); push(m, m->p); }

void pla(m6502_state *m)
{
	dummy_pc(m);
	rd(m, m->sp.d);
	m->a = pull(m);
	set_nz(m, m->a);
}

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

void brk(m6502_state *m)
{
	arg(m);
	const uint32_t pc = m->pc.d;
	push(m, uint8_t(pc >> 8));
	push(m, uint8_t(pc));
	push(m, m->p | BF);
	m->p |= IF;
	const uint32_t lo = rd(m, 0xfffe);
	m->pc.d = lo | (uint32_t(rd(m, 0xffff)) << 8);
}

template<uint8_t Mask, uint8_t Value>
void branch(m6502_state *m)
{
	const int8_t offset = int8_t(arg(m));
	if ((m->p & Mask) != Value)
		return;
	const uint32_t pc = m->pc.d;
	rd(m, pc);
	const uint32_t ea = set_ea(m, (pc + uint32_t(offset)) & 0xffff);
	if ((ea ^ pc) & 0xff00)
		rd(m, (pc & 0xff00) | (ea & 0xff));
	m->pc.d = ea;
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

} // anonymous namespace

const m6502_op_func *const m6502_insn = nmos_table.data();
const m6502_op_func *const n2a03_insn = n2a03_table.data();
