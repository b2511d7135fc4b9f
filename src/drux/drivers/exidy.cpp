// exidy.cpp - the Exidy Sorcerer: address maps, keyboard and configuration
// ports, machine configurations, ROM sets and the records of the disk model
// and the cassette-only model. The glue is machine/exidy.cpp.
#include "drux/drivers/exidy.h"
#include "drux/devices/cartslot.h"
#include "drux/devices/cassette.h"
#include "drux/devices/flopdrv.h"
#include "drux/devices/snapquik.h"
#include "drux/devices/z80bin.h"
#include "drux/formats/exi_dsk.h"
#include "drux/machine/ctronics.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine/ay31015.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/dac.h"
#include "emu/sound/wave.h"
#include "emu/video.h"
#include "emu/video/generic.h"

/* ----- address maps ----- */

// clang-format off
// C000-FFFF: ROM PAC, system ROM, screen RAM, character ROM and RAM
#define EXIDY_TOP_MAP \
	AM_RANGE(0xc000, 0xefff) AM_ROM \
	AM_RANGE(0xf000, 0xf7ff) AM_RAM AM_REGION("maincpu", 0xf000) \
	AM_RANGE(0xf800, 0xfbff) AM_ROM \
	AM_RANGE(0xfc00, 0xffff) AM_RAM AM_REGION("maincpu", 0xfc00)

// The disk model gives up the top 1 KB of the cassette model's RAM: RAM stops at BBFF instead of
// BFFF, making room for a 256-byte boot ROM at BC00 and the floppy controller's four registers at
// BE00. The gaps after each read through exidy_read_ff and ignore writes. RAM ranges are tied to
// the maincpu region at matching offsets, so code that reads the region sees what the CPU wrote.
// 0000-07FF goes through bank1, whose target must be set before the CPU runs.
static ADDRESS_MAP_START(exidy_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x07ff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x0800, 0xbbff) AM_RAM AM_REGION("maincpu", 0x0800)
	AM_RANGE(0xbc00, 0xbcff) AM_ROM
	AM_RANGE(0xbd00, 0xbdff) AM_READ(exidy_read_ff) AM_WRITENOP
	AM_RANGE(0xbe00, 0xbe03) AM_DEVREADWRITE("wd179x", wd17xx_r, wd17xx_w)
	AM_RANGE(0xbe04, 0xbfff) AM_READ(exidy_read_ff) AM_WRITENOP
	EXIDY_TOP_MAP
ADDRESS_MAP_END

static ADDRESS_MAP_START(exidyd_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x07ff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x0800, 0xbfff) AM_RAM AM_REGION("maincpu", 0x0800)
	EXIDY_TOP_MAP
ADDRESS_MAP_END

static ADDRESS_MAP_START(exidy_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
	AM_RANGE(0xfc, 0xfc) AM_READWRITE(exidy_fc_r, exidy_fc_w)
	AM_RANGE(0xfd, 0xfd) AM_READWRITE(exidy_fd_r, exidy_fd_w)
	AM_RANGE(0xfe, 0xfe) AM_READWRITE(exidy_fe_r, exidy_fe_w)
	AM_RANGE(0xff, 0xff) AM_READWRITE(exidy_ff_r, exidy_ff_w)
ADDRESS_MAP_END
// clang-format on

#undef EXIDY_TOP_MAP

/* ----- input ports: keys active low, bits 0-4 of each line ----- */

#define XKEY(mask, name, item, ...) \
	PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item)) __VA_ARGS__
