// tms7000.cpp - the TMS7000 core: the register and peripheral files in the
// program space, the execute loop with timer 1, the interrupts, IDLE and
// the instruction set.
//
// Registers are bytes of the program space, so every operand goes through
// the space's byte accessors; the peripheral file's handlers see the state
// through the space's device. One switch on the opcode; the two-operand
// family decodes its form from the high nibble.
#include "emu/cpu/tms7000/tms7000.h"

#include "emu/addrmap.h"
#include "emu/cpu/cpucore.h"
#include "emu/cpu/tms7000/tms7000dasm.h"
#include "emu/cpuexec.h"
#include "emu/debug/debugcpu.h"
#include "emu/machine.h"
#include "emu/memdirect.h"

#include <array>
#include <cstddef>
#include <cstdio>

namespace {

constexpr uint32_t CF = TMS7000_ST_C, NF = TMS7000_ST_N, ZF = TMS7000_ST_Z, IF = TMS7000_ST_I;

/* ----- cycles ----- */

// A branch not taken; the taken ones add 2 (BTJO, BTJZ, BTJOP, BTJZP, the
// jumps), DJNZ pays its own. Undefined opcodes cost 4.
// clang-format off
constexpr uint8_t cycles_table[256] = {
	/*       0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F */
	/* 0 */  4,  6,  4,  4,  4,  5,  5,  5,  6,  6,  7,  9,  4,  5,  6,  4,
	/* 1 */  4,  4,  8,  8,  8,  8,  7,  7,  8,  8,  8,  8, 46,  8, 10, 10,
	/* 2 */  4,  4,  7,  7,  7,  7,  9,  9,  7,  7,  7,  7, 45,  7,  9,  9,
	/* 3 */  4,  4,  8,  8,  8,  8, 10, 10,  8,  8,  8,  8, 46,  8, 10, 10,
	/* 4 */  4,  4, 10, 10, 10, 10, 12, 12, 10, 10, 10, 10, 48, 10, 12, 12,
	/* 5 */  4,  4,  7,  7,  7,  7,  9,  9,  7,  7,  7,  7, 45,  7,  9,  9,
	/* 6 */  4,  4,  5,  5,  5,  5,  7,  7,  5,  5,  5,  5, 43,  5,  7,  7,
	/* 7 */  4,  4,  9,  9,  9,  9, 11, 11,  9,  9,  9,  9, 47,  9, 11, 11,
	/* 8 */  9,  4, 10, 10, 10, 10, 11, 11, 15,  4, 11, 11, 10, 12, 14,  4,
	/* 9 */  4,  8, 10,  9,  9,  9, 10, 10, 14,  4, 10, 10,  9, 11, 13,  4,
	/* A */  4,  4, 11, 11, 11, 11, 12, 12, 17,  4, 13, 13, 12, 14, 16,  4,
	/* B */  6,  4,  5,  5,  5,  5,  6,  8,  6,  6,  2,  9,  5,  5,  5,  5,
	/* C */  6,  6,  5,  5,  5,  5,  6,  8,  6,  6,  2,  9,  5,  5,  5,  5,
	/* D */  8,  7,  7,  7,  7,  7,  8,  8,  8,  8,  3, 11,  7,  7,  7,  7,
	/* E */  5,  5,  5,  5,  5,  5,  5,  5, 14, 14, 14, 14, 14, 14, 14, 14,
	/* F */ 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14,
};
// clang-format on

constexpr std::array<bool, 256> make_illegal()
{
	// The list holds the 16 scattered opcodes; the loop below it adds two for each of seven rows,
	// 30 in all.
	std::array<bool, 256> t{};
	for (uint32_t op : { 0x02u, 0x03u, 0x04u, 0x0cu, 0x0fu, 0x81u, 0x89u, 0x8fu, 0x90u, 0x99u, 0x9fu, 0xa0u, 0xa1u,
	                     0xa9u, 0xafu, 0xb1u })
		t[op] = true;
	// Rows 10 to 70 belong to the two-operand family, whose operations start at low nibble 2, so
	// x0 and x1 decode to nothing.
	for (uint32_t row = 0x10; row <= 0x70; row += 0x10)
		t[row] = t[row + 1] = true;
	return t;
}
// Built at compile time. execute_one tests it before any other decoding, which is why the switches
// there need no case for these opcodes.
constexpr std::array<bool, 256> illegal = make_illegal();

// Ties the two tables together at compile time: execute_one charges a fixed 4 for an undefined
// opcode without looking in cycles_table, while tms7000_opcode_cycles does look there, and the two
// answers must agree.
constexpr bool illegal_cost_four()
{
	int n = 0;
	for (uint32_t op = 0; op < 256; op++)
	{
		// Any other cost at an undefined opcode fails the build through the static_assert below.
		if (illegal[op] && cycles_table[op] != 4)
			return false;
		n += illegal[op] ? 1 : 0;
	}
	return n == 30;
}
static_assert(illegal_cost_four(), "30 undefined opcodes of 4 cycles");

// The cheapest and the dearest entry; the dearest is the maximum answered.
constexpr uint8_t table_cycles(bool largest)
{
	// Seeding with entry 0 works for both searches, since the loop visits that entry again without
	// harm.
	uint8_t v = cycles_table[0];
	for (uint8_t c : cycles_table)
		v = largest ? (c > v ? c : v) : (c < v ? c : v);
	return v;
}
static_assert(table_cycles(false) == 2 && table_cycles(true) == 48, "DJNZ A not taken, MPY Rs,Rd");

// The Exelvision variant's opcode table: no timing of its own is known, so
// it is the TMS7000's.
constexpr const uint8_t (&exl_cycles_table)[256] = cycles_table;

// BTJO and BTJZ not taken, by form (the high nibble).
constexpr uint8_t btj_cycles[8] = { 0, 7, 9, 10, 12, 9, 7, 11 };

/* ----- memory ----- */

inline tms7000_state *get_safe_token(running_device *device)
{
	// The context is handed over untyped, so the device must be one whose token was sized by
	// tms7000_facts.
	return static_cast<tms7000_state *>(cpu_get_context(device));
}

// Register n is address n and port n is address 0x100 + n, so one accessor serves registers,
// ports, stack and memory. The mask wraps computed addresses at 64K.
inline uint32_t rd(tms7000_state *m, uint32_t a)
{
	return memory_read_byte_8be(m->program, a & 0xffff);
}
// The value is cut to its low byte here, so callers pass wide results such as a 9-bit sum and take
// the carry from their own copy.
inline void wr(tms7000_state *m, uint32_t a, uint32_t v)
{
	memory_write_byte_8be(m->program, a & 0xffff, uint8_t(v));
}
// The pair of Rn: R(n-1):Rn.
inline uint32_t rd_pair(tms7000_state *m, uint32_t n)
{
	// R5 names the pair R4:R5, with the high byte at the lower address. For n = 0 the subtraction
	// wraps and the high byte comes from 0xffff.
	const uint32_t hi = rd(m, (n - 1) & 0xffff);
	return (hi << 8) | rd(m, n);
}
inline uint32_t arg(tms7000_state *m)
{
	// Operand bytes come through the raw accessor, while execute_loop fetches opcodes through the
	// decrypted one; the two must not be swapped.
	const uint32_t v = direct_read_raw_byte(m->program, m->pc);
	m->pc = uint16_t(m->pc + 1);
	return v;
}
inline uint32_t arg16(tms7000_state *m)
{
	// The high byte is fetched in its own statement because C++ does not fix the order in which
	// the two sides of an | are evaluated, and each fetch moves the PC.
	const uint32_t hi = arg(m);
	return (hi << 8) | arg(m);
}

inline void push(tms7000_state *m, uint32_t v)
{
	// SP points at the last byte pushed, so it moves before the write. After a reset SP is 1 and
	// the first push lands at address 2. Being 8 bits wide, SP wraps from 0xff to 0x00.
	m->sp = uint8_t(m->sp + 1);
	wr(m, m->sp, v);
}
inline uint32_t pop(tms7000_state *m)
{
	// Mirror of push: the byte is read first, then SP steps back.
	const uint32_t v = rd(m, m->sp);
	m->sp = uint8_t(m->sp - 1);
	return v;
}
inline void push_pc(tms7000_state *m)
{
	// High byte first, so that the low byte is on top. RETS and RETI depend on this order when
	// they pop.
	push(m, m->pc >> 8);
	push(m, m->pc & 0xff);
}

/* ----- flags ----- */

inline void set_flags(tms7000_state *m, uint32_t c, uint32_t n, uint32_t z)
{
	m->sr = uint8_t((m->sr & 0x1f) | (c ? CF : 0) | (n ? NF : 0) | (z ? ZF : 0));
}
// C = 0, N = bit 7, Z = (value = 0).
inline void logic(tms7000_state *m, uint32_t v)
{
	// Z looks at the low byte alone, so a wider value need not be cut first.
	set_flags(m, 0, v & 0x80, (v & 0xff) == 0);
}

/* ----- interrupts and timer 1 ----- */

void irq_entry(tms7000_state *m, uint32_t vector, int line)
{
	push(m, m->sr);
	push_pc(m);
	m->sr = 0;
	// Vectors are big-endian: for IRQ1 the high byte is at 0xfffc and the low byte at 0xfffd.
	m->pc = uint16_t((rd(m, vector) << 8) | rd(m, vector + 1));
	// Leaving IDLE is what clears idle_state and lets the loop fetch again. The PC already stood
	// past the IDLE opcode, so the handler returns to the instruction after it.
	if (m->idle_state)
	{
		m->icount -= 17;
		m->idle_state = 0;
	}
	else
		m->icount -= 19;
	// The callback comes last, when stack, ST and PC already belong to the handler.
	if (m->irq_callback != nullptr)
		(*m->irq_callback)(m->device, line);
}

// Run only while ST.I is set.
void irq_check(tms7000_state *m)
{
	// Bits 0x01, 0x04 and 0x10 of P0 enable the three interrupts; 0x02 and 0x20 are the latched
	// requests of IRQ1 and IRQ3.
	uint8_t &p0 = m->pf[0];
	// The else chain gives the priority IRQ1, IRQ2, IRQ3 and takes at most one per call. The
	// losers stay pending in the line state or in P0 until a later check.
	if ((m->irq_state[0] == 1 || (p0 & 0x02)) && (p0 & 0x01))
	{
		irq_entry(m, 0xfffc, TMS7000_IRQ1_LINE);
		// The latched request is spent once it is served. A line still held at 1 qualifies again
		// by itself at the next check.
		p0 &= uint8_t(~0x02);
	}
	else if (m->irq_state[1] == 1 && (p0 & 0x04))
		irq_entry(m, 0xfffa, TMS7000_IRQ2_LINE);
	else if ((m->irq_state[2] == 1 || (p0 & 0x20)) && (p0 & 0x10))
	{
		irq_entry(m, 0xfff8, TMS7000_IRQ3_LINE);
		p0 &= uint8_t(~0x20);
	}
}

// Acts on changes of level only. The line indexes arrays of three, so it must be 0 to 2.
void line_change(tms7000_state *m, int line, uint8_t state)
{
	if (m->irq_state[line] == state)
		return;
	m->irq_state[line] = state;
	// A falling line just records its level; a request already latched in P0 survives it.
	if (state == 0)
		return;
	// Each request bit sits directly above the enable bit of the same line.
	static const uint8_t flags[3] = { 0x02, 0x08, 0x20 };
	m->pf[0] |= flags[line];
	// A rising IRQ3 captures the running count of timer 1, which the program then reads from P3.
	if (line == TMS7000_IRQ3_LINE)
		m->t1_capture_latch = uint8_t(m->t1_decrementer);
	if (m->sr & IF)
		irq_check(m);
}

// Two down counters in a chain, each reloading when it passes below zero, so the period is (P3 low
// five bits + 1) * (P2 + 1) steps. With 2 in P3's low bits and 4 in P2, that is 3 * 5 = 15 steps
// per interrupt.
void t1_step(tms7000_state *m)
{
	m->t1_prescaler = int8_t(m->t1_prescaler - 1);
	if (m->t1_prescaler >= 0)
		return;
	// The reload comes from the port byte, so a changed prescale value takes hold at the next
	// underflow.
	m->t1_prescaler = int8_t(m->pf[3] & 0x1f);
	m->t1_decrementer = int16_t(m->t1_decrementer - 1);
	if (m->t1_decrementer >= 0)
		return;
	// pf[2] is the reload value and t1_decrementer the running count. They are kept apart because
	// a read of P2 returns the count.
	m->t1_decrementer = m->pf[2];
	// The request is queued with the CPU scheduler instead of going straight to line_change.
	cpu_queue_input_line(m->device, TMS7000_IRQ2_LINE, HOLD_LINE);
}

/* ----- decimal arithmetic ----- */

inline uint32_t decimal_add16(uint32_t x, uint32_t y)
{
	// Adding 6 to each of the three low digits makes a decimal carry show up as a binary carry out
	// of the digit. The top digit gets no bias.
	const uint32_t t1 = (x + 0x0666) & 0xffff;
	const uint32_t t2 = (t1 + y) & 0xffff;
	// The exclusive-or exposes the carries into bits 4, 8 and 12; k marks the digits that sent
	// none and still hold their extra 6.
	const uint32_t k = ~(t2 ^ t1 ^ y) & 0x1110;
	// The shifts turn each mark into a 6 in the digit below it. For 0x25 + 0x38: t1 = 0x068b, t2 =
	// 0x06c3, k = 0x1100, so 0x0660 comes off and 0x0063 remains.
	return (t2 - ((k >> 2) | (k >> 3))) & 0xffff;
}
// Gives 100 - s in packed decimal, cut to two digits, so that DSB can subtract by adding. For s =
// 0x38: mm = 0xffc8, k = 0x1110, and 0xffc8 - 0x0666 = 0xf962 yields 0x62. For s = 0 it yields 0.
inline uint32_t decimal_complement(uint32_t s)
{
	const uint32_t mm = (0x10000 - s) & 0xffff;
	const uint32_t k = (s ^ mm) & 0x1110;
	return (mm - ((k >> 2) | (k >> 3))) & 0xff;
}

/* ----- the two-operand family ----- */

// BTJO, BTJZ and their peripheral forms on the tested bits t: a jump when
// any is set (the 2 cycles it adds returned), else the offset skipped.
uint32_t bit_test_jump(tms7000_state *m, uint32_t t)
{
	// t is compared whole against zero, so callers must have it cut to 8 bits.
	set_flags(m, 0, t & 0x80, t == 0);
	if (t == 0)
	{
		// The PC still has to pass the offset byte, or it would run as the next opcode.
		m->pc = uint16_t(m->pc + 1);
		return 0;
	}
	const uint32_t offset = arg(m);
	// The offset is signed and counts from the byte after it: 0xfe is -2, and the casts extend the
	// sign before the sum is cut to 16 bits.
	m->pc = uint16_t(m->pc + uint32_t(int32_t(int8_t(uint8_t(offset)))));
	return 2;
}

// One operation of the low nibble on source s and the destination at daddr.
template<const uint8_t (&Cycles)[256]>
void two_operand(tms7000_state *m, uint32_t op, uint32_t s, uint32_t daddr, bool bias_source)
{
	// Forms run from 1 to 7, since execute_one sends no other rows here; entry 0 of btj_cycles is
	// filler.
	const uint32_t form = op >> 4;
	// The destination and the carry are read up front, before any case writes memory or ST.
	const uint32_t d = rd(m, daddr);
	const uint32_t c = (m->sr & CF) ? 1 : 0;
	uint32_t cycles = Cycles[op];
	switch (op & 0x0f)
	{
		case 0x2: wr(m, daddr, s); logic(m, s); break;                                          // MOV
		case 0x3: wr(m, daddr, d & s); logic(m, d & s); break;                                  // AND
		case 0x4: wr(m, daddr, d | s); logic(m, d | s); break;                                  // OR
		case 0x5: wr(m, daddr, d ^ s); logic(m, d ^ s); break;                                  // XOR
		case 0x6: case 0x7:                                                                     // BTJO, BTJZ
		{
			// BTJO tests the source bits that are set in the destination, BTJZ those that are
			// clear. The complement fills the upper 24 bits, hence the mask 0xff.
			cycles = btj_cycles[form] + bit_test_jump(m, (op & 1) ? (s & ~d & 0xff) : (s & d));
			break;
		}
		case 0x8: case 0x9:                                                                     // ADD, ADC
		{
			// The ninth bit is the carry: 0xf0 + 0x20 = 0x110 stores 0x10 and sets C.
			const uint32_t r = d + s + ((op & 1) ? c : 0);
			wr(m, daddr, r);
			set_flags(m, r & 0x100, r & 0x80, (r & 0xff) == 0);
			break;
		}
		case 0xa: case 0xb: case 0xd:                                                           // SUB, SBB, CMP
		{
			// C means "no borrow", so SBB takes one more off when C is clear. A borrow reaches bit
			// 8: 0x10 - 0x20 = 0xfff0 clears C, while equal operands leave 0 and set both C and Z.
			const uint32_t r = (d - s - ((op & 0x0f) == 0xb ? 1 - c : 0)) & 0xffff;
			// CMP shares the arithmetic and the flags but must leave its destination alone.
			if ((op & 0x0f) != 0xd)
				wr(m, daddr, r);
			set_flags(m, !(r & 0x100), r & 0x80, (r & 0xff) == 0);
			break;
		}
		case 0xc:                                                                               // MPY
		{
			// The product goes to A (high) and B (low) whatever the destination was. The flags
			// describe the high byte: 0x10 * 0x0f = 0x00f0 sets Z although the product is not
			// zero.
			const uint32_t p = s * d;
			wr(m, 0, p >> 8);
			wr(m, 1, p);
			set_flags(m, 0, p & 0x8000, (p >> 8) == 0);
			break;
		}
		case 0xe:                                                                               // DAC
		{
			// Which operand takes the sixes matters just for digits above 9. With s = 0x0f and d =
			// 0x00, biasing the source gives 0x0f and biasing the destination gives 0x15.
			uint32_t r = bias_source ? decimal_add16(s, d) : decimal_add16(d, s);
			// The carry goes through a second decimal addition so that it can ripple through
			// nines: 0x99 becomes 0x100.
			if (c)
				r = decimal_add16(r, 1);
			wr(m, daddr, r);
			set_flags(m, r & 0x100, r & 0x80, (r & 0xff) == 0);
			break;
		}
		case 0xf:                                                                               // DSB
		{
			// Subtraction by complement: 0x50 - 0x38 is 0x50 + 0x62 = 0x112, and 0x12 is stored.
			uint32_t r = decimal_add16(d, decimal_complement(s));
			// A clear C means a borrow is owed. Adding 99 takes one off modulo 100, so the same
			// operands then store 0x11.
			if (!c)
				r = decimal_add16(r, 0x0099);
			wr(m, daddr, r);
			set_flags(m, !(r & 0x100), r & 0x80, (r & 0xff) == 0);
			break;
		}
	}
	m->icount -= int32_t(cycles);
}

/* ----- the one-operand family ----- */

// Operation op (the low nibble) on the register at addr.
void one_operand(tms7000_state *m, uint32_t op, uint32_t addr)
{
	// The old value and old carry are held in locals, so a case may set the flags before the
	// shared write at the end stores r.
	const uint32_t v = rd(m, addr);
	const uint32_t c = (m->sr & CF) ? 1 : 0;
	uint32_t r = v;
	switch (op & 0x0f)
	{
		// C again means no borrow: it clears just when 0x00 wraps to 0xff.
		case 0x2: r = (v - 1) & 0xff; set_flags(m, v != 0, r & 0x80, r == 0); break;                         // DEC
		// 0xff is the one value that wraps, and it sets both C and Z.
		case 0x3: r = (v + 1) & 0xff; set_flags(m, v == 0xff, r & 0x80, v == 0xff); break;                   // INC
		case 0x4: r = ~v & 0xff; logic(m, r); break;                                                         // INV
		case 0x5: r = 0; break;                                                                              // CLR
		case 0x6:                                                                                            // XCHB
		{
			// B is saved before it is overwritten, and the flags follow the old B, the byte that
			// ends up in the register.
			const uint32_t b = rd(m, 1);
			wr(m, 1, v);
			logic(m, b);
			r = b;
			break;
		}
		// C copies bit 0 of the result: 0x12 becomes 0x21 and sets C.
		case 0x7: r = ((v << 4) | (v >> 4)) & 0xff; set_flags(m, r & 1, r & 0x80, r == 0); break;            // SWAP
		case 0xb:                                                                                            // DECD
		{
			// The borrow crosses the pair, but N and Z look at the high byte: 0x0100 becomes
			// 0x00ff and sets Z. The low byte is left to the shared write below.
			const uint32_t pair = rd_pair(m, addr), res = (pair - 1) & 0xffff;
			wr(m, (addr - 1) & 0xffff, res >> 8);
			set_flags(m, pair != 0, res & 0x8000, (res >> 8) == 0);
			r = res & 0xff;
			break;
		}
		case 0xc: r = ((v >> 1) | (v << 7)) & 0xff; set_flags(m, v & 1, r & 0x80, r == 0); break;          // RR
		// The carry from before the instruction enters at bit 7 while bit 0 leaves into C. RR
		// feeds bit 0 back in instead.
		case 0xd: r = ((c << 7) | (v >> 1)) & 0xff; set_flags(m, v & 1, r & 0x80, r == 0); break;          // RRC
		case 0xe: r = ((v << 1) | (v >> 7)) & 0xff; set_flags(m, v & 0x80, r & 0x80, r == 0); break;       // RL
		case 0xf: r = ((v << 1) | c) & 0xff; set_flags(m, v & 0x80, r & 0x80, r == 0); break;              // RLC
	}
	// XCHB B writes B twice, the same value
	wr(m, addr, r);
}

/* ----- the 16-bit address instructions ----- */

enum address_form { AT_ADDRESS, AT_PAIR, AT_INDEXED };

template<const uint8_t (&Cycles)[256]>
void address_instruction(tms7000_state *m, uint32_t op)
{
	const address_form form = (op >> 4) == 0x8 ? AT_ADDRESS : (op >> 4) == 0x9 ? AT_PAIR : AT_INDEXED;
	// The operand bytes are consumed before anything else happens, because CALL pushes the PC and
	// must push the address of the next instruction.
	const uint32_t operand = form == AT_PAIR ? arg(m) : arg16(m);
	// The lambda delays the register reads until the case calls it, so it sees R(n-1):Rn or B as
	// they are at that moment. The PC is not touched again.
	const auto target = [m, form, operand]() {
		switch (form)
		{
			case AT_ADDRESS: return operand;
			case AT_PAIR:    return rd_pair(m, operand);
			default:         return (operand + rd(m, 1)) & 0xffff;
		}
	};
	switch (op & 0x0f)
	{
		case 0xa: { const uint32_t v = rd(m, target()); wr(m, 0, v); logic(m, v); break; }                      // LDA
		case 0xb: { const uint32_t a = rd(m, 0); wr(m, target(), a); logic(m, a); break; }                      // STA
		case 0xc: m->pc = uint16_t(target()); break;                                                             // BR
		case 0xd:                                                                                                 // CMPA
		{
			// C is set when A is not below the operand, unsigned, the same sense that SUB and CMP
			// give it, so JHS and JL work after either.
			const uint32_t a = rd(m, 0), v = rd(m, target()), r = (a - v) & 0xffff;
			set_flags(m, a >= v, r & 0x80, a == v);
			break;
		}
		case 0xe: push_pc(m); m->pc = uint16_t(target()); break;                                                // CALL
	}
	m->icount -= Cycles[op];
}

/* ----- the peripheral-file instructions ----- */

template<const uint8_t (&Cycles)[256]>
void peripheral_instruction(tms7000_state *m, uint32_t op)
{
	uint32_t s;
	// The row selects the source: A for 8x, B for 9x, an immediate byte for Ax.
	switch (op >> 4)
	{
		case 0x8: s = rd(m, 0); break;
		case 0x9: s = rd(m, 1); break;
		default:  s = arg(m); break;
	}
	// The port number follows the immediate byte, if there is one, so this fetch must come after
	// the source.
	const uint32_t p = 0x100 + arg(m);
	uint32_t cycles = Cycles[op];
	switch (op & 0x0f)
	{
		case 0x2: wr(m, p, s); logic(m, s); break;                                              // MOVP
		// The AND, OR and XOR forms read the port through its handler, and some ports read back
		// something other than what was written. On P2 they start from the running count, and the
		// write then replaces both count and reload.
		case 0x3: { const uint32_t r = rd(m, p) & s; wr(m, p, r); logic(m, r); break; }         // ANDP
		case 0x4: { const uint32_t r = rd(m, p) | s; wr(m, p, r); logic(m, r); break; }         // ORP
		case 0x5: { const uint32_t r = rd(m, p) ^ s; wr(m, p, r); logic(m, r); break; }         // XORP
		case 0x6: case 0x7:                                                                     // BTJOP, BTJZP
		{
			const uint32_t v = rd(m, p);
			// The table holds the cost without a jump; the helper adds the 2 for a taken one.
			cycles += bit_test_jump(m, (op & 1) ? (s & ~v & 0xff) : (s & v));
			break;
		}
	}
	m->icount -= int32_t(cycles);
}

/* ----- one instruction ----- */

inline void jump(tms7000_state *m, bool taken, uint32_t cycles_taken, uint32_t cycles_not)
{
	// The offset is fetched in both cases so that an untaken jump leaves the PC on the next
	// instruction.
	const uint32_t offset = arg(m);
	if (taken)
	{
		m->pc = uint16_t(m->pc + uint32_t(int32_t(int8_t(uint8_t(offset)))));
		// The full cost is charged here, so callers return instead of falling into the table
		// charge at the end of execute_one.
		m->icount -= int32_t(cycles_taken);
	}
	else
		m->icount -= int32_t(cycles_not);
}

// The register a one-operand opcode works on: A, B, or the byte after it.
inline uint32_t one_operand_register(tms7000_state *m, uint32_t op)
{
	// Rows other than B and C consume an operand byte, so this may be called once per instruction.
	return (op >> 4) == 0xb ? 0 : (op >> 4) == 0xc ? 1 : arg(m);
}

template<const uint8_t (&Cycles)[256]>
void execute_one(tms7000_state *m, uint32_t op)
{
	// Nothing but the opcode byte is skipped: an undefined opcode has no operands and leaves
	// registers and flags alone.
	if (illegal[op])
	{
		m->icount -= 4;
		return;
	}
	const uint32_t hi = op >> 4;
	// These rows are regular: the high nibble gives source and destination, the low nibble the
	// operation. Destinations 0 and 1 are A and B.
	if (hi >= 0x1 && hi <= 0x7)
	{
		uint32_t s, daddr;
		switch (hi)
		{
			case 0x1: s = rd(m, arg(m)); daddr = 0; break;
			case 0x2: s = arg(m); daddr = 0; break;
			case 0x3: s = rd(m, arg(m)); daddr = 1; break;
			// Two statements keep the byte order of the instruction, source register first and
			// destination second.
			case 0x4: s = rd(m, arg(m)); daddr = arg(m); break;
			case 0x5: s = arg(m); daddr = 1; break;
			case 0x6: s = rd(m, 1); daddr = 0; break;
			default:  s = arg(m); daddr = arg(m); break;
		}
		// DAC biases the source in the immediate and register-to-register forms
		two_operand<Cycles>(m, op, s, daddr, hi == 0x2 || hi == 0x4 || hi == 0x5 || hi == 0x7);
		return;
	}
	// Cases that break are charged from the table after the switch; cases that return have charged
	// their own cycles. Mixing the two would charge twice or not at all.
	switch (op)
	{
		case 0x00: break;                                                                  // NOP
		// This just sets a state; the loop then burns time in steps of 16 cycles until irq_entry
		// clears it.
		case 0x01: m->idle_state = 1; break;                                               // IDLE
		case 0x05:                                                                         // EINT
			m->sr |= 0xf0;
			m->icount -= Cycles[op];
			irq_check(m);
			return;
		case 0x06: m->sr &= 0x0f; break;                                                   // DINT
		case 0x07: m->sr = uint8_t((m->sr & 0x1f) | 0xa0); break;                          // SETC
		case 0x08: m->sr = uint8_t(pop(m)); break;                                         // POP ST
		case 0x09: wr(m, 1, m->sp); break;                                                 // STSP
		case 0x0a:                                                                         // RETS
		{
			// The low byte was pushed last and comes off first. The separate statement fixes the
			// order of the two pops.
			const uint32_t low = pop(m);
			m->pc = uint16_t((pop(m) << 8) | low);
			break;
		}
		case 0x0b:                                                                         // RETI
		{
			const uint32_t low = pop(m);
			m->pc = uint16_t((pop(m) << 8) | low);
			m->sr = uint8_t(pop(m));
			m->icount -= Cycles[op];
			if (m->sr & IF)
				irq_check(m);
			return;
		}
		case 0x0d: m->sp = uint8_t(rd(m, 1)); break;                                       // LDSP
		case 0x0e: push(m, m->sr); break;                                                  // PUSH ST

		// Here the port is the source, so these two moves cannot share peripheral_instruction,
		// which writes to its port.
		case 0x80: { const uint32_t v = rd(m, 0x100 + arg(m)); wr(m, 0, v); logic(m, v); break; }   // MOVP Pn,A
		case 0x91: { const uint32_t v = rd(m, 0x100 + arg(m)); wr(m, 1, v); logic(m, v); break; }   // MOVP Pn,B
		case 0x82: case 0x83: case 0x84: case 0x85: case 0x86: case 0x87:
		case 0x92: case 0x93: case 0x94: case 0x95: case 0x96: case 0x97:
		case 0xa2: case 0xa3: case 0xa4: case 0xa5: case 0xa6: case 0xa7:
			peripheral_instruction<Cycles>(m, op);
			return;
		case 0x8a: case 0x8b: case 0x8c: case 0x8d: case 0x8e:
		case 0x9a: case 0x9b: case 0x9c: case 0x9d: case 0x9e:
		case 0xaa: case 0xab: case 0xac: case 0xad: case 0xae:
			address_instruction<Cycles>(m, op);
			return;
		case 0x88:                                                                         // MOVD %nnnn,Rn
		case 0xa8:                                                                         // MOVD %nnnn(B),Rn
		{
			uint32_t v = arg16(m);
			const uint32_t n = arg(m);
			// B indexes the immediate itself and no memory is read through it: 0x12f0 with B =
			// 0x20 loads 0x1310.
			if (op == 0xa8)
				v = (v + rd(m, 1)) & 0xffff;
			wr(m, (n - 1) & 0xffff, v >> 8);
			wr(m, n, v);
			// As with DECD and MPY, Z reports the high byte: 0x0034 sets it.
			set_flags(m, 0, v & 0x8000, (v >> 8) == 0);
			break;
		}
		case 0x98:                                                                         // MOVD Rs,Rd
		{
			const uint32_t s = arg(m), d = arg(m);
			// The whole source pair is read before the first write, so overlapping pairs work:
			// moving R5 to R6 writes R5, which is also the low half of the source.
			const uint32_t v = rd_pair(m, s);
			wr(m, (d - 1) & 0xffff, v >> 8);
			wr(m, d, v);
			set_flags(m, 0, v & 0x8000, (v >> 8) == 0);
			break;
		}

		case 0xb0: logic(m, rd(m, 0)); break;                                              // TSTA
		case 0xc1: logic(m, rd(m, 1)); break;                                              // TSTB
		case 0xc0: { const uint32_t a = rd(m, 0); wr(m, 1, a); logic(m, a); break; }       // MOV A,B
		case 0xd0: { const uint32_t n = arg(m), a = rd(m, 0); wr(m, n, a); logic(m, a); break; }   // MOV A,Rn
		case 0xd1: { const uint32_t n = arg(m), b = rd(m, 1); wr(m, n, b); logic(m, b); break; }   // MOV B,Rn
		case 0xb8: case 0xc8: case 0xd8:                                                   // PUSH
		{
			const uint32_t v = rd(m, one_operand_register(m, op));
			push(m, v);
			logic(m, v);
			break;
		}
		case 0xb9: case 0xc9: case 0xd9:                                                   // POP
		{
			// The operand byte names the target and is fetched before the stack is read.
			const uint32_t r = one_operand_register(m, op);
			const uint32_t v = pop(m);
			wr(m, r, v);
			logic(m, v);
			break;
		}
		case 0xba: case 0xca: case 0xda:                                                   // DJNZ
		{
			const uint32_t r = one_operand_register(m, op);
			// A register that holds 0 wraps to 0xff and jumps, so a count of 0 runs a loop 256
			// times.
			const uint32_t v = (rd(m, r) - 1) & 0xff;
			wr(m, r, v);
			set_flags(m, 0, v & 0x80, v == 0);
			// The register form pays for its extra operand byte.
			if (op == 0xda)
				jump(m, v != 0, 9, 3);
			else
				jump(m, v != 0, 7, 2);
			return;
		}
		case 0xd7:                                                                         // SWAP Rn
		{
			const uint32_t n = arg(m);
			// The chip variant with swap_p46 set gives SWAP R0 another meaning: it loads A from
			// port 46, address 0x12e, and has its own cost. Other registers swap as usual.
			if (n == 0 && m->swap_p46)
			{
				const uint32_t v = rd(m, 0x12e);
				wr(m, 0, v);
				logic(m, v);
				m->icount -= 9;
				return;
			}
			one_operand(m, op, n);
			break;
		}

		case 0xe0: jump(m, true, 7, 7); return;                                            // JMP
		case 0xe1: jump(m, (m->sr & NF) != 0, 7, 5); return;                               // JN
		case 0xe2: jump(m, (m->sr & ZF) != 0, 7, 5); return;                               // JEQ
		// After a compare C is set when the destination was not below the source, so JHS and JL
		// are the unsigned tests.
		case 0xe3: jump(m, (m->sr & CF) != 0, 7, 5); return;                               // JHS
		// Strictly positive: both N and Z must be clear.
		case 0xe4: jump(m, (m->sr & (NF | ZF)) == 0, 7, 5); return;                        // JP
		case 0xe5: jump(m, (m->sr & (NF | ZF)) == ZF, 7, 5); return;                       // JPI: exactly 0
		case 0xe6: jump(m, (m->sr & ZF) == 0, 7, 5); return;                               // JNZ
		case 0xe7: jump(m, (m->sr & CF) == 0, 7, 5); return;                               // JL

		default:
			if (op >= 0xe8)                                                                // TRAP 23-0
			{
				// The vectors run down from the top of memory: opcode 0xff uses 0xfffe, the
				// address reset also reads, and 0xe8 uses 0xfffe - 2 * 23 = 0xffd0. Unlike an
				// interrupt, a trap pushes no ST, so RETS is its return.
				const uint32_t vector = 0xfffe - 2 * (0xff - op);
				push_pc(m);
				m->pc = uint16_t((rd(m, vector) << 8) | rd(m, vector + 1));
			}
			else                                                                           // the rest of B0-DF
				one_operand(m, op, one_operand_register(m, op));
			break;
	}
	m->icount -= Cycles[op];
}

template<bool Hooked, const uint8_t (&Cycles)[256]>
void execute_loop(tms7000_state *m)
{
	do
	{
		// The hook runs before the fetch, while the PC still points at the instruction to come.
		// Hooked is a template constant, so the plain loop carries no test for it.
		if (Hooked)
			debug_cpu_instruction_hook(m->device, m->pc);
		// An idle pass costs 16 cycles, the timer's own step, so timer 1 keeps counting while no
		// instruction runs.
		if (m->idle_state)
			m->icount -= 16;
		else
		{
			const uint32_t op = direct_read_decrypted_byte(m->program, m->pc);
			m->pc = uint16_t(m->pc + 1);
			execute_one<Cycles>(m, op);
		}
		// tick_trigger is the level of icount below which the next timer tick is due, every 16
		// cycles. This is a loop because one long instruction, such as a 48-cycle MPY, can cross
		// several ticks.
		while (m->icount < m->tick_trigger)
		{
			m->tick_trigger -= 16;
			// Bit 7 of P3 starts the timer and bit 6 selects the outside source, which is stepped
			// by tms7000_t1_event instead.
			if ((m->pf[3] & 0xc0) == 0x80)
				t1_step(m);
		}
	} while (m->icount > 0);
}

template<const uint8_t (&Cycles)[256]>
int32_t execute(running_device *device, int32_t cycles)
{
	tms7000_state *m = get_safe_token(device);
	// The trigger is kept relative to the end of the last slice, so the 16-cycle rhythm carries
	// over. After a reset it is -16, and a slice of 100 cycles puts it at 84.
	m->tick_trigger += cycles;
	m->icount = cycles;
	// Must follow the setting of icount, because entering an interrupt charges its cycles there.
	if (m->sr & IF)
		irq_check(m);
	// The flag is sampled once per call, so a change to it during a slice takes effect at the next
	// one.
	if (device->machine->debug_flags & DEBUG_FLAG_CALL_HOOK)
		execute_loop<true, Cycles>(m);
	else
		execute_loop<false, Cycles>(m);
	// If a slice ends with icount at -3 and the trigger at -12, -9 is kept: 9 more cycles until
	// the next tick.
	m->tick_trigger -= m->icount;
	// The last instruction may overrun the budget, so the answer can be larger than the cycles
	// asked for.
	return cycles - m->icount;
}

// Plain functions around the template, so that common_info can hand out their addresses.
int32_t tms7000_execute(running_device *device, int32_t cycles) { return execute<cycles_table>(device, cycles); }
int32_t tms7000_exl_execute(running_device *device, int32_t cycles) { return execute<exl_cycles_table>(device, cycles); }

/* ----- life cycle ----- */

ADDRESS_MAP_START(tms7000_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x007f) AM_READWRITE(tms7000_internal_r, tms7000_internal_w)
	AM_RANGE(0x0080, 0x00ff) AM_NOP
	AM_RANGE(0x0100, 0x01ff) AM_READWRITE(tms70x0_pf_r, tms70x0_pf_w)
ADDRESS_MAP_END

// The Exelvision variant keeps P0-P11 on chip and leaves the rest of the
// peripheral file to the system's map, where its video and mailbox sit.
ADDRESS_MAP_START(tms7000_exl_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x007f) AM_READWRITE(tms7000_internal_r, tms7000_internal_w)
	AM_RANGE(0x0080, 0x00ff) AM_NOP
	AM_RANGE(0x0100, 0x010b) AM_READWRITE(tms70x0_pf_r, tms70x0_pf_w)
ADDRESS_MAP_END

void register_state(running_device *device, tms7000_state *m)
{
// Element size and count are typed by hand, so they must be changed together with the fields of
// tms7000_state.
#define TMS7000_SAVE(name, field, size, count) { name, offsetof(tms7000_state, field), size, count }
	static const cpu_save_row rows[] = {
		TMS7000_SAVE("pPC", pc, 2, 1),
		TMS7000_SAVE("pSP", sp, 1, 1),
		TMS7000_SAVE("pSR", sr, 1, 1),
		TMS7000_SAVE("cpustate->irq_state", irq_state, 1, 3),
		TMS7000_SAVE("cpustate->rf", rf, 1, 0x80),
		TMS7000_SAVE("cpustate->pf", pf, 1, 0x100),
		TMS7000_SAVE("cpustate->t1_prescaler", t1_prescaler, 1, 1),
		TMS7000_SAVE("cpustate->t1_capture_latch", t1_capture_latch, 1, 1),
		TMS7000_SAVE("cpustate->t1_decrementer", t1_decrementer, 2, 1),
		TMS7000_SAVE("cpustate->idle_state", idle_state, 1, 1),
	};
#undef TMS7000_SAVE
	cpu_core_register_save(device, m, rows);
}

void common_init(running_device *device, cpu_irq_callback irqcallback, bool swap_p46)
{
	tms7000_state *m = get_safe_token(device);
	// The callback, device and spaces must be in place before a reset, which already reads and
	// writes through the program space.
	m->irq_callback = irqcallback;
	m->device = device;
	m->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	m->io = device_get_space(device, ADDRESS_SPACE_IO);
	for (uint8_t &b : m->pf)
		b = 0;
	for (uint8_t &b : m->rf)
		b = 0;
	// The single difference between the two init functions; execute_one tests it at SWAP R0.
	m->swap_p46 = swap_p46 ? 1 : 0;
	register_state(device, m);
}

void tms7000_init(running_device *device, cpu_irq_callback cb) { common_init(device, cb, false); }
void tms7000_swap_p46_init(running_device *device, cpu_irq_callback cb) { common_init(device, cb, true); }

void tms7000_reset(running_device *device)
{
	tms7000_state *m = get_safe_token(device);
	m->idle_state = 0;
	// Cleared directly and not through line_change, so no request is latched or taken during a
	// reset.
	m->irq_state[0] = m->irq_state[1] = m->irq_state[2] = 0;
	// The direction ports P9 and P11 go to 0 before P8 and P10 are written. The port handler masks
	// data with the direction byte, so in the other order the 0xff could reach the outputs.
	wr(m, 0x109, 0x00);
	wr(m, 0x10b, 0x00);
	wr(m, 0x104, 0xff);
	wr(m, 0x108, 0xff);
	wr(m, 0x10a, 0xff);
	m->sp = 0x01;
	m->sr = 0x00;
	wr(m, 0x100, 0x00);
	// The PC from before the reset is left in A (high) and B (low), so both writes must come
	// before the vector is loaded.
	wr(m, 0x0000, m->pc >> 8);
	wr(m, 0x0001, m->pc & 0xff);
	m->pc = uint16_t((rd(m, 0xfffe) << 8) | rd(m, 0xffff));
	// Puts the first timer tick 16 cycles into the next slice.
	m->tick_trigger = -16;
}

void tms7000_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	tms7000_state *m = get_safe_token(device);
	// Values arrive as wide integers and are cut to the width of each register below.
	const uint32_t value = uint32_t(info->i);
	switch (state)
	{
		case CPUINFO_INPUT_STATE + TMS7000_IRQ1_LINE:
		case CPUINFO_INPUT_STATE + TMS7000_IRQ2_LINE:
		case CPUINFO_INPUT_STATE + TMS7000_IRQ3_LINE:
			line_change(m, int(state - CPUINFO_INPUT_STATE), uint8_t(value));
			break;
		case CPUINFO_REGISTER + TMS7000_PC:
		case CPUINFO_REGISTER + REG_GENPC:   m->pc = uint16_t(value); break;
		case CPUINFO_REGISTER + TMS7000_SP:
		case CPUINFO_REGISTER + REG_GENSP:   m->sp = uint8_t(value); break;
		case CPUINFO_REGISTER + TMS7000_ST:
			m->sr = uint8_t(value);
			if (m->sr & IF)
				irq_check(m);
			break;
		case CPUINFO_REGISTER + TMS7000_IDLE:   m->idle_state = uint8_t(value); break;
		case CPUINFO_REGISTER + TMS7000_T1_CL:  m->t1_capture_latch = uint8_t(value); break;
		case CPUINFO_REGISTER + TMS7000_T1_PS:  m->t1_prescaler = int8_t(value); break;
		case CPUINFO_REGISTER + TMS7000_T1_DEC: m->t1_decrementer = int16_t(value); break;
	}
}

