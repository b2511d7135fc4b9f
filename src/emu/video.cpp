// video.cpp - screens and beam timing, the frame update, throttling and
// frame skipping, video start-up and exit.
//
// Beam positions come from the time since the current VBLANK began, d, in
// attoseconds: VBLANK starts right after the last visible line, so line
// visarea.max_y + 1 begins at d = 0. Positions are rounded to the nearest
// half pixel; a position reached within the last half pixel counts as passed.
#include "emu/video.h"

#include "emu/crsshair.h"
#include "emu/debugint/debugint.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/fileio.h"
#include "emu/info.h"
#include "emu/input.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/pending.h"
#include "emu/ui.h"
#include "emu/render.h"
#include "emu/rendersw.h"
#include "emu/respool.h"
#include "emu/runloop.h"
#include "emu/state.h"
#include "lib/util/aviio.h"
#include "lib/util/options.h"
#include "lib/util/palette.h"
#include "lib/util/png.h"
#include "osd/osdcore.h"
#include "osd/osdsync.h"
#include "osd/windows/wininput.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <strings.h>

namespace {

const attoseconds_t DEFAULT_FRAME_PERIOD = ATTOSECONDS_PER_SECOND / 60;

/* ----- the running screen ----- */

// The device's state block, zero-filled when the device is created.
struct screen_state
{
	int32_t                   width, height;
	rectangle                 visarea;
	render_texture *          texture[2];
	bitmap_t *                bitmap[2];
	bitmap_t *                burnin;
	uint8_t                   curbitmap;      // drawn by partial updates
	uint8_t                   curtexture;     // shown
	int32_t                   texture_format;
	uint8_t                   changed;        // drawn into since the last frame end
	int32_t                   last_partial_scan;
	attoseconds_t             frame_period;
	attoseconds_t             scantime;
	attoseconds_t             pixeltime;
	attoseconds_t             vblank_period;
	attotime                  vblank_start_time;
	attotime                  vblank_end_time;
	emu_timer *               vblank_begin_timer;
	emu_timer *               vblank_end_timer;
	emu_timer *               scanline0_timer;
	emu_timer *               scanline_timer;
	emu_timer *               qframe_timer;
	uint64_t                  frame_number;
	vblank_state_changed_func vblank_callback[MAX_VBLANK_CALLBACKS];
	void *                    vblank_callback_param[MAX_VBLANK_CALLBACKS];
};

/* ----- the process-wide pacing state ----- */

// When a movie's next frame is due; each format keeps its own.
struct movie_clock
{
	attotime period;
	attotime next_frame_time;
	uint32_t frame;                      // frames written since the start
};

struct video_global
{
	emu_timer *   screenless_frame_timer;
	osd_ticks_t   throttle_last_ticks;
	attotime      throttle_realtime;
	attotime      throttle_emutime;
	uint32_t      throttle_history;      // newest frame in bit 0: emulated time ran ahead
	osd_ticks_t   speed_last_realtime;   // 0: not measured yet
	attotime      speed_last_emutime;
	double        speed_percent;
	uint32_t      partial_updates_this_frame;
	uint32_t      overall_real_seconds;
	osd_ticks_t   overall_real_ticks;
	attotime      overall_emutime;
	uint32_t      overall_valid_counter;
	uint8_t       throttle;
	uint8_t       fastforward;
	uint32_t      seconds_to_run;
	uint8_t       auto_frameskip;
	uint32_t      speed;                 // percent
	uint8_t       empty_skip_count;
	uint8_t       frameskip_level;
	uint8_t       frameskip_counter;
	int8_t        frameskip_adjust;
	uint8_t       skipping_this_frame;
	osd_ticks_t   average_oversleep;     // thousandths of the requested sleep
	render_target *snap_target;
	bitmap_t *    snap_bitmap;
	uint8_t       snap_native;
	int32_t       snap_width, snap_height;
	voxa_file *   mng_file;              // open MNG movie
	avi_file *    avi;                   // open AVI movie
	movie_clock   mng_clock, avi_clock;  // each movie gets every frame due
	std::string   avi_name;              // the open AVI movie's path
};

video_global global;
char speed_text[1024];

// Row n skips n of every 12 frames; row 11 only while fast-forwarding.
// clang-format off
constexpr uint8_t skiptable[FRAMESKIP_LEVELS][FRAMESKIP_LEVELS] = {
	// 0  1  2  3  4  5  6  7  8  9 10 11
	{ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 },   // 0
	{ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 },   // 1
	{ 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1 },   // 2
	{ 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1 },   // 3
	{ 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1 },   // 4
	{ 0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 0, 1 },   // 5
	{ 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1 },   // 6
	{ 0, 1, 0, 1, 1, 0, 1, 0, 1, 1, 0, 1 },   // 7
	{ 0, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1 },   // 8
	{ 0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1 },   // 9
	{ 0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1 },   // 10
	{ 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 }    // 11
};
// clang-format on

constexpr int skipped_in_row(int row)
{
	int count = 0;
	for (int col = 0; col < FRAMESKIP_LEVELS; col++)
		count += skiptable[row][col];
	return count;
}
static_assert(skipped_in_row(0) == 0 && skipped_in_row(5) == 5 && skipped_in_row(10) == 10 &&
              skipped_in_row(11) == 11, "row n skips n frames");

// Views s0 to s7, each one screen alone at its own aspect.
const char native_snapshot_layout[] =
	"<?xml version=\"1.0\"?>\n"
	"<voxalayout version=\"2\">\n"
	"\t<view name=\"s0\"><screen index=\"0\"><bounds left=\"0\" top=\"0\" right=\"1\" bottom=\"1\" /></screen></view>\n"
	"\t<view name=\"s1\"><screen index=\"1\"><bounds left=\"0\" top=\"0\" right=\"1\" bottom=\"1\" /></screen></view>\n"
	"\t<view name=\"s2\"><screen index=\"2\"><bounds left=\"0\" top=\"0\" right=\"1\" bottom=\"1\" /></screen></view>\n"
	"\t<view name=\"s3\"><screen index=\"3\"><bounds left=\"0\" top=\"0\" right=\"1\" bottom=\"1\" /></screen></view>\n"
	"\t<view name=\"s4\"><screen index=\"4\"><bounds left=\"0\" top=\"0\" right=\"1\" bottom=\"1\" /></screen></view>\n"
	"\t<view name=\"s5\"><screen index=\"5\"><bounds left=\"0\" top=\"0\" right=\"1\" bottom=\"1\" /></screen></view>\n"
	"\t<view name=\"s6\"><screen index=\"6\"><bounds left=\"0\" top=\"0\" right=\"1\" bottom=\"1\" /></screen></view>\n"
	"\t<view name=\"s7\"><screen index=\"7\"><bounds left=\"0\" top=\"0\" right=\"1\" bottom=\"1\" /></screen></view>\n"
	"</voxalayout>\n";

/* ----- helpers ----- */

// The attoseconds of a time difference, saturated to one second either way.
attoseconds_t attotime_to_attoseconds_saturated(attotime t)
{
	if (t.seconds == 0)
		return t.attoseconds;
	if (t.seconds == -1)
		return t.attoseconds - ATTOSECONDS_PER_SECOND;
	return (t.seconds > 0) ? ATTOSECONDS_PER_SECOND : -ATTOSECONDS_PER_SECOND;
}

// A non-negative count of attoseconds as a time.
attotime attotime_from_attoseconds(attoseconds_t attoseconds)
{
	return attotime_make(seconds_t(attoseconds / ATTOSECONDS_PER_SECOND), attoseconds % ATTOSECONDS_PER_SECOND);
}

bool is_screen(const running_device *device)
{
	return device != nullptr && device->type == video_screen_get_info;
}

screen_state *get_safe_token(running_device *screen)
{
	if (!is_screen(screen))
		fatal_error("%s is not a screen device", (screen != nullptr) ? dynstr_text(&screen->tag) : "(null)");
	return static_cast<screen_state *>(screen->token);
}

// A screen whose timing is set: it has started.
const screen_state *get_timed_token(running_device *screen)
{
	const screen_state *state = get_safe_token(screen);
	if (state->frame_period == 0)
		fatal_error("Screen '%s' has no timing yet: it has not started", dynstr_text(&screen->tag));
	return state;
}

const screen_config *get_config(const running_device *screen)
{
	return static_cast<const screen_config *>(screen->baseconfig->inline_config);
}

running_device *first_screen(running_machine *machine)
{
	return tagged_device_list_first(machine->devicelist, video_screen_get_info);
}

running_device *next_screen(running_device *screen)
{
	return tagged_device_list_next(screen, video_screen_get_info);
}

options_set *options()
{
	return get_core_options();
}

const char *option_text(const char *name)
{
	const char *text = options_get_string(options(), name);
	return (text != nullptr) ? text : "";
}

attoseconds_t time_since_vblank_start(running_machine *machine, const screen_state *state)
{
	return attotime_to_attoseconds_saturated(attotime_subtract(timer_current_time(machine), state->vblank_start_time));
}

bool effective_throttle(running_machine *machine)
{
	if (machine_is_paused(machine) || ui_is_menu_active())
		return true;
	if (global.fastforward)
		return false;
	return global.throttle != 0;
}

bool effective_autoframeskip(running_machine *machine)
{
	if (global.fastforward || machine_is_paused(machine))
		return false;
	return global.auto_frameskip != 0;
}

int effective_frameskip()
{
	return global.fastforward ? FRAMESKIP_LEVELS - 1 : global.frameskip_level;
}

/* ----- screen bitmaps ----- */

void free_screen_bitmaps(running_machine *machine, screen_state *state)
{
	for (int i = 0; i < 2; i++)
	{
		if (state->texture[i] != nullptr)
			render_texture_free(state->texture[i]);
		state->texture[i] = nullptr;
		if (state->bitmap[i] != nullptr)
			resource_pool_remove(machine, state->bitmap[i]);
		state->bitmap[i] = nullptr;
	}
}

// The pixels of src at the top left of dest, as large and of its format.
void copy_screen_pixels(bitmap_t *dest, const bitmap_t *src)
{
	const ptrdiff_t pixel = src->bpp / 8;
	for (int32_t y = 0; y < src->height; y++)
		std::memcpy(static_cast<uint8_t *>(dest->base) + y * dest->rowpixels * pixel,
		            static_cast<const uint8_t *>(src->base) + y * src->rowpixels * pixel, size_t(src->width * pixel));
}

// Bitmaps only grow: a smaller screen keeps the larger ones. A grown pair
// keeps its pictures and its textures, each showing the area it showed, so
// that the shown frame is the same until the next frame end.
void realloc_screen_bitmaps(running_device *screen)
{
	screen_state *state = get_safe_token(screen);
	const screen_config *config = get_config(screen);
	running_machine *machine = screen->machine;
	if (config->type == SCREEN_TYPE_VECTOR)
		return;
	if (state->bitmap[0] != nullptr && state->bitmap[0]->width >= state->width && state->bitmap[0]->height >= state->height)
		return;

	const int32_t width = (state->bitmap[0] != nullptr) ? std::max(state->bitmap[0]->width, state->width) : state->width;
	const int32_t height = (state->bitmap[0] != nullptr) ? std::max(state->bitmap[0]->height, state->height) : state->height;

	palette_obj *texpalette = nullptr;
	switch (config->format)
	{
		case BITMAP_FORMAT_INDEXED16: state->texture_format = TEXTURE_PALETTE16; texpalette = machine->palette; break;
		case BITMAP_FORMAT_RGB15:     state->texture_format = TEXTURE_RGB15; break;
		case BITMAP_FORMAT_RGB32:     state->texture_format = TEXTURE_RGB32; break;
		default:                      fatal_error("Invalid bitmap format!");
	}

	for (int i = 0; i < 2; i++)
	{
		bitmap_t *grown = resource_pool_alloc<bitmap_t>(machine, __FILE__, __LINE__, width, height,
		                                                bitmap_format(config->format));
		bitmap_set_palette(grown, machine->palette);
		bitmap_t *old = state->bitmap[i];
		if (old != nullptr)
			copy_screen_pixels(grown, old);
		state->bitmap[i] = grown;
		if (state->texture[i] == nullptr)
		{
			state->texture[i] = render_texture_alloc(nullptr, nullptr);
			render_texture_set_bitmap(state->texture[i], grown, &state->visarea, state->texture_format, texpalette);
		}
		else
		{
			const rectangle shown = state->texture[i]->sbounds;
			render_texture_set_bitmap(state->texture[i], grown, &shown, state->texture_format, texpalette);
		}
		if (old != nullptr)
			resource_pool_remove(machine, old);
	}
}

/* ----- the refresh-rate limit ----- */

void update_refresh_speed(running_machine *machine)
{
	options_set *opts = options();
	if (opts == nullptr || !options_get_bool(opts, "refreshspeed"))
		return;
	const float max_rate = render_get_max_update_rate();
	if (max_rate == 0)
		return;

	const uint32_t target_speed = uint32_t(options_get_float(opts, "speed") * 100 + 0.5);
	attoseconds_t min_period = 0;
	for (running_device *screen = first_screen(machine); screen != nullptr; screen = next_screen(screen))
	{
		const attoseconds_t period = get_safe_token(screen)->frame_period;
		if (screen->started && period != 0 && (min_period == 0 || period < min_period))
			min_period = period;
	}
	if (min_period == 0)
		min_period = ATTOSECONDS_PER_SECOND;

	const double game_rate = double(ATTOSECONDS_PER_SECOND) / double(min_period);
	const uint32_t adjusted = uint32_t(std::floor((max_rate - 0.25) * 100.0 / game_rate));
	const uint32_t new_speed = std::min(adjusted, target_speed);
	if (new_speed != global.speed)
	{
		channel_printf_verbose("Adjusting target speed to %d%% (hw=%.2fHz, game=%.2fHz, adjusted=%.2fHz)\n", int(new_speed),
		                       double(max_rate), game_rate,
		                       double(ATTOSECONDS_PER_SECOND) / (double(min_period) * 100.0 / double(new_speed)));
		global.speed = new_speed;
	}
}

/* ----- screen timers ----- */

void reset_partial_updates(running_device *screen)
{
	screen_state *state = get_safe_token(screen);
	state->last_partial_scan = 0;
	global.partial_updates_this_frame = 0;
	timer_arm_once(state->scanline0_timer, video_screen_get_time_until_pos(screen, 0, 0), 0);
}

void call_vblank_callbacks(running_device *screen, screen_state *state, int vblank_state)
{
	for (int i = 0; i < MAX_VBLANK_CALLBACKS && state->vblank_callback[i] != nullptr; i++)
		(*state->vblank_callback[i])(screen, state->vblank_callback_param[i], vblank_state);
}

TIMER_CALLBACK(vblank_end_callback)
{
	running_device *screen = static_cast<running_device *>(ptr);
	screen_state *state = get_safe_token(screen);
	(void)param;
	call_vblank_callbacks(screen, state, 0);
	if (screen == machine->primary_screen && (machine->config->video_attributes & VIDEO_UPDATE_AFTER_VBLANK))
		video_frame_update(machine, 0);
	state->frame_number++;
}

TIMER_CALLBACK(vblank_begin_callback)
{
	running_device *screen = static_cast<running_device *>(ptr);
	screen_state *state = get_safe_token(screen);
	const attotime now = timer_current_time(machine);

	state->vblank_start_time = now;
	state->vblank_end_time = attotime_add(now, attotime_from_attoseconds(state->vblank_period));
	call_vblank_callbacks(screen, state, 1);
	if (screen == machine->primary_screen && !(machine->config->video_attributes & VIDEO_UPDATE_AFTER_VBLANK))
		video_frame_update(machine, 0);

	timer_arm_once(state->vblank_begin_timer, video_screen_get_time_until_vblank_start(screen), 0);
	if (state->vblank_period == 0)
		vblank_end_callback(machine, ptr, param);
	else
		timer_arm_once(state->vblank_end_timer, video_screen_get_time_until_vblank_end(screen), 0);
}

TIMER_CALLBACK(scanline0_callback)
{
	(void)machine;
	(void)param;
	reset_partial_updates(static_cast<running_device *>(ptr));
}

TIMER_CALLBACK(scanline_update_callback)
{
	running_device *screen = static_cast<running_device *>(ptr);
	screen_state *state = get_safe_token(screen);
	(void)machine;
	video_screen_update_partial(screen, param);
	int32_t next = param + 1;
	if (next > state->visarea.max_y)
		next = state->visarea.min_y;
	timer_arm_once(state->scanline_timer, video_screen_get_time_until_pos(screen, next, 0), next);
}

// Polls input at scanline 0 (parameter 0) and mid-frame (parameter 1).
TIMER_CALLBACK(qframe_callback)
{
	running_device *screen = static_cast<running_device *>(ptr);
	screen_state *state = get_safe_token(screen);

	wininput_poll_devices(machine);
	if (!machine_is_paused(machine))
		input_port_frame(machine);
	input_frame_update(machine);

	int32_t next = param + 1;
	int32_t scanline = (state->height / 2) * next;
	if (next == 2)
		next = scanline = 0;
	timer_arm_once(state->qframe_timer, video_screen_get_time_until_pos(screen, scanline, 0), next);
}

/* ----- device routines ----- */

// The largest screen a state may ask bitmaps for (a vector screen has
// none): 16384 on a side, 16M pixels.
const int32_t MAX_LOADED_SCREEN_SIDE = 16384;
const int64_t MAX_LOADED_SCREEN_PIXELS = int64_t(1) << 24;

// What video_screen_configure takes, for the loaded size, visible area and
// timing, and times the scheduler can hold; the bitmaps then grow to the
// loaded size.
void video_screen_check(running_machine *machine, void *param)
{
	running_device *screen = static_cast<running_device *>(param);
	const screen_state *state = get_safe_token(screen);
	const std::string what = std::string("the ") + dynstr_text(&screen->tag) + " screen's ";
	const int32_t width = state->width, height = state->height;
	if (width <= 0 || height <= 0 || width > MAX_LOADED_SCREEN_SIDE || height > MAX_LOADED_SCREEN_SIDE ||
	    int64_t(width) * height > MAX_LOADED_SCREEN_PIXELS)
		return state_refuse(machine, (what + "size").c_str());
	const rectangle &vis = state->visarea;
	const bool ordered = vis.min_x <= vis.max_x && vis.min_y <= vis.max_y;
	// a vector screen's area may pass its bitmap, but the beam's timing counts
	// its lines: within a largest side either way
	const auto near = [](int32_t edge) { return edge > -MAX_LOADED_SCREEN_SIDE && edge < MAX_LOADED_SCREEN_SIDE; };
	const bool inside = get_config(screen)->type == SCREEN_TYPE_VECTOR
	                        ? near(vis.min_x) && near(vis.max_x) && near(vis.min_y) && near(vis.max_y)
	                        : vis.min_x >= 0 && vis.max_x < width && vis.min_y >= 0 && vis.max_y < height;
	if (!ordered || !inside)
		return state_refuse(machine, (what + "visible area").c_str());
	// the line and pixel times follow from the frame's as the configuration
	// computes them (the timers' check holds the frame to the machine's
	// shortest period)
	if (state->frame_period <= 0 || state->frame_period / (int64_t(width) * height) == 0 ||
	    state->scantime != state->frame_period / height ||
	    state->pixeltime != state->frame_period / (int64_t(height) * width) || state->vblank_period < 0 ||
	    state->vblank_period > ATTOSECONDS_PER_SECOND)
		return state_refuse(machine, (what + "refresh").c_str());
	// the last vertical blank began at or before the scheduler's time: one
	// after it puts the beam before the frame's first line
	if (attotime_compare(state->vblank_start_time, timer_current_time(machine)) > 0)
		return state_refuse(machine, (what + "vertical blank").c_str());
	// bitmaps of the loaded size before any post-load step draws: a size a
	// program set in the run that saved need not have been set in this one
	realloc_screen_bitmaps(screen);
}

void video_screen_postload(running_machine *machine, void *param)
{
	realloc_screen_bitmaps(static_cast<running_device *>(param));
	global.mng_clock.next_frame_time = global.avi_clock.next_frame_time = timer_current_time(machine);
}

void video_screen_start(running_device *screen)
{
	screen_state *state = get_safe_token(screen);
	const screen_config *config = get_config(screen);
	running_machine *machine = screen->machine;
	const uint32_t attributes = machine->config->video_attributes;

	render_container *container = render_container_get_screen(screen);

	state->vblank_begin_timer = timer_alloc(machine, vblank_begin_callback, screen, __FILE__, __LINE__, "vblank_begin_callback");
	state->vblank_end_timer = timer_alloc(machine, vblank_end_callback, screen, __FILE__, __LINE__, "vblank_end_callback");
	state->scanline0_timer = timer_alloc(machine, scanline0_callback, screen, __FILE__, __LINE__, "scanline0_callback");

	render_container_user_settings settings;
	render_container_get_user_settings(container, &settings);
	if (config->xoffset != 0)
		settings.xoffset = config->xoffset;
	if (config->yoffset != 0)
		settings.yoffset = config->yoffset;
	if (config->xscale != 0)
		settings.xscale = config->xscale;
	if (config->yscale != 0)
		settings.yscale = config->yscale;
	render_container_set_user_settings(container, &settings);

	if (attributes & VIDEO_UPDATE_SCANLINE)
		state->scanline_timer = timer_alloc(machine, scanline_update_callback, screen, __FILE__, __LINE__, "scanline_update_callback");
	state->qframe_timer = timer_alloc(machine, qframe_callback, screen, __FILE__, __LINE__, "qframe_callback");

	video_screen_configure(screen, config->width, config->height, &config->visarea, config->refresh);

	state->vblank_start_time = attotime_zero;
	state->vblank_end_time = attotime_from_attoseconds(state->vblank_period);

	if (attributes & VIDEO_UPDATE_SCANLINE)
		timer_arm_once(state->scanline_timer, video_screen_get_time_until_pos(screen, 0, 0), 0);
	timer_arm_once(state->qframe_timer, video_screen_get_time_until_pos(screen, state->height / 2, 0), 1);

	options_set *opts = options();
	if (opts != nullptr && options_get_int(opts, "burnin") > 0)
		state->burnin = screen_create_burnin(screen);

	const char *name = running_device_name(screen);
	const char *tag = dynstr_text(&screen->tag);
	struct entry { const char *name; void *data; uint32_t size; };
	const entry entries[] = {
		{ "state->width", &state->width, 4 },
		{ "state->height", &state->height, 4 },
		{ "state->visarea.min_x", &state->visarea.min_x, 4 },
		{ "state->visarea.min_y", &state->visarea.min_y, 4 },
		{ "state->visarea.max_x", &state->visarea.max_x, 4 },
		{ "state->visarea.max_y", &state->visarea.max_y, 4 },
		{ "state->last_partial_scan", &state->last_partial_scan, 4 },
		{ "state->frame_period", &state->frame_period, 8 },
		{ "state->scantime", &state->scantime, 8 },
		{ "state->pixeltime", &state->pixeltime, 8 },
		{ "state->vblank_period", &state->vblank_period, 8 },
		{ "state->vblank_start_time.seconds", &state->vblank_start_time.seconds, 4 },
		{ "state->vblank_start_time.attoseconds", &state->vblank_start_time.attoseconds, 8 },
		{ "state->vblank_end_time.seconds", &state->vblank_end_time.seconds, 4 },
		{ "state->vblank_end_time.attoseconds", &state->vblank_end_time.attoseconds, 8 },
		{ "state->frame_number", &state->frame_number, 8 },
	};
	for (const entry &e : entries)
		state_register_entry(machine, name, tag, 0, e.name, e.data, e.size, 1, __FILE__, __LINE__);
	const std::string what = std::string("the ") + tag + " screen's ";
	// the beam timers' parameters are a half frame and a line
	state_require_range(machine, state->qframe_timer->param, 0, 1, (what + "input poll").c_str());
	if (state->scanline_timer != nullptr)
		state_require_range(machine, state->scanline_timer->param, 0, MAX_LOADED_SCREEN_SIDE - 1,
		                    (what + "scanline update").c_str());
	timer_state_require_time(machine, state->vblank_start_time, (what + "vertical blank").c_str());
	timer_state_require_time(machine, state->vblank_end_time, (what + "vertical blank").c_str());
	state_register_check_callback(machine, video_screen_check, screen);
	state_register_postload_callback(machine, video_screen_postload, screen);
}

void video_screen_stop(running_device *screen)
{
	screen_state *state = get_safe_token(screen);
	free_screen_bitmaps(screen->machine, state);
	if (state->burnin != nullptr)
	{
		screen_save_burnin(screen);
		resource_pool_remove(screen->machine, state->burnin);
		state->burnin = nullptr;
	}
}

/* ----- frame end ----- */

// Returns whether any screen was drawn into since the last frame end.
bool finish_screen_updates(running_machine *machine)
{
	const uint32_t attributes = machine->config->video_attributes;
	bool anything_changed = false;

	for (running_device *screen = first_screen(machine); screen != nullptr; screen = next_screen(screen))
		video_screen_update_partial(screen, get_safe_token(screen)->visarea.max_y);

	for (running_device *screen = first_screen(machine); screen != nullptr; screen = next_screen(screen))
	{
		screen_state *state = get_safe_token(screen);
		if (render_is_live_screen(screen) && get_config(screen)->type != SCREEN_TYPE_VECTOR &&
		    !(attributes & VIDEO_SELF_RENDER))
		{
			if (!global.skipping_this_frame && state->changed)
			{
				rectangle fixedvis = state->visarea;
				fixedvis.max_x++;
				fixedvis.max_y++;
				palette_obj *palette = (state->texture_format == TEXTURE_PALETTE16) ? machine->palette : nullptr;
				render_texture_set_bitmap(state->texture[state->curbitmap], state->bitmap[state->curbitmap], &fixedvis,
				                          state->texture_format, palette);
				state->curtexture = state->curbitmap;
				state->curbitmap = 1 - state->curbitmap;
			}
			render_container *container = render_container_get_screen(screen);
			render_container_empty(container);
			render_container_add_quad(container, 0.0f, 0.0f, 1.0f, 1.0f, 0xffffffff, state->texture[state->curtexture],
			                          PRIM_SCREEN_TEXTURE);
		}
		if (state->changed)
			anything_changed = true;
		state->changed = 0;
	}

	if (!machine_is_paused(machine))
	{
		video_mng_record_frame(machine);
		video_avi_record_frame(machine);
		for (running_device *screen = first_screen(machine); screen != nullptr; screen = next_screen(screen))
			if (get_safe_token(screen)->burnin != nullptr)
				screen_update_burnin(screen);
	}

	for (running_device *screen = first_screen(machine); screen != nullptr; screen = next_screen(screen))
		crosshair_draw_screen(screen);
	return anything_changed;
}

/* ----- throttling ----- */

// Waits until the tick count reaches target; returns the count at the end.
osd_ticks_t throttle_until_ticks(running_machine *machine, osd_ticks_t target_ticks)
{
	const int64_t minimum_sleep = int64_t(osd_ticks_rate() / 1000);
	int64_t current_ticks = int64_t(osd_ticks_now());
	const int64_t target = int64_t(target_ticks);

	const bool allowed_to_sleep =
		machine_is_paused(machine) ||
		(options_get_bool(options(), "sleep") && (!effective_autoframeskip(machine) || effective_frameskip() == 0));

	while (current_ticks < target)
	{
		const int64_t delta = (target - current_ticks) * 1000 / (1000 + int64_t(global.average_oversleep));
		if (allowed_to_sleep && delta >= minimum_sleep)
		{
			osd_sleep(osd_ticks_t(delta));
			const int64_t next_ticks = int64_t(osd_ticks_now());
			const int64_t actual = next_ticks - current_ticks;
			if (actual > delta)
			{
				const int64_t oversleep = 1000 * (actual - delta) / delta;
				global.average_oversleep = osd_ticks_t((int64_t(global.average_oversleep) * 99 + oversleep) / 100);
			}
			current_ticks = next_ticks;
		}
		else
			current_ticks = int64_t(osd_ticks_now());
	}
	return osd_ticks_t(current_ticks);
}

void update_throttle(running_machine *machine, attotime emutime)
{
	// Fewer than six of the last eight frames ahead of real time: behind for real.
	auto mostly_ahead = [](uint32_t history) { return __builtin_popcount(history & 0xff) >= 6; };

	if (global.speed != 100 && global.speed != 0)
		emutime = attotime_divide(attotime_multiply(emutime, 100), global.speed);

	const osd_ticks_t ticks_per_second = osd_ticks_rate();
	const attoseconds_t attoseconds_per_tick = ATTOSECONDS_PER_SECOND / attoseconds_t(ticks_per_second);

	if (machine_is_paused(machine))
		global.throttle_emutime = global.throttle_realtime =
			attotime_subtract(emutime, attotime_make(0, ATTOSECONDS_PER_SECOND / 30));

	const attoseconds_t emu_delta_attoseconds =
		attotime_to_attoseconds_saturated(attotime_subtract(emutime, global.throttle_emutime));
	if (emu_delta_attoseconds < 0 || emu_delta_attoseconds > ATTOSECONDS_PER_SECOND / 10)
		goto resync;

	{
		osd_ticks_t diff_ticks = osd_ticks_now() - global.throttle_last_ticks;
		global.throttle_last_ticks += diff_ticks;
		if (diff_ticks >= ticks_per_second)
			goto resync;

		const attoseconds_t real_delta_attoseconds = attoseconds_t(diff_ticks) * attoseconds_per_tick;
		global.throttle_emutime = emutime;
		global.throttle_realtime = attotime_add(global.throttle_realtime, attotime_from_attoseconds(real_delta_attoseconds));
		global.throttle_history = (global.throttle_history << 1) | (emu_delta_attoseconds > real_delta_attoseconds);

		const attoseconds_t ahead =
			attotime_to_attoseconds_saturated(attotime_subtract(global.throttle_emutime, global.throttle_realtime));
		if (ahead < -ATTOSECONDS_PER_SECOND / 10)
			goto resync;
		if (ahead < 0)
		{
			if (!mostly_ahead(global.throttle_history))
				goto resync;
			return;
		}

		const osd_ticks_t target_ticks = global.throttle_last_ticks + osd_ticks_t(ahead / attoseconds_per_tick);
		diff_ticks = throttle_until_ticks(machine, target_ticks) - global.throttle_last_ticks;
		global.throttle_last_ticks += diff_ticks;
		global.throttle_realtime =
			attotime_add(global.throttle_realtime, attotime_from_attoseconds(attoseconds_t(diff_ticks) * attoseconds_per_tick));
		return;
	}

resync:
	global.throttle_realtime = global.throttle_emutime = emutime;
}

/* ----- frame skipping ----- */

void update_frameskip(running_machine *machine)
{
	if (effective_throttle(machine) && effective_autoframeskip(machine) && global.frameskip_counter == 0)
	{
		const double speed = global.speed * 0.01;
		if (global.speed_percent >= 0.995 * speed)
		{
			if (++global.frameskip_adjust > 2)
			{
				global.frameskip_adjust = 0;
				if (global.frameskip_level > 0)
					global.frameskip_level--;
			}
		}
		else
		{
			int adjust = global.frameskip_adjust;
			// the sum loses its fraction, not the shortfall alone
			if (global.speed_percent < 0.8 * speed)
				adjust = int(adjust + (0.9 * speed - global.speed_percent) / -0.05);
			else if (global.frameskip_level < 8)
				adjust--;
			while (adjust <= -2)
			{
				adjust += 2;
				if (global.frameskip_level < MAX_FRAMESKIP)
					global.frameskip_level++;
			}
			global.frameskip_adjust = int8_t(adjust);
		}
	}

	global.frameskip_counter = (global.frameskip_counter + 1) % FRAMESKIP_LEVELS;
	global.skipping_this_frame = skiptable[effective_frameskip()][global.frameskip_counter];
}

/* ----- the speed figure ----- */

void update_redraw_count(running_machine *machine)
{
	const char *redraw = option_text("redraw");
	if (std::strcmp(redraw, "auto") == 0)
	{
		for (double threshold : { 1.75, 2.75, 3.75 })
			if (global.speed_percent >= threshold)
				machine->redraw++;
		if (global.speed_percent <= 0.75 && machine->redraw != 0)
			machine->redraw--;
	}
	else
		std::sscanf(redraw, "%d", &machine->redraw);
}

/* ----- snapshot files ----- */

// Snapshot, movie and burn-in files replace an old file of their name only
// once they are complete.
constexpr uint32_t SNAP_OPEN_FLAGS = FOPEN_WRITE | FOPEN_CREATE | FOPEN_MAKE_DIRS | FOPEN_REPLACE;

// Commits an image written without error, else drops it; says when the
// file was not written.
void finish_snap_file(running_machine *machine, voxa_file *file, png_error err, int end_of_run)
{
	if (err == PNGERR_NONE)
	{
		machine_commit_file(machine, file, end_of_run);
		return;
	}
	machine_report_write_error(machine, dynstr_text(voxa_file_full_name(file)), "write error", end_of_run);
	voxa_file_close(file);
}

// A file of the name in the snapshot directory (an absolute name stands
// alone), or null when it cannot be created, which is said.
voxa_file *open_snap_file(running_machine *machine, const char *name, int end_of_run)
{
	voxa_file *file;
	const char *searchpath = osd_path_is_absolute(name) ? nullptr : "snapshot_directory";
	const file_error err = voxa_file_open(searchpath, name, SNAP_OPEN_FLAGS, &file);
	if (err == FILERR_NONE)
		return file;
	machine_report_write_error(machine, name, file_error_string(err), end_of_run);
	return nullptr;
}

// The "Software" and "System" texts of every snapshot, movie and burn-in image.
void add_snapshot_text(running_machine *machine, png_info *info)
{
	dynstr text;
	dynstr_init(&text);
	dynstr_printf(&text, "DRUX %s", build_version);
	png_add_text(info, "Software", dynstr_text(&text));
	dynstr_printf(&text, "%s %s", machine->gamedrv->manufacturer, machine->gamedrv->description);
	png_add_text(info, "System", dynstr_text(&text));
	dynstr_destroy(&text);
}

// The machine palette's colours for PNG and MNG images, or none.
int snapshot_palette(running_machine *machine, const uint32_t **colors)
{
	*colors = (machine->palette != nullptr) ? palette_adjusted_colors(machine->palette) : nullptr;
	return (machine->palette != nullptr) ? int(machine->config->total_colors) : 0;
}

void write_final_snapshot(running_machine *machine)
{
	dynstr name;
	dynstr_init(&name);
	dynstr_printf(&name, "%s/final.png", machine->basename);
	voxa_file *file = open_snap_file(machine, dynstr_text(&name), 1);
	dynstr_destroy(&name);
	if (file != nullptr)
		finish_snap_file(machine, file, video_screen_save_snapshot(machine, machine->primary_screen, file), 1);
}

void recompute_speed(running_machine *machine, attotime emutime)
{
	if (global.speed_last_realtime == 0 || machine_is_paused(machine))
	{
		global.speed_last_realtime = osd_ticks_now();
		global.speed_last_emutime = emutime;
	}

	const attoseconds_t delta_emutime =
		attotime_to_attoseconds_saturated(attotime_subtract(emutime, global.speed_last_emutime));
	if (delta_emutime > ATTOSECONDS_PER_SECOND / 4)
	{
		const osd_ticks_t realtime = osd_ticks_now();
		const osd_ticks_t delta_realtime = realtime - global.speed_last_realtime;
		const osd_ticks_t tps = osd_ticks_rate();
		global.speed_percent = double(delta_emutime) * double(tps) / (double(delta_realtime) * double(ATTOSECONDS_PER_SECOND));
		machine->speed = global.speed_percent;

		if (global.speed_percent != 0)
			update_redraw_count(machine);

		global.speed_last_realtime = realtime;
		global.speed_last_emutime = emutime;

		if (global.fastforward)
			global.overall_valid_counter = 0;
		else if (++global.overall_valid_counter >= 4)
		{
			global.overall_real_ticks += delta_realtime;
			while (global.overall_real_ticks >= tps)
			{
				global.overall_real_ticks -= tps;
				global.overall_real_seconds++;
			}
			global.overall_emutime = attotime_add(global.overall_emutime, attotime_from_attoseconds(delta_emutime));
		}
	}

	if (global.seconds_to_run != 0 && emutime.seconds >= 0 && uint32_t(emutime.seconds) >= global.seconds_to_run)
	{
		if (machine->primary_screen != nullptr)
			write_final_snapshot(machine);
		machine_schedule_exit(machine);
	}
}

/* ----- the frame update ----- */

void frame_update(running_machine *machine, int debug, bool startup)
{
	const attotime current_time = timer_current_time(machine);
	int skipped_it = global.skipping_this_frame;
	const int phase = machine_get_phase(machine);

	if (phase == MACHINE_PHASE_RUNNING &&
	    (!machine_is_paused(machine) || options_get_bool(options(), "update_in_pause")))
	{
		const bool anything_changed = finish_screen_updates(machine);
		// A system that redraws less often than its screen refreshes skips
		// up to three unchanged frames in a row.
		if (!anything_changed && !global.auto_frameskip && global.frameskip_level == 0)
		{
			if (global.empty_skip_count++ < 3)
				skipped_it = 1;
		}
		else
			global.empty_skip_count = 0;
	}

	ui_update_and_render(machine, render_container_get_ui());
	if (machine->debug_flags & DEBUG_FLAG_ENABLED)
		debugint_frame_draw(machine);

	if (!skipped_it && !debug && effective_throttle(machine))
		update_throttle(machine, current_time);

	if (startup)
		osd_frame_update_nodraw(machine, skipped_it && !debug);
	else
		osd_frame_update(machine, skipped_it && !debug);

	if (!debug)
	{
		machine_call_frame_callbacks(machine);
		update_frameskip(machine);
	}

	if (!skipped_it && !debug)
		recompute_speed(machine, current_time);

	if (phase == MACHINE_PHASE_RUNNING)
	{
		const bool in_hook = (machine->debug_flags & DEBUG_FLAG_ENABLED) && debugger_in_instruction_hook(machine);
		if (machine->primary_screen != nullptr && (machine_is_paused(machine) || debug || in_hook))
			reset_partial_updates(machine->primary_screen);
		else if (machine->config->video_eof != nullptr)
			(*machine->config->video_eof)(machine);
	}
}

TIMER_CALLBACK(screenless_update_callback)
{
	(void)ptr;
	(void)param;
	video_frame_update(machine, 0);
}

} // anonymous namespace

