// palette.cpp - palette objects, colour groups and dirty tracking for clients.
#include "palette.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

// One collection of changes: a bitmap plus the lowest and highest index marked in it. It is empty
// when maxdirty is below mindirty, and set bits never lie outside the range, which is what lets a
// clear touch only the words the range covers.
struct dirty_state
{
	uint32_t *dirty;                     // one bit per adjusted colour
	int32_t   mindirty;
	int32_t   maxdirty;
};

// A listener on one palette. It owns two bitmaps that trade places, so the one handed to the
// caller stays still while new changes land in the other.
struct palette_client
{
	// Link in the palette's client_list. The list itself holds no references; each client instead
	// holds one on the palette.
	palette_client *next;
	palette_obj    *palette;
	dirty_state     live;                // collecting changes
	dirty_state     previous;            // handed out by the last call
};

// Setters change an input (raw colour, contrast, brightness, gamma) and then recompute the
// affected adjusted colours at once, so both adjusted arrays are current whenever a setter has
// returned. The sizes are fixed at creation and the arrays are never reallocated.
struct palette_obj
{
	uint32_t        refcount;
	uint32_t        numcolors;
	uint32_t        numgroups;

	float           brightness;          // stored as (factor - 1) * 256
	float           contrast;
	float           gamma;
	uint8_t         gamma_map[256];

	rgb_t          *entry_color;         // numcolors raw colours
	float          *entry_contrast;      // numcolors factors

	rgb_t          *adjusted_color;      // numcolors * numgroups + 2
	rgb15_t        *adjusted_rgb15;      // numcolors * numgroups + 2

	float          *group_bright;        // numgroups offsets
	float          *group_contrast;      // numgroups factors

	palette_client *client_list;
};

static const rgb_t BLACK = 0xff000000;
static const rgb_t WHITE = 0xffffffff;

static inline uint32_t total_colors(const palette_obj *palette)
{
	return palette->numcolors * palette->numgroups;
}

// Keeps the top five bits of each component and drops alpha: 0xffff8040 gives 31, 16 and 8, packed
// as 0x7e08.
static inline rgb15_t rgb_to_rgb15(rgb_t rgb)
{
	return rgb15_t((((rgb >> 19) & 0x1f) << 10) | (((rgb >> 11) & 0x1f) << 5) | ((rgb >> 3) & 0x1f));
}

// Gamma is looked up first, then contrast scales the result and brightness shifts it. With an
// identity gamma map, component 100, factor 1.5 and offset 64 give 214.
static inline uint32_t adjust_component(const palette_obj *palette, uint32_t component, double factor, double offset)
{
	double value = factor * palette->gamma_map[component] + offset;
	// clamp first so the conversion cannot overflow; truncation toward zero;
	// the negated test also sends NaN (a NaN contrast or brightness) to 0
	if (!(value > 0.0))
		return 0;
	if (value >= 255.0)
		return 255;
	return uint32_t(int32_t(value));
}

// Also cleans up a half-built palette, since free accepts null. It does not visit client_list:
// clients hold references, so the list is expected to be empty by the time the count reaches zero.
static void palette_free(palette_obj *palette)
{
	free(palette->entry_color);
	free(palette->entry_contrast);
	free(palette->adjusted_color);
	free(palette->adjusted_rgb15);
	free(palette->group_bright);
	free(palette->group_contrast);
	free(palette);
}

