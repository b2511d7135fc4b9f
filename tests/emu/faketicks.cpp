// The fake host clock.
#include "faketicks.h"

#include <gtest/gtest.h>

namespace fakeclock {

// State shared by the hooks below: code under test reaches it through osd_clock_hook, while tests
// change it directly or through fake_ticks.
std::atomic<osd_ticks_t> now{ 0 };
std::atomic<osd_ticks_t> rate{ 0 };
osd_ticks_t read_cost;
osd_ticks_t oversleep;
std::vector<sleep_call> sleeps;

namespace {

std::atomic<int> readings{ 0 };

osd_ticks_t fake_now()
{
	readings.fetch_add(1);
	// fetch_add returns the value before the step: with now at 1000 and read_cost 5, two readings
	// give 1000 and 1005.
	return now.fetch_add(read_cost);
}

osd_ticks_t fake_rate()
{
	readings.fetch_add(1);
	return rate.load();
}

void fake_sleep(osd_ticks_t duration)
{
	// Recorded before the clock moves, so at is the time the sleep began.
	sleeps.push_back({ now.load(), duration });
	now.fetch_add(duration + oversleep);
}

const osd_clock clock = { fake_now, fake_rate, fake_sleep };

} // namespace

void start()
{
	readings = 0;
	osd_clock_hook = &clock;
}

void stop()
{
	// The exchange empties the seam, so a second stop() skips the check.
	if (osd_clock_hook.exchange(nullptr) == &clock)
	{
		EXPECT_GT(readings.load(), 0) << "the fake clock was never read";
	}
}

} // namespace fakeclock

fake_ticks::fake_ticks(osd_ticks_t rate, osd_ticks_t start)
{
	fakeclock::rate.store(rate);
	fakeclock::now.store(start);
	fakeclock::read_cost = 0;
	fakeclock::oversleep = 0;
	fakeclock::sleeps.clear();
	fakeclock::start();
}

fake_ticks::~fake_ticks()
{
	fakeclock::stop();
}

void fake_ticks::advance(osd_ticks_t ticks)
{
	fakeclock::now.fetch_add(ticks);
}

void fake_ticks::set(osd_ticks_t now)
{
	fakeclock::now.store(now);
}
