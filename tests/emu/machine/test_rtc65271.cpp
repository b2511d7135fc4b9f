// The RTC-65271: the time in BCD and binary, 12- and 24-hour form, the
// flags of register C and the interrupt line, register D, and the extended
// RAM behind its page register.
#include "chipmachine.h"

#include "emu/machine.h"
#include "emu/machine/rtc65271.h"
#include "emu/mconfig.h"

namespace {

// Logs each call as an "irq" event with the level, so a test can check both the order of changes
// and that none came.
void rtc_irq(running_device *, int state) { chip_events.push_back({ "irq", state }); }
const rtc65271_config rtc_intf = { rtc_irq };

MCONFIG_START(rtc_tokens)
	MCONFIG_RTC65271_ADD("ide_rtc", rtc_intf)
MCONFIG_END

struct rtc65271_fixture : ::testing::Test
{
	chip_machine m{ rtc_tokens };
	running_device *rtc = m.device("ide_rtc");

	// Selects the register at offset 0, then reads it at an odd offset. With n = 12 the read also
	// clears the flags of register C, so a second call gives a different answer.
	uint8_t reg(int n)
	{
		rtc65271_w(rtc, 0, 0, uint8_t(n));
		return rtc65271_rtc_r(rtc, 1);
	}
	void set(int n, uint8_t v)
	{
		rtc65271_w(rtc, 0, 0, uint8_t(n));
		rtc65271_w(rtc, 0, 1, v);
	}
	void half_second() { m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 2)); }
};

TEST_F(rtc65271_fixture, StartsFromTheMachinesStartTimeInBcd)
{
	system_time now;
	// No time has been run yet, so the registers must still hold the base time.
	machine_get_base_datetime(rtc->machine, &now);
	const system_time_tm &t = now.local_time;
	// Tens go in the high nibble: 59 gives 5 << 4 | 9 = 0x59.
	auto bcd = [](int v) { return (v / 10) << 4 | v % 10; };
	EXPECT_EQ(reg(0), bcd(t.second));
	EXPECT_EQ(reg(2), bcd(t.minute));
	EXPECT_EQ(reg(4), bcd(t.hour));
	EXPECT_EQ(reg(7), bcd(t.mday));
	EXPECT_EQ(reg(8), bcd(t.month + 1));
	EXPECT_EQ(reg(9), bcd(t.year % 100));
	rtc65271_w(rtc, 0, 0, 9);
	EXPECT_EQ(rtc65271_rtc_r(rtc, 0), 9) << "bit 0 clear reads the register address";
}

TEST_F(rtc65271_fixture, CountsInEachForm)
{
	// In the 12-hour rows bit 7 of the hour marks PM: 0x92 is 0x80 | 0x12, noon, and plain 0x12 is
	// midnight. The weekday runs from 1 to 7 and wraps. Only the first seven elements of each
	// array are used.
	struct { const char *what; uint8_t b; uint8_t from[8]; int seconds; uint8_t to[8]; } rows[] = {
		// B, then sec min hour wday day month year as the registers show them
		{ "BCD carry into the hour", 0x82, { 0x59, 0x59, 0x09, 1, 0x14, 0x06, 0x90 }, 1, { 0x00, 0x00, 0x10, 1, 0x14, 0x06, 0x90 } },
		{ "BCD year's end", 0x82, { 0x59, 0x59, 0x23, 7, 0x31, 0x12, 0x99 }, 1, { 0x00, 0x00, 0x00, 1, 0x01, 0x01, 0x00 } },
		{ "binary leap day", 0x86, { 59, 59, 23, 3, 28, 2, 24 }, 1, { 0, 0, 0, 4, 29, 2, 24 } },
		{ "binary 28 February", 0x86, { 59, 59, 23, 3, 28, 2, 23 }, 1, { 0, 0, 0, 4, 1, 3, 23 } },
		{ "12-hour 11 AM to 12 PM", 0x80, { 0x59, 0x59, 0x11, 2, 0x03, 0x03, 0x03 }, 1, { 0x00, 0x00, 0x92, 2, 0x03, 0x03, 0x03 } },
		{ "12-hour 12 PM to 1 PM", 0x80, { 0x59, 0x59, 0x92, 2, 0x03, 0x03, 0x03 }, 1, { 0x00, 0x00, 0x81, 2, 0x03, 0x03, 0x03 } },
		{ "12-hour 11 PM to 12 AM", 0x80, { 0x59, 0x59, 0x91, 2, 0x03, 0x03, 0x03 }, 1, { 0x00, 0x00, 0x12, 3, 0x04, 0x03, 0x03 } },
	};
	// Registers 1, 3 and 5 are left out because they hold the alarm time.
	static const int regs[7] = { 0, 2, 4, 6, 7, 8, 9 };
	// Moves to the middle of a second, so that each one-second run below crosses exactly one
	// update and no check falls on the boundary.
	half_second();
	for (const auto &row : rows)
	{
		set(11, row.b);   // SET: stopped while the time is written
		for (int i = 0; i < 7; i++)
			set(regs[i], row.from[i]);
		set(11, uint8_t(row.b & 0x7f));
		m.run_for(attotime_make(row.seconds, 0));
		for (int i = 0; i < 7; i++)
			EXPECT_EQ(reg(regs[i]), row.to[i]) << row.what << " register " << regs[i];
	}
	set(11, 0x82);
	const uint8_t sec = reg(0);
	m.run_for(attotime_make(3, 0));
	EXPECT_EQ(reg(0), sec) << "SET stops the count";
}

