// mos6560.h - the character drawing of the MOS 6560/6561 video interface
// chip: one cell's rows of a normal (1 bit per pixel, bit 7 leftmost) or
// multicolour (2 bits per double-width pixel) character into the 16-bit
// screen bitmap. Character rows are read through the chip's video-memory
// routine at 14-bit addresses (wrapping at 16 KB).
#pragma once

#include "emu/devintrf.h"
#include "lib/util/bitmap.h"

#include <cstdint>

// The fields of the chip's state the drawing reads.
struct mos6560_state
{
	int        charheight;                                  // rows per character
	int        chargenaddr;                                 // character-generator base
	int      (*dma_read)(running_machine *machine, int address);   // 14-bit address
	bitmap_t * bitmap;                                      // 16-bit pixels
};

// Rows ybegin..yend (inclusive) of character code at bitmap row yoff + y,
// columns xoff..xoff + 7; color holds 2 (normal) or 4 (multicolour) pens.
// The device's state block is the mos6560_state.
void mos6560_draw_character(running_device *device, int ybegin, int yend, int ch, int yoff, int xoff,
                            const uint16_t *color);
void mos6560_draw_character_multi(running_device *device, int ybegin, int yend, int ch, int yoff, int xoff,
                                  const uint16_t *color);
