// cgc7900.cpp - the Chromatics CGC 7900 colour graphics terminal: a 68000
// with 2 MB of RAM, 2 MB of plane memory (kept, not shown), a colour
// look-up table, an 85 x 96 character overlay drawn over the screen with
// blink, an AY-3-8910 and two 8251s. Keyboard, disk, z-mode and colour
// status answer with fixed values.
//
// Overlay cell (two words, 170 words a row of 8 lines):
//   A (attribute): bit 15 solid (colour 7), 12 draw foreground, 11 draw
//                  background, 2-0 background colour
//   B (character): 10-8 foreground colour, 7-0 character
// overlay_control (E4001A): bit 12 blinks solid cells, bit 11 blinks the
// foreground; the blink flips every third of a second.
#include "drux/machine/msm8251.h"
#include "emu/cpu/m68000/m68kcpu.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/ay8910.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "lib/util/palette.h"

#include <algorithm>
#include <cstring>

namespace {

// Packs an opaque colour as alpha, red, green, blue from the top byte down: cgc_rgb(0xff, 0x80, 0)
// gives 0xffff8000. Nothing is masked, so a component above 255 would spill into its neighbour.
constexpr rgb_t cgc_rgb(uint32_t r, uint32_t g, uint32_t b) { return 0xff000000u | r << 16 | g << 8 | b; }

// A cell takes two words, so a row is 85 * 2 = 170 words. At 8 pixels a cell the overlay is 680
// pixels wide and leaves the right part of the 1024-pixel screen untouched; 768 lines make 96
// rows.
constexpr int OVERLAY_COLUMNS = 85, OVERLAY_ROW_WORDS = 170, SCREEN_LINES = 768;
// 32 KB: the 96 rows of 170 words the display reads fit in it.
constexpr uint32_t OVERLAY_WORDS = 0x4000;

// One instance per machine. The RAM pointers are filled in through AM_BASE_MEMBER in the address
// map, so a member renamed here must be renamed there too.
struct cgc7900_state
{
	DRIVER_STATE_ALLOC(cgc7900_state)

