// msm58321.h - the MSM58321 real-time clock: thirteen 4-bit registers
// behind a 4-bit data bus, selected by chip-select, read, write and
// address-write lines, with a BUSY output that pulses once a second.
//
//   digit  0 S1  1 S10  2 MI1  3 MI10  4 H1  5 H10  6 W  7 D1  8 D10
//          9 MO1  10 MO10  11 Y1  12 Y10
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"

#include <cstdint>

// Static configuration (MCONFIG_DEVICE_CONFIG).
struct msm58321_interface
{
	devcb_write_line out_busy_func;
};

void msm58321_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define MSM58321 msm58321_get_info

// 0 unless CS1, CS2 and READ are active; then the time digit the data
// latch selects.
uint8_t msm58321_r(running_device *device, uint32_t offset);
// The data latch always takes data AND 0x0F; with CS1 and CS2 active,
// ADDRESS WRITE loads the address latch from it and WRITE stores values
// below 13 in register[offset] (offset below 13).
void msm58321_w(running_device *device, uint32_t offset, uint8_t data);

void msm58321_cs1_w(running_device *device, int state);
void msm58321_cs2_w(running_device *device, int state);
void msm58321_read_w(running_device *device, int state);
void msm58321_write_w(running_device *device, int state);
void msm58321_address_write_w(running_device *device, int state);
int msm58321_busy_r(running_device *device);
// Their bodies are empty.
void msm58321_stop_w(running_device *device, int state);
void msm58321_test_w(running_device *device, int state);
