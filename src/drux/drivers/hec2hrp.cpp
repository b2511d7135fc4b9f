// hec2hrp.cpp - the Hector records (2HR+, Victor, 2HR, HRX, MX 80c, MX 40c)
// and what they share with the Interact's: sound, tape, printer, keyboard.
#include "drux/drivers/hec2hrp.h"

#include "drux/devices/cassette.h"
#include "drux/devices/printer.h"
#include "drux/formats/hect_tap.h"
#include "emu/cpu/z80/z80.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/machine.h"
#include "emu/machine/generic.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/discrete.h"
#include "emu/sound/sn76477.h"
#include "emu/sound/wave.h"
#include "emu/video.h"

namespace {

// Describes six Hector machines as tables: sound parts, tape settings, address maps, keyboard,
// machine configurations, ROM sets and driver records. They share one memory map, one keyboard and
// a 5 MHz Z80; four have an empty I/O map, while the two MX models send all 256 ports to handlers.
// In the memory map the reads at 3000 and 3800-3807 overlap the bank2 window over 0000-3FFF. The
// hector_common block modifies a device called maincpu, so it must be included after that CPU is
// added, as HECTOR_MACHINE does. Every ROM set declares page1 and page2, but only the MX sets load
// images there; elsewhere they stay filled with FF.
const sn76477_interface hector_sn76477_interface = {
	47000, 330000, 3.9e-10, 680000, 4.7e-5, 180000, 33000, 100000, 2.0, 4.7e-8, 1000000, 2.0, 180000, 1e-7,
	1.00001e-6, 10000000, 0, 0, 0, 0, 0, 0, 0
};

// Node 1, the sound bit of latch B, at 5,000 per unit.
const discrete_block hector_discrete[] = {
	{ NODE(1), DSS_INPUT_LOGIC, 3, { NODE_00, NODE_00, NODE_00 }, { 1, 0, 0 }, nullptr, "sound bit" },
	{ NODE_SPECIAL, DSO_OUTPUT, 2, { NODE(1), NODE_00 }, { double(NODE(1)), 5000 }, nullptr, "output" },
	{ NODE_00, DSS_NULL, 0, {}, {}, nullptr, nullptr }
};

// One channel of 16-bit samples at 44,100 a second, which makes 88,200 bytes for a second of tape
// sound. The values are positional: channels, bits per sample, sample rate. hector_cassette_config
// keeps the address of this object and not a copy, so it has to live as long as the configuration
// does; namespace scope gives it that lifetime.
const cassette_options hector_cassette_options = { 1, 16, 44100 };

// Tells the wave sound device which cassette to listen to. hector_common adds the tape under its
// own literal "cassette", so the two spellings must be changed together; if they differ, the wave
// device is given the name of a tape that does not exist. Keep this an array and not a pointer:
// the address of an array is the address of its first character, while the address of a pointer
// variable is not the address of the text.
const char hector_cassette_tag[] = "cassette";

} // namespace

// Joins the list of tape formats, the sample options above and the state in which the deck starts:
// stopped, with the motor enabled and the speaker muted. The flags are combined with a bitwise OR,
// which yields an integer for a plain enumeration, and C++ does not turn an integer back into an
// enumeration by itself, hence the cast. This object stands outside the unnamed namespace, but a
// const at namespace scope is still private to its source file unless an extern declaration comes
// before it. Both pointers refer to static data, so nothing here needs freeing.
const cassette_config hector_cassette_config = { hector_cassette_formats, &hector_cassette_options,
	                                             cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_ENABLED |
	                                                            CASSETTE_SPEAKER_MUTED) };

// clang-format off
static ADDRESS_MAP_START(hec2hrp_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x3800, 0x3807) AM_READWRITE(hector_keyboard_r, hector_keyboard_w)
	AM_RANGE(0x3000, 0x3000) AM_READWRITE(hector_cassette_r, hector_sn_3000_w)
	AM_RANGE(0x2800, 0x2803) AM_WRITE(hector_sn_2800_w)
	AM_RANGE(0x2000, 0x2003) AM_WRITE(hector_sn_2000_w)
	AM_RANGE(0x1800, 0x1800) AM_WRITE(hector_color_b_w)
	AM_RANGE(0x1000, 0x1000) AM_WRITE(hector_color_a_w)
	AM_RANGE(0x0800, 0x0808) AM_WRITE(hector_switch_bank_w)
	AM_RANGE(0x0000, 0x3fff) AM_READ_BANK("bank2")
	AM_RANGE(0x4000, 0x49ff) AM_RAM AM_BASE_GENERIC(videoram)
	AM_RANGE(0x4a00, 0xbfff) AM_RAM
	AM_RANGE(0xc000, 0xffff) AM_READWRITE_BANK("bank1")
