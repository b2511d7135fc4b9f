// arcadia.cpp - the Arcadia 2001's custom chip: registers, the picture built
// line by line into a private bitmap, sprites and collisions once a frame.
#include "drux/video/arcadia.h"

#include "emu/drawgfx.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/video.h"

#include <cstring>

namespace {

// One instance serves the whole program: the scanline tick, the register handlers and the screen
// update share it, and arcadia_video returns it for whatever machine is passed.
arcadia_video_state chip;

// These fill character codes 0 to 55; codes 56 to 63 are left for patterns the program writes. Bit
// 7 is the leftmost dot.
const uint8_t BUILT_IN[56][8] = {
	{ 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 }, { 0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80 },
	{ 0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01 }, { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF },
	{ 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 }, { 0x03, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03 },
	{ 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF }, { 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0 },
	{ 0xFF, 0xFF, 0x03, 0x03, 0x03, 0x03, 0x03, 0x03 }, { 0xFF, 0xFF, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0 },
	{ 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xFF, 0xFF }, { 0x03, 0x03, 0x03, 0x03, 0x03, 0x03, 0xFF, 0xFF },
	{ 0x01, 0x03, 0x07, 0x0F, 0x1F, 0x3F, 0x7F, 0xFF }, { 0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE, 0xFF },
	{ 0xFF, 0xFE, 0xFC, 0xF8, 0xF0, 0xE0, 0xC0, 0x80 }, { 0xFF, 0x7F, 0x3F, 0x1F, 0x0F, 0x07, 0x03, 0x01 },
	{ 0x00, 0x1C, 0x22, 0x26, 0x2A, 0x32, 0x22, 0x1C }, { 0x00, 0x08, 0x18, 0x08, 0x08, 0x08, 0x08, 0x1C },
	{ 0x00, 0x1C, 0x22, 0x02, 0x0C, 0x10, 0x20, 0x3E }, { 0x00, 0x3E, 0x02, 0x04, 0x0C, 0x02, 0x22, 0x1C },
	{ 0x00, 0x04, 0x0C, 0x14, 0x24, 0x3E, 0x04, 0x04 }, { 0x00, 0x3E, 0x20, 0x3C, 0x02, 0x02, 0x22, 0x1C },
	{ 0x00, 0x0C, 0x10, 0x20, 0x3C, 0x22, 0x22, 0x1C }, { 0x00, 0x7C, 0x02, 0x04, 0x08, 0x10, 0x10, 0x10 },
	{ 0x00, 0x1C, 0x22, 0x22, 0x1C, 0x22, 0x22, 0x1C }, { 0x00, 0x1C, 0x22, 0x22, 0x3E, 0x02, 0x04, 0x18 },
	{ 0x00, 0x08, 0x14, 0x22, 0x22, 0x3E, 0x22, 0x22 }, { 0x00, 0x3C, 0x22, 0x22, 0x3C, 0x22, 0x22, 0x3C },
	{ 0x00, 0x1C, 0x22, 0x20, 0x20, 0x20, 0x22, 0x1C }, { 0x00, 0x3C, 0x22, 0x22, 0x22, 0x22, 0x22, 0x3C },
	{ 0x00, 0x3E, 0x20, 0x20, 0x3C, 0x20, 0x20, 0x3E }, { 0x00, 0x3E, 0x20, 0x20, 0x3C, 0x20, 0x20, 0x20 },
	{ 0x00, 0x1E, 0x20, 0x20, 0x20, 0x26, 0x22, 0x1E }, { 0x00, 0x22, 0x22, 0x22, 0x3E, 0x22, 0x22, 0x22 },
	{ 0x00, 0x1C, 0x08, 0x08, 0x08, 0x08, 0x08, 0x1C }, { 0x00, 0x02, 0x02, 0x02, 0x02, 0x02, 0x22, 0x1C },
	{ 0x00, 0x22, 0x24, 0x28, 0x30, 0x28, 0x24, 0x22 }, { 0x00, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x3E },
	{ 0x00, 0x22, 0x36, 0x2A, 0x2A, 0x22, 0x22, 0x22 }, { 0x00, 0x22, 0x22, 0x32, 0x2A, 0x26, 0x22, 0x22 },
	{ 0x00, 0x1C, 0x22, 0x22, 0x22, 0x22, 0x22, 0x1C }, { 0x00, 0x3C, 0x22, 0x22, 0x3C, 0x20, 0x20, 0x20 },
	{ 0x00, 0x1C, 0x22, 0x22, 0x22, 0x2A, 0x24, 0x1A }, { 0x00, 0x3C, 0x22, 0x22, 0x3C, 0x28, 0x24, 0x22 },
	{ 0x00, 0x1C, 0x22, 0x20, 0x1C, 0x02, 0x22, 0x1C }, { 0x00, 0x3E, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08 },
	{ 0x00, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x1C }, { 0x00, 0x22, 0x22, 0x22, 0x22, 0x22, 0x14, 0x08 },
	{ 0x00, 0x22, 0x22, 0x22, 0x2A, 0x2A, 0x36, 0x22 }, { 0x00, 0x22, 0x22, 0x14, 0x08, 0x14, 0x22, 0x22 },
	{ 0x00, 0x22, 0x22, 0x14, 0x08, 0x08, 0x08, 0x08 }, { 0x00, 0x3E, 0x02, 0x04, 0x08, 0x10, 0x20, 0x3E },
	{ 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08 }, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x08, 0x10 },
	{ 0x00, 0x00, 0x08, 0x08, 0x3E, 0x08, 0x08, 0x00 }, { 0x00, 0x08, 0x1E, 0x28, 0x1C, 0x0A, 0x3C, 0x08 },
};

