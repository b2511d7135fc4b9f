// lviv.cpp - the Lviv record: configuration, maps, keyboard, ROM set.
#include "drux/drivers/lviv.h"

#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/devices/snapquik.h"
#include "drux/formats/lviv_lvt.h"
#include "emu/cpu/i8085/i8085.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine/i8255a.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/speaker.h"
#include "emu/sound/wave.h"
#include "emu/video.h"

namespace {

// Assembles the Lviv's machine record from tables: two sets of 8255 callbacks, the address maps,
// the key matrix, the screen and sound setup and a choice of three system ROMs. The code that acts
// on them sits behind the callback names, so this part only binds names and tags together. A CPU
// access to an I/O port goes through the I/O map to lviv_io_r or lviv_io_w, while a memory access
// goes through one of four 16 KB banks, whose contents are set at run time. Devices find each
// other by tag string, so a tag changed in one table must change wherever it is used.
const i8255a_interface lviv_ppi8255_interface_0 = {
	DEVCB_HANDLER(lviv_ppi0_porta_r), DEVCB_HANDLER(lviv_ppi0_portb_r), DEVCB_HANDLER(lviv_ppi0_portc_r),
	DEVCB_HANDLER(lviv_ppi0_porta_w), DEVCB_HANDLER(lviv_ppi0_portb_w), DEVCB_HANDLER(lviv_ppi0_portc_w)
};

// The second chip's callbacks, in the same fixed order as the first: reads of ports A, B and C,
// then writes of A, B and C. The fields are filled by position. The three read handlers share one
// signature and the three write handlers another, so two swapped names of one kind would still
// compile and quietly cross the ports. By the decoder described in lviv.h, I/O address 0x52
// reaches this chip, since the pattern repeats every 0x40 and 0x52 - 0x40 = 0x12.
const i8255a_interface lviv_ppi8255_interface_1 = {
	DEVCB_HANDLER(lviv_ppi1_porta_r), DEVCB_HANDLER(lviv_ppi1_portb_r), DEVCB_HANDLER(lviv_ppi1_portc_r),
	DEVCB_HANDLER(lviv_ppi1_porta_w), DEVCB_HANDLER(lviv_ppi1_portb_w), DEVCB_HANDLER(lviv_ppi1_portc_w)
};

// Given to the "cassette" device in the machine configuration. The format list comes from outside
// this table, so support for another tape format belongs in that list. The middle field is left
// null, and the last one makes the deck start stopped, so a mounted tape does not run by itself at
// power-on.
const cassette_config lviv_cassette_config = { lviv_cassette_formats, nullptr, cassette_state(CASSETTE_STOPPED) };

// Configuration of the "wave" sound device, naming the cassette it belongs to. The text must stay
// equal to the tag in MCONFIG_CASSETTE_ADD, because the two are tied by nothing but the string. It
// is an array rather than a pointer, so its address is also the address of its first character.
// The wave and the speaker are each routed to "mono" at 0.50, which lets tape sound and beeps be
// heard together.
const char lviv_cassette_tag[] = "cassette";

} // namespace

// clang-format off
static ADDRESS_MAP_START(lviv_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x4000, 0x7fff) AM_READWRITE_BANK("bank2")
	AM_RANGE(0x8000, 0xbfff) AM_READWRITE_BANK("bank3")
	AM_RANGE(0xc000, 0xffff) AM_READWRITE_BANK("bank4")
ADDRESS_MAP_END

static ADDRESS_MAP_START(lviv_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x00, 0xff) AM_READWRITE(lviv_io_r, lviv_io_w)
ADDRESS_MAP_END
// clang-format on

#define KEY(mask, item) PORT_BIT(mask, mask, KEYBOARD) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define NAMED(mask, name, item) KEY(mask, item) PORT_NAME(name)
#define FREE(mask) PORT_BIT(mask, mask, UNUSED)