	uint16_t int_mask;
	// Main memory as 16-bit words, starting at address 0; the reset handler writes the start
	// vectors through it.
	uint16_t *ram;
	// The colour table is 0x400 bytes, two words for each of 256 entries. The overlay is 0x8000
	// bytes, which is the 0x4000 words of OVERLAY_WORDS.
	uint16_t *plane_ram, *clut_ram, *overlay_ram;
	// Points into the "gfx1" region, 8 bytes a glyph with bit 0 as the leftmost pixel. It is set
	// at video start and needs no saving.
	const uint8_t *char_rom;
	// Pointers to single register words inside mapped RAM, so a CPU write is seen at the next read
	// with no handler between. draw_overlay dereferences overlay_control without a null test, so
	// its map entry has to stay.
	uint16_t *roll_bitmap_x, *pan_x, *pan_y, *zoom, *blink_select, *plane_select, *plane_switch,
	    *color_status_fg, *color_status_bg, *overlay_control;
	// Holds 0 or 1. It is saved with an item size of 4 bytes, so a change of type must be matched
	// in cgc7900_machine_start.
	uint32_t blink;
};

// The cast is valid because the machine configuration allocates driver_data with
// cgc7900_state::alloc.
cgc7900_state *state_of(running_machine *machine) { return static_cast<cgc7900_state *>(machine->driver_data); }

// 170 words * 96 rows = 16320, which fits in 16384 with 64 words to spare. This is what lets
// draw_overlay index the RAM without a bounds test.
static_assert(OVERLAY_ROW_WORDS * (SCREEN_LINES / 8) <= OVERLAY_WORDS, "the overlay display stays in its RAM");

/* ----- fixed answers ----- */

uint16_t cgc7900_z_mode_r(address_space *, offs_t, uint16_t) { return 0; }
void cgc7900_z_mode_w(address_space *, offs_t, uint16_t, uint16_t) {}
void cgc7900_color_status_w(address_space *, offs_t, uint16_t, uint16_t) {}
uint16_t keyboard_r(address_space *, offs_t, uint16_t) { return 0; }
void keyboard_w(address_space *, offs_t, uint16_t, uint16_t) {}
uint16_t disk_data_r(address_space *, offs_t, uint16_t) { return 0; }
void disk_data_w(address_space *, offs_t, uint16_t, uint16_t) {}
// The answer does not depend on earlier writes to the disk command or data handlers, which are
// ignored. Only bit 2 reads as 0.
uint16_t disk_status_r(address_space *, offs_t, uint16_t) { return 0xfffb; }
void disk_command_w(address_space *, offs_t, uint16_t, uint16_t) {}
uint16_t cgc7900_sync_r(address_space *, offs_t, uint16_t) { return 0xffff; }

void interrupt_mask_w(address_space *space, offs_t, uint16_t data, uint16_t)
{
	state_of(space->machine)->int_mask = data;
}

/* ----- video ----- */

void cgc7900_blink_tick(running_device *timer, void *, int32_t)
{
	cgc7900_state *s = state_of(timer->machine);
	// A full cycle of shown and hidden takes two ticks, about two thirds of a second.
	s->blink = s->blink ? 0 : 1;
}

// Entries 0 to 7 are the overlay's fixed pens, with bit 2 of the index for red, bit 1 for green
// and bit 0 for blue: entry 6 is yellow and entry 7 white. The colour table starts at entry 8 and
// never changes them.
void cgc7900_palette_init(running_machine *machine, const uint8_t *)
{
	for (uint32_t i = 0; i < 8; i++)
		palette_set_entry_color(machine->palette, i,
		                        cgc_rgb((i & 4) ? 0xff : 0, (i & 2) ? 0xff : 0, (i & 1) ? 0xff : 0));
}

void cgc7900_video_start(running_machine *machine)
{
	// The region is 0x800 bytes, 256 glyphs of 8 lines, so a character code of 0 to 255 always
	// lands inside it.
	state_of(machine)->char_rom = memory_region_base(machine, "gfx1");
}

// Turns the whole colour table into palette entries 8 to 263, which with the 8 fixed pens makes
// the configured length of 264. Doing it at each screen update means CPU writes to the table need
// no handler of their own.
void update_clut(running_machine *machine, const cgc7900_state *s)
{
	for (uint32_t n = 0; n < 256; n++)
	{
		// The first word holds green in its high byte and blue in its low byte; the second holds
		// red in its low byte, and its high byte is ignored. Words 0x1234 and 0x0056 give red
		// 0x56, green 0x12, blue 0x34.
		const uint16_t w0 = s->clut_ram[2 * n], w1 = s->clut_ram[2 * n + 1];
		palette_set_entry_color(machine->palette, 8 + n, cgc_rgb(w1 & 0xff, w0 >> 8, w0 & 0xff));
	}
}

// Eight pixels a cell, as two 64-bit words of four 16-bit pens: lanes[m]
// has all ones in the lanes of pixel p where bit p of m is set.
struct pixel_lanes
{
	// First index is the 8-bit pixel mask, second the half of the cell: 0 for pixels 0 to 3, 1 for
	// pixels 4 to 7.
	uint64_t w[256][2];
	constexpr pixel_lanes() : w()
	{
		// Pixel p goes to word p / 4, lane p % 4. Bit 5, for example, sets bits 16 to 31 of the
		// second word.
		for (int m = 0; m < 256; m++)
			for (int p = 0; p < 8; p++)
				if ((m >> p) & 1)
					w[m][p / 4] |= uint64_t(0xffff) << (16 * (p % 4));
	}
};
// Built at compile time, 256 * 2 * 8 = 4096 bytes, so drawing only looks masks up.
constexpr pixel_lanes lanes;
// Mask 0x81 has bits 0 and 7 set: pixel 0 fills the lowest lane of the first word, pixel 7 the
// highest lane of the second.
static_assert(lanes.w[0x81][0] == 0xffff && lanes.w[0x81][1] == 0xffff000000000000ull, "pixel 0 is the lowest lane");
// draw_overlay copies these words straight over 16-bit pixels. On a big-endian host each group of
// four pixels would come out reversed.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the lowest lane is the first pixel in memory");

// A cell that draws nothing (no solid, foreground or background bit) is
// skipped; cells wholly inside the clip are written eight pixels at once.
void draw_overlay(const cgc7900_state *s, bitmap_t *bitmap, const rectangle *cliprect)
{
	// Read once per call, so one call draws all its cells with the same blink settings.
	const uint16_t control = *s->overlay_control;
	// With its control bit set, a solid cell is hidden while blink is 0, and the foreground on the
	// next line goes off in that same phase, so the two blink together.
	const bool hide_solid = (control & 0x1000) && !s->blink;
	const bool fg_on = !(control & 0x0800) || s->blink;
	const int y_end = std::min(cliprect->max_y, SCREEN_LINES - 1);
	const int x_end = std::min(cliprect->max_x, OVERLAY_COLUMNS * 8 - 1);
	for (int y = std::max(cliprect->min_y, 0); y <= y_end; y++)
	{
		uint16_t *row = bitmap_addr16(bitmap, y, 0);
		const uint16_t *cells = s->overlay_ram + (y / 8) * OVERLAY_ROW_WORDS;
		// The line within the glyph is added once here, so that character * 8 alone finds the
		// right byte in the loop.
		const uint8_t *glyphs = s->char_rom + (y & 7);
		for (int c = 0; c < OVERLAY_COLUMNS; c++)
		{
			const int x0 = c * 8;
			const uint16_t a = cells[2 * c];
			// 0x9800 is bits 15, 12 and 11 together. The other two tests drop cells that lie
			// wholly right or left of the clip.
			if (!(a & 0x9800) || x0 > x_end || x0 + 7 < cliprect->min_x)
				continue;
			uint8_t g, draw;
			uint64_t fg, bg;
			if (a & 0x8000)
			{
				// A hidden solid cell leaves the bitmap as it is; it does not paint a background.
				if (hide_solid)
					continue;
				// Every pixel is drawn and pen 7 serves as both colours, so the glyph and the
				// other attribute bits have no effect on a solid cell.
				g = 0xff;
				draw = 0xff;
				fg = bg = 7;
			}
			else
			{
				const uint16_t b = cells[2 * c + 1];
				// In the hidden phase the glyph becomes empty rather than the cell being skipped.
				// A cell with bit 11 set then shows its background over all 8 pixels, while a cell
				// with only bit 12 draws nothing.
				g = fg_on ? glyphs[(b & 0xff) * 8] : 0;
				fg = (b >> 8) & 7;
				bg = a & 7;
				// a set bit draws the foreground when A bit 12 allows; a clear one the background when bit 11 does
				draw = uint8_t(((a & 0x1000) ? g : 0) | ((a & 0x0800) ? uint8_t(~g) : 0));
			}
			// Copies the pen into all four lanes: 5 becomes 0x0005000500050005. Pens are at most
			// 7, so no lane carries into the next.
			fg *= 0x0001000100010001ull;
			bg *= 0x0001000100010001ull;
			uint16_t *out = row + x0;
			// Only a cell with all 8 pixels inside the clip may take the wide path, since that
			// path rewrites the memory of all 8.
			if (x0 >= cliprect->min_x && x0 + 7 <= x_end)
			{
				for (int half = 0; half < 2; half++)
				{
					// Selects without branching: where the glyph lane is all ones, bg ^ fg ^ bg
					// leaves fg; where it is zero, bg remains.
					const uint64_t pens = bg ^ ((fg ^ bg) & lanes.w[g][half]);
					const uint64_t mask = lanes.w[draw][half];
					uint64_t old;
					// memcpy is used because the pixels are 16-bit objects, and reading them
					// through a 64-bit pointer would break the aliasing and alignment rules.
					std::memcpy(&old, out + 4 * half, 8);
					// Lanes outside the draw mask get their old pixels back, so undrawn parts of a
					// cell stay transparent.
					old = (old & ~mask) | (pens & mask);
					std::memcpy(out + 4 * half, &old, 8);
				}
			}
			else
			{
				// For a cell cut by the clip edge. With min_x at 3, cell 0 writes only pixels 3 to
				// 7. The & 7 recovers the single pen from the value spread over four lanes above.
				for (int p = 0; p < 8; p++)
					if ((draw >> p) & 1 && x0 + p >= cliprect->min_x && x0 + p <= x_end)
						out[p] = uint16_t(((g >> p) & 1 ? fg : bg) & 7);
			}
		}
	}
}

// Refreshes the palette from the colour table, then draws the overlay within the clip; the plane
// memory is not read.
uint32_t cgc7900_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	running_machine *machine = screen->machine;
	const cgc7900_state *s = state_of(machine);
	update_clut(machine, s);
	draw_overlay(s, bitmap, cliprect);
	return 0;
}

