// The debugger windows without a display, on a machine of three Z80s: the
// frames are host window records whose messages the test sends (keys with
// their modifiers, characters, clicks and the wheel), and whose children,
// views and menus it reads back.
#include "debugwintest.h"
#include "emu/debug/dvdasm.h"
#include "emu/debug/dvmem.h"

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using debugwintest::debugwin_test;
using debugwintest::scan_of;

TEST(DebugWinColors, CellAttributes)
{
	struct row
	{
		uint8_t attrib;
		uint32_t text, back;
	};
	// clang-format off
	const row rows[] = {
		{ 0x00, 0x000000, 0xffffff },
		{ 0x10, 0x000000, 0xe0e0e0 },
		{ 0x02, 0x000000, 0xff8080 },
		{ 0x20, 0x000000, 0xffff00 },
		{ 0x22, 0x000000, 0xffc080 },   // both: orange
		{ 0x32, 0x000000, 0xffc080 },   // later rules win over 0x10
		{ 0x01, 0xff0000, 0xffffff },
		{ 0x05, 0x0000ff, 0xffffff },   // blue instead of red
		{ 0x08, 0x7f7f7f, 0xffffff },   // halved toward white
		{ 0x19, 0xef7070, 0xe0e0e0 },   // red halved toward grey
		{ 0x59, 0x008000, 0xe0e0e0 },   // comments green whatever the rest
	};
	// clang-format on
	for (const row &r : rows)
	{
		uint32_t text, back;
		debugwin_cell_colors(r.attrib, &text, &back);
		EXPECT_EQ(text, r.text) << std::hex << int(r.attrib);
		EXPECT_EQ(back, r.back) << std::hex << int(r.attrib);
	}
}

// The items of a pop-up of a frame's menu bar: commands, 0 for separators.
std::vector<std::pair<uint32_t, std::string>> popup_items(debugwin_info *info, int title)
{
	std::vector<std::pair<uint32_t, std::string>> items;
	host_menu_item_info popup;
	if (!host_menu_get_item(info->menu, title, &popup) || popup.submenu == nullptr)
		return items;
	for (int i = 0; i < host_menu_count(popup.submenu); i++)
	{
		host_menu_item_info item;
		host_menu_get_item(popup.submenu, i, &item);
		items.emplace_back(item.command, item.text);
	}
	return items;
}

using DebugWin = debugwin_test;

TEST_F(DebugWin, MenusOfTheKinds)
{
	start_windows();
	turn(true);
	debugwin_info *console = debugwin_console;
	ASSERT_NE(console, nullptr);
	using items = std::vector<std::pair<uint32_t, std::string>>;
	EXPECT_EQ(popup_items(console, 0),
	          (items{ { 1, "New Memory Window\tCtrl+M" }, { 2, "New Disassembly Window\tCtrl+D" },
	                  { 3, "New Error Log Window\tCtrl+L" }, { 0, "" }, { 4, "Run\tF5" },
	                  { 5, "Run and Hide Debugger\tF12" }, { 8, "Run to Next CPU\tF6" },
	                  { 7, "Run until Next Interrupt on This CPU\tF7" }, { 6, "Run until Next VBLANK\tF8" }, { 0, "" },
	                  { 9, "Step Into\tF11" }, { 10, "Step Over\tF10" }, { 11, "Step Out\tShift+F11" }, { 0, "" },
	                  { 13, "Soft Reset\tF3" }, { 12, "Hard Reset\tShift+F3" }, { 14, "Exit" } }));
	const items dasm_options = { { 28, "Set breakpoint at cursor\tF9" }, { 27, "Run to cursor\tF4" }, { 0, "" },
	                             { 24, "Raw opcodes\tCtrl+R" }, { 25, "Encrypted opcodes\tCtrl+E" },
	                             { 26, "Comments\tCtrl+N" } };
	EXPECT_EQ(popup_items(console, 1), dasm_options);
	debugwin_memory_create(machine);
	EXPECT_EQ(popup_items(newest(), 1),
	          (items{ { 15, "1-byte chunks\tCtrl+1" }, { 16, "2-byte chunks\tCtrl+2" }, { 17, "4-byte chunks\tCtrl+4" },
	                  { 18, "8-byte chunks\tCtrl+8" }, { 0, "" }, { 19, "Logical Addresses\tCtrl+L" },
	                  { 20, "Physical Addresses\tCtrl+Y" }, { 0, "" }, { 21, "Reverse View\tCtrl+R" }, { 0, "" },
	                  { 22, "Increase bytes per line\tCtrl+P" }, { 23, "Decrease bytes per line\tCtrl+O" } }));
	debugwin_disasm_create(machine);
	EXPECT_EQ(popup_items(newest(), 1), dasm_options);
	debugwin_log_create(machine);
	EXPECT_EQ(host_menu_count(newest()->menu), 1);
}

