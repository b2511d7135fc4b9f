// devjob.cpp - a long device job done in bounded slices in emulated time.
#include "emu/devjob.h"

#include "emu/machine.h"
#include "emu/state.h"
#include "emu/timer.h"

namespace {

// Units of work already charged beyond now.
uint32_t devjob_ahead(const devjob *job, attotime now)
{
	if (attotime_compare(job->free_at, now) <= 0)
		return 0;
	const attotime ahead = attotime_subtract(job->free_at, now);
	if (ahead.seconds > 0)
		return job->slice;
	const attoseconds_t units = (ahead.attoseconds + job->unit - 1) / job->unit;
	return units < attoseconds_t(job->slice) ? uint32_t(units) : job->slice;
}

// Runs up to budget units of work, charged after the time already charged.
void devjob_slice(devjob *job, attotime now, uint32_t budget)
{
	uint32_t units = budget;
	const bool ended = job->step(job->machine, job->ptr, &units);
	if (units > budget)
		units = budget;
	// a job that goes on always takes time, so the clock moves
	if (!ended && units == 0)
		units = 1;
	const attotime from = attotime_max(job->free_at, now);
	job->free_at = attotime_add(from, attotime_multiply(attotime_make(0, job->unit), units));
	job->ending = ended;
	timer_arm_once(job->timer, attotime_subtract(job->free_at, now), 0);
}

TIMER_CALLBACK(devjob_tick)
{
	devjob *job = static_cast<devjob *>(ptr);
	(void)machine;
	(void)param;
	if (!job->busy)
		return;
	if (!job->ending)
	{
		const attotime now = timer_current_time(job->machine);
		devjob_slice(job, now, job->slice - devjob_ahead(job, now));
		return;
	}
	job->busy = job->ending = 0;
	if (job->done != nullptr)
		job->done(job->machine, job->ptr);
}

} // anonymous namespace

void devjob_init(running_machine *machine, devjob *job, const char *tag, devjob_step_func step,
                 devjob_done_func done, void *ptr, attoseconds_t unit, uint32_t slice)
{
	job->machine = machine;
	job->step = step;
	job->done = done;
	job->ptr = ptr;
	job->unit = unit;
	job->slice = slice != 0 ? slice : 1;
	job->busy = job->ending = 0;
	job->free_at = attotime_zero;
	job->timer = timer_alloc(machine, devjob_tick, job, __FILE__, __LINE__, tag);
	state_register_entry(machine, "devjob", tag, 0, "busy", &job->busy, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, "devjob", tag, 0, "ending", &job->ending, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, "devjob", tag, 0, "free_at.seconds", &job->free_at.seconds,
	                     sizeof(job->free_at.seconds), 1, __FILE__, __LINE__);
	state_register_entry(machine, "devjob", tag, 0, "free_at.attoseconds", &job->free_at.attoseconds,
	                     sizeof(job->free_at.attoseconds), 1, __FILE__, __LINE__);
}

void devjob_start(devjob *job)
{
	job->busy = 1;
	job->ending = 0;
	const attotime now = timer_current_time(job->machine);
	const uint32_t ahead = devjob_ahead(job, now);
	if (ahead >= job->slice)
		timer_arm_once(job->timer, attotime_subtract(job->free_at, now), 0);
	else
		devjob_slice(job, now, job->slice - ahead);
}

void devjob_cancel(devjob *job)
{
	job->busy = job->ending = 0;
}

attotime devjob_remaining(const devjob *job)
{
	const attotime now = timer_current_time(job->machine);
	return attotime_compare(job->free_at, now) > 0 ? attotime_subtract(job->free_at, now) : attotime_zero;
}
