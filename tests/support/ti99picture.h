// ti99picture.h - the screen our TI-99 programs draw (ti99rom.h,
// ti99cart.h): Graphics I with names by position, the colours of
// colour_byte, backdrop 4, the white 8x8 sprite at (100, 50), inside its
// border in the backdrop colour.
#pragma once

#include "systest.h"
#include "ti99rom.h"

#include <functional>

namespace ti99rom {

const uint32_t tms_rgb[16] = { 0x000000, 0x000000, 0x21c842, 0x5edc78, 0x5455ed, 0x7d76fc, 0xd4524d, 0x42ebf5,
	                           0xfc5554, 0xff7978, 0xd4c154, 0xe6ce80, 0x21b03b, 0xc95bba, 0xcccccc, 0xffffff };

// pattern gives the byte at pattern-table offset a.
inline sys_picture ti99_drawn_picture(int border_x, int border_y, const std::function<uint8_t(uint32_t a)> &pattern)
{
	return sys_computed_picture(256 + 2 * border_x, 192 + 2 * border_y, [=](int px, int py) {
		const int x = px - border_x, y = py - border_y;
		if (x < 0 || y < 0 || x >= 256 || y >= 192)
			return tms_rgb[4];
		if (x >= 100 && x < 108 && y >= 50 && y < 58)
			return tms_rgb[15];
		const int name = ((y / 8) * 32 + x / 8) & 0xff;
		const uint8_t bits = pattern(uint32_t(name * 8 + (y & 7)));
		const uint8_t colour = colour_byte(name / 8);
		const int pen = (bits & (0x80 >> (x & 7))) ? colour >> 4 : colour & 15;
		return tms_rgb[pen == 0 ? 4 : pen];
	});
}

} // namespace ti99rom
