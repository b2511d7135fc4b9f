// window.cpp - the emulator windows, the window thread, the main thread's
// message pump, and the window sizing and full-screen switching.
//
// Shared state: the window list is built and unlinked on the main thread;
// the window thread reaches a window's record through the window's user
// data. The records' fields are split by owner (see window.h). The main
// thread changes a window's renderer (the "changeres" re-initialisation)
// only under the window's render lock, which every draw holds.
#include "osd/windows/window.h"

#include "osd/host/hostinput.h"
#include "osd/host/hostoutput.h"
#include "osd/host/hostsync.h"
#include "osd/windows/debugwinframe.h"
#include "osd/windows/windlg.h"
#include "osd/windows/wininput.h"
#include "osd/windows/winmenu.h"
#include "osd/windows/winutf8.h"
#include "osd/osdcore.h"
#include "osd/osdsync.h"
#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/render.h"
#include "emu/runloop.h"
#include "emu/uiinput.h"
#include "emu/video.h"
#include "lib/util/options.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

// Creates and runs the emulator windows on a window thread of their own when multithreading is on,
// or on the main thread otherwise. win_window_init sets up the events, the thread and the
// renderer's function table, win_window_create appends a record and has complete_create build its
// window, and win_window_exit takes it all down in reverse. For a frame, win_window_update fetches
// a primitive list on the main thread and hands it to the window procedure as WMU_REDRAW, which
// keeps it and draws it under the render lock. Menus, dialogs and drags stop the machine through a
// counted pause, during which win_window_process_events does not return.
win_window_info *window_list;

