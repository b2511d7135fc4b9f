// mbee.cpp - the Microbee's 6545 registers, its keyboard scanned on the
// refresh address lines into the light-pen input, and the monochrome and
// colour text screens drawn from video, PCG and colour RAM.
#include "drux/drivers/mbee.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/inptport.h"
#include "emu/video.h"
#include "lib/util/palette.h"

#include <algorithm>

namespace {

// Runs the 6545 register file and draws the character screens, with all state kept in mbee_state.
// The CPU selects a register through crtc_index and writes it into crtc_reg, which the update
// template reads back for geometry, start address and cursor. Keys are found by mbee_key_check
// from a scan address supplied by the drawing loop, the beam position or R18/R19, and a hit stays
// latched in R16/R17 until the CPU reads it. One of the two video start functions has to run
// first, because it sets the RAM pointers that the write handlers and the update use.
mbee_state *state_of(address_space *space) { return mbee_get_state(space->machine); }

// Recomputes the visible rectangle from R1 (columns), R6 (rows) and R9 (last scan line of a row).
// With R1=64, R6=16 and R9=15 it becomes 0-511 by 0-255.
void set_visible_area(running_machine *machine)
{
	mbee_state *s = mbee_get_state(machine);
	const uint8_t *r = s->crtc_reg;
	const int area = r[6] * r[1];
	// More than 2048 cells would not fit the 2K video RAM, and zero cells give no rectangle, so
	// the previous area stays in force.
	if (area < 1 || area > 2048 || s->screen == nullptr)
		return;
	const int width = video_screen_get_width(s->screen), height = video_screen_get_height(s->screen);
	const int max_x = std::min(r[1] >= 1 && r[1] <= 80 ? 8 * r[1] - 1 : 639, width - 1);
	const int max_y = std::min(std::min(r[6] * (r[9] + 1) - 1, 271), height - 1);
	video_screen_set_visarea(s->screen, 0, max_x, 0, max_y);
}

// Expands R10/R11 into one XOR mask per scan line of a cell, so the drawing loop needs just a
// lookup. It must be rerun whenever R9, R10 or R11 changes.
void cursor_shape(mbee_state *s)
{
	// Bits 5-6 of R10 select the blink mode and are decoded in update, so they are masked off
	// here. R9 is stored with four bits, which keeps a start that passes the next test within the
	// 16 masks.
	const int start = s->crtc_reg[10] & 0x1f, end = s->crtc_reg[11], last = s->crtc_reg[9];
	std::fill(s->cursor_rows, s->cursor_rows + 16, 0);
	if (start > last)
		return;
	if (last < end || start == end + 1)
		std::fill(s->cursor_rows, s->cursor_rows + 16, 0xff);
	else if (start <= end)
		std::fill(s->cursor_rows + start, s->cursor_rows + std::min(end, 15) + 1, 0xff);
	else
	{
		// The cursor wraps around the cell: with start 12 and end 3, rows 12-15 and 0-3 are lit
		// and rows 4-11 are cleared.
		std::fill(s->cursor_rows, s->cursor_rows + 16, 0xff);
		std::fill(s->cursor_rows + end + 1, s->cursor_rows + start, 0);
	}
}

void log_mode(uint8_t data)
{
	logerror("6545 mode_w $%02X\n", data);
	logerror("     interlace          %d\n", data & 3);
	logerror("     addr mode          %d\n", (data >> 2) & 1);
	logerror("     refresh RAM        %s\n", (data & 0x08) ? "transparent" : "shared");
	logerror("     disp enb, skew     %d\n", (data >> 4) & 3);
	logerror("     pin 34             %s\n", (data & 0x40) ? "update strobe" : "RA4");
	logerror("     update read mode   %s\n", (data & 0x80) ? "interleaved" : "during h/v-blank");
}

uint8_t line_bits(mbee_state *s, int line)
{
	// A line without an input port reads as no key pressed.
	return s->lines[line] != nullptr ? uint8_t(input_port_read_direct(s->lines[line])) : 0;
}

} // anonymous namespace

/* ----- the keyboard ----- */

