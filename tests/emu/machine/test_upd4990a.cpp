// The uPD4990A: a time shifted in with its command nibble, set, read back
// and shifted out; the frame tick's seconds with their carries; the test bit
// at the configured rate; the lines' edges and byte lane.
#include "chipmachine.h"

#include "emu/machine/upd4990a.h"
#include "emu/mconfig.h"

#include <vector>

namespace {

const upd4990a_interface every_third = { 3 };

MCONFIG_START(rtc_tokens)
	MCONFIG_UPD4990A_ADD("upd4990a")
	MCONFIG_UPD4990A_ADD("slow")
	MCONFIG_DEVICE_CONFIG(every_third)
MCONFIG_END

struct upd4990a_fixture : ::testing::Test
{
	chip_machine m{ rtc_tokens };
	running_device *rtc = m.device("upd4990a");

	void lines(int data) { upd4990a_lines_w(rtc, 0, uint16_t(data), 0x00ff); }
	void clock_bit(int bit)
	{
		lines(bit);
		lines(bit | 2);
		lines(bit);
	}
	// 48 data bits (none given: the ones already there shift on), then the command.
	void send(int command, const std::vector<uint8_t> &t = {})
	{
		if (!t.empty())
			send(1);
		if (!t.empty())
			for (int i = 0; i < 48; i++)
				clock_bit((t[i / 8] >> (i % 8)) & 1);
		for (int i = 0; i < 4; i++)
			clock_bit((command >> i) & 1);
		lines(4);
		lines(0);
	}
	std::vector<uint8_t> read_time()
	{
		send(3);
		send(1);
		std::vector<uint8_t> t(6, 0);
		for (int i = 0; i < 48; i++)
		{
			t[i / 8] |= uint8_t(upd4990a_data_out_r(rtc) << (i % 8));
			clock_bit(0);
		}
		return t;
	}
	void ticks(int n)
	{
		for (int i = 0; i < n; i++)
			upd4990a_frame_tick(rtc);
	}
};

TEST_F(upd4990a_fixture, TimeSetAndReadBackAcrossTheYearEnd)
{
	// 23:59:59, December 31st 1999, weekday 5
	send(2, { 0x59, 0x59, 0x23, 0x31, 0xc5, 0x99 });
	EXPECT_EQ(read_time(), (std::vector<uint8_t>{ 0x59, 0x59, 0x23, 0x31, 0xc5, 0x99 }));
	ticks(59);
	EXPECT_EQ(read_time()[0], 0x59) << "59 ticks are less than a second";
	ticks(1);
	EXPECT_EQ(read_time(), (std::vector<uint8_t>{ 0x00, 0x00, 0x00, 0x01, 0x16, 0x00 }));
	// February of a leap year has 29 days
	send(2, { 0x59, 0x59, 0x23, 0x28, 0x20, 0x24 });
	ticks(60);
	EXPECT_EQ(read_time()[3], 0x29);
}

TEST_F(upd4990a_fixture, OneHertzOutputOutsideShiftMode)
{
	send(0);
	EXPECT_EQ(upd4990a_data_out_r(rtc), 1);
	ticks(30);
	EXPECT_EQ(upd4990a_data_out_r(rtc), 0);
	ticks(30);
	EXPECT_EQ(upd4990a_data_out_r(rtc), 1);
}

TEST_F(upd4990a_fixture, TestBitTogglesEveryConfiguredTicks)
{
	EXPECT_EQ(upd4990a_test_bit_r(rtc), 0);
	ticks(1);
	EXPECT_EQ(upd4990a_test_bit_r(rtc), 1);
	ticks(1);
	EXPECT_EQ(upd4990a_test_bit_r(rtc), 0);
	running_device *slow = m.device("slow");
	std::vector<int> seen;
	for (int i = 0; i < 7; i++)
	{
		upd4990a_frame_tick(slow);
		seen.push_back(upd4990a_test_bit_r(slow));
	}
	EXPECT_EQ(seen, (std::vector<int>{ 0, 0, 1, 1, 1, 0, 0 }));
}

// Only rising edges act, and a write without the low byte lane changes nothing.
TEST_F(upd4990a_fixture, EdgesAndByteLane)
{
	send(2, { 0x10, 0x20, 0x03, 0x04, 0x15, 0x30 });
	upd4990a_lines_w(rtc, 0, 0x0004, 0xff00);   // no strobe seen
	send(3);
	send(1);
	EXPECT_EQ(upd4990a_data_out_r(rtc), 0);     // bit 0 of 0x10
	lines(2);
	lines(2);                                   // held high: one shift only
	lines(0);
	EXPECT_EQ(upd4990a_data_out_r(rtc), 0);     // bit 1 of 0x10
	for (int i = 0; i < 3; i++)
		clock_bit(0);
	EXPECT_EQ(upd4990a_data_out_r(rtc), 1);     // bit 4 of 0x10
}

} // anonymous namespace
