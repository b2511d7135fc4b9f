// m68kea.h - what the 68000 family's handler files share: the addressing
// modes as template parameters with their operand reads and writes, the
// flag rules of addition and subtraction, the cycle cells of the tables and
// the row builder that turns mode lists into handler rows.
#pragma once

#include "emu/cpu/m68000/m68kops.h"

#include <cstdint>
#include <type_traits>
#include <vector>

namespace m68k_ea {

/* ----- addressing modes ----- */

enum ea_mode
{
	DN, AN, AI, PI, PI7, PD, PD7, DI, IX, AW, AL, PCDI, PCIX, IMM
};

// The 6-bit field of a mode (mode in bits 5-3) and whether it fixes the register.
constexpr uint32_t ea_field(int mode)
{
	constexpr uint32_t fields[] = { 0x00, 0x08, 0x10, 0x18, 0x1f, 0x20, 0x27, 0x28, 0x30, 0x38, 0x39, 0x3a, 0x3b, 0x3c };
	return fields[mode];
}
constexpr bool ea_fixed(int mode) { return mode == PI7 || mode == PD7 || mode >= AW; }

template<int S> constexpr uint32_t size_mask() { return S == 1 ? 0xffu : S == 2 ? 0xffffu : 0xffffffffu; }
// Moves the operand's sign bit to bit 7.
template<int S> M68K_INLINE uint32_t nflag(uint32_t v) { return S == 1 ? v : S == 2 ? v >> 8 : v >> 24; }
template<int S> M68K_INLINE uint32_t sext(uint32_t v)
{
	return S == 1 ? uint32_t(int32_t(int8_t(v))) : S == 2 ? uint32_t(int32_t(int16_t(v))) : v;
}

template<int S> M68K_INLINE uint32_t read_mem(m68k_state *m, uint32_t a)
{
	if constexpr (S == 1)
		return bus_read_8(m, a);
	else if constexpr (S == 2)
		return bus_read_16(m, a, data_fc(m));
	else
		return bus_read_32(m, a, data_fc(m));
}

template<int S> M68K_INLINE void write_mem(m68k_state *m, uint32_t a, uint32_t v)
{
	if constexpr (S == 1)
		bus_write_8(m, a, v);
	else if constexpr (S == 2)
		bus_write_16(m, a, data_fc(m), v);
	else
		bus_write_32(m, a, data_fc(m), v);
}

template<int S> M68K_INLINE uint32_t pcrel_read(m68k_state *m, uint32_t a)
{
	if constexpr (S == 1)
		return pcrel_read_8(m, a);
	else if constexpr (S == 2)
		return pcrel_read_16(m, a);
	else
		return pcrel_read_32(m, a);
}

template<int S> M68K_INLINE void set_dn(uint32_t &reg, uint32_t v)
{
	if constexpr (S == 4)
		reg = v;
	else
		reg = (reg & ~size_mask<S>()) | (v & size_mask<S>());
}

// The address of a memory mode, with its extension words and register step.
template<int M, int S> M68K_INLINE uint32_t ea_address(m68k_state *m, uint32_t reg)
{
	uint32_t &an = m->dar[8 + reg];
	if constexpr (M == AI)
		return an;
	else if constexpr (M == PI)
	{
		const uint32_t a = an;
		an = a + S;
		return a;
	}
	else if constexpr (M == PI7)
	{
		const uint32_t a = m->dar[15];
		m->dar[15] = a + (S == 1 ? 2 : S);
		return a;
	}
	else if constexpr (M == PD)
		return an -= S;
	else if constexpr (M == PD7)
		return m->dar[15] -= (S == 1 ? 2 : S);
	else if constexpr (M == DI)
	{
		const uint32_t base = an;
		return base + sext<2>(fetch_imm_16(m));
	}
	else if constexpr (M == IX)
		return ea_indexed(m, an);
	else if constexpr (M == AW)
		return sext<2>(fetch_imm_16(m));
	else if constexpr (M == AL)
		return fetch_imm_32(m);
	else if constexpr (M == PCDI)
	{
		const uint32_t base = m->pc;
		return base + sext<2>(fetch_imm_16(m));
	}
	else
	{
		static_assert(M == PCIX, "no address for this mode");
		return ea_indexed(m, m->pc);
	}
}

// The operand of any mode, at its size.
template<int M, int S> M68K_INLINE uint32_t read_ea(m68k_state *m, uint32_t reg)
{
	if constexpr (M == DN)
		return m->dar[reg] & size_mask<S>();
	else if constexpr (M == AN)
		return m->dar[8 + reg] & size_mask<S>();
	else if constexpr (M == IMM)
	{
		if constexpr (S == 4)
			return fetch_imm_32(m);
		else
			return fetch_imm_16(m) & size_mask<S>();
	}
	else if constexpr (M == PCDI || M == PCIX)
		return pcrel_read<S>(m, ea_address<M, S>(m, reg));
	else
		return read_mem<S>(m, ea_address<M, S>(m, reg));
}

template<int M, int S> M68K_INLINE void write_ea(m68k_state *m, uint32_t reg, uint32_t v)
{
	if constexpr (M == DN)
		set_dn<S>(m->dar[reg], v);
	else
		write_mem<S>(m, ea_address<M, S>(m, reg), v);
}

M68K_INLINE uint32_t reg_low(const m68k_state *m) { return m->ir & 7; }
M68K_INLINE uint32_t reg_high(const m68k_state *m) { return (m->ir >> 9) & 7; }

/* ----- flags ----- */

template<int S> M68K_INLINE void flags_move(m68k_state *m, uint32_t v)
{
	m->n_flag = nflag<S>(v);
	m->not_z_flag = v & size_mask<S>();
	m->v_flag = 0;
	m->c_flag = 0;
}

template<int S> M68K_INLINE uint32_t flags_add(m68k_state *m, uint32_t s, uint32_t d)
{
	const uint32_t r = s + d;
	m->n_flag = nflag<S>(r);
	m->v_flag = nflag<S>((s ^ r) & (d ^ r));
	m->x_flag = m->c_flag = S == 1 ? r : S == 2 ? r >> 8 : ((s & d) | (~r & (s | d))) >> 23;
	m->not_z_flag = r & size_mask<S>();
	return r;
}

// d - s; X too unless Compare.
template<int S, bool Compare> M68K_INLINE uint32_t flags_sub(m68k_state *m, uint32_t s, uint32_t d)
{
	const uint32_t r = d - s;
	m->n_flag = nflag<S>(r);
	m->v_flag = nflag<S>((s ^ d) & (r ^ d));
	m->c_flag = S == 1 ? r : S == 2 ? r >> 8 : ((s & r) | (~d & (s | r))) >> 23;
	if (!Compare)
		m->x_flag = m->c_flag;
	m->not_z_flag = r & size_mask<S>();
	return r;
}

// The timeslice ends on a jump to itself.
M68K_INLINE void self_branch(m68k_state *m)
{
	if (m->pc == m->ppc && m->remaining_cycles > 0)
		m->remaining_cycles = 0;
}

/* ----- cycles ----- */

// A cell holds a form's base cycles on the 68000 (and 68008), the 68010
// (and SCC68070) and the 68020 family, whose 68030 and 68040 columns are
// the same; 0 in a column means the variants there lack the form.
struct cyc
{
	uint8_t c000, c010, c020;
};
constexpr cyc NO = { 0, 0, 0 };   // no such form on any variant

// The rows of a table: the addressing modes in instruction-set order.
enum ea_row
{
	R_DN, R_AN, R_AI, R_PI, R_PD, R_DI, R_IX, R_AW, R_AL, R_PCDI, R_PCIX, R_IMM, EA_ROWS
};
constexpr int ea_row_of(int M)
{
	constexpr int rows[] = { R_DN, R_AN, R_AI, R_PI, R_PI, R_PD, R_PD, R_DI, R_IX, R_AW, R_AL, R_PCDI, R_PCIX, R_IMM };
	return rows[M];
}
constexpr int size_column(int S) { return S == 1 ? 0 : S == 2 ? 1 : 2; }
// A MOVE destination's column: Dn, (An), (An)+, -(An), (d16,An), (d8,An,Xn), (xxx).W, (xxx).L.
using ea_cycles = cyc[EA_ROWS][3];      // by mode, then size: byte, word, long
using ea_cycles1 = cyc[EA_ROWS];        // by mode, for a form of one size

// The 68000's effective-address calculation times by row (byte and word,
// long) and the 68020 family's addition for a memory operand.
constexpr uint8_t ea_time_bw[EA_ROWS] = { 0, 0, 4, 4, 6, 8, 10, 8, 12, 8, 10, 4 };
constexpr uint8_t ea_time_l[EA_ROWS] = { 0, 0, 8, 8, 10, 12, 14, 12, 16, 12, 14, 8 };
constexpr uint8_t ea_add_020[EA_ROWS] = { 0, 0, 0, 0, 1, 1, 3, 0, 0, 1, 3, 0 };

template<int M> constexpr cyc cell(const ea_cycles1 &t) { return t[ea_row_of(M)]; }
template<int M, int S> constexpr cyc cell(const ea_cycles &t) { return t[ea_row_of(M)][size_column(S)]; }

/* ----- the rows ----- */

template<int... Ms> struct modes
{
};

// clang-format off
using all12    = modes<DN, AN, AI, PI, PD, DI, IX, AW, AL, PCDI, PCIX, IMM>;
using data13b  = modes<DN, AI, PI, PI7, PD, PD7, DI, IX, AW, AL, PCDI, PCIX, IMM>;
using data11   = modes<DN, AI, PI, PD, DI, IX, AW, AL, PCDI, PCIX, IMM>;
using dalt8    = modes<DN, AI, PI, PD, DI, IX, AW, AL>;
using dalt10b  = modes<DN, AI, PI, PI7, PD, PD7, DI, IX, AW, AL>;
using malt7    = modes<AI, PI, PD, DI, IX, AW, AL>;
using malt9b   = modes<AI, PI, PI7, PD, PD7, DI, IX, AW, AL>;
using control7 = modes<AI, DI, IX, AW, AL, PCDI, PCIX>;
// clang-format on

template<int... Ms, class F> void each(modes<Ms...>, F f)
{
	(f(std::integral_constant<int, Ms>()), ...);
}

template<class F> void each_size(F f)
{
	f(std::integral_constant<int, 1>());
	f(std::integral_constant<int, 2>());
	f(std::integral_constant<int, 4>());
}

constexpr uint32_t size_bits(int S) { return S == 1 ? 0x00 : S == 2 ? 0x40 : 0x80; }

class row_builder
{
public:
	std::vector<m68k_opcode_row> rows;

