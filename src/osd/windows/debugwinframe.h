// debugwinframe.h - the debugger windows: a frame window per debugger
// window, with the "Debug" menu, up to four views of character cells (each
// with its own scroll bars), an optional command line with a history and
// an optional source selector, all drawn by the host in the frame's client
// area below its menu strip.
//
// Child rectangles are in client coordinates below the strip (so the menu
// takes no room from the layouts). The children take the keyboard focus
// within their frame: a view (slot 0-3), the edit box or the selector.
#pragma once

#include "osd/host/hostctrl.h"
#include "osd/host/hostmenu.h"
#include "osd/host/hostwindow.h"

#include <cstdint>
#include <string>
#include <vector>

class running_machine;
class running_device;
struct debug_view;

// Menu commands of every frame's "Debug" menu.
enum
{
	ID_NEW_MEMORY_WND = 1,
	ID_NEW_DISASM_WND = 2,
	ID_NEW_LOG_WND = 3,
	ID_RUN = 4,
	ID_RUN_AND_HIDE = 5,
	ID_RUN_VBLANK = 6,
	ID_RUN_IRQ = 7,
	ID_NEXT_CPU = 8,
	ID_STEP = 9,
	ID_STEP_OVER = 10,
	ID_STEP_OUT = 11,
	ID_HARD_RESET = 12,
	ID_SOFT_RESET = 13,
	ID_EXIT = 14,
	// the window kinds' Options menus
	ID_1_BYTE_CHUNKS = 15,
	ID_2_BYTE_CHUNKS = 16,
	ID_4_BYTE_CHUNKS = 17,
	ID_8_BYTE_CHUNKS = 18,
	ID_LOGICAL_ADDRESSES = 19,
	ID_PHYSICAL_ADDRESSES = 20,
	ID_REVERSE_VIEW = 21,
	ID_INCREASE_MEM_WIDTH = 22,
	ID_DECREASE_MEM_WIDTH = 23,
	ID_SHOW_RAW = 24,
	ID_SHOW_ENCRYPTED = 25,
	ID_SHOW_COMMENTS = 26,
	ID_RUN_TO_CURSOR = 27,
	ID_TOGGLE_BREAKPOINT = 28
};

// A menu item of the tables below: a command, or a separator (command 0).
struct debugwin_menu_item
{
	int         command;
	const char *text;
};
extern const debugwin_menu_item debugwin_debug_menu[17];
extern const debugwin_menu_item debugwin_memory_options[12];
extern const debugwin_menu_item debugwin_disasm_options[6];

// The selector's change notification, in the high 16 bits of a command word.
enum { DEBUGWIN_CBN_SELCHANGE = 1 };

enum
{
	DEBUGWIN_MAX_VIEWS = 4,
	DEBUGWIN_MAX_EDIT = 255,         // characters a command line holds
	DEBUGWIN_HISTORY_LENGTH = 20,
	DEBUGWIN_MIN_SIZE = 200
};

// What has the keyboard focus in a frame.
enum
{
	DEBUGWIN_FOCUS_FRAME = -3,   // the frame itself (no child)
	DEBUGWIN_FOCUS_COMBO = -2,
	DEBUGWIN_FOCUS_EDIT = -1     // 0-3: a view slot
};

struct debugwin_info;

struct debugwin_view_slot
{
	debugwin_info *owner;
	debug_view *   view;
	bool           exists;
	host_rect      rect;        // the view window
	host_scrollbar hscroll, vscroll;
	bool           updating;
};

struct debugwin_info
{
	debugwin_info *   next;
	host_hwnd *       wnd;
	int               focuswnd;    // the child that takes the focus when the frame does
	int               focus;       // the child that has it now
	int               minwidth, maxwidth, minheight, maxheight;

	void (*layout)(debugwin_info *info);
	void (*update_menu)(debugwin_info *info);
	bool (*handle_command)(debugwin_info *info, uintptr_t wparam, intptr_t lparam);
	bool (*handle_key)(debugwin_info *info, uintptr_t wparam, intptr_t lparam);
	uint16_t          ignore_char_lparam;   // key data high word of the last key a key routine took

