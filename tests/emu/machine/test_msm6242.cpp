// The MSM6242 clock: the machine's start time in its registers, the count
// with its carries in both hour forms, HOLD, STOP and the 30-second adjust.
#include "chipmachine.h"

#include "emu/machine.h"
#include "emu/machine/msm6242.h"
#include "emu/mconfig.h"

namespace {

// Checks a clock chip through its digit registers. Tests handle whole times as clock_regs:
// write_clock splits them into digits, the machine runs some seconds, and read_clock gathers them
// again for one comparison. The hour digits stay raw because the tens register also carries the PM
// bit in the 12-hour form. The counting tests first run half a second, so that later whole-second
// runs end midway between two ticks.
MCONFIG_START(rtc_tokens)
	MCONFIG_DEVICE_ADD("rtc", MSM6242, 32768)
MCONFIG_END

// seconds .. years as two-digit numbers, then the day of the week; the
// hours as their raw tens and units
struct clock_regs
{
	int sec, min, h10, h1, day, month, year, weekday;
	bool operator==(const clock_regs &o) const
	{
		return sec == o.sec && min == o.min && h10 == o.h10 && h1 == o.h1 && day == o.day && month == o.month &&
		       year == o.year && weekday == o.weekday;
	}
};
// Lets a failed EXPECT_EQ print both clocks; h10 is shown raw, so 12 PM begins with 52.
std::ostream &operator<<(std::ostream &out, const clock_regs &c)
{
	return out << c.h10 << c.h1 << ":" << c.min << ":" << c.sec << " " << c.day << "/" << c.month << "/" << c.year
	           << " w" << c.weekday;
}

// The units digit sits at reg and the tens at reg + 1, so 59 seconds is 9 in register 0 and 5 in
// register 1.
int get2(running_device *d, int reg) { return msm6242_r(d, reg + 1) * 10 + msm6242_r(d, reg); }
void set2(running_device *d, int reg, int value)
{
	msm6242_w(d, reg, uint8_t(value % 10));
	msm6242_w(d, reg + 1, uint8_t(value / 10));
}

clock_regs read_clock(running_device *d)
{
	return { get2(d, 0), get2(d, 2), msm6242_r(d, 5), msm6242_r(d, 4), get2(d, 6), get2(d, 8), get2(d, 10),
		     msm6242_r(d, 12) };
}

void write_clock(running_device *d, const clock_regs &c)
{
	set2(d, 0, c.sec);
	set2(d, 2, c.min);
	msm6242_w(d, 5, uint8_t(c.h10));
	msm6242_w(d, 4, uint8_t(c.h1));
	set2(d, 6, c.day);
	set2(d, 8, c.month);
	set2(d, 10, c.year);
	msm6242_w(d, 12, uint8_t(c.weekday));
}

struct msm6242_fixture : ::testing::Test
{
	chip_machine m{ rtc_tokens };
	running_device *rtc = m.device("rtc");
	void run_seconds(int n) { m.run_for(attotime_make(n, 0)); }
};

TEST_F(msm6242_fixture, StartsFromTheMachinesStartTime)
{
	system_time now;
	machine_get_base_datetime(rtc->machine, &now);
	const system_time_tm &t = now.local_time;
	// The month in system_time counts from 0 and the chip's from 1; the year keeps only its last
	// two digits.
	const clock_regs expected = { t.second, t.minute, t.hour / 10, t.hour % 10, t.mday, t.month + 1, t.year % 100,
		                          t.weekday };
	EXPECT_EQ(read_clock(rtc), expected);
	EXPECT_EQ(msm6242_r(rtc, 15), 0x04);   // 24-hour form
	// Half a second falls short of the first tick, so nothing may change yet.
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 2));
	EXPECT_EQ(read_clock(rtc), expected);
}

