// m6800.cpp - the 6800 family core: state, the execute loops, interrupts,
// the free-running timer, the internal registers and serial interface of the
// 6801 group, the four opcode maps and the information answers.
//
// One switch on the opcode serves all four families; the family is a
// template parameter, so each loop keeps only its own cases and cycle
// table. The NSC8105 permutes its opcode into the 6800's number first (bits
// 0/1 and 6/7 exchanged), which leaves its own ADCX and ADDX at ECh and FCh,
// numbers the 6800 leaves undefined. The debugger hook is a template
// parameter of the loop too, picked once a slice from the debug flags.
//
// Measured with bench/bench_m6800 (a bitwise CRC-32 over 4 KB, mostly
// extended read-modify-write, against the Z80 core on zexdoc, pinned to one
// core of this shared machine): 4.3 to 4.5 ns an emulated instruction
// against 4.3 to 4.7 for the Z80, a ratio of 0.94 to 1.00. With the
// registers in the state record it was 8.3 to 9.1 ns (every store to
// emulated memory made the compiler load them again); in locals of the loop
// as bytes and 16-bit pairs it stayed there, because A and B written as
// bytes and read as the pair D stalled on store forwarding; as 32-bit
// locals it fell to 5.3. The previous PC, the event point and the wait and
// deferred-check flags in locals took it to 5.0; one case per conditional
// branch (no second indirect jump on the condition) to 4.8; one comparison
// an instruction against a limit that folds the end of the slice, the timer
// event and the attention flags to 4.6; the two bytes of an extended
// address in one look at the direct region to 4.4. Caching the direct
// region's bounds in locals measured within the noise and was left. What
// remains is mostly the dispatch's indirect jump and the chain of loads of
// an extended operand. Tried later and dropped, each slower by 5 to 8% in
// alternating runs: the end of the slice and the event point in the record
// (with or without the previous PC there too), to free registers; N and Z
// from a 256-byte table in place of the shift, compare and set.
//
// TAP, CLI and SEI set defer_check: the lines are looked at after the
// following instruction (also across the end of a slice: the next call's
// entry check is skipped then), so a run of them costs nothing but time.
#include "emu/cpu/m6800/m6800.h"

#include "emu/addrmap.h"
#include "emu/cpu/cpucore.h"
#include "emu/cpu/m6800/m6800dasm.h"
#include "emu/cpu/m6800/m68alu.h"
#include "emu/debug/debugcpu.h"
#include "emu/machine.h"
#include "emu/memdirect.h"
#include "emu/state.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <string>

