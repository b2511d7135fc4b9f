// drawgfx.h - graphics elements, the blitters that draw their characters,
// and the bitmap copies drivers compose their screens with.
//
// A gfx_layout says where each bit of a character lies in the source data;
// a gfx_element holds every character of one layout over one block of data,
// decoded lazily into one pen byte per pixel (raw layouts are read in place,
// two 4-bit pixels per byte when they have four planes or fewer). Each
// character has a dirty byte and, with 32 pens or fewer, a pen-usage mask
// that lets the blitters skip wholly transparent characters and draw wholly
// opaque ones without per-pixel tests.
//
// Blitters: D destination (16 or 32 bits per pixel), C clip (null: the
// destination's clip rectangle), E element, c code (taken modulo the
// character count), k colour code (modulo the colour count; the raw members
// add it to each pixel instead), fx/fy flips, x/y the character's top left.
// Zoomed members take 16.16 scale factors next, priority members a priority
// bitmap (8 bits, destination coordinates) and mask next. A pixel drawn by a
// priority member is written only when bit (P & 31) of the mask is clear,
// bit 31 being forced on, and its priority byte P becomes 31 either way.
// An element without characters, or without colour codes for the members
// that reduce colours, is not drawn.
#pragma once

#include "lib/util/bitmap.h"

#include <cstdint>

class running_machine;

/* ----- layouts ----- */

#define MAX_GFX_PLANES   8
#define MAX_GFX_SIZE     32        // inline offset entries
#define MAX_ABS_GFX_SIZE 1024      // offset entries after scaling

// Entry 0 of planeoffset: the source already holds the pixels.
#define GFX_RAW_LAYOUT 0x12345678

// A total or offset given as numerator / denominator of the region's
// length in bits, plus an offset in bits 0-22 (offsets only).
#define GFX_REGION_FRACTION(num, den) \
	(0x80000000u | ((uint32_t(num) & 0x0f) << 27) | ((uint32_t(den) & 0x0f) << 23))
#define GFX_IS_FRACTION(value)  (((value) & 0x80000000u) != 0)
#define GFX_FRACTION_NUM(value) (((value) >> 27) & 0x0f)
#define GFX_FRACTION_DEN(value) (((value) >> 23) & 0x0f)
#define GFX_FRACTION_OFFSET(value) ((value) & 0x007fffff)

// Bit offset n is bit 0x80 >> (n & 7) of byte n >> 3. Plane 0 gives the
// pen's most significant bit.
struct gfx_layout
{
	uint16_t        width;
	uint16_t        height;
	uint32_t        total;                       // characters, or a region fraction
	uint16_t        planes;                      // 1 to 8
	uint32_t        planeoffset[MAX_GFX_PLANES];
	uint32_t        xoffset[MAX_GFX_SIZE];
	uint32_t        yoffset[MAX_GFX_SIZE];
	uint32_t        charincrement;               // bits
	const uint32_t *ext_xoffset;                 // width entries in place of xoffset, or null
	const uint32_t *ext_yoffset;                 // height entries in place of yoffset, or null
};

// One entry of a machine configuration's decode list; a null layout ends it.
struct gfx_decode_entry
{
	const char *       region;       // null: the element has no source data
	uint32_t           start;        // byte offset in the region
	const gfx_layout * layout;
	uint16_t           color_base;   // pen of colour code 0
	uint16_t           color_count;  // colour codes
	uint8_t            x_scale;      // 0 means 1
	uint8_t            y_scale;
};

/* ----- elements ----- */

#define GFX_PACKED_4BPP      0x01    // two pixels per byte, the low nibble left
#define GFX_PIXELS_NOT_OWNED 0x02    // pixels are the source data

struct gfx_element
{
	uint16_t         width, height;           // the drawn window of each character
	uint16_t         start_x, start_y;        // its top left inside the character
	uint16_t         full_width, full_height; // the decoded character
	uint8_t          flags;
	uint32_t         char_count;
	uint32_t         color_base;
	uint16_t         color_depth;             // 1 << planes
	uint16_t         color_step;              // pens from one colour code to the next
	uint32_t         color_count;
	uint32_t *       pen_usage;               // per character, or null above 32 pens
	uint8_t *        pixels;
	uint32_t         row_stride;
	uint32_t         char_stride;
	const uint8_t *  source;                  // undecoded data, or null
	uint8_t *        dirty;                   // per character; non-zero: decode first
	uint32_t         dirty_serial;            // counts the marks
	running_machine *machine;
	gfx_layout       layout;                  // the element's own copy
};

