// windlg.h - dialogs built at run time as in-memory dialog templates (key
// capture rows for input fields, settings combo boxes, trackbars), run
// modally while the machine is held in the window layer's UI pause, the
// file dialogs built the same way, and the option controls that bind combo
// boxes and edit boxes to the options of a media-creation format.
//
// Template: header style 0x80C800C0 (pop-up, caption, system menu, modal
// frame, font: point size 8, face "Arial"), at (10, 10) in dialog units, no
// menu, default class, the title as wide text; each item 4-byte aligned with
// its class (an atom or a wide name) and its text as wide strings. A dialog
// taller than 200 units opens 200 units high with a vertical scroll bar.
#pragma once

#include "osd/host/hostdialog.h"

#include <cstddef>
#include <cstdint>

class running_machine;
struct _input_field_config;
typedef _input_field_config input_field_config;
struct option_guide;
struct option_resolution;
struct object_pool;

#define DLG_STYLE_DEFAULT     0x80c800c0u
#define DLG_MAX_HEIGHT        200          // dialog units
#define DLG_FILE_PANEL_STYLE  0x44000444u
#define DLG_FILE_OPEN         1
#define DLG_FILE_SAVE         2
#define DLG_OFN_OVERWRITEPROMPT 0x2u
#define DLG_OFN_PATHMUSTEXIST 0x800u
#define DLG_OFN_FILEMUSTEXIST 0x1000u
#define DLG_OFN_OPEN_FLAGS    0x8080cu     // explorer, path must exist, hide read-only, no directory change
#define DLG_OFN_SAVE_FLAGS    (DLG_OFN_OPEN_FLAGS | DLG_OFN_OVERWRITEPROMPT)
#define DLG_CDN_TYPECHANGE    (-607)
#define DLG_WM_CAPTURE_START  0x8000u      // posted when a capture box gets the focus
#define DLG_WM_CAPTURE_END    0x8001u      // posted when it loses it

// Triggers of notifications.
enum
{
	DLG_TRIGGER_INIT    = 1,   // when the dialog initialises
	DLG_TRIGGER_APPLY   = 2,   // when OK is pressed
	DLG_TRIGGER_CHANGED = 4    // on a command notification of the control
};

// Row sizes in dialog units.
struct dialog_layout
{
	int16_t label_width;
	int16_t combo_width;
};

struct dlg_builder;

typedef void (*dlg_notify_routine)(dlg_builder *dialog, host_ctl *control, uintptr_t wparam, intptr_t lparam);
typedef void (*dlg_change_routine)(dlg_builder *dialog, host_ctl *control, void *param);
// Receives the final value of a combo box or trackbar.
typedef void (*dlg_store_routine)(void *param, int value);

// Class names given as atoms in the place of a name.
#define DLG_CLASS_ATOM(atom) (reinterpret_cast<const char *>(uintptr_t(atom)))

/* ----- building ----- */

// Null when memory runs out.
dlg_builder *dlgbuild_create(const char *title, const dialog_layout *layout);
// The new control's identifier; 0 when memory runs out.
uint16_t dlgbuild_add_item(dlg_builder *dialog, uint32_t style, int16_t x, int16_t y, int16_t width, int16_t height,
                           const char *class_name, const char *text, const void *extra, uint16_t extra_size);
// 0 on success.
int dlgbuild_notify(dlg_builder *dialog, uint16_t control, uint32_t trigger, uint32_t message, uintptr_t wparam,
                    intptr_t lparam, dlg_notify_routine routine, dlg_change_routine changed, void *param);
int dlgbuild_add_combo(dlg_builder *dialog, const char *label, int current, dlg_store_routine store, void *param);
int dlgbuild_add_combo_item(dlg_builder *dialog, const char *text, int value);
int dlgbuild_add_trackbar(dlg_builder *dialog, const char *label, int current, int minimum, int maximum,
                          bool percent, dlg_store_routine store, void *param);