// The one place where adjusted colours are recomputed and clients told. It does no range checks,
// so callers must pass a valid group and index.
static void update_adjusted_entry(palette_obj *palette, uint32_t group, uint32_t index)
{
	// Group and global brightness add up as offsets, while the three contrasts multiply.
	const double offset = double(palette->group_bright[group]) + double(palette->brightness);
	const double factor = double(palette->group_contrast[group]) * double(palette->entry_contrast[index]) * double(palette->contrast);
	const rgb_t raw = palette->entry_color[index];

	// Alpha is carried over from the raw colour; only the three colour components are adjusted.
	const rgb_t adjusted = (raw & 0xff000000)
		| (adjust_component(palette, (raw >> 16) & 0xff, factor, offset) << 16)
		| (adjust_component(palette, (raw >> 8) & 0xff, factor, offset) << 8)
		| adjust_component(palette, raw & 0xff, factor, offset);

	const uint32_t finalindex = group * palette->numcolors + index;
	// An unchanged result marks nothing dirty, so a setting change that clamping or truncation
	// hides costs clients no redraw. The 15-bit copy is derived from the same value and needs no
	// update either.
	if (palette->adjusted_color[finalindex] == adjusted)
		return;

	palette->adjusted_color[finalindex] = adjusted;
	palette->adjusted_rgb15[finalindex] = rgb_to_rgb15(adjusted);

	for (palette_client *client = palette->client_list; client != nullptr; client = client->next)
	{
		dirty_state &live = client->live;
		// With 16 colours per group, entry 5 of group 2 has index 37, which is bit 5 of word 1.
		live.dirty[finalindex / 32] |= uint32_t(1) << (finalindex % 32);
		if (int32_t(finalindex) < live.mindirty)
			live.mindirty = int32_t(finalindex);
		if (int32_t(finalindex) > live.maxdirty)
			live.maxdirty = int32_t(finalindex);
	}
}

static void update_entry_all_groups(palette_obj *palette, uint32_t index)
{
	for (uint32_t group = 0; group < palette->numgroups; group++)
		update_adjusted_entry(palette, group, index);
}

static void update_group(palette_obj *palette, uint32_t group)
{
	for (uint32_t index = 0; index < palette->numcolors; index++)
		update_adjusted_entry(palette, group, index);
}

static void update_all(palette_obj *palette)
{
	for (uint32_t group = 0; group < palette->numgroups; group++)
		update_group(palette, group);
}

// Returns a palette holding one reference, owned by the caller, or null when the size is too large
// or memory runs out.
palette_obj *palette_create(uint32_t numcolors, uint32_t numgroups)
{
	// the adjusted arrays and the dirty bit indexes must fit 32 bits
	const uint64_t total = uint64_t(numcolors) * numgroups;
	// The limit also keeps each index within int32_t, as the dirty ranges need, and leaves room
	// for the two fixed entries.
	if (total > 0x7ffffff0)
		return nullptr;

	// Zeroed memory makes the array pointers null until they are assigned, so the failure path
	// below can free them all, and client_list starts empty.
	palette_obj *palette = static_cast<palette_obj *>(calloc(1, sizeof(*palette)));
	if (palette == nullptr)
		return nullptr;

	const size_t adjusted = size_t(total) + 2;
	// At least one element is requested because malloc(0) may return null, which would be taken
	// for a failure.
	palette->entry_color = static_cast<rgb_t *>(malloc(sizeof(rgb_t) * (numcolors ? numcolors : 1)));
	palette->entry_contrast = static_cast<float *>(malloc(sizeof(float) * (numcolors ? numcolors : 1)));
	palette->adjusted_color = static_cast<rgb_t *>(malloc(sizeof(rgb_t) * adjusted));
	palette->adjusted_rgb15 = static_cast<rgb15_t *>(malloc(sizeof(rgb15_t) * adjusted));
	palette->group_bright = static_cast<float *>(malloc(sizeof(float) * (numgroups ? numgroups : 1)));
	palette->group_contrast = static_cast<float *>(malloc(sizeof(float) * (numgroups ? numgroups : 1)));
	if (palette->entry_color == nullptr || palette->entry_contrast == nullptr || palette->adjusted_color == nullptr
		|| palette->adjusted_rgb15 == nullptr || palette->group_bright == nullptr || palette->group_contrast == nullptr)
	{
		palette_free(palette);
		return nullptr;
	}

	palette->refcount = 1;
	palette->numcolors = numcolors;
	palette->numgroups = numgroups;
	palette->brightness = 0.0f;
	palette->contrast = 1.0f;
	palette->gamma = 1.0f;
	for (int i = 0; i < 256; i++)
		palette->gamma_map[i] = uint8_t(i);

	for (uint32_t i = 0; i < numcolors; i++)
	{
		palette->entry_color[i] = BLACK;
		palette->entry_contrast[i] = 1.0f;
	}
	// Black raw colours under neutral settings adjust to black, so filling the arrays directly
	// matches what an update would compute. The fixed black entry is filled here too.
	for (size_t i = 0; i < adjusted; i++)
	{
		palette->adjusted_color[i] = BLACK;
		palette->adjusted_rgb15[i] = 0;
	}
	// Updates only reach indexes below the total, so the fixed entries keep their values whatever
	// the settings, and they have no dirty bits.
	palette->adjusted_color[total + 1] = WHITE;
	palette->adjusted_rgb15[total + 1] = 0x7fff;

	for (uint32_t i = 0; i < numgroups; i++)
	{
		palette->group_bright[i] = 0.0f;
		palette->group_contrast[i] = 1.0f;
	}
	return palette;
}

