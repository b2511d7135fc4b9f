// The uPD1990AC: a time shifted in, set, read back and shifted out; the
// commands need CS high; the 1 Hz output advances the seconds with their
// carries; TP runs at the selected rate.
#include "chipmachine.h"

#include "emu/machine/upd1990a.h"
#include "emu/mconfig.h"

namespace {

MCONFIG_START(rtc_tokens)
	MCONFIG_DEVICE_ADD("rtc", UPD1990A, 32768)
MCONFIG_END

struct upd1990a_fixture : ::testing::Test
{
	chip_machine m{ rtc_tokens };
	running_device *rtc = m.device("rtc");

	void SetUp() override
	{
		upd1990a_cs_w(rtc, 1);
		upd1990a_oe_w(rtc, 1);
	}
	void command(int c)
	{
		upd1990a_c0_w(rtc, c & 1);
		upd1990a_c1_w(rtc, (c >> 1) & 1);
		upd1990a_c2_w(rtc, (c >> 2) & 1);
		upd1990a_stb_w(rtc, 1);
		upd1990a_stb_w(rtc, 0);
	}
	void set_time(const uint8_t (&t)[5])
	{
		command(1);
		for (int i = 0; i < 40; i++)
		{
			upd1990a_data_in_w(rtc, (t[i / 8] >> (i % 8)) & 1);
			upd1990a_clk_w(rtc, 1);
			upd1990a_clk_w(rtc, 0);
		}
		command(2);
	}
	std::vector<uint8_t> read_time()
	{
		command(3);
		command(1);
		std::vector<uint8_t> t(5, 0);
		for (int i = 0; i < 40; i++)
		{
			t[i / 8] |= uint8_t(upd1990a_data_out_r(rtc) << (i % 8));
			upd1990a_clk_w(rtc, 1);
			upd1990a_clk_w(rtc, 0);
		}
		return t;
	}
};

TEST_F(upd1990a_fixture, TimeSetThenReadBackWithCarries)
{
	// 23:59:58, day 30 of April (30 days), weekday 6
	set_time({ 0x58, 0x59, 0x23, 0x30, 0x46 });
	EXPECT_EQ(read_time(), (std::vector<uint8_t>{ 0x58, 0x59, 0x23, 0x30, 0x46 }));
	m.run_for(attotime_make(2, 0));
	// two seconds on: midnight, May 1st, weekday 0
	EXPECT_EQ(read_time(), (std::vector<uint8_t>{ 0x00, 0x00, 0x00, 0x01, 0x50 }));
}

TEST_F(upd1990a_fixture, CommandsNeedChipSelectAndOutputEnable)
{
	set_time({ 0x10, 0x20, 0x03, 0x04, 0x15 });
	upd1990a_cs_w(rtc, 0);
	set_time({ 0x00, 0x00, 0x00, 0x01, 0x10 });   // ignored
	upd1990a_cs_w(rtc, 1);
	EXPECT_EQ(read_time()[1], 0x20);
	command(1);
	upd1990a_oe_w(rtc, 0);
	EXPECT_EQ(upd1990a_data_out_r(rtc), 0);
	upd1990a_oe_w(rtc, 1);
	EXPECT_EQ(upd1990a_data_out_r(rtc), 0x10 & 1);
}

TEST_F(upd1990a_fixture, TpRunsAtTheSelectedRate)
{
	const struct { int command, hz; } cases[] = { { 4, 64 }, { 5, 256 }, { 6, 2048 } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.hz);
		command(c.command);
		int edges = 0, last = upd1990a_tp_r(rtc);
		for (int i = 0; i < 8192; i++)
		{
			m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 8192));
			const int now = upd1990a_tp_r(rtc);
			edges += (now && !last);
			last = now;
		}
		EXPECT_NEAR(edges, c.hz, 1);
	}
}

} // namespace
