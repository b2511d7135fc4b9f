// hec2hrp.cpp - the Hector and Interact pictures: 2-bit pixels through the
// four pens of the colour latches, or 1 bit a pixel in 80 columns.
#include "drux/drivers/hec2hrp.h"

#include "emu/emupal.h"
#include "emu/machine.h"
#include "emu/video.h"
#include "lib/util/bitmap.h"

namespace {

// Draws the picture memory of three display modes into the bitmap, with fixed colours set up once
// at video start. Each update picks the mode from the shared flags, sets the visible area to match
// and unpacks the bytes row by row. The 2-bit modes go through the four colour latches, while the
// 1-bit mode uses fixed pens. The Interact's update always takes the low resolution path.
const uint32_t hector_palette[16] = {
	0x000000, 0xff0000, 0x00ff00, 0xffff00, 0x0000ff, 0xff00ff, 0x00ffff, 0xffffff,
	0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0x808080
};

// rows x bytes of 2-bit pixels, bits 0-1 leftmost.
void draw_2bit(bitmap_t *bitmap, const uint8_t *ram, int rows, int bytes)
{
	// Read once per call, so a latch changed later shows from the next update.
	const uint16_t pen[4] = { hector_color[0], hector_color[1], hector_color[2], hector_color[3] };
	for (int y = 0; y < rows && y < bitmap->height; y++)
	{
		uint16_t *dst = bitmap_addr16(bitmap, y, 0);
		// Whole bytes that fit the bitmap: a width of 243 gives 60. Rows still start bytes apart
		// in RAM, so clipping does not skew them.
		const int limit = bitmap->width / 4 < bytes ? bitmap->width / 4 : bytes;
		for (int x = 0; x < limit; x++)
		{
			const uint8_t b = ram[y * bytes + x];
			for (int k = 0; k < 4; k++)
				*dst++ = pen[(b >> (2 * k)) & 3];
		}
	}
}

void draw_1bit(bitmap_t *bitmap, const uint8_t *ram, int rows, int bytes)
{
	for (int y = 0; y < rows && y < bitmap->height; y++)
	{
		uint16_t *dst = bitmap_addr16(bitmap, y, 0);
		const int limit = bitmap->width / 8 < bytes ? bitmap->width / 8 : bytes;
		for (int x = 0; x < limit; x++)
		{
			const uint8_t b = ram[y * bytes + x];
			// Bit 0 is leftmost: 0x05 lights dots 0 and 2. Pens 7 and 0 are white and black
			// whatever the latches hold.
			for (int k = 0; k < 8; k++)
				*dst++ = (b >> k) & 1 ? 7 : 0;
		}
	}
}

} // namespace

void video_start_hector(running_machine *machine)
{
	// The latches start as black, red, white and yellow.
	hector_color[0] = 0;
	hector_color[1] = 1;
	hector_color[2] = 7;
	hector_color[3] = 3;
	for (int i = 0; i < 16; i++)
		palette_set_entry_color(machine->palette, i, 0xff000000u | hector_palette[i]);
}

uint32_t video_update_hec2hrp(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	const uint8_t *lowres = static_cast<const uint8_t *>(screen->machine->generic.videoram);
	if (!hector_flag_hr)
	{
		// Shows 114 of the 128 dots and 76 of the 78 rows drawn. The area is set at each update
		// because the flags may have changed since the last.
		video_screen_set_visarea(screen, 0, 113, 0, 75);
		draw_2bit(bitmap, lowres, 78, 32);
	}
	else if (!hector_flag_80c)
	{
		video_screen_set_visarea(screen, 0, 243, 0, 227);
		draw_2bit(bitmap, hector_videoram, 228, 64);
	}
	else
	{
		video_screen_set_visarea(screen, 0, 486, 0, 227);
		draw_1bit(bitmap, hector_videoram, 228, 64);
	}
	return 0;
}

uint32_t video_update_interact(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	video_screen_set_visarea(screen, 0, 113, 0, 75);
	draw_2bit(bitmap, static_cast<const uint8_t *>(screen->machine->generic.videoram), 78, 32);
	return 0;
}
