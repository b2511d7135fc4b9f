// PowerVR2 texture sampling, pixel blending, render and frame-buffer write-back.
//
// Speed: a strip chooses its span loop once, from its texel routine and
// whether it blends; each loop is a template on that routine, so the texel
// fetch is inlined and the only per-pixel call left is a blend routine when
// the strip blends. Bilinear filtering is one branch per pixel, decided per
// span.
#include "drux/video/dc_pvr_render.h"

#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/timer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The seconds part is fixed at 0, so n has to stay below one second; the renderer passes 4000,
// which is 4 ms.
constexpr attotime usec(int64_t n)
{
	return attotime_make(0, n * (ATTOSECONDS_PER_SECOND / 1000000));
}

// Works as a wrap mask because the area size is a power of two: 0x1000000 - 1 = 0x00FFFFFF.
constexpr uint32_t VRAM_MASK = PVR_VRAM_BYTES - 1;
constexpr uint32_t FRAMEBUFFER_BASE = 0x05000000;
// 256 codebook entries of 8 bytes; the index bytes of a VQ texture start right behind them.
constexpr uint32_t VQ_CODEBOOK_BYTES = 2048;
// A region array names at most every tile its fields can hold once; a longer
// one has lost its last-tile bit.
constexpr int32_t MAX_REGION_ENTRIES = 64 * 64;

// Truncation toward zero that stays defined for any float (NaN and values
// beyond int32 give 0).
inline int32_t trunc_int(float f)
{
	// NaN fails both comparisons and so takes the 0 branch; without the range test the conversion
	// would be undefined for such values.
	return (f > -2147483648.0f && f < 2147483648.0f) ? int32_t(f) : 0;
}

// The truncated integer of a float under a mask below 2^31: NaN and values
// beyond int32 give 0, as trunc_int does. On SSE the conversion's
// out-of-range result (0x80000000) masks to 0 without a test.
inline uint32_t trunc_masked(float f, uint32_t mask)
{
#if defined(__SSE2__)
	return uint32_t(_mm_cvttss_si32(_mm_set_ss(f))) & mask;
#else
	return uint32_t(trunc_int(f)) & mask;
#endif
}

// Rounding half away from zero of a value already limited to a small range.
inline int32_t round_int(float f)
{
	// 2.5 gives 3 and -0.5 gives -1. The span code limits its values first, because the plain cast
	// has no range test of its own.
	return int32_t(f < 0 ? f - 0.5f : f + 0.5f);
}

/* ----- texture memory ----- */

inline uint32_t tex8(uint32_t at)
{
	// Needs a mapped texture_ram. choose_span ensures this for strips by replacing the texel
	// routine with the checkerboard when the pointer is null.
	return pvr.texture_ram[at & VRAM_MASK];
}

// Texel words lie at even offsets; an odd one (which no set-up makes) takes
// its two bytes apart so the second wraps too.
inline uint32_t tex16(uint32_t at)
{
	at &= VRAM_MASK;
	if (__builtin_expect(at & 1, 0))
		return tex8(at) | tex8(at + 1) << 8;
	uint16_t w;
	// After the mask the highest even offset is 0xFFFFFE, so both bytes lie inside the area and
	// need no second wrap.
	std::memcpy(&w, pvr.texture_ram + at, 2);
	return w;
}

/* ----- conversions to ARGB8888 ----- */

#if defined(__SSE2__)
// Four 32-bit lanes, for the conversions written once for a texel and for
// four.
struct vec4
{
	__m128i v;
};
inline vec4 operator&(vec4 a, uint32_t c) { return { _mm_and_si128(a.v, _mm_set1_epi32(int32_t(c))) }; }
inline vec4 operator|(vec4 a, vec4 b) { return { _mm_or_si128(a.v, b.v) }; }
inline vec4 operator|(vec4 a, uint32_t c) { return { _mm_or_si128(a.v, _mm_set1_epi32(int32_t(c))) }; }
inline vec4 operator<<(vec4 a, int n) { return { _mm_slli_epi32(a.v, n) }; }
// A logical shift that brings in zeros, like the shift of an unsigned texel; an arithmetic one
// would smear bit 31 into the fields.
inline vec4 operator>>(vec4 a, int n) { return { _mm_srli_epi32(a.v, n) }; }
// Takes the constant on the left because alpha15 computes 0 - bit, which turns a 1 into all ones
// in its lane.
inline vec4 operator-(uint32_t c, vec4 a) { return { _mm_sub_epi32(_mm_set1_epi32(int32_t(c)), a.v) }; }
#endif

// Repeats the top bits in the low ones so the full range is reached: 31 becomes 255, 16 becomes
// 128 | 4 = 132, and 0 stays 0.
template<class P> inline P wide5(P x) { return (x << 3) | (x >> 2); }
template<class P> inline P wide6(P x) { return (x << 2) | (x >> 4); }
template<class P> inline P wide4(P x) { return (x << 4) | x; }   // x times 17
// 0xFF000000 when bit 15 is set, else 0
template<class P> inline P alpha15(P p) { return (0u - ((p >> 15) & 1)) & 0xFF000000u; }

// P is uint32_t for one texel or vec4 for four. Sharing the formula keeps the scalar and the
// four-lane paths giving the same colours.
template<class P> inline P argb1555_of(P p)
{
	return alpha15(p) | wide5((p >> 10) & 0x1F) << 16 | wide5((p >> 5) & 0x1F) << 8 | wide5(p & 0x1F);
}

template<class P> inline P rgb565_of(P p)
{
	return wide5((p >> 11) & 0x1F) << 16 | wide6((p >> 5) & 0x3F) << 8 | wide5(p & 0x1F) | 0xFF000000u;
}

template<class P> inline P argb4444_of(P p)
{
	return wide4((p >> 12) & 0xF) << 24 | wide4((p >> 8) & 0xF) << 16 | wide4((p >> 4) & 0xF) << 8 | wide4(p & 0xF);
}

// plain widening: the scan-order routines
template<class P> inline P argb1555_plain_of(P p)
{
	// Shifts the fields up and leaves the low bits zero, so a full 5-bit channel ends at 248
	// rather than 255. The shift by 19 is 3 for the widening plus 16 for the red position.
	return alpha15(p) | ((p >> 10) & 0x1F) << 19 | ((p >> 5) & 0x1F) << 11 | (p & 0x1F) << 3;
}

template<class P> inline P rgb565_plain_of(P p)
{
	return ((p >> 11) & 0x1F) << 19 | ((p >> 5) & 0x3F) << 10 | (p & 0x1F) << 3 | 0xFF000000u;
}

template<class P> inline P argb4444_plain_of(P p)
{
	// A full nibble becomes 0xF0, alpha included, so the most opaque texel of this format has
	// alpha 240.
	return ((p >> 12) & 0xF) << 28 | ((p >> 8) & 0xF) << 20 | ((p >> 4) & 0xF) << 12 | (p & 0xF) << 4;
}

