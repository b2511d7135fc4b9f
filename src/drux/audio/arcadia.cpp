// arcadia.cpp - the Arcadia 2001's tone and noise generator: a square wave
// of a half-period in samples, a 9-bit noise register clocked with it, and
// a level of eight steps.
#include "drux/video/arcadia.h"

#include "emu/machine.h"
#include "emu/sound.h"
#include "emu/streams.h"

#include <cstring>

namespace {

// Turns register writes into samples. A write first brings the stream up to the present, then
// decodes its value into half-period, level and mode, which the stream callback reads for each
// later sample. Both work on one state block in the device token, cleared and seeded at start.
struct arcadia_sound_state
{
	sound_stream *stream;
	uint8_t regs[3];
	int half_period;
	int counter;
	int tone, noise;
	int mode, last_mode;
	int level;
	int shifter;
};

arcadia_sound_state *token(running_device *device) { return static_cast<arcadia_sound_state *>(device->token); }

void arcadia_sound_update(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	arcadia_sound_state *s = static_cast<arcadia_sound_state *>(param);
	stream_sample_t *out = outputs[0];
	for (int i = 0; i < samples; i++)
	{
		stream_sample_t v = 0;
		if (s->regs[1] != 0)
			switch (s->mode)
			{
				case 1: v = s->level * s->tone; break;
				case 2: v = s->level * s->noise; break;
				case 3: v = s->level * (s->tone & s->noise); break;
				default: break;
			}
		out[i] = v;
		// The divider runs while muted too. With >=, a shorter half-period written midway takes
		// effect at the next sample, though the counter may already be past it.
		if (++s->counter >= s->half_period)
		{
			// Bits 0 and 4 feed back into bit 8: from 0xf0, bit is 1, noise is 0 and the shifter
			// becomes 0x178. An all-zero shifter would stay zero, hence the non-zero seed.
			const int bit = (s->shifter ^ (s->shifter >> 4)) & 1;
			s->noise = s->shifter & 1;
			s->shifter = (s->shifter >> 1) | (bit << 8);
			s->tone ^= 1;
			s->counter = 0;
		}
	}
}

void arcadia_sound_start(running_device *device)
{
	arcadia_sound_state *s = token(device);
	std::memset(s, 0, sizeof(*s));
	s->stream = stream_create(device, 0, 1, ARCADIA_SAMPLE_RATE, s, arcadia_sound_update);
	s->shifter = 0xf0;
	s->tone = 1;
	logerror("arcadia_sound start\n");
}

} // namespace

void arcadia_sound_reg_w(running_device *device, int index, uint8_t value)
{
	arcadia_sound_state *s = token(device);
	stream_update(s->stream);
	if (index < 1 || index > 2)
		return;
	s->regs[index] = value;
	if (index == 1)
	{
		s->half_period = value & 0x7f;
		if (s->half_period == 0)
			s->shifter = 0xf0;
		return;
	}
	// 0x1d gives level 5 * 0x800 = 10240 and mode 3, tone gated by noise.
	s->level = (value & 7) * 0x800;
	s->mode = (value >> 3) & 3;
	// A write that changes just the level leaves the square's phase alone.
	if (s->mode != s->last_mode)
		s->tone = 0;
	s->last_mode = s->mode;
}

void arcadia_sound_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(arcadia_sound_state); break;
		case DEVICE_INFO_START: info->f = reinterpret_cast<genf>(arcadia_sound_start); break;
		case DEVICE_INFO_NAME: std::strcpy(info->s, "Arcadia Custom"); break;
		case DEVICE_INFO_FAMILY: std::strcpy(info->s, "Arcadia"); break;
		case DEVICE_INFO_VERSION: std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/drux/audio/arcadia"); break;
	}
}
