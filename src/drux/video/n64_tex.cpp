// n64_tex.cpp - RDP texture memory loads (Load_Tile, Load_Block, Load_TLUT)
// and the texture unit (coordinate shift, clamp, mask and mirror, filtering
// and the texel formats).
//
// TMEM and RDRAM keep the big-endian words as host words: emulated byte a is
// host byte a ^ 3, half-word j host half-word j ^ 1. Texture sources beyond
// the 8 MB of RDRAM read 0.
#include "drux/video/n64.h"

#include "emu/emucore.h"

namespace N64 {
namespace RDP {

namespace {

inline uint16_t rdram_half(const uint32_t *rdram, uint32_t h)
{
	return h < RDRAM_HALFWORDS ? host_half(rdram, h) : 0;
}

inline uint8_t rdram_byte(const uint32_t *rdram, uint32_t b)
{
	return b < RDRAM_SIZE ? host_byte(rdram, b) : 0;
}

inline uint32_t rdram_word(const uint32_t *rdram, uint32_t w)
{
	return w < RDRAM_WORDS ? rdram[w] : 0;
}

// The 32-bit host word at any even host byte offset (Load_Block's source may
// start two bytes into a word).
inline uint32_t rdram_word_at(const uint32_t *rdram, uint32_t byte)
{
	if (byte > RDRAM_SIZE - 4)
		return 0;
	if (!(byte & 3))
		return rdram[byte >> 2];
	return uint32_t(host_half(rdram, byte >> 1)) | uint32_t(host_half(rdram, (byte >> 1) + 1)) << 16;
}

inline int32_t sext16(int32_t v)
{
	return int16_t(uint16_t(v));
}

} // namespace

void Processor::load_tile(uint32_t w1, uint32_t w2)
{
	Tile &tile = m_tiles[(w2 >> 24) & 7];
	if (tile.line == 0)
		return;

	tile.sl = (w1 >> 12) & 0xFFF;
	tile.tl = w1 & 0xFFF;
	tile.sh = (w2 >> 12) & 0xFFF;
	tile.th = w2 & 0xFFF;

	const int32_t s0 = tile.sl >> 2, t0 = tile.tl >> 2;
	const int32_t width = (tile.sh >> 2) + 1 - s0;
	int32_t height = (tile.th >> 2) + 1 - t0;
	const int32_t line = int32_t(tile.line);
	const uint32_t *rdram = m_rdram;

	switch (m_misc_state.m_ti_size)
	{
		case 2:
		{
			const int32_t base = int32_t(tile.tmem / 2);
			if (height * width + base > 2048)
				height = (2048 - base) / (line / 2);
			const int32_t pitch = tile.format == 1 ? line : line / 2;
			for (int32_t i = 0; i < height; i++)
			{
				const int32_t d = base + i * pitch;
				if (d > 2047 + 3)
					break;
				const uint32_t s = uint32_t(t0 + i) * m_misc_state.m_ti_width + s0 + m_misc_state.m_ti_address / 2;
				const int32_t x = (i & 1) ? 3 : 1;
				for (int32_t j = 0; j < width && d + j <= 2047 + 3; j++)
				{
					const int32_t di = (d + j) ^ x;
					if (di <= 2047)
						tmem_half(di) = rdram_half(rdram, (s + j) ^ 1);
				}
			}
			break;
		}

		case 1:
		{
			const int32_t base = int32_t(tile.tmem);
			if (height * width + base > 4096)
				height = (4096 - base) / line;
			for (int32_t i = 0; i < height; i++)
			{
				const int32_t d = base + i * line;
				if (d > 4095 + 7)
					break;
				const uint32_t s = uint32_t(t0 + i) * m_misc_state.m_ti_width + s0 + m_misc_state.m_ti_address;
				const int32_t x = (i & 1) ? 7 : 3;
				for (int32_t j = 0; j < width && d + j <= 4095 + 7; j++)
				{
					const int32_t di = (d + j) ^ x;
					if (di <= 4095)
						m_tmem[di] = rdram_byte(rdram, (s + j) ^ 3);
				}
			}
			break;
		}

		case 3:
		{
			const int32_t base = int32_t(tile.tmem / 4);
			if (height * width + base > 1024)
				height = (1024 - base) / (line / 4);
			const uint32_t src = (m_misc_state.m_ti_address & ~3u) >> 2;
			const int32_t oddx = m_misc_state.m_fb_size == 2 ? 2 : 1;
			for (int32_t i = 0; i < height; i++)
			{
				const int32_t d = base + i * (line / 2);
				if (d > 1023 + 3)
					break;
				const uint32_t s = uint32_t(t0 + i) * m_misc_state.m_ti_width + s0;
				const int32_t x = (i & 1) ? oddx : 0;
				for (int32_t j = 0; j < width && d + j <= 1023 + 3; j++)
				{
					const int32_t di = (d + j) ^ x;
					if (di <= 1023)
						tmem_word(di) = rdram_word(rdram, src + s + j);
				}
			}
			break;
		}

		default:
			throw emu_fatalerror("RDP: load_tile: size = %d\n", m_misc_state.m_ti_size);
	}
}

void Processor::load_block(uint32_t w1, uint32_t w2)
{
	Tile &tile = m_tiles[(w2 >> 24) & 7];
	const int32_t sl = (w1 >> 12) & 0xFFF, tl = w1 & 0xFFF, sh = (w2 >> 12) & 0xFFF;
	const int32_t dxt = w2 & 0xFFF;
	tile.sl = uint16_t(sl);
	tile.tl = uint16_t(tl);
	tile.sh = uint16_t(sh);

	const uint32_t ti_address = m_misc_state.m_ti_address;
	if ((ti_address & 3) && (ti_address < 0xF8A00 || ti_address > 0xF8AFF))
		throw emu_fatalerror("load block: unaligned ti_address 0x%x", ti_address);

	int32_t count = sh - sl + 1;
	if (count > 2048)
		count = 2048;
	const uint32_t src = ((ti_address & 3) ? ti_address - 4 : ti_address) & ~1u;
	const int32_t tb = int32_t(tile.tmem / 4);
	int32_t rowbytes = int32_t(m_misc_state.m_ti_width);
	int32_t s = sl;

	switch (m_misc_state.m_ti_size)
	{
		case 0: rowbytes /= 2; s >>= 3; count /= 2; break;
		case 1: s >>= 2; break;
		case 2: rowbytes *= 2; count *= 2; s >>= 1; break;
		case 3: rowbytes *= 4; count *= 4; break;
	}

	if (uint32_t((count >> 2) + tb) > 1024)
		count = (1024 - tb) * 4;
	if (count & 7)
		count = (count + 7) & ~7;

	// source word k lies at host byte src + 4 * (start + k)
	const uint32_t start = uint32_t((rowbytes * tl) >> 2) + uint32_t(s);
	auto source = [&](uint32_t k) { return rdram_word_at(m_rdram, src + 4 * (start + k)); };
	const int32_t words = count / 4;

	if (dxt == 0)
	{
		for (int32_t i = 0; i < words && tb + i < 1024; i++)
			tmem_word(tb + i) = source(uint32_t(i));
		tile.th = uint16_t(tl);
		return;
	}

	const int32_t swaplimit = (m_misc_state.m_fb_size == 2 && m_misc_state.m_ti_size == 3) ? 2 : 1;
	uint32_t acc = 0;
	int32_t x = 0;
	for (int32_t i = 0; i < words; i += 2, acc += uint32_t(dxt))
	{
		if (acc & 0x800)
		{
			if (x < swaplimit)
				i += (tile.line >> 3) * 2;
			x = swaplimit;
		}
		else
			x = 0;
		tmem_word((tb + i) & 0x3FF) = source(uint32_t(i ^ x));
		tmem_word((tb + i + 1) & 0x3FF) = source(uint32_t((i + 1) ^ x));
	}
	tile.th = uint16_t(tl + (acc >> 11));
}

void Processor::LoadTLUT(uint32_t w1, uint32_t w2)
{
	Tile &tile = m_tiles[(w2 >> 24) & 7];
	const int32_t sl = (w1 >> 12) & 0xFFF, tl = w1 & 0xFFF, sh = (w2 >> 12) & 0xFFF;
	tile.sl = uint16_t(sl);
	tile.tl = uint16_t(tl);
	tile.sh = uint16_t(sh);

	if (m_misc_state.m_ti_size != 2)
		throw emu_fatalerror("RDP::LoadTLUT: size = %d\n", m_misc_state.m_ti_size);

	const uint32_t src = (uint32_t(tl >> 2) * m_misc_state.m_ti_width * 2 + uint32_t(sl >> 1) + m_misc_state.m_ti_address) >> 1;
	const uint32_t base = uint32_t(tile.tmem) / 2;
	const int32_t n = (sh >> 2) - (sl >> 2);
	for (int32_t k = 0; k <= n && 4 * k <= 1023; k++)
	{
		const uint32_t d = base + 4 * uint32_t(k);
		const uint16_t v = rdram_half(m_rdram, (src + uint32_t(k)) ^ 1);
		for (uint32_t q = 0; q < 4; q++)
			if (d + q < 2048)
				tmem_half(d + q) = q ? 0 : v;
	}
}

void Processor::ComputeClampDiffs(uint32_t tile)
{
	uint32_t first = tile & 7, last = (tile & 7) + 1;
	if (m_other_modes.tex_lod_en || (tile & 7) == 7)
		first = 0, last = 7;
	for (uint32_t i = first; i <= last; i++)
	{
		m_tex_pipe.m_clamp_s_diff[i] = (m_tiles[i].sh >> 2) - (m_tiles[i].sl >> 2);
		m_tex_pipe.m_clamp_t_diff[i] = (m_tiles[i].th >> 2) - (m_tiles[i].tl >> 2);
	}
}

// The lookup-table entry k, expanded by the table type.
inline uint32_t Processor::tlut_entry(uint32_t k) const
{
	const uint16_t e = tmem_half(0x400 + 4 * (k & 0xFF));
	return m_other_modes.tlut_type ? m_ia16_table[e] : m_rgba16_table[e];
}

uint32_t Processor::FETCH_TEXEL(int32_t s, int32_t t, uint32_t tilenum)
{
	const Tile &tile = m_tiles[tilenum & 7];
	const bool odd = t & 1;
	const bool tlut = m_other_modes.en_tlut;
	const uint32_t tmem = uint32_t(tile.tmem), line = uint32_t(tile.line);
	const uint32_t palette = uint32_t(tile.palette & 15) << 4;

	auto byte = [&](uint32_t a) { return m_tmem[a ^ 3]; };
	auto nibble = [&](uint32_t a) { return (s & 1) ? byte(a) & 0xF : byte(a) >> 4; };

	switch (tile.format)
	{
		case 0: // RGBA
		case 2: // colour-indexed
			switch (tile.size)
			{
				case 0:
				{
					const uint32_t a = ((tmem + (s >> 1) + line * t) ^ (odd ? 4 : 0)) & 0x7FF;
					const uint32_t k = palette | nibble(a);
					return tlut ? tlut_entry(k) : k * 0x01010101u;
				}
				case 1:
				{
					const uint32_t a = ((tmem + s + line * t) ^ (odd ? 4 : 0)) & 0x7FF;
					const uint32_t c = byte(a);
					return tlut ? tlut_entry(c) : c * 0x01010101u;
				}
				case 2:
				{
					const uint32_t i = (((tmem >> 1) + s + (line >> 1) * t) ^ (odd ? 2 : 0)) & 0x7FF;
					const uint16_t c = tmem_half(i ^ 1);
					return tlut ? tlut_entry(c >> 8) : m_rgba16_table[c];
				}
				default:
				{
					if (tile.format == 2)
						throw emu_fatalerror("FETCH_TEXEL: unknown CI texture size %d\n", tile.size);
					const uint32_t x = m_misc_state.m_fb_size == 2 ? 2 : 1;
					const uint32_t i = (((tmem >> 2) + s + (line >> 1) * t) ^ (odd ? x : 0)) & 0x3FF;
					const uint32_t w = tmem_word(i);
					return tlut ? tlut_entry(w >> 24) : w;
				}
			}

		case 1: // YUV
		{
			if (tile.size != 2)
				return 0;
			const uint32_t i = (((tmem >> 1) + s + line * t) ^ (odd ? 2 : 0)) & 0x7FF;
			const int32_t c1 = tmem_half(i & ~1u) >> 8, c0 = tmem_half(i | 1) >> 8;
			const int32_t y = tmem_half(i ^ 1) & 0xFF;
			if (m_other_modes.bi_lerp0)
				return 0x000000FF;
			auto clamp = [](int32_t v) { return uint32_t(v < 0 ? 0 : v > 255 ? 255 : v); };
			const uint32_t r = clamp(y + ((m_k0 * (c1 - 128)) >> 8));
			const uint32_t g = clamp(y + ((m_k1 * (c0 - 128)) >> 8) + ((m_k2 * (c1 - 128)) >> 8));
			const uint32_t b = clamp(y + ((m_k3 * (c0 - 128)) >> 8));
			return r << 24 | g << 16 | b << 8 | 0xFF;
		}

		case 3: // intensity-alpha
			switch (tile.size)
			{
				case 0:
				{
					const uint32_t a = ((tmem + (s >> 1) + line * t) ^ (odd ? 4 : 0)) & 0xFFF;
					const uint32_t n = nibble(a);
					if (tlut)
						return tlut_entry(palette | n);
					const uint32_t i = (n & 0xE) << 4 | (n & 0xE) << 1 | (n & 3);
					return i * 0x01010100u | ((n & 1) ? 0xFF : 0);
				}
				case 1:
				{
					const uint32_t a = ((tmem + s + line * t) ^ (odd ? 4 : 0)) & 0xFFF;
					const uint32_t c = byte(a);
					if (tlut)
						return tlut_entry(c);
					const uint32_t i = (c & 0xF0) | (c >> 4);
					return i * 0x01010100u | (c & 0x0F) << 4 | (c & 0x0F);
				}
				case 2:
				{
					const uint32_t i = (((tmem >> 1) + s + (line >> 1) * t) ^ (odd ? 2 : 0)) & 0x7FF;
					const uint16_t c = tmem_half(i ^ 1);
					return tlut ? tlut_entry(c >> 8) : m_ia16_table[c];
				}
				default:
					return 0xFFFFFFFF;
			}

		case 4: // intensity
			switch (tile.size)
			{
				case 0:
				{
					const uint32_t a = ((tmem + (s >> 1) + line * t) ^ (odd ? 4 : 0)) & 0xFFF;
					const uint32_t n = nibble(a), v = n << 4 | n;
					return tlut ? tlut_entry(v | palette) : v * 0x01010101u;
				}
				case 1:
				{
					const uint32_t a = ((tmem + s + line * t) ^ (odd ? 4 : 0)) & 0xFFF;
					const uint32_t c = byte(a);
					return tlut ? tlut_entry(c) : c * 0x01010101u;
				}
				default:
					return 0xFFFFFFFF;
			}

		default:
			throw emu_fatalerror("FETCH_TEXEL: unknown texture format %d\n", tile.format);
	}
}

namespace {

// A 17-bit coordinate (10.5, bit 16 the sign) to a texel index.
inline int32_t texel_index(int32_t x)
{
	return (x & 0x10000) ? (int32_t(uint32_t(x) | 0xFFFE0000u) >> 5) & 0x1FFF : (x & 0x1FFFF) >> 5;
}

inline int32_t mask_coord(int32_t v, int32_t mask, int32_t mirror, const uint32_t *maskbits)
{
	if (!mask)
		return v;
	const uint32_t bits = maskbits[mask & 15];
	if (((v >> (mask < 10 ? mask : 10)) & 1) && mirror)
		return int32_t(~uint32_t(v) & bits);
	return int32_t(uint32_t(v) & bits);
}

// The texel index of coordinate x (relative to the tile's corner), clamped
// to the tile when clamping applies; c10_2 is the coordinate in 10.2.
inline int32_t clamp_coord(int32_t x, int32_t c10_2, int32_t high, bool clamp, int32_t diff, bool &clamped)
{
	clamped = clamp && ((x & 0x10000) || c10_2 >= high);
	if (!clamped)
		return texel_index(x);
	return (x & 0x10000) ? 0 : diff;
}

inline int32_t shift_coord(int32_t v, int32_t shift)
{
	if (!shift)
		return v;
	v = shift <= 10 ? v >> shift : int32_t(uint32_t(v) << (16 - shift));
	return sext16(v);
}

} // namespace

uint32_t Processor::TexPipeFetch(int32_t s, int32_t t, uint32_t tilenum)
{
	const Tile &tile = m_tiles[tilenum & 7];
	s = shift_coord(sext16(s), tile.shift_s);
	t = shift_coord(sext16(t), tile.shift_t);

	const bool notcopy = m_other_modes.cycle_type != 2;
	const bool sreset = tile.clamp_s || tile.mask_s == 0;
	const bool treset = tile.clamp_t || tile.mask_t == 0;
	const bool sclamp = sreset && notcopy, tclamp = treset && notcopy;
	const int32_t sl8 = int32_t(tile.sl) * 8, tl8 = int32_t(tile.tl) * 8;
	const int32_t sh = tile.sh, th = tile.th;
	const int32_t sdiff = m_tex_pipe.m_clamp_s_diff[tile.num & 7], tdiff = m_tex_pipe.m_clamp_t_diff[tile.num & 7];

	const uint32_t *maskbits = m_tex_pipe.m_maskbits_table;
	if (!m_other_modes.sample_type)
	{
		bool unused;
		const int32_t ss = clamp_coord(s - sl8 + 16, s >> 3, sh, sclamp, sdiff, unused);
		const int32_t st = clamp_coord(t - tl8 + 16, t >> 3, th, tclamp, tdiff, unused);
		return FETCH_TEXEL(mask_coord(ss, tile.mask_s, tile.mirror_s, maskbits),
		                   mask_coord(st, tile.mask_t, tile.mirror_t, maskbits), tilenum);
	}

	const int32_t x0 = s - sl8, y0 = t - tl8;
	int32_t sfrac = x0 & 31, tfrac = y0 & 31;
	bool clamped, unused;
	int32_t s0 = clamp_coord(x0, s >> 3, sh, sclamp, sdiff, clamped);
	if (clamped && sreset)
		sfrac = 0;
	int32_t t0 = clamp_coord(y0, t >> 3, th, tclamp, tdiff, clamped);
	if (clamped && treset)
		tfrac = 0;
	int32_t s1 = clamp_coord(x0 + 32, (s + 32) >> 3, sh, sclamp, sdiff, unused);
	int32_t t1 = clamp_coord(y0 + 32, (t + 32) >> 3, th, tclamp, tdiff, unused);
	s0 = mask_coord(s0, tile.mask_s, tile.mirror_s, maskbits);
	s1 = mask_coord(s1, tile.mask_s, tile.mirror_s, maskbits);
	t0 = mask_coord(t0, tile.mask_t, tile.mirror_t, maskbits);
	t1 = mask_coord(t1, tile.mask_t, tile.mirror_t, maskbits);

	const bool mid = m_other_modes.mid_texel;
	const bool upper = sfrac + tfrac >= 32;
	const uint32_t c1 = FETCH_TEXEL(s1, t0, tilenum);
	const uint32_t c2 = FETCH_TEXEL(s0, t1, tilenum);
	const uint32_t c0 = (!mid && upper) ? 0 : FETCH_TEXEL(s0, t0, tilenum);
	const uint32_t c3 = (mid || upper) ? FETCH_TEXEL(s1, t1, tilenum) : 0;

	uint32_t out = 0;
	for (int shift = 24; shift >= 0; shift -= 8)
	{
		const int32_t v0 = (c0 >> shift) & 0xFF, v1 = (c1 >> shift) & 0xFF;
		const int32_t v2 = (c2 >> shift) & 0xFF, v3 = (c3 >> shift) & 0xFF;
		int32_t v;
		if (mid && sfrac == 16 && tfrac == 16)
			v = (v0 + v1 + v2 + v3) >> 2;
		else if (upper)
			v = v3 + (((v2 - v3) * (32 - sfrac)) >> 5) + (((v1 - v3) * (32 - tfrac)) >> 5);
		else
			v = v0 + (((v1 - v0) * sfrac) >> 5) + (((v2 - v0) * tfrac) >> 5);
		out |= uint32_t(v < 0 ? 0 : v & 0xFF) << shift;
	}
	return out;
}

} // namespace RDP
} // namespace N64
