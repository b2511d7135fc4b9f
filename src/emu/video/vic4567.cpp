// vic4567.cpp - the CSG 4567 VIC-III: registers, palette, raster step and
// the drawing of its picture into the chip's own palette-indexed bitmap.
//
// Text, bitmap and sprite lines are drawn one raster line per step (the
// frame end draws the rest of the frame again, one line at a time, so that
// every sprite line stays whole); the bitplane picture is drawn once per
// frame, a 400-line picture one half per frame.
#include "emu/video/vic4567.h"
#include "emu/video/vicregs.h"

#include "emu/cpuexec.h"
#include "emu/drawgfx.h"
#include "emu/emucore.h"
#include "emu/emupal.h"
#include "emu/machine.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int ROWS = 216;        // display lines with per-line records
constexpr int ROW_CELLS = 82;    // 8-pixel cells a record holds
constexpr int OCC_WIDTH = 1280;  // sprite occupancy of one line, by bitmap x

// A sprite: its position, its data-line counters (carried from line to
// line in 80-column mode) and what it painted on each line of the band.
struct vic3_sprite
{
	// In bitmap columns and display lines: the port writes add the type's X offset and take 36
	// from the Y register.
	int32_t x, y;
	int32_t repeat;          // Y expansion: the data line is shown a second time
	int32_t line;            // next data line, 0-20
	int32_t paintedline[8];  // per line of the band: drawn or not
	uint8_t bitmap[8][7];    // per line of the band: the data bytes, X-expanded
};

// The port writes fill the registers and the values derived from them, the raster step and the
// frame end draw from those, and the colour tables map the bits of a pixel straight to a pen.
struct vic3_state
{
	int              type;
	running_device * cpu;
	running_device * screen;
	vic3_interface   intf;

	uint8_t   reg[0x80];
	int32_t   on;
	bitmap_t *bitmap;
	int32_t   lines;
	uint16_t  chargenaddr, videoaddr, bitmapaddr;
	// The text window, derived from registers 0x16 and 0x11: x_begin is the X scroll 0-7, y_begin
	// to y_end is 0-200 or 4-196. All are 0 after a reset, which makes the window empty.
	int32_t   x_begin, x_end, y_begin, y_end;
	uint16_t  c64_bitmap[2];
	uint16_t  bitmapmulti[4];
	uint16_t  mono[2];
	uint16_t  multi[4];
	uint16_t  ecmcolor[2];
	uint16_t  colors[4];
	uint16_t  spritemulti[4];
	// The raster line the frame end starts drawing from. It stays 0 at 40 columns, so the whole
	// frame is drawn again; at 80 columns draw_lines moves it on.
	int32_t   lastline;
	int32_t   rasterline;
	int32_t   interlace;
	int32_t   columns, rows;
	// What draw_cells leaves for the sprites of the same line: the X scroll here and the
	// foreground bits in screen_rows.
	uint8_t   shift[ROWS];
	uint8_t   foreground[256];
	uint8_t   multi_collision[256];
	uint8_t   palette_red[256], palette_green[256], palette_blue[256];
	int32_t   palette_dirty;
	vic3_sprite sprites[8];
	uint8_t   screen_rows[ROWS][ROW_CELLS];
	uint16_t  expandx[256], expandx_multi[256];
	uint8_t   occupancy[OCC_WIDTH];

	// per type
	int cell_x;        // first pixel of the text area
	int left_limit, right_offset;
	int sprite_x_offset, sprite_max_x, sprite_last_line;
};

vic3_state *get_safe_token(running_device *device)
{
	return static_cast<vic3_state *>(device->token);
}

inline bool pal(const vic3_state *v) { return v->type == VIC4567_PAL; }
inline bool bitplane_mode(const vic3_state *v) { return (v->reg[0x31] & 0x10) != 0; }
inline bool eighty(const vic3_state *v) { return (v->reg[0x31] & 0x80) != 0; }
// Needs bits 0, 3 and 4 together, so bitplane mode is on whenever this is true.
inline bool four_hundred(const vic3_state *v) { return (v->reg[0x31] & 0x19) == 0x19; }
inline int right_limit(const vic3_state *v) { return (eighty(v) ? 640 : 320) + v->right_offset; }

/* ----- interrupts ----- */

struct vic3_irq_out
{
	vic3_state *v;
	void operator()(int level) const { v->intf.irq(v->screen->machine, level); }
};

// Mask bits as the callers use them: 1 raster match, 2 sprite on foreground, 4 sprite on sprite, 8
// light pen.
void set_interrupt(vic3_state *v, int mask) { vic_raise_interrupt(v->reg, mask, vic3_irq_out{ v }); }

void lightpen_timeout(running_machine *machine, void *ptr, int32_t param)
{
	vic3_state *v = static_cast<vic3_state *>(ptr);
	if (param != 1)
		return;
	// The position is stored at half resolution: an x of 100 gives (100 + 38) >> 1 = 69. Both
	// registers are set before the interrupt, so a handler finds the new position.
	v->reg[0x13] = uint8_t(((v->intf.lightpen_x(machine) & 0xff) + 38) >> 1);
	v->reg[0x14] = uint8_t(v->intf.lightpen_y(machine) - 6);
	set_interrupt(v, 8);
}

/* ----- drawing helpers ----- */

