// The OS video settings and the monitors, on a test system started with the
// OS video output; without a display (SDL's dummy driver where a renderer
// needs one).
#include "osd/windows/video.h"

#include "osd/windows/window.h"
#include "pngfile.h"
#include "tempdir.h"
#include "videomachine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

using videotest::video_machine;

// The warning channel, which the machine harness does not collect.
struct warning_capture
{
	// The text is static and outlives each capture, so it is emptied here, or one table row would
	// see the warnings of the row before. The call also hands back the callback and parameter it
	// replaces, for the destructor to restore.
	warning_capture()
	{
		text.clear();
		machine_set_output_channel(OUTPUT_CHANNEL_WARNING, collect, nullptr, &prevcb, &prevparam);
	}
	~warning_capture() { machine_set_output_channel(OUTPUT_CHANNEL_WARNING, prevcb, prevparam, nullptr, nullptr); }
	static void collect(void *, const char *format, va_list args)
	{
		// A message longer than 1023 characters is cut here, since vsnprintf never writes past the
		// buffer and ends it with a zero.
		char buffer[1024];
		std::vsnprintf(buffer, sizeof(buffer), format, args);
		text += buffer;
	}
	static inline std::string text;
	output_callback prevcb = nullptr;
	void *prevparam = nullptr;
};

struct video_settings_test : ::testing::Test
{
	// SDL reads the variable when its video starts, so it is set before a test builds its machine.
	// The final 1 replaces a value already in the environment.
	void SetUp() override { setenv("SDL_VIDEODRIVER", "dummy", 1); }
};

TEST_F(video_settings_test, ResolutionsFallBackToTheCommonOption)
{
	struct row
	{
		videotest::option_list options;
		int entry;
		win_window_settings expected;
		const char *error;
	};
	const row rows[] = {
		{ {}, 3, { 0, 0, 0 }, "" },
		{ { { "resolution1", "1024x768" } }, 1, { 1024, 768, 0 }, "" },
		{ { { "resolution", "800x600@60" }, { "resolution2", "auto" } }, 2, { 800, 600, 60 }, "" },
		{ { { "resolution0", "800" } }, 0, { 800, 0, 0 }, "Illegal resolution value for resolution0 = 800\n" },
	};
	for (const row &r : rows)
	{
		// The rows are const, so the options are copied before the video option is added;
		// r.options stays as written for the empty check below.
		videotest::option_list options = r.options;
		options.push_back({ "video", "none" });
		video_machine vm(options, { { "seconds_to_run", "1" } });
		const win_window_settings &got = video_settings.per_window[r.entry];
		EXPECT_EQ(got.width, r.expected.width) << r.entry;
		EXPECT_EQ(got.height, r.expected.height) << r.entry;
		EXPECT_EQ(got.refresh, r.expected.refresh) << r.entry;
		// The malformed "800" has no height: the error is reported, yet the width that was read
		// still counts, giving 800, 0, 0.
		EXPECT_EQ(vm.m.errors(), r.error);
		// With no resolution option at all, every window must be left at zero. The OR of the three
		// numbers is zero only when each of them is.
		if (r.options.empty())
		{
			for (const win_window_settings &entry : video_settings.per_window)
				EXPECT_EQ(entry.width | entry.height | entry.refresh, 0);
		}
	}
}

