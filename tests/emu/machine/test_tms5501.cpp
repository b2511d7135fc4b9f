// The TMS5501: interval timers and their vectors, the priority of pending
// sources, the bit-7 input, the status-only mode, the sensor edge, the
// registers and reset.
#include "chipmachine.h"

#include "emu/machine/tms5501.h"
#include "emu/mconfig.h"
#include "emu/timer.h"

namespace {

uint8_t pio_in = 0x5a;
std::vector<attotime> delivered_at;

uint8_t pio_read(running_device *) { return pio_in; }
void pio_write(running_device *, uint8_t data) { chip_events.push_back({ "pio", data }); }
void interrupt(running_device *device, int intreq, uint8_t vector)
{
	chip_events.push_back({ intreq ? "int" : "clear", vector });
	if (intreq)
		delivered_at.push_back(timer_current_time(device->machine));
}

// Within a nanosecond: periods are truncated to whole attoseconds.
bool near(attotime got, attotime want)
{
	const attotime d = attotime_compare(got, want) >= 0 ? attotime_subtract(got, want) : attotime_subtract(want, got);
	return d.seconds == 0 && d.attoseconds < 1000000000LL;
}

const tms5501_interface wired = { pio_read, pio_write, interrupt, 2000000.0 };

MCONFIG_START(tms5501_tokens)
	MCONFIG_DEVICE_ADD("tms", TMS5501, 0)
	MCONFIG_DEVICE_CONFIG(wired)
MCONFIG_END

struct tms5501_test : ::testing::Test
{
	chip_machine m{ tms5501_tokens };
	running_device *tms = m.device("tms");

	tms5501_test() { delivered_at.clear(); }
	uint8_t reg(int n) { return tms5501_r(tms, uint32_t(n)); }
	void set(int n, uint8_t data) { tms5501_w(tms, uint32_t(n), data); }
};

TEST_F(tms5501_test, TimerLoadedWithZeroDeliversAtOnceAndStops)
{
	// clang-format off
	const struct { int reg; uint8_t mask; int vector; } timers[] = {
		{ 9, 0x01, 0xc7 }, { 10, 0x02, 0xcf }, { 11, 0x08, 0xdf }, { 12, 0x40, 0xf7 }, { 13, 0x80, 0xff },
	};
	// clang-format on
	set(4, 0x08);
	for (const auto &t : timers)
	{
		SCOPED_TRACE(t.reg);
		set(8, t.mask);
		set(t.reg, 5);   // running ...
		chip_events.clear();
		set(t.reg, 0);   // ... then 0: one request now, and no more
		m.run_for(usec(2000));
		EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "int", t.vector } }));
	}
}

TEST_F(tms5501_test, TimerPeriodIsTheCountTimes128Clocks)
{
	set(4, 0x08);
	set(8, 0x01);
	const attotime start = m.now();
	set(9, 1);
	m.run_for(usec(64 * 10 + 10));
	ASSERT_EQ(delivered_at.size(), 10u);
	for (size_t i = 0; i < delivered_at.size(); i++)
		EXPECT_TRUE(near(delivered_at[i], attotime_add(start, usec(64 * int64_t(i + 1))))) << i;
	delivered_at.clear();
	const attotime later = m.now();
	set(9, 255);   // 255 x 64 us = 16.32 ms
	m.run_for(usec(16320 * 2 + 100));
	ASSERT_EQ(delivered_at.size(), 2u);
	EXPECT_TRUE(near(delivered_at[0], attotime_add(later, usec(16320))));
}

TEST_F(tms5501_test, PendingSourcesGoLowestBitFirstOnePerEvent)
{
	set(4, 0x08);
	set(8, 0x00);
	set(10, 0);   // timer 1 and timer 0 pending, both masked
	set(9, 0);
	set(8, 0x03);   // the mask write examines nothing
	chip_events.clear();
	for (int i = 0; i < 3; i++)
	{
		tms5501_sensor(tms, 1);   // masked, but an event that runs the step
		tms5501_sensor(tms, 0);
	}
	EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "int", 0xc7 }, { "int", 0xcf }, { "clear", 0 } }));
}

