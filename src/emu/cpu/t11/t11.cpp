// t11.cpp - the DEC T-11.
//
// One lookup on opcode >> 3 selects a handler instantiated for its
// instruction and its addressing modes: the modes, access widths and cycle
// cost are fixed at compile time, the register numbers come from the opcode.
// The 8,192-entry table is filled once from bit-pattern rules that may not
// overlap; the start-up check refuses a table in which two rules claim one
// entry. Opcode, immediate, absolute and index words come from the program
// space's direct region; data through the memory system's 16-bit
// little-endian accessors (words at the address with bit 0 cleared, bytes
// at the exact address).
#include "emu/cpu/t11/t11.h"

#include "emu/cpu/cpucore.h"
#include "emu/cpu/optable.h"
#include "emu/debug/debugcpu.h"
#include "emu/emucore.h"
#include "emu/forceinline.h"
#include "emu/machine.h"
#include "emu/memdirect.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Interprets T-11 code against a cycle budget. t11_execute loads icount, takes any admitted
// interrupt, then fetches a word and calls its handler from opcode_table until the budget is
// spent. The handlers share one state: 16-bit registers in 32-bit slots with SP in reg[6] and PC
// in reg[7], an 8-bit PSW, and icount, from which each handler subtracts its cost. Handlers that
// load a whole new PSW call check_irqs afterwards, as the new priority may admit a waiting
// request. t11_init has to run before t11_reset, which starts from the initial_pc set there, and
// it also builds the table before anything executes.
#define T11_INLINE DRUX_ALWAYS_INLINE inline

using state = t11_cpustate;
using handler = t11_handler;

constexpr uint32_t CF = 0x01, VF = 0x02, ZF = 0x04, NF = 0x08, TF = 0x10;

// Indexed by the top three bits of the 16-bit mode word: mode 0x6000 >> 13 is 3, which starts at
// 0x2000.
constexpr uint16_t start_addresses[8] = { 0xc000, 0x8000, 0x4000, 0x2000, 0x1000, 0x0000, 0xf600, 0xf400 };

// By request code: the PSW priority field must lie below the threshold.
struct irq_level
{
	// Compared with PSW bits 5-7: a threshold of 0xc0 admits the request at priority 0xa0 but not
	// at 0xc0. Code 0 has threshold 0, which no priority lies below, so it means no request.
	uint8_t threshold;
	// Address of two words, the new PC and behind it the new PSW. The table writes it in octal.
	uint8_t vector;
};
constexpr irq_level irq_levels[16] = {
	{ 0x00, 0000 }, { 0x80, 0070 }, { 0x80, 0064 }, { 0x80, 0060 },
	{ 0xa0, 0134 }, { 0xa0, 0130 }, { 0xa0, 0124 }, { 0xa0, 0120 },
	{ 0xc0, 0114 }, { 0xc0, 0110 }, { 0xc0, 0104 }, { 0xc0, 0100 },
	{ 0xe0, 0154 }, { 0xe0, 0150 }, { 0xe0, 0144 }, { 0xe0, 0140 },
};

// Operand costs by mode: read (sources, destinations only read) and write.
constexpr int read_cost[8] = { 0, 6, 6, 12, 9, 15, 15, 21 };
// The mode 0 entries are zero because a register operand adds nothing to the base cost.
constexpr int write_cost[8] = { 0, 9, 9, 15, 12, 18, 18, 24 };
// Entry 0 is a filler: the dispatch rules install jumps for modes 1 to 7.
constexpr int jmp_cost[8] = { 0, 15, 18, 18, 18, 21, 21, 27 };
constexpr int JSR_EXTRA = 12;
constexpr int TRAP_COST = 48;
constexpr int IRQ_COST = 114;

inline state *get_safe_token(running_device *device)
{
	return static_cast<state *>(cpu_get_context(device));
}

/* ----- memory ----- */

// The word at PC from the direct region d of the program space: one compare
// inside it (an empty region has its end below its start).
T11_INLINE uint16_t fetch(state *s, const direct_access_data &d)
{
	// The subtraction below is unsigned, so a PC under bytestart wraps to a huge offset and one
	// compare covers both ends. The compare is strict to leave room for the word's second byte:
	// with a region 0 to 0x1fff, PC 0x1ffe passes and 0x1fff goes to the slow read. The 64-bit
	// difference turns negative for an empty region, which no offset can be below.
	const uint32_t pc = s->reg[7];
	uint16_t w;
	if (__builtin_expect(int64_t(uint32_t(pc - d.bytestart)) < int64_t(d.byteend) - int64_t(d.bytestart), 1))
		std::memcpy(&w, d.decrypted + (pc & d.bytemask), 2);
	else
		w = direct_read_decrypted_word(s->program, pc);
	// Wraps at 16 bits, so 0xfffe is followed by 0. The PC has moved on before the handler runs,
	// which PC-relative operands and branches rely on.
	s->reg[7] = uint16_t(pc + 2);
	return w;
}

T11_INLINE uint16_t fetch(state *s)
{
	return fetch(s, s->program->direct);
}

