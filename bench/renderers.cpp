// Frames per second of the Direct3D, DirectDraw and GDI renderers: a
// 352x296 RGB32 screen whose every pixel changes each frame, shown in a
// window of 1056x888 (three times the screen) on a private Xvfb with Mesa's
// software OpenGL. Each renderer runs the whole frame loop unthrottled; the
// same system with "-video none" gives the cost of the frame without a
// renderer. The baseline is a memcpy of the 1056x888 32-bit frame, measured
// in the same run: "memcpys a frame" is a frame's time in such copies.
#include "benchtime.h"
#include "videomachine.h"
#include "xdisplay.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const int SCREEN_WIDTH = 352, SCREEN_HEIGHT = 296, SCALE = 3;
const int WINDOW_WIDTH = SCREEN_WIDTH * SCALE, WINDOW_HEIGHT = SCREEN_HEIGHT * SCALE;
const int FRAMES = 300;

int frame_number;

uint32_t moving_update(running_device *, bitmap_t *bitmap, const rectangle *clip)
{
	frame_number++;
	for (int y = clip->min_y; y <= clip->max_y; y++)
	{
		uint32_t *row = bitmap_addr32(bitmap, y, 0);
		for (int x = clip->min_x; x <= clip->max_x; x++)
			row[x] = uint32_t((x + frame_number) * 0x010203 ^ y * 0x030201) & 0xffffff;
	}
	return 0;
}

MCONFIG_START(bench_config)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(SCREEN_WIDTH, SCREEN_HEIGHT)
	MCONFIG_SCREEN_VISIBLE_AREA(0, SCREEN_WIDTH - 1, 0, SCREEN_HEIGHT - 1)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_MACHINE_START(videotest::pattern_start)
	MCONFIG_VIDEO_UPDATE(moving_update)
	MCONFIG_PALETTE_LENGTH(16)
MCONFIG_END

struct measured
{
	double rate;        // frames a second
	int    width, height;   // the window's client area
};

// Frames per second of the system under one renderer, the best of three runs.
measured frames_per_second(const char *video)
{
	measured best = { 0, 0, 0 };
	for (int pass = 0; pass < 3; pass++)
	{
		videotest::os_options() = { { "video", video },       { "window", "1" },       { "maximize", "0" },
		                            { "keepaspect", "0" },    { "waitvsync", "0" },        { "syncrefresh", "0" } };
		run_machine m(bench_config, { { "throttle", "0" }, { "cleanstretch", "0" }, { "changeres", "0" },
		                              { "frameskip", "0" },
		                              { "seconds_to_run", "100000" } });
		const attoseconds_t frame = ATTOSECONDS_PER_SECOND / 60;
		auto run_to = [&](int64_t frames) {
			const attoseconds_t total = frames * frame + ATTOSECONDS_PER_SECOND / 1000;
			m.run_until(attotime_make(total / ATTOSECONDS_PER_SECOND, total % ATTOSECONDS_PER_SECOND));
		};
		run_to(2);
		if (window_list != nullptr && window_list->hwnd != nullptr)
			host_set_window_pos(window_list->hwnd, HOST_Z_NONE, 0, 0, WINDOW_WIDTH, WINDOW_HEIGHT,
			                    HOST_SWP_NOMOVE | HOST_SWP_NOZORDER);
		run_to(10);   // the device, the textures and the surfaces are made for that size
		const auto start = std::chrono::steady_clock::now();
		run_to(10 + FRAMES);
		const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
		const double rate = FRAMES / elapsed.count();
		if (rate > best.rate)
			best.rate = rate;
		if (window_list != nullptr && window_list->hwnd != nullptr)
		{
			host_rect client;
			host_get_client_rect(window_list->hwnd, &client);
			best.width = client.right - client.left;
			best.height = client.bottom - client.top;
		}
		if (!m.errors().empty())
			std::printf("(%s reported: %s)\n", video, m.errors().c_str());
	}
	return best;
}

} // namespace

int main()
{
	std::string why;
	if (!xdisplay_start(why, "1280x1024x24"))
	{
		std::printf("no virtual display: %s\n", why.c_str());
		return std::getenv("CI") != nullptr ? 1 : 0;
	}

	std::vector<uint32_t> frame(size_t(WINDOW_WIDTH) * WINDOW_HEIGHT, 0x123456), copy(frame.size());
	uint32_t sink = 0;
	auto memcopy = [&](int n) {
		frame[size_t(n) % frame.size()] = uint32_t(n);
		std::memcpy(copy.data(), frame.data(), frame.size() * sizeof(uint32_t));
		sink += copy[size_t(n) * 7 % copy.size()];
	};
	double copy_rate = 0;
	for (int pass = 0; pass < 5; pass++)
		copy_rate = std::max(copy_rate, per_second(500, memcopy));

	std::printf("memcpy of the %dx%d 32-bit frame (%d KB): %8.1f copies/s\n", WINDOW_WIDTH, WINDOW_HEIGHT,
	            int(frame.size() * sizeof(uint32_t) / 1024), copy_rate);
	const char *const renderers[] = { "none", "d3d", "ddraw", "gdi" };
	for (const char *video : renderers)
	{
		const measured m = frames_per_second(video);
		std::printf("%-5s %dx%d screen in a %dx%d window: %8.1f frames/s, %6.2f memcpys a frame\n", video,
		            SCREEN_WIDTH, SCREEN_HEIGHT, m.width, m.height, m.rate, copy_rate / m.rate);
	}
	std::printf("(checksum %08x)\n", sink);
	return 0;
}
