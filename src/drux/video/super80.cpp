// super80.cpp - the Super-80's screens: 16 rows of 32 characters from main
// RAM in monochrome or (8R0) colour, and the VDUEB's MC6845 rows from its
// own video and colour RAM with the character ROM, the PCG and the cursor.
#include "drux/drivers/super80.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/inptport.h"
#include "emu/output.h"
#include "emu/video.h"
#include "emu/video/mc6845.h"
#include "lib/util/palette.h"

#include <algorithm>

namespace {

// The memory and port handlers are handed only an address space; this leads from it to the driver
// state.
super80_state *state_of(address_space *space) { return super80_get_state(space->machine); }

// Byte index of scan line n (0-9) of a 16-byte character.
inline int line_byte(int n) { return (n & 7) * 2 + (n >> 3); }

// How a character code picks its glyph: 64 glyphs with the top two bits ignored, 128 with bit 7
// inverting, 256 plain, or the colour board with a choice of two sets.
enum class text_kind { plain64, inverse128, full256, colour };

// Draws the whole text screen for one frame. Kind is a template argument, so the choice of glyph
// rule is fixed at compile time instead of being tested for each character.
template<text_kind Kind>
uint32_t update_text(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	running_machine *machine = screen->machine;
	super80_state *s = super80_get_state(machine);
	output_store_value("cass_led", (s->port_f0 >> 5) & 1);
	const uint32_t config = input_port_read(machine, "CONFIG");
	// The screen goes blank only when CONFIG bit 2 is set and port F0 bit 2 is clear. With the
	// CONFIG bit clear the port bit has no effect.
	const bool screen_on = (s->port_f0 & 0x04) || !(config & 0x04);
	address_space *space = device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM);
	const uint8_t *chargen = s->chargen;
	// CONFIG bit 6 turns colour off; bit 5 then picks the foreground, pen 15 or pen 5.
	// video_eof_super80m loads super80_palette_a for both settings, where these pens are white and
	// green.
	const bool colour_mode = Kind == text_kind::colour && !(config & 0x40);
	const uint16_t mono_fore = (config & 0x60) == 0x60 ? 15 : 5;
	// The character set depends on whether CONFIG bit 4 and charset_sel agree, so flipping the
	// CONFIG bit exchanges the two sets for the same charset_sel.
	const bool swapped = Kind == text_kind::colour && ((config >> 4) & 1) == s->charset_sel;
	const int max_y = std::min(cliprect->max_y, std::min(159, bitmap->height - 1));
	const int max_x = std::min(255, bitmap->width - 1);
	for (int y = std::max(0, cliprect->min_y); y <= max_y; y++)
	{
		const int row = y / 10, n = y % 10, lb = line_byte(n);
		uint16_t *dst = bitmap_addr16(bitmap, y, 0);
		for (int c = 0; c < 32 && 8 * c <= max_x; c++)
		{
			// The 16-bit cast wraps the address within the CPU's 64K space.
			const uint16_t address = uint16_t(s->screen_base + 32 * row + c);
			// A blanked screen still runs the whole loop, with every code replaced by a space, so
			// that old pixels are overwritten.
			const uint8_t k = screen_on ? memory_read_byte_8le(space, address) : 0x20;
			uint8_t glyph;
			switch (Kind)
			{
				// Codes 64 apart look the same: 0x41 and 0x01 both read from offset 0x10.
				case text_kind::plain64: glyph = chargen[((k & 0x3f) << 4) + lb]; break;
				case text_kind::inverse128:
					glyph = chargen[((k & 0x7f) << 4) + lb];
					if (k & 0x80)
						glyph = uint8_t(~glyph);
					break;
				case text_kind::full256: glyph = chargen[(k << 4) + lb]; break;
				default:
					if (swapped)
					{
						// The second set follows the first, whose 256 glyphs of 16 bytes fill
						// 0x1000. It has 128 glyphs, so bit 7 is free to mean inverse.
						glyph = chargen[0x1000 + ((k & 0x7f) << 4) + lb];
						if (k & 0x80)
							glyph = uint8_t(~glyph);
					}
					else
						glyph = chargen[(k << 4) + lb];
					break;
			}
			uint16_t fore = 1, back = 0;
			if (Kind == text_kind::colour)
			{
				fore = mono_fore;
				back = 0;
				if (colour_mode)
				{
					const uint16_t row_base = uint16_t(s->screen_base + 32 * row);
					// The colour bytes lie in the top 512 bytes of memory, one for each of the 32
					// x 16 cells. The OR keeps the low nine bits of the row's address: a row at
					// 0xc020 takes its colours from 0xfe20 on.
					const uint8_t a = memory_read_byte_8le(space, uint16_t((row_base | 0xfe00) | c));
					fore = a & 0x0f;
					back = a >> 4;
				}
				// Only the foreground goes to pen 0; in colour mode the background still comes
				// from the colour byte.
				if (!screen_on)
					fore = 0;
			}
			for (int b = 0; b < 8; b++)
				dst[8 * c + b] = ((glyph >> (7 - b)) & 1) ? fore : back;
		}
	}
	return 0;
}