// clang-format off
constexpr cpu_core_facts tms7000_facts = {
	ENDIANNESS_BIG,
	{ { 8, 16, 0 }, {}, { 8, 8, 0 }, {} },
	sizeof(tms7000_state),
	3, 0,               // input lines, default IRQ vector
	1, 1,               // clock multiplier, divider
	1, 4, 1, table_cycles(true),   // instruction bytes, cycles
	"TMS7000", "Texas Instriuments TMS7000", "1.0", "src/emu/cpu/tms7000/tms7000.cpp",
	"TMS7000 core of the drux project, written from the published instruction set",
};
// clang-format on

void flags_text(uint32_t sr, char *s)
{
	s[0] = (sr & 0x80) ? 'C' : 'c';
	s[1] = (sr & 0x40) ? 'N' : 'n';
	s[2] = (sr & 0x20) ? 'Z' : 'z';
	s[3] = (sr & 0x10) ? 'I' : 'i';
	// The low four bits have no letter: bit 3 lands in s[4] and bit 0 in s[7]. With the terminator
	// the caller's buffer needs 9 bytes.
	for (int bit = 3; bit >= 0; bit--)
		s[7 - bit] = (sr & (1u << bit)) ? '?' : '.';
	s[8] = 0;
}

int64_t register_value(const tms7000_state *m, uint32_t index)
{
	switch (index)
	{
		case TMS7000_PC: case REG_GENPC: return m->pc;
		case TMS7000_SP: case REG_GENSP: return m->sp;
		case TMS7000_ST:     return m->sr;
		case TMS7000_IDLE:   return m->idle_state;
		case TMS7000_T1_CL:  return m->t1_capture_latch;
		case TMS7000_T1_PS:  return m->t1_prescaler;
		case TMS7000_T1_DEC: return m->t1_decrementer;
		default:             return 0;   // the previous PC
	}
}

