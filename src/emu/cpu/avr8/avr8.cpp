// avr8.cpp - the AVR8 core: one switch on the top four bits of the opcode,
// the registers and SREG in the data space.
//
// The execute loop runs in one of two forms: where data 00-1F and 5D-5F
// are plain RAM (the usual map) the registers, SP and SREG are read and
// written through host pointers taken at the start of each timeslice;
// otherwise every access goes through the data space's accessors, so that
// the system's handlers see each one.
#include "emu/cpu/avr8/avr8.h"

#include "emu/cpu/avr8/avr8dasm.h"
#include "emu/cpu/cpucore.h"
#include "emu/debug/debugcpu.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/memdirect.h"

#include <cstdio>

namespace {

// One mask per SREG bit. The flag helpers below build a byte from these masks, and the callers
// merge it into SREG.
constexpr uint8_t IF = AVR8_SREG_I, TF = AVR8_SREG_T, HF = AVR8_SREG_H, SF = AVR8_SREG_S, VF = AVR8_SREG_V,
                  NF = AVR8_SREG_N, ZF = AVR8_SREG_Z, CF = AVR8_SREG_C;

// These three addresses are consecutive from 5D, and sys in the state follows the same order:
// sys[0] is SPL, sys[1] SPH, sys[2] SREG.
constexpr offs_t SREG_ADDR = 0x5f, SPH_ADDR = 0x5e, SPL_ADDR = 0x5d;
// PC counts 16-bit words, so the mask spans 4096 words or 8K bytes. It is applied when fetching
// and at the top of each step; in between, s->pc may lie outside the range, even at -1 after a
// jump to 0.
constexpr uint32_t PC_MASK = 0xfff;

inline avr8_state *get_safe_token(running_device *device)
{
	return static_cast<avr8_state *>(cpu_get_context(device));
}

/* ----- the data space ----- */

inline uint8_t data_r(avr8_state *s, offs_t a) { return memory_read_byte_8le(s->data, a); }
inline void data_w(avr8_state *s, offs_t a, uint8_t v) { memory_write_byte_8le(s->data, a, v); }

// Registers, SP and SREG: through host memory (Direct) or the accessors.
template<bool Direct>
struct bus
{
	// Direct is a compile-time constant, so the null regs pointer of the accessor form is never
	// followed.
	static uint8_t r(avr8_state *s, uint32_t n) { return Direct ? s->regs[n] : data_r(s, n); }
	static void w(avr8_state *s, uint32_t n, uint8_t v)
	{
		if (Direct)
			s->regs[n] = v;
		else
			data_w(s, n, v);
	}
	// Register pairs are little-endian: the even register holds the low byte, so X is R26 low and
	// R27 high.
	static uint16_t r16(avr8_state *s, uint32_t n) { return uint16_t(r(s, n) | (r(s, n + 1) << 8)); }
	static void w16(avr8_state *s, uint32_t n, uint16_t v)
	{
		// Two separate byte writes, low first; in the accessor form a handler sees both and, after
		// the first, a half-updated pair.
		w(s, n, uint8_t(v));
		w(s, n + 1, uint8_t(v >> 8));
	}
	static uint8_t sreg(avr8_state *s) { return Direct ? s->sys[2] : data_r(s, SREG_ADDR); }
	static void set_sreg(avr8_state *s, uint8_t v)
	{
		if (Direct)
			s->sys[2] = v;
		else
			data_w(s, SREG_ADDR, v);
	}
	// The bits of mask take the values in bits.
	static void flags(avr8_state *s, uint8_t mask, uint8_t bits) { set_sreg(s, uint8_t((sreg(s) & ~mask) | bits)); }
	static uint16_t sp(avr8_state *s)
	{
		return Direct ? uint16_t(s->sys[0] | (s->sys[1] << 8)) : uint16_t(data_r(s, SPL_ADDR) | (data_r(s, SPH_ADDR) << 8));
	}
	static void set_sp(avr8_state *s, uint16_t v)
	{
		if (Direct)
		{
			s->sys[0] = uint8_t(v);
			s->sys[1] = uint8_t(v >> 8);
		}
		else
		{
			data_w(s, SPL_ADDR, uint8_t(v));
			data_w(s, SPH_ADDR, uint8_t(v >> 8));
		}
	}
	static void push(avr8_state *s, uint8_t v)
	{
		const uint16_t sp_now = sp(s);
		// The stack itself goes through the accessors in both forms, since SP can point anywhere
		// in the data space. The byte is stored at SP and SP then moves down, so SP names the next
		// free byte; pop mirrors this by stepping up before it reads.
		data_w(s, sp_now, v);
		set_sp(s, uint16_t(sp_now - 1));
	}
	static uint8_t pop(avr8_state *s)
	{
		const uint16_t sp_now = uint16_t(sp(s) + 1);
		set_sp(s, sp_now);
		return data_r(s, sp_now);
	}
	// The return address: low byte first, so that it reads high byte first.
	static void push_pc(avr8_state *s, uint32_t pc)
	{
		// With SP at 0x4FF and pc 0x0123, 0x23 goes to 0x4FF and 0x01 to 0x4FE, leaving SP at
		// 0x4FD.
		push(s, uint8_t(pc));
		push(s, uint8_t(pc >> 8));
	}
	static uint32_t pop_pc(avr8_state *s)
	{
		// The high byte needs its own statement: C++ leaves the order of two pops inside one |
		// expression open, and swapped pops would swap the halves of the address.
		const uint8_t high = pop(s);
		return uint32_t((high << 8) | pop(s));
	}
};

inline uint16_t fetch_word(avr8_state *s, uint32_t pc)
{
	// The word index is masked before it is doubled to a byte address, so fetching the second word
	// of an instruction at 0xFFF wraps to word 0.
	return direct_read_raw_word(s->program, (pc & PC_MASK) * 2);
}

/* ----- flags ----- */

inline uint8_t nzs(uint8_t q, uint8_t v)
{
	// v must come in as 0 or VF, because it is merged as it stands. S is N xor V, the true sign of
	// a signed result even when it overflowed.
	const uint8_t n = (q & 0x80) ? NF : 0;
	return uint8_t(n | v | (q == 0 ? ZF : 0) | (((n != 0) != (v != 0)) ? SF : 0));
}

// ADD, ADC: H and C from the carries out of bits 3 and 7.
inline uint8_t add_flags(uint8_t d, uint8_t r, uint8_t q)
{
	// Carries are recovered from operands and result, so a carry going in needs no argument of its
	// own. 0x7F + 0x01 = 0x80 gives carry 0x7F: bit 3 sets H, bit 7 leaves C clear, and two
	// positive operands with a negative result set V.
	const uint8_t carry = uint8_t((d & r) | (r & ~q) | (~q & d));
	const uint8_t v = ((d & r & ~q) | (~d & ~r & q)) & 0x80 ? VF : 0;
	return uint8_t(nzs(q, v) | ((carry & 0x08) ? HF : 0) | ((carry & 0x80) ? CF : 0));
}

// SUB, SBC, CP, CPC, SUBI, SBCI, CPI: H and C the borrows into bits 3 and 7.
inline uint8_t sub_flags(uint8_t d, uint8_t r, uint8_t q)
{
	// The same trick for borrows: 0x00 - 0x01 = 0xFF gives borrow 0xFF, which sets H and C; N and
	// S are set too, while V stays clear as the operands have the same sign.
	const uint8_t borrow = uint8_t((~d & r) | (r & q) | (q & ~d));
	const uint8_t v = ((d & ~r & ~q) | (~d & r & q)) & 0x80 ? VF : 0;
	return uint8_t(nzs(q, v) | ((borrow & 0x08) ? HF : 0) | ((borrow & 0x80) ? CF : 0));
}

constexpr uint8_t ARITH = HF | SF | VF | NF | ZF | CF;
constexpr uint8_t LOGIC = SF | VF | NF | ZF;
constexpr uint8_t SHIFT = SF | VF | NF | ZF | CF;

// Said the first time an opcode of its row (the top six bits) is skipped
// after a reset: a program that runs into a block of them would otherwise
// log every step.
__attribute__((cold, noinline)) void skip_opcode(avr8_state *s, uint32_t op)
{
	// The row is the top six opcode bits, giving 64 rows. The address is logged in bytes, hence
	// the doubling of the word PC.
	logerror_once(s->logged, (op >> 10) & 63, "AVR8: unsupported opcode (%04x) at %04x skipped\n", op,
	              (s->pc & PC_MASK) * 2);
}

/* ----- instructions ----- */

template<bool Direct>
struct core
{
	using B = bus<Direct>;

