// render.cpp - primitives and primitive lists, textures, containers,
// targets and their views, the building of a target's list, and the render
// module's start, exit and configuration.
//
// Every record that a frame uses again next frame (primitives, references,
// container items, texture records) is taken from a free list and pushed
// back when its list or container is emptied; new records are made only
// while a free list is empty and are freed only by render_exit. Scaled
// texture copies are cached per size and keep their sequence ids, so a
// steady picture rebuilds its lists with no allocation at all.
//
// A target's list is built from its view in layer order; then the opaque
// quads at its bottom are recorded in the clear extents (rows of spans still
// to be cleared and spans covered) and become plain copies, and black quads
// for the spans left uncovered go in front, so that a renderer need not
// clear the target first.
#include "emu/render.h"

#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/output.h"
#include "emu/config.h"
#include "emu/inptport.h"
#include "emu/rendfont.h"
#include "emu/rendlay.h"
#include "emu/rendutil.h"
#include "emu/respool.h"
#include "emu/video.h"
#include "lib/util/options.h"
#include "lib/util/palette.h"
#include "lib/util/xmlfile.h"
#include "osd/osdsync.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <utility>

// clang-format off
const quad_texcoords render_oriented_texcoords[8] = {
	{ { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 } },   // none
	{ { 1, 0 }, { 0, 0 }, { 1, 1 }, { 0, 1 } },   // flip X
	{ { 0, 1 }, { 1, 1 }, { 0, 0 }, { 1, 0 } },   // flip Y
	{ { 1, 1 }, { 0, 1 }, { 1, 0 }, { 0, 0 } },   // flip X and Y
	{ { 0, 0 }, { 0, 1 }, { 1, 0 }, { 1, 1 } },   // swap
	{ { 0, 1 }, { 0, 0 }, { 1, 1 }, { 1, 0 } },   // swap, flip X
	{ { 1, 0 }, { 1, 1 }, { 0, 0 }, { 0, 1 } },   // swap, flip Y
	{ { 1, 1 }, { 1, 0 }, { 0, 1 }, { 0, 0 } }    // swap, flip X and Y
};
// clang-format on

/* ----- process-wide state ----- */

static render_primitive *primitive_free_list;
// References say which bitmaps a list's primitives sample. They are kept apart from the primitives
// because several primitives of one list may share a bitmap, and primitive_list_add_ref records it
// once.
static render_ref *      ref_free_list;
// Unlike the other free lists, this one is filled a block at a time, so a single record from it
// can't be handed back to the pool. render_exit picks out the first record of each block for that.
static render_texture *  texture_free_list;
static container_item *  item_free_list;

// Linked in order of creation. render_target_get_indexed and target_index both count along this
// list, so its order gives the index that the configuration stores.
static render_target *   targetlist;
static render_container *ui_container;
// Kept in the order of the screen devices in the configuration. screen_container_by_index counts
// along it, and screen_config_by_index counts the devices themselves, so the two must stay in step
// for one index to mean one screen.
static render_container *screen_container_list;

// Texture records allocated at once when the free list runs dry.
#define TEXTURE_BLOCK 256

/* ----- primitives and lists ----- */

render_primitive *primitive_alloc(int type)
{
	// Recycled records still hold the link and fields of their last use, so the whole record is
	// cleared below in both cases. Callers rely on it: an untextured quad, for instance, never
	// sets its texture fields.
	render_primitive *prim = primitive_free_list;
	if (prim != nullptr)
		primitive_free_list = prim->next;
	else
		prim = resource_pool_alloc<render_primitive>(&global_resource_pool, __FILE__, __LINE__);
	std::memset(prim, 0, sizeof(*prim));
	prim->type = uint32_t(type);
	return prim;
}

// The tail points at the link to fill, which is the list's head while the list is empty and the
// last primitive's next field afterwards. That makes the append the same in both cases. The
// primitive must arrive with a null next, as primitive_alloc leaves it.
void primitive_list_append(primitive_list *list, render_primitive *prim)
{
	*list->tail = prim;
	list->tail = &prim->next;
}

// Empties the list and gives its records back. primitive_lists_drop_bitmap, render_target_free and
// render_target_get_primitives already hold the list's lock when they call this, and it is entered
// again here, so the lock has to be one that its owner may enter twice.
void primitive_list_release(primitive_list *list)
{
	osd_lock_enter(list->lock);

	// the primitives go to the front of the free list in one splice
	if (list->head != nullptr)
	{
		*list->tail = primitive_free_list;
		primitive_free_list = list->head;
	}
	// The tail must return to the head. Left where it was, it would point into a primitive that
	// now sits on the free list, and the next append would damage that list.
	list->head = nullptr;
	list->tail = &list->head;

	// References go back one at a time, because the list keeps no tail for them that would allow a
	// splice. The bitmaps themselves are not touched, since a reference doesn't own its bitmap.
	while (list->reflist != nullptr)
	{
		render_ref *ref = list->reflist;
		list->reflist = ref->next;
		ref->next = ref_free_list;
		ref_free_list = ref;
	}

	osd_lock_leave(list->lock);
}

// A linear search through the references. Since a bitmap is entered at most once, its cost grows
// with the number of different bitmaps in the list and not with the number of primitives.
static bool primitive_list_has_ref(const primitive_list *list, const bitmap_t *bitmap)
{
	for (const render_ref *ref = list->reflist; ref != nullptr; ref = ref->next)
		if (ref->bitmap == bitmap)
			return true;
	return false;
}

// Must be called for each bitmap whose pixels a primitive of the list points into. Without the
// reference, primitive_lists_drop_bitmap would not find the list, and its primitives would keep
// pointing at pixels that have gone.
void primitive_list_add_ref(primitive_list *list, bitmap_t *bitmap)
{
	if (primitive_list_has_ref(list, bitmap))
		return;

	render_ref *ref = ref_free_list;
	if (ref != nullptr)
		ref_free_list = ref->next;
	else
		ref = resource_pool_alloc<render_ref>(&global_resource_pool, __FILE__, __LINE__);
	ref->bitmap = bitmap;
	ref->next = list->reflist;
	list->reflist = ref;
}

// Called before a bitmap is destroyed or taken from its texture. A list that samples it is emptied
// whole, as nothing records which primitives use which bitmap. A renderer that enters the lock
// afterwards finds an empty list instead of stale pixel pointers.
void primitive_lists_drop_bitmap(bitmap_t *bitmap)
{
	for (render_target *target = targetlist; target != nullptr; target = target->next)
		for (primitive_list &list : target->primlist)
		{
			// The lock is taken before the search, not just for the release, because the
			// references may be changing while another thread builds or reads the list.
			osd_lock_enter(list.lock);
			if (primitive_list_has_ref(&list, bitmap))
				primitive_list_release(&list);
			osd_lock_leave(list.lock);
		}
}

/* ----- textures ----- */

render_texture *render_texture_alloc(texture_scaler_func scaler, void *param)
{
	if (texture_free_list == nullptr)
	{
		render_texture *block =
			resource_pool_alloc_array_clear<render_texture>(&global_resource_pool, TEXTURE_BLOCK, __FILE__, __LINE__);
		// Counting down leaves the block's first record at the front of the free list, so records
		// are handed out in ascending order.
		for (int i = TEXTURE_BLOCK - 1; i >= 0; i--)
		{
			// Each record remembers where its block starts. This is the one field that both
			// render_texture_alloc and render_texture_free carry across their clearing, because
			// render_exit recognises the first record of a block by base pointing at the record
			// itself.
			block[i].base = block;
			block[i].next = texture_free_list;
			texture_free_list = &block[i];
		}
	}

	render_texture *texture = texture_free_list;
	texture_free_list = texture->next;
	render_texture *base = texture->base;
	std::memset(static_cast<void *>(texture), 0, sizeof(*texture));
	texture->base = base;
	// A texture starts without a bitmap. It can be used like that only if it has a scaler, which
	// then gets a null source and has to draw the copy by itself. Without a scaler,
	// render_texture_get_scaled stops with a fatal error.
	texture->format = TEXTURE_ARGB32;
	texture->scaler = scaler;
	texture->param = param;
	return texture;
}

// Empties one cached size. The lists that sample the copy are dropped before the copy is
// destroyed, since the other order would leave them pointing at freed pixels for a moment.
static void texture_discard_scaled(render_texture_scaled *scaled)
{
	if (scaled->bitmap != nullptr)
	{
		primitive_lists_drop_bitmap(scaled->bitmap);
		bitmap_destroy(scaled->bitmap);
	}
	scaled->bitmap = nullptr;
	// A sequence id of 0 marks an empty slot. Ids given out come from a pre-incremented counter
	// and so start at 1, which puts an empty slot before a used one in the search for the oldest.
	scaled->seqid = 0;
}

// Returns the record to the free list. The scaled copies and the lookup belong to the texture and
// are destroyed, the palette loses one reference, and the source bitmap is only removed from the
// lists, because it belongs to whoever set it.
void render_texture_free(render_texture *texture)
{
	for (render_texture_scaled &scaled : texture->scaled)
		texture_discard_scaled(&scaled);
	if (texture->bitmap != nullptr)
		primitive_lists_drop_bitmap(texture->bitmap);
	if (texture->palette != nullptr)
		palette_release(texture->palette);
	if (texture->bcglookup != nullptr)
		global_pool_free_object(texture->bcglookup);

	// The clearing wipes base along with everything else, so it is saved and put back. If it were
	// lost, render_exit could not find the block that holds this record.
	render_texture *base = texture->base;
	std::memset(static_cast<void *>(texture), 0, sizeof(*texture));
	texture->base = base;
	texture->next = texture_free_list;
	texture_free_list = texture;
}

static bool format_is_palettized(int format)
{
	return format == TEXTURE_PALETTE16 || format == TEXTURE_PALETTE16_ALPHA;
}

// Gives the texture a new source. Both checks come before the first change, so a bad area or a
// missing palette is caught while the texture still has its former state.
void render_texture_set_bitmap(render_texture *texture, bitmap_t *bitmap, const rectangle *sbounds, int format,
                               palette_obj *palette)
{
	// a renderer reads the whole area: it must lie inside the bitmap
	if (bitmap != nullptr && sbounds != nullptr)
		fatal_check(sbounds->min_x >= 0 && sbounds->min_y >= 0 && sbounds->min_x <= sbounds->max_x &&
		                sbounds->min_y <= sbounds->max_y && sbounds->max_x <= bitmap->width &&
		                sbounds->max_y <= bitmap->height,
		            "Texture source area outside its bitmap");
	// render_texture_get_scaled asks the palette for its colours without testing it for null, so a
	// palettized format must not get past this point without one.
	fatal_check(!format_is_palettized(format) || palette != nullptr, "Palette texture without a palette");

	// Setting the same bitmap again keeps the lists that sample it, because its pixels stay where
	// they are.
	if (bitmap != texture->bitmap && texture->bitmap != nullptr)
		primitive_lists_drop_bitmap(texture->bitmap);

	// The texture holds one reference on its palette. Nothing is counted when the palette stays
	// the same, so repeated calls with one palette don't pile up references.
	if (palette != texture->palette)
	{
		if (texture->palette != nullptr)
			palette_release(texture->palette);
		if (palette != nullptr)
			palette_retain(palette);
	}

	// The source area excludes its maximum: a 320 x 240 bitmap with no area given gets 0 to 320
	// and 0 to 240. With no bitmap either, the area is 1000 x 1000.
	texture->bitmap = bitmap;
	if (sbounds != nullptr)
		texture->sbounds = *sbounds;
	else if (bitmap != nullptr)
		texture->sbounds = rectangle{ 0, bitmap->width, 0, bitmap->height };
	else
		texture->sbounds = rectangle{ 0, 1000, 0, 1000 };
	texture->palette = palette;
	texture->format = uint32_t(format);

	// The copies go even if bitmap and area are unchanged. The caller may have drawn new pixels
	// into the same bitmap, and the copies would still show the old ones.
	for (render_texture_scaled &scaled : texture->scaled)
		texture_discard_scaled(&scaled);
}

