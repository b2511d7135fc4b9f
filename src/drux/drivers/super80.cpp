// super80.cpp - the Super-80 family: the monochrome boards (V1.2, V2.2, El
// Graphix 4), the colour 8R0 and the two VDUEB boards with their MC6845:
// address maps, keyboard and configuration ports, machine configurations,
// ROM sets and records. The ports and timers are machine/super80.cpp, the
// screens video/super80.cpp.
#include "drux/drivers/super80.h"
#include "drux/devices/cartslot.h"
#include "drux/devices/cassette.h"
#include "drux/devices/z80bin.h"
#include "drux/machine/ctronics.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpu/z80/z80daisy.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine/z80pio.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/speaker.h"
#include "emu/sound/wave.h"
#include "emu/video.h"
#include "emu/video/generic.h"
#include "emu/video/mc6845.h"
#include "lib/util/palette.h"

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(super80_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x4000, 0xbfff) AM_RAM
	AM_RANGE(0xc000, 0xefff) AM_ROM
	AM_RANGE(0xf000, 0xffff) AM_READ(super80_read_ff) AM_WRITENOP
ADDRESS_MAP_END

static ADDRESS_MAP_START(super80m_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x4000, 0xbfff) AM_RAM
	AM_RANGE(0xc000, 0xefff) AM_ROM
	AM_RANGE(0xf000, 0xffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(super80v_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x4000, 0xbfff) AM_RAM
	AM_RANGE(0xc000, 0xefff) AM_ROM
	AM_RANGE(0xf000, 0xf7ff) AM_READWRITE(super80v_low_r, super80v_low_w)
	AM_RANGE(0xf800, 0xffff) AM_READWRITE(super80v_high_r, super80v_high_w)
ADDRESS_MAP_END

#define SUPER80_IO_COMMON(f0_w) \
	AM_RANGE(0xdc, 0xdc) AM_READWRITE(super80_dc_r, super80_dc_w) \
	AM_RANGE(0xe0, 0xe0) AM_MIRROR(0x14) AM_WRITE(f0_w) \
	AM_RANGE(0xe2, 0xe2) AM_MIRROR(0x14) AM_READ(super80_f2_r) \
	AM_RANGE(0xf8, 0xff) AM_DEVREADWRITE("z80pio", z80pio_ba_cd_r, z80pio_ba_cd_w)

static ADDRESS_MAP_START(super80_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
	SUPER80_IO_COMMON(super80_f0_w)
	AM_RANGE(0xe1, 0xe1) AM_MIRROR(0x14) AM_WRITE(super80_f1_w)
ADDRESS_MAP_END

#define SUPER80_VDUEB_IO(name, f0_w) \
	static ADDRESS_MAP_START(name, ADDRESS_SPACE_IO, 8) \
		AM_GLOBALMASK(0xff) \
		AM_UNMAP_HIGH \
		AM_RANGE(0x10, 0x10) AM_WRITE(super80v_10_w) \
		AM_RANGE(0x11, 0x11) AM_DEVREAD("crtc", mc6845_register_r) AM_WRITE(super80v_11_w) \
		SUPER80_IO_COMMON(f0_w) \
	ADDRESS_MAP_END

SUPER80_VDUEB_IO(super80v_io, super80_f0_w)
SUPER80_VDUEB_IO(super80r_io, super80r_f0_w)
// clang-format on

#undef SUPER80_IO_COMMON
#undef SUPER80_VDUEB_IO

/* ----- input ports: keys active low ----- */

#define SKEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define SKEYC(mask, name, item, ch) SKEY(mask, name, item) PORT_CHAR(ch)
#define SKEYC2(mask, name, item, ch, shifted) SKEYC(mask, name, item, ch) PORT_CHAR(shifted)

// clang-format off
INPUT_PORTS_START(super80_keys)
	PORT_START("DSW")
	PORT_BIT(0x0f, 0x0f, UNUSED)
	PORT_DIPNAME(0x10, 0x00, "Switch A") PORT_DIPLOCATION("SW1:1")
	PORT_DIPSETTING(0x10, DEF_STR(Off))
	PORT_DIPSETTING(0x00, DEF_STR(On))
	PORT_DIPNAME(0x20, 0x20, "Switch B") PORT_DIPLOCATION("SW1:2")
	PORT_DIPSETTING(0x20, DEF_STR(Off))
	PORT_DIPSETTING(0x00, DEF_STR(On))
	PORT_DIPNAME(0x40, 0x40, "Switch C") PORT_DIPLOCATION("SW1:3")
	PORT_DIPSETTING(0x40, DEF_STR(Off))
	PORT_DIPSETTING(0x00, DEF_STR(On))
	PORT_DIPNAME(0x80, 0x00, "Switch D") PORT_DIPLOCATION("SW1:4")
	PORT_DIPSETTING(0x80, DEF_STR(Off))
	PORT_DIPSETTING(0x00, DEF_STR(On))

	PORT_START("LINE0")
	SKEYC2(0x01, "@ `", TILDE, '@', '`') SKEYC(0x02, "H", H, 'H') SKEYC(0x04, "P", P, 'P') SKEYC(0x08, "X", X, 'X')
	SKEYC2(0x10, "1 !", 1, '1', '!') SKEYC2(0x20, "9 )", 9, '9', ')') SKEYC(0x40, "Space", SPACE, ' ')
	SKEY(0x80, "REPT", LALT)
	PORT_START("LINE1")
	SKEYC(0x01, "A", A, 'A') SKEYC(0x02, "I", I, 'I') SKEYC(0x04, "Q", Q, 'Q') SKEYC(0x08, "Y", Y, 'Y')
	SKEYC2(0x10, "2 \"", 2, '2', '"') SKEYC2(0x20, ": *", QUOTE, ':', '*') SKEYC(0x40, "Backspace", BACKSPACE, 8)
	SKEY(0x80, "Shift", LSHIFT) PORT_CODE(KEYCODE(ITEM_ID_RSHIFT))
	PORT_START("LINE2")
	SKEYC(0x01, "B", B, 'B') SKEYC(0x02, "J", J, 'J') SKEYC(0x04, "R", R, 'R') SKEYC(0x08, "Z", Z, 'Z')
	SKEYC2(0x10, "3 #", 3, '3', '#') SKEYC2(0x20, "; +", COLON, ';', '+') SKEYC(0x40, "TAB", TAB, 9)
	SKEY(0x80, "(Fire)", INSERT)
	PORT_START("LINE3")
	SKEYC(0x01, "C", C, 'C') SKEYC(0x02, "K", K, 'K') SKEYC(0x04, "S", S, 'S') SKEYC2(0x08, "[ {", OPENBRACE, '[', '{')
	SKEYC2(0x10, "4 $", 4, '4', '$') SKEYC2(0x20, ", <", COMMA, ',', '<') SKEYC(0x40, "LINEFEED", ENTER_PAD, 10)
	SKEY(0x80, "CTRL", LCONTROL) PORT_CODE(KEYCODE(ITEM_ID_RCONTROL))
	PORT_START("LINE4")
	SKEYC(0x01, "D", D, 'D') SKEYC(0x02, "L", L, 'L') SKEYC(0x04, "T", T, 'T') SKEYC2(0x08, "\\ |", BACKSLASH, '\\', '|')
	SKEYC2(0x10, "5 %", 5, '5', '%') SKEY(0x20, "BRK", NUMLOCK) SKEYC(0x40, "RETURN", ENTER, 13)
	SKEY(0x80, "(Right)", RIGHT)
	PORT_START("LINE5")
	SKEYC(0x01, "E", E, 'E') SKEYC(0x02, "M", M, 'M') SKEYC(0x04, "U", U, 'U') SKEYC2(0x08, "] }", CLOSEBRACE, ']', '}')
	SKEYC2(0x10, "6 &", 6, '6', '&') SKEYC2(0x20, ". >", STOP, '.', '>') SKEYC(0x40, "ESC", ESC, 27)
	SKEY(0x80, "(Left)", LEFT)
	PORT_START("LINE6")
	SKEYC(0x01, "F", F, 'F') SKEYC(0x02, "N", N, 'N') SKEYC(0x04, "V", V, 'V') SKEYC2(0x08, "^ ~", EQUALS, '^', '~')
	SKEYC2(0x10, "7 '", 7, '7', '\'') SKEYC2(0x20, "/ ?", SLASH, '/', '?') SKEYC(0x40, "DEL", DEL, 127)
	SKEY(0x80, "(Down)", DOWN)
	PORT_START("LINE7")
	SKEYC(0x01, "G", G, 'G') SKEYC(0x02, "O", O, 'O') SKEYC(0x04, "W", W, 'W') SKEYC2(0x08, "- =", MINUS, '-', '=')
	SKEYC2(0x10, "8 (", 8, '8', '(') SKEYC(0x20, "0", 0, '0') SKEY(0x40, "LOCK", CAPSLOCK)
	SKEY(0x80, "(Up)", UP)
INPUT_PORTS_END

#define SUPER80_CONFIG_COMMON \
	PORT_CONFNAME(0x01, 0x01, "Autorun on Quickload") \
	PORT_CONFSETTING(0x00, DEF_STR(No)) \
	PORT_CONFSETTING(0x01, DEF_STR(Yes))

#define SUPER80_CONFIG_FIRST_BOARDS \
	SUPER80_CONFIG_COMMON \
	PORT_CONFNAME(0x02, 0x02, "2 MHz always") \
	PORT_CONFSETTING(0x02, DEF_STR(No)) \
	PORT_CONFSETTING(0x00, DEF_STR(Yes)) \
	PORT_CONFNAME(0x04, 0x04, "Screen on always") \
	PORT_CONFSETTING(0x04, DEF_STR(No)) \
	PORT_CONFSETTING(0x00, DEF_STR(Yes)) \
	PORT_CONFNAME(0x08, 0x08, "Cassette Speaker") \
	PORT_CONFSETTING(0x08, DEF_STR(On)) \
	PORT_CONFSETTING(0x00, DEF_STR(Off))

#define SUPER80_CONFIG_VDUEB \
	SUPER80_CONFIG_COMMON \
	PORT_BIT(0x16, 0x16, UNUSED) \
	PORT_CONFNAME(0x08, 0x08, "Cassette Speaker") \
	PORT_CONFSETTING(0x08, DEF_STR(On)) \
	PORT_CONFSETTING(0x00, DEF_STR(Off))

INPUT_PORTS_START(super80)
	PORT_INCLUDE(super80_keys)
	PORT_START("CONFIG")
	SUPER80_CONFIG_FIRST_BOARDS
INPUT_PORTS_END

INPUT_PORTS_START(super80m)
	PORT_INCLUDE(super80_keys)
	PORT_START("CONFIG")
	SUPER80_CONFIG_FIRST_BOARDS
	PORT_CONFNAME(0x10, 0x10, "Swap CharGens")
	PORT_CONFSETTING(0x10, DEF_STR(No))
	PORT_CONFSETTING(0x00, DEF_STR(Yes))
	PORT_CONFNAME(0x60, 0x40, "Colour")
	PORT_CONFSETTING(0x60, "MonoChrome")
	PORT_CONFSETTING(0x40, "Green")
	PORT_CONFSETTING(0x00, "Composite")
	PORT_CONFSETTING(0x20, "RGB")
INPUT_PORTS_END

INPUT_PORTS_START(super80r)
	PORT_INCLUDE(super80_keys)
	PORT_START("CONFIG")
	SUPER80_CONFIG_VDUEB
	PORT_CONFNAME(0x60, 0x40, "Colour")
	PORT_CONFSETTING(0x60, "MonoChrome")
	PORT_CONFSETTING(0x40, "Green")
INPUT_PORTS_END

INPUT_PORTS_START(super80v)
	PORT_INCLUDE(super80_keys)
	PORT_START("CONFIG")
	SUPER80_CONFIG_VDUEB
	PORT_CONFNAME(0x60, 0x40, "Colour")
	PORT_CONFSETTING(0x60, "MonoChrome")
	PORT_CONFSETTING(0x40, "Green")
	PORT_CONFSETTING(0x00, "Composite")
	PORT_CONFSETTING(0x20, "RGB")
INPUT_PORTS_END
// clang-format on

#undef SKEY
#undef SKEYC
#undef SKEYC2
#undef SUPER80_CONFIG_COMMON
#undef SUPER80_CONFIG_FIRST_BOARDS
#undef SUPER80_CONFIG_VDUEB

/* ----- layout ----- */

static const char super80_layout[] =
	"<?xml version=\"1.0\"?>\n"
	"<voxalayout version=\"2\">\n"
	"\t<element name=\"cass_led\" defstate=\"0\">\n"
	"\t\t<disk state=\"1\"><color red=\"1.0\" green=\"0\" blue=\"0\" /></disk>\n"
	"\t\t<disk state=\"0\"><color red=\"0.2\" green=\"0\" blue=\"0\" /></disk>\n"
	"\t</element>\n"
	"\t<view name=\"Cassette LED\">\n"
	"\t\t<screen index=\"0\"><bounds left=\"0\" top=\"0\" right=\"1400\" bottom=\"1050\" /></screen>\n"
	"\t\t<bezel name=\"cass_led\" element=\"cass_led\"><bounds left=\"0\" top=\"1020\" right=\"20\" bottom=\"1045\" /></bezel>\n"
	"\t</view>\n"
	"</voxalayout>\n";

/* ----- machine configurations ----- */

static const z80_daisy_config super80_daisy_chain[] = { "z80pio", nullptr };

// Shared by all the Super-80 models, because super80_machine_config adds the cassette and the
// other configurations include it directly or through super80v_machine_config. The fields are
// positional: the accepted formats, then a null where no options for new tapes are given, then the
// power-on state. That state combines three separate settings: no tape transport running, motor
// off, speaker on. A machine therefore starts with the tape still even when an image is mounted,
// and the motor has to be enabled before it moves. OR-ing the flags gives a plain integer, so the
// cast turns the result back into the type the field needs.
static const cassette_config super80_cassette_config = {
	cassette_default_formats, nullptr,
	cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_DISABLED | CASSETTE_SPEAKER_ENABLED)
};

// Tag of the cassette the "wave" sound device listens to, handed over through
// MCONFIG_SOUND_CONFIG. It is a named static array so that the configuration can keep referring to
// it for as long as the machine exists. The text must stay equal to the tag given to
// MCONFIG_CASSETTE_ADD in super80_machine_config: the two are matched only by their characters, so
// the compiler does not notice if one of them is renamed alone.
static const char super80_cassette_tag[] = "cassette";

// Used by the VDUEB models only. The CRTC draws on "screen" with characters 7 pixels wide, so the
// 560 visible pixels of super80v_machine_config hold 560 / 7 = 80 columns, and the 1714285 Hz
// character clock times 7 gives a pixel clock of about 12 MHz. Just the row callback is set. With
// no begin-update callback there is nothing useful in the row's param, which is why the cursor and
// config values a row needs travel in super80_state instead. The output-line callbacks are null,
// so the CRTC's sync signals drive nothing; the CPU's vblank interrupt comes from the screen.
// Fields are positional.
static const mc6845_interface super80v_crtc_interface = {
	"screen", 7, nullptr, super80v_update_row, nullptr, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, nullptr
};

// 6 MHz pixel clock: 384 pixels a line, 240 lines.
#define SUPER80_FRAME_ATTOSECONDS (attoseconds_t(ATTOSECONDS_PER_SECOND / 6000000) * 384 * 240)

// Base of the whole family: a change here reaches every model unless its own configuration
// overrides it after the include. The tags "maincpu" and "screen" are reopened by later
// MCONFIG_DEVICE_MODIFY entries, and "z80pio" is also named by the daisy chain and the I/O maps,
// so rename them together. Timing: 384 * 240 = 92160 pixels at 6 MHz make a 15.36 ms frame, about
// 65.1 Hz or 30720 CPU cycles at 2 MHz. Vertical blank takes 80 lines, 5.12 ms, leaving 240 - 80 =
// 160 lines, which is the visible area 0 to 159.
MCONFIG_START(super80_machine_config)
	MCONFIG_DRIVER_DATA(super80_state::alloc)

	MCONFIG_CPU_ADD("maincpu", z80_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, super80_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, super80_io)
	MCONFIG_DEVICE_CONFIG(super80_daisy_chain)
	MCONFIG_CPU_VBLANK_INT("screen", super80_vblank)

	MCONFIG_MACHINE_RESET(machine_reset_super80)

	MCONFIG_DEVICE_ADD("z80pio", Z80PIO, 2000000)
	MCONFIG_DEVICE_CONFIG(super80_z80pio_intf)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_PERIOD(SUPER80_FRAME_ATTOSECONDS)
	MCONFIG_SCREEN_VBLANK_TIME(attoseconds_t(ATTOSECONDS_PER_SECOND / 6000000) * 384 * 80)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(384, 240)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 255, 0, 159)
	MCONFIG_GFXDECODE(super80_gfxdecode)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
	MCONFIG_VIDEO_START(video_start_super80)
	MCONFIG_VIDEO_UPDATE(video_update_super80)
	MCONFIG_DEFAULT_LAYOUT(super80_layout)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0)
	MCONFIG_SOUND_CONFIG(super80_cassette_tag)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)
	MCONFIG_SOUND_ADD("speaker", SOUND_SPEAKER, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.50)

	MCONFIG_CENTRONICS_ADD("centronics")
	MCONFIG_Z80BIN_QUICKLOAD_ADD("quickload", nullptr, 1)
	MCONFIG_CASSETTE_ADD("cassette", super80_cassette_config)
	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("rom")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_LOAD(super80_cart_load)