/* ----- the screen device ----- */

void video_screen_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(screen_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = sizeof(screen_config); break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_SCREEN; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(video_screen_start); break;
		case DEVICE_INFO_STOP:                info->f = reinterpret_cast<genf>(video_screen_stop); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Raster"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Video Screen"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/video.cpp"); break;
		case DEVICE_INFO_CREDITS:             std::strcpy(info->s, "Copyright the DRUX developers"); break;
	}
}

int32_t video_screen_get_width(running_device *screen)
{
	return get_safe_token(screen)->width;
}

int32_t video_screen_get_height(running_device *screen)
{
	return get_safe_token(screen)->height;
}

const rectangle *video_screen_get_visible_area(running_device *screen)
{
	return &get_safe_token(screen)->visarea;
}

attotime video_screen_get_scan_period(running_device *screen)
{
	return attotime_make(0, get_safe_token(screen)->scantime);
}

attotime video_screen_get_frame_period(running_device *screen)
{
	if (!is_screen(screen) || !screen->started)
		return attotime_make(0, DEFAULT_FRAME_PERIOD);
	return attotime_from_attoseconds(get_safe_token(screen)->frame_period);
}

uint64_t video_screen_get_frame_number(running_device *screen)
{
	return get_safe_token(screen)->frame_number;
}

