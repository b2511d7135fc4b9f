// m6809loop.h - the execute loop the 6809 and 6309 cores share. Included
// inside a core's own namespace after its execute_one (the page-0 switch
// over the loop's locals) and page0_cycles(const S *), the page-0 cycle
// table in use, and after m6809base.h; the core includes debugcpu.h and
// machine.h first.
#pragma once

#include "emu/forceinline.h"

// PC, CC, A, B, X and the cycle count live in locals; out() stores them into
// the record before anything may look at it, in() takes them back. The
// instruction's address is stored as it starts: a local of its own, stored
// by out(), measured a little slower (one more register held).
template<bool Hooked, class S>
__attribute__((noinline)) void execute_loop(S *const m)
{
	running_device *const device = m->device;
	address_space *const program = m->program;
	uint32_t pc = m->pc.w, cc = m->cc, acca = m->d.b.h, accb = m->d.b.l;
	m6809_pair x = m->x;
	int32_t icount = m->icount;
	const uint8_t *cycles = page0_cycles(m);
	const auto out = [&]() DRUX_ALWAYS_INLINE {
		m->pc.w = uint16_t(pc);
		m->cc = uint8_t(cc);
		m->d.w = uint16_t((acca << 8) | accb);
		m->x = x;
		m->icount = icount;
	};
	const auto in = [&]() DRUX_ALWAYS_INLINE {
		pc = m->pc.w;
		cc = m->cc;
		acca = m->d.b.h;
		accb = m->d.b.l;
		x = m->x;
		icount = m->icount;
		cycles = page0_cycles(m);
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
		execute_one(m, program, op, pc, cc, acca, accb, x, icount, out, in);
		icount -= cycles[op];
	} while (icount > 0);
	out();
}

// One execute call: the interrupt entries of the last slice charged first,
// a wait in CWAI or SYNC burning the whole budget.
template<class S>
int32_t execute_slice(S *m, running_device *device, int32_t cycles)
{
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
