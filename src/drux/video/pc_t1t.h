// pc_t1t.h - the video of the Tandy 1000 and the IBM PCjr: an MC6845 that
// draws a display page of system RAM, a CPU page seen at 0xB8000, sixteen
// palette registers onto 32 colours and the gate-array registers.
//
//   port   r/w  Tandy 1000 (pc_T1T_w)            PCjr (pc_pcjr_w)
//   0x3D0-7  w  even: CRTC index, odd: data       0x3D0/4 index, 0x3D1/5 data
//   0x3D1-7  r  odd: CRTC data                    the same
//   0x3D8   rw  mode control; picks the renderer  reads mode_control (8)
//   0x3D9   rw  colour select                     reads color_select
//   0x3DA   r   status: bit 0 and 4 display enable, bit 3 VSYNC; clears the
//               PCjr's index/data flip-flop
//   0x3DA   w   register index                    index, then data, by turns
//   0x3DE   rw  register data (palette: 4 bits)   reads the register
//   0x3DF   rw  page: bits 7-6 = 11 32 KB pages (CPU page bits 5-4, display
//               page bits 2-1), else 16 KB pages (CPU bits 5-3, display 2-0)
//
// Registers 16-31 are the palette. On the PCjr register 0 is mode control 1
// (bit 0 high clock, bit 1 graphics, bit 2 grey palette, bit 4 16 colours)
// and register 3 mode control 2 (bit 1 blink, bit 3 two colours). The index
// reaches the 32 registers modulo 32. Nothing is drawn until a mode choice
// picks a renderer; a renderer with no display page yet draws black, and a
// graphics row whose 8 KB bank lies past the end of RAM is drawn black.
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"
#include "emu/mconfig.h"

#include <array>
#include <cstdint>

class running_machine;
struct bitmap_t;
struct rectangle;

typedef void (*pc_t1t_renderer)(running_device *device, bitmap_t *bitmap, const rectangle *cliprect, uint16_t ma,
                                uint8_t ra, uint16_t y, uint8_t x_count, int8_t cursor_x, void *param);

struct pc_t1t_state
{
	uint8_t mode_control;
	uint8_t color_select;
	uint8_t status;
	uint8_t reg_address;
	uint8_t reg[32];
	uint8_t page;
	uint32_t frame;             // counts rising VSYNC edges
	const uint8_t *displayram;  // null until the first page write
	const uint8_t *chr_gen;
	uint8_t chr_size;
	uint8_t address_data_ff;
	pc_t1t_renderer update_row;
	uint8_t display_enable;
	uint8_t vsync;
	uint8_t palette_base;
	// set at video start beside the fields above
	uint8_t pcjr;               // the PCjr's machine
	uint8_t page_set;           // a page write has mapped the pages
	uint8_t *ram;               // what the pages index
	uint32_t ram_size;
	uint32_t display_room;      // bytes from displayram to the end of RAM
	const uint8_t *font_end;
	running_device *crtc, *pic;
};
pc_t1t_state *pc_t1t_get(void);

// The 32 colours: the 16 RGBI colours, then 16 greys.
extern const std::array<uint32_t, 32> t1t_palette;

// Screen "t1000_screen", the 32-entry palette, MC6845 "mc6845_t1000" at
// 1,789,772 Hz and the Tandy 1000's start; the PCjr's at 894,886 Hz with
// its VSYNC on IR5.
extern const machine_config_token pcvideo_t1000[];
extern const machine_config_token pcvideo_pcjr[];

void pc_t1t_palette_init(running_machine *machine, const uint8_t *color_prom);
void pc_t1000_video_start(running_machine *machine);
void pc_pcjr_video_start(running_machine *machine);
uint32_t pc_t1t_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);

// 0xB8000-0xBFFFF on the Tandy 1000: the CPU page, 0xFF before the first
// page write.
uint8_t pc_t1t_videoram_r(address_space *space, offs_t offset);
// Ports 0x3D0-0x3DF (offset = port - 0x3D0).
uint8_t pc_T1T_r(address_space *space, offs_t offset);
void pc_T1T_w(address_space *space, offs_t offset, uint8_t data);
void pc_pcjr_w(address_space *space, offs_t offset, uint8_t data);

// The PCjr's mode choice from registers 0 and 3, with its CRTC clock and
// palette base.
void pc_pcjr_mode_switch(running_machine *machine);

// The MC6845's callbacks.
void pc_t1t_update_row(running_device *device, bitmap_t *bitmap, const rectangle *cliprect, uint16_t ma, uint8_t ra,
                       uint16_t y, uint8_t x_count, int8_t cursor_x, void *param);
void pc_t1t_display_enable_changed(running_device *device, int state);
void pc_t1t_vsync_changed(running_device *device, int state);
void pcjr_vsync_changed(running_device *device, int state);

// The row renderers.
void t1000_text_inten_update_row(running_device *, bitmap_t *, const rectangle *, uint16_t, uint8_t, uint16_t,
                                 uint8_t, int8_t, void *);
void t1000_text_blink_update_row(running_device *, bitmap_t *, const rectangle *, uint16_t, uint8_t, uint16_t,
                                 uint8_t, int8_t, void *);
void t1000_gfx_2bpp_update_row(running_device *, bitmap_t *, const rectangle *, uint16_t, uint8_t, uint16_t, uint8_t,
                               int8_t, void *);
void t1000_gfx_4bpp_update_row(running_device *, bitmap_t *, const rectangle *, uint16_t, uint8_t, uint16_t, uint8_t,
                               int8_t, void *);
void t1000_gfx_2bpp_tga_update_row(running_device *, bitmap_t *, const rectangle *, uint16_t, uint8_t, uint16_t,
                                   uint8_t, int8_t, void *);
void t1000_gfx_1bpp_update_row(running_device *, bitmap_t *, const rectangle *, uint16_t, uint8_t, uint16_t, uint8_t,
                               int8_t, void *);
void pcjr_gfx_2bpp_high_update_row(running_device *, bitmap_t *, const rectangle *, uint16_t, uint8_t, uint16_t,
                                   uint8_t, int8_t, void *);
