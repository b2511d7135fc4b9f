// newport.h - the Newport graphics board of the Indy and Indigo2: the REX3
// drawing engine, the display control bus to the VC2, CMAP0 and the two
// XMAPs, and a 32-bit frame buffer shown as a 15-bit RGB picture.
//
// REX3 registers (byte offsets from 0x1F0F0000; 0x0000-0x0244 also answer at
// +0x800, where a write to Pattern, XYMove, XYEnd (integer) or Host Data Port
// MSW runs the drawing command):
//
//   0x0000 Draw Mode 1            0x0100-0x010C XStart, YStart, XEnd, YEnd (11 fraction bits)
//   0x0004 Draw Mode 0            0x0110 XSave          0x0148 XStart (integer)
//   0x0008 Line Stipple Mode      0x0114 XYMove         0x0150 XYStart (integer)
//   0x000C/10 Line Stipple Pattern (Save)               0x0154 XYEnd (integer)
//   0x0014 Pattern Register       0x0118-0x012C Bresenham D, S1, Octant & Incr1,
//   0x0018 Opaque Pattern                Rounding & Incr2, E1, S2
//   0x001C VRAM Fastclear Color   0x0158 XStartEnd (integer)
//   0x0020 AFUNCTION Ref. Alpha   0x0200-0x021C full states and slopes
//   0x0028/2C Screenmask 0        0x0220 Write Mask     0x0224 Packed Color Fractions
//   0x0030 Line/Span Setup        0x0230/34 Host Data Port MSW/LSW
//   0x0034 ZPattern Enable        0x0238 DCB Mode       0x0240/44 DCB Data MSW/LSW
//   0x1300-0x131C Screenmask 1-4  0x1320 Top of Screen  0x1324/28 Clipping Modes
//   0x1330 Config                 0x1338/3C Status, User Status (read 1)
//
// Drawing commands (key from Draw Mode 0): 0x110 host pixel write, 0x119
// pattern line, 0x11E block fill, 0x19E screen-to-screen copy. Pixels that
// fall outside the frame buffer are dropped with a log line.
#pragma once

#include "emu/memory.h"

#include <cstdint>

struct bitmap_t;
struct rectangle;
class running_device;
class running_machine;

constexpr int NEWPORT_FB_WIDTH = 1344;
constexpr int NEWPORT_FB_HEIGHT = 1088;
constexpr uint32_t NEWPORT_VC2_RAM_WORDS = 0x8000;

struct newport_vc2_state
{
	uint16_t vc2_register[32];
	uint8_t  register_index;   // current register
	uint16_t ram[NEWPORT_VC2_RAM_WORDS];
};

struct newport_xmap_state
{
	uint8_t  config;
	uint8_t  cursor_cmap_msb;
	uint8_t  popup_cmap_msb;
	uint8_t  mode_table_address;
	uint32_t mode_table[32];   // 24 bits each
};

struct newport_rex3_state
{
	uint32_t draw_mode1, draw_mode0;
	uint32_t line_stipple_mode, line_stipple_pattern, line_stipple_pattern_save;
	uint32_t pattern;                    // Pattern Register
	uint32_t opaque_pattern;             // Opaque Pattern / Blendfunc Dest Color
	uint32_t vram_fastclear_color;
	uint32_t afunction_reference_alpha;
	uint32_t screenmask_x[5], screenmask_y[5];   // X and Y Min/Max of Screenmasks 0-4
	uint32_t line_span_setup, zpattern_enable;
	uint32_t x_start, y_start, x_end, y_end;     // fixed point, 11 fraction bits
	uint32_t x_save, x_start_i;
	uint32_t xy_move;
	uint32_t bresenham_d, bresenham_s1, bresenham_octant_incr1, bresenham_octant_rounding_incr2;
	uint32_t bresenham_e1, bresenham_s2;
	uint32_t aa_line_weight[2];
	uint32_t gl_x_start, gl_y_start, gl_x_end, gl_y_end;
	uint32_t xy_start_i, xy_end_i, x_start_end_i;
	uint32_t red_full_state, alpha_full_state, green_full_state, blue_full_state;
	uint32_t red_slope, alpha_slope, green_slope, blue_slope;
	uint32_t write_mask, packed_color_fractions, color_index_zeros_overflow;
	uint32_t host_data_port_msw, host_data_port_lsw;
	uint32_t dcb_mode, dcb_data_msw, dcb_data_lsw;
	uint8_t  dcb_width;            // bytes, 1-4
	uint8_t  dcb_register_select;  // 0-7
	uint8_t  dcb_slave_address;    // 0-15
	uint32_t top_of_screen_scanline;
	uint32_t clipping_mode[2];
	uint32_t config;
};

// The whole board; one per machine, zeroed at video start.
struct newport_state
{
	newport_rex3_state rex3;
	newport_vc2_state  vc2;
	newport_xmap_state xmap0, xmap1;
	uint16_t           cmap0_palette_index;
	uint32_t           cmap0[0x10000];   // 0x00RRGGBB
	uint32_t           base[NEWPORT_FB_WIDTH * NEWPORT_FB_HEIGHT];   // frame buffer, 0x00RRGGBB
	running_machine *  machine;
};

// The running machine's board (null before video start).
newport_state *newport_get_state();

// The REX3 at physical 0x1F0F0000-0x1F0F1FFF: offset in 32-bit words.
uint32_t newport_rex3_r(address_space *space, offs_t offset, uint32_t mem_mask);
void newport_rex3_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);

// Allocates the board cleared, then Draw Mode 1 0x3002F001, DCB Mode 0x780.
void video_start_newport(running_machine *machine);
// The frame buffer's top five bits of red, green and blue into an RGB15 bitmap.
uint32_t video_update_newport(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);

// Runs the drawing command Draw Mode 0 selects.
void newport_do_command(newport_state *n);

// XMAP register writes by DCB register select.
void newport_xmap0_w(uint32_t data);
void newport_xmap1_w(uint32_t data);
