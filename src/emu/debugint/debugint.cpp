// debugint.cpp - the render-drawn debugger: windows, their layout and
// drawing, and the stopped loop's turn with its menu and input.
#include "emu/debugint/debugint.h"

#include "emu/debug/debugcon.h"
#include "emu/debug/debugcpu.h"
#include "emu/debug/dvdasm.h"
#include "emu/debug/dvmem.h"
#include "emu/debug/dvregs.h"
#include "emu/emucore.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/render.h"
#include "emu/rendfont.h"
#include "emu/respool.h"
#include "emu/runloop.h"
#include "emu/ui.h"
#include "emu/uiinput.h"
#include "emu/uimenu.h"
#include "lib/util/unicode.h"
#include "osd/osdcore.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Draws the debugger's windows into render containers and, while the machine is stopped, runs one
// turn of menu, typing and mouse handling per call of debugint_wait_for_debugger. One global state
// holds the window list, the focus, the menu and the window being typed into. Changes to a window
// mark it with DVIEW_STATE_NEEDS_UPDATE, and the next drawing pass lays out and renders the marked
// ones. debugint_init has to run before a window is laid out, because layout divides by the cell
// size set there; it also registers debugint_teardown, which releases the menu, windows and font.
struct debugint_state
{
	// Head of the window list. dview_open appends at the tail and dview_focus moves a window to
	// the head, so the focused window, if there is one, is the first.
	DView *      list;
	DView *      focus;
	render_font *font;
	// Cell size in pixels. Layout and mouse handling divide by both values, so neither may be zero
	// once windows exist.
	int32_t      char_width;
	int32_t      char_height;
	float        font_aspect;
	ui_menu *    menu;
	// Window whose input line is on screen, or null. Typing sets it; Select, Cancel and the
	// closing of that window clear it, so it does not outlive the window.
	DView *      editing;
};

debugint_state global;

const uint32_t FOCUSED_TITLE_COLOR = 0xff007f00;
const uint32_t TITLE_COLOR = 0xff0000ff;
const uint32_t TITLE_TEXT_COLOR = 0xffffffff;
const uint32_t CLIENT_COLOR = 0xffffffff;
const uint32_t SCROLL_BAR_COLOR = 0xffff0000;
const uint32_t SIZE_BOX_COLOR = 0xffffff00;

// The values index background_colors and the rows of dim_colors, so a change of order here must be
// made in both tables too.
enum cell_background
{
	BG_NONE = 0,
	BG_ANCILLARY,
	BG_SELECTED,
	BG_CURRENT
};

const uint32_t background_colors[4] = { 0, 0xffe0e0e0, 0xffff8080, 0xffffff00 };

// Text of disabled cells by background: normal, changed, invalid.
const uint32_t dim_colors[4][3] = {
	{ 0xff7f7f7f, 0xffff7f7f, 0xff7f7fff },
	{ 0xff707070, 0xffef7070, 0xff7070ef },
	{ 0xff7f4040, 0xffff4040, 0xff7f40bf },
	{ 0xff7f7f00, 0xffff7f00, 0xff7f7f7f },
};

// Attribute bits can be combined, and the tests run from strongest to weakest: a cell both current
// and selected gets BG_CURRENT.
cell_background background_of(uint8_t attrib)
{
	if (attrib & DCA_CURRENT)
		return BG_CURRENT;
	if (attrib & DCA_SELECTED)
		return BG_SELECTED;
	if (attrib & DCA_ANCILLARY)
		return BG_ANCILLARY;
	return BG_NONE;
}

// The comment colour wins even over the disabled bit. After that invalid beats changed, and the
// background matters for disabled cells alone: disabled, selected and changed together give
// dim_colors[2][1], which is 0xffff4040.
uint32_t text_color_of(uint8_t attrib)
{
	if (attrib & DCA_COMMENT)
		return 0xff008000;
	if (!(attrib & DCA_DISABLED))
	{
		if (attrib & DCA_INVALID)
			return 0xff0000ff;
		if (attrib & DCA_CHANGED)
			return 0xffff0000;
		return 0xff000000;
	}
	const uint32_t *dim = dim_colors[background_of(attrib)];
	if (attrib & DCA_INVALID)
		return dim[2];
	if (attrib & DCA_CHANGED)
		return dim[1];
	return dim[0];
}

/* ----- drawing helpers: pixels to fractions of the target ----- */

float target_w(const DView *dv)
{
	// A new window's target size is zero until draw_windows_from reads the real one; the lower
	// bound of 1 keeps the divisions by it defined.
	return float(std::max(dv->target_width, 1));
}

float target_h(const DView *dv)
{
	return float(std::max(dv->target_height, 1));
}

// Takes pixels in the window's own coordinates: x 320 on a target 640 wide becomes 0.5. The
// dragged offset is not added here, since dview_layout hands it to the container's settings.
void draw_box(DView *dv, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t argb)
{
	render_container_add_quad(dv->container, float(x) / target_w(dv), float(y) / target_h(dv),
	                          float(x + width) / target_w(dv), float(y + height) / target_h(dv), argb, nullptr,
	                          prim_flag_blend(BLEND_ALPHA));
}

void draw_char(DView *dv, int32_t x, int32_t y, uint32_t argb, uint16_t ch)
{
	render_container_add_char(dv->container, float(x) / target_w(dv), float(y) / target_h(dv),
	                          float(global.char_height) / target_h(dv), global.font_aspect, argb, global.font, ch);
}

