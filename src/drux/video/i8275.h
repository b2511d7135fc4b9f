// i8275.h - the Intel 8275 CRT controller: commands and parameters from the
// CPU, character rows fed by DMA and drawn as soon as each is complete,
// with field attributes, cursor, blinking and line blanking.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"
#include "lib/util/bitmap.h"

#include <cstdint>

// (device, x, y, line counter, character, line attribute, LTEN, RVV, VSP,
// GPA, HLGT): one character cell of one line.
typedef void (*i8275_display_pixels_func)(running_device *device, int x, int y, uint8_t linecount, uint8_t charcode,
                                          uint8_t lineattr, uint8_t lten, uint8_t rvv, uint8_t vsp, uint8_t gpa,
                                          uint8_t hlgt);

struct i8275_interface
{
	const char *              screen_tag;
	int32_t                   char_width;
	int32_t                   cursor_shift;
	devcb_write_line          out_drq_func;
	devcb_write_line          out_irq_func;
	i8275_display_pixels_func display_func;
};

void i8275_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define I8275 i8275_get_info

uint8_t i8275_r(running_device *device, uint32_t offset);
void i8275_w(running_device *device, uint32_t offset, uint8_t data);
void i8275_dma_w(running_device *device, uint32_t offset, uint8_t data);
void i8275_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect);
