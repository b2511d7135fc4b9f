// m6809.cpp - the Motorola 6809 CPU core: state, execute loop, interrupts,
// the three opcode pages and the information answers of M6809 and M6809E.
//
// One switch per page on the opcode; the addressing mode of a row is a
// constant of its case (the ALU macros below spell out the four modes), so
// every body is straight code. The debugger hook is a
// template parameter of the loop, picked once a slice from the debug flags.
//
// Measured with bench/bench_m6809 (a bitwise CRC-32 over 4 KB against the
// Z80 core on zexdoc, pinned to one core of this shared machine): 6.9 to
// 7.1 ns an emulated instruction (565 to 575 emulated MHz) against 4.2 to
// 4.9 for the Z80, a ratio of 1.4 to 1.7. PC and CC live in locals of the
// loop, stored around handlers and the out-of-line routines (one pair of
// store and load routines, built by the loop); that took the
// registers-in-the-record form's 7.6 to 9.1 ns down by about 20%. D, X and
// the cycle count in locals too (same rule) measured 6.9 ns against 6.8 to
// 7.3 before: within the noise. The profile showed the operand lambdas
// (ARG16, RD16, WR16, CALL) left out of line, their closures built on the
// stack every instruction; forced inline they took 7.4 ns to 5.5 to 5.9 (a
// ratio of 1.36 to 1.38). Y, U, S and DP go through the state record.
#include "emu/cpu/m6809/m6809.h"

#include "emu/cpu/cpucore.h"
#include "emu/cpu/m6809/m6809dasm.h"
#include "emu/cpu/m6800/m68alu.h"
#include "emu/debug/debugcpu.h"
#include "emu/machine.h"
#include "emu/memdirect.h"

#include <array>
#include <cstddef>
#include <cstdio>

