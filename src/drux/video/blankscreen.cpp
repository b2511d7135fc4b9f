// blankscreen.cpp - the boards' plain screens (blankscreen.h).
#include "drux/video/blankscreen.h"

#include "emu/drawgfx.h"
#include "emu/emupal.h"
#include "emu/video.h"
#include "emu/video/generic.h"

// One plane, with rows 8 bits apart and characters 64 bits apart; the region's size sets how many
// characters are decoded.
const gfx_layout blank_screen_charlayout = {
	8, 8, GFX_REGION_FRACTION(1, 1), 1, { 0 },
	{ 0, 1, 2, 3, 4, 5, 6, 7 },
	{ 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8 },
	8 * 8, nullptr, nullptr
};

void video_start_blank(running_machine *) {}

// Leaves the bitmap untouched, so whatever it already holds is what shows.
uint32_t video_update_blank(running_device *, bitmap_t *, const rectangle *) { return 0; }

// The VBLANK expression divides before multiplying, since 10^18 times 2500 would overflow 64 bits.
// The screen size equals the visible area, so blanking comes from that time alone.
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
