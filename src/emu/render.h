// render.h - the render core: primitives and primitive lists, textures and
// containers, and the render module's start and exit.
//
// Everything shown reaches the host as one flat list of primitives per
// render target and frame: lines and axis-aligned quads, optionally textured,
// drawn in list order (the first at the bottom). Owners fill render
// containers in normalised coordinates each frame; the list builder places
// them in a target and asks each texture for pixels at the size it covers.
//
// Primitives, references, container items and texture records come from
// process-wide free lists and are freed only at render exit, so that a
// steady picture is rebuilt every frame without allocating. Main thread
// only, except that a renderer reads a finished list under the list's lock.
#pragma once

#include "lib/util/bitmap.h"

#include <cstdint>

class device_config;
class running_device;
class running_machine;
struct osd_lock;
struct palette_client;
struct palette_obj;
struct _layout_file;
struct _layout_view;
struct _render_font;
struct xml_data_node;

/* ----- orientations ----- */

// The orientation of containers, view items, targets, primitives and system
// drivers; swapping is applied before the flips.
enum
{
	ORIENT_NONE    = 0,
	ORIENT_FLIP_X  = 1,
	ORIENT_FLIP_Y  = 2,
	ORIENT_SWAP_XY = 4,
	ORIENT_90      = ORIENT_SWAP_XY | ORIENT_FLIP_X,
	ORIENT_180     = ORIENT_FLIP_X | ORIENT_FLIP_Y,
	ORIENT_270     = ORIENT_SWAP_XY | ORIENT_FLIP_Y
};

constexpr int orient_exchange_flips(int orientation)
{
	return (orientation & ~(ORIENT_FLIP_X | ORIENT_FLIP_Y)) | ((orientation & ORIENT_FLIP_X) << 1) |
	       ((orientation & ORIENT_FLIP_Y) >> 1);
}

// a seen through b: a's flips exchanged when b swaps, then b added
constexpr int orient_combine(int a, int b)
{
	return ((b & ORIENT_SWAP_XY) ? orient_exchange_flips(a) : a) ^ b;
}

// the orientation that undoes o
constexpr int orient_invert(int o)
{
	return (o & ORIENT_SWAP_XY) ? orient_exchange_flips(o) : o;
}

static_assert(orient_combine(ORIENT_90, ORIENT_90) == ORIENT_180, "two quarter turns make a half turn");
static_assert(orient_combine(ORIENT_90, ORIENT_270) == ORIENT_NONE, "opposite quarter turns cancel");
static_assert(orient_combine(orient_invert(ORIENT_90), ORIENT_90) == ORIENT_NONE, "the inverse undoes");

/* ----- primitives ----- */

enum
{
	PRIM_TYPE_LINE = 0,
	PRIM_TYPE_QUAD = 1
};

// The flag word: orientation, texture format and blend mode fields, then
// single bits. Bits 15-31 mean nothing here; a container item's bits 12 and
// up reach its primitive unchanged.
constexpr uint32_t PRIM_TEXTURE_ORIENTATION_SHIFT = 0;
constexpr uint32_t PRIM_TEXTURE_ORIENTATION_MASK  = 0x000f;
constexpr uint32_t PRIM_TEXTURE_FORMAT_SHIFT      = 4;
constexpr uint32_t PRIM_TEXTURE_FORMAT_MASK       = 0x00f0;
constexpr uint32_t PRIM_BLEND_MODE_SHIFT          = 8;
constexpr uint32_t PRIM_BLEND_MODE_MASK           = 0x0f00;
constexpr uint32_t PRIM_ANTIALIAS                 = 0x1000;   // antialiased line
constexpr uint32_t PRIM_SCREEN_TEXTURE            = 0x2000;   // the texture is an emulated screen
constexpr uint32_t PRIM_TEXTURE_WRAP              = 0x4000;   // sampled with wrap-around

