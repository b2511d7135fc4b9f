// video.cpp - the OS video settings, the monitors, start-up and the
// per-frame entry points.
#include "osd/windows/video.h"

#include "osd/windows/strconv.h"
#include "osd/windows/wininput.h"
#include "osd/windows/winmenu.h"
#include "osd/windows/window.h"
#include "osd/osdcore.h"
#include "emu/clifront.h"
#include "emu/emucore.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/render.h"
#include "emu/rendutil.h"
#include "emu/respool.h"
#include "emu/runloop.h"
#include "emu/uiinput.h"
#include "emu/video.h"
#include "lib/util/bitmap.h"
#include "lib/util/options.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

// Turns the options into video settings, lists the host's monitors, opens the windows and then
// drives them frame by frame. Start-up order matters: the settings come first because the mode
// decides whether the host display is started, and the monitors must be listed before windows are
// assigned to them. A frame update pings the watchdog, updates the windows unless the frame is
// skipped, then pumps messages and polls input. Later refreshes of the monitor records go through
// one lock, and the exit callback releases the overlay and the monitor list.
win_video_settings video_settings;
win_monitor_info *monitor_list;
win_monitor_info *primary_monitor;
bitmap_t *effect_bitmap;

// The window thread and the main thread both refresh monitor records.
static std::mutex monitor_lock;
// The machine the video output was started for. Programs that run machines
// without the OS main never start it; their frame updates only ping the
// watchdog, pump the messages and poll input.
static running_machine *video_machine;

// An option without a value reads as an empty string, so callers can pass the result straight to
// strcmp or sscanf.
static const char *option_text(const char *name)
{
	const char *value = options_get_string(get_core_options(), name);
	return value != nullptr ? value : "";
}

bool win_video_native_debugger(running_machine *machine)
{
	return machine != nullptr && (machine->debug_flags & DEBUG_FLAG_OSD_ENABLED) != 0;
}

/* ----- monitors ----- */

win_monitor_info *win_monitor_from_handle(host_monitor handle)
{
	for (win_monitor_info *monitor = monitor_list; monitor != nullptr; monitor = monitor->next)
		if (monitor->handle == handle)
			return monitor;
	return nullptr;
}

void win_monitor_refresh(win_monitor_info *monitor)
{
	std::lock_guard<std::mutex> guard(monitor_lock);
	host_monitor_get_info(monitor->handle, &monitor->info);
}

// Refresh and copy happen under one hold of the lock, so the caller gets a whole snapshot even if
// another thread refreshes the same record meanwhile.
void win_monitor_get_info(win_monitor_info *monitor, host_monitor_info *info)
{
	std::lock_guard<std::mutex> guard(monitor_lock);
	host_monitor_get_info(monitor->handle, &monitor->info);
	*info = monitor->info;
}

// Gives the shape of one pixel: the monitor's aspect divided by the width-to-height ratio of its
// current mode. A 4:3 monitor at 1280x1024 gives 1.333 / 1.25, about 1.067, so pixels are slightly
// wider than tall. The mode is read anew on each call, so the result follows a mode change while
// monitor->aspect stays fixed. The result is 0 when keepaspect is off.
float win_monitor_get_aspect(win_monitor_info *monitor)
{
	if (!video_settings.keepaspect)
		return 0.0f;
	host_monitor_info info;
	win_monitor_get_info(monitor, &info);
	const float pixels = float(info.monitor.right - info.monitor.left) / float(info.monitor.bottom - info.monitor.top);
	return monitor->aspect / pixels;
}

