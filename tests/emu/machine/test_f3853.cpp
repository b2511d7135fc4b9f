// The F3853 SMI: the vector bytes, the polynomial timer and its request,
// the external input, and the request re-evaluated on every change.
#include "chipmachine.h"

#include "emu/machine/f3853.h"
#include "emu/mconfig.h"

#include <set>

namespace {

// Logs each interrupt callback of the chip in chip_events, where the tests look at the latest
// entry or check that none came. The fixture gives each test its own chip clocked at 1 MHz, and
// the tests write the registers, move emulated time on and compare what was logged. The timer
// tests rest on f3853_timer_next, whose sequence is checked by itself.
void request(running_device *, uint16_t vector, int state)
{
	chip_events.push_back({ state ? "request" : "clear", vector });
}

const f3853_interface wired = { request };

MCONFIG_START(smi_tokens)
	MCONFIG_DEVICE_ADD("f3853", F3853, 1000000)
	MCONFIG_DEVICE_CONFIG(wired)
MCONFIG_END

struct smi_fixture : ::testing::Test
{
	chip_machine m{ smi_tokens };
	running_device *smi = m.device("f3853");

	// The last callback: "request" with its vector or "clear" with 0.
	chip_event last() const { return chip_events.empty() ? chip_event{ "none", -1 } : chip_events.back(); }
};

TEST_F(smi_fixture, VectorBytesReadBackAndTheOtherOffsetsReadZero)
{
	f3853_w(smi, 0, 0x12);
	f3853_w(smi, 1, 0x34);
	f3853_w(smi, 2, 0x03);
	f3853_w(smi, 3, 0x40);
	EXPECT_EQ(f3853_r(smi, 0), 0x12);
	EXPECT_EQ(f3853_r(smi, 1), 0x34);
	EXPECT_EQ(f3853_r(smi, 2), 0x00);
	EXPECT_EQ(f3853_r(smi, 3), 0x00);
	EXPECT_EQ(f3853_r(smi, 5), 0x34) << "offsets taken AND 3";
}

TEST(F3853Timer, CountsThroughAllStatesButTheStopValue)
{
	// A set drops duplicates, so a size of 255 after 255 steps means no value came twice.
	std::set<uint8_t> seen;
	uint8_t v = 0xfe;
	for (int i = 0; i < 255; i++)
	{
		seen.insert(v);
		v = f3853_timer_next(v);
	}
	EXPECT_EQ(v, 0xfe) << "a cycle of 255";
	EXPECT_EQ(seen.size(), 255u);
	EXPECT_EQ(seen.count(0xff), 0u);
	EXPECT_EQ(f3853_timer_next(0xff), 0xff) << "0xff holds";
}

TEST_F(smi_fixture, TimerLoadCountsDownAndRequestsWithBit7Clear)
{
	f3853_w(smi, 0, 0x01);
	f3853_w(smi, 1, 0xc0);
	f3853_w(smi, 2, 0x03);
	// Steps from the loaded value to 0xfe, the terminal state, are counted with the chip's own
	// sequence function. One step lasts 31 clocks, 31 us at 1 MHz.
	const uint8_t load = 0x5a;
	uint8_t v = load;
	int steps = 0;
	while (v != 0xfe)
		v = f3853_timer_next(v), steps++;
	f3853_w(smi, 3, load);
	const attotime base = m.now();
	// One microsecond before and one after the expected moment pin the request down to that step.
	m.run_until(attotime_add(base, usec(31 * steps - 1)));
	EXPECT_EQ(last().name, "clear") << "no request yet";
	m.run_until(attotime_add(base, usec(31 * steps + 1)));
	// The vector bytes 0x01 and 0xc0 make 0x01c0; clearing bit 7 gives 0x0140.
	EXPECT_EQ(last(), (chip_event{ "request", 0x0140 })) << "timer: bit 7 of the low byte clear";
	// free running: the next request a full cycle after the terminal state
	const attotime terminal = attotime_add(base, usec(31 * steps));
	// Emptied so that any callback during the next cycle would show.
	chip_events.clear();
	m.run_until(attotime_add(terminal, usec(31 * 255 - 1)));
	EXPECT_TRUE(chip_events.empty());
	m.run_until(attotime_add(terminal, usec(31 * 255 + 1)));
	EXPECT_EQ(last(), (chip_event{ "request", 0x0140 }));
	// pending until the next load, which restarts the count
	f3853_w(smi, 3, load);
	EXPECT_EQ(last().name, "clear");
}

TEST_F(smi_fixture, LoadingFFStopsTheTimer)
{
	f3853_w(smi, 2, 0x03);
	f3853_w(smi, 3, 0x80);
	f3853_w(smi, 3, 0xff);
	chip_events.clear();
	// A full cycle is 255 * 31 = 7905 us, so a timer still running would have made several
	// requests by now.
	m.run_for(usec(100000));
	EXPECT_TRUE(chip_events.empty());
}

TEST_F(smi_fixture, ExternalInputRequestsWithBit7SetWhileEnabled)
{
	f3853_w(smi, 0, 0x20);
	f3853_w(smi, 1, 0x00);
	f3853_set_external_interrupt_in_line(smi, 1);
	EXPECT_EQ(last().name, "clear") << "external not enabled";
	// The input stays high throughout. Only the low two bits of the control choose: 1 enables the
	// external input, and 5 acts like 1. With 3 the timer is chosen, which has no request pending.
	const struct { uint8_t control; const char *want; } rows[] = {
		{ 0x01, "request" }, { 0x00, "clear" }, { 0x02, "clear" }, { 0x03, "clear" }, { 0x05, "request" },
	};
	for (const auto &row : rows)
	{
		f3853_w(smi, 2, row.control);
		EXPECT_EQ(last().name, row.want) << "control " << int(row.control);
	}
	// 0x2000 with bit 7 set for the external source.
	EXPECT_EQ(last().value, 0x2080);
	// each change re-evaluates: a new vector byte is sent at once
	f3853_w(smi, 0, 0x21);
	EXPECT_EQ(last(), (chip_event{ "request", 0x2180 }));
	f3853_set_external_interrupt_in_line(smi, 0);
	EXPECT_EQ(last(), (chip_event{ "clear", 0 }));
}

TEST_F(smi_fixture, DisablingTheTimerDropsItsRequestAndReenablingRestoresIt)
{
	f3853_w(smi, 1, 0x10);
	f3853_w(smi, 2, 0x03);
	// Loading the terminal value itself makes no request at once; the first comes a full cycle of
	// 255 steps later.
	f3853_w(smi, 3, 0xfe);
	m.run_for(usec(31 * 255 + 1));
	EXPECT_EQ(last(), (chip_event{ "request", 0x0010 }));
	f3853_w(smi, 2, 0x00);
	EXPECT_EQ(last(), (chip_event{ "clear", 0 }));
	// No new load and no time in between, so this request can only be the earlier one.
	f3853_w(smi, 2, 0x03);
	EXPECT_EQ(last(), (chip_event{ "request", 0x0010 })) << "still pending";
}

} // namespace
