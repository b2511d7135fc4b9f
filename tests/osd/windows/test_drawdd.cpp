// The DirectDraw renderer: mode scoring, and whole frames on the memory
// surface stand-in under a private Xvfb for each pixel layout it serves,
// compared with the software rasteriser's picture of the same list; a lost
// surface comes back.
#include "osd/windows/drawdd.h"
#include "emu/rendersw.h"
#include "osd/osdsync.h"
#include "videomachine.h"
#include "xdisplay.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct scored_mode
{
	uint32_t width, height, refresh;
};

// The modes offered in turn to the scoring routine; the one it keeps.
scored_mode pick(const std::vector<scored_mode> &modes, int req_width, int req_height, int req_refresh)
{
	win_window_info window;
	memset(static_cast<void *>(&window), 0, sizeof(window));
	dd_info dd;
	memset(&dd, 0, sizeof(dd));
	window.renderer_data = &dd;
	window.req_width = req_width;
	window.req_height = req_height;
	window.req_refresh = req_refresh;
	dd_mode_search search;
	memset(&search, 0, sizeof(search));
	search.window = &window;
	search.minimum_width = 320;
	search.minimum_height = 240;
	search.target_width = 320;
	search.target_height = 240;
	search.target_refresh = 60.0;
	for (const scored_mode &m : modes)
	{
		DDSURFACEDESC2 desc;
		memset(&desc, 0, sizeof(desc));
		desc.dwWidth = m.width;
		desc.dwHeight = m.height;
		desc.dwRefreshRate = m.refresh;
		desc.ddpfPixelFormat.dwRGBBitCount = 32;
		EXPECT_EQ(dd_mode_score_callback(&desc, &search), uint32_t(DDENUMRET_OK));
	}
	return { dd.mode_width, dd.mode_height, dd.mode_refresh };
}

TEST(DrawDd, ModeScores)
{
	// the closest mode and refresh win; a requested size wins even when small
	scored_mode m = pick({ { 640, 480, 60 }, { 320, 240, 75 }, { 320, 240, 60 }, { 800, 600, 60 } }, 0, 0, 0);
	EXPECT_EQ(m.width, 320u);
	EXPECT_EQ(m.refresh, 60u);
	m = pick({ { 320, 240, 60 }, { 256, 192, 60 } }, 256, 192, 0);
	EXPECT_EQ(m.width, 256u);
	// equal scores keep the first
	m = pick({ { 640, 480, 60 }, { 640, 480, 60 } }, 0, 0, 0);
	EXPECT_EQ(m.width, 640u);
	// with no requested refresh, a mode reporting 0 gets the refresh score 2.0
	m = pick({ { 320, 240, 60 }, { 320, 240, 0 } }, 0, 0, 0);
	EXPECT_EQ(m.refresh, 0u);
}

// 0x00RRGGBB of a pixel of a layout, expanded as the screen shows it.
uint32_t shown(uint32_t red_mask, const void *base, size_t index)
{
	if (red_mask == 0xff0000 || red_mask == 0x0000ff)
	{
		uint32_t p = static_cast<const uint32_t *>(base)[index];
		return red_mask == 0xff0000 ? (p & 0xffffff) : ((p & 0xff) << 16 | (p & 0xff00) | ((p >> 16) & 0xff));
	}
	uint32_t p = static_cast<const uint16_t *>(base)[index];
	const bool six = red_mask == 0xf800;
	uint32_t r = six ? (p >> 11) & 0x1f : (p >> 10) & 0x1f;
	uint32_t g = six ? (p >> 5) & 0x3f : (p >> 5) & 0x1f;
	uint32_t b = p & 0x1f;
	r = r << 3 | r >> 2;
	g = six ? (g << 2 | g >> 4) : (g << 3 | g >> 2);
	b = b << 3 | b >> 2;
	return r << 16 | g << 8 | b;
}

// The rasteriser's picture of the window's list in that layout.
std::vector<uint32_t> rasterised(win_window_info *window, uint32_t red_mask, int width, int height)
{
	std::vector<uint32_t> pixels(size_t(width) * height, 0);
	std::vector<uint32_t> out(pixels.size());
	osd_lock_enter(window->prim_list->lock);
	const render_primitive *head = window->prim_list->head;
	switch (red_mask)
	{
		case 0x7c00: soft_raster_draw_list<rgb555, SOFT_RASTER_READING>(head, pixels.data(), width, height, width); break;
		case 0xf800: soft_raster_draw_list<rgb565, SOFT_RASTER_READING>(head, pixels.data(), width, height, width); break;
		case 0x0000ff: soft_raster_draw_list<xbgr8888, SOFT_RASTER_READING>(head, pixels.data(), width, height, width); break;
		default: soft_raster_draw_list<xrgb8888, SOFT_RASTER_READING>(head, pixels.data(), width, height, width); break;
	}
	osd_lock_leave(window->prim_list->lock);
	for (size_t i = 0; i < out.size(); i++)
		out[i] = shown(red_mask, pixels.data(), i);
	return out;
}