// Builds slot n of machine->gfx from entry n of the decode list.
void gfx_init_elements(running_machine *machine);

// A new element in the machine's pool with every character dirty; decodes
// nothing.
gfx_element *gfx_element_alloc(running_machine *machine, const gfx_layout *gl, const uint8_t *srcdata,
                               uint32_t total_colors, uint32_t color_base);

// Decodes a character now (raw characters only get their pen usage) and
// clears its dirty byte. Codes past the last character are ignored.
void gfx_element_decode(const gfx_element *gfx, uint32_t code);

// Frees the element and its arrays; null is accepted.
void gfx_element_free(gfx_element *gfx);

// Makes a caller-owned record describe one character of width x height
// pens at base, rows rowbytes apart, for drawing a buffer through the
// blitters.
void gfx_element_build_temporary(gfx_element *gfx, running_machine *machine, uint8_t *base, uint32_t width,
                                 uint32_t height, uint32_t rowbytes, uint32_t color_base, uint32_t color_granularity,
                                 uint32_t flags);

inline void gfx_element_mark_dirty(gfx_element *gfx, uint32_t code)
{
	if (code < gfx->char_count)
	{
		gfx->dirty[code] = 1;
		gfx->dirty_serial++;
	}
}

// The first pixel of the character's drawn window, decoded first when dirty.
// The code must be below the character count.
inline const uint8_t *gfx_element_get_data(const gfx_element *gfx, uint32_t code)
{
	if (gfx->dirty[code])
		gfx_element_decode(gfx, code);
	return gfx->pixels + code * gfx->char_stride + gfx->start_y * gfx->row_stride + gfx->start_x;
}

/* ----- alpha ----- */

inline uint32_t alpha_blend_rgb15(uint32_t d, uint32_t s, uint8_t level)
{
	const uint32_t inv = 256 - level;
	return ((((d & 0x7c00) * inv + (s & 0x7c00) * level) >> 8) & 0x7c00) |
	       ((((d & 0x03e0) * inv + (s & 0x03e0) * level) >> 8) & 0x03e0) |
	       ((((d & 0x001f) * inv + (s & 0x001f) * level) >> 8) & 0x001f);
}

inline uint32_t alpha_blend_rgb32(uint32_t d, uint32_t s, uint8_t level)
{
	const uint32_t inv = 256 - level;
	return ((((d & 0xff0000) * inv + (s & 0xff0000) * level) >> 8) & 0xff0000) |
	       ((((d & 0x00ff00) * inv + (s & 0x00ff00) * level) >> 8) & 0x00ff00) |
	       ((((d & 0x0000ff) * inv + (s & 0x0000ff) * level) >> 8) & 0x0000ff);
}

/* ----- blitters ----- */

// Pen modes of the drawing-mode tables.
#define DRAWMODE_NONE   0
#define DRAWMODE_SOURCE 1
#define DRAWMODE_SHADOW 2

void gfx_draw_opaque(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx, uint32_t code, uint32_t color,
                     int flipx, int flipy, int32_t destx, int32_t desty);
// A pen above 255 draws opaque.
void gfx_draw_transparent_pen(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx, uint32_t code,
                              uint32_t color, int flipx, int flipy, int32_t destx, int32_t desty, uint32_t transpen);
void gfx_draw_transparent_pen_raw(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx, uint32_t code,
                                  uint32_t color, int flipx, int flipy, int32_t destx, int32_t desty,
                                  uint32_t transpen);
// Bit p of the mask set: pixel value p is not drawn.
void gfx_draw_transparent_mask(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx, uint32_t code,
                               uint32_t color, int flipx, int flipy, int32_t destx, int32_t desty,
                               uint32_t transmask);
// Mode 1 draws the pen, other non-zero modes shadow the destination through
// the shadow table (a 32-bit pixel by its 15-bit colour).
void gfx_draw_transparent_table(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx, uint32_t code,
                                uint32_t color, int flipx, int flipy, int32_t destx, int32_t desty,
                                const uint8_t *pentable, const uint32_t *shadowtable);
// Blends the pen over the destination with weight alpha & 0xff; 255 draws
// as the transparent-pen member.
void gfx_draw_alpha(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx, uint32_t code, uint32_t color,
                    int flipx, int flipy, int32_t destx, int32_t desty, uint32_t transpen, uint32_t alpha);

