// CDP1863: the tone's frequency from either clock and the latch, the output
// enable, saved items; and the square-wave filler's silent half rate of 0.
#include "emu/sound/cdp1863.h"

#include "emu/mconfig.h"
#include "emu/sound.h"
#include "emu/sound/squaretone.h"
#include "chiptest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

MCONFIG_START(cdp1863_test_config)
	MCONFIG_SOUND_ADD("tone", SOUND_CDP1863, 1000000)
	MCONFIG_CDP1863_CLOCK2(3200000)
MCONFIG_END

MCONFIG_START(cdp1863_plain_config)
	MCONFIG_SOUND_ADD("plain", SOUND_CDP1863, 1000000)
MCONFIG_END

// Polarity changes in a run of samples: twice the frequency over a second.
int flips(const std::vector<int> &s)
{
	int n = 0;
	for (size_t i = 1; i < s.size(); i++)
		n += (s[i] > 0) != (s[i - 1] > 0);
	return n;
}

struct cdp1863_fixture : chip_test
{
	running_device *tone = nullptr;
	void SetUp() override
	{
		start(cdp1863_test_config);
		tone = device("tone");
	}
	std::vector<int> samples(running_device *d, int count) { return run->run_samples(d, count)[0]; }
};

TEST_F(cdp1863_fixture, FrequencyFromEitherClockAndTheLatch)
{
	// after reset: 1 MHz / 8 / 54 = 2314 Hz, a full-scale square wave
	std::vector<int> s = samples(tone, 48000);
	EXPECT_EQ(flips(s), 2 * 2314);
	EXPECT_EQ(*std::max_element(s.begin(), s.end()), 32767);
	EXPECT_EQ(*std::min_element(s.begin(), s.end()), -32767);
	// latch 0xff: the lowest, 125000 / 256 = 488 Hz
	cdp1863_str_w(tone, 0, 0xff);
	run->take(tone);
	EXPECT_EQ(flips(samples(tone, 48000)), 2 * 488);
	// clock 1 at 0: clock 2 / 16 / (latch + 1), 3.2 MHz / 16 / 100 = 2000 Hz
	cdp1863_clock1_set(tone, 0);
	cdp1863_str_w(tone, 0, 99);
	run->take(tone);
	EXPECT_EQ(flips(samples(tone, 48000)), 2 * 2000);
	cdp1863_clock2_set(tone, 1600000);
	run->take(tone);
	EXPECT_EQ(flips(samples(tone, 48000)), 2 * 1000);
	EXPECT_EQ(saved_value<int32_t>(run->tm, "RCA CDP1863/tone/0/cdp1863->clock2"), 1600000);
}

// Clock 2 is the second word of the chip's 8-byte inline configuration,
// and a chip configured without it runs clock 2 at 0.
TEST_F(cdp1863_fixture, ClockTwoComesFromTheInlineConfiguration)
{
	deviceinfo info;
	info.i = 0;
	cdp1863_get_info(nullptr, DEVICE_INFO_INLINE_CONFIG_BYTES, &info);
	EXPECT_EQ(info.i, 8);
	const uint8_t *inline_config = sound_chip_inline_config(tone->baseconfig);
	ASSERT_NE(inline_config, nullptr);
	int32_t words[2];
	std::memcpy(words, inline_config, sizeof(words));
	EXPECT_EQ(words[0], 0);
	EXPECT_EQ(words[1], 3200000);
	EXPECT_EQ(saved_value<int32_t>(run->tm, "RCA CDP1863/tone/0/cdp1863->clock2"), 3200000);
	start(cdp1863_plain_config);
	EXPECT_EQ(saved_value<int32_t>(run->tm, "RCA CDP1863/plain/0/cdp1863->clock2"), 0);
}

// Output enable off is silence that keeps the phase: the wave goes on
// where it stopped.
TEST_F(cdp1863_fixture, DisabledOutputKeepsThePhase)
{
	stream_sample_t wave[37];
	int32_t incr = 0;
	int16_t signal = 0;
	square_tone_fill(wave, 37, 1000000 / 8 / 54, 48000 / 2, 32767, incr, signal);
	EXPECT_EQ(samples(tone, 7), std::vector<int>(wave, wave + 7));
	cdp1863_output_enable_w(tone, 0);
	const std::vector<int> quiet = samples(tone, 30);
	EXPECT_EQ(std::count(quiet.begin(), quiet.end(), 0), 30);
	cdp1863_output_enable_w(tone, 1);
	EXPECT_EQ(samples(tone, 30), std::vector<int>(wave + 7, wave + 37));
	// reset restores the latch only
	cdp1863_str_w(tone, 0, 10);
	cdp1863_output_enable_w(tone, 0);
	run->tm.reset();
	EXPECT_EQ(saved_value<int32_t>(run->tm, "RCA CDP1863/tone/0/cdp1863->latch"), 0x35);
	EXPECT_EQ(saved_value<int32_t>(run->tm, "RCA CDP1863/tone/0/cdp1863->oe"), 0);
	EXPECT_EQ(state_names(run->tm, "RCA CDP1863/tone/0/"),
	          (std::vector<std::string>{ "cdp1863->clock1", "cdp1863->clock2", "cdp1863->incr", "cdp1863->latch",
	                                     "cdp1863->oe", "cdp1863->signal" }));
}

// A sample rate below 2 leaves no half rate to refill the phase with: the
// tone is silent instead of looping for ever.
TEST(square_tone, NoHalfRateIsSilence)
{
	stream_sample_t out[8] = { 1, 1, 1, 1, 1, 1, 1, 1 };
	int32_t incr = 0;
	int16_t signal = 1;
	square_tone_fill(out, 8, 2314, 0, 32767, incr, signal);
	EXPECT_EQ(std::count(out, out + 8, 0), 8);
	// a frequency above the half rate flips once per refill: 7 takes four
	// refills of 2 (no change) or three (a change), by turns
	square_tone_fill(out, 4, 7, 2, 100, incr, signal);
	EXPECT_EQ(std::vector<int>(out, out + 4), (std::vector<int>{ 100, 100, -100, -100 }));
}

} // anonymous namespace
