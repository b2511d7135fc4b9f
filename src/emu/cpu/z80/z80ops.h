// z80ops.h - the instruction bodies and the execute entry the Z80-family cores share.
//
// The Z80 and the Z180 run the same instruction set from the same kind of
// execute loop. Its pages (base, CB, the shared ED slots, DD/FD with
// DDCB/FDCB) are templates over a variant policy (z80_variant in z80.cpp,
// z180_variant in z180.cpp: a struct type whose static inline members and
// constexpr values are the hooks where the cores differ), called with the
// loop's registers by reference and its memory and port accesses as
// callables (rm, wm, arg, arg16, in, out). Each instantiation is the plain
// body of its page; a page answers false for the slots the core writes
// itself. The helpers the pages call are free functions, not lambdas: a
// lambda that captures another one kept the registers it reached in memory,
// about 20% on zexdoc.
#pragma once

#include "emu/cpu/z80/z80.h"
#include "emu/cpu/z80/z80rows.h"
#include "emu/forceinline.h"
#include "emu/machine.h"

#include <cstdint>
#include <type_traits>

namespace z80ops {

constexpr uint32_t CF = Z80_CF, NF = Z80_NF, PF = Z80_PF, VF = Z80_VF, XF = Z80_XF, HF = Z80_HF, YF = Z80_YF,
                   ZF = Z80_ZF, SF = Z80_SF;

#define Z80_INLINE inline DRUX_ALWAYS_INLINE

Z80_INLINE uint32_t op_rlc(uint32_t v, uint32_t &f)
{
	const uint32_t c = v >> 7;
	v = ((v << 1) | c) & 0xff;
	f = z80_flags_szp[v] | c;
	return v;
}
Z80_INLINE uint32_t op_rrc(uint32_t v, uint32_t &f)
{
	const uint32_t c = v & 1;
	v = (v >> 1) | (c << 7);
	f = z80_flags_szp[v] | c;
	return v;
}
Z80_INLINE uint32_t op_rl(uint32_t v, uint32_t &f)
{
	const uint32_t c = v >> 7;
	v = ((v << 1) | (f & CF)) & 0xff;
	f = z80_flags_szp[v] | c;
	return v;
}
Z80_INLINE uint32_t op_rr(uint32_t v, uint32_t &f)
{
	const uint32_t c = v & 1;
	v = (v >> 1) | ((f & CF) << 7);
	f = z80_flags_szp[v] | c;
	return v;
}
Z80_INLINE uint32_t op_sla(uint32_t v, uint32_t &f)
{
	const uint32_t c = v >> 7;
	v = (v << 1) & 0xff;
	f = z80_flags_szp[v] | c;
	return v;
}
Z80_INLINE uint32_t op_sra(uint32_t v, uint32_t &f)
{
	const uint32_t c = v & 1;
	v = (v >> 1) | (v & 0x80);
	f = z80_flags_szp[v] | c;
	return v;
}
Z80_INLINE uint32_t op_sll(uint32_t v, uint32_t &f)
{
	const uint32_t c = v >> 7;
	v = ((v << 1) | 1) & 0xff;
	f = z80_flags_szp[v] | c;
	return v;
}
Z80_INLINE uint32_t op_srl(uint32_t v, uint32_t &f)
{
	const uint32_t c = v & 1;
	v >>= 1;
	f = z80_flags_szp[v] | c;
	return v;
}

// Rotate or shift number y (RLC RRC RL RR SLA SRA SLL SRL).
Z80_INLINE uint32_t op_rot(uint32_t y, uint32_t v, uint32_t &f)
{
	switch (y)
	{
		case 0:  return op_rlc(v, f);
		case 1:  return op_rrc(v, f);
		case 2:  return op_rl(v, f);
		case 3:  return op_rr(v, f);
		case 4:  return op_sla(v, f);
		case 5:  return op_sra(v, f);
		case 6:  return op_sll(v, f);
		default: return op_srl(v, f);
	}
}

// BIT with the Y and X bits given by the caller.
Z80_INLINE uint32_t op_bit(uint32_t f, uint32_t bit, uint32_t v, uint32_t yx)
{
	return (f & CF) | HF | (z80_flags_sz_bit[v & (1u << bit)] & ~(YF | XF)) | (yx & (YF | XF));
}

Z80_INLINE uint32_t op_inc(uint32_t v, uint32_t &f)
{
	v = (v + 1) & 0xff;
	f = (f & CF) | z80_flags_inc[v];
	return v;
}
Z80_INLINE uint32_t op_dec(uint32_t v, uint32_t &f)
{
	v = (v - 1) & 0xff;
	f = (f & CF) | z80_flags_dec[v];
	return v;
}

Z80_INLINE uint32_t op_daa(uint32_t a, uint32_t &f)
{
	uint32_t res = a;
	const bool low = (f & HF) || (a & 0x0f) > 9;
	const bool high = (f & CF) || a > 0x99;
	if (f & NF)
	{
		if (low) res -= 0x06;
		if (high) res -= 0x60;
	}
	else
	{
		if (low) res += 0x06;
		if (high) res += 0x60;
	}
	res &= 0xff;
	f = (f & (CF | NF)) | ((a > 0x99) ? CF : 0) | ((a ^ res) & HF) | z80_flags_szp[res];
	return res;
}

/* ----- the CB page, over a variant policy ----- */

// A variant policy is a struct type with the hooks where the cores differ,
// as static inline members:
//
//   static uint32_t bit(uint32_t f, uint32_t n, uint32_t v, uint32_t yx);
//       the flags of BIT n on the value v; yx is v for a register and the
//       high byte of WZ for (HL)
//
// A bus is a pair of callables: rm(address) and wm(address, value).

// Invokes F(n) for every opcode n of a page, as the cases of its switch.
#define Z80OPS_CASES4(F, n)  F(n) F(n + 1) F(n + 2) F(n + 3)
#define Z80OPS_CASES16(F, n) Z80OPS_CASES4(F, n) Z80OPS_CASES4(F, n + 4) Z80OPS_CASES4(F, n + 8) Z80OPS_CASES4(F, n + 12)
#define Z80OPS_CASES64(F, n) \
	Z80OPS_CASES16(F, n) Z80OPS_CASES16(F, n + 16) Z80OPS_CASES16(F, n + 32) Z80OPS_CASES16(F, n + 48)
#define Z80OPS_CASES256(F) Z80OPS_CASES64(F, 0x00) Z80OPS_CASES64(F, 0x40) Z80OPS_CASES64(F, 0x80) Z80OPS_CASES64(F, 0xc0)

// Register z of an opcode's low three bits (B C D E H L - A); 6, (HL), is the caller's.
template<uint32_t Z>
Z80_INLINE uint32_t reg8(uint32_t a, uint32_t bc, uint32_t de, uint32_t hl)
{
	static_assert(Z != 6, "(HL) is a memory operand");
	if constexpr (Z == 7) return a;
	else
	{
		const uint32_t pair = (Z < 2) ? bc : (Z < 4) ? de : hl;
		return (Z & 1) ? (pair & 0xff) : (pair >> 8);
	}
}

template<uint32_t Z>
Z80_INLINE void set_reg8(uint32_t v, uint32_t &a, uint32_t &bc, uint32_t &de, uint32_t &hl)
{
	static_assert(Z != 6, "(HL) is a memory operand");
	if constexpr (Z == 7) a = v;
	else
	{
		uint32_t &pair = (Z < 2) ? bc : (Z < 4) ? de : hl;
		pair = (Z & 1) ? ((pair & 0xff00) | v) : ((pair & 0x00ff) | (v << 8));
	}
}

// One CB opcode: rotate or shift (x 0), BIT (1), RES (2), SET (3) of bit or
// shift y on register z.
template<class V, uint32_t Op, class RM, class WM>
Z80_INLINE void cb_op(uint32_t &a, uint32_t &f, uint32_t &bc, uint32_t &de, uint32_t &hl, uint32_t wz, const RM &rm,
                      const WM &wm)
{
	constexpr uint32_t x = Op >> 6, y = (Op >> 3) & 7, z = Op & 7;
	uint32_t v;
	if constexpr (z == 6) v = rm(hl);
	else v = reg8<z>(a, bc, de, hl);
	if constexpr (x == 1)
	{
		f = V::bit(f, y, v, (z == 6) ? (wz >> 8) : v);
		return;
	}
	else if constexpr (x == 0) v = op_rot(y, v, f);
	else if constexpr (x == 2) v &= ~(1u << y);
	else v |= 1u << y;
	if constexpr (z == 6) wm(hl, v);
	else set_reg8<z>(v, a, bc, de, hl);
}

// The whole CB page: one case an opcode, each the plain body of its opcode.
template<class V, class RM, class WM>
Z80_INLINE void cb_page(uint32_t op, uint32_t &a, uint32_t &f, uint32_t &bc, uint32_t &de, uint32_t &hl, uint32_t wz,
                        const RM &rm, const WM &wm)
{
#define Z80OPS_CB_CASE(n) \
	case n: cb_op<V, n>(a, f, bc, de, hl, wz, rm, wm); break;
	switch (op)
	{
		Z80OPS_CASES256(Z80OPS_CB_CASE)
	}
#undef Z80OPS_CB_CASE
}

/* ----- the ED page ----- */

Z80_INLINE void op_neg(uint32_t &a, uint32_t &f, const uint8_t *fsub)
{
	const uint32_t res = (0 - a) & 0xff;
	f = fsub[res];
	a = res;
}

// The instruction runs again on the next pass, where interrupts are checked.
template<class State>
Z80_INLINE bool block_repeat(bool cond, uint32_t &pc, State *z, const uint8_t *cyc_ex, uint32_t opcode)
{
	if (cond)
	{
		pc = (pc - 2) & 0xffff;
		z->icount -= cyc_ex[opcode];
	}
	return cond;
}

template<class V>
Z80_INLINE void set_wz(uint32_t &wz, uint32_t v)
{
	if constexpr (V::has_wz) wz = v;
}

template<class RM>
Z80_INLINE uint32_t read16(const RM &rm, uint32_t address)
{
	const uint32_t lo = rm(address);
	return lo | (rm((address + 1) & 0xffff) << 8);
}

template<class WM>
Z80_INLINE void write16(const WM &wm, uint32_t address, uint32_t v)
{
	wm(address, v & 0xff);
	wm((address + 1) & 0xffff, v >> 8);
}

// LDI and LDD: one byte from (HL) to (DE).
template<class RM, class WM>
Z80_INLINE void block_ld(int step, uint32_t &a, uint32_t &f, uint32_t &bc, uint32_t &de, uint32_t &hl, const RM &rm,
                         const WM &wm)
{
	const uint32_t v = rm(hl);
	wm(de, v);
	f &= SF | ZF | CF;
	const uint32_t n = a + v;
	if (n & 0x02) f |= YF;
	if (n & 0x08) f |= XF;
	hl = (hl + step) & 0xffff;
	de = (de + step) & 0xffff;
	bc = (bc - 1) & 0xffff;
	if (bc != 0) f |= VF;
}

// CPI and CPD: A against (HL).
template<class V, class RM>
Z80_INLINE void block_cp(int step, uint32_t &a, uint32_t &f, uint32_t &bc, uint32_t &hl, uint32_t &wz, const RM &rm)
{
	const uint32_t v = rm(hl);
	uint32_t res = (a - v) & 0xff;
	set_wz<V>(wz, (wz + step) & 0xffff);
	hl = (hl + step) & 0xffff;
	bc = (bc - 1) & 0xffff;
	f = (f & CF) | (z80_flags_sz[res] & ~(YF | XF)) | ((a ^ v ^ res) & HF) | NF;
	if (f & HF) res = (res - 1) & 0xff;
	if (res & 0x02) f |= YF;
	if (res & 0x08) f |= XF;
	if (bc != 0) f |= VF;
}

// INI and IND: port (C) to (HL), B counting down.
template<class V, class WM, class IN>
Z80_INLINE void block_in(int step, uint32_t &f, uint32_t &bc, uint32_t &hl, uint32_t &wz, const WM &wm, const IN &in)
{
	const uint32_t v = in(bc);
	set_wz<V>(wz, (bc + step) & 0xffff);
	bc = (bc - 0x100) & 0xffff;
	wm(hl, v);
	hl = (hl + step) & 0xffff;
	f = V::block_in_flags(bc, hl, v, step);
}

// OUTI and OUTD: (HL) to port (C) after B counts down.
template<class V, class RM, class OUT>
Z80_INLINE void block_out(int step, uint32_t &f, uint32_t &bc, uint32_t &hl, uint32_t &wz, const RM &rm,
                          const OUT &out)
{
	const uint32_t v = rm(hl);
	bc = (bc - 0x100) & 0xffff;
	set_wz<V>(wz, (bc + step) & 0xffff);
	out(bc, v);
	hl = (hl + step) & 0xffff;
	f = V::block_out_flags(bc, hl, v, step);
}

// RLD (left) and RRD: the nibbles of A and (HL) rotate.
template<class V, class RM, class WM>
Z80_INLINE void rotate_digit(bool left, uint32_t &a, uint32_t &f, uint32_t hl, uint32_t &wz, const RM &rm, const WM &wm)
{
	set_wz<V>(wz, (hl + 1) & 0xffff);
	const uint32_t n = rm(hl);
	if (left)
	{
		wm(hl, ((n << 4) | (a & 0x0f)) & 0xff);
		a = (a & 0xf0) | (n >> 4);
	}
	else
	{
		wm(hl, ((n >> 4) | (a << 4)) & 0xff);
		a = (a & 0xf0) | (n & 0x0f);
	}
	f = (f & CF) | z80_flags_szp[a];
}

// IN r,(C): the flags from the value.
template<class IN>
Z80_INLINE uint32_t in_c(uint32_t &f, uint32_t bc, const IN &in)
{
	const uint32_t v = in(bc);
	f = (f & CF) | z80_flags_szp[v];
	return v;
}

// LD (nn),rr and LD rr,(nn).
template<class V, class ARG16, class WM>
Z80_INLINE void store_pair(uint32_t rr, typename V::state *z, uint32_t &wz, const ARG16 &arg16, const WM &wm)
{
	const uint32_t address = arg16();
	z->ea = address;
	write16(wm, address, rr);
	set_wz<V>(wz, (address + 1) & 0xffff);
}

template<class V, class ARG16, class RM>
Z80_INLINE uint32_t load_pair(typename V::state *z, uint32_t &wz, const ARG16 &arg16, const RM &rm)
{
	const uint32_t address = arg16();
	z->ea = address;
	const uint32_t v = read16(rm, address);
	set_wz<V>(wz, (address + 1) & 0xffff);
	return v;
}

// LD A,I and LD A,R: P/V from IFF2.
template<class V>
Z80_INLINE void ld_a_ir(uint32_t v, uint32_t &a, uint32_t &f, typename V::state *z)
{
	a = v;
	f = (f & CF) | z80_flags_sz[a] | (uint32_t(V::iff2(z)) << 2);
}

// LDIR and CPIR, repeating, leave WZ at the instruction's second byte.
template<class V, class State>
Z80_INLINE void block_repeat_wz(bool cond, uint32_t &pc, uint32_t &wz, State *z, const uint8_t *cyc_ex, uint32_t opcode)
{
	if (block_repeat(cond, pc, z, cyc_ex, opcode))
		set_wz<V>(wz, (pc + 1) & 0xffff);
}

// The ED slots the Z80 and the Z180 share; false for any other, which the
// core runs. The loop's registers come by reference; rm(address),
// wm(address, value), arg16(), in(port) and out(port, value) are its
// accesses, each showing the handlers the registers. Besides bit() the
// policy supplies:
//
//   using state; static constexpr bool has_wz;
//   static uint8_t &iff1(state *), &iff2(state *), &im(state *), &i(state *), &r2(state *);
//   static uint32_t adc16(uint32_t hl, uint32_t rr, uint32_t &f, uint32_t &wz), sbc16(...);
//   static uint32_t block_in_flags(uint32_t bc, uint32_t hl, uint32_t v, int step), block_out_flags(...);
//       the flags of INI/IND and OUTI/OUTD from BC and HL after the step
template<class V, class RM, class WM, class ARG16, class IN, class OUT>
Z80_INLINE bool ed_page(uint32_t op, typename V::state *z, uint32_t &pc, uint32_t &sp, uint32_t &a, uint32_t &f,
                        uint32_t &bc, uint32_t &de, uint32_t &hl, uint32_t &wz, uint32_t &r, const RM &rm, const WM &wm,
                        const ARG16 &arg16, const IN &in, const OUT &out, const uint8_t *fsub, const uint8_t *cyc_ex)
{
	switch (op)
	{
		/* ----- 0x40 ----- */
		case 0x40: SETHI(bc, in_c(f, bc, in)); break;                                 // IN B,(C)
		case 0x41: out(bc, HI(bc)); break;                               // OUT (C),B
		case 0x42: hl = V::sbc16(hl, bc, f, wz); break;                      // SBC HL,BC
		case 0x43: store_pair<V>(bc, z, wz, arg16, wm); break;                                      // LD (nn),BC
		case 0x44: case 0x54: op_neg(a, f, fsub); break;                 // NEG
		case 0x45: case 0x55: case 0x65: case 0x75:                          // RETN
		{
			const uint32_t lo = rm(sp);
			pc = lo | (rm((sp + 1) & 0xffff) << 8);
			sp = (sp + 2) & 0xffff;
			set_wz<V>(wz, pc);
			V::iff1(z) = V::iff2(z);
			break;
		}
		case 0x46: case 0x4e: case 0x66: case 0x6e: V::im(z) = 0; break;    // IM 0
		case 0x47: V::i(z) = uint8_t(a); break;                              // LD I,A
		case 0x48: SETLO(bc, in_c(f, bc, in)); break;                                 // IN C,(C)
		case 0x49: out(bc, LO(bc)); break;                               // OUT (C),C
		case 0x4a: hl = V::adc16(hl, bc, f, wz); break;                      // ADC HL,BC
		case 0x4b: bc = load_pair<V>(z, wz, arg16, rm); break;                                    // LD BC,(nn)
		case 0x4f: r = a; V::r2(z) = uint8_t(a & 0x80); break;             // LD R,A

		/* ----- 0x50 ----- */
		case 0x50: SETHI(de, in_c(f, bc, in)); break;                                 // IN D,(C)
		case 0x51: out(bc, HI(de)); break;                               // OUT (C),D
		case 0x52: hl = V::sbc16(hl, de, f, wz); break;                      // SBC HL,DE
		case 0x53: store_pair<V>(de, z, wz, arg16, wm); break;                                      // LD (nn),DE
		case 0x56: V::im(z) = 1; break;                                      // IM 1
		case 0x57: ld_a_ir<V>(V::i(z), a, f, z); break;                                  // LD A,I
		case 0x58: SETLO(de, in_c(f, bc, in)); break;                                 // IN E,(C)
		case 0x59: out(bc, LO(de)); break;                               // OUT (C),E
		case 0x5a: hl = V::adc16(hl, de, f, wz); break;                      // ADC HL,DE
		case 0x5b: de = load_pair<V>(z, wz, arg16, rm); break;                                    // LD DE,(nn)
		case 0x5e: case 0x7e: V::im(z) = 2; break;                           // IM 2
		case 0x5f: ld_a_ir<V>((r & 0x7f) | V::r2(z), a, f, z); break;                  // LD A,R

		/* ----- 0x60 ----- */
		case 0x60: SETHI(hl, in_c(f, bc, in)); break;                                 // IN H,(C)
		case 0x61: out(bc, HI(hl)); break;                               // OUT (C),H
		case 0x62: hl = V::sbc16(hl, hl, f, wz); break;                      // SBC HL,HL
		case 0x63: store_pair<V>(hl, z, wz, arg16, wm); break;                                      // LD (nn),HL
		case 0x67: rotate_digit<V>(false, a, f, hl, wz, rm, wm); break;                                    // RRD
		case 0x68: SETLO(hl, in_c(f, bc, in)); break;                                 // IN L,(C)
		case 0x69: out(bc, LO(hl)); break;                               // OUT (C),L
		case 0x6a: hl = V::adc16(hl, hl, f, wz); break;                      // ADC HL,HL
		case 0x6b: hl = load_pair<V>(z, wz, arg16, rm); break;                                    // LD HL,(nn)
		case 0x6f: rotate_digit<V>(true, a, f, hl, wz, rm, wm); break;                                     // RLD

		/* ----- 0x70 ----- */
		case 0x70: in_c(f, bc, in); break;                                            // IN (C)
		case 0x71: out(bc, 0); break;                                    // OUT (C),0
		case 0x72: hl = V::sbc16(hl, sp, f, wz); break;                      // SBC HL,SP
		case 0x73: store_pair<V>(sp, z, wz, arg16, wm); break;                                      // LD (nn),SP
		case 0x78: a = in_c(f, bc, in); set_wz<V>(wz, (bc + 1) & 0xffff); break;             // IN A,(C)
		case 0x79: out(bc, a); set_wz<V>(wz, (bc + 1) & 0xffff); break;         // OUT (C),A
		case 0x7a: hl = V::adc16(hl, sp, f, wz); break;                      // ADC HL,SP
		case 0x7b: sp = load_pair<V>(z, wz, arg16, rm); break;                                    // LD SP,(nn)

		/* ----- 0xa0: block instructions ----- */
		case 0xa0: block_ld(1, a, f, bc, de, hl, rm, wm); break;                                       // LDI
		case 0xa1: block_cp<V>(1, a, f, bc, hl, wz, rm); break;                                       // CPI
		case 0xa2: block_in<V>(1, f, bc, hl, wz, wm, in); break;                                       // INI
		case 0xa3: block_out<V>(1, f, bc, hl, wz, rm, out); break;                                      // OUTI
		case 0xa8: block_ld(-1, a, f, bc, de, hl, rm, wm); break;                                      // LDD
		case 0xa9: block_cp<V>(-1, a, f, bc, hl, wz, rm); break;                                      // CPD
		case 0xaa: block_in<V>(-1, f, bc, hl, wz, wm, in); break;                                      // IND
		case 0xab: block_out<V>(-1, f, bc, hl, wz, rm, out); break;                                     // OUTD
		case 0xb0: block_ld(1, a, f, bc, de, hl, rm, wm); block_repeat_wz<V>(bc != 0, pc, wz, z, cyc_ex, 0xb0); break;                           // LDIR
		case 0xb1: block_cp<V>(1, a, f, bc, hl, wz, rm); block_repeat_wz<V>(bc != 0 && !(f & ZF), pc, wz, z, cyc_ex, 0xb1); break;              // CPIR
		case 0xb2: block_in<V>(1, f, bc, hl, wz, wm, in); block_repeat(HI(bc) != 0, pc, z, cyc_ex, 0xb2); break;   // INIR
		case 0xb3: block_out<V>(1, f, bc, hl, wz, rm, out); block_repeat(HI(bc) != 0, pc, z, cyc_ex, 0xb3); break;  // OTIR
		case 0xb8: block_ld(-1, a, f, bc, de, hl, rm, wm); block_repeat_wz<V>(bc != 0, pc, wz, z, cyc_ex, 0xb8); break;                          // LDDR
		case 0xb9: block_cp<V>(-1, a, f, bc, hl, wz, rm); block_repeat_wz<V>(bc != 0 && !(f & ZF), pc, wz, z, cyc_ex, 0xb9); break;             // CPDR
		case 0xba: block_in<V>(-1, f, bc, hl, wz, wm, in); block_repeat(HI(bc) != 0, pc, z, cyc_ex, 0xba); break;  // INDR
		case 0xbb: block_out<V>(-1, f, bc, hl, wz, rm, out); block_repeat(HI(bc) != 0, pc, z, cyc_ex, 0xbb); break; // OTDR

		default: return false;
	}
	return true;
}

/* ----- arithmetic and logic on A ----- */

Z80_INLINE void alu_add(uint32_t &a, uint32_t &f, uint32_t v, const uint8_t *fadd)
{
	const uint32_t res = (a + v) & 0xff;
	f = fadd[(a << 8) | res];
	a = res;
}
Z80_INLINE void alu_adc(uint32_t &a, uint32_t &f, uint32_t v, const uint8_t *fadd)
{
	const uint32_t c = f & CF;
	const uint32_t res = (a + v + c) & 0xff;
	f = fadd[(c << 16) | (a << 8) | res];
	a = res;
}
Z80_INLINE void alu_sub(uint32_t &a, uint32_t &f, uint32_t v, const uint8_t *fsub)
{
	const uint32_t res = (a - v) & 0xff;
	f = fsub[(a << 8) | res];
	a = res;
}
Z80_INLINE void alu_sbc(uint32_t &a, uint32_t &f, uint32_t v, const uint8_t *fsub)
{
	const uint32_t c = f & CF;
	const uint32_t res = (a - v - c) & 0xff;
	f = fsub[(c << 16) | (a << 8) | res];
	a = res;
}

// Operation y of the arithmetic rows (ADD ADC SUB SBC AND XOR OR CP); CP is
// the policy's: static uint32_t cp(uint32_t a, uint32_t v, const uint8_t *fsub).
template<class V, uint32_t Y>
Z80_INLINE void alu(uint32_t &a, uint32_t &f, uint32_t v, const uint8_t *fadd, const uint8_t *fsub)
{
	if constexpr (Y == 0) alu_add(a, f, v, fadd);
	else if constexpr (Y == 1) alu_adc(a, f, v, fadd);
	else if constexpr (Y == 2) alu_sub(a, f, v, fsub);
	else if constexpr (Y == 3) alu_sbc(a, f, v, fsub);
	else if constexpr (Y == 4) { a &= v; f = z80_flags_szp[a] | HF; }
	else if constexpr (Y == 5) { a ^= v; f = z80_flags_szp[a]; }
	else if constexpr (Y == 6) { a |= v; f = z80_flags_szp[a]; }
	else f = V::cp(a, v, fsub);
}

/* ----- the DD and FD pages ----- */

// An index prefix before an opcode without index meaning runs that opcode
// unprefixed. A run of prefixes stops with the budget: the prefix just
// fetched starts the next step, for the cycles it has paid.
template<class State>
Z80_INLINE bool prefix_run_stops(uint32_t op, uint32_t &pc, uint32_t &r, const State *z)
{
	if ((op == 0xdd || op == 0xfd) && z->icount <= 0)
	{
		pc = (pc - 1) & 0xffff;
		r--;
		return true;
	}
	return false;
}

// The defined slots of the index pages and the DDCB/FDCB page, on xy (a copy
// of IX or IY that the core stores back); false for an undefined slot, which
// the core runs as the unprefixed instruction. rm, wm, arg and arg16 are the
// loop's accesses; the policy's add16(d, s, f, wz) is ADD IX,rr.
// The effective address (IX+d) of an index instruction.
template<class V, class ARG>
Z80_INLINE uint32_t xy_ea(const ARG &arg, uint32_t xy, typename V::state *z, uint32_t &wz)
{
	const int8_t d = int8_t(arg());
	const uint32_t address = (xy + d) & 0xffff;
	z->ea = address;
	set_wz<V>(wz, address);
	return address;
}

template<class V, class RM, class WM, class ARG, class ARG16>
Z80_INLINE bool xy_page(uint32_t op, typename V::state *z, uint32_t &xy, uint32_t &pc, uint32_t &sp, uint32_t &a,
                        uint32_t &f, uint32_t &bc, uint32_t &de, uint32_t &hl, uint32_t &wz, const RM &rm,
                        const WM &wm, const ARG &arg, const ARG16 &arg16, const uint8_t *fadd, const uint8_t *fsub,
                        const uint8_t *cyc_xycb)
{
#define Z80OPS_ALU_XY_ROW(y) \
	case 0x84 + 8 * y: alu<V, y>(a, f, HI(xy), fadd, fsub); break; \
	case 0x85 + 8 * y: alu<V, y>(a, f, LO(xy), fadd, fsub); break; \
	case 0x86 + 8 * y: alu<V, y>(a, f, rm(xy_ea<V>(arg, xy, z, wz)), fadd, fsub); break;

	switch (op)
	{
		case 0x09: xy = V::add16(xy, bc, f, wz); break;                      // ADD IX,BC
		case 0x19: xy = V::add16(xy, de, f, wz); break;                      // ADD IX,DE
		case 0x29: xy = V::add16(xy, xy, f, wz); break;                      // ADD IX,IX
		case 0x39: xy = V::add16(xy, sp, f, wz); break;                      // ADD IX,SP
		case 0x21: xy = arg16(); break;                                      // LD IX,nn
		case 0x22:                                                           // LD (nn),IX
		{
			const uint32_t address = arg16();
			z->ea = address;
			write16(wm, address, xy);
			set_wz<V>(wz, (address + 1) & 0xffff);
			break;
		}
		case 0x23: xy = (xy + 1) & 0xffff; break;                            // INC IX
		case 0x24: SETHI(xy, op_inc(HI(xy), f)); break;                      // INC IXh
		case 0x25: SETHI(xy, op_dec(HI(xy), f)); break;                      // DEC IXh
		case 0x26: SETHI(xy, arg()); break;                                  // LD IXh,n
		case 0x2a:                                                           // LD IX,(nn)
		{
			const uint32_t address = arg16();
			z->ea = address;
			xy = read16(rm, address);
			set_wz<V>(wz, (address + 1) & 0xffff);
			break;
		}
		case 0x2b: xy = (xy - 1) & 0xffff; break;                            // DEC IX
		case 0x2c: SETLO(xy, op_inc(LO(xy), f)); break;                      // INC IXl
		case 0x2d: SETLO(xy, op_dec(LO(xy), f)); break;                      // DEC IXl
		case 0x2e: SETLO(xy, arg()); break;                                  // LD IXl,n
		case 0x34: { const uint32_t at = xy_ea<V>(arg, xy, z, wz); const uint32_t v = op_inc(rm(at), f); wm(at, v); break; }   // INC (IX+d)
		case 0x35: { const uint32_t at = xy_ea<V>(arg, xy, z, wz); const uint32_t v = op_dec(rm(at), f); wm(at, v); break; }   // DEC (IX+d)
		case 0x36: { const uint32_t at = xy_ea<V>(arg, xy, z, wz); const uint32_t n = arg(); wm(at, n); break; }               // LD (IX+d),n

		case 0x44: SETHI(bc, HI(xy)); break;                                 // LD B,IXh
		case 0x45: SETHI(bc, LO(xy)); break;                                 // LD B,IXl
		case 0x46: SETHI(bc, rm(xy_ea<V>(arg, xy, z, wz))); break;                                    // LD B,(IX+d)
		case 0x4c: SETLO(bc, HI(xy)); break;                                 // LD C,IXh
		case 0x4d: SETLO(bc, LO(xy)); break;                                 // LD C,IXl
		case 0x4e: SETLO(bc, rm(xy_ea<V>(arg, xy, z, wz))); break;                                   // LD C,(IX+d)
		case 0x54: SETHI(de, HI(xy)); break;                                 // LD D,IXh
		case 0x55: SETHI(de, LO(xy)); break;                                 // LD D,IXl
		case 0x56: SETHI(de, rm(xy_ea<V>(arg, xy, z, wz))); break;                                    // LD D,(IX+d)
		case 0x5c: SETLO(de, HI(xy)); break;                                 // LD E,IXh
		case 0x5d: SETLO(de, LO(xy)); break;                                 // LD E,IXl
		case 0x5e: SETLO(de, rm(xy_ea<V>(arg, xy, z, wz))); break;                                   // LD E,(IX+d)
		case 0x60: SETHI(xy, HI(bc)); break;                                 // LD IXh,B
		case 0x61: SETHI(xy, LO(bc)); break;                                 // LD IXh,C
		case 0x62: SETHI(xy, HI(de)); break;                                 // LD IXh,D
		case 0x63: SETHI(xy, LO(de)); break;                                 // LD IXh,E
		case 0x64: break;                                                    // LD IXh,IXh
		case 0x65: SETHI(xy, LO(xy)); break;                                 // LD IXh,IXl
		case 0x66: SETHI(hl, rm(xy_ea<V>(arg, xy, z, wz))); break;                                    // LD H,(IX+d)
		case 0x67: SETHI(xy, a); break;                                      // LD IXh,A
		case 0x68: SETLO(xy, HI(bc)); break;                                 // LD IXl,B
		case 0x69: SETLO(xy, LO(bc)); break;                                 // LD IXl,C
		case 0x6a: SETLO(xy, HI(de)); break;                                 // LD IXl,D
		case 0x6b: SETLO(xy, LO(de)); break;                                 // LD IXl,E
		case 0x6c: SETLO(xy, HI(xy)); break;                                 // LD IXl,IXh
		case 0x6d: break;                                                    // LD IXl,IXl
		case 0x6e: SETLO(hl, rm(xy_ea<V>(arg, xy, z, wz))); break;                                   // LD L,(IX+d)
		case 0x6f: SETLO(xy, a); break;                                      // LD IXl,A
		case 0x70: wm(xy_ea<V>(arg, xy, z, wz), HI(bc)); break;                                  // LD (IX+d),B
		case 0x71: wm(xy_ea<V>(arg, xy, z, wz), LO(bc)); break;                                  // LD (IX+d),C
		case 0x72: wm(xy_ea<V>(arg, xy, z, wz), HI(de)); break;                                  // LD (IX+d),D
		case 0x73: wm(xy_ea<V>(arg, xy, z, wz), LO(de)); break;                                  // LD (IX+d),E
		case 0x74: wm(xy_ea<V>(arg, xy, z, wz), HI(hl)); break;                                  // LD (IX+d),H
		case 0x75: wm(xy_ea<V>(arg, xy, z, wz), LO(hl)); break;                                  // LD (IX+d),L
		case 0x77: wm(xy_ea<V>(arg, xy, z, wz), a); break;                                       // LD (IX+d),A
		case 0x7c: a = HI(xy); break;                                        // LD A,IXh
		case 0x7d: a = LO(xy); break;                                        // LD A,IXl
		case 0x7e: a = rm(xy_ea<V>(arg, xy, z, wz)); break;                                      // LD A,(IX+d)

		Z80OPS_ALU_XY_ROW(0) Z80OPS_ALU_XY_ROW(1) Z80OPS_ALU_XY_ROW(2) Z80OPS_ALU_XY_ROW(3)
		Z80OPS_ALU_XY_ROW(4) Z80OPS_ALU_XY_ROW(5) Z80OPS_ALU_XY_ROW(6) Z80OPS_ALU_XY_ROW(7)

		case 0xcb:                                                           // DDCB / FDCB page
		{
			const uint32_t at = xy_ea<V>(arg, xy, z, wz);
			const uint32_t cbop = arg();
			z->icount -= cyc_xycb[cbop];
			uint32_t v = rm(at);
			const uint32_t y = (cbop >> 3) & 7;
			switch (cbop >> 6)
			{
				case 0: v = op_rot(y, v, f); break;                  // rotates and shifts
				case 1: f = op_bit(f, y, v, HI(at)); break;          // BIT y,(IX+d)
				case 2: v &= ~(1u << y); break;                      // RES y,(IX+d)
				default: v |= 1u << y; break;                        // SET y,(IX+d)
			}
			if ((cbop >> 6) != 1)
			{
				// the undocumented forms also copy the result into a register
				switch (cbop & 7)
				{
					case 0: SETHI(bc, v); break;
					case 1: SETLO(bc, v); break;
					case 2: SETHI(de, v); break;
					case 3: SETLO(de, v); break;
					case 4: SETHI(hl, v); break;
					case 5: SETLO(hl, v); break;
					case 7: a = v; break;
					default: break;
				}
				wm(at, v);
			}
			break;
		}

		case 0xe1: xy = read16(rm, sp); sp = (sp + 2) & 0xffff; break;             // POP IX
		case 0xe3:                                                           // EX (SP),IX
		{
			const uint32_t v = read16(rm, sp);
			write16(wm, sp, xy);
			xy = v;
			set_wz<V>(wz, v);
			break;
		}
		case 0xe5:                                                           // PUSH IX
			sp = (sp - 2) & 0xffff;
			wm(sp, xy & 0xff);
			wm((sp + 1) & 0xffff, xy >> 8);
			break;
		case 0xe9: pc = xy; break;                                           // JP (IX)
		case 0xf9: sp = xy; break;                                           // LD SP,IX

		default: return false;
	}
#undef Z80OPS_ALU_XY_ROW
	return true;
}

/* ----- the base page ----- */

template<class WM>
Z80_INLINE void push(uint32_t &sp, uint32_t v, const WM &wm)
{
	sp = (sp - 2) & 0xffff;
	wm(sp, v & 0xff);
	wm((sp + 1) & 0xffff, v >> 8);
}

template<class RM>
Z80_INLINE uint32_t pop(uint32_t &sp, const RM &rm)
{
	const uint32_t v = read16(rm, sp);
	sp = (sp + 2) & 0xffff;
	return v;
}

// JR cc and DJNZ: the displacement is read only when the jump is taken.
template<class V, class ARG, class State>
Z80_INLINE void jr_cond(bool cond, uint32_t opcode, uint32_t &pc, uint32_t &wz, const ARG &arg, State *z,
                        const uint8_t *cyc_ex)
{
	if (cond)
	{
		const int8_t d = int8_t(arg());
		pc = (pc + d) & 0xffff;
		set_wz<V>(wz, pc);
		z->icount -= cyc_ex[opcode];
	}
	else
		pc = (pc + 1) & 0xffff;
}

template<class V, class RM, class State>
Z80_INLINE void ret_cond(bool cond, uint32_t opcode, uint32_t &pc, uint32_t &sp, uint32_t &wz, const RM &rm, State *z,
                         const uint8_t *cyc_ex)
{
	if (cond)
	{
		pc = pop(sp, rm);
		set_wz<V>(wz, pc);
		z->icount -= cyc_ex[opcode];
	}
}

// JP cc and CALL cc: the policy's reads_untaken says whether the operand is
// read when the condition fails (else it is skipped unread).
template<class V, class ARG16>
Z80_INLINE void jp_cond(bool cond, uint32_t &pc, uint32_t &wz, const ARG16 &arg16)
{
	if constexpr (V::reads_untaken)
	{
		const uint32_t target = arg16();
		set_wz<V>(wz, target);
		if (cond) pc = target;
	}
	else if (cond) pc = arg16();
	else pc = (pc + 2) & 0xffff;
}

template<class V, class ARG16, class WM>
Z80_INLINE void call_cond(bool cond, uint32_t opcode, uint32_t &pc, uint32_t &sp, uint32_t &wz,
                          typename V::state *z, const ARG16 &arg16, const WM &wm, const uint8_t *cyc_ex)
{
	if (V::reads_untaken || cond)
	{
		const uint32_t target = arg16();
		set_wz<V>(wz, target);
		if (cond)
		{
			z->ea = target;
			push(sp, pc, wm);
			pc = target;
			z->icount -= cyc_ex[opcode];
		}
	}
	else
		pc = (pc + 2) & 0xffff;
}

template<class V, class WM>
Z80_INLINE void rst(uint32_t address, uint32_t &pc, uint32_t &sp, uint32_t &wz, const WM &wm)
{
	push(sp, pc, wm);
	pc = address;
	set_wz<V>(wz, pc);
}

// LD r,r' (40-7F, less 76) and the arithmetic rows (80-BF): register or (HL).
template<uint32_t Z, class RM>
Z80_INLINE uint32_t row_source(uint32_t a, uint32_t bc, uint32_t de, uint32_t hl, const RM &rm)
{
	if constexpr (Z == 6) return rm(hl);
	else return reg8<Z>(a, bc, de, hl);
}

template<uint32_t Op, class RM, class WM>
Z80_INLINE void ld_row(uint32_t &a, uint32_t &bc, uint32_t &de, uint32_t &hl, const RM &rm, const WM &wm)
{
	constexpr uint32_t y = (Op >> 3) & 7, z = Op & 7;
	static_assert(Op != 0x76, "76 is HALT");
	const uint32_t v = row_source<z>(a, bc, de, hl, rm);
	if constexpr (y == 6) wm(hl, v);
	else set_reg8<y>(v, a, bc, de, hl);
}

// The base-page slots the Z80 and the Z180 share; false for RRCA, SCF, CCF,
// HALT and the prefixes, which the core runs. The policy supplies, besides
// the members of the other pages, reads_untaken and:
//   static void ex_af(state *, uint32_t &a, uint32_t &f);
//   static void exx(state *, uint32_t &bc, uint32_t &de, uint32_t &hl);
template<class V, class RM, class WM, class ARG, class ARG16, class IN, class OUT>
Z80_INLINE bool base_page(uint32_t op, typename V::state *z, uint32_t &pc, uint32_t &sp, uint32_t &a, uint32_t &f,
                          uint32_t &bc, uint32_t &de, uint32_t &hl, uint32_t &wz, uint32_t &after_ei, const RM &rm,
                          const WM &wm, const ARG &arg, const ARG16 &arg16, const IN &in, const OUT &out,
                          const uint8_t *fadd, const uint8_t *fsub, const uint8_t *cyc_ex)
{
#define Z80OPS_LD_CASE(n) \
	case n: \
		if constexpr (n == 0x76) return false; \
		else ld_row<n>(a, bc, de, hl, rm, wm); \
		break;
#define Z80OPS_ALU_CASE(n) \
	case n: alu<V, ((n) >> 3) & 7>(a, f, row_source<(n) & 7>(a, bc, de, hl, rm), fadd, fsub); break;

	switch (op)
	{
		/* ----- 0x00 ----- */
		case 0x00: break;                                                    // NOP
		case 0x01: bc = arg16(); break;                                      // LD BC,nn
		case 0x02: wm(bc, a); set_wz<V>(wz, (a << 8) | ((bc + 1) & 0xff)); break;   // LD (BC),A
		case 0x03: bc = (bc + 1) & 0xffff; break;                            // INC BC
		case 0x04: SETHI(bc, op_inc(HI(bc), f)); break;                      // INC B
		case 0x05: SETHI(bc, op_dec(HI(bc), f)); break;                      // DEC B
		case 0x06: SETHI(bc, arg()); break;                                  // LD B,n
		case 0x07:                                                           // RLCA
			a = ((a << 1) | (a >> 7)) & 0xff;
			f = (f & (SF | ZF | PF)) | (a & (YF | XF | CF));
			break;
		case 0x08: V::ex_af(z, a, f); break;                                 // EX AF,AF'
		case 0x09: hl = V::add16(hl, bc, f, wz); break;                      // ADD HL,BC
		case 0x0a: a = rm(bc); set_wz<V>(wz, (bc + 1) & 0xffff); break;      // LD A,(BC)
		case 0x0b: bc = (bc - 1) & 0xffff; break;                            // DEC BC
		case 0x0c: SETLO(bc, op_inc(LO(bc), f)); break;                      // INC C
		case 0x0d: SETLO(bc, op_dec(LO(bc), f)); break;                      // DEC C
		case 0x0e: SETLO(bc, arg()); break;                                  // LD C,n
		case 0x0f: return false;                                             // RRCA

		/* ----- 0x10 ----- */
		case 0x10:                                                           // DJNZ d
			bc = (bc - 0x100) & 0xffff;
			jr_cond<V>(HI(bc) != 0, 0x10, pc, wz, arg, z, cyc_ex);
			break;
		case 0x11: de = arg16(); break;                                      // LD DE,nn
		case 0x12: wm(de, a); set_wz<V>(wz, (a << 8) | ((de + 1) & 0xff)); break;   // LD (DE),A
		case 0x13: de = (de + 1) & 0xffff; break;                            // INC DE
		case 0x14: SETHI(de, op_inc(HI(de), f)); break;                      // INC D
		case 0x15: SETHI(de, op_dec(HI(de), f)); break;                      // DEC D
		case 0x16: SETHI(de, arg()); break;                                  // LD D,n
		case 0x17:                                                           // RLA
		{
			const uint32_t res = ((a << 1) | (f & CF)) & 0xff;
			f = (f & (SF | ZF | PF)) | (a >> 7) | (res & (YF | XF));
			a = res;
			break;
		}
		case 0x18:                                                           // JR d
		{
			const int8_t d = int8_t(arg());
			pc = (pc + d) & 0xffff;
			set_wz<V>(wz, pc);
			break;
		}
		case 0x19: hl = V::add16(hl, de, f, wz); break;                      // ADD HL,DE
		case 0x1a: a = rm(de); set_wz<V>(wz, (de + 1) & 0xffff); break;      // LD A,(DE)
		case 0x1b: de = (de - 1) & 0xffff; break;                            // DEC DE
		case 0x1c: SETLO(de, op_inc(LO(de), f)); break;                      // INC E
		case 0x1d: SETLO(de, op_dec(LO(de), f)); break;                      // DEC E
		case 0x1e: SETLO(de, arg()); break;                                  // LD E,n
		case 0x1f:                                                           // RRA
		{
			const uint32_t res = (a >> 1) | ((f & CF) << 7);
			f = (f & (SF | ZF | PF)) | (a & CF) | (res & (YF | XF));
			a = res;
			break;
		}

		/* ----- 0x20 ----- */
		case 0x20: jr_cond<V>(!(f & ZF), 0x20, pc, wz, arg, z, cyc_ex); break;   // JR NZ,d
		case 0x21: hl = arg16(); break;                                      // LD HL,nn
		case 0x22: store_pair<V>(hl, z, wz, arg16, wm); break;               // LD (nn),HL
		case 0x23: hl = (hl + 1) & 0xffff; break;                            // INC HL
		case 0x24: SETHI(hl, op_inc(HI(hl), f)); break;                      // INC H
		case 0x25: SETHI(hl, op_dec(HI(hl), f)); break;                      // DEC H
		case 0x26: SETHI(hl, arg()); break;                                  // LD H,n
		case 0x27: a = op_daa(a, f); break;                                  // DAA
		case 0x28: jr_cond<V>(f & ZF, 0x28, pc, wz, arg, z, cyc_ex); break;  // JR Z,d
		case 0x29: hl = V::add16(hl, hl, f, wz); break;                      // ADD HL,HL
		case 0x2a: hl = load_pair<V>(z, wz, arg16, rm); break;               // LD HL,(nn)
		case 0x2b: hl = (hl - 1) & 0xffff; break;                            // DEC HL
		case 0x2c: SETLO(hl, op_inc(LO(hl), f)); break;                      // INC L
		case 0x2d: SETLO(hl, op_dec(LO(hl), f)); break;                      // DEC L
		case 0x2e: SETLO(hl, arg()); break;                                  // LD L,n
		case 0x2f:                                                           // CPL
			a ^= 0xff;
			f = (f & (SF | ZF | PF | CF)) | HF | NF | (a & (YF | XF));
			break;

		/* ----- 0x30 ----- */
		case 0x30: jr_cond<V>(!(f & CF), 0x30, pc, wz, arg, z, cyc_ex); break;   // JR NC,d
		case 0x31: sp = arg16(); break;                                      // LD SP,nn
		case 0x32:                                                           // LD (nn),A
		{
			const uint32_t address = arg16();
			z->ea = address;
			wm(address, a);
			set_wz<V>(wz, (a << 8) | ((address + 1) & 0xff));
			break;
		}
		case 0x33: sp = (sp + 1) & 0xffff; break;                            // INC SP
		case 0x34: { const uint32_t v = op_inc(rm(hl), f); wm(hl, v); break; }   // INC (HL)
		case 0x35: { const uint32_t v = op_dec(rm(hl), f); wm(hl, v); break; }   // DEC (HL)
		case 0x36: { const uint32_t n = arg(); wm(hl, n); break; }           // LD (HL),n
		case 0x37: return false;                                             // SCF
		case 0x38: jr_cond<V>(f & CF, 0x38, pc, wz, arg, z, cyc_ex); break;  // JR C,d
		case 0x39: hl = V::add16(hl, sp, f, wz); break;                      // ADD HL,SP
		case 0x3a:                                                           // LD A,(nn)
		{
			const uint32_t address = arg16();
			z->ea = address;
			a = rm(address);
			set_wz<V>(wz, (address + 1) & 0xffff);
			break;
		}
		case 0x3b: sp = (sp - 1) & 0xffff; break;                            // DEC SP
		case 0x3c: a = op_inc(a, f); break;                                  // INC A
		case 0x3d: a = op_dec(a, f); break;                                  // DEC A
		case 0x3e: a = arg(); break;                                         // LD A,n
		case 0x3f: return false;                                             // CCF

		/* ----- 0x40-0x7f: LD r,r' (76 is HALT), 0x80-0xbf: arithmetic and logic ----- */
		Z80OPS_CASES64(Z80OPS_LD_CASE, 0x40)
		Z80OPS_CASES64(Z80OPS_ALU_CASE, 0x80)

		/* ----- 0xc0 ----- */
		case 0xc0: ret_cond<V>(!(f & ZF), 0xc0, pc, sp, wz, rm, z, cyc_ex); break;   // RET NZ
		case 0xc1: bc = pop(sp, rm); break;                                  // POP BC
		case 0xc2: jp_cond<V>(!(f & ZF), pc, wz, arg16); break;              // JP NZ,nn
		case 0xc3: pc = arg16(); set_wz<V>(wz, pc); break;                   // JP nn
		case 0xc4: call_cond<V>(!(f & ZF), 0xc4, pc, sp, wz, z, arg16, wm, cyc_ex); break;   // CALL NZ,nn
		case 0xc5: push(sp, bc, wm); break;                                  // PUSH BC
		case 0xc6: alu<V, 0>(a, f, arg(), fadd, fsub); break;                // ADD A,n
		case 0xc7: rst<V>(0x00, pc, sp, wz, wm); break;                      // RST 00h
		case 0xc8: ret_cond<V>(f & ZF, 0xc8, pc, sp, wz, rm, z, cyc_ex); break;  // RET Z
		case 0xc9: pc = pop(sp, rm); set_wz<V>(wz, pc); break;               // RET
		case 0xca: jp_cond<V>(f & ZF, pc, wz, arg16); break;                 // JP Z,nn
		case 0xcb: return false;                                             // CB page
		case 0xcc: call_cond<V>(f & ZF, 0xcc, pc, sp, wz, z, arg16, wm, cyc_ex); break;  // CALL Z,nn
		case 0xcd:                                                           // CALL nn
		{
			const uint32_t target = arg16();
			z->ea = target;
			push(sp, pc, wm);
			pc = target;
			set_wz<V>(wz, target);
			break;
		}
		case 0xce: alu<V, 1>(a, f, arg(), fadd, fsub); break;                // ADC A,n
		case 0xcf: rst<V>(0x08, pc, sp, wz, wm); break;                      // RST 08h

		/* ----- 0xd0 ----- */
		case 0xd0: ret_cond<V>(!(f & CF), 0xd0, pc, sp, wz, rm, z, cyc_ex); break;   // RET NC
		case 0xd1: de = pop(sp, rm); break;                                  // POP DE
		case 0xd2: jp_cond<V>(!(f & CF), pc, wz, arg16); break;              // JP NC,nn
		case 0xd3:                                                           // OUT (n),A
		{
			const uint32_t n = arg();
			out((a << 8) | n, a);
			set_wz<V>(wz, (a << 8) | ((n + 1) & 0xff));
			break;
		}
		case 0xd4: call_cond<V>(!(f & CF), 0xd4, pc, sp, wz, z, arg16, wm, cyc_ex); break;   // CALL NC,nn
		case 0xd5: push(sp, de, wm); break;                                  // PUSH DE
		case 0xd6: alu<V, 2>(a, f, arg(), fadd, fsub); break;                // SUB n
		case 0xd7: rst<V>(0x10, pc, sp, wz, wm); break;                      // RST 10h
		case 0xd8: ret_cond<V>(f & CF, 0xd8, pc, sp, wz, rm, z, cyc_ex); break;  // RET C
		case 0xd9: V::exx(z, bc, de, hl); break;                             // EXX
		case 0xda: jp_cond<V>(f & CF, pc, wz, arg16); break;                 // JP C,nn
		case 0xdb:                                                           // IN A,(n)
		{
			const uint32_t port = (a << 8) | arg();
			a = in(port);
			set_wz<V>(wz, (port + 1) & 0xffff);
			break;
		}
		case 0xdc: call_cond<V>(f & CF, 0xdc, pc, sp, wz, z, arg16, wm, cyc_ex); break;  // CALL C,nn
		case 0xdd: return false;                                             // DD page
		case 0xde: alu<V, 3>(a, f, arg(), fadd, fsub); break;                // SBC A,n
		case 0xdf: rst<V>(0x18, pc, sp, wz, wm); break;                      // RST 18h

		/* ----- 0xe0 ----- */
		case 0xe0: ret_cond<V>(!(f & PF), 0xe0, pc, sp, wz, rm, z, cyc_ex); break;   // RET PO
		case 0xe1: hl = pop(sp, rm); break;                                  // POP HL
		case 0xe2: jp_cond<V>(!(f & PF), pc, wz, arg16); break;              // JP PO,nn
		case 0xe3:                                                           // EX (SP),HL
		{
			const uint32_t v = read16(rm, sp);
			write16(wm, sp, hl);
			hl = v;
			set_wz<V>(wz, v);
			break;
		}
		case 0xe4: call_cond<V>(!(f & PF), 0xe4, pc, sp, wz, z, arg16, wm, cyc_ex); break;   // CALL PO,nn
		case 0xe5: push(sp, hl, wm); break;                                  // PUSH HL
		case 0xe6: alu<V, 4>(a, f, arg(), fadd, fsub); break;                // AND n
		case 0xe7: rst<V>(0x20, pc, sp, wz, wm); break;                      // RST 20h
		case 0xe8: ret_cond<V>(f & PF, 0xe8, pc, sp, wz, rm, z, cyc_ex); break;  // RET PE
		case 0xe9: pc = hl; break;                                           // JP (HL)
		case 0xea: jp_cond<V>(f & PF, pc, wz, arg16); break;                 // JP PE,nn
		case 0xeb: { const uint32_t t = de; de = hl; hl = t; break; }       // EX DE,HL
		case 0xec: call_cond<V>(f & PF, 0xec, pc, sp, wz, z, arg16, wm, cyc_ex); break;  // CALL PE,nn
		case 0xed: return false;                                             // ED page
		case 0xee: alu<V, 5>(a, f, arg(), fadd, fsub); break;                // XOR n
		case 0xef: rst<V>(0x28, pc, sp, wz, wm); break;                      // RST 28h

		/* ----- 0xf0 ----- */
		case 0xf0: ret_cond<V>(!(f & SF), 0xf0, pc, sp, wz, rm, z, cyc_ex); break;   // RET P
		case 0xf1: { const uint32_t v = pop(sp, rm); a = v >> 8; f = v & 0xff; break; }  // POP AF
		case 0xf2: jp_cond<V>(!(f & SF), pc, wz, arg16); break;              // JP P,nn
		case 0xf3: V::iff1(z) = V::iff2(z) = 0; break;                       // DI
		case 0xf4: call_cond<V>(!(f & SF), 0xf4, pc, sp, wz, z, arg16, wm, cyc_ex); break;   // CALL P,nn
		case 0xf5: push(sp, (a << 8) | f, wm); break;                        // PUSH AF
		case 0xf6: alu<V, 6>(a, f, arg(), fadd, fsub); break;                // OR n
		case 0xf7: rst<V>(0x30, pc, sp, wz, wm); break;                      // RST 30h
		case 0xf8: ret_cond<V>(f & SF, 0xf8, pc, sp, wz, rm, z, cyc_ex); break;  // RET M
		case 0xf9: sp = hl; break;                                           // LD SP,HL
		case 0xfa: jp_cond<V>(f & SF, pc, wz, arg16); break;                 // JP M,nn
		case 0xfb: V::iff1(z) = V::iff2(z) = 1; after_ei = 1; break;         // EI
		case 0xfc: call_cond<V>(f & SF, 0xfc, pc, sp, wz, z, arg16, wm, cyc_ex); break;  // CALL M,nn
		case 0xfd: return false;                                             // FD page
		case 0xfe: alu<V, 7>(a, f, arg(), fadd, fsub); break;                // CP n
		case 0xff: rst<V>(0x38, pc, sp, wz, wm); break;                      // RST 38h
	}
#undef Z80OPS_LD_CASE
#undef Z80OPS_ALU_CASE
	return true;
}

/* ----- the execute entry ----- */

// One slice: the pending NMI, then loop(z, std::true_type()) (the loop with
// the debugger hook) while the debug flags ask for the hook, and
// loop(z, std::false_type()) for the rest. The flags are read at the start
// of the slice and by the hooked loop before every instruction. The debugger
// recomputes them mid-slice (debug_cpu_update_hook_state: after a stop, a
// watchpoint hit, an interrupt stop, a breakpoint change) but sets the hook
// only for an observed CPU with no exit, reset, save or load pending, which
// are never withdrawn mid-slice; the slice's start hook has set it for such a
// CPU already. So the hook can only go off mid-slice: the hooked loop then
// returns true before the next instruction, with the registers stored.
// Without Hookable the flags are never read.
template<bool Hookable, class State, class Loop>
Z80_INLINE int32_t execute_slice(State *z, int32_t cycles, void (*take_nmi)(State *), const Loop &loop)
{
	z->icount = cycles;
	if (z->nmi_pending)
		take_nmi(z);
	if (!Hookable || (z->device->machine->debug_flags & DEBUG_FLAG_CALL_HOOK) == 0 || loop(z, std::true_type()))
		loop(z, std::false_type());
	return cycles - z->icount;
}

} // namespace z80ops
