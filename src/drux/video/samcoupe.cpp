// samcoupe.cpp - the SAM Coupe's display: a routine run for every 16-pixel
// cell of the 576 x 275 visible frame draws the border or the cell of the
// 512 x 192 display in the mode of vmpr, through the 16-entry CLUT into the
// 128-colour palette, and raises the line interrupt.
#include "drux/drivers/samcoupe.h"

#include "emu/emupal.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "emu/video/generic.h"
#include "lib/util/palette.h"

namespace {

const int VISIBLE_WIDTH = 576, LAST_LINE = 274;
const int DISPLAY_TOP = 37, DISPLAY_LEFT = 32, DISPLAY_RIGHT = 544;

void fill(uint16_t *p, uint16_t pen)
{
	for (int i = 0; i < 16; i++)
		p[i] = pen;
}

// Modes 1 and 2: one pixel byte and its attribute, each bit two pixels wide.
void draw_attribute_cell(coupe_asic *s, uint16_t *p, uint8_t pixels, uint8_t attribute)
{
	s->attribute = attribute;
	const uint16_t ink = s->clut[((attribute >> 3) & 0x08) | (attribute & 0x07)];
	const uint16_t paper = s->clut[(attribute >> 3) & 0x07];
	for (int bit = 7; bit >= 0; bit--, p += 2)
		p[0] = p[1] = ((pixels >> bit) & 1) ? ink : paper;
}

void draw_cell(coupe_asic *s, uint16_t *p, int x, int line)
{
	const uint8_t *screen = s->screen_base;
	const int c = (x - DISPLAY_LEFT) >> 4;
	switch ((s->vmpr >> 5) & 3)
	{
		case 0:
		{
			const int row = ((line & 7) << 8) | ((line & 0xc0) << 5) | ((line & 0x38) << 2);
			draw_attribute_cell(s, p, screen[row + c], screen[0x1800 + (line & 0xf8) * 4 + c]);
			break;
		}
		case 1:
			draw_attribute_cell(s, p, screen[line * 32 + c], screen[0x2000 + line * 32 + c]);
			break;
		case 2:
		{
			const uint8_t *bytes = screen + line * 128 + ((x - DISPLAY_LEFT) >> 2);
			for (int i = 0; i < 4; i++)
				for (int shift = 6; shift >= 0; shift -= 2)
					*p++ = s->clut[(bytes[i] >> shift) & 3];
			s->attribute = bytes[3];
			break;
		}
		default:
		{
			const uint8_t *bytes = screen + line * 128 + ((x - DISPLAY_LEFT) >> 2);
			for (int i = 0; i < 4; i++, p += 4)
			{
				p[0] = p[1] = s->clut[bytes[i] >> 4];
				p[2] = p[3] = s->clut[bytes[i] & 0x0f];
			}
			s->attribute = bytes[3];
			break;
		}
	}
}

// The video timer's parameter is the beam's next cell: x a multiple of 16
// inside the visible width, y a line of the frame.
void video_check(running_machine *machine, void *)
{
	const int32_t param = timer_get_param(samcoupe_get_state(machine)->video_update_timer);
	const int x = param & 0x3ff, y = param >> 10;
	if (x % 16 != 0 || x + 16 > VISIBLE_WIDTH || y < 0 || y > LAST_LINE)
		state_refuse(machine, "the samcoupe's beam position");
}

} // anonymous namespace

void sam_video_update_callback(running_machine *machine, void *, int32_t param)
{
	coupe_asic *s = samcoupe_get_state(machine);
	int x = param & 0x3ff, y = param >> 10;
	uint16_t *p = bitmap_addr16(machine->generic.tmpbitmap, y, x);
	const int line = y - DISPLAY_TOP;

	if ((s->vmpr & 0x40) && (s->border & 0x80))
		fill(p, 0);
	else if (line >= 0 && line <= 191 && x >= DISPLAY_LEFT && x < DISPLAY_RIGHT)
		draw_cell(s, p, x, line);
	else
	{
		s->attribute = 0xff;
		fill(p, s->clut[((s->border & 0x20) >> 2) | (s->border & 0x07)]);
	}

	if (x == DISPLAY_RIGHT && s->line_int <= 191 && y == s->line_int + DISPLAY_TOP - 1)
		samcoupe_irq(machine, 0x01);

	x += 16;
	if (x + 16 > VISIBLE_WIDTH)
	{
		x = 0;
		if (++y > LAST_LINE)
			y = 0;
	}
	timer_arm_once(s->video_update_timer, video_screen_get_time_until_pos(s->screen, y, x), (y << 10) | x);
}

void samcoupe_video_arm(running_machine *machine)
{
	coupe_asic *s = samcoupe_get_state(machine);
	timer_arm_once(s->video_update_timer, video_screen_get_time_until_pos(s->screen, 0, 0), 0);
}

void samcoupe_video_start(running_machine *machine)
{
	video_start_generic_tmpbitmap(machine);
	state_register_check_callback(machine, video_check, nullptr);
}

// Entry i: three bits a component, bit 3 of i the low bit of all three.
void samcoupe_palette_init(running_machine *machine, const uint8_t *)
{
	for (int i = 0; i < 128; i++)
	{
		auto bit = [i](int n) { return (i >> n) & 1; };
		const int b = (bit(4) * 2 + bit(0)) * 2 + bit(3);
		const int r = (bit(5) * 2 + bit(1)) * 2 + bit(3);
		const int g = (bit(6) * 2 + bit(2)) * 2 + bit(3);
		auto eight = [](int v) { return uint32_t((v << 5) | (v << 2) | (v >> 1)); };
		palette_set_entry_color(machine->palette, uint32_t(i), 0xff000000u | eight(r) << 16 | eight(g) << 8 | eight(b));
	}
	palette_normalize_range(machine->palette, 0, 127, 0, 255);
}
