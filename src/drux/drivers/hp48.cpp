// hp48.cpp - the HP48 family: the S and G series, the HP38G, HP39G and
// HP49G. A Saturn whose whole address space the memory controller maps
// (src/drux/machine/hp48.cpp), a 131 x 64 LCD (src/drux/video/hp48.cpp),
// a speaker, card ports on the SX and GX and a serial port with a Kermit
// and an XModem host behind it.
#include "drux/drivers/hp48.h"

#include "drux/devices/kermit.h"
#include "drux/devices/xmodem.h"
#include "emu/cpu/saturn/saturn.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine/generic.h"
#include "emu/mconfig.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/dac.h"
#include "emu/video.h"

namespace {

// Describes each calculator as data: processor callbacks, key labels, devices and ROM images. The
// Saturn starts on an address map that ignores the whole 0x00000-0xfffff range; its reset,
// configure, unconfigure and identify instructions reach the memory controller through the
// callbacks in this table, and the controller then maps the modules. Each model config first
// includes hp48_common, then overrides or extends it, so the S and SX clock of 2000000 replaces
// the 3937007 set there. The driver records pair a config with ports and a ROM set; the HP38G,
// HP39G and HP49G reuse the HP48G config with ROMs of their own.
const saturn_config hp48_saturn_config = { hp48_reg_out,    hp48_reg_in, hp48_mem_reset, hp48_mem_config,
	                                       hp48_mem_unconfig, hp48_mem_id, hp48_mem_crc,   hp48_rsi };

// Kermit is the transfer host that each of the five model configs carries, under the tag rs232_k.
// The single hook is the function that hands the calculator a byte, so this table covers one
// direction only: the host sends and the calculator's serial input receives. Bytes that the
// calculator sends are not routed here, and tracing them has to start outside this table.
const kermit_config hp48_kermit_config = { hp48_rs232_start_recv_byte };
// The hp48gx, hp48g and hp48gp configs add this host under the tag rs232_x, while the S and SX
// have Kermit alone. The HP38G, HP39G and HP49G get it too, because their records use the hp48g
// config. It names the same entry point as the Kermit table, so a byte reaches the calculator in
// the same way from either host, and a change to that function's behaviour affects both protocols.
const xmodem_config hp48_xmodem_config = { hp48_rs232_start_recv_byte };

// The fields are positional: slot index, controller module, largest card in bytes, short name,
// full name. The index counts from 0 while the names count from 1, so slot 0 is p1 and port1. The
// per-slot state, such as hp48_port_size and hp48_port_data, has two entries, so the two slots of
// one machine need different indexes. The size counts bytes of card contents, whereas the arrays
// keep one nibble a byte: 128 * 1024 = 131072 bytes become 262144 nibbles, a quarter of the
// Saturn's 0x100000-nibble space.
const hp48_port_config hp48sx_port1_config = { 0, HP48_CE1, 128 * 1024, "p1", "port1" };
// On the SX each slot has a module of its own, CE1 for slot 0 and CE2 for slot 1, so the firmware
// can give the two cards separate addresses. At the size limit the pair takes 2 * 262144 = 524288
// nibbles, half of the address space, so both cards can be mapped whole at the same time and
// neither needs bank switching.
const hp48_port_config hp48sx_port2_config = { 1, HP48_CE2, 128 * 1024, "p2", "port2" };
// The GX has its first slot on CE2, because on the G series CE1 belongs to the bank switcher. Slot
// index, names and size limit equal those of the SX's first slot, so the module field alone tells
// the two apart: slot 0 is module 2 on an SX and module 3 on a GX. Code that maps a card therefore
// has to take the module from the config and cannot work it out from the slot number.
const hp48_port_config hp48gx_port1_config = { 0, HP48_CE2, 128 * 1024, "p1", "port1" };
// A full card here is 4 * 1024 * 1024 bytes or 8388608 nibbles, eight times the 1048576 nibbles
// the Saturn can address. It can never be mapped whole, which is why this module is bank-switched.
// The limit is 32 times that of the other slots, so a buffer or mask sized for 128 KB does not fit
// this one. The hp48g and hp48gp configs add no card slots, which leaves both GX tables to the
// hp48gx config.
const hp48_port_config hp48gx_port2_config = { 1, HP48_NCE3, 4 * 1024 * 1024, "p2", "port2" };

} // anonymous namespace

