// The audio stand-in: stream-buffer locking and parameters on the manual
// clock, real playback through SDL's disk audio driver, and the termination
// signals once SDL is started.
#include "osd/host/hostinput.h"
#include "osd/host/hostsound.h"
#include "osd/host/hostsys.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const host_sound_format stereo16(uint32_t rate)
{
	return host_sound_format{ 1, 2, rate, rate * 4, 4, 16, 0 };
}

struct sound_setup
{
	host_sound *object = nullptr;
	host_sound_buffer *primary = nullptr;
	host_sound_buffer *stream = nullptr;
	host_sound_format format;

	host_sound_result open(uint32_t rate, uint32_t bytes, uint32_t flags = HOST_SOUND_BUFFER_CTRLVOLUME | HOST_SOUND_BUFFER_CTRLFREQUENCY)
	{
		format = stereo16(rate);
		host_sound_result err = host_sound_create(&object);
		if (err != HOST_SOUND_OK)
			return err;
		host_sound_buffer_desc desc = { sizeof(desc), HOST_SOUND_BUFFER_PRIMARY, 0, 0, nullptr };
		if ((err = host_sound_create_buffer(object, &desc, &primary)) != HOST_SOUND_OK)
			return err;
		if ((err = host_sound_buffer_set_format(primary, &format)) != HOST_SOUND_OK)
			return err;
		desc = { sizeof(desc), flags, bytes, 0, &format };
		return host_sound_create_buffer(object, &desc, &stream);
	}
	~sound_setup()
	{
		host_sound_buffer_release(stream);
		host_sound_buffer_release(primary);
		host_sound_release(object);
		host_sound_set_manual_clock(false, 0);
	}
};

TEST(HostSound, LockSplitsAtTheEndOfTheRing)
{
	host_sound_set_manual_clock(true, 0);
	sound_setup s;
	ASSERT_EQ(s.open(11025, 1024), HOST_SOUND_OK);

	void *p1, *p2;
	uint32_t n1, n2;
	ASSERT_EQ(host_sound_buffer_lock(s.stream, 1016, 16, &p1, &n1, &p2, &n2), HOST_SOUND_OK);
	EXPECT_EQ(n1, 8u);
	EXPECT_EQ(n2, 8u);
	EXPECT_EQ(static_cast<uint8_t *>(p1) - static_cast<uint8_t *>(p2), 1016);
	// a second lock before the unlock is refused
	void *q1;
	uint32_t m1;
	EXPECT_EQ(host_sound_buffer_lock(s.stream, 0, 4, &q1, &m1, nullptr, nullptr), HOST_SOUND_ERR_INVALID);
	EXPECT_EQ(host_sound_buffer_unlock(s.stream, p1, n1, p2, n2), HOST_SOUND_OK);

	ASSERT_EQ(host_sound_buffer_lock(s.stream, 0, 1024, &p1, &n1, &p2, &n2), HOST_SOUND_OK);
	EXPECT_EQ(n1, 1024u);
	EXPECT_EQ(p2, nullptr);
	EXPECT_EQ(n2, 0u);
	host_sound_buffer_unlock(s.stream, p1, n1, p2, n2);
}

TEST(HostSound, RefusesBadParameters)
{
	host_sound_set_manual_clock(true, 0);
	sound_setup s;
	ASSERT_EQ(s.open(11025, 1024, HOST_SOUND_BUFFER_CTRLVOLUME), HOST_SOUND_OK);

	void *p1, *p2;
	uint32_t n1, n2;
	const struct { uint32_t offset, bytes; } locks[] = { { 1024, 4 }, { 0, 0 }, { 0, 1028 }, { 0xfffffffc, 8 } };
	for (const auto &l : locks)
		EXPECT_EQ(host_sound_buffer_lock(s.stream, l.offset, l.bytes, &p1, &n1, &p2, &n2), HOST_SOUND_ERR_INVALID)
		    << l.offset << "+" << l.bytes;

	EXPECT_EQ(host_sound_buffer_set_volume(s.stream, 1), HOST_SOUND_ERR_INVALID);
	EXPECT_EQ(host_sound_buffer_set_volume(s.stream, -10001), HOST_SOUND_ERR_INVALID);
	EXPECT_EQ(host_sound_buffer_set_volume(s.stream, -10000), HOST_SOUND_OK);
	// made without frequency control
	EXPECT_EQ(host_sound_buffer_set_frequency(s.stream, 22050), HOST_SOUND_ERR_CONTROL);

	host_sound *other;
	EXPECT_EQ(host_sound_create(&other), HOST_SOUND_ERR_ALLOCATED);
	host_sound_buffer *second;
	host_sound_buffer_desc desc = { sizeof(desc), 0, 1024, 0, &s.format };
	EXPECT_EQ(host_sound_create_buffer(s.object, &desc, &second), HOST_SOUND_ERR_ALLOCATED);

	host_sound_format mono = s.format;
	mono.channels = 1;
	mono.block_align = 2;
	EXPECT_EQ(host_sound_buffer_set_format(s.primary, &mono), HOST_SOUND_ERR_BADFORMAT);
	host_sound_caps caps;
	caps.size = 40;
	EXPECT_EQ(host_sound_get_caps(s.object, &caps), HOST_SOUND_ERR_INVALID);
}

