// mos6560.cpp - the MOS 6560/6561 video interface chip.
#include "emu/sound/mos6560.h"

#include "emu/drawgfx.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/state.h"
#include "emu/streams.h"
#include "emu/timer.h"
#include "emu/video.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Draws a character-matrix picture as the beam moves and generates three tones and noise, all
// controlled by sixteen registers. Drawing is put off: mos6560_raster_advance counts lines, and
// mos6560_drawlines catches up from lastline when a register that affects the picture changes,
// when register 4 is read or when the frame ends. Port writes therefore draw, or run the sound
// stream, before they store new values. The pixels collect in the chip's own bitmap, which
// mos6560_screen_update copies out.
struct type_constants
{
	int total_width, total_height, total_lines, refresh_rate;
	// clock32 is chip_clock / 32 rounded down, and noise_size is five times clock32. tone_divisor
	// is clock32 / 1024, the smallest divider tone_period can reach, so sample_rate / tone_divisor
	// is the longest tone period.
	int chip_clock, clock32, noise_size, tone_divisor;
};
constexpr type_constants TYPES[3] = {
	{ 184, 176, 261, 60, 1022727, 31960, 159800, 31 },
	{ 205, 261, 261, 60, 1022727, 31960, 159800, 31 },
	{ 249, 312, 312, 50, 1108404, 34637, 173185, 33 },
};

mos6560_state *get_safe_token(running_device *device)
{
	return static_cast<mos6560_state *>(device->token);
}

const type_constants &constants(const mos6560_state *chip)
{
	return TYPES[chip->type];
}

bool full_chip(const mos6560_state *chip)
{
	return chip->type != MOS6560_REDUCED;
}

int character_row(running_device *device, const mos6560_state *chip, int ch, int y)
{
	// The 14-bit mask wraps a character set that runs past the top of the address space: character
	// 255 of height 16 at 0x3c00 starts at 0x4bf0, which is read from 0x0bf0.
	return (*chip->dma_read)(device->machine, (ch * chip->charheight + chip->chargenaddr + y) & 0x3fff);
}

// Pixels x0..x1-1 of line y, clipped to the bitmap.
void fill_span(mos6560_state *chip, int y, int x0, int x1, uint16_t pen)
{
	bitmap_t *bitmap = chip->bitmap;
	if (y < 0 || y >= bitmap->height)
		return;
	x0 = std::max(x0, 0);
	x1 = std::min(x1, bitmap->width);
	uint16_t *row = bitmap_addr16(bitmap, y, 0);
	for (int x = x0; x < x1; x++)
		row[x] = pen;
}

// The samples of one tone period at pitch value for multiplier m; at least 1.
int32_t tone_period(running_device *device, const mos6560_state *chip, uint8_t value, int m)
{
	// The bracket runs from 1 (value 0xfe) to 128 (value 0xff), so it is never zero. At 48,000 Hz
	// with clock32 at 31960 and m = 8, value 0xfe gives a divider of 3995 and 12 samples, value
	// 0xff a divider of 31 and 1548 samples.
	const int32_t divider = constants(chip).clock32 / (m * (128 - ((value + 1) & 0x7f)));
	const int32_t period = divider > 0 ? device->machine->sample_rate / divider : 0;
	return period > 0 ? period : 1;
}

int32_t noise_samples(running_device *device, const mos6560_state *chip, uint8_t value)
{
	const type_constants &c = constants(chip);
	// The result is the length of one pass through the noise table, in samples. Value 0xfe gives
	// about five seconds' worth and value 0xff 128 times as long, near 30.7 million at 48,000 Hz,
	// which still fits 32 bits.
	const double rate = double(c.chip_clock) / (32.0 * (128 - ((value + 1) & 0x7f)));
	return int32_t(double(device->machine->sample_rate) * c.clock32 * 5 / rate);
}

