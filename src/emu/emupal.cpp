// emupal.cpp - the machine palette, pens, shadow tables and colour tables.
#include "emu/emupal.h"

#include "emu/drawgfx.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/video.h"
#include "emu/respool.h"
#include "emu/state.h"
#include "emu/tilemap.h"
#include "lib/util/bitmap.h"

#include <algorithm>
#include <cstring>

// Video attribute bits of the machine configuration.
#define VIDEO_HAS_SHADOWS    0x0010
// With highlights alone, palette_init gives them colour group 1; with shadows as well they get
// group 2.
#define VIDEO_HAS_HIGHLIGHTS 0x0020

// The indexed format needs one table per kind; direct colour holds two
// 32,768-entry presets of each kind in one allocation.
#define SHADOW_TABLE_SIZE 65536
// One entry per 5-5-5 colour, so the two presets of a kind, 2 x 32,768, exactly fill one
// allocation of SHADOW_TABLE_SIZE entries.
#define DIRECT_TABLE_SIZE 32768

// The table is pool memory, null when the machine has no group of that kind. The deltas and the
// flag record the last request, so that an identical one can skip the refill.
struct shadow_preset
{
	uint32_t *table;
	int16_t   dr, dg, db;
	uint8_t   noclip;
};

// Allocated cleared, and the code relies on it: a group number of 0 means the group does not
// exist, since group 0 is the plain colours.
struct _palette_private
{
	bitmap_format format;
	uint32_t      shadow_group;
	uint32_t      hilight_group;
	uint32_t      black_pen;
	uint32_t      white_pen;
	// Even indexes are shadows, odd ones highlights. In the indexed format 0 and 2 share one
	// table, as do 1 and 3.
	shadow_preset shadow_table[4];
	// Staging copies for save states: filled just before a save and pushed back into the palette
	// after a load. They are stale at other times.
	rgb_t *       save_pen;
	float *       save_bright;
	uint32_t *    identity_pens;     // the indexed format's pen table
};

