// apple1.cpp - the Apple I: address map, input ports, machine configuration,
// ROM set and the system record. The glue is machine/apple1.cpp, the
// terminal video/apple1.cpp.
#include "drux/drivers/apple1.h"

#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/devices/snapquik.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine/pia6821.h"
#include "emu/romload.h"
#include "emu/video.h"
#include "emu/video/generic.h"

/* ----- address map ----- */

// clang-format off
// The PIA answers D000-DFFF wherever address bit 4 is set.
static ADDRESS_MAP_START(apple1_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0xc000, 0xc0ff) AM_READWRITE(apple1_cassette_r, apple1_cassette_w)
	AM_RANGE(0xc100, 0xc1ff) AM_ROM
	AM_RANGE(0xd010, 0xd013) AM_MIRROR(0x0fec) AM_DEVREADWRITE("pia", pia6821_r, pia6821_w)
	AM_RANGE(0xe000, 0xefff) AM_RAM
	AM_RANGE(0xff00, 0xffff) AM_ROM
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define A1KEY(mask, name, item) PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))

// clang-format off
INPUT_PORTS_START(apple1)
	PORT_START("KEY0")
	A1KEY(0x0001, "0", 0) A1KEY(0x0002, "1", 1) A1KEY(0x0004, "2", 2) A1KEY(0x0008, "3", 3)
	A1KEY(0x0010, "4", 4) A1KEY(0x0020, "5", 5) A1KEY(0x0040, "6", 6) A1KEY(0x0080, "7", 7)
	A1KEY(0x0100, "8", 8) A1KEY(0x0200, "9", 9) A1KEY(0x0400, "-", MINUS) A1KEY(0x0800, "=", EQUALS)
	A1KEY(0x1000, "[", OPENBRACE) A1KEY(0x2000, "]", CLOSEBRACE) A1KEY(0x4000, ";", COLON) A1KEY(0x8000, "'", QUOTE)

	PORT_START("KEY1")
	A1KEY(0x0001, ",", COMMA) A1KEY(0x0002, ".", STOP) A1KEY(0x0004, "/", SLASH) A1KEY(0x0008, "\\", BACKSLASH)
	A1KEY(0x0010, "A", A) A1KEY(0x0020, "B", B) A1KEY(0x0040, "C", C) A1KEY(0x0080, "D", D)
	A1KEY(0x0100, "E", E) A1KEY(0x0200, "F", F) A1KEY(0x0400, "G", G) A1KEY(0x0800, "H", H)
	A1KEY(0x1000, "I", I) A1KEY(0x2000, "J", J) A1KEY(0x4000, "K", K) A1KEY(0x8000, "L", L)

	PORT_START("KEY2")
	A1KEY(0x0001, "M", M) A1KEY(0x0002, "N", N) A1KEY(0x0004, "O", O) A1KEY(0x0008, "P", P)
	A1KEY(0x0010, "Q", Q) A1KEY(0x0020, "R", R) A1KEY(0x0040, "S", S) A1KEY(0x0080, "T", T)
	A1KEY(0x0100, "U", U) A1KEY(0x0200, "V", V) A1KEY(0x0400, "W", W) A1KEY(0x0800, "X", X)
	A1KEY(0x1000, "Y", Y) A1KEY(0x2000, "Z", Z) A1KEY(0x4000, "Return", ENTER) A1KEY(0x8000, "Backarrow", BACKSPACE)

	PORT_START("KEY3")
	A1KEY(0x0001, "Space", SPACE) A1KEY(0x0002, "Escape", ESC)

	PORT_START("KEY4")
	A1KEY(0x0001, "Shift (Left)", LSHIFT) A1KEY(0x0002, "Shift (Right)", RSHIFT)
	A1KEY(0x0004, "Control (Left)", LCONTROL) A1KEY(0x0008, "Control (Right)", RCONTROL)

	PORT_START("KEY5")
	A1KEY(0x0001, "Reset", F12) A1KEY(0x0002, "Clear", F2)
INPUT_PORTS_END
// clang-format on

/* ----- machine configuration ----- */

