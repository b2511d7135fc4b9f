// uknc.cpp - the UKNC record: a main T-11 (8 MHz) and a peripheral T-11
// (6 MHz), each with 32 KB of RAM at 0x0000 and 32 KB of ROM space at
// 0x8000 over its own region. Only the processors and their memory run:
// nothing is drawn, heard or read from a keyboard.
//
// Its files:
//   tests  tests/drux/drivers/test_uknc.cpp
#include "emu/cpu/t11/t11.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/romload.h"
#include "emu/video.h"
#include "emu/video/generic.h"

namespace {

// Mode word bits 13-15 = 001: both start at 0x8000 (octal 100000).
const t11_config uknc_t11_config = { 0x36ff };

void uknc_machine_reset(running_machine *) {}

void uknc_video_start(running_machine *) {}

uint32_t uknc_video_update(running_device *, bitmap_t *, const rectangle *)
{
	return 0;
}

} // namespace

// clang-format off
static ADDRESS_MAP_START(uknc_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x7fff) AM_RAM
	AM_RANGE(0x8000, 0xffff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(uknc_sub_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x7fff) AM_RAM
	AM_RANGE(0x8000, 0xffff) AM_ROM
ADDRESS_MAP_END

INPUT_PORTS_START(uknc)
INPUT_PORTS_END
// clang-format on

MCONFIG_START(uknc_machine_config)
	MCONFIG_CPU_ADD("maincpu", t11_get_info, 8000000)
	MCONFIG_DEVICE_CONFIG(uknc_t11_config)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, uknc_mem)
	MCONFIG_CPU_ADD("subcpu", t11_get_info, 6000000)
	MCONFIG_DEVICE_CONFIG(uknc_t11_config)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, uknc_sub_mem)
	MCONFIG_MACHINE_RESET(uknc_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(640, 480)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 479)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
	MCONFIG_VIDEO_START(uknc_video_start)
	MCONFIG_VIDEO_UPDATE(uknc_video_update)
MCONFIG_END

// clang-format off
ROM_START(uknc)
	ROM_REGION16_LE(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("uknc.rom", 0x8000, 0x8000, CRC(a1536994))
	ROM_REGION16_LE(0x10000, "subcpu", ROMREGION_ERASEFF)
ROM_END
// clang-format on

extern const game_driver driver_uknc;
const game_driver driver_uknc = { "src/drux/drivers/uknc.cpp", "0", "uknc", "UKNC", "1987", "<unknown>",
	                              uknc_machine_config, INPUT_PORTS_NAME(uknc), nullptr, ROM_NAME(uknc), nullptr,
	                              GAME_NOT_WORKING | GAME_NO_SOUND };