// The mask also wraps the address to 16 bits, so callers may pass sums such as vector + 2
// unmasked. An odd address in a register stays odd there; the access alone is evened.
T11_INLINE uint32_t rw(state *s, uint32_t a) { return memory_read_word_16le(s->program, a & 0xfffe); }
T11_INLINE void ww(state *s, uint32_t a, uint32_t v) { memory_write_word_16le(s->program, a & 0xfffe, uint16_t(v)); }
T11_INLINE uint32_t rb(state *s, uint32_t a) { return memory_read_byte_16le(s->program, a & 0xffff); }
T11_INLINE void wb(state *s, uint32_t a, uint32_t v) { memory_write_byte_16le(s->program, a & 0xffff, uint8_t(v)); }

template<bool B> T11_INLINE uint32_t rd(state *s, uint32_t a) { return B ? rb(s, a) : rw(s, a); }
template<bool B> T11_INLINE void wr(state *s, uint32_t a, uint32_t v)
{
	if constexpr (B)
		wb(s, a, v);
	else
		ww(s, a, v);
}

T11_INLINE void push(state *s, uint32_t v)
{
	// The stack grows down and SP points at the last word pushed: from 0x00fe the first push
	// writes at 0x00fc. pop undoes this in reverse order.
	s->reg[6] = uint16_t(s->reg[6] - 2);
	ww(s, s->reg[6], v);
}

T11_INLINE uint32_t pop(state *s)
{
	const uint32_t v = rw(s, s->reg[6]);
	s->reg[6] = uint16_t(s->reg[6] + 2);
	return v;
}

/* ----- operands ----- */

// Byte instructions step R0-R5 by 1 in modes 2 and 4, SP and PC by 2.
template<bool B> inline uint32_t step(int r) { return B ? (r >= 6 ? 2 : 1) : 2; }

// The address of a memory operand (modes 1-7) with its side effects. Abs:
// mode 3 with PC takes the address from the instruction stream (JMP and
// JSR read it as data instead).
template<int M, bool B, bool Abs = true>
T11_INLINE uint32_t ea(state *s, int r)
{
	// Held by reference because modes 2 to 5 change the register. Each call repeats those side
	// effects, so a handler that reads and writes its operand must call this once and keep the
	// address.
	uint32_t &rn = s->reg[r];
	if constexpr (M == 1)
		return rn;
	else if constexpr (M == 2)
	{
		// The old value is the address: a byte access through R1 = 0x0100 uses 0x0100 and leaves
		// 0x0101.
		const uint32_t a = rn;
		rn = uint16_t(rn + step<B>(r));
		return a;
	}
	else if constexpr (M == 3)
	{
		if (Abs && r == 7)
			return fetch(s);
		// The register points to a pointer, a word even for byte instructions, so the step is 2
		// regardless of B.
		const uint32_t p = rw(s, rn);
		rn = uint16_t(rn + 2);
		return p;
	}
	else if constexpr (M == 4)
	{
		// The step comes before the use, so the new value is the address.
		rn = uint16_t(rn - step<B>(r));
		return rn;
	}
	else if constexpr (M == 5)
	{
		rn = uint16_t(rn - 2);
		return rw(s, rn);
	}
	else
	{
		// The index word must be fetched before the register is read, since r may be the PC. With
		// the index word 0x0010 at 0x1002, the PC counts as 0x1004 and the address is 0x1014.
		const uint32_t x = fetch(s);
		const uint32_t a = uint16_t(x + s->reg[r]);   // PC as it is after the index word
		if constexpr (M == 6)
			return a;
		else
			return rw(s, a);
	}
}

// A source operand's value; mode 2 with PC is the immediate.
template<int M, bool B>
T11_INLINE uint32_t source(state *s, int r)
{
	if constexpr (M == 0)
		return B ? s->reg[r] & 0xff : s->reg[r];
	else
	{
		// A byte immediate still takes up a whole word in the instruction stream, so the fetch
		// moves the PC by 2 and the high byte is dropped.
		if constexpr (M == 2)
			if (r == 7)
				return B ? fetch(s) & 0xffu : fetch(s);
		return rd<B>(s, ea<M, B>(s, r));
	}
}

/* ----- flags ----- */

template<bool B> constexpr uint32_t sign_bit() { return B ? 0x80 : 0x8000; }
template<bool B> constexpr uint32_t value_mask() { return B ? 0xff : 0xffff; }

template<bool B> inline uint32_t nz(uint32_t v)
{
	// Bits above the operand width are ignored, so sums and differences may be passed with their
	// carry still in place.
	return ((v & sign_bit<B>()) ? NF : 0) | ((v & value_mask<B>()) == 0 ? ZF : 0);
}

inline void set_flags(state *s, uint32_t replaced, uint32_t flags)
{
	// Flags outside replaced keep their value, which is how MOV or INC leave C alone. flags should
	// be a subset of replaced, because other bits would be ORed onto old ones.
	s->psw = (s->psw & ~replaced & 0xff) | flags;
}

// N, Z, V, C of a wide sum or difference w of a and b: V where the carry
// into the sign bit differs from the carry out of it.
template<bool B> inline uint32_t arith_flags(uint32_t a, uint32_t b, uint32_t w)
{
	// Both operands must be zero-extended, so that bit n of w is the carry or borrow. a ^ b ^ w
	// gives the carry into each bit, and w >> 1 brings the carry out down to the sign position.
	// For words 0x7fff + 1 = 0x8000 the carry into bit 15 is 1 and the carry out 0, so V and N are
	// set and C is clear.
	constexpr int n = B ? 8 : 16;
	const uint32_t v = ((a ^ b ^ w ^ (w >> 1)) >> (n - 1)) & 1;
	return nz<B>(w) | (v ? VF : 0) | (((w >> n) & 1) ? CF : 0);
}

