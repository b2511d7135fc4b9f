// oric.cpp - the Oric family: the Oric 1, the Atmos, the Pravetz 8D (with
// or without its disk ROM) and the Telestrat. A 1 MHz 6502, 48 KB of RAM,
// 16 KB of BASIC ROM at 0xC000 that a disc interface can replace by overlay
// RAM or its own ROM, one 6522 for the keyboard, the AY-3-8912, the printer
// and the cassette, and a serial-attribute video generator reading RAM.
// The Telestrat pages eight 16 KB blocks through a second 6522.
//
// Its files:
//   machine  src/drux/machine/oric.cpp (banking, page 3, VIA wiring, discs)
//   video    src/drux/video/oric.cpp
//   formats  src/drux/formats/oric_tap.cpp, src/drux/formats/oric_dsk.cpp
//   tests    tests/drux/drivers/test_oric.cpp
#include "drux/drivers/oric.h"

#include "drux/devices/appldriv.h"
#include "drux/devices/cassette.h"
#include "drux/devices/flopdrv.h"
#include "drux/formats/ap2_dsk.h"
#include "drux/formats/oric_dsk.h"
#include "drux/formats/oric_tap.h"
#include "drux/machine/6551acia.h"
#include "drux/machine/applefdc.h"
#include "drux/machine/ctronics.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/cpuintrf.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/via6522.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/ay8910.h"
#include "emu/sound/wave.h"
#include "emu/video.h"

namespace {

// Sound chip wiring, used by each machine here because the Pravetz and Telestrat configurations
// include the Oric one. Of the four port callbacks just the port A output is connected; it calls
// oric_psg_port_a_w with the program space of the CPU tagged "maincpu", so renaming that CPU would
// break the link. The callbacks are told apart by position alone, which means a handler moved to a
// neighbouring slot would still compile but serve another port or direction.
const ay8910_interface oric_ay8912_interface = {
	AY8910_LEGACY_OUTPUT, { 1000, 1000, 1000 }, DEVCB_NULL, DEVCB_NULL,
	DEVCB_MEMORY_HANDLER("maincpu", ADDRESS_SPACE_PROGRAM, oric_psg_port_a_w), DEVCB_NULL
};

// Connects one output line of the printer port to the CA1 input of the first 6522, where a program
// can watch it as an interrupt flag or take an interrupt from it. The remaining two outputs go
// nowhere. The VIA is found by its tag, so "via6522_0" must stay the same here, in the machine
// configuration and in the Telestrat's address map.
const centronics_interface oric_centronics_interface = { 0, DEVCB_DEVICE_LINE("via6522_0", via_ca1_w), DEVCB_NULL,
	                                                     DEVCB_NULL };

// The deck starts with play already pressed and the motor off, the reverse of the Orao's
// arrangement. The tape therefore stands still until the motor is enabled, and then runs without
// the user touching the deck, which lets the emulated machine start and stop it. The speaker flag
// keeps the tape audible, through the "wave" sound device mixed at 0.5 against 0.25 for the sound
// chip.
const cassette_config oric_cassette_config = {
	oric_cassette_formats, nullptr,
	cassette_state(CASSETTE_PLAY | CASSETTE_MOTOR_DISABLED | CASSETTE_SPEAKER_ENABLED)
};

// The disc controller reports through two lines, interrupt request and data request, each with its
// own handler. Both entries have the same form, so exchanging them would compile and yet deliver
// each signal to the wrong function. The position of a tag in the list is the drive number:
// "floppy0" is drive 0 and "floppy3" drive 3. The tags have to agree with the drives added in the
// machine configuration.
const wd17xx_interface oric_wd17xx_interface = { DEVCB_NULL, DEVCB_LINE(oric_wd179x_intrq_w),
	                                             DEVCB_LINE(oric_wd179x_drq_w),
	                                             { "floppy0", "floppy1", "floppy2", "floppy3" } };

// One description serves all four drives: double-sided, 80 tracks, with none of the five drive
// callbacks connected. The option list decides which disc image formats can be opened, so support
// for another Oric format belongs in floppyoptions_oric and then applies to all four drives.
const floppy_config oric_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                       FLOPPY_STANDARD_5_25_DSDD80, floppyoptions_oric, 0 };

// Has the same drive type as the Oric's record but accepts the Apple II image formats, because the
// Pravetz reads its discs through an Apple-style controller. It is attached to a single drive that
// reuses the tag "floppy0". For that reason prav8d_machine_config first removes the four drives
// inherited from the Oric configuration; adding the new one without doing so would leave two
// devices with the same tag.
const floppy_config prav8d_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                         FLOPPY_STANDARD_5_25_DSDD80, floppy_options_apple2, 0 };

