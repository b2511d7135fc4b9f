// displaytest.h - the test systems of the display chips: a screen of the
// given size (16-bit pens), the chip, and a run to a beam position.
#pragma once

#include "emu/attotime.h"
#include "emu/machine.h"
#include "emu/video.h"
#include "lib/util/bitmap.h"
#include "soundtest.h"
#include "testmachine.h"

#include <memory>

#define DISPLAY_SCREEN(width, height) \
	MCONFIG_SCREEN_ADD("screen", RASTER) \
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16) \
	MCONFIG_SCREEN_SIZE(width, height) \
	MCONFIG_SCREEN_VISIBLE_AREA(0, (width) - 1, 0, (height) - 1) \
	MCONFIG_SCREEN_REFRESH_RATE(50) \
	MCONFIG_PALETTE_LENGTH(16)

struct display_machine
{
	// Unless reset is false (for parts that register saved state, which
	// must come before the reset closes registration).
	explicit display_machine(const machine_config_token *config, bool reset = true) : tm(config)
	{
		tm.start_with_streams_and_screens();
		if (reset)
			tm.reset();
	}
	running_device *device(const char *tag) const { return tm.device(tag); }
	running_device *screen() const { return tm.device("screen"); }
	void run_for(attoseconds_t span) { tm.run_until(attotime_add(tm.now(), attotime_make(0, span))); }
	void run_to_beam(int line, int pixel)
	{
		tm.run_until(attotime_add(tm.now(), video_screen_get_time_until_pos(screen(), line, pixel)));
	}
	// A cleared bitmap the size of the screen, and its whole rectangle.
	std::unique_ptr<bitmap_t> blank(int width, int height, uint16_t pen = 0)
	{
		auto bitmap = std::make_unique<bitmap_t>(width, height, BITMAP_FORMAT_INDEXED16);
		bitmap_fill_rect(bitmap.get(), nullptr, pen);
		return bitmap;
	}

	scoped_options opts{ sound_test_options };
	test_machine tm;
};
