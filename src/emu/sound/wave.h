// wave.h - the cassette sound device: makes the tape audible.
//
// While its cassette plays with the motor running and the speaker not
// muted, each stream update reads the tape samples that pass the head:
// tape channel 0 on the left output, channel 1 on the right, at the machine
// sample rate. Its static configuration is the tag (text) of the cassette
// device; with no device under that tag it stays silent.
#pragma once

#include "emu/devintrf.h"

#include <cstddef>
#include <cstdint>

struct cassette_image;
enum cassette_error : int;   // the media core's cassette errors (0 = success)

void wave_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_WAVE wave_get_info

// The routines the device reads its cassette through: image_is_mounted,
// cassette_get_state, cassette_get_image, cassette_get_position and
// cassette_get_samples, which the media core registers as
// corehooks.cassette_tape; with none registered the device stays silent.
// Tests: while wave_tape_hook is set, its routines are used in their place.
struct wave_tape
{
	bool (*is_mounted)(running_device *cassette);
	int (*state)(running_device *cassette);
	cassette_image *(*image)(running_device *cassette);
	double (*position)(running_device *cassette);
	cassette_error (*samples)(cassette_image *image, int channel, double time_index, double sample_period,
	                          size_t sample_count, size_t sample_bytes, void *samples, int waveform_flags);
};
extern const wave_tape *wave_tape_hook;
