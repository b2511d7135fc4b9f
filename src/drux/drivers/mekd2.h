// mekd2.h - the MEK6800D2 kit: what its record (drivers/mekd2.cpp) and its
// video (video/mekd2.cpp) share.
#pragma once

#include <cstdint>

class running_machine;
class running_device;
struct bitmap_t;
struct rectangle;

// Per LED digit (0 = leftmost): the segment pattern drawn and its colour code.
struct mekd2_led
{
	uint8_t code;
	uint8_t colour;
};

// The six digits, cleared by the video start.
mekd2_led *mekd2_led_state();

void mekd2_palette_init(running_machine *machine, const uint8_t *color_prom);
void mekd2_video_start(running_machine *machine);
uint32_t mekd2_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
