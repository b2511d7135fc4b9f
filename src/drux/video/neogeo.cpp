// neogeo.cpp - the Neo-Geo sprite and fix-layer video and its palette.
//
// Sprites are converted once at video start to one byte per pixel, so the
// line renderer reads pixels straight from the converted tiles; horizontal
// shrinking walks a list of the source pixels each shrink step keeps.
#include "drux/video/neogeo.h"

#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "emu/video/resnet.h"
#include "lib/util/bitmap.h"

#include <algorithm>
#include <cstring>

namespace {

// video RAM word addresses
constexpr uint32_t FIX_MAP = 0x7000;
constexpr uint32_t SHRINK = 0x8000;
constexpr uint32_t VCONTROL = 0x8200;
constexpr uint32_t HPOSITION = 0x8400;
constexpr uint32_t LINE_LISTS = 0x8600;   // + 0x80 for odd lines

constexpr uint32_t ZOOMY_BYTES = 0x10000;
constexpr uint32_t FIX_BYTES_PER_TILE = 32;

// The source pixels each horizontal shrink step draws, left to right.
struct zoom_x_row
{
	uint8_t count;
	uint8_t pixel[16];
};

// Indexed by the 4-bit horizontal shrink value; entry n keeps n + 1 pixels, and its count is also
// the drawn width that chaining relies on. A flipped tile uses the same list with each index XORed
// with 15, so step 0 draws source pixel 8, or 7 when flipped.
constexpr zoom_x_row zoom_x_tables[16] = {
	{ 1, { 8 } },
	{ 2, { 4, 8 } },
	{ 3, { 4, 8, 12 } },
	{ 4, { 2, 4, 8, 12 } },
	{ 5, { 2, 4, 8, 12, 14 } },
	{ 6, { 2, 4, 6, 8, 12, 14 } },
	{ 7, { 2, 4, 6, 8, 10, 12, 14 } },
	{ 8, { 0, 2, 4, 6, 8, 10, 12, 14 } },
	{ 9, { 0, 2, 4, 6, 8, 9, 10, 12, 14 } },
	{ 10, { 0, 2, 3, 4, 6, 8, 9, 10, 12, 14 } },
	{ 11, { 0, 2, 3, 4, 6, 8, 9, 10, 12, 14, 15 } },
	{ 12, { 0, 2, 3, 4, 6, 7, 8, 9, 10, 12, 14, 15 } },
	{ 13, { 0, 2, 3, 4, 6, 7, 8, 9, 10, 12, 13, 14, 15 } },
	{ 14, { 0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 12, 13, 14, 15 } },
	{ 15, { 0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 } },
	{ 16, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 } },
};

// Stands in for a missing or short shrink table.
const uint8_t no_zoomy[ZOOMY_BYTES] = {};

// Bits set in mask come from data, the others from old: 0x1234 merged with 0xABCD under 0x00FF
// gives 0x12CD.
inline uint16_t merge(uint16_t old, uint16_t data, uint16_t mask) { return uint16_t((old & ~mask) | (data & mask)); }

// Whether line is within [y, y_end], where a range with y > y_end wraps
// through line 0x1FF.
inline bool on_line(int line, int y, int y_end)
{
	return y <= y_end ? (line >= y && line <= y_end) : (line <= y_end || line >= y);
}

// The smallest all-ones value not below n.
uint32_t all_ones_cover(uint32_t n)
{
	uint32_t mask = 0;
	while (mask < n)
		mask = (mask << 1) | 1;
	return mask;
}