inline uint8_t fetch(vic3_state *v, int offset) { return uint8_t(v->intf.char_fetch(v->screen->machine, offset)); }

inline void fill(vic3_state *v, int row, int x0, int x1, uint16_t colour)
{
	// Both ends are inclusive and are clamped to the bitmap; a range that ends up reversed paints
	// nothing. The row is not clamped, so callers must pass one inside the bitmap.
	x0 = std::max(x0, 0);
	x1 = std::min(x1, v->bitmap->width - 1);
	uint16_t *p = bitmap_addr16(v->bitmap, row, 0);
	for (int x = x0; x <= x1; x++)
		p[x] = colour;
}

// The border of one line; window: the line lies inside the text window.
void draw_border(vic3_state *v, int row, bool window)
{
	// Painted after the cells and sprites, so it covers whatever they drew past the window's
	// edges. With register 0x16 bit 3 set at 80 columns outside PAL, columns 96-735 stay open, 640
	// pixels; with it clear, 103-726, 624 pixels.
	const uint16_t c = v->reg[0x20] & 0x0f;
	const bool wide = (v->reg[0x16] & 0x08) != 0;
	const int last = v->bitmap->width - 1;
	if (eighty(v))
	{
		if (!window)
			fill(v, row, 0, last, c);
		else if (!pal(v))
		{
			fill(v, row, 0, wide ? 95 : 102, c);
			fill(v, row, wide ? 736 : 727, last, c);
		}
		else
		{
			fill(v, row, 0, wide ? 90 : 97, c);
			fill(v, row, wide ? 731 : 722, last, c);
		}
		return;
	}
	if (!window)
	{
		if (!pal(v))
			fill(v, row, wide ? 96 : 103, wide ? 415 : 406, c);
		else
			fill(v, row, wide ? 91 : 98, wide ? 410 : 401, c);
	}
	else if (!pal(v))
	{
		fill(v, row, 81, wide ? 95 : 102, c);
		if (!wide)
			fill(v, row, 407, 415, c);
	}
	else
	{
		fill(v, row, 82, wide ? 90 : 97, c);
		fill(v, row, wide ? 411 : 402, 416, c);
	}
}

// The foreground bit of the text line under bitmap column x.
inline bool foreground_at(const vic3_state *v, int line, int x)
{
	// The cells begin at the scrolled position, so the scroll recorded for this line has to be
	// taken off. With cell_x 96 and a scroll of 3, column 110 is 11 pixels in: cell 1, mask 0x10.
	// Columns left of the first cell or past the record count as background.
	const int start = v->cell_x + v->shift[line];
	if (x < start)
		return false;
	const int cell = (x - start) >> 3;
	return cell < ROW_CELLS && (v->screen_rows[line][cell] & (0x80 >> ((x - start) & 7))) != 0;
}

// The text cells of display line L, pattern bits kept for the sprites.
void draw_cells(vic3_state *v, int line, uint16_t *p, int left, int right)
{
	const bool wide80 = eighty(v);
	int pos;
	if (!wide80)
		pos = line - 11 - (v->reg[0x11] & 7);
	else if (v->reg[0x11] & 0x08)
		pos = line - 14 - v->y_begin;
	else
		pos = line - 6 - v->y_begin - (v->reg[0x11] & 7);
	// Cleared before the early return, so that sprites on a line above the picture do not collide
	// with foreground left from an earlier frame.
	std::memset(v->screen_rows[line], 0, ROW_CELLS);
	v->shift[line] = v->reg[0x16] & 7;
	if (pos < 0)
		return;
	const int crow = pos >> 3, cline = pos & 7;
	const int ncols = wide80 ? 80 : 40;
	// With a scroll of 3 the 40-column loop runs from cell_x + 3 to below cell_x + 323, which is
	// 40 cells. The 80-column loop ends at cell_x + 646 and so takes an 81st cell, which still
	// fits the record.
	const int end = v->cell_x + (wide80 ? 2 * v->x_end : v->x_end);
	const bool bitmap = (v->reg[0x11] & 0x20) != 0, ecm = (v->reg[0x11] & 0x40) != 0;
	const bool mcm = (v->reg[0x16] & 0x10) != 0;
	int col = 0;
	for (int x = v->cell_x + v->x_begin; x < end && col < ROW_CELLS; x += 8, col++)
	{
		const int c = crow * ncols + col;
		const int s = fetch(v, v->videoaddr + c);
		// At 40 columns the colour address wraps within 1 KB and four bits count; at 80 columns
		// the address is used whole and the colour has eight bits.
		const int craw = v->intf.color_fetch(v->screen->machine, wide80 ? v->videoaddr + c : (v->videoaddr + c) & 0x3ff);
		const uint16_t k = uint16_t(wide80 ? craw & 0xff : craw & 0x0f);
		const uint16_t *tab;
		uint8_t data;
		bool pairs;
		if (bitmap)
		{
			data = fetch(v, (v->chargenaddr & 0x2000) + c * 8 + cline);
			pairs = mcm;
			if (mcm)
			{
				// Pair 00 takes the background, 01 and 10 the two halves of the screen byte, and
				// 11 the colour memory.
				v->bitmapmulti[0] = v->colors[0];
				v->bitmapmulti[1] = uint16_t(s >> 4);
				v->bitmapmulti[2] = uint16_t(s & 0x0f);
				v->bitmapmulti[3] = k;
				tab = v->bitmapmulti;
			}
			else
			{
				v->c64_bitmap[0] = uint16_t(s & 0x0f);
				v->c64_bitmap[1] = uint16_t(s >> 4);
				tab = v->c64_bitmap;
			}
		}
		else if (ecm)
		{
			data = fetch(v, v->chargenaddr + (s & 0x3f) * 8 + cline);
			pairs = false;
			// The top two bits of the screen code pick one of four backgrounds, which leaves 64
			// characters: code 0xC5 is character 5 on colors[3].
			v->ecmcolor[0] = v->colors[s >> 6];
			v->ecmcolor[1] = k;
			tab = v->ecmcolor;
		}
		else if (mcm && (craw & 0x08))
		{
			// Colour bit 3 selects multicolour for each cell separately; without it the cell falls
			// through to the plain case below. The bit is not part of the colour, hence the mask
			// 7. The first three pens are kept up to date by set_background.
			data = fetch(v, v->chargenaddr + s * 8 + cline);
			pairs = true;
			v->multi[3] = uint16_t(craw & 7);
			tab = v->multi;
		}
		else
		{
			data = fetch(v, v->chargenaddr + s * 8 + cline);
			pairs = false;
			v->mono[0] = v->colors[0];
			v->mono[1] = k;
			tab = v->mono;
		}
		uint16_t *q = p + x;
		// Both limits are exclusive. A cell that lies wholly between them is drawn without a test
		// per pixel.
		const bool inside = x > left && x + 8 <= right;
		if (pairs)
		{
			// In multicolour only pairs 10 and 11 count as foreground for the sprites, so the
			// pattern goes through the table; a single-colour cell stores its bits as they are.
			v->screen_rows[line][col] = v->foreground[data];
			if (inside)
				for (int i = 0; i < 8; i++)
					q[i] = tab[(data >> (6 - (i & 6))) & 3];
			else
				for (int i = 0; i < 8; i++)
					if (x + i > left && x + i < right)
						q[i] = tab[(data >> (6 - (i & 6))) & 3];
		}
		else
		{
			v->screen_rows[line][col] = data;
			// a character cell is drawn whole once its first pixel is inside;
			// a bitmap cell stops at the right limit
			if (inside)
				for (int i = 0; i < 8; i++)
					q[i] = tab[(data >> (7 - i)) & 1];
			else if (x < right)
				for (int i = 0; i < 8; i++)
					if (x + i > left && (!bitmap || x + i < right))
						q[i] = tab[(data >> (7 - i)) & 1];
		}
	}
}

