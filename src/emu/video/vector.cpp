// vector.cpp - the vector list, flicker and the lines of a frame.
#include "emu/video/vector.h"

#include "emu/machine.h"
#include "emu/render.h"
#include "emu/rendutil.h"
#include "emu/respool.h"
#include "emu/video.h"
#include "lib/util/options.h"

#include <cmath>

namespace {

// Allocated from the machine's pool by vector_start and null outside a run; vector_add_point and
// vector_add_clip test it before they write. vector_index counts the entries of the current frame
// and stays at or below MAX_POINTS - 1.
point *vector_list;
int    vector_index;

float beam_width;
float flicker;            // 0-100
int   flicker_correction; // flicker x 2.55, truncated

float option_float(const char *name, float defvalue)
{
	options_set *opts = get_core_options();
	return (opts != nullptr) ? options_get_float(opts, name) : defvalue;
}

bool option_bool(const char *name, bool defvalue)
{
	options_set *opts = get_core_options();
	return (opts != nullptr) ? options_get_bool(opts, name) != 0 : defvalue;
}

// Keeps the amount for the slider and the integer form vector_add_point multiplies by: 50 gives
// 127.
void set_flicker(float amount)
{
	flicker = amount;
	flicker_correction = int(double(amount) * 2.55);
}

// The entry to fill next; past the last one the spare slot, with a warning.
point *next_entry()
{
	// At index 9999 the increment is undone, so further entries overwrite slot 9999. The drawing
	// loop stops below vector_index and does not reach that slot.
	point *entry = &vector_list[vector_index];
	if (++vector_index > MAX_POINTS - 1)
	{
		vector_index = MAX_POINTS - 1;
		logerror("*** Warning! Vector list overflow!\n");
	}
	return entry;
}

// The pool owns the memory, so the pointer is dropped and not freed; points added later are
// ignored.
void vector_exit(running_machine *)
{
	vector_list = nullptr;
	vector_index = 0;
}

} // namespace

void vector_start(running_machine *machine)
{
	beam_width = option_float("beam", 1.0f);
	set_flicker(option_float("flicker", 0.0f));
	vector_index = 0;
	vector_list = resource_pool_alloc_array_clear<point>(machine, MAX_POINTS, __FILE__, __LINE__);
	add_exit_callback(machine, vector_exit);
}

void vector_add_point(running_machine *machine, int x, int y, uint32_t color, int intensity)
{
	if (vector_list == nullptr)
		return;
	if (intensity > 255)
		intensity = 255;
	// Beam moves keep intensity 0, or they would turn into visible lines; without flicker no
	// random number is drawn. With correction 127 and intensity 200, random 0 adds 49 and random
	// 255 takes off 50.
	if (intensity > 0 && flicker_correction != 0)
	{
		const int random = int(random_next(machine) & 0xff);
		const int64_t delta = int64_t(intensity) * flicker_correction * (128 - random);
		// rounded toward minus infinity
		intensity += int(delta >= 0 ? delta / 65536 : -((-delta + 65535) / 65536));
		if (intensity > 255)
			intensity = 255;
	}

	point *entry = next_entry();
	entry->x = x;
	entry->y = y;
	entry->col = color;
	entry->intensity = intensity;
	entry->status = VECTOR_POINT;
}

void vector_add_clip(int x1, int y1, int x2, int y2)
{
	if (vector_list == nullptr)
		return;
	// Colour and intensity keep what the slot held before, so a reader must test the status first.
	point *entry = next_entry();
	entry->x = x1;
	entry->y = y1;
	entry->arg1 = x2;
	entry->arg2 = y2;
	entry->status = VECTOR_CLIP;
}

void vector_clear_list()
{
	vector_index = 0;
}

uint32_t vector_screen_update(running_device *screen, bitmap_t *, const rectangle *)
{
	const uint32_t flags = prim_flag_blend(BLEND_ADD) | (option_bool("antialias", true) ? PRIM_ANTIALIAS : 0);
	const rectangle &visarea = *video_screen_get_visible_area(screen);
	// 16.16 pixels to 0-1, in double: they have more bits than a float holds;
	// a visible area one pixel wide or high maps everything onto its edge
	const double xoffs = 65536.0 * visarea.min_x, yoffs = 65536.0 * visarea.min_y;
	const double xspan = 65536.0 * (visarea.max_x - visarea.min_x);
	const double yspan = 65536.0 * (visarea.max_y - visarea.min_y);
	const auto normx = [&](int32_t v) { return (xspan > 0.0) ? float((v - xoffs) / xspan) : 0.0f; };
	const auto normy = [&](int32_t v) { return (yspan > 0.0) ? float((v - yoffs) / yspan) : 0.0f; };

	render_container *container = render_container_get_screen(screen);
	if (container == nullptr)
		return 0;
	render_container_empty(container);
	// A black backdrop over the whole screen, as the lines are blended additively onto what lies
	// beneath.
	render_container_add_quad(container, 0.0f, 0.0f, 1.0f, 1.0f, 0xff000000, nullptr, prim_flag_blend(BLEND_ALPHA));

	// Starts as the full screen on each update; a clip entry then holds for the points after it
	// until the next one.
	prim_bounds clip = { 0.0f, 0.0f, 1.0f, 1.0f };
	float lastx = 0.0f, lasty = 0.0f;
	for (int i = 0; i < vector_index; i++)
	{
		const point &entry = vector_list[i];
		if (entry.status == VECTOR_CLIP)
		{
			clip.x0 = std::fmax(normx(entry.x), 0.0f);
			clip.y0 = std::fmax(normy(entry.y), 0.0f);
			clip.x1 = std::fmin(normx(entry.arg1), 1.0f);
			clip.y1 = std::fmin(normy(entry.arg2), 1.0f);
			continue;
		}

		const float x = normx(entry.x), y = normy(entry.y);
		if (entry.intensity > 0)
		{
			prim_bounds line = { lastx, lasty, x, y };
			if (!render_clip_line(&line, &clip))
				render_container_add_line(container, line.x0, line.y0, line.x1, line.y1, beam_width * (1.0f / 512.0f),
				                          (uint32_t(entry.intensity) << 24) | (entry.col & 0xffffff), flags);
		}
		// The beam position moves on even when the line was clipped away or not drawn, because the
		// next line starts here.
		lastx = x;
		lasty = y;
	}
	return 0;
}

void vector_set_beam(float width)
{
	// Read when the lines are drawn, so it affects points already in the list; a new flicker
	// amount affects just the points added afterwards.
	beam_width = width;
}

float vector_get_beam()
{
	return beam_width;
}

void vector_set_flicker(float amount)
{
	set_flicker(amount);
}

float vector_get_flicker()
{
	return flicker;
}
