// cdp1869.cpp - the RCA CDP1869 video interface system.
#include "emu/sound/cdp1869.h"

#include "emu/cpuintrf.h"
#include "emu/machine.h"
#include "emu/sound/squaretone.h"
#include "emu/state.h"
#include "emu/streams.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "lib/util/palette.h"

#include <algorithm>
#include <cstring>

namespace {

// The 1802's X and R0 as the CPU's integer information.
constexpr uint32_t CPU_INFO_X = 0x4056, CPU_INFO_R0 = 0x405a;

// Screen layout for one television standard. The text area starts at (first_x, first_y) and is
// always 240 pixels wide, as 40 cells of 6 or 20 of 12; PRD is low from line prd_start up to, but
// not including, prd_end.
struct geometry
{
	// Left, right, top and bottom, with both ends included.
	rectangle background;
	int text_height, first_x, first_y, prd_start, prd_end;
};
// prd_start is one line above the text and prd_end the first line below it: 44 + 216 = 260. The
// 216 lines hold 24 rows of 9.
constexpr geometry PAL = { { 30, 323, 10, 303 }, 216, 54, 44, 43, 260 };
// Here 36 + 192 = 228, and the 192 lines hold 24 rows of 8.
constexpr geometry NTSC = { { 30, 323, 10, 251 }, 192, 60, 36, 35, 228 };

// Everything the output handlers decode is kept here and acted on later: the screen update reads
// the display fields, the stream callback the tone fields and the memory handlers the addressing
// fields. Only a change of dispoff has an immediate effect, on the PRD timer.
struct cdp1869_state
{
	devcb_resolved_read8      in_pageram;
	devcb_resolved_write8     out_pageram;
	devcb_resolved_write_line out_prd;
	devcb_resolved_read_line  in_pal_ntsc;
	running_device *          device;
	const cdp1869_interface * intf;
	running_device *          screen;
	running_device *          cpu;
	sound_stream *            stream;
	int32_t                   prd;
	int32_t                   dispoff;
	// Non-zero draws each pattern line once, 0 draws it twice.
	int32_t                   fresvert;
	// Non-zero gives 40 columns of 6 pixels, 0 gives 20 columns of 12.
	int32_t                   freshorz;
	// Non-zero makes the memory handlers address the page through pma instead of the CPU's offset.
	int32_t                   cmem;
	int32_t                   dblpage;
	int32_t                   line16;
	// Inverted sense: 0 selects nine-line characters, 1 eight-line ones.
	int32_t                   line9;
	int32_t                   cfc;
	// 0-3; make_pens treats 2 and 3 alike.
	uint8_t                   col;
	uint8_t                   bkg;
	uint16_t                  pma;
	// Page address of the top left cell.
	uint16_t                  hma;
	emu_timer *               prd_timer;
	int16_t                   signal;
	int32_t                   incr;
	int32_t                   toneoff;
	// The three white-noise fields are decoded and saved, but the stream callback does not read
	// them.
	int32_t                   wnoff;
	uint8_t                   tonediv;
	uint8_t                   tonefreq;
	uint8_t                   toneamp;
	uint8_t                   wnfreq;
	uint8_t                   wnamp;
};

cdp1869_state *get_safe_token(running_device *device)
{
	return static_cast<cdp1869_state *>(device->token);
}

// Read afresh on each call, so the layout follows the line if it changes.
bool is_pal(cdp1869_state *chip)
{
	return devcb_call_read_line(&chip->in_pal_ntsc) != 0;
}

const geometry &current_geometry(cdp1869_state *chip)
{
	return is_pal(chip) ? PAL : NTSC;
}

// R(X) of the CPU.
uint16_t cpu_rx(cdp1869_state *chip)
{
	if (chip->cpu == nullptr)
		return 0;
	// The mask keeps X within the sixteen registers, whose information numbers follow R0's: X = 2
	// asks for 0x405c.
	const int64_t x = device_get_info_int(chip->cpu, CPU_INFO_X) & 15;
	return uint16_t(device_get_info_int(chip->cpu, CPU_INFO_R0 + uint32_t(x)));
}

// The page address of a memory access.
uint16_t page_address(const cdp1869_state *chip, uint32_t offset)
{
	if (!chip->cmem)
		return uint16_t(offset);
	// A single page has 10 address bits, so pma 0x7ff becomes 0x3ff; a double page uses pma as it
	// stands.
	return chip->dblpage ? chip->pma : uint16_t(chip->pma & 0x3ff);
}

void arm_prd(cdp1869_state *chip)
{
	const geometry &g = current_geometry(chip);
	const int v = video_screen_get_vpos(chip->screen);
	int line, level;
	if (v >= g.prd_start && v < g.prd_end)
	{
		line = g.prd_end;
		level = 1;
	}
	else
	{
		line = g.prd_start;
		level = 0;
	}
	// With the display off the edges still come, but both carry 1, so PRD stays high and the chain
	// of timers keeps running.
	if (chip->dispoff)
		level = 1;
	timer_arm_once(chip->prd_timer, video_screen_get_time_until_pos(chip->screen, line, 0), level);
}

// The beam position and dispoff may differ after a load, so the next edge is worked out again from
// them.
void cdp1869_postload(running_machine *, void *param)
{
	arm_prd(static_cast<cdp1869_state *>(param));
}

void cdp1869_stream_update(running_device *device, void *param, stream_sample_t **, stream_sample_t **outputs,
                           int samples)
{
	cdp1869_state *chip = static_cast<cdp1869_state *>(param);
	stream_sample_t *buffer = outputs[0];
	if (chip->toneoff || chip->toneamp == 0)
	{
		std::memset(buffer, 0, sizeof(*buffer) * size_t(samples));
		return;
	}
	// Divides in steps, truncating each time. A 2,800,000 Hz clock gives 1,400,000; tonefreq 3
	// divides by 64 to 21875; tonediv 49 divides by 50 to 437 Hz. tonefreq must stay within 0-7: a
	// shift of 10 or more would make the divisor 0.
	const uint32_t frequency = ((device->clock / 2) / (512u >> chip->tonefreq)) / (uint32_t(chip->tonediv) + 1);
	square_tone_fill(buffer, samples, frequency, device->machine->sample_rate / 2, chip->toneamp * 0x888,
	                 chip->incr, chip->signal);
}

// The chip has no reset routine, so the power-on tone state is set here. The screen, the PAL/NTSC
// line and the timer must all be ready before arm_prd, which uses all three.
void cdp1869_start(running_device *device)
{
	cdp1869_state *chip = get_safe_token(device);
	running_machine *machine = device->machine;
	const cdp1869_interface *intf = static_cast<const cdp1869_interface *>(device->baseconfig->static_config);
	chip->device = device;
	chip->intf = intf;
	devcb_resolve_read8(&chip->in_pageram, &intf->in_pageram, device);
	devcb_resolve_write8(&chip->out_pageram, &intf->out_pageram, device);
	devcb_resolve_write_line(&chip->out_prd, &intf->out_prd, device);
	devcb_resolve_read_line(&chip->in_pal_ntsc, &intf->in_pal_ntsc, device);
	chip->screen = machine_find_device(machine, intf->screen_tag);
	chip->cpu = machine_find_device(machine, intf->cpu_tag);
	if (chip->screen == nullptr)
		throw_fatalerror("%s: no screen '%s'", dynstr_text(&device->tag), intf->screen_tag != nullptr ? intf->screen_tag : "");
	// draw_cell and cdp1869_charram_r call this routine without testing it, so its absence has to
	// stop the start.
	if (intf->in_charram == nullptr)
		throw_fatalerror("%s: no character memory read routine", dynstr_text(&device->tag));

	chip->stream = stream_create(device, 0, 1, machine->sample_rate, chip, cdp1869_stream_update);
	chip->incr = 0;
	chip->signal = 0x7fff;
	// Silent until output 4 clears toneoff and gives a non-zero amplitude.
	chip->toneoff = 1;
	chip->wnoff = 1;
	chip->prd_timer = timer_alloc(machine, prd_changed_tick, device, __FILE__, __LINE__, "prd_changed_tick");
	arm_prd(chip);
	state_register_postload_callback(machine, cdp1869_postload, chip);

	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	// Each size must match its field's type; they are typed by hand, not derived.
	const struct { const char *name; void *field; uint32_t size; } entries[] = {
		{ "cdp1869->prd", &chip->prd, 4 },           { "cdp1869->dispoff", &chip->dispoff, 4 },
		{ "cdp1869->fresvert", &chip->fresvert, 4 }, { "cdp1869->freshorz", &chip->freshorz, 4 },
		{ "cdp1869->cmem", &chip->cmem, 4 },         { "cdp1869->dblpage", &chip->dblpage, 4 },
		{ "cdp1869->line16", &chip->line16, 4 },     { "cdp1869->line9", &chip->line9, 4 },
		{ "cdp1869->cfc", &chip->cfc, 4 },           { "cdp1869->col", &chip->col, 1 },
		{ "cdp1869->bkg", &chip->bkg, 1 },           { "cdp1869->pma", &chip->pma, 2 },
		{ "cdp1869->hma", &chip->hma, 2 },           { "cdp1869->signal", &chip->signal, 2 },
		{ "cdp1869->incr", &chip->incr, 4 },         { "cdp1869->toneoff", &chip->toneoff, 4 },
		{ "cdp1869->wnoff", &chip->wnoff, 4 },       { "cdp1869->tonediv", &chip->tonediv, 1 },
		{ "cdp1869->tonefreq", &chip->tonefreq, 1 }, { "cdp1869->toneamp", &chip->toneamp, 1 },
		{ "cdp1869->wnfreq", &chip->wnfreq, 1 },     { "cdp1869->wnamp", &chip->wnamp, 1 },
	};
	for (const auto &e : entries)
		state_register_entry(machine, module, tag, 0, e.name, e.field, e.size, 1, __FILE__, __LINE__);
	// the tone's divider shift and level, and the background's pen, as written
	state_require_range(machine, chip->tonefreq, 0, 7, "the cdp1869's tone frequency");
	// 15 * 0x888 = 32760, the loudest level that still fits a 16-bit sample.
	state_require_range(machine, chip->toneamp, 0, 15, "the cdp1869's tone amplitude");
	state_require_range(machine, chip->bkg, 0, 7, "the cdp1869's background colour");
}

// The pen of each pattern bit 7, bit 6 and colour bit (index bit 2, 1, 0)
// in the colour format and background in force.
void make_pens(const cdp1869_state *chip, uint16_t (&pens)[8])
{
	for (int index = 0; index < 8; index++)
	{
		const int b = index & 1, c0 = (index >> 1) & 1, c1 = (index >> 2) & 1;
		int colour;
		// The format decides which of the three bits drives which colour bit. Index 5 (c1 = 1, c0
		// = 0, b = 1) gives 3 in formats 0 and 1, and 5 in the others.
		switch (chip->col)
		{
			case 0:  colour = b + 2 * c1 + 4 * c0; break;
			case 1:  colour = c1 + 2 * b + 4 * c0; break;
			default: colour = c1 + 2 * c0 + 4 * b; break;
		}
		// Moves to the 64 shaded entries, where the background picks the hue and the dot colour
		// the brightness: colour 3 on background 2 is 2 * 8 + 8 + 3 = pen 27. The highest is 71,
		// the palette's last entry.
		if (chip->cfc)
			colour += 8 * chip->bkg + 8;
		pens[index] = uint16_t(colour);
	}
}

// One character cell at (x, y) from page address a.
void draw_cell(cdp1869_state *chip, bitmap_t *bitmap, const rectangle &clip, int x, int y, uint16_t a, int lines,
               int width, bool full_vertical, const uint16_t (&pens)[8])
{
	const cdp1869_interface *intf = chip->intf;
	const int pixel_width = width / 6;
	// The fast path needs single-height lines and a cell wholly inside the clip, as it writes with
	// no bounds test.
	if (full_vertical && x >= clip.min_x && x + width - 1 <= clip.max_x && y >= clip.min_y &&
	    y + lines - 1 <= clip.max_y)
	{
		// the whole cell inside the clip, on the background just filled:
		// every dot written, without a branch on each
		const uint16_t off = chip->bkg;
		for (int i = 0; i < lines; i++)
		{
			const uint8_t p = intf->in_charram(chip->device, a, uint8_t(i));
			if (!(p & 0x3f))
				continue;   // no dot set: the background shows
			const int b = intf->in_pcb != nullptr ? (intf->in_pcb(chip->device, a, uint8_t(i)) & 1) : 0;
			// Pattern bits 7 and 6 land on index bits 2 and 1: 0xc5 gives 6, and with the page
			// colour bit set, pens[7]. Bits 5-0 are the dots, bit 5 leftmost.
			const uint16_t on = pens[((p >> 5) & 6) | b];
			uint16_t *row = bitmap_addr16(bitmap, y + i, x);
			if (pixel_width == 1)
				for (int bit = 0; bit < 6; bit++)
					row[bit] = ((p >> (5 - bit)) & 1) ? on : off;
			else
				for (int bit = 0; bit < 6; bit++, row += pixel_width)
				{
					const uint16_t v = ((p >> (5 - bit)) & 1) ? on : off;
					for (int dx = 0; dx < pixel_width; dx++)
						row[dx] = v;
				}
		}
		return;
	}
	// The general path, for cells cut by the clip or drawn at double height. It tests each pixel
	// and writes just the set dots, leaving the filled background elsewhere.
	for (int i = 0; i < lines; i++)
	{
		const uint8_t p = intf->in_charram(chip->device, a, uint8_t(i));
		if (!(p & 0x3f))
			continue;
		const int b = intf->in_pcb != nullptr ? (intf->in_pcb(chip->device, a, uint8_t(i)) & 1) : 0;
		const uint16_t colour = pens[((p >> 5) & 6) | b];
		for (int bit = 0; bit < 6; bit++)
		{
			if (!((p >> (5 - bit)) & 1))
				continue;
			for (int dx = 0; dx < pixel_width; dx++)
				for (int dy = 0; dy < (full_vertical ? 1 : 2); dy++)
				{
					const int px = x + bit * pixel_width + dx;
					const int py = full_vertical ? y + i : y + 2 * i + dy;
					if (px >= clip.min_x && px <= clip.max_x && py >= clip.min_y && py <= clip.max_y)
						*bitmap_addr16(bitmap, py, px) = colour;
				}
		}
	}
}

} // anonymous namespace

