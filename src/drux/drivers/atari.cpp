// atari.cpp - the Atari 400/800, XL/XE, XEGS and 5200: address maps, input
// ports, machine configurations, ROM sets and the 14 system records. The
// machines are machine/atari.cpp, the SIO drives machine/atarifdc.cpp,
// ANTIC and GTIA emu/video/antic.* and gtia.*.
#include "drux/drivers/atari.h"

#include "drux/devices/cartslot.h"
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine/pia6821.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/dac.h"
#include "emu/sound/pokey.h"
#include "emu/video.h"
#include "emu/video/antic.h"
#include "emu/video/gtia.h"

// Describes the Atari systems as data: a record at the end joins a machine configuration, an input
// port list, an optional init routine and a ROM set. Configurations grow by inclusion from
// atari_common, which the computers reach by way of atari_computer and the 5200 includes directly,
// and a later MODIFY step reopens a device to replace an inherited setting. Interface tables wire
// the input ports and the disk device to the POKEY and the PIA. These links are made by tag
// strings, so names such as "maincpu", "fdc" and "djoy_0_1" must agree between the sections.
#define ATARI_CLOCK     1789790
// Both clocks are in Hz. The a800xlp configuration sets this one on "maincpu" and on "pokey"
// separately, because atari_common gives each its own clock; changing one alone would shift sound
// and serial timing against the CPU. The refresh periods further down are literals in attoseconds
// and do not follow these defines. For example, 262 lines of 114 cycles make 29868 cycles, and
// 29868 / 1789790 is about 0.016688 s, which is the value of NTSC_PERIOD. Whoever edits a clock
// must therefore look at the screen period and the line count passed to MCONFIG_CPU_FRAME_INT as
// well.
#define ATARI_PAL_CLOCK 1773000

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(a400_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x9fff) AM_NOP
	AM_RANGE(0xa000, 0xbfff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0xc000, 0xcfff) AM_ROM
	AM_RANGE(0xd000, 0xd0ff) AM_READWRITE(atari_gtia_r, atari_gtia_w)
	AM_RANGE(0xd100, 0xd1ff) AM_NOP
	AM_RANGE(0xd200, 0xd2ff) AM_DEVREADWRITE("pokey", pokey_r, pokey_w)
	AM_RANGE(0xd300, 0xd3ff) AM_DEVREADWRITE("pia", pia6821_alt_r, pia6821_alt_w)
	AM_RANGE(0xd400, 0xd4ff) AM_READWRITE(atari_antic_r, atari_antic_w)
	AM_RANGE(0xd500, 0xd7ff) AM_NOP
	AM_RANGE(0xd800, 0xffff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(a800xl_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x4fff) AM_RAM AM_REGION("maincpu", 0x0000)
	AM_RANGE(0x5000, 0x57ff) AM_READWRITE_BANK("bank2")
	AM_RANGE(0x5800, 0x9fff) AM_RAM AM_REGION("maincpu", 0x5800)
	AM_RANGE(0xa000, 0xbfff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0xc000, 0xcfff) AM_READWRITE_BANK("bank3")
	AM_RANGE(0xd000, 0xd0ff) AM_READWRITE(atari_gtia_r, atari_gtia_w)
	AM_RANGE(0xd100, 0xd1ff) AM_NOP
	AM_RANGE(0xd200, 0xd2ff) AM_DEVREADWRITE("pokey", pokey_r, pokey_w)
	AM_RANGE(0xd300, 0xd3ff) AM_DEVREADWRITE("pia", pia6821_alt_r, pia6821_alt_w)
	AM_RANGE(0xd400, 0xd4ff) AM_READWRITE(atari_antic_r, atari_antic_w)
	AM_RANGE(0xd500, 0xd7ff) AM_NOP
	AM_RANGE(0xd800, 0xffff) AM_READWRITE_BANK("bank4")
ADDRESS_MAP_END

static ADDRESS_MAP_START(a600xl_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_RAM AM_REGION("maincpu", 0x0000)
	AM_RANGE(0x5000, 0x57ff) AM_ROM AM_REGION("maincpu", 0x5000)
	AM_RANGE(0xa000, 0xbfff) AM_ROM
	AM_RANGE(0xc000, 0xcfff) AM_ROM
	AM_RANGE(0xd000, 0xd0ff) AM_READWRITE(atari_gtia_r, atari_gtia_w)
	AM_RANGE(0xd100, 0xd1ff) AM_NOP
	AM_RANGE(0xd200, 0xd2ff) AM_DEVREADWRITE("pokey", pokey_r, pokey_w)
	AM_RANGE(0xd300, 0xd3ff) AM_DEVREADWRITE("pia", pia6821_alt_r, pia6821_alt_w)
	AM_RANGE(0xd400, 0xd4ff) AM_READWRITE(atari_antic_r, atari_antic_w)
	AM_RANGE(0xd500, 0xd7ff) AM_NOP
	AM_RANGE(0xd800, 0xffff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(a5200_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_RAM
	AM_RANGE(0x4000, 0xbfff) AM_ROM
	AM_RANGE(0xc000, 0xc0ff) AM_READWRITE(atari_gtia_r, atari_gtia_w)
	AM_RANGE(0xd400, 0xd5ff) AM_READWRITE(atari_antic_r, atari_antic_w)
	AM_RANGE(0xe800, 0xe8ff) AM_DEVREADWRITE("pokey", pokey_r, pokey_w)
	AM_RANGE(0xf800, 0xffff) AM_ROM
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define AKEY(mask, name, item) PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))

// clang-format off
INPUT_PORTS_START(atari_artifacts)
	PORT_START("artifacts")
	PORT_CONFNAME(0x40, 0x00, "Television Artifacts")
	PORT_CONFSETTING(0x00, "Off")
	PORT_CONFSETTING(0x40, "On")
INPUT_PORTS_END

INPUT_PORTS_START(atari_console)
	PORT_START("console")
	PORT_BIT(0x04, 0x04, KEYBOARD) PORT_NAME("CONS.2: Option") PORT_CODE(KEYCODE(ITEM_ID_F11))
	PORT_BIT(0x02, 0x02, KEYBOARD) PORT_NAME("CONS.1: Select") PORT_CODE(KEYCODE(ITEM_ID_F12))
	PORT_BIT(0x01, 0x01, KEYBOARD) PORT_NAME("CONS.0: Start") PORT_CODE(KEYCODE(ITEM_ID_END))
	PORT_BIT(0xf8, 0x00, UNUSED)
INPUT_PORTS_END

INPUT_PORTS_START(atari_djoy2)
	PORT_START("djoy_0_1")
	PORT_BIT(0x01, 0x01, JOYSTICK_UP) PORT_8WAY PORT_PLAYER(1)
	PORT_BIT(0x02, 0x02, JOYSTICK_DOWN) PORT_8WAY PORT_PLAYER(1)
	PORT_BIT(0x04, 0x04, JOYSTICK_LEFT) PORT_8WAY PORT_PLAYER(1)
	PORT_BIT(0x08, 0x08, JOYSTICK_RIGHT) PORT_8WAY PORT_PLAYER(1)
	PORT_BIT(0x10, 0x10, JOYSTICK_UP) PORT_8WAY PORT_PLAYER(2)
	PORT_BIT(0x20, 0x20, JOYSTICK_DOWN) PORT_8WAY PORT_PLAYER(2)
	PORT_BIT(0x40, 0x40, JOYSTICK_LEFT) PORT_8WAY PORT_PLAYER(2)
	PORT_BIT(0x80, 0x80, JOYSTICK_RIGHT) PORT_8WAY PORT_PLAYER(2)
	PORT_START("djoy_b")
	PORT_BIT(0x01, 0x01, BUTTON1) PORT_PLAYER(1)
	PORT_BIT(0x02, 0x02, BUTTON1) PORT_PLAYER(2)
	PORT_BIT(0x04, 0x04, BUTTON1) PORT_PLAYER(3)
	PORT_BIT(0x08, 0x08, BUTTON1) PORT_PLAYER(4)
	PORT_BIT(0x10, 0x10, BUTTON2) PORT_PLAYER(1)
	PORT_BIT(0x20, 0x20, BUTTON2) PORT_PLAYER(2)
	PORT_BIT(0x40, 0x40, BUTTON2) PORT_PLAYER(3)
	PORT_BIT(0x80, 0x80, BUTTON2) PORT_PLAYER(4)
INPUT_PORTS_END

INPUT_PORTS_START(atari_djoy4)
	PORT_INCLUDE(atari_djoy2)
	PORT_START("djoy_2_3")
	PORT_BIT(0x01, 0x01, JOYSTICK_UP) PORT_8WAY PORT_PLAYER(3)
	PORT_BIT(0x02, 0x02, JOYSTICK_DOWN) PORT_8WAY PORT_PLAYER(3)
	PORT_BIT(0x04, 0x04, JOYSTICK_LEFT) PORT_8WAY PORT_PLAYER(3)
	PORT_BIT(0x08, 0x08, JOYSTICK_RIGHT) PORT_8WAY PORT_PLAYER(3)
	PORT_BIT(0x10, 0x10, JOYSTICK_UP) PORT_8WAY PORT_PLAYER(4)
	PORT_BIT(0x20, 0x20, JOYSTICK_DOWN) PORT_8WAY PORT_PLAYER(4)
	PORT_BIT(0x40, 0x40, JOYSTICK_LEFT) PORT_8WAY PORT_PLAYER(4)
	PORT_BIT(0x80, 0x80, JOYSTICK_RIGHT) PORT_8WAY PORT_PLAYER(4)
INPUT_PORTS_END

INPUT_PORTS_START(atari_keyboard)
	PORT_START("keyboard_0")
	AKEY(0x01, "L", L) AKEY(0x02, "J", J) AKEY(0x04, "; +", COLON) AKEY(0x08, "Break", PAUSE)
	AKEY(0x10, "F2", F2) AKEY(0x20, "K", K) AKEY(0x40, "+ \\", BACKSLASH) AKEY(0x80, "* ^", CLOSEBRACE)
	PORT_START("keyboard_1")
	AKEY(0x01, "O", O) AKEY(0x02, "F1", F1) AKEY(0x04, "P", P) AKEY(0x08, "U", U)
	AKEY(0x10, "Return", ENTER) AKEY(0x20, "I", I) AKEY(0x40, "- _", MINUS) AKEY(0x80, "= |", EQUALS)
	PORT_START("keyboard_2")
	AKEY(0x01, "V", V) AKEY(0x02, "Help", F9) AKEY(0x04, "C", C) AKEY(0x08, "F3", F3)
	AKEY(0x10, "F4", F4) AKEY(0x20, "B", B) AKEY(0x40, "X", X) AKEY(0x80, "Z", Z)
	PORT_START("keyboard_3")
	AKEY(0x01, "4 $", 4) AKEY(0x02, "F5", F5) AKEY(0x04, "3 #", 3) AKEY(0x08, "6 &", 6)
	AKEY(0x10, "Escape", ESC) AKEY(0x20, "5 %", 5) AKEY(0x40, "2 \"", 2) AKEY(0x80, "1 !", 1)
	PORT_START("keyboard_4")
	AKEY(0x01, ", [", COMMA) AKEY(0x02, "Space", SPACE) AKEY(0x04, ". ]", STOP) AKEY(0x08, "N", N)
	AKEY(0x10, "F6", F6) AKEY(0x20, "M", M) AKEY(0x40, "/ ?", SLASH) AKEY(0x80, "Atari", RCONTROL)
	PORT_START("keyboard_5")
	AKEY(0x01, "R", R) AKEY(0x02, "F7", F7) AKEY(0x04, "E", E) AKEY(0x08, "Y", Y)
	AKEY(0x10, "Tab", TAB) AKEY(0x20, "T", T) AKEY(0x40, "W", W) AKEY(0x80, "Q", Q)
	PORT_START("keyboard_6")
	AKEY(0x01, "9 (", 9) AKEY(0x02, "F8", F8) AKEY(0x04, "0 )", 0) AKEY(0x08, "7 '", 7)
	AKEY(0x10, "BackS  Delete", BACKSPACE) AKEY(0x20, "8 @", 8) AKEY(0x40, "<  Clear", HOME) AKEY(0x80, ">  Insert", INSERT)
	PORT_START("keyboard_7")
	AKEY(0x01, "F", F) AKEY(0x02, "H", H) AKEY(0x04, "D", D) AKEY(0x08, "F10", F10)
	PORT_BIT(0x10, 0, KEYBOARD) PORT_NAME("Caps") PORT_CODE(KEYCODE(ITEM_ID_CAPSLOCK)) PORT_TOGGLE
	AKEY(0x20, "G", G) AKEY(0x40, "S", S) AKEY(0x80, "A", A)
	PORT_START("fake")
	AKEY(0x01, "Shift", LSHIFT) AKEY(0x02, "Ctrl", LCONTROL)
INPUT_PORTS_END

INPUT_PORTS_START(atari_paddles)
	PORT_START("analog_0")
	PORT_BIT(0xff, 0x74, PADDLE) PORT_MINMAX(0, 0xe4) PORT_SENSITIVITY(200) PORT_KEYDELTA(10) PORT_REVERSE PORT_PLAYER(1)
	PORT_START("analog_1")
	PORT_BIT(0xff, 0x74, PADDLE) PORT_MINMAX(0, 0xe4) PORT_SENSITIVITY(200) PORT_KEYDELTA(10) PORT_REVERSE PORT_PLAYER(2)
	PORT_START("analog_2")
	PORT_BIT(0xff, 0x74, PADDLE) PORT_MINMAX(0, 0xe4) PORT_SENSITIVITY(200) PORT_KEYDELTA(10) PORT_REVERSE PORT_PLAYER(3)
	PORT_START("analog_3")
	PORT_BIT(0xff, 0x74, PADDLE) PORT_MINMAX(0, 0xe4) PORT_SENSITIVITY(200) PORT_KEYDELTA(10) PORT_REVERSE PORT_PLAYER(4)
	PORT_START("analog_4")
	PORT_BIT(0xff, 0x74, PADDLE) PORT_MINMAX(0, 0xe4) PORT_SENSITIVITY(200) PORT_KEYDELTA(10) PORT_REVERSE PORT_PLAYER(5)
	PORT_START("analog_5")
	PORT_BIT(0xff, 0x74, PADDLE) PORT_MINMAX(0, 0xe4) PORT_SENSITIVITY(200) PORT_KEYDELTA(10) PORT_REVERSE PORT_PLAYER(6)
	PORT_START("analog_6")
	PORT_BIT(0xff, 0x74, PADDLE) PORT_MINMAX(0, 0xe4) PORT_SENSITIVITY(200) PORT_KEYDELTA(10) PORT_REVERSE PORT_PLAYER(7)
	PORT_START("analog_7")
	PORT_BIT(0xff, 0x74, PADDLE) PORT_MINMAX(0, 0xe4) PORT_SENSITIVITY(200) PORT_KEYDELTA(10) PORT_REVERSE PORT_PLAYER(8)
INPUT_PORTS_END

INPUT_PORTS_START(a800)
	PORT_INCLUDE(atari_artifacts)
	PORT_INCLUDE(atari_console)
	PORT_INCLUDE(atari_djoy4)
	PORT_INCLUDE(atari_keyboard)
	PORT_INCLUDE(atari_paddles)
INPUT_PORTS_END

INPUT_PORTS_START(a800xl)
	PORT_INCLUDE(atari_artifacts)
	PORT_INCLUDE(atari_console)
	PORT_INCLUDE(atari_djoy2)
	PORT_START("djoy_2_3")
	PORT_BIT(0xff, 0xff, UNUSED)
	PORT_INCLUDE(atari_keyboard)
	PORT_INCLUDE(atari_paddles)
INPUT_PORTS_END

#define STICK(tag, type, n) \
	PORT_START(tag) \
	PORT_BIT(0xff, 0x72, type) PORT_MINMAX(0, 0xe4) PORT_SENSITIVITY(200) PORT_KEYDELTA(10) PORT_PLAYER(n)

INPUT_PORTS_START(a5200)
	PORT_INCLUDE(atari_artifacts)
	PORT_INCLUDE(atari_djoy4)
	PORT_START("keypad_0")
	AKEY(0x01, "(Break)", PAUSE) AKEY(0x02, "[#]", EQUALS) AKEY(0x04, "[0]", 0) AKEY(0x08, "[*]", MINUS)
	PORT_START("keypad_1")
	AKEY(0x01, "Reset", F3) AKEY(0x02, "[9]", 9) AKEY(0x04, "[8]", 8) AKEY(0x08, "[7]", 7)
	PORT_START("keypad_2")
	AKEY(0x01, DEF_STR(Pause), F2) AKEY(0x02, "[6]", 6) AKEY(0x04, "[5]", 5) AKEY(0x08, "[4]", 4)
	PORT_START("keypad_3")
	PORT_BIT(0x01, 0, START1) PORT_NAME("Start")
	AKEY(0x02, "[3]", 3) AKEY(0x04, "[2]", 2) AKEY(0x08, "[1]", 1)
	STICK("analog_0", AD_STICK_X, 1)
	STICK("analog_1", AD_STICK_Y, 1)
	STICK("analog_2", AD_STICK_X, 2)
	STICK("analog_3", AD_STICK_Y, 2)
	STICK("analog_4", AD_STICK_X, 3)
	STICK("analog_5", AD_STICK_Y, 3)
	STICK("analog_6", AD_STICK_X, 4)
	STICK("analog_7", AD_STICK_Y, 4)
INPUT_PORTS_END
// clang-format on

#undef AKEY
#undef STICK

/* ----- device interfaces ----- */

static const pokey_interface atari_pokey_config = {
	{ DEVCB_INPUT_PORT("analog_0"), DEVCB_INPUT_PORT("analog_1"), DEVCB_INPUT_PORT("analog_2"),
	  DEVCB_INPUT_PORT("analog_3"), DEVCB_INPUT_PORT("analog_4"), DEVCB_INPUT_PORT("analog_5"),
	  DEVCB_INPUT_PORT("analog_6"), DEVCB_INPUT_PORT("analog_7") },
	DEVCB_NULL,
	DEVCB_DEVICE_HANDLER("fdc", atari_serin_r),
	DEVCB_DEVICE_HANDLER("fdc", atari_serout_w),
	atari_pokey_interrupt
};

// The initializer is positional, so dropping or adding one DEVCB_NULL would move the later
// callbacks into the wrong slots. The two input ports come first, port_b_out is the eighth entry,
// and the tenth drives the disk device's command line, which on Atari hardware is the PIA's CB2
// output. Both joystick tags are fixed here, so a port list used with this chip has to define
// both: a800xl has sticks for two players and still declares "djoy_2_3" as a constant 0xff, the
// same value as released sticks. The macro supplies its own semicolon, so its uses have none.
#define ATARI_PIA(name, port_b_out)                                                                      \
	static const pia6821_interface name = { DEVCB_INPUT_PORT("djoy_0_1"), DEVCB_INPUT_PORT("djoy_2_3"),  \
		                                    DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,      \
		                                    port_b_out, DEVCB_NULL, DEVCB_DEVICE_LINE("fdc", atari_sio_command_w), \
		                                    DEVCB_NULL, DEVCB_NULL };

// The variants differ in what a write to port B does. This one ignores it and is the default from
// atari_common, so the 400, 800 and 5200 keep it, while the XL configurations replace it through
// DEVICE_MODIFY("pia"). On XL hardware port B selects memory instead of reading sticks, so a
// handler has to suit its address map: a800xl_mem has four switchable banks, but a600xl_mem has
// none. The 1200XL shares the a800xl map, yet its ROM set loads nothing at 0x10000, where the
// a800xl set has an 8K image. The XE and XEGS records use a800xl_config and so get its handler.
ATARI_PIA(a800_pia_config, DEVCB_NULL)
ATARI_PIA(a800xl_pia_config, DEVCB_HANDLER(a800xl_pia_pb_w))
ATARI_PIA(a1200xl_pia_config, DEVCB_HANDLER(a1200xl_pia_pb_w))
ATARI_PIA(a600xl_pia_config, DEVCB_HANDLER(a600xl_pia_pb_w))

/* ----- machine configurations ----- */

#define NTSC_PERIOD 16687991328591622LL
#define PAL_PERIOD  19872722498170176LL

MCONFIG_START(atari_common)
	MCONFIG_CPU_ADD("maincpu", m6502_get_info, ATARI_CLOCK)
	MCONFIG_CPU_FRAME_INT(a400_interrupt, 262)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_PERIOD(NTSC_PERIOD)
	MCONFIG_SCREEN_VBLANK_TIME(1000000000000LL)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(384, 262)
	MCONFIG_SCREEN_VISIBLE_AREA(24, 359, 11, 235)
	MCONFIG_PALETTE_LENGTH(256)
	MCONFIG_PALETTE_INIT(atari_palette_init)
	MCONFIG_VIDEO_START(atari_video_start)
	MCONFIG_VIDEO_UPDATE(a400_video_update)

	MCONFIG_DEVICE_ADD("pia", PIA6821, 0)
	MCONFIG_DEVICE_CONFIG(a800_pia_config)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("pokey", SOUND_POKEY, ATARI_CLOCK)
	MCONFIG_SOUND_CONFIG(atari_pokey_config)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("40K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)

	MCONFIG_DEVICE_ADD("fdc", ATARI_FDC, 0)
MCONFIG_END

MCONFIG_START(atari_computer)
	MCONFIG_INCLUDE(atari_common)
	MCONFIG_SOUND_ADD("dac", SOUND_DAC, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.5)
MCONFIG_END

#define ATARI_PAL_SCREEN                              \
	MCONFIG_DEVICE_MODIFY("maincpu")                  \
	MCONFIG_CPU_FRAME_INT(a400_interrupt, 312)         \
	MCONFIG_DEVICE_MODIFY("screen")                   \
	MCONFIG_SCREEN_REFRESH_PERIOD(PAL_PERIOD)          \
	MCONFIG_SCREEN_SIZE(384, 312)

#define ATARI_CART(tag)                     \
	MCONFIG_CARTSLOT_ADD(tag)               \
	MCONFIG_CARTSLOT_EXTENSION_LIST("rom,bin") \
	MCONFIG_CARTSLOT_NOT_MANDATORY          \
	MCONFIG_CARTSLOT_LOAD(a800_cart_load)   \
	MCONFIG_CARTSLOT_UNLOAD(a800_cart_unload)

MCONFIG_START(a400_config)
	MCONFIG_INCLUDE(atari_computer)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, a400_mem)
	MCONFIG_MACHINE_START(a400_machine_start)
	ATARI_CART("cart1")
MCONFIG_END

MCONFIG_START(a400pal_config)
	MCONFIG_INCLUDE(a400_config)
	ATARI_PAL_SCREEN
MCONFIG_END

MCONFIG_START(a800_config)
	MCONFIG_INCLUDE(atari_computer)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, a400_mem)
	MCONFIG_MACHINE_START(a800_machine_start)
	ATARI_CART("cart1")
	ATARI_CART("cart2")
MCONFIG_END

MCONFIG_START(a800pal_config)
	MCONFIG_INCLUDE(a800_config)
	ATARI_PAL_SCREEN
MCONFIG_END

MCONFIG_START(a800xl_config)
	MCONFIG_INCLUDE(atari_computer)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, a800xl_mem)
	MCONFIG_CPU_FRAME_INT(a800xl_interrupt, 262)
	MCONFIG_MACHINE_START(xl_machine_start)
	MCONFIG_DEVICE_MODIFY("pia")
	MCONFIG_DEVICE_CONFIG(a800xl_pia_config)
	ATARI_CART("cart1")
