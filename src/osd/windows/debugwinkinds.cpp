// debugwinkinds.cpp - the kinds of debugger window: the console, memory
// windows, disassembly windows and error-log windows.
#include "osd/windows/debugwinframe.h"
#include "osd/windows/winutf8.h"

#include "emu/debug/debugcon.h"
#include "emu/debug/debugcpu.h"
#include "emu/debug/debugvw.h"
#include "emu/debug/dvdasm.h"
#include "emu/debug/dvmem.h"
#include "emu/debug/dvregs.h"
#include "emu/driver.h"
#include "emu/machine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Builds the debugger's window kinds on top of the shared frame code: it puts views, an edit box
// and a source selector into a frame, then hooks in the routines that lay it out, answer its
// commands and keys, and take the text entered. Memory and disassembly windows come from one
// creation routine driven by a source_kind table; the console has its own but shares the
// disassembly handlers. Shortcut keys become menu commands sent to the frame, so keyboard and menu
// end in the same handler, and what a handler doesn't know goes on to the global one.
const int vscroll_width = HOST_SCROLLBAR_SIZE;

// The widest register view of the console, in columns.
int32_t console_regs_width;
// The console could not be made: the terminal console serves instead.
bool console_failed;

// The column count comes from flushing the view's pending update, so a call also brings the view
// up to date. The layouts rely on that side effect.
int32_t total_cols(debug_view *view)
{
	int32_t cols, rows;
	debug_view_flush_update(view, &cols, &rows);
	return cols;
}

// Sets the caption only when it differs.
void set_caption(debugwin_info *info, const std::string &title)
{
	// Starts empty, and a failed read of the caption counts as a difference, so the title is then
	// set anyway.
	char current[256] = "";
	if (win_get_window_text_utf8(info->wnd, current, sizeof(current)) < 0 || title != current)
		win_set_window_text_utf8(info->wnd, title.c_str());
}

void set_caption(debugwin_info *info, const char *format, const char *name)
{
	// A longer caption is cut at 255 characters by snprintf.
	char text[256];
	std::snprintf(text, sizeof(text), format, name);
	set_caption(info, std::string(text));
}

// Gives the frame its command line and makes it the child that takes the focus when the frame
// does. A null text leaves the box as host_editbox_init set it up.
void make_edit(debugwin_info *info, const char *text, bool select_all)
{
	info->has_edit = true;
	host_editbox_init(&info->editwnd, DEBUGWIN_MAX_EDIT);
	if (text != nullptr)
		host_editbox_set_text(&info->editwnd, text);
	if (select_all)
		host_editbox_select(&info->editwnd, 0, -1);
	info->focuswnd = DEBUGWIN_FOCUS_EDIT;
}

// Copies the text, cut to what a command line holds, so the caller's string needn't outlive the
// call.
void set_restore_text(debugwin_info *info, const char *text)
{
	std::snprintf(info->edit_defstr, sizeof(info->edit_defstr), "%s", text);
}

// The ideal width of a one-view window: the view's columns and its bar.
void one_view_max_width(debugwin_info *info)
{
	// The 6 is the 3-pixel margin that the layouts leave on each side of the view. With 80 columns
	// of 8 pixels the client width is 646 plus the scroll bar; host_adjust_window_rect then adds
	// the window's borders.
	host_rect r = { 0, 0, vscroll_width + total_cols(info->view[0].view) * debugwin_char_width + 6, 200 };
	host_adjust_window_rect(&r, HOST_WS_OVERLAPPEDWINDOW, false, 0);
	info->maxwidth = r.right - r.left;
}

void place_edit(debugwin_info *info, const host_rect &r)
{
	info->editwnd.rect = r;
}

// Accepts a null space and answers null, so callers can compare the result with a CPU without a
// check of their own.
running_device *space_device(const address_space *space)
{
	return space != nullptr ? space->device : nullptr;
}

// Walks the view's source list for the item whose index is the current one. The result is null
// when no item matches, which callers must handle.
const disasm_subview_item *disasm_source_of(debug_view *view)
{
	const int index = dasm_view_source_index(view);
	for (const disasm_subview_item *item = debug_view_get_disasm_subviews(view); item != nullptr; item = item->next)
		if (item->index == index)
			return item;
	return nullptr;
}

