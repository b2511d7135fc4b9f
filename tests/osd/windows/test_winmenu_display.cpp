// The menu bar and a dialog of its commands in real windows on a private
// Xvfb: SDL pointer events injected, the pictures read back from the
// windows and compared with small golden PNGs (DRUX_UPDATE_GOLDEN rewrites
// them).
#include "menumachine.h"
#include "osd/windows/drawd3d.h"
#include "videomachine.h"

#include "lib/util/corefile.h"
#include "lib/util/png.h"
#include "golden.h"
#include "osd/host/hostd3d9.h"
#include "osd/osdsync.h"
#include "pngfile.h"
#include "xdisplay.h"

#include <gtest/gtest.h>
#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

extern "C" const char *__lsan_default_suppressions()
{
	return "leak:libdbus-1.so\n";
}

namespace {

using namespace menutest;

// clang-format off
INPUT_PORTS_START(panel_ports)
	PORT_START("DSW")
	PORT_DIPNAME(0x03, 0x01, "Lives")
	PORT_DIPSETTING(0x00, "2")
	PORT_DIPSETTING(0x01, "3")
	PORT_DIPSETTING(0x02, "5")
	PORT_DIPNAME(0x04, 0x00, "Demo Sounds")
	PORT_DIPSETTING(0x00, "Off")
	PORT_DIPSETTING(0x04, "On")
INPUT_PORTS_END
// clang-format on

MCONFIG_START(no_slots)
MCONFIG_END

const std::string data_dir = golden_source_dir(__FILE__) + "/data/";

// The window's client area as shown.
std::vector<uint32_t> shown(host_hwnd *hwnd, int *width, int *height)
{
	host_rect r;
	host_get_client_rect(hwnd, &r);
	*width = r.right;
	*height = r.bottom;
	std::vector<uint32_t> pixels(size_t(r.right) * size_t(r.bottom));
	EXPECT_TRUE(host_window_read_pixels(hwnd, pixels.data(), r.right, r.bottom, r.right));
	return pixels;
}

void expect_golden(const std::vector<uint32_t> &pixels, int width, int height, const std::string &name)
{
	const std::string path = data_dir + name + ".png";
	bitmap_t *image = bitmap_create(width, height, BITMAP_FORMAT_ARGB32);
	for (int y = 0; y < height; y++)
		for (int x = 0; x < width; x++)
			*bitmap_addr32(image, y, x) = 0xff000000 | pixels[size_t(y) * size_t(width) + size_t(x)];
	const char *update = std::getenv("DRUX_UPDATE_GOLDEN");
	if (update != nullptr && *update != 0)
	{
		ASSERT_TRUE(png_file_save(path, image)) << path;
	}
	corefile *file = nullptr;
	bitmap_t *golden = nullptr;
	ASSERT_EQ(corefile_open(path.c_str(), FOPEN_READ, &file), FILERR_NONE) << "missing golden image " << path;
	EXPECT_EQ(png_read_bitmap(file, &golden), PNGERR_NONE);
	corefile_close(file);
	ASSERT_NE(golden, nullptr);
	EXPECT_EQ(golden->width, width);
	EXPECT_EQ(golden->height, height);
	int differing = 0;
	if (golden->width == width && golden->height == height)
		for (int y = 0; y < height; y++)
			for (int x = 0; x < width; x++)
				differing += (*bitmap_addr32(golden, y, x) & 0xffffff) != (*bitmap_addr32(image, y, x) & 0xffffff);
	EXPECT_EQ(differing, 0) << name;
	bitmap_destroy(golden);
	bitmap_destroy(image);
}

void push_click(host_hwnd *hwnd, int x, int y)
{
	for (Uint32 type : { SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP })
	{
		SDL_Event event = {};
		event.type = type;
		event.button.windowID = SDL_GetWindowID(static_cast<SDL_Window *>(host_window_sdl(hwnd)));
		event.button.button = SDL_BUTTON_LEFT;
		event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
		event.button.x = x;
		event.button.y = y;
		ASSERT_EQ(SDL_PushEvent(&event), 1);
	}
}

// Handles the calling thread's messages until none is left (a bounded number).
void drain()
{
	for (int i = 0; i < 200 && host_dlg_pump_one() > 0; i++)
	{
	}
}

// A click on the middle of a title of the window's bar, handled.
void click_title(host_hwnd *hwnd, int title)
{
	host_rect r;
	ASSERT_TRUE(host_menu_bar_title_rect(hwnd, title, &r));
	push_click(hwnd, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
	drain();
}

// With "&Options" open: a click on "Show FPS" closes the menu, runs the
// command (undone here) and releases the UI pause.
void choose_show_fps(host_hwnd *hwnd)
{
	host_menu *options =
	    menu_find_path(host_menu_bar_get(hwnd), std::vector<const char *>{ "&Options", nullptr }.data(), false);
	int position = -1;
	host_menu_item_info info;
	for (int i = 0; host_menu_get_item(options, i, &info); i++)
		if (info.command == ID_OPTIONS_SHOWFPS)
			position = i;
	host_rect item;
	ASSERT_TRUE(host_menu_bar_item_rect(hwnd, 0, position, &item));
	const int fps = ui_get_show_fps();
	push_click(hwnd, (item.left + item.right) / 2, (item.top + item.bottom) / 2);
	drain();
	EXPECT_FALSE(host_menu_bar_is_open(hwnd));
	EXPECT_NE(ui_get_show_fps(), fps);
	ui_set_show_fps(fps);
	EXPECT_EQ(win_window_ui_pause_suspend(), 0);
}

class display_test : public ::testing::Test
{
protected:
	void SetUp() override
	{
		XDISPLAY_REQUIRE();
		ASSERT_TRUE(host_video_start()) << host_video_error();
	}
	void TearDown() override { host_video_stop(); }
};

TEST_F(display_test, TheDipSwitchDialogOpensAsAWindowAndTakesClicks)
{
	menu_system s(INPUT_PORTS_NAME(panel_ports), no_slots);
	s.prepare();
	bool ran = false;
	on_dialog = [&](host_dlg *dlg) {
		ran = true;
		host_hwnd *hwnd = host_dlg_window(dlg);
		host_show_window(hwnd, true);
		host_invalidate(hwnd);
		drain();
		int w, h;
		std::vector<uint32_t> pixels = shown(hwnd, &w, &h);
		int cw, ch;
		host_dlg_client_size(dlg, &cw, &ch);
		EXPECT_EQ(w, cw);
		EXPECT_EQ(h, ch);
		expect_golden(pixels, w, h, "dip_dialog");

		// the second box opened by a click, its second entry chosen by another
		host_ctl *demo = control(dlg, HOST_CTL_COMBOBOX, 1);
		int x, y;
		host_ctl_center(demo, &x, &y);
		push_click(hwnd, x, y);
		drain();
		pixels = shown(hwnd, &w, &h);
		expect_golden(pixels, w, h, "dip_dialog_open");
		const host_rect r = host_ctl_rect(demo);
		push_click(hwnd, x, r.bottom + 1 + list_row() + 3);
		drain();
		EXPECT_STREQ(host_ctl_text(demo), "On");
		host_ctl_center(button(dlg, "OK"), &x, &y);
		push_click(hwnd, x, y);
	};
	ASSERT_TRUE(s.command(ID_OPTIONS_DIPSWITCHES));
	EXPECT_TRUE(ran);
	const input_field_config *demo = input_field_by_tag_and_mask(s.machine->portlist, "DSW", 0x04);
	input_field_user_settings settings;
	input_field_get_user_settings(demo, &settings);
	EXPECT_EQ(settings.value, 0x04u);
}

TEST_F(display_test, TheBarIsDrawnInTheWindowAndItsPopupsRunCommands)
{
	menu_system s(INPUT_PORTS_NAME(panel_ports), no_slots, "Menu Test", true);
	s.prepare();
	// the emulator window: drawn black (no renderer's list), the bar on top
	host_hwnd *hwnd = host_create_window("menu bar", HOST_WS_OVERLAPPEDWINDOW, 0, 0, 0, 320, 160, win_menu_window_proc);
	ASSERT_NE(hwnd, nullptr);
	host_set_window_data(s.window.hwnd, nullptr);
	host_destroy_window(s.window.hwnd);
	s.window.hwnd = hwnd;
	s.window.render_lock = osd_lock_create();
	win_monitor_info monitor{};
	monitor.handle = 201;   // unknown to the host: its rectangles are these
	monitor.info.monitor = { 0, 0, 1024, 768 };
	monitor.info.work = { 0, 0, 1024, 768 };
	monitor.aspect = 4.0f / 3.0f;
	s.window.monitor = &monitor;
	host_set_window_data(hwnd, &s.window);
	win_menu_attach(hwnd, s.menu.release());
	host_show_window(hwnd, true);
	host_invalidate(hwnd);
	drain();
	int w, h;
	std::vector<uint32_t> pixels = shown(hwnd, &w, &h);
	expect_golden(pixels, w, h, "menu_bar");

	// "&Options" opened by a click: refreshed on opening, under the UI pause
	video_set_throttle(0);
	click_title(hwnd, 2);
	ASSERT_TRUE(host_menu_bar_is_open(hwnd));
	EXPECT_EQ(win_window_ui_pause_suspend(), 1);
	win_window_ui_pause_resume(1);
	host_menu *bar = host_menu_bar_get(hwnd);
	EXPECT_TRUE((host_menu_state(bar, ID_THROTTLE_UNTHROTTLED) & HOST_MF_CHECKED) != 0);
	EXPECT_TRUE((host_menu_state(bar, ID_OPTIONS_DIPSWITCHES) & HOST_MF_GRAYED) == 0);
	host_invalidate(hwnd);
	drain();
	pixels = shown(hwnd, &w, &h);
	expect_golden(pixels, w, h, "menu_options");

	// "Show FPS" chosen: the command runs and the pause is released
	choose_show_fps(hwnd);

	host_set_window_data(hwnd, nullptr);
	host_destroy_window(hwnd);
	s.window.hwnd = host_create_window("menu test", 0, 0, 0, 0, 200, 100, win_menu_window_proc);
	osd_lock_destroy(s.window.render_lock);
	s.window.render_lock = nullptr;
}

// The pattern system started with "newui" on: the media options (where it
// lives) added before the OS layer's start makes the windows.
void newui_start(running_machine *machine)
{
	druxopts_add_options(get_core_options());
	options_set_string(get_core_options(), "newui", "1", OPTION_PRIORITY_CMDLINE);
	videotest::pattern_start(machine);
}

MCONFIG_START(newui_config)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(160, 120)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 159, 0, 119)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_MACHINE_START(newui_start)
	MCONFIG_VIDEO_UPDATE(videotest::pattern_update)
	MCONFIG_PALETTE_LENGTH(16)
MCONFIG_END

// What the window shows after the next draw: read back from the window, or
// for the OpenGL presenter the back buffer as presented.
std::vector<uint32_t> drawn(const std::string &video, host_hwnd *hwnd, const std::function<void()> &draw, int *width,
                            int *height)
{
	if (video != "d3d")
	{
		draw();
		return shown(hwnd, width, height);
	}
	std::vector<uint32_t> frame;
	uint32_t w = 0, h = 0;
	host_d3d9_capture_next_present(&frame, &w, &h);
	draw();
	host_d3d9_capture_next_present(nullptr, nullptr, nullptr);
	EXPECT_FALSE(frame.empty()) << "nothing was presented";
	for (uint32_t &pixel : frame)
		pixel &= 0xffffff;
	*width = int(w);
	*height = int(h);
	return frame;
}

// The pattern's pixels (each shown twice as wide and high, from row top
// on) that are not where they belong.
int pattern_misses(const std::vector<uint32_t> &pixels, int width, int top)
{
	int wrong = 0;
	for (int y = 0; y < 240; y += 7)
		for (int x = 0; x < 320; x += 11)
			wrong += pixels[size_t(y + top) * size_t(width) + size_t(x)] != videotest::pattern(x / 2, y / 2);
	return wrong;
}

// The top rows of a picture, where the strip and the pop-up are.
std::vector<uint32_t> top_rows(const std::vector<uint32_t> &pixels, int width, int rows)
{
	return std::vector<uint32_t>(pixels.begin(), pixels.begin() + long(width) * rows);
}

// Every video mode shows the strip above the system's picture (the window
// grows by the strip, so that the picture keeps its size), and the "File"
// pop-up a click opens over the picture; a command chosen from a pop-up
// runs, and the picture comes back where the pop-up was.
TEST_F(display_test, ARunningSystemsWindowShowsTheBarOverItsPictureInEveryVideoMode)
{
	for (const char *video : { "gdi", "d3d", "ddraw" })
	{
		SCOPED_TRACE(video);
		videotest::os_options() = { { "video", video }, { "window", "1" }, { "resolution", "320x240" }, { "filter", "0" } };
		run_machine m(newui_config, { { "seconds_to_run", "30" } });
		win_window_info *window = window_list;
		ASSERT_NE(window, nullptr);
		host_hwnd *hwnd = window->hwnd;
		host_menu *bar = host_menu_bar_get(hwnd);
		ASSERT_NE(bar, nullptr);
		host_menu_item_info info;
		host_menu *help = menu_find_path(bar, std::vector<const char *>{ "&Help", nullptr }.data(), false);
		ASSERT_TRUE(host_menu_get_item(help, 0, &info));
		EXPECT_STREQ(info.text, "About Run test system (runsys)...");

		// a frame drawn (after two that start the renderer): the strip on top,
		// the system's picture below it
		int frame = 2;
		auto next_frame = [&] {
			m.run_until(attotime_make(0, ATTOSECONDS_PER_SECOND / 60 * frame + ATTOSECONDS_PER_SECOND / 1000));
			frame++;
		};
		next_frame();
		int w, h;
		std::vector<uint32_t> pixels = drawn(video, hwnd, next_frame, &w, &h);
		const int strip = host_menu_bar_height(hwnd);
		ASSERT_GT(strip, 0);
		ASSERT_EQ(w, 320);
		ASSERT_EQ(h, 240 + strip);
		EXPECT_EQ(pixels[size_t(strip / 2) * size_t(w) + size_t(w - 2)], uint32_t(HOST_COLOR_FACE));
		EXPECT_EQ(pattern_misses(pixels, w, strip), 0);

		// frames that change nothing of the bar send no new picture of it
		const uint64_t uploads = host_d3d9_overlay_upload_count();
		next_frame();
		next_frame();
		if (std::string(video) == "d3d")
		{
			EXPECT_EQ(host_d3d9_overlay_upload_count(), uploads);
		}

		// "&File" opened by a click: the pop-up over the picture
		click_title(hwnd, 0);
		ASSERT_TRUE(host_menu_bar_is_open(hwnd));
		pixels = drawn(video, hwnd, [&] { host_invalidate(hwnd); drain(); }, &w, &h);
		expect_golden(top_rows(pixels, w, 112), w, 112, "menu_running_file");
		if (std::string(video) == "d3d")
		{
			EXPECT_EQ(host_d3d9_overlay_upload_count(), uploads + 1);
		}

		// "Show FPS" from "&Options": the command runs, the pop-up goes
		click_title(hwnd, 2);
		choose_show_fps(hwnd);
		pixels = drawn(video, hwnd, next_frame, &w, &h);
		EXPECT_EQ(pattern_misses(pixels, w, strip), 0);
		videotest::os_options().clear();
	}
}

// A system in full screen (the desktop's mode, stretched) under a video
// mode, its frames run one by one after two that start the renderer.
struct full_screen_machine
{
	full_screen_machine(const machine_config_token *config, const char *video, const char *aspect = "auto")
		: m((videotest::os_options() = { { "video", video }, { "window", "0" }, { "filter", "0" }, { "hwstretch", "1" },
		                                 { "switchres", "0" }, { "aspect", aspect } },
		     config),
		    { { "seconds_to_run", "30" } })
	{
	}
	~full_screen_machine() { videotest::os_options().clear(); }

