// smsvdp.cpp - the Master System and Game Gear video display processor:
// ports, registers, counters, interrupts and the per-line renderer.
//
// One line is drawn per timer call, at horizontal position 5, into row 0 of
// the line buffer in pen colours (the Game Gear's squeeze: colour indexes),
// then copied into tmpbitmap.
// The renderer keeps everything in the device token: nothing is allocated
// per line. Every 4-byte row of VRAM is kept decoded as eight 4-bit pixels
// in one word, redone on each data-port write (a 256-entry table spreads a
// plane byte's bits into the nibbles): a tile or sprite row is one load,
// where decoding it per line (four VRAM reads, four lookups) took 6 % more
// of the renderer's instructions on a scrolling screen of eight zoomed
// sprites a line. Only what the screen shows is drawn and
// converted; sprites are searched and drawn on every line for their flags.
#include "drux/video/smsvdp.h"

#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "lib/util/palette.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int VRAM_SIZE = 0x4000;
constexpr int CRAM_SIZE = 0x40;
constexpr int LINE_WIDTH = 342;
constexpr int ACTIVE_X = 38;          // first column of the 256 active pixels
constexpr int LBORDER_X = 25;
constexpr int RBORDER_X = 294;
constexpr int RBORDER_END = 308;

// Frame-timing rows: V counter at line 0, vblank, top blank, top border,
// active, bottom border, bottom blank.
enum
{
	TIMING_VSTART,
	TIMING_VBLANK,
	TIMING_TOP_BLANK,
	TIMING_TOP_BORDER,
	TIMING_ACTIVE,
	TIMING_BOTTOM_BORDER,
	TIMING_BOTTOM_BLANK
};

constexpr uint8_t timing_ntsc[3][7] = {
	{ 0xd5, 3, 13, 27, 192, 24, 3 },
	{ 0xe5, 3, 13, 11, 224, 8, 3 },
	{ 0xee, 3, 13, 3, 240, 0, 3 },
};
constexpr uint8_t timing_pal[3][7] = {
	{ 0xba, 3, 13, 54, 192, 48, 3 },
	{ 0xca, 3, 13, 38, 224, 32, 3 },
	{ 0xd2, 3, 13, 30, 240, 24, 3 },
};
static_assert(3 + 13 + 27 + 192 + 24 + 3 == 262 && 3 + 13 + 3 + 240 + 0 + 3 == 262, "262-line rows");
static_assert(3 + 13 + 54 + 192 + 48 + 3 == 313 && 3 + 13 + 30 + 240 + 24 + 3 == 313, "313-line rows");

// Bit (7 - k) of a byte into bit 0 of nibble k: pixel k of a plane.
struct plane_table
{
	uint32_t v[256];
	constexpr plane_table() : v()
	{
		for (int b = 0; b < 256; b++)
			for (int k = 0; k < 8; k++)
				v[b] |= uint32_t((b >> (7 - k)) & 1) << (4 * k);
	}
};
constexpr plane_table PLANE;
static_assert(PLANE.v[0x80] == 1 && PLANE.v[0x01] == 0x10000000u, "bit 7 is leftmost");

// Two adjacent pixels stored as one word: the left one at the lower address.
constexpr bool LITTLE_ENDIAN_HOST = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

constexpr uint64_t pixel_pair(uint32_t left, uint32_t right)
{
	return LITTLE_ENDIAN_HOST ? left | (uint64_t(right) << 32) : right | (uint64_t(left) << 32);
}

// The priority entries of two background pixels (a byte of a decoded row):
// 0x1000 | pixel each, for a priority tile.
struct priority_pairs
{
	uint32_t v[256];
	constexpr priority_pairs() : v()
	{
		for (uint32_t b = 0; b < 256; b++)
		{
			const uint32_t left = (b & 15) | 0x1000, right = (b >> 4) | 0x1000;
			v[b] = LITTLE_ENDIAN_HOST ? left | (right << 16) : right | (left << 16);
		}
	}
};
constexpr priority_pairs PRIORITY_PAIR;

struct smsvdp_state
{
	const smsvdp_interface *intf;
	running_device *        device;
	running_device *        screen;
	uint32_t                model;

	uint8_t  reg[16];
	uint8_t  status;
	uint8_t  reg9copy;
	uint8_t  addrmode;
	uint16_t addr;
	uint8_t  cram_mask;
	uint8_t  cram_dirty;
	uint8_t  pending;
	uint8_t  buffer;
	uint8_t  gg_sms_mode;
	uint8_t  irq_state;
	uint8_t  vdp_mode;
	int32_t  y_pixels;
	uint8_t  line_counter;
	uint8_t  hcounter;

	uint8_t *      vram;
	uint8_t *      cram;
	const uint8_t *timing;
	bitmap_t *     prev_bitmap;
	bitmap_t *     tmpbitmap;
	uint32_t       prev_bitmap_saved;
	uint8_t        collision_buffer[LINE_WIDTH];
	uint32_t       line_buffer[5 * 256];
	uint32_t       current_palette[32];
	uint32_t       line_colours[32];  // current_palette through the pens, for one line
	const uint32_t *colours;          // what a line is drawn in: line_colours, or indexes for the squeeze
	uint64_t       colour_pairs[2][256]; // two pixels of a plane byte in colours, for each palette half
	uint32_t       pairs_of[32];         // the colours colour_pairs holds
	uint8_t        pairs_made;
	uint16_t       priority[256];
	uint32_t       decoded[0x1000];  // each 4-byte row of VRAM as eight 4-bit pixels
	rectangle      shown;            // the screen's visible area
	emu_timer *    display_timer;
	emu_timer *    vint_timer;   // the check of a register 1 write
};

smsvdp_state *get_safe_token(running_device *device)
{
	return static_cast<smsvdp_state *>(device->token);
}

bool is_gg(const smsvdp_state *chip)
{
	return (chip->model & MODEL_GG) != 0;
}

int active_start(const smsvdp_state *chip)
{
	return chip->timing[TIMING_VBLANK] + chip->timing[TIMING_TOP_BLANK] + chip->timing[TIMING_TOP_BORDER];
}

void select_timing(smsvdp_state *chip)
{
	const bool pal = chip->screen != nullptr && video_screen_get_height(chip->screen) == 313;
	const int row = chip->y_pixels == 240 ? 2 : chip->y_pixels == 224 ? 1 : 0;
	chip->timing = pal ? timing_pal[row] : timing_ntsc[row];
}

