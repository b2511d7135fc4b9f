// electron.cpp - the Acorn Electron: address map, keyboard, machine
// configuration, ROM set and the system record. The ULA is
// machine/electron.cpp, its screen video/electron.cpp.
#include "drux/drivers/electron.h"

#include "drux/devices/cassette.h"
#include "drux/drivers/bbc.h"
#include "drux/formats/uef_cas.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/beep.h"
#include "emu/video.h"

/* ----- address map ----- */

// clang-format off
static ADDRESS_MAP_START(electron_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x7fff) AM_RAM AM_REGION("maincpu", 0x00000)
	AM_RANGE(0x8000, 0xbfff) AM_READ_BANK("bank2") AM_WRITENOP
	AM_RANGE(0xc000, 0xfbff) AM_ROM AM_REGION("user1", 0x40000)
	AM_RANGE(0xfc00, 0xfcff) AM_READWRITE(electron_jim_r, electron_jim_w)
	AM_RANGE(0xfd00, 0xfdff) AM_READWRITE(electron_1mhz_r, electron_1mhz_w)
	AM_RANGE(0xfe00, 0xfeff) AM_READWRITE(electron_ula_r, electron_ula_w)
	AM_RANGE(0xff00, 0xffff) AM_ROM AM_REGION("user1", 0x43f00)
ADDRESS_MAP_END
// clang-format on

/* ----- keyboard ----- */

// Active high: a held key reads 1.
#define EKEY(mask, name, item) PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))

// clang-format off
INPUT_PORTS_START(electron)
	PORT_START("LINE0")
	EKEY(0x01, "\xe2\x86\x92 | \\", RIGHT) EKEY(0x02, "COPY", END) EKEY(0x08, "SPACE", SPACE)
	PORT_START("LINE1")
	EKEY(0x01, "\xe2\x86\x90 ^ ~", LEFT) EKEY(0x02, "\xe2\x86\x93 _ }", DOWN) EKEY(0x04, "RETURN", ENTER)
	EKEY(0x08, "DELETE", BACKSPACE)
	PORT_START("LINE2")
	EKEY(0x01, "- =", MINUS) EKEY(0x02, "\xe2\x86\x91 \xc2\xa3 {", UP) EKEY(0x04, ": *", QUOTE)
	PORT_START("LINE3")
	EKEY(0x01, "0 @", 0) EKEY(0x02, "P", P) EKEY(0x04, "; +", COLON) EKEY(0x08, "/ ?", SLASH)
	PORT_START("LINE4")
	EKEY(0x01, "9 )", 9) EKEY(0x02, "O", O) EKEY(0x04, "L", L) EKEY(0x08, ". >", STOP)
	PORT_START("LINE5")
	EKEY(0x01, "8 (", 8) EKEY(0x02, "I", I) EKEY(0x04, "K", K) EKEY(0x08, ", <", COMMA)
	PORT_START("LINE6")
	EKEY(0x01, "7 '", 7) EKEY(0x02, "U", U) EKEY(0x04, "J", J) EKEY(0x08, "M", M)
	PORT_START("LINE7")
	EKEY(0x01, "6 &", 6) EKEY(0x02, "Y", Y) EKEY(0x04, "H", H) EKEY(0x08, "N", N)
	PORT_START("LINE8")
	EKEY(0x01, "5 %", 5) EKEY(0x02, "T", T) EKEY(0x04, "G", G) EKEY(0x08, "B", B)
	PORT_START("LINE9")
	EKEY(0x01, "4 $", 4) EKEY(0x02, "R", R) EKEY(0x04, "F", F) EKEY(0x08, "V", V)
	PORT_START("LINE10")
	EKEY(0x01, "3 #", 3) EKEY(0x02, "E", E) EKEY(0x04, "D", D) EKEY(0x08, "C", C)
	PORT_START("LINE11")
	EKEY(0x01, "2 \"", 2) EKEY(0x02, "W", W) EKEY(0x04, "S", S) EKEY(0x08, "X", X)
	PORT_START("LINE12")
	EKEY(0x01, "1 !", 1) EKEY(0x02, "Q", Q) EKEY(0x04, "A", A) EKEY(0x08, "Z", Z)
	PORT_START("LINE13")
	EKEY(0x01, "ESCAPE", ESC) EKEY(0x02, "FUNC", TAB) EKEY(0x04, "CTRL", LCONTROL) EKEY(0x08, "SHIFT", LSHIFT)
INPUT_PORTS_END
// clang-format on

#undef EKEY

/* ----- machine configuration ----- */

static const cassette_config electron_cassette_config =
{
	uef_cassette_formats,
	nullptr,
	cassette_state(CASSETTE_PLAY)
};

// The state block is allocated here as driver data, and electron_get_state casts that pointer
// without a check, so the type allocated must stay electron_state. The refresh period is in
// attoseconds: 19968051118210864 is about 19.968 ms, or 50.08 frames a second. Spread over 312
// lines that gives 64 microseconds a line, which is 128 cycles of the 2 MHz processor; change the
// line count or the period alone and that ratio shifts. Visible limits are inclusive, hence the -
// 1: 640 by 256 runs 0-639 and 0-255, leaving 56 lines undisplayed. The sound route finds its
// speaker by the tag "mono", so both must change together.
MCONFIG_START(electron_machine_config)
	MCONFIG_DRIVER_DATA(electron_state::alloc)

	MCONFIG_CPU_ADD("maincpu", m6502_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, electron_mem)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60)

	MCONFIG_MACHINE_START(electron_machine_start)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_PERIOD(19968051118210864LL)
	MCONFIG_SCREEN_VBLANK_TIME(0)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(ELECTRON_WIDTH, ELECTRON_LINES)
	MCONFIG_SCREEN_VISIBLE_AREA(0, ELECTRON_WIDTH - 1, 0, ELECTRON_VISIBLE - 1)
	MCONFIG_PALETTE_LENGTH(16)
	MCONFIG_PALETTE_INIT(bbc_palette_init)
	MCONFIG_VIDEO_START(electron_video_start)
	MCONFIG_VIDEO_UPDATE(electron_video_update)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("beep", SOUND_BEEP, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)

	MCONFIG_CASSETTE_ADD("cassette", electron_cassette_config)
MCONFIG_END

/* ----- ROM set ----- */

// No hash of these dumps is known here: each file loads with a warning.
ROM_START(electron)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_REGION(0x44000, "user1", 0)
	ROM_LOAD("os.rom", 0x40000, 0x4000, NO_DUMP)
	ROM_LOAD("basic.rom", 0x28000, 0x4000, NO_DUMP)
	ROM_RELOAD(0x2c000, 0x4000)
ROM_END

/* ----- system driver ----- */

extern const game_driver driver_electron;
// A const object at namespace scope has internal linkage in C++, so the extern declaration just
// above is what lets other source files link to this record; drop it and the symbol disappears
// from their view. The initialiser is positional: entries must keep the order of game_driver's
// fields, and several neighbours are plain strings that the compiler would accept if swapped. The
// parent "0" marks a system that is not a clone. The name electron must agree with the argument
// given to INPUT_PORTS_START and ROM_START, since INPUT_PORTS_NAME and ROM_NAME build their
// references from it. The two flags are separate bits joined with |, so either can be removed
// alone.
const game_driver driver_electron = { "src/drux/drivers/electron.cpp", "0", "electron", "Acorn Electron", "1983",
	                                  "Acorn", electron_machine_config, INPUT_PORTS_NAME(electron), nullptr,
	                                  ROM_NAME(electron), nullptr, GAME_IMPERFECT_SOUND | GAME_IMPERFECT_GRAPHICS };