namespace {

using namespace m68alu;

constexpr uint32_t EF = M6809_CC_E, FF = M6809_CC_F, IF = M6809_CC_I;

#define M6809_INLINE inline __attribute__((always_inline))

/* ----- cycle tables ----- */

// Page 0, charged after the instruction; the prefixes charge their own.
// Illegal opcodes cost 2, 0x51, 0x52 and 0x55 included.
// clang-format off
constexpr uint8_t cycles_page0[256] = {
	/*       0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F */
	/* 0 */  6,  6,  2,  6,  6,  2,  6,  6,  6,  6,  6,  2,  6,  6,  3,  6,
	/* 1 */  0,  0,  2,  4,  2,  2,  5,  9,  2,  2,  3,  2,  3,  2,  8,  6,
	/* 2 */  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,
	/* 3 */  4,  4,  4,  4,  5,  5,  5,  5,  2,  5,  3,  6, 20, 11,  2, 19,
	/* 4 */  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,
	/* 5 */  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,
	/* 6 */  6,  2,  2,  6,  6,  2,  6,  6,  6,  6,  6,  2,  6,  6,  3,  6,
	/* 7 */  7,  2,  2,  7,  7,  2,  7,  7,  7,  7,  7,  2,  7,  7,  4,  7,
	/* 8 */  2,  2,  2,  4,  2,  2,  2,  2,  2,  2,  2,  2,  4,  7,  3,  2,
	/* 9 */  4,  4,  4,  6,  4,  4,  4,  4,  4,  4,  4,  4,  6,  7,  5,  5,
	/* A */  4,  4,  4,  6,  4,  4,  4,  4,  4,  4,  4,  4,  6,  7,  5,  5,
	/* B */  5,  5,  5,  7,  5,  5,  5,  5,  5,  5,  5,  5,  7,  8,  6,  6,
	/* C */  2,  2,  2,  4,  2,  2,  2,  2,  2,  2,  2,  2,  3,  2,  3,  3,
	/* D */  4,  4,  4,  6,  4,  4,  4,  4,  4,  4,  4,  4,  5,  5,  5,  5,
	/* E */  4,  4,  4,  6,  4,  4,  4,  4,  4,  4,  4,  4,  5,  5,  5,  5,
	/* F */  5,  5,  5,  7,  5,  5,  5,  5,  5,  5,  5,  5,  6,  6,  6,  6
};
// clang-format on

// Extra cycles of the indexed post-byte; every 5-bit offset (00-7F) costs 1.
// clang-format off
constexpr uint8_t cycles_indexed_high[128] = {
	/*       0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F */
	/* 8 */  2,  3,  2,  3,  0,  1,  1,  0,  1,  4,  0,  4,  1,  5,  0,  5,
	/* 9 */  5,  6,  5,  6,  3,  4,  4,  0,  4,  7,  0,  7,  4,  8,  0,  8,
	/* A */  2,  3,  2,  3,  0,  1,  1,  0,  1,  4,  0,  4,  1,  5,  0,  5,
	/* B */  5,  6,  5,  6,  3,  4,  4,  0,  4,  7,  0,  7,  4,  8,  0,  8,
	/* C */  2,  3,  2,  3,  0,  1,  1,  0,  1,  4,  0,  4,  1,  5,  0,  3,
	/* D */  5,  6,  5,  6,  3,  4,  4,  0,  4,  7,  0,  7,  4,  8,  0,  8,
	/* E */  2,  3,  2,  3,  0,  1,  1,  0,  1,  4,  0,  4,  1,  5,  0,  5,
	/* F */  4,  6,  5,  6,  3,  4,  4,  0,  4,  7,  0,  7,  4,  8,  0,  8
};
// clang-format on

constexpr std::array<uint8_t, 256> make_indexed_cycles()
{
	std::array<uint8_t, 256> t{};
	for (int i = 0; i < 128; i++)
	{
		t[size_t(i)] = 1;
		t[size_t(i + 128)] = cycles_indexed_high[i];
	}
	return t;
}
constexpr std::array<uint8_t, 256> cycles_indexed = make_indexed_cycles();

// The prefixed pages: immediate / direct / indexed (+ the post-byte's) /
// extended; branches at their not-taken count; illegal bytes 2.
constexpr std::array<uint8_t, 256> make_page_cycles(bool page10)
{
	std::array<uint8_t, 256> t{};
	for (auto &c : t)
		c = 2;
	t[0x3f] = 20;
	for (int op : { 0x83, 0x8c })
	{
		t[size_t(op)] = 5;
		t[size_t(op + 0x10)] = 7;
		t[size_t(op + 0x20)] = 7;
		t[size_t(op + 0x30)] = 8;
	}
	if (page10)
	{
		for (int op = 0x21; op <= 0x2f; op++)
			t[size_t(op)] = 5;
		for (int op : { 0x8e, 0x8f, 0xce, 0xcf })
		{
			t[size_t(op)] = 4;
			t[size_t(op + 0x10)] = 6;
			t[size_t(op + 0x20)] = 6;
			t[size_t(op + 0x30)] = 7;
		}
	}
	return t;
}
constexpr std::array<uint8_t, 256> cycles_page10 = make_page_cycles(true);
constexpr std::array<uint8_t, 256> cycles_page11 = make_page_cycles(false);

static_assert(cycles_page0[0x3c] == 20 && cycles_page0[0x17] == 9 && cycles_page0[0x51] == 2, "page-0 grid");
static_assert(cycles_indexed[0x7f] == 1 && cycles_indexed[0xcf] == 3 && cycles_indexed[0xf0] == 4 &&
              cycles_indexed[0x9f] == 8, "indexed grid");
static_assert(cycles_page10[0xbe] == 7 && cycles_page10[0x22] == 5 && cycles_page11[0x8e] == 2, "prefixed pages");

/* ----- memory ----- */

const m6809_config no_config = { 0 };

inline m6809_state *get_safe_token(running_device *device)
{
	return static_cast<m6809_state *>(cpu_get_context(device));
}

M6809_INLINE uint32_t fetch_opcode(m6809_state *m)
{
	const uint32_t pc = m->pc.w;
	m->pc.w = uint16_t(pc + 1);
	return direct_read_decrypted_byte(m->program, pc);
}
M6809_INLINE uint32_t arg8(m6809_state *m)
{
	const uint32_t pc = m->pc.w;
	m->pc.w = uint16_t(pc + 1);
	return direct_read_raw_byte(m->program, pc);
}
M6809_INLINE uint32_t arg16(m6809_state *m)
{
	const uint32_t hi = arg8(m);
	return (hi << 8) | arg8(m);
}

M6809_INLINE void push8(m6809_state *m, m6809_pair &sp, uint32_t v)
{
	sp.w = uint16_t(sp.w - 1);
	wr(m, sp.w, v);
}
M6809_INLINE void push16(m6809_state *m, m6809_pair &sp, uint32_t v)
{
	push8(m, sp, v);
	push8(m, sp, v >> 8);
}
M6809_INLINE uint32_t pull8(m6809_state *m, m6809_pair &sp)
{
	const uint32_t v = rd(m, sp.w);
	sp.w = uint16_t(sp.w + 1);
	return v;
}
M6809_INLINE uint32_t pull16(m6809_state *m, m6809_pair &sp)
{
	const uint32_t hi = pull8(m, sp);
	return (hi << 8) | pull8(m, sp);
}

// PC, U, Y, X, DP, B, A, CC: CC ends lowest.
void push_entire(m6809_state *m)
{
	push16(m, m->s, m->pc.w);
	push16(m, m->s, m->u.w);
	push16(m, m->s, m->y.w);
	push16(m, m->s, m->x.w);
	push8(m, m->s, m->dp.b.h);
	push8(m, m->s, m->d.b.l);
	push8(m, m->s, m->d.b.h);
	push8(m, m->s, m->cc);
}

/* ----- interrupts ----- */

void check_irq_lines(m6809_state *m)
{
	if (m->irq_state[0] != 0 || m->irq_state[1] != 0)
		m->int_state &= ~M6809_SYNC;
	if (m->irq_state[M6809_FIRQ_LINE] != 0 && !(m->cc & FF))
	{
		if (m->int_state & M6809_CWAI)
		{
			m->int_state &= ~M6809_CWAI;
			m->pending_cycles += 7;
		}
		else
		{
			m->cc &= ~EF;
			push16(m, m->s, m->pc.w);
			push8(m, m->s, m->cc);
			m->pending_cycles += 10;
		}
		m->cc |= FF | IF;
		m->pc.w = uint16_t(rd16(m, 0xfff6));
		if (m->irq_callback != nullptr)
			(*m->irq_callback)(m->device, M6809_FIRQ_LINE);
	}
	else if (m->irq_state[M6809_IRQ_LINE] != 0 && !(m->cc & IF))
	{
		if (m->int_state & M6809_CWAI)
		{
			m->int_state &= ~M6809_CWAI;
			m->pending_cycles += 7;
		}
		else
		{
			m->cc |= EF;
			push_entire(m);
			m->pending_cycles += 19;
		}
		m->cc |= IF;
		m->pc.w = uint16_t(rd16(m, 0xfff8));
		if (m->irq_callback != nullptr)
			(*m->irq_callback)(m->device, M6809_IRQ_LINE);
	}
}

void set_irq_line(m6809_state *m, int line, uint32_t value)
{
	const uint8_t state = uint8_t(value);
	if (line == NMI_LINE)
	{
		if (m->nmi_state == state)
			return;
		m->nmi_state = state;
		if (state == 0 || !(m->int_state & M6809_LDS))
			return;
		m->int_state &= ~M6809_SYNC;
		if (m->int_state & M6809_CWAI)
		{
			m->int_state &= ~(M6809_CWAI | M6809_SYNC);
			m->pending_cycles += 7;
		}
		else
		{
			m->cc |= EF;
			push_entire(m);
			m->pending_cycles += 19;
		}
		m->cc |= FF | IF;
		m->pc.w = uint16_t(rd16(m, 0xfffc));
	}
	else if (line == M6809_IRQ_LINE || line == M6809_FIRQ_LINE)
	{
		m->irq_state[line] = state;
		if (state != 0)
			check_irq_lines(m);
	}
}

__attribute__((noinline, cold)) void log_illegal(m6809_state *m)
{
	logerror("M6809: illegal opcode at %04x\n", unsigned(m->pc.w));
}

/* ----- addressing ----- */

// The indexed post-byte's effective address, its extra cycles charged.
uint32_t indexed_address(m6809_state *m)
{
	const uint32_t post = arg8(m);
	m6809_pair &r = (post & 0x60) == 0x00 ? m->x : (post & 0x60) == 0x20 ? m->y : (post & 0x60) == 0x40 ? m->u : m->s;
	uint32_t ea;
	m->icount -= cycles_indexed[post];
	if (!(post & 0x80))
		return (r.w + (((post & 0x1f) ^ 0x10) - 0x10)) & 0xffff;
	switch (post & 0x0f)
	{
		case 0x0: ea = r.w; r.w = uint16_t(r.w + 1); break;
		case 0x1: ea = r.w; r.w = uint16_t(r.w + 2); break;
		case 0x2: r.w = uint16_t(r.w - 1); ea = r.w; break;
		case 0x3: r.w = uint16_t(r.w - 2); ea = r.w; break;
		case 0x4: ea = r.w; break;
		case 0x5: ea = r.w + sext8(m->d.b.l); break;
		case 0x6: ea = r.w + sext8(m->d.b.h); break;
		case 0x8: { const uint32_t o = sext8(arg8(m)); ea = r.w + o; break; }
		case 0x9: { const uint32_t o = arg16(m); ea = r.w + o; break; }
		case 0xb: ea = uint32_t(r.w) + m->d.w; break;
		case 0xc: { const uint32_t o = sext8(arg8(m)); ea = m->pc.w + o; break; }
		case 0xd: { const uint32_t o = arg16(m); ea = m->pc.w + o; break; }
		case 0xf: ea = arg16(m); break;
		default: return 0;   // 7, A, E: undefined forms, no indirection
	}
	ea &= 0xffff;
	if (post & 0x10)
		ea = rd16(m, ea);
	return ea;
}

M6809_INLINE uint32_t ea_direct(m6809_state *m) { return m->dp.w | arg8(m); }

/* ----- flags ----- */

// The unary operations of rows 0, 4, 5, 6 and 7 by low nibble; TST's and
// the illegal slots' result is not written.
template<class CC>
M6809_INLINE uint32_t unary(m6809_state *m, CC &flags, uint32_t lo, uint32_t v)
{
	uint32_t cc = flags, r;
	switch (lo)
	{
		case 0x0: case 0x1:   // NEG
			return sub8(flags, 0, v, 0);
		case 0x3:             // COM
			r = ~v & 0xff;
			cc = (cc & ~(NF | ZF | VF)) | nz8(r) | CF;
			break;
		case 0x4:             // LSR
			r = v >> 1;
			cc = (cc & ~(NF | ZF | CF)) | (r == 0 ? ZF : 0) | (v & CF);
			break;
		case 0x6:             // ROR
			r = ((cc & CF) << 7) | (v >> 1);
			cc = (cc & ~(NF | ZF | CF)) | nz8(r) | (v & CF);
			break;
		case 0x7:             // ASR
			r = (v & 0x80) | (v >> 1);
			cc = (cc & ~(NF | ZF | CF)) | nz8(r) | (v & CF);
			break;
		case 0x8:             // ASL
			r = (v << 1) & 0xff;
			cc = (cc & ~(NF | ZF | VF | CF)) | nz8(r) | (((v ^ (v << 1)) >> 6) & VF) | (v >> 7);
			break;
		case 0x9:             // ROL
			r = ((v << 1) | (cc & CF)) & 0xff;
			cc = (cc & ~(NF | ZF | VF | CF)) | nz8(r) | (((v ^ r) >> 6) & VF) | (v >> 7);
			break;
		case 0xa:             // DEC
			r = (v - 1) & 0xff;
			cc = (cc & ~(NF | ZF | VF)) | dec8_flags[r];
			break;
		case 0xc:             // INC
			r = (v + 1) & 0xff;
			cc = (cc & ~(NF | ZF | VF)) | inc8_flags[r];
			break;
		case 0xd:             // TST
			r = v;
			cc = (cc & ~(NF | ZF | VF)) | nz8(v);
			break;
		case 0xf:             // CLR
			r = 0;
			cc = (cc & ~(NF | VF | CF)) | ZF;
			break;
		default:
			log_illegal(m);
			return v;
	}
	flags = CC(cc);
	return r;
}

/* ----- register transfers ----- */

uint32_t transfer_read(m6809_state *m, uint32_t code)
{
	switch (code)
	{
		case 0: return m->d.w;
		case 1: return m->x.w;
		case 2: return m->y.w;
		case 3: return m->u.w;
		case 4: return m->s.w;
		case 5: return m->pc.w;
		case 8: return m->d.b.h;
		case 9: return m->d.b.l;
		case 10: return m->cc;
		case 11: return m->dp.b.h;
		default: return 0xff;
	}
}

void transfer_write(m6809_state *m, uint32_t code, uint32_t v)
{
	switch (code)
	{
		case 0: m->d.w = uint16_t(v); break;
		case 1: m->x.w = uint16_t(v); break;
		case 2: m->y.w = uint16_t(v); break;
		case 3: m->u.w = uint16_t(v); break;
		case 4: m->s.w = uint16_t(v); break;
		case 5: m->pc.w = uint16_t(v); break;
		case 8: m->d.b.h = uint8_t(v); break;
		case 9: m->d.b.l = uint8_t(v); break;
		case 10: m->cc = uint8_t(v); break;
		case 11: m->dp.b.h = uint8_t(v); break;
		default: break;
	}
}

void op_tfr(m6809_state *m)
{
	const uint32_t post = arg8(m), src = post >> 4, dst = post & 15;
	const uint32_t v = (((src ^ dst) & 8) != 0 || src > 11) ? 0xff : transfer_read(m, src);
	transfer_write(m, dst, v);
}

void op_exg(m6809_state *m)
{
	const uint32_t post = arg8(m), r1 = post >> 4, r2 = post & 15;
	uint32_t v1 = 0xff, v2 = 0xff;
	if (((r1 ^ r2) & 8) == 0)
	{
		v1 = transfer_read(m, r1);
		v2 = transfer_read(m, r2);
	}
	transfer_write(m, r1, v2);
	transfer_write(m, r2, v1);
}

// PSHS/PSHU: bit 7 PC, 6 the other stack, 5 Y, 4 X, 3 DP, 2 B, 1 A, 0 CC.
void op_push(m6809_state *m, m6809_pair &sp, const m6809_pair &other)
{
	const uint32_t post = arg8(m);
	if (post & 0x80) { push16(m, sp, m->pc.w); m->icount -= 2; }
	if (post & 0x40) { push16(m, sp, other.w); m->icount -= 2; }
	if (post & 0x20) { push16(m, sp, m->y.w); m->icount -= 2; }
	if (post & 0x10) { push16(m, sp, m->x.w); m->icount -= 2; }
	if (post & 0x08) { push8(m, sp, m->dp.b.h); m->icount -= 1; }
	if (post & 0x04) { push8(m, sp, m->d.b.l); m->icount -= 1; }
	if (post & 0x02) { push8(m, sp, m->d.b.h); m->icount -= 1; }
	if (post & 0x01) { push8(m, sp, m->cc); m->icount -= 1; }
}

void op_pull(m6809_state *m, m6809_pair &sp, m6809_pair &other)
{
	const uint32_t post = arg8(m);
	if (post & 0x01) { m->cc = uint8_t(pull8(m, sp)); m->icount -= 1; }
	if (post & 0x02) { m->d.b.h = uint8_t(pull8(m, sp)); m->icount -= 1; }
	if (post & 0x04) { m->d.b.l = uint8_t(pull8(m, sp)); m->icount -= 1; }
	if (post & 0x08) { m->dp.b.h = uint8_t(pull8(m, sp)); m->icount -= 1; }
	if (post & 0x10) { m->x.w = uint16_t(pull16(m, sp)); m->icount -= 2; }
	if (post & 0x20) { m->y.w = uint16_t(pull16(m, sp)); m->icount -= 2; }
	if (post & 0x40) { other.w = uint16_t(pull16(m, sp)); m->icount -= 2; }
	if (post & 0x80) { m->pc.w = uint16_t(pull16(m, sp)); m->icount -= 2; }
	if (post & 0x01)
		check_irq_lines(m);
}

void op_rti(m6809_state *m)
{
	m->cc = uint8_t(pull8(m, m->s));
	if (m->cc & EF)
	{
		m->icount -= 9;
		m->d.b.h = uint8_t(pull8(m, m->s));
		m->d.b.l = uint8_t(pull8(m, m->s));
		m->dp.b.h = uint8_t(pull8(m, m->s));
		m->x.w = uint16_t(pull16(m, m->s));
		m->y.w = uint16_t(pull16(m, m->s));
		m->u.w = uint16_t(pull16(m, m->s));
	}
	m->pc.w = uint16_t(pull16(m, m->s));
	check_irq_lines(m);
}

void op_cwai(m6809_state *m)
{
	const uint32_t v = arg8(m);
	m->cc = uint8_t((m->cc & v) | EF);
	push_entire(m);
	m->int_state |= M6809_CWAI;
	check_irq_lines(m);
	if ((m->int_state & M6809_CWAI) && m->icount > 0)
		m->icount = 0;
}

void op_sync(m6809_state *m)
{
	m->int_state |= M6809_SYNC;
	check_irq_lines(m);
	if ((m->int_state & M6809_SYNC) && m->icount > 0)
		m->icount = 0;
}

void op_swi(m6809_state *m, uint32_t vector, bool mask)
{
	m->cc |= EF;
	push_entire(m);
	if (mask)
		m->cc |= FF | IF;
	m->pc.w = uint16_t(rd16(m, vector));
}

void op_daa(m6809_state *m)
{
	const uint32_t a = m->d.b.h, lo = a & 0x0f, hi = a >> 4;
	uint32_t fix = 0;
	if (lo > 9 || (m->cc & HF))
		fix |= 0x06;
	if ((hi > 8 && lo > 9) || hi > 9 || (m->cc & CF))
		fix |= 0x60;
	const uint32_t sum = a + fix;
	m->d.b.h = uint8_t(sum);
	m->cc = uint8_t((m->cc & ~(NF | ZF | VF)) | nz8(sum) | ((sum >> 8) & CF));
}

/* ----- the prefixed pages ----- */

// The four modes of a prefixed row: imm16 (0x80), direct, indexed, extended.
M6809_INLINE uint32_t ea_mode(m6809_state *m, uint32_t op)
{
	switch (op & 0x30)
	{
		case 0x10: return ea_direct(m);
		case 0x20: return indexed_address(m);
		default: return arg16(m);
	}
}

M6809_INLINE uint32_t operand16(m6809_state *m, uint32_t op)
{
	if ((op & 0x30) == 0)
		return arg16(m);
	m->ea.w = uint16_t(ea_mode(m, op));
	return rd16(m, m->ea.w);
}

// A 16-bit store; the immediate form writes over its operand bytes.
M6809_INLINE void store16(m6809_state *m, uint32_t op, uint32_t v)
{
	if ((op & 0x30) == 0)
	{
		m->ea.w = m->pc.w;
		m->pc.w = uint16_t(m->pc.w + 2);
	}
	else
		m->ea.w = uint16_t(ea_mode(m, op));
	logic16(m->cc, v);
	wr16(m, m->ea.w, v);
}

M6809_INLINE uint32_t second_byte(m6809_state *m)
{
	return m->config->decrypt_first_byte_only ? arg8(m) : fetch_opcode(m);
}

void page10(m6809_state *m)
{
	const uint32_t op = second_byte(m);
	m->icount -= cycles_page10[op];
	if (op >= 0x21 && op <= 0x2f)
	{
		const uint32_t offset = arg16(m);
		if (branch_taken(m->cc, op & 15))
		{
			m->icount -= 1;
			m->pc.w = uint16_t(m->pc.w + offset);
		}
		return;
	}
	switch (op)
	{
		case 0x3f: op_swi(m, 0xfff4, false); break;
		case 0x83: case 0x93: case 0xa3: case 0xb3: sub16(m->cc, m->d.w, operand16(m, op)); break;   // CMPD
		case 0x8c: case 0x9c: case 0xac: case 0xbc: sub16(m->cc, m->y.w, operand16(m, op)); break;   // CMPY
		case 0x8e: case 0x9e: case 0xae: case 0xbe: m->y.w = uint16_t(logic16(m->cc, operand16(m, op))); break;   // LDY
		case 0x8f: case 0x9f: case 0xaf: case 0xbf: store16(m, op, m->y.w); break;                          // STY
		case 0xce: case 0xde: case 0xee: case 0xfe:                                                          // LDS
			m->s.w = uint16_t(logic16(m->cc, operand16(m, op)));
			m->int_state |= M6809_LDS;
			break;
		case 0xcf: case 0xdf: case 0xef: case 0xff: store16(m, op, m->s.w); break;                          // STS
		default: log_illegal(m); break;
	}
}

void page11(m6809_state *m)
{
	const uint32_t op = second_byte(m);
	m->icount -= cycles_page11[op];
	switch (op)
	{
		case 0x3f: op_swi(m, 0xfff2, false); break;
		case 0x83: case 0x93: case 0xa3: case 0xb3: sub16(m->cc, m->u.w, operand16(m, op)); break;   // CMPU
		case 0x8c: case 0x9c: case 0xac: case 0xbc: sub16(m->cc, m->s.w, operand16(m, op)); break;   // CMPS
		default: log_illegal(m); break;
	}
}

/* ----- page 0 ----- */

// The four modes of rows 8-F with the operand in v (8-bit).
#define OP8(base, body) \
	case (base) + 0x00: { const uint32_t v = ARG(); body; } break; \
	case (base) + 0x10: { m->ea.w = uint16_t((m->dp.w | ARG())); const uint32_t v = RD(m->ea.w); body; } break; \
	case (base) + 0x20: { m->ea.w = uint16_t(CALL(indexed_address(m))); const uint32_t v = RD(m->ea.w); body; } break; \
	case (base) + 0x30: { m->ea.w = uint16_t(ARG16()); const uint32_t v = RD(m->ea.w); body; } break;
#define OP16(base, body) \
	case (base) + 0x00: { const uint32_t v = ARG16(); body; } break; \
	case (base) + 0x10: { m->ea.w = uint16_t((m->dp.w | ARG())); const uint32_t v = RD16(m->ea.w); body; } break; \
	case (base) + 0x20: { m->ea.w = uint16_t(CALL(indexed_address(m))); const uint32_t v = RD16(m->ea.w); body; } break; \
	case (base) + 0x30: { m->ea.w = uint16_t(ARG16()); const uint32_t v = RD16(m->ea.w); body; } break;
// Direct, indexed and extended with the address in m->ea.
#define OPEA(base, body) \
	case (base) + 0x10: m->ea.w = uint16_t((m->dp.w | ARG())); body; break; \
	case (base) + 0x20: m->ea.w = uint16_t(CALL(indexed_address(m))); body; break; \
	case (base) + 0x30: m->ea.w = uint16_t(ARG16()); body; break;
// An 8-bit store; the immediate form writes over its operand byte.
#define ST8(base, reg) \
	case (base) + 0x00: m->ea.w = pc; pc = uint16_t(pc + 1); WR(m->ea.w, logic8(cc, reg)); break; \
	OPEA(base, WR(m->ea.w, logic8(cc, reg)))
// The unary row of memory: read, operate, write (TST only reads).
#define UNARY_MEM(op) \
	{ \
		const uint32_t v = RD(m->ea.w); \
		const uint32_t r = unary(m, cc, (op) & 15, v); \
		if (((op) & 15) != 0xd) \
			WR(m->ea.w, r); \
	}
#define UNARY3(op) \
	case (op): m->ea.w = uint16_t((m->dp.w | ARG())); UNARY_MEM(op); break; \
	case (op) + 0x60: m->ea.w = uint16_t(CALL(indexed_address(m))); UNARY_MEM(op); break; \
	case (op) + 0x70: m->ea.w = uint16_t(ARG16()); UNARY_MEM(op); break; \
	case (op) + 0x40: d.b.h = uint8_t(unary(m, cc, (op), d.b.h)); break; \
	case (op) + 0x50: d.b.l = uint8_t(unary(m, cc, (op), d.b.l)); break;

// The 8-bit accumulator operations of a row pair (A at 0x80, B at 0xC0).
#define ACC_ROWS(base, R) \
	OP8((base) + 0x0, R = uint8_t(sub8(cc, R, v, 0)))                 /* SUB */ \
	OP8((base) + 0x1, sub8(cc, R, v, 0))                              /* CMP */ \
	OP8((base) + 0x2, R = uint8_t(sub8(cc, R, v, cc & CF)))        /* SBC */ \
	OP8((base) + 0x4, R = uint8_t(logic8(cc, R & v)))                 /* AND */ \
	OP8((base) + 0x5, logic8(cc, R & v))                              /* BIT */ \
	OP8((base) + 0x6, R = uint8_t(logic8(cc, v)))                     /* LD */ \
	ST8((base) + 0x7, R)                                             /* ST */ \
	OP8((base) + 0x8, R = uint8_t(logic8(cc, R ^ v)))                 /* EOR */ \
	OP8((base) + 0x9, R = uint8_t(add8(cc, R, v, cc & CF)))        /* ADC */ \
	OP8((base) + 0xa, R = uint8_t(logic8(cc, R | v)))                 /* OR */ \
	OP8((base) + 0xb, R = uint8_t(add8(cc, R, v, 0)))                 /* ADD */

// One instruction after its first byte.
// The PC lives in a local of the loop; it is stored before anything that
// may reach a handler or look at the state (the out-of-line routines, the
// ways to a memory handler) and taken back after.
template<class Out, class In>
M6809_INLINE uint32_t fetch_local(address_space *program, uint32_t &pc, Out &out, In &in)
{
	const uint32_t v = cpu_fetch_byte_synced<false>(program, pc, out, in);
	pc = (pc + 1) & 0xffff;
	return v;
}

// out() stores the loop's PC, CC, D, X and cycle count into the record, in()
// takes them back.
template<class Out, class In>
M6809_INLINE void execute_one(m6809_state *m, address_space *program, uint32_t op, uint32_t &pc, uint32_t &cc,
                              m6809_pair &d, m6809_pair &x, int32_t &icount, Out &out, In &in)
{
	const auto rd_local = [&](uint32_t a) __attribute__((always_inline)) {
		return uint32_t(cpu_read_byte_synced(program, a & 0xffff, out, in));
	};
	const auto wr_local = [&](uint32_t a, uint32_t v) __attribute__((always_inline)) {
		cpu_write_byte_synced(program, a & 0xffff, uint8_t(v), out, in);
	};
#define ARG() fetch_local(program, pc, out, in)
#define ARG16() [&]() __attribute__((always_inline)) { const uint32_t hi_ = ARG(); return (hi_ << 8) | ARG(); }()
#define RD(a) rd_local(a)
#define WR(a, v) wr_local((a), (v))
#define RD16(a) [&](uint32_t a_) __attribute__((always_inline)) { const uint32_t hi_ = RD(a_); return (hi_ << 8) | RD(a_ + 1); }(a)
#define WR16(a, v) [&](uint32_t a_, uint32_t v_) __attribute__((always_inline)) { WR(a_, v_ >> 8); WR(a_ + 1, v_); }((a), (v))
#define CALL(expr) [&]() __attribute__((always_inline)) { out(); const uint32_t r_ = uint32_t(expr); in(); return r_; }()
#define CALLV(stmt) do { out(); stmt; in(); } while (0)
	switch (op)
	{
		/* rows 0, 4, 5, 6, 7: unary operations */
		UNARY3(0x00) UNARY3(0x03) UNARY3(0x04) UNARY3(0x06) UNARY3(0x07) UNARY3(0x08) UNARY3(0x09)
		UNARY3(0x0a) UNARY3(0x0c) UNARY3(0x0d) UNARY3(0x0f)
		case 0x01: m->ea.w = uint16_t((m->dp.w | ARG())); UNARY_MEM(0x01); break;   // NEG, undocumented twin
		case 0x0e: pc = uint16_t((m->dp.w | ARG())); break;                     // JMP
		case 0x6e: pc = uint16_t(CALL(indexed_address(m))); break;
		case 0x7e: pc = uint16_t(ARG16()); break;

		/* row 1 */
		case 0x10: CALLV(page10(m)); break;
		case 0x11: CALLV(page11(m)); break;
		case 0x12: break;                                                        // NOP
		case 0x13: CALLV(op_sync(m)); break;
		case 0x16:                                                               // LBRA
		{
			const uint32_t offset = ARG16();
			pc = uint16_t(pc + offset);
			if (offset == 0xfffd && icount > 0)
				icount = 0;
			break;
		}
		case 0x17:                                                               // LBSR
		{
			const uint32_t offset = ARG16();
			CALLV(push16(m, m->s, pc));
			pc = uint16_t(pc + offset);
			break;
		}
		case 0x19: CALLV(op_daa(m)); break;
		case 0x1a: cc |= uint8_t(ARG()); CALLV(check_irq_lines(m)); break;       // ORCC
		case 0x1c: cc &= uint8_t(ARG()); CALLV(check_irq_lines(m)); break;       // ANDCC
		case 0x1d:                                                               // SEX
			d.b.h = (d.b.l & 0x80) ? 0xff : 0x00;
			cc = uint8_t((cc & ~(NF | ZF)) | nz16(d.w));
			break;
		case 0x1e: CALLV(op_exg(m)); break;
		case 0x1f: CALLV(op_tfr(m)); break;

		/* row 2: short branches */
		case 0x20:                                                               // BRA
		{
			const uint32_t offset = ARG();
			pc = uint16_t(pc + sext8(offset));
			if (offset == 0xfe && icount > 0)
				icount = 0;
			break;
		}
		case 0x21: case 0x22: case 0x23: case 0x24: case 0x25: case 0x26: case 0x27:
		case 0x28: case 0x29: case 0x2a: case 0x2b: case 0x2c: case 0x2d: case 0x2e: case 0x2f:
		{
			const uint32_t offset = ARG();
			if (branch_taken(cc, op & 15))
				pc = uint16_t(pc + sext8(offset));
			break;
		}

		/* row 3 */
		case 0x30: x.w = uint16_t(CALL(indexed_address(m))); cc = uint8_t((cc & ~ZF) | (x.w == 0 ? ZF : 0)); break;
		case 0x31: m->y.w = uint16_t(CALL(indexed_address(m))); cc = uint8_t((cc & ~ZF) | (m->y.w == 0 ? ZF : 0)); break;
		case 0x32: m->s.w = uint16_t(CALL(indexed_address(m))); m->int_state |= M6809_LDS; break;
		case 0x33: m->u.w = uint16_t(CALL(indexed_address(m))); break;
		case 0x34: CALLV(op_push(m, m->s, m->u)); break;
		case 0x35: CALLV(op_pull(m, m->s, m->u)); break;
		case 0x36: CALLV(op_push(m, m->u, m->s)); break;
		case 0x37: CALLV(op_pull(m, m->u, m->s)); break;
		case 0x39: pc = CALL(pull16(m, m->s)); break;                  // RTS
		case 0x3a: x.w = uint16_t(x.w + d.b.l); break;                 // ABX
		case 0x3b: CALLV(op_rti(m)); break;
		case 0x3c: CALLV(op_cwai(m)); break;
		case 0x3d:                                                               // MUL
			d.w = uint16_t(d.b.h * d.b.l);
			cc = uint8_t((cc & ~(ZF | CF)) | (d.w == 0 ? ZF : 0) | ((d.w >> 7) & CF));
			break;
		case 0x3f: CALLV(op_swi(m, 0xfffa, true)); break;

		/* rows 8-B: A and the 16-bit X forms */
		ACC_ROWS(0x80, d.b.h)
		OP16(0x83, d.w = uint16_t(sub16(cc, d.w, v)))                       // SUBD
		OP16(0x8c, sub16(cc, x.w, v))                                          // CMPX
		case 0x8d:                                                               // BSR
		{
			const uint32_t offset = ARG();
			CALLV(push16(m, m->s, pc));
			pc = uint16_t(pc + sext8(offset));
			break;
		}
		OPEA(0x8d, CALLV(push16(m, m->s, pc)); pc = m->ea.w)                // JSR
		OP16(0x8e, x.w = uint16_t(logic16(cc, v)))                             // LDX
		case 0x8f: CALLV(store16(m, op, x.w)); break;                                // STX
		OPEA(0x8f, (logic16(cc, x.w), WR16(m->ea.w, x.w)))

		/* rows C-F: B and the 16-bit D and U forms */
		ACC_ROWS(0xc0, d.b.l)
		OP16(0xc3, d.w = uint16_t(add16(cc, d.w, v)))                       // ADDD
		OP16(0xcc, d.w = uint16_t(logic16(cc, v)))                             // LDD
		case 0xcd: CALLV(store16(m, op, d.w)); break;                                // STD
		OPEA(0xcd, (logic16(cc, d.w), WR16(m->ea.w, d.w)))
		OP16(0xce, m->u.w = uint16_t(logic16(cc, v)))                             // LDU
		case 0xcf: CALLV(store16(m, op, m->u.w)); break;                                // STU
		OPEA(0xcf, (logic16(cc, m->u.w), WR16(m->ea.w, m->u.w)))

		/* illegal opcodes of rows 0-7 */
		default: CALLV(log_illegal(m)); break;
	}
}

#undef OP8
#undef OP16
#undef OPEA
#undef ST8
#undef UNARY_MEM
#undef UNARY3
#undef ACC_ROWS
#undef ARG
#undef ARG16
#undef RD
#undef WR
#undef RD16
#undef WR16
#undef CALL
#undef CALLV

/* ----- execute ----- */

template<bool Hooked>
__attribute__((noinline)) void execute_loop(m6809_state *const m)
{
	running_device *const device = m->device;
	address_space *const program = m->program;
	uint32_t pc = m->pc.w, cc = m->cc;
	m6809_pair d = m->d, x = m->x;
	int32_t icount = m->icount;
	const auto out = [&]() __attribute__((always_inline)) {
		m->pc.w = uint16_t(pc);
		m->cc = uint8_t(cc);
		m->d = d;
		m->x = x;
		m->icount = icount;
	};
	const auto in = [&]() __attribute__((always_inline)) {
		pc = m->pc.w;
		cc = m->cc;
		d = m->d;
		x = m->x;
		icount = m->icount;
	};
	do
	{
		m->ppc.w = uint16_t(pc);
		if (Hooked)
		{
			out();
			debug_cpu_instruction_hook(device, pc);
			in();
		}
		const uint32_t op = cpu_fetch_byte_synced<true>(program, pc, out, in);
		pc = (pc + 1) & 0xffff;
		m->ireg = uint8_t(op);
		execute_one(m, program, op, pc, cc, d, x, icount, out, in);
		icount -= cycles_page0[op];
	} while (icount > 0);
	out();
}

int32_t m6809_execute(running_device *device, int32_t cycles)
{
	m6809_state *m = get_safe_token(device);
	const bool hooked = (device->machine->debug_flags & DEBUG_FLAG_CALL_HOOK) != 0;
	m->icount = cycles - m->pending_cycles;
	m->pending_cycles = 0;
	check_irq_lines(m);
	if (m->int_state & (M6809_CWAI | M6809_SYNC))
	{
		if (hooked)
			debug_cpu_instruction_hook(device, m->pc.w);
		m->icount = 0;
		return cycles;
	}
	if (hooked)
		execute_loop<true>(m);
	else
		execute_loop<false>(m);
	m->icount -= m->pending_cycles;
	m->pending_cycles = 0;
	return cycles - m->icount;
}

/* ----- life cycle ----- */

void m6809_init(running_device *device, cpu_irq_callback irqcallback)
{
	m6809_state *m = get_safe_token(device);
	const void *config = device->baseconfig->static_config;
	m->config = config != nullptr ? static_cast<const m6809_config *>(config) : &no_config;
	m->irq_callback = irqcallback;
	m->device = device;
	m->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);

#define M6809_SAVE(name, field, size, count) { name, offsetof(m6809_state, field), size, count }
	// clang-format off
	static const cpu_save_row rows[] = {
		M6809_SAVE("PC", pc.w, 2, 1), M6809_SAVE("PPC", ppc.w, 2, 1), M6809_SAVE("D", d.w, 2, 1),
		M6809_SAVE("DP", dp.b.h, 1, 1), M6809_SAVE("U", u.w, 2, 1), M6809_SAVE("S", s.w, 2, 1),
		M6809_SAVE("X", x.w, 2, 1), M6809_SAVE("Y", y.w, 2, 1), M6809_SAVE("CC", cc, 1, 1),
		M6809_SAVE("m68_state->irq_state", irq_state, 1, 2), M6809_SAVE("m68_state->int_state", int_state, 1, 1),
		M6809_SAVE("m68_state->nmi_state", nmi_state, 1, 1),
		// interrupt entries taken between slices are charged to the next one
		M6809_SAVE("m68_state->pending_cycles", pending_cycles, 4, 1),
	};
	// clang-format on
#undef M6809_SAVE
	cpu_core_register_save(device, m, rows);
}

