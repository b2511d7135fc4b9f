// megadriv_render.h - what the Mega Drive line renderer reads of the 32X:
// the shown frame buffer, its colour lookup and the 0xA15180/0xA15182
// display settings. The 32X side keeps these current; the renderer lays the
// 32X line over or under the console picture when a 32X is attached
// (`has_32x`) and display_mode is not 0. The entry points are declared in
// megadriv_vdp.h.
#pragma once

#include <cstdint>

struct megadriv_32x_picture
{
	uint8_t display_mode;              // 0 off, 1 packed pixel, 2 direct colour, 3 run length
	uint8_t display_priority;          // 0xA15180 bit 7
	uint8_t screen_shift;              // 0xA15182 bit 0
	const uint16_t *shown_buffer;      // 64 K words: line table, then pixels
	const uint16_t *palette_lookup;    // 256 colours, red and blue swapped, bit 15 priority
};

extern megadriv_32x_picture megadriv_32x_video;
