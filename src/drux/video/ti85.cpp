// ti85.cpp - the calculators' LCD: the controller of the TI-82/83 family on
// ports 10h/11h, the six-frame persistence and the contrast palette.
#include "drux/drivers/ti85.h"

#include "emu/emupal.h"
#include "emu/video.h"

#include <cstring>

namespace {

// Models the LCD memory and turns six successive frames into shades. Commands set the position,
// word size, direction and contrast; the data port reads or writes lcd_ram and then moves by step.
// While the display is on, each update takes a snapshot of lcd_ram or program memory into a ring
// of six, and a pixel's pen counts the frames in which it was set. ti85_palette_init must run
// before drawing, as it sets the sizes and allocates the ring.
constexpr int LCD_BYTES = 768, ROW_BYTES = 12, FRAMES = 6;

// the lightest and darkest pens of contrast 0, 12 and 31
constexpr int PAPER[3] = { 174, 205, 176 }, DARK0[3] = { 152, 181, 167 }, INK[3] = { 83, 111, 138 },
              DARK31[3] = { 87, 116, 140 };

// a byte of the controller RAM by row and byte column; 0 outside it
uint8_t lcd_get(const ti8x_calc_state *s, int row, int b)
{
	// Positions may lie outside the RAM: 8-bit columns 12-15 read as 0, and lcd_put drops writes
	// to them.
	return (row >= 0 && row < 64 && b >= 0 && b < ROW_BYTES) ? s->lcd_ram[row * ROW_BYTES + b] : 0;
}

void lcd_put(ti8x_calc_state *s, int row, int b, uint8_t v)
{
	if (row >= 0 && row < 64 && b >= 0 && b < ROW_BYTES)
		s->lcd_ram[row * ROW_BYTES + b] = v;
}

void step(ti8x_calc_state *s)
{
	switch (s->lcd_mode)
	{
		case 4: s->lcd_row--; break;
		case 5: s->lcd_row++; break;
		case 6: s->lcd_column--; break;
		case 7: s->lcd_column++; break;
		default: break;
	}
	// The masks make moves wrap: row 63 steps to 0, and column 0 steps back to 15.
	s->lcd_column &= 0x0f;
	s->lcd_row &= 0x3f;
}

void command(ti8x_calc_state *s, uint8_t v, bool plus)
{
	// Codes 2 and 3 and the start of the contrast range depend on plus; a code matching no range
	// is ignored.
	if (v <= 1)
		s->lcd_word8 = v;
	else if (plus && (v == 2 || v == 3))
		s->lcd_enabled = uint8_t(v - 2);
	else if (v >= 4 && v <= 7)
		s->lcd_mode = v;
	else if (v >= 0x20 && v <= 0x30)
		s->lcd_column = v - 0x20;
	else if (v >= 0x40 && v <= 0x7f)
		s->lcd_z = uint8_t(v - 0x40);
	else if (v >= 0x80 && v <= 0xbf)
		s->lcd_row = v - 0x80;
	else if (!plus && v >= 0xd8)
		s->contrast = uint8_t(v - 0xd8);
	else if (plus && v >= 0xc8)
		s->contrast = uint8_t(v - 0xc8);
}

void fill_history_frame(ti8x_calc_state *s, uint8_t *frame, bool controller)
{
	if (controller)
	{
		std::memcpy(frame, s->lcd_ram, LCD_BYTES);
		return;
	}
	// The frame starts on a 256-byte boundary from 0xc000 up: lcd_base 0x3c gives 0xfc00.
	const offs_t base = offs_t(((s->lcd_base & 0x3f) | 0xc0) << 8);
	const int size = s->bytes_per_row * s->rows;
	for (int i = 0; i < size; i++)
		frame[i] = memory_read_byte_8le(s->program, base + offs_t(i));
}

uint32_t update(running_device *screen, bitmap_t *bitmap, bool controller)
{
	ti8x_calc_state *s = ti8x_state(screen->machine);
	const int size = s->bytes_per_row * s->rows;
	const uint16_t base = uint16_t((s->contrast & 0x1f) * 7);
	if (!s->lcd_enabled || !s->power || s->history == nullptr)
	{
		for (int y = 0; y < s->rows; y++)
		{
			uint16_t *row = static_cast<uint16_t *>(bitmap->base) + intptr_t(y) * bitmap->rowpixels;
			for (int x = 0; x < s->bytes_per_row * 8; x++)
				row[x] = uint16_t(base + 6);
		}
		return 0;
	}
	// the ring's oldest frame becomes the newest
	s->newest = (s->newest + 1) % FRAMES;
	fill_history_frame(s, s->history + s->newest * size, controller);
	const uint8_t *f[FRAMES];
	// f[0] is the oldest frame and f[5] the one just taken.
	for (int k = 0; k < FRAMES; k++)
		f[k] = s->history + ((s->newest + 1 + k) % FRAMES) * size;
	for (int y = 0; y < s->rows; y++)
	{
		uint16_t *row = static_cast<uint16_t *>(bitmap->base) + intptr_t(y) * bitmap->rowpixels;
		for (int c = 0; c < s->bytes_per_row; c++)
		{
			const int i = y * s->bytes_per_row + c;
			const uint8_t b0 = f[0][i], b1 = f[1][i], b2 = f[2][i], b3 = f[3][i], b4 = f[4][i], b5 = f[5][i];
			for (int bit = 0; bit < 8; bit++)
			{
				const int m = 0x80 >> bit;
				// At contrast 12 the base is 84; a pixel set in three of the six frames gets pen
				// 87.
				row[c * 8 + bit] = uint16_t(base + !!(b0 & m) + !!(b1 & m) + !!(b2 & m) + !!(b3 & m) + !!(b4 & m)
				                            + !!(b5 & m));
			}
		}
	}
	return 0;
}

} // namespace