// The console on the first stop: three views and the command line laid out
// as the layout says, in the bottom-right corner of the work area (the
// headless monitor is 640 x 480), its caption naming the CPU.
TEST_F(DebugWin, ConsoleLayoutPlacementAndCaption)
{
	start_windows();
	turn(true);
	debugwin_info *info = debugwin_console;
	ASSERT_NE(info, nullptr);
	EXPECT_EQ(frame_count(), 1);
	EXPECT_TRUE(info->view[0].exists && info->view[1].exists && info->view[2].exists);
	EXPECT_EQ(info->focus, DEBUGWIN_FOCUS_EDIT);
	EXPECT_EQ(caption(info), "Debug: dbgwin3 - " + std::string(dynstr_text(&debug_view_register_sources(info->view[1].view)->name)));

	host_rect r;
	host_get_window_rect(info->wnd, &r);
	const int width = std::min(640, info->maxwidth);
	EXPECT_EQ(r.right, 640);
	EXPECT_EQ(r.bottom, 480);
	EXPECT_EQ(r.right - r.left, width);
	EXPECT_EQ(r.bottom - r.top, 480);
	EXPECT_GT(info->minwidth, 112);

	const host_rect c = debugwin_client_rect(info);
	const int cw = debugwin_char_width, ch = debugwin_char_height;
	const host_rect regs = info->view[1].rect;
	EXPECT_EQ(regs.left, 3);
	EXPECT_EQ(regs.top, 3);
	EXPECT_EQ(regs.bottom, c.bottom - 3);
	int32_t regcols, regrows;
	debug_view_flush_update(info->view[1].view, &regcols, &regrows);
	EXPECT_GE(regs.right - regs.left, regcols * cw + HOST_SCROLLBAR_SIZE);
	const int e = c.bottom - 3 - (ch + 4), b = e / 2 - 3;
	EXPECT_EQ(info->view[0].rect.left, regs.right + 6);
	EXPECT_EQ(info->view[0].rect.right, c.right - 3);
	EXPECT_EQ(info->view[0].rect.bottom, b);
	EXPECT_EQ(info->view[2].rect.top, b + 6);
	EXPECT_EQ(info->view[2].rect.bottom, e - 3);
	EXPECT_EQ(info->editwnd.rect.top, e);
	EXPECT_EQ(info->editwnd.rect.bottom, e + ch + 4);

	// a turn with nothing to do leaves nothing queued: the stopped loop waits
	turn();
	host_msg msg;
	ASSERT_FALSE(host_peek_message(&msg, false));
	host_post_thread_message(host_thread_id(), HOST_WM_USER, 0, 0);
	osd_debugger_wait(cpu, false);
	EXPECT_FALSE(host_peek_message(&msg, false)) << std::hex << msg.message;

	// another CPU stops: the caption follows, set only when it changes
	machine->debugcpu_data->visible_cpu = harness().device("subcpu");
	turn(false, harness().device("subcpu"));
	EXPECT_NE(caption(info).find("subcpu"), std::string::npos) << caption(info);
	EXPECT_EQ(dasm_view_source_index(info->view[0].view), 1);
}

TEST_F(DebugWin, ConsoleWithoutViewsIsDroppedForTheTerminal)
{
	start_windows(false);
	int fds[2];
	ASSERT_EQ(pipe(fds), 0);
	FILE *output = std::tmpfile();
	debugwin_terminal_set_streams(fds[0], output, 0);
	osd_debugger_wait(cpu, true);
	EXPECT_EQ(debugwin_console, nullptr);
	EXPECT_EQ(debugwin_list, nullptr);
	// and it is not tried again at every turn
	osd_debugger_wait(cpu, false);
	EXPECT_EQ(debugwin_list, nullptr);
	debug_console_set_output_listener(nullptr);
	close(fds[0]);
	close(fds[1]);
	std::fclose(output);
}

