// n64_ops.h - the RDP's per-pixel arithmetic: depth words, depth slopes,
// coverage, the perspective divide, the combiner's and blender's channel
// equations and dithering.
//
// Stored depth: a 16-bit word (bits 15-13 exponent, 12-2 mantissa, 1-0 the
// upper half of the 4-bit dz exponent) plus the two hidden bits of its
// half-word (the lower half of the dz exponent). Depths are 18-bit.
//
// The combiner's channel is clamp(d + (((a - b) * c + 128) >> 8), 0, 255).
// The constructor still builds the two 2^24-entry tables that fold it into
// two lookups, but the pixel loop computes it: a multiply and a clamp are
// cheaper than two reads that miss the cache in 48 MB, and the test sweeps
// every table entry against the arithmetic below.
#pragma once

#include <cstdint>

namespace N64 {
namespace RDP {

constexpr uint32_t RDRAM_SIZE = 0x800000;
constexpr uint32_t RDRAM_HALFWORDS = RDRAM_SIZE / 2;
constexpr uint32_t RDRAM_WORDS = RDRAM_SIZE / 4;
constexpr uint32_t Z_TABLE_SIZE = 0x40000;

// 18-bit depth to its stored word without the dz bits.
constexpr uint16_t z_compress(uint32_t z)
{
	uint32_t e = 0;
	while (e < 7 && (z & (0x20000u >> e)))
		e++;
	uint32_t m = (z >> (6 - (e < 6 ? e : 6))) & 0x7FF;
	return uint16_t(((e << 11) | m) << 2);
}

static_assert(z_compress(0) == 0 && z_compress(0x1FFFF) == 0x1FFC && z_compress(0x20000) == 0x2000);
static_assert(z_compress(0x30000) == 0x4000 && z_compress(0x3FFFF) == 0xFFFC);

// Fills the 262,144 entries of the depth-compression table.
inline void z_build_table(uint16_t *table)
{
	for (uint32_t z = 0; z < Z_TABLE_SIZE; z++)
		table[z] = z_compress(z);
}

inline uint32_t z_decode(uint32_t word)
{
	static constexpr uint8_t shift[8] = { 6, 5, 4, 3, 2, 1, 0, 0 };
	static constexpr uint32_t add[8] = { 0x00000, 0x20000, 0x30000, 0x38000, 0x3C000, 0x3E000, 0x3F000, 0x3F800 };
	uint32_t e = (word >> 13) & 7, m = (word >> 2) & 0x7FF;
	return (m << shift[e]) + add[e];
}

inline uint32_t dz_decode(uint32_t word, uint8_t hidden)
{
	return 1u << (((word & 3) << 2) | (hidden & 3));
}

// Highest set bit of a non-zero value.
inline int highest_bit(uint32_t v)
{
	return 31 - __builtin_clz(v);
}

inline uint32_t dz_normalize(uint32_t dz)
{
	dz &= 0xFFFF;
	if (dz == 0)
		return 1;
	if (dz & 0xC000)
		return 0x8000;
	return 2u << highest_bit(dz);
}

inline uint32_t log2_8bit(uint32_t n)
{
	n &= 0xFF;
	return n < 2 ? 0 : uint32_t(highest_bit(n));
}

// The word and hidden bits that store depth z with slope dz.
inline void z_encode(const uint16_t *z_table, uint16_t &word, uint8_t &hidden, uint32_t z, uint32_t dz)
{
	uint32_t d = (dz & 0xFFFF) ? uint32_t(highest_bit(dz & 0xFFFF)) : 0;
	word = uint16_t(z_table[z & 0x3FFFF] | (d >> 2));
	hidden = uint8_t(d & 3);
}

// The perspective divide of s and t by w through the reciprocal tables.
inline void tcdiv(const uint32_t *norm_point, const uint32_t *norm_slope, int32_t s, int32_t t, int32_t w,
                  int32_t &sss, int32_t &sst)
{
	uint32_t w15 = uint32_t(w) & 0x7FFF;
	s = int16_t(s);
	t = int16_t(t);
	if ((w15 & 0x7FFE) == 0)
	{
		int64_t r = norm_point[0] & 0xFFFF;
		sss = int32_t(uint32_t(int64_t(s) * r * 2));
		sst = int32_t(uint32_t(int64_t(t) * r * 2));
		return;
	}
	int shift = 14 - highest_bit(w15);
	uint32_t n = w15 << shift;
	uint32_t index = (n & 0x3FFF) >> 8, frac = n & 0xFF;
	int32_t r = int32_t(norm_point[index] & 0xFFFF) - int32_t((frac * 4 * (norm_slope[index] & 0xFFFF)) >> 10);
	sss = int32_t(uint32_t(int64_t(s) * r)) >> (13 - shift);
	sst = int32_t(uint32_t(int64_t(t) * r)) >> (13 - shift);
}

// Combiner: the product (a - b) * c rounded, and the clamped sum.
constexpr int32_t combine_product(uint32_t a, uint32_t b, uint32_t c)
{
	return ((int32_t(a) - int32_t(b)) * int32_t(c) + 128) >> 8;
}

constexpr uint8_t combine_clamp(int32_t p, uint32_t d)
{
	int32_t v = int32_t(d) + p;
	return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
}

constexpr uint8_t combine_channel(uint8_t a, uint8_t b, uint8_t c, uint8_t d)
{
	return combine_clamp(combine_product(a, b, c), d);
}

static_assert(combine_channel(255, 0, 255, 0) == 254 && combine_channel(0, 255, 255, 255) == 1);

// Blender channel equations; k is 8, or 32 with the memory alpha as 2b.
constexpr uint32_t blend_normal(uint32_t c1, uint32_t a1, uint32_t c2, uint32_t a2, uint32_t k)
{
	uint32_t v = (c1 * a1 + c2 * a2 + c2 * k) >> 8;
	return v > 255 ? 255 : v;
}

constexpr uint32_t blend_divide(uint32_t c1, uint32_t a1, uint32_t c2, uint32_t a2, uint32_t k)
{
	uint32_t v = (c1 * a1 + c2 * a2 + c2 * k) / (((a2 >> 5) + (a1 >> 5) + 1) * 32);
	return v > 255 ? 255 : v;
}

static_assert(blend_normal(255, 255, 0, 0, 8) == 254 && blend_divide(255, 255, 0, 0, 8) == 254);

// Raises a channel by one 5-bit step when the dither value is below its low
// three bits.
// Written with masks: the choice follows the pixel, and a branch on it
// would be mispredicted half the time.
constexpr uint32_t dither_channel(uint32_t c, uint32_t d)
{
	const uint32_t up = (c & 0xF8) + 8;
	const uint32_t top = 0u - uint32_t(up > 247);
	const uint32_t raised = (255 & top) | (up & ~top);
	const uint32_t take = 0u - uint32_t(d < (c & 7));
	return (raised & take) | (c & ~take);
}

constexpr uint8_t magic_matrix[4][4] = { { 0, 6, 1, 7 }, { 4, 2, 5, 3 }, { 3, 5, 2, 4 }, { 7, 1, 6, 0 } };
constexpr uint8_t bayer_matrix[4][4] = { { 0, 4, 1, 5 }, { 6, 2, 7, 3 }, { 1, 5, 0, 4 }, { 7, 3, 6, 2 } };

// RGBA 5-5-5-1 and intensity-alpha 8-8 to RGBA 8-8-8-8.
constexpr uint32_t rgba16_expand(uint32_t i)
{
	uint32_t r = (i >> 11) & 31, g = (i >> 6) & 31, b = (i >> 1) & 31;
	return ((r << 3 | r >> 2) << 24) | ((g << 3 | g >> 2) << 16) | ((b << 3 | b >> 2) << 8) | ((i & 1) ? 0xFF : 0);
}

constexpr uint32_t ia16_expand(uint32_t i)
{
	uint32_t v = (i >> 8) & 0xFF;
	return v * 0x01010100u | (i & 0xFF);
}

static_assert(rgba16_expand(0x0001) == 0x000000FF && rgba16_expand(0xFFFE) == 0xFFFFFF00 && rgba16_expand(0x8000) == 0x84000000);
static_assert(ia16_expand(0x12AB) == 0x121212AB);

} // namespace RDP
} // namespace N64
