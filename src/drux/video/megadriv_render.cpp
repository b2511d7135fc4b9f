// megadriv_render.cpp - the Mega Drive video chip's line renderer: the sprite
// line builder, planes A and B with their scroll modes, the window, the
// priority merge with shadow/highlight, and the colour output into the
// render bitmap (with the 32X picture laid over or under it).
//
// Every drawn line works in the record's fixed buffers: the sprite line
// (1024 positions, screen x at x + 128), the low-priority composite (colour
// index and flag bits per pixel) and the high-priority plane line; nothing
// is allocated and no pixel becomes a colour before the output lookup.
//
// Speed, on the bench cartridge (two scrolling planes, every other plane B
// cell high priority, 80 sprites): the first form, a pixel at a time with a
// branch on each transparent pixel and three merge passes, took about as
// long as the rest of the console together. What stayed: planes walked as
// whole cells (a column's third piece and the next column's first are one
// cell), pattern bytes spread into buffer lanes through small tables and
// stored two or eight pixels at a time, sprite cells likewise, and the
// merge without shadow/highlight chosen for eight pixels at once in one
// word. A test for fully opaque tiles cost more than it saved. The
// shadow/highlight merge stays a pixel at a time.
#include "drux/video/megadriv_vdp.h"

#include "drux/machine/megadriv.h"
#include "drux/video/megadriv_render.h"
#include "emu/machine.h"
#include "lib/util/bitmap.h"

#include <algorithm>
#include <cstring>
#include <iterator>

megadriv_32x_picture megadriv_32x_video;

namespace {

// composite_line flag bits
constexpr uint32_t COMP_SHADOW = 0x2000;
constexpr uint32_t COMP_NORMAL = 0x4000;
constexpr uint32_t COMP_HIGHLIGHT = 0x8000;
constexpr uint32_t COMP_SPRITE = 0x10000;
constexpr uint32_t COMP_BACKDROP = 0x20000;

// What a line needs of the console's timing state.
struct line_setup
{
	int line;
	bool il3;           // interlace mode 3: 16-line tiles
};

// A pattern row of eight 4-bit pixels, leftmost in bits 31-28, with the
// horizontal flip already applied.
inline uint32_t pattern_row(const uint16_t *vram, uint32_t addr, bool hflip)
{
	uint32_t r = (uint32_t(vram[addr & 0x7FFF]) << 16) | vram[(addr + 1) & 0x7FFF];
	if (hflip)
	{
		r = ((r >> 4) & 0x0F0F0F0F) | ((r & 0x0F0F0F0F) << 4);
		r = ((r >> 8) & 0x00FF00FF) | ((r & 0x00FF00FF) << 8);
		r = (r >> 16) | (r << 16);
	}
	return r;
}

// Cell shape of a line: 8-line cells of 32-byte patterns, or 16-line cells
// of 64-byte patterns in interlace mode 3.
struct cell_shape
{
	uint32_t row_shift, row_mask, pattern_mask, pattern_words;
};

inline cell_shape shape_of(bool il3)
{
	return il3 ? cell_shape{4, 15, 0x3FF, 32} : cell_shape{3, 7, 0x7FF, 16};
}

struct tile_row
{
	uint16_t entry;
	uint32_t pixels;
};

// The name-table entry at word address rowbase + col and its pattern row r.
inline tile_row fetch_tile_row(const uint16_t *vram, const cell_shape &cs, uint32_t rowbase, uint32_t col, uint32_t r)
{
	tile_row t;
	t.entry = vram[(rowbase + col) & 0x7FFF];
	const uint32_t rr = (t.entry & 0x1000) ? cs.row_mask - r : r;
	t.pixels = pattern_row(vram, (t.entry & cs.pattern_mask) * cs.pattern_words + rr * 2, (t.entry & 0x0800) != 0);
	return t;
}

enum class layer { plane_b, plane_a };

// Deposits pixels first..last of a tile row at screen x0 onwards. The
// stores are unconditional (a transparent pixel writes back what was
// there), so random tile data costs no mispredicted branches.
template <layer L>
inline void deposit(megadriv_vdp_state &v, const tile_row &t, int first, int last, int x0)
{
	const uint32_t q = uint32_t((t.entry >> 13) & 3) << 4;
	uint32_t pix = t.pixels << (4 * first);
	const int count = last - first + 1;
	if (t.entry & 0x8000)
	{
		uint8_t *high = v.high_line + x0;
		for (int i = 0; i < count; i++, pix <<= 4)
		{
			const uint32_t p = pix >> 28;
			if (L == layer::plane_b)
				high[i] = uint8_t(0x80 | q | p);
			else
				high[i] = uint8_t(0x80 | (p != 0 ? q | p : high[i]));
		}
	}
	else if (pix != 0)
	{
		uint32_t *comp = v.composite_line + x0;
		for (int i = 0; i < count; i++, pix <<= 4)
		{
			const uint32_t p = pix >> 28;
			comp[i] = p != 0 ? q | p : comp[i];
		}
	}
}

// A pattern byte (two pixels) spread into buffer lanes, in memory order:
// as two composite_line entries and as two high_line bytes, each with a
// mask of ones over the opaque pixel. Built through memcpy, so the lanes
// hold on a host of either byte order.
struct pixel_lanes
{
	uint64_t pair[256], pair_mask[256];
	uint16_t bytes[256], bytes_mask[256];