bool mbee_key_check(running_machine *machine, uint16_t a)
{
	mbee_state *s = mbee_get_state(machine);
	const int line = (a >> 7) & 7, bit = (a >> 4) & 7;
	bool pressed = (line_bits(s, line) >> bit) & 1;
	const uint8_t extra = s->extra != nullptr ? uint8_t(input_port_read_direct(s->extra)) : 0;
	if (extra & 0x1f)
	{
		// each cursor key is Ctrl with a letter: E, X, S, D, V
		static const uint8_t letter_line[5] = { 0, 3, 2, 0, 2 }, letter_bit[5] = { 5, 0, 3, 4, 6 };
		for (int k = 0; k < 5; k++)
			if ((extra >> k) & 1)
				if ((line == 7 && bit == 1) || (line == letter_line[k] && bit == letter_bit[k]))
					pressed = true;
	}
	if (pressed)
	{
		// The full low byte is latched, so address 0x290 leaves 0x90 in R17 and 2 in R16. A miss
		// leaves an earlier hit untouched.
		s->crtc_reg[17] = uint8_t(a);
		s->crtc_reg[16] = (a >> 8) & 3;
		s->lpen_strobe = 1;
	}
	return pressed;
}

/* ----- the 6545 ----- */

void m6545_index_w(address_space *space, offs_t, uint8_t data) { state_of(space)->crtc_index = data & 0x1f; }

uint8_t m6545_status_r(address_space *space, offs_t)
{
	mbee_state *s = state_of(space);
	uint8_t ready;
	// While the delay started by a write to R19 runs, the stored flag is reported and no scan is
	// made, so an explicit probe through R18/R19 is not overwritten by a key found at the beam.
	if (s->key_delay != 0)
		ready = s->update_ready;
	else
	{
		const int hpos = video_screen_get_hpos(s->screen), vpos = video_screen_get_vpos(s->screen);
		mbee_key_check(space->machine, uint16_t(hpos + 64 * vpos));
		s->update_ready = 1;
		ready = 1;
	}
	// The strobe is sampled after the key check above, so a key found by this very read is already
	// reported in bit 6.
	uint8_t data = uint8_t(ready << 7) | uint8_t(s->lpen_strobe << 6);
	const rectangle *visible = video_screen_get_visible_area(s->screen);
	const int vpos = video_screen_get_vpos(s->screen);
	// Bit 5 means vertical blanking, judged against the current visible area and therefore
	// dependent on set_visible_area.
	if (vpos < visible->min_y || vpos > visible->max_y)
		data |= 0x20;
	return data;
}

void m6545_data_w(address_space *space, offs_t, uint8_t data)
{
	mbee_state *s = state_of(space);
	running_machine *machine = space->machine;
	uint8_t *r = s->crtc_reg;
	const uint8_t index = s->crtc_index;
	switch (index)
	{
	case 0: case 2: case 3: case 4: case 5: case 7: case 13: case 15:
		r[index] = data;
		break;
	case 1: case 6:
		r[index] = data;
		set_visible_area(machine);
		break;
	case 8:
		r[8] = data;
		log_mode(data);
		break;
	case 9:
		if ((data & 0x0f) != r[9])
		{
			r[9] = data & 0x0f;
			set_visible_area(machine);
			cursor_shape(s);
		}
		break;
	case 10: case 11:
		r[index] = data;
		cursor_shape(s);
		break;
	case 12:
		data &= 0x3f;
		if (data != r[12])
		{
			// Changing R12 also reloads the lower 2K of character RAM from one of two ROM sets
			// picked by bit 5: 0x20 copies from region offset 0x17800, 0x00 from 0x17000. Writing
			// the same value again skips the copy.
			r[12] = data;
			const uint8_t *rom = memory_region_base(machine, "maincpu") + 0x17000 + 0x800 * ((data >> 5) & 1);
			std::copy(rom, rom + 0x800, s->pcg_ram);
		}
		break;
	case 14: case 18:
		r[index] = data & 0x3f;
		break;
	case 16: case 17:
		break;
	case 19:
		r[19] = data;
		// Holds off the automatic scan. update counts this down once per 16 cells on each scan
		// line, so a 64 by 16 screen with 16-line cells takes 1024 off per frame and the hold
		// lasts just under five frames.
		s->key_delay = 5000;
		break;
	case 31:
		// Any write to R31 probes the key at the address in R18/R19; the data byte itself is
		// ignored.
		mbee_key_check(machine, uint16_t((r[18] << 8) | r[19]));
		s->update_ready = 1;
		break;
	default:
		logerror("6545 write unmapped port $%X <- $%02X\n", index, data);
		break;
	}
}

