// dai.cpp - the DAI's picture: a display list read downward from BFFF, one
// entry per band of 1 to 16 rows, each 1056 pixels wide at 11, 22, 44 or 66
// pairs of 8 dots, in four-colour (through the colour registers) or
// sixteen-colour graphics or characters.
//
// An entry at p: the mode byte (bits 0-3 the repeat count R, 4-5 the
// resolution, 6-7 the display mode), at p - 1 the colour byte (bits 0-3 a
// colour, 4-5 a register, bit 6 one pair per position rather than one for
// the band, bit 7 load the register first), then the pairs downward. The
// colours of a pair's dots are worked out once per row and stored as runs;
// graphics bands copy their first row to the others.
#include "drux/drivers/dai.h"

#include "emu/emupal.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "lib/util/bitmap.h"

#include <algorithm>
#include <cstring>

uint16_t dai_four_colour_palette[4];

namespace {

const int WIDTH = 1056;

const int pair_positions[4] = { 11, 22, 44, 66 };
const int pixels_per_dot[4] = { 12, 6, 3, 2 };
const uint16_t advance_graphics[4] = { 24, 46, 90, 134 };
const uint16_t advance_characters[4] = { 26, 48, 90, 134 };
const uint16_t advance_unit[4] = { 6, 6, 4, 4 };

// The eight dot colours of a pair, leftmost first.
void pair_colours(int mode, uint8_t a, uint8_t b, uint16_t out[8])
{
	switch (mode)
	{
		case 0:   // four-colour graphics: register (A bit, B bit), bit 7 leftmost
			for (int k = 0; k < 8; k++)
				out[k] = dai_four_colour_palette[(((a >> (7 - k)) & 1) << 1) | ((b >> (7 - k)) & 1)];
			break;
		case 1:   // four-colour characters: register (attribute bit, pattern bit), bit 0 leftmost
			for (int k = 0; k < 8; k++)
				out[k] = dai_four_colour_palette[(((b >> k) & 1) << 1) | ((a >> k) & 1)];
			break;
		case 2:   // sixteen-colour graphics
			for (int k = 0; k < 8; k++)
				out[k] = uint16_t(((a >> (7 - k)) & 1) ? b >> 4 : b & 0x0f);
			break;
		default:   // sixteen-colour characters
			for (int k = 0; k < 8; k++)
				out[k] = uint16_t(((a >> k) & 1) ? b >> 4 : b & 0x0f);
			break;
	}
}

uint16_t *put_pair(uint16_t *dst, const uint16_t colours[8], int dot)
{
	for (int k = 0; k < 8; k++)
	{
		const uint16_t c = colours[k];
		for (int n = 0; n < dot; n++)
			*dst++ = c;
	}
	return dst;
}

} // namespace

void palette_init_dai(running_machine *machine, const uint8_t *)
{
	static const uint32_t colours[16] = { 0x000000, 0x00008b, 0xb10095, 0xff0000, 0x752e50, 0x00b238, 0x986200, 0xae7a00,
		                                  0x898989, 0xa16fff, 0xffa500, 0xff99ff, 0x9ef4ff, 0xb3ffbb, 0xffff28, 0xffffff };
	for (uint32_t i = 0; i < 16; i++)
		palette_set_entry_color(machine->palette, i, 0xff000000u | colours[i]);
}

void video_start_dai(running_machine *) {}

uint32_t video_update_dai(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	running_machine *machine = screen->machine;
	address_space *space = device_get_space(machine_find_device(machine, "maincpu"), ADDRESS_SPACE_PROGRAM);
	const uint8_t *gfx = memory_region_base(machine, "gfx1");
	const uint32_t gfx_size = gfx != nullptr ? memory_region_size(machine, "gfx1") : 0;
	auto read = [space](uint16_t a) { return memory_read_byte_8le(space, a); };
	auto pattern = [gfx, gfx_size](uint8_t code, int row) {
		const uint32_t at = uint32_t(code) * 16 + uint32_t(row);
		return at < gfx_size ? gfx[at] : uint8_t(0);
	};

	uint16_t p = 0xbfff;
	int scan = 0;
	while (true)
	{
		const uint8_t mode = read(p);
		const uint8_t colour = read(uint16_t(p - 1));
		const int repeat = mode & 0x0f;
		const int q = (mode >> 4) & 3;
		const int display = mode >> 6;
		const bool characters = (display & 1) != 0;
		const bool per_pair = (colour & 0x40) != 0;
		if (colour & 0x80)
			dai_four_colour_palette[(colour >> 4) & 3] = colour & 0x0f;

		const int pairs = pair_positions[q];
		const int dot = pixels_per_dot[q];
		const int first_row = scan / 2;
		const int rows = std::min(repeat + 1, bitmap->height - first_row);
		// the second byte of a pair; in four-colour characters the attribute three below the code
		const int second = display == 1 ? 5 : 3;
		const int read_pairs = per_pair ? pairs : 1;
		uint8_t first_bytes[66], second_bytes[66];
		for (int i = 0; i < read_pairs; i++)
		{
			first_bytes[i] = read(uint16_t(p - 2 - 2 * i));
			second_bytes[i] = read(uint16_t(p - second - 2 * i));
		}

		uint16_t colours[8];
		for (int r = 0; r < rows; r++)
		{
			uint16_t *dst = bitmap_addr16(bitmap, first_row + r, 0);
			if (r > 0 && !characters)
			{
				std::memcpy(dst, bitmap_addr16(bitmap, first_row, 0), WIDTH * sizeof(uint16_t));
				continue;
			}
			for (int i = 0; i < read_pairs; i++)
			{
				const uint8_t a = characters ? pattern(first_bytes[i], r) : first_bytes[i];
				pair_colours(display, a, second_bytes[i], colours);
				dst = put_pair(dst, colours, dot);
			}
			// unit colour: the one pair at every position
			const int span = 8 * dot;
			for (int i = read_pairs; i < pairs; i++)
				std::memcpy(dst + (i - 1) * span, dst - span, size_t(span) * sizeof(uint16_t));
		}

		p = uint16_t(p - (!per_pair ? advance_unit[q] : characters ? advance_characters[q] : advance_graphics[q]));
		scan += 2 * (repeat + 1);
		if (scan > 603)
			break;
	}
	return 0;
}
