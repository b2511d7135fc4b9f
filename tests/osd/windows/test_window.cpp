// The emulator windows without a display ("video none": the windows exist
// as records of the host layer): sizing, full-screen switching, the window
// procedure's events, the UI pause and the window thread.
#include "osd/windows/window.h"

#include "osd/windows/winutf8.h"

#include "emu/emucore.h"
#include "emu/machine.h"
#include "seam.h"
#include "videomachine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using videotest::video_machine;

int window_start_fails(win_window_info *) { return 1; }

// One 1920 x 1080 monitor with a 40-pixel panel, unknown to the host, as the
// only monitor and the monitor of every window, while the guard lives.
struct wide_monitor
{
	wide_monitor()
	{
		saved = monitor_list;
		monitor.handle = 201;
		monitor.info.monitor = { 0, 0, 1920, 1080 };
		monitor.info.work = { 0, 0, 1920, 1040 };
		monitor.aspect = 1920.0f / 1080.0f;
		monitor_list = &monitor;
		for (win_window_info *window = window_list; window != nullptr; window = window->next)
		{
			saved_window_monitors.push_back(window->monitor);
			window->monitor = &monitor;
		}
	}
	~wide_monitor()
	{
		monitor_list = saved;
		size_t i = 0;
		for (win_window_info *window = window_list; window != nullptr && i < saved_window_monitors.size(); window = window->next)
			window->monitor = saved_window_monitors[i++];
	}
	win_monitor_info monitor{};
	win_monitor_info *saved;
	std::vector<win_monitor_info *> saved_window_monitors;
};

host_rect rect_of(win_window_info *window)
{
	host_rect r;
	host_get_window_rect(window->hwnd, &r);
	return r;
}

struct window_test : ::testing::Test
{
};

videotest::option_list windowed_none(videotest::option_list more = {})
{
	more.insert(more.begin(), { { "video", "none" }, { "window", "1" } });
	return more;
}

const run_machine::option_list timed = { { "seconds_to_run", "1" } };

TEST_F(window_test, MaximisedWindowKeepsTheViewAspectInTheWorkArea)
{
	{
		video_machine vm(windowed_none(), timed);
		wide_monitor wide;
		win_window_maximize(vm.window());
		// 4:3 as tall as the work area, centred across
		EXPECT_EQ(rect_of(vm.window()), (host_rect{ 266, 0, 1653, 1040 }));
	}
	{
		video_machine vm(windowed_none({ { "resolution", "640x480" } }), timed);
		wide_monitor wide;
		win_window_maximize(vm.window());
		EXPECT_EQ(rect_of(vm.window()), (host_rect{ 640, 280, 1280, 760 }));
	}
	{
		video_machine vm(windowed_none({ { "keepaspect", "0" } }), timed);
		wide_monitor wide;
		host_rect bounds;
		win_window_max_bounds(vm.window(), &bounds, video_settings.keepaspect);
		EXPECT_EQ(bounds, (host_rect{ 0, 0, 1920, 1040 }));
		EXPECT_EQ(win_monitor_get_aspect(&wide.monitor), 0.0f);
	}
}

TEST_F(window_test, DraggedEdgesFollowTheViewAspect)
{
	video_machine vm(windowed_none(), timed);
	wide_monitor wide;
	struct row
	{
		host_rect proposed;
		int edge;
		host_rect expected;
	};
	const row rows[] = {
		// right edge dragged to 150 wide: 200 client pixels (the view needs only 160)
		{ { 100, 100, 250, 400 }, 2, { 100, 100, 300, 250 } },
		// left edge: the left and top edges move
		{ { 400, 100, 900, 400 }, 1, { 400, 25, 900, 400 } },
		// bottom-left corner: the left and bottom edges
		{ { 400, 100, 900, 400 }, 7, { 500, 100, 900, 400 } },
		{ { 400, 100, 900, 400 }, 5, { 400, 100, 800, 400 } },
		{ { 400, 100, 900, 400 }, 6, { 400, 100, 800, 400 } },
		// larger than the work area: the maximum wins
		{ { 0, 0, 5000, 5000 }, 8, { 0, 0, 1387, 1040 } },
		{ { 400, 100, 900, 400 }, 0, { 400, 100, 900, 400 } },
		{ { 400, 100, 900, 400 }, 9, { 400, 100, 900, 400 } },
	};
	for (const row &r : rows)
	{
		host_rect rect = r.proposed;
		win_window_constrain_aspect(vm.window(), &rect, r.edge);
		EXPECT_EQ(rect, r.expected) << "edge " << r.edge << " from " << r.proposed;
	}

	// the minimum: 200 pixels high, 4:3
	host_set_window_pos(vm.window()->hwnd, HOST_Z_NONE, 30, 40, 500, 500, HOST_SWP_NOZORDER);
	win_window_minimize(vm.window());
	EXPECT_EQ(rect_of(vm.window()), (host_rect{ 30, 40, 297, 240 }));
	host_send_message(vm.window()->hwnd, HOST_WM_MOUSEMOVE, 0, 0);
	EXPECT_EQ(vm.window()->is_minimized, 1);
	EXPECT_EQ(vm.window()->is_maximized, 0);

	// a maximise command on a maximised window gives the minimum bounds
	win_window_maximize(vm.window());
	host_send_message(vm.window()->hwnd, HOST_WM_SYSCOMMAND, HOST_SC_MAXIMIZE, 0);
	EXPECT_EQ(rect_of(vm.window()), (host_rect{ 266, 0, 533, 200 }));
	host_send_message(vm.window()->hwnd, HOST_WM_SYSCOMMAND, HOST_SC_MAXIMIZE, 0);
	EXPECT_EQ(rect_of(vm.window()), (host_rect{ 266, 0, 1653, 1040 }));
}