MCONFIG_END

MCONFIG_START(a800xlp_config)
	MCONFIG_INCLUDE(a800xl_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_CLOCK(ATARI_PAL_CLOCK)
	MCONFIG_CPU_FRAME_INT(a800xl_interrupt, 312)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_PERIOD(PAL_PERIOD)
	MCONFIG_SCREEN_SIZE(384, 312)
	MCONFIG_DEVICE_MODIFY("pokey")
	MCONFIG_DEVICE_CLOCK(ATARI_PAL_CLOCK)
MCONFIG_END

MCONFIG_START(a1200xl_config)
	MCONFIG_INCLUDE(a800xl_config)
	MCONFIG_DEVICE_MODIFY("pia")
	MCONFIG_DEVICE_CONFIG(a1200xl_pia_config)
MCONFIG_END

MCONFIG_START(a600xl_config)
	MCONFIG_INCLUDE(a800xl_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, a600xl_mem)
	MCONFIG_DEVICE_MODIFY("pia")
	MCONFIG_DEVICE_CONFIG(a600xl_pia_config)
	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("16K")
MCONFIG_END

MCONFIG_START(a5200_config)
	MCONFIG_INCLUDE(atari_common)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, a5200_mem)
	MCONFIG_CPU_FRAME_INT(a5200_interrupt, 262)
	MCONFIG_MACHINE_START(a5200_machine_start)
	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("16K")
	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("rom,bin,a52")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_LOAD(a5200_cart_load)
	MCONFIG_CARTSLOT_UNLOAD(a5200_cart_unload)
