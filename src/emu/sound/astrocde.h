// astrocde.h - the sound section of the Astrocade custom I/O chip: a master
// oscillator (modulated by a vibrato clock or by noise) clocking three tone
// counters, and a 15-bit noise register, mixed into one positive output at
// one sample per chip clock.
//
// reg  bits  meaning
// 0    7-0   master oscillator; reload = NOT reg
// 1-3  7-0   tones A, B, C; reload = NOT reg
// 4    5-0   vibrato depth, added to the master reload
// 4    7-6   vibrato speed: bit 9 + speed of the vibrato clock
// 5    3-0   tone C volume
// 5    4     master modulation: 0 vibrato, 1 noise
// 5    5     noise to the output
// 6    3-0   tone A volume; 7-4 tone B volume
// 7    7-0   noise modulation mask; 7-4 noise volume
// Reset zeroes the registers, counters and noise register.
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

void astrocade_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_ASTROCADE astrocade_get_info

// Register (offset >> 8) & 7 when offset bit 3 is set, else offset & 7.
void astrocade_reg_w(running_device *device, offs_t offset, uint8_t data);
// The data chip's name for the same routine.
inline constexpr auto &astrocade_sound_register_w = astrocade_reg_w;
