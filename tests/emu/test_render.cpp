// Tests of the render core: primitive lists and their references, textures
// and their scaled copies, palette lookups, containers and their colour
// tables, a steady frame built without allocating; targets, their views,
// sizes and orientation, the lists they build, the "video" configuration
// section, and a snapshot against its golden image.
#include "emu/render.h"
#include "emu/rendersw.h"

#include "emu/output.h"
#include "emu/rendfont.h"
#include "emu/rendlay.h"
#include "emu/runloop.h"
#include "lib/util/xmlfile.h"
#include "osd/osdsync.h"
#include "rendtest.h"
#include "sections.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

using rendtest::make_argb;

/* ----- counting the program's allocations ----- */

// The test program's objects reach malloc, calloc, realloc and operator new
// through these (the linker's --wrap, on the C allocator and the standard
// allocation functions, which have no seam of their own), so a test can
// count what a piece of code allocates.
static std::atomic<uint64_t> allocations{ 0 };

extern "C" {
// The linker's --wrap option turns a reference to malloc into one to __wrap_malloc, and binds
// __real_malloc to the allocator itself. Each wrapper therefore has to forward to its __real_
// twin: calling the plain name from inside it would come straight back and recurse without end.
void *__real_malloc(size_t size);
void *__real_calloc(size_t count, size_t size);
void *__real_realloc(void *block, size_t size);
// These are mangled names: _Znwm is operator new(unsigned long) and _Znam is operator
// new[](unsigned long). They have to be spelled this way because --wrap works on symbol names, and
// they fit a platform whose size_t is unsigned long.
void *__real__Znwm(size_t size);
void *__real__Znam(size_t size);

// The count goes up before the call is forwarded, so a request counts even if it fails. Relaxed
// order is enough because no other data is published through the counter. Freeing is not counted,
// so the number only grows and a test has to compare two readings of it.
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
// A call counts as one allocation whether or not the block moves, so growing a buffer in place
// shows up as well.
void *__wrap_realloc(void *block, size_t size)
{
	allocations.fetch_add(1, std::memory_order_relaxed);
	return __real_realloc(block, size);
}
// A failed allocation leaves here as the exception thrown by the real operator; nothing needs
// undoing, since the counter is meant to count requests.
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

// Adds ownership of render targets to the common fixture. Whatever is in targets is freed by
// TearDown while the machine still exists, so a test must not free such a target itself.
struct render_test : rendtest::fixture
{
	std::vector<render_target *> targets;

	// Starts the default machine if the test has none yet. A test that needs a certain palette
	// size, driver or option has to start its machine or set the option before the first call. The
	// target is recorded for TearDown as soon as it is made.
	render_target *new_target()
	{
		if (machine == nullptr)
			start_machine();
		targets.push_back(render_target_alloc(machine, nullptr, 0));
		return targets.back();
	}
	void TearDown() override
	{
		// Targets were created on the machine, so they go before the base class takes the machine
		// down.
		for (render_target *target : targets)
			render_target_free(target);
		// TearDown can run twice for one test, once through target_test::restart() and once from
		// the test framework. Clearing the vector keeps the second run from freeing the same
		// targets again.
		targets.clear();
		rendtest::fixture::TearDown();
	}
};

// Lists the referenced bitmaps in the order of the reference list and keeps duplicates, so a
// bitmap referenced twice shows up as two entries.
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
	// Opaque green, so that the first pixel of a copy tells that this scaler filled it.
	uint32_t color = 0xff00ff00;
	int      calls = 0;

	// The scaler callback of a texture. The param is the fill_scaler passed to
	// render_texture_alloc, so that object has to live as long as the texture can still ask for
	// copies. The source bitmap is ignored, which lets a test request scaled copies of a texture
	// that was never given a bitmap. The null rectangle fills the whole destination.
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
	// Alpha is copied over unchanged; the loop then runs the shifts 0, 8 and 16, which are blue,
	// green and red. With contrast 0.5 the colour 0xff0000ff becomes 0xff00007f, since 255 * 0.5
	// is 127.5 and the channel function truncates.
	uint32_t result = argb & 0xff000000;
	for (int shift = 0; shift < 24; shift += 8)
		result |= uint32_t(apply_brightness_contrast_gamma(uint8_t(argb >> shift), brightness, contrast, gamma)) << shift;
	return result;
}

} // namespace

/* ----- primitives and lists ----- */

TEST_F(render_test, lists_append_in_order_and_recycle_zeroed_primitives)
{
	// The list of a target is used directly here, without building a frame. It is released first
	// so that the test starts from a known empty state.
	render_target *target = new_target();
	primitive_list *list = &target->primlist[0];
	primitive_list_release(list);
	EXPECT_EQ(list->head, nullptr);
	// The tail holds the address of the pointer that the next append has to fill. In an empty list
	// that is the list's own head, later the next field of the last primitive, so appending needs
	// no special case for the empty list.
	EXPECT_EQ(list->tail, &list->head);

	render_primitive *first = primitive_alloc(PRIM_TYPE_QUAD);
	// Colour, texture and flags get values other than zero so that anything left over in the
	// recycled record would be noticed below.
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
	// Two records were released, so exactly two are taken back. Both are requested as lines
	// although one of them was a quad, which shows that the type is set anew too.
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
	// Comparing sets leaves open which of the two records comes back first; what counts is that no
	// new record was made while old ones were free.
	EXPECT_EQ(reused, (std::set<render_primitive *>{ first, second }));
}

TEST_F(render_test, a_list_references_each_bitmap_once_and_drops_with_it)
{
	// Two targets take part so that dropping a bitmap is seen to reach the lists of both, not just
	// those of one target.
	render_target *one = new_target();
	render_target *two = new_target();
	bitmap_t *shared = bitmap_create(4, 4, BITMAP_FORMAT_ARGB32);
	bitmap_t *other = bitmap_create(4, 4, BITMAP_FORMAT_ARGB32);

	for (int i = 0; i < 3; i++)
		primitive_list_add_ref(&one->primlist[0], shared);
	primitive_list_add_ref(&one->primlist[1], other);
	primitive_list_add_ref(&two->primlist[2], shared);
	// Gives the list a primitive besides its reference. The primitive has to vanish with the
	// bitmap, as it could be one that samples it.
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
	// No bitmap is ever set on this texture: the scaler ignores its source, so the test sees the
	// caching of copies alone.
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
	// Reads the first pixel of the copy, which holds the scaler's colour only if the texture info
	// points at the filled bitmap.
	EXPECT_EQ(*static_cast<uint32_t *>(info.base), 0xff00ff00u);
	EXPECT_EQ(refs_of(&target->primlist[0]).size(), 1u);

	// eight sizes stay cached across frames, each with its first sequence id
	std::vector<uint32_t> seqids;
	// These eight sizes and the 5 x 3 copy make nine, one more than the texture can cache. The 5 x
	// 3 copy has to give up its slot on the way: list 0 references it, but list 1, for which these
	// copies are made, does not.
	for (uint32_t w = 1; w <= 8; w++)
	{
		render_texture_get_scaled(texture, w, 2, &info, &target->primlist[1]);
		seqids.push_back(info.seqid);
	}
	// Nine by now: one call for 5 x 3 and eight for the widths 1 to 8. The second pass must leave
	// it at that.
	const int calls = scaler.calls;
	for (uint32_t w = 1; w <= 8; w++)
	{
		render_texture_get_scaled(texture, w, 2, &info, &target->primlist[2]);
		EXPECT_EQ(info.seqid, seqids[w - 1]);
	}
	EXPECT_EQ(scaler.calls, calls);

	// a ninth size takes the oldest slot no reference of its list holds
	primitive_list_release(&target->primlist[0]);
	// Makes the new list reference the 1 x 2 copy, the oldest one in the cache. That reference
	// protects its slot, so the 9 x 9 request has to take the next oldest, 2 x 2.
	render_texture_get_scaled(texture, 1, 2, &info, &target->primlist[0]);
	render_texture_get_scaled(texture, 9, 9, &info, &target->primlist[0]);
	EXPECT_EQ(scaler.calls, calls + 1);
	// Still the first sequence id, so the copy survived the replacement. This has to be asked
	// before 2 x 2, because that request makes a new copy and takes a slot in turn.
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
	// Fills every slot with a copy that list 0 references. A ninth size for the same list then
	// finds nothing to replace, as a list must not lose a bitmap that its own primitives already
	// sample.
	for (uint32_t w = 1; w <= 8; w++)
		render_texture_get_scaled(texture, w, 1, &info, &target->primlist[0]);
	// The helper runs the call and returns the text of the fatal error it raised, or "(no error)"
	// if there was none. Looking for a part of the text makes sure that the expected check fired
	// and not some other one.
	EXPECT_NE(fatal_text([&] { render_texture_get_scaled(texture, 9, 1, &info, &target->primlist[0]); })
	              .find("Too many live texture instances!"),
	          std::string::npos);
	// List 1 has no references yet, so slots could be replaced for it and the size alone is what
	// stops this request.
	EXPECT_NE(fatal_text([&] { render_texture_get_scaled(texture, MAX_TEXTURE_SIZE + 1, 1, &info, &target->primlist[1]); })
	              .find("Texture size out of range"),
	          std::string::npos);

	bitmap_t *bitmap = bitmap_create(4, 4, BITMAP_FORMAT_ARGB32);
	// The maximum edges of a texture area are exclusive: 0 to 5 means five columns, one more than
	// the 4 x 4 bitmap has.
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
	// Reads as min_x, max_x, min_y, max_y with exclusive maxima: 7 - 2 gives a width of 5 and 5 -
	// 1 a height of 4.
	const rectangle area = { 2, 7, 1, 5 };

	// no scaler: always the source, a new sequence id each time
	render_texture *plain = render_texture_alloc(nullptr, nullptr);
	render_texture_set_bitmap(plain, bitmap, &area, TEXTURE_PALETTE16, palette);
	prim_texture_info info;
	render_texture_get_scaled(plain, 100, 100, &info, &target->primlist[0]);
	// The address of row 1, column 2, the area's top left corner. The row length checked below
	// remains that of the whole bitmap, since stepping to the next row has to skip the columns
	// outside the area.
	EXPECT_EQ(info.base, bitmap_addr16(bitmap, 1, 2));
	EXPECT_EQ(info.width, 5u);
	EXPECT_EQ(info.height, 4u);
	EXPECT_EQ(info.rowpixels, uint32_t(bitmap->rowpixels));
	EXPECT_EQ(info.palette, palette_adjusted_colors(palette));
	const uint32_t seq = info.seqid;
	render_texture_get_scaled(plain, 100, 100, &info, &target->primlist[0]);
	// The pixels may have been changed in place between two requests, so the same source gets a
	// new id each time it is handed out. Anyone who caches by sequence id then knows to look
	// again.
	EXPECT_EQ(info.seqid, seq + 1);
	EXPECT_EQ(refs_of(&target->primlist[0]), std::vector<bitmap_t *>{ bitmap });

	// with a scaler, the source's own size needs no copy
	fill_scaler scaler;
	render_texture *scaled = render_texture_alloc(fill_scaler::scale, &scaler);
	bitmap_t *argb = bitmap_create(6, 4, BITMAP_FORMAT_ARGB32);
	render_texture_set_bitmap(scaled, argb, nullptr, TEXTURE_ARGB32, nullptr);
	// The request matches the source's 6 x 4 pixels, so list 1 references the source bitmap; the 3
	// x 2 request after it makes a copy for list 2. The two lists tell apart below what a change
	// of source drops.
	render_texture_get_scaled(scaled, 6, 4, &info, &target->primlist[1]);
	EXPECT_EQ(info.base, argb->base);
	EXPECT_EQ(scaler.calls, 0);
	render_texture_get_scaled(scaled, 3, 2, &info, &target->primlist[2]);
	EXPECT_EQ(scaler.calls, 1);

	// a new source drops the copies and the lists that sampled them, not the
	// lists that sampled only the source
	render_texture_set_bitmap(scaled, argb, nullptr, TEXTURE_ARGB32, nullptr);
	// Setting the same bitmap again still counts as a new source: the scaled copy is thrown away
	// although neither the bitmap nor the format differ.
	EXPECT_EQ(refs_of(&target->primlist[1]), std::vector<bitmap_t *>{ argb });
	EXPECT_TRUE(refs_of(&target->primlist[2]).empty());
	for (const render_texture_scaled &slot : scaled->scaled)
		EXPECT_EQ(slot.bitmap, nullptr);

	// The textures still point at the palette and the bitmaps, so they are freed before them.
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
	// Puts a scaled copy into list 0, so that freeing the texture has both a cached bitmap and a
	// list reference to clear away.
	render_texture_get_scaled(texture, 7, 7, &info, &target->primlist[0]);
	render_texture *base = texture->base;
	render_texture_free(texture);
	EXPECT_EQ(target->primlist[0].head, nullptr);
	EXPECT_TRUE(refs_of(&target->primlist[0]).empty());

	// The freed record is the next one handed out. Its base pointer is kept, while format,
	// palette, bitmap, sequence counter and scaled slots are back at their initial values; a
	// leftover here would leak into an unrelated texture.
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
	// The two palettes get their colours at different entries, 1 and 2, so a lookup through the
	// wrong palette cannot match by chance.
	palette_set_entry_color(own, 1, 0xff102030);
	palette_set_entry_color(machine->palette, 2, 0xff405060);

	render_container_user_settings plain, dim;
	render_container_get_user_settings(container, &plain);
	dim = plain;
	dim.brightness = 0.5f;

	render_texture *texture = render_texture_alloc(nullptr, nullptr);
	bitmap_t *bitmap = bitmap_create(1, 1, BITMAP_FORMAT_ARGB32);
	// Sets the format and palette, then the settings, and asks for the table last, since the
	// answer depends on all three. The bitmap stays a 1 x 1 ARGB one whatever format is named,
	// because choosing a table reads no pixel.
	auto lookup = [&](int format, palette_obj *palette, const render_container_user_settings &settings) {
		render_texture_set_bitmap(texture, bitmap, nullptr, format, palette);
		render_container_set_user_settings(container, &settings);
		return texture_palette_for_container(texture, container);
	};

	// With neutral settings a direct format needs no correction, so there is no table at all and
	// the null tells the caller to use the pixel values as they are.
	EXPECT_EQ(lookup(TEXTURE_RGB32, nullptr, plain), nullptr);
	EXPECT_EQ(lookup(TEXTURE_ARGB32, nullptr, dim), container->bcglookup256);
	EXPECT_EQ(lookup(TEXTURE_YUV16, nullptr, dim), container->bcglookup256);
	EXPECT_EQ(lookup(TEXTURE_RGB15, nullptr, plain), nullptr);
	// Formats with five bits per channel use tables of 32 steps, the 8 bit ones above use 256.
	EXPECT_EQ(lookup(TEXTURE_RGB15, nullptr, dim), container->bcglookup32);
	EXPECT_EQ(lookup(TEXTURE_UNDEFINED, nullptr, dim), nullptr);
	EXPECT_EQ(lookup(TEXTURE_PALETTE16, own, plain), palette_adjusted_colors(own));
	// The machine's palette is the one this container follows, so the container's own table
	// already holds the adjusted colours and can be shared by the textures that use that palette.
	EXPECT_EQ(lookup(TEXTURE_PALETTE16, machine->palette, dim), container->bcglookup);
	EXPECT_EQ(container->bcglookup[2], adjusted(0xff405060, 0.5f));

	// another palette gets the texture's own table, alpha kept
	const uint32_t *table = lookup(TEXTURE_PALETTE16_ALPHA, own, dim);
	EXPECT_EQ(table, texture->bcglookup);
	EXPECT_EQ(table[1], adjusted(0xff102030, 0.5f));

	// a direct format with a palette: a channel table of its green values
	table = lookup(TEXTURE_RGB32, own, plain);
	ASSERT_EQ(texture->bcglookup_entries, 1024u);
	// The green of palette entry 1, 0xff102030, is 0x20. It is passed as a bare low byte; the
	// other channels are zero and stay zero at brightness 1.
	const uint32_t green = adjusted(0x20, 1.0f);
	EXPECT_EQ(table[1], green);
	EXPECT_EQ(table[256 + 1], green << 8);
	EXPECT_EQ(table[768 + 1], green << 24);
	table = lookup(TEXTURE_RGB15, own, dim);
	EXPECT_EQ(texture->bcglookup_entries, 1024u);   // the table only grows
	// The tables of this format are 32 entries long, so 32 + 1 is level 1 of green. Its values are
	// written into the larger table left from the step before.
	EXPECT_EQ(table[32 + 1], adjusted(0x20, 0.5f) << 8);

	render_texture_free(texture);
	bitmap_destroy(bitmap);
	palette_release(own);
}