// Fills texinfo with pixels for the wanted size, either the source itself or a scaled copy, and
// enters the bitmap used in the list's references. The width and height reported can differ from
// those asked for, as a texture without a scaler returns its source at its own size.
bool render_texture_get_scaled(render_texture *texture, uint32_t dwidth, uint32_t dheight, prim_texture_info *texinfo,
                               primitive_list *primlist)
{
	const int format = int(texture->format);
	// Bytes per pixel, needed only to find the first pixel of the source area. With an area
	// starting at column 8 of row 2, 320 pixels per row and a 16-bit format, the offset is (2 *
	// 320 + 8) * 2 = 1296 bytes.
	const int bpp = (format == TEXTURE_PALETTE16 || format == TEXTURE_PALETTE16_ALPHA || format == TEXTURE_RGB15 ||
	                 format == TEXTURE_YUV16) ? 2 : 4;
	texinfo->palette = format_is_palettized(format) ? palette_adjusted_colors(texture->palette) : nullptr;

	// Items thinner than a pixel ask for size 0. One pixel is the least a copy can have, so the
	// request is raised instead of refused.
	if (dwidth == 0)
		dwidth = 1;
	if (dheight == 0)
		dheight = 1;
	fatal_check(dwidth <= MAX_TEXTURE_SIZE && dheight <= MAX_TEXTURE_SIZE, "Texture size out of range");

	// No 1 is added, because the maximum of a source area lies outside it. A screen's visible area
	// is the opposite case and does include its maximum.
	const uint32_t swidth = uint32_t(texture->sbounds.max_x - texture->sbounds.min_x);
	const uint32_t sheight = uint32_t(texture->sbounds.max_y - texture->sbounds.min_y);

	// the source itself
	if (texture->scaler == nullptr || (texture->bitmap != nullptr && swidth == dwidth && sheight == dheight))
	{
		bitmap_t *bitmap = texture->bitmap;
		fatal_check(bitmap != nullptr, "Texture without a scaler has no bitmap");
		primitive_list_add_ref(primlist, bitmap);
		texinfo->base = static_cast<uint8_t *>(bitmap->base) +
		                (ptrdiff_t(texture->sbounds.min_y) * bitmap->rowpixels + texture->sbounds.min_x) * bpp;
		texinfo->rowpixels = uint32_t(bitmap->rowpixels);
		texinfo->width = swidth;
		texinfo->height = sheight;
		// A fresh id for each request: the source can be redrawn in place at any time, so a
		// renderer that compares ids must take it as changed. A scaled copy keeps its id for as
		// long as it exists.
		texinfo->seqid = ++texture->curseq;
		return true;
	}

	// a copy of this size, else the oldest one no part of this list samples
	render_texture_scaled *scaled = nullptr;
	// The match is on size alone. That is enough, because render_texture_set_bitmap throws the
	// copies away when the source changes.
	for (render_texture_scaled &slot : texture->scaled)
		if (slot.bitmap != nullptr && uint32_t(slot.bitmap->width) == dwidth && uint32_t(slot.bitmap->height) == dheight)
		{
			scaled = &slot;
			break;
		}

	if (scaled == nullptr)
	{
		// The lowest id wins. With ids 5, 0 and 3 the empty second slot is taken; with 5, 7 and 3
		// it is the third, unless this list already samples it, in which case it is the first.
		// Sparing this list's own copies matters, because texture_discard_scaled would empty the
		// list in the middle of being built.
		for (render_texture_scaled &slot : texture->scaled)
			if ((scaled == nullptr || slot.seqid < scaled->seqid) &&
			    (slot.bitmap == nullptr || !primitive_list_has_ref(primlist, slot.bitmap)))
				scaled = &slot;
		// Reached with no slot only if this one list already uses the texture at as many different
		// sizes as there are slots.
		fatal_check(scaled != nullptr, "Too many live texture instances!");

		texture_discard_scaled(scaled);
		// The copy is ARGB32 whatever the source format is, so a scaler has to write 32-bit
		// pixels. render_texture_hq_scale and render_container_overlay_scale both do.
		scaled->bitmap = bitmap_create(int(dwidth), int(dheight), BITMAP_FORMAT_ARGB32);
		scaled->seqid = ++texture->curseq;
		(*texture->scaler)(scaled->bitmap, texture->bitmap, &texture->sbounds, texture->param);
	}

	primitive_list_add_ref(primlist, scaled->bitmap);
	texinfo->base = scaled->bitmap->base;
	texinfo->rowpixels = uint32_t(scaled->bitmap->rowpixels);
	texinfo->width = dwidth;
	texinfo->height = dheight;
	texinfo->seqid = scaled->seqid;
	return true;
}

// The texture's own lookup, grown to at least the given size.
static uint32_t *texture_own_lookup(render_texture *texture, uint32_t entries)
{
	// Grows only. A request for fewer entries gets the larger array back, and its entries beyond
	// the requested count keep older values.
	if (texture->bcglookup == nullptr || texture->bcglookup_entries < entries)
	{
		uint32_t *lookup = resource_pool_alloc_array<uint32_t>(&global_resource_pool, entries, __FILE__, __LINE__);
		if (texture->bcglookup != nullptr)
		{
			std::memcpy(lookup, texture->bcglookup, texture->bcglookup_entries * sizeof(uint32_t));
			global_pool_free_object(texture->bcglookup);
		}
		// The old array is freed by now, so the pointer and its size must be replaced together.
		// The size is what the next copy and the next comparison go by.
		texture->bcglookup = lookup;
		texture->bcglookup_entries = entries;
	}
	return texture->bcglookup;
}

// A channel table of four sub-tables of count entries, from the green
// channel of the palette's first count colours.
static const uint32_t *texture_channel_lookup(render_texture *texture, const render_container *container,
                                              uint32_t count)
{
	const render_container_user_settings &s = container->settings;
	const rgb_t *colors = palette_adjusted_colors(texture->palette);
	// The colour array is taken to have two entries beyond colours times groups. Indices past that
	// end read as 0 and are not fetched from the array, so a small palette can still fill a table
	// of 256.
	const uint32_t available = palette_get_num_colors(texture->palette) * palette_get_num_groups(texture->palette) + 2;
	uint32_t *lookup = texture_own_lookup(texture, 4 * count);
	for (uint32_t i = 0; i < count; i++)
	{
		const uint8_t green = (i < available) ? uint8_t(colors[i] >> 8) : 0;
		const uint32_t value = apply_brightness_contrast_gamma(green, s.brightness, s.contrast, s.gamma);
		// The four sub-tables hold one value shifted into each byte, so a renderer can OR three or
		// four lookups into a pixel. With a count of 32, an adjusted value of 0x80 for index 5 is
		// stored as 0x80 at 5, 0x8000 at 37, 0x800000 at 69 and 0x80000000 at 101.
		lookup[i] = value;
		lookup[i + count] = value << 8;
		lookup[i + 2 * count] = value << 16;
		lookup[i + 3 * count] = value << 24;
	}
	return lookup;
}

// Chooses the table through which a renderer passes the texture's pixels, so that the container's
// brightness, contrast and gamma apply without touching the bitmap. Null means that pixels go
// through unchanged.
const uint32_t *texture_palette_for_container(render_texture *texture, render_container *container)
{
	const render_container_user_settings &s = container->settings;
	// An exact comparison is right here: the defaults are exactly 1.0, and any other value,
	// however close, needs a table.
	const bool identity = (s.brightness == 1.0f && s.contrast == 1.0f && s.gamma == 1.0f);

	switch (texture->format)
	{
		case TEXTURE_PALETTE16:
		case TEXTURE_PALETTE16_ALPHA:
		{
			// With neutral settings the palette's own adjusted colours serve directly and no table
			// has to be built.
			if (identity)
				return palette_adjusted_colors(texture->palette);
			// The container already keeps an adjusted table for the palette it watches. It is up
			// to date because append_container_primitives calls render_container_update_palette
			// before it asks for a table.
			if (container->palclient != nullptr && palette_client_get_palette(container->palclient) == texture->palette)
				return container->bcglookup;

			// Some other palette: the table is worked out in full at each request, since nothing
			// tracks which of its colours have changed.
			const uint32_t entries =
				palette_get_num_colors(texture->palette) * palette_get_num_groups(texture->palette);
			const rgb_t *colors = palette_adjusted_colors(texture->palette);
			uint32_t *lookup = texture_own_lookup(texture, entries);
			for (uint32_t i = 0; i < entries; i++)
			{
				const rgb_t c = colors[i];
				// Alpha passes through as it is; the settings act on red, green and blue only.
				lookup[i] = (c & 0xff000000) |
				            (uint32_t(apply_brightness_contrast_gamma(uint8_t(c >> 16), s.brightness, s.contrast, s.gamma)) << 16) |
				            (uint32_t(apply_brightness_contrast_gamma(uint8_t(c >> 8), s.brightness, s.contrast, s.gamma)) << 8) |
				            apply_brightness_contrast_gamma(uint8_t(c), s.brightness, s.contrast, s.gamma);
			}
			return lookup;
		}

		case TEXTURE_RGB15:
			// For a direct colour format a palette is optional and acts as a curve per channel. It
			// is used even with neutral settings, because the curve itself may not be neutral.
			if (texture->palette != nullptr)
				return texture_channel_lookup(texture, container, 32);
			return identity ? nullptr : container->bcglookup32;

		case TEXTURE_RGB32:
		case TEXTURE_ARGB32:
		case TEXTURE_YUV16:
			if (texture->palette != nullptr)
				return texture_channel_lookup(texture, container, 256);
			return identity ? nullptr : container->bcglookup256;

		default:
			return nullptr;
	}
}

// A texture_scaler_func that resamples the source area to the size of the copy, with a white
// colour that leaves the channels unscaled. Without a source it returns at once and leaves the
// copy as bitmap_create made it.
void render_texture_hq_scale(bitmap_t *dest, const bitmap_t *source, const rectangle *sbounds, void *)
{
	static const prim_color white = { 1.0f, 1.0f, 1.0f, 1.0f };
	if (source == nullptr)
		return;
	render_resample_argb_bitmap_hq(static_cast<uint32_t *>(dest->base), uint32_t(dest->rowpixels),
	                               uint32_t(dest->width), uint32_t(dest->height), source, sbounds, &white);
}

/* ----- containers ----- */

static const render_container_user_settings default_user_settings = { 0, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f };

// The lookups are computed last because they depend on the settings and the palette client set
// before. Without a machine or a palette there is no client, and the palette table then stays at
// its opaque black start values.
render_container *render_container_alloc(running_machine *machine)
{
	render_container *container =
		resource_pool_alloc_clear<render_container>(&global_resource_pool, __FILE__, __LINE__);
	container->tail = &container->items;
	container->settings = default_user_settings;
	// Entries that no palette colour reaches stay opaque black. The allocation alone would leave
	// them at 0, which is transparent.
	for (uint32_t &entry : container->bcglookup)
		entry = 0xff000000;
	if (machine != nullptr && machine->palette != nullptr)
		container->palclient = palette_client_create(machine->palette);
	render_container_recompute_lookups(container);
	return container;
}

// Does not unlink the container. render_debug_free and render_exit take it off its list first, as
// the next pointer goes with the record.
static void render_container_free(render_container *container)
{
	render_container_empty(container);
	if (container->overlaytex != nullptr)
		render_texture_free(container->overlaytex);
	if (container->palclient != nullptr)
		palette_client_destroy(container->palclient);
	global_pool_free_object(container);
}

// Hands the whole item chain to the free list in one splice through the tail. Textures that the
// items point to are not freed, since an item only borrows its texture.
void render_container_empty(render_container *container)
{
	if (container->items != nullptr)
	{
		*container->tail = item_free_list;
		item_free_list = container->items;
	}
	container->items = nullptr;
	container->tail = &container->items;
}

bool render_container_is_empty(const render_container *container)
{
	return container->items == nullptr;
}

void render_container_get_user_settings(const render_container *container, render_container_user_settings *settings)
{
	*settings = container->settings;
}

// The lookups are derived from the settings, so writing the settings directly would leave the
// colours at their old brightness, contrast and gamma.
void render_container_set_user_settings(render_container *container, const render_container_user_settings *settings)
{
	container->settings = *settings;
	render_container_recompute_lookups(container);
}

// Replaces the picture that is multiplied over a screen. The bitmap stays the caller's and has to
// outlive its use here, while the texture around it belongs to the container. A null bitmap
// removes the overlay.
void render_container_set_overlay(render_container *container, bitmap_t *bitmap)
{
	if (container->overlaytex != nullptr)
		render_texture_free(container->overlaytex);
	container->overlaytex = nullptr;
	container->overlaybitmap = bitmap;
	if (bitmap != nullptr)
	{
		// The scaler repeats the bitmap instead of stretching it, so a small pattern covers a
		// picture of any size at its own pixel scale.
		container->overlaytex = render_texture_alloc(render_container_overlay_scale, nullptr);
		render_texture_set_bitmap(container->overlaytex, bitmap, nullptr, TEXTURE_ARGB32, nullptr);
	}
}

render_container *render_container_get_ui()
{
	return ui_container;
}

render_container *render_container_get_screen_config(const device_config *screen)
{
	for (render_container *container = screen_container_list; container != nullptr; container = container->next)
		if (container->screen == screen)
			return container;
	return nullptr;
}

// A running device leads to its container through its configuration, since containers are made in
// render_init from the configured devices.
render_container *render_container_get_screen(const running_device *screen)
{
	return render_container_get_screen_config(screen->baseconfig);
}

// Appends an item with its position in container coordinates, where 0 to 1 spans the container.
// Items are drawn in the order they are added, so a later one lies on top.
container_item *render_container_item_add_generic(render_container *container, uint32_t type, float x0, float y0,
                                                  float x1, float y1, uint32_t argb)
{
	container_item *item = item_free_list;
	if (item != nullptr)
		item_free_list = item->next;
	else
		item = resource_pool_alloc<container_item>(&global_resource_pool, __FILE__, __LINE__);

	std::memset(item, 0, sizeof(*item));
	item->type = type;
	item->bounds = prim_bounds{ x0, y0, x1, y1 };
	// Bytes become fractions of 255 in the order alpha, red, green, blue. 0x80ff0000, for example,
	// gives an alpha of 128 / 255, about 0.502, a red of 1 and no green or blue.
	const float scale = 1.0f / 255.0f;
	item->color = prim_color{ float(argb >> 24) * scale, float((argb >> 16) & 0xff) * scale,
		                      float((argb >> 8) & 0xff) * scale, float(argb & 0xff) * scale };

	*container->tail = item;
	container->tail = &item->next;
	return item;
}

// The width is in container units like the coordinates. append_container_primitives multiplies it
// by the smaller of the two pixel scales.
void render_container_add_line(render_container *container, float x0, float y0, float x1, float y1, float width,
                               uint32_t argb, uint32_t flags)
{
	container_item *item = render_container_item_add_generic(container, ITEM_LINE, x0, y0, x1, y1, argb);
	item->width = width;
	item->flags = flags;
}