void gfx_draw_zoom_opaque(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx, uint32_t code,
                          uint32_t color, int flipx, int flipy, int32_t destx, int32_t desty, uint32_t scalex,
                          uint32_t scaley);
void gfx_draw_zoom_transparent_pen(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx, uint32_t code,
                                   uint32_t color, int flipx, int flipy, int32_t destx, int32_t desty,
                                   uint32_t scalex, uint32_t scaley, uint32_t transpen);
void gfx_draw_zoom_transparent_pen_raw(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx,
                                       uint32_t code, uint32_t color, int flipx, int flipy, int32_t destx,
                                       int32_t desty, uint32_t scalex, uint32_t scaley, uint32_t transpen);
void gfx_draw_zoom_transparent_mask(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx, uint32_t code,
                                    uint32_t color, int flipx, int flipy, int32_t destx, int32_t desty,
                                    uint32_t scalex, uint32_t scaley, uint32_t transmask);
void gfx_draw_zoom_transparent_table(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx, uint32_t code,
                                     uint32_t color, int flipx, int flipy, int32_t destx, int32_t desty,
                                     uint32_t scalex, uint32_t scaley, const uint8_t *pentable,
                                     const uint32_t *shadowtable);
void gfx_draw_zoom_alpha(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx, uint32_t code,
                         uint32_t color, int flipx, int flipy, int32_t destx, int32_t desty, uint32_t scalex,
                         uint32_t scaley, uint32_t transpen, uint32_t alpha);

void gfx_draw_priority_opaque(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx, uint32_t code,
                              uint32_t color, int flipx, int flipy, int32_t destx, int32_t desty,
                              bitmap_t *priority, uint32_t pmask);
void gfx_draw_priority_transparent_pen(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx,
                                       uint32_t code, uint32_t color, int flipx, int flipy, int32_t destx,
                                       int32_t desty, bitmap_t *priority, uint32_t pmask, uint32_t transpen);
void gfx_draw_priority_transparent_pen_raw(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx,
                                           uint32_t code, uint32_t color, int flipx, int flipy, int32_t destx,
                                           int32_t desty, bitmap_t *priority, uint32_t pmask, uint32_t transpen);
void gfx_draw_priority_transparent_mask(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx,
                                        uint32_t code, uint32_t color, int flipx, int flipy, int32_t destx,
                                        int32_t desty, bitmap_t *priority, uint32_t pmask, uint32_t transmask);
// A shadow is applied only where bit 7 of P is clear, and then sets it, so
// that no pixel is shadowed twice.
void gfx_draw_priority_pen_table(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx, uint32_t code,
                                 uint32_t color, int flipx, int flipy, int32_t destx, int32_t desty,
                                 bitmap_t *priority, uint32_t pmask, const uint8_t *pentable,
                                 const uint32_t *shadowtable);
void gfx_draw_priority_alpha(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx, uint32_t code,
                             uint32_t color, int flipx, int flipy, int32_t destx, int32_t desty, bitmap_t *priority,
                             uint32_t pmask, uint32_t transpen, uint32_t alpha);

void gfx_draw_priority_zoom_opaque(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx, uint32_t code,
                                   uint32_t color, int flipx, int flipy, int32_t destx, int32_t desty,
                                   uint32_t scalex, uint32_t scaley, bitmap_t *priority, uint32_t pmask);
void gfx_draw_priority_zoom_transparent_pen(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx,
                                            uint32_t code, uint32_t color, int flipx, int flipy, int32_t destx,
                                            int32_t desty, uint32_t scalex, uint32_t scaley, bitmap_t *priority,
                                            uint32_t pmask, uint32_t transpen);
void gfx_draw_zoom_priority_transparent_pen_raw(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx,
                                                uint32_t code, uint32_t color, int flipx, int flipy, int32_t destx,
                                                int32_t desty, uint32_t scalex, uint32_t scaley,
                                                bitmap_t *priority, uint32_t pmask, uint32_t transpen);
void gfx_draw_priority_zoom_transparent_mask(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx,
                                             uint32_t code, uint32_t color, int flipx, int flipy, int32_t destx,
                                             int32_t desty, uint32_t scalex, uint32_t scaley, bitmap_t *priority,
                                             uint32_t pmask, uint32_t transmask);
