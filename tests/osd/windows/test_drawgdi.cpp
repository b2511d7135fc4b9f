// The GDI renderer in real windows on a private Xvfb: the presented picture
// read back through the host layer, and the test acting as the window
// manager (a user's resize, the close button) through Xlib.
#include "osd/windows/drawgdi.h"

#include "osd/windows/window.h"
#include "osd/osdsync.h"
#include "emu/render.h"
#include "emu/rendersw.h"
#include "videomachine.h"
#include "xdisplay.h"

// GoogleTest before Xlib, whose macros clash with its names
#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <vector>

// The X11 video driver opens the session bus for input methods; the bus
// library keeps a block for the process's life that nothing releases.
extern "C" const char *__lsan_default_suppressions()
{
	return "leak:libdbus-1.so\n";
}

namespace {

using videotest::video_machine;

struct x_window
{
	Display *display = nullptr;
	Window window = 0;
};

x_window x_window_of(win_window_info *window)
{
	x_window result;
	SDL_SysWMinfo info;
	SDL_VERSION(&info.version);
	SDL_Window *sdl = static_cast<SDL_Window *>(host_window_sdl(window->hwnd));
	if (sdl != nullptr && SDL_GetWindowWMInfo(sdl, &info) && info.subsystem == SDL_SYSWM_X11)
	{
		result.display = info.info.x11.display;
		result.window = info.info.x11.window;
	}
	return result;
}

host_rect rect_of(win_window_info *window)
{
	host_rect r;
	host_get_window_rect(window->hwnd, &r);
	return r;
}

host_rect sdl_rect_of(win_window_info *window)
{
	SDL_Window *sdl = static_cast<SDL_Window *>(host_window_sdl(window->hwnd));
	int x, y, w, h;
	SDL_GetWindowPosition(sdl, &x, &y);
	SDL_GetWindowSize(sdl, &w, &h);
	return host_rect{ x, y, x + w, y + h };
}

// Pumps the main thread's messages until the window's size changes, at
// most limit times.
void pump_until_resized(running_machine *machine, win_window_info *window, const host_rect &from, int limit = 200)
{
	for (int i = 0; i < limit && rect_of(window) == from; i++)
		win_window_process_events(machine, 0);
}

videotest::option_list gdi_window(videotest::option_list more = {})
{
	more.insert(more.begin(), { { "video", "gdi" }, { "window", "1" } });
	return more;
}

const run_machine::option_list timed = { { "seconds_to_run", "30" } };

TEST(GdiWindow, PresentedPictureIsTheRasterisersPicture)
{
	XDISPLAY_REQUIRE();
	video_machine vm(gdi_window({ { "resolution", "320x240" } }), timed);
	win_window_info *window = vm.window();
	ASSERT_NE(window, nullptr);
	EXPECT_TRUE(host_is_window_visible(window->hwnd));
	ASSERT_NE(window->renderer_data.load(), nullptr);
	vm.frames(3);

	host_rect client;
	host_get_client_rect(window->hwnd, &client);
	const int width = client.right, height = client.bottom;
	ASSERT_EQ(width, 320);
	ASSERT_EQ(height, 240);

	// the list last drawn, drawn again by the rasteriser alone
	ASSERT_NE(window->prim_list, nullptr);
	std::vector<uint32_t> expected(size_t(width) * height, 0x12345678);
	osd_lock_enter(window->prim_list->lock);
	soft_raster_draw_list<xrgb8888, SOFT_RASTER_READING>(window->prim_list->head, expected.data(), width, height, width);
	osd_lock_leave(window->prim_list->lock);
	for (uint32_t &pixel : expected)
		pixel &= 0x00ffffff;

	std::vector<uint32_t> shown(size_t(width) * height);
	ASSERT_TRUE(host_window_read_pixels(window->hwnd, shown.data(), width, height, width));
	EXPECT_EQ(shown, expected);

	// and that is the system's pattern, each pixel twice as wide and high
	for (int y = 0; y < 120; y += 17)
		for (int x = 0; x < 160; x += 13)
			ASSERT_EQ(shown[size_t(2 * y) * width + 2 * x], videotest::pattern(x, y)) << x << ", " << y;
}

// The window's size at creation and the picture's extent, with the default
// options and each sizing option, on the 1024 x 768 display.
TEST(GdiWindow, SizingOptionsGiveTheWindowAndPictureSizes)
{
	XDISPLAY_REQUIRE();
	struct row
	{
		videotest::option_list options;
		host_rect expected;   // the window's rectangle after the first frame
	};
	const row rows[] = {
		// maximised: 4:3 as tall as the work area, centred
		{ { { "video", "gdi" }, { "window", "1" } }, { 0, 0, 1024, 768 } },
		{ { { "video", "gdi" }, { "window", "1" }, { "resolution", "640x480" } }, { 192, 144, 832, 624 } },
		{ { { "video", "gdi" }, { "window", "1" }, { "resolution", "400x400" } }, { 312, 234, 712, 534 } },
		// the minimum: 200 high, 4:3, where the window was placed
		{ { { "video", "gdi" }, { "window", "1" }, { "maximize", "0" } }, { 20, 20, 287, 220 } },
		// full screen: the whole monitor
		{ { { "video", "gdi" } }, { 0, 0, 1024, 768 } },
	};
	for (const row &r : rows)
	{
		video_machine vm(r.options, timed);
		win_window_info *window = vm.window();
		vm.frames(2);
		const host_rect rect = rect_of(window);
		EXPECT_EQ(rect, r.expected) << r.options.size();
		const int width = rect.right - rect.left, height = rect.bottom - rect.top;

		// the picture fills the client area: the pattern's corners are at its corners
		std::vector<uint32_t> shown(size_t(width) * height);
		ASSERT_TRUE(host_window_read_pixels(window->hwnd, shown.data(), width, height, width));
		EXPECT_EQ(shown[size_t(1) * width + 1], videotest::pattern(0, 0)) << r.expected;
		EXPECT_EQ(shown[size_t(height - 2) * width + width - 2], videotest::pattern(159, 119)) << r.expected;
	}
}

TEST(GdiWindow, BufferGrowsToTwiceWhatItNeedsAndOnlyGrows)
{
	XDISPLAY_REQUIRE();
	video_machine vm(gdi_window({ { "keepaspect", "0" } }), timed);
	win_window_info *window = vm.window();
	gdi_info *gdi = static_cast<gdi_info *>(window->renderer_data.load());
	ASSERT_NE(gdi, nullptr);

	host_set_window_pos(window->hwnd, HOST_Z_NONE, 0, 0, 333, 200, HOST_SWP_NOMOVE | HOST_SWP_NOZORDER);
	window->sizing_state = 2;
	vm.frames(1);
	EXPECT_EQ(gdi->bmsize, 336u * 200 * 8);
	EXPECT_EQ(gdi->bminfo.header.width, 336);
	EXPECT_EQ(gdi->bminfo.header.height, -200);
	EXPECT_EQ(gdi->bminfo.header.bit_count, 32);
	EXPECT_EQ(window->sizing_state, 0);
	const uint32_t *buffer = gdi->bmdata;

	host_set_window_pos(window->hwnd, HOST_Z_NONE, 0, 0, 340, 200, HOST_SWP_NOMOVE | HOST_SWP_NOZORDER);
	vm.frames(1);
	EXPECT_EQ(gdi->bmsize, 336u * 200 * 8);
	EXPECT_EQ(gdi->bmdata, buffer);
	EXPECT_EQ(gdi->bminfo.header.width, 340);
}

TEST(GdiWindow, WindowResizedByTheUserKeepsTheAspect)
{
	XDISPLAY_REQUIRE();
	video_machine vm(gdi_window({ { "maximize", "0" } }), timed);
	win_window_info *window = vm.window();
	vm.frames(1);
	x_window x = x_window_of(window);
	ASSERT_NE(x.display, nullptr);

	struct row
	{
		int width, height;     // what the user drags the window to
		int expected_width, expected_height;
	};
	// from the minimum size, 267 x 200
	// clang-format off
	const row rows[] = {
		{ 500, 200, 500, 375 },   // only the width: the height follows it
		{ 400, 200, 267, 200 },   // both: the view fits inside
		{ 267, 450, 600, 450 },   // only the height: the width follows it
	};
	// clang-format on
	ASSERT_EQ(rect_of(window).right - rect_of(window).left, 267);
	for (const row &r : rows)
	{
		const host_rect before = rect_of(window);
		XResizeWindow(x.display, x.window, unsigned(r.width), unsigned(r.height));
		XSync(x.display, False);
		pump_until_resized(vm.m.machine, window, before);
		const host_rect after = rect_of(window);
		EXPECT_EQ(after.right - after.left, r.expected_width) << r.width << "x" << r.height;
		EXPECT_EQ(after.bottom - after.top, r.expected_height) << r.width << "x" << r.height;
		EXPECT_EQ(sdl_rect_of(window), after);
		vm.frames(1);
		EXPECT_EQ(window->sizing_state, 0);   // redrawn since
	}
}

// Without the aspect kept (and so with Ctrl held) a drag still stops at
// 200 x 200, and the window manager is told the limit.
TEST(GdiWindow, UserResizeStopsAt200By200)
{
	XDISPLAY_REQUIRE();
	video_machine vm(gdi_window({ { "maximize", "0" }, { "keepaspect", "0" } }), timed);
	win_window_info *window = vm.window();
	vm.frames(1);
	x_window x = x_window_of(window);
	ASSERT_NE(x.display, nullptr);
	host_set_window_pos(window->hwnd, HOST_Z_NONE, 40, 30, 400, 300, HOST_SWP_NOZORDER);
	vm.frames(1);

	const host_rect before = rect_of(window);
	XResizeWindow(x.display, x.window, 120, 90);
	XSync(x.display, False);
	pump_until_resized(vm.m.machine, window, before);
	const host_rect after = rect_of(window);
	EXPECT_EQ(after.right - after.left, 200);
	EXPECT_EQ(after.bottom - after.top, 200);
	EXPECT_EQ(sdl_rect_of(window), after);
	int min_width = 0, min_height = 0;
	SDL_GetWindowMinimumSize(static_cast<SDL_Window *>(host_window_sdl(window->hwnd)), &min_width, &min_height);
	EXPECT_EQ(min_width, 200);
	EXPECT_EQ(min_height, 200);
}

// The pointer's position relative to the window.
void pointer_in(const x_window &x, int *px, int *py)
{
	Window root, child;
	int rx, ry;
	unsigned mask;
	XQueryPointer(x.display, x.window, &root, &child, &rx, &ry, px, py, &mask);
}

// In full screen without a menu bar the pointer is hidden over the focused
// window, its position taken at every update; shown again (the focus gone),
// it goes back to where it was last seen.
TEST(GdiWindow, HiddenPointerComesBackWhereItWasLastSeen)
{
	XDISPLAY_REQUIRE();
	video_machine vm({ { "video", "gdi" }, { "window", "0" } }, timed);
	running_machine *machine = vm.m.machine;
	win_window_info *window = vm.window();
	vm.frames(1);
	x_window x = x_window_of(window);
	ASSERT_NE(x.display, nullptr);
	// the user's moves (SDL reads back its own moves, not every other client's)
	const host_rect origin = rect_of(window);
	auto move_to = [&](int px, int py) { SDL_WarpMouseGlobal(origin.left + px, origin.top + py); };
	XSetInputFocus(x.display, x.window, RevertToParent, CurrentTime);
	XSync(x.display, False);
	move_to(50, 50);
	for (int i = 0; i < 200 && !win_window_has_focus(); i++)
		win_window_process_events(machine, 0);
	ASSERT_TRUE(win_window_has_focus());
	win_window_process_events(machine, 0);
	EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);

