// socrates.cpp - the Socrates's tone generator.
#include "drux/audio/socrates.h"

#include "emu/machine.h"
#include "emu/sound.h"
#include "emu/streams.h"

#include <cmath>
#include <cstring>

namespace {

// The curve is not monotonic: it peaks at 255 for step 11 and falls back to 211 at step 15, so a
// higher volume number is not necessarily louder.
const int volume_table[16] = { 0, 61, 100, 132, 158, 183, 201, 218, 233, 242, 253, 255, 250, 240, 224, 211 };

struct socrates_snd_state
{
	sound_stream *stream;
	uint8_t freq[2];
	uint8_t vol[2];
	uint8_t enable[2];
	uint8_t reg4;
	uint8_t count[3];
	uint8_t level[2];
	int32_t out1_table[16];
	int32_t output;
};

socrates_snd_state *token(running_device *device) { return static_cast<socrates_snd_state *>(device->token); }

void socrates_snd_update(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	socrates_snd_state *s = static_cast<socrates_snd_state *>(param);
	stream_sample_t *out = outputs[0];
	for (int i = 0; i < samples; i++)
	{
		for (int ch = 0; ch < 2; ch++)
		{
			if (!s->enable[ch])
			{
				// Clearing both makes a re-enabled channel flip high on its first sample instead
				// of resuming mid-wave.
				s->count[ch] = 0;
				s->level[ch] = 0;
			}
			else if (s->count[ch] == 0)
			{
				// The flip takes one sample itself, so a half-period is freq + 1 samples: freq 3
				// loads 3, counts 2, 1, 0, then flips on the fourth sample after the last flip.
				s->level[ch] ^= 1;
				s->count[ch] = s->freq[ch];
			}
			else
				s->count[ch]--;
		}
		const int32_t out1 = s->level[0] ? s->out1_table[s->vol[0]] : 0;
		const int32_t out2 = s->level[1] ? volume_table[s->vol[1]] * 4 : 0;
		// The largest sum is 2397 + 1020 = 3417, so the mask cuts nothing and the result peaks at
		// 54672.
		s->output = ((out1 + out2) & 0xffff) << 4;
		out[i] = s->output;
	}
}

void socrates_snd_start(running_device *device)
{
	socrates_snd_state *s = token(device);
	std::memset(s, 0, sizeof(*s));
	// Both channels start enabled at volume 7, so a tone sounds before any register write; the
	// first flip comes after 255 low samples.
	s->freq[0] = s->freq[1] = 0xff;
	s->vol[0] = s->vol[1] = 7;
	s->enable[0] = s->enable[1] = 1;
	s->count[0] = s->count[1] = s->count[2] = 0xff;
	for (int v = 0; v < 16; v++)
		s->out1_table[v] = int32_t(std::lround(volume_table[v] * 9.4));
	// With a device clock set, one sample is one clock, which ties the pitch to that clock.
	const int rate = device->clock != 0 ? int(device->clock) : device->machine->sample_rate;
	s->stream = stream_create(device, 0, 1, rate, s, socrates_snd_update);
}

} // namespace

void socrates_snd_w(running_device *device, uint32_t offset, uint8_t data)
{
	socrates_snd_state *s = token(device);
	// Samples up to now must be made with the old registers, so this comes before any change.
	stream_update(s->stream);
	switch (offset & 7)
	{
		case 0: s->freq[0] = data; break;
		case 1: s->freq[1] = data; break;
		case 2:
			s->vol[0] = data & 15;
			s->enable[0] = (data >> 4) & 1;
			break;
		case 3:
			s->vol[1] = data & 15;
			s->enable[1] = (data >> 4) & 1;
			break;
		default: s->reg4 = data; break;
	}
}

void socrates_snd_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(socrates_snd_state); break;
		case DEVICE_INFO_START: info->f = reinterpret_cast<genf>(socrates_snd_start); break;
		case DEVICE_INFO_NAME: std::strcpy(info->s, "Socrates Sound"); break;
		case DEVICE_INFO_FAMILY: std::strcpy(info->s, "Socrates Sound"); break;
		case DEVICE_INFO_VERSION: std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/drux/audio/socrates"); break;
	}
}