void mos6560_sound_generate(running_device *device, void *param, stream_sample_t **, stream_sample_t **outputs,
                            int samples)
{
	mos6560_state *chip = static_cast<mos6560_state *>(param);
	stream_sample_t *buffer = outputs[0];
	int32_t *pos[3] = { &chip->tone1pos, &chip->tone2pos, &chip->tone3pos };
	int32_t *period[3] = { &chip->tone1samples, &chip->tone2samples, &chip->tone3samples };
	static const int multiplier[3] = { 8, 4, 2 };
	for (int i = 0; i < samples; i++)
	{
		int32_t v = 0;
		for (int k = 0; k < 3; k++)
		{
			const uint8_t r = chip->reg[10 + k];
			if (!(r & 0x80))
				continue;
			// no sine table at a sample rate below the divisor: silence
			if (chip->tone != nullptr)
				v += chip->tone[int64_t(*pos[k]) * chip->tonesize / *period[k]];
			// A new pitch is picked up at the end of a period, so a write in mid-cycle does not
			// break the waveform.
			if (++*pos[k] >= *period[k])
			{
				*pos[k] = 0;
				*period[k] = tone_period(device, chip, r, multiplier[k]);
			}
		}
		if (chip->reg[13] & 0x80)
		{
			// A position below noisesamples maps to an index below noisesize. The product is taken
			// in double because it can exceed 32 bits, as with 30 million times 159800.
			if (chip->noisesamples > 0)
				v += chip->noise[int64_t(double(chip->noisepos) * chip->noisesize / chip->noisesamples)];
			chip->noisepos++;
			if (chip->noisesamples <= 0 || double(chip->noisepos) / chip->noisesamples >= 1.0)
				chip->noisepos = 0;
		}
		// Three tones of 127 and noise of 127 at volume 15 give 508 * 15 * 4 = 30480, so the table
		// values alone stay inside the limits.
		const int32_t out = v * (chip->reg[14] & 15) * 4;
		buffer[i] = std::clamp(out, -32767, 32767);
	}
}

// Each tone's position lies in its period, the noise's in its length: they
// index the sine and noise tables.
void mos6560_check(running_machine *machine, void *param)
{
	const mos6560_state *chip = static_cast<const mos6560_state *>(param);
	const int32_t pos[3] = { chip->tone1pos, chip->tone2pos, chip->tone3pos };
	const int32_t period[3] = { chip->tone1samples, chip->tone2samples, chip->tone3samples };
	for (int k = 0; k < 3; k++)
		if (period[k] < 1 || period[k] > machine->sample_rate)
			return state_refuse(machine, "the mos6560's tone period");
		else if (pos[k] < 0 || pos[k] >= period[k])
			return state_refuse(machine, "the mos6560's tone position");
	// A noise length of zero or less is let through, as the generator then reads no table entry
	// and puts the position back to 0.
	if (chip->noisepos < 0 || (chip->noisesamples > 0 && chip->noisepos >= chip->noisesamples))
		state_refuse(machine, "the mos6560's noise position");
}

