// beep.cpp - the beeper.
#include "emu/sound/beep.h"

#include "emu/sound/squaretone.h"

#include "emu/machine.h"
#include "emu/sound.h"
#include "emu/state.h"
#include "emu/streams.h"

#include <cstring>

namespace {

// Plays a square wave of one set frequency through a mono stream. beep_start sets the defaults,
// creates the stream and registers the fields for saving; after that beep_update fills the
// stream's buffer from the shared beep_state. The setters bring the stream up to date before they
// change that state, so samples already due keep the old setting.
struct beep_state
{
	sound_stream *stream;
	int32_t enable;
	int32_t frequency;
	int32_t incr;   // phase, counts down
	int16_t signal; // +0x7FFF or -0x7FFF
};

beep_state *token(running_device *device)
{
	return static_cast<beep_state *>(device->token);
}

void beep_update(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	beep_state *bs = static_cast<beep_state *>(param);
	stream_sample_t *buffer = outputs[0];
	// A zero or negative frequency counts as silence, so square_tone_fill is reached only with a
	// positive one.
	const int32_t clock = bs->frequency > 0 ? bs->frequency : 0;
	if (bs->enable == 0 || clock == 0)
	{
		std::memset(buffer, 0, sizeof(*buffer) * size_t(samples));
		return;
	}
	square_tone_fill(buffer, samples, uint32_t(clock), BEEP_RATE / 2, 0x7fff, bs->incr, bs->signal);
}

// Phase 0 and the high level: a change of state or frequency starts a fresh wave, whatever point
// the old one had reached.
void restart(beep_state *bs)
{
	bs->incr = 0;
	bs->signal = 0x7fff;
}

void beep_start(running_device *device)
{
	beep_state *bs = token(device);
	bs->stream = stream_create(device, 0, 1, BEEP_RATE, bs, beep_update);
	bs->enable = 0;
	bs->frequency = 3250;
	restart(bs);
	// saved too, so that a system with a beeper can save its state
	running_machine *machine = device->machine;
	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	state_register_entry(machine, module, tag, 0, "bs->enable", &bs->enable, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, module, tag, 0, "bs->frequency", &bs->frequency, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, module, tag, 0, "bs->incr", &bs->incr, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, module, tag, 0, "bs->signal", &bs->signal, 2, 1, __FILE__, __LINE__);
}

} // anonymous namespace

void beep_set_state(running_device *device, int on)
{
	beep_state *bs = token(device);
	// Setting the same value again returns here, so a repeated call does not restart the wave and
	// break its phase.
	if (bs->enable == on)
		return;
	stream_update(bs->stream);
	bs->enable = on;
	restart(bs);
}

void beep_set_frequency(running_device *device, int frequency)
{
	beep_state *bs = token(device);
	if (bs->frequency == frequency)
		return;
	stream_update(bs->stream);
	bs->frequency = frequency;
	restart(bs);
}

void beep_set_volume(running_device *device, int volume)
{
	beep_state *bs = token(device);
	stream_update(bs->stream);
	// Whole percent, cut by the integer division: volume 3 gives 300 / 7 = 42 and a gain of 0.42,
	// volume 7 gives 100 and 1.0.
	const int percent = 100 * volume / 7;
	sound_set_output_gain(device, 0, float(percent) / 100.0f);
}

void beep_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(beep_state); break;
		case DEVICE_INFO_START: info->f = reinterpret_cast<genf>(beep_start); break;
		case DEVICE_INFO_NAME: std::strcpy(info->s, "Beep"); break;
		case DEVICE_INFO_FAMILY: std::strcpy(info->s, "Beep"); break;
		case DEVICE_INFO_VERSION: std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/sound/beep"); break;
	}
}
