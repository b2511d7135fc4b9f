// sm8500.cpp - the Sharp SM8500 CPU core.
//
// One switch over the opcode; the operand forms follow the disassembler's
// modes (sm8500d.cpp). Registers of the file are bus accesses, so the
// machine's handlers see every read and write of 00h-7Fh.
#include "emu/cpu/sm8500/sm8500.h"
#include "emu/cpu/sm8500/sm8500d.h"
#include "emu/cpu/cpucore.h"

#include "emu/debug/debugcpu.h"
#include "emu/emucore.h"
#include "emu/forceinline.h"
#include "emu/machine.h"

#include <cstdio>
#include <cstring>

namespace {

// Interprets SM8500 machine code against a sm8500_state fetched from the device token. The execute
// loop takes pending interrupts, runs one instruction, then passes the cycles spent to the timer
// and DMA hooks. An instruction charges its base cycles, fetches operand bytes in order through
// pc, and goes through shared helpers for addresses, arithmetic and stack; these add further
// cycles to icount and leave the flags in ps1. Init must run before execution because it sets the
// program space and the hooks. The info functions expose the same state to the debugger and take
// interrupt requests from outside.
constexpr uint8_t CF = SM8500_FLAG_C, ZF = SM8500_FLAG_Z, SF = SM8500_FLAG_S, VF = SM8500_FLAG_V,
                  DF = SM8500_FLAG_D, HF = SM8500_FLAG_H, BF = SM8500_FLAG_B, IF = SM8500_FLAG_I;

// Cycles of each opcode in its shortest form (see the header for the model);
// displacement bytes, taken branches and memory words add to these.
// clang-format off
constexpr uint8_t base_cycles[256] = {
	/*      0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F */
	/* 0 */   4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  6,  6,
	/* 1 */   4,  4,  4,  4,  4,  4,  4,  4,  6,  6,  8,  8, 10, 10,  8,  8,
	/* 2 */   6,  6,  6,  6,  6,  6,  6,  6,  6,  6, 10, 10,  4,  4,  4,  6,
	/* 3 */   6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  8,  8,  4,  4,  4,  8,
	/* 4 */   6,  6,  6,  6,  6,  6,  6,  6,  6, 10,  8,  8, 18, 18,  6,  6,
	/* 5 */   6,  6,  6,  6,  6,  6,  6,  6,  6,  2,  6,  6, 30, 30,  8,  8,
	/* 6 */   8,  8,  8,  8,  8,  8,  8,  8, 10, 10, 10, 10, 10, 10, 10, 10,
	/* 7 */   4,  4,  4,  4,  4,  4,  4,  4,  6,  6,  6,  6,  6,  6,  6,  6,
	/* 8 */   6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,
	/* 9 */   6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,
	/* A */   4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,
	/* B */   4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,
	/* C */   4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,
	/* D */   4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,
	/* E */   8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,
	/* F */   2,  2,  2,  2,  2,  2,  2,  2,  6,  8,  2,  2,  2,  2,  2,  2,
};
// clang-format on
constexpr int32_t BRANCH_TAKEN = 4, JUMP_TAKEN = 2, INTERRUPT_CYCLES = 12;
// Maps a three-bit pair code to the pair's first register. Even codes name themselves and odd
// codes name the upper pairs: code 2 is rr2, code 3 is rr10. Codes must go through this table;
// register numbers must not.
constexpr uint8_t pairs[8] = { 0, 8, 2, 10, 4, 12, 6, 14 };

inline sm8500_state *get_safe_token(running_device *device)
{
	return static_cast<sm8500_state *>(cpu_get_context(device));
}

/* ----- memory ----- */

const auto no_sync = []() DRUX_ALWAYS_INLINE {};

// The mask wraps addresses at 64K, so a word read at FFFFh takes its low byte from 0000h.
DRUX_ALWAYS_INLINE inline uint8_t rd(sm8500_state *s, uint32_t a) { return memory_read_byte_8be(s->program, a & 0xffff); }
DRUX_ALWAYS_INLINE inline void wr(sm8500_state *s, uint32_t a, uint8_t d) { memory_write_byte_8be(s->program, a & 0xffff, d); }
DRUX_ALWAYS_INLINE inline uint16_t rd16(sm8500_state *s, uint32_t a)
{
	// The high byte is read in its own statement to fix the order of the two bus reads; within one
	// expression C++ would leave that order open, and a handler can see it.
	const uint16_t hi = rd(s, a);
	return uint16_t(hi << 8 | rd(s, a + 1));
}
DRUX_ALWAYS_INLINE inline void wr16(sm8500_state *s, uint32_t a, uint16_t d)
{
	wr(s, a, uint8_t(d >> 8));
	wr(s, a + 1, uint8_t(d));
}

// Leaves pc on the next unread byte. Relative branches, calls and the undefined-form log all
// depend on how many bytes were fetched before they use pc.
DRUX_ALWAYS_INLINE inline uint8_t fetch(sm8500_state *s)
{
	const uint8_t v = cpu_fetch_byte_synced<true>(s->program, s->pc, no_sync, no_sync);
	s->pc = uint16_t(s->pc + 1);
	return v;
}
DRUX_ALWAYS_INLINE inline uint16_t fetch16(sm8500_state *s)
{
	const uint16_t hi = fetch(s);
	return uint16_t(hi << 8 | fetch(s));
}

// The stack grows down and sp rests on the last byte pushed. With sp at 0, as after reset, the
// first push wraps and lands at FFFFh.
DRUX_ALWAYS_INLINE inline void push(sm8500_state *s, uint8_t v)
{
	s->sp = uint16_t(s->sp - 1);
	wr(s, s->sp, v);
}
DRUX_ALWAYS_INLINE inline uint8_t pop(sm8500_state *s)
{
	const uint8_t v = rd(s, s->sp);
	s->sp = uint16_t(s->sp + 1);
	return v;
}
// The low byte goes first so that the word lies high byte first in memory: pushing 1234h with sp
// at 0 puts 34h at FFFFh and 12h at FFFEh. pop16 relies on this order.
DRUX_ALWAYS_INLINE inline void push16(sm8500_state *s, uint16_t v)
{
	push(s, uint8_t(v));
	push(s, uint8_t(v >> 8));
}
DRUX_ALWAYS_INLINE inline uint16_t pop16(sm8500_state *s)
{
	const uint16_t hi = pop(s);
	return uint16_t(hi << 8 | pop(s));
}

/* ----- the register window ----- */

DRUX_ALWAYS_INLINE inline uint8_t raddr(const sm8500_state *s, int n) { return uint8_t((s->ps0 & 0xf8) + n); }
// The top five bits of ps0 place the window: with ps0 at 28h, r3 is address 2Bh. Numbers 8-15
// reach the eight registers after it, and the sum wraps in 00h-FFh.
DRUX_ALWAYS_INLINE inline uint8_t rget(sm8500_state *s, int n) { return rd(s, raddr(s, n)); }
DRUX_ALWAYS_INLINE inline void rset(sm8500_state *s, int n, uint8_t v) { wr(s, raddr(s, n), v); }
// A pair at register address a: the high byte first, the low byte wrapping in 00h-FFh.
DRUX_ALWAYS_INLINE inline uint16_t wget(sm8500_state *s, uint8_t a)
{
	const uint16_t hi = rd(s, a);
	return uint16_t(hi << 8 | rd(s, uint8_t(a + 1)));
}
DRUX_ALWAYS_INLINE inline void wset(sm8500_state *s, uint8_t a, uint16_t v)
{
	wr(s, a, uint8_t(v >> 8));
	wr(s, uint8_t(a + 1), uint8_t(v));
}
// k is a pair code from an instruction, not a register number; pairs translates it.
DRUX_ALWAYS_INLINE inline uint16_t rrget(sm8500_state *s, int k) { return wget(s, raddr(s, pairs[k])); }
DRUX_ALWAYS_INLINE inline void rrset(sm8500_state *s, int k, uint16_t v) { wset(s, raddr(s, pairs[k]), v); }

/* ----- flags and the ALU ----- */

DRUX_ALWAYS_INLINE inline void set_zs8(sm8500_state *s, uint8_t r)
{
	// Replaces only Z and S, so callers settle the remaining flags themselves.
	s->ps1 = uint8_t((s->ps1 & ~(ZF | SF)) | (r == 0 ? ZF : 0) | ((r & 0x80) ? SF : 0));
}
DRUX_ALWAYS_INLINE inline void set_zs16(sm8500_state *s, uint16_t r)
{
	s->ps1 = uint8_t((s->ps1 & ~(ZF | SF)) | (r == 0 ? ZF : 0) | ((r & 0x8000) ? SF : 0));
}

// op: 0 cmp, 1 add, 2 sub, 3 adc, 4 sbc, 5 and, 6 or, 7 xor. Returns the
// result; cmp's is the destination unchanged.
DRUX_ALWAYS_INLINE inline uint8_t alu8(sm8500_state *s, int op, uint8_t d, uint8_t v)
{
	// The incoming carry is sampled before the cases below clear CF; adc and sbc need the old
	// value.
	const unsigned c = (s->ps1 & CF) ? 1 : 0;
	unsigned r;
	switch (op)
	{
		case 1: case 3:
		{
			const unsigned ci = op == 3 ? c : 0;
			r = unsigned(d) + v + ci;
			s->ps1 = uint8_t(s->ps1 & ~(CF | VF | HF | DF));
			if (r > 0xff) s->ps1 |= CF;
			// Signed overflow: both operands have a sign the result lacks, as in 7Fh + 01h = 80h.
			if (((d ^ r) & (v ^ r) & 0x80) != 0) s->ps1 |= VF;
			// H is the carry out of the low digit, kept for the decimal adjust.
			if (((d & 0x0f) + (v & 0x0f) + ci) > 0x0f) s->ps1 |= HF;
			set_zs8(s, uint8_t(r));
			return uint8_t(r);
		}
		case 0: case 2: case 4:
		{
			const unsigned ci = op == 4 ? c : 0;
			// A borrow wraps the unsigned result far above FFh, so the same test as for an add
			// finds it: 10h - 20h gives FFFFFFF0h and sets C.
			r = unsigned(d) - v - ci;
			// D records that the last arithmetic was a subtraction, which tells the decimal adjust
			// which way to correct. A compare sets it too.
			s->ps1 = uint8_t((s->ps1 & ~(CF | VF | HF)) | DF);
			if (r > 0xff) s->ps1 |= CF;
			// Overflow needs operands of different sign and a result whose sign differs from the
			// destination's, as in 80h - 01h = 7Fh.
			if (((d ^ v) & (d ^ r) & 0x80) != 0) s->ps1 |= VF;
			if ((d & 0x0f) < (v & 0x0f) + ci) s->ps1 |= HF;
			set_zs8(s, uint8_t(r));
			// A compare hands back d, but callers also skip the write for op 0, so the bus sees no
			// write from a compare.
			return op == 0 ? d : uint8_t(r);
		}
		case 5: r = d & v; break;
		case 6: r = d | v; break;
		default: r = d ^ v; break;
	}
	// The logical operations clear V and leave C, H and D as they were.
	s->ps1 &= uint8_t(~VF);
	set_zs8(s, uint8_t(r));
	return uint8_t(r);
}

// Takes the same op numbers as alu8 and treats flags alike, except that H is left untouched: no
// half carry is worked out for words.
uint16_t alu16(sm8500_state *s, int op, uint16_t d, uint16_t v)
{
	const unsigned c = (s->ps1 & CF) ? 1 : 0;
	uint32_t r;
	switch (op)
	{
		case 1: case 3:
			r = uint32_t(d) + v + (op == 3 ? c : 0);
			s->ps1 = uint8_t(s->ps1 & ~(CF | VF | DF));
			if (r > 0xffff) s->ps1 |= CF;
			if (((d ^ r) & (v ^ r) & 0x8000) != 0) s->ps1 |= VF;
			set_zs16(s, uint16_t(r));
			return uint16_t(r);
		case 0: case 2: case 4:
			r = uint32_t(d) - v - (op == 4 ? c : 0);
			s->ps1 = uint8_t((s->ps1 & ~(CF | VF)) | DF);
			if (r > 0xffff) s->ps1 |= CF;
			if (((d ^ v) & (d ^ r) & 0x8000) != 0) s->ps1 |= VF;
			set_zs16(s, uint16_t(r));
			return op == 0 ? d : uint16_t(r);
		case 5: r = d & v; break;
		case 6: r = d | v; break;
		default: r = d ^ v; break;
	}
	s->ps1 &= uint8_t(~VF);
	set_zs16(s, uint16_t(r));
	return uint16_t(r);
}

// The one-operand group (00h-0Fh and the @r forms of 1Ah/1Bh): op 0 clr,
// 1 neg, 2 com, 3 rr, 4 rl, 5 rrc, 6 rlc, 7 srl, 8 inc, 9 dec, 10 sra,
// 11 sll, 12 da, 13 swap. push and pop are the caller's.
uint8_t unary(sm8500_state *s, int op, uint8_t v)
{
	uint8_t r;
	uint8_t &f = s->ps1;
	// Copied out before the carry helper can overwrite CF, since the rotates through carry shift
	// the old value in.
	const uint8_t c = (f & CF) ? 1 : 0;
	auto carry = [&](bool on) { f = uint8_t(on ? (f | CF) : (f & ~CF)); };
	auto over = [&](bool on) { f = uint8_t(on ? (f | VF) : (f & ~VF)); };
	switch (op)
	{
		// Returns early, so a clear changes no flag.
		case 0: return 0;
		// Negating anything but 0 borrows, hence C. Only 80h overflows, as its negation is 80h
		// again.
		case 1: r = uint8_t(0 - v); carry(v != 0); over(v == 0x80); break;
		case 2: r = uint8_t(~v); over(false); break;
		case 3: r = uint8_t(v >> 1 | v << 7); carry(v & 1); over(false); break;
		// For the left shifts and rotates V means that the sign bit changed: 40h becomes 80h and
		// sets it.
		case 4: r = uint8_t(v << 1 | v >> 7); carry(v & 0x80); over(((v ^ r) & 0x80) != 0); break;
		case 5: r = uint8_t(v >> 1 | c << 7); carry(v & 1); over(false); break;
		case 6: r = uint8_t(v << 1 | c); carry(v & 0x80); over(((v ^ r) & 0x80) != 0); break;
		case 7: r = uint8_t(v >> 1); carry(v & 1); over(false); break;
		// Increment and decrement leave C alone, so a loop counter can step between the parts of a
		// multi-byte add.
		case 8: r = uint8_t(v + 1); over(v == 0x7f); break;
		case 9: r = uint8_t(v - 1); over(v == 0x80); break;
		case 10: r = uint8_t((v >> 1) | (v & 0x80)); carry(v & 1); over(false); break;
		case 11: r = uint8_t(v << 1); carry(v & 0x80); over(((v ^ r) & 0x80) != 0); break;
		case 12:   // decimal adjust after an add (D clear) or a subtraction (D set)
		{
			// A digit above 9, or a carry out of it, needs a correction of 6 in its place. 19h +
			// 28h gives 41h with H set, and adding 06h makes 47h. 99h + 01h gives 9Ah, and adding
			// 66h makes 00h with C set. A carry already set stays set, which keeps multi-byte
			// decimal sums going.
			unsigned a = v, adj = 0;
			bool cy = (f & CF) != 0;
			if ((f & HF) || (a & 0x0f) > 9) adj |= 0x06;
			if (cy || a > 0x99) { adj |= 0x60; cy = true; }
			if (f & DF)
				a -= adj;
			else
				a += adj;
			r = uint8_t(a);
			carry(cy);
			break;
		}
		default: return uint8_t(v << 4 | v >> 4);   // swap: flags kept
	}
	set_zs8(s, r);
	return r;
}

// Codes 0-7 pick a test and bit 3 inverts it, so code 0 fails every time and code 8 always passes.
bool condition(const sm8500_state *s, int cc)
{
	const bool c = s->ps1 & CF, z = s->ps1 & ZF, n = s->ps1 & SF, v = s->ps1 & VF;
	bool r;
	switch (cc & 7)
	{
		case 0: r = false; break;
		// Signed less-than: V corrects a sign spoilt by overflow. Comparing 80h with 01h leaves
		// 7Fh with S clear and V set, so -128 < 1 holds.
		case 1: r = n != v; break;
		case 2: r = z || (n != v); break;
		case 3: r = c || z; break;
		case 4: r = v; break;
		case 5: r = n; break;
		case 6: r = z; break;
		default: r = c; break;
	}
	return (cc & 8) ? !r : r;
}

/* ----- operand addresses ----- */

// The indirect forms of mode byte m (disassembler modes 5, 6 and 8-11):
// byte indirect through r(m & 7) in 00h-FFh, or word indirect through
// rr(pairs[m & 7]) with a 16-bit displacement; size steps (rr)+ and -(rr).
uint16_t indirect(sm8500_state *s, uint8_t m, bool pair, int size)
{
	const int k = m & 7;
	if (!pair)
	{
		uint8_t r = rget(s, k);
		// The top two bits of the mode byte choose the form: 0 plain, 1 step up after use, 2
		// displacement, 3 step down before use.
		switch (m >> 6)
		{
			case 0: return r;
			case 1: rset(s, k, uint8_t(r + size)); return r;
			// Base register 0 means no base: the displacement alone is the address. The sum wraps
			// in 00h-FFh, and the extra byte costs 2 cycles.
			case 2: { const uint8_t d = fetch(s); s->icount -= 2; return k != 0 ? uint8_t(d + r) : d; }
			default: r = uint8_t(r - size); rset(s, k, r); return r;
		}
	}
	uint16_t r = rrget(s, k);
	switch (m >> 6)
	{
		case 0: return r;
		case 1: rrset(s, k, uint16_t(r + size)); return r;
		// As in the byte form, pair code 0 gives a plain absolute address, but the wrap is at 64K
		// and the two displacement bytes cost 4 cycles.
		case 2: { const uint16_t d = fetch16(s); s->icount -= 4; return k != 0 ? uint16_t(d + r) : d; }
		default: r = uint16_t(r - size); rrset(s, k, r); return r;
	}
}

// Callers fetch the whole instruction before coming here, so an untaken branch simply carries on
// at pc and pays no extra cycles.
DRUX_ALWAYS_INLINE inline void branch(sm8500_state *s, bool taken, uint16_t target, int32_t extra)
{
	if (taken)
	{
		s->pc = target;
		s->icount -= extra;
	}
}

// pc is the return address, so every operand byte must have been fetched before the call.
void call(sm8500_state *s, uint16_t target)
{
	push16(s, s->pc);
	s->pc = target;
}

// The byte is read and written back even when the bit already has the wanted value, so handlers
// see both accesses. bit must be 0-7.
void set_bit(sm8500_state *s, uint16_t a, int bit, bool on)
{
	const uint8_t v = rd(s, a);
	wr(s, a, uint8_t(on ? (v | 1 << bit) : (v & ~(1 << bit))));
}

// The ALU, load and store forms over a mode byte (20h-29h byte indirect,
// 30h-39h word indirect): 8 loads, 9 stores, the rest op r,operand.
DRUX_ALWAYS_INLINE inline void indirect_group(sm8500_state *s, uint8_t op, bool pair)
{
	const uint8_t m = fetch(s);
	const int d = (m >> 3) & 7;
	// The address, with any step of the base register, is settled before the data register is
	// read. If both are the same register, a store with step writes the stepped value.
	const uint16_t a = indirect(s, m, pair, 1);
	if ((op & 0x0f) == 9)
		wr(s, a, rget(s, d));
	else if ((op & 0x0f) == 8)
		rset(s, d, rd(s, a));
	else
	{
		const uint8_t r = alu8(s, op & 7, rget(s, d), rd(s, a));
		if ((op & 7) != 0)
			rset(s, d, r);
	}
}

/* ----- interrupts ----- */

void take_interrupt(sm8500_state *s, int line)
{
	// Taking the interrupt drops its request; otherwise the same line would be taken again as soon
	// as interrupts were enabled.
	if (line < 8)
		s->ir0 &= uint8_t(~(1 << line));
	else
		s->ir1 &= uint8_t(~(1 << (line - 8)));
	if (s->irq_callback != nullptr)
		s->irq_callback(s->device, line);
	// The flags go on top of the return address, the order that opcode F9h undoes.
	push16(s, s->pc);
	push(s, s->ps1);
	s->ps1 &= uint8_t(~IF);
	s->pc = rd16(s, 0x1000 + 2 * line);
	s->icount -= INTERRUPT_CYCLES;
}

DRUX_ALWAYS_INLINE inline void check_interrupts(sm8500_state *s)
{
	if ((s->ir0 | s->ir1) == 0)
		return;
	s->halted = 0;
	const unsigned pending = unsigned((s->ir1 & s->ie1) << 8 | (s->ir0 & s->ie0));
	if (pending != 0 && (s->ps1 & IF))
		take_interrupt(s, __builtin_ctz(pending));
}

/* ----- one instruction ----- */

void undefined(sm8500_state *s, uint8_t op)
{
	// pc has already moved past the bytes fetched so far, so the address logged is not that of the
	// opcode. The instruction otherwise does nothing and keeps its base cycles.
	logerror("SM8500: undefined form of %02X at %04X\n", op, s->pc);
}

DRUX_ALWAYS_INLINE inline void execute_one(sm8500_state *s)
{
	const uint8_t op = fetch(s);
	// Charged before decoding; the helpers subtract their extra cycles from the same count.
	s->icount -= base_cycles[op];
	switch (op >> 4)
	{
		case 0x0:   // op R
		{
			const uint8_t a = fetch(s);
			if (op == 0x0e)
				push(s, rd(s, a));
			else if (op == 0x0f)
				wr(s, a, pop(s));
			else
				wr(s, a, unary(s, op, rd(s, a)));
			return;
		}
		case 0x1:
			if (op < 0x18)   // op r,r
			{
				const uint8_t m = fetch(s);
				// Register forms need the top two bits of the mode byte clear; anything else is
				// rejected before a register is touched.
				if (m >= 0x40)
					return undefined(s, op);
				const int d = (m >> 3) & 7;
				const uint8_t r = alu8(s, op & 7, rget(s, d), rget(s, m & 7));
				if ((op & 7) != 0)
					rset(s, d, r);
				return;
			}
			switch (op)
			{
				case 0x18: case 0x19:   // incw, decw RR
				{
					const uint8_t a = fetch(s);
					const uint16_t v = wget(s, a);
					const uint16_t r = uint16_t(op == 0x18 ? v + 1 : v - 1);
					// Overflow is judged on the old value: 7FFFh stepping up or 8000h stepping
					// down. C keeps its value.
					s->ps1 = uint8_t((s->ps1 & ~VF) | ((op == 0x18 ? v == 0x7fff : v == 0x8000) ? VF : 0));
					set_zs16(s, r);
					wset(s, a, r);
					return;
				}
				case 0x1a: case 0x1b:   // op @r
				{
					const uint8_t m = fetch(s);
					const uint8_t a = rget(s, (m >> 3) & 7);
					// The low bit of the opcode extends the three-bit field, giving the numbering
					// of 00h-0Fh: 1Bh with field 6 is 14, a push.
					const int sub = (op & 1) * 8 + (m & 7);
					if (sub == 14)
						push(s, rd(s, a));
					else if (sub == 15)
						wr(s, a, pop(s));
					else
						wr(s, a, unary(s, sub, rd(s, a)));
					return;
				}
				case 0x1c: case 0x1d:   // bclr, bset #d(r),#b
				{
					// Declarators are evaluated left to right, so m is the first operand byte and
					// d the second.
					const uint8_t m = fetch(s), d = fetch(s);
					if (m >= 0x40)
						return undefined(s, op);
					const int k = m >> 3;
					set_bit(s, k != 0 ? uint8_t(d + rget(s, k)) : d, m & 7, op == 0x1d);
					return;
				}
				case 0x1e: { const uint8_t a = fetch(s); push16(s, wget(s, a)); return; }
				default: { const uint8_t a = fetch(s); wset(s, a, pop16(s)); return; }
			}
		case 0x2:
			if (op <= 0x29)   // op r,@r and friends; 28h mov r,@r; 29h mov @r,r
				return indirect_group(s, op, false);
			switch (op)
			{
				case 0x2a: case 0x2b:   // bbc, bbs d(r)/FFxx,#b,rel
				{
					const uint8_t m = fetch(s), d = fetch(s);
					const int8_t rel = int8_t(fetch(s));
					const int k = (m >> 3) & 7;
					// Without a base register the displacement addresses FF00h-FFFFh here, not the
					// register area as in the other bit instructions.
					const uint16_t a = k != 0 ? uint8_t(d + rget(s, k)) : uint16_t(0xff00 + d);
					const bool set = (rd(s, a) >> (m & 7)) & 1;
					// The target counts from the byte after the whole four-byte instruction. 2Bh
					// branches on a set bit, 2Ah on a clear one.
					branch(s, set == (op == 0x2b), uint16_t(s->pc + rel), BRANCH_TAKEN);
					return;
				}
				case 0x2c:   // exts RR: the high byte from the low byte's sign
				{
					const uint8_t a = fetch(s);
					const uint16_t r = uint16_t(int16_t(int8_t(rd(s, uint8_t(a + 1)))));
					wset(s, a, r);
					set_zs16(s, r);
					return;
				}
				case 0x2d: fetch(s); return;   // no effect known
				// Sets ps0 directly, which moves the register window from the next instruction on.
				case 0x2e: s->ps0 = fetch(s); return;
				default:   // btst R,#n
				{
					const uint8_t a = fetch(s), n = fetch(s);
					s->ps1 &= uint8_t(~VF);
					// n is a mask, not a bit number: Z is set when none of the masked bits are
					// set, and the register is not written.
					set_zs8(s, uint8_t(rd(s, a) & n));
					return;
				}
			}
		case 0x3:
			if (op <= 0x39)   // op r,@rr and friends
				return indirect_group(s, op, true);
			switch (op)
			{
				case 0x3a: case 0x3b:   // movw rr,@rr and back
				{
					const uint8_t m = fetch(s);
					const int d = (m >> 3) & 7;
					// The step is 2, as a word is moved.
					const uint16_t a = indirect(s, m, true, 2);
					if (op == 0x3a)
						rrset(s, d, rd16(s, a));
					else
						wr16(s, a, rrget(s, d));
					return;
				}
				case 0x3c:   // movw rr,rr
				{
					const uint8_t m = fetch(s);
					if (m >= 0x40)
						return undefined(s, op);
					rrset(s, (m >> 3) & 7, rrget(s, m & 7));
					return;
				}
				case 0x3d: fetch(s); return;   // no effect known
				default:   // jmp, call rr / @nnnn(r)
				{
					const uint8_t m = fetch(s);
					uint16_t target;
					if (m < 0x40)
						target = rrget(s, m & 7);
					else if (m < 0x80)
					{
						// The index register sits in bits 3-5, whereas the pair form above uses
						// bits 0-2. Index 0 means a plain absolute target.
						const int k = (m >> 3) & 7;
						target = fetch16(s);
						if (k != 0)
							target = uint16_t(target + rget(s, k));
						s->icount -= 4;
					}
					else
						return undefined(s, op);
					if (op == 0x3f)
						call(s, target);
					else
						s->pc = target;
					return;
				}
			}
		case 0x4:
		{
			if (op == 0x49)
			{
				const uint16_t t = fetch16(s);
				return call(s, t);
			}
			const uint8_t b1 = fetch(s), b2 = fetch(s);
			switch (op)
			{
				case 0x48: wr(s, b2, rd(s, b1)); return;
				case 0x4a: wset(s, b2, wget(s, b1)); return;
				// The destination comes first here, followed by the immediate's high and low
				// bytes, unlike the register forms, whose source byte comes first.
				case 0x4b: wset(s, b1, uint16_t(b2 << 8 | fetch(s))); return;
				case 0x4c: case 0x4d:   // mult RR,R / RR,#n: the low byte of RR times the operand
				{
					const uint8_t v = op == 0x4c ? rd(s, b1) : b1;
					// The largest product, FFh x FFh = FE01h, fits the pair, so C and V are
					// cleared.
					const uint16_t r = uint16_t(rd(s, uint8_t(b2 + 1)) * v);
					wset(s, b2, r);
					s->ps1 &= uint8_t(~(CF | VF));
					set_zs16(s, r);
					return;
				}
				case 0x4e:   // bmov BF,R,#b / R,#b,BF
					// The top two bits give the direction: 0 copies the bit into BF, 1 copies BF
					// into the bit; 2 and 3 are undefined.
					if (b1 >= 0x80)
						return undefined(s, op);
					if (b1 < 0x40)
						s->ps1 = uint8_t(((rd(s, b2) >> (b1 & 7)) & 1) ? (s->ps1 | BF) : (s->ps1 & ~BF));
					else
						set_bit(s, b2, b1 & 7, (s->ps1 & BF) != 0);
					return;
				case 0x4f:   // bcmp, band: into BF; bor, bxor: into the bit
				{
					const int bit = b1 & 7;
					// Read once here for all four operations. bor and bxor then read the byte
					// again in set_bit, so a handler sees two reads before the write.
					const bool bf = (s->ps1 & BF) != 0, v = (rd(s, b2) >> bit) & 1;
					switch (b1 >> 6)
					{
						case 0: s->ps1 = uint8_t(bf == v ? (s->ps1 | ZF) : (s->ps1 & ~ZF)); break;
						case 1: s->ps1 = uint8_t((bf && v) ? (s->ps1 | BF) : (s->ps1 & ~BF)); break;
						case 2: set_bit(s, b2, bit, bf || v); break;
						default: set_bit(s, b2, bit, bf != v); break;
					}
					return;
				}
				default:   // op R,R: destination second
				{
					const uint8_t r = alu8(s, op & 7, rd(s, b2), rd(s, b1));
					if ((op & 7) != 0)
						wr(s, b2, r);
					return;
				}
			}
		}
		case 0x5:
		{
			if (op == 0x59)
				return;   // one byte, no effect
			const uint8_t b1 = fetch(s), b2 = fetch(s);
			switch (op)
			{
				case 0x58: wr(s, b2, b1); return;
				case 0x5a: case 0x5b: return;   // no effect known
				case 0x5c: case 0x5d:   // div RR,RR / RR,#n: quotient into the destination, remainder into a source pair
				{
					const uint16_t d = wget(s, b2);
					const uint16_t v = op == 0x5c ? wget(s, b1) : b1;
					// Division by zero only sets V; both pairs and the other flags keep their
					// values.
					if (v == 0)
					{
						s->ps1 |= VF;
						return;
					}
					const uint16_t q = uint16_t(d / v);
					// The remainder goes over the divisor pair, after the quotient: 0064h / 0007h
					// leaves 000Eh in b2 and 0002h in b1. If both name the same pair, the
					// remainder stays. The immediate form drops it.
					wset(s, b2, q);
					if (op == 0x5c)
						wset(s, b1, uint16_t(d % v));
					s->ps1 &= uint8_t(~(VF | CF));
					set_zs16(s, q);
					return;
				}
				case 0x5e: case 0x5f:   // movm R,#mask,R / R,#mask,#n
				{
					const uint8_t t = fetch(s);
					const uint8_t v = op == 0x5e ? rd(s, t) : t;
					// The mask marks the bits to keep, and the new value is ORed in unmasked: ABh
					// with mask F0h and value 05h becomes A5h.
					wr(s, b1, uint8_t((rd(s, b1) & b2) | v));
					return;
				}
				default:   // op R,#n: the register second
				{
					const uint8_t r = alu8(s, op & 7, rd(s, b2), b1);
					if ((op & 7) != 0)
						wr(s, b2, r);
					return;
				}
			}
		}
		case 0x6:   // opw RR,RR / RR,#nnnn
		{
			const uint8_t b1 = fetch(s), b2 = fetch(s);
			uint8_t dst;
			uint16_t v;
			// Operand order differs between the halves: 60h-67h have source then destination,
			// 68h-6Fh the destination and then a big-endian immediate.
			if (op < 0x68)
			{
				dst = b2;
				v = wget(s, b1);
			}
			else
			{
				dst = b1;
				v = uint16_t(b2 << 8 | fetch(s));
			}
			const uint16_t r = alu16(s, op & 7, wget(s, dst), v);
			if ((op & 7) != 0)
				wset(s, dst, r);
			return;
		}
		case 0x7:
			if (op < 0x78)   // dbnz r,rel
			{
				const int8_t rel = int8_t(fetch(s));
				// The counter wraps, so starting from 0 loops 256 times. Flags are not changed.
				const uint8_t v = uint8_t(rget(s, op & 7) - 1);
				rset(s, op & 7, v);
				branch(s, v != 0, uint16_t(s->pc + rel), BRANCH_TAKEN);
			}
			else
				rrset(s, op & 7, fetch16(s));
			return;
		case 0x8:   // bbc, bbs R,#b,rel
		{
			const uint8_t a = fetch(s);
			const int8_t rel = int8_t(fetch(s));
			const bool set = (rd(s, a) >> (op & 7)) & 1;
			branch(s, set == ((op & 8) != 0), uint16_t(s->pc + rel), BRANCH_TAKEN);
			return;
		}
		case 0x9:   // jmp cc,nnnn
		{
			const uint16_t t = fetch16(s);
			// Both address bytes are fetched even if the condition fails, so pc ends up on the
			// next instruction.
			branch(s, condition(s, op & 15), t, JUMP_TAKEN);
			return;
		}
		case 0xa: set_bit(s, fetch(s), op & 7, (op & 8) != 0); return;
		case 0xb:
		{
			const uint8_t a = fetch(s);
			if (op < 0xb8)
				rset(s, op & 7, rd(s, a));
			else
				wr(s, a, rget(s, op & 7));
			return;
		}
		case 0xc:
			// C0h-C7h load a register of the window; C8h-CFh write the fixed addresses 10h-17h,
			// whatever window ps0 selects.
			if (op < 0xc8)
				rset(s, op & 7, fetch(s));
			else
				wr(s, 0x10 + (op & 7), fetch(s));
			return;
		case 0xd:
		{
			const int8_t rel = int8_t(fetch(s));
			branch(s, condition(s, op & 15), uint16_t(s->pc + rel), BRANCH_TAKEN);
			return;
		}
		case 0xe:
		{
			const uint8_t low = fetch(s);
			// The opcode's low digit supplies bits 8-11, so targets lie in 1000h-1FFFh: E2h 34h
			// calls 1234h.
			return call(s, uint16_t(0x1000 | (op & 0x0f) << 8 | low));
		}
		default:
			switch (op)
			{
				// Both opcodes only set the flag; the execute loop does the idling and
				// check_interrupts ends it.
				case 0xf0: case 0xf1: s->halted = 1; return;   // stop, halt
				case 0xf8: s->pc = pop16(s); return;
				// Undoes take_interrupt in reverse: the flags first, then pc. Restoring ps1 also
				// restores I.
				case 0xf9: s->ps1 = pop(s); s->pc = pop16(s); return;
				case 0xfa: s->ps1 &= uint8_t(~CF); return;
				case 0xfb: s->ps1 ^= CF; return;
				case 0xfc: s->ps1 |= CF; return;
				case 0xfd: s->ps1 |= IF; return;
				case 0xfe: s->ps1 &= uint8_t(~IF); return;
				case 0xff: return;
				default: return;   // F2-F7: one byte, no effect
			}
	}
}

/* ----- execution ----- */

int32_t sm8500_execute(running_device *device, int32_t cycles)
{
	sm8500_state *const s = get_safe_token(device);
	const uint32_t *const debug_flags = &device->machine->debug_flags;
	s->icount = cycles;
	// The test comes last, so at least one pass is made even for a slice of 0 cycles.
	do
	{
		// Taken before the interrupt check so that the cycles of entering a handler reach the
		// timer and DMA hooks too.
		const int32_t before = s->icount;
		// requests and HALT share one test
		if (__builtin_expect((s->ir0 | s->ir1 | s->halted) != 0, 0))
			check_interrupts(s);
		if (__builtin_expect(s->halted != 0, 0))
		{
			// the rest of the slice passes idle; the peripherals still count
			const int32_t idle = s->icount;
			s->icount = 0;
			if (s->timer_func != nullptr)
				s->timer_func(device, idle);
			if (s->dma_func != nullptr)
				s->dma_func(device, idle);
			// A request raised by these hooks is noticed at the next call, since the slice is
			// already used up.
			break;
		}
		if (__builtin_expect((*debug_flags & DEBUG_FLAG_CALL_HOOK) != 0, 0))
			debug_cpu_instruction_hook(device, s->pc);
		execute_one(s);
		// Holds base, operand, branch and interrupt cycles together. A request raised by the hooks
		// is taken on the next pass, before another instruction runs.
		const int spent = before - s->icount;
		if (s->timer_func != nullptr)
			s->timer_func(device, spent);
		if (s->dma_func != nullptr)
			s->dma_func(device, spent);
	} while (s->icount > 0);
	// The last instruction may overrun the slice, and the overrun is reported: 10 cycles asked
	// with icount at -2 returns 12.
	return cycles - s->icount;
}

/* ----- life cycle ----- */

void sm8500_init(running_device *device, cpu_irq_callback irqcallback)
{
	sm8500_state *s = get_safe_token(device);
	s->device = device;
	s->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	s->irq_callback = irqcallback;
	const sm8500_config *config = static_cast<const sm8500_config *>(device->baseconfig->static_config);
	// The configuration is optional; without it both hooks are null and the execute loop skips
	// them.
	s->dma_func = config != nullptr ? config->dma_func : nullptr;
	s->timer_func = config != nullptr ? config->timer_func : nullptr;
// Builds a row from the field's name, offset and size, so a new state field that must survive a
// save needs its own row below.
#define SM8500_SAVE(field) { "sm8500->" #field, offsetof(sm8500_state, field), sizeof(s->field), 1 }
	// clang-format off
	static const cpu_save_row rows[] = {
		SM8500_SAVE(pc), SM8500_SAVE(sp), SM8500_SAVE(ps0), SM8500_SAVE(ps1), SM8500_SAVE(ie0), SM8500_SAVE(ie1),
		SM8500_SAVE(ir0), SM8500_SAVE(ir1), SM8500_SAVE(p), SM8500_SAVE(pc_ctl), SM8500_SAVE(sys), SM8500_SAVE(ckc),
		SM8500_SAVE(halted), SM8500_SAVE(register_file),
	};
	// clang-format on
#undef SM8500_SAVE
	cpu_core_register_save(device, s, rows);
}

void sm8500_reset(running_device *device)
{
	sm8500_state *s = get_safe_token(device);
	// Execution starts right after the vector table: 1000h plus 16 entries of 2 bytes.
	// register_file is not cleared here.
	s->pc = 0x1020;
	s->sp = 0;
	s->ps0 = s->ps1 = 0;
	s->ie0 = s->ie1 = s->ir0 = s->ir1 = 0;
	std::memset(s->p, 0, sizeof(s->p));
	std::memset(s->pc_ctl, 0, sizeof(s->pc_ctl));
	s->sys = s->ckc = 0;
	s->halted = 0;
}

// Maps a debugger index to the byte that holds it, for both reading and writing. Null means that
// the index is no single stored byte, and the caller must handle it.
uint8_t *core_register(sm8500_state *s, uint32_t index)
{
	switch (index)
	{
		case SM8500_IE0: return &s->ie0;
		case SM8500_IE1: return &s->ie1;
		case SM8500_IR0: return &s->ir0;
		case SM8500_IR1: return &s->ir1;
		case SM8500_P0: case SM8500_P1: case SM8500_P2: case SM8500_P3: return &s->p[index - SM8500_P0];
		case SM8500_SYS: return &s->sys;
		case SM8500_CKC: return &s->ckc;
		case SM8500_PS0: return &s->ps0;
		case SM8500_PS1: return &s->ps1;
		case SM8500_P0C: case SM8500_P1C: case SM8500_P2C: case SM8500_P3C: return &s->pc_ctl[index - SM8500_P0C];
		default: return nullptr;
	}
}

bool register_value(sm8500_state *s, uint32_t index, int64_t &v)
{
	if (const uint8_t *r = core_register(s, index))
	{
		v = *r;
		return true;
	}
	switch (index)
	{
		case SM8500_PC: case REG_GENPC: case REG_GENPCBASE: v = s->pc; return true;
		case SM8500_SP: case REG_GENSP: v = s->sp; return true;
		case SM8500_SPH: v = s->sp >> 8; return true;
		case SM8500_SPL: v = s->sp & 0xff; return true;
		case SM8500_PS: v = s->ps0 << 8 | s->ps1; return true;
		default:
			if (index >= SM8500_RR0 && index <= SM8500_RR14)
			{
				// The index counts pairs in plain order, so doubling it gives the register number
				// without the pairs table: RR10 is the sixth, 2 x 5 = 10. The read goes over the
				// bus, so handlers see it.
				v = wget(s, raddr(s, 2 * (index - SM8500_RR0)));
				return true;
			}
			return false;
	}
}

void register_text(sm8500_state *s, uint32_t index, char *out)
{
	static const char *const names[] = {
		nullptr, "PC", "SP", "PS", "RR0", "RR2", "RR4", "RR6", "RR8", "RR10", "RR12", "RR14", nullptr,
		"IE0", "IE1", "IR0", "IR1", "P0", "P1", "P2", "P3", "SYS", "CKC", "SPH", "SPL", "PS0", "PS1",
		"P0C", "P1C", "P2C", "P3C" };
	int64_t v = 0;
	// Indexes without a name or value leave out untouched.
	if (index >= sizeof(names) / sizeof(names[0]) || names[index] == nullptr || !register_value(s, index, v))
		return;
	// The indexes below IE0 are the 16-bit registers and print four digits; the others print two.
	const bool wide = index < SM8500_IE0;
	std::snprintf(out, DEVICE_INFO_STRING_SIZE, wide ? "%s:%04X" : "%s:%02X", names[index], unsigned(v));
}

void sm8500_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	sm8500_state *s = get_safe_token(device);
	const uint32_t v = uint32_t(info->i);
	if (state >= CPUINFO_INPUT_STATE && state < CPUINFO_INPUT_STATE + 16)
	{
		const int line = int(state - CPUINFO_INPUT_STATE);
		// Requests are latched: raising a line sets its bit, while clearing the line does nothing.
		// The bit stays until the interrupt is taken or the request register is written.
		if (info->i != CLEAR_LINE)
		{
			if (line < 8)
				s->ir0 |= uint8_t(1 << line);
			else
				s->ir1 |= uint8_t(1 << (line - 8));
		}
		return;
	}
	if (state < CPUINFO_REGISTER)
		return;
	const uint32_t index = state - CPUINFO_REGISTER;
	if (uint8_t *r = core_register(s, index))
	{
		*r = uint8_t(v);
		return;
	}
	switch (index)
	{
		// Moving pc from outside also ends a halt, so execution resumes at the new address.
		case SM8500_PC: case REG_GENPC: s->pc = uint16_t(v); s->halted = 0; break;
		case SM8500_SP: case REG_GENSP: s->sp = uint16_t(v); break;
		case SM8500_SPH: s->sp = uint16_t((s->sp & 0xff) | (v & 0xff) << 8); break;
		case SM8500_SPL: s->sp = uint16_t((s->sp & 0xff00) | (v & 0xff)); break;
		case SM8500_PS: s->ps0 = uint8_t(v >> 8); s->ps1 = uint8_t(v); break;
		default:
			if (index >= SM8500_RR0 && index <= SM8500_RR14)
				wset(s, raddr(s, 2 * (index - SM8500_RR0)), uint16_t(v));
			break;
	}
}

} // anonymous namespace