/* ----- containers ----- */

TEST(render_bcg, the_channel_function_clamps_and_truncates)
{
	// clang-format off
	struct { float brightness, contrast, gamma; uint8_t in, out; } cases[] = {
		{ 2.0f, 1.0f, 1.0f, 0, 255 },  { 2.0f, 1.0f, 1.0f, 128, 255 },  // brightness 2: all white
		{ 0.0f, 1.0f, 1.0f, 254, 0 },  { 0.0f, 1.0f, 1.0f, 255, 0 },    // brightness 0: all black
		{ 1.0f, 0.5f, 1.0f, 255, 127 }, { 1.0f, 1.0f, 1.0f, 255, 255 },
		{ 1.0f, 1.0f, 2.0f, 64, 127 },  { 1.5f, 1.0f, 1.0f, 0, 127 },
	};
	// clang-format on
	for (const auto &c : cases)
		EXPECT_EQ(apply_brightness_contrast_gamma(c.in, c.brightness, c.contrast, c.gamma), c.out)
			<< c.brightness << " " << c.contrast << " " << c.gamma << " " << int(c.in);
	// The integer rows above and these two fit raising the value to 1/gamma, multiplying by
	// contrast, adding brightness - 1 and clamping to 0..1. So 64 at gamma 2 gives sqrt(64/255) =
	// 0.501, times 255 is 127.7, cut to 127. Here 0.25 at gamma 2 gives 0.5, and 0.5 at brightness
	// 1.8 gives 1.3, clamped to 1.
	EXPECT_FLOAT_EQ(apply_brightness_contrast_gamma_fp(0.25f, 1.0f, 1.0f, 2.0f), 0.5f);
	EXPECT_FLOAT_EQ(apply_brightness_contrast_gamma_fp(0.5f, 1.8f, 1.0f, 1.0f), 1.0f);
}

TEST_F(render_test, container_tables_follow_the_settings_and_the_palette)
{
	// More than 256 entries, so that indices such as 290 and 299 lie beyond the first 256.
	start_machine(300);
	render_container *container = render_container_get_ui();
	ASSERT_NE(container->palclient, nullptr);
	palette_set_entry_color(machine->palette, 5, 0xff336699);
	// A changed palette entry reaches the container's table when the container is updated, not
	// when the palette is written.
	render_container_update_palette(container);
	EXPECT_EQ(container->bcglookup[5], 0xff336699u);

	render_container_user_settings settings;
	render_container_get_user_settings(container, &settings);
	settings.brightness = 2.0f;
	render_container_set_user_settings(container, &settings);
	for (int c = 0; c < 4; c++)
	{
		// At brightness 2 even level 0 becomes 255. Index c * 256 is the start of channel c's
		// part, and its values are stored already shifted by 8 * c.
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
	// Still the old entry: black, which a contrast of 0.5 leaves black. The palette was written
	// after the settings, and nothing has updated the container since.
	EXPECT_EQ(container->bcglookup[7], 0xff000000u);
	render_container_update_palette(container);
	EXPECT_EQ(container->bcglookup[7], adjusted(0xff804020, 1.0f, 0.5f));
	EXPECT_EQ(container->bcglookup[290], adjusted(0xff0000ff, 1.0f, 0.5f));
	// Entry 5 was not written again. It has the new contrast because a change of settings
	// recomputes the table, while the update that follows brings in entries 7 and 290.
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
	// Made without a palette to follow, so its table has nothing to mirror and is opaque black
	// from the first entry to index 65535.
	render_container *bare = render_container_alloc(nullptr);
	EXPECT_EQ(bare->palclient, nullptr);
	EXPECT_EQ(bare->bcglookup[0], 0xff000000u);
	EXPECT_EQ(bare->bcglookup[65535], 0xff000000u);
	global_pool_free_object(bare);
}

TEST_F(render_test, screen_containers_take_the_screen_options)
{
	// The options are set before the machine starts, because the screen containers take their
	// settings from them when they are created.
	options_set_float(opts, "brightness", 1.5f, 0);
	options_set_float(opts, "gamma", 0.8f, 0);
	start_machine();
	const render_container *screen = render_container_get_screen_config(machine->config->devicelist.head);
	EXPECT_FLOAT_EQ(screen->settings.brightness, 1.5f);
	EXPECT_FLOAT_EQ(screen->settings.contrast, 1.0f);
	EXPECT_FLOAT_EQ(screen->settings.gamma, 0.8f);
	// Level 0 stays 0 under any positive gamma, and brightness 1.5 then lifts it by 0.5, which
	// gives 127.
	EXPECT_EQ(screen->bcglookup256[0], apply_brightness_contrast_gamma(0, 1.5f, 1.0f, 0.8f));
	// the user interface keeps the defaults
	EXPECT_FLOAT_EQ(render_container_get_ui()->settings.brightness, 1.0f);
}

TEST_F(render_test, container_items_keep_their_order_and_are_recycled)
{
	start_machine();
	render_container *container = render_container_get_ui();
	EXPECT_TRUE(render_container_is_empty(container));

	// The coordinates run outside 0 to 1 on purpose: a container stores them as given, and
	// clipping is left to the building of the list.
	render_container_add_line(container, -0.5f, 0.25f, 1.5f, 0.75f, 0.1f, 0x80ff4000, PRIM_ANTIALIAS);
	render_texture *texture = render_texture_alloc(nullptr, nullptr);
	render_container_add_quad(container, 0, 0, 1, 1, 0xffffffff, texture, PRIM_SCREEN_TEXTURE);
	render_font *font = render_font_alloc(nullptr);
	render_container_add_char(container, 0.5f, 0.25f, 0.11f, 1.0f, 0xff000000, font, 'H');

	const container_item *line = container->items;
	ASSERT_NE(line, nullptr);
	EXPECT_EQ(line->type, uint32_t(ITEM_LINE));
	EXPECT_FLOAT_EQ(line->bounds.x0, -0.5f);
	// Colours are stored as floats from 0 to 1, so the alpha byte 0x80 becomes 128/255 and the
	// green byte 0x40 becomes 64/255.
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
	// The character is placed at y 0.25 with a height of 0.11, so its quad ends at 0.36.
	EXPECT_FLOAT_EQ(ch->bounds.y1, 0.36f);
	EXPECT_EQ(container->tail, &ch->next);

	// Remembers the address for the recycling check: after the container is emptied, the next item
	// added has to reuse this very record.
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
	// Each pixel names its own position, y in the green byte and x in the blue one, so a tile that
	// is shifted or mirrored gives wrong values.
	bitmap_t *overlay = make_argb(2, 2, [](int x, int y) { return uint32_t(0xff000000 | (y << 8) | x); });
	render_container_set_overlay(container, overlay);
	ASSERT_NE(container->overlaytex, nullptr);
	EXPECT_EQ(container->overlaybitmap, overlay);

	render_target *target = new_target();
	prim_texture_info info;
	// 5 x 3 is no multiple of the 2 x 2 overlay, so the last column and row hold part of a tile:
	// the columns read 0 1 0 1 0 and the rows 0 1 0.
	render_texture_get_scaled(container->overlaytex, 5, 3, &info, &target->primlist[0]);
	for (uint32_t y = 0; y < 3; y++)
		for (uint32_t x = 0; x < 5; x++)
			EXPECT_EQ(static_cast<uint32_t *>(info.base)[y * info.rowpixels + x], 0xff000000 | ((y % 2) << 8) | (x % 2));

	render_container_set_overlay(container, nullptr);
	EXPECT_EQ(container->overlaytex, nullptr);
	// Removing the overlay frees its texture, and the list that sampled the tiled copy is dropped
	// along with it. Only then is the overlay bitmap destroyed by the test, which owns it.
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
	// A new container goes to the front of the list, so the last one allocated comes first.
	EXPECT_EQ(order(), (std::vector<render_container *>{ c, b, a }));
	render_debug_top(target, c);
	// render_debug_top moves the container to the end of the list and keeps the order of the
	// others.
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
	// The phase is set by hand because the test does not run the machine. Before that phase a
	// target shows a plain white frame in place of its view.
	machine->voxa_data->phase = MACHINE_PHASE_RUNNING;
	targets.push_back(render_target_alloc(machine, "<voxalayout version=\"2\"><view name=\"screen\"><screen index=\"0\" />"
	                                               "</view></voxalayout>", TARGET_ONE_LAYOUT_FILE));
	render_target *target = targets.back();
	render_font *font = render_font_alloc(nullptr);
	bitmap_t *screenbitmap = bitmap_create(352, 296, BITMAP_FORMAT_INDEXED16);
	render_texture *screentex = render_texture_alloc(nullptr, nullptr);
	// The maxima are exclusive, so this covers the whole 352 x 296 bitmap.
	const rectangle visible = { 0, 352, 0, 296 };
	render_container *screen = render_container_get_screen_config(machine->config->devicelist.head);
	render_container *ui = render_container_get_ui();
	const char *text = "Hello Hello";

	// One frame as a running system would make it: a pixel and a palette colour change, the
	// texture gets its source again, both containers are emptied and refilled, and a list is
	// built. It uses no standard container, so what is counted during a frame comes from the code
	// under test.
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
			// The next character starts where this one's width ends. The width is asked for with
			// the same height and aspect as the character was added with, otherwise the text would
			// drift apart.
			x += render_font_get_char_width(font, 0.05f, 1.0f, uint8_t(*ch));
		}
		return render_target_get_primitives(target);
	};

	// a target builds its three lists in turn: each needs its own records once
	// (which also shows that the counter sees the allocations)
	const uint64_t start = allocations.load();
	for (int n = 0; n < 3; n++)
		frame(n);
	EXPECT_GT(allocations.load() - start, 0u);
	// Nothing but frames runs between this reading and the next, because allocations made by the
	// test or its assertions would count as well.
	const uint64_t before = allocations.load();
	primitive_list *list = nullptr;
	for (int n = 3; n < 13; n++)
		list = frame(n);
	EXPECT_EQ(allocations.load() - before, 0u);

	// the screen and the five different glyphs, each referenced once
	int prims = 0;
	// Eleven characters, the space included, make eleven primitives on top of the screen's one.
	// The five different glyphs are H, e, l, o and the space; with the screen bitmap that makes
	// six references.
	for (const render_primitive *prim = list->head; prim != nullptr; prim = prim->next)
		prims++;
	EXPECT_EQ(prims, 1 + 11);
	std::vector<bitmap_t *> refs = refs_of(list);
	EXPECT_EQ(refs.size(), 6u);
	EXPECT_EQ(std::set<bitmap_t *>(refs.begin(), refs.end()).size(), refs.size());
	// The screen comes first in the list since the user interface is drawn over it.
	EXPECT_EQ(list->head->texture.base, screenbitmap->base);
	EXPECT_EQ(list->head->texture.palette, palette_adjusted_colors(machine->palette));
	// turned as the system is, drawn without blending over nothing to clear
	EXPECT_EQ(list->head->flags,
	          prim_flag_orientation(ORIENT_90) | PRIM_SCREEN_TEXTURE | prim_flag_format(TEXTURE_PALETTE16));

	// The items point at the texture and the font's glyphs, so the containers are emptied before
	// those are freed.
	render_container_empty(screen);
	render_container_empty(ui);
	render_texture_free(screentex);
	render_font_free(font);
	bitmap_destroy(screenbitmap);
}