void set_display_settings(smsvdp_state *chip)
{
	const int m1 = (chip->reg[1] >> 4) & 1, m2 = (chip->reg[0] >> 1) & 1;
	const int m3 = (chip->reg[1] >> 3) & 1, m4 = (chip->reg[0] >> 2) & 1;
	chip->y_pixels = 192;
	if (m4)
	{
		chip->vdp_mode = 4;
		if (m2 && (chip->model & (MODEL_SMS2 | MODEL_GG)) != 0)
		{
			if (m1 && !m3)
				chip->y_pixels = 224;
			else if (m3 && !m1)
				chip->y_pixels = 240;
		}
	}
	else if (!m1 && !m2 && !m3)
		chip->vdp_mode = 0;
	else if (m2 && !m1 && !m3)
		chip->vdp_mode = 2;
	else
		logerror("Unknown video mode detected (M1 = %c, M2 = %c, M3 = %c, M4 = %c)\n", m1 ? '1' : '0',
		         m2 ? '1' : '0', m3 ? '1' : '0', '0');
	select_timing(chip);
	chip->cram_dirty = 1;
}

void set_irq(smsvdp_state *chip, int state)
{
	chip->irq_state = uint8_t(state);
	if (chip->intf != nullptr && chip->intf->int_callback != nullptr)
		chip->intf->int_callback(chip->device->machine, state);
}

attotime until_pos(smsvdp_state *chip, int vpos, int hpos)
{
	return video_screen_get_time_until_pos(chip->screen, vpos, hpos);
}

void schedule(smsvdp_state *chip, int vpos, int hpos, int32_t param, timer_callback_func func, const char *name)
{
	timer_call_once(chip->device->machine, until_pos(chip, vpos, hpos), chip->device, param, func, __FILE__,
	                __LINE__, name);
}

/* ----- the palette ----- */

void rebuild_palette(smsvdp_state *chip)
{
	if (is_gg(chip))
	{
		if (!chip->gg_sms_mode)
		{
			for (int i = 0; i < 32; i++)
				chip->current_palette[i] = uint32_t(chip->cram[2 * i] | (chip->cram[2 * i + 1] << 8)) & 0xfff;
		}
		else
		{
			for (int i = 0; i < 32; i++)
			{
				const uint32_t c = chip->cram[i];
				chip->current_palette[i] = ((c & 0x03) << 2) | ((c & 0x0c) << 4) | ((c & 0x30) << 6);
			}
		}
	}
	else if (chip->vdp_mode == 4)
	{
		for (int i = 0; i < 32; i++)
			chip->current_palette[i] = chip->cram[i] & 0x3f;
	}
	else
	{
		for (int i = 0; i < 16; i++)
			chip->current_palette[i] = uint32_t(64 + i);
	}
}

uint32_t backdrop(const smsvdp_state *chip, const uint32_t *palette)
{
	return palette[(chip->vdp_mode == 4 ? 16 : 0) + (chip->reg[7] & 0x0f)];
}

/* ----- Mode 4 ----- */

// The eight 4-bit pixels of the pattern row at VRAM address & ~3, pixel k in
// nibble k, from the planes.
uint32_t decode_row(const uint8_t *vram, uint32_t address)
{
	address &= 0x3ffc;
	return PLANE.v[vram[address]] | (PLANE.v[vram[address + 1]] << 1) | (PLANE.v[vram[address + 2]] << 2) |
	       (PLANE.v[vram[address + 3]] << 3);
}

void decode_all(smsvdp_state *chip)
{
	for (uint32_t i = 0; i < 0x1000; i++)
		chip->decoded[i] = decode_row(chip->vram, i * 4);
}

// Pixel order reversed: nibble k to nibble 7 - k.
constexpr uint32_t mirror_row(uint32_t pixels)
{
	pixels = __builtin_bswap32(pixels);
	return ((pixels >> 4) & 0x0f0f0f0fu) | ((pixels & 0x0f0f0f0fu) << 4);
}
static_assert(mirror_row(PLANE.v[0x80]) == PLANE.v[0x01] && mirror_row(0x87654321u) == 0x12345678u, "mirrored rows");

inline uint32_t pattern_row(const smsvdp_state *chip, uint32_t address, bool hflip)
{
	const uint32_t pixels = chip->decoded[(address & 0x3fff) >> 2];
	return hflip ? mirror_row(pixels) : pixels;
}

void flag_status(smsvdp_state *chip, int line, int hpos, int32_t bits)
{
	schedule(chip, line, hpos, bits, smsvdp_set_status, "smsvdp_set_status");
}

// colour_pairs for the line's colours, remade when they change.
void make_colour_pairs(smsvdp_state *chip)
{
	if (chip->pairs_made && std::memcmp(chip->pairs_of, chip->colours, sizeof(chip->pairs_of)) == 0)
		return;
	std::memcpy(chip->pairs_of, chip->colours, sizeof(chip->pairs_of));
	chip->pairs_made = 1;
	for (int half = 0; half < 2; half++)
	{
		const uint32_t *palette = chip->colours + 16 * half;
		for (uint32_t b = 0; b < 256; b++)
			chip->colour_pairs[half][b] = pixel_pair(palette[b & 15], palette[b >> 4]);
	}
}

