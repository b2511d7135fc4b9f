// pet.cpp - the PET/CBM screen: green-on-black text of 40 or 80 columns,
// drawn once a frame on the PETs without a CRTC and a raster line at a time
// by the MC6845 on the others. The character ROM is converted at init into
// normal and inverse sets (codes 128-255 the inverse of 0-127), widened to
// 16 rows (the lower 8 blank) on the 80-column and SuperPET systems.
#include "drux/drivers/pet.h"

#include "emu/emupal.h"
#include "emu/machine.h"
#include "emu/video/mc6845.h"

#include <cstring>

namespace {

pet_state *get_state(running_machine *machine) { return static_cast<pet_state *>(machine->driver_data); }

const uint8_t *gfx1(running_machine *machine) { return memory_region_base(machine, "gfx1"); }

// Spreads each 8-byte character of the first count to 16 bytes, the lower 8 zero.
void widen(uint8_t *gfx, int count)
{
	for (int c = count - 1; c >= 0; c--)
	{
		uint8_t rows[8];
		std::memcpy(rows, gfx + 8 * c, 8);
		std::memcpy(gfx + 16 * c, rows, 8);
		std::memset(gfx + 16 * c + 8, 0, 8);
	}
}

// One raster line of a character row: the 8 pixels of byte data at dst.
inline void draw_byte(uint16_t *dst, uint8_t data)
{
	for (int b = 7; b >= 0; b--)
		*dst++ = uint16_t((data >> b) & 1);
}

} // anonymous namespace

void pet_palette_init(running_machine *machine, const uint8_t *)
{
	palette_set_entry_color(machine->palette, 0, 0xff000000u);
	palette_set_entry_color(machine->palette, 1, 0xff008000u);
}

void pet_vh_init(running_machine *machine)
{
	uint8_t *gfx = memory_region_base(machine, "gfx1");
	for (int i = 0; i < 0x400; i++)
	{
		const uint8_t a = gfx[0x400 + i], b = gfx[i];
		gfx[0x800 + i] = a;
		gfx[0x400 + i] = uint8_t(~b);
		gfx[0xc00 + i] = uint8_t(~a);
	}
}

void pet80_vh_init(running_machine *machine)
{
	pet_vh_init(machine);
	widen(memory_region_base(machine, "gfx1"), 512);
}

void superpet_vh_init(running_machine *machine)
{
	uint8_t *gfx = memory_region_base(machine, "gfx1");
	for (int i = 0; i < 0x400; i++)
	{
		const uint8_t s0 = gfx[i], s1 = gfx[0x400 + i], s2 = gfx[0x800 + i], s3 = gfx[0xc00 + i];
		gfx[0x1000 + i] = s2;
		gfx[0x1400 + i] = uint8_t(~s2);
		gfx[0x1800 + i] = s3;
		gfx[0x1c00 + i] = uint8_t(~s3);
		gfx[0x800 + i] = s1;
		gfx[0xc00 + i] = uint8_t(~s1);
		gfx[0x400 + i] = uint8_t(~s0);
	}
	widen(gfx, 1024);
}

uint32_t pet_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	running_machine *machine = screen->machine;
	const uint8_t *videoram = get_state(machine)->videoram;
	const uint8_t *set = gfx1(machine) + 0x800 * (pet_font & 1);
	for (int y = cliprect->min_y; y <= cliprect->max_y && y < 200; y++)
	{
		uint16_t *dst = bitmap_addr16(bitmap, y, 0);
		const uint8_t *row = videoram + 40 * (y / 8);
		for (int c = 0; c < 40; c++)
			draw_byte(dst + 8 * c, set[8 * row[c] + (y & 7)]);
	}
	return 0;
}

void pet_crtc_video_start(running_machine *) {}

uint32_t pet_crtc_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	mc6845_update(machine_find_device(screen->machine, "crtc"), bitmap, cliprect);
	return 0;
}

void pet40_update_row(running_device *crtc, bitmap_t *bitmap, const rectangle *cliprect, uint16_t ma, uint8_t ra,
                      uint16_t y, uint8_t x_count, int8_t, void *)
{
	running_machine *machine = crtc->machine;
	if (y < cliprect->min_y || y > cliprect->max_y || y >= bitmap->height)
		return;
	const uint8_t *videoram = get_state(machine)->videoram;
	const uint8_t *set = gfx1(machine) + 0x800 * (pet_font & 1);
	uint16_t *dst = bitmap_addr16(bitmap, y, 0);
	const int columns = x_count * 8 <= bitmap->width ? x_count : bitmap->width / 8;
	for (int i = 0; i < columns; i++)
		draw_byte(dst + 8 * i, ra < 8 ? set[8 * videoram[(ma + i) & 0x3ff] + ra] : 0);
}

void pet80_update_row(running_device *crtc, bitmap_t *bitmap, const rectangle *cliprect, uint16_t ma, uint8_t ra,
                      uint16_t y, uint8_t x_count, int8_t, void *)
{
	running_machine *machine = crtc->machine;
	if (y < cliprect->min_y || y > cliprect->max_y || y >= bitmap->height)
		return;
	const uint8_t *videoram = get_state(machine)->videoram;
	const uint8_t *set = gfx1(machine) + 0x1000 * (pet_font & 3);
	uint16_t *dst = bitmap_addr16(bitmap, y, 0);
	const int columns = x_count * 16 <= bitmap->width ? x_count : bitmap->width / 16;
	for (int i = 0; i < columns; i++)
	{
		const int p = 2 * (ma + i);
		draw_byte(dst + 16 * i, ra < 16 ? set[16 * videoram[p & 0x7ff] + ra] : 0);
		draw_byte(dst + 16 * i + 8, ra < 16 ? set[16 * videoram[(p + 1) & 0x7ff] + ra] : 0);
	}
}

void pet_crtc_display_enable(running_device *, int) {}