/* ----- targets and views ----- */

namespace {

// Declares a machine with one raster screen. The visible area is inclusive, unlike the area of a
// texture, hence width - 1 and height - 1.
#define ONE_SCREEN(name, width, height, fmt) \
	MCONFIG_START(name) \
		MCONFIG_SCREEN_ADD("screen", RASTER) \
		MCONFIG_SCREEN_FORMAT(fmt) \
		MCONFIG_SCREEN_SIZE(width, height) \
		MCONFIG_SCREEN_VISIBLE_AREA(0, width - 1, 0, height - 1) \
		MCONFIG_SCREEN_REFRESH_RATE(60) \
	MCONFIG_END

ONE_SCREEN(screen_256x192, 256, 192, BITMAP_FORMAT_RGB32)
ONE_SCREEN(screen_768x224, 768, 224, BITMAP_FORMAT_RGB32)
ONE_SCREEN(screen_352x296, 352, 296, BITMAP_FORMAT_INDEXED16)

MCONFIG_START(screen_with_layout)
	MCONFIG_INCLUDE(screen_256x192)
	MCONFIG_DEFAULT_LAYOUT("<voxalayout version=\"2\"><view name=\"From the configuration\">"
	                       "<screen index=\"0\"/></view></voxalayout>")
MCONFIG_END

MCONFIG_START(no_screens)
MCONFIG_END

constexpr game_driver make_driver(const char *name, const machine_config_token *config, uint32_t flags = 0)
{
	// The members are filled by position, so this list has to follow the order of game_driver's
	// members. The flags carry the orientation of the system, such as ORIENT_90 for the vertical
	// one.
	return game_driver{ "src/drux/drivers/rendtest", "0", name, name, "2024", "Test", config, nullptr, nullptr,
		                nullptr, nullptr, flags };
}

const game_driver horizontal_driver = make_driver("horiz", screen_256x192);
const game_driver vertical_driver = make_driver("vert", screen_256x192, ORIENT_90);
const game_driver wide_driver = make_driver("wide", screen_768x224);
const game_driver snapshot_driver = make_driver("snap", screen_352x296);
const game_driver configured_driver = make_driver("confd", screen_with_layout);
const game_driver screenless_driver = make_driver("blank", no_screens);

// Asks for names by rising index until the first null, which marks the end of the views that can
// be selected on this target.
std::vector<std::string> selectable_views(render_target *target)
{
	std::vector<std::string> names;
	for (int index = 0; render_target_get_view_name(target, index) != nullptr; index++)
		names.push_back(render_target_get_view_name(target, index));
	return names;
}

// The pointers refer to records owned by the list. They are good until the list is released or
// built again, so a test that builds another list has to collect them anew.
std::vector<const render_primitive *> prims_of(const primitive_list *list)
{
	std::vector<const render_primitive *> prims;
	for (const render_primitive *prim = list->head; prim != nullptr; prim = prim->next)
		prims.push_back(prim);
	return prims;
}

// A black quad of the clear list.
bool is_clear(const render_primitive *prim, float x0, float y0, float x1, float y1)
{
	// Exact comparison of floats works here because the edges of clear quads lie on whole pixels.
	return prim->type == PRIM_TYPE_QUAD && prim->texture.base == nullptr && prim->bounds.x0 == x0 &&
	       prim->bounds.y0 == y0 && prim->bounds.x1 == x1 && prim->bounds.y1 == y1 && prim->color.a == 1.0f &&
	       prim->color.r == 0.0f && prim->color.g == 0.0f && prim->color.b == 0.0f &&
	       prim->flags == prim_flag_blend(BLEND_ALPHA);
}

// Adds textures and bitmaps that live for the whole test. Containers hold pointers to such
// textures, so a test can add them to a container and leave the cleaning up to TearDown.
struct target_test : render_test
{
	std::vector<bitmap_t *>       bitmaps;
	std::vector<render_texture *> textures;

	// The machine of the driver, running, and a target of that size.
	render_target *running(const game_driver *driver, int width = 640, int height = 480, uint32_t colors = 0)
	{
		// The driver decides the screens, their orientation and the default layout, while options
		// set earlier decide rotation and scaling. A pixel aspect of 0 in the call below leaves
		// the picture free to take the target's own shape.
		start_machine_of(driver, colors);
		machine->voxa_data->phase = MACHINE_PHASE_RUNNING;
		render_target *target = new_target();
		render_target_set_bounds(target, width, height, 0.0f);
		return target;
	}

	render_target *with_layout(const char *text, uint32_t flags = TARGET_ONE_LAYOUT_FILE)
	{
		// The text is either a layout itself or the name of a layout file. The default flag
		// restricts the target to that one layout, so its views are exactly those of the text. The
		// result is recorded for TearDown at once, whereas the test that expects a null calls
		// render_target_alloc directly.
		targets.push_back(render_target_alloc(machine, text, flags));
		return targets.back();
	}

	void set_option(const char *name, const char *value)
	{
		// Set at command line priority, before the machine or target that is meant to follow the
		// option is created.
		options_set_string(opts, name, value, OPTION_PRIORITY_CMDLINE);
	}

	// Walks the configured devices, so the index counts devices and matches a screen index as long
	// as the screens come first. It has to be lower than the number of devices, as the walk does
	// not look for the end.
	render_container *screen(int index = 0)
	{
		const device_config *device = machine->config->devicelist.head;
		while (index-- > 0)
			device = device->next;
		return render_container_get_screen_config(device);
	}

	// A texture over a new bitmap of the format, every pixel the value.
	render_texture *texture(int width, int height, bitmap_format format, int texformat, uint32_t value,
	                        palette_obj *palette = nullptr)
	{
		// The value is written in the bitmap's own pixel format, for example 0x001f for full blue
		// in RGB15. Bitmap and texture are recorded for TearDown, so the caller must not free
		// them.
		bitmap_t *bitmap = bitmap_create(width, height, format);
		bitmap_fill_rect(bitmap, nullptr, value);
		render_texture *tex = render_texture_alloc(nullptr, nullptr);
		render_texture_set_bitmap(tex, bitmap, nullptr, texformat, palette);
		bitmaps.push_back(bitmap);
		textures.push_back(tex);
		return tex;
	}

	// Everything freed and the options as they were, for another machine.
	void restart()
	{
		// Afterwards there is no target, texture or bitmap left from before, so pointers to them
		// must not be used again. Loops over cases end with this to give the next case default
		// options and a machine of its own.
		TearDown();
		rendtest::fixture::SetUp();
	}

	void TearDown() override
	{
		// The order matters: the containers let go of the textures, then the textures go, then the
		// bitmaps under them, and last the targets and the machine. A test that never started a
		// machine has no containers to empty.
		if (machine != nullptr)
		{
			render_container_empty(render_container_get_ui());
			// Not every configured device needs to be a screen; one without a screen container is
			// skipped.
			for (const device_config *device = machine->config->devicelist.head; device != nullptr; device = device->next)
				if (render_container_get_screen_config(device) != nullptr)
					render_container_empty(render_container_get_screen_config(device));
		}
		for (render_texture *tex : textures)
			render_texture_free(tex);
		for (bitmap_t *bitmap : bitmaps)
			bitmap_destroy(bitmap);
		textures.clear();
		bitmaps.clear();
		render_test::TearDown();
	}
};

} // namespace