	// The skip of CPSE, SBRC, SBRS, SBIC and SBIS: the next instruction's words.
	static int skip(avr8_state *s)
	{
		// PC still stands on the skipping instruction here, so the next one is at pc + 1. Moving
		// by its length leaves PC on its last word, from which the run loop steps on. The result
		// is also the extra cycles: 1 over a one-word instruction, 2 over a two-word one.
		const int words = avr8_words(fetch_word(s, s->pc + 1));
		s->pc += uint32_t(words);
		return words;
	}

	// Subtractions; with_carry: SBC, SBCI, CPC (C enters, Z only stays set).
	static uint8_t subtract(avr8_state *s, uint8_t d, uint8_t r, bool with_carry)
	{
		// The old SREG supplies both the incoming carry and the old Z, so it must be read before
		// the new flags are written. CF is bit 0, which lets the masked value be subtracted
		// directly.
		const uint8_t f = B::sreg(s);
		const uint8_t q = uint8_t(d - r - (with_carry ? (f & CF) : 0));
		uint8_t nf = sub_flags(d, r, q);
		// This makes Z cover a multi-byte value. Comparing 0x0001 with 0x0000, the low bytes
		// differ and clear Z; the high bytes are equal, but Z stays clear, so the whole compares
		// as unequal.
		if (with_carry && !(f & ZF))
			nf &= uint8_t(~ZF);
		B::set_sreg(s, uint8_t((f & ~ARITH) | nf));
		return q;
	}

