// a51xx.cpp - the Robotron A5120 and A5130: a Z80 at 4 MHz with its boot
// ROM at 0x0000 (1 KB on the A5120, 4 KB on the A5130) and RAM above. No
// I/O is mapped and nothing draws the screen yet.
//
// Its files:
//   tests  tests/drux/drivers/test_robotron.cpp (ROMs of tests/support/robotronrom.h)
#include "drux/video/blankscreen.h"
#include "emu/cpu/z80/z80.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"

namespace {

void machine_reset_a5120(running_machine *) {}

} // namespace

// clang-format off
static ADDRESS_MAP_START(a5120_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x03ff) AM_ROM
	AM_RANGE(0x0400, 0xffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(a5130_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x0fff) AM_ROM
	AM_RANGE(0x1000, 0xffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(a5120_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
ADDRESS_MAP_END

INPUT_PORTS_START(a5120)
INPUT_PORTS_END
// clang-format on

/* ----- graphics decode: 8 x 16, the lower eight rows 0x400 bytes on ----- */

static const gfx_layout a5120_charlayout = {
	8, 16, 128, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
	{ 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8,
	  0x2000 + 0 * 8, 0x2000 + 1 * 8, 0x2000 + 2 * 8, 0x2000 + 3 * 8,
	  0x2000 + 4 * 8, 0x2000 + 5 * 8, 0x2000 + 6 * 8, 0x2000 + 7 * 8 },
	8 * 8, nullptr, nullptr
};

static const gfx_decode_entry a5120_gfxdecode[] = { { "gfx1", 0, &a5120_charlayout, 0, 1, 0, 0 },
	                                                { nullptr, 0, nullptr, 0, 0, 0, 0 } };

MCONFIG_START(a5120_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, a5120_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, a5120_io)
	MCONFIG_MACHINE_RESET(machine_reset_a5120)

	MCONFIG_INCLUDE(blank_screen_640x480)
	MCONFIG_GFXDECODE(a5120_gfxdecode)
MCONFIG_END

MCONFIG_START(a5130_machine_config)
	MCONFIG_INCLUDE(a5120_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, a5130_mem)
MCONFIG_END

/* ----- ROM sets: no hash of these dumps is known here ----- */

#define A51XX_FONT \
	ROM_REGION(0x0800, "gfx1", 0) \
	ROM_LOAD("bab47_1_lat.bin", 0x0000, 0x0400, "") \
	ROM_LOAD("bab46_2_lat.bin", 0x0400, 0x0400, "")

// clang-format off
ROM_START(a5120)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "v1", "v1")
	ROMX_LOAD("a5120_v1.rom", 0x0000, 0x0400, "", ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "v2", "v2")
	ROMX_LOAD("a5120_v2.rom", 0x0000, 0x0400, "", ROM_BIOS(2))
	A51XX_FONT
ROM_END

ROM_START(a5130)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("dzr5130.rom", 0x0000, 0x1000, "")
	A51XX_FONT
ROM_END
// clang-format on

#undef A51XX_FONT

extern const game_driver driver_a5120;
const game_driver driver_a5120 = { "src/drux/drivers/a51xx.cpp", "0", "a5120", "A5120", "1982", "VEB Robotron",
	                               a5120_machine_config, INPUT_PORTS_NAME(a5120), nullptr, ROM_NAME(a5120), nullptr,
	                               GAME_NOT_WORKING | GAME_NO_SOUND };
extern const game_driver driver_a5130;
const game_driver driver_a5130 = { "src/drux/drivers/a51xx.cpp", "a5120", "a5130", "A5130", "1983", "VEB Robotron",
	                               a5130_machine_config, INPUT_PORTS_NAME(a5120), nullptr, ROM_NAME(a5130), nullptr,
	                               GAME_NOT_WORKING | GAME_NO_SOUND };