// Every 128 source bytes become 256 pixels with values 0-15, where 0 is transparent. The buffer is
// rounded up to a power of two so that a mask can wrap any tile code; three tiles (0x180 bytes)
// give the mask 0x3FF, and the fourth tile stays zero and therefore invisible.
void convert_sprites(running_machine *machine, neogeo_video_state *v)
{
	const uint8_t *src = memory_region_base(machine, "sprites");
	const uint32_t length = src != nullptr ? memory_region_size(machine, "sprites") : 0;
	// at least one whole tile, so that a masked address plus 15 stays inside
	v->sprite_gfx_address_mask = all_ones_cover(std::max<uint32_t>(2 * length, 256) - 1);
	v->sprite_gfx =
	    resource_pool_alloc_array_clear<uint8_t>(machine, v->sprite_gfx_address_mask + 1, __FILE__, __LINE__);

	uint8_t *dest = v->sprite_gfx;
	// A trailing piece shorter than 128 bytes is not converted, which keeps the plane reads inside
	// the region.
	for (uint32_t tile = 0; tile + 128 <= length; tile += 128, dest += 256)
		for (int y = 0; y < 16; y++)
			for (int half = 0; half < 2; half++)
			{
				// pixels 0-7 from the tile's second 64 bytes, 8-15 from its first
				const uint8_t *planes = src + tile + (half == 0 ? 0x40 : 0) + 4 * y;
				uint8_t *out = dest + 16 * y + 8 * half;
				// Bit 0 of a plane byte is the leftmost pixel. Bytes 0, 2, 1 and 3 supply colour
				// bits 0 to 3 in that order, so 0x01 in bytes 0 and 2 alone makes pixel 0 equal to
				// 3.
				for (int x = 0; x < 8; x++)
					out[x] = uint8_t(((planes[0] >> x) & 1) | (((planes[2] >> x) & 1) << 1) |
					                 (((planes[1] >> x) & 1) << 2) | (((planes[3] >> x) & 1) << 3));
			}
}

// Must run again whenever fixed_layer_source changes, because the pointer and mask are cached. An
// absent or empty region leaves fix_base null, and draw_fix_layer then returns before using the
// mask. Wrapping with length - 1 relies on a power-of-two length.
void take_fix_region(neogeo_video_state *v)
{
	const char *name = v->fixed_layer_source != 0 ? "fixed" : "fixedbios";
	v->fix_base = memory_region_base(v->machine, name);
	const uint32_t length = v->fix_base != nullptr ? memory_region_size(v->machine, name) : 0;
	if (length == 0)
		v->fix_base = nullptr;
	v->fix_mask = length - 1;
}

void compute_weights(neogeo_video_state *v)
{
	static const int resistances[5] = { 220, 470, 1000, 2200, 3900 };
	// The scaler of -1 asks for automatic scaling to 0-255. The scale returned is reused by the
	// three calls below, so their extra pulldown resistors lower the levels instead of being
	// scaled away.
	const double scaler = compute_resistor_weights(0, 255, -1, 5, resistances, v->weights_normal, 0, 0, 0, nullptr,
	                                               nullptr, 0, 0, 0, nullptr, nullptr, 0, 0);
	compute_resistor_weights(0, 255, scaler, 5, resistances, v->weights_normal_bit15, 8200, 0, 0, nullptr, nullptr, 0,
	                         0, 0, nullptr, nullptr, 0, 0);
	compute_resistor_weights(0, 255, scaler, 5, resistances, v->weights_dark, 150, 0, 0, nullptr, nullptr, 0, 0, 0,
	                         nullptr, nullptr, 0, 0);
	compute_resistor_weights(0, 255, scaler, 5, resistances, v->weights_dark_bit15, 147, 0, 0, nullptr, nullptr, 0, 0,
	                         0, nullptr, nullptr, 0, 0);
}

// The line travels as the timer parameter, which is how the callback learns which line it is at.
void arm_line_timer(neogeo_video_state *v, int line)
{
	timer_arm_once(v->sprite_line_timer, video_screen_get_time_until_pos(v->screen, line, 0), line);
}

// Draws line L - 1 (built one call earlier) and builds the list of line L.
void sprite_line_timer_callback(running_machine *, void *ptr, int32_t param)
{
	neogeo_video_state *v = static_cast<neogeo_video_state *>(ptr);
	const int line = param;
	if (line != 0)
		video_screen_update_partial(v->screen, line - 1);
	neogeo_build_sprite_line_list(v, line);
	arm_line_timer(v, (line + 1) % NEOGEO_SCREEN_LINES);
}