	// moved while hidden: the next update takes the new position
	move_to(80, 60);
	win_window_process_events(machine, 0);
	// moved again and shown before any update: back to the last position taken
	move_to(20, 30);
	XSetInputFocus(x.display, PointerRoot, RevertToPointerRoot, CurrentTime);
	XSync(x.display, False);
	for (int i = 0; i < 200 && win_window_has_focus(); i++)
		win_window_process_events(machine, 0);
	ASSERT_FALSE(win_window_has_focus());
	EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
	XSync(x.display, False);
	int px = 0, py = 0;
	pointer_in(x, &px, &py);
	EXPECT_EQ(px, 80);
	EXPECT_EQ(py, 60);
}

TEST(GdiWindow, FullScreenAndBackRestoresTheWindowRectangle)
{
	XDISPLAY_REQUIRE();
	for (const char *mt : { "0", "1" })
	{
		video_machine vm(gdi_window({ { "maximize", "0" }, { "multithreading", mt } }), timed);
		win_window_info *window = vm.window();
		host_set_window_pos(window->hwnd, HOST_Z_NONE, 120, 80, 400, 300, HOST_SWP_NOZORDER);
		vm.frames(2);
		const host_rect before = rect_of(window);

		win_window_toggle_full_screen();
		EXPECT_EQ(rect_of(window), (host_rect{ 0, 0, 1024, 768 })) << mt;
		EXPECT_EQ(sdl_rect_of(window), (host_rect{ 0, 0, 1024, 768 })) << mt;
		EXPECT_NE(window->renderer_data.load(), nullptr);
		vm.frames(2);

		win_window_toggle_full_screen();
		EXPECT_EQ(rect_of(window), before) << mt;
		EXPECT_EQ(sdl_rect_of(window), before) << mt;
		vm.frames(2);
	}
}

