// rendersw.cpp - the software rasteriser's drawing code, one instantiation
// per pixel layout and variant.
//
// Everything that does not change within a primitive (layout, variant,
// texture format, blend mode, full or modulated colour, channel table,
// whether rows of the texture stay fixed along a pixel row) is a template
// parameter or a choice made once per primitive, so each inner loop fetches
// a texel, computes three channels and stores. Channel arithmetic is
// unsigned 32-bit; positions and texel steps are 16.16 fixed point.
#include "emu/rendersw.h"

#include "emu/emucore.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace {

template<int C>
using chan = std::integral_constant<int, C>;

// The layout's arithmetic; channel 0 is red, 1 green, 2 blue.
template<class L, bool R>
struct px
{
	typedef typename L::pixel pixel;
	static constexpr int pos[3] = { L::red_pos, L::green_pos, L::blue_pos };
	static constexpr int shift[3] = { L::red_shift, L::green_shift, L::blue_shift };
	static constexpr bool unchanged_argb = std::is_same<L, xrgb8888>::value;
	// 8-bit channels at bits 0, 8 and 16: blends may work on two at once
	static constexpr bool lanes = sizeof(pixel) == 4 && L::red_shift == 0 && L::green_shift == 0 && L::blue_shift == 0;

	template<int C> static constexpr uint32_t M = 255u >> shift[C];
	template<int C> static constexpr int W = 8 - shift[C];

	// channel C of a destination pixel; 0 in the write-only variant
	template<int C>
	static uint32_t dest(uint32_t d)
	{
		if constexpr (R)
			return (d >> pos[C]) & M<C>;
		else
			return 0;
	}
	template<int C>
	static uint32_t reduce(uint32_t v) { return v >> shift[C]; }
	template<int C>
	static uint32_t saturate(uint32_t v) { return (v | (0u - (v >> W<C>))) & M<C>; }
	// the pixel whose channels f(chan<C>) gives, each within its width
	template<class F>
	static pixel build(F f)
	{
		return pixel((f(chan<0>()) << pos[0]) | (f(chan<1>()) << pos[1]) | (f(chan<2>()) << pos[2]));
	}
	// 0xAARRGGBB written as a pixel; xrgb8888 keeps the value whole
	static pixel convert(uint32_t argb)
	{
		if constexpr (unchanged_argb)
			return argb;
		else
			return build([argb](auto c) { return reduce<c()>((argb >> (16 - 8 * c())) & 0xff); });
	}
	static uint32_t read(const pixel &p)
	{
		if constexpr (R)
			return p;
		else
			return 0;
	}
};

// the 8-bit channel C of 0xAARRGGBB
template<int C>
inline uint32_t ch8(uint32_t v)
{
	return (v >> (16 - 8 * C)) & 0xff;
}

int32_t to_int32(double v)
{
	if (!(v == v))
		return 0;
	if (v <= -2147483648.0)
		return INT32_MIN;
	if (v >= 2147483647.0)
		return INT32_MAX;
	return int32_t(v);
}

// floor(v + 0.5), through a single-precision float
int32_t nearest(double v)
{
	return to_int32(double(float(std::floor(v + 0.5))));
}

// v x 256 truncated, clamped to 0..256
uint32_t factor(float v)
{
	const float f = v * 256.0f;
	if (!(f > 0.0f))
		return 0;
	if (f >= 256.0f)
		return 256;
	return uint32_t(f);
}

template<bool R>
bool is_opaque(float a)
{
	return R ? a >= 1.0f : a >= 0.5f;
}

template<bool R>
bool is_invisible(float a)
{
	return R ? a < 0.0001f : a < 0.5f;
}

bool is_full(const prim_color &c)
{
	return c.r >= 1.0f && c.g >= 1.0f && c.b >= 1.0f;
}

/* ----- lines ----- */

int32_t aa_beam_table[2049];

void fill_beam_table()
{
	for (int i = 0; i <= 2048; i++)
		aa_beam_table[i] = int32_t(double(1 << 28) / std::cos(std::atan(double(i) / 2048.0)) + 0.5);
}

template<class L, bool R>
struct line_plotter
{
	typedef px<L, R> P;
	typename P::pixel *base;
	int32_t width, height, pitch;
	uint32_t c8[3];

	void full(int32_t x, int32_t y) const
	{
		if (x < 0 || x >= width || y < 0 || y >= height)
			return;
		typename P::pixel &d = base[ptrdiff_t(y) * pitch + x];
		const uint32_t dv = P::read(d);
		d = P::build([&](auto c) { return P::template saturate<c()>(P::template dest<c()>(dv) + P::template reduce<c()>(c8[c()])); });
	}
	void partial(int32_t x, int32_t y, uint32_t k) const
	{
		if (x < 0 || x >= width || y < 0 || y >= height)
			return;
		typename P::pixel &d = base[ptrdiff_t(y) * pitch + x];
		const uint32_t dv = P::read(d);
		d = P::build([&](auto c) {
			return P::template saturate<c()>(P::template dest<c()>(dv) + ((k * c8[c()]) >> (8 + P::shift[c()])));
		});
	}
	// the first pixel at position pos (16.16) with its coverage, a run at
	// full strength and the last pixel with what is left of extent
	template<bool Steep>
	void span(int64_t pos, int64_t extent, int32_t other) const
	{
		const int32_t first = int32_t(pos >> 16);
		const int64_t j = (pos & 0xffff) + extent - 0x10000;
		const int64_t n = j >> 16;
		auto plot = [&](int64_t at, bool whole, uint32_t k) {
			if (at < INT32_MIN || at > INT32_MAX)
				return;
			if (Steep)
				whole ? full(int32_t(at), other) : partial(int32_t(at), other, k);
			else
				whole ? full(other, int32_t(at)) : partial(other, int32_t(at), k);
		};
		plot(first, false, 255 - uint32_t((pos >> 8) & 0xff));
		const int64_t limit = Steep ? width : height;
		const int64_t lo = std::max<int64_t>(first + 1, 0);
		const int64_t hi = std::min<int64_t>(first + n, limit - 1);
		for (int64_t at = lo; at <= hi; at++)
			plot(at, true, 0);
		plot(first + 1 + std::max<int64_t>(n, 0), false, uint32_t((j >> 8) & 0xff));
	}
};

