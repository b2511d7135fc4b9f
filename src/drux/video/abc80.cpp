// abc80.cpp - the ABC 80's display: 40 x 24 cells of 6 x 10 pixels from the
// 1 KB screen at 0x7C00, white on black. Each row starts with the text set;
// 0x17 switches the rest of the row to the graphics set and 0x07 back, the
// control code itself drawn from the set it selects. Characters with bit 7
// swap to black on white while the 0.32 s blink phase is on. The cells are
// evaluated row by row, left to right, which is what lets a control code
// act on the rest of its row.
#include "drux/drivers/abc80.h"

#include "emu/drawgfx.h"
#include "emu/emupal.h"
#include "emu/tilemap.h"
#include "emu/memory.h"
#include "emu/state.h"
#include "emu/video.h"
#include "lib/util/bitmap.h"
#include "lib/util/palette.h"

namespace {

constexpr int COLUMNS = 40, ROWS = 24, CELL_W = 6, CELL_H = 10;
constexpr int LEFT = 36, TOP = 23;
constexpr int GRAPHICS_SET = 0x500;

// 6 x 10 from bits 7-2 of each row byte, 128 characters a set.
const gfx_layout abc80_charlayout = {
	6, 10, 128, 1, { 0 },
	{ 0, 1, 2, 3, 4, 5 },
	{ 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8, 8 * 8, 9 * 8 },
	10 * 8, nullptr, nullptr
};

uint32_t abc80_tilemap_scan(uint32_t col, uint32_t row, uint32_t, uint32_t)
{
	return uint32_t(abc80_cell_offset(int(col), int(row)));
}

// The cell as the screen update draws it: the row's control codes up to
// this column give the set, whatever order the tiles are asked in.
void abc80_get_tile_info(running_machine *machine, tile_data *tileinfo, uint32_t tile_index, void *)
{
	const abc80_state *s = abc80_get_state(machine);
	const int row = abc80_offset_row(int(tile_index)), column = int(tile_index & 0x7f) % COLUMNS;
	int bank = 0;
	for (int k = 0; k <= column; k++)
	{
		const int c = s->video_ram[abc80_cell_offset(k, row) & 0x3ff] & 0x7f;
		if (c == 0x07)
			bank = 0;
		else if (c == 0x17)
			bank = 1;
	}
	const uint8_t b = s->video_ram[tile_index & 0x3ff];
	tile_info_set(machine, tileinfo, bank, b & 0x7f, (s->blink && (b & 0x80)) ? 1 : 0, 0);
}

} // namespace

const gfx_decode_entry abc80_gfxdecode[] = { { "chargen", 0, &abc80_charlayout, 0, 2, 0, 0 },
	                                         { "chargen", GRAPHICS_SET, &abc80_charlayout, 0, 2, 0, 0 },
	                                         { nullptr, 0, nullptr, 0, 0, 0, 0 } };

void abc80_palette_init(running_machine *machine, const uint8_t *)
{
	// pens 0-1: white on black, 2-3: black on white
	static const rgb_t pens[4] = { 0xff000000u, 0xffffffffu, 0xffffffffu, 0xff000000u };
	for (uint32_t pen = 0; pen < 4; pen++)
		palette_set_entry_color(machine->palette, pen, pens[pen]);
}

void abc80_video_start(running_machine *machine)
{
	abc80_state *s = abc80_get_state(machine);
	s->char_rom = memory_region_base(machine, "chargen");
	s->hsync_prom = memory_region_base(machine, "hsync");
	s->vsync_prom = memory_region_base(machine, "vsync");
	s->line_prom = memory_region_base(machine, "line");
	s->attr_prom = memory_region_base(machine, "attr");
	s->tx_tilemap = tilemap_create(machine, abc80_get_tile_info, abc80_tilemap_scan, CELL_W, CELL_H, COLUMNS, ROWS);
	tilemap_set_scrolldx(s->tx_tilemap, LEFT, LEFT);
	tilemap_set_scrolldy(s->tx_tilemap, TOP, TOP);
	state_register_entry(machine, "globals", nullptr, 0, "state->blink", &s->blink, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "state->char_bank", &s->char_bank, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "state->char_row", &s->char_row, 4, 1, __FILE__, __LINE__);
}

void abc80_blink_tick(running_device *timer, void *, int32_t)
{
	abc80_state *s = abc80_get_state(timer->machine);
	s->blink = !s->blink;
}

uint32_t abc80_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	abc80_state *s = abc80_get_state(screen->machine);
	tilemap_mark_all_tiles_dirty(s->tx_tilemap);
	bitmap_fill_rect(bitmap, cliprect, 0);
	for (int row = 0; row < ROWS; row++)
	{
		const int y0 = TOP + row * CELL_H;
		for (int column = 0; column < COLUMNS; column++)
		{
			const int offset = abc80_cell_offset(column, row);
			const uint8_t b = s->video_ram[offset];
			const int r = abc80_offset_row(offset);
			if (r != s->char_row)
			{
				s->char_bank = 0;
				s->char_row = r;
			}
			const int c = b & 0x7f;
			if (c == 0x07)
				s->char_bank = 0;
			else if (c == 0x17)
				s->char_bank = 1;
			const uint8_t *glyph = s->char_rom + (s->char_bank ? GRAPHICS_SET : 0) + c * CELL_H;
			const uint16_t pen0 = (s->blink && (b & 0x80)) ? 2 : 0;
			const int x0 = LEFT + column * CELL_W;
			for (int line = 0; line < CELL_H; line++)
			{
				const int y = y0 + line;
				if (y < cliprect->min_y || y > cliprect->max_y)
					continue;
				uint16_t *dst = bitmap_addr16(bitmap, y, 0);
				const uint8_t bits = glyph[line];
				for (int k = 0; k < CELL_W; k++)
				{
					const int x = x0 + k;
					if (x >= cliprect->min_x && x <= cliprect->max_x)
						dst[x] = uint16_t(pen0 + ((bits >> (7 - k)) & 1));
				}
			}
		}
	}
	return 0;
}