	static uint8_t logic(avr8_state *s, uint8_t q)
	{
		B::flags(s, LOGIC, nzs(q, 0));
		return q;
	}

	// MUL and the signed forms; fractional: shifted left once (FMUL*).
	static void multiply(avr8_state *s, int32_t product, bool fractional)
	{
		uint32_t p = uint32_t(product) & 0xffff;
		// C is bit 15 of the product before the fractional shift, which would lose it. FMUL of
		// 0xC0 by 0xC0 gives 0x9000: C is set and R1:R0 becomes 0x2000. Z is taken from the
		// shifted value.
		const uint8_t c = (p & 0x8000) ? CF : 0;
		if (fractional)
			p = (p << 1) & 0xffff;
		B::w16(s, 0, uint16_t(p));
		B::flags(s, ZF | CF, uint8_t(c | (p == 0 ? ZF : 0)));
	}

	// LD/ST through X, Y or Z with post-increment or pre-decrement.
	static void indirect(avr8_state *s, uint32_t op, uint32_t pointer, bool store)
	{
		const uint32_t n = (op >> 4) & 0x1f;
		uint16_t a = B::r16(s, pointer);
		// The low two opcode bits mean the same for all three pointers: nibbles 1, 9 and D
		// increment, 2, A and E decrement, C is plain X.
		const uint32_t mode = op & 3;   // 0 plain, 1 post-increment, 2 pre-decrement
		if (mode == 2)
			a = uint16_t(a - 1);
		if (store)
			data_w(s, a, B::r(s, n));
		else
			B::w(s, n, data_r(s, a));
		if (mode == 1)
			a = uint16_t(a + 1);
		// The pointer is written back last, after the loaded register. If a load targets half of
		// its own pointer, the pointer update overwrites the loaded byte.
		if (mode != 0)
			B::w16(s, pointer, a);
	}

	// 0x9000-0x93FF: LDS, STS, LD, ST, LPM, POP, PUSH.
	static int load_store(avr8_state *s, uint32_t op)
	{
		const uint32_t n = (op >> 4) & 0x1f;
		const bool store = (op & 0x0200) != 0;
		switch (op & 0x0f)
		{
			case 0x0:
			{
				// The address is in the second word. Advancing PC onto it keeps the rule that PC
				// ends on the last word of the instruction.
				s->pc++;
				const uint16_t k = fetch_word(s, s->pc);
				if (store)
					data_w(s, k, B::r(s, n));
				else
					B::w(s, n, data_r(s, k));
				return 2;
			}
			// The pointer argument is the low register of the pair: 30 for Z, 28 for Y, 26 for X.
			// Plain access through Y or Z is not decoded here; it is LDD or STD with displacement
			// 0.
			case 0x1: case 0x2: indirect(s, op, 30, store); return 2;
			case 0x9: case 0xa: indirect(s, op, 28, store); return 2;
			case 0xc: case 0xd: case 0xe: indirect(s, op, 26, store); return 2;
			case 0x4: case 0x5:
				if (store)
					break;
				{
					// Z is a byte address into program memory, unlike PC, which counts words. Bit
					// 0 of the opcode selects the post-increment form.
					const uint16_t z = B::r16(s, 30);
					B::w(s, n, direct_read_raw_byte(s->program, z));
					if (op & 1)
						B::w16(s, 30, uint16_t(z + 1));
				}
				return 3;
			case 0xf:
				if (store)
					B::push(s, B::r(s, n));
				else
					B::w(s, n, B::pop(s));
				return 2;
			default: break;
		}
		skip_opcode(s, op);
		return 1;
	}