MCONFIG_END

/* ----- ROM sets ----- */

// No hash of these dumps is known here: each file loads with a warning.
ROM_START(a400)
	ROM_REGION(0x14000, "maincpu", 0)
	ROM_LOAD("co12399b.rom", 0xd800, 0x0800, NO_DUMP)
	ROM_SYSTEM_BIOS(0, "default", "OS Rev. B")
	ROMX_LOAD("co12499b.rom", 0xe000, 0x1000, NO_DUMP, ROM_BIOS(1))
	ROMX_LOAD("co14599b.rom", 0xf000, 0x1000, NO_DUMP, ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "reva", "OS Rev. A")
	ROMX_LOAD("co12499a.rom", 0xe000, 0x1000, NO_DUMP, ROM_BIOS(2))
	ROMX_LOAD("co14599a.rom", 0xf000, 0x1000, NO_DUMP, ROM_BIOS(2))
ROM_END

#define rom_a400pal rom_a400
#define rom_a800    rom_a400
#define rom_a800pal rom_a400

ROM_START(a1200xl)
	ROM_REGION(0x18000, "maincpu", 0)
	ROM_SYSTEM_BIOS(0, "default", "OS Rev. 11")
	ROMX_LOAD("co60616b.rom", 0x14000, 0x2000, NO_DUMP, ROM_BIOS(1))
	ROMX_LOAD("co60617b.rom", 0x16000, 0x2000, NO_DUMP, ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "rev10", "OS Rev. 10")
	ROMX_LOAD("co60616a.rom", 0x14000, 0x2000, NO_DUMP, ROM_BIOS(2))
	ROMX_LOAD("co60617a.rom", 0x16000, 0x2000, NO_DUMP, ROM_BIOS(2))
