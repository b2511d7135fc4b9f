// uigfx.h - the graphics viewer: a UI handler that shows the machine's
// palette (or colour table), its decoded graphics sets and its tilemaps
// over the running machine, navigated with the UI keys.
#pragma once

#include "emu/logonce.h"

#include <cstdint>

class running_machine;
struct _render_container;
struct bitmap_t;
struct _render_texture;

// What the viewer shows; kept while the machine runs, reset at its start.
struct ui_gfx_state
{
	uint8_t          mode;           // 0 palette, 1 graphics sets, 2 tilemaps
	uint8_t          bitmap_dirty;
	bitmap_t *       bitmap;
	_render_texture *texture;

	struct
	{
		uint8_t which;               // 0 machine palette, 1 colour table
		int32_t offset;
		int32_t count;               // entries per row, and rows
	} palette;

	struct
	{
		uint8_t set;
		int32_t offset[32];
		int32_t color[32];
		int32_t count[32];           // elements per row
		uint8_t rotate[32];          // ORIENT_* flags
	} gfxset;

	struct
	{
		int32_t which;
		int32_t xoffs, yoffs;
		int32_t zoom;                // 0 automatic, else 1..8
		uint8_t rotate;
	} tilemap;

	log_once said;                   // a screen format the viewer cannot show
};

void ui_gfx_init(running_machine *machine);
// state: whether the machine was paused on entry; -1 ends the handler.
int32_t ui_gfx_ui_handler(running_machine *machine, _render_container *container, int32_t state);
const ui_gfx_state *ui_gfx_get_state();