// A null texture makes a plain coloured quad. The item stores only the pointer, so the texture
// must not be freed while the item is in the container.
void render_container_add_quad(render_container *container, float x0, float y0, float x1, float y1, uint32_t argb,
                               render_texture *texture, uint32_t flags)
{
	container_item *item = render_container_item_add_generic(container, ITEM_QUAD, x0, y0, x1, y1, argb);
	item->texture = texture;
	item->flags = flags;
}

void render_container_add_char(render_container *container, float x0, float y0, float height, float aspect,
                               uint32_t argb, render_font *font, uint16_t ch)
{
	// The box starts out empty at the text position and is passed to the font to be set to the
	// character's extent. If it were left alone, the item would have no size.
	prim_bounds bounds = { x0, y0, x0, y0 };
	render_texture *texture = render_font_get_char_texture(font, height, aspect, ch, &bounds);
	container_item *item =
		render_container_item_add_generic(container, ITEM_QUAD, bounds.x0, bounds.y0, bounds.x1, bounds.y1, argb);
	item->texture = texture;
	item->flags = prim_flag_blend(BLEND_ALPHA);
	// Marks the item so that its size is rounded apart from its position when it is turned into
	// pixels.
	item->internal = ITEM_FLAG_CHARACTER;
}

// New containers go to the front of the target's list. As the list is drawn from front to back, a
// new one lies beneath those already there until render_debug_top moves it.
render_container *render_debug_alloc(render_target *target)
{
	render_container *container = render_container_alloc(target->machine);
	container->next = target->debug_containers;
	target->debug_containers = container;
	return container;
}

void render_debug_free(render_target *target, render_container *container)
{
	// The walk keeps a pointer to the link rather than to the container, so taking out the first
	// one needs no special case.
	render_container **link = &target->debug_containers;
	while (*link != nullptr && *link != container)
		link = &(*link)->next;
	fatal_check(*link != nullptr, "Debug container not on its target");
	*link = container->next;
	render_container_free(container);
}

// Moves the container to the end of the list, where it is drawn last and so above the other debug
// containers. A container that is not on this target is ignored, unlike in render_debug_free,
// where it is fatal.
void render_debug_top(render_target *target, render_container *container)
{
	render_container **link = &target->debug_containers;
	while (*link != nullptr && *link != container)
		link = &(*link)->next;
	if (*link == nullptr)
		return;
	*link = container->next;
	// The search continues from the place where the container was taken out, as the end can only
	// lie beyond it.
	while (*link != nullptr)
		link = &(*link)->next;
	container->next = nullptr;
	*link = container;
}

// A setting that is not a number, or an infinite contrast over a channel of
// 0, gives a result that is not a number: it is taken as 0.
float apply_brightness_contrast_gamma_fp(float value, float brightness, float contrast, float gamma)
{
	// Gamma bends the value first, contrast scales the result and brightness shifts it, with 1 as
	// the neutral brightness. For 0.25 with brightness 1.1, contrast 1 and gamma 2 this is 1.1 +
	// 0.5 - 1 = 0.6.
	value = brightness + contrast * std::pow(value, 1.0f / gamma) - 1.0f;
	if (!(value >= 0.0f))
		return 0.0f;
	if (value > 1.0f)
		return 1.0f;
	return value;
}

// The byte form of apply_brightness_contrast_gamma_fp, used to fill the tables. The result is cut
// off and not rounded: 64 at gamma 2, with the rest neutral, comes to about 127.75 and gives 127.
uint8_t apply_brightness_contrast_gamma(uint8_t value, float brightness, float contrast, float gamma)
{
	const float result = brightness + contrast * std::pow(float(value) * (1.0f / 255.0f), 1.0f / gamma) - 1.0f;
	// Written as a negated comparison because any comparison with a not-a-number is false. The
	// conversion to a byte below is defined only for values inside its range, so nothing else may
	// reach it.
	if (!(result >= 0.0f))
		return 0;
	if (result > 1.0f)
		return 255;
	return uint8_t(result * 255.0f);
}

// The palette lookup entry of one adjusted colour.
static void container_update_palette_entry(render_container *container, const rgb_t *colors, uint32_t index)
{
	const rgb_t c = colors[index];
	// The channel tables hold values already shifted into place, so the colour is put together
	// with ORs alone. For 0xff204060 the entries read are 512 + 0x20, 256 + 0x40 and 0x60. This is
	// why bcglookup256 has to be current before any palette entry is computed.
	container->bcglookup[index] = (c & 0xff000000) | container->bcglookup256[512 + ((c >> 16) & 0xff)] |
	                              container->bcglookup256[256 + ((c >> 8) & 0xff)] | container->bcglookup256[c & 0xff];
}

// Adjusted colours of the watched palette that the lookup has room for.
static uint32_t container_palette_entries(const render_container *container)
{
	const palette_obj *palette = palette_client_get_palette(container->palclient);
	// Multiplied in 64 bits, so that many colours times many groups can't wrap round to a small
	// count before the limit is applied.
	const uint64_t entries = uint64_t(palette_get_num_colors(palette)) * palette_get_num_groups(palette);
	return uint32_t(entries < CONTAINER_PALETTE_ENTRIES ? entries : CONTAINER_PALETTE_ENTRIES);
}

// Works out the tables from the settings from scratch. The order matters: the palette entries are
// built out of bcglookup256 and so come last.
void render_container_recompute_lookups(render_container *container)
{
	const render_container_user_settings &s = container->settings;
	for (uint32_t x = 0; x < 256; x++)
	{
		const uint32_t adjusted = apply_brightness_contrast_gamma(uint8_t(x), s.brightness, s.contrast, s.gamma);
		container->bcglookup256[x] = adjusted;
		container->bcglookup256[256 + x] = adjusted << 8;
		container->bcglookup256[512 + x] = adjusted << 16;
		container->bcglookup256[768 + x] = adjusted << 24;
	}
	for (uint32_t x = 0; x < 32; x++)
	{
		// Spreads a 5-bit channel over 8 bits by repeating its top bits at the bottom, so both
		// ends are reached: 31 becomes 248 + 7 = 255, 16 becomes 128 + 4 = 132 and 0 stays 0.
		const uint32_t adjusted =
			apply_brightness_contrast_gamma(uint8_t((x << 3) | (x >> 2)), s.brightness, s.contrast, s.gamma);
		container->bcglookup32[x] = adjusted;
		container->bcglookup32[32 + x] = adjusted << 8;
		container->bcglookup32[64 + x] = adjusted << 16;
		container->bcglookup32[96 + x] = adjusted << 24;
	}

	if (container->palclient != nullptr)
	{
		const rgb_t *colors = palette_adjusted_colors(palette_client_get_palette(container->palclient));
		const uint32_t entries = container_palette_entries(container);
		for (uint32_t i = 0; i < entries; i++)
			container_update_palette_entry(container, colors, i);
	}
}

// Brings the palette table up to date for the colours changed since the last look, which is far
// cheaper than a full recompute. Called at the start of each append_container_primitives, before
// any primitive takes the table.
void render_container_update_palette(render_container *container)
{
	if (container->palclient == nullptr)
		return;
	uint32_t mindirty, maxdirty;
	const uint32_t *dirty = palette_client_get_dirty_list(container->palclient, &mindirty, &maxdirty);
	if (dirty == nullptr)
		return;

	const rgb_t *colors = palette_adjusted_colors(palette_client_get_palette(container->palclient));
	const uint32_t entries = container_palette_entries(container);
	// The dirty list holds one bit per colour, 32 to a word. Each pass takes the lowest bit set
	// and then clears it, so the cost follows the number of changed colours: 0x5 in word 1 stands
	// for colours 32 and 34.
	for (uint32_t word = mindirty / 32; word <= maxdirty / 32; word++)
		for (uint32_t bits = dirty[word]; bits != 0; bits &= bits - 1)
		{
			const uint32_t index = word * 32 + uint32_t(__builtin_ctz(bits));
			// The palette may have more colours than the table has room for. Changes beyond the
			// table are skipped.
			if (index < entries)
				container_update_palette_entry(container, colors, index);
		}
}

// Fills the copy with repeats of the source from the top left corner. A source 4 pixels wide gives
// columns 0 1 2 3 0 1 2 3 0 1 in a copy 10 wide. Both bitmaps are read and written as 32-bit
// pixels.
void render_container_overlay_scale(bitmap_t *dest, const bitmap_t *source, const rectangle *, void *)
{
	for (int y = 0; y < dest->height; y++)
	{
		const uint32_t *src = bitmap_addr32(source, y % source->height, 0);
		uint32_t *dst = bitmap_addr32(dest, y, 0);
		// The source column wraps by comparison, which saves a division per pixel. Rows use the
		// remainder, as that is needed only once per row.
		int sx = 0;
		for (int x = 0; x < dest->width; x++)
		{
			dst[x] = src[sx];
			if (++sx >= source->width)
				sx = 0;
		}
	}
}

/* ----- options ----- */

static float core_option_float(const char *name, float defvalue)
{
	// The default covers the case where no options exist at all. With options present, their own
	// value counts and the default is not looked at.
	options_set *opts = get_core_options();
	return (opts != nullptr) ? options_get_float(opts, name) : defvalue;
}

static bool core_option_bool(const char *name, bool defvalue)
{
	options_set *opts = get_core_options();
	return (opts != nullptr) ? options_get_bool(opts, name) != 0 : defvalue;
}

/* ----- screens ----- */

// The configuration of screen number index (screens counted in
// configuration order), or null.
static const device_config *screen_config_by_index(running_machine *machine, int index)
{
	if (index < 0 || machine == nullptr || machine->config == nullptr)
		return nullptr;
	// The index counts down only on screen devices, because the second test runs only when the
	// first holds. Other devices in the list therefore don't disturb the numbering.
	for (const device_config *device = machine->config->devicelist.head; device != nullptr; device = device->next)
		if (device->type == video_screen_get_info && index-- == 0)
			return device;
	return nullptr;
}

static render_container *screen_container_by_index(int index)
{
	if (index < 0)
		return nullptr;
	render_container *container = screen_container_list;
	while (container != nullptr && index-- > 0)
		container = container->next;
	return container;
}

// A screen without a container counts as unrotated, so callers need no test of their own.
static int screen_container_orientation(int index)
{
	const render_container *container = screen_container_by_index(index);
	return (container != nullptr) ? container->settings.orientation : 0;
}

// What a screen shows: a vector screen 640 x 480, a started screen its
// current visible area, otherwise its configured one.
static rectangle screen_visible_area(running_machine *machine, const device_config *device)
{
	const screen_config *config = static_cast<const screen_config *>(device->inline_config);
	// Both limits of this kind of rectangle are inside the area, so 0 to 639 is 640 pixels wide
	// and users of the result add 1.
	if (config->type == SCREEN_TYPE_VECTOR)
		return rectangle{ 0, 639, 0, 479 };
	// The device is asked for its area only once it has started. Before that its configured area
	// stands in, so a target can be sized while the machine is still starting.
	running_device *screen = machine_find_device(machine, dynstr_text(&device->tag));
	if (screen != nullptr && screen->started)
		return *video_screen_get_visible_area(screen);
	return config->visarea;
}

/* ----- targets ----- */

static render_target *ui_target;

// Float to int for pixel sizes and positions: not-a-number gives 0 and the
// rest saturates, so no size a view computes can overflow.
static int32_t float_to_int(float value)
{
	if (!(value == value))
		return 0;
	// 2147483520 is the largest float below 2 to the power of 31. Converting a float outside the
	// integer's range is undefined in C++, so these values are caught before the cast.
	if (value >= 2147483520.0f)
		return INT32_MAX;
	if (value <= -2147483520.0f)
		return INT32_MIN;
	return int32_t(value);
}

static int32_t round_to_int(float value)
{
	// Halves go upwards on both sides of zero: 2.5 gives 3 and -2.5 gives -2. An edge therefore
	// moves the same way wherever it lies, which a cast that cuts towards zero would not do.
	return float_to_int(std::floor(value + 0.5f));
}

// Appends at the end, so the indices of earlier targets don't change when another one is made.
static void target_link(render_target *target)
{
	render_target **link = &targetlist;
	while (*link != nullptr)
		link = &(*link)->next;
	target->next = nullptr;
	*link = target;
}

static void target_unlink(render_target *target)
{
	for (render_target **link = &targetlist; *link != nullptr; link = &(*link)->next)
		if (*link == target)
		{
			*link = target->next;
			return;
		}
}

// A target that refuses artwork offers only views with no backdrop, overlay or bezel. Everything
// that numbers views goes through this test, so a view number means the same to
// render_target_get_view and target_view_by_index.
static bool view_is_selectable(const render_target *target, const layout_view *view)
{
	return (target->flags & TARGET_NO_ARTWORK) == 0 ||
	       (view->layer_items[ITEM_LAYER_BACKDROP] == nullptr && view->layer_items[ITEM_LAYER_OVERLAY] == nullptr &&
	        view->layer_items[ITEM_LAYER_BEZEL] == nullptr);
}

static layout_view *target_view_by_index(const render_target *target, int viewindex)
{
	if (viewindex < 0)
		return nullptr;
	for (const layout_file *file = target->filelist; file != nullptr; file = file->next)
		for (layout_view *view = file->views; view != nullptr; view = view->next)
			if (view_is_selectable(target, view) && viewindex-- == 0)
				return view;
	return nullptr;
}

