// pc_mda.cpp - the MDA and Hercules cards. The MC6845's row callback
// forwards to the renderer the last mode write chose; the renderers write
// 16-bit palette indices straight into the bitmap row.
#include "drux/video/pc_mda.h"

#include "drux/video/pc_video.h"
#include "emu/cpuintrf.h"
#include "emu/emucore.h"
#include "emu/emupal.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/video.h"
#include "emu/video/mc6845.h"
#include "lib/util/bitmap.h"

#include <cstring>

namespace {

// Two cards share one state record, mda, and most of their code. common_start installs a card's
// RAM and ports, clears the record and finds the CRTC; after that no row is drawn until a write to
// the mode port picks a renderer. The sync callbacks feed the status port and the frame counter
// that times cursor and blinking. One text_row template serves the text modes here and, through
// pc_mda_draw_text_row, another card that brings its own state.
const int MDA_CLOCK = 1806333;
// Both clocks are character rates of one 16,257,000 Hz dot clock: divided by 9 it gives 1,806,333
// and by 16 it gives 1,016,062.
const int HERCULES_GFX_CLOCK = 1016062;

pc_mda_state mda;

const uint8_t *videoram(running_device *device)
{
	return static_cast<const uint8_t *>(device->machine->generic.videoram);
}

// A text row. The AGA's variant lights the cursor cell in every frame (the
// MC6845 blinks it) and blinks on frame bit 6.
template<bool Blink, bool Aga>
void text_row(const pc_mda_state &s, const uint8_t *ram, bitmap_t *bitmap, uint16_t ma, uint8_t ra, uint16_t y,
              uint8_t x_count, int8_t cursor_x)
{
	const unsigned count = pc_video_cells(bitmap->width, x_count, 9);
	uint16_t *p = bitmap_addr16(bitmap, y, 0);
	// a glyph row past the end of the font reads 0
	const uint8_t *glyphs = s.chr_gen + ((ra & 8) ? 0x800 + (ra & 7) : ra);
	// Signed on purpose: a glyph row that starts at or past the font's end gives zero or less, and
	// then every character reads 0.
	const ptrdiff_t avail = s.font_end - glyphs;
	// Eight frames on and eight off, while the blink below hides characters for 16 frames out of
	// 32, or 64 out of 128 on the AGA.
	const bool cursor_on = Aga || (s.frame & 0x08) != 0;
	const bool blink_off = (s.frame & (Aga ? 0x40 : 0x10)) != 0;
	for (unsigned i = 0; i < count; i++, p += 9)
	{
		// Text wraps within the first 4 KB, on the Hercules too: ma + i = 0x800 gives 0x1000,
		// which the mask turns into 0.
		const unsigned offset = ((ma + i) * 2) & 0xffe;
		const uint8_t chr = ram[offset], attr = ram[offset + 1];
		const uint8_t f = ptrdiff_t(chr) * 8 < avail ? glyphs[chr * 8] : 0;
		uint16_t fg, bg;
		// Palette entry 2 is normal and 3 is bright. Attribute bit 7 means blinking in the Blink
		// variants, so 0xf0 keeps the normal background there and gets the bright one otherwise.
		switch (attr)
		{
			case 0x70: fg = 0; bg = 2; break;
			case 0x78: fg = 1; bg = 2; break;
			case 0xf0: fg = 0; bg = Blink ? 2 : 3; break;
			case 0xf8: fg = 1; bg = Blink ? 2 : 3; break;
			default: fg = (attr & 0x08) ? 3 : 2; bg = 0; break;
		}
		const uint8_t plain = (attr & 7) == 1 ? 0xff : (attr & 0x77) ? f : 0;
		uint8_t b;
		// The cursor wins over blinking. In the cursor's dark phase its cell falls through to the
		// plain glyph, because the second test leaves that cell out. A negative cursor_x matches
		// no cell.
		if (int(i) == cursor_x && cursor_on)
			b = 0xff;
		else if (Blink && int(i) != cursor_x && (attr & 0x80) && blink_off)
			b = 0;
		else
			b = plain;
		pc_video_put8(p, b, fg, bg);
		// Characters 0xC0-0xDF repeat their eighth pixel in the ninth column, so horizontal box
		// lines join across cells; others get background there. b already includes the cursor, so
		// a lit cursor is 9 pixels wide on these characters and 8 on the rest.
		p[8] = (chr >= 0xc0 && chr <= 0xdf && (b & 1)) ? fg : bg;
	}
}

// Without a font region both pointers name the same byte, so text_row finds nothing available and
// draws empty glyphs without needing a null test.
void set_font(running_machine *machine)
{
	static const uint8_t blank[1] = { 0 };
	const uint8_t *base = memory_region_base(machine, "gfx1");
	mda.chr_gen = base != nullptr ? base : blank;
	mda.font_end = base != nullptr ? base + memory_region_size(machine, "gfx1") : blank;
}

void common_start(running_machine *machine, const char *card, const char *crtc, offs_t ram_end, offs_t mirror,
                  uint32_t ram_size, space_read8_handler port_r, const char *port_r_name, space_write8_handler port_w,
                  const char *port_w_name)
{
	address_space *program = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	if (program->dbits != 8)
		throw_fatalerror("%s: Bus width %d not supported", card, program->dbits);
	address_space *io = device_get_space(machine->firstcpu, ADDRESS_SPACE_IO);
	memory_install_bank(program, 0xb0000, ram_end, 0, mirror, "bank11", nullptr);
	memory_install_handler8(program, 0xb0000, ram_end, 0, mirror, nullptr, nullptr, pc_video_videoram_w,
	                        "pc_video_videoram_w", 0);
	memory_install_handler8(io, 0x3b0, 0x3bf, 0, 0, port_r, port_r_name, port_w, port_w_name, 0);
	// Clears the renderer and the frame count as well, and must come before the CRTC and font are
	// stored.
	std::memset(&mda, 0, sizeof(mda));
	mda.crtc = machine_find_device(machine, crtc);
	set_font(machine);
	machine->generic.videoram_size = ram_size;
	// Taken from the machine's resource pool, so nothing here frees it. The bank is pointed at it
	// last, once the block exists.
	uint8_t *ram = resource_pool_alloc_array_clear<uint8_t>(static_cast<resource_pool *>(machine), ram_size, __FILE__, __LINE__);
	machine->generic.videoram = ram;
	memory_set_bankptr(machine, "bank11", ram);
}

uint8_t status_r(offs_t offset, uint8_t retrace)
{
	switch (offset)
	{
		case 1: case 3: case 5: case 7: return mc6845_register_r(mda.crtc, offset);
		// The caller supplies bit 7: the MDA passes 0 and the Hercules its vsync value. During
		// both retraces the Hercules reads 0x80 | 1 | 8 = 0x89.
		case 10: return uint8_t(retrace | mda.hsync | 8);
		default: return 0xff;
	}
}

// Both cards' CRTC ports; false for the others.
bool crtc_w(offs_t offset, uint8_t data)
{
	// The result tells the caller whether the write is used up, so each card handles just its own
	// ports from 8 upwards.
	if (offset >= 8)
		return false;
	if (offset & 1)
		mc6845_register_w(mda.crtc, offset, data);
	else
		mc6845_address_w(mda.crtc, offset, data);
	return true;
}

pc_mda_renderer text_renderer(uint8_t data)
{
	// Bits 1, 3 and 5 decide, so 0x29 counts as 0x28 and selects blinking text. With bit 3 clear
	// or bit 1 set there is no text renderer, and null stops the drawing.
	switch (data & 0x2a)
	{
		case 0x08: return mda_text_inten_update_row;
		case 0x28: return mda_text_blink_update_row;
		default: return nullptr;
	}
}

// The callback is the forwarder and not a renderer, so mode writes change the drawing without
// rebuilding this table. The 9 is the cell width that MDA_CLOCK is based on.
const mc6845_interface mc6845_mda_intf = { "mda_screen", 9, nullptr, pc_mda_update_row, nullptr, DEVCB_NULL,
	                                       DEVCB_NULL, DEVCB_LINE(pc_mda_hsync_changed),
	                                       DEVCB_LINE(pc_mda_vsync_changed), nullptr };
const mc6845_interface mc6845_hercules_intf = { "hercules_screen", 9, nullptr, pc_mda_update_row, nullptr, DEVCB_NULL,
	                                            DEVCB_NULL, DEVCB_LINE(pc_mda_hsync_changed),
	                                            DEVCB_LINE(pc_mda_vsync_changed), nullptr };

} // anonymous namespace