	void add(m68k_handler h, uint32_t match, uint32_t mask, cyc c)
	{
		rows.push_back({ h, mask, match, { c.c000, c.c010, c.c020, c.c020, c.c020 } });
	}
	// A row whose effective address is bits 5-0; base_mask holds the fixed bits outside them.
	void add_ea(m68k_handler h, uint32_t match, uint32_t base_mask, int M, cyc c)
	{
		add(h, match | ea_field(M), base_mask | (ea_fixed(M) ? 0x3f : 0x38), c);
	}
	// A row whose five columns differ (68000, 68010, 68020, 68030, 68040).
	void add5(m68k_handler h, uint32_t match, uint32_t mask, const uint8_t (&c)[5])
	{
		rows.push_back({ h, mask, match, { c[0], c[1], c[2], c[3], c[4] } });
	}
};

/* ----- the families' rows, in table order ----- */

void rows_system(row_builder &b);      // traps, CHK2 and CMP2, STOP, RESET, RTE, modules
void rows_frames(row_builder &b);      // MOVEM, MOVEP, LEA, PEA, LINK, UNLK, EXG, SWAP, EXT, CLR
void rows_extended(row_builder &b);    // ADDX, SUBX, NEG, NEGX, NOT
void rows_muldiv(row_builder &b);      // MUL and DIV, word and long
void rows_decimal(row_builder &b);     // ABCD, SBCD, NBCD, PACK, UNPK
void rows_rmw(row_builder &b);         // TAS, CAS, CAS2
void rows_control(row_builder &b);     // MOVEC, MOVES
void rows_shifts(row_builder &b);      // the eight shifts and rotates
void rows_bits(row_builder &b);        // BTST, BCHG, BCLR, BSET
void rows_bitfields(row_builder &b);   // the eight bit-field instructions
void rows_coprocessor(row_builder &b); // line F: FPU, PMMU, the generic coprocessor forms, MOVE16

// MOVE16 (Ax)+,(Ay)+: its row comes with the coprocessor rows of line F.
void op_move16(m68k_state *m);

} // namespace m68k_ea
