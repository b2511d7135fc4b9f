// Tests of the render core: primitive lists and their references, textures
// and their scaled copies, palette lookups, containers and their colour
// tables, and a steady frame built without allocating.
#include "emu/render.h"

#include "emu/pending.h"
#include "emu/rendfont.h"
#include "emu/runloop.h"
#include "rendtest.h"

#include <atomic>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

using rendtest::fatal_text;
using rendtest::make_argb;

/* ----- counting the program's allocations ----- */

// The test program's objects reach malloc, calloc, realloc and operator new
// through these (the linker's --wrap), so a test can count what a piece of
// code allocates.
static std::atomic<uint64_t> allocations{ 0 };

extern "C" {
void *__real_malloc(size_t size);
void *__real_calloc(size_t count, size_t size);
void *__real_realloc(void *block, size_t size);
void *__real__Znwm(size_t size);
void *__real__Znam(size_t size);

void *__wrap_malloc(size_t size)
{
	allocations.fetch_add(1, std::memory_order_relaxed);
	return __real_malloc(size);
}
void *__wrap_calloc(size_t count, size_t size)
{
	allocations.fetch_add(1, std::memory_order_relaxed);
	return __real_calloc(count, size);
}
void *__wrap_realloc(void *block, size_t size)
{
	allocations.fetch_add(1, std::memory_order_relaxed);
	return __real_realloc(block, size);
}
void *__wrap__Znwm(size_t size)
{
	allocations.fetch_add(1, std::memory_order_relaxed);
	return __real__Znwm(size);
}
void *__wrap__Znam(size_t size)
{
	allocations.fetch_add(1, std::memory_order_relaxed);
	return __real__Znam(size);
}
}

namespace {

struct render_test : rendtest::fixture
{
	std::vector<render_target *> targets;

	render_target *new_target()
	{
		if (machine == nullptr)
			start_machine();
		targets.push_back(render_target_alloc(machine, nullptr, 0));
		return targets.back();
	}
	void TearDown() override
	{
		for (render_target *target : targets)
			render_target_free(target);
		rendtest::fixture::TearDown();
	}
};

std::vector<bitmap_t *> refs_of(const primitive_list *list)
{
	std::vector<bitmap_t *> refs;
	for (const render_ref *ref = list->reflist; ref != nullptr; ref = ref->next)
		refs.push_back(ref->bitmap);
	return refs;
}

// A scaler that fills with one colour and counts its calls.
struct fill_scaler
{
	uint32_t color = 0xff00ff00;
	int      calls = 0;

	static void scale(bitmap_t *dest, const bitmap_t *, const rectangle *, void *param)
	{
		auto *self = static_cast<fill_scaler *>(param);
		self->calls++;
		bitmap_fill_rect(dest, nullptr, self->color);
	}
};

// A colour through the channel function, alpha kept.
uint32_t adjusted(uint32_t argb, float brightness, float contrast = 1.0f, float gamma = 1.0f)
{
	uint32_t result = argb & 0xff000000;
	for (int shift = 0; shift < 24; shift += 8)
		result |= uint32_t(apply_brightness_contrast_gamma(uint8_t(argb >> shift), brightness, contrast, gamma)) << shift;
	return result;
}

} // namespace

/* ----- primitives and lists ----- */