// The tables hold plain RGB; the OR adds full alpha.
void set_palette(running_machine *machine, const uint32_t *table)
{
	for (int n = 0; n < 16; n++)
		palette_set_entry_color(machine->palette, uint32_t(n), 0xff000000u | table[n]);
}

// Turns CRTC registers 9, 10 and 11 into one byte per scan line, 0xff where the cursor inverts the
// character. It must run again whenever one of them changes, as super80v_11_w does.
void rebuild_cursor_mask(super80_state *s)
{
	const uint8_t *r = s->vdueb_regs;
	std::fill(s->cursor_mask, s->cursor_mask + 16, 0);
	const int start = r[10] & 0x1f, end = r[11] + 1, last = r[9];
	// A cursor starting below the last line of the character never shows.
	if (last < start)
		return;
	const int fill_end = std::min(end, 16);
	if (start == end || r[11] > last)
		std::fill(s->cursor_mask, s->cursor_mask + 16, 0xff);
	else if (start < end)
		std::fill(s->cursor_mask + start, s->cursor_mask + fill_end, 0xff);
	else
	{
		std::fill(s->cursor_mask, s->cursor_mask + 16, 0xff);
		std::fill(s->cursor_mask + fill_end, s->cursor_mask + std::min(start, 16), 0);
	}
}

} // anonymous namespace

/* ----- the first boards ----- */

void video_start_super80(running_machine *machine)
{
	super80_get_state(machine)->chargen = memory_region_base(machine, "gfx1");
}

uint32_t video_update_super80(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	return update_text<text_kind::plain64>(screen, bitmap, cliprect);
}

uint32_t video_update_super80d(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	return update_text<text_kind::inverse128>(screen, bitmap, cliprect);
}

uint32_t video_update_super80e(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	return update_text<text_kind::full256>(screen, bitmap, cliprect);
}

uint32_t video_update_super80m(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	return update_text<text_kind::colour>(screen, bitmap, cliprect);
}

const uint32_t super80_palette_a[16] = { 0x000000, 0x000000, 0x00007f, 0x0000ff, 0x007f00, 0x00ff00, 0x007f7f, 0x00ffff,
	                                     0x7f0000, 0xff0000, 0x7f007f, 0xff00ff, 0x7f7f00, 0xffff00, 0xbfbfbf, 0xffffff };
const uint32_t super80_palette_b[16] = { 0x000000, 0x808080, 0x0000ff, 0xffff80, 0x00ff00, 0xff80ff, 0x00ffff, 0xff4040,
	                                     0xff0000, 0x008080, 0xff00ff, 0x80ff80, 0xffff00, 0x000080, 0xffffff, 0x000000 };

void palette_init_super80m(running_machine *machine, const uint8_t *) { set_palette(machine, super80_palette_a); }

// Follows the CONFIG setting at the end of each frame. Bits 5 and 6 both clear select
// super80_palette_b; the other three values load super80_palette_a.
void video_eof_super80m(running_machine *machine)
{
	super80_state *s = super80_get_state(machine);
	const uint8_t v = (input_port_read(machine, "CONFIG") >> 5) & 3;
	// Avoids rewriting all 16 pens on every frame.
	if (v == s->palette_mode)
		return;
	s->palette_mode = v;
	set_palette(machine, v != 0 ? super80_palette_a : super80_palette_b);
}

/* ----- the VDUEB ----- */

void video_start_super80v(running_machine *machine)
{
	super80_state *s = super80_get_state(machine);
	s->crtc = machine_find_device(machine, "crtc");
	s->chargen = memory_region_base(machine, "gfx1");
}

// Video and colour RAM share one 2K window; port F0 bit 2 set selects video RAM. The mask repeats
// the window for larger offsets.
uint8_t super80v_low_r(address_space *space, offs_t offset)
{
	super80_state *s = state_of(space);
	return (s->port_f0 & 0x04) ? s->vdueb_vram[offset & 0x7ff] : s->vdueb_colram[offset & 0x7ff];
}

