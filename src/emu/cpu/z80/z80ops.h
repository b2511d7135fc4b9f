// z80ops.h - the instruction bodies the Z80-family cores share.
//
// The Z80 and the Z180 run the same instruction set from the same kind of
// execute loop. The CB page and the shared ED slots are templates over a
// variant policy (z80_variant in z80.cpp, z180_variant in z180.cpp: a struct
// type whose static inline members are the hooks where the cores differ),
// called with the loop's registers by reference and its memory and port
// accesses as callables; each instantiation is the plain body of its page.
//
// The base page and the DD/FD pages are still case lists included inside
// each core's page switches, over the loop's locals (pc, sp, a, f, bc, de,
// hl, ix, iy, r, after_ei; xy and xyiy on the index pages; op and ea), the
// state record in z, the extra-cycle table in cyc_ex and the add and
// subtract flag tables in fadd and fsub:
//
//   z80op_base.inc   base page, less RRCA, SCF, CCF, HALT and the prefixes
//   z80op_xy.inc     the defined DD/FD slots and the DDCB/FDCB page
//
// where they call the hooks each core defines before it includes them:
//
//   memory     ARG() ARG16() RM(a) WM(a, v) RM16(a) WM16(a, v)
//   ports      PORT_IN(var, port) PORT_OUT(port, value)
//   state      ST_AF2 ST_BC2 ST_DE2 ST_HL2 ST_IFF1 ST_IFF2
//   WZ         SET_WZ(v) (nothing where the core has no WZ)
//   flags      OP_ADD16(d, s) ALU_CP(v)
//   branches   JP_COND(cond) CALL_COND(cond, opcode)
#pragma once

#include "emu/cpu/z80/z80.h"
#include "emu/cpu/z80/z80rows.h"

#include <cstdint>

namespace z80ops {

constexpr uint32_t CF = Z80_CF, NF = Z80_NF, PF = Z80_PF, VF = Z80_VF, XF = Z80_XF, HF = Z80_HF, YF = Z80_YF,
                   ZF = Z80_ZF, SF = Z80_SF;

#define Z80_INLINE inline __attribute__((always_inline))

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
	const auto set_wz = [&](uint32_t v) __attribute__((always_inline)) {
		if constexpr (V::has_wz) wz = v;
	};
	const auto in_c = [&]() __attribute__((always_inline)) {
		const uint32_t v = in(bc);
		f = (f & CF) | z80_flags_szp[v];
		return v;
	};
	const auto store_rr = [&](uint32_t rr) __attribute__((always_inline)) {
		const uint32_t ea = arg16();
		z->ea = ea;
		wm(ea, rr & 0xff);
		wm((ea + 1) & 0xffff, rr >> 8);
		set_wz((ea + 1) & 0xffff);
	};
	const auto load_rr = [&]() __attribute__((always_inline)) {
		const uint32_t ea = arg16();
		z->ea = ea;
		const uint32_t lo = rm(ea);
		const uint32_t v = lo | (rm((ea + 1) & 0xffff) << 8);
		set_wz((ea + 1) & 0xffff);
		return v;
	};
	const auto ld_a_ir = [&](uint32_t v) __attribute__((always_inline)) {
		a = v;
		f = (f & CF) | z80_flags_sz[a] | (uint32_t(V::iff2(z)) << 2);
	};
	const auto block_ld = [&](int step) __attribute__((always_inline)) {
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
	};
	const auto block_cp = [&](int step) __attribute__((always_inline)) {
		const uint32_t v = rm(hl);
		uint32_t res = (a - v) & 0xff;
		set_wz((wz + step) & 0xffff);
		hl = (hl + step) & 0xffff;
		bc = (bc - 1) & 0xffff;
		f = (f & CF) | (z80_flags_sz[res] & ~(YF | XF)) | ((a ^ v ^ res) & HF) | NF;
		if (f & HF) res = (res - 1) & 0xff;
		if (res & 0x02) f |= YF;
		if (res & 0x08) f |= XF;
		if (bc != 0) f |= VF;
	};
	const auto block_in = [&](int step) __attribute__((always_inline)) {
		const uint32_t v = in(bc);
		set_wz((bc + step) & 0xffff);
		bc = (bc - 0x100) & 0xffff;
		wm(hl, v);
		hl = (hl + step) & 0xffff;
		f = V::block_in_flags(bc, hl, v, step);
	};
	const auto block_out = [&](int step) __attribute__((always_inline)) {
		const uint32_t v = rm(hl);
		bc = (bc - 0x100) & 0xffff;
		set_wz((bc + step) & 0xffff);
		out(bc, v);
		hl = (hl + step) & 0xffff;
		f = V::block_out_flags(bc, hl, v, step);
	};
	// LDIR and CPIR, repeating, leave WZ at the instruction's second byte
	const auto repeat_wz = [&](bool cond, uint32_t opcode) __attribute__((always_inline)) {
		if (block_repeat(cond, pc, z, cyc_ex, opcode))
			set_wz((pc + 1) & 0xffff);
	};
	const auto rrd_rld = [&](bool left) __attribute__((always_inline)) {
		set_wz((hl + 1) & 0xffff);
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
	};