ROM_END

// The region also holds the cartridge data at 0x10000-0x13FFF.
ROM_START(a600xl)
	ROM_REGION(0x14000, "maincpu", 0)
	ROM_LOAD("co60302a.rom", 0xa000, 0x2000, NO_DUMP)
	ROM_LOAD("co62024.rom", 0xc000, 0x4000, NO_DUMP)
ROM_END

ROM_START(a800xl)
	ROM_REGION(0x18000, "maincpu", ROMREGION_ERASE00)
	ROM_LOAD("co60302a.rom", 0x10000, 0x2000, NO_DUMP)
	ROM_LOAD("co61598b.rom", 0x14000, 0x4000, NO_DUMP)
ROM_END

#define rom_a800xlp rom_a800xl

ROM_START(a65xe)
	ROM_REGION(0x18000, "maincpu", 0)
	ROM_LOAD("co24947a.rom", 0x10000, 0x2000, NO_DUMP)
	ROM_LOAD("co61598b.rom", 0x14000, 0x4000, NO_DUMP)
ROM_END

#define rom_a130xe rom_a65xe

ROM_START(a65xea)
	ROM_REGION(0x18000, "maincpu", 0)
	ROM_LOAD("basic_ar.rom", 0x10000, 0x2000, NO_DUMP)
	ROM_LOAD("c101700.rom", 0x14000, 0x4000, NO_DUMP)