// Set index bits take primaries away from white: bit 0 removes blue, bit 1 red and bit 2 green.
// Pen 5 is therefore red and pen 7 black.
const uint32_t COLOURS[8] = { 0xffffff, 0xffff00, 0x00ffff, 0x00ff00, 0xff00ff, 0xff0000, 0x0000ff, 0x000000 };

running_machine *machine_of(address_space *space) { return space->machine; }

int height_of() { return chip.picture != nullptr ? chip.picture->height : ARCADIA_LINES; }

void background_line(int y)
{
	const uint16_t pen = chip.regs[0x1f9] & 7;
	if (chip.picture != nullptr)
	{
		uint16_t *row = bitmap_addr16(chip.picture, y, 0);
		for (int x = 0; x < chip.picture->width; x++)
			row[x] = pen;
	}
	// put_byte ORs its bits in, so a line has to be cleared here before characters are drawn on
	// it, or last frame's shapes would still collide.
	std::memset(chip.coll_bits[y], 0, sizeof(chip.coll_bits[y]));
}

// One pattern byte at (x, y): clear bits in bg, set bits in fg, and into
// the collision background.
void put_byte(int x, int y, uint8_t b, uint16_t fg, uint16_t bg, bool draw)
{
	// The collision map holds one bit per pixel, top bit leftmost, so a pattern off a byte
	// boundary spans two bytes: 0xff at x = 35 sets 0x1f in byte 4 and 0xe0 in byte 5.
	uint8_t *coll = chip.coll_bits[y];
	const int cx = x >> 3;
	if (cx < int(sizeof(chip.coll_bits[y])))
		coll[cx] |= uint8_t(b >> (x & 7));
	if (cx + 1 < int(sizeof(chip.coll_bits[y])))
		coll[cx + 1] |= uint8_t((b << (8 - (x & 7))) & 0xff);
	if (!draw || chip.picture == nullptr)
		return;
	uint16_t *row = bitmap_addr16(chip.picture, y, 0);
	const int w = chip.picture->width;
	for (int i = 0; i < 8 && x + i < w; i++)
		row[x + i] = (b & (0x80 >> i)) ? fg : bg;
}

