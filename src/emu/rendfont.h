// rendfont.h - bitmap fonts for the text the core draws: BDF files on the
// "fontpath" search path, their cached binary copies, and the built-in font.
//
// A BDF file is parsed once; the font is then written beside it as a cached
// copy (the name with its last character lowered by 3: ui.bdf gives ui.bdc)
// tied to it by a hash of its first 1,024 bytes and its size, which later
// runs load instead. Glyph bitmaps and textures are made on first use.
// Fonts are process-wide and live in the global resource pool.
//
// Cached file (big-endian): "font", hash (u32), height (u16), y offset
// (s16), character count N (u32); N entries of code, advance width, x
// offset (s16), y offset (s16), bitmap width, bitmap height (u16 each but
// the offsets); then each glyph's pixels one bit each, most significant
// first, rows unpadded, the glyph's last byte padded with zero bits.
#pragma once

#include "emu/render.h"
#include "lib/util/unicode.h"

#include <cstdint>

struct _render_font_char
{
	int32_t          width;      // advance, in pixels at the font's height
	int32_t          xoffs;      // bitmap offset from the origin
	int32_t          yoffs;
	int32_t          bmwidth;
	int32_t          bmheight;
	const char *     rawdata;    // first hex row (BDF) or first byte of bits (cached); null: none
	bitmap_t *       bitmap;     // ARGB32, bmwidth x font height, made on first use
	render_texture * texture;
};
typedef _render_font_char render_font_char;

enum
{
	FONT_FORMAT_NONE   = 0,
	FONT_FORMAT_TEXT   = 1,   // parsed BDF text
	FONT_FORMAT_CACHED = 2    // cached binary copy (or the built-in font)
};

struct _render_font
{
	int32_t            format;
	int32_t            height;       // cell height in pixels
	int32_t            yoffs;        // cell offset from the baseline
	float              scale;        // 1 / height
	render_font_char * pages[256];   // 256 glyphs each, by code >> 8
	char *             rawdata;
	uint64_t           rawsize;      // of the BDF file
};
typedef _render_font render_font;

// The named font (null: none), or the built-in font when it cannot be read.
render_font *render_font_alloc(const char *filename);
void render_font_free(render_font *font);

// True when the font has a glyph for the character (a non-zero advance).
bool render_font_has_char(const render_font *font, unicode_char ch);

// Widths at the given cell height, stretched horizontally by aspect.
float render_font_get_char_width(render_font *font, float height, float aspect, unicode_char ch);
float render_font_get_string_width(render_font *font, float height, float aspect, const char *string);
// An invalid sequence ends the text; characters past 0xFFFF measure nothing.
float render_font_get_utf8_string_width(render_font *font, float height, float aspect, const char *utf8string);

// Moves bounds' x0 by the glyph's offset and completes it to the glyph's
// extent from its y0; the glyph's texture, or null when it has no bitmap.
render_texture *render_font_get_char_texture(render_font *font, float height, float aspect, unicode_char ch,
                                             prim_bounds *bounds);
// Sets bounds to the glyph's pixel extent at that size and, when the glyph
// has a bitmap and dest is large enough, draws it into dest's top left.
void render_font_scale_char_into_bitmap(render_font *font, bitmap_t *dest, float height, float aspect,
                                        unicode_char ch, rectangle *bounds);
