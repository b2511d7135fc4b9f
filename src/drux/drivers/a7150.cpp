// a7150.cpp - the Robotron A7150: an 8086 at 4.915 MHz with RAM to
// 0xEFFFF and its 32 KB ROM at 0xF8000. No I/O and no picture yet.
//
// Its files:
//   tests  tests/drux/drivers/test_robotron.cpp (ROMs of tests/support/robotronrom.h)
#include "drux/video/blankscreen.h"
#include "emu/cpu/i86/i86.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"

namespace {

void machine_reset_a7150(running_machine *) {}

} // namespace

// clang-format off
static ADDRESS_MAP_START(a7150_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_UNMAP_HIGH
	AM_RANGE(0x00000, 0xeffff) AM_RAM
	AM_RANGE(0xf8000, 0xfffff) AM_ROM AM_REGION("user1", 0)
ADDRESS_MAP_END

INPUT_PORTS_START(a7150)
INPUT_PORTS_END
// clang-format on

MCONFIG_START(a7150_machine_config)
	MCONFIG_CPU_ADD("maincpu", i8086_get_info, 4915000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, a7150_mem)
	MCONFIG_MACHINE_RESET(machine_reset_a7150)

	MCONFIG_INCLUDE(blank_screen_640x480)
MCONFIG_END

// No hash of this dump is known here.
// clang-format off
ROM_START(a7150)
	ROM_REGION16_LE(0x10000, "user1", ROMREGION_ERASEFF)
	ROM_LOAD("a7150.rom", 0x0000, 0x8000, "")
ROM_END
// clang-format on

extern const game_driver driver_a7150;
const game_driver driver_a7150 = { "src/drux/drivers/a7150.cpp", "0", "a7150", "A7150", "1986", "VEB Robotron",
	                               a7150_machine_config, INPUT_PORTS_NAME(a7150), nullptr, ROM_NAME(a7150), nullptr,
	                               GAME_NOT_WORKING | GAME_NO_SOUND };
