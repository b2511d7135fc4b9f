// The menu engine: items and the final item, resets, selection and its
// validation, wrapping, scrolling, select and cancel, typed characters, key
// repeat, the string pool and the menu stack.
#include "emu/uimenu.h"

#include "faketicks.h"
#include "uitest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using uitest::ui_fixture;

// The items a test menu shows: text and flags; the reference is index + 1.
struct item_spec
{
	// Not owned: the string has to live as long as test_items, because menu_test reads it when it
	// fills the menu.
	const char *text;
	uint32_t    flags;
};

// Both are globals because the handler is a plain function and cannot reach the fixture. open
// refills the first and clears the second.
std::vector<item_spec> test_items;
std::vector<ui_menu_event> events;

// Runs once a frame while its menu is on top. Items are appended only when the menu holds none of
// its own, and the references start at 1 so that null remains for the final item. Events are
// stored as copies, so a test can read them after the menu has been popped.
void menu_test(running_machine *machine, ui_menu *menu, void *, void *)
{
	if (!ui_menu_populated(menu))
		for (size_t i = 0; i < test_items.size(); i++)
			ui_menu_item_append(menu, test_items[i].text, nullptr, test_items[i].flags, reinterpret_cast<void *>(i + 1));
	const ui_menu_event *event = ui_menu_process(machine, menu, 0);
	if (event != nullptr)
		events.push_back(*event);
}

// A test opens a menu run by menu_test, presses keys or posts mouse events, and then looks at the
// selection, the menu's fields or the recorded events.
class menu_engine : public ui_fixture
{
protected:
	void open(std::vector<item_spec> items)
	{
		// The items have to be in place before the frame at the end, which is the first to run the
		// handler and so fills the menu.
		test_items = std::move(items);
		events.clear();
		boot();
		run_start();
		ui_menu_stack_push(ui_menu_alloc(machine, render_container_get_ui(), menu_test, nullptr));
		ui_show_menu();
		frame();
	}

	ui_menu *top() { return ui_menu_stack_top(); }
	// Time moves only when a test advances it, so a held key repeats at exact ticks however fast
	// the test runs.
	fake_ticks clock{ 1000000 };
};

TEST_F(menu_engine, FinalItemNamesWhatIsBelow)
{
	boot();
	// Kept off the stack until after the first reset, so that the reset does not take it along
	// with the other two menus.
	ui_menu *quit = ui_menu_alloc(machine, render_container_get_ui(), menu_quit_game, nullptr);
	ui_menu *first = ui_menu_alloc(machine, render_container_get_ui(), menu_test, nullptr);
	EXPECT_STREQ(first->item[0].text, "Return to System");
	// The final item is there from the start but does not count, or the handler would never add
	// its own items.
	EXPECT_FALSE(ui_menu_populated(first));

	ui_menu_stack_push(first);
	EXPECT_STREQ(first->item[0].text, "Return to System");
	// The text depends on what is on the stack when the menu is allocated: with first already
	// there, leaving second leads back to a menu and not to the system.
	ui_menu *second = ui_menu_alloc(machine, render_container_get_ui(), menu_test, nullptr);
	ui_menu_stack_push(second);
	EXPECT_STREQ(second->item[0].text, "Return to Prior Menu");
	EXPECT_FALSE(ui_menu_is_force_game_select());

	ui_menu_stack_reset(machine);
	EXPECT_EQ(ui_menu_stack_top(), nullptr);
	ui_menu_stack_push(quit);
	ui_menu *third = ui_menu_alloc(machine, render_container_get_ui(), menu_test, nullptr);
	ui_menu_stack_push(third);
	EXPECT_STREQ(third->item[0].text, "Exit");
	EXPECT_TRUE(ui_menu_is_force_game_select());
	ui_menu_stack_reset(machine);
}

TEST_F(menu_engine, AppendingGrowsTheArrayAndKeepsTheFinalItemLast)
{
	boot();
	ui_menu *menu = ui_menu_alloc(machine, render_container_get_ui(), menu_test, nullptr);
	// The string from to_string dies at the end of the statement, so the checks below also show
	// that the menu keeps a copy of the text.
	for (int i = 0; i < 256; i++)
		ui_menu_item_append(menu, std::to_string(i).c_str(), nullptr, 0, reinterpret_cast<void *>(uintptr_t(i + 1)));
	// 256 items and the final one make 257, one more than 256, and the array then has room for
	// 512.
	EXPECT_EQ(menu->numitems, 257);
	EXPECT_EQ(menu->allocitems, 512);
	EXPECT_STREQ(menu->item[0].text, "0");
	EXPECT_STREQ(menu->item[255].text, "255");
	EXPECT_STREQ(menu->item[256].text, "Return to System");
	EXPECT_TRUE(ui_menu_populated(menu));

	// texts that fill a pool block spill into a new one
	const std::string big(40000, 'x');
	// The new item takes index 256, and the final item moves on to 257.
	ui_menu_item_append(menu, big.c_str(), big.c_str(), 0, nullptr);
	EXPECT_EQ(std::string(menu->item[256].text), big);
	EXPECT_EQ(std::string(menu->item[256].subtext), big);
	ASSERT_NE(menu->pool, nullptr);
	EXPECT_NE(menu->pool->next, nullptr);
	// This menu never went on the stack, so the test has to free it.
	ui_menu_free(menu);
}

