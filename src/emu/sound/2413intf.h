// 2413intf.h - the YM2413 sound device: one OPLL chip and a two-output
// stream at the chip clock / 72 (0 melody, 1 rhythm). Write-only: even
// offsets latch the register number, odd ones write it.
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

void ym2413_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_YM2413 ym2413_get_info

void ym2413_w(running_device *device, offs_t offset, uint8_t data);
void ym2413_register_port_w(running_device *device, offs_t offset, uint8_t data);
void ym2413_data_port_w(running_device *device, offs_t offset, uint8_t data);

struct YM2413;
// The device's chip, for tests and debugging views.
YM2413 *ym2413_get_chip(running_device *device);