class dd_window : public ::testing::Test
{
protected:
	void SetUp() override { XDISPLAY_REQUIRE(); }
	void TearDown() override { host_ddraw_set_desktop_format(32, 0xff0000, 0x00ff00, 0x0000ff); }
};

struct layout_case
{
	uint32_t bits, red, green, blue;
};

TEST_F(dd_window, FramesShowTheRasterisersPixelsInEveryLayout)
{
	const layout_case layouts[] = {
		{ 32, 0xff0000, 0x00ff00, 0x0000ff },
		{ 32, 0x0000ff, 0x00ff00, 0xff0000 },
		{ 16, 0xf800, 0x07e0, 0x001f },
		{ 16, 0x7c00, 0x03e0, 0x001f },
	};
	for (const layout_case &layout : layouts)
	{
		host_ddraw_set_desktop_format(layout.bits, layout.red, layout.green, layout.blue);
		videotest::video_machine vm(videotest::option_list{ { "video", "ddraw" }, { "window", "1" },
		                                                   { "resolution", "480x360" }, { "keepaspect", "0" } });
		vm.frames(3);
		win_window_info *window = vm.window();
		ASSERT_NE(window, nullptr);
		dd_info *dd = static_cast<dd_info *>(window->renderer_data.load());
		ASSERT_NE(dd, nullptr) << vm.m.errors() << vm.m.verbose();
		host_rect client;
		host_get_client_rect(window->hwnd, &client);
		const int cw = client.right - client.left, ch = client.bottom - client.top;
		std::vector<uint32_t> screen(size_t(cw) * ch);
		ASSERT_TRUE(host_window_read_pixels(window->hwnd, screen.data(), cw, ch, cw));
		const int bw = dd->blit_width, bh = dd->blit_height;
		ASSERT_GT(bw, 0);
		std::vector<uint32_t> expect = rasterised(window, layout.red, bw, bh);
		// the blit area is shown 1:1, centred, cut to the client area
		const int sx = bw > cw ? (bw - cw) / 2 : 0, sy = bh > ch ? (bh - ch) / 2 : 0;
		const int mx = bw > cw ? 0 : (cw - bw) / 2, my = bh > ch ? 0 : (ch - bh) / 2;
		int wrong = 0;
		for (int y = 0; y < std::min(bh, ch); y++)
			for (int x = 0; x < std::min(bw, cw); x++)
				if (screen[size_t(y + my) * cw + x + mx] != expect[size_t(y + sy) * bw + x + sx])
					wrong++;
		EXPECT_EQ(wrong, 0) << "red mask " << std::hex << layout.red;
	}
}

// The picture shown in the client area (0x00RRGGBB, row after row).
std::vector<uint32_t> client_pixels(win_window_info *window, int &width, int &height)
{
	host_rect client;
	host_get_client_rect(window->hwnd, &client);
	width = client.right - client.left;
	height = client.bottom - client.top;
	std::vector<uint32_t> pixels(size_t(width) * height);
	EXPECT_TRUE(host_window_read_pixels(window->hwnd, pixels.data(), width, height, width));
	return pixels;
}

// The 160 x 120 pattern shown scaled into the rectangle (left, top) of
// width by height: the pixels at the middle of each pattern pixel that
// are not the pattern's.
int pattern_misses(const std::vector<uint32_t> &shown, int pitch, int left, int top, int width, int height)
{
	int wrong = 0;
	for (int y = 0; y < 120; y++)
		for (int x = 0; x < 160; x++)
		{
			const int sx = left + (2 * x + 1) * width / 320, sy = top + (2 * y + 1) * height / 240;
			if (shown[size_t(sy) * pitch + sx] != videotest::pattern(x, y))
				wrong++;
		}
	return wrong;
}

// Pixels of the rectangle that are not black.
int lit_pixels(const std::vector<uint32_t> &shown, int pitch, int left, int top, int right, int bottom)
{
	int lit = 0;
	for (int y = top; y < bottom; y++)
		for (int x = left; x < right; x++)
			lit += shown[size_t(y) * pitch + x] != 0;
	return lit;
}