void palette_retain(palette_obj *palette)
{
	palette->refcount++;
}

// Dropping the last reference frees the palette at once, along with any array pointers obtained
// from it.
void palette_release(palette_obj *palette)
{
	if (--palette->refcount == 0)
		palette_free(palette);
}

uint32_t palette_get_num_colors(const palette_obj *palette) { return palette->numcolors; }
uint32_t palette_get_num_groups(const palette_obj *palette) { return palette->numgroups; }
uint32_t palette_get_max_index(const palette_obj *palette) { return total_colors(palette) + 2; }
uint32_t palette_get_black_entry(const palette_obj *palette) { return total_colors(palette); }
uint32_t palette_get_white_entry(const palette_obj *palette) { return total_colors(palette) + 1; }

// An index out of range is ignored. A new colour is recomputed in each group, because every group
// has its own adjusted copy.
void palette_set_entry_color(palette_obj *palette, uint32_t index, rgb_t rgb)
{
	if (index >= palette->numcolors || palette->entry_color[index] == rgb)
		return;
	palette->entry_color[index] = rgb;
	update_entry_all_groups(palette, index);
}

rgb_t palette_get_entry_color(const palette_obj *palette, uint32_t index)
{
	return (index < palette->numcolors) ? palette->entry_color[index] : BLACK;
}

void palette_set_entry_contrast(palette_obj *palette, uint32_t index, float contrast)
{
	if (index >= palette->numcolors || palette->entry_contrast[index] == contrast)
		return;
	palette->entry_contrast[index] = contrast;
	update_entry_all_groups(palette, index);
}

float palette_get_entry_contrast(const palette_obj *palette, uint32_t index)
{
	return (index < palette->numcolors) ? palette->entry_contrast[index] : 1.0f;
}

rgb_t palette_get_adjusted_color(const palette_obj *palette, uint32_t index)
{
	return (index < total_colors(palette)) ? palette->adjusted_color[index] : BLACK;
}

const rgb_t *palette_entry_list_raw(const palette_obj *palette) { return palette->entry_color; }
// Points at the live array, which changes in place with later setter calls and includes the two
// fixed entries; the raw list holds just the numcolors raw colours.
const rgb_t *palette_adjusted_colors(const palette_obj *palette) { return palette->adjusted_color; }
const rgb15_t *palette_adjusted_colors_rgb15(const palette_obj *palette) { return palette->adjusted_rgb15; }

void palette_update_adjusted_color(palette_obj *palette, uint32_t group, uint32_t index)
{
	if (group < palette->numgroups && index < palette->numcolors)
		update_adjusted_entry(palette, group, index);
}

void palette_set_group_brightness(palette_obj *palette, uint32_t group, float brightness)
{
	// Converted before the comparison because the stored value is the offset: 1.0 becomes 0, 1.5
	// becomes 128 and 0.5 becomes -128.
	brightness = (brightness - 1.0f) * 256.0f;
	if (group >= palette->numgroups || palette->group_bright[group] == brightness)
		return;
	palette->group_bright[group] = brightness;
	update_group(palette, group);
}

