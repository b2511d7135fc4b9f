// blankscreen.h - the screens of boards that draw nothing of their own or
// whose picture a row routine fills: a raster screen, VBLANK 2500 us, an
// indexed 16-bit bitmap and the black-and-white palette.
//
//   blank_screen_640x480    50 Hz, 640 x 480; video start and update do nothing
//   text_screen_640x200     60 Hz, 640 x 200; the board names its update
//
// crtc_text_row draws one raster line of 8-dot characters for a 6845's row
// routine, clipped to the bitmap.
#pragma once

#include "emu/mconfig.h"
#include "lib/util/bitmap.h"

#include <cstdint>

class running_device;
class running_machine;

extern const machine_config_token blank_screen_640x480[];
extern const machine_config_token text_screen_640x200[];

// 8 x 8 one-bit characters, 8 bytes each, over a whole region: the decode
// a board's character ROM gets for the graphics viewer before it is drawn.
extern const struct gfx_layout blank_screen_charlayout;

void video_start_blank(running_machine *machine);
uint32_t video_update_blank(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);

// Pens 0/1 from bit 7 down of glyph(i) for the columns 0 .. count - 1 of line y.
template <typename Glyph>
inline void crtc_text_row(bitmap_t *bitmap, int y, int count, Glyph glyph)
{
	if (y >= bitmap->height)
		return;
	const int columns = count * 8 <= bitmap->width ? count : bitmap->width / 8;
	uint16_t *dst = bitmap_addr16(bitmap, y, 0);
	for (int i = 0; i < columns; i++)
	{
		const uint8_t d = glyph(i);
		for (int b = 7; b >= 0; b--)
			*dst++ = uint16_t((d >> b) & 1);
	}
}
