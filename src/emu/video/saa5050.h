// saa5050.h - teletext characters: the SAA5050 device, which draws a whole
// frame of 6 x 10 cells from its 2 KB display memory with the machine's
// graphics elements, and the serial teletext generator, clocked one
// character at a time by a CRT controller, which sends six pixels per
// character to a callback from its built-in glyphs.
//
// Both obey the teletext control codes (0-31): colours, flash, double
// height, mosaic graphics, hold and background.
#pragma once

#include "emu/devintrf.h"
#include "lib/util/bitmap.h"

#include <cstdint>

class running_machine;
struct gfx_decode_entry;

/* ----- the SAA5050 device ----- */

struct saa5050_interface
{
	const char *screen_tag;
	int         gfxnum;       // the first of three graphics elements: normal, upper halves, lower halves
	int         columns;
	int         last_row;     // rows 0..last_row are drawn
	int         row_stride;   // bytes per row in display memory
	int         reverse;      // row r is drawn from memory row last_row - r
};

void saa5050_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SAA5050 saa5050_get_info

// The three graphics elements from region "gfx1" (256 characters of 10
// bytes, the pixels in the low six bits, bit 5 leftmost), colour codes 0-63.
extern const gfx_decode_entry saa5050_gfxdecode[];
// Eight colours; colour code c draws pen 0 in colour c >> 3, pen 1 in c & 7.
// The machine palette has 128 entries.
void saa5050_palette_init(running_machine *machine, const uint8_t *color_prom);

// Byte access to the display memory; offsets wrap at 2,048.
void saa5050_videoram_w(running_device *device, uint32_t offset, uint8_t data);
uint8_t saa5050_videoram_r(running_device *device, uint32_t offset);
void saa5050_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect);
// Once per frame: the flash phase, 51 frames long.
void saa5050_frame_advance(running_device *device);

/* ----- the serial teletext generator (one per program) ----- */

struct teletext_interface
{
	void (*out_pixel)(void *context, int unused, int colour);   // colour 0-7
};

void teletext_set_callback(const teletext_interface *intf);
// Latches the next character (7 bits).
void teletext_data_w(uint32_t offset, uint8_t data);
// The display-enable line; each rise starts a pixel line.
void teletext_lose_w(uint32_t offset, int value);
void teletext_field_start();
// The latched character's six pixels of the current line.
void teletext_char_clock(void *context);
