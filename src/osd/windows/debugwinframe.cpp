// debugwinframe.cpp - frames, views, the command line, the Debug menu and
// its keys, and the drawing of the debugger windows.
#include "osd/windows/debugwinframe.h"

#include "emu/debug/debugcpu.h"
#include "emu/debug/debugvw.h"
#include "emu/emucore.h"
#include "emu/inptport.h"
#include "emu/inputseq.h"
#include "emu/machine.h"
#include "emu/runloop.h"
#include "lib/util/options.h"
#include "osd/windows/debugwinfont.h"
#include "osd/windows/window.h"
#include "osd/windows/wininput.h"
#include "osd/windows/winutf8.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Implements the windows of the debugger on top of the host's windowing calls. Each frame is a
// debugwin_info on a linked list, with up to DEBUGWIN_MAX_VIEWS views, an optional command line
// and an optional combo box. debugwin_frame_proc receives the messages and routes keys by the
// focus and the pointer by position; commands go through the frame's handler, by default
// debugwin_global_command, into the debugger core. When the core changes a view it calls
// debugwin_view_update, which refits the scroll bars and asks for a repaint. The frames share one
// font, made by debugwin_startup and freed by debugwin_shutdown.
debugwin_info *debugwin_list;
debugwin_info *debugwin_console;
int debugwin_char_width = 8, debugwin_char_height = 12;
bool debugwin_waiting;

// clang-format off
const debugwin_menu_item debugwin_debug_menu[17] = {
	{ ID_NEW_MEMORY_WND, "New Memory Window\tCtrl+M" },
	{ ID_NEW_DISASM_WND, "New Disassembly Window\tCtrl+D" },
	{ ID_NEW_LOG_WND,    "New Error Log Window\tCtrl+L" },
	{ 0, nullptr },
	{ ID_RUN,            "Run\tF5" },
	{ ID_RUN_AND_HIDE,   "Run and Hide Debugger\tF12" },
	{ ID_NEXT_CPU,       "Run to Next CPU\tF6" },
	{ ID_RUN_IRQ,        "Run until Next Interrupt on This CPU\tF7" },
	{ ID_RUN_VBLANK,     "Run until Next VBLANK\tF8" },
	{ 0, nullptr },
	{ ID_STEP,           "Step Into\tF11" },
	{ ID_STEP_OVER,      "Step Over\tF10" },
	{ ID_STEP_OUT,       "Step Out\tShift+F11" },
	{ 0, nullptr },
	{ ID_SOFT_RESET,     "Soft Reset\tF3" },
	{ ID_HARD_RESET,     "Hard Reset\tShift+F3" },
	{ ID_EXIT,           "Exit" },
};

// Ctrl+L also stands in the Debug menu, and debugwin_global_key takes it for a new log window. A
// key handler that wants it for logical addresses has to test for it before passing the key on.
// The key names after the tab are only text; listing a key here does not make it work.
const debugwin_menu_item debugwin_memory_options[12] = {
	{ ID_1_BYTE_CHUNKS,      "1-byte chunks\tCtrl+1" },
	{ ID_2_BYTE_CHUNKS,      "2-byte chunks\tCtrl+2" },
	{ ID_4_BYTE_CHUNKS,      "4-byte chunks\tCtrl+4" },
	{ ID_8_BYTE_CHUNKS,      "8-byte chunks\tCtrl+8" },
	{ 0, nullptr },
	{ ID_LOGICAL_ADDRESSES,  "Logical Addresses\tCtrl+L" },
	{ ID_PHYSICAL_ADDRESSES, "Physical Addresses\tCtrl+Y" },
	{ 0, nullptr },
	{ ID_REVERSE_VIEW,       "Reverse View\tCtrl+R" },
	{ 0, nullptr },
	{ ID_INCREASE_MEM_WIDTH, "Increase bytes per line\tCtrl+P" },
	{ ID_DECREASE_MEM_WIDTH, "Decrease bytes per line\tCtrl+O" },
};

const debugwin_menu_item debugwin_disasm_options[6] = {
	{ ID_TOGGLE_BREAKPOINT, "Set breakpoint at cursor\tF9" },
	{ ID_RUN_TO_CURSOR,     "Run to cursor\tF4" },
	{ 0, nullptr },
	{ ID_SHOW_RAW,          "Raw opcodes\tCtrl+R" },
	{ ID_SHOW_ENCRYPTED,    "Encrypted opcodes\tCtrl+E" },
	{ ID_SHOW_COMMENTS,     "Comments\tCtrl+N" },
};
// clang-format on