void register_text(const tms7000_state *m, uint32_t index, char *s)
{
	switch (index)
	{
		case TMS7000_PC:     std::snprintf(s, DEVICE_INFO_STRING_SIZE, "PC:%04X", m->pc); break;
		case TMS7000_SP:     std::snprintf(s, DEVICE_INFO_STRING_SIZE, "S:%02X", m->sp); break;
		case TMS7000_ST:     std::snprintf(s, DEVICE_INFO_STRING_SIZE, "ST:%02X", m->sr); break;
		case TMS7000_IDLE:   std::snprintf(s, DEVICE_INFO_STRING_SIZE, "Idle:%02X", m->idle_state); break;
		case TMS7000_T1_CL:  std::snprintf(s, DEVICE_INFO_STRING_SIZE, "T1CL:%02X", m->t1_capture_latch); break;
		// the prescaler's five counting bits
		case TMS7000_T1_PS:  std::snprintf(s, DEVICE_INFO_STRING_SIZE, "T1PS:%02X", unsigned(m->t1_prescaler) & 0x1f); break;
		// The count is a signed 16-bit value, so it is masked to print as two digits even when
		// negative.
		case TMS7000_T1_DEC: std::snprintf(s, DEVICE_INFO_STRING_SIZE, "T1DEC:%02X", unsigned(m->t1_decrementer) & 0xff); break;
	}
}

