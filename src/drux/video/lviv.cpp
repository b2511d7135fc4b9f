// lviv.cpp - the Lviv's picture: 256 x 256 pixels of two bits from RAM
// 0xC000, four to a byte (bits 7 and 3 the leftmost pixel's high and low
// bits), through the four pens of the colour mapping.
#include "drux/drivers/lviv.h"

#include "emu/emupal.h"
#include "emu/machine.h"
#include "lib/util/bitmap.h"

void lviv_palette_init(running_machine *machine, const uint8_t *)
{
	for (int i = 0; i < 8; i++)
	{
		const uint32_t r = (i & 4) ? 0xa4 : 0, g = (i & 2) ? 0xa4 : 0, b = (i & 1) ? 0xa4 : 0;
		palette_set_entry_color(machine->palette, uint32_t(i), 0xff000000u | r << 16 | g << 8 | b);
	}
}

void lviv_video_start(running_machine *) {}

uint32_t lviv_video_update(running_device *, bitmap_t *bitmap, const rectangle *)
{
	const uint16_t pens[4] = { lviv_colortable[0], lviv_colortable[1], lviv_colortable[2], lviv_colortable[3] };
	for (int y = 0; y < 256 && y < bitmap->height; y++)
	{
		const uint8_t *src = lviv_video_ram + y * 64;
		uint16_t *dst = bitmap_addr16(bitmap, y, 0);
		for (int j = 0; j < 64; j++)
		{
			const uint8_t b = src[j];
			for (int k = 0; k < 4; k++)
				*dst++ = pens[(((b >> (7 - k)) & 1) << 1) | ((b >> (3 - k)) & 1)];
		}
	}
	return 0;
}