void clear_sprite_counters(vic3_state *v)
{
	for (vic3_sprite &sp : v->sprites)
		sp.repeat = sp.line = 0;
}

// Whether sprite i shows a data line on display line L, its counters set for
// it. At 40 columns the counters follow from the Y register on every line;
// at 80 columns a sprite starts on its first line and then carries on
// through its counters, whatever Y says meanwhile.
bool sprite_on_line(vic3_state *v, int i, int line)
{
	vic3_sprite &sp = v->sprites[i];
	const bool expy = (v->reg[0x17] & (1 << i)) != 0;
	if (sp.line < 0 || sp.line >= 21)   // done (or a state that holds no data line)
		sp.line = sp.repeat = 0;
	if (eighty(v))
		return sp.line != 0 || sp.repeat != 0 || line == sp.y;
	const int dist = line - sp.y;
	if (dist < 0 || dist >= (expy ? 42 : 21))
		return false;
	sp.line = expy ? dist / 2 : dist;
	sp.repeat = expy ? dist & 1 : 0;
	return true;
}

// Fetches sprite i's data line into the band's record, X-expanded where the
// sprite is, and moves its counters on.
void fetch_sprite_line(vic3_state *v, int i, int band_line)
{
	vic3_sprite &sp = v->sprites[i];
	const uint8_t bit = uint8_t(1 << i);
	const int base = fetch(v, v->videoaddr | 0x3f8 | i) * 64 + sp.line * 3;
	uint8_t *out = sp.bitmap[band_line];
	if (v->reg[0x1d] & bit)
	{
		// The multicolour table doubles whole pairs, the other single bits; using the wrong one
		// would change the pixel values. Three bytes become six, high byte first, because the
		// leftmost pixels are in the top bits.
		const uint16_t *expand = (v->reg[0x1c] & bit) ? v->expandx_multi : v->expandx;
		for (int k = 0; k < 3; k++)
		{
			const uint16_t e = expand[fetch(v, base + k)];
			out[2 * k] = uint8_t(e >> 8);
			out[2 * k + 1] = uint8_t(e);
		}
	}
	else
		for (int k = 0; k < 3; k++)
			out[k] = fetch(v, base + k);
	sp.paintedline[band_line] = 1;
	// Changes the counters, so at 80 columns, where they are not recomputed, drawing the same line
	// twice would skip sprite data.
	if ((v->reg[0x17] & bit) && sp.repeat == 0)
		sp.repeat = 1;
	else
	{
		sp.repeat = 0;
		if (++sp.line >= 21)
			sp.line = 0;
	}
}

