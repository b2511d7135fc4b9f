// pc_cga.cpp - the Color Graphics Adapter.
//
// The MC6845 calls pc_cga_update_row for every scan line; it forwards to the
// renderer the last mode write chose, so the per-mode decisions (renderer,
// 2-bit palette) are taken at the register write and the font once a frame.
// The renderers write 16-bit palette indices straight into the bitmap row,
// one glyph or pixel-byte lookup per cell and no calls inside the cell loop.
// A cell's eight pixels come from a table of lane masks (pc_video_put8): on
// the XT drawing 640 x 200 it ran at 47x real time, against 31x with a
// branch per pixel.
#include "drux/video/pc_cga.h"

#include "drux/video/pc_video.h"
#include "emu/cpuintrf.h"
#include "emu/emucore.h"
#include "emu/emupal.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/state.h"
#include "emu/video.h"
#include "emu/video/mc6845.h"
#include "lib/util/bitmap.h"

#include <algorithm>
#include <cstring>

namespace {

// Builds the 48 base colours and then five blocks of 256 blends, 48 + 5 * 256 = 1328 entries. The
// loops use nothing but constants, so the table can be worked out at compile time.
constexpr std::array<pc_rgb, 1328> make_cga_palette()
{
	// The order is relied on: renderers write a four-bit colour straight in as the index 0-15, and
	// the composite grey text adds 16 to reach the greys in entries 16-31.
	constexpr pc_rgb head[48] = {
		{ 0x00, 0x00, 0x00 }, { 0x00, 0x00, 0xaa }, { 0x00, 0xaa, 0x00 }, { 0x00, 0xaa, 0xaa },
		{ 0xaa, 0x00, 0x00 }, { 0xaa, 0x00, 0xaa }, { 0xaa, 0x55, 0x00 }, { 0xaa, 0xaa, 0xaa },
		{ 0x55, 0x55, 0x55 }, { 0x55, 0x55, 0xff }, { 0x55, 0xff, 0x55 }, { 0x55, 0xff, 0xff },
		{ 0xff, 0x55, 0x55 }, { 0xff, 0x55, 0xff }, { 0xff, 0xff, 0x55 }, { 0xff, 0xff, 0xff },
		{ 0x00, 0x00, 0x00 }, { 0x11, 0x11, 0x11 }, { 0x44, 0x44, 0x44 }, { 0x55, 0x55, 0x55 },
		{ 0x22, 0x22, 0x22 }, { 0x33, 0x33, 0x33 }, { 0x66, 0x66, 0x66 }, { 0x77, 0x77, 0x77 },
		{ 0x88, 0x88, 0x88 }, { 0x99, 0x99, 0x99 }, { 0xcc, 0xcc, 0xcc }, { 0xdd, 0xdd, 0xdd },
		{ 0xaa, 0xaa, 0xaa }, { 0xbb, 0xbb, 0xbb }, { 0xee, 0xee, 0xee }, { 0xff, 0xff, 0xff },
		{ 0x00, 0x00, 0x00 }, { 0x0e, 0x00, 0x7a }, { 0x07, 0x55, 0x00 }, { 0x02, 0x65, 0x39 },
		{ 0x51, 0x00, 0x1a }, { 0x54, 0x00, 0x76 }, { 0x48, 0x63, 0x00 }, { 0x8c, 0x8c, 0x8c },
		{ 0x38, 0x38, 0x38 }, { 0x58, 0x49, 0xd5 }, { 0x5f, 0xad, 0x26 }, { 0x5b, 0xb9, 0xac },
		{ 0xaa, 0x4a, 0x5e }, { 0xa7, 0x55, 0xd2 }, { 0xa2, 0xb9, 0x31 }, { 0xe2, 0xe2, 0xe2 },
	};
	// Value-initialised because a constexpr function may not read or return elements that were
	// left unset.
	std::array<pc_rgb, 1328> p{};
	for (int i = 0; i < 48; i++)
		p[size_t(i)] = head[i];
	// the artefact blocks: colour n of a block blends the two RGBI colours of
	// its nibbles, so each block begins with black
	for (int block = 0; block < 5; block++)
		for (int n = 0; n < 256; n++)
		{
			// The high nibble is one colour and the low nibble the other. For n = 0x1F, blue (00,
			// 00, AA) and white (FF, FF, FF) average to (7F, 7F, D4), stored at 48 + 31 = 79 in
			// the first block. The sums are ints, so they do not wrap at 255.
			const pc_rgb a = head[n >> 4], b = head[n & 15];
			p[size_t(48 + block * 256 + n)] = { uint8_t((a.r + b.r) / 2), uint8_t((a.g + b.g) / 2),
			                                    uint8_t((a.b + b.b) / 2) };
		}
	return p;
}

// The state of the plain CGA. The row functions above the callbacks take their state as a
// parameter, so the AGA can run them over its own.
pc_cga_state cga;

const uint8_t *videoram(running_device *device)
{
	return static_cast<const uint8_t *>(device->machine->generic.videoram);
}

// A text row. The AGA's variant reads 16-byte glyphs, lights the cursor
// cell in every frame (the MC6845 blinks it) and keeps three background
// bits in the intensity text.
template<pc_cga_row_kind Kind, bool Aga>
void text_row(const pc_cga_state &s, const uint8_t *ram, bitmap_t *bitmap, uint16_t ma, uint8_t ra, uint16_t y,
              uint8_t x_count, int8_t cursor_x)
{
	// The distance in bytes between two characters in the font; scan line ra of a character lies
	// at chr * stride + ra.
	constexpr unsigned stride = Aga ? 16 : 8;
	// Eight pixels are written for each cell, so count * 8 has to stay within the bitmap row.
	const unsigned count = pc_video_cells(bitmap->width, x_count, 8);
	uint16_t *p = bitmap_addr16(bitmap, y, 0);
	// a glyph row past the end of the font reads 0
	const uint8_t *glyphs = s.chr_gen + ra;
	// Signed on purpose: when ra is past the end it goes negative and no character passes the test
	// below. With 0x800 bytes of font and ra = 3 it is 0x7FD, so character 255 at 0x7F8 is still
	// read; with ra = 9 it is 0x7F7 and that character comes out blank.
	const ptrdiff_t avail = s.font_end - glyphs;
	// Bit 3 of the frame count: the cursor shows for eight frames and is hidden for eight.
	const bool cursor_on = Aga || (s.frame & 0x08) != 0;
	// Bit 4, so blinking characters change every sixteen frames, half the cursor's rate.
	const bool blink_off = (s.frame & 0x10) != 0;
	for (unsigned i = 0; i < count; i++, p += 8)
	{
		// Cells are two bytes, character then attribute. The mask keeps the address even and wraps
		// it at 16 KB: cell 0x2000 becomes 0x4000 and reads offset 0 again.
		const unsigned offset = ((ma + i) * 2) & 0x3ffe;
		const uint8_t chr = ram[offset], attr = ram[offset + 1];
		uint8_t bits = ptrdiff_t(chr) * ptrdiff_t(stride) < avail ? glyphs[chr * stride] : 0;
		uint16_t fg, bg;
		// Kind is a template constant, so each instance keeps one case and the cell loop carries
		// no run-time choice.
		switch (Kind)
		{
			// Attribute 0x9F gives background 9 on the CGA and 1 on the AGA, which drops the top
			// bit.
			case PC_CGA_TEXT_INTEN: fg = attr & 0x0f; bg = Aga ? (attr >> 4) & 7 : attr >> 4; break;
			// Shifted into the grey entries; the background keeps three bits, so it stays within
			// 16-23.
			case PC_CGA_TEXT_COMP_GREY: fg = uint16_t(16 + (attr & 0x0f)); bg = uint16_t(16 + ((attr >> 4) & 7)); break;
			case PC_CGA_TEXT_ALT: fg = attr & 0x0f; bg = 0; break;
			case PC_CGA_TEXT_BLINK: fg = attr & 0x0f; bg = attr >> 4; break;
			// Reached by the alternate blinking text, which has three foreground bits.
			default: fg = attr & 0x07; bg = 0; break;
		}
		// The cursor is tested before blinking, so a blinking character under it is not blanked. A
		// negative cursor_x matches no cell, which is how a row without a cursor is drawn.
		if (int(i) == cursor_x)
		{
			if (cursor_on)
				bits = 0xff;
		}
		else if ((Kind == PC_CGA_TEXT_BLINK || Kind == PC_CGA_TEXT_BLINK_ALT) && (attr & 0x80) && blink_off)
		{
			// With no dots set the cell is drawn in its background colour alone.
			bits = 0;
			if (Kind == PC_CGA_TEXT_BLINK_ALT)
				bg = (attr >> 4) & 7;
		}
		pc_video_put8(p, bits, fg, bg);
	}
}

// The byte pair of a graphics cell: the half by the selector's parity.
inline const uint8_t *gfx_cell(const uint8_t *ram, unsigned selector, uint16_t ma, unsigned i)
{
	// Even lines come from the first 8 KB and odd ones from 0x2000 on. Selector 1, ma = 0x28 and i
	// = 1 give 0x2000 + 0x52. The mask wraps within the half, so a large ma cannot run into the
	// other one or past 16 KB.
	return ram + ((selector & 1) ? 0x2000 : 0) + (((ma + i) * 2) & 0x1fff);
}

void gfx_2bpp_row(const pc_cga_state &s, const uint8_t *ram, bitmap_t *bitmap, uint16_t ma, uint8_t, uint16_t y,
                  uint8_t x_count)
{
	const unsigned count = pc_video_cells(bitmap->width, x_count, 8);
	// Maps the four pixel values to palette indices; it was worked out at the last write to the
	// mode or colour register.
	const uint8_t *lut = s.palette_lut_2bpp;
	uint16_t *p = bitmap_addr16(bitmap, y, 0);
	for (unsigned i = 0; i < count; i++, p += 8)
	{
		// The half follows the bitmap line y here, and not the row address ra that the 1-bit
		// graphics use.
		const uint8_t *cell = gfx_cell(ram, y, ma, i);
		const uint8_t b0 = cell[0], b1 = cell[1];
		// Two bytes hold eight pixels of two bits, which matches the step of 8 in p.
		pc_video_2bpp_cell(p, b0, b1, lut);
	}
}

void gfx_4bppl_row(const pc_cga_state &, const uint8_t *ram, bitmap_t *bitmap, uint16_t ma, uint8_t, uint16_t y,
                   uint8_t x_count)
{
	const unsigned count = pc_video_cells(bitmap->width, x_count, 8);
	uint16_t *p = bitmap_addr16(bitmap, y, 0);
	for (unsigned i = 0; i < count; i++, p += 8)
	{
		const uint8_t *cell = gfx_cell(ram, y, ma, i);
		// The nibbles are direct palette indices 0-15; neither the table nor the colour-select
		// register takes part.
		const uint16_t n[4] = { uint16_t(cell[0] >> 4), uint16_t(cell[0] & 15), uint16_t(cell[1] >> 4),
			                    uint16_t(cell[1] & 15) };
		// Each nibble covers two pixels: bytes 0x1F 0x20 draw 1 1 15 15 2 2 0 0.
		for (int k = 0; k < 8; k++)
			p[k] = n[k >> 1];
	}
}

void gfx_4bpph_row(const pc_cga_state &, const uint8_t *ram, bitmap_t *bitmap, uint16_t ma, uint8_t, uint16_t y,
                   uint8_t x_count)
{
	// Sixteen pixels per cell, to agree with the character width of 16 that pc_cga_mode_row sets
	// for this kind.
	const unsigned count = pc_video_cells(bitmap->width, x_count, 16);
	uint16_t *p = bitmap_addr16(bitmap, y, 0);
	for (unsigned i = 0; i < count; i++, p += 16)
	{
		const uint8_t *cell = gfx_cell(ram, y, ma, i);
		const uint16_t n[4] = { uint16_t(cell[0] >> 4), uint16_t(cell[0] & 15), uint16_t(cell[1] >> 4),
			                    uint16_t(cell[1] & 15) };
		// Here a nibble covers four pixels, so the same two bytes fill twice the width of the
		// 320-dot form.
		for (int k = 0; k < 16; k++)
			p[k] = n[k >> 2];
	}
}

void gfx_1bpp_row(const pc_cga_state &s, const uint8_t *ram, bitmap_t *bitmap, uint16_t ma, uint8_t ra, uint16_t y,
                  uint8_t x_count)
{
	const unsigned count = pc_video_cells(bitmap->width, x_count, 16);
	// Read at drawing time, so a colour-select write shows from the next line drawn without a new
	// renderer.
	const uint16_t fg = s.color_select & 0x0f;
	uint16_t *p = bitmap_addr16(bitmap, y, 0);
	for (unsigned i = 0; i < count; i++, p += 16)
	{
		// The half is chosen by ra, the scan line inside the CRTC's character row.
		const uint8_t *cell = gfx_cell(ram, ra, ma, i);
		// Clear bits are drawn as colour 0. The first byte is the left half of the cell.
		pc_video_put8(p, cell[0], fg, 0);
		pc_video_put8(p + 8, cell[1], fg, 0);
	}
}

// Turns the run-time flag into the template argument once per row, so that text_row has no test
// for it inside the cell loop.
template<pc_cga_row_kind Kind>
void text_either(bool aga, const pc_cga_state &s, const uint8_t *ram, bitmap_t *bitmap, uint16_t ma, uint8_t ra,
                 uint16_t y, uint8_t x_count, int8_t cursor_x)
{
	if (aga)
		text_row<Kind, true>(s, ram, bitmap, ma, ra, y, x_count, cursor_x);
	else
		text_row<Kind, false>(s, ram, bitmap, ma, ra, y, x_count, cursor_x);
}

void select_mode(void)
{
	// The monitor type is sampled at the mode write, so changing the setting takes effect at the
	// next such write. Without the port the monitor counts as not composite.
	const bool composite = cga.config_port != nullptr && (input_port_read_direct(cga.config_port) & 0x1c) == 0x08;
	int width = 0;
	const pc_cga_row_kind kind = pc_cga_mode_row(cga.mode_control, composite, &width);
	// When no kind is chosen width is still 0 and must not be passed on; the CRTC keeps its
	// previous character width.
	if (kind != PC_CGA_ROW_NONE && cga.crtc != nullptr)
		mc6845_set_char_width(cga.crtc, width);
	// A null renderer blanks nothing: pc_cga_update_row just skips the line.
	cga.update_row = pc_cga_row_renderer(kind);
}

void set_palette_lut(void)
{
	pc_cga_palette_lut(cga.mode_control, cga.color_select, cga.palette_lut_2bpp);
}

int program_width(running_machine *machine)
{
	return device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM)->dbits;
}

