// Saturn VDP2: video RAM with its byte copy, colour RAM with the three
// palette banks, the register file, the beam status and the TV-mode screen
// geometry. The plane, window and composition code reads this state.
//
// Bus (both SH-2s, 32-bit, offsets in words from the range start):
//   0x5E00000-0x5EFFFFF  stv_vdp2_vram_r / _w   1 MB, byte 4i in bits 31-24
//   0x5F00000-0x5F7FFFF  stv_vdp2_cram_r / _w   colour RAM
//   0x5F80000-0x5FBFFFF  stv_vdp2_regs_r / _w   registers, named by byte offset
//
// Registers read here (16 bits each; all keep what is written):
//   0x000 TV mode       15 display, 8 back fill, 7-6 interlace (3 double
//                       density), 5-4 vertical, 2-0 horizontal resolution
//   0x004 status (r)    3 vblank, 2 hblank, 1 odd line; rest reads 0
//   0x008/0x00A (r)     H, V counters: 10 bits (V 11 in double density)
//   0x00E RAM control   13-12 colour-RAM mode, 15 coefficients in CRAM
//   0x114-0x118         colour offset A red, green, blue (9 bits, bit 8 sign)
//   0x11A-0x11E         colour offset B red, green, blue
#pragma once

#include "emu/drawgfx.h"
#include "emu/memory.h"
#include "emu/timer.h"
#include "lib/util/bitmap.h"
#include "lib/util/palette.h"

#include <cstdint>
#include <vector>

constexpr uint32_t STV_VDP2_REG_WORDS  = 0x10000;
constexpr uint32_t STV_VDP2_VRAM_WORDS = 0x40000;
constexpr uint32_t STV_VDP2_CRAM_WORDS = 0x20000;
constexpr uint32_t STV_VDP2_VRAM_BYTES = 0x100000;
constexpr uint32_t STV_VDP2_PALETTE_ENTRIES = 6144;  // base, offset A, offset B banks of 2048

// One rotation parameter set's picture cache; drawn and sampled by the
// rotation plane, invalidated here by VRAM writes and state loads.
struct stv_vdp2_rotation_cache
{
	bitmap_t *bitmap;    // created on first use
	uint32_t map_start, map_end;    // pattern-name words the picture depends on
	uint32_t chr_start, chr_end;    // character words
};

// Screen geometry of a TV-mode value.
struct stv_vdp2_geometry
{
	int32_t width, height;               // active area
	int32_t total_width, total_height;   // with blanking
};

struct stv_vdp2_state
{
	std::vector<uint32_t> regs;        // stv_vdp2_regs
	std::vector<uint32_t> vram;        // stv_vdp2_vram
	std::vector<uint32_t> cram;        // stv_vdp2_cram
	std::vector<uint8_t> vram_bytes;   // stv_vdp2_vram_bytes: vram in address order
	std::vector<rgb_t> palette;        // 6144 entries: base, + offset A, + offset B

	uint16_t last_tvmode;
	uint8_t last_cram_mode;
	int32_t width, height;             // active size from the TV mode
	int32_t visible_right, visible_bottom;  // the screen's visible area as configured
	uint32_t hblank, vblank;           // of the last status read
	uint8_t message_flags;             // bit 0 window, bit 1 mosaic: not yet reported
	uint32_t res_change_requests;      // geometry changes scheduled so far

	stv_vdp2_rotation_cache rotation[2];
	uint8_t rotation_in_use, rotation_stale;  // bit n: parameter set n

	gfx_element *gfx[4];               // elements 0-3 on vram_bytes (null: none)
	running_machine *machine;
	running_device *screen;
	emu_timer *res_timer;
};

extern stv_vdp2_state stv_vdp2;

// Layouts of graphics elements 0-3 on the VRAM byte copy: 8x8 and 16x16
// cells of 4 and 8 bits, at 32-byte steps for 8x8 and 128 for 16x16. The
// machine declares them (without a region) with 0x180, 0x180, 0x18 and
// 0x18 colour codes.
extern const gfx_layout stv_vdp2_gfx_layouts[4];
// The decode list of elements 0-3 with those colour codes.
extern const gfx_decode_entry stv_vdp2_gfxdecode[5];

// Register helpers: the 16-bit register at byte offset off.
inline uint16_t stv_vdp2_reg(const stv_vdp2_state *s, uint32_t off)
{
	const uint32_t w = s->regs[(off >> 2) & (STV_VDP2_REG_WORDS - 1)];
	return uint16_t((off & 2) ? w : (w >> 16));
}

// Clears every memory and field (the machine's own pointers too) and sizes
// the arrays: the state of a machine that has just started.
void stv_vdp2_state_reset(stv_vdp2_state *s);

// Bus side on a given state; the handlers below use stv_vdp2.
void stv_vdp2_write_vram(stv_vdp2_state *s, offs_t offset, uint32_t data, uint32_t mem_mask);
void stv_vdp2_write_cram(stv_vdp2_state *s, offs_t offset, uint32_t data, uint32_t mem_mask);
void stv_vdp2_write_regs(stv_vdp2_state *s, offs_t offset, uint32_t data, uint32_t mem_mask);
// Register word offset read with the beam at (line, column).
uint32_t stv_vdp2_read_regs(stv_vdp2_state *s, offs_t offset, int32_t line, int32_t column);

uint32_t stv_vdp2_vram_r(address_space *space, offs_t offset, uint32_t mem_mask);
void stv_vdp2_vram_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
uint32_t stv_vdp2_cram_r(address_space *space, offs_t offset, uint32_t mem_mask);
void stv_vdp2_cram_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
uint32_t stv_vdp2_regs_r(address_space *space, offs_t offset, uint32_t mem_mask);
void stv_vdp2_regs_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);

// Active and total size for a TV-mode register value.
stv_vdp2_geometry stv_vdp2_tv_geometry(uint16_t tvmode);

// Whether the beam is below the visible area (asked by the VDP1).
int stv_vdp2_beam_below_screen(running_machine *machine);

// Video start: state cleared, save items and callbacks registered, elements
// 0-3 pointed at the byte copy. The VDP1 start is the machine's to add.
void stv_vdp2_video_init(running_machine *machine);
// Rebuilds what is derived from the saved arrays: byte copy, rotation
// bookkeeping, palette.
void stv_vdp2_rebuild(stv_vdp2_state *s);
void stv_vdp2_postload(running_machine *machine, void *param);
void stv_vdp2_free_caches(running_machine *machine);
void dyn_res_change(running_machine *machine, void *ptr, int32_t param);

// Colour RAM and offsets.
void stv_vdp2_refresh_palette(stv_vdp2_state *s);
// Entries 2048-6143 from entries 0-2047 with offsets A and B; the first
// step of each screen update.
void stv_vdp2_rebuild_offset_banks(stv_vdp2_state *s);
// An 8-bit component c under the 9-bit offset o of set A (select 0) or B.
int stv_vdp2_apply_offset(int c, uint16_t o, int select);
// 5-bit components in place.
void stv_vdp2_offset_rgb(const stv_vdp2_state *s, int &red, int &green, int &blue, int select);
// A 15-bit screen pixel (red in bits 14-10) in place.
void stv_vdp2_offset_pixel(const stv_vdp2_state *s, uint16_t &pixel, int select);