// Parses one layout and puts it behind those already loaded. View numbers run through the files in
// this order, so the first file that loads supplies view 0. False means that nothing was added,
// which callers use to try another name.
static bool target_load_layout(render_target *target, const char *dirname, const char *filename)
{
	layout_file *file = layout_file_parse(target->machine->config, dirname, filename);
	if (file == nullptr)
		return false;
	layout_file **tail = &target->filelist;
	while (*tail != nullptr)
		tail = &(*tail)->next;
	*tail = file;
	return true;
}

// Loads the layouts from the most specific to the most general: the one asked for, the system's
// own, the one named in the configuration, the parent's, and finally a built-in one. The order
// decides which view is number 0 and so the view a new target starts with.
static void target_load_layouts(render_target *target, const char *layoutfile)
{
	running_machine *machine = target->machine;
	const game_driver *driver = machine->gamedrv;
	const char *basename = (machine->basename != nullptr) ? machine->basename : driver->name;

	if (layoutfile != nullptr)
		target_load_layout(target, basename, layoutfile);
	// With this flag nothing but the named layout counts. If it failed to load, or none was named,
	// the file list stays empty and render_target_alloc gives up.
	if ((target->flags & TARGET_ONE_LAYOUT_FILE) != 0)
		return;

	if (!target_load_layout(target, basename, driver->name))
		target_load_layout(target, basename, "default");
	if (machine->config->default_layout != nullptr)
		target_load_layout(target, nullptr, machine->config->default_layout);

	const game_driver *parent = driver_get_parent(driver);
	if (parent != nullptr && !target_load_layout(target, parent->name, parent->name))
		target_load_layout(target, parent->name, "default");

	// The built-in layouts are only added for a system with exactly one screen, in the shape that
	// suits its rotation.
	if (tagged_device_list_count(machine->config->devicelist, video_screen_get_info) == 1)
	{
		const bool vertical = (driver->flags & ORIENTATION_MASK & ORIENT_SWAP_XY) != 0;
		const bool loaded = target_load_layout(target, nullptr, vertical ? layout_vertical : layout_horizont);
		fatal_check(loaded, "Couldn't parse default layout??");
	}
}

// Builds a target with its start options, layouts and first view. Returns null only when a single
// layout was demanded and none loaded; errors thrown by the layout parser are passed on after the
// target has been freed.
render_target *render_target_alloc(running_machine *machine, const char *layoutfile, uint32_t flags)
{
	render_target *target = resource_pool_alloc_clear<render_target>(&global_resource_pool, __FILE__, __LINE__);
	target_link(target);
	target->machine = machine;
	target->flags = flags;
	target->width = 640;
	target->height = 480;
	target->bounds = prim_bounds{ 0.0f, 0.0f, 640.0f, 480.0f };
	// The target's own texture limit is generous here. texture_request still holds requests to
	// MAX_TEXTURE_SIZE, whatever a renderer sets later.
	target->maxtexwidth = target->maxtexheight = 65536;

	target->base_layerconfig = LAYER_SHOW_BACKDROPS | LAYER_SHOW_OVERLAYS | LAYER_SHOW_BEZELS |
	                           LAYER_SHOW_SCREEN_OVERLAY;
	if (!core_option_bool("use_backdrops", true))
		target->base_layerconfig &= ~LAYER_SHOW_BACKDROPS;
	if (!core_option_bool("use_overlays", true))
		target->base_layerconfig &= ~LAYER_SHOW_OVERLAYS;
	if (!core_option_bool("use_bezels", true))
		target->base_layerconfig &= ~LAYER_SHOW_BEZELS;
	if (core_option_bool("artwork_crop", false))
		target->base_layerconfig |= LAYER_ZOOM_SCREENS;

	// the target undoes the system's rotation unless "rotate" lets it show
	const int gameorient = int(machine->gamedrv->flags & ORIENTATION_MASK);
	int orientation = ORIENT_NONE;
	if (!core_option_bool("rotate", true))
		orientation = orient_invert(gameorient);
	// The automatic forms turn only systems whose own orientation swaps X and Y. The turn is
	// combined with the orientation so far, and the flips come after the turns, so they mirror the
	// picture as it is finally seen.
	if (core_option_bool("ror", false) || (core_option_bool("autoror", false) && (gameorient & ORIENT_SWAP_XY)))
		orientation = orient_combine(ORIENT_90, orientation);
	if (core_option_bool("rol", false) || (core_option_bool("autorol", false) && (gameorient & ORIENT_SWAP_XY)))
		orientation = orient_combine(ORIENT_270, orientation);
	if (core_option_bool("flipx", false))
		orientation ^= ORIENT_FLIP_X;
	if (core_option_bool("flipy", false))
		orientation ^= ORIENT_FLIP_Y;
	// The start values are kept beside the current ones. render_config_save compares the two and
	// writes only what has been changed.
	target->base_orientation = orientation;
	target->orientation = orientation;
	target->layerconfig = target->base_layerconfig;

	// Locks and tails must be ready before the layouts load, because a failure there goes through
	// render_target_free, which enters and destroys the locks of all the lists.
	for (primitive_list &list : target->primlist)
	{
		list.lock = osd_lock_create();
		list.tail = &list.head;
	}

	try
	{
		target_load_layouts(target, layoutfile);
	}
	catch (...)
	{
		render_target_free(target);
		throw;
	}
	if ((flags & TARGET_ONE_LAYOUT_FILE) != 0 && target->filelist == nullptr)
	{
		render_target_free(target);
		return nullptr;
	}

	// Set after the layer configuration, from which the bounds of the view are computed.
	render_target_set_view(target, 0);
	// The first target that isn't hidden shows the user interface until the configuration or a
	// call to render_set_ui_target picks another.
	if (ui_target == nullptr && (flags & TARGET_HIDDEN) == 0)
		ui_target = target;
	return target;
}

// Frees the target with its lists and layouts. It is taken off targetlist first: freeing textures
// later on walks that list through primitive_lists_drop_bitmap, which would enter locks that are
// destroyed here.
void render_target_free(render_target *target)
{
	target_unlink(target);
	for (primitive_list &list : target->primlist)
	{
		// Entering the lock waits for a renderer that is still reading the list, so the records
		// are not recycled under it.
		osd_lock_enter(list.lock);
		primitive_list_release(&list);
		osd_lock_leave(list.lock);
		osd_lock_destroy(list.lock);
	}
	// The current and base view point into these files, so neither may be used from here on.
	while (target->filelist != nullptr)
	{
		layout_file *file = target->filelist;
		target->filelist = file->next;
		layout_file_destroy(file);
	}
	// the user interface moves to the first target left that may show it
	if (ui_target == target)
	{
		ui_target = nullptr;
		for (render_target *other = targetlist; other != nullptr && ui_target == nullptr; other = other->next)
			if ((other->flags & TARGET_HIDDEN) == 0)
				ui_target = other;
	}
	global_pool_free_object(target);
}

// Counts only targets that are not hidden. target_index is the reverse and must skip the same
// ones, or a saved index would come back as another target.
render_target *render_target_get_indexed(int index)
{
	if (index < 0)
		return nullptr;
	for (render_target *target = targetlist; target != nullptr; target = target->next)
		if ((target->flags & TARGET_HIDDEN) == 0 && index-- == 0)
			return target;
	return nullptr;
}

// The target's position among the targets that are not hidden, or -1.
static int target_index(const render_target *target)
{
	int index = 0;
	for (const render_target *cur = targetlist; cur != nullptr; cur = cur->next)
		if ((cur->flags & TARGET_HIDDEN) == 0)
		{
			if (cur == target)
				return index;
			index++;
		}
	// Also the answer for a null target, which matches nothing in the list.
	return -1;
}

int render_target_get_view(render_target *target)
{
	int index = 0;
	for (const layout_file *file = target->filelist; file != nullptr; file = file->next)
		for (const layout_view *view = file->views; view != nullptr; view = view->next)
			if (view_is_selectable(target, view))
			{
				if (view == target->curview)
					return index;
				index++;
			}
	// Zero is also returned when there is no current view or it isn't selectable, so a result of 0
	// alone doesn't prove that view 0 is showing.
	return 0;
}

const char *(*render_target_get_view_name_hook)(render_target *, int);
uint32_t (*render_target_get_view_screens_hook)(render_target *, int);

// Null marks the end of the view numbers. render_config_load counts up from 0 until it meets it,
// so a hook set here has to end its numbering in the same way.
const char *render_target_get_view_name(render_target *target, int viewindex)
{
	if (render_target_get_view_name_hook != nullptr)
		return render_target_get_view_name_hook(target, viewindex);
	const layout_view *view = target_view_by_index(target, viewindex);
	return (view != nullptr) ? view->name : nullptr;
}

uint32_t render_target_get_view_screens(render_target *target, int viewindex)
{
	if (render_target_get_view_screens_hook != nullptr)
		return render_target_get_view_screens_hook(target, viewindex);
	const layout_view *view = target_view_by_index(target, viewindex);
	return (view != nullptr) ? view->screen_mask : 0;
}

// A number with no view behind it leaves the current view as it is. The bounds are recomputed on
// each change, because a view's item bounds depend on the target's layer configuration.
void render_target_set_view(render_target *target, int viewindex)
{
	layout_view *view = target_view_by_index(target, viewindex);
	if (view == nullptr)
		return;
	target->curview = view;
	layout_view_update_bounds(view, target->layerconfig);
}

int render_target_get_layer_config(render_target *target)
{
	return target->layerconfig;
}

void render_target_set_layer_config(render_target *target, int layerconfig)
{
	// The view's bounds follow the layers shown, so they are recomputed at once. Setting the field
	// alone would leave the items placed for the former layers.
	target->layerconfig = layerconfig;
	if (target->curview != nullptr)
		layout_view_update_bounds(target->curview, layerconfig);
}

int render_target_get_orientation(render_target *target)
{
	return target->orientation;
}

void render_target_set_orientation(render_target *target, int orientation)
{
	target->orientation = orientation;
}

void render_target_get_bounds(render_target *target, int32_t *width, int32_t *height, float *pixel_aspect)
{
	if (width != nullptr)
		*width = target->width;
	if (height != nullptr)
		*height = target->height;
	if (pixel_aspect != nullptr)
		*pixel_aspect = target->pixel_aspect;
}

// Only stores the values. The next render_target_get_primitives works out the visible area from
// them and notices whether it changed. A pixel aspect of 0 means unknown and turns the fitting to
// the view's shape off.
void render_target_set_bounds(render_target *target, int32_t width, int32_t height, float pixel_aspect)
{
	target->width = width;
	target->height = height;
	target->bounds = prim_bounds{ 0.0f, 0.0f, float(width), float(height) };
	target->pixel_aspect = pixel_aspect;
}

float render_target_get_max_refresh(render_target *target)
{
	return target->max_refresh;
}

void render_target_set_max_refresh(render_target *target, float refresh)
{
	target->max_refresh = refresh;
}

void render_target_set_max_texture_size(render_target *target, int maxwidth, int maxheight)
{
	target->maxtexwidth = maxwidth;
	target->maxtexheight = maxheight;
}

// Reading the flag clears it, so one change of size is reported once. It is set by
// render_target_get_primitives.
int render_target_get_and_clear_resized(render_target *target)
{
	const int resized = target->resized;
	target->resized = 0;
	return resized;
}

// Calls fn(item, visible width, visible height, swapped) for every screen
// item of the current view (all four layers) whose screen exists; swapped
// when exactly one of the target and the screen's container swaps X and Y.
template<class F>
static void for_each_view_screen(render_target *target, F fn)
{
	if (target->curview == nullptr)
		return;
	for (const view_item *list : target->curview->layer_items)
		for (const view_item *item = list; item != nullptr; item = item->next)
		{
			// An item with an element is artwork. Without one it stands for the screen given by
			// its index.
			if (item->element != nullptr)
				continue;
			const device_config *screen = screen_config_by_index(target->machine, item->index);
			if (screen == nullptr)
				continue;
			const rectangle visarea = screen_visible_area(target->machine, screen);
			const bool swapped =
				((target->orientation ^ screen_container_orientation(item->index)) & ORIENT_SWAP_XY) != 0;
			// The limits are inclusive, hence the added 1, and the sum is done in 64 bits so
			// extreme limits can't overflow.
			fn(item, int64_t(visarea.max_x) - visarea.min_x + 1, int64_t(visarea.max_y) - visarea.min_y + 1, swapped);
		}
}

// Integer mode: the screens' native size, widths summed and heights
// averaged, scaled by a whole factor unless "changeres". False for a view
// without screens.
static bool target_integer_area(render_target *target, int32_t target_width, int32_t target_height,
                                int32_t *visible_width, int32_t *visible_height)
{
	int64_t width = 0, height = 0;
	int count = 0;
	for_each_view_screen(target, [&](const view_item *, int64_t sw, int64_t sh, bool swapped) {
		// The sizes come in the screen's own axes and are turned to the target's before they are
		// added up.
		if (swapped)
			std::swap(sw, sh);
		width += sw;
		height += sh;
		count++;
	});
	if (count == 0 || width <= 0 || height <= 0)
		return false;
	// Two screens of 256 x 224 give 512 x 224. On a 1280 x 960 target without "changeres" the
	// factors are 2 and 4, so the smaller one gives 1024 x 448.
	height /= count;

	int64_t scale = 1;
	if (!core_option_bool("changeres", true))
	{
		const int64_t xscale = target_width / width, yscale = target_height / height;
		scale = std::min(xscale, yscale);
	}
	// A picture of 224 x 768 or 768 x 224 has its long side taken as 256. This comes after the
	// factor was chosen from the full size, and the factor then multiplies the shortened side.
	if (height == 768 && width == 224)
		height = 256;
	if (height == 224 && width == 768)
		width = 256;

	*visible_width = int32_t(std::min<int64_t>(scale * width, INT32_MAX));
	*visible_height = int32_t(std::min<int64_t>(scale * height, INT32_MAX));
	return true;
}

