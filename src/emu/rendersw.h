// rendersw.h - the software rasteriser: a render target's primitive list
// (lines and quads, render.h) drawn into a block of memory.
//
// One body of drawing code, instantiated per destination pixel layout and
// per variant: the reading variant blends with what the block holds, the
// write-only variant never reads the block (every destination channel counts
// as 0, alpha >= 0.5 counts as opaque and below it as invisible). Pixel
// (x, y) is the 16- or 32-bit word at base + y * pitch + x; everything is
// clipped to 0 <= x < width, 0 <= y < height.
//
// Texel centres, one rule for both samplers: a pixel's centre is mapped into
// the texture, where texel n covers n to n + 1 and has its centre at
// n + 0.5. The nearest sampler (the renderers) draws the texel containing
// that point; the bilinear one (snapshots and movies) filters between the
// four texel centres around it, an edge texel standing in for a missing
// neighbour. Either way a texture mapped 1:1 onto pixels is copied exactly.
// A quad whose bounds are not whole pixels can reach half a pixel past its
// texture at an edge: such samples take the edge texel.
//
// The caller holds the list's lock. The only error is a textured quad whose
// texture format and blend mode have no routine: the fatal error "Unknown
// texformat(%d)/blendmode(%d) combo\n", raised before anything of it is drawn.
#pragma once

#include "emu/render.h"

#include <cstdint>

/* ----- pixel layouts: each channel's bit position and lost low bits ----- */

struct xrgb8888
{
	typedef uint32_t pixel;
	static constexpr int red_pos = 16, green_pos = 8, blue_pos = 0;
	static constexpr int red_shift = 0, green_shift = 0, blue_shift = 0;
};

struct xbgr8888
{
	typedef uint32_t pixel;
	static constexpr int red_pos = 0, green_pos = 8, blue_pos = 16;
	static constexpr int red_shift = 0, green_shift = 0, blue_shift = 0;
};

struct rgb565
{
	typedef uint16_t pixel;
	static constexpr int red_pos = 11, green_pos = 5, blue_pos = 0;
	static constexpr int red_shift = 3, green_shift = 2, blue_shift = 3;
};

struct rgb555
{
	typedef uint16_t pixel;
	static constexpr int red_pos = 10, green_pos = 5, blue_pos = 0;
	static constexpr int red_shift = 3, green_shift = 3, blue_shift = 3;
};

// The variant: Reading is true for the reading variant.
constexpr bool SOFT_RASTER_READING = true;
constexpr bool SOFT_RASTER_WRITE_ONLY = false;

/* ----- drawing ----- */

// Every primitive from first on, in list order; Bilinear filters textures
// and adds ARGB32 textures without weighting them by their alpha (the
// snapshot and movie rules; instantiated for xrgb8888 reading only).
template<class Layout, bool Reading, bool Bilinear = false>
void soft_raster_draw_list(const render_primitive *first, void *base, int32_t width, int32_t height, int32_t pitch);

// A line primitive: one-pixel or antialiased, added to the destination.
template<class Layout, bool Reading>
void soft_raster_line(const render_primitive *prim, void *base, int32_t width, int32_t height, int32_t pitch);
// A quad without texture: filled, opaque or alpha-blended.
template<class Layout, bool Reading>
void soft_raster_rect(const render_primitive *prim, void *base, int32_t width, int32_t height, int32_t pitch);
// A textured quad.
template<class Layout, bool Reading, bool Bilinear = false>
void soft_raster_quad(const render_primitive *prim, void *base, int32_t width, int32_t height, int32_t pitch);

#define SOFT_RASTER_DECLARE(layout, reading) \
	extern template void soft_raster_draw_list<layout, reading, false>(const render_primitive *, void *, int32_t, int32_t, int32_t); \
	extern template void soft_raster_line<layout, reading>(const render_primitive *, void *, int32_t, int32_t, int32_t); \
	extern template void soft_raster_rect<layout, reading>(const render_primitive *, void *, int32_t, int32_t, int32_t); \
	extern template void soft_raster_quad<layout, reading, false>(const render_primitive *, void *, int32_t, int32_t, int32_t);

SOFT_RASTER_DECLARE(xrgb8888, true)
SOFT_RASTER_DECLARE(xrgb8888, false)
SOFT_RASTER_DECLARE(xbgr8888, true)
SOFT_RASTER_DECLARE(xbgr8888, false)
SOFT_RASTER_DECLARE(rgb565, true)
SOFT_RASTER_DECLARE(rgb565, false)
SOFT_RASTER_DECLARE(rgb555, true)
SOFT_RASTER_DECLARE(rgb555, false)
#undef SOFT_RASTER_DECLARE
extern template void soft_raster_draw_list<xrgb8888, true, true>(const render_primitive *, void *, int32_t, int32_t, int32_t);
extern template void soft_raster_quad<xrgb8888, true, true>(const render_primitive *, void *, int32_t, int32_t, int32_t);