// A scroll bar along x (horizontal) or y: an arrow box at each end and the thumb.
void draw_scroll_bar(DView *dv, const rectangle &r, const dview_scroll_bar &sb, bool horizontal)
{
	const int32_t start = horizontal ? r.min_x : r.min_y;
	const int32_t end = horizontal ? r.max_x : r.max_y;
	const int32_t across = horizontal ? r.min_y : r.min_x;
	auto box = [&](int32_t along, int32_t length) {
		if (horizontal)
			draw_box(dv, along, across, length, 20, SCROLL_BAR_COLOR);
		else
			draw_box(dv, across, along, 20, length, SCROLL_BAR_COLOR);
	};
	box(start, 20);
	box(end - 20, 20);

	// Two arrow boxes of 20 pixels are taken off the inclusive length: a bar from 0 to 280 leaves
	// 241 pixels. With no track or an empty range the arrows stand without a thumb.
	const int32_t track = end - start - 39;
	const int32_t range = sb.upper - sb.lower;
	if (track <= 0 || range <= 0)
		return;
	// With a track of 241, a range of 0 to 100, a page of 25 and a value of 50, the thumb is 6025
	// / 100 = 60 long and sits at 181 * 50 / 75 = 120. A page that covers the range leaves nothing
	// spare, and the position stays 0 instead of dividing by zero.
	const int32_t length = sb.page_size * track / range;
	const int32_t spare = range - sb.page_size;
	const int32_t pos = spare > 0 ? (track - length) * (sb.value - sb.lower) / spare : 0;
	box(start + 20 + pos, length);
}

void draw_windows_from(DView *dv)
{
	if (dv == nullptr)
		return;
	// The recursion handles the tail first, so the focused window at the head is brought up to
	// date last.
	draw_windows_from(dv->next);
	int32_t width, height;
	float aspect;
	render_target_get_bounds(dv->target, &width, &height, &aspect);
	// Drawn positions are fractions of the target's size, so a new size makes what the container
	// holds wrong and calls for a fresh layout.
	if (width != dv->target_width || height != dv->target_height)
	{
		dv->target_width = width;
		dv->target_height = height;
		dv->state |= DVIEW_STATE_NEEDS_UPDATE;
	}
	if (dv->state & DVIEW_STATE_NEEDS_UPDATE)
	{
		// Layout comes first because it settles the scroll bars and the view's size, which
		// rendering reads. The mark is cleared after both, so one set through dview_view_changed
		// in the meantime does not cause a second redraw.
		dview_layout(dv);
		dview_render(dv);
		dv->state &= ~DVIEW_STATE_NEEDS_UPDATE;
	}
}

// Leaves the list, the focus and the editing pointer alone, so callers have to clear those
// themselves. The view may be null, as when dview_open gives up on a window. The window's own
// memory goes last because the earlier steps read its fields.
void free_window(DView *dv)
{
	if (dv->view != nullptr)
		debug_view_free(dv->view);
	render_debug_free(dv->target, dv->container);
	dynstr_destroy(&dv->title);
	dynstr_destroy(&dv->input);
	resource_pool_remove(dv->machine, dv);
}

/* ----- sources ----- */

const disasm_subview_item *dasm_source(DView *dv, int index)
{
	// Matches the item's index field, not its place in the list. Null means no such source, which
	// on_cpu uses to notice that it has run past the last one.
	for (const disasm_subview_item *item = debug_view_get_disasm_subviews(dv->view); item != nullptr; item = item->next)
		if (item->index == index)
			return item;
	return nullptr;
}

const disasm_subview_item *dasm_current_source(DView *dv)
{
	return dasm_source(dv, dasm_view_source_index(dv->view));
}

// A window that accepts input, with the UI container for its input line.
void accept_input(DView *dv)
{
	dv->accepts_input = true;
	// This is the shared UI container, not one of the window's own; the stopped loop empties it on
	// each turn before input is handled.
	dv->input_container = render_container_get_ui();
}

// Switches the window to the first source belonging to the device and takes over that source's
// name as title; with no match the window stays as it is. The stopped loop calls it for
// DVIEW_STATE_FIXED windows, so windows opened from the menu keep the source chosen in them.
void follow_cpu(DView *dv, running_device *device)
{
	if (dv->type == DVT_REGISTERS)
	{
		for (const registers_subview_item *item = debug_view_register_sources(dv->view); item != nullptr;
		     item = item->next)
			if (item->device == device)
			{
				regs_view_choose_source(dv->view, item->index);
				dview_set_title(dv, dynstr_text(&item->name));
				return;
			}
	}
	else if (dv->type == DVT_DISASSEMBLY)
	{
		for (const disasm_subview_item *item = debug_view_get_disasm_subviews(dv->view); item != nullptr;
		     item = item->next)
			if (item->space != nullptr && item->space->device == device)
			{
				dasm_view_choose_source(dv->view, item->index);
				dview_set_title(dv, dynstr_text(&item->name));
				return;
			}
	}
}

/* ----- the menu ----- */

struct menu_action
{
	// The menu carries its item data as void *, which C++ guarantees for object pointers but not
	// for function pointers; hence items point at a constant struct holding the function.
	void (*run)(running_machine *machine, DView *dv, const ui_menu_event *event);
};

void on_view(running_machine *, DView *dv, const ui_menu_event *event)
{
	if (dv == nullptr)
		return;
	// The stopped loop passes on both the right arrow and Select; this item reacts to the arrow
	// alone.
	if (event->iptkey != IPT_UI_RIGHT)
		return;
	const int mode = dasm_view_right_mode(dv->view);
	// The modes go round from raw to encrypted to comments and back to raw; a mode outside that
	// circle becomes DASM_RIGHTCOL_NONE.
	const int next = mode == DASM_RIGHTCOL_RAW         ? DASM_RIGHTCOL_ENCRYPTED
	                 : mode == DASM_RIGHTCOL_ENCRYPTED ? DASM_RIGHTCOL_COMMENTS
	                 : mode == DASM_RIGHTCOL_COMMENTS  ? DASM_RIGHTCOL_RAW
	                                                   : DASM_RIGHTCOL_NONE;
	dasm_view_set_right_mode(dv->view, next);
	dv->state |= DVIEW_STATE_NEEDS_UPDATE;
}