// Video RAM over 0xB8000-0xBBFFF (mirrored at 0xBC000): reads through bank
// "bank11", writes through the handler of the bus width.
void install_videoram(running_machine *machine, int width)
{
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	// Reads come straight from the bank's memory, so the bank pointer has to be set before the
	// first read; pc_cga_video_start does that after allocating the buffer. The 0x4000 mirror
	// makes the same 16 KB appear at 0xBC000.
	memory_install_bank(space, 0xb8000, 0xbbfff, 0, 0x4000, "bank11", nullptr);
	// Also run when port 0x3DF bit 0 is cleared, to take back the addresses the character RAM had
	// covered.
	switch (width)
	{
		case 8:
			memory_install_handler8(space, 0xb8000, 0xbbfff, 0, 0x4000, nullptr, nullptr, pc_video_videoram_w,
			                        "pc_video_videoram_w", 0);
			break;
		case 16:
			memory_install_handler16(space, 0xb8000, 0xbbfff, 0, 0x4000, nullptr, nullptr, pc_video_videoram16le_w,
			                         "pc_video_videoram16le_w", 0);
			break;
		case 32:
			memory_install_handler32(space, 0xb8000, 0xbbfff, 0, 0x4000, nullptr, nullptr, pc_video_videoram32_w,
			                         "pc_video_videoram32_w", 0);
			break;
		default: throw_fatalerror("CGA: Bus width %d not supported", width);
	}
}