	// 0x9400-0x95FF with the low nibble below 8 or A: one-operand operations.
	static void one_operand(avr8_state *s, uint32_t op)
	{
		const uint32_t n = (op >> 4) & 0x1f;
		// The operand is read once and q written back once at the end, so each case below has to
		// set q. A nibble missing from the list in group_94 would otherwise store 0.
		const uint8_t d = B::r(s, n);
		uint8_t q = 0;
		switch (op & 0x0f)
		{
			case 0x0:   // COM
				q = uint8_t(~d);
				B::flags(s, SHIFT, uint8_t(nzs(q, 0) | CF));
				break;
			case 0x1:   // NEG
				q = uint8_t(0 - d);
				// V is set for 0x80 alone, which negates to itself. C is set for any nonzero
				// operand, as in 0 - d, and H is the borrow from bit 3.
				B::flags(s, ARITH, uint8_t(nzs(q, q == 0x80 ? VF : 0) | (((q | d) & 0x08) ? HF : 0) | (q != 0 ? CF : 0)));
				break;
			// SWAP changes no flags.
			case 0x2: q = uint8_t((d << 4) | (d >> 4)); break;   // SWAP
			case 0x3:   // INC
				q = uint8_t(d + 1);
				// INC and DEC leave C alone, so a loop counter can step between the ADC or SBC of
				// a multi-byte sum. V marks the signed wrap: 0x7F to 0x80 here, 0x80 to 0x7F for
				// DEC.
				B::flags(s, LOGIC, nzs(q, q == 0x80 ? VF : 0));
				break;
			case 0x5: case 0x6: case 0x7:   // ASR, LSR, ROR
			{
				// The three shifts differ in what enters bit 7: the old sign for ASR, C for ROR, 0
				// for LSR. ROR of 0x03 with C set gives 0x81 and C set again from the old bit 0; V
				// is N xor C, so clear here.
				const uint32_t top = (op & 0x0f) == 0x5 ? (d & 0x80u) : (op & 0x0f) == 0x7 ? ((B::sreg(s) & CF) << 7) : 0u;
				q = uint8_t(top | (d >> 1));
				const bool c = d & 1, neg = q & 0x80;
				B::flags(s, SHIFT, uint8_t(nzs(q, (neg != c) ? VF : 0) | (c ? CF : 0)));
				break;
			}
			case 0xa:   // DEC
				q = uint8_t(d - 1);
				B::flags(s, LOGIC, nzs(q, q == 0x7f ? VF : 0));
				break;
		}
		B::w(s, n, q);
	}

	// 0x9400-0x95FF.
	static int group_94(avr8_state *s, uint32_t op)
	{
		switch (op & 0x0f)
		{
			case 0x0: case 0x1: case 0x2: case 0x3: case 0x5: case 0x6: case 0x7: case 0xa: one_operand(s, op); return 1;
			case 0x8:
				if (!(op & 0x0100))
				{
					// BSET / BCLR
					const uint8_t bit = uint8_t(1u << ((op >> 4) & 7));
					B::flags(s, bit, (op & 0x80) ? 0 : bit);
					return 1;
				}
				switch (op)
				{
					// Jump targets are stored less one because the run loop adds one after each
					// instruction. A CALL at word 0x10 pushes 0x12; RET sets PC to 0x11 and the
					// loop moves it to 0x12.
					case 0x9508: s->pc = B::pop_pc(s) - 1; return 4;                                   // RET
					case 0x9518: s->pc = B::pop_pc(s) - 1; B::flags(s, IF, IF); return 4;              // RETI
					case 0x9588: case 0x9598: case 0x95a8: return 1;                                   // SLEEP, BREAK, WDR
					case 0x95c8: B::w(s, 0, direct_read_raw_byte(s->program, B::r16(s, 30))); return 3;   // LPM
					default: break;
				}
				break;
			case 0x9:
				if (op == 0x9409 || op == 0x9509)   // IJMP, ICALL
				{
					if (op == 0x9509)
						B::push_pc(s, s->pc + 1);
					s->pc = uint32_t(B::r16(s, 30)) - 1;
					return op == 0x9509 ? 3 : 2;
				}
				break;
			case 0xc: case 0xd: case 0xe: case 0xf:   // JMP, CALL
			{
				// The target has 22 bits, six from the opcode and sixteen from the next word. The
				// run loop then masks it to the 12 bits of PC_MASK.
				const uint32_t k = (((op >> 3) & 0x3e) | (op & 1)) << 16 | fetch_word(s, s->pc + 1);
				if (op & 2)
				{
					B::push_pc(s, s->pc + 2);
					s->pc = k - 1;
					return 4;
				}
				s->pc = k - 1;
				return 3;
			}
			default: break;
		}
		skip_opcode(s, op);
		return 1;
	}

