// cgenie.cpp - the Colour Genie's 6845-style register file, placed on the
// screen by two offsets only, the text and graphics cells, the cursor, and
// the "TV set" picture: the cells drawn twice and the second copy laid one
// pixel to the right over the first.
#include "drux/drivers/cgenie.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/emupal.h"
#include "emu/video.h"
#include "lib/util/palette.h"

#include <algorithm>

namespace {

// Draws the character screen from a set of sixteen registers, video RAM and colour RAM. Register
// writes store a value and, where it matters, recompute the two screen offsets that draw_cells
// later adds to every cell. The update either draws the cells once straight into the screen's
// bitmap, or draws them into two work bitmaps with different pens and merges those. The pen
// numbers used in drawing must agree with the palette laid out by set_pens, and the work bitmaps
// must exist before the first update.
cgenie_state *state_of(address_space *space) { return cgenie_get_state(space->machine); }

// Turns the timing registers into a picture position: off_x counts character columns, off_y scan
// lines. It runs when a register it reads changes, so the drawing code can use the stored results.
void compute_offsets(cgenie_state *s)
{
	const uint8_t *r = s->crtc;
	// With r[0] = 70 and r[2] = 54 the picture starts 2 columns, or 16 pixels, in. The result may
	// be negative; the cell clip then drops the columns off the left edge.
	s->off_x = r[2] != 0 ? int(r[0]) - 14 - int(r[2]) : -15;
	// With r[4] = 38, r[7] = 32, r[9] = 7 and r[5] = 0 this is 6 * 8 - 32 = 16 lines. The clamp
	// keeps the top from going above the screen.
	s->off_y = std::clamp(int(r[5]) + (int(r[4]) - int(r[7])) * (int(r[9]) + 1) - 32, 0, 128);
}

// Pens of the cell's picture: text colour code c has pens 2c (background)
// and 2c + 1; graphics colour code g pens 96 + 4g to 99 + 4g.
struct cell_pens
{
	uint16_t text_base;       // 2c
	uint16_t graphics_base;   // 96 + 4g
};

// Intersects two rectangles with inclusive edges. Where they don't meet, a minimum comes out above
// its maximum, which callers must test before drawing.
void cell_clip(const rectangle *clip, int x0, int y0, int x1, int y1, rectangle &out)
{
	out.min_x = std::max(x0, clip->min_x);
	out.max_x = std::min(x1, clip->max_x);
	out.min_y = std::max(y0, clip->min_y);
	out.max_y = std::min(y1, clip->max_y);
}

// An 8 x 8 one-bit glyph at (x, y), within the cell's clip.
void draw_text(bitmap_t *bitmap, const rectangle &clip, const uint8_t *glyph, int x, int y, uint16_t base)
{
	// A cell may be up to 16 lines high but a glyph has 8, so lines below the eighth keep the fill
	// colour and glyph is never read past its end.
	const int first = std::max(clip.min_y, y), last = std::min(clip.max_y, y + 7);
	// A cell not cut at the sides takes the short path with fixed columns; the other loop tests no
	// pixel outside the clip.
	const bool whole_rows = clip.min_x == x && clip.max_x == x + 7;
	for (int py = first; py <= last; py++)
	{
		const unsigned bits = glyph[py - y];
		uint16_t *dst = bitmap_addr16(bitmap, py, x);
		if (whole_rows)
		{
			for (int b = 0; b < 8; b++)
				dst[b] = uint16_t(base + ((bits >> (7 - b)) & 1));
			continue;
		}
		for (int px = clip.min_x; px <= clip.max_x; px++)
			dst[px - x] = uint16_t(base + ((bits >> (7 - (px - x))) & 1));
	}
}

// Four double-wide pixels of a graphics byte, the same on every row.
void draw_graphics(bitmap_t *bitmap, const rectangle &clip, uint8_t code, int x, int y, uint16_t base)
{
	for (int py = clip.min_y; py <= clip.max_y; py++)
	{
		// As with text, lines past the eighth of a tall cell are left alone.
		if (py - y > 7)
			continue;
		uint16_t *dst = bitmap_addr16(bitmap, py, 0);
		// The top two bits are the leftmost pair: code 0x1b gives base + 0, 1, 2 and 3, two pixels
		// each.
		for (int px = clip.min_x; px <= clip.max_x; px++)
			dst[px] = uint16_t(base + ((code >> (6 - 2 * ((px - x) >> 1))) & 3));
	}
}

// Glyphs 0-255 are the font ROM, 256-383 the font RAM behind it.
inline const uint8_t *glyph_of(const cgenie_state *s, uint32_t code) { return s->font_ram - 0x800 + 8 * (code % 0x180); }

// Every cell into the bitmap with the colour-code offsets of one picture.
void draw_cells(cgenie_state *s, bitmap_t *bitmap, const rectangle *cliprect, int text_add, int graphics_code)
{
	const uint8_t *r = s->crtc;
	// If r[1] or r[6] is zero then cells is zero, and the division by columns in the loop is never
	// reached.
	const int columns = r[1], cells = r[6] * r[1], lines = r[9] + 1;
	const rectangle bounds = { 0, bitmap->width - 1, 0, bitmap->height - 1 };
	rectangle clip;
	cell_clip(cliprect, bounds.min_x, bounds.min_y, bounds.max_x, bounds.max_y, clip);
	// Register writes hold the high bytes to six bits, so both are 14-bit addresses and cursor_at
	// can be compared with the masked offset.
	const uint32_t start = uint32_t((r[12] << 8) | r[13]), cursor_at = uint32_t((r[14] << 8) | r[15]);
	for (int i = 0; i < cells; i++)
	{
		const uint32_t a = start + uint32_t(i);
		// The display wraps within 16K: the cell after 0x3fff comes from 0.
		const uint32_t offset = a & 0x3fff;
		const int x = (i % columns + s->off_x) * 8, y = (i / columns) * lines + s->off_y;
		rectangle cell;
		cell_clip(&clip, x, y, x + 7, y + r[9], cell);
		// Colour RAM is 1K and repeats, so cells 0x400 apart share a colour.
		const uint8_t colour = s->colour_ram[a & 0x3ff];
		if (cell.min_x <= cell.max_x && cell.min_y <= cell.max_y)
		{
			// In text mode the top two bits of the code pick one of four glyph offsets: code 0x85
			// adds glyph_bank[2].
			const uint8_t code = s->video_ram[offset];
			if (s->graphics_mode)
				draw_graphics(bitmap, cell, code, x, y, uint16_t(96 + 4 * graphics_code));
			else
				draw_text(bitmap, cell, glyph_of(s, code + s->glyph_bank[code >> 6]), x, y,
				          uint16_t(2 * (colour + text_add)));
		}
		// Tested even for a cell outside the clip, so the blink count goes on when the cursor
		// can't be seen.
		if (offset != cursor_at)
			continue;
		bool shown;
		switch (r[10] & 0x60)
		{
			case 0x20: shown = false; break;
			case 0x60: shown = true; break;
			// Both remaining modes blink on bit 3 of a counter stepped whenever the cursor's cell
			// is met: eight steps off, eight on.
			default: shown = (++s->cursor_phase & 0x08) != 0; break;
		}
		if (!shown)
			continue;
		// The cursor runs from line r[10] & 15 to line r[11] & 15 of the cell. An end above the
		// start leaves an empty rectangle and draws nothing.
		const int top = y + (r[10] & 0x0f);
		rectangle cursor;
		cell_clip(&clip, x, top, x + 7, y + (r[11] & 0x0f), cursor);
		if (cursor.min_x <= cursor.max_x && cursor.min_y <= cursor.max_y)
			draw_text(bitmap, cursor, glyph_of(s, 0x7f), x, top, uint16_t(2 * (colour + text_add)));
	}
}

// The bitmaps come from bitmap_create and so are destroyed here at machine exit; the pointers are
// cleared to leave none dangling.
void free_bitmaps(running_machine *machine)
{
	cgenie_state *s = cgenie_get_state(machine);
	bitmap_destroy(s->work_bitmap);
	bitmap_destroy(s->dly_bitmap);
	s->work_bitmap = s->dly_bitmap = nullptr;
}

// Expects 49 colours: entry 0 is the shared background, and text colour k takes entry k + 1, up to
// 48.
void set_pens(running_machine *machine, const uint32_t *colours)
{
	for (int k = 0; k < 48; k++)
	{
		palette_set_entry_color(machine->palette, uint32_t(2 * k), 0xff000000u | colours[0]);
		palette_set_entry_color(machine->palette, uint32_t(2 * k + 1), 0xff000000u | colours[k + 1]);
	}
	// Three sets of four for graphics codes 0, 1 and 2. The later sets use the same entries plus
	// 16 and plus 32, matching the text colours of the two TV pictures.
	static const uint8_t graphics[12] = { 0, 9, 7, 6, 0, 25, 23, 22, 0, 41, 39, 38 };
	for (int n = 0; n < 12; n++)
		palette_set_entry_color(machine->palette, uint32_t(96 + n), 0xff000000u | colours[graphics[n]]);
}

} // anonymous namespace

