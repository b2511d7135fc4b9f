// n64_tri.cpp - RDP triangle setup and edge walk: decodes the edge and
// attribute blocks, walks the edges a quarter scanline at a time and fills one
// span record (x extent, sampled attributes, per-pixel steps and coverage)
// per scanline, then draws the scanlines.
//
// All attribute arithmetic wraps as 32-bit values, as the fixed-point sums
// of random command words may overflow.
#include "drux/video/n64.h"

#include <cstring>

namespace N64 {
namespace RDP {

namespace {

// Moves the sign bit to the top and shifts it back down: 0x3FFF with 14 bits gives -1.
inline int32_t sext(uint32_t v, int bits)
{
	return int32_t(v << (32 - bits)) >> (32 - bits);
}

// 16.16 value from an integer half-word and a fraction half-word.
inline uint32_t fixed_hi(uint32_t i, uint32_t f) { return (i & 0xFFFF0000u) | (f >> 16); }
// Two attributes share each pair of words: i = 0x00120034 with f = 0x80004000 gives 0x00128000
// from the high halves and 0x00344000 from the low ones.
inline uint32_t fixed_lo(uint32_t i, uint32_t f) { return (i << 16) | (f & 0xFFFF); }

// Samples an edge covers on one subline, by the edge's position in its pixel.
inline uint32_t cov_a(uint32_t v, bool odd)
{
	// Left edge of a row. An edge exactly on the pixel boundary covers both samples; otherwise the
	// count falls as the edge moves right. Odd and even sublines differ because their samples are
	// staggered: at half a pixel an odd one counts 1 and an even one 0.
	if (!(v & 0xFFFF))
		return 2;
	const uint32_t e = 3 - ((v >> 14) & 3);
	if (e == 0)
		return 0;
	return odd ? (e == 3 ? 2 : 1) : (e > 1 ? 1 : 0);
}

inline uint32_t cov_b(uint32_t v, bool odd)
{
	// Right edge, the opposite case: nothing in the first quarter of the pixel, and more as the
	// edge moves right.
	const uint32_t e = (v >> 14) & 3;
	if (!(v & 0xFFFF) || e == 0)
		return 0;
	return odd ? (e > 1 ? 1 : 0) : (e == 3 ? 2 : 1);
}

inline uint32_t dz_half(uint32_t v)
{
	// Magnitude of the integer half by one's complement: 0xFFFE, or -2, gives 1.
	const uint32_t h = (v >> 16) & 0xFFFF;
	return (h & 0x8000) ? ~h & 0x7FFF : h;
}

// Attributes in the order s, t, w, r, g, b, a, z.
enum { AS, AT, AW, AR, AG, AB, AA, AZ, ATTRS };

} // namespace

// The walk, compiled for each combination of the command's blocks.
template <bool shade, bool texture, bool zbuffer>
void Processor::triangle_walk()
{
	const uint32_t *w = &m_cmd_data[m_cmd_cur];
	const bool lft = (w[0] >> 23) & 1;
	const uint32_t level = (w[0] >> 19) & 7;
	const uint32_t tile = (w[0] >> 16) & 7;
	// The y values are signed quarter scanlines, so >> 2 gives the row and & 3 the subline.
	const int32_t yl = sext(w[0] & 0x3FFF, 14);
	const int32_t ym = sext((w[1] >> 16) & 0x3FFF, 14);
	const int32_t yh = sext(w[1] & 0x3FFF, 14);
	const uint32_t xl = uint32_t(sext(w[2], 30)), dxldy = w[3];
	const uint32_t xh = uint32_t(sext(w[4], 30)), dxhdy = w[5];
	const uint32_t xm = uint32_t(sext(w[6], 30)), dxmdy = w[7];
	// lod_step reads this while the spans are drawn, so it has to be set before RenderSpans.
	m_misc_state.m_max_level = level;

	// value, dx, de, dy of each attribute
	uint32_t v[ATTRS] = {}, ddx[ATTRS] = {}, dde[ATTRS] = {}, ddy[ATTRS] = {};
	// The blocks present follow the edge words in the order shade, texture, depth. blk moves on
	// only past a block that is there, so these tests must keep that order.
	const uint32_t *blk = w + 8;
	if (shade)
	{
		v[AR] = fixed_hi(blk[0], blk[4]);   v[AG] = fixed_lo(blk[0], blk[4]);
		v[AB] = fixed_hi(blk[1], blk[5]);   v[AA] = fixed_lo(blk[1], blk[5]);
		ddx[AR] = fixed_hi(blk[2], blk[6]); ddx[AG] = fixed_lo(blk[2], blk[6]);
		ddx[AB] = fixed_hi(blk[3], blk[7]); ddx[AA] = fixed_lo(blk[3], blk[7]);
		dde[AR] = fixed_hi(blk[8], blk[12]); dde[AG] = fixed_lo(blk[8], blk[12]);
		dde[AB] = fixed_hi(blk[9], blk[13]); dde[AA] = fixed_lo(blk[9], blk[13]);
		ddy[AR] = fixed_hi(blk[10], blk[14]); ddy[AG] = fixed_lo(blk[10], blk[14]);
		ddy[AB] = fixed_hi(blk[11], blk[15]); ddy[AA] = fixed_lo(blk[11], blk[15]);
		blk += 16;
	}
	if (texture)
	{
		v[AS] = fixed_hi(blk[0], blk[4]);   v[AT] = fixed_lo(blk[0], blk[4]);
		v[AW] = fixed_hi(blk[1], blk[5]);
		ddx[AS] = fixed_hi(blk[2], blk[6]); ddx[AT] = fixed_lo(blk[2], blk[6]);
		ddx[AW] = fixed_hi(blk[3], blk[7]);
		dde[AS] = fixed_hi(blk[8], blk[12]); dde[AT] = fixed_lo(blk[8], blk[12]);
		dde[AW] = fixed_hi(blk[9], blk[13]);
		ddy[AS] = fixed_hi(blk[10], blk[14]); ddy[AT] = fixed_lo(blk[10], blk[14]);
		ddy[AW] = fixed_hi(blk[11], blk[15]);
		blk += 16;
	}
	if (zbuffer)
	{
		v[AZ] = blk[0];
		ddx[AZ] = blk[1];
		dde[AZ] = blk[2];
		ddy[AZ] = blk[3];
	}

	const int32_t jfirst = (yh > 0 ? yh : 0) >> 2;
	int32_t jlast = yl >> 2;
	if (jlast > 1023)
		jlast = 1023;
	if (jlast < 0)
		jlast = 0;
	// Coverage is added up subline by subline, so the previous triangle's counts must go first.
	// Only the recorded range is cleared; 640 and 0 mark it empty for the minimum and maximum
	// below.
	for (int32_t j = jfirst; j <= jlast; j++)
	{
		Span &span = m_span[j];
		if (span.m_cvg_hi > span.m_cvg_lo)
			memset(span.m_cvg + span.m_cvg_lo, 0, span.m_cvg_hi - span.m_cvg_lo);
		span.m_cvg_lo = 640;
		span.m_cvg_hi = 0;
	}

	auto dyabs = [](uint32_t d) {
		const int32_t v = int32_t(d) >> 16;
		return (v & 0x20000) ? uint32_t(~v & 0x1FFFF) : uint32_t(v);
	};
	const uint32_t dsdyabs = dyabs(ddy[AS]), dtdyabs = dyabs(ddy[AT]);
	const uint32_t dymax = dsdyabs > dtdyabs ? dsdyabs : dtdyabs;

	// Decides where a row's attributes are sampled: at its last subline if lft agrees with a
	// leftward major edge, else at its first.
	const bool offset = lft == (int32_t(dxhdy) < 0);
	uint32_t spix[ATTRS] = {};
	if (offset)
		for (int q = 0; q < ATTRS; q++)
			spix[q] = (3u * uint32_t(int32_t(dde[q]) >> 9) - 3u * uint32_t(int32_t(ddy[q]) >> 9)) * 128u;
	const int sample = offset ? 3 : 0;

	uint32_t dx8[ATTRS];
	for (int q = 0; q < ATTRS; q++)
		dx8[q] = uint32_t(int32_t(ddx[q]) >> 8);

	uint32_t dzpix = 0;
	if (zbuffer)
		dzpix = dz_normalize(dz_half(ddy[AZ]) + dz_half(ddx[AZ]));

	// Slopes are per scanline and the walk goes by quarters, hence the division by 4.
	const uint32_t dxl = uint32_t(int32_t(dxldy) >> 2), dxh = uint32_t(int32_t(dxhdy) >> 2);
	uint32_t minor = xm, dminor = uint32_t(int32_t(dxmdy) >> 2), major = xh;
	const int32_t yend = (yl | 3) < 4095 ? (yl | 3) : 4095;
	const int32_t jh = yh >> 2, jl = yl >> 2;
	uint32_t lo = 0, hi = 0;
	static constexpr bool has[ATTRS] = { texture, texture, texture, shade, shade, shade, shade, zbuffer };

	// Starts at the top of yh's row, not at yh itself, so that the row's four sublines line up
	// with the sampling and with the attribute step at subline 3.
	for (int32_t y = yh & ~3; y <= yend; )
	{
		// The minor side has two edges; at ym the walk drops the first and restarts from xl's own
		// position and slope.
		if (y == ym)
		{
			minor = xl;
			dminor = dxl;
		}
		// A negative x turns into a large unsigned number, so the upper limits on the coverage
		// writes reject it as well.
		const uint32_t xmin = (minor >> 16) & 0xFFFF, xmaj = (major >> 16) & 0xFFFF;
		const int32_t j = y >> 2, sub = y & 3;
		const int32_t first = j == jh ? (yh & 3) : 0, last = j == jl ? (yl & 3) : 3;
		const bool valid = sub <= last && (j != jh || sub >= (yh & 3));
		if (valid)
		{
			// Keeps the widest extent over the row's valid sublines. lo follows the minor edge and
			// hi the major one, so with lft, where the minor edge is on the right, minimum and
			// maximum trade places.
			if (sub == first)
				lo = xmin, hi = xmaj;
			else if (!lft)
				lo = xmin < lo ? xmin : lo, hi = xmaj > hi ? xmaj : hi;
			else
				lo = xmin > lo ? xmin : lo, hi = xmaj < hi ? xmaj : hi;
		}

		// Rows above the screen still step the edges and attributes but have no span to fill.
		if (y >= 0)
		{
			Span &span = m_span[j];
			// The extent is final only at the last valid subline of the row.
			if (sub == last)
			{
				span.m_lx = int32_t(lo);
				span.m_rx = int32_t(hi);
				if (shade)
				{
					span.m_dr = ddx[AR] & ~0x1Fu, span.m_dg = ddx[AG] & ~0x1Fu;
					span.m_db = ddx[AB] & ~0x1Fu, span.m_da = ddx[AA] & ~0x1Fu;
				}
				else if (lft)
					span.m_dr = span.m_dg = span.m_db = span.m_da = 0;
				if (texture)
					span.m_ds = ddx[AS], span.m_dt = ddx[AT], span.m_dw = ddx[AW];
				else if (lft)
					span.m_ds = span.m_dt = span.m_dw = 0;
				if (zbuffer)
					span.m_dz = ddx[AZ], span.m_dzpix = dzpix;
				else if (lft)
					span.m_dz = span.m_dzpix = 0;
				if (!lft)
					span.m_dymax = dymax;
				else
					span.m_dymax = zbuffer ? dymax : 0;
			}
			if (sub == sample)
			{
				const uint32_t xfrac = (major >> 8) & 0xFF;
				int32_t *dst[ATTRS] = { &span.m_s, &span.m_t, &span.m_w, &span.m_r, &span.m_g, &span.m_b, &span.m_a, &span.m_z };
				for (int q = 0; q < ATTRS; q++)
				{
					if (has[q])
					{
						// Moves the sample from the edge back to the pixel's left side. With an
						// edge half a pixel in, xfrac = 0x80, and a step of 0x20000, it takes off
						// 0x80 * 0x200 = 0x10000.
						uint32_t val = v[q] + spix[q] - xfrac * dx8[q];
						// Relies on s, t and w coming first in the attribute order.
						if (q <= AW)
							val &= ~0x1Fu;
						*dst[q] = int32_t(val);
					}
					else if (lft)
						*dst[q] = 0;
				}
			}

			if (y >= yh && y <= yl)
			{
				const bool odd = y & 1;
				uint8_t *cvg = span.m_cvg;
				const uint32_t first_x = xmin < xmaj ? xmin : xmaj, last_x = xmin < xmaj ? xmaj : xmin;
				if (first_x < 640)
				{
					span.m_cvg_lo = uint16_t(first_x < span.m_cvg_lo ? first_x : span.m_cvg_lo);
					const uint32_t end = last_x < 640 ? last_x + 1 : 640;
					span.m_cvg_hi = uint16_t(end > span.m_cvg_hi ? end : span.m_cvg_hi);
				}
				// Edges that have crossed on this subline add no coverage.
				if (!lft && xmaj >= xmin)
				{
					const uint32_t length = xmaj - xmin;
					if (xmin < 1024)
						cvg[xmin] += uint8_t(cov_a(minor, odd));
					if (xmaj < 1024)
					{
						if (xmin == xmaj)
						{
							// Both edges lie in one pixel: the two counts overlap, so the full 2
							// is taken off. A sum below zero wraps to a large byte, such as 255
							// for -1, and is set to 0.
							cvg[xmaj] += uint8_t(cov_b(major, odd) - 2);
							if (cvg[xmaj] > 200)
								cvg[xmaj] = 0;
						}
						else
							cvg[xmaj] += uint8_t(cov_b(major, odd));
					}
					// pixels xmin + 1 .. xmaj - 1 below 640
					if (length > 1)
					{
						const uint32_t top = xmaj - 1 < 639 ? xmaj - 1 : 639;
						// A pixel between the edges gains 2 on each subline, so four sublines make
						// 8, the value rectangles use for full coverage.
						for (uint32_t x = xmin + 1; x <= top; x++)
							cvg[x] += 2;
					}
				}
				else if (lft && xmin >= xmaj)
				{
					const uint32_t length = xmin - xmaj;
					if (xmin < 1024)
						cvg[xmin] += uint8_t(cov_b(minor, odd));
					if (xmaj < 1024)
						cvg[xmaj] += uint8_t(cov_a(major, odd) - (xmin == xmaj ? 2 : 0));
					// pixels xmaj + 1 .. xmin - 1 below 640
					if (length > 1)
					{
						const uint32_t top = xmin - 1 < 639 ? xmin - 1 : 639;
						for (uint32_t x = xmaj + 1; x <= top; x++)
							cvg[x] += 2;
					}
				}
			}
		}

		// v moves once per scanline, after the row's sample has been taken, so the next row sees
		// the new value.
		if (sub == 3)
			for (int q = 0; q < ATTRS; q++)
				if (has[q])
					v[q] += dde[q];

		y++;
		if (y <= yend)
		{
			minor += dminor;
			major += dxh;
		}
	}

	// lft becomes the drawing direction: set, the major edge is on the left and the row is drawn
	// rightward from it.
	RenderSpans(yh >> 2, yl >> 2, tile, shade, texture, zbuffer, lft);
}

void Processor::triangle_command(bool shade, bool texture, bool zbuffer)
{
	// Uses the same bit weights as Triangle and span_drawer, so a command's low bits pick matching
	// walk and span versions.
	switch ((shade ? 4 : 0) | (texture ? 2 : 0) | (zbuffer ? 1 : 0))
	{
		case 0: triangle_walk<false, false, false>(); break;
		case 1: triangle_walk<false, false, true>(); break;
		case 2: triangle_walk<false, true, false>(); break;
		case 3: triangle_walk<false, true, true>(); break;
		case 4: triangle_walk<true, false, false>(); break;
		case 5: triangle_walk<true, false, true>(); break;
		case 6: triangle_walk<true, true, false>(); break;
		default: triangle_walk<true, true, true>(); break;
	}
}

} // namespace RDP
} // namespace N64
