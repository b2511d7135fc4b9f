// bbc.cpp - the BBC Micro's video: the 6845 clocked one character at a time
// from the screen update, the video ULA's palette and pixel shifter, and
// the teletext generator of mode 7.
#include "drux/drivers/bbc.h"

#include "drux/video/crtc6845g.h"
#include "emu/emupal.h"
#include "emu/video.h"
#include "emu/video/saa5050.h"

#include <cstring>

namespace {

// One machine at a time: the 6845 and teletext callbacks carry no context.
bbc_state *s_video = nullptr;

// Limit on 6845 clocks in one update, counted across both of its loops, so that register values
// which never start or never end a vertical sync cannot hang the emulator.
const int kMaxClocks = 60000;

// Draws a run only when it fits the row whole, but x moves on regardless. A line can therefore
// start off the left edge: from -96, six 16-wide characters bring x to 0.
void draw_run(bbc_state *s, int width, int pen)
{
	if (s->row != nullptr && s->x >= 0 && s->x + width <= BBC_SCREEN_WIDTH)
		for (int i = 0; i < width; i++)
			s->row[s->x + i] = uint16_t(pen);
	s->x += width;
}

// A line above or below the bitmap gets a null row, which draw_run skips while still counting x.
void set_row(bbc_state *s)
{
	if (s->line >= 0 && s->line < BBC_SCREEN_HEIGHT && s->bitmap != nullptr && s->line < s->bitmap->height)
		s->row = bitmap_addr16(s->bitmap, s->line, 0);
	else
		s->row = nullptr;
	s->x = s->hstart;
}

// display_active depends on both the row address and display enable, so this callback and
// crtc_display_enable each recompute it. Rows 8 and up are blank in the bitmap modes.
void crtc_ra(int, int ra)
{
	bbc_state *s = s_video;
	s->ra = ra;
	s->display_active = s->de && ra < 8;
}

void crtc_hsync(running_machine *, int, int state)
{
	bbc_state *s = s_video;
	// Only the end of the sync pulse moves to the next line.
	if (s->hsync && !state)
	{
		s->line++;
		set_row(s);
	}
	s->hsync = state;
}

void crtc_vsync(running_machine *, int, int state)
{
	bbc_state *s = s_video;
	if (s->vsync && !state)
	{
		s->line = s->vstart;
		set_row(s);
		teletext_field_start();
	}
	s->vsync = state;
}

void crtc_display_enable(int, int state)
{
	bbc_state *s = s_video;
	s->de = state;
	s->display_active = state && s->ra < 8;
	// Character codes use seven bits, so draw_teletext latches this flag in bit 7 beside the
	// character.
	s->teletext_de = state ? 0x80 : 0;
}

void crtc_cursor_state(int, int value)
{
	bbc_state *s = s_video;
	// Bit 1 starts the cursor's count and bit 0 makes it visible. At the idle cursor_xor of 7
	// colours show normally; at 0 they are inverted, black (7) becoming white (0).
	if ((value & 2) && s->cursor_width > 0)
	{
		s->cursor_active = 1;
		s->cursor_count = s->cursor_width;
		if (value & 1)
			s->cursor_xor = 0;
	}
}

const global_crtc_interface bbc_crtc =
{
	nullptr, crtc_ra, crtc_hsync, crtc_vsync, crtc_display_enable, nullptr, crtc_cursor_state
};

void teletext_dot(void *context, int, int colour)
{
	bbc_state *s = static_cast<bbc_state *>(context);
	draw_run(s, s->pixel_width, colour ^ s->cursor_xor);
}

const teletext_interface bbc_teletext = { teletext_dot };

void draw_bitmap(bbc_state *s)
{
	if (s->display_active)
	{
		const int ma = global_crtc_memory_address() & 0x3fff;
		const uint32_t address = s->screen_tables[s->screen_table][ma] | (s->ra & 7);
		unsigned b = s->screen_base[address & 0xffff];
		for (int i = 0; i < s->pixels_per_byte; i++)
		{
			// gather packs bits 7, 5, 3 and 1 of the byte into a palette index, and each left
			// shift brings up the next pixel. A byte of 0x80 gives index 8, then 0.
			draw_run(s, s->pixel_width, s->palette[s->gather[b & 0xff]] ^ s->cursor_xor);
			b = (b << 1) | 1;
		}
	}
	else
		draw_run(s, s->char_width, s->cursor_xor);
}

void draw_teletext(bbc_state *s)
{
	// The generator runs one character behind the fetch: it gets the latched prev_char first, and
	// only then is the next byte read. Bit 7 carries the display enable that was current when that
	// byte was fetched.
	teletext_lose_w(0, (s->prev_char >> 7) & 1);
	teletext_char_clock(s);
	teletext_data_w(0, uint8_t((s->prev_char & 0x7f) + (s->de ? 0 : 0x40)));
	const int ma = global_crtc_memory_address() & 0x3fff;
	if (ma & 0x2000)
		s->prev_char = uint8_t((s->screen_base[s->screen_tables[s->screen_table][ma] & 0xffff] & 0x7f) | s->teletext_de);
	else
		s->prev_char = 0;
}

void video_start_common(running_machine *machine)
{
	bbc_state *s = bbc_get_state(machine);
	s_video = s;
	for (int b = 0; b < 256; b++)
		s->gather[b] = uint8_t(((b >> 4) & 8) | ((b >> 3) & 4) | ((b >> 2) & 2) | ((b >> 1) & 1));
	crtc6845_global_config(&bbc_crtc);
	teletext_set_callback(&bbc_teletext);
	s->screen_base = s->ram;
	// From here to vstart the values equal those bbc_videoULA_w sets for a control byte of 0.
	s->teletext = 0;
	s->palette = s->palette_other;
	s->pixels_per_byte = 2;
	s->pixel_width = 8;
	s->char_width = 16;
	s->hstart = -96;
	s->vstart = -11;
	s->cursor_xor = 7;
	s->line = -1;
}

} // anonymous namespace

