// The cassette device: playing, recording, winding and the position line;
// recordings saved on unload without risking the old image; the tape heard
// through the cassette sound device.
#include "mediatest.h"
#include "soundtest.h"

#include "drux/devices/cassette.h"
#include "drux/formats/cassimg.h"
#include "drux/formats/tzx_cas.h"
#include "emu/sound.h"
#include "emu/sound/wave.h"
#include "lib/util/byteord.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

const char cassette_tag[] = "cassette";

// The Spectrum's formats: WAV, TZX and TAP, of which only WAV is written.
const cassette_config spectrum_tapes = { tzx_cassette_formats, nullptr, cassette_state(CASSETTE_STOPPED) };

// Long tapes that take no memory: one sample written near the end. ".long"
// runs past two hours at 44,100 Hz; ".edge" at 1 GHz ends a hundred samples
// before the 32-bit sample count does. Saving writes nothing.
template <uint32_t Rate>
cassette_error far_identify(cassette_image *, cassette_options *opts)
{
	opts->channels = 1;
	opts->bits_per_sample = 16;
	opts->sample_frequency = int32_t(Rate);
	return CASSETTE_ERROR_SUCCESS;
}
template <uint64_t LastSample>
cassette_error far_load(cassette_image *cassette)
{
	return cassette_put_sample(cassette, 0, double(LastSample) / cassette->sample_frequency,
	                           1.0 / cassette->sample_frequency, 1 << 20);
}
cassette_error no_save(cassette_image *, const cassette_info *)
{
	return CASSETTE_ERROR_SUCCESS;
}
const cassette_format long_format = { "long", far_identify<44100>, far_load<7300ull * 44100>, no_save };
const cassette_format edge_format = { "edge", far_identify<1000000000>, far_load<UINT32_MAX - 101ull>, no_save };
const cassette_format *const far_formats[] = { &long_format, &edge_format, nullptr };
const cassette_config far_tapes = { far_formats, nullptr, cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_ENABLED) };

MCONFIG_START(cassette_tokens)
	MCONFIG_CASSETTE_ADD("cassette", default_cassette_config)
	MCONFIG_CASSETTE_ADD("cassette2", default_cassette_config)
	MCONFIG_CASSETTE_ADD("spectape", spectrum_tapes)
	MCONFIG_CASSETTE_ADD("fartape", far_tapes)
	MCONFIG_SPEAKER_STANDARD_STEREO("left", "right")
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0)
	MCONFIG_SOUND_CONFIG(cassette_tag)
	MCONFIG_SOUND_ROUTE(0, "left", 1.0)
	MCONFIG_SOUND_ROUTE(1, "right", 1.0)
MCONFIG_END

attotime at(double seconds)
{
	return attotime_make(int32_t(seconds), attoseconds_t((seconds - int32_t(seconds)) * 1e6 + 0.5) * (ATTOSECONDS_PER_SECOND / 1000000));
}

class CassetteTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		machine.start_with_sound().reset();
		image_init(machine);
		deck = machine.device("cassette");
	}
	void TearDown() override { image_unload_all(machine); }

	media_env       env;
	test_machine    machine{ cassette_tokens };
	running_device *deck = nullptr;
};

TEST_F(CassetteTest, PlayingRunsToTheEndOfTheTapeAndStops)
{
	// 10 s at 1 kHz: the first half high, the second low
	std::vector<int16_t> samples(10000, 16384);
	std::fill(samples.begin() + 5000, samples.end(), -16384);
	env.write("tape.wav", mono_wav16(1000, samples));
	EXPECT_EQ(cassette_get_state(deck), CASSETTE_PLAY);
	ASSERT_EQ(image_load_existing(deck, "tape.wav"), 0);
	EXPECT_DOUBLE_EQ(cassette_get_length(deck), 10.0);
	EXPECT_EQ(cassette_get_image(deck)->sample_count, 10000u);

	machine.run_until(at(2.5));
	EXPECT_NEAR(cassette_get_position(deck), 2.5, 1e-9);
	EXPECT_NEAR(cassette_input(deck), 16384.0 * 65536.0 / 2147483647.0, 1e-9);
	machine.run_until(at(7.0));
	EXPECT_LT(cassette_input(deck), -0.4);

	// the motor stops the tape; the mode stays
	cassette_change_state(deck, CASSETTE_MOTOR_DISABLED, CASSETTE_MASK_MOTOR);
	machine.run_until(at(8.0));
	EXPECT_NEAR(cassette_get_position(deck), 7.0, 1e-9);
	cassette_change_state(deck, CASSETTE_MOTOR_ENABLED, CASSETTE_MASK_MOTOR);

	// 1 s was spent with the motor off: 12 s of play in all
	machine.run_until(at(13.0));
	cassette_update(deck);
	EXPECT_DOUBLE_EQ(cassette_get_position(deck), 10.0);
	EXPECT_EQ(cassette_get_state(deck), CASSETTE_STOPPED | CASSETTE_MOTOR_ENABLED);
}

