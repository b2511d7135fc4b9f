// rt1715.cpp - the Robotron 1715 and 1715W: a Z80 CP/M machine whose 2 KB
// boot ROM is read at 0x0000 until a write to I/O 0x28 switches the RAM
// in (writes there always reach the RAM). Nothing draws its screen yet.
//
// Its files:
//   tests  tests/drux/drivers/test_robotron.cpp (ROMs of tests/support/robotronrom.h)
#include "drux/devices/druxram.h"
#include "emu/cpu/z80/z80.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/video.h"
#include "emu/video/generic.h"

#include <cstdint>

namespace {

uint8_t *rt1715_ram(running_machine *machine) { return druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG)); }

void machine_reset_rt1715(running_machine *machine)
{
	uint8_t *ram = rt1715_ram(machine);
	memory_set_bankptr(machine, "bank1", memory_region_base(machine, "maincpu") + 0x10000);
	memory_set_bankptr(machine, "bank2", ram + 0x800);
	memory_set_bankptr(machine, "bank3", ram);
}

// The data is not used: the low 2 KB read as RAM until the next reset.
void rt1717_set_bank(address_space *space, offs_t, uint8_t)
{
	uint8_t *ram = rt1715_ram(space->machine);
	memory_set_bankptr(space->machine, "bank1", ram);
	memory_set_bankptr(space->machine, "bank3", ram);
}

void rt1715_palette_init(running_machine *machine, const uint8_t *)
{
	palette_set_entry_color(machine->palette, 0, 0xff000000u);
	palette_set_entry_color(machine->palette, 1, 0xffa0a0a0u);
	palette_set_entry_color(machine->palette, 2, 0xffffffffu);
}

} // namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(rt1715_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x07ff) AM_READ_BANK("bank1") AM_WRITE_BANK("bank3")
	AM_RANGE(0x0800, 0xffff) AM_READWRITE_BANK("bank2")
ADDRESS_MAP_END

static ADDRESS_MAP_START(rt1715_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
	AM_GLOBALMASK(0xff)
	AM_RANGE(0x28, 0x28) AM_WRITE(rt1717_set_bank)
ADDRESS_MAP_END

INPUT_PORTS_START(rt1715)
INPUT_PORTS_END
// clang-format on

/* ----- graphics decode: 8 x 16, a character's rows 128 bytes apart ----- */

static const gfx_layout rt1715_charlayout = {
	8, 16, 128, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
	{ 0 * 1024, 1 * 1024, 2 * 1024, 3 * 1024, 4 * 1024, 5 * 1024, 6 * 1024, 7 * 1024,
	  8 * 1024, 9 * 1024, 10 * 1024, 11 * 1024, 12 * 1024, 13 * 1024, 14 * 1024, 15 * 1024 },
	8, nullptr, nullptr
};

static const gfx_decode_entry rt1715_gfxdecode[] = { { "gfx", 0, &rt1715_charlayout, 0, 1, 0, 0 },
	                                                 { nullptr, 0, nullptr, 0, 0, 0, 0 } };

/* ----- machine configuration ----- */

MCONFIG_START(rt1715_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, rt1715_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, rt1715_io)
	MCONFIG_MACHINE_RESET(machine_reset_rt1715)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(468, 300)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 467, 0, 299)
	MCONFIG_GFXDECODE(rt1715_gfxdecode)
	MCONFIG_PALETTE_LENGTH(3)
	MCONFIG_PALETTE_INIT(rt1715_palette_init)
	MCONFIG_VIDEO_START(video_start_generic_tmpbitmap)
	MCONFIG_VIDEO_UPDATE(video_update_generic_tmpbitmap)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("64K")
	MCONFIG_RAM_DEFAULT_VALUE(0x00)
MCONFIG_END

/* ----- ROM sets: no hash of these dumps is known here ----- */

// clang-format off
ROM_START(rt1715)
	ROM_REGION(0x10800, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("s502.bin", 0x10000, 0x0800, "")
	ROM_REGION(0x0800, "gfx", 0)
	ROM_LOAD("s619.bin", 0x0000, 0x0800, "")
ROM_END

ROM_START(rt1715w)
	ROM_REGION(0x10800, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("s550.bin", 0x10000, 0x0800, "")
	ROM_REGION(0x0800, "gfx", 0)
	ROM_LOAD("s619.bin", 0x0000, 0x0800, "")
ROM_END
// clang-format on

/* ----- system drivers ----- */

extern const game_driver driver_rt1715;
const game_driver driver_rt1715 = { "src/drux/drivers/rt1715.cpp", "0", "rt1715", "Robotron 1715", "1986", "Robotron",
	                                rt1715_machine_config, INPUT_PORTS_NAME(rt1715), nullptr, ROM_NAME(rt1715),
	                                nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
extern const game_driver driver_rt1715w;
const game_driver driver_rt1715w = { "src/drux/drivers/rt1715.cpp", "rt1715", "rt1715w", "Robotron 1715W", "1986",
	                                 "Robotron", rt1715_machine_config, INPUT_PORTS_NAME(rt1715), nullptr,
	                                 ROM_NAME(rt1715w), nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
