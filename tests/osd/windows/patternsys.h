// patternsys.h - what the test program's system "patsys" shows and plays:
// an 80 x 60 screen, all visible, with a frame and bands of its palette, and
// a DAC held at one value on the left speaker (the right one stays silent).
#pragma once

#include <cstdint>

constexpr int PATSYS_WIDTH = 80;
constexpr int PATSYS_HEIGHT = 60;

inline uint32_t patsys_pen(int x, int y)
{
	if (x == 0 || y == 0 || x == PATSYS_WIDTH - 1 || y == PATSYS_HEIGHT - 1)
		return 15;
	return uint32_t((x / 10 + (y / 10) * 3) % 15);
}

// 0xAARRGGBB of a pen
inline uint32_t patsys_color(uint32_t pen)
{
	return 0xff000000 | (((pen * 37) & 0xff) << 16) | (((pen * 91) & 0xff) << 8) | ((pen * 53) & 0xff);
}

// The DAC's signed data: the left channel's level.
constexpr uint8_t PATSYS_DAC_DATA = 0xc0;
