// dgn_beta.cpp - the Dragon Beta's screen: the character-clock 6845 is
// clocked one character at a time through each frame, and every character
// clock outside horizontal sync draws one cell at the beam position in
// character or graphics mode (2, 4 or 16 colours) into the 16-colour bitmap.
#include "drux/drivers/dgn_beta.h"

#include "drux/video/crtc6845g.h"
#include "emu/cpuintrf.h"
#include "emu/debug/debugcon.h"
#include "emu/emupal.h"
#include "emu/machine/pia6821.h"
#include "emu/romload.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace {

running_device *pia_2 = nullptr;
running_device *main_cpu = nullptr;
const uint8_t *char_rom = nullptr;
// Kept from dgnbeta_video_start because the register write handlers get no machine pointer and
// need one for their log output.
running_machine *video_machine = nullptr;

constexpr const char *kCrtcRegisterNames[18] = {
	"H Total    ", "H Displayed", "H Sync Pos ", "Sync Widths", "V Total    ", "V Adjust   ",
	"V Displayed", "V Sync Pos ", "Interlace  ", "Max Scan   ", "Cursor Top ", "Cursor Bot ",
	"Start High ", "Start Low  ", "Cursor High", "Cursor Low ", "Pen High   ", "Pen Low    ",
};

/* ----- the CRTC's outputs ----- */

void on_ra(int, int ra) { dgnbeta.row_address = ra; }

// When the sync ends, the beam restarts left of the picture by the characters still to come before
// the line wraps. With sync width 8, horizontal total 113, sync position 90 and k = 8, beam_x is
// (8 - 113 + 90) * 8 = -120, so fifteen 8-pixel cells pass before column 0.
void on_hsync(running_machine *, int, int state)
{
	dgnbeta_globals &g = dgnbeta;
	g.hsync = state;
	if (state == 0)
	{
		const int k = (g.video_control & 0x18) ? 8 : 2;
		g.beam_x = ((global_crtc_register(3) & 0x0f) - global_crtc_register(0) + global_crtc_register(2)) * k;
		// a CRTC that gives no vertical sync for hours would count the line round
		if (g.beam_y < INT32_MAX)
			g.beam_y++;
	}
}

// The end of vertical sync is the frame boundary: the beam goes back to 20 lines above the
// picture, and on_hsync then counts it down to row 0.
void on_vsync(running_machine *, int, int state)
{
	dgnbeta_globals &g = dgnbeta;
	g.vsync = state;
	if (state == 0)
	{
		g.beam_y = -20;
		// The flash phase flips every 10 frames, so a full blink takes 20.
		if (++g.frame_count == 10)
		{
			g.frame_count = 0;
			g.flash_phase = !g.flash_phase;
		}
		// State 2 means interlace was requested by a write to register 8. It becomes active (1)
		// only here, so a frame never changes row layout halfway, and the field starts from 0.
		if (g.interlace_state == 2)
		{
			g.interlace_state = 1;
			g.interlace_field = 0;
		}
		else if (g.interlace_state == 1)
			g.interlace_field = !g.interlace_field;
	}
	// Runs on both edges, so CB2 follows the inverted sync level.
	if (pia_2 != nullptr)
		pia6821_cb2_w(pia_2, !state);
}

void on_display_enable(int, int state) { dgnbeta.display_enable = state; }

const global_crtc_interface kCrtcInterface = { nullptr, on_ra, on_hsync, on_vsync, on_display_enable, nullptr,
	                                           nullptr };

/* ----- drawing ----- */

// One pixel of a cell, two wide in low resolution, drawn only while the
// column's right neighbour is inside the bitmap.
inline void plot(bitmap_t *bitmap, int column, int row, int lo, uint16_t colour)
{
	// Testing column + 1 keeps the doubled pixel inside the line. The row is not tested here:
	// callers check the lower edge, and dgnbeta_video_update draws no cell with a negative beam_y.
	if (column < 0 || column + 1 >= bitmap->width)
		return;
	uint16_t *line = bitmap_addr16(bitmap, row, column);
	line[0] = colour;
	if (lo)
		line[1] = colour;
}

// Character cells: rows 2y and 2y + 1, while 2y + 1 is inside the bitmap.
inline void plot_char_pixel(bitmap_t *bitmap, int x, int y, int j, int lo, uint16_t colour)
{
	if (2 * y + 1 >= bitmap->height)
		return;
	const int column = lo ? 2 * x + 2 * j : x + j;
	plot(bitmap, column, 2 * y, lo, colour);
	plot(bitmap, column, 2 * y + 1, lo, colour);
}