namespace {

constexpr char WINDOW_CLASS[] = "VOXA";

// The link the next record is stored into: window_list itself while the list is empty, afterwards
// the next field of the last record. It is how windows are appended in creation order without a
// walk.
win_window_info **last_window_ptr = &window_list;
int multithreading_enabled;
uint32_t main_threadid;
host_thread *window_thread;
// Zero until the window thread has started and published its identifier; without a window thread
// it holds the main thread's.
std::atomic<uint32_t> window_threadid;
host_msg_event *window_ready_event;
host_msg_event *ui_pause_event;
host_msg_event *redraw_done_event;   // auto-reset: a window thread's draw ended
// Number of pause requests not yet released. The machine is stopped when it leaves 0 and released
// when it returns there.
int ui_pause_count;
int ui_was_paused;
uint32_t last_event_check;
uint32_t last_update_time;
// The chosen renderer's functions, filled in by win_window_init and zeroed at exit. The rest of
// the code reaches the renderer only through this table.
win_renderer_ops draw;
int saved_cursor_x = -1, saved_cursor_y = -1;
bool cursor_hidden;
// A renderer that could not start again after a full-screen switch; the
// main thread raises the fatal error.
std::atomic<bool> renderer_restart_failed;

// An unset option comes back as an empty string, so the result can go straight into strcmp.
const char *option_text(const char *name)
{
	const char *value = options_get_string(get_core_options(), name);
	return value != nullptr ? value : "";
}

int rect_width(const host_rect &r) { return r.right - r.left; }
int rect_height(const host_rect &r) { return r.bottom - r.top; }

win_window_info *window_of(host_hwnd *hwnd)
{
	return static_cast<win_window_info *>(host_get_window_data(hwnd));
}

// A window of window_list: other windows (the debugger's, dialogs) keep
// their system keys and mouse buttons. The window thread walks the list
// while the main thread links records in and out, so the links are read and
// written atomically.
bool is_emulator_window(host_hwnd *hwnd)
{
	// Without this test a null handle would match a record whose window does not exist yet, since
	// its hwnd is still null.
	if (hwnd == nullptr)
		return false;
	for (win_window_info *window = __atomic_load_n(&window_list, __ATOMIC_ACQUIRE); window != nullptr;
	     window = __atomic_load_n(&window->next, __ATOMIC_ACQUIRE))
		if (window->hwnd == hwnd)
			return true;
	return false;
}

// Mouse buttons: the button number, or -1 for other messages.
int mouse_button_of(uint32_t message, int *down)
{
	// The X buttons share number 3. With -1 the down flag is left unwritten, so a caller has to
	// look at the result first.
	switch (message)
	{
		case HOST_WM_LBUTTONDOWN: *down = 1; return 0;
		case HOST_WM_LBUTTONUP: *down = 0; return 0;
		case HOST_WM_RBUTTONDOWN: *down = 1; return 1;
		case HOST_WM_RBUTTONUP: *down = 0; return 1;
		case HOST_WM_MBUTTONDOWN: *down = 1; return 2;
		case HOST_WM_MBUTTONUP: *down = 0; return 2;
		case HOST_WM_XBUTTONDOWN: *down = 1; return 3;
		case HOST_WM_XBUTTONUP: *down = 0; return 3;
		default: return -1;
	}
}

// True when the message is for the input layer's lightguns, which take
// screen positions.
bool mouse_button_consumed(const host_msg &msg)
{
	int down;
	const int button = mouse_button_of(msg.message, &down);
	if (button < 0 || msg.hwnd == nullptr)
		return false;
	host_rect rect;
	host_get_window_rect(msg.hwnd, &rect);
	return wininput_shared_gun_button(button, down, host_point_x(msg.lparam) + rect.left,
	                                  host_point_y(msg.lparam) + rect.top) != 0;
}

// Queues an event for the user interface of the window's own machine, tagged with the window's
// render target. Fields not passed in stay zero.
void push_event(win_window_info *window, ui_event_type type, int x, int y, uint32_t ch = 0)
{
	ui_event event = {};
	event.event_type = type;
	event.target = window->target;
	event.mouse_x = x;
	event.mouse_y = y;
	event.ch = ch;
	ui_input_push_event(window->machine, event);
}

/* ----- sizing ----- */

// Asked afresh at every use, so that it follows the menu bar being shown or
// hidden: the bar's strip lies inside the client area, above the picture.
void frame_size(win_window_info *window, int *ew, int *eh)
{
	*ew = *eh = 0;
	if (window->full_screen)
		return;
	// The frame is measured by letting the system grow a 100 by 100 rectangle. If it comes back
	// 116 by 138, the frame takes 16 and 38, and a menu bar 20 high makes eh 58. In full screen
	// both stay 0.
	host_rect probe = { 100, 100, 200, 200 };
	host_adjust_window_rect(&probe, HOST_WS_OVERLAPPEDWINDOW, false, 0);
	*ew = rect_width(probe) - 100;
	*eh = rect_height(probe) - 100 + host_menu_bar_height(window->hwnd);
}

void set_window_rect(win_window_info *window, const host_rect &r, host_zorder z, uint32_t flags)
{
	host_set_window_pos(window->hwnd, z, r.left, r.top, rect_width(r), rect_height(r), flags);
}

// Compares the window with its smallest and largest bounds as they are now. One equal side is
// enough: with a minimum of 320 by 240, a window of 320 by 500 counts as minimized. update_common
// uses the flags to keep such a window at its limit when the view changes. The render target must
// exist, because both bounds are computed from it.
void compute_sizing_flags(win_window_info *window)
{
	if (window->full_screen)
	{
		window->is_minimized = 0;
		window->is_maximized = 1;
		return;
	}
	host_rect minbounds, maxbounds, current;
	win_window_min_bounds(window, &minbounds, video_settings.keepaspect);
	win_window_max_bounds(window, &maxbounds, video_settings.keepaspect);
	host_get_window_rect(window->hwnd, &current);
	window->is_minimized = rect_width(current) == rect_width(minbounds) || rect_height(current) == rect_height(minbounds);
	window->is_maximized = rect_width(current) == rect_width(maxbounds) || rect_height(current) == rect_height(maxbounds);
}

// Switches one window between its framed and its full-screen form; it runs in the window
// procedure, so on the thread that owns the window. The renderer is shut down before the style
// changes and started again once the window has its new form and size.
void set_full_screen(win_window_info *window, int full_screen)
{
	if (full_screen == window->full_screen)
		return;
	host_hwnd *hwnd = window->hwnd;
	// Set before the resizing below, because frame_size, the bounds and win_window_adjust_position
	// all go by this flag.
	window->full_screen = full_screen;
	draw.window_destroy(window);
	host_show_window(hwnd, false);

	const uint32_t nomovesize = HOST_SWP_NOMOVE | HOST_SWP_NOSIZE;
	if (!full_screen)
	{
		host_set_window_style(hwnd, HOST_WS_OVERLAPPEDWINDOW, 0);
		// A changed window style takes effect on the frame only after a position call with the
		// frame-changed flag; position, size and order stay as they are in this call.
		host_set_window_pos(hwnd, HOST_Z_NONE, 0, 0, 0, 0, nomovesize | HOST_SWP_NOZORDER | HOST_SWP_FRAMECHANGED);
		host_set_window_pos(hwnd, HOST_Z_BOTTOM, 0, 0, 0, 0, nomovesize);
		host_set_window_pos(hwnd, HOST_Z_TOP, 0, 0, 0, 0, nomovesize);
		// Equal left and right edges mean no windowed position was ever stored, as when the
		// program started in full screen. The window then gets a small size first and is enlarged
		// to its maximum bounds.
		if (window->windowed_bounds.right != window->windowed_bounds.left)
			set_window_rect(window, window->windowed_bounds, HOST_Z_NONE, HOST_SWP_NOZORDER);
		else
		{
			host_set_window_pos(hwnd, HOST_Z_NONE, 0, 0, MIN_WINDOW_SIZE, MIN_WINDOW_SIZE, HOST_SWP_NOZORDER);
			win_window_maximize(window);
		}
	}
	else
	{
		// Taken while the window still has its windowed size, so that the way back can restore it.
		host_get_window_rect(hwnd, &window->windowed_bounds);
		host_set_window_style(hwnd, HOST_WS_POPUP, HOST_WS_EX_TOPMOST);
		host_set_window_pos(hwnd, HOST_Z_NONE, 0, 0, 0, 0, nomovesize | HOST_SWP_NOZORDER | HOST_SWP_FRAMECHANGED);
		host_set_window_pos(hwnd, HOST_Z_TOPMOST, 0, 0, 0, 0, nomovesize);
	}

	win_window_adjust_position(window);
	// A window that shares its monitor with an earlier one is not allowed full screen: it stays
	// hidden and without a renderer until it is switched back.
	if (!window->full_screen || window->full_screen_allowed)
	{
		if (video_settings.mode != WIN_VIDEO_NONE)
			host_show_window(hwnd, true);
		if (draw.window_init(window) != 0)
			renderer_restart_failed = true;
	}
	win_window_adjust_position(window);
}

/* ----- creation ----- */

// 0 on success, 1 on failure.
int complete_create(win_window_info *window)
{
	host_monitor_info info;
	win_monitor_get_info(window->monitor, &info);
	const int left = info.monitor.left, top = info.monitor.top;

	void *menu = nullptr;
	if (win_menu_create(window->machine, &menu) != 0)
		return 1;

	// the menu layer attaches the bar, which also takes the window's keys
	host_hwnd *hwnd = win_create_window_utf8(window->full_screen ? HOST_WS_EX_TOPMOST : 0, WINDOW_CLASS, window->title,
	                                         window->full_screen ? HOST_WS_POPUP : HOST_WS_OVERLAPPEDWINDOW, left + 20,
	                                         top + 20, 640, 480, nullptr, nullptr, nullptr, window);
	if (hwnd == nullptr)
		return 1;
	window->hwnd = hwnd;
	// The bar has to be attached before the window is sized, because frame_size adds its height.
	if (menu != nullptr)
		win_menu_attach(hwnd, menu);

	// With no video the window exists but stays hidden, unsized and without a renderer, and this
	// still counts as success.
	if (video_settings.mode == WIN_VIDEO_NONE)
		return 0;

	host_set_window_pos(hwnd, HOST_Z_NONE, 0, 0, 640, 480, HOST_SWP_NOMOVE | HOST_SWP_NOZORDER);
	if (window->start_maximized)
		win_window_maximize(window);
	else
		win_window_minimize(window);
	win_window_adjust_position(window);

	if (!window->full_screen || window->full_screen_allowed)
	{
		if (draw.window_init(window) != 0)
			return 1;
		host_show_window(hwnd, true);
	}
	host_window_fill_black(hwnd);
	return 0;
}

// The system keys of emulator windows never reach the default procedure, so
// Alt stays the system's; F10 alone goes to a window's menu bar, which it opens.
bool menu_bar_key(const host_msg &msg)
{
	return msg.hwnd != nullptr && msg.wparam == host_vk_f(10) && host_key_mods(msg.lparam) == 0 &&
	       host_menu_bar_get(msg.hwnd) != nullptr;
}

// The message loop of the window thread. Messages without a window are commands to the thread
// itself: WMU_CREATE_WINDOW builds the window of the record in lparam, and WMU_TERMINATE ends the
// loop. The same numbers sent to a window go to its window procedure instead.
void window_thread_main(void *)
{
	host_msg msg;
	// Looking at the queue, without removing anything, makes the system create it. Only then may
	// the event be set, because a message posted to a thread that has no queue is lost.
	host_peek_message(&msg, false);
	window_threadid = host_thread_id();
	host_msg_event_set(window_ready_event);

	while (host_get_message(&msg))
	{
		if (msg.hwnd != nullptr && !is_emulator_window(msg.hwnd))
		{
			host_dispatch_message(&msg);
			continue;
		}
		switch (msg.message)
		{
			case HOST_WM_SYSKEYDOWN:
			case HOST_WM_SYSKEYUP:
				if (menu_bar_key(msg))
					host_dispatch_message(&msg);
				break;
			case WMU_CREATE_WINDOW:
				if (msg.hwnd == nullptr)
				{
					win_window_info *window = reinterpret_cast<win_window_info *>(msg.lparam);
					// win_window_create polls this value: 0 means still working, 1 done, -1
					// failed.
					window->creation_state = complete_create(window) ? -1 : 1;
					break;
				}
				host_dispatch_message(&msg);
				break;
			case WMU_TERMINATE:
				if (msg.hwnd == nullptr)
				{
					host_post_quit_message(0);
					break;
				}
				host_dispatch_message(&msg);
				break;
			default:
				if (!mouse_button_consumed(msg))
					host_dispatch_message(&msg);
				break;
		}
	}
}

void ui_pause_main_message(running_machine *machine, const host_msg &msg)
{
	win_window_ui_pause_main(machine, int(msg.wparam));
}

// The main thread's handling of one message; false when it was dropped.
void dispatch_main(running_machine *machine, const host_msg &msg)
{
	switch (msg.message)
	{
		case WMU_UI_PAUSE:
			ui_pause_main_message(machine, msg);
			break;
		// Counterpart of win_window_exec_on_main_thread: wparam carries the function and lparam
		// its argument.
		case WMU_EXEC_FUNCTION:
			reinterpret_cast<void (*)(void *)>(msg.wparam)(reinterpret_cast<void *>(msg.lparam));
			break;
		// A quit message does not end the pump here. It schedules an exit, of the whole program
		// when wparam is QUIT_PROGRAM and of the running machine otherwise.
		case HOST_WM_QUIT:
			if (msg.wparam == QUIT_PROGRAM)
				machine_schedule_program_exit(machine);
			else
				machine_schedule_exit(machine);
			break;
		default:
			host_dispatch_message(&msg);
			break;
	}
}

} // anonymous namespace

