// socrates.h - the Socrates's tone generator: two square-wave channels with
// 8-bit half-periods counted in output samples and 4-bit volumes, and one
// more register that is kept but not played.
//
//   offset 0     channel 1 half-period - 1
//   offset 1     channel 2 half-period - 1
//   offset 2     channel 1 volume (bits 0-3), enable (bit 4)
//   offset 3     channel 2 likewise
//   offsets 4-7  register 4
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

void socrates_snd_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_SOCRATES socrates_snd_get_info

// A register write (offset AND 7), after the stream is brought up to date.
void socrates_snd_w(running_device *device, uint32_t offset, uint8_t data);
