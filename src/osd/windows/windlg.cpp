// windlg.cpp - dialogs built as in-memory templates, the file dialogs and
// the option controls.
#include "osd/windows/windlg.h"

#include "drux/opresolv.h"
#include "emu/inptport.h"
#include "emu/inputseq.h"
#include "emu/rendfont.h"
#include "lib/util/pool.h"
#include "osd/host/hosttext.h"
#include "osd/osdcore.h"
#include "osd/windows/strconv.h"
#include "osd/windows/window.h"
#include "osd/windows/winutf8.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Queues what is to happen to a dialog's controls once they exist. Builders append items to an
// in-memory template and record these entries beside it; running the template plays the INIT
// entries as the dialog opens, the CHANGED ones on a combo selection and the APPLY ones on OK,
// which is when edited values reach their owners. Entries run in the order they were added, so an
// entry that relies on another has to be queued after it. They live in the builder's pool, so the
// builder must outlive the run.
struct dlg_notification
{
	dlg_notification * next;
	// A bit mask: the entry runs when it shares a bit with the trigger being played.
	uint32_t           trigger;
	// 0 ties the entry to no control; its routines then receive a null control.
	uint16_t           control;
	// 0 sends nothing and goes straight to the routines.
	uint32_t           message;
	uintptr_t          wparam;
	intptr_t           lparam;
	dlg_notify_routine routine;
	dlg_change_routine changed;
	// Handed to changed; routine receives wparam and lparam instead.
	void *             param;
};

// One sequence of an input field shown in a capture box.
struct dlg_capture_row
{
	dlg_capture_row *         next;
	running_machine *         machine;
	const input_field_config *field;
	// Index into the seq array of the field's user settings.
	int                       seqtype;
	int                       itemclass;
	uint16_t                  control;
	// A working copy: a finished capture replaces it, and the field itself is written when OK runs
	// capture_apply. Cancel therefore leaves the field as it was.
	input_seq                 seq;
	// True while capture_run waits for input. Clearing it from a message handler is how a lost
	// focus ends that loop.
	bool                      capturing;
};

// Everything known about one dialog while it is built and run. It starts out zero-filled, which
// serves as the empty state of the lists, counts and callbacks, and is released with
// dlgbuild_free.
struct dlg_builder
{
	// Growing can move the block, so code keeps offsets into it and not pointers.
	uint8_t *            buffer;        // the template
	size_t               size;
	uint16_t             item_count;
	uint16_t             next_id;
	uint32_t             style;
	const dialog_layout *layout;
	int                  layout_y;       // next row
	int                  layout_width;
	// The combo that dlgbuild_add_combo_item adds to; 0 until one has been built.
	uint16_t             last_combo;
	dlg_notification *   notify_head;
	dlg_notification *   notify_tail;
	dlg_capture_row *    rows;
	object_pool *        pool;
	running_machine *    machine;
	// Set when the dialog opens and cleared after the run. Anything that looks up a control needs
	// it.
	host_dlg *           running;
	dlg_builder *        panel;          // a file dialog's panel
	bool (*accept)(dlg_builder *dialog);   // OK closes the dialog only when this agrees
	void *               accept_param;
};

// The input functions capture_run works through, held in a writable table so that they can be
// replaced. A null third entry, idle, makes the loop sleep between polls.
dlg_capture_ops dlg_capture = {
	[](running_machine *machine, int itemclass, const void *startseq) {
		input_seq_poll_start(machine, input_item_class(itemclass), static_cast<const input_seq *>(startseq));
	},
	[](running_machine *machine, void *finalseq) { return input_seq_poll(machine, static_cast<input_seq *>(finalseq)); },
	nullptr
};

namespace {

const dialog_layout default_layout = { 120, 140 };

constexpr int MARGIN = 5;          // dialog units around and between controls
constexpr int ROW_HEIGHT = 12;     // a control
constexpr int ROW_STEP = 15;       // one row to the next
constexpr int LABEL_HEIGHT = 10;
constexpr int BUTTON_WIDTH = 50, BUTTON_HEIGHT = 12;
constexpr int SCROLL_STEP = 10;    // units per line of the scroll bar
constexpr uint32_t CHILD = HDLG_WS_CHILD | HDLG_WS_VISIBLE;

// Given by name because dlgbuild_add_item writes a class either as an atom or as a string, and
// this one takes the string form.
const char *const TRACKBAR_CLASS = "msctls_trackbar32";

/* ----- template bytes ----- */

// Grows the block to size bytes, zero-filled past the old end.
bool grow(dlg_builder *dialog, size_t size)
{
	if (size <= dialog->size)
		return true;
	// On failure realloc leaves the old block valid, so a separate allocation is tried and the
	// contents are copied over before the old block is released.
	uint8_t *block = static_cast<uint8_t *>(std::realloc(dialog->buffer, size));
	if (block == nullptr)
	{
		block = static_cast<uint8_t *>(std::malloc(size));
		if (block == nullptr)
			return false;
		if (dialog->buffer != nullptr)
			std::memcpy(block, dialog->buffer, dialog->size);
		std::free(dialog->buffer);
	}
	// Clearing the new part gives alignment gaps zero bytes. It also wipes what a rolled-back item
	// left behind, as dlgbuild_add_item lowers the size without touching the bytes.
	std::memset(block + dialog->size, 0, size - dialog->size);
	dialog->buffer = block;
	dialog->size = size;
	return true;
}

// Adds data at the next multiple of alignment. With 26 bytes in the block and an alignment of 4
// the data starts at 28, after two zero bytes. False means that memory ran out and the block is
// unchanged.
bool append(dlg_builder *dialog, const void *data, size_t length, size_t alignment)
{
	const size_t at = (dialog->size + alignment - 1) / alignment * alignment;
	if (!grow(dialog, at + length))
		return false;
	if (length != 0)
		std::memcpy(dialog->buffer + at, data, length);
	return true;
}

// Written low byte first by shifting, so the template's byte order does not depend on the host's.
bool append_u16(dlg_builder *dialog, uint16_t value)
{
	const uint8_t bytes[2] = { uint8_t(value), uint8_t(value >> 8) };
	return append(dialog, bytes, 2, 2);
}

// The default alignment of 2 suits the header, whose fields are packed on word boundaries; the
// start of an item asks for 4.
bool append_u32(dlg_builder *dialog, uint32_t value, size_t alignment = 2)
{
	const uint8_t bytes[4] = { uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24) };
	return append(dialog, bytes, 4, alignment);
}

// Overwrites bytes already in the template and does no bounds check, so the offset has to lie
// inside what was appended.
void put_u16(dlg_builder *dialog, size_t offset, uint16_t value)
{
	dialog->buffer[offset] = uint8_t(value);
	dialog->buffer[offset + 1] = uint8_t(value >> 8);
}

void put_u32(dlg_builder *dialog, size_t offset, uint32_t value)
{
	put_u16(dialog, offset, uint16_t(value));
	put_u16(dialog, offset + 2, uint16_t(value >> 16));
}

// A UTF-8 text as a terminated wide string.
bool append_wide(dlg_builder *dialog, const char *text)
{
	if (text == nullptr || text[0] == 0)
		return append_u16(dialog, 0);
	// The first call measures: given a length of -1 the count includes the terminator, so the loop
	// below writes that too. A text that cannot be converted becomes an empty string, which keeps
	// the fields after it in place.
	const int units = host_multibyte_to_wide(HOST_CP_UTF8, text, -1, nullptr, 0);
	if (units <= 0)
		return append_u16(dialog, 0);
	std::vector<char16_t> wide(static_cast<size_t>(units));
	host_multibyte_to_wide(HOST_CP_UTF8, text, -1, wide.data(), units);
	bool ok = true;
	for (char16_t c : wide)
		ok = ok && append_u16(dialog, uint16_t(c));
	return ok;
}

// Header offsets.
constexpr size_t HDR_STYLE = 0, HDR_COUNT = 8, HDR_CX = 14, HDR_CY = 16;

/* ----- notifications ----- */

void run_notifications(dlg_builder *dialog, uint32_t trigger, uint16_t control)
{
	// The order of the list matters: a combo's value must be attached before its items arrive, and
	// a trackbar's range set before its position.
	for (dlg_notification *n = dialog->notify_head; n != nullptr; n = n->next)
	{
		// INIT and APPLY reach the entries of all controls, while CHANGED is confined to the
		// control that changed.
		if ((n->trigger & trigger) == 0 || (trigger == DLG_TRIGGER_CHANGED && n->control != control))
			continue;
		host_ctl *ctl = n->control != 0 ? host_dlg_item(dialog->running, n->control) : nullptr;
		if (n->message != 0 && ctl != nullptr)
			host_ctl_send(ctl, n->message, n->wparam, n->lparam);
		// Runs after the message has been sent, so a routine such as combo_item_added can look at
		// the message's effect.
		if (n->routine != nullptr)
			n->routine(dialog, ctl, n->wparam, n->lparam);
		if (n->changed != nullptr)
			n->changed(dialog, ctl, n->param);
	}
	// A file dialog holds copies of its panel's items under their own identifiers. The panel's
	// entries can therefore run against the outer dialog, after the dialog's own entries, once the
	// panel knows which dialog that is.
	if (dialog->panel != nullptr)
	{
		dialog->panel->running = dialog->running;
		run_notifications(dialog->panel, trigger, control);
	}
}

