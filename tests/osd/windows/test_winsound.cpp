// Sound output: the stream buffer's size, overflow and underflow handling,
// speed following and attenuation, driven through the manual clock so the
// play cursor moves only when the test pulls frames; and the set-up with no
// audio driver and with SDL's disk driver.
#include "osd/windows/winsound.h"
#include "osd/host/hostsound.h"
#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/respool.h"
#include "lib/util/options.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

MCONFIG_START(sound_config)
MCONFIG_END

const game_driver driver_sound = { __FILE__, "0", "soundtst", "Sound", "2024", "Test", sound_config, nullptr, nullptr, nullptr, nullptr, 0 };

// clang-format off
const option_entry sound_options[] = {
	{ "sound", "1", OPTION_BOOLEAN, "" },
	{ "samplerate", "48000", 0, "" },
	{ "audio_latency(1-5)", "2", 0, "" },
	{ "verbose", "1", OPTION_BOOLEAN, "" },
	{ "debug", "0", OPTION_BOOLEAN, "" },
	{ "debug_internal", "0", OPTION_BOOLEAN, "" },
	{ nullptr }
};
// clang-format on

class winsound_fixture : public ::testing::Test
{
protected:
	scoped_options opts{ sound_options };
	channel_capture output{ OUTPUT_CHANNEL_ERROR, OUTPUT_CHANNEL_VERBOSE };
	std::unique_ptr<test_machine> tm;
	running_machine *machine = nullptr;
	int16_t next_value = 1;

	void SetUp() override { host_sound_set_manual_clock(true, 0); }
	void TearDown() override
	{
		stop();
		host_sound_set_manual_clock(false, 0);
	}
	void make()
	{
		tm = std::make_unique<test_machine>(&driver_sound);
		machine = *tm;
	}

	void start(int rate, int latency, uint32_t lead_frames = 0)
	{
		options_set_int(opts, "samplerate", rate, 100);
		options_set_int(opts, "audio_latency", latency, 100);
		host_sound_set_manual_clock(true, lead_frames);
		make();
		win_sound_start(machine);
		machine->voxa_data->phase = MACHINE_PHASE_RUNNING;
	}
	void stop()
	{
		tm.reset();
		machine = nullptr;
	}

	// One block of a rising ramp: left n, right -n.
	void push(int frames)
	{
		std::vector<int16_t> block(frames * 2);
		for (int i = 0; i < frames; i++)
		{
			block[i * 2] = next_value;
			block[i * 2 + 1] = (int16_t)-next_value;
			next_value++;
		}
		win_sound_push_samples(machine, block.data(), frames);
	}
	// The left channel of the next frames the device plays.
	std::vector<int> play(int frames)
	{
		std::vector<int16_t> out(frames * 2);
		EXPECT_EQ(host_sound_render(out.data(), frames), (uint32_t)frames);
		std::vector<int> left(frames);
		for (int i = 0; i < frames; i++)
		{
			left[i] = out[i * 2];
			EXPECT_NEAR(out[i * 2 + 1], -out[i * 2], 1) << "frame " << i;
		}
		return left;
	}
	static std::vector<int> ramp(int first, int count, int step = 1)
	{
		std::vector<int> values(count);
		for (int i = 0; i < count; i++)
			values[i] = first + i * step;
		return values;
	}
	static std::string counters(int overflows, int underflows)
	{
		return "Sound: buffer overflows=" + std::to_string(overflows) + " underflows=" + std::to_string(underflows) + "\n";
	}
};