TEST_F(render_test, lists_append_in_order_and_recycle_zeroed_primitives)
{
	render_target *target = new_target();
	primitive_list *list = &target->primlist[0];
	primitive_list_release(list);
	EXPECT_EQ(list->head, nullptr);
	EXPECT_EQ(list->tail, &list->head);

	render_primitive *first = primitive_alloc(PRIM_TYPE_QUAD);
	first->color = prim_color{ 1, 2, 3, 4 };
	first->texture.base = first;
	first->flags = 0x1234;
	primitive_list_append(list, first);
	EXPECT_EQ(list->head, first);
	EXPECT_EQ(list->tail, &first->next);
	render_primitive *second = primitive_alloc(PRIM_TYPE_LINE);
	primitive_list_append(list, second);
	EXPECT_EQ(first->next, second);
	EXPECT_EQ(list->tail, &second->next);

	primitive_list_release(list);
	EXPECT_EQ(list->head, nullptr);
	EXPECT_EQ(list->tail, &list->head);

	// the released records come back first, with nothing of their past
	std::set<render_primitive *> reused;
	for (int i = 0; i < 2; i++)
	{
		render_primitive *prim = primitive_alloc(PRIM_TYPE_LINE);
		reused.insert(prim);
		EXPECT_EQ(prim->type, uint32_t(PRIM_TYPE_LINE));
		EXPECT_EQ(prim->texture.base, nullptr);
		EXPECT_EQ(prim->flags, 0u);
		EXPECT_EQ(prim->color.a, 0.0f);
		EXPECT_EQ(prim->next, nullptr);
		primitive_list_append(list, prim);
	}
	EXPECT_EQ(reused, (std::set<render_primitive *>{ first, second }));
}

TEST_F(render_test, a_list_references_each_bitmap_once_and_drops_with_it)
{
	render_target *one = new_target();
	render_target *two = new_target();
	bitmap_t *shared = bitmap_create(4, 4, BITMAP_FORMAT_ARGB32);
	bitmap_t *other = bitmap_create(4, 4, BITMAP_FORMAT_ARGB32);

	for (int i = 0; i < 3; i++)
		primitive_list_add_ref(&one->primlist[0], shared);
	primitive_list_add_ref(&one->primlist[1], other);
	primitive_list_add_ref(&two->primlist[2], shared);
	primitive_list_append(&one->primlist[0], primitive_alloc(PRIM_TYPE_QUAD));
	EXPECT_EQ(refs_of(&one->primlist[0]), std::vector<bitmap_t *>{ shared });
	EXPECT_EQ(refs_of(&two->primlist[2]), std::vector<bitmap_t *>{ shared });

	// every list sampling the bitmap is emptied; the others keep theirs
	primitive_lists_drop_bitmap(shared);
	EXPECT_EQ(one->primlist[0].head, nullptr);
	EXPECT_TRUE(refs_of(&one->primlist[0]).empty());
	EXPECT_TRUE(refs_of(&two->primlist[2]).empty());
	EXPECT_EQ(refs_of(&one->primlist[1]), std::vector<bitmap_t *>{ other });

	bitmap_destroy(shared);
	bitmap_destroy(other);
}

/* ----- textures ----- */