// Copies a text into the pool, null becoming an empty one. An INIT entry keeps the bare pointer in
// lparam, so the text has to last until the dialog opens.
char *pool_text(dlg_builder *dialog, const char *text)
{
	return pool_strdup(dialog->pool, text != nullptr ? text : "", __FILE__, __LINE__);
}

/* ----- combo boxes and trackbars ----- */

struct value_control
{
	// The value to show at the start. It is not updated as the user works; APPLY reads the control
	// itself.
	int               current;
	dlg_store_routine store;
	void *            param;
	// Affects the number shown beside a trackbar, not the value stored.
	bool              percent;
};

// Follows the HDLG_CB_ADDSTRING of the same entry. The new item is taken to be the last, so its
// index is the count less one: the third item gets index 2. Its value travels in wparam and is
// kept as item data, and the item is selected when it equals the combo's starting value.
void combo_item_added(dlg_builder *, host_ctl *ctl, uintptr_t wparam, intptr_t)
{
	const int index = int(host_ctl_send(ctl, HDLG_CB_GETCOUNT, 0, 0)) - 1;
	host_ctl_send(ctl, HDLG_CB_SETITEMDATA, uintptr_t(index), intptr_t(int(wparam)));
	// Attached by value_control_init, whose entry dlgbuild_add_combo queues ahead of the items.
	const value_control *vc = reinterpret_cast<const value_control *>(host_ctl_get_prop(ctl, "dlg_value"));
	if (vc != nullptr && vc->current == int(wparam))
		host_ctl_send(ctl, HDLG_CB_SETCURSEL, uintptr_t(index), 0);
}

void value_control_init(dlg_builder *, host_ctl *ctl, void *param)
{
	host_ctl_set_prop(ctl, "dlg_value", reinterpret_cast<intptr_t>(param));
}

// Stores the selected item's value, not its position. With no selection the index is negative and
// nothing is stored.
void combo_apply(dlg_builder *, host_ctl *ctl, void *param)
{
	const value_control *vc = static_cast<const value_control *>(param);
	const intptr_t sel = host_ctl_send(ctl, HDLG_CB_GETCURSEL, 0, 0);
	if (sel >= 0 && vc->store != nullptr)
		vc->store(vc->param, int(host_ctl_send(ctl, HDLG_CB_GETITEMDATA, uintptr_t(sel), 0)));
}

// Writes the bar's position into the static text whose identifier is one above the bar's, the pair
// dlgbuild_add_trackbar creates. A position of 75 shows as "75%" or "75". A scrolling control
// without an attached value is ignored.
void trackbar_show(dlg_builder *dialog, host_ctl *ctl)
{
	const value_control *vc = reinterpret_cast<const value_control *>(host_ctl_get_prop(ctl, "dlg_value"));
	host_ctl *text = host_dlg_item(dialog->running, uint16_t(host_ctl_id(ctl) + 1));
	if (vc == nullptr || text == nullptr)
		return;
	char buffer[32];
	std::snprintf(buffer, sizeof(buffer), vc->percent ? "%d%%" : "%d", int(host_ctl_send(ctl, HDLG_TBM_GETPOS, 0, 0)));
	host_ctl_set_text(text, buffer);
}

// The value is attached first because trackbar_show reads it. The position message of the same
// entry has been sent by now, so the text starts out right.
void trackbar_init(dlg_builder *dialog, host_ctl *ctl, void *param)
{
	value_control_init(dialog, ctl, param);
	trackbar_show(dialog, ctl);
}

void trackbar_apply(dlg_builder *, host_ctl *ctl, void *param)
{
	const value_control *vc = static_cast<const value_control *>(param);
	if (vc->store != nullptr)
		vc->store(vc->param, int(host_ctl_send(ctl, HDLG_TBM_GETPOS, 0, 0)));
}

// A label at the left of the current row.
bool add_label(dlg_builder *dialog, const char *label)
{
	return dlgbuild_add_item(dialog, CHILD | HDLG_SS_LEFT, MARGIN, int16_t(dialog->layout_y + 2),
	                         dialog->layout->label_width, LABEL_HEIGHT, DLG_CLASS_ATOM(HDLG_CLASS_STATIC), label,
	                         nullptr, 0) != 0;
}

// Width is the row's right edge including its margin. The dialog ends up as wide as its widest
// row.
void next_row(dlg_builder *dialog, int width)
{
	dialog->layout_y += ROW_STEP;
	dialog->layout_width = std::max(dialog->layout_width, width);
}

/* ----- key capture ----- */

std::string seq_text(running_machine *machine, const input_seq *seq)
{
	dynstr str;
	dynstr_init(&str);
	input_seq_name(machine, &str, seq);
	// Copied out before the dynstr that owns the characters is destroyed.
	std::string text = dynstr_text(&str);
	dynstr_destroy(&str);
	return text;
}

// Finds the row of an edit control, or null when the identifier belongs to another kind of
// control.
dlg_capture_row *row_of(dlg_builder *dialog, uint16_t control)
{
	for (dlg_capture_row *row = dialog->rows; row != nullptr; row = row->next)
		if (row->control == control)
			return row;
	return nullptr;
}

// Turns an edit control into a capture box. Returning 1 consumes a message and 0 lets the control
// handle it as well. A click gives the control the focus, and gaining or losing the focus starts
// or ends the capture.
int capture_subclass(host_ctl *ctl, uint32_t message, uintptr_t, intptr_t, void *)
{
	host_dlg *dlg = host_ctl_dialog(ctl);
	switch (message)
	{
		case HOST_WM_KEYDOWN:
		case HOST_WM_KEYUP:
		case HOST_WM_CHAR:
		case HOST_WM_SYSKEYDOWN:
		case HOST_WM_SYSKEYUP:
			return 1;   // typing never edits the text
		case HOST_WM_LBUTTONDOWN:
		case HOST_WM_RBUTTONDOWN:
			host_ctl_set_focus(ctl);
			host_ctl_select_all(ctl, true);
			return 1;
		case HOST_WM_SETFOCUS:
			// Posted and not run here, since capture_run has a message loop of its own and would
			// otherwise hold up the focus change that is still under way.
			host_post_message(host_dlg_window(dlg), DLG_WM_CAPTURE_START, host_ctl_id(ctl), 0);
			return 0;
		case HOST_WM_KILLFOCUS:
			host_post_message(host_dlg_window(dlg), DLG_WM_CAPTURE_END, host_ctl_id(ctl), 0);
			return 0;
		default:
			return 0;
	}
}

void capture_init(dlg_builder *dialog, host_ctl *ctl, void *param)
{
	dlg_capture_row *row = static_cast<dlg_capture_row *>(param);
	host_ctl_set_subclass(ctl, capture_subclass, row);
	host_ctl_set_text(ctl, seq_text(dialog->machine, &row->seq).c_str());
}

// Reads the field's settings afresh and replaces one sequence. The three rows of an analog field
// are applied one after another, and each has to keep what the others have just written.
void capture_apply(dlg_builder *, host_ctl *, void *param)
{
	const dlg_capture_row *row = static_cast<const dlg_capture_row *>(param);
	input_field_user_settings settings;
	input_field_get_user_settings(row->field, &settings);
	settings.seq[row->seqtype] = row->seq;
	input_field_set_user_settings(row->field, &settings);
}

// While it lives the focused dialog heads the window list, so the input
// layer counts its focus as the emulator's, and the UI pause no longer holds
// the event loop, so the input devices are polled. Both come back however
// the capture ends.
class capture_scope
{
public:
	// Puts a temporary entry for the dialog's window at the head of window_list, with the real
	// windows still linked behind it. The entry is a member of this object, so the list points
	// into it until the destructor runs.
	capture_scope(running_machine *machine, host_dlg *dlg)
	{
		saved_list = window_list;
		entry.hwnd = host_dlg_window(dlg);
		entry.machine = machine;
		entry.next = window_list;
		window_list = &entry;
		saved_pause = win_window_ui_pause_suspend();
	}
	// Undoes the constructor's steps in reverse order. Scopes can nest when focus moves from one
	// capture box to another, so they have to end last in, first out.
	~capture_scope()
	{
		win_window_ui_pause_resume(saved_pause);
		window_list = saved_list;
	}
	// A copy would restore the list and the pause a second time.
	capture_scope(const capture_scope &) = delete;
	capture_scope &operator=(const capture_scope &) = delete;

private:
	win_window_info  entry{};
	win_window_info *saved_list;
	int              saved_pause;
};

