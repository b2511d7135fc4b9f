// vtvideo.h - the VT100 family's video processor: the DC011 timing chip
// (columns, refresh rate), the DC012 control chip (scroll latch, blink,
// reverse field, basic attribute, interrupt clear) and the character
// generator that walks the display list held in the terminal's RAM.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"
#include "lib/util/bitmap.h"

#include <cstdint>

// The terminal's configuration of the device.
struct vt_video_config
{
	const char  *screen_tag;     // the screen the update draws for
	const char  *char_rom_tag;   // region of the character ROM, 16 bytes a character
	devcb_read8  ram_read_cb;    // one byte of the display RAM at a 16-bit offset
	devcb_write8 irq_clear_cb;   // clears the terminal's vertical interrupt
};

void vt100_video(const device_config *device, uint32_t state, deviceinfo *info);
#define VT100_VIDEO vt100_video

void vt_video_dc012_w(running_device *device, uint32_t offset, uint8_t data);
void vt_video_dc011_w(running_device *device, uint32_t offset, uint8_t data);
void vt_video_brightness_w(running_device *device, uint32_t offset, uint8_t data);
uint8_t vt_video_get_lba7(running_device *device, uint32_t offset);

// Draws the display list into bitmap; nothing when the list does not start
// with a terminator. No pixel outside the bitmap is written.
void vt_video_draw(running_device *device, bitmap_t *bitmap, const rectangle *cliprect);
