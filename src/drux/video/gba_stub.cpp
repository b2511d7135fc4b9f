// gba_stub.cpp - a blank line until the Game Boy Advance renderers exist.
#include "drux/drivers/gba.h"

#include "lib/util/bitmap.h"

void gba_draw_scanline(running_machine *machine, int y)
{
	uint16_t *row = bitmap_addr16(machine->generic.tmpbitmap, y, 0);
	for (int x = 0; x < 240; x++)
		row[x] = 0;
}