/* ----- start and exit ----- */

void win_window_init(running_machine *machine)
{
	// Read once and kept for the run. It decides which thread owns the windows, and so whether
	// work is posted across threads or called directly; a change in between would leave the two
	// sides disagreeing.
	multithreading_enabled = options_get_bool(get_core_options(), "multithreading");
	main_threadid = host_thread_id();
	add_exit_callback(machine, win_window_exit);
	renderer_restart_failed = false;
	ui_pause_count = 0;
	ui_was_paused = 0;

	// the emulator windows' class, once per process
	if (host_class_proc(WINDOW_CLASS) == nullptr && !host_register_class(WINDOW_CLASS, win_menu_window_proc))
		throw_fatalerror("Failed to create window class");
	// Manual-reset: it stays set as long as the pause lasts, so a nested pause request from the
	// window thread passes its wait at once.
	ui_pause_event = host_msg_event_create(true);
	if (ui_pause_event == nullptr)
		throw_fatalerror("Failed to create pause event");

	if (multithreading_enabled)
	{
		redraw_done_event = host_msg_event_create(false);
		window_ready_event = host_msg_event_create(true);
		if (window_ready_event == nullptr)
			throw_fatalerror("Failed to create window thread ready event");
		window_threadid = 0;
		window_thread = host_thread_create(window_thread_main, nullptr);
		if (window_thread == nullptr)
			throw_fatalerror("Failed to create window thread");
	}
	else
		window_threadid = main_threadid;

	switch (video_settings.mode)
	{
		case WIN_VIDEO_D3D:
			// When the renderer cannot start, GDI takes its place, and the mode is rewritten too,
			// so that later tests of video_settings.mode see what is really running.
			if (drawd3d_init(&draw) != 0)
			{
				video_settings.mode = WIN_VIDEO_GDI;
				drawgdi_init(&draw);
			}
			break;
		case WIN_VIDEO_DDRAW:
			if (drawdd_init(&draw) != 0)
			{
				video_settings.mode = WIN_VIDEO_GDI;
				drawgdi_init(&draw);
			}
			break;
		case WIN_VIDEO_GDI:
			drawgdi_init(&draw);
			break;
		default:
			drawnone_init(&draw);
			break;
	}

	window_list = nullptr;
	last_window_ptr = &window_list;
}

