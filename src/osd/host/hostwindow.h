// hostwindow.h - top-level windows, per-thread message queues, monitors and
// a 32-bit pixel copy, on SDL2, in the shape the window layer expects.
//
// Threads: every thread that asks for messages gets its own queue (posted
// messages in order, and messages sent from other threads). A message sent
// to a window of another thread waits until that thread has handled it;
// meanwhile the waiting thread goes on handling messages sent to itself, as
// do the event waits below, so two threads sending to each other never
// deadlock. The thread that creates the first window pumps the SDL events:
// window events (close, expose, moves, sizes made by the user), the pointer
// and characters (text, and Backspace, Tab, Enter and Escape presses) become
// messages for the window's own thread. Keyboard and pointer events stay on
// the SDL queue for the input layer as well.
//
// Windows: a window's rectangle is its client area in screen coordinates:
// the host's window manager draws its frame outside, so the frame the layer
// reports for every style is empty. A size the user gives a window reaches
// its procedure as HOST_WM_GETMINMAXINFO (the smallest size the user may
// give it, which then also holds for the window manager's own sizing),
// HOST_WM_ENTERSIZEMOVE, HOST_WM_SIZING (the proposed rectangle, no smaller
// than that, which the procedure may change) and HOST_WM_EXITSIZEMOVE; the
// rectangle then applies.
//
// Without SDL video (host_video_start not called, or failed) windows still
// exist as records with rectangles and messages, but nothing is shown; the
// one monitor is 640 x 480.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct host_rect
{
	int32_t left, top, right, bottom;
};

// HOST_WM_GETMINMAXINFO's lParam: the procedure may raise the smallest
// client size the user can give the window (0: no limit).
struct host_minmaxinfo
{
	int32_t min_track_width, min_track_height;
};

struct host_hwnd;

typedef intptr_t (*host_wndproc)(host_hwnd *hwnd, uint32_t message, uintptr_t wparam, intptr_t lparam);

struct host_msg
{
	host_hwnd *hwnd;      // null for a thread message
	uint32_t   message;
	uintptr_t  wparam;
	intptr_t   lparam;
};

// Message numbers.
enum : uint32_t
{
	HOST_WM_DESTROY       = 0x0002,
	HOST_WM_PAINT         = 0x000f,
	HOST_WM_CLOSE         = 0x0010,
	HOST_WM_QUIT          = 0x0012,
	HOST_WM_ACTIVATE      = 0x0006,   // wparam 1: the window got the keyboard, 0: lost it
	HOST_WM_SETFOCUS      = 0x0007,
	HOST_WM_KILLFOCUS     = 0x0008,
	HOST_WM_ACTIVATEAPP   = 0x001c,
	HOST_WM_GETMINMAXINFO = 0x0024,
	HOST_WM_NCPAINT       = 0x0085,
	HOST_WM_INPUT         = 0x00ff,
	HOST_WM_KEYDOWN       = 0x0100,
	HOST_WM_KEYUP         = 0x0101,
	HOST_WM_CHAR          = 0x0102,
	HOST_WM_SYSKEYDOWN    = 0x0104,
	HOST_WM_SYSKEYUP      = 0x0105,
	HOST_WM_COMMAND       = 0x0111,
	HOST_WM_SYSCOMMAND    = 0x0112,
	HOST_WM_INITMENU      = 0x0116,
	HOST_WM_MOUSEMOVE     = 0x0200,
	HOST_WM_LBUTTONDOWN   = 0x0201,
	HOST_WM_LBUTTONUP     = 0x0202,
	HOST_WM_RBUTTONDOWN   = 0x0204,
	HOST_WM_RBUTTONUP     = 0x0205,
	HOST_WM_MBUTTONDOWN   = 0x0207,
	HOST_WM_MBUTTONUP     = 0x0208,
	HOST_WM_MOUSEWHEEL    = 0x020a,
	HOST_WM_XBUTTONDOWN   = 0x020b,
	HOST_WM_XBUTTONUP     = 0x020c,
	HOST_WM_ENTERMENULOOP = 0x0211,
	HOST_WM_EXITMENULOOP  = 0x0212,
	HOST_WM_SIZING        = 0x0214,
	HOST_WM_ENTERSIZEMOVE = 0x0231,
	HOST_WM_EXITSIZEMOVE  = 0x0232,
	HOST_WM_MOUSELEAVE    = 0x02a3,
	HOST_WM_USER          = 0x0400
};

// HOST_WM_SYSCOMMAND commands.
enum : uint32_t
{
	HOST_SC_MAXIMIZE     = 0xf030,
	HOST_SC_SCREENSAVE   = 0xf140,
	HOST_SC_MONITORPOWER = 0xf170
};

// Styles.
enum : uint32_t
{
	HOST_WS_OVERLAPPEDWINDOW = 0x00cf0000,   // framed, sizable
	HOST_WS_POPUP            = 0x80000000,   // no frame
	HOST_WS_EX_TOPMOST       = 0x00000008
};

