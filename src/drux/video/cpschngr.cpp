// cpschngr.cpp - the CPS Changer's video: graphics RAM, the CPS-A and CPS-B
// registers, three scrolling tile layers (8 x 8, 16 x 16, 32 x 32), the
// sprite list with block sprites, two star fields, the palette with its
// brightness nibble and the frame composed by layer order and priority.
//
// Tiles are read straight from the packed graphics ROM (pixel x of a row is
// nibble x from the low nibble of its first byte), so no tile cache needs
// invalidating.
#include "drux/drivers/cpschngr.h"

#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/emupal.h"
#include "emu/tilemap.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/generic.h"
#include "emu/video.h"
#include "lib/util/bitmap.h"
#include "lib/util/palette.h"

#include <algorithm>
#include <cstring>

namespace {

// Models the video hardware from register writes to finished frame. CPU writes land in graphics
// RAM and in the cps_a and cps_b register arrays; a write to CPS-A word 5 also copies the palette.
// get_video_base decodes the registers into addresses, scroll positions and layer enables, which
// the drawing code reads, so it has to run after register changes and before drawing.
// cpschngr_video_eof buffers the sprite list for the next picture, and cpschngr_video_update fills
// the background, draws the stars and then the four layers from bottom to top. The table below
// gives each game's register addresses and ROM ranges.
const cps1_game_config cps_configs[] = {
	{ "sfach", 0x26, { 0x28, 0x2a, 0x2c, 0x2e }, 0x30, { 0x02, 0x04, 0x08, 0x30, 0x30 }, { 0x20000, 0, 0, 0 },
	  { { 0x0f, 0x00000, 0x1ffff, 0 }, { 0, 0, 0, 0 } }, 0x00, 0x00, 0x00, 0 },
	{ "sfzbch", 0x26, { 0x28, 0x2a, 0x2c, 0x2e }, 0x30, { 0x02, 0x04, 0x08, 0x30, 0x30 }, { 0x20000, 0, 0, 0 },
	  { { 0x0f, 0x00000, 0x1ffff, 0 }, { 0, 0, 0, 0 } }, 0x00, 0x00, 0x00, 0 },
	{ "sfzch", 0x26, { 0x28, 0x2a, 0x2c, 0x2e }, 0x30, { 0x02, 0x04, 0x08, 0x30, 0x30 }, { 0x20000, 0, 0, 0 },
	  { { 0x0f, 0x00000, 0x1ffff, 0 }, { 0, 0, 0, 0 } }, 0x00, 0x00, 0x00, 0 },
	{ "wofch", 0x26, { 0x28, 0x2a, 0x2c, 0x2e }, 0x30, { 0x02, 0x04, 0x08, 0x30, 0x30 }, { 0x20000, 0, 0, 0 },
	  { { 0x0f, 0x00000, 0x1ffff, 0 }, { 0, 0, 0, 0 } }, 0x00, 0x00, 0x00, 0 },
};

// A graphics RAM word by byte offset; 0 past its end (the bases reach 3FFFF).
inline uint16_t gfx_word(const cpschngr_state *s, uint32_t byte_offset)
{
	// Halving drops the low bit, so an odd byte offset reads the word that contains it.
	const uint32_t w = byte_offset >> 1;
	return w < CPS_GFXRAM_WORDS ? s->gfxram[w] : 0;
}

// Merges a bus write into a 16-bit register, changing the bits set in mask: 0x1234 written with
// 0xabcd under mask 0x00ff becomes 0x12cd.
inline void store(uint16_t &reg, uint16_t data, uint16_t mask)
{
	reg = uint16_t((reg & ~mask) | (data & mask));
}

// Tile layers: tile size, graphics row pitch and tile bytes, colour base.
struct layer_shape
{
	// pitch is the bytes from one pixel row to the next and bytes the size of a tile's block. An 8
	// x 8 tile needs 4 bytes a row but has a pitch of 8, because two tiles lie side by side in its
	// 64-byte block. colour_base counts groups of 16 pens: 0x20 starts at pen 0x200, so each
	// layer's 32 colours fill a palette page of 512 pens.
	int size, pitch, bytes, colour_base, shift;
};
const layer_shape shapes[4] = {
	{ 16, 8, 128, 0x00, 1 },   // sprites
	{ 8, 8, 64, 0x20, 0 },     // scroll 1
	{ 16, 8, 128, 0x40, 1 },   // scroll 2
	{ 32, 16, 512, 0x60, 3 },  // scroll 3
};

// Turns a column and row of the 64 x 64 map into a tile number. Tiles run down a column first, in
// bands of 32, 16 or 8 rows for layers 1, 2 and 3, and the high row bits select the band. On layer
// 1, column 2 of row 33 gives 1 + 64 + 0x800 = 2113. Both draw_scroll and the tilemaps use this
// order, so they must change together.
uint32_t memory_index(int layer, uint32_t c, uint32_t r)
{
	switch (layer)
	{
		case 1: return (r & 0x1f) + ((c & 0x3f) << 5) + ((r & 0x20) << 6);
		case 2: return (r & 0x0f) + ((c & 0x3f) << 4) + ((r & 0x30) << 6);
		default: return (r & 0x07) + ((c & 0x3f) << 3) + ((r & 0x38) << 6);
	}
}

// The pen (0-15) of a tile's pixel; pen 15 for an unmapped tile.
inline int tile_pen(const cpschngr_state *s, int layer, int set_half, int code, int px, int py)
{
	// The bank mapper returns -1 for a code outside the game's ranges; it has to be caught before
	// the cast to unsigned below.
	if (code < 0)
		return 15;
	const layer_shape &sh = shapes[layer];
	// Whole tiles in the ROM. Zero, for a missing or too short region, would divide by zero in the
	// modulo below; otherwise the modulo wraps large codes back into the ROM.
	const uint32_t count = s->gfx_length / uint32_t(sh.bytes);
	if (count == 0)
		return 15;
	const int nibble = px + set_half * 8;
	const uint8_t byte = s->gfx[(uint32_t(code) % count) * uint32_t(sh.bytes) + uint32_t(py * sh.pitch) + uint32_t(nibble >> 1)];
	return (nibble & 1) ? byte >> 4 : byte & 0x0f;
}

/* ----- the viewer's graphics sets and tilemaps ----- */

// Pixel x of a row is nibble x from the low nibble of the row's first byte.
#define CPS_NIBBLE(x) (((x) >> 1) * 8 + (((x) & 1) ? 0 : 4))
// Bit offsets count from the top bit of a byte, so the low nibble is at 4 and the high one at 0.
// From x = 0 the eight offsets are 4, 0, 12, 8, 20, 16, 28, 24.
#define CPS_NIBBLES8(x) CPS_NIBBLE(x), CPS_NIBBLE(x + 1), CPS_NIBBLE(x + 2), CPS_NIBBLE(x + 3), \
	CPS_NIBBLE(x + 4), CPS_NIBBLE(x + 5), CPS_NIBBLE(x + 6), CPS_NIBBLE(x + 7)
// The pitch here is in bits, unlike the byte pitch in shapes: 64 is 8 bytes.
#define CPS_ROWS8(pitch, y) (y) * (pitch), (y + 1) * (pitch), (y + 2) * (pitch), (y + 3) * (pitch), \
	(y + 4) * (pitch), (y + 5) * (pitch), (y + 6) * (pitch), (y + 7) * (pitch)

// The left tile of a 64-byte block; cps_layout8_odd takes nibbles 8-15 of the same rows for the
// right one. Both advance by a full block per code.
const gfx_layout cps_layout8_even = {
	8, 8, GFX_REGION_FRACTION(1, 1), 4, { 0, 1, 2, 3 }, { CPS_NIBBLES8(0) }, { CPS_ROWS8(64, 0) }, 64 * 8,
	nullptr, nullptr
};
const gfx_layout cps_layout8_odd = {
	8, 8, GFX_REGION_FRACTION(1, 1), 4, { 0, 1, 2, 3 }, { CPS_NIBBLES8(8) }, { CPS_ROWS8(64, 0) }, 64 * 8,
	nullptr, nullptr
};
const gfx_layout cps_layout16 = {
	16, 16, GFX_REGION_FRACTION(1, 1), 4, { 0, 1, 2, 3 }, { CPS_NIBBLES8(0), CPS_NIBBLES8(8) },
	{ CPS_ROWS8(64, 0), CPS_ROWS8(64, 8) }, 128 * 8, nullptr, nullptr
};
const gfx_layout cps_layout32 = {
	32, 32, GFX_REGION_FRACTION(1, 1), 4, { 0, 1, 2, 3 },
	{ CPS_NIBBLES8(0), CPS_NIBBLES8(8), CPS_NIBBLES8(16), CPS_NIBBLES8(24) },
	{ CPS_ROWS8(128, 0), CPS_ROWS8(128, 8), CPS_ROWS8(128, 16), CPS_ROWS8(128, 24) }, 512 * 8, nullptr, nullptr
};

// The scan callback for scroll layer K. The map size arguments are ignored, since memory_index has
// the 64 x 64 shape built in.
template <int K>
uint32_t scroll_tilemap_scan(uint32_t col, uint32_t row, uint32_t, uint32_t)
{
	return memory_index(K, col, row);
}

// Scroll layer K's tile as draw_scroll shows it; an unmapped code has no pixels.
template <int K>
void scroll_tile_info(running_machine *machine, tile_data *tileinfo, uint32_t tile_index, void *)
{
	const cpschngr_state *s = cpschngr_get_state(machine);
	const uint32_t base = s->scroll_base[K - 1];
	// Each map entry is four bytes: the code word, then the attribute word.
	const uint16_t code = gfx_word(s, base + tile_index * 4);
	const uint16_t attr = gfx_word(s, base + tile_index * 4 + 2);
	const int mapped = cpschngr_gfx_bank_map(s->game, K, K == 3 ? code & 0x3fff : code);
	// Bit 5 of a layer 1 index is the low bit of its column, so odd columns use the right-hand
	// tile set. Layers 2 and 3 use the set of their own number, which ties this to the order of
	// cpschngr_gfxdecode.
	const int set = K == 1 ? int((tile_index >> 5) & 1) : K;
	const uint8_t flags = uint8_t(((attr & 0x20) ? TILE_FLIPX : 0) | ((attr & 0x40) ? TILE_FLIPY : 0));
	tile_info_set(machine, tileinfo, set, mapped < 0 ? 0 : uint32_t(mapped), shapes[K].colour_base + (attr & 0x1f), flags);
	// Comes after tile_info_set, which was given tile 0 in place of the negative code and fills in
	// the tile's data.
	if (mapped < 0)
		tileinfo->pen_data = nullptr;
}

// Copies up to six pages of 512 colours from graphics RAM into the machine palette. The low six
// bits of the control register select the pages.
void rebuild_palette(running_machine *machine, cpschngr_state *s)
{
	const uint16_t control = s->cps_b[s->game->palette_control / 2];
	uint32_t source = (uint32_t(s->cps_a[5]) << 8) & 0x3fc00;
	// Unselected pages before the first copied one take no room in the source, while those after
	// it leave a 1024-byte gap. With pages 1 and 3 selected, page 1 comes from the source address
	// itself and page 3 from 2048 bytes further on.
	bool copied = false;
	for (int page = 0; page < 6; page++)
	{
		if (control & (1 << page))
		{
			for (int i = 0; i < 512; i++)
			{
				const uint16_t w = gfx_word(s, source + uint32_t(i) * 2);
				// The top nibble gives a brightness of 15 to 45 in steps of 2, and dividing by 45
				// scales the channel. A full channel of 255 stays 255 at nibble 15 and falls to 85
				// at nibble 0.
				const int bright = 0x0f + 2 * (w >> 12);
				const int r = ((w >> 8) & 0x0f) * 0x11 * bright / 0x2d;
				const int g = ((w >> 4) & 0x0f) * 0x11 * bright / 0x2d;
				const int b = (w & 0x0f) * 0x11 * bright / 0x2d;
				palette_set_entry_color(machine->palette, uint32_t(512 * page + i),
				                        0xff000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b));
			}
			source += 1024;
			copied = true;
		}
		else if (copied)
			source += 1024;
	}
}