/* ----- the register file ----- */

uint8_t cgenie_index_r(address_space *space, offs_t) { return state_of(space)->crtc_index; }

// The mask keeps the index within the sixteen registers for both the read and the write.
void cgenie_index_w(address_space *space, offs_t, uint8_t data) { state_of(space)->crtc_index = data & 0x0f; }

uint8_t cgenie_register_r(address_space *space, offs_t)
{
	cgenie_state *s = state_of(space);
	return s->crtc[s->crtc_index];
}

void cgenie_register_w(address_space *space, offs_t, uint8_t data)
{
	cgenie_state *s = state_of(space);
	const uint8_t index = s->crtc_index;
	switch (index)
	{
		// Keeps a cell to between 1 and 16 lines.
		case 9: data &= 0x0f; break;
		case 12: case 14: data &= 0x3f; break;
		default: break;
	}
	const bool changed = s->crtc[index] != data;
	s->crtc[index] = data;
	// This list must name every register compute_offsets reads, or the picture would stay where it
	// was after a write.
	if (changed && (index == 0 || index == 2 || index == 4 || index == 5 || index == 7 || index == 9))
		compute_offsets(s);
}

void cgenie_set_graphics_mode(running_machine *machine, int flag)
{
	cgenie_get_state(machine)->graphics_mode = flag != 0;
}

