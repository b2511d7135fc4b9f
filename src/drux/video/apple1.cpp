// apple1.cpp - the Apple I's terminal: 40 x 24 characters fed one at a time,
// a blinking cursor showing character 0, and scrolling, over a tile map
// drawn through the character ROM "gfx1".
#include "drux/drivers/apple1.h"

#include "emu/drawgfx.h"
#include "emu/timer.h"
#include "emu/video.h"

namespace {

const int BLANK = 0x20;
const int CELLS = APPLE1_COLUMNS * APPLE1_ROWS;

void set_cell(apple1_terminal &t, int index, uint16_t value)
{
	if (t.cells[index] != value)
	{
		t.cells[index] = value;
		tilemap_mark_tile_dirty(t.tilemap, uint32_t(index));
	}
}

void move_cursor(apple1_terminal &t, int index)
{
	if (t.cursor >= 0)
		tilemap_mark_tile_dirty(t.tilemap, uint32_t(t.cursor));
	t.cursor = index;
	tilemap_mark_tile_dirty(t.tilemap, uint32_t(index));
}

void new_line(apple1_terminal &t)
{
	const int row = t.cursor / APPLE1_COLUMNS;
	if (row < APPLE1_ROWS - 1)
	{
		move_cursor(t, (row + 1) * APPLE1_COLUMNS);
		return;
	}
	for (int i = 0; i < CELLS - APPLE1_COLUMNS; i++)
		set_cell(t, i, t.cells[i + APPLE1_COLUMNS]);
	for (int i = CELLS - APPLE1_COLUMNS; i < CELLS; i++)
		set_cell(t, i, BLANK);
	move_cursor(t, (APPLE1_ROWS - 1) * APPLE1_COLUMNS);
}

void apple1_tile_info(running_machine *machine, tile_data *tileinfo, uint32_t tile_index, void *)
{
	const apple1_terminal &t = apple1_get_state(machine)->terminal;
	uint32_t code = t.cells[tile_index] & 0xff;
	if (int(tile_index) == t.cursor && !t.cursor_hidden)
		code = 0;
	tile_info_set(machine, tileinfo, 0, code, 0, 0);
}

} // namespace

void apple1_video_start(running_machine *machine)
{
	apple1_terminal &t = apple1_get_state(machine)->terminal;
	t.tilemap = tilemap_create(machine, apple1_tile_info, tilemap_scan_rows, 7, 8, APPLE1_COLUMNS, APPLE1_ROWS);
	t.cursor = -1;
	t.cursor_hidden = false;
	for (uint16_t &cell : t.cells)
		cell = BLANK;
	tilemap_mark_all_tiles_dirty(t.tilemap);
	move_cursor(t, 0);
}

void apple1_terminal_clear(running_machine *machine)
{
	apple1_terminal &t = apple1_get_state(machine)->terminal;
	move_cursor(t, 0);
	for (uint16_t &cell : t.cells)
		cell = BLANK;
	tilemap_mark_all_tiles_dirty(t.tilemap);
}

// 0x20-0x3F keep their code, 0x40-0x7F fold onto 0x00-0x1F; CR starts a
// new line and the other control codes are ignored.
void apple1_terminal_output(running_machine *machine, uint8_t b)
{
	apple1_terminal &t = apple1_get_state(machine)->terminal;
	const int c = b & 0x7f;
	if (c == 0x0d)
	{
		new_line(t);
		return;
	}
	if (c < 0x20)
		return;
	set_cell(t, t.cursor, uint16_t(((b & 0x40) ? 0 : 0x20) | (b & 0x1f)));
	if ((t.cursor + 1) % APPLE1_COLUMNS == 0)
		new_line(t);
	else
		move_cursor(t, t.cursor + 1);
}

// The cursor blinks in a 0.52 s cycle: shown for two thirds, hidden for one.
uint32_t apple1_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	apple1_terminal &t = apple1_get_state(screen->machine)->terminal;
	const double now = attotime_to_double(timer_current_time(screen->machine));
	const bool hidden = int64_t(now / 0.17333333333333334) % 3 == 2;
	if (hidden != t.cursor_hidden)
	{
		t.cursor_hidden = hidden;
		if (t.cursor >= 0)
			tilemap_mark_tile_dirty(t.tilemap, uint32_t(t.cursor));
	}
	tilemap_draw_primask(bitmap, cliprect, t.tilemap, 0, 0, 0xff);
	return 0;
}