// The visible area of render_target_compute_visible_area; true when it is
// the screens' native size rather than the view's aspect.
static bool target_visible_area(render_target *target, int32_t target_width, int32_t target_height,
                                float target_pixel_aspect, int target_orientation, int32_t *visible_width,
                                int32_t *visible_height)
{
	// The full target is the starting value and stays the answer when there are neither screens to
	// count nor a pixel aspect to fit to.
	int32_t width = target_width, height = target_height;

	const bool integer = (target->flags & TARGET_FIT_ASPECT) == 0 &&
	                     (core_option_bool("cleanstretch", true) || core_option_bool("changeres", true));
	const bool native = integer && target_integer_area(target, target_width, target_height, &width, &height);
	if (native)
		;
	else if (target_pixel_aspect != 0.0f)
	{
		// The view's aspect is its width over a height of 1. On 1920 x 1080 with square pixels, a
		// 4:3 view has 1.333 against the target's 1.778, so the height is the limit: the scale is
		// 1080 and the area 1440 x 1080.
		float viewwidth = 1.0f, viewheight = 1.0f;
		if (target->curview != nullptr)
			viewwidth = (target->layerconfig & LAYER_ZOOM_SCREENS) ? target->curview->screen_aspect
			                                                       : target->curview->aspect;
		// The aspect describes the unrotated view, while the target's size is what is seen, so a
		// swap of X and Y exchanges the two before they are compared.
		if (target_orientation & ORIENT_SWAP_XY)
			std::swap(viewwidth, viewheight);
		viewheight *= target_pixel_aspect;
		const float tw = float(target_width), th = float(target_height);
		const float scale = (tw / th < viewwidth / viewheight) ? tw / viewwidth : th / viewheight;
		width = round_to_int(viewwidth * scale);
		height = round_to_int(viewheight * scale);
	}

	if (visible_width != nullptr)
		*visible_width = width;
	if (visible_height != nullptr)
		*visible_height = height;
	return native;
}

void render_target_compute_visible_area(render_target *target, int32_t target_width, int32_t target_height,
                                        float target_pixel_aspect, int target_orientation, int32_t *visible_width,
                                        int32_t *visible_height)
{
	target_visible_area(target, target_width, target_height, target_pixel_aspect, target_orientation, visible_width,
	                    visible_height);
}

// The item's bounds as the target's orientation shows them, ordered.
static prim_bounds oriented_bounds(const prim_bounds &bounds, int orientation)
{
	// The swap comes first and the flips then act on the target's axes. A flip reverses the order
	// of the edges, hence the sorting at the end. With swap and flip X, 0.1, 0.2, 0.5, 0.6 becomes
	// 0.2, 0.1, 0.6, 0.5 and then runs from 0.4 to 0.8 in X.
	prim_bounds result = bounds;
	if (orientation & ORIENT_SWAP_XY)
	{
		std::swap(result.x0, result.y0);
		std::swap(result.x1, result.y1);
	}
	if (orientation & ORIENT_FLIP_X)
	{
		result.x0 = 1.0f - result.x0;
		result.x1 = 1.0f - result.x1;
	}
	if (orientation & ORIENT_FLIP_Y)
	{
		result.y0 = 1.0f - result.y0;
		result.y1 = 1.0f - result.y1;
	}
	if (result.x0 > result.x1)
		std::swap(result.x0, result.x1);
	if (result.y0 > result.y1)
		std::swap(result.y0, result.y1);
	return result;
}

// Finds the smallest target at which no screen loses pixels. A screen 320 x 240 whose item takes
// half the width and three quarters of the height needs 640 x 320, and the largest need in each
// direction counts. Without a usable screen item the answer is 640 x 480.
void render_target_get_minimum_size(render_target *target, int32_t *minwidth, int32_t *minheight)
{
	float xscale = 1.0f, yscale = 1.0f;
	bool screens = false;
	for_each_view_screen(target, [&](const view_item *item, int64_t sw, int64_t sh, bool swapped) {
		const prim_bounds bounds = oriented_bounds(item->bounds, target->orientation);
		const float iw = bounds.x1 - bounds.x0, ih = bounds.y1 - bounds.y0;
		// an item without extent needs no pixels
		if (!(iw > 0.0f) || !(ih > 0.0f))
			return;
		screens = true;
		if (swapped)
			std::swap(sw, sh);
		xscale = std::fmax(xscale, float(sw) / iw);
		yscale = std::fmax(yscale, float(sh) / ih);
	});

	const int32_t width = screens ? round_to_int(xscale) : 640;
	const int32_t height = screens ? round_to_int(yscale) : 480;
	if (minwidth != nullptr)
		*minwidth = width;
	if (minheight != nullptr)
		*minheight = height;
}

/* ----- building a target's list ----- */

