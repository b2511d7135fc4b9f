// sdk86.cpp - the Intel SDK-86 kit: an 8086 with 16 KB of RAM and its
// monitor in four interleaved ROMs at the top of memory; the keypad,
// display and serial port are not connected.
//
// Its files:
//   tests  tests/drux/drivers/test_intelboards.cpp
#include "drux/video/blankscreen.h"
#include "emu/cpu/i86/i86.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/memory.h"
#include "emu/romload.h"

// clang-format off
static ADDRESS_MAP_START(sdk86_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_UNMAP_HIGH
	AM_RANGE(0x00000, 0x03fff) AM_RAM
	AM_RANGE(0xfe000, 0xfffff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(sdk86_io, ADDRESS_SPACE_IO, 16)
	AM_UNMAP_HIGH
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(sdk86_machine_config)
	MCONFIG_CPU_ADD("maincpu", i8086_get_info, 4915200)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, sdk86_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, sdk86_io)
	MCONFIG_INCLUDE(blank_screen_640x480)
MCONFIG_END

ROM_START(sdk86)
	ROM_REGION(0x100000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD16_BYTE("0456_104531-001.a36", 0xfe000, 0x0800, CRC(f9c4a809))
	ROM_LOAD16_BYTE("0457_104532-001.a37", 0xfe001, 0x0800, CRC(a245ba5c))
	ROM_LOAD16_BYTE("0169_102042-001.a27", 0xff000, 0x0800, CRC(3f46311a))
	ROM_LOAD16_BYTE("0170_102043-001.a30", 0xff001, 0x0800, CRC(65924471))
	ROM_REGION(0x1000, "proms", ROMREGION_ERASEFF)
	ROM_LOAD("0036_101993-001.a12", 0x0000, 0x0400, CRC(bb7edbfd))
	ROM_LOAD("0035_101992-001.a22", 0x0400, 0x0400, CRC(76aced0c))
	ROM_LOAD("0037_101994-001.a26", 0x0800, 0x0400, CRC(d6f33d30))
	ROM_LOAD("0038_101995-001.a29", 0x0c00, 0x0400, CRC(3d2c18bc))
ROM_END

extern const game_driver driver_sdk86;
const game_driver driver_sdk86 = { "src/drux/drivers/sdk86.cpp", "0", "sdk86", "SDK-86", "1979", "Intel",
	                               sdk86_machine_config, nullptr, nullptr, ROM_NAME(sdk86), nullptr,
	                               GAME_NOT_WORKING | GAME_NO_SOUND };
