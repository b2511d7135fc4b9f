// spectrum.cpp - the ZX Spectrum picture and border.
//
// The picture is redrawn whole every frame: 192 rows of 32 cells, each cell
// one bitmap byte and its attribute. The border is four rectangles when its
// colour did not change during the frame (the common case); only with two
// or more changes is it painted line by line against the ULA's timing,
// splitting the lines where a change falls.
#include "drux/video/spectrum.h"

#include "drux/drivers/spectrum.h"
#include "drux/eventlst.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/logonce.h"
#include "emu/machine.h"
#include "emu/state.h"
#include "emu/video.h"
#include "lib/util/palette.h"

static int32_t curr_border_color = 0;
static int last_displayed_border_color = -1;
static log_once said;   // a machine's lines, cleared by its video start

enum { SAID_SKIPPED_FRAME_EVENTS };

void spectrum_border_set_color(int color)
{
	curr_border_color = color;
}

void spectrum_border_force_redraw()
{
	last_displayed_border_color = -1;
}

int spectrum_border_get_color()
{
	return curr_border_color;
}

int32_t spectrum_line_start_cycles(running_machine *machine)
{
	running_device *screen = machine->primary_screen;
	const attotime line_start =
	    attotime_multiply(video_screen_get_scan_period(screen), uint32_t(video_screen_get_vpos(screen)));
	return int32_t(cpu_attotime_to_cycles(machine->firstcpu, line_start));
}

/* ----- palette and start ----- */

void spectrum_palette_init(running_machine *machine, const uint8_t *)
{
	for (int pen = 0; pen < 16; pen++)
	{
		const uint32_t level = (pen & 8) ? 0xff : 0xbf;
		const uint32_t r = (pen & 2) ? level : 0;
		const uint32_t g = (pen & 4) ? level : 0;
		const uint32_t b = (pen & 1) ? level : 0;
		palette_set_entry_color(machine->palette, uint32_t(pen), 0xff000000u | (r << 16) | (g << 8) | b);
	}
}

// After a state load the border events logged before it belong to another
// time: the border is painted whole from the loaded colour.
static void spectrum_video_postload(running_machine *machine, void *)
{
	event_list_reset();
	event_list_set_base_cycles(spectrum_line_start_cycles(machine));
	spectrum_border_force_redraw();
}

static void video_start_common(running_machine *machine);

void spectrum_video_start(running_machine *machine)
{
	spectrum_state *state = spectrum_get_state(machine);
	state->retrace_cycles = 48;
	state->screen_location = state->video_ram;
	video_start_common(machine);
}

void spectrum_128_video_start(running_machine *machine)
{
	spectrum_get_state(machine)->retrace_cycles = 52;
	video_start_common(machine);
}

static void video_start_common(running_machine *machine)
{
	spectrum_state *state = spectrum_get_state(machine);
	state->frame_number = 0;
	state->flash_invert = 0;
	event_list_init(machine, 30000);
	said = log_once{};

	// what the screen shows besides the RAM: the border and the FLASH phase
	// clang-format off
	const struct { const char *name; int32_t *value; } saved[] = {
		{ "port_fe_data", &state->port_fe_data },
		{ "frame_number", &state->frame_number },
		{ "flash_invert", &state->flash_invert },
		{ "border_color", &curr_border_color },
	};
	// clang-format on
	for (const auto &item : saved)
		state_register_entry(machine, "spectrum", "video", 0, item.name, item.value, sizeof(int32_t), 1, __FILE__, __LINE__);
	state_register_postload_callback(machine, spectrum_video_postload, nullptr);
	// the border is one of the palette's colours
	state_require_range(machine, curr_border_color, 0, 15, "the spectrum's border colour");
	state_require_bool(machine, state->flash_invert, "the spectrum's FLASH phase");
	// the frames of the FLASH phase counted: at most the Timex's 30
	state_require_range(machine, state->frame_number, 0, 29, "the spectrum's FLASH frame");
}

/* ----- the picture ----- */

static void draw_picture(const spectrum_state *state, bitmap_t *bitmap)
{
	const uint8_t *screen = state->screen_location;
	const int flash = state->flash_invert;
	for (int i = 0; i < 192; i++)
	{
		const int y = (i & 0xc0) + (i & 7) * 8 + ((i >> 3) & 7);
		const uint8_t *pixels = screen + i * 32;
		const uint8_t *attrs = screen + 0x1800 + (y >> 3) * 32;
		uint16_t *dest = bitmap_addr16(bitmap, SPEC_TOP_BORDER + y, SPEC_LEFT_BORDER);
		for (int column = 0; column < 32; column++)
		{
			const int attr = attrs[column];
			const int bright = (attr >> 3) & 8;
			uint16_t ink = uint16_t((attr & 7) + bright);
			uint16_t paper = uint16_t(((attr >> 3) & 7) + bright);
			if (flash && (attr & 0x80))
			{
				const uint16_t t = ink;
				ink = paper;
				paper = t;
			}
			const int b = pixels[column];
			for (int bit = 0; bit < 8; bit++)
				*dest++ = (b & (0x80 >> bit)) ? ink : paper;
		}
	}
}

uint32_t spectrum_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	running_machine *machine = screen->machine;
	const spectrum_state *state = spectrum_get_state(machine);
	draw_picture(state, bitmap);
	spectrum_border_draw(machine, bitmap, 1, SPEC_TOP_BORDER, 192, 56, SPEC_LEFT_BORDER, 256, 48, 24, 128, 24,
	                     state->retrace_cycles, 200, SPECTRUM_BORDER_EVENT);
	return 0;
}