// The order matters. Each window is destroyed while its target and lock still exist, since its
// procedure uses the one for its bounds and the renderer for its clean-up. The renderer ends after
// the last window, and the thread is joined before the events it may use are destroyed.
void win_window_exit(running_machine *)
{
	debugwin_shutdown();
	while (window_list != nullptr)
	{
		win_window_info *window = window_list;
		__atomic_store_n(&window_list, window->next, __ATOMIC_RELEASE);
		// A sent message returns only when the window procedure has handled it, also across
		// threads, so the window is gone before its target is freed below.
		if (window->hwnd != nullptr)
			host_send_message(window->hwnd, WMU_TERMINATE, 0, 0);
		if (window->target != nullptr)
			render_target_free(window->target);
		if (window->render_lock != nullptr)
			osd_lock_destroy(window->render_lock);
		global_pool_free_object(window);
	}
	// The pointer may still refer to the next field of a record that has just been freed.
	last_window_ptr = &window_list;

	if (draw.exit != nullptr)
		draw.exit();
	std::memset(&draw, 0, sizeof(draw));

	if (window_thread != nullptr)
	{
		host_post_thread_message(window_threadid, WMU_TERMINATE, 0, 0);
		host_thread_join(window_thread);
		window_thread = nullptr;
	}
	// The handles are tested because a run without a window thread creates neither the ready event
	// nor the redraw event.
	if (ui_pause_event != nullptr)
		host_msg_event_destroy(ui_pause_event);
	if (window_ready_event != nullptr)
		host_msg_event_destroy(window_ready_event);
	if (redraw_done_event != nullptr)
		host_msg_event_destroy(redraw_done_event);
	ui_pause_event = window_ready_event = redraw_done_event = nullptr;
	// the menu bars' and dialogs' font, once no window draws with it
	dlg_font_release();

	if (cursor_hidden)
	{
		host_cursor_show(true);
		host_cursor_confine(nullptr);
		cursor_hidden = false;
	}
}

uint32_t win_window_thread_id()
{
	return window_threadid;
}

// Builds a window's record, links it into the list and waits until the window exists; failure to
// get a target or a window is a fatal error. The target is made before the window, as the sizing
// code in complete_create needs it.
void win_window_create(running_machine *machine, int index, win_monitor_info *monitor, const win_window_settings *settings)
{
	win_window_info *window = resource_pool_alloc_clear<win_window_info>(&global_resource_pool, __FILE__, __LINE__);
	window->req_width = settings->width;
	window->req_height = settings->height;
	window->req_refresh = settings->refresh;
	window->monitor = monitor;
	window->full_screen = !video_settings.windowed;
	window->full_screen_allowed = 1;
	window->machine = machine;

	// The record is not linked yet, so it cannot find itself. The first window on a monitor may go
	// full screen there; later ones on the same monitor may not.
	for (win_window_info *other = window_list; other != nullptr; other = other->next)
		if (other->monitor == monitor)
			window->full_screen_allowed = 0;

	__atomic_store_n(last_window_ptr, window, __ATOMIC_RELEASE);
	last_window_ptr = &window->next;

	window->render_lock = osd_lock_create();

	window->target = render_target_alloc(machine, nullptr, TARGET_FIT_ASPECT);
	if (window->target == nullptr)
		throw_fatalerror("Error creating render target for window %d", index);

	// Each window has a view option of its own, "view1" for index 1, for example. The value "auto"
	// falls back to the general "view" option.
	char option[20];
	std::snprintf(option, sizeof(option), "view%d", index);
	const char *view = option_text(option);
	if (std::strcmp(view, "auto") == 0)
		view = option_text("view");
	render_target_set_view(window->target,
	                       video_get_view_for_target(machine, window->target, view, index, video_settings.numscreens));

	// Remembered now, so that the first update does not take the starting view for a change and
	// resize the window.
	window->last_view = render_target_get_view(window->target);
	window->last_orientation = render_target_get_orientation(window->target);
	window->last_layer_config = render_target_get_layer_config(window->target);

	if (video_settings.numscreens == 1)
		std::snprintf(window->title, sizeof(window->title), "DRUX: %s [%s]", machine->gamedrv->description,
		              machine->gamedrv->name);
	else
		std::snprintf(window->title, sizeof(window->title), "DRUX: %s [%s] - Screen %d", machine->gamedrv->description,
		              machine->gamedrv->name, index);
	window->start_maximized = options_get_bool(get_core_options(), "maximize");

	if (multithreading_enabled)
	{
		// The ready event stays set, so only the first window can really wait here. Posting
		// earlier could reach the thread before it has a message queue.
		host_msg_event_wait(window_ready_event);
		host_post_thread_message(window_threadid, WMU_CREATE_WINDOW, 0, reinterpret_cast<intptr_t>(window));
		while (window->creation_state == 0)
			osd_sleep(osd_ticks_rate() / 1000);
	}
	else
		window->creation_state = complete_create(window) ? -1 : 1;

	if (window->creation_state == -1)
		throw_fatalerror("Unable to complete window creation");
}

/* ----- per frame ----- */

static void update_common(win_window_info *window, bool redraw)
{
	const int view = render_target_get_view(window->target);
	const int orientation = render_target_get_orientation(window->target);
	const int layerconfig = render_target_get_layer_config(window->target);
	if (view != window->last_view || orientation != window->last_orientation || layerconfig != window->last_layer_config)
	{
		// A changed view, rotation or layer setting can change the picture's shape. A window at
		// its smallest or largest size is moved to the new limit; one sized in between keeps its
		// size.
		window->last_view = view;
		window->last_orientation = orientation;
		window->last_layer_config = layerconfig;
		if (!window->full_screen)
		{
			if (window->is_minimized)
				host_send_message(window->hwnd, WMU_SET_MIN_SIZE, 0, 0);
			if (window->is_maximized)
				host_send_message(window->hwnd, WMU_SET_MAX_SIZE, 0, 0);
		}
	}

	host_hwnd *hwnd = window->hwnd;
	if (hwnd == nullptr || window->target == nullptr || window->renderer_data == nullptr)
		return;

	// Drawing lags one frame at most: a driver draws into each screen bitmap
	// again two frames after a list took it, so the list posted last frame
	// must be drawn first. This waits, even unthrottled, only while drawing
	// is slower than emulating.
	while (window->redraw_pending)
		host_msg_event_wait(redraw_done_event);

	bool got_lock;
	// A throttled run, or one whose last list is more than 250 ms old, waits for a draw in
	// progress. Otherwise the frame is skipped when the lock is taken, so fast running is not held
	// up by drawing.
	if (video_get_throttle() || uint32_t(host_tick_count_ms() - last_update_time) > 250)
	{
		osd_lock_enter(window->render_lock);
		got_lock = true;
	}
	else
		got_lock = osd_lock_try_enter(window->render_lock) != 0;
	if (!got_lock)
		return;
	// The lock served only to find out whether a draw is running; win_window_draw_contents takes
	// it again for itself.
	osd_lock_leave(window->render_lock);

	primitive_list *primlist = draw.window_get_primitives(window);
	last_update_time = host_tick_count_ms();
	// Without a redraw the list has still been fetched and the time noted; just the drawing is
	// left out.
	if (!redraw)
		return;
	if (multithreading_enabled)
	{
		// Set before posting: the window thread could otherwise finish the draw first, and the
		// flag set afterwards would never be cleared. If the post fails no draw will come, so it
		// is taken back.
		window->redraw_pending = 1;
		if (!host_post_message(hwnd, WMU_REDRAW, 0, reinterpret_cast<intptr_t>(primlist)))
			window->redraw_pending = 0;
	}
	else
		host_send_message(hwnd, WMU_REDRAW, 0, reinterpret_cast<intptr_t>(primlist));
}