MCONFIG_END

MCONFIG_START(super80d_machine_config)
	MCONFIG_INCLUDE(super80_machine_config)
	MCONFIG_GFXDECODE(super80d_gfxdecode)
	MCONFIG_VIDEO_UPDATE(video_update_super80d)
MCONFIG_END

MCONFIG_START(super80e_machine_config)
	MCONFIG_INCLUDE(super80_machine_config)
	MCONFIG_GFXDECODE(super80e_gfxdecode)
	MCONFIG_VIDEO_UPDATE(video_update_super80e)
MCONFIG_END

MCONFIG_START(super80m_machine_config)
	MCONFIG_INCLUDE(super80_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, super80m_map)
	MCONFIG_GFXDECODE(super80m_gfxdecode)
	MCONFIG_PALETTE_LENGTH(16)
	MCONFIG_PALETTE_INIT(palette_init_super80m)
	MCONFIG_VIDEO_EOF(video_eof_super80m)
	MCONFIG_VIDEO_UPDATE(video_update_super80m)
MCONFIG_END

MCONFIG_START(super80v_machine_config)
	MCONFIG_INCLUDE(super80_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, super80v_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, super80v_io)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_SIZE(560, 300)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 559, 0, 299)
	MCONFIG_GFXDECODE(super80v_gfxdecode)
	MCONFIG_PALETTE_LENGTH(16)
	MCONFIG_PALETTE_INIT(palette_init_super80m)
	MCONFIG_VIDEO_START(video_start_super80v)
	MCONFIG_VIDEO_EOF(video_eof_super80m)
	MCONFIG_VIDEO_UPDATE(video_update_super80v)
	MCONFIG_DEVICE_ADD("crtc", MC6845, 1714285)
	MCONFIG_DEVICE_CONFIG(super80v_crtc_interface)
