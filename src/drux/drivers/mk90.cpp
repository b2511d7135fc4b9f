// mk90.cpp - the Elektronika MK-90 pocket computer: a T-11 at 4 MHz that
// starts at 0x8000, 16 KB of RAM, the BASIC ROMs at 0x4000 and 0x8000.
// Nothing is drawn or read from a keyboard.
//
// Its files:
//   tests  tests/drux/drivers/test_bk.cpp (ROM of tests/support/bkerom.h)
#include "drux/video/blankscreen.h"
#include "emu/cpu/t11/t11.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/romload.h"

namespace {

// Mode word bits 13-15 = 001: the CPU starts at 0x8000.
const t11_config mk90_t11_config = { 0x2000 };

} // namespace

// clang-format off
static ADDRESS_MAP_START(mk90_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x3fff) AM_RAM
	AM_RANGE(0x4000, 0x7fff) AM_ROM
	AM_RANGE(0x8000, 0xffff) AM_ROM
ADDRESS_MAP_END

INPUT_PORTS_START(mk90)
INPUT_PORTS_END
// clang-format on

MCONFIG_START(mk90_machine_config)
	MCONFIG_CPU_ADD("maincpu", t11_get_info, 4000000)
	MCONFIG_DEVICE_CONFIG(mk90_t11_config)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, mk90_mem)
	MCONFIG_INCLUDE(blank_screen_640x480)
MCONFIG_END

// clang-format off
ROM_START(mk90)
	ROM_REGION16_LE(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "bas1", "Basic 1")
	ROMX_LOAD("mk90ro10.bin", 0x8000, 0x8000, CRC(fac18038), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "bas2", "Basic 2")
	ROMX_LOAD("mk90ro20.bin", 0x8000, 0x8000, CRC(d8b3a5f5), ROM_BIOS(2))
	ROMX_LOAD("mk90ro20t.bin", 0x4000, 0x4000, CRC(0f4b9434), ROM_BIOS(2))
ROM_END
// clang-format on

extern const game_driver driver_mk90;
const game_driver driver_mk90 = { "src/drux/drivers/mk90.cpp", "0", "mk90", "MK-90", "1988", "Elektronika",
	                              mk90_machine_config, INPUT_PORTS_NAME(mk90), nullptr, ROM_NAME(mk90), nullptr,
	                              GAME_NOT_WORKING | GAME_NO_SOUND };
