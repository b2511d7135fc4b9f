// a6809.cpp - the Acorn 6809: a 6809E with RAM (0400-07FF of it the video
// RAM) and a 2K monitor ROM, and a screen that nothing draws. Its I/O map is empty: the CPU has no I/O space
// to put it on.
#include "emu/cpu/m6809/m6809.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/romload.h"
#include "emu/video.h"
#include "emu/video/generic.h"

// clang-format off
static ADDRESS_MAP_START(a6809_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0xf7ff) AM_RAM
	AM_RANGE(0x0400, 0x07ff) AM_RAM AM_BASE_GENERIC(videoram) AM_SIZE_GENERIC(videoram)
	AM_RANGE(0xf800, 0xffff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(a6809_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
ADDRESS_MAP_END
// clang-format on

static void a6809_video_start(running_machine *)
{
}

static uint32_t a6809_video_update(running_device *, bitmap_t *, const rectangle *)
{
	return 0;
}

MCONFIG_START(a6809_machine_config)
	MCONFIG_CPU_ADD("maincpu", m6809e_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, a6809_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, a6809_io)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(640, 480)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 479)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
	MCONFIG_VIDEO_START(a6809_video_start)
	MCONFIG_VIDEO_UPDATE(a6809_video_update)
MCONFIG_END

// No hash of these dumps is known here: each file loads with a warning.
ROM_START(a6809)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("acorn6809.bin", 0xf800, 0x0800, NO_DUMP)
	ROM_REGION(0x100, "proms", 0)
	ROM_LOAD("acorn6809.ic11", 0x0000, 0x0100, NO_DUMP)
ROM_END

extern const game_driver driver_a6809;
const game_driver driver_a6809 = { "src/drux/drivers/a6809.cpp", "0", "a6809", "6809", "1980?", "Acorn",
	                               a6809_machine_config, nullptr, nullptr,
	                               ROM_NAME(a6809), nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