MCONFIG_END

MCONFIG_START(super80r_machine_config)
	MCONFIG_INCLUDE(super80v_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, super80r_io)
MCONFIG_END

/* ----- ROM sets ----- */

#define SUPER80_U33_U42 \
	ROM_LOAD("super80.u33", 0xd000, 0x1000, CRC(cf8020a8)) \
	ROM_LOAD("super80.u42", 0xe000, 0x1000, CRC(a1c6cb75))

ROM_START(super80)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("super80.u26", 0xc000, 0x1000, CRC(6a6a9664))
	SUPER80_U33_U42
	ROM_FILL(0xf000, 0x1000, 0xff)
	ROM_REGION(0x0400, "gfx1", 0)
	ROM_LOAD("super80.u27", 0x0000, 0x0400, CRC(d1e4b3c6))
ROM_END

ROM_START(super80d)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_SYSTEM_BIOS(0, "super80d", "V2.2")
	ROMX_LOAD("super80d.u26", 0xc000, 0x1000, CRC(cebd2613), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "super80f", "MDS (original)")
	ROMX_LOAD("super80f.u26", 0xc000, 0x1000, CRC(d39775f0), ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "super80g", "MDS (upgraded)")
	ROMX_LOAD("super80g.u26", 0xc000, 0x1000, CRC(7386f507), ROM_BIOS(3))
	SUPER80_U33_U42
	ROM_FILL(0xf000, 0x1000, 0xff)
	ROM_REGION(0x0800, "gfx1", 0)
	ROM_LOAD("super80d.u27", 0x0000, 0x0800, CRC(cb4c81e2))
