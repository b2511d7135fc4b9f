// vk100.cpp - the VK100 graphics terminal: an 8085A running its boot ROMs
// with 32 KB of RAM and a blank screen (vt220.h).
#include "drux/drivers/vt220.h"

#include "emu/cpu/i8085/i8085.h"
#include "emu/driver.h"
#include "emu/romload.h"

// clang-format off
static ADDRESS_MAP_START(vk100_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x67ff) AM_ROM
	AM_RANGE(0x8000, 0xffff) AM_RAM
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(vk100_machine_config)
	MCONFIG_CPU_ADD("maincpu", i8085_get_info, 5068800)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, vk100_mem)
	DEC_BLANK_SCREEN(640, 480)
MCONFIG_END

ROM_START(vk100)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("23-031e4-00.rom1", 0x0000, 0x2000, CRC(c8596398))
	ROM_LOAD("23-017e4-00.rom2", 0x2000, 0x2000, CRC(e857a01e))
	ROM_LOAD("23-018e4-00.rom3", 0x4000, 0x2000, CRC(b3e7903b))
	ROM_LOAD("23-190e2-00.rom4", 0x6000, 0x1000, CRC(ad596fa5))
	ROM_REGION(0x10000, "proms", ROMREGION_ERASEFF)
	ROM_LOAD("6301.pr3", 0x0000, 0x0100, CRC(75885a9f))
	ROM_LOAD("6309.pr1", 0x0100, 0x0100, CRC(71b01864))
	ROM_LOAD("6309.pr2", 0x0200, 0x0100, CRC(198317fc))
	ROM_LOAD("7643.pr4", 0x0300, 0x0400, CRC(e8ecf59f))
ROM_END

extern const game_driver driver_vk100;
// The extern declaration just above gives this record external linkage; a const object at
// namespace scope would otherwise be private to its file. The initializers are positional, so a
// value left out shifts the ones behind it into the wrong fields. The nullptr right after the
// machine configuration sits where a driver with inputs puts its INPUT_PORTS_NAME, because no port
// list is declared here. ROM_NAME(vk100) ties the record to the ROM set above.
const game_driver driver_vk100 = { "src/drux/drivers/vk100.cpp", "0", "vk100", "VK 100", "1980", "DEC",
	                               vk100_machine_config, nullptr, nullptr, ROM_NAME(vk100), nullptr,
	                               GAME_NOT_WORKING | GAME_NO_SOUND };
