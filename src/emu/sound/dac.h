// dac.h - the DAC: one output value that the system sets by writing a byte
// or a word; its stream repeats the value until it changes.
//
// Every setter compares first: a write of the value in force costs only the
// comparison; otherwise the stream is brought up to date before the value
// changes, so each value lasts exactly as long as it was in force. The
// stream runs at the device clock, or at 192,000 Hz for a clock of 0.
//
//   setter                    new output value
//   dac_data_w, dac_w         (data x 257) >> 1         0..32767
//   dac_signed_data_w,
//   dac_signed_w              data x 257 - 32768        -32768..32767
//   dac_data_16_w             data - 0x8000             centred on 0x8000
//   dac_unsigned_data_16_w    data >> 1                 0..32767
//
// The output starts at 0 (silence in the signed view, the bottom of the
// unsigned one).
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

void dac_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_DAC dac_get_info

void dac_data_w(running_device *device, uint8_t data);
void dac_signed_data_w(running_device *device, uint8_t data);
void dac_data_16_w(running_device *device, uint16_t data);
void dac_unsigned_data_16_w(running_device *device, uint16_t data);

// Address-map forms; the offset is ignored.
void dac_w(running_device *device, offs_t offset, uint8_t data);
void dac_signed_w(running_device *device, offs_t offset, uint8_t data);