ADDRESS_MAP_END

static ADDRESS_MAP_START(hec2hrp_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
ADDRESS_MAP_END

static ADDRESS_MAP_START(hec2mx80_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0x00, 0xff) AM_READWRITE(hector_mx_io_port_r, hector_mx80_io_port_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(hec2mx40_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0x00, 0xff) AM_READWRITE(hector_mx_io_port_r, hector_mx40_io_port_w)
ADDRESS_MAP_END
// clang-format on

// active low; KEY8's RESET and potentiometer keys are active high
#define KEY(mask, item) PORT_BIT(mask, mask, KEYBOARD) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define NAMED(mask, name, item) KEY(mask, item) PORT_NAME(name)
#define SPARE(mask) PORT_BIT(mask, mask, UNUSED)

// clang-format off
INPUT_PORTS_START(hector)
	PORT_START("KEY0")
	KEY(0x01, BACKSLASH) PORT_CHAR('\\')
	NAMED(0x02, "Space", SPACE) PORT_CHAR(' ')
	NAMED(0x04, "Return", ENTER) PORT_CHAR(13)
	NAMED(0x08, "Tab", TAB) PORT_CHAR(9)
	NAMED(0x10, "<--", BACKSPACE) PORT_CHAR(8)
	NAMED(0x20, "Caps Lock", CAPSLOCK) PORT_CHAR(UCHAR_KEY(CAPSLOCK))
	NAMED(0x40, "Ctrl", LCONTROL) PORT_CHAR(UCHAR_KEY(LCONTROL))
	NAMED(0x80, "Shift", LSHIFT) PORT_CODE(KEYCODE(ITEM_ID_RSHIFT)) PORT_CHAR(UCHAR_SHIFT_1)
	PORT_START("KEY1")
	NAMED(0x01, "2 \"", 2) PORT_CHAR('2') PORT_CHAR('"')
	NAMED(0x02, "1 >", 1) PORT_CHAR('1') PORT_CHAR('>')
	NAMED(0x04, "0 <", 0) PORT_CHAR('0') PORT_CHAR('<')
	KEY(0x08, STOP) PORT_CHAR('.') PORT_CHAR('>')
	KEY(0x10, COMMA) PORT_CHAR(',') PORT_CHAR('<')
	KEY(0x20, MINUS) PORT_CHAR('-') PORT_CHAR('_')
	KEY(0x40, M) PORT_CHAR('m') PORT_CHAR('M')
	KEY(0x80, EQUALS) PORT_CHAR('=') PORT_CHAR('+')
	PORT_START("KEY2")
	SPARE(0x01)
	NAMED(0x02, "9 )", 9) PORT_CHAR('9') PORT_CHAR(')')
	NAMED(0x04, "8 (", 8) PORT_CHAR('8') PORT_CHAR('(')
	NAMED(0x08, "7 :", 7) PORT_CHAR('7') PORT_CHAR(':')
	NAMED(0x10, "6 !", 6) PORT_CHAR('6') PORT_CHAR('!')
	NAMED(0x20, "5 %", 5) PORT_CHAR('5') PORT_CHAR('%')
	NAMED(0x40, "4 $", 4) PORT_CHAR('4') PORT_CHAR('$')
	NAMED(0x80, "3 /", 3) PORT_CHAR('3') PORT_CHAR('/')
	PORT_START("KEY3")
	KEY(0x01, B) PORT_CHAR('b') PORT_CHAR('B')
	NAMED(0x02, "A", Q) PORT_CHAR('a') PORT_CHAR('A')
	SPARE(0x04)
	KEY(0x08, OPENBRACE) PORT_CHAR('[') PORT_CHAR('{')
	SPARE(0x10)
	KEY(0x20, CLOSEBRACE) PORT_CHAR(']') PORT_CHAR('}')
	SPARE(0x40)
	KEY(0x80, SLASH) PORT_CHAR('/') PORT_CHAR('?')
	PORT_START("KEY4")
	KEY(0x01, J) PORT_CHAR('j') PORT_CHAR('J')
	KEY(0x02, I) PORT_CHAR('i') PORT_CHAR('I')
	KEY(0x04, H) PORT_CHAR('h') PORT_CHAR('H')
	KEY(0x08, G) PORT_CHAR('g') PORT_CHAR('G')
	KEY(0x10, F) PORT_CHAR('f') PORT_CHAR('F')
	KEY(0x20, E) PORT_CHAR('e') PORT_CHAR('E')
	KEY(0x40, D) PORT_CHAR('d') PORT_CHAR('D')
	KEY(0x80, C) PORT_CHAR('c') PORT_CHAR('C')
	PORT_START("KEY5")
	KEY(0x01, R) PORT_CHAR('r') PORT_CHAR('R')
	NAMED(0x02, "Q", A) PORT_CHAR('q') PORT_CHAR('Q')
	KEY(0x04, P) PORT_CHAR('p') PORT_CHAR('P')
	KEY(0x08, O) PORT_CHAR('o') PORT_CHAR('O')
	KEY(0x10, N) PORT_CHAR('n') PORT_CHAR('N')
	KEY(0x20, COLON) PORT_CHAR(':')
	KEY(0x40, L) PORT_CHAR('l') PORT_CHAR('L')
	KEY(0x80, K) PORT_CHAR('k') PORT_CHAR('K')
	PORT_START("KEY6")
	NAMED(0x01, "Z", W) PORT_CHAR('z') PORT_CHAR('Z')
	KEY(0x02, Y) PORT_CHAR('y') PORT_CHAR('Y')
	NAMED(0x04, "X", X) PORT_CHAR('x') PORT_CHAR('X')
	NAMED(0x08, "W", Z) PORT_CHAR('w') PORT_CHAR('W')
	KEY(0x10, V) PORT_CHAR('v') PORT_CHAR('V')
	KEY(0x20, U) PORT_CHAR('u') PORT_CHAR('U')
	KEY(0x40, T) PORT_CHAR('t') PORT_CHAR('T')
	KEY(0x80, S) PORT_CHAR('s') PORT_CHAR('S')
	PORT_START("KEY7")
	NAMED(0x01, "Joy(0) LEFT", LEFT)
	NAMED(0x02, "Joy(0) RIGHT", RIGHT)
	NAMED(0x04, "Joy(0) UP", UP)
	NAMED(0x08, "Joy(0) DOWN", DOWN)
	NAMED(0x10, "Joy(1) LEFT", 1_PAD)
	NAMED(0x20, "Joy(1) RIGHT", 3_PAD)
	NAMED(0x40, "Joy(1) UP", 5_PAD)
	NAMED(0x80, "Joy(1) DOWN", 2_PAD)
	PORT_START("KEY8")
	PORT_BIT(0x01, 0x00, KEYBOARD) PORT_CODE(KEYCODE(ITEM_ID_ESC)) PORT_NAME("RESET")
	NAMED(0x02, "Joy(0) FIRE", 0_PAD)
	NAMED(0x04, "Joy(1) FIRE", PLUS_PAD)
	PORT_BIT(0x08, 0x00, KEYBOARD) PORT_CODE(KEYCODE(ITEM_ID_INSERT)) PORT_NAME("Pot(0)+")
	PORT_BIT(0x10, 0x00, KEYBOARD) PORT_CODE(KEYCODE(ITEM_ID_DEL)) PORT_NAME("Pot(0)-")
	PORT_BIT(0x20, 0x00, KEYBOARD) PORT_CODE(KEYCODE(ITEM_ID_HOME)) PORT_NAME("Pot(1)+")
	PORT_BIT(0x40, 0x00, KEYBOARD) PORT_CODE(KEYCODE(ITEM_ID_END)) PORT_NAME("Pot(1)-")
	SPARE(0x80)
INPUT_PORTS_END
// clang-format on

#undef KEY
#undef NAMED
#undef SPARE

MCONFIG_START(hector_common)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_CPU_PERIODIC_INT(int_gen_irq0_hold, 1000000000000000LL / 50)
	MCONFIG_PALETTE_LENGTH(16)
	MCONFIG_VIDEO_START(video_start_hector)
	MCONFIG_SPEAKER_ADD("mono", 0.0, 0.0, 1.0)
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0)
	MCONFIG_SOUND_CONFIG(hector_cassette_tag)
	MCONFIG_SOUND_ROUTE(0, "mono", 0.10)
	MCONFIG_SOUND_ADD("sn76477", SOUND_SN76477, 0)
	MCONFIG_SOUND_CONFIG(hector_sn76477_interface)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.10)
	MCONFIG_SOUND_ADD("discrete", SOUND_DISCRETE, 0)
	MCONFIG_SOUND_CONFIG(hector_discrete)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)
	MCONFIG_CASSETTE_ADD("cassette", hector_cassette_config)
	MCONFIG_PRINTER_ADD("printer", nullptr)