/* ----- address map: the memory controller installs everything ----- */

// clang-format off
static ADDRESS_MAP_START(hp48, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x00000, 0xfffff) AM_NOP
ADDRESS_MAP_END

/* ----- keyboard ----- */

#define HP48KEY(mask, name, item) PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define HP48KEY2(mask, name, item1, item2) HP48KEY(mask, name, item1) PORT_CODE(KEYCODE(ITEM_ID_##item2))

// The keys both series share; the others are named by the series.
#define HP48_LINE0 \
	PORT_START("LINE0") \
	HP48KEY2(0x01, "+      { }  : :", EQUALS, PLUS_PAD) \
	HP48KEY(0x02, "SPC    \xcf\x80 \xe2\x88\xa1", SPACE) \
	HP48KEY(0x04, ".      ,  \xe2\x86\xb5", STOP) \
	HP48KEY2(0x08, "0      =  \xe2\x86\x92", 0, 0_PAD) \
	HP48KEY2(0x10, "'  M   UP  HOME", QUOTE, M)

#define HP48_PORTS(l1_2, l1_4, l1_8, l2_10, l3_2, l4_1, l4_2, l4_4, l4_8, l6_2, l6_4, l7_1, l7_2, l7_10) \
	HP48_LINE0 \
	PORT_START("LINE1") \
	HP48KEY2(0x01, "-      << >>  \" \"", MINUS, MINUS_PAD) \
	HP48KEY2(0x02, l1_2, 3, 3_PAD) \
	HP48KEY2(0x04, l1_4, 2, 2_PAD) \
	HP48KEY2(0x08, l1_8, 1, 1_PAD) \
	HP48KEY(0x10, "A", A) \
	HP48KEY(0x20, "right shift", RSHIFT) \
	PORT_START("LINE2") \
	HP48KEY2(0x01, "*      [ ]     _", ASTERISK, CLOSEBRACE) \
	HP48KEY2(0x02, "6              UNITS", 6_PAD, 6) \
	HP48KEY2(0x04, "5              STAT", 5_PAD, 5) \
	HP48KEY2(0x08, "4              TIME", 4_PAD, 4) \
	HP48KEY(0x10, l2_10, G) \
	HP48KEY(0x20, "left shift", LSHIFT) \
	PORT_START("LINE3") \
	HP48KEY2(0x01, "/      ( )     #", SLASH, SLASH_PAD) \
	HP48KEY2(0x02, l3_2, 9_PAD, 9) \
	HP48KEY2(0x04, "8              PLOT", 8_PAD, 8) \
	HP48KEY2(0x08, "7              SOLVE", 7_PAD, 7) \
	HP48KEY(0x10, "SIN   S  ASIN  \xe2\x88\x82", S) \
	HP48KEY(0x20, "\xce\xb1       USER ENTRY", LALT) \
	PORT_START("LINE4") \
	HP48KEY(0x01, l4_1, BACKSPACE) \
	HP48KEY2(0x02, l4_2, DEL, DEL_PAD) \
	HP48KEY(0x04, l4_4, Z) \
	HP48KEY(0x08, l4_8, Y) \
	HP48KEY2(0x10, "ENTER     EQUATION MATRIX", ENTER, ENTER_PAD) \
	PORT_START("LINE5") \
	HP48KEY(0x01, "1/x  X   e^x   LN", X) \
	HP48KEY(0x02, "y^x  W   10^x  LOG", W) \
	HP48KEY(0x04, "\xe2\x88\x9a  V   x^2  sqrt(x,y)", V) \
	HP48KEY(0x08, "TAN  U   ATAN  \xe2\x88\x91", U) \
	HP48KEY(0x10, "COS  T   ACOS  \xe2\x88\xab", T) \
	PORT_START("LINE6") \
	HP48KEY2(0x01, "\xe2\x86\x92  R        SWAP", RIGHT, R) \
	HP48KEY2(0x02, l6_2, DOWN, Q) \
	HP48KEY2(0x04, l6_4, LEFT, P) \
	HP48KEY(0x08, "EVAL O   \xe2\x86\x92NUM UNDO", O) \
	HP48KEY(0x10, "STO  N   DEF   RCL", N) \
	PORT_START("LINE7") \
	HP48KEY(0x01, l7_1, L) \
	HP48KEY2(0x02, l7_2, UP, K) \
	HP48KEY(0x04, "VAR  J         MEMORY", J) \
	HP48KEY(0x08, "CST  I         MODES", I) \
	HP48KEY(0x10, l7_10, H) \
	PORT_START("LINE8") \
	HP48KEY(0x01, "F", F) \
	HP48KEY(0x02, "E", E) \
	HP48KEY(0x04, "D", D) \
	HP48KEY(0x08, "C", C) \
	HP48KEY(0x10, "B", B) \
	PORT_START("ON") \
	HP48KEY2(0x8000, "ON  CANCEL CONT OFF", ESC, HOME) \
	PORT_START("BATTERY") \
	PORT_CONFNAME(0x03, 0x00, "Battery status") \
	PORT_CONFSETTING(0x00, "Normal") \
	PORT_CONFSETTING(0x01, "Low") \
	PORT_CONFSETTING(0x02, "Very low")