TEST_F(video_settings_test, VideoOptionChoosesTheRendererAndFallsBackToGdi)
{
	struct row
	{
		const char *video;
		const char *seconds;
		// The mode in force after any fall-back, not the one asked for: the d3d row expects GDI.
		int mode;
		const char *warning;
		const char *verbose;
		const char *error;
	};
	// clang-format off
	const row rows[] = {
		{ "gdi", "0", WIN_VIDEO_GDI, "", "", "" },
		{ "d3d", "0", WIN_VIDEO_GDI, "", "Direct3D: Unable to access d3d9.dll\n", "Unable to initialize Direct3D.\n" },
		// DirectDraw keeps its surfaces in memory: it starts without a display
		{ "ddraw", "0", WIN_VIDEO_DDRAW, "", "DirectDraw: Using DirectDraw 7\n", "" },
		// a refused value falls back, from an INI file (D3D) as from the command line
		{ "D3D", "0", WIN_VIDEO_GDI, "Invalid video value D3D; reverting to gdi\n", "", "" },
		{ "opengl", "0", WIN_VIDEO_GDI, "Invalid video value opengl; reverting to gdi\n", "", "" },
		{ "none", "0", WIN_VIDEO_NONE, "Warning: -video none doesn't make much sense without -seconds_to_run\n", "", "" },
		{ "none", "2", WIN_VIDEO_NONE, "", "", "" },
	};
	// clang-format on
	for (const row &r : rows)
	{
		// Declared before the machine, so that it hears the warnings given during start-up and is
		// destroyed only after the machine has gone.
		warning_capture warnings;
		// The comparison is case-sensitive: only the "D3D" row goes in under the "ini:video" name,
		// while "d3d" uses the plain option name.
		video_machine vm({ { std::strcmp(r.video, "D3D") == 0 ? "ini:video" : "video", r.video }, { "window", "1" } },
		                 { { "seconds_to_run", r.seconds }, { "verbose", "1" } });
		EXPECT_EQ(video_settings.mode, r.mode) << r.video;
		EXPECT_EQ(warnings.text, r.warning) << r.video;
		// Searching for an empty string succeeds at position 0, so rows without an expected
		// verbose text accept whatever was logged.
		EXPECT_NE(vm.m.verbose().find(r.verbose), std::string::npos) << r.video << ": " << vm.m.verbose();
		EXPECT_EQ(vm.m.errors(), r.error) << r.video;
		// the fall-back renderer draws: the window has its data
		ASSERT_NE(vm.window(), nullptr);
		EXPECT_EQ(vm.window()->renderer_data != nullptr, r.mode == WIN_VIDEO_GDI || r.mode == WIN_VIDEO_DDRAW) << r.video;
		vm.frames(2);
	}
}

TEST_F(video_settings_test, PrescaleAndEffectNames)
{
	struct row
	{
		const char *effect;
		const char *error;
	};
	const row rows[] = {
		{ "scan.lines", "Unable to load PNG file 'scan.png'\n" },
		{ "scanlines", "Unable to load PNG file 'scanlines.png'\n" },
		{ "none", "" },
	};
	for (const row &r : rows)
	{
		video_machine vm({ { "video", "none" }, { "prescale", "0" }, { "effect", r.effect } }, { { "seconds_to_run", "1" } });
		// A prescale of 0 is raised to 1.
		EXPECT_EQ(video_settings.prescale, 1);
		// The effect name is cut at its first dot before ".png" is added: "scan.lines" looks for
		// scan.png, "scanlines" for scanlines.png.
		EXPECT_EQ(vm.m.errors(), r.error);
		EXPECT_EQ(effect_bitmap, nullptr);
	}
}

// "-effect" loads its image from the artwork path and lays it over every
// screen.
TEST_F(video_settings_test, EffectImageLoadsFromTheArtworkPath)
{
	temp_dir art("drux-art");
	bitmap_t image(2, 2, BITMAP_FORMAT_RGB32);
	// The image has to be on disk before the machine is built, because the effect is checked
	// straight after start-up, with no frame run.
	ASSERT_TRUE(png_file_save(art / "scan.png", &image));
	video_machine vm({ { "video", "none" }, { "effect", "scan.lines" } },
	                 { { "seconds_to_run", "1" }, { "artpath", art.path().c_str() } });
	EXPECT_EQ(vm.m.errors(), "");
	ASSERT_NE(effect_bitmap, nullptr);
	EXPECT_EQ(effect_bitmap->width, 2);
	const device_config *screen = vm.m.machine->config->devicelist.head;
	// The same pointer is expected, not an equal copy: the screen's overlay is the effect bitmap
	// itself.
	EXPECT_EQ(render_container_get_screen_config(screen)->overlaybitmap, effect_bitmap);
}

