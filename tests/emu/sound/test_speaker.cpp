// The speaker device: a held level, repeated and out-of-range levels, how a
// short pulse spreads through the window, the attenuation of a toggle at
// the output rate, and its saved state.
#include "emu/sound/speaker.h"

#include "emu/driver.h"
#include "emu/fileio.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/sound.h"
#include "emu/state.h"
#include "emu/streams.h"
#include "emu/timer.h"
#include "soundtest.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

const int16_t three_levels[] = { 0, 10000, 20000 };
const speaker_interface three_level_interface = { 3, three_levels };

MCONFIG_START(speaker_config)
	MCONFIG_SOUND_ADD("spk", SOUND_SPEAKER, 0)
	MCONFIG_SOUND_ADD("spk3", SOUND_SPEAKER, 0)
	MCONFIG_SOUND_CONFIG(three_level_interface)
MCONFIG_END

constexpr attoseconds_t PERIOD = ATTOSECONDS_PER_SECOND / 48000;

attotime at_samples(int64_t n, attoseconds_t extra = 0)
{
	const attoseconds_t total = n * PERIOD + extra;
	return attotime_make(seconds_t(total / ATTOSECONDS_PER_SECOND), total % ATTOSECONDS_PER_SECOND);
}

int toggle_level;
TIMER_CALLBACK(toggle_cb)
{
	(void)param;
	toggle_level = !toggle_level;
	speaker_level_w(static_cast<running_device *>(ptr), toggle_level);
}

struct speaker_fixture : ::testing::Test
{
	scoped_options opts{ sound_test_options };
	game_driver driver = make_test_driver("spksys", speaker_config, GAME_SUPPORTS_SAVE);
	std::unique_ptr<test_machine> tm;
	running_device *spk = nullptr;
	std::vector<int> heard;   // every sample of spk so far

	void SetUp() override
	{
		tm = std::make_unique<test_machine>(&driver);
		tm->start_with_sound();
		spk = tm->device("spk");
	}
	void start() { tm->reset(); }
	// Runs to the end of output sample n, collecting the samples of spk.
	void run_to(int64_t n)
	{
		while (int64_t(heard.size()) < n)
		{
			const int64_t next = std::min<int64_t>(n, (int64_t(heard.size()) / 960 + 1) * 960);
			tm->run_until(at_samples(next));
			const std::vector<int> part = new_samples(spk);
			heard.insert(heard.end(), part.begin(), part.end());
			if (part.empty())
				break;
		}
	}
};

TEST_F(speaker_fixture, AHeldLevelSettlesAtItsValue)
{
	start();
	speaker_level_w(spk, 1);
	run_to(480);
	ASSERT_EQ(heard.size(), 480u);
	for (size_t i = 16; i < heard.size(); i++)
		ASSERT_NEAR(heard[i], 32767, 1) << "sample " << i;
}

TEST_F(speaker_fixture, TheLevelInForceCostsNothingAndLevelsAreClamped)
{
	start();
	sound_stream *stream = stream_nth_of_device(spk, 0);
	tm->run_until(at_samples(48));
	speaker_level_w(spk, 1);
	EXPECT_EQ(stream_current_time(stream).attoseconds, 48 * PERIOD);
	tm->run_until(at_samples(96));
	speaker_level_w(spk, 1);
	EXPECT_EQ(stream_current_time(stream).attoseconds, 48 * PERIOD);

	running_device *spk3 = tm->device("spk3");
	const struct { int level; int value; } cases[] = { { 7, 20000 }, { 1, 10000 }, { -3, 0 }, { 2, 20000 } };
	int64_t n = 960;
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.level);
		tm->run_until(at_samples(n));
		speaker_level_w(spk3, c.level);
		tm->run_until(at_samples(n += 960));
		const std::vector<int> samples = new_samples(spk3);
		ASSERT_FALSE(samples.empty());
		EXPECT_NEAR(samples.back(), c.value, 1);
	}
}

// Half an output sample at full level fills two slots: the window spreads
// them over the next 16 output samples, and they add up to half a sample.
TEST_F(speaker_fixture, AHalfSamplePulseSpreadsOverSixteenSamples)
{
	start();
	tm->run_until(at_samples(480));
	speaker_level_w(spk, 1);
	tm->run_until(at_samples(480, PERIOD / 2));
	speaker_level_w(spk, 0);
	run_to(960);
	double sum = 0;
	for (size_t i = 0; i < heard.size(); i++)
	{
		if (i < 480 || i >= 496)
		{
			ASSERT_EQ(heard[i], 0) << "sample " << i;
		}
		sum += heard[i];
	}
	EXPECT_NEAR(sum, 32767 / 2.0, 32767 * 0.01);
	EXPECT_NE(heard[480], 0);
	EXPECT_NE(heard[495], 0);
}

// A level toggled every output sample sits at the Nyquist rate: the window
// keeps it far below a full-scale square wave.
TEST_F(speaker_fixture, ToggledEverySampleItIsStronglyAttenuated)
{
	toggle_level = 0;
	emu_timer *timer = timer_alloc(*tm, toggle_cb, spk, __FILE__, __LINE__, "toggle_cb");
	timer_arm(timer, attotime_make(0, PERIOD), 0, attotime_make(0, PERIOD));
	start();
	run_to(960);
	int low = 32767, high = -32768;
	for (size_t i = 100; i < heard.size(); i++)
	{
		low = std::min(low, heard[i]);
		high = std::max(high, heard[i]);
	}
	// a square wave would swing 16384 either side of the middle
	EXPECT_GT(low, 16383 - 16384 / 6);
	EXPECT_LT(high, 16383 + 16384 / 6);
	EXPECT_GT(high - low, 0);
}

// The level and the slots are saved; a system that supports save states
// starts with the speaker, and a loaded level is heard again.
TEST_F(speaker_fixture, ItsStateIsSavedAndLoaded)
{
	temp_dir scratch;
	ASSERT_TRUE(scratch.ok());
	opts.set("state_directory", scratch.path());
	EXPECT_EQ(tm->log_text().find("did not register"), std::string::npos);
	std::vector<std::string> keys;
	for (int i = 0; const char *key = state_get_indexed_entry(*tm, i, nullptr, nullptr, nullptr); i++)
		if (std::string(key).rfind("Speaker/spk/", 0) == 0)
			keys.push_back(key);
	EXPECT_EQ(keys, (std::vector<std::string>{ "Speaker/spk/0/sp->level", "Speaker/spk/0/sp->slot_pos",
	                                            "Speaker/spk/0/sp->slot_volume" }));

	start();
	speaker_level_w(spk, 1);
	run_to(960 + 10);
	file_error err;
	ASSERT_EQ(state_save_file(*tm, "state_directory", "spk.sta", &err), STATERR_NONE);
	speaker_level_w(spk, 0);
	voxa_file *file;
	ASSERT_EQ(voxa_file_open("state_directory", "spk.sta", FOPEN_READ, &file), FILERR_NONE);
	ASSERT_EQ(state_read_file(*tm, file), STATERR_NONE);
	voxa_file_close(file);
	heard.clear();
	tm->run_until(at_samples(1920));
	const std::vector<int> samples = new_samples(spk);
	ASSERT_GT(samples.size(), 32u);
	EXPECT_NEAR(samples.back(), 32767, 1);
}

} // namespace