TEST_F(target_test, a_single_screen_gets_the_generic_views)
{
	render_target *target = running(&horizontal_driver);
	EXPECT_EQ(selectable_views(target),
	          (std::vector<std::string>{ "Standard (4:3)", "Pixel Aspect (4:3)", "Cocktail" }));
	EXPECT_EQ(render_target_get_view(target), 0);
	// The cocktail view draws the one screen twice and still answers 1. Index 3 names no view and
	// answers 0.
	EXPECT_EQ(render_target_get_view_screens(target, 2), 1u);
	EXPECT_EQ(render_target_get_view_screens(target, 3), 0u);
	render_target_set_view(target, 2);
	EXPECT_EQ(render_target_get_view(target), 2);
	// There is no view 7, so the request changes nothing and view 2 stays current.
	render_target_set_view(target, 7);
	EXPECT_EQ(render_target_get_view(target), 2);
	EXPECT_EQ(render_get_ui_target(), target);
}

TEST_F(target_test, a_vertical_system_gets_the_vertical_views_and_no_artwork_drops_the_debug_view)
{
	running(&vertical_driver);
	EXPECT_EQ(selectable_views(targets.back()),
	          (std::vector<std::string>{ "Standard (3:4)", "Pixel Aspect (3:4)", "Cocktail", "Debug" }));
	// Without artwork the "Debug" view is gone, and as a hidden target this one cannot be found by
	// index: index 1 is null although two targets exist.
	targets.push_back(render_target_alloc(machine, nullptr, TARGET_NO_ARTWORK | TARGET_HIDDEN));
	render_target *plain = targets.back();
	EXPECT_EQ(selectable_views(plain), (std::vector<std::string>{ "Standard (3:4)", "Pixel Aspect (3:4)", "Cocktail" }));
	EXPECT_EQ(render_target_get_indexed(0), targets.front());
	EXPECT_EQ(render_target_get_indexed(1), nullptr);

	// a current view that is no longer selectable counts as view 0
	plain->curview = targets.front()->filelist->views->next->next->next;
	EXPECT_EQ(render_target_get_view(plain), 0);
}

TEST_F(target_test, layout_files_come_from_the_system_the_configuration_and_the_defaults)
{
	// two screens: no generic layout, no view at all
	render_target *none = running(&rendtest::render_driver);
	EXPECT_EQ(render_target_get_view_name(none, 0), nullptr);
	EXPECT_EQ(none->curview, nullptr);
	int32_t w, h;
	render_target_get_minimum_size(none, &w, &h);
	// With no view there is no screen to measure, so a fixed 640 x 480 is given.
	EXPECT_EQ(std::make_pair(w, h), std::make_pair(640, 480));
	render_target_compute_visible_area(none, 800, 600, 1.0f, 0, &w, &h);
	// No view counts as a square one: the largest square in 800 x 600 is 600 x 600.
	EXPECT_EQ(std::make_pair(w, h), std::make_pair(600, 600));
	render_target_get_primitives(none);

	// the system's own file, then "default" in the parent's place, then the
	// generic one; with one file only the file named, or nothing at all
	ASSERT_TRUE(write_file(dir.path() + "/rendtest/rendtest.lay", "<voxalayout version=\"2\"><view name=\"Own\">"
	                                                             "<screen index=\"1\"/></view></voxalayout>"));
	// Both files lie in the directory named after the system. "Own" is in the file that carries
	// the system's name, "Extra" is found when it is asked for by file name.
	ASSERT_TRUE(write_file(dir.path() + "/rendtest/extra.lay", "<voxalayout version=\"2\"><view name=\"Extra\">"
	                                                           "<screen index=\"0\"/></view></voxalayout>"));
	targets.push_back(render_target_alloc(machine, "extra", 0));
	EXPECT_EQ(selectable_views(targets.back()), (std::vector<std::string>{ "Extra", "Own" }));
	targets.push_back(render_target_alloc(machine, "extra", TARGET_ONE_LAYOUT_FILE));
	EXPECT_EQ(selectable_views(targets.back()), std::vector<std::string>{ "Extra" });
	// Nothing but the named file was allowed, and it does not exist, so there is no target and
	// nothing to record for TearDown.
	EXPECT_EQ(render_target_alloc(machine, "missing", TARGET_ONE_LAYOUT_FILE), nullptr);
	EXPECT_NE(fatal_text([&] { render_target_alloc(machine, "<voxalayout version=\"3\"/>", 0); })
	              .find("unsupported version"),
	          std::string::npos);
	// Three targets were made and hold the indices 0 to 2. The two failed attempts must not have
	// left an entry behind.
	EXPECT_EQ(render_target_get_indexed(3), nullptr);
}

TEST_F(target_test, the_configuration_layout_comes_before_the_generic_one)
{
	// Flags of 0 let the target take every source of layouts, which shows their order: the machine
	// configuration's view first, then the generic ones for a single horizontal screen.
	render_target *target = running(&configured_driver);
	EXPECT_EQ(selectable_views(target), (std::vector<std::string>{ "From the configuration", "Standard (4:3)",
	                                                               "Pixel Aspect (4:3)", "Cocktail" }));
}

TEST_F(target_test, visible_area_in_integer_and_aspect_modes)
{
	// In 800 x 800 a 256 x 192 screen fits 3.1 times across and 4.1 times down, so the whole
	// multiple is 3: 768 x 576. By aspect, 4:3 gives 800 x 600 and turned 600 x 800. With a pixel
	// aspect of 2 the shape in pixels becomes 2:3, hence 533 x 800.
	const struct
	{
		const char *        what;
		const game_driver * driver;
		const char *        cleanstretch, *changeres;
		int32_t             width, height;
		float               pixel_aspect;
		int                 orientation;
		int32_t             visw, vish;
	} cases[] = {
		{ "native size", &horizontal_driver, "1", "1", 800, 800, 1.0f, 0, 256, 192 },
		{ "whole multiples", &horizontal_driver, "1", "0", 800, 800, 1.0f, 0, 768, 576 },
		{ "aspect", &horizontal_driver, "0", "0", 800, 800, 1.0f, 0, 800, 600 },
		{ "aspect, turned", &horizontal_driver, "0", "0", 800, 800, 1.0f, ORIENT_90, 600, 800 },
		{ "aspect, square pixels of half height", &horizontal_driver, "0", "0", 800, 800, 2.0f, 0, 533, 800 },
		{ "unconstrained", &horizontal_driver, "0", "0", 800, 700, 0.0f, 0, 800, 700 },
		{ "768 x 224 counts as 256 wide", &wide_driver, "1", "1", 800, 800, 1.0f, 0, 256, 224 },
		{ "vertical system", &vertical_driver, "1", "1", 800, 800, 1.0f, 0, 192, 256 },
		{ "no screens: the aspect of no view", &screenless_driver, "1", "1", 800, 600, 1.0f, 0, 600, 600 },
		{ "no target", &horizontal_driver, "0", "0", 0, 0, 1.0f, 0, 0, 0 },
	};
	for (const auto &c : cases)
	{
		set_option("cleanstretch", c.cleanstretch);
		set_option("changeres", c.changeres);
		render_target *target = running(c.driver);
		// Neither value is a possible result, so an output the function failed to write would
		// show, even in the case that expects 0 x 0.
		int32_t w = -1, h = -1;
		render_target_compute_visible_area(target, c.width, c.height, c.pixel_aspect, c.orientation, &w, &h);
		EXPECT_EQ(std::make_pair(w, h), std::make_pair(c.visw, c.vish)) << c.what;
		restart();
	}
}

TEST_F(target_test, views_without_screens_or_extent_still_give_a_size)
{
	render_target *target = running(&horizontal_driver);
	// Three views that offer nothing to divide by: one with a bezel and no screen, one whose
	// screen is 0 x 0, and one with no items at all.
	const char *layouts[] = {
		"<voxalayout version=\"2\"><element name=\"e\"><rect/></element><view><bezel element=\"e\"/></view></voxalayout>",
		"<voxalayout version=\"2\"><view><screen index=\"0\"><bounds x=\"1\" y=\"1\" width=\"0\" height=\"0\"/>"
		"</screen></view></voxalayout>",
		"<voxalayout version=\"2\"><view/></voxalayout>",
	};
	for (const char *text : layouts)
		for (const char *mode : { "0", "1" })
		{
			set_option("cleanstretch", mode);
			set_option("changeres", mode);
			render_target *view = with_layout(text);
			ASSERT_NE(view, nullptr);
			int32_t w = -1, h = -1;
			// The exact size is left open. It has to stay within the target in both modes, and the
			// minimum size below has to be positive so that a window or bitmap can be made from
			// it.
			render_target_compute_visible_area(view, 800, 600, 1.0f, 0, &w, &h);
			EXPECT_GE(w, 0) << text;
			EXPECT_LE(w, 800) << text;
			EXPECT_GE(h, 0) << text;
			EXPECT_LE(h, 600) << text;
			render_target_get_minimum_size(view, &w, &h);
			EXPECT_GT(w, 0) << text;
			EXPECT_GT(h, 0) << text;
			render_target_get_primitives(view);
		}
	EXPECT_NE(target, nullptr);
}

// The vertical system ends up upright by default because "rotate" undoes its ORIENT_90; without it
// the result is ORIENT_270. The "auto" turns act on the vertical system and leave the horizontal
// one alone. Flips come on top of the turn: 90 degrees with flipx, or 270 with flipy, leaves just
// the swapped axes.
TEST_F(target_test, orientation_composes_from_the_options)
{
	const struct
	{
		const game_driver *driver;
		std::vector<const char *> options;
		int orientation;
	} cases[] = {
		{ &horizontal_driver, {}, ORIENT_NONE },
		{ &vertical_driver, {}, ORIENT_NONE },
		{ &vertical_driver, { "rotate" }, ORIENT_270 },
		{ &horizontal_driver, { "ror" }, ORIENT_90 },
		{ &horizontal_driver, { "rol" }, ORIENT_270 },
		{ &horizontal_driver, { "autoror" }, ORIENT_NONE },
		{ &vertical_driver, { "autoror" }, ORIENT_90 },
		{ &vertical_driver, { "autorol" }, ORIENT_270 },
		{ &horizontal_driver, { "ror", "flipx" }, ORIENT_SWAP_XY },
		{ &vertical_driver, { "rotate", "ror" }, ORIENT_NONE },
		{ &horizontal_driver, { "ror", "rol" }, ORIENT_NONE },
		{ &vertical_driver, { "rotate", "flipy" }, ORIENT_SWAP_XY },
		{ &horizontal_driver, { "flipx", "flipy" }, ORIENT_180 },
	};
	for (const auto &c : cases)
	{
		std::string what;
		for (const char *option : c.options)
		{
			// "rotate" is on by default: naming it turns it off
			set_option(option, std::strcmp(option, "rotate") == 0 ? "0" : "1");
			what += std::string(option) + " ";
		}
		render_target *target = running(c.driver);
		EXPECT_EQ(render_target_get_orientation(target), c.orientation) << what << c.driver->name;
		// The base is the orientation that came from driver and options, before a configuration
		// file or the user turns the target.
		EXPECT_EQ(target->base_orientation, c.orientation);
		restart();
	}
}

TEST_F(target_test, the_layer_options_set_the_layer_configuration)
{
	set_option("use_backdrops", "0");
	set_option("use_bezels", "0");
	set_option("artwork_crop", "1");
	render_target *target = running(&horizontal_driver);
	// The two options that were switched off are missing, and cropping the artwork shows up as
	// zooming to the screens.
	EXPECT_EQ(render_target_get_layer_config(target), LAYER_SHOW_OVERLAYS | LAYER_ZOOM_SCREENS | LAYER_SHOW_SCREEN_OVERLAY);
	render_target_set_layer_config(target, 0);
	EXPECT_EQ(target->curview->layer_enabled[ITEM_LAYER_BEZEL], 0);
	// Setting a layer configuration takes effect on the current view at once but leaves the base,
	// which still holds what the options asked for.
	EXPECT_EQ(target->base_layerconfig, LAYER_SHOW_OVERLAYS | LAYER_ZOOM_SCREENS | LAYER_SHOW_SCREEN_OVERLAY);
}

