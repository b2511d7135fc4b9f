// blankscreen.cpp - the boards' plain screens (blankscreen.h).
#include "drux/video/blankscreen.h"

#include "emu/emupal.h"
#include "emu/video.h"
#include "emu/video/generic.h"

void video_start_blank(running_machine *) {}

uint32_t video_update_blank(running_device *, bitmap_t *, const rectangle *) { return 0; }

MCONFIG_START(blank_screen_640x480)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(640, 480)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 479)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
	MCONFIG_VIDEO_START(video_start_blank)
	MCONFIG_VIDEO_UPDATE(video_update_blank)
MCONFIG_END

MCONFIG_START(text_screen_640x200)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(640, 200)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 199)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
	MCONFIG_VIDEO_START(video_start_blank)
MCONFIG_END
