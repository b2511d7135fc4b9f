// micronic.cpp - the Victor Micronic 1000, begun: a Z80 over 64 KB of ROM
// and an HD61830 LCD controller drawing a 160 x 64 screen.
//
//   0000-FFFF ROM (region "z80")
//   I/O: 03 HD61830 data, 23 HD61830 status (read) and control (write)
//
// Its files:
//   tests  tests/drux/drivers/test_trainers.cpp
#include "drux/drivers/micronic.h"
#include "drux/video/hd61830.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/video.h"

namespace {

// Runs a Z80 from ROM and shows on the screen what it sends to an HD61830. The CPU reaches the
// controller through two I/O ports, and each screen update has the controller draw into the
// bitmap, whose pixels are looked up in a two-entry palette. The driver state holds just the
// controller's device, which machine start must find before the first update.
micronic_state *state_of(running_machine *machine) { return static_cast<micronic_state *>(machine->driver_data); }

void micronic_machine_start(running_machine *machine)
{
	// The tag must equal the one the HD61830 is added under and the one in the I/O map. Video
	// update uses the result without a null test.
	state_of(machine)->lcdc = machine_find_device(machine, "hd61830");
}

uint32_t micronic_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	// No check for an unchanged picture is made: each call draws again within the clip rectangle
	// and returns 0.
	hd61830_update(state_of(screen->machine)->lcdc, bitmap, cliprect);
	return 0;
}

// The second parameter has no name because both colours are constants and no colour PROM is read.
void micronic_palette_init(running_machine *machine, const uint8_t *)
{
	// Colours are alpha, red, green, blue from the top byte down. Pen 0 (8A, 92, 94) is the
	// lighter grey and pen 1 (5C, 53, 58) the darker.
	palette_set_entry_color(machine->palette, 0, 0xff8a9294u);
	palette_set_entry_color(machine->palette, 1, 0xff5c5358u);
}

} // anonymous namespace

// clang-format off
static ADDRESS_MAP_START(micronic_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0xffff) AM_ROM AM_REGION("z80", 0)
ADDRESS_MAP_END

static ADDRESS_MAP_START(micronic_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
	AM_RANGE(0x03, 0x03) AM_DEVREADWRITE("hd61830", hd61830_data_r, hd61830_data_w)
	AM_RANGE(0x23, 0x23) AM_DEVREADWRITE("hd61830", hd61830_status_r, hd61830_control_w)
ADDRESS_MAP_END
// clang-format on

static const char micronic_layout[] =
	"<?xml version=\"1.0\"?>\n"
	"<voxalayout version=\"2\">\n"
	"\t<view name=\"Default Layout\">\n"
	"\t\t<screen index=\"0\"><bounds left=\"0\" top=\"0\" right=\"160\" bottom=\"64\" /></screen>\n"
	"\t</view>\n"
	"</voxalayout>\n";

// At 80 Hz a frame lasts 12.5 ms, of which 2.5 ms is blanking. That time is divided before it is
// multiplied, since 10^18 times 2500 would not fit in 64 bits. The palette length must cover the
// pens the palette routine sets.
MCONFIG_START(micronic_machine_config)
	MCONFIG_DRIVER_DATA(micronic_state::alloc)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, micronic_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, micronic_io)
	MCONFIG_MACHINE_START(micronic_machine_start)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(80)
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(160, 64)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 159, 0, 63)
	MCONFIG_DEFAULT_LAYOUT(micronic_layout)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(micronic_palette_init)
	MCONFIG_VIDEO_UPDATE(micronic_video_update)

	MCONFIG_HD61830_ADD("hd61830", 1228800, "screen")
MCONFIG_END

ROM_START(micronic)
	ROM_REGION(0x18000, "z80", ROMREGION_ERASEFF)
	ROM_LOAD("micron1.bin", 0x00000, 0x8000, "")
	ROM_LOAD("micron2.bin", 0x08000, 0x8000, "")
	ROM_LOAD("monitor2.bin", 0x10000, 0x8000, "")
ROM_END

extern const game_driver driver_micronic;
// The ROM region is called "z80" while the CPU is "maincpu", which is why the program map names
// its region explicitly. Renaming either one means checking that map.
const game_driver driver_micronic = { "src/drux/drivers/micronic.cpp", "0", "micronic", "Micronic 1000", "198?",
	                                  "Victor Micronic", micronic_machine_config, nullptr, nullptr, ROM_NAME(micronic),
	                                  nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
