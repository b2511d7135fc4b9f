// ttl74145.h - the 74145 BCD-to-decimal decoder/driver ("ttl74145").
//
// A write sets the 4-bit BCD input (data AND 15); lines 0-9 decode it, and
// inputs 10-15 select no line. ttl74145_read gives the decoded lines as a
// one-hot value (bit n for line n, 0 for inputs 10-15). Each change of a
// line calls its output routine with 1 for the selected line and 0 for
// the line left (the chip's open-collector outputs are low when
// selected). Reset: input 15, no line selected.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"

#include <cstdint>

struct ttl74145_interface
{
	devcb_write_line output_line[10];
};

void ttl74145_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define TTL74145 ttl74145_get_info

void ttl74145_w(running_device *device, uint32_t offset, uint8_t data);
uint16_t ttl74145_read(running_device *device);