const memory_subview_item *memory_source_of(debug_view *view)
{
	const int index = mem_view_source_index(view);
	for (const memory_subview_item *item = mem_view_sources(view); item != nullptr; item = item->next)
		if (item->index == index)
			return item;
	return nullptr;
}

/* ----- layouts ----- */

void console_layout(debugwin_info *info)
{
	// The returned widths are dropped; the calls are made for the flush, so that both views are
	// current before they are placed.
	total_cols(info->view[0].view);
	total_cols(info->view[2].view);
	const host_rect c = debugwin_client_rect(info);
	const int cw = debugwin_char_width, ch = debugwin_char_height;
	// The register view takes a fixed column on the left, as wide as its widest source, so it
	// doesn't change size when another CPU is chosen.
	host_rect regs = { c.left + 3, c.top + 3, c.left + 3 + console_regs_width * cw + vscroll_width, c.bottom - 3 };
	const int left = regs.right + 6, right = c.right - 3;
	const int e = c.bottom - 3 - (ch + 4);
	const int b = (e - c.top) / 2 - 3;
	debugwin_place_view(info, 0, host_rect{ left, c.top + 3, right, b });
	debugwin_place_view(info, 1, regs);
	debugwin_place_view(info, 2, host_rect{ left, b + 6, right, e - 3 });
	place_edit(info, host_rect{ left, e, right, e + ch + 4 });
}

void one_view_layout(debugwin_info *info)
{
	// Recomputed at each layout because the view's column count can change, for instance when the
	// right-hand column of a disassembly is switched.
	one_view_max_width(info);
	const host_rect c = debugwin_client_rect(info);
	const int ch = debugwin_char_height;
	// The row above the view is split in half between edit box and selector. At a client width of
	// 400, m is 200, the box spans 3 to 197 and the selector 203 to 397.
	const int m = c.left + (c.right - c.left) / 2;
	// The top edge leaves room for that row: with cells 12 high the row ends at 19 and the view
	// starts at 25.
	debugwin_place_view(info, 0, host_rect{ c.left + 3, c.top + ch + 13, c.right - 3, c.bottom - 3 });
	place_edit(info, host_rect{ c.left + 3, c.top + 3, m - 3, c.top + 3 + ch + 4 });
	info->combo.rect = host_rect{ m + 3, c.top + 3, c.right - 3, c.top + 3 + ch + 4 };
}

void log_layout(debugwin_info *info)
{
	one_view_max_width(info);
	const host_rect c = debugwin_client_rect(info);
	debugwin_place_view(info, 0, host_rect{ c.left + 3, c.top + 3, c.right - 3, c.bottom - 3 });
}

/* ----- text submitted ----- */

void console_submit(debugwin_info *info, const char *text)
{
	// An empty line is a shortcut for a single step; any other text is run as a console command.
	if (*text != 0)
		debug_console_execute(info->machine, text, 1);
	else
		debug_cpu_step(info->machine, 1);
	debugwin_edit_set_text(info, "", false);
}

// Ends a submitted expression: the text stays but is selected, so that typing replaces it, and it
// becomes what Escape puts back.
void expression_done(debugwin_info *info, const char *text)
{
	host_editbox_select(&info->editwnd, 0, -1);
	set_restore_text(info, text);
	host_invalidate(info->wnd);
}

void memory_expression(debugwin_info *info, const char *text)
{
	mem_view_set_address_expr(info->view[0].view, text);
	expression_done(info, text);
}

void disasm_expression(debugwin_info *info, const char *text)
{
	dasm_view_set_address_expr(info->view[0].view, text);
	expression_done(info, text);
}

/* ----- memory windows ----- */