void m6809_reset(running_device *device)
{
	m6809_state *m = get_safe_token(device);
	m->int_state = 0;
	m->nmi_state = 0;
	m->irq_state[0] = 0;
	m->irq_state[1] = 0;
	m->dp.w = 0;
	m->cc |= FF | IF;
	m->pc.w = uint16_t(rd16(m, 0xfffe));
}

void m6809_exit(running_device *) {}

void m6809_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	m6809_state *m = get_safe_token(device);
	const uint32_t value = uint32_t(info->i);
	switch (state)
	{
		case CPUINFO_INPUT_STATE + M6809_IRQ_LINE:   set_irq_line(m, M6809_IRQ_LINE, value); break;
		case CPUINFO_INPUT_STATE + M6809_FIRQ_LINE:  set_irq_line(m, M6809_FIRQ_LINE, value); break;
		case CPUINFO_INPUT_STATE + NMI_LINE:         set_irq_line(m, NMI_LINE, value); break;

		case CPUINFO_REGISTER + M6809_PC:
		case CPUINFO_REGISTER + REG_GENPC:   m->pc.w = uint16_t(value); break;
		case CPUINFO_REGISTER + M6809_S:
		case CPUINFO_REGISTER + REG_GENSP:   m->s.w = uint16_t(value); break;
		case CPUINFO_REGISTER + M6809_CC:    m->cc = uint8_t(value); check_irq_lines(m); break;
		case CPUINFO_REGISTER + M6809_A:     m->d.b.h = uint8_t(value); break;
		case CPUINFO_REGISTER + M6809_B:     m->d.b.l = uint8_t(value); break;
		case CPUINFO_REGISTER + M6809_U:     m->u.w = uint16_t(value); break;
		case CPUINFO_REGISTER + M6809_X:     m->x.w = uint16_t(value); break;
		case CPUINFO_REGISTER + M6809_Y:     m->y.w = uint16_t(value); break;
		case CPUINFO_REGISTER + M6809_DP:    m->dp.b.h = uint8_t(value); break;
	}
}

