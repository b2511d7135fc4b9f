// nc.cpp - the NC LCD: a bit map in RAM, 64-byte rows of which 60 bytes
// show, bit 7 leftmost.
#include "drux/drivers/nc.h"

#include "emu/machine.h"
#include "lib/util/palette.h"

enum { NC_ROW_BYTES = 64, NC_SHOWN_BYTES = 60 };

void nc_palette_init(running_machine *machine, const uint8_t *)
{
	palette_set_entry_color(machine->palette, 0, 0xff606060);
	palette_set_entry_color(machine->palette, 1, 0xff000000);
	palette_set_entry_color(machine->palette, 2, 0xff80a060);
	palette_set_entry_color(machine->palette, 3, 0xff000000);
}

uint32_t nc_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	running_machine *machine = screen->machine;
	const nc_state *s = nc_get_state();
	const uint8_t *ram = nc_ram(machine);
	// This works as a wrap mask only for a power-of-two RAM size: 0x10000 gives 0xFFFF, so a
	// picture that begins near the end of RAM continues at address 0.
	const uint32_t mask = nc_ram_size(machine) - 1;
	const int rows = s->model == 1 ? 128 : 64;
	// Pens come in off/on pairs: 0 and 1 for model 1 with the backlight off, otherwise 2 and 3.
	const uint16_t off = (s->model == 1 && !s->backlight) ? 0 : 2, on = uint16_t(off + 1);
	for (int y = 0; y < rows; y++)
	{
		uint16_t *dest = bitmap_addr16(bitmap, y, 0);
		// Rows advance by the full 64 bytes, so the 4 bytes after the drawn 60 are skipped.
		const uint32_t row = s->display_start + uint32_t(y) * NC_ROW_BYTES;
		for (int k = 0; k < NC_SHOWN_BYTES; k++)
		{
			const uint8_t byte = ram[(row + k) & mask];
			for (int i = 0; i < 8; i++)
				*dest++ = (byte & (0x80 >> i)) ? on : off;
		}
	}
	return 0;
}
