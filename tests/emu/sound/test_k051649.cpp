// The K051649: output levels through the mixer table, the silent low
// periods, the pitch, the shared waveform of the basic mode, reset, a write
// at mid-buffer, offsets past the registers, and saved state.
#include "emu/sound/k051649.h"

#include "emu/devintrf.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/sound.h"
#include "chiptest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// 3.579545 MHz / 16 = 223,721 samples per second.
MCONFIG_START(k051649_config)
	MCONFIG_SOUND_ADD("scc", SOUND_K051649, 3579545)
MCONFIG_END

struct k051649_fixture : chip_test
{
	running_device *scc = nullptr;

	void SetUp() override
	{
		start(k051649_config);
		scc = device("scc");
	}
	void fill(int ch, int8_t value, bool plus = true)
	{
		for (offs_t i = 0; i < 32; i++)
			(plus ? k051649_sccplus_waveform_w : k051649_waveform_w)(scc, offs_t(ch * 32) + i, uint8_t(value));
	}
	void period(int ch, int value)
	{
		k051649_frequency_w(scc, offs_t(ch * 2), uint8_t(value));
		k051649_frequency_w(scc, offs_t(ch * 2 + 1), uint8_t(value >> 8));
	}
	std::vector<int> samples(int count) { return run->run_samples(scc, count)[0]; }
	// Counts the sign changes of the output.
	static int crossings(const std::vector<int> &heard)
	{
		int changes = 0;
		for (size_t i = 1; i < heard.size(); i++)
			changes += (heard[i] > 0) != (heard[i - 1] > 0);
		return changes;
	}
};

TEST_F(k051649_fixture, Identity)
{
	expect_chip_identity(k051649_get_info, "K051649", "Konami custom", "1.0", "src/emu/sound/k051649");
	EXPECT_EQ(stream_current_sample_rate(stream_nth_of_device(scc, 0)), 223721);
}

// (127 x 15) >> 3 = 238 per channel, mapped by x 128 / 5.
TEST_F(k051649_fixture, LevelsThroughTheMixer)
{
	struct { int channels; int volume; int8_t value; int expected; } cases[] = {
		{ 1, 15, 127, 6092 },
		{ 5, 15, 127, 30464 },
		{ 1, 15, -128, -6144 },
		{ 5, 15, -128, -30720 },
		{ 1, 1, 127, 15 * 128 / 5 },
		{ 1, 0, 127, 0 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.channels);
		SCOPED_TRACE(c.value);
		for (int ch = 0; ch < 5; ch++)
		{
			fill(ch, c.value);
			period(ch, 100);
			k051649_volume_w(scc, offs_t(ch), ch < c.channels ? uint8_t(c.volume) : 0);
		}
		k051649_keyonoff_w(scc, 0, 0x1f);
		const std::vector<int> heard = samples(64);
		EXPECT_EQ(heard[40], c.expected);
		EXPECT_EQ(heard[63], c.expected);
	}
}

// Periods 0-8 are silent and hold the position; one cycle lasts period + 1
// samples.
TEST_F(k051649_fixture, PeriodAndPitch)
{
	for (offs_t i = 0; i < 32; i++)
		k051649_sccplus_waveform_w(scc, i, i < 16 ? 64 : uint8_t(-64));
	k051649_volume_w(scc, 0, 15);
	k051649_keyonoff_w(scc, 0, 0x01);
	for (int p = 0; p <= 8; p++)
	{
		period(0, p);
		const std::vector<int> heard = samples(100);
		EXPECT_EQ(heard, std::vector<int>(100, 0)) << "period " << p;
	}
	period(0, 255);
	EXPECT_EQ(crossings(samples(256 * 16)), 32);
	period(0, 0x1000 + 63);   // 12 bits kept
	EXPECT_EQ(crossings(samples(64 * 16)), 32);
	period(0, 9);
	EXPECT_NE(crossings(samples(100)), 0);
}