int32_t video_screen_get_vpos(running_device *screen)
{
	const screen_state *state = get_timed_token(screen);
	const attoseconds_t delta = time_since_vblank_start(screen->machine, state);
	const int32_t vpos = int32_t(state->visarea.max_y + 1 + (delta + state->pixeltime / 2) / state->scantime);
	return vpos % state->height;
}

int32_t video_screen_get_hpos(running_device *screen)
{
	const screen_state *state = get_timed_token(screen);
	const attoseconds_t delta = time_since_vblank_start(screen->machine, state) + state->pixeltime / 2;
	const attoseconds_t vpos = delta / state->scantime;
	return int32_t((delta - vpos * state->scantime) / state->pixeltime);
}

int video_screen_get_vblank(running_device *screen)
{
	return attotime_compare(timer_current_time(screen->machine), get_safe_token(screen)->vblank_end_time) < 0;
}

int video_screen_get_hblank(running_device *screen)
{
	const screen_state *state = get_safe_token(screen);
	const int32_t hpos = video_screen_get_hpos(screen);
	return hpos < state->visarea.min_x || hpos > state->visarea.max_x;
}

attotime video_screen_get_time_until_pos(running_device *screen, int32_t vpos, int32_t hpos)
{
	const screen_state *state = get_timed_token(screen);
	const attoseconds_t curdelta = time_since_vblank_start(screen->machine, state);

	// lines counted from VBLANK start
	const int32_t lines = (vpos + state->height - (state->visarea.max_y + 1)) % state->height;
	attoseconds_t target = attoseconds_t(lines) * state->scantime + attoseconds_t(hpos) * state->pixeltime;
	if (target <= curdelta + state->pixeltime / 2)
		target += state->frame_period;
	if (target <= curdelta)
		target += ((curdelta - target) / state->frame_period + 1) * state->frame_period;
	return attotime_from_attoseconds(target - curdelta);
}