namespace {

// Where a container lands in a target.
struct container_placement
{
	// Offsets and scales are in target pixels, so a container coordinate of 0 to 1 lands between
	// the offset and the offset plus the scale.
	float      xoffs, yoffs;
	float      xscale, yscale;
	prim_color color;
	int        orientation;
	// Set for debug containers, whose scale then acts from the top left corner. Otherwise a scaled
	// container grows evenly around its middle.
	bool       no_center;
};

// Layers from the bottom up. Building the list and mapping points both walk the order that
// view_uses_alternate_order selects, so they agree on the sequence of the layers.
const int layer_order_standard[ITEM_LAYER_MAX] = { ITEM_LAYER_SCREEN, ITEM_LAYER_OVERLAY, ITEM_LAYER_BACKDROP,
	                                               ITEM_LAYER_BEZEL };
const int layer_order_alternate[ITEM_LAYER_MAX] = { ITEM_LAYER_BACKDROP, ITEM_LAYER_SCREEN, ITEM_LAYER_OVERLAY,
	                                                ITEM_LAYER_BEZEL };

// Blend modes by layer; -1 keeps each container item's own.
const int blend_standard[ITEM_LAYER_MAX] = { BLEND_ADD, -1, BLEND_MULTIPLY, BLEND_ALPHA };
// Both blend tables are indexed by the layer itself and not by its place in the drawing order.
const int blend_alternate[ITEM_LAYER_MAX] = { BLEND_ALPHA, BLEND_ADD, BLEND_MULTIPLY, BLEND_ALPHA };

// The alternate order serves views of several backdrops and no overlay.
bool view_uses_alternate_order(const layout_view *view)
{
	const view_item *backdrops = view->layer_items[ITEM_LAYER_BACKDROP];
	return backdrops != nullptr && backdrops->next != nullptr && view->layer_items[ITEM_LAYER_OVERLAY] == nullptr;
}

// A texture size the texture may be asked for.
uint32_t texture_request(int32_t size, int32_t limit)
{
	// The limit of the target may exceed what render_texture_get_scaled accepts, and a larger
	// request there is a fatal error. A size of 0 or less becomes 0, which that function raises to
	// 1.
	if (limit > MAX_TEXTURE_SIZE)
		limit = MAX_TEXTURE_SIZE;
	if (size <= 0)
		return 0;
	return uint32_t(size > limit ? limit : size);
}

prim_color multiply_color(const prim_color &a, const prim_color &b)
{
	return prim_color{ a.a * b.a, a.r * b.r, a.g * b.g, a.b * b.b };
}

prim_bounds target_clip(const render_target *target, float x0, float y0, float x1, float y1)
{
	// The part of a box inside the target. For a box wholly outside, the edges come out crossed,
	// which leaves nothing for the clipping to keep.
	return prim_bounds{ std::fmax(x0, target->bounds.x0), std::fmax(y0, target->bounds.y0),
		                std::fmin(x1, target->bounds.x1), std::fmin(y1, target->bounds.y1) };
}

// An LCD's pixels keep their shape: the item holds the screen's configured
// visible area, and a visible area of another shape shows at the pixel size
// the item gives the configured one (shrunk to fit when larger), centred,
// with the target's black around it. A raster screen fills its item.
void fit_lcd_picture(render_target *target, int index, const render_container *container, container_placement &xform)
{
	const device_config *device = screen_config_by_index(target->machine, index);
	if (device == nullptr)
		return;
	const screen_config *config = static_cast<const screen_config *>(device->inline_config);
	if (config->type != SCREEN_TYPE_LCD)
		return;
	const rectangle &configured = config->visarea;
	const rectangle current = screen_visible_area(target->machine, device);
	float cw = float(int64_t(configured.max_x) - configured.min_x + 1);
	float ch = float(int64_t(configured.max_y) - configured.min_y + 1);
	float vw = float(int64_t(current.max_x) - current.min_x + 1);
	float vh = float(int64_t(current.max_y) - current.min_y + 1);
	// Nothing to do when the shapes agree, which is the usual case. The second test keeps empty
	// areas out of the divisions below.
	if ((cw == vw && ch == vh) || !(cw > 0.0f && ch > 0.0f && vw > 0.0f && vh > 0.0f))
		return;
	// The areas are in the screen's own axes, but the placement is in the target's. When the
	// combined orientation swaps X and Y, both sizes have to be turned.
	if (orient_combine(container->settings.orientation, xform.orientation) & ORIENT_SWAP_XY)
	{
		std::swap(cw, ch);
		std::swap(vw, vh);
	}
	// An item of 640 x 576 made for 160 x 144 shows 160 x 100 as 640 x 400, moved down by 88. A
	// larger area of 320 x 144 would need 1280 x 576, so it is halved to 640 x 288 and moved down
	// by 144.
	float width = xform.xscale * vw / cw, height = xform.yscale * vh / ch;
	if (!(width > 0.0f && height > 0.0f))
		return;
	const float fit = std::fmin(1.0f, std::fmin(xform.xscale / width, xform.yscale / height));
	width *= fit;
	height *= fit;
	xform.xoffs += (xform.xscale - width) * 0.5f;
	xform.yoffs += (xform.yscale - height) * 0.5f;
	xform.xscale = width;
	xform.yscale = height;
}

// Turns a container's items into primitives in target pixels. Each item goes through the
// container's own orientation, scale and offset, is rounded to pixels, given its texture and
// colour, and clipped to the placement. What remains is appended in item order.
void append_container_primitives(render_target *target, primitive_list *list, const container_placement &xform,
                                 render_container *container, int blendmode)
{
	// Must come before the items, because the primitives take a pointer to the container's colour
	// table and expect this frame's palette in it.
	render_container_update_palette(container);

	const prim_bounds clip =
		target_clip(target, xform.xoffs, xform.yoffs, xform.xoffs + xform.xscale, xform.yoffs + xform.yscale);
	const int orientation = orient_combine(container->settings.orientation, xform.orientation);
	const render_container_user_settings &s = container->settings;

	// Scale and offset are set in the container's own axes. They are swapped and negated here so
	// that, for example, a shift to the right on a picture turned upside down moves it to the left
	// in the target.
	float sx = s.xscale, sy = s.yscale, ox = s.xoffset, oy = s.yoffset;
	if (orientation & ORIENT_SWAP_XY)
	{
		std::swap(sx, sy);
		std::swap(ox, oy);
	}
	if (orientation & ORIENT_FLIP_X)
		ox = -ox;
	if (orientation & ORIENT_FLIP_Y)
		oy = -oy;

	const float xtotal = sx * xform.xscale, ytotal = sy * xform.yscale;
	float xorigin, yorigin;
	if (xform.no_center)
	{
		xorigin = xform.xoffs + ox * xform.xscale;
		yorigin = xform.yoffs + oy * xform.yscale;
	}
	else
	{
		// Keeps the middle of the picture in place while it is scaled. With a placement 640 wide
		// at 0 and a scale of 1.1, the picture is 704 wide and starts at 640 * (0.5 - 0.55) = -32,
		// so it sticks out by 32 on either side and is clipped.
		xorigin = xform.xoffs + xform.xscale * (ox + 0.5f - sx * 0.5f);
		yorigin = xform.yoffs + xform.yscale * (oy + 0.5f - sy * 0.5f);
	}

	for (const container_item *item = container->items; item != nullptr; item = item->next)
	{
		if (item->type != ITEM_QUAD && item->type != ITEM_LINE)
			continue;
		render_primitive *prim = primitive_alloc(item->type == ITEM_LINE ? PRIM_TYPE_LINE : PRIM_TYPE_QUAD);

		float cx0 = item->bounds.x0, cy0 = item->bounds.y0, cx1 = item->bounds.x1, cy1 = item->bounds.y1;
		if (orientation & ORIENT_SWAP_XY)
		{
			std::swap(cx0, cy0);
			std::swap(cx1, cy1);
		}
		if (orientation & ORIENT_FLIP_X)
		{
			cx0 = 1.0f - cx0;
			cx1 = 1.0f - cx1;
		}
		if (orientation & ORIENT_FLIP_Y)
		{
			cy0 = 1.0f - cy0;
			cy1 = 1.0f - cy1;
		}

		// Both edges are rounded from their own exact position, so two items that share an edge
		// also share it in pixels, with neither a gap nor an overlap.
		prim->bounds.x0 = std::floor(xorigin + xtotal * cx0 + 0.5f);
		prim->bounds.y0 = std::floor(yorigin + ytotal * cy0 + 0.5f);
		if (item->internal & ITEM_FLAG_CHARACTER)
		{
			// A character's size is rounded by itself, so the same glyph has the same size
			// wherever it stands and can use one scaled copy. At 10.4 with a width of 7.4 it
			// covers 10 to 17, while rounding the edges would give 10 to 18.
			prim->bounds.x1 = prim->bounds.x0 + std::floor(xtotal * (cx1 - cx0) + 0.5f);
			prim->bounds.y1 = prim->bounds.y0 + std::floor(ytotal * (cy1 - cy0) + 0.5f);
		}
		else
		{
			prim->bounds.x1 = std::floor(xorigin + xtotal * cx1 + 0.5f);
			prim->bounds.y1 = std::floor(yorigin + ytotal * cy1 + 0.5f);
		}
		prim->color = multiply_color(xform.color, item->color);

		bool clipped;
		if (item->type == ITEM_QUAD)
		{
			// Flips leave the edges of a quad in reverse order. They are sorted, as the mirroring
			// is carried by the texture coordinates. Lines keep their order.
			if (prim->bounds.x0 > prim->bounds.x1)
				std::swap(prim->bounds.x0, prim->bounds.x1);
			if (prim->bounds.y0 > prim->bounds.y1)
				std::swap(prim->bounds.y0, prim->bounds.y1);

			if (item->texture != nullptr)
			{
				// The item's own texture orientation is combined with that of the container and
				// target. The texture is requested in its own axes, so width and height are
				// exchanged when the result swaps X and Y.
				const int texorient = orient_combine(int(item->flags & PRIM_TEXTURE_ORIENTATION_MASK), orientation);
				int32_t width = float_to_int(prim->bounds.x1 - prim->bounds.x0);
				int32_t height = float_to_int(prim->bounds.y1 - prim->bounds.y0);
				if (texorient & ORIENT_SWAP_XY)
					std::swap(width, height);
				render_texture_get_scaled(item->texture, texture_request(width, target->maxtexwidth),
				                          texture_request(height, target->maxtexheight), &prim->texture, list);
				// Replaces the palette that render_texture_get_scaled has just stored, so it has
				// to follow that call.
				prim->texture.palette = texture_palette_for_container(item->texture, container);
				prim->texcoords = render_oriented_texcoords[texorient];
				const uint32_t blendbits =
					(blendmode == -1) ? (item->flags & PRIM_BLEND_MODE_MASK) : prim_flag_blend(blendmode);
				// The orientation, format and blend fields are rebuilt from what was just worked
				// out. From the item only the bits from 12 upwards are carried over.
				prim->flags = prim_flag_orientation(texorient) | (item->flags & 0xfffff000) |
				              prim_flag_format(int(item->texture->format)) | blendbits;
				// Clipping moves the texture coordinates along with the edges, so these have to be
				// set beforehand.
				clipped = render_clip_quad(&prim->bounds, &clip, &prim->texcoords);
			}
			else
			{
				// No texture means no table for a renderer to apply, so the settings go into the
				// colour here. Alpha is left alone, unlike for lines, where it is adjusted too.
				prim->color.r = apply_brightness_contrast_gamma_fp(prim->color.r, s.brightness, s.contrast, s.gamma);
				prim->color.g = apply_brightness_contrast_gamma_fp(prim->color.g, s.brightness, s.contrast, s.gamma);
				prim->color.b = apply_brightness_contrast_gamma_fp(prim->color.b, s.brightness, s.contrast, s.gamma);
				prim->flags = prim_flag_blend(BLEND_ALPHA);
				clipped = render_clip_quad(&prim->bounds, &clip, nullptr);
			}
		}
		else
		{
			prim->color.a = apply_brightness_contrast_gamma_fp(prim->color.a, s.brightness, s.contrast, s.gamma);
			prim->color.r = apply_brightness_contrast_gamma_fp(prim->color.r, s.brightness, s.contrast, s.gamma);
			prim->color.g = apply_brightness_contrast_gamma_fp(prim->color.g, s.brightness, s.contrast, s.gamma);
			prim->color.b = apply_brightness_contrast_gamma_fp(prim->color.b, s.brightness, s.contrast, s.gamma);
			// The smaller scale is used so that a line doesn't get thicker when the picture is
			// stretched in one direction only.
			prim->width = item->width * std::fmin(xtotal, ytotal);
			prim->flags = item->flags;
			clipped = render_clip_line(&prim->bounds, &clip);
		}

		// Nothing of it is visible, so the record goes straight back. The reference to its bitmap
		// stays with the list until the list is released.
		if (clipped)
		{
			prim->next = primitive_free_list;
			primitive_free_list = prim;
		}
		else
			primitive_list_append(list, prim);
	}

	// The overlay comes after the items so that it multiplies the finished picture. It covers the
	// whole placement and ignores the container's scale and offset, so it stays put when the
	// picture is shifted or stretched.
	if (container->overlaytex != nullptr && (target->layerconfig & LAYER_SHOW_SCREEN_OVERLAY) != 0)
	{
		render_primitive *prim = primitive_alloc(PRIM_TYPE_QUAD);
		prim->bounds = prim_bounds{ xform.xoffs, xform.yoffs, xform.xoffs + xform.xscale, xform.yoffs + xform.yscale };
		prim->color = xform.color;
		// The size is the distance between the rounded edges, not the rounded size, so that it
		// matches the pixels between those edges.
		int32_t width = round_to_int(xform.xoffs + xform.xscale) - round_to_int(xform.xoffs);
		int32_t height = round_to_int(xform.yoffs + xform.yscale) - round_to_int(xform.yoffs);
		if (orientation & ORIENT_SWAP_XY)
			std::swap(width, height);
		render_texture_get_scaled(container->overlaytex, texture_request(width, target->maxtexwidth),
		                          texture_request(height, target->maxtexheight), &prim->texture, list);
		prim->texcoords = render_oriented_texcoords[orientation];
		prim->flags = prim_flag_orientation(orientation) | prim_flag_format(int(container->overlaytex->format)) |
		              prim_flag_blend(BLEND_MULTIPLY);
		primitive_list_append(list, prim);
	}
}

// An element item's state: its output's value, else whether its input bits
// differ from their default, else 0.
int item_state(running_machine *machine, const view_item *item)
{
	if (item->output[0] != 0)
		return output_read_value(item->output);
	if (item->inputtag[0] != 0)
	{
		const input_field_config *field = input_field_by_tag_and_mask(machine->portlist, item->inputtag,
		                                                              item->inputmask);
		// The current bits are compared with the default by exclusive or and cut down to the mask,
		// so a field that is active low also reads as 1 when it is pressed. An unknown field gives
		// 0.
		if (field != nullptr)
			return ((uint32_t(input_port_read_by_tag_or_default(machine, item->inputtag, 0)) ^ field->defvalue) &
			        item->inputmask) != 0;
	}
	return 0;
}

// Draws an artwork item as one quad with the picture for its current state. A state above the
// element's highest draws nothing, while a negative one counts as 0.
void append_element_primitive(render_target *target, primitive_list *list, const container_placement &xform,
                              const view_item *item, int blendmode)
{
	int state = item_state(target->machine, item);
	if (state > item->element->max_state)
		return;
	if (state < 0)
		state = 0;
	render_texture *texture = layout_element_get_texture(item->element, state);
	if (texture == nullptr)
		return;

	// element textures are ARGB: the screen layer's "own blend" means alpha
	if (blendmode == -1)
		blendmode = BLEND_ALPHA;

	render_primitive *prim = primitive_alloc(PRIM_TYPE_QUAD);
	prim->color = xform.color;
	prim->flags = prim_flag_orientation(xform.orientation) | prim_flag_format(int(texture->format)) |
	              prim_flag_blend(blendmode);
	// Position and size are rounded separately, so an element keeps its size, and its scaled
	// texture, wherever it stands.
	const int32_t w = round_to_int(xform.xscale), h = round_to_int(xform.yscale);
	const int32_t x = round_to_int(xform.xoffs), y = round_to_int(xform.yoffs);
	prim->bounds = prim_bounds{ float(x), float(y), float(x) + float(w), float(y) + float(h) };

	int32_t texwidth = w, texheight = h;
	if (xform.orientation & ORIENT_SWAP_XY)
		std::swap(texwidth, texheight);
	render_texture_get_scaled(texture, texture_request(texwidth, target->maxtexwidth),
	                          texture_request(texheight, target->maxtexheight), &prim->texture, list);
	prim->texcoords = render_oriented_texcoords[xform.orientation];

	// The clip is rounded from the exact far edge, which may fall short of the quad's. An item at
	// 9.6 with a width of 7.6 covers 10 to 18, but its edge at 17.2 rounds to 17, where a
	// neighbour would begin, so the last column is cut off.
	const prim_bounds clip = target_clip(target, float(round_to_int(xform.xoffs)), float(round_to_int(xform.yoffs)),
	                                     float(round_to_int(xform.xoffs + xform.xscale)),
	                                     float(round_to_int(xform.yoffs + xform.yscale)));
	if (render_clip_quad(&prim->bounds, &clip, &prim->texcoords))
	{
		prim->next = primitive_free_list;
		primitive_free_list = prim;
	}
	else
		primitive_list_append(list, prim);
}

/* ----- clear extents ----- */

// The target as rows from the top, each (-height, n, n spans), its spans
// alternating between parts still to be cleared and covered parts, starting
// with one to be cleared.
#define CLEAR_EXTENT_WORDS 1000

// One shared work area, set up afresh by each clear_extents_optimise. Two lists can't go through
// that function at the same time, even for different targets.
int32_t clear_extents[CLEAR_EXTENT_WORDS];
int32_t clear_extent_count;

// Opens count words at position at.
void clear_extents_insert(int at, int count)
{
	// Words are moved up to make room, and the opened words keep their old contents until the
	// caller fills them. Rows and spans before the position don't move, so the callers' indices to
	// them stay good.
	fatal_check(clear_extent_count + count < CLEAR_EXTENT_WORDS, "Ran out of clear extents!\n");
	std::memmove(&clear_extents[at + count], &clear_extents[at],
	             size_t(clear_extent_count - at) * sizeof(clear_extents[0]));
	clear_extent_count += count;
}

// Splits the row at word row into two rows of the first height and the rest.
void clear_extents_split_row(int row, int32_t firstheight)
{
	// A row takes two words and its spans. The copy goes directly behind the original, so the
	// first part keeps its index and the rest is found one row size further on.
	const int size = 2 + clear_extents[row + 1];
	const int32_t height = -clear_extents[row];
	clear_extents_insert(row + size, size);
	std::memcpy(&clear_extents[row + size], &clear_extents[row], size_t(size) * sizeof(clear_extents[0]));
	clear_extents[row] = -firstheight;
	clear_extents[row + size] = -(height - firstheight);
}

// Whether columns bx0-bx1 lie inside one span still to be cleared in every
// row that rows by0-by1 cross.
bool clear_extents_fit(int32_t bx0, int32_t bx1, int32_t by0, int32_t by1)
{
	// The test runs over all rows concerned before clear_extents_remove_quad changes one. A quad
	// that fails in its last row would otherwise leave the rows above it marked as covered.
	int32_t rowtop = 0;
	for (int row = 0; row < clear_extent_count && rowtop < by1; row += 2 + clear_extents[row + 1])
	{
		const int32_t height = -clear_extents[row];
		if (rowtop + height > by0)
		{
			bool inside = false;
			int32_t x = 0;
			for (int s = 0; s < clear_extents[row + 1] && !inside; s += 2)
			{
				const int32_t clear = clear_extents[row + 2 + s];
				inside = x <= bx0 && bx1 <= x + clear;
				x += clear;
				// The last span to be cleared has no covered span after it, hence the test before
				// the next word is read.
				if (s + 1 < clear_extents[row + 1])
					x += clear_extents[row + 2 + s + 1];
			}
			if (!inside)
				return false;
		}
		rowtop += height;
	}
	return true;
}

// Records the quad's whole pixels as covered; false, with nothing recorded,
// when it overlaps a part already covered or only part of a span to be
// cleared.
bool clear_extents_remove_quad(const render_target *target, const prim_bounds &bounds)
{
	// Rounded inwards, so a pixel covered only in part is not counted. A quad from 10.5 to 20
	// covers 11 to 20, and column 10 still gets its black. The result is also held to the target.
	const int32_t bx0 = std::max(float_to_int(std::ceil(bounds.x0)), 0);
	const int32_t bx1 = std::min(float_to_int(std::floor(bounds.x1)), target->width);
	const int32_t by0 = std::max(float_to_int(std::ceil(bounds.y0)), 0);
	const int32_t by1 = std::min(float_to_int(std::floor(bounds.y1)), target->height);

	// a quad that covers no whole pixel cannot stand in for the clear
	if (bx1 <= bx0 || by1 <= by0 || !clear_extents_fit(bx0, bx1, by0, by1))
		return false;

	// Taking 100 to 300 by 50 to 150 out of a 640 x 480 target turns the single row (-480, 1, 640)
	// into three: (-50, 1, 640), (-100, 3, 100, 200, 340) and (-330, 1, 640).
	int32_t rowtop = 0;
	for (int row = 0; row < clear_extent_count && rowtop < by1;)
	{
		int32_t height = -clear_extents[row];
		if (rowtop + height <= by0)
		{
			rowtop += height;
			row += 2 + clear_extents[row + 1];
			continue;
		}
		// The row starts above the quad. It is cut at the quad's top, and the loop goes on with
		// the lower part.
		if (rowtop < by0)
		{
			const int size = 2 + clear_extents[row + 1];
			clear_extents_split_row(row, by0 - rowtop);
			rowtop = by0;
			row += size;
			continue;
		}
		// The row reaches below the quad. It is cut at the quad's bottom, and only the upper part
		// is marked below.
		if (rowtop + height > by1)
		{
			clear_extents_split_row(row, by1 - rowtop);
			height = by1 - rowtop;
		}

		int32_t x = 0;
		const int spans = row + 2;
		for (int s = 0; s < clear_extents[row + 1]; s += 2)
		{
			const int32_t clear = clear_extents[spans + s];
			if (x <= bx0 && bx1 <= x + clear)
			{
				// The span to be cleared becomes three: clear, covered, clear. Either clear part
				// may be 0 wide when the quad touches the edge of the span. It is kept all the
				// same, because the alternation depends on it.
				clear_extents_insert(spans + s + 1, 2);
				clear_extents[spans + s] = bx0 - x;
				clear_extents[spans + s + 1] = bx1 - bx0;
				clear_extents[spans + s + 2] = x + clear - bx1;
				clear_extents[row + 1] += 2;
				break;
			}
			x += clear;
			if (s + 1 < clear_extents[row + 1])
				x += clear_extents[spans + s + 1];
		}

		rowtop += height;
		row += 2 + clear_extents[row + 1];
	}
	return true;
}

// Makes the opaque quads at the bottom of the list plain copies and returns
// the black quads for what they leave uncovered.
render_primitive *clear_extents_optimise(render_target *target, primitive_list *list)
{
	clear_extents[0] = -target->height;
	clear_extents[1] = 1;
	clear_extents[2] = target->width;
	clear_extent_count = 3;

	// Works upwards from the bottom of the list and stops at the first primitive that needs what
	// is beneath it: a line, a texture with alpha, or a quad that doesn't lie wholly on uncovered
	// ground. Everything before that lands on black alone.
	for (render_primitive *prim = list->head; prim != nullptr; prim = prim->next)
	{
		if (prim->type == PRIM_TYPE_LINE)
			break;
		if (prim->type != PRIM_TYPE_QUAD)
			continue;
		const int format = prim_get_format(prim->flags);
		if (format == TEXTURE_PALETTE16_ALPHA || format == TEXTURE_ARGB32)
			break;
		if (!clear_extents_remove_quad(target, prim->bounds))
			break;

		// Anything multiplied with black is black, so the quad becomes a solid black one and its
		// texture is no longer needed.
		if (prim_get_blend(prim->flags) == BLEND_MULTIPLY)
		{
			prim->color = prim_color{ 1.0f, 0.0f, 0.0f, 0.0f };
			prim->texture.base = nullptr;
		}
		prim->flags = (prim->flags & ~PRIM_BLEND_MODE_MASK) | prim_flag_blend(BLEND_NONE);
		// Over black, blending leaves just the colour times its alpha, so the alpha is worked into
		// the colour and the quad can be copied. A red of 0.8 at an alpha of 0.5 becomes 0.4 at an
		// alpha of 1.
		prim->color.r *= prim->color.a;
		prim->color.g *= prim->color.a;
		prim->color.b *= prim->color.a;
		prim->color.a = 1.0f;
	}

	render_primitive *clearlist = nullptr;
	render_primitive **tail = &clearlist;
	int32_t rowtop = 0;
	for (int row = 0; row < clear_extent_count; row += 2 + clear_extents[row + 1])
	{
		const int32_t rowbottom = rowtop - clear_extents[row];
		int32_t x = 0;
		for (int s = 0; s < clear_extents[row + 1]; s += 2)
		{
			const int32_t clear = clear_extents[row + 2 + s];
			// Spans of no width exist only to keep the alternation and need no quad.
			if (clear > 0)
			{
				render_primitive *prim = primitive_alloc(PRIM_TYPE_QUAD);
				prim->bounds = prim_bounds{ float(x), float(rowtop), float(x + clear), float(rowbottom) };
				prim->color = prim_color{ 1.0f, 0.0f, 0.0f, 0.0f };
				prim->flags = prim_flag_blend(BLEND_ALPHA);
				*tail = prim;
				tail = &prim->next;
			}
			x += clear;
			if (s + 1 < clear_extents[row + 1])
				x += clear_extents[row + 2 + s + 1];
		}
		rowtop = rowbottom;
	}

	// in front of everything
	if (clearlist != nullptr)
	{
		*tail = list->head;
		// For an empty list the tail still points at the head. It has to move to the end of the
		// black quads, or the next append would overwrite them.
		if (list->head == nullptr)
			list->tail = tail;
		list->head = clearlist;
	}
	return clearlist;
}

} // namespace