constexpr uint32_t prim_flag_orientation(int orientation) { return uint32_t(orientation) << PRIM_TEXTURE_ORIENTATION_SHIFT; }
constexpr uint32_t prim_flag_format(int format) { return uint32_t(format) << PRIM_TEXTURE_FORMAT_SHIFT; }
constexpr uint32_t prim_flag_blend(int blend) { return uint32_t(blend) << PRIM_BLEND_MODE_SHIFT; }
constexpr int prim_get_orientation(uint32_t flags) { return int((flags & PRIM_TEXTURE_ORIENTATION_MASK) >> PRIM_TEXTURE_ORIENTATION_SHIFT); }
constexpr int prim_get_format(uint32_t flags) { return int((flags & PRIM_TEXTURE_FORMAT_MASK) >> PRIM_TEXTURE_FORMAT_SHIFT); }
constexpr int prim_get_blend(uint32_t flags) { return int((flags & PRIM_BLEND_MODE_MASK) >> PRIM_BLEND_MODE_SHIFT); }

enum
{
	BLEND_NONE     = 0,   // source replaces the destination
	BLEND_ALPHA    = 1,   // source over the destination by its alpha
	BLEND_MULTIPLY = 2,   // destination times source
	BLEND_ADD      = 3    // source times its alpha, added
};

// Texture formats. A channel table (the texture palette of the direct
// formats) holds four sub-tables (blue, green, red, alpha), each entry
// already shifted into its place: 4 x 256 entries for 8-bit channels, 4 x 32
// for the 5-bit channels of TEXTURE_RGB15.
enum
{
	TEXTURE_UNDEFINED       = 0,
	TEXTURE_PALETTE16       = 1,   // 16-bit index; palette always set
	TEXTURE_PALETTE16_ALPHA = 2,   // 16-bit index; the palette's alpha counts
	TEXTURE_RGB15           = 3,   // 5-5-5; palette null or 128 entries
	TEXTURE_RGB32           = 4,   // 0x..RRGGBB; palette null or 1024 entries
	TEXTURE_ARGB32          = 5,   // 0xAARRGGBB; palette null or 1024 entries
	TEXTURE_YUV16           = 6    // Y/Cb, Y/Cr pairs; palette null or 1024 entries
};

// in target pixels in primitives, in their own units elsewhere
struct prim_bounds
{
	float x0, y0, x1, y1;
};

struct prim_color
{
	float a, r, g, b;
};

struct prim_texture_info
{
	void *          base;        // pixel (0, 0) of the area sampled; null: untextured
	uint32_t        rowpixels;
	uint32_t        width;
	uint32_t        height;
	const uint32_t *palette;     // per-format lookup, or null
	uint32_t        seqid;       // a new value means new pixels
};

struct prim_texcoord
{
	float u, v;
};

struct quad_texcoords
{
	prim_texcoord tl, tr, bl, br;
};

// The texture coordinates of a quad of each orientation.
extern const quad_texcoords render_oriented_texcoords[8];

struct _render_primitive
{
	_render_primitive *next;
	uint32_t           type;        // PRIM_TYPE_*
	prim_bounds        bounds;      // quad: x0 <= x1, y0 <= y1; line: the end points
	prim_color         color;
	uint32_t           flags;
	float              width;       // line width in target pixels
	prim_texture_info  texture;
	quad_texcoords     texcoords;
};
typedef _render_primitive render_primitive;

// A bitmap that some primitive of a list samples; one per bitmap and list.
struct _render_ref
{
	_render_ref *next;
	bitmap_t *   bitmap;
};
typedef _render_ref render_ref;

struct primitive_list
{
	render_primitive * head;
	render_primitive **tail;      // &next of the last primitive, or &head
	osd_lock *         lock;      // re-entrant; held while built and while drawn
	render_ref *       reflist;
};

// A zeroed primitive of the given type, from the free list.
render_primitive *primitive_alloc(int type);
void primitive_list_append(primitive_list *list, render_primitive *prim);
// Under the list's lock: every primitive and reference back to the free lists.
void primitive_list_release(primitive_list *list);
// Records that the list samples the bitmap, once per bitmap.
void primitive_list_add_ref(primitive_list *list, bitmap_t *bitmap);
// Empties every list of every target that samples the bitmap; called before
// a bitmap that lists may sample is freed or replaced.
void primitive_lists_drop_bitmap(bitmap_t *bitmap);

