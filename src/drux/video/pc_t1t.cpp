// pc_t1t.cpp - the Tandy 1000 and PCjr video.
//
// The renderer, its palette base and (on the PCjr) the CRTC clock are
// chosen at the register writes; a renderer takes its colours from the
// palette registers once a row, so the cell loops only look bytes up.
// The pages point into RAM: each row checks once that what it reads lies
// inside, so hostile page, row and start-address settings read nothing
// past the end.
#include "drux/video/pc_t1t.h"

#include "drux/devices/druxram.h"
#include "drux/video/pc_cga.h"
#include "drux/video/pc_video.h"
#include "emu/emucore.h"
#include "emu/emupal.h"
#include "emu/logonce.h"
#include "emu/machine.h"
#include "emu/machine/pic8259.h"
#include "emu/romload.h"
#include "emu/state.h"
#include "emu/video.h"
#include "emu/video/mc6845.h"
#include "lib/util/bitmap.h"

#include <algorithm>
#include <cstring>

namespace {

// Turns the Tandy 1000's and PCjr's port writes into a choice of row renderer and a pair of RAM
// pages, then lets the CRTC draw with them. Port handlers update the shared state t1t, and mode or
// page writes pick a renderer and remap pages at once. For each row the MC6845 calls
// pc_t1t_update_row, which forwards to the chosen renderer; that reads displayram and writes pens
// into the bitmap. Video start must run first, since it clears t1t and finds RAM, font and CRTC.
// After a state load, postload rebuilds the pointers from the saved numbers.
constexpr uint32_t kCrtcHigh = 1789772, kCrtcLow = 894886;
constexpr offs_t kWindow = 0xb8000, kWindowSize = 0x8000;
// The Tandy 1000's pages live in region "maincpu" from here.
constexpr uint32_t kTandyRamOffset = 0x80000;

// cga_palette is constant-initialised, so it is ready here
std::array<uint32_t, 32> make_t1t_palette()
{
	std::array<uint32_t, 32> p{};
	for (size_t i = 0; i < 16; i++)
		p[i] = uint32_t(cga_palette[i].r) << 16 | uint32_t(cga_palette[i].g) << 8 | cga_palette[i].b;
	// Greys repeat one byte in all three channels: n = 5 gives 0x55, then 0x555555. They fill
	// entries 16-31, which a palette_base of 16 selects.
	for (uint32_t n = 0; n < 16; n++)
		p[16 + n] = (n * 0x11) * 0x010101u;
	return p;
}

pc_t1t_state t1t;
// a renderer's name, said the first time it draws line 0 (not at every
// frame); cleared by the video start
log_once said;
// Kept beside the function pointer because a pointer means nothing in a saved state; the number is
// what gets saved, and postload looks the pointer up again.
uint8_t renderer_id;       // the renderer by its number in kRenderers, 0 none
// Holds ~0u when the mapping must be redone. No real room exceeds 0x8000, so that value never
// matches and forces map_pcjr_window to install the window.
uint32_t window_room;      // bytes of the PCjr's CPU window mapped to RAM

// These numbers index kRenderers, so both lists must keep the same order. They are also written to
// saved states, so renumbering would make an old state pick another renderer.
enum { R_NONE, R_TEXT_INTEN, R_TEXT_BLINK, R_GFX_2BPP, R_GFX_4BPP, R_GFX_2BPP_TGA, R_GFX_1BPP, R_GFX_2BPP_HIGH };

const pc_t1t_renderer kRenderers[] = { nullptr,
	                                   t1000_text_inten_update_row,
	                                   t1000_text_blink_update_row,
	                                   t1000_gfx_2bpp_update_row,
	                                   t1000_gfx_4bpp_update_row,
	                                   t1000_gfx_2bpp_tga_update_row,
	                                   t1000_gfx_1bpp_update_row,
	                                   pcjr_gfx_2bpp_high_update_row };

// Sets number and pointer together, so the saved renderer_id always describes the update_row in
// use. R_NONE stores a null pointer, which pc_t1t_update_row skips.
void set_renderer(uint8_t id)
{
	renderer_id = id;
	t1t.update_row = kRenderers[id];
}

// The start of row y, and the cells of this call that fit it; 0 cells for
// a row outside the bitmap.
uint16_t *row(bitmap_t *bitmap, uint16_t y, uint8_t x_count, int cell_width, unsigned *cells)
{
	if (y >= bitmap->height)
	{
		*cells = 0;
		// The null pointer comes with a count of 0, so callers must test the count before they
		// touch the pointer.
		return nullptr;
	}
	*cells = pc_video_cells(bitmap->width, x_count, cell_width);
	return bitmap_addr16(bitmap, y, 0);
}

void black(uint16_t *p, unsigned pixels)
{
	std::fill(p, p + pixels, uint16_t(0));
}

// The 8 KB bank of character row ra, or null when there is no display
// page or the bank reaches past the end of RAM.
const uint8_t *gfx_bank(uint8_t ra)
{
	const uint32_t base = uint32_t(ra) * 0x2000;
	// The whole bank has to fit, which lets gfx_row index it without a check per cell. Row 3
	// starts at 0x6000 and so needs a display_room of at least 0x8000.
	if (t1t.displayram == nullptr || base + 0x2000 > t1t.display_room)
		return nullptr;
	return t1t.displayram + base;
}

// Draws one scan line of text from character and attribute byte pairs. Both text renderers share
// it; Blink decides at compile time whether attribute bit 7 can blank a character.
template<bool Blink>
void text_row(bitmap_t *bitmap, uint16_t ma, uint8_t ra, uint16_t y, uint8_t x_count, int8_t cursor_x)
{
	unsigned count;
	uint16_t *p = row(bitmap, y, x_count, 8, &count);
	if (count == 0)
		return;
	const uint8_t *ram = t1t.displayram;
	if (ram == nullptr)
		return black(p, count * 8);
	const uint32_t room = t1t.display_room;
	// The font is stored glyph after glyph, chr_size bytes each, so starting at ra makes chr *
	// size land on the wanted line. With size 8, character 0x41 at ra 3 reads font byte 65 * 8 + 3
	// = 523.
	const uint8_t *glyphs = t1t.chr_gen + ra;
	const ptrdiff_t avail = t1t.font_end - glyphs;
	const unsigned size = t1t.chr_size;
	const uint16_t base = t1t.palette_base;
	// The frame counter times both effects: bit 3 flips the cursor every 8 frames, bit 4 flips
	// blinking text every 16.
	const bool cursor_on = (t1t.frame & 0x08) != 0;
	const bool blink_off = (t1t.frame & 0x10) != 0;
	for (unsigned i = 0; i < count; i++, p += 8)
	{
		// The mask wraps the address within 16 KB and keeps it even, so character and attribute
		// stay paired: ma + i = 0x2000 gives 0x4000, which wraps to 0. Since the page may have
		// less RAM than that, each cell is still compared with room; cells beyond it use zero for
		// both bytes.
		const uint32_t offset = ((ma + i) * 2) & 0x3ffe;
		uint8_t chr = 0, attr = 0;
		if (offset + 1 < room)
			chr = ram[offset], attr = ram[offset + 1];
		uint8_t bits = ptrdiff_t(chr) * size < avail ? glyphs[chr * size] : 0;
		// Text pens come straight from the attribute, not through the palette registers. With a
		// base of 16, attribute 0x1e gives foreground 30 and background 17.
		const uint16_t fg = uint16_t(base + (attr & 0x0f)), bg = uint16_t(base + ((attr >> 4) & 7));
		if (int(i) == cursor_x)
		{
			// The cursor fills the cell's line with the foreground colour. Its cell skips the
			// blink test, so the character under it stays visible while the cursor is off. A
			// negative cursor_x matches no cell.
			if (cursor_on)
				bits = 0xff;
		}
		else if (Blink && (attr & 0x80) && blink_off)
			bits = 0;
		pc_video_put8(p, bits, fg, bg);
	}
}

// The colours of palette registers 0 to n - 1, plus base.
template<unsigned N>
void palette_lut(uint16_t (&lut)[N], uint16_t base)
{
	// Built anew for each row, so a palette register write shows from the next row drawn.
	for (unsigned n = 0; n < N; n++)
		lut[n] = uint16_t(base + t1t.reg[16 + n]);
}

// A graphics row: each cell's byte pair of row ra's bank to draw(p, b0,
// b1), Cell pixels a cell; black with no bank.
template<unsigned Cell, typename Draw>
void gfx_row(bitmap_t *bitmap, uint16_t ma, uint8_t ra, uint16_t y, uint8_t x_count, Draw draw)
{
	unsigned count;
	uint16_t *p = row(bitmap, y, x_count, Cell, &count);
	if (count == 0)
		return;
	const uint8_t *ram = gfx_bank(ra);
	if (ram == nullptr)
		return black(p, count * Cell);
	for (unsigned i = 0; i < count; i++, p += Cell)
	{
		// The address wraps inside the 8 KB bank: ma + i = 0x1000 gives 0x2000, which wraps to 0.
		// The even mask leaves room for a + 1, so the last pair read is 0x1ffe and 0x1fff.
		const uint32_t a = ((ma + i) * 2) & 0x1ffe;
		draw(p, ram[a], ram[a + 1]);
	}
}

// The two-plane renderers: pixel k from bit 7 - k of b0 (plane 0) and b1.
template<bool WithBase>
void planar_row(bitmap_t *bitmap, uint16_t ma, uint8_t ra, uint16_t y, uint8_t x_count)
{
	uint16_t lut[4];
	palette_lut(lut, WithBase ? t1t.palette_base : 0);
	gfx_row<8>(bitmap, ma, ra, y, x_count, [&](uint16_t *p, unsigned b0, unsigned b1) {
		// Plane 1 supplies the high bit of the index: with b0 = 0x80 and b1 = 0x80 the leftmost
		// pixel uses palette register 3, and with b0 = 0 it uses register 2.
		for (unsigned k = 0; k < 8; k++)
			p[k] = lut[((b0 >> (7 - k)) & 1) | (((b1 >> (7 - k)) & 1) << 1)];
	});
}

// Picks the Tandy 1000's renderer from mode_control and the page value, so it runs after a write
// to either. The mask drops bits 2, 6 and 7; the default case is reached when bit 3 is clear, and
// then nothing is drawn.
void tandy_mode_select()
{
	const bool big_pages = (t1t.page & 0x80) != 0;
	switch (t1t.mode_control & 0x3b)
	{
		case 0x08: case 0x09: set_renderer(R_TEXT_INTEN); break;
		case 0x28: case 0x29: set_renderer(R_TEXT_BLINK); break;
		case 0x0a: case 0x0b: case 0x2a: case 0x2b:
			if (big_pages)
				set_renderer(R_GFX_4BPP);
			else
			{
				set_renderer(R_GFX_2BPP);
				static const uint8_t bright[4] = { 0, 11, 13, 15 }, dim[4] = { 0, 10, 12, 14 };
				// This overwrites palette registers 0-3 in place, so values written there through
				// the register port last until the next mode or page write that selects this
				// renderer.
				std::memcpy(t1t.reg + 16, t1t.color_select ? bright : dim, 4);
			}
			break;
		case 0x18: case 0x19: case 0x1a: case 0x1b:
		case 0x38: case 0x39: case 0x3a: case 0x3b:
			set_renderer(big_pages ? R_GFX_2BPP_TGA : R_GFX_1BPP);
			break;
		default: set_renderer(R_NONE); break;
	}
}

// Picks the PCjr's renderer, CRTC clock and palette base from registers 0 and 3 and the page
// value. It has to run again after any of those changes.
void pcjr_select(running_machine *)
{
	switch (t1t.reg[0] & 0x1a)
	{
		case 0x08: set_renderer((t1t.reg[3] & 0x02) ? R_TEXT_BLINK : R_TEXT_INTEN); break;
		case 0x0a:
		{
			uint8_t id = R_GFX_2BPP;
			if ((t1t.page & 0xc0) == 0xc0)
				id = R_GFX_2BPP_HIGH;
			// Tested last, so two-colour graphics win over the high two-plane mode when both
			// conditions hold.
			if ((t1t.reg[0] & 0x04) && (t1t.reg[3] & 0x08))
				id = R_GFX_1BPP;
			set_renderer(id);
			break;
		}
		case 0x1a: set_renderer(R_GFX_4BPP); break;
		default: set_renderer(R_NONE); break;
	}
	if (t1t.crtc != nullptr)
		mc6845_set_clock(t1t.crtc, (t1t.reg[0] & 0x01) ? kCrtcHigh : kCrtcLow);
	// Register 0 bit 2 moves every pen by 16, from the RGBI colours into the greys: palette value
	// 5 then draws pen 21.
	t1t.palette_base = (t1t.reg[0] & 0x04) ? 16 : 0;
}

// The PCjr's 32 KB window at 0xB8000 onto RAM + offset: the part of it that
// lies past the end of RAM (all of it with no page yet) is unmapped.
void map_pcjr_window(running_machine *machine, uint32_t offset, bool have_page)
{
	// With 0x20000 bytes of RAM and offset 0x1c000, room is 0x4000: 0xB8000-0xBBFFF reaches RAM
	// and 0xBC000-0xBFFFF is unmapped.
	const uint32_t room = have_page && offset < t1t.ram_size ? std::min(kWindowSize, t1t.ram_size - offset) : 0;
	// The address map is changed when the mapped length changes; a page switch of equal length
	// just moves the bank pointer below.
	if (room != window_room)
	{
		address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
		if (room > 0)
			memory_install_bank(space, kWindow, kWindow + room - 1, 0, 0, "bank14", "bank14");
		if (room < kWindowSize)
			memory_unmap_range(space, kWindow + room, kWindow + kWindowSize - 1, 0, 0, 1, 1, 1);
		window_room = room;
	}
	if (room > 0)
		memory_set_bankptr(machine, "bank14", t1t.ram + offset);
}

// The CPU and display pages of the current page value.
void map_pages(running_machine *machine)
{
	// Two layouts share the byte. 0xd4 has bits 7-6 set: CPU page 1 at 0x8000, display page 2 at
	// 0x10000. 0x2b has not: CPU page 5 at 0x14000, display page 3 at 0xc000.
	const uint8_t v = t1t.page;
	uint32_t cpu, display;
	if ((v & 0xc0) == 0xc0)
	{
		cpu = ((v >> 4) & 3) * 0x8000u;
		display = ((v >> 1) & 3) * 0x8000u;
	}
	else
	{
		cpu = ((v >> 3) & 7) * 0x4000u;
		display = (v & 7) * 0x4000u;
	}
	if (t1t.pcjr)
		map_pcjr_window(machine, cpu, true);
	else
		machine->generic.videoram = t1t.ram + cpu;
	// A display page that starts past the end of RAM leaves a null pointer and no room, which the
	// renderers draw as black.
	t1t.displayram = display < t1t.ram_size ? t1t.ram + display : nullptr;
	t1t.display_room = display < t1t.ram_size ? t1t.ram_size - display : 0;
	t1t.page_set = 1;
}

void page_write(running_machine *machine, uint8_t data)
{
	if (data == t1t.page)
		return;
	// The new value must be stored first, because map_pages and both mode selectors read it from
	// t1t.page.
	t1t.page = data;
	map_pages(machine);
	if (t1t.pcjr)
		pcjr_select(machine);
	else
		tandy_mode_select();
}

// Rebuilds what a saved state can't hold: the renderer pointer, the page pointers, the PCjr's
// memory window and its CRTC clock.
void postload(running_machine *machine, void *)
{
	// The number comes from the loaded state, so one outside the table becomes R_NONE before it is
	// used as an index.
	renderer_id = renderer_id < sizeof(kRenderers) / sizeof(kRenderers[0]) ? renderer_id : 0;
	t1t.update_row = kRenderers[renderer_id];
	// The window on the machine may differ from the one the state was saved with, so this makes
	// map_pcjr_window install it again.
	window_room = ~0u;
	if (t1t.page_set)
		map_pages(machine);
	else
	{
		t1t.displayram = nullptr;
		t1t.display_room = 0;
		if (t1t.pcjr)
			map_pcjr_window(machine, 0, false);
		else
			machine->generic.videoram = nullptr;
	}
	if (t1t.pcjr && t1t.crtc != nullptr)
		mc6845_set_clock(t1t.crtc, (t1t.reg[0] & 0x01) ? kCrtcHigh : kCrtcLow);
}

// Common start of both machines: clears the state, looks up devices, font and RAM, then registers
// what is saved. A missing device or region leaves null pointers or zero sizes, which later code
// tests.
void common_start(running_machine *machine, bool pcjr, uint8_t chr_size)
{
	// Clears every field, so anything a machine wants preset must be written after this call, as
	// pc_pcjr_video_start does with mode_control.
	std::memset(&t1t, 0, sizeof(t1t));
	said = log_once{};
	renderer_id = R_NONE;
	t1t.pcjr = pcjr;
	t1t.crtc = machine_find_device(machine, "mc6845_t1000");
	t1t.pic = machine_find_device(machine, "pic8259");
	t1t.chr_size = chr_size;
	static const uint8_t blank[1] = { 0 };
	const uint8_t *font = memory_region_base(machine, "gfx1");
	t1t.chr_gen = font != nullptr ? font : blank;
	// Without a font, chr_gen equals font_end, so no glyph byte lies inside and characters show as
	// plain background.
	t1t.font_end = font != nullptr ? font + memory_region_size(machine, "gfx1") : blank;
	if (pcjr)
	{
		running_device *ram = machine_find_device(machine, RAM_DEFAULT_TAG);
		t1t.ram = ram != nullptr ? druxram_get_ptr(ram) : nullptr;
		t1t.ram_size = t1t.ram != nullptr ? druxram_get_size(ram) : 0;
		window_room = ~0u;
		map_pcjr_window(machine, 0, false);
	}
	else
	{
		uint8_t *region = memory_region_base(machine, "maincpu");
		const uint32_t size = region != nullptr ? memory_region_size(machine, "maincpu") : 0;
		// The pages index what follows the first 0x80000 bytes of the region; a region no larger
		// than that gives no RAM at all.
		t1t.ram = size > kTandyRamOffset ? region + kTandyRamOffset : nullptr;
		t1t.ram_size = size > kTandyRamOffset ? size - kTandyRamOffset : 0;
		machine->generic.videoram = nullptr;
	}
	machine->generic.videoram_size = 0x8000;

	const char *m = "globals";
	auto save = [&](const char *name, void *data, uint32_t size, uint32_t count) {
		state_register_entry(machine, m, nullptr, 0, name, data, size, count, __FILE__, __LINE__);
	};
	save("t1t.mode_control", &t1t.mode_control, 1, 1);
	save("t1t.color_select", &t1t.color_select, 1, 1);
	save("t1t.status", &t1t.status, 1, 1);
	save("t1t.reg_address", &t1t.reg_address, 1, 1);
	save("t1t.reg", t1t.reg, 1, sizeof(t1t.reg));
	save("t1t.page", &t1t.page, 1, 1);
	save("t1t.frame", &t1t.frame, sizeof(t1t.frame), 1);
	save("t1t.address_data_ff", &t1t.address_data_ff, 1, 1);
	save("t1t.display_enable", &t1t.display_enable, 1, 1);
	save("t1t.vsync", &t1t.vsync, 1, 1);
	save("t1t.palette_base", &t1t.palette_base, 1, 1);
	save("t1t.page_set", &t1t.page_set, 1, 1);
	// Saved under the pointer's name, but the data is the renderer's number.
	save("t1t.update_row", &renderer_id, 1, 1);
	// pens of the 32 colours: a base of 0 or 16 and the palette registers' 4 bits
	state_require_range(machine, t1t.palette_base, 0, 16, "the t1t's palette base");
	// reg_w keeps the same 4-bit limit. Together with a base of at most 16 it holds pens to 16 +
	// 15 = 31, the last palette entry.
	state_require_entry(machine, &t1t.reg[16], 1, 16, STATE_VALUE_UNSIGNED, STATE_REQUIRE_RANGE, 0, 0x0f,
	                    "the t1t's palette registers");
	state_register_postload_callback(machine, postload, nullptr);
}

const mc6845_interface mc6845_t1000_intf = { "t1000_screen", 8, nullptr, pc_t1t_update_row, nullptr,
	                                         DEVCB_LINE(pc_t1t_display_enable_changed), DEVCB_NULL, DEVCB_NULL,
	                                         DEVCB_LINE(pc_t1t_vsync_changed), nullptr };

// Differs from the Tandy 1000's interface in the VSYNC callback, which here also drives the
// interrupt controller.
const mc6845_interface mc6845_pcjr_intf = { "t1000_screen", 8, nullptr, pc_t1t_update_row, nullptr,
	                                        DEVCB_LINE(pc_t1t_display_enable_changed), DEVCB_NULL, DEVCB_NULL,
	                                        DEVCB_LINE(pcjr_vsync_changed), nullptr };

} // anonymous namespace

