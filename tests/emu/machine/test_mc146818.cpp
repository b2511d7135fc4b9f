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

struct rtc_fixture : ::testing::Test
{
	std::unique_ptr<chip_machine> m;
	void boot(int type)
	{
		m = std::make_unique<chip_machine>(rtc_tokens, [type](running_machine *machine) { mc146818_init(machine, type); });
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
