// 2151intf.h - the YM2151 sound device: one chip, a two-output stream
// (left, right) at the chip clock / 64, and the two-address bus interface
// (register select at the even address, data and status at the odd one).
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

struct ym2151_interface
{
	void (*irq_callback)(running_device *device, int state);
	// (device, 0, CT pins: bit 0 CT1, bit 1 CT2) on every write of register 0x1B
	void (*port_write_callback)(running_device *device, uint32_t offset, uint8_t data);
};

void ym2151_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_YM2151 ym2151_get_info

uint8_t ym2151_r(running_device *device, offs_t offset);
void ym2151_w(running_device *device, offs_t offset, uint8_t data);
uint8_t ym2151_status_port_r(running_device *device, offs_t offset);
void ym2151_register_port_w(running_device *device, offs_t offset, uint8_t data);
void ym2151_data_port_w(running_device *device, offs_t offset, uint8_t data);

struct YM2151;
// The device's chip, for tests and debugging views.
YM2151 *ym2151_get_chip(running_device *device);
