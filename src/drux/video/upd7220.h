// upd7220.h - the NEC uPD7220 graphics display controller: commands and
// parameters through a 16-entry FIFO, the display timing and parameter RAM
// they set, the screen's geometry from them, sync and blank timers, and the
// display partitions handed word by word to the driver's callback.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"
#include "lib/util/bitmap.h"

#include <cstdint>

// (device, bitmap, y, x, video-memory word address, word): draws 16 pixels.
typedef void (*upd7220_display_func)(running_device *device, bitmap_t *bitmap, int y, int x, uint32_t address,
                                     uint16_t data);

struct upd7220_interface
{
	const char *         screen_tag;
	upd7220_display_func display_func;   // required
	devcb_write_line     out_drq_func;
	devcb_write_line     out_hsync_func;
	devcb_write_line     out_vsync_func;
};

void upd7220_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define UPD7220 upd7220_get_info

// Offset bit 0: 0 status / parameter, 1 FIFO read / command.
uint8_t upd7220_r(running_device *device, uint32_t offset);
void upd7220_w(running_device *device, uint32_t offset, uint8_t data);
void upd7220_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect);
void upd7220_external_sync_w(running_device *device, int state);
// Entry points no system uses.
uint8_t upd7220_dack_r(running_device *device, uint32_t offset);
void upd7220_dack_w(running_device *device, uint32_t offset, uint8_t data);
void upd7220_lpen_w(running_device *device, int state);
