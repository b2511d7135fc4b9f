// snesppu.h - the SNES picture processing unit: register file ($2100-$213F),
// VRAM, CGRAM and OAM, the background, mode 7 and object line renderers and
// the line compositor with colour math.
//
// Registers (write $2100-$2133, read $2134-$213F):
//   2100 w  forced blank (bit 7), brightness (bits 0-3)
//   2101 w  object size, name select, character base (latched at line end)
//   2102/3  OAM word address, bit 7 of 2103: priority rotation
//   2104 w  OAM data: low-table words in pairs, high table byte by byte
//   2105 w  BG mode, BG3 priority, tile sizes; 2106 mosaic
//   2107-0C tilemap and character bases; 210D-2114 scroll (write twice)
//   2115-19 VRAM address, increment and remap, data
//   211A-20 mode 7 settings and matrix (write twice)
//   2121/22 CGRAM address and data; 2123-2B windows; 212C-2F screens
//   2130-32 colour math and fixed colour; 2133 interlace, overscan, EXTBG
//   2134-36 r  signed product matrix_a x (matrix_b >> 8)
//   2137 r  latch the beam; 2138-3B OAM, VRAM and CGRAM data reads
//   213C/D r H/V counters, low byte then bit 8; 213E/F status bytes
#pragma once

#include "emu/memory.h"

#include <cstdint>

struct bitmap_t;
struct rectangle;

// Layers of the PPU: index into snes_ppu_state::layer and the line ids.
enum
{
	SNES_BG1 = 0,
	SNES_BG2,
	SNES_BG3,
	SNES_BG4,
	SNES_OAM,
	SNES_COLOR   // the colour window and the backdrop
};

struct snes_ppu_layer
{
	uint8_t  window1_enabled, window1_invert;
	uint8_t  window2_enabled, window2_invert;
	uint8_t  wlog_mask;        // 0 OR, 1 AND, 2 XOR, 3 XNOR
	uint8_t  color_math;
	uint8_t  charmap;          // 8 KB units
	uint8_t  tilemap;          // byte base = tilemap x 512
	uint8_t  tilemap_size;     // bit 0: 64 wide, bit 1: 64 tall
	uint8_t  tile_size;        // 0 8x8, 1 16x16
	uint8_t  mosaic_enabled;
	uint8_t  main_window_enabled, sub_window_enabled;
	uint8_t  main_bg_enabled, sub_bg_enabled;
	uint16_t hoffs, voffs;
};

struct snes_ppu_oam
{
	uint8_t  address_low, address_high;
	uint8_t  saved_address_low, saved_address_high;
	uint16_t address;            // word address 0-1FF
	uint16_t priority_rotation;
	uint8_t  next_charmap, next_size, size;
	uint32_t next_name_select, name_select;
	uint8_t  first_sprite;       // 0-127
	uint8_t  flip;
	uint16_t write_latch;        // low byte of a pending word
};

struct snes_ppu_beam
{
	uint16_t latch_horz, latch_vert;
	uint16_t current_horz, current_vert;
	uint8_t  last_visible_line;  // 225 or 240
	uint8_t  interlace_count;
};

struct snes_ppu_mode7
{
	uint8_t  repeat;             // 0-3
	uint8_t  hflip, vflip;
	uint16_t matrix_a, matrix_b, matrix_c, matrix_d;
	uint16_t origin_x, origin_y;
	uint16_t hor_offset, ver_offset;
	uint8_t  extbg;
};

struct snes_ppu_state
{
	snes_ppu_layer layer[6];
	snes_ppu_oam   oam;
	snes_ppu_beam  beam;
	snes_ppu_mode7 mode7;

	uint8_t mosaic_size;         // 0-15
	uint8_t clip_to_black;       // 0-3
	uint8_t prevent_color_math;  // 0-3
	uint8_t sub_add_mode;
	uint8_t bg3_priority_bit;
	uint8_t direct_color;
	uint8_t ppu_last_scroll, mode7_last_scroll;
	uint8_t ppu1_open_bus, ppu2_open_bus;
	uint8_t ppu1_version, ppu2_version;
	uint8_t window1_left, window1_right, window2_left, window2_right;

