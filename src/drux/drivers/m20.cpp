// m20.cpp - the Olivetti L1 M20 and its clone the M40: a Z8001 with the
// boot ROM at 0000 and 40000 and 16 KB of RAM at 30000, the screen memory,
// drawn as 256 rows of 256 one-bit pixels (x 256-511 stay black). The
// MC6845 has no drawing callbacks; the 8086 board "apb" is held suspended
// and never runs. Not working, no sound.
//
// Its files:
//   tests  tests/drux/drivers/test_m20.cpp
#include "emu/cpu/i86/i86.h"
#include "emu/cpu/z8000/z8000.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/emupal.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/video.h"
#include "emu/video/mc6845.h"

namespace {

// Points at the 16 KB RAM range 0x30000-0x33FFF, 8192 words. AM_BASE in m20_mem fills it, so it is
// valid only once that map is in place, and nothing here allocates or frees it. The picture uses
// the first 4096 words (256 rows of 16), up to byte address 0x31FFF; the rest is ordinary RAM.
uint16_t *m20_vram;

// Both driver records name this hook. It has nothing to do because the maps and the machine
// configuration do all the wiring.
void m20_driver_init(running_machine *) {}

void m20_machine_reset(running_machine *) {}

// No bitmap or lookup table is prepared here, since m20_video_update redraws straight from
// m20_vram each time it is called.
void m20_video_start(running_machine *) {}

// Row y is the 16 words from word 16y; bit 15 of a word is its leftmost pixel.
uint32_t m20_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	running_machine *machine = screen->machine;
	// The clear must come before the loops: they write only the left 256 columns, so this fill is
	// what makes the right half black.
	bitmap_fill_rect(bitmap, cliprect, palette_get_black_pen(machine));
	const rectangle &visible = *video_screen_get_visible_area(screen);
	// The configuration gives four palette entries, but a one-bit pixel can select only the first
	// two. Reading them once per call means a palette change shows at the next update.
	const uint32_t pen0 = machine->pens[0], pen1 = machine->pens[1];
	// With the configured visible area (0-511 by 0-255) the limit of 256 ends both loops. The
	// visible-area tests matter only if that area is made smaller.
	for (int y = 0; y < 256 && y <= visible.max_y; y++)
	{
		uint32_t *line = bitmap_addr32(bitmap, y, 0);
		for (int x = 0; x < 256 && x <= visible.max_x; x++)
		{
			const uint16_t word = m20_vram[16 * y + x / 16];
			line[x] = ((word >> (15 - (x & 15))) & 1) != 0 ? pen1 : pen0;
		}
	}
	return 0;
}

// "screen" has to match the tag of the screen in m20_machine_config. Programs can write the chip's
// registers through ports 0x61 and 0x63, but m20_video_update reads from a fixed start, so those
// writes do not move the picture.
const mc6845_interface m20_crtc = { "screen", 8, nullptr, nullptr, nullptr, DEVCB_NULL,
	                                DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, nullptr };

} // anonymous namespace