/* ----- interrupts and traps ----- */

// Accepts the requests the priority admits: after each acceptance the new
// PSW may admit another, but each level is accepted once per call, so a
// vector whose PSW admits its own request does not repeat it here.
void check_irqs(state *s)
{
	// One bit per priority level, taken from threshold >> 5, which is 4 to 7 for real requests.
	// This also bounds the loop to four acceptances.
	uint32_t accepted = 0;
	for (;;)
	{
		// Read afresh on each pass, so a change made to the lines by the callback counts at once.
		const uint32_t code = s->irq_state & 0x0f;
		const irq_level &level = irq_levels[code];
		if ((s->psw & 0xe0) >= level.threshold)
			return;
		const uint32_t bit = 1u << (level.threshold >> 5);
		if (accepted & bit)
			return;
		accepted |= bit;
		int32_t vector = level.vector;
		// An answer of -1 keeps the table's vector; another value replaces it.
		if (s->irq_callback != nullptr)
		{
			const int32_t answer = (*s->irq_callback)(s->device, int32_t(code));
			if (answer != -1)
				vector = answer;
		}
		// Both vector words are read before the pushes, so a stack that overlaps the vector cannot
		// alter them. take_trap pushes first.
		const uint32_t new_pc = rw(s, uint32_t(vector));
		const uint32_t new_psw = rw(s, uint32_t(vector + 2));
		// PSW first and PC second, because rti pops them in the opposite order.
		push(s, s->psw & 0xff);
		push(s, s->reg[7]);
		s->psw = new_psw & 0xff;
		s->reg[7] = new_pc;
		s->icount -= IRQ_COST;
		// Acceptance is what ends a WAIT; a request held back by the priority leaves the processor
		// waiting.
		s->wait_state = 0;
	}
}

void take_trap(state *s, uint32_t vector)
{
	s->icount -= TRAP_COST;
	push(s, s->psw & 0xff);
	push(s, s->reg[7]);
	s->reg[7] = rw(s, vector);
	s->psw = rw(s, vector + 2) & 0xff;
	// Comes last so that an interrupt admitted by the trap's new PSW saves the trap handler's
	// address as its return point.
	check_irqs(s);
}

/* ----- double-operand instructions ----- */

enum { MOV, CMP, BIT, BIC, BIS, ADD, SUB };

// MOV to SUB for one pair of modes. The source is evaluated completely, side effects included,
// before the destination: its extra word comes first in the instruction stream, and a register
// used by both operands reaches the destination already stepped.
template<int Op, bool B, int SM, int DM>
void double_op(state *s, uint16_t op)
{
	constexpr bool only_reads = Op == CMP || Op == BIT;
	// An ADD with source mode 2 and destination mode 3 costs 12 + 6 + 15 = 33; a CMP with the same
	// modes costs 12 + 6 + 12 = 30.
	s->icount -= 12 + read_cost[SM] + (only_reads ? read_cost[DM] : write_cost[DM]);
	const int dr = op & 7;
	const uint32_t sv = source<SM, B>(s, (op >> 6) & 7);
	if constexpr (Op == MOV)
	{
		set_flags(s, NF | ZF | VF, nz<B>(sv));
		// MOVB to a register fills the whole register with the sign-extended byte, 0x80 becoming
		// 0xff80. The other byte operations here keep the upper half.
		if constexpr (DM == 0)
			s->reg[dr] = B ? uint16_t(int16_t(int8_t(sv))) : sv;
		else
			wr<B>(s, ea<DM, B>(s, dr), sv);
	}
	else
	{
		// a keeps the destination address for the write at the end, so the mode's side effects
		// happen once.
		uint32_t a = 0, dv;
		if constexpr (DM == 0)
			dv = s->reg[dr] & value_mask<B>();
		else
		{
			a = ea<DM, B>(s, dr);
			dv = rd<B>(s, a);
		}
		uint32_t r;
		if constexpr (Op == CMP)
		{
			// Source minus destination, the reverse of SUB: comparing 1 with 2 borrows and sets N
			// and C.
			set_flags(s, 0x0f, arith_flags<B>(sv, dv, sv - dv));
			return;
		}
		else if constexpr (Op == BIT)
		{
			set_flags(s, NF | ZF | VF, nz<B>(sv & dv));
			return;
		}
		else if constexpr (Op == BIC || Op == BIS)
		{
			r = Op == BIC ? dv & ~sv : dv | sv;
			set_flags(s, NF | ZF | VF, nz<B>(r));
		}
		else
		{
			// w keeps its carry above bit 15 for the flags and is cut to 16 bits when stored. The
			// flags are always for words, since the rules install ADD and SUB in word form alone.
			const uint32_t w = Op == ADD ? dv + sv : dv - sv;
			set_flags(s, 0x0f, arith_flags<false>(sv, dv, w));
			r = w;
		}
		if constexpr (DM == 0)
			s->reg[dr] = B ? (s->reg[dr] & 0xff00) | (r & 0xff) : r & 0xffff;
		else
			wr<B>(s, a, r);
	}
}

/* ----- single-operand instructions ----- */

enum { CLR, COM, INC, DEC, NEG, ADC, SBC, TST, ROR, ROL, ASR, ASL, SWAB, SXT, XOR, MFPS, MTPS };

