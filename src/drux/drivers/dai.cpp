// dai.cpp - the DAI Personal Computer record: configuration, address map,
// keyboard, ROM set.
#include "drux/drivers/dai.h"

#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "emu/cpu/i8085/i8085.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine/i8255a.h"
#include "emu/machine/pit8253.h"
#include "emu/machine/tms5501.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/wave.h"
#include "emu/video.h"

namespace {

// Describes the machine as tables: device settings, the 8080's memory map, the key matrix, the
// machine configuration and the ROM set, tied together by the driver record at the end. A CPU
// access goes through the map either to memory or to a handler, and the chips call back into the
// DAI code for keyboard, interrupt and sound events. Tags are the glue: the names "pit8253",
// "ppi8255" and "tms5501" in the map must match the devices added in the configuration. All three
// timer channels here count at 2 MHz with no gate callback, and each drives its own output
// function.
const pit8253_config dai_pit8253_intf = { { { 2000000, DEVCB_NULL, DEVCB_LINE(dai_pit_out0) },
	                                        { 2000000, DEVCB_NULL, DEVCB_LINE(dai_pit_out1) },
	                                        { 2000000, DEVCB_NULL, DEVCB_LINE(dai_pit_out2) } } };

// All six callbacks are null, so nothing stands behind the chip's ports. The device must still
// exist, because the memory map sends FE00-FEFF to it by tag.
const i8255a_interface dai_ppi8255_intf = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };

// In order: parallel input, parallel output, interrupt callback, clock in Hz. The output and input
// work as a pair: the output byte becomes the row mask, and the input ORs the rows it selects.
// That works because keys in IN0-IN7 rest at 0 and read 1 when pressed: with rows 0 and 1
// selected, holding '8' (0x02 in IN0) and 'A' (0x04 in IN1) gives 0x06.
const tms5501_interface dai_tms5501_interface = { dai_keyboard_read, dai_keyboard_w, dai_interrupt_callback, 2000000.0 };

// The tape starts in the play state with its motor disabled, so it stands still until the program
// starts the motor by writing FD06 with bit 4 clear. The null pointer means no options for
// creating a tape.
const cassette_config dai_cassette_config = { cassette_default_formats, nullptr,
	                                          cassette_state(CASSETTE_PLAY | CASSETTE_MOTOR_DISABLED) };

// The "wave" sound device takes this tag as its configuration to find the tape it plays, so it
// must stay equal to the name given to MCONFIG_CASSETTE_ADD.
const char dai_cassette_tag[] = "cassette";

// 8 x 16 characters, bit 7 leftmost, for the graphics viewer
const gfx_layout dai_charlayout = { 8, 16, 256, 1, { 0 }, { 7, 6, 5, 4, 3, 2, 1, 0 },
	                                { 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8,
	                                  8 * 8, 9 * 8, 10 * 8, 11 * 8, 12 * 8, 13 * 8, 14 * 8, 15 * 8 },
	                                8 * 16, nullptr, nullptr };

// One character is 8 x 16 pixels at one bit each, 16 bytes, so the 256 characters take 0x1000
// bytes, just the size of nch.bin. Eight colour codes of two pens each cover the 16 palette
// entries. The entry with null pointers ends the table and must stay last.
const gfx_decode_entry dai_gfxdecodeinfo[] = {
	{ "gfx1", 0x0000, &dai_charlayout, 0, 8, 0, 0 },
	{ nullptr, 0, nullptr, 0, 0, 0, 0 }
};

} // namespace