ROM_END

ROM_START(super80e)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("super80e.u26", 0xc000, 0x1000, CRC(bdc668f8))
	SUPER80_U33_U42
	ROM_FILL(0xf000, 0x1000, 0xff)
	ROM_REGION(0x1000, "gfx1", 0)
	ROM_LOAD("super80e.u27", 0x0000, 0x1000, CRC(ebe763a7))
ROM_END

ROM_START(super80m)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("s80-8r0.u26", 0xc000, 0x1000, CRC(48d410d8))
	ROM_LOAD("s80-8r0.u33", 0xd000, 0x1000, CRC(9765793e))
	ROM_LOAD("s80-8r0.u42", 0xe000, 0x1000, CRC(5f65d94b))
	ROM_REGION(0x1800, "gfx1", 0)
	ROM_LOAD("super80e.u27", 0x0000, 0x1000, CRC(ebe763a7))
	ROM_LOAD("super80d.u27", 0x1000, 0x0800, CRC(cb4c81e2))
ROM_END

ROM_START(super80r)
	ROM_REGION(0x20000, "maincpu", 0)
	ROM_SYSTEM_BIOS(0, "super80r", "MCE (original)")
	ROMX_LOAD("super80r.u26", 0xc000, 0x1000, CRC(01bb6406), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "super80s", "MCE (upgraded)")
	ROMX_LOAD("super80s.u26", 0xc000, 0x1000, CRC(3e29d307), ROM_BIOS(2))
	SUPER80_U33_U42
	ROM_LOAD("s80hmce.ic24", 0xf000, 0x0800, CRC(a6488a1e))