#define XCHAR(mask, name, item, plain, shifted) XKEY(mask, name, item, PORT_CHAR(plain) PORT_CHAR(shifted))
// A letter: upper case, lower case with the first shift, its control code with the second.
#define XLETTER(mask, letter) \
	XKEY(mask, #letter, letter, PORT_CHAR(#letter[0]) PORT_CHAR(#letter[0] + 0x20) PORT_CHAR(#letter[0] - 0x40))
#define XPAD(mask, name, item, ...) XKEY(mask, name, item, PORT_CHAR(UCHAR_KEY(item)) __VA_ARGS__)
#define XNONE(mask) PORT_BIT(mask, mask, UNUSED)

// clang-format off
INPUT_PORTS_START(exidy)
	PORT_START("VS")
	PORT_BIT(0x01, 0x00, VBLANK)
	PORT_BIT(0xfe, 0x00, UNUSED)
	PORT_START("LINE0")
	XKEY(0x10, "Shift", LSHIFT, PORT_CODE(KEYCODE(ITEM_ID_RSHIFT)) PORT_CHAR(UCHAR_SHIFT_1))
	XKEY(0x08, "Shift Lock", CAPSLOCK, PORT_TOGGLE)
	XKEY(0x04, "Control", LCONTROL, PORT_CODE(KEYCODE(ITEM_ID_RCONTROL)) PORT_CHAR(UCHAR_SHIFT_2))
	XKEY(0x02, "Graphic", F1)
	XKEY(0x01, "Stop", ESC, PORT_CHAR(27))
	XNONE(0xe0)
	PORT_START("LINE1")
	XKEY(0x10, "(Sel)", F2, PORT_CHAR(27)) XKEY(0x08, "Skip", TAB, PORT_CHAR('\t'))
	XKEY(0x04, "Space", SPACE, PORT_CHAR(' ')) XKEY(0x02, "Repeat", F4)
	XKEY(0x01, "Clear", F5, PORT_CHAR(12)) XNONE(0xe0)
	PORT_START("LINE2")
	XCHAR(0x10, "1", 1, '1', '!') XLETTER(0x08, Q) XLETTER(0x04, A) XLETTER(0x02, Z) XLETTER(0x01, X) XNONE(0xe0)
	PORT_START("LINE3")
	XCHAR(0x10, "2", 2, '2', '"') XLETTER(0x08, W) XLETTER(0x04, S) XLETTER(0x02, D) XLETTER(0x01, C) XNONE(0xe0)
	PORT_START("LINE4")
	XCHAR(0x10, "3", 3, '3', '#') XCHAR(0x08, "4", 4, '4', '$') XLETTER(0x04, E) XLETTER(0x02, R) XLETTER(0x01, F)
	XNONE(0xe0)
	PORT_START("LINE5")
	XCHAR(0x10, "5", 5, '5', '%') XLETTER(0x08, T) XLETTER(0x04, G) XLETTER(0x02, V) XLETTER(0x01, B) XNONE(0xe0)
	PORT_START("LINE6")
	XCHAR(0x10, "6", 6, '6', '&') XLETTER(0x08, Y) XLETTER(0x04, H) XLETTER(0x02, N) XLETTER(0x01, M) XNONE(0xe0)
	PORT_START("LINE7")
	XCHAR(0x10, "7", 7, '7', '\'') XLETTER(0x08, U) XLETTER(0x04, J) XLETTER(0x02, I) XLETTER(0x01, K) XNONE(0xe0)
	PORT_START("LINE8")
	XCHAR(0x10, "8", 8, '8', '(') XCHAR(0x08, "9", 9, '9', ')') XLETTER(0x04, O) XLETTER(0x02, L)
	XCHAR(0x01, ",", COMMA, ',', '<') XNONE(0xe0)
	PORT_START("LINE9")
	XKEY(0x10, "0", 0, PORT_CHAR('0')) XLETTER(0x08, P) XCHAR(0x04, "; +", COLON, ';', '+')
	XCHAR(0x02, ". >", STOP, '.', '>') XCHAR(0x01, "/ ?", SLASH, '/', '?') XNONE(0xe0)
	PORT_START("LINE10")
	XCHAR(0x10, ": *", QUOTE, ':', '*') XCHAR(0x08, "[ {", OPENBRACE, '[', '{') XCHAR(0x04, "] }", CLOSEBRACE, ']', '}')
	XCHAR(0x02, "@ `", F7, '@', '`') XCHAR(0x01, "\\ |", BACKSLASH, '\\', '|') XNONE(0xe0)
	PORT_START("LINE11")
	XCHAR(0x10, "- =", MINUS, '-', '=') XCHAR(0x08, "^ ~", EQUALS, '^', '~') XKEY(0x04, "LINE FEED", F6, PORT_CHAR(10))
	XKEY(0x02, "RETURN", ENTER, PORT_CODE(KEYCODE(ITEM_ID_ENTER_PAD)) PORT_CHAR(13))
	XCHAR(0x01, "_ Rub", BACKSPACE, '_', 8) XNONE(0xe0)
	PORT_START("LINE12")
	XNONE(0x10) XPAD(0x08, "- (PAD)", MINUS_PAD) XKEY(0x04, "/ (PAD)", SLASH_PAD) XKEY(0x02, "* (PAD)", ASTERISK)
	XPAD(0x01, "+ (PAD)", PLUS_PAD) XNONE(0xe0)
	PORT_START("LINE13")
	XPAD(0x10, "7 (PAD)", 7_PAD) XPAD(0x08, "8 (PAD)", 8_PAD, PORT_CODE(KEYCODE(ITEM_ID_UP)) PORT_CHAR(UCHAR_KEY(UP)))
	XPAD(0x04, "4 (PAD)", 4_PAD, PORT_CODE(KEYCODE(ITEM_ID_LEFT)) PORT_CHAR(UCHAR_KEY(LEFT)))
	XPAD(0x02, "1 (PAD)", 1_PAD) XPAD(0x01, "0 (PAD)", 0_PAD) XNONE(0xe0)
	PORT_START("LINE14")
	XPAD(0x10, "9 (PAD)", 9_PAD) XPAD(0x08, "6 (PAD)", 6_PAD, PORT_CODE(KEYCODE(ITEM_ID_RIGHT)) PORT_CHAR(UCHAR_KEY(RIGHT)))
	XPAD(0x04, "5 (PAD)", 5_PAD) XPAD(0x02, "2 (PAD)", 2_PAD, PORT_CODE(KEYCODE(ITEM_ID_DOWN)) PORT_CHAR(UCHAR_KEY(DOWN)))
	XPAD(0x01, ". (PAD)", DEL_PAD) XNONE(0xe0)
	PORT_START("LINE15")
	XPAD(0x10, "3 (PAD)", 3_PAD) XKEY(0x08, "= (PAD)", NUMLOCK) XNONE(0x07) XNONE(0xe0)
	PORT_START("CONFIG")
	PORT_CONFNAME(0x01, 0x01, "Autorun on Quickload")
	PORT_CONFSETTING(0x00, "No")
	PORT_CONFSETTING(0x01, "Yes")
	PORT_CONFNAME(0x06, 0x00, "Parallel port")
	PORT_CONFSETTING(0x00, "Speaker")
	PORT_CONFSETTING(0x02, "Printer (7-bit)")
	PORT_CONFSETTING(0x04, "Printer (8-bit)")
	PORT_CONFNAME(0x08, 0x08, "Cassette Speaker")
	PORT_CONFSETTING(0x08, "On")
	PORT_CONFSETTING(0x00, "Off")
INPUT_PORTS_END
// clang-format on

#undef XKEY
#undef XCHAR
#undef XLETTER
#undef XPAD
#undef XNONE

/* ----- machine configurations ----- */

static const gfx_layout exidy_charlayout = {
	8, 8, 256, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 }, { 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8 }, 8 * 8
};

