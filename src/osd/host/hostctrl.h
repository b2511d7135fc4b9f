// hostctrl.h - the controls that windows drawn by the host hold: scroll
// bars, one-line edit boxes and drop-down lists. Each is a plain record
// with its rectangle (client coordinates of its window), state, pointer and
// key handling that report what happened, and drawing on a canvas; the
// window that holds them routes its messages and repaints.
#pragma once

#include "osd/host/hostdraw.h"

#include <cstdint>
#include <string>
#include <vector>

/* ----- scroll bars ----- */

// Scroll requests (as the scroll messages carry them).
enum
{
	HOST_SB_LINEUP = 0,
	HOST_SB_LINEDOWN = 1,
	HOST_SB_PAGEUP = 2,
	HOST_SB_PAGEDOWN = 3,
	HOST_SB_THUMBPOSITION = 4,
	HOST_SB_THUMBTRACK = 5,
	HOST_SB_TOP = 6,
	HOST_SB_BOTTOM = 7,
	HOST_SB_ENDSCROLL = 8,
	HOST_SB_NONE = -1
};

// Width of a vertical bar and height of a horizontal one.
enum { HOST_SCROLLBAR_SIZE = 16 };

struct host_scrollbar
{
	bool      vertical;
	bool      visible;
	host_rect rect;
	int32_t   min, max, page, pos;
	// while the thumb is dragged: the pointer's offset into the thumb and
	// the position it gives
	bool      tracking;
	int32_t   grab;
	int32_t   track_pos;
};

// Range, page and position in one (the position is clamped to what the
// range and page allow).
void host_scrollbar_set(host_scrollbar *bar, int32_t min, int32_t max, int32_t page, int32_t pos);
// The largest position: max - page + 1 when max exceeds the page, else 0.
int32_t host_scrollbar_largest(const host_scrollbar *bar);
// The thumb along the bar (pixels from the bar's start), for drawing and
// hit tests.
void host_scrollbar_thumb(const host_scrollbar *bar, int *start, int *length);
// A button press at (x, y) inside the bar: the request it makes (a press on
// the thumb starts tracking and makes none).
int host_scrollbar_press(host_scrollbar *bar, int x, int y);
// The pointer moved while tracking: HOST_SB_THUMBTRACK with the new
// position in track_pos, or HOST_SB_NONE.
int host_scrollbar_drag(host_scrollbar *bar, int x, int y);
// The button released: HOST_SB_THUMBPOSITION when it was tracking.
int host_scrollbar_release(host_scrollbar *bar);
void host_scrollbar_draw(const host_scrollbar *bar, host_canvas *canvas);

// The position a request gives from the bar's state (clamped to [0,
// largest]); HOST_SB_THUMBTRACK takes track_pos.
int32_t host_scroll_request(const host_scrollbar *bar, int request, int32_t track_pos);

/* ----- edit boxes ----- */

struct host_editbox
{
	host_rect      rect;
	bool           visible;
	std::u32string text;
	size_t         limit;          // characters
	size_t         caret;
	size_t         anchor;         // the selection runs from anchor to caret
	size_t         scroll;         // first character shown
};

void host_editbox_init(host_editbox *edit, size_t limit);
// Replaces the text (cut to the limit); the caret goes to its start.
void host_editbox_set_text(host_editbox *edit, const char *utf8);
std::string host_editbox_text(const host_editbox *edit);
// Selects from start to end (-1: the end of the text); the caret at end.
void host_editbox_select(host_editbox *edit, long start, long end);
bool host_editbox_all_selected(const host_editbox *edit);
// A typed character: printable ones replace the selection or go in at the
// caret (within the limit); 8 deletes backwards. False for anything else.
bool host_editbox_char(host_editbox *edit, uint32_t ch);
// Caret keys (Left, Right, Home, End, with Shift to select) and Delete;
// false for other keys.
bool host_editbox_key(host_editbox *edit, uint32_t vk, uint32_t mods);
// A click: the caret to the character under x.
void host_editbox_click(host_editbox *edit, const host_font *font, int x);
void host_editbox_draw(host_editbox *edit, host_canvas *canvas, const host_font *font, bool focused);

/* ----- drop-down lists ----- */

struct host_combo
{
	host_rect                rect;      // the closed box
	bool                     visible;
	std::vector<std::string> items;
	int                      selected;  // -1: none
	bool                     open;
};

void host_combo_init(host_combo *combo);
// The open list's rectangle below the box.
host_rect host_combo_list_rect(const host_combo *combo, const host_font *font);
// A press at (x, y): opens or closes the list, or picks an item. True when
// the selection changed.
bool host_combo_press(host_combo *combo, const host_font *font, int x, int y, bool *taken);
// Up and Down move the selection; true when it changed.
bool host_combo_key(host_combo *combo, uint32_t vk);
// The box; the list is drawn by host_combo_draw_list, over everything else.
void host_combo_draw(const host_combo *combo, host_canvas *canvas, const host_font *font, bool focused);
void host_combo_draw_list(const host_combo *combo, host_canvas *canvas, const host_font *font);
