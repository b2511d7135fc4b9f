// saturndots.h - the VDP1 dots the Saturn tests expect: RGB dots halved and
// averaged, and texture words as VRAM bytes.
#pragma once

#include <cstdint>
#include <vector>

inline uint16_t dot_half(uint16_t c) { return uint16_t(((c >> 1) & 0x3DEF) | 0x8000); }

inline uint16_t dot_average(uint16_t a, uint16_t b)
{
	const int r = ((a & 31) + (b & 31)) / 2, g = (((a >> 5) & 31) + ((b >> 5) & 31)) / 2,
	          bl = (((a >> 10) & 31) + ((b >> 10) & 31)) / 2;
	return uint16_t(0x8000 | bl << 10 | g << 5 | r);
}

// Words as big-endian bytes.
inline std::vector<uint8_t> word_bytes(const std::vector<uint16_t> &w)
{
	std::vector<uint8_t> b;
	for (uint16_t x : w)
		b.push_back(uint8_t(x >> 8)), b.push_back(uint8_t(x));
	return b;
}