// Records one sequence for a row in a loop that polls the input devices and pumps the dialog's
// messages by turns. It ends when a sequence is complete, the box loses the focus or the dialog
// ends. In the last two cases row->seq keeps its earlier value.
void capture_run(dlg_builder *dialog, dlg_capture_row *row)
{
	host_dlg *dlg = dialog->running;
	host_ctl *ctl = host_dlg_item(dlg, row->control);
	// The loop below dispatches messages, so a second start request for this row can arrive while
	// it is still capturing.
	if (row->capturing || ctl == nullptr)
		return;
	row->capturing = true;
	{
		// The inner block makes the window list and the pause return to normal before the function
		// goes on.
		capture_scope scope(dialog->machine, dlg);
		dlg_capture.start(dialog->machine, row->itemclass, nullptr);
		while (row->capturing && !host_dlg_ended(dlg))
		{
			input_seq recorded;
			if (dlg_capture.poll(dialog->machine, &recorded))
			{
				// Taken over when the poll reports a complete sequence; until then the box goes on
				// showing the old one.
				row->seq = recorded;
				row->capturing = false;
			}
			host_ctl_set_text(ctl, seq_text(dialog->machine, &row->seq).c_str());
			int handled;
			// Drains the waiting messages before the next poll. A negative result ends the dialog
			// with 0, the same result as Cancel.
			while (!host_dlg_ended(dlg) && (handled = host_dlg_pump_one()) != 0)
				if (handled < 0)
					host_dlg_end(dlg, 0);
			// A message may have stopped the capture or ended the dialog, in which case there is
			// nothing left to wait for.
			if (row->capturing && !host_dlg_ended(dlg))
			{
				// Without an idle routine the loop rests a hundredth of a second between polls, so
				// it does not keep a processor busy.
				if (dlg_capture.idle != nullptr)
					dlg_capture.idle();
				else
					osd_sleep(osd_ticks_rate() / 100);
			}
		}
	}
	// Also covers leaving the loop because the dialog ended, where the flag is still set.
	row->capturing = false;
}

/* ----- the dialog procedure ----- */

void step_spin(host_dlg *dlg, host_ctl *spin, int delta)
{
	// The edit box a spin control steps has the identifier just below the spin's own.
	host_ctl *buddy = host_dlg_item(dlg, uint16_t(host_ctl_id(spin) - 1));
	if (buddy == nullptr)
		return;
	int min, max;
	host_ctl_updown_range(spin, &min, &max);
	// The range may run from high to low, so its ends are sorted before clamping. A box showing 7
	// in a range of 0 to 7 stays at 7 when stepped up, and text that is not a number counts as 0.
	const int value = std::clamp(std::atoi(host_ctl_text(buddy)) + delta, std::min(min, max), std::max(min, max));
	char buffer[16];
	std::snprintf(buffer, sizeof(buffer), "%d", value);
	host_ctl_set_text(buddy, buffer);
}

// Handles the messages of a running dialog. The builder arrives in lparam of HDLG_WM_INITDIALOG
// and is stored with the dialog; messages that come before that find no builder and are ignored.
intptr_t dialog_proc(host_dlg *dlg, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
	dlg_builder *dialog = static_cast<dlg_builder *>(host_dlg_get_user(dlg));
	if (message == HDLG_WM_INITDIALOG)
	{
		dialog = reinterpret_cast<dlg_builder *>(lparam);
		host_dlg_set_user(dlg, dialog);
		// Set before the INIT entries run, since they look up their controls through it.
		dialog->running = dlg;
		run_notifications(dialog, DLG_TRIGGER_INIT, 0);
		return 1;
	}
	if (dialog == nullptr)
		return 0;
	switch (message)
	{
		case HOST_WM_COMMAND:
		{
			host_ctl *ctl = reinterpret_cast<host_ctl *>(lparam);
			const uint32_t code = uint32_t(wparam >> 16);
			if (ctl != nullptr && host_ctl_get_kind(ctl) == HOST_CTL_BUTTON && code == HDLG_BN_CLICKED)
			{
				// Buttons are told apart by their text, so the captions "OK" and "Cancel" are part
				// of the dialog's behaviour. Other buttons do nothing here.
				if (std::strcmp(host_ctl_text(ctl), "OK") == 0)
				{
					// Asked before anything is applied: a refusal leaves the dialog open and the
					// stored values untouched.
					if (dialog->accept != nullptr && !dialog->accept(dialog))
						return 0;
					// The controls are read here, before the dialog is told to end.
					run_notifications(dialog, DLG_TRIGGER_APPLY, 0);
					host_dlg_end(dlg, 1);
				}
				else if (std::strcmp(host_ctl_text(ctl), "Cancel") == 0)
					host_dlg_end(dlg, 0);
			}
			else if (code == HDLG_CBN_SELCHANGE)
				run_notifications(dialog, DLG_TRIGGER_CHANGED, uint16_t(wparam));
			return 0;
		}
		case HOST_WM_SYSCOMMAND:
			// Closing the window counts as Cancel, so no APPLY entry runs.
			if (wparam == HDLG_SC_CLOSE)
				host_dlg_end(dlg, 0);
			return 0;
		case HDLG_WM_VSCROLL:
		{
			host_ctl *ctl = reinterpret_cast<host_ctl *>(lparam);
			// The up arrow yields -1, which is negated for step_spin so that it raises the number.
			// Other scroll codes give 0, which rewrites the number with no step.
			const int delta = wparam == HDLG_SB_LINEUP ? -1 : wparam == HDLG_SB_LINEDOWN ? 1 : 0;
			if (ctl != nullptr && host_ctl_get_kind(ctl) == HOST_CTL_UPDOWN)
				step_spin(dlg, ctl, -delta);
			else if (ctl == nullptr)
			{
				// a line is a step of the scroll bar, a page the dialog's height
				const bool page = (wparam & 0xffff) == HDLG_SB_PAGEUP || (wparam & 0xffff) == HDLG_SB_PAGEDOWN;
				int width, height;
				host_dlg_client_size(dlg, &width, &height);
				win_scroll_window(dlg, uint32_t(wparam), WIN_SB_VERT, page ? height : host_dlg_units_y(dlg, SCROLL_STEP));
			}
			return 0;
		}
		// The lparam names the trackbar that moved; its number is refreshed here while its value
		// waits for OK.
		case HDLG_WM_HSCROLL:
			if (lparam != 0)
				trackbar_show(dialog, reinterpret_cast<host_ctl *>(lparam));
			return 0;
		case DLG_WM_CAPTURE_START:
		{
			dlg_capture_row *row = row_of(dialog, uint16_t(wparam));
			// The request was posted, so the focus may have moved on since. A capture then would
			// run for a box the user has left.
			if (row != nullptr && host_dlg_focus(dlg) == host_dlg_item(dlg, row->control))
				capture_run(dialog, row);
			return 0;
		}
		case DLG_WM_CAPTURE_END:
		{
			dlg_capture_row *row = row_of(dialog, uint16_t(wparam));
			// The loop in capture_run tests this flag and stops; this handler can be running from
			// within that loop's own message pump.
			if (row != nullptr)
				row->capturing = false;
			return 0;
		}
		default:
			return 0;
	}
}

/* ----- the font ----- */

// The core's built-in font at its own height, one glyph a cell (the widest
// advance), a blank row above and below.
struct core_font
{
	render_font *font;
	bitmap_t *   glyph;
};

// Draws one character by rendering it into the shared glyph bitmap and blending that onto the
// canvas, clipped both to the clip rectangle and to the canvas itself.
void font_draw(void *param, host_canvas *canvas, int x, int y, uint32_t ch, uint32_t color)
{
	core_font *f = static_cast<core_font *>(param);
	// the glyph centred in its cell
	const int cell = dlg_font()->char_width;
	// In a cell of 12 pixels a character 7.6 wide counts as 8 and moves right by 2.
	x += (cell - int(render_font_get_char_width(f->font, float(f->font->height), 1.0f, ch) + 0.5f)) / 2;
	rectangle bounds;
	// The bitmap is reused from one character to the next, so traces of the last one have to go
	// first.
	bitmap_fill_rect(f->glyph, nullptr, 0);
	render_font_scale_char_into_bitmap(f->font, f->glyph, float(f->font->height), 1.0f, ch, &bounds);
	const host_rect &clip = canvas->clip;
	for (int row = 0; row < bounds.max_y - bounds.min_y && row < f->glyph->height; row++)
	{
		// The added 1 is the blank row at the top of the cell.
		const int py = y + 1 + row;
		if (py < std::max(clip.top, 0) || py >= std::min(clip.bottom, canvas->height))
			continue;
		for (int col = 0; col < bounds.max_x - bounds.min_x && col < f->glyph->width; col++)
		{
			const int px = x + bounds.min_x + col;
			if (px < std::max(clip.left, 0) || px >= std::min(clip.right, canvas->width))
				continue;
			// The glyph supplies coverage alone; the colour comes from the caller.
			const uint32_t alpha = *bitmap_addr32(f->glyph, row, col) >> 24;
			if (alpha == 0)
				continue;
			uint32_t &dst = canvas->pixels[size_t(py) * size_t(canvas->pitch) + size_t(px)];
			uint32_t out = 0;
			for (int shift = 0; shift < 24; shift += 8)
			{
				const uint32_t d = (dst >> shift) & 0xff, c = (color >> shift) & 0xff;
				// Mixes each channel by coverage. For an alpha of 128, colour 255 over background
				// 0 gives 255 * 128 / 255 = 128. Three channels are mixed and the top byte is left
				// at 0.
				out |= ((c * alpha + d * (255 - alpha)) / 255) << shift;
			}
			dst = out;
		}
	}
}

/* ----- option controls ----- */

const option_guide *guide_of(host_ctl *ctl)
{
	// The guide opcntrl_setup attached to the control.
	return reinterpret_cast<const option_guide *>(host_ctl_get_prop(ctl, "opcntrl_guide"));
}

const char *optspec_of(host_ctl *ctl)
{
	return reinterpret_cast<const char *>(host_ctl_get_prop(ctl, "opcntrl_optspec"));
}

constexpr size_t MAX_RANGES = 128;

