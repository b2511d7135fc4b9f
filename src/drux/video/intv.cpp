// intv.cpp - the STIC: a background of 20 x 12 cards in the
// foreground/background or the colour-stack mode, eight moving objects with
// size, flip, priority and collisions, rendered once a frame into the
// generic bitmap (pen 2c + 1 for code c; code bit 4 marks a background
// foreground pixel).
#include "drux/drivers/intv.h"

#include "emu/cpuintrf.h"
#include "emu/emupal.h"
#include "emu/machine.h"
#include "emu/romload.h"
#include "emu/video/generic.h"

#include <cstring>

namespace {

// Fields are unpacked once, on the register write, so drawing needs no bit tests. ysize_bit8 and
// ysize_bit9 form a 2-bit power of two for line height, and yres doubles the number of card rows.
// collision holds one frame's result only.
struct intv_sprite_type
{
	int visible, xpos, ypos, interacts, collision, doublex, ysize_bit8, ysize_bit9, xflip, yflip, behind, grom, card,
	    color, yres;
};

struct stic_state
{
	intv_sprite_type intv_sprite[8];
	// Hits gathered over frames: each drawn refresh ORs its result in, reading leaves it alone,
	// and a CPU write replaces it.
	int collision_register[8];
	// Set by a write to 0x20 and consumed by the next refresh, so the program must write it again
	// for every frame it wants drawn.
	int display_enable;
	int color_stack_mode;
	int color_stack[4];
	int border_color;
	int horizontal_delay, vertical_delay;
	int left_edge_blank, top_edge_blank;
	// Indexed by object, column and line. A column is two bitmap pixels wide and a line is one
	// bitmap row. 16 by 128 is the largest object, doublex with the greatest height.
	uint8_t sprite_buffers[8][16][128];
};

stic_state stic;

// Height in bitmap rows. Both size bits set give 8 * 8 = 64, and yres makes it 128, which exactly
// fills the last dimension of sprite_buffers.
int sprite_lines(const intv_sprite_type &s)
{
	static const int scale[4] = { 1, 2, 4, 8 };
	const int lines = 8 * scale[s.ysize_bit8 | s.ysize_bit9 << 1];
	return s.yres ? lines * 2 : lines;
}

// Counts how many bitmap rows each card row is repeated for. yres is left out on purpose: it adds
// eight more card rows rather than stretching the first eight, so sprite_lines divided by this is
// 8 or 16.
int sprite_scale(const intv_sprite_type &s)
{
	static const int scale[4] = { 1, 2, 4, 8 };
	return scale[s.ysize_bit8 | s.ysize_bit9 << 1];
}

inline uint8_t grom_byte(const uint16_t *region, int row) { return uint8_t(region[0x3000 + (row & 0x7ff)]); }

// The odd pens carry the low four bits of the code as their colour. Code 0x13 becomes pen 39,
// which intv_palette_init sets to colour 3, so bit 4 can mark foreground without changing what is
// seen.
inline uint16_t pen(int code) { return uint16_t(2 * code + 1); }

// Both corners are inclusive and nothing is clipped, so callers must stay inside the bitmap.
void fill(bitmap_t *bitmap, int x0, int y0, int x1, int y1, int code)
{
	const uint16_t p = pen(code);
	for (int y = y0; y <= y1; y++)
	{
		uint16_t *row = bitmap_addr16(bitmap, y, 0);
		for (int x = x0; x <= x1; x++)
			row[x] = p;
	}
}

void draw_card(bitmap_t *bitmap, const uint16_t *region, bool gram, int card, int x, int y, int fg, int bg)
{
	for (int r = 0; r < 8; r++)
	{
		const uint8_t data = gram ? intv_gram[(card * 8 + r) & 0x1ff] : grom_byte(region, card * 8 + r);
		intv_draw_card_row(bitmap, data, x, y + 2 * r, fg, bg);
	}
}

void draw_background(bitmap_t *bitmap, const uint16_t *region)
{
	// The stack position restarts at 0 for each frame and then carries from card to card, so the
	// cards must be visited in order.
	int s = 0;
	for (int i = 0; i < 240; i++)
	{
		const int x = 16 * (i % 20), y = 16 * (i / 20);
		const int w = intv_ram16[i];
		if (!stic.color_stack_mode)
		{
			const int fg = (w & 7) | 0x10;
			// The background colour is scattered over the word: bits 9, 10, 13 and 12 become bits
			// 0 to 3. A word with bits 9 and 13 set gives 1 + 4 = 5.
			const int bg = ((w >> 9) & 1) | ((w >> 10) & 1) << 1 | ((w >> 13) & 1) << 2 | ((w >> 12) & 1) << 3;
			draw_card(bitmap, region, (w & 0x800) != 0, (w >> 3) & 0x3f, x, y, fg, bg);
		}
		else if ((w & 0x1800) == 0x1000)
		{
			// Four 8 x 8 squares with a 3-bit colour each. Bit 13 is part of the last colour here,
			// so these cards do not advance the stack.
			const int q[4] = { w & 7, (w >> 3) & 7, (w >> 6) & 7, ((w >> 9) & 1) | ((w >> 10) & 1) << 1 | ((w >> 13) & 1) << 2 };
			for (int k = 0; k < 4; k++)
			{
				// Colour 7 shows the current stack colour and lacks bit 4, so objects treat that
				// square as background; the other seven count as foreground.
				const int code = q[k] == 7 ? stic.color_stack[s] : (q[k] | 0x10);
				const int qx = x + 8 * (k & 1), qy = y + 8 * (k >> 1);
				fill(bitmap, qx, qy, qx + 7, qy + 7, code);
			}
		}
		else
		{
			if (w & 0x2000)
				s = (s + 1) & 3;
			// Bit 12 can be set here only together with bit 11, since bit 12 alone took the
			// squares branch. Foreground colours 8 to 15 therefore occur with GRAM cards only.
			const int fg = (w & 7) | ((w >> 12) & 1) << 3 | 0x10;
			const bool gram = (w & 0x800) != 0;
			draw_card(bitmap, region, gram, gram ? (w >> 3) & 0x3f : (w >> 3) & 0xff, x, y, fg, stic.color_stack[s]);
		}
	}
}

void build_sprite_buffers(const uint16_t *region)
{
	std::memset(stic.sprite_buffers, 0, sizeof(stic.sprite_buffers));
	for (int m = 0; m < 8; m++)
	{
		const intv_sprite_type &s = stic.intv_sprite[m];
		const int scale = sprite_scale(s), lines = sprite_lines(s), width = s.doublex ? 16 : 8;
		const int base = s.grom ? s.card * 8 : (s.card & 0x3f) * 8;
		for (int k = 0; k < lines; k++)
		{
			const int row = base + k / scale;
			// With yres, GRAM card 63 starts at row 504 and runs to 519. Rows past 511 give solid
			// 0xff instead of an index beyond the 512 bytes.
			const uint8_t data = s.grom ? grom_byte(region, row) : row > 511 ? 0xff : intv_gram[row];
			const int brow = s.yflip ? lines - 1 - k : k;
			for (int i = 0; i < 8; i++)
			{
				if (!(data & (0x80 >> i)))
					continue;
				for (int d = 0; d < (s.doublex ? 2 : 1); d++)
				{
					// A doubled bit i fills columns 2i and 2i + 1. The flip mirrors over the final
					// width, so bit 0 of a doubled object lands in columns 15 and 14.
					int c = s.doublex ? 2 * i + d : i;
					if (s.xflip)
						c = width - 1 - c;
					stic.sprite_buffers[m][c][brow] = 1;
				}
			}
		}
	}
}

void draw_sprites(bitmap_t *bitmap)
{
	// Going from 7 down to 0 leaves object 0 on top. The background must already be in the bitmap,
	// because the foreground mark is read back from its pens.
	for (int m = 7; m >= 0; m--)
	{
		intv_sprite_type &s = stic.intv_sprite[m];
		// An invisible object that interacts is still traced, as its collisions count; an x
		// position of 0 switches the object off altogether.
		if (s.xpos == 0 || (!s.interacts && !s.visible))
			continue;
		const int sx = 2 * s.xpos - 16, sy = 2 * s.ypos - 16;
		const int lines = sprite_lines(s), width = s.doublex ? 16 : 8;
		const int left = stic.vertical_delay ? 8 : 0, top = stic.horizontal_delay ? 16 : 0;
		bool edge = false, background = false;
		for (int l = 0; l < width; l++)
			for (int k = 0; k < lines; k++)
			{
				if (!stic.sprite_buffers[m][l][k])
					continue;
				const int px = sx + 2 * l, py = sy + k;
				if (px < left || px > 317 || py < top || py > 191)
				{
					edge = true;
					continue;
				}
				uint16_t *at = bitmap_addr16(bitmap, py, px);
				// Undoes pen(): pen 39 gives code 19, or 0x13, whose bit 4 says a foreground pixel
				// lies here.
				const int f = ((*at - 1) >> 1) & 0x10;
				if (f)
				{
					background = true;
					if (s.behind)
						continue;
				}
				// The foreground bit is kept in the new pen, so an object drawn later over this
				// pixel still finds the foreground beneath it.
				if (s.visible)
					at[0] = at[1] = pen(f | s.color);
			}
		if (s.interacts)
		{
			if (background)
				s.collision |= 0x100;
			if (edge)
				s.collision |= 0x200;
		}
	}
}

// Compares the two buffers only where their rectangles overlap, in buffer columns and bitmap rows.
// Objects 8 wide at x positions 20 and 26 span 12-19 and 18-25, so columns 18 and 19 are tested.
bool sprites_touch(int a, int b)
{
	const intv_sprite_type &sa = stic.intv_sprite[a], &sb = stic.intv_sprite[b];
	const int ax = sa.xpos - 8, aw = sa.doublex ? 16 : 8, ay = 2 * sa.ypos - 16, ah = sprite_lines(sa);
	const int bx = sb.xpos - 8, bw = sb.doublex ? 16 : 8, by = 2 * sb.ypos - 16, bh = sprite_lines(sb);
	const int x0 = ax > bx ? ax : bx, x1 = ax + aw < bx + bw ? ax + aw : bx + bw;
	const int y0 = ay > by ? ay : by, y1 = ay + ah < by + bh ? ay + ah : by + bh;
	for (int x = x0; x < x1; x++)
		for (int y = y0; y < y1; y++)
			if (stic.sprite_buffers[a][x - ax][y - ay] && stic.sprite_buffers[b][x - bx][y - by])
				return true;
	return false;
}

// Each pair is tested once and marks both objects. Visibility does not matter, but the buffers
// must have been built for this frame.
void sprite_collisions()
{
	for (int a = 0; a < 7; a++)
		for (int b = a + 1; b < 8; b++)
		{
			intv_sprite_type &sa = stic.intv_sprite[a], &sb = stic.intv_sprite[b];
			if (sa.xpos == 0 || sb.xpos == 0 || !sa.interacts || !sb.interacts)
				continue;
			if (sprites_touch(a, b))
			{
				sa.collision |= 1 << b;
				sb.collision |= 1 << a;
			}
		}
}

} // namespace

