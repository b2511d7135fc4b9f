// The 8155's RAM, ports and timer.
#include "statefile.h"

#include "drux/machine/i8155.h"
#include "emu/mconfig.h"
#include "emu/timer.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

running_machine *current;
std::vector<std::pair<int64_t, int>> to_edges;   // (time in us, level)
std::vector<std::pair<int, uint8_t>> port_writes;
uint8_t port_inputs[3] = { 0x5a, 0xa5, 0x3c };

int64_t now_us()
{
	const attotime t = timer_current_time(current);
	return int64_t(t.seconds) * 1000000 + t.attoseconds / (ATTOSECONDS_PER_SECOND / 1000000);
}
void to_w(running_device *, int state) { to_edges.emplace_back(now_us(), state); }
uint8_t pa_r(running_device *, uint32_t) { return port_inputs[0]; }
uint8_t pb_r(running_device *, uint32_t) { return port_inputs[1]; }
uint8_t pc_r(running_device *, uint32_t) { return port_inputs[2]; }
void pa_w(running_device *, uint32_t, uint8_t data) { port_writes.emplace_back(0, data); }
void pb_w(running_device *, uint32_t, uint8_t data) { port_writes.emplace_back(1, data); }
void pc_w(running_device *, uint32_t, uint8_t data) { port_writes.emplace_back(2, data); }

const i8155_interface i8155_intf = { DEVCB_HANDLER(pa_r), DEVCB_HANDLER(pb_r), DEVCB_HANDLER(pc_r),
	                                 DEVCB_HANDLER(pa_w), DEVCB_HANDLER(pb_w), DEVCB_HANDLER(pc_w),
	                                 DEVCB_LINE(to_w) };

// 1 MHz: one count a microsecond.
MCONFIG_START(i8155_tokens)
	MCONFIG_I8155_ADD("i8155", 1000000, i8155_intf)
MCONFIG_END

MCONFIG_START(bare_tokens)
	MCONFIG_DEVICE_ADD("i8155", I8155, 1000000)
MCONFIG_END

attotime us(int64_t n)
{
	return attotime_make(seconds_t(n / 1000000), attoseconds_t(n % 1000000) * (ATTOSECONDS_PER_SECOND / 1000000));
}

class I8155Chip : public ::testing::Test
{
protected:
	void SetUp() override
	{
		to_edges.clear();
		port_writes.clear();
		env.set("state_directory", env.dir().path());
		m.boot();
		current = m;
		chip = m.device("i8155");
	}
	void run_to_us(int64_t t) { m.run_until(us(t)); }
	// Count length and mode, then the command.
	void start_timer(uint16_t length, int mode, uint8_t command = 0xc0)
	{
		i8155_w(chip, 4, uint8_t(length & 0xff));
		i8155_w(chip, 5, uint8_t((mode << 6) | (length >> 8)));
		i8155_w(chip, 0, command);
	}

	media_env env;
	test_machine m{ i8155_tokens };
	running_device *chip = nullptr;
};

TEST_F(I8155Chip, RamIsMirroredEvery256BytesAndSurvivesResetAndLoad)
{
	for (uint32_t a = 0; a < 0x100; a++)
		ASSERT_EQ(i8155_ram_r(chip, a), 0) << a;
	i8155_ram_w(chip, 0x1ff, 0x42);
	EXPECT_EQ(i8155_ram_r(chip, 0xff), 0x42);
	EXPECT_EQ(i8155_ram_r(chip, 0x2ff), 0x42);
	m.reset();
	EXPECT_EQ(i8155_ram_r(chip, 0xff), 0x42);

	save_state_file(m, "ram.sta");
	i8155_ram_w(chip, 0xff, 0x00);
	i8155_ram_w(chip, 0x10, 0x99);
	load_state_file(m, "ram.sta");
	EXPECT_EQ(i8155_ram_r(chip, 0xff), 0x42);
	EXPECT_EQ(i8155_ram_r(chip, 0x10), 0x00);
}

// The timer output's edges in each mode: high for the larger half of a
// square wave, a one-count low pulse at terminal count in the pulse modes.
TEST_F(I8155Chip, TimerOutputEdgesInEachMode)
{
	struct row { int mode; uint16_t length; std::vector<std::pair<int64_t, int>> edges; };
	const row rows[] = {
		{ 1, 10, { { 5, 0 }, { 10, 1 }, { 15, 0 }, { 20, 1 }, { 25, 0 }, { 30, 1 } } },   // continuous square
		{ 1, 9,  { { 5, 0 }, { 9, 1 }, { 14, 0 }, { 18, 1 }, { 23, 0 }, { 27, 1 } } },    // odd: high one longer
		{ 0, 10, { { 5, 0 }, { 10, 1 } } },                                                // single square wave
		{ 3, 10, { { 9, 0 }, { 10, 1 }, { 19, 0 }, { 20, 1 }, { 29, 0 }, { 30, 1 } } },   // continuous pulses
		{ 2, 10, { { 9, 0 }, { 10, 1 } } },                                                // single pulse
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(testing::Message() << "mode " << r.mode << " length " << r.length);
		m.reset();
		const int64_t t0 = now_us();
		to_edges.clear();
		start_timer(r.length, r.mode);
		run_to_us(t0 + 31);
		std::vector<std::pair<int64_t, int>> seen;
		for (const auto &e : to_edges)
			seen.emplace_back(e.first - t0, e.second);
		EXPECT_EQ(seen, r.edges);
	}
}