// The sprites of display line L, sprite 7 first so that sprite 0 ends on top.
void draw_sprites(vic3_state *v, int line, uint16_t *p, int left, int right)
{
	const uint8_t enabled = v->reg[0x15];
	if (line < 14 || line > v->sprite_last_line)
		return;
	// The records form a ring of eight lines; a sprite that is off or not on this line has its
	// slot marked unpainted, or it would show the state of eight lines ago.
	const int band_line = line & 7;
	if (enabled == 0)
	{
		for (vic3_sprite &sp : v->sprites)
			sp.paintedline[band_line] = 0;
		return;
	}
	// Occupancy holds one bit per sprite for each column and is valid for a single line.
	std::memset(v->occupancy, 0, sizeof(v->occupancy));
	bool background_hit = false;
	const int xmax = std::min({ right, v->sprite_max_x, OCC_WIDTH });
	for (int i = 7; i >= 0; i--)
	{
		const uint8_t bit = uint8_t(1 << i);
		vic3_sprite &sp = v->sprites[i];
		if (!(enabled & bit) || !sprite_on_line(v, i, line))
		{
			sp.paintedline[band_line] = 0;
			continue;
		}
		fetch_sprite_line(v, i, band_line);
		const uint8_t *data = sp.bitmap[band_line];
		const bool multi = (v->reg[0x1c] & bit) != 0;
		const bool behind = (v->reg[0x1b] & bit) != 0;
		// Entries 1 and 3 are shared by the sprites and set from registers 0x25 and 0x26; entry 2
		// is the sprite's own and has to be loaded for each one.
		v->spritemulti[2] = v->reg[0x27 + i] & 0x0f;
		const int width = (v->reg[0x1d] & bit) ? 48 : 24;
		for (int px = 0; px < width; px++)
		{
			int value;
			if (multi)
			{
				// Two neighbouring pixels read the same pair. For an X-expanded sprite the pairs
				// are already doubled in the data, so each pair covers four pixels.
				const int q = px & ~1;
				value = (data[q >> 3] >> (6 - (q & 6))) & 3;
			}
			else
				value = (data[px >> 3] >> (7 - (px & 7))) & 1 ? 2 : 0;
			if (value == 0)
				continue;
			const int x = sp.x + px;
			// Tested before the collisions, so pixels cut off here do not collide. It also keeps x
			// inside the occupancy array.
			if (x <= left || x >= xmax || x < 0)
				continue;
			const bool fg = foreground_at(v, line, x);
			if (fg)
			{
				v->reg[0x1f] |= bit;
				background_hit = true;
			}
			if (v->occupancy[x] != 0)
			{
				const uint8_t both = uint8_t(v->occupancy[x] | bit);
				// The interrupt is raised only when a bit is new in register 0x1E, not for each
				// overlapping pixel. If sprites 7 and 5 are already here and sprite 2 joins them,
				// the mask is 0xA4.
				if ((v->reg[0x1e] & both) != both)
				{
					v->reg[0x1e] |= both;
					set_interrupt(v, 4);
				}
			}
			// Marked even if the pixel is then hidden behind the foreground, so hidden sprites
			// still collide.
			v->occupancy[x] |= bit;
			if (!(behind && fg))
				p[x] = v->spritemulti[value];
		}
	}
	// Raised at most once per line, after the collision register holds the bits of all its
	// sprites.
	if (background_hit)
		set_interrupt(v, 2);
}

// Raster line R (display line R - 36, bitmap row R - 26).
void draw_line(vic3_state *v, int raster, int left, int right)
{
	if (bitplane_mode(v))
		return;
	const int line = raster - 36, row = line + 10;
	if (row < 0 || row >= v->bitmap->height)
		return;
	uint16_t *p = bitmap_addr16(v->bitmap, row, 0);
	// With this bit clear the line is blanked: no cells, sprites or collisions.
	if (!(v->reg[0x11] & 0x10))
	{
		if (eighty(v))
			fill(v, row, 0, v->bitmap->width - 1, 0);
		else
		{
			const int x0 = left - (pal(v) ? 50 : 47);
			fill(v, row, x0, x0 + (right - left) - 1, v->reg[0x20] & 0x0f);
		}
		return;
	}
	const bool window = line >= v->y_begin + 14 && line < v->y_end + 14 && line < ROWS;
	if (window)
	{
		// The order matters: the sprites read the foreground bits the cells have just recorded,
		// and the border covers both.
		draw_cells(v, line, p, left, right);
		draw_sprites(v, line, p, left, right);
	}
	draw_border(v, row, window);
}

void draw_lines(vic3_state *v, int first, int last)
{
	const int left = v->left_limit, right = right_limit(v);
	// At 80 columns the sprite counters carry over from line to line, so the frame end must
	// continue after the last line drawn and not repeat it. At 40 columns they are recomputed from
	// Y, and a repeat does no harm.
	if (eighty(v))
		v->lastline = first + 1;
	for (int r = first; r < last; r++)
	{
		// at 80 columns the lines above the display only rewind the sprites
		if (eighty(v) && r < 36)
			clear_sprite_counters(v);
		else
			draw_line(v, r, left, right);
	}
}

/* ----- bitplanes ----- */

