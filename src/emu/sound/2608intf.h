// 2608intf.h - the YM2608 sound device: six FM channels with stereo and LFO,
// an SSG part, the six rhythm channels of the ADPCM-A unit and the Delta-T
// unit. Outputs: the SSG part's stream first, then the FM stream (left,
// right; clock / 72 Hz). Ports: 0 address bank 0 / status (timer flags,
// busy), 1 data bank 0, 2 address bank 1 / status with the Delta-T flags,
// 3 data bank 1.
//
// Memory: the device's own region is the Delta-T sample memory. The rhythm
// ROM (8 KB, the chip's internal samples) is the optional ROM "ym2608_rhythm.bin",
// found on the ROM path; without it the rhythm channels are silent.
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"
#include "emu/sound/ay8910.h"

#include <cstdint>

struct ym2608_interface
{
	ay8910_interface ay8910_intf;
	void (*irq_handler)(running_device *device, int level);   // may be null
};

void ym2608_device_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_YM2608 ym2608_device_info

// The rhythm ROM's region, below the device's tag.
#define YM2608_RHYTHM_REGION "ym2608"

uint8_t ym2608_r(running_device *device, offs_t offset);
void ym2608_w(running_device *device, offs_t offset, uint8_t data);
uint8_t ym2608_status_a_r(running_device *device, offs_t offset);
uint8_t ym2608_data_a_r(running_device *device, offs_t offset);
uint8_t ym2608_status_b_r(running_device *device, offs_t offset);
void ym2608_address_a_w(running_device *device, offs_t offset, uint8_t data);
void ym2608_data_a_w(running_device *device, offs_t offset, uint8_t data);
void ym2608_address_b_w(running_device *device, offs_t offset, uint8_t data);
void ym2608_data_b_w(running_device *device, offs_t offset, uint8_t data);

struct YM2610;
YM2610 *ym2608_chip_of(running_device *device);
