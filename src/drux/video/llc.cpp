// llc.cpp - the LLC-1 and LLC-2 character screens: 64 columns, bit 7 of a
// pattern byte leftmost; the LLC-1's font is stored row-major and its codes
// with bit 7 set are inverse.
#include "drux/drivers/llc.h"

#include "emu/machine.h"
#include "emu/romload.h"

void video_start_llc1(running_machine *) {}
void video_start_llc2(running_machine *) {}

namespace {

inline void llc_draw_row(bitmap_t *bitmap, int y, int column, uint8_t bits)
{
	uint16_t *dst = bitmap_addr16(bitmap, y, 8 * column);
	for (int k = 0; k < 8; k++)
		dst[k] = (bits >> (7 - k)) & 1;
}

} // namespace

uint32_t video_update_llc1(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	const uint8_t *font = memory_region_base(screen->machine, "gfx1");
	for (int row = 0; row < 16; row++)
		for (int column = 0; column < 64; column++)
		{
			const uint8_t c = llc_video_ram[row * 64 + column];
			const uint8_t inverse = (c & 0x80) ? 0xff : 0x00;
			for (int r = 0; r < 8; r++)
				llc_draw_row(bitmap, 8 * row + r, column, uint8_t(font[(c & 0x7f) + r * 128] ^ inverse));
		}
	return 0;
}

uint32_t video_update_llc2(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	const uint8_t *font = memory_region_base(screen->machine, "gfx1");
	for (int row = 0; row < 32; row++)
		for (int column = 0; column < 64; column++)
		{
			const uint8_t c = llc_video_ram[row * 64 + column];
			for (int r = 0; r < 8; r++)
				llc_draw_row(bitmap, 8 * row + r, column, font[c * 8 + r]);
		}
	return 0;
}