TEST_F(CassetteTest, SeeksAreClampedToTheTape)
{
	env.write("tape.wav", mono_wav16(1000, std::vector<int16_t>(6000, 0)));
	ASSERT_EQ(image_load_existing(deck, "tape.wav"), 0);
	cassette_change_state(deck, CASSETTE_STOPPED, CASSETTE_MASK_UISTATE);
	// clang-format off
	const struct { double from, time; int origin; double expected; } cases[] = {
		{ 3.0, -5.0, 1, 0.0 }, { 3.0, 5.0, 2, 6.0 }, { 3.0, 1.5, 1, 4.5 }, { 3.0, -1.0, 2, 5.0 },
		{ 3.0, 2.0, 0, 2.0 }, { 3.0, 2.0, 7, 2.0 }, { 3.0, 99.0, 0, 6.0 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		cassette_seek(deck, c.from, 0);
		cassette_seek(deck, c.time, c.origin);
		EXPECT_DOUBLE_EQ(cassette_get_position(deck), c.expected) << c.time << " from " << c.origin;
	}
}

TEST_F(CassetteTest, ARecordingIsSavedWhenTheTapeIsUnloaded)
{
	// a new file: created as a WAV of 1 channel, 16 bits, 44100 Hz
	ASSERT_EQ(image_load_existing(deck, "new.wav"), 0);
	cassette_change_state(deck, CASSETTE_RECORD, CASSETTE_MASK_UISTATE);
	cassette_output(deck, 1.5);
	machine.run_until(at(0.5));
	cassette_output(deck, -1.0);
	machine.run_until(at(0.75));
	cassette_output(deck, 0.25);
	machine.run_until(at(1.0));
	// outside record mode the level is not taken
	cassette_change_state(deck, CASSETTE_STOPPED, CASSETTE_MASK_UISTATE);
	cassette_output(deck, -0.5);
	machine.run_until(at(1.5));
	image_unload(deck);
	EXPECT_EQ(cassette_get_state(deck) & CASSETTE_MASK_UISTATE, CASSETTE_STOPPED);

	const std::string file = env.read("new.wav");
	ASSERT_EQ(file.size(), 44u + 44100u * 2u);
	const uint8_t *bytes = reinterpret_cast<const uint8_t *>(file.data());
	EXPECT_EQ(get_le32(bytes + 24), 44100u);
	EXPECT_EQ(get_le32(bytes + 40), 44100u * 2u);
	auto sample = [&](int i) { return int16_t(get_le16(bytes + 44 + i * 2)); };
	EXPECT_EQ(sample(0), 32767);
	EXPECT_EQ(sample(22049), 32767);
	EXPECT_EQ(sample(22050), -32768);
	EXPECT_EQ(sample(33074), -32768);
	EXPECT_EQ(sample(33075), int16_t(int32_t(0.25 * 2147483647.0) >> 16));
	EXPECT_EQ(sample(44099), int16_t(int32_t(0.25 * 2147483647.0) >> 16));
}

// Writes past this many bytes fail (EFBIG) while it lives.
class file_size_limit
{
public:
	explicit file_size_limit(rlim_t bytes)
	{
		getrlimit(RLIMIT_FSIZE, &m_old);
		m_handler = std::signal(SIGXFSZ, SIG_IGN);
		rlimit limit = m_old;
		limit.rlim_cur = bytes;
		setrlimit(RLIMIT_FSIZE, &limit);
	}
	~file_size_limit()
	{
		setrlimit(RLIMIT_FSIZE, &m_old);
		std::signal(SIGXFSZ, m_handler);
	}

private:
	rlimit m_old;
	void (*m_handler)(int);
};

TEST_F(CassetteTest, AFailedSaveKeepsTheOldImage)
{
	const std::vector<uint8_t> old = mono_wav16(8000, std::vector<int16_t>(10, 123));
	env.write("old.wav", old);
	ASSERT_EQ(image_load_existing(deck, "old.wav"), 0);
	cassette_change_state(deck, CASSETTE_RECORD, CASSETTE_MASK_UISTATE);
	cassette_output(deck, 0.5);
	machine.run_until(at(1.0));
	{
		channel_capture errors(OUTPUT_CHANNEL_ERROR);
		file_size_limit limit(1000);
		image_unload(deck);
		EXPECT_NE(errors.text().find("the tape could not be saved"), std::string::npos) << errors.text();
	}
	EXPECT_EQ(env.read("old.wav"), std::string(old.begin(), old.end()));
	EXPECT_EQ(cassette_get_image(deck), nullptr);
}

// A missing file becomes a new tape only in a format its name names and
// that can be written; any other name is a file not found, and no file is
// left behind.
TEST_F(CassetteTest, NewTapesAreMadeOnlyInAWritableFormatTheirNameNames)
{
	running_device *spectape = machine.device("spectape");
	// clang-format off
	const struct { const char *name; int result; const char *error; } cases[] = {
		{ "new.wav", 0, nullptr },
		{ "NEW2.WAV", 0, nullptr },
		{ "new.tap", 1, "File not found" },
		{ "new.tzx", 1, "File not found" },
		{ "new", 1, "File not found" },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		ASSERT_EQ(image_load_existing(spectape, c.name), c.result);
		if (c.error != nullptr)
		{
			EXPECT_STREQ(image_error(spectape), c.error);
		}
		image_unload(spectape);
		EXPECT_EQ(file_exists(env.path(c.name)), c.result == 0);
	}
	EXPECT_EQ(env.read("new.wav").size(), 44u);
}

// A recording on a tape whose format cannot be written is kept in a WAV
// beside it, numbered when that name is taken; the tape itself stays.
TEST_F(CassetteTest, ARecordingOnATapIsKeptInAWavBesideIt)
{
	running_device *spectape = machine.device("spectape");
	const std::string tap = std::string("\x02\x00\xff\x01", 4);
	env.write("game.tap", tap);
	for (const char *kept : { "game.wav", "game-1.wav" })
	{
		SCOPED_TRACE(kept);
		ASSERT_EQ(image_load_existing(spectape, "game.tap"), 0);
		const double length = cassette_get_length(spectape);
		cassette_change_state(spectape, CASSETTE_RECORD, CASSETTE_MASK_UISTATE);
		cassette_output(spectape, 0.5);
		const attotime start = timer_current_time(machine);
		machine.run_until(attotime_add(start, at(length + 1.0)));
		channel_capture info(OUTPUT_CHANNEL_INFO);
		image_unload(spectape);
		EXPECT_NE(info.text().find(std::string("the recording is saved as ") + env.path(kept)), std::string::npos)
		    << info.text();
		EXPECT_EQ(env.read("game.tap"), tap);
		ASSERT_TRUE(file_exists(env.path(kept)));
		ASSERT_EQ(image_load_existing(deck, kept), 0);
		EXPECT_GT(cassette_get_length(deck), length + 0.9);
		cassette_seek(deck, length + 0.5, 0);
		EXPECT_NEAR(cassette_input(deck), 0.5, 0.001);
		image_unload(deck);
	}
}

// A recording goes on growing past two hours; one the tape cannot count any
// more is said to be lost, once.
TEST_F(CassetteTest, ARecordingGrowsUntilTheTapeCannotCountMore)
{
	running_device *far = machine.device("fartape");
	env.write("two.long", "x");
	ASSERT_EQ(image_load_existing(far, "two.long"), 0);
	cassette_seek(far, 0.0, 2);
	cassette_change_state(far, CASSETTE_RECORD, CASSETTE_MASK_UISTATE);
	{
		channel_capture errors(OUTPUT_CHANNEL_ERROR);
		cassette_output(far, 0.5);
		machine.run_until(attotime_add(timer_current_time(machine), at(0.5)));
		cassette_update(far);
		EXPECT_EQ(errors.text(), "");
	}
	EXPECT_EQ(cassette_get_image(far)->sample_count, 7300u * 44100u + 1u + 22050u);
	cassette_change_state(far, CASSETTE_PLAY, CASSETTE_MASK_UISTATE);
	cassette_seek(far, 7300.25, 0);
	EXPECT_NEAR(cassette_input(far), 0.5, 0.001);
	cassette_seek(far, 7299.5, 0);
	EXPECT_EQ(cassette_input(far), 0.0);
	image_unload(far);

	env.write("end.edge", "x");
	ASSERT_EQ(image_load_existing(far, "end.edge"), 0);
	const uint32_t length = cassette_get_image(far)->sample_count;
	cassette_seek(far, 0.0, 2);
	cassette_change_state(far, CASSETTE_RECORD, CASSETTE_MASK_UISTATE);
	channel_capture errors(OUTPUT_CHANNEL_ERROR);
	for (double level : { 0.5, -0.5 })
	{
		cassette_output(far, level);
		machine.run_until(attotime_add(timer_current_time(machine), at(0.001)));
	}
	cassette_update(far);
	EXPECT_EQ(cassette_get_image(far)->sample_count, length);
	EXPECT_EQ(errors.text(), env.path("end.edge") +
	                             ": the tape cannot take more of the recording; what follows 4.3 s is lost\n");
}

TEST_F(CassetteTest, FilesNoFormatReadsAreRefused)
{
	env.write("noise.wav", "this is no tape at all");
	EXPECT_EQ(image_load_existing(deck, "noise.wav"), 1);
	EXPECT_EQ(cassette_get_image(deck), nullptr);
	EXPECT_STREQ(device_config_get_info_string(deck->baseconfig, IMAGE_INFO_FILE_EXTENSIONS), "wav");
}

TEST_F(CassetteTest, ThePositionLineShowsTheSpinnerModeAndTimes)
{
	env.write("long.wav", mono_wav16(10, std::vector<int16_t>(6000, 0)));
	running_device *second = machine.device("cassette2");
	ASSERT_EQ(image_load_existing(second, "long.wav"), 0);
	cassette_change_state(second, CASSETTE_STOPPED, CASSETTE_MASK_UISTATE);
	cassette_seek(second, 75.0, 0);
	cassette_change_state(second, CASSETTE_PLAY, CASSETTE_MASK_UISTATE);
	char text[64];
	cassette_position_text(text, sizeof(text), second);
	EXPECT_STREQ(text, "|  P 01:15 (0075) [10:00 (0600)]");
	cassette_change_state(second, CASSETTE_RECORD, CASSETTE_MASK_UISTATE);
	cassette_seek(second, 4.0, 0);
	cassette_position_text(text, sizeof(text), second);
	EXPECT_STREQ(text, "\\  R 00:04 (0004) [10:00 (0600)]");
}

TEST_F(CassetteTest, TheTapeIsHeardThroughTheCassetteSoundDevice)
{
	// at the machine's rate, one tape sample per output sample
	std::vector<int16_t> ramp(48000);
	for (size_t i = 0; i < ramp.size(); i++)
		ramp[i] = int16_t(i % 20000);
	env.write("ramp.wav", mono_wav16(48000, ramp));
	ASSERT_EQ(image_load_existing(deck, "ramp.wav"), 0);
	machine.run_until(at(0.1));
	new_samples(machine.device("wave"), 0, 0);
	streams_update(machine);
	machine.run_until(at(0.11));
	const std::vector<int> heard = new_samples(machine.device("wave"), 0, 0);
	// the stretch read starts where the tape stands when the stream is
	// brought up to date: somewhere in the 10 ms just run
	ASSERT_EQ(heard.size(), 480u);
	EXPECT_GE(heard[0], 4800);
	EXPECT_LE(heard[0], 5280);
	for (size_t i = 0; i < heard.size(); i++)
		ASSERT_EQ(heard[i], heard[0] + int(i)) << i;

	// muted: silence
	cassette_change_state(deck, CASSETTE_SPEAKER_MUTED, CASSETTE_MASK_SPEAKER);
	streams_update(machine);
	machine.run_until(at(0.12));
	const std::vector<int> muted = new_samples(machine.device("wave"), 0, 0);
	EXPECT_EQ(muted, std::vector<int>(muted.size(), 0));
}

} // namespace