inline uint32_t argb1555(uint32_t p) { return argb1555_of(p); }
inline uint32_t rgb565(uint32_t p) { return rgb565_of(p); }
inline uint32_t argb4444(uint32_t p) { return argb4444_of(p); }
inline uint32_t argb8888(uint32_t p) { return p; }
inline uint32_t argb1555_plain(uint32_t p) { return argb1555_plain_of(p); }
inline uint32_t rgb565_plain(uint32_t p) { return rgb565_plain_of(p); }
inline uint32_t argb4444_plain(uint32_t p) { return argb4444_plain_of(p); }

typedef uint32_t (*convert_fn)(uint32_t);

/* ----- texel routines ----- */

struct texel_at
{
	// Coordinates repeat through the size masks, which relies on power-of-two sizes. With 64
	// texels across, u = 70.9 gives 6 and u = -1.5 truncates to -1, which masks to 63.
	uint32_t iu, iv, d;
	texel_at(const ta_texture *t, float u, float v)
	    : iu(trunc_masked(u, uint32_t(t->sizex - 1))), iv(trunc_masked(v, uint32_t(t->sizey - 1))),
	      d(uint32_t(t->twiddle_index))
	{
	}
	uint32_t twiddled() const { return pvr.twiddle_u[d][iu] + pvr.twiddle_v[d][iv]; }
	// the VQ index byte's offset: a 2 x 2 block per index
	uint32_t vq_block() const { return pvr.twiddle_u[d][iu >> 1] + pvr.twiddle_v[d][iv >> 1]; }
};

template<convert_fn Convert>
uint32_t texel_twiddled16(const ta_texture *t, float u, float v)
{
	const texel_at at(t, u, v);
	return Convert(tex16(t->address + 2 * at.twiddled()));
}

template<convert_fn Convert>
uint32_t texel_scan16(const ta_texture *t, float u, float v)
{
	const texel_at at(t, u, v);
	return Convert(tex16(t->address + 2 * (at.iv * uint32_t(t->sizex) + at.iu)));
}

template<convert_fn Convert>
uint32_t texel_vq16(const ta_texture *t, float u, float v)
{
	const texel_at at(t, u, v);
	// The index byte picks one of 256 codebook entries, and the low coordinate bits then pick the
	// texel inside its 2 x 2 block. Index 3 starts at 2 * 4 * 3 = 24 bytes into the codebook.
	const uint32_t b = tex8(t->address + at.vq_block());
	return Convert(tex16(t->vqbase + 2 * (4 * b + pvr.twiddle_u[at.d][at.iu & 1] + pvr.twiddle_v[at.d][at.iv & 1])));
}

template<convert_fn Convert>
inline uint32_t palette(const ta_texture *t, uint32_t index)
{
	// palbase already counts from the start of the register array. The highest 4-bit bank ends at
	// 1024 + 16 * 63 + 15 = 2047, and the mask keeps other sums inside the array.
	return Convert(pvr.regs[(t->palbase + index) & (PVR_REG_WORDS - 1)]);
}

template<convert_fn Convert>
uint32_t texel_twiddled_pal8(const ta_texture *t, float u, float v)
{
	const texel_at at(t, u, v);
	return palette<Convert>(t, tex8(t->address + at.twiddled()));
}

template<convert_fn Convert>
uint32_t texel_twiddled_pal4(const ta_texture *t, float u, float v)
{
	const texel_at at(t, u, v);
	const uint32_t n = at.twiddled();
	// Two texels share a byte, the even one in the low nibble: n = 5 reads the high nibble of byte
	// 2.
	return palette<Convert>(t, (tex8(t->address + (n >> 1)) >> ((n & 1) * 4)) & 15);
}

template<convert_fn Convert, uint32_t Mask>
uint32_t texel_vq_pal(const ta_texture *t, float u, float v)
{
	const texel_at at(t, u, v);
	const uint32_t b = tex8(t->address + at.vq_block());
	const uint32_t p = tex8(t->vqbase + 8 * b + pvr.twiddle_u[at.d][at.iu & 1] + pvr.twiddle_v[at.d][at.iv & 3]);
	return palette<Convert>(t, p & Mask);
}

inline uint32_t clamp255(int32_t x)
{
	return uint32_t(x < 0 ? 0 : x > 255 ? 255 : x);
}

uint32_t texel_yuv422(const ta_texture *t, float u, float v)
{
	const texel_at at(t, u, v);
	// Two neighbouring texels share one U and one V, so the address is rounded down to the even
	// texel. The first word holds U, the second V, and the high byte of each holds that texel's
	// own Y.
	const uint32_t base = t->address + 2 * (at.iv * uint32_t(t->sizex) + (at.iu & ~1u));
	const uint32_t w0 = tex16(base), w1 = tex16(base + 2);
	const int32_t cu = int32_t(w0 & 0xFF) - 128, cv = int32_t(w1 & 0xFF) - 128;
	const int32_t y = int32_t(((at.iu & 1) ? w1 : w0) >> 8);
	// Integer approximations of the colour matrix. With y = 100, cv = 64 and cu = 0, red is 100 +
	// 88 = 188, green 100 - 44 = 56 and blue 100. The sums can leave 0-255, hence the clamp.
	const uint32_t r = clamp255(y + 11 * cv / 8);
	const uint32_t g = clamp255(y - 11 * cv / 16 - 11 * cu / 32);
	const uint32_t b = clamp255(y + 33 * cu / 16);
	return 0xFF000000u | r << 16 | g << 8 | b;
}

// Routines by pixel format 0-2 (twiddled, scan order, VQ) and by palette
// format 0-3 (4-bit, 8-bit, VQ 4-bit, VQ 8-bit).
constexpr ta_texel_fn twiddled16[3] = { texel_twiddled16<argb1555>, texel_twiddled16<rgb565>,
	                                    texel_twiddled16<argb4444> };
// Scan-order textures use the plain conversions, so the same 16-bit word can come out slightly
// darker here than through the twiddled table.
constexpr ta_texel_fn scan16[3] = { texel_scan16<argb1555_plain>, texel_scan16<rgb565_plain>,
	                                texel_scan16<argb4444_plain> };
constexpr ta_texel_fn vq16[3] = { texel_vq16<argb1555>, texel_vq16<rgb565>, texel_vq16<argb4444> };
constexpr ta_texel_fn pal4[4] = { texel_twiddled_pal4<argb1555>, texel_twiddled_pal4<rgb565>,
	                              texel_twiddled_pal4<argb4444>, texel_twiddled_pal4<argb8888> };
constexpr ta_texel_fn pal8[4] = { texel_twiddled_pal8<argb1555>, texel_twiddled_pal8<rgb565>,
	                              texel_twiddled_pal8<argb4444>, texel_twiddled_pal8<argb8888> };
