// primo.cpp - the Primo family (A-32 to C-64): address maps by RAM size, I/O
// maps with and without the serial bus, keyboard, machine configuration, ROM
// sets and records. The handlers and loaders are machine/primo.cpp, the
// "ptp" tapes formats/primoptp.cpp.
#include "drux/drivers/primo.h"

#include "drux/devices/cartslot.h"
#include "drux/devices/cassette.h"
#include "drux/devices/snapquik.h"
#include "drux/formats/primoptp.h"
#include "drux/machine/cbmiec.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/mconfig.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/speaker.h"
#include "emu/sound/wave.h"
#include "emu/video.h"
#include "emu/video/generic.h"

/* ----- address maps: RAM above the 16 KB bank, mirrored on the smaller models ----- */

// clang-format off
static ADDRESS_MAP_START(primo32_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x4000, 0x7fff) AM_MIRROR(0x8000) AM_RAM AM_REGION("maincpu", 0x4000)
ADDRESS_MAP_END

static ADDRESS_MAP_START(primo48_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x4000, 0x7fff) AM_RAM AM_REGION("maincpu", 0x4000)
	AM_RANGE(0x8000, 0xbfff) AM_MIRROR(0x4000) AM_RAM AM_REGION("maincpu", 0x8000)
ADDRESS_MAP_END

static ADDRESS_MAP_START(primo64_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x4000, 0xffff) AM_RAM AM_REGION("maincpu", 0x4000)
ADDRESS_MAP_END

static ADDRESS_MAP_START(primoa_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0x00, 0x3f) AM_READWRITE(primo_be_1_r, primo_ki_1_w)
	AM_RANGE(0xfd, 0xfd) AM_WRITE(primo_FD_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(primob_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0x00, 0x3f) AM_READWRITE(primo_be_1_r, primo_ki_1_w)
	AM_RANGE(0x40, 0x7f) AM_READWRITE(primo_be_2_r, primo_ki_2_w)
	AM_RANGE(0xfd, 0xfd) AM_WRITE(primo_FD_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports: one key per I/O port, active high ----- */

#define PKEY(mask, name, item, ...) \
	PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item)) __VA_ARGS__
// A letter: lower case, upper case shifted.
#define PLETTER(mask, letter) PKEY(mask, #letter, letter, PORT_CHAR(#letter[0] + 0x20) PORT_CHAR(#letter[0]))
#define PCHAR(mask, name, item, plain, shifted) PKEY(mask, name, item, PORT_CHAR(plain) PORT_CHAR(shifted))
#define PNONE(mask) PORT_BIT(mask, 0, UNUSED)

// clang-format off
INPUT_PORTS_START(primo)
	PORT_START("IN0")
	PLETTER(0x0001, Y) PKEY(0x0002, "Up", UP, PORT_CHAR(UCHAR_KEY(UP))) PLETTER(0x0004, S)
	PKEY(0x0008, "SHIFT", LSHIFT, PORT_CODE(KEYCODE(ITEM_ID_RSHIFT)) PORT_CHAR(UCHAR_SHIFT_1))
	PLETTER(0x0010, E) PKEY(0x0020, "UPPER", LALT) PLETTER(0x0040, W) PKEY(0x0080, "CTR", LCONTROL)
	PLETTER(0x0100, D) PCHAR(0x0200, "3 #", 3, '3', '#') PLETTER(0x0400, X) PCHAR(0x0800, "2 \"", 2, '2', '"')
	PLETTER(0x1000, Q) PCHAR(0x2000, "1 !", 1, '1', '!') PLETTER(0x4000, A)
	PKEY(0x8000, "Down", DOWN, PORT_CHAR(UCHAR_KEY(DOWN)))
	PORT_START("IN1")
	PLETTER(0x0001, C) PNONE(0x0002) PLETTER(0x0004, F) PNONE(0x0008) PLETTER(0x0010, R) PNONE(0x0020)
	PLETTER(0x0040, T) PCHAR(0x0080, "7 /", 7, '7', '/')
	PLETTER(0x0100, H) PKEY(0x0200, "Space", SPACE, PORT_CHAR(' ')) PLETTER(0x0400, B)
	PCHAR(0x0800, "6 &", 6, '6', '&') PLETTER(0x1000, G) PCHAR(0x2000, "5 %", 5, '5', '%') PLETTER(0x4000, V)
	PCHAR(0x8000, "4 $", 4, '4', '$')
	PORT_START("IN2")
	PLETTER(0x0001, N) PCHAR(0x0002, "8 (", 8, '8', '(') PLETTER(0x0004, Z) PCHAR(0x0008, "+ ?", MINUS, '+', '?')
	PLETTER(0x0010, U) PCHAR(0x0020, "0 =", 0, '0', '=') PLETTER(0x0040, J) PCHAR(0x0080, "> <", HOME, '>', '<')
	PLETTER(0x0100, L) PCHAR(0x0200, "- |", SLASH, '-', '|') PLETTER(0x0400, K) PCHAR(0x0800, ". :", STOP, '.', ':')
	PLETTER(0x1000, M) PCHAR(0x2000, "9 )", 9, '9', ')') PLETTER(0x4000, I) PCHAR(0x8000, ", ;", COMMA, ',', ';')
	PORT_START("IN3")
	PKEY(0x0001, "?", EQUALS, PORT_CHAR(UCHAR_KEY(F2))) PCHAR(0x0002, "* '", BACKSLASH, '*', '\'') PLETTER(0x0004, P)
	PKEY(0x0008, "\xc2\xa3", END, PORT_CHAR(UCHAR_KEY(F3))) PLETTER(0x0010, O)
	PKEY(0x0020, "CLS", BACKSPACE, PORT_CHAR(8)) PNONE(0x0040) PKEY(0x0080, "RETURN", ENTER, PORT_CHAR(13))
	PNONE(0x0100) PKEY(0x0200, "Left", LEFT, PORT_CHAR(UCHAR_KEY(LEFT)))
	PKEY(0x0400, "\xe2\x80\x9a", COLON, PORT_CHAR(UCHAR_KEY(F4)))
	PKEY(0x0800, "\xc2\xa2", CLOSEBRACE, PORT_CHAR(UCHAR_KEY(F5)))
	PKEY(0x1000, "\xc2\xa0", QUOTE, PORT_CHAR(UCHAR_KEY(F6))) PKEY(0x2000, "Right", RIGHT, PORT_CHAR(UCHAR_KEY(RIGHT)))
	PKEY(0x4000, "\xe2\x80\x9d", OPENBRACE, PORT_CHAR(UCHAR_KEY(F7))) PKEY(0x8000, "BRK", ESC, PORT_CHAR(27))
	PORT_START("RESET")
	PKEY(0x01, "Reset", F1) PNONE(0xfe)

	PORT_START("CPU_CLOCK")
	PORT_CONFNAME(0x01, 0x00, "CPU clock")
	PORT_CONFSETTING(0x00, "2.50 MHz")
	PORT_CONFSETTING(0x01, "3.75 MHz")

	PORT_START("MEMORY_EXPANSION")
	PORT_CONFNAME(0x01, 0x00, "EPROM+RAM Expansion")
	PORT_CONFSETTING(0x00, "On")
	PORT_CONFSETTING(0x01, "Off")
