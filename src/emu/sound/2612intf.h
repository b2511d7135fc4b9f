// 2612intf.h - the YM2612 and YM3438 sound devices: one FM chip each, a
// two-output stream (left, right) at clock / 72, timers A and B on core
// timers, the chip's interrupt forwarded to the driver; and the port
// handlers (0 and 2 latch a bank-A or bank-B register number, 1 and 3 write
// it; every read gives the status).
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"
#include "emu/sound/fm2612.h"
#include "emu/streams.h"

#include <cstdint>

struct emu_timer;

// The driver's configuration; without one the interrupt goes nowhere.
struct ym_fm_interface
{
	void (*irq_handler)(running_device *device, int level);
};

// The device's state block.
struct ym2612_device_state
{
	sound_stream *         stream;
	emu_timer *            timer[2];
	YM2612 *               chip;
	const ym_fm_interface *intf;
	running_device *       device;
};

void ym2612_device_info(const device_config *config, uint32_t state, deviceinfo *info);
void ym3438_device_info(const device_config *config, uint32_t state, deviceinfo *info);
#define SOUND_YM2612 ym2612_device_info
#define SOUND_YM3438 ym3438_device_info

uint8_t ym2612_r(running_device *device, offs_t offset);
void ym2612_w(running_device *device, offs_t offset, uint8_t data);
uint8_t ym3438_r(running_device *device, offs_t offset);
void ym3438_w(running_device *device, offs_t offset, uint8_t data);

uint8_t ym2612_port0_r(running_device *device, offs_t offset);
uint8_t ym2612_port1_r(running_device *device, offs_t offset);
uint8_t ym2612_port2_r(running_device *device, offs_t offset);
uint8_t ym2612_port3_r(running_device *device, offs_t offset);
void ym2612_port0_w(running_device *device, offs_t offset, uint8_t data);
void ym2612_port1_w(running_device *device, offs_t offset, uint8_t data);
void ym2612_port2_w(running_device *device, offs_t offset, uint8_t data);
void ym2612_port3_w(running_device *device, offs_t offset, uint8_t data);
