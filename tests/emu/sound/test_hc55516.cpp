// The CVSD decoders against a plain model of their step, integrator and
// limiter: bits clocked by the system and by the chip itself, the step's
// limits, silence without clock edges, and which edge is active.
#include "emu/sound/hc55516.h"

#include "emu/mconfig.h"
#include "emu/sound.h"
#include "emu/streams.h"
#include "soundtest.h"
#include "statepatch.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

MCONFIG_START(cvsd_config)
	MCONFIG_SOUND_ADD("hc", SOUND_HC55516, 0)
	MCONFIG_SOUND_ADD("mc3417", SOUND_MC3417, 16000)
	MCONFIG_SOUND_ADD("mc3418", SOUND_MC3418, 0)
MCONFIG_END

// The decoder written out in plain arithmetic: one call per processed bit,
// one per generated block.
struct cvsd_model
{
	int mask;
	double filter = 0, integrator = 0;
	int shiftreg = 0;
	int curr = 0, next = 0;

	explicit cvsd_model(int m) : mask(m) {}
	void bit(int b)
	{
		shiftreg = ((shiftreg << 1) | b) & 0xff;
		integrator = (b ? integrator + filter : integrator - filter) * std::exp(-1.0 / 16.0);
		if ((shiftreg & mask) == 0 || (shiftreg & mask) == mask)
			filter = std::min(1.0954, 1.0954 - (1.0954 - filter) * std::exp(-1.0 / 64.0));
		else
			filter = std::max(0.0416, filter * std::exp(-1.0 / 64.0));
		const double t = integrator * 10000.0;
		next = int(std::trunc(t / (1.0 + std::fabs(t) / 32768.0)));
	}
	void block(int n, std::vector<int> &out)
	{
		const int slope = (next - curr) / n;
		for (int i = 0; i < n; i++)
			out.push_back(curr + i * slope);
		curr = next;
	}
};

// A short word of bits: a rising run, a falling run, alternation, a rise.
const char speech_bits[] = "1111111100000000000011110101010101010011111111111100";

struct cvsd_fixture : ::testing::Test
{
	scoped_options opts{ sound_test_options };
	test_machine tm{ cvsd_config };

	void SetUp() override { tm.start_with_streams().reset(); }

	// One bit per 12 samples (16 kHz) on the system's clock line.
	std::vector<int> clock_bits(running_device *dev, const std::string &bits, int active_level = 1)
	{
		std::vector<int> out;
		hc55516_clock_w(dev, !active_level);
		for (char c : bits)
		{
			hc55516_digit_w(dev, c - '0');
			hc55516_clock_w(dev, active_level);
			std::vector<int> part = run_samples(tm, dev, 12);
			out.insert(out.end(), part.begin(), part.end());
			hc55516_clock_w(dev, !active_level);
		}
		return out;
	}
	double filter(const char *tag) { return saved_value<double>(tm, name(tag) + "/0/chip->filter"); }
	std::string name(const char *tag) { return std::string(running_device_name(tm.device(tag))) + "/" + tag; }
};

TEST_F(cvsd_fixture, ExternallyClockedWordMatchesTheModel)
{
	running_device *hc = tm.device("hc");
	const std::vector<int> heard = clock_bits(hc, speech_bits);

	cvsd_model model(7);
	std::vector<int> expected;
	for (const char *c = speech_bits; *c != 0; c++)
	{
		model.bit(*c - '0');
		model.block(12, expected);
	}
	ASSERT_EQ(heard, expected);

	// the first bits worked by hand: the step is clamped to 0.0416 twice,
	// then charged once the last three bits agree
	EXPECT_EQ(heard[12], 0);
	EXPECT_EQ(heard[24], 386);
	EXPECT_EQ(heard[36], 740);
	EXPECT_EQ(heard.size(), 624u);
	EXPECT_EQ(sample_checksum(heard), (std::pair<int64_t, int64_t>{ 139812, 1600633 }));
	EXPECT_EQ(saved_value<uint8_t>(tm, name("hc") + "/0/chip->shiftreg"), 0xfc);
}

