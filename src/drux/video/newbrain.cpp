// newbrain.cpp - the NewBrain's TV picture: 40 or 80 characters a line
// fetched from main memory through the Z80's banks, glyphs from "chargen".
#include "drux/drivers/newbrain.h"

#include "emu/memory.h"
#include "emu/state.h"
#include "emu/video.h"
#include "lib/util/bitmap.h"

void newbrain_video_start(running_machine *machine)
{
	newbrain_state *s = newbrain_get_state(machine);
	state_register_entry(machine, "globals", nullptr, 0, "state->tvcnsl", &s->tvcnsl, sizeof(int), 1, __FILE__,
	                     __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "state->tvctl", &s->tvctl, sizeof(int), 1, __FILE__,
	                     __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "state->tvram", &s->tvram, 2, 1, __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "state->segment_data", s->segment_data, sizeof(int), 16,
	                     __FILE__, __LINE__);
	// a line, shifted into the status port
	state_require_bool(machine, s->tvcnsl, "the newbrain's TV console line");
	// The picture routine tests this pointer and takes every glyph byte as 0 when it is null.
	s->char_rom = memory_region_base(machine, "chargen");
}

uint32_t newbrain_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	newbrain_state *s = newbrain_get_state(screen->machine);
	// With this bit clear the screen is filled with pen 0 and no character memory is read.
	if (!(s->enrg1 & 0x04))
	{
		bitmap_fill_rect(bitmap, cliprect, 0);
		return 0;
	}
	address_space *program = device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM);
	const int c = s->tvctl;
	const int columns = (c & 0x40) ? 80 : 40;
	const int gap = (c & 0x04) ? 24 : 4;
	const int last_row = 9 - 2 * ((c >> 3) & 1);   // 10 scanlines a text line, 8 with bit 3
	const uint16_t invert = (c & 0x01) ? 1 : 0;
	const uint8_t *chars = s->char_rom;
	// Sixteen-bit addresses wrap from 0xFFFF to 0.
	uint16_t line = s->tvram;
	int row = 0;
	for (int y = 0; y < 250 && y < bitmap->height; y++)
	{
		uint16_t *dst = bitmap_addr16(bitmap, y, 0);
		uint16_t *end = dst + bitmap->width;
		uint16_t addr = line;
		for (int col = 0; col < columns; col++)
		{
			// Characters are fetched anew on every scanline, through the CPU's address space, so
			// the current bank mapping applies.
			const uint8_t f = memory_read_byte_8le(program, addr++);
			// bit 7 picks the upper 128 glyphs with bit 1, else inverts
			const int graphic = (f & 0x80) && (c & 0x02);
			// Each glyph row occupies 256 bytes: code 0x41 on row 3 reads 0x341, and 0xC1 with bit
			// 1 of tvctl set reads 0x3C1.
			uint8_t glyph = chars ? chars[((((f & 0x7f) | (row << 8)) & 0xfff) + (graphic ? 0x80 : 0)) & 0xfff] : 0;
			if ((f & 0x80) && !(c & 0x02))
				glyph = uint8_t(~glyph);
			// Applied after the inversion, so the rightmost pixel is cleared in inverted
			// characters too.
			if ((f & 0x60) && !(c & 0x08))
				glyph &= 0xfe;
			for (int b = 7; b >= 0; b--)
			{
				const uint16_t pixel = uint16_t(((glyph >> b) & 1) ^ invert);
				// Doubling makes 40 columns as wide as 80, 640 pixels; the tests against end cut
				// the line off on a narrower bitmap.
				if (columns == 40)
				{
					if (dst < end) *dst++ = pixel;
					if (dst < end) *dst++ = pixel;
				}
				else if (dst < end)
					*dst++ = pixel;
			}
		}
		if (row == last_row)
		{
			row = 0;
			// Text lines are columns + gap bytes apart: 40 + 24 = 64, or 80 + 4 = 84.
			line = uint16_t(line + columns + gap);
		}
		else
			row++;
	}
	return 0;
}
