// arm7core.h - the ARM7 family's instruction sets: the memory accessors,
// the exception entry, the ARM-state handlers behind their 4096-entry table
// and the Thumb-state switch. Included once, by arm7.cpp, after the table
// walk.
#pragma once

#include "emu/forceinline.h"

namespace arm7_core {

// A handler runs with R15 at its instruction and answers whether it wrote
// R15 itself; else the loop moves on to the next instruction.
using handler = bool (*)(arm7_state *m, uint32_t insn);

// An entry of the ARM tables: given the address of its instruction, answers
// the address of the next one. One that enters Thumb state also sets
// entered, so that the loop reads the state bit back.
using arm_step = uint32_t (*)(arm7_state *m, uint32_t insn, uint32_t pc);

constexpr uint32_t N = ARM7_CPSR_N, Z = ARM7_CPSR_Z, C = ARM7_CPSR_C, V = ARM7_CPSR_V, Q = ARM7_CPSR_Q;
constexpr uint32_t I = ARM7_CPSR_I, F = ARM7_CPSR_F, T = ARM7_CPSR_T;

// The bank row is loaded from the state rather than derived from the CPSR,
// so that a register's slot does not wait on the flags the last instruction
// stored.
DRUX_ALWAYS_INLINE inline const uint8_t *bank(const arm7_state *m)
{
	return m->bank;
}

// After a write of CPSR bits 3-0.
DRUX_ALWAYS_INLINE inline void mode_changed(arm7_state *m)
{
	m->bank = arm7_register_bank_map[m->sArmRegister[16] & 15];
}

DRUX_ALWAYS_INLINE inline uint32_t &reg(arm7_state *m, uint32_t n)
{
	return m->sArmRegister[bank(m)[n]];
}

inline uint32_t ror32(uint32_t v, uint32_t n)
{
	n &= 31;
	return n == 0 ? v : (v >> n) | (v << (32 - n));
}

/* ----- memory ----- */

DRUX_ALWAYS_INLINE inline uint32_t translate(arm7_state *m, uint32_t a)
{
	return __builtin_expect((m->control & 1) != 0, 0) ? arm7_table_walk(m, a) : a;
}

DRUX_ALWAYS_INLINE inline uint32_t rd32(arm7_state *m, uint32_t a)
{
	a = translate(m, a);
	const uint32_t v = memory_read_dword_32le(m->program, a & ~3u);
	return (a & 3) ? ror32(v, 8 * (a & 3)) : v;
}

DRUX_ALWAYS_INLINE inline uint16_t rd16(arm7_state *m, uint32_t a)
{
	a = translate(m, a);
	const uint16_t v = memory_read_word_32le(m->program, a & ~1u);
	return (a & 1) ? uint16_t((v >> 8) | (v << 8)) : v;
}

DRUX_ALWAYS_INLINE inline uint8_t rd8(arm7_state *m, uint32_t a)
{
	return memory_read_byte_32le(m->program, translate(m, a));
}

DRUX_ALWAYS_INLINE inline void wr32(arm7_state *m, uint32_t a, uint32_t v)
{
	memory_write_dword_32le(m->program, translate(m, a) & ~3u, v);
}

DRUX_ALWAYS_INLINE inline void wr16(arm7_state *m, uint32_t a, uint16_t v)
{
	memory_write_word_32le(m->program, translate(m, a) & ~1u, v);
}

DRUX_ALWAYS_INLINE inline void wr8(arm7_state *m, uint32_t a, uint8_t v)
{
	memory_write_byte_32le(m->program, translate(m, a), v);
}

/* ----- conditions and exceptions ----- */

// Bit f of entry c: condition c holds for the flags NZCV = f.
constexpr std::array<uint16_t, 16> make_conditions()
{
	std::array<uint16_t, 16> t{};
	for (uint32_t f = 0; f < 16; f++)
	{
		const bool n = f & 8, z = f & 4, c = f & 2, v = f & 1;
		const bool holds[16] = { z, !z, c, !c, n, !n, v, !v, c && !z, !c || z, n == v, n != v, !z && n == v,
			                     z || n != v, true, false };
		for (uint32_t cond = 0; cond < 16; cond++)
			if (holds[cond])
				t[cond] = uint16_t(t[cond] | (1u << f));
	}
	return t;
}
constexpr std::array<uint16_t, 16> conditions = make_conditions();
static_assert(conditions[14] == 0xffff && conditions[15] == 0 && conditions[0] == 0xf0f0, "condition table");

DRUX_ALWAYS_INLINE inline bool condition_passes(uint32_t cond, uint32_t flags)
{
	return (conditions[cond] >> flags) & 1;
}

DRUX_ALWAYS_INLINE inline bool exception_waiting(const arm7_state *m)
{
	return m->pending_any != 0;
}

// Mode bits 3-0 replaced, R14 and the SPSR of the new mode written, the
// vector taken in ARM state with the masks set.
inline void enter(arm7_state *m, uint32_t mode, uint32_t r14, uint32_t vector, uint32_t masks)
{
	uint32_t *r = m->sArmRegister;
	const uint32_t cpsr = r[16];
	r[16] = (cpsr & ~15u) | mode;
	mode_changed(m);
	reg(m, 14) = r14;
	reg(m, ARM7_SLOT_SPSR) = cpsr;
	r[15] = vector;
	r[16] = (r[16] | masks) & ~T;
	m->entered = 1;
	m->poll.armed = 0;   // the next pass through a polling loop comes after the handler
}

__attribute__((noinline)) inline void check_exceptions(arm7_state *m)
{
	const uint32_t cpsr = m->sArmRegister[16];
	const uint32_t pc = m->sArmRegister[15] + 4;
	if (m->pendingAbtD)
	{
		enter(m, 0x7, pc, 0x10, I);
		m->pendingAbtD = 0;
	}
	else if (m->pendingFiq && !(cpsr & F))
	{
		enter(m, 0x1, pc, 0x1c, I | F);
		if (m->irq_callback != nullptr)
			(*m->irq_callback)(m->device, ARM7_LINE_FIQ);
	}
	else if (m->pendingIrq && !(cpsr & I))
	{
		enter(m, 0x2, pc, 0x18, I);
		if (m->irq_callback != nullptr)
			(*m->irq_callback)(m->device, ARM7_LINE_IRQ);
	}
	else if (m->pendingAbtP)
	{
		enter(m, 0x7, pc, 0x0c, I);
		m->pendingAbtP = 0;
	}
	else if (m->pendingUnd)
	{
		enter(m, 0xb, pc, 0x04, I);
		m->pendingUnd = 0;
	}
	else if (m->pendingSwi)
	{
		enter(m, 0x3, m->sArmRegister[15] + ((cpsr & T) ? 2 : 4), 0x08, I);
		m->pendingSwi = 0;
	}
}

// An instruction the core does not have, at R15: the undefined-instruction
// exception at once, with R14 at the next instruction; logged once per
// address, for the first addresses of a run (a program that traps on purpose
// fills no log).
__attribute__((noinline, cold)) inline bool undefined_instruction(arm7_state *m, const char *what, uint32_t insn)
{
	const uint32_t pc = m->sArmRegister[15];
	bool seen = false;
	for (uint32_t i = 0; i < m->undefined_logged; i++)
		seen = seen || m->undefined_at[i] == pc;
	if (!seen && m->undefined_logged < sizeof(m->undefined_at) / sizeof(m->undefined_at[0]))
	{
		logerror("%08x: undefined %s instruction %08x\n", pc, what, insn);
		m->undefined_at[m->undefined_logged++] = pc;
	}
	enter(m, 0xb, pc + ((m->sArmRegister[16] & T) ? 2 : 4), 0x04, I);
	return true;
}

/* ----- the barrel shifter ----- */

// Immediate shift of type Sh by n (0-31) with the carry in; carry out in c.
template<uint32_t Sh>
DRUX_ALWAYS_INLINE inline uint32_t shift_imm(uint32_t v, uint32_t n, uint32_t &c)
{
	if (Sh == 0)
	{
		if (n == 0)
			return v;
		c = (v >> (32 - n)) & 1;
		return v << n;
	}
	if (Sh == 1)
	{
		if (n == 0)
		{
			c = v >> 31;
			return 0;
		}
		c = (v >> (n - 1)) & 1;
		return v >> n;
	}
	if (Sh == 2)
	{
		if (n == 0)
		{
			c = v >> 31;
			return uint32_t(int32_t(v) >> 31);
		}
		c = (v >> (n - 1)) & 1;
		return uint32_t(int32_t(v) >> n);
	}
	if (n == 0)
	{
		const uint32_t out = (c << 31) | (v >> 1);
		c = v & 1;
		return out;
	}
	c = (v >> (n - 1)) & 1;
	return ror32(v, n);
}

// Register shift by the low byte of Rs.
template<uint32_t Sh>
DRUX_ALWAYS_INLINE inline uint32_t shift_reg(uint32_t v, uint32_t n, uint32_t &c)
{
	if (n == 0)
		return v;
	if (Sh == 0)
	{
		if (n < 32) { c = (v >> (32 - n)) & 1; return v << n; }
		c = n == 32 ? (v & 1) : 0;
		return 0;
	}
	if (Sh == 1)
	{
		if (n < 32) { c = (v >> (n - 1)) & 1; return v >> n; }
		c = n == 32 ? (v >> 31) : 0;
		return 0;
	}
	if (Sh == 2)
	{
		if (n < 32) { c = (v >> (n - 1)) & 1; return uint32_t(int32_t(v) >> n); }
		c = v >> 31;
		return uint32_t(int32_t(v) >> 31);
	}
	n &= 31;
	if (n == 0)
	{
		c = v >> 31;
		return v;
	}
	c = (v >> (n - 1)) & 1;
	return ror32(v, n);
}

// The register operand of a data-processing or transfer instruction.
template<uint32_t Sh, bool RegShift>
DRUX_ALWAYS_INLINE inline uint32_t shifted_operand(arm7_state *m, uint32_t insn, uint32_t &c)
{
	const uint32_t *r = m->sArmRegister;
	const uint8_t *b = bank(m);
	const uint32_t rm = insn & 15;
	const uint32_t v = rm == 15 ? r[15] + 8 : r[b[rm]];
	if (RegShift)
	{
		const uint32_t rs = (insn >> 8) & 15;
		return shift_reg<Sh>(v, (rs == 15 ? r[15] + 8 : r[b[rs]]) & 0xff, c);
	}
	return shift_imm<Sh>(v, (insn >> 7) & 31, c);
}

inline uint32_t decode_shift(arm7_state *m, uint32_t insn)
{
	uint32_t c = (m->sArmRegister[16] >> 29) & 1;
	const bool regshift = (insn & 0x10) != 0;
	switch ((insn >> 5) & 3)
	{
		case 0: return regshift ? shifted_operand<0, true>(m, insn, c) : shifted_operand<0, false>(m, insn, c);
		case 1: return regshift ? shifted_operand<1, true>(m, insn, c) : shifted_operand<1, false>(m, insn, c);
		case 2: return regshift ? shifted_operand<2, true>(m, insn, c) : shifted_operand<2, false>(m, insn, c);
		default: return regshift ? shifted_operand<3, true>(m, insn, c) : shifted_operand<3, false>(m, insn, c);
	}
}

/* ----- flags ----- */

DRUX_ALWAYS_INLINE inline uint32_t nz(uint32_t v)
{
	return (v & N) | (v == 0 ? Z : 0);
}

inline uint32_t add_flags(uint32_t a, uint32_t b, uint32_t carry_in, uint32_t &res)
{
	const uint64_t wide = uint64_t(a) + b + carry_in;
	res = uint32_t(wide);
	return nz(res) | ((wide >> 32) ? C : 0) | ((((a ^ res) & (b ^ res)) >> 31) ? V : 0);
}

// a - b - borrow: C is the absence of a borrow.
inline uint32_t sub_flags(uint32_t a, uint32_t b, uint32_t borrow, uint32_t &res)
{
	res = a - b - borrow;
	const bool carry = uint64_t(a) >= uint64_t(b) + borrow;
	return nz(res) | (carry ? C : 0) | ((((a ^ b) & (a ^ res)) >> 31) ? V : 0);
}

// The same without a carry in: one host add or subtract whose flags give
// all four.
DRUX_ALWAYS_INLINE inline uint32_t add_flags(uint32_t a, uint32_t b, uint32_t &res)
{
	int32_t sum;
	const bool v = __builtin_add_overflow(int32_t(a), int32_t(b), &sum);
	res = uint32_t(sum);
	return (res & N) | ((uint32_t(res == 0) * 4 + uint32_t(res < a) * 2 + uint32_t(v)) << 28);
}

DRUX_ALWAYS_INLINE inline uint32_t sub_flags(uint32_t a, uint32_t b, uint32_t &res)
{
	int32_t difference;
	const bool v = __builtin_sub_overflow(int32_t(a), int32_t(b), &difference);
	res = uint32_t(difference);
	return (res & N) | ((uint32_t(res == 0) * 4 + uint32_t(a >= b) * 2 + uint32_t(v)) << 28);
}

/* ----- data processing ----- */

enum { OP_AND, OP_EOR, OP_SUB, OP_RSB, OP_ADD, OP_ADC, OP_SBC, OP_RSC, OP_TST, OP_TEQ, OP_CMP, OP_CMN, OP_ORR,
       OP_MOV, OP_BIC, OP_MVN };

constexpr bool is_test(uint32_t op)
{
	return op >= OP_TST && op <= OP_CMN;
}

// The result of a data-processing instruction; with S, cpsr (the current
// one on entry) gets its flags.
template<uint32_t Op, bool S, bool Imm, uint32_t Sh, bool RegShift>
DRUX_ALWAYS_INLINE inline uint32_t data_result(arm7_state *m, uint32_t insn, uint32_t &cpsr)
{
	uint32_t *r = m->sArmRegister;
	uint32_t c = (cpsr >> 29) & 1;
	uint32_t op2;
	if (Imm)
	{
		const uint32_t rot = (insn >> 7) & 30;
		op2 = ror32(insn & 0xff, rot);
		if (rot != 0)
			c = op2 >> 31;
	}
	else
		op2 = shifted_operand<Sh, RegShift>(m, insn, c);
	const uint8_t *b = bank(m);
	const uint32_t rn = (insn >> 16) & 15;
	const uint32_t op1 = (Op == OP_MOV || Op == OP_MVN) ? 0 : rn == 15 ? r[15] + 8 : r[b[rn]];
	constexpr bool logical = Op == OP_AND || Op == OP_EOR || Op == OP_TST || Op == OP_TEQ || Op == OP_ORR ||
	                         Op == OP_MOV || Op == OP_BIC || Op == OP_MVN;
	uint32_t res = 0, flags = 0;
	const uint32_t carry = (cpsr >> 29) & 1;
	switch (Op)
	{
		case OP_AND: case OP_TST: res = op1 & op2; break;
		case OP_EOR: case OP_TEQ: res = op1 ^ op2; break;
		case OP_ORR: res = op1 | op2; break;
		case OP_MOV: res = op2; break;
		case OP_BIC: res = op1 & ~op2; break;
		case OP_MVN: res = ~op2; break;
		case OP_SUB: case OP_CMP: flags = sub_flags(op1, op2, res); break;
		case OP_RSB: flags = sub_flags(op2, op1, res); break;
		case OP_ADD: case OP_CMN: flags = add_flags(op1, op2, res); break;
		case OP_ADC: flags = add_flags(op1, op2, carry, res); break;
		case OP_SBC: flags = sub_flags(op1, op2, carry ^ 1, res); break;
		case OP_RSC: flags = sub_flags(op2, op1, carry ^ 1, res); break;
	}
	if (S)
	{
		if (logical)
			cpsr = (cpsr & ~(N | Z | C)) | nz(res) | (c << 29);
		else
			cpsr = (cpsr & ~(N | Z | C | V)) | flags;
	}
	return res;
}

// After a handler wrote R15: where to go on.
DRUX_ALWAYS_INLINE inline uint32_t jumped_to(arm7_state *m)
{
	if (__builtin_expect((m->sArmRegister[16] & T) != 0, 0))
		m->entered = 1;
	return m->sArmRegister[15];
}

// R15 as the destination: with S (not a test), the SPSR back into the CPSR.
template<uint32_t Op, bool S>
__attribute__((noinline)) uint32_t data_to_pc(arm7_state *m, uint32_t res)
{
	uint32_t *r = m->sArmRegister;
	r[15] = res;
	if (S && !is_test(Op))
	{
		r[16] = r[bank(m)[ARM7_SLOT_SPSR]];
		mode_changed(m);
	}
	return jumped_to(m);
}

template<uint32_t Op, bool S, bool Imm, uint32_t Sh, bool RegShift>
uint32_t op_data(arm7_state *m, uint32_t insn, uint32_t pc)
{
	uint32_t *r = m->sArmRegister;
	uint32_t cpsr = r[16];
	const uint32_t res = data_result<Op, S, Imm, Sh, RegShift>(m, insn, cpsr);
	if (S)
		r[16] = cpsr;
	const uint32_t rd = (insn >> 12) & 15;
	if (__builtin_expect(rd == 15, 0))
		return data_to_pc<Op, S>(m, res);
	if (!is_test(Op))
		r[bank(m)[rd]] = res;
	return pc + 4;
}

// A data-processing instruction under a condition other than AL. Unless it
// writes R15, the condition selects the new register and flags by a mask
// rather than a branch: a condition on data (a carry, a comparison) is often
// unpredictable for the host.
template<uint32_t Op, bool S, bool Imm, uint32_t Sh, bool RegShift>
uint32_t op_data_conditional(arm7_state *m, uint32_t insn, uint32_t pc)
{
	uint32_t *r = m->sArmRegister;
	const uint32_t before = r[16];
	const uint32_t passes = (conditions[insn >> 28] >> (before >> 28)) & 1;
	const uint32_t rd = (insn >> 12) & 15;
	if (__builtin_expect(rd == 15, 0))
	{
		if (!passes)
		{
			m->icount += 2;
			return pc + 4;
		}
		return op_data<Op, S, Imm, Sh, RegShift>(m, insn, pc);
	}
	uint32_t cpsr = before;
	const uint32_t res = data_result<Op, S, Imm, Sh, RegShift>(m, insn, cpsr);
	const uint32_t take = 0u - passes;
	if (S)
		r[16] = (cpsr & take) | (before & ~take);
	if (!is_test(Op))
	{
		uint32_t &d = r[bank(m)[rd]];
		d = (res & take) | (d & ~take);
	}
	m->icount += int32_t(~take & 2);   // a failed condition takes one cycle
	return pc + 4;
}

/* ----- PSR transfer ----- */

bool op_psr(arm7_state *m, uint32_t insn)
{
	uint32_t *r = m->sArmRegister;
	const uint8_t *b = bank(m);
	const bool spsr = (insn & 0x00400000) != 0;
	m->icount += 2;
	if (!(insn & 0x00200000))   // MRS
	{
		const uint32_t value = spsr ? r[b[ARM7_SLOT_SPSR]] : r[16];
		const uint32_t rd = (insn >> 12) & 15;
		r[b[rd]] = value;
		return rd == 15;
	}
	const uint32_t operand =
	    (insn & 0x02000000) ? ror32(insn & 0xff, (insn >> 7) & 30) : ((insn & 15) == 15 ? r[15] + 8 : r[b[insn & 15]]);
	uint32_t mask = 0;
	if (insn & 0x00010000) mask |= 0x000000ff;
	if (insn & 0x00020000) mask |= 0x0000ff00;
	if (insn & 0x00040000) mask |= 0x00ff0000;
	if (insn & 0x00080000) mask |= 0xf8000000;
	if (spsr)
	{
		const uint32_t mode = r[16] & 0x1f;
		if (mode < 0x11 || mode > 0x1e)
			return false;
		uint32_t &psr = r[b[ARM7_SLOT_SPSR]];
		psr = (psr & ~mask) | (operand & mask) | 0x10;
	}
	else
	{
		if ((r[16] & 15) == 0)
			mask &= 0xf8000000;
		const uint32_t before = r[16];
		r[16] = (before & ~mask) | (operand & mask) | 0x10;
		mode_changed(m);
		if ((before ^ r[16]) & T)   // the loop rereads the state bit only where R15 was written
		{
			r[15] += 4;
			return true;
		}
	}
	return false;
}

/* ----- multiplies ----- */

bool op_mul(arm7_state *m, uint32_t insn)
{
	uint32_t *r = m->sArmRegister;
	const uint8_t *b = bank(m);
	uint32_t res = r[b[insn & 15]] * r[b[(insn >> 8) & 15]];
	if (insn & 0x00200000)
		res += r[b[(insn >> 12) & 15]];
	if (insn & 0x00100000)
		r[16] = (r[16] & ~(N | Z)) | nz(res);
	r[b[(insn >> 16) & 15]] = res;
	return ((insn >> 16) & 15) == 15;
}

bool op_mull(arm7_state *m, uint32_t insn)
{
	uint32_t *r = m->sArmRegister;
	const uint8_t *b = bank(m);
	const uint32_t rm = r[b[insn & 15]], rs = r[b[(insn >> 8) & 15]];
	const uint32_t hi = (insn >> 16) & 15, lo = (insn >> 12) & 15;
	uint64_t res = (insn & 0x00400000) ? uint64_t(int64_t(int32_t(rm)) * int64_t(int32_t(rs)))
	                                   : uint64_t(rm) * uint64_t(rs);
	if (insn & 0x00200000)
		res += (uint64_t(r[b[hi]]) << 32) | r[b[lo]];
	if (insn & 0x00100000)
		r[16] = (r[16] & ~(N | Z)) | ((res >> 32) & N) | (res == 0 ? Z : 0);
	r[b[hi]] = uint32_t(res >> 32);
	r[b[lo]] = uint32_t(res);
	return hi == 15 || lo == 15;
}

inline int32_t half(uint32_t v, bool top)
{
	return int32_t(int16_t(top ? v >> 16 : v));
}

inline uint32_t saturate(int64_t v, arm7_state *m)
{
	if (v > 0x7fffffff) { m->sArmRegister[16] |= Q; return 0x7fffffff; }
	if (v < -0x7fffffffll - 1) { m->sArmRegister[16] |= Q; return 0x80000000; }
	return uint32_t(v);
}

// QADD, QSUB, QDADD, QDSUB by bits 22-21.
bool op_qarith(arm7_state *m, uint32_t insn)
{
	uint32_t *r = m->sArmRegister;
	const uint8_t *b = bank(m);
	const int64_t rm = int32_t(r[b[insn & 15]]);
	int64_t rn = int32_t(r[b[(insn >> 16) & 15]]);
	if (insn & 0x00400000)
		rn = int32_t(saturate(rn * 2, m));
	const uint32_t res = saturate((insn & 0x00200000) ? rm - rn : rm + rn, m);
	r[b[(insn >> 12) & 15]] = res;
	return ((insn >> 12) & 15) == 15;
}

// SMLAxy, SMLALxy, SMULxy by bits 22-21.
bool op_smulxy(arm7_state *m, uint32_t insn)
{
	uint32_t *r = m->sArmRegister;
	const uint8_t *b = bank(m);
	const int32_t product = half(r[b[insn & 15]], insn & 0x20) * half(r[b[(insn >> 8) & 15]], insn & 0x40);
	const uint32_t rd = (insn >> 16) & 15, rn = (insn >> 12) & 15;
	switch ((insn >> 21) & 3)
	{
		case 0:   // SMLAxy: Q on a signed overflow of the accumulation
		{
			const int64_t sum = int64_t(product) + int32_t(r[b[rn]]);
			if (sum > 0x7fffffff || sum < -0x7fffffffll - 1)
				r[16] |= Q;
			r[b[rd]] = uint32_t(sum);
			break;
		}
		case 2:   // SMLALxy
		{
			const uint64_t acc = ((uint64_t(r[b[rd]]) << 32) | r[b[rn]]) + uint64_t(int64_t(product));
			r[b[rd]] = uint32_t(acc >> 32);
			r[b[rn]] = uint32_t(acc);
			return rd == 15 || rn == 15;
		}
		default: r[b[rd]] = uint32_t(product); break;   // SMULxy
	}
	return rd == 15;
}

// SMULWy (bit 5 set), SMLAWy.
bool op_smulwy(arm7_state *m, uint32_t insn)
{
	uint32_t *r = m->sArmRegister;
	const uint8_t *b = bank(m);
	const int64_t product = int64_t(int32_t(r[b[insn & 15]])) * half(r[b[(insn >> 8) & 15]], insn & 0x40);
	const uint32_t res = uint32_t(uint64_t(product) >> 16);
	const uint32_t rd = (insn >> 16) & 15;
	if (insn & 0x20)
		r[b[rd]] = res;
	else
	{
		const int64_t sum = int64_t(int32_t(res)) + int32_t(r[b[(insn >> 12) & 15]]);
		if (sum > 0x7fffffff || sum < -0x7fffffffll - 1)
			r[16] |= Q;
		r[b[rd]] = uint32_t(sum);
	}
	return rd == 15;
}

bool op_clz(arm7_state *m, uint32_t insn)
{
	uint32_t *r = m->sArmRegister;
	const uint8_t *b = bank(m);
	const uint32_t v = r[b[insn & 15]];
	r[b[(insn >> 12) & 15]] = v == 0 ? 32 : uint32_t(__builtin_clz(v));
	return ((insn >> 12) & 15) == 15;
}

bool op_swp(arm7_state *m, uint32_t insn)
{
	uint32_t *r = m->sArmRegister;
	const uint8_t *b = bank(m);
	const uint32_t address = r[b[(insn >> 16) & 15]];
	const uint32_t source = r[b[insn & 15]];
	uint32_t old;
	if (insn & 0x00400000)
	{
		old = rd8(m, address);
		wr8(m, address, uint8_t(source));
	}
	else
	{
		old = rd32(m, address);
		wr32(m, address, source);
	}
	reg(m, (insn >> 12) & 15) = old;
	m->icount -= 1;
	return ((insn >> 12) & 15) == 15;
}

// BX, and BLX (register) on a version 5 core; the rest of their rows is
// MSR. The version 4 cores (ARM7, SA1110) have no BLX.
bool op_bx(arm7_state *m, uint32_t insn)
{
	const uint32_t form = insn & 0x0ffffff0;
	const bool blx = form == 0x012fff30 && m->arch_rev >= 5;
	if (form != 0x012fff10 && !blx)
		return op_psr(m, insn);
	uint32_t *r = m->sArmRegister;
	const uint32_t target = reg(m, insn & 15);
	if (blx)
		reg(m, 14) = r[15] + 4;
	if (target & 1)
	{
		r[16] |= T;
		r[15] = target - 1;
	}
	else
		r[15] = target;
	return true;
}

// Condition 1111: nothing runs on a version 4 core, and every form but
// BLX (immediate) into Thumb state does nothing on a version 5 one; it
// costs what a failed condition does.
__attribute__((noinline)) inline bool op_unconditional(arm7_state *m, uint32_t insn)
{
	uint32_t *r = m->sArmRegister;
	if (m->arch_rev >= 5 && (insn & 0x0e000000) == 0x0a000000)
	{
		reg(m, 14) = r[15] + 4;
		r[15] += 8 + (uint32_t(int32_t(insn << 8) >> 8) << 2) + ((insn >> 23) & 2);
		r[16] |= T;
		return true;
	}
	m->icount += 2;
	return false;
}

/* ----- transfers ----- */

// A post-indexed transfer whose W bit is set writes back the same way; the
// log says so.
__attribute__((noinline, cold)) inline void log_post_writeback(arm7_state *m, bool up)
{
	logerror(up ? "%08x:  RegisterWritebackIncrement %d %d %d\n" : "%08x:  RegisterWritebackDecrement %d %d %d\n",
	         m->sArmRegister[15], 0, 1, up ? 1 : 0);
}

// The address of a single or halfword transfer: pre-indexed with its
// write-back at once (R15 as a base without write-back reads +8), or the
// base of a post-indexed one (R15 +8).
template<bool Pre, bool Up, bool Wb>
DRUX_ALWAYS_INLINE inline uint32_t transfer_address(arm7_state *m, uint32_t rn, uint32_t offset)
{
	uint32_t *r = m->sArmRegister;
	const uint8_t *b = bank(m);
	if (!Pre)
		return rn == 15 ? r[15] + 8 : r[b[rn]];
	const uint32_t address = Up ? r[b[rn]] + offset : r[b[rn]] - offset;
	if (Wb)
		r[b[rn]] = address;
	return !Wb && rn == 15 ? address + 8 : address;
}

template<bool Up, bool Wb>
DRUX_ALWAYS_INLINE inline void post_writeback(arm7_state *m, uint32_t rn, uint32_t address, uint32_t offset)
{
	reg(m, rn) = Up ? address + offset : address - offset;
	if (Wb)
		log_post_writeback(m, Up);
}

// Halfword, signed and doubleword transfers; Bits = insn bits 24-20, Kind
// = bits 6-5 (1 unsigned halfword, 2 signed byte or LDRD/STRD, 3 signed
// halfword or STRD), both part of the table index. Inlined into its table
// entries: a polling loop's load is one call deep.
template<uint32_t Bits, uint32_t Kind>
DRUX_ALWAYS_INLINE inline bool op_halfword(arm7_state *m, uint32_t insn)
{
	constexpr bool pre = Bits & 0x10, up = Bits & 0x08, imm = Bits & 0x04, wb = Bits & 0x02, load = Bits & 0x01;
	constexpr uint32_t kind = Kind;
	uint32_t *r = m->sArmRegister;
	const uint8_t *b = bank(m);
	const uint32_t rn = (insn >> 16) & 15, rd = (insn >> 12) & 15;
	const uint32_t offset = imm ? (((insn >> 4) & 0xf0) | (insn & 15)) : r[b[insn & 15]];
	const uint32_t address = transfer_address<pre, up, wb>(m, rn, offset);
	if (load)
	{
		uint32_t value;
		if (kind == 2)
			value = uint32_t(int32_t(int8_t(rd8(m, address))));
		else
		{
			value = rd16(m, address);
			if (kind == 3)
				value = uint32_t(int32_t(int16_t(value)));
		}
		if (rd == 15)
		{
			r[15] = value + 8;
			if (kind != 1)
				m->icount -= 2;
		}
		else
			r[b[rd]] = value;
	}
	else
	{
		if (kind == 2)   // LDRD
		{
			const uint32_t lo = rd32(m, address), hi = rd32(m, address + 4);
			r[b[rd]] = lo;
			r[b[(rd + 1) & 15]] = hi;
		}
		else if (kind == 3)   // STRD
		{
			wr32(m, address, rd == 15 ? r[15] + 12 : r[b[rd]]);
			wr32(m, address + 4, r[b[(rd + 1) & 15]]);
		}
		else
		{
			wr16(m, address, uint16_t(rd == 15 ? r[15] + 12 : r[b[rd]]));
			m->icount += 1;
		}
	}
	if (!pre && rd != rn)
		post_writeback<up, wb>(m, rn, address, offset);
	const bool loads_pc = load ? rd == 15 : kind == 2 && rd >= 14;
	return loads_pc || (rn == 15 && (pre ? wb : rd != rn));
}

// LDR, STR, LDRB, STRB; Bits = insn bits 25-20.
template<uint32_t Bits>
bool op_single(arm7_state *m, uint32_t insn)
{
	constexpr bool regoff = Bits & 0x20, pre = Bits & 0x10, up = Bits & 0x08, byte = Bits & 0x04, wb = Bits & 0x02,
	               load = Bits & 0x01;
	uint32_t *r = m->sArmRegister;
	const uint8_t *b = bank(m);
	const uint32_t rn = (insn >> 16) & 15, rd = (insn >> 12) & 15;
	const uint32_t offset = regoff ? decode_shift(m, insn) : insn & 0xfff;
	const uint32_t address = transfer_address<pre, up, wb>(m, rn, offset);
	bool jumped = false;
	if (load)
	{
		const uint32_t value = byte ? rd8(m, address) : rd32(m, address);
		if (rd == 15)
		{
			r[15] = value;
			jumped = true;
			m->icount -= 2;
		}
		else
			r[b[rd]] = value;
	}
	else
	{
		const uint32_t value = rd == 15 ? r[15] + 12 : r[b[rd]];
		if (byte)
			wr8(m, address, uint8_t(value));
		else
			wr32(m, address, value);
		m->icount += 1;
	}
	if (!pre && rd != rn)
		post_writeback<up, wb>(m, rn, address, offset);
	return jumped || (rn == 15 && (pre ? wb : rd != rn));
}

// LDM, STM; Bits = insn bits 24-20.
template<uint32_t Bits>
bool op_block(arm7_state *m, uint32_t insn)
{
	constexpr bool pre = Bits & 0x10, up = Bits & 0x08, user = Bits & 0x04, wb = Bits & 0x02, load = Bits & 0x01;
	uint32_t *r = m->sArmRegister;
	const uint32_t list = insn & 0xffff, rn = (insn >> 16) & 15;
	const uint32_t count = uint32_t(__builtin_popcount(list));
	const uint32_t base = reg(m, rn);
	uint32_t address = up ? (pre ? base + 4 : base) : (pre ? base - 4 * count : base - 4 * count + 4);
	const bool pc_listed = (list & 0x8000) != 0;
	const uint32_t saved_cpsr = r[16];
	const bool user_bank = user && !pc_listed;
	if (user_bank)
	{
		logerror("%08x: User Bank Transfer not fully tested - please check if working properly!\n", r[15]);
		r[16] &= ~15u;
		mode_changed(m);
	}
	const uint8_t *b = bank(m);
	bool jumped = false;
	if (load)
	{
		address &= ~3u;
		for (uint32_t n = 0; n < 16; n++)
			if (list & (1u << n))
			{
				const uint32_t value = rd32(m, address);
				address += 4;
				if (n == 15)
				{
					r[15] = value;
					jumped = true;
				}
				else
					r[b[n]] = value;
			}
	}
	else
	{
		for (uint32_t n = 0; n < 16; n++)
			if (list & (1u << n))
			{
				wr32(m, address, n == 15 ? r[15] + 12 : r[b[n]]);
				address += 4;
			}
	}
	if (user_bank)
	{
		r[16] = (r[16] & ~15u) | (saved_cpsr & 15);
		mode_changed(m);
	}
	if (wb)
	{
		if (!up && load && rn == 15)
			logerror("%08x:  Illegal LDRM writeback to r15\n", r[15]);
		reg(m, rn) = up ? base + 4 * count : base - 4 * count;
	}
	if (jumped && user)
	{
		r[16] = reg(m, ARM7_SLOT_SPSR);
		mode_changed(m);
	}
	if (!load)
		m->icount += 3 - int32_t(count + 4);
	else if (up)
		m->icount += 3 - 1;
	else
		m->icount += 3 - int32_t(count + 2) - (pc_listed ? 1 : 0);
	return jumped || (wb && rn == 15);
}

template<bool Link>
uint32_t op_branch(arm7_state *m, uint32_t insn, uint32_t pc)
{
	if (Link)
		reg(m, 14) = pc + 4;
	return pc + 8 + (uint32_t(int32_t(insn << 8) >> 8) << 2);
}

bool op_coproc_transfer(arm7_state *m, uint32_t insn)
{
	const uint32_t rn = (insn >> 16) & 15;
	uint32_t &base = reg(m, rn);
	const uint32_t before = base;
	if (insn & 0x00100000)
	{
		if (arm7_coproc_dt_read_hook != nullptr)
			arm7_coproc_dt_read_hook(m, insn, &m->sArmRegister[rn], arm7_mem_read32);
		else
			logerror("%08x: Co-Processer Data Transfer executed, but no READ callback defined!\n", m->sArmRegister[15]);
	}
	else
	{
		if (arm7_coproc_dt_write_hook != nullptr)
			arm7_coproc_dt_write_hook(m, insn, &m->sArmRegister[rn], arm7_mem_write32);
		else
			logerror("%08x: Co-Processer Data Transfer executed, but no WRITE callback defined!\n", m->sArmRegister[15]);
	}
	if (!(insn & 0x00200000))
		reg(m, rn) = before;
	return false;
}

bool op_coproc(arm7_state *m, uint32_t insn)
{
	uint32_t *r = m->sArmRegister;
	if (!(insn & 0x10))
	{
		if (arm7_coproc_op_hook != nullptr)
			arm7_coproc_op_hook(m->device, insn, 0, 0);
		else
			logerror("%08x: Co-Processor Data Operation executed, but no callback defined!\n", r[15]);
		return false;
	}
	const uint32_t rd = (insn >> 12) & 15;
	m->cp_undefined = 0;
	if (insn & 0x00100000)
	{
		if (arm7_coproc_rt_read_hook == nullptr)
			logerror("%08x: Co-Processor Register Transfer executed, but no RT Read callback defined!\n", r[15]);
		else
		{
			const uint32_t value = arm7_coproc_rt_read_hook(m->device, insn, 0);
			if (m->cp_undefined)
				return undefined_instruction(m, "coprocessor", insn);
			reg(m, rd) = value;
			return rd == 15;
		}
	}
	else
	{
		if (arm7_coproc_rt_write_hook == nullptr)
			logerror("%08x: Co-Processor Register Transfer executed, but no RT Write callback defined!\n", r[15]);
		else
		{
			arm7_coproc_rt_write_hook(m->device, insn, reg(m, rd), 0);   // R15: its own address
			if (m->cp_undefined)
				return undefined_instruction(m, "coprocessor", insn);
		}
	}
	return false;
}

bool op_swi(arm7_state *m, uint32_t)
{
	m->pendingSwi = 1;
	check_exceptions(m);
	return true;
}

/* ----- the ARM dispatch table ----- */

// Index: insn bits 27-20 (high 8 bits) and 7-4 (low 4 bits).
enum arm_class { C_DATA, C_PSR, C_BX, C_CLZ, C_QARITH, C_SMULXY, C_SMULWY, C_HALFWORD, C_SWP, C_MUL, C_MULL,
                 C_SINGLE, C_BLOCK, C_BRANCH, C_COPROC_DT, C_COPROC, C_SWI };

constexpr arm_class classify(uint32_t idx)
{
	const uint32_t hi = idx >> 4, lo = idx & 15, top = hi >> 4;
	if (top >= 4)
		return top < 8 ? C_SINGLE : top < 10 ? C_BLOCK : top < 12 ? C_BRANCH : top < 14 ? C_COPROC_DT
		       : top == 14 ? C_COPROC : C_SWI;
	if (hi == 0x12 && (lo == 1 || lo == 3))
		return C_BX;
	if (hi == 0x16 && lo == 1)
		return C_CLZ;
	if ((hi == 0x10 || hi == 0x12 || hi == 0x14 || hi == 0x16) && lo == 5)
		return C_QARITH;
	if ((hi == 0x10 || hi == 0x14 || hi == 0x16) && (lo & 9) == 8)
		return C_SMULXY;
	if (hi == 0x12 && (lo & 0xb) == 0xa)
		return C_SMULWY;
	if (hi == 0x12 && (lo & 0xb) == 0x8)
		return C_SMULWY;
	if ((hi & 0xe0) == 0 && (lo & 9) == 9)
		return (lo & 6) != 0 ? C_HALFWORD : (hi & 0x10) ? C_SWP : !(hi & 0x08) ? C_MUL : C_MULL;
	if ((hi & 0x19) == 0x10)
		return C_PSR;
	return C_DATA;
}

/* ----- polling loops ----- */

// Whether the ARM instruction of a polling loop is one it may hold (noting
// what it writes, its base registers and whether it loads).
inline bool poll_arm_instruction(uint32_t insn, uint16_t &written, uint16_t &bases, bool &load)
{
	if ((insn >> 28) == 15)
		return false;
	const arm_class c = classify(((insn >> 16) & 0xff0) | ((insn >> 4) & 0xf));
	const uint32_t rd = (insn >> 12) & 15, rn = (insn >> 16) & 15;
	load = false;
	if (c == C_DATA)
	{
		if (rd == 15)
			return false;
		if (!is_test((insn >> 21) & 15))
			written = uint16_t(written | (1u << rd));
		return true;
	}
	const bool single_load = c == C_SINGLE && (insn & 0x03300000) == 0x01100000;      // imm, pre, no wb, load
	const bool halfword_load = c == C_HALFWORD && (insn & 0x01700000) == 0x01500000;  // pre, imm, no wb, load
	if ((!single_load && !halfword_load) || rd == 15)
		return false;
	load = true;
	written = uint16_t(written | (1u << rd));
	if (rn != 15)
		bases = uint16_t(bases | (1u << rn));
	return true;
}

// The same for a Thumb instruction: shifts, adds, moves, compares and ALU
// operations on the low registers, CMP of high registers, ADD to PC or SP,
// and the loads by immediate or register offset or from PC or SP.
inline bool poll_thumb_instruction(uint32_t op, uint16_t &written, uint16_t &bases, bool &load)
{
	const uint32_t rd = op & 7, rs = (op >> 3) & 7, r8 = (op >> 8) & 7;
	load = false;
	switch (op >> 11)
	{
		case 0x00: case 0x01: case 0x02: case 0x03:
			written = uint16_t(written | (1u << rd));
			return true;
		case 0x04: case 0x06: case 0x07: case 0x14: case 0x15:
			written = uint16_t(written | (1u << r8));
			return true;
		case 0x05:
			return true;
		case 0x08:
			if (op & 0x400)
				return ((op >> 8) & 3) == 1;   // CMP of high registers
			{
				const uint32_t alu = (op >> 6) & 15;
				if (alu != 0x8 && alu != 0xa && alu != 0xb)
					written = uint16_t(written | (1u << rd));
			}
			return true;
		case 0x09:
			load = true;
			written = uint16_t(written | (1u << r8));
			return true;
		case 0x0a: case 0x0b:
			if (((op >> 9) & 7) < 3)
				return false;
			load = true;
			written = uint16_t(written | (1u << rd));
			bases = uint16_t(bases | (1u << rs) | (1u << ((op >> 6) & 7)));
			return true;
		case 0x0d: case 0x0f: case 0x11:
			load = true;
			written = uint16_t(written | (1u << rd));
			bases = uint16_t(bases | (1u << rs));
			return true;
		case 0x13:
			load = true;
			written = uint16_t(written | (1u << r8));
			bases = uint16_t(bases | (1u << 13));
			return true;
		default:
			return false;
	}
}

// Decodes the loop from head to the branch at pc into m->poll: pollable if
// every instruction before the branch is one poll_arm_instruction or
// poll_thumb_instruction takes, with at least one load and no base the loop
// writes.
__attribute__((noinline)) inline void poll_decode(arm7_state *m, uint32_t head, uint32_t pc, bool thumb)
{
	arm7_poll &p = m->poll;
	const uint32_t size = thumb ? 2 : 4;
	p.branch = pc;
	p.head = head;
	p.thumb = uint8_t(thumb);
	p.pollable = 0;
	p.armed = 0;
	p.words = uint8_t((pc - head) / size + 1);
	p.loads = 0;
	p.written = 0;
	uint16_t bases = 0;
	for (uint32_t i = 0; i < p.words; i++)
		p.word[i] = thumb ? direct_read_decrypted_word(m->program, head + 2 * i)
		                  : direct_read_decrypted_dword(m->program, head + 4 * i);
	for (uint32_t i = 0; i + 1 < p.words; i++)
	{
		bool load;
		if (!(thumb ? poll_thumb_instruction(p.word[i], p.written, bases, load)
		            : poll_arm_instruction(p.word[i], p.written, bases, load)))
			return;
		if (load)
		{
			if (p.loads == 4)
				return;
			p.load[p.loads++] = i;
		}
	}
	p.pollable = uint8_t(p.loads != 0 && (bases & p.written) == 0);
}

// The address of a load that poll_decode accepted, at index i of the loop.
inline uint32_t poll_load_address(arm7_state *m, uint32_t i)
{
	const uint32_t insn = m->poll.word[i];
	if (m->poll.thumb)
	{
		const uint32_t at = m->poll.head + 2 * i, rs = (insn >> 3) & 7, imm5 = (insn >> 6) & 31;
		switch (insn >> 11)
		{
			case 0x09: return (at & ~2u) + (insn & 0xff) * 4 + 4;
			case 0x0a: case 0x0b: return reg(m, rs) + reg(m, (insn >> 6) & 7);
			case 0x0d: return reg(m, rs) + imm5 * 4;
			case 0x0f: return reg(m, rs) + imm5;
			case 0x11: return reg(m, rs) + imm5 * 2;
			default: return reg(m, 13) + (insn & 0xff) * 4;
		}
	}
	const uint32_t rn = (insn >> 16) & 15;
	const uint32_t base = rn == 15 ? m->poll.head + 4 * i + 8 : reg(m, rn);
	const uint32_t offset = (insn & 0x04000000) ? insn & 0xfff : ((insn >> 4) & 0xf0) | (insn & 15);
	return (insn & 0x00800000) ? base + offset : base - offset;
}

// A backward branch at pc to head taken, with polling on: the loop's
// registers compared with the last pass's. A pass that left them as it found
// them repeats until a read value changes, which is not before the slice
// ends; every whole pass that ends with cycles left is charged here, so
// that the loop leaves at the same cycle in the same state. A pass runs
// whole while the instruction before its branch ends with cycles left:
// early is what the branch was charged before its handler (Thumb 2, ARM 0).
__attribute__((noinline)) inline void poll_branch(arm7_state *m, uint32_t head, uint32_t pc, bool thumb)
{
	arm7_poll &p = m->poll;
	// only a loop in the fetch's direct range: reading it there has no effect
	// (a refresh of the range may call the machine's direct-update hook)
	const direct_access_data &direct = m->program->direct;
	if (head < direct.bytestart || pc > direct.byteend || direct.byteend - pc < (thumb ? 1u : 3u))
		return;
	if (p.branch != pc || p.head != head || p.thumb != uint8_t(thumb))
		poll_decode(m, head, pc, thumb);
	if (!p.pollable)
		return;
	const uint32_t cpsr = m->sArmRegister[16];
	bool same = p.armed && cpsr == p.cpsr;
	for (uint32_t w = p.written; same && w != 0; w &= w - 1)
		same = reg(m, uint32_t(__builtin_ctz(w))) == p.regs[__builtin_ctz(w)];
	const int32_t pass = p.icount - m->icount, early = thumb ? 2 : 0;
	if (same && pass > 3 && m->icount - 1 + early >= pass)
	{
		bool quiet = true;
		for (uint32_t i = 0; quiet && i < p.words; i++)
			quiet = (thumb ? direct_read_decrypted_word(m->program, head + 2 * i)
			               : direct_read_decrypted_dword(m->program, head + 4 * i)) == p.word[i];
		if (!quiet)   // the code changed since it was decoded
		{
			poll_decode(m, head, pc, thumb);
			if (!p.pollable)
				return;
		}
		for (uint32_t i = 0; quiet && i < p.loads; i++)
			quiet = m->quiet_read(m->device, poll_load_address(m, p.load[i]));
		if (quiet)
			m->icount -= (m->icount - 1 + early) / pass * pass;
	}
	for (uint32_t w = p.written; w != 0; w &= w - 1)
		p.regs[__builtin_ctz(w)] = reg(m, uint32_t(__builtin_ctz(w)));
	p.cpsr = cpsr;
	p.icount = m->icount;
	p.armed = 1;
}

// Under a condition other than AL: taken or not is a host branch, which a
// loop counter makes predictable. With polling on, a short backward branch
// goes by poll_branch; one not taken leaves its loop.
template<bool Link>
uint32_t op_branch_conditional(arm7_state *m, uint32_t insn, uint32_t pc)
{
	if (condition_passes(insn >> 28, m->sArmRegister[16] >> 28))
	{
		const uint32_t target = op_branch<Link>(m, insn, pc);
		if (!Link && __builtin_expect(m->poll_enabled, 0) && pc - target < 32)
			poll_branch(m, target, pc, false);
		return target;
	}
	if (__builtin_expect(pc == m->poll.branch, 0))
		m->poll.armed = 0;
	m->icount += 2;
	return pc + 4;
}

// A handler that answers whether it wrote R15, as a table entry.
template<handler H>
uint32_t step(arm7_state *m, uint32_t insn, uint32_t pc)
{
	if (__builtin_expect(!H(m, insn), 1))
		return pc + 4;
	return jumped_to(m);
}

template<uint32_t Idx>
constexpr handler pick()
{
	constexpr uint32_t hi = Idx >> 4;
	constexpr arm_class c = classify(Idx);
	if constexpr (c == C_PSR) return &op_psr;
	else if constexpr (c == C_BX) return &op_bx;
	else if constexpr (c == C_CLZ) return &op_clz;
	else if constexpr (c == C_QARITH) return &op_qarith;
	else if constexpr (c == C_SMULXY) return &op_smulxy;
	else if constexpr (c == C_SMULWY) return &op_smulwy;
	else if constexpr (c == C_HALFWORD) return &op_halfword<hi & 0x1f, ((Idx & 15) >> 1) & 3>;
	else if constexpr (c == C_SWP) return &op_swp;
	else if constexpr (c == C_MUL) return &op_mul;
	else if constexpr (c == C_MULL) return &op_mull;
	else if constexpr (c == C_SINGLE) return &op_single<hi & 0x3f>;
	else if constexpr (c == C_BLOCK) return &op_block<hi & 0x1f>;
	else if constexpr (c == C_COPROC_DT) return &op_coproc_transfer;
	else if constexpr (c == C_COPROC) return &op_coproc;
	else return &op_swi;
}

// Any other instruction under a condition other than AL (or NV, which the
// loop takes apart): the condition first.
template<handler H>
bool conditional(arm7_state *m, uint32_t insn)
{
	if (condition_passes(insn >> 28, m->sArmRegister[16] >> 28))
		return H(m, insn);
	m->icount += 2;
	return false;
}

// The entry at Idx, for AL (Conditional false) or the other conditions.
template<uint32_t Idx, bool Conditional>
constexpr arm_step pick_step()
{
	constexpr uint32_t hi = Idx >> 4, lo = Idx & 15;
	constexpr arm_class c = classify(Idx);
	if constexpr (c == C_DATA)
	{
		constexpr uint32_t op = (hi >> 1) & 15;
		constexpr bool s = (hi & 1) != 0, imm = (hi & 0x20) != 0, regshift = !imm && (lo & 1) != 0;
		constexpr uint32_t sh = imm ? 0 : (lo >> 1) & 3;
		if constexpr (Conditional)
			return &op_data_conditional<op, s, imm, sh, regshift>;
		else
			return &op_data<op, s, imm, sh, regshift>;
	}
	else if constexpr (c == C_BRANCH)
		return Conditional ? &op_branch_conditional<(hi & 0x10) != 0> : &op_branch<(hi & 0x10) != 0>;
	else if constexpr (Conditional)
		return &step<&conditional<pick<Idx>()>>;
	else
		return &step<pick<Idx>()>;
}

template<bool Conditional, size_t... Is>
constexpr std::array<arm_step, sizeof...(Is)> make_arm_table(std::index_sequence<Is...>)
{
	return { { pick_step<uint32_t(Is), Conditional>()... } };
}

// By the condition field: AL, then the others.
constexpr std::array<arm_step, 4096> arm_table = make_arm_table<false>(std::make_index_sequence<4096>());
constexpr std::array<arm_step, 4096> arm_conditional_table =
    make_arm_table<true>(std::make_index_sequence<4096>());
// Condition 1111.
constexpr arm_step arm_unconditional = &step<&op_unconditional>;
static_assert(classify(0x121) == C_BX && classify(0x161) == C_CLZ && classify(0x009) == C_MUL &&
              classify(0x089) == C_MULL && classify(0x109) == C_SWP && classify(0x01b) == C_HALFWORD &&
              classify(0x120) == C_PSR && classify(0x320) == C_PSR && classify(0x3a0) == C_DATA &&
              classify(0x108) == C_SMULXY && classify(0x12a) == C_SMULWY && classify(0x105) == C_QARITH,
              "ARM decode order");

/* ----- Thumb ----- */

// Base-charge adjustment by instruction bits 15-8 (3 minus it is taken).
constexpr std::array<uint8_t, 256> make_thumb_cycles()
{
	std::array<uint8_t, 256> t{};
	for (uint32_t h = 0; h < 256; h++)
	{
		uint8_t v = 1;
		if (h >= 0x47 && h <= 0x4f) v = 3;
		else if (h >= 0x50 && h <= 0x55) v = 2;
		else if (h >= 0x56 && h <= 0x5f) v = 3;
		else if (h >= 0x60 && h <= 0x9f) v = (h & 0x08) ? 3 : 2;
		else if (h >= 0xa0 && h <= 0xaf) v = 3;
		else if (h == 0xb4 || h == 0xb5 || h == 0xbc) v = 2;
		else if (h == 0xbd) v = 4;
		else if (h >= 0xc0 && h <= 0xcf) v = 2;
		else if (h == 0xdf) v = 3;
		else if (h >= 0xe0 && h <= 0xef) v = 3;
		else if (h >= 0xf0) v = 2;
		t[h] = v;
	}
	return t;
}
constexpr std::array<uint8_t, 256> thumb_cycles = make_thumb_cycles();
static_assert(thumb_cycles[0x46] == 1 && thumb_cycles[0x47] == 3 && thumb_cycles[0x6f] == 3 && thumb_cycles[0x97] == 2 &&
              thumb_cycles[0xbd] == 4 && thumb_cycles[0xde] == 1 && thumb_cycles[0xdf] == 3, "Thumb cycle table");

inline void set_nz(arm7_state *m, uint32_t v)
{
	m->sArmRegister[16] = (m->sArmRegister[16] & ~(N | Z)) | nz(v);
}

inline void set_nzc(arm7_state *m, uint32_t v, uint32_t c)
{
	m->sArmRegister[16] = (m->sArmRegister[16] & ~(N | Z | C)) | nz(v) | (c << 29);
}

inline void set_nzcv(arm7_state *m, uint32_t flags)
{
	m->sArmRegister[16] = (m->sArmRegister[16] & ~(N | Z | C | V)) | flags;
}

inline void thumb_bx(arm7_state *m, uint32_t target)
{
	uint32_t *r = m->sArmRegister;
	if (target & 1)
		r[15] = target & ~1u;
	else
	{
		r[16] &= ~T;
		r[15] = target + ((target & 2) ? 2 : 0);
	}
}

inline bool thumb_execute(arm7_state *m, uint32_t op)
{
	uint32_t *r = m->sArmRegister;
	const uint8_t *b = bank(m);
	const uint32_t pc = r[15];
	const uint32_t carry = (r[16] >> 29) & 1;
	const uint32_t rd = op & 7, rs = (op >> 3) & 7;
	switch (op >> 11)
	{
		case 0x00: case 0x01: case 0x02:   // LSL, LSR, ASR #n
		{
			uint32_t c = carry;
			const uint32_t n = (op >> 6) & 31, v = r[b[rs]];
			uint32_t res;
			switch (op >> 11)
			{
				case 0: res = shift_imm<0>(v, n, c); break;
				case 1: res = shift_imm<1>(v, n, c); break;
				default: res = shift_imm<2>(v, n, c); break;
			}
			r[b[rd]] = res;
			set_nzc(m, res, c);
			break;
		}
		case 0x03:   // ADD/SUB register or imm3
		{
			const uint32_t a = r[b[rs]], operand = (op & 0x400) ? (op >> 6) & 7 : r[b[(op >> 6) & 7]];
			uint32_t res;
			set_nzcv(m, (op & 0x200) ? sub_flags(a, operand, res) : add_flags(a, operand, res));
			r[b[rd]] = res;
			break;
		}
		case 0x04: case 0x05: case 0x06: case 0x07:   // MOV, CMP, ADD, SUB #imm8
		{
			const uint32_t d = (op >> 8) & 7, imm = op & 0xff;
			uint32_t res;
			switch ((op >> 11) & 3)
			{
				case 0: r[b[d]] = imm; set_nz(m, imm); break;
				case 1: set_nzcv(m, sub_flags(r[b[d]], imm, res)); break;
				case 2: set_nzcv(m, add_flags(r[b[d]], imm, res)); r[b[d]] = res; break;
				default: set_nzcv(m, sub_flags(r[b[d]], imm, res)); r[b[d]] = res; break;
			}
			break;
		}
		case 0x08:
			if (!(op & 0x400))   // ALU operations
			{
				uint32_t &dst = r[b[rd]];
				const uint32_t a = dst, s = r[b[rs]];
				uint32_t res;
				switch ((op >> 6) & 15)
				{
					case 0x0: dst = a & s; set_nz(m, dst); break;
					case 0x1: dst = a ^ s; set_nz(m, dst); break;
					case 0x2: { uint32_t c = carry; dst = shift_reg<0>(a, s & 0xff, c); set_nzc(m, dst, c); break; }
					case 0x3: { uint32_t c = carry; dst = shift_reg<1>(a, s & 0xff, c); set_nzc(m, dst, c); break; }
					case 0x4: { uint32_t c = carry; dst = shift_reg<2>(a, s & 0xff, c); set_nzc(m, dst, c); break; }
					case 0x5: set_nzcv(m, add_flags(a, s, carry, res)); dst = res; break;
					case 0x6: set_nzcv(m, sub_flags(a, s, carry ^ 1, res)); dst = res; break;
					case 0x7:
					{
						const uint32_t n = s & 31;
						dst = ror32(a, n);
						set_nzc(m, dst, (a >> ((n + 31) & 31)) & 1);
						break;
					}
					case 0x8: set_nz(m, a & s); break;
					case 0x9: set_nzcv(m, sub_flags(0, s, res)); dst = res; break;
					case 0xa: set_nzcv(m, sub_flags(a, s, res)); break;
					case 0xb: set_nzcv(m, add_flags(a, s, res)); break;
					case 0xc: dst = a | s; set_nz(m, dst); break;
					case 0xd: dst = a * s; set_nz(m, dst); break;
					case 0xe: dst = a & ~s; set_nz(m, dst); break;
					default: dst = ~s; set_nz(m, dst); break;
				}
				return false;
			}
			else   // high registers and BX
			{
				const uint32_t h = (op >> 6) & 3, d = rd | ((op >> 4) & 8), s = rs | ((op >> 3) & 8);
				switch ((op >> 8) & 3)
				{
					case 0:   // ADD
						if (h == 0)
						{
							return undefined_instruction(m, "Thumb", op);
						}
						{
							const uint32_t value = s == 15 ? pc + 4 : r[b[s]];
							if (d == 15)
							{
								r[15] = pc + 4 + value;
								return true;
							}
							r[b[d]] += value;
						}
						break;
					case 1:   // CMP
					{
						uint32_t res;
						set_nzcv(m, sub_flags(r[b[d]], r[b[s]], res));
						break;
					}
					case 2:   // MOV
						if (h == 0)
						{
							return undefined_instruction(m, "Thumb", op);
						}
						{
							const uint32_t value = s == 15 ? pc + 4 : r[b[s]];
							if (d == 15)
							{
								r[15] = value & ~1u;
								return true;
							}
							r[b[d]] = value;
						}
						break;
					default:   // BX
						if (op & 0x80)
						{
							return undefined_instruction(m, "Thumb", op);
						}
						thumb_bx(m, s == 15 ? pc + 2 : r[b[s]]);
						return true;
				}
				return false;
			}
		case 0x09:   // LDR Rd, [PC, #imm]
			r[b[(op >> 8) & 7]] = rd32(m, (pc & ~2u) + (op & 0xff) * 4 + 4);
			break;
		case 0x0a: case 0x0b:   // register offset
		{
			const uint32_t address = r[b[rs]] + r[b[(op >> 6) & 7]];
			switch ((op >> 9) & 7)
			{
				case 0: wr32(m, address, r[b[rd]]); break;
				case 1: wr16(m, address, uint16_t(r[b[rd]])); break;
				case 2: wr8(m, address, uint8_t(r[b[rd]])); break;
				case 3: r[b[rd]] = uint32_t(int32_t(int8_t(rd8(m, address)))); break;
				case 4: r[b[rd]] = rd32(m, address); break;
				case 5: r[b[rd]] = rd16(m, address); break;
				case 6: r[b[rd]] = rd8(m, address); break;
				default: r[b[rd]] = uint32_t(int32_t(int16_t(rd16(m, address)))); break;
			}
			break;
		}
		case 0x0c: wr32(m, r[b[rs]] + ((op >> 6) & 31) * 4, r[b[rd]]); break;
		case 0x0d: r[b[rd]] = rd32(m, r[b[rs]] + ((op >> 6) & 31) * 4); break;
		case 0x0e: wr8(m, r[b[rs]] + ((op >> 6) & 31), uint8_t(r[b[rd]])); break;
		case 0x0f: r[b[rd]] = rd8(m, r[b[rs]] + ((op >> 6) & 31)); break;
		case 0x10: wr16(m, r[b[rs]] + ((op >> 6) & 31) * 2, uint16_t(r[b[rd]])); break;
		case 0x11: r[b[rd]] = rd16(m, r[b[rs]] + ((op >> 6) & 31) * 2); break;
		case 0x12: wr32(m, r[b[13]] + (op & 0xff) * 4, r[b[(op >> 8) & 7]]); break;
		case 0x13: r[b[(op >> 8) & 7]] = rd32(m, r[b[13]] + (op & 0xff) * 4); break;
		case 0x14: r[b[(op >> 8) & 7]] = ((pc + 4) & ~2u) + (op & 0xff) * 4; break;
		case 0x15: r[b[(op >> 8) & 7]] = r[b[13]] + (op & 0xff) * 4; break;
		case 0x16: case 0x17:
			switch ((op >> 8) & 15)
			{
				case 0x0:
				{
					const uint32_t amount = (op & 0x7f) * 4;
					r[b[13]] = (op & 0x80) ? r[b[13]] - amount : r[b[13]] + amount;
					break;
				}
				case 0x4: case 0x5:   // PUSH
				{
					uint32_t &sp = r[b[13]];
					if (op & 0x100)
					{
						sp -= 4;
						wr32(m, sp, r[b[14]]);
					}
					for (int n = 7; n >= 0; n--)
						if (op & (1u << n))
						{
							sp -= 4;
							wr32(m, sp, r[b[n]]);
						}
					break;
				}
				case 0xc: case 0xd:   // POP
				{
					for (uint32_t n = 0; n < 8; n++)
						if (op & (1u << n))
						{
							const uint32_t value = rd32(m, r[b[13]]);
							r[b[n]] = value;
							r[b[13]] += 4;
						}
					if (op & 0x100)
					{
						const uint32_t value = rd32(m, r[b[13]]);
						r[b[13]] += 4;
						r[15] = value & ~1u;
						return true;
					}
					break;
				}
				default:
					return undefined_instruction(m, "Thumb", op);
			}
			break;
		case 0x18:   // STMIA
		{
			const uint32_t n = (op >> 8) & 7;
			uint32_t address = r[b[n]] & ~3u;
			for (uint32_t i = 0; i < 8; i++)
				if (op & (1u << i))
				{
					wr32(m, address, r[b[i]]);
					address += 4;
				}
			r[b[n]] = address;
			break;
		}
		case 0x19:   // LDMIA
		{
			const uint32_t n = (op >> 8) & 7;
			uint32_t address = r[b[n]] & ~3u;
			for (uint32_t i = 0; i < 8; i++)
				if (op & (1u << i))
				{
					r[b[i]] = rd32(m, address);
					address += 4;
				}
			if (!(op & (1u << n)))
				r[b[n]] = address;
			break;
		}
		case 0x1a: case 0x1b:   // B{cond}, SWI
		{
			const uint32_t cond = (op >> 8) & 15;
			if (cond == 0xf)
			{
				m->pendingSwi = 1;
				check_exceptions(m);
				return true;
			}
			if (cond == 0xe)
			{
				return undefined_instruction(m, "Thumb", op);
			}
			if (!condition_passes(cond, r[16] >> 28))
			{
				if (__builtin_expect(pc == m->poll.branch, 0))
					m->poll.armed = 0;
				return false;
			}
			r[15] = pc + 4 + (uint32_t(int32_t(int8_t(op & 0xff))) << 1);
			if (__builtin_expect(m->poll_enabled, 0) && pc - r[15] < 16)
				poll_branch(m, r[15], pc, true);
			return true;
		}
		case 0x1c:   // B
			r[15] = pc + 4 + (uint32_t(int32_t(op << 21) >> 20));
			return true;
		case 0x1d:   // BLX, second half: into ARM state
		{
			const uint32_t target = (r[b[14]] + (op & 0x7ff) * 2) & ~3u;
			r[b[14]] = (pc + 2) | 1;
			r[16] &= ~T;
			r[15] = target;
			return true;
		}
		case 0x1e:   // BL, first half
			r[b[14]] = pc + 4 + (uint32_t(int32_t(op << 21) >> 9));
			break;
		default:   // BL, second half
		{
			const uint32_t target = r[b[14]] + (op & 0x7ff) * 2;
			r[b[14]] = (pc + 2) | 1;
			r[15] = target;
			return true;
		}
	}
	return false;
}

} // namespace arm7_core
