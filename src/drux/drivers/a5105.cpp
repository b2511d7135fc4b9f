// a5105.cpp - the BIC A5105: a Z80 at 4 MHz whose ROMs are loaded into a
// region no address range maps; it has no memory, I/O or picture yet.
#include "drux/video/blankscreen.h"
#include "emu/cpu/z80/z80.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"

namespace {

void machine_reset_a5105(running_machine *) {}

} // namespace

// clang-format off
static ADDRESS_MAP_START(a5105_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
ADDRESS_MAP_END

static ADDRESS_MAP_START(a5105_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
ADDRESS_MAP_END

INPUT_PORTS_START(a5105)
INPUT_PORTS_END
// clang-format on

MCONFIG_START(a5105_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, a5105_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, a5105_io)
	MCONFIG_MACHINE_RESET(machine_reset_a5105)

	MCONFIG_INCLUDE(blank_screen_640x480)
MCONFIG_END

// No hash of these dumps is known here. All four load at offset 0.
// clang-format off
ROM_START(a5105)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("k1505_00.rom", 0x0000, 0x8000, "")
	ROM_LOAD("k1505_80.rom", 0x0000, 0x2000, "")
	ROM_LOAD("k5651_40.rom", 0x0000, 0x2000, "")
	ROM_LOAD("k5651_60.rom", 0x0000, 0x2000, "")
ROM_END
// clang-format on

extern const game_driver driver_a5105;
const game_driver driver_a5105 = { "src/drux/drivers/a5105.cpp", "0", "a5105", "BIC A5105", "1989", "VEB Robotron",
	                               a5105_machine_config, INPUT_PORTS_NAME(a5105), nullptr, ROM_NAME(a5105), nullptr,
	                               GAME_NOT_WORKING | GAME_NO_SOUND };
