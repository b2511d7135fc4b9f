// 2610intf.h - the YM2610 and YM2610B sound devices: the OPN engine with
// stereo and LFO (the YM2610 sounds channels 2, 3, 5 and 6; the YM2610B all
// six), an SSG part, six ADPCM-A channels and the Delta-T unit. Outputs: the
// SSG part's stream first, then the FM stream (left, right; clock / 72 Hz).
// Ports: 0 address bank 0 / status, 1 data bank 0, 2 address bank 1 / end
// flags (bit 7 Delta-T, bits 5-0 ADPCM-A channels), 3 data bank 1.
//
// Memory: the ADPCM-A samples are the device's own region; the Delta-T
// samples the region "<tag>.deltat", or the ADPCM-A region without one.
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

struct ym2610_interface
{
	void (*irq_handler)(running_device *device, int level);   // may be null
};

void ym2610_device_info(const device_config *device, uint32_t state, deviceinfo *info);
void ym2610b_device_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_YM2610 ym2610_device_info
#define SOUND_YM2610B ym2610b_device_info

uint8_t ym2610_r(running_device *device, offs_t offset);
void ym2610_w(running_device *device, offs_t offset, uint8_t data);
uint8_t ym2610_status_a_r(running_device *device, offs_t offset);
uint8_t ym2610_data_a_r(running_device *device, offs_t offset);
uint8_t ym2610_status_b_r(running_device *device, offs_t offset);
void ym2610_address_a_w(running_device *device, offs_t offset, uint8_t data);
void ym2610_data_a_w(running_device *device, offs_t offset, uint8_t data);
void ym2610_address_b_w(running_device *device, offs_t offset, uint8_t data);
void ym2610_data_b_w(running_device *device, offs_t offset, uint8_t data);

struct YM2610;
YM2610 *ym2610_chip_of(running_device *device);
