// mk85.cpp - the Elektronika MK-85 pocket computer: a T-11 at 4 MHz that
// starts at 0, 16 KB of ROM seen twice below 0x8000 and 32 KB of RAM above.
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

// Mode word bits 13-15 = 101: the CPU starts at 0.
const t11_config mk85_t11_config = { 0xa000 };

} // namespace

// clang-format off
static ADDRESS_MAP_START(mk85_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x7fff) AM_ROM
	AM_RANGE(0x8000, 0xffff) AM_RAM
ADDRESS_MAP_END

INPUT_PORTS_START(mk85)
INPUT_PORTS_END
// clang-format on

MCONFIG_START(mk85_machine_config)
	MCONFIG_CPU_ADD("maincpu", t11_get_info, 4000000)
	MCONFIG_DEVICE_CONFIG(mk85_t11_config)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, mk85_mem)
	MCONFIG_INCLUDE(blank_screen_640x480)
MCONFIG_END

// clang-format off
ROM_START(mk85)
	ROM_REGION16_LE(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("mk85.rom", 0x0000, 0x4000, CRC(398e4fd1))
	ROM_COPY("maincpu", 0x0000, 0x4000, 0x4000)
ROM_END
// clang-format on

extern const game_driver driver_mk85;
const game_driver driver_mk85 = { "src/drux/drivers/mk85.cpp", "0", "mk85", "MK-85", "1986", "Elektronika",
	                              mk85_machine_config, INPUT_PORTS_NAME(mk85), nullptr, ROM_NAME(mk85), nullptr,
	                              GAME_NOT_WORKING | GAME_NO_SOUND };
