// tms3556.cpp - the Texas Instruments TMS3556 video display processor.
#include "drux/video/tms3556.h"

#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/video.h"
#include "emu/video/generic.h"
#include "lib/util/palette.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr int VRAM_BYTES = 0x10000, TOTAL_LINES = 313, COLUMNS = 40, ROW_PIXELS = 672;
enum { MODE_OFF = 0, MODE_TEXT, MODE_BITMAP, MODE_MIXED };

struct tms3556_state
{
	uint8_t *vram;
	int      vram_size;
	uint8_t  control[8];
	uint16_t address[8];   // address[1] is also the read pointer
	// Kept apart from address[1], so reads and writes advance separately.
	uint16_t write_ptr;
	int      reg_ptr;
	// What the next register write means: 0 a register number, 1 its value, 2 the second step of
	// an address load, 3 the closing byte.
	int      phase;
	// Set when control register 2 is written; the next video-memory access then reloads write_ptr.
	int      reload;
	int      scanline;
	int      blink_count, blink;
	int      bg_color;
	// Bytes of the table at address[2] used up so far in this frame.
	int      name_offset;
	// Counts down from 9 to 0 within a character row, so 0 is the bottom line.
	int      char_line;
	int      bitmap_line;
	// Per column, nonzero when the next double-height cell is to show its lower half.
	int      dbl_h_phase[COLUMNS];
	int      double_width_half;
};

tms3556_state vdp;

// Addresses wrap at 64 KB, and reads before tms3556_init give 0xFF.
uint8_t vram_at(uint32_t a)
{
	return vdp.vram != nullptr ? vdp.vram[a & 0xffff] : 0xff;
}

uint16_t cr_pointer()
{
	return uint16_t(vdp.control[1] | (vdp.control[2] << 8));
}

uint16_t *row(running_machine *machine, int y)
{
	bitmap_t *bitmap = machine->generic.tmpbitmap;
	if (bitmap == nullptr || y < 0 || y >= bitmap->height)
		return nullptr;
	return bitmap_addr16(bitmap, y, 0);
}

// Pixels x0..x1 (inclusive) of a row, clipped to the bitmap's width.
void span(running_machine *machine, uint16_t *line, int x0, int x1, int colour)
{
	const int width = machine->generic.tmpbitmap->width;
	for (int x = x0; x <= x1 && x < width; x++)
		line[x] = uint16_t(colour);
}

void put(running_machine *machine, uint16_t *line, int x, int count, int colour)
{
	span(machine, line, x, x + count - 1, colour);
}

void border_line(running_machine *machine, uint16_t *line)
{
	span(machine, line, 0, 336, vdp.bg_color);
}

// A row is a 9-pixel margin, 40 cells of 16 pixels (x = 9 to 648) and a right margin. Each cell
// takes two bytes, attributes first and then the character code.
void text_line(running_machine *machine, uint16_t *line)
{
	const int k = vdp.char_line;
	const uint32_t base = vdp.address[2] + uint32_t(vdp.name_offset);
	span(machine, line, 0, 8, vdp.bg_color);
	int x = 9;
	bool second_half = false;
	for (int col = 0; col < COLUMNS; col++, x += 16)
	{
		const uint8_t a = vram_at(base + 2 * col), c = vram_at(base + 2 * col + 1);
		// The two table bits are stored in reverse weight: attribute 0x10 gives t = 1 and 0x08
		// gives t = 2.
		const int t = ((a >> 4) & 1) + 2 * ((a >> 3) & 1);
		const uint32_t table = vdp.address[3 + t];
		int fg = a >> 5, bg;
		bool dbl_h = false, dbl_w = false;
		// For these tables the low attribute bits mean inverse, double width and double height;
		// otherwise they are the background colour.
		if (t < 2 || (t == 3 && !(vdp.control[7] & 0x08)))
		{
			bg = vdp.bg_color;
			if (a & 0x04)
				std::swap(fg, bg);
			dbl_h = a & 1;
			dbl_w = (a >> 1) & 1;
		}
		else
			bg = a & 7;
		// Code bit 7 marks a blinking character, hidden by drawing it in its own background.
		if ((c & 0x80) && vdp.blink)
			fg = bg;
		uint8_t p;
		if (!dbl_h)
		{
			// A table holds one pattern line for 128 characters, then the next line, hence the
			// step of 128. A normal cell clears the phase, so a double-height cell below it starts
			// with its upper half.
			p = vram_at(table + (c & 0x7f) + 128u * uint32_t(k));
			if (k == 0)
				vdp.dbl_h_phase[col] = 0;
		}
		else
		{
			const int h = k >> 1;
			p = vram_at(table + 128u * uint32_t(vdp.dbl_h_phase[col] ? h : h + 5) + (c & 0x7f));
			if (k == 0)
				vdp.dbl_h_phase[col] = !vdp.dbl_h_phase[col];
		}
		if (!dbl_w)
		{
			second_half = false;
			for (int b = 0; b < 8; b++)
				put(machine, line, x + 2 * b, 2, ((p >> (7 - b)) & 1) ? fg : bg);
		}
		else
		{
			// the first of two double-width cells shows the high nibble, the second its own low one
			const uint8_t nibble = second_half ? uint8_t(p << 4) : p;
			for (int b = 0; b < 4; b++)
				put(machine, line, x + 4 * b, 4, ((nibble >> (7 - b)) & 1) ? fg : bg);
			second_half = !second_half;
		}
	}
	span(machine, line, 649, 657, vdp.bg_color);
	// The offset moves past the 40 two-byte cells only after the bottom line, since the ten lines
	// of a row reread the same cells.
	if (k == 0)
		vdp.name_offset += 80;
}

