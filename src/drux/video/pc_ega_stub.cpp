// pc_ega_stub.cpp - the EGA's screen alone, for the AT records, until the
// card itself is built: no ports (they read FF), no memory, a black picture.
#include "drux/drivers/at.h"

#include "emu/emupal.h"
#include "emu/video.h"
#include "emu/video/generic.h"

namespace {

void ega_stub_video_start(running_machine *) {}

uint32_t ega_stub_video_update(running_device *, bitmap_t *bitmap, const rectangle *cliprect)
{
	bitmap_fill_rect(bitmap, cliprect, 0);
	return 0;
}

} // namespace

MCONFIG_START(pcvideo_ega_standin)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(640, 350)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 349)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
	MCONFIG_VIDEO_START(ega_stub_video_start)
	MCONFIG_VIDEO_UPDATE(ega_stub_video_update)
MCONFIG_END