const std::array<uint32_t, 32> t1t_palette = make_t1t_palette();

pc_t1t_state *pc_t1t_get(void)
{
	return &t1t;
}

/* ----- renderers ----- */

void t1000_text_inten_update_row(running_device *, bitmap_t *bitmap, const rectangle *, uint16_t ma, uint8_t ra,
                                 uint16_t y, uint8_t x_count, int8_t cursor_x, void *)
{
	if (y == 0)
		logerror_once(said, R_TEXT_INTEN, "t1000_text_inten_update_row\n");
	text_row<false>(bitmap, ma, ra, y, x_count, cursor_x);
}

void t1000_text_blink_update_row(running_device *, bitmap_t *bitmap, const rectangle *, uint16_t ma, uint8_t ra,
                                 uint16_t y, uint8_t x_count, int8_t cursor_x, void *)
{
	text_row<true>(bitmap, ma, ra, y, x_count, cursor_x);
}

// Each byte holds four pixels, so a cell's two bytes give eight. 0x1b splits into 0, 1, 2, 3 and
// shows palette registers 0 to 3 from left to right.
void t1000_gfx_2bpp_update_row(running_device *, bitmap_t *bitmap, const rectangle *, uint16_t ma, uint8_t ra,
                               uint16_t y, uint8_t x_count, int8_t, void *)
{
	uint16_t lut[4];
	palette_lut(lut, t1t.palette_base);
	gfx_row<8>(bitmap, ma, ra, y, x_count, [&](uint16_t *p, uint8_t b0, uint8_t b1) {
		pc_video_2bpp_cell(p, b0, b1, lut);
	});
}