void win_window_update(win_window_info *window)
{
	// The target's resized mark is read and cleared only with the option on, because the second
	// test is not reached otherwise.
	if (options_get_bool(get_core_options(), "changeres") && render_target_get_and_clear_resized(window->target))
	{
		// kept apart from a draw of the window by its render lock
		osd_lock_enter(window->render_lock);
		draw.window_destroy(window);
		draw.window_init(window);
		osd_lock_leave(window->render_lock);
	}
	update_common(window, true);
}

void win_window_update_nodraw(win_window_info *window)
{
	update_common(window, false);
}

// The client area below the menu bar. With a client height of 600 and a bar of 20 it runs from 20
// to 600; with a client height of 15 the top stops at 15, which gives an empty rectangle and not
// an inverted one.
void win_window_picture_rect(win_window_info *window, host_rect *rect)
{
	host_get_client_rect(window->hwnd, rect);
	rect->top = std::min(rect->bottom, int32_t(host_menu_bar_height(window->hwnd)));
}

// Draws the list kept in the record, or, before the first list has arrived, the menu bar or plain
// black. An iconified window is left alone. The update argument goes on to the renderer: 1 for a
// paint request, 0 for a new frame.
void win_window_draw_contents(win_window_info *window, host_hwnd *dc, int update)
{
	osd_lock_enter(window->render_lock);
	host_hwnd *hwnd = window->hwnd;
	if (hwnd != nullptr && !host_is_iconic(hwnd))
	{
		// the renderers draw below the menu bar and lay it over their frames
		if (window->prim_list != nullptr)
			draw.window_draw(window, dc, update);
		else if (host_menu_bar_get(hwnd) != nullptr)
			win_menu_draw_bar(window);
		else
			host_window_fill_black(hwnd);
	}
	osd_lock_leave(window->render_lock);
}

/* ----- the main thread's messages ----- */

void win_window_process_events(running_machine *machine, int ingame)
{
	last_event_check = host_tick_count_ms();
	if (ui_pause_count > 0)
		host_wait_message();

	// While a pause is held this loop sleeps until a message comes and handles it, so the caller,
	// and with it the emulation, stands still. The release arrives as a message as well, brings
	// the count to 0 and lets the loop end.
	for (;;)
	{
		host_msg msg;
		while (host_peek_message(&msg, true))
		{
			// The filters below apply to emulator windows and to messages without a window; other
			// windows get their messages untouched.
			if (msg.hwnd == nullptr || is_emulator_window(msg.hwnd))
			{
				if ((msg.message == HOST_WM_SYSKEYDOWN || msg.message == HOST_WM_SYSKEYUP) && !menu_bar_key(msg))
					continue;
				if (mouse_button_consumed(msg))
					continue;
			}
			dispatch_main(machine, msg);
		}
		if (ui_pause_count > 0)
			host_wait_message();
		else
			break;
	}

	debugwin_break_poll(machine);
	// the output-notification transport to other programs
	host_output_dispatch();
	win_window_update_cursor(machine);

	// The exchange clears the flag, so the error is raised once. A call from outside the game does
	// not touch it and leaves it for a later in-game call.
	if (ingame && renderer_restart_failed.exchange(false))
		throw_fatalerror_code(machine, 1, "Unable to restart the renderer after a full-screen switch");
}

void win_window_process_events_periodic(running_machine *machine)
{
	// Handles events once at least 125 ms have passed since the last time, about eight times a
	// second at most. The unsigned difference also holds when the tick counter wraps: from
	// 0xFFFFFFF0 to 0x10 is 32 ms.
	if (uint32_t(host_tick_count_ms() - last_event_check) <= 124)
		return;
	win_window_process_events(machine, 1);
}

void win_window_dispatch_message(running_machine *machine, const host_msg *message)
{
	dispatch_main(machine, *message);
}

/* ----- user-interface pause ----- */

void win_window_ui_pause_main(running_machine *machine, int pause)
{
	// Requests nest. A drag raises the count to 1 and a dialog to 2; closing the dialog leaves 1,
	// and only the end of the drag resumes the machine. A machine that was already paused at the
	// first request stays paused after the last release, and a release without a request is
	// ignored.
	if (pause)
	{
		if (ui_pause_count++ == 0)
		{
			ui_was_paused = machine_is_paused(machine);
			if (!ui_was_paused)
				machine_set_pause(machine, 1);
			// Set after the machine has been paused, so that a window thread waiting on the event
			// goes on only when the machine stands still.
			if (ui_pause_event != nullptr)
				host_msg_event_set(ui_pause_event);
		}
	}
	else if (ui_pause_count > 0 && --ui_pause_count == 0)
	{
		// keys pressed in a menu, a dialog or a window drag were theirs: held
		// on, they are not the interface's
		if (machine->ui_input_data != nullptr)
			ui_input_reset(machine);
		if (!ui_was_paused)
			machine_set_pause(machine, 0);
		if (ui_pause_event != nullptr)
			host_msg_event_reset(ui_pause_event);
	}
}