// Tile columns first_column to last_column of line n.
void draw_mode4_background(smsvdp_state *chip, uint32_t *line, int n, int first_column, int last_column)
{
	const uint8_t *vram = chip->vram;
	const int wrap = chip->y_pixels == 192 ? 224 : 256;
	uint32_t name_base = chip->y_pixels == 192 ? uint32_t(chip->reg[2] & 0x0e) * 1024
	                                           : uint32_t(chip->reg[2] & 0x0c) * 1024 + 0x700;
	if ((chip->model & MODEL_SMS1) != 0 && (chip->reg[2] & 1) == 0)
		name_base &= 0x3bff;
	int start_column = 0, fine = 0;
	if (!(n < 16 && (chip->reg[0] & 0x40) != 0))
	{
		const int s = 256 - chip->reg[8];
		start_column = s / 8;
		fine = s & 7;
	}
	const int y_scrolled = (n + chip->reg9copy) % wrap, y_locked = n % wrap;
	const int lock_column = (chip->reg[0] & 0x80) != 0 ? 24 : 33;
	// Every column's row first, so that the pattern loads overlap, then the
	// pixels: whole tiles two pixels a table entry.
	uint32_t rows[33], attrs[33];
	for (int c = first_column; c <= last_column; c++)
	{
		const int y = c >= lock_column ? y_locked : y_scrolled;
		// the entry's address is even, so its high byte is in range too
		const uint32_t entry_addr = (name_base + uint32_t(y / 8) * 64 + uint32_t((c + start_column) & 31) * 2) & 0x3fff;
		const uint32_t entry = vram[entry_addr] | (vram[entry_addr + 1] << 8);
		// flips as masks: the bits vary from tile to tile, and branches on
		// them mispredict
		const uint32_t row = uint32_t(y & 7) ^ (((entry >> 10) & 1) * 7);
		const uint32_t plain = chip->decoded[(entry & 0x1ff) * 8 + row];
		const uint32_t flip = 0u - ((entry >> 9) & 1);
		rows[c] = (mirror_row(plain) & flip) | (plain & ~flip);
		attrs[c] = entry >> 11;   // bit 0 palette half, bit 1 priority
	}
	make_colour_pairs(chip);
	for (int c = first_column; c <= last_column; c++)
	{
		const uint32_t pixels = rows[c];
		const uint32_t half = attrs[c] & 1;
		const uint32_t prio_mask = 0u - ((attrs[c] >> 1) & 1);
		const int x0 = c * 8 - fine;
		if (c > 0 && c < 32)
		{
			// columns 1-31 lie inside the line whatever the fine scroll
			const uint64_t *pairs = chip->colour_pairs[half];
			uint32_t *out = line + x0;
			uint16_t *pr = chip->priority + x0;
#pragma GCC unroll 4
			for (int b = 0; b < 4; b++)
			{
				const uint32_t byte = (pixels >> (8 * b)) & 0xff;
				const uint32_t prio = PRIORITY_PAIR.v[byte] & prio_mask;
				std::memcpy(out + 2 * b, &pairs[byte], 8);
				std::memcpy(pr + 2 * b, &prio, 4);
			}
			continue;
		}
		const uint32_t *palette = chip->colours + 16 * half;
		for (int k = 0; k < 8; k++)
		{
			const int x = x0 + k;
			if (x < 0 || x > 255)
				continue;
			const uint32_t value = (pixels >> (4 * k)) & 0x0f;
			line[x] = palette[value];
			chip->priority[x] = uint16_t((value | 0x1000) & prio_mask);
		}
	}
}

// Bit k set where pixel k of a row is not 0.
inline uint32_t opaque_mask(uint32_t pixels)
{
	uint32_t t = (pixels | (pixels >> 1) | (pixels >> 2) | (pixels >> 3)) & 0x11111111u;
	t = (t | (t >> 3)) & 0x03030303u;
	t = (t | (t >> 6)) & 0x000f000fu;
	return (t | (t >> 12)) & 0xffu;
}

// Each bit of an 8-bit mask twice: a zoomed row's 16 pixels.
inline uint32_t double_mask(uint32_t m)
{
	m = (m | (m << 4)) & 0x0f0fu;
	m = (m | (m << 2)) & 0x3333u;
	m = (m | (m << 1)) & 0x5555u;
	return m | (m << 1);
}

// Marks the sprite pixels of mask m from column x in the line's 256 bits
// (columns outside 0-255 are dropped) and returns the leftmost column that
// was already marked, or -1.
inline int mark_sprite(uint64_t *marked, int x, uint32_t m)
{
	if (x < 0)
	{
		m = x > -32 ? m >> -x : 0;
		x = 0;
	}
	if (m == 0 || x > 255)
		return -1;
	const int w = x >> 6, b = x & 63;
	const uint64_t lo = uint64_t(m) << b, hi = b != 0 ? uint64_t(m) >> (64 - b) : 0;
	int hit = -1;
	if (const uint64_t o = marked[w] & lo)
		hit = w * 64 + __builtin_ctzll(o);
	else if (w < 3)
		if (const uint64_t o2 = marked[w + 1] & hi)
			hit = (w + 1) * 64 + __builtin_ctzll(o2);
	marked[w] |= lo;
	if (w < 3)
		marked[w + 1] |= hi;
	return hit;
}

void draw_mode4_sprites(smsvdp_state *chip, uint32_t *line, int n, int screen_line)
{
	// the table is at most 0x3F00: all 256 bytes lie inside VRAM
	const uint8_t *sat = chip->vram + uint32_t(chip->reg[5] & 0x7e) * 128;
	const int zoom = (chip->reg[1] & 1) ? 2 : 1;
	const int height = ((chip->reg[1] & 2) ? 16 : 8) * zoom;
	const bool ends = chip->y_pixels == 192;
	int found[9];
	int count = 0;
	for (int i = 0; i < 64; i++)
	{
		const int y = sat[i];
		if (ends && y == 0xd0)
			break;
		if (n < 0 && y < 240)
			continue;
		const int first = y < 240 ? y + 1 : y - 255;
		if (unsigned(n - first) >= unsigned(height))
			continue;
		found[count++] = i;
		if (count > 8)
		{
			if (n >= 0 && n < chip->y_pixels)
				flag_status(chip, screen_line, 6, 0x40);
			break;
		}
	}
	if (count > 8)
		count = 8;
	if ((chip->reg[1] & 0x40) == 0 || count == 0)
		return;

	uint64_t marked[4] = { 0, 0, 0, 0 };
	const uint32_t *palette = chip->colours + 16;
	const uint16_t *priority = chip->priority;
	for (int s = count - 1; s >= 0; s--)
	{
		const int i = found[s];
		const int sy = sat[i];
		const int first = sy < 240 ? sy + 1 : sy - 255;
		int x = sat[128 + 2 * i];
		int pattern = sat[129 + 2 * i];
		if (chip->reg[0] & 0x08)
			x -= 8;
		if (chip->reg[6] & 0x04)
			pattern += 256;
		if (chip->reg[1] & 0x02)
			pattern &= ~1;
		const int row = (n - first) >> (zoom - 1);
		const uint32_t pixels = pattern_row(chip, uint32_t(pattern) * 32 + uint32_t(row) * 4, false);
		const uint32_t opaque = opaque_mask(pixels);
		if (opaque == 0)
			continue;
		// a pixel is drawn as a select: which ones show varies too much to
		// branch on; sprites wholly inside the line skip the bounds
		if (zoom == 1 && x >= 0 && x <= 248)
		{
			uint32_t *out = line + x;
			const uint16_t *pr = priority + x;
#pragma GCC unroll 8
			for (int k = 0; k < 8; k++)
			{
				const uint32_t value = (pixels >> (4 * k)) & 0x0f;
				const bool shows = (value != 0) & ((pr[k] & 0x0f) == 0);
				out[k] = shows ? palette[value] : out[k];
			}
		}
		else if (zoom == 1)
		{
			for (int k = 0; k < 8; k++)
			{
				const int px = x + k;
				if (px < 0 || px > 255)
					continue;
				const uint32_t value = (pixels >> (4 * k)) & 0x0f;
				const bool shows = value != 0 && (priority[px] & 0x0f) == 0;
				line[px] = shows ? palette[value] : line[px];
			}
		}
		else if (x >= 0 && x <= 240)
		{
			// a zoomed pixel: the left half's tile priority decides both
			// halves unless a half lies on a priority tile's pixel 0
			uint32_t *out = line + x;
			const uint16_t *pr = priority + x;
#pragma GCC unroll 8
			for (int k = 0; k < 8; k++)
			{
				const uint32_t value = (pixels >> (4 * k)) & 0x0f;
				const uint32_t colour = palette[value];
				const bool opaque = value != 0, left_free = (pr[2 * k] & 0x1000) == 0;
				const bool shows0 = opaque & (left_free | (pr[2 * k] == 0x1000));
				const bool shows1 = opaque & (left_free | (pr[2 * k + 1] == 0x1000));
				out[2 * k] = shows0 ? colour : out[2 * k];
				out[2 * k + 1] = shows1 ? colour : out[2 * k + 1];
			}
		}
		else
		{
			for (int k = 0; k < 8; k++)
			{
				const int px = x + 2 * k;
				const uint32_t value = (pixels >> (4 * k)) & 0x0f;
				const uint32_t colour = palette[value];
				const bool left_free = px >= 0 && px <= 255 && (priority[px] & 0x1000) == 0;
				for (int d = 0; d < 2; d++)
				{
					const int p = px + d;
					if (p < 0 || p > 255)
						continue;
					const bool shows = value != 0 && (left_free || priority[p] == 0x1000);
					line[p] = shows ? colour : line[p];
				}
			}
		}
		const int collision_x = mark_sprite(marked, x, zoom == 1 ? opaque : double_mask(opaque));
		if (collision_x >= 0)
			flag_status(chip, screen_line, collision_x + 42, 0x20);
	}
}

