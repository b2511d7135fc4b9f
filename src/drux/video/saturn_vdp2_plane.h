// Saturn VDP2 planes: the plane record and its set-up from the register
// file, the two windows, and the renderer of cell and bitmap planes.
//
// Before a plane is drawn its set-up copies that plane's settings into one
// record, stv_vdp2_plane; the renderer reads only the record, so the same
// renderer draws scroll planes 0-3 onto the screen and the rotation plane
// into its cache bitmap. Destinations are 16-bit bitmaps of 15-bit pixels,
// red in bits 14-10, green 9-5, blue 4-0. Every read of VRAM goes through
// the byte copy and wraps inside its 1 MB.
//
// Registers used here (byte offsets, 16 bits):
//   0x010-0x01E  VRAM cycle patterns: 32 access codes, top nibble first
//   0x020        display enable (bits 0-4), pen 0 opaque (bits 8-12)
//   0x022        mosaic (only reported)
//   0x028/0x02A  character control: 16x16, bitmap, bitmap size, depth
//   0x02C        bitmap palette     0x030-0x038 pattern-name control
//   0x03A        plane size         0x03C map offset   0x040-0x04E maps
//   0x070-0x096  scroll and zoom    0x09A line scroll  0x0A0-0x0A6 tables
//   0x0C0-0x0CE  windows 0 and 1    0x0D0-0x0D4 window control bytes
//   0x0E4/0x0E6  colour-RAM offsets 0x0EC colour calculation (bit 8 add)
//   0x108-0x10C  ratios             0x110/0x112 colour offset enable, select
#pragma once

#include "drux/video/saturn_vdp2.h"

#include <cstdint>

class running_machine;

// The plane being drawn.
struct stv_vdp2_plane
{
	uint8_t enabled;
	uint8_t transparency;            // 0 opaque, 1 pen 0 transparent, 2 add, 3 blend
	uint8_t colour_calculation;
	uint8_t colour_depth;            // 0 16, 1 256, 2 2048, 3 32,768 (RGB), 4 16M colours
	uint8_t alpha;                   // (31 - ratio) * 255 / 31, with colour calculation
	uint8_t cell_size;               // 1: 16x16 characters of 2x2 cells
	uint8_t bitmap;
	uint8_t bitmap_size;             // 512x256, 512x512, 1024x256, 1024x512
	uint8_t bitmap_palette;          // in steps of 256 colours
	uint8_t bitmap_map;              // the bitmap starts at this * 0x20000
	uint16_t map[16];                // map offset << 6 | plane number
	uint8_t map_count;               // 4 (scroll planes) or 16 (rotation plane)
	uint8_t one_word_names;
	uint8_t character_number_mode;
	uint8_t supplementary_palette;
	uint8_t supplementary_character;
	int16_t scroll_x, scroll_y;
	uint32_t zoom_x, zoom_y;         // 16.16 source step per screen dot
	uint8_t line_scroll_x;
	uint8_t line_scroll_interval;    // lines per table entry
	uint32_t line_table;             // byte address in VRAM
	uint8_t line_scroll_y;
	uint8_t line_zoom;
	uint8_t plane_size;              // 0 1x1, 1 2x1, 2 1x2, 3 2x2 pages
	uint8_t colour_ram_offset;
	uint8_t colour_offset;           // bit 0 on, bit 1 set B
	uint8_t window_control;          // see stv_vdp2_window_control
	int32_t layer;                   // 0-3 scroll planes, 0x80 rotation plane
};

bool operator==(const stv_vdp2_plane &a, const stv_vdp2_plane &b);
inline bool operator!=(const stv_vdp2_plane &a, const stv_vdp2_plane &b) { return !(a == b); }

// VRAM words a cell drawing of the rotation plane read: pattern names in
// [map_start, map_end), characters in [chr_start, chr_end).
struct stv_vdp2_plane_ranges
{
	uint32_t map_start, map_end;
	uint32_t chr_start, chr_end;
};

struct stv_vdp2_plane_state
{
	stv_vdp2_plane plane;            // the record the renderer draws
	stv_vdp2_plane_ranges ranges;    // of the last cell drawing of layer 0x80
};

extern stv_vdp2_plane_state stv_vdp2_planes;

constexpr int32_t STV_VDP2_ROTATION_LAYER = 0x80;

void stv_vdp2_plane_state_reset(stv_vdp2_plane_state *ps);

/* ----- set-up ----- */

// Fills the record of scroll plane 0-3 or of the rotation plane (layer
// 0x80; its map, plane size and bitmap map are the rotation code's).
void stv_vdp2_fill_plane(const stv_vdp2_state *s, stv_vdp2_plane *p, int32_t layer);