namespace {

// Repeats the top three bits below the five, so the ends of the range stay exact: 0 gives 0, 0x1f
// gives 0xff, 0x10 gives 0x84. The input must not exceed 0x1f.
inline uint32_t pal5bit(uint32_t v)
{
	return (v << 3) | (v >> 2);
}

// Keeps the top five bits of each channel and drops the top byte: 0xffff8000 becomes 0x7e00.
inline uint32_t rgb_to_rgb15(rgb_t colour)
{
	return (((colour >> 19) & 0x1f) << 10) | ((colour >> 6) & 0x3e0) | ((colour & 0xff) >> 3);
}

// Channels must already be within 0..255; a larger one would spill into its neighbour.
inline rgb_t make_rgb(uint32_t r, uint32_t g, uint32_t b)
{
	return 0xff000000 | (r << 16) | (g << 8) | b;
}

// A colour as a pen of a direct-colour format.
inline uint32_t direct_pen(bitmap_format format, rgb_t colour)
{
	return format == BITMAP_FORMAT_RGB32 ? colour : rgb_to_rgb15(colour);
}

// Fills a direct-colour preset: each expanded channel times factor / 256,
// at most 255.
void fill_scaled(uint32_t *table, bitmap_format format, uint32_t factor)
{
	for (uint32_t i = 0; i < DIRECT_TABLE_SIZE; i++)
	{
		// The cap comes before packing. With factor 426, channel 0x10 expands to 132 and gives
		// 219, while 0x1f expands to 255 and would give 424, so it stops at 255.
		const uint32_t r = std::min<uint32_t>((pal5bit((i >> 10) & 0x1f) * factor) >> 8, 255);
		const uint32_t g = std::min<uint32_t>((pal5bit((i >> 5) & 0x1f) * factor) >> 8, 255);
		const uint32_t b = std::min<uint32_t>((pal5bit(i & 0x1f) * factor) >> 8, 255);
		table[i] = direct_pen(format, make_rgb(r, g, b));
	}
}

// Indexed format: pen p below the palette length shows as p + offset.
void fill_indexed(uint32_t *table, uint32_t numcolors, uint32_t offset)
{
	// Pens at or above the palette length map to themselves, so a pen that is already shadowed is
	// not shifted again. With 256 colours and offset 256, pen 5 gives 261 and pen 261 stays 261.
	for (uint32_t p = 0; p < SHADOW_TABLE_SIZE; p++)
		table[p] = p < numcolors ? p + offset : p;
}

void palette_presave(running_machine *machine, void *)
{
	_palette_private *palette = machine->palette_data;
	const uint32_t numcolors = palette_get_num_colors(machine->palette);
	for (uint32_t i = 0; i < numcolors; i++)
	{
		palette->save_pen[i] = palette_get_entry_color(machine->palette, i);
		palette->save_bright[i] = palette_get_entry_contrast(machine->palette, i);
	}
}

// Goes through the palette's setters because drawing reads the adjusted colours, not the save
// arrays.
void palette_postload(running_machine *machine, void *)
{
	_palette_private *palette = machine->palette_data;
	const uint32_t numcolors = palette_get_num_colors(machine->palette);
	for (uint32_t i = 0; i < numcolors; i++)
	{
		palette_set_entry_color(machine->palette, i, palette->save_pen[i]);
		palette_set_entry_contrast(machine->palette, i, palette->save_bright[i]);
	}
}

// The palette is reference-held rather than pool memory, so it needs this callback. It is null
// when palette_init returned early.
void palette_exit(running_machine *machine)
{
	if (machine->palette != nullptr)
		palette_release(machine->palette);
	machine->palette = nullptr;
}

// The bitmap format of the configuration's first screen; 0 without one.
int32_t first_screen_format(const running_machine *machine)
{
	// The first screen in list order decides the format for the whole machine; later screens are
	// not looked at.
	for (const device_config *device = machine->config->devicelist.head; device != nullptr; device = device->next)
		if (device->devclass == DEVICE_CLASS_SCREEN)
			return static_cast<const screen_config *>(device->inline_config)->format;
	return BITMAP_FORMAT_INVALID;
}

// Cleared memory owned by the machine's pool. A count of zero is raised to one so that the request
// is never empty.
template<typename T>
T *pool_array(running_machine *machine, uint32_t count)
{
	return resource_pool_alloc_array_clear<T>(machine, std::max<uint32_t>(count, 1), __FILE__, __LINE__);
}

} // namespace

