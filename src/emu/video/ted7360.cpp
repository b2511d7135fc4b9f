// ted7360.cpp - the TED 7360 video and sound chip.
#include "emu/video/ted7360.h"

#include "emu/drawgfx.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/state.h"
#include "emu/streams.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "lib/util/dynstr.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// A pen is luminance * 16 + colour: bits 4-6 choose one of eight groups of 16, bits 0-3 the colour
// in it. Colour 0 stays near black at each luminance. The values are 0xRRGGBB.
const uint32_t ted7360_palette[128] = {
	0x060103, 0x2b2b2b, 0x670e0f, 0x003f42, 0x57006d, 0x004e00, 0x191c94, 0x383800,
	0x562000, 0x4b2800, 0x164800, 0x69072f, 0x004626, 0x062a80, 0x2a149b, 0x0b4900,
	0x000302, 0x3d3d3d, 0x751e20, 0x00504f, 0x6a1078, 0x045c00, 0x2a2aa3, 0x4c4700,
	0x692f00, 0x593800, 0x265600, 0x751541, 0x00583d, 0x153d8f, 0x3922ae, 0x195900,
	0x000304, 0x424242, 0x7b2820, 0x025659, 0x6f1a82, 0x0a6509, 0x3034a7, 0x505100,
	0x6e3600, 0x654000, 0x2c5c00, 0x7d1e45, 0x016145, 0x1c4599, 0x422dad, 0x1d6200,
	0x050002, 0x56555a, 0x903c3b, 0x176d72, 0x872d99, 0x1f7b15, 0x4649c1, 0x666300,
	0x844c0d, 0x735500, 0x407200, 0x91335e, 0x19745c, 0x3259ae, 0x593fc3, 0x327600,
	0x020106, 0x847e85, 0xbb6768, 0x459696, 0xaf58c3, 0x4aa73e, 0x7373ec, 0x928d11,
	0xaf7832, 0xa18020, 0x6c9e12, 0xba5f89, 0x469f83, 0x6185dd, 0x846cef, 0x5da329,
	0x02000a, 0xb2acb3, 0xe99292, 0x6cc3c1, 0xd986f0, 0x79d176, 0x9da1ff, 0xbdbe40,
	0xdca261, 0xd1a94c, 0x93c83d, 0xe98ab1, 0x6fcdab, 0x8ab4ff, 0xb29aff, 0x88cb59,
	0x02000a, 0xc7cac9, 0xffacac, 0x85d8e0, 0xf39cff, 0x92ea8a, 0xb7baff, 0xd6d35b,
	0xf3be79, 0xe6c565, 0xb0e057, 0xffa4cf, 0x89e5c8, 0xa4caff, 0xcab3ff, 0xa2e57a,
	0x010101, 0xffffff, 0xfff6f2, 0xd1ffff, 0xffe9ff, 0xdbffd3, 0xfdffff, 0xffffa3,
	0xffffc1, 0xffffb2, 0xfcffa2, 0xffeeff, 0xd1ffff, 0xebffff, 0xfff8ff, 0xedffbc,
};

