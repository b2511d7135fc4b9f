// vc4000.cpp - the VC 4000's tone: a square wave whose period in samples is
// (v + 1) x rate / 7874 for register value v; 0 is silence.
#include "drux/video/vc4000.h"

#include "emu/machine.h"
#include "emu/sound.h"
#include "emu/streams.h"

#include <cstring>

namespace {

// Produces the tone one sample at a time: a position counter runs up to the period and wraps, and
// the output is high for its first half. A register write brings the stream up to date, then sets
// the period that later samples use. The stream and the write handler share this state through the
// device token.
struct vc4000_sound_state
{
	sound_stream *stream;
	uint8_t reg[3];
	int period;
	int position;
	int rate;
};

vc4000_sound_state *token(running_device *device) { return static_cast<vc4000_sound_state *>(device->token); }

void vc4000_sound_update(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	vc4000_sound_state *s = static_cast<vc4000_sound_state *>(param);
	stream_sample_t *out = outputs[0];
	for (int i = 0; i < samples; i++)
	{
		out[i] = (s->reg[0] != 0 && s->position <= s->period / 2) ? 32767 : 0;
		if (++s->position > s->period)
			s->position = 0;
	}
}

void vc4000_sound_start(running_device *device)
{
	vc4000_sound_state *s = token(device);
	std::memset(s, 0, sizeof(*s));
	s->rate = device->machine->sample_rate;
	s->stream = stream_create(device, 0, 1, s->rate, s, vc4000_sound_update);
}

} // namespace

void vc4000_sound_w(running_device *device, int reg, uint8_t value)
{
	vc4000_sound_state *s = token(device);
	if (reg < 0 || reg > 2)
		return;
	// The samples up to now are generated with the old register and period; without this the
	// change would reach back over sound already due.
	stream_update(s->stream);
	s->reg[reg] = value;
	if (reg != 0)
		return;
	s->position = 0;
	// For value 1 at 48,000 Hz this is 2 x 48000 / 7874 = 12: positions 0 to 6 are high, 7 to 12
	// low.
	s->period = (value + 1) * s->rate / 7874;
}

void vc4000_sound_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(vc4000_sound_state); break;
		case DEVICE_INFO_START: info->f = reinterpret_cast<genf>(vc4000_sound_start); break;
		case DEVICE_INFO_NAME: std::strcpy(info->s, "VC 4000 Custom"); break;
		case DEVICE_INFO_FAMILY: std::strcpy(info->s, "VC 4000"); break;
		case DEVICE_INFO_VERSION: std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/drux/audio/vc4000"); break;
	}
}
