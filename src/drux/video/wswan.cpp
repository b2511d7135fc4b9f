// wswan.cpp - the WonderSwan line renderer and palettes.
#include "drux/video/wswan.h"

#include "drux/machine/wswan.h"
#include "emu/emupal.h"
#include "lib/util/bitmap.h"
#include "lib/util/palette.h"

#include <cstring>

namespace {

uint32_t pal[16][16];   // rebuilt every line

struct line_ctx
{
	bitmap_t *bitmap;
	int       line;
	bool      vertical;
};

inline void put_pixel(const line_ctx &c, int x, uint32_t pen)
{
	if (c.vertical)
		*bitmap_addr16(c.bitmap, 223 - x, c.line + 40) = uint16_t(pen);
	else
		*bitmap_addr16(c.bitmap, c.line + 40, x) = uint16_t(pen);
}

inline uint8_t vram_byte(uint32_t address)
{
	return wswan_vdp.vram[address & wswan_vdp.vram_mask];
}

void build_palettes()
{
	const wswan_vdp_state &v = wswan_vdp;
	if (v.color_mode)
	{
		for (int p = 0; p < 16; p++)
			for (int c = 0; c < 16; c++)
			{
				const uint8_t *e = v.palette_vram + 32 * p + 2 * c;
				pal[p][c] = uint32_t(e[0] | (e[1] << 8)) & 0x0fff;
			}
		return;
	}
	for (int p = 0; p < 16; p++)
	{
		const uint8_t a = wswan_portram[0x20 + 2 * p], b = wswan_portram[0x21 + 2 * p];
		pal[p][0] = a & 7;
		pal[p][1] = (a >> 4) & 7;
		pal[p][2] = b & 7;
		pal[p][3] = (b >> 4) & 7;
	}
}

// The 8 pixels of a tile row, pixel j (0 the rightmost unflipped) at out[j].
inline void decode_row(uint32_t address, uint8_t out[8])
{
	const wswan_vdp_state &v = wswan_vdp;
	if (v.colors_16)
	{
		const uint8_t b0 = vram_byte(address), b1 = vram_byte(address + 1), b2 = vram_byte(address + 2),
		              b3 = vram_byte(address + 3);
		if (v.tile_packed)
		{
			const uint32_t w = (uint32_t(b0) << 24) | (uint32_t(b1) << 16) | (uint32_t(b2) << 8) | b3;
			for (int j = 0; j < 8; j++)
				out[j] = uint8_t((w >> (4 * j)) & 15);
		}
		else
			for (int j = 0; j < 8; j++)
				out[j] = uint8_t(((b0 >> j) & 1) | (((b1 >> j) & 1) << 1) | (((b2 >> j) & 1) << 2) |
				                 (((b3 >> j) & 1) << 3));
		return;
	}
	const uint8_t b0 = vram_byte(address), b1 = vram_byte(address + 1);
	if (v.tile_packed)
	{
		const uint32_t w = (uint32_t(b0) << 8) | b1;
		for (int j = 0; j < 8; j++)
			out[j] = uint8_t((w >> (2 * j)) & 3);
	}
	else
		for (int j = 0; j < 8; j++)
			out[j] = uint8_t(((b0 >> j) & 1) | (((b1 >> j) & 1) << 1));
}

// The pen of colour c in palette p; false when transparent.
inline bool pen_of(int p, int c, uint32_t &pen)
{
	const wswan_vdp_state &v = wswan_vdp;
	if (v.colors_16)
	{
		if (c == 0)
			return false;
		pen = pal[p][c];
		return true;
	}
	if (c == 0 && (p & 4))
		return false;
	pen = v.color_mode ? pal[p][c] : v.main_palette[pal[p][c] & 7];
	return true;
}

inline uint32_t tile_row_address(uint32_t tile, int row, bool bank)
{
	if (wswan_vdp.colors_16)
		return (bank ? 0x8000u : 0x4000u) + 32 * tile + 4 * uint32_t(row);
	return 0x2000 + 16 * tile + 2 * uint32_t(row);
}

// A layer row; window: 0 all x, 1 only left <= x < right, 2 only outside it.
void draw_layer(const line_ctx &c, uint8_t sx, uint8_t sy, uint16_t map, int window, int left, int right)
{
	const int line = (c.line + sy) & 0xff;
	const uint32_t row_start = (map + ((line >> 3) << 6)) & 0xffff;
	const int r = line & 7;
	for (int i = 0; i < 29; i++)
	{
		const uint32_t at = row_start + 2 * (((sx >> 3) + i) & 0x1f);
		const uint16_t entry = uint16_t(vram_byte(at) | (vram_byte(at + 1) << 8));
		const int row = (entry & 0x8000) ? 7 - r : r;
		uint8_t px[8];
		decode_row(tile_row_address(entry & 0x1ff, row, (entry & 0x2000) != 0), px);
		const int p = (entry >> 9) & 15;
		const bool hflip = (entry & 0x4000) != 0;
		for (int j = 0; j < 8; j++)
		{
			const int x = 8 * i + (hflip ? j : 7 - j) - (sx & 7);
			if (x < 0 || x > 223)
				continue;
			if (window == 1 && !(x >= left && x < right))
				continue;
			if (window == 2 && !(x < left || x >= right))
				continue;
			uint32_t pen;
			if (pen_of(p, px[j], pen))
				put_pixel(c, x, pen);
		}
	}
}

void draw_sprites(const line_ctx &c, uint16_t mask)
{
	const wswan_vdp_state &v = wswan_vdp;
	if (v.sprite_count == 0)
		return;
	const int top = v.window_sprites_top, bottom = v.window_sprites_bottom;
	const int left = v.window_sprites_left, right = v.window_sprites_right;
	const bool inside_lines = c.line >= top && c.line <= bottom;
	for (int k = v.sprite_first + v.sprite_count - 1; k >= v.sprite_first; k--)
	{
		const uint32_t at = v.sprite_table_address + 4u * uint32_t(k);
		const uint16_t attr = uint16_t(vram_byte(at) | (vram_byte(at + 1) << 8));
		const uint8_t y = vram_byte(at + 2), xpos = vram_byte(at + 3);
		int row = (c.line - y) & 0xff;
		if (row > 7 || (attr & mask) != mask)
			continue;
		if (attr & 0x8000)
			row = 7 - row;
		uint8_t px[8];
		// sprites never use the second tile bank
		const uint32_t address = v.colors_16 ? 0x4000 + 32u * (attr & 0x1ffu) + 4u * uint32_t(row)
		                                     : 0x2000 + 16u * (attr & 0x1ffu) + 2u * uint32_t(row);
		decode_row(address, px);
		bool cut_inside = false;
		if (v.window_sprites_enable)
		{
			if (!(attr & 0x1000))
			{
				if (!inside_lines)
					continue;
			}
			else
				cut_inside = inside_lines;
		}
		const int p = 8 + ((attr >> 9) & 7);
		const bool hflip = (attr & 0x4000) != 0;
		for (int j = 0; j < 8; j++)
		{
			const int x = (xpos + (hflip ? j : 7 - j)) & 0xff;
			if (x > 223)
				continue;
			if (cut_inside && x >= left && x <= right)
				continue;
			uint32_t pen;
			if (pen_of(p, px[j], pen))
				put_pixel(c, x, pen);
		}
	}
}

} // anonymous namespace