attotime video_screen_get_time_until_vblank_start(running_device *screen)
{
	return video_screen_get_time_until_pos(screen, get_safe_token(screen)->visarea.max_y + 1, 0);
}

attotime video_screen_get_time_until_vblank_end(running_device *screen)
{
	const screen_state *state = get_timed_token(screen);
	const attotime now = timer_current_time(screen->machine);
	attotime target = state->vblank_end_time;
	if (attotime_compare(now, target) >= 0)
		target = attotime_add(target, attotime_from_attoseconds(state->frame_period));
	return attotime_subtract(target, now);
}

attotime video_screen_get_time_until_update(running_device *screen)
{
	if (screen->machine->config->video_attributes & VIDEO_UPDATE_AFTER_VBLANK)
		return video_screen_get_time_until_vblank_end(screen);
	return video_screen_get_time_until_vblank_start(screen);
}

void video_screen_configure(running_device *screen, int32_t width, int32_t height, const rectangle *visarea,
                            attoseconds_t frame_period)
{
	screen_state *state = get_safe_token(screen);
	const screen_config *config = get_config(screen);
	const char *tag = dynstr_text(&screen->tag);

	if (width <= 0 || height <= 0 || frame_period <= 0)
		fatal_error("Screen '%s' configured with a size of %dx%d and a frame period of %lld attoseconds: all must be positive",
		            tag, width, height, static_cast<long long>(frame_period));
	if (frame_period / (int64_t(width) * height) == 0)
		fatal_error("Screen '%s' configured with a frame period of %lld attoseconds, less than one per pixel of %dx%d",
		            tag, static_cast<long long>(frame_period), width, height);
	if (config->type != SCREEN_TYPE_VECTOR &&
	    (visarea->min_x < 0 || visarea->max_x >= width || visarea->min_y < 0 || visarea->max_y >= height))
		fatal_error("Screen '%s' configured with visible area %d-%d, %d-%d outside its %dx%d bitmap", tag,
		            visarea->min_x, visarea->max_x, visarea->min_y, visarea->max_y, width, height);

	state->width = width;
	state->height = height;
	state->visarea = *visarea;

	realloc_screen_bitmaps(screen);

	state->frame_period = frame_period;
	state->scantime = frame_period / height;
	state->pixeltime = frame_period / (int64_t(height) * width);

	if (config->vblank == 0 && !config->oldstyle_vblank_supplied)
		state->vblank_period = state->scantime * (height - (visarea->max_y + 1 - visarea->min_y));
	else
		state->vblank_period = config->vblank;

	if (video_screen_get_vpos(screen) == 0)
		timer_arm_once(state->scanline0_timer, attotime_zero, 0);
	else
		timer_arm_once(state->scanline0_timer, video_screen_get_time_until_pos(screen, 0, 0), 0);
	timer_arm_once(state->qframe_timer, video_screen_get_time_until_pos(screen, height / 2, 0), 1);
	timer_arm_once(state->vblank_begin_timer, video_screen_get_time_until_vblank_start(screen), 0);

	update_refresh_speed(screen->machine);
}

