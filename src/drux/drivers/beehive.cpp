// beehive.cpp - the BeeHive DM3270 terminal, begun: an 8085A with its ROMs and RAM and
// a screen that stays black.
//
// Its files:
//   tests  tests/drux/drivers/test_skeletons.cpp
#include "drux/video/blankscreen.h"
#include "emu/cpu/i8085/i8085.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/memory.h"
#include "emu/romload.h"

// clang-format off
static ADDRESS_MAP_START(beehive_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x17ff) AM_ROM
	AM_RANGE(0x1800, 0xffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(beehive_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(beehive_machine_config)
	MCONFIG_CPU_ADD("maincpu", i8085_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, beehive_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, beehive_io)
	MCONFIG_INCLUDE(blank_screen_640x480)
MCONFIG_END

ROM_START(beehive)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("dm3270-1.rom", 0x0000, 0x0800, "")
	ROM_LOAD("dm3270-2.rom", 0x0800, 0x0800, "")
	ROM_LOAD("dm3270-3.rom", 0x1000, 0x0800, "")
ROM_END

extern const game_driver driver_beehive;
const game_driver driver_beehive = { "src/drux/drivers/beehive.cpp", "0", "beehive", "DM3270", "19??",
	"BeeHive", beehive_machine_config, nullptr, nullptr, ROM_NAME(beehive), nullptr,
	GAME_NOT_WORKING | GAME_NO_SOUND };
