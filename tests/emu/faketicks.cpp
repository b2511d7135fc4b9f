// The wrapped OS tick routines: the fake clock while one is set, else the real one.
#include "faketicks.h"

#include <atomic>

extern "C" osd_ticks_t __real__Z13osd_ticks_nowv();
extern "C" osd_ticks_t __real__Z14osd_ticks_ratev();

static std::atomic<bool> fake_active{ false };
static std::atomic<osd_ticks_t> fake_now{ 0 };
static std::atomic<osd_ticks_t> fake_rate{ 0 };

extern "C" osd_ticks_t __wrap__Z13osd_ticks_nowv()
{
	return fake_active.load() ? fake_now.load() : __real__Z13osd_ticks_nowv();
}

extern "C" osd_ticks_t __wrap__Z14osd_ticks_ratev()
{
	return fake_active.load() ? fake_rate.load() : __real__Z14osd_ticks_ratev();
}

fake_ticks::fake_ticks(osd_ticks_t rate, osd_ticks_t start)
{
	fake_rate.store(rate);
	fake_now.store(start);
	fake_active.store(true);
}

fake_ticks::~fake_ticks()
{
	fake_active.store(false);
}

void fake_ticks::advance(osd_ticks_t ticks)
{
	fake_now.fetch_add(ticks);
}

void fake_ticks::set(osd_ticks_t now)
{
	fake_now.store(now);
}