/* ----- textures ----- */

// Fills all of dest (ARGB32, the requested size) with the texture's picture;
// source may be null for a texture without a bitmap.
typedef void (*texture_scaler_func)(bitmap_t *dest, const bitmap_t *source, const rectangle *sbounds, void *param);

#define MAX_TEXTURE_SCALES 8

// The largest width or height a texture is asked for.
#define MAX_TEXTURE_SIZE 65536

struct render_texture_scaled
{
	bitmap_t *bitmap;            // null: free slot
	uint32_t  seqid;
};

struct _render_texture
{
	_render_texture *     next;              // free-list link
	_render_texture *     base;              // first record of its block of 256
	bitmap_t *            bitmap;            // source, or null (drawn by the scaler only)
	rectangle             sbounds;           // source area; max_x and max_y exclusive
	palette_obj *         palette;           // one reference held, or null
	uint32_t              format;            // TEXTURE_*
	texture_scaler_func   scaler;
	void *                param;
	uint32_t              curseq;            // sequence counter
	render_texture_scaled scaled[MAX_TEXTURE_SCALES];
	uint32_t *            bcglookup;         // own palette lookup, or null
	uint32_t              bcglookup_entries;
};
typedef _render_texture render_texture;

struct _render_container;

// Format TEXTURE_ARGB32, no bitmap, no palette, no scaled copies.
render_texture *render_texture_alloc(texture_scaler_func scaler, void *param);
void render_texture_free(render_texture *texture);
// A source bitmap (or null) with its area (null: the whole bitmap), format and
// palette; every scaled copy is discarded. An area outside the bitmap is a
// fatal error.
void render_texture_set_bitmap(render_texture *texture, bitmap_t *bitmap, const rectangle *sbounds, int format,
                               palette_obj *palette);
// Pixels at the requested size (0 counts as 1; more than MAX_TEXTURE_SIZE is
// a fatal error): the source itself or a cached scaled copy, recorded in the
// list's references. Always true.
bool render_texture_get_scaled(render_texture *texture, uint32_t dwidth, uint32_t dheight, prim_texture_info *texinfo,
                               primitive_list *primlist);
// The palette lookup of the texture's primitives drawn in the container.
const uint32_t *texture_palette_for_container(render_texture *texture, _render_container *container);
// The scaler that resamples the source area smoothly (nothing without one).
void render_texture_hq_scale(bitmap_t *dest, const bitmap_t *source, const rectangle *sbounds, void *param);

/* ----- containers ----- */

struct render_container_user_settings
{
	int32_t orientation;
	float   brightness;
	float   contrast;
	float   gamma;
	float   xscale;
	float   yscale;
	float   xoffset;
	float   yoffset;
};

enum
{
	ITEM_LINE = 0,
	ITEM_QUAD = 1
};

// internal flags of an item
#define ITEM_FLAG_CHARACTER 1

struct _container_item
{
	_container_item *next;
	uint32_t         type;        // ITEM_*
	prim_bounds      bounds;      // in container coordinates
	prim_color       color;
	uint32_t         flags;       // primitive flags
	uint32_t         internal;    // ITEM_FLAG_*
	float            width;       // line width, in units of the smaller placed dimension
	render_texture * texture;
};
typedef _container_item container_item;

#define CONTAINER_PALETTE_ENTRIES 65536

struct _render_container
{
	_render_container *            next;
	container_item *               items;
	container_item **              tail;
	const device_config *          screen;          // null for the UI and debug containers
	render_container_user_settings settings;
	bitmap_t *                     overlaybitmap;   // owned by whoever set it
	render_texture *               overlaytex;      // owned by the container
	palette_client *               palclient;       // on the machine palette, or null
	uint32_t                       bcglookup256[4 * 256];
	uint32_t                       bcglookup32[4 * 32];
	uint32_t                       bcglookup[CONTAINER_PALETTE_ENTRIES];
};
typedef _render_container render_container;

struct render_target;

