// s14001a.h - the S14001A speech synthesiser.
//
// The host sets a word number and pulses the start line; a fixed state
// machine looks the word up in the speech ROM, walks its phonemes and plays
// each as 8-byte quarter-period fragments of 2-bit delta codes into a 4-bit
// DAC, repeating, mirroring and silencing them as the phoneme's parameter
// byte says. The state machine steps on every second output sample; the
// output runs at the device clock (or at the machine's sample rate for a
// clock of 0).
//
//   ROM   word w at 2w: phoneme list address = (byte 0 << 4) | (byte 1 >> 4)
//         phoneme: byte 0 << 4 = first fragment; byte 1 = parameters:
//         bit 7 last phoneme of the word, bit 6 mirrored, bit 5 silent,
//         bits 4-2 length counter start (x2), bits 1-0 repeat start (x2)
//
// BUSY reads 1 from the start pulse to the end of the word. The output is
// (level - 8) x 1024 x volume; the volume starts at 0. Reads beyond the
// ROM region give 0.
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

void s14001a_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_S14001A s14001a_get_info

void s14001a_word_w(running_device *device, int value);
// The word is latched on every write; the chip runs once the line falls.
void s14001a_start_w(running_device *device, int level);
int s14001a_busy_r(running_device *device);
void s14001a_set_volume(running_device *device, int volume);
void s14001a_set_clock(running_device *device, int clock);