// One instruction with one destination mode. The operand is read unless the instruction replaces
// it outright, then the result and flags are worked out, and the shared tail stores the result.
// MTPS, TST and MFPS to a register return before that tail.
template<int Op, bool B, int DM>
void single_op(state *s, uint16_t op)
{
	constexpr bool only_reads = Op == TST;
	// These skip the data read, but ea still runs, so registers step as usual.
	constexpr bool only_writes = Op == CLR || Op == SXT || Op == MFPS;
	s->icount -= Op == MTPS ? 24 + read_cost[DM] : 12 + (only_reads ? read_cost[DM] : write_cost[DM]);
	const int dr = op & 7;
	if constexpr (Op == MTPS)
	{
		// a word read at the even address, modes 2 and 4 stepping by 2
		const uint32_t v = DM == 0 ? s->reg[dr] : rw(s, ea<DM, false>(s, dr));
		// T cannot be changed this way: bit 4 is masked out of the new value and carried over from
		// the old PSW. Loading 0xff with T clear gives 0xef.
		s->psw = (v & 0xef & 0xff) | (s->psw & TF);
		check_irqs(s);
		return;
	}
	else
	{
		const uint32_t xv = Op == XOR ? s->reg[(op >> 6) & 7] : 0;   // before the destination's side effects
		constexpr uint32_t sign = sign_bit<B>(), mask = value_mask<B>();
		uint32_t a = 0, d = 0;
		if constexpr (DM == 0)
			d = s->reg[dr] & mask;
		else
		{
			a = ea<DM, B>(s, dr);
			if constexpr (!only_writes)
				d = rd<B>(s, a);
		}
		// The old carry is saved here because set_flags overwrites it before the result is stored.
		const uint32_t c = s->psw & CF;
		uint32_t r = 0;
		if constexpr (Op == CLR)
			set_flags(s, 0x0f, ZF);
		else if constexpr (Op == COM)
		{
			r = ~d & mask;
			set_flags(s, 0x0f, nz<B>(r) | CF);
		}
		else if constexpr (Op == INC || Op == DEC)
		{
			r = (Op == INC ? d + 1 : d - 1) & mask;
			// V marks the step across the sign boundary, INC of 0x7fff or DEC of 0x8000 for words.
			// C is not touched.
			set_flags(s, NF | ZF | VF, nz<B>(r) | (d == (Op == INC ? sign - 1 : sign) ? VF : 0));
		}
		else if constexpr (Op == NEG)
		{
			r = (0 - d) & mask;
			// The most negative value is its own negation, 0x8000 for words, and sets V. C is
			// clear for zero alone.
			set_flags(s, 0x0f, nz<B>(r) | (r == sign ? VF : 0) | (r != 0 ? CF : 0));
		}
		else if constexpr (Op == ADC)
		{
			r = (d + c) & mask;
			// With C clear nothing is added, so V and C both depend on c: 0xffff plus carry gives
			// 0 with Z and C set.
			set_flags(s, 0x0f, nz<B>(r) | (c && d == sign - 1 ? VF : 0) | (c && d == mask ? CF : 0));
		}
		else if constexpr (Op == SBC)
		{
			r = (d - c) & mask;
			// Mirrors ADC: 0 minus carry gives 0xffff with N and C set.
			set_flags(s, 0x0f, nz<B>(r) | (c && d == sign ? VF : 0) | (c && d == 0 ? CF : 0));
		}
		else if constexpr (Op == TST)
		{
			set_flags(s, 0x0f, nz<B>(d));
			return;
		}
		else if constexpr (Op == ROR || Op == ROL || Op == ASR || Op == ASL)
		{
			uint32_t out;
			if constexpr (Op == ROR || Op == ASR)
			{
				out = d & 1;
				// ROR brings the old carry in at the top, while ASR repeats the sign bit.
				r = (d >> 1) | (Op == ROR ? (c ? sign : 0) : d & sign);
			}
			else
			{
				out = (d & sign) ? 1 : 0;
				r = ((d << 1) | (Op == ROL ? c : 0)) & mask;
			}
			const uint32_t n = (r & sign) ? 1 : 0;
			// V is N xor the bit shifted out. ASL of 0x4000 gives 0x8000 with 0 shifted out, so N
			// and V are set. out is 0 or 1 and CF is bit 0, so it is ORed in directly.
			set_flags(s, 0x0f, nz<B>(r) | ((n ^ out) ? VF : 0) | out);
		}
		else if constexpr (Op == SWAB)
		{
			r = ((d >> 8) | (d << 8)) & 0xffff;
			// N and Z follow the new low byte: 0x1234 becomes 0x3412 and the flags describe 0x12.
			// V and C are cleared.
			set_flags(s, 0x0f, nz<true>(r));
		}
		else if constexpr (Op == SXT)
		{
			// Spreads N over the word and leaves N itself alone, so a high word can be filled
			// after an operation on the low word.
			r = (s->psw & NF) ? 0xffff : 0;
			set_flags(s, ZF | VF, r ? 0 : ZF);
		}
		else if constexpr (Op == XOR)
		{
			r = (xv ^ d) & 0xffff;
			set_flags(s, NF | ZF | VF, nz<false>(r));
		}
		else if constexpr (Op == MFPS)
		{
			// Taken before the flags change, so the stored byte is the old PSW.
			r = s->psw & 0xff;
			set_flags(s, NF | ZF | VF, nz<true>(r));
			if constexpr (DM == 0)
			{
				// Sign-extended like MOVB, 0xe0 becoming 0xffe0; the return avoids the tail, which
				// would keep the old upper half.
				s->reg[dr] = uint16_t(int16_t(int8_t(r)));
				return;
			}
		}
		if constexpr (DM == 0)
			s->reg[dr] = B ? (s->reg[dr] & 0xff00) | r : r;
		else
			wr<B>(s, a, r);
	}
}

