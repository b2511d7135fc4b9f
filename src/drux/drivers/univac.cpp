// univac.cpp - the Sperry Univac UTS-20 terminal, begun: a Z80 with its ROM and RAM and
// a screen that stays black.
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
static ADDRESS_MAP_START(uts20_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x4fff) AM_ROM
	AM_RANGE(0x5000, 0xffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(uts20_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(uts20_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, uts20_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, uts20_io)
	MCONFIG_INCLUDE(blank_screen_640x480)
MCONFIG_END

ROM_START(uts20)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("uts20a.rom", 0x0000, 0x1000, "")
	ROM_LOAD("uts20b.rom", 0x1000, 0x1000, "")
	ROM_LOAD("uts20c.rom", 0x2000, 0x1000, "")
	ROM_LOAD("uts20d.rom", 0x3000, 0x1000, "")
	ROM_LOAD("uts20e.rom", 0x4000, 0x1000, "")
ROM_END

extern const game_driver driver_uts20;
const game_driver driver_uts20 = { "src/drux/drivers/univac.cpp", "0", "uts20", "UTS-20", "198?",
	                          "Sperry Univac", uts20_machine_config, nullptr, nullptr, ROM_NAME(uts20), nullptr,
	                          GAME_NOT_WORKING | GAME_NO_SOUND };