// For callers on the window's thread. A pause request returns once the main thread has carried it
// out; a release is just posted and not waited for.
void win_window_ui_pause_window(running_machine *machine, int pause)
{
	if (multithreading_enabled)
	{
		host_post_thread_message(main_threadid, WMU_UI_PAUSE, uintptr_t(pause), 0);
		// keeps handling what the main thread sends meanwhile
		if (pause)
			host_msg_event_wait(ui_pause_event);
	}
	else
		win_window_ui_pause_main(machine, pause);
}

// Sets the held pauses aside, so that win_window_process_events can return in the meantime. The
// machine's own pause state and the event are not changed. The returned count has to be given back
// to win_window_ui_pause_resume, which overwrites the current one.
int win_window_ui_pause_suspend()
{
	const int count = ui_pause_count;
	ui_pause_count = 0;
	return count;
}

void win_window_ui_pause_resume(int count)
{
	ui_pause_count = count;
}

// True for a machine that was already paused when the user-interface pause began; one stopped only
// by a menu or dialog does not count.
int win_window_ui_is_paused(running_machine *machine)
{
	return machine_is_paused(machine) && ui_was_paused;
}

// With a window thread the function is only queued and runs after this call has returned, so
// whatever param points to must live until then. Otherwise it runs at once, inside the call.
void win_window_exec_on_main_thread(void (*function)(void *), void *param)
{
	if (multithreading_enabled)
		host_post_thread_message(main_threadid, WMU_EXEC_FUNCTION, reinterpret_cast<uintptr_t>(function),
		                         reinterpret_cast<intptr_t>(param));
	else
		function(param);
}

void win_trace_event(const char *) {}

/* ----- cursor and focus ----- */

int win_window_has_focus()
{
	for (win_window_info *window = window_list; window != nullptr; window = window->next)
		if (host_window_has_focus(window->hwnd))
			return 1;
	return 0;
}

// Hides the pointer and confines it to the first window while an emulator window has the focus.
// Full screen is reason enough, even when paused; in windowed mode the machine must be running and
// the input layer must ask for it. Show and hide calls are made only on a change of state, because
// the system counts them.
void win_window_update_cursor(running_machine *machine)
{
	// in full screen a menu bar keeps the pointer, so that the bar can be used
	const bool hide = win_window_has_focus() && window_list != nullptr &&
	                  ((!video_settings.windowed && host_menu_bar_get(window_list->hwnd) == nullptr) ||
	                   (!machine_is_paused(machine) && wininput_cursor_should_hide()));
	if (hide)
	{
		// the position is taken again at every update, and the pointer
		// goes back to the last one when it shows
		if (!cursor_hidden)
			host_cursor_show(false);
		host_cursor_get_pos(&saved_cursor_x, &saved_cursor_y);
		host_cursor_confine(window_list->hwnd);
		cursor_hidden = true;
	}
	else if (!hide && cursor_hidden)
	{
		host_cursor_show(true);
		host_cursor_confine(nullptr);
		// Only the pair -1, -1 means that nothing is saved. A single -1 can be a real position on
		// a monitor left of or above the main one.
		if (saved_cursor_x != -1 || saved_cursor_y != -1)
		{
			host_cursor_set_pos(saved_cursor_x, saved_cursor_y);
			saved_cursor_x = saved_cursor_y = -1;
		}
		cursor_hidden = false;
	}
}

/* ----- the window procedure ----- */