MCONFIG_END

#define HECTOR_IO(map) MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, map)
#define HECTOR_CONFIG(name, io) \
	HECTOR_MACHINE(name, z80_get_info, 5000000, hec2hrp_mem, HECTOR_IO(io), hec2hrp, 50, 400, 512, 230, 243, 227, \
	               video_update_hec2hrp)

HECTOR_CONFIG(hector_machine_config, hec2hrp_io)
HECTOR_CONFIG(hec2mx80_machine_config, hec2mx80_io)
HECTOR_CONFIG(hec2mx40_machine_config, hec2mx40_io)

#undef HECTOR_CONFIG
#undef HECTOR_IO

// clang-format off
ROM_START(hec2hrp)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("hector2hrp.rom", 0x0000, 0x4000, CRC(983f52e4))
	ROM_REGION(0x4000, "page1", ROMREGION_ERASEFF)
	ROM_REGION(0x4000, "page2", ROMREGION_ERASEFF)
ROM_END

ROM_START(victor)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("victor.rom", 0x0000, 0x1000, CRC(d1e9508f))
	ROM_REGION(0x4000, "page1", ROMREGION_ERASEFF)
	ROM_REGION(0x4000, "page2", ROMREGION_ERASEFF)
ROM_END

ROM_START(hec2hr)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("2hr.bin", 0x0000, 0x1000, CRC(84b9e672))
	ROM_REGION(0x4000, "page1", ROMREGION_ERASEFF)
	ROM_REGION(0x4000, "page2", ROMREGION_ERASEFF)