// The option's allowed ranges, ending with (-1, -1).
std::vector<option_range> ranges_of(const option_guide *guide, const char *optspec)
{
	std::vector<option_range> ranges(MAX_RANGES + 1);
	// A failed lookup leaves an end mark as the first entry, so callers see an option without
	// values.
	if (option_resolution_listranges(optspec, int(guide->parameter), ranges.data(), ranges.size()) !=
	    OPTIONRESOLUTION_ERROR_SUCCESS)
		ranges[0] = option_range{ -1, -1 };
	return ranges;
}

// The values of an enumeration follow its first guide entry directly, so the search ends at the
// first entry of another type. Null means the value has no entry.
const option_guide *enum_entry(const option_guide *guide, int value)
{
	for (const option_guide *e = guide + 1; e->option_type == OPTIONTYPE_ENUM_VALUE; e++)
		if (int(e->parameter) == value)
			return e;
	return nullptr;
}

bool value_allowed(const option_guide *guide, const char *optspec, int value)
{
	return option_resolution_isvalidvalue(optspec, int(guide->parameter), value) == OPTIONRESOLUTION_ERROR_SUCCESS;
}

} // namespace

/* ----- building ----- */

dlg_builder *dlgbuild_create(const char *title, const dialog_layout *layout)
{
	dlg_builder *dialog = static_cast<dlg_builder *>(std::calloc(1, sizeof(dlg_builder)));
	if (dialog == nullptr)
		return nullptr;
	dialog->pool = pool_create(nullptr);
	dialog->style = DLG_STYLE_DEFAULT;
	// The pointer is kept and not copied, so a caller's layout has to last as long as the builder.
	dialog->layout = layout != nullptr ? layout : &default_layout;
	dialog->layout_y = MARGIN;
	// Identifiers start well above 0, which dlgbuild_add_item returns for failure and
	// notifications use for no control.
	dialog->next_id = 1000;
	// The append order fixes the header offsets: style at 0, extended style at 4, item count at 8,
	// position at 10 and 12, size at 14 and 16, then empty menu and class fields and the title.
	// Count and size are zero here and patched later, so inserting a field would make those
	// patches hit the wrong bytes.
	bool ok = dialog->pool != nullptr && append_u32(dialog, dialog->style) && append_u32(dialog, 0) &&
	          append_u16(dialog, 0) && append_u16(dialog, 10) && append_u16(dialog, 10) && append_u16(dialog, 0) &&
	          append_u16(dialog, 0) && append_u16(dialog, 0) && append_u16(dialog, 0) && append_wide(dialog, title);
	// With this style bit the template continues with a point size and a typeface name. Without it
	// neither may be present.
	if (ok && (dialog->style & HDLG_DS_SETFONT))
		ok = append_u16(dialog, 8) && append_wide(dialog, "Arial");
	if (!ok)
	{
		dlgbuild_free(dialog);
		return nullptr;
	}
	return dialog;
}

// Appends one control and returns its identifier, or 0 on failure. Note that the other building
// functions that return int use 0 for success.
uint16_t dlgbuild_add_item(dlg_builder *dialog, uint32_t style, int16_t x, int16_t y, int16_t width, int16_t height,
                           const char *class_name, const char *text, const void *extra, uint16_t extra_size)
{
	const uint16_t id = dialog->next_id;
	const size_t before = dialog->size;
	// An item starts on a four-byte boundary, counted from the start of the template; the fields
	// after the style follow without gaps.
	bool ok = append_u32(dialog, style, 4) && append_u32(dialog, 0) && append_u16(dialog, uint16_t(x)) &&
	          append_u16(dialog, uint16_t(y)) && append_u16(dialog, uint16_t(width)) &&
	          append_u16(dialog, uint16_t(height)) && append_u16(dialog, id);
	// A class_name below 0x10000 is an atom in the guise of a pointer. It is written as 0xffff and
	// the atom, where any other class is written as a string.
	if (ok && uintptr_t(class_name) < 0x10000)
		ok = append_u16(dialog, 0xffff) && append_u16(dialog, uint16_t(uintptr_t(class_name)));
	else if (ok)
		ok = append_wide(dialog, class_name);
	ok = ok && append_wide(dialog, text) && append_u16(dialog, extra != nullptr ? extra_size : 0);
	if (ok && extra != nullptr && extra_size != 0)
		ok = append(dialog, extra, extra_size, 2);
	if (!ok)
	{
		// Cuts off a half-written item. The identifier and the count have not moved yet, so the
		// template stays as it was before the call.
		dialog->size = std::min(dialog->size, before);
		return 0;
	}
	dialog->next_id++;
	// Keeps the count in the header in step with every item, so the template can be parsed at any
	// point between items.
	put_u16(dialog, HDR_COUNT, ++dialog->item_count);
	dialog->layout_width = std::max(dialog->layout_width, x + width + MARGIN);
	return id;
}

// Queues an entry at the tail of the list, which preserves the order of the calls. Returns 0 on
// success and 1 when the pool gives no memory.
int dlgbuild_notify(dlg_builder *dialog, uint16_t control, uint32_t trigger, uint32_t message, uintptr_t wparam,
                    intptr_t lparam, dlg_notify_routine routine, dlg_change_routine changed, void *param)
{
	dlg_notification *n =
		static_cast<dlg_notification *>(pool_malloc(dialog->pool, sizeof(dlg_notification), __FILE__, __LINE__));
	if (n == nullptr)
		return 1;
	*n = dlg_notification{ nullptr, trigger, control, message, wparam, lparam, routine, changed, param };
	if (dialog->notify_tail != nullptr)
		dialog->notify_tail->next = n;
	else
		dialog->notify_head = n;
	dialog->notify_tail = n;
	return 0;
}

int dlgbuild_add_combo(dlg_builder *dialog, const char *label, int current, dlg_store_routine store, void *param)
{
	value_control *vc = static_cast<value_control *>(pool_malloc(dialog->pool, sizeof(value_control), __FILE__, __LINE__));
	if (vc == nullptr || !add_label(dialog, label))
		return 1;
	*vc = value_control{ current, store, param, false };
	const int x = MARGIN + dialog->layout->label_width + MARGIN;
	const uint16_t id = dlgbuild_add_item(dialog, CHILD | HDLG_WS_TABSTOP | HDLG_WS_VSCROLL | HDLG_CBS_DROPDOWNLIST,
	                                      int16_t(x), int16_t(dialog->layout_y), dialog->layout->combo_width,
	                                      ROW_HEIGHT, DLG_CLASS_ATOM(HDLG_CLASS_COMBOBOX), nullptr, nullptr, 0);
	// The value is attached by the first INIT entry, ahead of those the items add later;
	// combo_item_added needs it to pick the starting selection.
	if (id == 0 || dlgbuild_notify(dialog, id, DLG_TRIGGER_INIT, 0, 0, 0, nullptr, value_control_init, vc) != 0 ||
	    dlgbuild_notify(dialog, id, DLG_TRIGGER_APPLY, 0, 0, 0, nullptr, combo_apply, vc) != 0)
		return 1;
	dialog->last_combo = id;
	next_row(dialog, x + dialog->layout->combo_width + MARGIN);
	return 0;
}

// Belongs to the combo built last and fails when there is none. The item is not in the template:
// an INIT entry adds it when the dialog opens.
int dlgbuild_add_combo_item(dlg_builder *dialog, const char *text, int value)
{
	char *copy = pool_text(dialog, text);
	if (copy == nullptr || dialog->last_combo == 0)
		return 1;
	return dlgbuild_notify(dialog, dialog->last_combo, DLG_TRIGGER_INIT, HDLG_CB_ADDSTRING, uintptr_t(value),
	                       reinterpret_cast<intptr_t>(copy), combo_item_added, nullptr, nullptr);
}

int dlgbuild_add_trackbar(dlg_builder *dialog, const char *label, int current, int minimum, int maximum,
                          bool percent, dlg_store_routine store, void *param)
{
	value_control *vc = static_cast<value_control *>(pool_malloc(dialog->pool, sizeof(value_control), __FILE__, __LINE__));
	if (vc == nullptr || !add_label(dialog, label))
		return 1;
	*vc = value_control{ current, store, param, percent };
	const int x = MARGIN + dialog->layout->label_width + MARGIN;
	const int value_width = 25;
	// The bar and its number share the width of a combo. With a combo_width of 140 the bar gets
	// 110, followed by a gap of 5 and 25 for the number.
	const int bar_width = dialog->layout->combo_width - value_width - MARGIN;
	const uint16_t id = dlgbuild_add_item(dialog, CHILD | HDLG_WS_TABSTOP, int16_t(x), int16_t(dialog->layout_y),
	                                      int16_t(bar_width), ROW_HEIGHT, TRACKBAR_CLASS, nullptr, nullptr, 0);
	// The number has to be added straight after the bar, because trackbar_show finds it at the
	// bar's identifier plus one.
	if (id == 0 ||
	    dlgbuild_add_item(dialog, CHILD | HDLG_SS_LEFT, int16_t(x + bar_width + MARGIN), int16_t(dialog->layout_y + 2),
	                      value_width, LABEL_HEIGHT, DLG_CLASS_ATOM(HDLG_CLASS_STATIC), nullptr, nullptr, 0) == 0)
		return 1;
	// The lower limit goes in the low 16 bits and the upper in the high ones: 0 to 100 becomes
	// 0x640000. Limits outside 16 bits would be cut.
	const intptr_t range = intptr_t(uint16_t(minimum)) | intptr_t(uint16_t(maximum)) << 16;
	// The range goes first because a trackbar holds its position within its current range.
	if (dlgbuild_notify(dialog, id, DLG_TRIGGER_INIT, HDLG_TBM_SETRANGE, 0, range, nullptr, nullptr, nullptr) != 0 ||
	    dlgbuild_notify(dialog, id, DLG_TRIGGER_INIT, HDLG_TBM_SETPOS, 1, current, nullptr, trackbar_init, vc) != 0 ||
	    dlgbuild_notify(dialog, id, DLG_TRIGGER_APPLY, 0, 0, 0, nullptr, trackbar_apply, vc) != 0)
		return 1;
	next_row(dialog, x + dialog->layout->combo_width + MARGIN);
	return 0;
}

