// rendutil.cpp - resampling, clipping, line widening and PNG artwork loading.
//
// The resampler works in 20.12 fixed point with integer arithmetic only:
// enlarging is bilinear between the four source pixels around each sample
// point, shrinking weighs every source pixel by the exact area it shares with
// the destination pixel, so glyphs and artwork stay smooth at any size.
#include "emu/rendutil.h"

#include "emu/fileio.h"
#include "emu/machine.h"
#include "lib/util/dynstr.h"
#include "lib/util/png.h"

#include <algorithm>
#include <cmath>
#include <new>

/* ----- resampling ----- */

namespace {

// Tint factors in 8-bit fixed point, where 256 stands for 1.0. The r, g and b factors already
// include the colour's alpha, so store_pixel must not multiply by a again.
struct resample_factors
{
	int32_t a, r, g, b;
};

// The source area's pixel at (x, y), or 0 outside it.
inline uint32_t area_pixel(const bitmap_t *source, const rectangle &sbounds, int64_t x, int64_t y)
{
	// Coordinates count from the area's corner and the max edges are exclusive. Reading 0 outside
	// makes the rim of an enlarged picture fade towards transparent black instead of picking up
	// neighbouring pixels of a larger bitmap.
	if (x < 0 || y < 0 || x >= sbounds.max_x - sbounds.min_x || y >= sbounds.max_y - sbounds.min_y)
		return 0;
	return *bitmap_addr32(source, int(y) + sbounds.min_y, int(x) + sbounds.min_x);
}

// Scales the channels by the colour, lets the destination show through where
// alpha is below 1, and stores the low byte of each.
inline void store_pixel(uint32_t *dest, uint32_t a, uint32_t r, uint32_t g, uint32_t b, const resample_factors &f)
{
	int64_t na = (int64_t(a) * f.a) >> 8;
	int64_t nr = (int64_t(r) * f.r) >> 8;
	int64_t ng = (int64_t(g) * f.g) >> 8;
	int64_t nb = (int64_t(b) * f.b) >> 8;
	// The share kept depends on the tint's alpha alone; the source pixel's own alpha is stored but
	// does not blend here. With f.a = 128 and a white tint, red 200 over a destination red of 100
	// gives 100 + 50 = 150. At 256 the destination is not read at all.
	if (f.a < 256)
	{
		const uint32_t pix = *dest;
		const int64_t keep = 256 - f.a;
		na += (int64_t(pix >> 24) * keep) >> 8;
		nr += (int64_t((pix >> 16) & 0xff) * keep) >> 8;
		ng += (int64_t((pix >> 8) & 0xff) * keep) >> 8;
		nb += (int64_t(pix & 0xff) * keep) >> 8;
	}
	*dest = (uint32_t(na & 0xff) << 24) | (uint32_t(nr & 0xff) << 16) | (uint32_t(ng & 0xff) << 8) | uint32_t(nb & 0xff);
}

void resample_bilinear(uint32_t *dest, uint32_t drowpixels, uint32_t dwidth, uint32_t dheight, const bitmap_t *source,
                       const rectangle &sbounds, uint32_t dx, uint32_t dy, const resample_factors &f)
{
	for (uint32_t y = 0; y < dheight; y++)
	{
		// Half a step moves to the centre of the destination pixel, and 2048 (half a source pixel)
		// converts that to a distance from source pixel centres. Doubling a picture gives dy =
		// 2048, so row 0 lands at -1024: sy is -1 and fy is 3072, a quarter from outside the area
		// and three quarters from row 0. The value can be negative, hence the signed 64-bit type.
		const int64_t cury = int64_t(dy / 2) - 2048 + int64_t(y) * dy;
		const int64_t sy = cury >> 12;
		const uint32_t fy = uint32_t(cury & 0xfff);
		uint32_t *drow = dest + size_t(y) * drowpixels;
		for (uint32_t x = 0; x < dwidth; x++)
		{
			const int64_t curx = int64_t(dx / 2) - 2048 + int64_t(x) * dx;
			const int64_t sx = curx >> 12;
			const uint32_t fx = uint32_t(curx & 0xfff);

			// clang-format off
			const uint32_t pix[4] = {
				area_pixel(source, sbounds, sx, sy), area_pixel(source, sbounds, sx + 1, sy),
				area_pixel(source, sbounds, sx, sy + 1), area_pixel(source, sbounds, sx + 1, sy + 1)
			};
			// clang-format on
			const uint32_t weight[4] = {
				(4096 - fx) * (4096 - fy), fx * (4096 - fy), (4096 - fx) * fy, fx * fy
			};

			// 255 * 4096 * 4096 still fits 32 bits
			uint32_t sum[4] = { 0, 0, 0, 0 };
			// The four weights add up to 4096 * 4096 = 2^24, so the shift by 24 below brings each
			// sum back to 0..255.
			for (int i = 0; i < 4; i++)
			{
				sum[0] += (pix[i] >> 24) * weight[i];
				sum[1] += ((pix[i] >> 16) & 0xff) * weight[i];
				sum[2] += ((pix[i] >> 8) & 0xff) * weight[i];
				sum[3] += (pix[i] & 0xff) * weight[i];
			}
			store_pixel(&drow[x], sum[0] >> 24, sum[1] >> 24, sum[2] >> 24, sum[3] >> 24, f);
		}
	}
}

// Takes steps of at least 1, since the sums are divided by dx * dy. One side may still be
// enlarged: its step is then below 4096 and a destination pixel covers just part of a source
// pixel.
void resample_average(uint32_t *dest, uint32_t drowpixels, uint32_t dwidth, uint32_t dheight, const bitmap_t *source,
                      const rectangle &sbounds, uint32_t dx, uint32_t dy, const resample_factors &f)
{
	const uint64_t area = uint64_t(dx) * dy;
	for (uint32_t y = 0; y < dheight; y++)
	{
		const uint64_t ystart = uint64_t(y) * dy;
		const uint64_t yend = ystart + dy;
		uint32_t *drow = dest + size_t(y) * drowpixels;
		for (uint32_t x = 0; x < dwidth; x++)
		{
			const uint64_t xstart = uint64_t(x) * dx;
			const uint64_t xend = xstart + dx;
			uint64_t sum[4] = { 0, 0, 0, 0 };

			// Visits the source rows that overlap ystart..yend; the strict comparison leaves out a
			// row that merely touches the end. Shrinking 3 pixels to 2 gives a step of 6144, so
			// pixel 1 spans 6144..12288 and takes 2048 of source pixel 1 and 4096 of source pixel
			// 2.
			for (uint64_t sy = ystart >> 12; (sy << 12) < yend; sy++)
			{
				const uint64_t ycover = std::min(yend, (sy + 1) << 12) - std::max(ystart, sy << 12);
				const uint32_t *srow = bitmap_addr32(source, int(sy) + sbounds.min_y, sbounds.min_x);
				for (uint64_t sx = xstart >> 12; (sx << 12) < xend; sx++)
				{
					// Over one destination pixel the covers add up to exactly area, so a plain
					// colour comes out unchanged.
					const uint64_t cover = ycover * (std::min(xend, (sx + 1) << 12) - std::max(xstart, sx << 12));
					const uint32_t pix = srow[sx];
					sum[0] += (pix >> 24) * cover;
					sum[1] += ((pix >> 16) & 0xff) * cover;
					sum[2] += ((pix >> 8) & 0xff) * cover;
					sum[3] += (pix & 0xff) * cover;
				}
			}
			store_pixel(&drow[x], uint32_t(sum[0] / area), uint32_t(sum[1] / area), uint32_t(sum[2] / area),
			            uint32_t(sum[3] / area), f);
		}
	}
}

} // namespace

