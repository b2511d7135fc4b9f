// The DMA-driven DAC: transfers into its ring while enabled, interleaved
// channels, overruns, silence after the buffered samples, volume, disabling
// and the pending frequency.
#include "emu/sound/dmadac.h"

#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/sound.h"
#include "emu/streams.h"
#include "soundtest.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

MCONFIG_START(dmadac_config)
	MCONFIG_SOUND_ADD("left", SOUND_DMADAC, 0)
	MCONFIG_SOUND_ADD("right", SOUND_DMADAC, 0)
MCONFIG_END

constexpr int RING = 32768;

struct dmadac_fixture : ::testing::Test
{
	// Members are built in declaration order, so the options are in place before the machine that
	// follows is constructed, and they outlive it on destruction.
	scoped_options opts{ sound_test_options };
	test_machine tm{ dmadac_config };
	running_device *devices[2] = {};

	void SetUp() override
	{
		tm.start_with_sound().reset();
		devices[0] = tm.device("left");
		devices[1] = tm.device("right");
	}
	// Runs to the end of sample n at 44.1 kHz, before the first global update.
	void run_to(int n) { tm.run_until(attotime_make(0, (ATTOSECONDS_PER_SECOND / 44100) * n)); }
	// A channel's samples so far.
	std::vector<int> samples(int channel) { return new_samples(devices[channel]); }
};

TEST_F(dmadac_fixture, TransfersPlayFromTheRingThenSilence)
{
	const int16_t data[] = { 100, -100, 200, -200, 300, -300 };
	dmadac_transfer(devices, 2, 1, 2, 3, data);   // disabled: taken by neither
	dmadac_enable(devices, 2, 1);
	// One interleaved buffer feeds both devices: with a channel spacing of 1 and a frame spacing
	// of 2, left takes entries 0, 2, 4 and right takes 1, 3, 5.
	const int16_t stereo[] = { 1, -1, 2, -2, 3, -3 };
	dmadac_transfer(devices, 2, 1, 2, 3, stereo);
	run_to(6);
	EXPECT_EQ(samples(0), (std::vector<int>{ 1, 2, 3, 0, 0, 0 }));
	EXPECT_EQ(samples(1), (std::vector<int>{ -1, -2, -3, 0, 0, 0 }));
	EXPECT_EQ(tm.log_text().find("overrun"), std::string::npos);
}

TEST_F(dmadac_fixture, VolumeScalesAndDisablingEmptiesTheRing)
{
	dmadac_enable(devices, 1, 1);
	dmadac_set_volume(devices, 1, 128);
	const int16_t data[] = { 1000, -1000, 3, -3 };
	dmadac_transfer(devices, 1, 0, 1, 4, data);
	run_to(5);
	// Volume 128 is half of 256, and the scaled product rounds down rather than toward zero: 3 x
	// 128 / 256 = 1.5 gives 1, while -1.5 gives -2.
	EXPECT_EQ(samples(0), (std::vector<int>{ 500, -500, 1, -2, 0 }));

	dmadac_transfer(devices, 1, 0, 1, 4, data);
	// The four frames just queued have not been played yet. Switching off and on again must drop
	// them, so samples 5 to 8 below are silent.
	dmadac_enable(devices, 1, 0);
	dmadac_enable(devices, 1, 1);
	run_to(9);
	const std::vector<int> after = samples(0);
	EXPECT_EQ(std::vector<int>(after.begin() + 5, after.end()), std::vector<int>(4, 0));
}

TEST_F(dmadac_fixture, ATransferBeyondTheFreeSpaceIsCutShort)
{
	dmadac_enable(devices, 1, 1);
	// The ring holds at most RING - 1 frames. This fill leaves exactly 10 free without an overrun,
	// so the 25 frames that follow come up 15 short.
	std::vector<int16_t> fill(RING - 1 - 10, 7);
	dmadac_transfer(devices, 1, 0, 1, int(fill.size()), fill.data());
	EXPECT_EQ(tm.log_text().find("overrun"), std::string::npos);
	std::vector<int16_t> more(25);
	for (int i = 0; i < 25; i++)
		more[i] = int16_t(i + 1);
	dmadac_transfer(devices, 1, 0, 1, 25, more.data());
	EXPECT_NE(tm.log_text().find("dmadac_transfer: buffer overrun (short 15 frames)\n"), std::string::npos);
}

TEST_F(dmadac_fixture, TheFrequencyChangesAtTheNextGlobalUpdate)
{
	sound_stream *stream = stream_nth_of_device(devices[0], 0);
	EXPECT_EQ(stream_current_sample_rate(stream), 44100);
	dmadac_set_frequency(devices, 2, 22050.7);
	// The reported rate is the requested one at once, with its fraction cut off, while the sample
	// period stays at 44100 Hz. The run to 20 ms passes a global update, which brings the period
	// of both streams in line.
	EXPECT_EQ(stream_current_sample_rate(stream), 22050);
	EXPECT_EQ(stream_sample_period(stream).attoseconds, ATTOSECONDS_PER_SECOND / 44100);
	tm.run_until(attotime_make(0, ATTOSECONDS_PER_SECOND / 50));
	EXPECT_EQ(stream_sample_period(stream).attoseconds, ATTOSECONDS_PER_SECOND / 22050);
	EXPECT_EQ(stream_sample_period(stream_nth_of_device(devices[1], 0)).attoseconds, ATTOSECONDS_PER_SECOND / 22050);
}

} // namespace