	pixel_lanes()
	{
		for (int b = 0; b < 256; b++)
		{
			const uint32_t p[2] = {uint32_t(b >> 4), uint32_t(b & 15)};
			const uint32_t m[2] = {p[0] ? ~0u : 0u, p[1] ? ~0u : 0u};
			const uint8_t pb[2] = {uint8_t(p[0]), uint8_t(p[1])};
			const uint8_t mb[2] = {uint8_t(m[0]), uint8_t(m[1])};
			std::memcpy(&pair[b], p, 8);
			std::memcpy(&pair_mask[b], m, 8);
			std::memcpy(&bytes[b], pb, 2);
			std::memcpy(&bytes_mask[b], mb, 2);
		}
	}
};

const pixel_lanes LANES;

// A pattern row's eight pixels as the bytes of one word, and the mask of
// the opaque ones.
inline void spread_bytes(uint32_t pixels, uint64_t *bytes, uint64_t *opaque)
{
	uint16_t spread[4], mask[4];
	for (int j = 0; j < 4; j++)
	{
		const uint32_t b = (pixels >> (24 - 8 * j)) & 0xFF;
		spread[j] = LANES.bytes[b];
		mask[j] = LANES.bytes_mask[b];
	}
	std::memcpy(bytes, spread, 8);
	std::memcpy(opaque, mask, 8);
}

// A whole tile at screen x0: eight pixels moved two or eight at a time.
template <layer L>
inline void deposit_tile(megadriv_vdp_state &v, const tile_row &t, int x0)
{
	const uint32_t q = uint32_t((t.entry >> 13) & 3) << 4;
	const uint32_t pix = t.pixels;
	if (t.entry & 0x8000)
	{
		uint64_t p8, m8, old;
		spread_bytes(pix, &p8, &m8);
		const uint64_t attr = uint64_t(0x80 | q) * 0x0101010101010101ull;
		uint8_t *high = v.high_line + x0;
		uint64_t out = p8 | attr;
		if (L == layer::plane_a)
		{
			std::memcpy(&old, high, 8);
			out = (out & m8) | ((old | 0x8080808080808080ull) & ~m8);
		}
		std::memcpy(high, &out, 8);
	}
	else if (pix != 0)
	{
		const uint64_t qq = uint64_t(q) * 0x100000001ull;
		uint32_t *comp = v.composite_line + x0;
		for (int j = 0; j < 4; j++)
		{
			const uint32_t b = (pix >> (24 - 8 * j)) & 0xFF;
			uint64_t old;
			std::memcpy(&old, comp + 2 * j, 8);
			const uint64_t m = LANES.pair_mask[b];
			const uint64_t out = ((LANES.pair[b] | qq) & m) | (old & ~m);
			std::memcpy(comp + 2 * j, &out, 8);
		}
	}
}

// A tile at screen x clipped to xa..xb-1.
template <layer L>
inline void deposit_clipped(megadriv_vdp_state &v, const tile_row &t, int x, int xa, int xb)
{
	if (x >= xa && x + 8 <= xb)
	{
		deposit_tile<L>(v, t, x);
		return;
	}
	const int first = std::max(0, xa - x), last = std::min(7, xb - 1 - x);
	deposit<L>(v, t, first, last, x + first);
}

// Plane geometry for a line: cells across and the row coordinate mask.
struct plane_geometry
{
	uint32_t width;     // cells
	uint32_t ymask;
};

plane_geometry plane_size(const megadriv_vdp_state &v, bool il3)
{
	const int setting = v.regs[16] & 0x33;
	uint32_t w = 32, h = 32;
	switch (setting)
	{
		case 0x00: w = 32; h = 32; break;
		case 0x01: w = 64; h = 32; break;
		case 0x02: case 0x12: case 0x22: case 0x32: w = 64; h = 1; break;
		case 0x03: case 0x13: w = 128; h = 32; break;
		case 0x10: w = 32; h = 64; break;
		case 0x11: case 0x31: w = 64; h = 64; break;
		case 0x20: w = 32; h = 64; channel_printf_debug("Invalid VSize!\n"); break;
		case 0x21: w = 64; h = 64; channel_printf_debug("Invalid VSize!\n"); break;
		case 0x23: w = 128; h = 64; channel_printf_debug("Invalid VSize!\n"); break;
		case 0x30: w = 32; h = 128; break;
		case 0x33: w = 128; h = 128; channel_printf_debug("Invalid Total Size! %02x\n", setting); break;
	}
	return plane_geometry{w, (il3 ? 16 * h : 8 * h) - 1};
}

// Draws a scrolled plane over screen x = xa..xb-1 (whole 16-pixel columns).
//
// The chip draws each 16-pixel column j in three pieces: the last f = h & 7
// pixels of cell E + 2j - 1 (E = -(h >> 3)), cell E + 2j whole, and the
// first 8 - f pixels of cell E + 2j + 1. The third piece of column j and the
// first of column j + 1 are the same cell on the same row (both take column
// j's vertical scroll word), so the plane is walked as whole cells: cell k
// at x = f + 8(k - 1) shows cell column E + k - 1. With column vertical
// scroll, an odd k (the middle piece of column j = (k - 1) / 2) takes VSRAM
// word 2j + s when (h & 15) = 0, else word 2j - 2 + s; an even k (= 2j)
// word 2j - 2 + s. fix_column: plane A's first column beside a left window,
// whose first piece shows cell E + 2j + 1 and, when (h & 15) > 7, its
// middle piece cell E + 2j + 2.
template <layer L>
void draw_plane(megadriv_vdp_state &v, const cell_shape &cs, int line, const plane_geometry &g, uint32_t nt,
                uint16_t h, int xa, int xb, int fix_column)
{
	const int s = L == layer::plane_a ? 0 : 1;
	const bool column_vscroll = (v.regs[11] & 4) != 0;
	const int f = h & 7;
	const int e = -int(h >> 3);
	const uint32_t wmask = g.width - 1;
	const bool whole_column = (h & 15) == 0;
	const int k0 = (xa - f + 8) / 8, k1 = (xb - f + 15) / 8;

	uint32_t y = (uint32_t(v.vsram[s]) + uint32_t(line)) & g.ymask;
	uint32_t rowbase = nt + (y >> cs.row_shift) * g.width;
	for (int k = k0; k < k1; k++)
	{
		if (column_vscroll)
		{
			const int j = k >> 1;
			const int word = (k & 1) && whole_column ? 2 * j + s : 2 * j - 2 + s;
			y = (uint32_t(v.vsram[word & 63]) + uint32_t(line)) & g.ymask;
			rowbase = nt + (y >> cs.row_shift) * g.width;
		}
		int cell = e + k - 1;
		if (fix_column >= 0 && (k == 2 * fix_column || (k == 2 * fix_column + 1 && (h & 15) > 7)))
			cell += 2;
		const tile_row t = fetch_tile_row(v.vram, cs, rowbase, uint32_t(cell) & wmask, y & cs.row_mask);
		deposit_clipped<L>(v, t, f + 8 * (k - 1), xa, xb);
	}
}

// The window over screen x = xa..xb-1: unscrolled whole cells, deposited
// as plane A.
void draw_window(megadriv_vdp_state &v, const cell_shape &cs, int line, uint32_t nt, uint32_t width, int xa, int xb)
{
	const uint32_t y = uint32_t(line) & 0xFF;
	const uint32_t rowbase = nt + (y >> cs.row_shift) * width;
	for (int x = xa; x < xb; x += 8)
		deposit_tile<layer::plane_a>(v, fetch_tile_row(v.vram, cs, rowbase, uint32_t(x >> 3) & (width - 1), y & cs.row_mask),
		                             x);
}

void draw_planes(megadriv_vdp_state &v, const line_setup &s, bool h40)
{
	const int ncols = h40 ? 20 : 16;
	const plane_geometry g = plane_size(v, s.il3);

	// horizontal scroll words
	const int l = s.line;
	int k = 0;
	switch (v.regs[11] & 3)
	{
		case 0: k = 0; break;
		case 1: k = s.il3 ? (l & 0x0E) : (l & 7) * 2; break;
		case 2: k = s.il3 ? (l & ~0x0F) : (l & ~7) * 2; break;
		case 3: k = s.il3 ? (l & ~1) : l * 2; break;
	}
	const uint32_t hs = (uint32_t(v.regs[13] & 0x3F) << 10) >> 1;
	const uint16_t ha = v.vram[(hs + uint32_t(k)) & 0x7FFF];
	const uint16_t hb = v.vram[(hs + uint32_t(k) + 1) & 0x7FFF];

	// window and plane A columns
	const int hv = (v.regs[1] & 8) ? 240 : 224;
	const int m = std::min((v.regs[18] & 0x1F) * 8, hv);
	const bool window_line = (v.regs[18] & 0x80) ? (l >= m && l < hv) : (l < m);
	int win0 = 0, win1 = 0, a0 = 0, a1 = 0;
	bool left_fix = false;
	if (window_line)
		win1 = ncols;
	else
	{
		const int n = v.regs[17] & 0x1F;
		if (!(v.regs[17] & 0x80))
		{
			win1 = std::min(n, ncols);
			a0 = win1;
			a1 = ncols;
			left_fix = win1 > 0 && (ha & 15) != 0;
		}
		else if (n <= ncols)
		{
			win0 = n;
			win1 = ncols;
			a1 = n;
		}
		else
			a1 = ncols;
	}

	const cell_shape cs = shape_of(s.il3);
	draw_plane<layer::plane_b>(v, cs, l, g, ((v.regs[4] & 7u) << 13) >> 1, hb, 0, 16 * ncols, -1);
	if (win1 > win0)
	{
		const uint32_t wbase = h40 ? (uint32_t(v.regs[3] & 0x3C) << 10) : (uint32_t(v.regs[3] & 0x3E) << 10);
		draw_window(v, cs, l, wbase >> 1, h40 ? 64 : 32, 16 * win0, 16 * win1);
	}
	if (a1 > a0)
		draw_plane<layer::plane_a>(v, cs, l, g, (uint32_t(v.regs[2] & 0x38) << 10) >> 1, ha, 16 * a0, 16 * a1,
		                           left_fix ? a0 : -1);
}

// Which colour table a shadow/highlight pixel takes, by its flags
// (0x2000 shadow, 0x4000 normal, 0x8000 highlight, 0x10000 sprite).
enum sh_table : uint8_t { SH_SHADOW, SH_NORMAL, SH_HIGHLIGHT, SH_SPRITE };

constexpr sh_table sh_choice(unsigned flags)
{
	const bool shadow = flags & 1, normal = flags & 2, highlight = flags & 4, sprite = flags & 8;
	if (sprite)
		return normal ? SH_SPRITE : SH_SHADOW;
	if (shadow)
		return SH_SHADOW;
	if (highlight)
		return normal ? SH_HIGHLIGHT : SH_NORMAL;
	return normal ? SH_NORMAL : SH_SHADOW;
}

constexpr sh_table SH_CHOICE[16] = {
	sh_choice(0), sh_choice(1), sh_choice(2), sh_choice(3), sh_choice(4), sh_choice(5), sh_choice(6), sh_choice(7),
	sh_choice(8), sh_choice(9), sh_choice(10), sh_choice(11), sh_choice(12), sh_choice(13), sh_choice(14), sh_choice(15),
};
static_assert(SH_CHOICE[0xA] == SH_SPRITE && SH_CHOICE[0x8] == SH_SHADOW && SH_CHOICE[0x6] == SH_HIGHLIGHT &&
              SH_CHOICE[0x4] == SH_NORMAL && SH_CHOICE[0x2] == SH_NORMAL && SH_CHOICE[0x3] == SH_SHADOW &&
              SH_CHOICE[0x1] == SH_SHADOW && SH_CHOICE[0x0] == SH_SHADOW, "shadow/highlight colour choice");

// The line's colour lookup, the palette-line offsets applied: without
// shadow/highlight 64 plane colours then 64 sprite colours; with it the
// shadow, normal, highlight and sprite tables (sh_table order).
void build_lookup(const megadriv_vdp_state &v, bool shadow_highlight, uint16_t *lut)
{
	const uint16_t *tables[4] = {v.pal_normal, v.pal_sprite, nullptr, nullptr};
	const uint8_t *bases[4] = {v.plane_pal_base, v.sprite_pal_base, nullptr, nullptr};
	int count = 2;
	if (shadow_highlight)
	{
		tables[0] = v.pal_shadow, tables[1] = v.pal_normal, tables[2] = v.pal_highlight, tables[3] = v.pal_sprite;
		bases[0] = bases[1] = bases[2] = v.plane_pal_base, bases[3] = v.sprite_pal_base;
		count = 4;
	}
	for (int t = 0; t < count; t++)
	{
		const uint8_t *base = bases[t];
		if (base[0] == 0x00 && base[1] == 0x10 && base[2] == 0x20 && base[3] == 0x30)
			std::memcpy(lut + 64 * t, tables[t], 64 * sizeof(uint16_t));
		else
			for (int i = 0; i < 64; i++)
				lut[64 * t + i] = tables[t][((i & 15) | base[i >> 4]) & 63];
	}
}

// One pixel through the three merge passes: low sprite b & 0x40, high
// plane t & 0x80, high sprite b & 0x80.
inline uint32_t merge_pixel(uint32_t c, uint8_t b, uint8_t t)
{
	const uint32_t sprite = (b & 0x3Fu) | COMP_SPRITE;
	c = (b & 0x40) ? sprite : c;
	c = ((t & 0x80) && (t & 0x0F)) ? t & 0x3Fu : c;
	return (b & 0x80) ? sprite : c;
}

inline uint32_t merge_pixel_sh(uint32_t c, uint8_t b, uint8_t t)
{
	const uint32_t k = b & 0x3Fu;
	if (b & 0x40)
	{
		if (k == 0x0E || k == 0x1E || k == 0x2E)
			c = k | COMP_NORMAL | COMP_SPRITE;
		else if (k == 0x3E)
			c |= COMP_HIGHLIGHT;
		else if (k == 0x3F)
			c |= COMP_SHADOW;
		else
			c = k | COMP_SPRITE;
	}
	if (t & 0x80)
		c = (t & 0x0F) ? (t & 0x3Fu) | COMP_NORMAL : c | COMP_NORMAL;
	if (b & 0x80)
	{
		if (k == 0x3E)
			c |= COMP_HIGHLIGHT;
		else if (k == 0x3F)
			c |= COMP_SHADOW;
		else
			c = k | COMP_NORMAL | COMP_SPRITE;
	}
	return c;
}

inline uint32_t lookup_index(uint32_t c) { return (c & 63) | ((c >> 10) & 64); }
inline uint32_t lookup_index_sh(uint32_t c) { return uint32_t(SH_CHOICE[(c >> 13) & 15]) << 6 | (c & 63); }

// The priority merge (when the planes were drawn) and the colour output in
// one pass; runs of eight pixels with no sprite and no high-priority plane
// skip the merge. composite_line keeps the merged values.
template <bool SH>
void merge_and_output(megadriv_vdp_state &v, uint16_t *row, bool merge)
{
	uint16_t lut[4 * 64];
	build_lookup(v, SH, lut);
	uint32_t *comp = v.composite_line;
	const uint8_t *spr = v.sprite_line + 128;
	const uint8_t *high = v.high_line;
	for (int x = 0; x < 320; x += 8)
	{
		uint64_t sprites8, high8;
		std::memcpy(&sprites8, spr + x, 8);
		std::memcpy(&high8, high + x, 8);
		if (!merge || ((sprites8 | high8) & 0xC0C0C0C0C0C0C0C0ull) == 0)
		{
			for (int i = x; i < x + 8; i++)
				row[i] = lut[SH ? lookup_index_sh(comp[i]) : lookup_index(comp[i])];
			continue;
		}
		for (int i = x; i < x + 8; i++)
		{
			const uint32_t c = SH ? merge_pixel_sh(comp[i], spr[i], high[i]) : merge_pixel(comp[i], spr[i], high[i]);
			comp[i] = c;
			row[i] = lut[SH ? lookup_index_sh(c) : lookup_index(c)];
		}
	}
}

// The same without shadow/highlight and with no 32X line to lay under it,
// where the merge is a choice per pixel: a high sprite, else an opaque high
// plane, else a low sprite, else the low composite. Eight pixels at a time
// as the bytes of one word: which source wins and the lookup index it gives
// (the colour index, + 64 for a sprite). composite_line is left as the
// planes drew it.
void merge_and_output_plain(megadriv_vdp_state &v, uint16_t *row, bool merge)
{
	constexpr uint64_t ONES = 0x0101010101010101ull;
	uint16_t lut[4 * 64];
	build_lookup(v, false, lut);
	const uint32_t *comp = v.composite_line;
	const uint8_t *spr = v.sprite_line + 128;
	const uint8_t *high = v.high_line;
	for (int x = 0; x < 320; x += 8)
	{
		uint8_t bytes[8];
		for (int i = 0; i < 8; i++)
			bytes[i] = uint8_t(comp[x + i] & 63);   // no sprite flag before the merge
		uint64_t index;
		std::memcpy(&index, bytes, 8);
		if (merge)
		{
			uint64_t s, h;
			std::memcpy(&s, spr + x, 8);
			std::memcpy(&h, high + x, 8);
			const uint64_t high_opaque = h & ((h & 0x0F * ONES) + 0x7F * ONES) & 0x80 * ONES;
			const uint64_t sprite_high = s & 0x80 * ONES;
			const uint64_t sprite_low = (s << 1) & 0x80 * ONES;
			const uint64_t take_sprite = ((sprite_high | (sprite_low & ~high_opaque)) >> 7) * 0xFF;
			const uint64_t take_high = ((high_opaque & ~sprite_high) >> 7) * 0xFF;
			index = (((s & 0x3F * ONES) | 0x40 * ONES) & take_sprite) | (h & 0x3F * ONES & take_high) |
			        (index & ~(take_sprite | take_high));
		}
		std::memcpy(bytes, &index, 8);
		for (int i = 0; i < 8; i++)
			row[x + i] = lut[bytes[i]];
	}
}

// The 32X line into overlay_line, from the shown frame buffer.
void fetch_overlay(megadriv_vdp_state &v, const megadriv_32x_picture &p, int line)
{
	const uint16_t *fb = p.shown_buffer;
	const uint16_t *lut = p.palette_lookup;
	uint32_t *out = v.overlay_line;
	const uint32_t o = fb[line & 0xFFFF];
	switch (p.display_mode)
	{
		case 1:   // packed pixel: two a word, high byte first
		{
			const int shift = p.screen_shift ? 1 : 0;
			for (int x = 0; x < 320; x++)
			{
				const int b = x + shift;
				const uint16_t w = fb[(o + uint32_t(b >> 1)) & 0xFFFF];
				out[x] = lut[(b & 1) ? (w & 0xFF) : (w >> 8)];
			}
			break;
		}
		case 2:   // direct colour, red and blue swapped
		{
			const uint32_t shift = p.screen_shift ? 1 : 0;
			for (int x = 0; x < 320; x++)
			{
				const uint16_t w = fb[(o + uint32_t(x) + shift) & 0xFFFF];
				out[x] = ((w & 0x1Fu) << 10) | ((w >> 10) & 0x1Fu) | (w & 0x3E0u) | (w & 0x8000u);
			}
			break;
		}
		case 3:   // run length: (w >> 8) + 1 pixels of colour w & 0xFF
		{
			int x = p.screen_shift ? -1 : 0;
			uint32_t a = o;
			while (x < 320)
			{
				const uint16_t w = fb[a++ & 0xFFFF];
				const uint32_t colour = lut[w & 0xFF];
				const int end = std::min(x + (w >> 8) + 1, 320);
				for (int i = std::max(x, 0); i < end; i++)
					out[i] = colour;
				x += (w >> 8) + 1;
			}
			break;
		}
	}
}

void output_overlay(megadriv_vdp_state &v, uint16_t *row, uint32_t priority)
{
	const uint32_t *comp = v.composite_line;
	const uint32_t *over = v.overlay_line;
	for (int x = 0; x < 320; x++)
		if (comp[x] & COMP_BACKDROP)
			row[x] = uint16_t(over[x] & 0x7FFF);
	for (int x = 0; x < 320; x++)
		if (((over[x] >> 15) & 1) != priority)
			row[x] = uint16_t(over[x] & 0x7FFF);
}

// Eight sprite pixels at sprite_line position q (wrapping at 512): an
// opaque pixel over a free position takes it, over a taken one sets the
// collision flag and is dropped.
void draw_sprite_cell(megadriv_vdp_state &v, uint32_t r, uint32_t q, uint8_t attr)
{
	if (r == 0)
		return;
	if (q > 512 - 8)
	{
		uint32_t hit = 0;
		for (uint32_t i = 0; i < 8; i++, r <<= 4)
		{
			const uint8_t pix = uint8_t(r >> 28);
			uint8_t &slot = v.sprite_line[(q + i) & 0x1FF];
			hit |= pix != 0 && slot != 0;
			slot = (pix != 0 && slot == 0) ? uint8_t(pix | attr) : slot;
		}
		v.collision |= hit;
		return;
	}
	constexpr uint64_t ONES = 0x0101010101010101ull;
	uint64_t p8, opaque, old;
	spread_bytes(r, &p8, &opaque);
	std::memcpy(&old, v.sprite_line + q, 8);
	const uint64_t taken = (((((old & 0x7F * ONES) + 0x7F * ONES) | old) & 0x80 * ONES) >> 7) * 0xFF;
	if (opaque & taken)
		v.collision = 1;
	const uint64_t put = opaque & ~taken;
	const uint64_t out = ((p8 | attr * ONES) & put) | (old & ~put);
	std::memcpy(v.sprite_line + q, &out, 8);
}

line_setup current_setup()
{
	return line_setup{megadriv_console.current_line, megadriv_console.interlace_mode == 3};
}

}   // namespace