/* ----- program control ----- */

// A JMP or JSR target: the modes' address without the PC forms of 2 and 3.
template<int M> inline uint32_t target(state *s, int r) { return ea<M, false, false>(s, r); }

// JMP, and JSR (Call) with its link register in bits 6-8.
template<bool Call, int M>
void jump(state *s, uint16_t op)
{
	s->icount -= jmp_cost[M] + (Call ? JSR_EXTRA : 0);
	// The target has to be worked out before the push and the link update, because its mode may
	// use SP or the link register.
	const uint32_t to = target<M>(s, op & 7);
	if constexpr (Call)
	{
		const int r = (op >> 6) & 7;
		// The old link goes on the stack and the return address into the link register. With the
		// PC as link the push itself saves the return address, and the copy changes nothing.
		push(s, s->reg[r]);
		s->reg[r] = s->reg[7];
	}
	s->reg[7] = to;
}

void rts(state *s, uint16_t op)
{
	s->icount -= 21;
	const int r = op & 7;
	// The PC is loaded before the link register is restored. With r = 7 this copy does nothing and
	// the pop supplies the return address.
	s->reg[7] = s->reg[r];
	s->reg[r] = pop(s);
}

void mark(state *s, uint16_t op)
{
	s->icount -= 36;
	// The order matters: SP is derived from the PC before R5 replaces it, and R5 is used before
	// the pop reloads it. With the PC at 0x0102 and a count of 3, SP becomes 0x0108, past three
	// words.
	s->reg[6] = uint16_t(s->reg[7] + 2 * (op & 077));
	s->reg[7] = s->reg[5];
	s->reg[5] = pop(s);
}

void sob(state *s, uint16_t op)
{
	s->icount -= 18;
	uint32_t &r = s->reg[(op >> 6) & 7];
	// A count of 1 falls through, while 0 wraps to 0xffff and loops. The jump goes backwards by up
	// to 63 words, and no flags change.
	r = uint16_t(r - 1);
	if (r != 0)
		s->reg[7] = uint16_t(s->reg[7] - 2 * (op & 077));
}

// The order must match branch_base in dispatch_rules, which pairs handlers and opcodes by
// position.
enum { BR, BNE, BEQ, BGE, BLT, BGT, BLE, BPL, BMI, BHI, BLOS, BVC, BVS, BCC, BCS };

template<int Cond>
void branch(state *s, uint16_t op)
{
	// Charged whether or not the branch is taken.
	s->icount -= 12;
	const uint32_t p = s->psw;
	const bool n = p & NF, z = p & ZF, v = p & VF, c = p & CF;
	bool taken;
	switch (Cond)
	{
		case BR: taken = true; break;
		case BNE: taken = !z; break;
		case BEQ: taken = z; break;
		case BGE: taken = n == v; break;
		case BLT: taken = n != v; break;
		case BGT: taken = !z && n == v; break;
		case BLE: taken = z || n != v; break;
		case BPL: taken = !n; break;
		case BMI: taken = n; break;
		case BHI: taken = !c && !z; break;
		case BLOS: taken = c || z; break;
		case BVC: taken = !v; break;
		case BVS: taken = v; break;
		case BCC: taken = !c; break;
		default: taken = c; break;
	}
	// The low byte counts words, signed, from the following instruction: at 0x1000 the PC is
	// already 0x1002, and an offset of 0xff leads back to 0x1000.
	if (taken)
		s->reg[7] = uint16_t(s->reg[7] + 2 * int8_t(op & 0xff));
}

void clear_cc(state *s, uint16_t op)
{
	s->icount -= 18;
	// The low four opcode bits line up with N, Z, V and C, so 000257 clears all four and 000240
	// changes nothing.
	s->psw &= ~uint32_t(op & 017);
}

void set_cc(state *s, uint16_t op)
{
	s->icount -= 18;
	s->psw |= op & 017;
}

void rti(state *s, int32_t cost)
{
	s->icount -= cost;
	s->reg[7] = pop(s);
	s->psw = pop(s) & 0xff;
	// The restored priority may be lower than the handler's, so waiting requests are tried again
	// here.
	check_irqs(s);
}

// 000000-000007
void system_op(state *s, uint16_t op)
{
	// The table index drops the low three opcode bits, so these eight opcodes share one entry and
	// are separated here.
	switch (op & 7)
	{
		case 0: take_trap(s, 004); break;   // HALT
		case 1:                             // WAIT
			// Emptying icount ends the slice at once. Later slices are used up whole until
			// check_irqs accepts a request and clears wait_state.
			s->wait_state = 1;
			s->icount = 0;
			break;
		case 2: rti(s, 24); break;
		case 3: take_trap(s, 014); break;   // BPT
		case 4: take_trap(s, 020); break;   // IOT
		case 5: s->icount -= 110; break;    // RESET: no bus signal
		case 6: rti(s, 33); break;          // RTT: no trace function
		default: take_trap(s, 010); break;
	}
}

