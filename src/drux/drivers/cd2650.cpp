// cd2650.cpp - the CD 2650, begun: a 2650 with its ROM and RAM up to 0x7FFF, and a
// screen that stays black.
//
// Its files:
//   tests  tests/drux/drivers/test_skeletons.cpp
#include "drux/video/blankscreen.h"
#include "emu/cpu/s2650/s2650.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/memory.h"
#include "emu/romload.h"

// clang-format off
static ADDRESS_MAP_START(cd2650_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x03ff) AM_ROM
	AM_RANGE(0x0400, 0x7fff) AM_RAM
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(cd2650_machine_config)
	MCONFIG_CPU_ADD("maincpu", s2650_get_info, 1000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, cd2650_mem)
	MCONFIG_INCLUDE(blank_screen_640x480)
MCONFIG_END

ROM_START(cd2650)
	ROM_REGION(0x8000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("cd2650.rom", 0x0000, 0x0400, "")
ROM_END

extern const game_driver driver_cd2650;
const game_driver driver_cd2650 = { "src/drux/drivers/cd2650.cpp", "0", "cd2650", "CD 2650", "1977",
	"Central Data", cd2650_machine_config, nullptr, nullptr, ROM_NAME(cd2650), nullptr,
	GAME_NOT_WORKING | GAME_NO_SOUND };
