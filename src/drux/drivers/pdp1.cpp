// pdp1.cpp - the DEC PDP-1 (1961): the machine configuration, the console
// and typewriter ports, the media and the system record.
//
// Its files:
//   CPU      src/emu/cpu/pdp1/
//   machine  src/drux/machine/pdp1.cpp (in-out devices, console)
//   video    src/drux/video/pdp1.cpp (CRT, panel, typewriter paper)
//   tests    tests/drux/drivers/test_pdp1.cpp
#include "drux/drivers/pdp1.h"

#include "emu/drawgfx.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/romload.h"
#include "emu/video.h"

/* ----- address map ----- */

// clang-format off
static ADDRESS_MAP_START(pdp1_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000, 0x3ffff) AM_RAM
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define PKEY(mask, name, item) PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define PNOKEY(mask, name) PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name)
#define SENSE(mask, n, item) \
	PORT_DIPNAME(mask, 0, "Sense Switch " #n) PORT_CODE(KEYCODE(ITEM_ID_##item)) PORT_TOGGLE \
	PORT_DIPSETTING(0, DEF_STR(Off)) PORT_DIPSETTING(mask, DEF_STR(On))

// clang-format off
INPUT_PORTS_START(pdp1)
	PORT_START("SPACEWAR")
	PORT_BIT(0x001, 0, JOYSTICK_LEFT) PORT_NAME("Spin Left Player 1") PORT_CODE(KEYCODE(ITEM_ID_A)) PORT_PLAYER(1)
	PORT_BIT(0x002, 0, JOYSTICK_RIGHT) PORT_NAME("Spin Right Player 1") PORT_CODE(KEYCODE(ITEM_ID_S)) PORT_PLAYER(1)
	PORT_BIT(0x004, 0, BUTTON1) PORT_NAME("Thrust Player 1") PORT_CODE(KEYCODE(ITEM_ID_D)) PORT_PLAYER(1)
	PORT_BIT(0x008, 0, BUTTON2) PORT_NAME("Fire Player 1") PORT_CODE(KEYCODE(ITEM_ID_F)) PORT_PLAYER(1)
	PORT_BIT(0x010, 0, JOYSTICK_LEFT) PORT_NAME("Spin Left Player 2") PORT_CODE(KEYCODE(ITEM_ID_LEFT)) PORT_PLAYER(2)
	PORT_BIT(0x020, 0, JOYSTICK_RIGHT) PORT_NAME("Spin Right Player 2") PORT_CODE(KEYCODE(ITEM_ID_RIGHT)) PORT_PLAYER(2)
	PORT_BIT(0x040, 0, BUTTON1) PORT_NAME("Thrust Player 2") PORT_CODE(KEYCODE(ITEM_ID_UP)) PORT_PLAYER(2)
	PORT_BIT(0x080, 0, BUTTON2) PORT_NAME("Fire Player 2") PORT_CODE(KEYCODE(ITEM_ID_DOWN)) PORT_PLAYER(2)
	PORT_BIT(0x100, 0, BUTTON3) PORT_NAME("Hyperspace Player 1") PORT_CODE(KEYCODE(ITEM_ID_Z)) PORT_PLAYER(1)
	PORT_BIT(0x200, 0, BUTTON3) PORT_NAME("Hyperspace Player 2") PORT_CODE(KEYCODE(ITEM_ID_SLASH)) PORT_PLAYER(2)

	PORT_START("CSW")
	PKEY(0x0001, "control panel key", LCONTROL)
	PKEY(0x0002, "extend", TILDE)
	PKEY(0x0004, "start (sequence break disabled)", U)
	PKEY(0x0008, "start (sequence break enabled)", I)
	PKEY(0x0010, "stop", O)
	PKEY(0x0020, "continue", P)
	PKEY(0x0040, "examine", OPENBRACE)
	PKEY(0x0080, "deposit", CLOSEBRACE)
	PKEY(0x0100, "read in", ENTER)
	PNOKEY(0x0200, "reader")
	PNOKEY(0x0400, "tape feed")
	PKEY(0x0800, "single step", STOP)
	PKEY(0x1000, "single inst", SLASH)

	PORT_START("SENSE")
	SENSE(0x20, 1, 1_PAD) SENSE(0x10, 2, 2_PAD) SENSE(0x08, 3, 3_PAD) SENSE(0x04, 4, 4_PAD)
	PORT_DIPNAME(0x02, 0x02, "Sense Switch 5") PORT_CODE(KEYCODE(ITEM_ID_5_PAD)) PORT_TOGGLE
	PORT_DIPSETTING(0, DEF_STR(Off)) PORT_DIPSETTING(0x02, DEF_STR(On))
	SENSE(0x01, 6, 6_PAD)

	PORT_START("TSTADD")
	PKEY(0x8000, "Extension Test Address Switch 3", 1) PKEY(0x4000, "Extension Test Address Switch 4", 2)
	PKEY(0x2000, "Extension Test Address Switch 5", 3) PKEY(0x1000, "Extension Test Address Switch 6", 4)
	PKEY(0x0800, "Test Address Switch 7", 5) PKEY(0x0400, "Test Address Switch 8", 6)
	PKEY(0x0200, "Test Address Switch 9", 7) PKEY(0x0100, "Test Address Switch 10", 8)
	PKEY(0x0080, "Test Address Switch 11", 9) PKEY(0x0040, "Test Address Switch 12", 0)
	PKEY(0x0020, "Test Address Switch 13", MINUS) PKEY(0x0010, "Test Address Switch 14", EQUALS)
	PKEY(0x0008, "Test Address Switch 15", Q) PKEY(0x0004, "Test Address Switch 16", W)
	PKEY(0x0002, "Test Address Switch 17", E) PKEY(0x0001, "Test Address Switch 18", R)

	PORT_START("TWDMSB")
	PKEY(0x2, "Test Word Switch 1", A) PKEY(0x1, "Test Word Switch 2", S)

	PORT_START("TWDLSB")
	PKEY(0x8000, "Test Word Switch 3", D) PKEY(0x4000, "Test Word Switch 4", F)
	PKEY(0x2000, "Test Word Switch 5", G) PKEY(0x1000, "Test Word Switch 6", H)
	PKEY(0x0800, "Test Word Switch 7", J) PKEY(0x0400, "Test Word Switch 8", K)
	PKEY(0x0200, "Test Word Switch 9", L) PKEY(0x0100, "Test Word Switch 10", COLON)
	PKEY(0x0080, "Test Word Switch 11", QUOTE) PKEY(0x0040, "Test Word Switch 12", BACKSLASH)
	PKEY(0x0020, "Test Word Switch 13", Z) PKEY(0x0010, "Test Word Switch 14", X)
	PKEY(0x0008, "Test Word Switch 15", C) PKEY(0x0004, "Test Word Switch 16", V)
	PKEY(0x0002, "Test Word Switch 17", B) PKEY(0x0001, "Test Word Switch 18", N)

	PORT_START("TWR0")
	PKEY(0x0001, "(Space)", SPACE) PKEY(0x0002, "1 \"", 1) PKEY(0x0004, "2 '", 2) PKEY(0x0008, "3 ~", 3)
	PKEY(0x0010, "4 (implies)", 4) PKEY(0x0020, "5 (or)", 5) PKEY(0x0040, "6 (and)", 6) PKEY(0x0080, "7 <", 7)
	PKEY(0x0100, "8 >", 8) PKEY(0x0200, "9 (up arrow)", 9)

	PORT_START("TWR1")
	PKEY(0x0001, "0 (right arrow)", 0) PKEY(0x0002, "/ ?", SLASH) PKEY(0x0004, "S", S) PKEY(0x0008, "T", T)
	PKEY(0x0010, "U", U) PKEY(0x0020, "V", V) PKEY(0x0040, "W", W) PKEY(0x0080, "X", X) PKEY(0x0100, "Y", Y)
	PKEY(0x0200, "Z", Z) PKEY(0x0800, ", =", COMMA) PKEY(0x4000, "Tab Key", TAB)

	PORT_START("TWR2")
	PKEY(0x0001, "(non-spacing middle dot) _", QUOTE) PKEY(0x0002, "J", J) PKEY(0x0004, "K", K)
	PKEY(0x0008, "L", L) PKEY(0x0010, "M", M) PKEY(0x0020, "N", N) PKEY(0x0040, "O", O) PKEY(0x0080, "P", P)
	PKEY(0x0100, "Q", Q) PKEY(0x0200, "R", R) PKEY(0x1000, "- +", COLON) PKEY(0x2000, ") ]", EQUALS)
	PKEY(0x4000, "(non-spacing overstrike) |", OPENBRACE) PKEY(0x8000, "( [", MINUS)

	PORT_START("TWR3")
	PKEY(0x0002, "A", A) PKEY(0x0004, "B", B) PKEY(0x0008, "C", C) PKEY(0x0010, "D", D) PKEY(0x0020, "E", E)
	PKEY(0x0040, "F", F) PKEY(0x0080, "G", G) PKEY(0x0100, "H", H) PKEY(0x0200, "I", I)
	PKEY(0x0400, "Lower Case", LSHIFT) PKEY(0x0800, ". (multiply)", STOP) PKEY(0x1000, "Upper case", RSHIFT)
	PNOKEY(0x2000, "Backspace") PKEY(0x8000, "Return", ENTER)

	PORT_START("CFG")
	PORT_DIPNAME(0x03, 0x02, "RAM size")
	PORT_DIPSETTING(0x00, "4kw") PORT_DIPSETTING(0x01, "32kw") PORT_DIPSETTING(0x02, "64kw")
	PORT_DIPNAME(0x04, 0, "Hardware multiply") PORT_DIPSETTING(0, DEF_STR(Off)) PORT_DIPSETTING(0x04, DEF_STR(On))
	PORT_DIPNAME(0x08, 0, "Hardware divide") PORT_DIPSETTING(0, DEF_STR(Off)) PORT_DIPSETTING(0x08, DEF_STR(On))
	PORT_DIPNAME(0x10, 0, "Type 20 sequence break system") PORT_DIPSETTING(0, DEF_STR(Off)) PORT_DIPSETTING(0x10, DEF_STR(On))
	PORT_DIPNAME(0x20, 0, "Type 32 light pen") PORT_CODE(KEYCODE(ITEM_ID_ENTER_PAD)) PORT_TOGGLE
	PORT_DIPSETTING(0, DEF_STR(Off)) PORT_DIPSETTING(0x20, DEF_STR(On))

	PORT_START("LIGHTPEN")
	PKEY(0x4, "select larger light pen tip", PLUS_PAD)
	PKEY(0x2, "select smaller light pen tip", MINUS_PAD)
	PORT_BIT(0x1, 0, BUTTON1) PORT_NAME("light pen down") PORT_PLAYER(1)

	PORT_START("LIGHTX")
	PORT_BIT(0xff, 0, TRACKBALL_X) PORT_SENSITIVITY(100) PORT_KEYDELTA(0) PORT_RESET PORT_PLAYER(1)

	PORT_START("LIGHTY")
	PORT_BIT(0xff, 0, TRACKBALL_Y) PORT_SENSITIVITY(100) PORT_KEYDELTA(0) PORT_RESET PORT_PLAYER(1)
INPUT_PORTS_END
// clang-format on

#undef SENSE
#undef PNOKEY
#undef PKEY

/* ----- machine configuration ----- */

// The 6 x 8 font: one byte a row, bit 7 leftmost; font colour codes from pen 75.
static const gfx_layout pdp1_charlayout = {
	6, 8, 128, 1, { 0 }, { 0, 1, 2, 3, 4, 5 }, { 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8 }, 8 * 8,
	nullptr, nullptr
};

// The layout takes 128 characters of 8 bytes, exactly the 0x400 bytes of region "gfx1"; row r of
// code c is byte c * 8 + r, so row 3 of code 0x41 is byte 0x20b. At one bit a pixel each colour
// code spans two pens: the three codes use pens 75-76, 77-78 and 79-80, which end the 81-entry
// palette. Growing the character set, the colour count or the base pen therefore means changing
// the region size or the palette length with it. The null entry ends the table, and no ROM file
// fills the region, which starts out as FF.
static const gfx_decode_entry pdp1_gfxdecode[] = { { "gfx1", 0, &pdp1_charlayout, 75, 3, 0, 0 },
	                                               { nullptr, 0, nullptr, 0, 0, 0, 0 } };

// An option line applies to the device added last, so the core's configuration, map and vblank
// callback must stay under the CPU, and the size and format lines under the screen. The vblank
// callback names the screen by tag; renaming "screen" means changing both. pdp1_console is thus
// paced by the 60 Hz frame and not by emulated instructions. In the blanking time the division
// comes first: ATTOSECONDS_PER_SECOND / 1000000 is one microsecond, while 2500 times a whole
// second in attoseconds would overflow 64 bits. The visible area is the full 896 x 672 bitmap.
MCONFIG_START(pdp1_machine_config)
	MCONFIG_CPU_ADD("maincpu", pdp1_get_info, 1000000)
	MCONFIG_DEVICE_CONFIG(pdp1_cpu_config)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pdp1_map)
	MCONFIG_CPU_VBLANK_INT("screen", pdp1_console)

	MCONFIG_MACHINE_START(pdp1_machine_start)
	MCONFIG_MACHINE_RESET(pdp1_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(896, 672)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 895, 0, 671)
	MCONFIG_GFXDECODE(pdp1_gfxdecode)
	MCONFIG_PALETTE_LENGTH(81)
	MCONFIG_PALETTE_INIT(pdp1_palette)
	MCONFIG_VIDEO_START(pdp1_video_start)
	MCONFIG_VIDEO_EOF(pdp1_video_eof)
	MCONFIG_VIDEO_UPDATE(pdp1_video_update)

	MCONFIG_DEVICE_ADD("reader", pdp1_reader_get_info, 0)
	MCONFIG_DEVICE_ADD("punch", pdp1_punch_get_info, 0)
	MCONFIG_DEVICE_ADD("typewriter", pdp1_typewriter_get_info, 0)
	MCONFIG_DEVICE_ADD("drum", pdp1_drum_get_info, 0)
MCONFIG_END

/* ----- ROM set ----- */

ROM_START(pdp1)
	ROM_REGION(0x400, "gfx1", ROMREGION_ERASEFF)
ROM_END

/* ----- system driver ----- */

extern const game_driver driver_pdp1;
// The fields are positional: source file, parent ("0" for none), short name, title, year, maker,
// then the configuration, ports and ROM set. The names inside INPUT_PORTS_NAME and ROM_NAME must
// match those given to INPUT_PORTS_START and ROM_START above. The extern declaration before it is
// needed because a const object at namespace scope otherwise has internal linkage in C++, and
// other source files could not refer to the record. The ROM set lists no file, so the system
// starts without a dump, and the flags mark it as not working and without sound.
const game_driver driver_pdp1 = { "src/drux/drivers/pdp1.cpp", "0", "pdp1", "PDP-1", "1961",
	                              "Digital Equipment Corporation", pdp1_machine_config, INPUT_PORTS_NAME(pdp1),
	                              nullptr, ROM_NAME(pdp1), nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