int32_t fixed16(float v)
{
	return to_int32(double(v) * 65536.0);
}

template<class L, bool R>
void plain_line(const line_plotter<L, R> &p, const render_primitive *prim)
{
	const int32_t x0 = int32_t((int64_t(fixed16(prim->bounds.x0)) + 0x8000) >> 16);
	const int32_t y0 = int32_t((int64_t(fixed16(prim->bounds.y0)) + 0x8000) >> 16);
	const int32_t x1 = int32_t((int64_t(fixed16(prim->bounds.x1)) + 0x8000) >> 16);
	const int32_t y1 = int32_t((int64_t(fixed16(prim->bounds.y1)) + 0x8000) >> 16);
	const int32_t dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
	const int32_t sx = x0 <= x1 ? 1 : -1, sy = y0 <= y1 ? 1 : -1;
	int32_t x = x0, y = y0;
	if (dx < dy)
	{
		int32_t err = dy >> 1;
		for (;;)
		{
			p.full(x, y);
			if (y == y1)
				break;
			y += sy;
			err -= dx;
			if (err < 0)
			{
				x += sx;
				err += dy;
			}
		}
	}
	else
	{
		int32_t err = dx >> 1;
		for (;;)
		{
			p.full(x, y);
			if (x == x1)
				break;
			x += sx;
			err -= dy;
			if (err < 0)
			{
				y += sy;
				err += dx;
			}
		}
	}
}

template<class L, bool R>
void antialiased_line(const line_plotter<L, R> &p, const render_primitive *prim)
{
	if (aa_beam_table[0] == 0)
		fill_beam_table();
	const int64_t x0 = fixed16(prim->bounds.x0), y0 = fixed16(prim->bounds.y0);
	const int64_t x1 = fixed16(prim->bounds.x1), y1 = fixed16(prim->bounds.y1);
	const int32_t b = fixed16(prim->width);
	const int64_t beam = b >= 0x10000 ? int64_t(b) << 4 : 0x100000;
	const int64_t dx = x1 >= x0 ? x1 - x0 : x0 - x1;
	const int64_t dy = y1 >= y0 ? y1 - y0 : y0 - y1;
	if (dx < dy)
	{
		const int32_t sy = y0 <= y1 ? 1 : -1;
		const int64_t slope = dx != 0 ? ((x1 - x0) * 65536) / dy : 0;
		const int64_t extent = (beam * aa_beam_table[(slope < 0 ? -slope : slope) >> 5]) >> 32;
		int64_t x = x0 - (extent >> 1);
		const int32_t last = int32_t(y1 >> 16);
		for (int32_t y = int32_t(y0 >> 16);; y += sy, x += slope)
		{
			if (y >= 0 && y < p.height)
				p.template span<true>(x, extent, y);
			if (y == last)
				break;
		}
	}
	else
	{
		const int32_t sx = x0 <= x1 ? 1 : -1;
		const int64_t slope = dy != 0 ? ((y1 - y0) * 65536) / dx : 0;
		const int64_t extent = (beam * aa_beam_table[(slope < 0 ? -slope : slope) >> 5]) >> 32;
		int64_t y = y0 - (extent >> 1);
		const int32_t last = int32_t(x1 >> 16);
		for (int32_t x = int32_t(x0 >> 16);; x += sx, y += slope)
		{
			if (x >= 0 && x < p.width)
				p.template span<false>(y, extent, x);
			if (x == last)
				break;
		}
	}
}

/* ----- textured quads ----- */

struct quad_span_setup
{
	int32_t dudx, dvdx, dudy, dvdy;
	int32_t startu, startv;
	int32_t startx, starty;
	int32_t endx, endy;
	bool bilinear;       // filtered: startu and startv measured from texel centres
};

// Texel fetches: sample(row, column) gives a texel's value, finish turns a
// value (filtered or not) into 0xAARRGGBB with 8-bit channels; with a
// channel table the table's values stand in place of the channels.
// operator() is the nearest texel at position u (16.16) of a row.
template<class Derived>
struct fetch_base
{
	static uint32_t finish(uint32_t v) { return v; }
	template<class Elem>
	uint32_t operator()(const Elem *row, uint32_t u) const
	{
		const Derived &self = static_cast<const Derived &>(*this);
		return self.finish(self.sample(row, int32_t(u) >> 16));
	}
};

struct fetch_pal16 : fetch_base<fetch_pal16>
{
	typedef uint16_t elem;
	static constexpr bool pairs = false;
	const uint32_t *palette;
	explicit fetch_pal16(const uint32_t *p) : palette(p) {}
	uint32_t sample(const elem *row, int32_t col) const { return palette[row[col]]; }
};

struct fetch_rgb15 : fetch_base<fetch_rgb15>
{
	typedef uint16_t elem;
	static constexpr bool pairs = false;
	uint32_t sample(const elem *row, int32_t col) const
	{
		const uint32_t t = row[col];
		return ((t & 0x7c00) << 9) | ((t & 0x03e0) << 6) | ((t & 0x001f) << 3);
	}
};

