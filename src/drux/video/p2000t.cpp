// p2000t.cpp - the P2000T teletext screen (the SAA5050 draws it) and the
// P2000M's 80 x 24 monochrome text screen of 6 x 10 cells.
#include "drux/drivers/p2000t.h"

#include "emu/drawgfx.h"
#include "emu/emucore.h"
#include "emu/video/saa5050.h"
#include "lib/util/palette.h"

uint32_t video_update_p2000t(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	saa5050_update(machine_find_device(screen->machine, "saa5050"), bitmap, cliprect);
	return 0;
}

// Entries 0 and 3 white, 1 and 2 black: colour 0 is black on white, colour 1 white on black.
void palette_init_p2000m(running_machine *machine, const uint8_t *)
{
	static const uint32_t colours[4] = { 0xffffffffu, 0xff000000u, 0xff000000u, 0xffffffffu };
	for (uint32_t i = 0; i < 4; i++)
		palette_set_entry_color(machine->palette, i, colours[i]);
}

void video_start_p2000m(running_machine *) {}

uint32_t video_update_p2000m(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	running_machine *machine = screen->machine;
	const uint8_t *videoram = static_cast<p2000t_state *>(machine->driver_data)->videoram;
	const gfx_element *gfx = machine->gfx[0];
	for (int row = 0; row < 24; row++)
		for (int column = 0; column < 80; column++)
		{
			const int i = row * 80 + column;
			const uint8_t ch = videoram[i], attr = videoram[0x800 + i];
			// bit 7 underlines; the graphics characters are 0x80-0xBF
			uint32_t code = ch & 0x7fu;
			if ((attr & 0x01) && (code & 0x20))
				code += (code & 0x40) ? 64u : 96u;
			else if (code < 0x20)
				code = 0x20;
			const int x = column * 6, y = row * 10;
			gfx_draw_opaque(bitmap, cliprect, gfx, code, (attr & 0x08) ? 0 : 1, 0, 0, x, y);
			if ((ch & 0x80) && y + 9 >= cliprect->min_y && y + 9 <= cliprect->max_y)
				for (int px = x; px < x + 6; px++)
					if (px >= cliprect->min_x && px <= cliprect->max_x)
						*bitmap_addr16(bitmap, y + 9, px) = 0;
		}
	return 0;
}