uint8_t m6545_data_r(address_space *space, offs_t)
{
	mbee_state *s = state_of(space);
	const uint8_t index = s->crtc_index;
	switch (index)
	{
	case 14: case 15: case 18: case 19:
		return s->crtc_reg[index];
	case 16: case 17:
		// Reading either half of the latched address acknowledges the key. The address itself is
		// kept, so the other half can still be read afterwards.
		s->lpen_strobe = 0;
		s->update_ready = 0;
		return s->crtc_reg[index];
	case 31:
		mbee_key_check(space->machine, uint16_t((s->crtc_reg[18] << 8) | s->crtc_reg[19]));
		s->update_ready = 1;
		return 0;
	default:
		logerror("6545 read unmapped port $%X\n", index);
		return 0;
	}
}

/* ----- video banks and memory ----- */

uint8_t mbee_video_bank_r(address_space *space, offs_t) { return state_of(space)->video_bank; }

void mbee_video_bank_w(address_space *space, offs_t, uint8_t data)
{
	state_of(space)->video_bank = data;
	// The bank number is the inverse of bit 0: writing 1 selects entry 0, writing 0 selects entry
	// 1.
	memory_set_bank(space->machine, "bank2", ~data & 1);
}

uint8_t mbee_pcg_color_latch_r(address_space *space, offs_t) { return state_of(space)->pcg_color_latch; }

void mbee_pcg_color_latch_w(address_space *space, offs_t, uint8_t data)
{
	state_of(space)->pcg_color_latch = data;
	// Bit 6 selects the bank; bits 1-3 of the same latch supply the background colour group in
	// update.
	memory_set_bank(space->machine, "bank3", (data >> 6) & 1);
}

void mbee_videoram_w(address_space *space, offs_t offset, uint8_t data) { state_of(space)->video_ram[offset & 0x7ff] = data; }

void mbee_pcg_w(address_space *space, offs_t offset, uint8_t data)
{
	// CPU writes go to the upper 2K, so the ROM characters that R12 loads into the lower half
	// can't be overwritten here.
	state_of(space)->pcg_ram[0x800 + (offset & 0x7ff)] = data;
}

void mbee_pcg_color_w(address_space *space, offs_t offset, uint8_t data)
{
	mbee_state *s = state_of(space);
	// Colour RAM is written when latch bit 6 is set and video bank bit 0 is clear; every other
	// combination goes to the character RAM.
	if ((s->video_bank & 1) || !(s->pcg_color_latch & 0x40))
		s->pcg_ram[0x800 + (offset & 0x7ff)] = data;
	else
		s->colour_ram[offset & 0x7ff] = data;
}

/* ----- video start and the screens ----- */

namespace {

// Points the state at fixed places in the main CPU region instead of allocating, so the graphics
// decode entries at 0x11000 describe the same bytes that the drawing loop reads.
void video_start(running_machine *machine, bool colour)
{
	mbee_state *s = mbee_get_state(machine);
	uint8_t *base = memory_region_base(machine, "maincpu");
	s->video_ram = base + 0x15000;
	s->colour_ram = colour ? base + 0x15800 : nullptr;
	s->pcg_ram = base + 0x11000;
}

template<bool Colour>
uint32_t update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	mbee_state *s = mbee_get_state(screen->machine);
	s->frame_counter++;
	const uint8_t *r = s->crtc_reg;
	if (r[6] == 0)
		return 0;
	const int rows = r[6], lines = r[9] + 1, columns = r[1];
	const uint16_t start = uint16_t((r[12] << 8) | r[13]);
	const uint16_t cursor_at = uint16_t((r[14] << 8) | r[15]);
	bool cursor_on;
	switch ((r[10] >> 5) & 3)
	{
	case 0: cursor_on = true; break;
	case 1: cursor_on = false; break;
	// This rate toggles every 8 frames, the next one every 16.
	case 2: cursor_on = (s->frame_counter >> 3) & 1; break;
	default: cursor_on = (s->frame_counter >> 4) & 1; break;
	}
	const uint16_t background = uint16_t(((s->pcg_color_latch >> 1) & 7) * 8);
	const int width = bitmap->width, height = bitmap->height;
	for (int i = 0; i < rows; i++)
		for (int k = 0; k < lines; k++)
		{
			const int y = i * lines + k;
			const bool visible = y < height && y >= cliprect->min_y && y <= cliprect->max_y;
			uint16_t *dst = visible ? bitmap_addr16(bitmap, y, 0) : nullptr;
			for (int c = 0; c < columns; c++)
			{
				const int p = i * columns + c;
				// The keyboard scan precedes the clipping test below, so it also runs for lines
				// and columns that are not drawn. All 64 keys are reached once p covers 1024
				// cells, as on a 64 by 16 screen.
				if ((p & 15) == 0)
				{
					if (s->key_delay != 0)
						s->key_delay--;
					else
					{
						mbee_key_check(screen->machine, uint16_t(p));
						s->update_ready = 1;
					}
				}
				const int x = 8 * c;
				if (dst == nullptr || x + 8 > width)
					continue;
				// The address wraps within 2K, which also drops the R12 bit used to pick the
				// character set.
				const uint16_t m = uint16_t((start + p) & 0x7ff);
				const uint8_t cursor = (cursor_on && m == cursor_at) ? s->cursor_rows[k & 15] : 0;
				const uint8_t code = s->video_ram[m];
				const uint8_t pattern = cursor ^ s->pcg_ram[(16 * code + k) & 0xfff];
				if (Colour)
				{
					const uint8_t a = s->colour_ram[m];
					// With latch 0x06 and attribute 0xE5 the foreground is pen 64 + 5 = 69 and the
					// background 3 * 8 + 7 = 31.
					const uint16_t fore = uint16_t(64 + (a & 0x1f)), back = uint16_t(background + (a >> 5));
					for (int b = 0; b < 8; b++)
						dst[x + b] = ((pattern >> (7 - b)) & 1) ? fore : back;
				}
				else
					for (int b = 0; b < 8; b++)
						dst[x + b] = (pattern >> (7 - b)) & 1;
			}
		}
	return 0;
}

} // anonymous namespace

