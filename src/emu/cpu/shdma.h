// shdma.h - what the SH-2's and SH-4's on-chip DMA controllers share: a
// channel's transfer as a device job on the CPU's time, moved in slices at
// two cycles a unit, with one more cycle once every unit has moved (so a
// transfer of count units ends 2 x count + 1 cycles after its start). The
// first slice moves at once.
#pragma once

#include "emu/cpuintrf.h"
#include "emu/devjob.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

template <typename State>
struct sh_dma_channel
{
	devjob  job;
	State * s;
	int32_t n;
	char    tag[48];   // names the job's timer and state
};

// CPU cycles a slice: 32,768 units.
constexpr uint32_t SH_DMA_SLICE_CYCLES = 65536;

// Makes channel n's job, named after the CPU; while save-state registration
// is open.
template <typename State>
void sh_dma_channel_init(sh_dma_channel<State> &c, State *s, int n, running_device *cpu, devjob_step_func step,
                         devjob_done_func done)
{
	c.s = s;
	c.n = n;
	std::snprintf(c.tag, sizeof c.tag, "%s:dma%d", dynstr_text(&cpu->tag), n);
	// the unit, a CPU cycle, is set at each start (the clock is known then)
	devjob_init(cpu->machine, &c.job, c.tag, step, done, &c, 1, SH_DMA_SLICE_CYCLES);
}

// Starts the channel's job, a CPU cycle a unit.
inline void sh_dma_channel_start(devjob *job, running_device *cpu)
{
	const attoseconds_t cycle = cpu_cycles_to_attotime(cpu, 1).attoseconds;
	if (job->unit != cycle)
		devjob_set_unit(job, cycle);
	devjob_start(job);
}

// Moves count units of unit bytes with copy(source, destination), each
// address moving by its mode: 1 up after the unit, 2 down before it, other
// modes fixed.
template <typename Copy>
void sh_dma_units(uint32_t &src, uint32_t &dst, uint32_t sm, uint32_t dm, uint32_t unit, uint32_t count, Copy &&copy)
{
	for (; count != 0; count--)
	{
		if (sm == 2)
			src -= unit;
		if (dm == 2)
			dst -= unit;
		copy(src, dst);
		if (sm == 1)
			src += unit;
		if (dm == 1)
			dst += unit;
	}
}

// A slice of *units cycles: move(k) moves the next k of the left units,
// which drop by k. Sets *units to the cycles taken; true once the last
// cycle is taken too.
template <typename Move>
bool sh_dma_slice(uint32_t &left, uint32_t *units, Move &&move)
{
	const uint32_t budget = *units;
	const uint32_t moved = std::min(left, budget / 2);
	move(moved);
	left -= moved;
	*units = 2 * moved;
	if (left != 0 || *units >= budget)
		return false;
	*units += 1;
	return true;
}
