// tilemap.h - grids of tiles rendered once into a cached pixel map and
// drawn with scrolling, flipping, layers, categories and priority.
//
// A driver gives a tile-info callback (what the tile at a video-RAM index
// looks like) and a mapper (which index feeds column c, row r). Each tile is
// rendered into pixmap (palette base + pen) and flagsmap (category and layer
// bits per pixel) when it is dirty and a draw or a fetch reaches it. A
// flipped tilemap stores its tiles mirrored, so drawing treats the pixmap as
// already flipped. Draws copy the pixmap into a bitmap with one scroll, per
// row scrolls or per column scrolls, keeping pixels whose flags match the
// requested layers and category, and update the machine's priority bitmap
// with (pri & mask) | value for every pixel drawn.
#pragma once

#include "emu/drawgfx.h"
#include "emu/machine.h"
#include "lib/util/bitmap.h"

#include <cstdint>

/* ----- flags ----- */

// tilemap attributes
#define TILEMAP_FLIPX 0x01
#define TILEMAP_FLIPY 0x02

// per-pixel flags in flagsmap
#define TILEMAP_PIXEL_CATEGORY_MASK 0x0f
#define TILEMAP_PIXEL_LAYER0        0x10
#define TILEMAP_PIXEL_LAYER1        0x20
#define TILEMAP_PIXEL_LAYER2        0x40
#define TILEMAP_PIXEL_TRANSPARENT   0x00

// tileflags of a tile that must be rendered again
#define TILE_FLAG_DIRTY 0xff

// tile_data flags
#define TILE_FLIPX        0x01
#define TILE_FLIPY        0x02
#define TILE_4BPP         0x04    // two pens per byte, the low nibble left
#define TILE_FORCE_LAYER0 0x10
#define TILE_FORCE_LAYER1 0x20
#define TILE_FORCE_LAYER2 0x40

// draw flags
#define TILEMAP_DRAW_CATEGORY_MASK  0x0f
#define TILEMAP_DRAW_LAYER0         0x10
#define TILEMAP_DRAW_LAYER1         0x20
#define TILEMAP_DRAW_LAYER2         0x40
#define TILEMAP_DRAW_OPAQUE         0x80
#define TILEMAP_DRAW_ALPHA          0x100   // level in bits 24-31
#define TILEMAP_DRAW_ALL_CATEGORIES 0x200
#define TILEMAP_DRAW_ALPHA_LEVEL(a) (TILEMAP_DRAW_ALPHA | (uint32_t(a) << 24))

/* ----- tiles ----- */

struct tile_data
{
	const uint8_t *pen_data;      // tileheight rows of tilewidth (TILE_4BPP: tilewidth / 2) bytes
	const uint8_t *mask_data;     // 1 bit per pixel, MSB first, or null
	uint32_t       palette_base;
	uint8_t        category;
	uint8_t        group;         // row of the pen-to-layer table
	uint8_t        flags;
	uint8_t        pen_mask;
	uint8_t        gfxnum;        // element slot, 0xff for none
};

typedef void (*tile_get_info_func)(running_machine *machine, tile_data *tileinfo, uint32_t tile_index, void *param);
typedef void (*tile_get_info_device_func)(running_device *device, tile_data *tileinfo, uint32_t tile_index,
                                          void *param);
typedef uint32_t (*tilemap_mapper_func)(uint32_t col, uint32_t row, uint32_t num_cols, uint32_t num_rows);

struct _tilemap_t
{
	_tilemap_t *              next;
	running_machine *         machine;
	uint32_t                  rows, cols;
	uint32_t                  tilewidth, tileheight;
	uint32_t                  width, height;
	tilemap_mapper_func       mapper;
	int32_t *                 memory_to_logical;
	uint32_t                  max_logical_index;
	uint32_t *                logical_to_memory;
	uint32_t                  max_memory_index;
	tile_get_info_func        tile_get_info;          // one of the two is set
	tile_get_info_device_func tile_get_info_device;
	void *                    tile_get_info_object;   // the machine or the device
	tile_data                 tileinfo;
	void *                    user_data;
	uint8_t                   enable;
	uint8_t                   attributes;
	uint8_t                   all_tiles_dirty;
	uint8_t                   all_tiles_clean;
	uint32_t                  palette_offset;
	uint32_t                  pen_data_offset;
	uint32_t                  gfx_used;
	uint32_t                  gfx_dirtyseq[32];
	uint32_t                  scrollrows, scrollcols;
	int32_t *                 rowscroll;              // height entries
	int32_t *                 colscroll;              // width entries
	int32_t                   dx, dx_flipped;
	int32_t                   dy, dy_flipped;
	bitmap_t *                pixmap;                 // 16-bit indexed
	bitmap_t *                flagsmap;               // 8 bits
	uint8_t *                 tileflags;              // per logical tile
	uint8_t *                 pen_to_flags;           // 256 groups x 256 pens
	uint8_t *                 zero_row;               // the pens of a tile without pen data
};
typedef struct _tilemap_t tilemap_t;

// The tile-info callbacks' usual setter: the tile is character code (modulo
// the count) of gfx slot gfxnum in colour code color. An element without
// characters gives no pen data: the tile is drawn as pen 0.
inline void tile_info_set(running_machine *machine, tile_data *tileinfo, int gfxnum, uint32_t code, uint32_t color,
                          uint8_t flags)
{
	const gfx_element *gfx = machine->gfx[gfxnum];
	tileinfo->pen_data = gfx->char_count != 0 ? gfx_element_get_data(gfx, code % gfx->char_count) : nullptr;
	tileinfo->palette_base = gfx->color_base + gfx->color_step * color;
	tileinfo->flags = uint8_t(flags | ((gfx->flags & GFX_PACKED_4BPP) ? TILE_4BPP : 0));
	tileinfo->gfxnum = uint8_t(gfxnum);
}