// Hands out the live record, not a copy, so a change made through the pointer takes effect on the
// card.
pc_mda_state *pc_mda_get(void)
{
	return &mda;
}

/* ----- renderers ----- */

void mda_text_inten_update_row(running_device *device, bitmap_t *bitmap, const rectangle *, uint16_t ma, uint8_t ra,
                               uint16_t y, uint8_t x_count, int8_t cursor_x, void *)
{
	text_row<false, false>(mda, videoram(device), bitmap, ma, ra, y, x_count, cursor_x);
}

void mda_text_blink_update_row(running_device *device, bitmap_t *bitmap, const rectangle *, uint16_t ma, uint8_t ra,
                               uint16_t y, uint8_t x_count, int8_t cursor_x, void *)
{
	text_row<true, false>(mda, videoram(device), bitmap, ma, ra, y, x_count, cursor_x);
}

// Reads chr_gen, font_end and frame from s. The caller must set the first two as a pair, since
// font_end bounds the glyph reads.
void pc_mda_draw_text_row(bool blink, bool aga, const pc_mda_state &s, const uint8_t *ram, bitmap_t *bitmap,
                          uint16_t ma, uint8_t ra, uint16_t y, uint8_t x_count, int8_t cursor_x)
{
	if (blink)
		aga ? text_row<true, true>(s, ram, bitmap, ma, ra, y, x_count, cursor_x)
		    : text_row<true, false>(s, ram, bitmap, ma, ra, y, x_count, cursor_x);
	else
		aga ? text_row<false, true>(s, ram, bitmap, ma, ra, y, x_count, cursor_x)
		    : text_row<false, false>(s, ram, bitmap, ma, ra, y, x_count, cursor_x);
}