// Eight pixels of picture line y from every enabled plane at byte offset n.
inline void draw_bitplane_cell(vic3_state *v, int x, int row, const int *plane_base, int n)
{
	if (row < 0 || row >= v->bitmap->height)
		return;
	running_machine *machine = v->screen->machine;
	// Planes that are off are not fetched and leave their bit of the pixel at 0. The plane number
	// is kept beside each byte, as it decides the bit.
	const uint8_t mask = v->reg[0x32];
	uint8_t bytes[8];
	int count = 0;
	uint8_t which[8];
	for (int j = 0; j < 8; j++)
		if (mask & (1 << j))
		{
			bytes[count] = uint8_t(v->intf.bitplane_fetch(machine, plane_base[j] + n));
			which[count++] = uint8_t(j);
		}
	uint16_t *p = bitmap_addr16(v->bitmap, row, x + v->cell_x);
	for (int px = 0; px < 8; px++)
	{
		// Plane j supplies bit j of the pen: planes 0 and 3 set and the others clear give pen 9.
		uint16_t index = 0;
		for (int k = 0; k < count; k++)
			index |= uint16_t(((bytes[k] >> (7 - px)) & 1) << which[k]);
		p[px] = index;
	}
}

void draw_bitplanes(vic3_state *v)
{
	const int columns = eighty(v) ? 640 : 320;
	int base_low[8], base_high[8];
	for (int j = 0; j < 8; j++)
	{
		// Odd planes lie 0x10000 above even ones. The low digit of the register picks the 4 KB
		// step of the first base, the high digit that of the second: 0xA2 for plane 1 gives
		// 0x12000 and 0x1A000.
		base_low[j] = 0x10000 * (j & 1) + (v->reg[0x33 + j] & 0x0f) * 0x1000;
		base_high[j] = 0x10000 * (j & 1) + (v->reg[0x33 + j] >> 4) * 0x1000;
	}
	int last_row;
	if (!four_hundred(v))
	{
		// The bytes run down the eight lines of a cell before moving to the next cell, as in a
		// character-based bitmap. The order of the loops is therefore the memory layout; 320
		// pixels use 8000 bytes per plane, 640 use 16000.
		int n = 0;
		for (int r = 0; r < 25; r++)
			for (int x = 0; x < columns; x += 8)
				for (int k = 0; k < 8; k++)
					draw_bitplane_cell(v, x, 8 * r + k + 14, base_low, n++);
		last_row = 214;
	}
	else
	{
		// One frame draws rows 14, 16 and so on from the low bases, the next rows 15, 17 and so on
		// from the high ones. The other half stays in the bitmap from the frame before, so the
		// bitmap must not be cleared in between.
		const bool even = v->interlace != 0;
		int n = 0;
		for (int y0 = 0; y0 < 400; y0 += 16)
			for (int x = 0; x < columns; x += 8)
				for (int k = 0; k < 16; k += 2)
					draw_bitplane_cell(v, x, y0 + k + (even ? 14 : 15), even ? base_low : base_high, n++);
		v->interlace ^= 1;
		last_row = 414;
	}
	const rectangle *vis = video_screen_get_visible_area(v->screen);
	const uint16_t c = v->reg[0x20] & 0x0f;
	const int right = v->cell_x + columns;
	// The visible area can reach below the bitmap's last row, and fill does not check the row.
	const int bottom = std::min(vis->max_y, v->bitmap->height - 1);
	for (int row = 0; row <= bottom; row++)
	{
		if (row < 14 || row >= last_row)
			fill(v, row, 0, vis->max_x, c);
		else
		{
			fill(v, row, 0, v->cell_x - 1, c);
			if (vis->max_x >= right)
				fill(v, row, right, vis->max_x, c);
		}
	}
}

/* ----- the frame end ----- */

// Background colour i (registers 0x21-0x24) into the colour tables that take it.
void set_background(vic3_state *v, int i, uint8_t data)
{
	// multi[3] is left alone because draw_cells sets it from the colour memory for each cell.
	const uint16_t c = data & 0x0f;
	v->colors[i] = c;
	if (i < 3)
		v->multi[i] = c;
	if (i == 0)
		v->mono[0] = v->bitmapmulti[0] = c;
}

void frame_end(vic3_state *v)
{
	running_machine *machine = v->screen->machine;
	v->rasterline = 0;
	// Palette writes are collected and applied once per frame. The low four bits of a component
	// become the high four of the colour: 0x0B gives 0xB0, and so does 0x1B.
	if (v->palette_dirty)
	{
		for (int i = 0; i < 256; i++)
			palette_set_entry_color(machine->palette, uint32_t(i),
			                        0xff000000u | uint32_t((v->palette_red[i] << 4) & 0xff) << 16 |
			                            uint32_t((v->palette_green[i] << 4) & 0xff) << 8 |
			                            uint32_t((v->palette_blue[i] << 4) & 0xff));
		v->palette_dirty = 0;
		v->spritemulti[1] = v->reg[0x25] & 0x0f;
		v->spritemulti[3] = v->reg[0x26] & 0x0f;
		for (int i = 0; i < 4; i++)
			set_background(v, i, v->reg[0x21 + i]);
	}
	const int columns = eighty(v) ? 640 : 320, rows = four_hundred(v) ? 400 : 200;
	// The visible area is set only when the picture size changes. At 320 pixels outside PAL it
	// spans columns 81-416.
	if (columns != v->columns || rows != v->rows)
	{
		v->columns = columns;
		v->rows = rows;
		if (!pal(v))
			video_screen_set_visarea(v->screen, 81, columns + 96, 24, rows == 400 ? 439 : 239);
		else
			video_screen_set_visarea(v->screen, 82, columns + 97, 48, rows == 400 ? 463 : 263);
	}
	if (bitplane_mode(v))
		draw_bitplanes(v);
	else if (v->on)
		draw_lines(v, v->lastline, v->lines);
	// The next frame must begin with idle sprites; at 80 columns a half-shown sprite would
	// otherwise carry on at the top.
	clear_sprite_counters(v);
	v->lastline = 0;
	// The parameter 1 is what lightpen_timeout checks for before it reads the position.
	if (v->intf.lightpen_button(machine))
		timer_call_once(machine, attotime_zero, v, 1, lightpen_timeout, __FILE__, __LINE__, "vic3_timer_timeout");
}