// Bad arguments leave dest untouched. An empty source area is accepted: its step is 0, so it goes
// to the bilinear path, where every sample reads as 0.
void render_resample_argb_bitmap_hq(uint32_t *dest, uint32_t drowpixels, uint32_t dwidth, uint32_t dheight,
                                    const bitmap_t *source, const rectangle *orig_sbounds, const prim_color *color)
{
	if (dwidth == 0 || dheight == 0)
		return;
	const rectangle sbounds = (orig_sbounds != nullptr) ? *orig_sbounds : rectangle{ 0, source->width, 0, source->height };
	if (source->bpp != 32 || sbounds.min_x < 0 || sbounds.min_y < 0 || sbounds.max_x < sbounds.min_x ||
	    sbounds.max_y < sbounds.min_y || sbounds.max_x > source->width || sbounds.max_y > source->height)
		return;
	const uint32_t swidth = uint32_t(sbounds.max_x - sbounds.min_x);
	const uint32_t sheight = uint32_t(sbounds.max_y - sbounds.min_y);
	// The shifts by 12 below are done in 32 bits, so the limit may not be raised past 2^20 - 1.
	if (swidth > RESAMPLE_MAX_SIZE || sheight > RESAMPLE_MAX_SIZE || dwidth > RESAMPLE_MAX_SIZE ||
	    dheight > RESAMPLE_MAX_SIZE)
		return;

	// Source pixels per destination pixel in 20.12: 100 to 400 gives 1024, 100 to 50 gives 8192.
	// The division rounds down, so dwidth steps never run past the source area, which
	// resample_average relies on because it reads without a bounds check.
	const uint32_t dx = (swidth << 12) / dwidth;
	const uint32_t dy = (sheight << 12) / dheight;
	const resample_factors f = { int32_t(color->a * 256.0f), int32_t(color->a * color->r * 256.0f),
		                         int32_t(color->a * color->g * 256.0f), int32_t(color->a * color->b * 256.0f) };

	// A side enlarged past 4096 times has a step of 0, which covers no area:
	// it is sampled instead.
	if ((dx <= 4096 && dy <= 4096) || dx == 0 || dy == 0)
		resample_bilinear(dest, drowpixels, dwidth, dheight, source, sbounds, dx, dy, f);
	else
		resample_average(dest, drowpixels, dwidth, dheight, source, sbounds, dx, dy, f);
}

