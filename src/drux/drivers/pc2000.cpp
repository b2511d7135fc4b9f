// pc2000.cpp - the VTech PreComputer 2000, begun: a Z80 with empty program
// and I/O maps (every read 0xFF) and a screen that stays black.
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
static ADDRESS_MAP_START(pc2000_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
ADDRESS_MAP_END

static ADDRESS_MAP_START(pc2000_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(pc2000_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pc2000_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, pc2000_io)
	MCONFIG_INCLUDE(blank_screen_640x480)
MCONFIG_END

ROM_START(pc2000)
	ROM_REGION(0x1000000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("lh532hee_9344_d.u4", 0x000000, 0x040000, "")
ROM_END

extern const game_driver driver_pc2000;
const game_driver driver_pc2000 = { "src/drux/drivers/pc2000.cpp", "0", "pc2000", "PreComputer 2000", "1993",
	                                "Video Technology", pc2000_machine_config, nullptr, nullptr, ROM_NAME(pc2000),
	                                nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