inline void sprite_x(vic3_state *v, int i)
{
	// A nine-bit position from two registers, so a write to either has to come through here.
	// Sprite 1 with 0x20 in its register and its high bit set is at 32 + 256 + 72 = 360 outside
	// PAL.
	v->sprites[i].x = v->reg[2 * i] + ((v->reg[0x10] >> i) & 1) * 256 + v->sprite_x_offset;
}

/* ----- device ----- */

void vic3_start(running_device *device)
{
	vic3_state *v = get_safe_token(device);
	running_machine *machine = device->machine;
	// The configuration is copied, and later code reads the callbacks from this copy.
	v->intf = *static_cast<const vic3_interface *>(device->baseconfig->static_config);
	v->type = v->intf.type;
	v->cpu = machine_find_device(machine, v->intf.cpu_tag);
	v->screen = machine_find_device(machine, v->intf.screen_tag);
	if (v->cpu == nullptr || v->screen == nullptr)
		throw_fatalerror("VIC-III: unable to locate its screen or CPU\n");
	v->bitmap = resource_pool_alloc<bitmap_t>(machine, __FILE__, __LINE__, video_screen_get_width(v->screen),
	                                          video_screen_get_height(v->screen), BITMAP_FORMAT_INDEXED16, 0, 0);
	v->cell_x = pal(v) ? 91 : 96;
	v->left_limit = pal(v) ? 82 : 81;
	v->right_offset = pal(v) ? 97 : 96;
	v->sprite_x_offset = pal(v) ? 67 : 72;
	v->sprite_max_x = pal(v) ? 453 : 465;
	v->sprite_last_line = pal(v) ? 297 : 248;
	// Three lookup tables by pattern byte. For 0x1B, the pairs 00 01 10 11, the foreground is 0x0F
	// and the doubled pairs are 0x05AF; doubling the single bits of 0x81 gives 0xC003.
	for (int b = 0; b < 256; b++)
	{
		uint8_t f = 0;
		uint16_t e = 0, m = 0;
		for (int k = 0; k < 4; k++)
		{
			const int pair = (b >> (2 * k)) & 3;
			if (pair & 2)
				f |= uint8_t(3 << (2 * k));
			m |= uint16_t((pair | (pair << 2)) << (4 * k));
		}
		for (int k = 0; k < 8; k++)
			if (b & (1 << k))
				e |= uint16_t(3 << (2 * k));
		v->foreground[b] = f;
		v->expandx[b] = e;
		v->expandx_multi[b] = m;
	}
	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	// Size and count must match the field behind each pointer. The two expansion tables are left
	// out because the loop above builds them, screen_rows and occupancy because they are rewritten
	// on a line before the sprites read them.
	const struct { const char *name; void *field; uint32_t size, count; } entries[] = {
		{ "vic3->reg", v->reg, 1, 0x80 },
		{ "vic3->on", &v->on, 4, 1 },
		{ "vic3->lines", &v->lines, 4, 1 },
		{ "vic3->chargenaddr", &v->chargenaddr, 2, 1 },
		{ "vic3->videoaddr", &v->videoaddr, 2, 1 },
		{ "vic3->bitmapaddr", &v->bitmapaddr, 2, 1 },
		{ "vic3->x_begin", &v->x_begin, 4, 1 },
		{ "vic3->x_end", &v->x_end, 4, 1 },
		{ "vic3->y_begin", &v->y_begin, 4, 1 },
		{ "vic3->y_end", &v->y_end, 4, 1 },
		{ "vic3->c64_bitmap", v->c64_bitmap, 2, 2 },
		{ "vic3->bitmapmulti", v->bitmapmulti, 2, 4 },
		{ "vic3->mono", v->mono, 2, 2 },
		{ "vic3->multi", v->multi, 2, 4 },
		{ "vic3->ecmcolor", v->ecmcolor, 2, 2 },
		{ "vic3->colors", v->colors, 2, 4 },
		{ "vic3->spritemulti", v->spritemulti, 2, 4 },
		{ "vic3->lastline", &v->lastline, 4, 1 },
		{ "vic3->rasterline", &v->rasterline, 4, 1 },
		{ "vic3->interlace", &v->interlace, 4, 1 },
		{ "vic3->columns", &v->columns, 4, 1 },
		{ "vic3->rows", &v->rows, 4, 1 },
		{ "vic3->shift", v->shift, 1, ROWS },
		{ "vic3->foreground", v->foreground, 1, 256 },
		{ "vic3->multi_collision", v->multi_collision, 1, 256 },
		{ "vic3->palette_red", v->palette_red, 1, 256 },
		{ "vic3->palette_green", v->palette_green, 1, 256 },
		{ "vic3->palette_blue", v->palette_blue, 1, 256 },
		{ "vic3->palette_dirty", &v->palette_dirty, 4, 1 },
	};
	for (const auto &e : entries)
		state_register_entry(machine, module, tag, 0, e.name, e.field, e.size, e.count, __FILE__, __LINE__);
	static const char *const bitmap_names[8] = {
		"vic3->sprites[i].bitmap[0]", "vic3->sprites[i].bitmap[1]", "vic3->sprites[i].bitmap[2]",
		"vic3->sprites[i].bitmap[3]", "vic3->sprites[i].bitmap[4]", "vic3->sprites[i].bitmap[5]",
		"vic3->sprites[i].bitmap[6]", "vic3->sprites[i].bitmap[7]",
	};
	for (int i = 0; i < 8; i++)
	{
		vic3_sprite &sp = v->sprites[i];
		const struct { const char *name; void *field; uint32_t size, count; } sprite_entries[] = {
			{ "vic3->sprites[i].x", &sp.x, 4, 1 },
			{ "vic3->sprites[i].y", &sp.y, 4, 1 },
			{ "vic3->sprites[i].repeat", &sp.repeat, 4, 1 },
			{ "vic3->sprites[i].line", &sp.line, 4, 1 },
			{ "vic3->sprites[i].paintedline", sp.paintedline, 4, 8 },
		};
		// The eight sprites share the same names, so the index tells their entries apart.
		for (const auto &e : sprite_entries)
			state_register_entry(machine, module, tag, uint32_t(i), e.name, e.field, e.size, e.count, __FILE__, __LINE__);
		for (int k = 0; k < 8; k++)
			state_register_entry(machine, module, tag, uint32_t(i), bitmap_names[k], sp.bitmap[k], 1, 7, __FILE__,
			                     __LINE__);
	}
	state_register_bitmap(machine, module, tag, 0, "vic3->bitmap", v->bitmap, __FILE__, __LINE__);
	// the frame's lines are the standard's; the display window's edges are
	// the ones the control registers select (0 before they are written)
	state_require_match(machine, v->lines, "the vic3's lines per frame");
	state_require_range(machine, v->rasterline, 0, pal(v) ? 312 : 263, "the vic3's raster line");
	state_require_range(machine, v->lastline, 0, pal(v) ? 312 : 263, "the vic3's last line drawn");
	state_require_range(machine, v->x_begin, 0, 7, "the vic3's display window");
	state_require_range(machine, v->x_end, 0, 327, "the vic3's display window");
	state_require_range(machine, v->y_begin, 0, 4, "the vic3's display window");
	state_require_range(machine, v->y_end, 0, 200, "the vic3's display window");
	// the pens drawn are entries of the 256-colour palette
	state_require_range(machine, v->c64_bitmap, 0, 0xff, "the vic3's colours");
	state_require_range(machine, v->bitmapmulti, 0, 0xff, "the vic3's colours");
	state_require_range(machine, v->mono, 0, 0xff, "the vic3's colours");
	state_require_range(machine, v->multi, 0, 0xff, "the vic3's colours");
	state_require_range(machine, v->ecmcolor, 0, 0xff, "the vic3's colours");
	state_require_range(machine, v->colors, 0, 0xff, "the vic3's colours");
	state_require_range(machine, v->spritemulti, 0, 0xff, "the vic3's colours");
	for (vic3_sprite &sp : v->sprites)
	{
		// The upper bound is the largest nine-bit position plus the offset. The lower one is 0 and
		// not the offset, because a reset clears x without going through sprite_x.
		state_require_range(machine, sp.x, 0, 511 + v->sprite_x_offset, "the vic3's sprite position");
		state_require_range(machine, sp.y, -36, 255 - 36, "the vic3's sprite position");
	}
}