namespace {

constexpr char FRAME_CLASS[] = "VOXADebugWindow";

debugwin_font font;
bool font_made;
const int hscroll_height = HOST_SCROLLBAR_SIZE, vscroll_width = HOST_SCROLLBAR_SIZE;

// The low word of lparam is the repeat count and the high word holds the scan code and key flags.
// A key message and the character message made from it share the high word, which lets
// swallow_char pair them: 0x001E0001 gives 0x001E.
inline uint16_t key_word(intptr_t lparam)
{
	return uint16_t(uintptr_t(lparam) >> 16);
}

int strip_of(debugwin_info *info)
{
	return host_menu_bar_height(info->wnd);
}

// Right and bottom edges are outside, so a point on the border between two touching rectangles
// belongs to just one of them.
bool inside(const host_rect &r, int x, int y)
{
	return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Stops at the first unused slot, so views have to fill the slots from 0 without gaps; the Tab
// order would miss a view behind a gap.
int view_count(const debugwin_info *info)
{
	int count = 0;
	while (count < DEBUGWIN_MAX_VIEWS && info->view[count].exists)
		count++;
	return count;
}

bool takes_cursor(debug_view *view)
{
	return view != nullptr && debug_view_has_cursor(view);
}

// The cell area of a view: its rectangle less the scroll bars shown.
host_rect cell_area(const debugwin_view_slot &slot)
{
	host_rect r = slot.rect;
	if (slot.vscroll.visible)
		r.right -= vscroll_width;
	if (slot.hscroll.visible)
		r.bottom -= hscroll_height;
	return r;
}

// Lays the frame out again when its client size changed since the last time.
void relayout_if_resized(debugwin_info *info)
{
	const host_rect c = debugwin_client_rect(info);
	if (c.right == info->laid_width && c.bottom == info->laid_height)
		return;
	// The new size is stored before the layout runs, so a nested call during the layout finds
	// nothing to do.
	info->laid_width = c.right;
	info->laid_height = c.bottom;
	if (info->layout != nullptr)
		(*info->layout)(info);
	host_invalidate(info->wnd);
}

/* ----- views: scrolling, keys, characters, the pointer ----- */

void view_scroll(debugwin_view_slot &slot, bool vertical, int request, int32_t track_pos)
{
	host_scrollbar &bar = vertical ? slot.vscroll : slot.hscroll;
	const int32_t pos = host_scroll_request(&bar, request, track_pos);
	bar.pos = pos;
	int32_t col, row;
	// A scroll bar moves along one axis only, so the view's present position supplies the other
	// one.
	debug_view_scroll_position(slot.view, &col, &row);
	if (vertical)
		debug_view_scroll_to(slot.view, col, pos);
	else
		debug_view_scroll_to(slot.view, pos, row);
	debug_view_flush_pending_updates(slot.owner->machine);
	host_invalidate(slot.owner->wnd);
}

void view_keydown(debugwin_info *info, int which, uintptr_t wparam, intptr_t lparam)
{
	debugwin_view_slot &slot = info->view[which];
	// The frame's own handler comes first and can take any key away from the view. A key it takes
	// is remembered so that its character is not typed into the view afterwards.
	if (info->handle_key != nullptr && (*info->handle_key)(info, wparam, lparam))
	{
		info->ignore_char_lparam = key_word(lparam);
		return;
	}
	const uint32_t mods = host_key_mods(lparam);
	const bool control = (mods & HOST_KEY_CONTROL) != 0;
	switch (wparam)
	{
		case HOST_VK_TAB:
			if (mods & HOST_KEY_SHIFT)
				debugwin_focus_prev(info, which);
			else
				debugwin_focus_next(info, which);
			break;
		case HOST_VK_ESCAPE:
			if (info->focuswnd != DEBUGWIN_FOCUS_FRAME)
				debugwin_set_focus(info, info->focuswnd);
			break;
		case HOST_VK_UP: debug_view_send_key(slot.view, DCH_UP); break;
		case HOST_VK_DOWN: debug_view_send_key(slot.view, DCH_DOWN); break;
		case HOST_VK_LEFT: debug_view_send_key(slot.view, control ? DCH_CTRLLEFT : DCH_LEFT); break;
		case HOST_VK_RIGHT: debug_view_send_key(slot.view, control ? DCH_CTRLRIGHT : DCH_RIGHT); break;
		case HOST_VK_PRIOR: debug_view_send_key(slot.view, DCH_PUP); break;
		case HOST_VK_NEXT: debug_view_send_key(slot.view, DCH_PDOWN); break;
		case HOST_VK_HOME: debug_view_send_key(slot.view, control ? DCH_CTRLHOME : DCH_HOME); break;
		case HOST_VK_END: debug_view_send_key(slot.view, control ? DCH_CTRLEND : DCH_END); break;
		// A key not used here returns without being marked, so that its character message still
		// reaches view_char.
		default: return;
	}
	info->ignore_char_lparam = key_word(lparam);
	debug_view_flush_pending_updates(info->machine);
	host_invalidate(info->wnd);
}

// True when the character was swallowed: the key that made it was taken, or
// the break sequence is held.
bool swallow_char(debugwin_info *info, intptr_t lparam)
{
	// Zero means that no character is waiting to be dropped. The mark is cleared on a match, so
	// one key press swallows one character.
	if (key_word(lparam) == info->ignore_char_lparam && info->ignore_char_lparam != 0)
	{
		info->ignore_char_lparam = 0;
		return true;
	}
	return debugwin_break_held(info->machine);
}

void view_char(debugwin_info *info, int which, uintptr_t ch, intptr_t lparam)
{
	if (swallow_char(info, lparam))
		return;
	debug_view *view = info->view[which].view;
	// Only printable ASCII goes to the view, and only when the view has a cursor to type at.
	if (ch >= 0x20 && ch < 0x7f && takes_cursor(view))
	{
		debug_view_send_key(view, int(ch));
		debug_view_flush_pending_updates(info->machine);
		host_invalidate(info->wnd);
	}
}

/* ----- the command line ----- */

void edit_keydown(debugwin_info *info, uintptr_t wparam, intptr_t lparam)
{
	const uint32_t mods = host_key_mods(lparam);
	switch (wparam)
	{
		case HOST_VK_TAB:
			// -99 is no valid slot, which tells the focus functions that the walk starts outside
			// the views.
			if (mods & HOST_KEY_SHIFT)
				debugwin_focus_prev(info, -99);
			else
				debugwin_focus_next(info, -99);
			info->ignore_char_lparam = key_word(lparam);
			return;
		case HOST_VK_PRIOR:
		case HOST_VK_NEXT:
			// The page keys scroll the first view while the command line keeps the focus, so
			// output can be read back in the middle of typing.
			if (info->view[0].exists)
				view_scroll(info->view[0], true, wparam == HOST_VK_PRIOR ? HOST_SB_PAGEUP : HOST_SB_PAGEDOWN, 0);
			return;
		case HOST_VK_UP:
		case HOST_VK_DOWN:
			// an empty history leaves the text alone
			if (info->history_count > 0)
			{
				// Index 0 is the newest line. debugwin_edit_enter leaves last_history at the
				// oldest, so the first Up wraps to the newest: with 3 lines, 2 + 1 reaches the
				// count and becomes 0. Down walks the other way and wraps from 0 to the oldest.
				if (wparam == HOST_VK_UP)
					info->last_history = info->last_history + 1 >= info->history_count ? 0 : info->last_history + 1;
				else
					info->last_history = info->last_history - 1 < 0 ? info->history_count - 1 : info->last_history - 1;
				info->editwnd.text = info->history[info->last_history];
				host_editbox_select(&info->editwnd, -1, -1);
				host_invalidate(info->wnd);
			}
			return;
		default:
			break;
	}
	// The handler is asked after Tab, the page keys and the arrows, so it cannot take those from
	// the command line. What it declines goes to the edit box.
	if (info->handle_key != nullptr && (*info->handle_key)(info, wparam, lparam))
	{
		info->ignore_char_lparam = key_word(lparam);
		return;
	}
	if (host_editbox_key(&info->editwnd, uint32_t(wparam), mods))
		host_invalidate(info->wnd);
}

void edit_char(debugwin_info *info, uintptr_t ch, intptr_t lparam)
{
	if (swallow_char(info, lparam))
		return;
	if (ch == 13)
		debugwin_edit_enter(info);
	else if (ch == 27)
	{
		if (!info->editwnd.text.empty())
		{
			info->ignore_char_lparam = key_word(lparam);
			debugwin_edit_set_text(info, info->edit_defstr, false);
		}
	}
	else
		host_editbox_char(&info->editwnd, uint32_t(ch));
	if (host_is_window(info->wnd))
		host_invalidate(info->wnd);
}

/* ----- routing ----- */

void frame_keydown(debugwin_info *info, uintptr_t wparam, intptr_t lparam)
{
	// Exactly one target gets the key. With the focus on the frame itself, or when the combo box
	// has no use for the key, the frame's handler is asked directly.
	if (info->focus >= 0 && info->focus < DEBUGWIN_MAX_VIEWS && info->view[info->focus].exists)
		view_keydown(info, info->focus, wparam, lparam);
	else if (info->focus == DEBUGWIN_FOCUS_EDIT && info->has_edit)
		edit_keydown(info, wparam, lparam);
	else if (info->focus == DEBUGWIN_FOCUS_COMBO && info->has_combo && host_combo_key(&info->combo, uint32_t(wparam)))
	{
		host_invalidate(info->wnd);
		// The notification code goes in the high word. debugwin_global_command turns down anything
		// with a high word, so a frame with a combo box needs a handler of its own that looks for
		// this.
		if (info->handle_command != nullptr)
			(*info->handle_command)(info, uintptr_t(DEBUGWIN_CBN_SELCHANGE) << 16, 0);
	}
	else if (info->handle_key != nullptr && (*info->handle_key)(info, wparam, lparam))
		info->ignore_char_lparam = key_word(lparam);
}

void frame_char(debugwin_info *info, uintptr_t ch, intptr_t lparam)
{
	if (info->focus >= 0 && info->focus < DEBUGWIN_MAX_VIEWS && info->view[info->focus].exists)
		view_char(info, info->focus, ch, lparam);
	else if (info->focus == DEBUGWIN_FOCUS_EDIT && info->has_edit)
		edit_char(info, ch, lparam);
	else
		swallow_char(info, lparam);
}

void frame_button_down(debugwin_info *info, int x, int y)
{
	// An open list may lie over the views, so it gets the press before they are tested, and the
	// press goes no further even when it changed nothing.
	if (info->has_combo && info->combo.open)
	{
		bool taken;
		const bool changed = host_combo_press(&info->combo, &font.cells, x, y, &taken);
		host_invalidate(info->wnd);
		if (changed && info->handle_command != nullptr)
			(*info->handle_command)(info, uintptr_t(DEBUGWIN_CBN_SELCHANGE) << 16, 0);
		return;
	}
	for (int which = 0; which < DEBUGWIN_MAX_VIEWS; which++)
	{
		debugwin_view_slot &slot = info->view[which];
		if (!slot.exists || !inside(slot.rect, x, y))
			continue;
		for (int vertical = 0; vertical < 2; vertical++)
		{
			host_scrollbar &bar = vertical ? slot.vscroll : slot.hscroll;
			if (!bar.visible || !inside(bar.rect, x, y))
				continue;
			const int request = host_scrollbar_press(&bar, x, y);
			// A press that starts tracking has grabbed the thumb. The slot and direction are
			// stored for the later move and release messages, and the pointer is captured so that
			// these still arrive when it leaves the window.
			if (bar.tracking)
			{
				info->capture_slot = which;
				info->capture_vertical = vertical != 0;
				host_capture_pointer(true);
			}
			else if (request != HOST_SB_NONE)
				view_scroll(slot, vertical != 0, request, 0);
			return;
		}
		if (takes_cursor(slot.view))
		{
			int32_t col, row;
			debug_view_scroll_position(slot.view, &col, &row);
			const host_rect cells = cell_area(slot);
			// Pixels are turned into cells and added to the scroll position. With cells 8 wide, a
			// view scrolled to column 10 and a press 20 pixels into the cell area, the cursor goes
			// to column 10 + 20 / 8 = 12.
			debug_view_move_cursor(slot.view, col + (x - cells.left) / debugwin_char_width,
			                       row + (y - cells.top) / debugwin_char_height);
			debugwin_set_focus(info, which);
			debug_view_flush_pending_updates(info->machine);
		}
		// A press inside a view ends here even if the view has no cursor; nothing behind it is
		// tried.
		return;
	}
	if (info->has_edit && inside(info->editwnd.rect, x, y))
	{
		debugwin_set_focus(info, DEBUGWIN_FOCUS_EDIT);
		host_editbox_click(&info->editwnd, &font.cells, x);
		host_invalidate(info->wnd);
		return;
	}
	if (info->has_combo && inside(info->combo.rect, x, y))
	{
		debugwin_set_focus(info, DEBUGWIN_FOCUS_COMBO);
		bool taken;
		host_combo_press(&info->combo, &font.cells, x, y, &taken);
		host_invalidate(info->wnd);
	}
}

void frame_wheel(debugwin_info *info, int delta, int x, int y)
{
	int which = -1;
	for (int i = 0; i < DEBUGWIN_MAX_VIEWS; i++)
		if (info->view[i].exists && inside(info->view[i].rect, x, y))
			which = i;
	if (which < 0)
	{
		// another child under the pointer ends it; none counts as the first view
		if ((info->has_edit && inside(info->editwnd.rect, x, y)) || (info->has_combo && inside(info->combo.rect, x, y)))
			return;
		which = 0;
	}
	debugwin_view_slot &slot = info->view[which];
	if (!slot.exists)
		return;
	// One wheel notch is 120 and scrolls one line, so 240 scrolls two. The division drops the
	// rest, so a movement smaller than a notch does nothing.
	for (int count = std::abs(delta) / 120; count > 0; count--)
		view_scroll(slot, true, delta > 0 ? HOST_SB_LINEUP : HOST_SB_LINEDOWN, 0);
}

void frame_unlink(debugwin_info *info)
{
	// Walks the links rather than the frames, so that removing the first frame updates
	// debugwin_list with no special case.
	for (debugwin_info **link = &debugwin_list; *link != nullptr; link = &(*link)->next)
		if (*link == info)
		{
			*link = info->next;
			break;
		}
	if (debugwin_console == info)
		debugwin_console = nullptr;
	// the machine's exit may have freed the views already (its debugger ends
	// before the window layer)
	const _debugvw_private *views = info->machine != nullptr ? info->machine->debugvw_data : nullptr;
	for (debugwin_view_slot &slot : info->view)
		if (slot.view != nullptr)
		{
			bool alive = false;
			// The slot's pointer is only compared with the views still on the machine's list,
			// never followed, because it may point at freed memory. A view that is no longer
			// listed is simply forgotten.
			for (const debug_view *view = views != nullptr ? views->viewlist : nullptr; view != nullptr && !alive; view = view->next)
				alive = view == slot.view;
			if (alive)
				debug_view_free(slot.view);
			slot.view = nullptr;
			slot.exists = false;
		}
}

/* ----- drawing ----- */

void draw_view(debugwin_view_slot &slot, host_canvas *canvas)
{
	const host_rect cells = cell_area(slot);
	const host_rect clip = host_canvas_clip(canvas, cells);
	host_canvas_fill(canvas, cells, HOST_COLOR_WHITE);
	int32_t cols, rows;
	// fit_view sizes a view one column and one row larger than what fits whole, so the last ones
	// may be cut off at the edges. The clip set above keeps them away from the scroll bars.
	debug_view_visible_extent(slot.view, &cols, &rows);
	const debug_view_char *data = debug_view_get_chars(slot.view);
	const int cw = debugwin_char_width, ch = debugwin_char_height;
	for (int32_t row = 0; data != nullptr && row < rows; row++)
	{
		const debug_view_char *line = data + size_t(row) * size_t(cols);
		const int top = cells.top + row * ch;
		uint32_t fore, back = HOST_COLOR_WHITE;
		// the backgrounds of the runs, the last one's to the right edge
		for (int32_t col = 0; col < cols;)
		{
			int32_t end = col;
			while (end < cols && line[end].attrib == line[col].attrib)
				end++;
			debugwin_cell_colors(line[col].attrib, &fore, &back);
			host_canvas_fill(canvas, host_rect{ cells.left + col * cw, top, cells.left + end * cw, top + ch }, back);
			col = end;
		}
		// When the view has no columns, back still holds white from its declaration.
		host_canvas_fill(canvas, host_rect{ cells.left + cols * cw, top, cells.right, top + ch }, back);
		// The characters are drawn in a second pass, after all backgrounds of the row. A glyph
		// that reaches into the next cell would otherwise be painted over by that cell's
		// background.
		for (int32_t col = 0; col < cols; col++)
		{
			debugwin_cell_colors(line[col].attrib, &fore, &back);
			if (line[col].byte != ' ' && line[col].byte != 0)
				font.cells.draw_glyph(font.cells.param, canvas, cells.left + col * cw, top, line[col].byte, fore);
		}
	}
	// The scroll bars lie outside the cell area, so the earlier clip has to be back before they
	// are drawn.
	canvas->clip = clip;
	host_scrollbar_draw(&slot.hscroll, canvas);
	host_scrollbar_draw(&slot.vscroll, canvas);
	if (slot.hscroll.visible && slot.vscroll.visible)
		host_canvas_fill(canvas, host_rect{ slot.vscroll.rect.left, slot.hscroll.rect.top, slot.vscroll.rect.right,
		                                    slot.hscroll.rect.bottom }, HOST_COLOR_FACE);
}

} // namespace

/* ----- colours ----- */

void debugwin_cell_colors(uint8_t attrib, uint32_t *text, uint32_t *back)
{
	// The tests run from weakest to strongest and later ones overwrite earlier ones, so their
	// order is the precedence. A cell both selected and current gets a colour of its own, and
	// invalid wins over changed.
	uint32_t bg = HOST_COLOR_WHITE;
	if (attrib & DCA_ANCILLARY)
		bg = host_rgb(224, 224, 224);
	if (attrib & DCA_SELECTED)
		bg = host_rgb(255, 128, 128);
	if (attrib & DCA_CURRENT)
		bg = host_rgb(255, 255, 0);
	if ((attrib & DCA_SELECTED) && (attrib & DCA_CURRENT))
		bg = host_rgb(255, 192, 128);
	uint32_t fg = HOST_COLOR_BLACK;
	if (attrib & DCA_CHANGED)
		fg = host_rgb(255, 0, 0);
	if (attrib & DCA_INVALID)
		fg = host_rgb(0, 0, 255);
	if (attrib & DCA_DISABLED)
	{
		// Each channel becomes the mean of text and background: red (255, 0, 0) on white turns
		// into (255, 127, 127). This has to follow the background choice, whose result it uses.
		uint32_t mixed = 0;
		for (int shift = 0; shift < 24; shift += 8)
			mixed |= ((((fg >> shift) & 0xff) + ((bg >> shift) & 0xff)) / 2) << shift;
		fg = mixed;
	}
	// Comes after the dimming, so a comment keeps its full green even in a disabled cell.
	if (attrib & DCA_COMMENT)
		fg = host_rgb(0, 128, 0);
	*text = fg;
	*back = bg;
}

/* ----- start and end ----- */

void debugwin_startup()
{
	// Called for each new frame, so both parts check first whether they are already done. The
	// class stays registered after debugwin_shutdown, while the font is made anew.
	if (host_class_proc(FRAME_CLASS) == nullptr && !host_register_class(FRAME_CLASS, debugwin_frame_proc))
		throw_fatalerror("Unable to register debug window class");
	if (!font_made)
	{
		options_set *opts = get_core_options();
		const char *name = opts != nullptr ? options_get_string(opts, "debugger_font") : nullptr;
		int points = opts != nullptr ? options_get_int(opts, "debugger_font_size") : 9;
		if (points <= 0)
			points = 9;
		// A font that cannot be made by name at the wanted size is replaced by the core's default
		// at 8 points; only when that fails too is it a fatal error.
		if (!debugwin_font_create(&font, name, debugwin_font_pixels(points)) &&
		    !debugwin_font_create(&font, nullptr, debugwin_font_pixels(8)))
			throw_fatalerror("Unable to create debug font");
		font_made = true;
		debugwin_char_width = font.cells.char_width;
		debugwin_char_height = font.cells.char_height;
	}
}

void debugwin_shutdown()
{
	// Each turn depends on HOST_WM_DESTROY being handled inside debugwin_frame_destroy:
	// frame_unlink takes the frame off the list there, and without that the loop would not end.
	// The font goes after the frames, whose menu bars and cells use it.
	while (debugwin_list != nullptr)
		debugwin_frame_destroy(debugwin_list);
	debugwin_console = nullptr;
	if (font_made)
		debugwin_font_destroy(&font);
	font_made = false;
}

void debugwin_show_all(bool show)
{
	for (debugwin_info *info = debugwin_list; info != nullptr; info = info->next)
		host_show_window(info->wnd, show);
}

void debugwin_set_visible(bool show)
{
	// The emulator's window is brought to the front before the debugger windows disappear, so that
	// the keyboard goes to it.
	if (!show && window_list != nullptr)
		host_set_foreground_window(window_list->hwnd);
	for (debugwin_info *info = debugwin_list; info != nullptr; info = info->next)
		if (host_is_window_visible(info->wnd) != show)
			host_show_window(info->wnd, show);
}

bool debugwin_break_held(running_machine *machine)
{
	// While the stopped loop waits for a message, debugwin_waiting is set and the answer is false,
	// so that the break keys act as ordinary keys when the machine is already stopped.
	return !debugwin_waiting && machine != nullptr && wininput_debug_break_pressed(machine);
}

void debugwin_break_poll(running_machine *machine)
{
	if (debugwin_list == nullptr || debug_cpu_stopped(machine) || machine_get_phase(machine) != MACHINE_PHASE_RUNNING)
		return;
	// the input system sees the keys of the emulator's own windows
	host_hwnd *focus = host_get_focus_window();
	for (win_window_info *window = window_list; window != nullptr; window = window->next)
		if (focus != nullptr && window->hwnd == focus)
			return;
	if (!debugwin_break_held(machine))
		return;
	debug_cpu_halt_with_message(debug_cpu_get_visible_cpu(machine), "User-initiated break\n");
	// The keys of the break sequence may have left characters in the command line being typed in,
	// so its default text is put back, selected for overtyping.
	for (debugwin_info *info = debugwin_list; info != nullptr; info = info->next)
		if (info->has_edit && info->wnd == focus && info->focus == DEBUGWIN_FOCUS_EDIT)
			debugwin_edit_set_text(info, info->edit_defstr, true);
}

/* ----- frames ----- */

void debugwin_append_popup(debugwin_info *info, const char *title, const debugwin_menu_item *items, int count)
{
	host_menu *popup = host_menu_create();
	// A command of 0 marks a separator, so 0 cannot be used as a real command number.
	for (int i = 0; i < count; i++)
		if (items[i].command == 0)
			win_append_menu_utf8(popup, WIN_MF_SEPARATOR, 0, nullptr);
		else
			win_append_menu_utf8(popup, 0, uint32_t(items[i].command), items[i].text);
	win_append_menu_utf8(info->menu, WIN_MF_POPUP, reinterpret_cast<uintptr_t>(popup), title);
}

debugwin_info *debugwin_frame_create(running_machine *machine, const char *title)
{
	// Has to come first: it registers the window class used below and makes the font that the menu
	// bar is given.
	debugwin_startup();
	debugwin_info *info = new debugwin_info();
	// the bar is attached below, in the debugger's font
	host_hwnd *wnd = win_create_window_utf8(0, FRAME_CLASS, title, HOST_WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
	                                        nullptr, nullptr, info);
	if (wnd == nullptr)
	{
		delete info;
		return nullptr;
	}
	info->wnd = wnd;
	info->machine = machine;
	info->focus = info->focuswnd = DEBUGWIN_FOCUS_FRAME;
	info->capture_slot = -1;
	info->menu = host_menu_create();
	// The count is written out and has to match the length of debugwin_debug_menu; entries beyond
	// it would not show.
	debugwin_append_popup(info, "Debug", debugwin_debug_menu, 17);
	host_window_want_keys(wnd, true);
	host_menu_bar_attach(wnd, info->menu, &font.cells);

	host_monitor_info monitor;
	host_monitor_get_info(1, &monitor);
	info->minwidth = info->minheight = DEBUGWIN_MIN_SIZE;
	info->maxwidth = monitor.work.right - monitor.work.left;
	info->maxheight = monitor.work.bottom - monitor.work.top;
	// Defaults that a particular kind of window may replace. A replacement has to call these
	// functions itself for what it does not handle, or the Debug menu and its keys stop working
	// there.
	info->handle_command = debugwin_global_command;
	info->handle_key = debugwin_global_key;
	info->next = debugwin_list;
	debugwin_list = info;
	return info;
}

void debugwin_frame_destroy(debugwin_info *info)
{
	// The record is deleted while HOST_WM_DESTROY is handled, so info must not be used after this
	// call.
	host_destroy_window(info->wnd);
}

host_rect debugwin_client_rect(debugwin_info *info)
{
	host_rect c;
	host_get_client_rect(info->wnd, &c);
	// The menu strip is taken off the height and the origin stays at 0, 0. Layouts therefore work
	// in coordinates that begin below the strip, the same ones used for painting and for the
	// pointer.
	return host_rect{ 0, 0, c.right - c.left, std::max(0, c.bottom - c.top - strip_of(info)) };
}

bool debugwin_view_create(debugwin_info *info, int which, int type)
{
	debugwin_view_slot &slot = info->view[which];
	slot = debugwin_view_slot();
	slot.owner = info;
	slot.rect = host_rect{ 0, 0, 100, 100 };
	slot.vscroll.vertical = true;
	// The view keeps the slot's address for its callbacks, so a slot must not be moved while its
	// view lives. If the core calls back before this returns, slot.view is still null and
	// debugwin_view_update ignores the call.
	slot.view = debug_view_create(info->machine, type, debugwin_view_update, &slot);
	if (slot.view == nullptr)
	{
		slot = debugwin_view_slot();
		return false;
	}
	slot.exists = true;
	return true;
}

namespace {

// Compares what shows on screen, so that fit_view can tell whether a repaint is worth asking for.
bool same_bar(const host_scrollbar &a, const host_scrollbar &b)
{
	return a.visible == b.visible && a.min == b.min && a.max == b.max && a.page == b.page && a.pos == b.pos &&
	       std::memcmp(&a.rect, &b.rect, sizeof(a.rect)) == 0;
}

// Fits the view, its scroll bars and its visible area to its rectangle;
// true when any of them changed.
bool fit_view(debugwin_view_slot &slot)
{
	const host_scrollbar oldv = slot.vscroll, oldh = slot.hscroll;
	debug_view *view = slot.view;
	const host_rect &r = slot.rect;
	int width = r.right - r.left, height = r.bottom - r.top;
	const int cw = debugwin_char_width, ch = debugwin_char_height;
	int32_t cols = width / cw, rows = height / ch;
	int32_t total_cols, total_rows, left, top, old_cols, old_rows;
	debug_view_flush_update(view, &total_cols, &total_rows);
	debug_view_scroll_position(view, &left, &top);
	debug_view_visible_extent(view, &old_cols, &old_rows);

	// the horizontal bar first; its decision stands after the vertical one
	const bool need_h = cols < total_cols && height >= hscroll_height;
	// The bar costs rows, which may make the vertical bar necessary. With cells 12 high, a height
	// of 240 and a bar of 16, 20 rows become 224 / 12 = 18.
	if (need_h)
	{
		height -= hscroll_height;
		rows = height / ch;
	}
	const bool need_v = rows < total_rows && width >= vscroll_width;
	if (need_v)
	{
		// The columns shrink here, but need_h is not worked out again. With cells 8 wide, a width
		// of 400 and 49 columns in all, 50 fit and no horizontal bar is chosen; a vertical bar of
		// 16 then leaves 48.
		width -= vscroll_width;
		cols = width / cw;
	}
	slot.vscroll.rect = host_rect{ r.right - vscroll_width, r.top, r.right, r.bottom - (need_h ? hscroll_height : 0) };
	slot.hscroll.rect = host_rect{ r.left, r.bottom - hscroll_height, r.right - (need_v ? vscroll_width : 0), r.bottom };
	const int32_t old_left = left, old_top = top;
	// Pulls the position back so that no empty space shows past the end while there is enough to
	// fill the view: with 100 rows, 18 visible and top at 90, top becomes 82. Content smaller than
	// the view ends up at 0.
	if (top + rows > total_rows)
		top = std::max(0, total_rows - rows);
	if (left + cols > total_cols)
		left = std::max(0, total_cols - cols);
	host_scrollbar_set(&slot.vscroll, 0, total_rows - 1, rows, top);
	host_scrollbar_set(&slot.hscroll, 0, total_cols - 1, cols, left);
	// The extra column and row fill the part of a cell left over at the right and bottom. The old
	// extent is therefore compared with cols + 1 and rows + 1 below.
	debug_view_resize(view, cols + 1, rows + 1);
	debug_view_scroll_to(view, left, top);
	slot.vscroll.visible = need_v;
	slot.hscroll.visible = need_h;
	return !same_bar(oldv, slot.vscroll) || !same_bar(oldh, slot.hscroll) || old_cols != cols + 1 ||
	       old_rows != rows + 1 || old_left != left || old_top != top;
}

} // namespace

void debugwin_view_update(debug_view *view, void *osdprivate)
{
	// the core's call: the content changed
	debugwin_view_slot &slot = *static_cast<debugwin_view_slot *>(osdprivate);
	// Resizing and scrolling inside fit_view can make the core call back here; the flag ends that
	// recursion.
	if (slot.updating || slot.view != view)
		return;
	slot.updating = true;
	fit_view(slot);
	host_invalidate(slot.owner->wnd);
	slot.updating = false;
}

void debugwin_place_view(debugwin_info *info, int which, const host_rect &rect)
{
	// a layout's call: a repaint only when something moved, so that laying
	// out again at every turn of the stopped loop queues nothing
	debugwin_view_slot &slot = info->view[which];
	if (!slot.exists || slot.updating)
		return;
	const bool moved = std::memcmp(&slot.rect, &rect, sizeof(rect)) != 0;
	slot.rect = rect;
	slot.updating = true;
	// fit_view has to stand first in this test. With moved in front, a moved view would skip the
	// fitting through the short circuit.
	if (fit_view(slot) || moved)
		host_invalidate(info->wnd);
	slot.updating = false;
}

void debugwin_frame_move(debugwin_info *info, int x, int y, int width, int height, bool show)
{
	host_set_window_pos(info->wnd, HOST_Z_NONE, x, y, width, height, HOST_SWP_NOZORDER);
	if (show)
		host_show_window(info->wnd, true);
	// No client area has this size, so the layout runs even when the window kept its old size.
	info->laid_width = info->laid_height = -1;
	relayout_if_resized(info);
}

/* ----- focus ----- */

void debugwin_set_focus(debugwin_info *info, int child)
{
	// Setting the focus where it already is does nothing, so an open combo list stays open in that
	// case.
	if (info->focus == child)
		return;
	// The old view's cursor is hidden before the new one's is shown, so at most one view of the
	// frame displays a cursor. Values from 0 up are view slots; the other places have negative
	// numbers.
	if (info->focus >= 0 && info->view[info->focus].exists && takes_cursor(info->view[info->focus].view))
		debug_view_show_cursor(info->view[info->focus].view, false);
	if (info->has_combo)
		info->combo.open = false;
	info->focus = child;
	if (child >= 0 && info->view[child].exists && takes_cursor(info->view[child].view))
		debug_view_show_cursor(info->view[child].view, true);
	debug_view_flush_pending_updates(info->machine);
	host_invalidate(info->wnd);
}

namespace {

// Walks the positions (the views in use, and -1 for the focus window) one
// step at a time from cur, and gives the focus to the first that takes it.
void focus_walk(debugwin_info *info, int cur, int step)
{
	const int count = view_count(info);
	// The limit covers a full round over the views and the focus window, so the walk ends even
	// when nothing can take the focus. With 2 views, going forward from 1 tries -1, 0 and then 1
	// again.
	for (int tries = 0; tries <= count + 1; tries++)
	{
		cur += step;
		if (cur >= count)
			cur = -1;
		else if (cur < -1)
			cur = count - 1;
		if (cur == -1 ? info->focuswnd != DEBUGWIN_FOCUS_FRAME : takes_cursor(info->view[cur].view))
		{
			debugwin_set_focus(info, cur == -1 ? info->focuswnd : cur);
			return;
		}
	}
}

} // namespace

void debugwin_focus_next(debugwin_info *info, int cur)
{
	// Anything that is not a view in use counts as -1, so the first step forward lands on slot 0.
	focus_walk(info, (cur < -1 || cur >= view_count(info)) ? -1 : cur, 1);
}

void debugwin_focus_prev(debugwin_info *info, int cur)
{
	// from no view: as if from slot 1, so slot 0 comes first
	focus_walk(info, (cur < -1 || cur >= view_count(info)) ? 1 : cur, -1);
}

/* ----- the command line ----- */

void debugwin_edit_set_text(debugwin_info *info, const char *text, bool select_all)
{
	host_editbox_set_text(&info->editwnd, text);
	if (select_all)
		host_editbox_select(&info->editwnd, 0, -1);
	host_invalidate(info->wnd);
}

void debugwin_edit_enter(debugwin_info *info)
{
	std::u32string text = info->editwnd.text.substr(0, DEBUGWIN_MAX_EDIT);
	// An empty line or a repeat of the newest one is not stored, but it is still passed to
	// process_string below. For the debugger console that matters, since an empty line can be a
	// command too.
	if (!text.empty() && (info->history_count == 0 || text != info->history[0]))
	{
		// Runs from the end down so that no line is overwritten before it has moved; the oldest
		// one drops out when the history is full.
		for (int i = DEBUGWIN_HISTORY_LENGTH - 1; i > 0; i--)
			info->history[i] = info->history[i - 1];
		info->history[0] = text;
		info->history_count = std::min(info->history_count + 1, int(DEBUGWIN_HISTORY_LENGTH));
	}
	info->last_history = info->history_count - 1;
	if (info->process_string != nullptr)
	{
		// The conversion to UTF-8 works on an edit box, so a copy holding the shortened text is
		// converted and the box on screen stays as it is.
		host_editbox copy = info->editwnd;
		copy.text = text;
		const std::string utf8 = host_editbox_text(&copy);
		(*info->process_string)(info, utf8.c_str());
	}
}

/* ----- the Debug menu and its keys ----- */

void debugwin_send_command(debugwin_info *info, int command)
{
	// Goes through the window's message handler, so a key and a menu item end up in the same
	// handle_command. The message is sent, not queued, so the command has been handled on return.
	host_send_message(info->wnd, HOST_WM_COMMAND, uintptr_t(command), 0);
}

bool debugwin_global_key(debugwin_info *info, uintptr_t wparam, intptr_t lparam)
{
	// Reports the key as taken, so that the keys of the break sequence neither run a command nor
	// type anything.
	if (debugwin_break_held(info->machine))
		return true;
	const uint32_t mods = host_key_mods(lparam);
	const bool control = (mods & HOST_KEY_CONTROL) != 0, shift = (mods & HOST_KEY_SHIFT) != 0;
	int command = 0;
	switch (wparam)
	{
		// Without Control these letters give command 0 and the function returns false, which
		// leaves them free to be typed.
		case 'D': command = control ? ID_NEW_DISASM_WND : 0; break;
		case 'L': command = control ? ID_NEW_LOG_WND : 0; break;
		case 'M': command = control ? ID_NEW_MEMORY_WND : 0; break;
		default:
			if (wparam == host_vk_f(3))
				command = shift ? ID_HARD_RESET : ID_SOFT_RESET;
			else if (wparam == host_vk_f(4))
				command = (mods & HOST_KEY_ALT) ? ID_EXIT : 0;
			else if (wparam == host_vk_f(5))
				command = ID_RUN;
			else if (wparam == host_vk_f(6))
				command = ID_NEXT_CPU;
			else if (wparam == host_vk_f(7))
				command = ID_RUN_IRQ;
			else if (wparam == host_vk_f(8))
				command = ID_RUN_VBLANK;
			else if (wparam == host_vk_f(10))
				command = ID_STEP_OVER;
			else if (wparam == host_vk_f(11))
				command = shift ? ID_STEP_OUT : ID_STEP;
			else if (wparam == host_vk_f(12))
				command = ID_RUN_AND_HIDE;
			break;
	}
	if (command == 0)
		return false;
	debugwin_send_command(info, command);
	return true;
}

bool debugwin_global_command(debugwin_info *info, uintptr_t wparam, intptr_t)
{
	// A nonzero high word is a notification from a control, not a menu command, and is left to the
	// frame's own handler.
	if ((wparam >> 16) != 0)
		return false;
	running_machine *machine = info->machine;
	switch (wparam & 0xffff)
	{
		case ID_NEW_MEMORY_WND: debugwin_memory_create(machine); return true;
		case ID_NEW_DISASM_WND: debugwin_disasm_create(machine); return true;
		case ID_NEW_LOG_WND: debugwin_log_create(machine); return true;
		case ID_RUN_AND_HIDE:
			debugwin_set_visible(false);
			debug_cpu_run_to(machine, ~offs_t(0));
			return true;
		case ID_RUN: debug_cpu_run_to(machine, ~offs_t(0)); return true;
		case ID_RUN_VBLANK: debug_cpu_run_to_vblank(machine); return true;
		case ID_RUN_IRQ: debug_cpu_run_to_interrupt(machine, -1); return true;
		case ID_NEXT_CPU: debug_cpu_run_to_next_cpu(machine); return true;
		case ID_STEP: debug_cpu_step(machine, 1); return true;
		case ID_STEP_OVER: debug_cpu_step_over(machine, 1); return true;
		case ID_STEP_OUT: debug_cpu_step_out(machine); return true;
		case ID_HARD_RESET: machine_schedule_hard_reset(machine); return true;
		case ID_SOFT_RESET:
			machine_schedule_soft_reset(machine);
			// Execution is resumed in the same way as by the Run command, so that a stopped
			// machine goes on after the reset is scheduled.
			debug_cpu_run_to(machine, ~offs_t(0));
			return true;
		case ID_EXIT:
			if (info->focuswnd != DEBUGWIN_FOCUS_FRAME)
				debugwin_set_focus(info, info->focuswnd);
			machine_schedule_exit(machine);
			return true;
		default: return false;
	}
}

/* ----- painting ----- */

void debugwin_frame_paint(debugwin_info *info)
{
	// The size may have changed with no message that led to a new layout, so it is checked before
	// the children are drawn at their rectangles.
	relayout_if_resized(info);
	host_rect client;
	host_get_client_rect(info->wnd, &client);
	const int width = client.right - client.left, height = client.bottom - client.top;
	host_canvas canvas = host_canvas_over(info->pixels, width, height);
	const int strip = strip_of(info);

	// the children, in client coordinates below the strip
	host_canvas below = canvas;
	// Shares the pixels of the full canvas but starts strip rows down: a strip of 20 with a pitch
	// of 640 skips 12800 pixels. The children can then use the layout's coordinates unchanged.
	below.pixels = canvas.pixels + size_t(strip) * size_t(canvas.pitch);
	below.height = std::max(0, height - strip);
	below.clip = host_rect{ 0, 0, below.width, below.height };
	host_canvas_fill(&below, below.clip, HOST_COLOR_FACE);
	auto edge = [&](const host_rect &r) {
		host_canvas_sunken_edge(&below, host_rect{ r.left - 3, r.top - 3, r.right + 3, r.bottom + 3 });
	};
	for (debugwin_view_slot &slot : info->view)
		if (slot.exists)
		{
			edge(slot.rect);
			draw_view(slot, &below);
		}
	if (info->has_edit)
	{
		edge(info->editwnd.rect);
		host_editbox_draw(&info->editwnd, &below, &font.cells, info->focus == DEBUGWIN_FOCUS_EDIT);
	}
	if (info->has_combo)
	{
		edge(info->combo.rect);
		host_combo_draw(&info->combo, &below, &font.cells, info->focus == DEBUGWIN_FOCUS_COMBO);
		// The open list is drawn after the other children because it hangs over them, which
		// matches the first test in frame_button_down.
		host_combo_draw_list(&info->combo, &below, &font.cells);
	}
	// Uses the full canvas, since the strip lies above the area the children draw in.
	host_menu_bar_draw(info->wnd, &canvas);
	host_window_present_xrgb(info->wnd, canvas.pixels, width, height, canvas.pitch);
}

/* ----- the frame's messages ----- */

intptr_t debugwin_frame_proc(host_hwnd *wnd, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
	debugwin_info *info = static_cast<debugwin_info *>(host_get_window_data(wnd));
	// Messages that arrive before the record is attached, or after HOST_WM_DESTROY has detached
	// it, are ignored.
	if (info == nullptr)
		return 0;
	switch (message)
	{
		case HOST_WM_PAINT:
			debugwin_frame_paint(info);
			return 0;
		case HOST_WM_SIZING:
		{
			host_rect *r = reinterpret_cast<host_rect *>(lparam);
			// The left and top edges stay and the size is clamped. The inner max makes the minimum
			// win when the limits cross: with a minimum of 200 and a maximum of 150, the width
			// becomes 200.
			r->right = r->left + std::max(info->minwidth, std::min(r->right - r->left, std::max(info->minwidth, info->maxwidth)));
			r->bottom = r->top + std::max(info->minheight, std::min(r->bottom - r->top, std::max(info->minheight, info->maxheight)));
			return 0;
		}
		case HOST_WM_EXITSIZEMOVE:
			relayout_if_resized(info);
			return 0;
		case HOST_WM_CLOSE:
			// Closing the console only hides the debugger windows and lets the machine run, so its
			// text and history are there at the next stop. Other windows are really destroyed.
			if (info == debugwin_console)
			{
				debugwin_set_visible(false);
				debug_cpu_run_to(info->machine, ~offs_t(0));
			}
			else
				debugwin_frame_destroy(info);
			return 0;
		case HOST_WM_DESTROY:
			// The order counts: the frame leaves the list and frees its views while the record is
			// whole, the window loses its pointer to the record, and the menu bar is detached
			// before its menu is destroyed. Deleting the record comes last.
			frame_unlink(info);
			host_set_window_data(wnd, nullptr);
			host_menu_bar_attach(wnd, nullptr, nullptr);
			host_menu_destroy(info->menu);
			delete info;
			return 0;
		case HOST_WM_ACTIVATE:
			// the keyboard comes to the focus window; leaving, the view's cursor goes
			if (wparam != 0 && info->focuswnd != DEBUGWIN_FOCUS_FRAME)
				debugwin_set_focus(info, info->focuswnd);
			else if (wparam == 0)
				debugwin_set_focus(info, DEBUGWIN_FOCUS_FRAME);
			return 0;
		case HOST_WM_INITMENU:
			if (info->update_menu != nullptr)
				(*info->update_menu)(info);
			return 0;
		case HOST_WM_COMMAND:
			if (info->handle_command != nullptr)
				(*info->handle_command)(info, wparam, lparam);
			return 0;
		default:
			break;
	}

	// The menu bar sees keys and pointer messages before the frame does; what it uses must not
	// reach the views or the command line as well.
	if (host_menu_bar_message(wnd, message, wparam, lparam))
		return 0;
	// Brings the rectangles up to date before the pointer is tested against them.
	relayout_if_resized(info);
	const int strip = strip_of(info);
	const int x = host_point_x(lparam), y = host_point_y(lparam) - strip;
	switch (message)
	{
		case HOST_WM_KEYDOWN:
			frame_keydown(info, wparam, lparam);
			return 0;
		case HOST_WM_CHAR:
			frame_char(info, wparam, lparam);
			return 0;
		case HOST_WM_LBUTTONDOWN:
			frame_button_down(info, x, y);
			return 0;
		case HOST_WM_MOUSEMOVE:
			// A slot number of -1 means that no thumb is being dragged, and then moving the
			// pointer does nothing.
			if (info->capture_slot >= 0)
			{
				debugwin_view_slot &slot = info->view[info->capture_slot];
				host_scrollbar &bar = info->capture_vertical ? slot.vscroll : slot.hscroll;
				if (host_scrollbar_drag(&bar, x, y) == HOST_SB_THUMBTRACK)
					view_scroll(slot, info->capture_vertical, HOST_SB_THUMBTRACK, bar.track_pos);
			}
			return 0;
		case HOST_WM_LBUTTONUP:
			if (info->capture_slot >= 0)
			{
				debugwin_view_slot &slot = info->view[info->capture_slot];
				host_scrollbar &bar = info->capture_vertical ? slot.vscroll : slot.hscroll;
				if (host_scrollbar_release(&bar) == HOST_SB_THUMBPOSITION)
					view_scroll(slot, info->capture_vertical, HOST_SB_THUMBPOSITION, 0);
				// Clearing the slot ends the drag, so that later moves no longer scroll; the
				// pointer capture is given back with it.
				info->capture_slot = -1;
				host_capture_pointer(false);
			}
			return 0;
		case HOST_WM_MOUSEWHEEL:
			frame_wheel(info, host_wheel_delta(wparam), x, y);
			return 0;
		default:
			return 0;
	}
}
