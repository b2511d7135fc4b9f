// tia.h - the display half of the TIA: its write and read registers, the beam
// position taken from the CPU's cycle count, a span renderer that draws a
// line lazily up to the beam before each register change, object motion and
// player copies, the NTSC and PAL palettes and the blend of the last two
// frames. One TIA per program: its state is a single record.
//
// Beam: a line is 76 CPU cycles (228 colour clocks); for the cycles elapsed
// since the frame's start, line = elapsed / 76, x = 3 * (elapsed % 76) - 68.
// x < 0 is horizontal blank, 0..159 the visible pixels, stored in bitmap
// column 34 + x.
//
// Write registers (offset & 0x3F; latency in colour clocks before the
// picture sees the new value):
//   00 VSYNC   bit 1 rising starts a frame      01 VBLANK  7 dump paddles, 6 latch buttons, 1 blank
//   02 WSYNC   halts the CPU to the line end    03 RSYNC   no effect
//   04 NUSIZ0  05 NUSIZ1  copies/width (0-2), missile width (4-5)
//   06 COLUP0  07 COLUP1  08 COLUPF  09 COLUBK  palette index = value >> 1
//   0A CTRLPF  0 reflect, 1 score, 2 priority, 4-5 ball width
//   0B REFP0   0C REFP1   bit 3 mirrors (latency 1)
//   0D PF0     0E PF1     0F PF2   (latency 4 after the 4-pixel alignment)
//   10-14 RESP0 RESP1 RESM0 RESM1 RESBL: position strobes
//   15-1A AUDC0 AUDC1 AUDF0 AUDF1 AUDV0 AUDV1: passed to the sound device "tia"
//   1B GRP0  1C GRP1  1D ENAM0  1E ENAM1  1F ENABL  (latency 1)
//   20-24 HMP0 HMP1 HMM0 HMM1 HMBL: motion (high nibble)
//   25-27 VDELP0 VDELP1 VDELBL   28-29 RESMP0 RESMP1
//   2A HMOVE (latency 3)  2B HMCLR  2C CXCLR  2D-3F nothing
// Read registers (offset & 0x0F; bits 0-5 come from the bus):
//   0-7 CXM0P CXM1P CXP0FB CXP1FB CXM0FB CXM1FB CXBLPF CXPPMM (bits 7, 6)
//   8-B INPT0-3 paddles (bit 7)   C-D INPT4-5 fire buttons (bit 7)   E-F bus only
#pragma once

#include "emu/memory.h"
#include "lib/util/bitmap.h"

#include <cstdint>

class running_machine;
struct rectangle;

// The routines the system gives the TIA; each may be null.
struct tia_callbacks
{
	space_read16_handler  port_read;    // ports 0-3 paddles, 4-5 fire buttons (bit 7)
	space_read8_handler   bus_read;     // bits 0-5 of every read
	space_write16_handler vsync_write;  // at each VSYNC start: data = lines of the frame just ended
};

// One player copy being drawn: first_bit 8 = idle.
struct tia_copy_slot
{
	int32_t first_bit;
	int32_t start_x;       // x at which first_bit starts; may exceed 159
	int32_t pixel_width;   // 1, 2 or 4
	int32_t wrap_clip;     // non-zero: pixels beyond 159 are dropped
};

enum
{
	TIA_FRAME_HEIGHT = 342,     // rows of each frame buffer
	TIA_LEFT_COLUMN  = 34,      // bitmap column of pixel 0
	TIA_NO_HMOVE     = -200
};

struct tia_video_state
{
	tia_callbacks callbacks;
	running_machine *machine;
	uint64_t frame_start_cycle;
	uint64_t paddle_start_cycle;

	uint8_t VSYNC, VBLANK, NUSIZ0, NUSIZ1, COLUP0, COLUP1, COLUPF, COLUBK, CTRLPF, REFP0, REFP1, PF0, PF1, PF2;
	uint8_t GRP0, GRP1, ENAM0, ENAM1, ENABL, VDELP0, VDELP1, VDELBL, RESMP0, RESMP1;
	uint8_t HMP0, HMP1, HMM0, HMM1, HMBL;
	uint8_t old_grp0, old_grp1, old_enabl;
	uint8_t collision[8];          // CXM0P .. CXPPMM
	uint8_t inpt4_latch, inpt5_latch;
	uint8_t reflect_pf;

	int32_t pos_p0, pos_p1, pos_m0, pos_m1, pos_bl;
	int32_t motion_p0, motion_p1, motion_m0, motion_m1, motion_bl;
	int32_t hmove_x, hmove_prev_x;
	uint8_t late_hm_p0, late_hm_p1, late_hm_m0, late_hm_m1, late_hm_bl;

	uint8_t start_p0, start_p1, start_m0, start_m1;
	int32_t wrap_clip_p0, wrap_clip_p1;
	int32_t resm_delay_m0, resm_delay_m1;
	tia_copy_slot p0_copies[4], p1_copies[4];
	uint8_t nusiz_changed;

	int32_t last_x, last_y;
	bitmap_t *frame_buffers[3];    // [draw_buffer] is drawn, [2] is shown
	int32_t draw_buffer;
	uint16_t screen_height;

	// The composed line: palette indices and the objects at each pixel
	// (bits 0-5: playfield, P0, P1, M0, M1, ball).
	uint8_t line_pixels[160];
	uint8_t line_objects[160];
};

// The TIA's record (tests and the system's debugging read it).
tia_video_state *tia_get_state();

// In the machine's init phase: keeps the routines (none when null), resets
// the state and registers tia_reset_state as a reset callback.
void tia_init(running_machine *machine, const tia_callbacks *callbacks);
void tia_reset_state(running_machine *machine);

uint8_t tia_r(address_space *space, offs_t offset);
void tia_w(address_space *space, offs_t offset, uint8_t data);

// Video start and update of the system's configuration.
void tia_video_start(running_machine *machine);
uint32_t tia_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);

// The beam's line in the current frame.
int tia_current_line(address_space *space);
// A paddle port 0-3: 0x80 once charged, else 0.
uint8_t tia_paddle_r(address_space *space, int port);

// The screen palettes: 16,512 entries (128 colours and the blends of every pair).
void tia_palette_ntsc_init(running_machine *machine, const uint8_t *color_prom);
void tia_palette_pal_init(running_machine *machine, const uint8_t *color_prom);
void tia_palette_blend_extend(running_machine *machine);
// One base colour as 0xRRGGBB: hue 0-15 of the NTSC or PAL circle at
// luminance y (0 black, 1 white) before the palette's gamma exponent.
uint32_t tia_palette_colour(bool pal, int hue, double y);
double tia_palette_exponent(bool pal);
enum { TIA_PALETTE_LENGTH = 128 + 128 * 128 };

// Draws from the last position up to (x, y) of the current frame.
void tia_render_to(int x, int y);
// Rebuilds the eight copy slots from NUSIZ0/1, the positions and start flags.
void tia_player_copies_setup();