// Decodes the register arrays into the fields used for drawing. It needs s->game, which names the
// layer control register and the enable masks.
void get_video_base(cpschngr_state *s)
{
	for (int l = 0; l < 3; l++)
	{
		// A base register holds the address divided by 256, and the mask keeps it aligned and
		// inside graphics RAM: 0x9040 becomes 0x904000, then 0x4000.
		s->scroll_base[l] = (uint32_t(s->cps_a[1 + l]) << 8) & 0x3c000;
		s->last_scroll_base[l] = s->scroll_base[l];
	}
	s->obj_base = (uint32_t(s->cps_a[0]) << 8) & 0x3f800;
	s->other_base = (uint32_t(s->cps_a[4]) << 8) & 0x3f800;
	for (int l = 0; l < 3; l++)
	{
		// Words 6 to 11 are x and y pairs for the three layers; the cast makes them signed.
		s->scroll_x[l] = int16_t(s->cps_a[6 + 2 * l]);
		s->scroll_y[l] = int16_t(s->cps_a[7 + 2 * l]);
	}
	for (int l = 0; l < 2; l++)
	{
		s->stars_x[l] = int16_t(s->cps_a[12 + 2 * l]);
		s->stars_y[l] = int16_t(s->cps_a[13 + 2 * l]);
	}
	const uint16_t layer_control = s->cps_b[s->game->layer_control / 2];
	const uint16_t video_control = s->cps_a[0x22 / 2];
	const int *mask = s->game->layer_enable_mask;
	// Entries 0-2 are the scroll layers, 3 and 4 the star fields. Scroll 2 and 3 need their bit in
	// the video control word as well as their layer control mask; the others depend on the mask
	// alone.
	s->layer_enabled[0] = (mask[0] & layer_control) != 0;
	s->layer_enabled[1] = (video_control & 4) && (mask[1] & layer_control);
	s->layer_enabled[2] = (video_control & 8) && (mask[2] & layer_control);
	s->layer_enabled[3] = (mask[3] & layer_control) != 0;
	s->layer_enabled[4] = (mask[4] & layer_control) != 0;
}

