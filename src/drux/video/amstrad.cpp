// amstrad.cpp - the CPC family's screen: the CRTC's row routine expands the
// two bytes of each character column into 16 dots by the gate array's mode,
// and the palettes of the CPC (colour and green monitor), the KC Compact,
// the Aleste 520EX and the Plus.
#include "drux/drivers/amstrad.h"

#include "emu/emupal.h"
#include "emu/video.h"
#include "emu/video/mc6845.h"

// clang-format off
const uint32_t amstrad_cpc_colours[32] = {
	0x606060, 0x606060, 0x00ff60, 0xffff60, 0x000060, 0xff0060, 0x006060, 0xff6060,
	0xff0060, 0xffff60, 0xffff00, 0xffffff, 0xff0000, 0xff00ff, 0xff6000, 0xff60ff,
	0x000060, 0x00ff60, 0x00ff00, 0x00ffff, 0x000000, 0x0000ff, 0x006000, 0x0060ff,
	0x600060, 0x60ff60, 0x60ff60, 0x60ffff, 0x600000, 0x6000ff, 0x606000, 0x6060ff,
};

// Indexed by the same colour number as the table above; each value becomes the green channel
// alone, so entry 20 (black) is 0x00 and entry 11 (white) is 0xff.
const uint8_t amstrad_cpc_greens[32] = {
	0x7f, 0x7f, 0xba, 0xf5, 0x09, 0x44, 0x62, 0x9c, 0x44, 0xf5, 0xeb, 0xff, 0x3a, 0x4e, 0x93, 0xa6,
	0x09, 0xba, 0xb0, 0xc4, 0x00, 0x13, 0x58, 0x6b, 0x27, 0xd7, 0xcd, 0xe1, 0x1d, 0x31, 0x75, 0x89,
};
// clang-format on

namespace {

inline int bit(int v, int n) { return (v >> n) & 1; }

// The RAM address of character column m on raster line ra.
inline uint32_t cpc_address(uint16_t m, uint8_t ra)
{
	// Bits 0-9 of m pick a byte pair in a 2K block, ra picks one of eight blocks and bits 12-13 of
	// m pick the 16K bank. For m = 0x3005 and ra = 3 that is 0x1800 | 0x00a | 0xc000 = 0xd80a.
	// Bits 10-11 are dropped, so a row running past the block's end wraps to its start.
	return uint32_t(((ra & 7) << 11) | ((2 * m) & 0x7ff) | (((m >> 12) & 3) << 14));
}

// Bit 0 of ra moves the address by 16K and bits 1-2 by 4K steps, leaving 4K for each line instead
// of 2K. With m = 0x2001 and ra = 3: 0x0002 | 0x1000 | 0x4000 | 0x8000 = 0xd002.
inline uint32_t aleste_address(uint16_t m, uint8_t ra)
{
	return uint32_t((m & 0x7ff) * 2 | ((ra & 6) << 11) | ((ra & 1) << 14) | ((m & 0x2000) << 2));
}

// Writes x_count x 16 dots of row y; each byte gives `pixels` pens, each
// `16 / (2 * pixels)` dots wide, by decode(byte, pixel).
template <int Pixels, typename Decode, typename Address>
void draw_row(running_device *device, bitmap_t *bitmap, uint16_t ma, uint8_t ra, uint16_t y, uint8_t x_count,
              Address address, Decode decode)
{
	amstrad_state *s = amstrad_get_state(device->machine);
	if (y >= bitmap->height || s->ram == nullptr)
		return;
	// The callers ignore the clip rectangle, so this limit is what keeps the writes inside the
	// row; a last column with fewer than 16 dots of room is not drawn.
	const int max_cols = bitmap->width / 16;
	const int cols = x_count < max_cols ? x_count : max_cols;
	uint16_t *dst = bitmap_addr16(bitmap, y, 0);
	const uint8_t *ram = s->ram;
	// Display fetches stay within the first 64K however much RAM is fitted. A smaller size must be
	// a power of two for size - 1 to work as a mask.
	const uint32_t mask = s->ram_size >= 0x10000 ? 0xffff : s->ram_size - 1;
	// A byte always covers 8 dots: 2 pixels of 4, 4 of 2 or 8 of 1, so Pixels has to divide 8.
	constexpr int width = 8 / Pixels;
	for (int i = 0; i < cols; i++)
	{
		// The cast makes the character address wrap at 16 bits when ma + i overflows.
		const uint32_t a = address(uint16_t(ma + i), ra);
		for (int b = 0; b < 2; b++)
		{
			const uint8_t data = ram[(a + b) & mask];
			for (int px = 0; px < Pixels; px++)
			{
				// Pens are resolved as the row is drawn, so a change to pen_table affects later
				// rows and leaves those already in the bitmap alone.
				const uint16_t pen = s->pen_table[decode(s, data, px)];
				for (int k = 0; k < width; k++)
					*dst++ = pen;
			}
		}
	}
}

// Covers the same dots draw_row would, using entry 16, the one after the 16 pens a mode 0 pixel
// can select.
void draw_border(running_device *device, bitmap_t *bitmap, uint16_t y, uint8_t x_count)
{
	amstrad_state *s = amstrad_get_state(device->machine);
	if (y >= bitmap->height)
		return;
	const int max_cols = bitmap->width / 16;
	const int cols = x_count < max_cols ? x_count : max_cols;
	uint16_t *dst = bitmap_addr16(bitmap, y, 0);
	for (int i = 0; i < cols * 16; i++)
		dst[i] = s->pen_table[16];
}

} // namespace