void t1000_gfx_4bpp_update_row(running_device *, bitmap_t *bitmap, const rectangle *, uint16_t ma, uint8_t ra,
                               uint16_t y, uint8_t x_count, int8_t, void *)
{
	uint16_t lut[16];
	palette_lut(lut, t1t.palette_base);
	gfx_row<8>(bitmap, ma, ra, y, x_count, [&](uint16_t *p, uint8_t b0, uint8_t b1) {
		// Each 4-bit pixel is drawn two wide, so two bytes still fill an 8-pixel cell: 0x5a gives
		// two pixels of register 5, then two of register 10.
		p[0] = p[1] = lut[b0 >> 4];
		p[2] = p[3] = lut[b0 & 15];
		p[4] = p[5] = lut[b1 >> 4];
		p[6] = p[7] = lut[b1 & 15];
	});
}

void pcjr_gfx_2bpp_high_update_row(running_device *, bitmap_t *bitmap, const rectangle *, uint16_t ma, uint8_t ra,
                                   uint16_t y, uint8_t x_count, int8_t, void *)
{
	planar_row<true>(bitmap, ma, ra, y, x_count);
}

void t1000_gfx_2bpp_tga_update_row(running_device *, bitmap_t *bitmap, const rectangle *, uint16_t ma, uint8_t ra,
                                   uint16_t y, uint8_t x_count, int8_t, void *)
{
	if (y == 0)
		logerror_once(said, R_GFX_2BPP_TGA, "t1000_gfx_2bpp_tga_update_row\n");
	planar_row<false>(bitmap, ma, ra, y, x_count);
}