TEST_F(video_settings_test, VideoNoneNeedsNoDisplayAndDrawsNothing)
{
	unsetenv("SDL_VIDEODRIVER");
	const char *display = std::getenv("DISPLAY");
	// The value is copied because the pointer from getenv need not stay valid once the variable is
	// removed. Afterwards the pointer is only compared with null.
	const std::string saved = display != nullptr ? display : "";
	unsetenv("DISPLAY");
	{
		// The inner block ends the machine before DISPLAY is put back, so its whole life passes
		// without a display.
		video_machine vm({ { "video", "none" }, { "window", "1" }, { "numscreens", "2" } }, { { "seconds_to_run", "1" } });
		EXPECT_FALSE(host_video_started());
		ASSERT_NE(vm.window(1), nullptr);
		for (int i = 0; i < 2; i++)
		{
			win_window_info *window = vm.window(i);
			// The window records exist even with no display: each has a handle and a render
			// target, but is not visible and has no renderer data.
			ASSERT_NE(window->hwnd.load(), nullptr);
			EXPECT_FALSE(host_is_window_visible(window->hwnd));
			EXPECT_EQ(window->renderer_data.load(), nullptr);
			EXPECT_EQ(window->target != nullptr, true);
		}
		EXPECT_STREQ(vm.window(1)->title, "DRUX: Run test system [runsys] - Screen 1");
		vm.frames(3);
		EXPECT_EQ(vm.window()->prim_list, nullptr);   // never asked to draw
	}
	if (display != nullptr)
		setenv("DISPLAY", saved.c_str(), 1);
}

/* ----- monitors ----- */

// Two monitors the host does not have (their handles are unknown to it, so
// refreshing keeps what is stored here) in place of the real list, while
// the guard lives.
struct fake_monitors
{
	fake_monitors()
	{
		// The guard is made after the machine in the tests that use it, so it is destroyed first
		// and the machine shuts down with its real list.
		saved = monitor_list;
		fill(first, 101, { 0, 0, 1280, 1024 }, { 0, 0, 1280, 1024 }, "\\\\.\\DISPLAY1");
		// The second monitor lies to the right of the first: 1280 to 3200 is 1920 wide, and its
		// work area is 40 lines shorter than its 1080.
		fill(second, 102, { 1280, 0, 3200, 1080 }, { 1280, 0, 3200, 1040 }, "\\\\.\\DISPLAY2");
		first.next = &second;
		monitor_list = &first;
	}
	~fake_monitors() { monitor_list = saved; }
	static void fill(win_monitor_info &m, host_monitor handle, host_rect rect, host_rect work, const char *name)
	{
		m.handle = handle;
		m.info.monitor = rect;
		m.info.work = work;
		// The copy runs up to and including the ending zero. Widening one char at a time is right
		// for plain ASCII names only.
		for (int i = 0; ; i++)
			if ((m.info.device[i] = char16_t(name[i])) == 0)
				break;
		// The casts keep the division from being done in integers: 1280 by 1024 gives 1.25, where
		// integers would give 1.
		m.aspect = float(rect.right - rect.left) / float(rect.bottom - rect.top);
	}
	win_monitor_info first{}, second{};
	win_monitor_info *saved;
};

struct monitor_test : video_settings_test
{
	// Changes an option of the machine already running. Command-line priority lets each call
	// replace the value set by the call before.
	static void set(const char *name, const char *value)
	{
		options_set_string(get_core_options(), name, value, OPTION_PRIORITY_CMDLINE);
	}
};