void on_run_to_cursor(running_machine *machine, DView *dv, const ui_menu_event *)
{
	if (dv == nullptr)
		return;
	// The command carries an address but no CPU, so it is given only when the window's source
	// belongs to the visible CPU and the cursor is shown.
	const disasm_subview_item *source = dasm_current_source(dv);
	if (!debug_view_cursor_shown(dv->view) || source == nullptr || source->space == nullptr ||
	    source->space->device != debug_cpu_get_visible_cpu(machine))
		return;
	char command[64];
	// The address is written in hexadecimal without a prefix: 0x1f00 gives "go 1F00".
	std::snprintf(command, sizeof(command), "go %X", unsigned(dasm_view_cursor_address(dv->view)));
	debug_console_execute(machine, command, 1);
}

void on_cpu(running_machine *, DView *dv, const ui_menu_event *event)
{
	if (dv == nullptr)
		return;
	if (event->iptkey != IPT_UI_RIGHT)
		return;
	// With sources 0 to 2 and number 2 showing, the search for 3 finds nothing and the choice
	// wraps round to 0.
	const disasm_subview_item *next = dasm_source(dv, dasm_view_source_index(dv->view) + 1);
	if (next == nullptr)
		next = dasm_source(dv, 0);
	if (next == nullptr)
		return;
	dasm_view_choose_source(dv->view, next->index);
	dview_set_title(dv, dynstr_text(&next->name));
	dv->state |= DVIEW_STATE_NEEDS_UPDATE;
}

void on_new_memory(running_machine *, DView *, const ui_menu_event *) {}

void on_new_disassembly(running_machine *machine, DView *, const ui_menu_event *)
{
	// Opened without DVIEW_STATE_FIXED, so follow_cpu passes it by and the title has to be set
	// here from the source it starts with.
	DView *opened = dview_open(render_get_ui_target(), machine, DVT_DISASSEMBLY, 0);
	if (opened == nullptr)
		return;
	accept_input(opened);
	if (const disasm_subview_item *source = dasm_current_source(opened))
		dview_set_title(opened, dynstr_text(&source->name));
	dview_focus(opened);
}

void on_new_log(running_machine *machine, DView *, const ui_menu_event *)
{
	// The log window is not passed to accept_input, so typed characters are not collected while it
	// has the focus.
	DView *opened = dview_open(render_get_ui_target(), machine, DVT_LOG, 0);
	if (opened == nullptr)
		return;
	dview_set_title(opened, "Log");
	dview_focus(opened);
}

void on_run(running_machine *machine, DView *, const ui_menu_event *)
{
	debug_cpu_run_to(machine, ~offs_t(0));
}

void on_run_next_cpu(running_machine *machine, DView *, const ui_menu_event *)
{
	debug_cpu_run_to_next_cpu(machine);
}

void on_run_interrupt(running_machine *machine, DView *, const ui_menu_event *)
{
	debug_cpu_run_to_interrupt(machine, -1);
}

void on_run_vblank(running_machine *machine, DView *, const ui_menu_event *)
{
	debug_cpu_run_to_vblank(machine);
}

void on_step_into(running_machine *machine, DView *, const ui_menu_event *)
{
	debug_cpu_step(machine, 1);
}

void on_step_over(running_machine *machine, DView *, const ui_menu_event *)
{
	debug_cpu_step_over(machine, 1);
}

void on_soft_reset(running_machine *machine, DView *, const ui_menu_event *)
{
	// The reset is scheduled before the machine is set running with the same call that on_run
	// uses.
	machine_schedule_soft_reset(machine);
	debug_cpu_run_to(machine, ~offs_t(0));
}

void on_hard_reset(running_machine *machine, DView *, const ui_menu_event *)
{
	machine_schedule_hard_reset(machine);
}

void on_close(running_machine *, DView *dv, const ui_menu_event *event)
{
	if (dv == nullptr)
		return;
	// dv is gone after this call. The stopped loop goes on with global.focus, which dview_close
	// has updated, and rebuilds the menu from it.
	dview_close(dv, event);
}

void on_exit(running_machine *machine, DView *, const ui_menu_event *)
{
	machine_schedule_exit(machine);
}

const menu_action act_view = { on_view };
const menu_action act_run_to_cursor = { on_run_to_cursor };
const menu_action act_cpu = { on_cpu };
const menu_action act_new_memory = { on_new_memory };
const menu_action act_new_disassembly = { on_new_disassembly };
const menu_action act_new_log = { on_new_log };
const menu_action act_run = { on_run };
const menu_action act_run_next_cpu = { on_run_next_cpu };
const menu_action act_run_interrupt = { on_run_interrupt };
const menu_action act_run_vblank = { on_run_vblank };
const menu_action act_step_into = { on_step_into };
const menu_action act_step_over = { on_step_over };
const menu_action act_soft_reset = { on_soft_reset };
const menu_action act_hard_reset = { on_hard_reset };
const menu_action act_close = { on_close };
const menu_action act_exit = { on_exit };

void *ref(const menu_action &action)
{
	// The const is dropped merely to fit the menu's parameter; the stopped loop casts the pointer
	// back to const before using it.
	return const_cast<menu_action *>(&action);
}

void release_menu()
{
	if (global.menu != nullptr)
		ui_menu_free(global.menu);
	// Null is also how the stopped loop knows that no menu is up and that typing and the mouse may
	// be handled.
	global.menu = nullptr;
}

/* ----- input ----- */

