// PowerVR2 texture sampling, pixel blending, the software render of a captured
// display list and its tile write-back into the frame buffer.
//
// A write to STARTRENDER (dc_pvr.cpp) runs pvr_render: the list buffer built
// for PARAM_BASE is drawn into the accumulation bitmap (background first, then
// every closed strip as triangles, depth-tested on the largest w), then the
// tiles the region array lists are packed into video RAM at FB_W_SOF1.
//
// Texel routines read texture memory (the area at 0x04000000) and wrap inside
// it; palette formats read the palette RAM words of the register file.
#pragma once

#include "drux/video/dc_pvr.h"

#include <array>

// Blend routines by (source instruction x 8 + destination instruction).
extern const std::array<ta_blend_fn, 64> pvr_blend_table;

// Byte offset of the largest mipmap level by U size code, per texel class.
extern const uint32_t pvr_mipmap_offset_16bit[8];
extern const uint32_t pvr_mipmap_offset_8bit[8];
extern const uint32_t pvr_mipmap_offset_4bit[8];
extern const uint32_t pvr_mipmap_offset_vq[8];

// Edge values of one side of a half-triangle: x, w, U, V.
struct pvr_edge
{
	float x, w, u, v;
};

// Draws the lines from y0 to y1 of one half-triangle into the bitmap: left and
// right edges start at l and r and move by dl and dr per line.
void pvr_render_span(bitmap_t *bitmap, const ta_texture *ti, float y0, float y1, pvr_edge l, pvr_edge r,
                     pvr_edge dl, pvr_edge dr);

// Draws one triangle with the strip's texture.
void pvr_render_triangle(bitmap_t *bitmap, const ta_texture *ti, const ta_vertex *v0, const ta_vertex *v1,
                         const ta_vertex *v2);

// Packs the tiles the region array lists from the accumulation bitmap into
// the frame buffer.
void pvr_accumulationbuffer_to_framebuffer(address_space *space);
