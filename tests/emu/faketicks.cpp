// The wrapped OS tick and sleep routines: the fake clock while it is on,
// else the real ones.
#include "faketicks.h"

extern "C" osd_ticks_t __real__Z13osd_ticks_nowv();
extern "C" osd_ticks_t __real__Z14osd_ticks_ratev();
extern "C" void __real__Z9osd_sleepm(osd_ticks_t duration);

namespace fakeclock {

std::atomic<bool> on{ false };
std::atomic<osd_ticks_t> now{ 0 };
std::atomic<osd_ticks_t> rate{ 0 };
osd_ticks_t read_cost;
osd_ticks_t oversleep;
std::vector<sleep_call> sleeps;

} // namespace fakeclock

extern "C" osd_ticks_t __wrap__Z13osd_ticks_nowv()
{
	if (!fakeclock::on.load())
		return __real__Z13osd_ticks_nowv();
	return fakeclock::now.fetch_add(fakeclock::read_cost);
}

extern "C" osd_ticks_t __wrap__Z14osd_ticks_ratev()
{
	return fakeclock::on.load() ? fakeclock::rate.load() : __real__Z14osd_ticks_ratev();
}

extern "C" void __wrap__Z9osd_sleepm(osd_ticks_t duration)
{
	if (!fakeclock::on.load())
		return __real__Z9osd_sleepm(duration);
	fakeclock::sleeps.push_back({ fakeclock::now.load(), duration });
	fakeclock::now.fetch_add(duration + fakeclock::oversleep);
}

fake_ticks::fake_ticks(osd_ticks_t rate, osd_ticks_t start)
{
	fakeclock::rate.store(rate);
	fakeclock::now.store(start);
	fakeclock::read_cost = 0;
	fakeclock::oversleep = 0;
	fakeclock::sleeps.clear();
	fakeclock::on.store(true);
}

fake_ticks::~fake_ticks()
{
	fakeclock::on.store(false);
}

void fake_ticks::advance(osd_ticks_t ticks)
{
	fakeclock::now.fetch_add(ticks);
}

void fake_ticks::set(osd_ticks_t now)
{
	fakeclock::now.store(now);
}
