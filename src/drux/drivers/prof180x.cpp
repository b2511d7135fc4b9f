// prof180x.cpp - the PROF-180X, a later single-board computer of the PROF
// family, as a skeleton: a Z80 with its boot ROM and RAM; no devices, and a
// screen that stays black.
//
// Its files:
//   tests  tests/drux/drivers/test_prof80.cpp
#include "emu/cpu/z80/z80.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/romload.h"
#include "emu/video.h"
#include "emu/video/generic.h"

namespace {

void prof180x_machine_reset(running_machine *) {}

uint32_t prof180x_video_update(running_device *, bitmap_t *, const rectangle *) { return 0; }

} // anonymous namespace

// clang-format off
static ADDRESS_MAP_START(prof180x_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x1fff) AM_ROM
	AM_RANGE(0x2000, 0xffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(prof180x_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(prof180x_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, prof180x_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, prof180x_io)
	MCONFIG_MACHINE_RESET(prof180x_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(640, 480)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 479)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
	MCONFIG_VIDEO_UPDATE(prof180x_video_update)
MCONFIG_END

// Each file loads over the one before; the last covers the whole region.
ROM_START(prof180x)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("pmon1_3.bin", 0, 0x4000, CRC(32986688))
	ROM_LOAD("pmon1_4.bin", 0, 0x4000, CRC(ed03f49f))
	ROM_LOAD("pmon1_5.bin", 0, 0x4000, CRC(f43d185c))
	ROM_LOAD("pmon.bin", 0, 0x4000, CRC(4f3732d7))
	ROM_LOAD("eboot1.bin", 0, 0x8000, CRC(7a164b3c))
	ROM_LOAD("eboot2.bin", 0, 0x8000, CRC(0c2d4301))
	ROM_LOAD("epmon1.bin", 0, 0x10000, CRC(27aabfb4))
	ROM_LOAD("epmon2.bin", 0, 0x10000, CRC(3b8a7b59))
	ROM_LOAD("epmon3.bin", 0, 0x10000, CRC(51313af1))
ROM_END

extern const game_driver driver_prof180x;
const game_driver driver_prof180x = { "src/drux/drivers/prof180x.cpp", "0", "prof180x", "PROF-180X", "1986",
	                                  "Conitec Datensysteme", prof180x_machine_config, nullptr, nullptr,
	                                  ROM_NAME(prof180x), nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
