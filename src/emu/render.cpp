// render.cpp - primitives and primitive lists, textures, containers and the
// render module's start and exit.
//
// Every record that a frame uses again next frame (primitives, references,
// container items, texture records) is taken from a free list and pushed
// back when its list or container is emptied; new records are made only
// while a free list is empty and are freed only by render_exit. Scaled
// texture copies are cached per size and keep their sequence ids, so a
// steady picture rebuilds its lists with no allocation at all.
#include "emu/render.h"

#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/pending.h"
#include "emu/rendfont.h"
#include "emu/rendutil.h"
#include "emu/respool.h"
#include "lib/util/options.h"
#include "lib/util/palette.h"
#include "osd/osdsync.h"

#include <cmath>
#include <cstring>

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

/* ----- process-wide state ----- */

static render_primitive *primitive_free_list;
static render_ref *      ref_free_list;
static render_texture *  texture_free_list;
static container_item *  item_free_list;

static render_target *   targetlist;
static render_container *ui_container;
static render_container *screen_container_list;

#define TEXTURE_BLOCK 256

/* ----- primitives and lists ----- */

render_primitive *primitive_alloc(int type)
{
	render_primitive *prim = primitive_free_list;
	if (prim != nullptr)
		primitive_free_list = prim->next;
	else
		prim = resource_pool_alloc<render_primitive>(&global_resource_pool, __FILE__, __LINE__);
	std::memset(prim, 0, sizeof(*prim));
	prim->type = uint32_t(type);
	return prim;
}

void primitive_list_append(primitive_list *list, render_primitive *prim)
{
	*list->tail = prim;
	list->tail = &prim->next;
}

void primitive_list_release(primitive_list *list)
{
	osd_lock_enter(list->lock);

	// the primitives go to the front of the free list in one splice
	if (list->head != nullptr)
	{
		*list->tail = primitive_free_list;
		primitive_free_list = list->head;
	}
	list->head = nullptr;
	list->tail = &list->head;

	while (list->reflist != nullptr)
	{
		render_ref *ref = list->reflist;
		list->reflist = ref->next;
		ref->next = ref_free_list;
		ref_free_list = ref;
	}

	osd_lock_leave(list->lock);
}

static bool primitive_list_has_ref(const primitive_list *list, const bitmap_t *bitmap)
{
	for (const render_ref *ref = list->reflist; ref != nullptr; ref = ref->next)
		if (ref->bitmap == bitmap)
			return true;
	return false;
}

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

