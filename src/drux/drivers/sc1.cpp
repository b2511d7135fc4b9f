// sc1.cpp - the Schachcomputer SC1 chess computer, begun: a Z80 with its ROM and RAM
// and a screen that stays black.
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
static ADDRESS_MAP_START(sc1_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x0fff) AM_ROM
	AM_RANGE(0x1000, 0xffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(sc1_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(sc1_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, sc1_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, sc1_io)
	MCONFIG_INCLUDE(blank_screen_640x480)
MCONFIG_END

ROM_START(sc1)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	// both images sit at 0; the second one loaded is the one the CPU sees
	ROM_LOAD("sc1.rom", 0x0000, 0x1000, "")
	ROM_LOAD("sc1-v2.bin", 0x0000, 0x1000, "")
ROM_END

extern const game_driver driver_sc1;
const game_driver driver_sc1 = { "src/drux/drivers/sc1.cpp", "0", "sc1", "Schachcomputer SC1", "19??",
	                          "VEB Mikroelektronik Erfurt", sc1_machine_config, nullptr, nullptr, ROM_NAME(sc1), nullptr,
	                          GAME_NOT_WORKING | GAME_NO_SOUND };
