// pro80.cpp - the Protec Pro-80, begun: a Z80 with its ROM and 2 KB of RAM, and a
// screen that stays black.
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
static ADDRESS_MAP_START(pro80_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x03ff) AM_ROM
	AM_RANGE(0x1000, 0x17ff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(pro80_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(pro80_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pro80_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, pro80_io)
	MCONFIG_INCLUDE(blank_screen_640x480)
MCONFIG_END

ROM_START(pro80)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("pro80.bin", 0x0000, 0x0400, "")
ROM_END

extern const game_driver driver_pro80;
const game_driver driver_pro80 = { "src/drux/drivers/pro80.cpp", "0", "pro80", "Pro-80", "1981",
	"Protec", pro80_machine_config, nullptr, nullptr, ROM_NAME(pro80), nullptr,
	GAME_NOT_WORKING | GAME_NO_SOUND };