TEST_F(render_test, scaled_copies_are_cached_per_size_and_keep_their_sequence_ids)
{
	render_target *target = new_target();
	fill_scaler scaler;
	render_texture *texture = render_texture_alloc(fill_scaler::scale, &scaler);
	prim_texture_info info, again;

	// the same size twice in one list: one copy, one reference
	ASSERT_TRUE(render_texture_get_scaled(texture, 5, 3, &info, &target->primlist[0]));
	ASSERT_TRUE(render_texture_get_scaled(texture, 5, 3, &again, &target->primlist[0]));
	EXPECT_EQ(scaler.calls, 1);
	EXPECT_EQ(info.base, again.base);
	EXPECT_EQ(info.seqid, again.seqid);
	EXPECT_EQ(info.width, 5u);
	EXPECT_EQ(info.height, 3u);
	EXPECT_EQ(*static_cast<uint32_t *>(info.base), 0xff00ff00u);
	EXPECT_EQ(refs_of(&target->primlist[0]).size(), 1u);

	// eight sizes stay cached across frames, each with its first sequence id
	std::vector<uint32_t> seqids;
	for (uint32_t w = 1; w <= 8; w++)
	{
		render_texture_get_scaled(texture, w, 2, &info, &target->primlist[1]);
		seqids.push_back(info.seqid);
	}
	const int calls = scaler.calls;
	for (uint32_t w = 1; w <= 8; w++)
	{
		render_texture_get_scaled(texture, w, 2, &info, &target->primlist[2]);
		EXPECT_EQ(info.seqid, seqids[w - 1]);
	}
	EXPECT_EQ(scaler.calls, calls);

	// a ninth size takes the oldest slot no reference of its list holds
	primitive_list_release(&target->primlist[0]);
	render_texture_get_scaled(texture, 1, 2, &info, &target->primlist[0]);
	render_texture_get_scaled(texture, 9, 9, &info, &target->primlist[0]);
	EXPECT_EQ(scaler.calls, calls + 1);
	render_texture_get_scaled(texture, 1, 2, &info, &target->primlist[0]);
	EXPECT_EQ(info.seqid, seqids[0]);
	render_texture_get_scaled(texture, 2, 2, &info, &target->primlist[0]);
	EXPECT_EQ(scaler.calls, calls + 2);   // 2 x 2 was the one replaced

	// a 0 x 0 request is served as 1 x 1
	render_texture_get_scaled(texture, 0, 0, &info, &target->primlist[1]);
	EXPECT_EQ(info.width, 1u);
	EXPECT_EQ(info.height, 1u);
	render_texture_free(texture);
}

TEST_F(render_test, nine_sizes_in_one_list_and_oversized_requests_are_fatal)
{
	render_target *target = new_target();
	fill_scaler scaler;
	render_texture *texture = render_texture_alloc(fill_scaler::scale, &scaler);
	prim_texture_info info;
	for (uint32_t w = 1; w <= 8; w++)
		render_texture_get_scaled(texture, w, 1, &info, &target->primlist[0]);
	EXPECT_NE(fatal_text([&] { render_texture_get_scaled(texture, 9, 1, &info, &target->primlist[0]); })
	              .find("Too many live texture instances!"),
	          std::string::npos);
	EXPECT_NE(fatal_text([&] { render_texture_get_scaled(texture, MAX_TEXTURE_SIZE + 1, 1, &info, &target->primlist[1]); })
	              .find("Texture size out of range"),
	          std::string::npos);

	bitmap_t *bitmap = bitmap_create(4, 4, BITMAP_FORMAT_ARGB32);
	const rectangle beyond = { 0, 5, 0, 4 };
	EXPECT_NE(fatal_text([&] { render_texture_set_bitmap(texture, bitmap, &beyond, TEXTURE_ARGB32, nullptr); })
	              .find("Texture source area outside its bitmap"),
	          std::string::npos);
	render_texture_free(texture);
	bitmap_destroy(bitmap);
}