void draw_char_row(int top, int h, const uint8_t *codes)
{
	const int height = height_of();
	// The last row may run past the picture, so the lines to clear are cut to what fits.
	const int rows = h < height - top ? h : height - top;
	for (int y = top; y < top + rows; y++)
		background_line(y);
	// This local copy lets codes switch modes part way along a row, while the next row starts
	// again from the register's setting.
	bool block = chip.block_mode;
	const uint8_t r8 = chip.regs[0x1f8], r9 = chip.regs[0x1f9];
	for (int j = 0; j < 16; j++)
	{
		const int x = 32 + chip.fine_scroll + 8 * j;
		const uint8_t code = codes[j];
		// Codes 0xc0 and 0x40 switch block graphics on and off from their own cell onwards.
		// Pattern 0 is blank in both sets, so the switching cell shows plain background.
		if ((code & 0x3f) == 0)
		{
			if (code == 0xc0)
				block = true;
			else if (code == 0x40)
				block = false;
		}
		const uint8_t *pattern = block ? chip.block_patterns[code & 0x3f] : chip.char_patterns[code & 0x3f];
		uint16_t fg, bg;
		if (chip.colour_select)
		{
			// Code bit 6 chooses the register that supplies the foreground and bit 7 the one that
			// supplies the background, independently of each other.
			fg = ((code & 0x40 ? r9 : r8) >> 3) & 7;
			bg = (code & 0x80 ? r9 : r8) & 7;
		}
		else
		{
			bg = r9 & 7;
			// The code's top two bits become foreground bits 2 and 1, and bit 3 of r9 becomes bit
			// 0. Code 0xc1 with that bit set gives pen 7.
			fg = uint16_t(((code >> 5) & 6) | ((r9 >> 3) & 1));
		}
		for (int k = 0; k < 8; k++)
		{
			const uint8_t b = pattern[k];
			if (chip.tall_rows)
			{
				// In tall rows a pattern byte covers two lines. When just the first of them fits,
				// it is entered for collisions but not drawn.
				const int y = top + 2 * k;
				if (y >= height)
					continue;
				const bool both = y + 1 < height;
				put_byte(x, y, b, fg, bg, both);
				if (both)
					put_byte(x, y + 1, b, fg, bg, true);
			}
			else if (top + k < height)
				put_byte(x, top + k, b, fg, bg, true);
		}
	}
}

void sprite_pass()
{
	// Collision flags are active low: they are set to 1 here and cleared when a hit is found, then
	// keep that result until the next pass unless the program writes to them.
	chip.regs[0x1fc] |= 0x0f;
	chip.regs[0x1fd] |= 0x3f;
	const int height = height_of();
	for (int n = 0; n < 4; n++)
	{
		const int x = chip.sprite_x[n], y = chip.sprite_y[n];
		// Sprite x is relative to pixel 32 of the picture, so -31 to 151 keeps the eight dots
		// within pixels 1 to 190.
		if (!(y > 0 && y < height - 8 && x >= -31 && x <= 151))
			continue;
		// Sprites 0 and 1 share one control register, 2 and 3 the other. The even one takes its
		// pen from bits 3 to 5 and its size from bit 7, the odd one from bits 0 to 2 and bit 6; a
		// clear size bit doubles the height.
		const uint8_t control = chip.regs[n < 2 ? 0x1fb : 0x1fa];
		const bool first = (n & 1) == 0;
		const uint16_t pen = first ? (control >> 3) & 7 : control & 7;
		const bool tall = !(control & (first ? 0x80 : 0x40));
		for (int r = 0; r < 8; r++)
		{
			// Sprite n uses the same bytes that define character 56 + n, so writing one changes
			// the other.
			const uint8_t b = chip.regs[0x180 + 8 * n + r];
			const int s = tall ? y + 2 * r : y + r;
			for (int t = 0; t < (tall ? 2 : 1); t++)
			{
				const int line = s + t;
				if (line < 0 || line >= height || chip.picture == nullptr)
					continue;
				uint16_t *row = bitmap_addr16(chip.picture, line, 0);
				for (int i = 0; i < 8; i++)
				{
					const int px = x + 32 + 7 - i;
					if ((b & (1 << i)) && px >= 0 && px < chip.picture->width)
						row[px] = pen;
				}
			}
			if ((chip.regs[0x1fc] & (1 << n)) && s >= 0 && s < height)
			{
				// Two neighbouring map bytes form a 16-bit window, and the sprite byte is shifted
				// to match it: at x = 3 the window starts at byte 4 and b moves left by 5. Bytes
				// outside the 24 of a line count as empty.
				const int cx = (x + 32) >> 3;
				const uint8_t *coll = chip.coll_bits[s];
				const int hi = cx >= 0 && cx < 24 ? coll[cx] : 0;
				const int lo = cx + 1 >= 0 && cx + 1 < 24 ? coll[cx + 1] : 0;
				if (((b << (8 - (x & 7))) & ((hi << 8) | lo)) != 0)
					chip.regs[0x1fc] &= uint8_t(~(1 << n));
			}
		}
	}
	// The position in this list is the bit cleared in register 0x1fd: sprites 1 and 3 are pair 4,
	// mask 0x10.
	static const int pairs[6][2] = { { 0, 1 }, { 0, 2 }, { 0, 3 }, { 1, 2 }, { 1, 3 }, { 2, 3 } };
	for (int k = 0; k < 6; k++)
	{
		const int i = pairs[k][0], j = pairs[k][1];
		const int xi = chip.sprite_x[i], xj = chip.sprite_x[j], yi = chip.sprite_y[i], yj = chip.sprite_y[j];
		if (!(xi + 7 >= xj && xj + 7 >= xi))
			continue;
		for (int r = 0; r < 8; r++)
		{
			const int o = yi + r - yj;
			if (o < 0 || o > 7)
				continue;
			const uint8_t a = chip.regs[0x180 + 8 * i + r], b = chip.regs[0x180 + 8 * j + o];
			// The sprite further right is shifted into the other's frame before the test: with x
			// at 10 and 13, b moves right by 3. The check above keeps the shift at 7 or less.
			const bool hit = xi <= xj ? (a & (b >> (xj - xi))) != 0 : (b & (a >> (xi - xj))) != 0;
			if (hit)
			{
				chip.regs[0x1fd] &= uint8_t(~(1 << k));
				break;
			}
		}
	}
}

