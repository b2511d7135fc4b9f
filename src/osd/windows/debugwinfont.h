// debugwinfont.h - the font of the debugger windows and the menu bars: the
// core's font (a BDF file on the font path by the option's name, else the
// built-in one) rendered at a pixel height, in cells as wide as its widest
// printable ASCII character, each glyph drawn blended into the cell.
#pragma once

#include "osd/host/hostdraw.h"

struct _render_font;

struct debugwin_font
{
	host_font     cells;
	_render_font *font;
	int           height;
	void *        glyphs;   // the rendered glyphs, by character
};

// The font of that name at the height in pixels; false when the core has no
// font at all.
bool debugwin_font_create(debugwin_font *font, const char *name, int pixel_height);
void debugwin_font_destroy(debugwin_font *font);

// The pixel height of a size in points on a 96-dot-per-inch screen
// (rounded to the nearest).
int debugwin_font_pixels(int points);
