// pcw16.cpp - the PCW16's 640 x 480 screen: 480 lines through a table in
// DRAM, in 2, 4 or 16 colours, inside an 8-pixel border.
#include "drux/drivers/pcw.h"
#include "drux/drivers/pcw16.h"

#include "emu/machine.h"
#include "lib/util/palette.h"

#include <algorithm>

// Rebuilds the screen from DRAM on each update and keeps no picture between frames. Bit 6 of the
// control register chooses between a plain screen in the border colour and the picture, where a
// table entry gives each line both its start address and its pixel width. Pixel values go through
// the machine's own colour palette to a pen, which the 32 colours set at init turn into RGB.
#define PCW16_WIDTH  656
#define PCW16_HEIGHT 496
#define PCW16_LINE_TABLE 0xfc00

// clang-format off
static const uint32_t pcw16_colours[32] = {
	0x808080, 0x808080, 0x008080, 0x008080, 0x808080, 0x808080, 0xff8080, 0xff8080,
	0x000080, 0x000000, 0x0080ff, 0x0000ff, 0x008000, 0x00ff00, 0x00ff80, 0x00ffff,
	0xff0080, 0xff00ff, 0xff80ff, 0xff00ff, 0xff8000, 0xffff00, 0xffff80, 0xffffff,
	0x800080, 0x800000, 0x8080ff, 0x8000ff, 0x808000, 0x80ff00, 0x80ff80, 0x80ffff };
// clang-format on

void pcw16_palette_init(running_machine *machine, const uint8_t *)
{
	for (int i = 0; i < 32; i++)
		palette_set_entry_color(machine->palette, i, 0xff000000 | pcw16_colours[i]);
}

void pcw16_video_start(running_machine *)
{
}

uint32_t pcw16_video_update(running_device *, bitmap_t *bitmap, const rectangle *)
{
	const pcw16_state *s = pcw16_get_state();
	// The low five bits are a pen in themselves, 0-31, unless bit 7 hands the border to palette
	// entry 1.
	const uint16_t border = (s->video_control & 0x80) ? s->colour_palette[1] : (s->video_control & 0x1f);
	if (!(s->video_control & 0x40))
	{
		pcw_fill_box(bitmap, 0, 0, PCW16_WIDTH, PCW16_HEIGHT, border);
		return 0;
	}
	pcw_fill_box(bitmap, 0, 0, PCW16_WIDTH, 8, border);
	pcw_fill_box(bitmap, 0, 488, PCW16_WIDTH, PCW16_HEIGHT, border);
	pcw_fill_box(bitmap, 0, 8, 7, 487, border);
	pcw_fill_box(bitmap, 648, 8, 655, 487, border);
	if (bitmap->width < PCW16_WIDTH || bitmap->height < PCW16_HEIGHT)
		return 0;
	const uint8_t *ram = s->ram;
	const uint8_t *pens = s->colour_palette;
	for (int y = 8; y < 488; y++)
	{
		const uint32_t at = PCW16_LINE_TABLE + 2 * uint32_t(y - 8);
		// The top two bits are the mode and the low 14 the address in steps of 16 bytes: 0x4FFF is
		// mode 1 from 0xFFF0.
		const unsigned entry = ram[at] | (ram[at + 1] << 8);
		const unsigned mode = entry >> 14;
		// the line wraps inside its 64 KB page
		const uint32_t page = (entry & 0x3fff) * 16u & 0xff0000u;
		uint32_t address = (entry & 0x3fff) * 16u;
		uint16_t *dest = bitmap_addr16(bitmap, y, 8);
		// A byte covers 8 dots in every mode, so 80 bytes fill the 640 dots whatever the number of
		// colours.
		for (int k = 0; k < 80; k++, dest += 8)
		{
			const uint8_t b = ram[address];
			address = ((address + 1) & 0xffff) | page;
			switch (mode)
			{
			case 0:
				for (int i = 0; i < 8; i++)
					dest[i] = pens[(b >> (7 - i)) & 1];
				break;
			case 1:
				for (int i = 0; i < 4; i++)
					dest[2 * i] = dest[2 * i + 1] = pens[(b >> (6 - 2 * i)) & 3];
				break;
			// Modes 2 and 3 both draw two pixels of 4 dots each, high nibble first.
			default:
				std::fill(dest, dest + 4, pens[b >> 4]);
				std::fill(dest + 4, dest + 8, pens[b & 15]);
				break;
			}
		}
	}
	return 0;
}
