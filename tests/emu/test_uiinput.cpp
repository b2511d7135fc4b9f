// User-interface input: the event ring, the mouse state, pressed and
// auto-repeat tests of the UI actions.
#include "emu/uiinput.h"

#include "emu/inptport.h"
#include "faketicks.h"
#include "inputmachine.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using inputmachine::fake_value;

// Events pass through the ring directly from push to pop, while key tests go the long way: a test
// sets the value of a key, run_frame takes it in, and ui_input_pressed or ui_input_pressed_repeat
// then reports on it.
class ui_input_test : public inputmachine::input_machine_test
{
protected:
	void start_ui()
	{
		start();
		// The items are given the addresses of the two members, so a test presses a key by writing
		// to the member, with no further call on the device.
		input_device *kbd = add_device(DEVICE_CLASS_KEYBOARD);
		add_item(kbd, &pause_key, ITEM_ID_P);
		add_item(kbd, &down_key, ITEM_ID_DOWN);
		input_type_list_init(machine);
		ui_input_init(machine);
	}

	static ui_event character(uint32_t ch)
	{
		// Value-initialised, so the target is null and the position 0, 0 whatever was on the
		// stack.
		ui_event event{};
		event.event_type = UI_EVENT_CHAR;
		event.ch = ch;
		return event;
	}
	static ui_event mouse(uint32_t type, render_target *target, int32_t x = 0, int32_t y = 0)
	{
		ui_event event{};
		event.event_type = type;
		event.target = target;
		event.mouse_x = x;
		event.mouse_y = y;
		return event;
	}

	fake_value pause_key, down_key;
};

// No render_target lives at these two addresses. The tests compare them as pointers, and nothing
// may dereference them.
render_target *const target1 = reinterpret_cast<render_target *>(0x1000);
render_target *const target2 = reinterpret_cast<render_target *>(0x2000);

TEST_F(ui_input_test, RingHoldsAtMost127EventsInOrder)
{
	start_ui();
	// Characters 0 to 126 fill the ring. The next push is refused; it does not overwrite the
	// oldest event.
	for (uint32_t i = 0; i < 127; i++)
		ASSERT_TRUE(ui_input_push_event(machine, character(i))) << i;
	EXPECT_FALSE(ui_input_push_event(machine, character(127)));

	ui_event event;
	ASSERT_TRUE(ui_input_pop_event(machine, &event));
	EXPECT_EQ(event.ch, 0u);
	// One pop makes room for exactly one event: 1000 goes in, 1001 does not. The loop then finds 1
	// to 126 and after them 1000, so the refused 127 left no trace.
	EXPECT_TRUE(ui_input_push_event(machine, character(1000)));
	EXPECT_FALSE(ui_input_push_event(machine, character(1001)));
	for (uint32_t i = 1; i < 127; i++)
	{
		ASSERT_TRUE(ui_input_pop_event(machine, &event));
		EXPECT_EQ(event.event_type, uint32_t(UI_EVENT_CHAR));
		EXPECT_EQ(event.ch, i);
	}
	ASSERT_TRUE(ui_input_pop_event(machine, &event));
	EXPECT_EQ(event.ch, 1000u);

	// empty: false and a cleared event
	event = mouse(UI_EVENT_MOUSE_MOVE, target1, 5, 6);
	// The event is filled with values other than the expected ones, so the zeros below can come
	// only from the failing pop.
	event.ch = 77;
	EXPECT_FALSE(ui_input_pop_event(machine, &event));
	EXPECT_EQ(event.event_type, uint32_t(UI_EVENT_NONE));
	EXPECT_EQ(event.target, nullptr);
	EXPECT_EQ(event.mouse_x, 0);
	EXPECT_EQ(event.mouse_y, 0);
	EXPECT_EQ(event.ch, 0u);
}

TEST_F(ui_input_test, EventsBeforeStartAreIgnored)
{
	start();
	// Only start has run, without ui_input_init, and the push has to report failure by its result.
	EXPECT_FALSE(ui_input_push_event(machine, character('a')));
}

