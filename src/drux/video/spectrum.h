// spectrum.h - the ZX Spectrum screen: the 256 x 192 picture with its
// colour attributes and FLASH, and the border painted once per frame from
// the border changes the port 0xFE writes logged in the event list.
//
// Frame (48K and 128K): 352 x 296 pixels, the picture's top-left pixel at
// (48, 48); 48 border lines above, 56 below, 48 pixels left and right.
// Border model: lines of 24 + 128 + 24 visible cycles plus the retrace
// (48 on the 48K), the first line starting 200 cycles into the frame.
// Saved states hold the border colour, the last 0xFE write and the FLASH
// phase; after a load the border is painted whole from the loaded colour.
#pragma once

#include "emu/devintrf.h"
#include "lib/util/bitmap.h"

#include <cstdint>

class running_machine;

#define SPEC_SCREEN_WIDTH  352
#define SPEC_SCREEN_HEIGHT 296
#define SPEC_LEFT_BORDER   48
#define SPEC_TOP_BORDER    48

void spectrum_palette_init(running_machine *machine, const uint8_t *color_prom);
void spectrum_video_start(running_machine *machine);
// The 128K family: a longer retrace; the paging code sets screen_location.
void spectrum_128_video_start(running_machine *machine);
uint32_t spectrum_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
void spectrum_video_eof(running_machine *machine);
// The end of a frame with FLASH changing phase every flash_frames frames.
void spectrum_video_eof_flash(running_machine *machine, int flash_frames);

// The generic border painter; the Timex modes call it with their geometry.
void spectrum_border_draw(running_machine *machine, bitmap_t *bitmap, int full_refresh, int top_lines,
                          int screen_lines, int bottom_lines, int left_pixels, int screen_pixels, int right_pixels,
                          int left_cycles, int screen_cycles, int right_cycles, int retrace_cycles,
                          int vretrace_time, int event_type);

// The border colour pair, one for the program (one machine runs at a time).
void spectrum_border_set_color(int color);
void spectrum_border_force_redraw();
int spectrum_border_get_color();

// The start of the raster line the screen is on, in CPU cycles from the
// start of VBLANK: the time base of the border events.
int32_t spectrum_line_start_cycles(running_machine *machine);