// Every eight dots take three bytes, one per colour bit, so a line uses 120 bytes. With closing
// set, two more follow and the first gives the background from here on.
void bitmap_line(running_machine *machine, uint16_t *line, bool closing)
{
	span(machine, line, 0, 8, vdp.bg_color);
	// the whole row fits in any bitmap but a narrow one: no clipping per dot
	const bool fits = machine->generic.tmpbitmap->width > 9 + 16 * COLUMNS;
	int x = 9;
	for (int g = 0; g < COLUMNS; g++)
	{
		const uint32_t a = vdp.address[2] + uint32_t(vdp.name_offset);
		const uint8_t b0 = vram_at(a), b1 = vram_at(a + 1), b2 = vram_at(a + 2);
		vdp.name_offset += 3;
		for (int bit = 7; bit >= 0; bit--, x += 2)
		{
			// The first byte weighs 4, the second 2 and the third 1: bits 1, 0, 1 give colour 5.
			const uint16_t colour = uint16_t((((b0 >> bit) & 1) << 2) | (((b1 >> bit) & 1) << 1) | ((b2 >> bit) & 1));
			if (fits)
				line[x] = line[x + 1] = colour;
			else
				put(machine, line, x, 2, colour);
		}
	}
	span(machine, line, 649, 657, vdp.bg_color);
	if (closing)
	{
		vdp.bg_color = vram_at(vdp.address[2] + uint32_t(vdp.name_offset)) >> 5;
		vdp.name_offset += 2;
	}
}

void render_line(running_machine *machine, uint16_t *line, int c)
{
	if (c == 0 || c == 251)
	{
		border_line(machine, line);
		return;
	}
	switch (vdp.control[6] >> 6)
	{
		case MODE_OFF:
			border_line(machine, line);
			break;
		case MODE_TEXT:
			vdp.char_line = vdp.char_line == 0 ? 9 : vdp.char_line - 1;
			text_line(machine, line);
			break;
		case MODE_BITMAP:
			bitmap_line(machine, line, true);
			break;
		default:
			if (!vdp.bitmap_line)
			{
				vdp.char_line = vdp.char_line == 0 ? 9 : vdp.char_line - 1;
				text_line(machine, line);
				// Control bytes follow a complete character row, so nothing is fetched until its
				// bottom line is drawn.
				if (vdp.char_line != 0)
					break;
			}
			else
				bitmap_line(machine, line, false);
			{
				// These two bytes choose what comes next: 0x50 gives background 2 and, through bit
				// 4, a bitmap line.
				const uint8_t next = vram_at(vdp.address[2] + uint32_t(vdp.name_offset));
				vdp.bg_color = next >> 5;
				vdp.bitmap_line = (next >> 4) & 1;
				vdp.name_offset += 2;
			}
			break;
	}
}

// A drawn row then moves one pixel to the right within its 672 pixels: pixel
// x takes pixel x - 1, pixel 0 keeps its colour and the last drops off.
void draw_line(running_machine *machine, int c)
{
	uint16_t *line = row(machine, c);
	if (line == nullptr)
		return;
	render_line(machine, line, c);
	const int width = std::min(machine->generic.tmpbitmap->width, ROW_PIXELS);
	// Source and target overlap, so this has to be memmove.
	if (width > 1)
		std::memmove(line + 1, line, size_t(width - 1) * sizeof(*line));
}

} // anonymous namespace

uint8_t tms3556_reg_r(address_space *, offs_t)
{
	if (vdp.reg_ptr < 8)
	{
		// Reading a control register also ends a half-finished write sequence.
		vdp.phase = 0;
		return vdp.control[vdp.reg_ptr];
	}
	return 0;
}