	uint16_t mosaic_lookup[16][4096];   // [n][x] = x / (n + 1) * (n + 1)
	uint8_t  clipmasks[6][256];         // 0xFF shows, 0x00 hides

	uint8_t update_windows, update_offsets, update_oam_list;
	uint8_t mode;                // 0-7
	uint8_t interlace;           // 1 off, 2 on
	uint8_t obj_interlace;       // 1 off, 2 on
	uint8_t screen_brightness;   // 1-16
	uint8_t screen_disabled;     // 0 or 0x80
	uint8_t pseudo_hires;
	uint8_t color_modes;         // 0x40 halve, 0x80 subtract
	uint8_t stat77_flags;        // 0x40 range overflow, 0x80 time overflow
};

// The PPU of the running machine.
extern snes_ppu_state snes_ppu;

// Video memories, allocated at video start: VRAM by byte (0x20000), CGRAM
// 257 colours (256 = the fixed colour), OAM 544 words (low table 0-255,
// high table 256-271).
extern uint8_t  *snes_vram;
extern uint16_t *snes_cgram;
extern uint16_t *snes_oam;

// One screen's line as the layers build it.
struct ppu_line_buffer
{
	uint32_t enable, clip;       // settings of the layer being drawn
	uint16_t buffer[256];        // 15-bit BGR
	uint8_t  priority[256];
	uint8_t  layer[256];         // 0-3 BG1-BG4, 4 objects, 5 backdrop
	uint8_t  blend_exception[256];
};

enum { SNES_MAINSCREEN = 0, SNES_SUBSCREEN = 1 };

extern ppu_line_buffer ppu_scanlines[2];

// Renderer switches of the debug ports.
struct ppu_debug_options
{
	uint8_t bg_disabled[5];      // BG1-BG4, objects
	uint8_t mode_disabled[8];
	uint8_t draw_subscreen;      // swap main and sub screen
	uint8_t windows_disabled;
	uint8_t mosaic_disabled;
	uint8_t colormath_disabled;
	uint8_t sprite_reverse;
	uint8_t select_pri[4];       // 0 all, 1 lower only, 2 higher only
	uint8_t sprite_select;       // 0 all, 1-4 object priority 0-3 only
};

extern ppu_debug_options ppu_debug;

// One decoded sprite and one 8-pixel object tile of the current line.
struct ppu_sprite
{
	uint16_t tile, x, y;
	uint8_t  size, vflip, hflip, priority, palette;
	int32_t  height, width;      // in 8-pixel tiles
};

struct ppu_sprite_tile
{
	uint16_t x, priority, palette;
	uint16_t tile_address;       // from the object character base; 0xFFFF none
	int32_t  hflip;
};

/* ----- registers and memories ----- */

// offset is the full address ($2100-$213F).
void    ppu_reg_write(address_space *space, offs_t offset, uint8_t data);
uint8_t ppu_reg_read(address_space *space, offs_t offset);

uint8_t ppu_vram_byte_fetch(address_space *space, uint32_t byte_address);
void    ppu_vram_byte_store(address_space *space, uint32_t byte_address, uint8_t data);
// One OAM byte, low or high by the byte toggle kept in snes_ram[$2104].
void    ppu_oam_byte_store(address_space *space, uint16_t word_address, uint8_t data);

// Copies the beam into the H/V latches and sets bit 6 of $213F.
void ppu_latch_beam(running_machine *machine);
// Recomputes htmult and the screen's size and refresh from the registers.
void ppu_screen_reconfigure(running_machine *machine);

/* ----- renderers ----- */

void ppu_draw_tiled_layer(uint16_t line, uint8_t layer, uint8_t priority_a, uint8_t priority_b,
                          uint8_t color_depth, uint8_t hires, uint8_t offset_per_tile, uint8_t direct_colors);
void ppu_draw_mode7_layer(uint16_t line, uint8_t layer, uint8_t priority_a, uint8_t priority_b);
void ppu_evaluate_sprites(uint16_t line);
void ppu_draw_sprite_tiles(uint8_t priority0, uint8_t priority1, uint8_t priority2, uint8_t priority3);
bool ppu_poll_debug_inputs(running_machine *machine);

void     ppu_video_start(running_machine *machine);
uint32_t ppu_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
