// comx35.cpp - the COMX 35's screens: the CDP1869's picture on "screen"
// and the 80-column card's MC6845 text on "screen80".
#include "drux/drivers/comx35.h"

#include "emu/respool.h"
#include "emu/romload.h"
#include "emu/sound/cdp1869.h"
#include "emu/state.h"
#include "emu/video.h"
#include "emu/video/mc6845.h"

#include <cstring>

// Sets up the COMX 35's video memories and draws its two screens. comx35_video_start takes three
// zeroed blocks from the machine's resource pool and registers them with two settings for save
// states, so the pointers must be filled before registration. comx35_video_update picks the
// drawing chip by the screen's tag. comx35_update_row turns character codes from videoram into one
// scan line of pixels through the "chargen" region.
void comx35_video_start(running_machine *machine)
{
	comx35_state *s = comx35_get_state(machine);
	s->pageram = resource_pool_alloc_array_clear<uint8_t>(machine, 0x400, __FILE__, __LINE__);
	s->charram = resource_pool_alloc_array_clear<uint8_t>(machine, 0x800, __FILE__, __LINE__);
	s->videoram = resource_pool_alloc_array_clear<uint8_t>(machine, 0x800, __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "state->pal_ntsc", &s->pal_ntsc, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "state->cdp1869_prd", &s->cdp1869_prd, 4, 1, __FILE__,
	                     __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "state->pageram", s->pageram, 1, 0x400, __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "state->charram", s->charram, 1, 0x800, __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "state->videoram", s->videoram, 1, 0x800, __FILE__,
	                     __LINE__);
}

uint32_t comx35_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	comx35_state *s = comx35_get_state(screen->machine);
	if (std::strcmp(dynstr_text(&screen->tag), "screen") == 0)
		cdp1869_update(s->vis, bitmap, cliprect);
	else
		mc6845_update(s->crtc, bitmap, cliprect);
	return 0;
}

// Pen 7 for a set pattern bit; the cursor fills the cell's rows 8-15.
void comx35_update_row(running_device *device, bitmap_t *bitmap, const rectangle *, uint16_t ma, uint8_t ra,
                       uint16_t y, uint8_t x_count, int8_t cursor_x, void *)
{
	comx35_state *s = comx35_get_state(device->machine);
	const uint8_t *chargen = memory_region_base(device->machine, "chargen");
	for (int column = 0; column < x_count; column++)
	{
		// The mask wraps the address within the 2K of video RAM, so the cell after 0x7ff is 0.
		const uint8_t code = s->videoram[(ma + column) & 0x7ff];
		// Eight bytes per glyph: code 0x41 on row 3 reads 0x208 + 3 = 0x20b. Rows 8-15 of a cell
		// repeat glyph rows 0-7.
		uint8_t pattern = chargen[((code << 3) | (ra & 7)) & 0x7ff];
		// A negative cursor_x matches no column, so no cursor is drawn.
		if ((ra & 8) && column == cursor_x)
			pattern = 0xff;
		for (int bit = 0; bit < 8; bit++)
		{
			const int x = column * 8 + bit;
			if (x < bitmap->width && y < bitmap->height)
				*bitmap_addr16(bitmap, y, x) = (pattern & (0x80 >> bit)) ? 7 : 0;
		}
	}
}