// clang-format off
constexpr cpu_core_facts sm8500_facts = {
	ENDIANNESS_BIG,
	{ { 8, 16, 0 }, {}, {}, {} },
	sizeof(sm8500_state),
	16, 0,              // input lines, default IRQ vector
	1, 1,               // clock multiplier, divider
	1, 4, 2, 30,        // instruction bytes, cycles
	"SM8500", "Sharp SM8500", "1.0", "src/emu/cpu/sm8500/sm8500.cpp",
	"SM8500 core of the drux project, written from the published instruction set",
};
// clang-format on

void sm8500_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	// Queries may come without a running device; s is then null, and the cases that need live
	// state leave info unchanged.
	sm8500_state *s = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	if (cpu_core_register_info(s != nullptr, state, 0xff, info,
	                           [&](uint32_t i, int64_t &v) { return register_value(s, i, v); },
	                           [&](uint32_t i, char *out) { register_text(s, i, out); }))
		return;
	if (state >= CPUINFO_INPUT_STATE && state < CPUINFO_INPUT_STATE + 16)
	{
		if (s != nullptr)
		{
			const int line = int(state - CPUINFO_INPUT_STATE);
			// Reports the latched request, not the level of the outside line.
			info->i = ((line < 8 ? s->ir0 >> line : s->ir1 >> (line - 8)) & 1) ? ASSERT_LINE : CLEAR_LINE;
		}
		return;
	}
	switch (state)
	{
		// The execute loop rereads icount on each pass, so a change made through this pointer
		// alters when the slice ends.
		case CPUINFO_PTR_INSTRUCTION_COUNTER: if (s != nullptr) info->p = &s->icount; break;
		// The core itself reaches the registers through the bus; this pointer gives others the
		// storage directly.
		case DEVICE_INFO_DEVICE_SPECIFIC_PTR: if (s != nullptr) info->p = s->register_file; break;

		case CPUINFO_FCT_SET_INFO:    info->f = reinterpret_cast<genf>(sm8500_set_info); break;
		case CPUINFO_FCT_INIT:        info->f = reinterpret_cast<genf>(sm8500_init); break;
		case CPUINFO_FCT_RESET:       info->f = reinterpret_cast<genf>(sm8500_reset); break;
		case CPUINFO_FCT_EXECUTE:     info->f = reinterpret_cast<genf>(sm8500_execute); break;
		case CPUINFO_FCT_BURN:        info->f = nullptr; break;
		case CPUINFO_FCT_DISASSEMBLE: info->f = reinterpret_cast<genf>(sm8500_disassemble); break;

		case CPUINFO_STR_FLAGS:
			if (s != nullptr)
			{
				static const char letters[] = "CZSVDHBI";
				// Bit 7 prints first and a clear flag shows as a dot: ps1 at C0h gives "CZ......".
				for (int bit = 0; bit < 8; bit++)
					info->s[bit] = (s->ps1 & (0x80 >> bit)) ? letters[bit] : '.';
				info->s[8] = 0;
			}
			break;

		default: cpu_core_default_info(sm8500_facts, state, info); break;
	}
}