TEST_F(render_test, the_source_itself_is_handed_out_at_its_own_size)
{
	render_target *target = new_target();
	bitmap_t *bitmap = bitmap_create(10, 8, BITMAP_FORMAT_INDEXED16);
	palette_obj *palette = palette_create(16, 1);
	const rectangle area = { 2, 7, 1, 5 };

	// no scaler: always the source, a new sequence id each time
	render_texture *plain = render_texture_alloc(nullptr, nullptr);
	render_texture_set_bitmap(plain, bitmap, &area, TEXTURE_PALETTE16, palette);
	prim_texture_info info;
	render_texture_get_scaled(plain, 100, 100, &info, &target->primlist[0]);
	EXPECT_EQ(info.base, bitmap_addr16(bitmap, 1, 2));
	EXPECT_EQ(info.width, 5u);
	EXPECT_EQ(info.height, 4u);
	EXPECT_EQ(info.rowpixels, uint32_t(bitmap->rowpixels));
	EXPECT_EQ(info.palette, palette_adjusted_colors(palette));
	const uint32_t seq = info.seqid;
	render_texture_get_scaled(plain, 100, 100, &info, &target->primlist[0]);
	EXPECT_EQ(info.seqid, seq + 1);
	EXPECT_EQ(refs_of(&target->primlist[0]), std::vector<bitmap_t *>{ bitmap });

	// with a scaler, the source's own size needs no copy
	fill_scaler scaler;
	render_texture *scaled = render_texture_alloc(fill_scaler::scale, &scaler);
	bitmap_t *argb = bitmap_create(6, 4, BITMAP_FORMAT_ARGB32);
	render_texture_set_bitmap(scaled, argb, nullptr, TEXTURE_ARGB32, nullptr);
	render_texture_get_scaled(scaled, 6, 4, &info, &target->primlist[1]);
	EXPECT_EQ(info.base, argb->base);
	EXPECT_EQ(scaler.calls, 0);
	render_texture_get_scaled(scaled, 3, 2, &info, &target->primlist[2]);
	EXPECT_EQ(scaler.calls, 1);

	// a new source drops the copies and the lists that sampled them, not the
	// lists that sampled only the source
	render_texture_set_bitmap(scaled, argb, nullptr, TEXTURE_ARGB32, nullptr);
	EXPECT_EQ(refs_of(&target->primlist[1]), std::vector<bitmap_t *>{ argb });
	EXPECT_TRUE(refs_of(&target->primlist[2]).empty());
	for (const render_texture_scaled &slot : scaled->scaled)
		EXPECT_EQ(slot.bitmap, nullptr);

	render_texture_free(plain);
	render_texture_free(scaled);
	palette_release(palette);
	bitmap_destroy(bitmap);
	bitmap_destroy(argb);
}

TEST_F(render_test, a_freed_texture_comes_back_fresh)
{
	render_target *target = new_target();
	palette_obj *palette = palette_create(4, 1);
	bitmap_t *bitmap = bitmap_create(2, 2, BITMAP_FORMAT_INDEXED16);
	fill_scaler scaler;
	render_texture *texture = render_texture_alloc(fill_scaler::scale, &scaler);
	render_texture_set_bitmap(texture, bitmap, nullptr, TEXTURE_PALETTE16, palette);
	prim_texture_info info;
	render_texture_get_scaled(texture, 7, 7, &info, &target->primlist[0]);
	render_texture *base = texture->base;
	render_texture_free(texture);
	EXPECT_EQ(target->primlist[0].head, nullptr);
	EXPECT_TRUE(refs_of(&target->primlist[0]).empty());

	render_texture *again = render_texture_alloc(nullptr, nullptr);
	EXPECT_EQ(again, texture);
	EXPECT_EQ(again->base, base);
	EXPECT_EQ(again->format, uint32_t(TEXTURE_ARGB32));
	EXPECT_EQ(again->palette, nullptr);
	EXPECT_EQ(again->bitmap, nullptr);
	EXPECT_EQ(again->curseq, 0u);
	for (const render_texture_scaled &slot : again->scaled)
		EXPECT_EQ(slot.bitmap, nullptr);
	render_texture_free(again);
	palette_release(palette);
	bitmap_destroy(bitmap);
}