// Scroll layer k (1-3): with mark clear its pixels other than pen 15 are
// drawn; with mark set the pixels of pens in their group's priority mask
// set the priority bitmap to 1 and nothing is drawn. Each row is walked a
// tile at a time.
void draw_scroll(cpschngr_state *s, bitmap_t *bitmap, const rectangle *clip, int k, bool mark, bool flip)
{
	if (!s->layer_enabled[k - 1])
		return;
	const layer_shape &sh = shapes[k];
	const int size = sh.size;
	// The map's width and height in pixels, a power of two, so masking with span - 1 also wraps
	// negative sums: -1 on layer 1 becomes 511.
	const int span = 64 * size;
	const uint32_t base = s->scroll_base[k - 1];
	const uint32_t count = s->gfx_length / uint32_t(sh.bytes);
	if (count == 0)
		return;
	// One 16-bit mask per priority group, with bit n standing for pen n; bits 7-8 of a tile's
	// attribute choose the group.
	uint16_t masks[4];
	for (int g = 0; g < 4; g++)
		masks[g] = s->cps_b[s->game->priority[g] / 2];
	const bool rows = k == 2 && (s->cps_a[0x22 / 2] & 1);
	for (int y = clip->min_y; y <= clip->max_y; y++)
	{
		const int sy = flip ? 255 - y : y;
		const int ty = (sy + s->scroll_y[k - 1]) & (span - 1);
		// Row scroll is looked up by the line of the layer's map, not of the screen, which is how
		// cpschngr_video_update fills the table.
		const int xscroll = rows ? s->row_scroll2[ty & 0x3ff] : s->scroll_x[k - 1];
		uint16_t *dest = bitmap_addr16(bitmap, y, 0);
		uint8_t *pri = s->priority[y];
		int x = clip->min_x;
		while (x <= clip->max_x)
		{
			const int sx = flip ? 511 - x : x;
			const int tx = (sx + xscroll) & (span - 1);
			const uint32_t index = memory_index(k, uint32_t(tx / size), uint32_t(ty / size));
			const uint16_t code = gfx_word(s, base + index * 4);
			const uint16_t attr = gfx_word(s, base + index * 4 + 2);
			const int mapped = cpschngr_gfx_bank_map(s->game, k, k == 3 ? code & 0x3fff : code);
			// the pixels of this tile on this row: to its edge, in screen order
			const int in_tile = tx % size;
			// With 16-pixel tiles and in_tile at 13, three pixels remain when walking right, but
			// 14 when flipped, because the walk then goes down to pixel 0. The second limit stops
			// at the clip edge.
			const int run = std::min(flip ? in_tile + 1 : size - in_tile, clip->max_x - x + 1);
			if (mapped < 0)
			{
				// x has to move on here too, or the loop would never leave this tile.
				x += run;
				continue;
			}
			int py = ty % size;
			if (attr & 0x40)
				py = size - 1 - py;
			// Odd columns of layer 1 start 8 nibbles into the row, at the block's right-hand tile.
			const int half = k == 1 ? int((index >> 5) & 1) * 8 : 0;
			const uint8_t *row =
			    s->gfx + (uint32_t(mapped) % count) * uint32_t(sh.bytes) + uint32_t(py * sh.pitch);
			const uint16_t colour = uint16_t((sh.colour_base + (attr & 0x1f)) * 16);
			const uint16_t high = masks[(attr >> 7) & 3];
			const bool fx = (attr & 0x20) != 0;
			for (int i = 0; i < run; i++, x++)
			{
				// The screen flip reverses the walk and the tile's own flip then mirrors the
				// result, so the two cancel when both are set.
				int px = flip ? in_tile - i : in_tile + i;
				if (fx)
					px = size - 1 - px;
				const int nibble = px + half;
				const uint8_t byte = row[nibble >> 1];
				const int pen = (nibble & 1) ? byte >> 4 : byte & 0x0f;
				if (mark)
				{
					if ((high >> pen) & 1)
						pri[x] = 1;
				}
				else if (pen != 15)
					dest[x] = uint16_t(colour + pen);
			}
		}
	}
}

