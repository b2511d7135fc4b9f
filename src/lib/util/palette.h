// palette.h - reference-counted palettes: raw colours, colour groups and the
// adjusted colours shown after brightness, contrast and gamma.
//
// Adjusted colour e of group g sits at index g * N + e; the two entries after
// all groups are fixed black (N * G) and white (N * G + 1). Clients learn
// which adjusted colours changed through a dirty bitmap plus a range.
#pragma once

#include <cstdint>

typedef uint32_t rgb_t;                  // 0xAARRGGBB
// 5-5-5, red in bits 10-14, held in 32 bits so that the adjusted 15-bit
// array can serve directly as a table of 32-bit pens
typedef uint32_t rgb15_t;

struct palette_obj;
struct palette_client;

// creation and reference counting; null when out of memory
palette_obj *palette_create(uint32_t numcolors, uint32_t numgroups);
void palette_retain(palette_obj *palette);
void palette_release(palette_obj *palette);

// sizes and fixed entries
uint32_t palette_get_num_colors(const palette_obj *palette);
uint32_t palette_get_num_groups(const palette_obj *palette);
uint32_t palette_get_max_index(const palette_obj *palette);
uint32_t palette_get_black_entry(const palette_obj *palette);
uint32_t palette_get_white_entry(const palette_obj *palette);

// raw colours and per-entry contrast; out-of-range reads give 0xFF000000 / 1.0
void palette_set_entry_color(palette_obj *palette, uint32_t index, rgb_t rgb);
rgb_t palette_get_entry_color(const palette_obj *palette, uint32_t index);
void palette_set_entry_contrast(palette_obj *palette, uint32_t index, float contrast);
float palette_get_entry_contrast(const palette_obj *palette, uint32_t index);

// adjusted colours
rgb_t palette_get_adjusted_color(const palette_obj *palette, uint32_t index);
const rgb_t *palette_entry_list_raw(const palette_obj *palette);
const rgb_t *palette_adjusted_colors(const palette_obj *palette);
const rgb15_t *palette_adjusted_colors_rgb15(const palette_obj *palette);
void palette_update_adjusted_color(palette_obj *palette, uint32_t group, uint32_t index);

// brightness is a factor (1.0 = unchanged); contrast a factor; gamma an exponent
void palette_set_group_brightness(palette_obj *palette, uint32_t group, float brightness);
void palette_set_group_contrast(palette_obj *palette, uint32_t group, float contrast);
void palette_set_brightness(palette_obj *palette, float brightness);
void palette_set_contrast(palette_obj *palette, float contrast);
void palette_set_gamma(palette_obj *palette, float gamma);

// rescales the luminance of raw colours start..end into lum_min..lum_max
// (0-255; a negative bound keeps the range's own minimum or maximum)
void palette_normalize_range(palette_obj *palette, uint32_t start, uint32_t end, int lum_min, int lum_max);

// clients: each holds a reference to its palette; a new one has all colours dirty
palette_client *palette_client_create(palette_obj *palette);
void palette_client_destroy(palette_client *client);
palette_obj *palette_client_get_palette(palette_client *client);

// the dirty bitmap (one bit per adjusted colour, 32-bit words) collected since
// the last call, or null when nothing changed; valid until the next call
const uint32_t *palette_client_get_dirty_list(palette_client *client, uint32_t *mindirty, uint32_t *maxdirty);