void super80v_low_w(address_space *space, offs_t offset, uint8_t data)
{
	super80_state *s = state_of(space);
	((s->port_f0 & 0x04) ? s->vdueb_vram : s->vdueb_colram)[offset & 0x7ff] = data;
}

// With port F0 bit 2 set this window reads glyph data, not the video RAM that super80v_high_w
// stores there: the upper half of vdueb_charrom if bit 4 is set, else the lower.
uint8_t super80v_high_r(address_space *space, offs_t offset)
{
	super80_state *s = state_of(space);
	offset &= 0x7ff;
	if (!(s->port_f0 & 0x04))
		return s->vdueb_colram[0x800 + offset];
	return (s->port_f0 & 0x10) ? s->vdueb_charrom[0x800 + offset] : s->vdueb_charrom[offset];
}

void super80v_high_w(address_space *space, offs_t offset, uint8_t data)
{
	super80_state *s = state_of(space);
	offset &= 0x7ff;
	if (!(s->port_f0 & 0x04))
	{
		s->vdueb_colram[0x800 + offset] = data;
		return;
	}
	s->vdueb_vram[0x800 + offset] = data;
	if (s->port_f0 & 0x10)
		s->vdueb_charrom[0x800 + offset] = data;
}

void super80v_10_w(address_space *space, offs_t, uint8_t data)
{
	super80_state *s = state_of(space);
	// The index is kept here as well as in the 6845, so that super80v_11_w knows which register
	// its data is for.
	s->vdueb_index = data & 0x1f;
	if (s->crtc != nullptr)
		mc6845_address_w(s->crtc, 0, data);
}

void super80v_11_w(address_space *space, offs_t, uint8_t data)
{
	// The bits kept of each register in the local copy; the 6845 itself receives the byte
	// unmasked.
	static const uint8_t masks[16] = { 0xff, 0xff, 0xff, 0x0f, 0x7f, 0x1f, 0x7f, 0x7f,
		                               0x03, 0x1f, 0x7f, 0x1f, 0x3f, 0xff, 0x3f, 0xff };
	super80_state *s = state_of(space);
	const uint8_t index = s->vdueb_index;
	if (index < 16)
	{
		uint8_t *r = s->vdueb_regs;
		r[index] = data & masks[index];
		if (index == 1 || index == 6 || index == 9)
		{
			// The highest visible coordinates, with characters 7 pixels wide: r1 = 80, r6 = 25 and
			// r9 = 9 give 559 and 249. A zero in r1 or r6 wraps to 65535 and fails the limits
			// below, so half-programmed registers leave the area as it was.
			const uint16_t width = uint16_t(7 * r[1] - 1), height = uint16_t((r[9] + 1) * r[6] - 1);
			// the 6845 may have made the screen smaller than the area
			running_device *screen = space->machine->primary_screen;
			if (height <= 459 && width <= 609 && uint16_t(r[1] * r[6] - 1) <= 0xfff && screen != nullptr &&
			    width < video_screen_get_width(screen) && height < video_screen_get_height(screen))
				video_screen_set_visarea(screen, 0, width, 0, height);
		}
		if (index == 9 || index == 10 || index == 11)
			rebuild_cursor_mask(s);
	}
	if (s->crtc != nullptr)
		mc6845_register_w(s->crtc, 0, data);
}

uint32_t video_update_super80v(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	running_machine *machine = screen->machine;
	super80_state *s = super80_get_state(machine);
	output_store_value("cass_led", (s->port_f0 >> 5) & 1);
	s->frame++;
	const uint8_t *r = s->vdueb_regs;
	// Register 10 bits 5-6: steady, hidden, or blinking with a change every 8 or every 16 frames.
	switch ((r[10] >> 5) & 3)
	{
		case 0: s->cursor_shown = 1; break;
		case 1: s->cursor_shown = 0; break;
		case 2: s->cursor_shown = (s->frame >> 3) & 1; break;
		default: s->cursor_shown = (s->frame >> 4) & 1; break;
	}
	s->cursor_address = uint16_t((r[14] << 8) | r[15]);
	// Read once per frame and kept for super80v_update_row, which runs for each scan line. It and
	// the cursor fields must be set before mc6845_update.
	s->config = input_port_read(machine, "CONFIG");
	if (s->crtc != nullptr)
		mc6845_update(s->crtc, bitmap, cliprect);
	return 0;
}