namespace {

using namespace m68alu;

constexpr uint32_t IF = M6800_CC_I;

// TCSR
constexpr uint8_t ICF = 0x80, OCF = 0x40, TOF = 0x20, EICI = 0x10, EOCI = 0x08, ETOI = 0x04, IEDG = 0x02;
// TRCSR
constexpr uint8_t RDRF = 0x80, ORFE = 0x40, TDRE = 0x20, RIE = 0x10, RE = 0x08, TIE = 0x04, TE = 0x02, WU = 0x01;

#define M6800_INLINE M68_INLINE

/* ----- cycle tables (99: undefined) ----- */

// clang-format off
constexpr uint8_t m6800_cycles[256] = {
	/*        0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F */
	/* 0x */ 99,  2, 99, 99, 99, 99,  2,  2,  4,  4,  2,  2,  2,  2,  2,  2,
	/* 1x */  2,  2, 99, 99, 99, 99,  2,  2, 99,  2, 99,  2, 99, 99, 99, 99,
	/* 2x */  4, 99,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,
	/* 3x */  4,  4,  4,  4,  4,  4,  4,  4, 99,  5, 99, 10, 99, 99,  9, 12,
	/* 4x */  2, 99, 99,  2,  2, 99,  2,  2,  2,  2,  2, 99,  2,  2, 99,  2,
	/* 5x */  2, 99, 99,  2,  2, 99,  2,  2,  2,  2,  2, 99,  2,  2, 99,  2,
	/* 6x */  7, 99, 99,  7,  7, 99,  7,  7,  7,  7,  7, 99,  7,  7,  4,  7,
	/* 7x */  6, 99, 99,  6,  6, 99,  6,  6,  6,  6,  6, 99,  6,  6,  3,  6,
	/* 8x */  2,  2,  2, 99,  2,  2,  2, 99,  2,  2,  2,  2,  3,  8,  3, 99,
	/* 9x */  3,  3,  3, 99,  3,  3,  3,  4,  3,  3,  3,  3,  4, 99,  4,  5,
	/* Ax */  5,  5,  5, 99,  5,  5,  5,  6,  5,  5,  5,  5,  6,  8,  6,  7,
	/* Bx */  4,  4,  4, 99,  4,  4,  4,  5,  4,  4,  4,  4,  5,  9,  5,  6,
	/* Cx */  2,  2,  2, 99,  2,  2,  2, 99,  2,  2,  2,  2, 99, 99,  3, 99,
	/* Dx */  3,  3,  3, 99,  3,  3,  3,  4,  3,  3,  3,  3, 99, 99,  4,  5,
	/* Ex */  5,  5,  5, 99,  5,  5,  5,  6,  5,  5,  5,  5, 99, 99,  6,  7,
	/* Fx */  4,  4,  4, 99,  4,  4,  4,  5,  4,  4,  4,  4, 99, 99,  5,  6,
};
constexpr uint8_t m6803_cycles[256] = {
	/*        0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F */
	/* 0x */ 99,  2, 99, 99,  3,  3,  2,  2,  3,  3,  2,  2,  2,  2,  2,  2,
	/* 1x */  2,  2, 99, 99, 99, 99,  2,  2, 99,  2, 99,  2, 99, 99, 99, 99,
	/* 2x */  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,
	/* 3x */  3,  3,  4,  4,  3,  3,  3,  3,  5,  5,  3, 10,  4, 10,  9, 12,
	/* 4x */  2, 99, 99,  2,  2, 99,  2,  2,  2,  2,  2, 99,  2,  2, 99,  2,
	/* 5x */  2, 99, 99,  2,  2, 99,  2,  2,  2,  2,  2, 99,  2,  2, 99,  2,
	/* 6x */  6, 99, 99,  6,  6, 99,  6,  6,  6,  6,  6, 99,  6,  6,  3,  6,
	/* 7x */  6, 99, 99,  6,  6, 99,  6,  6,  6,  6,  6, 99,  6,  6,  3,  6,
	/* 8x */  2,  2,  2,  4,  2,  2,  2, 99,  2,  2,  2,  2,  4,  6,  3, 99,
	/* 9x */  3,  3,  3,  5,  3,  3,  3,  3,  3,  3,  3,  3,  5,  5,  4,  4,
	/* Ax */  4,  4,  4,  6,  4,  4,  4,  4,  4,  4,  4,  4,  6,  6,  5,  5,
	/* Bx */  4,  4,  4,  6,  4,  4,  4,  4,  4,  4,  4,  4,  6,  6,  5,  5,
	/* Cx */  2,  2,  2,  4,  2,  2,  2, 99,  2,  2,  2,  2,  3, 99,  3, 99,
	/* Dx */  3,  3,  3,  5,  3,  3,  3,  3,  3,  3,  3,  3,  4,  4,  4,  4,
	/* Ex */  4,  4,  4,  6,  4,  4,  4,  4,  4,  4,  4,  4,  5,  5,  5,  5,
	/* Fx */  4,  4,  4,  6,  4,  4,  4,  4,  4,  4,  4,  4,  5,  5,  5,  5,
};
constexpr uint8_t hd63701_cycles[256] = {
	/*        0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F */
	/* 0x */ 99,  1, 99, 99,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,
	/* 1x */  1,  1, 99, 99, 99, 99,  1,  1,  2,  2,  4,  1, 99, 99, 99, 99,
	/* 2x */  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,
	/* 3x */  1,  1,  3,  3,  1,  1,  4,  4,  4,  5,  1, 10,  5,  7,  9, 12,
	/* 4x */  1, 99, 99,  1,  1, 99,  1,  1,  1,  1,  1, 99,  1,  1, 99,  1,
	/* 5x */  1, 99, 99,  1,  1, 99,  1,  1,  1,  1,  1, 99,  1,  1, 99,  1,
	/* 6x */  6,  7,  7,  6,  6,  7,  6,  6,  6,  6,  6,  5,  6,  4,  3,  5,
	/* 7x */  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  4,  6,  4,  3,  5,
	/* 8x */  2,  2,  2,  3,  2,  2,  2, 99,  2,  2,  2,  2,  3,  5,  3, 99,
	/* 9x */  3,  3,  3,  4,  3,  3,  3,  3,  3,  3,  3,  3,  4,  5,  4,  4,
	/* Ax */  4,  4,  4,  5,  4,  4,  4,  4,  4,  4,  4,  4,  5,  5,  5,  5,
	/* Bx */  4,  4,  4,  5,  4,  4,  4,  4,  4,  4,  4,  4,  5,  6,  5,  5,
	/* Cx */  2,  2,  2,  3,  2,  2,  2, 99,  2,  2,  2,  2,  3, 99,  3, 99,
	/* Dx */  3,  3,  3,  4,  3,  3,  3,  3,  3,  3,  3,  3,  4,  4,  4,  4,
	/* Ex */  4,  4,  4,  5,  4,  4,  4,  4,  4,  4,  4,  4,  5,  5,  5,  5,
	/* Fx */  4,  4,  4,  5,  4,  4,  4,  4,  4,  4,  4,  4,  5,  5,  5,  5,
};
constexpr uint8_t nsc8105_cycles[256] = {
	/*        0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F */
	/* 0x */ 99, 99,  2, 99, 99,  2, 99,  2,  4,  2,  4,  2,  2,  2,  2,  2,
	/* 1x */  2, 99,  2, 99, 99,  2, 99,  2, 99, 99,  2,  2, 99, 99, 99, 99,
	/* 2x */  4,  4, 99,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,
	/* 3x */  4,  4,  4,  4,  4,  4,  4,  4, 99, 99,  5, 10, 99,  9, 99, 12,
	/* 4x */  2,  2,  2, 99,  2,  2,  2, 99,  2,  2,  2,  2,  3,  3,  8, 99,
	/* 5x */  3,  3,  3, 99,  3,  3,  3,  4,  3,  3,  3,  3,  4,  4, 99,  5,
	/* 6x */  5,  5,  5, 99,  5,  5,  5,  6,  5,  5,  5,  5,  6,  6,  8,  7,
	/* 7x */  4,  4,  4, 99,  4,  4,  4,  5,  4,  4,  4,  4,  5,  5,  9,  6,
	/* 8x */  2, 99, 99,  2,  2,  2, 99,  2,  2,  2,  2, 99,  2, 99,  2,  2,
	/* 9x */  2, 99, 99,  2,  2,  2, 99,  2,  2,  2,  2, 99,  2, 99,  2,  2,
	/* Ax */  7, 99, 99,  7,  7,  7, 99,  7,  7,  7,  7, 99,  7,  4,  7,  7,
	/* Bx */  6, 99, 99,  6,  6,  6, 99,  6,  6,  6,  6, 99,  6,  3,  6,  6,
	/* Cx */  2,  2,  2, 99,  2,  2,  2, 99,  2,  2,  2,  2, 99,  3, 99, 99,
	/* Dx */  3,  3,  3, 99,  3,  3,  3,  4,  3,  3,  3,  3, 99,  4, 99,  5,
	/* Ex */  5,  5,  5, 99,  5,  5,  5,  6,  5,  5,  5,  5,  5,  6, 99,  7,
	/* Fx */  4,  4,  4, 99,  4,  4,  4,  5,  4,  4,  4,  4,  4,  5, 99,  6,
};
// clang-format on

// The NSC8105 opcode n is the 6800's p(n): bits 0/1 and 6/7 exchanged.
constexpr uint8_t nsc_permute(uint32_t n)
{
	return uint8_t((n & 0x3c) | ((n & 0x01) << 1) | ((n & 0x02) >> 1) | ((n & 0x40) << 1) | ((n & 0x80) >> 1));
}
constexpr std::array<uint8_t, 256> make_nsc_map()
{
	std::array<uint8_t, 256> t{};
	for (uint32_t n = 0; n < 256; n++)
		t[n] = nsc_permute(n);
	return t;
}
constexpr std::array<uint8_t, 256> nsc_map = make_nsc_map();

constexpr bool nsc_cycles_follow_6800()
{
	for (uint32_t n = 0; n < 256; n++)
		if (n != 0xec && n != 0xfc && nsc8105_cycles[n] != m6800_cycles[nsc_map[n]])
			return false;
	return true;
}
static_assert(nsc_cycles_follow_6800(), "the NSC8105 counts are the 6800's of the permuted opcode");
static_assert(nsc_map[0x4c] == 0x8c && nsc_map[0x05] == 0x06 && nsc_map[nsc_map[0xa7]] == 0xa7, "permutation");
static_assert(m6800_cycles[0x3f] == 12 && m6803_cycles[0x3d] == 10 && hd63701_cycles[0x1a] == 4 &&
              nsc8105_cycles[0xec] == 5 && nsc8105_cycles[0xfc] == 4, "cycle grids");

/* ----- memory ----- */

inline m6800_state *get_safe_token(running_device *device)
{
	return static_cast<m6800_state *>(cpu_get_context(device));
}

M6800_INLINE void push8(m6800_state *m, uint32_t v)
{
	wr(m, m->s.w.l, v);
	m->s.w.l = uint16_t(m->s.w.l - 1);
}
M6800_INLINE void push16(m6800_state *m, uint32_t v)
{
	push8(m, v);
	push8(m, v >> 8);
}
M6800_INLINE uint32_t pull8(m6800_state *m)
{
	m->s.w.l = uint16_t(m->s.w.l + 1);
	return rd(m, m->s.w.l);
}
M6800_INLINE uint32_t pull16(m6800_state *m)
{
	const uint32_t hi = pull8(m);
	return (hi << 8) | pull8(m);
}

// PC low first: the frame reads upwards CC, B, A, X high, X low, PC high, PC low.
void push_frame(m6800_state *m)
{
	push16(m, m->pc.w.l);
	push16(m, m->x.w.l);
	push8(m, m->d.b.h);
	push8(m, m->d.b.l);
	push8(m, m->cc);
}

/* ----- timer ----- */

inline void update_irq2(m6800_state *m)
{
	m->irq2 = uint8_t((m->tcsr & (m->tcsr << 3)) & 0xe0);
}

inline void set_event_point(m6800_state *m)
{
	m->timer_event_point = (m->output_compare.d - m->counter.d < m->timer_over.d - m->counter.d)
	                           ? m->output_compare.d : m->timer_over.d;
}

void rebase_timer(m6800_state *m)
{
	m->output_compare.w.h = uint16_t(m->output_compare.w.h - m->counter.w.h);
	m->timer_over.w.h = uint16_t(m->timer_over.w.h - m->counter.w.h);
	m->counter.w.h = 0;
	set_event_point(m);
}

/* ----- interrupts ----- */

// A frame pushed onto the on-chip registers can write the timer's control
// again, which asks for an interrupt while I is still clear: that one waits
// until I is clear again, as a request does after the frame's I is set.
void take_interrupt(m6800_state *m, uint32_t vector)
{
	if (m->taking)
		return;
	m->taking = 1;
	if (m->wai_state & M6800_WAI)
	{
		// WAI stacked the frame already
		m->icount -= 4;
		m->wai_state &= uint8_t(~(M6800_WAI | M6800_SLP));
	}
	else
	{
		// SLP stacked nothing: the frame goes on as for a running CPU
		m->wai_state &= uint8_t(~M6800_SLP);
		push_frame(m);
		m->icount -= 12;
	}
	m->cc |= IF;
	m->pc.w.l = uint16_t(rd16(m, vector));
	m->taking = 0;
}

void check_internal_interrupts(m6800_state *m)
{
	const uint8_t t = m->tcsr, s = m->trcsr;
	if ((t & (ICF | EICI)) == (ICF | EICI))
	{
		take_interrupt(m, 0xfff6);
		if (m->irq_ack_callback != nullptr)
			(*m->irq_ack_callback)(m->device, M6801_TIN_LINE);
	}
	else if ((t & (OCF | EOCI)) == (OCF | EOCI))
		take_interrupt(m, 0xfff4);
	else if ((t & (TOF | ETOI)) == (TOF | ETOI))
		take_interrupt(m, 0xfff2);
	else if ((s & (RDRF | RIE)) == (RDRF | RIE) || (s & (ORFE | RIE)) == (ORFE | RIE) ||
	         (s & (TDRE | TIE)) == (TDRE | TIE))
		take_interrupt(m, 0xfff0);
}

void check_interrupts(m6800_state *m)
{
	if (m->nmi_pending)
	{
		m->nmi_pending = 0;
		take_interrupt(m, 0xfffc);
		return;
	}
	if (m->cc & IF)
		return;
	if (m->irq_state[M6800_IRQ_LINE] != 0)
	{
		take_interrupt(m, 0xfff8);
		if (m->irq_ack_callback != nullptr)
			(*m->irq_ack_callback)(m->device, M6800_IRQ_LINE);
		return;
	}
	check_internal_interrupts(m);
}

__attribute__((noinline)) void timer_events(m6800_state *m)
{
	if (m->counter.d >= m->output_compare.d)
	{
		m->output_compare.w.h++;
		m->pending_tcsr |= OCF;
		m->tcsr |= OCF;
		update_irq2(m);
		if (!(m->cc & IF) && (m->tcsr & EOCI))
			take_interrupt(m, 0xfff4);
	}
	if (m->counter.d >= m->timer_over.d)
	{
		m->timer_over.w.h++;
		m->pending_tcsr |= TOF;
		m->tcsr |= TOF;
		update_irq2(m);
		if (!(m->cc & IF) && (m->tcsr & ETOI))
			take_interrupt(m, 0xfff2);
	}
	set_event_point(m);
}

// Time passes up to the next timer event or the end of the call; false
// when none could. An event due now runs first (its interrupt may end the
// wait); a wait with no event ahead uses up the call, as a halt does.
bool wait_cycles(m6800_state *m)
{
	if (int32_t(m->timer_event_point - m->counter.d) <= 0)
	{
		timer_events(m);
		if (m->wai_state == 0)
			return true;
	}
	int32_t n = int32_t(m->timer_event_point - m->counter.d);
	if (n > m->icount || n <= 0)
		n = m->icount;
	if (n <= 0)
		return false;
	m->icount -= n;
	m->counter.d += uint32_t(n);
	if (m->counter.d >= m->timer_event_point)
		timer_events(m);
	return true;
}

void set_line(m6800_state *m, int line, uint32_t value)
{
	const uint8_t state = uint8_t(value != 0 ? 1 : 0);
	if (line == NMI_LINE)
	{
		if (state != 0 && m->nmi_state == 0)
			m->nmi_pending = 1;
		m->nmi_state = state;
	}
	else if (line == M6801_TIN_LINE)
	{
		if (state == m->irq_state[1])
			return;
		m->irq_state[1] = state;
		if ((state != 0) == ((m->tcsr & IEDG) != 0))
		{
			m->tcsr |= ICF;
			m->pending_tcsr |= ICF;
			m->input_capture = m->counter.w.l;
			update_irq2(m);
		}
	}
	else if (line == M6800_IRQ_LINE)
		m->irq_state[0] = state;
}

/* ----- undefined opcodes ----- */

// Each undefined opcode is logged the first time it runs after a reset: a
// program that runs into a block of them would otherwise log every step.
__attribute__((noinline, cold)) void log_illegal(m6800_state *m, uint32_t op)
{
	logerror_once(m->illegal_logged[(op >> 6) & 3], op & 63, "m6800: illegal opcode: address %04X, op %02X\n",
	              unsigned(m->ppc.w.l), unsigned(op));
}

template<int F>
__attribute__((noinline, cold)) void illegal(m6800_state *m, uint32_t op)
{
	log_illegal(m, op);
	if (F == M6800_FAMILY_63701)
		take_interrupt(m, 0xffee);
}

/* ----- flags ----- */

// The 6800's CMPX: N, Z and V of the difference, C kept.
M6800_INLINE void cmpx_6800(uint32_t &cc, uint32_t a, uint32_t v)
{
	const uint32_t r = a - v;
	cc = uint8_t((cc & ~(NF | ZF | VF)) | nz16(r) | (((a ^ v ^ r ^ (r >> 1)) >> 14) & VF));
}
// The unary operations of rows 4-7 by low nibble (TST and CLR aside).
M6800_INLINE uint32_t unary(uint32_t &cc, uint32_t lo, uint32_t v)
{
	uint32_t c = cc, r;
	switch (lo)
	{
		case 0x0: return sub8(cc, 0, v, 0);   // NEG
		case 0x3:                             // COM
			r = ~v & 0xff;
			c = (c & ~(NF | ZF | VF)) | nz8(r) | CF;
			break;
		case 0x4:                             // LSR
			r = v >> 1;
			c = (c & ~(NF | ZF | CF)) | (r == 0 ? ZF : 0) | (v & CF);
			break;
		case 0x6:                             // ROR
			r = ((c & CF) << 7) | (v >> 1);
			c = (c & ~(NF | ZF | CF)) | nz8(r) | (v & CF);
			break;
		case 0x7:                             // ASR
			r = (v & 0x80) | (v >> 1);
			c = (c & ~(NF | ZF | CF)) | nz8(r) | (v & CF);
			break;
		case 0x8:                             // ASL
			r = (v << 1) & 0xff;
			c = (c & ~(NF | ZF | VF | CF)) | nz8(r) | (((v ^ (v << 1)) >> 6) & VF) | (v >> 7);
			break;
		case 0x9:                             // ROL
			r = ((v << 1) | (c & CF)) & 0xff;
			c = (c & ~(NF | ZF | VF | CF)) | nz8(r) | (((v ^ (v << 1)) >> 6) & VF) | (v >> 7);
			break;
		case 0xa:                             // DEC
			r = (v - 1) & 0xff;
			c = (c & ~(NF | ZF | VF)) | dec8_flags[r];
			break;
		case 0xc:                             // INC
			r = (v + 1) & 0xff;
			c = (c & ~(NF | ZF | VF)) | inc8_flags[r];
			break;
		case 0xd:                             // TST
			r = v;
			c = (c & ~(NF | ZF | VF | CF)) | nz8(v);
			break;
		default:                              // CLR
			r = 0;
			c = (c & ~(NF | VF | CF)) | ZF;
			break;
	}
	cc = uint8_t(c);
	return r;
}

M6800_INLINE void op_daa(uint32_t &A, uint32_t &cc)
{
	const uint32_t a = A, lsn = a & 0x0f, msn = a & 0xf0;
	uint32_t fix = 0;
	if (lsn > 0x09 || (cc & HF))
		fix |= 0x06;
	if (msn > 0x90 || (cc & CF) || (msn > 0x80 && lsn > 0x09))
		fix |= 0x60;
	const uint32_t t = a + fix;
	A = uint8_t(t);
	cc = uint8_t((cc & ~(NF | ZF | VF)) | nz8(t) | ((t >> 8) & CF));
}

void op_rti(m6800_state *m)
{
	m->cc = uint8_t(pull8(m));
	m->d.b.l = uint8_t(pull8(m));
	m->d.b.h = uint8_t(pull8(m));
	m->x.w.l = uint16_t(pull16(m));
	m->pc.w.l = uint16_t(pull16(m));
	check_interrupts(m);
}

void op_wai(m6800_state *m)
{
	m->wai_state |= M6800_WAI;
	push_frame(m);
	check_interrupts(m);
	if (m->wai_state & M6800_WAI)
		wait_cycles(m);
}

void op_swi(m6800_state *m)
{
	push_frame(m);
	m->cc |= IF;
	m->pc.w.l = uint16_t(rd16(m, 0xfffa));
}

/* ----- the opcode maps ----- */

// Inside execute_op: the registers are the loop's locals; ARG, RD and WR
// store them for a handler (out) and take them back after it (in).
#define ARG() fetch_local<false>(program, pc, out, in)
#define ARG16() fetch16_local(program, pc, out, in)
#define RD(a) uint32_t(cpu_read_byte_synced(program, (a) & 0xffff, out, in))
#define WR(a, v) cpu_write_byte_synced(program, (a) & 0xffff, uint8_t(v), out, in)
#define RD16(a) [&](uint32_t a_) M68_ALWAYS { const uint32_t hi_ = RD(a_); return (hi_ << 8) | RD(a_ + 1); }(a)
#define WR16(a, v) [&](uint32_t a_, uint32_t v_) M68_ALWAYS { WR(a_, v_ >> 8); WR(a_ + 1, v_); }((a), (v))
#define PUSH8(v) do { WR(m->s.w.l, (v)); m->s.w.l = uint16_t(m->s.w.l - 1); } while (0)
#define PUSH16(v) do { const uint32_t v16_ = (v); PUSH8(v16_); PUSH8(v16_ >> 8); } while (0)
#define PULL8() [&]() M68_ALWAYS { m->s.w.l = uint16_t(m->s.w.l + 1); return RD(m->s.w.l); }()
#define PULL16() [&]() M68_ALWAYS { const uint32_t hi_ = PULL8(); return (hi_ << 8) | PULL8(); }()
#define CALLV(stmt) do { out(); stmt; in(); } while (0)
#define EA_DIR() ARG()
#define EA_EXT() ARG16()
#define EA_IDX() ((x + ARG()) & 0xffff)
#define D_GET() ((uint32_t(A) << 8) | B)
#define D_SET(v) do { const uint32_t d_ = (v); A = uint8_t(d_ >> 8); B = uint8_t(d_); } while (0)

template<bool Decrypted, class Out, class In>
M6800_INLINE uint32_t fetch_local(address_space *program, uint32_t &pc, Out &out, In &in)
{
	const uint32_t v = cpu_fetch_byte_synced<Decrypted>(program, pc, out, in);
	pc = (pc + 1) & 0xffff;
	return v;
}

// Two operand bytes, high first; in one look at the direct region when both
// lie in it side by side.
template<class Out, class In>
M6800_INLINE uint32_t fetch16_local(address_space *program, uint32_t &pc, Out &out, In &in)
{
	const direct_access_data &direct = program->direct;
	const uint32_t at = pc;
	if (__builtin_expect(at >= direct.bytestart && at < direct.byteend && (at & direct.bytemask) != direct.bytemask, 1))
	{
		const uint8_t *host = direct.raw + (at & direct.bytemask);
		pc = (at + 2) & 0xffff;
		return (uint32_t(host[0]) << 8) | host[1];
	}
	const uint32_t hi = fetch_local<false>(program, pc, out, in);
	return (hi << 8) | fetch_local<false>(program, pc, out, in);
}

// The four modes of rows 8-F with the 8-bit operand in v.
#define OP8(base, body) \
	case (base) + 0x00: { const uint32_t v = ARG(); body; } break; \
	case (base) + 0x10: { const uint32_t v = RD(EA_DIR()); body; } break; \
	case (base) + 0x20: { const uint32_t v = RD(EA_IDX()); body; } break; \
	case (base) + 0x30: { const uint32_t v = RD(EA_EXT()); body; } break;
// The same with a 16-bit operand.
#define OP16(base, body) \
	case (base) + 0x00: { const uint32_t v = ARG16(); body; } break; \
	case (base) + 0x10: { const uint32_t v = RD16(EA_DIR()); body; } break; \
	case (base) + 0x20: { const uint32_t v = RD16(EA_IDX()); body; } break; \
	case (base) + 0x30: { const uint32_t v = RD16(EA_EXT()); body; } break;
// Stores; the immediate forms write over their own operand bytes.
#define ST8(base, reg) \
	case (base) + 0x00: { const uint32_t a_ = pc; pc = (pc + 1) & 0xffff; WR(a_, logic8(cc, reg)); } break; \
	case (base) + 0x10: WR(EA_DIR(), logic8(cc, reg)); break; \
	case (base) + 0x20: WR(EA_IDX(), logic8(cc, reg)); break; \
	case (base) + 0x30: WR(EA_EXT(), logic8(cc, reg)); break;
#define ST16(base, reg) \
	case (base) + 0x00: { const uint32_t a_ = pc; pc = (pc + 2) & 0xffff; WR16(a_, logic16(cc, reg)); } break; \
	case (base) + 0x10: WR16(EA_DIR(), logic16(cc, reg)); break; \
	case (base) + 0x20: WR16(EA_IDX(), logic16(cc, reg)); break; \
	case (base) + 0x30: WR16(EA_EXT(), logic16(cc, reg)); break;
// A unary operation on A, B, indexed and extended memory (TST only reads,
// CLR only writes).
#define UNARY(lo) \
	case 0x40 + (lo): A = uint8_t(unary(cc, (lo), A)); break; \
	case 0x50 + (lo): B = uint8_t(unary(cc, (lo), B)); break; \
	case 0x60 + (lo): { const uint32_t a = EA_IDX(); UNARY_MEM(lo, a); } break; \
	case 0x70 + (lo): { const uint32_t a = EA_EXT(); UNARY_MEM(lo, a); } break;
#define UNARY_MEM(lo, a) \
	if ((lo) == 0xf) { unary(cc, (lo), 0); WR((a), 0); } \
	else if ((lo) == 0xd) unary(cc, (lo), RD((a))); \
	else { const uint32_t r = unary(cc, (lo), RD((a))); WR((a), r); }
#define BRANCH(lo) \
	case 0x20 + (lo): \
	{ \
		const uint32_t offset = ARG(); \
		if (branch_taken(cc, (lo))) \
			pc = uint16_t(pc + sext8(offset)); \
		break; \
	}
// The 6801 additions: undefined on the 6800 and NSC8105.
#define X01(...) do { if (HAS_6801) { __VA_ARGS__; } else CALLV(illegal<F>(m, op0)); } while (0)
#define X01_OP16(base, body) \
	case (base) + 0x00: if (!HAS_6801) { CALLV(illegal<F>(m, op0)); break; } { const uint32_t v = ARG16(); body; } break; \
	case (base) + 0x10: if (!HAS_6801) { CALLV(illegal<F>(m, op0)); break; } { const uint32_t v = RD16(EA_DIR()); body; } break; \
	case (base) + 0x20: if (!HAS_6801) { CALLV(illegal<F>(m, op0)); break; } { const uint32_t v = RD16(EA_IDX()); body; } break; \
	case (base) + 0x30: if (!HAS_6801) { CALLV(illegal<F>(m, op0)); break; } { const uint32_t v = RD16(EA_EXT()); body; } break;
// The HD63701 bit operations: mask, then the direct address or index offset.
#define BITOP(opx, opd, expr, store) \
	case (opx): if (!IS_63701) { CALLV(illegal<F>(m, op0)); break; } { const uint32_t k = ARG(); BITOP_BODY(EA_IDX(), expr, store); } break; \
	case (opd): if (!IS_63701) { CALLV(illegal<F>(m, op0)); break; } { const uint32_t k = ARG(); BITOP_BODY(EA_DIR(), expr, store); } break;
#define BITOP_BODY(addr, expr, store) \
	const uint32_t a = (addr); \
	const uint32_t v = RD(a); \
	const uint32_t r = logic8(cc, (expr)); \
	if (store) WR(a, r);

// The 8-bit accumulator operations of a row pair (A at 80h, B at C0h).
#define ACC_ROWS(base, R) \
	OP8((base) + 0x0, R = uint8_t(sub8(cc, R, v, 0)))              /* SUB */ \
	OP8((base) + 0x1, sub8(cc, R, v, 0))                           /* CMP */ \
	OP8((base) + 0x2, R = uint8_t(sub8(cc, R, v, cc & CF)))        /* SBC */ \
	OP8((base) + 0x4, R = uint8_t(logic8(cc, R & v)))              /* AND */ \
	OP8((base) + 0x5, logic8(cc, R & v))                           /* BIT */ \
	OP8((base) + 0x6, R = uint8_t(logic8(cc, v)))                  /* LDA */ \
	ST8((base) + 0x7, R)                                        /* STA */ \
	OP8((base) + 0x8, R = uint8_t(logic8(cc, R ^ v)))              /* EOR */ \
	OP8((base) + 0x9, R = uint8_t(add8(cc, R, v, cc & CF)))        /* ADC */ \
	OP8((base) + 0xa, R = uint8_t(logic8(cc, R | v)))              /* ORA */ \
	OP8((base) + 0xb, R = uint8_t(add8(cc, R, v, 0)))              /* ADD */

// One instruction after its opcode byte. op is the 6800-numbered operation
// (the NSC8105's permuted), op0 the opcode as fetched.
template<int F, class Out, class In>
M6800_INLINE void execute_op(m6800_state *m, address_space *program, uint32_t op0, uint32_t &pc, uint32_t &x,
                             uint32_t &A, uint32_t &B, uint32_t &cc, Out &out, In &in)
{
	constexpr bool HAS_6801 = F == M6800_FAMILY_6801 || F == M6800_FAMILY_63701;
	constexpr bool IS_63701 = F == M6800_FAMILY_63701;
	constexpr bool IS_8105 = F == M6800_FAMILY_8105;
	const uint32_t op = IS_8105 ? nsc_map[op0] : op0;
	switch (op)
	{
		/* row 0 */
		case 0x01: break;                                                          // NOP
		case 0x04: X01({                                                           // LSRD
			const uint32_t old = D_GET();
			D_SET(old >> 1);
			cc = uint8_t((cc & ~(NF | ZF | CF)) | (old & CF) | ((old >> 1) == 0 ? ZF : 0));
		}); break;
		case 0x05: X01({                                                           // ASLD
			const uint32_t old = D_GET(), r = (old << 1) & 0xffff;
			const uint32_t c = old >> 15, n = r >> 15;
			D_SET(r);
			cc = uint8_t((cc & ~(NF | ZF | VF | CF)) | (n ? NF : 0) | (r == 0 ? ZF : 0) | ((n ^ c) ? VF : 0) | c);
		}); break;
		case 0x06: cc = A; CALLV(m->defer_check = 2); break;                       // TAP
		case 0x07: A = cc; break;                                                  // TPA
		case 0x08: x = (x + 1) & 0xffff; cc = uint8_t((cc & ~ZF) | (x == 0 ? ZF : 0)); break;   // INX
		case 0x09: x = (x - 1) & 0xffff; cc = uint8_t((cc & ~ZF) | (x == 0 ? ZF : 0)); break;   // DEX
		case 0x0a: cc &= uint8_t(~VF); break;                                      // CLV
		case 0x0b: cc |= VF; break;                                                // SEV
		case 0x0c: cc &= uint8_t(~CF); break;                                      // CLC
		case 0x0d: cc |= CF; break;                                                // SEC
		case 0x0e: cc &= uint8_t(~IF); CALLV(m->defer_check = 2); break;           // CLI
		case 0x0f: cc |= IF; CALLV(m->defer_check = 2); break;                     // SEI

		/* row 1 */
		case 0x10: A = uint8_t(sub8(cc, A, B, 0)); break;                          // SBA
		case 0x11: sub8(cc, A, B, 0); break;                                       // CBA
		case 0x12: case 0x13:                                                      // ASX1, ASX2
			if (IS_63701)
				x = uint16_t(x + RD(uint32_t(m->s.w.l) + 1));
			else
				CALLV(illegal<F>(m, op0));
			break;
		case 0x16: B = uint8_t(logic8(cc, A)); break;                               // TAB
		case 0x17: A = uint8_t(logic8(cc, B)); break;                               // TBA
		case 0x18:                                                                 // XGDX
			if (IS_63701)
			{
				const uint32_t t = D_GET();
				D_SET(x);
				x = t;
			}
			else
				CALLV(illegal<F>(m, op0));
			break;
		case 0x19: op_daa(A, cc); break;                                               // DAA
		case 0x1a:                                                                 // SLP
			if (IS_63701)
			{
				m->wai_state |= M6800_SLP;
				CALLV(wait_cycles(m));
			}
			else
				CALLV(illegal<F>(m, op0));
			break;
		case 0x1b: A = uint8_t(add8(cc, A, B, 0)); break;                          // ABA

		/* row 2: branches */
		case 0x20:                                                                 // BRA
		{
			const uint32_t offset = ARG();
			pc = uint16_t(pc + sext8(offset));
			if (offset == 0xfe)
				CALLV(wait_cycles(m));
			break;
		}
		// one case each, so that every condition is straight code
		BRANCH(0x1) BRANCH(0x2) BRANCH(0x3) BRANCH(0x4) BRANCH(0x5) BRANCH(0x6) BRANCH(0x7)
		BRANCH(0x8) BRANCH(0x9) BRANCH(0xa) BRANCH(0xb) BRANCH(0xc) BRANCH(0xd) BRANCH(0xe) BRANCH(0xf)

		/* row 3 */
		case 0x30: x = uint16_t(m->s.w.l + 1); break;                       // TSX
		case 0x31: m->s.w.l++; break;                                              // INS
		case 0x32: A = uint8_t(PULL8()); break;                                   // PULA
		case 0x33: B = uint8_t(PULL8()); break;                                   // PULB
		case 0x34: m->s.w.l--; break;                                              // DES
		case 0x35: m->s.w.l = uint16_t(x - 1); break;                       // TXS
		case 0x36: PUSH8(A); break;                                             // PSHA
		case 0x37: PUSH8(B); break;                                             // PSHB
		case 0x38: X01(x = uint16_t(PULL16())); break;                     // PULX
		case 0x39: pc = uint16_t(PULL16()); break;                         // RTS
		case 0x3a: X01(x = uint16_t(x + B)); break;                  // ABX
		case 0x3b: CALLV(op_rti(m)); break;                                               // RTI
		case 0x3c: X01(PUSH16(x)); break;                                // PSHX
		case 0x3d: X01({                                                           // MUL
			D_SET(A * B);
			cc = uint8_t((cc & ~CF) | ((B >> 7) & CF));
		}); break;
		case 0x3e: CALLV(op_wai(m)); break;                                               // WAI
		case 0x3f: CALLV(op_swi(m)); break;                                               // SWI

		/* rows 4-7: unary operations */
		UNARY(0x0) UNARY(0x3) UNARY(0x4) UNARY(0x6) UNARY(0x7) UNARY(0x8) UNARY(0x9)
		UNARY(0xa) UNARY(0xc) UNARY(0xd) UNARY(0xf)
		case 0x6e: pc = uint16_t(EA_IDX()); break;                         // JMP
		case 0x7e: pc = uint16_t(EA_EXT()); break;
		BITOP(0x61, 0x71, v & k, true)                                             // AIM
		BITOP(0x62, 0x72, v | k, true)                                             // OIM
		BITOP(0x65, 0x75, v ^ k, true)                                             // EIM
		BITOP(0x6b, 0x7b, v & k, false)                                            // TIM

		/* rows 8-B: A, X and S */
		ACC_ROWS(0x80, A)
		X01_OP16(0x83, D_SET(sub16(cc, D_GET(), v)))                // SUBD
		OP16(0x8c, if (HAS_6801) sub16(cc, x, v); else cmpx_6800(cc, x, v))   // CPX
		case 0x8d:                                                                 // BSR
		{
			const uint32_t offset = ARG();
			PUSH16(pc);
			pc = uint16_t(pc + sext8(offset));
			break;
		}
		case 0x9d: { const uint32_t a_ = EA_DIR(); PUSH16(pc); pc = uint16_t(a_); } break;   // JSR
		case 0xad: { const uint32_t a_ = EA_IDX(); PUSH16(pc); pc = uint16_t(a_); } break;
		case 0xbd: { const uint32_t a_ = EA_EXT(); PUSH16(pc); pc = uint16_t(a_); } break;
		OP16(0x8e, m->s.w.l = uint16_t(logic16(cc, v)))                             // LDS
		ST16(0x8f, m->s.w.l)                                                       // STS

		/* rows C-F: B, D and X */
		ACC_ROWS(0xc0, B)
		X01_OP16(0xc3, D_SET(add16(cc, D_GET(), v)))                // ADDD
		case 0xcc: X01(D_SET(logic16(cc, ARG16()))); break;          // LDD
		case 0xdc: X01(D_SET(logic16(cc, RD16(EA_DIR())))); break;
		case 0xec:
			if (HAS_6801)
				D_SET(logic16(cc, RD16(EA_IDX())));
			else if (IS_8105)                                                      // ADCX
			{
				const uint32_t v = ARG(), old = x, r = (old + v + (cc & CF)) & 0xffff;
				x = uint16_t(r);
				cc = uint8_t((cc & ~(HF | NF | ZF | VF | CF)) | (((v ^ old ^ r) & 0x10) << 1) | nz8(r) |
				             (((v ^ old ^ r ^ (r >> 1)) >> 6) & VF) | ((r >> 8) & CF));
			}
			else
				CALLV(illegal<F>(m, op0));
			break;
		case 0xfc:
			if (HAS_6801)
				D_SET(logic16(cc, RD16(EA_EXT())));
			else if (IS_8105)                                                      // ADDX
				x = uint16_t(add16(cc, x, RD16(EA_EXT())));
			else
				CALLV(illegal<F>(m, op0));
			break;
		case 0xcd: X01({ const uint32_t a_ = pc; pc = uint16_t(pc + 2); WR16(a_, logic16(cc, D_GET())); }); break;   // STD, over its operand
		case 0xdd: X01(WR16(EA_DIR(), logic16(cc, D_GET()))); break;           // STD
		case 0xed: X01(WR16(EA_IDX(), logic16(cc, D_GET()))); break;
		case 0xfd: X01(WR16(EA_EXT(), logic16(cc, D_GET()))); break;
		OP16(0xce, x = uint16_t(logic16(cc, v)))                             // LDX
		ST16(0xcf, x)                                                       // STX

		default: CALLV(illegal<F>(m, op0)); break;
	}
}

#undef OP8
#undef ACC_ROWS
#undef OP16
#undef ST8
#undef ST16
#undef UNARY
#undef UNARY_MEM
#undef BRANCH
#undef X01
#undef X01_OP16
#undef BITOP
#undef BITOP_BODY
#undef ARG
#undef ARG16
#undef RD
#undef WR
#undef RD16
#undef WR16
#undef PUSH8
#undef PUSH16
#undef PULL8
#undef PULL16
#undef CALLV
#undef EA_DIR
#undef EA_EXT
#undef EA_IDX
#undef D_GET
#undef D_SET

/* ----- execute ----- */

// The generic loop's way to one family's instruction: out of line, so that
// the four opcode maps do not become one function too large to compile in
// reasonable time (the sanitizers' builds above all).
template<int F, class Out, class In>
__attribute__((noinline)) void execute_op_call(m6800_state *m, address_space *program, uint32_t op, uint32_t &pc,
                                               uint32_t &x, uint32_t &A, uint32_t &B, uint32_t &cc, Out &out, In &in)
{
	execute_op<F>(m, program, op, pc, x, A, B, cc, out, in);
}

constexpr int FAMILY_GENERIC = 4;   // the family of each instruction read from the state

template<int F>
constexpr const uint8_t *family_cycles()
{
	return F == M6800_FAMILY_6800 ? m6800_cycles : F == M6800_FAMILY_6801 ? m6803_cycles
	     : F == M6800_FAMILY_63701 ? hd63701_cycles : nsc8105_cycles;
}

// After the instruction that follows TAP, CLI or SEI.
void deferred_check(m6800_state *m)
{
	if (--m->defer_check == 0)
		check_interrupts(m);
}

// PC, X, D, CC, the cycle count and the counter live in locals; out() stores
// them before anything that may reach a handler or look at the state (the
// out-of-line routines, the ways to a memory handler), in() takes them back.
template<int F, bool Hooked>
__attribute__((noinline)) void execute_loop(m6800_state *const m)
{
	address_space *const program = m->program;
	uint32_t pc, x, a, b, cc, ppc = m->ppc.w.l;
	// The counter runs to stop, the end of the slice (the cycle count is
	// stop - counter); limit is the nearer of stop and the timer's event
	// point, or the counter itself while a wait or a deferred check needs the
	// loop's attention: one comparison an instruction.
	uint32_t counter, stop, event, limit;
	const auto out = [&]() M68_ALWAYS {
		m->ppc.w.l = uint16_t(ppc);
		m->pc.w.l = uint16_t(pc);
		m->x.w.l = uint16_t(x);
		m->d.w.l = uint16_t((a << 8) | b);
		m->cc = uint8_t(cc);
		m->icount = int32_t(stop - counter);
		m->counter.d = counter;
	};
	const auto in = [&]() M68_ALWAYS {
		pc = m->pc.w.l;
		x = m->x.w.l;
		a = m->d.b.h;
		b = m->d.b.l;
		cc = m->cc;
		counter = m->counter.d;
		stop = counter + uint32_t(m->icount);
		event = m->timer_event_point;
		limit = (m->wai_state | m->defer_check) != 0 ? counter : int32_t(event - stop) < 0 ? event : stop;
	};
	in();
	// at least one instruction, unless waiting
	if (m->wai_state != 0)
		goto attention;
	for (;;)
	{
		{
			ppc = pc;
			if (F == FAMILY_GENERIC ? (m->device->machine->debug_flags & DEBUG_FLAG_CALL_HOOK) != 0 : Hooked)
			{
				out();
				debug_cpu_instruction_hook(m->device, pc);
				in();
			}
			const uint32_t op = fetch_local<true>(program, pc, out, in);
			if (F == FAMILY_GENERIC)
			{
				switch (m->family)
				{
					case M6800_FAMILY_6800: execute_op_call<M6800_FAMILY_6800>(m, program, op, pc, x, a, b, cc, out, in); break;
					case M6800_FAMILY_6801: execute_op_call<M6800_FAMILY_6801>(m, program, op, pc, x, a, b, cc, out, in); break;
					case M6800_FAMILY_63701: execute_op_call<M6800_FAMILY_63701>(m, program, op, pc, x, a, b, cc, out, in); break;
					default: execute_op_call<M6800_FAMILY_8105>(m, program, op, pc, x, a, b, cc, out, in); break;
				}
				counter += m->cycle_table[op];
			}
			else
			{
				execute_op<F>(m, program, op, pc, x, a, b, cc, out, in);
				counter += family_cycles<F>()[op];
			}
			if (__builtin_expect(int32_t(counter - limit) < 0, 1))
				continue;
		}
		// a timer event, the check after TAP/CLI/SEI, the end of the slice
		out();
		if (counter >= event)
			timer_events(m);
		if (m->defer_check != 0)
			deferred_check(m);
		in();
	attention:
		if (int32_t(stop - counter) <= 0)
			break;
		if (m->wai_state != 0)
		{
			out();
			const bool waited = wait_cycles(m);
			in();
			if (!waited)
				break;
			if (limit == counter)
				goto attention;
		}
	}
	out();
}

void enter_slice(m6800_state *m, int32_t cycles)
{
	m->icount = cycles;
	if (m->defer_check == 0)
		check_interrupts(m);
	rebase_timer(m);
}

template<int F>
int32_t execute(running_device *device, int32_t cycles)
{
	m6800_state *m = get_safe_token(device);
	enter_slice(m, cycles);
	if (device->machine->debug_flags & DEBUG_FLAG_CALL_HOOK)
		execute_loop<F, true>(m);
	else
		execute_loop<F, false>(m);
	return cycles - m->icount;
}

} // anonymous namespace

