// The host window layer without a display: per-thread queues, messages sent
// across threads, and waits that keep handling what is sent meanwhile.
#include "osd/host/hostwindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <atomic>
#include <thread>
#include <vector>

namespace {

std::vector<uint32_t> seen;
uint32_t procedure_thread;

intptr_t record_proc(host_hwnd *, uint32_t message, uintptr_t wparam, intptr_t)
{
	seen.push_back(message);
	procedure_thread = host_thread_id();
	return intptr_t(wparam) * 2;
}

TEST(HostWindow, PostedMessagesComeInOrderAndSentOnesRunAtOnce)
{
	seen.clear();
	host_hwnd *hwnd = host_create_window("t", HOST_WS_OVERLAPPEDWINDOW, 0, 10, 20, 300, 200, record_proc);
	ASSERT_NE(hwnd, nullptr);
	host_rect rect, client;
	host_get_window_rect(hwnd, &rect);
	host_get_client_rect(hwnd, &client);
	EXPECT_EQ(rect.left, 10);
	EXPECT_EQ(rect.bottom, 220);
	EXPECT_EQ(client.right, 300);
	EXPECT_EQ(client.bottom, 200);

	EXPECT_TRUE(host_post_message(hwnd, HOST_WM_USER + 1, 0, 0));
	EXPECT_TRUE(host_post_thread_message(host_thread_id(), HOST_WM_USER + 2, 0, 0));
	EXPECT_EQ(host_send_message(hwnd, HOST_WM_USER + 3, 21, 0), 42);
	host_invalidate(hwnd);
	host_invalidate(hwnd);   // one paint is queued at most

	host_msg msg;
	std::vector<uint32_t> taken;
	while (host_peek_message(&msg, true))
	{
		taken.push_back(msg.message);
		host_dispatch_message(&msg);
	}
	EXPECT_EQ(taken, (std::vector<uint32_t>{ HOST_WM_USER + 1, HOST_WM_USER + 2, HOST_WM_PAINT }));
	EXPECT_EQ(seen, (std::vector<uint32_t>{ HOST_WM_USER + 3, HOST_WM_USER + 1, HOST_WM_PAINT }));

	// destroying sends WM_DESTROY and forgets the window's queued messages
	host_post_message(hwnd, HOST_WM_USER + 4, 0, 0);
	host_destroy_window(hwnd);
	EXPECT_EQ(seen.back(), uint32_t(HOST_WM_DESTROY));
	EXPECT_FALSE(host_is_window(hwnd));
	EXPECT_FALSE(host_peek_message(&msg, true));
	EXPECT_FALSE(host_post_message(hwnd, HOST_WM_USER, 0, 0));
	EXPECT_EQ(host_send_message(hwnd, HOST_WM_USER, 1, 0), 0);

	host_post_quit_message(3);
	EXPECT_FALSE(host_get_message(&msg));
	EXPECT_EQ(msg.wparam, 3u);
}

// A thread that owns a window and waits for an event that the main thread
// sets only after a synchronous send to that window: the wait must handle
// the send, or the two threads would wait on each other.
TEST(HostWindow, EventWaitHandlesMessagesSentMeanwhile)
{
	seen.clear();
	host_msg_event *ready = host_msg_event_create(true);
	host_msg_event *go = host_msg_event_create(false);
	std::atomic<host_hwnd *> window{ nullptr };
	std::atomic<uint32_t> owner{ 0 };

	std::thread thread([&] {
		host_hwnd *hwnd = host_create_window("w", HOST_WS_POPUP, 0, 0, 0, 10, 10, record_proc);
		owner = host_thread_id();
		window = hwnd;
		host_msg_event_set(ready);
		host_msg_event_wait(go);
		host_msg msg;
		while (host_get_message(&msg))
			host_dispatch_message(&msg);
		host_destroy_window(hwnd);
	});

	host_msg_event_wait(ready);
	EXPECT_EQ(host_send_message(window, HOST_WM_USER + 9, 5, 0), 10);
	EXPECT_EQ(procedure_thread, owner.load());
	host_msg_event_set(go);
	EXPECT_EQ(host_send_message(window, HOST_WM_USER + 10, 6, 0), 12);
	EXPECT_TRUE(host_post_thread_message(owner, HOST_WM_QUIT, 0, 0));
	thread.join();
	EXPECT_EQ(seen, (std::vector<uint32_t>{ HOST_WM_USER + 9, HOST_WM_USER + 10, HOST_WM_DESTROY }));
	host_msg_event_destroy(ready);
	host_msg_event_destroy(go);
}

TEST(HostWindow, OneHeadlessMonitorWithoutVideo)
{
	ASSERT_FALSE(host_video_started());
	std::vector<host_monitor> monitors;
	host_enum_monitors([](host_monitor m, void *param) {
		static_cast<std::vector<host_monitor> *>(param)->push_back(m);
		return true;
	}, &monitors);
	ASSERT_EQ(monitors.size(), 1u);
	host_monitor_info info;
	ASSERT_TRUE(host_monitor_get_info(monitors[0], &info));
	EXPECT_EQ(info.monitor.right, 640);
	EXPECT_EQ(info.monitor.bottom, 480);
	EXPECT_EQ(info.flags, uint32_t(HOST_MONITOR_PRIMARY));
	EXPECT_EQ(std::u16string(info.device), u"\\\\.\\DISPLAY1");
	EXPECT_FALSE(host_monitor_get_info(2, &info));
	const host_rect far_away = { 5000, 5000, 5100, 5100 };
	EXPECT_EQ(host_monitor_from_rect(&far_away), monitors[0]);
}

} // anonymous namespace