// Page 2 at 0x8000 when mode bit 7 is set; addresses wrap within the 64 KB,
// so a high start address on page 2 reads from the start of the RAM.
void hercules_gfx_update_row(running_device *device, bitmap_t *bitmap, const rectangle *, uint16_t ma, uint8_t ra,
                             uint16_t y, uint8_t x_count, int8_t, void *)
{
	const uint8_t *ram = videoram(device);
	const unsigned count = pc_video_cells(bitmap->width, x_count, 16);
	// Each of four successive scan lines lies in its own 8 KB bank. With page 2 selected and ra =
	// 2 the base is 0x8000 | 0x4000 = 0xC000, and ma = 45 then starts at 0xC05A.
	const unsigned base = ((mda.mode_control & 0x80) ? 0x8000 : 0) | ((ra & 3) * 0x2000);
	uint16_t *p = bitmap_addr16(bitmap, y, 0);
	for (unsigned i = 0; i < count; i++, p += 16)
	{
		// One CRTC address covers two bytes, 16 pixels, which is why this mode needs the slower
		// character clock.
		const unsigned a = base + (ma + i) * 2;
		const uint8_t b0 = ram[a & 0xffff], b1 = ram[(a + 1) & 0xffff];
		pc_video_put8(p, b0, 2, 0);
		pc_video_put8(p + 8, b1, 2, 0);
	}
}

/* ----- MC6845 callbacks ----- */

void pc_mda_update_row(running_device *device, bitmap_t *bitmap, const rectangle *cliprect, uint16_t ma, uint8_t ra,
                       uint16_t y, uint8_t x_count, int8_t cursor_x, void *param)
{
	if (mda.update_row != nullptr)
		mda.update_row(device, bitmap, cliprect, ma, ra, y, x_count, cursor_x, param);
}

void pc_mda_hsync_changed(running_device *, int state)
{
	mda.hsync = state ? 1 : 0;
}

void pc_mda_vsync_changed(running_device *, int state)
{
	// The frame counter advances on every call with a non-zero state, so it relies on being called
	// when the line changes.
	if (state)
	{
		mda.vsync = 0x80;
		mda.frame++;
	}
	else
		mda.vsync = 0;
}

/* ----- ports ----- */

uint8_t pc_MDA_r(address_space *, offs_t offset)
{
	return status_r(offset, 0);
}

void pc_MDA_w(address_space *, offs_t offset, uint8_t data)
{
	if (crtc_w(offset, data))
		return;
	if (offset == 8)
	{
		mda.mode_control = data;
		mda.update_row = text_renderer(data);
	}
}

uint8_t pc_hercules_r(address_space *, offs_t offset)
{
	return status_r(offset, mda.vsync);
}

