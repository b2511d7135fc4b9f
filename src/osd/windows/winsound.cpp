// winsound.cpp - sound output through the host's looping stream buffer.
#include "osd/windows/winsound.h"
#include "osd/host/hostsound.h"
#include "emu/machine.h"
#include "emu/video.h"
#include "lib/util/options.h"

#include <cstring>

// Plays the machine's 16-bit stereo mix by copying blocks into a ring that the host loops over.
// win_sound_start derives the format and ring size, then create_buffers makes the buffers and
// starts playback on silence. win_sound_push_samples places each block after the previous one,
// comparing stream_buffer_in with the host's play and write cursors. If a step of the start fails,
// release_output leaves stream_buffer null, and pushes and volume changes then do nothing unless a
// hook takes them.
static host_sound *sound_object = nullptr;
static host_sound_buffer *primary_buffer = nullptr;
static host_sound_buffer *stream_buffer = nullptr;

static host_sound_caps sound_caps;
static host_sound_format stream_format;
static host_sound_format primary_format;
static uint32_t stream_buffer_size = 0;
// Byte offset in the ring for the next block, kept below stream_buffer_size by the modulo in
// win_sound_push_samples.
static uint32_t stream_buffer_in = 0;       // write position
static uint32_t buffer_underflows = 0;
static uint32_t buffer_overflows = 0;

// Checks and clears each pointer, so it works after a partial start and again from the exit
// callback. The buffers go before the object that created them.
static void release_output()
{
	if (stream_buffer != nullptr)
	{
		host_sound_buffer_stop(stream_buffer);
		host_sound_buffer_release(stream_buffer);
		stream_buffer = nullptr;
	}
	if (primary_buffer != nullptr)
	{
		host_sound_buffer_release(primary_buffer);
		primary_buffer = nullptr;
	}
	if (sound_object != nullptr)
	{
		host_sound_release(sound_object);
		sound_object = nullptr;
	}
}

static bool create_buffers()
{
	host_sound_result result;

	host_sound_buffer_desc desc;
	memset(&desc, 0, sizeof(desc));
	desc.size = sizeof(desc);
	desc.flags = HOST_SOUND_BUFFER_PRIMARY | HOST_SOUND_BUFFER_EXACTCURSOR;
	result = host_sound_create_buffer(sound_object, &desc, &primary_buffer);
	if (result != HOST_SOUND_OK)
	{
		channel_printf_error("Error creating primary DirectSound buffer: %08x\n", result);
		return false;
	}

	result = host_sound_buffer_set_format(primary_buffer, &stream_format);
	if (result != HOST_SOUND_OK)
	{
		channel_printf_error("Error setting primary DirectSound buffer format: %08x\n", result);
		return false;
	}

	// Reads back the format in effect, which may differ from the one asked for; it is used for the
	// log line.
	result = host_sound_buffer_get_format(primary_buffer, &primary_format);
	if (result != HOST_SOUND_OK)
	{
		channel_printf_error("Error getting primary DirectSound buffer format: %08x\n", result);
		return false;
	}
	channel_printf_verbose("DirectSound: Primary buffer: %d Hz, %d bits, %d channels\n", (int)primary_format.samples_per_sec,
	                       (int)primary_format.bits_per_sample, (int)primary_format.channels);
	if (host_sound_is_silent_standin(sound_object))
		channel_printf_warning("No sound device could be opened: the sound is not played\n");

	memset(&desc, 0, sizeof(desc));
	desc.size = sizeof(desc);
	desc.flags = HOST_SOUND_BUFFER_CTRLVOLUME | HOST_SOUND_BUFFER_CTRLFREQUENCY | HOST_SOUND_BUFFER_EXACTCURSOR |
	             HOST_SOUND_BUFFER_GLOBALFOCUS;
	desc.buffer_bytes = stream_buffer_size;
	desc.format = &stream_format;
	result = host_sound_create_buffer(sound_object, &desc, &stream_buffer);
	if (result != HOST_SOUND_OK)
	{
		channel_printf_error("Error creating DirectSound stream buffer: %08x\n", result);
		return false;
	}

	void *buffer;
	uint32_t locked;
	result = host_sound_buffer_lock(stream_buffer, 0, stream_buffer_size, &buffer, &locked, nullptr, nullptr);
	if (result != HOST_SOUND_OK)
	{
		channel_printf_error("Error locking DirectSound stream buffer: %08x\n", result);
		return false;
	}
	// Zero is silence for signed 16-bit samples. Playback starts before the first push, so old
	// memory contents would be heard without this.
	memset(buffer, 0, locked);
	host_sound_buffer_unlock(stream_buffer, buffer, locked, nullptr, 0);

	result = host_sound_buffer_play(stream_buffer, HOST_SOUND_PLAY_LOOPING);
	if (result != HOST_SOUND_OK)
	{
		channel_printf_error("Error playing: %08x\n", result);
		return false;
	}
	return true;
}