void handle_input_line(running_machine *machine)
{
	// The caller has checked that a window has the focus and accepts input, so focus is used
	// without a test.
	DView *focus = global.focus;
	ui_event event;
	// The queue is drained in one turn, so several quick key presses all take effect; events other
	// than characters are dropped.
	while (ui_input_pop_event(machine, &event))
	{
		if (event.event_type != UI_EVENT_CHAR)
			continue;
		// Codes 8 and 127 are the ASCII backspace and delete characters, and both remove the last
		// byte. On an empty line they do not bring up the input box.
		if (event.ch == 8 || event.ch == 127)
		{
			const int length = dynstr_len(&focus->input);
			if (length > 0)
			{
				global.editing = focus;
				dynstr_del(&focus->input, length - 1, 1);
			}
		}
		else if (event.ch >= 32 && event.ch <= 126)
		{
			global.editing = focus;
			char utf8[8] = {};
			// Characters 32 to 126 take one byte each in UTF-8, so the one-byte deletion above
			// removes a whole character.
			const int count = utf8_encode_char(utf8, sizeof(utf8) - 1, event.ch);
			if (count > 0)
				dynstr_insert_bytes(&focus->input, dynstr_len(&focus->input), utf8, count);
		}
	}

	// With no line being edited there is nothing to draw, and Select and Cancel are not looked at
	// here.
	DView *editing = global.editing;
	if (editing == nullptr)
		return;
	render_container *container = editing->input_container;
	render_container_empty(container);
	const char *text = dynstr_text(&editing->input);
	float width = 0;
	// This first call draws nothing and only measures the text. The box is then drawn before the
	// text so that it lies behind it. A measured width of 0.3 grows to 0.32 and is raised to 0.5:
	// the box runs from 0.25 to 0.75 and the text starts at 0.26 with 0.48 of room.
	ui_draw_text_full(container, text, 0, 0, 1.0f, JUSTIFY_CENTER, WRAP_TRUNCATE, DRAW_NONE, UI_TEXT_COLOR,
	                  UI_TEXT_BG_COLOR, &width, nullptr);
	width = std::max(width + 0.02f, 0.5f);
	ui_draw_outlined_box(container, 0.5f - width / 2, 0.25f, 0.5f + width / 2, 0.44f, UI_FILLCOLOR);
	ui_draw_text_full(container, text, 0.5f - width / 2 + 0.01f, 0.26f, width - 0.02f, JUSTIFY_CENTER, WRAP_TRUNCATE,
	                  DRAW_NORMAL, UI_TEXT_COLOR, UI_TEXT_BG_COLOR, nullptr, nullptr);

	if (ui_input_pressed(machine, IPT_UI_SELECT))
	{
		switch (focus->type)
		{
			case DVT_DISASSEMBLY: dasm_view_set_address_expr(focus->view, dynstr_text(&focus->input)); break;
			case DVT_MEMORY: mem_view_set_address_expr(focus->view, dynstr_text(&focus->input)); break;
			case DVT_CONSOLE:
				if (dynstr_len(&focus->input) > 0)
					debug_console_execute(machine, dynstr_text(&focus->input), 1);
				else
					debug_cpu_step(machine, 1);
				break;
			default: break;
		}
		// Select empties the line after using it. Cancel below hides the box but keeps the text,
		// so the next character typed is added to it.
		dynstr_copy_cstr(&focus->input, "");
		global.editing = nullptr;
	}
	else if (ui_input_pressed(machine, IPT_UI_CANCEL))
		global.editing = nullptr;
}

// A click on a scroll bar: an arrow steps by a line, the track by a page
// towards the click.
void click_scroll_bar(DView *dv, int code, int32_t x, int32_t y)
{
	const bool horizontal = code == RECT_DVIEW_HSB;
	// A reference, because the new value is stored in the window's own bar.
	dview_scroll_bar &sb = horizontal ? dv->hsb : dv->vsb;
	rectangle r;
	dview_get_rect(dv, code, &r);
	const int32_t d = horizontal ? x - r.min_x : y - r.min_y;
	const int32_t length = horizontal ? r.max_x - r.min_x + 1 : r.max_y - r.min_y + 1;
	int32_t value = sb.value;
	if (d <= 19)
		value -= sb.step_increment;
	else if (d >= length - 19)
		value += sb.step_increment;
	else if (length > 40)
	{
		// Turns the click into a value on the bar's scale. On a bar 240 long with a range of 0 to
		// 100, a click at 120 gives 100 * 100 / 200 = 50, so a value of 20 moves one page up the
		// range. The length test above keeps the divisor positive, and a click right on the value
		// changes nothing.
		const int32_t at = sb.lower + (d - 20) * (sb.upper - sb.lower) / (length - 40);
		if (at < value)
			value -= sb.page_increment;
		else if (at > value)
			value += sb.page_increment;
	}
	// This permits a value up to upper, beyond the last full page; dview_layout later pulls the
	// view back so that the page is filled.
	value = std::clamp(value, sb.lower, sb.upper);
	sb.value = value;

	int32_t col, row;
	// The view is asked for both coordinates because scrolling sets them together, and the one
	// belonging to the other bar must stay unchanged.
	debug_view_scroll_position(dv->view, &col, &row);
	if (value != (horizontal ? col : row))
	{
		debug_view_scroll_to(dv->view, horizontal ? value : col, horizontal ? row : value);
		dv->state |= DVIEW_STATE_NEEDS_UPDATE;
	}
}

