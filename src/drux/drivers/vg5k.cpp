// vg5k.cpp - the VG-5000: a 4 MHz Z80 with ROM at 0000-3FFF and RAM above
// it. Its screen is not drawn and it has no I/O; the character set is
// rearranged at start-up into the layout the graphics decode reads.
#include "drux/devices/druxram.h"
#include "emu/cpu/z80/z80.h"
#include "emu/drawgfx.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/romload.h"
#include "emu/video.h"

#include <cstring>
#include <vector>

namespace {

// Each 64-byte group of the first 2 KB of the two 4 KB source blocks, byte
// 4i + j, lands at 16j + i of its group in the copy from 2000 on.
void init_vg5k(running_machine *machine)
{
	uint8_t *gfx = memory_region_base(machine, "gfx1");
	if (gfx == nullptr || memory_region_size(machine, "gfx1") < 0x3000)
		return;
	for (int b = 0; b < 2; b++)
		for (int g = 0; g < 32; g++)
		{
			const uint8_t *src = gfx + 0x1000 * b + 64 * g;
			uint8_t *dst = gfx + 0x2000 + 0x800 * b + 64 * g;
			for (int i = 0; i < 16; i++)
				for (int j = 0; j < 4; j++)
					dst[16 * j + i] = src[4 * i + j];
		}
}

void vg5k_machine_reset(running_machine *) {}
void vg5k_video_start(running_machine *) {}
uint32_t vg5k_video_update(running_device *, bitmap_t *, const rectangle *) { return 0; }

} // anonymous namespace

// clang-format off
static ADDRESS_MAP_START(vg5k_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x3fff) AM_ROM
	AM_RANGE(0x4000, 0xffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(vg5k_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
ADDRESS_MAP_END

INPUT_PORTS_START(vg5k)
INPUT_PORTS_END
// clang-format on

static const gfx_layout vg5k_charlayout = {
	8, 16, 256, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
	{ 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8, 8 * 8, 9 * 8, 10 * 8, 11 * 8, 12 * 8, 13 * 8, 14 * 8, 15 * 8 },
	8 * 16, nullptr, nullptr
};
static const gfx_decode_entry vg5k_gfxdecode[] = { { "gfx1", 0x2000, &vg5k_charlayout, 0, 4, 0, 0 },
	                                               { nullptr, 0, nullptr, 0, 0, 0, 0 } };

MCONFIG_START(vg5k_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, vg5k_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, vg5k_io)
	MCONFIG_MACHINE_RESET(vg5k_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(640, 480)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 479)
	MCONFIG_GFXDECODE(vg5k_gfxdecode)
	MCONFIG_PALETTE_LENGTH(8)
	MCONFIG_VIDEO_START(vg5k_video_start)
	MCONFIG_VIDEO_UPDATE(vg5k_video_update)

	MCONFIG_RAM_ADD("druxram")
	MCONFIG_RAM_DEFAULT_SIZE("24K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

// clang-format off
ROM_START(vg5k)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "default", "VG 5000")
	ROMX_LOAD("vg5k.bin", 0x0000, 0x4000, "", ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "alt", "VG 5000 (alt)")
	ROMX_LOAD("vg5k.rom", 0x0000, 0x4000, BAD_DUMP, ROM_BIOS(2))
	ROM_REGION(0x4000, "gfx1", 0)
	ROM_LOAD("charset.rom", 0x0000, 0x2000, BAD_DUMP)
ROM_END
// clang-format on

extern const game_driver driver_vg5k;
const game_driver driver_vg5k = { "src/drux/drivers/vg5k.cpp", "0", "vg5k", "VG-5000", "1984", "Philips",
	                              vg5k_machine_config, INPUT_PORTS_NAME(vg5k), init_vg5k, ROM_NAME(vg5k), nullptr,
	                              GAME_NOT_WORKING | GAME_NO_SOUND };