TEST_F(ui_input_test, MouseStateFollowsThePostedEvents)
{
	start_ui();
	// The button starts at 5 so that the 0 below proves the outputs are written even when no
	// target is returned.
	int32_t x = 0, y = 0, button = 5;
	EXPECT_EQ(ui_input_find_mouse(machine, &x, &y, &button), nullptr);
	EXPECT_EQ(x, -1);
	EXPECT_EQ(y, -1);
	EXPECT_EQ(button, 0);

	ui_input_push_event(machine, mouse(UI_EVENT_MOUSE_MOVE, target1, 10, 20));
	EXPECT_EQ(ui_input_find_mouse(machine, &x, &y, nullptr), target1);
	EXPECT_EQ(x, 10);
	EXPECT_EQ(y, 20);
	ui_input_push_event(machine, mouse(UI_EVENT_MOUSE_LEAVE, target2));   // not the current target
	EXPECT_EQ(ui_input_find_mouse(machine, &x, &y, nullptr), target1);
	EXPECT_EQ(x, 10);
	ui_input_push_event(machine, mouse(UI_EVENT_MOUSE_DOWN, target1, 1, 1));
	EXPECT_EQ(ui_input_find_mouse(machine, nullptr, nullptr, &button), target1);
	EXPECT_EQ(button, 1);
	ui_input_push_event(machine, mouse(UI_EVENT_MOUSE_LEAVE, target1));
	EXPECT_EQ(ui_input_find_mouse(machine, &x, &y, &button), nullptr);
	EXPECT_EQ(x, -1);
	EXPECT_EQ(y, -1);
	// The release names no target, as the pointer has already left, and still has to clear the
	// button.
	ui_input_push_event(machine, mouse(UI_EVENT_MOUSE_UP, nullptr));
	ui_input_find_mouse(machine, nullptr, nullptr, &button);
	EXPECT_EQ(button, 0);

	// a full ring loses the event but not its effect on the mouse
	while (ui_input_push_event(machine, character('x')))
	{
	}
	EXPECT_FALSE(ui_input_push_event(machine, mouse(UI_EVENT_MOUSE_MOVE, target2, 3, 4)));
	EXPECT_EQ(ui_input_find_mouse(machine, &x, &y, nullptr), target2);
	EXPECT_EQ(x, 3);
	EXPECT_EQ(y, 4);
}

TEST_F(ui_input_test, PressedIsTrueOncePerPress)
{
	fake_ticks clock(1000000);
	start_ui();
	int presses = 0;
	for (int frame = 0; frame < 10; frame++)
	{
		// The key is down in frames 0 to 3 and 7 to 9, seven frames in all, yet it counts twice,
		// once for each change from up to down.
		pause_key.value = frame < 4 || frame >= 7;   // held, released, held again
		run_frame();
		presses += ui_input_pressed(machine, IPT_UI_PAUSE);
		clock.advance(16667);
	}
	EXPECT_EQ(presses, 2);
	EXPECT_FALSE(ui_input_pressed(machine, IPT_UI_DOWN));
	// IPT_COUNT and -1 lie just outside the range of types on either side, and the answer for both
	// is false.
	EXPECT_FALSE(ui_input_pressed(machine, IPT_COUNT));
	EXPECT_FALSE(ui_input_pressed(machine, -1));
}

TEST_F(ui_input_test, ResetNeedsEveryActionReleasedOnce)
{
	fake_ticks clock(1000000);
	start_ui();
	pause_key.value = 1;
	run_frame();
	// The queued character shows that the reset empties the ring as well as holding back the key.
	ui_input_push_event(machine, character('q'));
	ui_input_reset(machine);

	ui_event event;
	EXPECT_FALSE(ui_input_pop_event(machine, &event));
	run_frame();
	EXPECT_FALSE(ui_input_pressed(machine, IPT_UI_PAUSE));   // still the key that caused the reset
	pause_key.value = 0;
	run_frame();
	EXPECT_FALSE(ui_input_pressed(machine, IPT_UI_PAUSE));
	pause_key.value = 1;
	run_frame();
	EXPECT_TRUE(ui_input_pressed(machine, IPT_UI_PAUSE));

	// after a reset the ring holds 127 events again
	ui_input_reset(machine);
	int pushed = 0;
	while (ui_input_push_event(machine, character('y')))
		pushed++;
	EXPECT_EQ(pushed, 127);
}

