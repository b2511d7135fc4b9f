// wave.cpp - the cassette sound device.
#include "emu/sound/wave.h"

#include "emu/corehooks.h"
#include "emu/machine.h"
#include "emu/streams.h"

#include <cstring>

namespace {

// Cassette state bits: mode in bits 0-1 (1 = play), 4 = motor disabled,
// 8 = speaker muted.
constexpr int CASSETTE_AUDIBLE_MASK = 0x0f;
// The mask keeps the motor and speaker bits beside the mode, so one comparison tests all three:
// play with the motor disabled gives 0x05, which differs from 0x01 and is silent.
constexpr int CASSETTE_PLAY_AUDIBLE = 0x01;
constexpr int WAVEFORM_16BIT_LE = 2;

// Reads one tape channel as 16-bit values into the start of a 32-bit
// buffer and widens them in place from the end, so that no value is
// overwritten before it is read.
void read_channel(const wave_tape &tape, cassette_image *image, int channel, double position, double duration,
                  int samples, stream_sample_t *buffer)
{
	// The samples arrive packed at two bytes each, so they fill just the first half of the buffer.
	// Any result but 0 turns the whole channel to silence for this update.
	if (tape.samples(image, channel, position, duration, size_t(samples), 2, buffer, WAVEFORM_16BIT_LE) != 0)
	{
		std::memset(buffer, 0, size_t(samples) * sizeof(*buffer));
		return;
	}
	const uint8_t *bytes = reinterpret_cast<const uint8_t *>(buffer);
	// Value i is read from byte 2i and written at byte 4i: i = 3 reads bytes 6-7 and writes 12-15,
	// where values 6 and 7 stood, both already widened.
	for (int i = samples - 1; i >= 0; i--)
	{
		int16_t value;
		std::memcpy(&value, bytes + i * 2, sizeof(value));
		buffer[i] = value;
	}
}

void wave_update(running_device *device, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	running_device *cassette = static_cast<running_device *>(param);
	const wave_tape *routines = (wave_tape_hook != nullptr) ? wave_tape_hook : corehooks.cassette_tape;
	// The order of the tests matters: the cassette and the table of routines are checked for null
	// before a routine is called through them.
	if (cassette == nullptr || routines == nullptr || !routines->is_mounted(cassette) ||
	    (routines->state(cassette) & CASSETTE_AUDIBLE_MASK) != CASSETTE_PLAY_AUDIBLE)
	{
		std::memset(outputs[0], 0, size_t(samples) * sizeof(stream_sample_t));
		std::memset(outputs[1], 0, size_t(samples) * sizeof(stream_sample_t));
		return;
	}
	const wave_tape &tape = *routines;
	cassette_image *image = tape.image(cassette);
	const double position = tape.position(cassette);
	// The tape time in seconds that this update covers: 441 samples at 44100 Hz are 0.01 s. Both
	// channels use the same position and duration, which keeps them in step.
	const double duration = double(samples) / device->machine->sample_rate;
	read_channel(tape, image, 0, position, duration, samples, outputs[0]);
	read_channel(tape, image, 1, position, duration, samples, outputs[1]);
}

void wave_start(running_device *device)
{
	// Without a tag or a matching device the stream is still created, with a null parameter that
	// wave_update answers with silence.
	const char *tag = static_cast<const char *>(device->baseconfig->static_config);
	running_device *cassette = (tag != nullptr) ? machine_find_device(device->machine, tag) : nullptr;
	stream_create(device, 0, 2, device->machine->sample_rate, cassette, wave_update);
}

} // anonymous namespace

const wave_tape *wave_tape_hook;

void wave_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		// The device needs no state of its own, as the cassette travels as the stream's parameter.
		case DEVICE_INFO_TOKEN_BYTES: info->i = 0; break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(wave_start); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "Cassette"); break;
		case DEVICE_INFO_FAMILY:      std::strcpy(info->s, "Cassette"); break;
		case DEVICE_INFO_VERSION:     std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/sound/wave.cpp"); break;
	}
}