void mos6560_start(running_device *device)
{
	mos6560_state *chip = get_safe_token(device);
	running_machine *machine = device->machine;
	const mos6560_interface *intf = static_cast<const mos6560_interface *>(device->baseconfig->static_config);
	const char *tag = dynstr_text(&device->tag);
	if (intf == nullptr)
		throw_fatalerror("%s: no configuration", tag);
	// Must come before constants(), which uses the type as an unchecked index.
	if (intf->type < 0 || intf->type > 2)
		throw_fatalerror("%s: type %d is not 0, 1 or 2", tag, intf->type);
	if (intf->dma_read == nullptr || intf->dma_read_color == nullptr)
		throw_fatalerror("%s: the DMA read routines are missing", tag);
	chip->screen = machine_find_device(machine, intf->screen_tag);
	if (chip->screen == nullptr)
		throw_fatalerror("%s: no screen '%s'", tag, intf->screen_tag != nullptr ? intf->screen_tag : "");
	chip->type = intf->type;
	const type_constants &c = constants(chip);
	const int width = video_screen_get_width(chip->screen), height = video_screen_get_height(chip->screen);
	if (width < c.total_width || height < c.total_lines)
		throw_fatalerror("%s: the screen is %dx%d; the chip draws %dx%d", tag, width, height, c.total_width,
		                 c.total_lines);
	chip->bitmap = resource_pool_alloc<bitmap_t>(machine, __FILE__, __LINE__, width, height, BITMAP_FORMAT_INDEXED16);
	chip->dma_read = intf->dma_read;
	chip->dma_read_color = intf->dma_read_color;
	chip->lightpen_button_cb = intf->lightpen_button_callback;
	chip->lightpen_x_cb = intf->lightpen_x_callback;
	chip->lightpen_y_cb = intf->lightpen_y_callback;
	chip->paddle_cb[0] = intf->paddle0_callback;
	chip->paddle_cb[1] = intf->paddle1_callback;
	chip->total_xsize = c.total_width;
	chip->total_ysize = c.total_height;
	chip->total_lines = c.total_lines;
	chip->total_vretracerate = c.refresh_rate;

	chip->stream = stream_create(device, 0, 1, machine->sample_rate, chip, mos6560_sound_generate);
	chip->noisesize = c.noise_size;
	chip->noise = resource_pool_alloc_array<int8_t>(machine, uint32_t(c.noise_size), __FILE__, __LINE__);
	// The noise comes from a shift register with a fixed start value, so the table is the same on
	// each run and need not be saved.
	uint32_t s = 0x7ffff8;
	for (int i = 0; i < c.noise_size; i++)
	{
		// Eight bits of the register form a signed byte, the first tap being the top bit. The
		// start value has bits 3 to 22 set and bit 2 clear, so the first byte is 0xfe, or -2.
		static const int taps[8] = { 22, 20, 16, 13, 11, 7, 4, 2 };
		uint32_t byte = 0;
		for (int b = 0; b < 8; b++)
			byte = (byte << 1) | ((s >> taps[b]) & 1);
		chip->noise[i] = int8_t(uint8_t(byte));
		const bool bit22_clear = !((s >> 22) & 1), bit13_clear = !((s >> 13) & 1);
		s = (bit22_clear != bit13_clear) ? s * 2 + 1 : s * 2;
	}
	// One sine cycle, as long as the longest tone period; shorter periods skip through it. At
	// 48,000 Hz it has 1548 entries, and entry 387, a quarter of the way, is 127.
	chip->tonesize = machine->sample_rate / c.tone_divisor;
	chip->tone = nullptr;
	if (chip->tonesize > 0)
	{
		chip->tone = resource_pool_alloc_array<int16_t>(machine, uint32_t(chip->tonesize), __FILE__, __LINE__);
		for (int i = 0; i < chip->tonesize; i++)
			chip->tone[i] = int16_t(std::trunc(std::sin(2 * M_PI * i / chip->tonesize) * 127 + 0.5));
	}

	const char *module = running_device_name(device);
	const struct { const char *name; void *field; uint32_t size, count; } entries[] = {
		{ "mos6560->lightpenreadtime", &chip->lightpenreadtime, 8, 1 },
		{ "mos6560->rasterline", &chip->rasterline, 4, 1 },
		{ "mos6560->lastline", &chip->lastline, 4, 1 },
		{ "mos6560->charheight", &chip->charheight, 4, 1 },
		{ "mos6560->matrix8x16", &chip->matrix8x16, 4, 1 },
		{ "mos6560->inverted", &chip->inverted, 4, 1 },
		{ "mos6560->chars_x", &chip->chars_x, 4, 1 },
		{ "mos6560->chars_y", &chip->chars_y, 4, 1 },
		{ "mos6560->xsize", &chip->xsize, 4, 1 },
		{ "mos6560->ysize", &chip->ysize, 4, 1 },
		{ "mos6560->xpos", &chip->xpos, 4, 1 },
		{ "mos6560->ypos", &chip->ypos, 4, 1 },
		{ "mos6560->chargenaddr", &chip->chargenaddr, 4, 1 },
		{ "mos6560->videoaddr", &chip->videoaddr, 4, 1 },
		{ "mos6560->backgroundcolor", &chip->backgroundcolor, 2, 1 },
		{ "mos6560->framecolor", &chip->framecolor, 2, 1 },
		{ "mos6560->helpercolor", &chip->helpercolor, 2, 1 },
		{ "mos6560->reg", chip->reg, 1, 16 },
		{ "mos6560->mono", chip->mono, 2, 2 },
		{ "mos6560->monoinverted", chip->monoinverted, 2, 2 },
		{ "mos6560->multi", chip->multi, 2, 4 },
		{ "mos6560->multiinverted", chip->multiinverted, 2, 4 },
	};
	for (const auto &e : entries)
		state_register_entry(machine, module, tag, 0, e.name, e.field, e.size, e.count, __FILE__, __LINE__);
	// The bitmap is saved too, because lines already drawn used register values that may have been
	// overwritten since and could not be drawn again.
	state_register_bitmap(machine, module, tag, 0, "mos6560->bitmap", chip->bitmap, __FILE__, __LINE__);
	const struct { const char *name; int32_t *field; } sound[] = {
		{ "mos6560->tone1pos", &chip->tone1pos },         { "mos6560->tone2pos", &chip->tone2pos },
		{ "mos6560->tone3pos", &chip->tone3pos },         { "mos6560->tone1samples", &chip->tone1samples },
		{ "mos6560->tone2samples", &chip->tone2samples }, { "mos6560->tone3samples", &chip->tone3samples },
		{ "mos6560->noisepos", &chip->noisepos },         { "mos6560->noisesamples", &chip->noisesamples },
	};
	for (const auto &e : sound)
		state_register_entry(machine, module, tag, 0, e.name, e.field, 4, 1, __FILE__, __LINE__);

	// the beam, and what the registers give: the renderer's positions and sizes
	state_require_index(machine, chip->rasterline, chip->total_lines, "the mos6560's raster line");
	state_require_range(machine, chip->lastline, 0, chip->total_lines, "the mos6560's last line drawn");
	state_require_range(machine, chip->charheight, 8, 16, "the mos6560's character height");
	state_require_bool(machine, chip->matrix8x16, "the mos6560's 8x16 matrix");
	state_require_bool(machine, chip->inverted, "the mos6560's inverted mode");
	// These limits are the largest values mos6560_port_w can store, such as 0x7f columns * 8
	// pixels = 1016 for the width.
	state_require_range(machine, chip->chars_x, 0, 0x7f, "the mos6560's columns");
	state_require_range(machine, chip->chars_y, 0, 0x3f, "the mos6560's rows");
	state_require_range(machine, chip->xsize, 0, 0x7f * 8, "the mos6560's width");
	state_require_range(machine, chip->ysize, 0, 0x3f * 16, "the mos6560's height");
	state_require_range(machine, chip->xpos, 0, 0x7f * 4, "the mos6560's left edge");
	state_require_range(machine, chip->ypos, 0, 0xff * 2, "the mos6560's top edge");
	state_require_index(machine, chip->chargenaddr, 0x4000, "the mos6560's character address");
	state_require_index(machine, chip->videoaddr, 0x4000, "the mos6560's video address");
	// the colours are pens of the 16
	for (uint16_t *pen : { &chip->backgroundcolor, &chip->framecolor, &chip->helpercolor })
		state_require_index(machine, *pen, 16, "the mos6560's pen");
	state_require_index(machine, chip->mono, 16, "the mos6560's pen");
	state_require_index(machine, chip->monoinverted, 16, "the mos6560's pen");
	state_require_index(machine, chip->multi, 16, "the mos6560's pen");
	state_require_index(machine, chip->multiinverted, 16, "the mos6560's pen");
	state_register_check_callback(machine, mos6560_check, chip);
}

