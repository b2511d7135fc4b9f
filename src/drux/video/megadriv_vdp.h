// megadriv_vdp.h - the Mega Drive video display processor: its state record,
// the 32-byte port block, the register file, the two-word command protocol,
// data-port transfers to VRAM/CRAM/VSRAM, the CRAM colour tables, the DMA
// engine (68000 memory to VRAM/CRAM/VSRAM, VRAM fill, VRAM copy), and the
// status word and HV counter. The line renderer and sprite builder live in
// megadriv_render.cpp and are declared here.
//
// Port block (byte offset in the 32-byte block; handlers take word offsets):
//   0x00, 0x02  R/W  data port
//   0x04, 0x06  R    status word          W  control port (commands, registers)
//   0x08-0x0E   R    HV counter           W  logged, ignored
//   0x10-0x16   R    logged, 0            W  PSG ("snsnd"), low lane only
//   0x18-0x1E   R    0                    W  debug text, ignored
//
// Registers (8-bit values, stored in 16 bits; * = used here):
//   0  bit 4 line interrupt enable*, bit 0 backdrop-only lines
//   1  bit 6 display*, bit 5 frame interrupt enable*, bit 4 DMA enable*,
//      bit 3 240-line mode*
//   2/3/4/5  plane A / window / plane B / sprite table bases (5*)
//   7  backdrop colour        10  line-interrupt reload   11  scroll modes
//   12 bit 0 40-cell*, bit 3 shadow/highlight, bits 2-1 interlace
//   13 hscroll table base     15  auto-increment*         16-18  plane size, window
//   19/20 DMA length*  21/22/23 DMA source*, 23 bits 7-6 DMA mode*
//
// Status word: 0x3600 | vint_pending << 7 | collision << 5 | !odd_frame << 4
//   | (display off or in_vblank) << 3 | (400 < h <= 460) << 2 | pal_region.
//
// One VDP per process, reset by megadriv_vdp_init at each driver
// initialisation, so that a machine built after another starts from zeros.
#pragma once

#include "emu/memory.h"

#include <cstdint>

struct bitmap_t;
class running_machine;
class running_device;

struct megadriv_vdp_state
{
	// memories
	uint16_t vram[0x8000];          // 64 KB, big-endian bytes within each word
	uint16_t cram[64];              // 0000 BBB0 GGG0 RRR0
	uint16_t vsram[64];
	uint16_t regs[32];
	uint16_t sat_cache[512];        // sprite-table words written through VRAM

	// command latch
	uint8_t cmd_pending;
	uint16_t cmd_word1;
	uint16_t cmd_word2;
	uint8_t code;                   // CD5-CD0
	uint16_t address;

	// VRAM fill
	uint8_t dma_fill_pending;
	uint16_t dma_fill_length;

	// colour tables, RGB555, rebuilt by megadriv_vdp_cram_write
	uint16_t pal_normal[64];
	uint16_t pal_sprite[64];
	uint16_t pal_shadow[64];
	uint16_t pal_highlight[64];

	uint8_t collision;              // set by the sprite builder, cleared at frame end

	// renderer line buffers
	uint8_t sprite_line[1024];      // position x + 128 for screen x
	uint32_t composite_line[320];
	uint8_t high_line[320];
	uint32_t overlay_line[320];     // 32X pixels: bit 15 priority, 14-0 RGB555
	uint8_t plane_pal_base[4];
	uint8_t sprite_pal_base[4];
	bitmap_t *vdp_bitmap;           // RGB555, allocated at video start
};

extern megadriv_vdp_state megadriv_vdp;

// Zeroes the whole record and drops the bitmap pointer; the driver
// initialisation calls it before anything else touches the VDP.
void megadriv_vdp_init();

// Video start: memories, registers and colour tables zero, palette-line
// offsets 0/16/32/48, and the render bitmap allocated width x height
// (freed at machine exit).
void megadriv_vdp_video_start(running_machine *machine, int width, int height);

// The port block at 0xC00000-0xC0001F (and its mirror).
uint16_t megadriv_vdp_r(address_space *space, offs_t offset, uint16_t mem_mask);
void megadriv_vdp_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);

// Stores CRAM entry index (0-63) and, when the console's colours_from_cram
// is set, the machine palette entry and the four colour tables.
void megadriv_vdp_cram_write(running_machine *machine, int index, uint16_t value);

// The VRAM copy DMA from byte address source for length bytes.
void megadriv_vdp_vram_copy(uint32_t source, uint32_t length);

// Horizontal position of the current line, 0-480, from the scanline timer.
int megadriv_vdp_hpos(running_machine *machine);

// Status word and HV counter as read at the given horizontal position.
uint16_t megadriv_vdp_status_at(int h);
uint16_t megadriv_vdp_hv_at(int h);

// Renderer (megadriv_render.cpp): the "render_timer" callback drawing
// current_line into vdp_bitmap, and its first stage, the sprite line.
void megadriv_vdp_render_line(running_device *timer, void *ptr, int32_t param);
void megadriv_vdp_build_sprite_line();
