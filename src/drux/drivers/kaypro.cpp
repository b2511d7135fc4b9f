// kaypro.cpp - the Kaypro family: address maps, the keyboard unit's key
// matrix, machine configurations, ROM sets and records of the first
// generation (Kaypro II, 4, 4 plus88, Omni II: memory-mapped text, two
// PIOs) and the second (Kaypro 2x, 4/84, 10: a 6845 screen, two SIOs). The
// glue is machine/kaypro.cpp and kay_kbd.cpp, the screens video/kaypro.cpp.
#include "drux/drivers/kaypro.h"
#include "drux/devices/flopdrv.h"
#include "drux/devices/snapquik.h"
#include "drux/formats/basicdsk.h"
#include "drux/formats/flopimg.h"
#include "drux/formats/fmtdefs.h"
#include "drux/machine/ctronics.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpu/z80/z80daisy.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine/z80pio.h"
#include "emu/machine/z80sio.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/beep.h"
#include "emu/video.h"
#include "emu/video/mc6845.h"

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(kaypro_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x0fff) AM_ROM AM_REGION("maincpu", 0x0000)
	AM_RANGE(0x3000, 0x3fff) AM_RAM AM_REGION("maincpu", 0x3000)
	AM_RANGE(0x4000, 0xffff) AM_RAM AM_REGION("rambank", 0x4000)
ADDRESS_MAP_END