bool memory_command(debugwin_info *info, uintptr_t wparam, intptr_t lparam)
{
	debug_view *view = info->view[0].view;
	// The high 16 bits tell a selector notification from a menu choice, whose high bits are zero.
	if ((wparam >> 16) == DEBUGWIN_CBN_SELCHANGE && info->has_combo)
	{
		if (info->combo.selected < 0)
			return debugwin_global_command(info, wparam, lparam);
		// The position in the selector is used directly as the source index, so the fill routine
		// has to list the sources in index order.
		mem_view_choose_source(view, info->combo.selected);
		// The caption is taken from the source the view reports after the change, not from the
		// selector's text.
		if (const memory_subview_item *item = memory_source_of(view))
			set_caption(info, "Memory: %s", dynstr_text(&item->name));
		debugwin_set_focus(info, DEBUGWIN_FOCUS_EDIT);
		return true;
	}
	if ((wparam >> 16) != 0)
		return debugwin_global_command(info, wparam, lparam);
	switch (wparam)
	{
		case ID_1_BYTE_CHUNKS: mem_view_set_chunk_size(view, 1); break;
		case ID_2_BYTE_CHUNKS: mem_view_set_chunk_size(view, 2); break;
		case ID_4_BYTE_CHUNKS: mem_view_set_chunk_size(view, 4); break;
		case ID_8_BYTE_CHUNKS: mem_view_set_chunk_size(view, 8); break;
		case ID_LOGICAL_ADDRESSES: mem_view_set_untranslated(view, false); break;
		case ID_PHYSICAL_ADDRESSES: mem_view_set_untranslated(view, true); break;
		case ID_REVERSE_VIEW: mem_view_set_mirrored(view, !mem_view_mirrored(view)); break;
		case ID_INCREASE_MEM_WIDTH: mem_view_set_row_chunks(view, mem_view_row_chunks(view) + 1); break;
		case ID_DECREASE_MEM_WIDTH: mem_view_set_row_chunks(view, mem_view_row_chunks(view) - 1); break;
		default: return debugwin_global_command(info, wparam, lparam);
	}
	// Reached only by the view-changing commands above, since the default case has already
	// returned. The view's update has to be flushed before the frame is repainted.
	debug_view_flush_pending_updates(info->machine);
	host_invalidate(info->wnd);
	return true;
}

bool memory_key(debugwin_info *info, uintptr_t wparam, intptr_t lparam)
{
	// Ctrl shortcuts are translated to the matching menu command and sent to the frame, so
	// memory_command does the work for both. Other keys, and Ctrl with a letter not listed, fall
	// through to the global keys.
	if (host_key_mods(lparam) & HOST_KEY_CONTROL)
	{
		int command = 0;
		switch (wparam)
		{
			case '1': command = ID_1_BYTE_CHUNKS; break;
			case '2': command = ID_2_BYTE_CHUNKS; break;
			case '4': command = ID_4_BYTE_CHUNKS; break;
			case '8': command = ID_8_BYTE_CHUNKS; break;
			case 'L': command = ID_LOGICAL_ADDRESSES; break;
			case 'Y': command = ID_PHYSICAL_ADDRESSES; break;
			case 'R': command = ID_REVERSE_VIEW; break;
			case 'P': command = ID_INCREASE_MEM_WIDTH; break;
			case 'O': command = ID_DECREASE_MEM_WIDTH; break;
			default: break;
		}
		if (command != 0)
		{
			debugwin_send_command(info, command);
			return true;
		}
	}
	return debugwin_global_key(info, wparam, lparam);
}

// Sets the check marks from the view's own state, so they are right whether a setting came from
// the menu, a shortcut or elsewhere.
void memory_menu_update(debugwin_info *info)
{
	debug_view *view = info->view[0].view;
	const int chunk = mem_view_chunk_size(view);
	host_menu_check(info->menu, ID_1_BYTE_CHUNKS, chunk == 1);
	host_menu_check(info->menu, ID_2_BYTE_CHUNKS, chunk == 2);
	host_menu_check(info->menu, ID_4_BYTE_CHUNKS, chunk == 4);
	host_menu_check(info->menu, ID_8_BYTE_CHUNKS, chunk == 8);
	host_menu_check(info->menu, ID_LOGICAL_ADDRESSES, !mem_view_untranslated(view));
	host_menu_check(info->menu, ID_PHYSICAL_ADDRESSES, mem_view_untranslated(view));
	host_menu_check(info->menu, ID_REVERSE_VIEW, mem_view_mirrored(view));
}