void draw_mode4(smsvdp_state *chip, uint32_t *line, int n, int screen_line)
{
	// The background is drawn on every line (the light phaser reads the
	// lines the screen does not show); the Game Gear's only where its window
	// shows it (all of it for the squeeze). The sprites are searched and
	// drawn on every line for their flags.
	const rectangle &shown = chip->shown;
	const bool whole = !is_gg(chip) || chip->gg_sms_mode;
	if (n >= 0 && n < chip->y_pixels && (whole || (screen_line >= shown.min_y && screen_line <= shown.max_y)))
	{
		int first = 0, last = 32;
		if (!whole)
		{
			const int fine = (n < 16 && (chip->reg[0] & 0x40) != 0) ? 0 : (256 - chip->reg[8]) & 7;
			first = std::max(0, (std::max(shown.min_x - ACTIVE_X, 0) + fine) / 8);
			last = std::min(32, (std::min(shown.max_x - ACTIVE_X, 255) + fine) / 8);
		}
		draw_mode4_background(chip, line, n, first, last);
	}
	else
		std::memset(chip->priority, 0, sizeof(chip->priority));
	draw_mode4_sprites(chip, line, n, screen_line);
	if (chip->reg[0] & 0x20)
	{
		const uint32_t back = backdrop(chip, chip->colours);
		for (int x = 0; x < 8; x++)
			line[x] = back;
	}
}

/* ----- TMS modes ----- */

void draw_tms_graphic1(smsvdp_state *chip, uint32_t *line, int n)
{
	const uint8_t *vram = chip->vram;
	const uint32_t name = uint32_t(chip->reg[2] & 0x0f) * 1024 + uint32_t(n / 8) * 32;
	const uint32_t colour_table = uint32_t(chip->reg[3]) * 64;
	const uint32_t pattern = (uint32_t(chip->reg[4]) * 2048) & 0x3fff;
	const uint32_t gg = is_gg(chip) ? 16 : 0;
	for (int c = 0; c < 32; c++)
	{
		const uint32_t m = vram[(name + uint32_t(c)) & 0x3fff];
		const uint8_t colours = vram[(colour_table + m / 8) & 0x3fff];
		const uint8_t bits = vram[(pattern + m * 8 + uint32_t(n & 7)) & 0x3fff];
		const uint32_t fg = chip->colours[(colours >> 4) | gg];
		const uint32_t bg = chip->colours[(colours & 0x0f) | gg];
		for (int k = 0; k < 8; k++)
			line[c * 8 + k] = (bits & (0x80 >> k)) ? fg : bg;
	}
}

void draw_tms_graphic2(smsvdp_state *chip, uint32_t *line, int n)
{
	const uint8_t *vram = chip->vram;
	const uint32_t name = uint32_t(chip->reg[2] & 0x0f) * 1024 + uint32_t(n / 8) * 32;
	const uint32_t colour_base = (chip->reg[3] & 0x80) ? 0x2000 : 0;
	const uint32_t colour_mask = uint32_t(chip->reg[3] & 0x7f) * 8 + 7;
	const uint32_t pattern_base = (chip->reg[4] & 0x04) ? 0x2000 : 0;
	const uint32_t pattern_mask = uint32_t(chip->reg[4] & 3) * 256 + 255;
	const uint32_t third = uint32_t(n & 0xc0) * 4;
	const uint32_t gg = is_gg(chip) ? 16 : 0;
	const uint32_t back = chip->reg[7] & 0x0f;
	for (int c = 0; c < 32; c++)
	{
		const uint32_t e = vram[(name + uint32_t(c)) & 0x3fff] + third;
		const uint8_t bits = vram[(pattern_base + (e & pattern_mask) * 8 + uint32_t(n & 7)) & 0x3fff];
		const uint8_t colours = vram[(colour_base + (e & colour_mask) * 8 + uint32_t(n & 7)) & 0x3fff];
		uint32_t fg = colours >> 4, bg = colours & 0x0f;
		if (fg == 0)
			fg = back;
		if (bg == 0)
			bg = back;
		const uint32_t fgc = chip->colours[fg | gg], bgc = chip->colours[bg | gg];
		for (int k = 0; k < 8; k++)
			line[c * 8 + k] = (bits & (0x80 >> k)) ? fgc : bgc;
	}
}

} // anonymous namespace