INPUT_PORTS_END
// clang-format on

#undef PKEY
#undef PLETTER
#undef PCHAR
#undef PNONE

/* ----- machine configurations ----- */

static const cassette_options primo_cassette_options = { 1, 16, 22050 };

// Shared by the whole family, since the other machine configurations include the A-32's. The
// options before it describe a tape as one channel of 16-bit samples at 22050 Hz. The deck starts
// stopped with its motor flag already set, so at power-on it is the stopped state that keeps the
// tape still. The speaker flag lets the tape be heard: the "wave" sound device is tied to
// "cassette" and goes to the mono output at half volume, beside the machine's own speaker at the
// same level.
static const cassette_config primo_cassette_config = {
	primo_cassette_formats, &primo_cassette_options,
	cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_ENABLED | CASSETTE_SPEAKER_ENABLED)
};

// The Primo is the bus's one member.
static const cbm_iec_daisy_config primo_serial_bus_chain[] = {
	{ "maincpu", DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL },
	{ nullptr, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL }
};

// clang-format off
MCONFIG_START(primoa32_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 2500000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, primo32_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, primoa_io)
	MCONFIG_CPU_VBLANK_INT("screen", primo_vblank_interrupt)

	MCONFIG_MACHINE_START(primo_machine_start)
	MCONFIG_MACHINE_RESET(primo_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_PERIOD(20000000000000000LL)
	MCONFIG_SCREEN_VBLANK_TIME(2500000000000000LL)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(256, 192)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 255, 0, 191)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
	MCONFIG_VIDEO_UPDATE(primo_video_update)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0)
	MCONFIG_SOUND_CONFIG("cassette")
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.5)
	MCONFIG_SOUND_ADD("speaker", SOUND_SPEAKER, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.5)

	MCONFIG_SNAPSHOT_ADD("snapshot", primo_snapshot_load, "pss", 0)
	MCONFIG_QUICKLOAD_ADD("quickload", primo_quickload_load, "pp", 0)
	// the 4-byte header (load and start addresses) and a byte of program
	MCONFIG_SNAPQUIK_MIN_LENGTHS("pp=5")
	MCONFIG_CASSETTE_ADD("cassette", primo_cassette_config)
	MCONFIG_CBM_IEC_BUS_ADD("serial_bus", primo_serial_bus_chain)

	MCONFIG_CARTSLOT_ADD("cart1")
	MCONFIG_CARTSLOT_EXTENSION_LIST("rom")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_ADD("cart2")
	MCONFIG_CARTSLOT_EXTENSION_LIST("rom")
	MCONFIG_CARTSLOT_NOT_MANDATORY
MCONFIG_END