TEST_F(window_test, FullScreenAndBackRestoresTheWindow)
{
	video_machine vm(windowed_none(), timed);
	wide_monitor wide;
	win_window_info *window = vm.window();
	host_set_window_pos(window->hwnd, HOST_Z_NONE, 100, 50, 400, 300, HOST_SWP_NOZORDER);
	const host_rect before = rect_of(window);

	win_window_toggle_full_screen();
	EXPECT_EQ(video_settings.windowed, 0);
	EXPECT_EQ(window->full_screen, 1);
	EXPECT_EQ(rect_of(window), (host_rect{ 0, 0, 1920, 1080 }));
	EXPECT_EQ(host_get_window_style(window->hwnd), uint32_t(HOST_WS_POPUP));
	EXPECT_EQ(host_get_window_exstyle(window->hwnd), uint32_t(HOST_WS_EX_TOPMOST));
	vm.frames(1);

	win_window_toggle_full_screen();
	EXPECT_EQ(video_settings.windowed, 1);
	EXPECT_EQ(rect_of(window), before);
	EXPECT_EQ(host_get_window_style(window->hwnd), uint32_t(HOST_WS_OVERLAPPEDWINDOW));
	vm.frames(1);
}

TEST_F(window_test, WindowMadeInFullScreenIsMaximisedWhenSwitchedBack)
{
	video_machine vm({ { "video", "none" }, { "window", "0" }, { "numscreens", "2" } }, timed);
	// both screens on the one monitor: the second may not go full screen
	EXPECT_EQ(vm.window(0)->full_screen_allowed, 1);
	EXPECT_EQ(vm.window(1)->full_screen_allowed, 0);
	wide_monitor wide;
	win_window_toggle_full_screen();
	EXPECT_EQ(rect_of(vm.window(0)), (host_rect{ 266, 0, 1653, 1040 }));
	EXPECT_EQ(rect_of(vm.window(1)), (host_rect{ 266, 0, 1653, 1040 }));
}

TEST_F(window_test, RendererThatCannotRestartIsAFatalError)
{
	video_machine vm(windowed_none(), timed);
	scoped_seam<drawnone_window_init_hook, window_start_fails> renderer_fails;
	win_window_toggle_full_screen();
	// not inside the exit path or a poll from outside a frame
	win_window_process_events(vm.m.machine, 0);
	try
	{
		win_window_process_events(vm.m.machine, 1);
		FAIL() << "no fatal error";
	}
	catch (emu_fatalerror &err)
	{
		EXPECT_EQ(err.exit_code(), 1);
		EXPECT_STREQ(err.text(), "Unable to restart the renderer after a full-screen switch");
	}
}

