// z80ops.h - the instruction bodies the Z80-family cores share.
//
// The Z80 and the Z180 run the same instruction set from the same kind of
// execute loop: the registers in locals (pc, sp, a, f, bc, de, hl, ix, iy,
// r, after_ei; xy and xyiy on the index pages; op and ea), the state record
// in z, the extra-cycle table in cyc_ex and the add and subtract flag tables
// in fadd and fsub. The slots where the two cores agree are kept once, as
// case lists included inside each core's page switches:
//
//   z80op_base.inc   base page, less RRCA, SCF, CCF, HALT and the prefixes
//   z80op_ed.inc     the ED slots the Z80 and the Z180 share
//   z80op_xy.inc     the defined DD/FD slots and the DDCB/FDCB page
//
// Where the cores differ, the case lists call the hooks each core defines
// before it includes them:
//
//   memory     ARG() ARG16() RM(a) WM(a, v) RM16(a) WM16(a, v)
//   ports      PORT_IN(var, port) PORT_OUT(port, value)
//   state      ST_AF2 ST_BC2 ST_DE2 ST_HL2 ST_IFF1 ST_IFF2 ST_IM ST_I ST_R2
//   WZ         SET_WZ(v) (nothing where the core has no WZ)
//   flags      OP_ADD16(d, s) OP_ADC16(d, s) OP_SBC16(d, s) ALU_CP(v)
//              BLOCK_IN(step) BLOCK_OUT(step)
//   branches   JP_COND(cond) CALL_COND(cond, opcode)
//   returns    RETN()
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

/* ----- block transfers and searches ----- */

#define BLOCK_LD(step) \
	{ \
		const uint32_t v_ = RM(hl); \
		WM(de, v_); \
		f &= SF | ZF | CF; \
		const uint32_t n_ = a + v_; \
		if (n_ & 0x02) f |= YF; \
		if (n_ & 0x08) f |= XF; \
		hl = (hl + (step)) & 0xffff; \
		de = (de + (step)) & 0xffff; \
		bc = (bc - 1) & 0xffff; \
		if (bc != 0) f |= VF; \
	}
#define BLOCK_CP(step) \
	{ \
		const uint32_t v_ = RM(hl); \
		uint32_t res_ = (a - v_) & 0xff; \
		SET_WZ((wz + (step)) & 0xffff); \
		hl = (hl + (step)) & 0xffff; \
		bc = (bc - 1) & 0xffff; \
		f = (f & CF) | (z80_flags_sz[res_] & ~(YF | XF)) | ((a ^ v_ ^ res_) & HF) | NF; \
		if (f & HF) res_ = (res_ - 1) & 0xff; \
		if (res_ & 0x02) f |= YF; \
		if (res_ & 0x08) f |= XF; \
		if (bc != 0) f |= VF; \
	}
// The instruction runs again on the next pass, where interrupts are checked.
#define BLOCK_REPEAT(cond, opcode) \
	if (cond) \
	{ \
		pc = (pc - 2) & 0xffff; \
		z->icount -= cyc_ex[opcode]; \
	}
#define BLOCK_REPEAT_WZ(cond, opcode) \
	if (cond) \
	{ \
		pc = (pc - 2) & 0xffff; \
		SET_WZ((pc + 1) & 0xffff); \
		z->icount -= cyc_ex[opcode]; \
	}

/* ----- ED page helpers ----- */

#define IN_C(SET) { PORT_IN(v_, bc); f = (f & CF) | z80_flags_szp[v_]; SET(v_); }
#define LD_NN_RR(rr) { ea = ARG16(); z->ea = ea; WM16(ea, rr); SET_WZ((ea + 1) & 0xffff); }
#define LD_RR_NN(rr) { ea = ARG16(); z->ea = ea; rr = RM16(ea); SET_WZ((ea + 1) & 0xffff); }
#define LD_A_IR(value) { a = (value); f = (f & CF) | z80_flags_sz[a] | (uint32_t(ST_IFF2) << 2); }
#define NEG() { const uint32_t res_ = (0 - a) & 0xff; f = fsub[res_]; a = res_; }
