// Saturn VDP1: sprite and polygon processor. 512 KB of VRAM holding a
// table of 32-byte commands, two framebuffers of 16-bit dots (one drawn,
// one shown by the VDP2 as its sprite layer), the register file, the list
// walk and the pixel pipeline with Gouraud shading.
//
// Bus (both SH-2s, 32-bit, offsets in words from the range start):
//   0x5C00000-0x5C7FFFF  stv_vdp1_vram_r / _w          VRAM, byte 4n in bits 31-24
//   0x5C80000-0x5CBFFFF  stv_vdp1_framebuffer0_r / _w  draw framebuffer, dot 2n
//                                                      in bits 31-16, 2n+1 in 15-0
//   0x5D00000-0x5D0001F  stv_vdp1_regs_r / _w          registers
//
// Registers (16 bits; the lower address in bits 31-16 of its word):
//   0x00 TVMR  2-0 TV mode (framebuffer size), 3 erase on frame change
//   0x02 FBCR  1-0 frame change mode (1 manual, 0 trigger), 3 double interlace
//   0x04 PTMR  1-0 plot trigger: 1 draw on write (the walk in slices on the
//              VDP1's clock), 2 at frame change, 3 invalid
//   0x06-0x0C EWDR EWLR EWRR ENDR   stored only
//   0x10 EDSR  1 current end: cleared when a list starts, set when it ends
//   0x12-0x16 LOPR COPR MODR        stored only
//
// Framebuffer: TV mode 1 is 1024 x 256, 3 is 512 x 512, the rest 512 x 256;
// double interlace doubles the height, bounded to 512 rows. Drawing refuses
// every dot outside 1024 x 512, whatever the clip rectangles say.
#pragma once

#include "emu/devjob.h"
#include "emu/drawgfx.h"
#include "emu/logonce.h"
#include "emu/memory.h"

#include <cstdint>
#include <vector>

class running_machine;

constexpr uint32_t STV_VDP1_REG_WORDS = 0x10000;
constexpr uint32_t STV_VDP1_VRAM_WORDS = 0x40000;   // 1 MB allocated
constexpr uint32_t STV_VDP1_VRAM_BYTES = 0x100000;
constexpr uint32_t STV_VDP1_VRAM_MAPPED = 0x80000;  // bytes the bus and the commands reach
constexpr uint32_t STV_VDP1_FB_DOTS = 0x80000;      // 1 MB of 16-bit dots per framebuffer
constexpr int32_t STV_VDP1_MAX_WIDTH = 1024;
constexpr int32_t STV_VDP1_LINES = 512;
constexpr int32_t STV_VDP1_LIST_LIMIT = 10000;      // commands walked at most per list
// Dots drawn at most per list: some eight frames of the VDP1's 28.6 MHz
// dot clock; a list that draws more would still be drawing frames later.
constexpr uint32_t STV_VDP1_LIST_DOTS = 1u << 22;
// A list started by a PTMR write is walked in slices on the VDP1's clock:
// a dot drawn takes a clock, a command read 16; a slice is 2^19 clocks
// (some 18 ms), so a list of an ordinary frame is walked at the write.
constexpr uint32_t STV_VDP1_CLOCK = 28636400;
constexpr uint32_t STV_VDP1_COMMAND_CLOCKS = 16;
constexpr uint32_t STV_VDP1_SLICE_CLOCKS = 1u << 19;

struct vdp1_clip
{
	int32_t min_x, max_x, min_y, max_y;
};

struct vdp1_vertex
{
	int32_t x, y;  // screen dot
	int32_t u, v;  // texel
};

struct vdp1_quad
{
	vdp1_vertex p[4];  // A, B, C, D
};

// One framebuffer row of the Gouraud table: edge x positions (16.16), the
// components at the left and right ends (16.16 of 5-bit values) and the
// per-dot steps. The generic pixel routine advances x[0] and the left-end
// values in place.
struct vdp1_shading_row
{
	int32_t x[2];
	int32_t r[2], g[2], b[2];
	int32_t dr, dg, db;
};

struct vdp1_scanline_data
{
	int32_t top, bottom;
	vdp1_shading_row row[STV_VDP1_LINES];
};

// Pixel routine chosen per drawn command.
enum vdp1_pixel_kind : uint8_t
{
	VDP1_PIXEL_GENERIC = 0,
	VDP1_PIXEL_POLYGON,
	VDP1_PIXEL_8BIT_TRANSPARENT,
	VDP1_PIXEL_4BIT_OPAQUE,
	VDP1_PIXEL_4BIT_TRANSPARENT,
	VDP1_PIXEL_RGB_GOURAUD
};

// The command being drawn, as the pixel routines read it.
struct vdp1_command
{
	uint16_t ctrl, link, pmod, colr, srca, size;
	int16_t xa, ya, xb, yb, xc, yc, xd, yd;
	uint16_t grda;
};

struct stv_vdp1_state
{
	std::vector<uint32_t> regs;        // stv_vdp1_regs
	std::vector<uint32_t> vram;        // stv_vdp1_vram
	std::vector<uint8_t> vram_bytes;   // big-endian byte copy; texels and elements 4-7 read it
	std::vector<uint16_t> framebuffer[2];
	uint16_t *vdp1_draw_lines[STV_VDP1_LINES];
	uint16_t *vdp1_display_lines[STV_VDP1_LINES];