	switch (op)
	{
		/* ----- 0x40 ----- */
		case 0x40: SETHI(bc, in_c()); break;                                 // IN B,(C)
		case 0x41: out(bc, HI(bc)); break;                               // OUT (C),B
		case 0x42: hl = V::sbc16(hl, bc, f, wz); break;                      // SBC HL,BC
		case 0x43: store_rr(bc); break;                                      // LD (nn),BC
		case 0x44: case 0x54: op_neg(a, f, fsub); break;                 // NEG
		case 0x45: case 0x55: case 0x65: case 0x75:                          // RETN
		{
			const uint32_t lo = rm(sp);
			pc = lo | (rm((sp + 1) & 0xffff) << 8);
			sp = (sp + 2) & 0xffff;
			set_wz(pc);
			V::iff1(z) = V::iff2(z);
			break;
		}
		case 0x46: case 0x4e: case 0x66: case 0x6e: V::im(z) = 0; break;    // IM 0
		case 0x47: V::i(z) = uint8_t(a); break;                              // LD I,A
		case 0x48: SETLO(bc, in_c()); break;                                 // IN C,(C)
		case 0x49: out(bc, LO(bc)); break;                               // OUT (C),C
		case 0x4a: hl = V::adc16(hl, bc, f, wz); break;                      // ADC HL,BC
		case 0x4b: bc = load_rr(); break;                                    // LD BC,(nn)
		case 0x4f: r = a; V::r2(z) = uint8_t(a & 0x80); break;             // LD R,A

		/* ----- 0x50 ----- */
		case 0x50: SETHI(de, in_c()); break;                                 // IN D,(C)
		case 0x51: out(bc, HI(de)); break;                               // OUT (C),D
		case 0x52: hl = V::sbc16(hl, de, f, wz); break;                      // SBC HL,DE
		case 0x53: store_rr(de); break;                                      // LD (nn),DE
		case 0x56: V::im(z) = 1; break;                                      // IM 1
		case 0x57: ld_a_ir(V::i(z)); break;                                  // LD A,I
		case 0x58: SETLO(de, in_c()); break;                                 // IN E,(C)
		case 0x59: out(bc, LO(de)); break;                               // OUT (C),E
		case 0x5a: hl = V::adc16(hl, de, f, wz); break;                      // ADC HL,DE
		case 0x5b: de = load_rr(); break;                                    // LD DE,(nn)
		case 0x5e: case 0x7e: V::im(z) = 2; break;                           // IM 2
		case 0x5f: ld_a_ir((r & 0x7f) | V::r2(z)); break;                  // LD A,R

		/* ----- 0x60 ----- */
		case 0x60: SETHI(hl, in_c()); break;                                 // IN H,(C)
		case 0x61: out(bc, HI(hl)); break;                               // OUT (C),H
		case 0x62: hl = V::sbc16(hl, hl, f, wz); break;                      // SBC HL,HL
		case 0x63: store_rr(hl); break;                                      // LD (nn),HL
		case 0x67: rrd_rld(false); break;                                    // RRD
		case 0x68: SETLO(hl, in_c()); break;                                 // IN L,(C)
		case 0x69: out(bc, LO(hl)); break;                               // OUT (C),L
		case 0x6a: hl = V::adc16(hl, hl, f, wz); break;                      // ADC HL,HL
		case 0x6b: hl = load_rr(); break;                                    // LD HL,(nn)
		case 0x6f: rrd_rld(true); break;                                     // RLD

		/* ----- 0x70 ----- */
		case 0x70: in_c(); break;                                            // IN (C)
		case 0x71: out(bc, 0); break;                                    // OUT (C),0
		case 0x72: hl = V::sbc16(hl, sp, f, wz); break;                      // SBC HL,SP
		case 0x73: store_rr(sp); break;                                      // LD (nn),SP
		case 0x78: a = in_c(); set_wz((bc + 1) & 0xffff); break;             // IN A,(C)
		case 0x79: out(bc, a); set_wz((bc + 1) & 0xffff); break;         // OUT (C),A
		case 0x7a: hl = V::adc16(hl, sp, f, wz); break;                      // ADC HL,SP
		case 0x7b: sp = load_rr(); break;                                    // LD SP,(nn)

		/* ----- 0xa0: block instructions ----- */
		case 0xa0: block_ld(1); break;                                       // LDI
		case 0xa1: block_cp(1); break;                                       // CPI
		case 0xa2: block_in(1); break;                                       // INI
		case 0xa3: block_out(1); break;                                      // OUTI
		case 0xa8: block_ld(-1); break;                                      // LDD
		case 0xa9: block_cp(-1); break;                                      // CPD
		case 0xaa: block_in(-1); break;                                      // IND
		case 0xab: block_out(-1); break;                                     // OUTD
		case 0xb0: block_ld(1); repeat_wz(bc != 0, 0xb0); break;                           // LDIR
		case 0xb1: block_cp(1); repeat_wz(bc != 0 && !(f & ZF), 0xb1); break;              // CPIR
		case 0xb2: block_in(1); block_repeat(HI(bc) != 0, pc, z, cyc_ex, 0xb2); break;   // INIR
		case 0xb3: block_out(1); block_repeat(HI(bc) != 0, pc, z, cyc_ex, 0xb3); break;  // OTIR
		case 0xb8: block_ld(-1); repeat_wz(bc != 0, 0xb8); break;                          // LDDR
		case 0xb9: block_cp(-1); repeat_wz(bc != 0 && !(f & ZF), 0xb9); break;             // CPDR
		case 0xba: block_in(-1); block_repeat(HI(bc) != 0, pc, z, cyc_ex, 0xba); break;  // INDR
		case 0xbb: block_out(-1); block_repeat(HI(bc) != 0, pc, z, cyc_ex, 0xbb); break; // OTDR

		default: return false;
	}
	return true;
}

} // namespace z80ops