// Position flags and z-orders of host_set_window_pos.
enum : uint32_t
{
	HOST_SWP_NOSIZE       = 0x0001,
	HOST_SWP_NOMOVE       = 0x0002,
	HOST_SWP_NOZORDER     = 0x0004,
	HOST_SWP_FRAMECHANGED = 0x0020
};
enum host_zorder
{
	HOST_Z_NONE,
	HOST_Z_TOP,
	HOST_Z_BOTTOM,
	HOST_Z_TOPMOST
};

// Virtual keys of HOST_WM_KEYDOWN and its kin: letters and digits are their
// upper-case characters.
enum : uint32_t
{
	HOST_VK_BACK = 0x08, HOST_VK_TAB = 0x09, HOST_VK_RETURN = 0x0d, HOST_VK_SHIFT = 0x10, HOST_VK_CONTROL = 0x11,
	HOST_VK_MENU = 0x12, HOST_VK_ESCAPE = 0x1b, HOST_VK_SPACE = 0x20, HOST_VK_PRIOR = 0x21, HOST_VK_NEXT = 0x22,
	HOST_VK_END = 0x23, HOST_VK_HOME = 0x24, HOST_VK_LEFT = 0x25, HOST_VK_UP = 0x26, HOST_VK_RIGHT = 0x27,
	HOST_VK_DOWN = 0x28, HOST_VK_INSERT = 0x2d, HOST_VK_DELETE = 0x2e, HOST_VK_F1 = 0x70
};
inline uint32_t host_vk_f(int n) { return HOST_VK_F1 + uint32_t(n - 1); }

// The key data (lparam) of a key message: the modifiers held in the low
// bits, the key's scan code in the high 16 bits.
enum : uint32_t
{
	HOST_KEY_SHIFT = 0x1,
	HOST_KEY_CONTROL = 0x2,
	HOST_KEY_ALT = 0x4
};
inline intptr_t host_make_key_data(uint32_t scancode, uint32_t mods) { return intptr_t((scancode << 16) | mods); }
inline uint32_t host_key_mods(intptr_t lparam) { return uint32_t(uintptr_t(lparam)) & 0x7; }

// HOST_WM_MOUSEWHEEL: wparam's high 16 bits are the signed delta (120 a
// notch, positive away from the user), lparam the pointer in client
// coordinates.
inline int host_wheel_delta(uintptr_t wparam) { return int16_t(uint16_t(wparam >> 16)); }

// Mouse messages carry the client position as two signed 16-bit halves.
inline intptr_t host_make_point(int x, int y) { return intptr_t((uint32_t(uint16_t(x))) | (uint32_t(uint16_t(y)) << 16)); }
inline int host_point_x(intptr_t lparam) { return int16_t(uint16_t(uintptr_t(lparam))); }
inline int host_point_y(intptr_t lparam) { return int16_t(uint16_t(uintptr_t(lparam) >> 16)); }

/* ----- display ----- */

// Starts SDL video (the driver SDL_VIDEODRIVER names, else SDL's choice);
// false with the reason in host_video_error when there is no display.
bool host_video_start();
void host_video_stop();
bool host_video_started();
const char *host_video_error();
// Windows made from now on can carry an OpenGL context (the Direct3D path).
void host_window_use_opengl(bool on);

/* ----- monitors ----- */

#define HOST_MONITOR_PRIMARY 0x1

struct host_monitor_info
{
	host_rect monitor;
	host_rect work;       // the monitor less the desktop's panels
	uint32_t  flags;
	char16_t  device[32]; // "\\.\DISPLAYn", n counted from 1
};

// Monitor handles are 1-based display numbers; 0 is none.
typedef uintptr_t host_monitor;

// Calls func with each monitor in order until it returns false.
void host_enum_monitors(bool (*func)(host_monitor monitor, void *param), void *param);
bool host_monitor_get_info(host_monitor monitor, host_monitor_info *info);
// The monitor nearest to the rectangle, or to the window.
host_monitor host_monitor_from_rect(const host_rect *rect);
host_monitor host_monitor_from_window(host_hwnd *hwnd);

/* ----- threads and messages ----- */

// A number for the calling thread, the same for its whole life (never 0).
uint32_t host_thread_id();
// Takes the oldest posted message of the calling thread (handling messages
// sent to it first); false when there is none.
bool host_peek_message(host_msg *msg, bool remove);
// Waits for a posted message; false for HOST_WM_QUIT.
bool host_get_message(host_msg *msg);
// Waits until the calling thread has a posted message.
void host_wait_message();
// Queues for the window's thread; false for a window that does not exist.
bool host_post_message(host_hwnd *hwnd, uint32_t message, uintptr_t wparam, intptr_t lparam);
// Queues a thread message; false when the thread has no queue.
bool host_post_thread_message(uint32_t thread, uint32_t message, uintptr_t wparam, intptr_t lparam);
void host_post_quit_message(int code);
// Runs the window's procedure on its own thread and returns its result; 0
// for a window that does not exist.
intptr_t host_send_message(host_hwnd *hwnd, uint32_t message, uintptr_t wparam, intptr_t lparam);
// Hands a message taken from the queue to its window's procedure.
intptr_t host_dispatch_message(const host_msg *msg);
// Reads the SDL events when the calling thread is the one that pumps them
// (or none pumps yet); the input layer calls it before reading the queue.
void host_window_pump_events();

