// The MM58274C clock: the start time in the interface's form, the count with
// its carries in both hour forms and the leap-year counter, the stop bit,
// the flags of the control register and the interrupt timer.
#include "chipmachine.h"

#include "emu/machine.h"
#include "emu/machine/mm58274c.h"
#include "emu/mconfig.h"

namespace {

// The first value picks the hour form and the second the weekday numbering. With 0 and 1 the chip
// starts in 12-hour form and machine weekday 0 reads as 7; with 1 and 0 it starts in 24-hour form
// and weekday 0 reads as 1.
const mm58274c_interface clock12 = { 0, 1 };
const mm58274c_interface clock24 = { 1, 0 };

MCONFIG_START(rtc_tokens)
	MCONFIG_DEVICE_ADD("clock12", MM58274C, 0)
	MCONFIG_DEVICE_CONFIG(clock12)
	MCONFIG_DEVICE_ADD("clock24", MM58274C, 0)
	MCONFIG_DEVICE_CONFIG(clock24)
MCONFIG_END

int get2(running_device *d, int reg) { return mm58274c_r(d, reg + 1) * 10 + mm58274c_r(d, reg); }
// The units digit goes to the lower register and the tens to the next, so 59 stores 9 then 5. Only
// values from 0 to 99 fit.
void set2(running_device *d, int reg, int value)
{
	mm58274c_w(d, reg, uint8_t(value % 10));
	mm58274c_w(d, reg + 1, uint8_t(value / 10));
}

// seconds, minutes, hours, day, month, year, weekday, clock setting
struct clock_regs
{
	// The setting packs three things: bit 0 is PM, bit 1 the 24-hour form, and bits 2 and 3 the
	// years since a leap year. 2 | 12 is therefore 24-hour form, three years on.
	int sec, min, hour, day, month, year, weekday, setting;
	bool operator==(const clock_regs &o) const
	{
		return sec == o.sec && min == o.min && hour == o.hour && day == o.day && month == o.month && year == o.year &&
		       weekday == o.weekday && setting == o.setting;
	}
};
// GoogleTest prints both sides of a failed EXPECT_EQ through this operator.
std::ostream &operator<<(std::ostream &out, const clock_regs &c)
{
	return out << c.hour << ":" << c.min << ":" << c.sec << " " << c.day << "/" << c.month << "/" << c.year << " w"
	           << c.weekday << " s" << c.setting;
}

// Control bit 1 must be clear here, or register 15 gives the interrupt register instead of the
// clock setting.
clock_regs read_clock(running_device *d)
{
	return { get2(d, 2), get2(d, 4), get2(d, 6), get2(d, 8), get2(d, 10), get2(d, 12), mm58274c_r(d, 14),
		     mm58274c_r(d, 15) };
}

void write_clock(running_device *d, const clock_regs &c)
{
	set2(d, 2, c.sec);
	set2(d, 4, c.min);
	set2(d, 6, c.hour);
	set2(d, 8, c.day);
	set2(d, 10, c.month);
	set2(d, 12, c.year);
	mm58274c_w(d, 14, uint8_t(c.weekday));
	mm58274c_w(d, 15, uint8_t(c.setting));
}

struct mm58274c_fixture : ::testing::Test
{
	// The machine must stay declared before the two device pointers, because their initializers
	// call it.
	chip_machine m{ rtc_tokens };
	running_device *c12 = m.device("clock12");
	running_device *c24 = m.device("clock24");
	// Whole seconds are split off so the attosecond part stays below one second: 25 becomes 2 s
	// and 5 tenths.
	void run_tenths(int n) { m.run_for(attotime_make(n / 10, (n % 10) * (ATTOSECONDS_PER_SECOND / 10))); }
	// half-way between two counts, so that no run ends on one
	void SetUp() override { m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 20)); }
};

TEST_F(mm58274c_fixture, StartsFromTheMachinesTimeInTheInterfacesForm)
{
	system_time now;
	machine_get_base_datetime(c12->machine, &now);
	const system_time_tm &t = now.local_time;
	const int leap = (t.year % 4) << 2;
	const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
	EXPECT_EQ(read_clock(c12), (clock_regs{ t.second, t.minute, hour12, t.mday, t.month + 1, t.year % 100,
	                                        (t.weekday + 6) % 7 + 1, leap | (t.hour >= 12 ? 1 : 0) }));
	EXPECT_EQ(read_clock(c24), (clock_regs{ t.second, t.minute, t.hour, t.mday, t.month + 1, t.year % 100,
	                                        t.weekday + 1, leap | 2 }));
}

