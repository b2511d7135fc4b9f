// z8.cpp - the Z8 core: register file with ports and timers, interrupts,
// the instruction set and the information answers of the three variants.
//
// Every register operand goes through z8_register_read/_write, so port and
// timer registers behave alike for every instruction. Opcodes and operands
// come from the program space's direct region; one switch on the opcode.
#include "emu/cpu/z8/z8.h"

#include "emu/addrmap.h"
#include "emu/cpu/cpucore.h"
#include "emu/cpu/z8/z8dasm.h"
#include "emu/debug/debugcpu.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/memdirect.h"

#include <array>
#include <cstddef>
#include <cstdio>

namespace {

// Runs Z8 programs one instruction at a time against a cycle budget. z8_execute drives
// execute_loop, which takes a due interrupt, samples port 3, fetches an opcode, runs it through
// execute_one and passes the cycles spent to the timers. Registers live in the array r of
// z8_state; input and output hold the port latches, t0 and t1 the running counts. Timers and input
// lines raise bits in the IRQ register, which take_interrupt serves. z8_init has to come before
// reset and execution, since it fetches the address spaces and the callback they use.
constexpr uint8_t CF = Z8_FLAG_C, ZF = Z8_FLAG_Z, SF = Z8_FLAG_S, VF = Z8_FLAG_V, DF = Z8_FLAG_D, HF = Z8_FLAG_H;
constexpr uint8_t USER_FLAGS = 0x03;   // FLAGS bits 1-0: no instruction but a write of FLAGS changes them

constexpr int32_t INTERRUPT_CYCLES = 36;

/* ----- cycles ----- */

// Illegal opcodes ("1" below) cost 1, so that a program of them still ends a timeslice.
// clang-format off
constexpr uint8_t cycles_table[256] = {
	/*        0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F */
	/* 0x */  6,  6, 10, 10, 10, 10, 10, 10,  6,  6, 10, 10,  6, 10,  6,  1,
	/* 1x */  6,  6,  6,  6, 10, 10, 10, 10,  6,  6, 10, 10,  6, 10,  6,  1,
	/* 2x */  6,  6,  6,  6, 10, 10, 10, 10,  6,  6, 10, 10,  6, 10,  6,  1,
	/* 3x */  8,  6,  6,  6, 10, 10, 10, 10,  6,  6, 10, 10,  6, 10,  6,  1,
	/* 4x */  8,  8,  6,  6, 10, 10, 10, 10,  6,  6, 10, 10,  6, 10,  6,  1,
	/* 5x */ 10, 10,  6,  6, 10, 10, 10, 10,  6,  6, 10, 10,  6, 10,  6,  1,
	/* 6x */  6,  6,  6,  6, 10, 10, 10, 10,  6,  6, 10, 10,  6, 10,  6,  1,
	/* 7x */ 10, 12,  6,  6, 10, 10, 10, 10,  6,  6, 10, 10,  6, 10,  6,  1,
	/* 8x */ 10, 10, 12, 18,  1,  1,  1,  1,  6,  6, 10, 10,  6, 10,  6,  6,
	/* 9x */  6,  6, 12, 18,  1,  1,  1,  1,  6,  6, 10, 10,  6, 10,  6,  6,
	/* Ax */ 10, 10,  6,  6, 10, 10, 10, 10,  6,  6, 10, 10,  6, 10,  6, 14,
	/* Bx */  6,  6,  6,  6, 10, 10, 10, 10,  6,  6, 10, 10,  6, 10,  6, 16,
	/* Cx */  6,  6, 12, 18,  1,  1,  1, 10,  6,  6, 10, 10,  6, 10,  6,  6,
	/* Dx */  6,  6, 12, 18, 20,  1, 20, 10,  6,  6, 10, 10,  6, 10,  6,  6,
	/* Ex */  6,  6,  1,  6, 10, 10, 10, 10,  6,  6, 10, 10,  6, 10,  6,  6,
	/* Fx */  8,  8,  1,  6,  1, 10,  1,  1,  6,  6, 10, 10,  6, 10,  6,  6,
};
// clang-format on

constexpr std::array<bool, 256> make_illegal()
{
	std::array<bool, 256> t{};
	for (uint32_t row = 0; row < 8; row++)
		t[row * 0x10 + 0xf] = true;
	for (uint32_t op : { 0x84u, 0x85u, 0x86u, 0x87u, 0x94u, 0x95u, 0x96u, 0x97u, 0xc4u, 0xc5u, 0xc6u, 0xd5u, 0xe2u,
	                     0xf2u, 0xf4u, 0xf6u, 0xf7u })
		t[op] = true;
	return t;
}
constexpr std::array<bool, 256> illegal = make_illegal();

// Compares both ways, so an illegal opcode with a larger cost and a legal one that costs 1 both
// stop the build.
constexpr bool illegal_cost_one()
{
	for (uint32_t op = 0; op < 256; op++)
		if (illegal[op] != (cycles_table[op] == 1))
			return false;
	return true;
}
static_assert(illegal_cost_one(), "exactly the illegal opcodes cost 1");
static_assert(cycles_table[0xd4] == 20 && cycles_table[0xbf] == 16 && cycles_table[0x71] == 12, "cycle grid");

/* ----- memory ----- */

inline z8_state *get_safe_token(running_device *device)
{
	return static_cast<z8_state *>(cpu_get_context(device));
}

// Leaves pc on the byte after the one returned, wrapping from 0xFFFF to 0. Relative jumps and
// return addresses rely on this: once the operands are fetched, pc is the next instruction.
inline uint8_t fetch(z8_state *s)
{
	const uint8_t v = direct_read_raw_byte(s->program, s->pc);
	s->pc = uint16_t(s->pc + 1);
	return v;
}

// The sample is kept in input[n], so a port read that does not sample the pins can still return
// the last value taken.
inline uint8_t port_in(z8_state *s, int n)
{
	s->input[n] = memory_read_byte_8be(s->io, offs_t(n));
	return s->input[n];
}

inline void port_out(z8_state *s, int n, uint8_t v)
{
	memory_write_byte_8be(s->io, offs_t(n), v);
}

constexpr uint8_t P01M_IN = 1;

// With any of P3M bits 6-2 set, port 3 reads give back the output latch and writes to it stay off
// the I/O space.
bool p3m_special(const z8_state *s) { return (s->r[Z8_CR_P3M] & 0x7c) != 0; }

// Each nibble has its own mode: 0 gives the output latch, 1 the pins, 2 and 3 read as ones. With
// P01M = 0x01, P3M = 0, an output latch of 0xA5 and pins at 0x3C, the low nibble is input and the
// high one output, so the result is 0xA0 | 0x0C = 0xAC.
uint8_t port0_read(z8_state *s)
{
	const uint8_t p01m = s->r[Z8_CR_P01M];
	const uint32_t low = p01m & 3, high = (p01m >> 6) & 3;
	uint8_t value = 0, in_mask = 0;
	if (low == 0)
		value |= s->output[0] & 0x0f;
	else if (low == P01M_IN)
		in_mask |= 0x0f;
	else
		value |= 0x0f;
	if (high == 0)
		value |= s->output[0] & 0xf0;
	else if (high == P01M_IN)
		in_mask |= 0xf0;
	else
		value |= 0xf0;
	// When P3M bit 2 is set the pins are not sampled here, and the input nibbles come from the
	// value latched earlier.
	if (in_mask != 0 && !(s->r[Z8_CR_P3M] & 0x04))
		port_in(s, 0);
	return uint8_t(value | (s->input[0] & in_mask));
}

uint8_t port1_read(z8_state *s)
{
	const uint32_t mode = (s->r[Z8_CR_P01M] >> 3) & 3;
	if (mode == 0)
		return s->output[1];
	if (mode == P01M_IN)
	{
		// With both P3M bits 4 and 3 set, the port returns its latched value without a new sample.
		if ((s->r[Z8_CR_P3M] & 0x18) != 0x18)
			port_in(s, 1);
		return s->input[1];
	}
	return 0xff;
}

} // anonymous namespace