static ADDRESS_MAP_START(kayproii_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
	AM_RANGE(0x00, 0x03) AM_WRITE(kaypro_baud_a_w)
	AM_RANGE(0x04, 0x07) AM_DEVREADWRITE("z80sio", kaypro_sio_r, kaypro_sio_w)
	AM_RANGE(0x08, 0x0b) AM_DEVREADWRITE("z80pio_g", z80pio_ba_cd_r, z80pio_ba_cd_w)
	AM_RANGE(0x0c, 0x0f) AM_WRITE(kayproii_baud_b_w)
	AM_RANGE(0x10, 0x13) AM_DEVREADWRITE("wd1793", wd17xx_r, wd17xx_w)
	AM_RANGE(0x1c, 0x1f) AM_DEVREADWRITE("z80pio_s", z80pio_ba_cd_r, z80pio_ba_cd_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(kaypro2x_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
	AM_RANGE(0x00, 0x03) AM_WRITE(kaypro_baud_a_w)
	AM_RANGE(0x04, 0x07) AM_DEVREADWRITE("z80sio", kaypro_sio_r, kaypro_sio_w)
	AM_RANGE(0x08, 0x0b) AM_WRITE(kaypro2x_baud_a_w)
	AM_RANGE(0x0c, 0x0f) AM_DEVREADWRITE("z80sio_2x", z80sio_cd_ba_r, z80sio_cd_ba_w)
	AM_RANGE(0x10, 0x13) AM_DEVREADWRITE("wd1793", wd17xx_r, wd17xx_w)
	AM_RANGE(0x14, 0x17) AM_READWRITE(kaypro2x_system_port_r, kaypro2x_system_port_w)
	AM_RANGE(0x18, 0x1b) AM_DEVWRITE("centronics", centronics_data_w)
	AM_RANGE(0x1c, 0x1c) AM_READWRITE(kaypro2x_status_r, kaypro2x_index_w)
	AM_RANGE(0x1d, 0x1d) AM_DEVREAD("crtc", mc6845_register_r) AM_WRITE(kaypro2x_register_w)
	AM_RANGE(0x1f, 0x1f) AM_READWRITE(kaypro2x_videoram_r, kaypro2x_videoram_w)
	AM_RANGE(0x20, 0x86) AM_NOP
	AM_RANGE(0x87, 0x87) AM_READ(kaypro2x_87)
ADDRESS_MAP_END
// clang-format on

/* ----- the keyboard unit's matrix: keys active high ----- */

#define KKEY(mask, name, item, ...) \
	PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item)) __VA_ARGS__
#define KCHR(mask, name, item, plain, shifted) KKEY(mask, name, item, PORT_CHAR(plain) PORT_CHAR(shifted))
#define KNONE(mask) PORT_BIT(mask, 0, UNUSED)

// clang-format off
INPUT_PORTS_START(kaypro)
	PORT_START("ROW0")
	KKEY(0x01, "Esc", ESC, PORT_CHAR(27)) KCHR(0x02, "1 !", 1, '1', '!') KCHR(0x04, "2 @", 2, '2', '@')
	KCHR(0x08, "3 #", 3, '3', '#') KCHR(0x10, "4 $", 4, '4', '$') KCHR(0x20, "5 %", 5, '5', '%')
	KCHR(0x40, "6 ^", 6, '6', '^') KCHR(0x80, "7 &", 7, '7', '&')
	PORT_START("ROW1")
	KCHR(0x01, "8 *", 8, '8', '*') KCHR(0x02, "9 (", 9, '9', '(') KCHR(0x04, "0 )", 0, '0', ')')
	KCHR(0x08, "- _", MINUS, '-', '_') KCHR(0x10, "= +", EQUALS, '=', '+') KCHR(0x20, "` ~", TILDE, '`', '~')
	KKEY(0x40, "BACK SPACE", BACKSPACE, PORT_CHAR(8)) KKEY(0x80, "TAB", TAB, PORT_CHAR(9))
	PORT_START("ROW2")
	KCHR(0x01, "q Q", Q, 'q', 'Q') KCHR(0x02, "w W", W, 'w', 'W') KCHR(0x04, "e E", E, 'e', 'E')
	KCHR(0x08, "r R", R, 'r', 'R') KCHR(0x10, "t T", T, 't', 'T') KCHR(0x20, "y Y", Y, 'y', 'Y')
	KCHR(0x40, "u U", U, 'u', 'U') KCHR(0x80, "i I", I, 'i', 'I')
	PORT_START("ROW3")
	KCHR(0x01, "o O", O, 'o', 'O') KCHR(0x02, "p P", P, 'p', 'P') KCHR(0x04, "[ {", OPENBRACE, '[', '{')
	KCHR(0x08, "] }", CLOSEBRACE, ']', '}') KKEY(0x10, "RETURN", ENTER, PORT_CHAR(13))
	KKEY(0x20, "DEL", DEL, PORT_CHAR(127)) KKEY(0x40, "CTRL", LCONTROL, PORT_CHAR(UCHAR_SHIFT_2))
	KKEY(0x80, "CAPS LOCK", CAPSLOCK, PORT_TOGGLE)
	PORT_START("ROW4")
	KCHR(0x01, "a A", A, 'a', 'A') KCHR(0x02, "s S", S, 's', 'S') KCHR(0x04, "d D", D, 'd', 'D')
	KCHR(0x08, "f F", F, 'f', 'F') KCHR(0x10, "g G", G, 'g', 'G') KCHR(0x20, "h H", H, 'h', 'H')
	KCHR(0x40, "j J", J, 'j', 'J') KCHR(0x80, "k K", K, 'k', 'K')
	PORT_START("ROW5")
	KCHR(0x01, "l L", L, 'l', 'L') KCHR(0x02, "; :", COLON, ';', ':') KCHR(0x04, "' \"", QUOTE, '\'', '"')
	KCHR(0x08, "\\ |", BACKSLASH, '\\', '|') KKEY(0x10, "L-SHIFT", LSHIFT, PORT_CHAR(UCHAR_SHIFT_1))
	KCHR(0x20, "z Z", Z, 'z', 'Z') KCHR(0x40, "x X", X, 'x', 'X') KCHR(0x80, "c C", C, 'c', 'C')
	PORT_START("ROW6")
	KCHR(0x01, "v V", V, 'v', 'V') KCHR(0x02, "b B", B, 'b', 'B') KCHR(0x04, "n N", N, 'n', 'N')
	KCHR(0x08, "m M", M, 'm', 'M') KCHR(0x10, ", <", COMMA, ',', '<') KCHR(0x20, ". >", STOP, '.', '>')
	KCHR(0x40, "/ ?", SLASH, '/', '?') KKEY(0x80, "R-SHIFT", RSHIFT)
	PORT_START("ROW7")
	KKEY(0x01, "LINE FEED", END, PORT_CHAR(10)) KKEY(0x02, "Space", SPACE, PORT_CHAR(' '))
	KKEY(0x04, "Keypad -", MINUS_PAD) KKEY(0x08, "Keypad ,", PLUS_PAD) KKEY(0x10, "Keypad Enter", ENTER_PAD)
	KKEY(0x20, "Keypad .", DEL_PAD) KKEY(0x40, "Keypad 0", 0_PAD) KKEY(0x80, "Keypad 1", 1_PAD)
	PORT_START("ROW8")
	KKEY(0x01, "Keypad 2", 2_PAD) KKEY(0x02, "Keypad 3", 3_PAD) KKEY(0x04, "Keypad 4", 4_PAD)
	KKEY(0x08, "Keypad 5", 5_PAD) KKEY(0x10, "Keypad 6", 6_PAD) KKEY(0x20, "Keypad 7", 7_PAD)
	KKEY(0x40, "Keypad 8", 8_PAD) KKEY(0x80, "Keypad 9", 9_PAD)
	PORT_START("ROW9")
	KKEY(0x01, "\xe2\x86\x91", UP) KKEY(0x02, "\xe2\x86\x93", DOWN) KKEY(0x04, "\xe2\x86\x90", LEFT)
	KKEY(0x08, "\xe2\x86\x92", RIGHT) KNONE(0xf0)
INPUT_PORTS_END
// clang-format on

#undef KKEY
#undef KCHR
#undef KNONE

/* ----- machine configurations ----- */

static const z80_daisy_config kayproii_daisy_chain[] = { "z80sio", "z80pio_s", "z80pio_g", nullptr };
static const z80_daisy_config kaypro2x_daisy_chain[] = { "z80sio", "z80sio_2x", nullptr };

// Raw disks as cpmtools writes them: 40 tracks of ten 512-byte sectors a
// side, numbered from 0.
static FLOPPY_OPTIONS_START(kaypro)
	{ "kpii", "dsk", "Kaypro single-sided disk image", basicdsk_identify_default, basicdsk_construct_default,
	  "H[1]T[40]S[10]L[512]F[0]" },
	{ "kpiv", "dsk", "Kaypro double-sided disk image", basicdsk_identify_default, basicdsk_construct_default,
	  "H[2]T[40]S[10]L[512]F[0]" },
	FLOPPY_OPTIONS_DEFAULT_LIST
};

