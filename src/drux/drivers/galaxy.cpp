// galaxy.cpp - the Galaksija and Galaksija plus: address maps, keyboard,
// machine configurations, ROM sets and records. The keyboard, latch,
// reset and snapshots are machine/galaxy.cpp, the picture video/galaxy.cpp.
#include "drux/drivers/galaxy.h"

#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/devices/snapquik.h"
#include "drux/formats/gtp_cas.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/ay8910.h"
#include "emu/sound/speaker.h"
#include "emu/sound/wave.h"
#include "emu/video.h"
#include "emu/video/generic.h"
#include "lib/util/palette.h"

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(galaxy_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x0fff) AM_ROM
	AM_RANGE(0x2000, 0x2037) AM_MIRROR(0x07c0) AM_READ(galaxy_keyboard_r)
	AM_RANGE(0x2038, 0x203f) AM_MIRROR(0x07c0) AM_WRITE(galaxy_latch_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(galaxyp_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x0fff) AM_ROM
	AM_RANGE(0x1000, 0x1fff) AM_ROM
	AM_RANGE(0x2000, 0x2037) AM_MIRROR(0x07c0) AM_READ(galaxy_keyboard_r)
	AM_RANGE(0x2038, 0x203f) AM_MIRROR(0x07c0) AM_WRITE(galaxy_latch_w)
	AM_RANGE(0xe000, 0xefff) AM_ROM
	AM_RANGE(0xf000, 0xffff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(galaxyp_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0x01)
	AM_UNMAP_HIGH
	AM_RANGE(0xbe, 0xbe) AM_DEVWRITE("ay8910", ay8910_address_w)
	AM_RANGE(0xbf, 0xbf) AM_DEVWRITE("ay8910", ay8910_data_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports: keys active high ----- */

#define GKEY(mask, name, item) PORT_BIT(mask, 0x00, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define GKEYC(mask, name, item, ch) GKEY(mask, name, item) PORT_CHAR(ch)
#define GKEYC2(mask, name, item, ch, shifted) GKEYC(mask, name, item, ch) PORT_CHAR(shifted)

// clang-format off
INPUT_PORTS_START(galaxy_common)
	PORT_START("LINE0")
	PORT_BIT(0x01, 0x00, UNUSED)
	GKEYC(0x02, "A", A, 'A') GKEYC(0x04, "B", B, 'B') GKEYC(0x08, "C", C, 'C')
	GKEYC(0x10, "D", D, 'D') GKEYC(0x20, "E", E, 'E') GKEYC(0x40, "F", F, 'F') GKEYC(0x80, "G", G, 'G')
	PORT_START("LINE1")
	GKEYC(0x01, "H", H, 'H') GKEYC(0x02, "I", I, 'I') GKEYC(0x04, "J", J, 'J') GKEYC(0x08, "K", K, 'K')
	GKEYC(0x10, "L", L, 'L') GKEYC(0x20, "M", M, 'M') GKEYC(0x40, "N", N, 'N') GKEYC(0x80, "O", O, 'O')
	PORT_START("LINE2")
	GKEYC(0x01, "P", P, 'P') GKEYC(0x02, "Q", Q, 'Q') GKEYC(0x04, "R", R, 'R') GKEYC(0x08, "S", S, 'S')
	GKEYC(0x10, "T", T, 'T') GKEYC(0x20, "U", U, 'U') GKEYC(0x40, "V", V, 'V') GKEYC(0x80, "W", W, 'W')
	PORT_START("LINE3")
	GKEYC(0x01, "X", X, 'X') GKEYC(0x02, "Y", Y, 'Y') GKEYC(0x04, "Z", Z, 'Z')
	GKEY(0x08, "Up", UP) GKEY(0x10, "Down", DOWN) GKEY(0x20, "Left", LEFT) GKEY(0x40, "Right", RIGHT)
	GKEYC(0x80, "Space", SPACE, ' ')
	PORT_START("LINE4")
	GKEYC2(0x01, "0 _", 0, '0', '_') GKEYC2(0x02, "1 !", 1, '1', '!') GKEYC2(0x04, "2 \"", 2, '2', '"')
	GKEYC2(0x08, "3 #", 3, '3', '#') GKEYC2(0x10, "4 $", 4, '4', '$') GKEYC2(0x20, "5 %", 5, '5', '%')
	GKEYC2(0x40, "6 &", 6, '6', '&') GKEYC2(0x80, "7 '", 7, '7', '\'')
	PORT_START("LINE5")
	GKEYC2(0x01, "8 (", 8, '8', '(') GKEYC2(0x02, "9 )", 9, '9', ')') GKEYC2(0x04, "; +", COLON, ';', '+')
	GKEYC2(0x08, ": *", QUOTE, ':', '*') GKEYC2(0x10, ", <", COMMA, ',', '<') GKEYC2(0x20, "= -", EQUALS, '=', '-')
	GKEYC2(0x40, ". >", STOP, '.', '>') GKEYC2(0x80, "/ ?", SLASH, '/', '?')
	PORT_START("LINE6")
	GKEYC(0x01, "Return", ENTER, 13) GKEY(0x02, "Break", PAUSE) GKEY(0x04, "Repeat", LALT)
	GKEY(0x08, "Delete", BACKSPACE) GKEY(0x10, "List", ESC)
	GKEY(0x20, "Shift", LSHIFT) PORT_CODE(KEYCODE(ITEM_ID_RSHIFT)) PORT_CHAR(UCHAR_SHIFT_1)
	PORT_BIT(0xc0, 0x00, UNUSED)
INPUT_PORTS_END

INPUT_PORTS_START(galaxy)
	PORT_INCLUDE(galaxy_common)
	PORT_START("ROM2")
	PORT_CONFNAME(0x01, 0x01, "ROM 2")
	PORT_CONFSETTING(0x01, "Installed")
	PORT_CONFSETTING(0x00, "Not installed")
INPUT_PORTS_END

INPUT_PORTS_START(galaxyp)
	PORT_INCLUDE(galaxy_common)
INPUT_PORTS_END
// clang-format on

#undef GKEY
#undef GKEYC
#undef GKEYC2

/* ----- graphics decode, for viewing the character ROM ----- */

static const gfx_layout galaxy_charlayout = {
	8, 16, 128, 1, { 0 }, { 7, 6, 5, 4, 3, 2, 1, 0 },
	{ 0 * 1024, 1 * 1024, 2 * 1024, 3 * 1024, 4 * 1024, 5 * 1024, 6 * 1024, 7 * 1024,
	  8 * 1024, 9 * 1024, 10 * 1024, 11 * 1024, 12 * 1024, 13 * 1024, 14 * 1024, 15 * 1024 },
	8, nullptr, nullptr
};

// Row r of character c is byte 128 * r + c of "gfx1", because the rows of one character lie 1024
// bits apart while neighbouring characters lie only 8 bits apart. Row 3 of character 0x41 is
// therefore byte 0x1C1, and 16 rows of 128 characters fill the 0x0800 region exactly. The one
// colour set needs two pens, as many as the palette holds. The entry with null pointers ends the
// table and has to stay last.
static const gfx_decode_entry galaxy_gfxdecode[] = { { "gfx1", 0, &galaxy_charlayout, 0, 1, 0, 0 },
	                                                 { nullptr, 0, nullptr, 0, 0, 0, 0 } };

/* ----- machine configurations ----- */

static const cassette_config galaxy_cassette_config = {
	gtp_cassette_formats, nullptr,
	cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_ENABLED | CASSETTE_SPEAKER_ENABLED)
};

// The "wave" sound device gets this string as its configuration and finds the tape whose signal it
// plays by it. The text must stay equal to the tag given to MCONFIG_CASSETTE_ADD below. Nothing
// checks the two against each other at compile time, so rename both together.
static const char galaxy_cassette_tag[] = "cassette";

// Each of the three channels has a load of 1000, and the four null callbacks leave the chip's two
// I/O ports unconnected. The processor reaches the chip only through the two write entries of
// galaxyp_io, one to choose a register and one to fill it. That map has no read entry, so register
// values can't be read back.
static const ay8910_interface galaxyp_ay_interface = {
	AY8910_LEGACY_OUTPUT, { 1000, 1000, 1000 }, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL
};

// The galaxy_state allocated here becomes machine->driver_data, which galaxy_get_state casts
// without a check, so this entry must stay. The refresh period is in attoseconds: 20 ms, or 50
// frames a second, giving the 3.072 MHz processor 61,440 cycles and one galaxy_interrupt per
// frame. The bitmap has 212 lines, of which 208 are visible. galaxy_mem has no RAM entry; the
// memory size is chosen on the RAM device, 6K unless the user picks another option.
// galaxyp_machine_config includes all this and then changes devices by tag, so a renamed tag or
// new setting here reaches that machine too.
MCONFIG_START(galaxy_machine_config)
	MCONFIG_DRIVER_DATA(galaxy_state::alloc)

	MCONFIG_CPU_ADD("maincpu", z80_get_info, 3072000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, galaxy_mem)
	MCONFIG_CPU_VBLANK_INT("screen", galaxy_interrupt)

	MCONFIG_MACHINE_RESET(machine_reset_galaxy)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_PERIOD(20000000000000000LL)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(384, 212)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 383, 0, 207)
	MCONFIG_GFXDECODE(galaxy_gfxdecode)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
	MCONFIG_VIDEO_START(video_start_galaxy)
	MCONFIG_VIDEO_UPDATE(video_update_galaxy)

	MCONFIG_SNAPSHOT_ADD("snapshot", galaxy_snapshot_load, "gal", 0)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0)
	MCONFIG_SOUND_CONFIG(galaxy_cassette_tag)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)

	MCONFIG_CASSETTE_ADD("cassette", galaxy_cassette_config)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("6K")
	MCONFIG_RAM_EXTRA_OPTIONS("2K,22K,38K,54K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

MCONFIG_START(galaxyp_machine_config)
	MCONFIG_INCLUDE(galaxy_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, galaxyp_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, galaxyp_io)
	MCONFIG_MACHINE_RESET(machine_reset_galaxyp)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_SIZE(384, 208)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 383, 0, 207)
	MCONFIG_SOUND_ADD("ay8910", SOUND_AY8910, 1536000)
	MCONFIG_SOUND_CONFIG(galaxyp_ay_interface)
	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("38K")