/* ----- disassembly windows and the console ----- */

bool cursor_on_visible_cpu(debugwin_info *info)
{
	// Guards the commands below that act on the cursor's address. They pass a bare address to the
	// console or search the visible CPU's breakpoints, so an address from another CPU's source
	// would hit the wrong one.
	debug_view *view = info->view[0].view;
	const disasm_subview_item *source = disasm_source_of(view);
	return debug_view_cursor_shown(view) && source != nullptr &&
	       space_device(source->space) == debug_cpu_get_visible_cpu(info->machine);
}

bool disasm_command(debugwin_info *info, uintptr_t wparam, intptr_t lparam)
{
	// Slot 0 holds the disassembly in both the console and the disassembly windows, which is why
	// this handler serves both. The console has no selector, so the first branch isn't taken for
	// it.
	debug_view *view = info->view[0].view;
	if ((wparam >> 16) == DEBUGWIN_CBN_SELCHANGE && info->has_combo)
	{
		if (info->combo.selected < 0)
			return debugwin_global_command(info, wparam, lparam);
		dasm_view_choose_source(view, info->combo.selected);
		if (const disasm_subview_item *item = disasm_source_of(view))
			set_caption(info, "Disassembly: %s", dynstr_text(&item->name));
		debugwin_set_focus(info, DEBUGWIN_FOCUS_EDIT);
		return true;
	}
	if ((wparam >> 16) != 0)
		return debugwin_global_command(info, wparam, lparam);
	char command[64];
	switch (wparam)
	{
		case ID_SHOW_RAW:
		case ID_SHOW_ENCRYPTED:
		case ID_SHOW_COMMENTS:
			// Maps the three consecutive command ids to modes 1 to 3: ID_SHOW_ENCRYPTED is 25,
			// giving 25 - 24 + 1 = 2. disasm_menu_update tests for the same numbers, so the ids
			// must stay consecutive and in this order.
			dasm_view_set_right_mode(view, int(wparam) - ID_SHOW_RAW + 1);
			// The new mode can alter the view's width, so the window is laid out again.
			if (info->layout != nullptr)
				(*info->layout)(info);
			break;
		case ID_RUN_TO_CURSOR:
			if (cursor_on_visible_cpu(info))
			{
				// The address is written in hexadecimal without a prefix, for example "go 1F00".
				std::snprintf(command, sizeof(command), "go %X", unsigned(dasm_view_cursor_address(view)));
				debug_console_execute(info->machine, command, 1);
			}
			break;
		case ID_TOGGLE_BREAKPOINT:
			if (cursor_on_visible_cpu(info))
			{
				const offs_t address = dasm_view_cursor_address(view);
				const _debug_cpu_breakpoint *found = nullptr;
				// Looks for a breakpoint at exactly the cursor's address; the first match ends the
				// search. The choice is a toggle: a match is cleared by its number, otherwise a
				// new one is set by address.
				for (const _debug_cpu_breakpoint *bp = debug_cpu_get_data(debug_cpu_get_visible_cpu(info->machine))->breakpoints;
				     bp != nullptr && found == nullptr; bp = bp->next)
					if (bp->address == address)
						found = bp;
				if (found != nullptr)
					std::snprintf(command, sizeof(command), "bpclear 0x%X", unsigned(found->number));
				else
					std::snprintf(command, sizeof(command), "bpset 0x%X", unsigned(address));
				debug_console_execute(info->machine, command, 1);
			}
			break;
		default:
			return debugwin_global_command(info, wparam, lparam);
	}
	debug_view_flush_pending_updates(info->machine);
	host_invalidate(info->wnd);
	return true;
}