// The buffer holds exactly its size: a block one frame too long for what is
// left overflows, one that fills it exactly goes in.
TEST_F(winsound_fixture, BufferSizeFollowsRateAndLatency)
{
	const struct { int rate, latency, bytes; } cases[] = {
		{ 48000, 2, 37888 }, { 11025, 1, 4096 }, { 1000, 1, 1024 }, { 44100, 5, 88064 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(std::to_string(c.rate) + " Hz, latency " + std::to_string(c.latency));
		output.clear();
		start(c.rate, c.latency);
		EXPECT_EQ(output.text(), "DirectSound: Primary buffer: " + std::to_string(c.rate) + " Hz, 16 bits, 2 channels\n");
		for (int i = 0; i < c.bytes / 1024 - 1; i++)
			push(256);
		push(257);
		push(256);
		stop();
		EXPECT_NE(output.text().find(counters(1, 0)), std::string::npos) << output.text();
	}
}

TEST_F(winsound_fixture, OverflowDropsTheBlockAndSamplesPlayInOrder)
{
	start(11025, 1);   // 1024 frames
	for (int i = 0; i < 3; i++)
		push(256);
	push(255);
	next_value = 5000;
	push(256);         // reaches past the play cursor: dropped
	EXPECT_EQ(play(256), ramp(1, 256));
	next_value = 2000;
	push(256);         // fits again, wrapping round the end of the ring
	EXPECT_EQ(play(767), ramp(257, 767));
	EXPECT_EQ(play(256), ramp(2000, 256));
	// a count far past the buffer is an overflow, and nothing is read
	const int16_t frame[2] = { 1, -1 };
	win_sound_push_samples(machine, frame, 0x7fffffff);
	stop();
	EXPECT_NE(output.text().find(counters(2, 0)), std::string::npos) << output.text();
}

// Behind the write cursor by three blocks: three underflows, and the block
// lands after the write cursor.
TEST_F(winsound_fixture, UnderflowMovesOnInWholeBlocks)
{
	start(11025, 1, 64);   // 1024 frames, write cursor 64 frames ahead
	play(1000);            // write cursor at frame 40, past the end of the ring
	push(0);               // an empty update changes nothing
	push(16);
	play(24 + 48);
	EXPECT_EQ(play(16), ramp(1, 16));
	stop();
	EXPECT_NE(output.text().find(counters(0, 3)), std::string::npos) << output.text();
}

TEST_F(winsound_fixture, PlaybackFollowsTheSpeed)
{
	start(11025, 1);
	machine->speed = 0;    // not measured yet: nominal rate
	push(512);
	EXPECT_EQ(play(100), ramp(1, 100));
	machine->speed = 2.0;
	push(4);
	EXPECT_EQ(play(100), ramp(101, 100, 2));
	machine->speed = 1.0;
	push(4);
	EXPECT_EQ(play(10), ramp(301, 10));
}

TEST_F(winsound_fixture, AttenuationIsClampedAndScales)
{
	win_sound_set_attenuation(-10);   // no output yet: nothing happens
	start(11025, 1);
	const struct { int db; double gain; } cases[] = {
		{ 0, 1.0 }, { 6, 1.0 }, { -6, 0.501 }, { -20, 0.1 }, { -31, 0.028 }, { -32, 0.0 }, { -50, 0.0 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.db);
		win_sound_set_attenuation(c.db);
		next_value = 10000;
		for (int i = 0; i < 4; i++)
		{
			next_value = 10000;
			push(1);
		}
		for (int v : play(4))
			EXPECT_NEAR(v, 10000 * c.gain, 10000 * c.gain * 0.01 + 1);
	}
}

TEST_F(winsound_fixture, SoundOffStartsNothing)
{
	options_set_bool(opts, "sound", 0, 100);
	start(48000, 2);
	EXPECT_EQ(machine->voxa_data->exit_callback_list, nullptr);
	push(100);
	int16_t out[8];
	EXPECT_EQ(host_sound_render(out, 4), 0u);
	win_sound_set_attenuation(-5);
	EXPECT_EQ(output.text(), "");
}

TEST_F(winsound_fixture, WithoutAudioDriverRunsSilently)
{
	host_sound_set_manual_clock(false, 0);
	setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
	make();
	win_sound_start(machine);
	unsetenv("SDL_AUDIODRIVER");
	EXPECT_EQ(output.text(), "Error creating DirectSound: 88780078\n");
	push(100);
	win_sound_set_attenuation(-5);
	output.clear();
	stop();
	EXPECT_EQ(output.text(), "");
}

TEST_F(winsound_fixture, OpensTheSdlDevice)
{
	char path[] = "/tmp/drux-audio-XXXXXX";
	const int fd = mkstemp(path);
	ASSERT_GE(fd, 0);
	close(fd);
	host_sound_set_manual_clock(false, 0);
	setenv("SDL_AUDIODRIVER", "disk", 1);
	setenv("SDL_DISKAUDIOFILE", path, 1);
	options_set_int(opts, "samplerate", 22050, 100);
	make();
	win_sound_start(machine);
	unsetenv("SDL_AUDIODRIVER");
	unsetenv("SDL_DISKAUDIOFILE");
	EXPECT_EQ(output.text(), "DirectSound: Primary buffer: 22050 Hz, 16 bits, 2 channels\n");
	push(256);
	win_sound_set_attenuation(-3);
	stop();
	std::remove(path);
}

} // namespace
