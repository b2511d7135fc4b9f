// hp48.cpp - the HP48 LCD: 131 x 64 pixels of 34 nibbles a line read
// through the CPU's program space, a main area and a menu area, shown as the
// sum of the last three frames drawn (the panel's slow pixels).
#include "drux/drivers/hp48.h"

#include "emu/cpuintrf.h"
#include "emu/emupal.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/video.h"

#include <cstring>

void palette_init_hp48(running_machine *machine, const uint8_t *)
{
	for (int i = 0; i < 256; i++)
	{
		const float f = float(i) / 255.0f;
		const uint32_t r = uint32_t((1 - f) * 136);
		const uint32_t g = uint32_t((1 - f) * 147);
		const uint32_t b = uint32_t((1 - f) * 109 + f * 64);
		palette_set_entry_color(machine->palette, uint32_t(i), 0xff000000u | (r << 16) | (g << 8) | b);
	}
}

namespace {

// One line of 34 nibbles into the current frame, from x = 8 - shift on.
void draw_line(address_space *space, int y, uint32_t address, int shift, uint8_t contrast)
{
	uint8_t *line = hp48_screens[hp48_cur_screen][y];
	for (int k = 0; k < 34; k++)
	{
		const uint8_t n = memory_read_byte_8le(space, (address + uint32_t(k)) & 0xfffff);
		for (int b = 0; b < 4; b++)
			line[8 - shift + 4 * k + b] = (n >> b) & 1 ? contrast : 0;
	}
}

uint32_t io_address(int first, int count)
{
	uint32_t v = 0;
	for (int i = count - 1; i >= 0; i--)
		v = (v << 4) | (hp48_io[first + i] & 0xf);
	return v;
}

} // anonymous namespace

uint32_t video_update_hp48(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	running_machine *machine = screen->machine;
	if ((hp48_io[0x03] & 8) || !(hp48_io[0x00] & 8))
	{
		for (int y = 0; y < 64; y++)
			std::memset(bitmap_addr16(bitmap, y, 0), 0, 131 * sizeof(uint16_t));
		return 0;
	}
	address_space *space = device_get_space(machine_find_device(machine, "maincpu"), ADDRESS_SPACE_PROGRAM);
	const uint8_t contrast = uint8_t(((((hp48_io[0x02] << 4) | hp48_io[0x01]) & 0x1f)) + 2);
	const int shift = hp48_io[0x00] & 7;

	uint32_t address = io_address(0x20, 5) & ~1u;
	int32_t offset = int32_t(io_address(0x25, 3) & ~1u);
	if (offset & 0x800)
		offset -= 0x1000;
	const int32_t stride = 34 + ((offset + 1 + (shift >> 2)) & ~1);
	int lines = ((hp48_io[0x29] << 4) | hp48_io[0x28]) & 0x3f;
	if (lines <= 1)
		lines = 63;
	int y = 0;
	for (; y <= lines && y < 64; y++)
	{
		draw_line(space, y, address, shift, contrast);
		address = uint32_t(int32_t(address) + stride) & 0xfffff;
	}
	address = io_address(0x30, 5) & ~1u;
	for (; y < 64; y++)
	{
		draw_line(space, y, address, 0, contrast);
		address = (address + 34) & 0xfffff;
	}

	for (y = 0; y < 64; y++)
	{
		uint16_t *row = bitmap_addr16(bitmap, y, 0);
		for (int x = 0; x < 131; x++)
			row[x] = uint16_t(
			    (hp48_screens[0][y][x + 8] + hp48_screens[1][y][x + 8] + hp48_screens[2][y][x + 8]) * 255 / 99);
	}
	hp48_cur_screen = (hp48_cur_screen + 1) % 3;
	return 0;
}
