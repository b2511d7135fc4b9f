// winmenu.h - the emulator windows' menu bar ("newui"): built from menu
// resource 3300, prepared once for the running system, refreshed each time
// it opens, its commands run with the machine held in the UI pause. The bar
// is a host menu strip (hostmenu.h) at the top of each window: every
// renderer's presenter lays it, and its open pop-ups, over the frame.
#pragma once

#include "osd/host/hostmenu.h"
#include "osd/host/hostwindow.h"

#include <cstdint>

class running_machine;
struct _win_window_info;
typedef _win_window_info win_window_info;

// Commands of the resource.
enum : uint32_t
{
	ID_FILE_LOADSTATE           = 3101,
	ID_FILE_SAVESTATE           = 3102,
	ID_FILE_SAVESTATE_AS        = 3103,
	ID_FILE_SAVESCREENSHOT      = 3104,
	ID_FILE_EXIT                = 3105,
	ID_EDIT_PASTE               = 3106,
	ID_OPTIONS_CONFIGURATION    = 3109,
	ID_OPTIONS_DIPSWITCHES      = 3110,
	ID_OPTIONS_MISCINPUT        = 3111,
	ID_OPTIONS_TOGGLEMENUBAR    = 3113,
	ID_OPTIONS_SOFTRESET        = 3114,
	ID_OPTIONS_HARDRESET        = 3115,
	ID_OPTIONS_PAUSE            = 3117,
	ID_OPTIONS_JOYSTICKS        = 3118,
	ID_OPTIONS_ANALOGCONTROLS   = 3119,
	ID_OPTIONS_FULLSCREEN       = 3120,
	ID_OPTIONS_PROFILER         = 3121,
	ID_OPTIONS_SHOWFPS          = 3122,
	ID_OPTIONS_DEBUGGER         = 3123,
	ID_KEYBOARD_EMULATED        = 3124,
	ID_KEYBOARD_NATURAL         = 3125,
	ID_KEYBOARD_CUSTOMIZE       = 3126,
	ID_VIDEO_ROTATE_0           = 3127,
	ID_VIDEO_ROTATE_90          = 3128,
	ID_VIDEO_ROTATE_180         = 3129,
	ID_VIDEO_ROTATE_270         = 3130,
	ID_THROTTLE_50              = 3131,
	ID_THROTTLE_100             = 3132,
	ID_THROTTLE_200             = 3133,
	ID_THROTTLE_500             = 3134,
	ID_THROTTLE_1000            = 3135,
	ID_THROTTLE_UNTHROTTLED     = 3136,
	ID_FRAMESKIP_AUTO           = 3137,
	ID_HELP_ABOUT               = 3139,
	ID_HELP_ABOUTSYSTEM         = 3140,

	ID_FRAMESKIP_0              = 10000,   // + n
	ID_DEVICE_0                 = 11000,   // + 9 * slot + action
	ID_JOYSTICK_0               = 12000,   // + player
	ID_INPUT_0                  = 13000,   // + position of a category setting or field
	ID_VIDEO_VIEW_0             = 14000    // + view
};

#define MENU_RESOURCE_ID     3300
#define MENU_MAX_SLOTS       16
#define MENU_STATE_NAME_SIZE 260
// The clipboard paste the window procedure asks the UI for.
#define WIN_WM_PASTE         0x0302

// Builds the menu bar of a new window (none without "newui"); 0 on success,
// 1 with no menu when it cannot be built.
int win_menu_create(running_machine *machine, void **menu);
// Hides the menu bars of every window, or shows them again.
void win_menu_toggle_bar();
// The procedure of the emulator windows: the bar's messages first, then
// HOST_WM_INITMENU (refresh), WIN_WM_PASTE and HOST_WM_COMMAND, the rest to
// the window layer.
intptr_t win_menu_window_proc(host_hwnd *hwnd, uint32_t message, uintptr_t wparam, intptr_t lparam);
// Gives a new window the menu win_menu_create built (the window owns it).
void win_menu_attach(host_hwnd *hwnd, void *menu);
// Shows the bar and its open pop-ups over a black client area, for a window
// that has no frame to show yet (the renderers lay the bar over their own).
void win_menu_draw_bar(win_window_info *window);

/* ----- its steps, also for tests ----- */

// Resource 3300 as a new menu.
host_menu *menu_load_resource(int resource);
// Once per menu: drops the profiler (and the debugger without it), adds the
// frame-skip values, names the system in "About", forms the state name.
int menu_bar_prepare(running_machine *machine, host_menu *menu);
void menu_bar_refresh(win_window_info *window, host_menu *menu);
// True when the command was handled.
bool menu_bar_command(win_window_info *window, uint32_t command);
// The submenu at the end of the path (names ending with a null), or null.
host_menu *menu_find_path(host_menu *menu, const char *const *path, bool create);
// The current state file name.
const char *menu_state_filename();
void menu_set_state_filename(const char *name);
// Forgets what was learned of the last run (state name, frame-skip count,
// the one-time Joysticks menu).
void menu_bar_reset();
// The state file dialog: 1 when a file was chosen (and the action run).
int menu_state_file_dialog(win_window_info *window, int mode, uint32_t flags,
                           void (*action)(running_machine *machine, const char *filename));
