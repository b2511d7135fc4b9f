// gmaster.cpp - the Game Master's speaker: 0x4000 while the timer output
// is high, else 0.
#include "drux/drivers/gmaster.h"

#include "emu/machine.h"
#include "emu/sound.h"
#include "emu/streams.h"

#include <cstring>

namespace {

// Plays a one-bit speaker line as a mono stream: the start handler creates the stream, a level
// write first renders what is due with the old level and then stores the new one, and the stream
// callback fills its samples from the stored level.
struct gmaster_sound_state
{
	sound_stream *stream;
	int level;
};

gmaster_sound_state *token(running_device *device) { return static_cast<gmaster_sound_state *>(device->token); }

void gmaster_sound_update(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	const gmaster_sound_state *s = static_cast<const gmaster_sound_state *>(param);
	const stream_sample_t v = s->level != 0 ? 0x4000 : 0;
	for (int i = 0; i < samples; i++)
		outputs[0][i] = v;
}

void gmaster_sound_start(running_device *device)
{
	gmaster_sound_state *s = token(device);
	// Level 0 is silence, so the speaker stays quiet until the first level write.
	std::memset(s, 0, sizeof(*s));
	s->stream = stream_create(device, 0, 1, device->machine->sample_rate, s, gmaster_sound_update);
}

} // namespace

void gmaster_sound_level_w(running_device *device, int level)
{
	gmaster_sound_state *s = token(device);
	// The order matters: storing the level first would render the samples already due with the new
	// level and move the edge back in time.
	stream_update(s->stream);
	s->level = level;
}

void gmaster_sound_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(gmaster_sound_state); break;
		case DEVICE_INFO_START: info->f = reinterpret_cast<genf>(gmaster_sound_start); break;
		case DEVICE_INFO_NAME: std::strcpy(info->s, "Game Master Custom"); break;
		case DEVICE_INFO_FAMILY: std::strcpy(info->s, "Game Master"); break;
		case DEVICE_INFO_VERSION: std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/drux/audio/gmaster"); break;
	}
}
