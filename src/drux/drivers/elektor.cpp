// elektor.cpp - the Elektor TV Games Computer: a 2650 at 1 MHz with 2 KB
// of ROM and 30 KB of RAM; its video and sound are not emulated, so the
// screen stays black.
//
// Its files:
//   tests  tests/drux/drivers/test_elektor.cpp (ROM of tests/support/bkerom.h)
#include "drux/video/blankscreen.h"
#include "emu/cpu/s2650/s2650.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/romload.h"

// clang-format off
static ADDRESS_MAP_START(elektor_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x07ff) AM_ROM
	AM_RANGE(0x0800, 0x7fff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(elektor_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
ADDRESS_MAP_END

INPUT_PORTS_START(elektor)
INPUT_PORTS_END
// clang-format on

MCONFIG_START(elektor_machine_config)
	MCONFIG_CPU_ADD("maincpu", s2650_get_info, 1000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, elektor_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, elektor_io)
	MCONFIG_INCLUDE(blank_screen_640x480)
MCONFIG_END

// clang-format off
ROM_START(elektor)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("elektor.rom", 0x0000, 0x0800, CRC(e6ef1ee1))
ROM_END
// clang-format on

extern const game_driver driver_elektor;
const game_driver driver_elektor = { "src/drux/drivers/elektor.cpp", "0", "elektor", "Elektor TV Games Computer",
	                                 "1979", "Elektor", elektor_machine_config, INPUT_PORTS_NAME(elektor), nullptr,
	                                 ROM_NAME(elektor), nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
