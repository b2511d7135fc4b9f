// gb.h - the Game Boy LCD controller: video RAM, OAM, the registers at
// 0xFF40-0xFF7F, the line timing with its STAT interrupts, and the scanline
// renderers of the monochrome models, the Super Game Boy and the Color.
//
// Registers (offset from 0xFF40):
//   00 LCDC  r/w  7 LCD on, 6 window map, 5 window on, 4 tile data,
//                 3 background map, 2 8x16 sprites, 1 sprites, 0 background
//   01 STAT  r/w  bits 3-6 writable, 0-1 mode, 2 LY=LYC, 7 reads 1
//   02 SCY, 03 SCX, 05 LYC, 0A WY, 0B WX  r/w
//   04 LY    r    current line; writes ignored
//   06 DMA   w    instant OAM copy from (value << 8); reads 0xFF
//   07 BGP, 08 OBP0, 09 OBP1  r/w  four 2-bit shades
// Game Boy Color: 0F VBK, 11-14 HDMA1-4 (read 0xFF), 15 HDMA5, 28/29
// BCPS/BCPD, 2A/2B OCPS/OCPD, 2C compatibility switch, 32-37 undocumented.
//
// A line is 456 CPU cycles: mode 2 for 80, mode 3 for 168 plus sprite and
// fine-scroll time, then mode 0; 154 lines make a frame of 70,224 cycles.
#pragma once

#include "emu/memory.h"
#include "emu/timer.h"

#include <cstdint>

class running_machine;

enum
{
	GB_VIDEO_DMG = 1,
	GB_VIDEO_MGB = 2,
	GB_VIDEO_SGB = 3,
	GB_VIDEO_CGB = 4
};

struct gb_layer
{
	uint8_t        enabled;
	const uint8_t *bg_tiles;
	const uint8_t *bg_map;
	uint8_t        xindex;
	uint8_t        xshift;
	uint8_t        xstart;
	uint8_t        xend;
	const uint8_t *attr_map;
	int16_t        bgline;
};

struct gb_lcd_state
{
	int32_t  window_lines;
	uint8_t  regs[64];
	uint8_t  bg_zbuf[160];
	uint16_t cgb_bg_pal[32];
	uint16_t cgb_obj_pal[32];
	uint8_t  bg_shades[4];
	uint8_t  obj0_shades[4];
	uint8_t  obj1_shades[4];
	int32_t  current_line;
	int32_t  cmp_line;
	int32_t  sprite_count;
	int32_t  sprites[10];
	int32_t  previous_line;
	int32_t  start_x;
	int32_t  end_x;
	int32_t  mode;
	int32_t  state;
	int32_t  lyc_hit;
	int32_t  lyc_irq_raised;
	int32_t  mode_irq_armed;
	int32_t  mode_irq_raised;
	int32_t  prev_lyc_irq;
	int32_t  sprite_cycles;
	int32_t  scx_adjust;
	int32_t  oam_locked;
	int32_t  vram_locked;
	int32_t  pal_locked;
	int32_t  hdma_active;
	int32_t  hdma_possible;
	gb_layer layer[2];
	emu_timer *lcd_timer;
	int32_t  cgb_mode;
	int32_t  model;
	int32_t  vram_bank;        // the bank vram_bank_ptr shows (VBK reads 0xFF after a reset)
	uint8_t *vram;
	uint8_t *oam;
	uint8_t *vram_bank_ptr;
	uint8_t *tile_data;
	uint8_t *tile_data_bank1;
	uint8_t *bg_map;
	uint8_t *win_map;
	uint8_t *bg_attr_map;
	uint8_t *win_attr_map;
	uint8_t  tile_xor;
	void (*update_scanline)(running_machine *machine);
};

// The one LCD controller of the running machine.
extern gb_lcd_state gb_lcd;

uint8_t gb_vram_r(address_space *space, offs_t offset);
void gb_vram_w(address_space *space, offs_t offset, uint8_t data);
uint8_t gb_oam_r(address_space *space, offs_t offset);
void gb_oam_w(address_space *space, offs_t offset, uint8_t data);
uint8_t gb_video_r(address_space *space, offs_t offset);
void gb_video_w(address_space *space, offs_t offset, uint8_t data);
uint8_t gbc_video_r(address_space *space, offs_t offset);
void gbc_video_w(address_space *space, offs_t offset, uint8_t data);

uint8_t *gb_get_vram_ptr();
void gb_video_start(running_machine *machine);
void gbc_video_start(running_machine *machine);
void gb_video_reset(running_machine *machine, int model);
void gbc_hdma(running_machine *machine, uint16_t length);

void palette_init_gb(running_machine *machine, const uint8_t *color_prom);
void palette_init_gbp(running_machine *machine, const uint8_t *color_prom);
void palette_init_megaduck(running_machine *machine, const uint8_t *color_prom);
void palette_init_gbc(running_machine *machine, const uint8_t *color_prom);
void palette_init_sgb(running_machine *machine, const uint8_t *color_prom);

// The Super Game Boy picture colours (RGB555), entries 0-15 the four
// picture palettes; its screen cells' palette numbers, column x 18 + row.
extern uint16_t sgb_pal[128];
extern uint8_t sgb_pal_map[20 * 18];
// The border: 32 x 32 map entries (tile number, attributes) and two 4 KB
// halves of 32-byte tiles; the screen mask (0 normal, 1 freeze, 2 black,
// 3 white); the flag of the games whose border sources are swapped.
extern uint16_t sgb_tile_map[1024];
extern uint8_t sgb_tile_data[0x2000];
extern uint8_t sgb_window_mask;
extern uint8_t sgb_hack;
