// The E05-16 clock: a time written and read back over CS, CLK and DIO, the
// seconds it counts, and CS resetting the bit counter.
#include "chipmachine.h"

#include "emu/machine/e0516.h"
#include "emu/mconfig.h"

namespace {

MCONFIG_START(e0516_tokens)
	MCONFIG_DEVICE_ADD("j13", E0516, 32768)
MCONFIG_END

struct e0516_fixture : ::testing::Test
{
	chip_machine m{ e0516_tokens };
	running_device *rtc = m.device("j13");

	void bit(int value)
	{
		e0516_dio_w(rtc, value);
		e0516_clk_w(rtc, 0);
		e0516_clk_w(rtc, 1);
	}
	void write_time(const uint8_t (&time)[7])
	{
		e0516_cs_w(rtc, 0);
		bit(0);
		for (uint8_t byte : time)
			for (int i = 0; i < 8; i++)
				bit((byte >> i) & 1);
		e0516_cs_w(rtc, 1);
	}
	std::vector<uint8_t> read_time()
	{
		e0516_cs_w(rtc, 0);
		bit(1);
		std::vector<uint8_t> time(7, 0);
		for (int n = 0; n < 56; n++)
		{
			time[size_t(n / 8)] |= uint8_t(e0516_dio_r(rtc) << (n % 8));
			bit(0);
		}
		e0516_cs_w(rtc, 1);
		return time;
	}
};

TEST_F(e0516_fixture, TimeWrittenReadsBackAndCounts)
{
	// 23:59:58 on Monday 2000-02-28
	const uint8_t time[7] = { 0x58, 0x59, 0x23, 0x01, 0x28, 0x02, 0x00 };
	write_time(time);
	EXPECT_EQ(read_time(), (std::vector<uint8_t>{ 0x58, 0x59, 0x23, 0x01, 0x28, 0x02, 0x00 }));
	m.run_for(usec(3000000));
	// three seconds on: 2000 is a leap year, Tuesday 29 February
	EXPECT_EQ(read_time(), (std::vector<uint8_t>{ 0x01, 0x00, 0x00, 0x02, 0x29, 0x02, 0x00 }));
}

TEST_F(e0516_fixture, ChipSelectResetsTheBitCounter)
{
	const uint8_t time[7] = { 0x10, 0x20, 0x08, 0x02, 0x15, 0x06, 0x99 };   // Tuesday 1999-06-15
	write_time(time);
	EXPECT_EQ(e0516_dio_r(rtc), 1) << "deselected";
	// a read broken off after a few bits, then a new one from the command bit
	e0516_cs_w(rtc, 0);
	bit(1);
	bit(0);
	bit(0);
	e0516_cs_w(rtc, 1);
	EXPECT_EQ(read_time(), (std::vector<uint8_t>{ 0x10, 0x20, 0x08, 0x02, 0x15, 0x06, 0x99 }));
}

} // namespace