static bool monitor_enum_callback(host_monitor handle, void *param)
{
	running_machine *machine = static_cast<running_machine *>(param);
	host_monitor_info info;
	// Returning true keeps the enumeration going, so a monitor that can't be queried is merely
	// left out of the list.
	if (!host_monitor_get_info(handle, &info))
		return true;
	win_monitor_info *monitor = resource_pool_alloc_clear<win_monitor_info>(&global_resource_pool, __FILE__, __LINE__);
	(void)machine;
	monitor->handle = handle;
	monitor->info = info;
	// Assumes square pixels in the mode found at start-up; win_video_pick_monitor replaces this
	// when an aspect option is given.
	monitor->aspect = float(info.monitor.right - info.monitor.left) / float(info.monitor.bottom - info.monitor.top);
	if (info.flags & HOST_MONITOR_PRIMARY)
		primary_monitor = monitor;
	// Appends at the tail so the list keeps enumeration order, which decides the monitor a window
	// index falls on.
	win_monitor_info **tail = &monitor_list;
	while (*tail != nullptr)
		tail = &(*tail)->next;
	*tail = monitor;
	return true;
}

static void init_monitors(running_machine *machine)
{
	// The callback appends to whatever the list already holds, so it has to start empty.
	monitor_list = nullptr;
	primary_monitor = nullptr;
	host_enum_monitors(monitor_enum_callback, machine);
	for (win_monitor_info *monitor = monitor_list; monitor != nullptr; monitor = monitor->next)
	{
		char *name = utf8_from_wstring(monitor->info.device);
		if (name == nullptr)
			continue;
		channel_printf_verbose("Video: Monitor %p = \"%s\" %s\n", reinterpret_cast<void *>(monitor->handle), name,
		                       monitor == primary_monitor ? "(primary)" : "");
		osd_heap_free(name);
	}
}

// An aspect of 0 means no override. A zero denominator gives no usable
// ratio: it is reported like a malformed value and ignored.
static float parse_aspect(int index)
{
	char name[20];
	std::snprintf(name, sizeof(name), "aspect%d", index);
	const char *value = option_text(name);
	if (std::strcmp(value, "auto") == 0)
	{
		// A per-window "auto" defers to the general option, and only when that is "auto" too is
		// there no override.
		value = option_text("aspect");
		if (std::strcmp(value, "auto") == 0)
			return 0.0f;
	}
	int num = 0, den = 1;
	// "4:3" gives 1.333. Text such as "abc" leaves num at 0 and den at 1, so after the error
	// message the division still yields 0, meaning no override.
	if (std::sscanf(value, "%d:%d", &num, &den) != 2 || den == 0)
	{
		channel_printf_error("Illegal aspect ratio value for %s = %s\n", name, value);
		if (den == 0)
			return 0.0f;
	}
	return float(num) / float(den);
}

// Looks for a monitor whose device name equals the screen option, the per-window option winning
// over the general one unless it is "auto". Without a match, the window index chooses the monitor.
win_monitor_info *win_video_pick_monitor(int index)
{
	char option[20];
	std::snprintf(option, sizeof(option), "screen%d", index);
	const char *scrname = option_text("screen");
	if (std::strcmp(option_text(option), "auto") != 0)
		scrname = option_text(option);
	const float aspect = parse_aspect(index);

	win_monitor_info *monitor = nullptr;
	if (scrname[0] != 0)
		for (win_monitor_info *candidate = monitor_list; candidate != nullptr && monitor == nullptr; candidate = candidate->next)
		{
			char *name = utf8_from_wstring(candidate->info.device);
			if (name == nullptr)
				continue;
			if (std::strcmp(scrname, name) == 0)
				monitor = candidate;
			osd_heap_free(name);
		}

	if (monitor == nullptr)
	{
		int count = 0;
		for (win_monitor_info *m = monitor_list; m != nullptr; m = m->next)
			count++;
		if (count == 0)
			monitor = primary_monitor;
		else
		{
			monitor = monitor_list;
			// The index wraps round the list: with two monitors, windows 0 and 2 take the first,
			// and windows 1 and 3 the second.
			for (int i = index % count; i > 0; i--)
				monitor = monitor->next;
		}
	}
	// The override is stored in the shared monitor record, so windows on the same monitor share it
	// and the last one picked wins.
	if (monitor != nullptr && aspect != 0)
		monitor->aspect = aspect;
	return monitor;
}

/* ----- options ----- */