/* ----- the screen ----- */

void video_start_cgenie(running_machine *machine)
{
	cgenie_state *s = cgenie_get_state(machine);
	const int width = video_screen_get_width(machine->primary_screen);
	const int height = video_screen_get_height(machine->primary_screen);
	s->work_bitmap = bitmap_create(width, height, BITMAP_FORMAT_INDEXED16);
	s->dly_bitmap = bitmap_create(width, height, BITMAP_FORMAT_INDEXED16);
	add_exit_callback(machine, free_bitmaps);
}

uint32_t video_update_cgenie(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	running_machine *machine = screen->machine;
	cgenie_state *s = cgenie_get_state(machine);
	const uint32_t black = palette_get_black_pen(machine);
	if (s->accuracy_switch == 0)
	{
		// Cells cover part of the screen at most, so whatever they leave must be blanked first.
		bitmap_fill_rect(bitmap, cliprect, black);
		if (s->crtc[1] != 0 && s->crtc[6] != 0)
			draw_cells(s, bitmap, cliprect, 0, 0);
		return 0;
	}
	bitmap_fill_rect(s->work_bitmap, cliprect, black);
	bitmap_fill_rect(s->dly_bitmap, cliprect, black);
	if (s->crtc[1] != 0 && s->crtc[6] != 0)
	{
		// Colour code 0 thus uses colour entry 17 in the first picture and 33 in the second;
		// graphics use pens 100-103 and 104-107.
		draw_cells(s, s->work_bitmap, cliprect, 16, 1);
		draw_cells(s, s->dly_bitmap, cliprect, 32, 2);
	}
	const int max_x = std::min(cliprect->max_x, bitmap->width - 1), max_y = std::min(cliprect->max_y, bitmap->height - 1);
	for (int y = cliprect->min_y; y <= max_y; y++)
	{
		const uint16_t *work = bitmap_addr16(s->work_bitmap, y, 0), *dly = bitmap_addr16(s->dly_bitmap, y, 0);
		uint16_t *dst = bitmap_addr16(bitmap, y, 0);
		for (int x = cliprect->min_x; x <= max_x; x++)
		{
			dst[x] = work[x];
			// The second picture wins wherever its left neighbour is not pen 0. Column 0 has no
			// such neighbour and keeps the first picture.
			if (x > 0 && dly[x - 1] != 0)
				dst[x] = dly[x - 1];
		}
	}
	return 0;
}