// SWAP_P46 differs from PLAIN in its init function, EXELVISION in its memory map and its execute
// function.
enum core_variant { PLAIN, SWAP_P46, EXELVISION };

void common_info(core_variant variant, running_device *running, uint32_t state, cpuinfo *info)
{
	// Facts about the chip can be asked for without a running device. m is then null, and the
	// cases that need live state leave info as it was.
	tms7000_state *m = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	switch (state)
	{
		case CPUINFO_INPUT_STATE + TMS7000_IRQ1_LINE:
		case CPUINFO_INPUT_STATE + TMS7000_IRQ2_LINE:
		case CPUINFO_INPUT_STATE + TMS7000_IRQ3_LINE:
			if (m != nullptr)
				info->i = m->irq_state[state - CPUINFO_INPUT_STATE];
			break;
		case CPUINFO_REGISTER + TMS7000_PC: case CPUINFO_REGISTER + TMS7000_SP: case CPUINFO_REGISTER + TMS7000_ST:
		case CPUINFO_REGISTER + TMS7000_IDLE: case CPUINFO_REGISTER + TMS7000_T1_CL:
		case CPUINFO_REGISTER + TMS7000_T1_PS: case CPUINFO_REGISTER + TMS7000_T1_DEC:
		case CPUINFO_REGISTER + REG_GENPC: case CPUINFO_REGISTER + REG_GENSP: case CPUINFO_REGISTER + REG_GENPCBASE:
			if (m != nullptr)
				info->i = register_value(m, state - CPUINFO_REGISTER);
			break;
		// This is the address of the live counter, not a copy, so it stays valid for as long as
		// the state does.
		case CPUINFO_PTR_INSTRUCTION_COUNTER: if (m != nullptr) info->p = &m->icount; break;
		case DEVICE_INFO_INTERNAL_MAP_0:      info->p = const_cast<addrmap_token *>(variant == EXELVISION ? tms7000_exl_mem : tms7000_mem); break;

		// The functions travel as a generic pointer type and must be cast back to their true
		// signature before a call.
		case CPUINFO_FCT_SET_INFO:     info->f = reinterpret_cast<genf>(tms7000_set_info); break;
		case CPUINFO_FCT_INIT:         info->f = reinterpret_cast<genf>(variant == SWAP_P46 ? tms7000_swap_p46_init : tms7000_init); break;
		case CPUINFO_FCT_RESET:        info->f = reinterpret_cast<genf>(tms7000_reset); break;
		case CPUINFO_FCT_EXIT:         info->f = nullptr; break;
		case CPUINFO_FCT_EXECUTE:      info->f = reinterpret_cast<genf>(variant == EXELVISION ? tms7000_exl_execute : tms7000_execute); break;
		case CPUINFO_FCT_BURN:         info->f = nullptr; break;
		case CPUINFO_FCT_DISASSEMBLE:  info->f = reinterpret_cast<genf>(tms7000_dasm); break;

		case CPUINFO_STR_FLAGS:        if (m != nullptr) flags_text(m->sr, info->s); break;
		case CPUINFO_STR_REGISTER + TMS7000_PC: case CPUINFO_STR_REGISTER + TMS7000_SP:
		case CPUINFO_STR_REGISTER + TMS7000_ST: case CPUINFO_STR_REGISTER + TMS7000_IDLE:
		case CPUINFO_STR_REGISTER + TMS7000_T1_CL: case CPUINFO_STR_REGISTER + TMS7000_T1_PS:
		case CPUINFO_STR_REGISTER + TMS7000_T1_DEC:
			if (m != nullptr)
				register_text(m, state - CPUINFO_STR_REGISTER, info->s);
			break;

		default: cpu_core_default_info(tms7000_facts, state, info); break;
	}
}

} // anonymous namespace