void intv_stic_reset_state() { std::memset(&stic, 0, sizeof(stic)); }

uint16_t intv_stic_r(address_space *, offs_t offset, uint16_t)
{
	if (offset >= 0x18 && offset <= 0x1f)
		return uint16_t(stic.collision_register[offset & 7]);
	// Even a read has an effect at 0x21: it selects the colour-stack mode, while a write there
	// selects foreground/background.
	if (offset == 0x21)
		stic.color_stack_mode = 1;
	return 0;
}

void intv_stic_w(address_space *space, offs_t offset, uint16_t data, uint16_t)
{
	if (offset < 0x08)
	{
		intv_sprite_type &s = stic.intv_sprite[offset];
		s.xpos = data & 0xff;
		s.interacts = (data >> 8) & 1;
		s.visible = (data >> 9) & 1;
		s.doublex = (data >> 10) & 1;
	}
	else if (offset < 0x10)
	{
		intv_sprite_type &s = stic.intv_sprite[offset & 7];
		s.ypos = data & 0x7f;
		s.yres = (data >> 7) & 1;
		s.ysize_bit8 = (data >> 8) & 1;
		s.ysize_bit9 = (data >> 9) & 1;
		s.xflip = (data >> 10) & 1;
		s.yflip = (data >> 11) & 1;
	}
	else if (offset < 0x18)
	{
		intv_sprite_type &s = stic.intv_sprite[offset & 7];
		s.color = (data & 7) | ((data >> 12) & 1) << 3;
		s.card = (data >> 3) & 0xff;
		s.grom = (data & 0x800) == 0;
		s.behind = (data >> 13) & 1;
	}
	else if (offset < 0x20)
		stic.collision_register[offset & 7] = data & 0x3ff & ~(1 << (offset & 7));
	else if (offset == 0x20)
		stic.display_enable = 1;
	else if (offset == 0x21)
		stic.color_stack_mode = 0;
	else if (offset >= 0x28 && offset <= 0x2b)
	{
		stic.color_stack[offset & 3] = data & 0x0f;
		logerror("Setting color_stack[%x] = %x (%x)\n", unsigned(offset & 3), unsigned(data & 0x0f),
		         unsigned(device_get_info_int(space->machine->firstcpu, CPUINFO_REGISTER + REG_GENPC)));
	}
	else if (offset == 0x2c)
		stic.border_color = data & 0x0f;
	else if (offset == 0x30)
		stic.horizontal_delay = data & 7;
	else if (offset == 0x31)
		stic.vertical_delay = data & 7;
	else if (offset == 0x32)
	{
		stic.left_edge_blank = data & 1;
		stic.top_edge_blank = (data >> 1) & 1;
	}
}

