// clcd.cpp - the Commodore LCD prototype: a 6502 with 32 KB of RAM and the
// first of its four 32 KB ROMs; the LCD is never drawn.
#include "emu/cpu/m6502/m6502.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/machine.h"
#include "emu/inptport.h"
#include "emu/rendlay.h"
#include "emu/romload.h"
#include "emu/video.h"

namespace {

// Fills both entries of the two-colour palette the configuration asks for: pen 0 is the lighter
// grey, pen 1 the darker. The colours are constants, so the PROM argument goes unused and the ROM
// set loads no colour PROM.
void clcd_palette_init(running_machine *machine, const uint8_t *)
{
	palette_set_entry_color(machine->palette, 0, 0xff8a9294u);
	palette_set_entry_color(machine->palette, 1, 0xff5c5358u);
}

// Ignores its arguments and leaves the bitmap alone, so nothing the 6502 writes to RAM appears on
// the 480 x 128 screen.
uint32_t clcd_video_update(running_device *, bitmap_t *, const rectangle *) { return 0; }

} // anonymous namespace

// clang-format off
static ADDRESS_MAP_START(clcd_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x7fff) AM_RAM
	AM_RANGE(0x8000, 0xffff) AM_ROM AM_REGION("maincpu", 0)
ADDRESS_MAP_END
// clang-format on

INPUT_PORTS_START(clcd)
INPUT_PORTS_END

MCONFIG_START(clcd_machine_config)
	MCONFIG_CPU_ADD("maincpu", m6502_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, clcd_mem)

	MCONFIG_SCREEN_ADD("screen", LCD)
	MCONFIG_SCREEN_REFRESH_RATE(80)
	MCONFIG_SCREEN_VBLANK_TIME(0)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(480, 128)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 479, 0, 127)
	MCONFIG_DEFAULT_LAYOUT(layout_lcd)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(clcd_palette_init)
	MCONFIG_VIDEO_UPDATE(clcd_video_update)
MCONFIG_END

ROM_START(clcd)
	ROM_REGION(0x20000, "maincpu", 0)
	ROM_LOAD("kizapr.u102", 0x00000, 0x8000, CRC(59103d52))
	ROM_LOAD("sizapr.u103", 0x08000, 0x8000, CRC(0aa91d9f))
	ROM_LOAD("sept-m-13apr.u104", 0x10000, 0x8000, CRC(41028c3c))
	ROM_LOAD("ss-calc-13apr.u105", 0x18000, 0x8000, CRC(88a587a7))
ROM_END

extern const game_driver driver_clcd;
// The input port list named here is declared empty, so there is no keyboard. The map shows region
// offsets 0000-7FFF at 8000-FFFF, so the 6502's reset vector at FFFC comes from offset 7FFC,
// inside kizapr.u102.
const game_driver driver_clcd = { "src/drux/drivers/clcd.cpp", "0", "clcd", "LCD (Prototype)", "1985",
	                              "Commodore Business Machines", clcd_machine_config, INPUT_PORTS_NAME(clcd),
	                              nullptr, ROM_NAME(clcd), nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
