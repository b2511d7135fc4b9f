// huc6270.h - the HuC6270 video display controller (VDC): 64 KB of video
// RAM (32K words) with a tiled background map, 8x8 characters and 16x16
// sprite cells, a 64-sprite attribute table copied from video RAM, and a
// register file behind three ports. Line-based: the system's line callback
// renders one line and then steps each VDC by one line.
//
//   port  r/w  meaning
//   0     w    register index (5 bits)
//   0     r    status; the read clears 01 02 04 08 20 (10 stays) and the IRQ
//   1     r    0
//   2     w    low byte of the selected register
//   3     w    high byte; register 2 stores a VRAM word, 18 runs the DMA,
//              19 asks for a sprite-table copy at the next VBLANK
//   2, 3  r    VRAM bytes at MARR (port 3 then steps MARR when index is 2)
//
//   reg  name   use
//   0    MAWR   VRAM write address (word); words 8000h and up are not stored
//   1    MARR   VRAM read address
//   5    CR     0 collision, 1 overflow, 2 raster, 3 VBLANK IRQ enables;
//               6 sprites, 7 background; bits 11-12 step 1, 32, 64, 128
//   6    RCR    raster compare (counter starts at 64 on the first display line)
//   7, 8 BXR, BYR   background scroll
//   9    MWR    bits 4-5 map width 32, 64, 128, 128; bit 6 map height 64
//   11   HDR    bits 0-5 width in characters - 1
//   12   VPR    bits 0-4 VSW lines, 8-15 VDS lines
//   13   VDW    bits 0-8 display lines - 1
//   14   VCR    bits 0-7 VCR lines
//   15   DCR    0 SATB-done IRQ, 1 DMA-done IRQ, 2 source down, 3 dest down,
//               4 sprite-table copy every frame
//   16-18 SOUR DESR LENR   VRAM-to-VRAM DMA (on LENR's high byte)
//   19   DVSSR  sprite table address
//
// Status: 01 sprite 0 collision, 02 overflow, 04 raster, 08 SATB done,
// 10 DMA done, 20 VBLANK. Interrupts go to line 0 of "maincpu".
//
// The 512 line positions of a rendered line sit at bitmap columns 86-597;
// a physical width below 512 stretches each pixel over the positions.
#pragma once

#include "emu/memory.h"

#include <cstdint>

struct running_machine;
struct running_device;
struct bitmap_t;
struct rectangle;

enum
{
	VDC_VSW = 0, VDC_VDS, VDC_VDW, VDC_VCR
};

enum
{
	VDC_CR = 5, VDC_RCR, VDC_BXR, VDC_BYR, VDC_MWR, VDC_HDR = 11, VDC_VPR, VDC_VDWR, VDC_VCRR, VDC_DCR, VDC_SOUR,
	VDC_DESR, VDC_LENR, VDC_DVSSR
};

struct vdc_chip
{
	int      satb_request;
	int      physical_width;
	uint16_t sprite_table[256];
	int      current_line;
	int      segment;
	int      segment_line;
	int      vblank_raised;
	int      raster_count;
	int      satb_countdown;
	uint8_t *vram;
	uint8_t  increment;
	uint8_t  register_index;
	uint8_t  write_latch;
	uint16_t regs[32];
	int      status;
	int      y_scroll;
	// first line position of pixel x (0 <= x <= physical width)
	uint16_t position[521];
};

extern vdc_chip vdc[2];
extern int pce_scanline;
extern bitmap_t *pce_bitmap;

// One rendered line: pixels (pens) and tags (0 none, 1 background, 2 + n sprite n).
constexpr int VDC_LINE = 512;
constexpr int VDC_LINE_X = 86;

uint8_t vdc_port_r(int chip, offs_t offset);
void vdc_port_w(int chip, offs_t offset, uint8_t data);
uint8_t vdc_0_r(address_space *space, offs_t offset);
void vdc_0_w(address_space *space, offs_t offset, uint8_t data);
uint8_t vdc_1_r(address_space *space, offs_t offset);
void vdc_1_w(address_space *space, offs_t offset, uint8_t data);

void vdc_line_step(running_machine *machine, int chip);
void vdc_draw_bg_line(int chip, bool opaque_only, uint8_t *tags, uint16_t *pixels);
void vdc_draw_sprite_line(running_machine *machine, int chip, int line, uint8_t *tags, uint16_t *pixels);
void vdc_sprite_row(int chip, int cell, int row, bool xflip, bool yflip, uint8_t out[16]);
// The start of a display line: Y scroll from BYR on the first, else + 1.
void vdc_advance_y_scroll(int chip);

void pce_vh_start(running_machine *machine);
uint32_t pce_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
// The PC Engine's line callback (262 a frame).
void pce_line_tick(running_device *cpu);
