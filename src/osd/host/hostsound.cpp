// hostsound.cpp - the audio device and its looping stream buffer, on SDL2.
#include "osd/host/hostsound.h"

#include <SDL.h>

#include <dlfcn.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

// Plays one ring of 16-bit stereo frames through an SDL audio device, resampling and scaling it on
// the way. host_sound_create makes the single sound object; the first stream buffer, or a format
// set on the primary buffer, opens the device. The caller fills the ring between lock and unlock,
// and play starts the device, whose callback runs mix on SDL's audio thread. Since mix reads the
// ring, frequency and gain and advances the play position, changes to them go through device_lock.
// With the manual clock no device exists, the locks do nothing, and host_sound_render calls mix on
// the caller's thread.
struct host_sound_buffer
{
	host_sound *      owner;
	uint32_t          flags;
	bool              primary;
	int16_t *         data;          // stream buffers: interleaved stereo frames
	uint32_t          bytes;
	uint32_t          frames;
	host_sound_format format;
	uint32_t          frequency;
	int32_t           volume;
	// Derived from volume and stored beside it, so mix needs no power function per frame; 65536 is
	// full level.
	int32_t           gain;          // 16.16 multiplier for the volume
	// The upper 32 bits index a frame in data and stay below frames between mixes; the lower 32
	// are the fraction of the way to the next frame. Halfway past frame 10 is (10 << 32) +
	// 0x80000000.
	uint64_t          pos;           // play position in frames, 32.32
	bool              playing;
	bool              looping;
	// Set while host_sound_buffer_lock holds the device lock for the caller. It refuses a second
	// lock and tells the release that one hold is still out.
	bool              locked;
};

struct host_sound
{
	bool               manual;
	// Copied from the globals at creation together with manual, so a later
	// host_sound_set_manual_clock does not reach an existing object.
	uint32_t           manual_lead;
	bool               subsystem;     // SDL's audio subsystem is ours to quit
	// Zero means no open device, which is also what SDL_OpenAudioDevice returns on failure.
	SDL_AudioDeviceID  device;
	bool               open;          // device (or the manual clock) has a format
	bool               silent_standin; // no device opened: SDL's silent driver plays
	host_sound_format  device_format;
	uint32_t           period;        // frames the device takes at each fetch
	host_sound_buffer *primary;
	// The audio thread reads this pointer in mix, so it is set and cleared under the device lock.
	host_sound_buffer *stream;        // the one buffer the device plays
};

static bool manual_clock = false;
static uint32_t manual_lead_frames = 0;
// The one live object: host_sound_create refuses another while it is set, and host_sound_render,
// which takes no object, works on it.
static host_sound *current = nullptr;

/* ----- helpers ----- */

// ALSA prints its own error lines (a missing card, an unknown device) on the
// standard error stream, where SDL's ALSA driver leaves them; a failure
// reaches the user only as the caller's message. The library is looked up
// at run time, so the program does not depend on it, and stays loaded so
// that the silent handler stays in place.
typedef void (*alsa_error_handler)(const char *file, int line, const char *function, int err, const char *fmt, ...);

static void alsa_error_ignore(const char *, int, const char *, int, const char *, ...) {}