// The TMS-mode sprites: four a line, the fifth found ends the scan.
static void smsvdp_draw_tms_sprites(smsvdp_state *chip, uint32_t *line, int n, int screen_line)
{
	const uint8_t *vram = chip->vram;
	const int size = (chip->reg[1] & 2) ? 16 : 8;
	const int mag = (chip->reg[1] & 1) ? 2 : 1;
	const int height = size * mag;
	const uint32_t table = uint32_t(chip->reg[5] & 0x7f) * 128;
	const uint32_t pattern_base = uint32_t(chip->reg[6] & 7) * 2048;
	int found[5];
	int count = 0;
	for (int i = 0; i < 32 && count < 5; i++)
	{
		const int y = vram[table + uint32_t(4 * i)];
		if (y == 0xd0)
			break;
		const int first = y < 240 ? y + 1 : y - 255;
		if (n >= first && n < first + height)
			found[count++] = i;
	}
	if (count > 4)
		count = 4;
	if ((chip->reg[1] & 0x40) == 0 || count == 0)
		return;
	std::memset(chip->collision_buffer, 0, sizeof(chip->collision_buffer));
	const uint32_t gg = is_gg(chip) ? 16 : 0;
	for (int s = count - 1; s >= 0; s--)
	{
		const uint32_t entry = table + uint32_t(4 * found[s]);
		const int y = vram[entry];
		const int first = y < 240 ? y + 1 : y - 255;
		int x = vram[entry + 1];
		int pattern = vram[entry + 2];
		const uint8_t attr = vram[entry + 3];
		if (attr & 0x80)
			x -= 32;
		const uint32_t colour_index = attr & 0x0f;
		if (colour_index == 0)
			continue;
		const uint32_t colour = chip->colours[colour_index | gg];
		const int row = (n - first) / mag;
		if (size == 16)
			pattern &= 0xfc;
		const uint32_t address = pattern_base + uint32_t(pattern) * 8 + uint32_t(row);
		const int halves = size == 16 ? 2 : 1;
		int collision_x = -1;
		for (int h = 0; h < halves; h++)
		{
			const uint8_t bits = vram[(address + uint32_t(16 * h)) & 0x3fff];
			for (int k = 0; k < 8; k++)
			{
				if ((bits & (0x80 >> k)) == 0)
					continue;
				for (int d = 0; d < mag; d++)
				{
					const int px = x + (h * 8 + k) * mag + d;
					if (px < 0 || px > 255)
						continue;
					line[px] = colour;
					if (chip->collision_buffer[px] && collision_x < 0)
						collision_x = px;
					chip->collision_buffer[px] = 1;
				}
			}
		}
		if (collision_x >= 0)
			flag_status(chip, screen_line, collision_x + 42, 0x20);
	}
}

// The Game Gear's Master System mode: three source lines of 240 pixels make
// two rows of 160 in the LCD window.
static void smsvdp_gg_squeeze(smsvdp_state *chip, int n, int c)
{
	const uint32_t *src = chip->line_buffer;
	uint32_t *ring = chip->line_buffer + 256 * ((n & 3) + 1);
	for (int k = 0; k < 80; k++)
	{
		const uint32_t s0 = src[8 + 3 * k], s1 = src[9 + 3 * k], s2 = src[10 + 3 * k];
		ring[48 + 2 * k] = (s1 & 0xf00) | (s0 & 0x0ff);
		ring[49 + 2 * k] = (s2 & 0xff0) | (s1 & 0x00f);
	}
	const int u = c - 27;
	if (u - 6 < 0 || u - 6 > 214 || (u - 8) % 3 == 0)
		return;
	const int out_row = ((u - 6) / 3) * 2 - (u % 3 == 0 ? 1 : 0) + 68;
	if (out_row < 0 || out_row >= chip->tmpbitmap->height)
		return;
	const uint32_t *r0 = chip->line_buffer + 256 * (((u - 3) & 3) + 1);
	const uint32_t *r1 = chip->line_buffer + 256 * (((u - 2) & 3) + 1);
	const uint32_t *r2 = chip->line_buffer + 256 * (((u - 1) & 3) + 1);
	const uint32_t *r3 = chip->line_buffer + 256 * ((u & 3) + 1);
	const uint32_t *pens = chip->device->machine->pens;
	uint32_t *dest = bitmap_addr32(chip->tmpbitmap, out_row, 86);
	for (int x = 0; x < 160; x++)
	{
		const uint32_t a = pens[r0[48 + x]], b = pens[r1[48 + x]], d = pens[r2[48 + x]], e = pens[r3[48 + x]];
		uint32_t pixel = 0xff000000u;
		for (int shift = 0; shift <= 16; shift += 8)
		{
			const uint32_t ch = ((a >> shift) & 0xff) / 6 + ((b >> shift) & 0xff) / 3 + ((d >> shift) & 0xff) / 3 +
			                    ((e >> shift) & 0xff) / 6;
			pixel |= std::min<uint32_t>(ch, 0xff) << shift;
		}
		dest[x] = pixel;
	}
}

static void smsvdp_draw_scanline(running_machine *machine, smsvdp_state *chip, bitmap_t *bitmap, int start, int n)
{
	uint32_t *line = chip->line_buffer;
	const int c = start + n;
	const bool squeeze = is_gg(chip) && chip->gg_sms_mode;
	if (squeeze)
		chip->colours = chip->current_palette;  // the squeeze blends colour indexes
	else
	{
		// drawn in pen colours, so the line is copied as it is
		const uint32_t *pens = machine->pens;
		for (int i = 0; i < 32; i++)
			chip->line_colours[i] = pens[chip->current_palette[i]];
		chip->colours = chip->line_colours;
	}
	if (chip->vdp_mode == 4)
		draw_mode4(chip, line, n, c);
	else
	{
		if (n >= 0 && n < chip->y_pixels)
		{
			if (chip->vdp_mode == 2)
				draw_tms_graphic2(chip, line, n);
			else
				draw_tms_graphic1(chip, line, n);
		}
		smsvdp_draw_tms_sprites(chip, line, n, c);
	}
	if ((chip->reg[1] & 0x40) == 0 || n < 0 || n >= chip->y_pixels)
	{
		const uint32_t back = backdrop(chip, chip->colours);
		for (int x = 0; x < 256; x++)
			line[x] = back;
	}
	if (squeeze)
	{
		smsvdp_gg_squeeze(chip, n, c);
		return;
	}
	// every line is converted, for the light phaser; on the Game Gear only
	// what its window shows, 160 of the 256 columns on 144 of the lines
	const rectangle &shown = chip->shown;
	const bool gg = is_gg(chip);
	if (c < 0 || c >= bitmap->height || (gg && (c < shown.min_y || c > shown.max_y)))
		return;
	const int first = gg ? std::max(shown.min_x - ACTIVE_X, 0) : 0;
	const int last = gg ? std::min(shown.max_x - ACTIVE_X, 255) : 255;
	if (first <= last)
		std::memcpy(bitmap_addr32(bitmap, c, ACTIVE_X + first), line + first, size_t(last - first + 1) * 4);
}