// 16 pixels a cell, twice the CRTC's column width: the cells that fit the
// bitmap's row are drawn.
void t1000_gfx_1bpp_update_row(running_device *, bitmap_t *bitmap, const rectangle *, uint16_t ma, uint8_t ra,
                               uint16_t y, uint8_t x_count, int8_t, void *)
{
	if (y == 0)
		logerror_once(said, R_GFX_1BPP, "t1000_gfx_1bpp_update_row\n");
	// Set bits take palette register 1 and clear bits register 0; these sit at reg[17] and
	// reg[16].
	const uint16_t fg = uint16_t(t1t.palette_base + t1t.reg[17]), bg = uint16_t(t1t.palette_base + t1t.reg[16]);
	gfx_row<16>(bitmap, ma, ra, y, x_count, [&](uint16_t *p, uint8_t b0, uint8_t b1) {
		pc_video_put8(p, b0, fg, bg);
		pc_video_put8(p + 8, b1, fg, bg);
	});
}

/* ----- MC6845 callbacks ----- */

void pc_t1t_update_row(running_device *device, bitmap_t *bitmap, const rectangle *cliprect, uint16_t ma, uint8_t ra,
                       uint16_t y, uint8_t x_count, int8_t cursor_x, void *param)
{
	// The CRTC interface names this function, so the renderer can change between rows without
	// touching the CRTC. With none chosen the row's pixels are left as they were.
	if (t1t.update_row != nullptr)
		t1t.update_row(device, bitmap, cliprect, ma, ra, y, x_count, cursor_x, param);
}