// Joins the Apple controller to the shared 5.25-inch drive functions, with no Pravetz-specific
// code in between. The five entries are matched by position: control lines, drive enable, data
// read, data write and status read. The record is used by the "fdc" device, which
// prav8d_machine_config adds on top of the Oric hardware.
const applefdc_interface prav8d_fdc_interface = { apple525_set_lines, apple525_set_enable_lines, apple525_read_data,
	                                              apple525_write_data, apple525_read_status };

} // namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(oric_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xbfff) AM_RAM AM_BASE_MEMBER(oric_state, ram)
	AM_RANGE(0xc000, 0xdfff) AM_READ_BANK("bank1") AM_WRITE_BANK("bank5")
	AM_RANGE(0xe000, 0xf7ff) AM_READ_BANK("bank2") AM_WRITE_BANK("bank6")
	AM_RANGE(0xf800, 0xffff) AM_READ_BANK("bank3") AM_WRITE_BANK("bank7")
ADDRESS_MAP_END

static ADDRESS_MAP_START(telestrat_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x02ff) AM_RAM
	AM_RANGE(0x0300, 0x030f) AM_DEVREADWRITE("via6522_0", via_r, via_w)
	AM_RANGE(0x0310, 0x031b) AM_READWRITE(oric_microdisc_r, oric_microdisc_w)
	AM_RANGE(0x031c, 0x031f) AM_DEVREADWRITE("acia", acia_6551_r, acia_6551_w)
	AM_RANGE(0x0320, 0x032f) AM_DEVREADWRITE("via6522_1", via_r, via_w)
	AM_RANGE(0x0400, 0xbfff) AM_RAM
	AM_RANGE(0xc000, 0xffff) AM_READ_BANK("bank1") AM_WRITE_BANK("bank2")
ADDRESS_MAP_END

/* ----- input ports ----- */

#define OKEY(mask, name, item, ...) \
	PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item)) __VA_ARGS__
#define OLETTER(mask, letter, item) OKEY(mask, #letter, item, PORT_CHAR(#letter[0] + 0x20) PORT_CHAR(#letter[0]))
#define ONONE(mask) PORT_BIT(mask, 0, UNUSED)

#define ORIC_ROWS(row5_bit4) \
	PORT_START("ROW0") \
	OKEY(0x80, "3 #", 3, PORT_CHAR('3') PORT_CHAR('#')) OLETTER(0x40, X, X) OKEY(0x20, "1 !", 1, PORT_CHAR('1') PORT_CHAR('!')) \
	ONONE(0x10) OLETTER(0x08, V, V) OKEY(0x04, "5 %", 5, PORT_CHAR('5') PORT_CHAR('%')) OLETTER(0x02, N, N) \
	OKEY(0x01, "7 &", 7, PORT_CHAR('7') PORT_CHAR('&')) \
	PORT_START("ROW1") \
	OLETTER(0x80, D, D) OLETTER(0x40, Q, Q) OKEY(0x20, "Tab", TAB, PORT_CHAR(UCHAR_KEY(TAB))) ONONE(0x10) \
	OLETTER(0x08, F, F) OLETTER(0x04, R, R) OLETTER(0x02, T, T) OLETTER(0x01, J, J) \
	PORT_START("ROW2") \
	OLETTER(0x80, C, C) OKEY(0x40, "2 @", 2, PORT_CHAR('2') PORT_CHAR('@')) OLETTER(0x20, Z, Z) \
	OKEY(0x10, "Ctrl", LCONTROL, PORT_CHAR(UCHAR_SHIFT_2)) OKEY(0x08, "4 $", 4, PORT_CHAR('4') PORT_CHAR('$')) \
	OLETTER(0x04, B, B) OKEY(0x02, "6 ^", 6, PORT_CHAR('6') PORT_CHAR('^')) OLETTER(0x01, M, M) \
	PORT_START("ROW3") \
	OKEY(0x80, "' \"", QUOTE, PORT_CHAR('\'') PORT_CHAR('"')) OKEY(0x40, "\\ |", BACKSLASH2, PORT_CHAR('\\') PORT_CHAR('|')) \
	ONONE(0x20) ONONE(0x10) OKEY(0x08, "- \xc2\xa3", MINUS, PORT_CHAR('-') PORT_CHAR(0xa3)) \
	OKEY(0x04, "; :", COLON, PORT_CHAR(';') PORT_CHAR(':')) OKEY(0x02, "9 (", 9, PORT_CHAR('9') PORT_CHAR('(')) \
	OLETTER(0x01, K, K) \
	PORT_START("ROW4") \
	OKEY(0x80, "Right", RIGHT, PORT_CHAR(UCHAR_KEY(RIGHT))) OKEY(0x40, "Down", DOWN, PORT_CHAR(UCHAR_KEY(DOWN))) \
	OKEY(0x20, "Left", LEFT, PORT_CHAR(UCHAR_KEY(LEFT))) OKEY(0x10, "Left Shift", LSHIFT, PORT_CHAR(UCHAR_SHIFT_1)) \
	OKEY(0x08, "Up", UP, PORT_CHAR(UCHAR_KEY(UP))) OKEY(0x04, ". >", STOP, PORT_CHAR('.') PORT_CHAR('>')) \
	OKEY(0x02, ", <", COMMA, PORT_CHAR(',') PORT_CHAR('<')) OKEY(0x01, "Space", SPACE, PORT_CHAR(' ')) \
	PORT_START("ROW5") \
	OKEY(0x80, "[ {", OPENBRACE, PORT_CHAR('[') PORT_CHAR('{')) OKEY(0x40, "] }", CLOSEBRACE, PORT_CHAR(']') PORT_CHAR('}')) \
	OKEY(0x20, "Del", BACKSPACE, PORT_CHAR(8)) row5_bit4 OLETTER(0x08, P, P) OLETTER(0x04, O, O) OLETTER(0x02, I, I) \
	OLETTER(0x01, U, U) \
	PORT_START("ROW6") \
	OLETTER(0x80, W, W) OLETTER(0x40, S, S) OLETTER(0x20, A, A) ONONE(0x10) OLETTER(0x08, E, E) OLETTER(0x04, G, G) \
	OLETTER(0x02, H, H) OLETTER(0x01, Y, Y) \
	PORT_START("ROW7") \
	OKEY(0x80, "= +", EQUALS, PORT_CHAR('=') PORT_CHAR('+')) ONONE(0x40) OKEY(0x20, "Return", ENTER, PORT_CHAR(13)) \
	OKEY(0x10, "Right Shift", RSHIFT, PORT_CHAR(UCHAR_SHIFT_1)) OKEY(0x08, "/ ?", SLASH, PORT_CHAR('/') PORT_CHAR('?')) \
	OKEY(0x04, "0 )", 0, PORT_CHAR('0') PORT_CHAR(')')) OLETTER(0x02, L, L) OKEY(0x01, "8 *", 8, PORT_CHAR('8') PORT_CHAR('*'))

