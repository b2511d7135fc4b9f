// devjob.cpp - a long device job done in bounded slices in emulated time.
#include "emu/devjob.h"

#include "emu/machine.h"
#include "emu/state.h"
#include "emu/timer.h"

#include <string>

namespace {

// A signed 64-bit count of attoseconds overflows after about 9.2 seconds, so whole times are
// handled in 128 bits.
__int128 to_atto(attotime t) { return __int128(t.seconds) * ATTOSECONDS_PER_SECOND + t.attoseconds; }
attotime from_atto(__int128 a)
{
	return attotime_make(seconds_t(a / ATTOSECONDS_PER_SECOND), attoseconds_t(a % ATTOSECONDS_PER_SECOND));
}

// Units of work already charged beyond now.
uint32_t devjob_ahead(const devjob *job, attotime now)
{
	// Rounds up and stops at slice: with a unit of 100 and free_at 250 ahead, the answer is (250 +
	// 99) / 100 = 3. A lead of a second or more counts as a full slice, which keeps the sum below
	// within 64 bits.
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
	// The step gets its budget in units, writes back how many it used and returns true once the
	// job is finished.
	const bool ended = job->step(job->machine, job->ptr, &units);
	if (units > budget)
		units = budget;
	// a job that goes on always takes time, so the clock moves
	if (!ended && units == 0)
		units = 1;
	// New work queues behind time already charged. With free_at at 1000, a unit of 100 and 5 units
	// used, free_at becomes 1500.
	const attotime from = attotime_max(job->free_at, now);
	job->free_at = attotime_add(from, attotime_multiply(attotime_make(0, job->unit), units));
	// The work is done but its time has not passed, so the end is only noted here and devjob_tick
	// calls done when the timer fires.
	job->ending = ended;
	timer_arm_once(job->timer, attotime_subtract(job->free_at, now), 0);
}

// Charges the next slice of a trailing job from `from` and arms its end.
void devjob_trailing_next(devjob *job, attotime now, attotime from)
{
	// With 20 units and a slice of 8, the slices are 8, 8 and 4, and left goes 12, 4, 0. Here the
	// time is charged first and the step runs when it has passed.
	job->current = job->left < job->slice ? job->left : job->slice;
	job->left -= job->current;
	job->free_at = attotime_add(from, attotime_multiply(attotime_make(0, job->unit), job->current));
	timer_arm_once(job->timer, attotime_subtract(job->free_at, now), 0);
}

void devjob_end(devjob *job)
{
	// The state is cleared before done is called, so done may start the same job again without
	// having the new run wiped.
	job->busy = job->ending = job->trailing = 0;
	job->current = job->left = 0;
	if (job->done != nullptr)
		job->done(job->machine, job->ptr);
}

TIMER_CALLBACK(devjob_tick)
{
	devjob *job = static_cast<devjob *>(ptr);
	(void)machine;
	(void)param;
	// devjob_cancel leaves the timer armed, so a tick can arrive for a job that is no longer
	// running.
	if (!job->busy)
		return;
	if (job->trailing)
	{
		uint32_t units = job->current;
		const bool ended = job->step(job->machine, job->ptr, &units);
		// The step for the last slice has just run when left is 0, so the job ends even if the
		// step did not say so.
		if (ended || job->left == 0)
		{
			devjob_end(job);
			return;
		}
		const attotime now = timer_current_time(job->machine);
		devjob_trailing_next(job, now, now);
		return;
	}
	if (!job->ending)
	{
		const attotime now = timer_current_time(job->machine);
		// Also runs the first slice of a job that devjob_start had to put off because too much
		// time was already charged.
		devjob_slice(job, now, job->slice - devjob_ahead(job, now));
		return;
	}
	devjob_end(job);
}

} // anonymous namespace

