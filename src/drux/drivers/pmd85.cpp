// pmd85.cpp - the nine PMD-85 family records: configurations, address maps,
// keyboards and ROM sets.
#include "drux/drivers/pmd85.h"

#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/formats/pmd85_cas.h"
#include "drux/machine/msm8251.h"
#include "emu/cpu/i8085/i8085.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine/i8255a.h"
#include "emu/machine/pit8253.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/wave.h"
#include "emu/video.h"

namespace {

// Entries are positional: read handlers for ports A, B and C, then write handlers for A, B and C,
// so an entry moved by one place ends up on another port or direction. Port A is wired as an
// output only, which is why its read slot holds the shared unused handler, while B and C have a
// handler for both directions. pmd85_machine_config attaches this table to ppi8255_0, and the
// pmd852a, pmd853, alfa and c2717 configurations inherit it through MCONFIG_INCLUDE. A change here
// therefore reaches eight of the nine driver records, all but mato.
const i8255a_interface pmd85_ppi0 = {
	DEVCB_HANDLER(pmd85_ppi_unused_r), DEVCB_HANDLER(pmd85_ppi0_portb_r), DEVCB_HANDLER(pmd85_ppi0_portc_r),
	DEVCB_HANDLER(pmd85_ppi0_porta_w), DEVCB_HANDLER(pmd85_ppi0_portb_w), DEVCB_HANDLER(pmd85_ppi0_portc_w)
};
// Differs from pmd85_ppi0 only in the port B and C read handlers; the three write handlers are the
// same functions, so they must work for both kinds of machine. The separate reads go with a
// different set of input ports: mato declares nine key rows, KEY0 to KEY8, where PMD85_KEYS
// declares sixteen, and it has no DSW0. Stop is bit 0x10 of KEY8 here but bit 0x40 of KEY15 there.
// mato_machine_config installs this table by modifying ppi8255_0, which has to come after the
// MCONFIG_INCLUDE that creates the device.
const i8255a_interface mato_ppi0 = {
	DEVCB_HANDLER(pmd85_ppi_unused_r), DEVCB_HANDLER(mato_ppi0_portb_r), DEVCB_HANDLER(mato_ppi0_portc_r),
	DEVCB_HANDLER(pmd85_ppi0_porta_w), DEVCB_HANDLER(pmd85_ppi0_portb_w), DEVCB_HANDLER(pmd85_ppi0_portc_w)
};
// All three ports are outputs: each read slot holds the unused handler and only the write slots do
// work. The table is not tied to one chip. pmd85_machine_config gives it to ppi8255_1, and
// alfa_machine_config also puts it on ppi8255_2 in place of pmd85_ppi2. Since alfa inherits
// ppi8255_1 unchanged, two of its chips end in the same three write handlers, so those handlers
// must not take it for granted that the calling device is ppi8255_1. mato removes both chips and
// never uses this table.
const i8255a_interface pmd85_ppi1 = {
	DEVCB_HANDLER(pmd85_ppi_unused_r), DEVCB_HANDLER(pmd85_ppi_unused_r), DEVCB_HANDLER(pmd85_ppi_unused_r),
	DEVCB_HANDLER(pmd85_ppi1_porta_w), DEVCB_HANDLER(pmd85_ppi1_portb_w), DEVCB_HANDLER(pmd85_ppi1_portc_w)
};
// Has the same output-only shape as pmd85_ppi1 but leads to its own write handlers. It stays on
// ppi8255_2 for seven of the nine records: pmd851, pmd852, pmd852a, pmd852b, pmd853, c2717 and
// c2717pmd. alfa keeps the ppi8255_2 device but swaps in pmd85_ppi1, and mato removes the device.
// Finding a device under the tag ppi8255_2 is therefore no proof that these handlers are attached
// to it; that depends on the configuration of the running machine.
const i8255a_interface pmd85_ppi2 = {
	DEVCB_HANDLER(pmd85_ppi_unused_r), DEVCB_HANDLER(pmd85_ppi_unused_r), DEVCB_HANDLER(pmd85_ppi_unused_r),
	DEVCB_HANDLER(pmd85_ppi2_porta_w), DEVCB_HANDLER(pmd85_ppi2_portb_w), DEVCB_HANDLER(pmd85_ppi2_portc_w)
};
// Port A is the one port here wired in both directions, so data can come back to the CPU through
// it; ports B and C are outputs and their read slots hold the unused handler. alfa and mato both
// remove ppi8255_3, so code that looks the chip up by tag has to allow for machines without it.
// This matters most for alfa: it replaces only the program map and keeps pmd85_io, so pmd85_io_r
// and pmd85_io_w also run on a machine that lacks this chip. mato has its own pair, mato_io_r and
// mato_io_w.
const i8255a_interface pmd85_ppi3 = {
	DEVCB_HANDLER(pmd85_ppi3_porta_r), DEVCB_HANDLER(pmd85_ppi_unused_r), DEVCB_HANDLER(pmd85_ppi_unused_r),
	DEVCB_HANDLER(pmd85_ppi3_porta_w), DEVCB_HANDLER(pmd85_ppi3_portb_w), DEVCB_HANDLER(pmd85_ppi3_portc_w)
};

// Counter 2 gate unconnected: held high.
const pit8253_config pmd85_pit = { { { 0, DEVCB_NULL, DEVCB_NULL },
	                                 { 2000000, DEVCB_NULL, DEVCB_NULL },
	                                 { 1, DEVCB_NULL, DEVCB_NULL } } };

// The three null entries mean that this driver hooks no callback of its own to the chip through
// the interface, so nothing here is notified by the uart. The base configuration adds the device
// under the tag uart and every derived configuration keeps it except mato, which removes it. The
// input ports follow the same split: the pmd85 and alfa sets offer the Tape/V.24 setting in bit
// 0x02 of DSW0, and mato has no DSW0 at all. Alfa leaves bit 0x01 unused instead of closing the
// gap, so the setting has the same mask in both sets.
const msm8251_interface pmd85_uart = { nullptr, nullptr, nullptr };

// One channel, 16 bits a sample, 7200 samples a second. At that rate a sample lasts about 139
// microseconds, which is some 278 clocks of the 2000000 Hz CPU, and a second of tape takes 7200 *
// 2 = 14400 bytes of sample data. A pulse shorter than a sample cannot be represented, so lowering
// the rate also coarsens the timing of the signal. pmd85_cassette_config holds the address of this
// object rather than a copy, so it must keep static storage and be declared before that structure.
const cassette_options pmd85_cassette_options = { 1, 16, 7200 };
// Combines the list of tape formats, the sample options above and the state the deck starts in.
// The tape begins stopped but with the motor enabled, so the starting state does not wait for the
// emulated machine to switch the motor on. The two flags are joined with an integer OR, and C++
// does not convert an integer back to an enumeration by itself, hence the cast to cassette_state.
// None of the derived configurations modifies or removes the cassette device, so all nine driver
// records share these formats and this starting state.
const cassette_config pmd85_cassette_config = { pmd85_cassette_formats, &pmd85_cassette_options,
	                                            cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_ENABLED) };