// A read can have side effects, since the port cases may sample the pins. T0 and T1 return the
// running count, while r holds their reload value. The registers that answer 0xFF still keep their
// written value in r, so code in the core that needs the real setting must use r directly.
uint8_t z8_register_read(z8_state *s, uint8_t a)
{
	switch (a)
	{
		case 0x00: return port0_read(s);
		case 0x01: return port1_read(s);
		case 0x02:
		{
			const uint8_t p2m = s->r[Z8_CR_P2M];
			if (!(s->r[Z8_CR_P3M] & 0x20) && p2m != 0)
				port_in(s, 2);
			// A set P2M bit makes that pin an input. With P2M = 0x0F, input 0x5A and output 0xC3
			// this gives 0x0A | 0xC0 = 0xCA.
			return uint8_t((s->input[2] & p2m) | (s->output[2] & ~p2m));
		}
		case 0x03:
			if (p3m_special(s))
				return s->output[3];
			port_in(s, 3);
			return uint8_t((s->output[3] & 0xf0) | (s->input[3] & 0x0f));
		case Z8_CR_T1: return s->t1;
		case Z8_CR_T0: return s->t0;
		case Z8_CR_PRE1: case Z8_CR_PRE0: case Z8_CR_P2M: case Z8_CR_P3M: case Z8_CR_P01M: case Z8_CR_IPR: return 0xff;
		default: return s->r[a];
	}
}

namespace {

// Prescaled period in cycles of the core: (clock / 8) / (prescale + 1) against clock / 2.
int32_t timer_period(const z8_state *s, int n)
{
	// Bits 7-2 hold the prescale value and bits 1-0 take no part: 0x0C holds 3, so the counter
	// steps every 4 * 4 = 16 cycles.
	const uint8_t pre = s->r[n ? Z8_CR_PRE1 : Z8_CR_PRE0];
	return 4 * (((pre & 0xfc) >> 2) + 1);
}

// Takes one step of the 8-bit count. On reaching 0 it reloads from r, stops the timer if prescaler
// bit 0 is clear, and requests interrupt 4 or 5. A reload value of 0 lasts 256 steps, because the
// next decrement wraps to 255 before 0 comes round again.
void timer_count(z8_state *s, int n)
{
	uint8_t &count = n ? s->t1 : s->t0;
	count = uint8_t(count - 1);
	if (count != 0)
		return;
	count = s->r[n ? Z8_CR_T1 : Z8_CR_T0];
	if (!(s->r[n ? Z8_CR_PRE1 : Z8_CR_PRE0] & 0x01))
		s->timer[n].enabled = 0;
	s->irq[4 + n] = 1;
	s->r[Z8_CR_IRQ] |= uint8_t(0x10 << n);
}

// Handles both timers from one written value: a load bit copies the reload value into the count,
// an enable bit decides whether it runs. Without the load bit, a timer with cycles left in its
// countdown carries on from there, and one with none left gets a fresh period.
void tmr_write(z8_state *s, uint8_t v)
{
	for (int n = 0; n < 2; n++)
	{
		const uint8_t load = n ? 0x04 : 0x01, enable = n ? 0x08 : 0x02;
		z8_timer &t = s->timer[n];
		t.enabled = (v & enable) ? 1 : 0;
		if (v & load)
		{
			(n ? s->t1 : s->t0) = s->r[n ? Z8_CR_T1 : Z8_CR_T0];
			if (t.enabled)
			{
				// the count starts when the instruction that wrote TMR ends
				t.countdown = timer_period(s, n) + s->op_cycles;
				// The first step is taken with the load itself, so a reload value of 5 reads back
				// as 4 at once, and a value of 1 reaches 0 and raises its request during this
				// write.
				timer_count(s, n);
			}
		}
		else if (t.enabled && t.countdown <= 0)
			t.countdown = timer_period(s, n);
	}
}

// Charges elapsed cycles to each running timer and carries the remainder over. With a countdown of
// 3, a period of 4 and 10 cycles, the countdown goes to -7, then -3, then 1, which makes two
// steps.
void timers_run(z8_state *s, int32_t cycles)
{
	for (int n = 0; n < 2; n++)
	{
		z8_timer &t = s->timer[n];
		if (!t.enabled)
			continue;
		t.countdown -= cycles;
		// The enabled flag is tested again on every pass because timer_count can stop the timer in
		// the middle of a long instruction.
		while (t.enabled && t.countdown <= 0)
		{
			t.countdown += timer_period(s, n);
			timer_count(s, n);
		}
	}
}

} // anonymous namespace