// Builds the next list of the target: release the old contents, work out the visible area, then
// view, debug containers and user interface in drawing order, and the clear quads last. The lock
// is left on return, so whoever reads the list must enter it again, as primitive_lists_drop_bitmap
// may empty the list in the meantime.
primitive_list *render_target_get_primitives(render_target *target)
{
	// The view at the first frame serves as the reference that render_config_save compares with.
	if (target->base_view == nullptr)
		target->base_view = target->curview;

	// Three lists take turns, so a renderer can still be drawing the last one or two while the
	// next is built. A list is reused on the third call after its own.
	primitive_list *list = &target->primlist[target->listindex];
	target->listindex = (target->listindex + 1) % 3;

	// held until the list is complete, and released by a fatal error too
	struct list_lock
	{
		osd_lock *lock;
		explicit list_lock(osd_lock *l) : lock(l) { osd_lock_enter(lock); }
		~list_lock() { osd_lock_leave(lock); }
	} held(list->lock);
	primitive_list_release(list);

	int32_t viswidth, visheight;
	// a target of the screens' native size already shows each at its own shape
	const bool native = target_visible_area(target, target->width, target->height, target->pixel_aspect,
	                                        target->orientation, &viswidth, &visheight);
	if (viswidth != target->last_visible_width || visheight != target->last_visible_height)
	{
		// The first frame only records the size. There is nothing to compare it with, so it
		// doesn't count as a change.
		if (target->last_visible_width != 0)
			target->resized = 1;
		target->last_visible_width = viswidth;
		target->last_visible_height = visheight;
	}

	const float width = float(target->width), height = float(target->height);
	// Before the machine reaches its reset phase the screens have nothing to show. A white quad
	// with a black one a pixel smaller on each side leaves a thin white frame.
	if (machine_get_phase(target->machine) < MACHINE_PHASE_RESET)
	{
		render_primitive *prim = primitive_alloc(PRIM_TYPE_QUAD);
		prim->bounds = prim_bounds{ 0.0f, 0.0f, width, height };
		prim->color = prim_color{ 1.0f, 1.0f, 1.0f, 1.0f };
		prim->flags = prim_flag_blend(BLEND_ALPHA);
		primitive_list_append(list, prim);
		if (target->width > 1 && target->height > 1)
		{
			prim = primitive_alloc(PRIM_TYPE_QUAD);
			prim->bounds = prim_bounds{ 1.0f, 1.0f, width - 1.0f, height - 1.0f };
			prim->color = prim_color{ 1.0f, 0.0f, 0.0f, 0.0f };
			prim->flags = prim_flag_blend(BLEND_ALPHA);
			primitive_list_append(list, prim);
		}
	}
	else if (target->curview != nullptr)
	{
		const layout_view *view = target->curview;
		const bool alternate = view_uses_alternate_order(view);
		const int *order = alternate ? layer_order_alternate : layer_order_standard;
		const int *blends = alternate ? blend_alternate : blend_standard;
		const float visw = float(viswidth), vish = float(visheight);

		for (int layernum = 0; layernum < ITEM_LAYER_MAX; layernum++)
		{
			const int layer = order[layernum];
			if (!view->layer_enabled[layer])
				continue;
			for (const view_item *item = view->layer_items[layer]; item != nullptr; item = item->next)
			{
				const prim_bounds bounds = oriented_bounds(item->bounds, target->orientation);
				container_placement xform;
				// Item bounds are fractions of the visible area, which is centred in the target.
				// With an area 1440 wide in a target of 1920, an item from 0 to 1 starts at 240
				// and is 1440 wide.
				xform.xoffs = bounds.x0 * visw + (width - visw) * 0.5f;
				xform.yoffs = bounds.y0 * vish + (height - vish) * 0.5f;
				xform.xscale = (bounds.x1 - bounds.x0) * visw;
				xform.yscale = (bounds.y1 - bounds.y0) * vish;
				xform.color = item->color;
				xform.orientation = orient_combine(item->orientation, target->orientation);
				xform.no_center = false;

				if (item->element == nullptr)
				{
					render_container *container = screen_container_by_index(item->index);
					if (container != nullptr)
					{
						if (!native)
							fit_lcd_picture(target, item->index, container, xform);
						append_container_primitives(target, list, xform, container, blends[layer]);
					}
				}
				else
					append_element_primitive(target, list, xform, item, blends[layer]);
			}
		}
	}

	// Debug containers cover the whole target, not just the visible area, and are drawn at an
	// alpha of 0.9 so that the picture shows through a little.
	container_placement xform = { 0.0f, 0.0f, width, height, { 0.9f, 1.0f, 1.0f, 1.0f }, target->orientation, true };
	for (render_container *debug = target->debug_containers; debug != nullptr; debug = debug->next)
		append_container_primitives(target, list, xform, debug, BLEND_ALPHA);

	// Last in the list, so the user interface lies on top of everything. It uses the same
	// placement, but opaque and scaled around its middle.
	if (target == ui_target && ui_container != nullptr)
	{
		xform.color = prim_color{ 1.0f, 1.0f, 1.0f, 1.0f };
		xform.no_center = false;
		append_container_primitives(target, list, xform, ui_container, BLEND_ALPHA);
	}

	clear_extents_optimise(target, list);
	return list;
}

/* ----- mapping points ----- */

static bool target_map_point(render_target *target, render_container *container, int32_t target_x,
                             int32_t target_y, float *mapped_x, float *mapped_y, const view_item **mapped_item)
{
	*mapped_x = -1.0f;
	*mapped_y = -1.0f;
	*mapped_item = nullptr;
	if (target->width <= 0 || target->height <= 0)
		return false;

	const float xf = float(target_x) / float(target->width);
	const float yf = float(target_y) / float(target->height);

	// The null test matters. For an input lookup the container is null, and if there were no user
	// interface container either, the two would match and a hit would be reported without an item.
	if (container != nullptr && container == ui_container)
	{
		if (xf >= 0.0f && xf < 1.0f && yf >= 0.0f && yf < 1.0f)
		{
			*mapped_x = xf;
			*mapped_y = yf;
			return true;
		}
		return false;
	}

	const layout_view *view = target->curview;
	if (view == nullptr)
		return false;
	const int *order = view_uses_alternate_order(view) ? layer_order_alternate : layer_order_standard;
	// The first matching item in drawing order wins, and layers that are switched off are passed
	// over.
	for (int layernum = 0; layernum < ITEM_LAYER_MAX; layernum++)
	{
		const int layer = order[layernum];
		if (!view->layer_enabled[layer])
			continue;
		for (const view_item *item = view->layer_items[layer]; item != nullptr; item = item->next)
		{
			const bool qualifies = (container != nullptr)
			                           ? (item->element == nullptr && screen_container_by_index(item->index) == container)
			                           : item->inputtag[0] != 0;
			const prim_bounds &b = item->bounds;
			// The left and top edges belong to an item and the right and bottom ones don't, so a
			// point on a shared edge hits one item only. An item without extent can't be hit,
			// which also keeps the divisions below from dividing by 0.
			if (!qualifies || !(xf >= b.x0 && xf < b.x1 && yf >= b.y0 && yf < b.y1))
				continue;
			*mapped_x = (xf - b.x0) / (b.x1 - b.x0);
			*mapped_y = (yf - b.y0) / (b.y1 - b.y0);
			*mapped_item = item;
			return true;
		}
	}
	return false;
}

// Finds where a target pixel lies in a container, as fractions of 0 to 1. On a miss both
// coordinates are -1. Either output may be null.
bool render_target_map_point_container(render_target *target, render_container *container, int32_t target_x,
                                       int32_t target_y, float *container_x, float *container_y)
{
	float x, y;
	const view_item *item;
	const bool hit = target_map_point(target, container, target_x, target_y, &x, &y, &item);
	if (container_x != nullptr)
		*container_x = x;
	if (container_y != nullptr)
		*container_y = y;
	return hit;
}

bool render_target_map_point_input(render_target *target, int32_t target_x, int32_t target_y, const char **input_tag,
                                   uint32_t *input_mask, float *input_x, float *input_y)
{
	float x, y;
	const view_item *item;
	const bool hit = target_map_point(target, nullptr, target_x, target_y, &x, &y, &item);
	if (input_x != nullptr)
		*input_x = x;
	if (input_y != nullptr)
		*input_y = y;
	// A hit without a container always comes with an item, so the item is read only after a hit.
	// The tag points into the layout and lasts only as long as the target does.
	if (input_tag != nullptr)
		*input_tag = hit ? item->inputtag : nullptr;
	if (input_mask != nullptr)
		*input_mask = hit ? item->inputmask : 0;
	return hit;
}

/* ----- process-wide queries ----- */

render_target *render_get_ui_target()
{
	return ui_target;
}

void render_set_ui_target(render_target *target)
{
	ui_target = target;
}

