// mcd212.h - the CD-i MCD212 video chip: two display channels, their
// image and display control programs, the colour lookup table, cursor and
// region controls, and the line decoder and plane mixer that turn planar
// memory into the 384 x 262 picture and the front-panel LCD.
//
// CPU registers (16-bit, word offsets from 0x4FFFE0):
//   0  status ch 2   r: record 1 csrr (read clears bits 1-2, releases the
//                       interrupt)            w: record 1 csrw
//   1  DCR ch 2      rw  bits 0-5 line address 16-21, 8 DCA on, 9 ICA on,
//                        11 4-bit coding, 13-14 width switch (record 0)
//   2  VSR ch 2      rw  line address 0-15
//   4  DDR ch 2      rw  bits 0-5 DCA pointer 16-21, 8-9 file type,
//                        10-11 mosaic factor
//   5  DCP ch 2      rw  DCA pointer 0-15
//   8-13             the same for channel 1 (record 0)
//   3, 6, 7, 11, 14, 15  unknown: logged, read 0
// Record 0 is channel 1 (plane A, planar bank 0), record 1 channel 2
// (plane B, planar bank 1). Width is 360 when record 0's dcr has bit 13 or
// 14 and its csrw bit 1, else 384.
//
// Every program counter is kept inside its 512 KB bank, and an ICA runs at
// most MCD212_ICA_LIMIT commands a frame.
//
// Its files:
//   driver  src/drux/drivers/cdi.{h,cpp} (cdi_state holds `mcd212` and
//           `mcd212_ab`)
//   tests   tests/drux/video/test_mcd212.cpp, tests/drux/drivers/test_cdi*.cpp
#pragma once

#include "emu/logonce.h"
#include "emu/memory.h"
#include "emu/timer.h"
#include "lib/util/bitmap.h"

#include <cstdint>

class running_machine;
class running_device;

#define MCD212_POSITIONS   768     // positions of a decoded line
#define MCD212_BANK_BYTES  0x80000 // a planar bank
#define MCD212_ICA_LIMIT   0x10000 // commands an ICA may run in one frame

struct mcd212_channel
{
	uint8_t csrr;
	uint16_t csrw;
	uint16_t dcr;
	uint16_t vsr;
	uint16_t ddr;
	uint16_t dcp;
	uint32_t dca;
	uint8_t clut_r[256];
	uint8_t clut_g[256];
	uint8_t clut_b[256];
	uint32_t image_coding_method;
	uint32_t transparency_control;
	uint32_t plane_order;
	uint32_t clut_bank;
	uint32_t transparent_color_a;
	uint32_t transparent_color_b;
	uint32_t mask_color_a;
	uint32_t mask_color_b;
	uint32_t dyuv_abs_start_a;
	uint32_t dyuv_abs_start_b;
	uint32_t cursor_position;
	uint32_t cursor_control;
	uint32_t cursor_pattern[16];
	uint32_t region_control[8];
	uint32_t backdrop_color;
	uint32_t mosaic_hold_a;
	uint32_t mosaic_hold_b;
	uint8_t weight_factor_a[MCD212_POSITIONS];
	uint8_t weight_factor_b[MCD212_POSITIONS];
};

// One plane's decoded line, a component per array.
struct mcd212_line
{
	uint8_t r[MCD212_POSITIONS];
	uint8_t g[MCD212_POSITIONS];
	uint8_t b[MCD212_POSITIONS];
};

struct mcd212_regs
{
	mcd212_channel channel[2];
	emu_timer *scan_timer;
	uint8_t region_flag_0[MCD212_POSITIONS];
	uint8_t region_flag_1[MCD212_POSITIONS];

	// Working storage of the line drawer: the planes' lines persist, since
	// a line in an unsupported mode keeps the previous one.
	mcd212_line plane[2];
	uint32_t out[MCD212_POSITIONS / 2];  // the row: positions 0, 2, ... 766
	// The unsupported modes said: transparency mode m of plane p at
	// MCD212_SAID_TRANSPARENCY + 16p + m, the 4-bit display modes after it.
	log_once said;
};

// Conversion tables, built once at video start.
struct mcd212_ab_tables
{
	int8_t dyuv_delta_y[256];
	int8_t dyuv_delta_uv[256];
	uint8_t scanline_limit[765];   // indexed at Y + term + 255
	int16_t matrix_bu[256];
	int16_t matrix_gu[256];
	int16_t matrix_gv[256];
	int16_t matrix_rv[256];
	uint32_t backdrop_colors[16];
};

// What the chip reaches outside its own records. The driver builds one
// from cdi_state; tests build one over RAM of their own.
struct mcd212_view
{
	mcd212_regs *regs;
	const mcd212_ab_tables *tables;
	uint16_t *planar_ram[2];        // bus words in host order
	uint8_t lir;                    // SCC68070 LIR: bits 4-6 the level
	uint32_t debug;                 // the "DEBUG" switches
	bitmap_t *picture;              // main picture, 384 x 262 (may be null)
	bitmap_t *lcd;                  // front panel, 192 x 22 (may be null)
	const uint8_t *lcd_state;       // 16 bytes of segment data (may be null)
	// Asserts (state 1) or releases (state 0) main CPU input `level`,
	// the vector set to 56 + level when asserting.
	void (*interrupt)(void *param, int level, int state);
	void *param;
	// The driver's level-filtered log (null: nothing logged).
	void (*log)(running_machine *machine, int level, const char *format, ...);
	running_machine *machine;
};

/* ----- chip core: plain state, no machine ----- */

void mcd212_build_tables(mcd212_ab_tables *tables);
void mcd212_clear(mcd212_regs *regs);
int mcd212_width(const mcd212_regs *regs);  // 360 or 384 pixels

uint16_t mcd212_read(mcd212_view &v, offs_t offset, uint16_t mem_mask);
// Returns true when the write can change the screen width.
bool mcd212_write(mcd212_view &v, offs_t offset, uint16_t data, uint16_t mem_mask);

void mcd212_scan(mcd212_view &v, int y);     // everything of scanline y
void mcd212_run_ica(mcd212_view &v, int channel);
void mcd212_run_dca(mcd212_view &v, int channel);
void mcd212_set_register_on(mcd212_view &v, int channel, uint8_t reg, uint32_t value);
void mcd212_process_vsr_on(mcd212_view &v, int channel, uint8_t *r, uint8_t *g, uint8_t *b);
void mcd212_update_region_arrays_on(mcd212_regs *regs);
void mcd212_draw_scanline_on(mcd212_view &v, int y);  // into v.picture row y
void mcd212_draw_lcd_row(mcd212_view &v, int y);

/* ----- the driver's entry points (cdi_state of machine->driver_data) ----- */

uint16_t mcd212_r(address_space *space, offs_t offset, uint16_t mem_mask);
void mcd212_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
void mcd212_perform_scan(running_machine *machine);
void mcd212_set_register(running_machine *machine, int channel, uint8_t reg, uint32_t value);
void mcd212_process_vsr(running_machine *machine, int channel, uint8_t *r, uint8_t *g, uint8_t *b);
void mcd212_update_region_arrays(running_machine *machine);
void mcd212_draw_scanline(running_machine *machine, int y);
void mcd212_register_state(running_machine *machine, mcd212_regs *regs);

void video_start_cdimono1(running_machine *machine);
uint32_t video_update_cdimono1(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
