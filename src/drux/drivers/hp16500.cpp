// hp16500.cpp - the HP 16500b logic analyser mainframe: a 25 MHz 68EC030
// with its 128 KB firmware in four byte-wide ROMs and two blocks of RAM;
// the display and the acquisition cards are not emulated.
//
// Its files:
//   tests  tests/drux/drivers/test_intelboards.cpp
//   bench  bench/dec_boards.h
#include "emu/cpu/m68000/m68kcpu.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/video.h"

namespace {

void video_start_hp16500(running_machine *) {}
uint32_t video_update_hp16500(running_device *, bitmap_t *, const rectangle *) { return 0; }

} // anonymous namespace

// clang-format off
static ADDRESS_MAP_START(hp16500_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x000000, 0x01ffff) AM_ROM AM_REGION("bios", 0)
	AM_RANGE(0x600000, 0x63ffff) AM_RAM
	AM_RANGE(0x800000, 0x9fffff) AM_RAM
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(hp16500_machine_config)
	MCONFIG_CPU_ADD("maincpu", m68ec030_get_info, 25000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, hp16500_map)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_PERIOD(16683217500000000LL)
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 1430)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(1024, 768)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 479)
	MCONFIG_PALETTE_LENGTH(256)
	MCONFIG_VIDEO_START(video_start_hp16500)
	MCONFIG_VIDEO_UPDATE(video_update_hp16500)

	MCONFIG_SPEAKER_ADD("lspeaker", -0.2, 0.0, 1.0)
	MCONFIG_SPEAKER_ADD("rspeaker", 0.2, 0.0, 1.0)
MCONFIG_END

ROM_START(hp16500b)
	ROM_REGION32_BE(0x20000, "bios", ROMREGION_ERASEFF)
	ROMX_LOAD("16500-80014.bin", 0x0000, 0x8000, CRC(35187716), ROM_SKIP(3))
	ROMX_LOAD("16500-80015.bin", 0x0001, 0x8000, CRC(d8d26c1c), ROM_SKIP(3))
	ROMX_LOAD("16500-80016.bin", 0x0002, 0x8000, CRC(61457b39), ROM_SKIP(3))
	ROMX_LOAD("16500-80017.bin", 0x0003, 0x8000, CRC(e0b1096b), ROM_SKIP(3))
ROM_END

extern const game_driver driver_hp16500b;
const game_driver driver_hp16500b = { "src/drux/drivers/hp16500.cpp", "0", "hp16500b", "HP 16500b", "1994",
	                                  "Hewlett Packard", hp16500_machine_config, nullptr, nullptr, ROM_NAME(hp16500b),
	                                  nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