void emt(state *s, uint16_t) { take_trap(s, 030); }
void trap(state *s, uint16_t) { take_trap(s, 034); }
void reserved_004(state *s, uint16_t) { take_trap(s, 004); }
void reserved_010(state *s, uint16_t) { take_trap(s, 010); }

/* ----- the dispatch table ----- */

// A rule over the table's index, opcode >> 3.
struct rule
{
	// An entry i belongs to the rule when (i & mask) == match. Mask 0x1fc7 leaves index bits 3-5
	// free, which are opcode bits 6-8, so one rule spans eight registers.
	uint32_t mask, match;
	t11_handler handler;
};

constexpr uint32_t index_of(uint32_t opcode) { return opcode >> 3; }

template<int Op, bool B, size_t... I>
constexpr std::array<handler, 64> double_handlers(std::index_sequence<I...>)
{
	// Ordered as source mode * 8 + destination mode, the index add_double uses.
	return { { &double_op<Op, B, int(I / 8), int(I % 8)>... } };
}

template<int Op, bool B, size_t... I>
constexpr std::array<handler, 8> single_handlers(std::index_sequence<I...>)
{
	return { { &single_op<Op, B, int(I)>... } };
}

template<bool Call, size_t... I>
constexpr std::array<handler, 8> jump_handlers(std::index_sequence<I...>)
{
	return { { &jump<Call, int(I)>... } };
}

template<size_t... I>
constexpr std::array<handler, 15> branch_handlers(std::index_sequence<I...>)
{
	return { { &branch<int(I)>... } };
}

// Double-operand: base opcode, operation and width.
template<int Op, bool B>
void add_double(std::vector<rule> &rules, uint32_t base)
{
	static constexpr auto h = double_handlers<Op, B>(std::make_index_sequence<64>());
	// The source mode lands in index bits 6-8 and the destination mode in bits 0-2. MOV from mode
	// 2 to mode 1 is 0x200 | 0x80 | 1 = 0x281.
	for (uint32_t sm = 0; sm < 8; sm++)
		for (uint32_t dm = 0; dm < 8; dm++)
			rules.push_back({ 0x1fc7, index_of(base) | (sm << 6) | dm, h[sm * 8 + dm] });
}

// Single-operand: one entry per destination mode (XOR: each source register).
template<int Op, bool B>
void add_single(std::vector<rule> &rules, uint32_t base)
{
	static constexpr auto h = single_handlers<Op, B>(std::make_index_sequence<8>());
	const uint32_t mask = Op == XOR ? 0x1fc7 : 0x1fff;
	for (uint32_t dm = 0; dm < 8; dm++)
		rules.push_back({ mask, index_of(base) | dm, h[dm] });
}

std::vector<rule> dispatch_rules()
{
	std::vector<rule> r;
	add_double<MOV, false>(r, 0010000); add_double<CMP, false>(r, 0020000); add_double<BIT, false>(r, 0030000);
	add_double<BIC, false>(r, 0040000); add_double<BIS, false>(r, 0050000); add_double<ADD, false>(r, 0060000);
	add_double<MOV, true>(r, 0110000);  add_double<CMP, true>(r, 0120000);  add_double<BIT, true>(r, 0130000);
	// The top opcode bit marks the byte form in the other rows, but here it turns ADD into SUB.
	add_double<BIC, true>(r, 0140000);  add_double<BIS, true>(r, 0150000);  add_double<SUB, false>(r, 0160000);

	add_single<CLR, false>(r, 0005000); add_single<COM, false>(r, 0005100); add_single<INC, false>(r, 0005200);
	add_single<DEC, false>(r, 0005300); add_single<NEG, false>(r, 0005400); add_single<ADC, false>(r, 0005500);
	add_single<SBC, false>(r, 0005600); add_single<TST, false>(r, 0005700); add_single<ROR, false>(r, 0006000);
	add_single<ROL, false>(r, 0006100); add_single<ASR, false>(r, 0006200); add_single<ASL, false>(r, 0006300);
	add_single<CLR, true>(r, 0105000);  add_single<COM, true>(r, 0105100);  add_single<INC, true>(r, 0105200);
	add_single<DEC, true>(r, 0105300);  add_single<NEG, true>(r, 0105400);  add_single<ADC, true>(r, 0105500);
	add_single<SBC, true>(r, 0105600);  add_single<TST, true>(r, 0105700);  add_single<ROR, true>(r, 0106000);
	add_single<ROL, true>(r, 0106100);  add_single<ASR, true>(r, 0106200);  add_single<ASL, true>(r, 0106300);
	add_single<SWAB, false>(r, 0000300); add_single<SXT, false>(r, 0006700); add_single<XOR, false>(r, 0074000);
	add_single<MTPS, true>(r, 0106400);  add_single<MFPS, true>(r, 0106700);

	static constexpr auto jmps = jump_handlers<false>(std::make_index_sequence<8>());
	static constexpr auto jsrs = jump_handlers<true>(std::make_index_sequence<8>());
	// Mode 0 is left out, since a register has no address to jump to; those entries stay without a
	// rule.
	for (uint32_t m = 1; m < 8; m++)
	{
		r.push_back({ 0x1fff, index_of(0000100) | m, jmps[m] });
		r.push_back({ 0x1fc7, index_of(0004000) | m, jsrs[m] });
	}
	static constexpr auto branches = branch_handlers(std::make_index_sequence<15>());
	static constexpr uint32_t branch_base[15] = { 0000400, 0001000, 0001400, 0002000, 0002400, 0003000, 0003400, 0100000,
		                                          0100400, 0101000, 0101400, 0102000, 0102400, 0103000, 0103400 };
	// Mask 0x1fe0 leaves five index bits free, which with the three dropped bits make up the 8-bit
	// offset.
	for (int b = 0; b < 15; b++)
		r.push_back({ 0x1fe0, index_of(branch_base[b]), branches[size_t(b)] });

	r.push_back({ 0x1fff, index_of(0000000), &system_op });
	r.push_back({ 0x1fff, index_of(0000010), &reserved_004 });
	r.push_back({ 0x1fff, index_of(0000200), &rts });
	// Two entries each, as bit 3 of the opcode is the N selector and still part of the index.
	r.push_back({ 0x1ffe, index_of(0000240), &clear_cc });
	r.push_back({ 0x1ffe, index_of(0000260), &set_cc });
	r.push_back({ 0x1ff8, index_of(0006400), &mark });
	r.push_back({ 0x1fc0, index_of(0077000), &sob });
	r.push_back({ 0x1fe0, index_of(0104000), &emt });
	r.push_back({ 0x1fe0, index_of(0104400), &trap });
	return r;
}