void video_screen_set_visarea(running_device *screen, int32_t min_x, int32_t max_x, int32_t min_y, int32_t max_y)
{
	const screen_state *state = get_safe_token(screen);
	const rectangle visarea = { min_x, max_x, min_y, max_y };
	video_screen_configure(screen, state->width, state->height, &visarea, state->frame_period);
}

void video_screen_register_vblank_callback(running_device *screen, vblank_state_changed_func vblank_callback,
                                           void *param)
{
	if (!is_screen(screen))
		return;
	screen_state *state = get_safe_token(screen);
	int free_slot = 0;
	for (; free_slot < MAX_VBLANK_CALLBACKS && state->vblank_callback[free_slot] != nullptr; free_slot++)
		if (state->vblank_callback[free_slot] == vblank_callback)
			return;
	if (free_slot == MAX_VBLANK_CALLBACKS)
		fatal_error("Screen '%s' already has %d VBLANK callbacks: no room for another", dynstr_text(&screen->tag),
		            MAX_VBLANK_CALLBACKS);
	state->vblank_callback[free_slot] = vblank_callback;
	state->vblank_callback_param[free_slot] = param;
}

int video_screen_update_partial(running_device *screen, int32_t scanline)
{
	screen_state *state = get_safe_token(screen);
	running_machine *machine = screen->machine;
	const _machine_config *config = machine->config;

	if (!(config->video_attributes & VIDEO_ALWAYS_UPDATE))
	{
		if (global.skipping_this_frame)
			return 0;
		if (!render_is_live_screen(screen))
			return 0;
	}
	if (scanline < state->last_partial_scan)
		return 0;

	rectangle clip = state->visarea;
	if (clip.min_y < state->last_partial_scan)
		clip.min_y = state->last_partial_scan;
	if (clip.max_y > scanline)
		clip.max_y = scanline;

	int result = 0;
	if (clip.min_y <= clip.max_y)
	{
		if (config->video_update != nullptr)
		{
			const uint32_t flags = (*config->video_update)(screen, state->bitmap[state->curbitmap], &clip);
			if (!(flags & UPDATE_HAS_NOT_CHANGED))
				state->changed = 1;
		}
		global.partial_updates_this_frame++;
		result = 1;
	}
	state->last_partial_scan = scanline + 1;
	return result;
}