TEST_F(ui_input_test, RepeatComesAfterThreeIntervalsThenEveryInterval)
{
	fake_ticks clock(1000000, 5000);
	start_ui();
	down_key.value = 1;
	run_frame();
	// speed 6: the press, 300,000 ticks later, then every 100,000
	// clang-format off
	const struct { osd_ticks_t at; bool fires; } steps[] = {
		{ 5000, true },    { 5001, false },   { 304999, false }, { 305000, true },  { 305001, false },
		{ 404999, false }, { 405000, true },  { 505000, true },
		// a late poll catches up: each repeat counts from the one before
		{ 855000, true },  { 855000, true },  { 855000, true },  { 855000, false },
	};
	// clang-format on
	for (const auto &s : steps)
	{
		// After the repeat at 505,000 the next are due at 605,000, 705,000 and 805,000. A poll at
		// 855,000 therefore fires three times, and the fourth is false because the next is due at
		// 905,000.
		clock.set(s.at);
		EXPECT_EQ(ui_input_pressed_repeat(machine, IPT_UI_DOWN, 6), s.fires) << s.at;
	}

	// released: the next press starts over
	down_key.value = 0;
	run_frame();
	// This poll lets the function see the key up before it goes down again.
	EXPECT_FALSE(ui_input_pressed_repeat(machine, IPT_UI_DOWN, 6));
	down_key.value = 1;
	run_frame();
	EXPECT_TRUE(ui_input_pressed_repeat(machine, IPT_UI_DOWN, 6));
	clock.advance(300000);
	EXPECT_TRUE(ui_input_pressed_repeat(machine, IPT_UI_DOWN, 6));

	// speed 0 never repeats
	down_key.value = 0;
	run_frame();
	ui_input_pressed_repeat(machine, IPT_UI_DOWN, 0);
	down_key.value = 1;
	run_frame();
	EXPECT_TRUE(ui_input_pressed_repeat(machine, IPT_UI_DOWN, 0));
	// Ten seconds at 1,000,000 ticks a second.
	clock.advance(10000000);
	EXPECT_FALSE(ui_input_pressed_repeat(machine, IPT_UI_DOWN, 0));
}

// A window thread posting while the emulation thread takes: every event
// arrives once, in order, and the mouse state is read whole.
TEST_F(ui_input_test, RingHandsEventsAcrossThreads)
{
	start_ui();
	const uint32_t count = 20000;
	std::thread poster([this, count] {
		for (uint32_t i = 0; i < count; i++)
		{
			// A move goes to (i, -i), so a position read whole has x == -y. Half of the move for 3
			// mixed with half of the move for 6 would give (6, -3) and be noticed.
			ui_event event = i % 3 == 0 ? mouse(UI_EVENT_MOUSE_MOVE, target1, int32_t(i), -int32_t(i)) : character(i);
			event.ch = i;
			// With 20,000 events and 127 places the ring can fill up. Trying again is harmless to
			// the mouse state, since a refused move sets the same position once more.
			while (!ui_input_push_event(machine, event))
				std::this_thread::yield();
		}
	});

	uint32_t expect = 0;
	// The results are collected in flags and checked after the join. A fatal assertion inside the
	// loop would return while the thread is still joinable, and its destructor would end the
	// program.
	bool in_order = true;
	bool mouse_whole = true;
	while (expect < count)
	{
		ui_event event;
		if (ui_input_pop_event(machine, &event))
		{
			in_order = in_order && event.ch == expect;
			expect++;
		}
		int32_t x, y;
		if (ui_input_find_mouse(machine, &x, &y, nullptr) != nullptr)
			mouse_whole = mouse_whole && x == -y;
	}
	// By now all events have been taken, so the poster has no push left to wait on. An event
	// delivered twice would still be in the ring for the last check.
	poster.join();
	EXPECT_TRUE(in_order);
	EXPECT_TRUE(mouse_whole);
	ui_event event;
	EXPECT_FALSE(ui_input_pop_event(machine, &event));
}

} // namespace
