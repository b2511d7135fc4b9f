// homelab.cpp - the Homelab 2, Homelab 3, Homelab 4 and Brailab 4: a
// character screen read through the CPU's address space (40 or 80 columns)
// and, on the Homelab 2, an 8-line keyboard matrix selected by address.
#include "emu/cpu/z80/z80.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/input.h"
#include "emu/romload.h"
#include "emu/video.h"
#include "emu/video/generic.h"
#include "lib/util/bitmap.h"
#include "lib/util/palette.h"

namespace {

// Draws a 25-row character screen and reads an eight-line keyboard for four related Z80 machines.
// The picture is fetched through the CPU's program space, so it shows what the program has stored
// at C000 or F000, and each code is turned into 8 by 8 pixels from the gfx1 ROM. The Homelab 3
// configuration includes that of the Homelab 2 and replaces its memory map, screen size and update
// function; the Homelab 4 and Brailab 4 use it unchanged. All four share the key definitions, but
// only the Homelab 2 map reaches the keyboard handler. The order of these tags is the order of the
// address bits that select them.
const char *const LINE_TAGS[] = { "LINE0", "LINE1", "LINE2", "LINE3", "LINE4", "LINE5", "LINE6", "LINE7" };

// A 0 bit in the low byte of the offset selects its line; a pressed key reads 0.
uint8_t homelab_keyboard_r(address_space *space, offs_t offset)
{
	// FF means no key pressed. It is also the result when no line is selected, as for a read of
	// 38FF.
	uint8_t data = 0xff;
	// The range starts at 3800, so the low byte of the offset equals that of the address. A read
	// of 38FD has only bit 1 clear and picks LINE1; with Space held it gives FE. A read of 3800
	// picks all eight lines at once. Offset bits 8 to 10 are not looked at, so the same 256
	// addresses repeat eight times up to 3FFF.
	for (int line = 0; line < 8; line++)
		if (!(offset & (1u << line)))
			data &= uint8_t(input_port_read(space->machine, LINE_TAGS[line]));
	// Selected lines are ANDed, so a key held on one of them shows as 0 without telling which line
	// it is on. Offset EE picks LINE0 and LINE4: Left Shift (FE) with B (FB) reads as FA.
	return data;
}

// Drops writes to 3800-3FFF. The matrix is selected by the address of the read itself, so there is
// no line latch to store.
void homelab_keyboard_w(address_space *, offs_t, uint8_t) {}

// Redraws the whole screen on each call and ignores the clip rectangle, so the bitmap must hold 8
// * Columns by 200 pixels: 320 wide for 40 columns, 640 for 80. Width and base address are
// template arguments, which leaves the plain signature the screen callback needs. The comma
// between them is why the configurations wrap the name in a second pair of parentheses; without it
// the preprocessor would see two macro arguments.
template<int Columns, offs_t Base>
uint32_t video_update_homelab(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	running_machine *machine = screen->machine;
	// Reading through the program space makes the screen follow the memory map of the machine in
	// use, with no separate pointer to video RAM to keep in step.
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	// The region is 0800 bytes long: 256 codes times 8 pixel rows.
	const uint8_t *gfx = memory_region_base(machine, "gfx1");
	for (int r = 0; r < 25; r++)
		for (int c = 0; c < Columns; c++)
		{
			// Cells are stored row by row without gaps. The last one is C000 + 40 * 24 + 39 = C3E7
			// on the Homelab 2 and F000 + 80 * 24 + 79 = F7CF on the others, both inside the RAM
			// of their maps.
			const uint8_t code = memory_read_byte_8le(space, offs_t(Base + Columns * r + c));
			for (int y = 0; y < 8; y++)
			{
				// The character ROM holds the top row of all 256 characters first, then the second
				// row of all, and so on, so the rows of one character lie 256 bytes apart. Row 3
				// of code 41 is at 0041 + 0300 = 0341. The highest index, 255 + 256 * 7 = 2047, is
				// the last byte of the region. homelab_charlayout says the same with its steps of
				// 2048 bits.
				const uint8_t bits = gfx[code + 256 * y];
				uint16_t *dst = bitmap_addr16(bitmap, 8 * r + y, 8 * c);
				// Bit 7 is the leftmost pixel: 81 lights pixels 0 and 7. The values 0 and 1 are
				// pen numbers in the two-entry palette.
				for (int k = 0; k < 8; k++)
					dst[k] = (bits >> (7 - k)) & 1;
			}
		}
	return 0;
}

// Does nothing; the four driver records name it as their init function.
void driver_init_homelab(running_machine *) {}

} // namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(homelab2_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x37ff) AM_ROM
	AM_RANGE(0x3800, 0x3fff) AM_READWRITE(homelab_keyboard_r, homelab_keyboard_w)
	AM_RANGE(0x4000, 0x7fff) AM_RAM
	AM_RANGE(0xc000, 0xc3ff) AM_MIRROR(0x3c00) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(homelab3_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_ROM
	AM_RANGE(0x4000, 0x7fff) AM_RAM
	AM_RANGE(0xf000, 0xf7ff) AM_MIRROR(0x0800) AM_RAM
ADDRESS_MAP_END
// clang-format on

/* ----- input ports: keys active low ----- */

#define HKEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define HKEYC(mask, name, item, ch) HKEY(mask, name, item) PORT_CHAR(ch)
#define HKEYC2(mask, name, item, ch, shifted) HKEYC(mask, name, item, ch) PORT_CHAR(shifted)

// clang-format off
INPUT_PORTS_START(homelab)
	PORT_START("LINE0")
	HKEY(0x01, "Left Shift", LSHIFT) PORT_CHAR(UCHAR_SHIFT_1)
	HKEY(0xfe, "Right Shift", RSHIFT)
	PORT_START("LINE1")
	HKEYC(0x01, "Space", SPACE, ' ') HKEY(0x02, "Up", UP) HKEY(0x04, "Left", LEFT) HKEY(0x08, "Right", RIGHT)
	HKEY(0x10, "Home", HOME) HKEYC(0x20, "Enter", ENTER, 13) HKEYC(0x40, "Tab", TAB, 9) HKEY(0x80, "Run/Brk", RCONTROL)
	PORT_START("LINE2")
	HKEYC2(0x01, "0 <", 0, '0', '<') HKEYC2(0x02, "1 !", 1, '1', '!') HKEYC2(0x04, "2 \"", 2, '2', '"')
	HKEYC2(0x08, "3 #", 3, '3', '#') HKEYC2(0x10, "4 $", 4, '4', '$') HKEYC2(0x20, "5 %", 5, '5', '%')
	HKEYC2(0x40, "6 &", 6, '6', '&') HKEYC2(0x80, "7 '", 7, '7', '\'')
	PORT_START("LINE3")
	HKEYC2(0x01, "8 (", 8, '8', '(') HKEYC2(0x02, "9 )", 9, '9', ')') HKEYC2(0x04, ": *", EQUALS, ':', '*')
	HKEYC2(0x08, "; +", COLON, ';', '+') HKEYC2(0x10, "< ,", COMMA, '<', ',') HKEYC2(0x20, "= -", MINUS, '=', '-')
	HKEYC2(0x40, "> .", STOP, '>', '.') HKEYC2(0x80, "? /", SLASH, '?', '/')
	PORT_START("LINE4")
	HKEYC(0x01, "@", TILDE, '@') HKEYC(0x02, "A", A, 'A') HKEYC(0x04, "B", B, 'B') HKEYC(0x08, "C", C, 'C')
	HKEYC(0x10, "D", D, 'D') HKEYC(0x20, "E", E, 'E') HKEYC(0x40, "F", F, 'F') HKEYC(0x80, "G", G, 'G')
	PORT_START("LINE5")
	HKEYC(0x01, "H", H, 'H') HKEYC(0x02, "I", I, 'I') HKEYC(0x04, "J", J, 'J') HKEYC(0x08, "K", K, 'K')
	HKEYC(0x10, "L", L, 'L') HKEYC(0x20, "M", M, 'M') HKEYC(0x40, "N", N, 'N') HKEYC(0x80, "O", O, 'O')
	PORT_START("LINE6")
	HKEYC(0x01, "P", P, 'P') HKEYC(0x02, "Q", Q, 'Q') HKEYC(0x04, "R", R, 'R') HKEYC(0x08, "S", S, 'S')
	HKEYC(0x10, "T", T, 'T') HKEYC(0x20, "U", U, 'U') HKEYC(0x40, "V", V, 'V') HKEYC(0x80, "W", W, 'W')
	PORT_START("LINE7")
	HKEYC(0x01, "X", X, 'X') HKEYC(0x02, "Y", Y, 'Y') HKEYC(0x04, "Z", Z, 'Z') HKEYC(0x08, "[", OPENBRACE, '[')
	HKEYC(0x10, "\\", BACKSLASH, '\\') HKEYC(0x20, "]", CLOSEBRACE, ']') HKEYC(0x40, "^", QUOTE, '^')
	HKEY(0x80, "_", RALT) PORT_CODE(KEYCODE(ITEM_ID_LALT)) PORT_CHAR('_')
INPUT_PORTS_END
// clang-format on

#undef HKEY
#undef HKEYC
#undef HKEYC2

/* ----- graphics decode, for viewing the character ROM ----- */

static const gfx_layout homelab_charlayout = {
	8, 8, 256, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
	{ 0 * 2048, 1 * 2048, 2 * 2048, 3 * 2048, 4 * 2048, 5 * 2048, 6 * 2048, 7 * 2048 },
	8, nullptr, nullptr
};

// The second entry, with a null region, ends the list. The first uses colour base 0 and one colour
// set, which fits the two-pen palette. The screen update reads gfx1 directly and does not use the
// decoded characters.
static const gfx_decode_entry homelab_gfxdecode[] = { { "gfx1", 0, &homelab_charlayout, 0, 1, 0, 0 },
	                                                  { nullptr, 0, nullptr, 0, 0, 0, 0 } };

/* ----- machine configurations ----- */

MCONFIG_START(homelab2_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 3000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, homelab2_mem)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_PERIOD(20000000000000000LL)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(320, 200)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 319, 0, 199)
	MCONFIG_GFXDECODE(homelab_gfxdecode)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
	MCONFIG_VIDEO_UPDATE((video_update_homelab<40, 0xc000>))
