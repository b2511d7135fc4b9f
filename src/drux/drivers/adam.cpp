// adam.cpp - the Adam: ColecoVision hardware with 64K of internal and 64K
// of expansion RAM, the word-processor and EOS ROMs, a keyboard and four
// disk drives reached through control blocks in RAM (machine/adam.cpp).
#include "drux/drivers/adam.h"

#include "drux/devices/cartslot.h"
#include "drux/devices/flopdrv.h"
#include "drux/formats/adam_dsk.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/inptport.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/sn76496.h"
#include "emu/video.h"
#include "emu/video/tms9928a.h"

// Wires the Z80, video, sound chip, cartridge slot and four drives together and leaves behaviour
// to the handlers declared in adam.h. Memory reads go through bank1 to bank5, while writes below
// 0x8000 go through bank6 to bank9, so one address can read from one memory and write to another;
// writes from 0x8000 up reach adam_common_writes_w instead of a bank. The I/O map keeps the low
// eight address bits because the Z80 also drives the upper half during port access. At 0xe0-0xff a
// read reaches the paddles and a write the sound chip. The clock below feeds both the CPU and the
// SN76489A.
#define ADAM_CLOCK 3579545

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(adam_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x1fff) AM_READ_BANK("bank1") AM_WRITE_BANK("bank6")
	AM_RANGE(0x2000, 0x3fff) AM_READ_BANK("bank2") AM_WRITE_BANK("bank7")
	AM_RANGE(0x4000, 0x5fff) AM_READ_BANK("bank3") AM_WRITE_BANK("bank8")
	AM_RANGE(0x6000, 0x7fff) AM_READ_BANK("bank4") AM_WRITE_BANK("bank9")
	AM_RANGE(0x8000, 0xffff) AM_READ_BANK("bank5") AM_WRITE(adam_common_writes_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(adam_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0x20, 0x3f) AM_READWRITE(adamnet_r, adamnet_w)
	AM_RANGE(0x60, 0x7f) AM_READWRITE(adam_memory_map_controller_r, adam_memory_map_controller_w)
	AM_RANGE(0x80, 0x9f) AM_WRITE(adam_paddle_toggle_off)
	AM_RANGE(0xa0, 0xbf) AM_READWRITE(adam_video_r, adam_video_w)
	AM_RANGE(0xc0, 0xdf) AM_WRITE(adam_paddle_toggle_on)
	AM_RANGE(0xe0, 0xff) AM_READ(adam_paddle_r) AM_DEVWRITE("sn76489a", sn76496_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define ADAM_KEY(bit, name, item, ...) \
	PORT_BIT(1 << (bit), 1 << (bit), KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item)) __VA_ARGS__
// A character key: its name and its plain and shifted characters.
#define ADAM_CHAR(bit, name, item, plain, shifted) ADAM_KEY(bit, name, item, PORT_CHAR(plain) PORT_CHAR(shifted))
#define ADAM_LETTER(bit, lower, upper) ADAM_CHAR(bit, #lower, upper, #lower[0], #upper[0])

#define ADAM_PAD(player, bit, name, item) \
	PORT_BIT(1 << (bit), 1 << (bit), KEYPAD) PORT_NAME("P" #player " Keypad " name) PORT_CODE(KEYCODE(ITEM_ID_##item))

#define ADAM_CONTROLLER(player, k0, k1, k2, k3, k4, k5, k6, k7, k8, k9, hash, star)                         \
	PORT_START("controller" #player "_keypad1")                                                                \
	ADAM_PAD(player, 0, "0", k0) ADAM_PAD(player, 1, "1", k1) ADAM_PAD(player, 2, "2", k2)                     \
	ADAM_PAD(player, 3, "3", k3) ADAM_PAD(player, 4, "4", k4) ADAM_PAD(player, 5, "5", k5)                     \
	ADAM_PAD(player, 6, "6", k6) ADAM_PAD(player, 7, "7", k7)                                                  \
	PORT_START("controller" #player "_keypad2")                                                                \
	ADAM_PAD(player, 0, "8", k8) ADAM_PAD(player, 1, "9", k9) ADAM_PAD(player, 2, "#", hash)                   \
	ADAM_PAD(player, 3, "*", star)                                                                             \
	PORT_BIT(0x40, 0x40, BUTTON2) PORT_NAME("P" #player " Button 2 (SAC Red Button)") PORT_PLAYER(player)      \
	PORT_BIT(0xb0, 0xb0, UNUSED)                                                                               \
	PORT_START("controller" #player "_joystick")                                                               \
	PORT_BIT(0x01, 0x01, JOYSTICK_UP) PORT_8WAY PORT_PLAYER(player)                                            \
	PORT_BIT(0x02, 0x02, JOYSTICK_RIGHT) PORT_8WAY PORT_PLAYER(player)                                         \
	PORT_BIT(0x04, 0x04, JOYSTICK_DOWN) PORT_8WAY PORT_PLAYER(player)                                          \
	PORT_BIT(0x08, 0x08, JOYSTICK_LEFT) PORT_8WAY PORT_PLAYER(player)                                          \
	PORT_BIT(0x40, 0x40, BUTTON1) PORT_NAME("P" #player " Button 1 (SAC Yellow Button)") PORT_PLAYER(player)   \
	PORT_BIT(0xb0, 0xb0, UNUSED)

// clang-format off
INPUT_PORTS_START(adam)
	ADAM_CONTROLLER(1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, MINUS, EQUALS)
	ADAM_CONTROLLER(2, 0_PAD, 1_PAD, 2_PAD, 3_PAD, 4_PAD, 5_PAD, 6_PAD, 7_PAD, 8_PAD, 9_PAD, MINUS_PAD, PLUS_PAD)

	PORT_START("controllers")
	PORT_CONFNAME(0x0f, 0x00, "Controllers")
	PORT_CONFSETTING(0x00, "None")
	PORT_CONFSETTING(0x01, "Driving Controller")
	PORT_CONFSETTING(0x02, "Roller Controller")
	PORT_CONFSETTING(0x04, "Super Action Controllers")
	PORT_CONFSETTING(0x08, "Standard Controllers")
	PORT_BIT(0x10, 0x10, BUTTON3) PORT_NAME("P1 SAC Blue Button") PORT_CODE(KEYCODE(ITEM_ID_Z)) PORT_PLAYER(1)
	PORT_BIT(0x20, 0x20, BUTTON4) PORT_NAME("P1 SAC Purple Button") PORT_CODE(KEYCODE(ITEM_ID_X)) PORT_PLAYER(1)
	PORT_BIT(0x40, 0x40, BUTTON3) PORT_NAME("P2 SAC Blue Button") PORT_CODE(KEYCODE(ITEM_ID_Q)) PORT_PLAYER(2)
	PORT_BIT(0x80, 0x80, BUTTON4) PORT_NAME("P2 SAC Purple Button") PORT_CODE(KEYCODE(ITEM_ID_W)) PORT_PLAYER(2)

	PORT_START("controller1_analog")
	PORT_BIT(0x0f, 0x00, TRACKBALL_X) PORT_SENSITIVITY(20) PORT_KEYDELTA(10) PORT_CODE_DEC(KEYCODE(ITEM_ID_J))
	    PORT_CODE_INC(KEYCODE(ITEM_ID_L)) PORT_RESET PORT_PLAYER(1)
	PORT_START("controller2_analog")
	PORT_BIT(0x0f, 0x00, TRACKBALL_X) PORT_SENSITIVITY(20) PORT_KEYDELTA(10) PORT_CODE_DEC(KEYCODE(ITEM_ID_I))
	    PORT_CODE_INC(KEYCODE(ITEM_ID_K)) PORT_RESET PORT_PLAYER(2)

	PORT_START("keyboard_1")
	ADAM_KEY(0, "Escape/WP", ESC, PORT_CHAR(UCHAR_KEY(ESC)))
	ADAM_LETTER(1, a, A) ADAM_LETTER(2, b, B) ADAM_LETTER(3, c, C) ADAM_LETTER(4, d, D)
	ADAM_LETTER(5, e, E) ADAM_LETTER(6, f, F) ADAM_LETTER(7, g, G)
	PORT_START("keyboard_2")
	ADAM_CHAR(0, "h", H, 'h', 'H') PORT_CHAR(8)
	ADAM_CHAR(1, "i", I, 'i', 'I') PORT_CHAR(9)
	ADAM_LETTER(2, j, J) ADAM_LETTER(3, k, K) ADAM_LETTER(4, l, L)
	ADAM_CHAR(5, "m M Return", M, 'm', 'M') PORT_CHAR(13)
	ADAM_LETTER(6, n, N) ADAM_LETTER(7, o, O)
	PORT_START("keyboard_3")
	ADAM_LETTER(0, p, P) ADAM_LETTER(1, q, Q) ADAM_LETTER(2, r, R) ADAM_LETTER(3, s, S)
	ADAM_LETTER(4, t, T) ADAM_LETTER(5, u, U) ADAM_LETTER(6, v, V) ADAM_LETTER(7, w, W)
	PORT_START("keyboard_4")
	ADAM_LETTER(0, x, X) ADAM_LETTER(1, y, Y) ADAM_LETTER(2, z, Z)
	ADAM_CHAR(3, "]", CLOSEBRACE, ']', '}') ADAM_CHAR(4, "\\", TILDE, '\\', '|')
	ADAM_CHAR(5, "^", BACKSPACE, '^', '~') ADAM_CHAR(6, "-", MINUS, '-', '`')
	ADAM_CHAR(7, ";", COLON, ';', ':')
	PORT_START("keyboard_5")
	ADAM_CHAR(0, "0", 0, '0', ')') ADAM_CHAR(1, "1", 1, '1', '!') ADAM_CHAR(2, "2", 2, '2', '@')
	ADAM_CHAR(3, "3", 3, '3', '#') ADAM_CHAR(4, "4", 4, '4', '$') ADAM_CHAR(5, "5", 5, '5', '%')
	ADAM_CHAR(6, "6", 6, '6', '_') ADAM_CHAR(7, "7", 7, '7', '&')
	PORT_START("keyboard_6")
	ADAM_CHAR(0, "8", 8, '8', '*') ADAM_CHAR(1, "9", 9, '9', '(') ADAM_CHAR(2, "'", QUOTE, '\'', '"')
	ADAM_CHAR(3, "+", EQUALS, '+', '=') ADAM_CHAR(4, ",", COMMA, ',', '<') ADAM_CHAR(5, ".", STOP, '.', '>')
	ADAM_CHAR(6, "/", SLASH, '/', '?') ADAM_CHAR(7, "[", OPENBRACE, '[', '{')
	PORT_START("keyboard_7")
	ADAM_KEY(0, "\xe2\x85\xa0", F3, PORT_CHAR(UCHAR_KEY(F3))) ADAM_KEY(1, "\xe2\x85\xa1", F4, PORT_CHAR(UCHAR_KEY(F4)))
	ADAM_KEY(2, "\xe2\x85\xa2", F5, PORT_CHAR(UCHAR_KEY(F5))) ADAM_KEY(3, "\xe2\x85\xa3", F6, PORT_CHAR(UCHAR_KEY(F6)))
	ADAM_KEY(4, "\xe2\x85\xa4", F7, PORT_CHAR(UCHAR_KEY(F7))) ADAM_KEY(5, "\xe2\x85\xa5", F8, PORT_CHAR(UCHAR_KEY(F8)))
	ADAM_KEY(6, "Space", SPACE, PORT_CHAR(' ')) ADAM_KEY(7, "Return", ENTER, PORT_CHAR(13))
	PORT_START("keyboard_8")
	ADAM_KEY(0, "Wild Card", F1, PORT_CHAR(UCHAR_KEY(F1))) ADAM_KEY(1, "Undo", F9, PORT_CHAR(UCHAR_KEY(F2)))
	ADAM_KEY(2, "Move/Copy", INSERT, PORT_CHAR(UCHAR_KEY(PGUP)))
	ADAM_KEY(3, "Store/Get", HOME, PORT_CHAR(UCHAR_KEY(PGDN)))
	ADAM_KEY(4, "Insert", DEL, PORT_CHAR(UCHAR_KEY(INSERT)))
	ADAM_KEY(5, "Print", END, PORT_CHAR(UCHAR_KEY(PRTSCR)))
	ADAM_KEY(6, "Clear", PGUP, PORT_CHAR(UCHAR_KEY(DEL_PAD)))
	ADAM_KEY(7, "Delete", PGDN, PORT_CHAR(UCHAR_KEY(DEL)))
	PORT_START("keyboard_9")
	ADAM_KEY(0, "Home", 5_PAD, PORT_CHAR(UCHAR_KEY(HOME)))
	ADAM_KEY(1, "\xe2\x87\xa7", 8_PAD, PORT_CHAR(UCHAR_KEY(UP)))
	ADAM_KEY(2, "\xe2\x87\xa9", 2_PAD, PORT_CHAR(UCHAR_KEY(DOWN)))
	ADAM_KEY(3, "\xe2\x87\xa6", 4_PAD, PORT_CHAR(UCHAR_KEY(LEFT)))
	ADAM_KEY(4, "\xe2\x87\xa8", 6_PAD, PORT_CHAR(UCHAR_KEY(RIGHT)))
	ADAM_KEY(5, "Tab", TAB, PORT_CHAR(9))
	ADAM_KEY(6, "Left Shift", LSHIFT, PORT_CHAR(UCHAR_SHIFT_1))
	ADAM_KEY(7, "Right Shift", RSHIFT, PORT_CHAR(UCHAR_SHIFT_1))
	PORT_START("keyboard_10")
	ADAM_KEY(0, "Control", CAPSLOCK, PORT_CHAR(UCHAR_SHIFT_2))
	ADAM_KEY(1, "Backspace", F10, PORT_CHAR(8))
	ADAM_KEY(2, "Lock", LCONTROL, PORT_TOGGLE)
	PORT_BIT(0xf8, 0xf8, UNUSED)
INPUT_PORTS_END
// clang-format on

/* ----- machine configuration ----- */

// The drives keep their 83 track positions whatever disk is in them.
static const floppy_config adam_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                              FLOPPY_STANDARD_5_25_DSDD80, adam_floppy_options, 1 };

// The order matters around the screen: tms9928a_config has to be included before
// MCONFIG_DEVICE_MODIFY can find "screen", and the two timing lines after it then replace what the
// include set. The refresh period is in attoseconds, so 20000000000000000 is 20 ms, or 50 frames a
// second and about 71,591 CPU clocks per frame; adam_interrupt is tied to that screen's vblank, so
// changing the period also changes its rate. The tag "cart" must match the one in ROM_CART_LOAD,
// whose length is the same 0x8000. The loader has extra parentheses because the comma in its
// template arguments would otherwise split the macro argument.
MCONFIG_START(adam_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, ADAM_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, adam_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, adam_io)
	MCONFIG_CPU_VBLANK_INT("screen", adam_interrupt)

	MCONFIG_MACHINE_START(adam_machine_start)
	MCONFIG_MACHINE_RESET(adam_machine_reset)

	MCONFIG_INCLUDE(tms9928a_config)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_PERIOD(20000000000000000LL)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("sn76489a", SOUND_SN76489A, ADAM_CLOCK)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("rom,col,bin")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_LOAD((cartslot_load_sized<1, 0x8000>))

	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", adam_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", adam_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy2", adam_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy3", adam_floppy_config)
MCONFIG_END

/* ----- ROM set ----- */

ROM_START(adam)
	ROM_REGION(ADAM_REGION_SIZE, "maincpu", 0)
	ROM_LOAD("wp.rom", ADAM_WP_ROM, 0x8000, CRC(58d86a2a))
	ROM_CART_LOAD("cart", ADAM_CART, 0x8000, ROM_NOMIRROR | ROM_OPTIONAL)
	ROM_LOAD("os7.rom", ADAM_OS7_ROM, 0x2000, CRC(3aa93ef3))
	ROM_LOAD("eos.rom", 0x38000, 0x2000, CRC(05a37a34))
ROM_END

/* ----- system record ----- */

extern const game_driver driver_adam;
// The extern declaration above is needed because a const object at namespace scope otherwise has
// internal linkage in C++, and other source files could not refer to this record. ROM_NAME(adam)
// brings in the layout that adam.h describes with offsets, so a moved image needs its offset
// changed in both places. For instance, the EOS ROM loads at 0x38000, which is ADAM_EOS_BANK plus
// 0x6000: the last 8K of a 32K window starting at 0x32000. Start and reset work is registered in
// adam_machine_config, not here.
const game_driver driver_adam = { "src/drux/drivers/adam.cpp", "0", "adam", "Adam", "1982", "Coleco",
	                              adam_machine_config, INPUT_PORTS_NAME(adam), nullptr, ROM_NAME(adam), "coleco", 0 };
