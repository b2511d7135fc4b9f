// sed1330.h - the Seiko-Epson SED1330 LCD controller: instructions on a
// command port, parameters and display data on a data port, display memory
// through the driver's callbacks at an auto-moving cursor, and the graphics
// block of both panels of a dual-panel display drawn at each update.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"
#include "lib/util/bitmap.h"

struct sed1330_interface
{
	const char * screen_tag;
	devcb_read8  in_vd_func;    // display memory read (offset: 16-bit address)
	devcb_write8 out_vd_func;   // display memory write
};

void sed1330_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SED1330 sed1330_get_info

uint8_t sed1330_status_r(running_device *device, uint32_t offset);
void sed1330_command_w(running_device *device, uint32_t offset, uint8_t data);
uint8_t sed1330_data_r(running_device *device, uint32_t offset);
void sed1330_data_w(running_device *device, uint32_t offset, uint8_t data);
void sed1330_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect);