// 7 x 8 dots; the columns are bits 4-0 of the line byte, then bit 7 twice.
static const gfx_layout apple1_charlayout =
{
	7, 8,
	64,
	1,
	{ 0 },
	{ 3, 4, 5, 6, 7, 0, 0 },
	{ 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8 },
	8 * 8,
};

// The single live entry decodes the whole of region "gfx1" from offset 0 with the layout above.
// Each character takes 8 bytes, so 64 of them need 64 x 8 = 0x200 bytes, exactly the size the ROM
// set gives that region; a larger character count needs a larger region too. One bit plane gives
// two pens, and the one colour set starting at 0 covers both entries of the two-colour palette.
// The entry with the null region ends the list and has to stay last.
static const gfx_decode_entry apple1_gfxdecode[] = { { "gfx1", 0, &apple1_charlayout, 0, 1, 0, 0 },
	                                                 { nullptr, 0, nullptr, 0, 0, 0, 0 } };

// The tags are the links here: the address map reaches the PIA by the name "pia", so renaming the
// device breaks D010-D013. The state allocated first must be apple1_state, because
// apple1_get_state casts the machine's driver data to it unchecked. The screen is the terminal's
// grid in dots: 40 columns x 7 = 280 and 24 rows x 8 = 192. The address map has no entry below
// C000, so the RAM chosen here is not placed by that table; the largest size, 48K, is 0xC000 bytes
// and would end just below the cassette card at C000.
MCONFIG_START(apple1_machine_config)
	MCONFIG_DRIVER_DATA(apple1_state::alloc)

	MCONFIG_CPU_ADD("maincpu", m6502_get_info, 960000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, apple1_mem)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60)

	MCONFIG_MACHINE_RESET(apple1_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(4448 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(280, 192)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 279, 0, 191)
	MCONFIG_GFXDECODE(apple1_gfxdecode)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)

	MCONFIG_VIDEO_START(apple1_video_start)
	MCONFIG_VIDEO_UPDATE(apple1_video_update)

	MCONFIG_DEVICE_ADD("pia", PIA6821, 0)
	MCONFIG_DEVICE_CONFIG(apple1_pia_interface)

	MCONFIG_SNAPSHOT_ADD("snapshot", apple1_snapshot_load, "snp", 0)
	MCONFIG_CASSETTE_ADD("cassette", default_cassette_config)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("48K")
	MCONFIG_RAM_EXTRA_OPTIONS("4K,8K,12K,16K,20K,24K,28K,32K,36K,40K,44K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

/* ----- ROM set ----- */

// No hash of these dumps is known here: each file loads with a warning.
// Each pair of files holds the high and the low four bits of each byte.
ROM_START(apple1)
	ROM_REGION(0x10000, "maincpu", 0)
	ROMX_LOAD("apple-a2.a2", 0xff00, 0x0100, NO_DUMP, ROM_NIBBLE | ROM_BITSHIFT(4))
	ROMX_LOAD("apple-a1.a1", 0xff00, 0x0100, NO_DUMP, ROM_NIBBLE)
	ROMX_LOAD("apple-a3.3", 0xc100, 0x0100, NO_DUMP, ROM_NIBBLE | ROM_BITSHIFT(4))
	ROMX_LOAD("apple-a4.4", 0xc100, 0x0100, NO_DUMP, ROM_NIBBLE)
	ROM_REGION(0x0200, "gfx1", 0)
	ROM_LOAD("s2513.d2", 0x0000, 0x0200, NO_DUMP)
ROM_END

/* ----- system driver ----- */

extern const game_driver driver_apple1;
// The extern declaration before this is needed: a const object at namespace scope otherwise has
// internal linkage in C++, and other source files could not refer to the record. The short name
// "apple1" identifies the system, "0" says it has no parent set, and the null pointer that it
// names no compatible system. Unlike the reset and video hooks, which the machine configuration
// holds, apple1_driver_init is attached here. GAME_NO_SOUND agrees with the configuration, which
// adds no speaker or sound chip.
const game_driver driver_apple1 = { "src/drux/drivers/apple1.cpp", "0", "apple1", "Apple I", "1976", "Apple Computer",
	                                apple1_machine_config, INPUT_PORTS_NAME(apple1), apple1_driver_init,
	                                ROM_NAME(apple1), nullptr, GAME_NO_SOUND };
