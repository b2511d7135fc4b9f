// z9001.cpp - the Robotron Z9001 family (KC 85/1, KC 87): a Z80 at
// 2.4576 MHz, RAM to 0xEFFF with the 40 x 24 character screen at 0xEC00,
// the operating system at 0xF000 and, on the KC 87, BASIC at 0xC000. No
// I/O device is mapped yet.
//
// Its files:
//   tests  tests/drux/drivers/test_z9001.cpp (ROMs of tests/support/robotronrom.h)
#include "emu/cpu/z80/z80.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/video.h"
#include "emu/video/generic.h"
#include "lib/util/bitmap.h"

#include <cstdint>

namespace {

// The driver keeps no state of its own. The struct exists so that the machine configuration has an
// alloc function to give to MCONFIG_DRIVER_DATA.
struct z9001_state
{
	DRIVER_STATE_ALLOC(z9001_state)
};

// Runs at each machine reset through MCONFIG_MACHINE_RESET and changes nothing but the program
// counter, so RAM and screen contents are not cleared here.
void machine_reset_z9001(running_machine *machine)
{
	// A Z80 leaves reset at 0x0000, which is RAM in this map. The start address is therefore moved
	// to the first byte of the operating system ROM.
	cpu_write_register(machine->firstcpu, CPUINFO_REGISTER + REG_GENPC, 0xf000);
}

// There is nothing to prepare: the update below redraws each cell from memory on every call and
// keeps no tilemap or dirty flags.
void video_start_z9001(running_machine *) {}

// 24 rows of 40 cells from 0xEC00; codes 0-255 reach only the first font.
uint32_t video_update_z9001(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	running_machine *machine = screen->machine;
	// The screen is plain AM_RAM with no AM_BASE pointer, so the update reads it through the CPU's
	// program space, as the Z80 would.
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	// Element 0 is the single entry of z9001_gfxdecode, which spans all four fonts.
	const gfx_element *gfx = machine->gfx[0];
	// The loops read 24 * 40 = 960 bytes, 0xec00 to 0xefbf. The last 64 bytes of the range, 0xefc0
	// to 0xefff, are RAM that is not shown.
	for (int row = 0; row < 24; row++)
		for (int column = 0; column < 40; column++)
		{
			// For row 1, column 2 the address is 0xec00 + 40 + 2 = 0xec2a, and the cell is drawn
			// at x 16, y 8.
			const uint8_t code = memory_read_byte_8le(space, offs_t(0xec00 + row * 40 + column));
			// Opaque drawing writes background pixels too, so the old picture needs no clearing.
			// No clip rectangle is passed: the last cell starts at 312, 184 and ends at 319, 191,
			// the corner of the 320 x 192 screen.
			gfx_draw_opaque(bitmap, nullptr, gfx, code, 0, 0, 0, column * 8, row * 8);
		}
	return 0;
}

} // namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(z9001_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0xebff) AM_RAM
	AM_RANGE(0xec00, 0xefff) AM_RAM
	AM_RANGE(0xf000, 0xffff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(z9001_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
	AM_GLOBALMASK(0xff)
ADDRESS_MAP_END

INPUT_PORTS_START(z9001)
INPUT_PORTS_END
// clang-format on

/* ----- graphics decode: 8 x 8, bit 7 leftmost ----- */

static const gfx_layout z9001_charlayout = {
	8, 8, 1024, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 }, { 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8 },
	8 * 8, nullptr, nullptr
};

// The layout's 1024 characters of 8 bytes fill the 0x2000 bytes of "gfx1", 256 characters for each
// 0x0800 font. Code 256 would thus be the first character of the second font. The entry with a
// null tag ends the table.
static const gfx_decode_entry z9001_gfxdecode[] = { { "gfx1", 0, &z9001_charlayout, 0, 1, 0, 0 },
	                                                { nullptr, 0, nullptr, 0, 0, 0, 0 } };

/* ----- machine configuration ----- */

MCONFIG_START(z9001_machine_config)
	MCONFIG_DRIVER_DATA(z9001_state::alloc)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 2457600)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, z9001_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, z9001_io)
	MCONFIG_MACHINE_RESET(machine_reset_z9001)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(320, 192)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 319, 0, 191)
	MCONFIG_GFXDECODE(z9001_gfxdecode)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
	MCONFIG_VIDEO_START(video_start_z9001)
	MCONFIG_VIDEO_UPDATE(video_update_z9001)
MCONFIG_END

/* ----- ROM sets: no hash of these dumps is known here ----- */

#define Z9001_OS(original) \
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF) \
	ROM_SYSTEM_BIOS(0, "orig", "Original") \
	ROMX_LOAD(original, 0xf000, 0x1000, "", ROM_BIOS(1)) \
	ROM_SYSTEM_BIOS(1, "rb20", "ROM-Bank System without menu") \
	ROMX_LOAD("os_rb20.rom", 0xf000, 0x1000, "", ROM_BIOS(2)) \
	ROM_SYSTEM_BIOS(2, "rb21", "ROM-Bank System with menu") \
	ROMX_LOAD("os_rb21.rom", 0xf000, 0x1000, "", ROM_BIOS(3))

#define Z9001_FONTS \
	ROM_REGION(0x2000, "gfx1", 0) \
	ROM_LOAD("chargen.851", 0x0000, 0x0800, "") \
	ROM_LOAD("zg_cga.rom", 0x0800, 0x0800, "") \
	ROM_LOAD("zg_cgai.rom", 0x1000, 0x0800, "") \
	ROM_LOAD("zg_de.rom", 0x1800, 0x0800, "")

// clang-format off
ROM_START(z9001)
	Z9001_OS("os____f0.851")
	Z9001_FONTS
ROM_END

ROM_START(kc85_111)
	Z9001_OS("os____f0.851")
	Z9001_FONTS
ROM_END

ROM_START(kc87_10)
	Z9001_OS("os____f0.851")
	ROM_LOAD("basic_c0.87a", 0xc000, 0x2800, "")
	Z9001_FONTS
ROM_END

ROM_START(kc87_11)
	Z9001_OS("os____f0.851")
	ROM_LOAD("basic_c0.87a", 0xc000, 0x2800, "")
	Z9001_FONTS
ROM_END

ROM_START(kc87_20)
	Z9001_OS("os____f0.87b")
	ROM_LOAD("basic_c0.87b", 0xc000, 0x2800, "")
	Z9001_FONTS
ROM_END

ROM_START(kc87_21)
	Z9001_OS("os____f0.87b")
	ROM_LOAD("basic_c0.87b", 0xc000, 0x2800, "")
	Z9001_FONTS
ROM_END
// clang-format on

#undef Z9001_OS
#undef Z9001_FONTS

/* ----- system drivers ----- */

#define Z9001_DRIVER(name, parent, description) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/z9001.cpp", parent, #name, description, "198?", "Robotron", \
		                                z9001_machine_config, INPUT_PORTS_NAME(z9001), nullptr, ROM_NAME(name), \
		                                nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };

Z9001_DRIVER(z9001, "0", "Z9001 (KC 85/1.10)")
Z9001_DRIVER(kc85_111, "z9001", "KC 85/1.11")
Z9001_DRIVER(kc87_10, "z9001", "KC 87.10")
Z9001_DRIVER(kc87_11, "z9001", "KC 87.11")
Z9001_DRIVER(kc87_20, "z9001", "KC 87.20")
Z9001_DRIVER(kc87_21, "z9001", "KC 87.21")

#undef Z9001_DRIVER
