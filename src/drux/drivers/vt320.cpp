// vt320.cpp - the VT320: its 8051 boot ROM over the whole program space
// and 16 KB of RAM, cleared at reset, with a blank screen (vt220.h).
#include "drux/drivers/vt220.h"

#include "drux/devices/druxram.h"
#include "emu/cpu/mcs51/mcs51.h"
#include "emu/driver.h"
#include "emu/romload.h"

// clang-format off
static ADDRESS_MAP_START(vt320_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xffff) AM_ROM
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(vt320_machine_config)
	VT220_MACHINE(vt320_mem)
MCONFIG_END

ROM_START(vt320)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("23-054e7.bin", 0x0000, 0x10000, CRC(be98f9a4))
ROM_END

extern const game_driver driver_vt320;
const game_driver driver_vt320 = { "src/drux/drivers/vt320.cpp", "0", "vt320", "VT320", "1987", "DEC",
	                               vt320_machine_config, nullptr, nullptr, ROM_NAME(vt320), nullptr,
	                               GAME_NOT_WORKING | GAME_NO_SOUND };
