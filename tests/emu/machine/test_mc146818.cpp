// The MC146818 clock: its registers through each port form, the update
// each second with its flags, both chip types, the NVRAM handler and the
// saved state.
#include "chipmachine.h"

#include "emu/machine.h"
#include "emu/machine/mc146818.h"
#include "emu/mconfig.h"

namespace {

MCONFIG_START(rtc_tokens)
MCONFIG_END

uint8_t rd(int index)
{
	mc146818_port_w(nullptr, 0, uint8_t(index));
	return mc146818_port_r(nullptr, 1);
}
void wr(int index, uint8_t data)
{
	mc146818_port_w(nullptr, 0, uint8_t(index));
	mc146818_port_w(nullptr, 1, data);
}
int bcd(int value) { return ((value / 10) << 4) | (value % 10); }

std::vector<double> irq_edges;   // times in us, rises positive, falls negative
void rtc_irq(running_machine *machine, int state)
{
	const double us = attotime_to_double(timer_current_time(machine)) * 1e6;
	irq_edges.push_back(state ? us : -us);
}

struct rtc_fixture : ::testing::Test
{
	std::unique_ptr<chip_machine> m;
	void boot(int type)
	{
		m = std::make_unique<chip_machine>(rtc_tokens, [type](running_machine *machine) {
			mc146818_init(machine, type);
			mc146818_set_irq_callback(machine, rtc_irq);
		});
		irq_edges.clear();
	}
	// 23:59:58 on 31 December 1999, clock running, in the form of B
	void set_time(uint8_t b)
	{
		wr(11, uint8_t(0x80 | b));
		const uint8_t hours = (b & 0x02) ? 0x23 : 0x91;   // 11 PM in the 12-hour form
		const uint8_t bytes[][2] = { { 0, 0x58 }, { 2, 0x59 }, { 4, hours }, { 7, 0x31 }, { 8, 0x12 }, { 9, 0x99 }, { 50, 0x19 } };
		for (const auto &r : bytes)
			wr(r[0], r[1]);
		wr(11, b);
	}
	system_time host()
	{
		system_time now;
		machine_get_current_datetime(m->tm, &now);
		return now;
	}
};

TEST_F(rtc_fixture, StartsAtTheHostTimeAndCountsSeconds)
{
	boot(MC146818_STANDARD);
	const system_time now = host();
	EXPECT_EQ(rd(0), bcd(now.local_time.second));
	EXPECT_EQ(rd(4), bcd(now.local_time.hour));
	EXPECT_EQ(rd(8), bcd(now.local_time.month + 1));
	EXPECT_EQ(rd(9), bcd(now.local_time.year % 100));
	EXPECT_EQ(rd(50), bcd(now.local_time.year / 100));
	EXPECT_EQ(rd(13), 0x80);
	EXPECT_EQ(rd(12), 0x00);

	// the update flags: UIP for 1/32768 s after each update, C = 0x10 after it
	m->run_until(attotime_make(1, 0));
	EXPECT_EQ(rd(10) & 0x80, 0x80);
	EXPECT_EQ(rd(12), 0x10);
	m->run_until(attotime_make(1, 30000000000000LL));   // 30 us: under 1/32768 s
	EXPECT_EQ(rd(10) & 0x80, 0x80);
	m->run_until(attotime_make(1, 31000000000000LL));
	EXPECT_EQ(rd(10), 0x26);
	EXPECT_EQ(rd(12), 0x10);
	wr(11, 0x82);                       // SET clears the flag and stops the clock
	EXPECT_EQ(rd(12), 0x00);
	wr(0, 0x59);
	wr(2, 0x59);
	wr(4, 0x23);
	wr(6, 0x07);
	wr(7, 0x31);
	wr(8, 0x12);
	wr(9, 0x99);
	wr(50, 0x19);
	m->run_until(attotime_make(3, 0));
	EXPECT_EQ(rd(0), 0x59);
	wr(11, 0x02);
	m->run_until(attotime_make(4, 0));
	const int expected[] = { 0x00, -1, 0x00, -1, 0x00, -1, 0x01, 0x01, 0x01, 0x00 };
	for (int i = 0; i < 10; i++)
	{
		if (expected[i] >= 0)
		{
			EXPECT_EQ(rd(i), expected[i]) << i;
		}
	}
	EXPECT_EQ(rd(50), 0x20);
	EXPECT_EQ(rd(0x80 | 14), rd(14));   // indexes AND 0x7F
}

TEST_F(rtc_fixture, TypeOneCountsYearsFrom2000InBinaryOrBcd)
{
	boot(MC146818_IGNORE_CENTURY);
	const system_time now = host();
	EXPECT_EQ(rd(9), bcd(((now.local_time.year - 2000) % 100 + 100) % 100));
	wr(50, 0x42);                        // no century: plain memory
	wr(11, 0x86);                        // binary
	wr(9, 99);
	wr(8, 12);
	wr(7, 31);
	wr(4, 23);
	wr(2, 59);
	wr(0, 59);
	wr(11, 0x06);
	m->run_for(attotime_make(1, 0));
	EXPECT_EQ(rd(9), 100);               // 2100
	EXPECT_EQ(rd(8), 1);
	EXPECT_EQ(rd(50), 0x42);
	// February of a leap year
	wr(11, 0x86);
	wr(9, 24);
	wr(8, 2);
	wr(7, 28);
	wr(4, 23);
	wr(2, 59);
	wr(0, 59);
	wr(11, 0x06);
	m->run_for(attotime_make(1, 0));
	EXPECT_EQ(rd(7), 29);
}

TEST_F(rtc_fixture, PortFormsReachTheSameRegisters)
{
	boot(MC146818_STANDARD);
	wr(20, 0x5a);
	EXPECT_EQ(mc146818_port16le_r(nullptr, 0, 0x00ff), 20);
	mc146818_port16le_w(nullptr, 0, 21, 0x00ff);
	mc146818_port16le_w(nullptr, 0, 0x6600, 0xff00);
	EXPECT_EQ(rd(21), 0x66);
	mc146818_port64be_w(nullptr, 0, uint64_t(20) << 56, 0xff00000000000000ULL);
	EXPECT_EQ(mc146818_port64be_r(nullptr, 0, 0x00ff000000000000ULL), uint64_t(0x5a) << 48);
	mc146818_port64be_w(nullptr, 0, uint64_t(0x77) << 48, 0x00ff000000000000ULL);
	EXPECT_EQ(rd(20), 0x77);
}

TEST_F(rtc_fixture, NvramKeepsTheBytesAndNoFileTakesTheHostTime)
{
	boot(MC146818_STANDARD);
	wr(11, 0x82);
	wr(0, 0x33);
	wr(30, 0xc3);
	voxa_file *file = nullptr;
	ASSERT_EQ(voxa_file_open("nvram_directory", "rtc.nv", FOPEN_WRITE | FOPEN_CREATE, &file), FILERR_NONE);
	mc146818_nvram_handler(m->tm, file, 1);
	voxa_file_close(file);
	wr(30, 0);
	wr(0, 0);

	ASSERT_EQ(voxa_file_open("nvram_directory", "rtc.nv", FOPEN_READ, &file), FILERR_NONE);
	EXPECT_EQ(voxa_file_size(file), 128u);
	mc146818_nvram_handler(m->tm, file, 0);
	voxa_file_close(file);
	EXPECT_EQ(rd(30), 0xc3);
	EXPECT_EQ(rd(0), 0x33);

	mc146818_nvram_handler(m->tm, nullptr, 0);
	EXPECT_EQ(rd(0), bcd(host().local_time.second));
	EXPECT_EQ(rd(30), 0xc3);             // the memory stays
}

TEST_F(rtc_fixture, PeriodicFlagAndInterruptAtEachRate)
{
	boot(MC146818_STANDARD);
	struct { uint8_t rate; double period_us; } rows[] = {
		{ 0x03, 122.0703125 }, { 0x06, 976.5625 }, { 0x01, 3906.25 }, { 0x02, 7812.5 }, { 0x0f, 500000.0 },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(int(row.rate));
		wr(10, uint8_t(0x20 | row.rate));
		rd(12);
		irq_edges.clear();
		wr(11, 0xc2);                        // periodic interrupt on, updates stopped
		const double start = attotime_to_double(m->now()) * 1e6;
		m->run_for(attotime_make(0, attoseconds_t(row.period_us * 3.5 * 1e12)));
		ASSERT_EQ(irq_edges.size(), 1u);     // held until register C is read
		EXPECT_EQ(rd(12), 0xc0);
		EXPECT_EQ(rd(12), 0x00);             // the read acknowledged it
		ASSERT_EQ(irq_edges.size(), 2u);
		EXPECT_LT(irq_edges[1], 0);
		// the next edges come a period apart
		std::vector<double> rises;
		for (int i = 0; i < 3; i++)
		{
			irq_edges.clear();
			m->run_for(attotime_make(0, attoseconds_t(row.period_us * 1e12)));
			ASSERT_EQ(irq_edges.size(), 1u) << i;
			rises.push_back(irq_edges[0]);
			rd(12);
		}
		EXPECT_NEAR(rises[1] - rises[0], row.period_us, 0.001);
		EXPECT_NEAR(rises[2] - rises[1], row.period_us, 0.001);
		EXPECT_GT(rises[0], start);
		wr(11, 0x82);
	}
	// with the interrupt off register C keeps its plain form
	irq_edges.clear();
	wr(10, 0x26);
	m->run_for(attotime_make(0, 2000000000000000LL));   // 2 ms
	EXPECT_EQ(rd(12), 0x00);
	EXPECT_TRUE(irq_edges.empty());
	wr(10, 0x20);                            // rate 0: no edges, even enabled
	wr(11, 0xc2);
	m->run_for(attotime_make(0, 2000000000000000LL));
	EXPECT_EQ(rd(12), 0x00);
	EXPECT_TRUE(irq_edges.empty());
}

TEST_F(rtc_fixture, AlarmAndUpdateEndedInterrupts)
{
	boot(MC146818_STANDARD);
	set_time(0x02);
	wr(1, 0x00);                             // alarm at 00:00:00
	wr(3, 0x00);
	wr(5, 0x00);
	wr(11, 0x22);                            // alarm interrupt on
	m->run_for(attotime_make(1, 0));         // 23:59:59
	EXPECT_TRUE(irq_edges.empty());
	EXPECT_EQ(rd(12), 0x10);                 // update ended, not enabled: no IRQ
	m->run_for(attotime_make(1, 0));         // 00:00:00
	ASSERT_EQ(irq_edges.size(), 1u);
	EXPECT_EQ(rd(12), 0xb0);
	EXPECT_EQ(rd(12), 0x10);                 // the alarm flag is gone, the update flag stays
	EXPECT_EQ(irq_edges.size(), 2u);
	EXPECT_EQ(rd(9), 0x00);
	EXPECT_EQ(rd(50), 0x20);

	// "don't care" bytes: every second with all three at 0xC0 and above
	wr(1, 0xc0);
	wr(3, 0xff);
	wr(5, 0xd5);
	irq_edges.clear();
	for (int i = 0; i < 3; i++)
	{
		m->run_for(attotime_make(1, 0));
		EXPECT_EQ(rd(12) & 0xa0, 0xa0) << i;
	}
	EXPECT_EQ(irq_edges.size(), 6u);
	// a seconds byte that does not match: no alarm
	wr(1, 0x30);
	m->run_for(attotime_make(1, 0));
	EXPECT_EQ(rd(12) & 0x20, 0x00);

	// update-ended interrupt: once a second, acknowledged by the read
	wr(11, 0x82);                            // SET clears the pending update flag
	wr(11, 0x12);
	irq_edges.clear();
	m->run_for(attotime_make(1, 0));
	ASSERT_EQ(irq_edges.size(), 1u);
	EXPECT_EQ(rd(12), 0x90);
	EXPECT_EQ(rd(12), 0x00);
	// SET clears the enable and stops the interrupts
	wr(11, 0x92);
	EXPECT_EQ(rd(11), 0x82);
	irq_edges.clear();
	m->run_for(attotime_make(2, 0));
	EXPECT_TRUE(irq_edges.empty());
}

TEST_F(rtc_fixture, TwelveHourFormCountsThroughNoonAndMidnight)
{
	boot(MC146818_STANDARD);
	struct { uint8_t b; uint8_t start; uint8_t after; } rows[] = {
		{ 0x00, 0x91, 0x12 },   // 11:59:59 PM -> 12:00:00 AM, BCD
		{ 0x00, 0x11, 0x92 },   // 11:59:59 AM -> 12:00:00 PM
		{ 0x00, 0x12, 0x01 },   // 12:59:59 AM -> 1 AM
		{ 0x00, 0x92, 0x81 },   // 12:59:59 PM -> 1 PM
		{ 0x04, 0x8b, 0x0c },   // binary: 11 PM -> 12 AM
		{ 0x04, 0x0b, 0x8c },   // binary: 11 AM -> 12 PM
		{ 0x02, 0x23, 0x00 },   // 24-hour form for contrast
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(int(row.start));
		wr(11, uint8_t(0x80 | row.b));
		wr(0, (row.b & 0x04) ? 59 : 0x59);
		wr(2, (row.b & 0x04) ? 59 : 0x59);
		wr(4, row.start);
		wr(11, row.b);
		m->run_for(attotime_make(1, 0));
		EXPECT_EQ(rd(4), row.after);
		EXPECT_EQ(rd(2), 0);
	}
}

TEST_F(rtc_fixture, TwelveHourFormStartsAtTheHostHour)
{
	boot(MC146818_STANDARD);
	wr(11, 0x00);
	mc146818_nvram_handler(m->tm, nullptr, 0);
	const int hour = host().local_time.hour;
	const int h12 = hour % 12 == 0 ? 12 : hour % 12;
	EXPECT_EQ(rd(4), bcd(h12) | (hour >= 12 ? 0x80 : 0));
}

TEST_F(rtc_fixture, TheClockIsSavedAndLoaded)
{
	boot(MC146818_STANDARD);
	wr(11, 0x82);
	wr(0, 0x10);
	wr(11, 0x02);
	wr(40, 0x99);
	m->run_until(attotime_make(2, 500000000000000000LL));
	m->save();
	wr(40, 0);
	m->run_until(attotime_make(5, 0));
	m->load();
	EXPECT_EQ(rd(0), 0x12);
	EXPECT_EQ(rd(40), 0x99);
	m->run_until(attotime_make(3, 0));
	EXPECT_EQ(rd(0), 0x13);
}

} // namespace
