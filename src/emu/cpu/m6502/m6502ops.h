// m6502ops.h - the bus primitives, addressing modes and instruction bodies
// of the NMOS 6502 tables (m6502ops.cpp, n2a03.cpp).
//
// Every primitive that touches the bus charges its cycle right after the
// access. Each opcode routine writes its mode out through these inline
// helpers, so an instruction costs one table call and no decoding. The cells
// where the 2A03 differs (ADC, SBC, RRA, ISB, ARR, OAL) are templates over
// the variant, instantiated once by each table.
#pragma once

#include "emu/cpu/cpucore.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/debug/debugcpu.h"
#include "emu/forceinline.h"
#include "emu/machine.h"
#include "emu/memdirect.h"
#include "emu/memory.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#define M6502_INLINE inline DRUX_ALWAYS_INLINE

namespace m6502ops {

constexpr uint8_t NF = M6502_NF, VF = M6502_VF, RF = M6502_RF, BF = M6502_BF, DF = M6502_DF, IF = M6502_IF,
                  ZF = M6502_ZF, CF = M6502_CF;

/* ----- bus primitives ----- */

// Data accesses: the 8-bit accessors' shortcut inline, the way to a handler
// out of line (cpucore.h); no registers live outside the state record, so
// there is nothing to store around a handler.
M6502_INLINE uint8_t rd(m6502_state *m, uint32_t address)
{
	const uint8_t v = cpu_read_byte_synced(m->space, address, [] {}, [] {});
	m->icount--;
	return v;
}

M6502_INLINE void wr(m6502_state *m, uint32_t address, uint8_t v)
{
	cpu_write_byte_synced(m->space, address, v, [] {}, [] {});
	m->icount--;
}

M6502_INLINE uint8_t rd_id(m6502_state *m, uint32_t address)
{
	const uint8_t v = m->rdmem_id(m->space, address);
	m->icount--;
	return v;
}

M6502_INLINE void wr_id(m6502_state *m, uint32_t address, uint8_t v)
{
	m->wrmem_id(m->space, address, v);
	m->icount--;
}

// The registers that are pairs (PC, S, ZP, EA) are read and written whole:
// a byte or word store followed by a load of the whole pair would make the
// host wait for the store instead of forwarding it.

// Operand fetch through the direct region's raw pointer.
M6502_INLINE uint8_t arg(m6502_state *m)
{
	const uint32_t pc = m->pc.d & 0xffff;
	const uint8_t v = direct_read_raw_byte(m->space, pc);
	m->pc.d = (pc + 1) & 0xffff;
	m->icount--;
	return v;
}

// The byte at an address as an opcode, without a cycle.
M6502_INLINE uint8_t peek(m6502_state *m, uint32_t address)
{
	return direct_read_decrypted_byte(m->space, address);
}

// S moves within its byte; the pair's high byte (01h) stays.
M6502_INLINE void push(m6502_state *m, uint8_t v)
{
	const uint32_t sp = m->sp.d;
	wr(m, sp, v);
	m->sp.d = (sp & ~0xffu) | ((sp - 1) & 0xff);
}

M6502_INLINE uint8_t pull(m6502_state *m)
{
	const uint32_t sp = (m->sp.d & ~0xffu) | ((m->sp.d + 1) & 0xff);
	m->sp.d = sp;
	return rd(m, sp);
}

M6502_INLINE void set_s(m6502_state *m, uint8_t v)
{
	m->sp.d = (m->sp.d & ~0xffu) | v;
}

// The implied mode's read of the next opcode.
M6502_INLINE void dummy_pc(m6502_state *m)
{
	rd(m, m->pc.d & 0xffff);
}

/* ----- addressing modes: each returns the effective address ----- */

// ZPL changes alone; the whole pair is the address.
M6502_INLINE uint32_t set_zpl(m6502_state *m, uint8_t v)
{
	const uint32_t zp = (m->zp.d & ~0xffu) | v;
	m->zp.d = zp;
	return zp;
}

M6502_INLINE uint32_t set_ea(m6502_state *m, uint32_t ea)
{
	m->ea.d = ea;
	return ea;
}

M6502_INLINE uint32_t ea_zp(m6502_state *m)
{
	return set_zpl(m, arg(m));
}

M6502_INLINE uint32_t ea_zpi(m6502_state *m, uint8_t index)
{
	const uint32_t zp = set_zpl(m, arg(m));
	rd(m, zp);
	return set_zpl(m, uint8_t(zp + index));
}

M6502_INLINE uint32_t ea_abs(m6502_state *m)
{
	const uint32_t lo = arg(m);
	const uint32_t hi = arg(m);
	return set_ea(m, lo | (hi << 8));
}

// abs,X and abs,Y: the read form reads the unfixed address only on a page
// crossing, the write and read-modify-write forms always.
template<bool Always>
M6502_INLINE uint32_t ea_absi(m6502_state *m, uint8_t index)
{
	const uint32_t lo = arg(m);
	const uint32_t hi = arg(m) << 8;
	if (Always || lo + index > 0xff)
		rd(m, hi | uint8_t(lo + index));
	return set_ea(m, (hi + lo + index) & 0xffff);
}

// (zp,X)
M6502_INLINE uint32_t ea_idx(m6502_state *m)
{
	uint32_t zp = set_zpl(m, arg(m));
	rd(m, zp);
	zp = set_zpl(m, uint8_t(zp + m->x));
	const uint32_t lo = rd(m, zp);
	zp = set_zpl(m, uint8_t(zp + 1));
	const uint32_t hi = rd(m, zp);
	return set_ea(m, lo | (hi << 8));
}

// (zp),Y
template<bool Always>
M6502_INLINE uint32_t ea_idy(m6502_state *m)
{
	uint32_t zp = set_zpl(m, arg(m));
	const uint32_t lo = rd(m, zp);
	zp = set_zpl(m, uint8_t(zp + 1));
	const uint32_t hi = uint32_t(rd(m, zp)) << 8;
	const uint8_t y = m->y;
	if (Always || lo + y > 0xff)
		rd(m, hi | uint8_t(lo + y));
	return set_ea(m, (hi + lo + y) & 0xffff);
}

// An opcode table from a braced list of its cells: its size is the number
// of cells written, so that a static_assert on it finds one left out
// (comparing handler addresses is no constant expression under the
// sanitizers).
template<class F, size_t N>
constexpr std::array<F, N> cell_table(const F (&cells)[N])
{
	std::array<F, N> table{};
	for (size_t i = 0; i < N; i++)
		table[i] = cells[i];
	return table;
}

/* ----- flags and arithmetic ----- */

// These take any state record with the registers a, x, y and p (the
// 6502 family's and the 6509's).

template<class S>
M6502_INLINE void set_nz(S *m, uint8_t v)
{
	m->p = uint8_t((m->p & ~(NF | ZF)) | (v & NF) | (v == 0 ? ZF : 0));
}

template<class S>
M6502_INLINE void adc_binary(S *m, uint8_t v)
{
	const uint32_t c = m->p & CF;
	const uint32_t s = uint32_t(m->a) + v + c;
	m->p = uint8_t((m->p & ~(VF | CF)) | ((~(m->a ^ v) & (m->a ^ s) & 0x80) ? VF : 0) | (s > 0xff ? CF : 0));
	m->a = uint8_t(s);
	set_nz(m, m->a);
}

template<class S>
M6502_INLINE void adc_decimal(S *m, uint8_t v)
{
	const uint32_t c = m->p & CF;
	uint32_t lo = (m->a & 0x0f) + (v & 0x0f) + c;
	uint32_t hi = (m->a & 0xf0) + (v & 0xf0);
	uint8_t p = uint8_t(m->p & ~(NF | VF | ZF | CF));
	if (((lo + hi) & 0xff) == 0)
		p |= ZF;   // Z follows the binary sum
	if (lo > 0x09)
	{
		hi += 0x10;
		lo += 0x06;
	}
	if (hi & 0x80)
		p |= NF;
	if (~(m->a ^ v) & (m->a ^ hi) & 0x80)
		p |= VF;
	if (hi > 0x90)
		hi += 0x60;
	if (hi & 0xff00)
		p |= CF;
	m->a = uint8_t((hi & 0xf0) | (lo & 0x0f));
	m->p = p;
}

template<class S>
M6502_INLINE void sbc_binary(S *m, uint8_t v)
{
	const uint32_t b = (m->p & CF) ? 0 : 1;
	const uint32_t d = uint32_t(m->a) - v - b;
	m->p = uint8_t((m->p & ~(VF | CF)) | (((m->a ^ v) & (m->a ^ d) & 0x80) ? VF : 0) | ((d & 0xff00) == 0 ? CF : 0));
	m->a = uint8_t(d);
	set_nz(m, m->a);
}

template<class S>
M6502_INLINE void sbc_decimal(S *m, uint8_t v)
{
	const uint32_t b = (m->p & CF) ? 0 : 1;
	const uint32_t d = uint32_t(m->a) - v - b;
	uint32_t lo = (m->a & 0x0f) - (v & 0x0f) - b;
	uint32_t hi = (m->a & 0xf0) - (v & 0xf0);
	if (lo & 0x10)
	{
		lo -= 6;
		hi--;
	}
	uint8_t p = uint8_t(m->p & ~(NF | VF | ZF | CF));
	if ((m->a ^ v) & (m->a ^ d) & 0x80)
		p |= VF;
	if (hi & 0x0100)
		hi -= 0x60;
	if ((d & 0xff00) == 0)
		p |= CF;
	if ((d & 0xff) == 0)
		p |= ZF;
	if (d & 0x80)
		p |= NF;
	m->p = p;
	m->a = uint8_t((lo & 0x0f) | (hi & 0xf0));
}

// N2A03: the 2A03's cells, which ignore D in their arithmetic.
template<bool N2A03, class S>
M6502_INLINE void op_adc(S *m, uint8_t v)
{
	if (!N2A03 && (m->p & DF))
		adc_decimal(m, v);
	else
		adc_binary(m, v);
}

template<bool N2A03, class S>
M6502_INLINE void op_sbc(S *m, uint8_t v)
{
	if (!N2A03 && (m->p & DF))
		sbc_decimal(m, v);
	else
		sbc_binary(m, v);
}

template<class S>
M6502_INLINE void op_cmp(S *m, uint8_t reg, uint8_t v)
{
	m->p = uint8_t((m->p & ~CF) | (reg >= v ? CF : 0));
	set_nz(m, uint8_t(reg - v));
}

template<class S>
M6502_INLINE void op_bit(S *m, uint8_t v)
{
	m->p = uint8_t((m->p & ~(NF | VF | ZF)) | (v & (NF | VF)) | ((m->a & v) == 0 ? ZF : 0));
}

template<class S>
M6502_INLINE uint8_t op_asl(S *m, uint8_t v)
{
	m->p = uint8_t((m->p & ~CF) | (v >> 7));
	v = uint8_t(v << 1);
	set_nz(m, v);
	return v;
}

template<class S>
M6502_INLINE uint8_t op_lsr(S *m, uint8_t v)
{
	m->p = uint8_t((m->p & ~CF) | (v & CF));
	v >>= 1;
	set_nz(m, v);
	return v;
}

template<class S>
M6502_INLINE uint8_t op_rol(S *m, uint8_t v)
{
	const uint8_t r = uint8_t((v << 1) | (m->p & CF));
	m->p = uint8_t((m->p & ~CF) | (v >> 7));
	set_nz(m, r);
	return r;
}

template<class S>
M6502_INLINE uint8_t op_ror(S *m, uint8_t v)
{
	const uint8_t r = uint8_t(((m->p & CF) << 7) | (v >> 1));
	m->p = uint8_t((m->p & ~CF) | (v & CF));
	set_nz(m, r);
	return r;
}

template<class S>
M6502_INLINE uint8_t op_inc(S *m, uint8_t v)
{
	v++;
	set_nz(m, v);
	return v;
}

template<class S>
M6502_INLINE uint8_t op_dec(S *m, uint8_t v)
{
	v--;
	set_nz(m, v);
	return v;
}

/* ----- the undocumented read-modify-write group ----- */

template<class S>
M6502_INLINE uint8_t op_slo(S *m, uint8_t v)
{
	m->p = uint8_t((m->p & ~CF) | (v >> 7));
	const uint8_t r = uint8_t(v << 1);
	m->a |= r;
	set_nz(m, m->a);
	return r;
}

template<class S>
M6502_INLINE uint8_t op_rla(S *m, uint8_t v)
{
	const uint8_t r = uint8_t((v << 1) | (m->p & CF));
	m->p = uint8_t((m->p & ~CF) | (v >> 7));
	m->a &= r;
	set_nz(m, m->a);
	return r;
}

template<class S>
M6502_INLINE uint8_t op_sre(S *m, uint8_t v)
{
	m->p = uint8_t((m->p & ~CF) | (v & CF));
	const uint8_t r = v >> 1;
	m->a ^= r;
	set_nz(m, m->a);
	return r;
}

template<bool N2A03, class S>
M6502_INLINE uint8_t op_rra(S *m, uint8_t v)
{
	const uint8_t r = uint8_t(((m->p & CF) << 7) | (v >> 1));
	m->p = uint8_t((m->p & ~CF) | (v & CF));
	op_adc<N2A03>(m, r);
	return r;
}

template<class S>
M6502_INLINE uint8_t op_dcp(S *m, uint8_t v)
{
	const uint8_t r = uint8_t(v - 1);
	m->p = uint8_t((m->p & ~(NF | ZF | CF)) | (m->a >= r ? CF : 0) | (m->a == r ? ZF : 0) | (uint8_t(m->a - r) & NF));
	return r;
}

template<bool N2A03, class S>
M6502_INLINE uint8_t op_isb(S *m, uint8_t v)
{
	const uint8_t r = uint8_t(v + 1);
	op_sbc<N2A03>(m, r);
	return r;
}

/* ----- operations on the operand byte ----- */

template<class S> M6502_INLINE void ora_v(S *m, uint8_t v) { m->a |= v; set_nz(m, m->a); }
template<class S> M6502_INLINE void and_v(S *m, uint8_t v) { m->a &= v; set_nz(m, m->a); }
template<class S> M6502_INLINE void eor_v(S *m, uint8_t v) { m->a ^= v; set_nz(m, m->a); }
template<class S> M6502_INLINE void lda_v(S *m, uint8_t v) { m->a = v; set_nz(m, v); }
template<class S> M6502_INLINE void ldx_v(S *m, uint8_t v) { m->x = v; set_nz(m, v); }
template<class S> M6502_INLINE void ldy_v(S *m, uint8_t v) { m->y = v; set_nz(m, v); }
template<class S> M6502_INLINE void lax_v(S *m, uint8_t v) { m->a = m->x = v; set_nz(m, v); }
template<class S> M6502_INLINE void cmp_v(S *m, uint8_t v) { op_cmp(m, m->a, v); }
template<class S> M6502_INLINE void cpx_v(S *m, uint8_t v) { op_cmp(m, m->x, v); }
template<class S> M6502_INLINE void cpy_v(S *m, uint8_t v) { op_cmp(m, m->y, v); }
template<class S> M6502_INLINE void bit_v(S *m, uint8_t v) { op_bit(m, v); }
template<class S> M6502_INLINE void nop_v(S *, uint8_t) {}
// AST: A, X and S all become the operand AND S.
template<class S>
M6502_INLINE void ast_v(S *m, uint8_t v)
{
	const uint8_t r = v & m->sp.b.l;
	m->x = m->a = r;
	m->sp.d = (m->sp.d & ~0xffu) | r;
	set_nz(m, r);
}

template<class S> M6502_INLINE uint8_t asl_v(S *m, uint8_t v) { return op_asl(m, v); }
template<class S> M6502_INLINE uint8_t lsr_v(S *m, uint8_t v) { return op_lsr(m, v); }
template<class S> M6502_INLINE uint8_t rol_v(S *m, uint8_t v) { return op_rol(m, v); }
template<class S> M6502_INLINE uint8_t ror_v(S *m, uint8_t v) { return op_ror(m, v); }
template<class S> M6502_INLINE uint8_t inc_v(S *m, uint8_t v) { return op_inc(m, v); }
template<class S> M6502_INLINE uint8_t dec_v(S *m, uint8_t v) { return op_dec(m, v); }
template<class S> M6502_INLINE uint8_t slo_v(S *m, uint8_t v) { return op_slo(m, v); }
template<class S> M6502_INLINE uint8_t rla_v(S *m, uint8_t v) { return op_rla(m, v); }
template<class S> M6502_INLINE uint8_t sre_v(S *m, uint8_t v) { return op_sre(m, v); }
template<class S> M6502_INLINE uint8_t dcp_v(S *m, uint8_t v) { return op_dcp(m, v); }


/* ----- implied operations ----- */

template<class S> void clc(S *m) { m->p &= ~CF; }
template<class S> void sec(S *m) { m->p |= CF; }
template<class S> void cld(S *m) { m->p &= ~DF; }
template<class S> void sed(S *m) { m->p |= DF; }
template<class S> void clv(S *m) { m->p &= ~VF; }
template<class S> void sei(S *m) { m->p |= IF; }
template<class S> void dex(S *m) { m->x--; set_nz(m, m->x); }
template<class S> void dey(S *m) { m->y--; set_nz(m, m->y); }
template<class S> void inx(S *m) { m->x++; set_nz(m, m->x); }
template<class S> void iny(S *m) { m->y++; set_nz(m, m->y); }
template<class S> void tax(S *m) { m->x = m->a; set_nz(m, m->x); }
template<class S> void tay(S *m) { m->y = m->a; set_nz(m, m->y); }
template<class S> void txa(S *m) { m->a = m->x; set_nz(m, m->a); }
template<class S> void tya(S *m) { m->a = m->y; set_nz(m, m->a); }
template<class S> void tsx(S *m) { m->x = m->sp.b.l; set_nz(m, m->x); }
template<class S> void txs(S *m) { m->sp.d = (m->sp.d & ~0xffu) | m->x; }
template<class S> void nop(S *) {}

/* ----- the bus forms of the read-modify-write modes ----- */

// The unchanged value goes back before the result.
template<class F>
M6502_INLINE void rmw(m6502_state *m, uint32_t address, F f)
{
	const uint8_t v = rd(m, address);
	wr(m, address, v);
	wr(m, address, f(m, v));
}

// (zp,X) and (zp),Y: the operand through the indexed read, both writes plain.
template<class F>
M6502_INLINE void rmw_id(m6502_state *m, uint32_t address, F f)
{
	const uint8_t v = rd_id(m, address);
	wr(m, address, v);
	wr(m, address, f(m, v));
}

// The read-modify-write cells of one operation in its seven modes.
template<uint8_t (*F)(m6502_state *, uint8_t)>
struct rmw_modes
{
	static void izx(m6502_state *m) { rmw_id(m, ea_idx(m), F); }
	static void zp(m6502_state *m) { rmw(m, ea_zp(m), F); }
	static void abs(m6502_state *m) { rmw(m, ea_abs(m), F); }
	static void izy(m6502_state *m) { rmw_id(m, ea_idy<true>(m), F); }
	static void zpx(m6502_state *m) { rmw(m, ea_zpi(m, m->x), F); }
	static void aby(m6502_state *m) { rmw(m, ea_absi<true>(m, m->y), F); }
	static void abx(m6502_state *m) { rmw(m, ea_absi<true>(m, m->x), F); }
};

// The read cells of one operation in its eight modes.
template<void (*F)(m6502_state *, uint8_t)>
struct read_modes
{
	static void izx(m6502_state *m) { F(m, rd_id(m, ea_idx(m))); }
	static void zp(m6502_state *m) { F(m, rd(m, ea_zp(m))); }
	static void imm(m6502_state *m) { F(m, arg(m)); }
	static void abs(m6502_state *m) { F(m, rd(m, ea_abs(m))); }
	static void izy(m6502_state *m) { F(m, rd_id(m, ea_idy<false>(m))); }
	static void zpx(m6502_state *m) { F(m, rd(m, ea_zpi(m, m->x))); }
	static void aby(m6502_state *m) { F(m, rd(m, ea_absi<false>(m, m->y))); }
	static void abx(m6502_state *m) { F(m, rd(m, ea_absi<false>(m, m->x))); }
};

/* ----- the cells where the 2A03 differs ----- */

template<bool N2A03> M6502_INLINE void adc_v(m6502_state *m, uint8_t v) { op_adc<N2A03>(m, v); }
template<bool N2A03> M6502_INLINE void sbc_v(m6502_state *m, uint8_t v) { op_sbc<N2A03>(m, v); }
template<bool N2A03> M6502_INLINE uint8_t rra_v(m6502_state *m, uint8_t v) { return op_rra<N2A03>(m, v); }
template<bool N2A03> M6502_INLINE uint8_t isb_v(m6502_state *m, uint8_t v) { return op_isb<N2A03>(m, v); }

template<bool N2A03> using adc_cells = read_modes<adc_v<N2A03>>;
template<bool N2A03> using sbc_cells = read_modes<sbc_v<N2A03>>;
template<bool N2A03> using rra_cells = rmw_modes<rra_v<N2A03>>;
template<bool N2A03> using isb_cells = rmw_modes<isb_v<N2A03>>;

// ARR #: AND, then rotate right; the 6502 adjusts for D.
template<bool N2A03, class S>
M6502_INLINE void arr_v(S *m, uint8_t operand)
{
	const uint8_t t = m->a & operand;
	const uint8_t c = m->p & CF;
	if (N2A03 || !(m->p & DF))
	{
		const uint8_t r = uint8_t((c << 7) | (t >> 1));
		m->a = r;
		m->p = uint8_t((m->p & ~(NF | VF | ZF | CF)) | (r & NF) | (r == 0 ? ZF : 0) | ((r >> 6) & CF) |
		               ((((r >> 6) ^ (r >> 5)) & 1) ? VF : 0));
		return;
	}
	uint8_t r = uint8_t((t >> 1) | (c << 7));
	uint8_t p = uint8_t((m->p & ~(NF | VF | ZF | CF)) | (c ? NF : 0) | (r == 0 ? ZF : 0) | ((t ^ r) & VF));
	if ((t & 0x0f) + (t & 0x01) > 5)
		r = uint8_t((r & 0xf0) | ((r + 6) & 0x0f));
	if ((t & 0xf0) + (t & 0x10) > 0x50)
	{
		p |= CF;
		m->a = uint8_t(r + 0x60);
	}
	else
		m->a = r;
	m->p = p;
}

// OAL #: the 6502 merges EEh into A first.
template<bool N2A03, class S>
M6502_INLINE void oal_v(S *m, uint8_t operand)
{
	const uint8_t v = N2A03 ? operand : uint8_t((m->a | 0xee) & operand);
	m->a = m->x = v;
	set_nz(m, v);
}

template<bool N2A03>
void op_arr(m6502_state *m)
{
	arr_v<N2A03>(m, arg(m));
}

template<bool N2A03>
void op_oal(m6502_state *m)
{
	oal_v<N2A03>(m, arg(m));
}

/* ----- interrupt bookkeeping of the NMOS loops (6502 family and 6509) ----- */

// After an instruction: an IRQ re-raised by CLI, PLP or RTI waits for the
// next pass; any other pending one is taken now.
template<class S, void (*TakeIrq)(S *)>
M6502_INLINE void nmos_after_instruction(S *m)
{
	if (__builtin_expect((m->after_cli | m->pending_irq) != 0, 0))
	{
		if (m->after_cli)
		{
			m->after_cli = 0;
			if (m->irq_state != 0)
				m->pending_irq = 1;
		}
		else
			TakeIrq(m);
	}
}

// One slice of the NMOS loops (6509, 4510): an NMI taken since the last
// slice is paid out of this one; a pending IRQ is checked before the
// fetch and after the instruction, which instruction() fetches and runs.
template<class S, void (*TakeIrq)(S *), class Instruction>
M6502_INLINE int32_t nmos_slice(running_device *device, S *m, int32_t cycles, Instruction instruction)
{
	const uint32_t *const debug_flags = &device->machine->debug_flags;
	m->icount = cycles - m->carried;
	m->carried = 0;
	m->executing = 1;
	do
	{
		m->ppc.d = m->pc.d;
		if (__builtin_expect((*debug_flags & DEBUG_FLAG_CALL_HOOK) != 0, 0))
			debug_cpu_instruction_hook(device, m->pc.d);
		if (__builtin_expect(m->pending_irq != 0, 0))
			TakeIrq(m);
		instruction();
		nmos_after_instruction<S, TakeIrq>(m);
	} while (m->icount > 0);
	m->executing = 0;
	return cycles - m->icount;
}

// The NMI line: entry runs on the change to asserted, inside the set-info
// call; taken between slices, its cycles are carried into the next count.
template<class S, class Entry>
M6502_INLINE void nmi_line(S *m, int value, Entry entry)
{
	if (m->nmi_state == uint8_t(value))
		return;
	m->nmi_state = uint8_t(value);
	if (value != CLEAR_LINE)
	{
		const int32_t before = m->icount;
		entry();
		if (!m->executing)
			m->carried += before - m->icount;
	}
}

// The IRQ and set-overflow lines (V on the change from asserted to clear).
template<class S>
void level_lines(S *m, bool overflow, int value)
{
	if (overflow)
	{
		if (value == CLEAR_LINE && m->so_state != 0)
			m->p |= VF;
		m->so_state = uint8_t(value);
	}
	else
	{
		m->irq_state = uint8_t(value);
		if (value != CLEAR_LINE)
			m->pending_irq = 1;
	}
}

/* ----- information answers of the 6502 family and the 6509 ----- */

// The input lines (IRQ, set overflow at so_line, NMI), registers 1 to 8 and
// the generic ones, their texts and the flags; false for any other code. A
// null state answers nothing.
template<class S>
bool family_info(const S *m, uint32_t so_line, uint32_t state, cpuinfo *info)
{
	char *const s = info->s;
	const bool have = m != nullptr;
	if (state == CPUINFO_INPUT_STATE + so_line)
	{
		if (have)
			info->i = m->so_state;
		return true;
	}
	switch (state)
	{
		case CPUINFO_INPUT_STATE + M6502_IRQ_LINE:  if (have) info->i = m->irq_state; return true;
		case CPUINFO_INPUT_STATE + NMI_LINE:        if (have) info->i = m->nmi_state; return true;

		case CPUINFO_REGISTER + M6502_PC:       if (have) info->i = m->pc.w.l; return true;
		case CPUINFO_REGISTER + REG_GENPC:      if (have) info->i = m->pc.d; return true;
		case CPUINFO_REGISTER + M6502_S:
		case CPUINFO_REGISTER + REG_GENSP:      if (have) info->i = m->sp.b.l; return true;
		case CPUINFO_REGISTER + REG_GENPCBASE:  if (have) info->i = m->ppc.w.l; return true;
		case CPUINFO_REGISTER + M6502_P:        if (have) info->i = m->p; return true;
		case CPUINFO_REGISTER + M6502_A:        if (have) info->i = m->a; return true;
		case CPUINFO_REGISTER + M6502_X:        if (have) info->i = m->x; return true;
		case CPUINFO_REGISTER + M6502_Y:        if (have) info->i = m->y; return true;
		case CPUINFO_REGISTER + M6502_EA:       if (have) info->i = m->ea.w.l; return true;
		case CPUINFO_REGISTER + M6502_ZP:       if (have) info->i = m->zp.w.l; return true;

		case CPUINFO_PTR_INSTRUCTION_COUNTER:   if (have) info->p = const_cast<int32_t *>(&m->icount); return true;

		case CPUINFO_STR_FLAGS:
			if (have)
			{
				const uint8_t p = m->p;
				std::snprintf(s, DEVICE_INFO_STRING_SIZE, "%c%c%c%c%c%c%c%c", (p & NF) ? 'N' : '.',
				              (p & VF) ? 'V' : '.', (p & RF) ? 'R' : '.', (p & BF) ? 'B' : '.', (p & DF) ? 'D' : '.',
				              (p & IF) ? 'I' : '.', (p & ZF) ? 'Z' : '.', (p & CF) ? 'C' : '.');
			}
			return true;
		case CPUINFO_STR_REGISTER + M6502_PC:   if (have) std::snprintf(s, DEVICE_INFO_STRING_SIZE, "PC:%04X", m->pc.w.l); return true;
		case CPUINFO_STR_REGISTER + M6502_S:    if (have) std::snprintf(s, DEVICE_INFO_STRING_SIZE, "S:%02X", m->sp.b.l); return true;
		case CPUINFO_STR_REGISTER + M6502_P:    if (have) std::snprintf(s, DEVICE_INFO_STRING_SIZE, "P:%02X", m->p); return true;
		case CPUINFO_STR_REGISTER + M6502_A:    if (have) std::snprintf(s, DEVICE_INFO_STRING_SIZE, "A:%02X", m->a); return true;
		case CPUINFO_STR_REGISTER + M6502_X:    if (have) std::snprintf(s, DEVICE_INFO_STRING_SIZE, "X:%02X", m->x); return true;
		case CPUINFO_STR_REGISTER + M6502_Y:    if (have) std::snprintf(s, DEVICE_INFO_STRING_SIZE, "Y:%02X", m->y); return true;
		case CPUINFO_STR_REGISTER + M6502_EA:   if (have) std::snprintf(s, DEVICE_INFO_STRING_SIZE, "EA:%04X", m->ea.w.l); return true;
		case CPUINFO_STR_REGISTER + M6502_ZP:   if (have) std::snprintf(s, DEVICE_INFO_STRING_SIZE, "ZP:%03X", m->zp.w.l); return true;
		default: return false;
	}
}

} // namespace m6502ops