void handle_mouse(running_machine *machine)
{
	int32_t x, y, button;
	render_target *target = ui_input_find_mouse(machine, &x, &y, &button);
	if (target == nullptr)
		return;
	// The search starts at the head, so where windows overlap the focused one is tried first.
	for (DView *dv = global.list; dv != nullptr; dv = dv->next)
	{
		if (dv->target != target)
			continue;
		bool new_press = false;
		if (button)
		{
			// A drag or resize in progress is handled before the hit test, so it carries on when
			// the pointer runs ahead of the window.
			if ((dv->state & DVIEW_STATE_BUTTON) && (dv->state & (DVIEW_STATE_DRAG | DVIEW_STATE_SIZE)))
			{
				const int32_t dx = x - dv->last_x, dy = y - dv->last_y;
				if (dv->state & DVIEW_STATE_DRAG)
				{
					// Dragging changes the offset and leaves bounds alone; the layout turns the
					// offset into a shift of the whole container.
					dv->ofs_x += dx;
					dv->ofs_y += dy;
				}
				else
				{
					// The lower limit is measured from the fixed top left corner, so pulling the
					// corner past it cannot turn the window inside out.
					dv->bounds.max_x = std::max(dv->bounds.max_x + dx, dv->bounds.min_x + DVIEW_MIN_SIZE);
					dv->bounds.max_y = std::max(dv->bounds.max_y + dy, dv->bounds.min_y + DVIEW_MIN_SIZE);
				}
				dv->last_x = x;
				dv->last_y = y;
				dv->state |= DVIEW_STATE_NEEDS_UPDATE;
				return;
			}
			// True on the turn the button goes down over this window, so holding it does not
			// repeat a scroll step or a focus change.
			new_press = !(dv->state & DVIEW_STATE_BUTTON);
		}

		dv->state &= ~(DVIEW_STATE_DRAG | DVIEW_STATE_SIZE);
		const int32_t wx = x - dv->ofs_x, wy = y - dv->ofs_y;
		if (!dview_hit(dv, RECT_DVIEW, wx, wy))
			continue;
		const int32_t lx = wx - dv->bounds.min_x, ly = wy - dv->bounds.min_y;

		bool taken = true;
		// The order of these tests matters: with the bars hidden the client rectangle reaches
		// under the size box, so the size box has to be asked before the client.
		if (dview_hit(dv, RECT_DVIEW_TITLE, wx, wy))
		{
			if (new_press)
			{
				dv->last_x = x;
				dv->last_y = y;
				dview_focus(dv);
				dv->state |= DVIEW_STATE_DRAG;
			}
		}
		else if (dv->hsb.visible && dview_hit(dv, RECT_DVIEW_HSB, wx, wy))
		{
			if (new_press)
				click_scroll_bar(dv, RECT_DVIEW_HSB, wx, wy);
		}
		else if (dv->vsb.visible && dview_hit(dv, RECT_DVIEW_VSB, wx, wy))
		{
			if (new_press)
				click_scroll_bar(dv, RECT_DVIEW_VSB, wx, wy);
		}
		else if (dview_hit(dv, RECT_DVIEW_SIZE, wx, wy))
		{
			if (new_press)
			{
				dv->last_x = x;
				dv->last_y = y;
				dview_focus(dv);
				dv->state |= DVIEW_STATE_SIZE;
			}
		}
		else if (dview_hit(dv, RECT_DVIEW_CLIENT, wx, wy))
		{
			if (new_press)
			{
				if (debug_view_has_cursor(dv->view) && ly >= 20)
				{
					int32_t col, row;
					debug_view_scroll_position(dv->view, &col, &row);
					// The 20 pixels of title come off before the row is worked out. With the view
					// scrolled to row 100 and column 0, a click at lx 37 and ly 65 gives column 3
					// and row 100 + 45 / 15 = 103.
					debug_view_move_cursor(dv->view, col + lx / global.char_width,
					                       row + (ly - 20) / global.char_height);
					debug_view_show_cursor(dv->view, true);
				}
				dview_focus(dv);
			}
		}
		else
			taken = false;

		if (button)
			dv->state |= DVIEW_STATE_BUTTON;
		else
			dv->state &= ~DVIEW_STATE_BUTTON;
		// Returning here also protects the walk: dview_focus may have moved dv to the head, and
		// its next pointer no longer leads to the rest of the old list.
		if (taken)
			return;
	}
}

void teardown_windows()
{
	while (global.list != nullptr)
	{
		DView *dv = global.list;
		// The window is unlinked before it is freed, because its next pointer goes with its
		// memory. dview_close is not used, as it would hand the focus on to windows about to be
		// freed.
		global.list = dv->next;
		free_window(dv);
	}
	global.focus = nullptr;
	global.editing = nullptr;
}

} // anonymous namespace

/* ----- windows ----- */

void debugint_init(running_machine *machine)
{
	// Everything is reset, so pointers left from an earlier machine are not carried over.
	global = debugint_state{};
	global.font = render_font_alloc("ui.bdf");
	global.char_height = 15;
	global.char_width = 10;
	global.font_aspect = render_get_ui_aspect();
	add_exit_callback(machine, debugint_teardown);
}

void debugint_teardown(running_machine *)
{
	release_menu();
	// Windows are released before the font with which their contents were drawn.
	teardown_windows();
	if (global.font != nullptr)
		render_font_free(global.font);
	global.font = nullptr;
}

// Returns null when the view cannot be created, with the partly built window already freed.
// Otherwise the window is at the tail of the list, marked for drawing but without the focus;
// callers that want it in front call dview_focus.
DView *dview_open(render_target *target, running_machine *machine, int type, int flags)
{
	DView *dv = resource_pool_alloc_clear<DView>(machine, __FILE__, __LINE__);
	dynstr_init(&dv->title);
	dynstr_init(&dv->input);
	dv->type = type;
	dv->target = target;
	dv->machine = machine;
	dv->container = render_debug_alloc(target);
	dv->view = debug_view_create(machine, type, dview_view_changed, dv);
	if (dv->view == nullptr)
	{
		// The window is not in the list yet and both strings are initialised, so free_window is
		// all the undoing needed.
		free_window(dv);
		return nullptr;
	}
	dv->state = flags | DVIEW_STATE_NEEDS_UPDATE;
	// Edges are inclusive, so a new window is 301 pixels wide and high.
	dv->bounds = rectangle{ 0, 300, 0, 300 };
	if (type == DVT_DISASSEMBLY)
	{
		debug_view_defer(dv->view);
		dasm_view_set_address_expr(dv->view, "curpc");
		debug_view_commit(dv->view);
	}

	DView **link = &global.list;
	while (*link != nullptr)
		link = &(*link)->next;
	*link = dv;
	return dv;
}