void pc_t1t_display_enable_changed(running_device *, int state)
{
	// Reduced to 0 or 1 because the status read ORs it in directly as bit 0.
	t1t.display_enable = state ? 1 : 0;
}

void pc_t1t_vsync_changed(running_device *, int state)
{
	pc_video_vsync_edge(state, t1t.vsync, t1t.frame);
}

void pcjr_vsync_changed(running_device *device, int state)
{
	// The status bit is updated before the line is passed on. Both edges go to the interrupt
	// controller, so it sees the line fall as well as rise.
	pc_t1t_vsync_changed(device, state);
	if (t1t.pic != nullptr)
		pic8259_ir5_w(t1t.pic, state);
}

/* ----- ports ----- */

uint8_t pc_t1t_videoram_r(address_space *space, offs_t offset)
{
	const uint8_t *ram = static_cast<const uint8_t *>(space->machine->generic.videoram);
	return ram != nullptr ? ram[offset & (kWindowSize - 1)] : 0xff;
}

uint8_t pc_T1T_r(address_space *, offs_t offset)
{
	switch (offset)
	{
		case 1: case 3: case 5: case 7: return t1t.crtc != nullptr ? mc6845_register_r(t1t.crtc, offset) : 0xff;
		case 8: return t1t.mode_control;
		case 9: return t1t.color_select;
		case 10:
			// Reading the status has a side effect: the next PCjr write to this port is taken as
			// an index, which lets software resynchronise a half-finished pair.
			t1t.address_data_ff = 0;
			return uint8_t(t1t.status | t1t.vsync | t1t.display_enable | (t1t.display_enable ? 0x10 : 0));
		case 14: return t1t.reg[t1t.reg_address & 0x1f];
		case 15: return t1t.page;
		default: return 0xff;
	}
}