void auto_animation_timer_callback(running_machine *, void *ptr, int32_t)
{
	neogeo_video_state *v = static_cast<neogeo_video_state *>(ptr);
	// The counter steps once every speed + 1 frames: with speed 2 it steps, then the frame counter
	// runs 2, 1, 0 before the next step.
	if (v->auto_animation_frame_counter == 0)
	{
		v->auto_animation_counter++;
		v->auto_animation_frame_counter = v->auto_animation_speed;
	}
	else
		v->auto_animation_frame_counter--;
	timer_arm_once(v->auto_animation_timer, video_screen_get_time_until_pos(v->screen, 0, 0), 0);
}

// The pens and the fix pointer are not among the saved entries, so they are rebuilt here from the
// restored palettes, bank, dark switch and layer source.
void video_postload(running_machine *, void *param)
{
	neogeo_video_state *v = static_cast<neogeo_video_state *>(param);
	take_fix_region(v);
	neogeo_regenerate_pens(v);
}

// An unshrunk tile line, the common case.
inline void draw_full_width(uint32_t *dest, const uint8_t *src, const uint32_t *pens, uint32_t flip)
{
	if (flip)
		for (int i = 0; i < 16; i++)
		{
			const uint8_t p = src[15 - i];
			if (p != 0)
				dest[i] = pens[p];
		}
	else
		for (int i = 0; i < 16; i++)
		{
			const uint8_t p = src[i];
			if (p != 0)
				dest[i] = pens[p];
		}
}