bool disasm_key(debugwin_info *info, uintptr_t wparam, intptr_t lparam)
{
	int command = 0;
	// Unlisted Ctrl combinations leave the command at 0. The function-key tests that follow don't
	// look at the modifiers, so they apply with or without Ctrl.
	if (host_key_mods(lparam) & HOST_KEY_CONTROL)
		command = wparam == 'N' ? ID_SHOW_COMMENTS : wparam == 'R' ? ID_SHOW_RAW : wparam == 'E' ? ID_SHOW_ENCRYPTED : 0;
	if (wparam == host_vk_f(4))
		command = ID_RUN_TO_CURSOR;
	else if (wparam == host_vk_f(9))
		command = ID_TOGGLE_BREAKPOINT;
	else if (wparam == HOST_VK_RETURN && debug_view_cursor_shown(info->view[0].view))
		command = ID_STEP;
	// Enter steps only while the disassembly cursor is shown; without it, Enter reaches the global
	// key routine like any other unclaimed key.
	if (command == 0)
		return debugwin_global_key(info, wparam, lparam);
	debugwin_send_command(info, command);
	return true;
}

void disasm_menu_update(debugwin_info *info)
{
	const int mode = dasm_view_right_mode(info->view[0].view);
	host_menu_check(info->menu, ID_SHOW_RAW, mode == 1);
	host_menu_check(info->menu, ID_SHOW_ENCRYPTED, mode == 2);
	host_menu_check(info->menu, ID_SHOW_COMMENTS, mode == 3);
	host_menu_check(info->menu, ID_RUN_TO_CURSOR, false);
	host_menu_check(info->menu, ID_TOGGLE_BREAKPOINT, false);
}

// A frame with its one view, or null. A frame whose view cannot be made
// stays registered as it is, hidden and with the frame's own routines (none
// of them touches a slot without a view); the next wait shows it with the
// other hidden frames, and its close box destroys it.
debugwin_info *view_frame_create(running_machine *machine, const char *title, int type)
{
	// Null covers both failures, but only in the first is there no frame at all, so a caller must
	// not assume that nothing was created.
	debugwin_info *info = debugwin_frame_create(machine, title);
	return info != nullptr && debugwin_view_create(info, 0, type) ? info : nullptr;
}

// Shows a new one-view window: at (100, 100), as wide as its content, 200 high.
void show_one_view(debugwin_info *info)
{
	(*info->layout)(info);
	// Needs the layout call before it, because that is what computes info->maxwidth.
	debugwin_frame_move(info, 100, 100, info->maxwidth, 200, true);
	(*info->layout)(info);
}

} // namespace

/* ----- the console ----- */