// clang-format off
INPUT_PORTS_START(lviv)
	PORT_START("KEY0")
	KEY(0x01, 6) PORT_CHAR('6') PORT_CHAR('&')
	KEY(0x02, 7) PORT_CHAR('7') PORT_CHAR('\'')
	KEY(0x04, 8) PORT_CHAR('8') PORT_CHAR('(')
	NAMED(0x08, "Ready", INSERT)
	KEY(0x10, TAB) PORT_CHAR(9)
	KEY(0x20, MINUS) PORT_CHAR('-') PORT_CHAR('=')
	KEY(0x40, 0) PORT_CHAR('0')
	KEY(0x80, 9) PORT_CHAR('9') PORT_CHAR(')')
	PORT_START("KEY1")
	KEY(0x01, U) PORT_CHAR('G')
	KEY(0x02, I) PORT_CHAR('[')
	KEY(0x04, O) PORT_CHAR(']')
	KEY(0x08, ENTER) PORT_CHAR(13)
	NAMED(0x10, "Run", DEL)
	KEY(0x20, CLOSEBRACE) PORT_CHAR('*') PORT_CHAR(':')
	KEY(0x40, OPENBRACE) PORT_CHAR('H')
	KEY(0x80, P) PORT_CHAR('Z')
	PORT_START("KEY2")
	KEY(0x01, H) PORT_CHAR('R')
	KEY(0x02, J) PORT_CHAR('O')
	KEY(0x04, K) PORT_CHAR('L')
	NAMED(0x08, "Del", BACKSPACE) PORT_CHAR(8)
	KEY(0x10, END) PORT_CHAR('.') PORT_CHAR('>')
	KEY(0x20, BACKSLASH) PORT_CHAR('\\')
	KEY(0x40, COLON) PORT_CHAR('V')
	KEY(0x80, L) PORT_CHAR('D')
	PORT_START("KEY3")
	KEY(0x01, SPACE) PORT_CHAR(' ')
	KEY(0x02, COMMA) PORT_CHAR('B')
	KEY(0x04, STOP) PORT_CHAR('@')
	NAMED(0x08, "Alt", RSHIFT)
	KEY(0x10, EQUALS) PORT_CHAR('_')
	NAMED(0x20, "Latin", RCONTROL)
	KEY(0x40, SLASH) PORT_CHAR('/') PORT_CHAR('?')
	KEY(0x80, HOME) PORT_CHAR(',') PORT_CHAR('<')
	PORT_START("KEY4")
	NAMED(0x01, "Cls", ESC) PORT_CHAR(27)
	NAMED(0x02, "(G)", F1)
	NAMED(0x04, "(B)", F2)
	KEY(0x08, 5) PORT_CHAR('5') PORT_CHAR('%')
	KEY(0x10, 4) PORT_CHAR('4') PORT_CHAR('$')
	KEY(0x20, 3) PORT_CHAR('3') PORT_CHAR('#')
	KEY(0x40, 2) PORT_CHAR('2') PORT_CHAR('"')
	KEY(0x80, 1) PORT_CHAR('1') PORT_CHAR('!')
	PORT_START("KEY5")
	FREE(0x01) FREE(0x02)
	KEY(0x04, Q) PORT_CHAR('J')
	KEY(0x08, Y) PORT_CHAR('N')
	KEY(0x10, T) PORT_CHAR('E')
	KEY(0x20, R) PORT_CHAR('K')
	KEY(0x40, E) PORT_CHAR('U')
	KEY(0x80, W) PORT_CHAR('C')
	PORT_START("KEY6")
	KEY(0x01, TILDE) PORT_CHAR(';') PORT_CHAR('+')
	NAMED(0x02, "Russian", LCONTROL)
	NAMED(0x04, "Key", CAPSLOCK)
	KEY(0x08, G) PORT_CHAR('P')
	KEY(0x10, F) PORT_CHAR('A')
	KEY(0x20, D) PORT_CHAR('W')
	KEY(0x40, S) PORT_CHAR('Y')
	KEY(0x80, A) PORT_CHAR('F')
	PORT_START("KEY7")
	NAMED(0x01, "Shift", LSHIFT) PORT_CHAR(UCHAR_SHIFT_1)
	KEY(0x02, Z) PORT_CHAR('Q')
	KEY(0x04, X) PORT_CHAR('^')
	KEY(0x08, M) PORT_CHAR('X')
	KEY(0x10, N) PORT_CHAR('T')
	KEY(0x20, B) PORT_CHAR('I')
	KEY(0x40, V) PORT_CHAR('M')
	KEY(0x80, C) PORT_CHAR('S')
	PORT_START("KEY8")
	FREE(0x0f)
	NAMED(0x10, "PrnLck", F6) NAMED(0x20, "ScrLck", F5) NAMED(0x40, "Sound", F4) NAMED(0x80, "(R)", F3)
	PORT_START("KEY9")
	FREE(0x0f)
	NAMED(0x10, "ScrPrn", F7) NAMED(0x20, "F0", F8) NAMED(0x40, "F1", F9) NAMED(0x80, "F2", F10)
	PORT_START("KEY10")
	FREE(0x0f)
	NAMED(0x10, "Home", PGUP) NAMED(0x20, "F5", SCRLOCK) NAMED(0x40, "F4", F12) NAMED(0x80, "F3", F11)
	PORT_START("KEY11")
	FREE(0x0f)
	NAMED(0x10, "Right", RIGHT) NAMED(0x20, "Up", UP) NAMED(0x40, "Left", LEFT) NAMED(0x80, "Down", DOWN)
	PORT_START("RESET")
	PORT_BIT(0x01, 0x00, KEYBOARD) PORT_NAME("Reset") PORT_CODE(KEYCODE(ITEM_ID_PGDN))
	PORT_BIT(0xfe, 0x00, UNUSED)
	PORT_START("JOY")
	PORT_BIT(0x01, 0x00, JOYSTICK_UP) PORT_PLAYER(1)
	PORT_BIT(0x02, 0x00, JOYSTICK_DOWN) PORT_PLAYER(1)
	PORT_BIT(0x04, 0x00, JOYSTICK_RIGHT) PORT_PLAYER(1)
	PORT_BIT(0x08, 0x00, JOYSTICK_LEFT) PORT_PLAYER(1)
	PORT_BIT(0x10, 0x00, BUTTON1) PORT_PLAYER(1)
	PORT_BIT(0xe0, 0x00, UNUSED)
