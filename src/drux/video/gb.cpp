// gb.cpp - the Game Boy LCD controller: registers, video RAM and OAM, the
// line timing state machines of the monochrome models and the Color, and
// the scanline renderers.
//
// The timing is one timer whose parameter is the next state; a visible line
// takes six to eight expiries. The renderers draw a line progressively: a
// write to SCX, SCY or BGP during mode 3 first draws the pixels whose time
// has come, and the end of mode 3 finishes the line and its sprites.
#include "drux/video/gb.h"

#include "emu/cpu/lr35902/lr35902.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/emupal.h"
#include "emu/machine.h"
#include "emu/state.h"
#include "emu/video.h"
#include "lib/util/bitmap.h"
#include "lib/util/palette.h"

#include <cstring>

gb_lcd_state gb_lcd;
// Entries 0-15 are four palettes of four for the game's picture; the border uses entries 16-127.
// The values are 15-bit colours that serve directly as pens.
uint16_t sgb_pal[128];
// Stored column by column: tile column 3, row 5 is entry 3 * 18 + 5 = 59.
uint8_t sgb_pal_map[20 * 18];
uint16_t sgb_tile_map[1024];
uint8_t sgb_tile_data[0x2000];
// 1 leaves the picture as it is, 2 fills it with pen 0 and 3 with pen 0x7fff; with other values
// lines are drawn normally.
uint8_t sgb_window_mask;
uint8_t sgb_hack;

// Two banks of 8 KB; the second holds the Color's attribute maps and extra tiles.
static uint8_t gb_vram_store[0x4000];
static uint8_t gb_oam_store[0x100];
static int lcd_in_callback;      // the renderer runs inside the LCD timer

// Offsets into regs. The palette code relies on each data port, BCPD and OCPD, sitting right after
// its index register.
enum { LCDC = 0x00, STAT = 0x01, SCY = 0x02, SCX = 0x03, LY = 0x04, LYC = 0x05, DMA = 0x06, BGP = 0x07,
       OBP0 = 0x08, OBP1 = 0x09, WY = 0x0a, WX = 0x0b, VBK = 0x0f, HDMA1 = 0x11, HDMA2 = 0x12, HDMA3 = 0x13,
       HDMA4 = 0x14, HDMA5 = 0x15, BCPS = 0x28, BCPD = 0x29, OCPS = 0x2a, OCPD = 0x2b };

// Cycles that 0 to 10 sprites add to mode 3. The same number is taken off H-blank, so the line's
// length does not change.
static const int sprite_cycles_table[11] = { 0, 8, 20, 32, 44, 52, 64, 76, 88, 96, 108 };

/* ----- helpers ----- */

static inline void lcd_raise(running_machine *machine, int line)
{
	// The line is a bit number in IF: this code uses 0 for V-blank and 1 for the LCD status
	// interrupt.
	static_cast<lr35902_state *>(cpu_get_context(machine->firstcpu))->IF |= uint8_t(1 << line);
}

static inline void lcd_arm(running_machine *machine, int cycles, int state)
{
	// The state handed over is the step that runs when the delay ends, not the current one;
	// gb_lcd.state keeps the step that ran last.
	timer_arm_once(gb_lcd.lcd_timer, cpu_cycles_to_attotime(machine->firstcpu, uint64_t(cycles)), state);
}

static inline void set_mode_bits(int mode)
{
	// This changes only what the CPU reads. The mode field is separate and runs ahead at times:
	// step 2 sets it to 0 while STAT shows mode 3 for 4 more cycles.
	gb_lcd.regs[STAT] = uint8_t((gb_lcd.regs[STAT] & 0xfc) | mode);
}

static inline void set_coincidence(bool on)
{
	if (on)
		gb_lcd.regs[STAT] |= 0x04;
	else
		gb_lcd.regs[STAT] &= uint8_t(~0x04);
}

/* ----- renderers ----- */

static inline bitmap_t *lcd_bitmap(running_machine *machine)
{
	return machine->generic.tmpbitmap;
}

static int lcd_cycles_left(running_machine *machine)
{
	// Inside an expiry the drawing time is over, so the answer has to be 0 whatever the timer now
	// holds; that is how the end of mode 3 draws through to pixel 160.
	if (lcd_in_callback)
		return 0;
	const attotime left = timer_remaining(gb_lcd.lcd_timer);
	if (attotime_is_never(left) || left.seconds < 0)
		return 0;
	const uint64_t cycles = cpu_attotime_to_cycles(machine->firstcpu, left);
	// Callers only care about values up to 159, so the cap loses nothing and keeps a large 64-bit
	// count from being cut down to a wrong int.
	return cycles > 1000 ? 1000 : int(cycles);
}

// Latches the scroll, window and map settings for one line. It runs at the first draw of the line,
// so later register writes reach the line only where the code passes them on.
static void lcd_setup_layers(running_machine *)
{
	gb_lcd_state &l = gb_lcd;
	const int wx = l.regs[WX];
	const bool win = (l.regs[LCDC] & 0x20) && l.current_line >= l.regs[WY] && wx <= 166;
	gb_layer &bg = l.layer[0];
	gb_layer &wl = l.layer[1];
	// With WX at 6 or less the window covers the line from pixel 0, so the background is left out
	// altogether.
	bg.enabled = (l.regs[LCDC] & 0x01) && !(win && wx <= 6);
	bg.bgline = int16_t((l.regs[SCY] + l.current_line) & 0xff);
	// SCX 13 starts in tile column 1, five pixels into the tile.
	bg.xindex = l.regs[SCX] >> 3;
	bg.xshift = l.regs[SCX] & 7;
	bg.xstart = 0;
	bg.xend = 160;
	bg.bg_map = l.bg_map;
	bg.bg_tiles = l.tile_data;
	bg.attr_map = l.bg_attr_map;
	wl.enabled = win;
	// The window has its own line count, which grows only on lines that show it. If it is hidden
	// for some lines it carries on where it stopped.
	wl.bgline = int16_t(l.window_lines);
	wl.xindex = 0;
	wl.xshift = 0;
	wl.xstart = uint8_t(wx < 7 ? 0 : wx - 7);
	wl.xend = 160;
	wl.bg_map = l.win_map;
	wl.bg_tiles = l.tile_data;
	wl.attr_map = l.win_attr_map;
	// The background ends where the window begins, so the two layers do not draw the same pixel.
	if (win)
		bg.xend = wl.xstart;
}

// A tile row byte spread out to one byte a pixel: pixel p (0 = left) of the
// row in bits 8p, left to right or flipped; the row's colours are
// spread[low] | spread[high] << 1.
struct lcd_spread_table
{
	uint64_t plain[256], flipped[256];
	constexpr lcd_spread_table() : plain(), flipped()
	{
		for (int b = 0; b < 256; b++)
			for (int p = 0; p < 8; p++)
			{
				plain[b] |= uint64_t((b >> (7 - p)) & 1) << (8 * p);
				flipped[b] |= uint64_t((b >> p) & 1) << (8 * p);
			}
	}
};
static constexpr lcd_spread_table lcd_spread;
// Bit 7 is the leftmost pixel: unflipped it lands in the lowest byte, flipped in the highest.
static_assert(lcd_spread.plain[0x80] == 1 && lcd_spread.flipped[0x80] == uint64_t(1) << 56, "spread table");

