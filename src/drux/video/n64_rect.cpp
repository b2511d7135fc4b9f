// n64_rect.cpp - RDP rectangles: textured rectangles in one- and two-cycle
// mode (through texture unit, combiner, depth test and blender) and in copy
// mode (texels written straight), fill rectangles in fill mode (the fill
// colour written straight) and through the combiner and blender.
//
// 32-bit colour images take 4 bytes a pixel; copy mode writes the texel and
// fill mode the whole fill colour there. Pixels whose colour or depth address
// falls outside RDRAM are dropped.
#include "drux/video/n64_pixel.h"

#include "emu/emucore.h"

namespace N64 {
namespace RDP {

namespace {

// Textured rectangles in fill mode and fill rectangles in copy mode: not
// drawn.
void unsupported_cycle(int32_t cycle)
{
	n64_log_once(N64_LOG_RDP_RECT_CYCLE, "Unsupported cycle type for Textured Rectangle: %d\n", cycle);
}

} // namespace

// Cycle types 0 and 1 go through the combiner and blender, 2 copies texels and 3 draws nothing;
// the area is charged before the choice, so an undrawn rectangle costs the same.
void Processor::DrawTexturedRectangle(const TexRectangle &rect)
{
	charge_area(rect.xh >> 2, rect.yh >> 2, rect.xl >> 2, rect.yl >> 2);
	const int32_t cycle = m_other_modes.cycle_type;
	if (cycle < 2)
		DrawTexRectCycle(rect);
	else if (cycle == 2)
		DrawTexRectCopy(rect);
	else
		unsupported_cycle(cycle);
}

void Processor::DrawFillRectangle(const FillRectangle &rect)
{
	charge_area(rect.xh >> 2, rect.yh >> 2, rect.xl >> 2, rect.yl >> 2);
	const int32_t cycle = m_other_modes.cycle_type;
	if (cycle < 2)
		DrawFillRectCycle(rect);
	else if (cycle == 3)
		DrawFillRectFill(rect);
	else
		unsupported_cycle(cycle);
}

void Processor::DrawTexRectCycle(const TexRectangle &rect)
{
	// Corners carry two fraction bits, and here xl and yl are exclusive ends. A reversed or empty
	// width becomes one column, and a fraction of 3 takes in one more pixel: xh = 40 and xl = 43
	// both give 10, xl then becomes 11 and 12, so columns 10 and 11 are drawn.
	int32_t xh = rect.xh >> 2, xl = rect.xl >> 2, yh = rect.yh >> 2, yl = rect.yl >> 2;
	if (xh >= xl)
		xl = xh + 1;
	if ((rect.xl & 3) == 3)
		xl++;
	// Equal rows are widened, but a yl smaller than yh is left alone and the row loop then does
	// not run.
	if (yh == yl)
		yl = yh + 1;
	if ((rect.yl & 3) == 3)
		yl++;

	const uint32_t tile1 = rect.tilenum & 7, tile2 = (tile1 + 1) & 7;
	ComputeClampDiffs(tile1);
	// A rectangle brings no shade, so a combiner set to read it gets 0 and not the colour of an
	// earlier triangle.
	m_shade_color.c = 0;

	// The steps have five more fraction bits than s and t; dropping them gives both one scale. A
	// step of 1024 becomes 32, one texel per pixel.
	const int16_t dsdx = int16_t(rect.dsdx >> 5), dtdy = int16_t(rect.dtdy >> 5);
	uint16_t s = uint16_t(rect.s), t = uint16_t(rect.t);
	if (yh < m_scissor.yh)
	{
		// Rows cut off by the scissor still count for the texture: with yh = 2, a scissor top of
		// 10 and dtdy = 32, t moves on by 256. It must be done before yh is overwritten.
		t = uint16_t(t + (m_scissor.yh - yh) * dtdy);
		yh = m_scissor.yh;
	}
	if (yl > m_scissor.yl)
		yl = m_scissor.yl;
	if (xh < m_scissor.xh)
	{
		s = uint16_t(s + (m_scissor.xh - xh) * dsdx);
		xh = m_scissor.xh;
	}
	if (xl > m_scissor.xl)
		xl = m_scissor.xl;

	const bool two = m_other_modes.cycle_type == 1;
	// Covers both later uses of zp, the test and the store, so neither can run on a reference that
	// depth_pixel has not filled.
	const bool ztest = m_other_modes.z_compare_en, zused = ztest || m_other_modes.z_update_en;
	// There is no depth slope: the primitive depth serves the whole rectangle.
	const uint32_t sz = uint32_t(m_misc_state.m_primitive_z) << 3, dzpix = m_misc_state.m_primitive_delta_z;
	uint16_t tr = t;
	for (int32_t y = yh; y < yl; y++, tr = uint16_t(tr + dtdy))
	{
		uint16_t sc = s;
		const uint32_t rowbase = uint32_t(y) * m_misc_state.m_fb_width;
		for (int32_t x = xh; x < xl; x++, sc = uint16_t(sc + dsdx))
		{
			const uint32_t n = rowbase + uint32_t(x);
			PixelRef px;
			DepthRef zp;
			if (!color_pixel(n, px) || (zused && !depth_pixel(n, zp)))
				continue;
			m_misc_state.m_curpixel_cvg = 8;
			// The 16-bit counters wrap and are read back as signed, so 0xFFE0 is -32. With flip
			// the row counter feeds s and the column counter feeds t.
			const int32_t fs = int16_t(rect.flip ? tr : sc), ft = int16_t(rect.flip ? sc : tr);
			m_texel0_color.c = TexPipeFetch(fs, ft, tile1);
			if (two)
				m_texel1_color.c = TexPipeFetch(fs, ft, tile2);
			uint32_t c1, c2;
			combine_pixel(c1, c2, 0);
			if (ztest && !depth_test(px, zp, sz, dzpix))
				continue;
			// Depth is stored only if Blend reports a write, so a pixel it rejects leaves the old
			// depth in place.
			const bool written = Blend(px, c1, c2, dither_value(uint32_t(x), uint32_t(y)));
			if (m_other_modes.z_update_en && written)
				z_store(*zp.half, *zp.hidden, sz, dzpix);
		}
	}
}

void Processor::DrawTexRectCopy(const TexRectangle &rect)
{
	// Unlike the cycle modes, both ends are inclusive here, which is why the far limits below are
	// the scissor ends minus one and the loops use <=.
	int32_t xh = rect.xh >> 2, xl = rect.xl >> 2, yh = rect.yh >> 2, yl = rect.yl >> 2;
	if (xh >= xl)
		xl = xh + 1;
	if (yh == yl)
		yl = yh + 1;

	// In copy mode dsdx is the step over four pixels: 4096 / 4 = 1024, and 1024 >> 5 = 32, one
	// texel per pixel.
	const int16_t dsdx_copy = int16_t(rect.dsdx / 4);
	const int16_t dsdx = int16_t(dsdx_copy >> 5), dtdy = int16_t(rect.dtdy >> 5);
	m_shade_color.c = 0;

	uint16_t s = uint16_t(rect.s), t = uint16_t(rect.t);
	if (yh < m_scissor.yh)
	{
		t = uint16_t(t + (m_scissor.yh - yh) * dtdy);
		yh = m_scissor.yh;
	}
	if (yl > m_scissor.yl - 1)
		yl = m_scissor.yl - 1;
	if (xh < m_scissor.xh)
	{
		s = uint16_t(s + (m_scissor.xh - xh) * dsdx);
		xh = m_scissor.xh;
	}
	if (xl > m_scissor.xl - 1)
		xl = m_scissor.xl - 1;

	const bool wide = m_misc_state.m_fb_size == 3;
	uint16_t tr = t;
	for (int32_t y = yh; y <= yl; y++, tr = uint16_t(tr + dtdy))
	{
		uint16_t sc = s;
		const uint32_t rowbase = uint32_t(y) * m_misc_state.m_fb_width;
		for (int32_t x = xh; x <= xl; x++, sc = uint16_t(sc + dsdx))
		{
			PixelRef px;
			if (!color_pixel(rowbase + uint32_t(x), px))
				continue;
			const int32_t fs = int16_t(rect.flip ? tr : sc), ft = int16_t(rect.flip ? sc : tr);
			const uint32_t c = TexPipeFetch(fs, ft, rect.tilenum);
			m_texel0_color.c = c;
			m_misc_state.m_curpixel_cvg = 8;
			// The low byte is the texel's alpha. With alpha compare on, a texel of alpha 0 leaves
			// the image as it was; with it off every texel is written.
			if ((c & 0xFF) || !m_other_modes.alpha_compare_en)
			{
				// For 16-bit images the top five bits of each colour are packed and the low bit is
				// set: 0xFF0000FF becomes 0xF801.
				if (wide)
					*px.word = c;
				else
					*px.half = uint16_t(((c >> 27) & 31) << 11 | ((c >> 19) & 31) << 6 | ((c >> 11) & 31) << 1 | 1);
			}
		}
	}
}

// Corners of a fill rectangle, both ends included, inside the scissor.
inline void Processor::fill_bounds(const FillRectangle &rect, int32_t &xh, int32_t &xl, int32_t &yh, int32_t &yl) const
{
	xh = rect.xh >> 2, xl = rect.xl >> 2, yh = rect.yh >> 2, yl = rect.yl >> 2;
	if (xl <= xh)
		xl = xh + 1;
	if (yl == yh)
		yl++;
	if (xh < m_scissor.xh)
		xh = m_scissor.xh;
	if (yh < m_scissor.yh)
		yh = m_scissor.yh;
	// A rectangle that starts beyond the scissor's far side ends up with xh greater than xl, so
	// the callers' loops do nothing.
	if (xl >= m_scissor.xl)
		xl = m_scissor.xl - 1;
	if (yl >= m_scissor.yl)
		yl = m_scissor.yl - 1;
}

void Processor::DrawFillRectFill(const FillRectangle &rect)
{
	int32_t xh, xl, yh, yl;
	fill_bounds(rect, xh, xl, yh, yl);
	m_shade_color.c = 0;
	const bool wide = m_misc_state.m_fb_size == 3;
	const uint32_t fill = m_fill_color.c;
	for (int32_t y = yh; y <= yl; y++)
	{
		const uint32_t rowbase = uint32_t(y) * m_misc_state.m_fb_width;
		for (int32_t x = xh; x <= xl; x++)
		{
			PixelRef px;
			if (!color_pixel(rowbase + uint32_t(x), px))
				continue;
			if (wide)
				*px.word = fill;
			else
			{
				// The 32-bit fill colour holds two 16-bit pixels, the high half for even x and the
				// low half for odd x: 0xF80107C1 gives 0xF801 at x = 0 and 0x07C1 at x = 1. The
				// hidden bits follow the pixel's low bit.
				const uint16_t v = uint16_t((x & 1) ? fill : fill >> 16);
				*px.half = v;
				*px.hidden = (v & 1) ? 3 : 0;
			}
		}
	}
}

void Processor::DrawFillRectCycle(const FillRectangle &rect)
{
	int32_t xh, xl, yh, yl;
	fill_bounds(rect, xh, xl, yh, yl);
	m_shade_color.c = 0;
	for (int32_t y = yh; y <= yl; y++)
	{
		const uint32_t rowbase = uint32_t(y) * m_misc_state.m_fb_width;
		for (int32_t x = xh; x <= xl; x++)
		{
			PixelRef px;
			if (!color_pixel(rowbase + uint32_t(x), px))
				continue;
			const uint32_t bit = (x & 1) ? 0x10000 : 1;
			m_misc_state.m_curpixel_cvg = (m_fill_color.c & bit) ? 8 : 1;
			uint32_t c1, c2;
			combine_pixel(c1, c2, m_zero_color.c);
			Blend(px, c1, c2, dither_value(uint32_t(x), uint32_t(y)));
		}
	}
}

} // namespace RDP
} // namespace N64