/* ----- screen address tables ----- */

void bbc_setscreenstart(bbc_state *state, int ram32k)
{
	static const int wrap[4] = { 8, 4, 10, 5 };   // by C0 + 2 C1, in 2K units
	for (int t = 0; t < 4; t++)
		for (int ma = 0; ma < 0x4000; ma++)
		{
			int page = (ma >> 8) & 15;
			// Addresses with bit 12 set wrap back by the selected screen size, modulo 32K. With
			// table 3, ma 0x1000 has page 0, which becomes (0 - 5) & 15 = 11, or address 0x5800.
			if (ma & 0x1000)
				page = (page - wrap[t]) & 15;
			int address;
			if (!(ma & 0x2000))
				address = page * 2048 + (ma & 0xff) * 8;
			else
				address = 0x3c00 + (ma & 0x3ff) + ((page & 8) ? 0x4000 : 0);
			if (!ram32k)
				address &= 0x3fff;
			state->screen_tables[t][ma] = uint16_t(address);
		}
}

void bbc_select_screen_table(bbc_state *state, int c0, int c1)
{
	state->screen_table = (c0 & 1) | ((c1 & 1) << 1);
}

void bbc_set_shadow_display(bbc_state *state, int shadow)
{
	// Table entries stay below 0x8000, so the display reads wholly from one 32K half of RAM or the
	// other.
	state->screen_base = state->ram + (shadow ? 0x8000 : 0);
}

/* ----- registers ----- */

uint8_t bbc_6845_r(address_space *, offs_t offset)
{
	return (offset & 1) ? uint8_t(global_crtc_register_r(0)) : 0;
}

void bbc_6845_w(address_space *, offs_t offset, uint8_t data)
{
	if (offset & 1)
		global_crtc_register_w(0, data);
	else
		global_crtc_index_w(0, data);
}