// Draws pixels [from, to) of one layer; the model picks the pens. The tile
// position lives in locals and goes back to the layer at the end.
template<int Model>
static void lcd_draw_layer(running_machine *machine, int index, int from, int to)
{
	gb_lcd_state &l = gb_lcd;
	gb_layer &layer = l.layer[index];
	// The caller passes the same span to both layers and the clipping divides it: for pixels 50 to
	// 120 with the window at 80, the background draws 50-79 and the window 80-119.
	if (from < layer.xstart)
		from = layer.xstart;
	if (to > layer.xend)
		to = layer.xend;
	if (from >= to)
		return;
	bitmap_t *bitmap = lcd_bitmap(machine);
	const int line = l.current_line;
	// The Super Game Boy's picture sits inside a 256 by 224 border, 40 lines down and 48 pixels
	// in.
	const int yoff = Model == GB_VIDEO_SGB ? 40 : 0;
	const int xoff = Model == GB_VIDEO_SGB ? 48 : 0;
	uint16_t *const dest = bitmap_addr16(bitmap, line + yoff, xoff);
	uint8_t *const zbuf = l.bg_zbuf;
	int x = from;
	unsigned xshift = layer.xshift, xindex = layer.xindex;
	int bgline = layer.bgline;
	uint16_t pens[4];
	for (int c = 0; c < 4 && Model == GB_VIDEO_DMG; c++)
		pens[c] = l.bg_shades[c];
	while (x < to)
	{
		const int row = bgline >> 3;
		// With tile_xor 0x80 tile numbers act as signed around the middle of the tile area: tile 0
		// becomes 0x80 and, from the base at 0x800, reads video RAM at 0x1000, while tile 0x80
		// becomes 0 and reads 0x800.
		const uint8_t tile = layer.bg_map[row * 32 + xindex] ^ l.tile_xor;
		uint8_t attr = 0;
		const uint8_t *tiles = layer.bg_tiles;
		int tline = bgline & 7;
		if (Model == GB_VIDEO_CGB)
		{
			attr = layer.attr_map[row * 32 + xindex];
			// Attribute bit 3 takes the tile from the second bank, which has the same layout
			// 0x2000 bytes further on.
			if (attr & 0x08)
				tiles = tiles == l.tile_data ? l.tile_data_bank1 : tiles + 0x2000;
			if (attr & 0x40)
				tline = 7 - tline;
		}
		const uint8_t *td = tiles + tile * 16 + tline * 2;
		const uint64_t *spread = (Model == GB_VIDEO_CGB && (attr & 0x20)) ? lcd_spread.flipped : lcd_spread.plain;
		// Each byte of the sum is one pixel's colour, 0-3. A spread byte is at most 1, so the
		// shift cannot carry into the next pixel. Tile bytes 0x80 and 0x80 give 3 in the leftmost
		// pixel.
		const uint64_t colours = spread[td[0]] | (spread[td[1]] << 1);
		// the tile's four pens (the monochrome ones are the same for every tile)
		for (int c = 0; c < 4 && Model != GB_VIDEO_DMG; c++)
		{
			// In Color mode the attribute picks one of eight palettes. Otherwise palette 0 is used
			// and the colour first goes through the BGP shades, as on the monochrome models.
			if (Model == GB_VIDEO_CGB)
				pens[c] = l.cgb_mode ? l.cgb_bg_pal[4 * (attr & 7) + c] : l.cgb_bg_pal[l.bg_shades[c]];
			else
				pens[c] = sgb_pal[4 * (sgb_pal_map[(x >> 3) * 18 + (line >> 3)] & 3) + l.bg_shades[c]];
		}
		// The tile's priority bit is kept in bit 7 beside the colour, so that the sprites, drawn
		// later, can tell a priority tile from a plain one.
		const uint8_t zattr = Model == GB_VIDEO_CGB ? (attr & 0x80) : 0;
		// The quick path needs a tile that starts at its first pixel and ends inside the span; the
		// first, last or interrupted tile of a line usually goes the other way.
		if (xshift == 0 && x + 8 <= to)
		{
			// a whole tile, unrolled
#pragma GCC unroll 8
			for (int p = 0; p < 8; p++)
			{
				const unsigned c = unsigned(colours >> (8 * p)) & 3;
				dest[x + p] = pens[c];
				zbuf[x + p] = uint8_t(c | zattr);
			}
			x += 8;
			xshift = 8;
		}
		else
		{
			// Stops at the end of the tile or of the span, whichever is first: from x 0 with
			// xshift 3 the tile ends at 5. If the span ends first, xshift stays inside the tile
			// and the next call goes on from there.
			const int last = x + int(8 - xshift) < to ? x + int(8 - xshift) : to;
			for (; x < last; x++, xshift++)
			{
				const unsigned c = unsigned(colours >> (8 * xshift)) & 3;
				dest[x] = pens[c];
				zbuf[x] = uint8_t(c | zattr);
			}
		}
		if (xshift >= 8)
		{
			// The background looks at SCY again for each new tile, so a write in the middle of a
			// line takes effect at the next tile. The window keeps the line it was given.
			if (index == 0)
				bgline = (l.regs[SCY] + line) & 0xff;
			xshift = 0;
			// The map is 32 tiles wide and column 31 is followed by column 0.
			xindex = (xindex + 1) & 31;
		}
	}
	layer.xshift = uint8_t(xshift);
	layer.xindex = uint8_t(xindex);
	layer.bgline = int16_t(bgline);
}

// Draws a line's sprites over the finished background. It needs bg_zbuf filled for all 160 pixels,
// which is why it runs once, when the line reaches its end. Sprite 0 is handled last, so where
// sprites overlap the lower number ends up on top.
template<int Model>
static void lcd_draw_sprites(running_machine *machine)
{
	gb_lcd_state &l = gb_lcd;
	bitmap_t *bitmap = lcd_bitmap(machine);
	const int yoff = Model == GB_VIDEO_SGB ? 40 : 0;
	const int xoff = Model == GB_VIDEO_SGB ? 48 : 0;
	uint16_t *dest = bitmap_addr16(bitmap, l.current_line + yoff, xoff);
	const int height = (l.regs[LCDC] & 0x04) ? 16 : 8;
	// A 16-line sprite uses an even tile and the one after it, so bit 0 of the tile number is
	// ignored; rows 8-15 run on into the second tile.
	const uint8_t mask = (l.regs[LCDC] & 0x04) ? 0xfe : 0xff;
	const int line = (l.current_line + 16) & 0xff;
	for (int i = 39; i >= 0; i--)
	{
		const uint8_t *o = l.oam + i * 4;
		const int y = o[0], X = o[1], tile = o[2], attr = o[3];
		// X is stored 8 too high. X 1 shows just the last pixel column at the left edge, X 167
		// just the first one at the right edge.
		if (!(y <= line && line < y + height) || X < 1 || X > 167)
			continue;
		const int row = (attr & 0x40) ? y + height - 1 - line : line - y;
		const uint8_t *base = l.vram;
		if (Model == GB_VIDEO_CGB && (attr & 0x08))
			base += 0x2000;
		const uint8_t *td = base + ((tile & mask) * 16 + row * 2);
		const uint8_t lo = td[0], hi = td[1];
		int pal = 0;
		if (Model == GB_VIDEO_SGB)
		{
			// The whole sprite takes the palette of the map column under its left edge. An X below
			// 8 would give a negative column, so it is held at 0.
			int col = (X - 8) >> 3;
			if (col < 0)
				col = 0;
			pal = sgb_pal_map[col * 18 + (l.current_line >> 3)] & 3;
		}
		for (int p = 0; p < 8; p++)
		{
			const int x = X - 8 + p;
			if (x < 0 || x > 159)
				continue;
			const int bit = (attr & 0x20) ? p : 7 - p;
			const int c = (((hi >> bit) & 1) << 1) | ((lo >> bit) & 1);
			// Colour 0 is transparent and leaves the background pixel standing, whatever the
			// palette says.
			if (c == 0)
				continue;
			if (Model == GB_VIDEO_CGB)
			{
				// A sprite with bit 7 set yields to a non-zero entry. One without it still yields
				// to a priority tile, but only to its colours 1-3 and while LCDC bit 0 is set: an
				// entry of 0x82 hides it, 0x80 does not.
				if (attr & 0x80)
				{
					if (l.bg_zbuf[x] != 0)
						continue;
				}
				else if ((l.bg_zbuf[x] & 0x80) && (l.bg_zbuf[x] & 0x7f) && (l.regs[LCDC] & 0x01))
					continue;
				int q, idx;
				// Outside Color mode the sprites use just two palettes, picked by attribute bit 4,
				// and their colours first go through OBP0 or OBP1.
				if (l.cgb_mode)
				{
					q = attr & 7;
					idx = c;
				}
				else
				{
					q = (attr & 0x10) ? 1 : 0;
					idx = (attr & 0x10) ? l.obj1_shades[c] : l.obj0_shades[c];
				}
				dest[x] = l.cgb_obj_pal[4 * q + idx];
			}
			else
			{
				if ((attr & 0x80) && l.bg_zbuf[x] != 0)
					continue;
				const int shade = (attr & 0x10) ? l.obj1_shades[c] : l.obj0_shades[c];
				dest[x] = Model == GB_VIDEO_SGB ? sgb_pal[4 * pal + shade] : uint16_t(shade);
			}
		}
	}
}

