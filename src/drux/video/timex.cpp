// timex.cpp - the Timex screen modes.
#include "drux/video/timex.h"

#include "drux/devices/druxram.h"
#include "drux/drivers/spectrum.h"
#include "drux/video/spectrum.h"
#include "emu/machine.h"

// Draws the 192-row picture out of RAM in the mode picked by the low three bits of port_ff_data,
// then has the Spectrum border painter fill in around it. Both machines share this path and differ
// only in the margins they pass. The mode, the flash phase and the retrace length live in the
// shared Spectrum state, so the Spectrum start has to run first.
void timex_video_start(running_machine *machine)
{
	spectrum_video_start(machine);
	spectrum_get_state(machine)->retrace_cycles = 52;
}

namespace {

struct cell_colours
{
	uint16_t ink;
	uint16_t paper;
};

// Bits 0-2 are ink and 3-5 paper; bit 6 adds 8 to both. So 0x47 gives ink 15 on paper 8, and 0xC7
// swaps them while flash is set.
inline cell_colours attribute_colours(int attr, int flash)
{
	const int bright = (attr >> 3) & 8;
	cell_colours c = { uint16_t((attr & 7) + bright), uint16_t(((attr >> 3) & 7) + bright) };
	if (flash && (attr & 0x80))
	{
		const uint16_t t = c.ink;
		c.ink = c.paper;
		c.paper = t;
	}
	return c;
}

} // namespace

// The 192 rows of the picture, 512 pixels wide from x = 96.
static void timex_draw_picture(running_machine *machine, bitmap_t *bitmap, int top)
{
	const spectrum_state *state = spectrum_get_state(machine);
	const uint8_t *ram = druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG));
	// Values other than 1, 2 and 6 are drawn as the standard screen.
	int mode = state->port_ff_data & 7;
	if (mode != 1 && mode != 2 && mode != 6)
		mode = 0;
	const int flash = state->flash_invert;

	for (int i = 0; i < 192; i++)
	{
		// i runs in memory order and y is the screen row: i = 1 lands on row 8, i = 8 on row 1.
		const int y = (i & 0xc0) + (i & 7) * 8 + ((i >> 3) & 7);
		uint16_t *dest = bitmap_addr16(bitmap, top + y, TIMEX_LEFT_BORDER);
		if (mode == 6)
		{
			// This mode reads no attributes: ink 1 gets paper 6, and nothing flashes.
			const uint16_t ink = uint16_t((state->port_ff_data >> 3) & 7);
			const uint16_t paper = uint16_t(7 - ink);
			const uint8_t *left = ram + i * 32;
			for (int column = 0; column < 32; column++)
				for (const int b : { left[column], left[column + 0x2000] })
					for (int bit = 0; bit < 8; bit++)
						*dest++ = (b & (0x80 >> bit)) ? ink : paper;
			continue;
		}
		const uint8_t *screen = ram + ((mode == 1) ? 0x2000 : 0);
		// Pixel bytes follow i, but standard attributes follow the screen row, 32 bytes per eight
		// rows.
		const uint8_t *pixels = screen + i * 32;
		// hi-colour: one attribute per pixel row of each cell
		const uint8_t *attrs = (mode == 2) ? pixels + 0x2000 : screen + 0x1800 + (y >> 3) * 32;
		for (int column = 0; column < 32; column++)
		{
			const cell_colours c = attribute_colours(attrs[column], flash);
			const int b = pixels[column];
			for (int bit = 0; bit < 8; bit++)
			{
				const uint16_t pen = (b & (0x80 >> bit)) ? c.ink : c.paper;
				*dest++ = pen;
				*dest++ = pen;
			}
		}
	}
}

static uint32_t timex_video_update(running_device *screen, bitmap_t *bitmap, int top, int bottom)
{
	running_machine *machine = screen->machine;
	timex_draw_picture(machine, bitmap, top);
	spectrum_border_draw(machine, bitmap, 1, top, 192, bottom, TIMEX_LEFT_BORDER, 512, TIMEX_LEFT_BORDER, 24, 128, 24,
	                     48, 200, SPECTRUM_BORDER_EVENT);
	return 0;
}

// The clip rectangle is ignored; the whole picture is redrawn.
uint32_t tc2048_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	return timex_video_update(screen, bitmap, TC2048_TOP_BORDER, TC2048_SCREEN_HEIGHT - TC2048_TOP_BORDER - 192);
}

uint32_t ts2068_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	return timex_video_update(screen, bitmap, TS2068_TOP_BORDER, TS2068_SCREEN_HEIGHT - TS2068_TOP_BORDER - 192);
}

void ts2068_video_eof(running_machine *machine)
{
	spectrum_video_eof_flash(machine, 30);
}
