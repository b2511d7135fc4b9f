// m6809base.h - the machinery the 6809 and 6309 cores share, over a state
// record S with the 6809's fields: memory and stack access, the interrupt
// frames and entries, the pending-interrupt check, the register lists of
// PSH and PUL, RTI, CWAI, SYNC and SWI.
//
// Included inside a core's own namespace, after the core's hooks:
//   void    push_frame_extra(S *)        bytes an entire frame holds beyond the 6809's (pushed after DP)
//   void    pull_frame_extra(S *)        and their pull (after B), with their cycles
//   int32_t entire_entry_cycles(const S *)  an entire-state interrupt entry
//   bool    firq_stacks_entire(const S *)   FIRQ stacks the entire state
// and after the CC-bit names of m6809alu.h. The core includes cpucore.h,
// m6809.h and memdirect.h first: this file is a part of its source.
#pragma once

/* ----- memory ----- */

// Data bytes go through m68alu's rd, wr, rd16 and wr16.

template<class S>
M6809_INLINE uint32_t fetch_opcode(S *m)
{
	const uint32_t pc = m->pc.w;
	m->pc.w = uint16_t(pc + 1);
	return direct_read_decrypted_byte(m->program, pc);
}
template<class S>
M6809_INLINE uint32_t arg8(S *m)
{
	const uint32_t pc = m->pc.w;
	m->pc.w = uint16_t(pc + 1);
	return direct_read_raw_byte(m->program, pc);
}
template<class S>
M6809_INLINE uint32_t arg16(S *m)
{
	const uint32_t hi = arg8(m);
	return (hi << 8) | arg8(m);
}

template<class S>
M6809_INLINE void push8(S *m, m6809_pair &sp, uint32_t v)
{
	sp.w = uint16_t(sp.w - 1);
	wr(m, sp.w, v);
}
template<class S>
M6809_INLINE void push16(S *m, m6809_pair &sp, uint32_t v)
{
	push8(m, sp, v);
	push8(m, sp, v >> 8);
}
template<class S>
M6809_INLINE uint32_t pull8(S *m, m6809_pair &sp)
{
	const uint32_t v = rd(m, sp.w);
	sp.w = uint16_t(sp.w + 1);
	return v;
}
template<class S>
M6809_INLINE uint32_t pull16(S *m, m6809_pair &sp)
{
	const uint32_t hi = pull8(m, sp);
	return (hi << 8) | pull8(m, sp);
}

// PC, U, Y, X, DP, [the core's extra bytes], B, A, CC: CC ends lowest.
template<class S>
void push_entire(S *m)
{
	push16(m, m->s, m->pc.w);
	push16(m, m->s, m->u.w);
	push16(m, m->s, m->y.w);
	push16(m, m->s, m->x.w);
	push8(m, m->s, m->dp.b.h);
	push_frame_extra(m);
	push8(m, m->s, m->d.b.l);
	push8(m, m->s, m->d.b.h);
	push8(m, m->s, m->cc);
}

/* ----- interrupts ----- */

// FIRQ before IRQ, one entry a check; a waiting SYNC ends on either line,
// masked or not. An entry while CWAI waits costs 7 and stacks nothing.
template<class S>
void check_irq_lines(S *m)
{
	using namespace m6809_alu;
	if (m->irq_state[0] != 0 || m->irq_state[1] != 0)
		m->int_state &= ~M6809_SYNC;
	if (m->irq_state[M6809_FIRQ_LINE] != 0 && !(m->cc & FF))
	{
		if (m->int_state & M6809_CWAI)
		{
			m->int_state &= ~M6809_CWAI;
			m->pending_cycles += 7;
		}
		else if (firq_stacks_entire(m))
		{
			m->cc |= EF;
			push_entire(m);
			m->pending_cycles += entire_entry_cycles(m);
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
			m->pending_cycles += entire_entry_cycles(m);
		}
		m->cc |= IF;
		m->pc.w = uint16_t(rd16(m, 0xfff8));
		if (m->irq_callback != nullptr)
			(*m->irq_callback)(m->device, M6809_IRQ_LINE);
	}
}