// Tells the wave sound device which cassette to play, through MCONFIG_SOUND_CONFIG in
// pmd85_machine_config. The text must equal the tag given to MCONFIG_CASSETTE_ADD, which is
// written there as a separate literal, so the two have to be changed together: if only the device
// were renamed to tape, the sound side would still name cassette, a tag that no device in the
// configuration has. Keep it an array and not a pointer variable: the address of an array is also
// the address of its first character, whereas the address of a pointer variable leads to the
// pointer and not to the text.
const char pmd85_cassette_tag[] = "cassette";

} // namespace

// clang-format off
static ADDRESS_MAP_START(pmd85_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x0fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x1000, 0x1fff) AM_READWRITE_BANK("bank2")
	AM_RANGE(0x2000, 0x2fff) AM_READWRITE_BANK("bank3")
	AM_RANGE(0x3000, 0x3fff) AM_READWRITE_BANK("bank4")
	AM_RANGE(0x4000, 0x7fff) AM_READWRITE_BANK("bank5")
	AM_RANGE(0x8000, 0x8fff) AM_READ_BANK("bank6")
	AM_RANGE(0x9000, 0x9fff) AM_NOP
	AM_RANGE(0xa000, 0xafff) AM_READ_BANK("bank7")
	AM_RANGE(0xb000, 0xbfff) AM_NOP
	AM_RANGE(0xc000, 0xffff) AM_READWRITE_BANK("bank8")
