// sol20.cpp - the Processor Technology SOL-20, begun: an 8080 with RAM around its
// SOLOS ROM and a screen that stays black. Unmapped reads are not forced
// high.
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
static ADDRESS_MAP_START(sol20_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xbfff) AM_RAM
	AM_RANGE(0xc000, 0xc7ff) AM_ROM
	AM_RANGE(0xc800, 0xffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(sol20_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(sol20_machine_config)
	MCONFIG_CPU_ADD("maincpu", i8080_get_info, 2045454)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, sol20_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, sol20_io)
	MCONFIG_INCLUDE(blank_screen_640x480)
MCONFIG_END

ROM_START(sol20)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("solos.rom", 0xc000, 0x0800, BAD_DUMP)
ROM_END

extern const game_driver driver_sol20;
const game_driver driver_sol20 = { "src/drux/drivers/sol20.cpp", "0", "sol20", "SOL-20", "1976",
	"Processor Technology Corporation", sol20_machine_config, nullptr, nullptr, ROM_NAME(sol20), nullptr,
	GAME_NOT_WORKING | GAME_NO_SOUND };