uint8_t axis(running_machine *machine, bool second)
{
	const uint32_t joy = input_port_read(machine, "joysticks") >> (second ? 4 : 0);
	const uint8_t centre = second ? 0x80 : 0x6f;
	// axis_select decides which pair of switch bits is read. If both bits of a pair are set, the
	// one tested first wins.
	if (chip.axis_select)
		return (joy & 2) ? 0xff : (joy & 1) ? 0x00 : centre;
	return (joy & 8) ? 0x00 : (joy & 4) ? 0xff : centre;
}

} // namespace

arcadia_video_state &arcadia_video(running_machine *) { return chip; }

void arcadia_build_palette(running_machine *machine, const uint8_t *)
{
	colortable_t *table = colortable_alloc(machine, 8);
	machine->colortable = table;
	for (uint32_t c = 0; c < 8; c++)
		colortable_palette_set_color(table, c, 0xff000000u | COLOURS[c]);
	// Entries 0 to 7 map straight to the colours, because the picture stores pens 0 to 7 directly.
	for (uint32_t c = 0; c < 8; c++)
		colortable_entry_set_value(table, c, uint16_t(c));
	for (uint32_t i = 0; i < 64; i++)
	{
		// The further entries list the 64 colour pairs, two per pair: i = 29 puts colours 3 and 5
		// in entries 66 and 67.
		colortable_entry_set_value(table, 8 + 2 * i, uint16_t(i >> 3));
		colortable_entry_set_value(table, 9 + 2 * i, uint16_t(i & 7));
	}
}

void arcadia_init_video(running_machine *machine)
{
	// This clears the whole state, so it has to come before the pattern tables and the picture are
	// set up.
	std::memset(&chip, 0, sizeof(chip));
	std::memcpy(chip.char_patterns, BUILT_IN, sizeof(BUILT_IN));
	for (int i = 0; i < 64; i++)
		for (int r = 0; r < 8; r++)
		{
			// A block pattern is a 2 x 3 grid: the low three index bits fill the top four lines
			// and the high three the bottom four, in columns 3, 3 and 2 dots wide. Index 10 gives
			// 0x1c above and 0x03 below.
			const int bits = r < 4 ? i : i >> 3;
			chip.block_patterns[i][r] = uint8_t((bits & 4 ? 0xe0 : 0) | (bits & 2 ? 0x1c : 0) | (bits & 1 ? 0x03 : 0));
		}
	running_device *screen = machine->primary_screen;
	int width = video_screen_get_width(screen), height = video_screen_get_height(screen);
	// The collision map has fixed dimensions and is indexed by picture line, so the picture must
	// not exceed them.
	if (width > ARCADIA_WIDTH)
		width = ARCADIA_WIDTH;
	if (height > ARCADIA_LINES)
		height = ARCADIA_LINES;
	chip.picture = resource_pool_alloc<bitmap_t>(machine, __FILE__, __LINE__, width, height, BITMAP_FORMAT_INDEXED16);
	bitmap_fill_rect(chip.picture, nullptr, 0);
}