void draw_sprites(const neogeo_video_state *v, uint32_t *row, int line)
{
	const uint16_t *vram = v->videoram;
	const uint16_t *list = vram + LINE_LISTS + (line & 1) * 0x80;

	// The search runs from the end because 0 is also a valid sprite number and may stand first in
	// the list. An all-zero list leaves last at -1 and count at 1.
	int last = NEOGEO_SPRITES_PER_LINE - 1;
	while (last >= 0 && list[last] == 0)
		last--;
	// one entry past the last non-zero one is drawn too (it reads as sprite 0)
	const int count = last == NEOGEO_SPRITES_PER_LINE - 1 ? NEOGEO_SPRITES_PER_LINE : last + 2;

	const uint8_t *zoomy = v->region_zoomy;
	const uint8_t *gfx = v->sprite_gfx;
	const uint32_t mask = v->sprite_gfx_address_mask;
	const bool animate = v->auto_animation_disabled == 0;
	const uint32_t counter = v->auto_animation_counter;

	// These values outlive an iteration because a chained sprite inherits y, rows and zoom_y from
	// the sprite before it. The list must therefore stay in ascending sprite order.
	int x = 0, x_zoom = 0, zoom_y = 0, y = 0, rows = 0;
	for (int entry = 0; entry < count; entry++)
	{
		const uint32_t n = list[entry] & 0x1FF;
		const uint16_t control = vram[VCONTROL + n];
		const uint16_t shrink = vram[SHRINK + n];
		if (control & 0x40)
		{
			// chained: right after the previous sprite's drawn width
			x = (x + x_zoom + 1) & 0x1FF;
			// Replaced only after x has moved, since the step uses the previous sprite's width: x
			// = 0x20 after a full-width sprite (x_zoom 15) becomes 0x30.
			x_zoom = (shrink >> 8) & 0x0F;
		}
		else
		{
			rows = control & 0x3F;
			y = 0x200 - (control >> 7);
			x = vram[HPOSITION + n] >> 7;
			zoom_y = shrink & 0xFF;
			x_zoom = (shrink >> 8) & 0x0F;
		}
		// A strip in this range touches none of the 320 shown columns, while from 0x1F1 on a
		// full-width strip reaches column 0 again. The test follows the position update so that
		// hidden sprites still move their chain along.
		if (x >= 0x140 && x <= 0x1F0)
			continue;

		// Every other row count covers all 512 lines, because the end then becomes y - 1 modulo
		// 0x200.
		const int height = rows >= 1 && rows <= 32 ? rows * 16 : 512;
		if (!on_line(line, y, (y + height - 1) & 0x1FF))
			continue;

		const int sprite_line = (line - y) & 0x1FF;
		bool invert = (sprite_line & 0x100) != 0;
		int zoom_line = invert ? (sprite_line & 0xFF) ^ 0xFF : sprite_line & 0xFF;
		if (rows > 32)
		{
			// taller than 32 tiles: the shrunk image repeats, mirrored every other time
			const int period = (zoom_y + 1) * 2;
			zoom_line %= period;
			if (zoom_line > zoom_y)
			{
				zoom_line = period - 1 - zoom_line;
				invert = !invert;
			}
		}

		// Each zoom_y owns 256 table bytes, with the tile number in the high nibble and the line
		// within that tile in the low one.
		const uint8_t source_row = zoomy[(zoom_y << 8) | zoom_line];
		uint32_t tile_line = source_row & 0x0F;
		uint32_t tile_index = source_row >> 4;
		if (invert)
		{
			tile_line ^= 0x0F;
			tile_index ^= 0x1F;
		}

		// A sprite owns 64 words: 32 tiles of two words each, the low code bits first and the
		// attributes second.
		const uint16_t *tile = vram + n * 64 + 2 * tile_index;
		const uint16_t attributes = tile[1];
		// Attribute bits 4-6 become code bits 16-18.
		uint32_t code = tile[0] | ((attributes & 0x70u) << 12);
		if (animate)
		{
			// Animation replaces the low code bits, and the eight-tile form wins when both bits
			// are set. Code 0x123 with counter 5 becomes 0x125 with bit 3, or 0x121 with bit 2
			// alone.
			if (attributes & 0x08)
				code = (code & ~7u) | (counter & 7);
			else if (attributes & 0x04)
				code = (code & ~3u) | (counter & 3);
		}
		// Vertical flip mirrors the lines inside each tile; the order of the tiles in the strip
		// stays the same.
		if (attributes & 0x02)
			tile_line ^= 0x0F;

		const uint8_t *src = gfx + (((code << 8) | (tile_line << 4)) & mask);
		const uint32_t *pens = v->pens + (attributes >> 8) * 16;
		const uint32_t flip = (attributes & 0x01) ? 15 : 0;
		const zoom_x_row &keep = zoom_x_tables[x_zoom];

		if (x <= 0x1F0)
		{
			// No clipping is needed: x is at most 0x13F here, so the last pixel lands in column 30
			// + 319 + 15 = 364, within the 384 that neogeo_video_update demands.
			uint32_t *dest = row + NEOGEO_FIRST_COLUMN + x;
			if (x_zoom == 15)
				draw_full_width(dest, src, pens, flip);
			else
				for (int i = 0; i < keep.count; i++, dest++)
				{
					const uint8_t p = src[keep.pixel[i] ^ flip];
					if (p != 0)
						*dest = pens[p];
				}
		}
		else
		{
			// wraps in from the left: the pixels before column 0x200 are dropped
			uint32_t *dest = row + NEOGEO_FIRST_COLUMN;
			// At x = 0x1F8 and full width, pixels 0-7 are dropped and 8-15 land in the first eight
			// shown columns.
			for (int i = 0, c = x; i < keep.count; i++, c++)
				if (c >= 0x200)
				{
					const uint8_t p = src[keep.pixel[i] ^ flip];
					if (p != 0)
						*dest = pens[p];
					// Advances for transparent pixels too, or the rest of the strip would shift
					// left.
					dest++;
				}
		}
	}
}

