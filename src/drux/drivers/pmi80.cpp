// pmi80.cpp - the Tesla PMI-80: an 8080 trainer board running its 1 KB
// monitor with RAM behind it. Its display, keypad and tape are not
// emulated yet.
//
//   0000-03FF  ROM      0400-1FFF  RAM      I/O: nothing
//
// Its tests: tests/drux/drivers/test_pmi80.cpp.
#include "drux/video/blankscreen.h"
#include "emu/cpu/i8085/i8085.h"
#include "emu/driver.h"
#include "emu/memory.h"
#include "emu/romload.h"

// clang-format off
static ADDRESS_MAP_START(pmi80_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x03ff) AM_ROM
	AM_RANGE(0x0400, 0x1fff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(pmi80_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(pmi80_machine_config)
	MCONFIG_CPU_ADD("maincpu", i8080_get_info, 1000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pmi80_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, pmi80_io)
	MCONFIG_INCLUDE(blank_screen_640x480)
MCONFIG_END

ROM_START(pmi80)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("pmi80_monitor.rom", 0x0000, 0x0400, CRC(b93f4407) SHA1(43153441070ed0572f33d2815635eb7bae878e38))
ROM_END

extern const game_driver driver_pmi80;
const game_driver driver_pmi80 = { "src/drux/drivers/pmi80.cpp", "0", "pmi80", "PMI-80", "1982", "Tesla",
	                               pmi80_machine_config, nullptr, nullptr, ROM_NAME(pmi80), nullptr,
	                               GAME_NOT_WORKING | GAME_NO_SOUND };