void amstrad_video_start(running_machine *machine)
{
	amstrad_state *s = amstrad_get_state(machine);
	for (int v = 0; v < 256; v++)
	{
		// A pixel's four bits are scattered over the byte: the left one uses bits 7, 3, 5, 1 from
		// low to high, the right one 6, 2, 4, 0. Byte 0xaa therefore gives pens 15 and 0.
		s->mode0_table[v][0] = uint8_t(bit(v, 7) | bit(v, 3) << 1 | bit(v, 5) << 2 | bit(v, 1) << 3);
		s->mode0_table[v][1] = uint8_t(bit(v, 6) | bit(v, 2) << 1 | bit(v, 4) << 2 | bit(v, 0) << 3);
		for (int p = 0; p < 4; p++)
			s->mode1_table[v][p] = uint8_t(bit(v, 7 - p) | bit(v, 3 - p) << 1);
	}
	// Until a renderer is set, amstrad_cpc_update_row leaves its rows untouched.
	s->renderer = nullptr;
	s->vsync_delay = 2;
}

uint32_t amstrad_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	running_device *crtc = machine_find_device(screen->machine, "mc6845");
	if (crtc != nullptr)
		mc6845_update(crtc, bitmap, cliprect);
	return 0;
}

// Going through the state's renderer pointer lets the drawing mode differ from one row to the next
// while the CRTC keeps a single callback.
void amstrad_cpc_update_row(running_device *device, bitmap_t *bitmap, const rectangle *cliprect, uint16_t ma,
                            uint8_t ra, uint16_t y, uint8_t x_count, int8_t cursor_x, void *param)
{
	amstrad_state *s = amstrad_get_state(device->machine);
	if (s->renderer != nullptr)
		s->renderer(device, bitmap, cliprect, ma, ra, y, x_count, cursor_x, param);
}

void amstrad_cpc_update_row_mode0(running_device *device, bitmap_t *bitmap, const rectangle *, uint16_t ma,
                                  uint8_t ra, uint16_t y, uint8_t x_count, int8_t, void *)
{
	draw_row<2>(device, bitmap, ma, ra, y, x_count, cpc_address,
	            [](const amstrad_state *s, uint8_t d, int px) { return s->mode0_table[d][px]; });
}

void amstrad_cpc_update_row_mode1(running_device *device, bitmap_t *bitmap, const rectangle *, uint16_t ma,
                                  uint8_t ra, uint16_t y, uint8_t x_count, int8_t, void *)
{
	draw_row<4>(device, bitmap, ma, ra, y, x_count, cpc_address,
	            [](const amstrad_state *s, uint8_t d, int px) { return s->mode1_table[d][px]; });
}

void amstrad_cpc_update_row_mode2(running_device *device, bitmap_t *bitmap, const rectangle *, uint16_t ma,
                                  uint8_t ra, uint16_t y, uint8_t x_count, int8_t, void *)
{
	// No table is needed: bit 7 is the leftmost dot and each bit is pen 0 or 1.
	draw_row<8>(device, bitmap, ma, ra, y, x_count, cpc_address,
	            [](const amstrad_state *, uint8_t d, int px) { return (d >> (7 - px)) & 1; });
}

void amstrad_cpc_update_row_mode3(running_device *device, bitmap_t *bitmap, const rectangle *, uint16_t ma,
                                  uint8_t ra, uint16_t y, uint8_t x_count, int8_t, void *)
{
	// Pixels are as wide as in mode 0 but take the first two mode 1 entries, so only pens 0-3
	// appear and bits 5, 4, 1 and 0 have no effect: 0x33 gives 0 and 0.
	draw_row<2>(device, bitmap, ma, ra, y, x_count, cpc_address,
	            [](const amstrad_state *s, uint8_t d, int px) { return s->mode1_table[d][px]; });
}