// Starts at the character ROM and runs on into character RAM: 256 characters of 8 bytes take 2048
// bytes, F800 to FFFF. Characters 0 to 127 come from the ROM, and character 128 starts at F800 +
// 128 * 8 = FC00, the first RAM byte. This works because the map keeps that RAM inside the maincpu
// region; RAM held elsewhere would leave the upper half showing the region's fill. The all-null
// entry ends the list.
static const gfx_decode_entry exidy_gfxdecode[] = { { "maincpu", 0xf800, &exidy_charlayout, 0, 1, 0, 0 },
	                                                { nullptr, 0, nullptr, 0, 0, 0, 0 } };

// The two rates are the UART's receive and transmit clocks. The AY-3-1015 runs at 16 clocks per
// bit, so 4800 gives 300 bits per second. No serial line callbacks are bound here.
static const ay31015_config exidy_ay31015_config = { AY_3_1015, 4800.0, 4800.0, DEVCB_NULL, DEVCB_NULL };

// Used by both cassette units. A tape starts in the play state but with its motor disabled, so it
// does not run until the motor is enabled. Each unit's sound comes from a wave device that finds
// it by tag, so the names cassette1 and cassette2 must agree with the MCONFIG_SOUND_CONFIG lines.
static const cassette_config exidy_cassette_config = {
	cassette_default_formats, nullptr, cassette_state(CASSETTE_PLAY | CASSETTE_MOTOR_DISABLED)
};

// Shared by the four drives, which only the disk model adds. No drive line callbacks are bound,
// and the image formats accepted come from exidy_floppy_options.
static const floppy_config exidy_floppy_config = {
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, FLOPPY_STANDARD_5_25_DSDD80, exidy_floppy_options, 0
};