// Covers the first 2 KB of the window, 0xB8000-0xB87FF, for reads and writes; the video RAM behind
// it keeps its contents and the rest of the window stays mapped.
void install_char_ram(running_machine *machine, int width)
{
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	switch (width)
	{
		case 8:
			memory_install_handler8(space, 0xb8000, 0xb87ff, 0, 0, char_ram_r, "char_ram_r", char_ram_w, "char_ram_w", 0);
			break;
		case 16:
			memory_install_handler16(space, 0xb8000, 0xb87ff, 0, 0, char_ram_16le_r, "char_ram_16le_r", char_ram_16le_w,
			                         "char_ram_16le_w", 0);
			break;
		case 32:
			memory_install_handler32(space, 0xb8000, 0xb87ff, 0, 0, char_ram_32_r, "char_ram_32_r", char_ram_32_w,
			                         "char_ram_32_w", 0);
			break;
		default: throw_fatalerror("CGA: Bus width %d not supported", width);
	}
}

uint32_t pc_rgb_color(int r, int g, int b)
{
	// Packs the colour with an opaque top byte; the components must lie in 0-255 or they would
	// spill into the next field.
	return 0xff000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

const uint8_t *font_base(running_machine *machine)
{
	return memory_region_base(machine, "gfx1");
}

void set_font(running_machine *machine, uint32_t offset)
{
	pc_cga_set_font(machine, offset, &cga.chr_gen, &cga.font_end);
}

// The screen tag has to match the one in pcvideo_cga. The width of 8 dots holds until select_mode
// changes it.
const mc6845_interface mc6845_cga_intf = { "cga_screen", 8, nullptr, pc_cga_update_row, nullptr, DEVCB_NULL, DEVCB_NULL,
	                                       DEVCB_LINE(pc_cga_hsync_changed), DEVCB_LINE(pc_cga_vsync_changed), nullptr };

} // anonymous namespace

