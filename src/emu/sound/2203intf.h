// 2203intf.h - the YM2203 sound device: three FM channels of the OPN engine
// and an SSG part. Outputs: the SSG part's stream first (three outputs, or
// one with AY8910_SINGLE_OUTPUT), then the FM stream (one output, clock / 72
// Hz). Ports: 0 address (write) / status (read: bit 0 timer A, 1 timer B,
// 7 busy), 1 data; addresses 0x00-0x0F reach the SSG part.
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"
#include "emu/sound/ay8910.h"

#include <cstdint>

struct ym2203_interface
{
	ay8910_interface ay8910_intf;
	void (*irq_handler)(running_device *device, int level);   // may be null
};

void ym2203_device_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_YM2203 ym2203_device_info

uint8_t ym2203_r(running_device *device, offs_t offset);
void ym2203_w(running_device *device, offs_t offset, uint8_t data);
uint8_t ym2203_status_r(running_device *device, offs_t offset);
uint8_t ym2203_data_r(running_device *device, offs_t offset);
void ym2203_address_w(running_device *device, offs_t offset, uint8_t data);
void ym2203_data_w(running_device *device, offs_t offset, uint8_t data);

struct YM2203;
// The chip of a YM2203 device.
YM2203 *ym2203_chip_of(running_device *device);