/* ----- start and reset ----- */

void cgc7900_machine_start(running_machine *machine)
{
	cgc7900_state *s = state_of(machine);
	// Registers the RAM through its pointer, so the address map must have filled that in before
	// this runs. The size is 2 bytes an item and the count is in words.
	state_register_entry(machine, "globals", nullptr, 0, "state->overlay_ram", s->overlay_ram, 2, OVERLAY_WORDS,
	                     __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "state->blink", &s->blink, 4, 1, __FILE__, __LINE__);
}

void cgc7900_machine_reset(running_machine *machine)
{
	cgc7900_state *s = state_of(machine);
	// The 68000 takes its stack pointer from address 0 and its program counter from address 4,
	// where this map has RAM; the ROM is at 0x800000. Its first 8 bytes must therefore be copied
	// before the processor is reset on the next line.
	std::memcpy(s->ram, memory_region_base(machine, "uh8"), 8);
	device_call_reset(machine->firstcpu);
}

const msm8251_interface cgc7900_uart = { nullptr, nullptr, nullptr };

const ay8910_interface cgc7900_ay8910_interface = { AY8910_LEGACY_OUTPUT, { 1000, 1000, 1000 }, DEVCB_NULL, DEVCB_NULL,
	                                                DEVCB_NULL, DEVCB_NULL };

