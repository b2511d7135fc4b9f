// hostdialog.h - modal dialogs made from standard in-memory dialog
// templates, in the shape the dialog builder of the window layer expects:
// the template is read back, its items laid out in pixels from dialog
// units, and the dialog run in a window of its own (hostwindow.h), drawn in
// software (hostdraw.h) with the font its caller supplies.
//
// Template (little-endian): header at offset 0: style (u32), extended style
// (u32), item count (u16), x, y, cx, cy (s16, dialog units), menu (u16 0),
// class (u16 0), title (wide, terminated); with HDLG_DS_SETFONT the point
// size (u16) and the face name (wide). Then per item, at a 4-byte boundary:
// style, extended style (u32), x, y, cx, cy (s16), identifier (u16), class
// (0xFFFF and an atom, or a wide name), text (wide), extra byte count (u16)
// and the extra bytes.
//
// Controls: buttons, statics, edit boxes, drop-down lists, trackbars, up-down
// controls and the dialog's vertical scroll bar. A click gives a control the
// focus (the previous one gets HOST_WM_KILLFOCUS, the new one
// HOST_WM_SETFOCUS); Tab moves it on; Enter presses "OK" and Escape "Cancel".
// A control's subclass routine sees its messages first and may swallow them.
//
// Without SDL video the dialog still runs on the window records and their
// messages (nothing is shown), so tests can post it mouse and character
// messages.
#pragma once

#include "osd/host/hostdraw.h"
#include "osd/host/hostwindow.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct host_dlg;
struct host_ctl;

// Template words.
enum : uint32_t
{
	HDLG_DS_SETFONT    = 0x00000040,
	HDLG_DS_MODALFRAME = 0x00000080,
	HDLG_WS_VSCROLL    = 0x00200000,
	HDLG_WS_TABSTOP    = 0x00010000,
	HDLG_WS_VISIBLE    = 0x10000000,
	HDLG_WS_CHILD      = 0x40000000,
	HDLG_WS_DISABLED   = 0x08000000,
	HDLG_ES_AUTOHSCROLL = 0x0080,
	HDLG_BS_PUSHBUTTON = 0x0000,
	HDLG_CBS_DROPDOWNLIST = 0x0003,
	HDLG_SS_LEFT       = 0x0000,
	HDLG_SS_RIGHT      = 0x0002
};

// Class atoms.
enum : uint16_t
{
	HDLG_CLASS_BUTTON    = 0x0080,
	HDLG_CLASS_EDIT      = 0x0081,
	HDLG_CLASS_STATIC    = 0x0082,
	HDLG_CLASS_LISTBOX   = 0x0083,
	HDLG_CLASS_SCROLLBAR = 0x0084,
	HDLG_CLASS_COMBOBOX  = 0x0085
};

// Control kinds, from the class.
enum host_ctl_kind
{
	HOST_CTL_OTHER,
	HOST_CTL_BUTTON,
	HOST_CTL_EDIT,
	HOST_CTL_STATIC,
	HOST_CTL_COMBOBOX,
	HOST_CTL_TRACKBAR,   // "msctls_trackbar32"
	HOST_CTL_UPDOWN      // "msctls_updown32"
};

// Messages of dialogs and controls besides those of hostwindow.h (a
// dialog's HOST_WM_COMMAND carries identifier | code << 16 in wparam and the
// control in lparam; controls get HOST_WM_SETFOCUS and HOST_WM_KILLFOCUS).
enum : uint32_t
{
	HDLG_WM_SETTEXT     = 0x000c,
	HDLG_WM_GETTEXT     = 0x000d,   // wparam = size, lparam = char buffer (UTF-8)
	HDLG_WM_NOTIFY      = 0x004e,   // lparam = notification code
	HDLG_WM_INITDIALOG  = 0x0110,
	HDLG_WM_HSCROLL     = 0x0114,   // lparam = control
	HDLG_WM_VSCROLL     = 0x0115,   // wparam = scroll code, lparam = control (null: the dialog's bar)
	HDLG_CB_ADDSTRING   = 0x0143,   // lparam = text; returns the index
	HDLG_CB_GETCOUNT    = 0x0146,
	HDLG_CB_GETCURSEL   = 0x0147,   // -1 for none
	HDLG_CB_GETLBTEXT   = 0x0148,   // wparam = index; returns the text (const char *)
	HDLG_CB_RESETCONTENT = 0x014b,
	HDLG_CB_SETCURSEL   = 0x014e,
	HDLG_CB_GETITEMDATA = 0x0150,
	HDLG_CB_SETITEMDATA = 0x0151,   // wparam = index, lparam = data
	HDLG_TBM_GETPOS     = 0x0400,
	HDLG_TBM_SETPOS     = 0x0405,   // lparam = position
	HDLG_TBM_SETRANGE   = 0x0406,   // lparam = min | max << 16
	HDLG_UDM_SETRANGE   = 0x0465    // lparam = max | min << 16 (16-bit halves)
};