// Passes the armed level out, records it for cdp1869_prd_r and arms the following edge. Without
// the last step PRD would stop after one change.
void prd_changed_tick(running_machine *, void *ptr, int32_t level)
{
	cdp1869_state *chip = get_safe_token(static_cast<running_device *>(ptr));
	devcb_call_write_line(&chip->out_prd, level);
	chip->prd = level;
	arm_prd(chip);
}

// The one output that takes its settings from the data byte; outputs 4-7 ignore it and use R(X).
// For example, 0xa9 gives background 1, cfc on, display on, colour format 1 and 40 columns.
void cdp1869_out3_w(running_device *device, uint32_t, uint8_t data)
{
	cdp1869_state *chip = get_safe_token(device);
	chip->bkg = data & 7;
	chip->cfc = (data >> 3) & 1;
	const int32_t dispoff = (data >> 4) & 1;
	if (dispoff != chip->dispoff)
	{
		// the edge already armed carries the old display state's level
		chip->dispoff = dispoff;
		arm_prd(chip);
	}
	chip->col = (data >> 5) & 3;
	chip->freshorz = (data >> 7) & 1;
}

// With R(X) = 0x314f the amplitude is 15, tonefreq 4, the tone on and tonediv 0x31.
void cdp1869_out4_w(running_device *device, uint32_t, uint8_t)
{
	cdp1869_state *chip = get_safe_token(device);
	const uint16_t word = cpu_rx(chip);
	chip->toneamp = word & 0x0f;
	chip->tonefreq = (word >> 4) & 7;
	chip->toneoff = (word >> 7) & 1;
	chip->tonediv = (word >> 8) & 0x7f;
}