/* ----- palettes and graphics elements ----- */

// Colours 17-48, the same on both systems.
#define CGENIE_TV_COLOURS                                                                                          \
	0x6e6e6e, 0x50b0b0, 0xc85050, 0xaeaeae, 0xbebe50, 0x50c050, 0xa49050, 0xcece50, 0x5050b0, 0x5080ce,            \
		0xc8509c, 0x9c50c8, 0x8e8e8e, 0x50cece, 0xc450c4, 0xcecece, 0x7e7e7e, 0x60c0c0, 0xd86060, 0xbebebe,        \
		0xcece60, 0x60d060, 0xb4a060, 0xdede60, 0x6060c0, 0x6090de, 0xd860ac, 0xac60d8, 0x9e9e9e, 0x60dede,        \
		0xd460d4, 0xdedede

// Entry 0 is the background, 1-16 serve the plain picture, and the macro supplies the other 32.
const uint32_t cgenie_colours[49] = { 0x000000, 0x5e5e5e, 0x11ffea, 0xff005e, 0xeaeaea, 0xfff900, 0x6eff00,
	                                  0xff5200, 0xeaff00, 0x0248ff, 0x8ed4ff, 0xff12ff, 0x8843ff, 0x8c8c8c,
	                                  0x00fb8c, 0xd200ff, 0xffffff, CGENIE_TV_COLOURS };
const uint32_t cgenienz_colours[49] = { 0x000000, 0xffffff, 0x12ffff, 0xff6fff, 0x3177ff, 0xffcb00, 0x6eff00,
	                                    0xff5200, 0x5e5e5e, 0xeaeaea, 0x00ffdd, 0xd200ff, 0x0248ff, 0xfff900,
	                                    0x00da00, 0xff2200, 0x000000, CGENIE_TV_COLOURS };

#undef CGENIE_TV_COLOURS

void palette_init_cgenie(running_machine *machine, const uint8_t *) { set_pens(machine, cgenie_colours); }
void palette_init_cgenienz(running_machine *machine, const uint8_t *) { set_pens(machine, cgenienz_colours); }

static const gfx_layout cgenie_charlayout = {
	8, 8, 384, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 }, { 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8 }, 8 * 8,
	nullptr, nullptr
};

// Each bit offset appears twice, which makes four two-bit pixels fill the eight columns as
// draw_graphics does.
static const gfx_layout cgenie_gfxlayout = {
	8, 8, 256, 2, { 0, 1 }, { 0, 0, 2, 2, 4, 4, 6, 6 }, { 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8 }, 8 * 8,
	nullptr, nullptr
};

const gfx_decode_entry cgenie_gfxdecode[] = { { "gfx1", 0, &cgenie_charlayout, 0, 48, 0, 0 },
	                                          { "gfx2", 0, &cgenie_gfxlayout, 96, 12, 0, 0 },
	                                          { nullptr, 0, nullptr, 0, 0, 0, 0 } };