ROM_END

ROM_START(a800xe)
	ROM_REGION(0x18000, "maincpu", 0)
	ROM_LOAD("co24947a.rom", 0x10000, 0x2000, NO_DUMP)
	ROM_LOAD("c300717.rom", 0x14000, 0x4000, NO_DUMP)
ROM_END

ROM_START(xegs)
	ROM_REGION(0x1a000, "maincpu", 0)
	ROM_LOAD("c101687.rom", 0x10000, 0x8000, NO_DUMP)
ROM_END

ROM_START(a5200)
	ROM_REGION(0x14000, "maincpu", 0)
	ROM_SYSTEM_BIOS(0, "default", "a5200")
	ROMX_LOAD("5200.rom", 0xf800, 0x0800, NO_DUMP, ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "alt", "a5200 (alt)")
	ROMX_LOAD("5200a.rom", 0xf800, 0x0800, NO_DUMP, ROM_BIOS(2))
ROM_END

/* ----- system records ----- */

#define ATARI_DRIVER(name, parent, description, year, config, ports, init, flags)                              \
	extern const game_driver driver_##name;                                                                \
	const game_driver driver_##name = { "src/drux/drivers/atari.cpp", parent, #name, description, year,     \
		                                "Atari", config, INPUT_PORTS_NAME(ports), init, ROM_NAME(name),   \
		                                nullptr, flags };

