// orion.cpp - the Orion picture: up to four bit planes straight from RAM
// pages 0 and 1, 48, 60 or 64 columns of 256 byte rows, redrawn whole each
// frame. The base is 0xC000, 0x8000, 0x4000 or 0x0000 by the page register
// (and bit 4 of the mode register); bit 7 of either register widens lines.
#include "drux/machine/orion.h"

#include "drux/devices/druxram.h"
#include "emu/emupal.h"
#include "emu/machine.h"
#include "emu/video.h"
#include "lib/util/bitmap.h"
#include "lib/util/palette.h"

namespace {

// Port writes record the mode and page registers in the shared orion state, and the frame update
// turns them into a base address, a pixel format and a column count. Both register handlers
// compare bit 7 with the stored value before replacing it, so the screen is reconfigured only when
// that bit flips. The update writes pens, which are indices into the table below, eight pixels per
// cell.
const uint32_t palette_rgb[18] = {
	0x000000, 0x0000c0, 0x00c000, 0x00c0c0, 0xc00000, 0xc000c0, 0xc0c000, 0xc0c0c0, 0x808080,
	0x0000ff, 0x00ff00, 0x00ffff, 0xff0000, 0xff00ff, 0xffff00, 0xffffff, 0xc8b428, 0x32fafa,
};

} // namespace

void orion_set_video_width(running_machine *machine, bool wide)
{
	int width = 384;
	orion.video_width = 48;
	if (wide)
	{
		// The mode mask picks the wide format: 0x1f gives 64 columns (512 pixels), another mask 60
		// (480), so the mask must be set before a wide switch.
		orion.video_width = orion.video_mode_mask == 0x1f ? 64 : 60;
		width = orion.video_width * 8;
	}
	running_device *screen = machine->primary_screen;
	const rectangle visible = { 0, width - 1, 0, 255 };
	video_screen_configure(screen, width, 256, &visible, video_screen_get_frame_period(screen).attoseconds);
}

void orion128_video_mode_w(address_space *space, offs_t, uint8_t data)
{
	if ((data ^ orion.video_mode) & 0x80)
		orion_set_video_width(space->machine, (data & 0x80) != 0);
	orion.video_mode = data;
}

void orion128_video_page_w(address_space *space, offs_t, uint8_t data)
{
	if (data == orion.video_page)
		return;
	if ((data ^ orion.video_page) & 0x80)
		orion_set_video_width(space->machine, (data & 0x80) != 0);
	orion.video_page = data;
}

void orion128_palette_init(running_machine *machine, const uint8_t *)
{
	for (uint32_t i = 0; i < 18; i++)
		palette_set_entry_color(machine->palette, i, 0xff000000u | palette_rgb[i]);
}

void orion128_video_start(running_machine *) {}

uint32_t orion128_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	const uint8_t *ram = druxram_get_ptr(machine_find_device(screen->machine, RAM_DEFAULT_TAG));
	// Bit 4 is ORed into the page: page 2 with it gives 3, hence base 0. The multi-plane modes in
	// the default case have bit 4 set, which caps the base at 0x8000 and keeps a + 0x4000 below
	// 0x10000.
	const uint32_t base = uint32_t(3 - (((orion.video_mode >> 4) & 1) | (orion.video_page & 3))) * 0x4000;
	const uint8_t mode = orion.video_mode & orion.video_mode_mask;
	const bool pseudo = mode == 14 || mode == 15;
	int columns = orion.video_width;
	if (columns * 8 > bitmap->width)
		columns = bitmap->width / 8;
	const int rows = bitmap->height < 256 ? bitmap->height : 256;
	for (int y = 0; y < rows; y++)
	{
		uint16_t *dst = bitmap_addr16(bitmap, y, 0);
		for (int c = 0; c < columns; c++)
		{
			const uint32_t a = base + uint32_t(c) * 256 + uint32_t(y);
			const uint8_t p0 = ram[a];
			const uint8_t k = pseudo ? orion.pseudo_color : ram[a + 0x10000];
			switch (mode)
			{
				case 0: case 1:
				{
					const uint16_t on = mode == 0 ? 10 : 17, off = mode == 0 ? 0 : 16;
					for (int b = 7; b >= 0; b--)
						*dst++ = ((p0 >> b) & 1) ? on : off;
					break;
				}
				case 4: case 5:
				{
					// p0 gives the high index bit: p0 set and k clear picks entry 2, the reverse
					// picks entry 1, pen 4.
					static const uint16_t pens[2][4] = { { 0, 4, 2, 1 }, { 7, 4, 2, 1 } };
					const uint16_t *pen = pens[mode - 4];
					for (int b = 7; b >= 0; b--)
						*dst++ = pen[((k >> b) & 1) | ((p0 >> b) & 1) << 1];
					break;
				}
				case 6: case 7: case 14: case 15:
				{
					const uint16_t fg = k & 0x0f, bg = k >> 4;
					for (int b = 7; b >= 0; b--)
						*dst++ = ((p0 >> b) & 1) ? fg : bg;
					break;
				}
				default:
					if ((mode & 0x14) == 0x10 || (mode & 0x14) == 0x14)
					{
						const uint8_t p2 = ram[a + 0x4000];
						const uint8_t p3 = (mode & 0x14) == 0x14 ? ram[a + 0x14000] : 0;
						for (int b = 7; b >= 0; b--)
						{
							// p0 weighs 4, p2 2 and k 1: p0 and k give 5, or 13 with p3 set. Zero
							// stays 0 whatever p3 holds.
							const uint16_t n = uint16_t(((p0 >> b) & 1) << 2 | ((p2 >> b) & 1) << 1 | ((k >> b) & 1));
							*dst++ = (n != 0 && ((p3 >> b) & 1)) ? uint16_t(n + 8) : n;
						}
					}
					else
						for (int b = 0; b < 8; b++)
							*dst++ = 0;
					break;
			}
		}
	}
	return 0;
}
