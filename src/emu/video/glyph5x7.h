// glyph5x7.h - the 5 x 7 character shapes the character generators build
// their fonts from: printable ASCII and a few symbols. Each shape is seven
// rows, top first; bit 4 of a row is its leftmost pixel.
#pragma once

#include <cstdint>

// Symbols beyond ASCII, numbered after it.
enum
{
	GLYPH_POUND = 0x80,
	GLYPH_LEFT_ARROW,
	GLYPH_RIGHT_ARROW,
	GLYPH_UP_ARROW,
	GLYPH_HALF,
	GLYPH_QUARTER,
	GLYPH_THREE_QUARTERS,
	GLYPH_DOUBLE_BAR,
	GLYPH_DIVIDE,
	GLYPH_LONG_DASH,
	GLYPH_COUNT
};

// The shape of an ASCII code 0x20-0x7F (0x7F a solid block) or a symbol
// above; other codes give the space.
const uint8_t *glyph5x7(int code);
