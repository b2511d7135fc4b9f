// pecom.cpp - the Pecom 64: a CDP1802 with 32 KB of RAM and 32 KB of ROM,
// a CDP1869 for its picture and tone reading page and character memory of
// the driver's (video/pecom.cpp), and a keyboard read through port 3 by the
// row that R(X) selects (machine/pecom.cpp).
//
// Its files:
//   tests  tests/drux/drivers/test_pecom.cpp, tests/support/dgbrom.h
//   bench  bench/hobby_dgb.h
#include "drux/drivers/pecom.h"

#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "emu/cpu/cdp1802/cdp1802.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/cdp1869.h"
#include "emu/sound/wave.h"
#include "emu/video.h"

namespace {

// A third of the dot clock: 5626000 / 3 is 1875333.33, and the fraction is dropped. The CDP1802
// takes 8 clocks a machine cycle, so one cycle lasts 24 dots and a line of 360 dots lasts 15
// cycles. Code timed against the picture depends on this ratio, so the two constants should change
// together. The dropped third of a hertz is far too small to matter within a frame.
constexpr uint32_t PECOM_CPU_CLOCK = 1875333;
// Drives both the picture and the tone. The refresh period is one dot time multiplied by 360 * 312
// = 112320 dots, about 19.96 ms, and the "cdp1869" sound device is given the same clock, so a
// change here moves the frame rate and the pitch at once. In the period the division is done
// first, which keeps the product within 64 bits and loses less than an attosecond a dot. The
// blanking time is written out as a number and does not follow: it is the 18 lines outside the 294
// visible ones, at 63.99 us each.
constexpr uint32_t PECOM_DOT_CLOCK = 5626000;

// The tape starts stopped, with the motor and the speaker enabled, so nothing moves until the deck
// is set to play. The cast is needed because joining enumerators with | gives an integer, which
// C++ does not turn back into the enum by itself. The device made from this record has the tag
// "cassette", and the "wave" sound is configured with that same string; the tag must be changed in
// both places, or the tape's sound loses its source. The accepted image formats are the default
// list.
const cassette_config pecom_cassette_config = {
	cassette_default_formats, nullptr,
	cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_ENABLED | CASSETTE_SPEAKER_ENABLED)
};

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(pecom64_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x4000, 0x7fff) AM_READWRITE_BANK("bank2")
	AM_RANGE(0x8000, 0xbfff) AM_ROM
	AM_RANGE(0xc000, 0xf3ff) AM_ROM
	AM_RANGE(0xf000, 0xf7ff) AM_READWRITE_BANK("bank3")
	AM_RANGE(0xf800, 0xffff) AM_READWRITE_BANK("bank4")
ADDRESS_MAP_END