ROM_END

ROM_START(super80v)
	ROM_REGION(0x20000, "maincpu", 0)
	ROM_LOAD("s80-v37v.u26", 0xc000, 0x1000, CRC(01e0c0dd))
	ROM_LOAD("s80-v37.u33", 0xd000, 0x1000, CRC(812ad777))
	ROM_LOAD("s80-v37.u42", 0xe000, 0x1000, CRC(e02e736e))
	ROM_LOAD("s80hmce.ic24", 0xf000, 0x0800, CRC(a6488a1e))
ROM_END

#undef SUPER80_U33_U42

/* ----- system drivers ----- */

#define SUPER80_DRIVER(name, parent, description, config, ports, init) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/super80.cpp", parent, #name, description, "1981", \
		                                "Dick Smith Electronics", config, INPUT_PORTS_NAME(ports), init, \
		                                ROM_NAME(name), nullptr, 0 };

SUPER80_DRIVER(super80, "0", "Super-80 (V1.2)", super80_machine_config, super80, driver_init_super80)
SUPER80_DRIVER(super80d, "super80", "Super-80 (V2.2)", super80d_machine_config, super80, driver_init_super80)
SUPER80_DRIVER(super80e, "super80", "Super-80 (El Graphix 4)", super80e_machine_config, super80, driver_init_super80)
SUPER80_DRIVER(super80m, "super80", "Super-80 (8R0)", super80m_machine_config, super80m, driver_init_super80)
SUPER80_DRIVER(super80r, "super80", "Super-80 (with VDUEB)", super80r_machine_config, super80r, driver_init_super80v)
SUPER80_DRIVER(super80v, "super80", "Super-80 (with enhanced VDUEB)", super80v_machine_config, super80v,
               driver_init_super80v)

#undef SUPER80_DRIVER