const std::array<pc_rgb, 1328> cga_palette = make_cga_palette();

pc_cga_state *pc_cga_get(void)
{
	return &cga;
}

void pc_cga_install_char_ram(running_machine *machine)
{
	install_char_ram(machine, program_width(machine));
}

// Pure decoding with no state of its own, shared with the AGA. It writes *width only when it
// returns a kind, so callers preset it and test the result.
pc_cga_row_kind pc_cga_mode_row(uint8_t mode_control, bool composite, int *width)
{
	// Bits 6 and 7 are dropped. Bit 0 is kept but not looked at: the column count comes to the
	// renderers from the CRTC as x_count.
	const uint8_t mode = mode_control & 0x3f;
	// Bit 3 enables the picture; without it no renderer is chosen, whatever the other bits say.
	if (!(mode & 0x08))
		return PC_CGA_ROW_NONE;
	*width = 8;
	if (mode & 0x02)
	{
		// graphics: bit 4 the 640-dot mode; bit 2 clear on a composite monitor the 16-colour forms
		const bool colour_composite = composite && !(mode & 0x04);
		// On a composite monitor 0x1A gives the 16-colour 640-dot form; 0x1E, with bit 2 set,
		// gives plain 1-bit graphics there too. This form fetches two bytes per character as
		// sixteen dots, hence the width.
		if (mode & 0x10)
		{
			*width = 16;
			return colour_composite ? PC_CGA_GFX_4BPPH : PC_CGA_GFX_1BPP;
		}
		return colour_composite ? PC_CGA_GFX_4BPPL : PC_CGA_GFX_2BPP;
	}
	// Bit 5 is tested before bit 4, so 0x38 is the alternate blinking text and 0x18 the alternate
	// steady one.
	if (mode & 0x20)
		return (mode & 0x10) ? PC_CGA_TEXT_BLINK_ALT : PC_CGA_TEXT_BLINK;
	if (mode & 0x10)
		return PC_CGA_TEXT_ALT;
	// Grey needs both a composite monitor and bit 2: 0x0C gives it there, and ordinary intensity
	// text elsewhere.
	return composite && (mode & 0x04) ? PC_CGA_TEXT_COMP_GREY : PC_CGA_TEXT_INTEN;
}