INPUT_PORTS_END
// clang-format on

#undef KEY
#undef NAMED
#undef FREE

MCONFIG_START(lviv_machine_config)
	MCONFIG_CPU_ADD("maincpu", i8080_get_info, 2500000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, lviv_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, lviv_io)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60000)
	MCONFIG_MACHINE_RESET(lviv_machine_reset)

	MCONFIG_DEVICE_ADD("ppi8255_0", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(lviv_ppi8255_interface_0)
	MCONFIG_DEVICE_ADD("ppi8255_1", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(lviv_ppi8255_interface_1)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(0)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(256, 256)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 255, 0, 255)
	MCONFIG_PALETTE_LENGTH(8)
	MCONFIG_PALETTE_INIT(lviv_palette_init)
	MCONFIG_VIDEO_START(lviv_video_start)
	MCONFIG_VIDEO_UPDATE(lviv_video_update)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0)
	MCONFIG_SOUND_CONFIG(lviv_cassette_tag)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.50)
	MCONFIG_SOUND_ADD("speaker", SOUND_SPEAKER, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.50)

	MCONFIG_SNAPSHOT_ADD("snapshot", lviv_snapshot_load, "sav", 0)
	MCONFIG_CASSETTE_ADD("cassette", lviv_cassette_config)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("64K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

// clang-format off
ROM_START(lviv)
	ROM_REGION(0x14000, "maincpu", 0)
	ROM_SYSTEM_BIOS(0, "lviv", "Lviv/L'vov")
	ROMX_LOAD("lviv.bin", 0x10000, 0x4000, CRC(44a347d9), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "lviva", "Lviv/L'vov (alternate)")
	ROMX_LOAD("lviva.bin", 0x10000, 0x4000, CRC(551622f5), ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "lvivp", "Lviv/L'vov (prototype)")
	ROMX_LOAD("lvivp.bin", 0x10000, 0x4000, CRC(f171c282), ROM_BIOS(3))
ROM_END
// clang-format on

extern const game_driver driver_lviv;
// A const object at namespace scope has internal linkage in C++, so the extern declaration just
// before it is what lets other source files refer to driver_lviv. The parent "0" marks a system
// that is no clone, and the empty string is the manufacturer field. The ROM set loads its chosen
// BIOS at 0x10000 of a 0x14000 byte region, above the first 64 KB. ROM_SYSTEM_BIOS counts from 0
// but ROM_BIOS from 1, so entry 0 goes with ROM_BIOS(1).
const game_driver driver_lviv = { "src/drux/drivers/lviv.cpp", "0", "lviv", "Lviv", "1989", "",
	                              lviv_machine_config, INPUT_PORTS_NAME(lviv), nullptr, ROM_NAME(lviv), nullptr, 0 };