void palette_set_group_contrast(palette_obj *palette, uint32_t group, float contrast)
{
	if (group >= palette->numgroups || palette->group_contrast[group] == contrast)
		return;
	palette->group_contrast[group] = contrast;
	update_group(palette, group);
}

void palette_set_brightness(palette_obj *palette, float brightness)
{
	brightness = (brightness - 1.0f) * 256.0f;
	if (palette->brightness == brightness)
		return;
	palette->brightness = brightness;
	update_all(palette);
}

void palette_set_contrast(palette_obj *palette, float contrast)
{
	if (palette->contrast == contrast)
		return;
	palette->contrast = contrast;
	update_all(palette);
}

// Rebuilds the lookup table once, so that adjusting a colour needs no call to pow, then recomputes
// each colour.
void palette_set_gamma(palette_obj *palette, float gamma)
{
	if (palette->gamma == gamma)
		return;
	palette->gamma = gamma;

	// The exponent is the inverse, so a gamma above 1 lifts the middle tones: at 2.0, component 64
	// maps to 127.
	const float exponent = 1.0f / gamma;
	for (int i = 0; i < 256; i++)
	{
		const float base = float(i) * (1.0f / 255.0f);
		const float power = float(pow(double(base), double(exponent)));
		const float value = power * 255.0f;
		// the negated test also sends NaN to 0
		int mapped = !(value >= 0.0f) ? 0 : (value >= 255.0f) ? 255 : int(value);
		palette->gamma_map[i] = uint8_t(mapped);
	}
	update_all(palette);
}

// Works in two passes: the first finds the luminance range of the raw colours, the second rewrites
// them. The range must be complete before any colour changes.
void palette_normalize_range(palette_obj *palette, uint32_t start, uint32_t end, int lum_min, int lum_max)
{
	// Without this test, numcolors - 1 would wrap round and the clamp of end would have no effect.
	if (palette->numcolors == 0)
		return;
	if (end > palette->numcolors - 1)
		end = palette->numcolors - 1;
	if (start > end)
		return;

	// Luminance is kept in thousandths, as the weights sum to 1000; 255000 is therefore the
	// largest possible value and a valid start for the minimum.
	int32_t ymin = 255000, ymax = 0;
	for (uint32_t index = start; index <= end; index++)
	{
		const rgb_t rgb = palette->entry_color[index];
		const int32_t y = 299 * int32_t((rgb >> 16) & 0xff) + 587 * int32_t((rgb >> 8) & 0xff) + 114 * int32_t(rgb & 0xff);
		if (y < ymin)
			ymin = y;
		if (y > ymax)
			ymax = y;
	}

	// Rounds thousandths to the nearest whole level: 50500 becomes 51.
	if (lum_min < 0)
		lum_min = (ymin + 500) / 1000;
	if (lum_max < 0)
		lum_max = (ymax + 500) / 1000;

	for (uint32_t index = start; index <= end; index++)
	{
		const rgb_t rgb = palette->entry_color[index];
		const int32_t r = (rgb >> 16) & 0xff, g = (rgb >> 8) & 0xff, b = rgb & 0xff;
		const int32_t y = 299 * r + 587 * g + 114 * b;
		// Black has no hue to scale and would divide by zero below, so it stays black whatever
		// lum_min is.
		if (y == 0)
		{
			palette_set_entry_color(palette, index, BLACK);
			continue;
		}

		// a range of one luminance has no spread to stretch: it goes to the lowest target
		const int32_t target = (ymax == ymin) ? lum_min
			: lum_min + int32_t(int64_t(y - ymin) * (lum_max - lum_min + 1) / (ymax - ymin));
		// All three components are scaled by target over luminance, which keeps the hue. For greys
		// 50 to 150 stretched to 0..99, grey 100 gets target 50 and becomes 50.
		int64_t comp[3] = { r, g, b };
		for (int64_t &c : comp)
		{
			c = c * 1000 * target / y;
			// A saturated colour can hit the ceiling and fall short of its target: pure blue 255
			// at target 100 would need 877.
			c = (c < 0) ? 0 : (c > 255) ? 255 : c;
		}
		// Going through the setter refreshes the adjusted colours and marks them for clients. The
		// result is made opaque.
		palette_set_entry_color(palette, index, 0xff000000 | rgb_t(comp[0] << 16) | rgb_t(comp[1] << 8) | rgb_t(comp[2]));
	}
}