struct fetch_rgb15_table : fetch_base<fetch_rgb15_table>
{
	typedef uint16_t elem;
	static constexpr bool pairs = false;
	const uint32_t *table;
	explicit fetch_rgb15_table(const uint32_t *t) : table(t) {}
	uint32_t sample(const elem *row, int32_t col) const
	{
		const uint32_t t = row[col];
		return (table[(t >> 10) & 0x1f] << 16) | (table[(t >> 5) & 0x1f] << 8) | table[t & 0x1f];
	}
};

struct fetch_rgb32 : fetch_base<fetch_rgb32>
{
	typedef uint32_t elem;
	static constexpr bool pairs = false;
	uint32_t sample(const elem *row, int32_t col) const { return row[col]; }
};

// The texel's alpha stays in the top byte when KeepAlpha is set.
template<bool KeepAlpha>
struct fetch_rgb32_table : fetch_base<fetch_rgb32_table<KeepAlpha>>
{
	typedef uint32_t elem;
	static constexpr bool pairs = false;
	const uint32_t *table;
	explicit fetch_rgb32_table(const uint32_t *t) : table(t) {}
	uint32_t sample(const elem *row, int32_t col) const
	{
		const uint32_t t = row[col];
		return (KeepAlpha ? t & 0xff000000 : 0) | (table[(t >> 16) & 0xff] << 16) | (table[(t >> 8) & 0xff] << 8) |
		       table[t & 0xff];
	}
};

// BT.601 studio range to 0xFFRRGGBB
inline uint32_t yuv_to_argb(uint32_t y, uint32_t cb, uint32_t cr)
{
	auto clamp = [](int32_t v) -> uint32_t { return v < 0 ? 0 : v > 65535 ? 255 : uint32_t(v) >> 8; };
	const int32_t yy = 298 * int32_t(y), icb = int32_t(cb), icr = int32_t(cr);
	const uint32_t r = clamp(yy + 409 * icr - 56992);
	const uint32_t g = clamp(yy - 100 * icb - 208 * icr + 34784);
	const uint32_t b = clamp(yy + 516 * icb - 70688);
	return 0xff000000 | (r << 16) | (g << 8) | b;
}

// Y/Cb, Y/Cr pairs: luma in the high byte, chroma in the low byte. A
// sample is Y | Cb << 8 | Cr << 16, converted when finished.
struct fetch_yuy16 : fetch_base<fetch_yuy16>
{
	typedef uint16_t elem;
	static constexpr bool pairs = true;
	uint32_t sample(const elem *row, int32_t col) const
	{
		const elem *pair = row + (col & ~1);
		return uint32_t(pair[col & 1] >> 8) | uint32_t(pair[0] & 0xff) << 8 | uint32_t(pair[1] & 0xff) << 16;
	}
	static uint32_t finish(uint32_t v) { return yuv_to_argb(v & 0xff, (v >> 8) & 0xff, (v >> 16) & 0xff); }
};

// Walks the span, handing each destination pixel and its texel to op. With
// Clamp, samples outside the texture take its nearest edge texel. Pure ops
// write a pixel that depends on the texel alone: a row that samples the same
// texels as the row above (a screen scaled up vertically) is a copy of it.
template<bool Clamp, bool Pure, class L, class Fetch, class Op>
void walk_rows(const render_primitive *prim, typename L::pixel *base, int32_t pitch, const quad_span_setup &q,
               const Fetch &fetch, const Op &op)
{
	typedef typename Fetch::elem elem;
	const elem *tex = static_cast<const elem *>(prim->texture.base);
	const ptrdiff_t rowpixels = ptrdiff_t(prim->texture.rowpixels);
	const int32_t count = q.endx - q.startx;
	// the last position whose texel (or texel pair) is inside
	const int32_t width = int32_t(prim->texture.width);
	const int32_t last_u = int32_t(std::min<int64_t>((int64_t(Fetch::pairs ? (width & ~1) - 1 : width - 1) << 16) | 0xffff, INT32_MAX));
	const int32_t last_row = int32_t(prim->texture.height) - 1;
	auto row_of = [&](uint32_t v) {
		int32_t row = int32_t(v) >> 16;
		if (Clamp)
			row = std::min(std::max(row, 0), last_row);
		return tex + ptrdiff_t(row) * rowpixels;
	};
	auto at = [&](uint32_t u) { return Clamp ? uint32_t(std::min(std::max(int32_t(u), 0), last_u)) : u; };
	const bool rows_repeat = Pure && q.dvdx == 0 && q.dudy == 0;
	const elem *prevrow = nullptr;
	const typename L::pixel *prevdst = nullptr;
	for (int32_t y = q.starty; y < q.endy; y++)
	{
		typename L::pixel *dst = base + ptrdiff_t(y) * pitch + q.startx;
		const uint32_t rows = uint32_t(y - q.starty);
		uint32_t u = uint32_t(q.startu) + uint32_t(q.dudy) * rows;
		uint32_t v = uint32_t(q.startv) + uint32_t(q.dvdy) * rows;
		const uint32_t dudx = uint32_t(q.dudx);
		if (q.dvdx == 0)
		{
			const elem *row = row_of(v);
			if (rows_repeat && row == prevrow)
			{
				std::memcpy(dst, prevdst, size_t(count) * sizeof(*dst));
				continue;
			}
			for (int32_t x = 0; x < count; x++, u += dudx)
				op(dst[x], fetch(row, at(u)));
			prevrow = row;
			prevdst = dst;
		}
		else
		{
			const uint32_t dvdx = uint32_t(q.dvdx);
			for (int32_t x = 0; x < count; x++, u += dudx, v += dvdx)
				op(dst[x], fetch(row_of(v), at(u)));
		}
	}
}

