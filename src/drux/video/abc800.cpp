// abc800.cpp - the ABC 800 displays: the M's 80-column text (6845) over a
// 512 x 240 HR picture, the C's 256 x 240 HR picture in eight colours; both
// take an HR pixel's colour from the "fgctl" PROM page chosen by port 0x07.
#include "drux/drivers/abc80x.h"

#include "emu/emupal.h"
#include "emu/machine/z80dart.h"
#include "emu/romload.h"
#include "emu/state.h"
#include "emu/video.h"
#include "emu/video/mc6845.h"

#include <algorithm>

namespace {

abc800_state *state_of(running_machine *machine) { return abc80x_get_state<abc800_state>(machine); }

// The colour of HR pixel value p (0-3).
inline uint8_t hr_colour(const abc800_state *s, int p) { return s->fgctl_prom[((s->fgctl & 0x7f) << 2) | p] & 7; }

// Draws HR lines from screen row `top`, 240 at most and none past the clip's
// bottom; pixel x of line l is drawn at x0 + x * width with pen(colour).
template <typename Pen>
void draw_hr(const abc800_state *s, bitmap_t *bitmap, const rectangle *clip, int top, int pixels, int x0, int width,
             Pen pen)
{
	const int limit = top + 238 < clip->max_y ? top + 240 : clip->max_y + 1;
	for (int y = top, l = 0; y < limit; y++, l++)
	{
		if (y < 0 || y >= bitmap->height)
			continue;
		const uint8_t *line = s->hrmem + l * 64;
		uint16_t *dst = bitmap_addr16(bitmap, y, 0);
		for (int x = 0; x < pixels; x++)
		{
			const int p = (line[x >> 2] >> (6 - 2 * (x & 3))) & 3;
			const uint16_t pen_value = pen(hr_colour(s, p));
			for (int w = 0; w < width; w++)
			{
				const int px = x0 + x * width + w;
				if (px < bitmap->width)
					dst[px] = pen_value;
			}
		}
	}
}

void abc800m_update_row(running_device *device, bitmap_t *bitmap, const rectangle *, uint16_t ma, uint8_t ra,
                        uint16_t y, uint8_t x_count, int8_t cursor_x, void *)
{
	abc800_state *s = state_of(device->machine);
	const int row = y + 29;
	if (y >= 240 || row >= bitmap->height)
		return;
	uint16_t *dst = bitmap_addr16(bitmap, row, 0);
	for (int k = 0; k < x_count; k++)
	{
		const int x = 115 + 6 * k;
		const uint8_t code = s->videoram[(ma + k) & 0x7ff];
		uint8_t pattern = s->char_rom[((code << 4) | (ra & 0x0f)) & 0x7ff];
		if (k == cursor_x)
			pattern = 0x3f;
		for (int b = 0; b < 6; b++)
			if ((pattern >> (5 - b)) & 1 && x + b < bitmap->width)
				dst[x + b] = 1;
	}
}

// VSYNC drives the DART's ring indicator B.
void abc800m_vsync_w(running_device *device, int state)
{
	z80dart_rib_w(state_of(device->machine)->dev.z80dart, state);
}

void start_common(running_machine *machine)
{
	abc800_state *s = state_of(machine);
	s->char_rom = memory_region_base(machine, "chargen");
	s->fgctl_prom = memory_region_base(machine, "fgctl");
	ABC80X_SAVE(machine, s, hrs);
	ABC80X_SAVE(machine, s, fgctl);
}

} // anonymous namespace

const mc6845_interface abc800m_crtc_intf = {
	"screen", 6, nullptr, abc800m_update_row, nullptr, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(abc800m_vsync_w),
	nullptr
};

void abc80x_set_visarea(running_device *screen)
{
	video_screen_set_visarea(screen, 0, std::min(767, video_screen_get_width(screen) - 1), 0,
	                         std::min(311, video_screen_get_height(screen) - 1));
}

void abc800_hrs_w(address_space *space, offs_t, uint8_t data) { state_of(space->machine)->hrs = data; }
void abc800_hrc_w(address_space *space, offs_t, uint8_t data) { state_of(space->machine)->fgctl = data; }

void abc800m_palette_init(running_machine *machine, const uint8_t *)
{
	palette_set_entry_color(machine->palette, 0, 0xff000000u);
	palette_set_entry_color(machine->palette, 1, 0xffffff00u);
}

void abc800c_palette_init(running_machine *machine, const uint8_t *)
{
	// 0 black, 1 blue, 2 red, 3 magenta, 4 green, 5 cyan, 6 yellow, 7 white
	for (int i = 0; i < 8; i++)
		palette_set_entry_color(machine->palette, uint32_t(i), 0xff000000u | ((i & 2) ? 0xff0000u : 0) |
		                                                           ((i & 4) ? 0x00ff00u : 0) | ((i & 1) ? 0x0000ffu : 0));
}

void abc800m_video_start(running_machine *machine)
{
	state_of(machine)->dev.crtc = machine_find_device(machine, "b12");
	start_common(machine);
}

void abc800c_video_start(running_machine *machine) { start_common(machine); }

uint32_t abc800m_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	abc800_state *s = state_of(screen->machine);
	abc80x_set_visarea(screen);
	bitmap_fill_rect(bitmap, cliprect, 0);
	draw_hr(s, bitmap, cliprect, s->hrs + 29, 256, 115, 2, [](uint8_t c) { return uint16_t(c != 0); });
	if (!(s->fgctl & 0x80))
		mc6845_update(s->dev.crtc, bitmap, cliprect);
	return 0;
}

uint32_t abc800c_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	abc800_state *s = state_of(screen->machine);
	bitmap_fill_rect(bitmap, cliprect, 0);
	draw_hr(s, bitmap, cliprect, s->hrs, 256, 0, 1, [](uint8_t c) { return uint16_t(c); });
	return 0;
}
