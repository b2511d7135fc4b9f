// h89.cpp - the Heathkit H89: a Z80 with its MTR-90 monitor in the first
// 4 KB and RAM above; its terminal half, the disk controller and the other
// firmware are loaded and not connected.
//
// Its files:
//   tests  tests/drux/drivers/test_heathkit.cpp
#include "drux/video/blankscreen.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/memory.h"
#include "emu/romload.h"

// clang-format off
static ADDRESS_MAP_START(h89_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x0fff) AM_ROM
	AM_RANGE(0x1000, 0xffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(h89_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(h89_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 2048000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, h89_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, h89_io)
	MCONFIG_INCLUDE(blank_screen_640x480)
MCONFIG_END

// the other firmware all loads at 0, each file over the one before
ROM_START(h89)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("2732_444-142_mtr90.rom", 0x0000, 0x1000, CRC(c4ff47c5))
	ROM_REGION(0x10000, "otherroms", ROMREGION_ERASEFF)
	ROM_LOAD("2716_444-19_h17.rom", 0x0000, 0x0800, CRC(26e80ae3))
	ROM_LOAD("2732_444-84_mtr84.rom", 0x0000, 0x1000, CRC(c98e5f4c))
	ROM_LOAD("2732_mms84a_magnoliamms.bin", 0x0000, 0x1000, CRC(5563f42a))
ROM_END

extern const game_driver driver_h89;
const game_driver driver_h89 = { "src/drux/drivers/h89.cpp", "0", "h89", "Heathkit H89", "1979", "Heath, Inc.",
	                             h89_machine_config, nullptr, nullptr, ROM_NAME(h89), nullptr,
	                             GAME_NOT_WORKING | GAME_NO_SOUND };