	int32_t width, height;             // framebuffer geometry
	int32_t tvmode, dil;               // configuration last applied, -1 none (read by the VDP2)
	uint32_t fbcr_accessed;            // FBCR written since the last frame step
	log_once said;                     // the invalid PTM mode, said once since the start
	uint32_t current_display_framebuffer;
	uint32_t current_draw_framebuffer;
	uint32_t clear_framebuffer_on_next_frame;
	int32_t local_x, local_y;
	vdp1_clip system_clip, user_clip;

	// the command being drawn
	vdp1_command cmd;
	vdp1_pixel_kind pixel;
	uint16_t colour_bank;              // CMDCOLR of the command
	uint8_t untextured;
	uint16_t gouraud[4];               // colours A-D of the last Gouraud set-up
	vdp1_scanline_data stv_vdp1_poly_scanline_data;

	uint32_t commands_run;             // commands walked by the last list
	uint32_t list_dots = 0;            // dots the list under way has drawn
	uint8_t  dots_logged = 0;          // the cut of a list is logged once
	// the walk of a list under way
	uint32_t list_current = 0;         // the command to read next
	int32_t  list_return = -1;         // where a call returns, -1 none
	uint32_t list_debt = 0;            // clocks spent beyond the slices charged
	uint32_t list_walked = 0;          // the walk has ended, its time passing
	devjob   list_job = {};            // with a machine: PTMR 1's walk
	running_machine *machine;          // random generator and logging (null in bare tests)
	gfx_element *gfx[4];               // elements 4-7 on vram_bytes (null: none)
};

extern stv_vdp1_state stv_vdp1;

// The 16-bit register at byte offset off.
inline uint16_t stv_vdp1_reg(const stv_vdp1_state *s, uint32_t off)
{
	const uint32_t w = s->regs[(off >> 2) & (STV_VDP1_REG_WORDS - 1)];
	return uint16_t((off & 2) ? w : (w >> 16));
}

// Sizes every array and clears every field: a VDP1 that has just started,
// not yet configured (width and height 0, configuration -1).
void stv_vdp1_state_reset(stv_vdp1_state *s);

// Bus side on a given state; the handlers use stv_vdp1. below_screen is what
// the VDP2 says of the beam (an erase becomes pending on a TVMR-only write).
void stv_vdp1_write_vram(stv_vdp1_state *s, offs_t offset, uint32_t data, uint32_t mem_mask);
uint32_t stv_vdp1_read_framebuffer(const stv_vdp1_state *s, offs_t offset);
void stv_vdp1_write_framebuffer(stv_vdp1_state *s, offs_t offset, uint32_t data, uint32_t mem_mask);
void stv_vdp1_write_regs(stv_vdp1_state *s, offs_t offset, uint32_t data, uint32_t mem_mask, bool below_screen);

uint32_t stv_vdp1_vram_r(address_space *space, offs_t offset, uint32_t mem_mask);
void stv_vdp1_vram_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
uint32_t stv_vdp1_framebuffer0_r(address_space *space, offs_t offset, uint32_t mem_mask);
void stv_vdp1_framebuffer0_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
uint32_t stv_vdp1_regs_r(address_space *space, offs_t offset, uint32_t mem_mask);
void stv_vdp1_regs_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);

// Applies TVMR/FBCR when the TV mode or double interlace changed: size,
// draw 0, display 1, line tables rebuilt.
void vdp1_framebuffer_config(stv_vdp1_state *s);
void vdp1_framebuffer_clear(stv_vdp1_state *s, int index);
// Once a frame, from the VDP2 screen update: swap, erase, plot trigger 2.
void vdp1_frame_step(stv_vdp1_state *s);
void vdp1_frame_step(running_machine *machine);

// Walks the command table from command 0 and draws, all at once (a walk
// under way is dropped).
void vdp1_run_list(stv_vdp1_state *s);
// Starts the walk of PTMR 1: in slices on the VDP1's clock with a machine
// (CEF is set when the walk ends), else all at once.
void vdp1_start_list(stv_vdp1_state *s);
void vdp1_run_list(running_machine *machine);
// Scan-converts a quad with the command's pixel routine; texels at
// texaddr + texel index, index = texwidth x v + u.
void vdp1_quad_fill(stv_vdp1_state *s, const vdp1_clip &clip, uint32_t texaddr, int32_t texwidth,
                    const vdp1_quad &q);
// Fills the Gouraud table for the quad when the command's colour
// calculation is 4.
void vdp1_shading_setup(stv_vdp1_state *s, const vdp1_quad &q, const vdp1_clip &clip);

// Video start (called by the VDP2 start): state cleared, save items and the
// post-load registered, graphics elements 4-7 pointed at the byte copy.
void vdp1_start(running_machine *machine);
// The decode list of a machine with both chips: elements 0-3 on the VDP2's
// byte copy, 4-7 (the same layouts, 0x100, 0x100, 0x20 and 0x20 colour
// codes) on the VDP1's, which `vdp1_start` points them at.
extern const gfx_decode_entry stv_vdp1_vdp2_gfxdecode[9];
// Reapplies the configuration and rebuilds the byte copy after a load.
void vdp1_postload(running_machine *machine, void *param);
void vdp1_rebuild(stv_vdp1_state *s);
