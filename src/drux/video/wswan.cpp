// wswan.cpp - the WonderSwan line renderer and palettes.
#include "drux/video/wswan.h"

#include "drux/machine/wswan.h"
#include "emu/emupal.h"
#include "emu/forceinline.h"
#include "lib/util/bitmap.h"
#include "lib/util/palette.h"

#include <cstring>

namespace {

// The line is drawn into a buffer of pens, then copied to the bitmap in the
// current orientation. Pens come from a table rebuilt at the start of every
// line: pen[p][c] for palette p and colour c, or TRANSPARENT.
constexpr uint16_t TRANSPARENT = 0xffff;

uint32_t pal[16][16];   // the palette table; entries 4-15 of mono palettes persist
uint16_t pens[16][16];
uint16_t line_pens[224];

// Said once, not on every line the mode stays set.
__attribute__((noinline, cold)) void log_foreground_mode_1()
{
	logerror_once(wswan_vdp.said, 0, "Unknown foreground mode 1 set\n");
}

inline uint8_t vram_byte(uint32_t address)
{
	return wswan_vdp.vram[address & wswan_vdp.vram_mask];
}

// What tile decoding reads, copied once per layer or sprite pass so the
// stores into line_pens do not force it to be reloaded.
struct tile_source
{
	const uint8_t *vram;
	uint32_t mask;
	bool colors_16, packed;
	tile_source()
		: vram(wswan_vdp.vram), mask(wswan_vdp.vram_mask), colors_16(wswan_vdp.colors_16 != 0),
		  packed(wswan_vdp.tile_packed != 0)
	{
	}
	uint8_t byte(uint32_t address) const { return vram[address & mask]; }
};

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
	}
	else
		for (int p = 0; p < 16; p++)
		{
			const uint8_t a = wswan_portram[0x20 + 2 * p], b = wswan_portram[0x21 + 2 * p];
			pal[p][0] = a & 7;
			pal[p][1] = (a >> 4) & 7;
			pal[p][2] = b & 7;
			pal[p][3] = (b >> 4) & 7;
		}
	// 16-colour: colour 0 transparent, the entry itself; 4-colour: colour 0
	// transparent in palettes with bit 2, the entry or its main-palette shade
	if (v.colors_16)
		for (int p = 0; p < 16; p++)
		{
			pens[p][0] = TRANSPARENT;
			for (int c = 1; c < 16; c++)
				pens[p][c] = uint16_t(pal[p][c]);
		}
	else   // 4-colour tiles give colours 0-3 only
		for (int p = 0; p < 16; p++)
			for (int c = 0; c < 4; c++)
				pens[p][c] = (c == 0 && (p & 4)) ? TRANSPARENT
				                                 : uint16_t(v.color_mode ? pal[p][c] : v.main_palette[pal[p][c] & 7]);
}

// Byte k of spread[flip][b] is the bit of b for the tile column k: bit 7 - k
// unflipped, bit k flipped.
struct spread_table
{
	uint64_t v[2][256];
	spread_table()
	{
		for (int b = 0; b < 256; b++)
		{
			v[0][b] = v[1][b] = 0;
			for (int k = 0; k < 8; k++)
			{
				v[0][b] |= uint64_t((b >> (7 - k)) & 1) << (8 * k);
				v[1][b] |= uint64_t((b >> k) & 1) << (8 * k);
			}
		}
	}
};
const spread_table spread;