// The byte goes into r before the switch, so every register keeps what was written even when
// nothing else happens. A write to T0 or T1 therefore changes only the reload value; the running
// count picks it up at the next reload or TMR load. A write to a port mode register does not drive
// the port again.
void z8_register_write(z8_state *s, uint8_t a, uint8_t v)
{
	s->r[a] = v;
	switch (a)
	{
		case 0x00:
		{
			s->output[0] = v;
			const uint8_t p01m = s->r[Z8_CR_P01M];
			// Only nibbles in output mode reach the port; the others go out as 0. With P01M = 0x40
			// the high nibble is input, the mask is 0x0F, and writing 0xA5 sends 0x05, while the
			// latch keeps the whole byte.
			const uint8_t mask = uint8_t(((p01m & 3) == 0 ? 0x0f : 0) | (((p01m >> 6) & 3) == 0 ? 0xf0 : 0));
			if (mask != 0)
				port_out(s, 0, v & mask);
			break;
		}
		case 0x01:
			s->output[1] = v;
			if (((s->r[Z8_CR_P01M] >> 3) & 3) == 0)
				port_out(s, 1, v);
			break;
		case 0x02:
			s->output[2] = v;
			// P2M = 0xFF means there is no output pin, so the I/O space is not touched.
			if (s->r[Z8_CR_P2M] != 0xff)
				port_out(s, 2, uint8_t(v & ~s->r[Z8_CR_P2M]));
			break;
		case 0x03:
			s->output[3] = v;
			if (!p3m_special(s))
				port_out(s, 3, v & 0xf0);
			break;
		case Z8_CR_TMR: tmr_write(s, v); break;
		default: break;
	}
}