// This overwrites pma, so a program that wants its own page address must use output 6 after this
// one, not before.
void cdp1869_out5_w(running_device *device, uint32_t, uint8_t)
{
	cdp1869_state *chip = get_safe_token(device);
	const uint16_t word = cpu_rx(chip);
	chip->cmem = word & 1;
	chip->line9 = (word >> 3) & 1;
	// On PAL the bit is ignored and line16 keeps its earlier value.
	if (!is_pal(chip))
		chip->line16 = (word >> 5) & 1;
	chip->dblpage = (word >> 6) & 1;
	chip->fresvert = (word >> 7) & 1;
	chip->wnamp = (word >> 8) & 0x0f;
	chip->wnfreq = (word >> 12) & 7;
	chip->wnoff = (word >> 15) & 1;
	chip->pma = chip->cmem ? word : 0;
}

void cdp1869_out6_w(running_device *device, uint32_t, uint8_t)
{
	cdp1869_state *chip = get_safe_token(device);
	chip->pma = cpu_rx(chip) & 0x7ff;
}

void cdp1869_out7_w(running_device *device, uint32_t, uint8_t)
{
	cdp1869_state *chip = get_safe_token(device);
	// The mask drops the two lowest bits, so the start moves in steps of four cells: 0x123 becomes
	// 0x120.
	chip->hma = cpu_rx(chip) & 0x7fc;
}

