// The TMS9901 on a CRU bus of the test: the interrupt evaluation, the
// decrementer and clock mode, the pins and their read-back.
#include "chipmachine.h"

#include "emu/machine/tms9901.h"
#include "emu/mconfig.h"
#include "emu/timer.h"

namespace {

uint8_t pins_in = 0;
uint8_t read_pins(running_device *, offs_t offset) { return offset == 2 ? pins_in : 0xff; }
uint8_t read_keys(running_device *, offs_t) { return 0x00; }
void write_p4(running_device *, offs_t, uint8_t data) { chip_events.push_back({ "p4", data }); }
void interrupt(running_device *, int intreq, int level) { chip_events.push_back({ intreq ? "int" : "clear", level }); }

const tms9901_interface wired = {
	0x1006 | 0x0008,
	{ read_keys, nullptr, read_pins, read_pins },
	{ nullptr, nullptr, nullptr, nullptr, write_p4 },
	interrupt,
	3000000.0,
};

MCONFIG_START(tms9901_tokens)
	MCONFIG_DEVICE_ADD("tms9901", TMS9901, 0)
	MCONFIG_DEVICE_CONFIG(wired)
MCONFIG_END

struct tms9901_test : ::testing::Test
{
	chip_machine m{ tms9901_tokens };
	running_device *chip = m.device("tms9901");

	tms9901_test() { chip_events.clear(); }
	void bit(int n, int v) { tms9901_cru_w(chip, offs_t(n), uint8_t(v)); }
	int read_bit(int n) { return (tms9901_cru_r(chip, offs_t(n / 8)) >> (n & 7)) & 1; }
	// Sets the interval (counts of 64 clocks) and goes back to interrupt mode.
	void interval(int count)
	{
		bit(0, 1);
		for (int i = 0; i < 14; i++)
			bit(1 + i, (count >> i) & 1);
		bit(0, 0);
	}
};

TEST_F(tms9901_test, EveryEvaluationCallsBackEvenWithoutAChange)
{
	bit(2, 1);
	chip_events.clear();
	tms9901_set_int_line(chip, 2, 1);
	tms9901_set_int_line(chip, 2, 1);   // the level it already has
	tms9901_set_int_line(chip, 2, 0);
	tms9901_set_int_line(chip, 2, 0);
	EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "int", 2 }, { "int", 2 }, { "clear", 15 }, { "clear", 15 } }));
}

TEST_F(tms9901_test, LowestEnabledLineWinsAndMaskedLinesWait)
{
	// clang-format off
	const struct { int enable; int lines; chip_event want; } cases[] = {
		{ 0x0000, 0x1006, { "clear", 15 } },   // nothing enabled
		{ 0x1004, 0x1006, { "int", 2 } },      // INT1 asserted but masked
		{ 0x1006, 0x1006, { "int", 1 } },
		{ 0x1000, 0x1000, { "int", 12 } },
		{ 0x1006, 0x0000, { "clear", 15 } },   // nothing pending
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.enable);
		for (int n = 1; n <= 15; n++)
			bit(n, (c.enable >> n) & 1);
		for (int n = 1; n <= 12; n++)
			tms9901_set_int_line(chip, n, (c.lines >> n) & 1);
		chip_events.clear();
		tms9901_set_int_line(chip, 1, (c.lines >> 1) & 1);
		EXPECT_EQ(chip_events, (std::vector<chip_event>{ c.want }));
		// Wired inputs read 0 while asserted, 1 otherwise; unwired ones 0.
		EXPECT_EQ(read_bit(1), (c.lines & 2) ? 0 : 1);
		EXPECT_EQ(read_bit(12), (c.lines & 0x1000) ? 0 : 1);
		EXPECT_EQ(read_bit(5), 0);
	}
}

