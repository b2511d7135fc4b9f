// hostdraw.cpp - filling, edges and cell text on a pixel buffer.
#include "osd/host/hostdraw.h"

#include <algorithm>

// Paints rectangles, outlines, edges and cell text into an array of 32-bit pixels that the caller
// owns. Frames and edges are built from calls to host_canvas_fill, which cuts each rectangle to
// the clip rectangle and the canvas bounds before writing. Text goes character by character to the
// font's own routine, which has to honour the clip itself. The canvas keeps a bare pointer into
// the buffer, so the buffer must outlive it and must not be resized while it is in use.
host_canvas host_canvas_over(std::vector<uint32_t> &buffer, int width, int height)
{
	width = std::max(width, 0);
	height = std::max(height, 0);
	buffer.assign(size_t(width) * size_t(height), HOST_COLOR_WHITE);
	return host_canvas{ buffer.data(), width, height, width, host_rect{ 0, 0, width, height } };
}

// Store the returned rectangle back into canvas->clip to undo the narrowing. A horizontal clip of
// 0..100 cut by 40..160 becomes 40..100.
host_rect host_canvas_clip(host_canvas *canvas, const host_rect &rect)
{
	const host_rect previous = canvas->clip;
	canvas->clip.left = std::max(canvas->clip.left, rect.left);
	canvas->clip.top = std::max(canvas->clip.top, rect.top);
	canvas->clip.right = std::min(canvas->clip.right, rect.right);
	canvas->clip.bottom = std::min(canvas->clip.bottom, rect.bottom);
	return previous;
}

void host_canvas_fill(host_canvas *canvas, const host_rect &rect, uint32_t color)
{
	const int x0 = std::max({ rect.left, canvas->clip.left, 0 });
	const int y0 = std::max({ rect.top, canvas->clip.top, 0 });
	const int x1 = std::min({ rect.right, canvas->clip.right, canvas->width });
	const int y1 = std::min({ rect.bottom, canvas->clip.bottom, canvas->height });
	for (int y = y0; y < y1; y++)
		std::fill(canvas->pixels + size_t(y) * size_t(canvas->pitch) + x0, canvas->pixels + size_t(y) * size_t(canvas->pitch) + x1, color);
}

void host_canvas_frame(host_canvas *canvas, const host_rect &r, uint32_t color)
{
	host_canvas_fill(canvas, host_rect{ r.left, r.top, r.right, r.top + 1 }, color);
	host_canvas_fill(canvas, host_rect{ r.left, r.bottom - 1, r.right, r.bottom }, color);
	host_canvas_fill(canvas, host_rect{ r.left, r.top, r.left + 1, r.bottom }, color);
	host_canvas_fill(canvas, host_rect{ r.right - 1, r.top, r.right, r.bottom }, color);
}

void host_canvas_sunken_edge(host_canvas *canvas, const host_rect &r)
{
	// outer: shadow top and left, white bottom and right; inner: black and face
	host_canvas_fill(canvas, host_rect{ r.left, r.top, r.right, r.top + 1 }, HOST_COLOR_SHADOW);
	host_canvas_fill(canvas, host_rect{ r.left, r.top, r.left + 1, r.bottom }, HOST_COLOR_SHADOW);
	host_canvas_fill(canvas, host_rect{ r.left, r.bottom - 1, r.right, r.bottom }, HOST_COLOR_WHITE);
	host_canvas_fill(canvas, host_rect{ r.right - 1, r.top, r.right, r.bottom }, HOST_COLOR_WHITE);
	host_canvas_fill(canvas, host_rect{ r.left + 1, r.top + 1, r.right - 1, r.top + 2 }, HOST_COLOR_BLACK);
	host_canvas_fill(canvas, host_rect{ r.left + 1, r.top + 1, r.left + 2, r.bottom - 1 }, HOST_COLOR_BLACK);
	host_canvas_fill(canvas, host_rect{ r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 1 }, HOST_COLOR_FACE);
	host_canvas_fill(canvas, host_rect{ r.right - 2, r.top + 1, r.right - 1, r.bottom - 1 }, HOST_COLOR_FACE);
}

// Must not be called at the terminator, which would be stepped over. The bytes C3 A9 give 0xc3 &
// 0x1f = 3, then (3 << 6) | 0x29 = 0xe9.
uint32_t host_utf8_next(const char *&text)
{
	const uint8_t lead = uint8_t(*text++);
	int extra = lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : lead >= 0xc0 ? 1 : 0;
	uint32_t value = extra == 3 ? lead & 0x07 : extra == 2 ? lead & 0x0f : extra == 1 ? lead & 0x1f : lead;
	// Stopping at the first byte that is no continuation keeps a cut sequence from running past
	// the terminator.
	while (extra-- > 0 && (uint8_t(*text) & 0xc0) == 0x80)
		value = (value << 6) | (uint8_t(*text++) & 0x3f);
	return value;
}

int host_utf8_length(const char *text)
{
	int count = 0;
	while (*text != 0)
	{
		host_utf8_next(text);
		count++;
	}
	return count;
}

int host_canvas_text(host_canvas *canvas, const host_font *font, int x, int y, const char *text, uint32_t color)
{
	while (*text != 0)
	{
		const uint32_t ch = host_utf8_next(text);
		// Later cells lie further right and cannot show. The x returned is then where drawing
		// stopped, not the end of the whole text.
		if (x >= canvas->clip.right)
			break;
		if (ch != ' ' && font->draw_glyph != nullptr)
			font->draw_glyph(font->param, canvas, x, y, ch, color);
		x += font->char_width;
	}
	return x;
}