// One family's execute routine. This file is compiled once more for each
// family, with M6800_LOOP_FAMILY set (src/emu/CMakeLists.txt), and only
// that copy instantiates the family's loops: in one file, the loops of the
// four families and the generic one took two minutes to compile.
template<int F>
int32_t m6800_execute_family(running_device *device, int32_t cycles);

#ifdef M6800_LOOP_FAMILY
template<int F>
int32_t m6800_execute_family(running_device *device, int32_t cycles)
{
	return execute<F>(device, cycles);
}
template int32_t m6800_execute_family<M6800_LOOP_FAMILY>(running_device *, int32_t);
#else

int32_t m6800_execute_generic(running_device *device, int32_t cycles)
{
	m6800_state *m = get_safe_token(device);
	enter_slice(m, cycles);
	execute_loop<FAMILY_GENERIC, false>(m);
	return cycles - m->icount;
}

const uint8_t *m6800_cycle_table(m6800_family family)
{
	switch (family)
	{
		case M6800_FAMILY_6800: return m6800_cycles;
		case M6800_FAMILY_6801: return m6803_cycles;
		case M6800_FAMILY_63701: return hd63701_cycles;
		default: return nsc8105_cycles;
	}
}

uint8_t nsc8105_m6800_opcode(uint8_t opcode)
{
	return nsc_map[opcode];
}