TEST(HostSound, FrequencyRangeAndNonLoopingEnd)
{
	host_sound_set_manual_clock(true, 0);
	sound_setup s;
	ASSERT_EQ(s.open(1000, 64), HOST_SOUND_OK);   // 16 frames
	EXPECT_EQ(host_sound_buffer_set_frequency(s.stream, 99), HOST_SOUND_ERR_INVALID);
	EXPECT_EQ(host_sound_buffer_set_frequency(s.stream, 200001), HOST_SOUND_ERR_INVALID);
	uint32_t frequency;
	ASSERT_EQ(host_sound_buffer_get_frequency(s.stream, &frequency), HOST_SOUND_OK);
	EXPECT_EQ(frequency, 1000u);

	void *p1;
	uint32_t n1;
	ASSERT_EQ(host_sound_buffer_lock(s.stream, 0, 64, &p1, &n1, nullptr, nullptr), HOST_SOUND_OK);
	for (int i = 0; i < 32; i++)
		static_cast<int16_t *>(p1)[i] = 100;
	host_sound_buffer_unlock(s.stream, p1, n1, nullptr, 0);

	// played once: 16 frames, then silence and the cursor back at the start
	ASSERT_EQ(host_sound_buffer_play(s.stream, 0), HOST_SOUND_OK);
	int16_t out[48];
	ASSERT_EQ(host_sound_render(out, 24), 24u);
	for (int i = 0; i < 48; i++)
		EXPECT_EQ(out[i], i < 32 ? 100 : 0) << i;
	uint32_t play, write;
	ASSERT_EQ(host_sound_buffer_get_position(s.stream, &play, &write), HOST_SOUND_OK);
	EXPECT_EQ(play, 0u);
}

// A driver that cannot open its device (ALSA without the sound card, the
// disk driver without its file) still takes the format: SDL's silent driver
// plays instead, and ALSA's own error lines stay off the standard error
// stream.
TEST(HostSound, DriverWithoutItsDeviceStillTakesTheFormat)
{
	// clang-format off
	const struct { const char *driver, *name, *value; } cases[] = {
		{ "alsa", "AUDIODEV", "drux_no_such_pcm" },
		{ "disk", "SDL_DISKAUDIOFILE", "/dev/null/no_such_file" },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.driver);
		setenv("SDL_AUDIODRIVER", c.driver, 1);
		setenv(c.name, c.value, 1);
		::testing::internal::CaptureStderr();
		host_sound_result err;
		host_sound_format actual{};
		{
			sound_setup s;
			err = s.open(44100, 4096);
			if (err == HOST_SOUND_OK)
				host_sound_buffer_get_format(s.primary, &actual);
		}
		const std::string printed = ::testing::internal::GetCapturedStderr();
		unsetenv("SDL_AUDIODRIVER");
		unsetenv(c.name);
		if (err == HOST_SOUND_ERR_NODRIVER)
			continue;   // SDL has no such driver on this host
		EXPECT_EQ(err, HOST_SOUND_OK);
		EXPECT_EQ(actual.samples_per_sec, 44100u);
		EXPECT_EQ(actual.channels, 2);
		EXPECT_EQ(printed, "");
	}
}

// The 16-bit samples of a file; false when it cannot be opened.
bool read_samples(const char *path, std::vector<int16_t> &data)
{
	FILE *f = fopen(path, "rb");
	if (f == nullptr)
		return false;
	data.clear();
	int16_t sample;
	while (fread(&sample, sizeof(sample), 1, f) == 1)
		data.push_back(sample);
	fclose(f);
	return true;
}

size_t leading_silence(const std::vector<int16_t> &data)
{
	size_t start = 0;
	while (start < data.size() && data[start] == 0)
		start++;
	return start;
}