	// One instruction at s->pc; returns its cycles. PC ends on the last
	// word of the instruction (the loop steps past it).
	static int execute_one(avr8_state *s, uint32_t op)
	{
		// Register fields: d5 and r5 reach R0-R31, while d4 reaches R16-R31 for the immediate
		// forms. In 0x0F01, d5 is 16 and r5 is 17, so it adds R17 to R16.
		const uint32_t d5 = (op >> 4) & 0x1f, r5 = ((op >> 5) & 0x10) | (op & 0x0f);
		const uint32_t d4 = 16 + ((op >> 4) & 0x0f);
		const uint8_t k8 = uint8_t(((op >> 4) & 0xf0) | (op & 0x0f));
		switch (op >> 12)
		{
			case 0x0:
				switch ((op >> 8) & 0x0f)
				{
					case 0x0: return 1;   // NOP
					case 0x1: B::w16(s, ((op >> 4) & 0x0f) * 2, B::r16(s, (op & 0x0f) * 2)); return 1;   // MOVW
					case 0x2: multiply(s, int8_t(B::r(s, d4)) * int8_t(B::r(s, 16 + (op & 0x0f))), false); return 2;   // MULS
					case 0x3:
					{
						// MULSU, FMUL, FMULS, FMULSU on registers 16-23
						const uint8_t a = B::r(s, 16 + ((op >> 4) & 7)), b = B::r(s, 16 + (op & 7));
						// Bits 7 and 3 choose the form. The int8_t casts sign-extend a signed
						// operand before multiplying; the others stay 0 to 255.
						switch (op & 0x88)
						{
							case 0x00: multiply(s, int8_t(a) * int32_t(b), false); break;
							case 0x08: multiply(s, int32_t(a) * int32_t(b), true); break;
							case 0x80: multiply(s, int8_t(a) * int8_t(b), true); break;
							default: multiply(s, int8_t(a) * int32_t(b), true); break;
						}
						return 2;
					}
					// CPC, CP and CPI run the same subtraction as SBC, SUB and SUBI for its flags
					// and drop the difference.
					case 0x4: case 0x5: case 0x6: case 0x7: subtract(s, B::r(s, d5), B::r(s, r5), true); return 1;   // CPC
					case 0x8: case 0x9: case 0xa: case 0xb: B::w(s, d5, subtract(s, B::r(s, d5), B::r(s, r5), true)); return 1;   // SBC
					default:   // ADD
					{
						const uint8_t d = B::r(s, d5), r = B::r(s, r5), q = uint8_t(d + r);
						B::flags(s, ARITH, add_flags(d, r, q));
						B::w(s, d5, q);
						return 1;
					}
				}
			case 0x1:
				switch ((op >> 10) & 3)
				{
					case 0:   // CPSE
						if (B::r(s, d5) == B::r(s, r5))
							return 1 + skip(s);
						return 1;
					case 1: subtract(s, B::r(s, d5), B::r(s, r5), false); return 1;   // CP
					case 2: B::w(s, d5, subtract(s, B::r(s, d5), B::r(s, r5), false)); return 1;   // SUB
					default:   // ADC
					{
						const uint8_t d = B::r(s, d5), r = B::r(s, r5);
						// q already includes the incoming carry, which must be read before the
						// flags are replaced; add_flags then works as for ADD.
						const uint8_t q = uint8_t(d + r + (B::sreg(s) & CF));
						B::flags(s, ARITH, add_flags(d, r, q));
						B::w(s, d5, q);
						return 1;
					}
				}
			case 0x2:
				switch ((op >> 10) & 3)
				{
					case 0: B::w(s, d5, logic(s, B::r(s, d5) & B::r(s, r5))); return 1;   // AND
					case 1: B::w(s, d5, logic(s, B::r(s, d5) ^ B::r(s, r5))); return 1;   // EOR
					case 2: B::w(s, d5, logic(s, B::r(s, d5) | B::r(s, r5))); return 1;   // OR
					default: B::w(s, d5, B::r(s, r5)); return 1;                          // MOV
				}
			case 0x3: subtract(s, B::r(s, d4), k8, false); return 1;                        // CPI
			case 0x4: B::w(s, d4, subtract(s, B::r(s, d4), k8, true)); return 1;           // SBCI
			case 0x5: B::w(s, d4, subtract(s, B::r(s, d4), k8, false)); return 1;          // SUBI
			case 0x6: B::w(s, d4, logic(s, B::r(s, d4) | k8)); return 1;                    // ORI
			case 0x7: B::w(s, d4, logic(s, B::r(s, d4) & k8)); return 1;                    // ANDI
			case 0x8: case 0xa:
			{
				// LDD / STD through Y or Z with a 6-bit displacement
				const uint32_t q = ((op >> 8) & 0x20) | ((op >> 7) & 0x18) | (op & 7);
				const uint16_t a = uint16_t(B::r16(s, (op & 0x08) ? 28 : 30) + q);
				if (op & 0x0200)
					data_w(s, a, B::r(s, d5));
				else
					B::w(s, d5, data_r(s, a));
				return 2;
			}
			case 0x9:
				switch ((op >> 8) & 0x0f)
				{
					case 0x0: case 0x1: case 0x2: case 0x3: return load_store(s, op);
					case 0x4: case 0x5: return group_94(s, op);
					case 0x6: case 0x7:
					{
						// ADIW / SBIW on R25:R24, X, Y, Z
						const uint32_t p = 24 + 2 * ((op >> 4) & 3);
						// For 0x9611 the pair is 26, which is X, and the constant 1, so X goes up
						// by one. The constant ranges from 0 to 63.
						const uint32_t k = ((op >> 2) & 0x30) | (op & 0x0f);
						const uint16_t d = B::r16(s, p);
						const uint16_t q = uint16_t((op & 0x0100) ? d - k : d + k);
						const bool d15 = d & 0x8000, q15 = q & 0x8000;
						// Flags follow the sign bit of the 16-bit value. Adding 1 to 0xFFFF gives
						// 0: bit 15 falls, so C and Z are set and V is clear.
						const bool v = (op & 0x0100) ? (d15 && !q15) : (!d15 && q15);
						const bool c = (op & 0x0100) ? (q15 && !d15) : (!q15 && d15);
						const uint8_t f = uint8_t((q15 ? NF : 0) | (v ? VF : 0) | ((q15 != v) ? SF : 0) | (q == 0 ? ZF : 0) |
						                          (c ? CF : 0));
						B::flags(s, SHIFT, f);
						B::w16(s, p, q);
						return 2;
					}
					case 0x8: case 0xa:
					{
						// CBI / SBI
						const offs_t a = 0x20 + ((op >> 3) & 0x1f);
						const uint8_t bit = uint8_t(1u << (op & 7));
						const uint8_t v = data_r(s, a);
						data_w(s, a, (op & 0x0200) ? uint8_t(v | bit) : uint8_t(v & ~bit));
						return 2;
					}
					case 0x9: case 0xb:
					{
						// SBIC / SBIS
						const bool set = (data_r(s, 0x20 + ((op >> 3) & 0x1f)) >> (op & 7)) & 1;
						// Opcode bit 9 is the bit value that causes the skip: clear for SBIC, set
						// for SBIS. SBRC and SBRS use the same bit.
						if (set == ((op & 0x0200) != 0))
							return 1 + skip(s);
						return 1;
					}
					default:   // MUL
						multiply(s, int32_t(B::r(s, d5)) * int32_t(B::r(s, r5)), false);
						return 2;
				}
			case 0xb:
			{
				// The six-bit port number reaches 0x20 to 0x5F, SP and SREG included: port 0x3F is
				// SREG at 0x5F. In the direct form this access uses the accessors but lands in the
				// same RAM that sys points to.
				const offs_t a = 0x20 + (((op >> 5) & 0x30) | (op & 0x0f));
				if (op & 0x0800)
					data_w(s, a, B::r(s, d5));   // OUT
				else
					B::w(s, d5, data_r(s, a));   // IN
				return 1;
			}
			// Shifting left and back right sign-extends the 12-bit offset, which counts from the
			// following word. 0xCFFF holds -1, so with the loop's step it jumps to itself.
			case 0xc: s->pc += uint32_t(int32_t(op << 20) >> 20); return 2;   // RJMP
			case 0xd:   // RCALL
				B::push_pc(s, s->pc + 1);
				s->pc += uint32_t(int32_t(op << 20) >> 20);
				return 3;
			case 0xe: B::w(s, d4, k8); return 1;   // LDI
			default:
				switch ((op >> 9) & 7)
				{
					case 0: case 1: case 2: case 3:
					{
						// BRBS / BRBC
						const bool set = (B::sreg(s) >> (op & 7)) & 1;
						// Opcode bit 10 is clear for BRBS and set for BRBC, so the branch is taken
						// when the flag differs from that bit.
						if (set != ((op & 0x0400) != 0))
						{
							// The offset is the signed seven-bit field in bits 9-3. In 0xF3F1 it
							// is -2, which together with the loop's step lands on the word before
							// the branch.
							s->pc += uint32_t(int32_t(op << 22) >> 25);
							return 2;
						}
						return 1;
					}
					case 4:   // BLD
						// Bit 3 must be clear in BLD, BST, SBRC and SBRS; with it set the opcode
						// goes to skip_opcode.
						if (op & 0x08)
							break;
						B::w(s, d5, uint8_t((B::r(s, d5) & ~(1u << (op & 7))) | ((B::sreg(s) & TF) ? (1u << (op & 7)) : 0)));
						return 1;
					case 5:   // BST
						if (op & 0x08)
							break;
						B::flags(s, TF, ((B::r(s, d5) >> (op & 7)) & 1) ? TF : 0);
						return 1;
					default:   // SBRC / SBRS
						if (op & 0x08)
							break;
						if (((B::r(s, d5) >> (op & 7)) & 1) == ((op >> 9) & 1))
							return 1 + skip(s);
						return 1;
				}
				skip_opcode(s, op);
				return 1;
		}
	}

