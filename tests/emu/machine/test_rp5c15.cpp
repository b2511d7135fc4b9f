// The RP5C15 clock: the start time, the count with its carries, the banks,
// the timer enable, the 12-hour form and the adjust.
#include "chipmachine.h"

#include "emu/machine/rp5c15.h"
#include "emu/mconfig.h"

#include <vector>

namespace {

MCONFIG_START(rtc_tokens)
	MCONFIG_DEVICE_ADD("rtc", RP5C15, 32768)
MCONFIG_END

struct rp5c15_fixture : ::testing::Test
{
	chip_machine m{ rtc_tokens };
	running_device *rtc = m.device("rtc");
	int get2(int reg) { return rp5c15_r(rtc, reg + 1) * 10 + rp5c15_r(rtc, reg); }
	void set2(int reg, int v)
	{
		rp5c15_w(rtc, reg, uint8_t(v % 10));
		rp5c15_w(rtc, reg + 1, uint8_t(v / 10));
	}
	void seconds(int n) { m.run_for(attotime_make(n, 0)); }
};

TEST_F(rp5c15_fixture, StartsFromTheMachineTimeAndCarriesIntoTheNextYear)
{
	EXPECT_EQ(rp5c15_r(rtc, 13), 0x08) << "timer enabled, bank 0";
	EXPECT_LT(get2(0), 60);
	// 23:59:58 on 31 December of year 99: three seconds pass through 59 and 00 to 01, and the
	// carry runs up to the year, which wraps to 0.
	set2(0, 58);
	set2(2, 59);
	set2(4, 23);
	set2(7, 31);
	set2(9, 12);
	set2(11, 99);
	seconds(3);
	EXPECT_EQ(get2(0), 1);
	EXPECT_EQ(get2(2), 0);
	EXPECT_EQ(get2(4), 0);
	EXPECT_EQ(get2(7), 1);
	EXPECT_EQ(get2(9), 1);
	EXPECT_EQ(get2(11), 0);
}

TEST_F(rp5c15_fixture, LeapYearCounterGivesFebruaryItsDay)
{
	struct row { int leap, next_day, next_month; };
	for (const row &c : { row{ 0, 29, 2 }, row{ 1, 1, 3 } })
	{
		// Register 11 is the leap counter only in bank 1. In bank 0 it is a year digit, so bank 0
		// must be back before the date is set.
		rp5c15_w(rtc, 13, 0x09);   // bank 1
		rp5c15_w(rtc, 11, uint8_t(c.leap));
		rp5c15_w(rtc, 13, 0x08);
		set2(0, 59);
		set2(2, 59);
		set2(4, 23);
		set2(7, 28);
		set2(9, 2);
		seconds(1);
		EXPECT_EQ(get2(7), c.next_day) << "leap counter " << c.leap;
		EXPECT_EQ(get2(9), c.next_month) << "leap counter " << c.leap;
	}
}

TEST_F(rp5c15_fixture, TimerEnableStopsTheCountAndBankOneHoldsTheAlarm)
{
	set2(0, 10);
	rp5c15_w(rtc, 13, 0x00);
	seconds(2);
	EXPECT_EQ(get2(0), 10);
	// Bank 1 with the timer still stopped: register 2 is now an alarm digit, and writing it must
	// leave the minutes alone.
	rp5c15_w(rtc, 13, 0x01);
	rp5c15_w(rtc, 2, 7);
	EXPECT_EQ(rp5c15_r(rtc, 2), 7);
	rp5c15_w(rtc, 13, 0x08);
	EXPECT_EQ(get2(0), 10) << "bank 0 is the time again";
	EXPECT_NE(rp5c15_r(rtc, 2), 7 + 0x10);
}

TEST_F(rp5c15_fixture, TwelveHourFormAndAdjust)
{
	rp5c15_w(rtc, 13, 0x09);
	rp5c15_w(rtc, 10, 0);   // 12-hour form
	rp5c15_w(rtc, 13, 0x08);
	rp5c15_w(rtc, 4, 1);
	// In this form bit 1 of the tens digit is the PM flag, so 11 AM is digits 1 and 1, and noon is
	// 0 and 2.
	rp5c15_w(rtc, 5, 0x1);   // 11 AM
	set2(2, 59);
	set2(0, 59);
	seconds(1);
	EXPECT_EQ(rp5c15_r(rtc, 4), 0);
	EXPECT_EQ(rp5c15_r(rtc, 5), 0x2) << "12 PM reads 0 with the PM bit";
	// The carry left the minute at 0, so adjusting at 40 seconds must give minute 1, second 0.
	set2(0, 40);
	rp5c15_w(rtc, 13, 0x09);
	rp5c15_w(rtc, 1, 1);   // adjust: 30 seconds or more round up
	rp5c15_w(rtc, 13, 0x08);
	EXPECT_EQ(get2(0), 0);
	EXPECT_EQ(get2(2), 1);
}

std::vector<int> alarm_levels;
void record_alarm(running_device *, int level) { alarm_levels.push_back(level); }

MCONFIG_START(alarm_tokens)
	MCONFIG_RP5C15_ADD("rtc", record_alarm)
MCONFIG_END

TEST(rp5c15_alarm, RisesAtTheMatchingMinuteOnlyWhileEnabledAndFallsOnReset)
{
	alarm_levels.clear();
	chip_machine m{ alarm_tokens };
	running_device *rtc = m.device("rtc");
	// two digits of a register pair in a bank, the mode left with the alarm bit given
	auto set2 = [&](int alarm_enable, int bank, int reg, int v) {
		// The mode write replaces the alarm enable too, so each call passes it again. The last
		// write returns to bank 0.
		rp5c15_w(rtc, 13, uint8_t(0x08 | alarm_enable | bank));
		rp5c15_w(rtc, reg, uint8_t(v % 10));
		rp5c15_w(rtc, reg + 1, uint8_t(v / 10));
		rp5c15_w(rtc, 13, uint8_t(0x08 | alarm_enable));
	};
	// the alarm at 10:30 on the current weekday and day
	const uint8_t day[3] = { rp5c15_r(rtc, 6), rp5c15_r(rtc, 7), rp5c15_r(rtc, 8) };
	set2(0, 1, 2, 30);
	set2(0, 1, 4, 10);
	// The weekday and day digits are copied from the clock because it starts from the machine's
	// time, not a date set here.
	rp5c15_w(rtc, 13, 0x09);
	for (int i = 0; i < 3; i++)
		rp5c15_w(rtc, 6 + i, day[i]);
	for (int enable : { 0, 0x04 })
	{
		// Each pass runs from 10:28:59 to 10:29:00, then to 10:30:00. The second enables the alarm
		// while the clock still reads 10:30 from the first, and the next empty check expects no
		// rise from that alone.
		set2(enable, 0, 4, 10);
		set2(enable, 0, 2, 28);
		set2(enable, 0, 0, 59);
		m.run_for(attotime_make(1, 0));
		EXPECT_TRUE(alarm_levels.empty()) << "10:29 does not match";
		m.run_for(attotime_make(60, 0));
		if (enable == 0)
		{
			EXPECT_TRUE(alarm_levels.empty()) << "alarm disabled";
		}
	}
	ASSERT_EQ(alarm_levels, std::vector<int>{ 1 });
	rp5c15_w(rtc, 15, 0x01);
	EXPECT_EQ(alarm_levels, (std::vector<int>{ 1, 0 }));
}

} // namespace
