// tiaintf.h - the TIA sound device: the stream around the TIA sound core
// (tiasnd.h has its registers). Its sample rate is its clock.
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

void tia_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_TIA tia_get_info

// Writes a sound register (0x15-0x1A) after bringing the stream up to date.
void tia_sound_w(running_device *device, offs_t offset, uint8_t data);