// Scroll bars appear as the content needs them; scrolling is clamped; the
// wheel steps |delta| / 120 lines over a view and nothing over the edit box.
// Memory, disassembly and error-log windows whose view cannot be made: each
// frame stays, hidden, without a view, takes keys, clicks, commands, sizing
// and painting, is shown at the next wait and closes.
TEST_F(DebugWin, WindowsWhoseViewFailsStayAsFramesAndShowAtTheNextWait)
{
	start_windows();
	turn(true);
	debugwin_info *const console = debugwin_console;
	_debugvw_private *const views = machine->debugvw_data;
	machine->debugvw_data = nullptr;   // no view can be made
	debugwin_memory_create(machine);
	debugwin_disasm_create(machine);
	debugwin_log_create(machine);
	machine->debugvw_data = views;

	std::vector<debugwin_info *> frames;
	for (debugwin_info *info = debugwin_list; info != console; info = info->next)
		frames.push_back(info);
	ASSERT_EQ(frames.size(), 3u);
	for (debugwin_info *info : frames)
	{
		SCOPED_TRACE(caption(info));
		EXPECT_FALSE(info->view[0].exists);
		EXPECT_EQ(info->view[0].view, nullptr);
		EXPECT_FALSE(host_is_window_visible(info->wnd));
		for (uint32_t vk : { uint32_t(HOST_VK_PRIOR), uint32_t(HOST_VK_DOWN), uint32_t(HOST_VK_TAB) })
			key(info, vk);
		key(info, '1', HOST_KEY_CONTROL);
		chr(info, 'a', 0x1000 + 'a');
		for (uintptr_t command = 15; command <= 28; command++)
			host_send_message(info->wnd, HOST_WM_COMMAND, command, 0);
		host_send_message(info->wnd, HOST_WM_INITMENU, 0, 0);
		host_rect proposed = { 10, 10, 300, 300 };
		host_send_message(info->wnd, HOST_WM_SIZING, 8, reinterpret_cast<intptr_t>(&proposed));
		click(info, 20, 20);
		host_send_message(info->wnd, HOST_WM_PAINT, 0, 0);
		drain();
	}
	turn();
	for (debugwin_info *info : frames)
		EXPECT_TRUE(host_is_window_visible(info->wnd)) << caption(info);
	for (debugwin_info *info : frames)
		host_send_message(info->wnd, HOST_WM_CLOSE, 0, 0);
	drain();
	EXPECT_EQ(debugwin_list, console);
}

TEST_F(DebugWin, ViewScrollBarsAndTheWheel)
{
	start_windows();
	turn(true);
	debugwin_memory_create(machine);
	debugwin_info *info = newest();
	debugwin_view_slot &slot = info->view[0];
	int32_t cols, rows;
	debug_view_flush_update(slot.view, &cols, &rows);
	ASSERT_GT(rows, 100);
	const int cw = debugwin_char_width, ch = debugwin_char_height, bar = HOST_SCROLLBAR_SIZE;

	struct row
	{
		debugwin_view_slot *slot;
		int width, height;
		bool hbar, vbar;
	};
	// the log view holds few rows; the memory view 4,096
	debugwin_log_create(machine);
	debugwin_view_slot &log = newest()->view[0];
	int32_t logcols, logrows;
	debug_view_flush_update(log.view, &logcols, &logrows);
	const row rows_table[] = {
		{ &log, logcols * cw, (logrows + 1) * ch, false, false },       // it fits
		{ &log, logcols * cw - 1, (logrows + 1) * ch + bar, true, false },   // a column short: the bar below
		{ &slot, cols * cw + bar, 10 * ch, false, true },        // fits across beside its bar
		{ &slot, cols * cw - 1, 10 * ch, true, true },           // a column short and rows hidden: both
		// short only once the vertical bar takes its room: the horizontal
		// decision, made first, stands
		{ &slot, cols * cw + bar - 1, 10 * ch, false, true },
	};
	for (const row &r : rows_table)
	{
		debugwin_place_view(r.slot->owner, 0, host_rect{ 3, 30, 3 + r.width, 30 + r.height });
		EXPECT_EQ(r.slot->hscroll.visible, r.hbar) << r.width << "x" << r.height;
		EXPECT_EQ(r.slot->vscroll.visible, r.vbar) << r.width << "x" << r.height;
	}

	// the view as placed: 10 rows
	debugwin_place_view(info, 0, host_rect{ 3, 30, 3 + cols * cw + bar, 30 + 10 * ch });
	int32_t left, top;
	wheel(info, -240, 10, 40);
	debug_view_scroll_position(slot.view, &left, &top);
	EXPECT_EQ(top, 2);
	wheel(info, 120, 10, 40);
	debug_view_scroll_position(slot.view, &left, &top);
	EXPECT_EQ(top, 1);
	wheel(info, -359, 10, 40);   // two notches, truncated
	debug_view_scroll_position(slot.view, &left, &top);
	EXPECT_EQ(top, 3);
	// over the edit box: nothing
	wheel(info, 240, info->editwnd.rect.left + 2, info->editwnd.rect.top + 2);
	debug_view_scroll_position(slot.view, &left, &top);
	EXPECT_EQ(top, 3);
	// up past the start stops at 0; a click at the bar's bottom arrow steps down
	wheel(info, 1200, 10, 40);
	debug_view_scroll_position(slot.view, &left, &top);
	EXPECT_EQ(top, 0);
	click(info, slot.vscroll.rect.left + 2, slot.vscroll.rect.bottom - 2);
	debug_view_scroll_position(slot.view, &left, &top);
	EXPECT_EQ(top, 1);
	// the bottom of the track pages down by a page less one
	int start, length;
	host_scrollbar_thumb(&slot.vscroll, &start, &length);
	click(info, slot.vscroll.rect.left + 2, slot.vscroll.rect.top + start + length + 2);
	debug_view_scroll_position(slot.view, &left, &top);
	EXPECT_EQ(top, 1 + (slot.vscroll.page - 1));
	// dragging the thumb to the bottom of the track: the last page
	host_scrollbar_thumb(&slot.vscroll, &start, &length);
	const int strip = host_menu_bar_height(info->wnd), x = slot.vscroll.rect.left + 4;
	host_send_message(info->wnd, HOST_WM_LBUTTONDOWN, 0, host_make_point(x, slot.vscroll.rect.top + start + 1 + strip));
	host_send_message(info->wnd, HOST_WM_MOUSEMOVE, 0, host_make_point(x, slot.vscroll.rect.bottom + 50 + strip));
	debug_view_scroll_position(slot.view, &left, &top);
	EXPECT_EQ(top, rows - slot.vscroll.page);
	host_send_message(info->wnd, HOST_WM_LBUTTONUP, 0, host_make_point(x, slot.vscroll.rect.bottom + 50 + strip));
	debug_view_scroll_position(slot.view, &left, &top);
	EXPECT_EQ(top, rows - slot.vscroll.page);
	EXPECT_EQ(info->capture_slot, -1);
	// SB_BOTTOM's position shows the last page; nothing passes it
	EXPECT_EQ(host_scroll_request(&slot.vscroll, HOST_SB_BOTTOM, 0), rows - slot.vscroll.page);
	EXPECT_EQ(host_scroll_request(&slot.vscroll, HOST_SB_THUMBTRACK, rows + 50), rows - slot.vscroll.page);
	EXPECT_EQ(host_scroll_request(&slot.vscroll, HOST_SB_THUMBTRACK, -5), 0);
}

