// mac.cpp - the compact Macintosh screen: 512 x 342 one-bit pixels from one
// of two buffers near the end of RAM (the SE/30's from its own video RAM),
// bit 15 of each big-endian word leftmost, a set bit black.
#include "drux/drivers/mac.h"

#include "emu/emupal.h"
#include "emu/video.h"

#include <cstring>

void mac_set_screen_buffer(running_machine *machine, int buffer)
{
	mac_get_state(machine)->screen_buffer = buffer ? 1 : 0;
}

void mac_video_start(running_machine *machine)
{
	mac_get_state(machine)->screen_buffer = 0;
}

void mac_palette_init(running_machine *machine, const uint8_t *)
{
	palette_set_entry_color(machine->palette, 0, 0xffffffffu);
	palette_set_entry_color(machine->palette, 1, 0xff000000u);
}

namespace {

// RAM holds 16-bit bus words in host order: word n is at byte n x 2.
void draw_compact(bitmap_t *bitmap, const uint8_t *buffer)
{
	const uint16_t *words = reinterpret_cast<const uint16_t *>(buffer);
	for (int y = 0; y < 342; y++)
	{
		uint16_t *line = bitmap_addr16(bitmap, y, 0);
		for (int x = 0; x < 32; x++)
		{
			const uint16_t word = *words++;
			for (int b = 0; b < 16; b++)
				*line++ = (word >> (15 - b)) & 1;
		}
	}
}

} // anonymous namespace

uint32_t mac_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	mac_state *state = mac_get_state(screen->machine);
	const uint32_t distance = state->screen_buffer ? 0x5900 : 0xd900;
	if (state->ram == nullptr || state->ram_size < distance)
		return 0;
	draw_compact(bitmap, state->ram + state->ram_size - distance);
	return 0;
}

// The SE/30's video RAM is on a 32-bit bus: host-order long words, so the
// 16-bit words of a line are swapped in pairs.
uint32_t macse30_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	mac_state *state = mac_get_state(screen->machine);
	if (state->video_ram == nullptr)
		return 0;
	const uint32_t *longs = reinterpret_cast<const uint32_t *>(state->video_ram + (state->screen_buffer ? 0x8000 : 0));
	for (int y = 0; y < 342; y++)
	{
		uint16_t *line = bitmap_addr16(bitmap, y, 0);
		for (int x = 0; x < 16; x++)
		{
			const uint32_t word = *longs++;
			for (int b = 0; b < 32; b++)
				*line++ = (word >> (31 - b)) & 1;
		}
	}
	return 0;
}