TEST_F(target_test, the_minimum_size_shows_every_screen_pixel)
{
	render_target *target = running(&horizontal_driver);
	int32_t w, h;
	render_target_get_minimum_size(target, &w, &h);
	EXPECT_EQ(std::make_pair(w, h), std::make_pair(256, 192));
	render_target_set_view(target, 2);   // cocktail: two screens one above the other
	render_target_get_minimum_size(target, &w, &h);
	// Two screens of 192 rows are 384; the cocktail view adds two more rows between them.
	EXPECT_EQ(std::make_pair(w, h), std::make_pair(256, 386));

	render_target *turned = running(&vertical_driver);
	render_target_get_minimum_size(turned, &w, &h);
	// The same 256 x 192 screen on the vertical system is shown turned, so width and height change
	// places.
	EXPECT_EQ(std::make_pair(w, h), std::make_pair(192, 256));
}

/* ----- building lists ----- */

namespace {

// A 200 x 100 screen in a frame of 400 x 200, in its configured pixels.
#define FRAMED_SCREEN(name, type) \
	MCONFIG_START(name) \
		MCONFIG_SCREEN_ADD("screen", type) \
		MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32) \
		MCONFIG_SCREEN_SIZE(400, 200) \
		MCONFIG_SCREEN_VISIBLE_AREA(0, 199, 0, 99) \
		MCONFIG_SCREEN_REFRESH_RATE(60) \
		MCONFIG_DEFAULT_LAYOUT(layout_lcd) \
	MCONFIG_END

// The two machines differ in nothing but the screen type, which makes the LCD's rule visible
// against the raster screen.
FRAMED_SCREEN(framed_lcd, LCD)
FRAMED_SCREEN(framed_raster, RASTER)

} // namespace

// The view keeps the configured area's shape; an LCD's visible area of
// another shape keeps the pixels the item gives the configured one, centred
// and shrunk to fit when larger. A raster screen fills its item, and a
// target of the screens' native size already has the area's shape.
TEST(render_lcd, a_visible_area_of_another_shape_keeps_its_pixels)
{
	// The configured 200 x 100 area fills 400 x 200, two target pixels for each of its own. So 100
	// x 100 becomes 200 x 200, centred from 100 to 300, and 200 x 50 becomes 400 x 100. A width of
	// 400 would need 800 x 200 and is halved to fit. Turned, the view is 100 x 200, one pixel
	// each, so 200 x 50 becomes 50 wide around the middle, 175 to 225.
	const struct
	{
		const char *                what;
		const machine_config_token *config;
		uint32_t                    flags;
		int                         orientation;
		int32_t                     width, height;   // the visible area
		prim_bounds                 picture;
	} cases[] = {
		{ "configured area", framed_lcd, TARGET_FIT_ASPECT, 0, 200, 100, { 0, 0, 400, 200 } },
		{ "narrower", framed_lcd, TARGET_FIT_ASPECT, 0, 100, 100, { 100, 0, 300, 200 } },
		{ "lower", framed_lcd, TARGET_FIT_ASPECT, 0, 200, 50, { 0, 50, 400, 150 } },
		{ "wider than the frame", framed_lcd, TARGET_FIT_ASPECT, 0, 400, 100, { 0, 50, 400, 150 } },
		{ "lower, target turned", framed_lcd, TARGET_FIT_ASPECT, ORIENT_90, 200, 50, { 175, 0, 225, 200 } },
		{ "raster", framed_raster, TARGET_FIT_ASPECT, 0, 100, 100, { 0, 0, 400, 200 } },
		{ "native size", framed_lcd, 0, 0, 100, 100, { 150, 50, 250, 150 } },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		test_machine m(c.config);
		m.start_with_streams_and_screens().reset();
		m->voxa_data->phase = MACHINE_PHASE_RUNNING;
		running_device *screen = m->primary_screen;
		// A screen's visible area has inclusive maxima, hence the - 1.
		const rectangle area = { 0, c.width - 1, 0, c.height - 1 };
		// Changes the visible area alone: the frame stays 400 x 200 and the refresh period is
		// passed back as it is.
		video_screen_configure(screen, 400, 200, &area, video_screen_get_frame_period(screen).attoseconds);
		// A plain white quad stands for the picture. The flag marks it as the screen's image, and
		// white sets it apart from the black clear quads in the search below.
		render_container_add_quad(render_container_get_screen(screen), 0, 0, 1, 1, 0xffffffff, nullptr, PRIM_SCREEN_TEXTURE);
		render_target *target = render_target_alloc(m, nullptr, c.flags);
		render_target_set_orientation(target, c.orientation);
		render_target_set_bounds(target, 400, 200, 1.0f);
		const render_primitive *picture = nullptr;
		for (const render_primitive *prim : prims_of(render_target_get_primitives(target)))
			if (prim->color.r == 1.0f)
				picture = prim;
		ASSERT_NE(picture, nullptr);
		EXPECT_EQ(picture->bounds.x0, c.picture.x0);
		EXPECT_EQ(picture->bounds.y0, c.picture.y0);
		EXPECT_EQ(picture->bounds.x1, c.picture.x1);
		EXPECT_EQ(picture->bounds.y1, c.picture.y1);
		// The target and the container's content go before the machine, which is destroyed at the
		// end of each round.
		render_container_empty(render_container_get_screen(screen));
		render_target_free(target);
	}
}

TEST_F(target_test, a_centred_screen_gets_four_black_quads_and_is_drawn_without_blending)
{
	// The screen keeps its 256 x 192 pixels: (400 - 256) / 2 = 72 columns remain at each side and
	// (300 - 192) / 2 = 54 rows above and below. The clear quads are expected from top to bottom,
	// the left one before the right one.
	render_target *target = running(&horizontal_driver, 400, 300);
	render_container_add_quad(screen(), 0, 0, 1, 1, 0xffffffff, texture(256, 192, BITMAP_FORMAT_RGB32, TEXTURE_RGB32, 0x123456),
	                          PRIM_SCREEN_TEXTURE | prim_flag_blend(BLEND_ALPHA));
	std::vector<const render_primitive *> prims = prims_of(render_target_get_primitives(target));
	ASSERT_EQ(prims.size(), 5u);
	EXPECT_TRUE(is_clear(prims[0], 0, 0, 400, 54));
	EXPECT_TRUE(is_clear(prims[1], 0, 54, 72, 246));
	EXPECT_TRUE(is_clear(prims[2], 328, 54, 400, 246));
	EXPECT_TRUE(is_clear(prims[3], 0, 246, 400, 300));
	const render_primitive *scr = prims[4];
	EXPECT_EQ(scr->bounds.x0, 72.0f);
	EXPECT_EQ(scr->bounds.y1, 246.0f);
	// Alpha blending was asked for, but the texture is opaque and nothing lies beneath it, so the
	// quad may simply overwrite. That also makes clearing its area unnecessary.
	EXPECT_EQ(prim_get_blend(scr->flags), BLEND_NONE);
	EXPECT_EQ(scr->flags & PRIM_SCREEN_TEXTURE, PRIM_SCREEN_TEXTURE);
	EXPECT_EQ(prim_get_format(scr->flags), TEXTURE_RGB32);

	// a translucent quad over the whole target (the pause's dimming) fits in
	// the band above the screen but not beside it: it stays blended, and
	// every band is still cleared
	ASSERT_EQ(render_get_ui_target(), target);
	render_container_add_quad(render_container_get_ui(), 0, 0, 1, 1, 0x59000000, nullptr, prim_flag_blend(BLEND_ALPHA));
	prims = prims_of(render_target_get_primitives(target));
	ASSERT_EQ(prims.size(), 6u);
	EXPECT_TRUE(is_clear(prims[0], 0, 0, 400, 54));
	EXPECT_TRUE(is_clear(prims[1], 0, 54, 72, 246));
	EXPECT_TRUE(is_clear(prims[2], 328, 54, 400, 246));
	EXPECT_TRUE(is_clear(prims[3], 0, 246, 400, 300));
	EXPECT_EQ(prim_get_blend(prims[4]->flags), BLEND_NONE);
	EXPECT_EQ(prims[5]->bounds.y0, 0.0f);
	EXPECT_EQ(prims[5]->bounds.x1, 400.0f);
	EXPECT_EQ(prim_get_blend(prims[5]->flags), BLEND_ALPHA);
	EXPECT_FLOAT_EQ(prims[5]->color.a, float(0x59) / 255.0f);
	render_container_empty(render_container_get_ui());

	// the same screen filling the target leaves nothing to clear
	render_target_set_bounds(target, 256, 192, 0.0f);
	prims = prims_of(render_target_get_primitives(target));
	ASSERT_EQ(prims.size(), 1u);
	EXPECT_EQ(prim_get_blend(prims[0]->flags), BLEND_NONE);
}

TEST_F(target_test, what_stops_the_clear_optimisation)
{
	// The target has the screen's own size, so a quad from 0 to 1 covers all of it and any clear
	// quad in a result means that the optimisation did not apply.
	render_target *target = running(&horizontal_driver, 256, 192);
	const auto build = [&] { return prims_of(render_target_get_primitives(target)); };

	// a line first: everything is cleared
	render_container_add_line(screen(), 0, 0, 1, 1, 1, 0xffffffff, prim_flag_blend(BLEND_ALPHA));
	render_container_add_quad(screen(), 0, 0, 1, 1, 0xffffffff, nullptr, 0);
	std::vector<const render_primitive *> prims = build();
	ASSERT_EQ(prims.size(), 3u);
	EXPECT_TRUE(is_clear(prims[0], 0, 0, 256, 192));
	EXPECT_EQ(prims[1]->type, PRIM_TYPE_LINE);
	// An untextured quad comes out alpha blended although its flags ask for nothing; blending is
	// removed only when the quad is found to lie on untouched ground.
	EXPECT_EQ(prim_get_blend(prims[2]->flags), BLEND_ALPHA);

	// translucent and untextured: premultiplied and opaque
	render_container_empty(screen());
	render_container_add_quad(screen(), 0, 0, 1, 1, 0x80ffffff, nullptr, 0);
	prims = build();
	ASSERT_EQ(prims.size(), 1u);
	EXPECT_EQ(prim_get_blend(prims[0]->flags), BLEND_NONE);
	EXPECT_EQ(prims[0]->color.a, 1.0f);
	// Over black, white at alpha 0x80 gives 128/255 in each channel. That result is stored as the
	// colour, with alpha 1, so it can be written without blending.
	EXPECT_FLOAT_EQ(prims[0]->color.r, 128.0f / 255.0f);

	// multiplying over black gives black
	render_container_empty(screen());
	render_container_add_quad(screen(), 0, 0, 1, 1, 0xffffffff, texture(4, 4, BITMAP_FORMAT_RGB32, TEXTURE_RGB32, 0xffffff),
	                          prim_flag_blend(BLEND_MULTIPLY));
	prims = build();
	ASSERT_EQ(prims.size(), 1u);
	// The result is black whatever the texture holds, so the texture is taken off the primitive.
	EXPECT_EQ(prims[0]->texture.base, nullptr);
	EXPECT_EQ(prim_get_blend(prims[0]->flags), BLEND_NONE);
	EXPECT_EQ(prims[0]->color.r + prims[0]->color.g + prims[0]->color.b, 0.0f);

	// two opaque halves that touch, then a quad over both: the third keeps its blending
	render_container_empty(screen());
	render_texture *opaque = texture(4, 4, BITMAP_FORMAT_RGB32, TEXTURE_RGB32, 0);
	// The halves cover columns 0 to 128 and 128 to 256. They share an edge but no pixel, so both
	// may overwrite. The third quad lies wholly on covered ground, where its own blending has to
	// be kept.
	render_container_add_quad(screen(), 0, 0, 0.5f, 1, 0xffffffff, opaque, prim_flag_blend(BLEND_ALPHA));
	render_container_add_quad(screen(), 0.5f, 0, 1, 1, 0xffffffff, opaque, prim_flag_blend(BLEND_ALPHA));
	render_container_add_quad(screen(), 0.25f, 0.25f, 0.75f, 0.75f, 0xffffffff, opaque, prim_flag_blend(BLEND_ALPHA));
	prims = build();
	ASSERT_EQ(prims.size(), 3u);
	EXPECT_EQ(prim_get_blend(prims[0]->flags), BLEND_NONE);
	EXPECT_EQ(prim_get_blend(prims[1]->flags), BLEND_NONE);
	EXPECT_EQ(prim_get_blend(prims[2]->flags), BLEND_ALPHA);

	// an ARGB element first: nothing becomes opaque
	render_container_empty(screen());
	render_target *element = with_layout("<voxalayout version=\"2\"><element name=\"e\"><rect/></element>"
	                                     "<view><bezel element=\"e\"/></view></voxalayout>");
	render_target_set_bounds(element, 100, 50, 0.0f);
	prims = prims_of(render_target_get_primitives(element));
	// The element's texture has an alpha channel and may be transparent anywhere, so it covers
	// nothing for certain: the whole target is cleared and the element is blended over it.
	ASSERT_EQ(prims.size(), 2u);
	EXPECT_TRUE(is_clear(prims[0], 0, 0, 100, 50));
	EXPECT_EQ(prim_get_format(prims[1]->flags), TEXTURE_ARGB32);
	EXPECT_EQ(prim_get_blend(prims[1]->flags), BLEND_ALPHA);
}