// These functions draw from the static CGA state. The AGA has a mapping of its own because its
// renderers need another state.
pc_cga_renderer pc_cga_row_renderer(pc_cga_row_kind kind)
{
	switch (kind)
	{
		case PC_CGA_TEXT_INTEN: return cga_text_inten_update_row;
		case PC_CGA_TEXT_COMP_GREY: return cga_text_inten_comp_grey_update_row;
		case PC_CGA_TEXT_ALT: return cga_text_inten_alt_update_row;
		case PC_CGA_TEXT_BLINK: return cga_text_blink_update_row;
		case PC_CGA_TEXT_BLINK_ALT: return cga_text_blink_alt_update_row;
		case PC_CGA_GFX_2BPP: return cga_gfx_2bpp_update_row;
		case PC_CGA_GFX_4BPPL: return cga_gfx_4bppl_update_row;
		case PC_CGA_GFX_4BPPH: return cga_gfx_4bpph_update_row;
		case PC_CGA_GFX_1BPP: return cga_gfx_1bpp_update_row;
		default: return nullptr;
	}
}

// Fills the table for the 2-bit graphics. Mode 0x0A with colour select 0x31 gives 1, 11, 13, 15:
// background 1, then 3, 5, 7 raised by 8.
void pc_cga_palette_lut(uint8_t mode_control, uint8_t color_select, uint8_t lut[4])
{
	// Bit 4 raises the three foreground colours to their bright versions; the background is not
	// affected.
	const uint8_t i = (color_select & 0x10) ? 8 : 0;
	lut[0] = (mode_control & 0x10) ? 0 : (color_select & 0x0f);
	uint8_t a, b, c;
	// Mode bit 2 overrides the palette bit of the colour-select register, so bit 5 has no effect
	// while it is set.
	if (mode_control & 0x04)
		a = 3, b = 4, c = 7;
	else if (color_select & 0x20)
		a = 3, b = 5, c = 7;
	else
		a = 2, b = 4, c = 6;
	lut[1] = uint8_t(i + a);
	lut[2] = uint8_t(i + b);
	lut[3] = uint8_t(i + c);
}

// A machine without "gfx1" (or with a short one) draws blank glyphs.
void pc_cga_set_font(running_machine *machine, uint32_t offset, const uint8_t **chr_gen, const uint8_t **font_end)
{
	// Static because the pointers outlive the call. Both are set to the same address, so the font
	// has length 0 and text_row never reads through them.
	static const uint8_t blank[1] = { 0 };
	const uint8_t *base = font_base(machine);
	if (base == nullptr)
	{
		*chr_gen = *font_end = blank;
		return;
	}
	// The offset is limited to the region's size: a 0x1000-byte region asked for offset 0x1800
	// gives an empty font and not a pointer past the end.
	const uint32_t size = memory_region_size(machine, "gfx1");
	*font_end = base + size;
	*chr_gen = base + std::min(offset, size);
}

/* ----- renderers ----- */

void cga_text_inten_update_row(running_device *device, bitmap_t *bitmap, const rectangle *, uint16_t ma, uint8_t ra,
                               uint16_t y, uint8_t x_count, int8_t cursor_x, void *)
{
	// This wrapper and those below bind the static CGA state and the eight-byte glyph form to the
	// CRTC's callback signature.
	text_row<PC_CGA_TEXT_INTEN, false>(cga, videoram(device), bitmap, ma, ra, y, x_count, cursor_x);
}

void cga_text_inten_comp_grey_update_row(running_device *device, bitmap_t *bitmap, const rectangle *, uint16_t ma,
                                         uint8_t ra, uint16_t y, uint8_t x_count, int8_t cursor_x, void *)
{
	text_row<PC_CGA_TEXT_COMP_GREY, false>(cga, videoram(device), bitmap, ma, ra, y, x_count, cursor_x);
}

void cga_text_inten_alt_update_row(running_device *device, bitmap_t *bitmap, const rectangle *, uint16_t ma,
                                   uint8_t ra, uint16_t y, uint8_t x_count, int8_t cursor_x, void *)
{
	text_row<PC_CGA_TEXT_ALT, false>(cga, videoram(device), bitmap, ma, ra, y, x_count, cursor_x);
}

void cga_text_blink_update_row(running_device *device, bitmap_t *bitmap, const rectangle *, uint16_t ma, uint8_t ra,
                               uint16_t y, uint8_t x_count, int8_t cursor_x, void *)
{
	text_row<PC_CGA_TEXT_BLINK, false>(cga, videoram(device), bitmap, ma, ra, y, x_count, cursor_x);
}

void cga_text_blink_alt_update_row(running_device *device, bitmap_t *bitmap, const rectangle *, uint16_t ma,
                                   uint8_t ra, uint16_t y, uint8_t x_count, int8_t cursor_x, void *)
{
	text_row<PC_CGA_TEXT_BLINK_ALT, false>(cga, videoram(device), bitmap, ma, ra, y, x_count, cursor_x);
}

void cga_gfx_2bpp_update_row(running_device *device, bitmap_t *bitmap, const rectangle *, uint16_t ma, uint8_t ra,
                             uint16_t y, uint8_t x_count, int8_t, void *)
{
	// The cursor argument is dropped in the graphics wrappers, as these rows show no cursor.
	gfx_2bpp_row(cga, videoram(device), bitmap, ma, ra, y, x_count);
}

