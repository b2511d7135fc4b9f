// saa1099.h - the SAA1099 stereo sound generator: six square-wave channels
// (8-bit frequency, 3-bit octave), two noise generators and two envelope
// generators, each serving three channels, with a 4-bit amplitude per
// channel and side.
//
// register   bits  meaning
// 00-05      8     channel amplitude: right (7-4), left (3-0)
// 08-0D      8     channel frequency
// 10-12      7     octaves of channels 2k (2-0) and 2k+1 (6-4)
// 14         6     tone enable, bit n for channel n
// 15         6     noise enable, bit n for channel n
// 16         6     noise rates of generators 0 (1-0) and 1 (5-4): 31.25 x
//                  2, 1, 1/2 kHz (at 8 MHz) or channel 0 / 3's rate
// 18, 19     8     envelope generator 0 / 1: enable (7), external clock
//                  (5), 3-bit resolution (4), mode (3-1), right side
//                  inverted (0); a write restarts it
// 1C         2     all channels enable (0), chip reset (1)
//
// control_w selects a register (selecting 18/19 clocks the envelopes that
// run on the external clock); data_w writes it. Edges come at
// (31250 << octave) / (511 - frequency) per second at 8 MHz; the stream
// runs at clock / 256 with two outputs, left and right. No reads, no
// reset routine: a chip reset is register 1C bit 1.
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

void saa1099_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_SAA1099 saa1099_get_info

void saa1099_control_w(running_device *device, offs_t offset, uint8_t data);
void saa1099_data_w(running_device *device, offs_t offset, uint8_t data);