ROM_END

ROM_START(hec2hrx)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("hector2hrx.rom", 0x0000, 0x4000, CRC(f047c521))
	ROM_REGION(0x4000, "page1", ROMREGION_ERASEFF)
	ROM_REGION(0x4000, "page2", ROMREGION_ERASEFF)
ROM_END

ROM_START(hec2mx80)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("mx80c_page0.rom", 0x0000, 0x4000, CRC(a75945cf))
	ROM_REGION(0x4000, "page1", ROMREGION_ERASEFF)
	ROM_LOAD("mx80c_page1.rom", 0x0000, 0x4000, CRC(4615f57c))
	ROM_REGION(0x4000, "page2", ROMREGION_ERASEFF)
	ROM_LOAD("mx80c_page2.rom", 0x0000, 0x4000, CRC(2d5d975e))
ROM_END

ROM_START(hec2mx40)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("mx40c_page0.rom", 0x0000, 0x4000, CRC(9bb5566d))
	ROM_REGION(0x4000, "page1", ROMREGION_ERASEFF)
	ROM_LOAD("mx40c_page1.rom", 0x0000, 0x4000, CRC(192a76fa))
	ROM_REGION(0x4000, "page2", ROMREGION_ERASEFF)
	ROM_LOAD("mx40c_page2.rom", 0x0000, 0x4000, CRC(ef1b2654))
ROM_END
// clang-format on

#define HECTOR_DRIVER(name, parent, compat, description, year, config)                                         \
	extern const game_driver driver_##name;                                                                     \
	const game_driver driver_##name = { "src/drux/drivers/hec2hrp.cpp", parent, #name, description, year,      \
	                                    "Micronique", config, INPUT_PORTS_NAME(hector), nullptr, ROM_NAME(name), \
	                                    compat, GAME_IMPERFECT_SOUND };

HECTOR_DRIVER(hec2hrp, "0", "interact", "Hector 2HR+", "1983", hector_machine_config)
HECTOR_DRIVER(victor, "hec2hrp", nullptr, "Victor", "1980", hector_machine_config)
HECTOR_DRIVER(hec2hr, "hec2hrp", nullptr, "Hector 2HR", "1983", hector_machine_config)
HECTOR_DRIVER(hec2hrx, "hec2hrp", nullptr, "Hector HRX", "1984", hector_machine_config)
HECTOR_DRIVER(hec2mx80, "hec2hrp", nullptr, "Hector MX 80c", "1985", hec2mx80_machine_config)
HECTOR_DRIVER(hec2mx40, "hec2hrp", nullptr, "Hector MX 40c", "1985", hec2mx40_machine_config)

#undef HECTOR_DRIVER