// clang-format off
static ADDRESS_MAP_START(dai_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xbfff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0xc000, 0xdfff) AM_ROM
	AM_RANGE(0xe000, 0xefff) AM_READ_BANK("bank2")
	AM_RANGE(0xf000, 0xf7ff) AM_WRITE(dai_stack_interrupt_circuit_w)
	AM_RANGE(0xf800, 0xf8ff) AM_RAM
	AM_RANGE(0xfb00, 0xfbff) AM_READWRITE(dai_amd9511_r, dai_amd9511_w)
	AM_RANGE(0xfc00, 0xfcff) AM_DEVREADWRITE("pit8253", pit8253_r, pit8253_w)
	AM_RANGE(0xfd00, 0xfdff) AM_READWRITE(dai_io_discrete_devices_r, dai_io_discrete_devices_w)
	AM_RANGE(0xfe00, 0xfeff) AM_DEVREADWRITE("ppi8255", i8255a_r, i8255a_w)
	AM_RANGE(0xff00, 0xffff) AM_DEVREADWRITE("tms5501", tms5501_r, tms5501_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(dai_io, ADDRESS_SPACE_IO, 8)
ADDRESS_MAP_END
// clang-format on

#define KEY(mask, item) PORT_BIT(mask, 0x00, KEYBOARD) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define NAMED(mask, name, item) KEY(mask, item) PORT_NAME(name)
#define SPARE(mask) PORT_BIT(mask, 0x00, UNUSED)

// clang-format off
INPUT_PORTS_START(dai)
	PORT_START("IN0")
	KEY(0x01, 0) PORT_CHAR('0')
	KEY(0x02, 8) PORT_CHAR('8') PORT_CHAR('(')
	NAMED(0x04, "Return", ENTER) PORT_CHAR(13)
	KEY(0x08, H) PORT_CHAR('h') PORT_CHAR('H')
	KEY(0x10, P) PORT_CHAR('p') PORT_CHAR('P')
	KEY(0x20, X) PORT_CHAR('x') PORT_CHAR('X')
	KEY(0x40, UP) PORT_CHAR(UCHAR_KEY(UP))
	SPARE(0x80)
	PORT_START("IN1")
	KEY(0x01, 1) PORT_CHAR('1') PORT_CHAR('!')
	KEY(0x02, 9) PORT_CHAR('9') PORT_CHAR(')')
	KEY(0x04, A) PORT_CHAR('a') PORT_CHAR('A')
	KEY(0x08, I) PORT_CHAR('i') PORT_CHAR('I')
	KEY(0x10, Q) PORT_CHAR('q') PORT_CHAR('Q')
	KEY(0x20, Y) PORT_CHAR('y') PORT_CHAR('Y')
	KEY(0x40, DOWN) PORT_CHAR(UCHAR_KEY(DOWN))
	SPARE(0x80)
	PORT_START("IN2")
	KEY(0x01, 2) PORT_CHAR('2') PORT_CHAR('"')
	KEY(0x02, MINUS) PORT_CHAR(':') PORT_CHAR('*')
	KEY(0x04, B) PORT_CHAR('b') PORT_CHAR('B')
	KEY(0x08, J) PORT_CHAR('j') PORT_CHAR('J')
	KEY(0x10, R) PORT_CHAR('r') PORT_CHAR('R')
	KEY(0x20, Z) PORT_CHAR('z') PORT_CHAR('Z')
	KEY(0x40, LEFT) PORT_CHAR(UCHAR_KEY(LEFT))
	SPARE(0x80)
	PORT_START("IN3")
	KEY(0x01, 3) PORT_CHAR('3') PORT_CHAR('#')
	KEY(0x02, COLON) PORT_CHAR(';') PORT_CHAR('+')
	KEY(0x04, C) PORT_CHAR('c') PORT_CHAR('C')
	KEY(0x08, K) PORT_CHAR('k') PORT_CHAR('K')
	KEY(0x10, S) PORT_CHAR('s') PORT_CHAR('S')
	KEY(0x20, QUOTE) PORT_CHAR('[') PORT_CHAR(']')
	KEY(0x40, RIGHT) PORT_CHAR(UCHAR_KEY(RIGHT))
	SPARE(0x80)
	PORT_START("IN4")
	KEY(0x01, 4) PORT_CHAR('4') PORT_CHAR('$')
	KEY(0x02, COMMA) PORT_CHAR(',') PORT_CHAR('<')
	KEY(0x04, D) PORT_CHAR('d') PORT_CHAR('D')
	KEY(0x08, L) PORT_CHAR('l') PORT_CHAR('L')
	KEY(0x10, T) PORT_CHAR('t') PORT_CHAR('T')
	KEY(0x20, OPENBRACE) PORT_CHAR('^') PORT_CHAR('~')
	KEY(0x40, TAB) PORT_CHAR(9)
	SPARE(0x80)
	PORT_START("IN5")
	KEY(0x01, 5) PORT_CHAR('5') PORT_CHAR('%')
	KEY(0x02, EQUALS) PORT_CHAR('-') PORT_CHAR('=')
	KEY(0x04, E) PORT_CHAR('e') PORT_CHAR('E')
	KEY(0x08, M) PORT_CHAR('m') PORT_CHAR('M')
	KEY(0x10, U) PORT_CHAR('u') PORT_CHAR('U')
	KEY(0x20, SPACE) PORT_CHAR(' ')
	NAMED(0x40, "Ctrl", LCONTROL) PORT_CHAR(UCHAR_KEY(LCONTROL))
	SPARE(0x80)
	PORT_START("IN6")
	KEY(0x01, 6) PORT_CHAR('6') PORT_CHAR('&')
	KEY(0x02, STOP) PORT_CHAR('.') PORT_CHAR('>')
	KEY(0x04, F) PORT_CHAR('f') PORT_CHAR('F')
	KEY(0x08, N) PORT_CHAR('n') PORT_CHAR('N')
	KEY(0x10, V) PORT_CHAR('v') PORT_CHAR('V')
	NAMED(0x20, "Rept", INSERT) PORT_CHAR(UCHAR_KEY(INSERT))
	NAMED(0x40, "Break", ESC) PORT_CHAR(UCHAR_KEY(ESC))
	SPARE(0x80)
	PORT_START("IN7")
	KEY(0x01, 7) PORT_CHAR('7') PORT_CHAR('\'')
	KEY(0x02, SLASH) PORT_CHAR('/') PORT_CHAR('?')
	KEY(0x04, G) PORT_CHAR('g') PORT_CHAR('G')
	KEY(0x08, O) PORT_CHAR('o') PORT_CHAR('O')
	KEY(0x10, W) PORT_CHAR('w') PORT_CHAR('W')
	NAMED(0x20, "Char del", DEL) PORT_CHAR(UCHAR_KEY(DEL))
	NAMED(0x40, "Shift", LSHIFT) PORT_CODE(KEYCODE(ITEM_ID_RSHIFT)) PORT_CHAR(UCHAR_SHIFT_1)
	SPARE(0x80)
	PORT_START("IN8")
	SPARE(0x03)
	PORT_BIT(0x04, 0x00, VBLANK)
	SPARE(0x08)
	PORT_BIT(0x10, 0x00, BUTTON1) PORT_PLAYER(1)
	PORT_BIT(0x20, 0x00, BUTTON1) PORT_PLAYER(2)
	SPARE(0xc0)
INPUT_PORTS_END
// clang-format on

#undef KEY
#undef NAMED
#undef SPARE

MCONFIG_START(dai_machine_config)
	MCONFIG_CPU_ADD("maincpu", i8080_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, dai_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, dai_io)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60)
	MCONFIG_MACHINE_START(machine_start_dai)
	MCONFIG_MACHINE_RESET(machine_reset_dai)

	MCONFIG_DEVICE_ADD("pit8253", PIT8253, 0)
	MCONFIG_DEVICE_CONFIG(dai_pit8253_intf)
	MCONFIG_DEVICE_ADD("ppi8255", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(dai_ppi8255_intf)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(1056, 542)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 1055, 0, 301)
	MCONFIG_GFXDECODE(dai_gfxdecodeinfo)
	MCONFIG_PALETTE_LENGTH(16)
	MCONFIG_PALETTE_INIT(palette_init_dai)
	MCONFIG_VIDEO_START(video_start_dai)
	MCONFIG_VIDEO_UPDATE(video_update_dai)

	MCONFIG_SPEAKER_ADD("mono", 0.0, 0.0, 1.0)
	MCONFIG_SPEAKER_ADD("lspeaker", -0.2, 0.0, 1.0)
	MCONFIG_SPEAKER_ADD("rspeaker", 0.2, 0.0, 1.0)
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0)
	MCONFIG_SOUND_CONFIG(dai_cassette_tag)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.50)
	MCONFIG_SOUND_ADD("custom", SOUND_DAI, 0)
	MCONFIG_SOUND_ROUTE(0, "lspeaker", 0.50)
	MCONFIG_SOUND_ROUTE(1, "rspeaker", 0.50)

	MCONFIG_CASSETTE_ADD("cassette", dai_cassette_config)

	MCONFIG_DEVICE_ADD("tms5501", TMS5501, 0)
	MCONFIG_DEVICE_CONFIG(dai_tms5501_interface)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("48K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

// clang-format off
ROM_START(dai)
	ROM_REGION(0x14000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("dai.bin", 0xc000, 0x2000, CRC(ca71a7d5))
	ROM_LOAD("dai00.bin", 0x10000, 0x1000, CRC(fa7d39ac))
	ROM_LOAD("dai01.bin", 0x11000, 0x1000, CRC(cb5809f2))
	ROM_LOAD("dai02.bin", 0x12000, 0x1000, CRC(03f72d4a))
	ROM_LOAD("dai03.bin", 0x13000, 0x1000, CRC(c475c96f))
	ROM_REGION(0x2000, "gfx1", 0)
	ROM_LOAD("nch.bin", 0x0000, 0x1000, CRC(a9f5b30b))
ROM_END
// clang-format on

extern const game_driver driver_dai;
// The fields are positional. The parent "0" means the set stands alone, and the null after the
// input ports means there is no driver init: set-up is left to machine_start_dai and
// machine_reset_dai. In the ROM set, the four pages load at 0x10000-0x13FFF, past the 64 KB an
// 8080 can address, which is why E000-EFFF is a bank and not plain ROM.
const game_driver driver_dai = { "src/drux/drivers/dai.cpp", "0", "dai", "DAI Personal Computer", "1978",
	                             "Data Applications International", dai_machine_config, INPUT_PORTS_NAME(dai), nullptr,
	                             ROM_NAME(dai), nullptr, 0 };