	template<bool Hooked>
	__attribute__((noinline)) static void run(avr8_state *s)
	{
		// The test comes last, so at least one instruction runs per call, and the final one may
		// take icount below zero. With icount 1, a CALL leaves it at -3.
		do
		{
			s->pc &= PC_MASK;
			if (Hooked)
				debug_cpu_instruction_hook(s->device, s->pc * 2);
			const uint32_t op = fetch_word(s, s->pc);
			const int cycles = execute_one(s, op);
			s->pc++;
			s->icount -= cycles;
		} while (s->icount > 0);
	}
};

// Host memory behind [start, start + n) for reads and writes, or null.
uint8_t *plain_ram(address_space *space, offs_t start, offs_t n)
{
	// The space must give the same host address for reading and writing at each of the n offsets,
	// without gaps. Checking the first byte alone would miss a handler or a separate bank further
	// in.
	uint8_t *base = static_cast<uint8_t *>(memory_get_write_ptr(space, start));
	if (base == nullptr || memory_get_read_ptr(space, start) != base)
		return nullptr;
	for (offs_t i = 1; i < n; i++)
		if (memory_get_write_ptr(space, start + i) != base + i || memory_get_read_ptr(space, start + i) != base + i)
			return nullptr;
	return base;
}

void find_plain_ram(avr8_state *s)
{
	s->regs = plain_ram(s->data, 0x00, 32);
	s->sys = plain_ram(s->data, SPL_ADDR, 3);
	// Both areas or neither: the Direct parameter of bus covers registers and SP/SREG together, so
	// one plain area alone is of no use.
	if (s->regs == nullptr || s->sys == nullptr)
		s->regs = s->sys = nullptr;
}

int32_t avr8_execute(running_device *device, int32_t cycles)
{
	avr8_state *s = get_safe_token(device);
	s->icount = cycles;
	if (cycles < 1)
		return 0;
	// The pointers are looked up anew for each timeslice, so a change of the memory map between
	// slices is picked up here.
	find_plain_ram(s);
	const bool hooked = (device->machine->debug_flags & DEBUG_FLAG_CALL_HOOK) != 0;
	if (s->regs != nullptr)
		hooked ? core<true>::run<true>(s) : core<true>::run<false>(s);
	else
		hooked ? core<false>::run<true>(s) : core<false>::run<false>(s);
	// Counts the cycles really used, which can exceed the request: with cycles 1 and a CALL, 1 -
	// (-3) = 4.
	return cycles - s->icount;
}

/* ----- life cycle ----- */

using slow = bus<false>;

void avr8_init(running_device *device, cpu_irq_callback)
{
	avr8_state *s = get_safe_token(device);
	s->pc = 0;
	s->device = device;
	s->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	// The core's data space is the device's I/O space. Registers, ports, SP, SREG and the stack
	// are all reached through it.
	s->data = device_get_space(device, ADDRESS_SPACE_IO);
	s->regs = s->sys = nullptr;
	// Code outside the run loop uses the accessor form, since regs and sys are null until the
	// first timeslice and may be out of date between later ones.
	slow::set_sreg(s, 0);
	// PC is the one row registered: registers, SP and SREG live in the data space, and the host
	// pointers are found again by each execute.
	static const cpu_save_row rows[] = { { "cpustate->pc", offsetof(avr8_state, pc), 4, 1 } };
	cpu_core_register_save(device, s, rows);
}

void avr8_reset(running_device *device)
{
	avr8_state *s = get_safe_token(device);
	s->logged = log_once{};
	// Reset clears SREG and PC but leaves R0-R31 and SP as they were.
	slow::set_sreg(s, 0);
	s->pc = 0;
}

void avr8_exit(running_device *) {}

void avr8_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	avr8_state *s = get_safe_token(device);
	if (state >= CPUINFO_INPUT_STATE && state <= CPUINFO_INPUT_STATE + 25)
	{
		if (info->i != CLEAR_LINE && (slow::sreg(s) & IF))
		{
			slow::flags(s, IF, 0);
			slow::push_pc(s, s->pc);
			s->pc = state - CPUINFO_INPUT_STATE;
		}
		return;
	}
	if (state >= CPUINFO_REGISTER + AVR8_R0 && state <= CPUINFO_REGISTER + AVR8_R31)
	{
		slow::w(s, state - CPUINFO_REGISTER - AVR8_R0, uint8_t(info->i));
		return;
	}
	switch (state)
	{
		case CPUINFO_REGISTER + AVR8_SREG: slow::set_sreg(s, uint8_t(info->i)); break;
		case CPUINFO_REGISTER + AVR8_PC:
		// PC is given and reported as a byte address but held in words, so it is halved here and
		// doubled in register_value.
		case CPUINFO_REGISTER + REG_GENPC: s->pc = uint32_t(info->i) / 2; break;
		default: break;
	}
}