// The disk driver writes what the device plays to a file, at about the real
// rate; wait (bounded) for one lap of the ring and compare it.
TEST(HostSound, DiskDriverPlaysTheRingInOrder)
{
	char path[] = "/tmp/drux-audio-XXXXXX";
	const int fd = mkstemp(path);
	ASSERT_GE(fd, 0);
	close(fd);
	setenv("SDL_AUDIODRIVER", "disk", 1);
	setenv("SDL_DISKAUDIOFILE", path, 1);
	setenv("SDL_DISKAUDIODELAY", "0", 1);   // the disk driver runs as fast as it can

	const uint32_t frames = 1024;
	std::vector<int16_t> data;
	{
		sound_setup s;
		const host_sound_result err = s.open(11025, frames * 4);
		unsetenv("SDL_AUDIODRIVER");
		unsetenv("SDL_DISKAUDIOFILE");
		unsetenv("SDL_DISKAUDIODELAY");
		if (err == HOST_SOUND_ERR_NODRIVER)
		{
			std::remove(path);
			GTEST_SKIP() << "SDL has no disk audio driver";
		}
		ASSERT_EQ(err, HOST_SOUND_OK);

		host_sound_format actual;
		ASSERT_EQ(host_sound_buffer_get_format(s.primary, &actual), HOST_SOUND_OK);
		EXPECT_EQ(actual.samples_per_sec, 11025u);
		EXPECT_EQ(actual.bits_per_sample, 16);
		EXPECT_EQ(actual.channels, 2);

		void *p1;
		uint32_t n1;
		ASSERT_EQ(host_sound_buffer_lock(s.stream, 0, frames * 4, &p1, &n1, nullptr, nullptr), HOST_SOUND_OK);
		int16_t *ring = static_cast<int16_t *>(p1);
		for (uint32_t i = 0; i < frames; i++)
		{
			ring[i * 2] = (int16_t)(i + 1);
			ring[i * 2 + 1] = (int16_t)-(int32_t)(i + 1);
		}
		host_sound_buffer_unlock(s.stream, p1, n1, nullptr, 0);
		ASSERT_EQ(host_sound_buffer_play(s.stream, HOST_SOUND_PLAY_LOOPING), HOST_SOUND_OK);

		// silence may come first (a loaded host's audio thread can write
		// several periods of it before play starts); then the ring in
		// order, and again from its start
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
		for (;;)
		{
			if (!read_samples(path, data))
				FAIL() << "no file " << path;
			if (data.size() >= leading_silence(data) + (frames + 16) * 2 ||
			    std::chrono::steady_clock::now() > deadline)
				break;
			std::this_thread::sleep_for(std::chrono::milliseconds(5));
		}
	}

	ASSERT_TRUE(read_samples(path, data));
	std::remove(path);
	const size_t start = leading_silence(data);
	ASSERT_GE(data.size(), start + (frames + 16) * 2) << "the device played too little";
	for (uint32_t i = 0; i < frames + 16; i++)
	{
		const int16_t expect = (int16_t)(i % frames + 1);
		ASSERT_EQ(data[start + i * 2], expect) << "frame " << i;
		ASSERT_EQ(data[start + i * 2 + 1], -expect) << "frame " << i;
	}
}

} // namespace

namespace {

// With sound and joysticks started, SIGINT and SIGTERM stay the program's
// (SDL's own handlers would turn them into quit events): the first reaches
// the termination handler, the second ends the program with that signal.
void note_termination(void *param)
{
	const char byte = 1;
	ssize_t written = write(*static_cast<int *>(param), &byte, 1);
	(void)written;
}

TEST(HostSound, FirstTerminationSignalReachesTheHandlerTheSecondEndsTheProgram)
{
	for (int sig : { SIGTERM, SIGINT })
	{
		SCOPED_TRACE(sig);
		int report[2];
		ASSERT_EQ(pipe(report), 0);
		const pid_t child = fork();
		ASSERT_GE(child, 0);
		if (child == 0)
		{
			close(report[0]);
			int handled[2];
			if (pipe(handled) != 0 || !host_set_termination_handler(note_termination, &handled[1]))
				_exit(2);
			setenv("SDL_AUDIODRIVER", "dummy", 1);
			sound_setup s;
			s.open(11025, 1024);
			host_joystick_init();
			raise(sig);
			char byte;
			if (read(handled[0], &byte, 1) != 1)
				_exit(3);
			if (write(report[1], &byte, 1) != 1)
				_exit(4);
			raise(sig);
			_exit(0);   // still alive: the second signal was swallowed
		}
		close(report[1]);
		char byte = 0;
		EXPECT_EQ(read(report[0], &byte, 1), 1) << "the handler was not called";
		close(report[0]);
		int status = 0;
		ASSERT_EQ(waitpid(child, &status, 0), child);
		EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
	}
}

} // namespace