void video_screen_update_now(running_device *screen)
{
	int32_t vpos = video_screen_get_vpos(screen);
	const int32_t hpos = video_screen_get_hpos(screen);
	if (hpos < get_safe_token(screen)->width / 2 && vpos > 0)
		vpos--;
	video_screen_update_partial(screen, vpos);
}

/* ----- frame update ----- */

void video_frame_update(running_machine *machine, int debug)
{
	frame_update(machine, debug, false);
}

void video_frame_update_startup(running_machine *machine, int debug)
{
	frame_update(machine, debug, true);
}

int video_skip_this_frame()
{
	return global.skipping_this_frame;
}

int video_get_speed_factor()
{
	return int(global.speed);
}

void video_set_speed_factor(int speed)
{
	global.speed = uint32_t(speed);
}

double video_get_speed_percent()
{
	return global.speed_percent;
}

int video_get_frameskip()
{
	return global.auto_frameskip ? -1 : global.frameskip_level;
}

void video_set_frameskip(int frameskip)
{
	if (frameskip == -1)
	{
		global.auto_frameskip = 1;
		global.frameskip_level = 0;
	}
	else if (frameskip >= 0 && frameskip <= MAX_FRAMESKIP)
	{
		global.auto_frameskip = 0;
		global.frameskip_level = uint8_t(frameskip);
	}
}

int video_get_throttle()
{
	return global.throttle;
}

void video_set_throttle(int throttle)
{
	global.throttle = throttle != 0;
}

int video_get_fastforward()
{
	return global.fastforward;
}

void video_set_fastforward(int fastforward)
{
	global.fastforward = fastforward != 0;
}

const char *video_get_speed_text(running_machine *machine)
{
	const bool paused = machine_is_paused(machine);
	char *dest = speed_text;
	char *const end = speed_text + sizeof(speed_text);

	if (paused)
		dest += std::snprintf(dest, size_t(end - dest), "paused");
	else if (global.fastforward)
		dest += std::snprintf(dest, size_t(end - dest), "fast ");
	else if (effective_autoframeskip(machine))
		dest += std::snprintf(dest, size_t(end - dest), "auto%2d/%d", effective_frameskip(), MAX_FRAMESKIP);
	else
		dest += std::snprintf(dest, size_t(end - dest), "skip %d/%d", effective_frameskip(), MAX_FRAMESKIP);

	if (!paused)
		dest += std::snprintf(dest, size_t(end - dest), "%4d%%", int(global.speed_percent * 100.0 + 0.5));

	if (global.partial_updates_this_frame > 1)
		std::snprintf(dest, size_t(end - dest), "\n%d partial updates", int(global.partial_updates_this_frame));
	return speed_text;
}

/* ----- start and end ----- */

void video_init(running_machine *machine)
{
	options_set *opts = options();
	const _machine_config *config = machine->config;

	machine->redraw = 0;
	add_exit_callback(machine, video_exit);
	// The OS knows its tick rate from the first reading on.
	osd_ticks_now();

	global = video_global{};
	global.speed_percent = 1.0;
	global.speed = uint32_t(options_get_float(opts, "speed") * 100 + 0.5);
	update_refresh_speed(machine);
	global.throttle = options_get_bool(opts, "throttle") != 0;
	global.auto_frameskip = options_get_bool(opts, "autoframeskip") != 0;
	global.frameskip_level = uint8_t(options_get_int(opts, "frameskip"));
	global.seconds_to_run = uint32_t(options_get_int(opts, "seconds_to_run"));

	if (config->video_attributes & VIDEO_BUFFERS_SPRITERAM)
	{
		fatal_check(machine->generic.spriteram_size != 0, "Video buffers spriteram but spriteram size is 0");
		struct buffer { void **dest; size_t size; const char *name; };
		// clang-format off
		const buffer buffers[] = {
			{ &machine->generic.buffered_spriteram, machine->generic.spriteram_size, "machine->generic.buffered_spriteram.u8" },
			{ &machine->generic.buffered_spriteram2, machine->generic.spriteram2_size, "machine->generic.buffered_spriteram2.u8" },
		};
		// clang-format on
		for (const buffer &b : buffers)
			if (b.size != 0)
			{
				*b.dest = resource_pool_alloc_array_clear<uint8_t>(machine, uint32_t(b.size), __FILE__, __LINE__);
				state_register_entry(machine, "globals", nullptr, 0, b.name, *b.dest, 1, uint32_t(b.size), __FILE__, __LINE__);
			}
	}

	if (config->init_palette != nullptr)
		(*config->init_palette)(machine, memory_region_base(machine, "proms"));

	const char *viewname = option_text("snapview");
	if (machine->primary_screen != nullptr && (viewname[0] == 0 || std::strcmp(viewname, "native") == 0))
	{
		global.snap_native = 1;
		global.snap_target = render_target_alloc(machine, native_snapshot_layout, 6);
		render_target_set_layer_config(global.snap_target, 0);
	}
	else
	{
		global.snap_native = 0;
		global.snap_target = render_target_alloc(machine, nullptr, 4);
		render_target_set_view(global.snap_target, video_get_view_for_target(machine, global.snap_target, viewname, 0, 1));
		render_target_set_layer_config(global.snap_target, render_target_get_layer_config(global.snap_target) & ~0x10);
	}

	if (std::sscanf(option_text("snapsize"), "%dx%d", &global.snap_width, &global.snap_height) != 2)
		global.snap_width = global.snap_height = 0;

	const char *mngname = option_text("mngwrite");
	if (mngname[0] != 0)
		video_mng_begin_recording(machine, mngname);
	const char *aviname = option_text("aviwrite");
	if (aviname[0] != 0)
		video_avi_begin_recording(machine, aviname);

	if (machine->primary_screen == nullptr)
	{
		global.screenless_frame_timer =
			timer_alloc(machine, screenless_update_callback, nullptr, __FILE__, __LINE__, "screenless_update_callback");
		timer_arm(global.screenless_frame_timer, attotime_make(0, DEFAULT_FRAME_PERIOD), 0,
		          attotime_make(0, DEFAULT_FRAME_PERIOD));
	}
}

void video_exit(running_machine *machine)
{
	video_mng_end_recording(machine);
	video_avi_end_recording(machine);

	for (int i = 0; i < MAX_GFX_ELEMENTS; i++)
	{
		gfx_element_free(machine->gfx[i]);
		machine->gfx[i] = nullptr;
	}

	if (global.snap_target != nullptr)
		render_target_free(global.snap_target);
	global.snap_target = nullptr;
	if (global.snap_bitmap != nullptr)
		bitmap_destroy(global.snap_bitmap);
	global.snap_bitmap = nullptr;

	if (global.overall_emutime.seconds >= 5)
	{
		const osd_ticks_t tps = osd_ticks_rate();
		const double real = global.overall_real_seconds + double(global.overall_real_ticks) / double(tps);
		const double emu = attotime_to_double(global.overall_emutime);
		// the seconds are those measured, rounded to the nearest
		const attotime rounded = attotime_add(global.overall_emutime, attotime_make(0, ATTOSECONDS_PER_SECOND / 2));
		channel_printf_info("Average speed: %.2f%% (%d seconds)\n", 100.0 * emu / real, int(rounded.seconds));
	}
}