ADDRESS_MAP_END

static ADDRESS_MAP_START(pmd852a_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x0fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x1000, 0x1fff) AM_READWRITE_BANK("bank2")
	AM_RANGE(0x2000, 0x2fff) AM_READWRITE_BANK("bank3")
	AM_RANGE(0x3000, 0x3fff) AM_READWRITE_BANK("bank4")
	AM_RANGE(0x4000, 0x7fff) AM_READWRITE_BANK("bank5")
	AM_RANGE(0x8000, 0x8fff) AM_READ_BANK("bank6")
	AM_RANGE(0x9000, 0x9fff) AM_READWRITE_BANK("bank7")
	AM_RANGE(0xa000, 0xafff) AM_READ_BANK("bank8")
	AM_RANGE(0xb000, 0xbfff) AM_READWRITE_BANK("bank9")
	AM_RANGE(0xc000, 0xffff) AM_READWRITE_BANK("bank10")
ADDRESS_MAP_END

static ADDRESS_MAP_START(pmd853_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x1fff) AM_READ_BANK("bank1") AM_WRITE_BANK("bank9")
	AM_RANGE(0x2000, 0x3fff) AM_READ_BANK("bank2") AM_WRITE_BANK("bank10")
	AM_RANGE(0x4000, 0x5fff) AM_READ_BANK("bank3") AM_WRITE_BANK("bank11")
	AM_RANGE(0x6000, 0x7fff) AM_READ_BANK("bank4") AM_WRITE_BANK("bank12")
	AM_RANGE(0x8000, 0x9fff) AM_READ_BANK("bank5") AM_WRITE_BANK("bank13")
	AM_RANGE(0xa000, 0xbfff) AM_READ_BANK("bank6") AM_WRITE_BANK("bank14")
	AM_RANGE(0xc000, 0xdfff) AM_READ_BANK("bank7") AM_WRITE_BANK("bank15")
	AM_RANGE(0xe000, 0xffff) AM_READ_BANK("bank8") AM_WRITE_BANK("bank16")
ADDRESS_MAP_END

static ADDRESS_MAP_START(alfa_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x0fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x1000, 0x33ff) AM_READWRITE_BANK("bank2")
	AM_RANGE(0x3400, 0x3fff) AM_READWRITE_BANK("bank3")
	AM_RANGE(0x4000, 0x7fff) AM_READWRITE_BANK("bank4")
	AM_RANGE(0x8000, 0x8fff) AM_READ_BANK("bank5")
	AM_RANGE(0x9000, 0xb3ff) AM_READ_BANK("bank6")
	AM_RANGE(0xb400, 0xbfff) AM_NOP
	AM_RANGE(0xc000, 0xffff) AM_READWRITE_BANK("bank7")
ADDRESS_MAP_END

static ADDRESS_MAP_START(mato_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x4000, 0x7fff) AM_READWRITE_BANK("bank2")
	AM_RANGE(0x8000, 0xbfff) AM_READ_BANK("bank3")
	AM_RANGE(0xc000, 0xffff) AM_READWRITE_BANK("bank4")
ADDRESS_MAP_END