// Returns early, with palette_data set but no palette, pens, shadow tables or save items, when
// there is no screen or no colours. The steps after that depend on order: groups are numbered
// before the palette is created, and the tables use those numbers.
void palette_init(running_machine *machine)
{
	_palette_private *palette = resource_pool_alloc_clear<_palette_private>(machine, __FILE__, __LINE__);
	machine->palette_data = palette;
	add_exit_callback(machine, palette_exit);

	const int32_t format = first_screen_format(machine);
	palette->format = bitmap_format(format);
	if (format == BITMAP_FORMAT_INVALID)
		return;
	if (format != BITMAP_FORMAT_INDEXED16 && format != BITMAP_FORMAT_RGB15 && format != BITMAP_FORMAT_RGB32)
		throw emu_fatalerror("Unsupported screen bitmap format!");

	const uint32_t numcolors = machine->config->total_colors;
	if (numcolors == 0)
		return;

	uint32_t numgroups = 1;
	const uint32_t attributes = machine->config->video_attributes;
	if (attributes & VIDEO_HAS_SHADOWS)
		palette->shadow_group = numgroups++;
	if (attributes & VIDEO_HAS_HIGHLIGHTS)
		palette->hilight_group = numgroups++;
	// The product is taken in 64 bits so that a huge colour count cannot wrap to a small one.
	// 32,768 colours with shadows make exactly 65,536 and pass; adding highlights makes 98,304 and
	// fails.
	fatal_check(uint64_t(numcolors) * numgroups <= 65536, "Error: palette has more than 65536 colors.");

	machine->palette = palette_create(numcolors, numgroups);
	fatal_check(machine->palette != nullptr, "Failed to allocate system palette");

	if (palette->shadow_group != 0)
		palette_set_group_contrast(machine->palette, palette->shadow_group, 0.6f);
	if (palette->hilight_group != 0)
		palette_set_group_contrast(machine->palette, palette->hilight_group, float(1.0 / 0.6));

	// black, red, green, yellow, blue, magenta, cyan, white, repeating
	for (uint32_t i = 0; i < numcolors; i++)
		palette_set_entry_color(machine->palette, i,
		                        make_rgb((i & 1) ? 0xff : 0, (i & 2) ? 0xff : 0, (i & 4) ? 0xff : 0));

	// For the direct formats machine->pens points straight at the palette's adjusted array; the
	// indexed format gets a table of its own.
	switch (format)
	{
		case BITMAP_FORMAT_RGB15:
			palette->black_pen = 0;
			palette->white_pen = 0x7fff;
			machine->pens = const_cast<uint32_t *>(palette_adjusted_colors_rgb15(machine->palette));
			break;

		case BITMAP_FORMAT_RGB32:
			palette->black_pen = 0xff000000;
			palette->white_pen = 0xffffffff;
			machine->pens = const_cast<uint32_t *>(palette_adjusted_colors(machine->palette));
			break;

		default:
		{
			palette->black_pen = palette_get_black_entry(machine->palette);
			palette->white_pen = palette_get_white_entry(machine->palette);
			// A pen of a 16-bit bitmap must fit in 16 bits, so an entry number past 0xffff falls
			// back to pen 0 for black or 0xffff for white.
			if (palette->black_pen > 0xffff)
				palette->black_pen = 0;
			if (palette->white_pen > 0xffff)
				palette->white_pen = 0xffff;
			// Covers every group and two further entries: 512 colours in two groups give 1,026
			// pens.
			const uint32_t total = numcolors * numgroups + 2;
			uint32_t *pens = pool_array<uint32_t>(machine, total);
			for (uint32_t i = 0; i < total; i++)
				pens[i] = i;
			// The second pointer lets palette_identity_pens notice when machine->pens has since
			// been pointed elsewhere.
			machine->pens = palette->identity_pens = pens;
			break;
		}
	}

	const bool direct = format != BITMAP_FORMAT_INDEXED16;
	if (palette->shadow_group != 0)
	{
		// The direct factor 153 / 256 is about 0.6, matching the group contrast set above; 426 /
		// 256 for highlights is likewise close to 1 / 0.6.
		uint32_t *table = pool_array<uint32_t>(machine, SHADOW_TABLE_SIZE);
		if (direct)
			fill_scaled(table, palette->format, 153);
		else
			fill_indexed(table, numcolors, numcolors);
		palette->shadow_table[0].table = table;
		// With direct colour the second preset is the upper half of the allocation. It stays zero
		// until palette_set_shadow_deltas fills it.
		palette->shadow_table[2].table = direct ? table + DIRECT_TABLE_SIZE : table;
	}
	if (palette->hilight_group != 0)
	{
		// The offset follows the group number. With 1,024 colours pen 5 becomes 2,053 when shadows
		// exist too, but 1,029 when highlights are the only extra group.
		uint32_t *table = pool_array<uint32_t>(machine, SHADOW_TABLE_SIZE);
		if (direct)
			fill_scaled(table, palette->format, 426);
		else
			fill_indexed(table, numcolors, palette->hilight_group * numcolors);
		palette->shadow_table[1].table = table;
		palette->shadow_table[3].table = direct ? table + DIRECT_TABLE_SIZE : table;
	}
	// Shadow preset 0 is the starting choice; this is null on a machine without shadows, even if
	// it has highlights.
	machine->shadow_table = palette->shadow_table[0].table;

	palette->save_pen = pool_array<rgb_t>(machine, numcolors);
	palette->save_bright = pool_array<float>(machine, numcolors);
	state_register_entry(machine, "globals", nullptr, 0, "palette->save_pen", palette->save_pen, 4, numcolors,
	                     __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "palette->save_bright", palette->save_bright, 4, numcolors,
	                     __FILE__, __LINE__);
	// A raw four-byte item can hold any bit pattern, NaN included. This asks for finite floats, as
	// palette_postload hands them to the palette as contrast.
	state_require_entry(machine, palette->save_bright, 4, numcolors, STATE_VALUE_FLOAT, STATE_REQUIRE_FINITE, 0, 0,
	                    "the palette's contrast");
	state_register_presave_callback(machine, palette_presave, nullptr);
	state_register_postload_callback(machine, palette_postload, nullptr);
}