int video_get_view_for_target(running_machine *machine, render_target *target, const char *viewname,
                              int targetindex, int numtargets)
{
	if (std::strcmp(viewname, "auto") != 0)
	{
		const size_t length = std::strlen(viewname);
		for (int viewindex = 0;; viewindex++)
		{
			const char *name = render_target_get_view_name(target, viewindex);
			if (name == nullptr)
				break;
			if (strncasecmp(name, viewname, length) == 0)
				return viewindex;
		}
	}

	const int scrcount = tagged_device_list_count(machine->config->devicelist, video_screen_get_info);
	int viewindex = -1;
	if (numtargets >= scrcount)
		for (int index = 0;; index++)
		{
			const uint32_t viewscreens = render_target_get_view_screens(target, index);
			if (viewscreens == 0)
				break;
			if (viewscreens == (1u << targetindex))
			{
				viewindex = index;
				break;
			}
		}

	if (viewindex == -1)
		for (viewindex = 0;; viewindex++)
		{
			const uint32_t viewscreens = render_target_get_view_screens(target, viewindex);
			if (viewscreens == 0 || viewscreens == (1u << scrcount) - 1)
				break;
		}

	if (render_target_get_view_name(target, viewindex) == nullptr)
		viewindex = 0;
	return viewindex;
}

/* ----- snapshots ----- */

file_error snap_file_open_next(running_machine *machine, const char *extension, voxa_file **file)
{
	dynstr name;
	dynstr_init(&name);
	const char *snapname = option_text("snapname");
	dynstr_copy_cstr(&name, snapname[0] != 0 ? snapname : "%g/%i");
	const int dot = dynstr_rchr(&name, 0, '.');
	if (dot != -1)
		dynstr_substr(&name, 0, dot);
	dynstr_catprintf(&name, ".%s", extension);
	dynstr_replace(&name, 0, "%g", machine->basename);

	if (dynstr_find(&name, 0, "%i") != -1)
	{
		dynstr candidate;
		dynstr_init(&candidate);
		for (int seq = 0;; seq++)
		{
			char number[16];
			std::snprintf(number, sizeof(number), "%04d", seq);
			dynstr_copy(&candidate, &name);
			dynstr_replace(&candidate, 0, "%i", number);
			voxa_file *existing;
			if (voxa_file_open("snapshot_directory", dynstr_text(&candidate), FOPEN_READ, &existing) != FILERR_NONE)
				break;
			voxa_file_close(existing);
		}
		dynstr_copy(&name, &candidate);
		dynstr_destroy(&candidate);
	}

	const file_error err = voxa_file_open("snapshot_directory", dynstr_text(&name), SNAP_OPEN_FLAGS, file);
	if (err != FILERR_NONE)
		machine_report_write_error(machine, dynstr_text(&name), file_error_string(err), 0);
	dynstr_destroy(&name);
	return err;
}

bitmap_t *create_snapshot_bitmap(running_machine *machine, running_device *screen)
{
	if (screen != nullptr && global.snap_native)
	{
		int index = 0;
		running_device *scan = first_screen(machine);
		for (; scan != nullptr && scan != screen; scan = next_screen(scan))
			index++;
		render_target_set_view(global.snap_target, scan != nullptr ? index : -1);
	}

	int32_t width = global.snap_width, height = global.snap_height;
	if (width == 0 || height == 0)
		render_target_get_minimum_size(global.snap_target, &width, &height);
	width = std::max(width, 1);
	height = std::max(height, 1);
	render_target_set_bounds(global.snap_target, width, height, 0.0f);

	if (global.snap_bitmap == nullptr || global.snap_bitmap->width != width || global.snap_bitmap->height != height)
	{
		if (global.snap_bitmap != nullptr)
			bitmap_destroy(global.snap_bitmap);
		global.snap_bitmap = nullptr;
		global.snap_bitmap = bitmap_create(width, height, BITMAP_FORMAT_RGB32);
	}

	primitive_list *list = render_target_get_primitives(global.snap_target);
	osd_lock_enter(list->lock);
	soft_raster_draw_list<xrgb8888, SOFT_RASTER_READING, true>(list->head, global.snap_bitmap->base, width, height,
	                                                           global.snap_bitmap->rowpixels);
	osd_lock_leave(list->lock);
	return global.snap_bitmap;
}

png_error video_screen_save_snapshot(running_machine *machine, running_device *screen, voxa_file *file)
{
	const bitmap_t *bitmap = create_snapshot_bitmap(machine, screen);
	png_info info{};
	add_snapshot_text(machine, &info);
	const uint32_t *colors;
	const int count = snapshot_palette(machine, &colors);
	const png_error err = png_write_bitmap(voxa_file_core_file(file), &info, bitmap, count, colors);
	png_free(&info);
	return err;
}

void video_save_active_screen_snapshots(running_machine *machine)
{
	voxa_file *file;
	if (global.snap_native)
	{
		for (running_device *screen = first_screen(machine); screen != nullptr; screen = next_screen(screen))
			if (render_is_live_screen(screen) && snap_file_open_next(machine, "png", &file) == FILERR_NONE)
				finish_snap_file(machine, file, video_screen_save_snapshot(machine, screen, file), 0);
	}
	else if (snap_file_open_next(machine, "png", &file) == FILERR_NONE)
		finish_snap_file(machine, file, video_screen_save_snapshot(machine, nullptr, file), 0);
}

/* ----- burn-in ----- */

bitmap_t *screen_create_burnin(running_device *screen)
{
	int32_t width = 0, height = 0;
	if (std::sscanf(option_text("snapsize"), "%dx%d", &width, &height) != 2 || width == 0 || height == 0)
		width = height = 300;
	try
	{
		return resource_pool_alloc<bitmap_t>(screen->machine, __FILE__, __LINE__, width, height, BITMAP_FORMAT_INDEXED64);
	}
	catch (const std::bad_alloc &)
	{
		fatal_error("Error allocating burn-in bitmap for screen at (%dx%d)\n", width, height);
	}
}

void screen_update_burnin(running_device *screen)
{
	screen_state *state = get_safe_token(screen);
	const bitmap_t *src = state->bitmap[state->curtexture];
	bitmap_t *burnin = state->burnin;
	if (src == nullptr || burnin == nullptr)
		return;
	const int32_t dw = burnin->width, dh = burnin->height;
	const int32_t xstep = int32_t((int64_t(src->width) << 16) / dw);
	const int32_t ystep = int32_t((int64_t(src->height) << 16) / dh);
	const int r1 = std::rand(), r2 = std::rand();
	const uint32_t xstart = uint32_t(r1 % 32767) * uint32_t(xstep) / 32767;
	const uint32_t ystart = uint32_t(r2 % 32767) * uint32_t(ystep) / 32767;
	const rgb_t *colors = (screen->machine->palette != nullptr) ? palette_adjusted_colors(screen->machine->palette) : nullptr;

	for (int32_t y = 0; y < dh; y++)
	{
		uint64_t *dest = bitmap_addr64(burnin, y, 0);
		const int32_t srcy = int32_t((ystart + uint32_t(y) * uint32_t(ystep)) >> 16);
		uint32_t srcx = xstart;
		switch (src->format)
		{
			case BITMAP_FORMAT_INDEXED16:
				if (colors == nullptr)
					return;
				for (int32_t x = 0; x < dw; x++, srcx += uint32_t(xstep))
				{
					const rgb_t c = colors[*bitmap_addr16(src, srcy, int32_t(srcx >> 16))];
					dest[x] += ((c >> 16) & 0xff) + ((c >> 8) & 0xff) + (c & 0xff);
				}
				break;
			case BITMAP_FORMAT_RGB15:
				for (int32_t x = 0; x < dw; x++, srcx += uint32_t(xstep))
				{
					const uint32_t c = *bitmap_addr16(src, srcy, int32_t(srcx >> 16));
					dest[x] += ((c >> 10) & 0x1f) + ((c >> 5) & 0x1f) + (c & 0x1f);
				}
				break;
			case BITMAP_FORMAT_RGB32:
				for (int32_t x = 0; x < dw; x++, srcx += uint32_t(xstep))
				{
					const uint32_t c = *bitmap_addr32(src, srcy, int32_t(srcx >> 16));
					dest[x] += ((c >> 16) & 0xff) + ((c >> 8) & 0xff) + (c & 0xff);
				}
				break;
			default:
				return;
		}
	}
}

