// The debugger windows in real windows on a private Xvfb: SDL events pushed
// as a user's keys, text, wheel and clicks make them act, and what they show
// is read back from the window and compared with small golden images.
#include "../../emu/rendtest.h"
#include "debugwintest.h"
#include "xdisplay.h"

#include <SDL.h>

#include <string>
#include <vector>

// The X11 video driver opens the session bus for input methods; the bus
// library keeps a block for the process's life that nothing releases.
extern "C" const char *__lsan_default_suppressions()
{
	return "leak:libdbus-1.so\n";
}

namespace {

class debugwin_x_test : public debugwintest::debugwin_test
{
protected:
	void SetUp() override
	{
		debugwin_test::SetUp();
		XDISPLAY_REQUIRE();
		ASSERT_TRUE(host_video_start()) << host_video_error();
		video = true;
	}
	void TearDown() override
	{
		debugwin_test::TearDown();
		if (video)
			host_video_stop();
	}

	uint32_t window_id(debugwin_info *info)
	{
		return SDL_GetWindowID(static_cast<SDL_Window *>(host_window_sdl(info->wnd)));
	}
	void push_key(debugwin_info *info, SDL_Keycode key, SDL_Scancode scan, uint16_t mod = KMOD_NONE)
	{
		SDL_Event event = {};
		event.type = SDL_KEYDOWN;
		event.key.windowID = window_id(info);
		event.key.state = SDL_PRESSED;
		event.key.keysym.sym = key;
		event.key.keysym.scancode = scan;
		event.key.keysym.mod = mod;
		SDL_PushEvent(&event);
		event.type = SDL_KEYUP;
		event.key.state = SDL_RELEASED;
		SDL_PushEvent(&event);
	}
	void push_text(debugwin_info *info, const char *text)
	{
		for (const char *p = text; *p != 0; p++)
		{
			const SDL_Keycode key = SDL_Keycode(*p);
			push_key(info, key, SDL_GetScancodeFromKey(key));
			SDL_Event event = {};
			event.type = SDL_TEXTINPUT;
			event.text.windowID = window_id(info);
			event.text.text[0] = *p;
			SDL_PushEvent(&event);
		}
	}
	// x, y in the client area below the menu strip (the strip itself: y < 0)
	void push_click(debugwin_info *info, int x, int y)
	{
		const int strip = host_menu_bar_height(info->wnd);
		SDL_Event event = {};
		event.type = SDL_MOUSEBUTTONDOWN;
		event.button.windowID = window_id(info);
		event.button.button = SDL_BUTTON_LEFT;
		event.button.state = SDL_PRESSED;
		event.button.x = x;
		event.button.y = y + strip;
		SDL_PushEvent(&event);
		event.type = SDL_MOUSEBUTTONUP;
		event.button.state = SDL_RELEASED;
		SDL_PushEvent(&event);
	}
	void push_wheel(debugwin_info *info, int notches, int x, int y)
	{
		SDL_Event event = {};
		event.type = SDL_MOUSEWHEEL;
		event.wheel.windowID = window_id(info);
		event.wheel.y = notches;
		event.wheel.mouseX = x;
		event.wheel.mouseY = y + host_menu_bar_height(info->wnd);
		SDL_PushEvent(&event);
	}
	// Turns of the stopped loop until the pushed events are handled.
	void run_turns()
	{
		SDL_PumpEvents();
		host_msg msg;
		while (host_peek_message(&msg, false))
			osd_debugger_wait(cpu, false);
	}
	// Console lines enough to scroll the start-up lines (which carry the
	// build date) out of the console view.
	void fill_console(int lines)
	{
		for (int i = 0; i < lines; i++)
			debug_console_printf(machine, "line %d\n", i);
		debug_view_flush_pending_updates(machine);
	}
	// The window as shown, after a paint.
	void expect_golden_window(debugwin_info *info, const std::string &name)
	{
		debugwin_frame_paint(info);
		host_rect client;
		host_get_client_rect(info->wnd, &client);
		bitmap_t *shot = bitmap_create(client.right, client.bottom, BITMAP_FORMAT_RGB32);
		ASSERT_TRUE(host_window_read_pixels(info->wnd, bitmap_addr32(shot, 0, 0), client.right, client.bottom,
		                                    shot->rowpixels));
		// opaque, as the image files read back
		for (int y = 0; y < shot->height; y++)
			for (int x = 0; x < shot->width; x++)
				*bitmap_addr32(shot, y, x) |= 0xff000000;
		rendtest::expect_golden(shot, name);
		bitmap_destroy(shot);
	}

	bool video = false;
};

// The console of the first stop on a 1024 x 768 screen: 500 pixels high in
// the bottom-right corner; its picture.
TEST_F(debugwin_x_test, ConsoleOpensInTheBottomRightCorner)
{
	start_windows();
	turn(true);
	debugwin_info *info = debugwin_console;
	ASSERT_NE(info, nullptr);
	ASSERT_NE(host_window_sdl(info->wnd), nullptr);
	host_rect r;
	host_get_window_rect(info->wnd, &r);
	EXPECT_EQ(r.bottom - r.top, 500);
	EXPECT_EQ(r.right, 1024);
	EXPECT_EQ(r.bottom, 768);
	EXPECT_EQ(r.right - r.left, std::min(1024, info->maxwidth));
	fill_console(40);
	expect_golden_window(info, "debugwin_console");
}

// Keys and text typed into the console: a command runs with its echo, F11
// steps, the wheel scrolls the disassembly, and the Debug menu opened by a
// click opens a memory window.
TEST_F(debugwin_x_test, EventsDriveTheConsole)
{
	start_windows();
	turn(true);
	debugwin_info *console = debugwin_console;

	push_text(console, "print 7");
	push_key(console, SDLK_RETURN, SDL_SCANCODE_RETURN);
	run_turns();
	ASSERT_FALSE(echoed().empty());
	EXPECT_EQ(echoed().back(), "print 7");
	EXPECT_EQ(edit_text(console), "");

	info->steps_left = 0;
	push_key(console, SDLK_F11, SDL_SCANCODE_F11);
	run_turns();
	EXPECT_EQ(info->steps_left, 1);
	EXPECT_EQ(edit_text(console), "");

	const host_rect dasm = console->view[0].rect;
	int32_t left, top;
	push_wheel(console, -2, dasm.left + 4, dasm.top + 4);
	run_turns();
	debug_view_scroll_position(console->view[0].view, &left, &top);
	EXPECT_EQ(top, 2);

	host_rect title;
	ASSERT_TRUE(host_menu_bar_title_rect(console->wnd, 0, &title));
	push_click(console, title.left + 4, title.top + 4 - host_menu_bar_height(console->wnd));
	run_turns();
	ASSERT_TRUE(host_menu_bar_is_open(console->wnd));
	fill_console(40);
	expect_golden_window(console, "debugwin_menu");
	host_rect item;
	ASSERT_TRUE(host_menu_bar_item_rect(console->wnd, 0, 0, &item));
	push_click(console, item.left + 4, item.top + 2 - host_menu_bar_height(console->wnd));
	run_turns();
	EXPECT_EQ(frame_count(), 2);
	EXPECT_EQ(caption(newest()).rfind("Memory: ", 0), 0u) << caption(newest());
	expect_golden_window(newest(), "debugwin_memory");
}

} // namespace
