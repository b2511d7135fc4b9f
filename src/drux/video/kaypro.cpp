// kaypro.cpp - the Kaypro screens: the first generation's 80 x 24 text drawn
// straight from video RAM (blinking on the Kaypro II and 4, plain on the
// Omni II), and the second generation's 6845 text with attributes, a
// cursor and an underline line, with the 6845 shadow registers behind
// ports 0x1C, 0x1D and 0x1F.
#include "drux/drivers/kaypro.h"
#include "emu/drawgfx.h"
#include "emu/driver.h"
#include "emu/video.h"
#include "emu/video/mc6845.h"
#include "lib/util/palette.h"

#include <algorithm>
#include <cstring>

namespace {

kaypro_state *state_of(address_space *space) { return kaypro_get_state(space->machine); }

// Masks of the shadow copies of registers 0-15.
const uint8_t register_mask[16] = { 0xff, 0xff, 0xff, 0x0f, 0x7f, 0x1f, 0x7f, 0x7f,
	                                0x03, 0x1f, 0x7f, 0x1f, 0x3f, 0xff, 0x3f, 0xff };

// Foreground and background pens by attribute bits 0-1.
const uint8_t attr_fg[4] = { 1, 0, 2, 0 };
const uint8_t attr_bg[4] = { 0, 1, 0, 2 };

void rebuild_cursor(kaypro_state *s)
{
	const uint8_t start = s->mc6845_reg[10] & 0x1f, end = s->mc6845_reg[11], last = s->mc6845_reg[9];
	for (uint8_t &line : s->mc6845_cursor)
		line = 0;
	if (start > last)
		return;
	enum { range, full, split } shape = start <= end ? range : start == end + 1 ? full : split;
	if (end > last)
		shape = full;
	const int e = end + 1 < 16 ? end + 1 : 16;
	if (shape == range)
	{
		for (int i = start; i < e; i++)
			s->mc6845_cursor[i] = 0xff;
		return;
	}
	for (uint8_t &line : s->mc6845_cursor)
		line = 0xff;
	if (shape == split)
		for (int i = e; i < start && i < 16; i++)
			s->mc6845_cursor[i] = 0;
}

void set_visible_area(running_machine *machine, kaypro_state *s)
{
	const uint16_t r1 = s->mc6845_reg[1], r6 = s->mc6845_reg[6], r9 = s->mc6845_reg[9];
	const uint16_t lines = uint16_t((r9 + 1) * r6 - 1), width = uint16_t(r1 * 8 - 1);
	if (lines > 399 || width > 639 || uint16_t(r1 * r6 - 1) > 0x7ff)
		return;
	// the 6845 may have sized the screen smaller than the area asked for
	running_device *screen = machine->primary_screen;
	if (width >= video_screen_get_width(screen) || lines >= video_screen_get_height(screen))
		return;
	video_screen_set_visarea(screen, 0, width, 0, lines);
}

// The first generation: 80 columns of 7-pixel cells, 24 rows of 10 lines;
// Blink: the glyph's bit 7 follows bit 3 of the frame counter for codes
// 0x80 and up; plain: the code itself, ROM bits 6-0.
template<bool Blink>
uint32_t update_first(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	kaypro_state *s = kaypro_get_state(screen->machine);
	s->framecnt++;
	const bool phase = (s->framecnt & 0x08) != 0;
	for (int r = 0; r < 24; r++)
		for (int l = 0; l < 10; l++)
		{
			const int y = 10 * r + l;
			if (y < cliprect->min_y || y > cliprect->max_y || y >= bitmap->height)
				continue;
			uint16_t *dst = bitmap_addr16(bitmap, y, 0);
			for (int c = 0; c < 80 && 7 * c + 7 <= bitmap->width; c++)
			{
				uint16_t *p = dst + 7 * c;
				if (l >= 8)
				{
					for (int b = 0; b < 7; b++)
						p[b] = 0;
					continue;
				}
				const uint8_t code = s->videoram[r * 128 + c];
				if (Blink)
				{
					const uint8_t glyph = phase ? uint8_t(code | 0x80) : uint8_t(code ^ 0x80);
					const uint8_t b = uint8_t(~s->gfx[(glyph << 3) | l]);
					p[0] = 0;
					for (int k = 0; k < 5; k++)
						p[1 + k] = (b >> (4 - k)) & 1;
					p[6] = 0;
				}
				else
				{
					const uint8_t b = uint8_t(~s->gfx[(code << 3) | l]);
					for (int k = 0; k < 7; k++)
						p[k] = (b >> (6 - k)) & 1;
				}
			}
		}
	return 0;
}

// Each glyph byte as eight 16-bit lanes, all ones where its bit is set (bit
// 7 leftmost), for drawing a cell with two masked stores.
struct lane_table
{
	uint64_t lanes[256][2];
};

constexpr lane_table build_lanes()
{
	lane_table t {};
	for (int v = 0; v < 256; v++)
		for (int b = 0; b < 8; b++)
			if ((v >> (7 - b)) & 1)
				t.lanes[v][b >> 2] |= uint64_t(0xffff) << (16 * (b & 3));
	return t;
}

constexpr lane_table glyph_lanes = build_lanes();

inline void draw_cell(uint16_t *p, uint8_t bits, uint8_t fg, uint8_t bg)
{
	const uint64_t f = fg * 0x0001000100010001ull, b = bg * 0x0001000100010001ull;
	const uint64_t *m = glyph_lanes.lanes[bits];
	const uint64_t words[2] = { (m[0] & f) | (~m[0] & b), (m[1] & f) | (~m[1] & b) };
	std::memcpy(p, words, sizeof(words));
}

void kaypro2x_update_row(running_device *device, bitmap_t *bitmap, const rectangle *cliprect, uint16_t ma, uint8_t ra,
                         uint16_t y, uint8_t x_count, int8_t, void *)
{
	kaypro_state *s = kaypro_get_state(device->machine);
	if (y >= bitmap->height || y < cliprect->min_y || y > cliprect->max_y)
		return;
	uint16_t *dst = bitmap_addr16(bitmap, y, 0);
	bool cursor_on;
	switch (s->cursor_mode)
	{
	case 0: cursor_on = true; break;
	case 1: cursor_on = false; break;
	case 2: cursor_on = (s->framecnt & 0x08) != 0; break;
	default: cursor_on = (s->framecnt & 0x10) != 0; break;
	}
	const bool blink = (s->framecnt & 0x08) != 0;
	// the cursor mask covers lines 0-15; it is absent on the lines below
	const uint8_t cursor_mask = ra < 16 ? s->mc6845_cursor[ra] : 0;
	const uint16_t cursor_at = cursor_on ? s->cursor_address : 0xffff;
	const unsigned line = ra & 0x1f;   // ORed in: stays inside the 4 KB ROM
	const int count = std::min<int>(x_count, bitmap->width / 8);
	for (int i = 0; i < count; i++)
	{
		const uint16_t a = uint16_t((ma + i) & 0x7ff);
		const uint8_t code = s->videoram[a], attr = s->videoram[a + 0x800];
		const uint8_t bg = attr_bg[attr & 3];
		const uint8_t fg = ((attr & 0x04) && blink) ? bg : attr_fg[attr & 3];
		if (ra == 15 && (attr & 0x08))
			draw_cell(dst + 8 * i, 0xff, fg, bg);
		else
			draw_cell(dst + 8 * i, uint8_t(s->gfx[(code << 4) | line] ^ (a == cursor_at ? cursor_mask : 0)), fg, bg);
	}
}

} // anonymous namespace