static void alsa_errors_silence()
{
	static bool silenced = false;
	if (silenced)
		return;
	// Marked before the attempt, so a host without the library is probed only once.
	silenced = true;
	void *alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
	if (alsa == nullptr)
		return;
	auto set_handler = reinterpret_cast<int (*)(alsa_error_handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
	if (set_handler != nullptr)
		set_handler(alsa_error_ignore);
}

static void device_lock(host_sound *object)
{
	if (object->device != 0)
		SDL_LockAudioDevice(object->device);
}

static void device_unlock(host_sound *object)
{
	if (object->device != 0)
		SDL_UnlockAudioDevice(object->device);
}

// Accepts only PCM with two 16-bit channels, hence 4 bytes a frame, the layout mix is written for.
// The average byte rate and extra size are not checked, because the callers compute their own
// values for them.
static bool format_valid(const host_sound_format *format)
{
	return format != nullptr && format->format_tag == 1 && format->channels == 2 && format->bits_per_sample == 16 &&
	       format->block_align == 4 && format->samples_per_sec >= HOST_SOUND_FREQUENCY_MIN &&
	       format->samples_per_sec <= HOST_SOUND_FREQUENCY_MAX;
}

// Turns hundredths of a decibel into a 16.16 amplitude factor: 2000 is 100 steps per decibel times
// 20 decibels per factor of ten. Volume 0 gives 65536, -2000 (-20 dB) gives 6554, and the minimum
// is forced to 0 for true silence.
static int32_t volume_gain(int32_t volume)
{
	if (volume <= HOST_SOUND_VOLUME_MIN)
		return 0;
	return (int32_t)std::lround(65536.0 * std::pow(10.0, volume / 2000.0));
}

// Frames of the stream buffer between the play and the write cursor.
static uint32_t write_lead(const host_sound_buffer *buffer)
{
	const host_sound *object = buffer->owner;
	uint64_t lead;
	if (object->manual)
		lead = object->manual_lead;
	else
	{
		const uint32_t rate = object->device_format.samples_per_sec;
		// One device fetch converted to frames at the buffer's rate, rounded up so the committed
		// range is not understated. A period of 512 at 44100 Hz with the buffer at 22100 Hz is
		// 256.6 frames, giving 257.
		lead = ((uint64_t)object->period * buffer->frequency + rate - 1) / rate;
	}
	// Capped at half the ring, so a short buffer still leaves room to write behind the committed
	// part.
	return lead < buffer->frames / 2 ? (uint32_t)lead : buffer->frames / 2;
}

// Mixes frames of the playing stream buffer into out at the device's rate;
// the device lock is held.
static void mix(host_sound *object, int16_t *out, uint32_t count)
{
	host_sound_buffer *buffer = object->stream;
	if (buffer == nullptr || !buffer->playing)
	{
		memset(out, 0, count * 4);
		return;
	}

	const int16_t *src = buffer->data;
	const uint32_t frames = buffer->frames;
	const uint64_t end = (uint64_t)frames << 32;
	// Ring frames to advance per output frame, in 32.32. A 22050 Hz buffer on a 44100 Hz device
	// steps by 0x80000000, half a frame, so each source frame spans two output frames. The divisor
	// is not zero: a stream buffer is created only once a device format has been set.
	const uint64_t step = ((uint64_t)buffer->frequency << 32) / object->device_format.samples_per_sec;
	const int32_t gain = buffer->gain;
	uint64_t pos = buffer->pos;
	uint32_t i = 0;

	for (; i < count; i++)
	{
		const uint32_t index = (uint32_t)(pos >> 32);
		uint32_t next = index + 1;
		// The last frame blends into the first when looping, which keeps the seam smooth; a
		// one-shot buffer blends it with itself rather than reading past the end.
		if (next == frames)
			next = buffer->looping ? 0 : index;
		// Only the top 16 bits of the fraction are kept, so that the products below fit in 32
		// bits.
		const int32_t frac = (int32_t)((pos >> 16) & 0xffff);
		for (int ch = 0; ch < 2; ch++)
		{
			const int32_t s0 = src[index * 2 + ch];
			const int32_t s1 = src[next * 2 + ch];
			// Linear interpolation. The two weights add up to 65536, so the sum stays within a
			// 16-bit sample times 65536 and cannot overflow int32_t. With s0 = 100, s1 = 200 and
			// frac = 16384 the value is 125.
			const int32_t value = (s0 * (65536 - frac) + s1 * frac) >> 16;
			// The gain is at most 65536, so this product fits as well and the result needs no
			// clamping.
			out[i * 2 + ch] = (int16_t)((value * gain) >> 16);
		}
		pos += step;
		if (pos >= end)
		{
			if (!buffer->looping)
			{
				// A one-shot buffer stops itself here and rewinds, so the next play starts from
				// the beginning.
				buffer->playing = false;
				pos = 0;
				// The current frame is already written; counting it keeps the padding below from
				// erasing it.
				i++;
				break;
			}
			// A loop, not a single subtraction, because one step can exceed the whole ring: 200000
			// Hz on a 100 Hz device advances 2000 frames at a time, while a ring may have only 4.
			while (pos >= end)
				pos -= end;
		}
	}
	buffer->pos = pos;
	// Fills what is left after a one-shot buffer ended, as the output block still holds undefined
	// samples there.
	if (i < count)
		memset(out + i * 2, 0, (count - i) * 4);
}

static void SDLCALL audio_callback(void *param, Uint8 *stream, int len)
{
	// SDL gives the length in bytes, and a stereo 16-bit frame takes 4.
	mix(static_cast<host_sound *>(param), reinterpret_cast<int16_t *>(stream), (uint32_t)len / 4);
}

// Opens the device (or sets the manual clock's format).
static host_sound_result device_open(host_sound *object, const host_sound_format *format)
{
	if (!format_valid(format))
		return HOST_SOUND_ERR_BADFORMAT;

	if (object->device != 0)
	{
		// The old device goes before the new one is tried, so a failure further down leaves the
		// object without a device and with open false. An invalid format is turned away earlier
		// and leaves the old device running.
		SDL_CloseAudioDevice(object->device);
		object->device = 0;
	}
	object->open = false;
	object->silent_standin = false;

	host_sound_format actual = *format;
	actual.avg_bytes_per_sec = actual.samples_per_sec * 4;
	actual.extra_size = 0;

	if (!object->manual)
	{
		// about 20 ms per fetch, a power of two
		uint16_t samples = 64;
		// Doubles while the next size still fits in a fiftieth of a second. At 44100 Hz the limit
		// is 882, so it stops at 512, about 12 ms; below 6400 Hz it stays at 64.
		while (samples * 2u <= format->samples_per_sec / 50 && samples < 8192)
			samples *= 2;

		SDL_AudioSpec desired;
		SDL_AudioSpec obtained;
		memset(&desired, 0, sizeof(desired));
		desired.freq = (int)format->samples_per_sec;
		desired.format = AUDIO_S16SYS;
		desired.channels = 2;
		desired.samples = samples;
		desired.callback = audio_callback;
		desired.userdata = object;
		// The final 0 permits no deviation from the desired spec, so SDL converts for the hardware
		// itself and the callback can count on 16-bit stereo at the requested rate.
		object->device = SDL_OpenAudioDevice(nullptr, 0, &desired, &obtained, 0);
		// A driver without a device to open (ALSA on a host without a sound
		// card): the sound goes to SDL's silent driver, which keeps time.
		const char *driver = SDL_GetCurrentAudioDriver();
		// SDL_AudioInit replaces the current driver with the silent one. The name check skips a
		// pointless second try when the silent driver is the one that just failed.
		if (object->device == 0 && driver != nullptr && strcmp(driver, "dummy") != 0 && SDL_AudioInit("dummy") == 0)
		{
			object->device = SDL_OpenAudioDevice(nullptr, 0, &desired, &obtained, 0);
			object->silent_standin = object->device != 0;
		}
		if (object->device == 0)
			return HOST_SOUND_ERR_NODRIVER;
		object->period = obtained.samples;
		actual.samples_per_sec = (uint32_t)obtained.freq;
		actual.channels = obtained.channels;
		actual.bits_per_sample = (uint16_t)SDL_AUDIO_BITSIZE(obtained.format);
		actual.block_align = (uint16_t)(actual.channels * actual.bits_per_sample / 8);
		actual.avg_bytes_per_sec = actual.samples_per_sec * actual.block_align;
	}
	// Storing the format after the open is in time for mix, because SDL opens devices paused and
	// the callback waits for host_sound_buffer_play.
	object->device_format = actual;
	object->open = true;
	return HOST_SOUND_OK;
}

/* ----- the sound object ----- */

void host_sound_set_manual_clock(bool on, uint32_t lead_frames)
{
	manual_clock = on;
	manual_lead_frames = lead_frames;
}

host_sound_result host_sound_create(host_sound **object)
{
	if (object == nullptr)
		return HOST_SOUND_ERR_INVALID;
	*object = nullptr;
	if (current != nullptr)
		return HOST_SOUND_ERR_ALLOCATED;

	// The parentheses zero every field, so the object starts with no device, no buffers and open
	// false.
	host_sound *result = new (std::nothrow) host_sound();
	if (result == nullptr)
		return HOST_SOUND_ERR_NOMEMORY;
	result->manual = manual_clock;
	result->manual_lead = manual_lead_frames;
	if (!result->manual)
	{
		// Comes before the subsystem starts, since probing for devices there can already print
		// errors.
		alsa_errors_silence();
		SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");   // SIGINT and SIGTERM are the program's own
		if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
		{
			delete result;
			return HOST_SOUND_ERR_NODRIVER;
		}
		result->subsystem = true;
	}
	current = result;
	*object = result;
	return HOST_SOUND_OK;
}

bool host_sound_is_silent_standin(const host_sound *object)
{
	return object != nullptr && object->silent_standin;
}

host_sound_result host_sound_get_caps(host_sound *object, host_sound_caps *caps)
{
	// The caller fills in size beforehand; it must match because the whole record is overwritten
	// next.
	if (object == nullptr || caps == nullptr || caps->size != sizeof(host_sound_caps))
		return HOST_SOUND_ERR_INVALID;
	memset(caps, 0, sizeof(*caps));
	caps->size = sizeof(host_sound_caps);
	caps->min_secondary_rate = HOST_SOUND_FREQUENCY_MIN;
	caps->max_secondary_rate = HOST_SOUND_FREQUENCY_MAX;
	caps->primary_buffers = 1;
	return HOST_SOUND_OK;
}

host_sound_result host_sound_set_cooperative_level(host_sound *object, void *window, uint32_t level)
{
	(void)window;
	if (object == nullptr || level < 1 || level > 4)
		return HOST_SOUND_ERR_INVALID;
	return HOST_SOUND_OK;
}

void host_sound_release(host_sound *object)
{
	if (object == nullptr)
		return;
	// Buffers go first, while the device they lock still exists. Pointers the caller kept to them
	// are invalid after this.
	if (object->stream != nullptr)
		host_sound_buffer_release(object->stream);
	if (object->primary != nullptr)
		host_sound_buffer_release(object->primary);
	if (object->device != 0)
		SDL_CloseAudioDevice(object->device);
	if (object->subsystem)
		SDL_QuitSubSystem(SDL_INIT_AUDIO);
	if (current == object)
		current = nullptr;
	delete object;
}

/* ----- buffers ----- */

host_sound_result host_sound_create_buffer(host_sound *object, const host_sound_buffer_desc *desc, host_sound_buffer **buffer)
{
	if (buffer == nullptr)
		return HOST_SOUND_ERR_INVALID;
	*buffer = nullptr;
	if (object == nullptr || desc == nullptr || desc->size != sizeof(host_sound_buffer_desc))
		return HOST_SOUND_ERR_INVALID;

	const bool primary = (desc->flags & HOST_SOUND_BUFFER_PRIMARY) != 0;
	// The primary buffer carries no samples; it is only a handle through which the device's format
	// is set and read.
	if (primary)
	{
		if (desc->buffer_bytes != 0 || desc->format != nullptr)
			return HOST_SOUND_ERR_INVALID;
		if (object->primary != nullptr)
			return HOST_SOUND_ERR_ALLOCATED;
	}
	else
	{
		if (!format_valid(desc->format))
			return HOST_SOUND_ERR_BADFORMAT;
		// At least 4 frames and whole frames only. The upper limit also keeps the frame count
		// small enough for the 32.32 position and for byte offsets in 32 bits.
		if (desc->buffer_bytes < 4 * 4 || desc->buffer_bytes % 4 != 0 || desc->buffer_bytes > 0x0fffffff)
			return HOST_SOUND_ERR_INVALID;
		if (object->stream != nullptr)
			return HOST_SOUND_ERR_ALLOCATED;
		// A device opened earlier through the primary buffer keeps its format, and mix resamples
		// to it.
		if (!object->open)
		{
			host_sound_result err = device_open(object, desc->format);
			if (err != HOST_SOUND_OK)
				return err;
		}
	}

	host_sound_buffer *result = new (std::nothrow) host_sound_buffer();
	if (result == nullptr)
		return HOST_SOUND_ERR_NOMEMORY;
	result->owner = object;
	result->flags = desc->flags;
	result->primary = primary;
	// Full level, matching the volume of 0 that the zeroed record starts with.
	result->gain = 65536;
	if (primary)
	{
		object->primary = result;
		*buffer = result;
		return HOST_SOUND_OK;
	}

	// Zeroed samples, so playing before the first write gives silence.
	result->data = static_cast<int16_t *>(calloc(desc->buffer_bytes / 2, sizeof(int16_t)));
	if (result->data == nullptr)
	{
		delete result;
		return HOST_SOUND_ERR_NOMEMORY;
	}
	result->bytes = desc->buffer_bytes;
	result->frames = desc->buffer_bytes / 4;
	result->format = *desc->format;
	result->format.avg_bytes_per_sec = result->format.samples_per_sec * 4;
	result->format.extra_size = 0;
	result->frequency = result->format.samples_per_sec;

	// The record is complete before it becomes visible to the audio thread.
	device_lock(object);
	object->stream = result;
	device_unlock(object);
	*buffer = result;
	return HOST_SOUND_OK;
}

void host_sound_buffer_release(host_sound_buffer *buffer)
{
	if (buffer == nullptr)
		return;
	host_sound *object = buffer->owner;
	if (buffer->primary)
		object->primary = nullptr;
	else
	{
		device_lock(object);
		// Gives back the hold that an unfinished host_sound_buffer_lock left on the device. SDL's
		// lock is recursive, so this thread could take it again above.
		if (buffer->locked)
			device_unlock(object);
		// Once this is cleared under the lock, mix can no longer reach the samples, and freeing
		// them outside the lock is in order.
		object->stream = nullptr;
		device_unlock(object);
		free(buffer->data);
	}
	delete buffer;
}

host_sound_result host_sound_buffer_set_format(host_sound_buffer *buffer, const host_sound_format *format)
{
	if (buffer == nullptr || !buffer->primary)
		return HOST_SOUND_ERR_INVALID;
	host_sound *object = buffer->owner;
	// Reopening leaves the new device paused, so a buffer marked as playing would fall silent; it
	// has to be stopped first and played again afterwards.
	if (object->stream != nullptr && object->stream->playing)
		return HOST_SOUND_ERR_ALLOCATED;
	return device_open(object, format);
}

host_sound_result host_sound_buffer_get_format(host_sound_buffer *buffer, host_sound_format *format)
{
	if (buffer == nullptr || format == nullptr)
		return HOST_SOUND_ERR_INVALID;
	if (!buffer->primary)
		*format = buffer->format;
	else if (buffer->owner->open)
		*format = buffer->owner->device_format;
	else
		*format = host_sound_format{ 1, 2, 22050, 22050 * 4, 4, 16, 0 };
	return HOST_SOUND_OK;
}

static bool is_stream(const host_sound_buffer *buffer)
{
	return buffer != nullptr && !buffer->primary;
}

host_sound_result host_sound_buffer_lock(host_sound_buffer *buffer, uint32_t offset, uint32_t bytes,
                                         void **part1, uint32_t *bytes1, void **part2, uint32_t *bytes2)
{
	if (!is_stream(buffer) || part1 == nullptr || bytes1 == nullptr || buffer->locked)
		return HOST_SOUND_ERR_INVALID;
	if (offset >= buffer->bytes || bytes == 0 || bytes > buffer->bytes)
		return HOST_SOUND_ERR_INVALID;

	uint8_t *base = reinterpret_cast<uint8_t *>(buffer->data);
	// The part up to the end of the ring; the rest continues at its start. For a ring of 4096
	// bytes, offset 3072 and 2048 bytes give 1024 and 1024.
	const uint32_t first = bytes <= buffer->bytes - offset ? bytes : buffer->bytes - offset;
	if (first < bytes && (part2 == nullptr || bytes2 == nullptr))
		return HOST_SOUND_ERR_INVALID;

	// Taken after all the checks, so a refused call never leaves the device held. The callback
	// waits from here until the unlock, so the caller should write quickly.
	device_lock(buffer->owner);
	buffer->locked = true;
	*part1 = base + offset;
	*bytes1 = first;
	if (part2 != nullptr && bytes2 != nullptr)
	{
		*part2 = first < bytes ? base : nullptr;
		*bytes2 = bytes - first;
	}
	return HOST_SOUND_OK;
}

host_sound_result host_sound_buffer_unlock(host_sound_buffer *buffer, void *part1, uint32_t bytes1, void *part2, uint32_t bytes2)
{
	(void)part1;
	(void)bytes1;
	(void)part2;
	(void)bytes2;
	if (!is_stream(buffer) || !buffer->locked)
		return HOST_SOUND_ERR_INVALID;
	// The parts are ignored because the caller wrote straight into the ring and nothing has to be
	// copied back.
	buffer->locked = false;
	device_unlock(buffer->owner);
	return HOST_SOUND_OK;
}

host_sound_result host_sound_buffer_play(host_sound_buffer *buffer, uint32_t flags)
{
	if (!is_stream(buffer))
		return HOST_SOUND_ERR_INVALID;
	host_sound *object = buffer->owner;
	device_lock(object);
	// The position is left alone, so playing after a stop resumes where it halted.
	buffer->playing = true;
	buffer->looping = (flags & HOST_SOUND_PLAY_LOOPING) != 0;
	device_unlock(object);
	if (object->device != 0)
		SDL_PauseAudioDevice(object->device, 0);
	return HOST_SOUND_OK;
}

host_sound_result host_sound_buffer_stop(host_sound_buffer *buffer)
{
	if (!is_stream(buffer))
		return HOST_SOUND_ERR_INVALID;
	device_lock(buffer->owner);
	// The device itself keeps running and fetches silence from mix.
	buffer->playing = false;
	device_unlock(buffer->owner);
	return HOST_SOUND_OK;
}

host_sound_result host_sound_buffer_get_position(host_sound_buffer *buffer, uint32_t *play, uint32_t *write)
{
	if (!is_stream(buffer))
		return HOST_SOUND_ERR_INVALID;
	device_lock(buffer->owner);
	const uint32_t frame = (uint32_t)(buffer->pos >> 32);
	// A stopped buffer has nothing committed, so both cursors coincide.
	const uint32_t lead = buffer->playing ? write_lead(buffer) : 0;
	device_unlock(buffer->owner);
	if (play != nullptr)
		*play = frame * 4;
	if (write != nullptr)
		*write = ((frame + lead) % buffer->frames) * 4;
	return HOST_SOUND_OK;
}

host_sound_result host_sound_buffer_set_frequency(host_sound_buffer *buffer, uint32_t frequency)
{
	if (!is_stream(buffer))
		return HOST_SOUND_ERR_INVALID;
	if (!(buffer->flags & HOST_SOUND_BUFFER_CTRLFREQUENCY))
		return HOST_SOUND_ERR_CONTROL;
	if (frequency < HOST_SOUND_FREQUENCY_MIN || frequency > HOST_SOUND_FREQUENCY_MAX)
		return HOST_SOUND_ERR_INVALID;
	device_lock(buffer->owner);
	buffer->frequency = frequency;
	device_unlock(buffer->owner);
	return HOST_SOUND_OK;
}

host_sound_result host_sound_buffer_get_frequency(host_sound_buffer *buffer, uint32_t *frequency)
{
	if (!is_stream(buffer) || frequency == nullptr)
		return HOST_SOUND_ERR_INVALID;
	*frequency = buffer->frequency;
	return HOST_SOUND_OK;
}

host_sound_result host_sound_buffer_set_volume(host_sound_buffer *buffer, int32_t volume)
{
	if (!is_stream(buffer))
		return HOST_SOUND_ERR_INVALID;
	if (!(buffer->flags & HOST_SOUND_BUFFER_CTRLVOLUME))
		return HOST_SOUND_ERR_CONTROL;
	if (volume < HOST_SOUND_VOLUME_MIN || volume > HOST_SOUND_VOLUME_MAX)
		return HOST_SOUND_ERR_INVALID;
	// Computed before taking the lock, to hold up the audio thread as briefly as possible.
	const int32_t gain = volume_gain(volume);
	device_lock(buffer->owner);
	buffer->volume = volume;
	buffer->gain = gain;
	device_unlock(buffer->owner);
	return HOST_SOUND_OK;
}

host_sound_result host_sound_buffer_get_volume(host_sound_buffer *buffer, int32_t *volume)
{
	if (!is_stream(buffer) || volume == nullptr)
		return HOST_SOUND_ERR_INVALID;
	*volume = buffer->volume;
	return HOST_SOUND_OK;
}

uint32_t host_sound_render(int16_t *out, uint32_t frames)
{
	// Nothing is rendered until a stream buffer or a primary format has set the rate mix divides
	// by.
	if (current == nullptr || !current->manual || !current->open || out == nullptr)
		return 0;
	mix(current, out, frames);
	return frames;
}
