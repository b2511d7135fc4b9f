// sc2.cpp - the Schachcomputer SC2 chess computer, begun: a Z80 with its ROM and RAM
// and a screen that stays black; nothing answers from 0x4000 up.
//
// Its files:
//   tests  tests/drux/drivers/test_skeletons.cpp
#include "drux/video/blankscreen.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/memory.h"
#include "emu/romload.h"

// clang-format off
static ADDRESS_MAP_START(sc2_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x0fff) AM_ROM
	AM_RANGE(0x1000, 0x1fff) AM_RAM
	AM_RANGE(0x2000, 0x33ff) AM_ROM
	AM_RANGE(0x3400, 0x3fff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(sc2_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(sc2_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, sc2_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, sc2_io)
	MCONFIG_INCLUDE(blank_screen_640x480)
MCONFIG_END

ROM_START(sc2)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("bm008.bin", 0x0000, 0x0400, "")
	ROM_LOAD("bm009.bin", 0x0400, 0x0400, "")
	ROM_LOAD("bm010.bin", 0x0800, 0x0400, "")
	ROM_LOAD("bm011.bin", 0x0c00, 0x0400, "")
	ROM_LOAD("bm012.bin", 0x2000, 0x0400, "")
	ROM_LOAD("bm013.bin", 0x2400, 0x0400, "")
	ROM_LOAD("bm014.bin", 0x2800, 0x0400, "")
	ROM_LOAD("bm015.bin", 0x2c00, 0x0400, "")
	ROM_LOAD("bm016.bin", 0x3000, 0x0400, "")
ROM_END

extern const game_driver driver_sc2;
const game_driver driver_sc2 = { "src/drux/drivers/sc2.cpp", "0", "sc2", "Schachcomputer SC2", "19??",
	                          "VEB Mikroelektronik Erfurt", sc2_machine_config, nullptr, nullptr, ROM_NAME(sc2), nullptr,
	                          GAME_NOT_WORKING | GAME_NO_SOUND };
