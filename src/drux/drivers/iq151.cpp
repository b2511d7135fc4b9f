// iq151.cpp - the ZPA Novy Bor IQ-151, begun: a Z80 with RAM and its monitor ROM, and
// a screen that stays black; the font ROMs are loaded and not drawn (the graphics viewer shows them).
//
// Its files:
//   tests  tests/drux/drivers/test_skeletons.cpp
#include "drux/video/blankscreen.h"
#include "emu/drawgfx.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/memory.h"
#include "emu/romload.h"

// clang-format off
static ADDRESS_MAP_START(iq151_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0xefff) AM_RAM
	AM_RANGE(0xf000, 0xffff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(iq151_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
ADDRESS_MAP_END
// clang-format on

static const gfx_decode_entry iq151_gfxdecode[] = { { "chargen", 0, &blank_screen_charlayout, 0, 1, 0, 0 },
	{ nullptr, 0, nullptr, 0, 0, 0, 0 } };

MCONFIG_START(iq151_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, iq151_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, iq151_io)
	MCONFIG_INCLUDE(blank_screen_640x480)
	MCONFIG_GFXDECODE(iq151_gfxdecode)
MCONFIG_END

ROM_START(iq151)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("iq151_disc2_12_5_1987_v4_0.rom", 0xe000, 0x0800, "")
	// the monitors in turn at 0xF000, each over the one before
	ROM_LOAD("iq151_monitor_cpm.rom", 0xf000, 0x1000, "")
	ROM_LOAD("iq151_monitor_cpm_old.rom", 0xf000, 0x1000, "")
	ROM_LOAD("iq151_monitor_disasm.rom", 0xf000, 0x1000, "")
	ROM_LOAD("iq151_monitor_orig.rom", 0xf000, 0x1000, "")
	ROM_REGION(0x1000, "chargen", ROMREGION_ERASEFF)
	ROM_LOAD("iq151_video32font.rom", 0x0000, 0x0400, "")
	ROM_LOAD("iq151_video64font.rom", 0x0400, 0x0800, "")
ROM_END

extern const game_driver driver_iq151;
const game_driver driver_iq151 = { "src/drux/drivers/iq151.cpp", "0", "iq151", "IQ-151", "198?",
	"ZPA Novy Bor", iq151_machine_config, nullptr, nullptr, ROM_NAME(iq151), nullptr,
	GAME_NOT_WORKING | GAME_NO_SOUND };