void megadriv_vdp_build_sprite_line()
{
	megadriv_vdp_state &v = megadriv_vdp;
	const line_setup s = current_setup();
	const int line = s.line;
	std::memset(v.sprite_line, 0, sizeof(v.sprite_line));

	const bool h40 = (v.regs[12] & 1) != 0;
	const uint32_t base = (h40 ? uint32_t(v.regs[5] & 0x7E) << 9 : (uint32_t(v.regs[5]) << 9) & 0xFFFF) >> 1;
	int budget = h40 ? 320 : 256;
	int steps = h40 ? 80 : 64;
	// 8-line cells, or 16-line cells in interlace mode 3
	const uint32_t ymask = s.il3 ? 0x3FF : 0x1FF;
	const int yorigin = s.il3 ? 256 : 128;
	const int cell_shift = s.il3 ? 4 : 3;
	int mask = 0;
	uint32_t n = 0;
	for (;;)
	{
		const uint16_t w1 = v.sat_cache[4 * n + 1];
		const int vs = ((w1 >> 8) & 3) + 1;
		const int y = int(v.sat_cache[4 * n] & ymask) - yorigin;
		const int height = vs << cell_shift;
		if (unsigned(line - y) < unsigned(height))
		{
			const int hs = ((w1 >> 10) & 3) + 1;
			const uint16_t w2 = v.vram[(base + 4 * n + 2) & 0x7FFF];
			const uint32_t x = v.vram[(base + 4 * n + 3) & 0x7FFF] & 0x1FF;
			if (x == 0)
				mask |= 1;
			else if (x <= 63)
				mask |= 2;
			if (mask == 3)
				return;
			const uint8_t attr = uint8_t((((w2 >> 13) & 3) << 4) | ((w2 & 0x8000) ? 0x80 : 0x40));
			int d = line - y;
			if (w2 & 0x1000)
				d = height - 1 - d;
			const bool hflip = (w2 & 0x0800) != 0;
			for (int k = 0; k < hs; k++)
			{
				const uint32_t c = uint32_t(hflip ? hs - 1 - k : k);
				const uint32_t p = s.il3 ? (w2 & 0x3FFu) * 32 + (c * 16 * uint32_t(vs) + uint32_t(d)) * 2
				                         : (w2 & 0x7FFu) * 16 + (c * 8 * uint32_t(vs) + uint32_t(d)) * 2;
				draw_sprite_cell(v, pattern_row(v.vram, p, hflip), (x + 8 * uint32_t(k)) & 0x1FF, attr);
				budget -= 8;
				if (budget == 0)
					return;
			}
		}
		const uint32_t link = w1 & 0x7F;
		if (link == 0 || --steps < 0)
			return;
		n = link;
	}
}