handler opcode_table[0x2000];

void build_opcode_table()
{
	// A function-local static runs its initialiser once, so t11_init and t11_opcode_table can both
	// call this freely.
	static const bool built = [] {
		const std::vector<rule> rules = dispatch_rules();
		size_t first = 0;
		// reserved_010 is the filler for entries without a rule. A clash is reported by index, and
		// shifting it back by 3 gives the first opcode of that entry.
		if (optable_fill_exclusive(opcode_table, 0x2000, rules.data(), rules.size(), &reserved_010, &first) != 0)
			fatal_error("T-11 dispatch table: opcode %06o claimed twice\n", unsigned(first << 3));
		return true;
	}();
	(void)built;
}

/* ----- execution ----- */

T11_INLINE void run_one(state *s, running_device *device, const uint32_t *debug_flags, const direct_access_data &d)
{
	// Kept for the debugger's view of the current instruction, because reg[7] moves on during the
	// fetch.
	s->ppc = s->reg[7];
	if (__builtin_expect((*debug_flags & DEBUG_FLAG_CALL_HOOK) != 0, 0))
		debug_cpu_instruction_hook(device, s->reg[7]);
	const uint16_t op = fetch(s, d);
	opcode_table[op >> 3](s, op);
}

int32_t t11_execute(running_device *device, int32_t cycles)
{
	state *s = get_safe_token(device);
	const uint32_t *const debug_flags = &device->machine->debug_flags;
	s->icount = cycles;
	// Must come before the wait test, since an accepted request clears wait_state. Lines raised
	// later wait for the next slice or the next instruction that calls check_irqs.
	check_irqs(s);
	if (s->wait_state)
	{
		s->icount = 0;
		return cycles;
	}
	// A reference, not a copy, so a region changed by an instruction is used from the next fetch
	// on.
	const direct_access_data &direct = s->program->direct;
	do
		run_one(s, device, debug_flags, direct);
	while (s->icount > 0);
	// The last instruction may overrun: a budget of 100 that ends with icount at -5 returns 105.
	return cycles - s->icount;
}

/* ----- life cycle ----- */

void t11_init(running_device *device, cpu_irq_callback irqcallback)
{
	build_opcode_table();
	state *s = get_safe_token(device);
	const auto *config = static_cast<const t11_config *>(device->baseconfig->static_config);
	s->initial_pc = start_addresses[(config != nullptr ? config->mode : 0) >> 13];
	s->irq_callback = irqcallback;
	s->device = device;
	s->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	// the low halves of the 32-bit slots
	constexpr size_t low = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? 2 : 0;
// Saves the 16 significant bits of each 32-bit slot; low moves the offset to that half on a
// big-endian host.
#define T11_SLOT(name, field) { "cpustate->" name, offsetof(state, field) + low, 2, 1 }
	// clang-format off
	static const cpu_save_row rows[] = {
		T11_SLOT("ppc.w.l", ppc),
		T11_SLOT("reg[0].w.l", reg[0]), T11_SLOT("reg[1].w.l", reg[1]), T11_SLOT("reg[2].w.l", reg[2]),
		T11_SLOT("reg[3].w.l", reg[3]), T11_SLOT("reg[4].w.l", reg[4]), T11_SLOT("reg[5].w.l", reg[5]),
		T11_SLOT("reg[6].w.l", reg[6]), T11_SLOT("reg[7].w.l", reg[7]),
		T11_SLOT("psw.w.l", psw),
		{ "cpustate->initial_pc", offsetof(state, initial_pc), 2, 1 },
		{ "cpustate->wait_state", offsetof(state, wait_state), 1, 1 },
		{ "cpustate->irq_state", offsetof(state, irq_state), 1, 1 },
	};
	// clang-format on
#undef T11_SLOT
	static_assert(sizeof(rows) / sizeof(rows[0]) == 13, "13 save-state items");
	cpu_core_register_save(device, s, rows);
}

