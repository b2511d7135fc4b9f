// zx8301.h - the Sinclair ZX8301 display controller of the QL: the 68008's
// window on the 128 KB of screen-side RAM at 0x20000-0x3FFFF, two 32 KB
// screens drawn 512 x 256 in four colours or 256 x 256 in eight colours
// with flashing, and the 50 Hz frame pulse.
//
// Control register (write only, 0x18063 on the QL):
//   bit 1   display off (black)
//   bit 3   8-colour mode
//   bit 7   screen 1: the picture starts at RAM offset 0x8000 (0x28000)
//
// A row is 128 bytes of 64 (even, odd) pairs. Mode 4: eight dots per pair,
// green from the even byte and red from the odd, bit 7 leftmost. Mode 8:
// four pixels two dots wide, even byte G F, odd byte R B per bit pair;
// a pixel with F set is black in the second half of each second.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"
#include "emu/memory.h"
#include "lib/util/bitmap.h"

#include <cstdint>

struct zx8301_interface
{
	const char *     cpu_tag;
	const char *     screen_tag;
	devcb_read8      in_ram_func;      // offset 0-0x1FFFF of the RAM
	devcb_write8     out_ram_func;
	devcb_write_line out_vsync_func;
};

void zx8301_device_info(const device_config *device, uint32_t state, deviceinfo *info);
#define ZX8301 zx8301_device_info

void zx8301_palette_init(running_machine *machine, const uint8_t *color_prom);

void zx8301_control_w(running_device *device, offs_t offset, uint8_t data);
uint8_t zx8301_ram_r(running_device *device, offs_t offset);
void zx8301_ram_w(running_device *device, offs_t offset, uint8_t data);
void zx8301_screen_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect);

// The flash phase (1: flashing pixels are black), for tests.
int zx8301_flash_phase(running_device *device);

void zx8301_vsync_tick(running_machine *machine, void *ptr, int32_t param);
void zx8301_flash_tick(running_machine *machine, void *ptr, int32_t param);