void win_parse_resolution(const char *name, win_window_settings *entry)
{
	entry->width = entry->height = entry->refresh = 0;
	const char *value = option_text(name);
	if (std::strcmp(value, "auto") == 0)
	{
		value = option_text("resolution");
		if (std::strcmp(value, "auto") == 0)
			return;
	}
	// Two fields are enough: "1024x768" is accepted with refresh left at 0, while "1024x768@60"
	// fills all three.
	if (std::sscanf(value, "%dx%d@%d", &entry->width, &entry->height, &entry->refresh) < 2)
		channel_printf_error("Illegal resolution value for %s = %s\n", name, value);
}

static void load_effect_overlay(running_machine *machine, const char *value)
{
	const size_t length = std::strlen(value);
	// The five extra bytes hold ".png" and its terminator when the name has no dot. Otherwise the
	// text from the last dot on is replaced, so "scan.bmp" becomes "scan.png".
	char *name = static_cast<char *>(std::malloc(length + 5));
	if (name == nullptr)
		throw_fatalerror("Out of memory loading the effect overlay");
	std::memcpy(name, value, length + 1);
	char *dot = std::strrchr(name, '.');
	if (dot != nullptr)
		std::strcpy(dot, ".png");
	else
		std::strcpy(name + length, ".png");

	// One bitmap is shared by the containers of all screens and stays allocated until
	// win_video_exit destroys it.
	effect_bitmap = render_load_png("artpath", nullptr, name, nullptr, nullptr);
	if (effect_bitmap == nullptr)
		channel_printf_error("Unable to load PNG file '%s'\n", name);
	else
		for (const device_config *device = machine->config->devicelist.head; device != nullptr; device = device->next)
			if (device->type == video_screen_get_info)
			{
				render_container *container = render_container_get_screen_config(device);
				if (container != nullptr)
					render_container_set_overlay(container, effect_bitmap);
			}
	std::free(name);
}

static void extract_video_config(running_machine *machine)
{
	options_set *opts = get_core_options();
	video_settings.windowed = options_get_bool(opts, "window");
	video_settings.prescale = options_get_int(opts, "prescale");
	video_settings.keepaspect = options_get_bool(opts, "keepaspect");
	video_settings.numscreens = options_get_int(opts, "numscreens");
	// Comes after the window option is read because it overrides it: the native debugger forces
	// windowed mode.
	if (win_video_native_debugger(machine))
		video_settings.windowed = 1;

	const char *effect = option_text("effect");
	if (std::strcmp(effect, "none") != 0)
		load_effect_overlay(machine, effect);

	for (int i = 0; i < 4; i++)
	{
		char name[20];
		std::snprintf(name, sizeof(name), "resolution%d", i);
		win_parse_resolution(name, &video_settings.per_window[i]);
	}

	const char *mode = option_text("video");
	if (std::strcmp(mode, "d3d") == 0)
		video_settings.mode = WIN_VIDEO_D3D;
	else if (std::strcmp(mode, "ddraw") == 0)
		video_settings.mode = WIN_VIDEO_DDRAW;
	else if (std::strcmp(mode, "gdi") == 0)
		video_settings.mode = WIN_VIDEO_GDI;
	else if (std::strcmp(mode, "none") == 0)
	{
		video_settings.mode = WIN_VIDEO_NONE;
		if (options_get_int(opts, "seconds_to_run") == 0)
			channel_printf_warning("Warning: -video none doesn't make much sense without -seconds_to_run\n");
	}
	else
	{
		// from the command line as from an INI file: start-up goes on
		channel_printf_warning("Invalid video value %s; reverting to gdi\n", mode);
		video_settings.mode = WIN_VIDEO_GDI;
	}

	video_settings.waitvsync = options_get_bool(opts, "waitvsync");
	video_settings.syncrefresh = options_get_bool(opts, "syncrefresh");
	video_settings.triplebuffer = options_get_bool(opts, "triplebuffer");
	video_settings.switchres = options_get_bool(opts, "switchres");
	video_settings.hwstretch = options_get_bool(opts, "hwstretch");
	video_settings.filter = options_get_bool(opts, "filter");
	if (video_settings.prescale == 0)
		video_settings.prescale = 1;
}