namespace {

/* ----- operands ----- */

inline uint8_t rp_base(const z8_state *s) { return s->r[Z8_CR_RP] & 0xf0; }
// Only the low four bits of n count, so callers may pass a whole operand byte to select its low
// nibble. With RP = 0x20, an operand of 0x75 names register 0x25.
inline uint8_t work(const z8_state *s, uint32_t n) { return uint8_t(rp_base(s) | (n & 15)); }
// An 8-bit register address; E0-EF stand for the working registers.
inline uint8_t decode(const z8_state *s, uint8_t a) { return (a & 0xf0) == 0xe0 ? work(s, a) : a; }

inline uint8_t rd(z8_state *s, uint8_t a) { return z8_register_read(s, a); }
inline void wr(z8_state *s, uint8_t a, uint8_t v) { z8_register_write(s, a, v); }
// The high byte of a pair is at a and the low byte at a + 1, which wraps from 0xFF to 0x00.
inline uint16_t rd16(z8_state *s, uint8_t a) { return uint16_t((rd(s, a) << 8) | rd(s, uint8_t(a + 1))); }
inline void wr16(z8_state *s, uint8_t a, uint16_t v)
{
	wr(s, a, uint8_t(v >> 8));
	wr(s, uint8_t(a + 1), uint8_t(v));
}

inline uint8_t flags(const z8_state *s) { return s->r[Z8_CR_FLAGS]; }
// Flags outside keep are cleared before set is merged in, so an operation must list in keep each
// flag it leaves alone.
inline void set_flags(z8_state *s, uint8_t keep, uint8_t set)
{
	s->r[Z8_CR_FLAGS] = uint8_t((s->r[Z8_CR_FLAGS] & keep) | set);
}
inline uint8_t zs(uint8_t q) { return uint8_t((q == 0 ? ZF : 0) | (q & 0x80 ? SF : 0)); }

/* ----- stack ----- */

inline bool internal_stack(const z8_state *s) { return (s->r[Z8_CR_P01M] & 0x04) != 0; }

// The pointer is lowered before the store. An internal stack moves only SPL, wrapping within the
// register file and leaving SPH alone, and it stores through wr, so a push that lands on a port
// register acts on the port. An external stack uses SPH and SPL as one 16-bit pointer.
void push(z8_state *s, uint8_t v)
{
	if (internal_stack(s))
	{
		const uint8_t sp = uint8_t(s->r[Z8_CR_SPL] - 1);
		s->r[Z8_CR_SPL] = sp;
		wr(s, sp, v);
	}
	else
	{
		const uint16_t sp = uint16_t(((s->r[Z8_CR_SPH] << 8) | s->r[Z8_CR_SPL]) - 1);
		s->r[Z8_CR_SPH] = uint8_t(sp >> 8);
		s->r[Z8_CR_SPL] = uint8_t(sp);
		memory_write_byte_8le(s->data, sp, v);
	}
}

// Reads at the pointer and leaves it one higher, undoing push. The pointer is updated before the
// value is returned, so POP into SPL ends with the popped value and not the incremented one.
uint8_t pop(z8_state *s)
{
	if (internal_stack(s))
	{
		const uint8_t sp = s->r[Z8_CR_SPL];
		s->r[Z8_CR_SPL] = uint8_t(sp + 1);
		return rd(s, sp);
	}
	const uint16_t sp = uint16_t((s->r[Z8_CR_SPH] << 8) | s->r[Z8_CR_SPL]);
	s->r[Z8_CR_SPH] = uint8_t((sp + 1) >> 8);
	s->r[Z8_CR_SPL] = uint8_t(sp + 1);
	return memory_read_byte_8le(s->data, sp);
}

// A return address takes two bytes below SP: in the register file the high
// byte at SP, in the data space a little-endian word (the low byte at SP).
void push_pc(z8_state *s)
{
	if (internal_stack(s))
	{
		// The low byte goes first so that the high byte ends at the lower address: with SPL = 0x80
		// and pc = 0x1234, 0x34 is stored at 0x7F and 0x12 at 0x7E.
		push(s, uint8_t(s->pc));
		push(s, uint8_t(s->pc >> 8));
		return;
	}
	const uint16_t sp = uint16_t(((s->r[Z8_CR_SPH] << 8) | s->r[Z8_CR_SPL]) - 2);
	s->r[Z8_CR_SPH] = uint8_t(sp >> 8);
	s->r[Z8_CR_SPL] = uint8_t(sp);
	memory_write_word_8le(s->data, sp, s->pc);
}

void pop_pc(z8_state *s)
{
	if (internal_stack(s))
	{
		// The high byte is taken in a statement of its own because C++ does not fix which operand
		// of | is evaluated first, and a swapped order would exchange the two halves.
		const uint8_t high = pop(s);
		s->pc = uint16_t((high << 8) | pop(s));
		return;
	}
	const uint16_t sp = uint16_t((s->r[Z8_CR_SPH] << 8) | s->r[Z8_CR_SPL]);
	s->pc = memory_read_word_8le(s->data, sp);
	s->r[Z8_CR_SPH] = uint8_t((sp + 2) >> 8);
	s->r[Z8_CR_SPL] = uint8_t(sp + 2);
}

/* ----- arithmetic ----- */

uint8_t add(z8_state *s, uint8_t d, uint8_t src, uint32_t carry)
{
	const uint32_t q16 = uint32_t(d) + src + carry;
	const uint8_t q = uint8_t(q16);
	uint8_t f = zs(q);
	if (q16 & 0x100)
		f |= CF;
	// Overflow means that both operands have the same sign and the result has the other: 0x7F +
	// 0x01 = 0x80 sets V, S and H but not C.
	if (((d ^ q) & (src ^ q) & 0x80) != 0)
		f |= VF;
	if (((d & 0x0f) + (src & 0x0f) + carry) & 0x10)
		f |= HF;
	// D is not kept, so it ends clear; that is how decimal_adjust later knows the value came from
	// an addition.
	set_flags(s, USER_FLAGS, f);
	return q;
}

// SUB and SBC: C and H are borrows (out of bit 7 and bit 3), D is set.
uint8_t sub(z8_state *s, uint8_t d, uint8_t src, uint32_t borrow)
{
	// The unsigned difference wraps below zero, which sets bit 8 exactly when there is a borrow:
	// 0x10 - 0x20 gives 0xFFFFFFF0, so q is 0xF0 and C is set. The half-borrow test below uses bit
	// 4 in the same way.
	const uint32_t q16 = uint32_t(d) - src - borrow;
	const uint8_t q = uint8_t(q16);
	uint8_t f = uint8_t(zs(q) | DF);
	if (q16 & 0x100)
		f |= CF;
	if (((d ^ src) & (d ^ q) & 0x80) != 0)
		f |= VF;
	if ((uint32_t(d & 0x0f) - (src & 0x0f) - borrow) & 0x10)
		f |= HF;
	set_flags(s, USER_FLAGS, f);
	return q;
}

// Uses sub for its flags and drops the result. D and H are saved and put back, so a compare
// between an addition or subtraction and its decimal adjust does not disturb the correction.
void compare(z8_state *s, uint8_t d, uint8_t src)
{
	const uint8_t keep = flags(s) & (DF | HF);
	sub(s, d, src, 0);
	set_flags(s, uint8_t(CF | ZF | SF | VF | USER_FLAGS), keep);
}

// Sets Z and S from q, clears V and leaves C, D and H alone. It hands q back so that callers can
// store it; the test instructions ignore it.
uint8_t logic(z8_state *s, uint8_t q)
{
	set_flags(s, uint8_t(~(ZF | SF | VF)), zs(q));
	return q;
}

// Decimal adjust after ADD/ADC (D = 0) or SUB/SBC (D = 1), from C and H.
uint8_t decimal_adjust(z8_state *s, uint8_t d)
{
	// After 0x15 + 0x27 = 0x3C the low digit is above 9, so 0x06 is added and 0x42 results. After
	// 0x90 + 0x20 = 0xB0 the value is above 0x99, so 0x60 is added, giving 0x10 with C set. After
	// 0x42 - 0x15 = 0x2D, H is set and 0x06 is subtracted, giving 0x27.
	const uint8_t f = flags(s);
	bool carry = (f & CF) != 0;
	uint8_t q = d;
	if (!(f & DF))
	{
		uint8_t fix = 0;
		if ((f & HF) || (d & 0x0f) > 9)
			fix |= 0x06;
		if (carry || d > 0x99)
		{
			fix |= 0x60;
			carry = true;
		}
		q = uint8_t(d + fix);
	}
	else
	{
		uint8_t fix = 0;
		if (f & HF)
			fix |= 0x06;
		if (carry)
			fix |= 0x60;
		q = uint8_t(d - fix);
	}
	set_flags(s, uint8_t(~(CF | ZF | SF)), uint8_t(zs(q) | (carry ? CF : 0)));
	return q;
}

// RL, RLC, RR, RRC, SRA: C the bit shifted out, Z and S from the result,
// V the change of sign (SRA: 0).
uint8_t rotate(z8_state *s, uint32_t row, uint8_t d)
{
	const uint32_t c = (flags(s) & CF) ? 1 : 0;
	uint8_t q = 0;
	uint32_t out = 0;
	switch (row)
	{
		case 0x9: q = uint8_t((d << 1) | (d >> 7)); out = d >> 7; break;          // RL
		case 0x1: q = uint8_t((d << 1) | c); out = d >> 7; break;                 // RLC
		case 0xe: q = uint8_t((d >> 1) | (d << 7)); out = d & 1; break;           // RR
		case 0xc: q = uint8_t((d >> 1) | (c << 7)); out = d & 1; break;           // RRC
		default: q = uint8_t((d >> 1) | (d & 0x80)); out = d & 1; break;          // SRA
	}
	uint8_t f = zs(q);
	if (out)
		f |= CF;
	// RLC of 0x40 with C clear gives 0x80: the sign changed, so V is set along with S, while C
	// stays clear.
	if (row != 0xd && ((q ^ d) & 0x80))
		f |= VF;
	set_flags(s, uint8_t(~(CF | ZF | SF | VF)), f);
	return q;
}

/* ----- instructions ----- */

bool condition(const z8_state *s, uint32_t cc)
{
	// The low three bits of cc choose a test and bit 3 inverts it. Code 0 is never true, so code 8
	// is always true; 6 tests for zero and 0xE for not zero. Code 1 is the signed less-than after
	// a compare, code 7 the unsigned one.
	const uint8_t f = flags(s);
	const bool c = f & CF, z = f & ZF, sgn = f & SF, v = f & VF;
	bool t = false;
	switch (cc & 7)
	{
		case 0: t = false; break;
		case 1: t = sgn != v; break;
		case 2: t = z || (sgn != v); break;
		case 3: t = c || z; break;
		case 4: t = v; break;
		case 5: t = sgn; break;
		case 6: t = z; break;
		case 7: t = c; break;
	}
	return (cc & 8) ? !t : t;
}

// The two-operand operations of rows 0-7, A, B and of E (LD).
void two_operand(z8_state *s, uint32_t row, uint8_t dst, uint8_t src)
{
	// A load must not read its destination first, since reading a port register would sample the
	// pins.
	const uint8_t d = (row == 0xe) ? 0 : rd(s, dst);
	const uint32_t c = (flags(s) & CF) ? 1 : 0;
	switch (row)
	{
		// The flags are set while the result is computed, before wr stores it. If the destination
		// is the FLAGS register itself, the stored result is therefore what remains.
		case 0x0: wr(s, dst, add(s, d, src, 0)); break;
		case 0x1: wr(s, dst, add(s, d, src, c)); break;
		case 0x2: wr(s, dst, sub(s, d, src, 0)); break;
		case 0x3: wr(s, dst, sub(s, d, src, c)); break;
		case 0x4: wr(s, dst, logic(s, d | src)); break;
		case 0x5: wr(s, dst, logic(s, d & src)); break;
		// Rows 6 and 7 only set flags and write nothing back. Row 6 tests the complement of the
		// destination, so Z means that every bit chosen by src is set.
		case 0x6: logic(s, uint8_t(~d & src)); break;
		case 0x7: logic(s, d & src); break;
		case 0xa: compare(s, d, src); break;
		case 0xb: wr(s, dst, logic(s, d ^ src)); break;
		case 0xe: wr(s, dst, src); break;
	}
}

// The one-operand operations of columns 0 and 1.
void one_operand(z8_state *s, uint32_t row, uint8_t a)
{
	switch (row)
	{
		case 0x0:
		{
			// V marks only the step from 0x80 to 0x7F; C, D and H are left alone, so a loop
			// counter can be stepped in the middle of a multi-byte addition.
			const uint8_t d = rd(s, a), q = uint8_t(d - 1);
			set_flags(s, uint8_t(~(ZF | SF | VF)), uint8_t(zs(q) | (d == 0x80 ? VF : 0)));
			wr(s, a, q);
			break;
		}
		case 0x2:
		{
			const uint8_t d = rd(s, a), q = uint8_t(d + 1);
			set_flags(s, uint8_t(~(ZF | SF | VF)), uint8_t(zs(q) | (d == 0x7f ? VF : 0)));
			wr(s, a, q);
			break;
		}
		case 0x1: case 0x9: case 0xc: case 0xd: case 0xe: wr(s, a, rotate(s, row, rd(s, a))); break;
		case 0x4: wr(s, a, decimal_adjust(s, rd(s, a))); break;
		case 0x5: wr(s, a, pop(s)); break;
		case 0x6: wr(s, a, logic(s, uint8_t(~rd(s, a)))); break;
		case 0x7: push(s, rd(s, a)); break;
		case 0x8: case 0xa:
		{
			// Z and S describe the whole 16-bit result: 0x00FF + 1 = 0x0100 leaves Z clear
			// although the low byte is 0. V marks the step across 0x7FFF and 0x8000 in either
			// direction.
			const uint16_t q = uint16_t(rd16(s, a) + (row == 0xa ? 1 : -1));
			const bool v = row == 0xa ? q == 0x8000 : q == 0x7fff;
			set_flags(s, uint8_t(~(ZF | SF | VF)),
			          uint8_t((q == 0 ? ZF : 0) | (q & 0x8000 ? SF : 0) | (v ? VF : 0)));
			wr16(s, a, q);
			break;
		}
		case 0xb: wr(s, a, 0); break;
		case 0xf:
		{
			const uint8_t d = rd(s, a), q = uint8_t((d << 4) | (d >> 4));
			set_flags(s, uint8_t(~(ZF | SF)), zs(q));
			wr(s, a, q);
			break;
		}
	}
}

// LDC/LDCI (program space) and LDE/LDEI (data space).
void load_external(z8_state *s, uint32_t op)
{
	// The opcode bits select the form: rows C and D use program space, rows 8 and 9 data space,
	// bit 4 stores, and bit 0 adds the increment. With RP = 0x20, opcode 0xC3 and operand 0x46,
	// the address comes from the pair 0x26-0x27, the byte goes to the register whose number is in
	// 0x24, and then both 0x24 and the pair go up by one.
	const uint8_t b = fetch(s);
	const bool program = (op & 0xf0) >= 0xc0, store = (op & 0x10) != 0, inc = (op & 1) != 0;
	// Masking with 0x0E drops the lowest bit, so the address pair starts at an even register.
	const uint8_t rn = work(s, b >> 4), rr = work(s, b & 0x0e);
	const uint16_t address = rd16(s, rr);
	const uint8_t reg = inc ? rd(s, rn) : rn;
	if (store)
	{
		const uint8_t v = rd(s, reg);
		if (program)
			memory_write_byte_8le(s->program, address, v);
		else
			memory_write_byte_8le(s->data, address, v);
	}
	else
		wr(s, reg, program ? memory_read_byte_8le(s->program, address) : memory_read_byte_8le(s->data, address));
	if (inc)
	{
		wr(s, rn, uint8_t(rd(s, rn) + 1));
		wr16(s, rr, uint16_t(address + 1));
	}
}

// Said the first time one runs after a reset: a program that runs into a
// block of them would otherwise log every step.
__attribute__((noinline, cold)) void illegal_opcode(z8_state *s, uint32_t op)
{
	logerror_once(s->logged, 0, "Z8: PC = %04x, Illegal opcode = %02x\n", uint16_t(s->pc - 1), op);
}

// Runs the opcode; returns the cycles it adds to its table count.
int32_t execute_one(z8_state *s, uint32_t op)
{
	// Decoding goes from general to special. Columns 8 to E mean the same in every row, then comes
	// the grid of two-operand instructions, then single opcodes, and last the one-operand columns
	// 0 and 1. The single opcodes must precede those columns, or 0x30 and 0x31 would be run as
	// one-operand instructions.
	const uint32_t row = op >> 4, col = op & 15;
	switch (col)
	{
		case 0x8: wr(s, work(s, row), rd(s, decode(s, fetch(s)))); return 0;
		case 0x9: wr(s, decode(s, fetch(s)), rd(s, work(s, row))); return 0;
		case 0xa:
		{
			// The displacement counts from the byte after it: at 0x0100 a displacement of 0xFE
			// jumps from 0x0102 back to 0x0100. A register that starts at 0 wraps to 0xFF and
			// gives 256 passes. No flag changes.
			const int8_t ra = int8_t(fetch(s));
			const uint8_t a = work(s, row), q = uint8_t(rd(s, a) - 1);
			wr(s, a, q);
			if (q == 0)
				return 0;
			s->pc = uint16_t(s->pc + ra);
			return 2;
		}
		case 0xb:
		{
			// The operand is fetched before the condition is tested, so an untaken jump still
			// steps over it. A taken one costs 2 more cycles than the table says.
			const int8_t ra = int8_t(fetch(s));
			if (!condition(s, row))
				return 0;
			s->pc = uint16_t(s->pc + ra);
			return 2;
		}
		case 0xc: wr(s, work(s, row), fetch(s)); return 0;
		case 0xd:
		{
			const uint8_t high = fetch(s);
			const uint16_t da = uint16_t((high << 8) | fetch(s));
			if (!condition(s, row))
				return 0;
			s->pc = da;
			return 2;
		}
		case 0xe: one_operand(s, 0x2, work(s, row)); return 0;
		default: break;
	}

	// The other rows use columns 2 to 7 for instructions of their own, and 0xE2 is illegal. Column
	// F passes this test in some rows but matches no case inside, so it goes on to the single
	// opcodes.
	const bool alu_row = row <= 0x7 || row == 0xa || row == 0xb || row == 0xe;
	if (alu_row && col >= 2 && !(row == 0xe && col == 2))
	{
		switch (col)
		{
			case 0x2:
			{
				const uint8_t b = fetch(s);
				two_operand(s, row, work(s, b >> 4), rd(s, work(s, b)));
				return 0;
			}
			case 0x3:
			{
				const uint8_t b = fetch(s);
				// The inner value is a plain register number: decode is not applied, so a pointer
				// holding 0xE5 means register 0xE5 and not a working register.
				two_operand(s, row, work(s, b >> 4), rd(s, rd(s, work(s, b))));
				return 0;
			}
			case 0x4:
			{
				// The source byte comes before the destination byte here, whereas the immediate
				// forms below have the destination first. The bytes 04 21 20 add register 0x21 to
				// register 0x20.
				const uint8_t src = rd(s, decode(s, fetch(s)));
				two_operand(s, row, decode(s, fetch(s)), src);
				return 0;
			}
			case 0x5:
			{
				const uint8_t src = rd(s, rd(s, decode(s, fetch(s))));
				two_operand(s, row, decode(s, fetch(s)), src);
				return 0;
			}
			case 0x6:
			{
				const uint8_t dst = decode(s, fetch(s));
				two_operand(s, row, dst, fetch(s));
				return 0;
			}
			case 0x7:
			{
				const uint8_t dst = rd(s, decode(s, fetch(s)));
				two_operand(s, row, dst, fetch(s));
				return 0;
			}
		}
	}

	switch (op)
	{
		case 0x30: s->pc = rd16(s, rd(s, decode(s, fetch(s)))); return 0;   // JP @RR
		case 0x31: wr(s, Z8_CR_RP, fetch(s)); return 0;                            // SRP #
		case 0x82: case 0x83: case 0x92: case 0x93:
		case 0xc2: case 0xc3: case 0xd2: case 0xd3: load_external(s, op); return 0;
		case 0xc7: case 0xd7:
		{
			const uint8_t b = fetch(s);
			const uint8_t x = decode(s, fetch(s));
			const uint8_t reg = work(s, b >> 4);
			// The index sum wraps within the register file: 0xF8 + 0x10 gives register 0x08.
			const uint8_t a = uint8_t(x + rd(s, work(s, b)));
			if (op == 0xc7)
				wr(s, reg, rd(s, a));
			else
				wr(s, a, rd(s, reg));
			return 0;
		}
		case 0xd4: case 0xd6:
		{
			uint16_t target;
			if (op == 0xd4)
				target = rd16(s, rd(s, decode(s, fetch(s))));
			else
			{
				const uint8_t high = fetch(s);
				target = uint16_t((high << 8) | fetch(s));
			}
			// The target is worked out before the push, because a push on an internal stack could
			// overwrite the registers it is read from. All operand bytes have been fetched by now,
			// so the saved pc is the instruction after the call.
			push_pc(s);
			s->pc = target;
			return 0;
		}
		case 0xf3:
		{
			const uint8_t b = fetch(s);
			wr(s, rd(s, work(s, b >> 4)), rd(s, work(s, b)));
			return 0;
		}
		case 0xf5:
		{
			const uint8_t src = rd(s, decode(s, fetch(s)));
			wr(s, rd(s, decode(s, fetch(s))), src);
			return 0;
		}
		case 0x8f: s->r[Z8_CR_IMR] &= 0x7f; return 0;                  // DI
		case 0x9f: s->r[Z8_CR_IMR] |= 0x80; return 0;                  // EI
		case 0xaf: pop_pc(s); return 0;                             // RET
		case 0xbf:                                                  // IRET
			// FLAGS comes off first because take_interrupt pushes it last, after pc. Setting IMR
			// bit 7 below undoes the disable made on entry.
			wr(s, Z8_CR_FLAGS, pop(s));
			pop_pc(s);
			s->r[Z8_CR_IMR] |= 0x80;
			return 0;
		case 0xcf: s->r[Z8_CR_FLAGS] &= uint8_t(~CF); return 0;
		case 0xdf: s->r[Z8_CR_FLAGS] |= CF; return 0;
		case 0xef: s->r[Z8_CR_FLAGS] ^= CF; return 0;
		case 0xff: return 0;
		default: break;
	}

	if (col <= 1 && !illegal[op])
	{
		// Column 0 works on the register the operand names, column 1 on the register whose number
		// is stored there.
		const uint8_t b = decode(s, fetch(s));
		one_operand(s, row, col == 0 ? b : rd(s, b));
		return 0;
	}
	illegal_opcode(s, op);
	return 0;
}

/* ----- interrupts ----- */

// IPR bits 4, 3, 0 as a group order; each group its two sources, first the default winner.
constexpr uint8_t group_orders[8][3] = {
	{ 0, 1, 2 }, { 2, 0, 1 }, { 0, 1, 2 }, { 0, 2, 1 }, { 1, 2, 0 }, { 2, 1, 0 }, { 1, 0, 2 }, { 0, 1, 2 },
};

int highest_request(const z8_state *s, uint8_t pending)
{
	const uint8_t ipr = s->r[Z8_CR_IPR];
	// Moves IPR bits 4 and 3 to bits 2 and 1 and keeps bit 0. IPR = 0x11 gives 4 | 1 = 5, the row
	// C, B, A, so the full order is IRQ1, IRQ4, IRQ2, IRQ0, IRQ5, IRQ3.
	const uint32_t order = ((ipr >> 2) & 0x06) | (ipr & 0x01);
	// group A: IRQ5, IRQ3 (bit 5 swaps); B: IRQ2, IRQ0 (bit 2); C: IRQ1, IRQ4 (bit 1)
	const uint8_t groups[3][2] = {
		{ uint8_t((ipr & 0x20) ? 3 : 5), uint8_t((ipr & 0x20) ? 5 : 3) },
		{ uint8_t((ipr & 0x04) ? 0 : 2), uint8_t((ipr & 0x04) ? 2 : 0) },
		{ uint8_t((ipr & 0x02) ? 4 : 1), uint8_t((ipr & 0x02) ? 1 : 4) },
	};
	for (uint32_t g : group_orders[order])
		for (uint8_t source : groups[g])
			if (pending & (1u << source))
				return source;
	return -1;
}

// Enters the handler of the strongest enabled request: pc and FLAGS are stacked in the order IRET
// expects, further interrupts are disabled, and only the chosen request bit is cleared, so the
// others stay waiting. The callback is told only of sources 0 to 3; the timer requests 4 and 5
// arise inside the core.
void take_interrupt(z8_state *s)
{
	const int source = highest_request(s, uint8_t(s->r[Z8_CR_IRQ] & s->r[Z8_CR_IMR] & 0x3f));
	if (source < 0)
		return;
	push_pc(s);
	push(s, s->r[Z8_CR_FLAGS]);
	s->r[Z8_CR_IMR] &= 0x7f;
	s->r[Z8_CR_IRQ] &= uint8_t(~(1u << source));
	if (source < 4 && s->irq_callback != nullptr)
		(*s->irq_callback)(s->device, source);
	// The vectors fill the first twelve bytes of program space, two for each source with the high
	// byte first; source 4 uses 0x0008 and 0x0009.
	const uint8_t high = direct_read_raw_byte(s->program, offs_t(source * 2));
	s->pc = uint16_t((high << 8) | direct_read_raw_byte(s->program, offs_t(source * 2 + 1)));
	s->icount -= INTERRUPT_CYCLES;
	// execute_loop charges the timers for the instruction alone, so the entry cycles have to be
	// counted here.
	timers_run(s, INTERRUPT_CYCLES);
}

// Needs the master enable in IMR bit 7 and at least one request whose own enable bit is set.
inline bool interrupt_due(const z8_state *s)
{
	return (s->r[Z8_CR_IMR] & 0x80) && (s->r[Z8_CR_IRQ] & s->r[Z8_CR_IMR] & 0x3f);
}

// Hooked is fixed at compile time, so the version without a debugger has no test for it in the
// loop. The body runs at least once, and z8_execute therefore calls it only with a positive
// budget.
template<bool Hooked>
__attribute__((noinline)) void execute_loop(z8_state *s)
{
	do
	{
		if (__builtin_expect(interrupt_due(s), 0))
		{
			take_interrupt(s);
			// Entering the handler may use up the budget; its first instruction then waits for the
			// next timeslice.
			if (s->icount <= 0)
				break;
		}
		if (Hooked)
			debug_cpu_instruction_hook(s->device, s->pc);
		port_in(s, 3);
		const uint32_t op = fetch(s);
		// Has to be set before the opcode runs, because tmr_write adds it to a new countdown. The
		// timers_run call below takes the same cycles off again, so a timer started here begins
		// with a full period.
		s->op_cycles = cycles_table[op];
		const int32_t cycles = cycles_table[op] + execute_one(s, op);
		s->icount -= cycles;
		if (s->timer[0].enabled | s->timer[1].enabled)
			timers_run(s, cycles);
	} while (s->icount > 0);
}

// Returns the cycles really used. The last instruction is always finished, so two 6-cycle
// instructions on a budget of 10 return 12. The debug flag is read once per call, and a change to
// it takes effect at the next timeslice.
int32_t z8_execute(running_device *device, int32_t cycles)
{
	z8_state *s = get_safe_token(device);
	s->icount = cycles;
	if (cycles > 0)
	{
		if (device->machine->debug_flags & DEBUG_FLAG_CALL_HOOK)
			execute_loop<true>(s);
		else
			execute_loop<false>(s);
	}
	return cycles - s->icount;
}

/* ----- life cycle ----- */

#define Z8_ROW(index, symbol, field, mask, size, flags, format) \
	cpu_state_row(index, symbol, offsetof(z8_state, field), mask, size, flags, format)
#define Z8_WORK(n) \
	cpu_state_row(Z8_R0 + n, "R" #n, offsetof(z8_state, reg_scratch) + n, 0xff, 1, CSE_IMPORT | CSE_EXPORT, "%02X")

// clang-format off
constexpr cpu_state_entry z8_state_entries[] = {
	Z8_ROW(Z8_PC, "PC", pc, 0xffff, 2, 0, "%04X"),
	Z8_ROW(REG_GENPC, "GENPC", pc, 0xffff, 2, CSE_NOSHOW, "%04X"),
	Z8_ROW(Z8_SP, "SP", sp, 0xffff, 2, CSE_IMPORT | CSE_EXPORT, "%04X"),
	Z8_ROW(REG_GENSP, "GENSP", sp, 0xffff, 2, CSE_NOSHOW | CSE_IMPORT | CSE_EXPORT, "%04X"),
	// (not r[Z8_CR_RP]: clang sign-extends an 8-bit enum index in offsetof)
	cpu_state_row(Z8_RP, "RP", offsetof(z8_state, r) + Z8_CR_RP, 0xff, 1, 0, "%02X"),
	Z8_ROW(Z8_T0, "T0", t0, 0xff, 1, 0, "%02X"),
	Z8_ROW(Z8_T1, "T1", t1, 0xff, 1, 0, "%02X"),
	Z8_WORK(0), Z8_WORK(1), Z8_WORK(2), Z8_WORK(3), Z8_WORK(4), Z8_WORK(5), Z8_WORK(6), Z8_WORK(7),
	Z8_WORK(8), Z8_WORK(9), Z8_WORK(10), Z8_WORK(11), Z8_WORK(12), Z8_WORK(13), Z8_WORK(14), Z8_WORK(15),
};
// clang-format on
#undef Z8_WORK
#undef Z8_ROW
static_assert(sizeof(z8_state_entries) / sizeof(z8_state_entries[0]) == 23, "23 state rows");

constexpr uint32_t z8_row_offset(uint32_t index)
{
	for (const cpu_state_entry &e : z8_state_entries)
		if (e.index == index)
			return e.dataoffs;
	return 0;
}
static_assert(z8_row_offset(Z8_RP) == offsetof(z8_state, r) + Z8_CR_RP, "RP is register FDh");

// Fills the fields the state table points at from r just before they are shown. It reads r
// directly and not through rd, so looking at a working register that is also a port does not
// sample the pins.
void z8_export_state(running_device *device, void *, const cpu_state_entry *entry)
{
	z8_state *s = get_safe_token(device);
	if (entry->index == Z8_SP || entry->index == REG_GENSP)
		s->sp = uint16_t((s->r[Z8_CR_SPH] << 8) | s->r[Z8_CR_SPL]);
	else if (entry->index >= Z8_R0 && entry->index <= Z8_R15)
		s->reg_scratch[entry->index - Z8_R0] = s->r[work(s, entry->index - Z8_R0)];
	else
		throw_fatalerror("CPU_EXPORT_STATE(z8) called for unexpected value\n");
}

// Copies edited values back into r without going through wr, so no port is driven. The working
// registers are placed by the current RP.
void z8_import_state(running_device *device, void *, const cpu_state_entry *entry)
{
	z8_state *s = get_safe_token(device);
	if (entry->index == Z8_SP || entry->index == REG_GENSP)
	{
		s->r[Z8_CR_SPH] = uint8_t(s->sp >> 8);
		s->r[Z8_CR_SPL] = uint8_t(s->sp);
	}
	else if (entry->index >= Z8_R0 && entry->index <= Z8_R15)
		s->r[work(s, entry->index - Z8_R0)] = s->reg_scratch[entry->index - Z8_R0];
	else
		throw_fatalerror("CPU_IMPORT_STATE(z8) called for unexpected value\n");
}

void z8_init(running_device *device, cpu_irq_callback irqcallback)
{
	z8_state *s = get_safe_token(device);
	s->state_table.baseptr = s;
	s->state_table.subtypemask = 1;
	s->state_table.entrycount = sizeof(z8_state_entries) / sizeof(z8_state_entries[0]);
	s->state_table.entrylist = z8_state_entries;
	s->clock = device->clock;
	s->device = device;
	s->irq_callback = irqcallback;
	s->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	s->data = device_get_space(device, ADDRESS_SPACE_DATA);
	s->io = device_get_space(device, ADDRESS_SPACE_IO);
#define Z8_SAVE(name, field, size, count) { name, offsetof(z8_state, field), size, count }
	static const cpu_save_row rows[] = {
		Z8_SAVE("cpustate->pc", pc, 2, 1),
		Z8_SAVE("cpustate->r", r, 1, 256),
		Z8_SAVE("cpustate->input", input, 1, 4),
		Z8_SAVE("cpustate->output", output, 1, 4),
		Z8_SAVE("cpustate->irq", irq, 4, 6),
		Z8_SAVE("cpustate->t0", t0, 1, 1),
		Z8_SAVE("cpustate->t1", t1, 1, 1),
	};
#undef Z8_SAVE
	cpu_core_register_save(device, s, rows);
}

void z8_reset(running_device *device)
{
	z8_state *s = get_safe_token(device);
	s->logged = log_once{};
	// Execution starts directly after the twelve bytes of interrupt vectors.
	s->pc = 0x000c;
	// Clearing TMR stops both timers before their prescalers are changed.
	wr(s, Z8_CR_TMR, 0x00);
	wr(s, Z8_CR_PRE1, uint8_t(rd(s, Z8_CR_PRE1) & 0xfc));
	wr(s, Z8_CR_PRE0, uint8_t(rd(s, Z8_CR_PRE0) & 0xfe));
	wr(s, Z8_CR_P2M, 0xff);
	wr(s, Z8_CR_P3M, 0x00);
	// By the decoding above, 0x4D makes both halves of port 0 and all of port 1 inputs, and its
	// bit 2 selects the internal stack.
	wr(s, Z8_CR_P01M, 0x4d);
	wr(s, Z8_CR_IRQ, 0x00);
	wr(s, Z8_CR_RP, 0x00);
}

void z8_exit(running_device *) {}

void z8_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	z8_state *s = get_safe_token(device);
	if (state >= CPUINFO_INPUT_STATE && state < CPUINFO_INPUT_STATE + 4)
	{
		const uint32_t line = state - CPUINFO_INPUT_STATE;
		const uint32_t level = info->i != CLEAR_LINE ? 1 : 0;
		// Only the change from inactive to active raises a request. A line held active is not
		// requested again after its interrupt is served; it has to be released first.
		if (level && !s->irq[line])
			s->r[Z8_CR_IRQ] |= uint8_t(1u << line);
		s->irq[line] = level;
	}
}

/* ----- information ----- */

ADDRESS_MAP_START(z8_rom_2k, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x07ff) AM_ROM
ADDRESS_MAP_END
ADDRESS_MAP_START(z8_rom_4k, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x0fff) AM_ROM
ADDRESS_MAP_END

constexpr cpu_core_facts z8_facts = {
	ENDIANNESS_LITTLE,
	{ { 8, 16, 0 }, { 8, 16, 0 }, { 8, 2, 0 }, {} },
	sizeof(z8_state),
	4, 0,           // input lines, default IRQ vector
	1, 2,           // clock multiplier, divider
	1, 3, 6, 20,    // instruction bytes, cycles
	"Z8", "Zilog Z8", "1.0", "src/emu/cpu/z8/z8.cpp", "Z8 core of the drux project, written from the chip's manual",
};

// Writes six characters and a terminator, so out needs room for 7. A flag that is clear shows as a
// dot: 0x90 gives C..V.. as text.
void flags_text(uint8_t f, char *out)
{
	static const char letters[] = "CZSVDH";
	for (int bit = 0; bit < 6; bit++)
		out[bit] = (f & (0x80 >> bit)) ? letters[bit] : '.';
	out[6] = 0;
}

void z8_info(const char *name, const addrmap_token *rom, running_device *running, uint32_t state, cpuinfo *info)
{
	// Questions may come before a device is running or has its state. Answers that need the state
	// then leave info untouched, while the fixed facts are still given.
	z8_state *s = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	if (state >= CPUINFO_INPUT_STATE && state < CPUINFO_INPUT_STATE + 4)
	{
		if (s != nullptr)
			info->i = s->irq[state - CPUINFO_INPUT_STATE] ? ASSERT_LINE : CLEAR_LINE;
		return;
	}
	switch (state)
	{
		case DEVICE_INFO_INTERNAL_MAP_0:      info->p = const_cast<addrmap_token *>(rom); break;
		case CPUINFO_PTR_INSTRUCTION_COUNTER: if (s != nullptr) info->p = &s->icount; break;
		case CPUINFO_PTR_STATE_TABLE:         if (s != nullptr) info->p = &s->state_table; break;
		case CPUINFO_FCT_SET_INFO:     info->f = reinterpret_cast<genf>(z8_set_info); break;
		case CPUINFO_FCT_INIT:         info->f = reinterpret_cast<genf>(z8_init); break;
		case CPUINFO_FCT_RESET:        info->f = reinterpret_cast<genf>(z8_reset); break;
		case CPUINFO_FCT_EXIT:         info->f = reinterpret_cast<genf>(z8_exit); break;
		case CPUINFO_FCT_EXECUTE:      info->f = reinterpret_cast<genf>(z8_execute); break;
		case CPUINFO_FCT_BURN:         info->f = nullptr; break;
		case CPUINFO_FCT_DISASSEMBLE:  info->f = reinterpret_cast<genf>(z8_disassemble); break;
		case CPUINFO_FCT_IMPORT_STATE: info->f = reinterpret_cast<genf>(z8_import_state); break;
		case CPUINFO_FCT_EXPORT_STATE: info->f = reinterpret_cast<genf>(z8_export_state); break;
		case CPUINFO_STR_FLAGS:        if (s != nullptr) flags_text(s->r[Z8_CR_FLAGS], info->s); break;
		case DEVICE_INFO_NAME:         cpu_core_copy_text(info, name); break;
		default: cpu_core_default_info(z8_facts, state, info); break;
	}
}

} // anonymous namespace

int z8_opcode_cycles(uint8_t opcode) { return cycles_table[opcode]; }
bool z8_opcode_illegal(uint8_t opcode) { return illegal[opcode]; }

// The three variants run the same core and differ only in the name reported and the size of the
// internal ROM map.
void z8601_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	z8_info("Z8601", z8_rom_2k, running, state, info);
}
void ub8830d_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	z8_info("UB8830D", z8_rom_2k, running, state, info);
}
void z8611_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	z8_info("Z8611", z8_rom_4k, running, state, info);
}