const uint32_t *palette_identity_pens(running_machine *machine)
{
	// Null for direct colour, where identity_pens was never set, and also once machine->pens no
	// longer points at that table.
	const _palette_private *palette = machine->palette_data;
	return palette != nullptr && palette->identity_pens != nullptr && palette->identity_pens == machine->pens
	           ? machine->pens
	           : nullptr;
}

uint32_t palette_get_black_pen(running_machine *machine)
{
	return machine->palette_data->black_pen;
}

uint32_t palette_get_white_pen(running_machine *machine)
{
	return machine->palette_data->white_pen;
}

void palette_set_shadow_factor(running_machine *machine, double factor)
{
	// Without a shadow group the number is 0, so the call would change the plain colours; this is
	// why the machine must have the group. The same holds for highlights below.
	palette_set_group_contrast(machine->palette, machine->palette_data->shadow_group, float(factor));
}

void palette_set_highlight_factor(running_machine *machine, double factor)
{
	palette_set_group_contrast(machine->palette, machine->palette_data->hilight_group, float(factor));
}

// Only swaps a pointer. The preset number must be 0..3, and the selected table is null if its
// group does not exist.
void palette_select_shadow_table(running_machine *machine, int num)
{
	machine->shadow_table = machine->palette_data->shadow_table[num].table;
}

void palette_set_shadow_deltas(running_machine *machine, int num, int dr, int dg, int db, int noclip)
{
	_palette_private *palette = machine->palette_data;
	shadow_preset &preset = palette->shadow_table[num];
	dr = std::clamp(dr, -255, 255);
	dg = std::clamp(dg, -255, 255);
	db = std::clamp(db, -255, 255);
	const uint8_t flag = noclip ? 1 : 0;
	// Refilling costs 32,768 entries, so a repeated request ends here.
	if (preset.dr == dr && preset.dg == dg && preset.db == db && preset.noclip == flag)
		return;
	preset.dr = int16_t(dr);
	preset.dg = int16_t(dg);
	preset.db = int16_t(db);
	preset.noclip = flag;
	if (preset.table == nullptr)
		return;

	// For channel 0x1f (255) and delta 16 the sum is 271: noclip wraps it to 15, otherwise it
	// stays 255. For channel 0 and delta -16 the results are 240 and 0.
	auto channel = [flag](uint32_t value, int delta) {
		const int sum = int(pal5bit(value)) + delta;
		return flag ? uint32_t(sum) & 0xff : uint32_t(std::clamp(sum, 0, 255));
	};
	for (uint32_t i = 0; i < DIRECT_TABLE_SIZE; i++)
	{
		const rgb_t colour =
			make_rgb(channel((i >> 10) & 0x1f, dr), channel((i >> 5) & 0x1f, dg), channel(i & 0x1f, db));
		preset.table[i] = palette->format == BITMAP_FORMAT_RGB32 ? colour : rgb_to_rgb15(colour);
	}
}

/* ----- colour tables ----- */