constexpr ta_texel_fn vq_pal4[4] = { texel_vq_pal<argb1555, 15>, texel_vq_pal<rgb565, 15>,
	                                 texel_vq_pal<argb4444, 15>, texel_vq_pal<argb8888, 15> };
constexpr ta_texel_fn vq_pal8[4] = { texel_vq_pal<argb1555, 255>, texel_vq_pal<rgb565, 255>,
	                                 texel_vq_pal<argb4444, 255>, texel_vq_pal<argb8888, 255> };

/* ----- blending ----- */

// One blend term on a channel pair (two channels at bits 0-7 and 16-23):
// x the term's own colour, other the other colour, sa and da the alphas.
template<int Instruction>
inline uint32_t blend_term(uint32_t x, uint32_t other, uint32_t sa, uint32_t da)
{
	// Instruction is a template constant, so the switch is resolved at compile time and a blend
	// routine contains just its two chosen terms.
	switch (Instruction)
	{
		case 0: return 0;
		case 1: return x;
		// The factor differs between the two channels here, so they are multiplied apart. The
		// shift by 8 divides by 256, which makes 255 times 255 come out as 254.
		case 2: return (((x & 0xFF) * (other & 0xFF)) >> 8) | ((((x >> 16) * (other >> 16)) >> 8) << 16);
		case 3:
			return (((x & 0xFF) * (256 - (other & 0xFF))) >> 8) | ((((x >> 16) * (256 - (other >> 16))) >> 8) << 16);
		// One alpha scales both channels in a single multiplication, since a product stays below
		// 65536 and cannot reach the upper lane. x = 0x00FF0080 with sa = 128 gives 0x007F0040;
		// the mask drops the upper lane's fraction bits.
		case 4: return ((x * sa) >> 8) & 0x00FF00FF;
		// 256 - sa rather than 255 - sa, so a source alpha of 0 leaves x exactly unchanged.
		case 5: return ((x * (256 - sa)) >> 8) & 0x00FF00FF;
		case 6: return ((x * da) >> 8) & 0x00FF00FF;
		default: return ((x * (256 - da)) >> 8) & 0x00FF00FF;
	}
}

// Each lane at most 255 + 255: a carry into bit 8 saturates the lane.
inline uint32_t saturate_pair(uint32_t sum)
{
	const uint32_t carry = sum & 0x01000100;
	// A carry at bit 8 turns into 0x100 - 1 = 0xFF over its lane: 200 + 100 = 0x12C becomes 255,
	// while a lane without carry passes through.
	return (sum | (carry - (carry >> 8))) & 0x00FF00FF;
}

template<int Source, int Destination>
uint32_t blend(uint32_t s, uint32_t d)
{
	const uint32_t sa = s >> 24, da = d >> 24;
	const uint32_t s_rb = s & 0x00FF00FF, s_ag = (s >> 8) & 0x00FF00FF;
	const uint32_t d_rb = d & 0x00FF00FF, d_ag = (d >> 8) & 0x00FF00FF;
	// The colours swap places between the two terms but the alphas do not. Codes 2 and 3 therefore
	// mean the opposite colour, while 4 to 7 mean source or destination alpha in both terms.
	const uint32_t rb = blend_term<Source>(s_rb, d_rb, sa, da) + blend_term<Destination>(d_rb, s_rb, sa, da);
	const uint32_t ag = blend_term<Source>(s_ag, d_ag, sa, da) + blend_term<Destination>(d_ag, s_ag, sa, da);
	return saturate_pair(rb) | saturate_pair(ag) << 8;
}

template<size_t... I>
constexpr std::array<ta_blend_fn, 64> make_blend_table(std::index_sequence<I...>)
{
	// The index is source code * 8 + destination code, which pvr_texture_setup must match. Entry
	// 37 is blend<4, 5>, the usual mix by source alpha.
	return { { blend<int(I / 8), int(I % 8)>... } };
}

/* ----- spans ----- */

inline uint32_t lerp_pair(uint32_t a, uint32_t b, uint32_t f)
{
	// Interpolates two channels at once. A negative difference borrows from the upper lane, but
	// adding a back cancels the borrow, so both lanes stay right: 200 to 100 at f = 128 gives 150.
	return (a + (((b - a) * f) >> 8)) & 0x00FF00FF;
}

template<ta_texel_fn Texel>
inline uint32_t bilinear(const ta_texture *t, float u, float v)
{
	// Each neighbour goes through the texel routine's own wrapping, so a sample at the last column
	// blends with column 0.
	const uint32_t c00 = Texel(t, u, v), c10 = Texel(t, u + 1, v);
	const uint32_t c11 = Texel(t, u + 1, v + 1), c01 = Texel(t, u, v + 1);
	// The low 8 bits of the coordinate times 256 are the fraction: u = 3.25 gives 832, and 832 &
	// 255 = 64, a quarter of the way to the next texel.
	const uint32_t fu = trunc_masked(u * 256, 0xFF), fv = trunc_masked(v * 256, 0xFF);
	const uint32_t rb = lerp_pair(lerp_pair(c00 & 0x00FF00FF, c10 & 0x00FF00FF, fu),
	                              lerp_pair(c01 & 0x00FF00FF, c11 & 0x00FF00FF, fu), fv);
	const uint32_t ag = lerp_pair(lerp_pair((c00 >> 8) & 0x00FF00FF, (c10 >> 8) & 0x00FF00FF, fu),
	                              lerp_pair((c01 >> 8) & 0x00FF00FF, (c11 >> 8) & 0x00FF00FF, fu), fv);
	return rb | ag << 8;
}

constexpr int32_t SPAN_BLOCK = 4;

#if defined(__SSE2__)
// w and the texel coordinates U / w, V / w of four pixels, w, U and V
// stepping one pixel after another (pw, pu and pv move past the four); the
// four divisions of each go together.
inline void step4(float &pw, float &pu, float &pv, float dw, float du, float dv, __m128 &w, __m128 &u, __m128 &v)
{
	// Adds step by step instead of using multiples such as 2 * dw, so rounding follows the same
	// sequence as the scalar loop in pixel_block.
	const float w0 = pw, w1 = w0 + dw, w2 = w1 + dw, w3 = w2 + dw;
	const float u0 = pu, u1 = u0 + du, u2 = u1 + du, u3 = u2 + du;
	const float v0 = pv, v1 = v0 + dv, v2 = v1 + dv, v3 = v2 + dv;
	pw = w3 + dw;
	pu = u3 + du;
	pv = v3 + dv;
	w = _mm_setr_ps(w0, w1, w2, w3);
	u = _mm_div_ps(_mm_setr_ps(u0, u1, u2, u3), w);
	v = _mm_div_ps(_mm_setr_ps(v0, v1, v2, v3), w);
}
#endif

