// indiana.cpp - the Indiana University 68030 board, begun: a 68030 with its boot ROM
// and RAM blocks mirrored through the upper address bits, and a screen that
// stays black.
//
// Its files:
//   tests  tests/drux/drivers/test_skeletons.cpp
#include "drux/video/blankscreen.h"
#include "emu/cpu/m68000/m68kcpu.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/memory.h"
#include "emu/romload.h"

// clang-format off
static ADDRESS_MAP_START(indiana_mem, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000000, 0x0000ffff) AM_MIRROR(0x7f800000) AM_ROM
	AM_RANGE(0x00100000, 0x00107fff) AM_MIRROR(0x7f8f8000) AM_RAM
	AM_RANGE(0x00200000, 0x002fffff) AM_MIRROR(0x7f800000) AM_RAM
	AM_RANGE(0x00400000, 0x004fffff) AM_MIRROR(0x7f800000) AM_RAM
	AM_RANGE(0x00500000, 0x005fffff) AM_MIRROR(0x7f800000) AM_RAM
	AM_RANGE(0x00600000, 0x006fffff) AM_MIRROR(0x7f800000) AM_RAM
	AM_RANGE(0x00700000, 0x007fffff) AM_MIRROR(0x7f800000) AM_RAM
	AM_RANGE(0x80000000, 0x803fffff) AM_MIRROR(0x7fc00000) AM_RAM
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(indiana_machine_config)
	MCONFIG_CPU_ADD("maincpu", m68030_get_info, 16000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, indiana_mem)
	MCONFIG_INCLUDE(blank_screen_640x480)
MCONFIG_END

ROM_START(indiana)
	ROM_REGION32_BE(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "v9", "ver 0.9")
	ROMX_LOAD("prom0_9.bin", 0x0000, 0x10000, "", ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "v8", "ver 0.8")
	ROMX_LOAD("prom0_8.bin", 0x0000, 0x10000, "", ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "v7", "ver 0.7")
	ROMX_LOAD("prom0_7.bin", 0x0000, 0x10000, "", ROM_BIOS(3))
ROM_END

extern const game_driver driver_indiana;
const game_driver driver_indiana = { "src/drux/drivers/indiana.cpp", "0", "indiana", "Indiana University 68030 board", "1993",
	"Indiana University", indiana_machine_config, nullptr, nullptr, ROM_NAME(indiana), nullptr,
	GAME_NOT_WORKING | GAME_NO_SOUND };
