// mockngbd.h - the Mockingboard in slot 4: two AY-3-8913 sound chips
// ("ay8913.1" and "ay8913.2"), each behind a latch. The card decodes its
// 256-byte window C400-C4FF; the slot's I/O positions C0C0-C0CF reach the
// first chip's offsets 0 and 1 as well.
//
//   offset  write
//   0x01    latch 1 = data
//   0x00    data 6: latch 1 -> the first chip's selected register
//           data 7: latch 1 -> the first chip's register select
//           data 0: resets the first chip; other data: nothing
//   0x81    latch 2 = data
//   0x80    as 0x00, with latch 2 and the second chip
//
// Reads return 0. Both latches clear at reset.
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"

void mockingboard_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define MOCKINGBOARD mockingboard_get_info

uint8_t mockingboard_r(running_device *device, offs_t offset);
void mockingboard_w(running_device *device, offs_t offset, uint8_t data);
