// i8212.h - the Intel 8212 eight-bit input/output latch ("i8212").
//
// In input mode (MD low, the default) the falling edge of STB latches the
// data-input routine's byte and asserts INT; reading the latch (the device
// select) returns it and clears INT. A write latches the byte and passes it
// to the data-output routine. INT is given as 1 asserted, 0 clear (the pin
// itself is active low). In output mode STB is ignored.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"

#include <cstdint>

enum
{
	I8212_MODE_INPUT = 0,
	I8212_MODE_OUTPUT = 1
};

struct i8212_interface
{
	devcb_write_line out_int_func;
	devcb_read8      in_di_func;
	devcb_write8     out_do_func;
	int              mode;   // I8212_MODE_INPUT or I8212_MODE_OUTPUT
};

void i8212_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define I8212 i8212_get_info

uint8_t i8212_r(running_device *device, uint32_t offset);
void i8212_w(running_device *device, uint32_t offset, uint8_t data);
void i8212_stb_w(running_device *device, int state);
