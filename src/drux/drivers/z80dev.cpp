// z80dev.cpp - a Z80 development board, begun: a Z80 with its ROM and 256 bytes of RAM,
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
static ADDRESS_MAP_START(z80dev_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x07ff) AM_ROM
	AM_RANGE(0x1000, 0x10ff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(z80dev_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(z80dev_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, z80dev_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, z80dev_io)
	MCONFIG_INCLUDE(blank_screen_640x480)
MCONFIG_END

ROM_START(z80dev)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("z80dev.bin", 0x0000, 0x0800, "")
ROM_END

extern const game_driver driver_z80dev;
const game_driver driver_z80dev = { "src/drux/drivers/z80dev.cpp", "0", "z80dev", "Z80 dev board", "198?",
	"<unknown>", z80dev_machine_config, nullptr, nullptr, ROM_NAME(z80dev), nullptr,
	GAME_NOT_WORKING | GAME_NO_SOUND };
