// cdp1863.h - the RCA CDP1863 programmable tone generator: an 8-bit latch
// divides one of two input clocks; an output-enable line gates the square
// wave.
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

// The configuration (MCONFIG_SOUND_CONFIG): a word the chip does not read,
// then clock 2 (Hz). Without one, clock 2 is 0.
struct cdp1863_config
{
	uint32_t unused;
	int32_t  clock2;
};

void cdp1863_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_CDP1863 cdp1863_get_info

// The latch, from a CPU output instruction.
void cdp1863_str_w(running_device *device, uint32_t offset, uint8_t data);
void cdp1863_output_enable_w(running_device *device, int level);
// New clocks, from the next stream update on.
void cdp1863_clock1_set(running_device *device, int clock);
void cdp1863_clock2_set(running_device *device, int clock);