TEST_F(window_test, ProcedurePostsMouseAndCharacterEvents)
{
	video_machine vm(windowed_none(), timed);
	win_window_info *window = vm.window();
	host_hwnd *hwnd = window->hwnd;
	ui_event event;
	while (ui_input_pop_event(vm.m.machine, &event))
		;

	host_send_message(hwnd, HOST_WM_MOUSEMOVE, 0, host_make_point(12, -3));
	host_send_message(hwnd, HOST_WM_LBUTTONDOWN, 0, host_make_point(10, 10));
	host_send_message(hwnd, HOST_WM_LBUTTONDOWN, 0, host_make_point(13, 6));   // within 4 pixels
	host_send_message(hwnd, HOST_WM_LBUTTONDOWN, 0, host_make_point(13, 6));   // the last click was reset
	host_send_message(hwnd, HOST_WM_LBUTTONUP, 0, host_make_point(13, 6));
	host_send_message(hwnd, HOST_WM_CHAR, 'A', 0);
	host_send_message(hwnd, HOST_WM_MOUSELEAVE, 0, 0);

	struct expected_event
	{
		uint32_t type;
		int x, y;
		uint32_t ch;
	};
	// clang-format off
	const expected_event expected[] = {
		{ UI_EVENT_MOUSE_MOVE, 12, -3, 0 },
		{ UI_EVENT_MOUSE_DOWN, 10, 10, 0 },
		{ UI_EVENT_MOUSE_DOWN, 13, 6, 0 },
		{ UI_EVENT_MOUSE_DOUBLE_CLICK, 13, 6, 0 },
		{ UI_EVENT_MOUSE_DOWN, 13, 6, 0 },
		{ UI_EVENT_MOUSE_UP, 13, 6, 0 },
		{ UI_EVENT_CHAR, 0, 0, 'A' },
		{ UI_EVENT_MOUSE_LEAVE, 0, 0, 0 },
	};
	// clang-format on
	for (const expected_event &e : expected)
	{
		ASSERT_TRUE(ui_input_pop_event(vm.m.machine, &event));
		EXPECT_EQ(event.event_type, e.type);
		EXPECT_EQ(event.target, window->target);
		EXPECT_EQ(event.mouse_x, e.x);
		EXPECT_EQ(event.mouse_y, e.y);
		EXPECT_EQ(event.ch, e.ch);
	}
	EXPECT_FALSE(ui_input_pop_event(vm.m.machine, &event));

	// the screen saver and monitor power-down never start
	EXPECT_EQ(host_send_message(hwnd, HOST_WM_SYSCOMMAND, HOST_SC_SCREENSAVE, 0), 1);
	EXPECT_EQ(host_send_message(hwnd, HOST_WM_SYSCOMMAND, HOST_SC_MONITORPOWER, 0), 1);

	EXPECT_EQ(vm.m.machine->voxa_data->exit_pending, 0);
	host_send_message(hwnd, HOST_WM_CLOSE, 0, 0);
	EXPECT_NE(vm.m.machine->voxa_data->exit_pending, 0);
}

// The smallest size a user's drag may give the window, whatever the aspect
// and the Ctrl key (the drag itself: test_drawgdi).
TEST_F(window_test, ProcedureAsksForAtLeast200By200)
{
	video_machine vm(windowed_none({ { "keepaspect", "0" } }), timed);
	host_minmaxinfo limits = {};
	host_send_message(vm.window()->hwnd, HOST_WM_GETMINMAXINFO, 0, reinterpret_cast<intptr_t>(&limits));
	EXPECT_EQ(limits.min_track_width, 200);
	EXPECT_EQ(limits.min_track_height, 200);
}

std::vector<uint32_t> other_messages;
intptr_t other_window_proc(host_hwnd *, uint32_t message, uintptr_t, intptr_t)
{
	other_messages.push_back(message);
	return 0;
}

// A window that is not in the window list (a debugger window, which keeps
// a record of its own as user data) gets its system keys untouched from the
// main thread's pump.
TEST_F(window_test, OtherWindowsKeepTheirSystemKeys)
{
	video_machine vm(windowed_none(), timed);
	static const bool registered = host_register_class("test other window", other_window_proc);
	ASSERT_TRUE(registered);
	int record = 0;
	host_hwnd *other = win_create_window_utf8(0, "test other window", "other", HOST_WS_OVERLAPPEDWINDOW, 0, 0, 300,
	                                          200, nullptr, nullptr, nullptr, &record);
	ASSERT_NE(other, nullptr);
	other_messages.clear();
	for (uint32_t message : { HOST_WM_SYSKEYDOWN, HOST_WM_SYSKEYUP })
		host_post_message(other, message, 'F', 0);
	win_window_process_events(vm.m.machine, 0);
	EXPECT_EQ(other_messages, (std::vector<uint32_t>{ HOST_WM_SYSKEYDOWN, HOST_WM_SYSKEYUP }));
	host_destroy_window(other);
}

