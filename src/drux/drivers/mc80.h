// mc80.h - what the MC-80 records share with their video: the MC-80.2x
// video RAM, the MC-80.3x bitmap and the video routines.
#pragma once

#include "emu/mconfig.h"

#include <cstdint>

extern uint8_t *mc8020_video_ram;    // 0C00-0FFF; the text is its first 256 bytes
extern uint8_t *mc8030_bitmap;       // 512 x 256 points: row y at 64 y, bit 0 the leftmost

uint32_t mc8020_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
void mc8030_video_start(running_machine *machine);
uint32_t mc8030_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
// A point set at column 256 x (port bit 3) + data, row port bits 15-8,
// when port bit 0 is 1; nothing clears one.
void mc8030_vis_w(running_machine *machine, uint16_t port, uint8_t data);
