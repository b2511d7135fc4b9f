// mos6560.cpp - MOS 6560 character drawing.
#include "emu/sound/mos6560.h"

namespace {

mos6560_state *get_safe_token(running_device *device)
{
	return static_cast<mos6560_state *>(device->token);
}

int character_row(running_device *device, const mos6560_state *chip, int ch, int y)
{
	return (*chip->dma_read)(device->machine, (ch * chip->charheight + chip->chargenaddr + y) & 0x3fff);
}

} // anonymous namespace

void mos6560_draw_character(running_device *device, int ybegin, int yend, int ch, int yoff, int xoff,
                            const uint16_t *color)
{
	const mos6560_state *chip = get_safe_token(device);
	for (int y = ybegin; y <= yend; y++)
	{
		const int code = character_row(device, chip, ch, y);
		uint16_t *row = bitmap_addr16(chip->bitmap, y + yoff, xoff);
		for (int x = 0; x < 8; x++)
			row[x] = color[(code >> (7 - x)) & 1];
	}
}

void mos6560_draw_character_multi(running_device *device, int ybegin, int yend, int ch, int yoff, int xoff,
                                  const uint16_t *color)
{
	const mos6560_state *chip = get_safe_token(device);
	for (int y = ybegin; y <= yend; y++)
	{
		const int code = character_row(device, chip, ch, y);
		uint16_t *row = bitmap_addr16(chip->bitmap, y + yoff, xoff);
		for (int pair = 0; pair < 4; pair++)
			row[2 * pair] = row[2 * pair + 1] = color[(code >> (6 - 2 * pair)) & 3];
	}
}