INPUT_PORTS_START(hp48gx)
	HP48_PORTS("3             EQ LIB", "2             LIBRARY", "1             I/O",
	           "MTH   G  RAD   POLAR", "9              SYMBOLIC",
	           " \xe2\x87\x90       DROP", "DEL            CLEAR", "EEX  Z   PURG  ARG", "+/-  Y   EDIT  CMD",
	           "\xe2\x86\x93  Q        VIEW", "\xe2\x86\x90  P        PICTURE",
	           "NXT  L   PREV  MENU", "\xe2\x86\x91  K          STACK", "PRG  H         CHARS")
INPUT_PORTS_END

INPUT_PORTS_START(hp48sx)
	HP48_PORTS("3      CMD  MENU", "2      STACK ARG", "1       RAD POLAR",
	           "MTH   G  PRINT", "9              ALGEBRA",
	           " \xe2\x87\x90       DROP  CLR", "DEL        PURGE", "EEX  Z   2D   3D", "+/-  Y   EDIT  VISIT",
	           "\xe2\x86\x93  Q        REVIEW", "\xe2\x86\x90  P        GRAPH",
	           "NXT  L   PREV", "\xe2\x86\x91  K        LIBRARY", "PRG  H         I/O")
INPUT_PORTS_END
// clang-format on

/* ----- machine configurations ----- */

MCONFIG_START(hp48_common)
	MCONFIG_CPU_ADD("maincpu", saturn_get_info, 3937007)
	MCONFIG_DEVICE_CONFIG(hp48_saturn_config)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, hp48)
	MCONFIG_NVRAM_HANDLER(nvram_generic_fill_00)
	MCONFIG_MACHINE_RESET(machine_reset_hp48)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(64)
	MCONFIG_SCREEN_VBLANK_TIME(0)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(131, 64)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 130, 0, 63)
	MCONFIG_PALETTE_LENGTH(256)
	MCONFIG_PALETTE_INIT(palette_init_hp48)
	MCONFIG_VIDEO_UPDATE(video_update_hp48)

	MCONFIG_SPEAKER_ADD("mono", 0.0, 0.0, 1.0)
	MCONFIG_SOUND_ADD("dac", SOUND_DAC, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)
MCONFIG_END

#define HP48_PORT_ADD(tag, config) \
	MCONFIG_DEVICE_ADD(tag, HP48_PORT, 0) \
	MCONFIG_DEVICE_CONFIG(config)