void megadriv_vdp_render_line(running_device *, void *, int32_t)
{
	megadriv_vdp_state &v = megadriv_vdp;
	const line_setup s = current_setup();
	if (s.line < 0 || s.line >= megadriv_console.visible_lines || v.vdp_bitmap == nullptr || s.line >= v.vdp_bitmap->height)
		return;

	megadriv_vdp_build_sprite_line();

	const uint32_t backdrop = (v.regs[7] & 0x3Fu) | COMP_BACKDROP;
	std::fill(std::begin(v.composite_line), std::end(v.composite_line), backdrop);
	std::memset(v.high_line, 0, sizeof(v.high_line));

	const bool planes = (v.regs[1] & 0x40) && !(v.regs[0] & 1);
	if (planes)
		draw_planes(v, s, (v.regs[12] & 1) != 0);

	// built in a local row and copied whole: 320 single stores straight into
	// the bitmap wait on its cache lines
	uint16_t row[320];
	const megadriv_32x_picture &p = megadriv_32x_video;
	const bool overlay = megadriv_console.has_32x && p.display_mode != 0 && p.shown_buffer != nullptr &&
	                     p.palette_lookup != nullptr;
	if (overlay)
		fetch_overlay(v, p, s.line);
	if (v.regs[12] & 8)
		merge_and_output<true>(v, row, planes);
	else if (overlay)
		merge_and_output<false>(v, row, planes);
	else
		merge_and_output_plain(v, row, planes);
	if (overlay)
		output_overlay(v, row, p.display_priority ? 1u : 0u);
	std::memcpy(bitmap_addr16(v.vdp_bitmap, s.line, 0), row, sizeof(row));
}