void mbee_video_start_mono(running_machine *machine) { video_start(machine, false); }
void mbee_video_start_colour(running_machine *machine) { video_start(machine, true); }

uint32_t mbee_update_mono(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	return update<false>(screen, bitmap, cliprect);
}

uint32_t mbee_update_colour(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	return update<true>(screen, bitmap, cliprect);
}

void mbee_colour_palette(running_machine *machine, const uint8_t *)
{
	static const uint8_t level[4] = { 0x00, 0x80, 0xff, 0xff };
	auto rgb = [](uint8_t r, uint8_t g, uint8_t b) { return 0xff000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b; };
	// Pens 0-63 are the backgrounds. Each component joins a low bit with the bit three places
	// higher: n = 11 has red bits 0 and 3 set and green bit 1, giving FF8000.
	for (int n = 0; n < 64; n++)
		palette_set_entry_color(machine->palette, n,
		                        rgb(level[(n & 1) | ((n >> 2) & 2)], level[((n >> 1) & 1) | ((n >> 3) & 2)],
		                            level[((n >> 2) & 1) | ((n >> 4) & 2)]));
	const uint8_t *prom = memory_region_base(machine, "proms");
	for (int j = 0; j < 32; j++)
	{
		// Pens 64-95 are the foregrounds. The PROM holds blue in bits 0 and 3, green in 1 and 4,
		// red in 2 and 5, the reverse of the loop above; without a PROM they are all black.
		const uint8_t d = prom != nullptr ? prom[j] : 0;
		palette_set_entry_color(machine->palette, 64 + j,
		                        rgb(level[((d >> 2) & 1) | ((d >> 4) & 2)], level[((d >> 1) & 1) | ((d >> 3) & 2)],
		                            level[(d & 1) | ((d >> 2) & 2)]));
	}
}

static const gfx_layout mbee_charlayout =
{
	8, 16,
	256,
	1,
	{ 0 },
	{ 0, 1, 2, 3, 4, 5, 6, 7 },
	{ 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8, 8 * 8, 9 * 8, 10 * 8, 11 * 8, 12 * 8, 13 * 8, 14 * 8, 15 * 8 },
	8 * 16,
};

const gfx_decode_entry mbee_gfxdecode[] = { { "maincpu", 0x11000, &mbee_charlayout, 0, 1, 0, 0 },
	                                        { nullptr, 0, nullptr, 0, 0, 0, 0 } };
// 48 colour pairs span the 96 pens set by mbee_colour_palette.
const gfx_decode_entry mbee_colour_gfxdecode[] = { { "maincpu", 0x11000, &mbee_charlayout, 0, 48, 0, 0 },
	                                               { nullptr, 0, nullptr, 0, 0, 0, 0 } };