// Draws scan line ra of one character row into bitmap line y; ma is the video address of the row's
// first character.
void super80v_update_row(running_device *device, bitmap_t *bitmap, const rectangle *cliprect, uint16_t ma, uint8_t ra,
                         uint16_t y, uint8_t x_count, int8_t, void *)
{
	super80_state *s = super80_get_state(device->machine);
	if (y >= bitmap->height || y < cliprect->min_y || y > cliprect->max_y)
		return;
	uint16_t *dst = bitmap_addr16(bitmap, y, 0);
	const bool mono = (s->config & 0x40) != 0;
	const uint16_t mono_fore = (s->config & 0x60) == 0x60 ? 15 : 5;
	for (int i = 0; i < x_count; i++)
	{
		const int x = 7 * i;
		// Stops at the first cell that would not fit whole, so no pixel is written past the line's
		// end.
		if (x + 7 > bitmap->width)
			break;
		// Wraps in the 4K of video RAM; the same address finds the colour byte.
		const uint16_t address = uint16_t((ma + i) & 0xfff);
		uint8_t code = s->vdueb_vram[address];
		uint16_t fore = mono_fore, back = 0;
		if (!mono)
		{
			const uint8_t c = s->vdueb_colram[address];
			fore = c & 0x0f;
			back = c >> 4;
		}
		uint8_t invert = 0;
		// With port F0 bit 4 clear, codes from 0x80 are the lower 128 in inverse: 0xc1 shows 0x41
		// inverted. With it set they use the writable glyphs, 0xc1 from offset 0xc10.
		if ((code & 0x80) && !(s->port_f0 & 0x10))
		{
			code &= 0x7f;
			invert = 0xff;
		}
		// The XOR turns an inverse character back to normal under the cursor, so the cursor stays
		// visible on it.
		if (s->cursor_shown && address == s->cursor_address)
			invert ^= s->cursor_mask[ra & 15];
		const uint8_t glyph = uint8_t(s->vdueb_charrom[(code << 4) + (ra & 15)] ^ invert);
		// Bits 7 to 1 fill the seven pixels; bit 0 is not shown.
		for (int b = 0; b < 7; b++)
			dst[x + b] = ((glyph >> (7 - b)) & 1) ? fore : back;
	}
}

/* ----- graphics decode, for the graphics viewer ----- */

#define SUPER80_LAYOUT(name, count) \
	static const gfx_layout name = { 8, 10, count, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 }, \
		{ 0 * 16, 1 * 16, 2 * 16, 3 * 16, 4 * 16, 5 * 16, 6 * 16, 7 * 16, 0 * 16 + 8, 1 * 16 + 8 }, 8 * 16, nullptr, nullptr };

SUPER80_LAYOUT(super80_layout_64, 64)
SUPER80_LAYOUT(super80_layout_128, 128)
SUPER80_LAYOUT(super80_layout_256, 256)

#undef SUPER80_LAYOUT

static const gfx_layout super80v_charlayout = {
	8, 16, 256, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
	{ 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8, 8 * 8, 9 * 8, 10 * 8, 11 * 8, 12 * 8, 13 * 8, 14 * 8, 15 * 8 },
	8 * 16, nullptr, nullptr
};

const gfx_decode_entry super80_gfxdecode[] = { { "gfx1", 0, &super80_layout_64, 0, 1, 0, 0 },
	                                           { nullptr, 0, nullptr, 0, 0, 0, 0 } };
const gfx_decode_entry super80d_gfxdecode[] = { { "gfx1", 0, &super80_layout_128, 0, 1, 0, 0 },
	                                            { nullptr, 0, nullptr, 0, 0, 0, 0 } };
const gfx_decode_entry super80e_gfxdecode[] = { { "gfx1", 0, &super80_layout_256, 0, 1, 0, 0 },
	                                            { nullptr, 0, nullptr, 0, 0, 0, 0 } };
// Two entries for the two character sets, split at 0x1000 as in update_text; 16 colour choices
// instead of one.
const gfx_decode_entry super80m_gfxdecode[] = { { "gfx1", 0, &super80_layout_256, 0, 16, 0, 0 },
	                                            { "gfx1", 0x1000, &super80_layout_128, 0, 16, 0, 0 },
	                                            { nullptr, 0, nullptr, 0, 0, 0, 0 } };
const gfx_decode_entry super80v_gfxdecode[] = { { "maincpu", 0xf000, &super80v_charlayout, 0, 16, 0, 0 },
	                                            { nullptr, 0, nullptr, 0, 0, 0, 0 } };
