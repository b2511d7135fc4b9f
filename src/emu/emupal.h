// emupal.h - the machine palette, its pen table, shadow and highlight
// tables, and colour tables.
//
// What a pen holds follows the first screen's bitmap format: an index into
// the palette's adjusted colours (16-bit indexed), the colour in 5-5-5 form
// (15-bit RGB) or the colour itself (32-bit RGB). machine->pens turns a
// palette index (group x length + colour) into a pen; with direct colour it
// is the palette's own adjusted array, so colour changes reach what is drawn
// afterwards. Shadows and highlights are colour groups 1 and 2 (as the
// machine configuration asks); their tables map a pen (indexed) or a 15-bit
// colour (direct) to the darkened or brightened pen.
//
// A colour table maps every pen of the machine palette to one colour of a
// smaller palette of its own, and keeps the machine palette in step: pen i
// always shows colour raw[i].
#pragma once

#include "lib/util/palette.h"

#include <cstdint>

class running_machine;
struct gfx_element;
struct _tilemap_t;

// Once per machine start, after save-state registration opens.
void palette_init(running_machine *machine);

// The pen table when its pens are palette indexes (pen i is i, 16-bit
// indexed screens) and still the machine's; null otherwise.
const uint32_t *palette_identity_pens(running_machine *machine);

uint32_t palette_get_black_pen(running_machine *machine);
uint32_t palette_get_white_pen(running_machine *machine);

// Contrast factor of the shadow (highlight) group; only for machines that
// have the group.
void palette_set_shadow_factor(running_machine *machine, double factor);
void palette_set_highlight_factor(running_machine *machine, double factor);

// Presets: 0 shadow, 1 highlight, 2 second shadow, 3 second highlight.
void palette_select_shadow_table(running_machine *machine, int num);
// Direct colour only: refills the preset's table with every 15-bit colour
// plus the deltas (each clamped to -255..255), wrapping per channel with
// noclip, else clamped to 0..255.
void palette_set_shadow_deltas(running_machine *machine, int num, int dr, int dg, int db, int noclip);

struct colortable_t
{
	running_machine *machine;
	uint32_t         entries;      // pens: the configuration's palette length
	uint32_t         palentries;   // colours of the table's own palette
	uint16_t *       raw;          // per pen, its colour
	rgb_t *          palette;      // top byte zero once set
};

// One per machine: its save-state items have fixed names.
colortable_t *colortable_alloc(running_machine *machine, uint32_t palettesize);
void colortable_entry_set_value(colortable_t *ctable, uint32_t entry, uint16_t value);
uint16_t colortable_entry_get_value(colortable_t *ctable, uint32_t entry);
void colortable_palette_set_color(colortable_t *ctable, uint32_t entry, rgb_t color);
rgb_t colortable_palette_get_color(colortable_t *ctable, uint32_t entry);
uint32_t colortable_palette_get_size(colortable_t *ctable);
// Bit n set: pen n of the element's colour code shows colour transcolor.
uint32_t colortable_get_transpen_mask(colortable_t *ctable, const gfx_element *gfx, uint32_t color,
                                      uint32_t transcolor);
// For each colour code c of the element: the pens showing transcolor leave
// layer 0 of the tilemap's pen group c.
void colortable_configure_tilemap_groups(colortable_t *ctable, _tilemap_t *tmap, const gfx_element *gfx,
                                         uint32_t transcolor);