// A container with the default settings; the machine (may be null) gives its
// palette.
render_container *render_container_alloc(running_machine *machine);
void render_container_empty(render_container *container);
bool render_container_is_empty(const render_container *container);
void render_container_get_user_settings(const render_container *container, render_container_user_settings *settings);
void render_container_set_user_settings(render_container *container, const render_container_user_settings *settings);
void render_container_set_overlay(render_container *container, bitmap_t *bitmap);
render_container *render_container_get_ui();
render_container *render_container_get_screen(const running_device *screen);
render_container *render_container_get_screen_config(const device_config *screen);

// argb: alpha bits 24-31, red 16-23, green 8-15, blue 0-7
container_item *render_container_item_add_generic(render_container *container, uint32_t type, float x0, float y0,
                                                  float x1, float y1, uint32_t argb);
void render_container_add_line(render_container *container, float x0, float y0, float x1, float y1, float width,
                               uint32_t argb, uint32_t flags);
void render_container_add_quad(render_container *container, float x0, float y0, float x1, float y1, uint32_t argb,
                               render_texture *texture, uint32_t flags);
void render_container_add_char(render_container *container, float x0, float y0, float height, float aspect,
                               uint32_t argb, _render_font *font, uint16_t ch);

// Debug containers of a target: the last one is drawn on top.
render_container *render_debug_alloc(render_target *target);
void render_debug_free(render_target *target, render_container *container);
void render_debug_top(render_target *target, render_container *container);

// v' = brightness + contrast * v^(1/gamma) - 1, clamped to 0-1
float apply_brightness_contrast_gamma_fp(float value, float brightness, float contrast, float gamma);
uint8_t apply_brightness_contrast_gamma(uint8_t value, float brightness, float contrast, float gamma);
void render_container_recompute_lookups(render_container *container);
// Recomputes the palette lookup entries whose palette colours changed.
void render_container_update_palette(render_container *container);
// The overlay's scaler: tiles the source from its origin.
void render_container_overlay_scale(bitmap_t *dest, const bitmap_t *source, const rectangle *sbounds, void *param);

/* ----- targets ----- */

// Creation flags of a target.
enum
{
	TARGET_NO_ARTWORK      = 0x01,   // only views without backdrops, overlays and bezels
	TARGET_ONE_LAYOUT_FILE = 0x02,   // only the layout file named at creation
	TARGET_HIDDEN          = 0x04,   // never the user-interface target, not counted by index
	TARGET_FIT_ASPECT      = 0x08    // the view's aspect fitted into the target whatever
	                                 // "cleanstretch" and "changeres" say (a host window that
	                                 // cannot change the display resolution)
};

// Layer configuration bits of a target.
enum
{
	LAYER_SHOW_BACKDROPS      = 0x01,
	LAYER_SHOW_OVERLAYS       = 0x02,
	LAYER_SHOW_BEZELS         = 0x04,
	LAYER_ZOOM_SCREENS        = 0x08,   // size the view by its screens only
	LAYER_SHOW_SCREEN_OVERLAY = 0x10    // draw the screen containers' overlays
};

// One destination of the render core: a window or an off-screen snapshot.
struct render_target
{
	render_target *    next;
	running_machine *  machine;
	_layout_view *     curview;
	_layout_file *     filelist;
	uint32_t           flags;
	primitive_list     primlist[3];
	int32_t            listindex;          // the list the next build uses
	int32_t            width;
	int32_t            height;
	prim_bounds        bounds;             // (0, 0, width, height)
	float              pixel_aspect;
	float              max_refresh;
	int32_t            orientation;
	int32_t            layerconfig;
	_layout_view *     base_view;
	int32_t            base_orientation;
	int32_t            base_layerconfig;
	int32_t            maxtexwidth;
	int32_t            maxtexheight;
	render_container * debug_containers;
	int32_t            last_visible_width;
	int32_t            last_visible_height;
	int32_t            resized;
};

