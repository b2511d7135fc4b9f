// crt9007.h - the SMC CRT9007 CRT video processor and controller: timing
// and address registers, the screen's geometry and sync timers from them,
// and each visible scan line handed to the driver's callback.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"
#include "lib/util/bitmap.h"

#include <cstdint>

// (device, bitmap, clip, memory address, line in the data row, 0, y, first
// pixel, characters, cursor column or -1).
typedef void (*crt9007_display_func)(running_device *device, bitmap_t *bitmap, const rectangle *cliprect,
                                     uint16_t va, uint8_t sl, int unused, int y, int x, int x_count, int cursor_x);

struct crt9007_interface
{
	const char *         screen_tag;
	int32_t              hpixels_per_column;
	crt9007_display_func display_func;
	devcb_write_line     out_int_func;
	devcb_write_line     out_dmar_func;
	devcb_write_line     out_hs_func;
	devcb_write_line     out_vs_func;
	devcb_read8          in_vd_func;
};

void crt9007_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define CRT9007 crt9007_get_info

uint8_t crt9007_r(running_device *device, uint32_t offset);
void crt9007_w(running_device *device, uint32_t offset, uint8_t data);
void crt9007_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect);
void crt9007_set_hpixels_per_column(running_device *device, int pixels);
void crt9007_set_clock(running_device *device, uint32_t clock);
