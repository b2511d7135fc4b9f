// vector06.cpp - the Vector-06C's picture: 32 columns of 256 byte rows in
// four planes (RAM 0x8000, 0xA000, 0xC000, 0xE000), scrolled by the first
// PPI's port A, inside a 32-pixel border of the border colour. 256-pixel
// mode takes a 4-bit pen from the four planes; 512-pixel mode shows planes
// 0xC000 and 0xA000 as alternate pixels in pen 2.
#include "drux/drivers/vector06.h"

#include "drux/devices/druxram.h"
#include "emu/emupal.h"
#include "emu/machine.h"
#include "lib/util/bitmap.h"

void vector06_palette_init(running_machine *machine, const uint8_t *)
{
	for (uint32_t i = 0; i < 16; i++)
		palette_set_entry_color(machine->palette, i, 0xff000000u);
}

void vector06_video_start(running_machine *) {}

uint32_t vector06_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	const uint8_t *ram = druxram_get_ptr(machine_find_device(screen->machine, RAM_DEFAULT_TAG));
	const bool wide = vector06.video_mode != 0;
	const int width = wide ? 576 : 320;
	const uint16_t border = vector06.color_index;
	for (int y = 0; y < 320 && y < bitmap->height; y++)
	{
		uint16_t *row = bitmap_addr16(bitmap, y, 0);
		for (int x = 0; x < width && x < bitmap->width; x++)
			row[x] = border;
	}
	if (bitmap->height < 288 || bitmap->width < (wide ? 544 : 288))
		return 0;
	const uint8_t scroll = uint8_t(255 - vector06.keyboard_mask);
	for (int m = 0; m < 256; m++)
	{
		uint16_t *row = bitmap_addr16(bitmap, 32 + ((scroll - m) & 0xff), 32);
		for (int c = 0; c < 32; c++)
		{
			const int a = c * 256 + m;
			const uint8_t p8 = ram[0x8000 + a], pa = ram[0xa000 + a], pc = ram[0xc000 + a], pe = ram[0xe000 + a];
			if (!wide)
			{
				uint16_t *dst = row + 8 * c;
				for (int b = 7; b >= 0; b--)
					*dst++ = uint16_t(((p8 >> b) & 1) << 3 | ((pa >> b) & 1) << 2 | ((pc >> b) & 1) << 1 | ((pe >> b) & 1));
			}
			else
			{
				uint16_t *dst = row + 16 * c;
				for (int b = 7; b >= 0; b--)
				{
					*dst++ = uint16_t(((pc >> b) & 1) << 1);
					*dst++ = uint16_t(((pa >> b) & 1) << 1);
				}
			}
		}
	}
	return 0;
}
