// beep.h - the beeper: a square wave of a set frequency, switched on and
// off by the system; no registers.
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

constexpr int BEEP_RATE = 48000;

void beep_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_BEEP beep_get_info

void beep_set_state(running_device *device, int on);
void beep_set_frequency(running_device *device, int frequency);
// 0..7, as the gain of output 0.
void beep_set_volume(running_device *device, int volume);
