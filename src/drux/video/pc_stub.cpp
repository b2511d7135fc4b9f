// pc_stub.cpp - a stand-in colour-card fragment: a 640 x 200 screen that
// draws nothing, until the card's own fragment replaces it.
#include "drux/drivers/pc.h"

#include "drux/video/blankscreen.h"

MCONFIG_START(pcvideo_cga)
	MCONFIG_INCLUDE(text_screen_640x200)
	MCONFIG_VIDEO_UPDATE(video_update_blank)
MCONFIG_END