colortable_t *colortable_alloc(running_machine *machine, uint32_t palettesize)
{
	colortable_t *ctable = resource_pool_alloc_clear<colortable_t>(machine, __FILE__, __LINE__);
	ctable->machine = machine;
	ctable->entries = machine->config->total_colors;
	// At least one colour, because the modulo below divides by this count.
	ctable->palentries = std::max<uint32_t>(palettesize, 1);

	ctable->raw = pool_array<uint16_t>(machine, ctable->entries);
	// The default mapping repeats the small palette across the pens: with 32 colours, pen 40 shows
	// colour 8.
	for (uint32_t i = 0; i < ctable->entries; i++)
		ctable->raw[i] = uint16_t(i % ctable->palentries);
	ctable->palette = pool_array<rgb_t>(machine, ctable->palentries);
	// The non-zero top byte marks a colour as not yet set. colortable_palette_set_color masks its
	// input to 24 bits, so the first colour set differs even when it is white, and reaches the
	// machine palette.
	for (uint32_t i = 0; i < ctable->palentries; i++)
		ctable->palette[i] = 0x80ffffff;

	state_register_entry(machine, "globals", nullptr, 0, "ctable->raw", ctable->raw, 2, ctable->entries, __FILE__,
	                     __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "ctable->palette", ctable->palette, 4, ctable->palentries,
	                     __FILE__, __LINE__);
	return ctable;
}

// Neither number is checked: entry must be below entries and value below palentries.
void colortable_entry_set_value(colortable_t *ctable, uint32_t entry, uint16_t value)
{
	if (ctable->raw[entry] == value)
		return;
	ctable->raw[entry] = value;
	palette_set_entry_color(ctable->machine->palette, entry, ctable->palette[value]);
}

uint16_t colortable_entry_get_value(colortable_t *ctable, uint32_t entry)
{
	return ctable->raw[entry];
}

void colortable_palette_set_color(colortable_t *ctable, uint32_t entry, rgb_t color)
{
	color &= 0x00ffffff;
	if (ctable->palette[entry] == color)
		return;
	ctable->palette[entry] = color;
	// Several pens may show one colour, so all of them are scanned. With 64 pens over 32 colours
	// in the default mapping, changing colour 8 updates pens 8 and 40.
	for (uint32_t pen = 0; pen < ctable->entries; pen++)
		if (ctable->raw[pen] == entry)
			palette_set_entry_color(ctable->machine->palette, pen, color);
}

rgb_t colortable_palette_get_color(colortable_t *ctable, uint32_t entry)
{
	return ctable->palette[entry];
}

uint32_t colortable_palette_get_size(colortable_t *ctable)
{
	return ctable->palentries;
}

uint32_t colortable_get_transpen_mask(colortable_t *ctable, const gfx_element *gfx, uint32_t color,
                                      uint32_t transcolor)
{
	if (gfx->color_count == 0)
		return 0;
	// The colour code wraps at the element's count: code 5 with 4 codes, step 16 and base 256
	// gives 1 x 16 + 256 = 272.
	const uint32_t entry = (color % gfx->color_count) * gfx->color_step + gfx->color_base;
	if (entry >= ctable->entries)
		return 0;
	// Stops at the element's depth, at the end of raw, and at the 32 bits the mask can hold.
	const uint32_t count = std::min<uint32_t>({ gfx->color_depth, ctable->entries - entry, 32 });
	uint32_t mask = 0;
	// If raw holds 0, 3, 0 from the first entry on and transcolor is 0, bits 0 and 2 are set,
	// giving a mask of 5.
	for (uint32_t n = 0; n < count; n++)
		if (ctable->raw[entry + n] == transcolor)
			mask |= 1u << n;
	return mask;
}

// The masks are computed from raw as it is now, so they must be configured again after
// colortable_entry_set_value changes a pen.
void colortable_configure_tilemap_groups(colortable_t *ctable, _tilemap_t *tmap, const gfx_element *gfx,
                                         uint32_t transcolor)
{
	for (uint32_t color = 0; color < gfx->color_count; color++)
		tilemap_set_transmask(tmap, color, colortable_get_transpen_mask(ctable, gfx, color, transcolor), 0);
}