void draw_fix_layer(const neogeo_video_state *v, uint32_t *row, int line)
{
	const uint8_t *fix = v->fix_base;
	if (fix == nullptr)
		return;
	const uint32_t mask = v->fix_mask;
	// The map is stored by columns of 32 words, so the line picks the row and adding 32 moves one
	// tile to the right.
	const uint16_t *map = v->videoram + FIX_MAP + (line >> 3);
	uint32_t *dest = row + NEOGEO_FIRST_COLUMN;
	for (int column = 0; column < 40; column++, map += 32, dest += 8)
	{
		const uint16_t entry = *map;
		const uint32_t base = ((uint32_t(entry & 0x0FFF) * FIX_BYTES_PER_TILE) | (line & 7));
		const uint32_t *pens = v->pens + (entry >> 12) * 16;
		// bytes +16, +24, +0, +8 hold pixels 0-1, 2-3, 4-5, 6-7, low nibble first
		static const uint8_t byte_of_pair[4] = { 16, 24, 0, 8 };
		for (int pair = 0; pair < 4; pair++)
		{
			const uint8_t b = fix[(base + byte_of_pair[pair]) & mask];
			// A zero nibble leaves the sprite or background pixel in place.
			if (b & 0x0F)
				dest[2 * pair] = pens[b & 0x0F];
			if (b & 0xF0)
				dest[2 * pair + 1] = pens[b >> 4];
		}
	}
}

} // namespace

/* ----- lifecycle and the screen ----- */

void neogeo_video_start(running_machine *machine, neogeo_video_state *v)
{
	v->machine = machine;
	v->screen = machine->primary_screen;
	std::memset(v->palettes, 0, sizeof(v->palettes));
	std::memset(v->pens, 0, sizeof(v->pens));
	std::memset(v->videoram, 0, sizeof(v->videoram));
	compute_weights(v);
	v->sprite_line_timer =
	    timer_alloc(machine, sprite_line_timer_callback, v, __FILE__, __LINE__, "sprite_line_timer_callback");
	timer_state_require_param(v->sprite_line_timer, 0, NEOGEO_SCREEN_LINES - 1, "the neogeo sprite line");
	v->auto_animation_timer =
	    timer_alloc(machine, auto_animation_timer_callback, v, __FILE__, __LINE__, "auto_animation_timer_callback");
	convert_sprites(machine, v);
	// The bank, dark switch and fix-layer source are not cleared in this function, so they keep
	// the values they had before the call.
	v->videoram_read_buffer = 0;
	v->videoram_offset = 0;
	v->videoram_modulo = 0;
	v->auto_animation_speed = 0;
	v->auto_animation_disabled = 0;
	v->auto_animation_counter = 0;
	v->auto_animation_frame_counter = 0;

	struct entry
	{
		const char *name;
		void *data;
		uint32_t size, count;
	};
	const entry entries[] = {
		{ "state->palettes[0]", v->palettes[0], 2, NEOGEO_PALETTE_WORDS },
		{ "state->palettes[1]", v->palettes[1], 2, NEOGEO_PALETTE_WORDS },
		{ "state->videoram", v->videoram, 2, NEOGEO_VIDEORAM_WORDS },
		{ "state->videoram_read_buffer", &v->videoram_read_buffer, 2, 1 },
		{ "state->videoram_modulo", &v->videoram_modulo, 2, 1 },
		{ "state->videoram_offset", &v->videoram_offset, 2, 1 },
		{ "state->fixed_layer_source", &v->fixed_layer_source, 1, 1 },
		{ "state->screen_dark", &v->screen_dark, 1, 1 },
		{ "state->palette_bank", &v->palette_bank, 1, 1 },
		{ "state->auto_animation_speed", &v->auto_animation_speed, 1, 1 },
		{ "state->auto_animation_disabled", &v->auto_animation_disabled, 1, 1 },
		{ "state->auto_animation_counter", &v->auto_animation_counter, 1, 1 },
		{ "state->auto_animation_frame_counter", &v->auto_animation_frame_counter, 1, 1 },
	};
	for (const entry &e : entries)
		state_register_entry(machine, "globals", nullptr, 0, e.name, e.data, e.size, e.count, __FILE__, __LINE__);
	state_register_postload_callback(machine, video_postload, v);

	const uint8_t *zoomy = memory_region_base(machine, "zoomy");
	// draw_sprites indexes up to 0xFFFF without a check, so a shorter region cannot be used.
	v->region_zoomy = zoomy != nullptr && memory_region_size(machine, "zoomy") >= ZOOMY_BYTES ? zoomy : no_zoomy;
	take_fix_region(v);
}

