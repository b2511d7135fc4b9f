// unior.cpp - the Unior, begun: an 8080 with RAM and its monitor ROM, and a screen
// that stays black; the font and palette ROMs are loaded and not used.
//
// Its files:
//   tests  tests/drux/drivers/test_skeletons.cpp
#include "drux/video/blankscreen.h"
#include "emu/drawgfx.h"
#include "emu/cpu/i8085/i8085.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/memory.h"
#include "emu/romload.h"

// clang-format off
static ADDRESS_MAP_START(unior_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0xf7ff) AM_RAM
	AM_RANGE(0xf800, 0xffff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(unior_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
ADDRESS_MAP_END
// clang-format on

static const gfx_decode_entry unior_gfxdecode[] = { { "gfx1", 0, &blank_screen_charlayout, 0, 1, 0, 0 },
	{ nullptr, 0, nullptr, 0, 0, 0, 0 } };

MCONFIG_START(unior_machine_config)
	MCONFIG_CPU_ADD("maincpu", i8080_get_info, 2222222)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, unior_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, unior_io)
	MCONFIG_INCLUDE(blank_screen_640x480)
	MCONFIG_GFXDECODE(unior_gfxdecode)
MCONFIG_END

ROM_START(unior)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("unior.rom", 0xf800, 0x0800, "")
	ROM_REGION(0x1000, "gfx1", ROMREGION_ERASEFF)
	ROM_LOAD("unior.fnt", 0x0000, 0x0800, "")
	ROM_LOAD("palette.rom", 0x0800, 0x0040, "")
ROM_END

extern const game_driver driver_unior;
const game_driver driver_unior = { "src/drux/drivers/unior.cpp", "radio86", "unior", "Unior", "19??",
	"<unknown>", unior_machine_config, nullptr, nullptr, ROM_NAME(unior), nullptr,
	GAME_NOT_WORKING | GAME_NO_SOUND };
