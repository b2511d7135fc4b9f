// The WAV recorder: its header, the sample conversions, the temporary that
// takes the file's name only at close; and "-wavwrite" on a test system run
// through the run loop, checked with Python's wave module, with sound on,
// off and without an audio device.
#include "emu/sound/wavwrite.h"

#include "emu/driver.h"
#include "emu/emuopts.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/runloop.h"
#include "emu/sound.h"
#include "emu/sound/dac.h"
#include "emu/timer.h"
#include "lib/util/byteord.h"
#include "lib/util/options.h"
#include "osd/windows/winsound.h"
#include "outside_tool.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

/* ----- a system whose DAC toggles at 1 kHz ----- */

constexpr int TONE_VALUE = 20000;

int tone_high;

TIMER_CALLBACK(tone_toggle)
{
	(void)ptr;
	(void)param;
	const int high = tone_high = !tone_high;
	dac_data_16_w(machine_find_device(machine, "dac"), uint16_t(0x8000 + (high ? TONE_VALUE : -TONE_VALUE)));
}

TIMER_CALLBACK(tone_exit)
{
	(void)ptr;
	(void)param;
	machine_schedule_exit(machine);
}

void tone_start(running_machine *machine)
{
	win_sound_start(machine);
	tone_high = 1;
	dac_data_16_w(machine_find_device(machine, "dac"), uint16_t(0x8000 + TONE_VALUE));
	emu_timer *toggle = timer_alloc(machine, tone_toggle, nullptr, __FILE__, __LINE__, "tone_toggle");
	const attotime half_period = attotime_make(0, ATTOSECONDS_PER_SECOND / 2000);
	timer_arm(toggle, half_period, 0, half_period);
	emu_timer *stop = timer_alloc(machine, tone_exit, nullptr, __FILE__, __LINE__, "tone_exit");
	timer_arm_once(stop, attotime_make(0, ATTOSECONDS_PER_SECOND / 1000 * 105), 0);
}

MCONFIG_START(tone_config)
	MCONFIG_MACHINE_START(tone_start)
	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("dac", SOUND_DAC, 48000)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.5)
MCONFIG_END

const game_driver driver_dactone = { __FILE__, "0", "dactone", "DAC tone", "2024", "Test", tone_config, nullptr,
	                                 nullptr, nullptr, nullptr, 0 };

} // namespace

extern const game_driver driver_samplesys;   // test_samples.cpp
const game_driver *const driver_list[] = { &driver_dactone, &driver_samplesys, nullptr };

namespace {

/* ----- the recorder on its own ----- */

struct wav_header
{
	std::string riff, wave, fmt, data;
	uint32_t riff_size, fmt_size, rate, bytes_per_second, data_size;
	uint16_t format, channels, block_align, bits;
};

wav_header parse_header(const std::string &file)
{
	wav_header h{};
	if (file.size() < WAV_HEADER_SIZE)
		return h;
	const uint8_t *p = reinterpret_cast<const uint8_t *>(file.data());
	h.riff = file.substr(0, 4);
	h.riff_size = get_le32(p + 4);
	h.wave = file.substr(8, 4);
	h.fmt = file.substr(12, 4);
	h.fmt_size = get_le32(p + 16);
	h.format = get_le16(p + 20);
	h.channels = get_le16(p + 22);
	h.rate = get_le32(p + 24);
	h.bytes_per_second = get_le32(p + 28);
	h.block_align = get_le16(p + 32);
	h.bits = get_le16(p + 34);
	h.data = file.substr(36, 4);
	h.data_size = get_le32(p + 40);
	return h;
}

std::vector<int16_t> samples_of(const std::string &file)
{
	std::vector<int16_t> values;
	for (size_t offset = WAV_HEADER_SIZE; offset + 2 <= file.size(); offset += 2)
		values.push_back(int16_t(get_le16(reinterpret_cast<const uint8_t *>(file.data()) + offset)));
	return values;
}

TEST(wavwrite, TheHeaderDescribesTheRecording)
{
	temp_dir scratch;
	ASSERT_TRUE(scratch.ok());
	const struct { int rate, channels, frames; } cases[] = { { 48000, 2, 0 }, { 48000, 2, 100 }, { 11025, 1, 7 } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " channels, " +
		             std::to_string(c.frames) + " frames");
		const std::string path = scratch / "rec.wav";
		wav_recorder *wav = wav_recorder_open(path.c_str(), c.rate, c.channels);
		ASSERT_NE(wav, nullptr);
		std::vector<int16_t> values(size_t(c.frames * c.channels));
		for (size_t i = 0; i < values.size(); i++)
			values[i] = int16_t(i * 331 - 20000);
		wav_recorder_add_16(wav, values.data(), int(values.size()));
		wav_recorder_close(wav);

		const std::string file = read_file(path);
		const uint32_t data = uint32_t(c.frames * c.channels * 2);
		ASSERT_EQ(file.size(), WAV_HEADER_SIZE + data);
		const wav_header h = parse_header(file);
		EXPECT_EQ(h.riff, "RIFF");
		EXPECT_EQ(h.riff_size, 36 + data);
		EXPECT_EQ(h.wave, "WAVE");
		EXPECT_EQ(h.fmt, "fmt ");
		EXPECT_EQ(h.fmt_size, 16u);
		EXPECT_EQ(h.format, 1);
		EXPECT_EQ(h.channels, c.channels);
		EXPECT_EQ(h.rate, uint32_t(c.rate));
		EXPECT_EQ(h.bytes_per_second, uint32_t(c.rate * 2 * c.channels));
		EXPECT_EQ(h.block_align, c.channels * 2);
		EXPECT_EQ(h.bits, 16);
		EXPECT_EQ(h.data, "data");
		EXPECT_EQ(h.data_size, data);
		EXPECT_EQ(samples_of(file), values);
	}
}