	debugwin_view_slot view[DEBUGWIN_MAX_VIEWS];

	bool              has_edit;
	host_editbox      editwnd;
	char              edit_defstr[DEBUGWIN_MAX_EDIT + 1];   // what Escape puts back
	void (*process_string)(debugwin_info *info, const char *string);
	std::u32string    history[DEBUGWIN_HISTORY_LENGTH];   // 0 the newest
	int               history_count;
	int               last_history;

	bool              has_combo;   // the source selector
	host_combo        combo;

	running_machine * machine;
	host_menu *       menu;
	int               laid_width, laid_height;   // the client size of the last layout
	int               capture_slot;              // the view whose scroll bar tracks the pointer, or -1
	bool              capture_vertical;
	std::vector<uint32_t> pixels;
};

/* ----- module state ----- */

// The frames, newest first; the console frame (null until the first stop).
extern debugwin_info *debugwin_list;
extern debugwin_info *debugwin_console;
// The cell size of the debugger font.
extern int debugwin_char_width, debugwin_char_height;
// Set while osd_debugger_wait runs.
extern bool debugwin_waiting;

// Cell colours (0x00RRGGBB) of an attribute byte.
void debugwin_cell_colors(uint8_t attrib, uint32_t *text, uint32_t *back);

// Creates the font (once); the scroll bar metrics.
void debugwin_startup();
// Destroys every frame and forgets the console.
void debugwin_shutdown();
void debugwin_show_all(bool show);
void debugwin_set_visible(bool show);
// Whether the debug-break sequence is held on the live keyboard (never
// while waiting: the keys then belong to the windows).
bool debugwin_break_held(running_machine *machine);
// Lets the break keys stop the running machine while a debugger window has
// the focus.
void debugwin_break_poll(running_machine *machine);

debugwin_info *debugwin_frame_create(running_machine *machine, const char *title);
bool debugwin_view_create(debugwin_info *info, int which, int type);
void debugwin_view_update(debug_view *view, void *osdprivate);
void debugwin_frame_destroy(debugwin_info *info);
// Appends a pop-up of these items to the frame's menu bar.
void debugwin_append_popup(debugwin_info *info, const char *title, const debugwin_menu_item *items, int count);
// The client rectangle below the menu strip, at (0, 0).
host_rect debugwin_client_rect(debugwin_info *info);
// Places a child only when its rectangle differs (for a view, then updates
// it).
void debugwin_place_view(debugwin_info *info, int slot, const host_rect &rect);
// Moves the frame window; then lays it out.
void debugwin_frame_move(debugwin_info *info, int x, int y, int width, int height, bool show);
// Gives the keyboard focus to a child (DEBUGWIN_FOCUS_*, or a slot).
void debugwin_set_focus(debugwin_info *info, int child);
void debugwin_focus_next(debugwin_info *info, int cur);
void debugwin_focus_prev(debugwin_info *info, int cur);
// The command line: its text, and Enter's effect (history, then submit).
void debugwin_edit_set_text(debugwin_info *info, const char *text, bool select_all);
void debugwin_edit_enter(debugwin_info *info);
bool debugwin_global_key(debugwin_info *info, uintptr_t wparam, intptr_t lparam);
bool debugwin_global_command(debugwin_info *info, uintptr_t wparam, intptr_t lparam);
// Sends the frame a command (as a menu choice would).
void debugwin_send_command(debugwin_info *info, int command);
// Paints the whole frame into its pixel buffer (and the window).
void debugwin_frame_paint(debugwin_info *info);
intptr_t debugwin_frame_proc(host_hwnd *wnd, uint32_t message, uintptr_t wparam, intptr_t lparam);

// The window kinds.
void debugwin_console_create(running_machine *machine);
void debugwin_console_set_cpu(running_device *device);
void debugwin_memory_create(running_machine *machine);
void debugwin_disasm_create(running_machine *machine);
void debugwin_log_create(running_machine *machine);
// Tests: forgets that the console could not be made.
void debugwin_console_reset_for_tests();