void dview_close(DView *dv, const ui_menu_event *)
{
	const bool focused = dv == global.focus;
	for (DView **link = &global.list; *link != nullptr; link = &(*link)->next)
		if (*link == dv)
		{
			*link = dv->next;
			break;
		}
	if (global.editing == dv)
		global.editing = nullptr;
	// Read before the window is freed. A focused window is the head, so a null here means that no
	// window is left to take the focus.
	DView *next = dv->next;
	free_window(dv);
	if (focused)
	{
		// Cleared first because dview_focus marks the previously focused window, which at this
		// point has been freed.
		global.focus = nullptr;
		if (next != nullptr)
			dview_focus(next);
	}
}

void dview_focus(DView *dv)
{
	// Both windows are marked since the title colour shows the focus: the old one has to lose it
	// and the new one to gain it.
	if (global.focus != nullptr)
		global.focus->state |= DVIEW_STATE_NEEDS_UPDATE;
	dv->state |= DVIEW_STATE_NEEDS_UPDATE;
	if (dv == global.focus)
		return;
	for (DView **link = &global.list; *link != nullptr; link = &(*link)->next)
		if (*link == dv)
		{
			*link = dv->next;
			break;
		}
	dv->next = global.list;
	global.list = dv;
	global.focus = dv;
	render_debug_top(dv->target, dv->container);
}

// The view may report a change at any point, so this merely marks the window and leaves the
// drawing to the next pass.
void dview_view_changed(debug_view *, void *osdprivate)
{
	static_cast<DView *>(osdprivate)->state |= DVIEW_STATE_NEEDS_UPDATE;
}

void dview_set_title(DView *dv, const char *title)
{
	// follow_cpu sets the title on each stopped turn; without this comparison the fixed windows
	// would be redrawn every time.
	if (std::strcmp(dynstr_text(&dv->title), title) == 0)
		return;
	dynstr_copy_cstr(&dv->title, title);
	dv->state |= DVIEW_STATE_NEEDS_UPDATE;
}

void dview_get_rect(const DView *dv, int type, rectangle *rect)
{
	// The client area depends on which bars are visible at the moment of the call. With bounds of
	// 0 to 300 it spans 1 to 299 across and 22 to 299 down without bars, and ends at 279 both ways
	// with the two of them.
	const int32_t h = dv->hsb.visible ? 1 : 0, v = dv->vsb.visible ? 1 : 0;
	const rectangle &b = dv->bounds;
	switch (type)
	{
		case RECT_DVIEW: *rect = b; break;
		case RECT_DVIEW_CLIENT:
			*rect = rectangle{ b.min_x + 1, b.max_x - 20 * v - 1, b.min_y + 22, b.max_y - 20 * h - 1 };
			break;
		case RECT_DVIEW_TITLE: *rect = rectangle{ b.min_x, b.max_x, b.min_y, b.min_y + 19 }; break;
		case RECT_DVIEW_HSB: *rect = rectangle{ b.min_x, b.max_x - 20, b.max_y - 20, b.max_y }; break;
		case RECT_DVIEW_VSB: *rect = rectangle{ b.max_x - 20, b.max_x, b.min_y + 20, b.max_y - 20 }; break;
		case RECT_DVIEW_SIZE: *rect = rectangle{ b.max_x - 20, b.max_x, b.max_y - 20, b.max_y }; break;
		default: throw emu_fatalerror("unknown rectangle type");
	}
}

// x and y are in the window's own coordinates, with the dragged offset already taken off. All four
// edges count as inside.
bool dview_hit(const DView *dv, int type, int32_t x, int32_t y)
{
	rectangle r;
	dview_get_rect(dv, type, &r);
	return x >= r.min_x && x <= r.max_x && y >= r.min_y && y <= r.max_y;
}

void dview_layout(DView *dv)
{
	render_container_user_settings settings;
	render_container_get_user_settings(dv->container, &settings);
	settings.xscale = 1.0f;
	settings.yscale = 1.0f;
	settings.xoffset = float(dv->ofs_x) / target_w(dv);
	settings.yoffset = float(dv->ofs_y) / target_h(dv);
	render_container_set_user_settings(dv->container, &settings);

	int32_t total_cols, total_rows, left, top;
	// Pending changes are flushed first so that the totals used below match the contents about to
	// be drawn.
	debug_view_flush_update(dv->view, &total_cols, &total_rows);
	debug_view_scroll_position(dv->view, &left, &top);

	// the bars decided with none, then once more with the room they leave
	dv->hsb.visible = dv->vsb.visible = false;
	// One bar can make the other necessary. In a window of 0 to 300, 29 columns need 290 pixels
	// and fit in 299, but 20 rows need 300 and exceed 278, so the vertical bar appears. The second
	// pass then has 279 pixels of width and adds the horizontal bar.
	for (int pass = 0; pass < 2; pass++)
	{
		rectangle client;
		dview_get_rect(dv, RECT_DVIEW_CLIENT, &client);
		const bool h = total_cols * global.char_width > client.max_x + 1 - client.min_x;
		const bool v = total_rows * global.char_height > client.max_y + 1 - client.min_y;
		dv->hsb.visible = h;
		dv->vsb.visible = v;
	}

	rectangle client;
	dview_get_rect(dv, RECT_DVIEW_CLIENT, &client);
	// Counts whole cells alone: with both bars in that same window, 277 / 10 gives 27 columns and
	// 256 / 15 gives 17 rows. A client area too small for a cell gives 0 and not a negative count.
	const int32_t full_cols = std::max((client.max_x - 1 - client.min_x) / global.char_width, 0);
	const int32_t full_rows = std::max((client.max_y - 1 - client.min_y) / global.char_height, 0);
	int32_t cols = full_cols, rows = full_rows;
	// Pulls the view back when it would show space past the end. For rows, a total of 100, a top
	// of 95 and room for 17 move the top to 83; with 5 in total the top becomes 0 and the view
	// shrinks to 5.
	if (cols > total_cols - left)
	{
		left = std::max(total_cols - cols, 0);
		cols = total_cols - left;
	}
	if (rows > total_rows - top)
	{
		top = std::max(total_rows - rows, 0);
		rows = total_rows - top;
	}
	// Scroll and resize are held together until the commit, as either one alone would pair a new
	// position with an old size.
	debug_view_defer(dv->view);
	debug_view_scroll_to(dv->view, left, top);
	debug_view_resize(dv->view, cols, rows);
	debug_view_commit(dv->view);

	if (dv->hsb.visible)
	{
		if (left + full_cols > total_cols)
			left = std::max(total_cols - full_cols, 0);
		// The bar is rebuilt from the view's position on each layout, so click_scroll_bar starts
		// from where the view stands.
		dv->hsb = dview_scroll_bar{ 1, 0, total_cols, left, 1, full_cols, full_cols };
	}
	if (dv->vsb.visible)
	{
		if (top + full_rows > total_rows)
			top = std::max(total_rows - full_rows, 0);
		dv->vsb = dview_scroll_bar{ 1, 0, total_rows, top, 1, full_rows, full_rows };
	}
	debug_view_scroll_to(dv->view, left, top);
}