namespace {

// Figures that differ between the two models. base, from which the sound pitches are divided, is
// clock / 32 rounded down, and noise_size is five times base, the same factor that sound_write
// uses for the noise length.
struct type_constants
{
	int lines, clock, base, rate, noise_size;
};
// NTSC (type 0), PAL (type 1)
constexpr type_constants TYPES[2] = {
	{ 261, 3579545, 111860, 60, 5 * 111860 },
	{ 312, 3546894, 110840, 50, 5 * 110840 },
};

constexpr int FIRST_LINE = 40;      // bitmap row 0 is raster line 40
constexpr int COMPARE_OFFSET = 45;  // internal line of the chip's line 0
// The longest tone or noise count in samples: a position one past it still
// fits an int.
constexpr int32_t MAX_SOUND_COUNT = INT32_MAX - 1;

// reg holds the bytes as written, and the addresses, window edges and pen tables are decoded from
// them at write time, so a register store must keep both in step. The picture is drawn lazily:
// lastline is the first raster line not yet drawn, and drawlines catches up before a register that
// affects the picture changes.
struct ted7360_state
{
	int32_t type;
	running_device *screen;
	int (*dma_read)(running_machine *, int);
	int (*dma_read_rom)(running_machine *, int);
	void (*irq)(running_machine *, int);
	uint8_t (*keyboard)(running_machine *, int);
	uint8_t reg[32];
	bitmap_t *bitmap;
	int32_t rom;
	int32_t lines;
	int32_t timer1_active, timer2_active, timer3_active;
	emu_timer *timer[3];
	int32_t cursor1;
	int32_t chargenaddr, bitmapaddr, videoaddr;
	int32_t x_begin, x_end, y_begin, y_end;
	uint16_t c16_bitmap[2], bitmapmulti[4], mono[2], monoinversed[2], multi[4], ecmcolor[2], colors[5];
	int32_t rasterline, lastline;
	double rastertime;
	int32_t tone1pos, tone2pos, tone1samples, tone2samples, noisepos, noisesamples;
	int32_t noisesize;
	uint8_t *noise;
	sound_stream *stream;
};

ted7360_state *get_token(running_device *device)
{
	return static_cast<ted7360_state *>(device->token);
}

const type_constants &constants(const ted7360_state *t)
{
	return TYPES[t->type ? 1 : 0];
}

// The remainder times the attoseconds in a second can reach about 6.5e22 for 65,536 cycles, far
// past 64 bits, hence the 128-bit product.
attotime cycles_to_time(const ted7360_state *t, int cycles)
{
	const int clock = constants(t).clock;
	return attotime_make(cycles / clock, attoseconds_t(__int128(cycles % clock) * ATTOSECONDS_PER_SECOND / clock));
}

// Turns the time left back into clock cycles, rounded down. It has a meaning only while the timer
// is running, so callers test timer_active first.
int timer_count(running_device *device, int n)
{
	ted7360_state *t = get_token(device);
	const double left = attotime_to_double(timer_remaining(t->timer[n]));
	return int(left * constants(t).clock);
}

int32_t &timer_active(ted7360_state *t, int n)
{
	return n == 0 ? t->timer1_active : n == 1 ? t->timer2_active : t->timer3_active;
}

// Records the flag in register 9 and raises the line only on the change from no enabled flag to
// one, with bit 7 marking that the line is up. The register is updated before the callback, so a
// handler that reads it sees the cause.
void set_interrupt(running_device *device, int mask)
{
	ted7360_state *t = get_token(device);
	const uint8_t s = uint8_t(t->reg[9] | mask);
	if ((s & t->reg[0x0a] & 0x5e) && !(s & 0x80))
	{
		t->reg[9] = uint8_t(s | 0x80);
		t->irq(device->machine, 1);
	}
	// Still needed when the branch was not taken: a disabled source, or one that arrives while the
	// line is up, leaves its flag for polling.
	t->reg[9] |= uint8_t(mask);
}

// The line drops only when no enabled flag is left, so acknowledging one source does not hide
// another that is still pending.
void clear_interrupt(running_device *device, int mask)
{
	ted7360_state *t = get_token(device);
	t->reg[9] &= uint8_t(~mask);
	if ((t->reg[9] & 0x80) && !(t->reg[9] & t->reg[0x0a] & 0x5e))
	{
		t->reg[9] &= 0x7f;
		t->irq(device->machine, 0);
	}
}

// Re-arms the timer that ran out, then flags its interrupt. Timer 0 reloads from registers 0 and
// 1, while the other two go on with a full 65,536 cycles whatever value they were started with.
void timer_timeout(running_machine *, void *ptr, int32_t param)
{
	running_device *device = static_cast<running_device *>(ptr);
	ted7360_state *t = get_token(device);
	static const int masks[3] = { 0x08, 0x10, 0x40 };
	int cycles = 65536;
	if (param == 0)
	{
		cycles = t->reg[0] | t->reg[1] << 8;
		// A count of 0 stands for the full 16-bit range, 65,536 cycles.
		if (cycles == 0)
			cycles = 65536;
	}
	timer_arm_once(t->timer[param], cycles_to_time(t, cycles), param);
	timer_active(t, param) = 1;
	set_interrupt(device, masks[param]);
}

// With 256 characters the set takes 2 KB and starts on a 2 KB boundary; with 128 it takes 1 KB and
// one more address bit counts. A register value of 0xd4 gives 0xd000 in the first case and 0xd400
// in the second. Registers 6, 7 and 0x13 all feed this, so a write to any of them must call it
// again.
void compute_chargen(ted7360_state *t)
{
	if ((t->reg[7] & 0x80) || (t->reg[6] & 0x20) || (t->reg[7] & 0x10))
		t->chargenaddr = (t->reg[0x13] & 0xf8) << 8;
	else
		t->chargenaddr = (t->reg[0x13] & 0xfc) << 8;
}

/* ----- drawing ----- */

void fill_rows(ted7360_state *t, int from, int to, int x0, int x1, uint16_t pen)
{
	// Both ranges exclude their end and are clipped to the bitmap, so callers may pass edges
	// outside it. The max in the fill turns a range that clipping reversed into an empty one.
	bitmap_t *b = t->bitmap;
	from = std::max(from, 0);
	to = std::min(to, b->height);
	x0 = std::max(x0, 0);
	x1 = std::min(x1, b->width);
	for (int y = from; y < to; y++)
	{
		uint16_t *row = bitmap_addr16(b, y, 0);
		std::fill(row + x0, row + std::max(x0, x1), pen);
	}
}

inline void put8(ted7360_state *t, int y, int x, const uint16_t *pens)
{
	if (y < 0 || y >= t->bitmap->height)
		return;
	uint16_t *row = bitmap_addr16(t->bitmap, y, 0);
	for (int k = 0; k < 8; k++)
		if (x + k >= 0 && x + k < t->bitmap->width)
			row[x + k] = pens[k];
}

// The top bit is the leftmost pixel.
inline void pens_hires(uint16_t *pens, int d, const uint16_t *table)
{
	for (int k = 0; k < 8; k++)
		pens[k] = table[(d >> (7 - k)) & 1];
}

// Each pair of bits picks one of four pens for two pixels, so 0x1b (00 01 10 11) gives pens 0, 0,
// 1, 1, 2, 2, 3, 3.
inline void pens_multi(uint16_t *pens, int d, const uint16_t *table)
{
	for (int k = 0; k < 8; k++)
		pens[k] = table[(d >> (6 - 2 * (k / 2))) & 3];
}

// Bit 2 of register 0x12 decides whether glyph bytes come through the ROM callback or the ordinary
// one. Addresses wrap at 64 KB.
int char_data(running_device *device, ted7360_state *t, int ch, int r)
{
	const int address = (t->chargenaddr + ch * 8 + r) & 0xffff;
	return (t->reg[0x12] & 4) ? t->dma_read_rom(device->machine, address) : t->dma_read(device->machine, address);
}

// Draws glyph rows r0 to r1, both included. top is the line where row 0 would fall, even if that
// row is not drawn, so a partly drawn cell keeps its alignment.
void draw_character(running_device *device, ted7360_state *t, int top, int r0, int r1, int x, int ch,
                    const uint16_t *table)
{
	uint16_t pens[8];
	for (int r = r0; r <= r1; r++)
	{
		pens_hires(pens, char_data(device, t, ch, r), table);
		put8(t, top + r, x, pens);
	}
}

void fill_cell(ted7360_state *t, int top, int r0, int r1, int x, uint16_t pen)
{
	const uint16_t pens[8] = { pen, pen, pen, pen, pen, pen, pen, pen };
	for (int r = r0; r <= r1; r++)
		put8(t, top + r, x, pens);
}

// Draws rows r0 to r1 of one cell; c is its index in the video matrix and b its byte offset in the
// bitmap. The modes are tested in order: bitmap, extended colour, multicolour, then plain text
// with the hardware cursor, reversed characters and flashing. The pen tables keep the register
// colours, and the pens that depend on the cell are filled in here.
void draw_cell(running_device *device, ted7360_state *t, int top, int r0, int r1, int x, int c, int b)
{
	running_machine *machine = device->machine;
	uint16_t pens[8];
	if (t->reg[6] & 0x20)
	{
		const int lum = t->dma_read(machine, (t->videoaddr + c) & 0xffff);
		// videoaddr is a multiple of 2 KB, so setting bit 10 is the same as adding 1 KB, where the
		// second half of the matrix lies.
		const int col = t->dma_read(machine, ((t->videoaddr | 0x400) + c) & 0xffff);
		// The two bytes hold luminance and colour crosswise. With lum 0x35 and col 0x6e, pen 0 is
		// 0x30 | 0x0e = 0x3e and pen 1 is 0x06 | 0x50 = 0x56.
		t->c16_bitmap[0] = t->bitmapmulti[2] = uint16_t((lum & 0x70) | (col & 0x0f));
		t->c16_bitmap[1] = t->bitmapmulti[1] = uint16_t(((col >> 4) & 0x0f) | ((lum & 7) << 4));
		for (int r = r0; r <= r1; r++)
		{
			const int p = t->dma_read(machine, (t->bitmapaddr + b + r) & 0xffff);
			if (t->reg[7] & 0x10)
				pens_multi(pens, p, t->bitmapmulti);
			else
				pens_hires(pens, p, t->c16_bitmap);
			put8(t, top + r, x, pens);
		}
		return;
	}
	const int ch = t->dma_read(machine, ((t->videoaddr | 0x400) + c) & 0xffff);
	const int attr = t->dma_read(machine, (t->videoaddr + c) & 0xffff);
	if (t->reg[6] & 0x40)
	{
		// The top two bits of the character select one of four backgrounds, which leaves six bits,
		// 64 characters, for the glyph.
		t->ecmcolor[0] = t->colors[ch >> 6];
		t->ecmcolor[1] = uint16_t(attr & 0x7f);
		draw_character(device, t, top, r0, r1, x, ch & 0x3f, t->ecmcolor);
	}
	else if (t->reg[7] & 0x10)
	{
		// Attribute bit 3 chooses per cell: clear gives an ordinary two-colour character, set
		// gives four colours at half the width. As the bit is spent on that choice, the mask 0x77
		// removes it and leaves colours 0-7.
		if (!(attr & 8))
		{
			t->mono[1] = uint16_t(attr & 0x7f);
			draw_character(device, t, top, r0, r1, x, ch, t->mono);
		}
		else
		{
			t->multi[3] = uint16_t(attr & 0x77);
			for (int r = r0; r <= r1; r++)
			{
				pens_multi(pens, char_data(device, t, ch, r), t->multi);
				put8(t, top + r, x, pens);
			}
		}
	}
	else if (t->cursor1 && ((t->reg[0x0c] & 3) << 8 | t->reg[0x0d]) == c)
		fill_cell(t, top, r0, r1, x, uint16_t(attr & 0x7f));
	else if (!(t->reg[7] & 0x80) && (ch & 0x80))
	{
		// A reversed character uses the normal glyph of its low seven bits with the pens
		// exchanged: clear bits take the attribute colour and set bits the background in
		// monoinversed[1].
		t->monoinversed[0] = uint16_t(attr & 0x7f);
		// In the hidden half of the flash phase the cell is filled with what is its background
		// here, the attribute colour. The unreversed case below fills with mono[0] for the same
		// reason.
		if (!t->cursor1 || !(attr & 0x80))
			draw_character(device, t, top, r0, r1, x, ch & 0x7f, t->monoinversed);
		else
			fill_cell(t, top, r0, r1, x, uint16_t(attr & 0x7f));
	}
	else
	{
		t->mono[1] = uint16_t(attr & 0x7f);
		if (t->cursor1 && (attr & 0x80))
			fill_cell(t, top, r0, r1, x, t->mono[0]);
		else
			draw_character(device, t, top, r0, r1, x, ch, t->mono);
	}
}

// Draws the raster lines from lastline up to, but not including, target with the registers as they
// are now. It must therefore run before a visible register changes; lines drawn earlier keep the
// look they had.
void drawlines(running_device *device, int target)
{
	ted7360_state *t = get_token(device);
	const int start = t->lastline - FIRST_LINE;
	const int end = target - FIRST_LINE;
	t->lastline = target;
	// Nothing to draw while the raster is above bitmap row 0 or when the same line is asked for
	// twice. lastline has moved on already.
	if (end <= 0 || start >= end)
		return;
	const int height = t->bitmap->height, width = t->bitmap->width;
	int line = std::max(start, 0);
	// With bit 4 of register 6 clear the display is off, and the lines are filled with pen 0,
	// border included.
	if (!(t->reg[6] & 0x10))
	{
		fill_rows(t, line, end, 0, width, 0);
		return;
	}
	const uint16_t border = uint16_t(t->reg[0x19] & 0x7f);
	// The window starts eight rows below y_begin. With y_begin 4 and y_end 196, the border ends at
	// row 12 and cells fill rows 12-203, 192 lines; with 0 and 200 they fill rows 8-207.
	const int upto = end < t->y_begin ? end : t->y_begin + 8;
	fill_rows(t, line, upto, 0, width, border);
	line = std::max(line, upto);
	// vline is the line within the character matrix. The fine scroll in bits 0-2 of register 6
	// counts only when bit 3 is clear: at row 12 with y_begin 4 and a scroll of 3 it is 5, so
	// drawing starts inside the first character row.
	int vline = (t->reg[6] & 8) ? line - 8 - t->y_begin : line - t->y_begin - (t->reg[6] & 7);
	const int stop = end > t->y_end + 7 ? t->y_end + 8 : end;
	const bool wide = (t->reg[7] & 8) != 0;
	while (line < stop)
	{
		const int r0 = vline & 7;
		const int top = line - r0;
		const int r1 = stop <= top + 7 ? stop - 1 - top : 7;
		const int row = vline / 8;
		int column = 0;
		// This gives 40 columns in both widths, since x_end is 320 more than x_begin; x_begin adds
		// the horizontal scroll of 0-7 pixels.
		for (int x = t->x_begin + 8; x <= t->x_end + 7; x += 8, column++)
			draw_cell(device, t, top, r0, r1, x, row * 40 + column, row * 320 + 8 * column);
		// The side borders come after the cells because they cover the edges of scrolled columns.
		// In the narrow mode pixels 15-318 stay visible, 304 pixels or 38 columns.
		fill_rows(t, top + r0, top + r1 + 1, 0, wide ? 8 : 15, border);
		fill_rows(t, top + r0, top + r1 + 1, wide ? 328 : 319, width, border);
		line = top + r1 + 1;
		// Moves to the next multiple of 8, so after a partial first row the following ones start
		// at glyph row 0.
		vline = (vline + 8) & ~7;
	}
	fill_rows(t, line, std::min(end, height), 0, width, border);
}

// Call this before storing the new value: the comparison needs the old one, and the lines already
// passed must be drawn with it. An unchanged value costs no drawing.
void redraw(running_device *device, ted7360_state *t, int offset, uint8_t data)
{
	if (t->reg[offset] != data)
		drawlines(device, t->rasterline);
}

/* ----- sound ----- */

void sound_update(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	// Renders from the counts that sound_write worked out. Voice 1 is a square wave, voice 2 a
	// square wave or noise, and their sum is scaled by the volume.
	ted7360_state *t = static_cast<ted7360_state *>(param);
	stream_sample_t *buffer = outputs[0];
	const uint8_t v = t->reg[0x11];
	// Volume settings above 8 sound the same as 8. Two square waves at that level give 1534 * 8 =
	// 12272, which fits 16 bits.
	const int volume = std::min(v & 0x0f, 8);
	for (int i = 0; i < samples; i++)
	{
		int out = 0;
		if (v & 0x10)
		{
			// The first half of the count is high, and bit 7 holds the output high throughout. The
			// position runs from 0 to the count inclusive: with a count of 100, positions 0-50 are
			// high and 51-100 low.
			if (t->tone1pos <= t->tone1samples / 2 || (v & 0x80))
				out = 767;
			if (++t->tone1pos > t->tone1samples)
				t->tone1pos = 0;
		}
		if (v & 0x60)
		{
			// The square wave wins when both bits of voice 2 are set; noise plays only with bit 5
			// clear.
			if (v & 0x20)
			{
				if (t->tone2pos <= t->tone2samples / 2 || (v & 0x80))
					out += 767;
				if (++t->tone2pos > t->tone2samples)
					t->tone2pos = 0;
			}
			else
			{
				// Spreads the whole noise table over noisesamples output samples, so the pitch
				// sets how fast the table is read. The test keeps a count of 0 out of the
				// division.
				if (t->noisesamples > 0)
					out += t->noise[int64_t(double(t->noisesize) * t->noisepos / t->noisesamples) % t->noisesize];
				t->noisepos++;
				if (t->noisesamples <= 0 || double(t->noisepos) / t->noisesamples >= 1.0)
					t->noisepos = 0;
			}
		}
		buffer[i] = out * volume;
	}
}

void sound_write(running_device *device, ted7360_state *t, int offset, uint8_t data)
{
	// Renders the samples up to now with the old settings; after the change below they would come
	// out at the new pitch or volume.
	stream_update(t->stream);
	const int rate = device->machine->sample_rate;
	const int base = constants(t).base;
	switch (offset)
	{
		case 0x0e:
		case 0x12:
		{
			if (offset == 0x0e)
				t->reg[0x0e] = data;
			else
				t->reg[0x12] = uint8_t((t->reg[0x12] & ~3) | (data & 3));
			const int f1 = (t->reg[0x12] & 3) << 8 | t->reg[0x0e];
			// The pitch value is at most 1023, so the inner divisor is at least 1, and base is
			// large enough to keep the quotient above 0. At 48,000 samples per second on NTSC, a
			// value of 0 gives 111860 / 1024 = 109 and a count of 440. The highest pitches give a
			// count of 0, which plays as a steady high level.
			t->tone1samples = rate / (base / (1024 - f1));
			break;
		}
		case 0x0f:
		case 0x10:
		{
			t->reg[offset] = data;
			const int f2 = (t->reg[0x10] & 3) << 8 | t->reg[0x0f];
			const int q = base / (1024 - f2);
			t->tone2samples = rate / q;
			// the whole noise table at the lowest pitch and a high sample rate
			// outgrows an int: it plays at the longest count one holds
			t->noisesamples = int32_t(std::min(double(rate) * base * 5 / q, double(MAX_SOUND_COUNT)));
			// Restarts the noise when it is off or when the old position lies beyond the new,
			// shorter count.
			if (!(t->reg[0x11] & 0x40) || t->noisesamples <= 0 || double(t->noisepos) / t->noisesamples >= 1.0)
				t->noisepos = 0;
			break;
		}
		case 0x11:
			t->reg[0x11] = data;
			// Bit 7 returns the three positions to the start. Without it, a voice that is switched
			// off is rewound, so it begins a new cycle when it comes on again.
			if (data & 0x80)
				t->tone1pos = t->tone2pos = t->noisepos = 0;
			else
			{
				if (!(data & 0x10))
					t->tone1pos = 0;
				if (!(data & 0x20))
					t->tone2pos = 0;
				if (!(data & 0x40))
					t->noisepos = 0;
			}
			break;
	}
}

/* ----- lifecycle ----- */

// The time of the last raster line is within a second of now (a line's
// position is read from it as a count of dots); a running timer is due
// within its 65,536 cycles (its count is read from the time left).
void ted7360_check(running_machine *machine, void *param)
{
	const ted7360_state *t = static_cast<const ted7360_state *>(param);
	const double since = attotime_to_double(timer_current_time(machine)) - t->rastertime;
	if (!std::isfinite(t->rastertime) || since < -1.0 || since > 1.0)
		return state_refuse(machine, "the ted7360's raster time");
	for (int n = 0; n < 3; n++)
	{
		// The state is const here, so timer_active, which hands out a writable reference, cannot
		// be used.
		const int32_t active = n == 0 ? t->timer1_active : n == 1 ? t->timer2_active : t->timer3_active;
		if (!active)
			continue;
		const attotime left = timer_remaining(t->timer[n]);
		// The limit is one cycle above the longest count, which leaves room for rounding in the
		// conversion.
		if (!timer_is_enabled(t->timer[n]) || attotime_is_never(left) ||
		    attotime_to_double(left) * constants(t).clock > 65537.0)
			return state_refuse(machine, "the ted7360's timer count");
	}
}

// Checks the configuration, sizes the bitmap from the screen, creates the timers, the stream and
// the noise table, then registers the state with the limits a loaded one must meet. The screen has
// to be found first, as the bitmap takes its size from it.
void ted7360_start(running_device *device)
{
	ted7360_state *t = get_token(device);
	running_machine *machine = device->machine;
	const ted7360_interface *intf = static_cast<const ted7360_interface *>(device->baseconfig->static_config);
	const char *tag = dynstr_text(&device->tag);
	if (intf == nullptr || intf->dma_read == nullptr || intf->dma_read_rom == nullptr || intf->irq == nullptr ||
	    intf->keyboard == nullptr)
		throw_fatalerror("%s: the configuration or a callback is missing", tag);
	t->screen = machine_find_device(machine, intf->screen_tag);
	if (t->screen == nullptr)
		throw_fatalerror("%s: no screen '%s'", tag, intf->screen_tag != nullptr ? intf->screen_tag : "");
	const int width = video_screen_get_width(t->screen), height = video_screen_get_height(t->screen);
	t->bitmap = resource_pool_alloc<bitmap_t>(machine, __FILE__, __LINE__, width, height, BITMAP_FORMAT_INDEXED16);
	t->type = intf->type ? TED7360_PAL : TED7360_NTSC;
	t->dma_read = intf->dma_read;
	t->dma_read_rom = intf->dma_read_rom;
	t->irq = intf->irq;
	t->keyboard = intf->keyboard;
	for (emu_timer *&timer : t->timer)
	{
		timer = timer_alloc(machine, timer_timeout, device, __FILE__, __LINE__, "ted7360_timer_timeout");
		// timer_timeout uses the parameter as an index into its masks and the timers, so a loaded
		// state may hold only 0-2.
		timer_state_require_param(timer, 0, 2, "the ted7360 timer's number");
	}
	t->stream = stream_create(device, 0, 1, machine->sample_rate, t, sound_update);

	t->noisesize = constants(t).noise_size;
	t->noise = resource_pool_alloc_array<uint8_t>(machine, uint32_t(t->noisesize), __FILE__, __LINE__);
	// The noise comes from a 23-bit shift register with bits 22 and 13 fed back into bit 0. Each
	// step gives one byte gathered from eight of its bits, tap 22 ending up as bit 7 and tap 2 as
	// bit 0. The table is the same on each run, so it is not saved.
	uint32_t s = 0x7ffff8;
	static const int taps[8] = { 22, 20, 16, 13, 11, 7, 4, 2 };
	for (int i = 0; i < t->noisesize; i++)
	{
		uint32_t byte = 0;
		for (int tap : taps)
			byte = byte << 1 | ((s >> tap) & 1);
		t->noise[i] = uint8_t(byte);
		s = ((s << 1) | (((s >> 22) ^ (s >> 13)) & 1)) & 0x7fffff;
	}

	const char *module = running_device_name(device);
	// These names identify the fields in saved states, and the size and count must match the
	// field's type.
	const struct { const char *name; void *field; uint32_t size, count; } entries[] = {
		{ "ted7360->reg", t->reg, 1, 32 },
		{ "ted7360->rom", &t->rom, 4, 1 },
		{ "ted7360->lines", &t->lines, 4, 1 },
		{ "ted7360->chargenaddr", &t->chargenaddr, 4, 1 },
		{ "ted7360->bitmapaddr", &t->bitmapaddr, 4, 1 },
		{ "ted7360->videoaddr", &t->videoaddr, 4, 1 },
		{ "ted7360->timer1_active", &t->timer1_active, 4, 1 },
		{ "ted7360->timer2_active", &t->timer2_active, 4, 1 },
		{ "ted7360->timer3_active", &t->timer3_active, 4, 1 },
		{ "ted7360->cursor1", &t->cursor1, 4, 1 },
		{ "ted7360->rasterline", &t->rasterline, 4, 1 },
		{ "ted7360->lastline", &t->lastline, 4, 1 },
		{ "ted7360->rastertime", &t->rastertime, 8, 1 },
		{ "ted7360->x_begin", &t->x_begin, 4, 1 },
		{ "ted7360->x_end", &t->x_end, 4, 1 },
		{ "ted7360->y_begin", &t->y_begin, 4, 1 },
		{ "ted7360->y_end", &t->y_end, 4, 1 },
		{ "ted7360->c16_bitmap", t->c16_bitmap, 2, 2 },
		{ "ted7360->bitmapmulti", t->bitmapmulti, 2, 4 },
		{ "ted7360->mono", t->mono, 2, 2 },
		{ "ted7360->monoinversed", t->monoinversed, 2, 2 },
		{ "ted7360->multi", t->multi, 2, 4 },
		{ "ted7360->ecmcolor", t->ecmcolor, 2, 2 },
		{ "ted7360->colors", t->colors, 2, 5 },
		{ "ted7360->tone1pos", &t->tone1pos, 4, 1 },
		{ "ted7360->tone2pos", &t->tone2pos, 4, 1 },
		{ "ted7360->tone1samples", &t->tone1samples, 4, 1 },
		{ "ted7360->tone2samples", &t->tone2samples, 4, 1 },
		{ "ted7360->noisepos", &t->noisepos, 4, 1 },
		{ "ted7360->noisesamples", &t->noisesamples, 4, 1 },
	};
	for (const auto &e : entries)
		state_register_entry(machine, module, tag, 0, e.name, e.field, e.size, e.count, __FILE__, __LINE__);
	state_register_bitmap(machine, module, tag, 0, "ted7360->bitmap", t->bitmap, __FILE__, __LINE__);

	// What a loaded state may hold: the frame's lines are the model's, the
	// raster inside them, the pens of the 128 colours, the sound's counts
	// within what a sample rate gives.
	state_require_match(machine, t->lines, "the ted7360's lines per frame");
	state_require_range(machine, t->rasterline, 0, constants(t).lines, "the ted7360's raster line");
	state_require_range(machine, t->lastline, 0, constants(t).lines, "the ted7360's last line drawn");
	for (int32_t *flag : { &t->rom, &t->timer1_active, &t->timer2_active, &t->timer3_active, &t->cursor1 })
		state_require_bool(machine, *flag, "the ted7360's flags");
	// 327 is the largest edge a register write can produce: x_end with a scroll of 7.
	for (int32_t *edge : { &t->x_begin, &t->x_end, &t->y_begin, &t->y_end })
		state_require_range(machine, *edge, 0, 327, "the ted7360's window");
	// The pens index the 128 palette entries, so a loaded value above 0x7f is refused.
	for (uint16_t *pens : { t->c16_bitmap, t->mono, t->monoinversed, t->ecmcolor })
		state_require_entry(machine, pens, 2, 2, STATE_VALUE_UNSIGNED, STATE_REQUIRE_RANGE, 0, 0x7f, "the ted7360's pens");
	for (uint16_t *pens : { t->bitmapmulti, t->multi })
		state_require_entry(machine, pens, 2, 4, STATE_VALUE_UNSIGNED, STATE_REQUIRE_RANGE, 0, 0x7f, "the ted7360's pens");
	state_require_range(machine, t->colors, 0, 0x7f, "the ted7360's pens");
	for (int32_t *address : { &t->chargenaddr, &t->bitmapaddr, &t->videoaddr })
		state_require_range(machine, *address, 0, 0xffff, "the ted7360's video addresses");
	for (int32_t *count : { &t->tone1pos, &t->tone2pos, &t->tone1samples, &t->tone2samples, &t->noisepos, &t->noisesamples })
		state_require_range(machine, *count, 0, MAX_SOUND_COUNT, "the ted7360's sound counts");
	state_register_check_callback(machine, ted7360_check, t);
}

// Sets lines, by which the register reads and the raster compare take a remainder, so a reset has
// to come before either. The display stays blank until register 6 turns it on, and the sound
// counts start at 1, not 0.
void ted7360_reset(running_device *device)
{
	ted7360_state *t = get_token(device);
	std::memset(t->reg, 0, sizeof(t->reg));
	t->rom = 1;
	t->lines = constants(t).lines;
	t->chargenaddr = t->bitmapaddr = t->videoaddr = 0;
	t->timer1_active = t->timer2_active = t->timer3_active = 0;
	t->cursor1 = 0;
	t->rasterline = t->lastline = 0;
	t->rastertime = 0.0;
	t->x_begin = t->x_end = t->y_begin = t->y_end = 0;
	t->c16_bitmap[0] = t->bitmapmulti[0] = t->mono[0] = t->monoinversed[0] = 0;
	t->multi[0] = t->ecmcolor[0] = t->colors[0] = 0;
	t->tone1pos = t->tone2pos = t->noisepos = 0;
	t->tone1samples = t->tone2samples = t->noisesamples = 1;
}

} // anonymous namespace

