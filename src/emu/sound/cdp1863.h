// cdp1863.h - the RCA CDP1863 programmable tone generator: an 8-bit latch
// divides one of two input clocks; an output-enable line gates the square
// wave.
#pragma once

#include "emu/devintrf.h"
#include "emu/sound.h"

#include <cstdint>

// The inline configuration, 8 bytes: a word the chip does not read, then
// clock 2 (Hz, 0 unless given).
#define CDP1863_INLINE_BYTES 8
#define MCONFIG_CDP1863_CLOCK2(clock) MCONFIG_SOUND_CHIP_DATA32(4, 4, clock)

void cdp1863_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_CDP1863 cdp1863_get_info

// The latch, from a CPU output instruction.
void cdp1863_str_w(running_device *device, uint32_t offset, uint8_t data);
void cdp1863_output_enable_w(running_device *device, int level);
// New clocks, from the next stream update on.
void cdp1863_clock1_set(running_device *device, int clock);
void cdp1863_clock2_set(running_device *device, int clock);