static void crtc_address_w(offs_t offset, uint8_t data)
{
	if (t1t.crtc != nullptr)
		mc6845_address_w(t1t.crtc, offset, data);
}

static void crtc_register_w(offs_t offset, uint8_t data)
{
	if (t1t.crtc != nullptr)
		mc6845_register_w(t1t.crtc, offset, data);
}

// A gate-array register; the palette keeps 4 bits.
static void reg_w(uint8_t data)
{
	const unsigned index = t1t.reg_address & 0x1f;
	t1t.reg[index] = index >= 16 ? (data & 0x0f) : data;
}

void pc_T1T_w(address_space *space, offs_t offset, uint8_t data)
{
	switch (offset)
	{
		case 0: case 2: case 4: case 6: crtc_address_w(offset, data); break;
		case 1: case 3: case 5: case 7: crtc_register_w(offset, data); break;
		case 8:
			t1t.mode_control = data;
			// The mode is chosen again on every write, even with an unchanged value, and this may
			// reload palette registers 0-3.
			tandy_mode_select();
			break;
		case 9: t1t.color_select = data; break;
		case 10: t1t.reg_address = data; break;
		case 14: reg_w(data); break;
		case 15: page_write(space->machine, data); break;
		default: break;
	}
}

void pc_pcjr_w(address_space *space, offs_t offset, uint8_t data)
{
	switch (offset)
	{
		case 0: case 4: crtc_address_w(offset, data); break;
		case 1: case 5: crtc_register_w(offset, data); break;
		case 10:
			// Writes alternate between index and data. Writing 0x00 then 0x0b sets register 0 to
			// 0x0b, which selects graphics and the high CRTC clock.
			if (t1t.address_data_ff == 0)
				t1t.reg_address = data;
			else
			{
				reg_w(data);
				const unsigned index = t1t.reg_address & 0x1f;
				// Of the registers, the renderer choice depends on these two; the others, the
				// palette included, are read when a row is drawn.
				if (index == 0 || index == 3)
					pcjr_select(space->machine);
			}
			t1t.address_data_ff ^= 1;
			break;
		case 15: page_write(space->machine, data); break;
		default: break;
	}
}