TEST_F(window_test, SizingPausesTheMachineUnlessItWasPaused)
{
	video_machine vm(windowed_none(), timed);
	running_machine *machine = vm.m.machine;
	host_hwnd *hwnd = vm.window()->hwnd;

	host_send_message(hwnd, HOST_WM_ENTERSIZEMOVE, 0, 0);
	EXPECT_EQ(vm.window()->sizing_state, 1);
	EXPECT_TRUE(machine_is_paused(machine));
	host_send_message(hwnd, HOST_WM_ENTERMENULOOP, 0, 0);   // nested
	host_send_message(hwnd, HOST_WM_EXITMENULOOP, 0, 0);
	EXPECT_TRUE(machine_is_paused(machine));
	host_send_message(hwnd, HOST_WM_EXITSIZEMOVE, 0, 0);
	EXPECT_EQ(vm.window()->sizing_state, 2);
	EXPECT_FALSE(machine_is_paused(machine));

	machine_set_pause(machine, 1);
	host_send_message(hwnd, HOST_WM_ENTERSIZEMOVE, 0, 0);
	EXPECT_TRUE(win_window_ui_is_paused(machine));
	host_send_message(hwnd, HOST_WM_EXITSIZEMOVE, 0, 0);
	EXPECT_TRUE(machine_is_paused(machine));
	machine_set_pause(machine, 0);
}

std::atomic<int> repaints;
int count_repaint(win_window_info *window, host_hwnd *, int update)
{
	if (update == 1 && window->prim_list != nullptr)
		repaints++;
	return 0;
}

// A repaint request (what the system sends while a menu is open over the
// window) draws the last list, on whichever thread owns the window.
TEST_F(window_test, RepaintRequestDrawsTheLastList)
{
	for (const char *mt : { "0", "1" })
	{
		video_machine vm(windowed_none({ { "multithreading", mt } }), timed);
		// with renderer data the null renderer's window gets its lists
		int renderer_data = 0;
		vm.window()->renderer_data = &renderer_data;
		vm.frames(2);
		scoped_seam<drawnone_window_draw_hook, count_repaint> drawn;
		repaints = 0;
		host_hwnd *hwnd = vm.window()->hwnd;
		if (mt[0] == '1')
		{
			// the window thread pauses the machine through the main thread,
			// repaints while it waits and lets it go
			host_post_message(hwnd, HOST_WM_ENTERMENULOOP, 0, 0);
			host_post_message(hwnd, HOST_WM_PAINT, 0, 0);
			host_post_message(hwnd, HOST_WM_EXITMENULOOP, 0, 0);
			host_wait_message();
			win_window_process_events(vm.m.machine, 0);
		}
		else
			for (uint32_t message : { HOST_WM_ENTERMENULOOP, HOST_WM_PAINT, HOST_WM_EXITMENULOOP })
				host_send_message(hwnd, message, 0, 0);
		EXPECT_GE(repaints.load(), 1) << mt;   // the menu's end asks for one more
		EXPECT_FALSE(machine_is_paused(vm.m.machine)) << mt;
		vm.window()->renderer_data = nullptr;
	}
}

// With "multithreading" the window thread owns the windows: creation, the
// synchronous switches and a close all cross to it and back.
TEST_F(window_test, WindowThreadOwnsTheWindows)
{
	video_machine vm(windowed_none({ { "multithreading", "1" }, { "numscreens", "2" } }), { { "seconds_to_run", "5" } });
	ASSERT_NE(vm.window(1), nullptr);
	EXPECT_NE(win_window_thread_id(), host_thread_id());
	EXPECT_EQ(vm.window(0)->creation_state, 1);
	EXPECT_EQ(vm.window(1)->creation_state, 1);
	vm.frames(2);

	wide_monitor wide;
	const host_rect before = rect_of(vm.window(0));
	win_window_toggle_full_screen();
	EXPECT_EQ(rect_of(vm.window(0)), (host_rect{ 0, 0, 1920, 1080 }));
	vm.frames(1);
	win_window_toggle_full_screen();
	EXPECT_EQ(rect_of(vm.window(0)), before);

	// sizing on the window thread pauses the machine through the main thread
	running_machine *machine = vm.m.machine;
	host_post_message(vm.window(0)->hwnd, HOST_WM_ENTERSIZEMOVE, 0, 0);
	host_post_message(vm.window(0)->hwnd, HOST_WM_EXITSIZEMOVE, 0, 0);
	host_wait_message();                      // the pause request
	win_window_process_events(machine, 0);   // pauses, then waits for the end while paused
	EXPECT_FALSE(machine_is_paused(machine));
	EXPECT_FALSE(win_window_ui_is_paused(machine));

	// the close button: WM_QUIT reaches the main thread, which ends the run
	host_post_message(vm.window(1)->hwnd, HOST_WM_CLOSE, 0, 0);
	while (!machine->voxa_data->exit_pending)
	{
		host_wait_message();
		win_window_process_events(machine, 0);
	}
}

} // anonymous namespace