static const floppy_config kayproii_floppy_config = {
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, FLOPPY_STANDARD_5_25_SSDD40, floppyoptions_kaypro, 0
};
static const floppy_config kaypro4_floppy_config = {
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, FLOPPY_STANDARD_5_25_DSDD40, floppyoptions_kaypro, 0
};

// The parts both generations share, with their own clock, I/O map, daisy
// chain, start, reset, screen and quickload.
#define KAYPRO_CPU(clock, io, daisy, start, reset) \
	MCONFIG_CPU_ADD("maincpu", z80_get_info, clock) \
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, kaypro_map) \
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, io) \
	MCONFIG_CPU_VBLANK_INT("screen", kay_kbd_interrupt) \
	MCONFIG_DEVICE_CONFIG(daisy) \
	MCONFIG_MACHINE_START(start) \
	MCONFIG_MACHINE_RESET(reset)

#define KAYPRO_SCREEN(width, height, gfx, pens, update) \
	MCONFIG_SCREEN_ADD("screen", RASTER) \
	MCONFIG_SCREEN_REFRESH_RATE(60) \
	MCONFIG_SCREEN_VBLANK_TIME(0) \
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16) \
	MCONFIG_SCREEN_SIZE(width, height) \
	MCONFIG_SCREEN_VISIBLE_AREA(0, (width) - 1, 0, (height) - 1) \
	MCONFIG_GFXDECODE(gfx) \
	MCONFIG_PALETTE_LENGTH(pens) \
	MCONFIG_PALETTE_INIT(kaypro_palette_init) \
	MCONFIG_VIDEO_START(kaypro_video_start) \
	MCONFIG_VIDEO_UPDATE(update)

