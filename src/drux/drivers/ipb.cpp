// ipb.cpp - the Intel iPB: an 8080 with 56 KB of RAM and its monitor in two
// ROMs at 0xE800 and 0xF800, where the board starts after reset.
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

void machine_reset_ipb(running_machine *machine)
{
	cpu_write_register(machine_find_device(machine, "maincpu"), CPUINFO_REGISTER + I8085_PC, 0xe800);
}

} // anonymous namespace

// clang-format off
static ADDRESS_MAP_START(ipb_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0xdfff) AM_RAM
	AM_RANGE(0xe800, 0xefff) AM_ROM
	AM_RANGE(0xf800, 0xffff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(ipb_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(ipb_machine_config)
	MCONFIG_CPU_ADD("maincpu", i8080_get_info, 4915200)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ipb_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, ipb_io)
	MCONFIG_MACHINE_RESET(machine_reset_ipb)
	MCONFIG_INCLUDE(blank_screen_640x480)
MCONFIG_END

ROM_START(ipb)
	ROM_REGION(0x100000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("ipb_e8_v1.3.bin", 0xe800, 0x0800, CRC(fc9d4703))
	ROM_LOAD("ipb_f8_v1.3.bin", 0xf800, 0x0800, CRC(966ba421))
ROM_END

extern const game_driver driver_ipb;
const game_driver driver_ipb = { "src/drux/drivers/ipb.cpp", "0", "ipb", "iPB", "19??", "Intel", ipb_machine_config,
	                             nullptr, nullptr, ROM_NAME(ipb), nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
