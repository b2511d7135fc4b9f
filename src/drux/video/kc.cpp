// kc.cpp - the KC 85 screen: 40 columns of 8-pixel cells over 256 lines,
// each cell with a colour byte. Blink changes are recorded with their
// cycle in the event list while the frame runs; the update draws the whole
// frame in one pass of a timing model of the video circuit (horizontal
// states of 1, 70, 1, 38 cycles against lines of 112, vertical states of
// 897, 28717, 897, 4487), replaying the events at their cycles.
#include "drux/drivers/kc.h"

#include "drux/devices/druxram.h"
#include "drux/eventlst.h"
#include "emu/cpuintrf.h"
#include "emu/respool.h"
#include "emu/video.h"
#include "lib/util/palette.h"

namespace {

// Holds the blink mask and data pointers that drawing shares. A blink edge flips a flip-flop and
// records an event; the screen update then picks a fetch routine and its two memory bases and
// walks a renderer through the frame. Each recorded event first runs the renderer up to its time
// and only then changes blink_value, so earlier cells keep the old phase. The mask carries over
// from frame to frame, while the renderer starts afresh and the event list is emptied after each
// replay.
int32_t blink_value;   // 0 or 80h, from the last event replayed

typedef void (*fetch_func)(int column, int line, uint8_t *pixels, uint8_t *colour);

const uint8_t *fetch_pixels;
const uint8_t *fetch_colour;

void kc85_3_fetch(int column, int line, uint8_t *pixels, uint8_t *colour)
{
	const int y10 = line & 3, y32 = (line >> 2) & 3, y54 = (line >> 4) & 3, y76 = (line >> 6) & 3;
	if (column < 32)
	{
		*pixels = fetch_pixels[y10 * 128 + y32 * 32 + (line >> 4) * 512 + (column & 0x1f)];
		*colour = fetch_colour[(line >> 2) * 32 + (column & 0x1f)];
	}
	else
	{
		*pixels = fetch_pixels[0x2000 + y76 * 512 + y10 * 128 + y54 * 8 + y32 * 32 + (column & 7)];
		*colour = fetch_colour[0x800 + y76 * 128 + y32 * 32 + y54 * 8 + (column & 7)];
	}
}

// Memory runs down each column, 256 bytes a column, and every line of a cell has its own colour
// byte.
void kc85_4_fetch(int column, int line, uint8_t *pixels, uint8_t *colour)
{
	*pixels = fetch_pixels[column * 256 + line];
	*colour = fetch_colour[column * 256 + line];
}

// These add up to 110, so against 112-cycle lines the drawing window shifts by two cycles a line.
// All 40 cells still appear, because column counts cells drawn rather than time.
const int horizontal_cycles[4] = { 1, 70, 1, 38 };
const int vertical_cycles[4] = { 897, 28717, 897, 4487 };
constexpr int LINE_CYCLES = 112;
constexpr int FRAME_CYCLES = 35000;   // 1.75 MHz / 50 Hz

struct renderer
{
	bitmap_t *bitmap;
	fetch_func fetch;
	int column, line, x, y;
	int h_state, h_left, line_left;
	int v_state, v_left;
	int frame_left;

	// Draws one cell per cycle. Colour 0x9A gives background pen 18 and foreground pen 3; with
	// blink_value 0x80 its bit 7 turns the foreground into 18 too.
	void draw_cell()
	{
		if (column >= 40 || line >= 256)
			return;
		uint8_t pixels, colour;
		fetch(column, line, &pixels, &colour);
		const uint16_t background = uint16_t(16 + (colour & 7));
		const uint16_t foreground = (blink_value & colour) ? background : uint16_t((colour >> 3) & 0x0f);
		if (y >= 0 && y < bitmap->height)
		{
			uint16_t *row = bitmap_addr16(bitmap, y, 0);
			for (int i = 0; i < 8; i++)
				if (x + i >= 0 && x + i < bitmap->width)
					row[x + i] = (pixels & (0x80 >> i)) ? foreground : background;
		}
		column++;
		x += 8;
	}

	// Cycles of one line's drawing window; returns those past the line's end.
	int run_line(int m)
	{
		while (m != 0)
		{
			const int chunk = m < line_left ? m : line_left;
			for (int rest = chunk; rest != 0;)
			{
				const int part = h_left < rest ? h_left : rest;
				if (h_state == 1)
					for (int i = 0; i < part; i++)
						draw_cell();
				rest -= part;
				h_left -= part;
				if (h_left <= 0)
				{
					h_state = (h_state + 1) & 3;
					h_left += horizontal_cycles[h_state];
				}
			}
			line_left -= chunk;
			m -= chunk;
			if (line_left <= 0)
			{
				line_left = LINE_CYCLES;
				column = 0;
				x = 0;
				line++;
				y++;
				// Handing back the unused cycles lets run() check the vertical state before
				// another line starts: with 40 cycles left of a line, a step of 112 uses 40 and
				// returns 72.
				return m;
			}
		}
		return 0;
	}