/* ----- information ----- */

bool register_value(avr8_state *s, uint32_t index, int64_t &v)
{
	if (index >= AVR8_R0 && index <= AVR8_R31)
	{
		v = slow::r(s, index - AVR8_R0);
		return true;
	}
	switch (index)
	{
		case AVR8_SREG: v = slow::sreg(s); return true;
		case AVR8_PC: case REG_GENPC: v = int64_t(s->pc) * 2; return true;
		default: return false;
	}
}

void register_text(avr8_state *s, uint32_t index, char *out)
{
	if (index >= AVR8_R0 && index <= AVR8_R31)
	{
		const uint32_t n = index - AVR8_R0;
		// One-digit registers get an extra space, so that R5 and R10 give texts of the same width.
		std::snprintf(out, 16, n < 10 ? "R%u:  %02x" : "R%u: %02x", n, slow::r(s, n));
		return;
	}
	switch (index)
	{
		case AVR8_SREG:
		{
			const uint8_t f = slow::sreg(s);
			static const char letters[] = "ITHSVNZC";
			char bits[9];
			// Walks from bit 7 down, matching the order of the letters; a clear flag prints as a
			// dash. SREG of 0x82 gives I-----Z-, and the text with its terminator takes 15 of the
			// 16 bytes.
			for (int i = 0; i < 8; i++)
				bits[i] = (f & (0x80 >> i)) ? letters[i] : '-';
			bits[8] = 0;
			std::snprintf(out, 16, "SREG: %s", bits);
			break;
		}
		case AVR8_X: std::snprintf(out, 16, "X: %04x", slow::r16(s, 26)); break;
		case AVR8_Y: std::snprintf(out, 16, "Y: %04x", slow::r16(s, 28)); break;
		case AVR8_Z: std::snprintf(out, 16, "Z: %04x", slow::r16(s, 30)); break;
		case AVR8_SP: std::snprintf(out, 16, "SP: %04x", slow::sp(s)); break;
		default: break;
	}
}