void pc_hercules_w(address_space *, offs_t offset, uint8_t data)
{
	if (crtc_w(offset, data))
		return;
	if (offset == 8)
	{
		mda.mode_control = data;
		const uint8_t kind = data & 0x2a;
		// Graphics needs bits 1 and 3 together and ignores bit 5. Mode 0x8a masks to 0x0a, so it
		// draws graphics, from page 2 because bit 7 is set.
		mda.update_row = (kind == 0x0a || kind == 0x2a) ? hercules_gfx_update_row : text_renderer(data);
		const bool graphics = (data & 0x02) != 0;
		// Clock and cell width change together, which keeps the dot rate the same. They follow bit
		// 1 alone, even while the picture is off.
		mc6845_set_clock(mda.crtc, graphics ? HERCULES_GFX_CLOCK : MDA_CLOCK);
		mc6845_set_char_width(mda.crtc, graphics ? 16 : 9);
	}
	else if (offset == 15)
		mda.hercules_config = data;
}

/* ----- palette, start and update ----- */

void pc_mda_palette_init(running_machine *machine, const uint8_t *)
{
	// Four green levels, from black to full; normal text uses entry 2, 0xaa, and bright text entry
	// 3.
	static const uint8_t green[4] = { 0x00, 0x55, 0xaa, 0xff };
	for (uint32_t i = 0; i < 4; i++)
		palette_set_entry_color(machine->palette, i, 0xff000000u | (uint32_t(green[i]) << 8));
}

void pc_mda_video_start(running_machine *machine)
{
	// Mirror 0x7000 ignores address bits 12-14, so the 4 KB repeat eight times up to 0xB7FFF and
	// 0xB1000 reaches the same byte as 0xB0000.
	common_start(machine, "MDA", "mc6845_mda", 0xb0fff, 0x7000, 0x1000, pc_MDA_r, "pc_MDA_r", pc_MDA_w, "pc_MDA_w");
}

void pc_hercules_video_start(running_machine *machine)
{
	// The range is as large as the RAM, 64 KB, so no mirror is needed and both graphics pages can
	// be addressed.
	common_start(machine, "Hercules", "mc6845_hercules", 0xbffff, 0, 0x10000, pc_hercules_r, "pc_hercules_r",
	             pc_hercules_w, "pc_hercules_w");
}

uint32_t pc_mda_video_update(running_device *, bitmap_t *bitmap, const rectangle *cliprect)
{
	if (mda.crtc != nullptr)
		mc6845_update(mda.crtc, bitmap, cliprect);
	return 0;
}

uint32_t pc_hercules_video_update(running_device *, bitmap_t *bitmap, const rectangle *cliprect)
{
	if (mda.crtc != nullptr)
		mc6845_update(mda.crtc, bitmap, cliprect);
	return 0;
}

/* ----- configurations ----- */

// 16,257,000 Hz / (882 x 370) = 49.8161 Hz; 20 lines of VBLANK
#define PC_MDA_SCREEN(tag) \
	MCONFIG_SCREEN_ADD(tag, RASTER) \
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16) \
	MCONFIG_SCREEN_SIZE(882, 370) \
	MCONFIG_SCREEN_VISIBLE_AREA(0, 719, 0, 349) \
	MCONFIG_SCREEN_REFRESH_PERIOD(20073814356888180LL) \
	MCONFIG_SCREEN_VBLANK_TIME(1085071046318280LL) \
	MCONFIG_PALETTE_LENGTH(4) \
	MCONFIG_PALETTE_INIT(pc_mda_palette_init)

// The CRTC's tag must stay the same as the one pc_mda_video_start passes to common_start, which
// finds the device by that name.
MCONFIG_START(pcvideo_mda)
	PC_MDA_SCREEN("mda_screen")
	MCONFIG_DEVICE_ADD("mc6845_mda", MC6845, MDA_CLOCK)
	MCONFIG_DEVICE_CONFIG(mc6845_mda_intf)
	MCONFIG_VIDEO_START(pc_mda_video_start)
	MCONFIG_VIDEO_UPDATE(pc_mda_video_update)
MCONFIG_END

MCONFIG_START(pcvideo_hercules)
	PC_MDA_SCREEN("hercules_screen")
	MCONFIG_DEVICE_ADD("mc6845_hercules", MC6845, MDA_CLOCK)
	MCONFIG_DEVICE_CONFIG(mc6845_hercules_intf)
	MCONFIG_VIDEO_START(pc_hercules_video_start)
	MCONFIG_VIDEO_UPDATE(pc_hercules_video_update)
MCONFIG_END

#undef PC_MDA_SCREEN
