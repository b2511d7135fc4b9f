// sdk85.cpp - the Intel SDK-85 kit: an 8085A with its 2 KB monitor, an
// empty second ROM socket that reads 0xFF, and three blocks of RAM; the
// keypad and display are not connected.
//
// Its files:
//   tests  tests/drux/drivers/test_intelboards.cpp
#include "drux/video/blankscreen.h"
#include "emu/cpu/i8085/i8085.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/memory.h"
#include "emu/romload.h"

// clang-format off
static ADDRESS_MAP_START(sdk85_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x07ff) AM_ROM
	AM_RANGE(0x0800, 0x0fff) AM_ROM
	AM_RANGE(0x1800, 0x1fff) AM_RAM
	AM_RANGE(0x2000, 0x27ff) AM_RAM
	AM_RANGE(0x2800, 0x2fff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(sdk85_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(sdk85_machine_config)
	MCONFIG_CPU_ADD("maincpu", i8085_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, sdk85_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, sdk85_io)
	MCONFIG_INCLUDE(blank_screen_640x480)
MCONFIG_END

ROM_START(sdk85)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("sdk85.a14", 0x0000, 0x0800, CRC(9d5a983f))
ROM_END

extern const game_driver driver_sdk85;
const game_driver driver_sdk85 = { "src/drux/drivers/sdk85.cpp", "0", "sdk85", "SDK-85", "1977", "Intel",
	                               sdk85_machine_config, nullptr, nullptr, ROM_NAME(sdk85), nullptr,
	                               GAME_NOT_WORKING | GAME_NO_SOUND };