uint8_t ted7360_port_r(running_device *device, uint32_t offset)
{
	ted7360_state *t = get_token(device);
	offset &= 0x1f;
	switch (offset)
	{
		// A running timer reads as its live count, low byte here and high byte in the next case. A
		// stopped one returns the stored register.
		case 0: case 2: case 4:
			return timer_active(t, int(offset / 2)) ? uint8_t(timer_count(device, int(offset / 2))) : t->reg[offset];
		case 1: case 3: case 5:
			return timer_active(t, int(offset / 2)) ? uint8_t(timer_count(device, int(offset / 2)) >> 8) : t->reg[offset];
		case 7:
			// Bit 6 reports the model, 1 for NTSC, whatever was written there.
			return uint8_t((t->reg[7] & ~0x40) | (t->type == TED7360_NTSC ? 0x40 : 0));
		case 9:
			return uint8_t(t->reg[9] | 1);
		case 0x0c:
			// The upper six bits read as ones and are stored that way. Drawing masks the register
			// with 3, so the cursor does not move.
			t->reg[0x0c] |= 0xfc;
			return t->reg[0x0c];
		case 0x13:
			return uint8_t((t->reg[0x13] & 0xfe) | (t->rom ? 1 : 0));
		case 0x1c:
			drawlines(device, t->rasterline);
			return uint8_t(0xfe | (((t->rasterline + t->lines - COMPARE_OFFSET) % t->lines) >> 8 & 1));
		case 0x1d:
			drawlines(device, t->rasterline);
			return uint8_t((t->rasterline + t->lines - COMPARE_OFFSET) % t->lines);
		case 0x1e:
		{
			const double now = attotime_to_double(timer_current_time(device->machine));
			// The time since the line began, counted in dots at 57 * 8 = 456 per line. The
			// register holds half of that, so the middle of a line reads 114.
			const int h = int((now - t->rastertime) * constants(t).rate * t->lines * 57 * 8 + 0.5);
			return uint8_t(h / 2);
		}
		case 0x1f:
			// Bits 4-6 are the low three bits of the internal raster line, bits 0-3 the frame
			// counter behind the cursor's blinking.
			return uint8_t(((t->rasterline & 7) << 4) | (t->reg[0x1f] & 0x0f));
		default:
			return t->reg[offset];
	}
}