TEST_F(tms5501_test, BitSevenInputReplacesTimerFour)
{
	set(8, 0x80);
	set(4, 0x0c);   // bit-7 input, interrupts to the callback
	set(13, 1);
	chip_events.clear();
	m.run_for(usec(1000));
	EXPECT_TRUE(chip_values("int").empty()) << "timer 4 raised a request";
	tms5501_set_pio_bit_7(tms, 1);
	tms5501_set_pio_bit_7(tms, 1);   // no edge
	tms5501_set_pio_bit_7(tms, 0);
	tms5501_set_pio_bit_7(tms, 1);
	EXPECT_EQ(chip_values("int"), (std::vector<int>{ 0xff, 0xff }));
	// without command bit 2 the input raises nothing and timer 4 is source 7 again
	set(4, 0x08);
	set(13, 1);
	chip_events.clear();
	tms5501_set_pio_bit_7(tms, 0);
	tms5501_set_pio_bit_7(tms, 1);
	EXPECT_TRUE(chip_events.empty());
	m.run_for(usec(100));
	EXPECT_EQ(chip_values("int"), (std::vector<int>{ 0xff }));
}

TEST_F(tms5501_test, WithoutAcknowledgeOnlyStatusBitFiveShowsTheRequest)
{
	set(4, 0x00);
	set(8, 0x08);
	chip_events.clear();
	set(11, 0);
	EXPECT_TRUE(chip_events.empty()) << "the callback was called";
	EXPECT_EQ(reg(3) & 0x20, 0x20);
	EXPECT_EQ(reg(2), 0xdf);
	EXPECT_EQ(reg(3) & 0x20, 0x00) << "reading register 2 clears it";
	// a step with nothing enabled pending clears it too
	set(11, 0);
	EXPECT_EQ(reg(3) & 0x20, 0x20);
	set(8, 0x00);
	set(9, 0);
	EXPECT_EQ(reg(3) & 0x20, 0x00);
}

TEST_F(tms5501_test, SensorRequestsOnARisingEdgeAndAMaskedOneIsWithdrawn)
{
	set(4, 0x08);
	set(8, 0x00);
	tms5501_sensor(tms, 1);   // masked: withdrawn when the level falls
	tms5501_sensor(tms, 0);
	set(8, 0x04);
	chip_events.clear();
	set(9, 0);   // a step: timer 0's request is masked, no sensor request remains
	EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "clear", 0 } }));
	chip_events.clear();
	tms5501_sensor(tms, 1);
	tms5501_sensor(tms, 1);   // held high: no second edge
	tms5501_sensor(tms, 0);
	EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "int", 0xd7 } }));
}

TEST_F(tms5501_test, RegistersAndReset)
{
	// after reset: status bits 2 and 4, the transmit-empty request pending
	EXPECT_EQ(reg(3), 0x14);
	set(4, 0xff);
	EXPECT_EQ(reg(4), 0x3e) << "bit 0 resets, bits 6-7 are dropped";
	set(5, 0x87);
	set(8, 0x5a);
	chip_events.clear();
	set(7, 0xa5);
	EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "pio", 0xa5 } }));
	EXPECT_EQ(reg(1), pio_in);
	for (int n : { 0, 1, 2, 3, 14, 15 })
		set(n, 0x77);
	for (int n = 9; n <= 13; n++)
		set(n, 0x40);
	EXPECT_EQ(reg(3), 0x14);
	EXPECT_EQ(reg(5), 0x87);
	EXPECT_EQ(reg(8), 0x5a);
	for (int n : { 6, 7, 9, 10, 11, 12, 13, 14, 15, 0x1f })
		EXPECT_EQ(reg(n), 0) << n;
	// the transmit-empty request, delivered once enabled and stepped
	set(4, 0x08);
	set(8, 0x20);
	chip_events.clear();
	tms5501_sensor(tms, 1);
	tms5501_sensor(tms, 0);
	EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "int", 0xef } }));
	// command bit 0: the timers stop, the request is pending again, command and mask stay
	set(4, 0x09);
	EXPECT_EQ(reg(4), 0x08);
	EXPECT_EQ(reg(8), 0x20);
	chip_events.clear();
	m.run_for(usec(10000));
	EXPECT_TRUE(chip_events.empty()) << "a timer ran on after reset";
	tms5501_sensor(tms, 1);
	tms5501_sensor(tms, 0);
	EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "int", 0xef } }));
}

} // namespace