// Lines 0 (IRQ) and 1 (FIRQ) are levels; NMI (32) is an edge, lost until S
// has been loaded once.
template<class S>
void set_irq_line(S *m, int line, uint32_t value)
{
	using namespace m6809_alu;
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
			m->pending_cycles += entire_entry_cycles(m);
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

/* ----- stacks, frames and waits ----- */

// PSHS/PSHU: bit 7 PC, 6 the other stack, 5 Y, 4 X, 3 DP, 2 B, 1 A, 0 CC;
// a cycle a byte.
template<class S>
void op_push(S *m, m6809_pair &sp, const m6809_pair &other)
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

template<class S>
void op_pull(S *m, m6809_pair &sp, m6809_pair &other)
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

template<class S>
void op_rti(S *m)
{
	using namespace m6809_alu;
	m->cc = uint8_t(pull8(m, m->s));
	if (m->cc & EF)
	{
		m->icount -= 9;
		m->d.b.h = uint8_t(pull8(m, m->s));
		m->d.b.l = uint8_t(pull8(m, m->s));
		pull_frame_extra(m);
		m->dp.b.h = uint8_t(pull8(m, m->s));
		m->x.w = uint16_t(pull16(m, m->s));
		m->y.w = uint16_t(pull16(m, m->s));
		m->u.w = uint16_t(pull16(m, m->s));
	}
	m->pc.w = uint16_t(pull16(m, m->s));
	check_irq_lines(m);
}

// CWAI stacks at once; the wait, like SYNC's, ends the slice.
template<class S>
void op_cwai(S *m)
{
	using namespace m6809_alu;
	const uint32_t v = arg8(m);
	m->cc = uint8_t((m->cc & v) | EF);
	push_entire(m);
	m->int_state |= M6809_CWAI;
	check_irq_lines(m);
	if ((m->int_state & M6809_CWAI) && m->icount > 0)
		m->icount = 0;
}

template<class S>
void op_sync(S *m)
{
	m->int_state |= M6809_SYNC;
	check_irq_lines(m);
	if ((m->int_state & M6809_SYNC) && m->icount > 0)
		m->icount = 0;
}

template<class S>
void op_swi(S *m, uint32_t vector, bool mask)
{
	using namespace m6809_alu;
	m->cc |= EF;
	push_entire(m);
	if (mask)
		m->cc |= FF | IF;
	m->pc.w = uint16_t(rd16(m, vector));
}

/* ----- reset and the registers both cores index alike (1-9) ----- */

// CWAI, SYNC and the line states cleared, NMI disarmed, DP 0, F and I set
// (the other CC bits kept), PC from FFFE.
template<class S>
void reset_shared(S *m)
{
	using namespace m6809_alu;
	m->int_state = 0;
	m->nmi_state = 0;
	m->irq_state[0] = 0;
	m->irq_state[1] = 0;
	m->dp.w = 0;
	m->cc |= FF | IF;
	m->pc.w = uint16_t(rd16(m, 0xfffe));
}

// The input lines written through set-info; false for another code.
template<class S>
bool set_shared_info(S *m, uint32_t state, uint32_t value)
{
	switch (state)
	{
		case CPUINFO_INPUT_STATE + M6809_IRQ_LINE:   set_irq_line(m, M6809_IRQ_LINE, value); break;
		case CPUINFO_INPUT_STATE + M6809_FIRQ_LINE:  set_irq_line(m, M6809_FIRQ_LINE, value); break;
		case CPUINFO_INPUT_STATE + NMI_LINE:         set_irq_line(m, NMI_LINE, value); break;
		default: return false;
	}
	return true;
}

// The state-table rows of registers 1-9 and the generic ones in the state
// record S (the 6809's and the 6309's). A write of S does not arm NMI; one of
// CC runs the interrupt check (shared_import_state).
#define M6809_SHARED_STATE_ROWS(S) \
	cpu_state_row(M6809_PC,      "PC",        offsetof(S, pc.w),    0xffff, 2, 0,          "%04X"), \
	cpu_state_row(REG_GENPC,     "GENPC",     offsetof(S, pc.w),    0xffff, 2, CSE_NOSHOW, "%04X"), \
	cpu_state_row(REG_GENPCBASE, "GENPCBASE", offsetof(S, ppc.w),   0xffff, 2, CSE_NOSHOW, "%04X"), \
	cpu_state_row(M6809_S,       "S",         offsetof(S, s.w),     0xffff, 2, 0,          "%04X"), \
	cpu_state_row(REG_GENSP,     "GENSP",     offsetof(S, s.w),     0xffff, 2, CSE_NOSHOW, "%04X"), \
	cpu_state_row(M6809_CC,      "CC",        offsetof(S, cc),      0xff,   1, CSE_IMPORT, "%02X"), \
	cpu_state_row(M6809_A,       "A",         offsetof(S, d.b.h),   0xff,   1, 0,          "%02X"), \
	cpu_state_row(M6809_B,       "B",         offsetof(S, d.b.l),   0xff,   1, 0,          "%02X"), \
	cpu_state_row(M6809_U,       "U",         offsetof(S, u.w),     0xffff, 2, 0,          "%04X"), \
	cpu_state_row(M6809_X,       "X",         offsetof(S, x.w),     0xffff, 2, 0,          "%04X"), \
	cpu_state_row(M6809_Y,       "Y",         offsetof(S, y.w),     0xffff, 2, 0,          "%04X"), \
	cpu_state_row(M6809_DP,      "DP",        offsetof(S, dp.b.h),  0xff,   1, 0,          "%02X")

// After a table write of a shared register: CC runs the interrupt check.
template<class S>
void shared_import_state(S *m, const cpu_state_entry *entry)
{
	if (entry->index == M6809_CC)
		check_irq_lines(m);
}