void bbc_videoULA_w(address_space *space, offs_t offset, uint8_t data)
{
	bbc_state *s = bbc_get_state(space->machine);
	running_device *screen = s->screen;
	if (screen != nullptr)
	{
		// Draw the lines above the beam first, so they keep the palette and mode in force before
		// this write.
		const int vpos = video_screen_get_vpos(screen);
		video_screen_update_partial(screen, vpos > 0 ? vpos - 1 : 0);
	}
	logerror("setting videoULA %.4x to:%.4x   at :%d \n", data, offset, s->line);
	if (offset & 1)
	{
		const int l = data >> 4, v = data & 15;
		// The two tables differ only for the flashing colours 8-15. After the idle XOR with 7, a v
		// of 9 shows pen 9 from palette_flash and pen 14, its complement, from palette_other.
		s->palette_flash[l] = v ^ 7;
		s->palette_other[l] = v <= 7 ? (v ^ 7) : v;
		return;
	}
	static const int cursor_widths[8] = { 0, 0, 1, 2, 1, 0, 2, 4 };
	s->ula_control = data;
	s->cursor_width = cursor_widths[(data >> 5) & 7];
	s->palette = (data & 1) ? s->palette_flash : s->palette_other;
	if (data & 2)
	{
		s->char_width = 18;
		s->pixel_width = 3;
		s->pixels_per_byte = 6;
		s->hstart = -154;
		s->vstart = 0;
		s->teletext = 1;
	}
	else
	{
		// In every combination pixels_per_byte times pixel_width equals char_width, so blanked and
		// displayed characters advance x equally. Rate 1 gives 4 x 4 = 16, or 2 x 4 = 8 with bit 4
		// set.
		static const int ppb_low[4] = { 2, 4, 8, 16 }, ppb_high[4] = { 1, 2, 4, 8 }, widths[4] = { 8, 4, 2, 1 };
		const int rate = (data >> 2) & 3;
		s->pixels_per_byte = (data & 0x10) ? ppb_high[rate] : ppb_low[rate];
		s->pixel_width = widths[rate];
		s->char_width = (data & 0x10) ? 8 : 16;
		s->hstart = -96;
		s->vstart = -11;
		s->teletext = 0;
	}
}

/* ----- palette, start and update ----- */

void bbc_palette_init(running_machine *machine, const uint8_t *)
{
	// Each set bit of the pen removes a primary: bit 0 red, bit 1 green, bit 2 blue. Pen 7 is thus
	// black, matching the idle cursor_xor and the update's fill.
	static const uint32_t colours[8] = { 0xffffff, 0x00ffff, 0xff00ff, 0x0000ff, 0xffff00, 0x00ff00, 0xff0000, 0x000000 };
	for (int pen = 0; pen < 8; pen++)
		palette_set_entry_color(machine->palette, uint32_t(pen), 0xff000000u | colours[pen]);
	// the flashing colours (8-15): each table's pen shows one of the pair
	for (int pen = 8; pen < 16; pen++)
		palette_set_entry_color(machine->palette, uint32_t(pen), 0xff000000u | colours[pen & 7]);
}

void bbca_video_start(running_machine *machine)
{
	video_start_common(machine);
	bbc_setscreenstart(bbc_get_state(machine), 0);
}

void bbcb_video_start(running_machine *machine)
{
	// the model B builds its tables at every reset, for its RAM size
	video_start_common(machine);
}

void bbcbp_video_start(running_machine *machine)
{
	video_start_common(machine);
	bbc_setscreenstart(bbc_get_state(machine), 1);
}

void bbcm_video_start(running_machine *machine)
{
	video_start_common(machine);
	bbc_setscreenstart(bbc_get_state(machine), 1);
}

// Every call clocks the 6845 through to the next vertical sync whatever the cliprect, so a partial
// update draws just its own band of lines.
uint32_t bbc_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	bbc_state *s = bbc_get_state(screen->machine);
	s_video = s;
	s->bitmap = bitmap;
	s->row = nullptr;
	// what the beam does not reach this frame (the line the next vertical
	// sync cuts short) is blank, not the last frame's pixels
	bitmap_fill_rect(bitmap, cliprect, 7);
	int clocks = 0;
	// The previous call stopped inside vertical sync; running to its end lets crtc_vsync reset the
	// line counter before drawing starts.
	while (s->vsync && clocks < kMaxClocks)
	{
		global_crtc_clock(screen->machine);
		clocks++;
	}
	while (clocks < kMaxClocks)
	{
		if (s->line >= cliprect->min_y && s->line <= cliprect->max_y)
		{
			if (s->teletext)
				draw_teletext(s);
			else
				draw_bitmap(s);
		}
		// Counted on undrawn lines too, and before the clock, so a cursor of width 1 started by
		// the last clock covers exactly one character.
		if (s->cursor_active && --s->cursor_count <= 0)
		{
			s->cursor_active = 0;
			s->cursor_xor = 7;
		}
		global_crtc_clock(screen->machine);
		clocks++;
		if (s->vsync)
			break;
	}
	// The bitmap belongs to the caller; with the pointer cleared, set_row yields a null row until
	// the next update.
	s->bitmap = nullptr;
	s->row = nullptr;
	return 0;
}