// Doubles a card row to 16 pixels by 2 rows, which is why draw_card moves down two rows for each
// byte.
void intv_draw_card_row(bitmap_t *bitmap, uint8_t data, int x, int y, int fg, int bg)
{
	uint16_t *row0 = bitmap_addr16(bitmap, y, x), *row1 = bitmap_addr16(bitmap, y + 1, x);
	for (int i = 0; i < 8; i++)
	{
		const uint16_t p = pen((data & (0x80 >> i)) ? fg : bg);
		row0[2 * i] = row0[2 * i + 1] = row1[2 * i] = row1[2 * i + 1] = p;
	}
}

void intv_stic_screenrefresh(running_machine *machine)
{
	bitmap_t *bitmap = machine->generic.tmpbitmap;
	if (!stic.display_enable)
	{
		fill(bitmap, 0, 0, INTV_WIDTH - 1, INTV_HEIGHT - 1, stic.border_color);
		return;
	}
	stic.display_enable = 0;
	const uint16_t *region = reinterpret_cast<const uint16_t *>(memory_region_base(machine, "maincpu"));
	draw_background(bitmap, region);
	build_sprite_buffers(region);
	// The drawing and pair tests only OR bits in, so last frame's result must go first.
	for (intv_sprite_type &s : stic.intv_sprite)
		s.collision = 0;
	draw_sprites(bitmap);
	sprite_collisions();
	for (int k = 0; k < 8; k++)
		stic.collision_register[k] |= stic.intv_sprite[k].collision;
	// The edges are painted last so that they cover cards and objects. A delay of 3 leaves 2 * (8
	// - 3) = 10 columns, 0 to 9.
	if (stic.left_edge_blank)
		fill(bitmap, 0, 0, 2 * (8 - stic.horizontal_delay) - 1, INTV_HEIGHT - 1, stic.border_color);
	if (stic.top_edge_blank)
		fill(bitmap, 0, 0, INTV_WIDTH - 1, 2 * (8 - stic.vertical_delay) - 1, stic.border_color);
}

