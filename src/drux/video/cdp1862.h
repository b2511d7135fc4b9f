// cdp1862.h - the RCA CDP1862 colour generator beside a CDP1861: each DMA
// byte's set bits take the colour inputs, its clear bits a background that
// a pulse input steps through four colours.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"
#include "lib/util/bitmap.h"

struct cdp1862_interface
{
	const char *    screen_tag;
	devcb_read_line in_green_func, in_blue_func, in_red_func;
	double          luma_red, luma_blue, luma_green, luma_bkg;         // not used
	double          chroma_red, chroma_blue, chroma_green, chroma_bkg; // the palette's weights
};

void cdp1862_device_info(const device_config *device, uint32_t state, deviceinfo *info);
#define CDP1862 cdp1862_device_info

// Every call steps the background, whatever the level.
void cdp1862_bkg_w(running_device *device, int level);
// A low level clears colour-off; a high one does nothing.
void cdp1862_con_w(running_device *device, int level);
void cdp1862_dma_w(running_device *device, uint32_t offset, uint8_t data);
// Shows the frame, then clears it to the background for the next.
void cdp1862_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect);