// Draws one 16 x 16 tile whose code is already bank mapped. Pixels marked 1 in the priority bitmap
// are left alone, so the layer below the sprites stays in front there.
void draw_sprite_tile(cpschngr_state *s, bitmap_t *bitmap, const rectangle *clip, int code, int colour, bool fx,
                      bool fy, int x, int y)
{
	for (int py = 0; py < 16; py++)
	{
		const int dy = y + py;
		if (dy < clip->min_y || dy > clip->max_y)
			continue;
		uint16_t *dest = bitmap_addr16(bitmap, dy, 0);
		for (int px = 0; px < 16; px++)
		{
			const int dx = x + px;
			if (dx < clip->min_x || dx > clip->max_x || s->priority[dy][dx] == 1)
				continue;
			const int pen = tile_pen(s, 0, 0, code, fx ? 15 - px : px, fy ? 15 - py : py);
			if (pen != 15)
				dest[dx] = uint16_t(colour * 16 + pen);
		}
	}
}

// Draws the buffered list in order, four words to an entry, so a later sprite covers an earlier
// one.
void render_sprites(cpschngr_state *s, bitmap_t *bitmap, const rectangle *clip, bool flip)
{
	// This is -4 when the first entry is the end marker, and the loop then does not run.
	const int last = cpschngr_last_sprite(s);
	for (int i = 0; i <= last; i += 4)
	{
		const uint16_t *e = &s->buffered_obj[i];
		const int x = e[0], y = e[1], code = e[2], attr = e[3];
		const int colour = attr & 0x1f;
		const int mapped = cpschngr_gfx_bank_map(s->game, 0, code);
		if (mapped < 0)
			continue;
		const bool fx = attr & 0x20, fy = attr & 0x40;
		// A non-zero high byte makes a block, with width - 1 in its low nibble and height - 1 in
		// its high one: 0x1200 is 3 wide and 2 high.
		const int nx = (attr & 0xff00) ? ((attr >> 8) & 0x0f) + 1 : 1;
		const int ny = (attr & 0xff00) ? ((attr >> 12) & 0x0f) + 1 : 1;
		for (int j = 0; j < ny; j++)
			for (int n = 0; n < nx; n++)
			{
				// A flipped block also reverses the order of its tiles, not just the pixels within
				// each.
				const int u = fx ? nx - 1 - n : n, v = fy ? ny - 1 - j : j;
				// Columns wrap within a group of 16 codes and rows step by 16. From code 0x12f,
				// the next column is 0x120 and the next row 0x13f.
				const int tile = (attr & 0xff00) ? (mapped & ~0x0f) + ((mapped + u) & 0x0f) + 0x10 * v : mapped;
				int tx = (x + 16 * n) & 0x1ff, ty = (y + 16 * j) & 0x1ff;
				if (flip)
				{
					tx = 495 - tx;
					ty = 239 - ty;
				}
				draw_sprite_tile(s, bitmap, clip, tile, colour, fx != flip, fy != flip, tx, ty);
			}
	}
}