TEST_F(menu_engine, ResetRemembersThePositionOrTheReference)
{
	boot();
	ui_menu *menu = ui_menu_alloc(machine, render_container_get_ui(), menu_test, nullptr);
	void *const a = reinterpret_cast<void *>(1), *const b = reinterpret_cast<void *>(2);
	void *const c = reinterpret_cast<void *>(3);
	ui_menu_item_append(menu, "a", nullptr, 0, a);
	ui_menu_item_append(menu, "b", nullptr, 0, b);
	ui_menu_item_append(menu, "c", nullptr, 0, c);
	ui_menu_set_selection(menu, b);
	EXPECT_EQ(menu->selected, 1);

	// by reference, even when the item moved
	ui_menu_reset(menu, UI_MENU_RESET_REMEMBER_REF);
	// The order is now c, a, b. The remembered reference is b, so the selection moves from index 1
	// to index 2 with it.
	ui_menu_item_append(menu, "c", nullptr, 0, c);
	ui_menu_item_append(menu, "a", nullptr, 0, a);
	ui_menu_item_append(menu, "b", nullptr, 0, b);
	EXPECT_EQ(ui_menu_get_selection(menu), b);
	EXPECT_EQ(menu->selected, 2);

	// by position
	ui_menu_reset(menu, UI_MENU_RESET_REMEMBER_POSITION);
	// Index 2 was b and is c in the new order: the position stays and the item under it changes.
	ui_menu_item_append(menu, "a", nullptr, 0, a);
	ui_menu_item_append(menu, "b", nullptr, 0, b);
	ui_menu_item_append(menu, "c", nullptr, 0, c);
	EXPECT_EQ(menu->selected, 2);
	EXPECT_EQ(ui_menu_get_selection(menu), c);

	// a reference no item has leaves no selection
	ui_menu_set_selection(menu, reinterpret_cast<void *>(99));
	// With -1 as the index the getter has to answer null without looking into the item array.
	EXPECT_EQ(menu->selected, -1);
	EXPECT_EQ(ui_menu_get_selection(menu), nullptr);
	ui_menu_free(menu);
}

TEST_F(menu_engine, UpAndDownWrapAndSkipWhatCannotBeSelected)
{
	open({ { "one", 0 }, { "---", 0 }, { "off", MENU_FLAG_DISABLE }, { "two", 0 } });
	EXPECT_EQ(selected_text(), "one");
	// From index 0 the selection passes the separator at 1 and the disabled item at 2, and lands
	// on 3.
	tap(ITEM_ID_DOWN);
	EXPECT_EQ(selected_text(), "two");
	tap(ITEM_ID_DOWN);
	EXPECT_EQ(selected_text(), "Return to System");
	tap(ITEM_ID_DOWN);
	EXPECT_EQ(selected_text(), "one");
	tap(ITEM_ID_UP);
	EXPECT_EQ(selected_text(), "Return to System");
	tap(ITEM_ID_UP);
	EXPECT_EQ(selected_text(), "two");
	tap(ITEM_ID_UP);
	EXPECT_EQ(selected_text(), "one");
	tap(ITEM_ID_END);
	EXPECT_EQ(selected_text(), "Return to System");
	tap(ITEM_ID_HOME);
	EXPECT_EQ(selected_text(), "one");

	// navigation is reported as the event of its key
	ASSERT_FALSE(events.empty());
	EXPECT_EQ(events.back().iptkey, int(IPT_UI_HOME));
}

TEST_F(menu_engine, SelectReportsTheItemAndOnTheFinalItemCancels)
{
	open({ { "one", 0 }, { "two", 0 } });
	tap(ITEM_ID_DOWN);
	// Moving down was itself reported as an event, so the list is cleared to leave just the one
	// from Enter.
	events.clear();
	tap(ITEM_ID_ENTER);
	ASSERT_EQ(events.size(), 1u);
	EXPECT_EQ(events[0].iptkey, int(IPT_UI_SELECT));
	EXPECT_EQ(events[0].itemref, reinterpret_cast<void *>(2));
	EXPECT_NE(top(), nullptr);

	tap(ITEM_ID_END);
	events.clear();
	tap(ITEM_ID_ENTER);
	// Select on the final item arrives as a cancel with a null reference, so a handler needs no
	// case of its own for that line.
	ASSERT_EQ(events.size(), 1u);
	EXPECT_EQ(events[0].iptkey, int(IPT_UI_CANCEL));
	EXPECT_EQ(events[0].itemref, nullptr);
	EXPECT_EQ(top(), nullptr);
	// the empty stack closes the menus
	EXPECT_EQ(ui_get_handler(), handler_ingame);
}

