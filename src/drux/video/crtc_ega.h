// crtc_ega.h - the CRT controller of the IBM EGA: its 25 registers, the
// screen geometry and frame period derived from them and the character
// clock, the display-enable, HSYNC, VSYNC and VBLANK edges on timers, the
// light-pen latch, and the frame walked row by row through the client's
// row renderer.
//
// Registers (index through crtc_ega_address_w, then crtc_ega_register_w;
// all write-only but where noted, all 0 at start):
//   0  horizontal total            13 start address low (R/W)
//   1  horizontal display end      14 cursor address high (R/W)
//   2  start horizontal blank      15 cursor address low (R/W)
//   3  end horizontal blank 0-4,   16 vertical retrace start 0-7; reads
//      display-enable skew 5-6,       the light pen high, clears its latch
//      vertical access 7           17 vertical retrace end 0-3, bandwidth 6,
//   4  start horizontal retrace       protect 7 (blocks nothing); reads the
//   5  end horizontal retrace 0-4,    light pen low, clears its latch
//      skew 5-6, blank end bit 5 7 18 vertical display end 0-7
//   6  vertical total 0-7          19 offset
//   7  overflow: bit 8 of total 0, 20 underline location 0-6
//      display end 1, retrace 2,   21 start vertical blank 0-7
//      blank start 3, compare 4;   22 end vertical blank 0-6
//      bit 9 of total 5, display   23 mode control
//      end 6, retrace start 7      24 line compare 0-7
//   8  preset row scan 0-4, byte panning 5-6
//   9  maximum scan line 0-4, doubling 7; bit 9 of blank start 5, compare 6
//   10 cursor start 0-4, cursor off 5      11 cursor end 0-4, skew 5-6
//   12 start address high (R/W)
// Other reads give 0; indices 25-31 store nothing. Only the totals, display
// ends, retrace positions, scan lines, cursor and addresses take part in the
// timing and the drawing; the rest is kept and saved only.
#pragma once

#include "emu/devintrf.h"
#include "lib/util/bitmap.h"

#include <cstdint>

typedef void *(*crtc_ega_begin_update_func)(running_device *device, bitmap_t *bitmap, const rectangle *cliprect);
typedef void (*crtc_ega_update_row_func)(running_device *device, bitmap_t *bitmap, const rectangle *cliprect,
                                         uint16_t ma, uint8_t ra, uint16_t y, uint8_t x_count, int8_t cursor_x,
                                         void *param);
typedef void (*crtc_ega_end_update_func)(running_device *device, bitmap_t *bitmap, const rectangle *cliprect,
                                         void *param);
typedef void (*crtc_ega_on_changed_func)(running_device *device, int state);

// The client's record. A missing output callback means its timers are never
// created.
struct crtc_ega_interface
{
	const char *               screen_tag;
	int                        hpixels_per_column;
	crtc_ega_begin_update_func begin_update;   // optional
	crtc_ega_update_row_func   update_row;     // required
	crtc_ega_end_update_func   end_update;     // optional
	crtc_ega_on_changed_func   on_de_changed;
	crtc_ega_on_changed_func   on_hsync_changed;
	crtc_ega_on_changed_func   on_vsync_changed;
	crtc_ega_on_changed_func   on_vblank_changed;
};

void crtc_ega_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define CRTC_EGA crtc_ega_get_info

// The index latch (5 bits).
void crtc_ega_address_w(running_device *device, uint32_t offset, uint8_t data);
// The register the latch selects.
uint8_t crtc_ega_register_r(running_device *device, uint32_t offset);
void crtc_ega_register_w(running_device *device, uint32_t offset, uint8_t data);

// Draws the lines of the clip; a clip from line 0 starts a frame. With an
// invalid geometry it shows a popup and draws nothing.
void crtc_ega_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect);
// The character clock in Hz and the dots per column.
void crtc_ega_set_clock(running_device *device, int clock);
void crtc_ega_set_hpixels_per_column(running_device *device, int hpixels_per_column);
// The 14-bit memory address and the scan line within the row under the beam.
uint16_t crtc_ega_get_ma(running_device *device);
uint8_t crtc_ega_get_ra(running_device *device);
// Latches the address under the beam at the next character boundary.
void crtc_ega_assert_light_pen_input(running_device *device);
