// msbc1.cpp - the Omnibyte MSBC-1, begun: a 68000 with its monitor ROM at 0 and at
// 0xF80000, and a screen that stays black.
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
static ADDRESS_MAP_START(msbc1_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x000000, 0x007fff) AM_ROM AM_REGION("user1", 0)
	AM_RANGE(0xf80000, 0xf87fff) AM_ROM AM_REGION("user1", 0)
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(msbc1_machine_config)
	MCONFIG_CPU_ADD("maincpu", m68000_get_info, 8000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, msbc1_mem)
	MCONFIG_INCLUDE(blank_screen_640x480)
MCONFIG_END

ROM_START(msbc1)
	ROM_REGION16_BE(0x8000, "user1", ROMREGION_ERASEFF)
	ROM_LOAD16_BYTE("msbc1.u19", 0x0000, 0x4000, "")
	ROM_LOAD16_BYTE("msbc1.u18", 0x0001, 0x4000, "")
ROM_END

extern const game_driver driver_msbc1;
const game_driver driver_msbc1 = { "src/drux/drivers/msbc1.cpp", "0", "msbc1", "MSBC-1", "19??",
	"Omnibyte", msbc1_machine_config, nullptr, nullptr, ROM_NAME(msbc1), nullptr,
	GAME_NOT_WORKING | GAME_NO_SOUND };
