// 2612intf.h - the YM2612 device's port handlers: one read and one write
// handler per port (0 and 2 latch a bank-A or bank-B register number, 1 and
// 3 write it; every read gives the status with the busy bit), for address
// maps that wire each port separately.
#pragma once

#include "emu/attotime.h"
#include "emu/devintrf.h"
#include "emu/memory.h"
#include "emu/streams.h"

#include <cstdint>

struct emu_timer;

// The fields of the FM core's YM2612 chip record that the ports use.
struct YM2612
{
	uint8_t          REGS[512];          // register copy, bank B at 0x100
	uint8_t          status;
	attotime         busy_expiry_time;   // zero: not busy
	void *           param;              // the device state, handed to the update request
	uint16_t         address;            // the latched register number
	uint8_t          addr_A1;            // 1: the latch is bank B
	int32_t          dac_value;
	int32_t          dac_enable;
	running_device * device;
	void *           OPN;                // the FM engine the register writes go to
};

// The device's state block: the chip the port handlers reach.
struct ym2612_device_state
{
	sound_stream *  stream;
	emu_timer *     timer[2];
	YM2612 *        chip;
	const void *    intf;
	running_device *device;
};

// Chip-level port access (port 0-3).
uint8_t ym2612_chip_read(YM2612 *chip, int port);
void ym2612_chip_write(YM2612 *chip, int port, uint8_t value);

uint8_t ym2612_port0_r(running_device *device, offs_t offset);
uint8_t ym2612_port1_r(running_device *device, offs_t offset);
uint8_t ym2612_port2_r(running_device *device, offs_t offset);
uint8_t ym2612_port3_r(running_device *device, offs_t offset);
void ym2612_port0_w(running_device *device, offs_t offset, uint8_t data);
void ym2612_port1_w(running_device *device, offs_t offset, uint8_t data);
void ym2612_port2_w(running_device *device, offs_t offset, uint8_t data);
void ym2612_port3_w(running_device *device, offs_t offset, uint8_t data);