// Whether every sample of the span lies inside the texture: positions are
// linear in x and y, so the four corner pixels decide.
template<class Fetch>
bool samples_inside(const render_primitive *prim, const quad_span_setup &q)
{
	const int64_t width = prim->texture.width, height = prim->texture.height;
	const int64_t lastx = q.endx - q.startx - 1, lasty = q.endy - q.starty - 1;
	for (int corner = 0; corner < 4; corner++)
	{
		const int64_t dx = (corner & 1) ? lastx : 0, dy = (corner & 2) ? lasty : 0;
		const int64_t u = q.startu + q.dudx * dx + q.dudy * dy, v = q.startv + q.dvdx * dx + q.dvdy * dy;
		if (u < INT32_MIN || u > INT32_MAX || v < INT32_MIN || v > INT32_MAX)
			return false;
		const int64_t tu = int32_t(u) >> 16, tv = int32_t(v) >> 16;
		if (tu < 0 || tu >= (Fetch::pairs ? (width & ~1) : width) || tv < 0 || tv >= height)
			return false;
	}
	return true;
}

// lane-wise a + (b - a) x f / 256 of two 0xAARRGGBB values
inline uint32_t lerp_argb(uint32_t a, uint32_t b, uint32_t f)
{
	const uint32_t rb = (((a & 0xff00ff) * (256 - f) + (b & 0xff00ff) * f) >> 8) & 0xff00ff;
	const uint32_t ag = (((a >> 8) & 0xff00ff) * (256 - f) + ((b >> 8) & 0xff00ff) * f) & 0xff00ff00;
	return rb | ag;
}

// The span with each sample filtered between the four nearest texel
// centres; past an edge the edge texel stands for its missing neighbour.
template<class L, class Fetch, class Op>
void walk_bilinear(const render_primitive *prim, typename L::pixel *base, int32_t pitch, const quad_span_setup &q,
                   const Fetch &fetch, const Op &op)
{
	typedef typename Fetch::elem elem;
	const elem *tex = static_cast<const elem *>(prim->texture.base);
	const ptrdiff_t rowpixels = ptrdiff_t(prim->texture.rowpixels);
	const int32_t width = int32_t(prim->texture.width), height = int32_t(prim->texture.height);
	auto pick = [](int32_t pos, int32_t size, int32_t &first, int32_t &second) {
		first = pos >> 16;
		second = first + 1;
		if (first < 0)
			first = second = 0;
		else if (second >= size)
			first = second = size - 1;
	};
	for (int32_t y = q.starty; y < q.endy; y++)
	{
		typename L::pixel *dst = base + ptrdiff_t(y) * pitch;
		const uint32_t rows = uint32_t(y - q.starty);
		uint32_t u = uint32_t(q.startu) + uint32_t(q.dudy) * rows;
		uint32_t v = uint32_t(q.startv) + uint32_t(q.dvdy) * rows;
		for (int32_t x = q.startx; x < q.endx; x++, u += uint32_t(q.dudx), v += uint32_t(q.dvdx))
		{
			int32_t u0, u1, v0, v1;
			pick(int32_t(u), width, u0, u1);
			pick(int32_t(v), height, v0, v1);
			const elem *row0 = tex + ptrdiff_t(v0) * rowpixels, *row1 = tex + ptrdiff_t(v1) * rowpixels;
			const uint32_t fu = (u >> 8) & 0xff, fv = (v >> 8) & 0xff;
			const uint32_t top = lerp_argb(fetch.sample(row0, u0), fetch.sample(row0, u1), fu);
			const uint32_t bottom = lerp_argb(fetch.sample(row1, u0), fetch.sample(row1, u1), fu);
			op(dst[x], fetch.finish(lerp_argb(top, bottom, fv)));
		}
	}
}

template<class L, bool Pure = false, class Fetch, class Op>
void walk(const render_primitive *prim, typename L::pixel *base, int32_t pitch, const quad_span_setup &q,
          const Fetch &fetch, const Op &op)
{
	if (q.endx <= q.startx || prim->texture.width < (Fetch::pairs ? 2u : 1u) || prim->texture.height == 0)
		return;
	if (q.bilinear)
		walk_bilinear<L>(prim, base, pitch, q, fetch, op);
	else if (samples_inside<Fetch>(prim, q))
		walk_rows<false, Pure, L>(prim, base, pitch, q, fetch, op);
	else
		walk_rows<true, Pure, L>(prim, base, pitch, q, fetch, op);
}

// Per-quad colour factors.
struct quad_color
{
	bool full_opaque;   // full colour and opaque alpha
	bool full;
	bool opaque;
	bool invisible;
	uint32_t s[3];      // F(component)
	uint32_t sa[3];     // F(component x alpha)
	uint32_t alpha;     // F(alpha)
	uint32_t inv;       // F(1 - alpha)
};

template<bool R>
quad_color quad_color_of(const render_primitive *prim)
{
	const prim_color &c = prim->color;
	quad_color q;
	q.full = is_full(c);
	q.opaque = is_opaque<R>(c.a);
	q.invisible = is_invisible<R>(c.a);
	q.full_opaque = q.full && q.opaque;
	const float comp[3] = { c.r, c.g, c.b };
	for (int i = 0; i < 3; i++)
	{
		q.s[i] = factor(comp[i]);
		q.sa[i] = factor(comp[i] * c.a);
	}
	q.alpha = factor(c.a);
	q.inv = factor(1.0f - c.a);
	return q;
}

