// The SAA1099: the stream rate, the edge rate of a channel, tone and noise
// weights, the envelope step sequence on the external clock with the
// inverted right side and the 3-bit resolution, the all-channels switch,
// the chip reset, the log lines, a write at mid-buffer and saved state.
#include "emu/sound/saa1099.h"

#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/sound.h"
#include "chiptest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string logged;

void collect_log(running_machine *, const char *text)
{
	if (std::string(text).find("SAA1099") != std::string::npos)
		logged += text;
}

MCONFIG_START(saa1099_config)
	MCONFIG_SOUND_ADD("saa", SOUND_SAA1099, 8000000)
MCONFIG_END

struct saa1099_fixture : chip_test
{
	running_device *saa = nullptr;

	void SetUp() override
	{
		logged.clear();
		start(saa1099_config, [](running_machine *machine) { add_logerror_callback(machine, collect_log); });
		saa = device("saa");
	}
	void w(uint8_t reg, uint8_t data)
	{
		saa1099_control_w(saa, 0, reg);
		saa1099_data_w(saa, 0, data);
	}
	chip_samples samples(int count) { return run->run_samples(saa, count); }
	std::vector<int> left(int count) { return samples(count)[0]; }
	static int peak(const std::vector<int> &heard)
	{
		int p = 0;
		for (int s : heard)
			p = std::max(p, std::abs(s));
		return p;
	}
	static int toggles(const std::vector<int> &heard)
	{
		int n = 0;
		for (size_t i = 1; i < heard.size(); i++)
			n += heard[i] != heard[i - 1];
		return n;
	}
	// Channel 0 at full amplitude on both sides, envelope 0 off.
	void tone0(uint8_t frequency, uint8_t octave)
	{
		w(0x1c, 0x01);
		w(0x00, 0xff);
		w(0x08, frequency);
		w(0x10, octave);
		w(0x14, 0x01);
		left(2000);   // channel 1's first edge turns envelope 0 off (16)
	}
};

TEST_F(saa1099_fixture, Identity)
{
	expect_chip_identity(saa1099_get_info, "SAA1099", "Philips", "1.0", "src/emu/sound/saa1099");
	EXPECT_EQ(stream_current_sample_rate(stream_nth_of_device(saa, 0)), 31250);
}