// Command notification codes (the high half of a command's wparam).
enum : uint32_t
{
	HDLG_BN_CLICKED    = 0,
	HDLG_CBN_SELCHANGE = 1,
	HDLG_EN_CHANGE     = 0x300   // an edit box's text was typed
};

// Scroll codes.
enum : uint32_t
{
	HDLG_SB_LINEUP   = 0,
	HDLG_SB_LINEDOWN = 1,
	HDLG_SB_PAGEUP   = 2,
	HDLG_SB_PAGEDOWN = 3
};

#define HDLG_SC_CLOSE 0xf060

/* ----- templates ----- */

struct host_dlg_item_template
{
	uint32_t       style, exstyle;
	int16_t        x, y, cx, cy;
	uint16_t       id;
	uint16_t       class_atom;    // 0 when named
	std::u16string class_name;
	std::u16string text;
	uint16_t       extra_size;
};

struct host_dlg_template
{
	uint32_t       style, exstyle;
	uint16_t       count;
	int16_t        x, y, cx, cy;
	std::u16string title;
	uint16_t       point_size;    // 0 without HDLG_DS_SETFONT
	std::u16string face;
	host_dlg_item_template *items;   // count of them; free with host_dlg_template_clear
};

// False when the bytes are not a whole template.
bool host_dlg_parse_template(const void *data, size_t size, host_dlg_template *out);
void host_dlg_template_clear(host_dlg_template *tmpl);

/* ----- dialogs ----- */

// The dialog procedure: HDLG_WM_INITDIALOG (lparam = the parameter),
// HOST_WM_COMMAND, HDLG_WM_HSCROLL, HDLG_WM_VSCROLL, HOST_WM_SYSCOMMAND
// (HDLG_SC_CLOSE), HDLG_WM_NOTIFY and private messages posted to it.
typedef intptr_t (*host_dlgproc)(host_dlg *dlg, uint32_t message, uintptr_t wparam, intptr_t lparam);
// A control's own routine: non-zero swallows the message.
typedef int (*host_ctl_subclass)(host_ctl *ctl, uint32_t message, uintptr_t wparam, intptr_t lparam, void *param);

// Makes the dialog and its window from the template (hidden), sends
// HDLG_WM_INITDIALOG; null when the template is malformed or no window can
// be made.
host_dlg *host_dlg_create(const void *tmpl, size_t size, host_hwnd *owner, host_dlgproc proc, intptr_t param,
                          const host_font *font);
// Shows the dialog and handles the calling thread's messages until
// host_dlg_end; returns the result given there.
intptr_t host_dlg_run_modal(host_dlg *dlg);
void host_dlg_destroy(host_dlg *dlg);
// Creates, runs and destroys; -1 when the dialog cannot be made.
intptr_t host_dlg_run(const void *tmpl, size_t size, host_hwnd *owner, host_dlgproc proc, intptr_t param,
                      const host_font *font);
// Tests: called with each dialog after its initialisation, before it shows.
extern void (*host_dlg_created_hook)(host_dlg *dlg);