TEST_F(menu_engine, CancelPopsTheMenu)
{
	open({ { "one", 0 } });
	tap(ITEM_ID_ESC);
	ASSERT_EQ(events.size(), 1u);
	EXPECT_EQ(events[0].iptkey, int(IPT_UI_CANCEL));
	EXPECT_EQ(top(), nullptr);
}

TEST_F(menu_engine, MouseClicksSelectAndDoubleClicksChoose)
{
	open({ { "one", 0 }, { "two", 0 } });
	// three lines centred in the 640 x 480 target
	const float h = ui_get_line_height();
	// In fractions of the target's height: the two items and the final one, plus the border,
	// centred in 1.0.
	const float box_top = (1.0f - (3 * h + UI_BOX_TB_BORDER)) / 2;
	const auto mouse = [&](uint32_t type, int line) {
		ui_event event{};
		event.event_type = type;
		event.target = target;
		event.mouse_x = 320;
		// Half a line is added to aim at the middle of the line, so that cutting down to whole
		// pixels cannot move the point to its neighbour.
		event.mouse_y = int32_t((box_top + (line + 0.5f) * h) * 480);
		ui_input_push_event(machine, event);
	};
	mouse(UI_EVENT_MOUSE_MOVE, 1);
	mouse(UI_EVENT_MOUSE_DOWN, 1);
	frame();
	EXPECT_EQ(selected_text(), "two");
	// A single click moves the selection without an event, unlike the navigation keys.
	EXPECT_TRUE(events.empty());

	mouse(UI_EVENT_MOUSE_MOVE, 0);
	mouse(UI_EVENT_MOUSE_DOUBLE_CLICK, 0);
	frame();
	ASSERT_EQ(events.size(), 1u);
	EXPECT_EQ(events[0].iptkey, int(IPT_UI_SELECT));
	EXPECT_EQ(events[0].itemref, reinterpret_cast<void *>(1));

	// on the final item a double-click cancels
	mouse(UI_EVENT_MOUSE_MOVE, 2);
	mouse(UI_EVENT_MOUSE_DOUBLE_CLICK, 2);
	frame();
	ASSERT_EQ(events.size(), 2u);
	EXPECT_EQ(events[1].iptkey, int(IPT_UI_CANCEL));
	EXPECT_EQ(top(), nullptr);
}

std::string long_subtext(200, 'w');

void menu_with_subtext(running_machine *machine, ui_menu *menu, void *, void *)
{
	if (!ui_menu_populated(menu))
	{
		ui_menu_item_append(menu, "short", "sub", 0, reinterpret_cast<void *>(1));
		ui_menu_item_append(menu, "long", long_subtext.c_str(), 0, reinterpret_cast<void *>(2));
	}
	ui_menu_process(machine, menu, 0);
}

TEST_F(menu_engine, OversizeSubtextGetsABoxWhileSelected)
{
	boot();
	run_start();
	ui_menu_stack_push(ui_menu_alloc(machine, render_container_get_ui(), menu_with_subtext, nullptr));
	ui_show_menu();
	// Boxes are recognised by their fill, as quads without a texture whose alpha and blue lie in a
	// narrow band, because float colours are not compared exactly. The menu's own box is one of
	// them.
	const auto boxes = [] {
		int count = 0;
		for (const container_item *item = render_container_get_ui()->items; item != nullptr; item = item->next)
			count += item->type == ITEM_QUAD && item->texture == nullptr && item->color.a > 0.87f && item->color.a < 0.89f &&
			         item->color.b > 0.18f && item->color.b < 0.19f;
		return count;
	};
	frame();
	EXPECT_EQ(boxes(), 1);
	tap(ITEM_ID_DOWN);
	EXPECT_EQ(selected_text(), "long");
	EXPECT_EQ(boxes(), 2);
}

TEST_F(menu_engine, TypedCharactersAreReported)
{
	open({ { "one", 0 } });
	type("a");
	ASSERT_EQ(events.size(), 1u);
	// IPT_SPECIAL marks an event that carries its character in unichar instead of standing for a
	// UI key.
	EXPECT_EQ(events[0].iptkey, int(IPT_SPECIAL));
	EXPECT_EQ(events[0].unichar, uint32_t('a'));
}