void dview_render(DView *dv)
{
	// The container keeps what was added to it, so the old picture is removed before the new one
	// is built up from back to front.
	render_container_empty(dv->container);

	rectangle r;
	dview_get_rect(dv, RECT_DVIEW_TITLE, &r);
	draw_box(dv, r.min_x, r.min_y, dv->bounds.max_x - dv->bounds.min_x + 1, 20,
	         dv == global.focus ? FOCUSED_TITLE_COLOR : TITLE_COLOR);
	const char *title = dynstr_text(&dv->title);
	for (int i = 0; title[i] != 0; i++)
		draw_char(dv, r.min_x + 1 + i * global.char_width, r.min_y + 1, TITLE_TEXT_COLOR,
		          uint8_t(title[i]));

	rectangle client;
	dview_get_rect(dv, RECT_DVIEW_CLIENT, &client);
	draw_box(dv, client.min_x, client.min_y, client.max_x - client.min_x + 1, client.max_y - client.min_y + 1,
	         CLIENT_COLOR);

	int32_t cols, rows;
	debug_view_visible_extent(dv->view, &cols, &rows);
	const debug_view_char *cells = debug_view_get_chars(dv->view);
	// Backgrounds get a pass of their own, ahead of all text, so that a glyph reaching over its
	// cell's edge is not covered by the neighbour's box. Cells are stored row by row, cols to a
	// row.
	for (int32_t row = 0; row < rows; row++)
		for (int32_t col = 0; col < cols; col++)
		{
			const cell_background bg = background_of(cells[row * cols + col].attrib);
			if (bg != BG_NONE)
				draw_box(dv, client.min_x + 1 + col * global.char_width, client.min_y + 1 + row * global.char_height,
				         global.char_width, global.char_height, background_colors[bg]);
		}
	for (int32_t row = 0; row < rows; row++)
		for (int32_t col = 0; col < cols; col++)
		{
			const debug_view_char &cell = cells[row * cols + col];
			if (cell.byte == ' ')
				continue;
			const uint16_t ch = cell.byte < 0x80 ? cell.byte : uint16_t(0xc0 | (cell.byte >> 6) | (cell.byte & 0x3f));
			draw_char(dv, client.min_x + 1 + col * global.char_width, client.min_y + 1 + row * global.char_height,
			          text_color_of(cell.attrib), ch);
		}

	if (dv->hsb.visible)
	{
		dview_get_rect(dv, RECT_DVIEW_HSB, &r);
		draw_scroll_bar(dv, r, dv->hsb, true);
	}
	if (dv->vsb.visible)
	{
		dview_get_rect(dv, RECT_DVIEW_VSB, &r);
		draw_scroll_bar(dv, r, dv->vsb, false);
	}
	// Drawn last because the client area extends beneath it when the bars are hidden.
	dview_get_rect(dv, RECT_DVIEW_SIZE, &r);
	draw_box(dv, r.min_x, r.min_y, r.max_x - r.min_x + 1, r.max_y - r.min_y + 1, SIZE_BOX_COLOR);
}

void debugint_frame_draw(running_machine *machine)
{
	// While the machine is stopped, debugint_wait_for_debugger draws the windows itself, so this
	// covers the running phase alone.
	if (global.list == nullptr || debug_cpu_stopped(machine) || machine_get_phase(machine) != MACHINE_PHASE_RUNNING)
		return;
	draw_windows_from(global.list);
}

/* ----- the stopped loop ----- */

