// A clock the tests drive, through the host clock's seam (osd_clock_hook):
// while the fake clock runs the OS tick and sleep routines answer from it,
// and a sleep is recorded and moves the clock on instead of waiting.
#pragma once

#include "osd/osdcore.h"

#include <atomic>
#include <vector>

namespace fakeclock {

struct sleep_call
{
	osd_ticks_t at, requested;
};

extern std::atomic<osd_ticks_t> now;
extern std::atomic<osd_ticks_t> rate;
extern osd_ticks_t read_cost;   // each reading moves the clock on by this much
extern osd_ticks_t oversleep;   // each sleep overruns by this much
extern std::vector<sleep_call> sleeps;

// Puts the fake clock in the seam as it is set. stop() takes it out again
// and fails the test unless the code read it meanwhile; it does nothing
// while the clock is not running.
void start();
void stop();

} // namespace fakeclock

// The fake clock at a rate and start, running while this lives.
class fake_ticks
{
public:
	explicit fake_ticks(osd_ticks_t rate, osd_ticks_t start = 1000);
	~fake_ticks();
	fake_ticks(const fake_ticks &) = delete;
	fake_ticks &operator=(const fake_ticks &) = delete;

	void advance(osd_ticks_t ticks);
	void set(osd_ticks_t now);
};