// The same for the pixel loop that takes one texel at a time. The lanes past
// a span's end are computed and not used.
struct alignas(16) pixel_block
{
	// Each array fills exactly 16 bytes, so the struct's alignment gives all three the alignment
	// _mm_store_ps demands. Another member or block size would have to keep that.
	float w[SPAN_BLOCK], u[SPAN_BLOCK], v[SPAN_BLOCK];

	void step(float &pw, float &pu, float &pv, float dw, float du, float dv)
	{
#if defined(__SSE2__)
		__m128 ws, us, vs;
		step4(pw, pu, pv, dw, du, dv, ws, us, vs);
		_mm_store_ps(w, ws);
		_mm_store_ps(u, us);
		_mm_store_ps(v, vs);
#else
		for (int32_t k = 0; k < SPAN_BLOCK; k++, pw += dw, pu += du, pv += dv)
		{
			w[k] = pw;
			u[k] = pu / pw;
			v[k] = pv / pw;
		}
#endif
	}
};

// Texel kinds with no four-at-a-time fetch.
struct no_vector
{
	// span tests this with if constexpr, so a kind marked false needs no fetch function and goes
	// through the one-texel loop.
	static constexpr bool available = false;
};

#if defined(__SSE2__)
inline uint32_t offset_scan(const ta_texture &t, uint32_t iu, uint32_t iv)
{
	return iv * uint32_t(t.sizex) + iu;
}

inline uint32_t offset_twiddled(const ta_texture &t, uint32_t iu, uint32_t iv)
{
	// Has to stay the same formula as texel_at::twiddled, because filtered pixels of the same
	// texture take the scalar routine.
	return pvr.twiddle_u[t.twiddle_index][iu] + pvr.twiddle_v[t.twiddle_index][iv];
}

// Four texels of a 16-bit texture at once: the texel offsets of the scan-order
// or twiddled routine, their words, the routine's conversion.
template<uint32_t (*Offset)(const ta_texture &, uint32_t, uint32_t), vec4 (*Convert)(vec4)>
struct words16
{
	static constexpr bool available = true;

	static vec4 fetch(const ta_texture &t, __m128 u, __m128 v)
	{
		alignas(16) uint32_t iu[4], iv[4];
		// The packed conversion also yields 0x80000000 for NaN and out-of-range lanes, which the
		// size mask turns into 0, matching trunc_masked.
		_mm_store_si128(reinterpret_cast<__m128i *>(iu),
		                _mm_and_si128(_mm_cvttps_epi32(u), _mm_set1_epi32(t.sizex - 1)));
		_mm_store_si128(reinterpret_cast<__m128i *>(iv),
		                _mm_and_si128(_mm_cvttps_epi32(v), _mm_set1_epi32(t.sizey - 1)));
		// SSE2 has no gather instruction, so the four words are loaded one by one and only the
		// conversion runs in parallel.
		const auto word = [&](int k) { return int32_t(tex16(t.address + 2 * Offset(t, iu[k], iv[k]))); };
		return Convert(vec4{ _mm_setr_epi32(word(0), word(1), word(2), word(3)) });
	}
};

// The pixels xs to xe - 1 of a line, four at a time: the depth test, the
// texels and the alpha test of four pixels together; the row and the depth
// line take the passing lanes.
template<class Vec, bool Blend>
void pixels4(uint32_t *row, float *depth, int32_t xs, int32_t xe, float w, float u, float v, float dw, float du,
             float dv, const ta_texture &t, ta_blend_fn blend_fn)
{
	for (int32_t x = xs; x < xe; x += SPAN_BLOCK)
	{
		const int32_t n = std::min(xe - x, SPAN_BLOCK);
		__m128 ws, us, vs;
		step4(w, u, v, dw, du, dv, ws, us, vs);
		// Lanes past the end of the span are fetched too; tex16 masks the address, so their reads
		// remain within texture memory and the results are dropped below.
		const __m128i texels = Vec::fetch(t, us, vs).v;
		alignas(16) float line_depth[SPAN_BLOCK] = { 0, 0, 0, 0 };
		const bool whole = n == SPAN_BLOCK;
		// A short block loads just its n depths, so the last block of the last line does not read
		// past the end of the depth buffer.
		if (whole)
			_mm_store_ps(line_depth, _mm_loadu_ps(depth + x));
		else
			std::copy(depth + x, depth + x + n, line_depth);
		const __m128 ds = _mm_load_ps(line_depth);
		const __m128i transparent = _mm_cmpeq_epi32(_mm_srli_epi32(texels, 24), _mm_setzero_si128());
		// w is 1/z, so a larger value is nearer. Equality passes, which lets a later strip draw
		// over an earlier one at the same depth; a NaN w fails.
		const __m128i write = _mm_andnot_si128(transparent, _mm_castps_si128(_mm_cmpge_ps(ws, ds)));
		// The second mask removes the lanes past the span: n = 2 gives (1 << 2) - 1 = 3 and keeps
		// lanes 0 and 1.
		const int lanes = _mm_movemask_ps(_mm_castsi128_ps(write)) & ((1 << n) - 1);
		if (lanes == 0)
			continue;
		// A full block without blending is merged with the old pixels and stored whole. Shorter
		// blocks must not do this, since the store would touch pixels beyond xe.
		if (!Blend && whole)
		{
			const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i *>(row + x));
			_mm_storeu_si128(reinterpret_cast<__m128i *>(row + x),
			                 _mm_or_si128(_mm_and_si128(write, texels), _mm_andnot_si128(write, old)));
			const __m128 mask = _mm_castsi128_ps(write);
			_mm_storeu_ps(depth + x, _mm_or_ps(_mm_and_ps(mask, ws), _mm_andnot_ps(mask, ds)));
			continue;
		}
		// Blended or short blocks go out pixel by pixel: the blend routine handles one pixel per
		// call, and a short block may write only its first n.
		alignas(16) uint32_t texel[SPAN_BLOCK];
		alignas(16) float wk[SPAN_BLOCK];
		_mm_store_si128(reinterpret_cast<__m128i *>(texel), texels);
		_mm_store_ps(wk, ws);
		for (int32_t k = 0; k < n; k++)
			if (lanes & (1 << k))
			{
				row[x + k] = Blend ? blend_fn(texel[k], row[x + k]) : texel[k];
				depth[x + k] = wk[k];
			}
	}
}
#endif

// Draws the lines between y0 and y1. The edges are passed by value because the span loop moves
// them down as it goes; dl and dr are their change per line.
typedef void (*span_fn)(bitmap_t *bitmap, const ta_texture *ti, float y0, float y1, pvr_edge l, pvr_edge r,
                        const pvr_edge &dl, const pvr_edge &dr);

inline void advance(pvr_edge &e, const pvr_edge &d, float by)
{
	e.x += d.x * by;
	e.w += d.w * by;
	e.u += d.u * by;
	e.v += d.v * by;
}