TEST_F(msm6242_fixture, CountsWithItsCarries)
{
	struct { const char *what; uint8_t cf; clock_regs from; int seconds; clock_regs to; } rows[] = {
		{ "a second", 0x4, { 5, 10, 1, 3, 14, 6, 90, 2 }, 3, { 8, 10, 1, 3, 14, 6, 90, 2 } },
		{ "into the next hour", 0x4, { 59, 59, 0, 9, 14, 6, 90, 2 }, 1, { 0, 0, 1, 0, 14, 6, 90, 2 } },
		{ "the year's end", 0x4, { 59, 59, 2, 3, 31, 12, 99, 6 }, 1, { 0, 0, 0, 0, 1, 1, 0, 0 } },
		{ "30 April", 0x4, { 59, 59, 2, 3, 30, 4, 91, 1 }, 1, { 0, 0, 0, 0, 1, 5, 91, 2 } },
		{ "28 February", 0x4, { 59, 59, 2, 3, 28, 2, 23, 1 }, 1, { 0, 0, 0, 0, 1, 3, 23, 2 } },
		{ "28 February, leap year", 0x4, { 59, 59, 2, 3, 28, 2, 24, 1 }, 1, { 0, 0, 0, 0, 29, 2, 24, 2 } },
		{ "11 AM to 12 PM", 0x0, { 59, 59, 1, 1, 3, 3, 3, 3 }, 1, { 0, 0, 4 | 1, 2, 3, 3, 3, 3 } },
		{ "12 PM to 1 PM", 0x0, { 59, 59, 4 | 1, 2, 3, 3, 3, 3 }, 1, { 0, 0, 4, 1, 3, 3, 3, 3 } },
		{ "11 PM to 12 AM", 0x0, { 59, 59, 4 | 1, 1, 3, 3, 3, 3 }, 1, { 0, 0, 1, 2, 4, 3, 3, 4 } },
		{ "12 AM to 1 AM", 0x0, { 59, 59, 1, 2, 3, 3, 3, 3 }, 1, { 0, 0, 0, 1, 3, 3, 3, 3 } },
	};
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 2));   // half-way between two seconds
	for (const auto &row : rows)
	{
		// The hour form goes in before the digits, which are given in that form. With 4 as the PM
		// bit, 12 PM is 5 and 2. The date moves on from 11 PM to 12 AM, not from 12 AM to 1 AM.
		msm6242_w(rtc, 15, row.cf);
		write_clock(rtc, row.from);
		run_seconds(row.seconds);
		EXPECT_EQ(read_clock(rtc), row.to) << row.what;
	}
}

TEST_F(msm6242_fixture, HoldStopAndThirtySecondAdjust)
{
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 2));
	write_clock(rtc, { 10, 20, 0, 8, 1, 1, 1, 1 });
	msm6242_w(rtc, 13, 0x01);            // HOLD
	EXPECT_EQ(msm6242_r(rtc, 13), 0x01); // not BUSY
	run_seconds(3);
	EXPECT_EQ(get2(rtc, 0), 10);
	// Three seconds went by under HOLD but only one is made up: 10 becomes 11, not 13.
	msm6242_w(rtc, 13, 0x00);            // the second that passed is counted
	EXPECT_EQ(get2(rtc, 0), 11);
	run_seconds(2);
	EXPECT_EQ(get2(rtc, 0), 13);

	// Seconds under STOP are lost with no catch-up, so the count stays at 13. Bit 2 is written
	// along to keep the 24-hour form.
	msm6242_w(rtc, 15, 0x04 | 0x02);     // STOP
	run_seconds(5);
	EXPECT_EQ(get2(rtc, 0), 13);
	msm6242_w(rtc, 15, 0x04);
	run_seconds(1);
	EXPECT_EQ(get2(rtc, 0), 14);

	msm6242_w(rtc, 13, 0x08);            // 30-second adjust, below 30: down
	EXPECT_EQ(get2(rtc, 0), 0);
	EXPECT_EQ(get2(rtc, 2), 20);
	set2(rtc, 0, 45);
	msm6242_w(rtc, 13, 0x08);            // 30 or more: up to the next minute
	EXPECT_EQ(get2(rtc, 0), 0);
	EXPECT_EQ(get2(rtc, 2), 21);
	EXPECT_EQ(msm6242_r(rtc, 13), 0x00); // the adjust bit does not stay
	EXPECT_EQ(msm6242_r(rtc, 0x1f), 0x04);   // registers AND 0x0F: CF, 24-hour
}

} // namespace