TEST_F(render_test, palette_lookups_follow_format_palette_and_settings)
{
	start_machine(8);
	render_container *container = render_container_get_ui();
	palette_obj *own = palette_create(4, 1);
	palette_set_entry_color(own, 1, 0xff102030);
	palette_set_entry_color(machine->palette, 2, 0xff405060);

	render_container_user_settings plain, dim;
	render_container_get_user_settings(container, &plain);
	dim = plain;
	dim.brightness = 0.5f;

	render_texture *texture = render_texture_alloc(nullptr, nullptr);
	bitmap_t *bitmap = bitmap_create(1, 1, BITMAP_FORMAT_ARGB32);
	auto lookup = [&](int format, palette_obj *palette, const render_container_user_settings &settings) {
		render_texture_set_bitmap(texture, bitmap, nullptr, format, palette);
		render_container_set_user_settings(container, &settings);
		return texture_palette_for_container(texture, container);
	};

	EXPECT_EQ(lookup(TEXTURE_RGB32, nullptr, plain), nullptr);
	EXPECT_EQ(lookup(TEXTURE_ARGB32, nullptr, dim), container->bcglookup256);
	EXPECT_EQ(lookup(TEXTURE_YUV16, nullptr, dim), container->bcglookup256);
	EXPECT_EQ(lookup(TEXTURE_RGB15, nullptr, plain), nullptr);
	EXPECT_EQ(lookup(TEXTURE_RGB15, nullptr, dim), container->bcglookup32);
	EXPECT_EQ(lookup(TEXTURE_UNDEFINED, nullptr, dim), nullptr);
	EXPECT_EQ(lookup(TEXTURE_PALETTE16, own, plain), palette_adjusted_colors(own));
	EXPECT_EQ(lookup(TEXTURE_PALETTE16, machine->palette, dim), container->bcglookup);
	EXPECT_EQ(container->bcglookup[2], adjusted(0xff405060, 0.5f));

	// another palette gets the texture's own table, alpha kept
	const uint32_t *table = lookup(TEXTURE_PALETTE16_ALPHA, own, dim);
	EXPECT_EQ(table, texture->bcglookup);
	EXPECT_EQ(table[1], adjusted(0xff102030, 0.5f));

	// a direct format with a palette: a channel table of its green values
	table = lookup(TEXTURE_RGB32, own, plain);
	ASSERT_EQ(texture->bcglookup_entries, 1024u);
	const uint32_t green = adjusted(0x20, 1.0f);
	EXPECT_EQ(table[1], green);
	EXPECT_EQ(table[256 + 1], green << 8);
	EXPECT_EQ(table[768 + 1], green << 24);
	table = lookup(TEXTURE_RGB15, own, dim);
	EXPECT_EQ(texture->bcglookup_entries, 1024u);   // the table only grows
	EXPECT_EQ(table[32 + 1], adjusted(0x20, 0.5f) << 8);

	render_texture_free(texture);
	bitmap_destroy(bitmap);
	palette_release(own);
}

/* ----- containers ----- */

TEST(render_bcg, the_channel_function_clamps_and_truncates)
{
	struct { float brightness, contrast, gamma; uint8_t in, out; } cases[] = {
		{ 2.0f, 1.0f, 1.0f, 0, 255 },  { 2.0f, 1.0f, 1.0f, 128, 255 },  // brightness 2: all white
		{ 0.0f, 1.0f, 1.0f, 254, 0 },  { 0.0f, 1.0f, 1.0f, 255, 0 },    // brightness 0: all black
		{ 1.0f, 0.5f, 1.0f, 255, 127 }, { 1.0f, 1.0f, 1.0f, 255, 255 },
		{ 1.0f, 1.0f, 2.0f, 64, 127 },  { 1.5f, 1.0f, 1.0f, 0, 127 },
	};
	for (const auto &c : cases)
		EXPECT_EQ(apply_brightness_contrast_gamma(c.in, c.brightness, c.contrast, c.gamma), c.out)
			<< c.brightness << " " << c.contrast << " " << c.gamma << " " << int(c.in);
	EXPECT_FLOAT_EQ(apply_brightness_contrast_gamma_fp(0.25f, 1.0f, 1.0f, 2.0f), 0.5f);
	EXPECT_FLOAT_EQ(apply_brightness_contrast_gamma_fp(0.5f, 1.8f, 1.0f, 1.0f), 1.0f);
}

