// x64emit.h - encoders of the x86-64 instructions the native back end emits.
//
// Every emitter appends one instruction at a code pointer it advances.
// Registers are numbered as the hardware numbers them (rax 0 ... r15 15,
// xmm0 15 likewise); an r/m operand is a register or a memory reference:
// [base + index * scale + disp], or [rip + disp] aimed at an absolute
// target (the displacement is computed from the end of the instruction, so
// the emitter is told how many immediate bytes follow the reference).
// Shortest forms are chosen where the hardware has them: 8-bit immediates
// and displacements, no displacement for a base other than rbp/r13, and
// 32-bit moves for 64-bit immediates that zero-extend.
#pragma once

#include <cstdint>
#include <cstring>

namespace x64 {

enum reg : uint8_t
{
	RAX, RCX, RDX, RBX, RSP, RBP, RSI, RDI, R8, R9, R10, R11, R12, R13, R14, R15,
	NOREG = 0xff
};

// Condition codes of jcc, setcc and cmovcc.
enum cond : uint8_t
{
	CC_O, CC_NO, CC_B, CC_AE, CC_E, CC_NE, CC_BE, CC_A, CC_S, CC_NS, CC_P, CC_NP, CC_L, CC_GE, CC_LE, CC_G
};

// The eight arithmetic group operations (the /digit of 0x81/0x83).
enum alu : uint8_t { ALU_ADD, ALU_OR, ALU_ADC, ALU_SBB, ALU_AND, ALU_SUB, ALU_XOR, ALU_CMP };
// The shift group (the /digit of 0xC1/0xD3).
enum shift : uint8_t { SH_ROL, SH_ROR, SH_RCL, SH_RCR, SH_SHL, SH_SHR, SH_SAL, SH_SAR };

// A register or memory operand.
struct rm
{
	bool     mem;
	uint8_t  reg;             // the register, or the memory base (NOREG: none)
	uint8_t  index;           // NOREG: none
	uint8_t  scale;           // 1, 2, 4 or 8
	int32_t  disp;
	const void *target;       // non-null: rip-relative to this address
};

inline rm R(uint8_t r) { return rm{ false, r, NOREG, 1, 0, nullptr }; }
inline rm M(uint8_t base, int32_t disp = 0) { return rm{ true, base, NOREG, 1, disp, nullptr }; }
inline rm MX(uint8_t base, uint8_t index, uint8_t scale, int32_t disp = 0)
{
	return rm{ true, base, index, scale, disp, nullptr };
}
inline rm RIP(const void *target) { return rm{ true, NOREG, NOREG, 1, 0, target }; }

// True when target is reachable rip-relatively from code at from.
inline bool rip_reachable(const uint8_t *from, const void *target)
{
	const int64_t d = int64_t(reinterpret_cast<uintptr_t>(target)) - int64_t(reinterpret_cast<uintptr_t>(from));
	return d > -0x7fff0000ll && d < 0x7fff0000ll;
}

inline void b(uint8_t *&p, uint8_t v) { *p++ = v; }
inline void d32(uint8_t *&p, uint32_t v) { std::memcpy(p, &v, 4); p += 4; }
inline void d64(uint8_t *&p, uint64_t v) { std::memcpy(p, &v, 8); p += 8; }
inline bool fits8(int64_t v) { return v >= -128 && v <= 127; }
inline bool fits32(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

// Flags of the encoding.
enum : uint32_t
{
	E_W = 1,        // REX.W
	E_BYTE = 2,     // both operands 8-bit registers: spl/bpl/sil/dil need a REX
	E_BYTE_RM = 32, // only the r/m operand is an 8-bit register
	E_66 = 4,       // operand-size prefix
	E_F2 = 8,
	E_F3 = 16,
};

// opcode: one to three bytes, most significant first (0x0fb6 is 0F B6).
// regfield: a register number or a /digit; imm: immediate bytes that follow.
inline void op_rm(uint8_t *&p, uint32_t flags, uint32_t opcode, uint8_t regfield, const rm &o, int imm = 0)
{
	if (flags & E_66) b(p, 0x66);
	if (flags & E_F2) b(p, 0xf2);
	if (flags & E_F3) b(p, 0xf3);
	uint8_t rex = 0x40;
	if (flags & E_W) rex |= 8;
	if (regfield & 8) rex |= 4;
	if (o.mem)
	{
		if (o.index != NOREG && (o.index & 8)) rex |= 2;
		if (o.reg != NOREG && (o.reg & 8)) rex |= 1;
	}
	else if (o.reg & 8)
		rex |= 1;
	bool need = rex != 0x40;
	if ((flags & E_BYTE) && regfield >= 4 && regfield < 8)
		need = true;
	if ((flags & (E_BYTE | E_BYTE_RM)) && !o.mem && o.reg >= 4 && o.reg < 8)
		need = true;
	if (need) b(p, rex);
	if (opcode > 0xffff) b(p, uint8_t(opcode >> 16));
	if (opcode > 0xff) b(p, uint8_t(opcode >> 8));
	b(p, uint8_t(opcode));
	const uint8_t r = uint8_t((regfield & 7) << 3);
	if (!o.mem)
	{
		b(p, uint8_t(0xc0 | r | (o.reg & 7)));
		return;
	}
	if (o.target != nullptr)
	{
		b(p, uint8_t(0x05 | r));
		const int64_t d = int64_t(reinterpret_cast<uintptr_t>(o.target)) - int64_t(reinterpret_cast<uintptr_t>(p + 4 + imm));
		d32(p, uint32_t(int32_t(d)));
		return;
	}
	if (o.reg == NOREG)
	{
		// [index * scale + disp32], or an absolute disp32.
		const uint8_t ss = o.scale == 8 ? 3 : o.scale == 4 ? 2 : o.scale == 2 ? 1 : 0;
		b(p, uint8_t(0x04 | r));
		b(p, uint8_t((ss << 6) | ((o.index == NOREG ? 4 : o.index & 7) << 3) | 5));
		d32(p, uint32_t(o.disp));
		return;
	}
	const uint8_t mod = (o.disp == 0 && (o.reg & 7) != 5) ? 0x00 : fits8(o.disp) ? 0x40 : 0x80;
	if (o.index != NOREG || (o.reg & 7) == 4)
	{
		const uint8_t ss = o.scale == 8 ? 3 : o.scale == 4 ? 2 : o.scale == 2 ? 1 : 0;
		b(p, uint8_t(mod | r | 4));
		b(p, uint8_t((ss << 6) | ((o.index == NOREG ? 4 : o.index & 7) << 3) | (o.reg & 7)));
	}
	else
		b(p, uint8_t(mod | r | (o.reg & 7)));
	if (mod == 0x40) b(p, uint8_t(int8_t(o.disp)));
	else if (mod == 0x80) d32(p, uint32_t(o.disp));
}

inline uint32_t W(bool q) { return q ? E_W : 0; }

/* ----- integer moves ----- */

// mov r/m, r and mov r, r/m at 32 or 64 bits.
inline void mov_store(uint8_t *&p, bool q, const rm &dst, uint8_t src) { op_rm(p, W(q), 0x89, src, dst); }
inline void mov_load(uint8_t *&p, bool q, uint8_t dst, const rm &src) { op_rm(p, W(q), 0x8b, dst, src); }
inline void mov_rr(uint8_t *&p, bool q, uint8_t dst, uint8_t src) { if (dst != src || !q) op_rm(p, W(q), 0x8b, dst, R(src)); }
// Stores of the low 8 and 16 bits of a register.
inline void mov_store8(uint8_t *&p, const rm &dst, uint8_t src) { op_rm(p, E_BYTE, 0x88, src, dst); }
inline void mov_store16(uint8_t *&p, const rm &dst, uint8_t src) { op_rm(p, E_66, 0x89, src, dst); }
// A register loaded with a constant: xor for 0, mov r32 for values that
// zero-extend, mov r/m64 imm32 for those that sign-extend, else imm64.
inline void mov_ri(uint8_t *&p, bool q, uint8_t dst, uint64_t v)
{
	if (!q) v = uint32_t(v);
	if (v == 0)
	{
		op_rm(p, 0, 0x33, dst, R(dst));
		return;
	}
	if (v <= 0xffffffffu)
	{
		if (dst & 8) b(p, 0x41);
		b(p, uint8_t(0xb8 | (dst & 7)));
		d32(p, uint32_t(v));
		return;
	}
	if (fits32(int64_t(v)))
	{
		op_rm(p, E_W, 0xc7, 0, R(dst), 4);
		d32(p, uint32_t(v));
		return;
	}
	b(p, uint8_t(0x48 | (dst >> 3)));
	b(p, uint8_t(0xb8 | (dst & 7)));
	d64(p, v);
}
// mov r64, imm64 in its full ten-byte form (the address of a host object).
inline void mov_r_imm64(uint8_t *&p, uint8_t dst, uint64_t v)
{
	b(p, uint8_t(0x48 | (dst >> 3)));
	b(p, uint8_t(0xb8 | (dst & 7)));
	d64(p, v);
}
// mov r/m, imm32 (sign-extended at 64 bits).
inline void mov_mi(uint8_t *&p, bool q, const rm &dst, uint32_t v) { op_rm(p, W(q), 0xc7, 0, dst, 4); d32(p, v); }
inline void mov_mi8(uint8_t *&p, const rm &dst, uint8_t v) { op_rm(p, E_BYTE_RM, 0xc6, 0, dst, 1); b(p, v); }
// movzx/movsx of 8 or 16 bits into 32 or 64; movsxd.
inline void movzx8(uint8_t *&p, uint8_t dst, const rm &src) { op_rm(p, E_BYTE_RM, 0x0fb6, dst, src); }
inline void movzx16(uint8_t *&p, uint8_t dst, const rm &src) { op_rm(p, 0, 0x0fb7, dst, src); }
inline void movsx8(uint8_t *&p, bool q, uint8_t dst, const rm &src) { op_rm(p, W(q) | E_BYTE_RM, 0x0fbe, dst, src); }
inline void movsx16(uint8_t *&p, bool q, uint8_t dst, const rm &src) { op_rm(p, W(q), 0x0fbf, dst, src); }
inline void movsxd(uint8_t *&p, uint8_t dst, const rm &src) { op_rm(p, E_W, 0x63, dst, src); }
inline void lea(uint8_t *&p, bool q, uint8_t dst, const rm &src) { op_rm(p, W(q), 0x8d, dst, src); }

/* ----- arithmetic ----- */

// op r/m, r; op r, r/m; op r/m, imm (imm8 when it fits).
inline void alu_mr(uint8_t *&p, alu op, bool q, const rm &dst, uint8_t src) { op_rm(p, W(q), uint32_t(op) * 8 + 1, src, dst); }
inline void alu_rm(uint8_t *&p, alu op, bool q, uint8_t dst, const rm &src) { op_rm(p, W(q), uint32_t(op) * 8 + 3, dst, src); }
inline void alu_mi(uint8_t *&p, alu op, bool q, const rm &dst, int32_t v)
{
	if (fits8(v))
	{
		op_rm(p, W(q), 0x83, op, dst, 1);
		b(p, uint8_t(int8_t(v)));
	}
	else
	{
		op_rm(p, W(q), 0x81, op, dst, 4);
		d32(p, uint32_t(v));
	}
}
inline void alu_mi8(uint8_t *&p, alu op, const rm &dst, uint8_t v) { op_rm(p, E_BYTE_RM, 0x80, op, dst, 1); b(p, v); }
inline void test_mr(uint8_t *&p, bool q, const rm &a, uint8_t r) { op_rm(p, W(q), 0x85, r, a); }
inline void test_mi(uint8_t *&p, bool q, const rm &a, uint32_t v) { op_rm(p, W(q), 0xf7, 0, a, 4); d32(p, v); }
inline void test_mi8(uint8_t *&p, const rm &a, uint8_t v) { op_rm(p, E_BYTE_RM, 0xf6, 0, a, 1); b(p, v); }
// not /2, neg /3, mul /4, imul /5, div /6, idiv /7 of group 3.
inline void grp3(uint8_t *&p, bool q, uint8_t digit, const rm &a) { op_rm(p, W(q), 0xf7, digit, a); }
inline void imul_rm(uint8_t *&p, bool q, uint8_t dst, const rm &src) { op_rm(p, W(q), 0x0faf, dst, src); }
// Shifts by an immediate (the one-bit form for 1), or by cl.
inline void shift_i(uint8_t *&p, shift op, bool q, const rm &a, uint8_t n)
{
	if (n == 1)
		op_rm(p, W(q), 0xd1, op, a);
	else
	{
		op_rm(p, W(q), 0xc1, op, a, 1);
		b(p, n);
	}
}
inline void shift_cl(uint8_t *&p, shift op, bool q, const rm &a) { op_rm(p, W(q), 0xd3, op, a); }
inline void bswap(uint8_t *&p, bool q, uint8_t r)
{
	if (q || (r & 8)) b(p, uint8_t(0x40 | (q ? 8 : 0) | (r >> 3)));
	b(p, 0x0f);
	b(p, uint8_t(0xc8 | (r & 7)));
}
inline void bsr(uint8_t *&p, bool q, uint8_t dst, const rm &src) { op_rm(p, W(q), 0x0fbd, dst, src); }
// bt r/m, imm8 (0F BA /4).
inline void bt_mi(uint8_t *&p, bool q, const rm &a, uint8_t bit) { op_rm(p, W(q), 0x0fba, 4, a, 1); b(p, bit); }
inline void bt_mr(uint8_t *&p, bool q, const rm &a, uint8_t r) { op_rm(p, W(q), 0x0fa3, r, a); }
inline void setcc(uint8_t *&p, cond c, const rm &dst) { op_rm(p, E_BYTE_RM, 0x0f90u | c, 0, dst); }
inline void cmovcc(uint8_t *&p, cond c, bool q, uint8_t dst, const rm &src) { op_rm(p, W(q), 0x0f40u | c, dst, src); }
inline void cdq(uint8_t *&p, bool q) { if (q) b(p, 0x48); b(p, 0x99); }
inline void clc(uint8_t *&p) { b(p, 0xf8); }
inline void lahf(uint8_t *&p) { b(p, 0x9f); }
inline void pushfq(uint8_t *&p) { b(p, 0x9c); }
inline void popfq(uint8_t *&p) { b(p, 0x9d); }

/* ----- control ----- */

inline void push(uint8_t *&p, uint8_t r) { if (r & 8) b(p, 0x41); b(p, uint8_t(0x50 | (r & 7))); }
inline void pop(uint8_t *&p, uint8_t r) { if (r & 8) b(p, 0x41); b(p, uint8_t(0x58 | (r & 7))); }
inline void ret(uint8_t *&p) { b(p, 0xc3); }
inline void call_m(uint8_t *&p, const rm &target) { op_rm(p, 0, 0xff, 2, target); }
inline void jmp_m(uint8_t *&p, const rm &target) { op_rm(p, 0, 0xff, 4, target); }
// Branches to a known target: the short form when it reaches.
inline void jmp(uint8_t *&p, const uint8_t *target)
{
	const int64_t d = target - (p + 2);
	if (fits8(d)) { b(p, 0xeb); b(p, uint8_t(int8_t(d))); return; }
	b(p, 0xe9);
	d32(p, uint32_t(int32_t(target - (p + 4))));
}
inline void jcc(uint8_t *&p, cond c, const uint8_t *target)
{
	const int64_t d = target - (p + 2);
	if (fits8(d)) { b(p, uint8_t(0x70 | c)); b(p, uint8_t(int8_t(d))); return; }
	b(p, 0x0f);
	b(p, uint8_t(0x80 | c));
	d32(p, uint32_t(int32_t(target - (p + 4))));
}
inline void call(uint8_t *&p, const uint8_t *target)
{
	b(p, 0xe8);
	d32(p, uint32_t(int32_t(target - (p + 4))));
}
// Branches with a 32-bit displacement to be patched: the address of the
// displacement is returned (patch_rel32 aims it).
inline uint8_t *jmp32(uint8_t *&p) { b(p, 0xe9); uint8_t *at = p; d32(p, 0); return at; }
inline uint8_t *jcc32(uint8_t *&p, cond c) { b(p, 0x0f); b(p, uint8_t(0x80 | c)); uint8_t *at = p; d32(p, 0); return at; }
inline void patch_rel32(uint8_t *at, const uint8_t *target)
{
	const int32_t d = int32_t(target - (at + 4));
	std::memcpy(at, &d, 4);
}

/* ----- SSE2 scalar ----- */

// movss/movsd xmm, m and m, xmm.
inline void movs_load(uint8_t *&p, bool dbl, uint8_t x, const rm &src) { op_rm(p, dbl ? E_F2 : E_F3, 0x0f10, x, src); }
inline void movs_store(uint8_t *&p, bool dbl, const rm &dst, uint8_t x) { op_rm(p, dbl ? E_F2 : E_F3, 0x0f11, x, dst); }
// addss/sd 58, mulss/sd 59, subss/sd 5C, divss/sd 5E, sqrtss/sd 51.
enum sse : uint8_t { SSE_SQRT = 0x51, SSE_ADD = 0x58, SSE_MUL = 0x59, SSE_SUB = 0x5c, SSE_DIV = 0x5e };
inline void sse_op(uint8_t *&p, sse op, bool dbl, uint8_t x, const rm &src) { op_rm(p, dbl ? E_F2 : E_F3, 0x0f00u | op, x, src); }
// ucomiss/ucomisd.
inline void ucomis(uint8_t *&p, bool dbl, uint8_t x, const rm &src) { op_rm(p, dbl ? E_66 : 0, 0x0f2e, x, src); }
// cvtsi2ss/sd xmm, r/m32 or r/m64.
inline void cvtsi2s(uint8_t *&p, bool dbl, bool q, uint8_t x, const rm &src) { op_rm(p, (dbl ? E_F2 : E_F3) | W(q), 0x0f2a, x, src); }
// cvt(t)ss/sd2si r32/r64, xmm/m.
inline void cvts2si(uint8_t *&p, bool dbl, bool q, bool truncate, uint8_t r, const rm &src)
{
	op_rm(p, (dbl ? E_F2 : E_F3) | W(q), truncate ? 0x0f2c : 0x0f2d, r, src);
}
// cvtsd2ss (dbl: from double) or cvtss2sd.
inline void cvts2s(uint8_t *&p, bool fromdbl, uint8_t x, const rm &src) { op_rm(p, fromdbl ? E_F2 : E_F3, 0x0f5a, x, src); }
inline void xorps(uint8_t *&p, uint8_t x, const rm &src) { op_rm(p, 0, 0x0f57, x, src); }
inline void ldmxcsr(uint8_t *&p, const rm &src) { op_rm(p, 0, 0x0fae, 2, src); }
inline void stmxcsr(uint8_t *&p, const rm &dst) { op_rm(p, 0, 0x0fae, 3, dst); }

} // namespace x64
