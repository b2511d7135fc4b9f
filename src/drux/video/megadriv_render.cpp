// megadriv_render.cpp - the Mega Drive video chip's line renderer: the sprite
// line builder, planes A and B with their scroll modes, the window, the
// priority merge with shadow/highlight, and the colour output into the
// render bitmap (with the 32X picture laid over or under it).
//
// Every drawn line works in the record's fixed buffers: the sprite line
// (1024 positions, screen x at x + 128), the low-priority composite (colour
// index and flag bits per pixel) and the high-priority plane line. A plane
// is drawn in 16-pixel screen columns of three parts (the tail of the cell
// left of the scroll offset, one whole cell, the head of the next), each
// part a pattern row fetched as two VRAM words; nothing is allocated and no
// pixel is converted to a colour before the output lookup.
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

// The name-table entry and pattern row of cell column col (0..W-1) at row
// coordinate y of a table at word address nt, W cells wide.
struct tile_row
{
	uint16_t entry;
	uint32_t pixels;
};

inline tile_row fetch_tile_row(const uint16_t *vram, uint32_t nt, uint32_t width, uint32_t col, uint32_t y, bool il3)
{
	tile_row t;
	const uint32_t row = il3 ? y >> 4 : y >> 3;
	t.entry = vram[(nt + row * width + col) & 0x7FFF];
	uint32_t addr;
	if (il3)
	{
		const uint32_t r = (t.entry & 0x1000) ? 15 - (y & 15) : (y & 15);
		addr = (t.entry & 0x3FF) * 32 + r * 2;
	}
	else
	{
		const uint32_t r = (t.entry & 0x1000) ? 7 - (y & 7) : (y & 7);
		addr = (t.entry & 0x7FF) * 16 + r * 2;
	}
	t.pixels = pattern_row(vram, addr, (t.entry & 0x0800) != 0);
	return t;
}

enum class layer { plane_b, plane_a };

// Deposits pixels first..last of a tile row at screen x0 onwards.
template <layer L>
inline void deposit(megadriv_vdp_state &v, const tile_row &t, int first, int last, int x0)
{
	const uint32_t q = uint32_t((t.entry >> 13) & 3) << 4;
	const int shift = x0 - first;
	if (t.entry & 0x8000)
	{
		uint8_t *high = v.high_line;
		for (int i = first; i <= last; i++)
		{
			const uint32_t p = (t.pixels >> (28 - 4 * i)) & 15;
			if (L == layer::plane_b || p != 0)
				high[i + shift] = uint8_t(0x80 | q | p);
			else
				high[i + shift] |= 0x80;
		}
	}
	else
	{
		uint32_t *comp = v.composite_line;
		for (int i = first; i <= last; i++)
		{
			const uint32_t p = (t.pixels >> (28 - 4 * i)) & 15;
			if (p != 0)
				comp[i + shift] = q | p;
		}
	}
}

