// dms5000.cpp - the Digital Microsystems DMS-5000: an 8086 with 128 KB of
// RAM and its monitor in two interleaved ROMs at the top of memory.
//
// Its files:
//   tests  tests/drux/drivers/test_dmsboards.cpp
#include "drux/video/blankscreen.h"
#include "emu/cpu/i86/i86.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/memory.h"
#include "emu/romload.h"

// clang-format off
static ADDRESS_MAP_START(dms5000_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_UNMAP_HIGH
	AM_RANGE(0x00000, 0x1ffff) AM_RAM
	AM_RANGE(0xfc000, 0xfffff) AM_ROM AM_REGION("user1", 0)
ADDRESS_MAP_END

static ADDRESS_MAP_START(dms5000_io, ADDRESS_SPACE_IO, 16)
	AM_UNMAP_HIGH
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(dms5000_machine_config)
	MCONFIG_CPU_ADD("maincpu", i8086_get_info, 9830400)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, dms5000_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, dms5000_io)
	MCONFIG_INCLUDE(blank_screen_640x480)
MCONFIG_END

ROM_START(dms5000)
	ROM_REGION(0x4000, "user1", ROMREGION_ERASEFF)
	ROM_LOAD16_BYTE("dms-5000_54-8673o.bin", 0x0001, 0x2000, CRC(dce9823e))
	ROM_LOAD16_BYTE("dms-5000_54-8672e.bin", 0x0000, 0x2000, CRC(94d64c06))
ROM_END

extern const game_driver driver_dms5000;
const game_driver driver_dms5000 = { "src/drux/drivers/dms5000.cpp", "0", "dms5000", "DMS-5000", "1982",
	                                 "Digital Microsystems", dms5000_machine_config, nullptr, nullptr,
	                                 ROM_NAME(dms5000), nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
