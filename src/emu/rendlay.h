// rendlay.h - layout files: elements, views and their items, the view
// geometry, the element textures and the LED digits they draw.
//
// A layout is an XML document with the root "voxalayout" (version 2) that
// names elements (artwork built from images, rectangles, disks, text and LED
// digits, whose look depends on a state number) and views (named
// arrangements of screens and elements in four layers: backdrop, screen,
// overlay, bezel). It comes from "<name>.lay" on the artwork path or from
// layout text built into the program (a name that begins with '<').
//
// Attribute values may name screen properties: "~scr<N>width~",
// "~scr<N>height~", "~scr<N>nativexaspect~" and "~scr<N>nativeyaspect~" of
// the N-th screen's configured visible area. Malformed documents raise
// emu_fatalerror with a message naming the construct; a file that is missing
// gives null silently, one that is not well-formed XML gives null with a
// warning.
//
// Records and strings live in the global resource pool. Element textures
// carry no bitmap: the render core asks layout_element_draw for pixels at
// the size it needs. Main thread only; parsing is not reentrant.
#pragma once

#include "emu/render.h"

#include <cstdint>

struct _machine_config;

/* ----- records ----- */

enum
{
	COMPONENT_TYPE_IMAGE = 0,
	COMPONENT_TYPE_RECT,
	COMPONENT_TYPE_DISK,
	COMPONENT_TYPE_TEXT,
	COMPONENT_TYPE_LED7SEG,
	COMPONENT_TYPE_LED14SEG,
	COMPONENT_TYPE_LED16SEG,
	COMPONENT_TYPE_LED14SEGSC,
	COMPONENT_TYPE_LED16SEGSC,
	COMPONENT_TYPE_MAX
};

enum
{
	ITEM_LAYER_BACKDROP = 0,
	ITEM_LAYER_SCREEN,
	ITEM_LAYER_OVERLAY,
	ITEM_LAYER_BEZEL,
	ITEM_LAYER_MAX
};

struct _layout_element;

struct _element_component
{
	_element_component *next;
	int32_t             kind;           // COMPONENT_TYPE_*
	int32_t             state;          // -1: drawn in every state
	prim_bounds         bounds;         // in the element's unit square
	prim_color          color;
	const char *        string;         // text components; null otherwise
	bitmap_t *          loaded_image;   // an image's picture, loaded at its first drawing
	const char *        directory;      // images: directory given to the loader, or null
	const char *        file;           // images: "file", or null
	const char *        alphafile;      // images: "alphafile", or null
	int32_t             has_alpha;
};
typedef _element_component element_component;

struct _element_texture
{
	_layout_element *element;
	render_texture * texture;        // made when the element is parsed
	int32_t          state;
};
typedef _element_texture element_texture;

struct _layout_element
{
	_layout_element *   next;
	const char *        name;
	element_component * components;
	int32_t             defstate;
	int32_t             max_state;        // highest state with a texture
	// Textures: states 0..dense_states - 1 by index, then the states above
	// them that components name, ascending, then other_states entries (0, 1
	// or a power of two) that the other states up to max_state share by
	// their low bits.
	element_texture *   state_textures;
	int32_t             dense_states;
	int32_t             named_states;
	int32_t             other_states;
	int32_t             texture_count;
};
typedef _layout_element layout_element;

struct _view_item
{
	_view_item *     next;
	layout_element * element;        // null: a screen item
	const char *     output;         // output whose value is the state; "" for none
	const char *     inputtag;       // input port whose value gives the state; "" for none
	uint32_t         inputmask;
	int32_t          index;          // screen number of a screen item
	int32_t          orientation;    // ORIENT_* flags
	prim_bounds      bounds;         // raw_bounds mapped by the last geometry
	prim_bounds      raw_bounds;
	prim_color       color;
};
typedef _view_item view_item;

struct _layout_view
{
	_layout_view * next;
	const char *   name;
	float          aspect;              // width / height of bounds
	float          screen_aspect;       // width / height of screen_bounds
	uint32_t       screen_mask;         // bit n: screen n is shown in an enabled layer
	prim_bounds    bounds;
	prim_bounds    screen_bounds;       // union of the screen items of enabled layers
	prim_bounds    explicit_bounds;     // all zero when none
	uint8_t        layer_enabled[ITEM_LAYER_MAX];
	view_item *    layer_items[ITEM_LAYER_MAX];
};
typedef _layout_view layout_view;

struct _layout_file
{
	_layout_file *   next;
	layout_element * elements;
	layout_view *    views;
};
typedef _layout_file layout_file;

/* ----- built-in layouts ----- */

// One screen, 4:3: "Standard (4:3)", "Pixel Aspect (w:h)", "Cocktail".
extern const char layout_horizont[];
// One screen, 3:4: "Standard (3:4)", "Pixel Aspect (h:w)", "Cocktail", "Debug".
extern const char layout_vertical[];
// "LCD with square pixels": screen 0 at its own size, and with width and
// height exchanged.
// Two screens: each alone, side by side and over-under, with and without a
// gap, and cocktail.
extern const char layout_dualhsxs[];
extern const char layout_lcd[];
extern const char layout_lcd_rot[];

/* ----- files ----- */

// filename: a name without ".lay" looked up as dirname\filename.lay on the
// artwork path, or layout text when it begins with '<'. The configuration
// gives the screens' properties.
layout_file *layout_file_parse(const _machine_config *config, const char *dirname, const char *filename);
void layout_file_destroy(layout_file *file);

// Layer flags, bounds, aspects, screen mask and item bounds for a layer
// configuration.
void layout_view_update_bounds(layout_view *view, int layerconfig);

// The element's texture entry of a state from 0 to max_state (null outside).
element_texture *layout_element_state_entry(layout_element *element, int state);
// ... and its texture.
render_texture *layout_element_get_texture(layout_element *element, int state);

/* ----- drawing ----- */

// The scaler of every element texture: paints the components of the
// texture's state (param: its element_texture) into dest.
void layout_element_draw(bitmap_t *dest, const bitmap_t *source, const rectangle *sbounds, void *param);

// An LED digit of the pattern, one bit per segment, over the whole of dest.
void led7seg_draw(bitmap_t *dest, const prim_color *color, int pattern);
void led14seg_draw(bitmap_t *dest, const prim_color *color, int pattern);
void led14segsc_draw(bitmap_t *dest, const prim_color *color, int pattern);
void led16seg_draw(bitmap_t *dest, const prim_color *color, int pattern);
void led16segsc_draw(bitmap_t *dest, const prim_color *color, int pattern);