static ADDRESS_MAP_START(pecom64_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x01, 0x01) AM_WRITE(pecom_bank_w)
	AM_RANGE(0x03, 0x03) AM_READ(pecom_keyboard_r) AM_DEVWRITE("cdp1869", cdp1869_out3_w)
	AM_RANGE(0x04, 0x04) AM_DEVWRITE("cdp1869", cdp1869_out4_w)
	AM_RANGE(0x05, 0x05) AM_DEVWRITE("cdp1869", cdp1869_out5_w)
	AM_RANGE(0x06, 0x06) AM_DEVWRITE("cdp1869", cdp1869_out6_w)
	AM_RANGE(0x07, 0x07) AM_DEVWRITE("cdp1869", cdp1869_out7_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports: two keys a line, active high ----- */

#define PKEY(mask, name, item) PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define PLINE(n) PORT_START("LINE" #n)

// clang-format off
INPUT_PORTS_START(pecom)
	PLINE(0)  PKEY(0x01, "Return", ENTER) PORT_CODE(KEYCODE(ITEM_ID_COLON)) PORT_CHAR(13)
	          PKEY(0x02, "Line Feed", SLASH) PORT_CHAR(10)
	PLINE(1)  PKEY(0x01, "Esc", OPENBRACE) PORT_CODE(KEYCODE(ITEM_ID_ESC)) PORT_CHAR(27)
	          PORT_BIT(0x02, 0, UNUSED)
	PLINE(2)  PKEY(0x01, "0", 0) PORT_CHAR('0') PKEY(0x02, "1 !", 1) PORT_CHAR('1') PORT_CHAR('!')
	PLINE(3)  PKEY(0x01, "2 \"", 2) PORT_CHAR('2') PORT_CHAR('"') PKEY(0x02, "3 #", 3) PORT_CHAR('3') PORT_CHAR('#')
	PLINE(4)  PKEY(0x01, "4 $", 4) PORT_CHAR('4') PORT_CHAR('$') PKEY(0x02, "5 %", 5) PORT_CHAR('5') PORT_CHAR('%')
	PLINE(5)  PKEY(0x01, "6 &", 6) PORT_CHAR('6') PORT_CHAR('&') PKEY(0x02, "7 '", 7) PORT_CHAR('7') PORT_CHAR('\'')
	PLINE(6)  PKEY(0x01, "8 (", 8) PORT_CHAR('8') PORT_CHAR('(') PKEY(0x02, "9 )", 9) PORT_CHAR('9') PORT_CHAR(')')
	PLINE(7)  PKEY(0x01, ": *", COMMA) PORT_CHAR(':') PORT_CHAR('*') PKEY(0x02, "; +", RALT) PORT_CHAR(';') PORT_CHAR('+')
	PLINE(8)  PKEY(0x01, ", <", TILDE) PORT_CHAR(',') PORT_CHAR('<') PKEY(0x02, "= -", RCONTROL) PORT_CHAR('=') PORT_CHAR('-')
	PLINE(9)  PKEY(0x01, ". >", LALT) PORT_CHAR('.') PORT_CHAR('>') PKEY(0x02, "/ ?", STOP) PORT_CHAR('/') PORT_CHAR('?')
	PLINE(10) PKEY(0x01, "Space", SPACE) PORT_CHAR(' ') PKEY(0x02, "A a", A) PORT_CHAR('A') PORT_CHAR('a')
	PLINE(11) PKEY(0x01, "B b", B) PORT_CHAR('B') PORT_CHAR('b') PKEY(0x02, "C c", C) PORT_CHAR('C') PORT_CHAR('c')
	PLINE(12) PKEY(0x01, "D d", D) PORT_CHAR('D') PORT_CHAR('d') PKEY(0x02, "E e", E) PORT_CHAR('E') PORT_CHAR('e')
	PLINE(13) PKEY(0x01, "F f", F) PORT_CHAR('F') PORT_CHAR('f') PKEY(0x02, "G g", G) PORT_CHAR('G') PORT_CHAR('g')
	PLINE(14) PKEY(0x01, "H h", H) PORT_CHAR('H') PORT_CHAR('h') PKEY(0x02, "I i", I) PORT_CHAR('I') PORT_CHAR('i')
	PLINE(15) PKEY(0x01, "J j", J) PORT_CHAR('J') PORT_CHAR('j') PKEY(0x02, "K k", K) PORT_CHAR('K') PORT_CHAR('k')
	PLINE(16) PKEY(0x01, "L l", L) PORT_CHAR('L') PORT_CHAR('l') PKEY(0x02, "M m", M) PORT_CHAR('M') PORT_CHAR('m')
	PLINE(17) PKEY(0x01, "N n", N) PORT_CHAR('N') PORT_CHAR('n') PKEY(0x02, "O o", O) PORT_CHAR('O') PORT_CHAR('o')
	PLINE(18) PKEY(0x01, "P p", P) PORT_CHAR('P') PORT_CHAR('p') PKEY(0x02, "Q q", Q) PORT_CHAR('Q') PORT_CHAR('q')
	PLINE(19) PKEY(0x01, "R r", R) PORT_CHAR('R') PORT_CHAR('r') PKEY(0x02, "S s", S) PORT_CHAR('S') PORT_CHAR('s')
	PLINE(20) PKEY(0x01, "T t", T) PORT_CHAR('T') PORT_CHAR('t') PKEY(0x02, "U u", U) PORT_CHAR('U') PORT_CHAR('u')
	PLINE(21) PKEY(0x01, "V v", V) PORT_CHAR('V') PORT_CHAR('v') PKEY(0x02, "W w", W) PORT_CHAR('W') PORT_CHAR('w')
	PLINE(22) PKEY(0x01, "X x", X) PORT_CHAR('X') PORT_CHAR('x') PKEY(0x02, "Y y", Y) PORT_CHAR('Y') PORT_CHAR('y')
	PLINE(23) PKEY(0x01, "Z z", Z) PORT_CHAR('Z') PORT_CHAR('z') PKEY(0x02, "Sh", DOWN)
	PLINE(24) PKEY(0x01, "Dj", LEFT) PKEY(0x02, "Cj", RIGHT)
	PLINE(25) PKEY(0x01, "Ch", UP) PKEY(0x02, "Del", TAB) PORT_CODE(KEYCODE(ITEM_ID_DEL))
	PORT_START("CNT")
	PKEY(0x01, "Ctrl", LSHIFT) PORT_CHAR(UCHAR_SHIFT_2)
	PKEY(0x02, "Shift", LCONTROL) PORT_CHAR(UCHAR_SHIFT_1)
	PKEY(0x04, "Caps", CAPSLOCK)
	PKEY(0x08, "Break", MINUS)
INPUT_PORTS_END
// clang-format on

#undef PKEY
#undef PLINE

/* ----- machine configuration ----- */

// 360 dot clocks a line, 312 lines: 50.089 Hz, the last 1151.8 us blank.
MCONFIG_START(pecom64_config)
	MCONFIG_DRIVER_DATA(pecom_state::alloc)
	MCONFIG_CPU_ADD("maincpu", cdp1802_get_info, PECOM_CPU_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pecom64_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, pecom64_io)
	MCONFIG_DEVICE_CONFIG(pecom64_cdp1802_config)
	MCONFIG_MACHINE_START(pecom_machine_start)
	MCONFIG_MACHINE_RESET(pecom_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_PERIOD((ATTOSECONDS_PER_SECOND / PECOM_DOT_CLOCK) * 360 * 312)
	MCONFIG_SCREEN_VBLANK_TIME(11518 * (ATTOSECONDS_PER_SECOND / 10000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(360, 312)
	MCONFIG_SCREEN_VISIBLE_AREA(30, 323, 10, 303)
	MCONFIG_PALETTE_LENGTH(72)
	MCONFIG_PALETTE_INIT(cdp1869_palette_init)
	MCONFIG_VIDEO_START(pecom_video_start)
	MCONFIG_VIDEO_UPDATE(pecom_video_update)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("cdp1869", SOUND_CDP1869, PECOM_DOT_CLOCK)
	MCONFIG_SOUND_CONFIG(pecom64_cdp1869_intf)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0)
	MCONFIG_SOUND_CONFIG("cassette")
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)

	MCONFIG_CASSETTE_ADD("cassette", pecom_cassette_config)
	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("32K")
	MCONFIG_RAM_DEFAULT_VALUE(0x00)
MCONFIG_END

/* ----- ROM set ----- */

// No SHA-1 of these dumps is known here: the CRCs alone are checked.
ROM_START(pecom64)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_DEFAULT_BIOS("ver4")
	ROM_SYSTEM_BIOS(0, "ver4", "version 4")
	ROMX_LOAD("pecom64-1.bin", 0x8000, 0x4000, CRC(9a433b47), ROM_BIOS(1))
	ROMX_LOAD("pecom64-2.bin", 0xc000, 0x4000, CRC(2116cadc), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "ver1", "version 1")
	ROMX_LOAD("170887-rom1.bin", 0x8000, 0x4000, CRC(43710fb4), ROM_BIOS(2))
	ROMX_LOAD("170887-rom2.bin", 0xc000, 0x4000, CRC(d0d34f08), ROM_BIOS(2))
ROM_END

/* ----- system driver ----- */

extern const game_driver driver_pecom64;
// The parent is "0", so this is a system of its own, and the closing 0 sets no flags such as not
// working or no sound. The port list is named pecom but the ROM set pecom64, so the two name
// macros differ on purpose. The set holds two firmware versions that load at the same addresses,
// 0x8000 and 0xc000; ROM_BIOS counts from 1 while ROM_SYSTEM_BIOS counts from 0, so ROM_BIOS(1)
// belongs to entry 0, "ver4", the default. A third version would take entry 2 and ROM_BIOS(3). The
// extern declaration gives the const record external linkage.
const game_driver driver_pecom64 = { "src/drux/drivers/pecom.cpp", "0", "pecom64", "Pecom 64", "1987", "Ei Nis",
	                                 pecom64_config, INPUT_PORTS_NAME(pecom), nullptr, ROM_NAME(pecom64), nullptr, 0 };