MCONFIG_END

MCONFIG_START(homelab3_machine_config)
	MCONFIG_INCLUDE(homelab2_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, homelab3_mem)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_SIZE(640, 200)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 199)
	MCONFIG_VIDEO_UPDATE((video_update_homelab<80, 0xf000>))
MCONFIG_END

/* ----- ROM sets ----- */

ROM_START(homelab2)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("hl2_1.rom", 0x0000, 0x0800, CRC(205365f7))
	ROM_LOAD("hl2_2.rom", 0x0800, 0x0800, CRC(696af3c1))
	ROM_LOAD("hl2_3.rom", 0x1000, 0x0800, CRC(69e57e8c))
	ROM_LOAD("hl2_4.rom", 0x1800, 0x0800, CRC(97cbbe74))
	ROM_REGION(0x0800, "gfx1", 0)
	ROM_LOAD("hl2.chr", 0x0000, 0x0800, CRC(2e669d40))
ROM_END

ROM_START(homelab3)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("hl3_1.rom", 0x0000, 0x1000, CRC(6b90a8ea))
	ROM_LOAD("hl3_2.rom", 0x1000, 0x1000, CRC(bcac3c24))
	ROM_LOAD("hl3_3.rom", 0x2000, 0x1000, CRC(ab1b4ab0))
	ROM_LOAD("hl3_4.rom", 0x3000, 0x1000, CRC(bf67eff9))
	ROM_REGION(0x0800, "gfx1", 0)
	ROM_LOAD("hl3.chr", 0x0000, 0x0800, CRC(f58ee39b))