void gfx_draw_zoom_priority_pen_table(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx,
                                      uint32_t code, uint32_t color, int flipx, int flipy, int32_t destx,
                                      int32_t desty, uint32_t scalex, uint32_t scaley, bitmap_t *priority,
                                      uint32_t pmask, const uint8_t *pentable, const uint32_t *shadowtable);
void gfx_draw_priority_zoom_alpha(bitmap_t *dest, const rectangle *clip, const gfx_element *gfx, uint32_t code,
                                  uint32_t color, int flipx, int flipy, int32_t destx, int32_t desty,
                                  uint32_t scalex, uint32_t scaley, bitmap_t *priority, uint32_t pmask,
                                  uint32_t transpen, uint32_t alpha);

// Priority bitmaps grow, keeping their bytes, to cover a destination of
// width x height pixels (one that does not own its pixels is left as it is;
// the blitters then draw only where it reaches).
void gfx_priority_bitmap_fit(bitmap_t *priority, int32_t width, int32_t height);

/* ----- scanlines (no clipping; 16-bit bitmaps or else 32-bit) ----- */

// Pixel i is pens[src[i]], or src[i] itself without pens.
void bitmap_draw_scanline8(bitmap_t *bitmap, int32_t x, int32_t y, int32_t length, const uint8_t *src,
                           const uint32_t *pens);
void bitmap_draw_scanline16(bitmap_t *bitmap, int32_t x, int32_t y, int32_t length, const uint16_t *src,
                            const uint32_t *pens);
void bitmap_draw_scanline32(bitmap_t *bitmap, int32_t x, int32_t y, int32_t length, const uint32_t *src,
                            const uint32_t *pens);
void bitmap_extract_scanline(const bitmap_t *bitmap, int32_t x, int32_t y, int32_t length, uint8_t *dst);
void bitmap_extract_scanline16(const bitmap_t *bitmap, int32_t x, int32_t y, int32_t length, uint16_t *dst);
void bitmap_extract_scanline32(const bitmap_t *bitmap, int32_t x, int32_t y, int32_t length, uint32_t *dst);

/* ----- bitmap copies (source and destination of one depth: 8, 16 or else 32 bits) ----- */

// The whole source with its top left at (destx, desty), mirrored as asked,
// inside the clip (null: the destination's).
void bitmap_copy_flip_scroll(bitmap_t *dest, const bitmap_t *src, int flipx, int flipy, int32_t destx,
                             int32_t desty, const rectangle *clip);
void bitmap_copy_offset(bitmap_t *dest, const bitmap_t *src, int32_t destx, int32_t desty, const rectangle *clip);
// Source pixels equal to transparent are left out; a value the depth cannot
// hold copies everything.
void bitmap_copy_flip_transparent(bitmap_t *dest, const bitmap_t *src, int flipx, int flipy, int32_t destx,
                                  int32_t desty, const rectangle *clip, uint32_t transparent);

// Rotate-and-zoom in 16.16: destination (0, 0) reads source (startx, starty);
// a destination step right adds (incxx, incxy), a step down (incyx, incyy).
// With wraparound the source repeats (exactly for power-of-two sizes).
void bitmap_copy_roz(bitmap_t *dest, const rectangle *clip, const bitmap_t *src, uint32_t startx, uint32_t starty,
                     int32_t incxx, int32_t incxy, int32_t incyx, int32_t incyy, int wraparound);
void bitmap_copy_roz_transparent(bitmap_t *dest, const rectangle *clip, const bitmap_t *src, uint32_t startx,
                                 uint32_t starty, int32_t incxx, int32_t incxy, int32_t incyx, int32_t incyy,
                                 int wraparound, uint32_t transparent);

// Wrap-around scrolling: rowscroll holds numrows horizontal scrolls of
// equal row strips, colscroll numcols vertical scrolls of column strips;
// with both counts 0 the source is copied once at (0, 0). Both counts above
// 1 draw nothing.
void bitmap_copy_scroll(bitmap_t *dest, const bitmap_t *src, uint32_t numrows, const int32_t *rowscroll,
                        uint32_t numcols, const int32_t *colscroll, const rectangle *clip);
void bitmap_copy_scroll_transparent(bitmap_t *dest, const bitmap_t *src, uint32_t numrows, const int32_t *rowscroll,
                                    uint32_t numcols, const int32_t *colscroll, const rectangle *clip,
                                    uint32_t transpen);