// The channel value a table-aware formula uses: with a table its 8-bit
// value and the layout's shift still to apply, without one the reduced value.
template<class P, bool Table, int C>
inline uint32_t tval(uint32_t v)
{
	return Table ? ch8<C>(v) : P::template reduce<C>(ch8<C>(v));
}
template<class P, bool Table, int C>
constexpr int tshift()
{
	return Table ? P::shift[C] : 0;
}

// Copy, modulate or blend by the colour (BLEND_NONE and BLEND_ALPHA of the
// formats without texel alpha).
template<class L, bool R, bool Table, class Fetch>
void quad_plain(const render_primitive *prim, typename L::pixel *base, int32_t pitch, const quad_span_setup &q,
                const Fetch &fetch)
{
	typedef px<L, R> P;
	const quad_color k = quad_color_of<R>(prim);
	if (k.full_opaque)
		walk<L, true>(prim, base, pitch, q, fetch, [](typename L::pixel &d, uint32_t t) { d = P::convert(t); });
	else if (k.opaque)
		walk<L, true>(prim, base, pitch, q, fetch, [&k](typename L::pixel &d, uint32_t t) {
			d = P::build([&](auto c) { return (tval<P, Table, c()>(t) * k.s[c()]) >> (8 + tshift<P, Table, c()>()); });
		});
	else if (k.invisible)
		return;
	else if (P::lanes && k.sa[0] == k.sa[1] && k.sa[1] == k.sa[2] && k.sa[0] + k.inv <= 256)
	{
		// one factor for all three channels: red and blue in one multiply
		const uint32_t s = k.sa[0], inv = k.inv;
		walk<L>(prim, base, pitch, q, fetch, [s, inv](typename L::pixel &d, uint32_t t) {
			const uint32_t dv = P::read(d), tv = P::convert(t);
			d = ((((tv & 0xff00ff) * s + (dv & 0xff00ff) * inv) >> 8) & 0xff00ff) |
			    ((((tv & 0xff00) * s + (dv & 0xff00) * inv) >> 8) & 0xff00);
		});
	}
	else
		walk<L>(prim, base, pitch, q, fetch, [&k](typename L::pixel &d, uint32_t t) {
			const uint32_t dv = P::read(d);
			d = P::build([&](auto c) {
				return (P::template reduce<c()>(ch8<c()>(t)) * k.sa[c()] + P::template dest<c()>(dv) * k.inv) >> 8;
			});
		});
}

// Over the destination by the texel's alpha (top byte of the fetch).
template<class L, bool R, class Fetch>
void quad_texel_alpha(const render_primitive *prim, typename L::pixel *base, int32_t pitch, const quad_span_setup &q,
                      const Fetch &fetch)
{
	typedef px<L, R> P;
	const quad_color k = quad_color_of<R>(prim);
	if (k.full_opaque)
		walk<L>(prim, base, pitch, q, fetch, [](typename L::pixel &d, uint32_t t) {
			const uint32_t a = t >> 24;
			if (a == 0)
				return;
			const uint32_t dv = P::read(d);
			d = P::build([&](auto c) {
				return (P::template dest<c()>(dv) * (256 - a) + P::template reduce<c()>(ch8<c()>(t)) * a) >> 8;
			});
		});
	else
		walk<L>(prim, base, pitch, q, fetch, [&k](typename L::pixel &d, uint32_t t) {
			const uint32_t a = (t >> 24) * k.alpha;
			if (a == 0)
				return;
			const uint32_t inv = (65536 - a) * 256;
			const uint32_t dv = P::read(d);
			d = P::build([&](auto c) {
				return (P::template dest<c()>(dv) * inv + P::template reduce<c()>(ch8<c()>(t)) * a * k.s[c()]) >> 24;
			});
		});
}

// Added to the destination with saturation; entries or texels that are
// black (Skip) leave the pixel unchanged. Factors: F(component x alpha) for
// the palette format, F(component) x F(alpha) for the direct formats.
template<class L, bool R, bool Table, bool Palette, class Fetch>
void quad_add(const render_primitive *prim, typename L::pixel *base, int32_t pitch, const quad_span_setup &q,
              const Fetch &fetch)
{
	typedef px<L, R> P;
	const quad_color k = quad_color_of<R>(prim);
	if (k.full_opaque)
		walk<L>(prim, base, pitch, q, fetch, [](typename L::pixel &d, uint32_t t) {
			if (Palette && (t & 0xffffff) == 0)
				return;
			const uint32_t dv = P::read(d);
			d = P::build([&](auto c) {
				return P::template saturate<c()>(P::template dest<c()>(dv) + P::template reduce<c()>(ch8<c()>(t)));
			});
		});
	else if (Palette)
		walk<L>(prim, base, pitch, q, fetch, [&k](typename L::pixel &d, uint32_t t) {
			if ((t & 0xffffff) == 0)
				return;
			const uint32_t dv = P::read(d);
			d = P::build([&](auto c) {
				return P::template saturate<c()>(P::template dest<c()>(dv) +
				                                 ((P::template reduce<c()>(ch8<c()>(t)) * k.sa[c()]) >> 8));
			});
		});
	else
		walk<L>(prim, base, pitch, q, fetch, [&k](typename L::pixel &d, uint32_t t) {
			const uint32_t dv = P::read(d);
			d = P::build([&](auto c) {
				return P::template saturate<c()>(P::template dest<c()>(dv) +
				                                 ((tval<P, Table, c()>(t) * k.s[c()] * k.alpha) >> (16 + tshift<P, Table, c()>())));
			});
		});
}

