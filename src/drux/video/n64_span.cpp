// n64_span.cpp - RDP span drawing: walks the rows the edge walk filled,
// interpolating shade, texture coordinates and depth, and runs every covered
// pixel inside the scissor through texture fetch, combiner, depth test,
// blender and depth store.
//
// Pixels outside the scissor only step the attributes, so the walk jumps over
// them by a multiple of the step (the accumulators wrap as 32-bit values, so
// k additions equal one multiplication). Pixels whose colour or depth
// address falls outside RDRAM are dropped.
#include "drux/video/n64_pixel.h"

#include <cstdio>
#include <cstdlib>

namespace N64 {
namespace RDP {

// Rows start to end are inclusive and are clamped to the scissor. The per-tile constants have to
// be ready before the first row, because the row drawer reads them without checking.
void Processor::RenderSpans(int start, int end, uint32_t tile, bool shade, bool texture, bool zbuffer, bool flip)
{
	ComputeClampDiffs(tile);
	prepare_spans(texture);
	const int yh = m_scissor.yh, yl = m_scissor.yl;
	if (start < yh)
		start = yh;
	if (start >= yl)
		start = yl - 1;
	if (end < yh)
		end = yh;
	if (end >= yl)
		end = yl - 1;
	if (start < 0)
		start = 0;
	if (end > 4095)
		end = 4095;
	// The flags hold for the whole triangle, so the choice is made once here and the pixel loop
	// carries no tests for them.
	const SpanDrawer draw = span_drawer(shade, texture, zbuffer);
	const int64_t width = int64_t(m_scissor.xl) - m_scissor.xh + 1;
	for (int y = start; y <= end; y++)
	{
		const Span &span = m_span[y];
		// A row costs its extent plus one, capped by the scissor width: m_lx = 10 and m_rx = 50
		// cost 41. The 64-bit difference cannot overflow, and the cap's floor of 0 covers a
		// reversed scissor.
		m_work_cycles += uint64_t(std::min<int64_t>(std::abs(int64_t(span.m_rx) - span.m_lx), std::max<int64_t>(width, 0)) + 1);
		(this->*draw)(m_span[y], y, tile, flip);
	}
}

// The tiles' texture-pipe constants for the spans.
void Processor::prepare_spans(bool texture)
{
	// All eight tiles are prepared, since lod_step may pick any of them from one pixel to the
	// next.
	if (texture)
		for (uint32_t i = 0; i < 8; i++)
			tile_coords(i, m_tile_coords[i]);
}

// Chooses the two tiles and the LOD fraction of a pixel from the distance to
// the next pixel's texture coordinates.
void Processor::lod_step(const Span &span, int32_t ps, int32_t pt, uint32_t s, uint32_t t, uint32_t w,
                         uint32_t ds, uint32_t dt, uint32_t dw, uint32_t tile, uint32_t &tile1, uint32_t &tile2)
{
	// ps and pt arrive already divided, so the neighbour's coordinates need the same perspective
	// division before the two can be compared.
	int32_t ns = int32_t((s + ds) >> 16), nt = int32_t((t + dt) >> 16);
	if (m_other_modes.persp_tex_en)
		tcdiv(ns, nt, int32_t((w + dw) >> 16), ns, nt);

	// Coordinates count as 17-bit signed values with the sign in bit 16: 0x1FFFF reads as -1.
	auto s17 = [](int32_t v) { return (v & 0x10000) ? int32_t(uint32_t(v) | 0xFFFE0000u) : v & 0xFFFF; };
	int32_t sdiff = s17(ns) - s17(ps), tdiff = s17(nt) - s17(pt);
	// A negative difference is made positive by one's complement, so -5 gives 4 and not 5.
	if (sdiff & 0x20000)
		sdiff = int32_t(~uint32_t(sdiff) & 0x1FFFF);
	if (tdiff & 0x20000)
		tdiff = int32_t(~uint32_t(tdiff) & 0x1FFFF);

	// The largest of the horizontal s and t changes and the vertical change from the edge walk
	// decides the level. Values with a bit from 14 to 16 set saturate at 0x7FFF, and m_min_level
	// is the floor.
	int32_t lod = sdiff;
	if (int32_t(span.m_dymax) > lod)
		lod = int32_t(span.m_dymax);
	if (tdiff > lod)
		lod = tdiff;
	if (lod & 0x1C000)
		lod = 0x7FFF;
	if (lod < int32_t(m_misc_state.m_min_level))
		lod = int32_t(m_misc_state.m_min_level);

	// lod has five fraction bits, so 32 means one texel per pixel and less means the texture is
	// enlarged.
	const bool magnify = lod < 32;
	uint32_t level = log2_8bit((uint32_t(lod) >> 5) & 0xFF);
	// The fraction is the position between two levels. For lod = 96, three texels per pixel, level
	// is 1 and (96 << 3) >> 1 = 384 keeps 128 in eight bits: halfway from 2 to 4 texels.
	m_lod_frac = uint8_t(((uint32_t(lod) << 3) >> level) & 0xFF);
	const uint32_t max_level = m_misc_state.m_max_level;
	// Bits 13 and 14 stand for 256 texels per pixel or more, which the eight-bit logarithm above
	// cannot express, so they are tested apart.
	const bool distant = (lod & 0x6000) || level >= max_level;
	if (distant)
		level = max_level;
	const bool sharpen = m_other_modes.sharpen_tex_en, detail = m_other_modes.detail_tex_en;
	if (!sharpen && !detail)
	{
		// The order matters: a pixel that is both magnified and distant, as when m_max_level is 0,
		// ends with 0xFF.
		if (magnify)
			m_lod_frac = 0;
		if (distant)
			m_lod_frac = 0xFF;
	}
	if (!detail)
	{
		// Tile numbers wrap at 8. At the last level without sharpening both tiles are the same, so
		// mixing them has no effect.
		tile1 = (tile + level) & 7;
		tile2 = (sharpen || !distant) ? (tile1 + 1) & 7 : tile1;
	}
	else
	{
		// With detail on, the base tile holds the detail texture and the ordinary levels start one
		// tile later: tile 0 at level 2 uses tiles 3 and 4 unless distant.
		tile1 = (tile + level + (magnify ? 0 : 1)) & 7;
		tile2 = (distant || magnify) ? (tile + level + 1) & 7 : (tile + level + 2) & 7;
	}
}

// One row, compiled for each combination of the triangle's flags.
template <bool shade, bool texture, bool zbuffer>
void Processor::draw_span(Span &span, int y, uint32_t tile, bool flip)
{
	uint32_t r = span.m_r, g = span.m_g, b = span.m_b, a = span.m_a;
	uint32_t s = span.m_s, t = span.m_t, w = span.m_w, z = span.m_z;
	uint32_t dzpix = span.m_dzpix;
	uint32_t dr = span.m_dr, dg = span.m_dg, db = span.m_db, da = span.m_da;
	uint32_t ds = span.m_ds, dt = span.m_dt, dw = span.m_dw, dz = span.m_dz;

	// The walk starts at m_rx, the major edge where the attributes were sampled, and goes right
	// with flip and left without. The steps are per pixel to the right, so going left negates
	// them.
	const int32_t dx = flip ? 1 : -1;
	int64_t count = flip ? int64_t(span.m_lx) - span.m_rx : int64_t(span.m_rx) - span.m_lx;
	if (count < 0)
		return;
	if (!flip)
	{
		dr = 0u - dr, dg = 0u - dg, db = 0u - db, da = 0u - da;
		ds = 0u - ds, dt = 0u - dt, dw = 0u - dw, dz = 0u - dz;
	}

	const uint32_t cycle = m_other_modes.cycle_type;
	const bool lod = cycle == 1 && texture && m_other_modes.tex_lod_en;
	// With LOD on, lod_step replaces both numbers at each drawn pixel; otherwise they stay as set
	// here for the whole row.
	uint32_t tile1 = tile & 7;
	uint32_t tile2 = (cycle == 1 && texture && !m_other_modes.tex_lod_en) ? (tile + 1) & 7 : 0;

	if (!shade)
		m_shade_color.c = m_prim_color.c;

	auto advance = [&](uint32_t k) {
		if (shade)
			r += k * dr, g += k * dg, b += k * db, a += k * da;
		if (texture)
			s += k * ds, t += k * dt, w += k * dw;
		if (zbuffer)
			z += k * dz;
	};

	// jump to the first pixel inside the scissor; stop at the far side
	const int32_t sxh = m_scissor.xh, sxl = m_scissor.xl;
	int64_t x = span.m_rx;
	// Pixels to pass over before the scissor begins: going left from x = 330 with sxl = 320 that
	// is 11, which lands on 319. If skip exceeds count, no pixel of the row is inside.
	int64_t skip = flip ? sxh - x : x - (sxl - 1);
	if (skip > 0)
	{
		if (skip > count)
			return;
		advance(uint32_t(skip));
		x += dx * skip;
		count -= skip;
	}

	const bool ztest = (zbuffer || m_other_modes.z_source_sel) && m_other_modes.z_compare_en;
	const bool zused = ztest || m_other_modes.z_update_en;
	const uint32_t rowbase = uint32_t(y) * m_misc_state.m_fb_width;

	for (int64_t i = 0; i <= count; i++, x += dx)
	{
		// x moves in one direction, so once it has left the scissor it cannot come back and the
		// row is finished.
		if (x < sxh || x >= sxl)
			break;

		uint32_t sz = 0;
		if (zbuffer)
		{
			// Both depth sources end in one scale: a primitive depth of 0x7FFF gives 0x3FFF8, as
			// does an interpolated z of 0x7FFF0000.
			if (m_other_modes.z_source_sel)
			{
				sz = (m_misc_state.m_primitive_z & 0x7FFF) << 3;
				dzpix = m_misc_state.m_primitive_delta_z;
			}
			else
				sz = z >> 13;
		}

		m_misc_state.m_curpixel_cvg = span.m_cvg[x];
		PixelRef px;
		DepthRef zp;
		const uint32_t n = rowbase + uint32_t(x);
		// Coverage is tested first, so uncovered pixels cost no address work. A rejected pixel
		// still reaches the steps at the end of the loop; leaving early would shift the attributes
		// of the pixels after it.
		if (m_misc_state.m_curpixel_cvg && color_pixel(n, px) && (!zused || depth_pixel(n, zp)))
		{
			if (texture)
			{
				int32_t ps = int16_t(s >> 16), pt = int16_t(t >> 16);
				if (m_other_modes.persp_tex_en)
					tcdiv(ps, pt, int16_t(w >> 16), ps, pt);
				if (lod)
					lod_step(span, ps, pt, s, t, w, ds, dt, dw, tile, tile1, tile2);
				const TileCoords &c1 = m_tile_coords[tile1];
				m_texel0_color.c = (this->*c1.filter)(c1, ps, pt);
				if (cycle != 0)
				{
					const TileCoords &c2 = m_tile_coords[tile2];
					m_texel1_color.c = (this->*c2.filter)(c2, ps, pt);
				}
			}
			if (shade)
			{
				// The integer half is signed and is clamped to a byte: 0x01200000 is 288 and gives
				// 255, while 0xFFFF0000 is -1 and gives 0.
				auto clamp = [](uint32_t v) { int32_t c = int16_t(v >> 16); return uint32_t(c < 0 ? 0 : c > 255 ? 255 : c); };
				m_shade_color.c = clamp(r) << 24 | clamp(g) << 16 | clamp(b) << 8 | clamp(a);
			}

			uint32_t c1 = 0, c2 = 0;
			if (cycle == 0)
			{
				// One-cycle mode uses the settings of the combiner's second cycle, hence the
				// argument 1.
				c1 = CombineColor(1);
				alpha_coverage_step(c1);
			}
			else if (cycle == 1)
			{
				// The first cycle's result is stored before the second runs, so the second can
				// take it as an input. The texels are swapped between the two because the second
				// cycle sees them in exchanged roles.
				m_combined_color.c = CombineColor(0);
				std::swap(m_texel0_color, m_texel1_color);
				c2 = CombineColor(1);
				alpha_coverage_step(c2);
				c1 = m_combined_color.c;
			}

			if (!ztest || depth_test(px, zp, sz, dzpix))
			{
				const bool written = Blend(px, c1, c2, dither_value(uint32_t(x), uint32_t(y)));
				if (m_other_modes.z_update_en && written)
					z_store(*zp.half, *zp.hidden, sz, dzpix);
			}
		}

		if (shade)
			r += dr, g += dg, b += db, a += da;
		if (texture)
			s += ds, t += dt, w += dw;
		if (zbuffer)
			z += dz;
	}
}

// The bit weights must match the order of the template arguments: shade with depth is 4 + 1 = 5,
// the <true, false, true> version.
Processor::SpanDrawer Processor::span_drawer(bool shade, bool texture, bool zbuffer)
{
	switch ((shade ? 4 : 0) | (texture ? 2 : 0) | (zbuffer ? 1 : 0))
	{
		case 0: return &Processor::draw_span<false, false, false>;
		case 1: return &Processor::draw_span<false, false, true>;
		case 2: return &Processor::draw_span<false, true, false>;
		case 3: return &Processor::draw_span<false, true, true>;
		case 4: return &Processor::draw_span<true, false, false>;
		case 5: return &Processor::draw_span<true, false, true>;
		case 6: return &Processor::draw_span<true, true, false>;
		default: return &Processor::draw_span<true, true, true>;
	}
}

// Draws a single row. Unlike RenderSpans it neither limits y to the scissor, nor refreshes the
// clamp limits, nor charges cycles, so the caller has to see to these.
void Processor::DrawSpan(Span &span, int y, uint32_t tile, bool shade, bool texture, bool zbuffer, bool flip)
{
	prepare_spans(texture);
	(this->*span_drawer(shade, texture, zbuffer))(span, y, tile, flip);
}

void Processor::DumpSpan(const Span &span)
{
	printf("    m_lx = %d\n", span.m_lx);
	printf("    m_rx = %d\n", span.m_rx);
	printf("    m_s.w = %08x\n", span.m_s);
	printf("    m_t.w = %08x\n", span.m_t);
	printf("    m_w.w = %08x\n", span.m_w);
	printf("    m_r.w = %08x\n", span.m_r);
	printf("    m_g.w = %08x\n", span.m_g);
	printf("    m_b.w = %08x\n", span.m_b);
	printf("    m_a.w = %08x\n", span.m_a);
	printf("    m_z.w = %08x\n", span.m_z);
	printf("    CVG: ");
	for (int i = 0; i < 1024; i++)
		printf("%d", span.m_cvg[i]);
	printf("\n");
	printf("    m_dymax = %08x\n", span.m_dymax);
	printf("    m_ds.w = %08x\n", span.m_ds);
	printf("    m_dt.w = %08x\n", span.m_dt);
	printf("    m_dw.w = %08x\n", span.m_dw);
	printf("    m_dr.w = %08x\n", span.m_dr);
	printf("    m_dg.w = %08x\n", span.m_dg);
	printf("    m_db.w = %08x\n", span.m_db);
	printf("    m_da.w = %08x\n", span.m_da);
	printf("    m_dz.w = %08x\n", span.m_dz);
	printf("    m_dzpix = %08x\n", span.m_dzpix);
}

} // namespace RDP
} // namespace N64