// The Super Game Boy's end of a line: the screen mask, and the border once
// a frame; false when the line is not to be finished.
static bool sgb_final_line(running_machine *machine)
{
	bitmap_t *bitmap = lcd_bitmap(machine);
	// Returning false leaves the rest of the line undrawn, so the picture already in the bitmap
	// stays on screen.
	if (sgb_window_mask == 1)
		return false;
	if (sgb_window_mask == 2 || sgb_window_mask == 3)
	{
		const uint16_t pen = sgb_window_mask == 2 ? 0 : 0x7fff;
		for (int y = 40; y < 184; y++)
		{
			uint16_t *dest = bitmap_addr16(bitmap, y, 48);
			for (int x = 0; x < 160; x++)
				dest[x] = pen;
		}
		return false;
	}
	if (gb_lcd.current_line != 0)
		return true;
	for (int y = 0; y < 224; y++)
	{
		uint16_t *dest = bitmap_addr16(bitmap, y, 0);
		for (int col = 0; col < 32; col++)
		{
			const uint16_t entry = sgb_tile_map[(y >> 3) * 32 + col];
			int tile = entry & 0xff;
			const int attr = entry >> 8;
			// Swaps the lower and upper 64 tiles of each group of 128: 0x10 becomes 0x50 and 0x50
			// becomes 0x10.
			if (sgb_hack)
				tile = (tile & 0x80) | ((tile + 0x40) & 0x7f);
			const int row = (attr & 0x80) ? 7 - (y & 7) : (y & 7);
			// Border palettes begin at entry 16; a palette number of 0 is turned into 1, so the
			// border does not use the picture's own 16 entries.
			int base = 16 * ((attr >> 2) & 7);
			if (base == 0)
				base = 16;
			// A border tile is 32 bytes: planes 0 and 1 alternate in the first 16, planes 2 and 3
			// in the rest, hence td[16] and td[17] below. The mask keeps high tile numbers inside
			// the 8 KB.
			const uint8_t *td = sgb_tile_data + ((tile * 32) & 0x1fff) + row * 2;
			for (int p = 0; p < 8; p++)
			{
				const int x = col * 8 + p;
				// This rectangle belongs to the game's picture and must not be overwritten.
				if (y >= 40 && y < 184 && x >= 48 && x <= 207)
					continue;
				const int bit = (attr & 0x40) ? p : 7 - p;
				const int c = ((td[0] >> bit) & 1) | (((td[1] >> bit) & 1) << 1) | (((td[16] >> bit) & 1) << 2) |
				              (((td[17] >> bit) & 1) << 3);
				dest[x] = sgb_pal[(base + c) & 127];
			}
		}
	}
	return true;
}

// Draws the part of the current line whose time has come, from start_x to the position worked out
// from the timer. It may be called as often as needed: a call with nothing new to draw returns
// without changing a pixel.
template<int Model>
static void lcd_update_scanline(running_machine *machine)
{
	gb_lcd_state &l = gb_lcd;
	bitmap_t *bitmap = lcd_bitmap(machine);
	if (bitmap == nullptr)
		return;
	const int xoff = Model == GB_VIDEO_SGB ? 48 : 0;
	const int yoff = Model == GB_VIDEO_SGB ? 40 : 0;
	const uint16_t blank = Model == GB_VIDEO_CGB ? (l.cgb_mode ? 0x7fff : 0) : 0;
	// Outside mode 3 there is work only while the display is off: each line is blanked once, and
	// previous_line keeps repeated calls from doing it again.
	if ((l.regs[STAT] & 3) != 3)
	{
		const bool on = Model == GB_VIDEO_SGB ? l.regs[LCDC] != 0 : (l.regs[LCDC] & 0x80) != 0;
		if (on)
			return;
		if (l.current_line != l.previous_line)
		{
			if (l.current_line < 144)
			{
				uint16_t *dest = bitmap_addr16(bitmap, l.current_line + yoff, xoff);
				for (int x = 0; x < 160; x++)
					dest[x] = blank;
			}
			l.previous_line = l.current_line;
		}
		return;
	}
	const int cycles_left = lcd_cycles_left(machine);
	// lcd_mode3_start leaves start_x at -1 to say that the layers are not set up yet. Setting it
	// to 0 keeps later calls on this line from resetting the tile position.
	if (l.start_x < 0)
	{
		lcd_setup_layers(machine);
		l.start_x = 0;
	}
	if (Model == GB_VIDEO_SGB && cycles_left == 0 && !sgb_final_line(machine))
		return;
	// More than 159 cycles left means that the first pixel is not due yet.
	if (cycles_left > 159)
		return;
	// One pixel a cycle, counted back from the end of mode 3: with 40 cycles left the line is
	// drawn up to pixel 120.
	l.end_x = 160 - cycles_left;
	if (l.end_x <= l.start_x)
		return;
	// With LCDC bit 0 clear the span gets a plain colour, and its depth entries are zeroed, so no
	// stale background can hide a sprite. Layers that were enabled at the line's start still draw
	// over it below.
	if (!(l.regs[LCDC] & 0x01))
	{
		uint16_t *dest = bitmap_addr16(bitmap, l.current_line + yoff, xoff);
		const uint16_t pen = Model == GB_VIDEO_DMG ? l.bg_shades[0] : Model == GB_VIDEO_SGB ? 0 : blank;
		for (int x = l.start_x; x < l.end_x; x++)
		{
			dest[x] = pen;
			l.bg_zbuf[x] = 0;
		}
	}
	if (l.layer[0].enabled)
		lcd_draw_layer<Model>(machine, 0, l.start_x, l.end_x);
	if (l.layer[1].enabled)
		lcd_draw_layer<Model>(machine, 1, l.start_x, l.end_x);
	// Sprites wait until the background is complete, so LCDC bit 1, the object palettes and OAM
	// count as they stand at the end of the line.
	if (l.end_x == 160 && (l.regs[LCDC] & 0x02))
		lcd_draw_sprites<Model>(machine);
	l.start_x = l.end_x;
}

static void gb_update_scanline(running_machine *machine) { lcd_update_scanline<GB_VIDEO_DMG>(machine); }
static void sgb_update_scanline(running_machine *machine) { lcd_update_scanline<GB_VIDEO_SGB>(machine); }
static void cgb_update_scanline(running_machine *machine) { lcd_update_scanline<GB_VIDEO_CGB>(machine); }

static inline void lcd_update(running_machine *machine)
{
	// The pointer is null from start to reset, and a register write in that time draws nothing.
	if (gb_lcd.update_scanline != nullptr)
		gb_lcd.update_scanline(machine);
}

/* ----- timing ----- */

static void gb_increment_scanline()
{
	gb_lcd.current_line = (gb_lcd.current_line + 1) % 154;
	// LY follows the line only while the display is on; with it off LY stays at the 0 that the
	// LCDC write put there.
	if (gb_lcd.regs[LCDC] & 0x80)
		gb_lcd.regs[LY] = uint8_t(gb_lcd.current_line);
	if (gb_lcd.current_line == 0)
		gb_lcd.window_lines = 0;
}

static void gb_select_sprites()
{
	gb_lcd_state &l = gb_lcd;
	l.sprite_count = 0;
	// Both the display and the sprites have to be on; otherwise the count stays 0 and mode 3 gets
	// no extra cycles.
	if ((l.regs[LCDC] & 0x82) != 0x82)
		return;
	const int height = (l.regs[LCDC] & 0x04) ? 16 : 8;
	const int y = l.current_line + 16;
	for (int i = 39; i >= 0; i--)
	{
		const int oy = l.oam[i * 4], ox = l.oam[i * 4 + 1];
		// The count stops at 10, which is also the last index of sprite_cycles_table.
		if (oy <= y && y < oy + height && ox >= 1 && ox <= 167 && l.sprite_count <= 9)
			l.sprites[l.sprite_count++] = i;
	}
}

// Keeps lines passing at 456 cycles each while the display is off, so that the bitmap is blanked
// line by line. It re-arms state 0, and the loop lasts until LCDC bit 7 is set.
static void lcd_off_line(running_machine *machine)
{
	gb_lcd.current_line = (gb_lcd.current_line + 1) % 154;
	if (gb_lcd.current_line == 0)
		gb_lcd.window_lines = 0;
	if (gb_lcd.current_line < 144)
		lcd_update(machine);
	lcd_arm(machine, 456, 0);
}

// Starts the drawing of a line. The sprites have to be counted before the table is read, as their
// number sets the length: two sprites with an adjustment of 4 give 168 + 20 + 4 = 192 cycles.
static void lcd_mode3_start(running_machine *machine, bool cgb)
{
	gb_lcd_state &l = gb_lcd;
	gb_select_sprites();
	l.mode = 3;
	set_mode_bits(3);
	l.sprite_cycles = sprite_cycles_table[l.sprite_count];
	l.vram_locked = 1;
	if (cgb)
		l.pal_locked = 1;
	lcd_arm(machine, 168 + l.sprite_cycles + l.scx_adjust, 2);
	l.start_x = -1;
}

static void lcd_hblank_start(running_machine *machine, bool cgb)
{
	gb_lcd_state &l = gb_lcd;
	// The line must be finished before STAT leaves mode 3, because the renderer draws only in that
	// mode. The window's line count moves on afterwards, since the drawing used the old value.
	lcd_update(machine);
	if (l.layer[1].enabled)
		l.window_lines++;
	set_mode_bits(0);
	l.mode = 0;
	l.previous_line = l.current_line;
	l.oam_locked = l.vram_locked = 0;
	// Notes whether the H-blank interrupt was enabled at this moment; step 4 goes by this note,
	// not by what STAT holds then.
	if (cgb)
		l.mode_irq_armed = (l.regs[STAT] & 0x08) ? 1 : 0;
}