/* ----- clipping ----- */

static int clip_outcode(float x, float y, const prim_bounds *clip)
{
	// Bits 1 and 2 tell of y, 4 and 8 of x. A point exactly on an edge counts as inside, so an end
	// moved onto an edge settles.
	int code = 0;
	if (y > clip->y1)
		code |= 1;
	else if (y < clip->y0)
		code |= 2;
	if (x > clip->x1)
		code |= 4;
	else if (x < clip->x0)
		code |= 8;
	return code;
}

// Returns true when nothing of the line is left to draw; bounds may have been changed by then. On
// false, bounds holds the visible part.
bool render_clip_line(prim_bounds *bounds, const prim_bounds *clip)
{
	// Each pass puts one end on an edge; rounding could in principle undo
	// that, so a line still not settled after many passes counts as outside.
	for (int pass = 0; pass < 16; pass++)
	{
		const int code0 = clip_outcode(bounds->x0, bounds->y0, clip);
		const int code1 = clip_outcode(bounds->x1, bounds->y1, clip);
		if ((code0 | code1) == 0)
			return false;
		// Both ends lie beyond the same edge, so no part can be visible. This test also protects
		// the divisions below: an end with a y bit the other end lacks means the two y values
		// differ, and likewise for x.
		if (code0 & code1)
			return true;

		const int code = (code0 != 0) ? code0 : code1;
		float x, y;
		// One edge is handled per pass, y before x. A line from (0,0) to (10,10) against a clip of
		// 0..5 has code 5 at its far end; cutting at y = 5 gives x = 5 as well, and the next pass
		// accepts it.
		if (code & 3)
		{
			y = (code & 1) ? clip->y1 : clip->y0;
			x = bounds->x0 + (bounds->x1 - bounds->x0) * (y - bounds->y0) / (bounds->y1 - bounds->y0);
		}
		else
		{
			x = (code & 4) ? clip->x1 : clip->x0;
			y = bounds->y0 + (bounds->y1 - bounds->y0) * (x - bounds->x0) / (bounds->x1 - bounds->x0);
		}
		if (code == code0)
		{
			bounds->x0 = x;
			bounds->y0 = y;
		}
		else
		{
			bounds->x1 = x;
			bounds->y1 = y;
		}
	}
	return true;
}

static void texcoord_toward(prim_texcoord *from, const prim_texcoord &to, float t)
{
	from->u += (to.u - from->u) * t;
	from->v += (to.v - from->v) * t;
}

