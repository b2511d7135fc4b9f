// The 8253/8254 PIT: every counter mode as OUT edges over time, reads,
// latches, the clock input and the saved state.
#include "chipmachine.h"

#include "emu/machine/pit8253.h"
#include "emu/mconfig.h"
#include "emu/timer.h"


namespace {

int64_t now_us(running_device *device)
{
	const attotime t = timer_current_time(device->machine);
	return int64_t(t.seconds) * 1000000 + t.attoseconds / 1000000000000LL;
}
void out0(running_device *device, int state) { chip_events.push_back({ "out0@" + std::to_string(now_us(device)), state }); }
void out2(running_device *device, int state) { chip_events.push_back({ "out2", state }); }

// counter 0 at 1 MHz, counter 2 on its clock input
const pit8253_config pit_config = { { { 1000000.0, DEVCB_NULL, DEVCB_LINE(out0) },
	                                  { 1000000.0, DEVCB_NULL, DEVCB_NULL },
	                                  { 0, DEVCB_NULL, DEVCB_LINE(out2) } } };

MCONFIG_START(pit_tokens)
	MCONFIG_DEVICE_ADD("pit", PIT8253, 0)
	MCONFIG_DEVICE_CONFIG(pit_config)
	MCONFIG_DEVICE_ADD("bare", PIT8254, 0)
MCONFIG_END

// An action at a time in microseconds: a gate level, or a count written.
struct pit_action
{
	int64_t us;
	char    what;   // 'g' gate 0, 'c' count (LSB then MSB)
	int     value;
};

struct pit_mode_row
{
	const char *             name;
	uint8_t                  control;
	int                      count;
	std::vector<pit_action>  actions;
	int64_t                  until;
	std::vector<chip_event>  edges;   // "out0@us" = level
};

chip_event at(int64_t us, int level) { return { "out0@" + std::to_string(us), level }; }

TEST(Pit8253Modes, OutEdgesOverTime)
{
	// counts are written at 0 us; clock k is at k us, the count loads on clock 1
	const pit_mode_row rows[] = {
		// OUT is low from the reset: mode 0 keeps it low
		{ "mode 0: high N+1 clocks after the write", 0x30, 5, {}, 20, { at(6, 1) } },
		{ "mode 0: a low gate holds the count", 0x30, 5, { { 3, 'g', 0 }, { 10, 'g', 1 } }, 30,
		  { at(13, 1) } },
		{ "mode 0: a new count restarts it", 0x30, 5, { { 3, 'c', 4 } }, 30, { at(8, 1) } },
		{ "mode 0 BCD: 10", 0x31, 0x10, {}, 30, { at(11, 1) } },
		{ "mode 1: a gate edge starts an N-clock low", 0x32, 3, { { 10, 'g', 0 }, { 10, 'g', 1 } }, 30,
		  { at(0, 1), at(11, 0), at(14, 1) } },
		{ "mode 1: retriggered before the end", 0x32, 3,
		  { { 10, 'g', 0 }, { 10, 'g', 1 }, { 12, 'g', 0 }, { 12, 'g', 1 } }, 30,
		  { at(0, 1), at(11, 0), at(16, 1) } },
		{ "mode 2: one low clock in every N", 0x34, 4, {}, 13,
		  { at(0, 1), at(4, 0), at(5, 1), at(8, 0), at(9, 1), at(12, 0), at(13, 1) } },
		{ "mode 2: a low gate forces OUT high, its rise reloads", 0x34, 4, { { 4, 'g', 0 }, { 6, 'g', 1 } }, 12,
		  { at(0, 1), at(4, 0), at(4, 1), at(10, 0), at(11, 1) } },
		{ "mode 3 even: N/2 high, N/2 low", 0x36, 4, {}, 11, { at(0, 1), at(3, 0), at(5, 1), at(7, 0), at(9, 1), at(11, 0) } },
		{ "mode 3 odd: (N+1)/2 high, (N-1)/2 low", 0x36, 5, {}, 14,
		  { at(0, 1), at(4, 0), at(6, 1), at(9, 0), at(11, 1), at(14, 0) } },
		{ "mode 3: a new count takes effect at the half's end", 0x36, 4, { { 2, 'c', 8 } }, 16,
		  { at(0, 1), at(3, 0), at(7, 1), at(11, 0), at(15, 1) } },
		{ "mode 4: one low clock N+1 clocks after the write", 0x38, 3, {}, 30, { at(0, 1), at(4, 0), at(5, 1) } },
		{ "mode 5: one low clock N+1 clocks after the gate edge", 0x3a, 3, { { 10, 'g', 0 }, { 10, 'g', 1 } }, 30,
		  { at(0, 1), at(14, 0), at(15, 1) } },
		{ "mode 6 is mode 2", 0x3c, 2, {}, 5, { at(0, 1), at(2, 0), at(3, 1), at(4, 0), at(5, 1) } },
	};
	for (const pit_mode_row &row : rows)
	{
		SCOPED_TRACE(row.name);
		chip_machine m(pit_tokens);
		running_device *pit = m.device("pit");
		chip_events.clear();
		pit8253_w(pit, 3, row.control);
		pit8253_w(pit, 0, uint8_t(row.count));
		pit8253_w(pit, 0, uint8_t(row.count >> 8));
		for (const pit_action &a : row.actions)
		{
			m.run_until(usec(a.us));
			if (a.what == 'g')
				pit8253_gate0_w(pit, a.value);
			else
			{
				pit8253_w(pit, 0, uint8_t(a.value));
				pit8253_w(pit, 0, uint8_t(a.value >> 8));
			}
		}
		m.run_until(usec(row.until));
		EXPECT_EQ(chip_events, row.edges);
		EXPECT_EQ(pit8253_get_output(pit, 0), row.edges.back().value);
	}
}

TEST(Pit8253Modes, ASecondOfRateGeneratorEdges)
{
	chip_machine m(pit_tokens);
	running_device *pit = m.device("pit");
	pit8253_w(pit, 3, 0x34);
	pit8253_w(pit, 0, 0x10);   // 10000: 100 Hz
	pit8253_w(pit, 0, 0x27);
	chip_events.clear();
	m.run_until(usec(1000000));
	// low at every 10000th clock, high one clock later
	ASSERT_EQ(chip_events.size(), 199u);
	EXPECT_EQ(chip_events[0], at(10000, 0));
	EXPECT_EQ(chip_events[197], at(990001, 1));
	EXPECT_EQ(chip_events[198], at(1000000, 0));
}

// A rate generator given a count of 1 reloads 1 at every clock with OUT
// high: a read hours later was a step for every clock since.
TEST(Pit8253Modes, ACountOfOneInMode2WaitsWithoutSteppingEachClock)
{
	chip_machine m(pit_tokens);
	running_device *pit = m.device("pit");
	pit8253_w(pit, 3, 0x34);
	pit8253_w(pit, 0, 1);
	pit8253_w(pit, 0, 0);
	chip_events.clear();
	m.run_until(usec(20));
	// 2 x 10^12 clocks: a step for each would not end within the test's timeout
	const int64_t later = int64_t(2000000) * 1000000;
	m.run_until(usec(later));
	EXPECT_EQ(pit8253_r(pit, 0), 1);
	EXPECT_EQ(pit8253_r(pit, 0), 0);
	EXPECT_EQ(pit8253_get_output(pit, 0), 1);
	EXPECT_TRUE(chip_events.empty());
	// a new count takes effect at the next reload
	pit8253_w(pit, 0, 3);
	pit8253_w(pit, 0, 0);
	m.run_until(usec(later + 10));
	EXPECT_FALSE(chip_events.empty());
}

TEST(Pit8253Registers, CountsLatchesStatusAndMasking)
{
	chip_machine m(pit_tokens);
	running_device *pit = m.device("pit");
	pit8253_w(pit, 3, 0x74);   // counter 1, LSB then MSB, mode 2
	pit8253_w(pit, 5, 0x00);   // offset 5 is counter 1
	pit8253_w(pit, 1, 0x01);   // 256
	m.run_until(usec(11));     // loaded at 1, ten counts
	pit8253_w(pit, 3, 0x40);   // latch counter 1
	m.run_until(usec(20));
	EXPECT_EQ(pit8253_r(pit, 1), 246);
	EXPECT_EQ(pit8253_r(pit, 1), 0);
	EXPECT_EQ(pit8253_r(pit, 1), 256 - 19);   // live again
	EXPECT_EQ(pit8253_r(pit, 1), 0);
	EXPECT_EQ(pit8253_r(pit, 3), 0);

	// read-back of counter 1's status: OUT high, count loaded, LSB/MSB, mode 2
	pit8253_w(pit, 3, 0xe4);
	EXPECT_EQ(pit8253_r(pit, 1), 0x80 | 0x30 | 0x04);
	pit8253_w(pit, 3, 0x74);
	pit8253_w(pit, 3, 0xe4);
	EXPECT_EQ(pit8253_r(pit, 1), 0x80 | 0x40 | 0x30 | 0x04);   // null count

	// a bare chip: no callbacks to call
	running_device *bare = m.device("bare");
	pit8253_w(bare, 3, 0x10);
	pit8253_w(bare, 0, 3);
	EXPECT_EQ(pit8253_get_output(bare, 0), 0);
	EXPECT_EQ(pit8253_get_output(bare, 7), 0);
}

TEST(Pit8253Registers, ClockInputCountsRisingEdges)
{
	chip_machine m(pit_tokens);
	running_device *pit = m.device("pit");
	pit8253_w(pit, 3, 0x90);   // counter 2, LSB, mode 0
	pit8253_w(pit, 2, 3);
	chip_events.clear();
	for (int i = 0; i < 4; i++)
	{
		EXPECT_TRUE(chip_events.empty()) << i;
		pit8253_clk2_w(pit, 1);
		pit8253_clk2_w(pit, 1);   // a level is no edge
		pit8253_clk2_w(pit, 0);
	}
	EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "out2", 1 } }));
}