// Address registers load from control bytes 1 and 2. With 0x34 and 0x12 there, writing 10 selects
// address[2], the next two bytes, whatever their value, copy the low and then the high half and
// add 1, giving 0x1235. A zero then closes the sequence.
void tms3556_reg_w(address_space *, offs_t, uint8_t data)
{
	if (vdp.phase == 3)
	{
		if (data == 0)
		{
			vdp.phase = 0;
			return;
		}
		vdp.phase = 0;   // a non-zero byte selects a register
	}
	switch (vdp.phase)
	{
		case 0:
			vdp.reg_ptr = data & 0x0f;
			vdp.phase = 1;
			break;
		case 1:
			if (vdp.reg_ptr < 8)
			{
				vdp.control[vdp.reg_ptr] = data;
				vdp.phase = 0;
				if (vdp.reg_ptr == 2)
					vdp.reload = 1;
			}
			else if (vdp.reg_ptr == 9)
			{
				// Register 9 sets the read pointer in a single step and cancels the pending
				// reload.
				vdp.address[1] = uint16_t(cr_pointer() + 1);
				vdp.reload = 0;
				vdp.phase = 0;
			}
			else
			{
				uint16_t &ar = vdp.address[vdp.reg_ptr - 8];
				ar = uint16_t((ar & 0xff00) | vdp.control[1]);
				vdp.reload = 0;
				vdp.phase = 2;
			}
			break;
		case 2:
		{
			const int n = vdp.reg_ptr;
			uint16_t &ar = vdp.address[n - 8];
			ar = uint16_t((ar & 0x00ff) | (vdp.control[2] << 8));
			// The increment is applied to the full 16 bits, so it carries out of the low byte.
			ar = uint16_t(ar + ((n == 15 || n <= 10) ? 1 : 2));
			vdp.phase = 3;
			break;
		}
	}
}

uint8_t tms3556_vram_r(address_space *, offs_t)
{
	// The reload touches only the write pointer; the data still comes from address[1].
	if (vdp.reload)
	{
		vdp.reload = 0;
		vdp.write_ptr = uint16_t(cr_pointer() + 1);
	}
	const uint8_t data = vram_at(vdp.address[1]);
	vdp.address[1]++;
	return data;
}

void tms3556_vram_w(address_space *, offs_t, uint8_t data)
{
	if (vdp.reload)
	{
		vdp.reload = 0;
		vdp.write_ptr = cr_pointer();
	}
	// Writes at or above the fitted size are dropped, yet the pointer moves on and wraps at 64 KB.
	if (vdp.vram != nullptr && vdp.write_ptr < vdp.vram_size)
		vdp.vram[vdp.write_ptr] = data;
	vdp.write_ptr++;
}

void tms3556_init(running_machine *machine, int vram_size)
{
	std::memset(&vdp, 0, sizeof(vdp));
	vdp.vram_size = vram_size < VRAM_BYTES ? vram_size : VRAM_BYTES;
	// The full 64 KB is allocated whatever the size, so the masked index in vram_at stays inside
	// the block.
	vdp.vram = resource_pool_alloc_array_clear<uint8_t>(machine, VRAM_BYTES, __FILE__, __LINE__);
	if (vdp.vram_size < VRAM_BYTES)
		std::memset(vdp.vram + vdp.vram_size, 0xff, size_t(VRAM_BYTES - vdp.vram_size));
}

// Video memory and its size survive a reset, as do the blink counters.
void tms3556_reset()
{
	std::memset(vdp.control, 0, sizeof(vdp.control));
	std::memset(vdp.address, 0, sizeof(vdp.address));
	vdp.write_ptr = 0;
	vdp.reg_ptr = 0;
	vdp.phase = 0;
	vdp.reload = 0;
	vdp.scanline = 0;
}

void tms3556_interrupt(running_machine *machine)
{
	if (vdp.scanline == 310)
	{
		// The count starts at 0, so the first frame end flips the phase at once; after that it
		// flips every 60 frames.
		if (vdp.blink_count > 0)
			vdp.blink_count--;
		if (vdp.blink_count == 0)
		{
			vdp.blink_count = 60;
			vdp.blink = !vdp.blink;
		}
		vdp.name_offset = 0;
		vdp.char_line = 0;
		vdp.bitmap_line = 0;
		vdp.bg_color = vdp.control[7] >> 5;
		std::memset(vdp.dbl_h_phase, 0, sizeof(vdp.dbl_h_phase));
	}
	if (vdp.scanline < 252 && machine->generic.tmpbitmap != nullptr)
		draw_line(machine, vdp.scanline);
	if (++vdp.scanline >= TOTAL_LINES)
		vdp.scanline = 0;
}

uint16_t tms3556_address_register(int n)
{
	return vdp.address[n & 7];
}

void tms3556_palette_init(running_machine *machine, const uint8_t *)
{
	// Pen bit 0 is red, bit 1 green and bit 2 blue, so pen 3 is yellow.
	static const uint32_t colours[8] = { 0xff000000, 0xffff0000, 0xff00ff00, 0xffffff00,
	                                     0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff };
	for (uint32_t i = 0; i < 8; i++)
		palette_set_entry_color(machine->palette, i, colours[i]);
}

// The generic video start supplies the temporary bitmap; without one, no line is drawn.
MCONFIG_START(tms3556_config)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(672, 504)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 671, 0, 503)
	MCONFIG_PALETTE_LENGTH(8)
	MCONFIG_PALETTE_INIT(tms3556_palette_init)
	MCONFIG_VIDEO_START(video_start_generic_tmpbitmap)
	MCONFIG_VIDEO_UPDATE(video_update_generic_tmpbitmap)
MCONFIG_END