void ted7360_port_w(running_device *device, uint32_t offset, uint8_t data)
{
	ted7360_state *t = get_token(device);
	offset &= 0x1f;
	switch (offset)
	{
		case 0: case 2: case 4:
		{
			const int n = int(offset / 2);
			t->reg[offset] = data;
			if (timer_active(t, n))
			{
				// Writing the low byte stops the timer. The high byte is frozen from the live
				// count first, because the time left has to be read while the timer still runs.
				t->reg[offset + 1] = uint8_t(timer_count(device, n) >> 8);
				timer_set_enabled(t->timer[n], 0);
				timer_active(t, n) = 0;
			}
			break;
		}
		case 1: case 3: case 5:
		{
			const int n = int(offset / 2);
			t->reg[offset] = data;
			// The high byte starts the timer with the low byte stored before it, so a program
			// writes low, then high.
			int cycles = t->reg[offset - 1] | data << 8;
			if (cycles == 0)
				cycles = 65536;
			timer_arm_once(t->timer[n], cycles_to_time(t, cycles), n);
			timer_active(t, n) = 1;
			break;
		}
		case 6:
			// The order is the same in each case that affects the picture: draw the lines already
			// passed, store the byte, then refresh the values decoded from it.
			redraw(device, t, 6, data);
			t->reg[6] = data;
			// Bit 3 selects the tall window of 200 lines; otherwise it is 192 lines, four fewer at
			// the top and at the bottom.
			t->y_begin = (data & 8) ? 0 : 4;
			t->y_end = (data & 8) ? 200 : 196;
			compute_chargen(t);
			break;
		case 7:
			redraw(device, t, 7, data);
			t->reg[7] = data;
			t->x_begin = (data & 8) ? 0 : data & 7;
			t->x_end = (data & 8) ? 320 : (data & 7) + 320;
			compute_chargen(t);
			break;
		case 8:
			// The written byte goes to the keyboard callback, and its answer is what a later read
			// returns.
			t->reg[8] = t->keyboard(device->machine, data);
			break;
		case 9:
			// Writing a 1 acknowledges that source; zeros leave flags standing.
			for (int mask : { 0x08, 0x10, 0x40, 0x02 })
				if (data & mask)
					clear_interrupt(device, mask);
			break;
		case 0x0a:
			t->reg[0x0a] = uint8_t(data | 0xa0);
			break;
		case 0x0b: case 0x0c: case 0x0d:
			redraw(device, t, int(offset), data);
			t->reg[offset] = data;
			break;
		case 0x0e: case 0x0f: case 0x10: case 0x11:
			sound_write(device, t, int(offset), data);
			break;
		case 0x12:
			// The sound call comes first and merges the pitch bits, so the comparison in redraw
			// then sees only the picture bits, and a plain pitch change draws nothing.
			sound_write(device, t, 0x12, data);
			redraw(device, t, 0x12, data);
			t->reg[0x12] = data;
			// Bits 3-5 choose an 8 KB block for the bitmap: 0x08 gives 0x2000.
			t->bitmapaddr = (data & 0x38) << 10;
			compute_chargen(t);
			break;
		case 0x13:
			redraw(device, t, 0x13, data);
			t->reg[0x13] = data;
			compute_chargen(t);
			break;
		case 0x14:
			redraw(device, t, 0x14, data);
			t->reg[0x14] = data;
			// The video matrix starts on a 2 KB boundary, with attributes in its first 1 KB and
			// characters in the second. draw_cell relies on bit 10 being clear.
			t->videoaddr = (data & 0xf8) << 8;
			break;
		case 0x15: case 0x16: case 0x17: case 0x18: case 0x19:
		{
			redraw(device, t, int(offset), data);
			t->reg[offset] = data;
			const uint16_t c = uint16_t(data & 0x7f);
			switch (offset)
			{
				// One colour register feeds several modes, so it is copied into each pen table
				// that uses it. Here the background is pen 0 everywhere except in monoinversed,
				// where it is pen 1.
				case 0x15: t->colors[0] = t->bitmapmulti[0] = t->mono[0] = t->multi[0] = t->monoinversed[1] = c; break;
				case 0x16: t->colors[1] = t->multi[1] = t->bitmapmulti[3] = c; break;
				case 0x17: t->colors[2] = t->multi[2] = c; break;
				case 0x18: t->colors[3] = c; break;
				case 0x19: t->colors[4] = c; break;
			}
			break;
		}
		default:
			t->reg[offset] = data;
			break;
	}
}