/* ----- the on-chip memory ----- */

uint8_t tms7000_internal_r(address_space *space, offs_t offset)
{
	// The mask keeps the index inside the 0x80 bytes of the register file.
	return get_safe_token(space->device)->rf[offset & 0x7f];
}

void tms7000_internal_w(address_space *space, offs_t offset, uint8_t data)
{
	get_safe_token(space->device)->rf[offset & 0x7f] = data;
}

uint8_t tms70x0_pf_r(address_space *space, offs_t offset)
{
	tms7000_state *m = get_safe_token(space->device);
	const uint8_t *pf = m->pf;
	switch (offset)
	{
		// Request bits of IRQ1 and IRQ3 read as set while the line is held, even after the latched
		// bit was cleared.
		case 0x00: return uint8_t(pf[0] | (m->irq_state[0] == 1 ? 0x02 : 0) | (m->irq_state[2] == 1 ? 0x20 : 0));
		case 0x02: return uint8_t(m->t1_decrementer);
		// Reads give the captured count, while writes to the same port set the timer control, so a
		// program cannot read its control byte back.
		case 0x03: return m->t1_capture_latch;
		case 0x04: return memory_read_byte_8be(m->io, 0);
		// P9 decides bit by bit: 1 returns the output latch, 0 the input pin. With P9 = 0xf0, a
		// latch of 0xa0 and pins of 0x35, the result is 0xa0 | 0x05 = 0xa5. P10 and P11 work
		// alike.
		case 0x08: return uint8_t((pf[8] & pf[9]) | (memory_read_byte_8be(m->io, 2) & ~pf[9]));
		case 0x0a: return uint8_t((pf[10] & pf[11]) | (memory_read_byte_8be(m->io, 3) & ~pf[11]));
		default:   return pf[offset & 0xff];
	}
}

