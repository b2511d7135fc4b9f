// speaker.h - a loudspeaker driven directly by a port bit or a few port bits.
//
// The driver sets a discrete level at any emulated time; the device measures
// how long each level was in force in slots of a quarter output sample and
// makes every output sample a windowed average (64 taps of sin(x)/x) over
// the last 64 slots, the last 16 output samples. A level change costs a few
// time comparisons and additions; the window is evaluated once per output
// sample. The stream runs at the machine sample rate.
//
// Without a static configuration there are two levels, 0 and 32767. Levels
// below 0 act as level 0, those past the table as its last level.
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

struct speaker_interface
{
	int32_t        num_level;   // entries of levels
	const int16_t *levels;      // the output value of each level
};

void speaker_sound_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_SPEAKER speaker_sound_get_info

void speaker_level_w(running_device *device, int level);