/* ----- palette, start and the screens ----- */

void kaypro_palette_init(running_machine *machine, const uint8_t *)
{
	static const uint32_t pens[3] = { 0xff000000u, 0xff00dc00u, 0xff006e00u };
	for (int i = 0; i < 3 && i < int(machine->config->total_colors); i++)
		palette_set_entry_color(machine->palette, i, pens[i]);
}

void kaypro_video_start(running_machine *machine)
{
	kaypro_state *s = kaypro_get_state(machine);
	s->crtc = machine_find_device(machine, "crtc");
	s->gfx = memory_region_base(machine, "gfx1");
	s->videoram = memory_region_base(machine, "maincpu") + 0x3000;
}

uint32_t kayproii_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	return update_first<true>(screen, bitmap, cliprect);
}

uint32_t omni2_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	return update_first<false>(screen, bitmap, cliprect);
}

uint32_t kaypro2x_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	kaypro_state *s = kaypro_get_state(screen->machine);
	s->framecnt++;
	s->cursor_mode = uint8_t((s->mc6845_reg[10] >> 5) & 3);
	s->cursor_address = uint16_t((s->mc6845_reg[14] << 8) | s->mc6845_reg[15]);
	mc6845_update(s->crtc, bitmap, cliprect);
	return 0;
}