MCONFIG_START(hp48sx)
	MCONFIG_INCLUDE(hp48_common)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_CLOCK(2000000)
	MCONFIG_MACHINE_START(machine_start_hp48sx)
	MCONFIG_DEFAULT_LAYOUT("hp48sx")
	HP48_PORT_ADD("port1", hp48sx_port1_config)
	HP48_PORT_ADD("port2", hp48sx_port2_config)
	MCONFIG_KERMIT_ADD("rs232_k", hp48_kermit_config)
MCONFIG_END

MCONFIG_START(hp48s)
	MCONFIG_INCLUDE(hp48_common)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_CLOCK(2000000)
	MCONFIG_MACHINE_START(machine_start_hp48s)
	MCONFIG_DEFAULT_LAYOUT("hp48s")
	MCONFIG_KERMIT_ADD("rs232_k", hp48_kermit_config)
MCONFIG_END

MCONFIG_START(hp48gx)
	MCONFIG_INCLUDE(hp48_common)
	MCONFIG_MACHINE_START(machine_start_hp48gx)
	MCONFIG_DEFAULT_LAYOUT("hp48gx")
	HP48_PORT_ADD("port1", hp48gx_port1_config)
	HP48_PORT_ADD("port2", hp48gx_port2_config)
	MCONFIG_XMODEM_ADD("rs232_x", hp48_xmodem_config)
	MCONFIG_KERMIT_ADD("rs232_k", hp48_kermit_config)
MCONFIG_END

MCONFIG_START(hp48g)
	MCONFIG_INCLUDE(hp48_common)
	MCONFIG_MACHINE_START(machine_start_hp48g)
	MCONFIG_DEFAULT_LAYOUT("hp48g")
	MCONFIG_XMODEM_ADD("rs232_x", hp48_xmodem_config)
	MCONFIG_KERMIT_ADD("rs232_k", hp48_kermit_config)
MCONFIG_END

MCONFIG_START(hp48gp)
	MCONFIG_INCLUDE(hp48_common)
	MCONFIG_MACHINE_START(machine_start_hp48gp)
	MCONFIG_DEFAULT_LAYOUT("hp48gp")
	MCONFIG_XMODEM_ADD("rs232_x", hp48_xmodem_config)
	MCONFIG_KERMIT_ADD("rs232_k", hp48_kermit_config)
MCONFIG_END

/* ----- ROM sets ----- */

// clang-format off
ROM_START(hp48sx)
	ROM_REGION(0x40000, "maincpu", 0)
	ROM_DEFAULT_BIOS("j")
	ROM_SYSTEM_BIOS(0, "a", "Version A")
	ROMX_LOAD("sxrom-a", 0x00000, 0x40000, CRC(a87696c7), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "b", "Version B")
	ROMX_LOAD("sxrom-b", 0x00000, 0x40000, CRC(034f6ce4), ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "c", "Version C")
	ROMX_LOAD("sxrom-c", 0x00000, 0x40000, CRC(a9a0279d), ROM_BIOS(3))
	ROM_SYSTEM_BIOS(3, "d", "Version D")
	ROMX_LOAD("sxrom-d", 0x00000, 0x40000, CRC(f8f5dc58), ROM_BIOS(4))
	ROM_SYSTEM_BIOS(4, "e", "Version E")
	ROMX_LOAD("sxrom-e", 0x00000, 0x40000, CRC(704ffa08), ROM_BIOS(5))
	ROM_SYSTEM_BIOS(5, "j", "Version J")
	ROMX_LOAD("sxrom-j", 0x00000, 0x40000, CRC(1a6378ef), ROM_BIOS(6))
ROM_END

#define rom_hp48s rom_hp48sx