// A view with fewer rows than it shows cannot scroll.
TEST(DebugWinScroll, ShortContentCannotScroll)
{
	host_scrollbar bar = {};
	host_scrollbar_set(&bar, 0, 4, 10, 3);
	EXPECT_EQ(bar.pos, 0);
	for (int request : { HOST_SB_LINEDOWN, HOST_SB_PAGEDOWN, HOST_SB_BOTTOM })
		EXPECT_EQ(host_scroll_request(&bar, request, 0), 0);
}

// The command line: a 255-character limit, a history of 20 distinct
// entries (newest first on Up, wrapping), and Escape putting back the
// restore text.
TEST_F(DebugWin, EditBoxHistoryLimitAndEscape)
{
	start_windows();
	turn(true);
	debugwin_memory_create(machine);
	debugwin_info *info = newest();
	EXPECT_EQ(edit_text(info), "0");
	EXPECT_TRUE(host_editbox_all_selected(&info->editwnd));
	EXPECT_EQ(caption(info), "Memory: " + std::string(dynstr_text(&mem_view_sources(info->view[0].view)->name)));

	// typing replaces the selection; Enter submits and keeps the restore text
	type(info, "10");
	enter(info);
	EXPECT_STREQ(mem_view_address_expr(info->view[0].view), "10");
	EXPECT_STREQ(info->edit_defstr, "10");
	type(info, "20");
	enter(info);
	type(info, "20");
	enter(info);   // the same again: one entry
	EXPECT_EQ(info->history_count, 2);
	type(info, "30");
	enter(info);
	std::vector<std::string> seen;
	for (int i = 0; i < 4; i++)
	{
		key(info, HOST_VK_UP);
		seen.push_back(edit_text(info));
	}
	EXPECT_EQ(seen, (std::vector<std::string>{ "30", "20", "10", "30" }));
	key(info, HOST_VK_DOWN);
	EXPECT_EQ(edit_text(info), "10");

	// Escape restores; in an empty box it leaves it empty
	EXPECT_STREQ(info->edit_defstr, "30");
	chr(info, 27, 0x3000);
	EXPECT_EQ(edit_text(info), "30");
	host_editbox_set_text(&info->editwnd, "");
	chr(info, 27, 0x3001);
	EXPECT_EQ(edit_text(info), "");

	// the 21st distinct entry drops the oldest
	for (int i = 0; i < 20; i++)
	{
		type(info, std::to_string(100 + i));
		enter(info);
	}
	EXPECT_EQ(info->history_count, 20);
	EXPECT_EQ(std::u32string(info->history[0].begin(), info->history[0].end()), U"119");
	EXPECT_EQ(std::u32string(info->history[19].begin(), info->history[19].end()), U"100");

	// 255 characters at the most; 127 is never inserted, 8 deletes
	host_editbox_set_text(&info->editwnd, "");
	type(info, std::string(300, '1'));
	EXPECT_EQ(edit_text(info).size(), 255u);
	chr(info, 8, 0x4000);
	chr(info, 127, 0x4001);
	EXPECT_EQ(edit_text(info), std::string(254, '1'));
}

