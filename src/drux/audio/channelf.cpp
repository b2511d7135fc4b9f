// channelf.cpp - the Channel F beeper: three fixed tones from a phase
// counter, started at full level with a minimum on-time and decaying on
// every sample.
#include "drux/video/channelf.h"

#include "emu/machine.h"
#include "emu/sound.h"
#include "emu/streams.h"

#include <cmath>
#include <cstring>

namespace {

// Makes a beep by testing bits of a running phase counter and scaling the result by a falling
// envelope. A mode change brings the stream up to date, then reloads the envelope and on-time that
// the stream callback uses up. In a silent mode the callback returns early, so the counter holds
// still.
struct channelf_sound_state
{
	sound_stream *channel;
	int sound_mode;
	int incr;
	float decay_mult;
	int envelope;
	uint32_t sample_counter;
	int forced_ontime;
	int min_ontime;
};

channelf_sound_state *token(running_device *device) { return static_cast<channelf_sound_state *>(device->token); }

void channelf_sound_update(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	channelf_sound_state *s = static_cast<channelf_sound_state *>(param);
	stream_sample_t *out = outputs[0];
	uint32_t mask;
	switch (s->sound_mode)
	{
		case 1: mask = 0x10000; break;
		case 2: mask = 0x20000; break;
		// Both bits must be set: bit 18 makes the tone and bit 20 gates it off for half of its
		// own, longer cycle.
		case 3: mask = 0x140000; break;
		default: std::memset(out, 0, sizeof(*out) * size_t(samples)); return;
	}
	for (int i = 0; i < samples; i++)
	{
		// A new beep does not reset the phase counter, so without this a short one could fall
		// wholly in a low half.
		if (s->forced_ontime > 0)
		{
			out[i] = s->envelope;
			s->forced_ontime--;
		}
		else
			out[i] = (s->sample_counter & mask) == mask ? s->envelope : 0;
		s->sample_counter += uint32_t(s->incr);
		s->envelope = int(float(s->envelope) * s->decay_mult);
	}
}

void channelf_sound_start(running_device *device)
{
	channelf_sound_state *s = token(device);
	std::memset(s, 0, sizeof(*s));
	const int rate = device->machine->sample_rate;
	s->channel = stream_create(device, 0, 1, rate, s, channelf_sound_update);
	s->min_ontime = rate / 1000 * 2;
	// At 48000 Hz this is 65536 / 24, cut to 2730: bit 16 flips about every 24 samples, near 1
	// kHz. Below 1000 Hz the integer division would give a zero divisor.
	s->incr = rate >= 1000 ? int(65536.0 / (rate / 1000 * 0.5)) : 0;
	s->decay_mult = float(std::exp(-77.0 / rate));
}

} // namespace

void channelf_sound_w(running_device *device, int mode)
{
	channelf_sound_state *s = token(device);
	// Writing the current mode again must not restart the decay.
	if (mode == s->sound_mode)
		return;
	stream_update(s->channel);
	s->sound_mode = mode;
	s->envelope = mode == 0 ? 0 : 0x7fff;
	s->forced_ontime = mode == 0 ? 0 : s->min_ontime;
}

void channelf_sound_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(channelf_sound_state); break;
		case DEVICE_INFO_START: info->f = reinterpret_cast<genf>(channelf_sound_start); break;
		case DEVICE_INFO_NAME: std::strcpy(info->s, "Channel F"); break;
		case DEVICE_INFO_FAMILY: std::strcpy(info->s, "Channel F"); break;
		case DEVICE_INFO_VERSION: std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/drux/audio/channelf"); break;
	}
}