TEST(GdiWindow, CloseButtonEndsTheRun)
{
	XDISPLAY_REQUIRE();
	for (const char *mt : { "0", "1" })
	{
		video_machine vm(gdi_window({ { "multithreading", mt } }), timed);
		running_machine *machine = vm.m.machine;
		vm.frames(2);
		x_window x = x_window_of(vm.window());
		ASSERT_NE(x.display, nullptr);

		// what a window manager sends for the close button
		XEvent event = {};
		event.xclient.type = ClientMessage;
		event.xclient.window = x.window;
		event.xclient.message_type = XInternAtom(x.display, "WM_PROTOCOLS", False);
		event.xclient.format = 32;
		event.xclient.data.l[0] = long(XInternAtom(x.display, "WM_DELETE_WINDOW", False));
		event.xclient.data.l[1] = CurrentTime;
		XSendEvent(x.display, x.window, False, NoEventMask, &event);
		XSync(x.display, False);

		if (mt[0] == '1')
			while (!machine->voxa_data->exit_pending)
			{
				host_wait_message();   // the window thread's WM_QUIT
				win_window_process_events(machine, 0);
			}
		else
			for (int i = 0; i < 200 && !machine->voxa_data->exit_pending; i++)
				win_window_process_events(machine, 0);
		EXPECT_NE(machine->voxa_data->exit_pending, 0) << mt;
		EXPECT_EQ(vm.m.errors(), "") << mt;
	}
}

} // anonymous namespace