TEST_F(monitor_test, ScreensTakeMonitorsByNameOrInTurn)
{
	video_machine vm({ { "video", "none" } }, { { "seconds_to_run", "1" } });
	fake_monitors fake;
	win_monitor_info &first = fake.first, &second = fake.second;
	struct row
	{
		const char *screen;
		const char *screen1;
		// The monitors expected for screens 0, 1 and 2; with two monitors, taking them in turn
		// brings screen 2 back to the first.
		win_monitor_info *expected[3];
	};
	const row rows[] = {
		{ "auto", "auto", { &first, &second, &first } },
		{ "", "auto", { &first, &second, &first } },
		{ "\\\\.\\DISPLAY2", "auto", { &second, &second, &second } },
		{ "auto", "\\\\.\\DISPLAY1", { &first, &first, &first } },
		{ "\\\\.\\DISPLAY9", "auto", { &first, &second, &first } },
	};
	for (const row &r : rows)
	{
		set("screen", r.screen);
		set("screen1", r.screen1);
		// "screen" applies to each screen whose own option is "auto", and "screen1" to screen 1
		// alone. An unknown name counts as "auto", as the DISPLAY9 row shows.
		for (int i = 0; i < 3; i++)
			EXPECT_EQ(win_video_pick_monitor(i), r.expected[i]) << r.screen << " / " << r.screen1 << " screen " << i;
	}
}

TEST_F(monitor_test, AspectOptionsSetThePixelAspect)
{
	video_machine vm({ { "video", "none" } }, { { "seconds_to_run", "1" } });
	fake_monitors fake;
	win_monitor_info &first = fake.first, &second = fake.second;
	EXPECT_FLOAT_EQ(win_monitor_get_aspect(&first), 1.0f);   // square pixels by default

	set("aspect0", "16:9");
	// The pick is needed for its side effect as well: it is what applies the aspect option to the
	// monitor.
	EXPECT_EQ(win_video_pick_monitor(0), &first);
	// The pixel aspect is the requested aspect divided by the monitor's own: 1.7778 / 1.25 is
	// about 1.4222.
	EXPECT_NEAR(win_monitor_get_aspect(&first), (16.0 / 9.0) / 1.25, 1e-5);

	// the global value, reported under the per-screen name when malformed;
	// what the scan read still counts (4 / 1)
	set("aspect0", "auto");
	set("aspect", "4-3");
	win_video_pick_monitor(0);
	EXPECT_EQ(vm.m.errors(), "Illegal aspect ratio value for aspect0 = 4-3\n");
	// The scan takes 4 and stops at the dash, so the denominator stays 1 and the result is 4 /
	// 1.25 = 3.2.
	EXPECT_NEAR(win_monitor_get_aspect(&first), 4.0 / 1.25, 1e-5);
	// a zero denominator is refused and leaves the monitor alone
	set("aspect", "4:0");
	win_video_pick_monitor(0);
	EXPECT_NEAR(win_monitor_get_aspect(&first), 4.0 / 1.25, 1e-5);

	// With keepaspect off the answer is 0 for both monitors, whatever aspect was stored before.
	video_settings.keepaspect = 0;
	EXPECT_EQ(win_monitor_get_aspect(&first), 0.0f);
	EXPECT_EQ(win_monitor_get_aspect(&second), 0.0f);
}

TEST_F(monitor_test, MonitorHandlesAndVerboseNames)
{
	video_machine vm({ { "video", "none" } }, { { "seconds_to_run", "1" }, { "verbose", "1" } });
	ASSERT_NE(monitor_list, nullptr);
	EXPECT_EQ(primary_monitor, monitor_list);
	EXPECT_EQ(win_monitor_from_handle(monitor_list->handle), monitor_list);
	EXPECT_EQ(win_monitor_from_handle(9999), nullptr);
	EXPECT_NE(vm.m.verbose().find("\"\\\\.\\DISPLAY1\" (primary)\n"), std::string::npos) << vm.m.verbose();
}

} // anonymous namespace