// Returns true, with nothing changed, when the quad lies wholly outside; a quad that just touches
// the clip is kept and may end up with no width or height. Bounds and clip must be ordered, x0 <=
// x1 and y0 <= y1. texcoords may be null.
bool render_clip_quad(prim_bounds *bounds, const prim_bounds *clip, quad_texcoords *texcoords)
{
	if (clip->y0 > bounds->y1 || bounds->y0 > clip->y1 || clip->x0 > bounds->x1 || bounds->x0 > clip->x1)
		return true;

	if (clip->y0 > bounds->y0)
	{
		// The height is above zero here, because clip->y0 is greater than bounds->y0 and no
		// greater than bounds->y1.
		const float t = (clip->y0 - bounds->y0) / (bounds->y1 - bounds->y0);
		bounds->y0 = clip->y0;
		if (texcoords != nullptr)
		{
			texcoord_toward(&texcoords->tl, texcoords->bl, t);
			texcoord_toward(&texcoords->tr, texcoords->br, t);
		}
	}
	if (bounds->y1 > clip->y1)
	{
		// Measured against the quad as already trimmed, matching texcoords that have moved too.
		// For y 0..10 clipped to 2..6, v runs 0..1 at first; the top moves to 0.2, then t = 4 / 8
		// = 0.5 takes the bottom from 1 to 0.6.
		const float t = (bounds->y1 - clip->y1) / (bounds->y1 - bounds->y0);
		bounds->y1 = clip->y1;
		if (texcoords != nullptr)
		{
			texcoord_toward(&texcoords->bl, texcoords->tl, t);
			texcoord_toward(&texcoords->br, texcoords->tr, t);
		}
	}
	if (clip->x0 > bounds->x0)
	{
		const float t = (clip->x0 - bounds->x0) / (bounds->x1 - bounds->x0);
		bounds->x0 = clip->x0;
		if (texcoords != nullptr)
		{
			texcoord_toward(&texcoords->tl, texcoords->tr, t);
			texcoord_toward(&texcoords->bl, texcoords->br, t);
		}
	}
	if (bounds->x1 > clip->x1)
	{
		const float t = (bounds->x1 - clip->x1) / (bounds->x1 - bounds->x0);
		bounds->x1 = clip->x1;
		if (texcoords != nullptr)
		{
			texcoord_toward(&texcoords->tr, texcoords->tl, t);
			texcoord_toward(&texcoords->br, texcoords->bl, t);
		}
	}
	return false;
}

// Each output holds two corners, as (x0, y0) and (x1, y1), on either side of one end of the line.
// They are corner pairs and not ordered rectangles: a line from (0,0) to (10,0) of width 2 gives
// (0,1)-(0,-1) and (10,1)-(10,-1).
void render_line_to_quad(const prim_bounds *bounds, float width, prim_bounds *bounds0, prim_bounds *bounds1)
{
	prim_bounds modbounds = *bounds;
	const float half = width * 0.5f;
	float mx, my;

	if (modbounds.x1 != modbounds.x0 || modbounds.y1 != modbounds.y0)
	{
		const float dx = modbounds.x1 - modbounds.x0;
		const float dy = modbounds.y1 - modbounds.y0;
		// Scales the direction to half the width; swapping its parts and negating one then gives
		// the sideways offset. The branch condition keeps the length from being zero.
		const float scale = float(double(half) / std::sqrt(double(dx) * dx + double(dy) * dy));
		mx = dx * scale;
		my = dy * scale;
	}
	else
	{
		// a point becomes a diagonal of the line's width
		const float t = half * 0.70710677f;
		modbounds.x0 -= 0.5f * t;
		modbounds.y0 -= 0.5f * t;
		modbounds.x1 += 0.5f * t;
		modbounds.y1 += 0.5f * t;
		// The same vector the other branch would compute for these moved ends: t on both axes is a
		// 45 degree step of length half.
		mx = my = t;
	}

	*bounds0 = prim_bounds{ modbounds.x0 - my, modbounds.y0 + mx, modbounds.x0 + my, modbounds.y0 - mx };
	*bounds1 = prim_bounds{ modbounds.x1 - my, modbounds.y1 + mx, modbounds.x1 + my, modbounds.y1 - mx };
}

/* ----- PNG artwork ----- */

// One pixel of an 8-bit image as ARGB; src moves past its samples. Palette
// entries the image lacks are black.
static uint32_t png_pixel(const png_info &png, const uint8_t *&src)
{
	switch (png.color_type)
	{
		case 0:
		{
			const uint32_t grey = *src++;
			return 0xff000000 | (grey << 16) | (grey << 8) | grey;
		}
		case 2:
			// The pointer moves first, so the samples are read at negative offsets.
			src += 3;
			return 0xff000000 | (uint32_t(src[-3]) << 16) | (uint32_t(src[-2]) << 8) | src[-1];
		case 3:
		{
			const uint32_t index = *src++;
			// The transparency table may be shorter than the palette; entries past its end are
			// opaque.
			uint32_t argb = (index < png.num_trans) ? uint32_t(png.trans[index]) << 24 : 0xff000000;
			if (index < png.num_palette)
				argb |= (uint32_t(png.palette[3 * index]) << 16) | (uint32_t(png.palette[3 * index + 1]) << 8) |
				        png.palette[3 * index + 2];
			return argb;
		}
		// Colour type 6, RGB followed by alpha; render_load_png turns away the types not handled
		// here.
		default:
			src += 4;
			return (uint32_t(src[-1]) << 24) | (uint32_t(src[-4]) << 16) | (uint32_t(src[-3]) << 8) | src[-2];
	}
}