void devjob_init(running_machine *machine, devjob *job, const char *tag, devjob_step_func step,
                 devjob_done_func done, void *ptr, attoseconds_t unit, uint32_t slice,
                 attoseconds_t least_unit)
{
	job->machine = machine;
	job->step = step;
	job->done = done;
	job->ptr = ptr;
	job->unit = unit;
	// A slice of 0 would leave the step without a budget, so it is raised to 1.
	job->slice = slice != 0 ? slice : 1;
	job->busy = job->ending = job->trailing = 0;
	job->current = job->left = 0;
	job->free_at = attotime_zero;
	job->timer = timer_alloc(machine, devjob_tick, job, __FILE__, __LINE__, tag);
	// Only plain values are registered. The routines, ptr, the timer and slice are set by this
	// call, so it has to be made with the same arguments each time.
	state_register_entry(machine, "devjob", tag, 0, "busy", &job->busy, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, "devjob", tag, 0, "ending", &job->ending, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, "devjob", tag, 0, "trailing", &job->trailing, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, "devjob", tag, 0, "current", &job->current, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, "devjob", tag, 0, "left", &job->left, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, "devjob", tag, 0, "unit", &job->unit, sizeof(job->unit), 1, __FILE__, __LINE__);
	state_register_entry(machine, "devjob", tag, 0, "free_at.seconds", &job->free_at.seconds,
	                     sizeof(job->free_at.seconds), 1, __FILE__, __LINE__);
	state_register_entry(machine, "devjob", tag, 0, "free_at.attoseconds", &job->free_at.attoseconds,
	                     sizeof(job->free_at.attoseconds), 1, __FILE__, __LINE__);
	// the unit of work divides (at most a second), and it is no shorter than the chip's
	const std::string what = std::string("the ") + tag + " job's ";
	// Without a least_unit, the unit given here is the lower bound.
	const attoseconds_t least = least_unit > 0 ? least_unit : job->unit;
	state_require_range(machine, job->unit, least < 1 ? 1 : least, ATTOSECONDS_PER_SECOND, (what + "unit").c_str());
	state_require_bool(machine, job->busy, (what + "state").c_str());
	state_require_bool(machine, job->ending, (what + "state").c_str());
	state_require_bool(machine, job->trailing, (what + "state").c_str());
	timer_state_require_time(machine, job->free_at, (what + "time").c_str());
}

void devjob_start(devjob *job)
{
	job->busy = 1;
	job->ending = job->trailing = 0;
	job->current = job->left = 0;
	const attotime now = timer_current_time(job->machine);
	// Restarting does not refund time: with a slice of 8 and 3 units still charged, the first
	// slice may use 5 units. With 8 or more charged, no step runs until free_at.
	const uint32_t ahead = devjob_ahead(job, now);
	if (ahead >= job->slice)
		timer_arm_once(job->timer, attotime_subtract(job->free_at, now), 0);
	else
		devjob_slice(job, now, job->slice - ahead);
}

void devjob_start_trailing(devjob *job, uint32_t units, attotime length)
{
	job->busy = job->trailing = 1;
	job->ending = 0;
	job->left = units;
	// With no units there is nothing to divide by, so a unit of 1 stands in and the job merely
	// waits out length.
	const __int128 unit = units != 0 ? to_atto(length) / units : 1;
	job->unit = unit < 1 ? 1 : unit > ATTOSECONDS_PER_SECOND ? ATTOSECONDS_PER_SECOND : attoseconds_t(unit);
	const attotime now = timer_current_time(job->machine);
	const attotime from = attotime_max(job->free_at, now);
	devjob_trailing_next(job, now, from);
	if (job->left == 0)
	{
		// Division drops the remainder: 1000 over 3 units gives 333 each, or 999. A job that fits
		// in one slice therefore gets the exact length.
		job->free_at = attotime_add(from, length);
		timer_arm_once(job->timer, attotime_subtract(job->free_at, now), 0);
	}
}

void devjob_set_unit(devjob *job, attoseconds_t unit)
{
	if (unit < 1)
		unit = 1;
	const attotime now = timer_current_time(job->machine);
	if (job->busy && attotime_compare(job->free_at, now) > 0)
	{
		// Rescales the time still to run: 600 left at a unit of 200 becomes 300 at 100. This needs
		// the old unit, so job->unit is replaced afterwards.
		job->free_at = attotime_add(now, from_atto(to_atto(attotime_subtract(job->free_at, now)) * unit / job->unit));
		timer_arm_once(job->timer, attotime_subtract(job->free_at, now), 0);
	}
	job->unit = unit;
}

void devjob_cancel(devjob *job)
{
	// done is not called, and free_at is kept, so a job started next still waits behind the time
	// already charged.
	job->busy = job->ending = job->trailing = 0;
	job->current = job->left = 0;
}

attotime devjob_remaining(const devjob *job)
{
	const attotime now = timer_current_time(job->machine);
	attotime rest = attotime_compare(job->free_at, now) > 0 ? attotime_subtract(job->free_at, now) : attotime_zero;
	// A trailing job knows its uncharged units: 300 to run plus 12 units of 100 gives 1500. For
	// other jobs the result covers just the time charged so far.
	if (job->busy && job->trailing)
		rest = attotime_add(rest, attotime_multiply(attotime_make(0, job->unit), job->left));
	return rest;
}
