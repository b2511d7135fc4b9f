// cdpdma.h - what the RCA video chips that take their picture by DMA from
// an 1802 share: one DMA byte drawn as eight pixels at the beam, the
// background colour steps and the resistor-weighted 16-colour palette.
#pragma once

#include "emu/devcb.h"
#include "lib/util/bitmap.h"
#include "lib/util/palette.h"

#include <cstdint>

struct emu_timer;
class running_device;

// The frame's lines: INT high from int_start to int_end, EFx high from
// efx[0] to efx[1] and from efx[2] to efx[3], DMA requests on the display
// lines first_display..last_display.
struct cdp_frame_lines
{
	int int_start, int_end;
	int efx[4];
	int first_display, last_display;
};

// A chip's frame timing: its three timers and output lines and the two
// fields of its state they read.
struct cdp_frame_timing
{
	const cdp_frame_lines *    lines;
	running_device *           screen;
	running_device *           cpu;   // its cycles time the DMA requests
	emu_timer *                int_timer, *efx_timer, *dma_timer;
	devcb_resolved_write_line *out_int, *out_dma, *out_efx;
	int32_t *                  disp, *dmaout;
};

// Arms the three timers (INT and EFx for their first lines, DMA after 16
// CPU cycles) and drives the outputs low.
void cdp_frame_reset(cdp_frame_timing &t);
// The timers' work: INT high on its lines while the display is on; EFx
// whether or not; DMA requests of 64 cycles with 48 between, reaching the
// CPU only on display lines while the display is on.
void cdp_int_tick(cdp_frame_timing &t);
void cdp_efx_tick(cdp_frame_timing &t);
void cdp_dma_tick(cdp_frame_timing &t);

// Background steps 0-3: blue, black, green, red (colour numbers: bit 0
// green, bit 1 blue, bit 2 red); the pen adds 8 (no background weight).
constexpr int CDP_BACKGROUND_SEQUENCE[4] = { 2, 0, 1, 4 };

inline uint32_t cdp_background_pen(int step)
{
	return uint32_t(CDP_BACKGROUND_SEQUENCE[step & 3] + 8);
}

// Bits 7..0 of data as pixels x..x + 7 of line y: on for a set bit, off for
// a clear one. Pixels outside the bitmap are not drawn.
inline void cdp_draw_dma_byte(bitmap_t *bitmap, int x, int y, uint8_t data, uint16_t on, uint16_t off)
{
	if (y < 0 || y >= bitmap->height)
		return;
	uint16_t *row = bitmap_addr16(bitmap, y, 0);
	for (int bit = 0; bit < 8; bit++)
		if (x + bit >= 0 && x + bit < bitmap->width)
			row[x + bit] = ((data << bit) & 0x80) ? on : off;
}

// Pens 0-15 from four resistances: weights trunc(r / total x 100); pen i
// has red (bit 2), blue (bit 1), green (bit 0) and, unless bit 3 is set,
// the background weight; its level is the sum x 255 / 100.
inline void cdp_set_weighted_palette(palette_obj *palette, double red, double green, double blue, double background)
{
	const double total = red + green + blue + background;
	auto weight = [total](double r) { return total > 0 ? int(r / total * 100) : 0; };
	const int wr = weight(red), wg = weight(green), wb = weight(blue), wk = weight(background);
	for (uint32_t i = 0; i < 16; i++)
	{
		const int luma = ((i & 4) ? wr : 0) + ((i & 1) ? wg : 0) + ((i & 2) ? wb : 0) + ((i & 8) ? 0 : wk);
		const uint32_t l = uint32_t(luma * 255 / 100);
		const uint32_t r = (i & 4) ? l : 0, g = (i & 1) ? l : 0, b = (i & 2) ? l : 0;
		palette_set_entry_color(palette, i, 0xff000000u | (r << 16) | (g << 8) | b);
	}
}
