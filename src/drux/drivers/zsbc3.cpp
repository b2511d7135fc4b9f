// zsbc3.cpp - the Digital Microsystems ZSBC-3: a Z80 with its monitor ROM
// and RAM, nothing else; the hard-disk controller's ROM is loaded and not
// mapped.
//
// Its files:
//   tests  tests/drux/drivers/test_dmsboards.cpp
#include "drux/video/blankscreen.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/memory.h"
#include "emu/romload.h"

// clang-format off
static ADDRESS_MAP_START(zsbc3_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x07ff) AM_ROM
	AM_RANGE(0x0800, 0xffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(zsbc3_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(zsbc3_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, zsbc3_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, zsbc3_io)
	MCONFIG_INCLUDE(blank_screen_640x480)
MCONFIG_END

ROM_START(zsbc3)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("54-3002_zsbc_monitor_1.09.bin", 0x0000, 0x0800, CRC(628588e9))
	ROM_REGION(0x10000, "hdc", ROMREGION_ERASEFF)
	ROM_LOAD("54-8622_hdc13.bin", 0x0000, 0x0400, CRC(02c7cd6d))
ROM_END

extern const game_driver driver_zsbc3;
const game_driver driver_zsbc3 = { "src/drux/drivers/zsbc3.cpp", "0", "zsbc3", "ZSBC-3", "1980",
	                               "Digital Microsystems", zsbc3_machine_config, nullptr, nullptr, ROM_NAME(zsbc3),
	                               nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