/* ----- the internal registers of the 6801 group ----- */

namespace {

void internal_log(m6800_state *m, const char *format, uint32_t a = 0, uint32_t b = 0)
{
	char text[160];
	std::snprintf(text, sizeof(text), format, a, b);
	logerror("CPU '%s' PC %04x: %s", dynstr_text(&m->device->tag), unsigned(m->pc.w.l), text);
}

uint8_t port_read(m6800_state *m, int n)
{
	const uint8_t ddr = m->port_ddr[n];
	const uint8_t pins = m->io != nullptr ? memory_read_byte_8be(m->io, offs_t(M6803_PORT1 + n)) : 0xff;
	return uint8_t((pins & ~ddr) | (m->port_data[n] & ddr));
}

void port_drive(m6800_state *m, int n)
{
	if (m->io == nullptr)
		return;
	const uint8_t ddr = m->port_ddr[n];
	if (ddr == 0xff)
		memory_write_byte_8be(m->io, offs_t(M6803_PORT1 + n), m->port_data[n]);
	else
	{
		const uint8_t pins = memory_read_byte_8be(m->io, offs_t(M6803_PORT1 + n));
		memory_write_byte_8be(m->io, offs_t(M6803_PORT1 + n), uint8_t((m->port_data[n] & ddr) | (pins & ~ddr)));
	}
}

void ddr_write(m6800_state *m, int n, uint8_t data)
{
	if (m->port_ddr[n] == data)
		return;
	m->port_ddr[n] = data;
	port_drive(m, n);
	if (n == 1 && (data & 0x02))
		internal_log(m, "warning - port 2 bit 1 set as output (OLVL) - not supported\n");
}

// A flag read clears only when the TCSR read that showed it came first.
void clear_flag_after_read(m6800_state *m, uint8_t flag)
{
	if (!(m->pending_tcsr & flag))
	{
		m->tcsr &= uint8_t(~flag);
		update_irq2(m);
	}
}

// The counter was written: the overflow and the compare fall in the
// present period, the compare in the next one when below the new value.
void counter_written(m6800_state *m)
{
	m->timer_over.w.h = m->counter.w.h;
	m->output_compare.w.h = uint16_t(m->counter.w.h + (m->output_compare.w.l < m->counter.w.l ? 1 : 0));
	set_event_point(m);
}

void compare_written(m6800_state *m, uint16_t value)
{
	if (value == m->output_compare.w.l)
		return;
	m->output_compare.w.l = value;
	m->output_compare.w.h = uint16_t(m->counter.w.h + (value < m->counter.w.l ? 1 : 0));
	set_event_point(m);
}

/* ----- serial interface ----- */

void serial_rate(m6800_state *m)
{
	static const int divisors[4] = { 16, 128, 1024, 4096 };
	const int cc = (m->rmcr >> 2) & 3;
	const int32_t rate = m->clock / divisors[m->rmcr & 3];
	if (m->rx_timer == nullptr || m->tx_timer == nullptr)
		return;
	if ((cc == 1 || cc == 2) && rate > 0)
	{
		const attotime period = attotime_in_hz(uint32_t(rate));
		timer_arm(m->rx_timer, attotime_zero, 0, period);
		timer_arm(m->tx_timer, attotime_zero, 0, period);
	}
	else
	{
		// an external clock, or an E clock too slow for the divisor: no bit clock
		timer_set_enabled(m->rx_timer, 0);
		timer_set_enabled(m->tx_timer, 0);
	}
}

TIMER_CALLBACK(m6800_tx_tick)
{
	(void)machine;
	(void)param;
	m6800_state *m = static_cast<m6800_state *>(ptr);
	if (m->trcsr & TE)
	{
		m->port_ddr[1] |= 0x10;
		if (m->txstate == 0)
		{
			// the preamble: ten marks
			m->tx = 1;
			if (++m->txbits == 10)
			{
				m->txstate = 1;
				m->txbits = 0;
			}
		}
		else if (m->txbits == 0)
		{
			if (m->trcsr & TDRE)
				m->tx = 1;
			else
			{
				m->tsr = m->tdr;
				m->trcsr |= TDRE;
				m->tx = 0;
				m->txbits = 1;
			}
		}
		else if (m->txbits <= 8)
		{
			m->tx = m->tsr & 1;
			m->tsr >>= 1;
			m->txbits++;
		}
		else
		{
			m->tx = 1;
			check_interrupts(m);
			m->txbits = 0;
		}
	}
	m->port_data[1] = uint8_t((m->port_data[1] & ~0x10) | (m->tx ? 0x10 : 0));
	port_drive(m, 1);
}

TIMER_CALLBACK(m6800_rx_tick)
{
	(void)machine;
	(void)param;
	m6800_state *m = static_cast<m6800_state *>(ptr);
	if (!(m->trcsr & RE))
		return;
	const uint32_t level = m->io != nullptr ? (memory_read_byte_8be(m->io, M6803_PORT2) >> 3) & 1 : 1;
	if (m->trcsr & WU)
	{
		if (level)
		{
			if (++m->rxbits == 10)
			{
				m->trcsr &= uint8_t(~WU);
				m->rxbits = 0;
			}
		}
		else
			m->rxbits = 0;
		return;
	}
	if (m->rxbits == 0)
	{
		if (level == 0)
			m->rxbits = 1;
	}
	else if (m->rxbits <= 8)
	{
		m->rsr = uint8_t((m->rsr >> 1) | (level << 7));
		m->rxbits++;
	}
	else
	{
		if (level)
		{
			if (m->trcsr & RDRF)
			{
				m->trcsr |= ORFE;   // overrun: rdr keeps the first byte
				check_interrupts(m);
			}
			else if (!(m->trcsr & ORFE))
			{
				m->rdr = m->rsr;
				m->trcsr |= RDRF;
				check_interrupts(m);
			}
		}
		else
		{
			// framing error
			if (!(m->trcsr & ORFE))
				m->rdr = m->rsr;
			m->trcsr = uint8_t((m->trcsr | ORFE) & ~RDRF);
			check_interrupts(m);
		}
		m->rxbits = 0;
	}
}

} // anonymous namespace