// Plane geometry for a line: cells across and down, and the row mask.
struct plane_geometry
{
	uint32_t width;     // cells
	uint32_t ymask;     // row coordinate mask (8 or 16 lines a cell)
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

// Draws a scrolled plane (A or B) over screen columns j0..j1-1. left_fix:
// plane A's first column beside a left window takes its cells one or two
// further on.
template <layer L>
void draw_plane(megadriv_vdp_state &v, const line_setup &s, const plane_geometry &g, uint32_t nt, uint16_t h,
                int j0, int j1, bool left_fix)
{
	const int plane = L == layer::plane_a ? 0 : 1;
	const bool column_vscroll = (v.regs[11] & 4) != 0;
	const int f = h & 7;
	const int e = -int(h >> 3);
	const uint32_t wmask = g.width - 1;
	const uint32_t whole = v.vsram[plane];
	for (int j = j0; j < j1; j++)
	{
		const int i = 2 * j;
		uint32_t v12 = whole, v3 = whole;
		if (column_vscroll)
		{
			v3 = v.vsram[(2 * j + plane) & 63];
			v12 = (h & 15) == 0 ? v3 : v.vsram[(2 * j - 2 + plane) & 63];
		}
		const uint32_t y12 = (v12 + uint32_t(s.line)) & g.ymask;
		const uint32_t y3 = (v3 + uint32_t(s.line)) & g.ymask;
		const bool fix = left_fix && j == j0;
		const int x = 16 * j;
		if (f != 0)
		{
			const int c = fix ? e + i + 1 : e + i - 1;
			deposit<L>(v, fetch_tile_row(v.vram, nt, g.width, uint32_t(c) & wmask, y12, s.il3), 8 - f, 7, x);
		}
		const int c2 = (fix && (h & 15) > 7) ? e + i + 2 : e + i;
		deposit<L>(v, fetch_tile_row(v.vram, nt, g.width, uint32_t(c2) & wmask, y12, s.il3), 0, 7, x + f);
		deposit<L>(v, fetch_tile_row(v.vram, nt, g.width, uint32_t(e + i + 1) & wmask, y3, s.il3), 0, 7 - f,
		           x + f + 8);
	}
}

// The window over screen columns j0..j1-1: unscrolled, two whole cells a
// column, deposited as plane A.
void draw_window(megadriv_vdp_state &v, const line_setup &s, uint32_t nt, uint32_t width, int j0, int j1)
{
	const uint32_t y = uint32_t(s.line) & 0xFF;
	for (int j = j0; j < j1; j++)
	{
		deposit<layer::plane_a>(v, fetch_tile_row(v.vram, nt, width, (2 * j) & (width - 1), y, s.il3), 0, 7, 16 * j);
		deposit<layer::plane_a>(v, fetch_tile_row(v.vram, nt, width, (2 * j + 1) & (width - 1), y, s.il3), 0, 7,
		                        16 * j + 8);
	}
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

	draw_plane<layer::plane_b>(v, s, g, ((v.regs[4] & 7u) << 13) >> 1, hb, 0, ncols, false);
	if (win1 > win0)
	{
		const uint32_t wbase = h40 ? (uint32_t(v.regs[3] & 0x3C) << 10) : (uint32_t(v.regs[3] & 0x3E) << 10);
		draw_window(v, s, wbase >> 1, h40 ? 64 : 32, win0, win1);
	}
	if (a1 > a0)
		draw_plane<layer::plane_a>(v, s, g, (uint32_t(v.regs[2] & 0x38) << 10) >> 1, ha, a0, a1, left_fix);
}

// The three merge passes: low sprites, high planes, high sprites.
void merge(megadriv_vdp_state &v, bool shadow_highlight)
{
	const uint8_t *spr = v.sprite_line + 128;
	uint32_t *comp = v.composite_line;
	const uint8_t *high = v.high_line;
	if (!shadow_highlight)
	{
		for (int x = 0; x < 320; x++)
		{
			const uint8_t b = spr[x];
			if (b & 0x40)
				comp[x] = (b & 0x3Fu) | COMP_SPRITE;
			const uint8_t t = high[x];
			if ((t & 0x80) && (t & 0x0F))
				comp[x] = t & 0x3Fu;
			if (b & 0x80)
				comp[x] = (b & 0x3Fu) | COMP_SPRITE;
		}
		return;
	}
	for (int x = 0; x < 320; x++)
	{
		const uint8_t b = spr[x];
		const uint32_t k = b & 0x3Fu;
		if (b & 0x40)
		{
			if (k == 0x0E || k == 0x1E || k == 0x2E)
				comp[x] = k | COMP_NORMAL | COMP_SPRITE;
			else if (k == 0x3E)
				comp[x] |= COMP_HIGHLIGHT;
			else if (k == 0x3F)
				comp[x] |= COMP_SHADOW;
			else
				comp[x] = k | COMP_SPRITE;
		}
		const uint8_t t = high[x];
		if (t & 0x80)
		{
			if (t & 0x0F)
				comp[x] = (t & 0x3Fu) | COMP_NORMAL;
			else
				comp[x] |= COMP_NORMAL;
		}
		if (b & 0x80)
		{
			if (k == 0x3E)
				comp[x] |= COMP_HIGHLIGHT;
			else if (k == 0x3F)
				comp[x] |= COMP_SHADOW;
			else
				comp[x] = k | COMP_NORMAL | COMP_SPRITE;
		}
	}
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

void output_colours(megadriv_vdp_state &v, uint16_t *row, bool shadow_highlight)
{
	const uint32_t *comp = v.composite_line;
	const uint8_t *pb = v.plane_pal_base;
	const uint8_t *sb = v.sprite_pal_base;
	if (!shadow_highlight)
	{
		for (int x = 0; x < 320; x++)
		{
			const uint32_t c = comp[x];
			const uint32_t e = c & 15, q = (c >> 4) & 3;
			row[x] = (c & COMP_SPRITE) ? v.pal_sprite[(e | sb[q]) & 63] : v.pal_normal[(e | pb[q]) & 63];
		}
		return;
	}
	const uint16_t *tables[4] = {v.pal_shadow, v.pal_normal, v.pal_highlight, v.pal_sprite};
	for (int x = 0; x < 320; x++)
	{
		const uint32_t c = comp[x];
		const uint32_t e = c & 15, q = (c >> 4) & 3;
		const sh_table t = SH_CHOICE[(c >> 13) & 15];
		row[x] = tables[t][(e | (t == SH_SPRITE ? sb[q] : pb[q])) & 63];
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
	int mask = 0;
	uint32_t n = 0;
	for (;;)
	{
		const uint16_t w1 = v.sat_cache[4 * n + 1];
		const int vs = ((w1 >> 8) & 3) + 1;
		const int hs = ((w1 >> 10) & 3) + 1;
		const uint16_t w3 = v.vram[(base + 4 * n + 3) & 0x7FFF];
		const int y = s.il3 ? (v.sat_cache[4 * n] & 0x3FF) - 256 : (v.sat_cache[4 * n] & 0x1FF) - 128;
		const int height = s.il3 ? 16 * vs : 8 * vs;
		if (y <= line && line < y + height)
		{
			const uint16_t w2 = v.vram[(base + 4 * n + 2) & 0x7FFF];
			const uint32_t x = w3 & 0x1FF;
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
				const uint32_t r = pattern_row(v.vram, p, hflip);
				for (int i = 0; i < 8; i++)
				{
					const uint8_t pix = uint8_t((r >> (28 - 4 * i)) & 15);
					if (pix == 0)
						continue;
					uint8_t &slot = v.sprite_line[(x + 8 * uint32_t(k) + uint32_t(i)) & 0x1FF];
					if (slot != 0)
						v.collision = 1;
					else
						slot = pix | attr;
				}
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

	const bool shadow_highlight = (v.regs[12] & 8) != 0;
	if ((v.regs[1] & 0x40) && !(v.regs[0] & 1))
	{
		draw_planes(v, s, (v.regs[12] & 1) != 0);
		merge(v, shadow_highlight);
	}

	uint16_t *row = bitmap_addr16(v.vdp_bitmap, s.line, 0);
	const megadriv_32x_picture &p = megadriv_32x_video;
	const bool overlay = megadriv_console.has_32x && p.display_mode != 0 && p.shown_buffer != nullptr &&
	                     p.palette_lookup != nullptr;
	if (overlay)
		fetch_overlay(v, p, s.line);
	output_colours(v, row, shadow_highlight);
	if (overlay)
		output_overlay(v, row, p.display_priority ? 1u : 0u);
}