// The colours of a tile row by column, byte k of the result for column k.
DRUX_ALWAYS_INLINE inline uint64_t decode_row(const tile_source &v, uint32_t address, bool hflip)
{
	const uint64_t *t = spread.v[hflip ? 1 : 0];
	if (v.colors_16)
	{
		const uint32_t b0 = v.byte(address), b1 = v.byte(address + 1), b2 = v.byte(address + 2),
		               b3 = v.byte(address + 3);
		if (!v.packed)
			return t[b0] | (t[b1] << 1) | (t[b2] << 2) | (t[b3] << 3);
		const uint32_t w = (b0 << 24) | (b1 << 16) | (b2 << 8) | b3;
		uint64_t out = 0;
		for (int k = 0; k < 8; k++)
			out |= uint64_t((w >> (4 * (hflip ? k : 7 - k))) & 15) << (8 * k);
		return out;
	}
	const uint32_t b0 = v.byte(address), b1 = v.byte(address + 1);
	if (!v.packed)
		return t[b0] | (t[b1] << 1);
	const uint32_t w = (b0 << 8) | b1;
	uint64_t out = 0;
	for (int k = 0; k < 8; k++)
		out |= uint64_t((w >> (2 * (hflip ? k : 7 - k))) & 3) << (8 * k);
	return out;
}

// A tile row with column 0 at x0, drawn in columns xmin <= x < xmax.
DRUX_ALWAYS_INLINE inline void draw_tile(int x0, uint64_t colours, const uint16_t *pen, int xmin, int xmax)
{
	if (x0 >= xmin && x0 + 8 <= xmax)
	{
		uint16_t *out = line_pens + x0;
		for (int k = 0; k < 8; k++, colours >>= 8)
		{
			const uint16_t p = pen[colours & 0xff];
			if (p != TRANSPARENT)
				out[k] = p;
		}
		return;
	}
	const int from = x0 > xmin ? x0 : xmin, to = x0 + 8 < xmax ? x0 + 8 : xmax;
	for (int x = from; x < to; x++)
	{
		const uint16_t p = pen[(colours >> (8 * (x - x0))) & 0xff];
		if (p != TRANSPARENT)
			line_pens[x] = p;
	}
}

// A layer row over columns xmin <= x < xmax.
void draw_layer(int line_no, uint8_t sx, uint8_t sy, uint16_t map, int xmin, int xmax)
{
	if (xmin >= xmax)
		return;
	const tile_source v;
	const int line = (line_no + sy) & 0xff;
	const uint32_t row_start = (map + ((line >> 3) << 6)) & 0xffff;
	const int r = line & 7;
	for (int i = 0; i < 29; i++)
	{
		const int x0 = 8 * i - (sx & 7);
		if (x0 + 8 <= xmin || x0 >= xmax)
			continue;
		const uint32_t at = row_start + 2 * (((sx >> 3) + i) & 0x1f);
		const uint16_t entry = uint16_t(v.byte(at) | (v.byte(at + 1) << 8));
		const int row = (entry & 0x8000) ? 7 - r : r;
		const uint32_t tile = entry & 0x1ff;
		const uint32_t address = v.colors_16 ? ((entry & 0x2000) ? 0x8000u : 0x4000u) + 32 * tile + 4 * uint32_t(row)
		                                     : 0x2000 + 16 * tile + 2 * uint32_t(row);
		draw_tile(x0, decode_row(v, address, (entry & 0x4000) != 0), pens[(entry >> 9) & 15], xmin, xmax);
	}
}

struct line_sprite
{
	uint16_t attr;
	uint8_t  row, x;
};
line_sprite sprites_on_line[256];
int sprites_on_line_count;

// The sprites in range that cross the line, from the highest index down.
void collect_sprites(int line)
{
	const wswan_vdp_state &v = wswan_vdp;
	sprites_on_line_count = 0;
	for (int k = v.sprite_first + v.sprite_count - 1; k >= v.sprite_first; k--)
	{
		const uint32_t at = v.sprite_table_address + 4u * uint32_t(k);
		const int row = (line - vram_byte(at + 2)) & 0xff;
		if (row > 7)
			continue;
		line_sprite &s = sprites_on_line[sprites_on_line_count++];
		s.attr = uint16_t(vram_byte(at) | (vram_byte(at + 1) << 8));
		s.row = uint8_t(row);
		s.x = vram_byte(at + 3);
	}
}

