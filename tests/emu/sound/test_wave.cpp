// The cassette sound device: the tape is heard only while it plays with the
// motor on and the speaker not muted, channel 0 on the left and channel 1 on
// the right, at its route's gain. The tests play a tape of their own through
// the device's tape hook.
#include "emu/sound/wave.h"

#include "drux/devices/cassette.h"
#include "drux/formats/cassimg.h"

#include "emu/corehooks.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/sound.h"
#include "emu/streams.h"
#include "seam.h"
#include "soundtest.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The tape the device plays through its tape hook: sample i of channel c at
// any position is c ? -(base + i) : base + i.
struct fake_tape
{
	int mounted;
	int state;
	double position;
	int base;
	running_device *device;   // the cassette the device asked about
	std::vector<std::string> reads;
	int asked;                // the times the device asked whether a tape is in
} tape;

cassette_image *const tape_image = reinterpret_cast<cassette_image *>(&tape);

bool tape_mounted(running_device *device)
{
	tape.device = device;
	tape.asked++;
	return tape.mounted != 0;
}

int tape_state(running_device *)
{
	return tape.state;
}

cassette_image *tape_get_image(running_device *)
{
	return tape_image;
}

double tape_position(running_device *)
{
	return tape.position;
}

cassette_error tape_samples(cassette_image *image, int channel, double time, double period, size_t count,
                            size_t stride, void *samples, int flags)
{
	char text[128];
	std::snprintf(text, sizeof(text), "%s ch%d at %.3f for %.6f: %zu x %zu, flags %d", image == tape_image ? "tape" : "?",
	              channel, time, period, count, stride, flags);
	tape.reads.push_back(text);
	for (size_t i = 0; i < count; i++)
	{
		const int16_t value = int16_t(channel ? -(tape.base + int(i)) : tape.base + int(i));
		std::memcpy(static_cast<uint8_t *>(samples) + i * stride, &value, sizeof(value));
	}
	return CASSETTE_ERROR_SUCCESS;
}

const wave_tape fake_routines = { tape_mounted, tape_state, tape_get_image, tape_position, tape_samples };

} // namespace

namespace {

const char cassette_tag[] = "cassette";
const char missing_tag[] = "nosuchdeck";

void deck_start(running_device *) {}
void deck_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = 4; break;
		case DEVICE_INFO_CLASS:       info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(deck_start); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "Tape deck"); break;
	}
}

MCONFIG_START(wave_config)
	MCONFIG_DEVICE_ADD("cassette", deck_get_info, 0)
	MCONFIG_SPEAKER_STANDARD_STEREO("left", "right")
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0)
	MCONFIG_SOUND_CONFIG(cassette_tag)
	MCONFIG_SOUND_ROUTE(0, "left", 0.5)
	MCONFIG_SOUND_ROUTE(1, "right", 0.25)
	MCONFIG_SOUND_ADD("lost", SOUND_WAVE, 0)
	MCONFIG_SOUND_CONFIG(missing_tag)
MCONFIG_END

struct wave_fixture : ::testing::Test
{
	scoped_options opts{ sound_test_options };
	test_machine tm{ wave_config };

	void SetUp() override
	{
		tape = fake_tape{ 1, 1, 2.5, 1000, nullptr, {}, 0 };
		wave_tape_hook = &fake_routines;
		tm.start_with_sound().reset();
	}
	void TearDown() override
	{
		wave_tape_hook = nullptr;
		if (tape_use == seam_use::called)
		{
			EXPECT_GT(tape.asked, 0) << "the device never read the tape through its hook";
		}
		else
		{
			EXPECT_EQ(tape.asked, 0);
		}
	}
	seam_use tape_use = seam_use::called;
	// The samples of the first 10 at 48 kHz.
	void run10() { tm.run_until(attotime_make(0, (ATTOSECONDS_PER_SECOND / 48000) * 10)); }
};