// Adds one capture box for a switch field and three for an analog one: the axis itself, then the
// decrement and increment inputs. The axis box records an absolute item, while the others record
// switches.
int dlgbuild_add_keycapture(dlg_builder *dialog, running_machine *machine, const input_field_config *field)
{
	static const struct { int seqtype; const char *suffix; } analog_rows[] = {
		{ SEQ_TYPE_STANDARD, " Analog" }, { SEQ_TYPE_DECREMENT, " Dec" }, { SEQ_TYPE_INCREMENT, " Inc" } };
	static const struct { int seqtype; const char *suffix; } switch_rows[] = { { SEQ_TYPE_STANDARD, "" } };
	const bool analog = input_type_is_analog(field->type);
	const size_t count = analog ? 3 : 1;
	// Capture boxes need the machine for naming and polling sequences, even when dlgbuild_run is
	// later given none.
	dialog->machine = machine;
	input_field_user_settings settings;
	input_field_get_user_settings(field, &settings);
	for (size_t i = 0; i < count; i++)
	{
		const int seqtype = analog ? analog_rows[i].seqtype : switch_rows[i].seqtype;
		const std::string label = std::string(input_field_name(field)) + (analog ? analog_rows[i].suffix : "");
		dlg_capture_row *row =
			static_cast<dlg_capture_row *>(pool_malloc(dialog->pool, sizeof(dlg_capture_row), __FILE__, __LINE__));
		if (row == nullptr || !add_label(dialog, label.c_str()))
			return 1;
		const int x = MARGIN + dialog->layout->label_width + MARGIN;
		const uint16_t id = dlgbuild_add_item(dialog, CHILD | HDLG_WS_TABSTOP | HDLG_ES_AUTOHSCROLL, int16_t(x),
		                                      int16_t(dialog->layout_y), dialog->layout->combo_width, ROW_HEIGHT,
		                                      DLG_CLASS_ATOM(HDLG_CLASS_EDIT), nullptr, nullptr, 0);
		if (id == 0)
			return 1;
		*row = dlg_capture_row{ dialog->rows, machine, field, seqtype,
			                    analog && seqtype == SEQ_TYPE_STANDARD ? int(ITEM_CLASS_ABSOLUTE) : int(ITEM_CLASS_SWITCH),
			                    id, settings.seq[seqtype], false };
		// Put at the head of the list. The order does not matter, since row_of searches by
		// identifier.
		dialog->rows = row;
		if (dlgbuild_notify(dialog, id, DLG_TRIGGER_INIT, 0, 0, 0, nullptr, capture_init, row) != 0 ||
		    dlgbuild_notify(dialog, id, DLG_TRIGGER_APPLY, 0, 0, 0, nullptr, capture_apply, row) != 0)
			return 1;
		next_row(dialog, x + dialog->layout->combo_width + MARGIN);
	}
	return 0;
}

// The buttons right-aligned in a row below the content.
static int add_buttons(dlg_builder *dialog, const char *const *names, int count)
{
	// At least wide enough for the buttons and their margins. Two buttons need 2 * 50 + 3 * 5 =
	// 115 units, which places them at 5 and 60.
	const int width = std::max(dialog->layout_width, count * BUTTON_WIDTH + (count + 1) * MARGIN);
	const int y = dialog->layout_y + MARGIN;
	for (int i = 0; i < count; i++)
		if (dlgbuild_add_item(dialog, CHILD | HDLG_WS_TABSTOP | HDLG_BS_PUSHBUTTON,
		                      int16_t(width - (count - i) * (BUTTON_WIDTH + MARGIN)), int16_t(y), BUTTON_WIDTH,
		                      BUTTON_HEIGHT, DLG_CLASS_ATOM(HDLG_CLASS_BUTTON), names[i], nullptr, 0) == 0)
			return 1;
	dialog->layout_y = y + BUTTON_HEIGHT + MARGIN;
	dialog->layout_width = width;
	return 0;
}

int dlgbuild_add_ok_cancel(dlg_builder *dialog)
{
	static const char *const names[] = { "OK", "Cancel" };
	return add_buttons(dialog, names, 2);
}

int dlgbuild_content_height(dlg_builder *dialog) { return dialog->layout_y + MARGIN; }

// Writes the final style and size into the header, so it has to come after the last item. It can
// be called again after more have been added.
void dlgbuild_finish(dlg_builder *dialog)
{
	const int height = dlgbuild_content_height(dialog);
	// Content above the limit keeps its full layout; the dialog is cut to the limit and gets a
	// scroll bar.
	if (height > DLG_MAX_HEIGHT)
		dialog->style |= HDLG_WS_VSCROLL;
	put_u32(dialog, HDR_STYLE, dialog->style);
	put_u16(dialog, HDR_CX, uint16_t(std::max(dialog->layout_width, 2 * BUTTON_WIDTH + 3 * MARGIN)));
	put_u16(dialog, HDR_CY, uint16_t(std::min(height, DLG_MAX_HEIGHT)));
}

// Runs the dialog until it ends and returns 1 for OK and 0 for Cancel or closing. With a machine,
// the UI pause is set for the length of the run.
int dlgbuild_run(running_machine *machine, host_hwnd *owner, dlg_builder *dialog)
{
	dlgbuild_finish(dialog);
	// A null machine does not erase one that a capture box has already set.
	if (machine != nullptr)
		dialog->machine = machine;
	if (machine != nullptr)
		win_window_ui_pause_window(machine, 1);
	const intptr_t result = host_dlg_run(dialog->buffer, dialog->size, owner, dialog_proc,
	                                     reinterpret_cast<intptr_t>(dialog), dlg_font());
	if (machine != nullptr)
		win_window_ui_pause_window(machine, 0);
	// The host's dialog is over, so the pointer must not be used for control lookups any more.
	dialog->running = nullptr;
	return int(result);
}

// Releases the template and the pool, and with the pool the notifications, capture rows and copied
// texts. Null is accepted, as is a builder whose creation stopped halfway.
void dlgbuild_free(dlg_builder *dialog)
{
	if (dialog == nullptr)
		return;
	std::free(dialog->buffer);
	if (dialog->pool != nullptr)
		pool_free(dialog->pool);
	std::free(dialog);
}

// The pointer holds until the next item is added, which may move the block.
const uint8_t *dlgbuild_template(dlg_builder *dialog, size_t *size)
{
	*size = dialog->size;
	return dialog->buffer;
}

int dlgbuild_item_count(dlg_builder *dialog) { return dialog->item_count; }
uint16_t dlgbuild_last_control(dlg_builder *dialog) { return dialog->item_count != 0 ? uint16_t(dialog->next_id - 1) : 0; }
object_pool *dlgbuild_pool(dlg_builder *dialog) { return dialog->pool; }

// Made on first use. Its glyphs hold render textures, so the window layer
// releases it before the render system goes; a font still there at exit
// (no window layer ran) is freed before the global pool that holds its
// record is cleared.
struct dialog_font
{
	core_font font = { nullptr, nullptr };
	host_font ops = { 0, 0, &font, font_draw };
	// Clears both pointers, so a repeated call finds nothing to free and the next dlg_font builds
	// the font again.
	void release()
	{
		if (font.glyph != nullptr)
			bitmap_destroy(font.glyph);
		if (font.font != nullptr)
			render_font_free(font.font);
		font = { nullptr, nullptr };
	}
	~dialog_font() { release(); }
};

// Constructed on first use, so that it goes at exit before the global pool.
dialog_font &the_dialog_font()
{
	static dialog_font font;
	return font;
}

const host_font *dlg_font()
{
	dialog_font &dialog = the_dialog_font();
	// Decides whether to build the font, so it is made once and again after a release. The
	// returned address stays the same throughout.
	if (dialog.font.font == nullptr)
	{
		dialog.font.font = render_font_alloc(nullptr);
		float widest = 0;
		// The printable ASCII characters set the cell width.
		for (unicode_char ch = 32; ch < 127; ch++)
			widest = std::max(widest,
			                  render_font_get_char_width(dialog.font.font, float(dialog.font.font->height), 1.0f, ch));
		dialog.ops.char_width = int(widest + 0.5f);
		// Two more than the font's height, for the blank rows above and below.
		dialog.ops.char_height = dialog.font.font->height + 2;
		// Four cells wide, which leaves room for characters wider than the ASCII ones measured
		// above.
		dialog.font.glyph = bitmap_create(4 * dialog.ops.char_width, dialog.font.font->height, BITMAP_FORMAT_ARGB32);
	}
	return &dialog.ops;
}

void dlg_font_release() { the_dialog_font().release(); }

/* ----- option controls ----- */

