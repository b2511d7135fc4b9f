// sys2900.cpp - the Systems Group System 2900, begun: a Z80 with RAM around its boot
// ROM and a screen that stays black.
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
static ADDRESS_MAP_START(sys2900_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0xefff) AM_RAM
	AM_RANGE(0xf000, 0xf7ff) AM_ROM
	AM_RANGE(0xf800, 0xffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(sys2900_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(sys2900_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, sys2900_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, sys2900_io)
	MCONFIG_INCLUDE(blank_screen_640x480)
MCONFIG_END

ROM_START(sys2900)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("104401cpc.bin", 0xf000, 0x0800, "")
ROM_END

extern const game_driver driver_sys2900;
const game_driver driver_sys2900 = { "src/drux/drivers/sys2900.cpp", "0", "sys2900", "System 2900", "1981",
	"Systems Group", sys2900_machine_config, nullptr, nullptr, ROM_NAME(sys2900), nullptr,
	GAME_NOT_WORKING | GAME_NO_SOUND };