void mos6560_reset(running_device *device)
{
	mos6560_state *chip = get_safe_token(device);
	chip->lightpenreadtime = 0;
	chip->rasterline = 0;
	chip->lastline = 0;
	std::memset(chip->reg, 0, sizeof(chip->reg));
	chip->charheight = 8;
	chip->matrix8x16 = chip->inverted = 0;
	chip->chars_x = chip->chars_y = 0;
	chip->xsize = chip->ysize = chip->xpos = chip->ypos = 0;
	chip->chargenaddr = chip->videoaddr = 0;
	chip->backgroundcolor = chip->framecolor = chip->helpercolor = 0;
	std::memset(chip->mono, 0, sizeof(chip->mono));
	std::memset(chip->monoinverted, 0, sizeof(chip->monoinverted));
	std::memset(chip->multi, 0, sizeof(chip->multi));
	std::memset(chip->multiinverted, 0, sizeof(chip->multiinverted));
	chip->tone1pos = chip->tone2pos = chip->tone3pos = 0;
	// The generator divides by the period, so it must not be 0 even before a tone is first
	// switched on.
	chip->tone1samples = chip->tone2samples = chip->tone3samples = 1;
	chip->noisepos = 0;
	chip->noisesamples = 1;
}

// Lines ybegin..yend of one character row, from column xpos on.
void draw_row(running_device *device, mos6560_state *chip, int offs, int yoff, int ybegin, int yend)
{
	const int total_width = chip->total_xsize;
	if (chip->xpos > 0)
		for (int y = ybegin; y <= yend; y++)
			fill_span(chip, yoff + y, 0, chip->xpos, chip->framecolor);
	int xoff = chip->xpos;
	for (; xoff < chip->xpos + chip->xsize && xoff < total_width; xoff += 8, offs++)
	{
		const int address = (chip->videoaddr + offs) & 0x3fff;
		const int ch = (*chip->dma_read)(device->machine, address) & 0xff;
		const int attr = (*chip->dma_read_color)(device->machine, address) & 15;
		// The reduced chip takes all four colour bits as the foreground pen. On the others bit 3
		// selects multicolour, which leaves pens 0 to 7.
		if (chip->type == MOS6560_REDUCED)
		{
			// The palettes are shared by all cells, so the cell's own colour is put into its slot
			// just before drawing; the other slots come from registers 14 and 15.
			chip->mono[1] = uint16_t(attr);
			mos6560_draw_character(device, ybegin, yend, ch, yoff, xoff, chip->mono);
		}
		else if (chip->inverted)
		{
			if (attr & 8)
			{
				chip->multiinverted[0] = uint16_t(attr & 7);
				mos6560_draw_character_multi(device, ybegin, yend, ch, yoff, xoff, chip->multiinverted);
			}
			else
			{
				chip->monoinverted[0] = uint16_t(attr);
				mos6560_draw_character(device, ybegin, yend, ch, yoff, xoff, chip->monoinverted);
			}
		}
		else if (attr & 8)
		{
			chip->multi[2] = uint16_t(attr & 7);
			mos6560_draw_character_multi(device, ybegin, yend, ch, yoff, xoff, chip->multi);
		}
		else
		{
			chip->mono[1] = uint16_t(attr);
			mos6560_draw_character(device, ybegin, yend, ch, yoff, xoff, chip->mono);
		}
	}
	if (xoff < total_width)
		for (int y = ybegin; y <= yend; y++)
			fill_span(chip, yoff + y, xoff, total_width, chip->framecolor);
}

} // anonymous namespace