void draw_layer(cpschngr_state *s, bitmap_t *bitmap, const rectangle *clip, int layer, bool flip)
{
	if (layer == 0)
		render_sprites(s, bitmap, clip, flip);
	else
		draw_scroll(s, bitmap, clip, layer, false, flip);
}

// Marks the pixels of a scroll layer that are to stay in front of the sprites. Sprites have no
// priority groups, so layer 0 is ignored.
void mark_high(cpschngr_state *s, bitmap_t *bitmap, const rectangle *clip, int layer, bool flip)
{
	if (layer != 0)
		draw_scroll(s, bitmap, clip, layer, true, flip);
}

void draw_stars(cpschngr_state *s, bitmap_t *bitmap, const rectangle *clip, bool flip)
{
	for (int field = 0; field < 2; field++)
	{
		if (!s->layer_enabled[3 + field])
			continue;
		// field 1 reads the odd half of each 8-byte group with field 2's position and pens
		const int pos = field == 0 ? 1 : 0;
		// The first pen of palette page 5 or 4; star colours come from the same palette as the
		// layers.
		const int pen_base = field == 0 ? 0xa00 : 0x800;
		for (int n = 0; n < 4096; n++)
		{
			const uint8_t c = s->stars[8 * n + (field == 0 ? 4 : 0)];
			// This byte value means no star in the slot.
			if (c == 0x0f)
				continue;
			// The slot number gives a coarse position and the byte's low five bits the offset in a
			// 32-pixel column. Slot 0x305 with byte 0x42 is at x = 3 * 32 + 2 = 98, y = 5 before
			// scrolling. Its top three bits select 16 pens, here 0x20 above the base, and the pen
			// moves on one step every 16 frames.
			int sx = ((n >> 8) * 32 + (c & 0x1f) - s->stars_x[pos]) & 0x1ff;
			int sy = (n - s->stars_y[pos]) & 0xff;
			if (flip)
			{
				sx = 511 - sx;
				sy = 255 - sy;
			}
			if (sx < clip->min_x || sx > clip->max_x || sy < clip->min_y || sy > clip->max_y)
				continue;
			*bitmap_addr16(bitmap, sy, sx) = uint16_t(pen_base + ((c & 0xe0) >> 1) + ((s->frame / 16) & 0x0f));
		}
	}
}

} // anonymous namespace

