// special.cpp - the Specialist family's pictures: byte columns of 256 lines
// read from RAM, monochrome, with the MX's colour RAM, or the Erik's two
// planes.
#include "drux/drivers/special.h"

#include "drux/devices/druxram.h"
#include "emu/emupal.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/video.h"
#include "lib/util/bitmap.h"

#include <cstring>

namespace {

// Columns of 256 bytes, bit 7 first: pen 1 for a 1 bit, 0 for a 0 bit.
void draw_mono(bitmap_t *bitmap, const uint8_t *video, int columns)
{
	for (int y = 0; y < 256; y++)
	{
		uint16_t *dst = bitmap_addr16(bitmap, y, 0);
		for (int c = 0; c < columns; c++)
		{
			const uint8_t b = video[c * 256 + y];
			for (int bit = 7; bit >= 0; bit--)
				*dst++ = (b >> bit) & 1;
		}
	}
}

const uint8_t *page0(running_device *screen)
{
	return druxram_get_ptr(machine_find_device(screen->machine, RAM_DEFAULT_TAG));
}

} // namespace

void special_video_start(running_machine *) {}

uint32_t special_video_update(running_device *, bitmap_t *bitmap, const rectangle *)
{
	// 48 columns give 384 pixels and read 0x3000 bytes. The clip rectangle is ignored, so the
	// bitmap must hold the full 384 x 256.
	draw_mono(bitmap, special_video_ram, 48);
	return 0;
}

uint32_t special_hires_video_update(running_device *, bitmap_t *bitmap, const rectangle *)
{
	// 64 columns give 512 pixels and read 0x4000 bytes, so the video RAM and the bitmap must both
	// be that large.
	draw_mono(bitmap, special_video_ram, 64);
	return 0;
}

/* ----- the Specialist MX ----- */

void specimx_palette_init(running_machine *machine, const uint8_t *)
{
	static const uint32_t colours[16] = {
		0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
		0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
	};
	for (uint32_t i = 0; i < 16; i++)
		palette_set_entry_color(machine->palette, i, 0xff000000u | colours[i]);
}

void specimx_video_start(running_machine *machine)
{
	// One attribute byte per picture byte: 48 columns x 256 lines = 0x3000. The array comes from
	// the machine's resource pool, so nothing here frees it.
	special.mx_colorram = resource_pool_alloc_array<uint8_t>(machine, 0x3000, __FILE__, __LINE__);
	// 0x70 is pen 7 on pen 0, light grey on black, until other attributes are stored.
	std::memset(special.mx_colorram, 0x70, 0x3000);
}

uint32_t specimx_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	const uint8_t *video = page0(screen) + 0x9000;
	const uint8_t *colour = special.mx_colorram;
	for (int y = 0; y < 256; y++)
	{
		uint16_t *dst = bitmap_addr16(bitmap, y, 0);
		for (int c = 0; c < 48; c++)
		{
			// Picture and colour RAM share one index, so each attribute colours 8 pixels of a
			// single line.
			const uint8_t b = video[c * 256 + y], k = colour[c * 256 + y];
			// High nibble for 1 bits, low nibble for 0 bits: 0x1e draws pen 1 on pen 14.
			const uint16_t on = k >> 4, off = k & 0x0f;
			for (int bit = 7; bit >= 0; bit--)
				*dst++ = ((b >> bit) & 1) ? on : off;
		}
	}
	return 0;
}

/* ----- the Erik ----- */

void erik_palette_init(running_machine *machine, const uint8_t *)
{
	// Pen bit 0 is blue, bit 1 red and bit 2 green, so ORing two pens adds their colours.
	static const uint32_t colours[8] = { 0x000000, 0x0000ff, 0xff0000, 0xff00ff, 0x00ff00, 0x00ffff, 0xffff00, 0xffffff };
	for (uint32_t i = 0; i < 8; i++)
		palette_set_entry_color(machine->palette, i, 0xff000000u | colours[i]);
}

uint32_t erik_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	const uint8_t *plane1 = page0(screen) + 0x9000, *plane2 = page0(screen) + 0xd000;
	const uint16_t c1 = special.erik_color_1, c2 = special.erik_color_2, bg = special.erik_background;
	for (int y = 0; y < 256; y++)
	{
		uint16_t *dst = bitmap_addr16(bitmap, y, 0);
		for (int c = 0; c < 48; c++)
		{
			const uint8_t p1 = plane1[c * 256 + y], p2 = plane2[c * 256 + y];
			// A clear bit gives the background pen, which is ORed in even when the other plane's
			// bit is set. With c1 = 1, c2 = 2 and bg = 4, plane 1 alone gives 5, both planes 3,
			// neither 4.
			for (int bit = 7; bit >= 0; bit--)
				*dst++ = uint16_t((((p1 >> bit) & 1) ? c1 : bg) | (((p2 >> bit) & 1) ? c2 : bg));
		}
	}
	return 0;
}