// One expiry of the line timer. The Color differs in a few states: its
// H-blank has a DMA step (state 5), it compares LY with the LYC latched at
// state 6, and it keeps the coincidence bit up to date where the monochrome
// models only set or clear it.
template<bool Cgb>
static void lcd_timer_step(running_machine *machine, int param)
{
	gb_lcd_state &l = gb_lcd;
	l.state = param;
	// The display may have been turned off since the timer was armed; whatever step was due, the
	// line then counts as a blank one.
	if (!(l.regs[LCDC] & 0x80))
	{
		lcd_off_line(machine);
		return;
	}
	// From here to the end of the function the flag is set, so each case has to leave by break: a
	// return would keep it at 1 and make later register writes draw whole lines at once.
	lcd_in_callback = 1;
	const uint8_t stat = l.regs[STAT];
	switch (param)
	{
		case 1:
			lcd_mode3_start(machine, Cgb);
			break;
		case 2:
			// The H-blank interrupt comes here, 4 cycles before STAT shows mode 0. A
			// mode_irq_raised still set from before is only cleared, and step 4 can raise the
			// interrupt instead; if it is raised here, the flag keeps step 4 quiet.
			l.mode = 0;
			if (stat & 0x08)
			{
				if (l.mode_irq_raised)
					l.mode_irq_raised = 0;
				else if (!l.lyc_irq_raised && !l.prev_lyc_irq)
				{
					l.mode_irq_raised = 1;
					lcd_raise(machine, 1);
				}
			}
			lcd_arm(machine, 4, 3);
			break;
		case 3:
			lcd_hblank_start(machine, Cgb);
			// Some fine scroll values make mode 3 seem 4 cycles longer. Adding them to scx_adjust
			// takes them off H-blank again, so the line keeps its length.
			if ((l.regs[SCX] & 3) == 3)
			{
				l.scx_adjust += 4;
				lcd_arm(machine, 4, 4);
				break;
			}
			// fall through
		case 4:
			// Step 3 can fall through to here, so the state is set by hand.
			l.state = 4;
			if (!Cgb)
			{
				if (!l.mode_irq_raised && (l.regs[STAT] & 0x08) &&
				    ((!l.lyc_irq_raised && l.prev_lyc_irq) || !(l.regs[STAT] & 0x40)))
					lcd_raise(machine, 1);
				// The rest of the line. From step 9 without sprites or scroll: 80 + 168 + 4 + 196
				// + 4 + 4 = 456 cycles. What sprites and scroll added to mode 3 is subtracted
				// here.
				lcd_arm(machine, 196 - l.scx_adjust - l.sprite_cycles, 6);
				break;
			}
			if (!l.mode_irq_raised && l.mode_irq_armed &&
			    ((!l.lyc_irq_raised && l.prev_lyc_irq) || !(l.regs[STAT] & 0x40)))
			{
				lcd_raise(machine, 1);
				l.mode_irq_armed = 0;
			}
			if ((l.regs[SCX] & 3) == 3)
				l.pal_locked = 0;
			lcd_arm(machine, 4, 5);
			break;
		case 5:
			if (!Cgb)
				break;
			// An active H-blank transfer moves 16 bytes a line at this point. If there is none,
			// hdma_possible stays set until step 7, and a transfer started in that time copies its
			// first block at once.
			l.pal_locked = 0;
			if (l.hdma_active)
				gbc_hdma(machine, 16);
			else
				l.hdma_possible = 1;
			lcd_arm(machine, 192 - l.scx_adjust - l.sprite_cycles, 6);
			break;
		case 6:
			// The LYC value for the coming comparison is taken now; step 7 compares against this
			// copy.
			if (Cgb)
				l.cmp_line = l.regs[LYC];
			// LY still holds the old line here. Up to 142 the next line is visible and begins with
			// mode 2; after 143 comes V-blank, so no mode 2 interrupt is prepared.
			if (l.regs[LY] <= 142)
			{
				l.mode = 2;
				if (stat & 0x20)
				{
					if (!Cgb)
						l.mode_irq_armed = 1;
					if (l.mode_irq_raised)
						l.mode_irq_raised = 0;
					else if (!l.lyc_irq_raised && !l.prev_lyc_irq)
					{
						l.mode_irq_raised = 1;
						lcd_raise(machine, 1);
					}
				}
				else if (!Cgb)
					l.mode_irq_armed = 0;
			}
			lcd_arm(machine, 4, 7);
			break;
		case 7:
		{
			gb_increment_scanline();
			// The previous line's result is kept because a comparison interrupt on one line holds
			// back other status interrupts at the start of the next.
			l.prev_lyc_irq = l.lyc_irq_raised;
			const int cmp = Cgb ? l.cmp_line : l.regs[LYC];
			l.lyc_hit = (l.regs[LY] == cmp && (l.regs[STAT] & 0x40)) ? 1 : 0;
			l.lyc_irq_raised = 0;
			const bool mode2_source = Cgb ? (l.regs[STAT] & 0x20) != 0 : l.mode_irq_armed != 0;
			// The comparison interrupt is raised at this step only if mode 2 is not an enabled
			// source; with both enabled, step 9 and the mode 2 branch below sort out which one
			// counts.
			if (!l.mode_irq_raised && !l.prev_lyc_irq && l.lyc_hit && !mode2_source)
			{
				l.lyc_irq_raised = 1;
				lcd_raise(machine, 1);
			}
			// The monochrome models read a cleared coincidence bit for 4 cycles after each line
			// change; step 9 or 10 sets it again on a match.
			if (Cgb)
				l.hdma_possible = 0;
			else
				set_coincidence(false);
			if (l.regs[LY] == 144)
				lcd_arm(machine, 4, 10);
			else
			{
				l.mode = 2;
				if (!l.mode_irq_raised && mode2_source && ((!l.lyc_hit && !l.prev_lyc_irq) || !(l.regs[STAT] & 0x40)))
				{
					l.mode_irq_raised = 1;
					lcd_raise(machine, 1);
				}
				lcd_arm(machine, 4, 9);
			}
			break;
		}
		case 8:
			l.mode = 2;
			l.oam_locked = 1;
			set_mode_bits(2);
			if ((l.regs[STAT] & 0x20) && !l.lyc_irq_raised)
				lcd_raise(machine, 1);
			// Bit 2 of SCX adds 4 cycles to mode 3. It is sampled here, at the start of the OAM
			// search, so a later write does not alter this line's length by it.
			l.scx_adjust = l.regs[SCX] & 4;
			lcd_arm(machine, 80, 1);
			break;
		case 9:
		{
			l.oam_locked = 1;
			set_mode_bits(2);
			const bool mode2_source = Cgb ? (l.regs[STAT] & 0x20) != 0 : l.mode_irq_armed != 0;
			if ((l.prev_lyc_irq && l.lyc_hit && !(l.regs[STAT] & 0x20)) ||
			    (mode2_source && !l.mode_irq_raised && !l.lyc_irq_raised && !l.prev_lyc_irq))
				lcd_raise(machine, 1);
			if (!Cgb)
				l.mode_irq_armed = 0;
			// Passed on to step 7, where it becomes prev_lyc_irq for the next line.
			l.lyc_irq_raised = l.lyc_hit;
			if (Cgb)
				set_coincidence(l.regs[LY] == l.regs[LYC]);
			else if (l.regs[LY] == l.regs[LYC])
				set_coincidence(true);
			l.scx_adjust = l.regs[SCX] & 4;
			lcd_arm(machine, 80, 1);
			break;
		}
		case 10:
			if (l.regs[LY] == 144)
			{
				lcd_raise(machine, 0);
				l.mode = 1;
				set_mode_bits(1);
				if (l.regs[STAT] & 0x10)
					lcd_raise(machine, 1);
			}
			if (Cgb)
				set_coincidence(l.regs[LY] == l.regs[LYC]);
			else if (l.regs[LY] == l.regs[LYC])
				set_coincidence(true);
			if (l.prev_lyc_irq && l.lyc_hit)
				lcd_raise(machine, 1);
			lcd_arm(machine, 452, 11);
			break;
		case 11:
			gb_increment_scanline();
			l.prev_lyc_irq = l.lyc_irq_raised;
			l.lyc_hit = (l.regs[LY] == l.regs[LYC] && (l.regs[STAT] & 0x40)) ? 1 : 0;
			l.lyc_irq_raised = 0;
			if (!l.prev_lyc_irq && l.lyc_hit)
			{
				l.lyc_irq_raised = 1;
				lcd_raise(machine, 1);
			}
			if (!Cgb)
				set_coincidence(false);
			lcd_arm(machine, 4, l.current_line == 153 ? 12 : 10);
			break;
		case 12:
			if (l.prev_lyc_irq && l.lyc_hit)
				lcd_raise(machine, 1);
			l.prev_lyc_irq = l.prev_lyc_irq || l.lyc_irq_raised;
			if (Cgb)
				set_coincidence(l.regs[LY] == l.regs[LYC]);
			else if (l.regs[LY] == l.regs[LYC])
				set_coincidence(true);
			gb_increment_scanline();
			l.lyc_hit = (l.regs[LY] == l.regs[LYC] && (l.regs[STAT] & 0x40)) ? 1 : 0;
			set_coincidence(false);
			l.lyc_irq_raised = 0;
			lcd_arm(machine, 4, 13);
			break;
		case 13:
			if (!l.prev_lyc_irq && l.lyc_hit)
			{
				l.lyc_irq_raised = 1;
				lcd_raise(machine, 1);
			}
			lcd_arm(machine, 4, 14);
			break;
		case 14:
			if (l.prev_lyc_irq && l.lyc_hit)
			{
				l.lyc_irq_raised = 1;
				lcd_raise(machine, 1);
			}
			if (Cgb)
				set_coincidence(l.regs[LY] == l.regs[LYC]);
			else if (l.regs[LY] == l.regs[LYC])
				set_coincidence(true);
			lcd_arm(machine, 444, 15);
			break;
		case 15:
			if (!Cgb)
				set_mode_bits(0);
			l.mode = 0;
			lcd_arm(machine, 4, 8);
			break;
		default:   // 0: nothing to do and nothing armed
			break;
	}
	lcd_in_callback = 0;
}