intptr_t win_window_proc(host_hwnd *hwnd, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
	// Answered before the record is looked up, as it needs none and may arrive while the window is
	// still being created.
	if (message == HOST_WM_GETMINMAXINFO)
	{
		host_minmaxinfo *limits = reinterpret_cast<host_minmaxinfo *>(lparam);
		limits->min_track_width = MIN_WINDOW_SIZE;
		limits->min_track_height = MIN_WINDOW_SIZE;
		return 0;
	}
	win_window_info *window = window_of(hwnd);
	if (window == nullptr)
		return 0;
	// The handle is null during creation and after destruction, when there is no window to
	// measure.
	if (window->hwnd != nullptr)
		compute_sizing_flags(window);
	const int x = host_point_x(lparam), y = host_point_y(lparam);

	switch (message)
	{
		case HOST_WM_PAINT:
			// The last list again: while a menu is open or the machine is
			// paused no new list comes.
			win_window_draw_contents(window, hwnd, 1);
			return 0;
		case HOST_WM_DESTROY:
			// The renderer lets go of the window while the handle is still valid. Clearing the
			// handle afterwards makes update_common and the drawing code pass the window by.
			draw.window_destroy(window);
			window->hwnd = nullptr;
			return 0;
		// Closing does not destroy the window. It only asks for an exit, by way of the main thread
		// if there are two, and win_window_exit destroys the window later.
		case HOST_WM_CLOSE:
			if (multithreading_enabled)
				host_post_thread_message(main_threadid, HOST_WM_QUIT, 0, 0);
			else
				machine_schedule_exit(window->machine);
			return 0;
		case HOST_WM_INPUT:
			wininput_raw_message(reinterpret_cast<void *>(lparam));
			return 0;
		case HOST_WM_CHAR:
			push_event(window, UI_EVENT_CHAR, 0, 0, uint32_t(wparam));
			return 0;
		case HOST_WM_SYSCOMMAND:
			if (wparam == HOST_SC_SCREENSAVE || wparam == HOST_SC_MONITORPOWER)
				return 1;
			host_invalidate(hwnd);
			// The system uses the low four bits of the command for itself, so they are masked off.
			// The maximize command works as a switch: a window already at its largest goes to its
			// smallest size.
			if ((wparam & 0xfff0) == HOST_SC_MAXIMIZE)
			{
				compute_sizing_flags(window);
				if (window->is_maximized)
					win_window_minimize(window);
				else
					win_window_maximize(window);
			}
			return 0;
		case HOST_WM_MOUSEMOVE:
			push_event(window, UI_EVENT_MOUSE_MOVE, x, y);
			return 0;
		case HOST_WM_MOUSELEAVE:
			push_event(window, UI_EVENT_MOUSE_LEAVE, 0, 0);
			return 0;
		case HOST_WM_LBUTTONDOWN:
		{
			const uint32_t ticks = host_tick_count_ms();
			push_event(window, UI_EVENT_MOUSE_DOWN, x, y);
			// A second press counts as a double click within the system's time and 4 pixels each
			// way: after (100, 50), (104, 46) counts and (105, 50) does not. It is reported in
			// addition to the plain press. Zeroing the time makes a third press start a new pair.
			if (ticks - window->last_click_time < host_double_click_time_ms() && x >= window->last_click_x - 4 &&
			    x <= window->last_click_x + 4 && y >= window->last_click_y - 4 && y <= window->last_click_y + 4)
			{
				window->last_click_time = 0;
				push_event(window, UI_EVENT_MOUSE_DOUBLE_CLICK, x, y);
			}
			else
			{
				window->last_click_time = ticks;
				window->last_click_x = x;
				window->last_click_y = y;
			}
			return 0;
		}
		case HOST_WM_LBUTTONUP:
			push_event(window, UI_EVENT_MOUSE_UP, x, y);
			return 0;
		case HOST_WM_SIZING:
			// The proposed rectangle is corrected in place, so the drag follows the picture's
			// shape; holding Ctrl allows free sizing.
			if (video_settings.keepaspect && !host_ctrl_key_down())
				win_window_constrain_aspect(window, reinterpret_cast<host_rect *>(lparam), int(wparam));
			host_invalidate(hwnd);
			return 0;
		case HOST_WM_ENTERSIZEMOVE:
			window->sizing_state = 1;
			win_window_ui_pause_window(window->machine, 1);
			return 0;
		case HOST_WM_ENTERMENULOOP:
			win_window_ui_pause_window(window->machine, 1);
			return 0;
		case HOST_WM_EXITSIZEMOVE:
			window->sizing_state = 2;
			win_window_ui_pause_window(window->machine, 0);
			host_invalidate(hwnd);
			return 0;
		case HOST_WM_EXITMENULOOP:
			win_window_ui_pause_window(window->machine, 0);
			host_invalidate(hwnd);
			return 0;
		case WMU_TERMINATE:
			host_destroy_window(hwnd);
			return 0;
		case WMU_REDRAW:
			// Kept in the record, so that later paint requests can draw the same list again.
			window->prim_list = reinterpret_cast<primitive_list *>(lparam);
			win_window_draw_contents(window, hwnd, 0);
			// Only a posted redraw has set the flag, so the event is never touched without a
			// window thread, where it does not exist. The event is shared by the windows, which is
			// why the waiting side checks its own window's flag again.
			if (window->redraw_pending.exchange(0) != 0)
				host_msg_event_set(redraw_done_event);
			return 0;
		case WMU_SET_FULL_SCREEN:
			set_full_screen(window, int(wparam));
			return 0;
		case WMU_SET_MAX_SIZE:
			win_window_maximize(window);
			return 0;
		case WMU_SET_MIN_SIZE:
			win_window_minimize(window);
			return 0;
		default:
			// WM_ACTIVATEAPP, the system keys and everything else
			return 0;
	}
}

/* ----- sizing ----- */

win_monitor_info *win_window_get_monitor(win_window_info *window, const host_rect *proposed)
{
	win_monitor_info *monitor = window->monitor;
	if (!window->full_screen)
	{
		// A framed window goes by the monitor it is on, or would be on with the proposed
		// rectangle, so a drag to another display uses that display's pixel shape. In full screen
		// the window's own monitor stands.
		const host_monitor handle =
			proposed != nullptr ? host_monitor_from_rect(proposed) : host_monitor_from_window(window->hwnd);
		win_monitor_info *found = win_monitor_from_handle(handle);
		// a display attached after start-up: keep the window's own monitor
		if (found != nullptr)
			monitor = found;
	}
	win_monitor_refresh(monitor);
	return monitor;
}

// Turns a proposed outer rectangle into one whose picture has the right shape. The frame is taken
// off, the picture fitted, raised to the minimum, cut to the maximum and fitted again; the
// difference in size is then applied to the sides that may move.
void win_window_constrain_aspect(win_window_info *window, host_rect *rect, int edge)
{
	win_monitor_info *monitor = win_window_get_monitor(window, rect);
	int ew, eh;
	frame_size(window, &ew, &eh);
	const float pixel_aspect = win_monitor_get_aspect(monitor);
	const int orientation = render_target_get_orientation(window->target);

	int32_t pw = rect_width(*rect) - ew, ph = rect_height(*rect) - eh;
	// The edge numbers are the system's sizing codes. Left and right (1, 2) let the width decide,
	// top and bottom (3, 6) the height, with 10000 standing for no limit in the other direction;
	// corners respect both. Pulling the right edge of a 4:3 picture to a width of 800 gives 800 by
	// 600.
	switch (edge)
	{
		case 1:
		case 2:
			render_target_compute_visible_area(window->target, pw, 10000, pixel_aspect, orientation, &pw, &ph);
			break;
		case 3:
		case 6:
			render_target_compute_visible_area(window->target, 10000, ph, pixel_aspect, orientation, &pw, &ph);
			break;
		default:
			render_target_compute_visible_area(window->target, pw, ph, pixel_aspect, orientation, &pw, &ph);
			break;
	}

	int32_t mw, mh;
	render_target_get_minimum_size(window->target, &mw, &mh);
	pw = std::max({ pw, mw, int32_t(MIN_WINDOW_SIZE) });
	ph = std::max({ ph, mh, int32_t(MIN_WINDOW_SIZE) });

	host_monitor_info info;
	win_monitor_get_info(monitor, &info);
	int32_t mxw, mxh;
	if (window->full_screen)
	{
		mxw = rect_width(info.monitor) - ew;
		mxh = rect_height(info.monitor) - eh;
	}
	else
	{
		mxw = rect_width(info.work) - ew;
		mxh = rect_height(info.work) - eh;
		if (window->req_width != 0)
			mxw = std::min(mxw, window->req_width + ew);
		if (window->req_height != 0)
			mxh = std::min(mxh, window->req_height + eh);
	}
	pw = std::min(pw, mxw);
	ph = std::min(ph, mxh);

	int32_t vw, vh;
	// The limits above work on each side separately and can spoil the proportions, so the picture
	// is fitted once more.
	render_target_compute_visible_area(window->target, pw, ph, pixel_aspect, orientation, &vw, &vh);
	// Signed differences: a rectangle 820 wide that should be 816 gives dw = -4. Dragged by the
	// lower right corner (8), its right side moves in by 4; by the upper left corner (4), its left
	// side does. The opposite corner stays put.
	const int dw = vw + ew - rect_width(*rect), dh = vh + eh - rect_height(*rect);
	switch (edge)
	{
		case 1:
		case 3:
		case 4:
			rect->left -= dw;
			rect->top -= dh;
			break;
		case 5:
			rect->top -= dh;
			rect->right += dw;
			break;
		case 2:
		case 6:
		case 8:
			rect->right += dw;
			rect->bottom += dh;
			break;
		case 7:
			rect->left -= dw;
			rect->bottom += dh;
			break;
		default:
			break;
	}
}