/* ----- timer callbacks ----- */

void smsvdp_set_status(running_machine *, void *ptr, int32_t param)
{
	get_safe_token(static_cast<running_device *>(ptr))->status |= uint8_t(param);
}

void smsvdp_check_hint(running_machine *, void *ptr, int32_t)
{
	smsvdp_state *chip = get_safe_token(static_cast<running_device *>(ptr));
	if (chip->line_counter != 0)
		chip->line_counter--;
	else
	{
		chip->line_counter = chip->reg[10];
		chip->status |= 0x02;
	}
	if ((chip->status & 0x02) && (chip->reg[0] & 0x10))
		set_irq(chip, 1);
}

void smsvdp_check_vint(running_machine *, void *ptr, int32_t)
{
	smsvdp_state *chip = get_safe_token(static_cast<running_device *>(ptr));
	if ((chip->status & 0x80) && (chip->reg[1] & 0x20))
		set_irq(chip, 1);
}

void smsvdp_display_callback(running_machine *machine, void *ptr, int32_t)
{
	smsvdp_state *chip = get_safe_token(static_cast<running_device *>(ptr));
	const int height = video_screen_get_height(chip->screen);
	const int v = video_screen_get_vpos(chip->screen);
	const uint8_t *t = chip->timing;
	const int start = active_start(chip);
	const int active_end = start + t[TIMING_ACTIVE];
	const int bottom_blank_start = height - t[TIMING_BOTTOM_BLANK];

	if (v == height - 1)
	{
		chip->line_counter = chip->reg[10];
		if (chip->intf != nullptr && chip->intf->pause_callback != nullptr)
			chip->intf->pause_callback(machine);
		return;
	}
	if (v >= bottom_blank_start)
	{
		chip->line_counter = chip->reg[10];
		return;
	}
	if (v >= active_end)
	{
		if (v == active_end)
			schedule(chip, v, 23, 0, smsvdp_check_hint, "smsvdp_check_hint");
		else
			chip->line_counter = chip->reg[10];
		if (v == active_end + 1)
		{
			schedule(chip, v, 7, 0x80, smsvdp_set_status, "smsvdp_set_status");
			schedule(chip, v, 23, 0, smsvdp_check_vint, "smsvdp_check_vint");
		}
	}
	else if (v >= start)
	{
		if (v == start)
			chip->reg9copy = chip->reg[9];
		schedule(chip, v, 23, 0, smsvdp_check_hint, "smsvdp_check_hint");
	}
	else if (v >= start - t[TIMING_TOP_BORDER])
		chip->line_counter = chip->reg[10];
	else
	{
		chip->line_counter = chip->reg[10];
		return;
	}

	if (chip->cram_dirty)
	{
		chip->cram_dirty = 0;
		rebuild_palette(chip);
	}
	if (v < chip->tmpbitmap->height)
	{
		const uint32_t back = machine->pens[backdrop(chip, chip->current_palette)];
		uint32_t *row = bitmap_addr32(chip->tmpbitmap, v, 0);
		for (int x = LBORDER_X; x < ACTIVE_X; x++)
			row[x] = back;
		for (int x = RBORDER_X; x <= RBORDER_END; x++)
			row[x] = back;
	}
	smsvdp_draw_scanline(machine, chip, chip->tmpbitmap, start, v - start);
}

/* ----- ports ----- */

uint8_t sms_vdp_data_r(running_device *device, offs_t)
{
	smsvdp_state *chip = get_safe_token(device);
	chip->pending = 0;
	const uint8_t value = chip->buffer;
	chip->buffer = chip->vram[chip->addr & 0x3fff];
	chip->addr++;
	return value;
}

void sms_vdp_data_w(running_device *device, offs_t, uint8_t data)
{
	smsvdp_state *chip = get_safe_token(device);
	chip->pending = 0;
	if (chip->addrmode == 3)
	{
		uint8_t &cell = chip->cram[chip->addr & chip->cram_mask];
		if (cell != data)
		{
			cell = data;
			chip->cram_dirty = 1;
		}
	}
	else
	{
		const uint32_t address = chip->addr & 0x3fff;
		chip->vram[address] = data;
		chip->decoded[address >> 2] = decode_row(chip->vram, address);
	}
	chip->addr++;
	chip->buffer = data;
}

uint8_t sms_vdp_ctrl_r(running_device *device, offs_t)
{
	smsvdp_state *chip = get_safe_token(device);
	const uint8_t value = chip->status | 0x1f;
	chip->status &= 0x1d;
	chip->pending = 0;
	if (chip->irq_state == 1)
		set_irq(chip, 0);
	return value;
}

void sms_vdp_ctrl_w(running_device *device, offs_t, uint8_t data)
{
	smsvdp_state *chip = get_safe_token(device);
	if (!chip->pending)
	{
		chip->pending = 1;
		chip->addr = uint16_t((chip->addr & 0xff00) | data);
		return;
	}
	chip->pending = 0;
	chip->addrmode = uint8_t(data >> 6);
	const uint8_t first = uint8_t(chip->addr & 0xff);
	chip->addr = uint16_t((data << 8) | first);
	if (data < 0x40)
	{
		chip->buffer = chip->vram[chip->addr & 0x3fff];
		chip->addr++;
	}
	else if (data >= 0x80 && data < 0xc0)
	{
		const int index = data & 0x0f;
		chip->reg[index] = first;
		if (index == 0 && (first & 0x02))
			logerror("overscan enabled.\n");
		if (index == 0 || index == 1)
			set_display_settings(chip);
		if (index == 1 && chip->screen != nullptr)
		{
			// writes before the check share it, at the soonest time asked
			const attotime when = until_pos(chip, video_screen_get_vpos(chip->screen), 23);
			if (!timer_is_enabled(chip->vint_timer) || attotime_compare(when, timer_remaining(chip->vint_timer)) < 0)
				timer_arm_once(chip->vint_timer, when, 0);
		}
		chip->addrmode = 0;
	}
}