static TIMER_CALLBACK(gb_lcd_timer_proc)
{
	lcd_timer_step<false>(machine, param);
}

static TIMER_CALLBACK(gbc_lcd_timer_proc)
{
	lcd_timer_step<true>(machine, param);
}

static void gb_lcd_switch_on(running_machine *machine)
{
	gb_lcd_state &l = gb_lcd;
	l.current_line = 0;
	l.previous_line = 153;
	l.window_lines = 0;
	l.lyc_irq_raised = l.prev_lyc_irq = 0;
	l.mode = 0;
	l.oam_locked = 1;
	if (l.regs[LY] == l.regs[LYC])
	{
		set_coincidence(true);
		if (l.regs[STAT] & 0x40)
			lcd_raise(machine, 1);
	}
	l.state = 8;
	lcd_arm(machine, 80, 1);
}

/* ----- memory ----- */

uint8_t gb_vram_r(address_space *, offs_t offset)
{
	// While mode 3 has the video RAM locked the CPU reads 0xff, and gb_vram_w drops its writes.
	return gb_lcd.vram_locked ? 0xff : gb_lcd.vram_bank_ptr[offset & 0x1fff];
}

void gb_vram_w(address_space *, offs_t offset, uint8_t data)
{
	if (!gb_lcd.vram_locked)
		gb_lcd.vram_bank_ptr[offset & 0x1fff] = data;
}

uint8_t gb_oam_r(address_space *, offs_t offset)
{
	return gb_lcd.oam_locked ? 0xff : gb_lcd.oam[offset & 0xff];
}

void gb_oam_w(address_space *, offs_t offset, uint8_t data)
{
	// Writes reach the 160 bytes of sprite data only; gb_oam_r can also read the bytes from 0xa0
	// on.
	if (offset <= 0x9f && !gb_lcd.oam_locked)
		gb_lcd.oam[offset] = data;
}

uint8_t *gb_get_vram_ptr()
{
	return gb_lcd.vram_bank_ptr;
}

/* ----- registers ----- */

uint8_t gb_video_r(address_space *, offs_t offset)
{
	return gb_lcd.regs[offset & 0x3f];
}

uint8_t gbc_video_r(address_space *, offs_t offset)
{
	offset &= 0x3f;
	// The transfer addresses cannot be read back. The palette data ports, too, give 0xff while
	// mode 3 has the palettes locked.
	if (offset >= HDMA1 && offset <= HDMA4)
		return 0xff;
	if ((offset == BCPD || offset == OCPD) && gb_lcd.pal_locked)
		return 0xff;
	return gb_lcd.regs[offset];
}

// Turns LCDC into pointers that the renderer can use directly. The tile base and tile_xor belong
// together and must change as a pair. An attribute map lies 0x2000 bytes after its tile map.
static void lcd_set_maps(uint8_t lcdc)
{
	gb_lcd_state &l = gb_lcd;
	if (lcdc & 0x10)
	{
		l.tile_data = l.vram;
		l.tile_data_bank1 = l.vram + 0x2000;
		l.tile_xor = 0;
	}
	else
	{
		l.tile_data = l.vram + 0x800;
		l.tile_data_bank1 = l.vram + 0x2800;
		l.tile_xor = 0x80;
	}
	l.bg_map = l.vram + ((lcdc & 0x08) ? 0x1c00 : 0x1800);
	l.bg_attr_map = l.vram + ((lcdc & 0x08) ? 0x3c00 : 0x3800);
	l.win_map = l.vram + ((lcdc & 0x40) ? 0x1c00 : 0x1800);
	l.win_attr_map = l.vram + ((lcdc & 0x40) ? 0x3c00 : 0x3800);
}

static void lcd_stat_w(running_machine *machine, uint8_t data, bool cgb)
{
	gb_lcd_state &l = gb_lcd;
	const uint8_t old = l.regs[STAT];
	// The CPU can write bits 6-3 alone: the mode and coincidence bits stay and bit 7 reads as 1.
	// Writing 0x48 over 0x85 gives 0xcd.
	const uint8_t nv = uint8_t((old & 7) | 0x80 | (data & 0x78));
	if (l.regs[LCDC] & 0x80)
	{
		if (!cgb)
		{
			// On the monochrome models the write itself can raise the interrupt, for instance when
			// bit 6 is newly set while the coincidence bit is on. If a mode interrupt is still
			// flagged, only mode 0 allows it.
			bool raise;
			if (l.mode_irq_raised)
				raise = l.mode == 0;
			else
				raise = l.mode == 1 ||
				        ((old & 0x40) && !(nv & 0x68)) ||
				        (!(old & 0x40) && (nv & 0x40) && (old & 0x04)) ||
				        (!(old & 0x48) && (nv & 0x08)) ||
				        (!(old & 0x60) && (nv & 0x60) == 0x20) ||
				        ((old & 0x60) == 0x20 && (nv & 0x40));
			if (raise)
				lcd_raise(machine, 1);
		}
		else
		{
			if (l.mode_irq_raised && l.mode == 0 && (old & 0x28) == 0x20 && (nv & 0x08))
				lcd_raise(machine, 1);
			// With the comparison source off, a match on the previous line must no longer hold
			// back mode interrupts.
			if (!(nv & 0x40))
				l.prev_lyc_irq = 0;
			if (!(old & 0x40) && (nv & 0x40) && l.regs[LYC] == l.regs[LY])
			{
				l.lyc_irq_raised = 1;
				lcd_raise(machine, 1);
			}
		}
	}
	l.regs[STAT] = nv;
}

static void lcd_lyc_w(running_machine *machine, uint8_t data, bool cgb)
{
	gb_lcd_state &l = gb_lcd;
	// Writing the value that is already there neither raises an interrupt nor touches the
	// coincidence bit.
	if (data != l.regs[LYC])
	{
		if (!cgb)
		{
			if (l.regs[LY] == data)
			{
				// After steps 7 and 11 the coincidence bit is off for 4 cycles; the step that
				// follows compares with the new LYC, so nothing is done early here.
				if (l.state != 7 && l.state != 11)
				{
					set_coincidence(true);
					if (l.regs[STAT] & 0x40)
						lcd_raise(machine, 1);
				}
			}
			else
			{
				set_coincidence(false);
				l.lyc_hit = 0;
			}
		}
		else
		{
			if (l.state != 6 && (l.regs[LY] == data || (l.state == 7 && l.lyc_hit)))
			{
				set_coincidence(true);
				if (l.regs[STAT] & 0x40)
					lcd_raise(machine, 1);
			}
			else
			{
				set_coincidence(false);
				l.lyc_hit = 0;
				// Updates the copy taken at step 6, so that a write between steps 6 and 7 still
				// counts for the new line.
				l.cmp_line = data;
			}
		}
	}
	l.regs[LYC] = data;
}