	host_hwnd *hwnd() const { return window_list != nullptr ? window_list->hwnd.load() : nullptr; }
	void next_frame()
	{
		m.run_until(attotime_make(0, ATTOSECONDS_PER_SECOND / 60 * frame + ATTOSECONDS_PER_SECOND / 1000));
		frame++;
	}

	run_machine m;
	int frame = 2;
};

// In full screen the picture fills the screen below the strip: its first
// row lies right under the strip, its last at the screen's bottom.
TEST_F(display_test, InFullScreenThePictureStartsBelowTheBar)
{
	for (const char *video : { "gdi", "d3d", "ddraw" })
	{
		SCOPED_TRACE(video);
		full_screen_machine fs(newui_config, video);
		host_hwnd *hwnd = fs.hwnd();
		ASSERT_NE(hwnd, nullptr);
		ASSERT_NE(host_menu_bar_get(hwnd), nullptr);
		fs.next_frame();
		int w, h;
		const std::vector<uint32_t> pixels = drawn(video, hwnd, [&] { fs.next_frame(); }, &w, &h);
		ASSERT_EQ(w, 1024);
		ASSERT_EQ(h, 768);
		const int strip = host_menu_bar_height(hwnd);
		ASSERT_GT(strip, 0);
		EXPECT_EQ(pixels[size_t(strip / 2) * size_t(w) + size_t(w - 2)], uint32_t(HOST_COLOR_FACE));
		// green is row * 5 + 11 of the pattern: its rows 0 and 119 at the
		// picture's top and bottom, the middle column
		auto row_at = [&](int y) { return (pixels[size_t(y) * size_t(w) + size_t(w / 2)] >> 8) & 0xff; };
		EXPECT_EQ(row_at(strip), 11u);
		EXPECT_EQ(row_at(h - 1), uint32_t((119 * 5 + 11) & 0xff));
	}
}

// The pattern system with the emulator's interface, which dims the picture
// while the system is paused.
void newui_ui_start(running_machine *machine)
{
	newui_start(machine);
	ui_init(machine);
}

MCONFIG_START(newui_ui_config)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(160, 120)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 159, 0, 119)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_MACHINE_START(newui_ui_start)
	MCONFIG_VIDEO_UPDATE(videotest::pattern_update)
	MCONFIG_PALETTE_LENGTH(16)