	void run(int n)
	{
		while (n > 0)
		{
			const int step = n <= LINE_CYCLES ? n : LINE_CYCLES;
			const int used = v_state == 1 ? step - run_line(step) : step;
			v_left -= used;
			if (v_left <= 0)
			{
				v_state = (v_state + 1) & 3;
				// Adding keeps the overshoot: nine steps of 112 pass the first 897 cycles by 111,
				// so the next state lasts 28606.
				v_left += vertical_cycles[v_state];
			}
			n -= used;
		}
	}
};

// The position within the line is dropped, so blink events fall on line boundaries.
int32_t line_start_cycles(running_machine *machine)
{
	running_device *screen = machine->primary_screen;
	const attotime start =
	    attotime_multiply(video_screen_get_scan_period(screen), uint32_t(video_screen_get_vpos(screen)));
	return int32_t(cpu_attotime_to_cycles(machine->firstcpu, start));
}

void render_frame(running_machine *machine, bitmap_t *bitmap, fetch_func fetch)
{
	renderer r = {};
	r.bitmap = bitmap;
	r.fetch = fetch;
	r.h_state = 0;
	r.h_left = horizontal_cycles[0];
	r.line_left = LINE_CYCLES;
	r.v_state = 0;
	r.v_left = vertical_cycles[0];
	r.frame_left = FRAME_CYCLES;

	const EVENT_LIST_ITEM *events = event_list_get_list();
	const int count = events != nullptr ? event_list_get_count() : 0;
	int32_t previous = 0;
	for (int i = 0; i < count; i++)
	{
		// events past the frame's end take effect at its end
		int32_t time = events[i].Event_Time;
		if (time > FRAME_CYCLES)
			time = FRAME_CYCLES;
		// An event no later than the previous one runs nothing; it just replaces the blink value.
		if (time > previous)
		{
			r.run(time - previous);
			r.frame_left -= time - previous;
			previous = time;
		}
		blink_value = events[i].Event_Data;
	}
	if (r.frame_left > 0)
		r.run(r.frame_left);
	event_list_reset();
	// Must follow the replay, since it sets the base for the next frame's events.
	event_list_set_base_cycles(line_start_cycles(machine));
}

void video_start_common(running_machine *machine)
{
	blink_value = 0;
	event_list_init(machine, 30000);
}

} // anonymous namespace

void kc85_palette_init(running_machine *machine, const uint8_t *)
{
	// clang-format off
	static const rgb_t colours[24] = {
		0x000000, 0x0000d0, 0xd00000, 0xd000d0, 0x00d000, 0x00d0d0, 0xd0d000, 0xd0d0d0,   // foreground
		0x000000, 0x6000a0, 0xa06000, 0xa00060, 0x00a060, 0x0060a0, 0xa0a060, 0xd0d0d0,
		0x000000, 0x0000a0, 0xa00000, 0xa000a0, 0x00a000, 0x00a0a0, 0xa0a000, 0xa0a0a0,   // background
	};
	// clang-format on
	for (uint32_t i = 0; i < 24; i++)
		palette_set_entry_color(machine->palette, i, colours[i] | 0xff000000u);
}

void kc85_3_video_start(running_machine *machine)
{
	video_start_common(machine);
}

void kc85_4_video_start(running_machine *machine)
{
	video_start_common(machine);
	// Two screens 0x8000 apart, each with pixels first and colours 0x4000 above them.
	kc85.video_ram = resource_pool_alloc_array_clear<uint8_t>(machine, 0x10000, __FILE__, __LINE__);
	kc85.display = kc85.video_ram;
}

void kc85_video_select_screen(int screen)
{
	kc85.display = kc85.video_ram + 0x8000 * (screen & 1);
}

// Bit 2 picks the screen and bit 1 the colour plane, so 0x06 gives offset 0xC000.
uint8_t *kc85_video_plane(uint32_t port_84)
{
	return kc85.video_ram + ((port_84 & 0x04) ? 0x8000 : 0) + ((port_84 & 0x02) ? 0x4000 : 0);
}

void kc85_blink_w(running_device *device, int state)
{
	// each ZC/TO2 pulse toggles the blink flip-flop; its falling half changes nothing
	if (!(kc85.pio_data[1] & 0x80) || state == 0)
		return;
	kc85.blink_ff ^= 1;
	running_machine *machine = device->machine;
	event_list_record(machine, 0, kc85.blink_ff * 0x80, line_start_cycles(machine));
}

uint32_t kc85_3_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	uint8_t *ram = druxram_get_ptr(machine_find_device(screen->machine, RAM_DEFAULT_TAG));
	fetch_pixels = ram + 0x8000;
	fetch_colour = ram + 0xa800;
	render_frame(screen->machine, bitmap, kc85_3_fetch);
	return 0;
}

uint32_t kc85_4_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	fetch_pixels = kc85.display;
	fetch_colour = kc85.display + 0x4000;
	render_frame(screen->machine, bitmap, kc85_4_fetch);
	return 0;
}