static void lcd_write(address_space *space, offs_t offset, uint8_t data, bool cgb)
{
	running_machine *machine = space->machine;
	gb_lcd_state &l = gb_lcd;
	switch (offset)
	{
		case LCDC:
			lcd_set_maps(data);
			if ((data & 0x80) && !(l.regs[LCDC] & 0x80))
			{
				// The maps are already set and LCDC is stored before the restart, so the first
				// line starts with the new settings.
				l.regs[LCDC] = data;
				gb_lcd_switch_on(machine);
			}
			if (!(data & 0x80))
			{
				l.regs[STAT] &= 0xfc;
				l.regs[LY] = 0;
				l.oam_locked = l.vram_locked = 0;
				if (cgb)
					l.pal_locked = 0;
			}
			l.regs[LCDC] = data;
			break;
		case STAT:
			lcd_stat_w(machine, data, cgb);
			break;
		case SCY:
			// every write draws the line so far, even of the value there: the
			// registers that draw nothing themselves (LCDC, WX) may change next
			lcd_update(machine);
			l.regs[SCY] = data;
			break;
		case SCX:
			// the line so far keeps the old SCX; the rest of it takes the new tile column
			lcd_update(machine);
			// Moves the layer by the difference in tile columns: going from SCX 8 to 24 turns
			// column 5 into 7. The shift inside the tile stays as it was latched.
			if ((l.regs[STAT] & 3) == 3 && l.start_x >= 0)
				l.layer[0].xindex = uint8_t((l.layer[0].xindex + (data >> 3) - (l.regs[SCX] >> 3)) & 31);
			l.regs[SCX] = data;
			break;
		case LY:
			break;
		case LYC:
			lcd_lyc_w(machine, data, cgb);
			break;
		case DMA:
		{
			// Copies all 160 bytes within the write. It stores into OAM directly, so oam_locked
			// does not stop it.
			const offs_t src = offs_t(data) << 8;
			for (int i = 0; i < 160; i++)
				l.oam[i] = memory_read_byte_8le(space, src + i);
			break;
		}
		case BGP:
			// The pixels already due must be drawn with the old shades. Each two bits give one
			// shade: 0x1b yields 3, 2, 1, 0.
			lcd_update(machine);
			for (int n = 0; n < 4; n++)
				l.bg_shades[n] = (data >> (2 * n)) & 3;
			l.regs[BGP] = data;
			break;
		case OBP0:
			// No drawing is needed first, since sprites are drawn at the end of the line and take
			// the shades found then.
			for (int n = 0; n < 4; n++)
				l.obj0_shades[n] = (data >> (2 * n)) & 3;
			l.regs[OBP0] = data;
			break;
		case OBP1:
			for (int n = 0; n < 4; n++)
				l.obj1_shades[n] = (data >> (2 * n)) & 3;
			l.regs[OBP1] = data;
			break;
		case WY: case WX:
			l.regs[offset] = data;
			break;
		default:
			break;
	}
}

void gb_video_w(address_space *space, offs_t offset, uint8_t data)
{
	lcd_write(space, offset & 0x3f, data, false);
}

// BCPS/OCPS: the index, and the data port loaded from the byte it names.
static void cgb_palette_select_w(uint8_t sel_reg, const uint16_t *pal, uint8_t data)
{
	// Bits 5-1 pick one of 32 colours and bit 0 its upper byte: 0x0b means the upper byte of
	// colour 5.
	gb_lcd.regs[sel_reg] = data;
	const uint16_t e = pal[(data >> 1) & 0x1f];
	gb_lcd.regs[sel_reg + 1] = (data & 1) ? uint8_t(e >> 8) : uint8_t(e);
}

static void cgb_palette_data_w(uint8_t sel_reg, uint16_t *pal, uint8_t data)
{
	gb_lcd_state &l = gb_lcd;
	// A write during the lock is dropped whole, so the index does not advance either.
	if (l.pal_locked)
		return;
	const uint8_t sel = l.regs[sel_reg];
	uint16_t &e = pal[(sel >> 1) & 0x1f];
	// The masks keep colours at 15 bits, as they are used directly as pens out of 32768.
	if (sel & 1)
		e = uint16_t(((data << 8) | (e & 0xff)) & 0x7fff);
	else
		e = uint16_t((e & 0x7f00) | data);
	// Bit 7 asks for the index to move on. Clearing bit 6 of the sum makes it wrap: 0xbf + 1 =
	// 0xc0 becomes 0x80, the first byte with bit 7 still set.
	if (sel & 0x80)
		l.regs[sel_reg] = uint8_t((sel + 1) & 0xbf);
	l.regs[sel_reg + 1] = data;
}

void gbc_video_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	gb_lcd_state &l = gb_lcd;
	offset &= 0x3f;
	switch (offset)
	{
		case LCDC: case STAT: case LYC: case BGP: case OBP0: case OBP1:
			lcd_write(space, offset, data, true);
			break;
		case 0x0c:
			logerror("Write to undocumented register: %X = %X\n", unsigned(offset), data);
			l.regs[offset] = data;
			break;
		case VBK:
			l.vram_bank = data & 1;
			// CPU accesses go through this pointer, while the renderer reads both banks from vram
			// directly.
			l.vram_bank_ptr = l.vram + l.vram_bank * 0x2000;
			l.regs[VBK] = data | 0xfe;
			break;
		case HDMA1: l.regs[HDMA1] = data; break;
		case HDMA2: l.regs[HDMA2] = data & 0xf0; break;
		case HDMA3: l.regs[HDMA3] = data & 0x1f; break;
		case HDMA4: l.regs[HDMA4] = data & 0xf0; break;
		case HDMA5:
			if (data & 0x80)
			{
				// Set before the copy, since gbc_hdma clears it again when the block it moves is
				// the last one.
				l.hdma_active = 1;
				l.regs[HDMA5] = data & 0x7f;
				if (l.hdma_possible)
				{
					gbc_hdma(machine, 16);
					l.hdma_possible = 0;
				}
				if (l.hdma_active)
					l.regs[HDMA5] = data & 0x7f;
			}
			else if (l.hdma_active)
			{
				// With an H-blank transfer under way, a write with bit 7 clear just stops it and
				// copies nothing.
				l.hdma_active = 0;
				l.regs[HDMA5] &= 0x80;
			}
			else
			{
				// Without one, the same write copies everything at once: 0x03 means 4 blocks, 64
				// bytes.
				gbc_hdma(machine, uint16_t(((data & 0x7f) + 1) * 16));
				l.regs[HDMA5] = 0xff;
			}
			break;
		case BCPS:
			cgb_palette_select_w(BCPS, l.cgb_bg_pal, data);
			break;
		case OCPS:
			cgb_palette_select_w(OCPS, l.cgb_obj_pal, data);
			break;
		case BCPD:
			cgb_palette_data_w(BCPS, l.cgb_bg_pal, data);
			break;
		case OCPD:
			cgb_palette_data_w(OCPS, l.cgb_obj_pal, data);
			break;
		case 0x2c:
			logerror("Write to undocumented register: %X = %X\n", unsigned(offset), data);
			l.regs[offset] = data | 0xfe;
			if (data & 1)
				l.cgb_mode = 0;
			break;
		case 0x32: case 0x33: case 0x34:
			logerror("Write to undocumented register: %X = %X\n", unsigned(offset), data);
			l.regs[offset] = data;
			break;
		case 0x35:
			logerror("Write to undocumented register: %X = %X\n", unsigned(offset), data);
			l.regs[offset] = data | 0x8f;
			break;
		case 0x36: case 0x37:
			logerror("Write to undocumented register: %X = %X\n", unsigned(offset), data);
			break;
		default:
			lcd_write(space, offset, data, true);
			break;
	}
}

// Copies a number of bytes from the source to video RAM through the CPU's address space, then
// writes the advanced addresses back, so the next H-blank block goes on where this one ended.
void gbc_hdma(running_machine *machine, uint16_t length)
{
	gb_lcd_state &l = gb_lcd;
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	uint16_t src = uint16_t((l.regs[HDMA1] << 8) | (l.regs[HDMA2] & 0xf0));
	uint16_t dst = uint16_t(0x8000 | ((l.regs[HDMA3] & 0x1f) << 8) | (l.regs[HDMA4] & 0xf0));
	for (unsigned i = 0; i < length; i++)
	{
		memory_write_byte_8le(space, dst, memory_read_byte_8le(space, src));
		src++;
		dst++;
	}
	l.regs[HDMA1] = uint8_t(src >> 8);
	l.regs[HDMA2] = uint8_t(src & 0xf0);
	l.regs[HDMA3] = uint8_t((dst >> 8) & 0x1f);
	l.regs[HDMA4] = uint8_t(dst & 0xf0);
	l.regs[HDMA5] = uint8_t(l.regs[HDMA5] - 1);
	// The count is one less than the blocks left and ends by going below 0: with 1 in it, the
	// first block leaves 0 and the second turns it into 0xff.
	if ((l.regs[HDMA5] & 0x7f) == 0x7f)
	{
		l.regs[HDMA5] = 0xff;
		l.hdma_active = 0;
	}
}

/* ----- palettes ----- */

static void lcd_palette4(running_machine *machine, const uint8_t rgb[4][3])
{
	for (int i = 0; i < 4; i++)
		palette_set_entry_color(machine->palette, uint32_t(i),
		                        0xff000000u | (uint32_t(rgb[i][0]) << 16) | (uint32_t(rgb[i][1]) << 8) | rgb[i][2]);
}

