// test_debugvw.cpp - the view framework: the cell array, batched updates,
// the OS update path, keeping the cursor visible and the subview lists.
#include "viewtest.h"

#include "emu/debug/dvdasm.h"
#include "osd/osdcore.h"

using namespace viewtest;

namespace {

class debugvw_test : public view_fixture
{
};

TEST_F(debugvw_test, CellArrayGrowsToTheVisibleAreaAndNeverShrinks)
{
	// A new view shows 10 by 10 cells, hence 100. Growing to 80 by 25 needs 2000, and going back
	// to 10 by 10 keeps those 2000 while the visible extent does shrink, so the array size must
	// not be read as the visible area.
	start_views();
	debug_view *view = debug_view_create(machine, DVT_MEMORY, nullptr, nullptr);
	ASSERT_NE(nullptr, view);
	EXPECT_EQ(100u, view->viewdata_size);
	debug_view_resize(view, 80, 25);
	EXPECT_EQ(2000u, view->viewdata_size);
	debug_view_resize(view, 10, 10);
	EXPECT_EQ(2000u, view->viewdata_size);
	int32_t cols, rows;
	debug_view_visible_extent(view, &cols, &rows);
	EXPECT_EQ(10, cols);
	EXPECT_EQ(10, rows);
}

TEST_F(debugvw_test, UpdatesRunOnceAtTheOutermostCommit)
{
	start_views();
	debug_view *view = create(DVT_MEMORY);
	ASSERT_NE(nullptr, view);
	EXPECT_EQ(0, redraws[view]);
	EXPECT_TRUE(debug_view_has_cursor(view));   // a fresh view's first getter runs the first update
	const int before = redraws[view];
	EXPECT_EQ(1, before);

	debug_view_resize(view, 10, 10);   // unchanged: nothing
	EXPECT_EQ(before, redraws[view]);

	// Two defers nest two levels deep. The four changes that follow only collect; the first commit
	// still leaves one level open, and the second closes it and runs a single redraw for all of
	// them.
	debug_view_defer(view);
	debug_view_defer(view);
	debug_view_resize(view, 40, 12);
	debug_view_scroll_to(view, 0, 3);
	debug_view_move_cursor(view, 12, 4);
	debug_view_show_cursor(view, true);
	debug_view_commit(view);
	EXPECT_EQ(before, redraws[view]);
	debug_view_commit(view);
	EXPECT_EQ(before + 1, redraws[view]);
	EXPECT_EQ(0, view->update_level);
}

TEST_F(debugvw_test, WindowSystemHearsOfRedrawsOnlyThroughTheFlush)
{
	start_views();
	debug_view *memory = create(DVT_MEMORY, 78, 8);
	debug_view *registers = create(DVT_REGISTERS, 20, 12);
	// Created directly with null for both trailing arguments, so no count is kept for it. The
	// flush must still clear its pending flag.
	debug_view *silent = debug_view_create(machine, DVT_CONSOLE, nullptr, nullptr);
	ASSERT_NE(nullptr, silent);
	debug_view_resize(silent, 30, 4);
	EXPECT_EQ(0, osd_updates[memory]);
	EXPECT_EQ(0, osd_updates[registers]);

	debug_view_flush_pending_updates(machine);
	EXPECT_EQ(1, osd_updates[memory]);
	EXPECT_EQ(1, osd_updates[registers]);
	EXPECT_FALSE(silent->osd_update_pending);
	// The first flush used up the pending flags, so a second one with no change in between reports
	// nothing.
	debug_view_flush_pending_updates(machine);
	EXPECT_EQ(1, osd_updates[memory]);

	// one type's rebuild leaves the other views alone
	const int registers_redraws = redraws[registers];
	debug_view_update_type(machine, DVT_MEMORY);
	EXPECT_TRUE(memory->osd_update_pending);
	EXPECT_FALSE(registers->osd_update_pending);
	EXPECT_EQ(registers_redraws, redraws[registers]);

	// The memory view is already pending from the update by type. Being rebuilt again before the
	// flush adds no second notice, so its count ends at 2 and not 3.
	debug_view_update_all(machine);
	EXPECT_TRUE(registers->osd_update_pending);
	debug_view_flush_pending_updates(machine);
	EXPECT_EQ(2, osd_updates[memory]);
	EXPECT_EQ(2, osd_updates[registers]);
}

TEST_F(debugvw_test, CursorKeptOneRowInsideTheFarEdge)
{
	start_views({ 0x00, 0x00, 0x00, 0x00 });
	debug_view *view = create(DVT_DISASSEMBLY, 60, 3);
	ASSERT_NE(nullptr, view);
	int32_t col, row;
	// Three rows are visible. Row 1 fits without scrolling, row 2 is the last visible one and
	// pushes the top to 1 so that a row stays below the cursor, and row 0 pulls the top back.
	debug_view_move_cursor(view, 0, 1);
	debug_view_scroll_position(view, &col, &row);
	EXPECT_EQ(0, row);
	debug_view_move_cursor(view, 0, 2);
	debug_view_scroll_position(view, &col, &row);
	EXPECT_EQ(1, row);
	debug_view_move_cursor(view, 0, 0);
	debug_view_scroll_position(view, &col, &row);
	EXPECT_EQ(0, row);

	// With top 5 and 10 visible rows, 5 to 14 show. Row 14 is the last, so the top becomes 14 - 10
	// + 2 = 6. Row 3 lies above the window and becomes the top itself, as the near edge keeps no
	// margin.
	int32_t top = 5;
	debug_view_keep_visible(&top, 10, 14);
	EXPECT_EQ(6, top);
	debug_view_keep_visible(&top, 10, 3);
	EXPECT_EQ(3, top);
}

TEST_F(debugvw_test, FreeUnlinksAndIgnoresStrangers)
{
	start_views();
	debug_view *a = create(DVT_CONSOLE);
	debug_view *b = create(DVT_LOG);
	debug_view_free(a);
	EXPECT_EQ(b, machine->debugvw_data->viewlist);
	EXPECT_EQ(nullptr, b->next);
	// Lives on the stack and was never linked, so freeing it must neither change the list nor
	// release it.
	debug_view stranger{};
	stranger.machine = machine;
	debug_view_free(&stranger);
	EXPECT_EQ(b, machine->debugvw_data->viewlist);
	// DVT_NONE and DVT_COUNT are not view types, and asking for either yields null.
	EXPECT_EQ(nullptr, debug_view_create(machine, DVT_NONE, nullptr, nullptr));
	EXPECT_EQ(nullptr, debug_view_create(machine, DVT_COUNT, nullptr, nullptr));
}

TEST_F(debugvw_test, SubviewsNameEachCpu)
{
	start_views();
	debug_view *view = create(DVT_REGISTERS);
	const registers_subview_item *reg = debug_view_register_sources(view);
	ASSERT_NE(nullptr, reg);
	EXPECT_EQ(0, reg->index);
	EXPECT_EQ(std::string("CPU '") + dynstr_text(&cpu->tag) + "' (Z80)", dynstr_text(&reg->name));
	EXPECT_EQ(cpu, reg->device);
	// The machine has one CPU, so the list ends after its first item.
	EXPECT_EQ(nullptr, reg->next);
	const disasm_subview_item *dasm = debug_view_get_disasm_subviews(view);
	ASSERT_NE(nullptr, dasm);
	EXPECT_EQ(program, dasm->space);
	EXPECT_STREQ(dynstr_text(&reg->name), dynstr_text(&dasm->name));
}

// At namespace scope so that the lambdas can read it without a capture, which lets them convert to
// plain function pointers. At 1000 ticks a second, one tick is a millisecond.
osd_ticks_t fake_now;
const osd_clock fake_clock = { [] { return fake_now; }, [] { return osd_ticks_t(1000); }, [](osd_ticks_t) {} };

TEST_F(debugvw_test, RunningMachineRefreshesViewsFourTimesASecondAtMost)
{
	start_views();
	debug_view *view = create(DVT_REGISTERS, 20, 8);
	// Delivers what creation left pending before the counts are cleared, so that only refreshes
	// from the loop are counted.
	debug_view_flush_pending_updates(machine);
	osd_updates.clear();
	redraws.clear();
	fake_now = 1000000;
	osd_clock_hook = &fake_clock;
	// The destructor resets the hook on every way out of the test, so later tests don't run on the
	// stopped clock.
	struct restore_clock
	{
		~restore_clock() { osd_clock_hook = nullptr; }
	} restore;
	machine->debugcpu_data->state = EXEC_RUNNING;
	// Starting from the current time makes the first refresh wait a full interval.
	machine->debugcpu_data->last_view_refresh = int64_t(fake_now);
	// two simulated seconds of timeslices, one every 10 ms
	for (int slice = 0; slice < 200; slice++)
	{
		fake_now += 10;
		debug_cpu_start_hook(cpu, attotime_make(1, 0));
	}
	// 200 slices of 10 ms make 2000 ms. A refresh every 250 ms gives 8; if one comes only once 250
	// ms is exceeded, it takes 26 slices, which gives 7.
	EXPECT_GE(osd_updates[view], 7);
	EXPECT_LE(osd_updates[view], 8);
	// Each refresh redraws the view once and reports it once.
	EXPECT_EQ(osd_updates[view], redraws[view]);
}

const machine_config_token bare_config[] = { TOKEN_UINT32(MACHINE_TOKEN_END) };

TEST(debugvw, MachineWithoutCpusHasNoCpuViews)
{
	// Built without the fixture, so the test starts the state, sets up the views and exits the
	// machine itself, in that order.
	test_machine tm{ bare_config };
	tm.start_state();
	debug_view_init(tm);
	EXPECT_EQ(nullptr, tm->debugvw_data->registers_subviews);
	EXPECT_EQ(nullptr, tm->debugvw_data->disasm_subviews);
	EXPECT_EQ(nullptr, debug_view_create(tm, DVT_REGISTERS, nullptr, nullptr));
	EXPECT_EQ(nullptr, debug_view_create(tm, DVT_DISASSEMBLY, nullptr, nullptr));
	EXPECT_EQ(nullptr, debug_view_create(tm, DVT_MEMORY, nullptr, nullptr));
	// The console needs no CPU, so it can still be created here.
	debug_view *console = debug_view_create(tm, DVT_CONSOLE, nullptr, nullptr);
	ASSERT_NE(nullptr, console);
	int32_t cols, rows;
	debug_view_flush_update(console, &cols, &rows);   // no console ring: blank
	EXPECT_EQ(' ', debug_view_get_chars(console)[0].byte);
	tm.exit();
}

} // namespace