void host_dlg_end(host_dlg *dlg, intptr_t result);
bool host_dlg_ended(host_dlg *dlg);
host_hwnd *host_dlg_window(host_dlg *dlg);
void host_dlg_set_user(host_dlg *dlg, void *user);
void *host_dlg_get_user(host_dlg *dlg);
// Handles one pending message of the calling thread (the dialog's among
// them): 1 handled, 0 none waiting, -1 a quit (posted again for the outer
// loop).
int host_dlg_pump_one();

// Size in pixels of the window, and of the whole content.
void host_dlg_client_size(host_dlg *dlg, int *width, int *height);
int host_dlg_content_height(host_dlg *dlg);
// Dialog units to pixels.
int host_dlg_units_x(host_dlg *dlg, int units);
int host_dlg_units_y(host_dlg *dlg, int units);
bool host_dlg_has_vscroll(host_dlg *dlg);
// The scroll position in pixels, kept within 0 .. content less client.
int host_dlg_scroll_pos(host_dlg *dlg);
int host_dlg_scroll_max(host_dlg *dlg);
void host_dlg_set_scroll_pos(host_dlg *dlg, int pos);

// Draws the dialog as it stands (the canvas has the client size).
void host_dlg_render(host_dlg *dlg, host_canvas *canvas);

/* ----- controls ----- */

host_ctl *host_dlg_item(host_dlg *dlg, uint16_t id);
int host_dlg_item_count(host_dlg *dlg);
host_ctl *host_dlg_item_at(host_dlg *dlg, int index);
host_dlg *host_ctl_dialog(host_ctl *ctl);
uint16_t host_ctl_id(host_ctl *ctl);
host_ctl_kind host_ctl_get_kind(host_ctl *ctl);
uint32_t host_ctl_style(host_ctl *ctl);
// Client rectangle in pixels, before scrolling.
host_rect host_ctl_rect(host_ctl *ctl);
intptr_t host_ctl_send(host_ctl *ctl, uint32_t message, uintptr_t wparam, intptr_t lparam);
void host_ctl_set_text(host_ctl *ctl, const char *text);
const char *host_ctl_text(host_ctl *ctl);
void host_ctl_enable(host_ctl *ctl, bool enable);
bool host_ctl_enabled(host_ctl *ctl);
void host_ctl_set_focus(host_ctl *ctl);
host_ctl *host_dlg_focus(host_dlg *dlg);
// An edit box's whole text selected (as a click on a capture box leaves it).
void host_ctl_select_all(host_ctl *ctl, bool select);
bool host_ctl_all_selected(host_ctl *ctl);
void host_ctl_set_subclass(host_ctl *ctl, host_ctl_subclass routine, void *param);
// Named values kept with a control (null/0 when absent).
void host_ctl_set_prop(host_ctl *ctl, const char *name, intptr_t value);
intptr_t host_ctl_get_prop(host_ctl *ctl, const char *name);
bool host_ctl_has_prop(host_ctl *ctl, const char *name);
// An up-down control's range.
void host_ctl_updown_range(host_ctl *ctl, int *min, int *max);

// A combo box's dropped list: its rectangle in client pixels (within the
// window: a list longer than the room shows what fits and scrolls), its
// first row shown and the number of rows shown; false while it is closed.
bool host_ctl_dropped_list(host_ctl *ctl, host_rect *rect, int *top, int *rows);
// The row highlighted in the dropped list, -1 while it is closed.
int host_ctl_dropped_highlight(host_ctl *ctl);

// Input as the window delivers it (client pixel coordinates). A click on a
// dropped list's row chooses it, on its bar scrolls a page; the wheel
// scrolls a dropped list, else the dialog. Keys (virtual keys, after the
// focused control's routine): Down or F4 opens the focused combo box's
// list; while it is open Up, Down, Page Up, Page Down, Home and End move
// its highlight, Enter (a character) or F4 chooses the highlighted row and
// Escape closes it.
void host_dlg_click(host_dlg *dlg, int x, int y);
void host_dlg_char(host_dlg *dlg, uint32_t ch);
void host_dlg_key(host_dlg *dlg, uint32_t vk);
void host_dlg_wheel(host_dlg *dlg, int delta);
// The centre of a control in client pixels, after scrolling.
void host_ctl_center(host_ctl *ctl, int *x, int *y);