void vic3_reset(running_device *device)
{
	vic3_state *v = get_safe_token(device);
	// The registers are cleared directly and not through the port, so the values derived from them
	// have to be cleared one by one below. The lookup tables built at the start must survive and
	// are left out.
	std::memset(v->reg, 0, sizeof(v->reg));
	v->on = 1;
	v->interlace = 0;
	v->lines = pal(v) ? 312 : 263;
	v->columns = 640;
	v->rows = 200;
	std::memset(v->sprites, 0, sizeof(v->sprites));
	v->chargenaddr = v->videoaddr = v->bitmapaddr = 0;
	v->x_begin = v->x_end = v->y_begin = v->y_end = 0;
	std::memset(v->c64_bitmap, 0, sizeof(v->c64_bitmap));
	std::memset(v->bitmapmulti, 0, sizeof(v->bitmapmulti));
	std::memset(v->mono, 0, sizeof(v->mono));
	std::memset(v->multi, 0, sizeof(v->multi));
	std::memset(v->ecmcolor, 0, sizeof(v->ecmcolor));
	std::memset(v->colors, 0, sizeof(v->colors));
	std::memset(v->spritemulti, 0, sizeof(v->spritemulti));
	v->lastline = v->rasterline = 0;
	std::memset(v->shift, 0, sizeof(v->shift));
	std::memset(v->multi_collision, 0, sizeof(v->multi_collision));
	std::memset(v->palette_red, 0, sizeof(v->palette_red));
	std::memset(v->palette_green, 0, sizeof(v->palette_green));
	std::memset(v->palette_blue, 0, sizeof(v->palette_blue));
	v->palette_dirty = 0;
}

} // anonymous namespace