// Keys a key routine takes swallow their character; the navigation keys and
// characters reach a view that has the cursor; Tab and Shift+Tab walk the
// views that take a cursor and the edit box.
TEST_F(DebugWin, KeysCharactersAndFocus)
{
	start_windows();
	turn(true);
	debugwin_info *console = debugwin_console;

	// Ctrl+D opens a disassembly window; its character is not typed
	key(console, 'D', HOST_KEY_CONTROL);
	EXPECT_EQ(frame_count(), 2);
	chr(console, 4, scan_of('D'));
	EXPECT_EQ(edit_text(console), "");
	// plain D is no command: the character is typed
	key(console, 'D');
	chr(console, 'd', scan_of('D'));
	EXPECT_EQ(edit_text(console), "d");

	// Page Down and Page Up in the edit box page the first view
	int32_t left, top;
	key(console, HOST_VK_NEXT);
	debug_view_scroll_position(console->view[0].view, &left, &top);
	const int32_t paged = top;
	EXPECT_GT(paged, 0);
	EXPECT_EQ(console->focus, DEBUGWIN_FOCUS_EDIT);
	key(console, HOST_VK_PRIOR);
	debug_view_scroll_position(console->view[0].view, &left, &top);
	EXPECT_EQ(top, 0);

	// Shift+Tab from the edit box lands on the first view that takes a cursor,
	// as Tab does; Tab from the last such view returns to the edit box
	key(console, HOST_VK_TAB, HOST_KEY_SHIFT);
	EXPECT_EQ(console->focus, 0);
	EXPECT_TRUE(debug_view_cursor_shown(console->view[0].view));
	key(console, HOST_VK_TAB);
	EXPECT_EQ(console->focus, DEBUGWIN_FOCUS_EDIT);
	EXPECT_FALSE(debug_view_cursor_shown(console->view[0].view));
	key(console, HOST_VK_TAB);
	EXPECT_EQ(console->focus, 0);
	// Escape in a view gives the focus back to the edit box
	key(console, HOST_VK_ESCAPE);
	EXPECT_EQ(console->focus, DEBUGWIN_FOCUS_EDIT);
	// the keyboard going to another window takes the view's cursor with it;
	// coming back, it lands in the edit box
	key(console, HOST_VK_TAB);
	host_send_message(console->wnd, HOST_WM_ACTIVATE, 0, 0);
	EXPECT_FALSE(debug_view_cursor_shown(console->view[0].view));
	EXPECT_EQ(console->focus, DEBUGWIN_FOCUS_FRAME);
	host_send_message(console->wnd, HOST_WM_ACTIVATE, 1, 0);
	EXPECT_EQ(console->focus, DEBUGWIN_FOCUS_EDIT);

	// a digit typed in a memory view with the cursor writes memory
	debugwin_memory_create(machine);
	debugwin_info *memory = newest();
	click(memory, memory->view[0].rect.left + 10 * debugwin_char_width + 2, memory->view[0].rect.top + 2);
	ASSERT_EQ(memory->focus, 0);
	load(0x0000, { 0x00, 0x00 });
	int32_t col, row;
	debug_view_cursor_at(memory->view[0].view, &col, &row);
	chr(memory, '5', 0x5000);
	EXPECT_NE(peek(0x0000) | peek(0x0001), 0) << "cursor at " << col << "," << row;
	// "m" is no digit: nothing changes, and nothing breaks
	const uint8_t before = peek(0x0000);
	chr(memory, 'm', 0x5001);
	EXPECT_EQ(peek(0x0000), before);
}