// Translates a tile code of the given type (0 sprites, 1-3 scroll layers) into a tile number in
// the graphics ROM, or -1 if no range accepts it.
int cpschngr_gfx_bank_map(const cps1_game_config *game, int type, int code)
{
	// Codes are compared in units of 64 bytes, so that ranges serve tiles of different sizes: a 32
	// x 32 tile is 8 units, and its code 5 is unit 40. The result is shifted back to the tile's
	// own units.
	static const int shifts[4] = { 1, 0, 1, 3 };
	const int shift = shifts[type & 3];
	const int c = code << shift;
	// An entry with no type bits ends the list, and the first matching range wins.
	for (const cps1_gfx_range *r = game->ranges; r->types != 0; r++)
		if (c >= r->first && c <= r->last && (r->types & (1 << type)))
		{
			int before = 0;
			for (int b = 0; b < r->bank; b++)
				before += game->bank_sizes[b];
			// The mask works as a wrap because the bank size is a power of two; before is the
			// total size of the banks in front.
			return (before + (c & (game->bank_sizes[r->bank] - 1))) >> shift;
		}
	return -1;
}

// Returns the word index of the last entry before the end marker, an attribute with 0xff in its
// high byte, or the last entry of the buffer if there is none.
int cpschngr_last_sprite(const cpschngr_state *s)
{
	for (int i = 0; i < CPS_OBJ_WORDS; i += 4)
		if ((s->buffered_obj[i + 3] & 0xff00) == 0xff00)
			return i - 4;
	return CPS_OBJ_WORDS - 4;
}

