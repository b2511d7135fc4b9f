// hostdraw.h - drawing the host's own controls (menus, debugger windows,
// dialogs) into a pixel buffer that a window then presents.
//
// Text is drawn in character cells of a fixed width: the font is supplied
// by the layer above (the core's font through its rasteriser), as a cell
// size and a routine that draws one glyph.
#pragma once

#include "osd/host/hostwindow.h"

#include <cstdint>
#include <vector>

// Colours are 0x00RRGGBB.
inline uint32_t host_rgb(int r, int g, int b) { return (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b); }

enum : uint32_t
{
	HOST_COLOR_WHITE     = 0xffffff,
	HOST_COLOR_BLACK     = 0x000000,
	HOST_COLOR_FACE      = 0xe0e0e0,   // the light grey of frames and menus
	HOST_COLOR_SHADOW    = 0x808080,
	HOST_COLOR_HIGHLIGHT = 0x000080,   // the selected menu item
	HOST_COLOR_GRAYED    = 0x808080
};

struct host_canvas
{
	uint32_t *pixels;
	int       width, height;
	int       pitch;   // in pixels
	host_rect clip;    // drawing stays inside
};

// A canvas over a buffer the caller keeps (resized to width x height).
host_canvas host_canvas_over(std::vector<uint32_t> &buffer, int width, int height);

struct host_font
{
	int   char_width, char_height;
	void *param;
	// Draws the glyph of ch with its cell's top left at (x, y), clipped to
	// the canvas's clip rectangle.
	void (*draw_glyph)(void *param, host_canvas *canvas, int x, int y, uint32_t ch, uint32_t color);
};

void host_canvas_fill(host_canvas *canvas, const host_rect &rect, uint32_t color);
// A one-pixel outline just inside the rectangle.
void host_canvas_frame(host_canvas *canvas, const host_rect &rect, uint32_t color);
// A sunken edge two pixels wide just inside the rectangle.
void host_canvas_sunken_edge(host_canvas *canvas, const host_rect &rect);
// UTF-8 text from (x, y), one cell a character; returns the x after it.
int host_canvas_text(host_canvas *canvas, const host_font *font, int x, int y, const char *text, uint32_t color);
// Restricts the clip rectangle to its intersection with rect; returns the
// previous one.
host_rect host_canvas_clip(host_canvas *canvas, const host_rect &rect);

// Number of characters (code points) of UTF-8 text.
int host_utf8_length(const char *text);
// One code point of UTF-8 text; advances the pointer.
uint32_t host_utf8_next(const char *&text);