TEST(wavwrite, WideValuesAreShiftedAndClampedAndStereoIsInterleaved)
{
	temp_dir scratch;
	ASSERT_TRUE(scratch.ok());
	const std::string path = scratch / "conv.wav";
	wav_recorder *wav = wav_recorder_open(path.c_str(), 8000, 2);
	ASSERT_NE(wav, nullptr);
	const struct { int32_t value; int shift; int16_t written; } cases[] = {
		{ 100000, 0, 32767 }, { -70000, 1, -32768 }, { 65536, 2, 16384 }, { -3, 1, -2 }, { 1234, 0, 1234 },
	};
	std::vector<int16_t> expected;
	for (const auto &c : cases)
	{
		wav_recorder_add_32(wav, &c.value, 1, c.shift);
		expected.push_back(c.written);
	}
	const int16_t left16[] = { 1, 2, 3 }, right16[] = { -1, -2, -3 };
	wav_recorder_add_16_stereo(wav, left16, right16, 3);
	expected.insert(expected.end(), { 1, -1, 2, -2, 3, -3 });
	const int32_t left32[] = { 40000, 8 }, right32[] = { -40000, -8 };
	wav_recorder_add_32_stereo(wav, left32, right32, 2, 2);
	expected.insert(expected.end(), { 10000, -10000, 2, -2 });
	// beyond one chunk of the conversion buffer
	std::vector<int32_t> many(3000);
	for (size_t i = 0; i < many.size(); i++)
	{
		many[i] = int32_t(i) * 20 - 30000;
		expected.push_back(int16_t(std::max(-32768, std::min(32767, many[i]))));
	}
	wav_recorder_add_32(wav, many.data(), int(many.size()), 0);
	wav_recorder_close(wav);
	EXPECT_EQ(samples_of(read_file(path)), expected);

	// a null record takes nothing
	wav_recorder_add_16(nullptr, left16, 3);
	wav_recorder_add_32_stereo(nullptr, left32, right32, 2, 0);
	wav_recorder_close(nullptr);
}

// The recording goes to a temporary beside the name: the old file stays
// until the recording is closed, and no temporary is left after.
TEST(wavwrite, TheNameIsTakenOnlyAtClose)
{
	temp_dir scratch;
	ASSERT_TRUE(scratch.ok());
	ASSERT_TRUE(scratch.write("take.wav", "old contents"));
	wav_recorder *wav = wav_recorder_open((scratch / "take.wav").c_str(), 48000, 2);
	ASSERT_NE(wav, nullptr);
	const int16_t frame[2] = { 5, -5 };
	wav_recorder_add_16(wav, frame, 2);
	EXPECT_EQ(scratch.read("take.wav"), "old contents");
	EXPECT_EQ(scratch.names().size(), 2u);
	wav_recorder_close(wav);
	EXPECT_EQ(scratch.names(), (std::set<std::string>{ "take.wav" }));
	EXPECT_EQ(scratch.read("take.wav").size(), WAV_HEADER_SIZE + 4);

	EXPECT_EQ(wav_recorder_open((scratch / "missing/dir.wav").c_str(), 48000, 2), nullptr);
}

/* ----- "-wavwrite" through the run loop ----- */

// clang-format off
const option_entry osd_entries[] = {
	{ "audio_latency(1-5)", "2", 0, "" },
	{ nullptr }
};
// clang-format on

struct run_result
{
	int         exit_code;
	std::string errors;     // error and warning channels
};

