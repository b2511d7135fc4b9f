// timex.h - the Timex screen: the Spectrum picture drawn 512 pixels wide
// (standard, second-screen and hi-colour modes double each pixel; the
// 512-pixel mode interleaves the bytes at 0x4000 and 0x6000), inside the
// Spectrum border painter's border.
//
// Frames: TC2048 704 x 296 (48 lines above the picture, 56 below), TS2068
// and UK2086 704 x 256 (32 and 32); 96 border pixels left and right.
#pragma once

#include "emu/devintrf.h"
#include "lib/util/bitmap.h"

#include <cstdint>

class running_machine;

#define TIMEX_SCREEN_WIDTH     704
#define TC2048_SCREEN_HEIGHT   296
#define TS2068_SCREEN_HEIGHT   256
#define TIMEX_LEFT_BORDER      96
#define TC2048_TOP_BORDER      48
#define TS2068_TOP_BORDER      32
#define TIMEX_50HZ_ATTOSECONDS 20000000000000000LL
#define TIMEX_60HZ_ATTOSECONDS 16666666666666666LL

// The Spectrum start with the 128K border model's retrace.
void timex_video_start(running_machine *machine);
uint32_t tc2048_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
uint32_t ts2068_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
// FLASH changes phase every 30 frames at 60 Hz.
void ts2068_video_eof(running_machine *machine);