void debugint_menu_build(running_machine *machine)
{
	// Building starts by dropping the old menu, so the function also serves to refresh one that is
	// open. The items depend on the focused window's type and state as they are now.
	release_menu();
	global.menu = ui_menu_alloc(machine, render_container_get_ui(), nullptr, nullptr);
	ui_menu *menu = global.menu;
	DView *dv = global.focus;
	if (dv != nullptr)
	{
		static const char *const labels[DVT_COUNT] = { "", "Console:", "Registers:", "Disassembly:", "Memory:", "Log:" };
		dynstr label;
		dynstr_init(&label);
		dynstr_printf(&label, "%s%s", dv->type > 0 && dv->type < DVT_COUNT ? labels[dv->type] : "",
		              dynstr_text(&dv->title));
		ui_menu_item_append(menu, dynstr_text(&label), nullptr, MENU_FLAG_DISABLE, nullptr);
		dynstr_destroy(&label);
		ui_menu_item_append(menu, "---", nullptr, 0, nullptr);

		if (dv->type == DVT_DISASSEMBLY)
		{
			static const char *const modes[4] = { "", "Raw Opcodes", "Enc Opcodes", "Comments" };
			const int mode = dasm_view_right_mode(dv->view);
			// The range check keeps an unexpected mode from reading outside modes; it shows as an
			// empty setting.
			ui_menu_item_append(menu, "View", mode >= 1 && mode <= 3 ? modes[mode] : "", MENU_FLAG_RIGHT_ARROW,
			                    ref(act_view));
			ui_menu_item_append(menu, "Run to cursor", nullptr, 0, ref(act_run_to_cursor));
			// Fixed windows get no CPU item, since follow_cpu would undo the choice on the next
			// stopped turn.
			if (!(dv->state & DVIEW_STATE_FIXED))
			{
				const disasm_subview_item *source = dasm_current_source(dv);
				ui_menu_item_append(menu, "CPU", source != nullptr ? dynstr_text(&source->name) : "",
				                    MENU_FLAG_RIGHT_ARROW, ref(act_cpu));
			}
			ui_menu_item_append(menu, "---", nullptr, 0, nullptr);
		}
	}
	ui_menu_item_append(menu, "New Memory Window", nullptr, 0, ref(act_new_memory));
	ui_menu_item_append(menu, "New Disassembly Window", nullptr, 0, ref(act_new_disassembly));
	ui_menu_item_append(menu, "New Error Log Window", nullptr, 0, ref(act_new_log));
	ui_menu_item_append(menu, "---", nullptr, 0, nullptr);
	ui_menu_item_append(menu, "Run", nullptr, 0, ref(act_run));
	ui_menu_item_append(menu, "Run to Next CPU", nullptr, 0, ref(act_run_next_cpu));
	ui_menu_item_append(menu, "Run until Next Interrupt on This CPU", nullptr, 0, ref(act_run_interrupt));
	ui_menu_item_append(menu, "Run until Next VBLANK", nullptr, 0, ref(act_run_vblank));
	ui_menu_item_append(menu, "Step Into", nullptr, 0, ref(act_step_into));
	ui_menu_item_append(menu, "Step Over", nullptr, 0, ref(act_step_over));
	ui_menu_item_append(menu, "Soft Reset", nullptr, 0, ref(act_soft_reset));
	ui_menu_item_append(menu, "Hard Reset", nullptr, 0, ref(act_hard_reset));
	if (dv != nullptr && !(dv->state & DVIEW_STATE_FIXED))
		ui_menu_item_append(menu, "Close Window", nullptr, 0, ref(act_close));
	ui_menu_item_append(menu, "Exit", nullptr, 0, ref(act_exit));
}

// One turn of the stopped loop: it follows the CPU, draws, shows the frame, then handles either
// the menu or typing and the mouse. It does not wait or loop, so the caller repeats it for as long
// as the machine is stopped.
void debugint_wait_for_debugger(running_device *device, int firststop)
{
	running_machine *machine = device->machine;

	render_target *target = render_get_ui_target();
	// The starting windows are opened when none exist; a later first stop with windows still open
	// keeps them, positions included.
	if (firststop && global.list == nullptr && target != nullptr)
	{
		if (DView *dv = dview_open(target, machine, DVT_DISASSEMBLY, DVIEW_STATE_FIXED))
			accept_input(dv);
		dview_open(target, machine, DVT_REGISTERS, DVIEW_STATE_FIXED);
		// without its view the console frame is not kept
		if (DView *dv = dview_open(target, machine, DVT_CONSOLE, DVIEW_STATE_FIXED))
		{
			accept_input(dv);
			dview_set_title(dv, "Console");
			dview_focus(dv);
		}
	}

	for (DView *dv = global.list; dv != nullptr; dv = dv->next)
		if (dv->state & DVIEW_STATE_FIXED)
			follow_cpu(dv, device);

	draw_windows_from(global.list);

	// Windows have to be drawn before this call to appear in the frame. The UI container is
	// emptied after it, so a menu or input line added further down is seen on the next turn.
	osd_frame_update(machine, false);
	render_container_empty(render_container_get_ui());
	ui_input_frame_update(machine);

	if (global.menu != nullptr)
	{
		const ui_menu_event *event = ui_menu_process(machine, global.menu, 0);
		if (event != nullptr && (event->iptkey == IPT_UI_RIGHT || event->iptkey == IPT_UI_SELECT))
		{
			const menu_action *action = static_cast<const menu_action *>(event->itemref);
			// Headings and separators carry no action, so their itemref is null.
			if (action != nullptr)
				action->run(machine, global.focus, event);
			// The action may have moved the focus, closed a window or changed a setting shown in
			// an item, so the menu is built anew. It stays open, and the mouse is left alone this
			// turn.
			debugint_menu_build(machine);
			if (global.menu != nullptr)
				return;
		}
		else if (ui_input_pressed(machine, IPT_UI_CONFIGURE))
			release_menu();
		else
			return;
	}
	else
	{
		if (ui_input_pressed(machine, IPT_UI_CONFIGURE))
			debugint_menu_build(machine);
		if (global.focus != nullptr && global.focus->accepts_input)
			handle_input_line(machine);
		// A menu opened just above keeps the mouse from reaching the windows already in this turn.
		if (global.menu != nullptr)
			return;
	}

	handle_mouse(machine);
}

DView *debugint_windows()
{
	return global.list;
}

ui_menu *debugint_menu()
{
	return global.menu;
}

DView *debugint_editing()
{
	return global.editing;
}
