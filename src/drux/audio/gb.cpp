// gb.cpp - the Game Boy sound unit's device: a stereo stream at the output
// rate. The register file lives with the machine; the channels produce no
// samples yet, so the stream is silent.
#include "drux/audio/gb.h"

#include "emu/machine.h"
#include "emu/sound.h"
#include "emu/streams.h"

#include <cstring>

namespace {

struct gb_sound_state
{
	sound_stream *stream;
};

void gameboy_update(running_device *, void *, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	std::memset(outputs[0], 0, sizeof(stream_sample_t) * size_t(samples));
	std::memset(outputs[1], 0, sizeof(stream_sample_t) * size_t(samples));
}

void gameboy_sound_start(running_device *device)
{
	gb_sound_state *state = static_cast<gb_sound_state *>(device->token);
	state->stream = stream_create(device, 0, 2, device->machine->sample_rate, state, gameboy_update);
}

} // anonymous namespace

void gameboy_sound_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(gb_sound_state); break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(gameboy_sound_start); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "LR35902 Sound"); break;
		case DEVICE_INFO_FAMILY:      std::strcpy(info->s, "LR35902 Sound"); break;
		case DEVICE_INFO_VERSION:     std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/drux/audio/gb.cpp"); break;
	}
}
