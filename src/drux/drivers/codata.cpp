// codata.cpp - the Contel Codata, begun: a 68000 with an empty map; its boot ROMs and
// PROMs are loaded and not mapped, and the screen stays black.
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
static ADDRESS_MAP_START(codata_mem, ADDRESS_SPACE_PROGRAM, 16)
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(codata_machine_config)
	MCONFIG_CPU_ADD("maincpu", m68000_get_info, 8000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, codata_mem)
	MCONFIG_INCLUDE(blank_screen_640x480)
MCONFIG_END

ROM_START(codata)
	ROM_REGION16_BE(0x8000, "user1", ROMREGION_ERASEFF)
	ROM_LOAD16_BYTE("27-0042-01a boot 00 u101 rev 3.6.2 9-28-83.u101", 0x0000, 0x2000, "")
	ROM_LOAD16_BYTE("27-0043-01a boot 01 u102 rev 3.6.2 9-28-83.u102", 0x4000, 0x2000, "")
	ROM_LOAD16_BYTE("27-0044-01a boot e0 u103 rev 3.6.2 9-28-83.u103", 0x0001, 0x2000, "")
	ROM_LOAD16_BYTE("27-0045-01a boot e1 u104 rev 3.6.2 9-28-83.u104", 0x4001, 0x2000, "")
	ROM_REGION(0x240, "proms", ROMREGION_ERASEFF)
	ROM_LOAD("p0.u502", 0x0000, 0x0020, "")
	ROM_LOAD("p1.u602", 0x0020, 0x0020, "")
	ROM_LOAD("p2.u503", 0x0040, 0x0200, "")
ROM_END

extern const game_driver driver_codata;
const game_driver driver_codata = { "src/drux/drivers/codata.cpp", "0", "codata", "Codata", "1982",
	"Contel Codata Corporation", codata_machine_config, nullptr, nullptr, ROM_NAME(codata), nullptr,
	GAME_NOT_WORKING | GAME_NO_SOUND };