TEST_F(menu_engine, ScrollingKeepsTheSelectionInTheMiddle)
{
	std::vector<item_spec> items;
	// Static because test_items keeps pointers into these strings after the test returns. All
	// names are stored before the first c_str is taken, since a growing vector moves its strings
	// and would leave such pointers dangling.
	static std::vector<std::string> names;
	names.clear();
	for (int i = 0; i < 100; i++)
		names.push_back("item " + std::to_string(i));
	for (const std::string &name : names)
		items.push_back({ name.c_str(), 0 });
	open(items);
	ui_menu *menu = top();
	// An arrow takes the place of an item. With a line height of 0.04, for example, 24 lines fit:
	// 23 items show at either end and 22 in the middle.
	const int lines = int(0.98f / ui_get_line_height());
	// first item: a down arrow only
	EXPECT_EQ(menu->visitems, lines - 1);
	for (int i = 0; i < 30; i++)
		tap(ITEM_ID_DOWN);
	EXPECT_EQ(selected_text(), "item 30");
	// both arrows in the middle
	EXPECT_EQ(menu->visitems, lines - 2);
	tap(ITEM_ID_PGDN);
	// A page is one less than the items shown. In the example with 24 lines that is 21, from item
	// 30 to item 51.
	EXPECT_EQ(selected_text(), "item " + std::to_string(30 + lines - 3));
	tap(ITEM_ID_END);
	// last item: an up arrow only
	EXPECT_EQ(menu->visitems, lines - 1);

	// a menu whose items fit shows them all
	end();
	// Called by hand so that a second machine can be booted within the test. The framework calls
	// TearDown again at the end, so it has to bear being run twice.
	TearDown();
	open({ { "one", 0 }, { "two", 0 } });
	EXPECT_EQ(top()->visitems, 3);
}

TEST_F(menu_engine, SelectionPastTheEndIsClampedAndAnEmptyMenuDoesNothing)
{
	open({ { "one", 0 }, { "two", 0 } });
	ui_menu *menu = top();
	// Written straight into the menu, as no key can lead there. Of the indexes 0 to 2, 42 becomes
	// 2 and -7 becomes 0.
	menu->selected = 42;
	frame();
	EXPECT_EQ(selected_text(), "Return to System");
	menu->selected = -7;
	frame();
	EXPECT_EQ(selected_text(), "one");

	ui_menu *empty = ui_menu_alloc(machine, render_container_get_ui(), menu_test, nullptr);
	// This takes away even the final item. Enter is then pressed, and processing the menu has to
	// return null with no item to report.
	empty->numitems = 0;
	keys[ITEM_ID_ENTER] = 1;
	// The key is taken in by hand because frame would run the menu on the stack instead of leaving
	// the press to the empty one.
	input_frame_update(machine);
	machine_call_frame_callbacks(machine);
	EXPECT_EQ(ui_menu_process(machine, empty, 0), nullptr);
	keys[ITEM_ID_ENTER] = 0;
	ui_menu_free(empty);
}

TEST_F(menu_engine, HeldKeysRepeatAfterThreeAndThenOneTimesTheSpeed)
{
	std::vector<item_spec> items;
	static std::vector<std::string> names;
	names.clear();
	for (int i = 0; i < 20; i++)
		names.push_back("item " + std::to_string(i));
	for (const std::string &name : names)
		items.push_back({ name.c_str(), 0 });
	open(items);
	// speed 6: 0.3 s before the first repeat, then every 0.1 s
	keys[ITEM_ID_DOWN] = 1;
	frame();
	EXPECT_EQ(top()->selected, 1);
	// Three times 6 sixtieths of a second are 300,000 ticks. One tick short of that the selection
	// has not moved, and the next tick moves it. The same is done below with 100,000.
	clock.advance(299999);
	frame();
	EXPECT_EQ(top()->selected, 1);
	clock.advance(1);
	frame();
	EXPECT_EQ(top()->selected, 2);
	clock.advance(99999);
	frame();
	EXPECT_EQ(top()->selected, 2);
	clock.advance(1);
	frame();
	EXPECT_EQ(top()->selected, 3);
	keys[ITEM_ID_DOWN] = 0;
	frame();
}

TEST_F(menu_engine, ConfigureOpensTheMainMenuAndClosesIt)
{
	boot();
	run_start();
	tap(ITEM_ID_TAB);
	EXPECT_TRUE(ui_is_menu_active());
	ASSERT_NE(top(), nullptr);
	EXPECT_EQ(top()->handler, menu_main);
	frame();
	// The second Tab hides the menus without popping any, whereas cancelling the last menu empties
	// the stack.
	tap(ITEM_ID_TAB);
	EXPECT_EQ(ui_get_handler(), handler_ingame);
	// the stack stays as it was, for the next visit
	EXPECT_NE(top(), nullptr);
}

} // namespace
