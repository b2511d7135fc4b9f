// i8155.h - the Intel 8155 RAM-I/O-timer: 256 bytes of static RAM, two
// 8-bit ports and a 6-bit port, and a 14-bit counter with a timer output.
//
//   offset   read            write
//   0        status          command
//   1        port A          port A
//   2        port B          port B
//   3        port C          port C
//   4        count, low 8    count length, low 8
//   5        mode, count hi  timer mode (bits 6-7), count length high 6
//   6, 7     0               ignored
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"

struct i8155_interface
{
	devcb_read8      in_pa_func;
	devcb_read8      in_pb_func;
	devcb_read8      in_pc_func;
	devcb_write8     out_pa_func;
	devcb_write8     out_pb_func;
	devcb_write8     out_pc_func;
	devcb_write_line out_to_func;   // TIMER OUT
};

void i8155_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define I8155 i8155_get_info

#define MCONFIG_I8155_ADD(tag, clock, intf) \
	MCONFIG_DEVICE_ADD(tag, I8155, clock)   \
	MCONFIG_DEVICE_CONFIG(intf)

uint8_t i8155_r(running_device *device, uint32_t offset);
void i8155_w(running_device *device, uint32_t offset, uint8_t data);

// The RAM, mirrored every 256 bytes.
uint8_t i8155_ram_r(running_device *device, uint32_t offset);
void i8155_ram_w(running_device *device, uint32_t offset, uint8_t data);