MCONFIG_END

// A key pressed and released on the window, as a keyboard gives it, handled.
void push_key(host_hwnd *hwnd, SDL_Keycode sym)
{
	for (Uint32 type : { SDL_KEYDOWN, SDL_KEYUP })
	{
		SDL_Event event = {};
		event.type = type;
		event.key.windowID = SDL_GetWindowID(static_cast<SDL_Window *>(host_window_sdl(hwnd)));
		event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
		event.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
		event.key.keysym.sym = sym;
		ASSERT_EQ(SDL_PushEvent(&event), 1);
	}
	drain();
}

// Paused from the bar, then the bar walked title by title: in full screen,
// in the black band between the strip and a picture wider than the screen's
// shape, each pop-up goes when the next opens, and the band stays black
// under the pause's dimming.
TEST_F(display_test, MenusOpenedWhilePausedLeaveNothingBehind)
{
	for (const char *video : { "gdi", "d3d" })
	{
		SCOPED_TRACE(video);
		full_screen_machine fs(newui_ui_config, video, "1:1");
		host_hwnd *hwnd = fs.hwnd();
		ASSERT_NE(hwnd, nullptr);
		ASSERT_NE(host_menu_bar_get(hwnd), nullptr);
		fs.next_frame();

		// "Pause", the first item of "&Options", chosen by keys
		for (SDL_Keycode sym : { SDLK_F10, SDLK_RIGHT, SDLK_RIGHT, SDLK_RETURN })
			push_key(hwnd, sym);
		ASSERT_FALSE(host_menu_bar_is_open(hwnd));
		ASSERT_TRUE(machine_is_paused(fs.m.machine));
		fs.next_frame();
		fs.next_frame();

		// every title's pop-up opened in turn, each drawn, up to "&Help"
		push_key(hwnd, SDLK_F10);
		for (int title = 0; title < 4; title++)
		{
			host_invalidate(hwnd);
			drain();
			push_key(hwnd, SDLK_RIGHT);
		}
		int w, h;
		const std::vector<uint32_t> pixels = drawn(video, hwnd, [&] { host_invalidate(hwnd); drain(); }, &w, &h);
		ASSERT_TRUE(host_menu_bar_is_open(hwnd));
		host_rect help;
		ASSERT_TRUE(host_menu_bar_title_rect(hwnd, 4, &help));
		const int strip = host_menu_bar_height(hwnd);
		int picture_top = strip;
		while (picture_top < h && pixels[size_t(picture_top) * size_t(w) + size_t(w / 2)] == 0)
			picture_top++;
		ASSERT_GT(picture_top, strip + 40) << "no band above the picture";
		// the pattern's first row (green 11) below the band, dimmed
		const uint32_t green = (pixels[size_t(picture_top) * size_t(w) + size_t(w / 2)] >> 8) & 0xff;
		EXPECT_GT(green, 0u);
		EXPECT_LT(green, 11u);
		int left_behind = 0;
		for (int y = strip; y < picture_top; y++)
			for (int x = 0; x < help.left; x++)
				left_behind += pixels[size_t(y) * size_t(w) + size_t(x)] != 0;
		EXPECT_EQ(left_behind, 0);

		push_key(hwnd, SDLK_ESCAPE);
		EXPECT_FALSE(host_menu_bar_is_open(hwnd));
	}
}

