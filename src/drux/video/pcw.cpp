// pcw.cpp - the PCW's 720 x 256 bit map, its lines found through the roller
// table in RAM, inside an 8-pixel border of paper.
#include "drux/drivers/pcw.h"

#include "emu/machine.h"
#include "lib/util/palette.h"

#include <algorithm>

// Rebuilds the whole picture from the machine's RAM on each update: two bits of the control
// register choose a blank or a live screen and which pen is paper, then each of the 256 lines is
// found through its own two-byte table entry and unpacked one bit to a pixel.
#define PCW_WIDTH  736
#define PCW_HEIGHT 272

void pcw_palette_init(running_machine *machine, const uint8_t *)
{
	palette_set_entry_color(machine->palette, 0, 0xff000000);
	palette_set_entry_color(machine->palette, 1, 0xffffffff);
}

void pcw_video_start(running_machine *)
{
}

uint32_t pcw_video_update(running_device *, bitmap_t *bitmap, const rectangle *)
{
	const pcw_state *s = pcw_get_state();
	const uint16_t paper = (s->vdu_video_control_register & 0x80) ? 1 : 0, ink = uint16_t(1 - paper);
	if (!(s->vdu_video_control_register & 0x40))
	{
		pcw_fill_box(bitmap, 0, 0, PCW_WIDTH, PCW_HEIGHT, paper);
		return 0;
	}
	pcw_fill_box(bitmap, 0, 0, PCW_WIDTH, 8, paper);
	pcw_fill_box(bitmap, 0, 264, PCW_WIDTH, PCW_HEIGHT, paper);
	if (bitmap->width < PCW_WIDTH || bitmap->height < PCW_HEIGHT)
		return 0;
	// every address below lies under 0x202C0, inside the smallest RAM
	const uint8_t *ram = s->ram;
	const uint16_t pens[2] = { paper, ink };
	uint32_t index = uint32_t(s->roller_ram_offset) * 2;
	for (int y = 8; y < 264; y++)
	{
		const uint32_t at = s->roller_ram_addr + index;
		const uint16_t e = uint16_t(ram[at & 0x1ffff] | (ram[(at + 1) & 0x1ffff] << 8));
		// A line's bytes lie 8 apart, so the entry's upper 13 bits are doubled while its low three
		// stay as the row within a cell: 0x1235 gives 0x2460 + 5 = 0x2465.
		const uint8_t *line = ram + (uint32_t(e & 0xfff8) * 2 + (e & 7));
		uint16_t *dest = bitmap_addr16(bitmap, y, 0);
		std::fill(dest, dest + 8, paper);
		std::fill(dest + 728, dest + 736, paper);
		dest += 8;
		for (int k = 0; k < 90; k++, dest += 8)
		{
			const uint8_t b = line[k * 8];
			for (int bit = 0; bit < 8; bit++)
				dest[bit] = pens[(b >> (7 - bit)) & 1];
		}
		// The table is a ring of 512 bytes, so a start offset near its end carries on at its
		// beginning.
		index = (index + 2) & 0x1ff;
	}
	return 0;
}