TEST_F(target_test, before_the_reset_a_target_shows_a_white_frame)
{
	// The machine is started but its phase is not set to running, which is the state this test is
	// about.
	start_machine_of(&horizontal_driver);
	render_target *target = new_target();
	render_target_set_bounds(target, 10, 8, 0.0f);
	std::vector<const render_primitive *> prims = prims_of(render_target_get_primitives(target));
	ASSERT_EQ(prims.size(), 2u);
	EXPECT_EQ(prims[0]->bounds.x1, 10.0f);
	EXPECT_EQ(prims[0]->color.r, 1.0f);
	// A white quad over the whole target and a black one inset by one pixel leave a frame one
	// pixel wide: 1 to 9 across and 1 to 7 down.
	EXPECT_EQ(prims[1]->bounds.x0, 1.0f);
	EXPECT_EQ(prims[1]->bounds.y1, 7.0f);
	EXPECT_EQ(prims[1]->color.r, 0.0f);

	// In one pixel there is no room for the inner quad, so the white one remains alone; an inset
	// quad would have its edges the wrong way round.
	render_target_set_bounds(target, 1, 1, 0.0f);
	prims = prims_of(render_target_get_primitives(target));
	ASSERT_EQ(prims.size(), 1u);
	EXPECT_EQ(prims[0]->color.g, 1.0f);
}

TEST_F(target_test, layers_are_drawn_in_their_order_with_their_blend_modes_and_clipped)
{
	// With both modes off the view is scaled to the target and not held to whole multiples: 10
	// units over 100 pixels make 10 pixels a unit, so an item at x 3 is found at pixel 30.
	set_option("cleanstretch", "0");
	set_option("changeres", "0");
	running(&horizontal_driver, 100, 100);
	const std::string elements = "<element name=\"e\"><rect/></element>";
	// Builds an item one unit in size on the given layer. Its x position later identifies it in
	// the list.
	const auto item = [](const char *layer, int x) {
		return "<" + std::string(layer) + " element=\"e\"><bounds x=\"" + std::to_string(x) +
		       "\" y=\"0\" width=\"1\" height=\"1\"/></" + layer + ">";
	};
	const std::string screen0 = "<screen index=\"0\"><bounds x=\"0\" y=\"0\" width=\"10\" height=\"10\"/></screen>";
	render_container_add_quad(screen(), 0, 0, 1, 1, 0xffffffff, texture(4, 4, BITMAP_FORMAT_RGB32, TEXTURE_RGB32, 0), 0);

	// Builds the view on a target of its own and returns the left edge and blend mode of each
	// primitive in drawing order. The explicit bounds keep the scale the same whatever items the
	// view holds.
	const auto order = [&](const std::string &view) {
		render_target *target = with_layout(("<voxalayout version=\"2\">" + elements + "<view>" + view +
		                                     "<bounds left=\"0\" top=\"0\" right=\"10\" bottom=\"10\"/></view></voxalayout>")
		                                        .c_str());
		render_target_set_bounds(target, 100, 100, 0.0f);
		std::vector<std::pair<int, int>> result;   // (x0, blend) of each primitive
		for (const render_primitive *prim : prims_of(render_target_get_primitives(target)))
			result.emplace_back(int(prim->bounds.x0), prim_get_blend(prim->flags));
		return result;
	};

	// standard: screen, overlay, backdrop, bezel
	EXPECT_EQ(order(item("bezel", 1) + item("backdrop", 2) + screen0 + item("overlay", 3)),
	          (std::vector<std::pair<int, int>>{ { 0, BLEND_NONE }, { 30, BLEND_MULTIPLY }, { 20, BLEND_ADD },
	                                             { 10, BLEND_ALPHA } }));
	// alternate (two backdrops, no overlay): backdrops, screen, bezel; the
	// translucent backdrop first leaves the whole target to clear
	EXPECT_EQ(order(item("bezel", 1) + item("backdrop", 2) + item("backdrop", 3) + screen0),
	          (std::vector<std::pair<int, int>>{ { 0, BLEND_ALPHA }, { 20, BLEND_ALPHA }, { 30, BLEND_ALPHA },
	                                             { 0, BLEND_ADD }, { 10, BLEND_ALPHA } }));

	// items beyond the view's explicit bounds are clipped to the target
	const auto clipped = order("<bezel element=\"e\"><bounds x=\"-5\" y=\"-5\" width=\"8\" height=\"20\"/></bezel>");
	ASSERT_EQ(clipped.size(), 2u);   // the clear quad for the right part, the bezel
	render_target *target = targets.back();
	// Building a list moves listindex on to the next of the three, so the list just returned is
	// the one before it, and adding 2 modulo 3 steps back by one.
	const render_primitive *bezel = prims_of(&target->primlist[(target->listindex + 2) % 3]).back();
	EXPECT_EQ(bezel->bounds.x0, 0.0f);
	EXPECT_EQ(bezel->bounds.y0, 0.0f);
	EXPECT_EQ(bezel->bounds.x1, 30.0f);
	EXPECT_EQ(bezel->bounds.y1, 100.0f);
	// The bezel runs from -5 to 3 across and -5 to 15 down. Cut at 0 on the left, 5 of its 8 units
	// are gone; cut at 10 at the bottom, 15 of its 20 units have been shown. The texture
	// coordinates have to move with the edges, or the image would be squeezed into the visible
	// part.
	EXPECT_NEAR(bezel->texcoords.tl.u, 5.0f / 8, 1e-6);
	EXPECT_NEAR(bezel->texcoords.br.v, 15.0f / 20, 1e-6);
}

