// neogeo.h - the Neo-Geo video: 64 K words of video RAM behind three
// registers, up to 381 shrinkable, chainable 16-pixel sprite strips with tile
// auto-animation, the 40 x 32 fix layer over them, and the two banks of 4,096
// palette words turned into ARGB pens (with the dark bit and the darkening
// switch).
//
// The driver embeds a neogeo_video_state in its own state, sets the hooks
// below and calls these routines from its configuration and address map
// (all take the video state explicitly):
//   video start   neogeo_video_start(machine, v)   regions "sprites", "fixed",
//                 "fixedbios" and "zoomy" must be loaded by then
//   video reset   neogeo_video_reset(v)            arms the line and frame timers
//   video update  neogeo_video_update(v, bitmap, clip)   draws line clip->min_y
//   0x3C0000      neogeo_video_register_read / _write (word offsets 0-3 / 0-7)
//   0x400000      neogeo_paletteram_read / _write (word offsets 0-4095)
//   system control  neogeo_set_screen_dark, neogeo_set_palette_bank,
//                   neogeo_set_fixed_layer_source
//
// Screen: 384 x 264 ARGB, columns 30-349 and lines 16-239 shown; a timer at
// the start of every line updates the screen up to the line before, so each
// update call draws one line.
#pragma once

#include "emu/memory.h"

#include <cstdint>

class running_machine;
class running_device;
struct bitmap_t;
struct rectangle;
struct emu_timer;

constexpr uint32_t NEOGEO_VIDEORAM_WORDS = 0x10000;
constexpr uint32_t NEOGEO_PALETTE_WORDS = 0x1000;
constexpr int NEOGEO_MAX_SPRITES = 381;
constexpr int NEOGEO_SPRITES_PER_LINE = 96;
constexpr int NEOGEO_SCREEN_LINES = 264;
constexpr int NEOGEO_SCREEN_COLUMNS = 384;
constexpr int NEOGEO_FIRST_COLUMN = 30;   // bitmap column of sprite x = 0 and fix column 0

// The driver's side of the video registers. Unset hooks do nothing (the
// open-bus read then gives 0xFFFF).
struct neogeo_video_hooks
{
	// register 3: the display-position interrupt control (data & 0xF0)
	void (*set_display_position_interrupt_control)(running_machine *machine, uint16_t data);
	// registers 4 and 5: the two halves of the display counter
	void (*set_display_counter_high)(address_space *space, uint16_t data);
	void (*set_display_counter_low)(address_space *space, uint16_t data);
	// register 6: interrupt acknowledge
	void (*acknowledge_interrupts)(running_machine *machine, uint16_t data);
	// low-byte reads of the registers take the open-bus word (high byte cleared)
	uint16_t (*unmapped_r)(address_space *space, offs_t offset, uint16_t mem_mask);
};

struct neogeo_video_state
{
	neogeo_video_hooks hooks;   // set by the driver before video start

	// sprite graphics, one byte per pixel (256 bytes a tile), and the mask
	// of byte addresses into it
	uint8_t *sprite_gfx;
	uint32_t sprite_gfx_address_mask;

	uint16_t videoram[NEOGEO_VIDEORAM_WORDS];
	uint16_t palettes[2][NEOGEO_PALETTE_WORDS];
	uint32_t pens[NEOGEO_PALETTE_WORDS];   // ARGB of the selected bank
	uint8_t palette_bank;
	uint8_t screen_dark;

	uint16_t videoram_read_buffer;
	uint16_t videoram_modulo;
	uint16_t videoram_offset;

	uint8_t fixed_layer_source;   // 0: "fixedbios", 1: "fixed"
	uint8_t auto_animation_speed;
	uint8_t auto_animation_disabled;
	uint8_t auto_animation_counter;
	uint8_t auto_animation_frame_counter;

	// regions, taken at video start (the fix pointer again on each
	// source selection and reset)
	const uint8_t *region_zoomy;
	const uint8_t *fix_base;
	uint32_t fix_mask;

	double weights_normal[5], weights_normal_bit15[5], weights_dark[5], weights_dark_bit15[5];

	running_machine *machine;
	running_device *screen;
	emu_timer *auto_animation_timer;
	emu_timer *sprite_line_timer;
};

/* ----- lifecycle and the screen ----- */

void neogeo_video_start(running_machine *machine, neogeo_video_state *v);
void neogeo_video_reset(neogeo_video_state *v);
// Fills the clip rectangle with the background pen and draws the sprites and
// the fix layer of line clip->min_y; returns 0.
uint32_t neogeo_video_update(neogeo_video_state *v, bitmap_t *bitmap, const rectangle *cliprect);
// The sprite list of a line into the list of its parity (the line timer
// calls it at each line start).
void neogeo_build_sprite_line_list(neogeo_video_state *v, int line);

/* ----- registers and palette RAM ----- */

uint16_t neogeo_video_register_read(neogeo_video_state *v, address_space *space, offs_t offset, uint16_t mem_mask);
void neogeo_video_register_write(neogeo_video_state *v, address_space *space, offs_t offset, uint16_t data,
                                 uint16_t mem_mask);
uint16_t neogeo_paletteram_read(neogeo_video_state *v, offs_t offset);
void neogeo_paletteram_write(neogeo_video_state *v, offs_t offset, uint16_t data, uint16_t mem_mask);

/* ----- switches of the system-control register ----- */

void neogeo_set_screen_dark(neogeo_video_state *v, uint8_t value);
void neogeo_set_palette_bank(neogeo_video_state *v, uint8_t bank);
void neogeo_set_fixed_layer_source(neogeo_video_state *v, uint8_t value);

/* ----- pens ----- */

uint32_t neogeo_compute_pen(const neogeo_video_state *v, uint16_t word);
void neogeo_regenerate_pens(neogeo_video_state *v);
