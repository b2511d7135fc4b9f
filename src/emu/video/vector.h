// vector.h - vector displays: the beam's points of a frame drawn as
// additive, optionally antialiased lines.
//
// A vector system's video emulation adds points (16.16 fixed-point screen
// pixels, a colour and an intensity; intensity 0 moves the beam without
// drawing) and clip rectangles during the frame; its screen update calls
// vector_screen_update, which turns them into lines in the screen's render
// container, and then vector_clear_list. The options "beam" (line width),
// "flicker" (random intensity change, 0-100) and "antialias" apply.
#pragma once

#include "lib/util/bitmap.h"

#include <cstdint>

class running_machine;
class running_device;

// Entries of the list; the last slot only absorbs an overflow.
#define MAX_POINTS 10000

enum
{
	VECTOR_POINT = 1,
	VECTOR_CLIP  = 2
};

struct point
{
	int32_t  x;           // 16.16 pixels; a clip's left edge
	int32_t  y;           // a clip's top edge
	uint32_t col;         // 0x..RRGGBB
	int32_t  intensity;   // 0 (or less): move the beam; up to 255
	int32_t  arg1;        // a clip's right edge
	int32_t  arg2;        // a clip's bottom edge
	int32_t  status;      // VECTOR_POINT or VECTOR_CLIP
};

// The video start of vector systems: the options and an empty list.
void vector_start(running_machine *machine);
// The list as lines in the screen's container; always 0.
uint32_t vector_screen_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);

void vector_add_point(running_machine *machine, int x, int y, uint32_t color, int intensity);
void vector_add_clip(int x1, int y1, int x2, int y2);
void vector_clear_list();

// The sliders of the user interface.
void vector_set_beam(float width);
float vector_get_beam();
void vector_set_flicker(float amount);
float vector_get_flicker();
