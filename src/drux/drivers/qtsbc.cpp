// qtsbc.cpp - the Computer Systems QT SBC +2/4, begun: a Z80 with its ROM and RAM, and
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
static ADDRESS_MAP_START(qtsbc_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x07ff) AM_ROM
	AM_RANGE(0x0800, 0xffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(qtsbc_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(qtsbc_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, qtsbc_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, qtsbc_io)
	MCONFIG_INCLUDE(blank_screen_640x480)
MCONFIG_END

ROM_START(qtsbc)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("qtsbc.bin", 0x0000, 0x0800, "")
ROM_END

extern const game_driver driver_qtsbc;
const game_driver driver_qtsbc = { "src/drux/drivers/qtsbc.cpp", "0", "qtsbc", "QT SBC +2/4", "19??",
	"Computer Systems Inc.", qtsbc_machine_config, nullptr, nullptr, ROM_NAME(qtsbc), nullptr,
	GAME_NOT_WORKING | GAME_NO_SOUND };