palette_client *palette_client_create(palette_obj *palette)
{
	const uint32_t total = total_colors(palette);
	// Rounds up to whole words: 33 colours need 2.
	const size_t words = (size_t(total) + 31) / 32;

	palette_client *client = static_cast<palette_client *>(calloc(1, sizeof(*client)));
	if (client == nullptr)
		return nullptr;
	client->live.dirty = static_cast<uint32_t *>(malloc(sizeof(uint32_t) * (words ? words : 1)));
	client->previous.dirty = static_cast<uint32_t *>(malloc(sizeof(uint32_t) * (words ? words : 1)));
	if (client->live.dirty == nullptr || client->previous.dirty == nullptr)
	{
		free(client->live.dirty);
		free(client->previous.dirty);
		free(client);
		return nullptr;
	}

	// everything starts dirty, with the bits past the last colour clear
	for (dirty_state *state : { &client->live, &client->previous })
	{
		memset(state->dirty, 0xff, sizeof(uint32_t) * words);
		// For 40 colours the second word keeps its low 8 bits. A multiple of 32 must skip this,
		// since the mask would be 0 and wipe a full word.
		if (total % 32 != 0)
			state->dirty[words - 1] &= (uint32_t(1) << (total % 32)) - 1;
		state->mindirty = 0;
		state->maxdirty = int32_t(total) - 1;
	}

	// The palette is touched only after all allocations have succeeded, so a failure leaves
	// neither a reference nor a list entry behind.
	palette_retain(palette);
	client->palette = palette;
	client->next = palette->client_list;
	palette->client_list = client;
	return client;
}

// The client is unlinked before its reference is dropped, because that release may free the
// palette and its list head.
void palette_client_destroy(palette_client *client)
{
	palette_obj *palette = client->palette;
	for (palette_client **link = &palette->client_list; *link != nullptr; link = &(*link)->next)
		if (*link == client)
		{
			*link = client->next;
			break;
		}
	free(client->live.dirty);
	free(client->previous.dirty);
	free(client);
	palette_release(palette);
}

// Adds no reference; a caller that keeps the pointer beyond the client's life needs
// palette_retain.
palette_obj *palette_client_get_palette(palette_client *client)
{
	return client->palette;
}

const uint32_t *palette_client_get_dirty_list(palette_client *client, uint32_t *mindirty, uint32_t *maxdirty)
{
	// The range is written even when null is returned; it is then an empty one, with the maximum
	// below the minimum.
	if (mindirty != nullptr)
		*mindirty = uint32_t(client->live.mindirty);
	if (maxdirty != nullptr)
		*maxdirty = uint32_t(client->live.maxdirty);
	if (client->live.maxdirty < client->live.mindirty)
		return nullptr;

	// hand out what was collected; collect into the other bitmap from now on
	dirty_state collected = client->live;
	// The bitmap handed out by the previous successful call becomes the collector and is cleared
	// below, which is why that earlier pointer stops being valid. A call that returns null swaps
	// nothing.
	client->live = client->previous;
	client->previous = collected;

	dirty_state &live = client->live;
	if (live.maxdirty >= live.mindirty)
	{
		// The old range bounds the set bits, so only its words are cleared: a range of 40 to 70
		// clears words 1 and 2.
		const uint32_t first = uint32_t(live.mindirty) / 32, last = uint32_t(live.maxdirty) / 32;
		memset(live.dirty + first, 0, sizeof(uint32_t) * (last - first + 1));
	}
	// The minimum starts past the last index and the maximum at 0, so the first change sets both
	// correctly. With no colours the maximum must be -1 for the range to read as empty.
	live.mindirty = int32_t(total_colors(client->palette));
	live.maxdirty = (live.mindirty != 0) ? 0 : -1;
	return client->previous.dirty;
}
