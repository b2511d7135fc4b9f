// mekd2.cpp - the MEK6800D2's picture: its six LED digits and its 24-key
// keypad drawn onto one raster screen from the two graphics elements the
// driver initialisation builds.
#include "drux/drivers/mekd2.h"

#include "emu/drawgfx.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/respool.h"

#include <cstring>

namespace {

mekd2_led led_state[6];
// the screen's bitmaps take turns: the picture builds in one that keeps its pixels
bitmap_t *kept = nullptr;

const uint32_t COLOURS[21] = {
	0x180000, 0x1b0100, 0x200200, 0x270400, 0x300600, 0x3b0900, 0x480c00,
	0x571000, 0x681400, 0x7b1900, 0x901e00, 0xa72400, 0xc02a00, 0xdb3100,
	0xf83800, 0x174000, 0x000000, 0x1e1e1e, 0x5a5a5a, 0x323232, 0xffffff,
};

// Keypad rows from the top, left to right.
const uint8_t KEY_GRID[6][4] = { { 22, 19, 21, 23 }, { 16, 17, 20, 18 }, { 12, 13, 14, 15 },
	                             { 8, 9, 10, 11 },   { 4, 5, 6, 7 },     { 0, 1, 2, 3 } };

} // namespace

mekd2_led *mekd2_led_state() { return led_state; }

void mekd2_palette_init(running_machine *machine, const uint8_t *)
{
	colortable_t *table = colortable_alloc(machine, 21);
	machine->colortable = table;
	for (uint32_t c = 0; c < 21; c++)
		colortable_palette_set_color(table, c, 0xff000000u | COLOURS[c]);
	for (uint32_t c = 0; c < 16; c++)
	{
		colortable_entry_set_value(table, 2 * c, 1);
		colortable_entry_set_value(table, 2 * c + 1, uint16_t(c));
	}
	const uint16_t released[4] = { 17, 18, 19, 20 }, pressed[4] = { 17, 17, 19, 15 };
	for (uint32_t p = 0; p < 4; p++)
	{
		colortable_entry_set_value(table, 32 + p, released[p]);
		colortable_entry_set_value(table, 36 + p, pressed[p]);
	}
}

void mekd2_video_start(running_machine *)
{
	std::memset(led_state, 0, sizeof(led_state));
	kept = nullptr;
}

// Draws over the last frame: what is not drawn keeps its pixels.
uint32_t mekd2_video_update(running_device *screen, bitmap_t *shown, const rectangle *cliprect)
{
	running_machine *machine = screen->machine;
	if (kept == nullptr || kept->width != shown->width || kept->height != shown->height)
	{
		kept = resource_pool_alloc<bitmap_t>(machine, __FILE__, __LINE__, shown->width, shown->height,
		                                     BITMAP_FORMAT_INDEXED16);
		bitmap_fill_rect(kept, nullptr, 0);
	}
	bitmap_t *bitmap = kept;
	const int w = bitmap->width;
	const int digit_x[6] = { w - 212, w - 182, w - 152, w - 122, w - 86, w - 56 };
	for (int d = 0; d < 6; d++)
		gfx_draw_transparent_pen(bitmap, cliprect, machine->gfx[0], led_state[d].code, led_state[d].colour, 0, 0,
		                         digit_x[d], 408, 0);

	static const char *const ports[] = { "KEY0", "KEY1", "KEY2", "KEY3" };
	uint32_t keys[4];
	for (int p = 0; p < 4; p++)
		keys[p] = input_port_read_by_tag(machine, ports[p]);
	const int key_x[4] = { w - 182, w - 145, w - 108, w - 71 };
	for (int row = 0; row < 6; row++)
		for (int col = 0; col < 4; col++)
		{
			const int k = KEY_GRID[row][col];
			const bool down = !(keys[k / 7] & (0x40u >> (k % 7)));
			gfx_draw_opaque(bitmap, cliprect, machine->gfx[1], uint32_t(k), down ? 1 : 0, 0, 0, key_x[col],
			                516 + 36 * row);
		}
	bitmap_copy_offset(shown, kept, 0, 0, cliprect);
	return 0;
}