TEST_F(render_test, container_tables_follow_the_settings_and_the_palette)
{
	start_machine(300);
	render_container *container = render_container_get_ui();
	ASSERT_NE(container->palclient, nullptr);
	palette_set_entry_color(machine->palette, 5, 0xff336699);
	render_container_update_palette(container);
	EXPECT_EQ(container->bcglookup[5], 0xff336699u);

	render_container_user_settings settings;
	render_container_get_user_settings(container, &settings);
	settings.brightness = 2.0f;
	render_container_set_user_settings(container, &settings);
	for (int c = 0; c < 4; c++)
	{
		EXPECT_EQ(container->bcglookup256[c * 256 + 0], 0xffu << (8 * c));
		EXPECT_EQ(container->bcglookup32[c * 32 + 17], 0xffu << (8 * c));
	}
	EXPECT_EQ(container->bcglookup[5], 0xffffffffu);
	EXPECT_EQ(container->bcglookup[299], 0xffffffffu);

	// palette changes reach the table through the dirty list, entry by entry
	settings.brightness = 1.0f;
	settings.contrast = 0.5f;
	render_container_set_user_settings(container, &settings);
	palette_set_entry_color(machine->palette, 7, 0xff804020);
	palette_set_entry_color(machine->palette, 290, 0xff0000ff);
	EXPECT_EQ(container->bcglookup[7], 0xff000000u);
	render_container_update_palette(container);
	EXPECT_EQ(container->bcglookup[7], adjusted(0xff804020, 1.0f, 0.5f));
	EXPECT_EQ(container->bcglookup[290], adjusted(0xff0000ff, 1.0f, 0.5f));
	EXPECT_EQ(container->bcglookup[5], adjusted(0xff336699, 1.0f, 0.5f));
	EXPECT_EQ(container->bcglookup[290] & 0xff, 127u);

	// screen containers: one per screen, turned as the driver says, with
	// the screen options; a container without palette stays black
	const device_config *left = machine->config->devicelist.head;
	render_container *screen = render_container_get_screen_config(left);
	ASSERT_NE(screen, nullptr);
	EXPECT_EQ(screen->screen, left);
	EXPECT_EQ(screen->settings.orientation, ORIENT_90);
	EXPECT_NE(render_container_get_screen_config(left->next), nullptr);
	EXPECT_NE(render_container_get_screen_config(left->next), screen);
	EXPECT_EQ(render_container_get_screen(machine->devicelist.head), screen);
	render_container *bare = render_container_alloc(nullptr);
	EXPECT_EQ(bare->palclient, nullptr);
	EXPECT_EQ(bare->bcglookup[0], 0xff000000u);
	EXPECT_EQ(bare->bcglookup[65535], 0xff000000u);
	global_pool_free_object(bare);
}

TEST_F(render_test, screen_containers_take_the_screen_options)
{
	options_set_float(opts, "brightness", 1.5f, 0);
	options_set_float(opts, "gamma", 0.8f, 0);
	start_machine();
	const render_container *screen = render_container_get_screen_config(machine->config->devicelist.head);
	EXPECT_FLOAT_EQ(screen->settings.brightness, 1.5f);
	EXPECT_FLOAT_EQ(screen->settings.contrast, 1.0f);
	EXPECT_FLOAT_EQ(screen->settings.gamma, 0.8f);
	EXPECT_EQ(screen->bcglookup256[0], apply_brightness_contrast_gamma(0, 1.5f, 1.0f, 0.8f));
	// the user interface keeps the defaults
	EXPECT_FLOAT_EQ(render_container_get_ui()->settings.brightness, 1.0f);
}