ATARI_DRIVER(a400, "0", "Atari 400 (NTSC)", "1979", a400_config, a800, nullptr, 0)
ATARI_DRIVER(a400pal, "a400", "Atari 400 (PAL)", "1979", a400pal_config, a800, nullptr, 0)
ATARI_DRIVER(a800, "0", "Atari 800 (NTSC)", "1979", a800_config, a800, nullptr, 0)
ATARI_DRIVER(a800pal, "a800", "Atari 800 (PAL)", "1979", a800pal_config, a800, nullptr, 0)
ATARI_DRIVER(a1200xl, "a800", "Atari 1200XL", "1982", a1200xl_config, a800xl, atari_xl_init, GAME_NOT_WORKING)
ATARI_DRIVER(a600xl, "a800xl", "Atari 600XL", "1983", a600xl_config, a800xl, atari_600xl_init, GAME_NOT_WORKING)
ATARI_DRIVER(a800xl, "0", "Atari 800XL (NTSC)", "1983", a800xl_config, a800xl, atari_xl_init, GAME_IMPERFECT_GRAPHICS)
ATARI_DRIVER(a800xlp, "a800xl", "Atari 800XL (PAL)", "1983", a800xlp_config, a800xl, atari_xl_init, GAME_IMPERFECT_GRAPHICS)
ATARI_DRIVER(a65xe, "a800xl", "Atari 65XE", "1986", a800xl_config, a800xl, atari_xl_init, GAME_NOT_WORKING)
ATARI_DRIVER(a65xea, "a800xl", "Atari 65XE (Arabic)", "1986", a800xl_config, a800xl, atari_xl_init, GAME_NOT_WORKING)
ATARI_DRIVER(a130xe, "a800xl", "Atari 130XE", "1986", a800xl_config, a800xl, atari_xl_init, GAME_NOT_WORKING)
ATARI_DRIVER(a800xe, "a800xl", "Atari 800XE", "1986", a800xl_config, a800xl, atari_xl_init, GAME_NOT_WORKING)
ATARI_DRIVER(xegs, "0", "Atari XE Game System", "1987", a800xl_config, a800xl, atari_xl_init, GAME_NOT_WORKING)
ATARI_DRIVER(a5200, "0", "Atari 5200", "1982", a5200_config, a5200, nullptr, 0)