void debugwin_console_create(running_machine *machine)
{
	// A failure is remembered, so that later stops don't try to build the window again.
	if (console_failed)
		return;
	debugwin_info *info = debugwin_frame_create(machine, "Debug");
	if (info == nullptr)
	{
		console_failed = true;
		return;
	}
	// Set before the views are made, so the failure path below has to reset it to null once the
	// frame is destroyed.
	debugwin_console = info;
	if (!debugwin_view_create(info, 0, DVT_DISASSEMBLY) || !debugwin_view_create(info, 1, DVT_REGISTERS) ||
	    !debugwin_view_create(info, 2, DVT_CONSOLE))
	{
		// a console without its views is no console: the frame goes, the
		// terminal console serves
		debugwin_frame_destroy(info);
		debugwin_console = nullptr;
		console_failed = true;
		return;
	}
	debugwin_append_popup(info, "Options", debugwin_disasm_options, 6);
	info->handle_command = disasm_command;
	info->handle_key = disasm_key;
	dasm_view_set_address_expr(info->view[0].view, "curpc");
	make_edit(info, nullptr, false);
	info->layout = console_layout;
	info->process_string = console_submit;

	// Tries each register source in turn to find the widest one, then puts the original choice
	// back. console_layout depends on this width, so it must be known before the window is first
	// placed.
	debug_view *regs = info->view[1].view;
	const int original = regs_view_source_index(regs);
	console_regs_width = 0;
	for (const registers_subview_item *item = debug_view_register_sources(regs); item != nullptr; item = item->next)
	{
		regs_view_choose_source(regs, item->index);
		console_regs_width = std::max(console_regs_width, total_cols(regs));
	}
	regs_view_choose_source(regs, original);

	debug_view *dasm = info->view[0].view;
	const int console_cols = total_cols(info->view[2].view);
	const int dasm_original = dasm_view_source_index(dasm);
	const int cw = debugwin_char_width;
	int minwidth = 0, maxwidth = 0;
	for (const disasm_subview_item *item = debug_view_get_disasm_subviews(dasm); item != nullptr; item = item->next)
	{
		dasm_view_choose_source(dasm, item->index);
		const int d = total_cols(dasm);
		// The 112 leaves a little room for the views on the right. The 12 below is the sum of the
		// layout's gaps: 3 at the left, 6 between the columns and 3 at the right.
		minwidth = std::max(minwidth, console_regs_width * cw + vscroll_width + 112);
		maxwidth = std::max(maxwidth, console_regs_width * cw + 2 * vscroll_width + 12 + std::max(d, console_cols) * cw);
	}
	dasm_view_choose_source(dasm, dasm_original);
	host_rect rmin = { 0, 0, minwidth, minwidth }, rmax = { 0, 0, maxwidth, maxwidth };
	host_adjust_window_rect(&rmin, HOST_WS_OVERLAPPEDWINDOW, false, 0);
	host_adjust_window_rect(&rmax, HOST_WS_OVERLAPPEDWINDOW, false, 0);
	info->minwidth = rmin.right - rmin.left;
	info->maxwidth = rmax.right - rmax.left;

	host_monitor_info monitor;
	host_monitor_get_info(1, &monitor);
	const host_rect &work = monitor.work;
	// The window goes to the bottom right corner of the work area, no wider than its content and
	// at most 500 high, less if the work area is smaller.
	const int width = std::min(int(work.right - work.left), info->maxwidth);
	const int height = std::min(int(work.bottom - work.top), 500);
	debugwin_frame_move(info, work.right - width, work.bottom - height, width, height, true);

	// Comes last because it picks the CPU's sources and lays the window out, which needs the
	// views, the register width and the frame's size.
	debugwin_console_set_cpu(debug_cpu_get_visible_cpu(machine));
	debugwin_set_focus(info, DEBUGWIN_FOCUS_EDIT);
}

// Points the disassembly and register views at one CPU and names it in the caption. Does nothing
// until a console exists; a CPU without a matching source leaves the view concerned as it was.
void debugwin_console_set_cpu(running_device *device)
{
	debugwin_info *info = debugwin_console;
	if (info == nullptr)
		return;
	debug_view *dasm = info->view[0].view, *regs = info->view[1].view;
	for (const disasm_subview_item *item = debug_view_get_disasm_subviews(dasm); item != nullptr; item = item->next)
		if (space_device(item->space) == device)
		{
			// A device may own several address spaces; the first in the list wins.
			dasm_view_choose_source(dasm, item->index);
			break;
		}
	for (const registers_subview_item *item = debug_view_register_sources(regs); item != nullptr; item = item->next)
		if (item->device == device)
		{
			regs_view_choose_source(regs, item->index);
			char title[256];
			std::snprintf(title, sizeof(title), "Debug: %s - %s", info->machine->gamedrv->name, dynstr_text(&item->name));
			set_caption(info, std::string(title));
			break;
		}
	console_layout(info);
}

/* ----- memory, disassembly and error-log windows ----- */

