// sym1.cpp - the Synertek SYM-1: a 1 MHz 6502 board with 1-4 KB of RAM, a
// 4 KB monitor and four 4 KB ROM sockets, a 6532 RIOT scanning a 25-key
// keypad and driving six LED digits through a 74145, three 6522 VIAs and a
// speaker on the decoder.
//
// Its files:
//   machine  src/drux/machine/sym1.cpp
//   tests    tests/drux/drivers/test_sym1.cpp
#include "drux/drivers/sym1.h"

#include "drux/devices/druxram.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/speaker.h"

// clang-format off
static ADDRESS_MAP_START(sym1_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x03ff) AM_RAM
	AM_RANGE(0x0400, 0x07ff) AM_READWRITE_BANK("bank2")
	AM_RANGE(0x0800, 0x0bff) AM_READWRITE_BANK("bank3")
	AM_RANGE(0x0c00, 0x0fff) AM_READWRITE_BANK("bank4")
	AM_RANGE(0x8000, 0x8fff) AM_ROM
	AM_RANGE(0xa000, 0xa00f) AM_DEVREADWRITE("via6522_0", via_r, via_w)
	AM_RANGE(0xa400, 0xa40f) AM_DEVREADWRITE("riot", riot6532_r, riot6532_w)
	AM_RANGE(0xa600, 0xa67f) AM_READWRITE_BANK("bank5")
	AM_RANGE(0xa800, 0xa80f) AM_DEVREADWRITE("via6522_1", via_r, via_w)
	AM_RANGE(0xac00, 0xac0f) AM_DEVREADWRITE("via6522_2", via_r, via_w)
	AM_RANGE(0xb000, 0xefff) AM_ROM
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define SYM1KEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define SYM1WP(mask, name) \
	PORT_CONFNAME(mask, mask, name) \
	PORT_CONFSETTING(0x00, "Off") \
	PORT_CONFSETTING(mask, "On")

// clang-format off
INPUT_PORTS_START(sym1)
	PORT_START("ROW-0")
	SYM1KEY(0x01, "0     USR 0", 0) SYM1KEY(0x02, "4     USR 4", 4) SYM1KEY(0x04, "8     JUMP", 8)
	SYM1KEY(0x08, "C     CALC", C) SYM1KEY(0x10, "CR    S DBL", ENTER) SYM1KEY(0x20, "GO    LD P", F3)
	SYM1KEY(0x40, "LD 2  LD 1", F1)
	PORT_BIT(0x80, 0x80, UNUSED)
	PORT_START("ROW-1")
	SYM1KEY(0x01, "1     USR 1", 1) SYM1KEY(0x02, "5     USR 5", 5) SYM1KEY(0x04, "9     VER", 9)
	SYM1KEY(0x08, "D     DEP", D) SYM1KEY(0x10, "-     +", MINUS) SYM1KEY(0x20, "REG   SAV P", F4)
	SYM1KEY(0x40, "SAV 2 SAV 1", F2)
	PORT_BIT(0x80, 0x80, UNUSED)
	PORT_START("ROW-2")
	SYM1KEY(0x01, "2     USR 2", 2) SYM1KEY(0x02, "6     USR 6", 6) SYM1KEY(0x04, "A     ASCII", A)
	SYM1KEY(0x08, "E     EXEC", E)
	SYM1KEY(0x10, "\xe2\x86\x92     \xe2\x86\x90", RIGHT) PORT_CODE(KEYCODE(ITEM_ID_LEFT))
	SYM1KEY(0x20, "MEM   WP", F5)
	PORT_BIT(0xc0, 0xc0, UNUSED)
	PORT_START("ROW-3")
	SYM1KEY(0x01, "3     USR 3", 3) SYM1KEY(0x02, "7     USR 7", 7) SYM1KEY(0x04, "B     B MOV", B)
	SYM1KEY(0x08, "F     FILL", F) SYM1KEY(0x10, "SHIFT", LSHIFT) PORT_CODE(KEYCODE(ITEM_ID_RSHIFT))
	PORT_BIT(0xe0, 0xe0, UNUSED)
	PORT_START("IN4")
	SYM1KEY(0x40, "DEBUG ON", F7) SYM1KEY(0x80, "DEBUG OFF", F6)
	PORT_BIT(0x3f, 0x3f, UNUSED)
	PORT_START("WP")
	SYM1WP(0x01, "6532 RAM WP") SYM1WP(0x02, "1K RAM WP") SYM1WP(0x04, "2K RAM WP") SYM1WP(0x08, "3K RAM WP")
INPUT_PORTS_END
// clang-format on

#undef SYM1WP
#undef SYM1KEY

/* ----- layout ----- */

#define SYM1_DIGIT(n, left, right) \
	"\t\t<bezel name=\"digit" #n "\" element=\"digit\"><bounds left=\"" #left "\" top=\"10\" right=\"" #right \
	"\" bottom=\"59\" /></bezel>\n"

