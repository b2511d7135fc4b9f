// debugint.h - the debugger drawn into the emulator's own render output: a
// window (DView) per debug view, each a movable, resizable frame with a
// title bar, a client area of character cells, scroll bars and a size box,
// drawn into a debug container of the UI target; and the stopped loop's
// turn that opens the default windows, shows the frame and handles one
// frame of input (the debugger menu, the focused window's input line, the
// mouse).
//
// Windows are kept in one process-wide list whose head is the focused
// window; they are drawn from the last to the first, so the focused one
// lands on top. A window is laid out and drawn again only when its redraw
// flag is set or its target changed size.
#pragma once

#include "emu/debug/debugvw.h"
#include "lib/util/bitmap.h"
#include "lib/util/dynstr.h"

#include <cstdint>

class running_machine;
class running_device;
struct render_target;
struct _render_container;
struct _ui_menu;
struct ui_menu_event;

// Window state bits.
enum
{
	DVIEW_STATE_BUTTON = 0x01,   // mouse button held
	DVIEW_STATE_DRAG = 0x02,
	DVIEW_STATE_SIZE = 0x04,
	DVIEW_STATE_NEEDS_UPDATE = 0x08,
	DVIEW_STATE_FIXED = 0x10     // follows the stopped CPU; no "CPU" item, cannot be closed
};

// Rectangles of a window, in window coordinates.
enum
{
	RECT_DVIEW = 0,
	RECT_DVIEW_CLIENT = 1,
	RECT_DVIEW_TITLE = 2,
	RECT_DVIEW_HSB = 3,
	RECT_DVIEW_VSB = 4,
	RECT_DVIEW_SIZE = 5
};

// A resize stops at this many pixels between the window's bounds, so that
// the client area keeps at least a cell and the scroll bars a track.
enum
{
	DVIEW_MIN_SIZE = 100
};

struct dview_scroll_bar
{
	int32_t visible;
	int32_t lower, upper;
	int32_t value;
	int32_t step_increment, page_increment, page_size;
};

struct DView
{
	DView *            next;
	int32_t            type;        // DVT_*
	debug_view *       view;
	_render_container *container;
	render_target *    target;
	running_machine *  machine;
	int32_t            state;       // DVIEW_STATE_*
	rectangle          bounds;      // relative to the offset
	int32_t            ofs_x, ofs_y;
	dynstr             title;
	int32_t            last_x, last_y;   // mouse at the last drag or resize step
	dview_scroll_bar   hsb, vsb;
	int32_t            target_width, target_height;
	uint8_t            accepts_input;
	_render_container *input_container;
	dynstr             input;
};

/* ----- windows ----- */

// Loads "ui.bdf", sets the cell metrics, clears the windows' state and
// registers debugint_teardown at exit.
void debugint_init(running_machine *machine);
// Frees every window, the menu and the font.
void debugint_teardown(running_machine *machine);

// A window showing a new view of the type, last in the list (not focused);
// null, with nothing left behind, when the machine has no such view.
DView *dview_open(render_target *target, running_machine *machine, int type, int flags);
// Unlinks and frees the window, its view and its container; the focus passes
// to the next window. Also the "Close Window" item's action.
void dview_close(DView *dv, const ui_menu_event *event = nullptr);
void dview_focus(DView *dv);
// The OS update routine of the windows' views: marks the window for redraw.
void dview_view_changed(debug_view *view, void *osdprivate);
void dview_set_title(DView *dv, const char *title);

// A rectangle of the window; an unknown code is a fatal error.
void dview_get_rect(const DView *dv, int type, rectangle *rect);
// True when (x, y), in window coordinates, lies in the rectangle, borders included.
bool dview_hit(const DView *dv, int type, int32_t x, int32_t y);

void dview_layout(DView *dv);
void dview_render(DView *dv);

// Draws the windows while the machine runs (the video core's frame update).
void debugint_frame_draw(running_machine *machine);

/* ----- the stopped loop ----- */

// One turn while execution is stopped.
void debugint_wait_for_debugger(running_device *device, int firststop);
// The debugger menu for the focused window, in place of the previous one.
void debugint_menu_build(running_machine *machine);

// The window list (head: the focused window), the open menu and the window
// whose input line is being edited.
DView *debugint_windows();
_ui_menu *debugint_menu();
DView *debugint_editing();
