// ti85.cpp - the Z80 graphing calculators: TI-81, TI-82, TI-83, TI-83 Plus,
// TI-73, TI-85, TI-86 and the TI-83 Plus/TI-84 Plus Silver Editions.
//
//   0000-3FFF  ROM page 0 ("bank1")
//   4000-7FFF  ROM page A ("bank2"); TI-86/83 Plus: ROM or RAM pages
//   8000-FFFF  RAM; TI-86/83 Plus: "bank3" and "bank4", paged
//
// The ROM image sits at 10000 in the "maincpu" region, in 16 KB pages.
#include "ti85.h"

#include "drux/devices/snapquik.h"
#include "drux/formats/ti85_ser.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuintrf.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine/generic.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/speaker.h"
#include "emu/video.h"

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(ti81_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_READ_BANK("bank1")
	AM_RANGE(0x4000, 0x7fff) AM_READ_BANK("bank2")
	AM_RANGE(0x8000, 0xffff) AM_READWRITE_BANK("bank0")
ADDRESS_MAP_END

static ADDRESS_MAP_START(ti86_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_READ_BANK("bank1")
	AM_RANGE(0x4000, 0x7fff) AM_READWRITE_BANK("bank2")
	AM_RANGE(0x8000, 0xbfff) AM_READWRITE_BANK("bank3")
	AM_RANGE(0xc000, 0xffff) AM_READWRITE_BANK("bank4")
ADDRESS_MAP_END

static ADDRESS_MAP_START(ti81_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0x0000, 0x0000) AM_READWRITE(ti85_port_0000_r, ti85_port_0000_w)
	AM_RANGE(0x0001, 0x0001) AM_READWRITE(ti8x_keypad_r, ti8x_keypad_w)
	AM_RANGE(0x0002, 0x0002) AM_READWRITE(ti85_port_0002_r, ti85_port_0002_w)
	AM_RANGE(0x0003, 0x0003) AM_READWRITE(ti85_port_0003_r, ti85_port_0003_w)
	AM_RANGE(0x0004, 0x0004) AM_READWRITE(ti85_port_0004_r, ti85_port_0004_w)
	AM_RANGE(0x0005, 0x0005) AM_READWRITE(ti85_port_0005_r, ti85_port_0005_w)
	AM_RANGE(0x0007, 0x0007) AM_WRITE(ti81_port_0007_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(ti85_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0x0000, 0x0000) AM_READWRITE(ti85_port_0000_r, ti85_port_0000_w)
	AM_RANGE(0x0001, 0x0001) AM_READWRITE(ti8x_keypad_r, ti8x_keypad_w)
	AM_RANGE(0x0002, 0x0002) AM_READWRITE(ti85_port_0002_r, ti85_port_0002_w)
	AM_RANGE(0x0003, 0x0003) AM_READWRITE(ti85_port_0003_r, ti85_port_0003_w)
	AM_RANGE(0x0004, 0x0004) AM_READWRITE(ti85_port_0004_r, ti85_port_0004_w)
	AM_RANGE(0x0005, 0x0005) AM_READWRITE(ti85_port_0005_r, ti85_port_0005_w)
	AM_RANGE(0x0006, 0x0006) AM_READWRITE(ti85_port_0006_r, ti85_port_0006_w)
	AM_RANGE(0x0007, 0x0007) AM_READWRITE(ti85_port_0007_r, ti85_port_0007_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(ti86_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0x0000, 0x0000) AM_READWRITE(ti85_port_0000_r, ti85_port_0000_w)
	AM_RANGE(0x0001, 0x0001) AM_READWRITE(ti8x_keypad_r, ti8x_keypad_w)
	AM_RANGE(0x0002, 0x0002) AM_READWRITE(ti85_port_0002_r, ti85_port_0002_w)
	AM_RANGE(0x0003, 0x0003) AM_READWRITE(ti85_port_0003_r, ti85_port_0003_w)
	AM_RANGE(0x0004, 0x0004) AM_READWRITE(ti85_port_0006_r, ti85_port_0006_w)
	AM_RANGE(0x0005, 0x0005) AM_READWRITE(ti86_port_0005_r, ti86_port_0005_w)
	AM_RANGE(0x0006, 0x0006) AM_READWRITE(ti86_port_0006_r, ti86_port_0006_w)
	AM_RANGE(0x0007, 0x0007) AM_READWRITE(ti85_port_0007_r, ti85_port_0007_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(ti82_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0x0000, 0x0000) AM_READWRITE(ti82_port_0000_r, ti82_port_0000_w)
	AM_RANGE(0x0001, 0x0001) AM_READWRITE(ti8x_keypad_r, ti8x_keypad_w)
	AM_RANGE(0x0002, 0x0002) AM_READWRITE(ti82_port_0002_r, ti82_port_0002_w)
	AM_RANGE(0x0003, 0x0003) AM_READWRITE(ti85_port_0003_r, ti85_port_0003_w)
	AM_RANGE(0x0004, 0x0004) AM_READWRITE(ti85_port_0004_r, ti85_port_0004_w)
	AM_RANGE(0x0010, 0x0010) AM_READWRITE(ti82_port_0010_r, ti82_port_0010_w)
	AM_RANGE(0x0011, 0x0011) AM_READWRITE(ti82_port_0011_r, ti82_port_0011_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(ti83_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0x0000, 0x0000) AM_READWRITE(ti83_port_0000_r, ti83_port_0000_w)
	AM_RANGE(0x0001, 0x0001) AM_READWRITE(ti8x_keypad_r, ti8x_keypad_w)
	AM_RANGE(0x0002, 0x0002) AM_READWRITE(ti83_port_0002_r, ti83_port_0002_w)
	AM_RANGE(0x0003, 0x0003) AM_READWRITE(ti83_port_0003_r, ti83_port_0003_w)
	AM_RANGE(0x0004, 0x0004) AM_READWRITE(ti85_port_0004_r, ti85_port_0004_w)
	AM_RANGE(0x0010, 0x0010) AM_READWRITE(ti82_port_0010_r, ti82_port_0010_w)
	AM_RANGE(0x0011, 0x0011) AM_READWRITE(ti82_port_0011_r, ti82_port_0011_w)
	AM_RANGE(0x0014, 0x0014) AM_READ_PORT("BATTERY")
ADDRESS_MAP_END

static ADDRESS_MAP_START(ti83p_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0x0000, 0x0000) AM_READWRITE(ti82_port_0000_r, ti82_port_0000_w)
	AM_RANGE(0x0001, 0x0001) AM_READWRITE(ti8x_keypad_r, ti8x_keypad_w)
	AM_RANGE(0x0002, 0x0002) AM_READWRITE(ti83p_port_0002_r, ti83p_port_0002_w)
	AM_RANGE(0x0003, 0x0003) AM_READWRITE(ti83_port_0003_r, ti83p_port_0003_w)
	AM_RANGE(0x0004, 0x0004) AM_READWRITE(ti83_port_0003_r, ti83p_port_0004_w)
	AM_RANGE(0x0006, 0x0006) AM_READWRITE(ti86_port_0005_r, ti83p_port_0006_w)
	AM_RANGE(0x0007, 0x0007) AM_READWRITE(ti86_port_0006_r, ti83p_port_0007_w)
	AM_RANGE(0x0010, 0x0010) AM_READWRITE(ti82_port_0010_r, ti83p_port_0010_w)
	AM_RANGE(0x0011, 0x0011) AM_READWRITE(ti82_port_0011_r, ti82_port_0011_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define TI_KEY(mask, name, item) PORT_BIT(mask, 0x00, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define TI_NONE(mask) PORT_BIT(mask, 0x00, UNUSED)

#define TI_ON \
	PORT_START("ON") \
	TI_KEY(0x01, "ON/OFF", Q) TI_NONE(0xfe)

// the keypad's rows are the bits of each port, its columns the ports
// clang-format off
INPUT_PORTS_START(ti81)
	PORT_START("BIT0")
	TI_KEY(0x01, "Down", DOWN) TI_KEY(0x02, "ENTER", ENTER) TI_KEY(0x04, "(-)", M) TI_KEY(0x08, ".", STOP) TI_KEY(0x10, "0", 0) TI_KEY(0x40, "GRAPH", F5) TI_NONE(0xa0)
	PORT_START("BIT1")
	TI_KEY(0x01, "Left", LEFT) TI_KEY(0x02, "+", EQUALS) TI_KEY(0x04, "3", 3) TI_KEY(0x08, "2", 2) TI_KEY(0x10, "1", 1) TI_KEY(0x20, "STORE", TAB) TI_KEY(0x40, "TRACE", F4) TI_NONE(0x80)
	PORT_START("BIT2")
	TI_KEY(0x01, "Right", RIGHT) TI_KEY(0x02, "-", MINUS) TI_KEY(0x04, "6", 6) TI_KEY(0x08, "5", 5) TI_KEY(0x10, "4", 4) TI_KEY(0x20, "LN", BACKSLASH) TI_KEY(0x40, "ZOOM", F3) TI_NONE(0x80)
	PORT_START("BIT3")
	TI_KEY(0x01, "Up", UP) TI_KEY(0x02, "*", L) TI_KEY(0x04, "9", 9) TI_KEY(0x08, "8", 8) TI_KEY(0x10, "7", 7) TI_KEY(0x20, "LOG", QUOTE) TI_KEY(0x40, "RANGE", F2) TI_NONE(0x80)
	PORT_START("BIT4")
	TI_KEY(0x02, "/", SLASH) TI_KEY(0x04, ")", CLOSEBRACE) TI_KEY(0x08, "(", OPENBRACE) TI_KEY(0x10, "EE", END) TI_KEY(0x20, "x^2", COLON) TI_KEY(0x40, "Y=", F1) TI_NONE(0x81)
	PORT_START("BIT5")
	TI_KEY(0x02, "^", P) TI_KEY(0x04, "TAN", PGUP) TI_KEY(0x08, "COS", HOME) TI_KEY(0x10, "SIN", INSERT) TI_KEY(0x20, "x^-1", COMMA) TI_KEY(0x40, "2nd", LALT) TI_NONE(0x81)
	PORT_START("BIT6")
	TI_KEY(0x02, "CLEAR", PGDN) TI_KEY(0x04, "VARS", F9) TI_KEY(0x08, "PRGM", F8) TI_KEY(0x10, "MATRX", F7) TI_KEY(0x20, "MATH", F6) TI_KEY(0x40, "INS", TILDE) TI_NONE(0x81)
	PORT_START("BIT7")
	TI_KEY(0x08, "MODE", ESC) TI_KEY(0x10, "X|T", X) TI_KEY(0x20, "ALPHA", CAPSLOCK) TI_KEY(0x40, "DEL", DEL) TI_NONE(0x87)
	TI_ON
INPUT_PORTS_END

#define TI82_KEYS \
	PORT_START("BIT0") \
	TI_KEY(0x01, "Down", DOWN) TI_KEY(0x02, "ENTER", ENTER) TI_KEY(0x04, "(-)", M) TI_KEY(0x08, ".", STOP) TI_KEY(0x10, "0", 0) TI_KEY(0x40, "GRAPH", F5) TI_NONE(0xa0) \
	PORT_START("BIT1") \
	TI_KEY(0x01, "Left", LEFT) TI_KEY(0x02, "+", EQUALS) TI_KEY(0x04, "3", 3) TI_KEY(0x08, "2", 2) TI_KEY(0x10, "1", 1) TI_KEY(0x20, "STORE", TAB) TI_KEY(0x40, "TRACE", F4) TI_NONE(0x80) \
	PORT_START("BIT2") \
	TI_KEY(0x01, "Right", RIGHT) TI_KEY(0x02, "-", MINUS) TI_KEY(0x04, "6", 6) TI_KEY(0x08, "5", 5) TI_KEY(0x10, "4", 4) TI_KEY(0x20, "LN", BACKSLASH) TI_KEY(0x40, "ZOOM", F3) TI_NONE(0x80) \
	PORT_START("BIT3") \
	TI_KEY(0x01, "Up", UP) TI_KEY(0x02, "*", L) TI_KEY(0x04, "9", 9) TI_KEY(0x08, "8", 8) TI_KEY(0x10, "7", 7) TI_KEY(0x20, "LOG", QUOTE) TI_KEY(0x40, "WINDOW", F2) TI_NONE(0x80) \
	PORT_START("BIT4") \
	TI_KEY(0x02, "/", SLASH) TI_KEY(0x04, ")", CLOSEBRACE) TI_KEY(0x08, "(", OPENBRACE) TI_KEY(0x10, ",", END) TI_KEY(0x20, "x^2", COLON) TI_KEY(0x40, "Y=", F1) TI_NONE(0x81) \
	PORT_START("BIT5") \
	TI_KEY(0x02, "^", P) TI_KEY(0x04, "TAN", PGUP) TI_KEY(0x08, "COS", HOME) TI_KEY(0x10, "SIN", INSERT) TI_KEY(0x20, "x^-1", COMMA) TI_KEY(0x40, "2nd", LALT) TI_NONE(0x81) \
	PORT_START("BIT6") \
	TI_KEY(0x02, "CLEAR", PGDN) TI_KEY(0x04, "VARS", F9) TI_KEY(0x08, "PRGM", F8) TI_KEY(0x10, "MATRX", F7) TI_KEY(0x20, "MATH", F6) TI_KEY(0x40, "MODE", ESC) TI_NONE(0x81) \
	PORT_START("BIT7") \
	TI_KEY(0x08, "STAT", TILDE) TI_KEY(0x10, "x-VAR", X) TI_KEY(0x20, "ALPHA", CAPSLOCK) TI_KEY(0x40, "DEL", DEL) TI_NONE(0x87) \
	TI_ON

#define TI_LINK_KEYS \
	PORT_START("SERIAL") \
	TI_KEY(0x01, "Receive data", R) TI_NONE(0xfe) \
	PORT_START("DUMP") \
	TI_KEY(0x01, "Screen dump request", S) TI_NONE(0xfe)

INPUT_PORTS_START(ti82)
	TI82_KEYS
	TI_LINK_KEYS
INPUT_PORTS_END

INPUT_PORTS_START(ti83)
	TI82_KEYS
	TI_LINK_KEYS
	PORT_START("BATTERY")
	PORT_DIPNAME(0x01, 0x01, "Battery Status")
	PORT_DIPSETTING(0x01, DEF_STR(Normal))
	PORT_DIPSETTING(0x00, "Low Battery")
INPUT_PORTS_END

INPUT_PORTS_START(ti85)
	PORT_START("BIT0")
	TI_KEY(0x01, "Down", DOWN) TI_KEY(0x02, "ENTER  ENTRY", ENTER) TI_KEY(0x04, "(-)  ANS  |_|", M) TI_KEY(0x08, ".  :  Z", STOP) TI_KEY(0x10, "0  CHAR  Y", 0) TI_KEY(0x40, "F5  M5", F5) TI_NONE(0xa0)
	PORT_START("BIT1")
	TI_KEY(0x01, "Left", LEFT) TI_KEY(0x02, "+  MEM  X", EQUALS) TI_KEY(0x04, "3  VARS  W", 3) TI_KEY(0x08, "2  TEST  V", 2) TI_KEY(0x10, "1  BASE  U", 1) TI_KEY(0x20, "STORE  RCL  =", TAB) TI_KEY(0x40, "F4  M4", F4) TI_NONE(0x80)
	PORT_START("BIT2")
	TI_KEY(0x01, "Right", RIGHT) TI_KEY(0x02, "-  LIST  T", MINUS) TI_KEY(0x04, "6  STRNG  S", 6) TI_KEY(0x08, "5  CONV  R", 5) TI_KEY(0x10, "4  CONS  Q", 4) TI_KEY(0x20, ",  ANGLE  P", COMMA) TI_KEY(0x40, "F3  M3", F3) TI_NONE(0x80)
	PORT_START("BIT3")
	TI_KEY(0x01, "Up", UP) TI_KEY(0x02, "*  MATH  O", L) TI_KEY(0x04, "9  CPLX  N", 9) TI_KEY(0x08, "8  VECTR  M", 8) TI_KEY(0x10, "7  MATRX  L", 7) TI_KEY(0x20, "x^2  SQRT  K", COLON) TI_KEY(0x40, "F2  M2", F2) TI_NONE(0x80)
	PORT_START("BIT4")
	TI_KEY(0x02, "/  CALC  J", SLASH) TI_KEY(0x04, ")  ]  I", CLOSEBRACE) TI_KEY(0x08, "(  [  H", OPENBRACE) TI_KEY(0x10, "EE  X^-1  G", END) TI_KEY(0x20, "LN  e^x  F", BACKSLASH) TI_KEY(0x40, "F1  M1", F1) TI_NONE(0x81)
	PORT_START("BIT5")
	TI_KEY(0x02, "^  PI  E", P) TI_KEY(0x04, "TAN  TAN^-1  D", PGUP) TI_KEY(0x08, "COS  COS^-1  C", HOME) TI_KEY(0x10, "SIN  SIN^-1  B", INSERT) TI_KEY(0x20, "LOG  10^x  A", QUOTE) TI_KEY(0x40, "2nd", LALT) TI_NONE(0x81)
	PORT_START("BIT6")
	TI_KEY(0x02, "CLEAR  TOLER", PGDN) TI_KEY(0x04, "CUSTOM  CATALOG", F9) TI_KEY(0x08, "PRGM  POLY", F8) TI_KEY(0x10, "STAT  SIMULT", F7) TI_KEY(0x20, "GRAPH  SOLVER", F6) TI_KEY(0x40, "EXIT  QUIT", ESC) TI_NONE(0x81)
	PORT_START("BIT7")
	TI_KEY(0x08, "DEL  INS", DEL) TI_KEY(0x10, "x-VAR  LINK  x", LCONTROL) TI_KEY(0x20, "ALPHA  alpha", CAPSLOCK) TI_KEY(0x40, "MORE  MODE", TILDE) TI_NONE(0x87)
	TI_ON
	TI_LINK_KEYS
INPUT_PORTS_END
// clang-format on

/* ----- machine configurations ----- */

// clang-format off
MCONFIG_START(ti81_machine_config)
	MCONFIG_DRIVER_DATA(ti8x_calc_state::alloc)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ti81_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, ti81_io)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60000)
	MCONFIG_MACHINE_START(ti81_machine_start)
	MCONFIG_MACHINE_RESET(ti85_machine_reset)
	MCONFIG_NVRAM_HANDLER(nvram_generic_fill_00)

	MCONFIG_SCREEN_ADD("screen", LCD)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(0)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(96, 64)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 95, 0, 63)
	MCONFIG_PALETTE_LENGTH(224)
	MCONFIG_PALETTE_INIT(ti85_palette_init)
	MCONFIG_VIDEO_START(ti85_video_start)
	MCONFIG_VIDEO_UPDATE(ti85_video_update)
MCONFIG_END

MCONFIG_START(ti85_machine_config)
	MCONFIG_INCLUDE(ti81_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_CLOCK(6000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, ti85_io)
	MCONFIG_MACHINE_START(ti85_machine_start)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_SIZE(128, 64)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 127, 0, 63)
	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("speaker", SOUND_SPEAKER, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.50)
MCONFIG_END

MCONFIG_START(ti85d_machine_config)
	MCONFIG_INCLUDE(ti85_machine_config)
	MCONFIG_SNAPSHOT_ADD("snapshot", ti8x_snapshot_load, "sav", 0)
	MCONFIG_TI85SERIAL_ADD("ti85serial")
MCONFIG_END

MCONFIG_START(ti82_machine_config)
	MCONFIG_INCLUDE(ti81_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_CLOCK(6000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, ti82_io)
	MCONFIG_MACHINE_START(ti82_machine_start)
	MCONFIG_VIDEO_UPDATE(ti82_video_update)
MCONFIG_END

MCONFIG_START(ti83_machine_config)
	MCONFIG_INCLUDE(ti82_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, ti83_io)
MCONFIG_END

MCONFIG_START(ti83p_machine_config)
	MCONFIG_INCLUDE(ti81_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_CLOCK(6000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ti86_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, ti83p_io)
	MCONFIG_MACHINE_START(ti83p_machine_start)
	MCONFIG_NVRAM_HANDLER(ti83p_nvram)
	MCONFIG_VIDEO_UPDATE(ti82_video_update)
MCONFIG_END

MCONFIG_START(ti86_machine_config)
	MCONFIG_INCLUDE(ti85_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ti86_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, ti86_io)
	MCONFIG_MACHINE_START(ti86_machine_start)
	MCONFIG_NVRAM_HANDLER(ti86_nvram)
	MCONFIG_SNAPSHOT_ADD("snapshot", ti8x_snapshot_load, "sav", 0)
	MCONFIG_TI86SERIAL_ADD("ti85serial")
MCONFIG_END
// clang-format on

/* ----- ROM sets: no hash of these images is known here ----- */

#define TI_BIOS(n, system, tag, description, length) \
	ROM_SYSTEM_BIOS(n, tag, description) \
	ROMX_LOAD(system tag ".bin", 0x10000, length, "", ROM_BIOS(n + 1))

ROM_START(ti81)
	ROM_REGION(0x18000, "maincpu", 0)
	ROM_DEFAULT_BIOS("v18")
	TI_BIOS(0, "ti81", "v11", "V 1.1K", 0x8000)
	TI_BIOS(1, "ti81", "v16", "V 1.6K", 0x8000)
	TI_BIOS(2, "ti81", "v18", "V 1.8K", 0x8000)
ROM_END

ROM_START(ti81v2)
	ROM_REGION(0x18000, "maincpu", 0)
	TI_BIOS(0, "ti81", "v20", "V 2.0V", 0x8000)
ROM_END

ROM_START(ti82)
	ROM_REGION(0x30000, "maincpu", 0)
	ROM_DEFAULT_BIOS("v19")
	TI_BIOS(0, "ti82", "v16", "V 16.0", 0x20000)
	TI_BIOS(1, "ti82", "v17", "V 17.0", 0x20000)
	TI_BIOS(2, "ti82", "v18", "V 18.0", 0x20000)
	TI_BIOS(3, "ti82", "v19", "V 19.0", 0x20000)
ROM_END

ROM_START(ti85)
	ROM_REGION(0x30000, "maincpu", 0)
	ROM_DEFAULT_BIOS("v100")
	TI_BIOS(0, "ti85", "v30a", "V 3.0A", 0x20000)
	TI_BIOS(1, "ti85", "v40", "V 4.0", 0x20000)
	TI_BIOS(2, "ti85", "v50", "V 5.0", 0x20000)
	TI_BIOS(3, "ti85", "v60", "V 6.0", 0x20000)
	TI_BIOS(4, "ti85", "v80", "V 8.0", 0x20000)
	TI_BIOS(5, "ti85", "v90", "V 9.0", 0x20000)
	TI_BIOS(6, "ti85", "v100", "V 10.0", 0x20000)
ROM_END

ROM_START(ti83)
	ROM_REGION(0x50000, "maincpu", 0)
	ROM_DEFAULT_BIOS("v110")
	TI_BIOS(0, "ti83", "v102", "V 1.02", 0x40000)
	TI_BIOS(1, "ti83", "v103", "V 1.03", 0x40000)
	TI_BIOS(2, "ti83", "v104", "V 1.04", 0x40000)
	TI_BIOS(3, "ti83", "v106", "V 1.06", 0x40000)
	TI_BIOS(4, "ti83", "v107", "V 1.07", 0x40000)
	TI_BIOS(5, "ti83", "v108", "V 1.08", 0x40000)
	TI_BIOS(6, "ti83", "v110", "V 1.10", 0x40000)
	TI_BIOS(7, "ti83", "v110-2", "V 1.10 (alternate)", 0x40000)
ROM_END

ROM_START(ti86)
	ROM_REGION(0x50000, "maincpu", 0)
	ROM_DEFAULT_BIOS("v16")
	TI_BIOS(0, "ti86", "v12", "V 1.2", 0x40000)
	TI_BIOS(1, "ti86", "v13", "V 1.3", 0x40000)
	TI_BIOS(2, "ti86", "v14", "V 1.4", 0x40000)
	TI_BIOS(3, "ti86", "v15", "V 1.5", 0x40000)
	TI_BIOS(4, "ti86", "v16", "V 1.6", 0x40000)
ROM_END

ROM_START(ti73)
	ROM_REGION(0x90000, "maincpu", 0)
	TI_BIOS(0, "ti73", "v16", "V 1.60", 0x80000)
ROM_END

ROM_START(ti83p)
	ROM_REGION(0x90000, "maincpu", 0)
	ROM_DEFAULT_BIOS("v116")
	TI_BIOS(0, "ti83p", "v103", "V 1.03", 0x80000)
	TI_BIOS(1, "ti83p", "v103m", "V 1.03 (modified)", 0x80000)
	TI_BIOS(2, "ti83p", "v103m2", "V 1.03 (modified, alternate)", 0x80000)
	TI_BIOS(3, "ti83p", "v110", "V 1.10", 0x80000)
	TI_BIOS(4, "ti83p", "v112", "V 1.12", 0x80000)
	TI_BIOS(5, "ti83p", "v110-2", "V 1.10 (alternate)", 0x80000)
	TI_BIOS(6, "ti83p", "v112-2", "V 1.12 (alternate)", 0x80000)
	TI_BIOS(7, "ti83p", "v113", "V 1.13", 0x80000)
	TI_BIOS(8, "ti83p", "v114", "V 1.14", 0x80000)
	TI_BIOS(9, "ti83p", "v115", "V 1.15", 0x80000)
	TI_BIOS(10, "ti83p", "v116", "V 1.16", 0x80000)
ROM_END

ROM_START(ti83pse)
	ROM_REGION(0x210000, "maincpu", 0)
	TI_BIOS(0, "ti83pse", "v116", "V 1.16", 0x200000)
ROM_END

ROM_START(ti84pse)
	ROM_REGION(0x210000, "maincpu", 0)
	TI_BIOS(0, "ti84pse", "v241", "V 2.41", 0x200000)
ROM_END

/* ----- system records ----- */

#define TI_RECORD(name, parent, year, description, config, ports, flags) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/ti85.cpp", parent, #name, description, year, \
		                                "Texas Instruments", config##_machine_config, INPUT_PORTS_NAME(ports), \
		                                nullptr, ROM_NAME(name), "0", flags };

TI_RECORD(ti81, "0", "1990", "TI-81", ti81, ti81, 0x200)
TI_RECORD(ti85, "0", "1992", "TI-85", ti85d, ti85, 0x200)
TI_RECORD(ti82, "0", "1993", "TI-82", ti82, ti82, 0x200)
TI_RECORD(ti81v2, "ti81", "1994", "TI-81 v2.0", ti82, ti81, 0x200)
TI_RECORD(ti83, "0", "1996", "TI-83", ti83, ti83, 0x200)
TI_RECORD(ti86, "0", "1997", "TI-86", ti86, ti85, 0x200)
TI_RECORD(ti73, "0", "1998", "TI-73", ti83p, ti82, 0x208)
TI_RECORD(ti83p, "0", "1999", "TI-83 Plus", ti83p, ti82, 0x200)
TI_RECORD(ti83pse, "0", "2001", "TI-83 Plus Silver Edition", ti85, ti85, 0x208)
TI_RECORD(ti84pse, "0", "2004", "TI-84 Plus Silver Edition", ti85, ti85, 0x208)