uint8_t cdp1869_pageram_r(running_device *device, uint32_t offset)
{
	cdp1869_state *chip = get_safe_token(device);
	return devcb_call_read8(&chip->in_pageram, page_address(chip, offset));
}

void cdp1869_pageram_w(running_device *device, uint32_t offset, uint8_t data)
{
	cdp1869_state *chip = get_safe_token(device);
	devcb_call_write8(&chip->out_pageram, page_address(chip, offset), data);
}

uint8_t cdp1869_charram_r(running_device *device, uint32_t offset)
{
	cdp1869_state *chip = get_safe_token(device);
	const uint8_t cma = uint8_t(offset & (chip->dblpage ? 7 : 15));
	return chip->intf->in_charram(device, page_address(chip, offset), cma);
}

void cdp1869_charram_w(running_device *device, uint32_t offset, uint8_t data)
{
	cdp1869_state *chip = get_safe_token(device);
	// The write routine is optional; without it the byte is dropped.
	if (chip->intf->out_charram == nullptr)
		return;
	const uint8_t cma = uint8_t(offset & (chip->dblpage ? 7 : 15));
	chip->intf->out_charram(device, page_address(chip, offset), cma, data);
}

// Returns the level of the last edge delivered, not one worked out from the beam.
int cdp1869_prd_r(running_device *device)
{
	return get_safe_token(device)->prd;
}