namespace {

// Keys that SDL reports without text make their characters through the
// event path, as a window system translates them; text keys and Alt
// combinations make none there (their text comes as text events).
TEST(HostWindowKeys, ControlKeysMakeCharacters)
{
	ASSERT_TRUE(host_video_start()) << host_video_error();   // SDL's dummy driver, asked for by name
	host_hwnd *hwnd = host_create_window("k", HOST_WS_OVERLAPPEDWINDOW, 0, 0, 0, 100, 100, record_proc);
	ASSERT_NE(hwnd, nullptr);
	SDL_Window *sdl = static_cast<SDL_Window *>(host_window_sdl(hwnd));
	ASSERT_NE(sdl, nullptr);

	struct row
	{
		SDL_Keycode key;
		uint16_t mod;
		uintptr_t ch;   // 0: none
	};
	// clang-format off
	const row rows[] = {
		{ SDLK_BACKSPACE, KMOD_NONE, 8 }, { SDLK_TAB, KMOD_NONE, 9 },  { SDLK_RETURN, KMOD_NONE, 13 },
		{ SDLK_KP_ENTER, KMOD_NONE, 13 }, { SDLK_ESCAPE, KMOD_NONE, 27 }, { SDLK_RETURN, KMOD_LALT, 0 },
		{ SDLK_a, KMOD_NONE, 0 },
	};
	// clang-format on
	host_msg msg;
	for (const row &r : rows)
	{
		SDL_Event event = {};
		event.type = SDL_KEYDOWN;
		event.key.windowID = SDL_GetWindowID(sdl);
		event.key.state = SDL_PRESSED;
		event.key.keysym.sym = r.key;
		event.key.keysym.mod = r.mod;
		ASSERT_EQ(SDL_PushEvent(&event), 1);
		std::vector<uintptr_t> chars;
		while (host_peek_message(&msg, true))
			if (msg.message == HOST_WM_CHAR && msg.hwnd == hwnd)
				chars.push_back(msg.wparam);
		EXPECT_EQ(chars, r.ch != 0 ? std::vector<uintptr_t>{ r.ch } : std::vector<uintptr_t>{}) << SDL_GetKeyName(r.key);
		// the key itself stays for the input layer
		SDL_Event left;
		EXPECT_EQ(SDL_PeepEvents(&left, 1, SDL_GETEVENT, SDL_KEYDOWN, SDL_KEYDOWN), 1);
	}
	host_destroy_window(hwnd);
	host_video_stop();
}

// A window that asks for keys gets presses as virtual keys with their
// modifiers (Alt and F10 as system keys), its characters carry the scan code
// of their key, and the wheel comes as 120 a notch; other windows get none.
TEST(HostWindowKeys, WindowsThatAskGetKeysAndTheWheel)
{
	ASSERT_TRUE(host_video_start()) << host_video_error();
	host_hwnd *plain = host_create_window("p", HOST_WS_OVERLAPPEDWINDOW, 0, 0, 0, 100, 100, record_proc);
	host_hwnd *keyed = host_create_window("k", HOST_WS_OVERLAPPEDWINDOW, 0, 0, 0, 100, 100, record_proc);
	ASSERT_NE(keyed, nullptr);
	host_window_want_keys(keyed, true);
	auto push_key = [](host_hwnd *hwnd, SDL_Keycode key, SDL_Scancode scan, uint16_t mod) {
		SDL_Event event = {};
		event.type = SDL_KEYDOWN;
		event.key.windowID = SDL_GetWindowID(static_cast<SDL_Window *>(host_window_sdl(hwnd)));
		event.key.state = SDL_PRESSED;
		event.key.keysym.sym = key;
		event.key.keysym.scancode = scan;
		event.key.keysym.mod = mod;
		SDL_PushEvent(&event);
	};
	push_key(plain, SDLK_d, SDL_SCANCODE_D, KMOD_LCTRL);
	push_key(keyed, SDLK_d, SDL_SCANCODE_D, KMOD_LCTRL);
	push_key(keyed, SDLK_F10, SDL_SCANCODE_F10, KMOD_NONE);
	push_key(keyed, SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT);
	push_key(keyed, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_LSHIFT);
	SDL_Event wheel = {};
	wheel.type = SDL_MOUSEWHEEL;
	wheel.wheel.windowID = SDL_GetWindowID(static_cast<SDL_Window *>(host_window_sdl(keyed)));
	wheel.wheel.y = -2;
	wheel.wheel.mouseX = 5;
	wheel.wheel.mouseY = 7;
	SDL_PushEvent(&wheel);

	std::vector<host_msg> got;
	host_msg msg;
	while (host_peek_message(&msg, true))
		if (msg.message != HOST_WM_PAINT)
			got.push_back(msg);
	struct expect
	{
		host_hwnd *hwnd;
		uint32_t message;
		uintptr_t wparam;
		intptr_t lparam;
	};
	const expect rows[] = {
		{ keyed, HOST_WM_KEYDOWN, 'D', host_make_key_data(SDL_SCANCODE_D, HOST_KEY_CONTROL) },
		{ keyed, HOST_WM_SYSKEYDOWN, host_vk_f(10), host_make_key_data(SDL_SCANCODE_F10, 0) },
		{ keyed, HOST_WM_SYSKEYDOWN, host_vk_f(4), host_make_key_data(SDL_SCANCODE_F4, HOST_KEY_ALT) },
		{ keyed, HOST_WM_KEYDOWN, HOST_VK_ESCAPE, host_make_key_data(SDL_SCANCODE_ESCAPE, HOST_KEY_SHIFT) },
		{ keyed, HOST_WM_CHAR, 27, host_make_key_data(SDL_SCANCODE_ESCAPE, 0) },
		{ keyed, HOST_WM_MOUSEWHEEL, uintptr_t(uint16_t(-240)) << 16, host_make_point(5, 7) },
	};
	ASSERT_EQ(got.size(), sizeof(rows) / sizeof(rows[0]));
	for (size_t i = 0; i < got.size(); i++)
	{
		EXPECT_EQ(got[i].hwnd, rows[i].hwnd) << i;
		EXPECT_EQ(got[i].message, rows[i].message) << i;
		EXPECT_EQ(got[i].wparam, rows[i].wparam) << i;
		EXPECT_EQ(got[i].lparam, rows[i].lparam) << i;
	}
	EXPECT_EQ(host_wheel_delta(got.back().wparam), -240);
	SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
	host_destroy_window(plain);
	host_destroy_window(keyed);
	host_video_stop();
}

// Where no driver was asked for, SDL's fall-back drivers without output are
// no display.
TEST(HostWindowKeys, NoDisplayWithoutADriverAskedFor)
{
	unsetenv("SDL_VIDEODRIVER");
	unsetenv("DISPLAY");
	unsetenv("WAYLAND_DISPLAY");
	EXPECT_FALSE(host_video_start());
	EXPECT_FALSE(host_video_started());
	EXPECT_NE(std::string(host_video_error()), "");
}

} // anonymous namespace