#define KAYPRO_SOUND_AND_MEDIA(quickload) \
	MCONFIG_SPEAKER_STANDARD_MONO("mono") \
	MCONFIG_SOUND_ADD("beep", SOUND_BEEP, 0) \
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.00) \
	MCONFIG_QUICKLOAD_ADD("quickload", quickload, "com,cpm", 3) \
	MCONFIG_WD17XX_ADD("wd1793", WD1793, kaypro_wd1793_intf) \
	MCONFIG_CENTRONICS_ADD("centronics")

// clang-format off
MCONFIG_START(kayproii_machine_config)
	MCONFIG_DRIVER_DATA(kaypro_state::alloc)

	KAYPRO_CPU(2500000, kayproii_io, kayproii_daisy_chain, kayproii_machine_start, kayproii_machine_reset)
	KAYPRO_SCREEN(80 * 7, 24 * 10, kayproii_gfxdecode, 2, kayproii_video_update)
	KAYPRO_SOUND_AND_MEDIA(kayproii_quickload)
	MCONFIG_DEVICE_ADD("z80pio_g", Z80PIO, 2500000)
	MCONFIG_DEVICE_CONFIG(kaypro_pio_g_intf)
	MCONFIG_DEVICE_ADD("z80pio_s", Z80PIO, 2500000)
	MCONFIG_DEVICE_CONFIG(kayproii_pio_s_intf)
	MCONFIG_DEVICE_ADD("z80sio", Z80SIO, 4800)
	MCONFIG_DEVICE_CONFIG(kaypro_sio_intf)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", kayproii_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", kayproii_floppy_config)
MCONFIG_END

MCONFIG_START(kaypro4_machine_config)
	MCONFIG_INCLUDE(kayproii_machine_config)
	MCONFIG_DEVICE_REMOVE("z80pio_s")
	MCONFIG_DEVICE_ADD("z80pio_s", Z80PIO, 2500000)
	MCONFIG_DEVICE_CONFIG(kaypro4_pio_s_intf)
	MCONFIG_DEVICE_MODIFY("floppy0")
	MCONFIG_DEVICE_CONFIG(kaypro4_floppy_config)
	MCONFIG_DEVICE_MODIFY("floppy1")
	MCONFIG_DEVICE_CONFIG(kaypro4_floppy_config)
MCONFIG_END

MCONFIG_START(omni2_machine_config)
	MCONFIG_INCLUDE(kaypro4_machine_config)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_VIDEO_UPDATE(omni2_video_update)
MCONFIG_END

MCONFIG_START(kaypro2x_machine_config)
	MCONFIG_DRIVER_DATA(kaypro_state::alloc)

	KAYPRO_CPU(4000000, kaypro2x_io, kaypro2x_daisy_chain, kaypro2x_machine_start, kaypro2x_machine_reset)
	KAYPRO_SCREEN(640, 400, kaypro2x_gfxdecode, 3, kaypro2x_video_update)
	MCONFIG_DEVICE_ADD("crtc", MC6845, 2000000)
	MCONFIG_DEVICE_CONFIG(kaypro2x_crtc)
	KAYPRO_SOUND_AND_MEDIA(kaypro2x_quickload)
	MCONFIG_DEVICE_ADD("z80sio", Z80SIO, 4800)
	MCONFIG_DEVICE_CONFIG(kaypro_sio_intf)
	MCONFIG_DEVICE_ADD("z80sio_2x", Z80SIO, 4800)
	MCONFIG_DEVICE_CONFIG(kaypro_sio_intf)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", kaypro4_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", kaypro4_floppy_config)