TEST_F(wave_fixture, APlayingTapeIsHeardInStereoAtItsGain)
{
	run10();
	std::vector<int> left = new_samples(tm.device("wave"), 0, 0);
	std::vector<int> right = new_samples(tm.device("wave"), 0, 1);
	ASSERT_EQ(left.size(), 10u);
	for (int i = 0; i < 10; i++)
	{
		EXPECT_EQ(left[i], 1000 + i);
		EXPECT_EQ(right[i], -(1000 + i));
	}
	EXPECT_EQ(tape.device, tm.device("cassette"));
	EXPECT_EQ(tape.reads, (std::vector<std::string>{ "tape ch0 at 2.500 for 0.000208: 10 x 2, flags 2",
	                                                  "tape ch1 at 2.500 for 0.000208: 10 x 2, flags 2" }));

	// the speaker outputs mix them at the routes' gains
	left = new_samples(tm.device("left"));
	right = new_samples(tm.device("right"));
	ASSERT_EQ(left.size(), 10u);
	EXPECT_EQ(left[3], (1003 * 128) >> 8);
	EXPECT_EQ(right[3], (-1003 * 64) >> 8);
}

TEST_F(wave_fixture, OnlyPlayWithTheMotorOnAndTheSpeakerOnIsHeard)
{
	// clang-format off
	const struct { int mounted, state; const char *what; } cases[] = {
		{ 1, 0, "stopped" }, { 1, 2, "recording" }, { 1, 1 | 4, "motor disabled" }, { 1, 1 | 8, "speaker muted" },
		{ 1, 3, "mode 3" }, { 0, 1, "no tape" },
	};
	// clang-format on
	int ms = 0;
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		tape.mounted = c.mounted;
		tape.state = c.state;
		tape.reads.clear();
		// 10 ms past a global update
		tm.run_until(attotime_make(0, attoseconds_t(ms += 20) * (ATTOSECONDS_PER_SECOND / 1000) + ATTOSECONDS_PER_SECOND / 100));
		const std::vector<int> left = new_samples(tm.device("wave"), 0, 0);
		const std::vector<int> right = new_samples(tm.device("wave"), 0, 1);
		ASSERT_FALSE(left.empty());
		EXPECT_EQ(left, std::vector<int>(left.size(), 0));
		EXPECT_EQ(right, std::vector<int>(right.size(), 0));
		EXPECT_TRUE(tape.reads.empty());
	}
}

// Without the test's hook the device plays the tape the media core
// registered, and with none registered it stays silent.
TEST_F(wave_fixture, PlaysTheRegisteredTapeOrNone)
{
	const wave_tape *registered = corehooks.cassette_tape;
	wave_tape_hook = nullptr;
	corehooks.cassette_tape = &fake_routines;
	run10();
	const std::vector<int> heard = new_samples(tm.device("wave"), 0, 0);
	corehooks.cassette_tape = nullptr;
	const int asked = tape.asked;
	tm.run_until(attotime_make(0, (ATTOSECONDS_PER_SECOND / 48000) * 20));
	const std::vector<int> since = new_samples(tm.device("wave"), 0, 0);   // the 10 heard, then 10 more
	const int asked_without = tape.asked - asked;
	corehooks.cassette_tape = registered;

	ASSERT_EQ(heard.size(), 10u);
	EXPECT_EQ(heard[9], 1009);
	ASSERT_EQ(since.size(), 20u);
	EXPECT_EQ(std::vector<int>(since.begin() + 10, since.end()), std::vector<int>(10, 0));
	EXPECT_EQ(asked_without, 0);
}

// A device whose tag names no cassette stays silent without asking the
// image routines anything.
TEST_F(wave_fixture, WithoutItsCassetteItIsSilent)
{
	tape_use = seam_use::never_called;
	tape.device = nullptr;
	run10();
	tape.reads.clear();
	const std::vector<int> lost = new_samples(tm.device("lost"), 0, 0);
	EXPECT_EQ(lost, std::vector<int>(10, 0));
	EXPECT_TRUE(tape.reads.empty());
}

} // namespace