// An event whose wait keeps handling the messages sent to the waiting thread.
struct host_msg_event;
host_msg_event *host_msg_event_create(bool manual_reset);
void host_msg_event_destroy(host_msg_event *event);
void host_msg_event_set(host_msg_event *event);
void host_msg_event_reset(host_msg_event *event);
void host_msg_event_wait(host_msg_event *event);

/* ----- windows ----- */

// Window classes: a name (UTF-8) for a window procedure. Registering a name
// twice fails; the classes live as long as the process.
bool host_register_class(const char *name, host_wndproc proc);
// The procedure of a class, null for a name never registered.
host_wndproc host_class_proc(const char *name);

// A hidden window owned by the calling thread; null when SDL cannot make one.
host_hwnd *host_create_window(const char *title, uint32_t style, uint32_t exstyle, int x, int y, int width, int height,
                              host_wndproc proc);
// Sends HOST_WM_DESTROY, then removes the window and its queued messages.
void host_destroy_window(host_hwnd *hwnd);
bool host_is_window(host_hwnd *hwnd);
void host_set_window_data(host_hwnd *hwnd, void *data);
void *host_get_window_data(host_hwnd *hwnd);
void host_get_window_rect(host_hwnd *hwnd, host_rect *rect);
// (0, 0, width, height)
void host_get_client_rect(host_hwnd *hwnd, host_rect *rect);
void host_set_window_pos(host_hwnd *hwnd, host_zorder zorder, int x, int y, int width, int height, uint32_t flags);
// The title (UTF-8).
void host_set_window_text(host_hwnd *hwnd, const char *text);
std::string host_get_window_text(host_hwnd *hwnd);
void host_set_window_style(host_hwnd *hwnd, uint32_t style, uint32_t exstyle);
uint32_t host_get_window_style(host_hwnd *hwnd);
uint32_t host_get_window_exstyle(host_hwnd *hwnd);
void host_show_window(host_hwnd *hwnd, bool show);
bool host_is_window_visible(host_hwnd *hwnd);
bool host_is_iconic(host_hwnd *hwnd);
void host_set_foreground_window(host_hwnd *hwnd);
// Grows a client rectangle by the frame of a style: nothing (see above).
void host_adjust_window_rect(host_rect *rect, uint32_t style, bool menu, uint32_t exstyle);
// Queues one HOST_WM_PAINT unless one is queued already.
void host_invalidate(host_hwnd *hwnd);
// Lets the window receive key presses as HOST_WM_KEYDOWN (HOST_WM_SYSKEYDOWN
// while Alt is held, and for F10), the wheel as HOST_WM_MOUSEWHEEL and the
// keyboard focus coming and going as HOST_WM_ACTIVATE. Off by
// default: the emulator's windows read keys through the input layer.
void host_window_want_keys(host_hwnd *hwnd, bool on);
// While on, the pointer keeps reaching the window it was pressed in when it
// leaves it (a dragged thumb).
void host_capture_pointer(bool on);
// The window that has the keyboard, or null.
host_hwnd *host_get_focus_window();
// The SDL window, or null.
void *host_window_sdl(host_hwnd *hwnd);
// The window of an SDL window, or null.
host_hwnd *host_window_from_sdl(void *sdlwindow);

/* ----- drawing (the window's own thread) ----- */

// Fills the client area black.
void host_window_fill_black(host_hwnd *hwnd);
// Copies width x height pixels (0x..RRGGBB, rows of pitch pixels, top row
// first) to the client area at (0, 0), one to one, clipped, and shows them.
void host_window_present_xrgb(host_hwnd *hwnd, const uint32_t *pixels, int width, int height, int pitch);
// Reads the client area as shown into rows of pitch pixels (0x00RRGGBB);
// false when the window shows nothing.
bool host_window_read_pixels(host_hwnd *hwnd, uint32_t *pixels, int width, int height, int pitch);

/* ----- miscellaneous ----- */

// Milliseconds since an arbitrary start, wrapping at 2^32.
uint32_t host_tick_count_ms();
uint32_t host_double_click_time_ms();
bool host_ctrl_key_down();
// The pointer: shown or hidden, confined to a window's client area (null:
// free to move).
void host_cursor_show(bool show);
void host_cursor_confine(host_hwnd *hwnd);
void host_cursor_get_pos(int *x, int *y);
void host_cursor_set_pos(int x, int y);
