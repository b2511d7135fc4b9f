// hx20.cpp - the Epson HX-20, as far as its main processor: an HD63701
// running the 32 KB system ROM over 32 KB of RAM. The LCD, keyboard, slave
// processor, printer and serial ports are not there, so the screen stays
// blank; the ROM's three fonts are declared for the graphics viewer.
//
// Its files:
//   tests  tests/drux/drivers/test_hx20.cpp
#include "drux/video/blankscreen.h"
#include "emu/cpu/m6800/m6800.h"
#include "emu/cpuintrf.h"
#include "emu/drawgfx.h"
#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/romload.h"
#include "emu/video.h"

namespace {

void machine_reset_hx20(running_machine *) {}

// Each byte is a column with its top row in bit 0.
#define HX20_ROWS { 7, 6, 5, 4, 3, 2, 1, 0 }

const gfx_layout hx20_font0_layout = { 5, 8, 102, 1, { 0 }, { 0, 8, 16, 24, 32 }, HX20_ROWS, 5 * 8, nullptr, nullptr };
const gfx_layout hx20_font1_layout = { 6, 8, 27, 1, { 0 }, { 0, 8, 16, 24, 32, 40 }, HX20_ROWS, 6 * 8, nullptr,
	                                   nullptr };
const gfx_layout hx20_font2_layout = { 5, 8, 34, 1, { 0 }, { 16, 24, 32, 40, 48 }, HX20_ROWS, 5 * 8, nullptr,
	                                   nullptr };

#undef HX20_ROWS

const gfx_decode_entry hx20_gfxdecode[] = {
	{ "maincpu", 0xfb82, &hx20_font0_layout, 0, 1, 0, 0 },
	{ "maincpu", 0xfd80, &hx20_font1_layout, 0, 1, 0, 0 },
	{ "maincpu", 0xfe20, &hx20_font2_layout, 0, 1, 0, 0 },
	{ nullptr, 0, nullptr, 0, 0, 0, 0 }
};

} // anonymous namespace

// clang-format off
static ADDRESS_MAP_START(hx20_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x7fff) AM_RAM
	AM_RANGE(0x8000, 0xffff) AM_ROM AM_REGION("maincpu", 0x8000)
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(hx20_machine_config)
	MCONFIG_CPU_ADD("maincpu", hd63701_get_info, 614000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, hx20_mem)
	MCONFIG_MACHINE_RESET(machine_reset_hx20)

	// the screen is never drawn
	MCONFIG_INCLUDE(blank_screen_640x480)
	MCONFIG_GFXDECODE(hx20_gfxdecode)
MCONFIG_END

ROM_START(ehx20)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("hx20.rom", 0x8000, 0x8000, CRC(ef84dce4))
ROM_END

extern const game_driver driver_ehx20;
const game_driver driver_ehx20 = { "src/drux/drivers/hx20.cpp", "0", "ehx20", "HX20", "1983", "Epson",
	                               hx20_machine_config, nullptr, nullptr, ROM_NAME(ehx20), nullptr,
	                               GAME_NOT_WORKING | GAME_NO_SOUND };
