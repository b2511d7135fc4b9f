// channelf.cpp - the Channel F picture: each row's palette comes from bit 1
// of its columns 125 and 126.
#include "drux/video/channelf.h"

#include "emu/emupal.h"
#include "emu/machine.h"
#include "emu/video.h"

#include <cstring>

// Turns two-bit pixels into pens row by row, through one of four colour sets that the row itself
// selects.
uint8_t *channelf_vram;

namespace {

const uint32_t COLOURS[8] = { 0x101010, 0xfdfdfd, 0xff3153, 0x02cc5d, 0x4b3ff3, 0xe0e0e0, 0x91ffa6, 0xced0ff };
// Four sets of four pens, indexed by set * 4 + pixel value.
const uint8_t COLOUR_MAP[16] = { 0, 1, 1, 1, 7, 4, 2, 3, 5, 4, 2, 3, 6, 4, 2, 3 };

} // namespace

void palette_init_channelf(running_machine *machine, const uint8_t *)
{
	for (uint32_t i = 0; i < 8; i++)
		palette_set_entry_color(machine->palette, i, 0xff000000u | COLOURS[i]);
}

void video_start_channelf(running_machine *machine)
{
	channelf_vram = resource_pool_alloc_array_clear<uint8_t>(machine, CHANNELF_VRAM_SIZE, __FILE__, __LINE__);
}

uint32_t video_update_channelf(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	(void)screen;
	for (int y = cliprect->min_y; y <= cliprect->max_y && y < 64; y++)
	{
		const uint8_t *row = channelf_vram + y * 128;
		// Column 125 gives the low bit of the set and column 126 the high one: with both values 2,
		// p is 3 and pixels 0-3 become pens 6, 4, 2, 3.
		const int p = ((row[125] >> 1) & 1) | (row[126] & 2);
		const uint8_t *map = COLOUR_MAP + p * 4;
		uint16_t *dest = bitmap_addr16(bitmap, y, 0);
		for (int x = cliprect->min_x; x <= cliprect->max_x && x < 128; x++)
			dest[x] = map[row[x] & 3];
	}
	return 0;
}