void win_sound_start(running_machine *machine)
{
	options_set *opts = get_core_options();
	if (opts == nullptr || !options_get_bool(opts, "sound"))
		return;

	// Registered before the device is opened; after a failed start the callback finds nothing left
	// to release.
	add_exit_callback(machine, win_sound_stop);

	stream_buffer_in = 0;
	buffer_underflows = 0;
	buffer_overflows = 0;

	host_sound_result result = host_sound_create(&sound_object);
	if (result != HOST_SOUND_OK)
	{
		channel_printf_error("Error creating DirectSound: %08x\n", result);
		release_output();
		return;
	}

	memset(&sound_caps, 0, sizeof(sound_caps));
	sound_caps.size = sizeof(sound_caps);
	result = host_sound_get_caps(sound_object, &sound_caps);
	if (result != HOST_SOUND_OK)
	{
		channel_printf_error("Error getting DirectSound capabilities: %08x\n", result);
		release_output();
		return;
	}

	// the host's audio is not bound to a window
	result = host_sound_set_cooperative_level(sound_object, nullptr, HOST_SOUND_COOP_PRIORITY);
	if (result != HOST_SOUND_OK)
	{
		channel_printf_error("Error setting DirectSound cooperative level: %08x\n", result);
		release_output();
		return;
	}

	// an unknown rate plays at the option's default
	const uint32_t rate = machine->sample_rate > 0 ? (uint32_t)machine->sample_rate : 48000;
	memset(&stream_format, 0, sizeof(stream_format));
	stream_format.format_tag = 1;
	stream_format.channels = 2;
	stream_format.bits_per_sample = 16;
	stream_format.samples_per_sec = rate;
	stream_format.block_align = stream_format.channels * stream_format.bits_per_sample / 8;
	stream_format.avg_bytes_per_sec = stream_format.samples_per_sec * stream_format.block_align;

	// a tenth of a second per latency step, in whole kilobytes
	const uint64_t latency = (uint64_t)options_get_int(opts, "audio_latency");
	// Dividing before multiplying rounds down to whole kilobytes. At 48000 Hz there are 192000
	// bytes per second, so latency 1 gives 192000 / 10240 = 18, or 18432 bytes, about 96 ms.
	stream_buffer_size = (uint32_t)((uint64_t)stream_format.avg_bytes_per_sec * latency / 10240) * 1024;
	// A latency of 0 would give size 0, and the push takes positions modulo this size.
	if (stream_buffer_size < 1024)
		stream_buffer_size = 1024;

	if (!create_buffers())
		release_output();
}

void win_sound_stop(running_machine *machine)
{
	(void)machine;
	release_output();
	if (buffer_overflows != 0 || buffer_underflows != 0)
		channel_printf_verbose("Sound: buffer overflows=%d underflows=%d\n", (int)buffer_overflows, (int)buffer_underflows);
}

// A hook that is set replaces the whole function, even with sound off, because it is tested before
// stream_buffer.
void (*win_sound_push_samples_hook)(running_machine *, const int16_t *, int);
void (*win_sound_set_attenuation_hook)(int);