// clang-format off
constexpr cpu_core_facts m6809_facts = {
	ENDIANNESS_BIG,
	{ { 8, 16, 0 }, {}, {}, {} },
	sizeof(m6809_state),
	2, 0,               // input lines, default IRQ vector
	1, 1,               // clock multiplier, divider
	1, 5, 2, 19,        // instruction bytes, cycles
	"M6809", "Motorola 6809", "1.11", "src/emu/cpu/m6809/m6809.cpp",
	"6809 core of the drux project, written from the published instruction set",
};
// clang-format on

void flags_text(uint32_t cc, char *s)
{
	static const char letters[] = "EFHINZVC";
	for (int bit = 0; bit < 8; bit++)
		s[bit] = (cc & (0x80 >> bit)) ? letters[bit] : '.';
	s[8] = 0;
}

void register_text(const m6809_state *m, uint32_t index, char *s)
{
	switch (index)
	{
		case M6809_PC: std::snprintf(s, DEVICE_INFO_STRING_SIZE, "PC:%04X", m->pc.w); break;
		case M6809_S:  std::snprintf(s, DEVICE_INFO_STRING_SIZE, "S:%04X", m->s.w); break;
		case M6809_CC: std::snprintf(s, DEVICE_INFO_STRING_SIZE, "CC:%02X", m->cc); break;
		case M6809_A:  std::snprintf(s, DEVICE_INFO_STRING_SIZE, "A:%02X", m->d.b.h); break;
		case M6809_B:  std::snprintf(s, DEVICE_INFO_STRING_SIZE, "B:%02X", m->d.b.l); break;
		case M6809_U:  std::snprintf(s, DEVICE_INFO_STRING_SIZE, "U:%04X", m->u.w); break;
		case M6809_X:  std::snprintf(s, DEVICE_INFO_STRING_SIZE, "X:%04X", m->x.w); break;
		case M6809_Y:  std::snprintf(s, DEVICE_INFO_STRING_SIZE, "Y:%04X", m->y.w); break;
		case M6809_DP: std::snprintf(s, DEVICE_INFO_STRING_SIZE, "DP:%02X", m->dp.b.h); break;
	}
}