uint8_t vic3_port_r(running_device *device, uint32_t offset)
{
	vic3_state *v = get_safe_token(device);
	offset &= 0x7f;
	uint8_t value;
	// The shared helper answers first and needs the current raster line; what it does not handle
	// is read from the register array, apart from 0x40-0x47, which read 0.
	if (vic_read_common(v->reg, offset, v->rasterline, &value, vic3_irq_out{ v }))
		return value;
	return (offset >= 0x40 && offset <= 0x47) ? 0 : v->reg[offset];
}

void vic3_port_w(running_device *device, uint32_t offset, uint8_t data)
{
	vic3_state *v = get_safe_token(device);
	offset &= 0x7f;
	if (offset < 0x10)
	{
		v->reg[offset] = data;
		// Odd offsets are Y positions, even ones the low eight bits of X. Taking off 36 turns a
		// raster line into a display line, so Y can be negative.
		if (offset & 1)
			v->sprites[offset / 2].y = data - 36;
		else
			sprite_x(v, int(offset / 2));
		return;
	}
	switch (offset)
	{
		case 0x10:
			v->reg[0x10] = data;
			// The register holds the ninth X bit of all eight sprites, so each position is
			// recomputed.
			for (int i = 0; i < 8; i++)
				sprite_x(v, i);
			break;
		case 0x11:
			v->reg[0x11] = data;
			v->y_begin = (data & 8) ? 0 : 4;
			v->y_end = (data & 8) ? 200 : 196;
			break;
		case 0x16:
			v->reg[0x16] = data;
			v->x_begin = data & 7;
			v->x_end = (data & 7) + 320;
			break;
		case 0x18:
			v->reg[0x18] = data;
			// Example: 0x14 puts the screen at 0x0400 and the characters at 0x1000. The bitmap
			// base is the 0x2000 bit of the character address, which is how draw_cells takes it.
			v->videoaddr = uint16_t((data & 0xf0) << 6);
			v->chargenaddr = uint16_t((data & 0x0e) << 10);
			v->bitmapaddr = uint16_t((data & 0x08) << 10);
			break;
		case 0x19:
			// The data is a mask of interrupts to clear and is not stored as the register's value.
			vic_clear_interrupt(v->reg, data & 0x0f, vic3_irq_out{ v });
			break;
		case 0x1a:
			vic_write_enables(v->reg, data, vic3_irq_out{ v });
			break;
		case 0x21: case 0x22: case 0x23: case 0x24:
			v->reg[offset] = data;
			set_background(v, int(offset - 0x21), data);
			break;
		case 0x25: case 0x26:
			v->reg[offset] = data;
			v->spritemulti[offset == 0x25 ? 1 : 3] = data & 0x0f;
			break;
		case 0x30:
			v->reg[0x30] = data;
			if (v->intf.reg30_changed != nullptr)
				v->intf.reg30_changed(device->machine, data);
			break;
		case 0x31:
			v->reg[0x31] = data;
			// Bit 6 switches the CPU between its full clock and two sevenths of it.
			cpu_change_clock_scale(v->cpu, (data & 0x40) ? 1.0 : 0.2857142857142857);
			break;
		case 0x40: case 0x41: case 0x42: case 0x43: case 0x44: case 0x45: case 0x46: case 0x47:
			break;
		// The remaining registers need no derived values; the drawing code reads them from the
		// array, so a change shows from the next line drawn.
		default:
			v->reg[offset] = data;
			break;
	}
}

void vic3_palette_w(running_device *device, uint32_t offset, uint8_t data)
{
	vic3_state *v = get_safe_token(device);
	// Three tables of 256 bytes, red, green and blue. Offsets from 0x300 are ignored and do not
	// mark the palette; a change becomes visible at the next frame end.
	if (offset < 0x100)
		v->palette_red[offset] = data;
	else if (offset < 0x200)
		v->palette_green[offset & 0xff] = data;
	else if (offset < 0x300)
		v->palette_blue[offset & 0xff] = data;
	else
		return;
	v->palette_dirty = 1;
}

void vic3_raster_step(running_device *device)
{
	vic3_state *v = get_safe_token(device);
	if (++v->rasterline >= v->lines)
		frame_end(v);
	if (((v->reg[0x11] & 0x80) << 1 | v->reg[0x12]) == v->rasterline)
		set_interrupt(v, 1);
	const bool drawn = pal(v) ? v->rasterline <= 283 : (v->rasterline >= 34 && v->rasterline <= 268);
	// Draws the line just finished, not the one beginning, so register writes made during a line
	// still count for it.
	if (v->on && drawn)
		draw_lines(v, v->rasterline - 1, v->rasterline);
}

uint32_t vic3_video_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect)
{
	// Copies the finished picture without flip or offset. The drawing is done in the raster steps
	// and at the frame end, so this may be called without changing the chip's state.
	bitmap_copy_flip_scroll(bitmap, get_safe_token(device)->bitmap, 0, 0, 0, 0, cliprect);
	return 0;
}

void vic3_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		// The size of the block that get_safe_token casts to the state.
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(vic3_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(vic3_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(vic3_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "4567 VIC III"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "4567 VIC III"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/video/vic4567"); break;
	}
}
