// window.h - the emulator windows (one per screen), the optional window
// thread that owns and draws them, the renderer table they draw through,
// and the window sizing and full-screen switching.
//
// Threads: with "multithreading" a window thread creates, owns and draws
// every window; the main thread builds the primitive lists and hands each
// to its window in a WMU_REDRAW message. Fields marked "window thread" are
// touched by that thread only, or by the main thread while it waits for the
// window thread to handle a message it sent; the atomic ones are read across.
#pragma once

#include "osd/host/hostwindow.h"
#include "osd/windows/video.h"

#include <atomic>
#include <cstdint>

class running_machine;
struct osd_lock;
struct primitive_list;
struct render_target;

#define MIN_WINDOW_SIZE 200

// Private messages.
enum : uint32_t
{
	WMU_CREATE_WINDOW   = HOST_WM_USER + 0,   // to the window thread: lparam = window record
	WMU_TERMINATE       = HOST_WM_USER + 1,   // to a window (destroy it) or to the window thread (end)
	WMU_REDRAW          = HOST_WM_USER + 2,   // lparam = primitive list
	WMU_SET_FULL_SCREEN = HOST_WM_USER + 3,   // wparam = 1 full screen, 0 windowed
	WMU_SET_MAX_SIZE    = HOST_WM_USER + 4,
	WMU_SET_MIN_SIZE    = HOST_WM_USER + 5,
	WMU_UI_PAUSE        = HOST_WM_USER + 6,   // to the main thread: wparam = 1 begin, 0 end
	WMU_EXEC_FUNCTION   = HOST_WM_USER + 7    // to the main thread: wparam = function, lparam = its parameter
};

// HOST_WM_QUIT's wparam from a termination signal: the program ends, even
// from a system chosen in the start menu (0: the run ends, as the window's close).
enum : uintptr_t { QUIT_PROGRAM = 1 };

struct _win_window_info
{
	_win_window_info *       next;
	std::atomic<int>         creation_state;     // 0 pending, 1 created, -1 failed
	std::atomic<host_hwnd *> hwnd;               // null before creation and after destruction
	char                     title[256];
	host_rect                windowed_bounds;    // window thread; right == left: none saved
	int                      start_maximized;
	std::atomic<int>         is_minimized;       // at the minimum bounds, as of the last message
	std::atomic<int>         is_maximized;
	int                      sizing_state;       // window thread: 0 idle, 1 sizing, 2 sized, not redrawn
	win_monitor_info *       monitor;
	int                      full_screen;        // window thread
	int                      full_screen_allowed;
	int                      req_width, req_height, req_refresh;
	osd_lock *               render_lock;        // held while the window is drawn
	render_target *          target;
	int                      last_view, last_orientation, last_layer_config;  // main thread
	primitive_list *         prim_list;          // window thread: the list to draw
	uint32_t                 last_click_time;    // window thread
	int                      last_click_x, last_click_y;
	std::atomic<void *>      renderer_data;      // the renderer's per-window record
	running_machine *        machine;
	// With multithreading: a WMU_REDRAW posted and not yet drawn. The main
	// thread posts the next one only after it: the list's screen bitmaps are
	// the drivers' own, and a driver draws into each again two frames later.
	std::atomic<int>         redraw_pending;
};
typedef _win_window_info win_window_info;

// The renderer the windows draw through, filled by one start routine.
struct win_renderer_ops
{
	void (*exit)();
	int (*window_init)(win_window_info *window);
	primitive_list *(*window_get_primitives)(win_window_info *window);
	int (*window_draw)(win_window_info *window, host_hwnd *dc, int update);
	void (*window_destroy)(win_window_info *window);
};

// Start routines: 0 when the renderer can be used.
int drawnone_init(win_renderer_ops *ops);
// Tests: while set, answers the null renderer's window start (0: started).
extern int (*drawnone_window_init_hook)(win_window_info *window);
// Tests: while set, takes the null renderer's draws (on the thread that draws).
extern std::atomic<int (*)(win_window_info *window, host_hwnd *dc, int update)> drawnone_window_draw_hook;
int drawgdi_init(win_renderer_ops *ops);
int drawdd_init(win_renderer_ops *ops);
int drawd3d_init(win_renderer_ops *ops);

extern win_window_info *window_list;

/* ----- main thread ----- */

void win_window_init(running_machine *machine);
void win_window_exit(running_machine *machine);
// Raises a fatal error when the window cannot be made.
void win_window_create(running_machine *machine, int index, win_monitor_info *monitor, const win_window_settings *settings);
void win_window_update(win_window_info *window);
void win_window_update_nodraw(win_window_info *window);
void win_window_process_events(running_machine *machine, int ingame);
void win_window_process_events_periodic(running_machine *machine);
void win_window_dispatch_message(running_machine *machine, const host_msg *message);
void win_window_ui_pause_main(running_machine *machine, int pause);
int win_window_ui_is_paused(running_machine *machine);
// Key capture in a dialog: while suspended the UI pause no longer holds the
// event loop (the machine stays paused); resume gives back the count that
// suspend returned.
int win_window_ui_pause_suspend();
void win_window_ui_pause_resume(int count);
void win_window_update_cursor(running_machine *machine);
int win_window_has_focus();
// The thread the windows belong to (the main thread without multithreading).
uint32_t win_window_thread_id();

/* ----- either thread ----- */

void win_window_ui_pause_window(running_machine *machine, int pause);
void win_window_exec_on_main_thread(void (*function)(void *), void *param);
void win_trace_event(const char *text);
// Flips every window between windowed and full-screen form.
void win_window_toggle_full_screen();

/* ----- window thread ----- */

intptr_t win_window_proc(host_hwnd *hwnd, uint32_t message, uintptr_t wparam, intptr_t lparam);
void win_window_draw_contents(win_window_info *window, host_hwnd *dc, int update);
// The part of the client area that shows the picture: all of it below the
// menu bar's strip (the whole of it without a bar).
void win_window_picture_rect(win_window_info *window, host_rect *rect);

// Sizing.
void win_window_constrain_aspect(win_window_info *window, host_rect *rect, int edge);
void win_window_min_bounds(win_window_info *window, host_rect *bounds, int constrain);
void win_window_max_bounds(win_window_info *window, host_rect *bounds, int constrain);
void win_window_minimize(win_window_info *window);
void win_window_maximize(win_window_info *window);
void win_window_adjust_position(win_window_info *window);
win_monitor_info *win_window_get_monitor(win_window_info *window, const host_rect *proposed);