namespace {

// What a memory or disassembly window is made of.
struct source_kind
{
	// Doubles as the frame's first title, until a source name is known and the caption format
	// replaces it.
	const char *               title;
	int                        view_type;
	bool (*command)(debugwin_info *, uintptr_t, intptr_t);
	bool (*key)(debugwin_info *, uintptr_t, intptr_t);
	void (*menu_update)(debugwin_info *);
	const debugwin_menu_item * options;
	int                        option_count;
	const char *               expression;
	// Used once at creation, directly on the view; the process routine handles later input and
	// also updates the edit box.
	void (*set_expression)(debug_view *, const char *);
	void (*process)(debugwin_info *, const char *);
	const char *               caption;
	// the selector's items, and the index of the first source of the CPU (-1: none)
	int (*fill)(debugwin_info *, running_device *cpu);
	void (*choose)(debug_view *, int);
	const char *(*current)(debug_view *);
};

int fill_memory(debugwin_info *info, running_device *cpu)
{
	int selection = -1;
	for (const memory_subview_item *item = mem_view_sources(info->view[0].view); item != nullptr; item = item->next)
	{
		info->combo.items.emplace_back(dynstr_text(&item->name));
		// Records the position of the first source of the CPU in the selector, not its index
		// field.
		if (selection < 0 && space_device(item->space) == cpu)
			selection = int(info->combo.items.size()) - 1;
	}
	return selection;
}

int fill_disasm(debugwin_info *info, running_device *cpu)
{
	int selection = -1;
	for (const disasm_subview_item *item = debug_view_get_disasm_subviews(info->view[0].view); item != nullptr;
	     item = item->next)
	{
		info->combo.items.emplace_back(dynstr_text(&item->name));
		if (selection < 0 && space_device(item->space) == cpu)
			selection = int(info->combo.items.size()) - 1;
	}
	return selection;
}

const char *memory_current(debug_view *view)
{
	const memory_subview_item *item = memory_source_of(view);
	return item != nullptr ? dynstr_text(&item->name) : nullptr;
}

const char *disasm_current(debug_view *view)
{
	const disasm_subview_item *item = disasm_source_of(view);
	return item != nullptr ? dynstr_text(&item->name) : nullptr;
}

const source_kind memory_kind = { "Memory", DVT_MEMORY, memory_command, memory_key, memory_menu_update,
	                              debugwin_memory_options, 12, "0", mem_view_set_address_expr, memory_expression,
	                              "Memory: %s", fill_memory, mem_view_choose_source, memory_current };
const source_kind disasm_kind = { "Disassembly", DVT_DISASSEMBLY, disasm_command, disasm_key, disasm_menu_update,
	                              debugwin_disasm_options, 6, "curpc", dasm_view_set_address_expr, disasm_expression,
	                              "Disassembly: %s", fill_disasm, dasm_view_choose_source, disasm_current };

// Creates a window from a table entry. The handlers, selector and layout have to be in place
// before show_one_view, which calls the layout through the frame.
void source_window_create(running_machine *machine, const source_kind &kind)
{
	running_device *cpu = debug_cpu_get_visible_cpu(machine);
	debugwin_info *info = view_frame_create(machine, kind.title, kind.view_type);
	if (info == nullptr)
		return;
	info->handle_command = kind.command;
	info->handle_key = kind.key;
	info->update_menu = kind.menu_update;
	debugwin_append_popup(info, "Options", kind.options, kind.option_count);
	debug_view *view = info->view[0].view;
	(*kind.set_expression)(view, kind.expression);
	set_restore_text(info, kind.expression);
	make_edit(info, kind.expression, true);

	info->has_combo = true;
	host_combo_init(&info->combo);
	// When the CPU has no source of this kind, fill returns -1 and the first entry is chosen
	// instead.
	info->combo.selected = std::max((*kind.fill)(info, cpu), 0);
	(*kind.choose)(view, info->combo.selected);

	info->layout = one_view_layout;
	info->process_string = kind.process;
	// Without a current source the plain title given at creation stays.
	if (const char *name = (*kind.current)(view))
		set_caption(info, kind.caption, name);
	show_one_view(info);
	debugwin_set_focus(info, DEBUGWIN_FOCUS_EDIT);
}

} // namespace

void debugwin_memory_create(running_machine *machine)
{
	source_window_create(machine, memory_kind);
}

void debugwin_disasm_create(running_machine *machine)
{
	source_window_create(machine, disasm_kind);
}

void debugwin_log_create(running_machine *machine)
{
	char title[256];
	std::snprintf(title, sizeof(title), "Errorlog: %s [%s]", machine->gamedrv->description, machine->gamedrv->name);
	debugwin_info *info = view_frame_create(machine, title, DVT_LOG);
	if (info == nullptr)
		return;
	// An error log has neither edit box nor selector and sets no handlers here, so the frame keeps
	// its default command and key routines.
	info->layout = log_layout;
	show_one_view(info);
}

void debugwin_console_reset_for_tests()
{
	console_failed = false;
}