uint8_t m6803_internal_registers_r(address_space *space, offs_t offset)
{
	m6800_state *m = get_safe_token(space->device);
	switch (offset)
	{
		case 0x00: return m->port_ddr[0];
		case 0x01: return m->port_ddr[1];
		case 0x02: return port_read(m, 0);
		case 0x03: return port_read(m, 1);
		case 0x04: return m->port_ddr[2];
		case 0x05: return m->port_ddr[3];
		case 0x06: return port_read(m, 2);
		case 0x07: return port_read(m, 3);
		case 0x08:
			m->pending_tcsr = 0;
			return m->tcsr;
		case 0x09:
			clear_flag_after_read(m, TOF);
			return m->counter.b.h;
		case 0x0a:
			return m->counter.b.l;
		case 0x0b:
			clear_flag_after_read(m, OCF);
			return m->output_compare.b.h;
		case 0x0c:
			clear_flag_after_read(m, OCF);
			return m->output_compare.b.l;
		case 0x0d:
			clear_flag_after_read(m, ICF);
			return uint8_t(m->input_capture >> 8);
		case 0x0e: return uint8_t(m->input_capture);
		case 0x0f:
			internal_log(m, "warning - read from unsupported register %02x\n", offset);
			return 0;
		case 0x10: return m->rmcr;
		case 0x11:
			m->trcsr_read = 1;
			return m->trcsr;
		case 0x12:
			if (m->trcsr_read)
			{
				m->trcsr &= 0x3f;
				m->trcsr_read = 0;
			}
			return m->rdr;
		case 0x13: return m->tdr;
		case 0x14:
			internal_log(m, "read RAM control register\n");
			return m->ram_ctrl;
		default:
			internal_log(m, "warning - read from reserved internal register %02x\n", offset);
			return 0;
	}
}

