// Frames per second of the frame update alone: a system with one screen and
// nothing else runs unthrottled for N emulated seconds (the first argument,
// default 3600), its video update drawing nothing. The baseline is the same
// emulated time of a system whose only work is a 60 Hz timer doing nothing:
// the scheduler's own cost for one event a frame. The difference is what the
// core adds to every frame (VBLANK, scanline 0 and input-poll timers, the
// partial update, texture handover, frame skipping, speed measurement).
#include "emu/driver.h"
#include "emu/video.h"
#include "runmachine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

uint32_t update_nothing(running_device *, bitmap_t *, const rectangle *)
{
	return 0;
}

void tick_nothing(running_device *, void *, int32_t) {}

MCONFIG_START(one_screen_config)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(400, 262)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 319, 16, 255)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_PALETTE_LENGTH(16)
	MCONFIG_VIDEO_UPDATE(update_nothing)
MCONFIG_END

MCONFIG_START(one_timer_config)
	MCONFIG_TIMER_ADD_PERIODIC("tick", tick_nothing, 1000000000000000ULL / 60)
MCONFIG_END

// Host seconds to run the system for that many emulated seconds.
double run(const machine_config_token *config, bool video, int seconds)
{
	run_machine m(config, { { "throttle", "0" } }, video);
	const auto start = std::chrono::steady_clock::now();
	m.run_until(attotime_make(seconds, 0));
	const auto end = std::chrono::steady_clock::now();
	return std::chrono::duration<double>(end - start).count();
}

} // namespace

int main(int argc, char **argv)
{
	const int seconds = (argc > 1) ? std::max(1, std::atoi(argv[1])) : 3600;
	const double frames = seconds * 60.0;

	// Best of three, interleaved, against the noise of a shared machine.
	double screen = 1e30, baseline = 1e30;
	for (int pass = 0; pass < 3; pass++)
	{
		baseline = std::min(baseline, run(one_timer_config, false, seconds));
		screen = std::min(screen, run(one_screen_config, true, seconds));
	}

	std::printf("%d emulated seconds, %.0f frames\n", seconds, frames);
	std::printf("one screen, unthrottled:     %12.0f frames/s (%7.1f ns a frame)\n", frames / screen, 1e9 * screen / frames);
	std::printf("baseline, a 60 Hz timer:     %12.0f ticks/s  (%7.1f ns a tick)\n", frames / baseline, 1e9 * baseline / frames);
	std::printf("frame update alone:          %12.0f frames/s (%7.1f ns a frame)\n", frames / (screen - baseline),
	            1e9 * (screen - baseline) / frames);
	std::printf("a frame costs %.1f times a bare timer tick\n", screen / baseline);
	return 0;
}