void primitive_lists_drop_bitmap(bitmap_t *bitmap)
{
	for (render_target *target = targetlist; target != nullptr; target = target->next)
		for (primitive_list &list : target->primlist)
		{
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
		for (int i = TEXTURE_BLOCK - 1; i >= 0; i--)
		{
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
	texture->format = TEXTURE_ARGB32;
	texture->scaler = scaler;
	texture->param = param;
	return texture;
}

static void texture_discard_scaled(render_texture_scaled *scaled)
{
	if (scaled->bitmap != nullptr)
	{
		primitive_lists_drop_bitmap(scaled->bitmap);
		bitmap_destroy(scaled->bitmap);
	}
	scaled->bitmap = nullptr;
	scaled->seqid = 0;
}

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

void render_texture_set_bitmap(render_texture *texture, bitmap_t *bitmap, const rectangle *sbounds, int format,
                               palette_obj *palette)
{
	// a renderer reads the whole area: it must lie inside the bitmap
	if (bitmap != nullptr && sbounds != nullptr)
		fatal_check(sbounds->min_x >= 0 && sbounds->min_y >= 0 && sbounds->min_x <= sbounds->max_x &&
		                sbounds->min_y <= sbounds->max_y && sbounds->max_x <= bitmap->width &&
		                sbounds->max_y <= bitmap->height,
		            "Texture source area outside its bitmap");
	fatal_check(!format_is_palettized(format) || palette != nullptr, "Palette texture without a palette");

	if (bitmap != texture->bitmap && texture->bitmap != nullptr)
		primitive_lists_drop_bitmap(texture->bitmap);

	if (palette != texture->palette)
	{
		if (texture->palette != nullptr)
			palette_release(texture->palette);
		if (palette != nullptr)
			palette_retain(palette);
	}

	texture->bitmap = bitmap;
	if (sbounds != nullptr)
		texture->sbounds = *sbounds;
	else if (bitmap != nullptr)
		texture->sbounds = rectangle{ 0, bitmap->width, 0, bitmap->height };
	else
		texture->sbounds = rectangle{ 0, 1000, 0, 1000 };
	texture->palette = palette;
	texture->format = uint32_t(format);

	for (render_texture_scaled &scaled : texture->scaled)
		texture_discard_scaled(&scaled);
}

bool render_texture_get_scaled(render_texture *texture, uint32_t dwidth, uint32_t dheight, prim_texture_info *texinfo,
                               primitive_list *primlist)
{
	const int format = int(texture->format);
	const int bpp = (format == TEXTURE_PALETTE16 || format == TEXTURE_PALETTE16_ALPHA || format == TEXTURE_RGB15 ||
	                 format == TEXTURE_YUV16) ? 2 : 4;
	texinfo->palette = format_is_palettized(format) ? palette_adjusted_colors(texture->palette) : nullptr;

	if (dwidth == 0)
		dwidth = 1;
	if (dheight == 0)
		dheight = 1;
	fatal_check(dwidth <= MAX_TEXTURE_SIZE && dheight <= MAX_TEXTURE_SIZE, "Texture size out of range");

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
		texinfo->seqid = ++texture->curseq;
		return true;
	}

	// a copy of this size, else the oldest one no part of this list samples
	render_texture_scaled *scaled = nullptr;
	for (render_texture_scaled &slot : texture->scaled)
		if (slot.bitmap != nullptr && uint32_t(slot.bitmap->width) == dwidth && uint32_t(slot.bitmap->height) == dheight)
		{
			scaled = &slot;
			break;
		}

	if (scaled == nullptr)
	{
		for (render_texture_scaled &slot : texture->scaled)
			if ((scaled == nullptr || slot.seqid < scaled->seqid) &&
			    (slot.bitmap == nullptr || !primitive_list_has_ref(primlist, slot.bitmap)))
				scaled = &slot;
		fatal_check(scaled != nullptr, "Too many live texture instances!");

		texture_discard_scaled(scaled);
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
	if (texture->bcglookup == nullptr || texture->bcglookup_entries < entries)
	{
		uint32_t *lookup = resource_pool_alloc_array<uint32_t>(&global_resource_pool, entries, __FILE__, __LINE__);
		if (texture->bcglookup != nullptr)
		{
			std::memcpy(lookup, texture->bcglookup, texture->bcglookup_entries * sizeof(uint32_t));
			global_pool_free_object(texture->bcglookup);
		}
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
	const uint32_t available = palette_get_num_colors(texture->palette) * palette_get_num_groups(texture->palette) + 2;
	uint32_t *lookup = texture_own_lookup(texture, 4 * count);
	for (uint32_t i = 0; i < count; i++)
	{
		const uint8_t green = (i < available) ? uint8_t(colors[i] >> 8) : 0;
		const uint32_t value = apply_brightness_contrast_gamma(green, s.brightness, s.contrast, s.gamma);
		lookup[i] = value;
		lookup[i + count] = value << 8;
		lookup[i + 2 * count] = value << 16;
		lookup[i + 3 * count] = value << 24;
	}
	return lookup;
}

const uint32_t *texture_palette_for_container(render_texture *texture, render_container *container)
{
	const render_container_user_settings &s = container->settings;
	const bool identity = (s.brightness == 1.0f && s.contrast == 1.0f && s.gamma == 1.0f);

	switch (texture->format)
	{
		case TEXTURE_PALETTE16:
		case TEXTURE_PALETTE16_ALPHA:
		{
			if (identity)
				return palette_adjusted_colors(texture->palette);
			if (container->palclient != nullptr && palette_client_get_palette(container->palclient) == texture->palette)
				return container->bcglookup;

			const uint32_t entries =
				palette_get_num_colors(texture->palette) * palette_get_num_groups(texture->palette);
			const rgb_t *colors = palette_adjusted_colors(texture->palette);
			uint32_t *lookup = texture_own_lookup(texture, entries);
			for (uint32_t i = 0; i < entries; i++)
			{
				const rgb_t c = colors[i];
				lookup[i] = (c & 0xff000000) |
				            (uint32_t(apply_brightness_contrast_gamma(uint8_t(c >> 16), s.brightness, s.contrast, s.gamma)) << 16) |
				            (uint32_t(apply_brightness_contrast_gamma(uint8_t(c >> 8), s.brightness, s.contrast, s.gamma)) << 8) |
				            apply_brightness_contrast_gamma(uint8_t(c), s.brightness, s.contrast, s.gamma);
			}
			return lookup;
		}

		case TEXTURE_RGB15:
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

render_container *render_container_alloc(running_machine *machine)
{
	render_container *container =
		resource_pool_alloc_clear<render_container>(&global_resource_pool, __FILE__, __LINE__);
	container->tail = &container->items;
	container->settings = default_user_settings;
	for (uint32_t &entry : container->bcglookup)
		entry = 0xff000000;
	if (machine != nullptr && machine->palette != nullptr)
		container->palclient = palette_client_create(machine->palette);
	render_container_recompute_lookups(container);
	return container;
}

static void render_container_free(render_container *container)
{
	render_container_empty(container);
	if (container->overlaytex != nullptr)
		render_texture_free(container->overlaytex);
	if (container->palclient != nullptr)
		palette_client_destroy(container->palclient);
	global_pool_free_object(container);
}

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

void render_container_set_user_settings(render_container *container, const render_container_user_settings *settings)
{
	container->settings = *settings;
	render_container_recompute_lookups(container);
}

void render_container_set_overlay(render_container *container, bitmap_t *bitmap)
{
	if (container->overlaytex != nullptr)
		render_texture_free(container->overlaytex);
	container->overlaytex = nullptr;
	container->overlaybitmap = bitmap;
	if (bitmap != nullptr)
	{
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

render_container *render_container_get_screen(const running_device *screen)
{
	return render_container_get_screen_config(screen->baseconfig);
}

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
	const float scale = 1.0f / 255.0f;
	item->color = prim_color{ float(argb >> 24) * scale, float((argb >> 16) & 0xff) * scale,
		                      float((argb >> 8) & 0xff) * scale, float(argb & 0xff) * scale };

	*container->tail = item;
	container->tail = &item->next;
	return item;
}

void render_container_add_line(render_container *container, float x0, float y0, float x1, float y1, float width,
                               uint32_t argb, uint32_t flags)
{
	container_item *item = render_container_item_add_generic(container, ITEM_LINE, x0, y0, x1, y1, argb);
	item->width = width;
	item->flags = flags;
}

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
	prim_bounds bounds = { x0, y0, x0, y0 };
	render_texture *texture = render_font_get_char_texture(font, height, aspect, ch, &bounds);
	container_item *item =
		render_container_item_add_generic(container, ITEM_QUAD, bounds.x0, bounds.y0, bounds.x1, bounds.y1, argb);
	item->texture = texture;
	item->flags = prim_flag_blend(BLEND_ALPHA);
	item->internal = ITEM_FLAG_CHARACTER;
}

render_container *render_debug_alloc(render_target *target)
{
	render_container *container = render_container_alloc(target->machine);
	container->next = target->debug_containers;
	target->debug_containers = container;
	return container;
}

void render_debug_free(render_target *target, render_container *container)
{
	render_container **link = &target->debug_containers;
	while (*link != nullptr && *link != container)
		link = &(*link)->next;
	fatal_check(*link != nullptr, "Debug container not on its target");
	*link = container->next;
	render_container_free(container);
}

void render_debug_top(render_target *target, render_container *container)
{
	render_container **link = &target->debug_containers;
	while (*link != nullptr && *link != container)
		link = &(*link)->next;
	if (*link == nullptr)
		return;
	*link = container->next;
	while (*link != nullptr)
		link = &(*link)->next;
	container->next = nullptr;
	*link = container;
}

float apply_brightness_contrast_gamma_fp(float value, float brightness, float contrast, float gamma)
{
	value = brightness + contrast * std::pow(value, 1.0f / gamma) - 1.0f;
	if (value < 0.0f)
		return 0.0f;
	if (value > 1.0f)
		return 1.0f;
	return value;
}

uint8_t apply_brightness_contrast_gamma(uint8_t value, float brightness, float contrast, float gamma)
{
	const float result = brightness + contrast * std::pow(float(value) * (1.0f / 255.0f), 1.0f / gamma) - 1.0f;
	if (result < 0.0f)
		return 0;
	if (result > 1.0f)
		return 255;
	return uint8_t(result * 255.0f);
}

// The palette lookup entry of one adjusted colour.
static void container_update_palette_entry(render_container *container, const rgb_t *colors, uint32_t index)
{
	const rgb_t c = colors[index];
	container->bcglookup[index] = (c & 0xff000000) | container->bcglookup256[512 + ((c >> 16) & 0xff)] |
	                              container->bcglookup256[256 + ((c >> 8) & 0xff)] | container->bcglookup256[c & 0xff];
}

// Adjusted colours of the watched palette that the lookup has room for.
static uint32_t container_palette_entries(const render_container *container)
{
	const palette_obj *palette = palette_client_get_palette(container->palclient);
	const uint64_t entries = uint64_t(palette_get_num_colors(palette)) * palette_get_num_groups(palette);
	return uint32_t(entries < CONTAINER_PALETTE_ENTRIES ? entries : CONTAINER_PALETTE_ENTRIES);
}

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
	for (uint32_t word = mindirty / 32; word <= maxdirty / 32; word++)
		for (uint32_t bits = dirty[word]; bits != 0; bits &= bits - 1)
		{
			const uint32_t index = word * 32 + uint32_t(__builtin_ctz(bits));
			if (index < entries)
				container_update_palette_entry(container, colors, index);
		}
}

void render_container_overlay_scale(bitmap_t *dest, const bitmap_t *source, const rectangle *, void *)
{
	for (int y = 0; y < dest->height; y++)
	{
		const uint32_t *src = bitmap_addr32(source, y % source->height, 0);
		uint32_t *dst = bitmap_addr32(dest, y, 0);
		int sx = 0;
		for (int x = 0; x < dest->width; x++)
		{
			dst[x] = src[sx];
			if (++sx >= source->width)
				sx = 0;
		}
	}
}

/* ----- targets ----- */

void render_target_link(render_target *target)
{
	render_target **link = &targetlist;
	while (*link != nullptr)
		link = &(*link)->next;
	target->next = nullptr;
	*link = target;
}

void render_target_unlink(render_target *target)
{
	for (render_target **link = &targetlist; *link != nullptr; link = &(*link)->next)
		if (*link == target)
		{
			*link = target->next;
			return;
		}
}

/* ----- start and exit ----- */

static float core_option_float(const char *name, float defvalue)
{
	options_set *opts = get_core_options();
	return (opts != nullptr) ? options_get_float(opts, name) : defvalue;
}

void render_init(running_machine *machine)
{
	add_exit_callback(machine, render_exit);

	targetlist = nullptr;
	primitive_free_list = nullptr;
	item_free_list = nullptr;

	ui_container = render_container_alloc(machine);

	// one container per screen, in configuration order, turned as the system is
	render_container **tail = &screen_container_list;
	*tail = nullptr;
	for (const device_config *device = machine->config->devicelist.head; device != nullptr; device = device->next)
		if (device->devclass == DEVICE_CLASS_SCREEN)
		{
			render_container *container = render_container_alloc(machine);
			render_container_user_settings settings = default_user_settings;
			settings.orientation = int32_t(machine->gamedrv->flags & ORIENTATION_MASK);
			settings.brightness = core_option_float("brightness", 1.0f);
			settings.contrast = core_option_float("contrast", 1.0f);
			settings.gamma = core_option_float("gamma", 1.0f);
			render_container_set_user_settings(container, &settings);
			container->screen = device;
			*tail = container;
			tail = &container->next;
		}
}

// Frees every record of a free list.
template<class T>
static void free_records(T *&list)
{
	while (list != nullptr)
	{
		T *record = list;
		list = record->next;
		global_pool_free_object(record);
	}
}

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

	// a block goes when its first record is free
	render_texture *blocks = nullptr;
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

	while (targetlist != nullptr)
		render_target_free(targetlist);

	free_records(blocks);
	free_records(primitive_free_list);
	free_records(ref_free_list);
	free_records(item_free_list);
}