ROM_START(hp48gx)
	ROM_REGION(0x80000, "maincpu", 0)
	ROM_DEFAULT_BIOS("r")
	ROM_SYSTEM_BIOS(0, "k", "Version K")
	ROMX_LOAD("gxrom-k", 0x00000, 0x80000, CRC(bdd5d2ee), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "l", "Version L")
	ROMX_LOAD("gxrom-l", 0x00000, 0x80000, CRC(70958e6b), ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "m", "Version M")
	ROMX_LOAD("gxrom-m", 0x00000, 0x80000, CRC(e21a09e4), ROM_BIOS(3))
	ROM_SYSTEM_BIOS(3, "p", "Version P")
	ROMX_LOAD("gxrom-p", 0x00000, 0x80000, CRC(022d46df), ROM_BIOS(4))
	ROM_SYSTEM_BIOS(4, "r", "Version R")
	ROMX_LOAD("gxrom-r", 0x00000, 0x80000, CRC(00ee1a62), ROM_BIOS(5))
ROM_END

#define rom_hp48g rom_hp48gx
#define rom_hp48gp rom_hp48gx

ROM_START(hp38g)
	ROM_REGION(0x80000, "maincpu", 0)
	ROM_LOAD("hp38g.rom", 0x00000, 0x80000, CRC(31d9affc))
ROM_END

ROM_START(hp39g)
	ROM_REGION(0x100000, "maincpu", 0)
	ROM_LOAD("hp39g.rom", 0x00000, 0x100000, CRC(28268fdc))
ROM_END

ROM_START(hp49g)
	ROM_REGION(0x200000, "maincpu", 0)
	ROM_SYSTEM_BIOS(0, "1.00", "Version C-1.00")
	ROMX_LOAD("hp49gv100.rom", 0x00000, 0x200000, CRC(64c9826a), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "1.05", "Version C-1.05")
	ROMX_LOAD("hp49gv105.rom", 0x00000, 0x200000, CRC(cf777cac), ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "1.10", "Version C-1.10")
	ROMX_LOAD("hp49gv110.rom", 0x00000, 0x200000, CRC(e391efbd), ROM_BIOS(3))
	ROM_SYSTEM_BIOS(3, "1.16", "Version C-1.16")
	ROMX_LOAD("hp49gv116.rom", 0x00000, 0x200000, CRC(dcc0b39c), ROM_BIOS(4))
	ROM_SYSTEM_BIOS(4, "1.18", "Version C-1.18")
	ROMX_LOAD("hp49gv118.rom", 0x00000, 0x200000, CRC(73a6a195), ROM_BIOS(5))
	ROM_SYSTEM_BIOS(5, "1.19", "Version B-1.19-6")
	ROMX_LOAD("hp49gv119.rom", 0x00000, 0x200000, CRC(75218a18), ROM_BIOS(6))
ROM_END
// clang-format on

/* ----- records ----- */

#define HP48_DRIVER(name, parent, description, year, config, ports, rom, flags) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/hp48.cpp", parent, #name, description, year, \
	                                    "Hewlett Packard", config, INPUT_PORTS_NAME(ports), driver_init_hp48, \
	                                    ROM_NAME(rom), "0", flags };

HP48_DRIVER(hp48sx, "0", "HP48SX", "1990", hp48sx, hp48sx, hp48sx, 0)
HP48_DRIVER(hp48s, "hp48sx", "HP48S", "1991", hp48s, hp48sx, hp48sx, 0)
HP48_DRIVER(hp48gx, "0", "HP48GX", "1993", hp48gx, hp48gx, hp48gx, 0)
HP48_DRIVER(hp48g, "hp48gx", "HP48G", "1993", hp48g, hp48gx, hp48gx, 0)
HP48_DRIVER(hp48gp, "hp48gx", "HP48G+", "1998", hp48gp, hp48gx, hp48gx, 0)
HP48_DRIVER(hp38g, "hp48gx", "HP38G", "1995", hp48g, hp48gx, hp38g, 0)
HP48_DRIVER(hp39g, "hp48gx", "HP39G", "2000", hp48g, hp48gx, hp39g, GAME_NOT_WORKING)
HP48_DRIVER(hp49g, "hp48gx", "HP49G", "1999", hp48g, hp48gx, hp49g, 0)
