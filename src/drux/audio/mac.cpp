// mac.cpp - the "Mac Custom" sound device of the compact Macintosh: one
// byte a scanline from one of two sound buffers at the end of RAM (the high
// byte of word n for line n) through a 128-byte FIFO into a 22,200 Hz stream.
#include "drux/drivers/mac.h"

#include "emu/machine.h"
#include "emu/sound.h"
#include "emu/streams.h"

#include <cstring>

namespace {

struct mac_sound_state
{
	sound_stream *stream;
	int enable;
	uint32_t buffer_distance;   // the sound buffer's distance below the end of RAM
	uint8_t *fifo;
	int count, read, write;
	int scanline;
};

mac_sound_state *token(running_device *device) { return static_cast<mac_sound_state *>(device->token); }

void mac_sound_update(running_device *device, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	mac_sound_state *s = static_cast<mac_sound_state *>(param);
	stream_sample_t *out = outputs[0];
	const int model = mac_get_state(device->machine)->mac_model;
	if (model == 5 || model == 6 || device->machine->sample_rate == 0)
	{
		std::memset(out, 0, sizeof(stream_sample_t) * size_t(samples));
		return;
	}
	int last = 0;
	for (int i = 0; i < samples; i++)
	{
		if (s->count > 0)
		{
			last = (int(s->fifo[s->read]) - 128) * 256;
			s->read = (s->read + 1) & 127;
			s->count--;
		}
		out[i] = last;
	}
}

void mac_sound_start(running_device *device)
{
	mac_sound_state *s = token(device);
	std::memset(s, 0, sizeof(*s));
	s->fifo = resource_pool_alloc_array_clear<uint8_t>(device->machine, 128, __FILE__, __LINE__);
	s->buffer_distance = 0x300;
	s->stream = stream_create(device, 0, 1, 22200, s, mac_sound_update);
}

} // anonymous namespace

void mac_set_sound_buffer(running_device *device, int buffer)
{
	token(device)->buffer_distance = buffer ? 0x300 : 0x5f00;
}

void mac_set_volume(running_device *device, int volume)
{
	stream_update(token(device)->stream);
	sound_set_output_gain(device, 0, float(volume) * 14.0f / 100.0f);
}

void mac_enable_sound(running_device *device, int on)
{
	token(device)->enable = on;
}

void mac_sound_fetch_line(running_device *device)
{
	mac_sound_state *s = token(device);
	mac_state *state = mac_get_state(device->machine);
	s->scanline = (s->scanline + 1) % 370;
	if (s->count > 127)
	{
		stream_update(s->stream);
		if (s->count > 127)
			return;
	}
	// silence is the middle level, so that sound off gives zeros
	uint8_t byte = 0x80;
	if (s->enable && state->ram != nullptr && state->ram_size >= s->buffer_distance)
	{
		// RAM holds 16-bit words in host order; the sample is the word's high byte
		const uint16_t *words = reinterpret_cast<const uint16_t *>(state->ram + state->ram_size - s->buffer_distance);
		byte = uint8_t(words[s->scanline] >> 8);
	}
	s->fifo[s->write] = byte;
	s->write = (s->write + 1) & 127;
	s->count++;
}

void mac_sound_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(mac_sound_state); break;
		case DEVICE_INFO_START: info->f = reinterpret_cast<genf>(mac_sound_start); break;
		case DEVICE_INFO_NAME: std::strcpy(info->s, "Mac Custom"); break;
		case DEVICE_INFO_FAMILY: std::strcpy(info->s, "Mac Custom"); break;
		case DEVICE_INFO_VERSION: std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/drux/audio/mac"); break;
	}
}