// Video start only allocates the two timers; arming them here starts the chains that their
// callbacks then keep going.
void neogeo_video_reset(neogeo_video_state *v)
{
	take_fix_region(v);
	arm_line_timer(v, 0);
	timer_arm_once(v->auto_animation_timer, video_screen_get_time_until_pos(v->screen, 0, 0), 0);
}

uint32_t neogeo_video_update(neogeo_video_state *v, bitmap_t *bitmap, const rectangle *cliprect)
{
	bitmap_fill_rect(bitmap, cliprect, v->pens[NEOGEO_PALETTE_WORDS - 1]);
	const int line = cliprect->min_y;
	// These tests protect the unclipped 32-bit pixel writes of both layer routines.
	if (bitmap->bpp != 32 || bitmap->width < NEOGEO_SCREEN_COLUMNS || line < 0 || line >= bitmap->height ||
	    line >= NEOGEO_SCREEN_LINES || v->sprite_gfx == nullptr)
		return 0;
	uint32_t *row = bitmap_addr32(bitmap, line, 0);
	draw_sprites(v, row, line);
	draw_fix_layer(v, row, line);
	return 0;
}

void neogeo_build_sprite_line_list(neogeo_video_state *v, int line)
{
	uint16_t *vram = v->videoram;
	// The lists live in video RAM itself, so they are saved with it and are visible through the
	// registers.
	uint16_t *list = vram + LINE_LISTS + (line & 1) * 0x80;
	int count = 0, y = 0, height = 0;
	for (int n = 0; n < NEOGEO_MAX_SPRITES; n++)
	{
		const uint16_t control = vram[VCONTROL + n];
		// Every sprite has to be visited in order, since a chained one is tested with the y and
		// height of the last unchained one.
		if (!(control & 0x40))
		{
			y = 0x200 - (control >> 7);
			height = control & 0x3F;
		}
		if (height == 0)
			continue;
		const int lines = 16 * std::min(height, 32);
		if (on_line(line, y, (y - 1 + lines) & 0x1FF))
		{
			list[count++] = uint16_t(n);
			// When more than 96 sprites meet a line, the lowest numbers are kept.
			if (count == NEOGEO_SPRITES_PER_LINE)
				break;
		}
	}
	// at least one zero after the entries, past a full list too
	std::fill(list + count, list + NEOGEO_SPRITES_PER_LINE + 1, uint16_t(0));
}

/* ----- registers and palette RAM ----- */

uint16_t neogeo_video_register_read(neogeo_video_state *v, address_space *space, offs_t offset, uint16_t mem_mask)
{
	if (mem_mask == 0x00FF)
		return v->hooks.unmapped_r != nullptr ? v->hooks.unmapped_r(space, offset, mem_mask) & 0x00FF : 0x00FF;
	switch (offset & 3)
	{
		case 2:
			return v->videoram_modulo;
		case 3:
		{
			// lines 0-255 count 0x100-0x1FF, 256-263 count 0xF8-0xFF
			const int vpos = video_screen_get_vpos(v->screen);
			int count = vpos + 0x100;
			if (count > 0x1FF)
				count = vpos - 8;
			return uint16_t((count << 7) | (v->auto_animation_counter & 7));
		}
		default:
			// Reading does not advance the address; the buffer is refilled by writes to registers
			// 0 and 1.
			return v->videoram_read_buffer;
	}
}