void screen_save_burnin(running_device *screen)
{
	screen_state *state = get_safe_token(screen);
	const bitmap_t *burnin = state->burnin;
	if (burnin == nullptr || state->width <= 0 || state->height <= 0)
		return;
	running_machine *machine = screen->machine;
	const int32_t bw = burnin->width, bh = burnin->height;
	const rectangle &vis = state->visarea;
	const int32_t out_w = bw * vis.max_x / state->width + 1 - bw * vis.min_x / state->width;
	const int32_t out_h = bh * vis.max_y / state->height + 1 - bh * vis.min_y / state->height;
	if (out_w <= 0 || out_h <= 0 || out_w > bw || out_h > bh)
		return;

	uint64_t minval = ~uint64_t(0), maxval = 0;
	for (int32_t y = 0; y < out_h; y++)
		for (int32_t x = 0; x < out_w; x++)
		{
			const uint64_t v = *bitmap_addr64(burnin, y, x);
			minval = std::min(minval, v);
			maxval = std::max(maxval, v);
		}
	// equal sums everywhere: a uniform white image
	const uint64_t range = (maxval > minval) ? maxval - minval : 1;

	bitmap_t *image = bitmap_create(out_w, out_h, BITMAP_FORMAT_ARGB32);
	for (int32_t y = 0; y < out_h; y++)
		for (int32_t x = 0; x < out_w; x++)
		{
			const uint32_t v = uint32_t((maxval - *bitmap_addr64(burnin, y, x)) * 255 / range) & 0xff;
			*bitmap_addr32(image, y, x) = 0xff000000 | (v << 16) | (v << 8) | v;
		}
	if (maxval == minval)
		bitmap_fill_rect(image, nullptr, 0xffffffff);

	dynstr name;
	dynstr_init(&name);
	dynstr_printf(&name, "%s/burnin-%s.png", machine->basename, dynstr_text(&screen->tag));
	voxa_file *file = open_snap_file(machine, dynstr_text(&name), 1);
	if (file != nullptr)
	{
		png_info info{};
		add_snapshot_text(machine, &info);
		finish_snap_file(machine, file, png_write_bitmap(voxa_file_core_file(file), &info, image, 0, nullptr), 1);
		png_free(&info);
	}
	dynstr_destroy(&name);
	bitmap_destroy(image);
}

/* ----- movies ----- */

namespace {

// frames per second of the primary screen, whole (59.94 Hz gives 59)
uint32_t movie_rate(running_machine *machine)
{
	if (machine->primary_screen == nullptr)
		return 60;
	const attoseconds_t period = video_screen_get_frame_period(machine->primary_screen).attoseconds;
	return (period > 0) ? uint32_t(ATTOSECONDS_PER_SECOND / period) : 60;
}

// Opens the named file (in the snapshot directory unless the name is
// absolute), or the next free name of the extension; null when it cannot be
// created, which is said. A movie that fails makes the run's result 3.
voxa_file *open_movie_file(running_machine *machine, const char *name, const char *extension)
{
	if (name != nullptr)
		return open_snap_file(machine, name, 1);
	voxa_file *file;
	if (snap_file_open_next(machine, extension, &file) == FILERR_NONE)
		return file;
	machine->voxa_data->output_failed = 1;
	return nullptr;
}

void start_clock(running_machine *machine, movie_clock *clock, attotime period)
{
	clock->period = period;
	clock->next_frame_time = timer_current_time(machine);
	clock->frame = 0;
}

// Writes every frame due by now (several when emulation ran ahead, none
// when frames come faster than the movie's rate); false on a write error.
template<class F>
bool write_due_frames(running_machine *machine, movie_clock *clock, F write)
{
	const attotime now = timer_current_time(machine);
	while (attotime_compare(clock->next_frame_time, now) <= 0)
	{
		if (!write())
			return false;
		clock->next_frame_time = attotime_add(clock->next_frame_time, clock->period);
		clock->frame++;
	}
	return true;
}

// An MNG movie that cannot be finished: the partial file goes, an older one
// of its name stays.
void drop_mng(running_machine *machine)
{
	machine_report_write_error(machine, dynstr_text(voxa_file_full_name(global.mng_file)), "write error", 1);
	voxa_file_close(global.mng_file);
	global.mng_file = nullptr;
	global.mng_clock.frame = 0;
}

void report_avi_error(running_machine *machine, avi_error err)
{
	machine_report_write_error(machine, global.avi_name.c_str(), avi_error_string(err), 1);
}

} // anonymous namespace

int video_mng_is_movie_active(running_machine *)
{
	return global.mng_file != nullptr;
}

void video_mng_begin_recording(running_machine *machine, const char *name)
{
	if (global.mng_file != nullptr)
		video_mng_end_recording(machine);
	const bitmap_t *bitmap = create_snapshot_bitmap(machine, nullptr);
	voxa_file *file = open_movie_file(machine, name, "mng");
	if (file == nullptr)
		return;
	const uint32_t rate = movie_rate(machine);
	global.mng_file = file;
	if (mng_capture_start(voxa_file_core_file(file), bitmap, rate) != PNGERR_NONE)
	{
		drop_mng(machine);
		return;
	}
	start_clock(machine, &global.mng_clock, attotime_make(0, ATTOSECONDS_PER_SECOND / rate));
}

void video_mng_end_recording(running_machine *machine)
{
	if (global.mng_file == nullptr)
		return;
	if (mng_capture_stop(voxa_file_core_file(global.mng_file)) != PNGERR_NONE)
	{
		drop_mng(machine);
		return;
	}
	machine_commit_file(machine, global.mng_file, 1);
	global.mng_file = nullptr;
	global.mng_clock.frame = 0;
}

void video_mng_record_frame(running_machine *machine)
{
	if (global.mng_file == nullptr)
		return;
	const bitmap_t *bitmap = create_snapshot_bitmap(machine, nullptr);
	const uint32_t *colors;
	const int count = snapshot_palette(machine, &colors);
	const bool written = write_due_frames(machine, &global.mng_clock, [&] {
		png_info info{};
		if (global.mng_clock.frame == 0)
			add_snapshot_text(machine, &info);
		const png_error err = mng_capture_frame(voxa_file_core_file(global.mng_file), &info, bitmap, count, colors);
		png_free(&info);
		return err == PNGERR_NONE;
	});
	if (!written)
		drop_mng(machine);
}

void video_avi_begin_recording(running_machine *machine, const char *name)
{
	if (global.avi != nullptr)
		video_avi_end_recording(machine);
	const bitmap_t *bitmap = create_snapshot_bitmap(machine, nullptr);

	avi_movie_info info{};
	info.video_format = 0;
	// thousandths of a hertz
	info.video_rate = 60000;
	if (machine->primary_screen != nullptr)
	{
		const attoseconds_t period = video_screen_get_frame_period(machine->primary_screen).attoseconds;
		info.video_rate = uint32_t(double(ATTOSECONDS_PER_SECOND) / double(period) * 1000.0);
	}
	info.video_scale = 1000;
	info.video_frames = 0;
	info.video_width = uint32_t(bitmap->width);
	info.video_height = uint32_t(bitmap->height);
	info.video_depth = 24;
	info.audio_format = 0;
	info.audio_rate = uint32_t(machine->sample_rate);
	info.audio_scale = 1;
	info.audio_samples = 0;
	info.audio_channels = 2;
	info.audio_sample_bits = 16;
	info.audio_sample_rate = uint32_t(machine->sample_rate);

	voxa_file *file = open_movie_file(machine, name, "avi");
	if (file == nullptr)
		return;
	start_clock(machine, &global.avi_clock, attotime_divide(attotime_make(1000, 0), info.video_rate));
	// the open file only resolves the name and makes its directory; the
	// movie replaces whatever is there when it is finished
	global.avi_name = dynstr_text(voxa_file_full_name(file));
	voxa_file_close(file);
	const avi_error err = avi_create_movie(global.avi_name.c_str(), &info, &global.avi);
	if (err != AVIERR_NONE)
	{
		global.avi = nullptr;
		report_avi_error(machine, err);
	}
}

void video_avi_end_recording(running_machine *machine)
{
	if (global.avi == nullptr)
		return;
	const avi_error err = avi_close_movie(global.avi);
	global.avi = nullptr;
	global.avi_clock.frame = 0;
	if (err != AVIERR_NONE)
		report_avi_error(machine, err);
}

void video_avi_record_frame(running_machine *machine)
{
	if (global.avi == nullptr)
		return;
	const bitmap_t *bitmap = create_snapshot_bitmap(machine, nullptr);
	if (!write_due_frames(machine, &global.avi_clock,
	                      [&] { return avi_write_frame_rgb(global.avi, bitmap) == AVIERR_NONE; }))
		video_avi_end_recording(machine);
}

void video_avi_add_sound(running_machine *machine, const int16_t *sound, int numsamples)
{
	if (global.avi == nullptr || numsamples <= 0)
		return;
	if (avi_write_samples(global.avi, 0, sound, uint32_t(numsamples), 1) != AVIERR_NONE ||
	    avi_write_samples(global.avi, 1, sound + 1, uint32_t(numsamples), 1) != AVIERR_NONE)
		video_avi_end_recording(machine);
}