/* ----- stack, arithmetic and branches ----- */

#define PUSH(v) \
	{ \
		const uint32_t pushed_ = (v); \
		sp = (sp - 2) & 0xffff; \
		WM(sp, pushed_ & 0xff); \
		WM((sp + 1) & 0xffff, pushed_ >> 8); \
	}
#define POP(dst) \
	{ \
		dst = RM16(sp); \
		sp = (sp + 2) & 0xffff; \
	}

#define ALU_ADD(v) \
	{ const uint32_t val_ = (v); const uint32_t res_ = (a + val_) & 0xff; f = fadd[(a << 8) | res_]; a = res_; }
#define ALU_ADC(v) \
	{ \
		const uint32_t val_ = (v); const uint32_t c_ = f & CF; const uint32_t res_ = (a + val_ + c_) & 0xff; \
		f = fadd[(c_ << 16) | (a << 8) | res_]; a = res_; \
	}
#define ALU_SUB(v) \
	{ const uint32_t val_ = (v); const uint32_t res_ = (a - val_) & 0xff; f = fsub[(a << 8) | res_]; a = res_; }
#define ALU_SBC(v) \
	{ \
		const uint32_t val_ = (v); const uint32_t c_ = f & CF; const uint32_t res_ = (a - val_ - c_) & 0xff; \
		f = fsub[(c_ << 16) | (a << 8) | res_]; a = res_; \
	}
#define ALU_AND(v) { a &= (v); f = z80_flags_szp[a] | HF; }
#define ALU_XOR(v) { a ^= (v); f = z80_flags_szp[a]; }
#define ALU_OR(v)  { a |= (v); f = z80_flags_szp[a]; }

#define JR_COND(cond, opcode) \
	if (cond) \
	{ \
		const int8_t d_ = int8_t(ARG()); \
		pc = (pc + d_) & 0xffff; \
		SET_WZ(pc); \
		z->icount -= cyc_ex[opcode]; \
	} \
	else \
		pc = (pc + 1) & 0xffff;
#define RET_COND(cond, opcode) \
	if (cond) \
	{ \
		POP(pc); \
		SET_WZ(pc); \
		z->icount -= cyc_ex[opcode]; \
	}
#define RST(addr) { PUSH(pc); pc = (addr); SET_WZ(pc); }

// Effective address of an indexed operand: IX or IY plus the displacement.
#define XY_EA() \
	{ \
		const int8_t d_ = int8_t(ARG()); \
		ea = (xy + d_) & 0xffff; \
		z->ea = ea; \
		SET_WZ(ea); \
	}
#define XY_STORE() \
	{ \
		if (xyiy) iy = xy; \
		else ix = xy; \
	}

/* ----- rows of the opcode map ----- */

// The index page's arithmetic row: IXh, IXl and (IX+d) in columns 4-6.
#define ALU_XY_ROW(base, OP) \
	case base + 4: OP(HI(xy)); break; \
	case base + 5: OP(LO(xy)); break; \
	case base + 6: { XY_EA(); OP(RM(ea)); } break;

/* ----- loads of a register pair from and to an address operand ----- */

#define LD_NN_RR(rr) { ea = ARG16(); z->ea = ea; WM16(ea, rr); SET_WZ((ea + 1) & 0xffff); }
#define LD_RR_NN(rr) { ea = ARG16(); z->ea = ea; rr = RM16(ea); SET_WZ((ea + 1) & 0xffff); }