void t11_reset(running_device *device)
{
	state *s = get_safe_token(device);
	for (int i = 0; i < 6; i++)
		s->reg[i] = 0;
	s->ppc = 0;
	s->reg[6] = 0x00fe;
	// Priority 7 holds back every request code until the program lowers it.
	s->psw = 0xe0;
	s->reg[7] = s->initial_pc;
	s->irq_state = 0;
	s->wait_state = 0;
}

void t11_set_info(running_device *device, uint32_t code, cpuinfo *info)
{
	state *s = get_safe_token(device);
	if (code >= CPUINFO_INPUT_STATE && code < CPUINFO_INPUT_STATE + 4)
	{
		const uint8_t bit = uint8_t(1u << (code - CPUINFO_INPUT_STATE));
		s->irq_state = uint8_t(info->i != 0 ? s->irq_state | bit : s->irq_state & ~bit);
		return;
	}
	// Cut to 16 bits so that the upper half of a register slot stays zero.
	const uint32_t v = uint16_t(info->i);
	switch (code)
	{
		case CPUINFO_REGISTER + REG_GENSP: s->reg[6] = v; break;
		case CPUINFO_REGISTER + REG_GENPC: s->reg[7] = v; break;
		case CPUINFO_REGISTER + T11_PSW: s->psw = v & 0xff; break;
		default:
			if (code >= CPUINFO_REGISTER + T11_R0 && code <= CPUINFO_REGISTER + T11_PC)
				s->reg[code - CPUINFO_REGISTER - T11_R0] = v;
			break;
	}
}

bool register_value(const state *s, uint32_t index, int64_t &v)
{
	if (index >= T11_R0 && index <= T11_PC)
		v = s->reg[index - T11_R0];
	else if (index == T11_PSW)
		v = s->psw & 0xff;
	else if (index == REG_GENSP)
		v = s->reg[6];
	else if (index == REG_GENPC)
		v = s->reg[7];
	else if (index == REG_GENPCBASE)
		v = s->ppc & 0xffff;
	else
		return false;
	// False, returned above for an unknown index, leaves v unset.
	return true;
}

void register_text(const state *s, uint32_t index, char *out)
{
	static const char *const names[] = { "R0", "R1", "R2", "R3", "R4", "R5", "SP", "PC" };
	if (index >= T11_R0 && index <= T11_PC)
		std::snprintf(out, DEVICE_INFO_STRING_SIZE, "%s:%04X", names[index - T11_R0], unsigned(s->reg[index - T11_R0]));
	else if (index == T11_PSW)
		std::snprintf(out, DEVICE_INFO_STRING_SIZE, "PSW:%02X", unsigned(s->psw & 0xff));
}

// clang-format off
constexpr cpu_core_facts t11_facts = {
	ENDIANNESS_LITTLE,
	{ { 16, 16, 0 }, {}, {}, {} },
	sizeof(state),
	4, -1,           // input lines, default IRQ vector
	1, 1,            // clock multiplier, divider
	2, 6, 12, 110,   // instruction bytes, cycles
	"T11", "DEC T-11", "1.0", "src/emu/cpu/t11/t11.cpp",
	"T-11 core of the drux project, written from the PDP-11 instruction set as the T-11 implements it",
};
// clang-format on

} // anonymous namespace

const t11_handler *t11_opcode_table()
{
	// Built on demand, so the table can be had before a device is initialised.
	build_opcode_table();
	return opcode_table;
}

void t11_get_info(const device_config *, running_device *running, uint32_t code, cpuinfo *info)
{
	// Requests may arrive without a running device. s is then null, and the state-dependent cases
	// below leave info unchanged.
	state *s = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	const auto value = [s](uint32_t index, int64_t &v) { return register_value(s, index, v); };
	const auto text = [s](uint32_t index, char *out) { register_text(s, index, out); };
	if (cpu_core_register_info(s != nullptr, code, 0xff, info, value, text))
		return;
	if (code >= CPUINFO_INPUT_STATE && code < CPUINFO_INPUT_STATE + 4)
	{
		if (s != nullptr)
			info->i = (s->irq_state >> (code - CPUINFO_INPUT_STATE)) & 1;
		return;
	}
	switch (code)
	{
		case CPUINFO_PTR_INSTRUCTION_COUNTER: if (s != nullptr) info->p = &s->icount; break;
		case CPUINFO_FCT_SET_INFO:    info->f = reinterpret_cast<genf>(t11_set_info); break;
		case CPUINFO_FCT_INIT:        info->f = reinterpret_cast<genf>(t11_init); break;
		case CPUINFO_FCT_RESET:       info->f = reinterpret_cast<genf>(t11_reset); break;
		case CPUINFO_FCT_EXECUTE:     info->f = reinterpret_cast<genf>(t11_execute); break;
		case CPUINFO_FCT_DISASSEMBLE: info->f = reinterpret_cast<genf>(t11_disassemble); break;
		case CPUINFO_STR_FLAGS:
			if (s != nullptr)
			{
				// One letter per PSW bit from bit 7 down, with a dot for a clear bit: 0xe0 shows
				// as "?II.....".
				static const char letters[] = "?IITNZVC";
				char text[9];
				for (int i = 0; i < 8; i++)
					text[i] = (s->psw & (0x80 >> i)) ? letters[i] : '.';
				text[8] = 0;
				cpu_core_copy_text(info, text);
			}
			break;
		default: cpu_core_default_info(t11_facts, code, info); break;
	}
}