/* ----- ports ----- */

uint8_t kaypro_videoram_r(address_space *space, offs_t offset) { return state_of(space)->videoram[offset & 0xfff]; }

void kaypro_videoram_w(address_space *space, offs_t offset, uint8_t data)
{
	state_of(space)->videoram[offset & 0xfff] = data;
}

uint8_t kaypro2x_status_r(address_space *space, offs_t) { return mc6845_register_r(state_of(space)->crtc, 0) | 0x80; }

void kaypro2x_index_w(address_space *space, offs_t, uint8_t data)
{
	kaypro_state *s = state_of(space);
	s->mc6845_ind = data & 0x1f;
	mc6845_address_w(s->crtc, 0, data);
}

void kaypro2x_register_w(address_space *space, offs_t, uint8_t data)
{
	kaypro_state *s = state_of(space);
	const uint8_t k = s->mc6845_ind;
	s->mc6845_reg[k] = k < 16 ? uint8_t(data & register_mask[k]) : data;
	mc6845_register_w(s->crtc, 0, data);
	if (k == 1 || k == 6 || k == 9)
		set_visible_area(space->machine, s);
	if (k == 9 || k == 10 || k == 11)
		rebuild_cursor(s);
	if (k == 18 || k == 19)
		s->mc6845_video_address = uint16_t(((s->mc6845_reg[18] & 0x3f) << 8) | s->mc6845_reg[19]);
}

// The address spans 14 bits over 4 KB of RAM: it wraps within the RAM.
uint8_t kaypro2x_videoram_r(address_space *space, offs_t)
{
	kaypro_state *s = state_of(space);
	return s->videoram[s->mc6845_video_address & 0xfff];
}

void kaypro2x_videoram_w(address_space *space, offs_t, uint8_t data)
{
	kaypro_state *s = state_of(space);
	s->videoram[s->mc6845_video_address & 0xfff] = data;
}

/* ----- character layouts ----- */

static const gfx_layout kayproii_charlayout = {
	8, 8, 256, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 }, { 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8 }, 8 * 8,
};

static const gfx_layout kaypro2x_charlayout = {
	8,
	16,
	256,
	1,
	{ 0 },
	{ 0, 1, 2, 3, 4, 5, 6, 7 },
	{ 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8, 8 * 8, 9 * 8, 10 * 8, 11 * 8, 12 * 8, 13 * 8, 14 * 8,
	  15 * 8 },
	8 * 16,
};

const gfx_decode_entry kayproii_gfxdecode[] = { { "gfx1", 0, &kayproii_charlayout, 0, 1, 0, 0 },
	                                            { nullptr, 0, nullptr, 0, 0, 0, 0 } };
const gfx_decode_entry kaypro2x_gfxdecode[] = { { "gfx1", 0, &kaypro2x_charlayout, 0, 1, 0, 0 },
	                                            { nullptr, 0, nullptr, 0, 0, 0, 0 } };

// The 6845 times 7-pixel columns; the row routine draws 8-pixel cells.
const mc6845_interface kaypro2x_crtc = {
	"screen", 7, nullptr, kaypro2x_update_row, nullptr, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, nullptr
};
