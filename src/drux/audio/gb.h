// gb.h - the Game Boy sound unit's device: two square channels, the wave
// channel and the noise channel, mixed to two outputs (0 left, 1 right).
// The CPU reaches its registers at 0xFF10-0xFF3F through the machine's
// handlers (src/drux/machine/gb.*).
#pragma once

#include "emu/devintrf.h"

void gameboy_sound_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_GAMEBOY gameboy_sound_get_info