static const char sym1_layout[] =
	"<?xml version=\"1.0\"?>\n"
	"<voxalayout version=\"2\">\n"
	"\t<element name=\"digit\" defstate=\"0\">\n"
	"\t\t<led7seg><color red=\"1.0\" green=\"0\" blue=\"0\" /></led7seg>\n"
	"\t</element>\n"
	"\t<element name=\"background\">\n"
	"\t\t<rect><bounds left=\"0\" top=\"0\" right=\"1\" bottom=\"1\" />"
	"<color red=\"0\" green=\"0\" blue=\"0\" /></rect>\n"
	"\t</element>\n"
	"\t<view name=\"LEDs only\">\n"
	"\t\t<bezel element=\"background\"><bounds left=\"0\" top=\"0\" right=\"274\" bottom=\"69\" /></bezel>\n"
	SYM1_DIGIT(0, 10, 44) SYM1_DIGIT(1, 54, 88) SYM1_DIGIT(2, 98, 132) SYM1_DIGIT(3, 142, 176)
	SYM1_DIGIT(4, 186, 220) SYM1_DIGIT(5, 230, 264)
	"\t</view>\n"
	"</voxalayout>\n";

#undef SYM1_DIGIT

/* ----- machine configuration ----- */

MCONFIG_START(sym1_machine_config)
	MCONFIG_CPU_ADD("maincpu", m6502_get_info, 1000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, sym1_map)
	MCONFIG_MACHINE_RESET(sym1_machine_reset)
	MCONFIG_DEFAULT_LAYOUT(sym1_layout)
	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("speaker", SOUND_SPEAKER, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)
	MCONFIG_DEVICE_ADD("riot", RIOT6532, 1000000)
	MCONFIG_DEVICE_CONFIG(sym1_riot_interface)
	MCONFIG_DEVICE_ADD("ttl74145", TTL74145, 0)
	MCONFIG_DEVICE_CONFIG(sym1_ttl74145_intf)
	MCONFIG_DEVICE_ADD("via6522_0", VIA6522, 0)
	MCONFIG_DEVICE_CONFIG(sym1_via0)
	MCONFIG_DEVICE_ADD("via6522_1", VIA6522, 0)
	MCONFIG_DEVICE_CONFIG(sym1_via1)
	MCONFIG_DEVICE_ADD("via6522_2", VIA6522, 0)
	MCONFIG_DEVICE_CONFIG(sym1_via2)
	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("4K")
	MCONFIG_RAM_EXTRA_OPTIONS("1K,2K,3K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

/* ----- ROM set ----- */

// clang-format off
ROM_START(sym1)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_SYSTEM_BIOS(0, "ver10", "Version 1.0")
	ROMX_LOAD("symon1_0.bin", 0x8000, 0x1000, CRC(97928583) SHA1(6ac52c54adb7a086d51bc7f6d55dd30ab3a0a331), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "ver11", "Version 1.1")
	ROMX_LOAD("symon1_1.bin", 0x8000, 0x1000, CRC(7a4b1e12) SHA1(cebdf815105592658cfb7af262f2101d2aeab786), ROM_BIOS(2))
	ROM_LOAD("rae_b000", 0xb000, 0x1000, CRC(f6429326) SHA1(6f2f10649b54f54217bb35c8c453b5d05434bd86))
	ROM_LOAD("bas_c000", 0xc000, 0x1000, CRC(c168fe70) SHA1(7447a5e229140cbbde4cf90886966a5d93aa24e1))
	ROM_LOAD("bas_d000", 0xd000, 0x1000, CRC(8375a978) SHA1(240301bf8bb8ddb99b65a585f17895e1ad872631))
	ROM_LOAD("rae_e000", 0xe000, 0x1000, CRC(2255444b) SHA1(c7dd812962c2e2edd2faa7055e9cce4e769c0388))
ROM_END
// clang-format on

/* ----- system driver ----- */

extern const game_driver driver_sym1;
// Each BIOS choice in the ROM set puts its own monitor at 8000, while the four ROMs at B000-E000
// load with either one. The map names bank2 to bank5 without giving them memory, so they must have
// a base before the CPU touches 0400-0FFF or A600-A67F. The two hooks into the machine code are
// sym1_driver_init, named in this record, and sym1_machine_reset, named in the configuration.
// Device and region tags tie the tables together by spelling alone: renaming "riot" or "via6522_0"
// in the configuration means renaming it in sym1_map too.
const game_driver driver_sym1 = { "src/drux/drivers/sym1.cpp", "0", "sym1", "SYM-1/SY-VIM-1", "1978",
	                              "Synertek Systems Corp.", sym1_machine_config, INPUT_PORTS_NAME(sym1),
	                              sym1_driver_init, ROM_NAME(sym1), nullptr, 0 };