#define ORIC_VSYNC_AND_VBLANK \
	PORT_CONFNAME(0x08, 0x00, "Vsync cable hardware") \
	PORT_CONFSETTING(0x00, "Off") \
	PORT_CONFSETTING(0x08, "On") \
	PORT_BIT(0x10, 0x00, VBLANK) \
	PORT_BIT(0xe0, 0x00, UNUSED)

#define ORIC_FLOPPY_PORT \
	PORT_START("FLOPPY") \
	PORT_CONFNAME(0x03, 0x00, "Floppy disc interface") \
	PORT_CONFSETTING(0x00, "None") \
	PORT_CONFSETTING(0x01, "Microdisc") \
	PORT_CONFSETTING(0x02, "Jasmin") \
	PORT_BIT(0x04, 0x00, UNUSED) \
	ORIC_VSYNC_AND_VBLANK

INPUT_PORTS_START(oric)
	ORIC_ROWS(ONONE(0x10))
	ORIC_FLOPPY_PORT
INPUT_PORTS_END

#define ATMOS_FUNCT OKEY(0x10, "Funct", END, PORT_CHAR(UCHAR_KEY(END)))

INPUT_PORTS_START(orica)
	ORIC_ROWS(ATMOS_FUNCT)
	ORIC_FLOPPY_PORT
INPUT_PORTS_END

#define PLETTER(mask, name, item, letter) OKEY(mask, name, item, PORT_CHAR(letter))

