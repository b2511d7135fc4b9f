// spc700.cpp - the Sony SPC700 CPU core.
//
// The registers stay in the state record, so memory handlers always see the
// current PC. Every instruction is charged from the cycle table when it
// starts; taken branches add 2.
#include "emu/cpu/spc700/spc700.h"
#include "emu/cpu/spc700/spc700dasm.h"
#include "emu/cpu/cpucore.h"

#include "emu/debug/debugcpu.h"
#include "emu/emucore.h"
#include "emu/forceinline.h"
#include "emu/machine.h"

#include <cstdio>
#include <cstring>

namespace {

// The helpers below depend on the bit positions, not just the names: C must be bit 0, as shifts
// move a result bit straight into it, and N must be bit 7, as set_nz copies v & 0x80.
constexpr uint8_t CF = SPC700_FLAG_C, ZF = SPC700_FLAG_Z, IF = SPC700_FLAG_I, HF = SPC700_FLAG_H, BF = SPC700_FLAG_B,
                  PF = SPC700_FLAG_P, VF = SPC700_FLAG_V, NF = SPC700_FLAG_N;

// Base cycles; branches at their not-taken count (BRA too: it is always taken).
// clang-format off
constexpr uint8_t cycles_op[256] = {
	/*      0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F */
	/* 0 */ 2, 8, 4, 5, 3, 4, 3, 6, 2, 6, 5, 4, 5, 4, 6, 8,
	/* 1 */ 2, 8, 4, 5, 4, 5, 5, 6, 5, 5, 6, 5, 2, 2, 4, 6,
	/* 2 */ 2, 8, 4, 5, 3, 4, 3, 6, 2, 6, 5, 4, 5, 4, 5, 2,
	/* 3 */ 2, 8, 4, 5, 4, 5, 5, 6, 5, 5, 6, 5, 2, 2, 3, 8,
	/* 4 */ 2, 8, 4, 5, 3, 4, 3, 6, 2, 6, 4, 4, 5, 4, 6, 6,
	/* 5 */ 2, 8, 4, 5, 4, 5, 5, 6, 5, 5, 4, 5, 2, 2, 4, 3,
	/* 6 */ 2, 8, 4, 5, 3, 4, 3, 6, 2, 6, 4, 4, 5, 4, 5, 5,
	/* 7 */ 2, 8, 4, 5, 4, 5, 5, 6, 5, 5, 5, 5, 2, 2, 3, 6,
	/* 8 */ 2, 8, 4, 5, 3, 4, 3, 6, 2, 6, 5, 4, 5, 2, 4, 5,
	/* 9 */ 2, 8, 4, 5, 4, 5, 5, 6, 5, 5, 5, 5, 2, 2,12, 5,
	/* A */ 3, 8, 4, 5, 3, 4, 3, 6, 2, 6, 4, 4, 5, 2, 4, 4,
	/* B */ 2, 8, 4, 5, 4, 5, 5, 6, 5, 5, 5, 5, 2, 2, 3, 4,
	/* C */ 3, 8, 4, 5, 4, 5, 4, 7, 2, 5, 6, 4, 5, 2, 4, 9,
	/* D */ 2, 8, 4, 5, 5, 6, 6, 7, 4, 5, 5, 5, 2, 2, 6, 3,
	/* E */ 2, 8, 4, 5, 3, 4, 3, 6, 2, 4, 5, 3, 4, 3, 4, 3,
	/* F */ 2, 8, 4, 5, 4, 5, 5, 6, 3, 4, 5, 4, 2, 2, 4, 3
};
// clang-format on
static_assert(cycles_op[0x9e] == 12 && cycles_op[0xcf] == 9 && cycles_op[0x3f] == 8 && cycles_op[0xfa] == 5 &&
                  cycles_op[0x2f] + 2 == 4,
              "DIV, MUL, CALL, MOV dd,ds and BRA");

// Charged by branch on top of the table entry, so BRA costs 2 + 2 = 4.
constexpr int32_t EXTRA_BRANCH = 2;

// The cast is unchecked, so the device must be one whose context was created for this core.
inline spc700_state *get_safe_token(running_device *device)
{
	return static_cast<spc700_state *>(cpu_get_context(device));
}

/* ----- memory ----- */

const auto no_sync = []() DRUX_ALWAYS_INLINE {};

// Masking to 16 bits lets callers pass address + 1 or an indexed sum unreduced; FFFFh + 1 reads
// address 0000h.
DRUX_ALWAYS_INLINE inline uint8_t rd(spc700_state *s, uint32_t address)
{
	return memory_read_byte_8le(s->program, address & 0xffff);
}

// Takes the same 16-bit wrap as rd.
DRUX_ALWAYS_INLINE inline void wr(spc700_state *s, uint32_t address, uint8_t data)
{
	memory_write_byte_8le(s->program, address & 0xffff, data);
}

// The next operand byte.
DRUX_ALWAYS_INLINE inline uint8_t imm(spc700_state *s)
{
	// The PC moves on after every operand byte, so operands have to be consumed in exactly the
	// order they are stored.
	const uint8_t v = cpu_fetch_byte_synced<false>(s->program, s->pc, no_sync, no_sync);
	s->pc = uint16_t(s->pc + 1);
	return v;
}

// The low byte gets its own statement because C++ does not fix which side of the | is evaluated
// first, and each imm call moves the PC.
DRUX_ALWAYS_INLINE inline uint16_t imm16(spc700_state *s)
{
	const uint16_t lo = imm(s);
	return uint16_t(lo | imm(s) << 8);
}

// The P flag selects page 0 or page 1, and the offset wraps inside that page. F0h + X of 20h is
// 110h, which becomes 0010h with P clear and 0110h with P set.
DRUX_ALWAYS_INLINE inline uint32_t dp(spc700_state *s, uint32_t offset)
{
	return ((s->psw & PF) ? 0x100 : 0) | (offset & 0xff);
}

// A 16-bit word in the direct page: the high byte wraps within the page.
DRUX_ALWAYS_INLINE inline uint16_t rd_dp16(spc700_state *s, uint32_t offset)
{
	// With offset FFh the low byte comes from the end of the page and the high byte from its
	// start.
	const uint16_t lo = rd(s, dp(s, offset));
	return uint16_t(lo | rd(s, dp(s, offset + 1)) << 8);
}

// Unlike rd_dp16, this crosses page boundaries and wraps only at the end of the 64K space.
DRUX_ALWAYS_INLINE inline uint16_t rd16(spc700_state *s, uint32_t address)
{
	const uint16_t lo = rd(s, address);
	return uint16_t(lo | rd(s, address + 1) << 8);
}

// The stack stays in 0100h-01FFh. SP points at the next free byte, so the write comes before the
// decrement, and SP wraps from 00h to FFh.
DRUX_ALWAYS_INLINE inline void push(spc700_state *s, uint8_t v)
{
	wr(s, 0x100 | s->sp, v);
	s->sp = uint8_t(s->sp - 1);
}

// Mirrors push: increment first, then read.
DRUX_ALWAYS_INLINE inline uint8_t pop(spc700_state *s)
{
	s->sp = uint8_t(s->sp + 1);
	return rd(s, 0x100 | s->sp);
}

// Pushes the return address high byte first, so that RET pops the low byte first. The PC must
// already be past the whole instruction, which is why callers fetch the target before calling
// this.
DRUX_ALWAYS_INLINE inline void call(spc700_state *s, uint16_t target)
{
	push(s, uint8_t(s->pc >> 8));
	push(s, uint8_t(s->pc));
	s->pc = target;
}

/* ----- operand addresses ----- */

DRUX_ALWAYS_INLINE inline uint32_t ea_dp(spc700_state *s) { return dp(s, imm(s)); }
// These helpers fetch their operand bytes and so move the PC: call each one exactly once per
// operand. The index is added before dp reduces the sum, so d+X stays in the direct page.
DRUX_ALWAYS_INLINE inline uint32_t ea_dpx(spc700_state *s) { return dp(s, imm(s) + s->x); }
DRUX_ALWAYS_INLINE inline uint32_t ea_dpy(spc700_state *s) { return dp(s, imm(s) + s->y); }
DRUX_ALWAYS_INLINE inline uint32_t ea_abs(spc700_state *s) { return imm16(s); }
// Absolute indexing wraps at 64K rather than in a page.
DRUX_ALWAYS_INLINE inline uint32_t ea_absx(spc700_state *s) { return (imm16(s) + s->x) & 0xffff; }
DRUX_ALWAYS_INLINE inline uint32_t ea_absy(spc700_state *s) { return (imm16(s) + s->y) & 0xffff; }
// The register forms read no operand byte; X or Y is the offset in the current direct page.
DRUX_ALWAYS_INLINE inline uint32_t ea_ix(spc700_state *s) { return dp(s, s->x); }
DRUX_ALWAYS_INLINE inline uint32_t ea_iy(spc700_state *s) { return dp(s, s->y); }
// Here X is added before the pointer is read, so it selects which pointer to use; the pointer
// itself may lead anywhere in memory.
DRUX_ALWAYS_INLINE inline uint32_t ea_idpx(spc700_state *s) { return rd_dp16(s, imm(s) + s->x); }
// Here Y is added after the pointer is read, so it offsets the final address. With a pointer of
// 12F0h and Y of 20h the result is 1310h.
DRUX_ALWAYS_INLINE inline uint32_t ea_idpy(spc700_state *s) { return (rd_dp16(s, imm(s)) + s->y) & 0xffff; }

/* ----- flags and arithmetic ----- */

DRUX_ALWAYS_INLINE inline void set_nz(spc700_state *s, uint8_t v)
{
	// Touches N and Z only, so callers may set C, V and H before or after it.
	s->psw = uint8_t((s->psw & ~(NF | ZF)) | (v & 0x80) | (v == 0 ? ZF : 0));
}

// N comes from bit 15, and Z needs all sixteen bits to be zero.
DRUX_ALWAYS_INLINE inline void set_nz16(spc700_state *s, uint16_t v)
{
	s->psw = uint8_t((s->psw & ~(NF | ZF)) | ((v >> 8) & 0x80) | (v == 0 ? ZF : 0));
}

DRUX_ALWAYS_INLINE inline uint8_t op_adc(spc700_state *s, uint8_t a, uint8_t b)
{
	// The sum is kept in 32 bits so that the carry out survives as a value above FFh.
	const uint32_t r = uint32_t(a) + b + (s->psw & CF);
	// a ^ b ^ r exposes the carry into each bit, so bit 4 gives H. V is set when both operands
	// have the same sign and the result has the other: 50h + 50h = A0h sets V but not C.
	s->psw = uint8_t((s->psw & ~(VF | HF | CF)) | (r > 0xff ? CF : 0) | ((a ^ b ^ r) & 0x10 ? HF : 0) |
	                 ((~(a ^ b) & (a ^ r) & 0x80) ? VF : 0));
	set_nz(s, uint8_t(r));
	return uint8_t(r);
}

// Subtraction is addition of the complement with C as "no borrow". With C set, 50h - 30h is 50h +
// CFh + 1 = 120h: the result is 20h and C stays set.
DRUX_ALWAYS_INLINE inline uint8_t op_sbc(spc700_state *s, uint8_t a, uint8_t b) { return op_adc(s, a, uint8_t(~b)); }

// Ignores the incoming carry, changes only C, N and Z, and returns nothing. C set means a >= b as
// unsigned values.
DRUX_ALWAYS_INLINE inline void op_cmp(spc700_state *s, uint8_t a, uint8_t b)
{
	const int32_t r = int32_t(a) - b;
	s->psw = uint8_t((s->psw & ~CF) | (r >= 0 ? CF : 0));
	set_nz(s, uint8_t(r));
}

// The logic operations leave C, V and H alone. They share the (state, a, b) signature with op_adc
// so that ALU_ROW can take any of them as its function.
DRUX_ALWAYS_INLINE inline uint8_t op_and(spc700_state *s, uint8_t a, uint8_t b) { set_nz(s, uint8_t(a & b)); return uint8_t(a & b); }
DRUX_ALWAYS_INLINE inline uint8_t op_or(spc700_state *s, uint8_t a, uint8_t b) { set_nz(s, uint8_t(a | b)); return uint8_t(a | b); }
DRUX_ALWAYS_INLINE inline uint8_t op_eor(spc700_state *s, uint8_t a, uint8_t b) { set_nz(s, uint8_t(a ^ b)); return uint8_t(a ^ b); }

DRUX_ALWAYS_INLINE inline uint8_t op_asl(spc700_state *s, uint8_t v)
{
	// The bit shifted out goes to C before v is overwritten: 81h becomes 02h with C set.
	s->psw = uint8_t((s->psw & ~CF) | (v >> 7));
	v = uint8_t(v << 1);
	set_nz(s, v);
	return v;
}

DRUX_ALWAYS_INLINE inline uint8_t op_lsr(spc700_state *s, uint8_t v)
{
	// Bit 0 goes to C and a zero enters at the top, so N always ends up clear.
	s->psw = uint8_t((s->psw & ~CF) | (v & 1));
	v = uint8_t(v >> 1);
	set_nz(s, v);
	return v;
}

DRUX_ALWAYS_INLINE inline uint8_t op_rol(spc700_state *s, uint8_t v)
{
	// The old carry must be saved first, since the next line replaces it with the bit shifted out.
	// 80h with C set becomes 01h, and C stays set.
	const uint8_t c = s->psw & CF;
	s->psw = uint8_t((s->psw & ~CF) | (v >> 7));
	v = uint8_t(v << 1 | c);
	set_nz(s, v);
	return v;
}

DRUX_ALWAYS_INLINE inline uint8_t op_ror(spc700_state *s, uint8_t v)
{
	// Same precaution as in op_rol: the saved carry enters at bit 7, so 01h with C set becomes 80h
	// with C still set.
	const uint8_t c = s->psw & CF;
	s->psw = uint8_t((s->psw & ~CF) | (v & 1));
	v = uint8_t(v >> 1 | c << 7);
	set_nz(s, v);
	return v;
}

// Increment and decrement wrap at 8 bits and leave C untouched, so a loop can count while carrying
// a multi-byte sum.
DRUX_ALWAYS_INLINE inline uint8_t op_inc(spc700_state *s, uint8_t v) { set_nz(s, uint8_t(v + 1)); return uint8_t(v + 1); }
DRUX_ALWAYS_INLINE inline uint8_t op_dec(spc700_state *s, uint8_t v) { set_nz(s, uint8_t(v - 1)); return uint8_t(v - 1); }

// YA + w: C from bit 15, H from bit 11, V as for signed words.
DRUX_ALWAYS_INLINE inline uint16_t op_addw(spc700_state *s, uint16_t ya, uint16_t w, uint32_t carry)
{
	// The carry is a parameter and not the C flag: ADDW passes 0, and SUBW passes the complement
	// of the word with 1. For 1000h - 0001h that is 1000h + FFFEh + 1 = 10FFFh, so the result is
	// 0FFFh with C set for no borrow.
	const uint32_t r = uint32_t(ya) + w + carry;
	s->psw = uint8_t((s->psw & ~(VF | HF | CF)) | (r > 0xffff ? CF : 0) | ((ya ^ w ^ r) & 0x1000 ? HF : 0) |
	                 ((~(ya ^ w) & (ya ^ r) & 0x8000) ? VF : 0));
	set_nz16(s, uint16_t(r));
	return uint16_t(r);
}

// Relative branch: the displacement byte is read either way.
DRUX_ALWAYS_INLINE inline void branch(spc700_state *s, bool taken)
{
	// Read before the test so that the PC passes the displacement even when the branch is not
	// taken; the displacement then counts from the next instruction.
	const int8_t d = int8_t(imm(s));
	if (taken)
	{
		s->pc = uint16_t(s->pc + d);
		// The base cost was already charged at fetch, so only the extra is taken here.
		s->icount -= EXTRA_BRANCH;
	}
}

// Y is the high byte and A the low byte of the 16-bit pair.
DRUX_ALWAYS_INLINE inline uint16_t ya(const spc700_state *s) { return uint16_t(s->y << 8 | s->a); }
DRUX_ALWAYS_INLINE inline void set_ya(spc700_state *s, uint16_t v) { s->a = uint8_t(v); s->y = uint8_t(v >> 8); }

// The absolute-bit operand m.b: the bit's value, its address and number.
struct mbit { uint32_t address; int bit; uint8_t byte; bool value; };
// The operand word holds a 13-bit address below a 3-bit bit number: A123h means bit 5 of address
// 0123h. The byte is kept so that MOV1 and NOT1 can write it back changed without reading memory
// again.
DRUX_ALWAYS_INLINE inline mbit read_mbit(spc700_state *s)
{
	const uint16_t w = imm16(s);
	mbit m;
	m.address = w & 0x1fff;
	m.bit = w >> 13;
	m.byte = rd(s, m.address);
	m.value = (m.byte >> m.bit) & 1;
	return m;
}

DRUX_ALWAYS_INLINE inline void set_c(spc700_state *s, bool c) { s->psw = uint8_t((s->psw & ~CF) | (c ? CF : 0)); }

// Divides YA by X, leaving the quotient in A and the remainder in Y. The quotient can need nine
// bits; V reports the ninth, as Y >= X means YA >= 256 * X. For YA = 1234h and X = 20h, A becomes
// 91h, Y becomes 14h and V is clear.
void op_div(spc700_state *s)
{
	const uint32_t yva = ya(s), x = s->x;
	// Flags must be computed before A and Y are overwritten. H compares only the low nibbles of Y
	// and X.
	s->psw = uint8_t((s->psw & ~(VF | HF)) | (s->y >= x ? VF : 0) | ((s->y & 15) >= (x & 15) ? HF : 0));
	// True while the quotient is below 512. X = 0 can never pass this test, so the plain division
	// never divides by zero.
	if (s->y < (x << 1))
	{
		s->a = uint8_t(yva / x);
		s->y = uint8_t(yva % x);
	}
	else
	{
		// quotient overflow: what the hardware's shift-subtract loop leaves
		s->a = uint8_t(255 - (yva - (x << 9)) / (256 - x));
		// The divisor 256 - x is at least 1, and y >= 2x keeps yva - (x << 9) from going negative.
		// With X = 0 and YA = 1234h, A becomes 255 - 18 = EDh and Y becomes 34h.
		s->y = uint8_t(x + (yva - (x << 9)) % (256 - x));
	}
	// N and Z describe the quotient byte only, not the remainder.
	set_nz(s, s->a);
}

/* ----- execution ----- */

int32_t spc700_execute(running_device *device, int32_t cycles)
{
	// Runs whole instructions until the budget is spent and returns the cycles really used. The
	// last instruction may overshoot, leaving icount negative, so the result can exceed the
	// request.
	spc700_state *const s = get_safe_token(device);
	const uint32_t *const debug_flags = &device->machine->debug_flags;
	s->icount = cycles;
	// A stopped core consumes its entire slice without fetching anything.
	if (s->stopped)
	{
		s->icount = 0;
		return cycles;
	}

	// ALU on A with an operand at an effective address
#define ALU_A(fn, ea) s->a = fn(s, s->a, uint8_t(rd(s, ea)))
	// read-modify-write of a memory operand
#define RMW(fn, ea) { const uint32_t t = (ea); wr(s, t, fn(s, rd(s, t))); }
	// d,d / d,#i / (X),(Y): destination = destination op source
#define ALU_ROW(base, fn) \
	case base + 0x04: ALU_A(fn, ea_dp(s)); break; \
	case base + 0x05: ALU_A(fn, ea_abs(s)); break; \
	case base + 0x06: ALU_A(fn, ea_ix(s)); break; \
	case base + 0x07: ALU_A(fn, ea_idpx(s)); break; \
	case base + 0x08: s->a = fn(s, s->a, imm(s)); break; \
	case base + 0x09: { const uint8_t v = rd(s, ea_dp(s)); const uint32_t t = ea_dp(s); wr(s, t, fn(s, rd(s, t), v)); break; } \
	case base + 0x14: ALU_A(fn, ea_dpx(s)); break; \
	case base + 0x15: ALU_A(fn, ea_absx(s)); break; \
	case base + 0x16: ALU_A(fn, ea_absy(s)); break; \
	case base + 0x17: ALU_A(fn, ea_idpy(s)); break; \
	case base + 0x18: { const uint8_t v = imm(s); const uint32_t t = ea_dp(s); wr(s, t, fn(s, rd(s, t), v)); break; } \
	case base + 0x19: { const uint8_t v = rd(s, ea_iy(s)); const uint32_t t = ea_ix(s); wr(s, t, fn(s, rd(s, t), v)); break; }
// Same operand forms and order as ALU_ROW, but nothing is written back. In the two-operand forms
// the source byte is stored first in the instruction, so it has to be fetched into v before the
// destination address is formed.
#define CMP_ROW(base) \
	case base + 0x04: op_cmp(s, s->a, rd(s, ea_dp(s))); break; \
	case base + 0x05: op_cmp(s, s->a, rd(s, ea_abs(s))); break; \
	case base + 0x06: op_cmp(s, s->a, rd(s, ea_ix(s))); break; \
	case base + 0x07: op_cmp(s, s->a, rd(s, ea_idpx(s))); break; \
	case base + 0x08: op_cmp(s, s->a, imm(s)); break; \
	case base + 0x09: { const uint8_t v = rd(s, ea_dp(s)); op_cmp(s, rd(s, ea_dp(s)), v); break; } \
	case base + 0x14: op_cmp(s, s->a, rd(s, ea_dpx(s))); break; \
	case base + 0x15: op_cmp(s, s->a, rd(s, ea_absx(s))); break; \
	case base + 0x16: op_cmp(s, s->a, rd(s, ea_absy(s))); break; \
	case base + 0x17: op_cmp(s, s->a, rd(s, ea_idpy(s))); break; \
	case base + 0x18: { const uint8_t v = imm(s); op_cmp(s, rd(s, ea_dp(s)), v); break; } \
	case base + 0x19: { const uint8_t v = rd(s, ea_iy(s)); op_cmp(s, rd(s, ea_ix(s)), v); break; }
// Covers the three memory forms and the accumulator form. RMW evaluates its address once into t,
// since forming it twice would consume operand bytes twice.
#define SHIFT_ROW(base, fn) \
	case base + 0x0b: RMW(fn, ea_dp(s)); break; \
	case base + 0x0c: RMW(fn, ea_abs(s)); break; \
	case base + 0x1b: RMW(fn, ea_dpx(s)); break; \
	case base + 0x1c: s->a = fn(s, s->a); break;

	// The test is at the bottom, so a call on a core that is not stopped executes at least one
	// instruction, even with a zero budget.
	do
	{
		// The flags are read through the pointer for every instruction, so a hook enabled in
		// mid-slice takes effect at the next one. The hook runs before the fetch, while the PC
		// still points at the opcode.
		if (__builtin_expect((*debug_flags & DEBUG_FLAG_CALL_HOOK) != 0, 0))
			debug_cpu_instruction_hook(device, s->pc);
		const uint8_t op = cpu_fetch_byte_synced<true>(s->program, s->pc, no_sync, no_sync);
		s->pc = uint16_t(s->pc + 1);
		// Charged before the instruction executes, so memory handlers that look at icount see it
		// already reduced.
		s->icount -= cycles_op[op];

		// the columns that repeat in every row
		switch (op & 0x1f)
		{
			case 0x01: case 0x11:   // TCALL n
				// The vectors run downwards from FFDEh, two bytes each: opcode 21h is n = 2 and
				// reads its target from FFDAh.
				call(s, rd16(s, 0xffde - ((op >> 4) << 1)));
				continue;
			case 0x02:   // SET1 d.n
			{
				const uint32_t t = ea_dp(s);
				// The bit number is the top three opcode bits, so 62h sets bit 3. PSW is not
				// affected.
				wr(s, t, uint8_t(rd(s, t) | (1 << (op >> 5))));
				continue;
			}
			case 0x12:   // CLR1 d.n
			{
				const uint32_t t = ea_dp(s);
				wr(s, t, uint8_t(rd(s, t) & ~(1 << (op >> 5))));
				continue;
			}
			case 0x03: case 0x13:   // BBS d.n,r / BBC d.n,r
			{
				// The direct page offset precedes the displacement, so the operand is read before
				// branch fetches its byte.
				const uint8_t v = rd(s, ea_dp(s));
				const bool set = (v >> (op >> 5)) & 1;
				// Bit 4 of the opcode separates the two: set means branch on a clear bit.
				branch(s, (op & 0x10) ? !set : set);
				continue;
			}
			default: break;
		}

		switch (op)
		{
			ALU_ROW(0x00, op_or)
			ALU_ROW(0x20, op_and)
			ALU_ROW(0x40, op_eor)
			CMP_ROW(0x60)
			ALU_ROW(0x80, op_adc)
			ALU_ROW(0xa0, op_sbc)
			SHIFT_ROW(0x00, op_asl)
			SHIFT_ROW(0x20, op_rol)
			SHIFT_ROW(0x40, op_lsr)
			SHIFT_ROW(0x60, op_ror)

			case 0x00: break;                                                   // NOP
			// read_mbit is called on its own so that the operand bytes are consumed even when C
			// alone already decides the result; the same holds for the three opcodes that follow.
			case 0x0a: { const mbit m = read_mbit(s); set_c(s, (s->psw & CF) || m.value); break; }   // OR1 C,m.b
			case 0x2a: { const mbit m = read_mbit(s); set_c(s, (s->psw & CF) || !m.value); break; }  // OR1 C,/m.b
			case 0x4a: { const mbit m = read_mbit(s); set_c(s, (s->psw & CF) && m.value); break; }   // AND1 C,m.b
			case 0x6a: { const mbit m = read_mbit(s); set_c(s, (s->psw & CF) && !m.value); break; }  // AND1 C,/m.b
			// Comparing two bools for inequality is their exclusive or.
			case 0x8a: { const mbit m = read_mbit(s); set_c(s, bool(s->psw & CF) != m.value); break; } // EOR1 C,m.b
			case 0xaa: { const mbit m = read_mbit(s); set_c(s, m.value); break; }                    // MOV1 C,m.b
			case 0xca:                                                          // MOV1 m.b,C
			{
				const mbit m = read_mbit(s);
				// C is bit 0 of PSW, so shifting it by the bit number puts it in place after that
				// bit has been cleared.
				wr(s, m.address, uint8_t((m.byte & ~(1 << m.bit)) | ((s->psw & CF) << m.bit)));
				break;
			}
			case 0xea: { const mbit m = read_mbit(s); wr(s, m.address, uint8_t(m.byte ^ (1 << m.bit))); break; } // NOT1 m.b

			case 0x0d: push(s, s->psw); break;                                  // PUSH PSW
			case 0x2d: push(s, s->a); break;                                    // PUSH A
			case 0x4d: push(s, s->x); break;                                    // PUSH X
			case 0x6d: push(s, s->y); break;                                    // PUSH Y
			// Replaces every flag, including P, so direct page accesses after this may use the
			// other page.
			case 0x8e: s->psw = pop(s); break;                                  // POP PSW
			case 0xae: s->a = pop(s); break;                                    // POP A
			case 0xce: s->x = pop(s); break;                                    // POP X
			case 0xee: s->y = pop(s); break;                                    // POP Y

			case 0x0e: case 0x4e:                                               // TSET1 !a / TCLR1 !a
			{
				const uint32_t t = ea_abs(s);
				const uint8_t v = rd(s, t);
				// N and Z come from A - v as in a compare, using the value before modification; C
				// is left alone.
				set_nz(s, uint8_t(s->a - v));
				wr(s, t, op == 0x0e ? uint8_t(v | s->a) : uint8_t(v & ~s->a));
				break;
			}
			case 0x0f:                                                          // BRK
				call(s, rd16(s, 0xffde));
				push(s, s->psw);
				s->psw = uint8_t((s->psw | BF) & ~IF);
				break;

			case 0x10: branch(s, !(s->psw & NF)); break;                       // BPL
			case 0x30: branch(s, s->psw & NF); break;                          // BMI
			case 0x50: branch(s, !(s->psw & VF)); break;                       // BVC
			case 0x70: branch(s, s->psw & VF); break;                          // BVS
			case 0x90: branch(s, !(s->psw & CF)); break;                       // BCC
			case 0xb0: branch(s, s->psw & CF); break;                          // BCS
			case 0xd0: branch(s, !(s->psw & ZF)); break;                       // BNE
			case 0xf0: branch(s, s->psw & ZF); break;                          // BEQ
			case 0x2f: branch(s, true); break;                                 // BRA

			case 0x1a: case 0x3a:                                               // DECW d / INCW d
			{
				// The offset is fetched once and reused for the read and both writes.
				const uint8_t d = imm(s);
				// The 16-bit value is changed as a whole, so 00FFh incremented gives 0100h. C, V
				// and H keep their values.
				const uint16_t v = uint16_t(rd_dp16(s, d) + (op == 0x3a ? 1 : -1));
				wr(s, dp(s, d), uint8_t(v));
				wr(s, dp(s, d + 1), uint8_t(v >> 8));
				set_nz16(s, v);
				break;
			}
			case 0x5a:                                                          // CMPW YA,d
			{
				const uint16_t w = rd_dp16(s, imm(s));
				// The difference is taken in 32 bits so its sign shows the borrow. Unlike SUBW,
				// this leaves V and H unchanged.
				const int32_t r = int32_t(ya(s)) - w;
				set_c(s, r >= 0);
				set_nz16(s, uint16_t(r));
				break;
			}
			case 0x7a: set_ya(s, op_addw(s, ya(s), rd_dp16(s, imm(s)), 0)); break;                    // ADDW YA,d
			case 0x9a: set_ya(s, op_addw(s, ya(s), uint16_t(~rd_dp16(s, imm(s))), 1)); break;         // SUBW YA,d
			case 0xba: { const uint16_t w = rd_dp16(s, imm(s)); set_ya(s, w); set_nz16(s, w); break; } // MOVW YA,d
			case 0xda:                                                          // MOVW d,YA
			{
				const uint8_t d = imm(s);
				// A goes to the lower address and Y to the next, which wraps within the direct
				// page; no flags change.
				wr(s, dp(s, d), s->a);
				wr(s, dp(s, d + 1), s->y);
				break;
			}

			case 0x1d: s->x = op_dec(s, s->x); break;                          // DEC X
			case 0x3d: s->x = op_inc(s, s->x); break;                          // INC X
			case 0xdc: s->y = op_dec(s, s->y); break;                          // DEC Y
			case 0xfc: s->y = op_inc(s, s->y); break;                          // INC Y
			case 0x9c: s->a = op_dec(s, s->a); break;                          // DEC A
			case 0xbc: s->a = op_inc(s, s->a); break;                          // INC A
			case 0x8b: RMW(op_dec, ea_dp(s)); break;                           // DEC d
			case 0x8c: RMW(op_dec, ea_abs(s)); break;                          // DEC !a
			case 0x9b: RMW(op_dec, ea_dpx(s)); break;                          // DEC d+X
			case 0xab: RMW(op_inc, ea_dp(s)); break;                           // INC d
			case 0xac: RMW(op_inc, ea_abs(s)); break;                          // INC !a
			case 0xbb: RMW(op_inc, ea_dpx(s)); break;                          // INC d+X

			case 0x1e: op_cmp(s, s->x, rd(s, ea_abs(s))); break;               // CMP X,!a
			case 0x3e: op_cmp(s, s->x, rd(s, ea_dp(s))); break;                // CMP X,d
			case 0xc8: op_cmp(s, s->x, imm(s)); break;                         // CMP X,#i
			case 0x5e: op_cmp(s, s->y, rd(s, ea_abs(s))); break;               // CMP Y,!a
			case 0x7e: op_cmp(s, s->y, rd(s, ea_dp(s))); break;                // CMP Y,d
			case 0xad: op_cmp(s, s->y, imm(s)); break;                         // CMP Y,#i

			// The index is added to the address of the pointer, not to the jump target.
			case 0x1f: s->pc = rd16(s, (imm16(s) + s->x) & 0xffff); break;    // JMP (!a+X)
			case 0x5f: s->pc = imm16(s); break;                                // JMP !a
			// The target is read into t first because call pushes the PC, which must already be
			// past both operand bytes.
			case 0x3f: { const uint16_t t = imm16(s); call(s, t); break; }     // CALL !a
			// Reaches page FFh with a single operand byte.
			case 0x4f: { const uint8_t u = imm(s); call(s, uint16_t(0xff00 | u)); break; }   // PCALL u
			// The low byte is popped in a statement of its own because the two pops must happen in
			// that order.
			case 0x6f: { const uint16_t lo = pop(s); s->pc = uint16_t(lo | pop(s) << 8); break; }   // RET
			case 0x7f:                                                          // RETI
			{
				// PSW comes off first, the reverse of the order in BRK.
				s->psw = pop(s);
				const uint16_t lo = pop(s);
				s->pc = uint16_t(lo | pop(s) << 8);
				break;
			}

			case 0x20: s->psw &= uint8_t(~PF); break;                          // CLRP
			case 0x40: s->psw |= PF; break;                                    // SETP
			case 0x60: s->psw &= uint8_t(~CF); break;                          // CLRC
			case 0x80: s->psw |= CF; break;                                    // SETC
			case 0xa0: s->psw |= IF; break;                                    // EI
			case 0xc0: s->psw &= uint8_t(~IF); break;                          // DI
			// Clears H together with V.
			case 0xe0: s->psw &= uint8_t(~(VF | HF)); break;                   // CLRV
			case 0xed: s->psw ^= CF; break;                                    // NOTC

			case 0x2e:                                                          // CBNE d,r
			{
				// The compared byte is read before branch takes the displacement. No flags change,
				// unlike with a CMP followed by BNE.
				const uint8_t v = rd(s, ea_dp(s));
				branch(s, s->a != v);
				break;
			}
			case 0xde:                                                          // CBNE d+X,r
			{
				const uint8_t v = rd(s, ea_dpx(s));
				branch(s, s->a != v);
				break;
			}
			case 0x6e:                                                          // DBNZ d,r
			{
				const uint32_t t = ea_dp(s);
				// The count wraps, so a starting value of 0 becomes FFh and the branch is taken.
				// PSW is not affected.
				const uint8_t v = uint8_t(rd(s, t) - 1);
				wr(s, t, v);
				branch(s, v != 0);
				break;
			}
			case 0xfe: s->y = uint8_t(s->y - 1); branch(s, s->y != 0); break; // DBNZ Y,r

			case 0x5d: s->x = s->a; set_nz(s, s->x); break;                    // MOV X,A
			case 0x7d: s->a = s->x; set_nz(s, s->a); break;                    // MOV A,X
			case 0xdd: s->a = s->y; set_nz(s, s->a); break;                    // MOV A,Y
			case 0xfd: s->y = s->a; set_nz(s, s->y); break;                    // MOV Y,A
			case 0x9d: s->x = s->sp; set_nz(s, s->x); break;                   // MOV X,SP
			// The one register transfer here that leaves N and Z alone.
			case 0xbd: s->sp = s->x; break;                                    // MOV SP,X

			case 0x8d: s->y = imm(s); set_nz(s, s->y); break;                  // MOV Y,#i
			case 0xcd: s->x = imm(s); set_nz(s, s->x); break;                  // MOV X,#i
			case 0xe8: s->a = imm(s); set_nz(s, s->a); break;                  // MOV A,#i
			// The immediate is stored before the address byte, hence the separate fetch.
			case 0x8f: { const uint8_t v = imm(s); wr(s, ea_dp(s), v); break; }            // MOV d,#i
			// The source offset is stored first and the destination second, the opposite of the
			// written operand order. Flags stay as they are.
			case 0xfa: { const uint8_t v = rd(s, ea_dp(s)); wr(s, ea_dp(s), v); break; }   // MOV dd,ds

			case 0xe4: s->a = rd(s, ea_dp(s)); set_nz(s, s->a); break;         // MOV A,d
			case 0xe5: s->a = rd(s, ea_abs(s)); set_nz(s, s->a); break;        // MOV A,!a
			case 0xe6: s->a = rd(s, ea_ix(s)); set_nz(s, s->a); break;         // MOV A,(X)
			case 0xe7: s->a = rd(s, ea_idpx(s)); set_nz(s, s->a); break;       // MOV A,(d+X)
			case 0xf4: s->a = rd(s, ea_dpx(s)); set_nz(s, s->a); break;        // MOV A,d+X
			case 0xf5: s->a = rd(s, ea_absx(s)); set_nz(s, s->a); break;       // MOV A,!a+X
			case 0xf6: s->a = rd(s, ea_absy(s)); set_nz(s, s->a); break;       // MOV A,!a+Y
			case 0xf7: s->a = rd(s, ea_idpy(s)); set_nz(s, s->a); break;       // MOV A,(d)+Y
			// X moves on after the access and wraps from FFh to 00h; N and Z describe the loaded
			// byte, not X.
			case 0xbf: s->a = rd(s, ea_ix(s)); s->x = uint8_t(s->x + 1); set_nz(s, s->a); break;   // MOV A,(X)+
			case 0xe9: s->x = rd(s, ea_abs(s)); set_nz(s, s->x); break;        // MOV X,!a
			case 0xf8: s->x = rd(s, ea_dp(s)); set_nz(s, s->x); break;         // MOV X,d
			case 0xf9: s->x = rd(s, ea_dpy(s)); set_nz(s, s->x); break;        // MOV X,d+Y
			case 0xeb: s->y = rd(s, ea_dp(s)); set_nz(s, s->y); break;         // MOV Y,d
			case 0xec: s->y = rd(s, ea_abs(s)); set_nz(s, s->y); break;        // MOV Y,!a
			case 0xfb: s->y = rd(s, ea_dpx(s)); set_nz(s, s->y); break;        // MOV Y,d+X

			// Stores leave PSW unchanged.
			case 0xc4: wr(s, ea_dp(s), s->a); break;                           // MOV d,A
			case 0xc5: wr(s, ea_abs(s), s->a); break;                          // MOV !a,A
			case 0xc6: wr(s, ea_ix(s), s->a); break;                           // MOV (X),A
			case 0xc7: wr(s, ea_idpx(s), s->a); break;                         // MOV (d+X),A
			case 0xd4: wr(s, ea_dpx(s), s->a); break;                          // MOV d+X,A
			case 0xd5: wr(s, ea_absx(s), s->a); break;                         // MOV !a+X,A
			case 0xd6: wr(s, ea_absy(s), s->a); break;                         // MOV !a+Y,A
			case 0xd7: wr(s, ea_idpy(s), s->a); break;                         // MOV (d)+Y,A
			case 0xaf: wr(s, ea_ix(s), s->a); s->x = uint8_t(s->x + 1); break; // MOV (X)+,A
			case 0xc9: wr(s, ea_abs(s), s->x); break;                          // MOV !a,X
			case 0xd8: wr(s, ea_dp(s), s->x); break;                           // MOV d,X
			case 0xd9: wr(s, ea_dpy(s), s->x); break;                          // MOV d+Y,X
			case 0xcb: wr(s, ea_dp(s), s->y); break;                           // MOV d,Y
			case 0xcc: wr(s, ea_abs(s), s->y); break;                          // MOV !a,Y
			case 0xdb: wr(s, ea_dpx(s), s->y); break;                          // MOV d+X,Y

			case 0xcf:                                                          // MUL YA
			{
				// The largest product, FFh * FFh = FE01h, still fits in 16 bits.
				const uint16_t r = uint16_t(s->y * s->a);
				set_ya(s, r);
				// N and Z come from the high byte only, so a product of 0034h sets Z although it
				// is not zero.
				set_nz(s, s->y);
				break;
			}
			case 0x9e: op_div(s); break;                                       // DIV YA,X
			case 0x9f: s->a = uint8_t(s->a >> 4 | s->a << 4); set_nz(s, s->a); break;   // XCN A
			case 0xdf:                                                          // DAA A
				// Corrects A after adding two packed decimal bytes. The high digit is handled
				// first, since the test against 99h needs the uncorrected value. 91h + 19h leaves
				// AAh; adding 60h gives 0Ah with C set, and adding 6 gives 10h, which is 110 with
				// the carry.
				if ((s->psw & CF) || s->a > 0x99)
				{
					s->a = uint8_t(s->a + 0x60);
					s->psw |= CF;
				}
				if ((s->psw & HF) || (s->a & 15) > 9)
					s->a = uint8_t(s->a + 6);
				set_nz(s, s->a);
				break;
			case 0xbe:                                                          // DAS A
				// The counterpart for subtraction, where a clear C or H means a borrow. 42h - 15h
				// leaves 2Dh with C set and H clear, so only 6 is taken off, giving 27h.
				if (!(s->psw & CF) || s->a > 0x99)
				{
					s->a = uint8_t(s->a - 0x60);
					s->psw &= uint8_t(~CF);
				}
				if (!(s->psw & HF) || (s->a & 15) > 9)
					s->a = uint8_t(s->a - 6);
				set_nz(s, s->a);
				break;

			case 0xef: case 0xff:                                              // SLEEP / STOP
				s->stopped = 1;
				// Steps back onto the opcode, so the PC shows the instruction that stopped the
				// core.
				s->pc = uint16_t(s->pc - 1);
				// Ends the loop and makes the rest of the slice count as used.
				s->icount = 0;
				break;

			default: break;
		}
	} while (s->icount > 0);

#undef ALU_A
#undef RMW
#undef ALU_ROW
#undef CMP_ROW
#undef SHIFT_ROW
	return cycles - s->icount;
}

/* ----- life cycle ----- */

void spc700_init(running_device *device, cpu_irq_callback)
{
	// Must run before reset and execute, as both reach memory through the program pointer stored
	// here. The interrupt callback is not kept.
	spc700_state *s = get_safe_token(device);
	s->device = device;
	s->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
#define SPC700_SAVE(field) { "spc700->" #field, offsetof(spc700_state, field), sizeof(s->field), 1 }
	// Only the architectural state is listed. The device and program pointers are set above at
	// each start, and icount is reloaded by execute. A new register field has to be added here to
	// be saved.
	static const cpu_save_row rows[] = {
		SPC700_SAVE(pc), SPC700_SAVE(a), SPC700_SAVE(x), SPC700_SAVE(y), SPC700_SAVE(sp), SPC700_SAVE(psw),
		SPC700_SAVE(stopped),
	};
#undef SPC700_SAVE
	cpu_core_register_save(device, s, rows);
}

void spc700_reset(running_device *device)
{
	spc700_state *s = get_safe_token(device);
	s->a = s->x = s->y = 0;
	// The first push after reset therefore writes 0100h and leaves SP at FFh.
	s->sp = 0;
	s->psw = 0;
	s->stopped = 0;
	// The start address is read through the bus, so the memory behind FFFEh-FFFFh must be readable
	// by the time of the reset.
	s->pc = rd16(s, 0xfffe);
}

void spc700_burn(running_device *device, int32_t cycles)
{
	// Zero and negative amounts are ignored, so burning can never give cycles back.
	if (cycles > 0)
		get_safe_token(device)->icount -= cycles;
}

// Returns false for an unknown index and leaves v untouched, which lets the caller leave its own
// result alone.
bool register_value(const spc700_state *s, uint32_t index, int64_t &v)
{
	switch (index)
	{
		case SPC700_PC: case REG_GENPC: v = s->pc; return true;
		case SPC700_SP: case REG_GENSP: v = s->sp; return true;
		case SPC700_PSW: v = s->psw; return true;
		case SPC700_A: v = s->a; return true;
		case SPC700_X: v = s->x; return true;
		case SPC700_Y: v = s->y; return true;
		case SPC700_YA: v = ya(s); return true;
		case REG_GENPCBASE: v = s->pc; return true;
		default: return false;
	}
}

void spc700_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	spc700_state *s = get_safe_token(device);
	// Narrowed in each case below, so excess high bits are dropped.
	const uint64_t value = uint64_t(info->i);
	switch (state)
	{
		case CPUINFO_REGISTER + SPC700_PC:
		// Setting the PC also wakes a stopped core; otherwise execute would never fetch from the
		// new address.
		case CPUINFO_REGISTER + REG_GENPC:  s->pc = uint16_t(value); s->stopped = 0; break;
		case CPUINFO_REGISTER + SPC700_SP:
		case CPUINFO_REGISTER + REG_GENSP:  s->sp = uint8_t(value); break;
		case CPUINFO_REGISTER + SPC700_PSW: s->psw = uint8_t(value); break;
		case CPUINFO_REGISTER + SPC700_A:   s->a = uint8_t(value); break;
		case CPUINFO_REGISTER + SPC700_X:   s->x = uint8_t(value); break;
		case CPUINFO_REGISTER + SPC700_Y:   s->y = uint8_t(value); break;
		// Splits the word over Y and A, so this entry overlaps the separate A and Y ones.
		case CPUINFO_REGISTER + SPC700_YA:  set_ya(s, uint16_t(value)); break;
	}
}

} // anonymous namespace