uint32_t register_value(const m6809_state *m, uint32_t index)
{
	switch (index)
	{
		case M6809_PC: case REG_GENPC: return m->pc.w;
		case M6809_S: case REG_GENSP:  return m->s.w;
		case REG_GENPCBASE:            return m->ppc.w;
		case M6809_CC: return m->cc;
		case M6809_A:  return m->d.b.h;
		case M6809_B:  return m->d.b.l;
		case M6809_U:  return m->u.w;
		case M6809_X:  return m->x.w;
		case M6809_Y:  return m->y.w;
		default:       return m->dp.b.h;
	}
}

} // anonymous namespace

void m6809_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	m6809_state *m = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	switch (state)
	{
		case CPUINFO_INPUT_STATE + M6809_IRQ_LINE:   if (m != nullptr) info->i = m->irq_state[0]; break;
		case CPUINFO_INPUT_STATE + M6809_FIRQ_LINE:  if (m != nullptr) info->i = m->irq_state[1]; break;
		case CPUINFO_INPUT_STATE + NMI_LINE:         if (m != nullptr) info->i = m->nmi_state; break;

		case CPUINFO_REGISTER + M6809_PC: case CPUINFO_REGISTER + M6809_S: case CPUINFO_REGISTER + M6809_CC:
		case CPUINFO_REGISTER + M6809_A: case CPUINFO_REGISTER + M6809_B: case CPUINFO_REGISTER + M6809_U:
		case CPUINFO_REGISTER + M6809_X: case CPUINFO_REGISTER + M6809_Y: case CPUINFO_REGISTER + M6809_DP:
		case CPUINFO_REGISTER + REG_GENSP: case CPUINFO_REGISTER + REG_GENPC: case CPUINFO_REGISTER + REG_GENPCBASE:
			if (m != nullptr)
				info->i = register_value(m, state - CPUINFO_REGISTER);
			break;

		case CPUINFO_PTR_INSTRUCTION_COUNTER:   if (m != nullptr) info->p = &m->icount; break;

		case CPUINFO_FCT_SET_INFO:     info->f = reinterpret_cast<genf>(m6809_set_info); break;
		case CPUINFO_FCT_INIT:         info->f = reinterpret_cast<genf>(m6809_init); break;
		case CPUINFO_FCT_RESET:        info->f = reinterpret_cast<genf>(m6809_reset); break;
		case CPUINFO_FCT_EXIT:         info->f = reinterpret_cast<genf>(m6809_exit); break;
		case CPUINFO_FCT_EXECUTE:      info->f = reinterpret_cast<genf>(m6809_execute); break;
		case CPUINFO_FCT_BURN:         info->f = nullptr; break;
		case CPUINFO_FCT_DISASSEMBLE:  info->f = reinterpret_cast<genf>(m6809_dasm_disassemble); break;

		case CPUINFO_STR_FLAGS:        if (m != nullptr) flags_text(m->cc, info->s); break;
		case CPUINFO_STR_REGISTER + M6809_PC: case CPUINFO_STR_REGISTER + M6809_S:
		case CPUINFO_STR_REGISTER + M6809_CC: case CPUINFO_STR_REGISTER + M6809_A:
		case CPUINFO_STR_REGISTER + M6809_B: case CPUINFO_STR_REGISTER + M6809_U:
		case CPUINFO_STR_REGISTER + M6809_X: case CPUINFO_STR_REGISTER + M6809_Y:
		case CPUINFO_STR_REGISTER + M6809_DP:
			if (m != nullptr)
				register_text(m, state - CPUINFO_STR_REGISTER, info->s);
			break;

		default: cpu_core_default_info(m6809_facts, state, info); break;
	}
}

void m6809e_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info)
{
	switch (state)
	{
		case CPUINFO_CLOCK_DIVIDER:  info->i = 4; break;
		case DEVICE_INFO_NAME:       cpu_core_copy_text(info, "M6809E"); break;
		default: m6809_get_info(device, running, state, info); break;
	}
}