/* ----- start and exit ----- */

void win_video_init(running_machine *machine)
{
	add_exit_callback(machine, win_video_exit);
	video_machine = machine;
	std::memset(&video_settings, 0, sizeof(video_settings));
	extract_video_config(machine);

	// The null renderer draws nothing, so it needs no display; the others do.
	if (video_settings.mode != WIN_VIDEO_NONE && !host_video_start())
		throw_fatalerror("Unable to open a window: %s", host_video_error());
	init_monitors(machine);

	win_window_init(machine);
	for (int index = 0; index < video_settings.numscreens; index++)
		win_window_create(machine, index, win_video_pick_monitor(index), &video_settings.per_window[index]);
	if (video_settings.mode != WIN_VIDEO_NONE && window_list != nullptr)
		host_set_foreground_window(window_list->hwnd);
}

void win_video_exit(running_machine *)
{
	// Cleared first, so a frame update after this point no longer acts on the full-screen and menu
	// keys.
	video_machine = nullptr;
	if (effect_bitmap != nullptr)
	{
		bitmap_destroy(effect_bitmap);
		effect_bitmap = nullptr;
	}
	while (monitor_list != nullptr)
	{
		win_monitor_info *monitor = monitor_list;
		// The head moves on before the record is freed, since its next pointer can't be read
		// afterwards.
		monitor_list = monitor->next;
		global_pool_free_object(monitor);
	}
	primary_monitor = nullptr;
	host_video_stop();
}

/* ----- per frame ----- */

static void frame_ui_keys(running_machine *machine)
{
	win_window_process_events(machine, 1);
	wininput_poll_devices(machine);
	if (machine != video_machine)
		return;
	if (ui_input_pressed(machine, IPT_OSD_1))
		win_window_toggle_full_screen();
	if (ui_input_pressed(machine, IPT_OSD_2))
		win_menu_toggle_bar();
}

void osd_frame_update(running_machine *machine, int skip_redraw)
{
	osd_watchdog_ping();
	// The skip request is honoured only while machine->speed is below 0.75; from there up, windows
	// are updated even on skipped frames. With redraw at 2, each window is updated three times.
	if (machine->speed >= 0.75 || !skip_redraw)
		for (win_window_info *window = window_list; window != nullptr; window = window->next)
		{
			win_window_update(window);
			for (int extra = 0; extra < machine->redraw; extra++)
				win_window_update(window);
		}
	frame_ui_keys(machine);
}

// Unlike osd_frame_update, this obeys skip_redraw at any speed and makes no repeat updates, but
// messages and input are still handled on a skipped frame.
void osd_frame_update_nodraw(running_machine *machine, int skip_redraw)
{
	osd_watchdog_ping();
	if (!skip_redraw)
		for (win_window_info *window = window_list; window != nullptr; window = window->next)
			win_window_update_nodraw(window);
	frame_ui_keys(machine);
}

// Fills a 256-entry ramp with 8-bit levels in the high byte of each word. Gamma must not be zero,
// as its reciprocal is the exponent.
void win_gamma_ramp(float brightness, float contrast, float gamma, uint16_t entries[256])
{
	for (int i = 0; i < 256; i++)
	{
		float v = float(pow(double(float(i) * (1.0f / 255.0f)), 1.0 / double(gamma)));
		// A brightness of 1 is neutral, as only its distance from 1 is added. Brightness 1.25 with
		// contrast 1 lifts entry 0 to 0.25, which is level 63, stored as 0x3f00.
		v = v * contrast + brightness - 1.0f;
		// Clamping comes before the shift because a level above 255 wouldn't fit in 16 bits: 1.25
		// would give level 318.
		entries[i] = v < 0.0f ? 0 : v > 1.0f ? 0xff00 : uint16_t(int(v * 255.0f) << 8);
	}
}
