// lcdpixels.h - what the LCD controllers share: one display byte drawn as a
// run of one-bit dots, clipped to the bitmap and the clip rectangle.
#pragma once

#include "lib/util/bitmap.h"

#include <cstdint>
#include <cstring>

// The eight dots of each byte, bit 7 first.
struct lcd_dot_table
{
	uint16_t dots[256][8];
};

constexpr lcd_dot_table make_lcd_dot_table()
{
	lcd_dot_table t{};
	for (int b = 0; b < 256; b++)
		for (int i = 0; i < 8; i++)
			t.dots[b][i] = uint16_t((b >> (7 - i)) & 1);
	return t;
}

inline constexpr lcd_dot_table lcd_msb_dots = make_lcd_dot_table();

// count pixels of value from (x, y) rightward.
inline void lcd_fill_dots(bitmap_t *bitmap, const rectangle *clip, int x, int y, int count, uint16_t value)
{
	if (y < clip->min_y || y > clip->max_y || y < 0 || y >= bitmap->height)
		return;
	uint16_t *row = bitmap_addr16(bitmap, y, 0);
	for (int px = x; px < x + count; px++)
		if (px >= clip->min_x && px <= clip->max_x && px >= 0 && px < bitmap->width)
			row[px] = value;
}

// count dots of byte from its bit 7 downward (msb_first) or bit 0 upward,
// as pixel values 0 or 1 at (x, y) onward.
inline void lcd_draw_dots(bitmap_t *bitmap, const rectangle *clip, int x, int y, uint8_t byte, int count,
                          bool msb_first)
{
	if (y < clip->min_y || y > clip->max_y || y < 0 || y >= bitmap->height)
		return;
	uint16_t *row = bitmap_addr16(bitmap, y, 0);
	if (x >= clip->min_x && x >= 0 && x + count - 1 <= clip->max_x && x + count <= bitmap->width)
	{
		// the whole run is inside
		uint16_t *dot = row + x;
		if (msb_first && count == 8)
			std::memcpy(dot, lcd_msb_dots.dots[byte], sizeof(lcd_msb_dots.dots[byte]));
		else if (msb_first)
			for (int i = 0; i < count; i++)
				dot[i] = uint16_t((byte >> (7 - i)) & 1);
		else
			for (int i = 0; i < count; i++)
				dot[i] = uint16_t((byte >> i) & 1);
		return;
	}
	for (int i = 0; i < count; i++)
	{
		const int px = x + i;
		if (px < clip->min_x || px > clip->max_x || px < 0 || px >= bitmap->width)
			continue;
		row[px] = uint16_t(msb_first ? (byte >> (7 - i)) & 1 : (byte >> i) & 1);
	}
}
