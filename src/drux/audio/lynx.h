// lynx.h - Mikey's four sound channels: each a 12-bit shift register with
// programmable feedback taps, clocked by its own divider (1-64 us) or by
// the channel before it, with a volume and an integrating mode. The Lynx
// II adds per-channel attenuation and muting for each side.
//
// Registers (offset from 0xFD00): 20 + 8c + r for channel c: 0 volume,
// 1 feedback, 2 output, 3 shift (low 8 bits), 4 backup, 5 control (bit 7
// tap 8, bit 5 integrate, bit 3 count enable, bits 2-0 clock, 7 linked),
// 6 counter reload (reads the count), 7 other (bits 7-4 shift bits 11-8);
// 40-43 attenuation (high nibble left), 44 pan, 50 stereo mute.
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

void lynx_sound_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void lynx2_sound_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_LYNX  lynx_sound_get_info
#define SOUND_LYNX2 lynx2_sound_get_info

// The running machine's sound device; the stream is brought up to date first.
uint8_t lynx_audio_read(int offset);
void lynx_audio_write(int offset, uint8_t data);
// Counts channel c down once (timer 7 for channel 0).
void lynx_audio_count_down(int c);
void lynx_audio_reset();