void cga_gfx_4bppl_update_row(running_device *device, bitmap_t *bitmap, const rectangle *, uint16_t ma, uint8_t ra,
                              uint16_t y, uint8_t x_count, int8_t, void *)
{
	gfx_4bppl_row(cga, videoram(device), bitmap, ma, ra, y, x_count);
}

void cga_gfx_4bpph_update_row(running_device *device, bitmap_t *bitmap, const rectangle *, uint16_t ma, uint8_t ra,
                              uint16_t y, uint8_t x_count, int8_t, void *)
{
	gfx_4bpph_row(cga, videoram(device), bitmap, ma, ra, y, x_count);
}

void cga_gfx_1bpp_update_row(running_device *device, bitmap_t *bitmap, const rectangle *, uint16_t ma, uint8_t ra,
                             uint16_t y, uint8_t x_count, int8_t, void *)
{
	gfx_1bpp_row(cga, videoram(device), bitmap, ma, ra, y, x_count);
}

// The entry for cards with their own state: all that is drawn comes from s and ram, and the static
// CGA state is not touched.
void pc_cga_draw_row(pc_cga_row_kind kind, bool aga, const pc_cga_state &s, const uint8_t *ram, bitmap_t *bitmap,
                     uint16_t ma, uint8_t ra, uint16_t y, uint8_t x_count, int8_t cursor_x)
{
	switch (kind)
	{
		case PC_CGA_TEXT_INTEN: text_either<PC_CGA_TEXT_INTEN>(aga, s, ram, bitmap, ma, ra, y, x_count, cursor_x); break;
		case PC_CGA_TEXT_COMP_GREY:
			// There is no AGA form of the grey text, so the flag is ignored for this kind.
			text_row<PC_CGA_TEXT_COMP_GREY, false>(s, ram, bitmap, ma, ra, y, x_count, cursor_x);
			break;
		case PC_CGA_TEXT_ALT: text_either<PC_CGA_TEXT_ALT>(aga, s, ram, bitmap, ma, ra, y, x_count, cursor_x); break;
		case PC_CGA_TEXT_BLINK: text_either<PC_CGA_TEXT_BLINK>(aga, s, ram, bitmap, ma, ra, y, x_count, cursor_x); break;
		case PC_CGA_TEXT_BLINK_ALT:
			text_either<PC_CGA_TEXT_BLINK_ALT>(aga, s, ram, bitmap, ma, ra, y, x_count, cursor_x);
			break;
		// The graphics rows are the same on both cards, so from here on the flag and the cursor
		// are not used.
		case PC_CGA_GFX_2BPP: gfx_2bpp_row(s, ram, bitmap, ma, ra, y, x_count); break;
		case PC_CGA_GFX_4BPPL: gfx_4bppl_row(s, ram, bitmap, ma, ra, y, x_count); break;
		case PC_CGA_GFX_4BPPH: gfx_4bpph_row(s, ram, bitmap, ma, ra, y, x_count); break;
		case PC_CGA_GFX_1BPP: gfx_1bpp_row(s, ram, bitmap, ma, ra, y, x_count); break;
		default: break;
	}
}

/* ----- MC6845 callbacks ----- */

void pc_cga_update_row(running_device *device, bitmap_t *bitmap, const rectangle *cliprect, uint16_t ma, uint8_t ra,
                       uint16_t y, uint8_t x_count, int8_t cursor_x, void *param)
{
	// Null until the first mode write with bit 3 set, and again after one with it clear; the line
	// is then left as it was.
	if (cga.update_row != nullptr)
		cga.update_row(device, bitmap, cliprect, ma, ra, y, x_count, cursor_x, param);
}

void pc_cga_hsync_changed(running_device *, int state)
{
	// Kept as 0 or 1 so that it can be ORed in as status bit 0.
	cga.hsync = state ? 1 : 0;
}

void pc_cga_vsync_changed(running_device *, int state)
{
	// Both fields change at the edge: vsync goes into the status port and frame drives the cursor
	// and blink phases in text_row.
	pc_video_vsync_edge(state, cga.vsync, cga.frame);
}

/* ----- ports ----- */

uint8_t pc_cga8_r(address_space *, offs_t offset)
{
	switch (offset)
	{
		// The index offsets 0, 2, 4 and 6 are write-only and read 0xFF by the default case.
		case 1: case 3: case 5: case 7: return mc6845_register_r(cga.crtc, offset);
		// Bit 2 reads as set at all times; HSYNC and VSYNC are added to it.
		case 10: return uint8_t(cga.hsync | cga.vsync | 4);
		case 15: return cga.p3df;
		default: return 0xff;
	}
}

