// test_debugint.cpp - the render-drawn debugger on a machine of two Z80s and
// a screen: window geometry and layout, the stopped loop's turns with UI
// keys, characters and the mouse scripted through the UI input, the menu,
// and golden images of the UI target drawn in software.
#include "../debug/viewtest.h"
#include "../fakekeys.h"
#include "../rendtest.h"
#include "emu/debug/debugcmd.h"
#include "emu/debug/debugcon.h"
#include "emu/debug/dvdasm.h"
#include "emu/debugint/debugint.h"
#include "emu/emuopts.h"
#include "emu/inptport.h"
#include "emu/render.h"
#include "emu/uiinput.h"
#include "emu/uimenu.h"

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// Drives the render-drawn debugger with scripted input on a machine of two Z80s and a screen.
// start_windows() boots it, gives it a UI target and starts the debugger's parts; tests then queue
// characters and mouse events or press UI keys, and a turn() of the stopped loop takes them in.
// run_turns() does the same from inside the CPU's wait hook, so instructions really execute
// between stops. Outcomes are read from the window list, whose head has the focus, and from view
// cells, container items and golden images.
uint32_t blank_update(running_device *, bitmap_t *, const rectangle *)
{
	return 0;
}

// The second CPU gives the disassembly and register windows another source to switch to; the tests
// reach it by its tag, "subcpu".
MCONFIG_START(debugint_config)
	DEBUGTEST_Z80_ON_RAM
	MCONFIG_CPU_ADD("subcpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, debugtest_ram_map)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(320, 240)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 319, 0, 239)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_VIDEO_UPDATE(blank_update)
MCONFIG_END

constexpr game_driver debugint_driver = make_test_driver("dbgint", debugint_config);

// Writes the inclusive bounds as "min_x-max_x,min_y-max_y", so a mismatch reads as plain text.
// "0-300,0-19" is 301 pixels wide and 20 high.
std::string rect_text(const rectangle &r)
{
	return std::to_string(r.min_x) + "-" + std::to_string(r.max_x) + "," + std::to_string(r.min_y) + "-" +
	       std::to_string(r.max_y);
}

// Positions used by the tests are pixels of the 400 x 320 target. New windows open at its top left
// corner, all with the same bounds, so the focused one covers the others until it is moved.
class debugint_test : public viewtest::view_fixture
{
protected:
	// The machine with its UI, the debugger's parts and a UI target of
	// 400 x 320 pixels; eight NOPs at 8000h.
	void start_windows(bool views = true)
	{
		// Set before the boot, so that fonts are looked for in the test's own directory and cell
		// sizes do not depend on the host.
		opts.set("fontpath", dir.path());
		boot_with_screens(&debugint_driver);
		load(0x8000, std::vector<uint8_t>(8, 0x00));
		// Execution starts on the NOPs, which take 4 cycles and one byte each; the stepping tests
		// count on both.
		set_reg("PC", 0x8000);
		setup_debugger();
		target = render_target_alloc(machine, nullptr, 0);
		render_set_ui_target(target);
		render_target_set_bounds(target, 400, 320, 1.0f);
		const int phase = machine->voxa_data->phase;
		// The machine has already booted, so its phase goes back to INIT while the debugger's
		// parts start, and is restored once they are up.
		machine->voxa_data->phase = MACHINE_PHASE_INIT;
		harness().start_steps({ "ui", "ui_input" });
		debug_commands_register(machine);
		debug_console_init(machine);
		// Without the views a window frame has nothing to show; the test of that fault passes
		// false here.
		if (views)
			debug_view_init(machine);
		debugint_init(machine);
		machine->voxa_data->phase = phase;
	}

	// One turn of the stopped loop with these UI keys pressed.
	void turn(std::set<int> keys = {}, bool first = false)
	{
		fakekeys::down = std::move(keys);
		{
			// The inner block ends the pressing as soon as the turn is over, before the set of
			// keys is cleared.
			fakekeys::pressing pressing;
			debugint_wait_for_debugger(cpu, first);
		}
		fakekeys::down.clear();
	}

	// Queues the character; it has no effect until the next turn takes it from the queue.
	void post_char(uint32_t ch)
	{
		ui_event event{};
		event.event_type = UI_EVENT_CHAR;
		event.ch = ch;
		ui_input_push_event(machine, event);
	}

	void type(const std::string &text)
	{
		// The cast keeps a char above 127 from being sign-extended into a huge code.
		for (char c : text)
			post_char(uint8_t(c));
	}

	// The mouse moved to (x, y) on the UI target, its button then down or up.
	void mouse(int32_t x, int32_t y, bool down)
	{
		// Pushes two events that share one position, the move first, so the button acts at the new
		// place. Calling it again with down still true continues a drag.
		ui_event event{};
		event.event_type = UI_EVENT_MOUSE_MOVE;
		event.target = target;
		event.mouse_x = x;
		event.mouse_y = y;
		ui_input_push_event(machine, event);
		event.event_type = down ? UI_EVENT_MOUSE_DOWN : UI_EVENT_MOUSE_UP;
		ui_input_push_event(machine, event);
	}

	// A click: one turn with the button down, one with it up.
	void click(int32_t x, int32_t y)
	{
		mouse(x, y, true);
		turn();
		mouse(x, y, false);
		turn();
	}

	// Runs the CPU through the debugger's stopped loop: each turn of it first
	// runs the next step of the script (which may press keys), then the
	// render-drawn debugger's turn; past the script the CPU runs freely. The
	// PC of each stop.
	std::vector<uint32_t> run_turns(std::vector<std::function<void()>> script, int32_t cycles)
	{
		static debugint_test *self;
		// A lambda without captures can still use a static local, so the hook reaches the fixture
		// through self, which is set anew on each call.
		self = this;
		loop_script = std::move(script);
		loop_next = 0;
		loop_stops.clear();
		debug_cpu_wait_hook = [](running_device *device, int firststop) {
			// The hook runs once per turn, but the flag is set just for the first turn of a stop,
			// so a stop adds one PC however many turns it lasts.
			if (firststop)
				self->loop_stops.push_back(uint32_t(self->reg("PC")));
			if (self->loop_next < self->loop_script.size())
			{
				// The step runs before the keys are pressed, because it is the step that fills
				// fakekeys::down. The index has already moved on when the step is called.
				self->loop_script[self->loop_next++]();
				{
					fakekeys::pressing pressing;
					debugint_wait_for_debugger(device, firststop);
				}
				// Keys last for one turn; a step that wants a key held has to set it again.
				fakekeys::down.clear();
			}
			else
				debug_cpu_run_to(device->machine, ~offs_t(0));
		};
		execute(cycles);
		return loop_stops;
	}

	// Searches from the focused window on, so with two windows of a type the one nearer the front
	// is found. Returns null when there is none.
	DView *window_of(int type)
	{
		for (DView *dv = debugint_windows(); dv != nullptr; dv = dv->next)
			if (dv->type == type)
				return dv;
		return nullptr;
	}

	int window_count()
	{
		int count = 0;
		for (DView *dv = debugint_windows(); dv != nullptr; dv = dv->next)
			count++;
		return count;
	}

	// An item with a subtext becomes "text|subtext". With no menu open the list is empty.
	std::vector<std::string> menu_texts()
	{
		std::vector<std::string> texts;
		ui_menu *menu = debugint_menu();
		for (int i = 0; menu != nullptr && i < menu->numitems; i++)
			texts.push_back(std::string(menu->item[i].text) +
			                (menu->item[i].subtext != nullptr ? std::string("|") + menu->item[i].subtext : ""));
		return texts;
	}

	// Selects the open menu's item of that text and activates it with the key.
	void choose(const std::string &text, int key = IPT_UI_SELECT)
	{
		// A failed assertion here leaves this helper but not the calling test, which goes on after
		// it.
		ui_menu *menu = debugint_menu();
		ASSERT_NE(menu, nullptr);
		int index = -1;
		for (int i = 0; i < menu->numitems; i++)
			if (text == menu->item[i].text)
				index = i;
		ASSERT_GE(index, 0) << text;
		// Sets the selection directly, so no up or down keys are needed and the order of the items
		// does not matter here.
		menu->selected = index;
		turn({ key });
	}

	// The console's visible text, row after row.
	std::string console_rows()
	{
		// Needs an open console window. Text scrolled out of view, or to the right of the visible
		// columns, is not in the result.
		DView *console = window_of(DVT_CONSOLE);
		int32_t cols, rows;
		debug_view_visible_extent(console->view, &cols, &rows);
		std::string text;
		for (int32_t r = 0; r < rows; r++)
			text += viewtest::row_text(console->view, r) + "\n";
		return text;
	}

	void expect_golden_image(const std::string &name)
	{
		// Draws at the target's present size, so a golden image depends on the bounds the test has
		// set.
		int32_t width, height;
		float aspect;
		render_target_get_bounds(target, &width, &height, &aspect);
		bitmap_t *shot = rendtest::draw_target(target, width, height);
		rendtest::expect_golden(shot, name);
		bitmap_destroy(shot);
	}

	void TearDown() override
	{
		// The keys are global; clearing them here keeps a test that ended early from leaving keys
		// down for the next one.
		fakekeys::down.clear();
		debug_fixture::TearDown();
	}

	// These three are shared between run_turns() and its hook: the steps, the next one to run and
	// the PCs collected so far.
	std::vector<std::function<void()>> loop_script;
	size_t                             loop_next = 0;
	std::vector<uint32_t>              loop_stops;
	temp_dir         dir;
	scoped_options   opts{ core_option_table };
	render_target *  target = nullptr;
};

/* ----- windows ----- */

TEST_F(debugint_test, FirstStopOpensThreeFixedWindowsWithTheConsoleFocusedOnTop)
{
	start_windows();
	// The windows are opened by a turn flagged as the first of a stop, not by the start-up.
	turn({}, true);
	ASSERT_EQ(window_count(), 3);
	DView *console = debugint_windows();
	EXPECT_EQ(console->type, DVT_CONSOLE);
	EXPECT_STREQ(dynstr_text(&console->title), "Console");
	for (DView *dv = debugint_windows(); dv != nullptr; dv = dv->next)
	{
		SCOPED_TRACE(dv->type);
		EXPECT_EQ(rect_text(dv->bounds), "0-300,0-300");
		EXPECT_EQ(dv->ofs_x, 0);
		EXPECT_EQ(dv->ofs_y, 0);
		EXPECT_TRUE(dv->state & DVIEW_STATE_FIXED);
		// The registers window is the one of the three without an input line.
		EXPECT_EQ(bool(dv->accepts_input), dv->type != DVT_REGISTERS);
	}
	// the console's container is drawn last, above the others
	render_container *last = target->debug_containers;
	// Containers are drawn in list order, so the top one is at the tail, whereas the window list
	// has its focused window at the head.
	while (last->next != nullptr)
		last = last->next;
	EXPECT_EQ(last, console->container);

	// the fixed windows follow the CPU that stopped
	const disasm_subview_item *sources = debug_view_get_disasm_subviews(window_of(DVT_DISASSEMBLY)->view);
	// The first source in the list belongs to the main CPU, the one turn() stops on.
	EXPECT_STREQ(dynstr_text(&window_of(DVT_DISASSEMBLY)->title), dynstr_text(&sources->name));
	EXPECT_STRNE(dynstr_text(&window_of(DVT_REGISTERS)->title), "");

	// later stops add none
	turn({}, true);
	EXPECT_EQ(window_count(), 3);
}

TEST_F(debugint_test, RectanglesOfANewWindow)
{
	start_windows();
	// Opened without a turn, so the bounds are those of a new window and nothing has been laid out
	// or dragged.
	DView *dv = dview_open(target, machine, DVT_REGISTERS, 0);
	ASSERT_NE(dv, nullptr);
	struct area
	{
		int         code;
		const char *without_bars;
		const char *with_bars;
	};
	// The client area lies inside the border and below the title. A visible bar takes 20 pixels
	// from it, so its edge moves from 299 to 279, while the bars' own rectangles are the same
	// whether shown or not.
	const area areas[] = {
		{ RECT_DVIEW, "0-300,0-300", "0-300,0-300" },
		{ RECT_DVIEW_CLIENT, "1-299,22-299", "1-279,22-279" },
		{ RECT_DVIEW_TITLE, "0-300,0-19", "0-300,0-19" },
		{ RECT_DVIEW_HSB, "0-280,280-300", "0-280,280-300" },
		{ RECT_DVIEW_VSB, "280-300,20-280", "280-300,20-280" },
		{ RECT_DVIEW_SIZE, "280-300,280-300", "280-300,280-300" },
	};
	for (const area &a : areas)
	{
		rectangle r;
		dv->hsb.visible = dv->vsb.visible = 0;
		dview_get_rect(dv, a.code, &r);
		EXPECT_EQ(rect_text(r), a.without_bars) << a.code;
		dv->hsb.visible = dv->vsb.visible = 1;
		dview_get_rect(dv, a.code, &r);
		EXPECT_EQ(rect_text(r), a.with_bars) << a.code;
	}
	// borders are inside
	EXPECT_TRUE(dview_hit(dv, RECT_DVIEW_TITLE, 300, 19));
	EXPECT_FALSE(dview_hit(dv, RECT_DVIEW_TITLE, 301, 19));
	EXPECT_FALSE(dview_hit(dv, RECT_DVIEW_TITLE, 0, 20));

	rectangle r;
	// A code that names no rectangle is a fatal error and does not give an empty rectangle.
	EXPECT_THROW(dview_get_rect(dv, 6, &r), emu_fatalerror);
	EXPECT_THROW(dview_get_rect(dv, -1, &r), emu_fatalerror);
}

TEST_F(debugint_test, AnEightyColumnConsoleShowsTheHorizontalBarAnd29Columns)
{
	start_windows();
	turn({}, true);
	DView *console = window_of(DVT_CONSOLE);
	// The client area is 299 pixels wide and a column takes 10, which leaves 29 whole columns. The
	// console's 80 do not fit, so the bar appears, and a page is the 29 that show.
	EXPECT_TRUE(console->hsb.visible);
	EXPECT_FALSE(console->vsb.visible);
	int32_t cols, rows;
	debug_view_visible_extent(console->view, &cols, &rows);
	EXPECT_EQ(cols, 29);
	EXPECT_EQ(console->hsb.upper, 80);
	EXPECT_EQ(console->hsb.page_size, 29);
	EXPECT_EQ(console->hsb.page_increment, 29);
	EXPECT_EQ(console->hsb.step_increment, 1);
}

TEST_F(debugint_test, FocusingTheFocusedWindowOnlyRedrawsIt)
{
	start_windows();
	turn({}, true);
	DView *console = debugint_windows();
	std::vector<DView *> order;
	for (DView *dv = debugint_windows(); dv != nullptr; dv = dv->next)
	{
		order.push_back(dv);
		// Cleared by hand, so that a flag found set below can come only from dview_focus().
		dv->state &= ~DVIEW_STATE_NEEDS_UPDATE;
	}
	dview_focus(console);
	std::vector<DView *> after;
	for (DView *dv = debugint_windows(); dv != nullptr; dv = dv->next)
		after.push_back(dv);
	EXPECT_EQ(after, order);
	EXPECT_TRUE(console->state & DVIEW_STATE_NEEDS_UPDATE);
	EXPECT_FALSE(order[1]->state & DVIEW_STATE_NEEDS_UPDATE);
	EXPECT_FALSE(order[2]->state & DVIEW_STATE_NEEDS_UPDATE);
}

TEST_F(debugint_test, ClosingAWindowPassesTheFocusOnAndFreesItsContainer)
{
	start_windows();
	turn({}, true);
	DView *log = dview_open(target, machine, DVT_LOG, 0);
	ASSERT_NE(log, nullptr);
	// The log window takes the front of the list, with the console behind it, so closing it should
	// bring the console back to the front.
	dview_focus(log);
	DView *console = window_of(DVT_CONSOLE);
	// Kept just to compare addresses; it is not dereferenced once the window is closed.
	render_container *container = log->container;
	dview_close(log);
	EXPECT_EQ(debugint_windows(), console);
	EXPECT_EQ(window_count(), 3);
	for (render_container *c = target->debug_containers; c != nullptr; c = c->next)
		EXPECT_NE(c, container);
	// its view is gone too: a redraw of every view reaches no closed window
	debug_view_update_all(machine);
	debug_view_flush_pending_updates(machine);
}

/* ----- input line ----- */

TEST_F(debugint_test, OnlyPrintableCharactersEnterTheInputLine)
{
	start_windows();
	turn({}, true);
	DView *console = window_of(DVT_CONSOLE);
	struct edit
	{
		std::vector<uint32_t> chars;
		const char *          line;
		bool                  editing;
	};
	// The cases build on one another. The third types a, deletes it and types b; the fourth adds c
	// and d to give "bcd"; the last sends four backspaces for three characters and ends empty but
	// still editing.
	const edit edits[] = {
		{ { 8 }, "", false },                     // backspace on an empty line
		{ { 127 }, "", false },                   // delete on an empty line
		{ { 'a', 9, 13, 27, 0x7f, 'b' }, "b", true },   // control characters ignored, delete deletes
		{ { 'c', 0xe9, 0x263a, 'd' }, "bcd", true },    // nothing past 126
		{ { 8, 8, 8, 8 }, "", true },
	};
	for (const edit &e : edits)
	{
		for (uint32_t ch : e.chars)
			post_char(ch);
		turn();
		EXPECT_STREQ(dynstr_text(&console->input), e.line);
		EXPECT_EQ(debugint_editing() != nullptr, e.editing);
	}

	// a focused window without an input line takes nothing
	DView *regs = window_of(DVT_REGISTERS);
	// The characters are dropped, not handed to the console, whose line is checked to be empty as
	// well.
	dview_focus(regs);
	type("xyz");
	turn();
	EXPECT_STREQ(dynstr_text(&regs->input), "");
	EXPECT_STREQ(dynstr_text(&console->input), "");
}

TEST_F(debugint_test, SelectRunsTheConsoleLineAndCancelKeepsIt)
{
	start_windows();
	turn({}, true);
	DView *console = window_of(DVT_CONSOLE);
	type("print 2+3");
	turn();
	// Cancel ends the editing but leaves the text, so the "0" typed next extends the line to
	// "print 2+30".
	turn({ IPT_UI_CANCEL });
	EXPECT_EQ(debugint_editing(), nullptr);
	EXPECT_STREQ(dynstr_text(&console->input), "print 2+3");

	type("0");
	turn({ IPT_UI_SELECT });
	EXPECT_EQ(debugint_editing(), nullptr);
	EXPECT_STREQ(dynstr_text(&console->input), "");
	EXPECT_NE(console_rows().find("print 2+30"), std::string::npos) << console_rows();
	// 32 can come only from the extended line; 2+3 alone would print 5.
	EXPECT_NE(console_rows().find("32"), std::string::npos) << console_rows();

	// a disassembly window's line is its address expression
	DView *dasm = window_of(DVT_DISASSEMBLY);
	dview_focus(dasm);
	type("pc+4");
	turn({ IPT_UI_SELECT });
	// Select gives the text to the view as its expression and empties the line, as it does after a
	// console command.
	EXPECT_STREQ(dasm_view_address_expr(dasm->view), "pc+4");
	EXPECT_STREQ(dynstr_text(&dasm->input), "");
}

TEST_F(debugint_test, SelectOnAnEmptyConsoleLineStepsOneInstruction)
{
	start_windows();
	// The x is typed and then deleted, so the line is empty although editing has begun. Select
	// then steps one NOP, from 8000h to 8001h, where the script is used up and the CPU runs on.
	const std::vector<uint32_t> stops = run_turns(
		{
			[&] { post_char('x'); },
			[&] {
				// The backspace and the key arrive in the same turn, and the character is taken
				// first; otherwise the line "x" would be run as a command.
				post_char(8);
				fakekeys::down = { IPT_UI_SELECT };
			},
		},
		4 * 3);
	EXPECT_EQ(stops, (std::vector<uint32_t>{ 0x8000, 0x8001 }));
}

TEST_F(debugint_test, StepIntoFromTheMenuRunsOneInstruction)
{
	start_windows();
	// Sets the selection and the key but takes no turn, since run_turns() takes it right after the
	// step. choose() would start a turn within the hook.
	auto choose_step = [&] {
		ui_menu *menu = debugint_menu();
		for (int i = 0; i < menu->numitems; i++)
			if (std::string(menu->item[i].text) == "Step Into")
				menu->selected = i;
		fakekeys::down = { IPT_UI_SELECT };
	};
	// The menu opened by the first step stays open across a stop, so choose_step can be used twice
	// in a row. The two steps move the PC from 8000h to 8002h.
	const std::vector<uint32_t> stops =
		run_turns({ [] { fakekeys::down = { IPT_UI_CONFIGURE }; }, choose_step, choose_step }, 4 * 4);
	EXPECT_EQ(stops, (std::vector<uint32_t>{ 0x8000, 0x8001, 0x8002 }));
}

/* ----- mouse ----- */

TEST_F(debugint_test, DraggingTheTitleMovesAndAClickFocuses)
{
	start_windows();
	turn({}, true);
	DView *console = window_of(DVT_CONSOLE);
	// The title is gripped at (5, 5) and let go at (205, 45), so the window moves by (200, 40).
	// The stop halfway shows that the moves add up to the distance from the grip and are not
	// counted twice.
	mouse(5, 5, true);
	turn();
	mouse(105, 25, true);
	turn();
	mouse(205, 45, true);
	turn();
	mouse(205, 45, false);
	turn();
	EXPECT_EQ(console->ofs_x, 200);
	EXPECT_EQ(console->ofs_y, 40);
	EXPECT_FALSE(console->state & (DVIEW_STATE_DRAG | DVIEW_STATE_BUTTON));

	// below the console now: the window next in the list
	DView *under = console->next;
	// The console now begins at (200, 40), so this point lies outside it and hits the title of the
	// window that was underneath.
	click(100, 5);
	EXPECT_EQ(debugint_windows(), under);
}

TEST_F(debugint_test, AClickInADisassemblyPlacesTheCursor)
{
	start_windows();
	turn({}, true);
	DView *dasm = window_of(DVT_DISASSEMBLY);
	// The windows lie on top of one another, so without the focus the click would reach the
	// console.
	dview_focus(dasm);
	turn();
	int32_t left, top;
	debug_view_scroll_position(dasm->view, &left, &top);
	// Cells are 10 by 15 pixels and start at (2, 23). The point (35, 72) gives (35 - 2) / 10 = 3
	// and (72 - 23) / 15 = 3.
	click(35, 20 + 3 * 15 + 7);
	int32_t col, row;
	debug_view_cursor_at(dasm->view, &col, &row);
	// The cursor counts in the whole text and not in the visible part, hence the scroll position
	// is added.
	EXPECT_EQ(col, left + 3);
	EXPECT_EQ(row, top + 3);
	EXPECT_TRUE(debug_view_cursor_shown(dasm->view));
}

TEST_F(debugint_test, FixedWindowsFollowTheCpuThatStopped)
{
	start_windows();
	turn({}, true);
	DView *regs = window_of(DVT_REGISTERS), *dasm = window_of(DVT_DISASSEMBLY);
	// Copies, because the titles change in place when the windows switch to the other CPU.
	const std::string main_regs = dynstr_text(&regs->title), main_dasm = dynstr_text(&dasm->title);
	regs->state &= ~DVIEW_STATE_NEEDS_UPDATE;
	// Called directly, as turn() stops on the main CPU. The flag is 0, so the windows follow the
	// CPU even when the turn is not the first of a stop.
	debugint_wait_for_debugger(harness().device("subcpu"), 0);
	EXPECT_NE(dynstr_text(&regs->title), main_regs);
	EXPECT_NE(dynstr_text(&dasm->title), main_dasm);
	EXPECT_NE(std::string(dynstr_text(&dasm->title)).find("subcpu"), std::string::npos);
	EXPECT_EQ(window_count(), 3);
}

TEST_F(debugint_test, WhileRunningTheFrameDrawsOnlyWindowsThatChanged)
{
	start_windows();
	turn({}, true);
	DView *console = window_of(DVT_CONSOLE);
	// With the container emptied and the update flag set, any item found later shows that a draw
	// took place.
	render_container_empty(console->container);
	console->state |= DVIEW_STATE_NEEDS_UPDATE;
	debugint_frame_draw(machine);   // stopped: the stopped loop draws
	EXPECT_TRUE(render_container_is_empty(console->container));

	// The address is beyond the Z80's 16 bits, so the run does not end there and the CPU counts as
	// running.
	debug_cpu_run_to(machine, ~offs_t(0));
	ASSERT_FALSE(debug_cpu_stopped(machine));
	debugint_frame_draw(machine);
	EXPECT_FALSE(render_container_is_empty(console->container));
	EXPECT_FALSE(console->state & DVIEW_STATE_NEEDS_UPDATE);

	// The flag was cleared by the draw above, so the next frame leaves the container empty.
	render_container_empty(console->container);
	debugint_frame_draw(machine);
	EXPECT_TRUE(render_container_is_empty(console->container));
	// A new target size redraws the window although its update flag is not set.
	render_target_set_bounds(target, 320, 240, 1.0f);
	debugint_frame_draw(machine);
	EXPECT_FALSE(render_container_is_empty(console->container));
}

// Packs the colour as alpha, red, green and blue from the top byte down. Channels are rounded to
// the nearest step, with halves going up: 0.5 becomes 127.5 and so 128.
uint32_t argb_of(const prim_color &c)
{
	auto channel = [](float v) { return uint32_t(std::lround(v * 255.0f)); };
	return channel(c.a) << 24 | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

TEST_F(debugint_test, CellBackgroundsAndTextColoursFollowTheAttributes)
{
	start_windows();
	DView *dv = dview_open(target, machine, DVT_REGISTERS, 0);
	// No turn has run, so the target's size is given by hand; the layout and the item bounds
	// compared below depend on it.
	dv->target_width = 400;
	dv->target_height = 320;
	dview_layout(dv);
	struct cell_case
	{
		uint8_t  attrib;
		uint32_t background;   // 0: none
		uint32_t text;
	};
	// Disabled text is the mean of its colour and the background: red ff0000 on e0e0e0 gives
	// ef7070, and black on white gives 7f7f7f. Invalid wins over changed, and comment over both
	// and over disabled. Selected and current together have a yellow of their own.
	const cell_case cases[] = {
		{ DCA_NORMAL, 0, 0xff000000 },
		{ DCA_SELECTED | DCA_CURRENT, 0xffffff00, 0xff000000 },
		{ DCA_SELECTED | DCA_ANCILLARY, 0xffff8080, 0xff000000 },
		{ DCA_ANCILLARY, 0xffe0e0e0, 0xff000000 },
		{ DCA_CHANGED, 0, 0xffff0000 },
		{ DCA_INVALID | DCA_CHANGED, 0, 0xff0000ff },
		{ DCA_COMMENT | DCA_DISABLED | DCA_INVALID, 0, 0xff008000 },
		{ DCA_DISABLED, 0, 0xff7f7f7f },
		{ DCA_DISABLED | DCA_ANCILLARY | DCA_CHANGED, 0xffe0e0e0, 0xffef7070 },
		{ DCA_DISABLED | DCA_SELECTED | DCA_INVALID | DCA_CHANGED, 0xffff8080, 0xff7f40bf },
		{ DCA_DISABLED | DCA_CURRENT | DCA_CHANGED, 0xffffff00, 0xffff7f00 },
		{ DCA_DISABLED | DCA_CURRENT | DCA_INVALID, 0xffffff00, 0xff7f7f7f },
	};
	const int count = int(sizeof(cases) / sizeof(cases[0]));
	int32_t cols, rows;
	debug_view_visible_extent(dv->view, &cols, &rows);
	// The cases have to fit in the first row, because the loop at the end looks for backgrounds in
	// that row alone.
	ASSERT_GE(cols, count);
	// Blanks all cells first, so that the characters drawn are the x's of the cases and nothing
	// from the registers.
	for (int i = 0; i < cols * rows; i++)
		dv->view->viewdata[i] = { ' ', 0 };
	for (int i = 0; i < count; i++)
		dv->view->viewdata[i] = { 'x', cases[i].attrib };
	dview_render(dv);

	// Zero stays where no matching background was drawn, the same value the table uses for none.
	std::vector<uint32_t> backgrounds(size_t(count), 0), texts;
	for (const container_item *item = dv->container->items; item != nullptr; item = item->next)
	{
		// Characters are collected in drawing order, which puts text i with case i. Backgrounds
		// are found by their edges instead: cell 0 spans x from 2 to 12 and y from 23 to 38, as
		// fractions of the target's size.
		if (item->internal & ITEM_FLAG_CHARACTER)
			texts.push_back(argb_of(item->color));
		else if (item->texture == nullptr && item->bounds.y0 == 23.0f / 320 && item->bounds.y1 == 38.0f / 320)
			for (int i = 0; i < count; i++)
				if (item->bounds.x0 == float(2 + 10 * i) / 400 && item->bounds.x1 == float(12 + 10 * i) / 400)
					backgrounds[size_t(i)] = argb_of(item->color);
	}
	ASSERT_EQ(texts.size(), size_t(count));
	for (int i = 0; i < count; i++)
	{
		SCOPED_TRACE(int(cases[i].attrib));
		EXPECT_EQ(backgrounds[size_t(i)], cases[i].background);
		EXPECT_EQ(texts[size_t(i)], cases[i].text);
	}
}

TEST_F(debugint_test, ResizingStopsAtTheMinimumSize)
{
	start_windows();
	turn({}, true);
	DView *console = window_of(DVT_CONSOLE);
	// Grips the corner that spans 280 to 300 both ways. The drag that follows would make the size
	// negative, and it stops at 100.
	mouse(290, 290, true);
	turn();
	mouse(-500, -500, true);
	turn();
	mouse(-500, -500, false);
	turn();
	EXPECT_EQ(rect_text(console->bounds), "0-100,0-100");
	// One more turn lays out the view in the smaller window before its extent is read.
	turn();
	int32_t cols, rows;
	debug_view_visible_extent(console->view, &cols, &rows);
	EXPECT_GE(cols, 1);
	EXPECT_GE(rows, 1);
	// a click on either bar's track divides by its length less the arrows
	click(50, 90);
	click(90, 50);
}

TEST_F(debugint_test, ScrollBarArrowsStepAndStopAtTheBounds)
{
	start_windows();
	turn({}, true);
	DView *console = window_of(DVT_CONSOLE);
	int32_t col, row;
	click(5, 290);   // left arrow at the lower bound
	debug_view_scroll_position(console->view, &col, &row);
	EXPECT_EQ(col, 0);
	click(275, 290);   // right arrow
	debug_view_scroll_position(console->view, &col, &row);
	EXPECT_EQ(col, 1);
	// A page is the 29 visible columns: from column 1 to 30. The left arrow then takes one step
	// back to 29.
	click(200, 290);   // the track right of the thumb: a page on
	debug_view_scroll_position(console->view, &col, &row);
	EXPECT_EQ(col, 30);
	click(5, 290);
	debug_view_scroll_position(console->view, &col, &row);
	EXPECT_EQ(col, 29);
}

/* ----- menu ----- */

TEST_F(debugint_test, TheMenuOfTheConsoleAndOfAFreeDisassemblyWindow)
{
	start_windows();
	turn({}, true);
	turn({ IPT_UI_CONFIGURE });
	ASSERT_NE(debugint_menu(), nullptr);
	// The part of the menu common to all windows; what stands before and after it depends on the
	// focused one. The console is fixed and so has no "Close Window".
	const std::vector<std::string> machine_items = { "New Memory Window", "New Disassembly Window",
		                                             "New Error Log Window", "---", "Run", "Run to Next CPU",
		                                             "Run until Next Interrupt on This CPU", "Run until Next VBLANK",
		                                             "Step Into", "Step Over", "Soft Reset", "Hard Reset" };
	std::vector<std::string> expected = { "Console:Console", "---" };
	expected.insert(expected.end(), machine_items.begin(), machine_items.end());
	expected.insert(expected.end(), { "Exit", "Return to System" });
	EXPECT_EQ(menu_texts(), expected);

	// The menu stays open and the new window takes the focus, so the texts read next are those of
	// the disassembly window.
	choose("New Disassembly Window");
	DView *dasm = debugint_windows();
	ASSERT_EQ(dasm->type, DVT_DISASSEMBLY);
	EXPECT_FALSE(dasm->state & DVIEW_STATE_FIXED);
	EXPECT_TRUE(dasm->accepts_input);
	const std::string cpu = dynstr_text(&dasm->title);
	expected = { "Disassembly:" + cpu, "---", "View|Raw Opcodes", "Run to cursor", "CPU|" + cpu, "---" };
	expected.insert(expected.end(), machine_items.begin(), machine_items.end());
	expected.insert(expected.end(), { "Close Window", "Exit", "Return to System" });
	EXPECT_EQ(menu_texts(), expected);

	// the right column cycles on UI_RIGHT only
	const int modes[] = { DASM_RIGHTCOL_ENCRYPTED, DASM_RIGHTCOL_COMMENTS, DASM_RIGHTCOL_RAW };
	// Starts from a known mode, so three presses of right pass through the other two and come back
	// to raw.
	dasm_view_set_right_mode(dasm->view, DASM_RIGHTCOL_RAW);
	choose("View", IPT_UI_SELECT);
	EXPECT_EQ(dasm_view_right_mode(dasm->view), DASM_RIGHTCOL_RAW);
	for (int mode : modes)
	{
		choose("View", IPT_UI_RIGHT);
		EXPECT_EQ(dasm_view_right_mode(dasm->view), mode);
	}
	EXPECT_EQ(menu_texts()[2], "View|Raw Opcodes");

	// With the free window gone, the console is at the front again.
	choose("Close Window");
	EXPECT_EQ(window_count(), 3);
	EXPECT_EQ(debugint_windows()->type, DVT_CONSOLE);

	choose("New Error Log Window");
	EXPECT_EQ(debugint_windows()->type, DVT_LOG);
	EXPECT_STREQ(dynstr_text(&debugint_windows()->title), "Log");

	turn({ IPT_UI_CONFIGURE });
	EXPECT_EQ(debugint_menu(), nullptr);
}

TEST_F(debugint_test, WithTheMenuOpenClicksDoNothing)
{
	start_windows();
	turn({}, true);
	DView *console = window_of(DVT_CONSOLE);
	turn({ IPT_UI_CONFIGURE });
	ASSERT_NE(debugint_menu(), nullptr);
	// The same press on the title that starts a drag at the end of this test, once the menu is
	// closed.
	mouse(5, 5, true);
	turn();
	mouse(105, 5, true);
	turn();
	mouse(105, 5, false);
	turn();
	EXPECT_EQ(console->ofs_x, 0);
	EXPECT_FALSE(console->state & (DVIEW_STATE_BUTTON | DVIEW_STATE_DRAG));
	// typed characters wait too
	type("a");
	turn();
	EXPECT_STREQ(dynstr_text(&console->input), "");

	turn({ IPT_UI_CONFIGURE });
	EXPECT_EQ(debugint_menu(), nullptr);
	mouse(5, 5, true);
	turn();
	EXPECT_TRUE(console->state & DVIEW_STATE_DRAG);
}

TEST_F(debugint_test, RunToCursorOnlyForTheVisibleCpu)
{
	start_windows();
	turn({}, true);
	turn({ IPT_UI_CONFIGURE });
	choose("New Disassembly Window");
	DView *dasm = debugint_windows();
	const std::string main_cpu = dynstr_text(&dasm->title);

	// to the other CPU and back: sources wrap
	choose("CPU", IPT_UI_SELECT);
	EXPECT_EQ(dynstr_text(&dasm->title), main_cpu);
	choose("CPU", IPT_UI_RIGHT);
	const std::string sub_cpu = dynstr_text(&dasm->title);
	EXPECT_NE(sub_cpu, main_cpu);
	// Entry 4 is the source line: the window's name, a separator, the view mode and "Run to
	// cursor" come before it.
	EXPECT_EQ(menu_texts()[4], "CPU|" + sub_cpu);

	debug_view_move_cursor(dasm->view, 0, 2);
	debug_view_show_cursor(dasm->view, true);
	choose("Run to cursor");
	// A run is echoed in the console as a go command, so its absence shows that the item did
	// nothing for a CPU that is not the stopped one.
	EXPECT_EQ(console_rows().find(">go"), std::string::npos) << console_rows();
	EXPECT_TRUE(debug_cpu_stopped(machine));

	int32_t sources = 0;
	for (const disasm_subview_item *item = debug_view_get_disasm_subviews(dasm->view); item != nullptr;
	     item = item->next)
		sources++;
	// One step right has been taken already, so sources - 1 more wrap round to the main CPU. With
	// two sources that is a single step.
	for (int32_t i = 1; i < sources; i++)
		choose("CPU", IPT_UI_RIGHT);
	EXPECT_EQ(dynstr_text(&dasm->title), main_cpu);
	debug_view_move_cursor(dasm->view, 0, 2);
	debug_view_show_cursor(dasm->view, true);
	// Read before the item is chosen, since the CPU is running afterwards and the view may move.
	const offs_t address = dasm_view_cursor_address(dasm->view);
	choose("Run to cursor");
	char echo[32];
	// The address is echoed in upper case hexadecimal without a prefix: 8002h would appear as ">go
	// 8002".
	std::snprintf(echo, sizeof(echo), ">go %X", unsigned(address));
	EXPECT_NE(console_rows().find(echo), std::string::npos) << console_rows();
	EXPECT_FALSE(debug_cpu_stopped(machine));
}

/* ----- faults ----- */

TEST_F(debugint_test, WithoutViewsTheFirstStopKeepsNoFrames)
{
	start_windows(false);
	turn({}, true);
	// A frame whose view cannot be made is given up, so neither the window list nor the target's
	// containers keep anything.
	EXPECT_EQ(debugint_windows(), nullptr);
	EXPECT_EQ(target->debug_containers, nullptr);
	// typing, the menu and the mouse find no window
	type("a");
	mouse(5, 5, true);
	turn();
	turn({ IPT_UI_CONFIGURE });
	ASSERT_NE(debugint_menu(), nullptr);
	// With no focused window the menu starts directly with the items common to all windows.
	EXPECT_EQ(menu_texts().front(), "New Memory Window");
	// Opening a window fails here as it did at the first stop, and again leaves nothing in the
	// list.
	choose("New Error Log Window");
	EXPECT_EQ(debugint_windows(), nullptr);
}

/* ----- images ----- */

TEST_F(debugint_test, GoldenImagesOfTheFirstStopTheInputLineAndTheMenu)
{
	start_windows();
	turn({}, true);
	turn();
	expect_golden_image("first_stop");

	// the console dragged aside, a line being typed
	mouse(5, 5, true);
	turn();
	mouse(105, 15, true);
	turn();
	// The release and the typed text are queued together and taken in by the turns below, so the
	// image shows the console already let go, 100 pixels right and 10 down.
	mouse(105, 15, false);
	type("bp 8002");
	turn();
	turn();
	expect_golden_image("input_line");

	// the menu of the focused console over the windows
	turn({ IPT_UI_CANCEL });
	turn({ IPT_UI_CONFIGURE });
	turn();
	expect_golden_image("menu");
}

} // namespace
