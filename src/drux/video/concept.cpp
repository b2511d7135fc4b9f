// concept.cpp - the Corvus Concept's 720 x 560 bitmap, shown turned by 180
// degrees: memory rows of 768 bits whose first 48 are not shown.
#include "drux/drivers/concept.h"

#include "emu/machine.h"
#include "lib/util/bitmap.h"
#include "lib/util/palette.h"

namespace {

constexpr int WIDTH = 720, HEIGHT = 560, ROW_WORDS = 48, HIDDEN_WORDS = 3;

} // anonymous namespace

void concept_palette_init(running_machine *machine, const uint8_t *)
{
	palette_set_entry_color(machine->palette, 0, 0xffffffff);
	palette_set_entry_color(machine->palette, 1, 0xff000000);
}

uint32_t concept_video_update(running_device *, bitmap_t *bitmap, const rectangle *)
{
	const uint16_t *vram = concept_state.videoram;
	for (int m = 0; m < HEIGHT; m++)
	{
		// memory row m is screen row 559 - m, drawn right to left
		uint16_t *dst = bitmap_addr16(bitmap, HEIGHT - 1 - m, WIDTH - 1);
		const uint16_t *src = vram + m * ROW_WORDS + HIDDEN_WORDS;
		for (int w = 0; w < ROW_WORDS - HIDDEN_WORDS; w++)
		{
			const uint16_t word = src[w];
			for (int b = 15; b >= 0; b--)
				*dst-- = uint16_t((word >> b) & 1);
		}
	}
	return 0;
}