// The rotation parameter sets drawn by the parameter mode (0x0B0), in
// drawing order: 1 set A, 2 set B. Returns how many.
int stv_vdp2_rotation_sets(const stv_vdp2_state *s, int sets[2]);

// Fill the record of stv_vdp2_planes from stv_vdp2 and draw it.
void stv_vdp2_setup_plane0(running_machine *machine, bitmap_t *bitmap, const rectangle *cliprect);
void stv_vdp2_setup_plane1(running_machine *machine, bitmap_t *bitmap, const rectangle *cliprect);
void stv_vdp2_setup_plane2(running_machine *machine, bitmap_t *bitmap, const rectangle *cliprect);
void stv_vdp2_setup_plane3(running_machine *machine, bitmap_t *bitmap, const rectangle *cliprect);

// Draws the rotation plane of stv_vdp2_planes with parameter set 1 (A) or 2
// (B); built with the rotation plane.
void stv_vdp2_rotate_plane(running_machine *machine, bitmap_t *bitmap, const rectangle *cliprect, int set);

// Fills the rotation plane's record and draws its parameter sets.
inline void stv_vdp2_setup_rotation_plane(running_machine *machine, bitmap_t *bitmap, const rectangle *cliprect)
{
	stv_vdp2_fill_plane(&stv_vdp2, &stv_vdp2_planes.plane, STV_VDP2_ROTATION_LAYER);
	if (!stv_vdp2_planes.plane.enabled)
		return;
	int sets[2];
	const int n = stv_vdp2_rotation_sets(&stv_vdp2, sets);
	for (int i = 0; i < n; i++)
		stv_vdp2_rotate_plane(machine, bitmap, cliprect, sets[i]);
}

/* ----- windows ----- */

// A window-control byte (0x0D0-0x0D4) as the record's field: bit 0 AND
// logic, 1 window 0 on, 2 window 1 on, 3 sprite window on, 4 window 0 area
// outside, 5 window 1 area outside, 6 sprite window area outside.
uint8_t stv_vdp2_window_control(uint8_t byte);

// Window 0 or 1 in pixels, inclusive, by the TV mode's horizontal resolution.
void stv_vdp2_window_rect(const stv_vdp2_state *s, int window, int32_t &start_x, int32_t &end_x, int32_t &start_y,
                          int32_t &end_y);
inline void stv_vdp2_window0_rect(const stv_vdp2_state *s, int32_t &start_x, int32_t &end_x, int32_t &start_y,
                                  int32_t &end_y)
{
	stv_vdp2_window_rect(s, 0, start_x, end_x, start_y, end_y);
}

// 1 when the record's windows hide dot (x, y): the OR of both windows.
int stv_vdp2_window_masked(const stv_vdp2_state *s, const stv_vdp2_plane *p, int32_t x, int32_t y);

// Control 0x12 narrows the clip to window 0, 0x24 to window 1; any other
// value leaves it.
void stv_vdp2_window_clip(const stv_vdp2_state *s, uint8_t window_control, rectangle &clip);

/* ----- renderer ----- */

// Draws the record of ps (line-scroll bands, window shortcut, cell or
// bitmap mode) into bitmap inside clip.
void stv_vdp2_draw_plane(stv_vdp2_state *s, stv_vdp2_plane_state *ps, bitmap_t *bitmap, const rectangle *cliprect);
// The same on stv_vdp2 and stv_vdp2_planes.
void stv_vdp2_render_plane(running_machine *machine, bitmap_t *bitmap, const rectangle *cliprect);

// 15-bit pixel operations, per field.
inline uint16_t stv_vdp2_add_pixel(uint32_t dest, uint32_t src)
{
	uint32_t r = (dest & 0x7C00) + (src & 0x7C00), g = (dest & 0x03E0) + (src & 0x03E0),
	         b = (dest & 0x001F) + (src & 0x001F);
	if (r > 0x7C00)
		r = 0x7C00;
	if (g > 0x03E0)
		g = 0x03E0;
	if (b > 0x001F)
		b = 0x001F;
	return uint16_t(r | g | b);
}

inline uint16_t stv_vdp2_blend_pixel(uint32_t dest, uint32_t src, uint8_t alpha)
{
	return uint16_t(alpha_blend_rgb15(dest, src, alpha));
}

// Palette entry i (below 6144) as a 15-bit pixel.
inline uint16_t stv_vdp2_pen(const stv_vdp2_state *s, uint32_t i)
{
	const rgb_t c = s->palette[i];
	return uint16_t(((c >> 19) & 0x1F) << 10 | ((c >> 11) & 0x1F) << 5 | ((c >> 3) & 0x1F));
}