void m6803_internal_registers_w(address_space *space, offs_t offset, uint8_t data)
{
	m6800_state *m = get_safe_token(space->device);
	switch (offset)
	{
		case 0x00: ddr_write(m, 0, data); break;
		case 0x01: ddr_write(m, 1, data); break;
		case 0x04: ddr_write(m, 2, data); break;
		case 0x05: ddr_write(m, 3, data); break;
		case 0x03:
			if (m->trcsr & TE)
				data = uint8_t((data & ~0x10) | (m->tx ? 0x10 : 0));
			m->port_data[1] = data;
			port_drive(m, 1);
			break;
		case 0x02: case 0x06: case 0x07:
		{
			const int n = offset == 0x02 ? 0 : offset == 0x06 ? 2 : 3;
			m->port_data[n] = data;
			port_drive(m, n);
			break;
		}
		case 0x08:
			m->tcsr = data;
			m->pending_tcsr &= data;
			update_irq2(m);
			if (!(m->cc & IF))
				check_internal_interrupts(m);
			break;
		case 0x09:
			m->counter_high_latch = data;
			m->counter.w.l = 0xfff8;
			counter_written(m);
			break;
		case 0x0a:
			m->counter.w.l = uint16_t(((m->counter_high_latch & 0xff) << 8) | data);
			counter_written(m);
			break;
		case 0x0b: compare_written(m, uint16_t((data << 8) | m->output_compare.b.l)); break;
		case 0x0c: compare_written(m, uint16_t((m->output_compare.b.h << 8) | data)); break;
		case 0x0d: case 0x0e: case 0x12:
			internal_log(m, "warning - write %02x to read only internal register %02x\n", data, offset);
			break;
		case 0x0f:
			internal_log(m, "warning - write %02x to unsupported internal register %02x\n", data, offset);
			break;
		case 0x10:
			m->rmcr = data & 0x0f;
			serial_rate(m);
			break;
		case 0x11:
			if ((data & TE) && !(m->trcsr & TE))
				m->txstate = 0;
			m->trcsr = uint8_t((m->trcsr & 0xe0) | (data & 0x1f));
			break;
		case 0x13:
			if (m->trcsr_read)
			{
				m->trcsr &= uint8_t(~TDRE);
				m->trcsr_read = 0;
			}
			m->tdr = data;
			break;
		case 0x14:
			internal_log(m, "write %02x to RAM control register\n", data);
			m->ram_ctrl = data;
			break;
		default:
			internal_log(m, "warning - write %02x to reserved internal register %02x\n", data, offset);
			break;
	}
}