INPUT_PORTS_START(prav8d)
	PORT_START("ROW0")
	OKEY(0x80, "3 #", 3, PORT_CHAR('3') PORT_CHAR('#')) PLETTER(0x40, "X \xd0\xac", X, 'X')
	OKEY(0x20, "1 !", 1, PORT_CHAR('1') PORT_CHAR('!')) ONONE(0x10) PLETTER(0x08, "V \xd0\x96", V, 'V')
	OKEY(0x04, "5 %", 5, PORT_CHAR('5') PORT_CHAR('%')) PLETTER(0x02, "N \xd0\x9d", N, 'N')
	OKEY(0x01, "7 '", 7, PORT_CHAR('7') PORT_CHAR('\''))
	PORT_START("ROW1")
	PLETTER(0x80, "D \xd0\x94", D, 'D') PLETTER(0x40, "Q \xd0\xaf", Q, 'Q') OKEY(0x20, "Esc", ESC, PORT_CHAR(27))
	ONONE(0x10) PLETTER(0x08, "F \xd0\xa4", F, 'F') PLETTER(0x04, "R \xd0\xa0", R, 'R')
	PLETTER(0x02, "T \xd0\xa2", T, 'T') PLETTER(0x01, "J \xd0\x99", J, 'J')
	PORT_START("ROW2")
	PLETTER(0x80, "C \xd0\xa6", C, 'C') OKEY(0x40, "2 \"", 2, PORT_CHAR('2') PORT_CHAR('"'))
	PLETTER(0x20, "Z \xd0\x97", Z, 'Z') OKEY(0x10, "MK", LCONTROL, PORT_CHAR(UCHAR_SHIFT_2))
	OKEY(0x08, "4 $", 4, PORT_CHAR('4') PORT_CHAR('$')) PLETTER(0x04, "B \xd0\x91", B, 'B')
	OKEY(0x02, "6 &", 6, PORT_CHAR('6') PORT_CHAR('&')) PLETTER(0x01, "M \xd0\x9c", M, 'M')
	PORT_START("ROW3")
	PLETTER(0x80, "] \xd0\xa9", QUOTE, ']') OKEY(0x40, "; +", BACKSLASH2, PORT_CHAR(';') PORT_CHAR('+'))
	OKEY(0x20, "C/L", CAPSLOCK, PORT_CHAR(UCHAR_KEY(CAPSLOCK))) ONONE(0x10)
	OKEY(0x08, ": *", MINUS, PORT_CHAR(':') PORT_CHAR('*')) PLETTER(0x04, "[ \xd0\xa8", COLON, '[')
	OKEY(0x02, "9 )", 9, PORT_CHAR('9') PORT_CHAR(')')) PLETTER(0x01, "K \xd0\x9a", K, 'K')
	PORT_START("ROW4")
	OKEY(0x80, "\xe2\x86\x92", RIGHT, PORT_CHAR(UCHAR_KEY(RIGHT))) OKEY(0x40, "\xe2\x86\x93", DOWN, PORT_CHAR(UCHAR_KEY(DOWN)))
	OKEY(0x20, "\xe2\x86\x90", LEFT, PORT_CHAR(UCHAR_KEY(LEFT))) OKEY(0x10, "Left Shift", LSHIFT, PORT_CHAR(UCHAR_SHIFT_1))
	OKEY(0x08, "\xe2\x86\x91", UP, PORT_CHAR(UCHAR_KEY(UP))) OKEY(0x04, ". >", STOP, PORT_CHAR('.') PORT_CHAR('>'))
	OKEY(0x02, ", <", COMMA, PORT_CHAR(',') PORT_CHAR('<')) OKEY(0x01, "Space", SPACE, PORT_CHAR(' '))
	PORT_START("ROW5")
	PLETTER(0x80, "@ \xd0\xae", OPENBRACE, '@') PLETTER(0x40, "\\ \xd0\xad", CLOSEBRACE, '\\')
	OKEY(0x20, "Del", BACKSPACE, PORT_CHAR(8)) ONONE(0x10) PLETTER(0x08, "P \xd0\x9f", P, 'P')
	PLETTER(0x04, "O \xd0\x9e", O, 'O') PLETTER(0x02, "I \xd0\x98", I, 'I') PLETTER(0x01, "U \xd0\xa3", U, 'U')
	PORT_START("ROW6")
	PLETTER(0x80, "W \xd0\x92", W, 'W') PLETTER(0x40, "S \xd0\xa1", S, 'S') PLETTER(0x20, "A \xd0\x90", A, 'A')
	ONONE(0x10) PLETTER(0x08, "E \xd0\x95", E, 'E') PLETTER(0x04, "G \xd0\x93", G, 'G')
	PLETTER(0x02, "H \xd0\xa5", H, 'H') PLETTER(0x01, "Y \xd0\xaa", Y, 'Y')
	PORT_START("ROW7")
	OKEY(0x80, "- =", EQUALS, PORT_CHAR('-') PORT_CHAR('=')) PLETTER(0x40, "^ \xd0\xa7", BACKSLASH, '^')
	OKEY(0x20, "Return", ENTER, PORT_CHAR(13)) OKEY(0x10, "Right Shift", RSHIFT, PORT_CHAR(UCHAR_SHIFT_1))
	OKEY(0x08, "/ ?", SLASH, PORT_CHAR('/') PORT_CHAR('?')) OKEY(0x04, "0", 0, PORT_CHAR('0'))
	PLETTER(0x02, "L \xd0\x9b", L, 'L') OKEY(0x01, "8 (", 8, PORT_CHAR('8') PORT_CHAR('('))

	PORT_START("FLOPPY")
	PORT_CONFNAME(0x07, 0x00, "Floppy disc interface")
	PORT_CONFSETTING(0x00, "None")
	PORT_CONFSETTING(0x03, "Low 8D DOS")
	PORT_CONFSETTING(0x04, "High 8D DOS")
	ORIC_VSYNC_AND_VBLANK