TEST_F(mm58274c_fixture, CountsWithItsCarries)
{
	// All rows run on the 24-hour device; a setting with bit 1 clear switches it to 12-hour form.
	// At the year's end the leap counter steps from 1 to 2 (4 to 8) while the year wraps from 99
	// to 0. Midnight also moves the day and weekday, as in 11 PM to 12 AM.
	struct { const char *what; clock_regs from; int tenths; clock_regs to; } rows[] = {
		{ "seconds", { 5, 10, 13, 14, 6, 90, 2, 2 }, 30, { 8, 10, 13, 14, 6, 90, 2, 2 } },
		{ "into the next hour", { 59, 59, 9, 14, 6, 90, 2, 2 }, 10, { 0, 0, 10, 14, 6, 90, 2, 2 } },
		{ "the year's end", { 59, 59, 23, 31, 12, 99, 7, 2 | 4 }, 10, { 0, 0, 0, 1, 1, 0, 1, 2 | 8 } },
		{ "30 April", { 59, 59, 23, 30, 4, 91, 1, 2 | 4 }, 10, { 0, 0, 0, 1, 5, 91, 2, 2 | 4 } },
		{ "28 February", { 59, 59, 23, 28, 2, 23, 1, 2 | 12 }, 10, { 0, 0, 0, 1, 3, 23, 2, 2 | 12 } },
		{ "28 February, leap year", { 59, 59, 23, 28, 2, 24, 1, 2 }, 10, { 0, 0, 0, 29, 2, 24, 2, 2 } },
		{ "11 AM to 12 PM", { 59, 59, 11, 3, 3, 3, 3, 0 }, 10, { 0, 0, 12, 3, 3, 3, 3, 1 } },
		{ "12 PM to 1 PM", { 59, 59, 12, 3, 3, 3, 3, 1 }, 10, { 0, 0, 1, 3, 3, 3, 3, 1 } },
		{ "11 PM to 12 AM", { 59, 59, 11, 3, 3, 3, 3, 1 }, 10, { 0, 0, 12, 4, 3, 3, 4, 0 } },
	};
	for (const auto &row : rows)
	{
		mm58274c_w(c24, 0, 0x04);   // stopped: the tenths start from 0
		write_clock(c24, row.from);
		mm58274c_w(c24, 0, 0x00);
		run_tenths(row.tenths);
		EXPECT_EQ(read_clock(c24), row.to) << row.what;
	}
}

TEST_F(mm58274c_fixture, StopTenthsAndTheDataChangedFlag)
{
	mm58274c_w(c24, 0, 0x04);
	EXPECT_EQ(mm58274c_r(c24, 1), 0);
	const int sec = get2(c24, 2);
	run_tenths(25);
	EXPECT_EQ(get2(c24, 2), sec) << "stopped";
	// This read discards any change flag left from before the stop, so the next one shows only
	// what happened since.
	mm58274c_r(c24, 0);
	EXPECT_EQ(mm58274c_r(c24, 0), 0x00) << "nothing changed";
	mm58274c_w(c24, 0, 0x00);
	run_tenths(3);
	EXPECT_EQ(mm58274c_r(c24, 1), 3);
	EXPECT_EQ(mm58274c_r(c24, 0), 0x08) << "data changed";
	EXPECT_EQ(mm58274c_r(c24, 0), 0x00) << "cleared by the read";
	mm58274c_w(c24, 1, 7);
	EXPECT_EQ(mm58274c_r(c24, 1), 3) << "the tenths cannot be written";
}

TEST_F(mm58274c_fixture, InterruptOnceOrRepeated)
{
	mm58274c_w(c24, 0, 0x02 | 0x01);   // interrupt register selected, interrupts stopped
	// The low bits choose the interval and bit 3 makes it repeat.
	mm58274c_w(c24, 15, 0x03);         // one second, once
	EXPECT_EQ(mm58274c_r(c24, 15), 0x03);
	mm58274c_w(c24, 0, 0x02);          // start
	run_tenths(9);
	EXPECT_EQ(mm58274c_r(c24, 0) & 1, 0);
	run_tenths(2);
	EXPECT_EQ(mm58274c_r(c24, 0) & 1, 1);
	run_tenths(20);
	EXPECT_EQ(mm58274c_r(c24, 0) & 1, 0) << "once only";
	mm58274c_w(c24, 15, 0x08 | 0x02);  // every half second
	for (int n = 0; n < 3; n++)
	{
		// The interrupts fall due at 5, 10 and 15 tenths, and the checks come at 6, 11 and 16.
		// Each read clears the flag, so every pass needs a fresh interrupt.
		run_tenths(n == 0 ? 6 : 5);
		EXPECT_EQ(mm58274c_r(c24, 0) & 1, 1) << n;
	}
	mm58274c_w(c24, 0, 0x00);
	EXPECT_EQ(mm58274c_r(c24, 15) & 2, 2) << "interrupt select 0: the clock setting";
}

} // namespace
