// bcs3.cpp - the BCS 3: a small Z80 computer whose firmware draws text
// from a block of video RAM. Four firmware revisions differ in clock,
// memory map, screen size and in how the visible window is found: rev 2.4
// shows a fixed 12 x 28 block, the later ones follow the firmware's text
// pointer. No sound, no cassette, no interrupt source and no I/O port.
//
//   0000-0FFF  ROM          1000-11FF  "LINE9"
//   1200-13FF  the other rows, selected by the low address bits (active low)
//   3C00-      RAM, with the video RAM inside it; F000-F3FF the editor ROM
//              on rev 3.1
//
// Its tests: tests/drux/drivers/test_bcs3.cpp.
#include "emu/cpu/z80/z80.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/romload.h"
#include "emu/video.h"
#include "emu/video/generic.h"

#include <cstddef>

namespace {

struct bcs3_state
{
	DRIVER_STATE_ALLOC(bcs3_state)

	uint8_t *p_chargen;
	uint8_t *p_videoram;
};

bcs3_state *state_of(running_machine *machine) { return static_cast<bcs3_state *>(machine->driver_data); }

/* ----- memory ----- */

// The OR of every row 0-8 whose address bit is low; 0 with none selected.
uint8_t bcs3_keyboard_r(address_space *space, offs_t offset)
{
	static const char *const rows[9] = { "LINE0", "LINE1", "LINE2", "LINE3", "LINE4",
		                                 "LINE5", "LINE6", "LINE7", "LINE8" };
	uint8_t data = 0;
	for (int n = 0; n < 9; n++)
		if (!(offset & (1u << n)))
			data |= uint8_t(input_port_read(space->machine, rows[n]));
	return data;
}

uint8_t bcs3_videoram_r(address_space *space, offs_t offset) { return state_of(space->machine)->p_videoram[offset]; }

void bcs3_videoram_w(address_space *space, offs_t offset, uint8_t data)
{
	state_of(space->machine)->p_videoram[offset] = data;
}

/* ----- video ----- */

void video_start_bcs3(running_machine *machine)
{
	state_of(machine)->p_chargen = memory_region_base(machine, "gfx1");
}

// Text rows of ten scan lines from video RAM index start, stride bytes
// apart: eight font lines (rows rotated by one, white where the font is
// clear) and two white ones.
void bcs3_draw(running_machine *machine, bitmap_t *bitmap, int rows, int columns, int stride, uint32_t start)
{
	const bcs3_state *s = state_of(machine);
	for (int row = 0; row < rows; row++)
	{
		const uint8_t *text = s->p_videoram + start + uint32_t(row * stride);
		for (int ra = 0; ra < 10; ra++)
		{
			uint16_t *dst = bitmap_addr16(bitmap, row * 10 + ra, 0);
			for (int x = 0; x < columns; x++)
			{
				const uint8_t pattern =
					ra < 8 ? uint8_t(~s->p_chargen[((text[x] & 0x7f) << 3) | ((ra + 1) & 7)]) : 0xff;
				for (int b = 7; b >= 0; b--)
					*dst++ = uint16_t((pattern >> b) & 1);
			}
		}
	}
}

// The window of the scrolling revisions, from the firmware's text pointer
// at video RAM index pointer: the line the pointer is in, counted in rows
// of d bytes from 3C80; the default start while it is on the first screen.
// Every start this gives keeps the window inside its video RAM.
uint32_t bcs3_window_start(const uint8_t *videoram, int pointer, uint32_t d, uint32_t threshold, uint32_t first,
                           uint32_t k)
{
	const uint16_t w = uint16_t(videoram[pointer] | (videoram[pointer + 1] << 8));
	const uint32_t q = (uint16_t(w - 0x3c80) / d) & 0xff;
	return q <= threshold ? first : (q * d - k) & 0xffff;
}

uint32_t video_update_bcs3(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	bcs3_draw(screen->machine, bitmap, 12, 28, 28, 0);
	return 0;
}

uint32_t video_update_bcs3a(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	const uint32_t start = bcs3_window_start(state_of(screen->machine)->p_videoram, 0x7a, 30, 11, 128, 202);
	bcs3_draw(screen->machine, bitmap, 12, 29, 30, start);
	return 0;
}

uint32_t video_update_bcs3b(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	const uint32_t start = bcs3_window_start(state_of(screen->machine)->p_videoram, 0x7a, 41, 23, 128, 815);
	bcs3_draw(screen->machine, bitmap, 24, 40, 41, start);
	return 0;
}

uint32_t video_update_bcs3c(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	const uint32_t start = bcs3_window_start(state_of(screen->machine)->p_videoram, 0x08, 30, 11, 180, 150);
	bcs3_draw(screen->machine, bitmap, 12, 29, 30, start);
	return 0;
}

void bcs3_machine_reset(running_machine *) {}

const gfx_layout bcs3_charlayout = { 8, 8, 128, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
	                                 { 8, 16, 24, 32, 40, 48, 56, 0 }, 8 * 8 };
const gfx_decode_entry bcs3_gfxdecode[] = { { "gfx1", 0, &bcs3_charlayout, 0, 1, 0, 0 },
	                                        { nullptr, 0, nullptr, 0, 0, 0, 0 } };

} // anonymous namespace

