// wave.h - the cassette sound device: makes the tape audible.
//
// While its cassette plays with the motor running and the speaker not
// muted, each stream update reads the tape samples that pass the head:
// tape channel 0 on the left output, channel 1 on the right, at the machine
// sample rate. Its static configuration is the tag (text) of the cassette
// device; with no device under that tag it stays silent.
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

void wave_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_WAVE wave_get_info
