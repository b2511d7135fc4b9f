// debugwinfont.cpp - the core font in character cells.
#include "osd/windows/debugwinfont.h"

#include "emu/rendfont.h"
#include "lib/util/bitmap.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace {

// Turns the core's font into fixed character cells that the host's drawing code can use through a
// callback. debugwin_font_create measures the font and sets up the cell record; draw_glyph then
// gets each character from glyph_of, which renders it on first use and keeps its coverage in a map
// owned by the font. Colour is applied only while drawing, so one stored glyph serves all colours.
// debugwin_font_destroy drops the map and the core font.
struct glyph
{
	int                  xoffs, width;
	std::vector<uint8_t> alpha;   // width x font height coverage
};

using glyph_map = std::unordered_map<uint32_t, glyph>;

// The reference returned stays good while later characters are added, because an unordered_map
// does not move its elements when it grows.
const glyph &glyph_of(debugwin_font *font, uint32_t ch)
{
	glyph_map &map = *static_cast<glyph_map *>(font->glyphs);
	auto found = map.find(ch);
	if (found != map.end())
		return found->second;
	glyph g{ 0, 0, {} };
	const int h = font->height;
	bitmap_t *scratch = bitmap_create(4 * h + 8, h + 2, BITMAP_FORMAT_ARGB32);
	// Cleared to 0 so that pixels the glyph does not touch read as no coverage.
	rectangle clear = { 0, scratch->width - 1, 0, scratch->height - 1 };
	bitmap_fill_rect(scratch, &clear, 0);
	rectangle bounds;
	render_font_scale_char_into_bitmap(font->font, scratch, float(h), 1.0f, ch, &bounds);
	g.xoffs = bounds.min_x;
	g.width = std::max(0, std::min(bounds.max_x - bounds.min_x, scratch->width));
	const int rows = std::min(bounds.max_y - bounds.min_y, h);
	g.alpha.assign(size_t(g.width) * size_t(h), 0);
	for (int y = 0; y < rows; y++)
		for (int x = 0; x < g.width; x++)
			g.alpha[size_t(y) * size_t(g.width) + size_t(x)] = uint8_t(*bitmap_addr32(scratch, y, x) >> 24);
	bitmap_destroy(scratch);
	return map.emplace(ch, std::move(g)).first->second;
}

inline uint32_t blend(uint32_t under, uint32_t over, unsigned alpha)
{
	uint32_t out = 0;
	for (int shift = 0; shift < 24; shift += 8)
	{
		const unsigned a = (under >> shift) & 0xff, b = (over >> shift) & 0xff;
		// Adding 127 rounds to the nearest: black under 255 at alpha 128 gives (32640 + 127) / 255
		// = 128.
		out |= ((a * (255 - alpha) + b * alpha + 127) / 255) << shift;
	}
	return out;
}

void draw_glyph(void *param, host_canvas *canvas, int x, int y, uint32_t ch, uint32_t color)
{
	debugwin_font *font = static_cast<debugwin_font *>(param);
	const glyph &g = glyph_of(font, ch);
	for (int row = 0; row < font->height; row++)
	{
		const int py = y + row;
		if (py < canvas->clip.top || py >= canvas->clip.bottom || py < 0 || py >= canvas->height)
			continue;
		for (int col = 0; col < g.width; col++)
		{
			const int px = x + g.xoffs + col;
			const unsigned a = g.alpha[size_t(row) * size_t(g.width) + size_t(col)];
			if (a == 0 || px < canvas->clip.left || px >= canvas->clip.right || px < 0 || px >= canvas->width)
				continue;
			uint32_t &pixel = canvas->pixels[size_t(py) * size_t(canvas->pitch) + size_t(px)];
			pixel = a == 255 ? color : blend(pixel, color, a);
		}
	}
}

} // namespace

int debugwin_font_pixels(int points)
{
	// Adding 36, half of 72, does the rounding: 8 points give 804 / 72 = 11 pixels.
	return (points * 96 + 36) / 72;
}

bool debugwin_font_create(debugwin_font *font, const char *name, int pixel_height)
{
	font->font = render_font_alloc(name != nullptr && *name != 0 ? name : nullptr);
	if (font->font == nullptr)
		return false;
	font->height = std::max(pixel_height, 4);
	float widest = 0;
	for (unicode_char ch = 0x20; ch < 0x7f; ch++)
		widest = std::max(widest, render_font_get_char_width(font->font, float(font->height), 1.0f, ch));
	font->cells.char_width = std::max(1, int(std::ceil(widest)));
	font->cells.char_height = font->height;
	// The cells point back at the font, so the record must stay at its address while in use.
	font->cells.param = font;
	font->cells.draw_glyph = draw_glyph;
	font->glyphs = new glyph_map();
	return true;
}

void debugwin_font_destroy(debugwin_font *font)
{
	delete static_cast<glyph_map *>(font->glyphs);
	font->glyphs = nullptr;
	if (font->font != nullptr)
		render_font_free(font->font);
	font->font = nullptr;
}