// One bit per pixel and 8 * 8 = 64 bits a glyph, so 256 glyphs fill the 0x800 bytes of "gfx1".
// draw_overlay reads the ROM directly and does not go through this layout.
const gfx_layout cgc7900_charlayout = { 8, 8, 256, 1, { 0 }, { 7, 6, 5, 4, 3, 2, 1, 0 },
	                                    { 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8 }, 8 * 8 };

} // namespace

// The entry with a null region ends the list and must stay last.
static const gfx_decode_entry cgc7900_gfxdecode[] = { { "gfx1", 0, &cgc7900_charlayout, 0, 1, 0, 0 },
	                                                  { nullptr, 0, nullptr, 0, 0, 0, 0 } };

/* ----- address map ----- */

// clang-format off
static ADDRESS_MAP_START(cgc7900_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_UNMAP_HIGH
	AM_RANGE(0x000000, 0x1fffff) AM_RAM AM_BASE_MEMBER(cgc7900_state, ram)
	AM_RANGE(0x800000, 0x80ffff) AM_ROM AM_REGION("uh8", 0)
	AM_RANGE(0xa00000, 0xbfffff) AM_READWRITE(cgc7900_z_mode_r, cgc7900_z_mode_w)
	AM_RANGE(0xc00000, 0xdfffff) AM_RAM AM_BASE_MEMBER(cgc7900_state, plane_ram)
	AM_RANGE(0xe00000, 0xe1ffff) AM_WRITE(cgc7900_color_status_w)
	AM_RANGE(0xe30000, 0xe303ff) AM_RAM AM_BASE_MEMBER(cgc7900_state, clut_ram)
	AM_RANGE(0xe38000, 0xe3ffff) AM_RAM AM_BASE_MEMBER(cgc7900_state, overlay_ram)
	AM_RANGE(0xe40000, 0xe40fff) AM_RAM
	AM_RANGE(0xe40000, 0xe40001) AM_RAM AM_BASE_MEMBER(cgc7900_state, roll_bitmap_x)
	AM_RANGE(0xe40002, 0xe40003) AM_RAM AM_BASE_MEMBER(cgc7900_state, pan_x)
	AM_RANGE(0xe40004, 0xe40005) AM_RAM AM_BASE_MEMBER(cgc7900_state, pan_y)
	AM_RANGE(0xe40006, 0xe40007) AM_RAM AM_BASE_MEMBER(cgc7900_state, zoom)
	AM_RANGE(0xe40010, 0xe40011) AM_RAM AM_BASE_MEMBER(cgc7900_state, blink_select)
	AM_RANGE(0xe40012, 0xe40013) AM_RAM AM_BASE_MEMBER(cgc7900_state, plane_select)
	AM_RANGE(0xe40014, 0xe40015) AM_RAM AM_BASE_MEMBER(cgc7900_state, plane_switch)
	AM_RANGE(0xe40016, 0xe40017) AM_RAM AM_BASE_MEMBER(cgc7900_state, color_status_fg)
	AM_RANGE(0xe40018, 0xe40019) AM_RAM AM_BASE_MEMBER(cgc7900_state, color_status_bg)
	AM_RANGE(0xe4001a, 0xe4001b) AM_RAM AM_BASE_MEMBER(cgc7900_state, overlay_control)
	AM_RANGE(0xff8000, 0xff8001) AM_DEVREADWRITE_BITS("uc10", msm8251_data_r, msm8251_data_w, 8, 0x02)
	AM_RANGE(0xff8002, 0xff8003) AM_DEVREADWRITE_BITS("uc10", msm8251_status_r, msm8251_control_w, 8, 0x02)
	AM_RANGE(0xff8040, 0xff8041) AM_DEVREADWRITE_BITS("uc8", msm8251_data_r, msm8251_data_w, 8, 0x02)
	AM_RANGE(0xff8042, 0xff8043) AM_DEVREADWRITE_BITS("uc8", msm8251_status_r, msm8251_control_w, 8, 0x02)
	AM_RANGE(0xff8080, 0xff8081) AM_READWRITE(keyboard_r, keyboard_w)
	AM_RANGE(0xff8100, 0xff8101) AM_READWRITE(disk_data_r, disk_data_w)
	AM_RANGE(0xff8120, 0xff8121) AM_READWRITE(disk_status_r, disk_command_w)
	AM_RANGE(0xff8140, 0xff8141) AM_READ_PORT("BEZEL")
	AM_RANGE(0xff8200, 0xff8201) AM_WRITE(interrupt_mask_w)
	AM_RANGE(0xff824a, 0xff824b) AM_READ(cgc7900_sync_r)
	AM_RANGE(0xff83c0, 0xff83c1) AM_DEVWRITE_BITS("uc4", ay8910_address_w, 8, 0x02)
	AM_RANGE(0xff83c2, 0xff83c3) AM_DEVREAD_BITS("uc4", ay8910_r, 8, 0x02)
	AM_RANGE(0xff83c4, 0xff83c5) AM_DEVWRITE_BITS("uc4", ay8910_data_w, 8, 0x02)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

// clang-format off
INPUT_PORTS_START(cgc7900)
	PORT_START("BEZEL")
	PORT_BIT(0x01, 0x01, KEYBOARD) PORT_NAME("Bezel 7")
	PORT_BIT(0x02, 0x02, KEYBOARD) PORT_NAME("Bezel 8")
	PORT_BIT(0x04, 0x04, KEYBOARD) PORT_NAME("Bezel 5")
	PORT_BIT(0x08, 0x08, KEYBOARD) PORT_NAME("Bezel 6")
	PORT_BIT(0x10, 0x10, KEYBOARD) PORT_NAME("Bezel 3")
	PORT_BIT(0x20, 0x20, KEYBOARD) PORT_NAME("Bezel 4")
	PORT_BIT(0x40, 0x40, KEYBOARD) PORT_NAME("Bezel 1")
	PORT_BIT(0x80, 0x80, KEYBOARD) PORT_NAME("Bezel 2")
	PORT_START("JOYSTICK_X")
	PORT_BIT(0x3ff, 0x200, AD_STICK_X) PORT_MINMAX(0, 0x3ff) PORT_SENSITIVITY(100) PORT_KEYDELTA(50)
	PORT_START("JOYSTICK_Y")
	PORT_BIT(0x3ff, 0x200, AD_STICK_Y) PORT_MINMAX(0, 0x3ff) PORT_SENSITIVITY(100) PORT_KEYDELTA(50)
	PORT_START("JOYSTICK_Z")
	PORT_BIT(0x3ff, 0x200, AD_STICK_Z) PORT_MINMAX(0, 0x3ff) PORT_SENSITIVITY(100) PORT_KEYDELTA(50)
	PORT_START("LIGHT_PEN_X")
	PORT_BIT(0x1ff, 0x100, LIGHTGUN_X) PORT_MINMAX(0, 0x1ff) PORT_SENSITIVITY(20) PORT_KEYDELTA(25) PORT_CROSSHAIR(X, 1.0, 0.0, 0)
	PORT_START("LIGHT_PEN_Y")
	PORT_BIT(0x1ff, 0xc0, LIGHTGUN_Y) PORT_MINMAX(0, 0x17f) PORT_SENSITIVITY(20) PORT_KEYDELTA(25) PORT_CROSSHAIR(Y, 1.0, 0.0, 0)
INPUT_PORTS_END
// clang-format on

/* ----- machine configuration ----- */

MCONFIG_START(cgc7900_machine_config)
	MCONFIG_DRIVER_DATA(cgc7900_state::alloc)

	MCONFIG_CPU_ADD("uh8", m68000_get_info, 7120000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, cgc7900_mem)
	MCONFIG_MACHINE_START(cgc7900_machine_start)
	MCONFIG_MACHINE_RESET(cgc7900_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(2500000000000000LL)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(1024, 768)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 1023, 0, 767)
	MCONFIG_GFXDECODE(cgc7900_gfxdecode)
	MCONFIG_PALETTE_LENGTH(264)
	MCONFIG_PALETTE_INIT(cgc7900_palette_init)
	MCONFIG_VIDEO_START(cgc7900_video_start)
	MCONFIG_VIDEO_UPDATE(cgc7900_video_update)

	MCONFIG_TIMER_ADD_PERIODIC("blink", cgc7900_blink_tick, 333333333333333LL)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("uc4", SOUND_AY8910, 1780000)
	MCONFIG_SOUND_CONFIG(cgc7900_ay8910_interface)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)

	MCONFIG_MSM8251_ADD("uc10", cgc7900_uart)
	MCONFIG_MSM8251_ADD("uc8", cgc7900_uart)