// Fills the background area within cliprect, then draws the character grid over it. Pixels outside
// the background rectangle are not written at all. All registers are read once per call, so a
// change shows from the next call on.
void cdp1869_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect)
{
	cdp1869_state *chip = get_safe_token(device);
	const geometry &g = current_geometry(chip);
	rectangle clip = g.background;
	clip.min_x = std::max(clip.min_x, cliprect->min_x);
	clip.max_x = std::min(clip.max_x, cliprect->max_x);
	clip.min_y = std::max(clip.min_y, cliprect->min_y);
	clip.max_y = std::min(clip.max_y, cliprect->max_y);
	// and never past the bitmap
	clip.max_x = std::min(clip.max_x, bitmap->width - 1);
	clip.max_y = std::min(clip.max_y, bitmap->height - 1);
	if (clip.min_x > clip.max_x || clip.min_y > clip.max_y)
		return;
	bitmap_fill_rect(bitmap, &clip, chip->bkg);
	if (chip->dispoff)
		return;

	// line16 counts only without dblpage; otherwise line9 decides.
	const int lines = (chip->line16 && !chip->dblpage) ? 16 : (chip->line9 == 0 ? 9 : 8);
	const int width = chip->freshorz ? 6 : 12;
	const int height = chip->fresvert ? lines : 2 * lines;
	const int columns = chip->freshorz ? 40 : 20;
	// Truncates: nine-line rows on NTSC give 192 / 9 = 21, and the last 3 lines stay background.
	const int rows = g.text_height / height;
	int page_size = columns * rows;
	if (chip->dblpage)
		page_size *= 2;
	// Makes up for the halved row count: on NTSC at full resolution, 16-line cells give 12 rows of
	// 40, 480 cells, doubled to a page of 960.
	if (chip->line16)
		page_size *= 2;
	uint16_t pens[8];
	make_pens(chip, pens);
	uint32_t a = chip->hma;
	for (int r = 0; r < rows; r++)
		for (int k = 0; k < columns; k++)
		{
			draw_cell(chip, bitmap, clip, g.first_x + k * width, g.first_y + r * height, uint16_t(a), lines, width,
			          chip->fresvert != 0, pens);
			// Wraps to the start of the page, so scrolling by hma is circular: with hma 956 and a
			// page of 960, four cells come from 956-959 and the fifth from 0.
			if (++a >= uint32_t(page_size))
				a = 0;
		}
}

// Entries 0-7 are the plain colours, with bit 0 green, bit 1 blue and bit 2 red. The other 64 are
// eight hues by eight brightnesses, in the order make_pens counts on.
void cdp1869_palette_init(running_machine *machine, const uint8_t *)
{
	auto channels = [](int colour, uint32_t level) {
		const uint32_t r = (colour & 4) ? level : 0, g = (colour & 1) ? level : 0, b = (colour & 2) ? level : 0;
		return 0xff000000u | (r << 16) | (g << 8) | b;
	};
	for (int c = 0; c < 8; c++)
		palette_set_entry_color(machine->palette, uint32_t(c), channels(c, 0xff));
	for (int c = 0; c < 8; c++)
		for (int l = 0; l < 8; l++)
		{
			// Weighs the bits 30, 59 and 11 per cent. Brightness 5 is red plus green, 89 * 255 /
			// 100 = 226, so hue 4 puts red 226 in entry 45.
			const uint32_t luma = uint32_t((30 * ((l >> 2) & 1) + 59 * (l & 1) + 11 * ((l >> 1) & 1)) * 255 / 100);
			palette_set_entry_color(machine->palette, uint32_t(8 + 8 * c + l), channels(c, luma));
		}
}

void cdp1869_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(cdp1869_state); break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(cdp1869_start); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "RCA CDP1869"); break;
		case DEVICE_INFO_FAMILY:      std::strcpy(info->s, "RCA CDP1800"); break;
		case DEVICE_INFO_VERSION:     std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/sound/cdp1869"); break;
	}
}