// A target of 640 x 480 showing its first selectable view. Its layout files:
// the one named (from the directory of the system's short name; layout text
// when it begins with '<'), then unless TARGET_ONE_LAYOUT_FILE the system's
// own file (or "default"), the configuration's layout text, the parent's file
// (or "default") and, for one screen, the built-in layout of the system's
// orientation. Null with TARGET_ONE_LAYOUT_FILE when the named file does not
// load.
render_target *render_target_alloc(running_machine *machine, const char *layoutfile, uint32_t flags);
void render_target_free(render_target *target);
// The n-th target that is not hidden, in creation order; null past the last.
render_target *render_target_get_indexed(int index);

// Views are numbered among the selectable ones: every view, or with
// TARGET_NO_ARTWORK those without backdrops, overlays and bezels. Null and 0
// past the last.
int render_target_get_view(render_target *target);
const char *render_target_get_view_name(render_target *target, int viewindex);
uint32_t render_target_get_view_screens(render_target *target, int viewindex);
// Tests: while set, these answer in place of the two above.
extern const char *(*render_target_get_view_name_hook)(render_target *target, int viewindex);
extern uint32_t (*render_target_get_view_screens_hook)(render_target *target, int viewindex);
// An index past the last changes nothing.
void render_target_set_view(render_target *target, int viewindex);
int render_target_get_layer_config(render_target *target);
void render_target_set_layer_config(render_target *target, int layerconfig);
int render_target_get_orientation(render_target *target);
void render_target_set_orientation(render_target *target, int orientation);

// Any output pointer may be null.
void render_target_get_bounds(render_target *target, int32_t *width, int32_t *height, float *pixel_aspect);
void render_target_set_bounds(render_target *target, int32_t width, int32_t height, float pixel_aspect);
float render_target_get_max_refresh(render_target *target);
void render_target_set_max_refresh(render_target *target, float refresh);
void render_target_set_max_texture_size(render_target *target, int maxwidth, int maxheight);
int render_target_get_and_clear_resized(render_target *target);

// The size the view takes in a target of that size: the screens' native
// size (scaled by whole multiples unless "changeres") when "cleanstretch" or
// "changeres" is on and the target is not TARGET_FIT_ASPECT, else the view's
// aspect fitted into the target.
void render_target_compute_visible_area(render_target *target, int32_t target_width, int32_t target_height,
                                        float target_pixel_aspect, int target_orientation, int32_t *visible_width,
                                        int32_t *visible_height);
// The smallest size that shows every screen of the view at one pixel per
// pixel; 640 x 480 without screens.
void render_target_get_minimum_size(render_target *target, int32_t *minwidth, int32_t *minheight);

// The list of this frame: the view's layers, the debug containers, the
// user-interface container, and in front black quads for what nothing opaque
// covers. The caller locks the list to read it.
primitive_list *render_target_get_primitives(render_target *target);

// Whether target pixel (x, y) falls on the container (on an item with an
// input tag), with the position inside it.
bool render_target_map_point_container(render_target *target, render_container *container, int32_t target_x,
                                       int32_t target_y, float *container_x, float *container_y);
bool render_target_map_point_input(render_target *target, int32_t target_x, int32_t target_y, const char **input_tag,
                                   uint32_t *input_mask, float *input_x, float *input_y);

render_target *render_get_ui_target();
void render_set_ui_target(render_target *target);
// The aspect to lay out user-interface text with.
float render_get_ui_aspect();
// The smallest refresh limit of any target; 0 for none.
float render_get_max_update_rate();
// True when the current view of some target shows the screen.
int render_is_live_screen(running_device *screen);
// Tests: while set, these answer in place of the two above.
extern float (*render_get_max_update_rate_hook)();
extern int (*render_is_live_screen_hook)(running_device *screen);

/* ----- the render module ----- */

// Containers for the user interface and each screen, and the "video"
// section of the configuration files; the exit callback frees the
// containers, every target and the free lists.
void render_init(running_machine *machine);
void render_exit(running_machine *machine);

// The "video" section of the system's own configuration file (type 3):
// the user-interface target, each target's view, layers and rotation, and
// each screen's brightness, contrast, gamma, stretch and position.
void render_config_load(running_machine *machine, int config_type, xml_data_node *parentnode);
void render_config_save(running_machine *machine, int config_type, xml_data_node *parentnode);
