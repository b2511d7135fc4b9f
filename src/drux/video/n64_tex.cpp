// n64_tex.cpp - RDP texture memory loads (Load_Tile, Load_Block, Load_TLUT)
// and the texture unit's per-tile clamp limits; the texel fetch itself is in
// n64_pixel.h.
//
// TMEM and RDRAM keep the big-endian words as host words: emulated byte a is
// host byte a ^ 3, half-word j host half-word j ^ 1. Texture sources beyond
// the 8 MB of RDRAM read 0.
#include "drux/video/n64_pixel.h"

#include "emu/emucore.h"

namespace N64 {
namespace RDP {

namespace {

// h is the host index, with the swap already applied by the caller.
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
	// The limit leaves room for a whole word, so the unaligned case below cannot read past the
	// end.
	if (byte > RDRAM_SIZE - 4)
		return 0;
	if (!(byte & 3))
		return rdram[byte >> 2];
	// An offset of 6 joins half-words 3 and 4, the lower one in the low half as a little-endian
	// host would load it.
	return uint32_t(host_half(rdram, byte >> 1)) | uint32_t(host_half(rdram, (byte >> 1) + 1)) << 16;
}

} // namespace

void Processor::load_tile(uint32_t w1, uint32_t w2)
{
	Tile &tile = m_tiles[(w2 >> 24) & 7];
	// line is a divisor in the height limits below, so a zero must stop here. The tile keeps its
	// old bounds in that case.
	if (tile.line == 0)
		return;

	tile.sl = (w1 >> 12) & 0xFFF;
	tile.tl = w1 & 0xFFF;
	tile.sh = (w2 >> 12) & 0xFFF;
	tile.th = w2 & 0xFFF;

	// Bounds have two fraction bits and are inclusive: sl = 0 and sh = 124 give 31 + 1 = 32
	// texels.
	const int32_t s0 = tile.sl >> 2, t0 = tile.tl >> 2;
	const int32_t width = (tile.sh >> 2) + 1 - s0;
	int32_t height = (tile.th >> 2) + 1 - t0;
	const int32_t line = int32_t(tile.line);
	const uint32_t *rdram = m_rdram;

	switch (m_misc_state.m_ti_size)
	{
		case 2:
		{
			// TMEM is counted in half-words here, 2048 for its 4 KB, and the tile's byte address
			// is halved to match.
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
				// XOR 1 puts half-words in host order. Odd rows use 3, which also exchanges the
				// two 32-bit words of each 64-bit group, the layout TMEM has for odd rows.
				const int32_t x = (i & 1) ? 3 : 1;
				for (int32_t j = 0; j < width && d + j <= 2047 + 3; j++)
				{
					const int32_t di = (d + j) ^ x;
					// The loop bounds run slightly past the end, so this test is what keeps the
					// write inside TMEM.
					if (di <= 2047)
						tmem_half(di) = rdram_half(rdram, (s + j) ^ 1);
				}
			}
			break;
		}

		case 0:
		case 1:
		{
			// 4-bit texels load as bytes, two texels each: a row of the
			// image is ti_width / 2 bytes and the tile's columns s0 .. sh
			// the bytes from s0 / 2 on
			const bool nibbles = m_misc_state.m_ti_size == 0;
			if (nibbles)
				n64_log_once(N64_LOG_RDP_LOAD_TILE_SIZE, "RDP: load_tile: size = %d\n", m_misc_state.m_ti_size);
			// Counts the bytes touched, not half the texels: columns 5 to 10 lie in bytes 2 to 5,
			// four bytes, though six texels would fit in three.
			const int32_t bytes = nibbles ? ((tile.sh >> 2) >> 1) - (s0 >> 1) + 1 : width;
			const uint32_t row = nibbles ? m_misc_state.m_ti_width >> 1 : m_misc_state.m_ti_width;
			const int32_t first = nibbles ? s0 >> 1 : s0;
			const int32_t base = int32_t(tile.tmem);
			if (height * bytes + base > 4096)
				height = (4096 - base) / line;
			for (int32_t i = 0; i < height; i++)
			{
				const int32_t d = base + i * line;
				if (d > 4095 + 7)
					break;
				const uint32_t s = uint32_t(t0 + i) * row + uint32_t(first) + m_misc_state.m_ti_address;
				// The byte form of the odd-row exchange: 3 is host byte order and 7 adds the swap
				// of the two words.
				const int32_t x = (i & 1) ? 7 : 3;
				for (int32_t j = 0; j < bytes && d + j <= 4095 + 7; j++)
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
				// A row of 32-bit texels advances line / 2 words, twice the tile's line in bytes.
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
			break; // the size field has two bits: every case is above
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
	{
		n64_log_once(N64_LOG_RDP_LOAD_BLOCK, "load block: unaligned ti_address 0x%x\n", ti_address);
		return;
	}

	int32_t count = sh - sl + 1;
	if (count > 2048)
		count = 2048;
	const uint32_t src = ((ti_address & 3) ? ti_address - 4 : ti_address) & ~1u;
	const int32_t tb = int32_t(tile.tmem / 4);
	int32_t rowbytes = int32_t(m_misc_state.m_ti_width);
	int32_t s = sl;

	// From here on count and rowbytes are bytes and s is in words. A 16-bit load of 1024 texels
	// becomes 2048 bytes, or 512 words.
	switch (m_misc_state.m_ti_size)
	{
		case 0: rowbytes /= 2; s >>= 3; count /= 2; break;
		case 1: s >>= 2; break;
		case 2: rowbytes *= 2; count *= 2; s >>= 1; break;
		case 3: rowbytes *= 4; count *= 4; break;
	}

	// The load is cut to the words left in TMEM after tb, then rounded up to whole 64-bit groups
	// because the loop below stores words in pairs.
	if (uint32_t((count >> 2) + tb) > 1024)
		count = (1024 - tb) * 4;
	if (count & 7)
		count = (count + 7) & ~7;

	// source word k lies at host byte src + 4 * (start + k)
	const uint32_t start = uint32_t((rowbytes * tl) >> 2) + uint32_t(s);
	auto source = [&](uint32_t k) { return rdram_word_at(m_rdram, src + 4 * (start + k)); };
	const int32_t words = count / 4;

	// With no row step there are no odd rows to exchange: the words go in as they come, and the
	// tile ends on the row where it began.
	if (dxt == 0)
	{
		for (int32_t i = 0; i < words && tb + i < 1024; i++)
			tmem_word(tb + i) = source(uint32_t(i));
		tile.th = uint16_t(tl);
		return;
	}

	const int32_t swaplimit = (m_misc_state.m_fb_size == 2 && m_misc_state.m_ti_size == 3) ? 2 : 1;
	// acc counts rows with 11 fraction bits, so bit 0x800 is set on odd rows. With dxt = 512 the
	// first four word pairs are row 0 and the next four row 1, whose words are exchanged.
	uint32_t acc = 0;
	int32_t x = 0;
	for (int32_t i = 0; i < words; i += 2, acc += uint32_t(dxt))
	{
		if (acc & 0x800)
		{
			// x is still 0 on the first pair of an odd row, so the skip of the tile's line happens
			// once per such row; the even branch resets x for the next one.
			if (x < swaplimit)
				i += (tile.line >> 3) * 2;
			x = swaplimit;
		}
		else
			x = 0;
		// The skip can carry i beyond words within an iteration, so the destination wraps inside
		// TMEM.
		tmem_word((tb + i) & 0x3FF) = source(uint32_t(i ^ x));
		tmem_word((tb + i + 1) & 0x3FF) = source(uint32_t((i + 1) ^ x));
	}
	// The whole rows passed give the bottom bound: eight pairs at dxt = 512 make 4096 >> 11 = 2.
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
	{
		n64_log_once(N64_LOG_RDP_LOAD_TLUT, "RDP::LoadTLUT: size = %d\n", m_misc_state.m_ti_size);
		return;
	}

	// sl >> 1 is the byte offset of entry sl >> 2, two bytes an entry: sl = 64 is entry 16 at byte
	// 32. The final shift turns the sum into a half-word index.
	const uint32_t src = (uint32_t(tl >> 2) * m_misc_state.m_ti_width * 2 + uint32_t(sl >> 1) + m_misc_state.m_ti_address) >> 1;
	const uint32_t base = uint32_t(tile.tmem) / 2;
	const int32_t n = (sh >> 2) - (sl >> 2);
	// n is inclusive, and the second condition stops after 256 entries.
	for (int32_t k = 0; k <= n && 4 * k <= 1023; k++)
	{
		const uint32_t d = base + 4 * uint32_t(k);
		const uint16_t v = rdram_half(m_rdram, (src + uint32_t(k)) ^ 1);
		// An entry takes up four half-words: the colour goes into the first and the other three
		// are cleared.
		for (uint32_t q = 0; q < 4; q++)
			if (d + q < 2048)
				tmem_half(d + q) = q ? 0 : v;
	}
}

void Processor::ComputeClampDiffs(uint32_t tile)
{
	// Two tiles are enough for a plain fetch. LOD can reach any tile, and the one after tile 7 is
	// tile 0, so both cases refresh the whole set, which also keeps the index below 8.
	uint32_t first = tile & 7, last = (tile & 7) + 1;
	if (m_other_modes.tex_lod_en || (tile & 7) == 7)
		first = 0, last = 7;
	for (uint32_t i = first; i <= last; i++)
	{
		m_tex_pipe.m_clamp_s_diff[i] = (m_tiles[i].sh >> 2) - (m_tiles[i].sl >> 2);
		m_tex_pipe.m_clamp_t_diff[i] = (m_tiles[i].th >> 2) - (m_tiles[i].tl >> 2);
	}
}

} // namespace RDP
} // namespace N64
