// plan80.cpp - the Tesla Eltos Plan-80: an 8080 with RAM, 2 KB of video RAM
// and its monitor ROM; the screen shows 32 rows of 48 characters of 6 x 8
// dots from the video RAM and the "gfx" character ROM. Nothing else is
// connected.
//
//   0000-EFFF RAM    F000-F7FF video RAM (64 bytes a row)    F800-FFFF ROM
//
// Its files:
//   tests  tests/drux/drivers/test_skeletons.cpp
#include "emu/cpu/i8085/i8085.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/video.h"
#include "emu/video/generic.h"

namespace {

uint8_t *plan80_video_ram;

// Bit 7 of a code inverts its glyph; glyph bits 5-0 are the six dots.
uint32_t plan80_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	const uint8_t *gfx = memory_region_base(screen->machine, "gfx");
	const uint32_t gfx_size = memory_region_size(screen->machine, "gfx");
	for (int y = 0; y < 256 && y < bitmap->height; y++)
	{
		uint16_t *dst = bitmap_addr16(bitmap, y, 0);
		const uint8_t *row = plan80_video_ram + (y / 8) * 64;
		for (int column = 0; column < 48 && column * 6 + 6 <= bitmap->width; column++)
		{
			const uint8_t code = row[column];
			const uint32_t at = uint32_t(code) * 8 + uint32_t(y % 8);
			uint8_t glyph = (gfx != nullptr && at < gfx_size) ? gfx[at] : 0;
			if (code & 0x80)
				glyph = uint8_t(~glyph);
			for (int b = 5; b >= 0; b--)
				*dst++ = uint16_t((glyph >> b) & 1);
		}
	}
	return 0;
}

} // anonymous namespace

// clang-format off
static ADDRESS_MAP_START(plan80_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0xefff) AM_RAM
	AM_RANGE(0xf000, 0xf7ff) AM_RAM AM_BASE(&plan80_video_ram)
	AM_RANGE(0xf800, 0xffff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(plan80_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(plan80_machine_config)
	MCONFIG_CPU_ADD("maincpu", i8080_get_info, 2048000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, plan80_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, plan80_io)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(288, 256)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 287, 0, 255)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
	MCONFIG_VIDEO_UPDATE(plan80_video_update)
MCONFIG_END

ROM_START(plan80)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("pl80mod.bin", 0x0000, 0x0800, "")
	ROM_LOAD("pl80mon.bin", 0xf800, 0x0800, "")
	ROM_REGION(0x0800, "gfx", ROMREGION_ERASEFF)
	ROM_LOAD("pl80gzn.bin", 0x0000, 0x0800, "")
ROM_END

extern const game_driver driver_plan80;
const game_driver driver_plan80 = { "src/drux/drivers/plan80.cpp", "0", "plan80", "Plan-80", "1988", "Tesla Eltos",
	                                plan80_machine_config, nullptr, nullptr, ROM_NAME(plan80), nullptr,
	                                GAME_NOT_WORKING | GAME_NO_SOUND };