TEST_F(rtc65271_fixture, FlagsAndTheInterruptLine)
{
	half_second();
	EXPECT_EQ(reg(12), 0x00);
	m.run_for(attotime_make(1, 0));
	EXPECT_EQ(reg(12), 0x10) << "the update flag without its enable: no IRQ bit";
	// The read above cleared the update flag, so this second sets it again and leaves it pending
	// for the enable below.
	m.run_for(attotime_make(1, 0));
	EXPECT_TRUE(chip_events.empty());
	set(11, 0x12);   // UIE
	EXPECT_EQ(chip_values("irq"), std::vector<int>{ 1 }) << "a pending flag reaches the line when enabled";
	EXPECT_EQ(reg(12), 0x90);
	EXPECT_EQ(chip_values("irq"), (std::vector<int>{ 1, 0 })) << "reading C clears it";
	EXPECT_EQ(reg(12), 0x00);

	// the alarm at a given second, the others don't care
	set(11, 0x22);   // AIE only
	chip_events.clear();
	const int sec = reg(0);
	// Decodes the BCD second and adds 2, wrapping at the minute: 0x58 gives 58 + 2 = 60, so 0.
	const int next = ((sec >> 4) * 10 + (sec & 15) + 2) % 60;
	set(1, uint8_t((next / 10) << 4 | next % 10));
	set(3, 0xC0);
	set(5, 0xFF);
	// One second short of the alarm. The update flag is set here too, but its enable is off and
	// the line stays quiet.
	m.run_for(attotime_make(1, 0));
	EXPECT_TRUE(chip_events.empty());
	m.run_for(attotime_make(1, 0));
	EXPECT_EQ(chip_values("irq"), std::vector<int>{ 1 });
	// 0x80 is the IRQ bit, 0x20 the alarm flag and 0x10 the update flag, which is set even without
	// its enable.
	EXPECT_EQ(reg(12) & 0xB0, 0xB0);

	// periodic: rate 15 is 2 Hz
	set(11, 0x42);
	set(10, 0x2F);
	chip_events.clear();
	reg(12);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 4));
	// The read of C comes after the list was cleared and may itself lower the line, so a last
	// event of 0 is accepted as well as none.
	EXPECT_TRUE(chip_events.empty() || chip_values("irq").back() == 0);
	// Now 3/4 s in all, past one full period of 1/2 s.
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 2));
	EXPECT_EQ(reg(12) & 0xC0, 0xC0);

	// register D: returns and becomes 0x80; C and D ignore writes
	set(13, 0x00);
	EXPECT_EQ(reg(13), 0x80);
	EXPECT_EQ(reg(13), 0x80);
	set(20, 0x5A);
	EXPECT_EQ(reg(20), 0x5A) << "the RAM of the register file";
}

TEST_F(rtc65271_fixture, ExtendedRamThroughItsPage)
{
	// The step of 127 visits only the first and the last page.
	for (int page = 0; page < 128; page += 127)
	{
		rtc65271_w(rtc, 1, 0x20, uint8_t(page | 0x80));   // bit 7 is dropped
		EXPECT_EQ(rtc65271_xram_r(rtc, 0x20), page);
		for (int i = 0; i < 32; i++)
			rtc65271_w(rtc, 1, i, uint8_t(page + i));
	}
	rtc65271_w(rtc, 1, 0x20, 0);
	EXPECT_EQ(rtc65271_xram_r(rtc, 5), 5);
	// 0x45 has bit 5 clear, so it reaches the RAM and not the page register: 0x45 & 31 = 5.
	EXPECT_EQ(rtc65271_xram_r(rtc, 0x45), 5) << "offset AND 31 inside the page";
	rtc65271_w(rtc, 1, 0x20, 127);
	// Byte 127 * 32 + 31 = 4095.
	EXPECT_EQ(rtc65271_xram_r(rtc, 31), 127 + 31) << "the last byte of 4 KB";
	rtc65271_w(rtc, 1, 0x20, 1);
	EXPECT_EQ(rtc65271_xram_r(rtc, 0), 0) << "an untouched page";
	m.save();
	rtc65271_w(rtc, 1, 0x20, 127);
	rtc65271_w(rtc, 1, 31, 0);
	m.load();
	// Selects the page again, so the check rests on the RAM contents alone and not on the restored
	// page register.
	rtc65271_w(rtc, 1, 0x20, 127);
	EXPECT_EQ(rtc65271_xram_r(rtc, 31), 127 + 31) << "the extended RAM is in the save state";
}

} // anonymous namespace