void palette_init_gb(running_machine *machine, const uint8_t *)
{
	static const uint8_t rgb[4][3] = { { 0xff, 0xfb, 0x87 }, { 0xb1, 0xae, 0x4e }, { 0x84, 0x80, 0x4e }, { 0x4e, 0x4e, 0x4e } };
	lcd_palette4(machine, rgb);
}

void palette_init_gbp(running_machine *machine, const uint8_t *)
{
	static const uint8_t rgb[4][3] = { { 0xc4, 0xcf, 0xa1 }, { 0x8b, 0x95, 0x6d }, { 0x6b, 0x73, 0x53 }, { 0x41, 0x41, 0x41 } };
	lcd_palette4(machine, rgb);
}

void palette_init_megaduck(running_machine *machine, const uint8_t *)
{
	static const uint8_t rgb[4][3] = { { 0x6b, 0xa6, 0x4a }, { 0x43, 0x7a, 0x63 }, { 0x25, 0x59, 0x55 }, { 0x12, 0x42, 0x4c } };
	lcd_palette4(machine, rgb);
}

// The pen number is the colour itself, with red in the low five bits, so the renderers can store
// palette values in the bitmap as they are. Pen 0x7fff becomes 0xf8f8f8.
static void lcd_palette555(running_machine *machine)
{
	for (uint32_t i = 0; i < 32768; i++)
	{
		const uint32_t r = (i & 0x1f) << 3, g = ((i >> 5) & 0x1f) << 3, b = ((i >> 10) & 0x1f) << 3;
		palette_set_entry_color(machine->palette, i, 0xff000000u | (r << 16) | (g << 8) | b);
	}
}

void palette_init_gbc(running_machine *machine, const uint8_t *)
{
	lcd_palette555(machine);
	for (int i = 0; i < 32; i++)
	{
		gb_lcd.cgb_bg_pal[i] = 0x7fff;
		gb_lcd.cgb_obj_pal[i] = 0;
	}
}

void palette_init_sgb(running_machine *machine, const uint8_t *)
{
	lcd_palette555(machine);
	static const uint16_t first[4] = { 0x7fff, 0x5294, 0x294a, 0x0000 };
	for (int i = 0; i < 128; i++)
		sgb_pal[i] = i < 4 ? first[i] : 0;
}

/* ----- start and reset ----- */

// OAM at power-on: the first 160 bytes of the monochrome models are noise
// (their first 16 bytes as measured, the rest a fixed pattern).
static void lcd_oam_fingerprint(int model)
{
	static const uint8_t dmg_start[16] = { 0xd8, 0xe6, 0xb3, 0x89, 0xec, 0xde, 0x11, 0x62,
	                                       0x0b, 0x7e, 0x48, 0x9e, 0xb9, 0x6e, 0x26, 0xc9 };
	static const uint8_t mgb_start[16] = { 0xb9, 0xe9, 0x0d, 0x69, 0xbb, 0x7f, 0x00, 0x80,
	                                       0xe9, 0x7b, 0x79, 0xa2, 0xfd, 0xcf, 0xd8, 0x0a };
	static const uint8_t cgb_a0[32] = { 0x74, 0xff, 0x09, 0x00, 0x9d, 0x61, 0xa8, 0x28, 0x36, 0x1e, 0x58,
	                                    0xaa, 0x75, 0x74, 0xa1, 0x42, 0x05, 0x96, 0x40, 0x09, 0x41, 0x02,
	                                    0x60, 0x00, 0x1f, 0x11, 0x22, 0xbc, 0x31, 0x52, 0x22, 0x54 };
	static const uint8_t cgb_c0[16] = { 0x22, 0xa9, 0xc4, 0x00, 0x1d, 0xad, 0x80, 0x0c,
	                                    0x5d, 0xfa, 0x51, 0x92, 0x93, 0x98, 0xa4, 0x04 };
	uint8_t *oam = gb_lcd.oam;
	std::memset(oam, 0, 0x100);
	if (model == GB_VIDEO_CGB)
	{
		// The Color's first 160 bytes stay 0. The bytes from 0xa0 to 0xbf are set once, and 16
		// bytes repeat four times from 0xc0 to the end.
		std::memcpy(oam + 0xa0, cgb_a0, sizeof(cgb_a0));
		for (int i = 0; i < 4; i++)
			std::memcpy(oam + 0xc0 + i * 16, cgb_c0, sizeof(cgb_c0));
		return;
	}
	const uint8_t *start = model == GB_VIDEO_MGB ? mgb_start : dmg_start;
	std::memcpy(oam, start, 16);
	uint32_t seed = model == GB_VIDEO_MGB ? 0x2545f491u : 0x9e3779b9u;
	for (int i = 16; i < 160; i++)
	{
		// A fixed seed makes each power-on identical. The result comes from bits 16-23, because
		// the low bits of such a generator repeat after very few steps.
		seed = seed * 1103515245u + 12345u;
		oam[i] = uint8_t(seed >> 16);
	}
}

// Pointers are not saved, so they are worked out again from the restored LCDC and bank. The layers
// need theirs too: a state taken in mid-line goes on drawing without running lcd_setup_layers
// again.
static void lcd_postload(running_machine *, void *)
{
	gb_lcd_state &l = gb_lcd;
	lcd_set_maps(l.regs[LCDC]);
	l.vram_bank_ptr = l.vram + (l.vram_bank & 1) * 0x2000;
	l.layer[0].bg_map = l.bg_map;
	l.layer[0].bg_tiles = l.tile_data;
	l.layer[0].attr_map = l.bg_attr_map;
	l.layer[1].bg_map = l.win_map;
	l.layer[1].bg_tiles = l.tile_data;
	l.layer[1].attr_map = l.win_attr_map;
}

// Mode 3, and the line timer's steps from a line's OAM search to its
// H-blank, belong to a visible line: the line drawn indexes the bitmap's
// rows (the Mega Duck's has only the 144 visible ones).
static void lcd_check(running_machine *machine, void *)
{
	const gb_lcd_state &l = gb_lcd;
	const int32_t step = timer_get_param(l.lcd_timer);
	const bool drawing = (l.regs[STAT] & 3) == 3 || ((l.regs[LCDC] & 0x80) && step >= 1 && step <= 9);
	if (drawing && l.current_line > 143)
		state_refuse(machine, "the gb lcd's line");
}

#define LCD_SAVE(field) \
	state_register_entry(machine, "globals", nullptr, 0, "gb_lcd." #field, &gb_lcd.field, sizeof(gb_lcd.field), 1, \
	                     __FILE__, __LINE__)
#define LCD_SAVE_ARRAY(field) \
	state_register_entry(machine, "globals", nullptr, 0, "gb_lcd." #field, gb_lcd.field, sizeof(gb_lcd.field[0]), \
	                     sizeof(gb_lcd.field) / sizeof(gb_lcd.field[0]), __FILE__, __LINE__)

