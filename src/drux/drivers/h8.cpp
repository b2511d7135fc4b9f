// h8.cpp - the Heathkit H8: a Z80 with its PAM-8 monitor in the first 1 KB
// and RAM above; the front panel, the other firmware and the disk
// controller's ROM are loaded and not connected.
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
static ADDRESS_MAP_START(h8_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x03ff) AM_ROM
	AM_RANGE(0x0400, 0xffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(h8_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(h8_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 2048000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, h8_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, h8_io)
	MCONFIG_INCLUDE(blank_screen_640x480)
MCONFIG_END

// the other firmware all loads at 0, each file over the one before
ROM_START(h8)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("2708_444-13_pam8.rom", 0x0000, 0x0400, CRC(e0745513))
	ROM_REGION(0x10000, "otherroms", ROMREGION_ERASEFF)
	ROM_LOAD("2708_444-13_pam8go.rom", 0x0000, 0x0400, CRC(9dbad129))
	ROM_LOAD("2716_444-13_pam8at.rom", 0x0000, 0x0800, CRC(fd95ddc1))
	ROM_LOAD("2716_444-19_h17.rom", 0x0000, 0x0800, CRC(26e80ae3))
	ROM_LOAD("2732_444-70_xcon8.rom", 0x0000, 0x1000, CRC(b04368f4))
	ROM_LOAD("2732_444-140_pam37.rom", 0x0000, 0x1000, CRC(53a540db))
ROM_END

extern const game_driver driver_h8;
const game_driver driver_h8 = { "src/drux/drivers/h8.cpp", "0", "h8", "Heathkit H8", "1977", "Heath, Inc.",
	                            h8_machine_config, nullptr, nullptr, ROM_NAME(h8), nullptr,
	                            GAME_NOT_WORKING | GAME_NO_SOUND };