// Graphics cells: one row with full interlace (or in the interlaced
// field), else a doubled row; drawn while the row below is inside.
inline void plot_gfx_pixel(bitmap_t *bitmap, int x, int y, int j, int lo, uint16_t colour)
{
	// beam_x counts undoubled pixels, so in low resolution both the cell's start and the pixel
	// index are doubled: x = 100, j = 3 lands on columns 206 and 207.
	const int column = lo ? 2 * x + 2 * j : x + j;
	const bool full_interlace = (global_crtc_register(8) & 3) == 3;
	const int row = full_interlace ? y : 2 * y;
	if (row + 1 >= bitmap->height)
		return;
	plot(bitmap, column, row, lo, colour);
	if (!full_interlace && dgnbeta.interlace_state != 1)
		plot(bitmap, column, row + 1, lo, colour);
}

// Only cells drawn with display enable on are recorded, so the border does not widen the ranges
// that beta_vid_limits prints.
void track_limits(int x, int y, int address)
{
	dgnbeta_globals &g = dgnbeta;
	g.min_x = std::min(g.min_x, x);
	g.max_x = std::max(g.max_x, x);
	g.min_y = std::min(g.min_y, y);
	g.max_y = std::max(g.max_y, y);
	g.min_address = std::min(g.min_address, address);
	g.max_address = std::max(g.max_address, address);
}

// Draws the cell at the beam from the CRTC's current memory address, row address and display
// enable. Bit 3 of video_control picks character mode and a clear bit 2 picks low resolution. With
// display enable off the cell is filled with colour 1 as border, and video RAM is not read.
void draw_cell(bitmap_t *bitmap)
{
	dgnbeta_globals &g = dgnbeta;
	const int x = g.beam_x, y = g.beam_y;
	const int lo = !(g.video_control & 0x04);
	const int ma = global_crtc_memory_address();
	const uint8_t *ram = g.ram;
	if (g.video_control & 0x08)
	{
		if (!g.display_enable)
		{
			for (int j = 0; j < 8; j++)
				plot_char_pixel(bitmap, x, y, j, lo, 1);
			return;
		}
		g.display_enable_clocks++;
		// Control bits 6 and 7 become address bits 14 and 15, and each cell takes two bytes. With
		// control 0x48 and ma = 0x101, a is 0x4100 and the offset 0x8200. For ma = 0 the
		// subtraction gives -1, which the next line turns into offset 0.
		int a = (ma - 1) | ((g.video_control & 0xc0) << 8);
		const uint32_t offset = a < 0 ? 0 : uint32_t(a) * 2;
		track_limits(x, y, int(offset));
		const uint8_t c = ram[offset], t = ram[offset + 1];
		const int r = g.row_address;
		// Flash, underline on row 9 and cursor are combined by exclusive or, so two at once
		// cancel: an underlined character under the cursor shows row 9 uninverted.
		const int invert = ((t & 0x80) && g.flash_phase) ^ ((t & 0x40) && r == 9) ^ (global_crtc_cursor() != 0);
		// Each character has 16 bytes of glyph rows, so character 0x41 at row 3 reads 0x413. The
		// mask keeps the index within 8 KB.
		uint8_t glyph = char_rom[(uint32_t(c) * 16 + uint32_t(r)) & 0x1fff];
		// Attribute bits 3-5 give the foreground and bits 0-2 the background, used directly as
		// palette entries 0-7 without going through colour_ram.
		uint16_t set = (t >> 3) & 7, clear = t & 7;
		if (invert)
			std::swap(set, clear);
		for (int j = 0; j < 8; j++, glyph = uint8_t(glyph << 1))
			plot_char_pixel(bitmap, x, y, j, lo, (glyph & 0x80) ? set : clear);
		return;
	}
	// Bit 3 is clear on this path, so depth is nonzero only when bit 4 is set. Zero selects the
	// 16-colour mode with four pixels per cell.
	const int depth = g.video_control & 0x18;
	const int two_colour = depth != 0 && (g.video_control & 0x24) == 4;
	const int pixels = depth == 0 ? 4 : two_colour ? 16 : 8;
	if (!g.display_enable)
	{
		for (int j = 0; j < pixels; j++)
			plot_gfx_pixel(bitmap, x, y, j, lo, 1);
		return;
	}
	g.display_enable_clocks++;
	// The row address supplies the low three bits, so each memory address covers eight lines of
	// one 2-byte word. With ma = 0x51 and row 2, a is 0x28a and the bytes are at 0x514 and 0x515.
	const uint32_t a = (uint32_t(ma & 0x1fff) << 3) | uint32_t(g.row_address & 7);
	track_limits(x, y, int(a * 2));
	uint8_t b0 = ram[a * 2], b1 = ram[a * 2 + 1];
	if (two_colour)
	{
		// The odd byte supplies the first eight pixels and the even byte the last eight; rotating
		// brings each bit in turn to the top, where it picks colour_ram entry 0 or 1.
		uint16_t w = uint16_t(b1 << 8 | b0);
		for (int j = 0; j < 16; j++, w = uint16_t(w << 1 | w >> 15))
			plot_gfx_pixel(bitmap, x, y, j, lo, g.colour_ram[w >> 15]);
	}
	else if (depth != 0)
	{
		// Each pixel takes one bit from each byte, b1 giving the high bit of the colour_ram index:
		// both top bits set select entry 3.
		for (int j = 0; j < 8; j++, b0 = uint8_t(b0 << 1), b1 = uint8_t(b1 << 1))
			plot_gfx_pixel(bitmap, x, y, j, lo, g.colour_ram[((b1 >> 7) << 1) | (b0 >> 7)]);
	}
	else
	{
		for (int j = 0; j < 4; j++, b0 = uint8_t(b0 << 1), b1 = uint8_t(b1 << 1))
		{
			// Bits 7 and 3 of both bytes form one palette index, bypassing colour_ram; b0 = 0x80
			// with b1 = 0x08 gives 4 + 2 = 6. Four shifts use up all 16 bits.
			const uint16_t colour = uint16_t(((b0 >> 3) & 1) << 3 | (b0 >> 7) << 2 | ((b1 >> 3) & 1) << 1 | (b1 >> 7));
			plot_gfx_pixel(bitmap, x, y, j, lo, colour);
		}
	}
}