void arcadia_scanline_tick(running_device *)
{
	// A write to 0x1f9 sets the delay to 10. Ten ticks count it down and the eleventh takes over
	// the new axis bit, so the old axis can still be read for a while.
	if (chip.axis_delay <= 0)
		chip.axis_select = chip.regs[0x1f9] & 0x40;
	else
		chip.axis_delay--;
	chip.scanline = (chip.scanline + 1) % ARCADIA_LINES;
	const int line = chip.scanline;
	if (line >= height_of())
	{
		// A picture shorter than 262 lines leaves through this branch at the end of the frame, so
		// the sprite pass is needed here as well as at the bottom.
		if (line == ARCADIA_LINES - 1)
			sprite_pass();
		return;
	}
	if (line < chip.first_line)
		background_line(line);
	else
	{
		const int h = chip.tall_rows ? 16 : 8;
		const int r = (line - chip.first_line) / h;
		const bool first = (line - chip.first_line) % h == 0;
		const int top = chip.first_line + r * h;
		chip.char_row = r;
		if (r <= 12)
		{
			if (first)
				draw_char_row(top, h, &chip.regs[16 * r]);
		}
		else if (r <= 25 && chip.rows26)
		{
			// The second 13 rows take their codes from 0x200 on, and the row number the program
			// reads starts again from 0.
			if (first)
				draw_char_row(top, h, &chip.regs[0x200 + 16 * (r - 13)]);
			chip.char_row = r - 13;
		}
		else
		{
			chip.char_row = 13;
			background_line(line);
		}
	}
	if (line == ARCADIA_LINES - 1)
		sprite_pass();
}

uint32_t arcadia_screen_update(running_device *, bitmap_t *bitmap, const rectangle *cliprect)
{
	// The picture holds the lines drawn so far this frame above those of the last one, whose
	// sprites stay until their lines are redrawn.
	if (chip.picture != nullptr)
		bitmap_copy_flip_scroll(bitmap, chip.picture, 0, 0, 0, 0, cliprect);
	return 0;
}

uint8_t arcadia_video_r(address_space *space, offs_t offset)
{
	// Addresses repeat every 0x400 bytes, which also keeps the index inside regs.
	offset &= 0x3ff;
	running_machine *machine = machine_of(space);
	static const char *const ports[8] = { "controller1_col1", "controller1_col2", "controller1_col3",
		                                  "controller1_extra", "controller2_col1", "controller2_col2",
		                                  "controller2_col3", "controller2_extra" };
	switch (offset)
	{
		// char_row is at most 13, so it fits the low nibble: 0xfd means the beam is below the text
		// rows.
		case 0x0ff: return uint8_t(0xf0 | chip.char_row);
		case 0x100: case 0x101: case 0x102: case 0x103:
		case 0x104: case 0x105: case 0x106: case 0x107:
			return uint8_t(input_port_read(machine, ports[offset - 0x100]));
		case 0x108: return uint8_t(input_port_read(machine, "panel"));
		case 0x1fe: return axis(machine, true);
		case 0x1ff: return axis(machine, false);
		default: return chip.regs[offset];
	}
}

void arcadia_video_w(address_space *space, offs_t offset, uint8_t data)
{
	offset &= 0x3ff;
	// The raw byte is kept for every address before any side effect, since drawing and the sprite
	// pass read many settings straight from regs.
	chip.regs[offset] = data;
	if (offset >= 0x0f0 && offset <= 0x0f7)
	{
		const int n = (offset >> 1) & 3;
		if (offset & 1)
			chip.sprite_x[n] = int(data) - 43;
		else
			chip.sprite_y[n] = 256 - int(data);
		return;
	}
	if (offset >= 0x180 && offset <= 0x1bf)
	{
		chip.char_patterns[56 + ((offset >> 3) & 7)][offset & 7] = data;
		return;
	}
	switch (offset)
	{
		case 0x0fc: chip.first_line = 255 - data; break;
		case 0x0fd:
			chip.colour_select = (data & 0x80) != 0;
			// The register is shared: bit 7 selects the colour scheme while the full byte also
			// goes to the sound device, if there is one.
			if (running_device *custom = machine_find_device(machine_of(space), "custom"))
				arcadia_sound_reg_w(custom, 1, data);
			break;
		case 0x0fe:
			chip.fine_scroll = data >> 5;
			if (running_device *custom = machine_find_device(machine_of(space), "custom"))
				arcadia_sound_reg_w(custom, 2, data);
			break;
		case 0x1f8:
			chip.block_mode = (data & 0x80) != 0;
			chip.rows26 = (data & 0x40) != 0;
			break;
		case 0x1f9:
			chip.tall_rows = !(data & 0x80);
			chip.axis_delay = 10;
			break;
	}
}
