// devjob.h - a long device job: work whose length the guest chooses (a blit,
// a sprite chain, a fill, a DMA), done in bounded slices in emulated time.
//
// A slice does at most `slice` units of work (a unit is whatever the chip
// counts: a clock, a word, a pixel) and charges their time; the next slice
// runs when that time has passed, from the job's timer. A slice's work runs
// at its start, so a job no longer than a slice is done the moment it starts,
// as the chip's result was before; only its end is signalled later, when
// its time has passed. Jobs follow one another on the chip's time, and the
// work never runs more than one slice ahead of emulated time: a job started
// while earlier work is still charged gets the rest of the slice at once
// and waits for the remainder. So a guest that starts jobs in a loop costs
// the host at most the chip's own rate of work.
//
// A job of a known length may instead run trailing: each slice's work runs
// when that slice's time has passed, so a job of one slice or less shows
// its result at its end, for a chip whose result was taken at its end.
#pragma once

#include "emu/attotime.h"

#include <cstdint>

class running_machine;
struct emu_timer;

// Does at most *units of work and sets *units to the units done (their time
// is charged); returns true when the job has ended.
typedef bool (*devjob_step_func)(running_machine *machine, void *ptr, uint32_t *units);
// The job's end, once its time has passed.
typedef void (*devjob_done_func)(running_machine *machine, void *ptr);

struct devjob
{
	running_machine * machine;
	emu_timer *       timer;
	devjob_step_func  step;
	devjob_done_func  done;      // may be null
	void *            ptr;
	attoseconds_t     unit;      // emulated time of one unit
	uint32_t          slice;     // units a slice
	uint8_t           busy;      // a job is under way
	uint8_t           ending;    // its work is done, its last time passing
	uint8_t           trailing;  // the work of a slice runs at its end
	uint32_t          current;   // trailing: units of the slice under way
	uint32_t          left;      // trailing: units after it
	attotime          free_at;   // end of the charged time
};

// While save-state registration is open; `tag` names the job's timer and
// state (one job a tag). A loaded unit is taken from least_unit up to a
// second: a shorter one would do the work faster than the chip, a whole blit
// or DMA at once. 0 takes the unit given, for a chip that never shortens it.
void devjob_init(running_machine *machine, devjob *job, const char *tag, devjob_step_func step,
                 devjob_done_func done, void *ptr, attoseconds_t unit, uint32_t slice,
                 attoseconds_t least_unit = 0);
// Starts a job, dropping the work of one under way (its charged time still
// passes first).
void devjob_start(devjob *job);
// Starts a trailing job (see above) of `units` units that takes `length`
// (the unit becomes its share of it; a job of one slice takes exactly
// `length`), after the time already charged.
void devjob_start_trailing(devjob *job, uint32_t units, attotime length);
// Sets the time of a unit from now on; the time still to pass of the slice
// under way is scaled by the same ratio.
void devjob_set_unit(devjob *job, attoseconds_t unit);
// Drops the work of the job under way, without its end; the time charged
// so far still passes before another job starts.
void devjob_cancel(devjob *job);
inline bool devjob_busy(const devjob *job) { return job->busy != 0; }
// Work of the job is still to be done (not only its time passing).
inline bool devjob_working(const devjob *job) { return job->busy && (job->trailing || !job->ending); }
// Emulated time until the charged work has passed (zero when none).
attotime devjob_remaining(const devjob *job);