// For graphics modes this matches the pixel count in draw_cell, so neighbouring cells meet without
// gaps. It stays undoubled in low resolution because the plot routines do the doubling.
inline int cell_advance()
{
	if ((dgnbeta.video_control & 0x18) == 0)
		return 4;
	return (dgnbeta.video_control & 0x24) == 4 ? 16 : 8;
}

/* ----- console commands ----- */

void beta_vid_log_cmd(running_machine *machine, int, int, const char **)
{
	dgnbeta.log_crtc_writes = !dgnbeta.log_crtc_writes;
	debug_console_printf(machine, "6845 register write info set : %d\n", dgnbeta.log_crtc_writes);
}

// Paints vertical stripes that repeat colours 0 to 7 every eight columns. Nothing happens until an
// update has stored a bitmap.
void beta_vid_fill_cmd(running_machine *, int, int, const char **)
{
	bitmap_t *bitmap = dgnbeta.last_bitmap;
	if (bitmap == nullptr)
		return;
	for (int y = 1; y <= 698 && y < bitmap->height; y++)
		for (int x = 1; x <= 898 && x < bitmap->width; x++)
			*bitmap_addr16(bitmap, y, x) = uint16_t(x & 7);
}

// Parameters are two opposite corners as x, y, x, y and then the colour, in decimal. Missing or
// unreadable ones stay 0, the corners may come in either order, and points outside the bitmap are
// skipped.
void beta_vid_box_cmd(running_machine *machine, int, int params, const char **param)
{
	int v[5] = { 0, 0, 0, 0, 0 };
	for (int i = 0; i < params && i < 5; i++)
		std::sscanf(param[i], "%d", &v[i]);
	bitmap_t *bitmap = dgnbeta.last_bitmap;
	if (bitmap != nullptr)
	{
		const auto put = [bitmap](int x, int y, int colour) {
			if (x >= 0 && y >= 0 && x < bitmap->width && y < bitmap->height)
				*bitmap_addr16(bitmap, y, x) = uint16_t(colour);
		};
		const int x1 = std::min(v[0], v[2]), x2 = std::max(v[0], v[2]);
		const int y1 = std::min(v[1], v[3]), y2 = std::max(v[1], v[3]);
		for (int x = x1; x <= x2; x++)
		{
			put(x, y1, v[4]);
			put(x, y2, v[4]);
		}
		for (int y = y1; y <= y2; y++)
		{
			put(x1, y, v[4]);
			put(x2, y, v[4]);
		}
	}
	debug_console_printf(machine, "ScreenBox()\n");
}