void ted7360_rom_switch_w(running_device *device, int on)
{
	// This only changes what bit 0 of register 0x13 reads back; the source of the glyph bytes
	// depends on register 0x12.
	get_token(device)->rom = on ? 1 : 0;
}

int ted7360_rom_switch_r(running_device *device)
{
	return get_token(device)->rom;
}

// Meant to be called once at the start of each raster line: it counts lines by its calls and takes
// the current time as the line's start for the horizontal position.
void ted7360_raster_interrupt_gen(running_device *device)
{
	ted7360_state *t = get_token(device);
	t->rasterline++;
	t->rastertime = attotime_to_double(timer_current_time(device->machine));
	if (t->rasterline >= t->lines)
	{
		t->rasterline = 0;
		// Finishes the old frame down to its last line before lastline returns to the top. Without
		// this, lines after the last register change would keep an older picture.
		drawlines(device, t->lines);
		t->lastline = 0;
	}
	const int compare = ((t->reg[0x0a] & 1) * 256 + t->reg[0x0b] + COMPARE_OFFSET) % t->lines;
	if (t->rasterline == compare)
	{
		// Draws first, because the interrupt handler is likely to change registers and its changes
		// must apply from this line on only.
		drawlines(device, t->rasterline);
		set_interrupt(device, 0x02);
	}
}

void ted7360_frame_interrupt_gen(running_device *device)
{
	ted7360_state *t = get_token(device);
	// The low four bits count calls from 0 to 15, so cursor1, which blinks the cursor and flashing
	// characters, changes every 16 calls.
	if ((t->reg[0x1f] & 0x0f) == 0x0f)
	{
		t->cursor1 = !t->cursor1;
		t->reg[0x1f] &= 0xf0;
	}
	else
		t->reg[0x1f]++;
}

uint32_t ted7360_video_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect)
{
	// Copies the chip's own bitmap as it stands. Drawing happens in the raster and register
	// routines, not here.
	bitmap_copy_flip_scroll(bitmap, get_token(device)->bitmap, 0, 0, 0, 0, cliprect);
	return 0;
}

void ted7360_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(ted7360_state); break;
		case DEVICE_INFO_CLASS:       info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(ted7360_start); break;
		case DEVICE_INFO_RESET:       info->f = reinterpret_cast<genf>(ted7360_reset); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "CBM TED 7360"); break;
		case DEVICE_INFO_FAMILY:      std::strcpy(info->s, "CBM Text Display Video Chip"); break;
		case DEVICE_INFO_VERSION:     std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/video/ted7360"); break;
	}
}