/* ----- palette ----- */

static const uint8_t intv_colors[16][3] = {
	{ 0x00, 0x00, 0x00 }, { 0x00, 0x2d, 0xff }, { 0xff, 0x3d, 0x10 }, { 0xc9, 0xcf, 0xab },
	{ 0x38, 0x6b, 0x3f }, { 0x00, 0xa7, 0x56 }, { 0xfa, 0xea, 0x50 }, { 0xff, 0xfc, 0xff },
	{ 0xbd, 0xac, 0xc8 }, { 0x24, 0xb8, 0xff }, { 0xff, 0xb4, 0x1f }, { 0x54, 0x6e, 0x00 },
	{ 0xff, 0x4e, 0x57 }, { 0xa4, 0x96, 0xff }, { 0x75, 0xcc, 0x80 }, { 0xb5, 0x1a, 0x58 },
};

void intv_palette_init(running_machine *machine, const uint8_t *)
{
	colortable_t *table = colortable_alloc(machine, 32);
	machine->colortable = table;
	for (int c = 0; c < 32; c++)
		colortable_palette_set_color(table, uint32_t(c),
		                             0xff000000u | uint32_t(intv_colors[c & 15][0]) << 16 | uint32_t(intv_colors[c & 15][1]) << 8 | intv_colors[c & 15][2]);
	// An entry number is 32b + 2j, plus 1 for the foreground: the even pen takes b and the odd one
	// j, each kept within its own half of the 32 colours.
	for (int b = 0; b < 32; b++)
		for (int j = 0; j < 16; j++)
		{
			colortable_entry_set_value(table, uint32_t(32 * b + 2 * j), uint16_t(b < 16 ? b : b - 16));
			colortable_entry_set_value(table, uint32_t(32 * b + 2 * j + 1), uint16_t(b < 16 ? j : 16 + j));
		}
}

void intv_video_start(running_machine *machine) { video_start_generic_tmpbitmap(machine); }