// A long run of ones charges the step to its maximum and the output towards,
// never to, 32,768; alternating bits decay it to its minimum and stay near 0.
TEST_F(cvsd_fixture, TheStepStaysWithinItsLimits)
{
	running_device *hc = tm.device("hc");
	const std::vector<int> rise = clock_bits(hc, std::string(600, '1'));
	EXPECT_GT(filter("hc"), 1.0953);
	EXPECT_LE(filter("hc"), 1.0954);
	EXPECT_GT(rise.back(), 27000);
	EXPECT_LT(*std::max_element(rise.begin(), rise.end()), 32768);

	running_device *mc = tm.device("mc3418");
	std::string alternating;
	for (int i = 0; i < 300; i++)
		alternating += (i & 1) ? "1" : "0";
	const std::vector<int> flat = clock_bits(mc, alternating, 0);
	EXPECT_EQ(filter("mc3418"), 0.0416);
	for (size_t i = 600; i < flat.size(); i++)
		ASSERT_LT(std::abs(flat[i]), 300) << i;
}

// Without an active edge for more than 6,000 samples the output ramps to 0
// across the next block and stays there.
TEST_F(cvsd_fixture, NoClockMeansSilence)
{
	running_device *hc = tm.device("hc");
	clock_bits(hc, "11111111");
	const int level = saved_value<int16_t>(tm, name("hc") + "/0/chip->next_sample");
	ASSERT_GT(level, 1000);
	const std::vector<int> tail = run_samples(tm, hc, 3840 * 3);
	EXPECT_EQ(tail[0], level);
	EXPECT_EQ(tail[3839], level);
	EXPECT_LT(tail[3840 + 1920], level);
	EXPECT_GT(tail[3840 + 1920], 0);
	EXPECT_EQ(tail[2 * 3840 - 1], level + 3839 * (-level / 3840));
	EXPECT_EQ(tail[2 * 3840], 0);
	EXPECT_EQ(tail.back(), 0);
}

// Only the configured edge processes a bit; the same level twice does
// nothing. The HC-55516 reset clears its clock level, the MC3417 keeps it.
TEST_F(cvsd_fixture, ActiveEdges)
{
	running_device *hc = tm.device("hc");
	const std::string shiftreg = name("hc") + "/0/chip->shiftreg";
	hc55516_digit_w(hc, 1);
	hc55516_clock_w(hc, 1);
	EXPECT_EQ(saved_value<uint8_t>(tm, shiftreg), 0x01);
	hc55516_clock_w(hc, 5);
	hc55516_clock_w(hc, 0);
	hc55516_clock_w(hc, 0);
	EXPECT_EQ(saved_value<uint8_t>(tm, shiftreg), 0x01);
	hc55516_clock_w(hc, 1);
	EXPECT_EQ(saved_value<uint8_t>(tm, shiftreg), 0x03);

	running_device *mc = tm.device("mc3418");
	const std::string mcreg = name("mc3418") + "/0/chip->shiftreg";
	hc55516_digit_w(mc, 1);
	hc55516_clock_w(mc, 1);
	EXPECT_EQ(saved_value<uint8_t>(tm, mcreg), 0x00);
	hc55516_clock_w(mc, 0);
	EXPECT_EQ(saved_value<uint8_t>(tm, mcreg), 0x01);

	hc55516_clock_w(hc, 0);
	hc55516_clock_w(hc, 1);
	device_call_reset(hc);
	EXPECT_EQ(saved_value<uint8_t>(tm, name("hc") + "/0/chip->last_clock_state"), 0);
	hc55516_clock_w(mc, 1);
	device_call_reset(mc);
	EXPECT_EQ(saved_value<uint8_t>(tm, name("mc3418") + "/0/chip->last_clock_state"), 1);
}