int opcntrl_count_values(const option_guide *guide, const char *optspec)
{
	if (guide == nullptr || optspec == nullptr)
		return 0;
	int count = 0;
	for (const option_range &r : ranges_of(guide, optspec))
	{
		if (r.min == -1 && r.max == -1)
			break;
		// Both ends of a range count: 1 to 4 and 8 to 8 make 4 + 1 = 5 values.
		count += r.max - r.min + 1;
	}
	return count;
}

// Rebuilds the list with one item per allowed value. The selection is the item whose text was
// shown before, or failing that the option's default. Without a guide or specification the combo
// shows a disabled "N/A".
void opcntrl_fill_combo(host_ctl *control, const option_guide *guide, const char *optspec)
{
	// Copied before the reset below empties the control.
	const std::string selected = host_ctl_text(control);
	host_ctl_send(control, HDLG_CB_RESETCONTENT, 0, 0);
	if (guide == nullptr || optspec == nullptr)
	{
		host_ctl_send(control, HDLG_CB_ADDSTRING, 0, reinterpret_cast<intptr_t>("N/A"));
		host_ctl_send(control, HDLG_CB_SETCURSEL, 0, 0);
		host_ctl_enable(control, false);
		return;
	}
	int select = -1;
	for (const option_range &r : ranges_of(guide, optspec))
	{
		if (r.min == -1 && r.max == -1)
			break;
		for (int value = r.min; value <= r.max; value++)
		{
			char buffer[32];
			const char *text = buffer;
			if (guide->option_type == OPTIONTYPE_ENUM_BEGIN)
			{
				const option_guide *entry = enum_entry(guide, value);
				// An allowed value the guide has no entry for still gets an item, with an empty
				// name.
				text = entry != nullptr ? entry->display_name : "";
			}
			else
				std::snprintf(buffer, sizeof(buffer), "%d", value);
			const intptr_t index = host_ctl_send(control, HDLG_CB_ADDSTRING, 0, reinterpret_cast<intptr_t>(text));
			// The value is kept with the item so that the default can be found by number, whatever
			// the text says.
			host_ctl_send(control, HDLG_CB_SETITEMDATA, uintptr_t(index), value);
			if (!selected.empty() && selected == text)
				select = int(index);
		}
	}
	if (select < 0)
	{
		int def = -1;
		option_resolution_getdefault(optspec, int(guide->parameter), &def);
		const int count = int(host_ctl_send(control, HDLG_CB_GETCOUNT, 0, 0));
		for (int i = 0; i < count; i++)
			if (host_ctl_send(control, HDLG_CB_GETITEMDATA, uintptr_t(i), 0) == def)
				select = i;
	}
	if (select >= 0)
		host_ctl_send(control, HDLG_CB_SETCURSEL, uintptr_t(select), 0);
	// A list with a single value, or none, leaves nothing to choose.
	host_ctl_enable(control, host_ctl_send(control, HDLG_CB_GETCOUNT, 0, 0) > 1);
}

// Ties a control to one option and shows a starting value. The guide and the specification are
// attached as bare pointers, so both have to outlive the control's use of them.
void opcntrl_setup(host_ctl *control, const option_guide *guide, const char *optspec)
{
	host_ctl_set_prop(control, "opcntrl_guide", reinterpret_cast<intptr_t>(guide));
	host_ctl_set_prop(control, "opcntrl_optspec", reinterpret_cast<intptr_t>(optspec));
	if (host_ctl_get_kind(control) == HOST_CTL_COMBOBOX)
		opcntrl_fill_combo(control, guide, optspec);
	else if (host_ctl_get_kind(control) == HOST_CTL_EDIT)
	{
		int def = -1;
		if (guide != nullptr && optspec != nullptr && guide->option_type == OPTIONTYPE_INT &&
		    option_resolution_getdefault(optspec, int(guide->parameter), &def) == OPTIONRESOLUTION_ERROR_SUCCESS &&
		    def != -1)
		{
			char buffer[32];
			std::snprintf(buffer, sizeof(buffer), "%d", def);
			host_ctl_set_text(control, buffer);
			// Remembered as the last accepted value, which opcntrl_check puts back after a bad
			// entry.
			host_ctl_set_prop(control, "opcntrl_value", def);
		}
		else
			host_ctl_set_text(control, "");
	}
	host_ctl_enable(control, opcntrl_count_values(guide, optspec) > 1);
}

int opcntrl_apply(host_ctl *control, option_resolution *resolution)
{
	const option_guide *guide = guide_of(control);
	if (guide == nullptr)
		return OPTIONRESOLUTION_ERROR_INTERNAL;
	const std::string text = host_ctl_text(control);
	if (guide->option_type == OPTIONTYPE_ENUM_BEGIN)
	{
		// The control shows display names but the resolution takes identifiers, so the text is
		// translated. A text that matches no entry is reported as a bad parameter.
		for (const option_guide *e = guide + 1; e->option_type == OPTIONTYPE_ENUM_VALUE; e++)
			if (text == e->display_name)
				return option_resolution_add_param(resolution, guide->identifier, e->identifier);
		return OPTIONRESOLUTION_ERROR_BADPARAM;
	}
	return option_resolution_add_param(resolution, guide->identifier, text.c_str());
}

// Steps an integer edit box, skipping the gaps between ranges. With 1-4 and 8-16 allowed, 4
// stepped up by 1 wants 5 and lands on 8, and 8 stepped down by 1 wants 7 and lands on 4. Past the
// last range the text stays as it is.
void opcntrl_adjust(host_ctl *control, int delta)
{
	const option_guide *guide = guide_of(control);
	const char *optspec = optspec_of(control);
	if (guide == nullptr || optspec == nullptr || guide->option_type != OPTIONTYPE_INT ||
	    host_ctl_get_kind(control) != HOST_CTL_EDIT || delta == 0)
		return;
	const int old = std::atoi(host_ctl_text(control));
	const int wanted = old + delta;
	// the nearest allowed value towards the delta's direction
	bool found = false;
	int best = old;
	for (const option_range &r : ranges_of(guide, optspec))
	{
		if (r.min == -1 && r.max == -1)
			break;
		int candidate;
		if (wanted >= r.min && wanted <= r.max)
			candidate = wanted;
		else if (delta > 0 && r.min > wanted)
			candidate = r.min;
		else if (delta < 0 && r.max < wanted)
			candidate = r.max;
		else
			continue;
		// Each range offers one candidate at or beyond the wanted value; the one nearest to it
		// wins, the smallest going up and the largest going down.
		if (!found || (delta > 0 ? candidate < best : candidate > best))
			best = candidate;
		found = true;
	}
	if (found && best != old)
	{
		char buffer[32];
		std::snprintf(buffer, sizeof(buffer), "%d", best);
		host_ctl_set_text(control, buffer);
	}
}

// Validates an integer edit box. An allowed value is remembered and passes; anything else is
// replaced by the last accepted value and returns false. Controls of other kinds pass unchecked.
bool opcntrl_check(host_ctl *control)
{
	if (host_ctl_get_kind(control) == HOST_CTL_COMBOBOX)
		return true;
	const option_guide *guide = guide_of(control);
	const char *optspec = optspec_of(control);
	if (guide == nullptr || optspec == nullptr || guide->option_type != OPTIONTYPE_INT)
		return true;
	const char *text = host_ctl_text(control);
	char *end = nullptr;
	const long value = std::strtol(text, &end, 10);
	// The whole text has to be a number: "12x" stops at the x, and an empty text converts nothing.
	if (end != text && *end == 0 && value_allowed(guide, optspec, int(value)))
	{
		host_ctl_set_prop(control, "opcntrl_value", value);
		return true;
	}
	char buffer[32];
	std::snprintf(buffer, sizeof(buffer), "%d", int(host_ctl_get_prop(control, "opcntrl_value")));
	host_ctl_set_text(control, buffer);
	return false;
}

/* ----- file dialogs ----- */