float render_get_ui_aspect()
{
	if (ui_target == nullptr)
		return 1.0f;
	const int orient = orient_combine(ui_target->orientation, (ui_container != nullptr) ? ui_container->settings.orientation : 0);
	const float width = float(ui_target->width), height = float(ui_target->height);
	if (!(width > 0.0f) || !(height > 0.0f))
		return 1.0f;
	// For a 640 x 480 target that isn't turned this gives 0.75. With a known pixel aspect the
	// value is divided by it and returned as it is; without one it is held between 0.66 and 1.5.
	float aspect = (orient & ORIENT_SWAP_XY) ? width / height : height / width;
	if (ui_target->pixel_aspect != 0.0f)
		return aspect / ui_target->pixel_aspect;
	return std::fmin(std::fmax(aspect, 0.66f), 1.5f);
}

float (*render_get_max_update_rate_hook)();
int (*render_is_live_screen_hook)(running_device *);

// The lowest refresh rate among the targets that have set one, or 0 if none has. A target left at
// 0 must be skipped, or it would hide the real limits.
float render_get_max_update_rate()
{
	if (render_get_max_update_rate_hook != nullptr)
		return render_get_max_update_rate_hook();
	float minimum = 0.0f;
	for (const render_target *target = targetlist; target != nullptr; target = target->next)
		if (target->max_refresh != 0.0f && (minimum == 0.0f || target->max_refresh < minimum))
			minimum = target->max_refresh;
	return minimum;
}

int render_is_live_screen(running_device *screen)
{
	if (render_is_live_screen_hook != nullptr)
		return render_is_live_screen_hook(screen);
	if (screen == nullptr || screen->machine == nullptr)
		return 0;
	int index = 0;
	const device_config *device = screen->machine->config->devicelist.head;
	// Counts the screens before this one to get its index, which is also its bit in a view's
	// screen mask. A device that isn't in the list ends the loop with null and counts as not live.
	for (; device != nullptr && device != screen->baseconfig; device = device->next)
		if (device->type == video_screen_get_info)
			index++;
	// The mask has 32 bits, and shifting by 32 or more would be undefined.
	if (device == nullptr || index >= 32)
		return 0;

	uint32_t screens = 0;
	for (const render_target *target = targetlist; target != nullptr; target = target->next)
		if (target->curview != nullptr)
			screens |= target->curview->screen_mask;
	return (screens & (1u << index)) != 0;
}

/* ----- start and exit ----- */

// The core option of that name, as the screens' containers start with it.
static float screen_option(const char *name)
{
	return core_option_float(name, 1.0f);
}

// Has to run before any target is made, since it empties targetlist and would lose a target
// already linked there. The lists are reset before the first container is allocated.
void render_init(running_machine *machine)
{
	add_exit_callback(machine, render_exit);

	targetlist = nullptr;
	ui_target = nullptr;
	primitive_free_list = nullptr;
	item_free_list = nullptr;

	ui_container = render_container_alloc(machine);

	// one container per screen, in configuration order, turned as the system is
	render_container **tail = &screen_container_list;
	*tail = nullptr;
	for (const device_config *device = machine->config->devicelist.head; device != nullptr; device = device->next)
		if (device->type == video_screen_get_info)
		{
			render_container *container = render_container_alloc(machine);
			render_container_user_settings settings = default_user_settings;
			settings.orientation = int32_t(machine->gamedrv->flags & ORIENTATION_MASK);
			settings.brightness = screen_option("brightness");
			settings.contrast = screen_option("contrast");
			settings.gamma = screen_option("gamma");
			// Goes through the setter so that the lookups match the start values.
			// render_config_save compares with the same three options, so untouched screens write
			// nothing.
			render_container_set_user_settings(container, &settings);
			container->screen = device;
			*tail = container;
			tail = &container->next;
		}

	config_register_section(machine, "video", render_config_load, render_config_save);
}

// Frees every record of a free list.
template<class T>
static void free_records(T *&list)
{
	// The link is read before the record is freed. The list is passed by reference, so the
	// caller's pointer is null at the end.
	while (list != nullptr)
	{
		T *record = list;
		list = record->next;
		global_pool_free_object(record);
	}
}

// Tears down in order of use: containers, then targets, then the free lists that both have filled.
// Freeing a list earlier would miss the records that are still to come back to it.
void render_exit(running_machine *)
{
	if (ui_container != nullptr)
		render_container_free(ui_container);
	ui_container = nullptr;
	while (screen_container_list != nullptr)
	{
		render_container *container = screen_container_list;
		screen_container_list = container->next;
		render_container_free(container);
	}

	// the targets first, so that their layouts' textures are free when the
	// blocks are collected
	while (targetlist != nullptr)
		render_target_free(targetlist);
	ui_target = nullptr;

	// a block goes when its first record is free
	render_texture *blocks = nullptr;
	// The first records are collected before any block is freed. Free records of different blocks
	// are mixed in this list, so freeing a block at once would destroy links that are still to be
	// followed. A whole block is freed through its first record.
	while (texture_free_list != nullptr)
	{
		render_texture *texture = texture_free_list;
		texture_free_list = texture->next;
		if (texture->base == texture)
		{
			texture->next = blocks;
			blocks = texture;
		}
	}

	free_records(blocks);
	free_records(primitive_free_list);
	free_records(ref_free_list);
	free_records(item_free_list);
}

/* ----- the "video" configuration section ----- */

void render_config_load(running_machine *, int config_type, xml_data_node *parentnode)
{
	// Only the pass for the system's own settings is used. With no node, the targets and
	// containers keep their start values.
	if (config_type != CONFIG_PASS_SYSTEM || parentnode == nullptr)
		return;

	xml_data_node *uinode = xml_find_sibling(parentnode->child, "interface");
	if (uinode != nullptr)
	{
		render_target *target = render_target_get_indexed(xml_attribute_int(uinode, "target", 0));
		if (target != nullptr)
			render_set_ui_target(target);
	}

	for (xml_data_node *targetnode = xml_find_sibling(parentnode->child, "target"); targetnode != nullptr;
	     targetnode = xml_find_sibling(targetnode->next, "target"))
	{
		render_target *target = render_target_get_indexed(xml_attribute_int(targetnode, "index", -1));
		if (target == nullptr)
			continue;

		const char *viewname = xml_attribute_string(targetnode, "view", nullptr);
		if (viewname != nullptr)
			for (int viewnum = 0; viewnum < 1000; viewnum++)
			{
				// Views are found by name, so a saved choice survives a change in their numbering.
				// If no name matches, the target keeps its view. The first match is taken.
				const char *name = render_target_get_view_name(target, viewnum);
				if (name == nullptr)
					break;
				if (std::strcmp(viewname, name) == 0)
				{
					render_target_set_view(target, viewnum);
					break;
				}
			}

		static const struct
		{
			const char *name;
			int         bit;
		} layers[] = {
			{ "backdrops", LAYER_SHOW_BACKDROPS },
			{ "overlays", LAYER_SHOW_OVERLAYS },
			{ "bezels", LAYER_SHOW_BEZELS },
			{ "zoom", LAYER_ZOOM_SCREENS },
		};
		for (const auto &layer : layers)
		{
			const int value = xml_attribute_int(targetnode, layer.name, -1);
			// A missing attribute reads as -1 and leaves the layer alone, as does any other number
			// but 0 and 1. Each bit is changed on its own through the setter, which also updates
			// the view's bounds.
			if (value == 0 || value == 1)
				render_target_set_layer_config(target, value ? (target->layerconfig | layer.bit)
				                                             : (target->layerconfig & ~layer.bit));
		}

		const int rotate = xml_attribute_int(targetnode, "rotate", -1);
		if (rotate != -1)
		{
			const int rotation = (rotate == 90) ? ORIENT_90 : (rotate == 180) ? ORIENT_180
			                   : (rotate == 270) ? ORIENT_270 : ORIENT_NONE;
			// The saved angle is relative to the start orientation, so it is combined with the
			// orientation and doesn't replace it. An angle other than 90, 180 or 270 turns
			// nothing.
			target->orientation = orient_combine(rotation, target->orientation);

			// the user interface stays upright
			if (target == ui_target && ui_container != nullptr)
			{
				render_container_user_settings settings;
				render_container_get_user_settings(ui_container, &settings);
				// The target's new rotation will also turn the user interface, so the opposite
				// rotation is added to its container and the two cancel out.
				settings.orientation = orient_combine(orient_invert(rotation), settings.orientation);
				render_container_set_user_settings(ui_container, &settings);
			}
		}
	}

	for (xml_data_node *screennode = xml_find_sibling(parentnode->child, "screen"); screennode != nullptr;
	     screennode = xml_find_sibling(screennode->next, "screen"))
	{
		render_container *container = screen_container_by_index(xml_attribute_int(screennode, "index", -1));
		if (container == nullptr)
			continue;
		render_container_user_settings settings;
		render_container_get_user_settings(container, &settings);
		// Each current value is the default for its attribute, so what isn't in the file stays as
		// it was. The settings are written back in one call, and the lookups are computed once.
		settings.brightness = xml_attribute_float(screennode, "brightness", settings.brightness);
		settings.contrast = xml_attribute_float(screennode, "contrast", settings.contrast);
		settings.gamma = xml_attribute_float(screennode, "gamma", settings.gamma);
		settings.xoffset = xml_attribute_float(screennode, "hoffset", settings.xoffset);
		settings.xscale = xml_attribute_float(screennode, "hstretch", settings.xscale);
		settings.yoffset = xml_attribute_float(screennode, "voffset", settings.yoffset);
		settings.yscale = xml_attribute_float(screennode, "vstretch", settings.yscale);
		render_container_set_user_settings(container, &settings);
	}
}

// Drops a node that got no attribute besides its index and no children.
static void drop_if_only_index(xml_data_node *node)
{
	// The callers write the index first, so a single attribute means that nothing differed from
	// the start values. A node without any attribute is kept.
	if (node->child == nullptr && node->attribute != nullptr && node->attribute->next == nullptr)
		xml_delete_node(node);
}

void render_config_save(running_machine *, int config_type, xml_data_node *parentnode)
{
	if (config_type != CONFIG_PASS_SYSTEM || parentnode == nullptr)
		return;

	const int uiindex = target_index(ui_target);
	// Index 0 is what render_config_load assumes when nothing is stored, and -1 means a hidden
	// target or none at all, so neither is written.
	if (uiindex > 0)
	{
		xml_data_node *uinode = xml_add_child(parentnode, "interface", nullptr);
		if (uinode != nullptr)
			xml_set_attribute_int(uinode, "target", uiindex);
	}

	for (int index = 0; index < 1000; index++)
	{
		render_target *target = render_target_get_indexed(index);
		if (target == nullptr)
			break;
		xml_data_node *targetnode = xml_add_child(parentnode, "target", nullptr);
		if (targetnode == nullptr)
			continue;
		xml_set_attribute_int(targetnode, "index", index);

		// a target that never built a frame (the null renderer) has no base view
		if (target->base_view != nullptr && target->curview != target->base_view && target->curview != nullptr)
			xml_set_attribute(targetnode, "view", target->curview->name);

		// If one layer setting differs, all four are written. Loading then gives the same layers,
		// even if the options that set the start values have changed since.
		if (target->layerconfig != target->base_layerconfig)
		{
			xml_set_attribute_int(targetnode, "backdrops", (target->layerconfig & LAYER_SHOW_BACKDROPS) != 0);
			xml_set_attribute_int(targetnode, "overlays", (target->layerconfig & LAYER_SHOW_OVERLAYS) != 0);
			xml_set_attribute_int(targetnode, "bezels", (target->layerconfig & LAYER_SHOW_BEZELS) != 0);
			xml_set_attribute_int(targetnode, "zoom", (target->layerconfig & LAYER_ZOOM_SCREENS) != 0);
		}

		if (target->orientation != target->base_orientation)
		{
			int rotate = 0;
			// Looks for the turn that leads from the start orientation to the current one, the
			// reverse of the step in render_config_load. An orientation that no turn reaches, such
			// as a single flip, is stored as 0.
			if (target->orientation == orient_combine(ORIENT_90, target->base_orientation))
				rotate = 90;
			else if (target->orientation == (target->base_orientation ^ ORIENT_180))
				rotate = 180;
			else if (target->orientation == orient_combine(ORIENT_270, target->base_orientation))
				rotate = 270;
			xml_set_attribute_int(targetnode, "rotate", rotate);
		}

		drop_if_only_index(targetnode);
	}

	const float brightness = screen_option("brightness");
	const float contrast = screen_option("contrast");
	const float gamma = screen_option("gamma");
	int index = 0;
	for (render_container *container = screen_container_list; container != nullptr;
	     container = container->next, index++)
	{
		xml_data_node *screennode = xml_add_child(parentnode, "screen", nullptr);
		if (screennode == nullptr)
			continue;
		xml_set_attribute_int(screennode, "index", index);
		const render_container_user_settings &s = container->settings;
		// Values are compared with what render_init gave the container: the options for
		// brightness, contrast and gamma, and 0 or 1 for offsets and scales. Only differences are
		// written, so a later change of an option still reaches screens that nobody adjusted.
		if (s.brightness != brightness)
			xml_set_attribute_float(screennode, "brightness", s.brightness);
		if (s.contrast != contrast)
			xml_set_attribute_float(screennode, "contrast", s.contrast);
		if (s.gamma != gamma)
			xml_set_attribute_float(screennode, "gamma", s.gamma);
		if (s.xoffset != 0.0f)
			xml_set_attribute_float(screennode, "hoffset", s.xoffset);
		if (s.xscale != 1.0f)
			xml_set_attribute_float(screennode, "hstretch", s.xscale);
		if (s.yoffset != 0.0f)
			xml_set_attribute_float(screennode, "voffset", s.yoffset);
		if (s.yscale != 1.0f)
			xml_set_attribute_float(screennode, "vstretch", s.yscale);
		drop_if_only_index(screennode);
	}
}