template<ta_texel_fn Texel, bool Blend, class Vec>
__attribute__((flatten)) void span(bitmap_t *bitmap, const ta_texture *ti, float y0, float y1, pvr_edge l, pvr_edge r, const pvr_edge &dl,
          const pvr_edge &dr)
{
	// Written as !(y1 > 0) so that a NaN is rejected as well; the test on y0 below does the same.
	if (!ti->textured || !(y1 > 0))
		return;
	y1 = std::min(y1, float(PVR_RENDER_HEIGHT));
	if (!(y0 < y1))
		return;
	int32_t line;
	float ref;
	if (!(y0 >= 0))
	{
		advance(l, dl, -y0);
		advance(r, dr, -y0);
		line = 0;
		ref = 0;
	}
	else
	{
		line = round_int(y0);
		ref = y0;
	}
	const int32_t last = round_int(y1) - 1;
	// Edge values are sampled at the line centre: for y0 = 10.3 the first step is 10 + 0.5 - 10.3
	// = 0.2 lines.
	advance(l, dl, float(line) + 0.5f - ref);
	advance(r, dr, float(line) + 0.5f - ref);
	const bool filtered = (pvr.debug_flags & 1) && ti->filter_mode != 0;
	const ta_blend_fn blend_fn = ti->blend;
	// a copy the pixel stores cannot alias
	const ta_texture texture = *ti;

	// The edges advance in the loop header, so the continue statements in the body still move them
	// to the next line.
	for (; line <= last; line++, advance(l, dl, 1), advance(r, dr, 1))
	{
		// Skips lines wholly left or right of the picture, and through the negated tests also
		// those with a NaN edge.
		if (!(r.x >= 0) || !(l.x < PVR_RENDER_WIDTH))
			continue;
		// Limiting before rounding keeps the integer conversion in range. The equality test drops
		// lines that cover no pixel centre and also prevents the division by dx = 0 below, as
		// equal edges round to the same column.
		int32_t xs = round_int(std::max(l.x, -1.0f)), xe = round_int(std::min(r.x, PVR_RENDER_WIDTH + 1.0f));
		if (xs == xe)
			continue;
		// Gradients come from the unclipped edges; taking them from the clipped columns would
		// stretch the texture at the screen border.
		const float dx = r.x - l.x;
		const float dw = (r.w - l.w) / dx, du = (r.u - l.u) / dx, dv = (r.v - l.v) / dx;
		xs = std::max(xs, 0);
		xe = std::min(xe, PVR_RENDER_WIDTH);
		if (xs >= xe)
			continue;
		// Distance from the left edge to the centre of the first drawn pixel, including columns
		// clipped away: l.x = -10 with xs = 0 gives 10.5.
		const float at = float(xs) + 0.5f - l.x;
		float w = l.w + dw * at, u = l.u + du * at, v = l.v + dv * at;
		uint32_t *row = bitmap_addr32(bitmap, line, 0);
		float *depth = pvr.wbuffer[line];
#if defined(__SSE2__)
		if constexpr (Vec::available)
			if (!filtered)
			{
				pixels4<Vec, Blend>(row, depth, xs, xe, w, u, v, dw, du, dv, texture, blend_fn);
				continue;
			}
#endif
		// Blocks of pixels: w, U and V step as one pixel after another, the
		// divisions of a block go together.
		for (int32_t x = xs; x < xe; x += SPAN_BLOCK)
		{
			const int32_t n = std::min(xe - x, SPAN_BLOCK);
			pixel_block b;
			b.step(w, u, v, dw, du, dv);
			for (int32_t k = 0; k < n; k++)
			{
				if (!(b.w[k] >= depth[x + k]))
					continue;
				const uint32_t texel =
					filtered ? bilinear<Texel>(&texture, b.u[k], b.v[k]) : Texel(&texture, b.u[k], b.v[k]);
				// Fully transparent texels leave both colour and depth alone, so whatever is drawn
				// behind them later can still show through.
				if ((texel >> 24) == 0)
					continue;
				row[x + k] = Blend ? blend_fn(texel, row[x + k]) : texel;
				depth[x + k] = b.w[k];
			}
		}
	}
}

// A texel routine that is none of ours: called through the record.
uint32_t texel_of_record(const ta_texture *t, float u, float v)
{
	// The call through the pointer cannot be inlined, which makes this the slower fallback.
	return t->r(t, u, v);
}

struct span_kind
{
	ta_texel_fn texel;
	span_fn plain, blended;
};

template<ta_texel_fn Texel, class Vec = no_vector>
constexpr span_kind kind()
{
	return { Texel, span<Texel, false, Vec>, span<Texel, true, Vec>};
}

#if defined(__SSE2__)
template<vec4 (*Convert)(vec4)>
using twiddled4 = words16<offset_twiddled, Convert>;
template<vec4 (*Convert)(vec4)>
using scan4 = words16<offset_scan, Convert>;
// The macro carries its own leading comma. Without SSE2 it expands to nothing, the argument
// disappears and kind falls back to no_vector.
#define DC_PVR_TWIDDLED4(convert) , twiddled4<convert<vec4>>
#define DC_PVR_SCAN4(convert) , scan4<convert<vec4>>
#else
#define DC_PVR_TWIDDLED4(convert)
#define DC_PVR_SCAN4(convert)
#endif

// Entries are found by routine pointer, so their order carries no meaning. What has to agree is
// the pairing within an entry: the four-lane conversion must be the counterpart of the scalar
// routine beside it.
const span_kind span_kinds[] = {
	kind<pvr_texel_default>(),
	kind<twiddled16[0] DC_PVR_TWIDDLED4(argb1555_of)>(), kind<twiddled16[1] DC_PVR_TWIDDLED4(rgb565_of)>(),
	kind<twiddled16[2] DC_PVR_TWIDDLED4(argb4444_of)>(),
	kind<scan16[0] DC_PVR_SCAN4(argb1555_plain_of)>(), kind<scan16[1] DC_PVR_SCAN4(rgb565_plain_of)>(),
	kind<scan16[2] DC_PVR_SCAN4(argb4444_plain_of)>(),
	kind<vq16[0]>(), kind<vq16[1]>(), kind<vq16[2]>(),
	kind<pal4[0]>(), kind<pal4[1]>(), kind<pal4[2]>(), kind<pal4[3]>(),
	kind<pal8[0]>(), kind<pal8[1]>(), kind<pal8[2]>(), kind<pal8[3]>(),
	kind<vq_pal4[0]>(), kind<vq_pal4[1]>(), kind<vq_pal4[2]>(), kind<vq_pal4[3]>(),
	kind<vq_pal8[0]>(), kind<vq_pal8[1]>(), kind<vq_pal8[2]>(), kind<vq_pal8[3]>(),
	kind<texel_yuv422>(),
};
const span_kind other_kind = kind<texel_of_record>();