void win_window_min_bounds(win_window_info *window, host_rect *bounds, int constrain)
{
	int32_t mw, mh;
	render_target_get_minimum_size(window->target, &mw, &mh);
	mw = std::max(mw, int32_t(MIN_WINDOW_SIZE));
	mh = std::max(mh, int32_t(MIN_WINDOW_SIZE));
	int ew, eh;
	frame_size(window, &ew, &eh);
	mw += ew;
	mh += eh;

	if (constrain)
	{
		// Each minimum is tried with the other side left open, and the wider result meets both.
		// For a 4:3 picture and a minimum of 240 by 240 without a frame, the width gives 240 by
		// 180 and the height 320 by 240, so the latter is taken.
		host_rect by_width = { 0, 0, mw, 10000 }, by_height = { 0, 0, 10000, mh };
		win_window_constrain_aspect(window, &by_width, 8);
		win_window_constrain_aspect(window, &by_height, 8);
		const host_rect &pick = rect_width(by_width) > rect_width(by_height) ? by_width : by_height;
		mw = rect_width(pick);
		mh = rect_height(pick);
	}

	// The upper left corner stays where the window is now, whereas win_window_max_bounds centres
	// its result.
	host_rect current;
	host_get_window_rect(window->hwnd, &current);
	*bounds = host_rect{ current.left, current.top, current.left + mw, current.top + mh };
}

void win_window_max_bounds(win_window_info *window, host_rect *bounds, int constrain)
{
	host_monitor_info info;
	win_monitor_get_info(window->monitor, &info);
	const host_rect work = info.work;
	host_rect r = work;
	int ew, eh;
	frame_size(window, &ew, &eh);
	// A requested size limits the picture, not the outer window, so the frame is added before it
	// is compared with the work area. Zero means no request.
	if (window->req_width != 0 && window->req_width + ew < rect_width(work))
		r.right = r.left + window->req_width + ew;
	if (window->req_height != 0 && window->req_height + eh < rect_height(work))
		r.bottom = r.top + window->req_height + eh;

	if (constrain)
		win_window_constrain_aspect(window, &r, 8);
	else
	{
		r.right -= ew;
		r.bottom -= eh;
	}

	// Centres the result in the work area: 1440 wide on a work area of 1920 starting at 0 puts the
	// left side at 240.
	const int width = rect_width(r), height = rect_height(r);
	r.left = work.left + (rect_width(work) - width) / 2;
	r.top = work.top + (rect_height(work) - height) / 2;
	r.right = r.left + width;
	r.bottom = r.top + height;
	*bounds = r;
}

// Sets the smallest allowed size; the window is not iconified.
void win_window_minimize(win_window_info *window)
{
	host_rect bounds;
	win_window_min_bounds(window, &bounds, video_settings.keepaspect);
	set_window_rect(window, bounds, HOST_Z_NONE, HOST_SWP_NOZORDER);
}

// Sets the largest bounds by plain positioning; the system's own maximized state is not used.
void win_window_maximize(win_window_info *window)
{
	host_rect bounds;
	win_window_max_bounds(window, &bounds, video_settings.keepaspect);
	set_window_rect(window, bounds, HOST_Z_NONE, HOST_SWP_NOZORDER);
}

// Makes the window cover its monitor in full screen, or corrects its shape from the lower right
// corner otherwise. The window is moved, and raised in the stacking order, only when the rectangle
// really changes.
void win_window_adjust_position(win_window_info *window)
{
	host_rect old_rect, new_rect;
	host_get_window_rect(window->hwnd, &old_rect);
	if (window->full_screen)
	{
		host_monitor_info info;
		win_monitor_get_info(window->monitor, &info);
		new_rect = info.monitor;
	}
	else
	{
		new_rect = old_rect;
		if (video_settings.keepaspect)
			win_window_constrain_aspect(window, &new_rect, 8);
	}
	if (std::memcmp(&old_rect, &new_rect, sizeof(old_rect)) != 0)
		set_window_rect(window, new_rect, window->full_screen ? HOST_Z_TOPMOST : HOST_Z_TOP, 0);
	if (window == window_list)
		logerror("Physical width %d, height %d\n", rect_width(new_rect), rect_height(new_rect));
}

// Does nothing without windows or while the native debugger is in use. The messages are sent, not
// posted, so each window has finished its switch before the next one starts and before the first
// is brought to the front.
void win_window_toggle_full_screen()
{
	if (window_list == nullptr || win_video_native_debugger(window_list->machine))
		return;
	video_settings.windowed = !video_settings.windowed;
	for (win_window_info *window = window_list; window != nullptr; window = window->next)
		host_send_message(window->hwnd, WMU_SET_FULL_SCREEN, video_settings.windowed ? 0 : 1, 0);
	host_set_foreground_window(window_list->hwnd);
}
