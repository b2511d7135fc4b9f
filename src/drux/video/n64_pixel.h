// n64_pixel.h - the RDP's per-pixel stages, inline for the span and
// rectangle drawers: frame-buffer addressing, texture pipe and texel
// fetch, combiner, depth test and store, coverage step, blender and pixel
// write. Included by the drawing files and their tests.
#pragma once

#include "drux/video/n64.h"

#include "drux/machine/n64.h"

#include "emu/emucore.h"
#include "emu/forceinline.h"

#include <array>
#include <utility>

namespace N64 {
namespace RDP {

// Keeps the low 16 bits and reads them as signed, so 0x8000 becomes -32768. Coordinates that
// overflow 16 bits wrap rather than saturate.
DRUX_ALWAYS_INLINE inline int32_t sext16(int32_t v)
{
	return int16_t(uint16_t(v));
}

// A 17-bit coordinate (10.5, bit 16 the sign) to a texel index.
DRUX_ALWAYS_INLINE inline int32_t texel_index(int32_t x)
{
	// With bit 16 set, the bits above it are filled in so that the arithmetic shift rounds towards
	// minus infinity: x = -1 gives -1, cut to 0x1FFF. A negative index is thus returned as a large
	// 13-bit number whose low bits still wrap correctly in mask_coord.
	return (x & 0x10000) ? (int32_t(uint32_t(x) | 0xFFFE0000u) >> 5) & 0x1FFF : (x & 0x1FFFF) >> 5;
}

DRUX_ALWAYS_INLINE inline int32_t mask_coord(int32_t v, const TexAxis &a)
{
	// A mask of 0 means no wrapping; the index passes through unchanged.
	if (!a.mask)
		return v;
	// The bit just above the wrapped range tells odd repeats from even ones, and inverting the
	// index runs an odd repeat backwards. With mask_bit 5 and mask_bits 31, index 33 becomes 30
	// when mirrored and 1 otherwise.
	if (((v >> a.mask_bit) & 1) && a.mirror)
		return int32_t(~uint32_t(v) & a.mask_bits);
	return int32_t(uint32_t(v) & a.mask_bits);
}

// The texel index of coordinate x (relative to the tile's corner), clamped
// to the tile when clamping applies; c10_2 is the coordinate in 10.2.
DRUX_ALWAYS_INLINE inline int32_t clamp_coord(int32_t x, int32_t c10_2, int32_t high, bool clamp, int32_t diff, bool &clamped)
{
	// The lower edge is judged on the tile-relative x, the upper edge on the absolute 10.2
	// coordinate, so callers must pass both from the same shifted value. The flag is written on
	// both paths.
	clamped = clamp && ((x & 0x10000) || c10_2 >= high);
	if (!clamped)
		return texel_index(x);
	// The sign is tested first, so a coordinate below the tile gives texel 0 even if it also
	// passed the upper test.
	return (x & 0x10000) ? 0 : diff;
}

DRUX_ALWAYS_INLINE inline int32_t shift_coord(int32_t v, int32_t shift)
{
	if (!shift)
		return v;
	// Shifts 1-10 divide and 11-15 multiply: 11 shifts left by 5, 15 by 1. The left shift is done
	// unsigned because the value may be negative, and sext16 then wraps the result to 16 bits.
	v = shift <= 10 ? v >> shift : int32_t(uint32_t(v) << (16 - shift));
	return sext16(v);
}

// The lookup-table entry k, expanded by the table type.
DRUX_ALWAYS_INLINE inline uint32_t Processor::tlut_entry(uint32_t k) const
{
	// Entries lie four half-words apart from half-word 0x400, which is byte 0x800; entry 255 is at
	// half-word 0x7FC.
	const uint16_t e = tmem_half(0x400 + 4 * (k & 0xFF));
	return m_other_modes.tlut_type ? m_ia16_table[e] : m_rgba16_table[e];
}

// The texel at (s, t) of a tile of one format (format << 2 | size).
template <uint32_t kind>
DRUX_ALWAYS_INLINE inline uint32_t Processor::texel(const Tile &tile, int32_t s, int32_t t) const
{
	// The kind is a template constant, so each instantiation keeps a single format and size
	// branch. The cast-to-void line below quiets warnings for locals that this branch leaves
	// unused.
	constexpr uint32_t format = kind >> 2, size = kind & 3;
	const bool odd = t & 1;
	const bool tlut = m_other_modes.en_tlut;
	const uint32_t tmem = uint32_t(tile.tmem), line = uint32_t(tile.line);
	const uint32_t palette = uint32_t(tile.palette & 15) << 4;
	// Texel memory is held as host words, so a byte address is flipped with 3 to find the byte in
	// its word. The half-word reads below flip with 1 for the same reason, and whole-word reads
	// need no flip.
	auto byte = [&](uint32_t a) { return m_tmem[a ^ 3]; };
	auto nibble = [&](uint32_t a) { return (s & 1) ? byte(a) & 0xF : byte(a) >> 4; };
	(void)odd, (void)tlut, (void)tmem, (void)line, (void)palette, (void)nibble;

	if constexpr (format == 0 || format == 2) // RGBA, colour-indexed
	{
		if constexpr (size == 0)
		{
			// Odd rows have the two 32-bit halves of each 64-bit word exchanged, hence the flip of
			// byte address bit 2 (bit 1 of a half-word index). The 0x7FF mask wraps the address
			// within the lower 2 KB, below the lookup tables that tlut_entry reads.
			const uint32_t a = ((tmem + (s >> 1) + line * t) ^ (odd ? 4 : 0)) & 0x7FF;
			// The palette supplies the upper four bits of the table index: palette 2 and nibble 5
			// give entry 0x25. Without a table the same byte is copied to all four channels.
			const uint32_t k = palette | nibble(a);
			return tlut ? tlut_entry(k) : k * 0x01010101u;
		}
		else if constexpr (size == 1)
		{
			const uint32_t a = ((tmem + s + line * t) ^ (odd ? 4 : 0)) & 0x7FF;
			const uint32_t c = byte(a);
			return tlut ? tlut_entry(c) : c * 0x01010101u;
		}
		else if constexpr (size == 2)
		{
			// tmem and line are byte counts, halved here because i counts half-words.
			const uint32_t i = (((tmem >> 1) + s + (line >> 1) * t) ^ (odd ? 2 : 0)) & 0x7FF;
			const uint16_t c = tmem_half(i ^ 1);
			// With the table enabled only the upper byte of the texel is used, as the index.
			return tlut ? tlut_entry(c >> 8) : m_rgba16_table[c];
		}
		else if constexpr (format == 2)
		{
			n64_log_once(N64_LOG_RDP_CI_SIZE, "FETCH_TEXEL: unknown CI texture size %d\n", tile.size);
			return 0;
		}
		else
		{
			const uint32_t x = m_misc_state.m_fb_size == 2 ? 2 : 1;
			const uint32_t i = (((tmem >> 2) + s + (line >> 1) * t) ^ (odd ? x : 0)) & 0x3FF;
			const uint32_t w = reinterpret_cast<const uint32_t *>(m_tmem)[i];
			return tlut ? tlut_entry(w >> 24) : w;
		}
	}
	else if constexpr (format == 1) // YUV
	{
		if constexpr (size != 2)
			return 0;
		else
		{
			const uint32_t i = (((tmem >> 1) + s + line * t) ^ (odd ? 2 : 0)) & 0x7FF;
			// Two neighbouring half-words share their chroma: c0 is the upper byte of the first in
			// emulated order, c1 that of the second, and each half-word has its own luma in the
			// low byte. The odd-row flip changes bit 1 only, so it does not break up the pair.
			const int32_t c1 = tmem_half(i & ~1u) >> 8, c0 = tmem_half(i | 1) >> 8;
			const int32_t y = tmem_half(i ^ 1) & 0xFF;
			if (m_other_modes.bi_lerp0)
				return 0x000000FF;
			// The sums can leave 0-255 on either side, and the channels are packed below without
			// masks, so each must be clamped first. With both chroma values at 128 the offsets
			// vanish and r = g = b = y.
			auto clamp = [](int32_t v) { return uint32_t(v < 0 ? 0 : v > 255 ? 255 : v); };
			const uint32_t r = clamp(y + ((m_k0 * (c1 - 128)) >> 8));
			const uint32_t g = clamp(y + ((m_k1 * (c0 - 128)) >> 8) + ((m_k2 * (c1 - 128)) >> 8));
			const uint32_t b = clamp(y + ((m_k3 * (c0 - 128)) >> 8));
			return r << 24 | g << 16 | b << 8 | 0xFF;
		}
	}
	else if constexpr (format == 3) // intensity-alpha
	{
		if constexpr (size == 0)
		{
			const uint32_t a = ((tmem + (s >> 1) + line * t) ^ (odd ? 4 : 0)) & 0xFFF;
			const uint32_t n = nibble(a);
			if (tlut)
				return tlut_entry(palette | n);
			const uint32_t i = (n & 0xE) << 4 | (n & 0xE) << 1 | (n & 3);
			return i * 0x01010100u | ((n & 1) ? 0xFF : 0);
		}
		else if constexpr (size == 1)
		{
			// The intensity-alpha and intensity formats wrap at 0xFFF, so their addresses may
			// reach the upper 2 KB too.
			const uint32_t a = ((tmem + s + line * t) ^ (odd ? 4 : 0)) & 0xFFF;
			const uint32_t c = byte(a);
			if (tlut)
				return tlut_entry(c);
			// Each nibble is widened by repeating it: 0xA5 gives intensity 0xAA and alpha 0x55.
			const uint32_t i = (c & 0xF0) | (c >> 4);
			return i * 0x01010100u | (c & 0x0F) << 4 | (c & 0x0F);
		}
		else if constexpr (size == 2)
		{
			const uint32_t i = (((tmem >> 1) + s + (line >> 1) * t) ^ (odd ? 2 : 0)) & 0x7FF;
			const uint16_t c = tmem_half(i ^ 1);
			return tlut ? tlut_entry(c >> 8) : m_ia16_table[c];
		}
		else
			return 0xFFFFFFFF;
	}
	else if constexpr (format == 4) // intensity
	{
		if constexpr (size == 0)
		{
			const uint32_t a = ((tmem + (s >> 1) + line * t) ^ (odd ? 4 : 0)) & 0xFFF;
			const uint32_t n = nibble(a), v = n << 4 | n;
			return tlut ? tlut_entry(v | palette) : v * 0x01010101u;
		}
		else if constexpr (size == 1)
		{
			const uint32_t a = ((tmem + s + line * t) ^ (odd ? 4 : 0)) & 0xFFF;
			const uint32_t c = byte(a);
			return tlut ? tlut_entry(c) : c * 0x01010101u;
		}
		else
			return 0xFFFFFFFF;
	}
	else
	{
		n64_log_once(N64_LOG_RDP_TEXEL_FORMAT, "FETCH_TEXEL: unknown texture format %d\n", tile.format);
		return 0;
	}
}

// A texel's four channels in the 16-bit lanes of a 64-bit word (alpha,
// green, blue, red from the bottom), and back from lanes holding 0-255.
DRUX_ALWAYS_INLINE inline uint64_t texel_lanes(uint32_t c)
{
	// 0x11223344 becomes 0x0011003300220044. The 8 spare bits over each channel let one 64-bit
	// operation work on all four without a carry into the next lane.
	return uint64_t(c & 0x00FF00FFu) | uint64_t((c >> 8) & 0x00FF00FFu) << 32;
}

DRUX_ALWAYS_INLINE inline uint32_t texel_lanes_pack(uint64_t v)
{
	// Nothing is masked here, so a lane above 255 would spill into another channel; callers mask
	// first.
	return uint32_t(v) | uint32_t(v >> 32) << 8;
}

// Each channel b + (((s - b) * fs) >> 5) + (((t - b) * ft) >> 5), 0 when
// negative, else its low byte; fs, ft 0-32. Every lane is kept positive
// by 256 x 32 added before each shift (the floor of the biased quotient is
// the floor of the quotient plus 256), so a result below 512 is negative.
DRUX_ALWAYS_INLINE inline uint32_t texel_lerp(uint64_t b, uint64_t s, uint64_t t, uint32_t fs, uint32_t ft)
{
	constexpr uint64_t bias = 0x2000200020002000ull, low11 = 0x07FF07FF07FF07FFull, low8 = 0x00FF00FF00FF00FFull;
	// The subtraction is taken from the bias first so that no lane borrows from the next: b * fs
	// is at most 8160 against 8192. The shift drops the low five bits of each lane into the top of
	// the one below, and the 11-bit mask removes them. With b = 100, s = 200, fs = 16 the lane is
	// 9792 >> 5 = 306, that is 256 + 50.
	const uint64_t ts = ((s * fs + (bias - b * fs)) >> 5) & low11;
	const uint64_t tt = ((t * ft + (bias - b * ft)) >> 5) & low11;
	const uint64_t v = b + ts + tt; // each lane the channel + 512, below 2048
	// A lane of 512 or more has bit 9 or 10 set. With b = 1, s = t = 0, fs = 16, ft = 15 both
	// quotients floor to -1, the lane is 1 + 255 + 255 = 511, neither bit is set, and the channel
	// becomes 0.
	const uint64_t positive = ((v >> 9) | (v >> 10)) & 0x0001000100010001ull;
	return texel_lanes_pack(v & low8 & (positive * 0xFF));
}

// A tile's format and size as the texel's kind: formats past 7 stop as
// unknown, sizes outside 0-2 read as 3.
DRUX_ALWAYS_INLINE inline uint32_t texel_kind(const Tile &tile)
{
	// Negative formats also map to 7, so the kind stays within 0-31 and can index the 32-entry
	// function tables without a further check.
	const uint32_t format = tile.format < 0 || tile.format > 7 ? 7 : uint32_t(tile.format);
	const uint32_t size = tile.size < 0 || tile.size > 2 ? 3 : uint32_t(tile.size);
	return format << 2 | size;
}

// The texture pipe of one pixel: shift, clamp, mask, and either one texel
// or the three-texel filter by the fraction sum (four averaged at mid
// texel).
template <uint32_t kind, bool bilinear>
uint32_t Processor::tex_filter(const TileCoords &c, int32_t s, int32_t t) const
{
	const Tile &tile = *c.tile;
	// The tile's shift comes before its corner is subtracted, so sl, tl, sh and th are compared
	// with shifted coordinates.
	s = shift_coord(sext16(s), c.s.shift);
	t = shift_coord(sext16(t), c.t.shift);

	if constexpr (!bilinear)
	{
		bool unused;
		// Adding 16, half a texel in 10.5, picks the nearest texel instead of the one below. The
		// upper clamp test still uses the coordinate without that half.
		const int32_t ss = clamp_coord(s - c.s.low8 + 16, s >> 3, c.s.high, c.s.clamp, c.s.diff, unused);
		const int32_t st = clamp_coord(t - c.t.low8 + 16, t >> 3, c.t.high, c.t.clamp, c.t.diff, unused);
		return texel<kind>(tile, mask_coord(ss, c.s), mask_coord(st, c.t));
	}
	else
	{
		const int32_t x0 = s - c.s.low8, y0 = t - c.t.low8;
		// The fractions are the low five bits of the tile-relative coordinate, in 32nds of a
		// texel.
		int32_t sfrac = x0 & 31, tfrac = y0 & 31;
		bool clamped, unused;
		int32_t s0 = clamp_coord(x0, s >> 3, c.s.high, c.s.clamp, c.s.diff, clamped);
		// A clamped coordinate must show the edge texel alone; a leftover fraction would blend it
		// with its neighbour.
		if (clamped && c.s.reset)
			sfrac = 0;
		int32_t t0 = clamp_coord(y0, t >> 3, c.t.high, c.t.clamp, c.t.diff, clamped);
		if (clamped && c.t.reset)
			tfrac = 0;
		// The neighbour one texel on is clamped by itself, so at the tile's upper edge it repeats
		// the edge texel instead of reading past it.
		int32_t s1 = clamp_coord(x0 + 32, (s + 32) >> 3, c.s.high, c.s.clamp, c.s.diff, unused);
		int32_t t1 = clamp_coord(y0 + 32, (t + 32) >> 3, c.t.high, c.t.clamp, c.t.diff, unused);
		// Masking follows clamping, and s0 and s1 are wrapped separately: with mask bits of 31,
		// texel 31's neighbour 32 becomes 0, or 31 when mirrored.
		s0 = mask_coord(s0, c.s);
		s1 = mask_coord(s1, c.s);
		t0 = mask_coord(t0, c.t);
		t1 = mask_coord(t1, c.t);

		// all four texels are read (TMEM reads have no side effects), the
		// triangle's three chosen without a branch
		const uint32_t c1 = texel<kind>(tile, s1, t0);
		const uint32_t c2 = texel<kind>(tile, s0, t1);
		const uint32_t c0 = texel<kind>(tile, s0, t0);
		const uint32_t c3 = texel<kind>(tile, s1, t1);

		// This test must come first, because fractions of 16 and 16 sum to 32 and would otherwise
		// take the upper triangle. Four channels add up to at most 1020, which fits a lane; the
		// mask removes the bits shifted in from the lane above.
		if (m_other_modes.mid_texel && sfrac == 16 && tfrac == 16)
			return texel_lanes_pack(((texel_lanes(c0) + texel_lanes(c1) + texel_lanes(c2) + texel_lanes(c3)) >> 2) &
			                        0x00FF00FF00FF00FFull);
		// The diagonal splits the texel square. Below it the base is c0; on or above it the base
		// is c3 and the fractions are measured back from that corner. For fractions 24 and 16 the
		// weights are 8/32 of c2, 16/32 of c1 and the remaining 8/32 of c3.
		const bool upper = sfrac + tfrac >= 32;
		const uint32_t cb = upper ? c3 : c0, cs = upper ? c2 : c1, ct = upper ? c1 : c2;
		const uint32_t fs = uint32_t(upper ? 32 - sfrac : sfrac), ft = uint32_t(upper ? 32 - tfrac : tfrac);
		return texel_lerp(texel_lanes(cb), texel_lanes(cs), texel_lanes(ct), fs, ft);
	}
}

typedef uint32_t (Processor::*TexelFn)(const Tile &, int32_t, int32_t) const;
// Must match the type of TileCoords::filter, which receives entries of the filter tables.
typedef uint32_t (Processor::*FilterFn)(const TileCoords &, int32_t, int32_t) const;

// Entry K is the texel function instantiated for kind K, so the table order follows the numbering
// of texel_kind.
template <size_t... K>
constexpr std::array<TexelFn, sizeof...(K)> texel_table(std::index_sequence<K...>)
{
	return { { &Processor::texel<K>... } };
}

template <bool bilinear, size_t... K>
constexpr std::array<FilterFn, sizeof...(K)> filter_table(std::index_sequence<K...>)
{
	return { { &Processor::tex_filter<K, bilinear>... } };
}

inline constexpr std::array<TexelFn, 32> texel_fns = texel_table(std::make_index_sequence<32>());
inline constexpr std::array<FilterFn, 32> point_filters = filter_table<false>(std::make_index_sequence<32>());
inline constexpr std::array<FilterFn, 32> bilinear_filters = filter_table<true>(std::make_index_sequence<32>());

// Takes texel indices directly: no shift, clamp or mask is applied, unlike TexPipeFetch.
DRUX_ALWAYS_INLINE inline uint32_t Processor::FETCH_TEXEL(int32_t s, int32_t t, uint32_t tilenum)
{
	const Tile &tile = m_tiles[tilenum & 7];
	return (this->*texel_fns[texel_kind(tile)])(tile, s, t);
}

// The result is a snapshot: clamping depends on the cycle type, and the filter on the sample type
// and the tile's format and size. Gather it again after any of these, or the tile's other
// settings, change. Only a pointer to the tile is kept.
DRUX_ALWAYS_INLINE inline void Processor::tile_coords(uint32_t tilenum, TileCoords &c) const
{
	const Tile &tile = m_tiles[tilenum & 7];
	const bool notcopy = m_other_modes.cycle_type != 2;
	auto axis = [&](TexAxis &a, uint16_t low, uint16_t high, int32_t diff, int32_t shift, int32_t mask, int32_t mirror,
	                int32_t clamp) {
		// The corner goes from 10.2 to 10.5 so that it can be subtracted from the coordinates;
		// high stays in 10.2 for clamp_coord.
		a.low8 = int32_t(low) * 8;
		a.high = high;
		a.diff = diff;
		a.shift = shift;
		a.mask = mask;
		// The mirror bit is capped at 10, so masks above 10 mirror on the same bit as 10.
		a.mask_bit = mask < 10 ? mask : 10;
		a.mask_bits = m_tex_pipe.m_maskbits_table[mask & 15];
		a.mirror = mirror != 0;
		// An axis without a mask has nothing to wrap it, so it is clamped even if the tile does
		// not ask for it. Copy mode turns the clamp itself off.
		a.reset = clamp || mask == 0;
		a.clamp = a.reset && notcopy;
	};
	axis(c.s, tile.sl, tile.sh, m_tex_pipe.m_clamp_s_diff[tile.num & 7], tile.shift_s, tile.mask_s, tile.mirror_s,
	     tile.clamp_s);
	axis(c.t, tile.tl, tile.th, m_tex_pipe.m_clamp_t_diff[tile.num & 7], tile.shift_t, tile.mask_t, tile.mirror_t,
	     tile.clamp_t);
	c.tile = &tile;
	c.filter = m_other_modes.sample_type ? bilinear_filters[texel_kind(tile)] : point_filters[texel_kind(tile)];
}

// Gathers the tile constants for a single fetch; a loop over pixels can call tile_coords once and
// reuse c.
DRUX_ALWAYS_INLINE inline uint32_t Processor::TexPipeFetch(int32_t s, int32_t t, uint32_t tilenum)
{
	TileCoords c;
	tile_coords(tilenum, c);
	return (this->*c.filter)(c, s, t);
}

DRUX_ALWAYS_INLINE inline uint32_t Processor::CombineColor(int n)
{
	// Inputs are reached through pointers, so the colours they point at must be up to date before
	// the call. With a = 200, b = 100, c = 128, d = 10 a channel is ((100 * 128 + 128) >> 8) + 10
	// = 60.
	const ColorInputs &in = m_color_inputs;
	const uint32_t r = combine_channel(*in.combiner_rgbsub_a_r[n], *in.combiner_rgbsub_b_r[n], *in.combiner_rgbmul_r[n], *in.combiner_rgbadd_r[n]);
	const uint32_t g = combine_channel(*in.combiner_rgbsub_a_g[n], *in.combiner_rgbsub_b_g[n], *in.combiner_rgbmul_g[n], *in.combiner_rgbadd_g[n]);
	const uint32_t b = combine_channel(*in.combiner_rgbsub_a_b[n], *in.combiner_rgbsub_b_b[n], *in.combiner_rgbmul_b[n], *in.combiner_rgbadd_b[n]);
	const uint32_t a = combine_channel(*in.combiner_alphasub_a[n], *in.combiner_alphasub_b[n], *in.combiner_alphamul[n], *in.combiner_alphaadd[n]);
	return r << 24 | g << 16 | b << 8 | a;
}

// Besides the verdict this leaves the overlap flag and possibly a changed coverage in
// m_misc_state, even when the test fails. blend_color and write_coverage read both, so the test
// has to run before them.
DRUX_ALWAYS_INLINE inline bool Processor::z_compare(uint32_t cpixel, uint32_t chidden, uint16_t zword, uint32_t zhidden, uint32_t sz, uint32_t dzpix)
{
	const uint32_t oz = z_decode(zword);
	uint32_t dzmem = dz_decode(zword, zhidden);
	const uint32_t ez = (oz >> 15) & 0xF;
	sz &= 0x3FFFF;

	// Taken before the widening below, which would turn 0x8000 into 0xFFFF and hide the case.
	const bool force = dzmem == 0x8000 && ez <= 2;
	if (ez <= 2)
	{
		// Stored depths below 0x18000 get a doubled slope of at least 16, 8 or 4, for ez 0, 1 and
		// 2.
		const uint32_t least = 16u >> ez;
		dzmem = 2 * dzmem > least ? 2 * dzmem : least;
	}
	if (dzmem > 0x8000)
		dzmem = 0xFFFF;

	const uint32_t dznew = dzmem > (dzpix & 0xFFFF) ? dzmem : (dzpix & 0xFFFF);
	const uint32_t dz8 = (dznew << 3) & 0x3FFFF;

	// Together a and b mean that the two depths differ by at most dz8. With oz = 1024 and dz8 =
	// 128, a holds up to sz = 1152 and b from 896. The first comparison keeps the unsigned
	// subtraction from wrapping for small sz.
	bool a = sz < dz8 ? true : sz - dz8 <= oz;
	bool b = sz + dz8 >= oz;
	if (force)
		a = b = true;

	m_misc_state.m_curpixel_overlap = 0;
	uint32_t memcvg;
	switch (m_misc_state.m_fb_size)
	{
		// Coverage is stored as one less than its count, 0-7 for 1-8. A 16-bit pixel keeps the top
		// bit in its own bit 0 and the other two in the hidden byte; a 32-bit pixel uses bits 7-5.
		case 2: memcvg = ((cpixel & 1) << 2) | (chidden & 3); break;
		case 3: memcvg = (cpixel >> 5) & 7; break;
		case 1: memcvg = 0; break;
		default:
			n64_log_once(N64_LOG_RDP_Z_SIZE, "z_compare: fb_size = %d\n", m_misc_state.m_fb_size);
			memcvg = 0;
			break;
	}
	// Without image reads the memory counts as fully covered.
	if (!m_other_modes.image_read_en)
		memcvg = 7;

	uint32_t &cvg = m_misc_state.m_curpixel_cvg;
	const bool overflow = memcvg + cvg - 1 > 7;
	if (m_other_modes.force_blend)
		m_misc_state.m_curpixel_overlap = 1;
	else
		m_misc_state.m_curpixel_overlap = (!overflow && m_other_modes.antialias_en && b) ? 1 : 0;

	const bool lt = sz < oz;
	if (m_other_modes.z_mode == 1 && lt && b && overflow)
	{
		const uint32_t k = dz8 & 0x1F;
		cvg = ((((dzmem >> k) - (sz >> k)) & 0xF) * (cvg - 1) >> 3) & 0xF;
	}
	if (cvg > 8)
		cvg = 8;

	switch (m_other_modes.z_mode & 3)
	{
		case 0:
		// Modes 0 and 1 accept a depth within tolerance until coverage overflows, then need a
		// strictly nearer one. Mode 2 is strict throughout, and mode 3 needs both depths to agree
		// within dz8.
		case 1: return overflow ? lt : a;
		case 2: return lt;
		default: return a && b;
	}
}

DRUX_ALWAYS_INLINE inline void Processor::z_store(uint16_t &zword, uint8_t &zhidden, uint32_t sz, uint32_t dzpix)
{
	// Only the highest set bit of dzpix survives: a slope of 0x40 is exponent 6, kept as 1 in the
	// word and 2 in the hidden byte, and dz_decode gives 0x40 back. Any previous hidden value is
	// overwritten.
	z_encode(m_z_com_table, zword, zhidden, sz, dzpix);
}

DRUX_ALWAYS_INLINE inline void Processor::alpha_coverage_step(uint32_t &color)
{
	uint32_t a = color & 0xFF;
	if (m_other_modes.cvg_times_alpha)
	{
		// Coverage is scaled by alpha and may fall to 0, which makes blend_color drop the pixel.
		// Alpha 128 at coverage 4 gives p = 516: coverage 2 and, if selected, alpha 64.
		const uint32_t p = a * m_misc_state.m_curpixel_cvg + 4;
		m_misc_state.m_curpixel_cvg = p >> 8;
		if (m_other_modes.alpha_cvg_select)
			a = (p >> 3) > 255 ? 255 : p >> 3;
	}
	else if (m_other_modes.alpha_cvg_select)
	{
		// Coverage 4 gives alpha 128; full coverage gives 256 and is therefore capped at 255.
		const uint32_t v = m_misc_state.m_curpixel_cvg << 5;
		a = v > 255 ? 255 : v;
	}
	color = (color & ~0xFFu) | a;
}

DRUX_ALWAYS_INLINE inline void Processor::tcdiv(int32_t s, int32_t t, int32_t w, int32_t &sss, int32_t &sst) const
{
	// The qualified name is required: inside the class a plain tcdiv finds this member and hides
	// the free function.
	RDP::tcdiv(m_norm_point_rom, m_norm_slope_rom, s, t, w, sss, sst);
}

DRUX_ALWAYS_INLINE inline bool Processor::AlphaCompare(uint32_t alpha)
{
	if (!m_other_modes.alpha_compare_en)
		return true;
	if (m_other_modes.dither_alpha_en)
	{
		// The threshold steps by 19 modulo 256; as 19 is odd, it visits all 256 values before
		// repeating. It advances only when both the compare and its dithering are on.
		m_misc_state.m_dither_seed = (m_misc_state.m_dither_seed + 19) & 0xFF;
		return alpha > m_misc_state.m_dither_seed;
	}
	// Strictly greater, so a pixel with alpha equal to the threshold is dropped.
	return alpha > m_blend_color.i.a;
}

// Reads a cycle's inputs: the 1b alpha (its complement goes to the 2b code 0
// source first), then the 2b alpha; returns K.
DRUX_ALWAYS_INLINE inline uint32_t Processor::blend_inputs(int cycle, uint32_t &a1, uint32_t &a2)
{
	// The complement is rewritten in each cycle, so the inputs of the two cycles cannot be
	// gathered together up front.
	a1 = *m_color_inputs.blender1b_a[cycle];
	m_inv_pixel_color.i.a = uint8_t(~a1);
	a2 = *m_color_inputs.blender2b_a[cycle];
	if (cycle ? m_misc_state.m_special_bsel1 : m_misc_state.m_special_bsel0)
	{
		a1 &= 0xE0;
		return 32;
	}
	return 8;
}

DRUX_ALWAYS_INLINE inline void Processor::BlendEquationNormal(int cycle, uint32_t *rgb)
{
	// The alphas are read once for the three channels, and before the colours. With c1 = 200, a1 =
	// 128, c2 = 100, a2 = 127 and k = 8 a channel is 39100 >> 8 = 152.
	uint32_t a1, a2;
	const uint32_t k = blend_inputs(cycle, a1, a2);
	const ColorInputs &in = m_color_inputs;
	rgb[0] = blend_normal(*in.blender1a_r[cycle], a1, *in.blender2a_r[cycle], a2, k);
	rgb[1] = blend_normal(*in.blender1a_g[cycle], a1, *in.blender2a_g[cycle], a2, k);
	rgb[2] = blend_normal(*in.blender1a_b[cycle], a1, *in.blender2a_b[cycle], a2, k);
}

DRUX_ALWAYS_INLINE inline void Processor::BlendEquationDivide(int cycle, uint32_t *rgb)
{
	// Dividing by the sum of the alphas' top three bits lets the weights add up to less than one.
	// With c1 = 200, a1 = 96, c2 = 100, a2 = 64 and k = 8 it is 26400 / 192 = 137. The added 1
	// keeps the divisor from being zero.
	uint32_t a1, a2;
	const uint32_t k = blend_inputs(cycle, a1, a2);
	const ColorInputs &in = m_color_inputs;
	rgb[0] = blend_divide(*in.blender1a_r[cycle], a1, *in.blender2a_r[cycle], a2, k);
	rgb[1] = blend_divide(*in.blender1a_g[cycle], a1, *in.blender2a_g[cycle], a2, k);
	rgb[2] = blend_divide(*in.blender1a_b[cycle], a1, *in.blender2a_b[cycle], a2, k);
}

DRUX_ALWAYS_INLINE inline void Processor::Dither(uint32_t *rgb, uint32_t dither)
{
	// One dither value serves all three channels. With a value of 3, channel 69 (low bits 5) rises
	// to 72, while 66 (low bits 2) stays.
	for (int c = 0; c < 3; c++)
		rgb[c] = dither_channel(rgb[c], dither);
}

// The colour of both blender cycles; false when the alpha compare or a
// coverage of 0 drops the pixel.
DRUX_ALWAYS_INLINE inline bool Processor::blend_color(uint32_t color, uint32_t memory_rgb, uint32_t memcvg, uint32_t *rgb)
{
	// This comes before the coverage check, so a pixel with no coverage still advances the
	// dithered threshold. On either early return rgb is left unset.
	if (!AlphaCompare(color & 0xFF))
		return false;
	if (m_misc_state.m_curpixel_cvg == 0)
		return false;
	m_pixel_color.c = color;
	// Without a depth compare, an overlap flag left by an earlier pixel must not select the blend
	// below.
	if (!m_other_modes.z_compare_en)
		m_misc_state.m_curpixel_overlap = 0;
	// Memory alpha is the stored coverage in the top three bits: 7 becomes 224.
	m_memory_color.c = (memory_rgb & ~0xFFu) | ((memcvg << 5) & 0xFF);

	const uint32_t cycle = m_other_modes.cycle_type;
	if (cycle == 1)
	{
		// The first cycle blends regardless of overlap; only the last cycle can pass its colour
		// through.
		if (m_other_modes.force_blend)
			BlendEquationNormal(0, rgb);
		else
			BlendEquationDivide(0, rgb);
		const uint32_t c = rgb[0] << 24 | rgb[1] << 16 | rgb[2] << 8;
		// The second cycle reads its inputs through pointers, so the first result is put where
		// they may point. Both alphas are kept.
		m_blended_pixel_color.c = (m_blended_pixel_color.c & 0xFF) | c;
		m_pixel_color.c = (m_pixel_color.c & 0xFF) | c;
	}
	const int n = cycle == 1 ? 1 : 0;
	if (m_other_modes.force_blend)
		BlendEquationNormal(n, rgb);
	else if (m_misc_state.m_curpixel_overlap)
		BlendEquationDivide(n, rgb);
	else
	{
		// With no blending, the first colour input goes out as it is.
		rgb[0] = *m_color_inputs.blender1a_r[n];
		rgb[1] = *m_color_inputs.blender1a_g[n];
		rgb[2] = *m_color_inputs.blender1a_b[n];
	}
	return true;
}

// The coverage a pixel write stores; false when color_on_cvg keeps the
// colour (then only the coverage in wrap is stored).
DRUX_ALWAYS_INLINE inline bool Processor::write_coverage(uint32_t memcvg, uint32_t &v)
{
	if (!m_other_modes.z_compare_en)
		m_misc_state.m_curpixel_overlap = 0;
	// The sum of both counts, since memcvg is stored one low. Coverage 4 over a stored 5 makes 10:
	// wrapped that is stored as 1, clamped as 7. Coverage 4 over a stored 1 makes 6 and is stored
	// as 5.
	const uint32_t newcvg = m_misc_state.m_curpixel_cvg + memcvg + 1;
	const bool wrap = newcvg > 8;
	const uint32_t wrapcvg = wrap ? newcvg - 9 : newcvg - 1;
	const uint32_t clampcvg = wrap ? 7 : newcvg - 1;
	// Turns the count into its stored form for case 0 below. Because this changes the shared
	// state, call the function once per pixel; blend_color has already rejected a count of 0,
	// which would wrap.
	m_misc_state.m_curpixel_cvg--;
	if (m_other_modes.color_on_cvg && !wrap)
	{
		v = wrapcvg;
		return false;
	}
	switch (m_other_modes.cvg_dest & 3)
	{
		// Blended pixels accumulate coverage up to full; unblended ones replace it with their own.
		case 0: v = (m_other_modes.force_blend || m_misc_state.m_curpixel_overlap) ? clampcvg : m_misc_state.m_curpixel_cvg; break;
		case 1: v = wrapcvg; break;
		case 2: v = 7; break;
		default: v = memcvg; break;
	}
	return true;
}

DRUX_ALWAYS_INLINE inline bool Processor::WritePixel16(uint16_t &pixel, uint8_t &hidden, uint32_t r, uint32_t g, uint32_t b)
{
	const uint32_t memcvg = m_other_modes.image_read_en ? ((pixel & 1) << 2) | (hidden & 3) : 7;
	uint32_t v;
	if (!write_coverage(memcvg, v))
	{
		// The colour bits stay and only the coverage changes, so memory is modified even though
		// the result is false.
		pixel = uint16_t((pixel & ~1u) | ((v >> 2) & 1));
		hidden = uint8_t(v & 3);
		return false;
	}
	// Channels are shifted without masks and must not exceed 255. A stored coverage of 5 sets
	// pixel bit 0 and leaves 1 in the hidden byte.
	pixel = uint16_t((r >> 3) << 11 | (g >> 3) << 6 | (b >> 3) << 1 | ((v >> 2) & 1));
	hidden = uint8_t(v & 3);
	return true;
}

DRUX_ALWAYS_INLINE inline bool Processor::WritePixel32(uint32_t &pixel, uint32_t r, uint32_t g, uint32_t b)
{
	const uint32_t memcvg = m_other_modes.image_read_en ? (pixel >> 5) & 7 : 7;
	uint32_t v;
	if (!write_coverage(memcvg, v))
	{
		pixel = (pixel & ~0xFFu) | ((v << 5) & 0xFF);
		return false;
	}
	// Keeping the memory coverage keeps the whole alpha byte, including its low five bits; the
	// other modes clear those.
	const uint32_t alpha = (m_other_modes.cvg_dest & 3) == 3 ? pixel & 0xFF : (v & 7) << 5;
	pixel = r << 24 | g << 16 | b << 8 | alpha;
	return true;
}

DRUX_ALWAYS_INLINE inline bool Processor::Blend16Bit(uint16_t &pixel, uint8_t &hidden, uint32_t c1, uint32_t c2, uint32_t dither)
{
	const uint32_t cycle = m_other_modes.cycle_type;
	if (cycle > 1)
	{
		n64_log_once(N64_LOG_RDP_BLEND_CYCLE, "Unsupported cycle type for Blend16Bit: %d\n", cycle);
		return false;
	}
	const uint32_t memcvg = m_other_modes.image_read_en ? ((pixel & 1) << 2) | (hidden & 3) : 7;
	uint32_t rgb[3];
	// In one-cycle mode the final colour is c1, in two-cycle mode c2, matching combine_pixel. The
	// pixel is expanded to 8-bit channels for the blender.
	if (!blend_color(cycle ? c2 : c1, m_rgba16_table[pixel], memcvg, rgb))
		return false;
	// dithered where the colour leaves the memory colour's 5-bit step; a
	// dither value of 8 raises nothing, so the choice needs no branch
	const uint32_t memory = m_memory_color.c;
	const bool moved = ((rgb[0] ^ (memory >> 24)) | (rgb[1] ^ (memory >> 16)) | (rgb[2] ^ (memory >> 8))) & 0xF8;
	if (m_other_modes.rgb_dither_sel < 2)
		Dither(rgb, moved ? dither : 8);
	return WritePixel16(pixel, hidden, rgb[0], rgb[1], rgb[2]);
}

DRUX_ALWAYS_INLINE inline bool Processor::Blend32Bit(uint32_t &pixel, uint32_t c1, uint32_t c2)
{
	const uint32_t cycle = m_other_modes.cycle_type;
	if (cycle > 1)
	{
		n64_log_once(N64_LOG_RDP_BLEND_CYCLE, "Unsupported cycle type for Blend16Bit: %d\n", cycle);
		return false;
	}
	const uint32_t memcvg = m_other_modes.image_read_en ? (pixel >> 5) & 7 : 7;
	uint32_t rgb[3];
	if (!blend_color(cycle ? c2 : c1, pixel, memcvg, rgb))
		return false;
	// All eight bits of a channel are stored, so there is no dithering on this path.
	return WritePixel32(pixel, rgb[0], rgb[1], rgb[2]);
}

DRUX_ALWAYS_INLINE inline bool Processor::Blend(const PixelRef &px, uint32_t c1, uint32_t c2, uint32_t dither)
{
	// The size chooses which pointers are used, so px must come from color_pixel under the same
	// m_fb_size.
	switch (m_misc_state.m_fb_size)
	{
		case 2: return Blend16Bit(*px.half, *px.hidden, c1, c2, dither);
		case 3: return Blend32Bit(*px.word, c1, c2);
		default:
			n64_log_once(N64_LOG_RDP_BLEND_SIZE, "Unsupported bit depth: %d\n", m_misc_state.m_fb_size);
			return false;
	}
}

DRUX_ALWAYS_INLINE inline bool Processor::color_pixel(uint32_t n, PixelRef &px)
{
	const uint32_t fb = m_misc_state.m_fb_address;
	if (m_misc_state.m_fb_size == 3)
	{
		const uint32_t w = ((fb & ~3u) >> 2) + n;
		// Pixels outside the emulated memory are refused, with px left as it was; callers must
		// check the result before using the pointers.
		if (w >= RDRAM_WORDS)
			return false;
		px.word = &m_rdram[w];
		px.half = nullptr;
		px.hidden = nullptr;
		return true;
	}
	// Half-words are swapped in pairs and hidden bytes in groups of four to match the host layout:
	// pixel 0 of an aligned buffer at address 0 uses half-word 1 and hidden byte 3.
	const uint32_t h = ((fb & ~3u) >> 1) + (n ^ 1), hid = (fb >> 1) + (n ^ 3);
	if (h >= RDRAM_HALFWORDS || hid >= RDRAM_HALFWORDS)
		return false;
	px.half = &rdram_half_ref(h);
	px.hidden = &m_hidden_bits[hid];
	px.word = nullptr;
	return true;
}

DRUX_ALWAYS_INLINE inline bool Processor::depth_pixel(uint32_t n, DepthRef &zp)
{
	const uint32_t zb = m_misc_state.m_zb_address;
	// Depth is 16 bits wide whatever the colour size, so this addressing has no 32-bit case.
	const uint32_t h = ((zb & ~3u) >> 1) + (n ^ 1), hid = (zb >> 1) + (n ^ 3);
	if (h >= RDRAM_HALFWORDS || hid >= RDRAM_HALFWORDS)
		return false;
	zp.half = &rdram_half_ref(h);
	zp.hidden = &m_hidden_bits[hid];
	return true;
}

DRUX_ALWAYS_INLINE inline uint32_t Processor::dither_value(uint32_t x, uint32_t y) const
{
	switch (m_other_modes.rgb_dither_sel)
	{
		// The column is flipped with 1, so x = 0 reads column 1: at the origin this matrix gives 6
		// and the other gives 4.
		case 0: return magic_matrix[y & 3][(x ^ 1) & 3];
		case 1: return bayer_matrix[y & 3][(x ^ 1) & 3];
		default: return 0;
	}
}

DRUX_ALWAYS_INLINE inline bool Processor::depth_test(const PixelRef &px, const DepthRef &zp, uint32_t sz, uint32_t dzpix)
{
	// the hidden bits widened as they are read: a byte kept on the stack and
	// read back as a word would stall the load
	const bool wide = m_misc_state.m_fb_size == 3;
	// Only the pointers belonging to the current size are valid; a 32-bit pixel has no hidden byte
	// and passes 0.
	const uint32_t cpixel = wide ? *px.word : *px.half, chidden = wide ? 0u : uint32_t(*px.hidden);
	return z_compare(cpixel, chidden, *zp.half, uint32_t(*zp.hidden), sz, dzpix);
}

// The combiner of one pixel; sets c1 and c2 for the blender.
DRUX_ALWAYS_INLINE inline void Processor::combine_pixel(uint32_t &c1, uint32_t &c2, uint32_t c2_one_cycle)
{
	if (m_other_modes.cycle_type == 0)
	{
		// One-cycle mode uses the second set of combiner inputs, index 1.
		c1 = CombineColor(1);
		alpha_coverage_step(c1);
		c2 = c2_one_cycle;
	}
	else
	{
		// Stored before the second pass, whose inputs may point at the combined colour.
		m_combined_color.c = CombineColor(0);
		// The second cycle sees the two texels exchanged. They are not swapped back, so both must
		// be loaded again before the next pixel.
		std::swap(m_texel0_color, m_texel1_color);
		c2 = CombineColor(1);
		// Applied to the final colour only; running it on both passes would scale the coverage by
		// alpha twice.
		alpha_coverage_step(c2);
		c1 = m_combined_color.c;
	}
}

} // namespace RDP
} // namespace N64