// The blit size in a 480 x 360 window, and the picture: drawn at about its
// shown size, or drawn at the minimum size times what "prescale" allows and
// stretched by the blit.
TEST_F(dd_window, HardwareStretchAndPrescaleGiveTheBlitSize)
{
	struct row
	{
		const char *hwstretch, *prescale;
		int         blit_width, blit_height;
	};
	// clang-format off
	const row rows[] = {
		{ "0", "1", 480, 360 },
		{ "0", "3", 480, 360 },   // drawn in software at its size: no prescale
		{ "1", "1", 160, 120 },
		{ "1", "2", 320, 240 },
		{ "1", "4", 480, 360 },   // 640 x 480 would not fit: 3 x 3
	};
	// clang-format on
	for (const row &r : rows)
	{
		SCOPED_TRACE(std::string("hwstretch ") + r.hwstretch + " prescale " + r.prescale);
		videotest::video_machine vm(videotest::option_list{ { "video", "ddraw" }, { "window", "1" },
		                                                   { "resolution", "480x360" }, { "filter", "0" },
		                                                   { "hwstretch", r.hwstretch }, { "prescale", r.prescale } });
		vm.frames(3);
		win_window_info *window = vm.window();
		dd_info *dd = static_cast<dd_info *>(window->renderer_data.load());
		ASSERT_NE(dd, nullptr) << vm.m.errors();
		EXPECT_EQ(dd->blit_width, uint32_t(r.blit_width));
		EXPECT_EQ(dd->blit_height, uint32_t(r.blit_height));
		int width, height;
		std::vector<uint32_t> shown = client_pixels(window, width, height);
		ASSERT_EQ(width, 480);
		ASSERT_EQ(height, 360);
		EXPECT_EQ(pattern_misses(shown, width, 0, 0, 480, 360), 0);
	}
}

// Full screen covers the monitor. Drawn in software the picture is the
// largest whole multiple of the minimum size, centred between black bars;
// stretched, it fills the screen.
TEST_F(dd_window, FullScreenShowsThePictureOnTheWholeMonitor)
{
	struct row
	{
		const char *hwstretch;
		host_rect   picture;
	};
	const row rows[] = {
		{ "0", { 32, 24, 992, 744 } },
		{ "1", { 0, 0, 1024, 768 } },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(std::string("hwstretch ") + r.hwstretch);
		videotest::video_machine vm(videotest::option_list{ { "video", "ddraw" }, { "filter", "0" },
		                                                   { "hwstretch", r.hwstretch } });
		vm.frames(3);
		win_window_info *window = vm.window();
		ASSERT_NE(window->renderer_data.load(), nullptr) << vm.m.errors();
		host_rect rect;
		host_get_window_rect(window->hwnd, &rect);
		EXPECT_EQ(rect, (host_rect{ 0, 0, 1024, 768 }));
		int width, height;
		std::vector<uint32_t> shown = client_pixels(window, width, height);
		ASSERT_EQ(width, 1024);
		ASSERT_EQ(height, 768);
		const host_rect &p = r.picture;
		EXPECT_EQ(pattern_misses(shown, width, p.left, p.top, p.right - p.left, p.bottom - p.top), 0);
		EXPECT_EQ(lit_pixels(shown, width, 0, 0, width, p.top) + lit_pixels(shown, width, 0, p.bottom, width, height) +
		              lit_pixels(shown, width, 0, 0, p.left, height) + lit_pixels(shown, width, p.right, 0, width, height),
		          0);
	}
}

TEST_F(dd_window, LostSurfaceComesBack)
{
	videotest::video_machine vm(videotest::option_list{ { "video", "ddraw" }, { "window", "1" } });
	vm.frames(2);
	host_ddraw_inject_surface_lost(1);
	vm.frames(1);
	win_window_info *window = vm.window();
	dd_info *dd = static_cast<dd_info *>(window->renderer_data.load());
	EXPECT_EQ(dd->primary, nullptr);
	vm.frames(1);
	EXPECT_NE(dd->primary, nullptr);
	EXPECT_NE(dd->blit, nullptr);
}

// With "multithreading" the window thread draws each list while the main
// thread computes the blit size of the next one, and switches to full
// screen and back; a ThreadSanitizer build checks that they stay ordered.
TEST_F(dd_window, WindowThreadDrawsWhileMainThreadSizes)
{
	videotest::video_machine vm(videotest::option_list{ { "video", "ddraw" }, { "window", "1" },
	                                                   { "multithreading", "1" } },
	                            { { "seconds_to_run", "30" } });
	vm.frames(3);
	win_window_toggle_full_screen();
	vm.frames(3);
	win_window_toggle_full_screen();
	vm.frames(3);
	win_window_info *window = vm.window();
	ASSERT_NE(window, nullptr);
	dd_info *dd = static_cast<dd_info *>(window->renderer_data.load());
	ASSERT_NE(dd, nullptr);
	EXPECT_NE(dd->blit, nullptr);
	EXPECT_NE(window->prim_list, nullptr);
	EXPECT_EQ(vm.m.errors(), "");
}

} // namespace