void beta_vid_cmd(running_machine *, int, int, const char **)
{
	dgnbeta.console_flag = !dgnbeta.console_flag;
}

void beta_vid_limits_cmd(running_machine *machine, int, int, const char **)
{
	const dgnbeta_globals &g = dgnbeta;
	debug_console_printf(machine, "Min X     =$%4X, Max X     =$%4X\n", g.min_x, g.max_x);
	debug_console_printf(machine, "Min Y     =$%4X, Max Y     =$%4X\n", g.min_y, g.max_y);
	debug_console_printf(machine, "MinVidAddr=$%5X, MaxVidAddr=$%5X\n", g.min_address, g.max_address);
	debug_console_printf(machine, "HsyncMin  =%d, VSyncMin=%d\n", g.hsync_min, g.vsync_min);
	debug_console_printf(machine, "Interlace =%d\n", g.interlace_state);
	debug_console_printf(machine, "DEPos=%d\n", g.display_enable_clocks);
	if ((g.video_control & 0x18) == 0)
		debug_console_printf(machine, "Gfx16\n");
	else if ((g.video_control & 0x24) == 4)
		debug_console_printf(machine, "Gfx2\n");
	else
		debug_console_printf(machine, "Gfx4/Text\n");
}

// Caps the CRTC clocks of one screen update. Zero or a negative value stops the update from
// clocking or drawing, and text that is not a number leaves the limit as it was.
void beta_vid_clkmax_cmd(running_machine *, int, int params, const char **param)
{
	if (params >= 1)
		std::sscanf(param[0], "%d", &dgnbeta.clock_limit);
}

// The minimums start at the largest int and the maximums at -1, so the first tracked cell replaces
// them all.
void reset_limits()
{
	dgnbeta_globals &g = dgnbeta;
	g.min_x = g.min_y = g.min_address = 0x7fffffff;
	g.max_x = g.max_y = g.max_address = -1;
}

} // anonymous namespace

void dgnbeta_video_reset(running_machine *)
{
	logerror("dgnbeta_video_reset\n");
	global_crtc_reset();
}

void dgnbeta_video_start(running_machine *machine)
{
	dgnbeta_globals &g = dgnbeta;
	video_machine = machine;
	pia_2 = machine_find_device(machine, "pia_2");
	main_cpu = machine_find_device(machine, "maincpu");
	char_rom = memory_region_base(machine, "gfx1");
	crtc6845_global_config(&kCrtcInterface);
	global_crtc_set_personality(4);
	g.video_control = 0;
	g.clock_limit = 65000;
	g.frame_count = 0;
	g.flash_phase = 0;
	g.interlace_state = 0;
	g.interlace_field = 0;
	g.hsync = g.vsync = g.display_enable = g.row_address = 0;
	g.beam_x = g.beam_y = 0;
	g.log_crtc_writes = 0;
	g.last_bitmap = nullptr;
	reset_limits();
	if (machine->debug_flags & DEBUG_FLAG_ENABLED)
	{
		debug_console_register_command(machine, "beta_vid_log", CMDFLAG_NONE, 0, 0, 0, beta_vid_log_cmd);
		debug_console_register_command(machine, "beta_vid_fill", CMDFLAG_NONE, 0, 0, 0, beta_vid_fill_cmd);
		debug_console_register_command(machine, "beta_vid_box", CMDFLAG_NONE, 0, 0, 5, beta_vid_box_cmd);
		debug_console_register_command(machine, "beta_vid", CMDFLAG_NONE, 0, 0, 0, beta_vid_cmd);
		debug_console_register_command(machine, "beta_vid_limits", CMDFLAG_NONE, 0, 0, 0, beta_vid_limits_cmd);
		debug_console_register_command(machine, "beta_vid_clkmax", CMDFLAG_NONE, 0, 1, 1, beta_vid_clkmax_cmd);
	}
}

