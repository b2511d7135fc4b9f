// chaos.cpp - the Chaos 2, begun: a 2650 with its ROMs and RAM, and a screen that
// stays black.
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
static ADDRESS_MAP_START(chaos_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x2fff) AM_ROM
	AM_RANGE(0x3000, 0x6fff) AM_RAM
	AM_RANGE(0x7000, 0x7fff) AM_ROM
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(chaos_machine_config)
	MCONFIG_CPU_ADD("maincpu", s2650_get_info, 1000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, chaos_mem)
	MCONFIG_INCLUDE(blank_screen_640x480)
MCONFIG_END

ROM_START(chaos)
	ROM_REGION(0x8000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("chaos.001", 0x0000, 0x1000, "")
	ROM_LOAD("chaos.002", 0x1000, 0x1000, "")
	ROM_LOAD("chaos.003", 0x2000, 0x1000, "")
	ROM_LOAD("chaos.004", 0x7000, 0x1000, "")
ROM_END

extern const game_driver driver_chaos;
const game_driver driver_chaos = { "src/drux/drivers/chaos.cpp", "0", "chaos", "Chaos 2", "1983",
	"<unknown>", chaos_machine_config, nullptr, nullptr, ROM_NAME(chaos), nullptr,
	GAME_NOT_WORKING | GAME_NO_SOUND };