void win_sound_push_samples(running_machine *machine, const int16_t *samples, int sample_count)
{
	if (win_sound_push_samples_hook != nullptr)
		return win_sound_push_samples_hook(machine, samples, sample_count);
	if (stream_buffer == nullptr)
		return;
	// an empty block would never move past the write cursor
	if (samples == nullptr || sample_count <= 0)
		return;

	// The sound core already steps through its mix at the target speed, so
	// that the samples keep real-time pitch when the target is reached; the
	// playback rate follows only how far the measured speed is off it.
	if (machine != nullptr && machine->speed > 0)
	{
		int target = video_get_speed_factor();
		if (target <= 0)
			target = 100;
		// At 48000 Hz and target 100, a measured speed of 0.95 plays at 45600 Hz; speed 2.0 with
		// target 200 stays at 48000.
		const double frequency = stream_format.samples_per_sec * machine->speed * 100.0 / target;
		host_sound_buffer_set_frequency(stream_buffer, frequency < 4294967295.0 ? (uint32_t)frequency : 0xffffffffu);
	}

	uint32_t play_cursor;
	uint32_t write_cursor;
	if (host_sound_buffer_get_position(stream_buffer, &play_cursor, &write_cursor) != HOST_SOUND_OK)
		return;

	// 64-bit positions: a block larger than the buffer cannot wrap them
	const uint64_t bytes_this_frame = (uint64_t)sample_count * stream_format.block_align;
	const uint64_t size = stream_buffer_size;
	const uint64_t play_position = play_cursor;
	uint64_t write_position = write_cursor;

	// Unrolls the ring so that positions compare as plain numbers: with size 18432, play 18000 and
	// write 500, the write position becomes 18932.
	if (write_position < play_position)
		write_position += size;
	uint64_t stream_in = stream_buffer_in;
	if (stream_in < write_position)
		stream_in += size;
	// The host has passed the place for this block, so skip ahead in whole blocks, counting each
	// as an underflow. Continuing that example, an offset of 400 unrolls to 18832, and one block
	// of 3200 bytes moves it to 22032.
	while (stream_in < write_position)
	{
		buffer_underflows++;
		stream_in += bytes_this_frame;
	}

	// The block may not reach the play cursor one lap ahead, or it would overwrite sound not yet
	// played. With play 4000 and size 18432 the limit is 22432, so 3200 bytes at 20000 are dropped
	// and stream_buffer_in stays put. Passing this test also means that the block fits in the ring
	// and wraps at most once.
	if (stream_in + bytes_this_frame > play_position + size)
	{
		buffer_overflows++;
		return;
	}

	stream_in %= size;
	void *buffer1;
	void *buffer2;
	uint32_t length1;
	uint32_t length2;
	if (host_sound_buffer_lock(stream_buffer, (uint32_t)stream_in, (uint32_t)bytes_this_frame, &buffer1, &length1, &buffer2, &length2) != HOST_SOUND_OK)
	{
		buffer_underflows++;
		return;
	}
	stream_buffer_in = (uint32_t)((stream_in + bytes_this_frame) % size);

	const uint8_t *source = reinterpret_cast<const uint8_t *>(samples);
	// The block crosses the end of the ring: 3200 bytes at offset 16832 of 18432 split into 1600
	// at the end and 1600 at the start.
	if (length1 < bytes_this_frame)
	{
		memcpy(buffer1, source, length1);
		const uint32_t rest = (uint32_t)bytes_this_frame - length1;
		memcpy(buffer2, source + length1, rest < length2 ? rest : length2);
	}
	else
		memcpy(buffer1, source, (size_t)bytes_this_frame);

	host_sound_buffer_unlock(stream_buffer, buffer1, length1, buffer2, length2);
}

void win_sound_set_attenuation(int attenuation)
{
	if (win_sound_set_attenuation_hook != nullptr)
		return win_sound_set_attenuation_hook(attenuation);
	if (attenuation > 0)
		attenuation = 0;
	if (attenuation < -32)
		attenuation = -32;
	// The volume is in hundredths of a decibel, so -6 becomes -600; the lowest step, -32, selects
	// the host's minimum instead of -3200.
	if (stream_buffer != nullptr)
		host_sound_buffer_set_volume(stream_buffer, attenuation == -32 ? HOST_SOUND_VOLUME_MIN : attenuation * 100);
}