// The span loop of a strip, chosen once.
span_fn choose_span(const ta_texture *ti)
{
	// Comparing with pvr_blend_none lets strips without blending use the loop that stores texels
	// directly and makes no blend call.
	const bool blended = ti->blend != pvr_blend_none;
	// without texture memory only the checkerboard can be drawn
	const ta_texel_fn texel = pvr.texture_ram != nullptr ? ti->r : pvr_texel_default;
	const span_kind *k = &other_kind;
	for (const span_kind &candidate : span_kinds)
		if (candidate.texel == texel)
		{
			k = &candidate;
			break;
		}
	return blended ? k->blended : k->plain;
}

/* ----- triangles ----- */

inline pvr_edge start_of(const ta_vertex *v)
{
	return { v->x, v->w, v->u, v->v };
}

// Change of x, w, u and v per line down the edge. From y = 10 to y = 20 with x going from 100 to
// 150, the x step is 5.
inline pvr_edge slope(const ta_vertex *from, const ta_vertex *to)
{
	const float dy = to->y - from->y;
	// draw_triangle computes all three slopes before looking at the shape, so a horizontal edge
	// must not divide by zero; its slope is then not used.
	if (dy == 0)
		return { 0, 0, 0, 0 };
	return { (to->x - from->x) / dy, (to->w - from->w) / dy, (to->u - from->u) / dy, (to->v - from->v) / dy };
}

void draw_triangle(span_fn draw, bitmap_t *bitmap, const ta_texture *ti, const ta_vertex *a, const ta_vertex *b,
                   const ta_vertex *c)
{
	// top a, middle b, bottom c; equal y keep their order
	if (b->y < a->y)
		std::swap(a, b);
	// After this step the lowest vertex is in c; the repeated first comparison then orders the
	// remaining two.
	if (c->y < b->y)
		std::swap(b, c);
	if (b->y < a->y)
		std::swap(a, b);
	if (a->y >= PVR_RENDER_HEIGHT || c->y < 0)
		return;

	const pvr_edge ab = slope(a, b), ac = slope(a, c), bc = slope(b, c);
	if (a->y != b->y && b->y != c->y)
	{
		// Both edges leave from a, so comparing their x steps tells which one is on the left. The
		// long edge ac stays on the same side in both halves.
		const bool short_left = ab.x < ac.x;
		draw(bitmap, ti, a->y, b->y, start_of(a), start_of(a), short_left ? ab : ac, short_left ? ac : ab);
		// The long edge at the height of b, where the lower half begins: the top vertex moved down
		// by b->y - a->y lines.
		pvr_edge along = start_of(a);
		advance(along, ac, b->y - a->y);
		if (short_left)
			draw(bitmap, ti, b->y, c->y, start_of(b), along, bc, ac);
		else
			draw(bitmap, ti, b->y, c->y, along, start_of(b), ac, bc);
	}
	else if (a->y != b->y)   // flat bottom
	{
		// Here b and c share a height, so their x positions decide the sides directly.
		const bool short_left = c->x > b->x;
		draw(bitmap, ti, a->y, b->y, start_of(a), start_of(a), short_left ? ab : ac, short_left ? ac : ab);
	}
	else if (b->y != c->y)   // flat top
	{
		// With a flat top the sides come from a and b. If all three heights are equal, neither
		// this nor an earlier branch applies and nothing is drawn.
		if (b->x > a->x)
			draw(bitmap, ti, b->y, c->y, start_of(a), start_of(b), ac, bc);
		else
			draw(bitmap, ti, b->y, c->y, start_of(b), start_of(a), bc, ac);
	}
}

/* ----- frame buffer ----- */

// The area at 0x05000000: through its RAM where the machine maps one, else
// through the program space.
inline uint32_t framebuffer_read32(address_space *space, uint32_t offset)
{
	// The bytes are joined low byte first and masked one by one, so a read at the end of the area
	// continues at its start.
	if (const uint8_t *ram = pvr.framebuffer_ram)
		return uint32_t(ram[offset & VRAM_MASK]) | uint32_t(ram[(offset + 1) & VRAM_MASK]) << 8 |
		       uint32_t(ram[(offset + 2) & VRAM_MASK]) << 16 | uint32_t(ram[(offset + 3) & VRAM_MASK]) << 24;
	return space != nullptr ? memory_read_dword_64le(space, FRAMEBUFFER_BASE + offset) : 0;
}

inline void framebuffer_write16(address_space *space, uint32_t offset, uint32_t value)
{
	if (uint8_t *ram = pvr.framebuffer_ram)
	{
		ram[offset & VRAM_MASK] = uint8_t(value);
		ram[(offset + 1) & VRAM_MASK] = uint8_t(value >> 8);
	}
	else if (space != nullptr)
		memory_write_word_64le(space, FRAMEBUFFER_BASE + offset, uint16_t(value));
}

inline uint32_t pack565(uint32_t p)
{
	// Keeps the top 5, 6 and 5 bits and drops alpha: 0xFFFF8040 becomes 0xF800 | 0x0400 | 0x0008 =
	// 0xFC08.
	return ((p >> 8) & 0xF800) | ((p >> 5) & 0x07E0) | ((p >> 3) & 0x001F);
}

inline uint32_t pack1555(uint32_t p)
{
	// Bit 15 stays 0 whatever the alpha; opaque white packs to 0x7FFF.
	return ((p >> 9) & 0x7C00) | ((p >> 6) & 0x03E0) | ((p >> 3) & 0x001F);
}

// Writes a 32 x 32 tile as 16-bit pixels. The caller has checked that the tile lies inside the
// bitmap, since the source rows are read without a test.
template<uint32_t (*Pack)(uint32_t)>
void write_tile(address_space *space, const bitmap_t *bitmap, int32_t tx, int32_t ty)
{
	const dc_pvr_state *s = &pvr;
	// The register counts 8-byte units: 160 gives 1280 bytes, one line of 640 pixels at 2 bytes.
	const uint32_t stride = s->regs[FB_W_LINESTRIDE] * 8;
	for (int32_t r = 0; r < 32; r++)
	{
		uint32_t dest = s->regs[FB_W_SOF1] + uint32_t(ty + r) * stride + uint32_t(tx) * 2;
		const uint32_t *src = bitmap_addr32(bitmap, ty + r, tx);
		// A tile row is 32 pixels * 2 = 64 bytes, so a start up to 0xFFFFC0 needs no wrapping.
		// Other rows, and machines without mapped RAM, use the pixel-by-pixel path below.
		if (pvr.framebuffer_ram != nullptr && (dest & VRAM_MASK) <= PVR_VRAM_BYTES - 64)
		{
			// the row lies inside the area
			uint8_t *row = pvr.framebuffer_ram + (dest & VRAM_MASK);
			for (int32_t p = 0; p < 32; p++)
			{
				const uint32_t value = Pack(src[p]);
				row[2 * p] = uint8_t(value);
				row[2 * p + 1] = uint8_t(value >> 8);
			}
			continue;
		}
		for (int32_t p = 0; p < 32; p++, dest += 2)
			framebuffer_write16(space, dest, Pack(src[p]));
	}
}

