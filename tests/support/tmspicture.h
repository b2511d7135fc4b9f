// tmspicture.h - the TMS9928A screen the tests' programs draw (the
// ColecoVision BIOS stand-in, the SVI cartridge): pattern byte = its
// address AND FF; in graphics mode 1 colour byte i = 9i + 21h and names
// 0-FF repeated, in mode 2 colour byte = (address AND FF) XOR (address >>
// 8) of the colour table at 2000h; sprite 0 a box at (50h, 40h) in colour
// 15, sprite 1 a diamond at (90h, 60h) in 9; pen 0 shows backdrop 4.
#pragma once

#include <cstdint>

const uint32_t tms_colours[16] = { 0x000000, 0x000000, 0x21c842, 0x5edc78, 0x5455ed, 0x7d76fc, 0xd4524d, 0x42ebf5,
	                               0xfc5554, 0xff7978, 0xd4c154, 0xe6ce80, 0x21b03b, 0xc95bba, 0xcccccc, 0xffffff };

// The colour of pixel (x, y) of the 256 x 192 picture in that mode.
inline uint32_t tms_test_pixel(int mode, int x, int y)
{
	struct sprite
	{
		int x, y, colour;
		uint8_t shape[8];
	};
	static const sprite sprites[2] = { { 0x50, 0x40, 15, { 0xff, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0xff } },
		                               { 0x90, 0x60, 9, { 0x18, 0x3c, 0x7e, 0xff, 0xff, 0x7e, 0x3c, 0x18 } } };
	for (const sprite &s : sprites)
		if (x >= s.x && x < s.x + 8 && y >= s.y && y < s.y + 8 && (s.shape[y - s.y] & (0x80 >> (x - s.x))))
			return tms_colours[s.colour];
	const int name = ((y / 8) * 32 + x / 8) & 0xff;
	int address, colour;
	if (mode == 1)
	{
		address = name * 8 + (y & 7);
		colour = ((name / 8) * 9 + 0x21) & 0xff;
	}
	else
	{
		address = ((y / 64) * 256 + name) * 8 + (y & 7);
		const int colour_address = 0x2000 + address;
		colour = (colour_address & 0xff) ^ (colour_address >> 8);
	}
	const int pattern = address & 0xff;
	int pen = (pattern & (0x80 >> (x & 7))) ? colour >> 4 : colour & 15;
	if (pen == 0)
		pen = 4;
	return tms_colours[pen];
}
