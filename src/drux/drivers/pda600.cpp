// pda600.cpp - the Amstrad PenPad PDA 600: a Z180 with its ROM and RAM; the
// screen is not drawn and the pen is not read.
#include "emu/cpu/z180/z180.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/romload.h"
#include "emu/video.h"
#include "emu/video/generic.h"

// clang-format off
static ADDRESS_MAP_START(pda600_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x00000, 0x1ffff) AM_ROM
	AM_RANGE(0x20000, 0x3ffff) AM_RAM
	AM_RANGE(0xf0000, 0xfffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(pda600_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
	AM_RANGE(0x00, 0x3f) AM_NOP
ADDRESS_MAP_END

INPUT_PORTS_START(pda600)
INPUT_PORTS_END
// clang-format on

static void pda600_machine_reset(running_machine *) {}
static void pda600_video_start(running_machine *) {}
static uint32_t pda600_video_update(running_device *, bitmap_t *, const rectangle *) { return 0; }

MCONFIG_START(pda600_machine_config)
	MCONFIG_CPU_ADD("maincpu", z180_get_info, 14318180)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pda600_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, pda600_io)
	MCONFIG_MACHINE_RESET(pda600_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(240, 320)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 239, 0, 319)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
	MCONFIG_VIDEO_START(pda600_video_start)
	MCONFIG_VIDEO_UPDATE(pda600_video_update)
MCONFIG_END

// No hash of this dump is known here: it loads with a warning.
ROM_START(pda600)
	ROM_REGION(0x20000, "maincpu", 0)
	ROM_LOAD("pdarom.bin", 0x00000, 0x20000, NO_DUMP)
ROM_END

extern const game_driver driver_pda600;
const game_driver driver_pda600 = { "src/drux/drivers/pda600.cpp", "0", "pda600", "PenPad PDA 600", "1993", "Amstrad plc",
	                                pda600_machine_config, INPUT_PORTS_NAME(pda600), nullptr, ROM_NAME(pda600), nullptr,
	                                GAME_NOT_WORKING | GAME_NO_SOUND };