// Clocks the CRTC through the rest of a vertical sync, then draws until the next one begins. Both
// phases share one clock budget, so a CRTC programmed without sync cannot hang the emulator. Beam
// and sync state persist between calls, so an update cut short by the limit continues where it
// stopped.
uint32_t dgnbeta_video_update(running_device *, bitmap_t *bitmap, const rectangle *)
{
	dgnbeta_globals &g = dgnbeta;
	g.last_bitmap = bitmap;
	running_machine *machine = video_machine;
	const int limit = g.clock_limit;
	int n = 0;
	while (g.vsync && n < limit)
	{
		global_crtc_clock(machine);
		n++;
	}
	if (g.vsync)
		return 0;
	while (n < limit && !g.vsync)
	{
		// No cells are drawn during horizontal sync and the beam is not advanced; on_hsync sets
		// its new position when the sync ends.
		if (g.hsync)
		{
			while (g.hsync && n < limit)
			{
				global_crtc_clock(machine);
				n++;
			}
			continue;
		}
		if (g.beam_x >= 0 && g.beam_x <= 698 && g.beam_y >= 0 && g.beam_y <= 548)
			draw_cell(bitmap);
		// past the last cell the beam waits for the horizontal sync (a CRTC
		// that gives none would count it round in a minute and a half)
		if (g.beam_x <= 698)
			g.beam_x += cell_advance();
		// Must follow the beam advance: this clock may end in on_hsync setting beam_x, and
		// advancing afterwards would shift the new line by a cell.
		global_crtc_clock(machine);
		n++;
	}
	return 0;
}

void dgnbeta_palette_init(running_machine *machine, const uint8_t *)
{
	for (int i = 0; i < 16; i++)
	{
		// Bit 3 is brightness and bits 0, 1 and 2 are red, green and blue: entry 1 is 0xff800000
		// and entry 9 is 0xffff0000. Entry 8 is black like entry 0.
		const uint32_t level = (i & 8) ? 0xff : 0x80;
		const uint32_t r = (i & 1) ? level : 0, g = (i & 2) ? level : 0, b = (i & 4) ? level : 0;
		palette_set_entry_color(machine->palette, uint32_t(i), 0xff000000u | r << 16 | g << 8 | b);
	}
}

uint8_t dgnbeta_6845_r(address_space *, offs_t)
{
	return uint8_t(global_crtc_register_r(0));
}

// Even offsets select a register and odd offsets write it. The selected number is also kept here,
// since the interlace check and the log need it.
void dgnbeta_6845_w(address_space *, offs_t offset, uint8_t data)
{
	dgnbeta_globals &g = dgnbeta;
	if (!(offset & 1))
	{
		g.crtc_register = data & 0x1f;
		global_crtc_index_w(0, data);
		return;
	}
	// Any nonzero interlace mode is only armed here and takes effect at the end of the next
	// vertical sync; mode 0 switches it off at once.
	if (g.crtc_register == 8)
		g.interlace_state = (data & 3) ? 2 : 0;
	global_crtc_register_w(0, data);
	if (g.log_crtc_writes && video_machine != nullptr)
		debug_console_printf(video_machine, "6845 write Reg %s Addr=%3d Data=%3d ($%02X) \n",
		                     g.crtc_register < 18 ? kCrtcRegisterNames[g.crtc_register] : "Unknown    ",
		                     g.crtc_register, data, data);
}

void dgnbeta_colour_ram_w(address_space *, offs_t offset, uint8_t data)
{
	// Four entries repeat through the address range, each holding a 4-bit palette index.
	dgnbeta.colour_ram[offset & 3] = data & 0x0f;
}

void dgnbeta_video_control_w(running_device *, uint32_t, uint8_t data)
{
	dgnbeta_globals &g = dgnbeta;
	g.video_control = data;
	if (g.log_crtc_writes && video_machine != nullptr)
		debug_console_printf(video_machine, "I28-PB=$%2X, %2X-%s-%s-%s-%s-%s-%s PC=%4X\n", data, data & 0xc0,
		                     (data & 0x20) ? "FS" : "  ", (data & 0x10) ? "CT" : "  ", (data & 0x08) ? "Ch" : "Gf",
		                     (data & 0x04) ? "Hi" : "Lo", (data & 0x02) ? "C0" : "C1", (data & 0x01) ? "Wi" : "  ",
		                     unsigned(device_get_info_int(main_cpu, CPUINFO_REGISTER + REG_GENPC)));
}
