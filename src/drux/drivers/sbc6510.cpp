// sbc6510.cpp - the SBC6510, begun: a 6510 with RAM and its monitor ROM,
// and a screen that stays black. Its AY-3-8910 and CIA are present and
// connected to nothing; the video processor's ROM and the GAL are loaded
// and not used.
//
// Its files:
//   tests  tests/drux/drivers/test_skeletons.cpp
#include "drux/video/blankscreen.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/machine/mos6526.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/ay8910.h"

namespace {

const ay8910_interface sbc6510_ay_intf = { AY8910_LEGACY_OUTPUT, { 1000, 1000, 1000 }, DEVCB_NULL, DEVCB_NULL,
	                                       DEVCB_NULL, DEVCB_NULL };
const mos6526_interface sbc6510_cia_intf = { 0, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                         DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };

} // anonymous namespace

// clang-format off
static ADDRESS_MAP_START(sbc6510_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xdfff) AM_RAM
	AM_RANGE(0xf000, 0xffff) AM_ROM
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(sbc6510_machine_config)
	MCONFIG_CPU_ADD("maincpu", m6510_get_info, 1000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, sbc6510_mem)
	MCONFIG_INCLUDE(blank_screen_640x480)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("ay8910", SOUND_AY8910, 1000000)
	MCONFIG_SOUND_CONFIG(sbc6510_ay_intf)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.00)

	MCONFIG_DEVICE_ADD("cia_0", MOS6526, 1000000)
	MCONFIG_DEVICE_CONFIG(sbc6510_cia_intf)
MCONFIG_END

ROM_START(sbc6510)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("sbc6510.rom", 0xf000, 0x1000, "")
	ROM_REGION(0x2000, "videocpu", ROMREGION_ERASEFF)
	ROM_LOAD("video.bin", 0x0000, 0x2000, "")
	ROM_REGION(0x0117, "gal", ROMREGION_ERASEFF)
	ROM_LOAD("sbc6510.gal", 0x0000, 0x0117, "")
ROM_END

extern const game_driver driver_sbc6510;
const game_driver driver_sbc6510 = { "src/drux/drivers/sbc6510.cpp", "0", "sbc6510", "SBC6510", "2009",
	                                 "<unknown>", sbc6510_machine_config, nullptr, nullptr, ROM_NAME(sbc6510),
	                                 nullptr, GAME_NOT_WORKING };