void mos6560_drawlines(running_device *device, int first, int last)
{
	mos6560_state *chip = get_safe_token(device);
	// Recorded even when there is nothing to draw, so the next catch-up starts from here. The
	// lines drawn are first to last - 1.
	chip->lastline = last;
	if (first >= last)
		return;
	const int total_width = chip->total_xsize;
	int line = first;
	for (; line < chip->ypos && line < last; line++)
		fill_span(chip, line, 0, total_width, chip->framecolor);
	const int cell = chip->matrix8x16 ? 16 : 8;
	int v = line - chip->ypos;
	while (line < last && line < chip->ypos + chip->ysize)
	{
		v = line - chip->ypos;
		const int offs = (v / cell) * chip->chars_x;
		const int yoff = chip->ypos + (v & ~(cell - 1));
		const int ybegin = v & (cell - 1);
		const int yend = (v + cell - 1 >= last - chip->ypos) ? ybegin + (last - line) - 1 : cell - 1;
		draw_row(device, chip, offs, yoff, ybegin, yend);
		v = (v + cell) & ~(cell - 1);
		line = v + chip->ypos;
	}
	for (; line < last; line++)
		fill_span(chip, line, 0, total_width, chip->framecolor);
}

void mos6560_port_w(running_device *device, uint32_t offset, uint8_t data)
{
	mos6560_state *chip = get_safe_token(device);
	offset &= 15;
	const uint8_t old = chip->reg[offset];
	if (offset >= 10 && offset <= 14)
	{
		// Samples up to now must be made with the old register values.
		stream_update(chip->stream);
		static const int multiplier[3] = { 8, 4, 2 };
		int32_t *pos[3] = { &chip->tone1pos, &chip->tone2pos, &chip->tone3pos };
		int32_t *period[3] = { &chip->tone1samples, &chip->tone2samples, &chip->tone3samples };
		if (offset <= 12)
		{
			const int k = int(offset) - 10;
			chip->reg[offset] = data;
			// Switching from off to on restarts the cycle. A pitch change while the tone sounds is
			// left to mos6560_sound_generate, which reloads the period when the cycle ends.
			if (!(old & 0x80) && (data & 0x80))
			{
				*pos[k] = 0;
				*period[k] = tone_period(device, chip, data, multiplier[k]);
			}
		}
		else if (offset == 13)
		{
			chip->reg[offset] = data;
			if (data & 0x80)
			{
				chip->noisesamples = noise_samples(device, chip, data);
				// Noise takes a new pitch at once; the position is kept unless it lies past the
				// new length.
				if (chip->noisesamples <= 0 || double(chip->noisepos) / chip->noisesamples >= 1.0)
					chip->noisepos = 0;
			}
			else
				chip->noisepos = 0;
		}
		else
			chip->reg[offset] = uint8_t((old & 0xf0) | (data & 0x0f));   // the volume at once
	}
	// the sound registers 10-13 are stored by now; 14 keeps its colour
	// nibble until here
	if (data == chip->reg[offset])
		return;
	switch (offset)
	{
		case 0: case 1: case 2: case 3: case 5: case 14: case 15:
			// Lines the beam has passed are drawn with the old values before the register changes;
			// without this a change in mid-frame would also alter lines above it.
			mos6560_drawlines(device, chip->lastline, chip->rasterline);
			break;
	}
	chip->reg[offset] = data;
	switch (offset)
	{
		case 0:
			if (full_chip(chip))
				chip->xpos = (data & 0x7f) * 4;
			break;
		case 1:
			if (full_chip(chip))
				chip->ypos = data * 2;
			break;
		case 2:
			chip->chars_x = data & 0x7f;
			// The video address is shared with register 5: bit 7 here adds 0x200, and register 5's
			// high nibble counts blocks of 0x400. Data 0x96 with register 5 at 0xf0 gives 22
			// columns, 176 pixels and address 0x3e00.
			chip->videoaddr = ((data & 0x80) ? 0x200 : 0) + ((chip->reg[5] >> 4) & 15) * 0x400;
			chip->xsize = chip->chars_x * 8;
			break;
		case 3:
			if (full_chip(chip))
			{
				chip->matrix8x16 = data & 1;
				chip->charheight = chip->matrix8x16 ? 16 : 8;
			}
			chip->chars_y = (data >> 1) & 0x3f;
			// Uses charheight, so that must be settled first. Data 0x2e gives 23 rows of height 8,
			// or 184 lines.
			chip->ysize = chip->chars_y * chip->charheight;
			break;
		case 5:
			chip->chargenaddr = (data & 15) * 0x400;
			chip->videoaddr = ((chip->reg[2] & 0x80) ? 0x200 : 0) + ((data >> 4) & 15) * 0x400;
			break;
		case 14:
			chip->helpercolor = chip->multi[3] = chip->multiinverted[3] = uint16_t(data >> 4);
			break;
		case 15:
			// Bit 3 clear selects inverted mode. Data 0x1b gives normal mode, frame pen 3 and
			// background pen 1.
			if (full_chip(chip))
				chip->inverted = !(data & 8);
			chip->framecolor = chip->multi[1] = chip->multiinverted[1] = uint16_t(data & 7);
			// The background takes slot 0 in normal mode and slot 1 (mono) or 2 (multicolour) in
			// inverted mode, where slot 0 holds the cell's own colour.
			chip->backgroundcolor = chip->mono[0] = chip->monoinverted[1] = chip->multi[0] = chip->multiinverted[2] =
				uint16_t(data >> 4);
			break;
	}
}