// (31250 << octave) / (511 - frequency) edges per second; full amplitude
// with the envelope off is 30719 / 6.
TEST_F(saa1099_fixture, EdgeRateAndLevel)
{
	struct { uint8_t frequency; uint8_t octave; double edges; } cases[] = {
		{ 255, 0, 31250.0 / 256 },
		{ 0, 0, 31250.0 / 511 },
		{ 255, 3, 8 * 31250.0 / 256 },
		{ 127, 1, 2 * 31250.0 / 384 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(int(c.frequency));
		SCOPED_TRACE(int(c.octave));
		tone0(c.frequency, c.octave);
		const std::vector<int> heard = left(31250);
		EXPECT_NEAR(toggles(heard), c.edges, 1.5);
		EXPECT_EQ(peak(heard), 30719 / 6);
		EXPECT_EQ(*std::min_element(heard.begin(), heard.end()), 0);
	}
}

// Tone and noise on one channel: + a x e / 16 for the tone, - a x e / 32
// for the noise.
TEST_F(saa1099_fixture, ToneAndNoiseWeights)
{
	tone0(255, 0);
	w(0x15, 0x01);
	w(0x16, 0x00);
	const std::vector<int> heard = left(31250);
	std::vector<int> levels(heard);
	std::sort(levels.begin(), levels.end());
	levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
	// 30719 x 16 / 32 = 15359 for the noise; sums divided by 6, truncating
	EXPECT_EQ(levels, (std::vector<int>{ -15359 / 6, 0, (30719 - 15359) / 6, 30719 / 6 }));
}

// On the external clock each selection of register 18 steps envelope 0:
// 1, 2, ..., 63, then 32..63 over and over. Mode 5 (repeated triangle)
// shows the steps; the right side is inverted; 3-bit resolution drops
// bit 0.
TEST_F(saa1099_fixture, EnvelopeStepsOnTheExternalClock)
{
	tone0(255, 6);   // fast enough that 80 samples hold a high level
	w(0x18, 0x80 | 0x20 | (5 << 1) | 0x01);
	std::vector<int> steps;
	std::vector<int> lefts, rights;
	for (int clock = 0; clock < 100; clock++)
	{
		saa1099_control_w(saa, 0, 0x18);
		const chip_samples heard = samples(80);
		lefts.push_back(peak(heard[0]));
		rights.push_back(peak(heard[1]));
	}
	for (int clock = 0; clock < 100; clock++)
	{
		const int step = clock < 63 ? clock + 1 : 32 + (clock - 63) % 32;
		const int q = step & 15;
		const int v = (step >> 4) & 1 ? 15 - q : q;   // up, down, up, down
		EXPECT_EQ(lefts[size_t(clock)], 30719 * v / 16 / 6) << clock;
		EXPECT_EQ(rights[size_t(clock)], 30719 * (15 - v) / 16 / 6) << clock;
	}
	w(0x18, 0x80 | 0x20 | 0x10 | (7 << 1));
	saa1099_control_w(saa, 0, 0x19);   // selecting 19 clocks generator 0 too
	EXPECT_EQ(peak(samples(80)[0]), 0);
	saa1099_control_w(saa, 0, 0x18);
	saa1099_control_w(saa, 0, 0x18);
	EXPECT_EQ(peak(samples(80)[0]), 30719 * 2 / 16 / 6);   // step 3 of mode 7 masked to 2
}

// All channels off: silence. A chip reset restarts every channel's
// square.
TEST_F(saa1099_fixture, AllChannelsSwitchAndChipReset)
{
	tone0(255, 0);
	w(0x1c, 0x00);
	EXPECT_EQ(peak(left(2000)), 0);
	w(0x1c, 0x01);
	EXPECT_EQ(peak(left(2000)), 30719 / 6);
	logged.clear();
	w(0x1c, 0x03);
	EXPECT_EQ(logged, "(no context): (SAA1099 'saa') -reg 0x1c- Chip reset\n");
	EXPECT_EQ(left(1)[0], 30719 / 6);   // from level 0 and counter 0 the first sample is an edge
}

TEST_F(saa1099_fixture, LogLines)
{
	logged.clear();
	saa1099_control_w(saa, 0, 0x1d);
	EXPECT_EQ(logged, "(no context): (SAA1099 'saa') Unknown register selected\n");
	logged.clear();
	saa1099_data_w(saa, 0, 0x5a);
	w(0x07, 0x0f);
	EXPECT_EQ(logged, "(no context): (SAA1099 'saa') Unknown operation (reg:1d, data:5a)\n"
	                  "(no context): (SAA1099 'saa') Unknown operation (reg:07, data:0f)\n");
	// once for each register, however often a program writes it
	logged.clear();
	for (int n = 0; n < 200; n++)
		w(0x07, n & 0xff);
	saa1099_control_w(saa, 0, 0x1d);
	w(0x06, 0x01);
	EXPECT_EQ(logged, "(no context): (SAA1099 'saa') Unknown operation (reg:06, data:01)\n");
}

TEST_F(saa1099_fixture, WriteAtMidBuffer)
{
	tone0(255, 7);
	w(0x00, 0x00);
	left(10);
	const attotime period = stream_sample_period(stream_nth_of_device(saa, 0));
	run->tm.run_until(attotime_add(run->tm.now(), attotime_multiply(period, 37)), run->stop);
	w(0x00, 0xff);
	const std::vector<int> heard = left(20);
	ASSERT_EQ(heard.size(), 57u);
	EXPECT_EQ(peak(std::vector<int>(heard.begin(), heard.begin() + 37)), 0);
	EXPECT_EQ(peak(std::vector<int>(heard.begin() + 37, heard.end())), 30719 / 6);
}

TEST_F(saa1099_fixture, SavedStateReplaysTheNextSamples)
{
	EXPECT_EQ(state_names(run->tm, "SAA1099/saa/").size(), 10u + 6u * 9u + 2u * 3u);
	test_random random(1099);
	w(0x1c, 0x01);
	for (uint8_t r = 0; r < 6; r++)
	{
		w(r, random.byte());
		w(uint8_t(0x08 + r), random.byte());
	}
	w(0x10, 0x43);
	w(0x11, 0x25);
	w(0x12, 0x61);
	w(0x14, 0x3f);
	w(0x15, 0x2b);
	w(0x16, 0x13);
	w(0x18, 0x8a);
	w(0x19, 0x96);
	left(400);
	const chip_samples first = run->expect_replay_after_load(opts, saa, 40000, [&] {
		w(0x1c, 0x03);
		w(0x14, 0x00);
		w(0x18, 0x00);
	});
	EXPECT_GE(first[0].size(), 1000u);
	EXPECT_GT(peak(first[0]), 0);
	EXPECT_GT(peak(first[1]), 0);
}

} // namespace