// Added by the texel's alpha; texels of alpha 0 leave the pixel unchanged.
template<class L, bool R, bool Table, class Fetch>
void quad_add_by_alpha(const render_primitive *prim, typename L::pixel *base, int32_t pitch, const quad_span_setup &q,
                       const Fetch &fetch)
{
	typedef px<L, R> P;
	const quad_color k = quad_color_of<R>(prim);
	if (k.full_opaque)
		walk<L>(prim, base, pitch, q, fetch, [](typename L::pixel &d, uint32_t t) {
			const uint32_t ta = t >> 24;
			if (ta == 0)
				return;
			const uint32_t dv = P::read(d);
			d = P::build([&](auto c) {
				return P::template saturate<c()>(P::template dest<c()>(dv) +
				                                 ((tval<P, Table, c()>(t) * ta) >> (8 + tshift<P, Table, c()>())));
			});
		});
	else
		walk<L>(prim, base, pitch, q, fetch, [&k](typename L::pixel &d, uint32_t t) {
			const uint32_t a = (t >> 24) * k.alpha;
			if (a == 0)
				return;
			const uint32_t dv = P::read(d);
			d = P::build([&](auto c) {
				return P::template saturate<c()>(P::template dest<c()>(dv) +
				                                 ((tval<P, Table, c()>(t) * a * k.s[c()]) >> (24 + tshift<P, Table, c()>())));
			});
		});
}

// The destination darkened by the texture.
template<class L, bool R, bool Table, class Fetch>
void quad_multiply(const render_primitive *prim, typename L::pixel *base, int32_t pitch, const quad_span_setup &q,
                   const Fetch &fetch)
{
	typedef px<L, R> P;
	const quad_color k = quad_color_of<R>(prim);
	if (k.full_opaque)
		walk<L>(prim, base, pitch, q, fetch, [](typename L::pixel &d, uint32_t t) {
			const uint32_t dv = P::read(d);
			d = P::build([&](auto c) {
				return (tval<P, Table, c()>(t) * P::template dest<c()>(dv)) >> (P::template W<c()> + tshift<P, Table, c()>());
			});
		});
	else
		walk<L>(prim, base, pitch, q, fetch, [&k](typename L::pixel &d, uint32_t t) {
			const uint32_t dv = P::read(d);
			d = P::build([&](auto c) {
				return (k.sa[c()] * P::template dest<c()>(dv) * tval<P, Table, c()>(t)) >>
				       (8 + P::template W<c()> + tshift<P, Table, c()>());
			});
		});
}

/* The texture routines: one per texture format and blend family. */

template<class L, bool R>
void quad_pal16(const render_primitive *prim, typename L::pixel *base, int32_t pitch, const quad_span_setup &q)
{
	quad_plain<L, R, false>(prim, base, pitch, q, fetch_pal16(prim->texture.palette));
}

template<class L, bool R>
void quad_pal16_add(const render_primitive *prim, typename L::pixel *base, int32_t pitch, const quad_span_setup &q)
{
	quad_add<L, R, false, true>(prim, base, pitch, q, fetch_pal16(prim->texture.palette));
}

template<class L, bool R>
void quad_pal16a_alpha(const render_primitive *prim, typename L::pixel *base, int32_t pitch, const quad_span_setup &q)
{
	quad_texel_alpha<L, R>(prim, base, pitch, q, fetch_pal16(prim->texture.palette));
}

template<class L, bool R>
void quad_rgb15(const render_primitive *prim, typename L::pixel *base, int32_t pitch, const quad_span_setup &q)
{
	if (prim->texture.palette != nullptr)
		quad_plain<L, R, true>(prim, base, pitch, q, fetch_rgb15_table(prim->texture.palette));
	else
		quad_plain<L, R, false>(prim, base, pitch, q, fetch_rgb15{});
}

// Screens drawn over several backdrops arrive with BLEND_ADD.
template<class L, bool R>
void quad_rgb15_add(const render_primitive *prim, typename L::pixel *base, int32_t pitch, const quad_span_setup &q)
{
	if (prim->texture.palette != nullptr)
		quad_add<L, R, true, false>(prim, base, pitch, q, fetch_rgb15_table(prim->texture.palette));
	else
		quad_add<L, R, false, false>(prim, base, pitch, q, fetch_rgb15{});
}

template<class L, bool R>
void quad_rgb32(const render_primitive *prim, typename L::pixel *base, int32_t pitch, const quad_span_setup &q)
{
	if (prim->texture.palette != nullptr)
		quad_plain<L, R, true>(prim, base, pitch, q, fetch_rgb32_table<false>(prim->texture.palette));
	else
		quad_plain<L, R, false>(prim, base, pitch, q, fetch_rgb32{});
}

template<class L, bool R>
void quad_rgb32_add(const render_primitive *prim, typename L::pixel *base, int32_t pitch, const quad_span_setup &q)
{
	if (prim->texture.palette != nullptr)
		quad_add<L, R, true, false>(prim, base, pitch, q, fetch_rgb32_table<false>(prim->texture.palette));
	else
		quad_add<L, R, false, false>(prim, base, pitch, q, fetch_rgb32{});
}