/* ----- mappers ----- */

uint32_t tilemap_scan_rows(uint32_t col, uint32_t row, uint32_t num_cols, uint32_t num_rows);
uint32_t tilemap_scan_rows_flip_x(uint32_t col, uint32_t row, uint32_t num_cols, uint32_t num_rows);
uint32_t tilemap_scan_rows_flip_y(uint32_t col, uint32_t row, uint32_t num_cols, uint32_t num_rows);
uint32_t tilemap_scan_rows_flip_xy(uint32_t col, uint32_t row, uint32_t num_cols, uint32_t num_rows);
uint32_t tilemap_scan_cols(uint32_t col, uint32_t row, uint32_t num_cols, uint32_t num_rows);
uint32_t tilemap_scan_cols_flip_x(uint32_t col, uint32_t row, uint32_t num_cols, uint32_t num_rows);
uint32_t tilemap_scan_cols_flip_y(uint32_t col, uint32_t row, uint32_t num_cols, uint32_t num_rows);
uint32_t tilemap_scan_cols_flip_xy(uint32_t col, uint32_t row, uint32_t num_cols, uint32_t num_rows);

/* ----- system ----- */

// After the screens exist: the priority bitmap of the primary screen's size.
void tilemap_init(running_machine *machine);

// While save-state registration is open.
tilemap_t *tilemap_create(running_machine *machine, tile_get_info_func tile_get_info, tilemap_mapper_func mapper,
                          int tilewidth, int tileheight, int cols, int rows);
tilemap_t *tilemap_create_device(running_device *device, tile_get_info_device_func tile_get_info,
                                 tilemap_mapper_func mapper, int tilewidth, int tileheight, int cols, int rows);

/* ----- configuration ----- */

void tilemap_set_flip(tilemap_t *tmap, uint32_t attributes);
void tilemap_set_flip_all(running_machine *machine, uint32_t attributes);
void tilemap_set_enable(tilemap_t *tmap, int enable);
int tilemap_get_enable(tilemap_t *tmap);
void tilemap_set_user_data(tilemap_t *tmap, void *user_data);
void tilemap_set_palette_offset(tilemap_t *tmap, uint32_t offset);

// Counts are stored as given; a draw with a count of 0 or above the map's
// height (rows) or width (columns) draws nothing.
void tilemap_set_scroll_rows(tilemap_t *tmap, uint32_t scroll_rows);
void tilemap_set_scroll_cols(tilemap_t *tmap, uint32_t scroll_cols);
void tilemap_set_scrolldx(tilemap_t *tmap, int dx, int dx_if_flipped);
void tilemap_set_scrolldy(tilemap_t *tmap, int dy, int dy_if_flipped);
int tilemap_get_scrolldx(tilemap_t *tmap);
int tilemap_get_scrolldy(tilemap_t *tmap);
// Indexes past the scroll count are ignored (0 when read).
void tilemap_set_scrollx(tilemap_t *tmap, int which, int value);
void tilemap_set_scrolly(tilemap_t *tmap, int which, int value);
int tilemap_get_scrollx(tilemap_t *tmap, int which);
int tilemap_get_scrolly(tilemap_t *tmap, int which);

void tilemap_mark_tile_dirty(tilemap_t *tmap, uint32_t memory_index);
void tilemap_mark_all_tiles_dirty(tilemap_t *tmap);
void tilemap_mark_all_tiles_dirty_all(running_machine *machine);

// Pens v with (v & mask) == pen get the layer bits in the group.
void tilemap_map_pens_to_layer(tilemap_t *tmap, int group, uint32_t pen, uint32_t mask, uint8_t layermask);
// Pens 0-31: a set foreground bit leaves layer 0, a set background bit layer 1.
void tilemap_set_transmask(tilemap_t *tmap, int group, uint32_t fgmask, uint32_t bgmask);
// Group 0: every pen in layer 0 except pen.
void tilemap_set_transparent_pen(tilemap_t *tmap, uint32_t pen);

/* ----- access ----- */

// Each renders every dirty tile first.
bitmap_t *tilemap_get_pixmap(tilemap_t *tmap);
bitmap_t *tilemap_get_flagsmap(tilemap_t *tmap);
uint8_t *tilemap_get_tile_flags(tilemap_t *tmap);

int tilemap_count(running_machine *machine);
void tilemap_size_by_index(running_machine *machine, int number, uint32_t *width, uint32_t *height);
// For the graphics viewers: the whole map, opaque, from (scrollx, scrolly).
void tilemap_draw_by_index(running_machine *machine, bitmap_t *dest, int number, uint32_t scrollx, uint32_t scrolly);

/* ----- drawing ----- */

// dest: 16-bit indexed, 15-bit or 32-bit RGB, or null for the priority
// bitmap alone (a clip is then required). Priority 0 with mask 0xff leaves
// the priority bitmap alone; otherwise it first grows to cover the draw.
void tilemap_draw_primask(bitmap_t *dest, const rectangle *cliprect, tilemap_t *tmap, uint32_t flags,
                          uint8_t priority, uint8_t priority_mask);

// Rotate-and-zoom in 16.16; always writes priority.
void tilemap_draw_roz_primask(bitmap_t *dest, const rectangle *cliprect, tilemap_t *tmap, uint32_t startx,
                              uint32_t starty, int incxx, int incxy, int incyx, int incyy, int wraparound,
                              uint32_t flags, uint8_t priority, uint8_t priority_mask);