void draw_sprites(int line, uint16_t mask)
{
	const wswan_vdp_state &v = wswan_vdp;
	const int left = v.window_sprites_left, right = v.window_sprites_right;
	const bool inside_lines = line >= v.window_sprites_top && line <= v.window_sprites_bottom;
	const tile_source src;
	for (int n = 0; n < sprites_on_line_count; n++)
	{
		const line_sprite &s = sprites_on_line[n];
		if ((s.attr & mask) != mask)
			continue;
		bool cut_inside = false;
		if (v.window_sprites_enable)
		{
			if (!(s.attr & 0x1000))
			{
				if (!inside_lines)
					continue;
			}
			else
				cut_inside = inside_lines;
		}
		const int row = (s.attr & 0x8000) ? 7 - s.row : s.row;
		const uint32_t tile = s.attr & 0x1ffu;
		// sprites never use the second tile bank
		const uint64_t colours = decode_row(
			src, src.colors_16 ? 0x4000 + 32u * tile + 4u * uint32_t(row) : 0x2000 + 16u * tile + 2u * uint32_t(row),
			(s.attr & 0x4000) != 0);
		const uint16_t *pen = pens[8 + ((s.attr >> 9) & 7)];
		for (int k = 0; k < 8; k++)
		{
			const int x = (s.x + k) & 0xff;
			if (x > 223 || (cut_inside && x >= left && x <= right))
				continue;
			const uint16_t p = pen[(colours >> (8 * k)) & 0xff];
			if (p != TRANSPARENT)
				line_pens[x] = p;
		}
	}
}

// Row r of the bitmap in the current orientation (a column when vertical).
void put_row(bitmap_t *bitmap, bool vertical, int r, const uint16_t *row)
{
	if (!vertical)
	{
		std::memcpy(bitmap_addr16(bitmap, r, 0), row, 224 * sizeof(uint16_t));
		return;
	}
	for (int x = 0; x < 224; x++)
		*bitmap_addr16(bitmap, 223 - x, r) = row[x];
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
	const bool vertical = v.display_vertical != 0;

	uint16_t fill = 0;
	if (wswan_portram[0x14] != 0)
	{
		const uint8_t b = wswan_portram[0x01];
		fill = uint16_t((v.color_mode && v.colors_16) ? pal[b >> 4][b & 15] : v.main_palette[b & 7]);
	}
	for (uint16_t &p : line_pens)
		p = fill;
	// the borders above and below the display lines take the same colour
	if (line == 0)
		for (int r = 0; r < 40; r++)
			put_row(bitmap, vertical, r, line_pens);
	if (line == 143)
		for (int r = 184; r < 224; r++)
			put_row(bitmap, vertical, r, line_pens);

	if (wswan_portram[0x14] != 0)
	{
		if (v.layer_bg_enable)
			draw_layer(line, v.layer_bg_scroll_x, v.layer_bg_scroll_y, v.layer_bg_address, 0, 224);
		if (v.sprites_enable)
		{
			collect_sprites(line);
			draw_sprites(line, 0);
		}
		if (v.layer_fg_enable)
		{
			const uint8_t sx = v.layer_fg_scroll_x, sy = v.layer_fg_scroll_y;
			const uint16_t map = v.layer_fg_address;
			const int left = v.window_fg_left, right = v.window_fg_right;
			const bool inside = line >= v.window_fg_top && line <= v.window_fg_bottom;
			switch (v.window_fg_mode)
			{
				case 0: draw_layer(line, sx, sy, map, 0, 224); break;
				case 1: log_foreground_mode_1(); break;
				case 2:
					if (inside)
						draw_layer(line, sx, sy, map, left, right < 224 ? right : 224);
					break;
				case 3:
					if (!inside)
						draw_layer(line, sx, sy, map, 0, 224);
					else
					{
						draw_layer(line, sx, sy, map, 0, left < 224 ? left : 224);
						draw_layer(line, sx, sy, map, right, 224);
					}
					break;
			}
		}
		if (v.sprites_enable)
			draw_sprites(line, 0x2000);
	}
	put_row(bitmap, vertical, line + 40, line_pens);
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