uint8_t hd63701_internal_registers_r(address_space *space, offs_t offset)
{
	return m6803_internal_registers_r(space, offset);
}

void hd63701_internal_registers_w(address_space *space, offs_t offset, uint8_t data)
{
	m6803_internal_registers_w(space, offset, data);
}

/* ----- life cycle ----- */

namespace {

ADDRESS_MAP_START(m6803_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x001f) AM_READWRITE(m6803_internal_registers_r, m6803_internal_registers_w)
	AM_RANGE(0x0020, 0x007f) AM_NOP
	AM_RANGE(0x0080, 0x00ff) AM_RAM
ADDRESS_MAP_END

/* ----- register table ----- */

#define M6800_ENTRY(index, symbol, field, mask, size, flags, format) \
	cpu_state_row(index, symbol, offsetof(m6800_state, field), mask, size, flags, format)

// clang-format off
const cpu_state_entry m6800_state_entries[] = {
	M6800_ENTRY(M6800_PC,        "PC",        pc.w.l,    0xffff, 2, 0,          "%04X"),
	M6800_ENTRY(REG_GENPC,       "GENPC",     pc.w.l,    0xffff, 2, CSE_NOSHOW, "%04X"),
	M6800_ENTRY(REG_GENPCBASE,   "GENPCBASE", ppc.w.l,   0xffff, 2, CSE_NOSHOW, "%04X"),
	M6800_ENTRY(M6800_S,         "S",         s.w.l,     0xffff, 2, 0,          "%04X"),
	M6800_ENTRY(REG_GENSP,       "GENSP",     s.w.l,     0xffff, 2, CSE_NOSHOW, "%04X"),
	M6800_ENTRY(M6800_A,         "A",         d.b.h,     0xff,   1, 0,          "%02X"),
	M6800_ENTRY(M6800_B,         "B",         d.b.l,     0xff,   1, 0,          "%02X"),
	M6800_ENTRY(M6800_X,         "X",         x.w.l,     0xffff, 2, 0,          "%04X"),
	M6800_ENTRY(M6800_CC,        "CC",        cc,        0xff,   1, 0,          "%02X"),
	// shown but not settable (its digits only, as many as it has)
	M6800_ENTRY(M6800_WAI_STATE, "WAI",       wai_view,  0xff,   1, CSE_EXPORT, "%2X"),
};
// clang-format on

#undef M6800_ENTRY

void m6800_export_state(running_device *device, void *, const cpu_state_entry *)
{
	m6800_state *m = get_safe_token(device);
	m->wai_view = m->wai_state;
}

// Only WAI and SLP hold the CPU; an interrupt entry clears just those two,
// so a loaded wait state with another bit waited for ever.
void m6800_state_check(running_machine *machine, void *param)
{
	const m6800_state *m = static_cast<const m6800_state *>(param);
	if (m->wai_state & ~(M6800_WAI | M6800_SLP))
	{
		const std::string what = std::string("the ") + device_get_info_string(m->device, DEVICE_INFO_NAME) +
		                         "'s wait state (" + dynstr_text(&m->device->tag) + ")";
		state_refuse(machine, what.c_str());
	}
}

void register_state(running_device *device, m6800_state *m)
{
#define M6800_SAVE(name, field, size, count) { "cpustate->" name, offsetof(m6800_state, field), size, count }
	// clang-format off
	static const cpu_save_row rows[] = {
		M6800_SAVE("ppc.w.l", ppc.w.l, 2, 1), M6800_SAVE("pc.w.l", pc.w.l, 2, 1), M6800_SAVE("s.w.l", s.w.l, 2, 1),
		M6800_SAVE("x.w.l", x.w.l, 2, 1), M6800_SAVE("d.w.l", d.w.l, 2, 1), M6800_SAVE("cc", cc, 1, 1),
		M6800_SAVE("wai_state", wai_state, 1, 1), M6800_SAVE("nmi_state", nmi_state, 1, 1),
		M6800_SAVE("nmi_pending", nmi_pending, 1, 1), M6800_SAVE("irq_state", irq_state, 1, 2),
		M6800_SAVE("ic_eddge", ic_eddge, 1, 1),
		M6800_SAVE("port1_ddr", port_ddr[0], 1, 1), M6800_SAVE("port2_ddr", port_ddr[1], 1, 1),
		M6800_SAVE("port3_ddr", port_ddr[2], 1, 1), M6800_SAVE("port4_ddr", port_ddr[3], 1, 1),
		M6800_SAVE("port1_data", port_data[0], 1, 1), M6800_SAVE("port2_data", port_data[1], 1, 1),
		M6800_SAVE("port3_data", port_data[2], 1, 1), M6800_SAVE("port4_data", port_data[3], 1, 1),
		M6800_SAVE("tcsr", tcsr, 1, 1), M6800_SAVE("pending_tcsr", pending_tcsr, 1, 1), M6800_SAVE("irq2", irq2, 1, 1),
		M6800_SAVE("ram_ctrl", ram_ctrl, 1, 1), M6800_SAVE("counter.d", counter.d, 4, 1),
		M6800_SAVE("output_compare.d", output_compare.d, 4, 1), M6800_SAVE("input_capture", input_capture, 2, 1),
		M6800_SAVE("timer_over.d", timer_over.d, 4, 1), M6800_SAVE("clock", clock, 4, 1),
		M6800_SAVE("trcsr", trcsr, 1, 1), M6800_SAVE("rmcr", rmcr, 1, 1), M6800_SAVE("rdr", rdr, 1, 1),
		M6800_SAVE("tdr", tdr, 1, 1), M6800_SAVE("rsr", rsr, 1, 1), M6800_SAVE("tsr", tsr, 1, 1),
		M6800_SAVE("rxbits", rxbits, 4, 1), M6800_SAVE("txbits", txbits, 4, 1), M6800_SAVE("txstate", txstate, 4, 1),
		M6800_SAVE("trcsr_read", trcsr_read, 4, 1), M6800_SAVE("tx", tx, 4, 1),
		// the counter's write latch and the check after TAP/CLI/SEI belong to the state too
		M6800_SAVE("counter_high_latch", counter_high_latch, 4, 1),
		M6800_SAVE("defer_check", defer_check, 1, 1),
	};
	// clang-format on
#undef M6800_SAVE
	cpu_core_register_save(device, m, rows);
	cpu_core_state_table(m->state_table, m, m6800_state_entries);
	state_register_check_callback(device->machine, m6800_state_check, m);
}

void common_init(running_device *device, cpu_irq_callback irqcallback, m6800_family family, bool peripherals)
{
	m6800_state *m = get_safe_token(device);
	m->family = uint8_t(family);
	m->cycle_table = m6800_cycle_table(family);
	m->irq_ack_callback = irqcallback;
	m->device = device;
	m->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	m->io = peripherals ? device_get_space(device, ADDRESS_SPACE_IO) : nullptr;
	if (peripherals)
	{
		m->clock = int32_t(device->clock / 4);
		m->rx_timer = timer_alloc(device->machine, m6800_rx_tick, m, __FILE__, __LINE__, "m6800_rx_tick");
		m->tx_timer = timer_alloc(device->machine, m6800_tx_tick, m, __FILE__, __LINE__, "m6800_tx_tick");
	}
	register_state(device, m);
}

void m6800_init(running_device *device, cpu_irq_callback cb) { common_init(device, cb, M6800_FAMILY_6800, false); }
void m6801_init(running_device *device, cpu_irq_callback cb) { common_init(device, cb, M6800_FAMILY_6801, true); }
void hd63701_init(running_device *device, cpu_irq_callback cb) { common_init(device, cb, M6800_FAMILY_63701, true); }
// The NSC8105 acknowledges its IRQ as the others do: a held line would
// otherwise be taken again at every check.
void nsc8105_init(running_device *device, cpu_irq_callback cb) { common_init(device, cb, M6800_FAMILY_8105, false); }

void m6800_reset(running_device *device)
{
	m6800_state *m = get_safe_token(device);
	for (log_once &once : m->illegal_logged)
		once = log_once{};
	m->cc |= IF;
	m->pc.w.l = uint16_t(rd16(m, 0xfffe));
	m->ram_ctrl |= 0x40;
	m->wai_state = 0;
	m->nmi_state = 0;
	m->nmi_pending = 0;
	m->irq_state[0] = m->irq_state[1] = 0;
	m->ic_eddge = 0;
	m->defer_check = 0;
	m->port_ddr[0] = m->port_ddr[1] = 0;
	m->tcsr = m->pending_tcsr = m->irq2 = 0;
	m->counter.d = 0;
	m->output_compare.d = 0xffff;
	m->timer_over.d = 0xffff;
	set_event_point(m);
	m->trcsr = TDRE;
	m->rmcr = 0;
	if (m->rx_timer != nullptr)
		timer_set_enabled(m->rx_timer, 0);
	if (m->tx_timer != nullptr)
		timer_set_enabled(m->tx_timer, 0);
	m->txstate = m->rxbits = m->txbits = m->trcsr_read = 0;
}

void m6800_exit(running_device *) {}

void m6800_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	m6800_state *m = get_safe_token(device);
	const uint32_t value = uint32_t(info->i);
	switch (state)
	{
		case CPUINFO_INPUT_STATE + M6800_IRQ_LINE:  set_line(m, M6800_IRQ_LINE, value); break;
		case CPUINFO_INPUT_STATE + M6801_TIN_LINE:  set_line(m, M6801_TIN_LINE, value); break;
		case CPUINFO_INPUT_STATE + NMI_LINE:        set_line(m, NMI_LINE, value); break;

	}
}

