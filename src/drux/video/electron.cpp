// electron.cpp - the Electron's screen: each scanline drawn straight from
// RAM by the ULA's mode, screen start and palette when its timer fires, and
// the real-time-clock and display-end interrupts raised on their lines.
//
// The lines go into a bitmap of the driver's own and the screen update
// copies the rows it is asked for: a frame's lines are drawn once each, in
// order, whatever partial updates the core makes.
#include "drux/drivers/electron.h"

#include "emu/respool.h"
#include "emu/video.h"

#include <cstring>

namespace {

// The screen byte at the offset from the line's start.
inline uint8_t screen_byte(const electron_state *s, uint32_t offset)
{
	return s->ram[s->screen_base + (offset + s->screen_addr) % s->screen_size];
}

// 8 pixels a byte, each width screen pixels wide, entries 0 and 8.
void draw_2colour(const electron_state *s, uint16_t *out, int bytes, int width)
{
	const uint16_t pen0 = s->palette[0], pen1 = s->palette[8];
	for (int k = 0; k < bytes; k++)
	{
		const uint8_t b = screen_byte(s, uint32_t(8 * k));
		for (int bit = 7; bit >= 0; bit--)
		{
			const uint16_t pen = ((b >> bit) & 1) ? pen1 : pen0;
			for (int w = 0; w < width; w++)
				*out++ = pen;
		}
	}
}

void draw_4colour(const electron_state *s, uint16_t *out, int bytes, int width)
{
	static const uint8_t entries[4] = { 0, 2, 8, 10 };
	for (int k = 0; k < bytes; k++)
	{
		const uint8_t b = screen_byte(s, uint32_t(8 * k));
		for (int j = 0; j < 4; j++)
		{
			const uint16_t pen = s->palette[entries[s->map4[b >> (3 - j)]]];
			for (int w = 0; w < width; w++)
				*out++ = pen;
		}
	}
}

void draw_16colour(const electron_state *s, uint16_t *out)
{
	for (int k = 0; k < 80; k++)
	{
		const uint8_t b = screen_byte(s, uint32_t(8 * k));
		const uint16_t left = s->palette[s->map16[b >> 1]], right = s->palette[s->map16[b]];
		out[0] = out[1] = out[2] = out[3] = left;
		out[4] = out[5] = out[6] = out[7] = right;
		out += 8;
	}
}

void blank(uint16_t *out)
{
	for (int x = 0; x < ELECTRON_WIDTH; x++)
		out[x] = 7;
}

void draw_line(electron_state *s, int line)
{
	uint16_t *out = bitmap_addr16(s->bitmap, line, 0);
	switch (s->screen_mode)
	{
		case 0:
		case 1:
		case 2:
			if (s->screen_mode == 0)
				draw_2colour(s, out, 80, 1);
			else if (s->screen_mode == 1)
				draw_4colour(s, out, 80, 2);
			else
				draw_16colour(s, out);
			s->screen_addr = uint16_t(s->screen_addr + ((line & 7) == 7 ? 633 : 1));
			break;
		case 3:
			if (line >= 250 || line % 10 >= 8)
				blank(out);
			else
			{
				draw_2colour(s, out, 80, 1);
				s->screen_addr++;
			}
			if (line % 10 == 9)
				s->screen_addr = uint16_t(s->screen_addr + 632);
			break;
		case 6:
			if (line >= 250 || line % 10 >= 8)
				blank(out);
			else
			{
				draw_2colour(s, out, 40, 2);
				s->screen_addr = uint16_t(s->screen_addr + (line % 10 == 7 ? 313 : 1));
			}
			break;
		default:   // 4, 5 and 7
			if (s->screen_mode == 5)
				draw_4colour(s, out, 40, 4);
			else
				draw_2colour(s, out, 40, 2);
			s->screen_addr = uint16_t(s->screen_addr + ((line & 7) == 7 ? 313 : 1));
			break;
	}
}

void electron_scanline_interrupt(running_machine *machine, void *, int32_t)
{
	electron_state *s = electron_get_state(machine);
	const int line = s->scanline;
	if (line == 0)
		s->screen_addr = uint16_t(s->screen_start - s->screen_base);
	if (line < ELECTRON_VISIBLE)
		draw_line(s, line);
	if (line == 43)
		electron_interrupt_handler(machine, 1, ELECTRON_IRQ_RTC);
	else if (line == 199)
		electron_interrupt_handler(machine, 1, ELECTRON_IRQ_DISPLAY_END);
	s->scanline = (line + 1) % ELECTRON_LINES;
}

} // anonymous namespace

void electron_video_start(running_machine *machine)
{
	electron_state *s = electron_get_state(machine);
	for (int i = 0; i < 256; i++)
	{
		s->map4[i] = uint8_t(((i >> 4) & 1) * 2 + (i & 1));
		s->map16[i] = uint8_t(((i >> 6) & 1) * 8 + ((i >> 4) & 1) * 4 + ((i >> 2) & 1) * 2 + (i & 1));
	}
	s->bitmap = resource_pool_alloc<bitmap_t>(machine, __FILE__, __LINE__, ELECTRON_WIDTH, ELECTRON_VISIBLE,
	                                          BITMAP_FORMAT_INDEXED16);
	s->scanline = 0;
	s->scanline_timer = timer_alloc(machine, electron_scanline_interrupt, nullptr, __FILE__, __LINE__,
	                                "electron_scanline_interrupt");
	const attotime frame = video_screen_get_frame_period(machine->primary_screen);
	timer_arm(s->scanline_timer, attotime_zero, 0,
	          attotime_make(0, frame.attoseconds / ELECTRON_LINES));
}

uint32_t electron_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	electron_state *s = electron_get_state(screen->machine);
	for (int y = cliprect->min_y; y <= cliprect->max_y && y < ELECTRON_VISIBLE; y++)
		std::memcpy(bitmap_addr16(bitmap, y, cliprect->min_x), bitmap_addr16(s->bitmap, y, cliprect->min_x),
		            size_t(cliprect->max_x - cliprect->min_x + 1) * 2);
	return 0;
}