template<class L, bool R>
void quad_argb32_alpha(const render_primitive *prim, typename L::pixel *base, int32_t pitch, const quad_span_setup &q)
{
	if (prim->texture.palette != nullptr)
		quad_texel_alpha<L, R>(prim, base, pitch, q, fetch_rgb32_table<true>(prim->texture.palette));
	else
		quad_texel_alpha<L, R>(prim, base, pitch, q, fetch_rgb32{});
}

template<class L, bool R>
void quad_argb32_multiply(const render_primitive *prim, typename L::pixel *base, int32_t pitch, const quad_span_setup &q)
{
	if (prim->texture.palette != nullptr)
		quad_multiply<L, R, true>(prim, base, pitch, q, fetch_rgb32_table<false>(prim->texture.palette));
	else
		quad_multiply<L, R, false>(prim, base, pitch, q, fetch_rgb32{});
}

template<class L, bool R>
void quad_argb32_add(const render_primitive *prim, typename L::pixel *base, int32_t pitch, const quad_span_setup &q)
{
	if (prim->texture.palette != nullptr)
		quad_add_by_alpha<L, R, true>(prim, base, pitch, q, fetch_rgb32_table<true>(prim->texture.palette));
	else
		quad_add_by_alpha<L, R, false>(prim, base, pitch, q, fetch_rgb32{});
}

// A channel table that comes with a YUV texture is not applied.
template<class L, bool R>
void quad_yuy16(const render_primitive *prim, typename L::pixel *base, int32_t pitch, const quad_span_setup &q)
{
	quad_plain<L, R, false>(prim, base, pitch, q, fetch_yuy16{});
}

// Screens drawn over several backdrops arrive with BLEND_ADD.
template<class L, bool R>
void quad_yuy16_add(const render_primitive *prim, typename L::pixel *base, int32_t pitch, const quad_span_setup &q)
{
	quad_add<L, R, false, false>(prim, base, pitch, q, fetch_yuy16{});
}

template<class L, bool R>
using quad_routine = void (*)(const render_primitive *, typename L::pixel *, int32_t, const quad_span_setup &);

// By texture format (rows) and blend mode (columns); null is fatal.
template<class L, bool R>
quad_routine<L, R> quad_routine_for(int format, int blend)
{
	// clang-format off
	static const quad_routine<L, R> table[7][4] = {
		//                    BLEND_NONE                BLEND_ALPHA                  BLEND_MULTIPLY                  BLEND_ADD
		/* undefined */     { nullptr,                  nullptr,                     nullptr,                        nullptr },
		/* PALETTE16 */     { quad_pal16<L, R>,         quad_pal16<L, R>,            nullptr,                        quad_pal16_add<L, R> },
		/* PALETTE16_ALPHA */{ nullptr,                 quad_pal16a_alpha<L, R>,     nullptr,                        nullptr },
		/* RGB15 */         { quad_rgb15<L, R>,         quad_rgb15<L, R>,            nullptr,                        quad_rgb15_add<L, R> },
		/* RGB32 */         { quad_rgb32<L, R>,         quad_rgb32<L, R>,            nullptr,                        quad_rgb32_add<L, R> },
		/* ARGB32 */        { quad_rgb32<L, R>,         quad_argb32_alpha<L, R>,     quad_argb32_multiply<L, R>,     quad_argb32_add<L, R> },
		/* YUV16 */         { quad_yuy16<L, R>,         nullptr,                     nullptr,                        quad_yuy16_add<L, R> },
	};
	// clang-format on
	if (format < 0 || format > 6 || blend < 0 || blend > 3)
		return nullptr;
	return table[format][blend];
}

void clamp_range(int32_t &v, int32_t limit)
{
	if (v < 0)
		v = 0;
	if (v > limit)
		v = limit;
}

} // namespace

template<class L, bool R>
void soft_raster_line(const render_primitive *prim, void *base, int32_t width, int32_t height, int32_t pitch)
{
	line_plotter<L, R> p;
	p.base = static_cast<typename L::pixel *>(base);
	p.width = width;
	p.height = height;
	p.pitch = pitch;
	const float comp[3] = { prim->color.r, prim->color.g, prim->color.b };
	for (int i = 0; i < 3; i++)
		p.c8[i] = uint32_t(to_int32(double(comp[i] * 255.0f * prim->color.a))) & 0xff;
	if (prim->flags & PRIM_ANTIALIAS)
		antialiased_line(p, prim);
	else
		plain_line(p, prim);
}

template<class L, bool R>
void soft_raster_rect(const render_primitive *prim, void *base, int32_t width, int32_t height, int32_t pitch)
{
	typedef px<L, R> P;
	const prim_bounds &b = prim->bounds;
	if (b.x0 > b.x1 || b.y0 > b.y1)
		return;
	int32_t left = nearest(b.x0), top = nearest(b.y0), right = nearest(b.x1), bottom = nearest(b.y1);
	clamp_range(left, width);
	clamp_range(right, width);
	clamp_range(top, height);
	clamp_range(bottom, height);
	if (left >= right || top >= bottom)
		return;
	typename L::pixel *const dest = static_cast<typename L::pixel *>(base);
	const prim_color &c = prim->color;
	const float comp[3] = { c.r, c.g, c.b };
	auto channel = [](float v) -> uint32_t {
		const uint32_t f = factor(v);
		return f > 255 ? 255 : f;
	};

	if (prim_get_blend(prim->flags) == BLEND_NONE || is_opaque<R>(c.a))
	{
		const typename L::pixel value = P::build([&](auto ch) { return P::template reduce<ch()>(channel(comp[ch()])); });
		for (int32_t y = top; y < bottom; y++)
		{
			typename L::pixel *row = dest + ptrdiff_t(y) * pitch;
			for (int32_t x = left; x < right; x++)
				row[x] = value;
		}
		return;
	}
	if (is_invisible<R>(c.a))
		return;
	uint32_t s[3];
	for (int i = 0; i < 3; i++)
		s[i] = channel(comp[i] * c.a);
	const uint32_t inv = factor(1.0f - c.a);
	for (int32_t y = top; y < bottom; y++)
	{
		typename L::pixel *row = dest + ptrdiff_t(y) * pitch;
		for (int32_t x = left; x < right; x++)
		{
			const uint32_t dv = P::read(row[x]);
			row[x] = P::build([&](auto ch) {
				return ((P::template dest<ch()>(dv) * inv + (P::template reduce<ch()>(s[ch()]) << 8)) >> 8) & P::template M<ch()>;
			});
		}
	}
}