int dlgbuild_add_keycapture(dlg_builder *dialog, running_machine *machine, const input_field_config *field);
int dlgbuild_add_ok_cancel(dlg_builder *dialog);
// Runs the dialog modally under the UI pause; the dialog's result (1 OK,
// 0 cancelled or closed, -1 when it cannot be shown).
int dlgbuild_run(running_machine *machine, host_hwnd *owner, dlg_builder *dialog);
void dlgbuild_free(dlg_builder *dialog);

// The template as it stands (after dlgbuild_run: as finished).
const uint8_t *dlgbuild_template(dlg_builder *dialog, size_t *size);
// Finishes the template (height, scroll bar), as dlgbuild_run does first.
void dlgbuild_finish(dlg_builder *dialog);
int dlgbuild_item_count(dlg_builder *dialog);
// The identifier of the control added last (0 before any).
uint16_t dlgbuild_last_control(dlg_builder *dialog);
object_pool *dlgbuild_pool(dlg_builder *dialog);
// The content height in dialog units.
int dlgbuild_content_height(dlg_builder *dialog);

// The font dialogs are drawn with (the core's built-in font).
const host_font *dlg_font();
// Frees the font (its glyphs hold render textures): the window layer calls
// it at its exit, before the render system's.
void dlg_font_release();

/* ----- key capture ----- */

// Recording a sequence: the input system's routines, replaceable in tests.
struct dlg_capture_ops
{
	void (*start)(running_machine *machine, int itemclass, const void *startseq);
	bool (*poll)(running_machine *machine, void *finalseq);
	// Between polls, while capturing (0: the host's sleep).
	void (*idle)();
};
extern dlg_capture_ops dlg_capture;

/* ----- file dialogs ----- */

// A file dialog as a dialog of its own: the directory (a list of its
// subdirectories and of the files the selected type's patterns match), a
// file-name box and a type box of the filter ("Name|patterns|" pairs,
// patterns separated by ";"). The panel, when given, is shown below them;
// the type-change routine is called once at start and again whenever the
// type changes. The flags are the caller's with DLG_OFN_OPEN_FLAGS or
// DLG_OFN_SAVE_FLAGS added: OK needs the directory of the name to exist
// (DLG_OFN_PATHMUSTEXIST; a message says so when it does not) and, with
// DLG_OFN_FILEMUSTEXIST, the file itself; a save dialog asks before it
// replaces a file. Returns non-zero on
// OK with the chosen file's full path in the buffer (a name typed relative
// to the directory is joined to it, and a relative directory to the current
// one); a cancelled dialog leaves the buffer as it was.
typedef void (*dlg_type_change_routine)(dlg_builder *panel, host_dlg *dlg, int type_index, void *param);
int os_file_dialog_run(running_machine *machine, host_hwnd *owner, int mode, dlg_builder *panel, const char *filter,
                       const char *initial_dir, char *filename, size_t filename_size, uint32_t flags = 0,
                       dlg_type_change_routine typechange = nullptr, void *typechange_param = nullptr,
                       int *type_index = nullptr);
struct win_open_file_name;
// The dialog above for the platform's record (win_show_file_dialog): the
// instance is the running system (paused while the dialog runs; null for
// none); the template is the panel (a dlg_builder),
// the hook the type-change routine and the custom data its parameter;
// filter_index counts the types from 1. A record of another size shows
// nothing. The chosen name goes back into the record's file buffer.
int os_file_dialog_show(int kind, win_open_file_name *ofn);

/* ----- option controls ----- */

void opcntrl_setup(host_ctl *control, const option_guide *guide, const char *optspec);
void opcntrl_fill_combo(host_ctl *control, const option_guide *guide, const char *optspec);
int opcntrl_count_values(const option_guide *guide, const char *optspec);
void opcntrl_adjust(host_ctl *control, int delta);
bool opcntrl_check(host_ctl *control);
// The option resolution's error code (an error when the control has no guide).
int opcntrl_apply(host_ctl *control, option_resolution *resolution);