static void lcd_start(running_machine *machine, timer_callback_func proc, const char *name)
{
	// Clearing has to come before the timer is allocated, or its pointer would be lost. What is
	// registered below leaves out the pointers, which lcd_postload restores.
	std::memset(&gb_lcd, 0, sizeof(gb_lcd));
	gb_lcd.vram = gb_vram_store;
	gb_lcd.oam = gb_oam_store;
	gb_lcd.vram_bank_ptr = gb_vram_store;
	gb_lcd.lcd_timer = timer_alloc(machine, proc, nullptr, __FILE__, __LINE__, name);
	LCD_SAVE(window_lines);
	LCD_SAVE_ARRAY(regs);
	LCD_SAVE_ARRAY(bg_zbuf);
	LCD_SAVE_ARRAY(cgb_bg_pal);
	LCD_SAVE_ARRAY(cgb_obj_pal);
	LCD_SAVE_ARRAY(bg_shades);
	LCD_SAVE_ARRAY(obj0_shades);
	LCD_SAVE_ARRAY(obj1_shades);
	LCD_SAVE(current_line);
	LCD_SAVE(cmp_line);
	LCD_SAVE(sprite_count);
	LCD_SAVE_ARRAY(sprites);
	LCD_SAVE(previous_line);
	LCD_SAVE(start_x);
	LCD_SAVE(end_x);
	LCD_SAVE(mode);
	LCD_SAVE(state);
	LCD_SAVE(lyc_hit);
	LCD_SAVE(lyc_irq_raised);
	LCD_SAVE(mode_irq_armed);
	LCD_SAVE(mode_irq_raised);
	LCD_SAVE(prev_lyc_irq);
	LCD_SAVE(sprite_cycles);
	LCD_SAVE(scx_adjust);
	LCD_SAVE(oam_locked);
	LCD_SAVE(vram_locked);
	LCD_SAVE(pal_locked);
	LCD_SAVE(hdma_active);
	LCD_SAVE(hdma_possible);
	LCD_SAVE(cgb_mode);
	LCD_SAVE(vram_bank);
	LCD_SAVE(tile_xor);
	for (int i = 0; i < 2; i++)
	{
		state_register_entry(machine, "globals", nullptr, uint32_t(i), "gb_lcd.layer.enabled", &gb_lcd.layer[i].enabled, 1, 1, __FILE__, __LINE__);
		state_register_entry(machine, "globals", nullptr, uint32_t(i), "gb_lcd.layer.xindex", &gb_lcd.layer[i].xindex, 1, 1, __FILE__, __LINE__);
		state_register_entry(machine, "globals", nullptr, uint32_t(i), "gb_lcd.layer.xshift", &gb_lcd.layer[i].xshift, 1, 1, __FILE__, __LINE__);
		state_register_entry(machine, "globals", nullptr, uint32_t(i), "gb_lcd.layer.xstart", &gb_lcd.layer[i].xstart, 1, 1, __FILE__, __LINE__);
		state_register_entry(machine, "globals", nullptr, uint32_t(i), "gb_lcd.layer.xend", &gb_lcd.layer[i].xend, 1, 1, __FILE__, __LINE__);
		state_register_entry(machine, "globals", nullptr, uint32_t(i), "gb_lcd.layer.bgline", &gb_lcd.layer[i].bgline, 2, 1, __FILE__, __LINE__);
		state_require_index(machine, gb_lcd.layer[i].xindex, 32, "the gb lcd's tile column");
		// the line in the map: 32 rows of 8
		state_require_range(machine, gb_lcd.layer[i].bgline, 0, 255, "the gb lcd's tile line");
	}
	// the line and the drawing position index the bitmap; the sprites found, the tables and the OAM
	state_require_range(machine, gb_lcd.current_line, 0, 153, "the gb lcd's line");
	state_require_range(machine, gb_lcd.start_x, -1, 160, "the gb lcd's drawing position");
	state_require_range(machine, gb_lcd.sprite_count, 0, 10, "the gb lcd's sprite count");
	state_require_index(machine, gb_lcd.sprites, 40, "the gb lcd's sprites");
	state_require_range(machine, gb_lcd.window_lines, 0, 255, "the gb lcd's window line");
	// the shades are pens (or CGB palette entries) of 4; the colours are 15-bit pens
	state_require_range(machine, gb_lcd.bg_shades, 0, 3, "the gb lcd's background shades");
	state_require_range(machine, gb_lcd.obj0_shades, 0, 3, "the gb lcd's object 0 shades");
	state_require_range(machine, gb_lcd.obj1_shades, 0, 3, "the gb lcd's object 1 shades");
	state_require_range(machine, gb_lcd.cgb_bg_pal, 0, 0x7fff, "the gb lcd's background palette");
	state_require_range(machine, gb_lcd.cgb_obj_pal, 0, 0x7fff, "the gb lcd's object palette");
	// the cycles they take off the line arm the line timer
	state_require_range(machine, gb_lcd.sprite_cycles, 0, sprite_cycles_table[10], "the gb lcd's sprite cycles");
	// At most 4 from step 9 and 4 from step 3. With the largest sprite count, step 4 still has 196
	// - 8 - 108 = 80 cycles to arm, so the delay cannot go negative.
	state_require_range(machine, gb_lcd.scx_adjust, 0, 8, "the gb lcd's scroll adjustment");
	state_register_entry(machine, "globals", nullptr, 0, "gb_lcd.vram", gb_vram_store, 1, sizeof(gb_vram_store), __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "gb_lcd.oam", gb_oam_store, 1, sizeof(gb_oam_store), __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "sgb_pal", sgb_pal, 2, 128, __FILE__, __LINE__);
	state_require_range(machine, sgb_pal, 0, 0x7fff, "the sgb's palette");
	state_register_entry(machine, "globals", nullptr, 0, "sgb_pal_map", sgb_pal_map, 1, sizeof(sgb_pal_map), __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "sgb_tile_map", sgb_tile_map, 2, 1024, __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "sgb_tile_data", sgb_tile_data, 1, sizeof(sgb_tile_data), __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "sgb_window_mask", &sgb_window_mask, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "sgb_hack", &sgb_hack, 1, 1, __FILE__, __LINE__);
	state_register_check_callback(machine, lcd_check, nullptr);
	state_register_postload_callback(machine, lcd_postload, nullptr);
}

#undef LCD_SAVE
#undef LCD_SAVE_ARRAY

// Nothing is armed yet: the timer and the renderer become active with gb_video_reset.
void gb_video_start(running_machine *machine)
{
	lcd_start(machine, gb_lcd_timer_proc, "gb_lcd_timer_proc");
}

void gbc_video_start(running_machine *machine)
{
	lcd_start(machine, gbc_lcd_timer_proc, "gbc_lcd_timer_proc");
}

static TIMER_CALLBACK(gb_video_init_vbl)
{
	lcd_raise(machine, 0);
}

void gb_video_reset(running_machine *machine, int model)
{
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	gb_lcd_state &l = gb_lcd;
	// The timer was allocated at start and is used again, so its pointer is saved across the
	// clearing of the record.
	emu_timer *timer = l.lcd_timer;
	// the whole record, the palette RAM with it, and the video memories
	std::memset(&l, 0, sizeof(l));
	l.lcd_timer = timer;
	l.model = model;
	l.vram = gb_vram_store;
	l.oam = gb_oam_store;
	std::memset(gb_vram_store, 0, sizeof(gb_vram_store));
	std::memset(gb_oam_store, 0, sizeof(gb_oam_store));
	l.vram_bank_ptr = l.tile_data = l.vram;
	l.bg_map = l.win_map = l.vram + 0x1c00;
	std::memset(l.regs + 0x0c, 0xff, 0x40 - 0x0c);
	l.regs[DMA] = 0xff;
	l.regs[STAT] = 0x80;
	l.regs[OBP0] = l.regs[OBP1] = 0xff;
	// Each colour maps to the shade of the same number until a palette register is written.
	for (int n = 0; n < 4; n++)
		l.bg_shades[n] = l.obj0_shades[n] = l.obj1_shades[n] = uint8_t(n);
	l.previous_line = 0;
	switch (model)
	{
		case GB_VIDEO_DMG:
			l.update_scanline = gb_update_scanline;
			lcd_oam_fingerprint(model);
			// The display is off, so the timer starts in the loop of blank lines.
			lcd_arm(machine, 456, 0);
			break;
		case GB_VIDEO_MGB:
			l.update_scanline = gb_update_scanline;
			for (int i = 0; i < 12; i++)
			{
				// Fills the map at row 8, columns 4-15, with tiles 1-12 and the row below with
				// tiles 13-24; tile 25 goes to row 8, column 16.
				l.vram[0x1904 + i] = uint8_t(1 + i);
				l.vram[0x1924 + i] = uint8_t(13 + i);
			}
			l.vram[0x1910] = 25;
			lcd_oam_fingerprint(model);
			timer_call_once(machine, cpu_cycles_to_attotime(machine->firstcpu, 1), nullptr, 0, gb_video_init_vbl,
			                __FILE__, __LINE__, "gb_video_init_vbl");
			gb_video_w(space, LCDC, 0x91);
			gb_video_w(space, BGP, 0xfc);
			gb_video_w(space, OBP0, 0xfc);
			gb_video_w(space, OBP1, 0xfc);
			l.current_line = 0;
			l.regs[LY] = 0;
			l.mode = 1;
			l.regs[STAT] = uint8_t((l.regs[STAT] & 0xf8) | 5);
			lcd_arm(machine, 60, 15);
			break;
		case GB_VIDEO_SGB:
			l.update_scanline = sgb_update_scanline;
			// This call supplies the attribute and second-bank pointers; the lines after it then
			// pick the tile base and maps that differ from an LCDC of 0.
			lcd_set_maps(0);
			l.tile_data = l.vram;
			l.bg_map = l.win_map = l.vram + 0x1c00;
			l.tile_xor = 0;
			timer_set_enabled(l.lcd_timer, 0);
			break;
		case GB_VIDEO_CGB:
			l.update_scanline = cgb_update_scanline;
			lcd_oam_fingerprint(model);
			l.tile_data = l.vram;
			l.tile_data_bank1 = l.vram + 0x2000;
			l.bg_map = l.win_map = l.vram + 0x1c00;
			l.bg_attr_map = l.win_attr_map = l.vram + 0x3c00;
			l.hdma_active = l.hdma_possible = 0;
			l.cgb_mode = 1;
			// No line runs until LCDC bit 7 is set, which arms the timer through gb_lcd_switch_on.
			timer_set_enabled(l.lcd_timer, 0);
			break;
		default:
			break;
	}
}