ROM_END

ROM_START(homelab4)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("hl4_1.rom", 0x0000, 0x1000, CRC(a549b2d4))
	ROM_LOAD("hl4_2.rom", 0x1000, 0x1000, CRC(151d33e8))
	ROM_LOAD("hl4_3.rom", 0x2000, 0x1000, CRC(39571ab1))
	ROM_LOAD("hl4_4.rom", 0x3000, 0x1000, CRC(f4b77ca2))
	ROM_REGION(0x0800, "gfx1", 0)
	ROM_LOAD("hl4.chr", 0x0000, 0x0800, CRC(f58ee39b))
ROM_END

ROM_START(brailab4)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("brl1.rom", 0x0000, 0x1000, CRC(02323403))
	ROM_LOAD("brl2.rom", 0x1000, 0x1000, CRC(36173fbc))
	ROM_LOAD("brl3.rom", 0x2000, 0x1000, CRC(d3cdd108))
	ROM_LOAD("brl4.rom", 0x3000, 0x1000, CRC(d4047885))
	ROM_LOAD("brl5.rom", 0x4000, 0x1000, CRC(8a76be04))
	ROM_REGION(0x0800, "gfx1", 0)
	ROM_LOAD("hl4.chr", 0x0000, 0x0800, CRC(f58ee39b))
ROM_END

/* ----- system drivers ----- */

#define HOMELAB_DRIVER(name, parent, description, year, config) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/homelab.cpp", parent, #name, description, year, \
		                                "two individuals", config, INPUT_PORTS_NAME(homelab), \
		                                driver_init_homelab, ROM_NAME(name), nullptr, \
		                                GAME_NOT_WORKING | GAME_NO_SOUND };

HOMELAB_DRIVER(homelab2, "0", "Homelab 2 / Aircomp 16", "1982", homelab2_machine_config)
HOMELAB_DRIVER(homelab3, "homelab2", "Homelab 3", "1983", homelab3_machine_config)
HOMELAB_DRIVER(homelab4, "homelab2", "Homelab 4", "1984", homelab3_machine_config)
HOMELAB_DRIVER(brailab4, "homelab2", "Brailab 4", "1984", homelab3_machine_config)

#undef HOMELAB_DRIVER