// At 16 kHz the chip takes a bit on every twelfth sample, on the falling
// edge of its clock, from the last bit written.
TEST_F(cvsd_fixture, InternallyClockedChipTakesABitEveryTwelveSamples)
{
	running_device *mc = tm.device("mc3417");
	std::vector<int> heard;
	cvsd_model model(7);
	std::vector<int> expected;
	std::vector<int> levels;
	for (const char *c = speech_bits; *c != 0; c++)
	{
		hc55516_digit_w(mc, *c - '0');
		std::vector<int> part = run_samples(tm, mc, 6);
		levels.push_back(hc55516_clock_state_r(mc));
		std::vector<int> rest = run_samples(tm, mc, 6);
		part.insert(part.end(), rest.begin(), rest.end());
		heard.insert(heard.end(), part.begin(), part.end());
		// blocks of 6: the bit comes on the last sample of the second
		model.block(6, expected);
		model.block(6, expected);
		model.bit(*c - '0');
	}
	EXPECT_EQ(heard, expected);
	EXPECT_EQ(levels, std::vector<int>(levels.size(), 1));
	EXPECT_EQ(hc55516_clock_state_r(mc), 0);
	EXPECT_EQ(saved_value<uint32_t>(tm, name("mc3417") + "/0/chip->update_count"), 12u * (sizeof(speech_bits) - 1));
}

TEST_F(cvsd_fixture, TypesAndSavedItems)
{
	EXPECT_STREQ(running_device_name(tm.device("hc")), "HC-55516");
	EXPECT_STREQ(running_device_name(tm.device("mc3417")), "MC3417");
	EXPECT_STREQ(running_device_name(tm.device("mc3418")), "MC3418");
	EXPECT_EQ(stream_current_sample_rate(stream_nth_of_device(tm.device("mc3417"), 0)), 192000);
	// clang-format off
	const struct { const char *item; uint32_t size; } items[] = {
		{ "chip->last_clock_state", 1 }, { "chip->digit", 1 }, { "chip->new_digit", 1 }, { "chip->shiftreg", 1 },
		{ "chip->curr_sample", 2 }, { "chip->next_sample", 2 }, { "chip->update_count", 4 },
		{ "chip->filter", 8 }, { "chip->integrator", 8 },
	};
	// clang-format on
	for (const auto &item : items)
	{
		uint32_t size = 0;
		EXPECT_NE(saved_item(tm, name("mc3418") + "/0/" + item.item, &size), nullptr) << item.item;
		EXPECT_EQ(size, item.size) << item.item;
	}
}

// A saved step or integrator that no bit stream reaches (the integrator
// stays within about 17) is refused: far beyond it, or not a number, the
// limiter's sample is undefined.
TEST_F(cvsd_fixture, StateWithAnUnreachableStepOrIntegratorIsRefused)
{
	state_scratch_dir scratch;
	ASSERT_TRUE(scratch.ok());
	clock_bits(tm.device("hc"), speech_bits);
	const std::string good = state_file_bytes(tm, "cvsd.sta");
	const double nan = std::numeric_limits<double>::quiet_NaN();
	const struct { const char *item; double value; const char *line; } cases[] = {
		{ "chip->integrator", 1e30, "State not loaded: the CVSD decoder's integrator is out of range" },
		{ "chip->integrator", -1e30, "State not loaded: the CVSD decoder's integrator is out of range" },
		{ "chip->integrator", nan, "State not loaded: the CVSD decoder's integrator is out of range" },
		{ "chip->filter", -1.0, "State not loaded: the CVSD decoder's step is out of range" },
		{ "chip->filter", 3.0, "State not loaded: the CVSD decoder's step is out of range" },
		{ "chip->filter", nan, "State not loaded: the CVSD decoder's step is out of range" },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(std::string(c.item) + " " + std::to_string(c.value));
		expect_refused_load(tm, state_patched_value(tm, good, (name("hc") + "/0/" + c.item).c_str(), c.value), c.line);
	}
	// reachable values still load
	EXPECT_EQ(state_load_bytes(tm, "ok.sta", state_patched_value(tm, good, (name("hc") + "/0/chip->integrator").c_str(), -17.0)),
	          STATERR_NONE);
}

} // namespace