TEST_F(tms9901_test, Int3FollowsThePinWithoutAnIntervalAndTheDecrementerWithOne)
{
	bit(3, 1);
	chip_events.clear();
	tms9901_set_int_line(chip, 3, 1);
	EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "int", 3 } }));
	tms9901_set_int_line(chip, 3, 0);

	interval(100);   // 100 x 64 / 3 MHz = 2.1333 ms
	bit(3, 1);
	chip_events.clear();
	tms9901_set_int_line(chip, 3, 1);   // the pin is ignored now
	EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "clear", 15 } }));
	chip_events.clear();
	m.run_for(usec(2100));
	EXPECT_TRUE(chip_events.empty());
	m.run_for(usec(60));
	EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "int", 3 } }));
	chip_events.clear();
	bit(3, 1);   // acknowledge
	EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "clear", 15 } }));
	m.run_for(usec(2134));   // and the next period
	EXPECT_EQ(chip_values("int"), (std::vector<int>{ 3 }));
}

TEST_F(tms9901_test, ClockModeLatchesTheCountOnceOnEntry)
{
	interval(0x3000);   // 262 ms
	m.run_for(usec(32768));   // 1536 counts gone
	bit(0, 1);
	const auto count = [this] { return (tms9901_cru_r(chip, 0) >> 1) | (tms9901_cru_r(chip, 1) & 0x7f) << 7; };
	EXPECT_EQ(tms9901_cru_r(chip, 0) & 1, 1);
	EXPECT_NEAR(count(), 0x3000 - 1536, 1);
	const int first = count();
	m.run_for(usec(10000));
	bit(0, 1);   // already in clock mode: no new latch
	EXPECT_EQ(count(), first);
	EXPECT_EQ(read_bit(15), 1);   // INTREQ inactive reads 1
	bit(0, 0);
	bit(0, 1);
	EXPECT_LT(count(), first);
	// With no interval, the latched count is 0.
	for (int i = 0; i < 14; i++)
		bit(1 + i, 0);
	bit(0, 0);
	bit(0, 1);
	EXPECT_EQ(count(), 0);
}

TEST_F(tms9901_test, OutputPinsReadBackTheirLatch)
{
	pins_in = 0x00;
	EXPECT_EQ(read_bit(20), 0);
	bit(20, 1);   // P4
	EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "p4", 1 } }));
	EXPECT_EQ(read_bit(20), 1);
	pins_in = 0xff;
	bit(20, 0);
	EXPECT_EQ(read_bit(20), 0);
	EXPECT_EQ(read_bit(21), 1);   // still an input
	// Any P access leaves clock mode.
	bit(0, 1);
	tms9901_cru_r(chip, 2);
	EXPECT_EQ(tms9901_cru_r(chip, 0) & 1, 0);
}

TEST_F(tms9901_test, DrivingP10MasksInt12AndShowsItsLevel)
{
	bit(12, 1);
	tms9901_set_int_line(chip, 12, 1);
	EXPECT_EQ(read_bit(12), 0);
	chip_events.clear();
	bit(26, 1);   // P10 shares the pin of INT12
	EXPECT_EQ(read_bit(12), 1);
	tms9901_set_int_line(chip, 12, 1);
	EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "clear", 15 } }));
	bit(26, 0);
	EXPECT_EQ(read_bit(12), 0);
}

TEST_F(tms9901_test, SoftAndHardReset)
{
	bit(2, 1);
	bit(20, 1);
	bit(26, 1);
	bit(0, 1);
	bit(15, 0);   // soft reset: pins back to input, mask cleared
	bit(0, 0);
	pins_in = 0;
	EXPECT_EQ(read_bit(20), 0);
	chip_events.clear();
	tms9901_set_int_line(chip, 2, 1);
	EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "clear", 15 } }));
	// A machine reset keeps the lines asserted but masks them.
	bit(2, 1);
	m.tm.reset();
	chip_events.clear();
	bit(2, 1);
	EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "int", 2 } }));
}

} // namespace