uint8_t mos6560_port_r(running_device *device, uint32_t offset)
{
	mos6560_state *chip = get_safe_token(device);
	offset &= 15;
	switch (offset)
	{
		case 3:
			return uint8_t(((chip->rasterline & 1) << 7) | (chip->reg[3] & 0x7f));
		case 4:
			// This read also brings the picture up to the beam and so moves lastline.
			mos6560_drawlines(device, chip->lastline, chip->rasterline);
			return uint8_t(chip->rasterline / 2);
		case 6:
		case 7:
			if (chip->lightpen_button_cb != nullptr && chip->lightpen_button_cb(device->machine))
			{
				const double now = attotime_to_double(timer_current_time(device->machine));
				const int rate = chip->type == MOS6561_PAL ? 50 : 60;
				// The pen is sampled at most once per frame time and both coordinates together, so
				// reads of 6 and 7 between samples belong to the same point.
				if ((now - chip->lightpenreadtime) * rate >= 1)
				{
					const int x = chip->lightpen_x_cb != nullptr ? chip->lightpen_x_cb(device->machine) : 0;
					// x = 100 gives (100 + 38 + 20) / 2 = 79 on the PAL type and 71 on the others.
					chip->reg[6] = uint8_t((x + 38 + (chip->type == MOS6561_PAL ? 20 : 4)) / 2);
					chip->reg[7] = chip->lightpen_y_cb != nullptr ? uint8_t((chip->lightpen_y_cb(device->machine) + 4) / 2) : 2;
					chip->lightpenreadtime = now;
				}
			}
			return chip->reg[offset];
		case 8:
		case 9:
			if (chip->paddle_cb[offset - 8] != nullptr)
				return uint8_t(chip->paddle_cb[offset - 8](device->machine));
			return chip->reg[offset];
		default:
			return chip->reg[offset];
	}
}

