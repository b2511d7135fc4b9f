// apple2gs.cpp - the IIgs video: super hi-res in 320, 320 fill and 640
// modes from slow RAM, or the Apple II modes drawn into an off-screen
// 560 x 192 bitmap by the Apple II renderer and framed by the border. Each
// update draws whole lines, so a scanline's partial update shows the modes
// of that line.
#include "drux/drivers/apple2gs.h"

#include "lib/util/palette.h"
#include "emu/respool.h"
#include "emu/state.h"
#include "emu/video.h"

#include <algorithm>

namespace {

// Both picture layouts add up to this width: 32 + 640 + 32 for super hi-res and 72 + 560 + 72 for
// the Apple II picture.
const int WIDTH = 704;

void fill_line(uint16_t *row, int from, int to, uint16_t colour)
{
	std::fill(row + from, row + to, colour);
}

void draw_super_hires(apple2gs_state *s, uint16_t *row, int line)
{
	// With line from 0 to 199, the 200 rows of 160 bytes end at 0x19cff, just below the control
	// bytes that start at 0x19d00.
	const uint8_t *pixels = s->slowmem + 0x12000 + 160 * line;
	const uint8_t scb = s->slowmem[0x19d00 + line];
	const uint16_t border = s->bordercolor;
	// The low four bits pick one of 16 palettes of 16 pens, placed after pens 0 to 15, which the
	// border uses. A control byte of 0x03 gives base 64.
	const uint16_t base = uint16_t(16 + (scb & 0x0f) * 16);
	fill_line(row, 0, 32, border);
	fill_line(row, 672, WIDTH, border);
	uint16_t *out = row + 32;
	if (scb & 0x80)
	{
		// Two bits reach four pens, so the four dots of a byte each use their own quarter of the
		// palette: 0x1b gives base + 0, 5, 10 and 15.
		for (int i = 0; i < 160; i++)
		{
			const uint8_t b = pixels[i];
			*out++ = uint16_t(base + (b >> 6));
			*out++ = uint16_t(base + 4 + ((b >> 4) & 3));
			*out++ = uint16_t(base + 8 + ((b >> 2) & 3));
			*out++ = uint16_t(base + 12 + (b & 3));
		}
	}
	else if (scb & 0x20)
	{
		// A zero nibble repeats the last non-zero one, so bytes 0x50 0x03 show pens 5, 5, 5, 3.
		// The colour restarts at 0 on each line.
		uint16_t fill = 0;
		for (int i = 0; i < 160; i++)
		{
			const uint8_t b = pixels[i];
			if (b > 15)
				fill = b >> 4;
			out[0] = out[1] = uint16_t(base + fill);
			if (b & 0x0f)
				fill = b & 0x0f;
			out[2] = out[3] = uint16_t(base + fill);
			out += 4;
		}
	}
	else
	{
		for (int i = 0; i < 160; i++)
		{
			const uint8_t b = pixels[i];
			out[0] = out[1] = uint16_t(base + (b >> 4));
			out[2] = out[3] = uint16_t(base + (b & 0x0f));
			out += 4;
		}
	}
}

void draw_line(running_device *screen, apple2gs_state *s, bitmap_t *bitmap, int y)
{
	if (y > 246 || y >= bitmap->height)
		return;
	uint16_t *row = bitmap_addr16(bitmap, y, 0);
	const uint16_t border = s->bordercolor;
	if (s->newvideo & 0x80)
	{
		if (y >= 16 && y <= 215)
			draw_super_hires(s, row, y - 16);
		else
			fill_line(row, 0, WIDTH, border);
		return;
	}
	if (y == 0)
	{
		const rectangle all = { 0, 559, 0, 191 };
		apple2_video_update(screen, s->legacy_bitmap, &all);
	}
	if (y >= 20 && y <= 211)
	{
		fill_line(row, 0, 72, border);
		fill_line(row, 632, WIDTH, border);
		const uint16_t *src = bitmap_addr16(s->legacy_bitmap, y - 20, 0);
		std::copy(src, src + 560, row + 72);
	}
	else
		fill_line(row, 0, WIDTH, border);
}

} // namespace

void apple2gs_palette_init(running_machine *machine, const uint8_t *color_prom)
{
	static const uint32_t colours[16] = { 0x000000, 0xdd0033, 0x000099, 0xdd22dd, 0x007722, 0x555555, 0x2222ff, 0x66aaff,
		                                  0x885500, 0xff6600, 0xaaaaaa, 0xff9988, 0x11dd00, 0xffff00, 0x44ff99, 0xffffff };
	apple2_palette_init(machine, color_prom);
	// Set after the shared palette setup, so that entries 0 to 15 end up with these colours.
	for (uint32_t i = 0; i < 16; i++)
		palette_set_entry_color(machine->palette, i, 0xff000000u | colours[i]);
}

void apple2gs_video_start(running_machine *machine)
{
	apple2gs_state *s = apple2gs(machine);
	s->bordercolor = 0;
	apple2_video_start_common(machine, s->slowmem, 0x20000, 0, 8);
	s->legacy_bitmap = resource_pool_alloc<bitmap_t>(machine, __FILE__, __LINE__, 560, 192, BITMAP_FORMAT_INDEXED16);
	state_register_entry(machine, "BORDERCLR", nullptr, 0, "apple2gs_bordercolor", &s->bordercolor,
	                     sizeof(s->bordercolor), 1, __FILE__, __LINE__);
	// a pen of the 16 colours
	state_require_range(machine, s->bordercolor, 0, 15, "the apple2gs's border colour");
}

uint32_t apple2gs_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	apple2gs_state *s = apple2gs(screen->machine);
	// max_y is inclusive. The horizontal limits go unused because draw_line writes full rows.
	for (int y = cliprect->min_y; y <= cliprect->max_y; y++)
		draw_line(screen, s, bitmap, y);
	return 0;
}