// Over two backdrops and no overlay a screen is added: every screen format
// draws so in the software rasteriser.
TEST_F(target_test, screens_of_every_format_draw_over_several_backdrops)
{
	set_option("cleanstretch", "0");
	set_option("changeres", "0");
	running(&horizontal_driver, 20, 20);
	// full blue added to the grey backdrop; YUV black adds nothing
	// clang-format off
	const struct { const char *what; bitmap_format format; int texformat; uint32_t value; uint32_t blue; } cases[] = {
		{ "rgb15", BITMAP_FORMAT_RGB15, TEXTURE_RGB15, 0x001f, 0xff },
		{ "rgb32", BITMAP_FORMAT_RGB32, TEXTURE_RGB32, 0x0000ff, 0xff },
		{ "yuv", BITMAP_FORMAT_YUY16, TEXTURE_YUV16, 0x1080, 0 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		render_container_empty(screen());
		render_container_add_quad(screen(), 0, 0, 1, 1, 0xffffffff, texture(4, 4, c.format, c.texformat, c.value), 0);
		// The second backdrop is there to select the order in which the screen is added over the
		// backdrops. It lies away from the pixel that is examined, so that one sees a single layer
		// of grey.
		render_target *target = with_layout(
			"<voxalayout version=\"2\"><element name=\"grey\"><rect><color red=\"0.1875\" green=\"0.1875\" "
			"blue=\"0.1875\"/></rect></element><view name=\"v\">"
			"<backdrop element=\"grey\"><bounds x=\"0\" y=\"0\" width=\"10\" height=\"10\"/></backdrop>"
			"<backdrop element=\"grey\"><bounds x=\"20\" y=\"20\" width=\"1\" height=\"1\"/></backdrop>"
			"<screen index=\"0\"><bounds x=\"0\" y=\"0\" width=\"10\" height=\"10\"/></screen></view></voxalayout>");
		render_target_set_bounds(target, 20, 20, 0.0f);
		primitive_list *list = render_target_get_primitives(target);
		std::vector<uint32_t> pixels(20 * 20, 0);
		// The list's lock is held while the primitives are read, so that nobody rebuilds the list
		// in the meantime, and given back before the pixels are looked at.
		osd_lock_enter(list->lock);
		EXPECT_EQ(fatal_text([&] {
			soft_raster_draw_list<xrgb8888, SOFT_RASTER_READING>(list->head, pixels.data(), 20, 20, 20);
		}), "(no error)");
		osd_lock_leave(list->lock);
		// Pixel (3, 3) lies inside both the backdrop and the screen. A level of 0.1875 is about 48
		// of 255, with some tolerance for the rasteriser's rounding. Red and green must stay
		// equal, and full blue added to 48 has to stop at 255 instead of wrapping round.
		const uint32_t pixel = pixels[3 * 20 + 3], grey = (pixel >> 16) & 0xff;
		EXPECT_NEAR(double(grey), 48.0, 3.0);
		EXPECT_EQ((pixel >> 8) & 0xff, grey);
		EXPECT_EQ(pixel & 0xff, c.blue != 0 ? c.blue : grey);
	}
}

TEST_F(target_test, an_element_shows_the_state_of_its_output)
{
	running(&horizontal_driver, 50, 50);
	render_target *target = with_layout(
		"<voxalayout version=\"2\"><element name=\"lamp\" defstate=\"1\">"
		"<rect state=\"0\"><color red=\"0\"/></rect><rect state=\"1\"><color green=\"0\"/></rect></element>"
		"<view><bezel element=\"lamp\" name=\"lamp7\"/></view></voxalayout>");
	render_target_set_bounds(target, 50, 50, 0.0f);
	// Builds a new list each time, because the element's state is looked up while the list is
	// built. It returns the first pixel of the first textured primitive, or 0 if the element is
	// not drawn.
	const auto shown = [&]() -> uint32_t {
		std::vector<const render_primitive *> prims = prims_of(render_target_get_primitives(target));
		for (const render_primitive *prim : prims)
			if (prim->texture.base != nullptr)
				return static_cast<const uint32_t *>(prim->texture.base)[0];
		return 0;
	};
	// A channel that the layout leaves out counts as full: state 1 has no green and shows magenta,
	// state 0 has no red and shows cyan.
	EXPECT_EQ(shown(), 0xffff00ffu);   // the default state, stored by the loader
	output_store_value("lamp7", 0);
	EXPECT_EQ(shown(), 0xff00ffffu);
	output_store_value("lamp7", -4);   // below 0: state 0
	EXPECT_EQ(shown(), 0xff00ffffu);
	output_store_value("lamp7", 2);    // above the highest state: not drawn
	EXPECT_EQ(shown(), 0u);
}

TEST_F(target_test, characters_keep_their_size_wherever_they_land)
{
	render_target *target = running(&rendtest::render_driver, 500, 400);
	render_font *font = render_font_alloc(nullptr);
	// The two positions fall on different fractions of a pixel, 61.7 and 283.9 across. Rounding
	// both edges separately could make one glyph a pixel wider than the other.
	render_container_add_char(render_container_get_ui(), 0.1234f, 0.1f, 0.05f, 1.0f, 0xffffffff, font, 'W');
	render_container_add_char(render_container_get_ui(), 0.5678f, 0.3456f, 0.05f, 1.0f, 0xffffffff, font, 'W');
	std::vector<const render_primitive *> glyphs;
	for (const render_primitive *prim : prims_of(render_target_get_primitives(target)))
		if (prim->texture.base != nullptr)
			glyphs.push_back(prim);
	ASSERT_EQ(glyphs.size(), 2u);
	EXPECT_EQ(glyphs[0]->bounds.x1 - glyphs[0]->bounds.x0, glyphs[1]->bounds.x1 - glyphs[1]->bounds.x0);
	EXPECT_EQ(glyphs[0]->bounds.y1 - glyphs[0]->bounds.y0, glyphs[1]->bounds.y1 - glyphs[1]->bounds.y0);
	// 0.5678 * 500 is 283.9, which rounds to 284: the origin is moved to a whole pixel and the
	// size is added to that.
	EXPECT_EQ(glyphs[1]->bounds.x0, std::floor(0.5678f * 500 + 0.5f));
	render_container_empty(render_container_get_ui());
	render_font_free(font);
}

TEST_F(target_test, too_many_uncovered_spans_are_fatal_not_an_overrun)
{
	render_target *target = running(&rendtest::render_driver, 1000, 1000);
	// 300 quads of one pixel run down the diagonal with a gap of one between them, so each stands
	// alone in its row and splits the uncovered area further. Together they need more spans than
	// the builder has room for.
	for (int i = 0; i < 300; i++)
	{
		const float at = float(2 * i) / 1000.0f;
		render_container_add_quad(render_container_get_ui(), at, at, at + 0.001f, at + 0.001f, 0xffffffff, nullptr, 0);
	}
	EXPECT_NE(fatal_text([&] { render_target_get_primitives(target); }).find("Ran out of clear extents!"),
	          std::string::npos);
	render_container_empty(render_container_get_ui());
	render_target_get_primitives(target);   // the list's lock was given back
}

/* ----- points, aspects and live screens ----- */

TEST_F(target_test, points_map_to_the_screen_and_to_items_with_inputs)
{
	running(&horizontal_driver);
	render_target *target = with_layout(
		"<voxalayout version=\"2\"><element name=\"b\"><rect/></element><view>"
		"<screen index=\"0\"><bounds x=\"0\" y=\"0\" width=\"2\" height=\"1\"/></screen>"
		"<bezel element=\"b\" inputtag=\"IN0\" inputmask=\"0x04\"><bounds x=\"2\" y=\"0\" width=\"2\" height=\"1\"/></bezel>"
		"</view></voxalayout>");
	// The view is 4 units by 1, so a unit is 100 pixels. The screen takes the columns from 0 to
	// 200 and the bezel those from 200 to 400.
	render_target_set_bounds(target, 400, 100, 0.0f);
	float x, y;
	EXPECT_TRUE(render_target_map_point_container(target, screen(), 50, 25, &x, &y));
	EXPECT_FLOAT_EQ(x, 0.25f);
	EXPECT_FLOAT_EQ(y, 0.25f);
	EXPECT_FALSE(render_target_map_point_container(target, screen(), 300, 25, &x, &y));
	// A miss also writes the outputs: -1 cannot be taken for a position inside the container.
	EXPECT_EQ(x, -1.0f);
	// The user interface covers the whole target, not an item of the view, so 300 of 400 gives
	// 0.75.
	EXPECT_TRUE(render_target_map_point_container(target, render_container_get_ui(), 300, 25, &x, &y));
	EXPECT_FLOAT_EQ(x, 0.75f);

	const char *tag = nullptr;
	uint32_t mask = 0;
	EXPECT_TRUE(render_target_map_point_input(target, 300, 50, &tag, &mask, &x, &y));
	EXPECT_STREQ(tag, "IN0");
	EXPECT_EQ(mask, 4u);
	// Relative to the item and not to the target: (300 - 200) / 200 = 0.5.
	EXPECT_FLOAT_EQ(x, 0.5f);
	EXPECT_FLOAT_EQ(y, 0.5f);
	EXPECT_FALSE(render_target_map_point_input(target, 100, 50, &tag, &mask, &x, &y));
	// The point hits the screen, which has no input, so the tag of the earlier hit has to be
	// cleared.
	EXPECT_EQ(tag, nullptr);
}

TEST_F(target_test, the_user_interface_aspect_and_the_update_rate_come_from_the_targets)
{
	// Asked before there is any target, in which case the aspect is 1.
	EXPECT_EQ(render_get_ui_aspect(), 1.0f);
	render_target *target = running(&horizontal_driver, 100, 1000);
	// The aspect is height over width, kept between 0.66 and 1.5: 1000 / 100 would be 10 and 100 /
	// 1000 would be 0.1. Within the limits the pixel aspect divides it, so 300 / 400 / 2 = 0.375.
	EXPECT_FLOAT_EQ(render_get_ui_aspect(), 1.5f);
	render_target_set_bounds(target, 1000, 100, 0.0f);
	EXPECT_FLOAT_EQ(render_get_ui_aspect(), 0.66f);
	render_target_set_bounds(target, 400, 300, 2.0f);
	EXPECT_FLOAT_EQ(render_get_ui_aspect(), 0.375f);

	EXPECT_EQ(render_get_max_update_rate(), 0.0f);
	render_target_set_max_refresh(target, 75.0f);
	targets.push_back(render_target_alloc(machine, nullptr, TARGET_HIDDEN));
	render_target_set_max_refresh(targets.back(), 60.0f);
	// The lowest rate set on a target wins, 60 against 75, and a hidden target counts too. Before
	// a rate was set the answer was 0.
	EXPECT_EQ(render_get_max_update_rate(), 60.0f);
}

TEST_F(target_test, a_screen_is_live_while_some_view_shows_it)
{
	start_machine();
	machine->voxa_data->phase = MACHINE_PHASE_RUNNING;
	running_device *left = machine->devicelist.head;
	running_device *right = left->next;
	EXPECT_FALSE(render_is_live_screen(left));
	render_target *target = with_layout("<voxalayout version=\"2\"><view name=\"r\"><screen index=\"1\"/></view>"
	                                    "<view name=\"both\"><screen index=\"0\"/><screen index=\"1\"/></view></voxalayout>");
	// The second view of the target does show the left screen, but what counts is the view that is
	// current.
	EXPECT_FALSE(render_is_live_screen(left));
	EXPECT_TRUE(render_is_live_screen(right));
	render_target_set_view(target, 1);
	EXPECT_TRUE(render_is_live_screen(left));
}

/* ----- the "video" configuration section ----- */

namespace {

// The section saved, written to a file and read back.
struct saved_section
{
	xml_data_node *root = nullptr;
	xml_data_node *video = nullptr;

	// Goes through a real file so that the text compared is what a later start would read,
	// including the way numbers are written. The tree that was saved is freed before the file is
	// read, so nothing can be carried over in memory.
	saved_section(running_machine *machine, const std::string &path, int type = CONFIG_PASS_SYSTEM)
	{
		xml_data_node *tree = xml_file_create();
		xml_data_node *system = xml_add_child(tree, "system", nullptr);
		render_config_save(machine, type, xml_add_child(system, "video", nullptr));
		corefile *file = nullptr;
		EXPECT_EQ(corefile_open(path.c_str(), FOPEN_WRITE | FOPEN_CREATE, &file), FILERR_NONE);
		xml_file_write(tree, file);
		corefile_close(file);
		xml_file_free(tree);

		EXPECT_EQ(corefile_open(path.c_str(), FOPEN_READ, &file), FILERR_NONE);
		root = xml_file_read(file, nullptr);
		corefile_close(file);
		// Points into the tree held by root, so it is valid for as long as this object is. The
		// destructor frees the tree, which is why the object must not be copied.
		video = xml_find_sibling(xml_find_sibling(root->child, "system")->child, "video");
	}
	~saved_section() { xml_file_free(root); }

	std::string text() const { return rendtest::children_text(video); }
};

// Loads a "video" section given as XML text.
void load_section(running_machine *machine, const std::string &text, int type = CONFIG_PASS_SYSTEM)
{
	// The text gets a root element of its own, since an XML document needs exactly one, and the
	// loader receives that element, not the node above it.
	xml_data_node *root = xml_string_read(("<video>" + text + "</video>").c_str(), nullptr);
	ASSERT_NE(root, nullptr);
	render_config_load(machine, type, root->child);
	xml_file_free(root);
}

} // namespace

TEST_F(target_test, the_video_section_keeps_what_changed_and_nothing_else)
{
	// Has to exist before the machine starts, because the sections are registered during the start
	// and looked up in the recording further down.
	sections::recording sections_seen;
	render_target *first = running(&horizontal_driver);
	targets.push_back(render_target_alloc(machine, nullptr, 0));
	render_target *second = targets.back();
	render_target_get_primitives(first);
	render_target_get_primitives(second);
	const std::string file = dir.path() + "/video.cfg";
	const sections::section *section = sections::find("video");
	ASSERT_NE(section, nullptr);
	EXPECT_EQ(section->load, render_config_load);
	EXPECT_EQ(section->save, render_config_save);

	// Nothing differs from the defaults yet, so nothing is written. Otherwise later changes of the
	// defaults would never reach a saved system.
	EXPECT_EQ(saved_section(machine, file).text(), "");

	// a quarter turn, saved and loaded back, becomes a half turn
	load_section(machine, "<target index=\"0\" rotate=\"90\"/>");
	EXPECT_EQ(render_target_get_orientation(first), ORIENT_90);
	// The interface turns the opposite way to the target, and the two turns cancel out.
	EXPECT_EQ(render_container_get_ui()->settings.orientation, ORIENT_270);   // the interface stays upright
	{
		saved_section saved(machine, file);
		EXPECT_EQ(saved.text(), "target index=0 rotate=90;");
		// The saved turn is added to the current orientation and does not replace it: 90 on top of
		// 90 makes 180.
		render_config_load(machine, CONFIG_PASS_SYSTEM, saved.video);
	}
	EXPECT_EQ(render_target_get_orientation(first), ORIENT_180);
	EXPECT_EQ(saved_section(machine, file).text(), "target index=0 rotate=180;");

	// views by name, layers, the interface target and the screens
	load_section(machine, "<interface target=\"1\"/><target index=\"1\" view=\"Cocktail\" backdrops=\"0\" zoom=\"1\"/>"
	                      "<screen index=\"0\" brightness=\"0.5\" hstretch=\"1.25\" voffset=\"-0.1\"/>");
	EXPECT_EQ(render_get_ui_target(), second);
	EXPECT_EQ(render_target_get_view(second), 2);
	{
		saved_section saved(machine, file);
		// Only differences are saved. The second target lists all four layer switches once one of
		// them has changed, and the screen leaves out settings still at their defaults, such as
		// contrast and gamma.
		EXPECT_EQ(saved.text(), "interface target=1;"
		                        "target index=0 rotate=180;"
		                        "target index=1 view=Cocktail backdrops=0 overlays=1 bezels=1 zoom=1;"
		                        "screen index=0 brightness=0.500000 hstretch=1.250000 voffset=-0.100000;");

		// a new machine takes it all back
		restart();
		first = running(&horizontal_driver);
		targets.push_back(render_target_alloc(machine, nullptr, 0));
		second = targets.back();
		// The saved tree does not belong to the machine, so it outlives the restart. Both targets
		// have to exist by now, because the section finds them by index.
		render_config_load(machine, CONFIG_PASS_SYSTEM, saved.video);
	}
	EXPECT_EQ(render_target_get_orientation(first), ORIENT_180);
	EXPECT_EQ(render_get_ui_target(), second);
	EXPECT_EQ(render_target_get_view(second), 2);
	EXPECT_EQ(render_target_get_layer_config(second), LAYER_SHOW_OVERLAYS | LAYER_SHOW_BEZELS | LAYER_ZOOM_SCREENS |
	                                                      LAYER_SHOW_SCREEN_OVERLAY);
	EXPECT_EQ(screen()->settings.brightness, 0.5f);
	// The attribute hstretch sets the horizontal scale and voffset the vertical offset.
	EXPECT_EQ(screen()->settings.xscale, 1.25f);
	EXPECT_FLOAT_EQ(screen()->settings.yoffset, -0.1f);
}

TEST_F(target_test, the_video_section_ignores_what_names_nothing)
{
	render_target *target = running(&horizontal_driver);
	render_target_get_primitives(target);
	// Entries that name nothing: a target without an index, indices 4, 3 and 9 that do not exist,
	// a view name that is unknown, a turn by 45 degrees that is no quarter turn, and a switch that
	// is neither 0 nor 1. Each is passed over without an error.
	load_section(machine, "<target rotate=\"90\"/><target index=\"4\" rotate=\"90\"/>"
	                      "<target index=\"0\" view=\"No such view\" rotate=\"45\" bezels=\"2\"/>"
	                      "<screen index=\"3\" brightness=\"0.2\"/><interface target=\"9\"/>");
	EXPECT_EQ(render_target_get_orientation(target), ORIENT_NONE);
	EXPECT_EQ(render_target_get_view(target), 0);
	EXPECT_EQ(render_target_get_layer_config(target), target->base_layerconfig);
	EXPECT_EQ(render_get_ui_target(), target);

	// only the system's own file counts
	load_section(machine, "<target index=\"0\" rotate=\"90\"/>", CONFIG_PASS_DEFAULT);
	EXPECT_EQ(render_target_get_orientation(target), ORIENT_NONE);
	render_target_set_orientation(target, ORIENT_90);
	// The orientation was changed just before, so there would be something to save; the default
	// pass still writes nothing.
	EXPECT_EQ(saved_section(machine, dir.path() + "/d.cfg", CONFIG_PASS_DEFAULT).text(), "");
}

TEST_F(target_test, screen_settings_that_give_no_number_draw_black)
{
	render_target *target = running(&horizontal_driver, 256, 192);
	// clang-format off
	const struct { const char *settings; uint32_t argb; float r, g, b; } cases[] = {
		{ "brightness=\"nan\" contrast=\"1\"", 0xffffffff, 0.0f, 0.0f, 0.0f },
		// an infinite contrast over a channel of 0
		{ "brightness=\"1\" contrast=\"1e99\"", 0xff00ff00, 0.0f, 1.0f, 0.0f },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		// Both rows give brightness as well as contrast, so nothing of the first row's settings is
		// left when the second is drawn.
		load_section(machine, std::string("<screen index=\"0\" ") + c.settings + "/>");
		render_container_empty(screen());
		render_container_add_quad(screen(), 0, 0, 1, 1, c.argb, nullptr, 0);
		const std::vector<const render_primitive *> prims = prims_of(render_target_get_primitives(target));
		ASSERT_EQ(prims.size(), 1u) << c.settings;
		// 1e99 is beyond the range of float and becomes infinity. Times a channel of 1 it is
		// clamped to 1, but infinity times 0 is not a number, and that has to come out as 0 just
		// like a brightness that is no number.
		EXPECT_EQ(prims[0]->color.r, c.r) << c.settings;
		EXPECT_EQ(prims[0]->color.g, c.g) << c.settings;
		EXPECT_EQ(prims[0]->color.b, c.b) << c.settings;
		// Index 512 is level 0 of the third channel, red. The tables have to follow the same rule
		// as the colours, as converting a float that is no number to an integer has no defined
		// result.
		EXPECT_EQ(screen()->bcglookup256[512 + 0], 0u) << c.settings;
	}
}

/* ----- a snapshot ----- */

namespace {

// The reference rasteriser of these tests: axis-aligned quads sampled at
// pixel centres (nearest texel, unturned textures), lines left out.
void rasterise(const primitive_list *list, bitmap_t *dest)
{
	for (const render_primitive *prim = list->head; prim != nullptr; prim = prim->next)
	{
		if (prim->type != PRIM_TYPE_QUAD)
			continue;
		// Texture coordinates are taken as unturned below, so a turned primitive is reported
		// instead of being drawn wrongly.
		EXPECT_EQ(prim_get_orientation(prim->flags), 0);
		const int format = prim_get_format(prim->flags);
		const int blend = prim_get_blend(prim->flags);
		// The left and top edges belong to the quad, the right and bottom ones do not, so quads
		// that touch never draw a pixel twice. The limits also cut off what lies outside the
		// bitmap.
		for (int y = std::max(0, int(prim->bounds.y0)); y < std::min(dest->height, int(prim->bounds.y1)); y++)
			for (int x = std::max(0, int(prim->bounds.x0)); x < std::min(dest->width, int(prim->bounds.x1)); x++)
			{
				float a = prim->color.a, r = prim->color.r, g = prim->color.g, b = prim->color.b;
				if (prim->texture.base != nullptr)
				{
					// The position of the pixel's centre within the quad, from 0 to 1. For a quad
					// from 0 to 352 the first pixel gives 0.5 / 352, the middle of the first
					// texel, which keeps a picture drawn at its own size exact.
					const float fu = (x + 0.5f - prim->bounds.x0) / (prim->bounds.x1 - prim->bounds.x0);
					const float fv = (y + 0.5f - prim->bounds.y0) / (prim->bounds.y1 - prim->bounds.y0);
					const float u = prim->texcoords.tl.u + fu * (prim->texcoords.tr.u - prim->texcoords.tl.u);
					const float v = prim->texcoords.tl.v + fv * (prim->texcoords.bl.v - prim->texcoords.tl.v);
					// The upper limit keeps a coordinate that reaches 1.0 on the last texel
					// instead of one past it.
					const uint32_t tx = std::min(uint32_t(u * prim->texture.width), prim->texture.width - 1);
					const uint32_t ty = std::min(uint32_t(v * prim->texture.height), prim->texture.height - 1);
					uint32_t texel;
					if (format == TEXTURE_PALETTE16 || format == TEXTURE_PALETTE16_ALPHA)
						texel = prim->texture.palette[static_cast<const uint16_t *>(prim->texture.base)[ty * prim->texture.rowpixels + tx]];
					else
						texel = static_cast<const uint32_t *>(prim->texture.base)[ty * prim->texture.rowpixels + tx];
					// Formats without alpha leave the top byte undefined, so it is set to opaque
					// before it is multiplied in.
					if (format != TEXTURE_ARGB32 && format != TEXTURE_PALETTE16_ALPHA)
						texel |= 0xff000000;
					a *= float(texel >> 24) / 255.0f;
					r *= float((texel >> 16) & 0xff) / 255.0f;
					g *= float((texel >> 8) & 0xff) / 255.0f;
					b *= float(texel & 0xff) / 255.0f;
				}
				uint32_t *pixel = bitmap_addr32(dest, y, x);
				// Without blending the colour replaces the old pixel and alpha has no say. With
				// alpha blending the new colour counts a and the old one 1 - a.
				const float keep = (blend == BLEND_NONE) ? 0.0f : 1.0f - a;
				const float give = (blend == BLEND_NONE) ? 1.0f : a;
				const auto mix = [&](int shift, float value) {
					// Reads the old channel, mixes, stops at 1 and rounds to the nearest step.
					// White at alpha 0.5 over black gives 127.5, which becomes 128.
					const float old = float((*pixel >> shift) & 0xff) / 255.0f;
					return uint32_t(std::lround(std::fmin(1.0f, value * give + old * keep) * 255.0f)) << shift;
				};
				EXPECT_TRUE(blend == BLEND_NONE || blend == BLEND_ALPHA);
				*pixel = 0xff000000 | mix(16, r) | mix(8, g) | mix(0, b);
			}
	}
}

} // namespace

TEST_F(target_test, a_snapshot_of_a_palette_screen_matches_its_golden_image)
{
	start_machine_of(&snapshot_driver, 16);
	machine->voxa_data->phase = MACHINE_PHASE_RUNNING;
	// Each bit of the pen number adds its own part to the colour, so the 16 colours all differ and
	// a wrong pen cannot pass for the right one.
	for (uint32_t i = 0; i < 16; i++)
		palette_set_entry_color(machine->palette, i,
		                        0xff000000 | ((i & 1) ? 0xff0000 : 0) | ((i & 2) ? 0x00c000 : 0) | ((i & 4) ? 0x0000a0 : 0) |
		                            ((i & 8) ? 0x303030 : 0));
	// bands, a frame and a diagonal
	bitmap_t *screenbitmap = bitmap_create(352, 296, BITMAP_FORMAT_INDEXED16);
	for (int y = 0; y < 296; y++)
		for (int x = 0; x < 352; x++)
		{
			// Bands of 22 columns and 37 rows fit the size exactly, 16 across and 8 down, and move
			// on by one pen from row to row, so a shift in either direction changes the picture.
			uint16_t pen = uint16_t((x / 22 + y / 37) % 16);
			// The outermost pixels show whether an edge is cut off. The diagonal, two pixels wide
			// where x - y is 40 or 41, shows any scaling or slanting.
			if (x == 0 || y == 0 || x == 351 || y == 295 || (x - y) / 2 == 20)
				pen = 15;
			*bitmap_addr16(screenbitmap, y, x) = pen;
		}
	bitmaps.push_back(screenbitmap);
	render_texture *screentex = render_texture_alloc(nullptr, nullptr);
	textures.push_back(screentex);
	const rectangle visible = { 0, 352, 0, 296 };
	render_texture_set_bitmap(screentex, screenbitmap, &visible, TEXTURE_PALETTE16, machine->palette);
	render_container_add_quad(screen(), 0, 0, 1, 1, 0xffffffff, screentex, PRIM_SCREEN_TEXTURE);

	render_target *snap = with_layout("<voxalayout version=\"2\"><view name=\"s0\"><screen index=\"0\">"
	                                  "<bounds left=\"0\" top=\"0\" right=\"1\" bottom=\"1\"/></screen></view></voxalayout>",
	                                  TARGET_HIDDEN | TARGET_ONE_LAYOUT_FILE);
	ASSERT_NE(snap, nullptr);
	render_target_set_layer_config(snap, 0);
	int32_t width, height;
	// The layout makes the screen a square of 1 x 1, yet the minimum size follows the screen's
	// pixels and comes out as 352 x 296. With bounds of that size each screen pixel meets one
	// pixel of the snapshot.
	render_target_get_minimum_size(snap, &width, &height);
	ASSERT_EQ(std::make_pair(width, height), std::make_pair(352, 296));
	render_target_set_bounds(snap, width, height, 0.0f);

	bitmap_t *shot = bitmap_create(width, height, BITMAP_FORMAT_ARGB32);
	bitmaps.push_back(shot);
	// This grey is none of the palette's colours, so a pixel the list does not reach counts as
	// wrong below.
	bitmap_fill_rect(shot, nullptr, 0xff808080);
	primitive_list *list = render_target_get_primitives(snap);
	// Keeps the list from being rebuilt while it is drawn.
	osd_lock_enter(list->lock);
	rasterise(list, shot);
	osd_lock_leave(list->lock);

	// every pixel is the screen's pen through the palette
	int wrong = 0;
	// Counts the mismatches and checks the sum once, so a shifted picture gives one failure and
	// not a hundred thousand. This compares with the source itself; the golden image after it also
	// guards the pattern and the palette.
	for (int y = 0; y < 296; y++)
		for (int x = 0; x < 352; x++)
			wrong += *bitmap_addr32(shot, y, x) != palette_get_entry_color(machine->palette, *bitmap_addr16(screenbitmap, y, x));
	EXPECT_EQ(wrong, 0);
	rendtest::expect_golden(shot, "snapshot_352x296");
}
