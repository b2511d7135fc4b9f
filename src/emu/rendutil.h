// rendutil.h - stand-alone routines of the render core: resampling ARGB
// bitmaps, clipping lines and quads, widening a line into a quad, and loading
// PNG artwork into a bitmap or into the alpha channel of one.
#pragma once

#include "emu/render.h"

#include <cstdint>

// Largest source or destination side the resampler's 20.12 fixed point holds;
// larger sizes are not drawn.
#define RESAMPLE_MAX_SIZE ((1u << 20) - 1)

// Fills dwidth x dheight pixels at dest from the source area (null: the whole
// bitmap; maxima exclusive), multiplied by the colour: bilinear when no side
// shrinks, exact area averages otherwise. With alpha below 1 the existing
// pixels show through. Nothing happens for an empty destination, or for an
// area outside the source bitmap.
void render_resample_argb_bitmap_hq(uint32_t *dest, uint32_t drowpixels, uint32_t dwidth, uint32_t dheight,
                                    const bitmap_t *source, const rectangle *sbounds, const prim_color *color);

// True when the line lies wholly outside clip; else its ends are moved onto it.
bool render_clip_line(prim_bounds *bounds, const prim_bounds *clip);
// True when the quad lies wholly outside clip; else it is cut to it, with its
// texture coordinates (when given) cut in proportion.
bool render_clip_quad(prim_bounds *bounds, const prim_bounds *clip, quad_texcoords *texcoords);
// The two edges (each two points) of the quad that draws the line.
void render_line_to_quad(const prim_bounds *bounds, float width, prim_bounds *bounds0, prim_bounds *bounds1);

// Reads dirname\filename (or filename) on the search path of the option: a
// new ARGB32 bitmap, or, given alphadest of the image's size, alphadest with
// only its alpha replaced from the image's brightness. hasalpha (optional) is
// set when some alpha written is not 255. Null for a missing or unreadable
// file, an unsupported form (logged) or a size mismatch.
bitmap_t *render_load_png(const char *path, const char *dirname, const char *filename, bitmap_t *alphadest,
                          bool *hasalpha);
