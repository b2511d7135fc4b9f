// vt220.cpp - the VT220: its 8051 boot ROM and 16 KB of RAM, cleared at
// reset, with a blank screen (vt220.h).
#include "drux/drivers/vt220.h"

#include "drux/devices/druxram.h"
#include "emu/cpu/mcs51/mcs51.h"
#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/romload.h"

#include <cstring>

void machine_reset_vt220(running_machine *machine)
{
	std::memset(druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG)), 0, 0x4000);
}

// clang-format off
static ADDRESS_MAP_START(vt220_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x7fff) AM_ROM
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(vt220_machine_config)
	VT220_MACHINE(vt220_mem)
MCONFIG_END

ROM_START(vt220)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("23-178e6.bin", 0x0000, 0x8000, CRC(cce5088c))
ROM_END

extern const game_driver driver_vt220;
const game_driver driver_vt220 = { "src/drux/drivers/vt220.cpp", "0", "vt220", "VT220", "1983", "DEC",
	                               vt220_machine_config, nullptr, nullptr, ROM_NAME(vt220), nullptr,
	                               GAME_NOT_WORKING | GAME_NO_SOUND };
