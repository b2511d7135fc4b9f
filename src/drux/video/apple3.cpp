// apple3.cpp - the Apple /// picture, 560 x 192 from RAM: 40- and 80-column
// text in a character set the program loads, and four graphics modes
// through a table of line addresses.
#include "drux/drivers/apple3.h"

#include "emu/respool.h"

#include <utility>

namespace {

// The rows are interleaved in three groups of eight: row r starts at 0x400 + (r % 8) * 0x80 + (r /
// 8) * 0x28, which puts row 9 at 0x4a8.
const uint16_t text_rows[24] = { 0x400, 0x480, 0x500, 0x580, 0x600, 0x680, 0x700, 0x780,
	                             0x428, 0x4a8, 0x528, 0x5a8, 0x628, 0x6a8, 0x728, 0x7a8,
	                             0x450, 0x4d0, 0x550, 0x5d0, 0x650, 0x6d0, 0x750, 0x7d0 };
// Each address is 0x78 into a 0x80-byte block, just past the three 40-byte text rows there, so
// glyph data loaded through it doesn't show as text.
const uint16_t charset_sources[8] = { 0x478, 0x4f8, 0x578, 0x5f8, 0x678, 0x6f8, 0x778, 0x7f8 };

const uint8_t reversed_nibble[16] = { 0x0, 0x8, 0x4, 0xc, 0x2, 0xa, 0x6, 0xe, 0x1, 0x9, 0x5, 0xd, 0x3, 0xb, 0x7, 0xf };

const int HEIGHT = 192;

uint8_t system_byte(running_machine *machine, offs_t offset)
{
	return *apple3_bankaddr(machine, 0xffff, offset);
}

void text40(running_machine *machine, apple3_state *s, bitmap_t *bitmap)
{
	const bool page = (s->softswitches & 0x04) != 0;
	const bool coloured = (s->softswitches & 0x01) != 0;
	for (int r = 0; r < 24; r++)
		for (int c = 0; c < 40; c++)
		{
			const offs_t at = text_rows[r] + c;
			// The page bit swaps the roles of the two areas: characters come from one and colours
			// from the other.
			const uint8_t ch = system_byte(machine, at + (page ? 0x400 : 0));
			int fg = 12, bg = 0;
			if (coloured)
			{
				const uint8_t colour = system_byte(machine, at + (page ? 0 : 0x400));
				fg = colour >> 4;
				bg = colour & 0x0f;
			}
			// A clear top bit means inverse, in colour too: colour byte 0x2f gives pen 2 on 15, or
			// 15 on 2 when inverted.
			if (!(ch & 0x80))
				std::swap(fg, bg);
			const uint8_t *glyph = s->char_mem + (ch & 0x7f) * 8;
			for (int line = 0; line < 8; line++)
			{
				uint16_t *dest = bitmap_addr16(bitmap, r * 8 + line, c * 14);
				// Bit 0 is the leftmost dot. Seven dots, doubled, make a cell 14 wide, and 40
				// cells fill the 560.
				for (int d = 0; d < 7; d++)
					dest[2 * d] = dest[2 * d + 1] = uint16_t((glyph[line] >> d) & 1 ? fg : bg);
			}
		}
}

void text80(running_machine *machine, apple3_state *s, bitmap_t *bitmap)
{
	for (int r = 0; r < 24; r++)
		for (int c = 0; c < 40; c++)
			for (int half = 0; half < 2; half++)
			{
				// Even columns come from the area at 0x400 and odd ones from 0x800, so both are on
				// screen at once and the page bit has no part here.
				const uint8_t ch = system_byte(machine, text_rows[r] + c + (half ? 0x400 : 0));
				const int set = (ch & 0x80) ? 12 : 0, clear = (ch & 0x80) ? 0 : 12;
				const uint8_t *glyph = s->char_mem + (ch & 0x7f) * 8;
				for (int line = 0; line < 8; line++)
				{
					uint16_t *dest = bitmap_addr16(bitmap, r * 8 + line, c * 14 + half * 7);
					for (int d = 0; d < 7; d++)
						dest[d] = uint16_t((glyph[line] >> d) & 1 ? set : clear);
				}
			}
}

void graphics_line(apple3_state *s, int mode, int y, uint16_t *dest)
{
	const bool page = (s->softswitches & 0x04) != 0;
	const uint8_t *ram = s->ram;
	// Map entries run from 0x2000 to 0x3fd0, so taking 0x2000 off below cannot wrap under zero.
	const uint32_t l = s->hgr_map[y];
	switch (mode)
	{
	case 8:
	{
		const uint8_t *bits = ram + (page ? l : l - 0x2000);
		for (int x = 0; x < 40; x++)
			for (int d = 0; d < 7; d++)
				dest[14 * x + 2 * d] = dest[14 * x + 2 * d + 1] = (bits[x] >> d) & 1 ? 15 : 0;
		break;
	}
	case 9:
	{
		const uint8_t *bits = ram + (page ? l : l - 0x2000);
		const uint8_t *colours = ram + (page ? l - 0x2000 : l);
		for (int x = 0; x < 40; x++)
		{
			// The colour nibbles are stored with their bits mirrored: 0x1f gives pen 8 for set
			// dots and 15 for clear ones.
			const uint16_t f = reversed_nibble[colours[x] >> 4], g = reversed_nibble[colours[x] & 0x0f];
			for (int d = 0; d < 7; d++)
				dest[14 * x + 2 * d] = dest[14 * x + 2 * d + 1] = (bits[x] >> d) & 1 ? f : g;
		}
		break;
	}
	case 10:
	{
		const uint8_t *a = ram + (page ? l : l - 0x2000);
		const uint8_t *b = ram + (page ? l + 0x2000 : l);
		for (int x = 0; x < 40; x++)
			for (int d = 0; d < 7; d++)
			{
				// The two buffers supply alternate dots, a the even and b the odd ones, for 560
				// separate dots.
				dest[14 * x + 2 * d] = (a[x] >> d) & 1 ? 15 : 0;
				dest[14 * x + 2 * d + 1] = (b[x] >> d) & 1 ? 15 : 0;
			}
		break;
	}
	default:   // 11
	{
		const uint8_t *lo = ram + (l - 0x2000) + (page ? 1 : 0);
		const uint8_t *hi = ram + l + (page ? 1 : 0);
		for (int x = 0; x < 40; x += 2)
		{
			// Four bytes give 7 bits each, lowest first, making 28 bits or seven 4-bit pens. Pen 1
			// straddles two bytes: three bits from lo[x] and its top bit from hi[x]. Each pen is 4
			// dots wide, so a pair of columns fills 28.
			const uint32_t v = uint32_t(lo[x] & 0x7f) | uint32_t(hi[x] & 0x7f) << 7 | uint32_t(lo[x + 1] & 0x7f) << 14 |
			                   uint32_t(hi[x + 1] & 0x7f) << 21;
			for (int pen = 0; pen < 7; pen++)
			{
				const uint16_t colour = uint16_t((v >> (4 * pen)) & 0x0f);
				uint16_t *p = dest + 14 * x + 4 * pen;
				p[0] = p[1] = p[2] = p[3] = colour;
			}
		}
		break;
	}
	}
}

} // anonymous namespace

