// gb.h - the Game Boy sound unit: two square channels (the first with a
// frequency sweep), the 32-sample wave channel and the noise channel, with
// length counters, volume envelopes, stereo routing and master volume. One
// stream of two outputs at the machine's sample rate: 0 left, 1 right.
//
// Registers (offset from 0xFF10; reads return the byte written):
//   00 NR10 sweep   01 NR11 duty/length  02 NR12 envelope  03/04 NR13/14 frequency, trigger
//   06-09 NR21-24 channel 2 as channel 1 without the sweep
//   0A NR30 on      0B NR31 length       0C NR32 level     0D/0E NR33/34 frequency, trigger
//   10 NR41 length  11 NR42 envelope     12 NR43 noise     13 NR44 trigger
//   14 NR50 volume  15 NR51 routing      16 NR52 power and channel flags (reads | 0x70)
//   05, 0F read 0xFF; 0x20-0x2F the wave RAM (0xFF30-0xFF3F)
// With the power off only NR52 and the wave RAM take writes.
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"

void gameboy_sound_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_GAMEBOY gameboy_sound_get_info

// The handlers of the running machine's device "custom".
uint8_t gb_sound_r(address_space *space, offs_t offset);
void gb_sound_w(address_space *space, offs_t offset, uint8_t data);
uint8_t gb_wave_r(address_space *space, offs_t offset);
void gb_wave_w(address_space *space, offs_t offset, uint8_t data);