// clang-format off
constexpr cpu_core_facts m6800_facts = {
	ENDIANNESS_BIG,
	{ { 8, 16, 0 }, {}, {}, {} },
	sizeof(m6800_state),
	2, 0,               // input lines, default IRQ vector
	1, 1,               // clock multiplier, divider
	1, 4, 1, 12,        // instruction bytes, cycles
	"M6800", "Motorola 6800", "1.1", "src/emu/cpu/m6800/m6800.cpp",
	"6800 family core of the drux project, written from the published instruction set",
};
// clang-format on

void flags_text(uint32_t cc, char *s)
{
	static const char letters[] = "??HINZVC";
	for (int bit = 0; bit < 8; bit++)
		s[bit] = (cc & (0x80 >> bit)) ? letters[bit] : '.';
	s[8] = 0;
}

// What the variants change.
struct m6800_variant
{
	const char *name;
	int         clock_divider;
	bool        peripherals;   // the I/O space of the ports
	void (*init)(running_device *, cpu_irq_callback);
	int32_t (*execute)(running_device *, int32_t);
	DASM_ENTRY((*dasm));
	const addrmap_token *internal_map;
};

void variant_info(const m6800_variant &v, running_device *running, uint32_t state, cpuinfo *info)
{
	m6800_state *m = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	switch (state)
	{
		case DEVICE_INFO_NAME:             cpu_core_copy_text(info, v.name); break;
		case CPUINFO_CLOCK_DIVIDER:        info->i = v.clock_divider; break;
		case DEVICE_INFO_DATABUS_WIDTH + ADDRESS_SPACE_IO: info->i = v.peripherals ? 8 : 0; break;
		case DEVICE_INFO_ADDRBUS_WIDTH + ADDRESS_SPACE_IO: info->i = v.peripherals ? 9 : 0; break;
		case DEVICE_INFO_INTERNAL_MAP_0:   if (v.internal_map != nullptr) info->p = const_cast<addrmap_token *>(v.internal_map); break;

		case CPUINFO_INPUT_STATE + M6800_IRQ_LINE:  if (m != nullptr) info->i = m->irq_state[0]; break;
		case CPUINFO_INPUT_STATE + M6801_TIN_LINE:  if (m != nullptr) info->i = m->irq_state[1]; break;
		case CPUINFO_INPUT_STATE + NMI_LINE:        if (m != nullptr) info->i = m->nmi_state; break;

		case CPUINFO_PTR_STATE_TABLE:           if (m != nullptr) info->p = &m->state_table; break;
		case CPUINFO_FCT_EXPORT_STATE:          info->f = reinterpret_cast<genf>(m6800_export_state); break;

		case CPUINFO_PTR_INSTRUCTION_COUNTER:   if (m != nullptr) info->p = &m->icount; break;

		case CPUINFO_FCT_SET_INFO:     info->f = reinterpret_cast<genf>(m6800_set_info); break;
		case CPUINFO_FCT_INIT:         info->f = reinterpret_cast<genf>(v.init); break;
		case CPUINFO_FCT_RESET:        info->f = reinterpret_cast<genf>(m6800_reset); break;
		case CPUINFO_FCT_EXIT:         info->f = reinterpret_cast<genf>(m6800_exit); break;
		case CPUINFO_FCT_EXECUTE:      info->f = reinterpret_cast<genf>(v.execute); break;
		case CPUINFO_FCT_BURN:         info->f = nullptr; break;
		case CPUINFO_FCT_DISASSEMBLE:  info->f = reinterpret_cast<genf>(v.dasm); break;

		case CPUINFO_STR_FLAGS:        if (m != nullptr) flags_text(m->cc, info->s); break;

		default: cpu_core_default_info(m6800_facts, state, info); break;
	}
}

// clang-format off
const m6800_variant v6800 =   { "M6800", 1, false, m6800_init, m6800_execute_family<M6800_FAMILY_6800>, m6800_dasm, nullptr };
const m6800_variant v6802 =   { "M6802", 4, false, m6800_init, m6800_execute_family<M6800_FAMILY_6800>, m6802_dasm, nullptr };
const m6800_variant v6808 =   { "M6808", 4, false, m6800_init, m6800_execute_family<M6800_FAMILY_6800>, m6808_dasm, nullptr };
const m6800_variant v6801 =   { "M6801", 4, true, m6801_init, m6800_execute_family<M6800_FAMILY_6801>, m6801_dasm, nullptr };
const m6800_variant v6803 =   { "M6803", 4, true, m6801_init, m6800_execute_family<M6800_FAMILY_6801>, m6803_dasm, m6803_map };
const m6800_variant v63701 =  { "HD63701", 4, true, hd63701_init, m6800_execute_family<M6800_FAMILY_63701>, hd63701_dasm, nullptr };
const m6800_variant v8105 =   { "NSC8105", 4, false, nsc8105_init, m6800_execute_family<M6800_FAMILY_8105>, nsc8105_dasm, nullptr };
// clang-format on

} // anonymous namespace

void m6800_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info) { variant_info(v6800, running, state, info); }
void m6801_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info) { variant_info(v6801, running, state, info); }
void m6802_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info) { variant_info(v6802, running, state, info); }
void m6803_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info) { variant_info(v6803, running, state, info); }
void m6808_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info) { variant_info(v6808, running, state, info); }
void hd63701_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info) { variant_info(v63701, running, state, info); }
void nsc8105_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info) { variant_info(v8105, running, state, info); }

#endif // M6800_LOOP_FAMILY