namespace {

struct file_dialog
{
	int                     mode;
	uint32_t                flags;
	std::vector<std::pair<std::string, std::string>> types;   // name, patterns
	// Empty stands for the current directory and is shown as ".".
	std::string             directory;
	// Kept in the order of the list control, so a selection index leads straight to its entry.
	std::vector<std::string> entries;                         // of the list, directories ending in "/"
	uint16_t                dir_text, list, name, type;
	dlg_builder *           panel;
	dlg_type_change_routine typechange;
	void *                  typechange_param;
	int                     type_index;
	// Filled in when file_dialog_accept agrees to close.
	std::string             chosen;
};

// Matches a whole name, ignoring case. A star tries every remaining tail, the empty one included,
// and a question mark takes one character. For "*.d?k" and "GAME.DSK" the star takes "GAME" and
// the rest matches letter by letter.
bool pattern_matches(const char *pattern, const char *name)
{
	for (; *pattern != 0; pattern++, name++)
	{
		if (*pattern == '*')
		{
			for (const char *rest = name;; rest++)
			{
				if (pattern_matches(pattern + 1, rest))
					return true;
				if (*rest == 0)
					return false;
			}
		}
		if (*name == 0)
			return false;
		if (*pattern != '?' && std::tolower(uint8_t(*pattern)) != std::tolower(uint8_t(*name)))
			return false;
	}
	return *name == 0;
}

// Tries the patterns between semicolons in turn. "*.*" is answered here and matches every name,
// where pattern_matches would insist on a dot. Empty pieces match nothing.
bool type_matches(const std::string &patterns, const char *name)
{
	size_t start = 0;
	while (start <= patterns.size())
	{
		size_t end = patterns.find(';', start);
		if (end == std::string::npos)
			end = patterns.size();
		const std::string one = patterns.substr(start, end - start);
		if (one == "*.*" || (!one.empty() && pattern_matches(one.c_str(), name)))
			return true;
		start = end + 1;
	}
	return false;
}

std::string join_path(const std::string &dir, const std::string &name)
{
	if (dir.empty())
		return name;
	return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// The chosen file as the platform's dialog returns it: its full path (a
// name relative to the current directory is joined to it). A path the host
// cannot resolve stays as it is.
std::string full_path(const std::string &path)
{
	char *full = nullptr;
	std::string result = path;
	if (osd_get_full_path(&full, path.c_str()) == FILERR_NONE && full != nullptr)
		result = full;
	osd_heap_free(full);
	return result;
}

// Reads the current directory into entries and the list control. A directory that cannot be opened
// leaves just the "../" entry, so there is still a way out.
void file_list_fill(dlg_builder *dialog, file_dialog *fd)
{
	host_dlg *dlg = dialog->running;
	std::vector<std::string> dirs, files;
	osd_directory *dir = osd_dir_open(fd->directory.empty() ? "." : fd->directory.c_str());
	if (dir != nullptr)
	{
		const std::string &patterns = fd->type_index < int(fd->types.size()) ? fd->types[size_t(fd->type_index)].second : "*.*";
		for (const osd_directory_entry *e; (e = osd_dir_read(dir)) != nullptr;)
		{
			// Left out because a "../" entry is put in front by hand.
			if (std::strcmp(e->name, ".") == 0 || std::strcmp(e->name, "..") == 0)
				continue;
			// Directories are listed whatever the file type is. The added slash is what
			// file_entry_selected later recognises them by.
			if (e->type == ENTTYPE_DIR)
				dirs.push_back(std::string(e->name) + "/");
			else if (type_matches(patterns, e->name))
				files.push_back(e->name);
		}
		osd_dir_close(dir);
	}
	std::sort(dirs.begin(), dirs.end());
	std::sort(files.begin(), files.end());
	fd->entries.assign(1, "../");
	fd->entries.insert(fd->entries.end(), dirs.begin(), dirs.end());
	fd->entries.insert(fd->entries.end(), files.begin(), files.end());
	host_ctl *list = host_dlg_item(dlg, fd->list);
	host_ctl_send(list, HDLG_CB_RESETCONTENT, 0, 0);
	for (const std::string &entry : fd->entries)
		host_ctl_send(list, HDLG_CB_ADDSTRING, 0, reinterpret_cast<intptr_t>(entry.c_str()));
	host_ctl_set_text(host_dlg_item(dlg, fd->dir_text), fd->directory.empty() ? "." : fd->directory.c_str());
}

void file_type_changed(dlg_builder *dialog, file_dialog *fd)
{
	// No selection gives a negative index, which becomes the first type.
	fd->type_index = std::max(int(host_ctl_send(host_dlg_item(dialog->running, fd->type), HDLG_CB_GETCURSEL, 0, 0)), 0);
	file_list_fill(dialog, fd);
	// At the first call, made while the dialog opens, the panel's own INIT entries have not run
	// yet.
	if (fd->typechange != nullptr)
		fd->typechange(fd->panel, dialog->running, fd->type_index, fd->typechange_param);
}

void file_dialog_init(dlg_builder *dialog, host_ctl *, void *param)
{
	file_dialog *fd = static_cast<file_dialog *>(param);
	host_ctl *type = host_dlg_item(dialog->running, fd->type);
	for (const auto &t : fd->types)
		host_ctl_send(type, HDLG_CB_ADDSTRING, 0, reinterpret_cast<intptr_t>(t.first.c_str()));
	host_ctl_send(type, HDLG_CB_SETCURSEL, 0, 0);
	// Called directly, as selecting an item by message does not raise a selection change; this
	// fills the list for the first time.
	file_type_changed(dialog, fd);
}

void file_type_selected(dlg_builder *dialog, host_ctl *, void *param)
{
	file_type_changed(dialog, static_cast<file_dialog *>(param));
}

// Acts on a click in the list: "../" and directories change the directory and refill the list,
// while a file goes into the name box and waits for OK.
void file_entry_selected(dlg_builder *dialog, host_ctl *list, void *param)
{
	file_dialog *fd = static_cast<file_dialog *>(param);
	const intptr_t sel = host_ctl_send(list, HDLG_CB_GETCURSEL, 0, 0);
	if (sel < 0 || size_t(sel) >= fd->entries.size())
		return;
	// A copy, since refilling the list replaces the entries.
	const std::string entry = fd->entries[size_t(sel)];
	if (entry == "../")
	{
		std::string dir = fd->directory;
		while (dir.size() > 1 && dir.back() == '/')
			dir.pop_back();
		const size_t slash = dir.find_last_of('/');
		const std::string last = slash == std::string::npos ? dir : dir.substr(slash + 1);
		// Going up drops the last component: "/roms/nes" becomes "/roms", then "/", which stays. A
		// bare "roms" becomes empty. Where there is no name to drop, ".." is appended: empty or
		// "." gives "..", and ".." gives "../..".
		if (dir.empty() || last == "." || last == "..")
			fd->directory = join_path(dir == "." ? "" : dir, "..");
		else if (dir != "/")
			fd->directory = slash == std::string::npos ? "" : slash == 0 ? "/" : dir.substr(0, slash);
		file_list_fill(dialog, fd);
	}
	else if (entry.back() == '/')
	{
		fd->directory = join_path(fd->directory, entry.substr(0, entry.size() - 1));
		file_list_fill(dialog, fd);
	}
	else
		host_ctl_set_text(host_dlg_item(dialog->running, fd->name), entry.c_str());
}

// A one-line message over the file dialog: with a question, true on OK;
// without, OK alone dismisses it.
bool file_dialog_message(dlg_builder *owner, const char *title, const std::string &text, bool question)
{
	dlg_builder *prompt = dlgbuild_create(title, nullptr);
	if (prompt == nullptr)
		return false;
	// Allows four units per byte of text, but no less than two buttons need: 40 characters give
	// 170.
	const int width = std::max(int(text.size()) * 4 + 2 * MARGIN, 2 * BUTTON_WIDTH + 3 * MARGIN);
	const bool built = dlgbuild_add_item(prompt, CHILD | HDLG_SS_LEFT, MARGIN, int16_t(prompt->layout_y),
	                                     int16_t(width - 2 * MARGIN), LABEL_HEIGHT, DLG_CLASS_ATOM(HDLG_CLASS_STATIC),
	                                     text.c_str(), nullptr, 0) != 0;
	next_row(prompt, width);
	static const char *const ok_only[] = { "OK" };
	const bool buttons = question ? dlgbuild_add_ok_cancel(prompt) == 0 : add_buttons(prompt, ok_only, 1) == 0;
	// Any failure to build the box counts as not confirmed.
	const bool ok = built && buttons && dlgbuild_run(owner->machine, host_dlg_window(owner->running), prompt) == 1;
	dlgbuild_free(prompt);
	return ok;
}

// The directory a full path names its file in exists.
bool parent_directory_exists(const std::string &path)
{
	const size_t slash = path.find_last_of('/');
	// A name without a slash lies in the current directory, and one directly under the root in
	// "/".
	const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
	osd_directory_entry *entry = osd_stat(parent.c_str());
	const bool exists = entry != nullptr && entry->type == ENTTYPE_DIR;
	std::free(entry);
	return exists;
}

// Decides whether OK may close the file dialog; false keeps it open. The tests go from directory
// to missing path, missing file and existing target, and the full path is stored once they have
// all passed.
bool file_dialog_accept(dlg_builder *dialog)
{
	file_dialog *fd = static_cast<file_dialog *>(dialog->accept_param);
	const std::string name = host_ctl_text(host_dlg_item(dialog->running, fd->name));
	if (name.empty())
		return false;
	// A relative name is taken from the directory on show, not from the process's current one.
	const std::string path = full_path(osd_path_is_absolute(name.c_str()) ? name : join_path(fd->directory, name));
	osd_directory_entry *entry = osd_stat(path.c_str());
	const bool is_dir = entry != nullptr && entry->type == ENTTYPE_DIR;
	const bool exists = entry != nullptr && entry->type == ENTTYPE_FILE;
	std::free(entry);
	if (is_dir)
	{
		// a directory typed as the name opens it
		fd->directory = path;
		host_ctl_set_text(host_dlg_item(dialog->running, fd->name), "");
		file_list_fill(dialog, fd);
		return false;
	}
	if ((fd->flags & DLG_OFN_PATHMUSTEXIST) && !exists && !parent_directory_exists(path))
	{
		file_dialog_message(dialog, fd->mode == DLG_FILE_SAVE ? "Save As" : "Open",
		                    name + ": path does not exist. Check the path and try again.", false);
		return false;
	}
	if ((fd->flags & DLG_OFN_FILEMUSTEXIST) && !exists)
		return false;
	// Saving over an existing file needs an explicit OK in a second dialog.
	if (fd->mode == DLG_FILE_SAVE && exists &&
	    !file_dialog_message(dialog, "Confirm Save As", name + " already exists. Replace it?", true))
		return false;
	fd->chosen = path;
	return true;
}

} // namespace

namespace {

// The UTF-8 wrappers show their file dialogs and menu bars through these.
const bool wrappers_served = (win_show_file_dialog = os_file_dialog_show, win_menu_bar_font = dlg_font, true);

} // namespace

// Serves the platform-style structure by translating its wide strings and calling
// os_file_dialog_run. Here instance carries the machine, template_name a panel's builder, and hook
// with cust_data the type-change routine and its parameter. It returns 0 when refused, cancelled
// or when the name does not fit.
int os_file_dialog_show(int kind, win_open_file_name *ofn)
{
	if ((ofn->struct_size != WIN_OFN_SIZE_V4 && ofn->struct_size != WIN_OFN_SIZE_V5) || ofn->file == nullptr ||
	    ofn->max_file == 0)
		return 0;
	// the double-terminated list back to "Name|patterns|" text
	std::string filter, text;
	// Each string ends in a zero and an empty one ends the list: "ROM", "*.rom" and the final
	// empty string become "ROM|*.rom|".
	for (const char16_t *entry = ofn->filter; entry != nullptr && *entry != 0;)
	{
		size_t length = 0;
		while (entry[length] != 0)
			length++;
		if (!host_wide_to_utf8_string(entry, text))
			return 0;
		filter += text + "|";
		entry += length + 1;
	}
	std::string name, directory;
	if (!host_wide_to_utf8_string(ofn->file, name) ||
	    (ofn->initial_dir != nullptr && !host_wide_to_utf8_string(ofn->initial_dir, directory)))
		return 0;
	running_machine *machine = static_cast<running_machine *>(ofn->instance);

	// A UTF-16 unit needs at most three bytes in UTF-8, so four per unit hold any name the
	// caller's buffer could.
	std::vector<char> buffer(4 * size_t(ofn->max_file) + 1);
	std::snprintf(buffer.data(), buffer.size(), "%s", name.c_str());
	// The structure counts filters from 1, the dialog from 0.
	int type_index = ofn->filter_index > 0 ? int(ofn->filter_index) - 1 : 0;
	int result = os_file_dialog_run(machine, ofn->owner, kind,
	                                static_cast<dlg_builder *>(const_cast<void *>(ofn->template_name)),
	                                filter.empty() ? nullptr : filter.c_str(),
	                                ofn->initial_dir != nullptr ? directory.c_str() : nullptr, buffer.data(),
	                                buffer.size(), ofn->flags, reinterpret_cast<dlg_type_change_routine>(ofn->hook),
	                                reinterpret_cast<void *>(ofn->cust_data), &type_index);
	ofn->filter_index = uint32_t(type_index + 1);
	if (result)
	{
		// the chosen name, when the caller's buffer holds it
		char16_t *wide = wstring_from_utf8(buffer.data());
		size_t length = 0;
		while (wide != nullptr && wide[length] != 0)
			length++;
		// The terminator has to fit as well. A name that is too long fails the call and leaves the
		// caller's buffer as it was.
		if (wide == nullptr || length + 1 > ofn->max_file)
			result = 0;
		else
			std::memcpy(ofn->file, wide, (length + 1) * sizeof(char16_t));
		osd_heap_free(wide);
	}
	return result;
}

// Builds the file dialog, adds the caller's panel below it, runs it and returns 1 with the path in
// filename, or 0. The state in fd lives on this stack, which suffices because the dialog ends
// before the function does.
int os_file_dialog_run(running_machine *machine, host_hwnd *owner, int mode, dlg_builder *panel, const char *filter,
                       const char *initial_dir, char *filename, size_t filename_size, uint32_t flags,
                       dlg_type_change_routine typechange, void *typechange_param, int *type_index)
{
	file_dialog fd;
	fd.mode = mode;
	fd.flags = flags | (mode == DLG_FILE_SAVE ? DLG_OFN_SAVE_FLAGS : DLG_OFN_OPEN_FLAGS);
	fd.directory = initial_dir != nullptr ? initial_dir : "";   // none: the current one
	fd.panel = panel;
	fd.typechange = typechange;
	fd.typechange_param = typechange_param;
	fd.type_index = 0;
	// "Name|patterns|" pairs
	const std::string text = filter != nullptr ? filter : "";
	for (size_t at = 0; at < text.size();)
	{
		const size_t bar = text.find('|', at);
		// A name without a pattern part is dropped, whereas a last pattern may lack its closing
		// bar.
		if (bar == std::string::npos)
			break;
		size_t end = text.find('|', bar + 1);
		if (end == std::string::npos)
			end = text.size();
		fd.types.emplace_back(text.substr(at, bar - at), text.substr(bar + 1, end - bar - 1));
		at = end + 1;
	}

	static const dialog_layout layout = { 60, 200 };
	dlg_builder *dialog = dlgbuild_create(mode == DLG_FILE_SAVE ? "Save As" : "Open", &layout);
	if (dialog == nullptr)
		return 0;
	dialog->next_id = 0x7000;   // clear of the panel's identifiers
	const int x = MARGIN + layout.label_width + MARGIN;
	bool ok = add_label(dialog, "Look in:") &&
	          (fd.dir_text = dlgbuild_add_item(dialog, CHILD | HDLG_SS_LEFT, int16_t(x), int16_t(dialog->layout_y + 2),
	                                           layout.combo_width, LABEL_HEIGHT, DLG_CLASS_ATOM(HDLG_CLASS_STATIC),
	                                           nullptr, nullptr, 0)) != 0;
	next_row(dialog, x + layout.combo_width + MARGIN);
	const struct { const char *label; uint16_t *id; uint16_t atom; } rows[] = {
		{ "Files:", &fd.list, HDLG_CLASS_COMBOBOX },
		{ "File name:", &fd.name, HDLG_CLASS_EDIT },
		{ "Files of type:", &fd.type, HDLG_CLASS_COMBOBOX },
	};
	for (const auto &row : rows)
	{
		ok = ok && add_label(dialog, row.label) &&
		     (*row.id = dlgbuild_add_item(dialog, CHILD | HDLG_WS_TABSTOP, int16_t(x), int16_t(dialog->layout_y),
		                                  layout.combo_width, ROW_HEIGHT, DLG_CLASS_ATOM(row.atom), nullptr, nullptr,
		                                  0)) != 0;
		next_row(dialog, x + layout.combo_width + MARGIN);
	}
	// the panel's items below, moved down
	if (ok && panel != nullptr)
	{
		// Completes the panel's header so that its template can be parsed back into separate
		// items.
		dlgbuild_finish(panel);
		host_dlg_template t;
		ok = host_dlg_parse_template(panel->buffer, panel->size, &t);
		const int top = dialog->layout_y;
		for (int i = 0; ok && i < t.count; i++)
		{
			const host_dlg_item_template &item = t.items[i];
			std::string cls, txt;
			host_wide_to_utf8_string(item.class_name.c_str(), cls);
			host_wide_to_utf8_string(item.text.c_str(), txt);
			const uint16_t saved = dialog->next_id;
			// Each copied item keeps the identifier it had in the panel, so that the panel's
			// notifications find it in this dialog. The dialog's own numbering resumes afterwards.
			dialog->next_id = item.id;
			ok = dlgbuild_add_item(dialog, item.style, item.x, int16_t(item.y + top), item.cx, item.cy,
			                       item.class_atom != 0 ? DLG_CLASS_ATOM(item.class_atom) : cls.c_str(), txt.c_str(),
			                       nullptr, 0) != 0;
			dialog->next_id = saved;
			// Follows the lowest edge of the copied items, so OK and Cancel end up below them.
			dialog->layout_y = std::max(dialog->layout_y, top + item.y + item.cy);
		}
		host_dlg_template_clear(&t);
		// From here on the panel's INIT, CHANGED and APPLY entries run along with this dialog's.
		dialog->panel = panel;
	}
	// The file dialog's set-up is queued after the controls, as it needs their identifiers.
	ok = ok && dlgbuild_add_ok_cancel(dialog) == 0 &&
	     dlgbuild_notify(dialog, 0, DLG_TRIGGER_INIT, 0, 0, 0, nullptr, file_dialog_init, &fd) == 0 &&
	     dlgbuild_notify(dialog, fd.list, DLG_TRIGGER_CHANGED, 0, 0, 0, nullptr, file_entry_selected, &fd) == 0 &&
	     dlgbuild_notify(dialog, fd.type, DLG_TRIGGER_CHANGED, 0, 0, 0, nullptr, file_type_selected, &fd) == 0;
	int result = 0;
	if (ok)
	{
		dialog->accept = file_dialog_accept;
		dialog->accept_param = &fd;
		// the initial name, as given
		const std::string initial = filename != nullptr ? filename : "";
		dlgbuild_notify(dialog, fd.name, DLG_TRIGGER_INIT, HDLG_WM_SETTEXT, 0,
		                reinterpret_cast<intptr_t>(pool_text(dialog, initial.c_str())), nullptr, nullptr, nullptr);
		result = dlgbuild_run(machine, owner, dialog) == 1;
	}
	if (result && filename != nullptr && filename_size != 0)
		std::snprintf(filename, filename_size, "%s", fd.chosen.c_str());
	// Reported after Cancel too.
	if (type_index != nullptr)
		*type_index = fd.type_index;
	// The panel remains the caller's and is not freed here, so its reference to the ended dialog
	// is cleared.
	if (panel != nullptr)
		panel->running = nullptr;
	dialog->panel = nullptr;
	dlgbuild_free(dialog);
	return result;
}