#define PRIMO_CONFIG(name, mem, io) \
	MCONFIG_START(name) \
		MCONFIG_INCLUDE(primoa32_machine_config) \
		MCONFIG_DEVICE_MODIFY("maincpu") \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, mem) \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, io) \
	MCONFIG_END

PRIMO_CONFIG(primoa48_machine_config, primo48_mem, primoa_io)
PRIMO_CONFIG(primoa64_machine_config, primo64_mem, primoa_io)
PRIMO_CONFIG(primob32_machine_config, primo32_mem, primob_io)
PRIMO_CONFIG(primob48_machine_config, primo48_mem, primob_io)
PRIMO_CONFIG(primob64_machine_config, primo64_mem, primob_io)
// clang-format on

#undef PRIMO_CONFIG

/* ----- ROM sets: the system ROM at 0x10000, cartridges 2 and 1 above ----- */

#define PRIMO_CARTS \
	ROM_CART_LOAD("cart2", 0x14000, 0x4000, ROM_OPTIONAL | ROM_FILL_FF | ROM_NOMIRROR) \
	ROM_CART_LOAD("cart1", 0x18000, 0x4000, ROM_OPTIONAL | ROM_FILL_FF | ROM_NOMIRROR)

#define PRIMO_FOUR_ROMS(name, f1, c1, f2, c2, f3, c3, f4, c4) \
	ROM_START(name) \
		ROM_REGION(0x1c000, "maincpu", 0) \
		ROM_LOAD(f1, 0x10000, 0x1000, CRC(c1)) \
		ROM_LOAD(f2, 0x11000, 0x1000, CRC(c2)) \
		ROM_LOAD(f3, 0x12000, 0x1000, CRC(c3)) \
		ROM_LOAD(f4, 0x13000, 0x1000, CRC(c4)) \
		PRIMO_CARTS \
	ROM_END

PRIMO_FOUR_ROMS(primoa32, "a32_1.rom", 4e91c1a4, "a32_2.rom", 81a8a0fb, "a32_3.rom", a97de2f5, "a32_4.rom", 70f84bc8)
PRIMO_FOUR_ROMS(primoa48, "a48_1.rom", 7de6ad6f, "a48_2.rom", 81a8a0fb, "a48_3.rom", a97de2f5, "a48_4.rom", e4d0c452)
PRIMO_FOUR_ROMS(primoa64, "a64_1.rom", 6a7a9b9b, "a64_2.rom", 81a8a0fb, "a64_3.rom", a97de2f5, "a64_4.rom", e4d0c452)
PRIMO_FOUR_ROMS(primoc64, "c64_1.rom", c22290ea, "c64_2.rom", 0756b56e, "c64_3.rom", fc56e0af, "c64_4.rom", 3770e3e6)

ROM_START(primob32)
	ROM_REGION(0x1c000, "maincpu", 0)
	ROM_LOAD("b32.rom", 0x10000, 0x4000, CRC(f594d2bb))
	PRIMO_CARTS
ROM_END

ROM_START(primob48)
	ROM_REGION(0x1c000, "maincpu", 0)
	ROM_LOAD("b48.rom", 0x10000, 0x4000, CRC(df3d2a57))
	PRIMO_CARTS
ROM_END

ROM_START(primob64)
	ROM_REGION(0x1c000, "maincpu", 0)
	ROM_DEFAULT_BIOS("standart")
	ROM_SYSTEM_BIOS(0, "standart", "Standart")
	ROMX_LOAD("b64.rom", 0x10000, 0x4000, CRC(cea28188), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "cdos", "CDOS")
	ROMX_LOAD("b64cdos.rom", 0x10000, 0x4000, CRC(73305e4d), ROM_BIOS(2))
	PRIMO_CARTS
ROM_END

#undef PRIMO_FOUR_ROMS
#undef PRIMO_CARTS

/* ----- system drivers ----- */

#define PRIMO_DRIVER(name, parent, description, config, init, flags) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/primo.cpp", parent, #name, description, "1984", \
	                                    "Microkey", config, INPUT_PORTS_NAME(primo), init, ROM_NAME(name), nullptr, \
	                                    flags };

PRIMO_DRIVER(primoa32, "0", "Primo A-32", primoa32_machine_config, primo32_driver_init, 0)
PRIMO_DRIVER(primoa48, "primoa32", "Primo A-48", primoa48_machine_config, primo48_driver_init, 0)
PRIMO_DRIVER(primoa64, "primoa32", "Primo A-64", primoa64_machine_config, primo64_driver_init, 0)
PRIMO_DRIVER(primob32, "primoa32", "Primo B-32", primob32_machine_config, primo32_driver_init, 0)
PRIMO_DRIVER(primob48, "primoa32", "Primo B-48", primob48_machine_config, primo48_driver_init, 0)
PRIMO_DRIVER(primob64, "primoa32", "Primo B-64", primob64_machine_config, primo64_driver_init, 0)
PRIMO_DRIVER(primoc64, "primoa32", "Primo C-64", primob64_machine_config, primo64_driver_init, GAME_NOT_WORKING)

#undef PRIMO_DRIVER