MCONFIG_END

/* ----- ROM set ----- */

ROM_START(cgc7900)
	ROM_REGION16_BE(0x10000, "uh8", 0)
	ROM_LOAD16_BYTE("210274 800k even a3ee term 1.4.ue24", 0x0000, 0x1000, CRC(5fa8f368))
	ROM_LOAD16_BYTE("210275 800k odd bbb3 term 1.4.uf24", 0x0001, 0x1000, CRC(4d479457))
	ROM_LOAD16_BYTE("210276 802k even 0c22 term 1.4.ue22", 0x2000, 0x1000, CRC(c88c44ec))
	ROM_LOAD16_BYTE("210277 802k odd b58c term 1.4.uf22", 0x2001, 0x1000, CRC(52ffe01f))
	ROM_LOAD16_BYTE("210278 804k even eaf4 term 1.4.ue21", 0x4000, 0x1000, CRC(7fe326db))
	ROM_LOAD16_BYTE("210279 804k odd 3f6d term 1.4.uf21", 0x4001, 0x1000, CRC(6c12d81c))
	ROM_LOAD16_BYTE("210280 806k even 679d term 1.4.ue20", 0x6000, 0x1000, CRC(70930d74))
	ROM_LOAD16_BYTE("210281 1.4 806k odd sum 611e.uf20", 0x6001, 0x1000, CRC(8080aa2a))
	ROM_LOAD16_BYTE("su7700 210282 808k even opmod term 1.4 sum 2550.ue18", 0x8000, 0x1000, CRC(8f5834cd))
	ROM_LOAD16_BYTE("su7700 210283 808k odd opmod term 1.4 sum faca.uf18", 0x8001, 0x1000, CRC(e593b133))
	ROM_LOAD16_BYTE("210258 80ak even b2f6 mon 1.3.ue15", 0xa000, 0x1000, CRC(ec5a1250))
	ROM_LOAD16_BYTE("210259 80ak odd cd66 mon 1.3.uf15", 0xa001, 0x1000, CRC(61eb43c6))
	ROM_LOAD16_BYTE("210244 80c even ce40 dos 1.6b.ue13", 0xc000, 0x1000, CRC(3b64e4cb))
	ROM_LOAD16_BYTE("210245 80c odd 1ac3 dos 1.6b.uf13", 0xc001, 0x1000, CRC(0b6539ca))
	ROM_LOAD16_BYTE("210290 idris even rel3 sum 0cce.ue12", 0xe000, 0x1000, CRC(07065772))
	ROM_LOAD16_BYTE("210291 idris odd rel3 sum 5d11.uf12", 0xe001, 0x1000, CRC(d81b30da))

	ROM_REGION(0x800, "gfx1", 0)
	ROM_LOAD("norm chrset 4b40.ua13", 0x000, 0x400, CRC(55eb7b87))
	ROM_LOAD("alt 46a7.ua14", 0x400, 0x400, CRC(be22b7e4))

	ROM_REGION(0x800, "i8035", 0)
	ROM_LOAD("keyboard controller i8035", 0x000, 0x800, NO_DUMP)

	ROM_REGION(0x20, "proms", 0)
	ROM_LOAD("rp0a.ub8", 0x00, 0x20, NO_DUMP)
	ROM_LOAD("rp1a.ub7", 0x00, 0x20, NO_DUMP)
	ROM_LOAD("rp2a.ub9", 0x00, 0x20, NO_DUMP)
	ROM_LOAD("ha-5.ub1", 0x00, 0x20, NO_DUMP)
	ROM_LOAD("03c0.ua16", 0x00, 0x20, NO_DUMP)
	ROM_LOAD("03c0.ua11", 0x00, 0x20, NO_DUMP)

	ROM_REGION(0x1400, "11d", 0)
	ROM_LOAD("35 1.7b", 0x0000, 0x400, NO_DUMP)
	ROM_LOAD("35 2.7b", 0x0400, 0x400, NO_DUMP)
	ROM_LOAD("35 3.7b", 0x0800, 0x400, NO_DUMP)
	ROM_LOAD("35 4.7b", 0x0c00, 0x400, NO_DUMP)
	ROM_LOAD("35 5.7b", 0x1000, 0x400, NO_DUMP)
ROM_END

/* ----- system record ----- */

extern const game_driver driver_cgc7900;
// The extern declaration above gives this const record external linkage; without it the record
// would be private to this source file.
const game_driver driver_cgc7900 = { "src/drux/drivers/cgc7900.cpp", "0", "cgc7900", "CGC 7900", "1980", "Chromatics",
	                                 cgc7900_machine_config, INPUT_PORTS_NAME(cgc7900), nullptr, ROM_NAME(cgc7900),
	                                 nullptr, GAME_NOT_WORKING };