// clang-format off
constexpr cpu_core_facts spc700_facts = {
	ENDIANNESS_LITTLE,
	{ { 8, 16, 0 }, {}, {}, {} },
	sizeof(spc700_state),
	0, 0,               // input lines, default IRQ vector
	1, 1,               // clock multiplier, divider
	1, 3, 2, 12,        // instruction bytes, cycles
	"SPC700", "Sony SPC700", "1.0", "src/emu/cpu/spc700/spc700.cpp",
	"SPC700 core of the drux project, written from the published instruction set",
};
// clang-format on

void spc700_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	// Queries may come with no running device or before its state exists. s is null then, and
	// entries that need live state leave info unchanged while the constant facts are still
	// answered.
	spc700_state *s = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	if (state >= CPUINFO_REGISTER && state <= CPUINFO_REGISTER + 0xff)
	{
		int64_t v = 0;
		if (s != nullptr && register_value(s, state - CPUINFO_REGISTER, v))
			info->i = v;
		// Register queries end here even when the index is unknown, so they never reach the
		// default handler.
		return;
	}
	switch (state)
	{
		// Hands out the address of the live counter, so whoever holds it can read or change the
		// remaining cycles during a slice.
		case CPUINFO_PTR_INSTRUCTION_COUNTER: if (s != nullptr) info->p = &s->icount; break;

		// The functions travel as a generic pointer type, so the receiver has to cast each back to
		// its real signature before calling it.
		case CPUINFO_FCT_SET_INFO:     info->f = reinterpret_cast<genf>(spc700_set_info); break;
		case CPUINFO_FCT_INIT:         info->f = reinterpret_cast<genf>(spc700_init); break;
		case CPUINFO_FCT_RESET:        info->f = reinterpret_cast<genf>(spc700_reset); break;
		case CPUINFO_FCT_EXECUTE:      info->f = reinterpret_cast<genf>(spc700_execute); break;
		case CPUINFO_FCT_BURN:         info->f = reinterpret_cast<genf>(spc700_burn); break;
		case CPUINFO_FCT_DISASSEMBLE:  info->f = reinterpret_cast<genf>(spc700_disassemble); break;

		case CPUINFO_STR_FLAGS:
			if (s != nullptr)
			{
				static const char letters[] = "NVPBHIZC";
				// Runs from bit 7 down, with a dot for each clear flag: a PSW of 83h gives
				// N.....ZC. The buffer needs nine bytes with the terminator.
				for (int bit = 0; bit < 8; bit++)
					info->s[bit] = (s->psw & (0x80 >> bit)) ? letters[bit] : '.';
				info->s[8] = 0;
			}
			break;

		case CPUINFO_STR_REGISTER + SPC700_PC:  if (s != nullptr) std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "PC:%04X", s->pc); break;
		case CPUINFO_STR_REGISTER + SPC700_SP:  if (s != nullptr) std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "SP:%02X", s->sp); break;
		case CPUINFO_STR_REGISTER + SPC700_PSW: if (s != nullptr) std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "PSW:%02X", s->psw); break;
		case CPUINFO_STR_REGISTER + SPC700_A:   if (s != nullptr) std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "A:%02X", s->a); break;
		case CPUINFO_STR_REGISTER + SPC700_X:   if (s != nullptr) std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "X:%02X", s->x); break;
		case CPUINFO_STR_REGISTER + SPC700_Y:   if (s != nullptr) std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "Y:%02X", s->y); break;
		case CPUINFO_STR_REGISTER + SPC700_YA:  if (s != nullptr) std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "YA:%04X", ya(s)); break;

		// Whatever is not handled above is answered from the constant table, which needs no
		// running device.
		default: cpu_core_default_info(spc700_facts, state, info); break;
	}
}