template<class L, bool R, bool B>
void soft_raster_quad(const render_primitive *prim, void *base, int32_t width, int32_t height, int32_t pitch)
{
	const int format = prim_get_format(prim->flags), blend = prim_get_blend(prim->flags);
	quad_routine<L, R> routine = quad_routine_for<L, R>(format, blend);
	// snapshots and movies add an ARGB32 texture whole, not weighted by its alpha
	if (B && format == TEXTURE_ARGB32 && blend == BLEND_ADD)
		routine = quad_rgb32_add<L, R>;
	if (routine == nullptr)
		fatal_error("Unknown texformat(%d)/blendmode(%d) combo\n", format, blend);

	const prim_bounds &b = prim->bounds;
	const quad_texcoords &tc = prim->texcoords;
	const float fdudx = (tc.tr.u - tc.tl.u) / (b.x1 - b.x0);
	const float fdvdx = (tc.tr.v - tc.tl.v) / (b.x1 - b.x0);
	const float fdudy = (tc.bl.u - tc.tl.u) / (b.y1 - b.y0);
	const float fdvdy = (tc.bl.v - tc.tl.v) / (b.y1 - b.y0);

	quad_span_setup q;
	q.startx = nearest(b.x0);
	q.starty = nearest(b.y0);
	q.endx = nearest(b.x1);
	q.endy = nearest(b.y1);
	clamp_range(q.startx, width);
	clamp_range(q.endx, width);
	clamp_range(q.starty, height);
	clamp_range(q.endy, height);
	if (q.startx >= q.endx || q.starty >= q.endy)
		return;

	const double U = double(prim->texture.width) * 65536.0, V = double(prim->texture.height) * 65536.0;
	q.dudx = nearest(fdudx * U);
	q.dvdx = nearest(fdvdx * V);
	q.dudy = nearest(fdudy * U);
	q.dvdy = nearest(fdvdy * V);
	q.startu = nearest(tc.tl.u * U);
	q.startv = nearest(tc.tl.v * V);
	// the sample of the first pixel is at its centre
	q.startu = int32_t(uint32_t(q.startu) + uint32_t((int64_t(q.dudx) + q.dudy) / 2));
	q.startv = int32_t(uint32_t(q.startv) + uint32_t((int64_t(q.dvdx) + q.dvdy) / 2));
	q.bilinear = B;
	if (B)
	{
		q.startu = int32_t(uint32_t(q.startu) - 0x8000);
		q.startv = int32_t(uint32_t(q.startv) - 0x8000);
	}

	routine(prim, static_cast<typename L::pixel *>(base), pitch, q);
}

template<class L, bool R, bool B>
void soft_raster_draw_list(const render_primitive *first, void *base, int32_t width, int32_t height, int32_t pitch)
{
	for (const render_primitive *prim = first; prim != nullptr; prim = prim->next)
	{
		if (prim->type == PRIM_TYPE_LINE)
			soft_raster_line<L, R>(prim, base, width, height, pitch);
		else if (prim->type == PRIM_TYPE_QUAD)
		{
			if (prim->texture.base == nullptr)
				soft_raster_rect<L, R>(prim, base, width, height, pitch);
			else
				soft_raster_quad<L, R, B>(prim, base, width, height, pitch);
		}
	}
}

#define SOFT_RASTER_INSTANTIATE(layout, reading) \
	template void soft_raster_draw_list<layout, reading, false>(const render_primitive *, void *, int32_t, int32_t, int32_t); \
	template void soft_raster_line<layout, reading>(const render_primitive *, void *, int32_t, int32_t, int32_t); \
	template void soft_raster_rect<layout, reading>(const render_primitive *, void *, int32_t, int32_t, int32_t); \
	template void soft_raster_quad<layout, reading, false>(const render_primitive *, void *, int32_t, int32_t, int32_t);

// This file is compiled once for each pixel layout and variant, with
// RENDERSW_LAYOUT and RENDERSW_READING set (src/emu/CMakeLists.txt), and
// each copy instantiates that pair's routines: in one file they took
// minutes to compile under the sanitizers.
#if !defined(RENDERSW_LAYOUT) || !defined(RENDERSW_READING)
#error "rendersw.cpp is compiled once for each layout and variant, with RENDERSW_LAYOUT and RENDERSW_READING set"
#endif
SOFT_RASTER_INSTANTIATE(RENDERSW_LAYOUT, RENDERSW_READING)
#ifdef RENDERSW_BILINEAR
template void soft_raster_draw_list<RENDERSW_LAYOUT, RENDERSW_READING, true>(const render_primitive *, void *, int32_t,
                                                                             int32_t, int32_t);
template void soft_raster_quad<RENDERSW_LAYOUT, RENDERSW_READING, true>(const render_primitive *, void *, int32_t,
                                                                        int32_t, int32_t);
#endif