// The cycle bounds agree with execute_one, which returns from 1, as for NOP, to 4, as for CALL and
// RET.
constexpr cpu_core_facts avr8_facts = {
	ENDIANNESS_LITTLE,
	{ { 8, 22, 0 }, {}, { 8, 11, 0 }, {} },
	sizeof(avr8_state),
	0, 0,         // input lines, default IRQ vector
	1, 1,         // clock multiplier, divider
	2, 4, 1, 4,   // instruction bytes, cycles
	"Atmel 8-bit AVR", "AVR8", "1.0", "src/emu/cpu/avr8/avr8.cpp", "AVR8 core of the drux project, written from the instruction set manual",
};

} // anonymous namespace

void avr8_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	// Information can be asked for before a device or its state exists; s is then null, and the
	// instruction counter below is left out.
	avr8_state *s = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	const auto value = [s](uint32_t index, int64_t &v) { return register_value(s, index, v); };
	const auto text = [s](uint32_t index, char *out) { register_text(s, index, out); };
	if (cpu_core_register_info(s != nullptr, state, 0xff, info, value, text))
		return;
	switch (state)
	{
		case CPUINFO_PTR_INSTRUCTION_COUNTER: if (s != nullptr) info->p = &s->icount; break;
		case CPUINFO_FCT_SET_INFO:     info->f = reinterpret_cast<genf>(avr8_set_info); break;
		case CPUINFO_FCT_INIT:         info->f = reinterpret_cast<genf>(avr8_init); break;
		case CPUINFO_FCT_RESET:        info->f = reinterpret_cast<genf>(avr8_reset); break;
		case CPUINFO_FCT_EXIT:         info->f = reinterpret_cast<genf>(avr8_exit); break;
		case CPUINFO_FCT_EXECUTE:      info->f = reinterpret_cast<genf>(avr8_execute); break;
		case CPUINFO_FCT_BURN:         info->f = nullptr; break;
		case CPUINFO_FCT_DISASSEMBLE:  info->f = reinterpret_cast<genf>(avr8_disassemble); break;
		case CPUINFO_STR_FLAGS:        cpu_core_copy_text(info, " "); break;
		default: cpu_core_default_info(avr8_facts, state, info); break;
	}
}