INPUT_PORTS_END

#define TELESTRAT_JOY(tag, n) \
	PORT_START(tag) \
	PORT_BIT(0x01, 0x01, JOYSTICK_UP) PORT_NAME("Joystick " #n " Up") PORT_PLAYER(1) \
	PORT_BIT(0x02, 0x02, JOYSTICK_DOWN) PORT_NAME("Joystick " #n " Down") PORT_PLAYER(1) \
	PORT_BIT(0x04, 0x04, JOYSTICK_LEFT) PORT_NAME("Joystick " #n " Left") PORT_PLAYER(1) \
	PORT_BIT(0x08, 0x08, JOYSTICK_RIGHT) PORT_NAME("Joystick " #n " Right") PORT_PLAYER(1) \
	PORT_BIT(0x10, 0x10, BUTTON1) PORT_NAME("Joystick " #n " Fire 1") PORT_PLAYER(1) \
	PORT_BIT(0xe0, 0xe0, UNUSED)

INPUT_PORTS_START(telstrat)
	ORIC_ROWS(ATMOS_FUNCT)
	PORT_START("FLOPPY")
	PORT_BIT(0x07, 0x00, UNUSED)
	ORIC_VSYNC_AND_VBLANK
	TELESTRAT_JOY("JOY0", 0)
	TELESTRAT_JOY("JOY1", 1)
INPUT_PORTS_END
// clang-format on

#undef TELESTRAT_JOY
#undef PLETTER
#undef ATMOS_FUNCT
#undef ORIC_FLOPPY_PORT
#undef ORIC_VSYNC_AND_VBLANK
#undef ORIC_ROWS
#undef ONONE
#undef OLETTER
#undef OKEY

/* ----- machine configurations ----- */

MCONFIG_START(oric_machine_config)
	MCONFIG_DRIVER_DATA(oric_state::alloc)
	MCONFIG_CPU_ADD("maincpu", m6502_get_info, ORIC_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, oric_map)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60)

	MCONFIG_MACHINE_START(oric_machine_start)
	MCONFIG_MACHINE_RESET(oric_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(ORIC_SCREEN_WIDTH, ORIC_SCREEN_HEIGHT)
	MCONFIG_SCREEN_VISIBLE_AREA(0, ORIC_SCREEN_WIDTH - 1, 0, ORIC_SCREEN_HEIGHT - 1)
	MCONFIG_PALETTE_LENGTH(8)
	MCONFIG_PALETTE_INIT(oric_palette_init)
	MCONFIG_VIDEO_START(oric_video_start)
	MCONFIG_VIDEO_UPDATE(oric_video_update)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.5)
	MCONFIG_SOUND_ADD("ay8912", SOUND_AY8912, ORIC_CLOCK)
	MCONFIG_SOUND_CONFIG(oric_ay8912_interface)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)

	MCONFIG_CENTRONICS_ADD_CONFIG("centronics", oric_centronics_interface)
	MCONFIG_CASSETTE_ADD("cassette", oric_cassette_config)
	MCONFIG_DEVICE_ADD("via6522_0", VIA6522, ORIC_CLOCK)
	MCONFIG_DEVICE_CONFIG(oric_via6522_interface)

	MCONFIG_WD17XX_ADD("wd179x", WD179X, oric_wd17xx_interface)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", oric_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", oric_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy2", oric_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy3", oric_floppy_config)
MCONFIG_END

MCONFIG_START(prav8d_machine_config)
	MCONFIG_INCLUDE(oric_machine_config)
	MCONFIG_DEVICE_REMOVE("floppy0")
	MCONFIG_DEVICE_REMOVE("floppy1")
	MCONFIG_DEVICE_REMOVE("floppy2")
	MCONFIG_DEVICE_REMOVE("floppy3")
	MCONFIG_APPLEFDC_ADD("fdc", prav8d_fdc_interface)
	MCONFIG_FLOPPY_APPLE_ADD("floppy0", prav8d_floppy_config, 15, 16)
MCONFIG_END

MCONFIG_START(telstrat_machine_config)
	MCONFIG_INCLUDE(oric_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, telestrat_map)
	MCONFIG_MACHINE_START(telestrat_machine_start)
	MCONFIG_ACIA6551_ADD("acia")
	MCONFIG_DEVICE_ADD("via6522_1", VIA6522, ORIC_CLOCK)
	MCONFIG_DEVICE_CONFIG(telestrat_via2_interface)
MCONFIG_END

/* ----- ROM sets ----- */

// clang-format off
#define ORIC_DISC_ROMS \
	ROM_LOAD_OPTIONAL("microdis.rom", 0x14000, 0x2000, CRC(a9664a9c) SHA1(0d2ef6e67322f48f4b7e08d8bbe68827e2074561)) \
	ROM_LOAD_OPTIONAL("jasmin.rom", 0x16000, 0x0800, CRC(37220e89) SHA1(70e59b8abd67092f050462abc6cb5271e4c15f01))

#define PRAV8D_DISC_ROMS \
	ROM_LOAD_OPTIONAL("8ddoslo.rom", 0x14000, 0x0100, CRC(0c82f636) SHA1(b29d151a0dfa3c7cd50439b51d0a8f95559bc2b6)) \
	ROM_LOAD_OPTIONAL("8ddoshi.rom", 0x14100, 0x0200, CRC(66309641) SHA1(9c2e82b3c4d385ade6215fcb89f8b92e6fd2bf4b))

#define ORICA_BIOS(n, name, description, file, hash) \
	ROM_SYSTEM_BIOS(n, name, description) \
	ROMX_LOAD(file, 0x10000, 0x4000, hash, ROM_BIOS(n + 1))

ROM_START(oric1)
	ROM_REGION(0x16800, "maincpu", 0)
	ROM_LOAD("basic10.rom", 0x10000, 0x4000, CRC(f18710b4) SHA1(333116e6884d85aaa4dfc7578a91cceeea66d016))
	ORIC_DISC_ROMS
ROM_END

ROM_START(orica)
	ROM_REGION(0x16800, "maincpu", 0)
	ORICA_BIOS(0, "ver11", "Basic 1.1", "basic11b.rom", CRC(c3a92bef) SHA1(9451a1a09d8f75944dbd6f91193fc360f1de80ac))
	ORICA_BIOS(1, "ver12", "Basic 1.2", "basic12.rom", CRC(dc4f22dc) SHA1(845e1a893de3dc0f856fdf2f69c3b73770b4094f))
	ORICA_BIOS(2, "ver121", "Basic 1.21", "basic121.rom", CRC(0a2860b1) SHA1(b727d5c3bbc8cb1d510f224eb1e0d90d609e8506))
	ORICA_BIOS(3, "ver122", "Basic 1.22", "basic122.rom", CRC(5ef2a861) SHA1(9ab6dc47b6e9dc65a4137ce0f0f12fc2b6ca8442))
	ORICA_BIOS(4, "ver11de", "Basic 1.1 DE", "bas11_de.rom", CRC(65233b2d) SHA1(b01cabb1a21980a6785a2fe37a8f8572c892123f))
	ORICA_BIOS(5, "ver11es", "Basic 1.1 ES", "bas11_es.rom", CRC(47bf26c7) SHA1(4fdbadd68db9ab8ad1cd56b4e5cbe51a9c3f11ae))
	ORICA_BIOS(6, "ver11fr", "Basic 1.1 FR", "bas11_fr.rom", CRC(603b1fbf) SHA1(2a4583df3b59ca454d67d5631f242c96ec4cf99a))
	ORICA_BIOS(7, "ver11se", "Basic 1.1 SE", "bas11_se.rom", CRC(a71523ac) SHA1(ce53acf84baec6ab5cbac9f9cefa71b3efeb2ead))
	ORICA_BIOS(8, "ver11uk", "Basic 1.1 UK", "bas11_uk.rom", CRC(303370d1) SHA1(589ff66fac8e06d65af3369491faa67a71f1322a))
	ORICA_BIOS(9, "ver12es", "Basic 1.2 ES", "bas12es_le.rom", CRC(70de4aeb) SHA1(b327418aa7d8a5a03c135e3d8acdd511df625893))
	ORICA_BIOS(10, "ver12fr", "Basic 1.2 FR", "bas12fr_le.rom", CRC(47a437fc) SHA1(70271bc3ed5c3bf4d339d6f5de3de8c3c50ff573))
	ORICA_BIOS(11, "ver12ge", "Basic 1.2 GE", "bas12ge_le.rom", CRC(f5f0dd52) SHA1(75359302452ee7b19537698f124aaefd333688d0))
	ORICA_BIOS(12, "ver12sw", "Basic 1.2 SW", "bas12sw_le.rom", CRC(100abe68) SHA1(6211d5969c4d7a6acb86ed19c5e51a33a3bef431))
	ORICA_BIOS(13, "ver12uk", "Basic 1.2 UK", "bas12uk_le.rom", CRC(00fce8a6) SHA1(d40558bdf61b8aba6260293c9424fd463be7fad8))
	ORICA_BIOS(14, "ver121es", "Basic 1.211 ES", "bas121es_le.rom", CRC(87ec679b) SHA1(5de6a5f5121f69069c9b93d678046e814b5b64e9))
	ORICA_BIOS(15, "ver121fr", "Basic 1.211 FR", "bas121fr_le.rom", CRC(e683dec2) SHA1(20df7ebc0f13aa835f286d50137f1a7ff7430c29))
	ORICA_BIOS(16, "ver121ge", "Basic 1.211 GE", "bas121ge_le.rom", CRC(94fe32bf) SHA1(1024776d20030d602e432e50014502524658643a))
	ORICA_BIOS(17, "ver121sw", "Basic 1.211 SW", "bas121sw_le.rom", CRC(e6ad11c7) SHA1(309c94a9861fcb770636dcde1801a5c68ca819b4))
	ORICA_BIOS(18, "ver121uk", "Basic 1.211 UK", "bas121uk_le.rom", CRC(75aa1aa9) SHA1(ca99e244d9cbef625344c2054023504a4f9dcfe4))
	ORICA_BIOS(19, "ver122es", "Basic 1.22 ES", "bas122es_le.rom", CRC(9144f9e0) SHA1(acf2094078af057e74a31d90d7010be51b9033fa))
	ORICA_BIOS(20, "ver122fr", "Basic 1.22 FR", "bas122fr_le.rom", CRC(370cfda4) SHA1(fad9a0661256e59bcc2915578647573e4128e1bb))
	ORICA_BIOS(21, "ver122ge", "Basic 1.22 GE", "bas122ge_le.rom", CRC(9a42bd62) SHA1(8a9c80f314daf4e5e64fa202e583b8a65796db8b))
	ORICA_BIOS(22, "ver122sw", "Basic 1.22 SW", "bas122sw_le.rom", CRC(e7fd57a4) SHA1(c75cbf7cfafaa02712dc7ca2f972220aef86fb8d))
	ORICA_BIOS(23, "ver122uk", "Basic 1.22 UK", "bas122uk_le.rom", CRC(9865bcd7) SHA1(2a92e2d119463e682bf10647e3880e26656d65b5))
	ORIC_DISC_ROMS
ROM_END

ROM_START(prav8d)
	ROM_REGION(0x14300, "maincpu", 0)
	ROM_LOAD("pravetzt.rom", 0x10000, 0x4000, CRC(58079502) SHA1(7afc276cb118adff72e4f16698f94bf3b2c64146))
	PRAV8D_DISC_ROMS
ROM_END

ROM_START(prav8dd)
	ROM_REGION(0x14300, "maincpu", 0)
	ROM_SYSTEM_BIOS(0, "default", "Disk ROM, 1989")
	ROMX_LOAD("8d.rom", 0x10000, 0x4000, CRC(b48973ef) SHA1(fd47c977fc215a3b577596a7483df53e8a1e9c83), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "radosoft", "RadoSoft Disk ROM, 1992")
	ROMX_LOAD("pravetzd.rom", 0x10000, 0x4000, CRC(f8d23821) SHA1(f87ad3c5832773b6e0614905552a80c98dc8e2a5), ROM_BIOS(2))
	PRAV8D_DISC_ROMS
ROM_END

ROM_START(telstrat)
	ROM_REGION(0x20000, "maincpu", 0)
	ROM_LOAD("telmatic.rom", 0x10000, 0x2000, CRC(94358dc6) SHA1(35f92a0477a88f5cf564971125047ffcfa02ec10))
	ROM_LOAD("teleass.rom", 0x14000, 0x4000, CRC(68b0fde6) SHA1(9e9af51dae3199cccf49ab3f0d47e2b9be4ba97d))
	ROM_LOAD("hyperbas.rom", 0x18000, 0x4000, CRC(1d96ab50) SHA1(f5f70a0eb59f8cd6c261e179ae78ef906f68ed63))
	ROM_LOAD("telmon24.rom", 0x1c000, 0x4000, CRC(aa727c5d) SHA1(86fc8dc0932f983efa199e31ae05a4424772f959))
ROM_END
// clang-format on

#undef ORICA_BIOS
#undef PRAV8D_DISC_ROMS
#undef ORIC_DISC_ROMS

/* ----- system drivers ----- */

// The disk-ROM Pravetz's record flag.
constexpr uint32_t PRAV8DD_FLAGS = 0x8000;

// In C++ a const object at namespace scope has internal linkage unless it was declared extern
// beforehand. These five declarations therefore have to stay ahead of the definitions: without
// them the records would still compile, but code in other source files could not link to them. A
// new machine needs the same pair of declaration and definition.
extern const game_driver driver_oric1;
extern const game_driver driver_orica;
extern const game_driver driver_prav8d;
extern const game_driver driver_prav8dd;
extern const game_driver driver_telstrat;

// The root of the family; the other four records name it as their parent. BASIC loads at 0x10000
// in the region, followed by the 8 KB Microdisc ROM at 0x14000 and the 2 KB Jasmin ROM at 0x16000,
// which ends exactly at the region size of 0x16800. The disc ROMs are optional, so the set also
// runs without them. The map splits 0xC000-0xFFFF into 8, 6 and 2 KB with separate read and write
// banks, so reads can come from ROM while writes go elsewhere. The last part is the size of the
// Jasmin ROM, the last two together that of the Microdisc ROM.
const game_driver driver_oric1 = { "src/drux/drivers/oric.cpp", "0", "oric1", "Oric 1", "1983", "Tangerine",
	                               oric_machine_config, INPUT_PORTS_NAME(oric), nullptr, ROM_NAME(oric1), nullptr,
	                               0 };
// Uses the Oric 1 hardware unchanged. Its keyboard adds the Funct key in ROW5 at bit 4, a position
// the Oric 1 leaves unused. The BASIC versions are alternatives that load at the same address,
// 0x10000, and the selected BIOS decides which one is read. ORICA_BIOS passes n + 1 to ROM_BIOS
// because 0 there means a ROM that belongs to no particular BIOS: entry 2, "ver121", loads under
// ROM_BIOS(3). A further version takes the next number, 24. The disc ROMs carry no BIOS number and
// so load with any choice.
const game_driver driver_orica = { "src/drux/drivers/oric.cpp", "oric1", "orica", "Oric Atmos", "1984", "Tangerine",
	                               oric_machine_config, INPUT_PORTS_NAME(orica), nullptr, ROM_NAME(orica), nullptr,
	                               0 };
// Has a keyboard table of its own, whose letter keys produce one capital each and no shifted
// character. Its disc setting uses the values 3 and 4, leaving 1 and 2 to Microdisc and Jasmin, so
// code reading the shared "FLOPPY" port can tell all the interfaces apart. Value 4 needs bit 2,
// which is why the mask is 0x07 here and 0x03 on the Oric. The two small disc ROMs lie back to
// back: 0x100 bytes at 0x14000, then 0x200 at 0x14100, ending at the region size of 0x14300.
const game_driver driver_prav8d = { "src/drux/drivers/oric.cpp", "oric1", "prav8d", "Pravetz 8D", "1985", "Pravetz",
	                                prav8d_machine_config, INPUT_PORTS_NAME(prav8d), nullptr, ROM_NAME(prav8d),
	                                nullptr, 0 };
// The same machine and keys as driver_prav8d; what changes is the 16 KB system ROM at 0x10000 and
// the flags field. Two BIOS entries compete for that address, numbered 0 and 1 in the list and
// loaded under ROM_BIOS(1) and ROM_BIOS(2). The small disc ROMs are loaded with either. Its parent
// is oric1, not prav8d, although it shares the latter's configuration.
const game_driver driver_prav8dd = { "src/drux/drivers/oric.cpp", "oric1", "prav8dd", "Pravetz 8D (Disk ROM)", "1989",
	                                 "Pravetz", prav8d_machine_config, INPUT_PORTS_NAME(prav8d), nullptr,
	                                 ROM_NAME(prav8dd), nullptr, PRAV8DD_FLAGS };
// Takes the Oric configuration, then replaces the CPU's map and the start function and adds the
// ACIA and a second 6522; the reset function stays oric_machine_reset. Bank names change meaning
// here: "bank2" is the write side of 0xC000-0xFFFF, but on the Oric it is the read side of
// 0xE000-0xF7FF, so banking code must know which map is active. ROM images sit at 16 KB steps from
// 0x10000, and telmatic.rom fills just the first half of its step. Joystick bits are active low,
// unlike the keys. The record is flagged as not working.
const game_driver driver_telstrat = { "src/drux/drivers/oric.cpp", "oric1", "telstrat", "Oric Telestrat", "1986",
	                                  "Tangerine", telstrat_machine_config, INPUT_PORTS_NAME(telstrat), nullptr,
	                                  ROM_NAME(telstrat), nullptr, GAME_NOT_WORKING };