// clang-format off
static ADDRESS_MAP_START(m20_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_UNMAP_HIGH
	AM_RANGE(0x00000, 0x01fff) AM_ROM AM_REGION("maincpu", 0x10000)
	AM_RANGE(0x30000, 0x33fff) AM_RAM AM_BASE(&m20_vram)
	AM_RANGE(0x40000, 0x41fff) AM_ROM AM_REGION("maincpu", 0x10000)
ADDRESS_MAP_END

static ADDRESS_MAP_START(m20_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x61, 0x61) AM_DEVWRITE("crtc", mc6845_address_w)
	AM_RANGE(0x63, 0x63) AM_DEVWRITE("crtc", mc6845_register_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(m20_apb_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_UNMAP_HIGH
	AM_RANGE(0x00000, 0x007ff) AM_RAM
	AM_RANGE(0xf0000, 0xf7fff) AM_RAM
	AM_RANGE(0xfc000, 0xfffff) AM_ROM AM_REGION("apb_bios", 0)
ADDRESS_MAP_END

static ADDRESS_MAP_START(m20_apb_io, ADDRESS_SPACE_IO, 16)
ADDRESS_MAP_END
// clang-format on

// For the graphics viewer: 8 x 8 characters of one plane, 8 bytes each.
static const gfx_layout m20_charlayout = { 8, 8, 256, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
	                                       { 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8 }, 8 * 8 };

// ROM images load at 0x10000, so the characters start 0x1614 bytes into the image. 256 of them
// take 0x800 bytes and end at 0x11E14, inside an 8 KB image. The null entry ends the list.
static const gfx_decode_entry m20_gfxdecode[] = { { "maincpu", 0x11614, &m20_charlayout, 0, 1, 0, 0 },
	                                              { nullptr, 0, nullptr, 0, 0, 0, 0 } };

// Both drivers share this configuration, so a change here affects the M20 and the M40. Map and
// flag lines apply to the device added just before them, so each must stay under its own CPU. The
// times are in attoseconds: the refresh period is 1/60 second and the blanking time 2.5 ms.
MCONFIG_START(m20_machine_config)
	MCONFIG_CPU_ADD("maincpu", z8001_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, m20_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, m20_io)
	MCONFIG_CPU_ADD("apb", i8086_get_info, 4000000)
	MCONFIG_CPU_FLAGS(CPU_DISABLE)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, m20_apb_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, m20_apb_io)
	MCONFIG_MACHINE_RESET(m20_machine_reset)
	MCONFIG_DEVICE_ADD("crtc", MC6845, 554202)
	MCONFIG_DEVICE_CONFIG(m20_crtc)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_PERIOD(16666666666666666LL)
	MCONFIG_SCREEN_VBLANK_TIME(2500000000000000LL)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(512, 256)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 511, 0, 255)
	MCONFIG_PALETTE_LENGTH(4)
	MCONFIG_GFXDECODE(m20_gfxdecode)
	MCONFIG_VIDEO_START(m20_video_start)
	MCONFIG_VIDEO_UPDATE(m20_video_update)
MCONFIG_END

ROM_START(m20)
	ROM_REGION(0x12000, "maincpu", 0)
	ROM_SYSTEM_BIOS(0, "m20", "M20 1.0")
	ROMX_LOAD("m20.bin", 0x10000, 0x2000, CRC(5c93d931) SHA1(d51025e087a94c55529d7ee8fd18ff4c46d93230), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "m20-20d", "M20 2.0d")
	ROMX_LOAD("m20-20d.bin", 0x10000, 0x2000, CRC(cbe265a6) SHA1(c7cb9d9900b7b5014fcf1ceb2e45a66a91c564d0), ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "m20-20f", "M20 2.0f")
	ROMX_LOAD("m20-20f.bin", 0x10000, 0x2000, CRC(db7198d8) SHA1(149d8513867081d31c73c2965dabb36d5f308041), ROM_BIOS(3))
	ROM_REGION(0x4000, "apb_bios", 0)
	ROM_LOAD("apb-1086-2.0.bin", 0x0000, 0x4000, CRC(8c05be93) SHA1(2bb424afd874cc6562e9642780eaac2391308053))
ROM_END

// The M40's images lie where the shared map reads, from 0x10000 (a 16 KB
// image fills 0x10000-0x13FFF).
ROM_START(m40)
	ROM_REGION(0x14000, "maincpu", 0)
	ROM_SYSTEM_BIOS(0, "m40-81", "M40 15.dec.81")
	ROMX_LOAD("m40rom-15-dec-81", 0x10000, 0x2000, CRC(e8e7df84) SHA1(e86018043bf5a23ff63434f9beef7ce2972d8153), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "m40-82", "M40 17.dec.82")
	ROMX_LOAD("m40rom-17-dec-82", 0x10000, 0x2000, CRC(cf55681c) SHA1(fe4ae14a6751fef5d7bde49439286f1da3689437), ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "m40-41", "M40 4.1")
	ROMX_LOAD("m40rom-4.1", 0x10000, 0x2000, CRC(cf55681c) SHA1(fe4ae14a6751fef5d7bde49439286f1da3689437), ROM_BIOS(3))
	ROM_SYSTEM_BIOS(3, "m40-60", "M40 6.0")
	ROMX_LOAD("m40rom-6.0", 0x10000, 0x4000, CRC(8114ebec) SHA1(4e2c65b95718c77a87dbee0288f323bd1c8837a3), ROM_BIOS(4))
	ROM_REGION(0x4000, "apb_bios", ROMREGION_ERASEFF)
ROM_END

extern const game_driver driver_m20;
// Parent "0" marks a set with no parent. The null after the configuration is the place for input
// ports: this machine defines none.
const game_driver driver_m20 = { "src/drux/drivers/m20.cpp", "0", "m20", "Olivetti L1 M20", "1981", "Olivetti",
	                             m20_machine_config, nullptr, m20_driver_init, ROM_NAME(m20), nullptr,
	                             GAME_NOT_WORKING | GAME_NO_SOUND };

// A const object at namespace scope is local to its file in C++ unless it was declared extern
// first, so without this line other files could not link to the record.
extern const game_driver driver_m40;
// Naming "m20" as parent makes this a clone. Only the names and the ROM set differ; its "apb_bios"
// region holds just the 0xFF fill, which the shared map still needs to find by name.
const game_driver driver_m40 = { "src/drux/drivers/m20.cpp", "m20", "m40", "Olivetti L1 M40", "1981", "Olivetti",
	                             m20_machine_config, nullptr, m20_driver_init, ROM_NAME(m40), nullptr,
	                             GAME_NOT_WORKING | GAME_NO_SOUND };