// The window kinds on three CPUs: selectors, captions, and the keys and
// commands of each kind.
TEST_F(DebugWin, DisassemblyWindowFollowsTheVisibleCpu)
{
	start_windows();
	turn(true);
	running_device *sub = harness().device("subcpu");
	machine->debugcpu_data->visible_cpu = sub;
	debugwin_disasm_create(machine);
	debugwin_info *info = newest();
	ASSERT_TRUE(info->has_combo);
	EXPECT_EQ(info->combo.items.size(), 3u);
	EXPECT_EQ(info->combo.selected, 1);
	EXPECT_EQ(caption(info), "Disassembly: " + info->combo.items[1]);
	EXPECT_EQ(edit_text(info), "curpc");

	// choosing another CPU in the selector: caption, and the focus to the edit box
	info->focus = DEBUGWIN_FOCUS_COMBO;
	const host_rect box = info->combo.rect;
	click(info, box.left + 2, box.top + 2);
	ASSERT_TRUE(info->combo.open);
	const host_font cells = { debugwin_char_width, debugwin_char_height, nullptr, nullptr };
	const host_rect list = host_combo_list_rect(&info->combo, &cells);
	click(info, list.left + 4, list.top + 1 + 2 * (debugwin_char_height + 2) + 2);
	EXPECT_EQ(info->combo.selected, 2);
	EXPECT_EQ(dasm_view_source_index(info->view[0].view), 2);
	EXPECT_EQ(caption(info), "Disassembly: " + info->combo.items[2]);
	EXPECT_EQ(info->focus, DEBUGWIN_FOCUS_EDIT);

	// a memory window with no source of the visible CPU selects the first
	machine->debugcpu_data->visible_cpu = nullptr;
	debugwin_memory_create(machine);
	EXPECT_EQ(newest()->combo.selected, 0);
	machine->debugcpu_data->visible_cpu = sub;
	debugwin_memory_create(machine);
	const memory_subview_item *chosen = mem_view_sources(newest()->view[0].view);
	for (int i = 0; i < newest()->combo.selected; i++)
		chosen = chosen->next;
	EXPECT_EQ(chosen->space->device, sub);
}

TEST_F(DebugWin, BreakpointsAndRunToCursorFromTheDisassembly)
{
	start_windows();
	turn(true);
	debugwin_disasm_create(machine);
	debugwin_info *info = newest();
	debug_view *view = info->view[0].view;

	// no visible cursor (focus in the edit box): F4 and F9 do nothing
	key(info, host_vk_f(9));
	key(info, host_vk_f(4));
	EXPECT_EQ(echoed(), std::vector<std::string>{});

	// on the first row: F9 sets, F9 again clears by the breakpoint's index
	click(info, info->view[0].rect.left + 2, info->view[0].rect.top + 2);
	ASSERT_TRUE(debug_view_cursor_shown(view));
	const offs_t address = dasm_view_cursor_address(view);
	char set[32], go[32];
	std::snprintf(set, sizeof(set), "bpset 0x%X", unsigned(address));
	std::snprintf(go, sizeof(go), "go %X", unsigned(address));
	key(info, host_vk_f(9));
	ASSERT_NE(info->view[0].view, nullptr);
	const _debug_cpu_breakpoint *bp = debug_cpu_get_data(cpu)->breakpoints;
	ASSERT_NE(bp, nullptr);
	EXPECT_EQ(bp->address, address);
	const int number = bp->number;
	key(info, host_vk_f(9), HOST_KEY_CONTROL);
	char clear[32];
	std::snprintf(clear, sizeof(clear), "bpclear 0x%X", unsigned(number));
	EXPECT_EQ(debug_cpu_get_data(cpu)->breakpoints, nullptr);
	key(info, host_vk_f(4));
	EXPECT_EQ(echoed(), (std::vector<std::string>{ set, clear, go }));

	// a window showing another CPU than the visible one: nothing
	debug_cpu_run_to(machine, ~offs_t(0));
	machine->debugcpu_data->visible_cpu = cpu;
	dasm_view_choose_source(view, 2);
	key(info, host_vk_f(9));
	key(info, host_vk_f(4));
	EXPECT_EQ(echoed().size(), 3u);
	EXPECT_EQ(debug_cpu_get_data(harness().device("audiocpu"))->breakpoints, nullptr);
}

TEST_F(DebugWin, EnterStepsAndAnEmptyCommandLineSteps)
{
	start_windows();
	turn(true);
	debugwin_info *console = debugwin_console;
	// Enter in the edit box: an empty line steps one instruction
	info->steps_left = 0;
	enter(console);
	EXPECT_EQ(info->steps_left, 1);
	// Enter with the disassembly view focused steps too
	debug_cpu_run_to(machine, ~offs_t(0));
	info->steps_left = 0;
	key(console, HOST_VK_TAB);
	ASSERT_EQ(console->focus, 0);
	key(console, HOST_VK_RETURN);
	EXPECT_EQ(info->steps_left, 1);
	// a command is run with its echo, and the line emptied
	key(console, HOST_VK_ESCAPE);
	type(console, "print 1+1");
	enter(console);
	ASSERT_FALSE(echoed().empty());
	EXPECT_EQ(echoed().back(), "print 1+1");
	EXPECT_EQ(edit_text(console), "");
}