void apple3_load_charset(running_machine *machine)
{
	apple3_state *s = apple3_get_state(machine);
	address_space *space = device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM);
	for (int i = 0; i < 8; i++)
	{
		const offs_t a = charset_sources[i];
		for (int j = 0; j < 4; j++)
		{
			// The byte 0x400 above a glyph byte names its character. A run's first four bytes go
			// to an even glyph row and its last four to the odd row after it: for i = 2 and code
			// 0x41 they land at 0x20c and 0x20d, rows 4 and 5.
			int code = memory_read_byte_8le(space, a + 0x400 + j) & 0x7f;
			s->char_mem[(code * 4 + (i & 3)) * 2] = memory_read_byte_8le(space, a + j);
			code = memory_read_byte_8le(space, a + 0x404 + j) & 0x7f;
			s->char_mem[(code * 4 + (i & 3)) * 2 + 1] = memory_read_byte_8le(space, a + 4 + j);
		}
	}
}

void apple3_video_start(running_machine *machine)
{
	apple3_state *s = apple3_get_state(machine);
	s->char_mem = resource_pool_alloc_array_clear<uint8_t>(machine, 0x800, __FILE__, __LINE__);
	s->hgr_map = resource_pool_alloc_array_clear<uint16_t>(machine, HEIGHT, __FILE__, __LINE__);
	for (int r = 0; r < 24; r++)
		for (int line = 0; line < 8; line++)
			s->hgr_map[r * 8 + line] = uint16_t(text_rows[r] + 0x1c00 + line * 0x400);
}

uint32_t apple3_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	running_machine *machine = screen->machine;
	apple3_state *s = apple3_get_state(machine);
	// The mask drops bit 0x04, the page bit, so modes 4 to 7 cannot occur and graphics_line gets 8
	// to 11.
	const int mode = s->softswitches & 0x0b;
	if (mode < 2)
		text40(machine, s, bitmap);
	else if (mode < 4)
		text80(machine, s, bitmap);
	else if (mode >= 8)
		for (int y = 0; y < HEIGHT; y++)
			graphics_line(s, mode, y, bitmap_addr16(bitmap, y, 0));
	return 0;
}
