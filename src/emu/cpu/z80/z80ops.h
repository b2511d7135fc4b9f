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
//   z80op_cb.inc     the whole CB page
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
//              CB_BIT_ROW(base, bit) BLOCK_IN(step) BLOCK_OUT(step)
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

#define CB_ROT_ROW(base, fn) \
	case base + 0: SETHI(bc, fn(HI(bc), f)); break; \
	case base + 1: SETLO(bc, fn(LO(bc), f)); break; \
	case base + 2: SETHI(de, fn(HI(de), f)); break; \
	case base + 3: SETLO(de, fn(LO(de), f)); break; \
	case base + 4: SETHI(hl, fn(HI(hl), f)); break; \
	case base + 5: SETLO(hl, fn(LO(hl), f)); break; \
	case base + 6: { const uint32_t v_ = fn(RM(hl), f); WM(hl, v_); } break; \
	case base + 7: a = fn(a, f); break;

#define CB_RES_ROW(base, bit) \
	case base + 0: bc &= ~(0x100u << (bit)); break; \
	case base + 1: bc &= ~(0x001u << (bit)); break; \
	case base + 2: de &= ~(0x100u << (bit)); break; \
	case base + 3: de &= ~(0x001u << (bit)); break; \
	case base + 4: hl &= ~(0x100u << (bit)); break; \
	case base + 5: hl &= ~(0x001u << (bit)); break; \
	case base + 6: { const uint32_t v_ = RM(hl) & ~(1u << (bit)); WM(hl, v_); } break; \
	case base + 7: a &= ~(1u << (bit)); break;

#define CB_SET_ROW(base, bit) \
	case base + 0: bc |= 0x100u << (bit); break; \
	case base + 1: bc |= 0x001u << (bit); break; \
	case base + 2: de |= 0x100u << (bit); break; \
	case base + 3: de |= 0x001u << (bit); break; \
	case base + 4: hl |= 0x100u << (bit); break; \
	case base + 5: hl |= 0x001u << (bit); break; \
	case base + 6: { const uint32_t v_ = RM(hl) | (1u << (bit)); WM(hl, v_); } break; \
	case base + 7: a |= 1u << (bit); break;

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