/* ----- address maps ----- */

// The video RAM entry comes first so that it wins over the RAM around it;
// both read the same bytes.
#define BCS3_COMMON \
	AM_UNMAP_HIGH \
	AM_RANGE(0x0000, 0x0fff) AM_ROM \
	AM_RANGE(0x1000, 0x11ff) AM_READ_PORT("LINE9") \
	AM_RANGE(0x1200, 0x13ff) AM_READ(bcs3_keyboard_r)
#define BCS3_VIDEORAM(start, end) \
	AM_RANGE(start, end) AM_READWRITE(bcs3_videoram_r, bcs3_videoram_w) AM_BASE_MEMBER(bcs3_state, p_videoram)

// clang-format off
static ADDRESS_MAP_START(bcs3_mem, ADDRESS_SPACE_PROGRAM, 8)
	BCS3_COMMON
	BCS3_VIDEORAM(0x3c50, 0x3d9f)
	AM_RANGE(0x3c00, 0xffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(bcs3a_mem, ADDRESS_SPACE_PROGRAM, 8)
	BCS3_COMMON
	BCS3_VIDEORAM(0x3c00, 0x5a7f)
	AM_RANGE(0x3c00, 0xefff) AM_RAM
	AM_RANGE(0xf000, 0xf3ff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(bcs3b_mem, ADDRESS_SPACE_PROGRAM, 8)
	BCS3_COMMON
	BCS3_VIDEORAM(0x3c00, 0x657f)
	AM_RANGE(0x3c00, 0xefff) AM_RAM
	AM_RANGE(0xf000, 0xf3ff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(bcs3c_mem, ADDRESS_SPACE_PROGRAM, 8)
	BCS3_COMMON
	BCS3_VIDEORAM(0x3c00, 0x5ab3)
	AM_RANGE(0x3c00, 0xffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(bcs3_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
ADDRESS_MAP_END
// clang-format on

#undef BCS3_COMMON
#undef BCS3_VIDEORAM

/* ----- input ports: keys active high in bits 0-3 ----- */

#define BKEY(mask, name, item, ...) \
	PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item)) __VA_ARGS__
#define BCHR(mask, name, item, ch) BKEY(mask, name, item, PORT_CHAR(ch))
#define BCHR2(mask, name, item, ch, shifted) BKEY(mask, name, item, PORT_CHAR(ch) PORT_CHAR(shifted))
#define BROW(tag) PORT_START(tag) PORT_BIT(0xf0, 0, UNUSED)

// clang-format off
INPUT_PORTS_START(bcs3)
	BROW("LINE0")
	BCHR(0x01, "U", U, 'U') BCHR2(0x02, "K :", K, 'K', ':') BCHR2(0x04, "A &", A, 'A', '&') BCHR(0x08, "0", 0, '0')
	BROW("LINE1")
	BCHR(0x01, "V", V, 'V') BCHR2(0x02, "L ;", L, 'L', ';') BCHR2(0x04, "B '", B, 'B', '\'') BCHR2(0x08, "1 !", 1, '1', '!')
	BROW("LINE2")
	BCHR(0x01, "W", W, 'W') BCHR2(0x02, "M <", M, 'M', '<') BCHR2(0x04, "C (", C, 'C', '(')
	BCHR2(0x08, "2 \"", 2, '2', '"')
	BROW("LINE3")
	BCHR(0x01, "X", X, 'X') BCHR2(0x02, "N =", N, 'N', '=') BCHR2(0x04, "D )", D, 'D', ')') BCHR2(0x08, "3 #", 3, '3', '#')
	BROW("LINE4")
	BCHR(0x01, "Y", Y, 'Y') BCHR2(0x02, "O >", O, 'O', '>') BCHR2(0x04, "E *", E, 'E', '*') BCHR2(0x08, "4 $", 4, '4', '$')
	BROW("LINE5")
	BCHR(0x01, "Z", Z, 'Z') BCHR(0x02, "P", P, 'P') BCHR2(0x04, "F +", F, 'F', '+') BCHR2(0x08, "5 %", 5, '5', '%')
	BROW("LINE6")
	BCHR(0x01, "Space", SPACE, ' ') BCHR(0x02, "Q", Q, 'Q') BCHR2(0x04, "G ,", G, 'G', ',') BCHR2(0x08, "6 &", 6, '6', '&')
	BROW("LINE7")
	BCHR(0x01, "Backspace", BACKSPACE, 8) BCHR(0x02, "R", R, 'R') BCHR(0x04, "H -", H, 'H') BCHR(0x08, "7 '", 7, '7')
	BROW("LINE8")
	BCHR(0x01, "Enter", ENTER, 13) BCHR(0x02, "S", S, 'S') BCHR(0x04, "I .", I, 'I') BCHR(0x08, "8 (", 8, '8')
	BROW("LINE9")
	BKEY(0x01, "Shift", LSHIFT, PORT_CODE(KEYCODE(ITEM_ID_RSHIFT)) PORT_CHAR(UCHAR_SHIFT_1))
	BCHR(0x02, "T", T, 'T') BCHR(0x04, "J /", J, 'J') BCHR(0x08, "9 )", 9, '9')
INPUT_PORTS_END
// clang-format on

#undef BKEY
#undef BCHR
#undef BCHR2
#undef BROW

/* ----- machine configurations ----- */

MCONFIG_START(bcs3_machine_config)
	MCONFIG_DRIVER_DATA(bcs3_state::alloc)

	MCONFIG_CPU_ADD("maincpu", z80_get_info, 2500000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, bcs3_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, bcs3_io)
	MCONFIG_MACHINE_RESET(bcs3_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(224, 120)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 223, 0, 119)
	MCONFIG_GFXDECODE(bcs3_gfxdecode)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
	MCONFIG_VIDEO_START(video_start_bcs3)
	MCONFIG_VIDEO_UPDATE(video_update_bcs3)
MCONFIG_END

#define BCS3_REVISION(name, clock, map, width, height, update) \
	MCONFIG_START(name##_machine_config) \
		MCONFIG_INCLUDE(bcs3_machine_config) \
		MCONFIG_DEVICE_MODIFY("maincpu") \
		MCONFIG_DEVICE_CLOCK(clock) \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, map) \
		MCONFIG_DEVICE_MODIFY("screen") \
		MCONFIG_SCREEN_SIZE(width, height) \
		MCONFIG_SCREEN_VISIBLE_AREA(0, (width) - 1, 0, (height) - 1) \
		MCONFIG_VIDEO_UPDATE(update) \
	MCONFIG_END

BCS3_REVISION(bcs3a, 2500000, bcs3a_mem, 232, 120, video_update_bcs3a)
BCS3_REVISION(bcs3b, 3500000, bcs3b_mem, 320, 240, video_update_bcs3b)
BCS3_REVISION(bcs3c, 2500000, bcs3c_mem, 232, 120, video_update_bcs3c)

#undef BCS3_REVISION

/* ----- ROM sets ----- */

ROM_START(bcs3)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("se24.bin", 0x0000, 0x0800, CRC(268de5ee))
	ROM_REGION(0x0400, "gfx1", 0)
	ROM_LOAD("se24font.bin", 0x0000, 0x0400, CRC(eaed9d84))
ROM_END

ROM_START(bcs3a)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("se31_29.bin", 0x0000, 0x1000, CRC(e9b55544))
	ROM_LOAD("se31mceditor.bin", 0xf000, 0x0400, CRC(8eac92ec))
	ROM_REGION(0x0400, "gfx1", 0)
	ROM_LOAD("se31font.bin", 0x0000, 0x0400, CRC(a20c93c9))
ROM_END

ROM_START(bcs3b)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("se31_40.bin", 0x0000, 0x1000, CRC(4e993152))
	ROM_LOAD("se31mceditor.bin", 0xf000, 0x0400, CRC(8eac92ec))
	ROM_REGION(0x0400, "gfx1", 0)
	ROM_LOAD("se31font.bin", 0x0000, 0x0400, CRC(a20c93c9))
ROM_END

ROM_START(bcs3c)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("sp33_29.bin", 0x0000, 0x1000, CRC(1c851eb2))
	ROM_REGION(0x0400, "gfx1", 0)
	ROM_LOAD("sp33font.bin", 0x0000, 0x0400, CRC(b27f1c07))
ROM_END

/* ----- system drivers ----- */

#define BCS3_DRIVER(name, parent, description, year, config) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/bcs3.cpp", parent, #name, description, year, \
		                                "an individual", config, INPUT_PORTS_NAME(bcs3), nullptr, ROM_NAME(name), \
		                                nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };

BCS3_DRIVER(bcs3, "0", "BCS 3 rev 2.4", "1984", bcs3_machine_config)
BCS3_DRIVER(bcs3a, "bcs3", "BCS 3 rev 3.1 29-column", "1986", bcs3a_machine_config)
BCS3_DRIVER(bcs3b, "bcs3", "BCS 3 rev 3.1 40-column", "1986", bcs3b_machine_config)
BCS3_DRIVER(bcs3c, "bcs3", "BCS 3 rev 3.3", "198?", bcs3c_machine_config)