void pc_cga8_w(address_space *space, offs_t offset, uint8_t data)
{
	switch (offset)
	{
		case 0: case 2: case 4: case 6: mc6845_address_w(cga.crtc, offset, data); break;
		case 1: case 3: case 5: case 7: mc6845_register_w(cga.crtc, offset, data); break;
		case 8:
			// Stored first, since the two calls below read the mode from the state and not from an
			// argument.
			cga.mode_control = data;
			select_mode();
			set_palette_lut();
			break;
		case 9:
			cga.color_select = data;
			// The renderer does not depend on this register, so the table is all that needs
			// rebuilding.
			set_palette_lut();
			break;
		case 13:
			// Accepted when the chipset setting is "ATI" (0x60 in bits 5-7); with another chipset,
			// or without the port, the write has no effect. Bits 4-6 are kept.
			if (cga.config_port != nullptr && (input_port_read_direct(cga.config_port) & 0xe0) == 0x60)
				cga.plantronics = data & 0x70;
			break;
		case 15:
			cga.p3df = data;
			// Bit 0 lays the character RAM over the start of the video window and clearing it maps
			// the video RAM back. The memory map is rebuilt on each write here, even if the bit
			// did not change.
			if (data & 1)
				pc_cga_install_char_ram(space->machine);
			else
				install_videoram(space->machine, program_width(space->machine));
			break;
		default: break;
	}
}

uint16_t pc_cga16le_r(address_space *space, offs_t offset, uint16_t mem_mask)
{
	return pc_lanes_r<uint16_t, pc_cga8_r>(space, offset, mem_mask);
}

void pc_cga16le_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	pc_lanes_w<uint16_t, pc_cga8_w>(space, offset, data, mem_mask);
}

uint32_t pc_cga32le_r(address_space *space, offs_t offset, uint32_t mem_mask)
{
	return pc_lanes_r<uint32_t, pc_cga8_r>(space, offset, mem_mask);
}

void pc_cga32le_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	pc_lanes_w<uint32_t, pc_cga8_w>(space, offset, data, mem_mask);
}

/* ----- character RAM ----- */

uint8_t char_ram_r(address_space *space, offs_t offset)
{
	const uint8_t *base = font_base(space->machine);
	// Offsets past the region, or a machine without one, read 0xFF.
	return base != nullptr && offset < memory_region_size(space->machine, "gfx1") ? base[offset] : 0xff;
}

void char_ram_w(address_space *space, offs_t offset, uint8_t data)
{
	logerror("write char ram %04x %02x\n", offset, data);
	uint8_t *base = memory_region_base(space->machine, "gfx1");
	if (base == nullptr)
		return;
	const uint32_t size = memory_region_size(space->machine, "gfx1");
	// The byte goes into four 2 KB copies, so the font shows the change whichever of the offsets
	// 0, 0x800, 0x1000 or 0x1800 is selected. Offset 0x123 writes 0x123, 0x923, 0x1123 and 0x1923;
	// the size test stops this on a shorter region.
	for (uint32_t copy = 0; copy < 4; copy++)
		if (offset + copy * 0x800 < size)
			base[offset + copy * 0x800] = data;
}

uint16_t char_ram_16le_r(address_space *space, offs_t offset, uint16_t mem_mask)
{
	return pc_lanes_r<uint16_t, char_ram_r>(space, offset, mem_mask);
}

void char_ram_16le_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	pc_lanes_w<uint16_t, char_ram_w>(space, offset, data, mem_mask);
}

uint32_t char_ram_32_r(address_space *space, offs_t offset, uint32_t mem_mask)
{
	return pc_lanes_r<uint32_t, char_ram_r>(space, offset, mem_mask);
}

void char_ram_32_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	pc_lanes_w<uint32_t, char_ram_w>(space, offset, data, mem_mask);
}

/* ----- palette, start and update ----- */

void pc_cga_load_palette(running_machine *machine)
{
	// Kept apart from pc_cga_palette_init because the AGA's palette has room for these entries and
	// no more.
	for (size_t i = 0; i < cga_palette.size(); i++)
		palette_set_entry_color(machine->palette, uint32_t(i), pc_rgb_color(cga_palette[i].r, cga_palette[i].g, cga_palette[i].b));
}

void pc_cga_palette_init(running_machine *machine, const uint8_t *)
{
	auto rgb = pc_rgb_color;
	pc_cga_load_palette(machine);
	// The upper half holds a 15-bit colour cube, five bits a component. The last index is 0x8000 +
	// 31 * 1024 + 31 * 32 + 31 = 65535, which just fits the configured 65,536 entries. Multiplying
	// by 8 makes 248 the brightest level.
	for (int r = 0; r < 32; r++)
		for (int g = 0; g < 32; g++)
			for (int b = 0; b < 32; b++)
				palette_set_entry_color(machine->palette, uint32_t(0x8000 + r * 1024 + g * 32 + b), rgb(r * 8, g * 8, b * 8));
}

void pc_cga_common_setup(running_machine *machine)
{
	running_device *crtc = machine_find_device(machine, "mc6845_cga");
	// Wipes the pointers as well, so the CRTC, the font and the configuration port have to be set
	// after it.
	std::memset(&cga, 0, sizeof(cga));
	cga.crtc = crtc;
	cga.update_row = nullptr;
	// A font is needed before the first frame; pc_cga_video_update chooses again after each one.
	set_font(machine, 0x1000);
	const char *m = "pccga";
	state_register_entry(machine, m, nullptr, 0, "cga.mode_control", &cga.mode_control, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, m, nullptr, 0, "cga.color_select", &cga.color_select, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, m, nullptr, 0, "cga.status", &cga.status, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, m, nullptr, 0, "cga.plantronics", &cga.plantronics, 1, 1, __FILE__, __LINE__);
	cga.config_port = input_port_by_tag(machine, "pcvideo_cga_config");
}