// Ctrl+R and Ctrl+L mean one thing in a memory window and another in a
// disassembly window or the console; the Options items are checked by the
// view's state when the menu opens.
TEST_F(DebugWin, ControlKeysByKindAndMenuChecks)
{
	start_windows();
	turn(true);
	debugwin_info *console = debugwin_console;
	debugwin_memory_create(machine);
	debugwin_info *memory = newest();
	debug_view *mem = memory->view[0].view;

	const bool reversed = mem_view_mirrored(mem);
	key(memory, 'R', HOST_KEY_CONTROL);
	EXPECT_NE(mem_view_mirrored(mem), reversed);
	key(memory, 'Y', HOST_KEY_CONTROL);
	EXPECT_TRUE(mem_view_untranslated(mem));
	key(memory, 'L', HOST_KEY_CONTROL);   // logical addresses, no new window
	EXPECT_FALSE(mem_view_untranslated(mem));
	EXPECT_EQ(frame_count(), 2);
	key(memory, '4', HOST_KEY_CONTROL);
	EXPECT_EQ(mem_view_chunk_size(mem), 4);
	const int chunks = mem_view_row_chunks(mem);
	key(memory, 'P', HOST_KEY_CONTROL);
	EXPECT_EQ(mem_view_row_chunks(mem), chunks + 1);
	key(memory, 'O', HOST_KEY_CONTROL);
	key(memory, 'O', HOST_KEY_CONTROL);
	EXPECT_EQ(mem_view_row_chunks(mem), chunks - 1);
	host_send_message(memory->wnd, HOST_WM_INITMENU, 0, 0);
	struct check
	{
		uint32_t command;
		bool checked;
	};
	for (const check &c : { check{ 15, false }, check{ 17, true }, check{ 19, true }, check{ 20, false },
	                        check{ 21, !reversed } })
		EXPECT_EQ((host_menu_state(memory->menu, c.command) & HOST_MF_CHECKED) != 0, c.checked) << c.command;

	// in the console: Ctrl+E then Ctrl+R choose the right column, which the
	// layout follows at once; Ctrl+L opens an error-log window
	debug_view *dasm = console->view[0].view;
	key(console, 'N', HOST_KEY_CONTROL);
	EXPECT_EQ(dasm_view_right_mode(dasm), 3);
	key(console, 'R', HOST_KEY_CONTROL);
	EXPECT_EQ(dasm_view_right_mode(dasm), 1);
	key(console, 'L', HOST_KEY_CONTROL);
	EXPECT_EQ(frame_count(), 3);
	EXPECT_EQ(caption(newest()), "Errorlog: dbgwin3 [dbgwin3]");

	// a disassembly window's maximum width follows its right column at once
	debugwin_disasm_create(machine);
	debugwin_info *disasm = newest();
	key(disasm, 'R', HOST_KEY_CONTROL);
	const int raw = disasm->maxwidth;
	key(disasm, 'N', HOST_KEY_CONTROL);
	EXPECT_NE(disasm->maxwidth, raw);
	host_send_message(disasm->wnd, HOST_WM_INITMENU, 0, 0);
	EXPECT_TRUE(host_menu_state(disasm->menu, ID_SHOW_COMMENTS) & HOST_MF_CHECKED);
	EXPECT_FALSE(host_menu_state(disasm->menu, ID_SHOW_RAW) & HOST_MF_CHECKED);
}

// The wait loop: Alt+F4 closes a memory window but only hides the console
// and resumes; F10 reaches the key routines as a plain key.
TEST_F(DebugWin, SystemKeysInTheWaitLoop)
{
	start_windows();
	turn(true);
	debugwin_info *console = debugwin_console;
	debugwin_memory_create(machine);
	debugwin_info *memory = newest();
	host_post_message(memory->wnd, HOST_WM_SYSKEYDOWN, host_vk_f(4), host_make_key_data(1, HOST_KEY_ALT));
	turns_until_idle();
	EXPECT_EQ(frame_count(), 1);

	info->steps_left = 0;
	host_post_message(console->wnd, HOST_WM_SYSKEYDOWN, host_vk_f(10), host_make_key_data(2, 0));
	turns_until_idle();
	EXPECT_EQ(info->steps_left, 1);   // step over one
	// other system keys are dropped
	host_post_message(console->wnd, HOST_WM_SYSKEYDOWN, 'M', host_make_key_data(3, HOST_KEY_ALT));
	turns_until_idle();
	EXPECT_EQ(frame_count(), 1);

	// (the next turn would show it again: the machine runs instead)
	host_post_message(console->wnd, HOST_WM_SYSKEYDOWN, host_vk_f(4), host_make_key_data(1, HOST_KEY_ALT));
	host_msg msg;
	while (host_is_window_visible(console->wnd) && host_peek_message(&msg, false))
		osd_debugger_wait(cpu, false);
	EXPECT_EQ(frame_count(), 1);
	EXPECT_FALSE(host_is_window_visible(console->wnd));
	EXPECT_FALSE(debug_cpu_stopped(machine));
}

