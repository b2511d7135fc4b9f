// cdp1869frame.h - the frame a CDP1869 shows from its page and character
// memory: 40 columns of 6-dot cells at full vertical, the colour from
// pattern bits 6-7 and the page's colour bit; for the systems' tests that
// compare it with the screen.
#pragma once

#include "systest.h"

#include <cstdint>
#include <functional>
#include <vector>

struct cdp1869_layout
{
	int first_x, first_y, text_height, width, height;
};

inline uint32_t cdp1869_colour_rgb(int colour)
{
	return ((colour & 4) ? 0xff0000u : 0) | ((colour & 1) ? 0x00ff00u : 0) | ((colour & 2) ? 0x0000ffu : 0);
}

// The text of 40 columns of 6-dot cells at full vertical, lines rows a
// cell, each row's pattern and the page's colour bit by page address; the
// colour is the colour bit + 2 x pattern bit 7 + 4 x pattern bit 6.
inline sys_picture cdp1869_text_frame(const cdp1869_layout &t, int lines, int background,
                                      const std::function<uint8_t(int pma, int row)> &pattern,
                                      const std::function<int(int pma)> &pcb)
{
	const int rows = t.text_height / lines, columns = 40, page_size = rows * columns;
	std::vector<int> screen(size_t(t.width * t.height), background);
	for (int r = 0; r < rows; r++)
		for (int k = 0; k < columns; k++)
		{
			const int a = (r * columns + k) % page_size;
			for (int i = 0; i < lines; i++)
			{
				const uint8_t p = pattern(a, i);
				const int colour = (pcb(a) & 1) + 2 * ((p >> 7) & 1) + 4 * ((p >> 6) & 1);
				for (int bit = 0; bit < 6; bit++)
					if ((p >> (5 - bit)) & 1)
					{
						const int x = t.first_x + k * 6 + bit - 30, y = t.first_y + r * lines + i - 10;
						if (x >= 0 && x < t.width && y >= 0 && y < t.height)
							screen[size_t(y * t.width + x)] = colour;
					}
			}
		}
	return sys_computed_picture(t.width, t.height,
	                            [&](int x, int y) { return cdp1869_colour_rgb(screen[size_t(y * t.width + x)]); });
}

// Pecom-style memories: 8 rows of 16-byte characters by the page's low 7
// bits, the colour bit in page bit 7; background 1.
inline sys_picture cdp1869_expected_frame(const uint8_t *pageram, const uint8_t *charram, const cdp1869_layout &t)
{
	return cdp1869_text_frame(
	    t, 8, 1, [&](int a, int i) { return charram[((pageram[a & 0x3ff] & 0x7f) << 4) | i]; },
	    [&](int a) { return pageram[a & 0x3ff] >> 7; });
}