TEST_F(render_test, container_items_keep_their_order_and_are_recycled)
{
	start_machine();
	render_container *container = render_container_get_ui();
	EXPECT_TRUE(render_container_is_empty(container));

	render_container_add_line(container, -0.5f, 0.25f, 1.5f, 0.75f, 0.1f, 0x80ff4000, PRIM_ANTIALIAS);
	render_texture *texture = render_texture_alloc(nullptr, nullptr);
	render_container_add_quad(container, 0, 0, 1, 1, 0xffffffff, texture, PRIM_SCREEN_TEXTURE);
	render_font *font = render_font_alloc(nullptr);
	render_container_add_char(container, 0.5f, 0.25f, 0.11f, 1.0f, 0xff000000, font, 'H');

	const container_item *line = container->items;
	ASSERT_NE(line, nullptr);
	EXPECT_EQ(line->type, uint32_t(ITEM_LINE));
	EXPECT_FLOAT_EQ(line->bounds.x0, -0.5f);
	EXPECT_FLOAT_EQ(line->color.a, 128.0f / 255.0f);
	EXPECT_FLOAT_EQ(line->color.g, 64.0f / 255.0f);
	EXPECT_FLOAT_EQ(line->width, 0.1f);
	EXPECT_EQ(line->flags, PRIM_ANTIALIAS);
	const container_item *quad = line->next;
	EXPECT_EQ(quad->texture, texture);
	EXPECT_EQ(quad->flags, PRIM_SCREEN_TEXTURE);
	const container_item *ch = quad->next;
	EXPECT_EQ(ch->internal, uint32_t(ITEM_FLAG_CHARACTER));
	EXPECT_EQ(ch->flags, prim_flag_blend(BLEND_ALPHA));
	EXPECT_NE(ch->texture, nullptr);
	EXPECT_FLOAT_EQ(ch->bounds.x1 - ch->bounds.x0, 0.06f);   // 6 of 11 pixels of 0.11
	EXPECT_FLOAT_EQ(ch->bounds.y1, 0.36f);
	EXPECT_EQ(container->tail, &ch->next);

	const container_item *first = container->items;
	render_container_empty(container);
	EXPECT_TRUE(render_container_is_empty(container));
	EXPECT_EQ(container->tail, &container->items);
	render_container_add_quad(container, 0, 0, 1, 1, 0, nullptr, 0);
	EXPECT_EQ(container->items, first);
	EXPECT_EQ(container->items->texture, nullptr);

	render_container_empty(container);
	render_font_free(font);
	render_texture_free(texture);
}

TEST_F(render_test, an_overlay_is_tiled_from_its_origin)
{
	start_machine();
	render_container *container = render_container_get_ui();
	bitmap_t *overlay = make_argb(2, 2, [](int x, int y) { return uint32_t(0xff000000 | (y << 8) | x); });
	render_container_set_overlay(container, overlay);
	ASSERT_NE(container->overlaytex, nullptr);
	EXPECT_EQ(container->overlaybitmap, overlay);

	render_target *target = new_target();
	prim_texture_info info;
	render_texture_get_scaled(container->overlaytex, 5, 3, &info, &target->primlist[0]);
	for (uint32_t y = 0; y < 3; y++)
		for (uint32_t x = 0; x < 5; x++)
			EXPECT_EQ(static_cast<uint32_t *>(info.base)[y * info.rowpixels + x], 0xff000000 | ((y % 2) << 8) | (x % 2));

	render_container_set_overlay(container, nullptr);
	EXPECT_EQ(container->overlaytex, nullptr);
	EXPECT_EQ(target->primlist[0].reflist, nullptr);
	bitmap_destroy(overlay);
}

TEST_F(render_test, debug_containers_stack_on_their_target)
{
	start_machine();
	render_target *target = new_target();
	render_container *a = render_debug_alloc(target);
	render_container *b = render_debug_alloc(target);
	render_container *c = render_debug_alloc(target);
	auto order = [&] {
		std::vector<render_container *> list;
		for (render_container *cur = target->debug_containers; cur != nullptr; cur = cur->next)
			list.push_back(cur);
		return list;
	};
	EXPECT_EQ(order(), (std::vector<render_container *>{ c, b, a }));
	render_debug_top(target, c);
	EXPECT_EQ(order(), (std::vector<render_container *>{ b, a, c }));
	render_debug_free(target, a);
	EXPECT_EQ(order(), (std::vector<render_container *>{ b, c }));
	EXPECT_NE(fatal_text([&] { render_debug_free(target, a); }).find("Debug container not on its target"),
	          std::string::npos);
	render_debug_free(target, b);
	render_debug_free(target, c);
	EXPECT_EQ(target->debug_containers, nullptr);
}

