// dms86.cpp - the Digital Microsystems DMS-86: an 8086 with 128 KB of
// RAM and its 8 KB monitor in two interleaved ROMs at the top of memory.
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
static ADDRESS_MAP_START(dms86_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_UNMAP_HIGH
	AM_RANGE(0x00000, 0x1ffff) AM_RAM
	AM_RANGE(0xfe000, 0xfffff) AM_ROM AM_REGION("user1", 0)
ADDRESS_MAP_END

static ADDRESS_MAP_START(dms86_io, ADDRESS_SPACE_IO, 16)
	AM_UNMAP_HIGH
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(dms86_machine_config)
	MCONFIG_CPU_ADD("maincpu", i8086_get_info, 9830400)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, dms86_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, dms86_io)
	MCONFIG_INCLUDE(blank_screen_640x480)
MCONFIG_END

ROM_START(dms86)
	ROM_REGION(0x2000, "user1", ROMREGION_ERASEFF)
	ROM_LOAD16_BYTE("hns-86_54-8678.bin", 0x0000, 0x1000, CRC(95f58e1c))
	ROM_LOAD16_BYTE("hns-86_54-8677.bin", 0x0001, 0x1000, CRC(78fad756))
ROM_END

extern const game_driver driver_dms86;
const game_driver driver_dms86 = { "src/drux/drivers/dms86.cpp", "0", "dms86", "DMS-86", "1982",
	                                 "Digital Microsystems", dms86_machine_config, nullptr, nullptr,
	                                 ROM_NAME(dms86), nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