uint16_t cps1_gfxram_r(address_space *space, offs_t offset, uint16_t)
{
	return cpschngr_get_state(space->machine)->gfxram[offset];
}

void cps1_gfxram_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	store(cpschngr_get_state(space->machine)->gfxram[offset], data, mem_mask);
}

void cps1_cps_a_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	cpschngr_state *s = cpschngr_get_state(space->machine);
	store(s->cps_a[offset & 31], data, mem_mask);
	// Colours are copied at this write, even if the value is unchanged. Later changes to palette
	// data in graphics RAM, or to the page control register, show after the next write here.
	if ((offset & 31) == 5)
		rebuild_palette(space->machine, s);
}

void cps1_cps_b_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	cpschngr_state *s = cpschngr_get_state(space->machine);
	offset &= 31;
	store(s->cps_b[offset], data, mem_mask);
	// Register addresses in the game table are byte addresses, hence the halving. The outputs are
	// in the low byte, so a write to the high byte alone leaves the lockouts as they are.
	if (int(offset) == s->game->out2_addr / 2 && (mem_mask & 0x00ff))
	{
		// The bits are active low: a 0 in bit 1 locks slot 2 and a 0 in bit 3 locks slot 3.
		coin_lockout_write(space->machine, 2, ~data & 0x02);
		coin_lockout_write(space->machine, 3, ~data & 0x08);
	}
}

uint16_t cps1_cps_b_r(address_space *space, offs_t offset, uint16_t)
{
	cpschngr_state *s = cpschngr_get_state(space->machine);
	if (int(offset) == s->game->in2_addr / 2)
		return uint16_t(input_port_read(space->machine, "IN2"));
	if (int(offset) == s->game->in3_addr / 2)
		return uint16_t(input_port_read(space->machine, "IN3"));
	return 0xffff;
}

void cpschngr_video_start(running_machine *machine)
{
	cpschngr_state *s = cpschngr_get_state(machine);
	// The third entry is the default when no name matches, so s->game is never null afterwards.
	s->game = &cps_configs[2];
	for (const cps1_game_config &c : cps_configs)
		if (std::strcmp(c.name, machine->gamedrv->name) == 0)
			s->game = &c;
	s->gfx = memory_region_base(machine, "gfx");
	// With length 0 the drawing code finds no tiles and returns before using the null pointer.
	s->gfx_length = s->gfx != nullptr ? memory_region_size(machine, "gfx") : 0;
	s->stars = memory_region_base(machine, "stars");
	// draw_stars reads 4096 groups of 8 bytes, which is 0x8000; a shorter region turns the stars
	// off.
	if (s->stars != nullptr && memory_region_size(machine, "stars") < 0x8000)
		s->stars = nullptr;
	// All six pages of 512 pens start black, until the first palette copy.
	for (int i = 0; i < 3072; i++)
		palette_set_entry_color(machine->palette, uint32_t(i), 0xff000000u);
	std::memset(s->buffered_obj, 0, sizeof(s->buffered_obj));
	std::memset(s->gfxram, 0, sizeof(s->gfxram));
	std::memset(s->cps_a, 0, sizeof(s->cps_a));
	std::memset(s->cps_b, 0, sizeof(s->cps_b));
	std::memset(s->row_scroll2, 0, sizeof(s->row_scroll2));
	// Starting addresses for use before the program sets its own: sprites at 0x20000, the scroll
	// maps at 0, 0x4000 and 0x8000, and the row scroll table at 0x10000.
	s->cps_a[0] = 0x9200;
	s->cps_a[1] = 0x9000;
	s->cps_a[2] = 0x9040;
	s->cps_a[3] = 0x9080;
	s->cps_a[4] = 0x9100;
	s->frame = 0;
	get_video_base(s);
	get_video_base(s);
	s->tilemaps[0] = tilemap_create(machine, scroll_tile_info<1>, scroll_tilemap_scan<1>, 8, 8, 64, 64);
	s->tilemaps[1] = tilemap_create(machine, scroll_tile_info<2>, scroll_tilemap_scan<2>, 16, 16, 64, 64);
	s->tilemaps[2] = tilemap_create(machine, scroll_tile_info<3>, scroll_tilemap_scan<3>, 32, 32, 64, 64);
}

