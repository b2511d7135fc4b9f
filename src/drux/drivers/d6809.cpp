// d6809.cpp - the 6809 Portable, begun: a 6809E with RAM and its ROM at the top,
// and a screen that stays black.
//
// Its files:
//   tests  tests/drux/drivers/test_skeletons.cpp
#include "drux/video/blankscreen.h"
#include "emu/cpu/m6809/m6809.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/memory.h"
#include "emu/romload.h"

// clang-format off
static ADDRESS_MAP_START(d6809_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0xdfff) AM_RAM
	AM_RANGE(0xe000, 0xffff) AM_ROM
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(d6809_machine_config)
	MCONFIG_CPU_ADD("maincpu", m6809e_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, d6809_mem)
	MCONFIG_INCLUDE(blank_screen_640x480)
MCONFIG_END

ROM_START(d6809)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("d6809.rom", 0xe000, 0x2000, "")
ROM_END

extern const game_driver driver_d6809;
const game_driver driver_d6809 = { "src/drux/drivers/d6809.cpp", "0", "d6809", "6809 Portable", "198?",
	"<unknown>", d6809_machine_config, nullptr, nullptr, ROM_NAME(d6809), nullptr,
	GAME_NOT_WORKING | GAME_NO_SOUND };