void pc_pcjr_mode_switch(running_machine *machine)
{
	pcjr_select(machine);
}

/* ----- palette, start and update ----- */

void pc_t1t_palette_init(running_machine *machine, const uint8_t *)
{
	// The table holds plain 0xRRGGBB values, so full opacity is added here.
	for (size_t i = 0; i < t1t_palette.size(); i++)
		palette_set_entry_color(machine->palette, uint32_t(i), 0xff000000u | t1t_palette[i]);
}

void pc_t1000_video_start(running_machine *machine)
{
	common_start(machine, false, 16);
}

void pc_pcjr_video_start(running_machine *machine)
{
	common_start(machine, true, 8);
	// Set after common_start has cleared the state. The PCjr's write handler has no case for this
	// port, so reads of 0x3D8 keep returning 8.
	t1t.mode_control = 8;
}

uint32_t pc_t1t_video_update(running_device *, bitmap_t *bitmap, const rectangle *cliprect)
{
	// Drawing happens inside this call, which leads back to pc_t1t_update_row for the rows.
	if (t1t.crtc != nullptr)
		mc6845_update(t1t.crtc, bitmap, cliprect);
	return 0;
}

/* ----- configuration ----- */

// the colour card's screen: 14,318,181 Hz / (912 x 262) = 59.9227 Hz
#define T1T_SCREEN \
	MCONFIG_SCREEN_ADD("t1000_screen", RASTER) \
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16) \
	MCONFIG_SCREEN_SIZE(912, 262) \
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 199) \
	MCONFIG_SCREEN_REFRESH_PERIOD(16688154500082240LL) \
	MCONFIG_SCREEN_VBLANK_TIME(3949105263378240LL) \
	MCONFIG_PALETTE_LENGTH(32) \
	MCONFIG_PALETTE_INIT(pc_t1t_palette_init) \
	MCONFIG_VIDEO_UPDATE(pc_t1t_video_update)

// Both machines use the same device tag because common_start looks the CRTC up by that name; they
// differ in starting clock, interface and video start.
MCONFIG_START(pcvideo_t1000)
	T1T_SCREEN
	MCONFIG_DEVICE_ADD("mc6845_t1000", MC6845, kCrtcHigh)
	MCONFIG_DEVICE_CONFIG(mc6845_t1000_intf)
	MCONFIG_VIDEO_START(pc_t1000_video_start)
MCONFIG_END

MCONFIG_START(pcvideo_pcjr)
	T1T_SCREEN
	MCONFIG_DEVICE_ADD("mc6845_t1000", MC6845, kCrtcLow)
	MCONFIG_DEVICE_CONFIG(mc6845_pcjr_intf)
	MCONFIG_VIDEO_START(pc_pcjr_video_start)
MCONFIG_END

#undef T1T_SCREEN
