// Saturn VDP2 rotation plane and screen update.
//
// The rotation plane is drawn unrotated into a 4096x4096 cache bitmap by the
// ordinary plane renderer, kept while nothing it depends on changes, and
// sampled dot by dot through the rotation parameter table in VRAM.
//
// The screen update fills the back screen, then draws scroll planes 3 to 0,
// the rotation plane and the VDP1 sprite layer level by level from priority
// 1 to 7, each later draw covering the earlier ones.
//
// Registers read here (byte offsets, 16 bits each):
//   0x000 TV mode       15 display, 8 back fill, 7-6 interlace, 2-0 horizontal
//   0x00E RAM control   15 coefficient table in colour RAM
//   0x03A plane size    9-8 set A size, 11-10 A screen-over, 13-12 B, 15-14 B
//   0x03E map offset    2-0 set A, 6-4 set B
//   0x050-0x06E         sixteen 6-bit plane numbers of set A, then set B
//   0x0AC/0x0AE         back-screen table: bit 31 one colour per line
//   0x0B4 coefficients  A: 0 on, 1 one word, 3-2 mode; B: 8, 9, 11-10
//   0x0B6               coefficient address offset, A bits 2-0, B 10-8
//   0x0BC/0x0BE         parameter table address; set B 0x80 bytes on
//   0x0E0 sprite ctl    3-0 type, 5 mixed colour, 10-8 calc number,
//                       13-12 calc condition
//   0x0E2 shadow        5-0;  0x0E6 bits 6-4 sprite colour-RAM offset
//   0x0EC colour calc   6 sprites, 8 add instead of blend
//   0x0F0-0x0F6         sprite priorities 0-7;  0x0F8-0x0FC plane priorities
//   0x100-0x106         sprite ratios 0-7
//   0x110/0x112         colour offset enable / select, bit 6 sprites
#pragma once

#include "drux/video/saturn_vdp1.h"
#include "drux/video/saturn_vdp2.h"
#include "drux/video/saturn_vdp2_plane.h"

#include <cstdint>

// One decoded rotation parameter table; every value is 16.16 fixed point.
struct stv_vdp2_rotation_params
{
	int32_t xst, yst, zst;     // screen start
	int32_t dxst, dyst;        // start deltas per line
	int32_t dx, dy;            // deltas per dot
	int32_t A, B, C, D, E, F;  // matrix
	int32_t px, py, pz;        // viewpoint
	int32_t cx, cy, cz;        // centre
	int32_t mx, my;            // shifts
	int32_t kx, ky;            // scale
	uint32_t kast;             // coefficient table start
	int32_t dkast, dkax;       // coefficient address deltas per line and dot
};

// The table of set 0 (A) or 1 (B) from VRAM, wrapping at its end.
void stv_vdp2_read_rotation_params(const stv_vdp2_state *s, int set, stv_vdp2_rotation_params *p);

constexpr int32_t STV_VDP2_ROTATION_CACHE_SIZE = 4096;

// What the rotation plane and the sprite mixing keep between calls.
struct stv_vdp2_update_state
{
	stv_vdp2_plane cached[2];          // the record as it stood after each set's cache drawing
	// sprite marks of one update: priorities seen, and per line
	uint8_t sprite_seen;               // bit p: a dot of priority p
	uint8_t sprite_lines[STV_VDP1_LINES];
	uint8_t sprite_first_pass_done;
};

extern stv_vdp2_update_state stv_vdp2_update;

void stv_vdp2_update_state_reset(stv_vdp2_update_state *u);

// The rotation plane of ps's record with parameter set 1 (A) or 2 (B) into
// bitmap within clip; stv_vdp2_rotate_plane runs it on the globals.
void stv_vdp2_draw_rotation(stv_vdp2_state *s, stv_vdp2_plane_state *ps, stv_vdp2_update_state *u, bitmap_t *bitmap,
                            const rectangle *cliprect, int set);

// How a 16-bit VDP1 framebuffer dot splits, by sprite type (0x0E0 bits 3-0).
struct stv_vdp2_sprite_type
{
	uint8_t priority_mask, priority_shift;
	uint8_t ratio_mask, ratio_shift;
	uint16_t colour_mask;
};
extern const stv_vdp2_sprite_type stv_vdp2_sprite_types[16];

// The machine configuration's video update; always returns 0.
uint32_t stv_vdp2_screen_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
// Its steps: the back screen (or black) over the clip, and the sprite layer
// at one priority level.
void stv_vdp2_fill_back_screen(running_machine *machine, bitmap_t *bitmap, const rectangle *cliprect);
void stv_vdp2_mix_sprites(running_machine *machine, bitmap_t *bitmap, const rectangle *cliprect, int level);
// The same on given states.
void stv_vdp2_draw_back_screen(const stv_vdp2_state *s, bitmap_t *bitmap, const rectangle *cliprect);
void stv_vdp2_draw_sprites(const stv_vdp2_state *s, const stv_vdp1_state *v1, stv_vdp2_update_state *u,
                           bitmap_t *bitmap, const rectangle *cliprect, int level);
