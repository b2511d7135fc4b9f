// hostmenu.h - menus: a menu bar or pop-up is a list of items, each a
// command, a separator or a pop-up, with its text, checked and grayed
// states. Texts mark their accelerator with "&" ("&&" is a plain "&") and
// may carry a key text after a tab ("Run\tF5").
//
// A menu bar attached to a window is drawn as a strip across the top of its
// client area (the window draws the rest below host_menu_bar_height), with
// its pop-ups drawn over the window. Its window procedure hands its pointer
// and key messages to host_menu_bar_message first. Opening the menu sends
// the window HOST_WM_INITMENU (wparam: the menu bar) so that it can update
// the items' states; choosing an enabled command posts it HOST_WM_COMMAND
// with the command number in wparam (high 16 bits 0) and lparam 0.
//
// The bar opens by a click on a title, by F10 (the first title) or by Alt
// with a title's accelerator. While open: Left and Right move between
// titles (Right on a pop-up item opens it), Up and Down between items,
// Enter or an item's accelerator chooses, Escape closes one level, and a
// click outside closes everything.
#pragma once

#include "osd/host/hostdraw.h"
#include "osd/host/hostwindow.h"

#include <cstdint>
#include <string>

// Item flags.
enum : uint32_t
{
	HOST_MF_GRAYED    = 0x0001,
	HOST_MF_BITMAP    = 0x0004,   // the text argument is a bitmap handle, kept and never read
	HOST_MF_CHECKED   = 0x0008,
	HOST_MF_POPUP     = 0x0010,
	HOST_MF_SEPARATOR = 0x0800
};

struct host_menu;

struct host_menu_item_info
{
	uint32_t    flags;     // HOST_MF_*
	uint32_t    command;   // 0 for separators and pop-ups
	const char *text;      // "" for separators and bitmap items
	host_menu * submenu;   // pop-ups
	const void *bitmap;    // bitmap items: the handle given as their text
};

host_menu *host_menu_create();
// Frees the menu with its pop-ups; null is ignored.
void host_menu_destroy(host_menu *menu);

// Appends an item (flags HOST_MF_GRAYED, HOST_MF_CHECKED, HOST_MF_SEPARATOR or
// HOST_MF_BITMAP, which shows no label).
void host_menu_append(host_menu *menu, uint32_t flags, uint32_t command, const char *text);
void host_menu_append_separator(host_menu *menu);
// Appends a pop-up, which the menu then owns.
void host_menu_append_popup(host_menu *menu, host_menu *popup, const char *text);
// Inserts before the item at position (at the end when past it); popup may
// be null. False for a null menu.
bool host_menu_insert(host_menu *menu, int position, uint32_t flags, uint32_t command, const char *text, host_menu *popup);
// Removes the item at position, freeing its pop-up; false when there is none.
bool host_menu_delete_position(host_menu *menu, int position);
// Removes every item.
void host_menu_clear(host_menu *menu);

int host_menu_count(const host_menu *menu);
bool host_menu_get_item(const host_menu *menu, int position, host_menu_item_info *info);
// Attaches a new empty pop-up to the item at position (which then counts as
// a pop-up) and returns it; its existing pop-up when it has one.
host_menu *host_menu_make_popup(host_menu *menu, int position);

// By command, in the menu and its pop-ups, depth first: the menu holding the
// first item with that command and its position there; false when none has.
bool host_menu_find_command(host_menu *menu, uint32_t command, host_menu **owner, int *position);
// The item's flags; ~0 when no item has the command.
uint32_t host_menu_state(host_menu *menu, uint32_t command);
// Each false when no item has the command.
bool host_menu_check(host_menu *menu, uint32_t command, bool checked);
bool host_menu_enable(host_menu *menu, uint32_t command, bool enabled);
bool host_menu_set_text(host_menu *menu, uint32_t command, const char *text);
bool host_menu_delete_command(host_menu *menu, uint32_t command);

// The parts of an item text: the label without the "&" marks, the key text
// after the tab (empty without one), and the accelerator character in lower
// case (0 without one).
std::string host_menu_label(const char *text);
std::string host_menu_key_text(const char *text);
char host_menu_accelerator(const char *text);

/* ----- the bar in a window ----- */

// Attaches the menu as the window's bar (null detaches); the window keeps
// ownership of the menu, and the font must outlive the bar. Windows without a bar are untouched by the rest.
void host_menu_bar_attach(host_hwnd *hwnd, host_menu *menu, const host_font *font);
host_menu *host_menu_bar_get(host_hwnd *hwnd);
// Height of the strip (0 without a bar).
int host_menu_bar_height(host_hwnd *hwnd);
// True while a pop-up is open.
bool host_menu_bar_is_open(host_hwnd *hwnd);
void host_menu_bar_close(host_hwnd *hwnd);
// Handles the pointer and key messages that belong to the bar: true when
// the message was taken (the window then ignores it). Everything reaches
// the bar while it is open; a click on the strip or F10 and Alt+letter open
// it.
bool host_menu_bar_message(host_hwnd *hwnd, uint32_t message, uintptr_t wparam, intptr_t lparam);
// Draws the strip and the open pop-ups on the window's canvas.
void host_menu_bar_draw(host_hwnd *hwnd, host_canvas *canvas);

// The strip and its open pop-ups as a presenter lays them over a frame of
// the client's size: a picture of width x height pixels (0x00RRGGBB) that
// holds them inside the rectangles (the strip first, then each open pop-up,
// cut to the picture). It is drawn again only when the bar opens, closes or
// moves its highlight, when an item of any menu changes, or for another
// size; serial is new each time it is (never 0). False without a bar.
struct host_menu_overlay
{
	const uint32_t * pixels;
	int              width, height, pitch;
	const host_rect *rects;
	int              count;
	uint64_t         serial;
};
bool host_menu_bar_overlay(host_hwnd *hwnd, int width, int height, host_menu_overlay *overlay);
// Copies the strip and open pop-ups into a frame of the client's size
// (0x..RRGGBB rows of pitch pixels) about to be shown; nothing without a bar.
void host_menu_bar_composite(host_hwnd *hwnd, uint32_t *pixels, int width, int height, int pitch);

// Geometry, for tests and hit tests: the strip's title rectangles and the
// open pop-ups' item rectangles in client coordinates (false when none).
bool host_menu_bar_title_rect(host_hwnd *hwnd, int title, host_rect *rect);
bool host_menu_bar_item_rect(host_hwnd *hwnd, int level, int position, host_rect *rect);