TEST_F(I8155Chip, TerminalCountLatchesInTheStatusUntilRead)
{
	start_timer(10, 0);
	run_to_us(9);
	EXPECT_EQ(i8155_r(chip, 0) & 0x40, 0);
	run_to_us(11);
	EXPECT_EQ(i8155_r(chip, 0) & 0x40, 0x40);
	EXPECT_EQ(i8155_r(chip, 0) & 0x40, 0);   // the read cleared it
}

TEST_F(I8155Chip, StopCommandsAndAStartWhileRunning)
{
	// STOP stops at once, with the output high
	start_timer(10, 1);
	run_to_us(7);
	i8155_w(chip, 0, 0x40);
	run_to_us(40);
	EXPECT_EQ(to_edges, (std::vector<std::pair<int64_t, int>>{ { 5, 0 }, { 7, 1 } }));

	// STOP AFTER TC finishes the period
	to_edges.clear();
	start_timer(10, 1);   // from 40
	run_to_us(43);
	i8155_w(chip, 0, 0x80);
	run_to_us(80);
	EXPECT_EQ(to_edges, (std::vector<std::pair<int64_t, int>>{ { 45, 0 }, { 50, 1 } }));

	// START while running loads the new length at the next TC
	to_edges.clear();
	start_timer(10, 1);   // from 80
	run_to_us(82);
	start_timer(4, 1);
	run_to_us(99);
	EXPECT_EQ(to_edges, (std::vector<std::pair<int64_t, int>>{ { 85, 0 }, { 90, 1 }, { 92, 0 }, { 94, 1 }, { 96, 0 },
	                                                           { 98, 1 } }));
}

TEST_F(I8155Chip, TheCountReadsBackWhileRunning)
{
	start_timer(0x1234, 1);
	run_to_us(0x100);
	EXPECT_EQ(i8155_r(chip, 4), (0x1234 - 0x100) & 0xff);
	EXPECT_EQ(i8155_r(chip, 5), 0x40 | ((0x1234 - 0x100) >> 8));
}

TEST_F(I8155Chip, ASavedStateResumesTheTimer)
{
	start_timer(10, 1);
	run_to_us(13);
	save_state_file(m, "timer.sta");
	run_to_us(40);
	const auto first = to_edges;
	i8155_w(chip, 0, 0x40);   // stopped and reprogrammed before the load
	start_timer(3, 3);
	run_to_us(45);
	to_edges.clear();
	load_state_file(m, "timer.sta");
	const int64_t t_load = now_us();
	run_to_us(t_load + 27);
	std::vector<std::pair<int64_t, int>> after;
	for (const auto &e : to_edges)
		after.emplace_back(e.first - t_load + 13, e.second);
	const std::vector<std::pair<int64_t, int>> expected_tail(first.begin() + 2, first.end());
	EXPECT_EQ(after, expected_tail);
}

TEST_F(I8155Chip, PortsFollowTheirDirectionsAndOffsetsAreMasked)
{
	// all inputs after reset
	EXPECT_EQ(i8155_r(chip, 1), 0x5a);
	EXPECT_EQ(i8155_r(chip, 2), 0xa5);
	EXPECT_EQ(i8155_r(chip, 3), 0x3c);
	i8155_w(chip, 1, 0x11);   // latched only
	EXPECT_TRUE(port_writes.empty());

	i8155_w(chip, 0, 0x0d);   // PA out, PC ALT2 (output)
	EXPECT_EQ(port_writes, (std::vector<std::pair<int, uint8_t>>{ { 0, 0x11 }, { 2, 0x00 } }));
	port_writes.clear();
	i8155_w(chip, 9, 0x22);   // offset 9 is port A
	i8155_w(chip, 3, 0xff);
	EXPECT_EQ(port_writes, (std::vector<std::pair<int, uint8_t>>{ { 0, 0x22 }, { 2, 0x3f } }));
	EXPECT_EQ(i8155_r(chip, 1), 0x22);
	EXPECT_EQ(i8155_r(chip, 3), 0x3f);
	EXPECT_EQ(i8155_r(chip, 6), 0);
	EXPECT_EQ(i8155_r(chip, 7), 0);
	// the interrupt enables show in the status
	i8155_w(chip, 0, 0x30);
	EXPECT_EQ(i8155_r(chip, 0) & 0x24, 0x24);
}

TEST(I8155Bare, WithoutCallbacksPortsReadZero)
{
	media_env env;
	test_machine m(bare_tokens);
	m.boot();
	running_device *chip = m.device("i8155");
	EXPECT_EQ(i8155_r(chip, 1), 0);
	EXPECT_EQ(i8155_r(chip, 3), 0);
	i8155_w(chip, 0, 0xcf);   // outputs and a timer start with nothing connected
	i8155_w(chip, 1, 0x12);
	EXPECT_EQ(i8155_r(chip, 1), 0x12);
	m.run_until(us(100));
}

} // namespace