// Moves the beam by one line per call. Drawing waits for the end of the frame unless a register
// access has forced it sooner, so the lines drawn here are those left since the last such access.
void mos6560_raster_advance(running_device *device)
{
	mos6560_state *chip = get_safe_token(device);
	if (++chip->rasterline >= chip->total_lines)
	{
		chip->rasterline = 0;
		mos6560_drawlines(device, chip->lastline, chip->total_lines);
		// mos6560_drawlines leaves total_lines in lastline, so it is cleared after the call, not
		// before.
		chip->lastline = 0;
	}
}

uint32_t mos6560_screen_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect)
{
	// Copies whatever has been drawn so far; lines from lastline on still show the previous frame.
	bitmap_copy_flip_scroll(bitmap, get_safe_token(device)->bitmap, 0, 0, 0, 0, cliprect);
	return 0;
}

void mos6560_raster_interrupt(running_device *device) { mos6560_raster_advance(device); }

uint32_t mos6560_video_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect)
{
	return mos6560_screen_update(device, bitmap, cliprect);
}

namespace {

// Rows ybegin..yend of a cell; pen(code, x) gives pixel x's pen of a row.
template<class Pen>
void draw_cell(running_device *device, int ybegin, int yend, int ch, int yoff, int xoff, Pen pen)
{
	mos6560_state *chip = get_safe_token(device);
	bitmap_t *bitmap = chip->bitmap;
	for (int y = ybegin; y <= yend; y++)
	{
		const int code = character_row(device, chip, ch, y);
		const int row = y + yoff;
		if (row < 0 || row >= bitmap->height)
			continue;
		uint16_t *dest = bitmap_addr16(bitmap, row, 0);
		for (int x = 0; x < 8; x++)
			if (xoff + x >= 0 && xoff + x < bitmap->width)
				dest[xoff + x] = pen(code, x);
	}
}

} // anonymous namespace

void mos6560_draw_character(running_device *device, int ybegin, int yend, int ch, int yoff, int xoff,
                            const uint16_t *color)
{
	// Bit 7 is the leftmost pixel, and a set bit takes color[1].
	draw_cell(device, ybegin, yend, ch, yoff, xoff, [color](int code, int x) { return color[(code >> (7 - x)) & 1]; });
}

void mos6560_draw_character_multi(running_device *device, int ybegin, int yend, int ch, int yoff, int xoff,
                                  const uint16_t *color)
{
	// Two bits choose the pen of two neighbouring pixels, the top pair first: 0x1b, or 00 01 10
	// 11, gives slots 0 0 1 1 2 2 3 3.
	draw_cell(device, ybegin, yend, ch, yoff, xoff,
	          [color](int code, int x) { return color[(code >> (6 - 2 * (x / 2))) & 3]; });
}

void mos6560_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(mos6560_state); break;
		case DEVICE_INFO_CLASS:       info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(mos6560_start); break;
		case DEVICE_INFO_RESET:       info->f = reinterpret_cast<genf>(mos6560_reset); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "MOS 6560 / 6561 VIC"); break;
		case DEVICE_INFO_FAMILY:      std::strcpy(info->s, "MOS Video Interface Chip"); break;
		case DEVICE_INFO_VERSION:     std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/sound/mos6560"); break;
	}
}
