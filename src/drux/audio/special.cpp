// special.cpp - the Specialist MX's sound: the three PIT outputs summed,
// each +3000 when high and -3000 when low.
#include "drux/drivers/special.h"

#include "emu/machine.h"
#include "emu/sound.h"
#include "emu/streams.h"

#include <cstring>

namespace {

void specimx_sound_update(running_device *, void *, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	// The level can be worked out once per call because specimx_set_input brings the stream up to
	// date before it changes an input. Two outputs high and one low give 3000 + 3000 - 3000 =
	// 3000.
	stream_sample_t level = 0;
	for (int i = 0; i < 3; i++)
		level += special.mx_sound_input[i] ? 3000 : -3000;
	stream_sample_t *out = outputs[0];
	for (int i = 0; i < samples; i++)
		out[i] = level;
}

void specimx_sound_stop(running_machine *)
{
	// Dropping the pointer at exit makes later calls to specimx_set_input skip the stream update.
	special.mx_sound_stream = nullptr;
}

void specimx_sound_start(running_device *device)
{
	add_exit_callback(device->machine, specimx_sound_stop);
	std::memset(special.mx_sound_input, 0, sizeof(special.mx_sound_input));
	special.mx_sound_stream = stream_create(device, 0, 1, device->machine->sample_rate, nullptr, specimx_sound_update);
}

} // namespace

void specimx_set_input(running_machine *, int counter, int level)
{
	// The PIT may change an output while no stream exists; the input is then just stored. The
	// counter must be 0-2, since it indexes the array directly.
	if (special.mx_sound_stream != nullptr)
		stream_update(special.mx_sound_stream);
	special.mx_sound_input[counter] = uint8_t(level);
}

void specimx_sound_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_START: info->f = reinterpret_cast<genf>(specimx_sound_start); break;
		case DEVICE_INFO_NAME: std::strcpy(info->s, "Specialist MX Custom"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/drux/audio/special"); break;
	}
}