run_result run_tone(const std::vector<std::pair<const char *, std::string>> &settings)
{
	options_set *opts = core_options_create(osd_entries);
	options_set_string(opts, "<UNADORNED0>", "dactone", OPTION_PRIORITY_CMDLINE);
	options_set_bool(opts, "readconfig", 0, OPTION_PRIORITY_CMDLINE);
	for (const auto &s : settings)
		options_set_string(opts, s.first, s.second.c_str(), OPTION_PRIORITY_CMDLINE);
	run_result result;
	{
		channel_capture output{ OUTPUT_CHANNEL_ERROR, OUTPUT_CHANNEL_WARNING };
		result.exit_code = machine_run(opts);
		result.errors = output.text();
	}
	options_free(opts);
	return result;
}

// Reads the recording with Python's wave module: the format, the frame
// count, that the data starts after 44 bytes, and the first frame where the
// left and right channels stop following a square wave of the given half
// period and amplitude (-1 when none).
std::string python_report(const std::string &path, int half_period, int amplitude)
{
	const std::string script =
		"import os, struct, sys, wave\n"
		"path, half, amp = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])\n"
		"w = wave.open(path, 'rb')\n"
		"n = w.getnframes()\n"
		"v = struct.unpack('<%dh' % (2 * n), w.readframes(n))\n"
		"bad = -1\n"
		"for i in range(n):\n"
		"    want = (amp if (i // half) % 2 == 0 else -amp) if half else 0\n"
		"    if v[2 * i] != want or v[2 * i + 1] != want:\n"
		"        bad = i\n"
		"        break\n"
		"print(w.getnchannels(), w.getsampwidth(), w.getframerate(), n, os.path.getsize(path) - 4 * n, bad)\n";
	const std::string script_path = path + ".py";
	write_file(script_path, script);
	const std::string command = "python3 '" + script_path + "' '" + path + "' " + std::to_string(half_period) + " " +
	                            std::to_string(amplitude) + " 2>&1";
	std::string text;
	if (FILE *pipe = popen(command.c_str(), "r"))
	{
		char buffer[512];
		while (std::fgets(buffer, sizeof(buffer), pipe) != nullptr)
			text += buffer;
		pclose(pipe);
	}
	std::remove(script_path.c_str());
	return text;
}

class wavwrite_run : public ::testing::Test
{
protected:
	temp_dir scratch;
	void SetUp() override { ASSERT_TRUE(scratch.ok()); }
	void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
};

// 105 ms of a 1 kHz square wave of 20000 through a route of gain 0.5: five
// updates of 960 frames, 24 frames high and 24 low. Without an audio device
// the OS layer says so once and the machine runs on, recorded; with
// "-nosound" no output is opened and the file holds the silent mix at
// 11,025 Hz.
TEST_F(wavwrite_run, RecordsTheMixAsAValidWaveFile)
{
	REQUIRE_OUTSIDE_TOOL("python3 -c 'import wave'", "Python 3 with its wave module");
	// clang-format off
	const struct { const char *what, *audiodriver, *sound, *errors; int half_period, amplitude; const char *report; } cases[] = {
		{ "with an audio device", "dummy", "1", "", 24, TONE_VALUE / 2, "2 2 48000 4800 44 -1\n" },
		{ "without an audio device", "no_such_driver", "1", "Error creating DirectSound: 88780078\n", 24,
		  TONE_VALUE / 2, "2 2 48000 4800 44 -1\n" },
		{ "without sound", "no_such_driver", "0", "", 0, 0, "2 2 11025 1102 44 -1\n" },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		setenv("SDL_AUDIODRIVER", c.audiodriver, 1);
		const std::string path = scratch / "out.wav";
		std::remove(path.c_str());
		const run_result result = run_tone({ { "wavwrite", path }, { "sound", c.sound } });
		EXPECT_EQ(result.exit_code, 0);
		EXPECT_EQ(result.errors, c.errors);
		EXPECT_EQ(python_report(path, c.half_period, c.amplitude), c.report);
		EXPECT_EQ(scratch.names(), (std::set<std::string>{ "out.wav" }));
	}
}

// The run goes on without the recording and ends with exit code 3.
TEST_F(wavwrite_run, AFileThatCannotBeCreatedLeavesRecordingOff)
{
	setenv("SDL_AUDIODRIVER", "dummy", 1);
	const std::string path = scratch / "no/such/dir.wav";
	const run_result result = run_tone({ { "wavwrite", path } });
	EXPECT_EQ(result.exit_code, 3);
	EXPECT_EQ(result.errors, "Unable to create WAV file " + path + "; sound is not recorded\n");
	EXPECT_TRUE(scratch.names().empty());
}

} // namespace