// Without alphadest this makes a new bitmap; with it, the picture is merged into that bitmap's
// alpha and the same pointer comes back. The colour picture therefore has to be loaded before its
// alpha picture. A null return leaves alphadest and hasalpha as they were.
static bitmap_t *png_to_bitmap(const png_info &png, bitmap_t *alphadest, bool *hasalpha)
{
	// ANDing every alpha into this keeps 0xff only if all pixels are opaque.
	uint32_t alphas = 0xff;
	bitmap_t *bitmap = alphadest;
	if (bitmap == nullptr)
	{
		if (png.width > 0x7fffffff || png.height > 0x7fffffff)
			return nullptr;
		bitmap = bitmap_create(int(png.width), int(png.height), BITMAP_FORMAT_ARGB32);
	}
	else if (uint32_t(alphadest->width) != png.width || uint32_t(alphadest->height) != png.height ||
	         alphadest->bpp != 32)
		return nullptr;

	const uint8_t *src = png.image;
	for (uint32_t y = 0; y < png.height; y++)
	{
		uint32_t *dst = bitmap_addr32(bitmap, int(y), 0);
		for (uint32_t x = 0; x < png.width; x++)
		{
			const uint32_t pixel = png_pixel(png, src);
			if (alphadest == nullptr)
			{
				dst[x] = pixel;
				alphas &= pixel >> 24;
				continue;
			}
			// the image's brightness becomes the alpha; its own alpha is not used
			uint32_t alpha = pixel & 0xff;
			if (png.color_type != 0)
				alpha = (222 * ((pixel >> 16) & 0xff) + 707 * ((pixel >> 8) & 0xff) + 71 * (pixel & 0xff)) / 1000;
			// The weights above add up to 1000, so white gives 255 and pure green 180. The colour
			// already in the bitmap stays.
			dst[x] = (dst[x] & 0x00ffffff) | (alpha << 24);
			alphas &= alpha;
		}
	}
	if (hasalpha != nullptr)
		*hasalpha = (alphas != 0xff);
	return bitmap;
}

// A null result means failure, and hasalpha is then not written, so callers should set it
// beforehand.
bitmap_t *render_load_png(const char *path, const char *dirname, const char *filename, bitmap_t *alphadest,
                          bool *hasalpha)
{
	dynstr fname;
	dynstr_init(&fname);
	if (dirname != nullptr)
		dynstr_printf(&fname, "%s/%s", dirname, filename);
	else
		dynstr_copy_cstr(&fname, filename);

	voxa_file *file = nullptr;
	const file_error filerr = voxa_file_open(path, dynstr_text(&fname), FOPEN_READ, &file);
	dynstr_destroy(&fname);
	if (filerr != FILERR_NONE)
		return nullptr;

	png_info png;
	corefile *core = voxa_file_core_file(file);
	const png_error pngerr = (core != nullptr) ? png_read_file(core, &png) : PNGERR_FILE_ERROR;
	// Closed before the result is checked, so success and failure both release the file; the steps
	// after this work from png alone.
	voxa_file_close(file);
	if (pngerr != PNGERR_NONE)
		return nullptr;

	bitmap_t *result = nullptr;
	// These checks come before the expansion because png_pixel reads one byte per sample, in rows
	// without interlacing. Depths below 8 are accepted and widened by png_expand_buffer_8bit.
	if (png.bit_depth > 8)
		logerror("%s: Unsupported bit depth %d (8 bit max)\n", filename, png.bit_depth);
	else if (png.interlace_method != 0)
		logerror("%s: Interlace unsupported\n", filename);
	else if (png.color_type != 0 && png.color_type != 2 && png.color_type != 3 && png.color_type != 6)
		logerror("%s: Unsupported color type %d\n", filename, png.color_type);
	else if (png_expand_buffer_8bit(&png) == PNGERR_NONE)
	{
		try
		{
			result = png_to_bitmap(png, alphadest, hasalpha);
		}
		catch (...)
		{
			// An exception from the conversion would skip the png_free below, so the image data is
			// released here before it travels on.
			png_free(&png);
			throw;
		}
	}
	png_free(&png);
	return result;
}
