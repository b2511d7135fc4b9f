// unistar.cpp - the Callan Unistar terminal, begun: an 8085A with its ROMs and RAM, and a
// screen that stays black; the character ROM is loaded and not drawn.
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
static ADDRESS_MAP_START(unistar_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x3fff) AM_ROM
	AM_RANGE(0x4000, 0xffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(unistar_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
ADDRESS_MAP_END
// clang-format on

static const gfx_decode_entry unistar_gfxdecode[] = { { "gfx", 0, &blank_screen_charlayout, 0, 1, 0, 0 },
	{ nullptr, 0, nullptr, 0, 0, 0, 0 } };

MCONFIG_START(unistar_machine_config)
	MCONFIG_CPU_ADD("maincpu", i8085_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, unistar_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, unistar_io)
	MCONFIG_INCLUDE(blank_screen_640x480)
	MCONFIG_GFXDECODE(unistar_gfxdecode)
MCONFIG_END

ROM_START(unistar)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("callan_video_pgm1.bin", 0x0000, 0x1000, "")
	ROM_LOAD("callan_video_pgm2.bin", 0x1000, 0x1000, "")
	ROM_LOAD("callan_video_pgm3.bin", 0x2000, 0x1000, "")
	ROM_REGION(0x800, "gfx", ROMREGION_ERASEFF)
	ROM_LOAD("callan_video_vid.bin", 0x0000, 0x0800, "")
ROM_END

extern const game_driver driver_unistar;
const game_driver driver_unistar = { "src/drux/drivers/unistar.cpp", "0", "unistar", "Unistar Terminal", "198?",
	"Callan Data Systems", unistar_machine_config, nullptr, nullptr, ROM_NAME(unistar), nullptr,
	GAME_NOT_WORKING | GAME_NO_SOUND };