static ADDRESS_MAP_START(pmd85_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x00, 0xff) AM_READWRITE(pmd85_io_r, pmd85_io_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(mato_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x00, 0xff) AM_READWRITE(mato_io_r, mato_io_w)
ADDRESS_MAP_END
// clang-format on

/* ----- keyboards ----- */

#define KEY(mask, item) PORT_BIT(mask, mask, KEYBOARD) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define NAMED(mask, name, item) KEY(mask, item) PORT_NAME(name)
#define FREE(mask) PORT_BIT(mask, mask, UNUSED)

// clang-format off
#define PMD85_KEYS \
	PORT_START("KEY0") \
	NAMED(0x01, "K0", ESC) KEY(0x02, 1) PORT_CHAR('1') PORT_CHAR('!') KEY(0x04, Q) PORT_CHAR('Q') \
	KEY(0x08, A) PORT_CHAR('A') KEY(0x10, SPACE) PORT_CHAR(' ') FREE(0xe0) \
	PORT_START("KEY1") \
	NAMED(0x01, "K1", F1) KEY(0x02, 2) PORT_CHAR('2') PORT_CHAR('"') KEY(0x04, W) PORT_CHAR('W') \
	KEY(0x08, S) PORT_CHAR('S') KEY(0x10, Z) PORT_CHAR('Z') FREE(0xe0) \
	PORT_START("KEY2") \
	NAMED(0x01, "K2", F2) KEY(0x02, 3) PORT_CHAR('3') PORT_CHAR('#') KEY(0x04, E) PORT_CHAR('E') \
	KEY(0x08, D) PORT_CHAR('D') KEY(0x10, X) PORT_CHAR('X') FREE(0xe0) \
	PORT_START("KEY3") \
	NAMED(0x01, "K3", F3) KEY(0x02, 4) PORT_CHAR('4') PORT_CHAR('$') KEY(0x04, R) PORT_CHAR('R') \
	KEY(0x08, F) PORT_CHAR('F') KEY(0x10, C) PORT_CHAR('C') FREE(0xe0) \
	PORT_START("KEY4") \
	NAMED(0x01, "K4", F4) KEY(0x02, 5) PORT_CHAR('5') PORT_CHAR('%') KEY(0x04, T) PORT_CHAR('T') \
	KEY(0x08, G) PORT_CHAR('G') KEY(0x10, V) PORT_CHAR('V') FREE(0xe0) \
	PORT_START("KEY5") \
	NAMED(0x01, "K5", F5) KEY(0x02, 6) PORT_CHAR('6') PORT_CHAR('&') KEY(0x04, Y) PORT_CHAR('Y') \
	KEY(0x08, H) PORT_CHAR('H') KEY(0x10, B) PORT_CHAR('B') FREE(0xe0) \
	PORT_START("KEY6") \
	NAMED(0x01, "K6", F6) KEY(0x02, 7) PORT_CHAR('7') PORT_CHAR('\'') KEY(0x04, U) PORT_CHAR('U') \
	KEY(0x08, J) PORT_CHAR('J') KEY(0x10, N) PORT_CHAR('N') FREE(0xe0) \
	PORT_START("KEY7") \
	NAMED(0x01, "K7", F7) KEY(0x02, 8) PORT_CHAR('8') PORT_CHAR('(') KEY(0x04, I) PORT_CHAR('I') \
	KEY(0x08, K) PORT_CHAR('K') KEY(0x10, M) PORT_CHAR('M') FREE(0xe0) \
	PORT_START("KEY8") \
	NAMED(0x01, "K8", F8) KEY(0x02, 9) PORT_CHAR('9') PORT_CHAR(')') KEY(0x04, O) PORT_CHAR('O') \
	KEY(0x08, L) PORT_CHAR('L') KEY(0x10, COMMA) PORT_CHAR(',') PORT_CHAR('<') FREE(0xe0) \
	PORT_START("KEY9") \
	NAMED(0x01, "K9", F9) KEY(0x02, 0) PORT_CHAR('0') PORT_CHAR('-') KEY(0x04, P) PORT_CHAR('P') \
	KEY(0x08, COLON) PORT_CHAR(';') PORT_CHAR('+') KEY(0x10, STOP) PORT_CHAR('.') PORT_CHAR('>') FREE(0xe0) \
	PORT_START("KEY10") \
	NAMED(0x01, "K10", F10) KEY(0x02, MINUS) PORT_CHAR('_') PORT_CHAR('=') \
	KEY(0x04, OPENBRACE) PORT_CHAR('@') PORT_CHAR('`') KEY(0x08, QUOTE) PORT_CHAR(':') PORT_CHAR('*') \
	KEY(0x10, SLASH) PORT_CHAR('/') PORT_CHAR('?') FREE(0xe0) \
	PORT_START("KEY11") \
	NAMED(0x01, "K11", F11) KEY(0x02, EQUALS) PORT_CHAR('{') PORT_CHAR('}') \
	KEY(0x04, CLOSEBRACE) PORT_CHAR('\\') PORT_CHAR('^') KEY(0x08, BACKSLASH) PORT_CHAR('[') PORT_CHAR(']') \
	FREE(0xf0) \
	PORT_START("KEY12") \
	NAMED(0x01, "WRK", INSERT) NAMED(0x02, "INS PTL", DEL) NAMED(0x04, "<-", LEFT) NAMED(0x08, "|<-", LALT) \
	FREE(0xf0) \
	PORT_START("KEY13") \
	NAMED(0x01, "C-D", HOME) NAMED(0x02, "DEL", END) NAMED(0x04, "^\\", UP) NAMED(0x08, "END", DOWN) \
	NAMED(0x10, "EOL1", ENTER) PORT_CHAR(13) FREE(0xe0) \
	PORT_START("KEY14") \
	NAMED(0x01, "CLR", PGUP) NAMED(0x02, "RCL", PGDN) NAMED(0x04, "->", RIGHT) NAMED(0x08, "->|", RALT) \
	NAMED(0x10, "EOL2", TAB) PORT_CHAR(9) FREE(0xe0) \
	PORT_START("KEY15") \
	FREE(0x1f) \
	NAMED(0x20, "Shift", LSHIFT) PORT_CODE(KEYCODE(ITEM_ID_RSHIFT)) PORT_CHAR(UCHAR_SHIFT_1) \
	NAMED(0x40, "Stop", LCONTROL) FREE(0x80) \
	PORT_START("RESET") \
	PORT_BIT(0x01, 0x00, KEYBOARD) PORT_NAME("RST") PORT_CODE(KEYCODE(ITEM_ID_BACKSPACE)) \
	PORT_BIT(0xfe, 0x00, UNUSED)

INPUT_PORTS_START(pmd85)
	PMD85_KEYS
	PORT_START("DSW0")
	PORT_CONFNAME(0x01, 0x00, "Basic ROM Module")
	PORT_CONFSETTING(0x00, "Off")
	PORT_CONFSETTING(0x01, "On")
	PORT_CONFNAME(0x02, 0x00, "Tape/V.24")
	PORT_CONFSETTING(0x00, "Tape")
	PORT_CONFSETTING(0x02, "V.24")
INPUT_PORTS_END

INPUT_PORTS_START(alfa)
	PMD85_KEYS
	PORT_START("DSW0")
	PORT_BIT(0x01, 0x00, UNUSED)
	PORT_CONFNAME(0x02, 0x00, "Tape/V.24")
	PORT_CONFSETTING(0x00, "Tape")
	PORT_CONFSETTING(0x02, "V.24")
INPUT_PORTS_END

INPUT_PORTS_START(mato)
	PORT_START("KEY0")
	KEY(0x01, 1) PORT_CHAR('1') KEY(0x02, 2) PORT_CHAR('2') KEY(0x04, 3) PORT_CHAR('3') KEY(0x08, 4) PORT_CHAR('4')
	KEY(0x10, 5) PORT_CHAR('5') KEY(0x20, 6) PORT_CHAR('6') KEY(0x40, 7) PORT_CHAR('7')
	NAMED(0x80, "EOL", ENTER) PORT_CHAR(13)
	PORT_START("KEY1")
	KEY(0x01, Q) PORT_CHAR('Q') KEY(0x02, W) PORT_CHAR('W') KEY(0x04, E) PORT_CHAR('E') KEY(0x08, R) PORT_CHAR('R')
	KEY(0x10, T) PORT_CHAR('T') KEY(0x20, Y) PORT_CHAR('Y') KEY(0x40, U) PORT_CHAR('U')
	NAMED(0x80, "EOL", ENTER)
	PORT_START("KEY2")
	KEY(0x01, A) PORT_CHAR('A') KEY(0x02, S) PORT_CHAR('S') KEY(0x04, D) PORT_CHAR('D') KEY(0x08, F) PORT_CHAR('F')
	KEY(0x10, G) PORT_CHAR('G') KEY(0x20, H) PORT_CHAR('H') KEY(0x40, J) PORT_CHAR('J')
	NAMED(0x80, "EOL", ENTER)
	PORT_START("KEY3")
	KEY(0x01, Z) PORT_CHAR('Z') KEY(0x02, X) PORT_CHAR('X') KEY(0x04, C) PORT_CHAR('C') KEY(0x08, V) PORT_CHAR('V')
	KEY(0x10, B) PORT_CHAR('B') KEY(0x20, N) PORT_CHAR('N') KEY(0x40, M) PORT_CHAR('M')
	NAMED(0x80, "EOL", ENTER)
	PORT_START("KEY4")
	KEY(0x01, MINUS) PORT_CHAR('-') KEY(0x02, 0) PORT_CHAR('0') KEY(0x04, CLOSEBRACE) PORT_CHAR(']')
	KEY(0x08, 8) PORT_CHAR('8') KEY(0x10, COMMA) PORT_CHAR(',') KEY(0x20, K) PORT_CHAR('K') KEY(0x40, I) PORT_CHAR('I')
	NAMED(0x80, "EOL", ENTER)
	PORT_START("KEY5")
	KEY(0x01, P) PORT_CHAR('P') KEY(0x02, SLASH) PORT_CHAR('/') KEY(0x04, COLON) PORT_CHAR(';')
	KEY(0x08, 9) PORT_CHAR('9') KEY(0x10, STOP) PORT_CHAR('.') KEY(0x20, L) PORT_CHAR('L') KEY(0x40, O) PORT_CHAR('O')
	NAMED(0x80, "EOL", ENTER)
	PORT_START("KEY6")
	NAMED(0x01, "Down", DOWN) NAMED(0x02, "Up", UP) KEY(0x04, SPACE) PORT_CHAR(' ') KEY(0x08, OPENBRACE) PORT_CHAR('[')
	NAMED(0x10, "Left", LEFT) NAMED(0x20, "Right", RIGHT) KEY(0x40, QUOTE) PORT_CHAR('\'')
	NAMED(0x80, "EOL", ENTER)
	PORT_START("KEY7")
	FREE(0x7f) NAMED(0x80, "EOL", ENTER)
	PORT_START("KEY8")
	FREE(0x0f) NAMED(0x10, "Stop", LCONTROL)
	NAMED(0x20, "Shift", LSHIFT) PORT_CODE(KEYCODE(ITEM_ID_RSHIFT)) PORT_CHAR(UCHAR_SHIFT_1)
	NAMED(0x40, "Continue", RCONTROL) FREE(0x80)
	PORT_START("RESET")
	PORT_BIT(0x01, 0x00, KEYBOARD) PORT_NAME("RST") PORT_CODE(KEYCODE(ITEM_ID_BACKSPACE))
	PORT_BIT(0xfe, 0x00, UNUSED)
INPUT_PORTS_END
// clang-format on

#undef PMD85_KEYS
#undef KEY
#undef NAMED
#undef FREE

/* ----- configurations ----- */

MCONFIG_START(pmd85_machine_config)
	MCONFIG_CPU_ADD("maincpu", i8080_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pmd85_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, pmd85_io)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60)
	MCONFIG_MACHINE_RESET(pmd85_machine_reset)

	MCONFIG_DEVICE_ADD("ppi8255_0", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(pmd85_ppi0)
	MCONFIG_DEVICE_ADD("ppi8255_1", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(pmd85_ppi1)
	MCONFIG_DEVICE_ADD("ppi8255_2", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(pmd85_ppi2)
	MCONFIG_DEVICE_ADD("ppi8255_3", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(pmd85_ppi3)
	MCONFIG_DEVICE_ADD("pit8253", PIT8253, 0)
	MCONFIG_DEVICE_CONFIG(pmd85_pit)
	MCONFIG_MSM8251_ADD("uart", pmd85_uart)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(0)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(288, 256)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 287, 0, 255)
	MCONFIG_PALETTE_LENGTH(3)
	MCONFIG_PALETTE_INIT(pmd85_palette_init)
	MCONFIG_VIDEO_START(pmd85_video_start)
	MCONFIG_VIDEO_UPDATE(pmd85_video_update)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0)
	MCONFIG_SOUND_CONFIG(pmd85_cassette_tag)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.50)

	MCONFIG_CASSETTE_ADD("cassette", pmd85_cassette_config)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("64K")
MCONFIG_END

MCONFIG_START(pmd852a_machine_config)
	MCONFIG_INCLUDE(pmd85_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pmd852a_mem)
MCONFIG_END

MCONFIG_START(pmd853_machine_config)
	MCONFIG_INCLUDE(pmd85_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pmd853_mem)
MCONFIG_END

MCONFIG_START(alfa_machine_config)
	MCONFIG_INCLUDE(pmd85_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, alfa_mem)
	MCONFIG_DEVICE_MODIFY("ppi8255_2")
	MCONFIG_DEVICE_CONFIG(pmd85_ppi1)
	MCONFIG_DEVICE_REMOVE("ppi8255_3")
MCONFIG_END

MCONFIG_START(mato_machine_config)
	MCONFIG_INCLUDE(pmd85_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, mato_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, mato_io)
	MCONFIG_DEVICE_MODIFY("ppi8255_0")
	MCONFIG_DEVICE_CONFIG(mato_ppi0)
	MCONFIG_DEVICE_REMOVE("ppi8255_1")
	MCONFIG_DEVICE_REMOVE("ppi8255_2")
	MCONFIG_DEVICE_REMOVE("ppi8255_3")
	MCONFIG_DEVICE_REMOVE("uart")
MCONFIG_END

MCONFIG_START(c2717_machine_config)
	MCONFIG_INCLUDE(pmd85_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, mato_mem)
MCONFIG_END

/* ----- ROM sets ----- */

// clang-format off
ROM_START(pmd851)
	ROM_REGION(0x11000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("pmd85-1.bin", 0x10000, 0x1000, CRC(ef50b416) SHA1(afa3ec0d03228adc5287a4cba905ce7ad0497dff))
	ROM_REGION(0x2400, "user1", 0)
	ROM_LOAD_OPTIONAL("pmd85-1.bas", 0x0000, 0x2400, CRC(4fc37d45) SHA1(3bd0f92f37a3f2ee539916dc75508bda37433a72))
ROM_END

ROM_START(pmd852)
	ROM_REGION(0x11000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("pmd85-2.bin", 0x10000, 0x1000, CRC(d4786f63) SHA1(6facdf37bb012714244b012a0c4bd715a956e42b))
	ROM_REGION(0x2400, "user1", 0)
	ROM_LOAD_OPTIONAL("pmd85-2.bas", 0x0000, 0x2400, CRC(fc4a3ebf) SHA1(3bfc0e9a5cd5187da573b5d539d7246358125a88))
ROM_END

ROM_START(pmd852a)
	ROM_REGION(0x11000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("pmd85-2a.bin", 0x10000, 0x1000, CRC(5a9a961b) SHA1(7363341596367d08b9a98767c6585ce18dfd03af))
	ROM_REGION(0x2400, "user1", 0)
	ROM_LOAD_OPTIONAL("pmd85-2a.bas", 0x0000, 0x2400, CRC(6ff379ad) SHA1(edcaf2420cac9771596ead5c86c41116b228eca3))
ROM_END

#define rom_pmd852b rom_pmd852a

ROM_START(pmd853)
	ROM_REGION(0x12000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("pmd85-3.bin", 0x10000, 0x2000, CRC(83e22c47) SHA1(5f131e27ae3ec8907adbe5cd228c67d131066084))
	ROM_REGION(0x2800, "user1", 0)
	ROM_LOAD_OPTIONAL("pmd85-3.bas", 0x0000, 0x2800, CRC(1e30e91d) SHA1(d086040abf4c0a7e5da8cf4db7d1668a1d9309a4))
ROM_END

ROM_START(alfa)
	ROM_REGION(0x13400, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("alfa.bin", 0x10000, 0x1000, CRC(e425eedb) SHA1(db93b5de1e16b5ae71be08feb083a2ac15759495))
	ROM_LOAD("alfa.bas", 0x11000, 0x2400, CRC(9a73bfd2) SHA1(74314d989846f64e715f64deb84cb177fa62f4a9))
ROM_END

ROM_START(mato)
	ROM_REGION(0x14000, "maincpu", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "default", "BASIC")
	ROMX_LOAD("mato.bin", 0x10000, 0x4000, CRC(574110a6) SHA1(4ff2cd4b07a1a700c55f92e5b381c04f758fb461), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "ru", "Russian")
	ROMX_LOAD("mato-ru.rom", 0x10000, 0x4000, CRC(44b68be4) SHA1(0d9ea9a9380e2af011a2f0b64c534dd0eb0a1fac), ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "lan", "BASIC LAN")
	ROMX_LOAD("mato-lan.rom", 0x10000, 0x4000, CRC(422cddde) SHA1(2a3dacf8e3e7637109c9d267f589a00881e9a5f4), ROM_BIOS(3))
	ROM_SYSTEM_BIOS(3, "games", "Games v1")
	ROMX_LOAD("matoh.bin", 0x10000, 0x4000, CRC(ca25880d) SHA1(38ce0b6a26d48a09fdf96863c3eaf3705aca2590), ROM_BIOS(4))
	ROM_SYSTEM_BIOS(4, "gamesen", "Games v2 EN")
	ROMX_LOAD("matogmen.rom", 0x10000, 0x4000, CRC(47e039c8) SHA1(6cc73a6b58921b33691d2751dee28428456eb222), ROM_BIOS(5))
	ROM_SYSTEM_BIOS(5, "gamessk", "Games v2 SK")
	ROMX_LOAD("matogmsk.rom", 0x10000, 0x4000, CRC(d0c9b1e7) SHA1(9e7289d971a957bf161c317e5fa76db3289ee23c), ROM_BIOS(6))
	ROM_SYSTEM_BIOS(6, "games3", "Games v3")
	ROMX_LOAD("matogm3.rom", 0x10000, 0x4000, CRC(9352f2c1) SHA1(b3e45c56d2800c69a0bb02febda6fa715f1afbc3), ROM_BIOS(7))
ROM_END

ROM_START(c2717)
	ROM_REGION(0x14000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("c2717.rom", 0x10000, 0x4000, CRC(da1703b1) SHA1(9fb93e6cae8b551064c7175bf3b4e3113429ce73))
ROM_END

ROM_START(c2717pmd)
	ROM_REGION(0x14000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("c2717-pmd32.rom", 0x10000, 0x4000, CRC(cbdd323c) SHA1(ee9fea11be8bd4f945c583b0ae5684269906d0ce))
ROM_END
// clang-format on

#define PMD85_DRIVER(name, parent, desc, year, maker, config, ports, init, flags)                                \
	extern const game_driver driver_##name;                                                                     \
	const game_driver driver_##name = { "src/drux/drivers/pmd85.cpp", parent, #name, desc, year, maker, config, \
		                                INPUT_PORTS_NAME(ports), init, ROM_NAME(name), nullptr, flags };

PMD85_DRIVER(pmd851, "0", "PMD-85.1", "1985", "Tesla", pmd85_machine_config, pmd85, pmd851_driver_init, 0)
PMD85_DRIVER(pmd852, "pmd851", "PMD-85.2", "1985", "Tesla", pmd85_machine_config, pmd85, pmd851_driver_init, 0)
PMD85_DRIVER(pmd852a, "pmd851", "PMD-85.2A", "1985", "Tesla", pmd852a_machine_config, pmd85, pmd852a_driver_init, 0)
PMD85_DRIVER(pmd852b, "pmd851", "PMD-85.2B", "1985", "Tesla", pmd852a_machine_config, pmd85, pmd852a_driver_init, 0)
PMD85_DRIVER(pmd853, "pmd851", "PMD-85.3", "1988", "Tesla", pmd853_machine_config, pmd85, pmd853_driver_init, 0)
PMD85_DRIVER(alfa, "pmd851", "Alfa", "1986", "Didaktik", alfa_machine_config, alfa, alfa_driver_init, 0)
PMD85_DRIVER(mato, "pmd851", "Mato", "1985", "Statny", mato_machine_config, mato, mato_driver_init, 0)
PMD85_DRIVER(c2717, "pmd851", "Consul 2717", "1989", "Zbrojovka Brno", c2717_machine_config, pmd85, c2717_driver_init, 0)
PMD85_DRIVER(c2717pmd, "pmd851", "Consul 2717 (with PMD-32)", "1989", "Zbrojovka Brno", c2717_machine_config, pmd85,
             c2717_driver_init, GAME_NOT_WORKING)
