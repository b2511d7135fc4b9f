// 3812intf.h - the YM3812 sound device: one OPL2 chip, a one-output stream
// at the chip clock / 72, two core timers for the chip's timers and the
// IRQ line forwarded to the driver.
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

// The driver's configuration; with none the device raises no IRQ.
struct ym3812_interface
{
	void (*irq_handler)(running_device *device, int state);
};

void ym3812_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_YM3812 ym3812_get_info

uint8_t ym3812_r(running_device *device, offs_t offset);
void ym3812_w(running_device *device, offs_t offset, uint8_t data);
uint8_t ym3812_status_port_r(running_device *device, offs_t offset);
uint8_t ym3812_read_port_r(running_device *device, offs_t offset);
void ym3812_control_port_w(running_device *device, offs_t offset, uint8_t data);
void ym3812_write_port_w(running_device *device, offs_t offset, uint8_t data);

struct opl_chip;
// The device's chip, for tests and debugging views.
opl_chip *ym3812_get_chip(running_device *device);