uint32_t ti85_palette_rgb(int pen)
{
	const int level = pen / 7, shade = pen % 7;
	int light[3], dark[3];
	for (int c = 0; c < 3; c++)
	{
		// Up to level 12 only the dark end moves, after it only the light end, and both formulas
		// agree at 12. At level 6 the dark red is (152 * 12 - 69 * 6) / 12 = 117.
		if (level <= 12)
		{
			light[c] = PAPER[c];
			dark[c] = (DARK0[c] * 12 - (DARK0[c] - INK[c]) * level) / 12;
		}
		else
		{
			light[c] = (PAPER[c] * 19 - (PAPER[c] - DARK31[c]) * (level - 12)) / 19;
			dark[c] = INK[c];
		}
	}
	uint32_t rgb = 0;
	for (int c = 0; c < 3; c++)
		rgb = (rgb << 8) | uint32_t((light[c] * (6 - shade) + dark[c] * shade) / 6);
	return rgb;
}

uint8_t ti82_port_0010_r(address_space *, offs_t) { return 0; }
void ti82_port_0010_w(address_space *space, offs_t, uint8_t data) { command(ti8x_state(space->machine), data, false); }
void ti83p_port_0010_w(address_space *space, offs_t, uint8_t data) { command(ti8x_state(space->machine), data, true); }

void ti82_port_0011_w(address_space *space, offs_t, uint8_t data)
{
	ti8x_calc_state *s = ti8x_state(space->machine);
	if (s->lcd_word8)
		lcd_put(s, s->lcd_row, s->lcd_column, data);
	else
	{
		// Column 1 starts at bit 6: two of its six bits go into byte 0 and four into byte 1. The
		// shift is 0, 2, 4 or 6, and only 4 and 6 spill over. The masks keep neighbouring columns
		// intact.
		const int b = (s->lcd_column * 6) >> 3, sh = (s->lcd_column * 6) & 7;
		const uint8_t v = uint8_t(data << 2);
		lcd_put(s, s->lcd_row, b, uint8_t((lcd_get(s, s->lcd_row, b) & ~(0xfc >> sh)) | (v >> sh)));
		if (sh > 2)
			lcd_put(s, s->lcd_row, b + 1,
			        uint8_t((lcd_get(s, s->lcd_row, b + 1) & ~(0xfc << (8 - sh))) | (v << (8 - sh))));
	}
	step(s);
}

uint8_t ti82_port_0011_r(address_space *space, offs_t)
{
	ti8x_calc_state *s = ti8x_state(space->machine);
	int row = s->lcd_row, column = s->lcd_column;
	// A read returns the cell one step behind the position, so the first read after setting a
	// position gives the cell before it. With mode 5 and row 5 it returns row 4 and moves on to
	// row 6.
	switch (s->lcd_mode)
	{
		case 4: row++; break;
		case 5: row--; break;
		case 6: column++; break;
		case 7: column--; break;
		default: break;
	}
	uint8_t data;
	if (s->lcd_word8)
		data = column >= 0 && column < ROW_BYTES ? lcd_get(s, row, column) : 0;
	else if (column < 0)
		data = 0;
	else
	{
		const int b = (column * 6) >> 3, sh = (column * 6) & 7;
		// Joins two bytes and brings the column's six bits down to bits 5-0; for column 1 the
		// shift is 4.
		data = uint8_t(((lcd_get(s, row, b) << 8) | lcd_get(s, row, b + 1)) >> (10 - sh));
	}
	step(s);
	return data;
}

void ti85_palette_init(running_machine *machine, const uint8_t *)
{
	ti8x_calc_state *s = ti8x_state(machine);
	// 32 contrast levels of 7 shades make 224 pens.
	colortable_t *table = colortable_alloc(machine, 224);
	machine->colortable = table;
	for (int i = 0; i < 224; i++)
	{
		colortable_palette_set_color(table, uint32_t(i), 0xff000000u | ti85_palette_rgb(i));
		colortable_entry_set_value(table, uint32_t(i), uint16_t(i));
	}
	const char *name = machine->gamedrv->name;
	const bool wide = std::strncmp(name, "ti85", 4) == 0 || std::strncmp(name, "ti86", 4) == 0;
	s->bytes_per_row = wide ? 16 : 12;
	s->rows = 64;
	s->history = resource_pool_alloc_array_clear<uint8_t>(machine, uint32_t(s->bytes_per_row * s->rows * FRAMES),
	                                                      __FILE__, __LINE__);
	// The first update then writes slot 0.
	s->newest = FRAMES - 1;
}

void ti85_video_start(running_machine *) {}

uint32_t ti85_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	return update(screen, bitmap, false);
}

uint32_t ti82_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	return update(screen, bitmap, true);
}