// With a menu bar, full screen keeps the desktop's mode: Direct3D asks no
// mode of its own (not even the requested resolution), its device is a
// windowed one of the window's size under the bar.
TEST_F(display_test, InFullScreenTheBarKeepsTheDesktopMode)
{
	videotest::os_options() = { { "video", "d3d" }, { "window", "0" }, { "resolution", "320x240@50" }, { "filter", "0" } };
	run_machine m(newui_config, { { "seconds_to_run", "30" } });
	win_window_info *window = window_list;
	ASSERT_NE(window, nullptr);
	ASSERT_NE(host_menu_bar_get(window->hwnd), nullptr);
	m.run_until(attotime_make(0, ATTOSECONDS_PER_SECOND / 60 * 3 + ATTOSECONDS_PER_SECOND / 1000));
	const d3d_info *info = static_cast<const d3d_info *>(window->renderer_data.load());
	ASSERT_NE(info, nullptr) << m.errors();
	const int strip = host_menu_bar_height(window->hwnd);
	EXPECT_EQ(info->width, 1024);
	EXPECT_EQ(info->height, 768 - strip);
	EXPECT_EQ(info->refresh_hz, 0);
	EXPECT_TRUE(info->present_params.windowed);
	EXPECT_EQ(info->back_format, info->desktop_mode.Format);
	videotest::os_options().clear();
}

} // namespace