/* ----- a steady frame ----- */

TEST_F(render_test, a_steady_frame_allocates_nothing_once_each_list_was_built)
{
	// the screen fills the target: a running machine, a view of screen 0 alone
	// and the target's own size for the view
	options_set_string(opts, "cleanstretch", "0", OPTION_PRIORITY_CMDLINE);
	options_set_string(opts, "changeres", "0", OPTION_PRIORITY_CMDLINE);
	start_machine(256);
	machine->voxa_data->phase = MACHINE_PHASE_RUNNING;
	targets.push_back(render_target_alloc(machine, "<voxalayout version=\"2\"><view name=\"screen\"><screen index=\"0\" />"
	                                               "</view></voxalayout>", TARGET_ONE_LAYOUT_FILE));
	render_target *target = targets.back();
	render_font *font = render_font_alloc(nullptr);
	bitmap_t *screenbitmap = bitmap_create(352, 296, BITMAP_FORMAT_INDEXED16);
	render_texture *screentex = render_texture_alloc(nullptr, nullptr);
	const rectangle visible = { 0, 352, 0, 296 };
	render_container *screen = render_container_get_screen_config(machine->config->devicelist.head);
	render_container *ui = render_container_get_ui();
	const char *text = "Hello Hello";

	auto frame = [&](int n) {
		*bitmap_addr16(screenbitmap, n % 296, n % 352) = uint16_t(n);
		palette_set_entry_color(machine->palette, uint32_t(n % 256), 0xff000000 | uint32_t(n));
		render_texture_set_bitmap(screentex, screenbitmap, &visible, TEXTURE_PALETTE16, machine->palette);
		render_container_empty(screen);
		render_container_add_quad(screen, 0, 0, 1, 1, 0xffffffff, screentex, PRIM_SCREEN_TEXTURE);
		render_container_empty(ui);
		float x = 0.1f;
		for (const char *ch = text; *ch != 0; ch++)
		{
			render_container_add_char(ui, x, 0.9f, 0.05f, 1.0f, 0xffffffff, font, uint16_t(*ch));
			x += render_font_get_char_width(font, 0.05f, 1.0f, uint8_t(*ch));
		}
		return render_target_get_primitives(target);
	};

	// a target builds its three lists in turn: each needs its own records once
	for (int n = 0; n < 3; n++)
		frame(n);
	const uint64_t before = allocations.load();
	primitive_list *list = nullptr;
	for (int n = 3; n < 13; n++)
		list = frame(n);
	EXPECT_EQ(allocations.load() - before, 0u);

	// the screen and the five different glyphs, each referenced once
	int prims = 0;
	for (const render_primitive *prim = list->head; prim != nullptr; prim = prim->next)
		prims++;
	EXPECT_EQ(prims, 1 + 11);
	std::vector<bitmap_t *> refs = refs_of(list);
	EXPECT_EQ(refs.size(), 6u);
	EXPECT_EQ(std::set<bitmap_t *>(refs.begin(), refs.end()).size(), refs.size());
	EXPECT_EQ(list->head->texture.base, screenbitmap->base);
	EXPECT_EQ(list->head->texture.palette, palette_adjusted_colors(machine->palette));
	// turned as the system is, drawn without blending over nothing to clear
	EXPECT_EQ(list->head->flags,
	          prim_flag_orientation(ORIENT_90) | PRIM_SCREEN_TEXTURE | prim_flag_format(TEXTURE_PALETTE16));

	render_container_empty(screen);
	render_container_empty(ui);
	render_texture_free(screentex);
	render_font_free(font);
	bitmap_destroy(screenbitmap);
}
