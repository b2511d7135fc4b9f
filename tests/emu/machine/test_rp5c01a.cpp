// The RP5C01A clock: its four banks and RAM, the count, the alarm and its
// reset.
#include "chipmachine.h"

#include "emu/machine/rp5c01a.h"
#include "emu/mconfig.h"

namespace {

// Counts calls whatever the level, so a fall and a rise of the alarm line each add one.
int alarm_changes = 0;
void on_alarm(running_device *, int) { alarm_changes++; }
const rp5c01a_interface rtc_intf = { DEVCB_LINE(on_alarm) };

MCONFIG_START(rtc_tokens)
	MCONFIG_RP5C01A_ADD("rtc", 32768, rtc_intf)
MCONFIG_END

struct rp5c01a_fixture : ::testing::Test
{
	chip_machine m{ rtc_tokens };
	running_device *rtc = m.device("rtc");
	int get2(int reg) { return rp5c01a_r(rtc, reg + 1) * 10 + rp5c01a_r(rtc, reg); }
	void set2(int reg, int v)
	{
		rp5c01a_w(rtc, reg, uint8_t(v % 10));
		rp5c01a_w(rtc, reg + 1, uint8_t(v / 10));
	}
	// Writing register 13 replaces the enables and the bank together, so upper must repeat the
	// enables to keep: 0x08 runs the timer, 0x0c also enables the alarm, 0x00 stops both.
	void bank(int b, uint8_t upper = 0x08) { rp5c01a_w(rtc, 13, uint8_t(upper | b)); }
	void seconds(int n) { m.run_for(attotime_make(n, 0)); }
	// Runs after the machine is built, so calls made during its start are not counted.
	void SetUp() override { alarm_changes = 0; }
};

TEST_F(rp5c01a_fixture, BanksKeepTimeAlarmAndTwoRamBlocksApart)
{
	EXPECT_EQ(rp5c01a_r(rtc, 13), 0x08) << "timer enabled, bank 0";
	for (int b = 0; b < 4; b++)
	{
		bank(b);
		// Register 2 gets 2, 5, 8 and 11 in banks 0 to 3, so storage shared between banks would
		// show. The upper four bits are written as ones and must not read back.
		for (int reg = 2; reg < 13; reg++)
			rp5c01a_w(rtc, reg, uint8_t(0xf0 | ((b * 3 + reg) & 0x0f)));
	}
	for (int b = 0; b < 4; b++)
	{
		bank(b);
		for (int reg = 2; reg < 13; reg++)
			EXPECT_EQ(rp5c01a_r(rtc, reg), (b * 3 + reg) & 0x0f) << "bank " << b << " register " << reg;
	}
	bank(1);
	EXPECT_EQ(rp5c01a_r(rtc, 1), 0) << "the adjust register reads 0";
	rp5c01a_w(rtc, 14, 0x0f);
	EXPECT_EQ(rp5c01a_r(rtc, 14), 0) << "TEST is write only";
	EXPECT_EQ(rp5c01a_r(rtc, 0x1d), 0x09) << "the register is the offset's low four bits";
}

TEST_F(rp5c01a_fixture, CountsOnlyWithTheTimerEnabled)
{
	bank(0);
	set2(0, 58);
	set2(2, 59);
	set2(4, 23);
	set2(7, 28);
	set2(9, 2);
	bank(1);
	rp5c01a_w(rtc, 11, 0);   // a leap year
	bank(0);
	seconds(2);
	EXPECT_EQ(get2(0), 0);
	EXPECT_EQ(get2(4), 0);
	EXPECT_EQ(get2(7), 29);
	bank(0, 0x00);
	seconds(5);
	EXPECT_EQ(get2(0), 0) << "stopped";
}

TEST_F(rp5c01a_fixture, AlarmFallsOnTheMatchingMinuteUntilReset)
{
	bank(0);
	set2(0, 59);
	set2(2, 14);
	set2(4, 9);
	rp5c01a_w(rtc, 6, 3);
	set2(7, 12);
	bank(1);
	set2(2, 15);
	set2(4, 9);
	rp5c01a_w(rtc, 6, 3);
	set2(7, 12);
	bank(0);   // alarm disabled
	seconds(1);
	EXPECT_EQ(rp5c01a_alarm_r(rtc), 1) << "the alarm is disabled";

	// The first pass left the clock at 09:15:00, so it goes back to 09:14:59 to enter the matching
	// minute again, this time with the alarm enabled.
	bank(0);
	set2(0, 59);
	set2(2, 14);
	bank(0, 0x0c);
	seconds(1);
	EXPECT_EQ(rp5c01a_alarm_r(rtc), 0);
	EXPECT_EQ(alarm_changes, 1);
	seconds(1);
	EXPECT_EQ(rp5c01a_alarm_r(rtc), 0) << "held";
	rp5c01a_w(rtc, 15, 0x01);
	EXPECT_EQ(rp5c01a_alarm_r(rtc), 1);
	bank(1, 0x0c);
	EXPECT_EQ(get2(2), 0) << "the alarm reset clears the alarm registers";
	EXPECT_EQ(get2(4), 0);
}

} // namespace