// In the basic mode channel 3's waveform also plays on channel 4; offsets
// 0x80-0x9F reach channel 4 alone.
TEST_F(k051649_fixture, BasicModeSharesTheFourthWaveform)
{
	k051649_waveform_w(scc, 0x65, 0x42);
	EXPECT_EQ(k051649_waveform_r(scc, 0x65), 0x42);
	EXPECT_EQ(k051649_waveform_r(scc, 0x85), 0x42);
	k051649_waveform_w(scc, 0x85, 0x17);
	EXPECT_EQ(k051649_waveform_r(scc, 0x65), 0x42);
	EXPECT_EQ(k051649_waveform_r(scc, 0x85), 0x17);
	k051649_sccplus_waveform_w(scc, 0x66, 0x99);
	EXPECT_EQ(k051649_waveform_r(scc, 0x66), 0x99);
	EXPECT_EQ(k051649_waveform_r(scc, 0x86), 0x00);

	fill(3, 127, false);
	period(4, 100);
	k051649_volume_w(scc, 4, 15);
	k051649_keyonoff_w(scc, 0, 0x10);
	EXPECT_EQ(samples(16)[15], 6092);
}

// Reset silences the channels but keeps the keys and the waveforms.
TEST_F(k051649_fixture, ResetKeepsKeysAndWaveforms)
{
	fill(2, 127);
	period(2, 50);
	k051649_volume_w(scc, 2, 15);
	k051649_keyonoff_w(scc, 0, 0x04);
	EXPECT_EQ(samples(8)[7], 6092);
	device_call_reset(scc);
	EXPECT_EQ(samples(8), std::vector<int>(8, 0));
	period(2, 50);
	k051649_volume_w(scc, 2, 15);
	EXPECT_EQ(samples(8)[7], 6092);
}

// A write brings the stream up to its own time first.
TEST_F(k051649_fixture, WriteAtMidBuffer)
{
	fill(0, 127);
	period(0, 100);
	k051649_keyonoff_w(scc, 0, 0x01);
	samples(10);
	const attotime period_time = stream_sample_period(stream_nth_of_device(scc, 0));
	run->tm.run_until(attotime_add(run->tm.now(), attotime_multiply(period_time, 37)), run->stop);
	k051649_volume_w(scc, 0, 15);
	// the samples since the last take: 37 before the write, then 20
	const std::vector<int> heard = samples(20);
	ASSERT_EQ(heard.size(), 57u);
	EXPECT_EQ(heard[36], 0);
	EXPECT_EQ(heard[37], 6092);
	EXPECT_EQ(heard[56], 6092);
}

// Offsets past the channel, period and waveform arrays change nothing.
TEST_F(k051649_fixture, OffsetsPastTheRegistersAreIgnored)
{
	for (offs_t o = 5; o < 8; o++)
		k051649_volume_w(scc, o, 15);
	for (offs_t o = 10; o < 0x100; o++)
		k051649_frequency_w(scc, o, 0xff);
	for (offs_t o = 0xa0; o < 0x100; o++)
	{
		k051649_waveform_w(scc, o, 0x7f);
		k051649_sccplus_waveform_w(scc, o, 0x7f);
		EXPECT_EQ(k051649_waveform_r(scc, o), 0);
	}
	k051649_keyonoff_w(scc, 0, 0xff);
	EXPECT_EQ(samples(64), std::vector<int>(64, 0));
	for (offs_t o = 0; o < 0xa0; o++)
		EXPECT_EQ(k051649_waveform_r(scc, o), 0);
}

TEST_F(k051649_fixture, SavedStateReplaysTheNextSamples)
{
	const std::vector<std::string> names = state_names(run->tm, "K051649/scc/");
	EXPECT_EQ(names.size(), 5u * 5u + 1u);
	test_random random(51649);
	for (offs_t o = 0; o < 0xa0; o++)
		k051649_sccplus_waveform_w(scc, o, random.byte());
	for (int ch = 0; ch < 5; ch++)
	{
		period(ch, 20 + int(random.below(400)));
		k051649_volume_w(scc, offs_t(ch), uint8_t(1 + random.below(15)));
	}
	k051649_keyonoff_w(scc, 0, 0x1b);
	samples(333);
	// 1,000 samples and a little more
	const chip_samples first = run->expect_replay_after_load(opts, scc, 4500, [&] {
		k051649_keyonoff_w(scc, 0, 0x1f);
		period(1, 9);
		k051649_sccplus_waveform_w(scc, 3, 0x80);
	});
	EXPECT_GE(first[0].size(), 1000u);
}

} // namespace