MCONFIG_END
// clang-format on

#undef KAYPRO_CPU
#undef KAYPRO_SCREEN
#undef KAYPRO_SOUND_AND_MEDIA

/* ----- ROM sets ----- */

// The boot ROM, then the 64 KB of RAM (0xFF at power-on) and the character ROM.
#define KAYPRO_ROMS(boot, boot_length, boot_crc, chars, chars_length, chars_crc) \
	ROM_REGION(0x4000, "maincpu", 0) \
	ROM_LOAD(boot, 0x0000, boot_length, CRC(boot_crc)) \
	ROM_REGION(0x10000, "rambank", ROMREGION_ERASEFF) \
	ROM_REGION(chars_length, "gfx1", 0) \
	ROM_LOAD(chars, 0x0000, chars_length, CRC(chars_crc))
#define KAYPRO4_ROMS KAYPRO_ROMS("81-232.u47", 0x1000, 4918fb91, "81-146.u43", 0x0800, 4cc7d206)
#define KAYPRO2X_ROMS KAYPRO_ROMS("81-292.u34", 0x2000, 5eb69aec, "81-817.u9", 0x1000, 5f72da5b)

ROM_START(kayproii)
	KAYPRO_ROMS("81-149.u47", 0x0800, 28264bc1, "81-146.u43", 0x0800, 4cc7d206)
ROM_END

ROM_START(kaypro4)
	KAYPRO4_ROMS
ROM_END

ROM_START(kaypro4p88)
	KAYPRO4_ROMS
	ROM_REGION(0x1000, "8088cpu", 0)
	ROM_LOAD("81-356.u29", 0x0000, 0x1000, CRC(948556db))
ROM_END

ROM_START(omni2)
	KAYPRO_ROMS("omni2.u47", 0x1000, 2883f9e0, "omni2.u43", 0x0800, 049b3381)
ROM_END

ROM_START(kaypro2x)
	KAYPRO2X_ROMS
ROM_END

ROM_START(kaypro4a)
	KAYPRO2X_ROMS
ROM_END

ROM_START(kaypro10)
	KAYPRO_ROMS("81-302.u42", 0x1000, 3f9bee20, "81-817.u31", 0x1000, 5f72da5b)
ROM_END

#undef KAYPRO2X_ROMS
#undef KAYPRO4_ROMS
#undef KAYPRO_ROMS

/* ----- system drivers ----- */

#define KAYPRO_DRIVER(name, parent, description, year, config, flags) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/kaypro.cpp", parent, #name, description, year, \
		                                "Non Linear Systems", config, INPUT_PORTS_NAME(kaypro), nullptr, \
		                                ROM_NAME(name), nullptr, flags };

KAYPRO_DRIVER(kayproii, "0", "Kaypro II - 2/83", "1982", kayproii_machine_config, 0)
KAYPRO_DRIVER(kaypro4, "kayproii", "Kaypro 4 - 4/83", "1983", kaypro4_machine_config, 0)
KAYPRO_DRIVER(kaypro4p88, "kayproii", "Kaypro 4 plus88 - 4/83", "1983", kaypro4_machine_config, GAME_NOT_WORKING)
KAYPRO_DRIVER(omni2, "kayproii", "Omni II", "198?", omni2_machine_config, 0)
KAYPRO_DRIVER(kaypro2x, "0", "Kaypro 2x", "1984", kaypro2x_machine_config, GAME_NOT_WORKING)
KAYPRO_DRIVER(kaypro4a, "0", "Kaypro 4 - 4/84", "1984", kaypro2x_machine_config, GAME_NOT_WORKING)
KAYPRO_DRIVER(kaypro10, "0", "Kaypro 10", "1983", kaypro2x_machine_config, 0)

#undef KAYPRO_DRIVER