void wswan_refresh_scanline(running_machine *machine)
{
	const wswan_vdp_state &v = wswan_vdp;
	bitmap_t *bitmap = machine->generic.tmpbitmap;
	const int line = v.current_line;
	if (bitmap == nullptr || line >= 144)
		return;
	build_palettes();

	uint32_t fill = 0;
	if (wswan_portram[0x14] != 0)
	{
		const uint8_t b = wswan_portram[0x01];
		fill = (v.color_mode && v.colors_16) ? pal[b >> 4][b & 15] : v.main_palette[b & 7];
	}
	int first = line + 40, last = line + 40;
	if (line == 0)
		first = 0;
	if (line == 143)
		last = 223;
	line_ctx c = { bitmap, line, v.display_vertical != 0 };
	for (int r = first; r <= last; r++)
		for (int x = 0; x < 224; x++)
		{
			if (c.vertical)
				*bitmap_addr16(bitmap, x, r) = uint16_t(fill);
			else
				*bitmap_addr16(bitmap, r, x) = uint16_t(fill);
		}
	if (wswan_portram[0x14] == 0)
		return;

	if (v.layer_bg_enable)
		draw_layer(c, v.layer_bg_scroll_x, v.layer_bg_scroll_y, v.layer_bg_address, 0, 0, 0);
	if (v.sprites_enable)
		draw_sprites(c, 0);
	if (v.layer_fg_enable)
	{
		const int top = v.window_fg_top, bottom = v.window_fg_bottom;
		const int left = v.window_fg_left, right = v.window_fg_right;
		const bool inside = line >= top && line <= bottom;
		switch (v.window_fg_mode)
		{
			case 0: draw_layer(c, v.layer_fg_scroll_x, v.layer_fg_scroll_y, v.layer_fg_address, 0, 0, 0); break;
			case 1: logerror("Unknown foreground mode 1 set\n"); break;
			case 2:
				if (inside)
					draw_layer(c, v.layer_fg_scroll_x, v.layer_fg_scroll_y, v.layer_fg_address, 1, left, right);
				break;
			case 3:
				draw_layer(c, v.layer_fg_scroll_x, v.layer_fg_scroll_y, v.layer_fg_address, inside ? 2 : 0, left,
				           right);
				break;
		}
	}
	if (v.sprites_enable)
		draw_sprites(c, 0x2000);
}

void wswan_palette_init(running_machine *machine, const uint8_t *)
{
	for (uint32_t n = 0; n < 16; n++)
	{
		const uint32_t g = (15 - n) * 16;
		palette_set_entry_color(machine->palette, n, 0xff000000u | (g << 16) | (g << 8) | g);
	}
}

void wscolor_palette_init(running_machine *machine, const uint8_t *)
{
	for (uint32_t i = 0; i < 4096; i++)
	{
		const uint32_t r = ((i >> 8) & 15) * 16, g = ((i >> 4) & 15) * 16, b = (i & 15) * 16;
		palette_set_entry_color(machine->palette, i, 0xff000000u | (r << 16) | (g << 8) | b);
	}
}
