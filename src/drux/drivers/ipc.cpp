// ipc.cpp - the Intel iPC: an 8085A with 56 KB of RAM and its 4 KB monitor
// at 0xE800, where the board starts after reset.
//
// Its files:
//   tests  tests/drux/drivers/test_intelboards.cpp
#include "drux/video/blankscreen.h"
#include "emu/cpu/i8085/i8085.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"

namespace {

void machine_reset_ipc(running_machine *machine)
{
	cpu_write_register(machine_find_device(machine, "maincpu"), CPUINFO_REGISTER + I8085_PC, 0xe800);
}

} // anonymous namespace

// clang-format off
static ADDRESS_MAP_START(ipc_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0xdfff) AM_RAM
	AM_RANGE(0xe800, 0xf7ff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(ipc_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(ipc_machine_config)
	MCONFIG_CPU_ADD("maincpu", i8085_get_info, 4915200)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ipc_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, ipc_io)
	MCONFIG_MACHINE_RESET(machine_reset_ipc)
	MCONFIG_INCLUDE(blank_screen_640x480)
MCONFIG_END

ROM_START(ipc)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("ipc_u82_v1.3_104584-001.bin", 0xe800, 0x1000, CRC(0889394f))
ROM_END

extern const game_driver driver_ipc;
const game_driver driver_ipc = { "src/drux/drivers/ipc.cpp", "0", "ipc", "iPC", "19??", "Intel", ipc_machine_config,
	                             nullptr, nullptr, ROM_NAME(ipc), nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