/* ----- machine operations ----- */

uint8_t sms_vdp_vcount_r(running_device *device)
{
	smsvdp_state *chip = get_safe_token(device);
	int line = video_screen_get_vpos(chip->screen);
	if (video_screen_get_hpos(chip->screen) < 22)
		line = line > 0 ? line - 1 : video_screen_get_height(chip->screen) - 1;
	return uint8_t(chip->timing[TIMING_VSTART] + line);
}

uint8_t sms_vdp_hcount_latch_r(running_device *device)
{
	return get_safe_token(device)->hcounter;
}

void sms_vdp_set_hcounter(running_device *device, uint8_t value)
{
	get_safe_token(device)->hcounter = value;
}

void sms_vdp_set_ggsmsmode(running_device *device, int mode)
{
	smsvdp_state *chip = get_safe_token(device);
	chip->gg_sms_mode = mode != 0;
	chip->cram_mask = (is_gg(chip) && !chip->gg_sms_mode) ? 63 : 31;
	chip->cram_dirty = 1;
}

int sms_vdp_check_lightgun(running_device *device, int x, int y, int x_range, int y_range)
{
	smsvdp_state *chip = get_safe_token(device);
	if (x < ACTIVE_X || x > 293)
		return 0;
	const int h = video_screen_get_hpos(chip->screen), v = video_screen_get_vpos(chip->screen);
	int px = h, py = v;
	// far from the aim the beam sees no light, but two lines after the
	// active display, where the aim's column is read
	if (std::abs(y - v) > y_range || std::abs(x - h) > x_range)
	{
		if (v != active_start(chip) + chip->timing[TIMING_ACTIVE] + 2 || std::abs(x - h) > x_range)
			return 0;
		px = x;
		py = y;
	}
	if (px < 0 || py < 0 || px >= chip->tmpbitmap->width || py >= chip->tmpbitmap->height)
		return 0;
	const uint32_t rgb = *bitmap_addr32(chip->tmpbitmap, py, px);
	const double r = (rgb >> 16) & 0xff, g = (rgb >> 8) & 0xff, b = rgb & 0xff;
	return int(0.299 * r + 0.587 * g + 0.114 * b);
}

typedef uint32_t pixels4 __attribute__((vector_size(16)));

void sms_vdp_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect)
{
	smsvdp_state *chip = get_safe_token(device);
	if (bitmap->bpp != 32)
		return;
	const int x0 = std::max(0, cliprect->min_x), y0 = std::max(0, cliprect->min_y);
	const int x1 = std::min({ cliprect->max_x, bitmap->width - 1, chip->tmpbitmap->width - 1 });
	const int y1 = std::min({ cliprect->max_y, bitmap->height - 1, chip->tmpbitmap->height - 1 });
	if (x0 > x1)
		return;
	for (int y = y0; y <= y1; y++)
	{
		// three bitmaps of the device's own: the rows never overlap
		uint32_t *__restrict dest = bitmap_addr32(bitmap, y, x0);
		const uint32_t *__restrict src = bitmap_addr32(chip->tmpbitmap, y, x0);
		if (is_gg(chip))
		{
			uint32_t *__restrict prev = bitmap_addr32(chip->prev_bitmap, y, x0);
			// (a + b) / 2 in each channel at once: halves without the low
			// bits, plus the carry of the two low bits; four pixels a vector
			const int width = x1 - x0 + 1;
			int x = 0;
			for (; x + 4 <= width; x += 4)
			{
				pixels4 a, b;
				std::memcpy(&a, prev + x, sizeof(a));
				std::memcpy(&b, src + x, sizeof(b));
				const pixels4 mean = 0xff000000u | (((a & 0xfefefe) >> 1) + ((b & 0xfefefe) >> 1) + (a & b & 0x010101));
				std::memcpy(dest + x, &mean, sizeof(mean));
				std::memcpy(prev + x, &b, sizeof(b));
			}
			for (; x < width; x++)
			{
				const uint32_t a = prev[x], b = src[x];
				dest[x] = 0xff000000u | (((a & 0xfefefe) >> 1) + ((b & 0xfefefe) >> 1) + (a & b & 0x010101));
				prev[x] = b;
			}
		}
		else
			std::memcpy(dest, src, size_t(x1 - x0 + 1) * 4);
	}
}

/* ----- palettes ----- */

void sms_palette_init(running_machine *machine, const uint8_t *)
{
	static const uint32_t tms_colours[16] = {
		0x000000, 0x000000, 0x21c842, 0x5edc78, 0x5455ed, 0x7d76fc, 0xd4524d, 0x42ebf5,
		0xfc5554, 0xff7978, 0xd4c154, 0xe6ce80, 0x21b03b, 0xc95bba, 0xcccccc, 0xffffff,
	};
	for (uint32_t i = 0; i < 64; i++)
	{
		const uint32_t r = (i & 3) * 64, g = ((i / 4) & 3) * 64, b = ((i / 16) & 3) * 64;
		palette_set_entry_color(machine->palette, i, 0xff000000u | (r << 16) | (g << 8) | b);
	}
	for (uint32_t i = 0; i < 16; i++)
		palette_set_entry_color(machine->palette, 64 + i, 0xff000000u | tms_colours[i]);
}

void gamegear_palette_init(running_machine *machine, const uint8_t *)
{
	for (uint32_t i = 0; i < 4096; i++)
	{
		const uint32_t r = (i & 0xf) * 16, g = ((i / 16) & 0xf) * 16, b = ((i / 256) & 0xf) * 16;
		palette_set_entry_color(machine->palette, i, 0xff000000u | (r << 16) | (g << 8) | b);
	}
}

/* ----- test and debugger access ----- */

uint8_t sms_vdp_reg(running_device *device, int index)
{
	return get_safe_token(device)->reg[index & 15];
}

uint8_t sms_vdp_status(running_device *device)
{
	return get_safe_token(device)->status;
}

uint8_t *sms_vdp_vram(running_device *device)
{
	return get_safe_token(device)->vram;
}

uint8_t *sms_vdp_cram(running_device *device)
{
	return get_safe_token(device)->cram;
}

/* ----- lifecycle ----- */

// The Game Gear's squeeze keeps colour indexes in its line rings.
static void smsvdp_check(running_machine *machine, void *param)
{
	const smsvdp_state *chip = static_cast<const smsvdp_state *>(param);
	if (is_gg(chip) && chip->gg_sms_mode)
		for (uint32_t index : chip->line_buffer)
			if (index >= machine->config->total_colors)
				return state_refuse(machine, "the sms_vdp's line colours");
}

