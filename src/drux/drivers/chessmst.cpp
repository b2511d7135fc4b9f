// chessmst.cpp - the Chess-Master chess computer, begun: a Z80 with its ROM and RAM and a
// screen that stays black; nothing answers from 0x4000 up.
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
static ADDRESS_MAP_START(chessmst_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x27ff) AM_ROM
	AM_RANGE(0x2800, 0x3fff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(chessmst_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(chessmst_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, chessmst_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, chessmst_io)
	MCONFIG_INCLUDE(blank_screen_640x480)
MCONFIG_END

ROM_START(chessmst)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("056.bin", 0x0000, 0x0400, "")
	ROM_LOAD("057.bin", 0x0400, 0x0400, "")
	ROM_LOAD("058.bin", 0x0800, 0x0400, "")
	ROM_LOAD("059.bin", 0x0c00, 0x0400, "")
	ROM_LOAD("060.bin", 0x1000, 0x0400, "")
	ROM_LOAD("061.bin", 0x1400, 0x0400, "")
	ROM_LOAD("062.bin", 0x1800, 0x0400, "")
	ROM_LOAD("063.bin", 0x1c00, 0x0400, "")
	ROM_LOAD("064.bin", 0x2000, 0x0400, "")
	ROM_LOAD("065.bin", 0x2400, 0x0400, "")
ROM_END

extern const game_driver driver_chessmst;
const game_driver driver_chessmst = { "src/drux/drivers/chessmst.cpp", "0", "chessmst", "Chess-Master", "1984",
	                          "VEB Mikroelektronik Erfurt", chessmst_machine_config, nullptr, nullptr, ROM_NAME(chessmst), nullptr,
	                          GAME_NOT_WORKING | GAME_NO_SOUND };