// A frame never sizes below 200 x 200, nor past its maximum width.
TEST_F(DebugWin, SizingLimits)
{
	start_windows();
	turn(true);
	debugwin_log_create(machine);
	debugwin_info *info = newest();
	struct row
	{
		int width, height, want_width, want_height;
	};
	const row rows[] = {
		{ 50, 10, 200, 200 },
		{ 250, 300, std::min(250, info->maxwidth), 300 },
		{ 5000, 5000, std::max(200, info->maxwidth), info->maxheight },
	};
	for (const row &r : rows)
	{
		host_rect proposed = { 10, 10, 10 + r.width, 10 + r.height };
		host_send_message(info->wnd, HOST_WM_SIZING, 8, reinterpret_cast<intptr_t>(&proposed));
		EXPECT_EQ(proposed.right - proposed.left, r.want_width) << r.width;
		EXPECT_EQ(proposed.bottom - proposed.top, r.want_height) << r.height;
	}
}

// The Debug menu's keys, on a frame whose own command routine records what
// they send.
std::vector<uintptr_t> recorded;
bool record_command(debugwin_info *, uintptr_t wparam, intptr_t)
{
	recorded.push_back(wparam);
	return true;
}

TEST_F(DebugWin, DebugMenuKeys)
{
	start_windows();
	turn(true);
	debugwin_info *info = debugwin_frame_create(machine, "keys");
	ASSERT_NE(info, nullptr);
	info->handle_command = record_command;
	struct row
	{
		uint32_t key, mods;
		int command;   // 0: not a Debug key
	};
	// clang-format off
	const row rows[] = {
		{ 'D', HOST_KEY_CONTROL, 2 },  { 'L', HOST_KEY_CONTROL, 3 },  { 'M', HOST_KEY_CONTROL, 1 },
		{ 'D', 0, 0 },                 { 'L', 0, 0 },                 { 'M', HOST_KEY_SHIFT, 0 },
		{ host_vk_f(3), 0, 13 },       { host_vk_f(3), HOST_KEY_SHIFT, 12 },
		{ host_vk_f(4), HOST_KEY_ALT, 14 }, { host_vk_f(4), 0, 0 },
		{ host_vk_f(5), 0, 4 },        { host_vk_f(6), 0, 8 },        { host_vk_f(7), 0, 7 },
		{ host_vk_f(8), 0, 6 },        { host_vk_f(9), 0, 0 },        { host_vk_f(10), 0, 10 },
		{ host_vk_f(11), 0, 9 },       { host_vk_f(11), HOST_KEY_SHIFT, 11 }, { host_vk_f(12), 0, 5 },
	};
	// clang-format on
	for (const row &r : rows)
	{
		recorded.clear();
		key(info, r.key, r.mods);
		EXPECT_EQ(recorded, r.command != 0 ? std::vector<uintptr_t>{ uintptr_t(r.command) } : std::vector<uintptr_t>{})
		    << std::hex << r.key << " " << r.mods;
	}

	// the commands: 1-3 open windows, 9-11 step, 14 exits; only menu words count
	info->handle_command = debugwin_global_command;
	EXPECT_FALSE(debugwin_global_command(info, (uintptr_t(1) << 16) | 1, 0));
	EXPECT_FALSE(debugwin_global_command(info, 15, 0));
	const int frames = frame_count();
	for (int command : { 1, 2, 3 })
		EXPECT_TRUE(debugwin_global_command(info, uintptr_t(command), 0));
	EXPECT_EQ(frame_count(), frames + 3);
	this->info->steps_left = 0;
	EXPECT_TRUE(debugwin_global_command(info, ID_STEP, 0));
	EXPECT_EQ(this->info->steps_left, 1);
	EXPECT_TRUE(debugwin_global_command(info, ID_EXIT, 0));
	EXPECT_TRUE(machine_scheduled_event_pending(machine));
}

// The machine's exit frees the debugger's views before the window layer
// closes the windows; closing them then touches none of them.
TEST_F(DebugWin, ShutdownAfterTheViewsAreGone)
{
	start_windows();
	turn(true);
	debugwin_memory_create(machine);
	debug_view_teardown(machine);
	EXPECT_EQ(machine->debugvw_data->viewlist, nullptr);
	debugwin_shutdown();
	EXPECT_EQ(debugwin_list, nullptr);
	EXPECT_EQ(debugwin_console, nullptr);
}

} // namespace
