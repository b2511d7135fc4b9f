// et3400.cpp - the Heathkit ET-3400 trainer: a 6800 with 256 bytes of RAM
// and its monitor ROM at the top of memory; the keypad and display are not
// connected.
//
// Its files:
//   tests  tests/drux/drivers/test_heathkit.cpp
#include "drux/video/blankscreen.h"
#include "emu/cpu/m6800/m6800.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/memory.h"
#include "emu/romload.h"

// clang-format off
static ADDRESS_MAP_START(et3400_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x00ff) AM_RAM
	AM_RANGE(0xfc00, 0xffff) AM_ROM
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(et3400_machine_config)
	MCONFIG_CPU_ADD("maincpu", m6800_get_info, 1000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, et3400_mem)
	MCONFIG_INCLUDE(blank_screen_640x480)
MCONFIG_END

ROM_START(et3400)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("et3400.bin", 0xfc00, 0x0400, CRC(2eff1f58))
ROM_END

extern const game_driver driver_et3400;
const game_driver driver_et3400 = { "src/drux/drivers/et3400.cpp", "0", "et3400", "Heathkit ET-3400", "1976",
	                                "Heath, Inc.", et3400_machine_config, nullptr, nullptr, ROM_NAME(et3400), nullptr,
	                                GAME_NOT_WORKING | GAME_NO_SOUND };