void tms70x0_pf_w(address_space *space, offs_t offset, uint8_t data)
{
	tms7000_state *m = get_safe_token(space->device);
	uint8_t *pf = m->pf;
	switch (offset)
	{
		case 0x00:
			// The request bits in 0x2a clear where a 1 is written and keep their state where a 0
			// is written; the others are stored as given. With P0 = 0x2b, writing 0x03 leaves
			// 0x29: IRQ1's request is gone and the other two remain.
			pf[0] = uint8_t((data & 0xd5) | (pf[0] & ~data & 0x2a));
			break;
		case 0x02:
			// A write restarts the count at once and also becomes the reload value.
			m->t1_decrementer = data;
			pf[2] = data;
			break;
		case 0x03:
			// The prescaler loads just when the start bit goes from 0 to 1, so rewriting P3 on a
			// running timer does not disturb the current count. The test needs the old pf[3],
			// hence the store after it.
			if (!(pf[3] & 0x80) && (data & 0x80))
				m->t1_prescaler = int8_t(data & 0x1f);
			pf[3] = data;
			break;
		// P4 is an input, so writes to it are dropped.
		case 0x04: break;
		case 0x06:
			memory_write_byte_8be(m->io, 1, data);
			pf[6] = data;
			break;
		case 0x08:
		case 0x0a:
		{
			// Bits configured as inputs go out, and are stored, as 0. The direction byte in the
			// next port must therefore be set before the data.
			const uint8_t w = uint8_t(data & pf[offset + 1]);
			memory_write_byte_8be(m->io, offset == 0x08 ? 2 : 3, w);
			pf[offset] = w;
			break;
		}
		default: pf[offset & 0xff] = data; break;
	}
}

void tms7000_t1_event(running_device *device)
{
	tms7000_state *m = get_safe_token(device);
	// Counts outside events, and just when both the start bit and the outside source are selected
	// in P3; otherwise the event is ignored.
	if ((m->pf[3] & 0xc0) == 0xc0)
		t1_step(m);
}

int tms7000_opcode_cycles(uint8_t opcode)
{
	// This is the base cost: 2 for DJNZ A, for example, although a taken one is charged 7.
	return cycles_table[opcode];
}

bool tms7000_opcode_illegal(uint8_t opcode)
{
	return illegal[opcode];
}

void tms7000_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	common_info(PLAIN, running, state, info);
}

void tms7000_swap_p46_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	common_info(SWAP_P46, running, state, info);
}

void tms7000_exl_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	common_info(EXELVISION, running, state, info);
}