void pc_cga_video_start(running_machine *machine)
{
	const int width = program_width(machine);
	address_space *io = device_get_space(machine->firstcpu, ADDRESS_SPACE_IO);
	// Comes before the switch and stops with a fatal error on widths other than 8, 16 and 32, so
	// the default case below can only mean 32.
	install_videoram(machine, width);
	switch (width)
	{
		case 8: memory_install_handler8(io, 0x3d0, 0x3df, 0, 0, pc_cga8_r, "pc_cga8_r", pc_cga8_w, "pc_cga8_w", 0); break;
		case 16:
			memory_install_handler16(io, 0x3d0, 0x3df, 0, 0, pc_cga16le_r, "pc_cga16le_r", pc_cga16le_w, "pc_cga16le_w", 0);
			break;
		default:
			memory_install_handler32(io, 0x3d0, 0x3df, 0, 0, pc_cga32le_r, "pc_cga32le_r", pc_cga32le_w, "pc_cga32le_w", 0);
			break;
	}
	machine->generic.videoram_size = 0x4000;
	// Allocated cleared from the machine's pool, which owns it. The size equals the bank window
	// and the range that the renderers' masks allow.
	uint8_t *ram = resource_pool_alloc_array_clear<uint8_t>(static_cast<resource_pool *>(machine), 0x4000, __FILE__, __LINE__);
	machine->generic.videoram = ram;
	// The reads installed above go through this bank, so it must point at the buffer before the
	// processor touches the window.
	memory_set_bankptr(machine, "bank11", ram);
	pc_cga_common_setup(machine);
}

uint32_t pc_cga_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	// Draws the frame by calling pc_cga_update_row back for its lines.
	if (cga.crtc != nullptr)
		mc6845_update(cga.crtc, bitmap, cliprect);
	// The font is chosen after drawing, so a changed setting shows from the next frame on. Bit 0
	// set takes the font at 0x1000, clear the one at 0x1800, which also replaces the starting
	// font.
	const bool alternative = cga.config_port != nullptr && (input_port_read_direct(cga.config_port) & 1);
	set_font(screen->machine, alternative ? 0x1000 : 0x1800);
	return 0;
}

void pc_poisk2_video_start(running_machine *machine)
{
	pc_cga_video_start(machine);
	// Must follow the common start, which clears the state and sets the font at 0x1000.
	set_font(machine, 0);
}

uint32_t pc_poisk2_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	if (cga.crtc != nullptr)
		mc6845_update(cga.crtc, bitmap, cliprect);
	const bool first = cga.config_port != nullptr && (input_port_read_direct(cga.config_port) & 1);
	// The same scheme with the fonts at 0 and 0x800; here the set bit selects the first of them.
	set_font(screen->machine, first ? 0 : 0x800);
	return 0;
}

/* ----- configuration ----- */

// clang-format off
INPUT_PORTS_START(pcvideo_cga)
	PORT_START("pcvideo_cga_config")
	PORT_CONFNAME(0x03, 0x00, "CGA character set")
	PORT_CONFSETTING(0x00, DEF_STR(Normal))
	PORT_CONFSETTING(0x01, "Alternative")
	PORT_CONFNAME(0x1c, 0x00, "CGA monitor type")
	PORT_CONFSETTING(0x00, "Colour RGB")
	PORT_CONFSETTING(0x04, "Mono RGB")
	PORT_CONFSETTING(0x08, "Colour composite")
	PORT_CONFSETTING(0x0c, "Television")
	PORT_CONFSETTING(0x10, "LCD")
	PORT_CONFNAME(0xe0, 0x00, "CGA chipset")
	PORT_CONFSETTING(0x00, "IBM")
	PORT_CONFSETTING(0x20, "Amstrad PC1512")
	PORT_CONFSETTING(0x40, "Amstrad PPC512")
	PORT_CONFSETTING(0x60, "ATI")
	PORT_CONFSETTING(0x80, "Paradise")
INPUT_PORTS_END
// clang-format on

MCONFIG_START(pcvideo_cga)
	PC_CGA_SCREEN("cga_screen")
	MCONFIG_PALETTE_LENGTH(65536)
	MCONFIG_PALETTE_INIT(pc_cga_palette_init)
	MCONFIG_DEVICE_ADD("mc6845_cga", MC6845, 1789772)
	MCONFIG_DEVICE_CONFIG(mc6845_cga_intf)
	MCONFIG_VIDEO_START(pc_cga_video_start)
	MCONFIG_VIDEO_UPDATE(pc_cga_video_update)
MCONFIG_END

MCONFIG_START(pcvideo_poisk2)
	MCONFIG_INCLUDE(pcvideo_cga)
	MCONFIG_VIDEO_START(pc_poisk2_video_start)
	MCONFIG_VIDEO_UPDATE(pc_poisk2_video_update)
MCONFIG_END