// Indexed by pack mode. The null entries are modes 1, 3, 4 and 6, which have their own cases in
// the switch and so do not reach the log call.
const char *const unsupported_pack_mode[8] = {
	"pvr_accumulationbuffer_to_framebuffer buffer to tile at %d,%d - unsupported pack mode %02x (0555 KRGB)\n",
	nullptr,
	"pvr_accumulationbuffer_to_framebuffer buffer to tile at %d,%d - unsupported pack mode %02x (4444 ARGB)\n",
	nullptr,
	nullptr,
	"pvr_accumulationbuffer_to_framebuffer buffer to tile at %d,%d - unsupported pack mode %02x (0888 KGB 32-bit)\n",
	nullptr,
	"pvr_accumulationbuffer_to_framebuffer buffer to tile at %d,%d - unsupported pack mode %02x (Reserved! Don't Use!)\n",
};

// May return null, when there is no machine or no device of that tag; the frame-buffer helpers
// then read 0 and drop writes.
address_space *program_space(running_machine *machine)
{
	if (machine != nullptr)
		if (running_device *cpu = machine_find_device(machine, "maincpu"))
			return device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	return nullptr;
}

}  // namespace

const std::array<ta_blend_fn, 64> pvr_blend_table = make_blend_table(std::make_index_sequence<64>());

// Byte offset of the full-size level by width code, the smaller levels coming first. Each step
// adds the previous level: 0xB0 - 0x30 = 128 bytes, which is 8 x 8 texels at 2 bytes.
const uint32_t pvr_mipmap_offset_16bit[8] = { 0x30, 0xB0, 0x2B0, 0xAB0, 0x2AB0, 0xAAB0, 0x2AAB0, 0xAAAB0 };
const uint32_t pvr_mipmap_offset_8bit[8] = { 0x18, 0x58, 0x158, 0x558, 0x1558, 0x5558, 0x15558, 0x55558 };
const uint32_t pvr_mipmap_offset_4bit[8] = { 0xC, 0x2C, 0xAC, 0x2AC, 0xAAC, 0x2AAC, 0xAAAC, 0x2AAAC };
// One index byte covers four 16-bit texels, so these are the 16-bit offsets divided by 8: 0xB0 / 8
// = 0x16. They count from the end of the codebook.
const uint32_t pvr_mipmap_offset_vq[8] = { 6, 0x16, 0x56, 0x156, 0x556, 0x1556, 0x5556, 0x15556 };

/* ----- textures ----- */

uint32_t pvr_texel_default(const ta_texture *, float u, float v)
{
	// Bit 2 of each coordinate gives squares of 4 texels: u = 5, v = 6 has both bits set and is
	// blue, u = 5, v = 1 is yellow.
	return ((trunc_masked(u, 4) ^ trunc_masked(v, 4)) == 0) ? 0xFF0000FFu : 0xFFFFFF00u;
}

uint32_t pvr_blend_none(uint32_t s, uint32_t)
{
	return s;
}

void pvr_texture_setup(ta_texture *t)
{
	const ta_poly_state *p = &pvr.ta.poly;
	*t = ta_texture{};
	// Set before the format is examined, so a combination without a matching branch below keeps
	// the checkerboard.
	t->r = pvr_texel_default;
	t->blend = pvr_blend_none;
	t->textured = int32_t(p->texture);
	// An untextured strip keeps a zeroed record with textured 0, and span returns at once for it.
	if (!t->textured)
		return;
	t->address = p->textureaddress * 8;
	const uint32_t format = p->pixelformat;
	const bool palettised = format == 5 || format == 6;
	// Bit 0 means scan order, bit 1 VQ. Palettised formats leave bit 0 clear because header bit 26
	// belongs to their palette selector.
	uint32_t mode = p->vqcompressed * 2 + (palettised ? 0 : p->scanorder);
	bool mipmapped = false;
	// Stride select turns scan mode 1 into 5, which no branch below matches, so such textures show
	// the checkerboard. Mipmaps are considered just for the even modes.
	if (mode & 1)
		mode += p->stride_select * 4;
	else
		mipmapped = p->mipmapped != 0;
	// A mipmapped texture is square, so its height code is taken from the width.
	const uint32_t usize = p->textureusize, vsize = mipmapped ? p->textureusize : p->texturevsize;
	t->sizex = 8 << usize;
	t->sizey = 8 << vsize;
	t->twiddle_index = pvr.twiddle_index[usize * 8 + vsize];
	// Taken before the address moves: for VQ textures vqbase stays at the codebook while address
	// goes on to the index bytes 2048 further.
	t->vqbase = t->address;
	t->filter_mode = int32_t(p->filtermode);
	t->blend = p->blend_on ? pvr_blend_table[p->srcinstr * 8 + p->dstinstr] : pvr_blend_none;

	const uint32_t palette_format = pvr.regs[PAL_RAM_CTRL];
	const bool vq = mode == 2 || mode == 3;
	switch (format)
	{
		case 0:
		case 1:
		case 2:
			if (mode == 0)
				t->r = twiddled16[format];
			else if (mode == 1)
				t->r = scan16[format];
			else if (vq)
			{
				t->r = vq16[format];
				t->address += VQ_CODEBOOK_BYTES;
			}
			break;
		case 3:
			if (mode == 1)
				t->r = texel_yuv422;
			break;
		case 5:
		case 6:
			// 4-bit textures choose among 64 banks of 16 colours, 8-bit ones among 4 banks of 256
			// by the top two selector bits. Selector 37 gives 1024 + 592 = 1616 or 1024 + 512 =
			// 1536.
			t->palbase = format == 5 ? PVR_PALETTE_WORD + 16 * p->paletteselector
			                         : PVR_PALETTE_WORD + 256 * (p->paletteselector >> 4);
			if (palette_format > 3)
				break;
			if (mode == 0)
				t->r = (format == 5 ? pal4 : pal8)[palette_format];
			else if (vq)
			{
				t->r = (format == 5 ? vq_pal4 : vq_pal8)[palette_format];
				t->address += VQ_CODEBOOK_BYTES;
			}
			break;
		default:
			break;
	}

	if (!mipmapped)
		return;
	const uint32_t *offsets;
	if (format <= 2 && mode <= 1)
		offsets = pvr_mipmap_offset_16bit;
	else if ((format <= 2 || palettised) && vq)
		offsets = pvr_mipmap_offset_vq;
	else if (format == 6 && mode <= 1)
		offsets = pvr_mipmap_offset_8bit;
	else if (format == 3)
		return;
	else
		offsets = pvr_mipmap_offset_4bit;
	// Added on top of the codebook skip where there is one. A 64-texel-wide 16-bit texture has
	// code 3 and starts 0xAB0 bytes in, behind its 8, 16 and 32 texel levels.
	t->address += offsets[usize];
}