// The cassette model is the base that the disk model includes, so a change here reaches both
// machines. The controller wd179x is part of the base as well, but only exidy_mem maps its
// registers. The 512 by 240 screen holds 64 by 30 character cells, 1920 in all, within the 2048
// bytes of screen RAM. Vertical blanking is 200 microseconds, about 421 cycles of the 2106333 Hz
// CPU, and that is how long a program polling for it has. The snapshot minimum of 65564 bytes is
// 65536 of memory plus 28.
MCONFIG_START(exidyd_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 2106333)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, exidyd_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, exidy_io)

	MCONFIG_MACHINE_START(machine_start_exidy)
	MCONFIG_MACHINE_RESET(machine_reset_exidy)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(200 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(512, 240)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 511, 0, 239)
	MCONFIG_GFXDECODE(exidy_gfxdecode)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
	MCONFIG_VIDEO_UPDATE(video_update_exidy)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("wave.1", SOUND_WAVE, 0)
	MCONFIG_SOUND_CONFIG("cassette1")
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)
	MCONFIG_SOUND_ADD("wave.2", SOUND_WAVE, 0)
	MCONFIG_SOUND_CONFIG("cassette2")
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)
	MCONFIG_SOUND_ADD("dac", SOUND_DAC, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.75)

	MCONFIG_DEVICE_ADD("ay_3_1015", AY31015, 0)
	MCONFIG_DEVICE_CONFIG(exidy_ay31015_config)
	MCONFIG_CENTRONICS_ADD("centronics")
	MCONFIG_SNAPSHOT_ADD("snapshot", snapshot_load_exidy, "snp", 2)
	MCONFIG_SNAPQUIK_MIN_LENGTHS("snp=65564")   // the registers and the 64 KB
	MCONFIG_Z80BIN_QUICKLOAD_ADD("quickload", quickload_execute_exidy, 2)
	MCONFIG_SNAPQUIK_MIN_LENGTHS(Z80BIN_MIN_LENGTHS)
	MCONFIG_CASSETTE_ADD("cassette1", exidy_cassette_config)
	MCONFIG_CASSETTE_ADD("cassette2", exidy_cassette_config)
	MCONFIG_WD17XX_ADD("wd179x", WD179X, default_wd17xx_interface)

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("rom")
	MCONFIG_CARTSLOT_NOT_MANDATORY
MCONFIG_END

MCONFIG_START(exidy_machine_config)
	MCONFIG_INCLUDE(exidyd_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, exidy_mem)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", exidy_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", exidy_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy2", exidy_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy3", exidy_floppy_config)
MCONFIG_END

/* ----- ROM sets ----- */

#define EXIDY_ROMS \
	ROM_LOAD("exmo1-1.dat", 0xe000, 0x0800, CRC(ac924f67)) \
	ROM_LOAD("exmo1-2.dat", 0xe800, 0x0800, CRC(ead1d0f6)) \
	ROM_LOAD("exchr-1.dat", 0xf800, 0x0400, CRC(4a7e1cdd)) \
	ROM_CART_LOAD("cart", 0xc000, 0x2000, ROM_OPTIONAL | ROM_FILL_FF | ROM_NOMIRROR)

#define EXIDY_PROMS \
	ROM_REGION(0x20, "proms", 0) \
	ROM_LOAD_OPTIONAL("exidy.prom", 0x0000, 0x0020, CRC(fae922cb))

ROM_START(exidy)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	EXIDY_ROMS
	ROMX_LOAD("diskboot.dat", 0xbc00, 0x0100, CRC(d82a40d6) BAD_DUMP, ROM_OPTIONAL)
	EXIDY_PROMS
ROM_END

ROM_START(exidyd)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	EXIDY_ROMS
	EXIDY_PROMS
ROM_END

#undef EXIDY_ROMS
#undef EXIDY_PROMS

/* ----- system drivers ----- */

extern const game_driver driver_exidy;
// The disk model takes the cassette configuration, replaces the program map of maincpu and adds
// four floppy drives; the I/O map is inherited unchanged. Its boot ROM at BC00 is optional, and
// without it those 256 bytes keep the region's 0xff fill. The input ports are shared by both
// models. The CONFIG port defaults to 0x09: autorun on (0x01), the parallel port as a speaker
// (0x00) and the cassette speaker on (0x08).
const game_driver driver_exidy = { "src/drux/drivers/exidy.cpp", "0", "exidy", "Sorcerer", "1979", "Exidy Inc",
	                               exidy_machine_config, INPUT_PORTS_NAME(exidy), driver_init_exidy, ROM_NAME(exidy),
	                               nullptr, 0 };

// Declared extern first because a const definition alone would be private to this source file.
extern const game_driver driver_exidyd;
// The second field names exidy as the parent set. Both sets take the same system, character and
// cartridge ROMs from EXIDY_ROMS, and this one just lacks the disk boot ROM, as its map has RAM at
// BC00. The cartridge fills C000 to DFFF, directly below the system ROM at E000; with none
// inserted that range is filled with 0xff. Both records use the same driver_init_exidy, so a
// change to it has to suit a machine with drives and one without.
const game_driver driver_exidyd = { "src/drux/drivers/exidy.cpp", "exidy", "exidyd", "Sorcerer (Cassette only)", "1979",
	                                "Exidy Inc", exidyd_machine_config, INPUT_PORTS_NAME(exidy), driver_init_exidy,
	                                ROM_NAME(exidyd), nullptr, 0 };