void neogeo_video_register_write(neogeo_video_state *v, address_space *space, offs_t offset, uint16_t data,
                                 uint16_t mem_mask)
{
	if (mem_mask == 0x00FF)
		return;
	// A write to the upper byte alone is repeated in the lower one, so 0x12 arrives as 0x1212.
	if (mem_mask == 0xFF00)
		data = uint16_t((data & 0xFF00) | (data >> 8));
	const neogeo_video_hooks &hooks = v->hooks;
	switch (offset & 7)
	{
		case 0:
			v->videoram_offset = data;
			v->videoram_read_buffer = v->videoram[data];
			break;
		case 1:
		{
			// the increment stays within the lower or the upper 32 K words
			const uint16_t at = v->videoram_offset;
			v->videoram[at] = data;
			// With a modulo of 1, 0x7FFF steps to 0x0000 and 0xFFFF to 0x8000.
			v->videoram_offset = uint16_t(((at + v->videoram_modulo) & 0x7FFF) | (at & 0x8000));
			v->videoram_read_buffer = v->videoram[v->videoram_offset];
			break;
		}
		case 2:
			v->videoram_modulo = data;
			break;
		case 3:
			v->auto_animation_speed = uint8_t(data >> 8);
			v->auto_animation_disabled = uint8_t(data & 0x08);
			if (hooks.set_display_position_interrupt_control != nullptr)
				hooks.set_display_position_interrupt_control(v->machine, data & 0xF0);
			break;
		case 4:
			if (hooks.set_display_counter_high != nullptr)
				hooks.set_display_counter_high(space, data);
			break;
		case 5:
			if (hooks.set_display_counter_low != nullptr)
				hooks.set_display_counter_low(space, data);
			break;
		case 6:
			if (hooks.acknowledge_interrupts != nullptr)
				hooks.acknowledge_interrupts(v->machine, data);
			break;
		default:
			break;
	}
}

uint16_t neogeo_paletteram_read(neogeo_video_state *v, offs_t offset)
{
	return v->palettes[v->palette_bank & 1][offset & (NEOGEO_PALETTE_WORDS - 1)];
}

void neogeo_paletteram_write(neogeo_video_state *v, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	offset &= NEOGEO_PALETTE_WORDS - 1;
	uint16_t &word = v->palettes[v->palette_bank & 1][offset];
	word = merge(word, data, mem_mask);
	// Writes reach only the selected bank, so the pen can be updated at once; selecting the other
	// bank rebuilds all pens.
	v->pens[offset] = neogeo_compute_pen(v, word);
}

/* ----- switches of the system-control register ----- */

void neogeo_set_screen_dark(neogeo_video_state *v, uint8_t value)
{
	if (v->screen_dark == value)
		return;
	v->screen_dark = value;
	neogeo_regenerate_pens(v);
}

void neogeo_set_palette_bank(neogeo_video_state *v, uint8_t bank)
{
	bank &= 1;
	if (v->palette_bank == bank)
		return;
	v->palette_bank = bank;
	neogeo_regenerate_pens(v);
}

void neogeo_set_fixed_layer_source(neogeo_video_state *v, uint8_t value)
{
	v->fixed_layer_source = value;
	// Before video start there is no machine to look regions up in; the start routine fetches the
	// region itself.
	if (v->machine != nullptr)
		take_fix_region(v);
}

/* ----- pens ----- */

uint32_t neogeo_compute_pen(const neogeo_video_state *v, uint16_t word)
{
	const bool bit15 = (word & 0x8000) != 0;
	const double *w = v->screen_dark == 0 ? (bit15 ? v->weights_normal_bit15 : v->weights_normal)
	                                      : (bit15 ? v->weights_dark_bit15 : v->weights_dark);
	// Bits are passed from the heaviest weight (220 ohms) to the lightest (3900 ohms), so each
	// colour's lowest bit comes from bits 12-14. With the normal weights, 0x4F00 sets all five red
	// bits and gives 0xFFFF0000.
	auto channel = [&](int b0, int b1, int b2, int b3, int b4) {
		const double sum = w[0] * ((word >> b0) & 1) + w[1] * ((word >> b1) & 1) + w[2] * ((word >> b2) & 1) +
		                   w[3] * ((word >> b3) & 1) + w[4] * ((word >> b4) & 1);
		return uint32_t(int(sum + 0.5) & 0xFF);
	};
	const uint32_t red = channel(11, 10, 9, 8, 14);
	const uint32_t green = channel(7, 6, 5, 4, 13);
	const uint32_t blue = channel(3, 2, 1, 0, 12);
	return 0xFF000000u | red << 16 | green << 8 | blue;
}

void neogeo_regenerate_pens(neogeo_video_state *v)
{
	const uint16_t *bank = v->palettes[v->palette_bank & 1];
	for (uint32_t i = 0; i < NEOGEO_PALETTE_WORDS; i++)
		v->pens[i] = neogeo_compute_pen(v, bank[i]);
}
