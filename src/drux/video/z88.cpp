// z88.cpp - the Z88's LCD: eight rows of 107 cells from the screen map
// that SBR addresses, in four fonts that PB0-PB3 address.
#include "drux/drivers/z88.h"

#include "emu/machine.h"
#include "lib/util/palette.h"

#include <utility>

// Redraws the whole LCD on each call: every cell's code and attribute pair picks pens and a glyph
// address, and eight pattern bytes become pixels. Nothing is kept between calls; the addresses
// come from z88_get_blink and the bytes from z88_lcd_memory.
#define Z88_CELLS 107
#define Z88_ROWS  8

enum
{
	Z88_PEN_BLACK = 0,
	Z88_PEN_WHITE = 1,
	Z88_PEN_GREY = 2
};

enum
{
	Z88_ATTR_CODE8 = 0x01,   // lores: code bit 8; hires: the second font
	Z88_ATTR_UNDERLINE = 0x02,
	Z88_ATTR_GREY = 0x04,
	Z88_ATTR_REVERSE = 0x10,
	Z88_ATTR_HIRES = 0x20
};

void z88_palette_init(running_machine *machine, const uint8_t *)
{
	palette_set_entry_color(machine->palette, Z88_PEN_BLACK, 0xff000000);
	palette_set_entry_color(machine->palette, Z88_PEN_WHITE, 0xffffffff);
	palette_set_entry_color(machine->palette, Z88_PEN_GREY, 0xff808080);
}

uint32_t z88_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	running_machine *machine = screen->machine;
	const z88_blink *b = z88_get_blink();
	for (int row = 0; row < Z88_ROWS; row++)
	{
		// Rows start 256 bytes apart, though 107 pairs fill only 214.
		const uint32_t line = b->screen + uint32_t(row) * 256;
		for (int cell = 0; cell < Z88_CELLS; cell++)
		{
			const uint8_t *pair = z88_lcd_memory(machine, line + uint32_t(cell) * 2);
			const uint8_t c = pair[0];
			const uint8_t a = *z88_lcd_memory(machine, line + uint32_t(cell) * 2 + 1);
			uint16_t fg = (a & Z88_ATTR_GREY) ? Z88_PEN_GREY : Z88_PEN_WHITE, bg = Z88_PEN_BLACK;
			// Swapping after the grey choice makes grey reversed cells black on grey.
			if (a & Z88_ATTR_REVERSE)
				std::swap(fg, bg);
			const bool hires = (a & Z88_ATTR_HIRES) != 0;
			uint32_t glyph;
			if (hires)
				glyph = ((a & Z88_ATTR_CODE8) ? b->hires1 : b->hires0) + uint32_t(c) * 8;
			else
			{
				const unsigned code = (a & Z88_ATTR_CODE8) * 256u + c;
				// The top 64 codes come from lores0: attribute bit 0 with c = 0xc5 gives 0x1c5, so
				// lores0 + 5 * 8.
				glyph = code >= 0x1c0 ? b->lores0 + (code & 0x3f) * 8 : b->lores1 + code * 8;
			}
			for (int y = 0; y < 8; y++)
			{
				uint8_t bits = *z88_lcd_memory(machine, glyph + uint32_t(y));
				// Six-bit patterns are centred, leaving a blank column each side: 0x3f becomes
				// 0x7e.
				if (!hires)
					bits = uint8_t((bits & 0x3f) << 1);
				// Set after the shift, so underlines join across neighbouring cells.
				if (!hires && y == 7 && (a & Z88_ATTR_UNDERLINE))
					bits = 0xff;
				uint16_t *dest = bitmap_addr16(bitmap, row * 8 + y, cell * 8);
				for (int x = 0; x < 8; x++)
					dest[x] = (bits & (0x80 >> x)) ? fg : bg;
			}
		}
	}
	return 0;
}