// The order is fixed by scroll_tile_info: sets 0 and 1 are the two halves for layer 1, 2 and 3 the
// larger tiles.
const gfx_decode_entry cpschngr_gfxdecode[] = { { "gfx", 0, &cps_layout8_even, 0, 256, 0, 0 },
	                                            { "gfx", 0, &cps_layout8_odd, 0, 256, 0, 0 },
	                                            { "gfx", 0, &cps_layout16, 0, 256, 0, 0 },
	                                            { "gfx", 0, &cps_layout32, 0, 256, 0, 0 },
	                                            { nullptr, 0, nullptr, 0, 0, 0, 0 } };

// Copies the sprite list at the end of the frame, so the next picture shows the sprites as they
// stood here whatever the program writes meanwhile. The bases are refreshed first because the copy
// reads from obj_base.
void cpschngr_video_eof(running_machine *machine)
{
	cpschngr_state *s = cpschngr_get_state(machine);
	get_video_base(s);
	for (int i = 0; i < CPS_OBJ_WORDS; i++)
		s->buffered_obj[i] = gfx_word(s, s->obj_base + uint32_t(i) * 2);
	s->frame++;
}

uint32_t cpschngr_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	cpschngr_state *s = cpschngr_get_state(screen->machine);
	// Graphics RAM writes do not mark tiles, so the tilemaps are refreshed as a whole each frame.
	for (tilemap_t *tmap : s->tilemaps)
		tilemap_mark_all_tiles_dirty(tmap);
	const bool flip = (s->cps_a[0x22 / 2] & 0x8000) != 0;
	const uint16_t layer_control = s->cps_b[s->game->layer_control / 2];
	get_video_base(s);
	if (s->cps_a[0x22 / 2] & 1)
	{
		const int offset = s->cps_a[0x20 / 2];
		for (int j = 0; j < 256; j++)
			s->row_scroll2[(s->scroll_y[1] + j) & 0x3ff] =
			    s->scroll_x[1] + int16_t(gfx_word(s, s->other_base + uint32_t((offset + j) & 0x3ff) * 2));
	}
	for (int y = cliprect->min_y; y <= cliprect->max_y; y++)
	{
		uint16_t *dest = bitmap_addr16(bitmap, y, 0);
		// The last pen of palette page 5 shows wherever nothing is drawn.
		for (int x = cliprect->min_x; x <= cliprect->max_x; x++)
			dest[x] = 0xbff;
	}
	if (s->stars != nullptr)
		draw_stars(s, bitmap, cliprect, flip);
	// Clears last frame's marks before mark_high can set new ones, within the clip where drawing
	// takes place.
	for (int y = cliprect->min_y; y <= cliprect->max_y; y++)
		std::memset(&s->priority[y][cliprect->min_x], 0, size_t(cliprect->max_x - cliprect->min_x + 1));
	// Four 2-bit layer numbers, bottom first, with 0 for sprites. A value of 0x06c0 gives 3, 2, 1,
	// 0: scroll 3 at the back and sprites on top.
	const int l[4] = { (layer_control >> 6) & 3, (layer_control >> 8) & 3, (layer_control >> 10) & 3,
		               (layer_control >> 12) & 3 };
	draw_layer(s, bitmap, cliprect, l[0], flip);
	for (int i = 1; i < 4; i++)
	{
		// The marks must exist before the sprites are drawn, and they come from the layer directly
		// beneath. Sprites at the very bottom need none, so the loop can start at 1.
		if (l[i] == 0)
			mark_high(s, bitmap, cliprect, l[i - 1], flip);
		draw_layer(s, bitmap, cliprect, l[i], flip);
	}
	return 0;
}
