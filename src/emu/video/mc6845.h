// mc6845.h - the 6845-family CRT controllers (seven types): the timing
// registers, the screen geometry derived from them, each raster line handed
// to the driver's callback, the timed outputs, the light pen, and the
// transparent memory-update protocol of the Rockwell and Synertek parts.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"
#include "lib/util/bitmap.h"

#include <cstdint>

// Declares what a driver needs to attach to and run one of these display controllers. The driver
// fills an mc6845_interface with its screen tag, column width and callbacks. Three of those
// callbacks draw: begin returns an untyped pointer, the type of the param that the row and end
// callbacks take, so drawing state can be kept out of globals. The access functions take the
// running device as their first argument, so several controllers can be told apart.
typedef void *(*mc6845_begin_update_func)(running_device *device, bitmap_t *bitmap, const rectangle *cliprect);
// The narrow types bound what one call can describe: x_count cannot exceed 255 columns, ra has
// eight bits, and cursor_x is signed, so it can hold a negative column.
typedef void (*mc6845_update_row_func)(running_device *device, bitmap_t *bitmap, const rectangle *cliprect,
                                       uint16_t ma, uint8_t ra, uint16_t y, uint8_t x_count, int8_t cursor_x,
                                       void *param);
typedef void (*mc6845_end_update_func)(running_device *device, bitmap_t *bitmap, const rectangle *cliprect,
                                       void *param);
typedef void (*mc6845_on_update_addr_changed_func)(running_device *device, int address, int strobe);

// A plain aggregate with no default values: members left out at the end of a braced initialiser
// become zero or null, and reordering members changes what positional initialisers mean.
struct mc6845_interface
{
	const char *                       screen_tag;
	int                                hpixels_per_column;
	mc6845_begin_update_func           begin_update;
	mc6845_update_row_func             update_row;
	mc6845_end_update_func             end_update;
	// These four outputs share one type, so swapping two of them in an initialiser still compiles.
	devcb_write_line                   on_de_changed;
	devcb_write_line                   on_cursor_changed;
	devcb_write_line                   on_hsync_changed;
	devcb_write_line                   on_vsync_changed;
	mc6845_on_update_addr_changed_func on_update_addr_changed;
};

void mc6845_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void mc6845_1_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void c6545_1_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void r6545_1_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void h46505_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void hd6845_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void sy6545_1_get_info(const device_config *device, uint32_t state, deviceinfo *info);
// The device type names are macros for the info functions, so a type is passed around as a
// function address.
#define MC6845 mc6845_get_info
#define MC6845_1 mc6845_1_get_info
#define C6545_1 c6545_1_get_info
#define R6545_1 r6545_1_get_info
#define H46505 h46505_get_info
#define HD6845 hd6845_get_info
#define SY6545_1 sy6545_1_get_info

void mc6845_address_w(running_device *device, uint32_t offset, uint8_t data);
uint8_t mc6845_status_r(running_device *device, uint32_t offset);
uint8_t mc6845_register_r(running_device *device, uint32_t offset);
void mc6845_register_w(running_device *device, uint32_t offset, uint8_t data);

void mc6845_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect);
void mc6845_set_clock(running_device *device, int clock);
void mc6845_set_char_width(running_device *device, int pixels);
uint16_t mc6845_get_memory_address(running_device *device);
uint8_t mc6845_get_row_address(running_device *device);
void mc6845_light_pen_trigger(running_device *device);