static void smsvdp_post_load(running_machine *, void *param)
{
	smsvdp_state *chip = static_cast<smsvdp_state *>(param);
	select_timing(chip);
	decode_all(chip);
	chip->cram_dirty = 1;
}

static void smsvdp_device_start(running_device *device)
{
	smsvdp_state *chip = get_safe_token(device);
	running_machine *machine = device->machine;
	chip->device = device;
	chip->intf = static_cast<const smsvdp_interface *>(device->baseconfig->static_config);
	chip->model = chip->intf != nullptr ? chip->intf->model : MODEL_SMS2;
	chip->screen = machine->primary_screen;
	if (chip->screen == nullptr)
		throw emu_fatalerror("sms_vdp: the machine has no screen");

	chip->vram = memory_region_alloc(machine, "vdp_vram", VRAM_SIZE, 0)->base;
	chip->cram = memory_region_alloc(machine, "vdp_cram", CRAM_SIZE, 0)->base;
	std::memset(chip->vram, 0, VRAM_SIZE);
	std::memset(chip->cram, 0, CRAM_SIZE);
	const int width = video_screen_get_width(chip->screen), height = video_screen_get_height(chip->screen);
	chip->tmpbitmap = resource_pool_alloc_clear<bitmap_t>(machine, __FILE__, __LINE__, width, height, BITMAP_FORMAT_RGB32);
	chip->prev_bitmap =
	    resource_pool_alloc_clear<bitmap_t>(machine, __FILE__, __LINE__, width, height, BITMAP_FORMAT_RGB32);
	chip->shown = *video_screen_get_visible_area(chip->screen);
	chip->y_pixels = 192;
	select_timing(chip);

	chip->display_timer =
	    timer_alloc(machine, smsvdp_display_callback, device, __FILE__, __LINE__, "smsvdp_display_callback");
	chip->vint_timer = timer_alloc(machine, smsvdp_check_vint, device, __FILE__, __LINE__, "smsvdp_check_vint");
	timer_arm(chip->display_timer, video_screen_get_time_until_pos(chip->screen, 0, 5), 0,
	          video_screen_get_scan_period(chip->screen));
	// fired more than once a line, it calls a later position of its line again each time
	timer_set_shortest_period(chip->display_timer, video_screen_get_scan_period(chip->screen));

	const char *module = "smsvdp";
	const char *tag = dynstr_text(&device->tag);
#define SMSVDP_SAVE(field, count) \
	state_register_entry(machine, module, tag, 0, "smsvdp->" #field, &chip->field, sizeof(chip->field) / (count), \
	                     count, __FILE__, __LINE__)
	SMSVDP_SAVE(status, 1);
	SMSVDP_SAVE(reg9copy, 1);
	SMSVDP_SAVE(addrmode, 1);
	SMSVDP_SAVE(addr, 1);
	SMSVDP_SAVE(cram_mask, 1);
	SMSVDP_SAVE(cram_dirty, 1);
	SMSVDP_SAVE(pending, 1);
	SMSVDP_SAVE(buffer, 1);
	SMSVDP_SAVE(gg_sms_mode, 1);
	SMSVDP_SAVE(irq_state, 1);
	SMSVDP_SAVE(vdp_mode, 1);
	SMSVDP_SAVE(y_pixels, 1);
	SMSVDP_SAVE(line_counter, 1);
	SMSVDP_SAVE(hcounter, 1);
	SMSVDP_SAVE(prev_bitmap_saved, 1);
	SMSVDP_SAVE(reg, 16);
	SMSVDP_SAVE(current_palette, 32);
	SMSVDP_SAVE(line_buffer, 1280);
	SMSVDP_SAVE(collision_buffer, LINE_WIDTH);
#undef SMSVDP_SAVE
	// the palette's entries are pens, the modes and masks those of the registers
	state_require_range(machine, chip->current_palette, 0,
	                    std::max<int64_t>(0, int64_t(machine->config->total_colors) - 1), "the sms_vdp's palette");
	state_require_index(machine, chip->cram_mask, CRAM_SIZE, "the sms_vdp's colour RAM mask");
	state_require_range(machine, chip->addrmode, 0, 3, "the sms_vdp's address mode");
	state_require_range(machine, chip->vdp_mode, 0, 4, "the sms_vdp's mode");
	state_require_range(machine, chip->y_pixels, 192, 240, "the sms_vdp's lines");
	state_require_bool(machine, chip->pending, "the sms_vdp's address toggle");
	state_require_bool(machine, chip->gg_sms_mode, "the sms_vdp's Master System mode");
	state_require_bool(machine, chip->prev_bitmap_saved, "the sms_vdp's saved frame flag");
	state_register_bitmap(machine, module, tag, 0, "smsvdp->tmpbitmap", chip->tmpbitmap, __FILE__, __LINE__);
	state_register_bitmap(machine, module, tag, 0, "smsvdp->prev_bitmap", chip->prev_bitmap, __FILE__, __LINE__);
	state_register_check_callback(machine, smsvdp_check, chip);
	state_register_postload_callback(machine, smsvdp_post_load, chip);
}

static void smsvdp_device_reset(running_device *device)
{
	smsvdp_state *chip = get_safe_token(device);
	std::memset(chip->reg, 0, sizeof(chip->reg));
	chip->reg[2] = 0x0e;
	chip->reg[10] = 0xff;
	chip->cram_mask = is_gg(chip) ? 63 : 31;
	chip->status = chip->reg9copy = chip->addrmode = 0;
	chip->addr = 0;
	chip->gg_sms_mode = chip->pending = chip->buffer = chip->irq_state = chip->line_counter = 0;
	chip->prev_bitmap_saved = 0;
	chip->hcounter = 0x40;
	chip->cram_dirty = 1;
	std::memset(chip->current_palette, 0, sizeof(chip->current_palette));
	chip->colours = chip->current_palette;
	chip->pairs_made = 0;
	set_display_settings(chip);
	std::memset(chip->vram, 0, VRAM_SIZE);
	std::memset(chip->cram, 0, CRAM_SIZE);
	std::memset(chip->line_buffer, 0, sizeof(chip->line_buffer));
	std::memset(chip->decoded, 0, sizeof(chip->decoded));
}

void smsvdp_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(smsvdp_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(smsvdp_device_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(smsvdp_device_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Sega Master SYstem / Game Gear VDP"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Sega Master System"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/video/smsvdp"); break;
	}
}