void aleste_update_row_hires4(running_device *device, bitmap_t *bitmap, const rectangle *, uint16_t ma, uint8_t ra,
                              uint16_t y, uint8_t x_count, int8_t, void *)
{
	// While bit 3 of extend is clear the row shows the border colour and RAM is not read.
	if (!(amstrad_get_state(device->machine)->extend & 0x08))
		return draw_border(device, bitmap, y, x_count);
	draw_row<4>(device, bitmap, ma, ra, y, x_count, aleste_address,
	            [](const amstrad_state *s, uint8_t d, int px) { return s->mode1_table[d][px]; });
}

void aleste_update_row_hires16(running_device *device, bitmap_t *bitmap, const rectangle *, uint16_t ma, uint8_t ra,
                               uint16_t y, uint8_t x_count, int8_t, void *)
{
	if (!(amstrad_get_state(device->machine)->extend & 0x08))
		return draw_border(device, bitmap, y, x_count);
	draw_row<2>(device, bitmap, ma, ra, y, x_count, aleste_address,
	            [](const amstrad_state *s, uint8_t d, int px) { return s->mode0_table[d][px]; });
}

void amstrad_video_eof(running_machine *machine)
{
	amstrad_state *s = amstrad_get_state(machine);
	// The pointer test comes first, so the port is read only when there is Multiface RAM.
	if (s->multiface_ram != nullptr && (input_port_read(machine, "multiface") & 2))
		multiface_stop(machine);
}

/* ----- palettes ----- */

void amstrad_cpc_palette_init(running_machine *machine, const uint8_t *)
{
	for (uint32_t n = 0; n < 32; n++)
		palette_set_entry_color(machine->palette, n, 0xff000000u | amstrad_cpc_colours[n]);
}

void amstrad_cpc_green_palette_init(running_machine *machine, const uint8_t *)
{
	for (uint32_t n = 0; n < 32; n++)
		palette_set_entry_color(machine->palette, n, 0xff000000u | uint32_t(amstrad_cpc_greens[n]) << 8);
}

void kccomp_palette_init(running_machine *machine, const uint8_t *)
{
	// Codes 1 and 2 share a level, leaving three intensities per channel.
	static const uint8_t levels[4] = { 0x00, 0x60, 0x60, 0xff };
	const uint8_t *proms = memory_region_base(machine, "proms");
	const uint32_t size = memory_region_size(machine, "proms");
	for (uint32_t n = 0; n < 32; n++)
	{
		// A missing or short region makes every entry black. Otherwise the byte holds blue, red
		// and green from the low bits up: 0x1e gives 0xff6060.
		const uint8_t c = (proms != nullptr && size >= 0x18000 + 32) ? proms[0x18000 + n] : 0;
		const uint32_t b = levels[c & 3], r = levels[(c >> 2) & 3], g = levels[(c >> 4) & 3];
		palette_set_entry_color(machine->palette, n, 0xff000000u | r << 16 | g << 8 | b);
	}
}

void aleste_palette_init(running_machine *machine, const uint8_t *)
{
	const uint8_t *user4 = memory_region_base(machine, "user4");
	const uint32_t size = memory_region_size(machine, "user4");
	for (uint32_t n = 0; n < 32; n++)
	{
		const uint8_t c = (user4 != nullptr && size >= 0x140 + 32) ? user4[0x140 + n] : 0;
		// Red is in the low bits here, the reverse of the loop below, and two bits shifted by 6
		// reach at most 0xc0.
		const uint32_t r = (c & 3) << 6, g = ((c >> 2) & 3) << 6, b = ((c >> 4) & 3) << 6;
		palette_set_entry_color(machine->palette, n, 0xff000000u | r << 16 | g << 8 | b);
	}
	// Entries 32-95 hold all 64 colours by their own code, after the 32 read from the region: k =
	// 0x30 is entry 80, pure red at 0xc0.
	for (uint32_t k = 0; k < 64; k++)
	{
		const uint32_t r = ((k >> 4) & 3) << 6, g = ((k >> 2) & 3) << 6, b = (k & 3) << 6;
		palette_set_entry_color(machine->palette, 32 + k, 0xff000000u | r << 16 | g << 8 | b);
	}
}

void amstrad_plus_palette_init(running_machine *machine, const uint8_t *)
{
	for (uint32_t i = 0; i < 4096; i++)
	{
		// The index is the colour, with green in the top nibble, then red, then blue. Multiplying
		// by 0x11 stretches 0-15 to 0-255, so 0x0f8 becomes 0xff0088.
		const uint32_t g = ((i >> 8) & 15) * 0x11, r = ((i >> 4) & 15) * 0x11, b = (i & 15) * 0x11;
		palette_set_entry_color(machine->palette, i, 0xff000000u | r << 16 | g << 8 | b);
	}
}
