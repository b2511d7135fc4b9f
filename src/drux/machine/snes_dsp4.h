// snes_dsp4.h - the DSP-4 cartridge coprocessor, emulated at command level.
//
// Port (banks 30-3F and B0-BF):
//   8000-BFFF  r/w  data: a 16-bit command word (low byte first), then its
//                   parameter chunks; results are read back byte by byte
//                   (0xFF when none is pending)
//   C000-FFFF  r    status: always 0x80
// A command runs inside the write that completes its parameters. The
// multi-step commands keep their working variables between chunks and end
// on a terminator word. The entry points are declared in snes.h.
#pragma once

#include <cstdint>

// The byte-wide port.
struct dsp4_port_state
{
	uint8_t  waiting4command;   // the next bytes form a command word
	uint8_t  half_command;      // its low byte has arrived
	uint16_t command;
	int32_t  in_count;          // parameter bytes of the current step
	int32_t  in_index;          // parameter bytes collected
	uint32_t out_count;         // output bytes available
	uint32_t out_index;         // read cursor
	uint8_t  parameters[512];
	uint8_t  output[512];
};

// The working variables of the commands; they survive the end of a command.
struct dsp4_vars_state
{
	uint8_t Logic;              // resume state of the multi-step command
	int16_t lcv;
	int16_t distance, raster, segments;
	int32_t world_x, world_y, world_dx, world_dy;   // 16.16 fixed point
	int16_t world_ddx, world_ddy;
	int32_t world_xenv;
	int16_t world_yofs;
	int16_t view_x1, view_y1, view_x2, view_y2, view_dx, view_dy;
	int16_t view_xofs1, view_yofs1, view_xofs2, view_yofs2, view_yofsenv;
	int16_t view_turnoff_x, view_turnoff_dx;
	int16_t viewport_cx, viewport_cy, viewport_left, viewport_right, viewport_top, viewport_bottom;
	int16_t sprite_x, sprite_y, sprite_attr;
	uint8_t sprite_size;        // 1: 16x16, 0: 8x8
	int16_t sprite_clipy, sprite_count;
	int16_t poly_clipLf[2][2], poly_clipRt[2][2], poly_ptr[2][2], poly_raster[2][2];
	int16_t poly_top[2][2], poly_bottom[2][2], poly_cx[2][2];
	int16_t poly_start[2], poly_plane[2];
	uint16_t OAM_attr[16];      // OAM high table, two bits a sprite
	int16_t OAM_index, OAM_bits;
	int16_t OAM_RowMax;         // sprites allowed per 8-line row band
	int16_t OAM_Row[32];
};

extern dsp4_port_state dsp4;
extern dsp4_vars_state dsp4_vars;