void spectrum_video_eof(running_machine *machine)
{
	spectrum_video_eof_flash(machine, 25);
}

void spectrum_video_eof_flash(running_machine *machine, int flash_frames)
{
	spectrum_state *state = spectrum_get_state(machine);
	if (++state->frame_number >= flash_frames)
	{
		state->frame_number = 0;
		state->flash_invert = !state->flash_invert;
	}

	// a skipped frame left its events behind
	const int count = event_list_get_count();
	if (count > 0)
	{
		curr_border_color = event_list_get_list()[count - 1].Event_Data;
		event_list_reset();
		event_list_set_base_cycles(spectrum_line_start_cycles(machine));
		// said once, not at every skipped frame
		logerror_once(said, SAID_SKIPPED_FRAME_EVENTS, "Event log reset in callback fn.\n");
	}
}

/* ----- the border ----- */

static void fill(bitmap_t *bitmap, int x0, int x1, int y0, int y1, uint32_t pen)
{
	if (x1 < x0 || y1 < y0)
		return;
	const rectangle rect = { x0, x1, y0, y1 };
	bitmap_fill_rect(bitmap, &rect, pen);
}

namespace {

// The matching events of the list in order, with the colour they set.
struct border_walk
{
	const EVENT_LIST_ITEM *item;
	const EVENT_LIST_ITEM *end;
	int                    type;

	void skip()
	{
		while (item < end && item->Event_ID != type)
			item++;
	}
	bool before(int32_t time) const { return item < end && item->Event_Time < time; }
	bool at_most(int32_t time) const { return item < end && item->Event_Time <= time; }
	void apply()
	{
		curr_border_color = item->Event_Data;
		item++;
		skip();
	}
	void apply_through(int32_t time)
	{
		while (at_most(time))
			apply();
	}
};

} // namespace

void spectrum_border_draw(running_machine *machine, bitmap_t *bitmap, int full_refresh, int top_lines,
                          int screen_lines, int bottom_lines, int left_pixels, int screen_pixels, int right_pixels,
                          int left_cycles, int screen_cycles, int right_cycles, int retrace_cycles,
                          int vretrace_time, int event_type)
{
	const uint32_t *pens = machine->pens;
	const int width = left_pixels + screen_pixels + right_pixels;
	const int height = top_lines + screen_lines + bottom_lines;
	const int visible_cycles = left_cycles + screen_cycles + right_cycles;
	const int line_cycles = visible_cycles + retrace_cycles;

	const EVENT_LIST_ITEM *list = event_list_get_list();
	const int count = (list != nullptr) ? event_list_get_count() : 0;
	border_walk walk = { list, list + count, event_type };
	walk.skip();

	int matching = 0;
	for (int i = 0; i < count && matching < 2; i++)
		if (list[i].Event_ID == event_type)
			matching++;

	if (matching < 2)
	{
		if (matching == 1)
			curr_border_color = walk.item->Event_Data;
		if (full_refresh || curr_border_color != last_displayed_border_color)
		{
			const uint32_t pen = pens[curr_border_color];
			fill(bitmap, 0, width - 1, 0, top_lines - 1, pen);
			fill(bitmap, 0, left_pixels - 1, top_lines, top_lines + screen_lines - 1, pen);
			fill(bitmap, left_pixels + screen_pixels, width - 1, top_lines, top_lines + screen_lines - 1, pen);
			fill(bitmap, 0, width - 1, top_lines + screen_lines, height - 1, pen);
			last_displayed_border_color = curr_border_color;
		}
	}
	else
	{
		walk.apply_through(vretrace_time);
		int32_t start = vretrace_time;

		// paints x0..last_x of row y, split at the events before window_end
		auto split = [&](int y, int x0, int last_x, int32_t window_end, auto position) {
			while (walk.before(window_end))
			{
				const int x = position(walk.item->Event_Time);
				fill(bitmap, x0, x - 1, y, y, pens[curr_border_color]);
				walk.apply();
				x0 = x;
			}
			fill(bitmap, x0, last_x, y, y, pens[curr_border_color]);
		};
		auto next_line = [&]() {
			start += line_cycles;
			walk.apply_through(start);   // changes during the retrace
		};
		auto full_line = [&](int y) {
			split(y, 0, width - 1, start + visible_cycles,
			      [&](int32_t t) { return int(float(t - start) * float(width) / float(visible_cycles)); });
			next_line();
		};

		for (int y = 0; y < top_lines; y++)
			full_line(y);

		for (int y = top_lines; y < top_lines + screen_lines; y++)
		{
			split(y, 0, left_pixels - 1, start + left_cycles,
			      [&](int32_t t) { return int(float(t - start) * float(left_pixels) / float(left_cycles)); });
			walk.apply_through(start + left_cycles + screen_cycles);   // changes while the picture is drawn
			split(y, left_pixels + screen_pixels, width - 1, start + visible_cycles, [&](int32_t t) {
				return left_pixels + screen_pixels +
				       int(float(t - start - left_cycles - screen_cycles) * float(right_pixels) / float(right_cycles));
			});
			next_line();
		}

		for (int y = top_lines + screen_lines; y < height; y++)
			full_line(y);

		while (walk.item < walk.end)
			walk.apply();
		last_displayed_border_color = -1;
	}

	event_list_reset();
	event_list_set_base_cycles(spectrum_line_start_cycles(machine));
}