/* ----- render ----- */

void pvr_render_span(bitmap_t *bitmap, const ta_texture *ti, float y0, float y1, pvr_edge l, pvr_edge r,
                     pvr_edge dl, pvr_edge dr)
{
	choose_span(ti)(bitmap, ti, y0, y1, l, r, dl, dr);
}

// Expects u and v already scaled to texels and multiplied by w, as pvr_render prepares them,
// because the span loop divides by w.
void pvr_render_triangle(bitmap_t *bitmap, const ta_texture *ti, const ta_vertex *v0, const ta_vertex *v1,
                         const ta_vertex *v2)
{
	draw_triangle(choose_span(ti), bitmap, ti, v0, v1, v2);
}

void pvr_accumulationbuffer_to_framebuffer(address_space *space)
{
	const dc_pvr_state *s = &pvr;
	const bitmap_t *bitmap = s->accumulation;
	// Region entries are 24 bytes with the bit set and 20 without; a wrong size would read the
	// following control words from the middle of entries.
	const uint32_t entry_bytes = (s->regs[FPU_PARAM_CFG] & (1u << 21)) ? 24 : 20;
	const uint32_t mode = s->regs[FB_W_CTRL] & 7;
	uint32_t address = s->regs[REGION_BASE];
	for (int32_t entries = 0;; entries++)
	{
		// Bounds the walk, which otherwise ends only at an entry with bit 31 set.
		if (entries == MAX_REGION_ENTRIES)
		{
			logerror("pvr: region array at %08x has no last tile in %d entries\n", s->regs[REGION_BASE], entries);
			return;
		}
		const uint32_t control = framebuffer_read32(space, address);
		address += entry_bytes;
		// Tile numbers sit in bits 7-2 and 13-8: a control word of 0x0E4C holds 19 and 14, so the
		// tile starts at pixel 608, 448.
		const int32_t tx = int32_t((control >> 2) & 0x3F) * 32, ty = int32_t((control >> 8) & 0x3F) * 32;
		// tiles past the bitmap's 1024 x 1024 pixels have nothing to write
		if (tx + 32 > bitmap->width || ty + 32 > bitmap->height)
			logerror("pvr: tile at %d,%d lies outside the accumulation buffer\n", tx, ty);
		else
			switch (mode)
			{
				case 1:
				case 4:
				case 6:
					write_tile<pack565>(space, bitmap, tx, ty);
					break;
				case 3:
					write_tile<pack1555>(space, bitmap, tx, ty);
					break;
				default:
					logerror_once(pvr.said, PVR_SAID_PACK_MODE, unsupported_pack_mode[mode], tx, ty, mode);
					break;
			}
		// Tested after the tile is handled, because the entry carrying the last-tile bit names a
		// tile to write too.
		if (control & 0x80000000)
			return;
	}
}

void pvr_render(running_machine *machine)
{
	dc_pvr_state *s = &pvr;
	int32_t found = -1;
	// The first match wins: a buffer whose key equals the base this render looks for, that has
	// been through a list init and is not being drawn.
	for (int32_t i = 0; i < TA_LIST_BUFFERS && found < 0; i++)
		if (s->grab[i].key == s->regs[PARAM_BASE] && s->grab[i].valid && !s->grab[i].busy)
			found = i;
	if (found < 0)
	{
		// no list captured for this base: nothing is drawn, the render still ends
		logerror_once(s->said, PVR_SAID_RENDER_WITHOUT_LIST, "TA grabber error A!\n");
		// The end-of-render timer runs here as well, so a program waiting for the interrupt does
		// not hang.
		timer_arm_once(s->endofrender_timer_isp, usec(4000), 0);
		return;
	}
	ta_list_buffer *lb = &s->grab[found];
	lb->busy = 1;
	s->start_render_received = 1;
	s->renderbuffer = found;

	address_space *space = program_space(machine != nullptr ? machine : s->machine);
	bitmap_t *bitmap = s->accumulation;
	// The tag bits 23-3 are halved to make a byte offset: a tag of 0x100 reads at 0x80 + 0x18 =
	// 0x98. The word found there is used directly as the fill colour.
	const uint32_t background = framebuffer_read32(space, 0x18 + ((s->regs[ISP_BACKGND_T] & 0x00FFFFF8) >> 1));
	// With the same colour as before, the part outside 640 x 480 already holds it, and clearing
	// the drawn rectangle is enough.
	if (s->outside_filled && s->outside_background == background)
	{
		const rectangle drawn = { 0, PVR_RENDER_WIDTH - 1, 0, PVR_RENDER_HEIGHT - 1 };
		bitmap_fill_rect(bitmap, &drawn, background);
	}
	else
	{
		bitmap_fill_rect(bitmap, nullptr, background);
		s->outside_background = background;
		s->outside_filled = 1;
	}

	if (lb->strips_size > 0)
	{
		// A cleared depth of 0 is the farthest value, so pixels with negative w are rejected by
		// the depth test.
		std::fill(&s->wbuffer[0][0], &s->wbuffer[0][0] + PVR_RENDER_WIDTH * PVR_RENDER_HEIGHT, 0.0f);
		for (int32_t i = 0; i < lb->strips_size; i++)
		{
			const ta_strip *strip = &lb->strips[i];
			// An open strip has no last vertex yet, so there is no range to draw.
			if (strip->evert == -1)
				continue;
			const ta_texture *ti = &strip->ti;
			const float width = float(ti->sizex), height = float(ti->sizey);
			for (int32_t n = strip->svert; n <= strip->evert; n++)
			{
				ta_vertex *v = &lb->verts[n];
				// Texture coordinates are not linear on screen, but their product with 1/z is, so
				// that product is interpolated. u = 0.5, width 64 and w = 2 give 64, and the span
				// loop's division by 2 returns texel 32.
				v->u = width * v->u * v->w;
				v->v = height * v->v * v->w;
			}
			const span_fn draw = choose_span(ti);
			// Each vertex from the third on closes a triangle with the two before it, so 5
			// vertices give 3 triangles and fewer than 3 give none. Winding does not matter, as
			// draw_triangle sorts the corners itself.
			for (int32_t n = strip->svert; n <= strip->evert - 2; n++)
				draw_triangle(draw, bitmap, ti, &lb->verts[n], &lb->verts[n + 1], &lb->verts[n + 2]);
		}
	}

	lb->busy = 0;
	timer_arm_once(s->endofrender_timer_isp, usec(4000), 0);
	// Comes after the last strip, because it copies finished pixels from the accumulation bitmap
	// to the tiles the region array names.
	pvr_accumulationbuffer_to_framebuffer(space);
}