// A counter that waits with no timer armed (a count written while its gate
// is low, a count of 1 in mode 2 before its first clock) saves a state that
// loads however long it waited. Its gate rising ten days on takes the
// count at once: the update stepped once a clock through the wait.
TEST(Pit8253State, ACounterWaitingWithoutATimerLoadsAfterAnyTime)
{
	struct waiting_case
	{
		const char *name;
		uint8_t     control;
		int         count;
		bool        gate_low;
		std::vector<chip_event> edges;   // after the gate rises, ten days on
	};
	const waiting_case rows[] = {
		{ "mode 3, gate low", 0x36, 4, true, { { "out0", 0 }, { "out0", 1 } } },
		{ "mode 2, gate low", 0x34, 4, true, { { "out0", 0 }, { "out0", 1 } } },
		{ "mode 2, a count of 1", 0x34, 1, false, {} },
	};
	const int64_t wait_us = int64_t(10) * 86400 * 1000000;
	for (const waiting_case &row : rows)
	{
		SCOPED_TRACE(row.name);
		chip_machine m(pit_tokens);
		running_device *pit = m.device("pit");
		if (row.gate_low)
			pit8253_gate0_w(pit, 0);
		pit8253_w(pit, 3, row.control);
		pit8253_w(pit, 0, uint8_t(row.count));
		pit8253_w(pit, 0, uint8_t(row.count >> 8));
		m.run_until(usec(wait_us));
		m.save();
		m.load();
		if (testing::Test::HasFailure())
			return;
		chip_events.clear();
		pit8253_gate0_w(pit, 1);
		m.run_for(usec(5));
		std::vector<chip_event> edges;
		for (const chip_event &e : chip_events)
			edges.push_back({ e.name.substr(0, 4), e.value });
		EXPECT_EQ(edges, row.edges);
		EXPECT_EQ(pit8253_get_output(pit, 0), 1);
	}
}

TEST(Pit8253State, TimersAndCountsAreRestored)
{
	chip_machine m(pit_tokens);
	running_device *pit = m.device("pit");
	pit8253_w(pit, 3, 0x36);
	pit8253_w(pit, 0, 10);
	pit8253_w(pit, 0, 0);
	m.run_until(usec(7));
	m.save();
	chip_events.clear();
	m.run_until(usec(40));
	const std::vector<chip_event> first = chip_events;
	ASSERT_FALSE(first.empty());

	pit8253_w(pit, 3, 0x30);   // disturb: another mode
	m.load();
	chip_events.clear();
	// the time is back at 7 us; the loaded timer gives the same edges
	EXPECT_EQ(now_us(pit), 7);
	m.run_until(usec(40));
	EXPECT_EQ(chip_events, first);
}

} // namespace
