// abc80.h - the ABC 80's driver state, shared by the driver
// (drivers/abc80.cpp) and its display (video/abc80.cpp).
#pragma once

#include "emu/inptport.h"
#include "emu/machine.h"

#include <cstdint>

// The keyboard's codes by modifier (none, shift, control, both), row 0-6
// and bit 0-7; the ABC 800 family sends the same matrix.
extern const uint8_t abc80_keycodes[4][7][8];

// The keyboard rows "ROW0"-"ROW7", which the ABC 800 family shares.
INPUT_PORTS_EXTERN(abc80);

struct bitmap_t;
struct emu_timer;
struct rectangle;

struct abc80_state
{
	DRIVER_STATE_ALLOC(abc80_state)

	// keyboard
	int32_t key_data;      // the code last reported, 0 when none
	int32_t key_strobe;    // the current scan found a key
	int32_t z80pio_astb;   // the level last driven onto ASTB

	// display
	uint8_t *      video_ram;   // the 1 KB screen at 0x7C00
	int32_t        blink;
	int32_t        char_bank;   // 0 text, 1 graphics
	int32_t        char_row;    // the row whose characters were last evaluated
	const uint8_t *char_rom;    // region "chargen"
	const uint8_t *hsync_prom;
	const uint8_t *vsync_prom;
	const uint8_t *line_prom;
	const uint8_t *attr_prom;
	struct _tilemap_t *tx_tilemap;   // the cells for the graphics viewer

	running_device *pio;
	running_device *cassette;
	emu_timer *     key_clear_timer;   // "keyboard_data_clear", 50 ms after a release
};

inline abc80_state *abc80_get_state(running_machine *machine)
{
	return static_cast<abc80_state *>(machine->driver_data);
}

// Screen-memory offset of a character cell, and the row of an offset.
constexpr int abc80_cell_offset(int column, int row)
{
	return ((row & 7) << 7) + (row >> 3) * 40 + column;
}
constexpr int abc80_offset_row(int offset)
{
	return ((offset >> 7) & 7) | (((offset & 0x7f) / 40) << 3);
}

// Graphics slots 0 (text set) and 1 (graphics set) of region "chargen".
extern const struct gfx_decode_entry abc80_gfxdecode[];
void abc80_palette_init(running_machine *machine, const uint8_t *color_prom);
void abc80_video_start(running_machine *machine);
uint32_t abc80_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
void abc80_blink_tick(running_device *timer, void *ptr, int32_t param);