MCONFIG_END

/* ----- ROM sets ----- */

ROM_START(galaxy)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("galrom1.bin", 0x0000, 0x1000, CRC(365f3e24))
	ROM_LOAD_OPTIONAL("galrom2.bin", 0x1000, 0x1000, CRC(5dc5a100))
	ROM_REGION(0x0800, "gfx1", 0)
	ROM_LOAD("galchr.bin", 0x0000, 0x0800, CRC(5c3b5bb5))
ROM_END

ROM_START(galaxyp)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("galrom1.bin", 0x0000, 0x1000, CRC(365f3e24))
	ROM_LOAD("galrom2.bin", 0x1000, 0x1000, CRC(5dc5a100))
	ROM_LOAD("galplus.bin", 0xe000, 0x1000, CRC(d4cfab14))
	ROM_REGION(0x0800, "gfx1", 0)
	ROM_LOAD("galchr.bin", 0x0000, 0x0800, CRC(5c3b5bb5))
ROM_END

/* ----- system drivers ----- */

extern const game_driver driver_galaxy;
// The extern declaration above gives the record external linkage; a const object at namespace
// scope would otherwise be visible in this file only. The parent "0" marks a set that stands on
// its own. The second ROM is optional in this set and galaxy_mem has no entry at 0x1000, which is
// why these ports add the "ROM2" setting, installed by default, to the common keyboard.
const game_driver driver_galaxy = { "src/drux/drivers/galaxy.cpp", "0", "galaxy", "Galaksija", "1983",
	                                "Elektronika inzenjering", galaxy_machine_config, INPUT_PORTS_NAME(galaxy),
	                                driver_init_galaxy, ROM_NAME(galaxy), nullptr, 0 };
extern const game_driver driver_galaxyp;
// Naming "galaxy" as parent ties this set to the record above, so the name must match that
// record's short name. galrom1, galrom2 and galchr have the same names and checksums in both sets,
// which leaves galplus.bin as the only ROM of its own. The second ROM is required and mapped
// permanently here, so the ports have no "ROM2" setting. galplus.bin fills 0xE000-0xEFFF; the ROM
// range from 0xF000 has no file and reads the 0xFF fill of the region. Both records share
// driver_init_galaxy, and the differing reset comes from the machine configuration.
const game_driver driver_galaxyp = { "src/drux/drivers/galaxy.cpp", "galaxy", "galaxyp", "Galaksija plus", "1985",
	                                 "Elektronika inzenjering", galaxyp_machine_config, INPUT_PORTS_NAME(galaxyp),
	                                 driver_init_galaxy, ROM_NAME(galaxyp), nullptr, 0 };
