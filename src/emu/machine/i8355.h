// i8355.h - the Intel 8355 ROM-I/O chip's two 8-bit ports with their data
// direction registers (its 2 KB of ROM is mapped by the board).
//
//   offset   read                         write
//   0        port A                       port A output latch
//   1        port B                       port B output latch
//   2        0                            port A direction (1 = output)
//   3        0                            port B direction
// Offsets are taken AND 3. Reset: latches and directions 0 (all inputs).
//
// A port reads its latch on output bits and the read routine's value on
// input bits; the routine is not called while every bit is an output. A
// latch write hands the new latch to the port's write routine.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"

struct i8355_interface
{
	devcb_read8  in_pa_func;
	devcb_read8  in_pb_func;
	devcb_write8 out_pa_func;
	devcb_write8 out_pb_func;
};

void i8355_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define I8355 i8355_get_info

#define MCONFIG_I8355_ADD(tag, clock, intf) \
	MCONFIG_DEVICE_ADD(tag, I8355, clock)   \
	MCONFIG_DEVICE_CONFIG(intf)

uint8_t i8355_r(running_device *device, uint32_t offset);
void i8355_w(running_device *device, uint32_t offset, uint8_t data);
