// dm7000.cpp - the Dreambox receivers, begun: a PPC403GA with two 32 MB RAM blocks and
// its boot ROM at the top, and a screen that stays black.
//
// Its files:
//   tests  tests/drux/drivers/test_skeletons.cpp
#include "drux/video/blankscreen.h"
#include "emu/cpu/powerpc/ppcdrc.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/memory.h"
#include "emu/romload.h"

// clang-format off
static ADDRESS_MAP_START(dm7000_mem, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000000, 0x01ffffff) AM_RAM
	AM_RANGE(0x20000000, 0x21ffffff) AM_RAM
	AM_RANGE(0xfffe0000, 0xffffffff) AM_ROM AM_REGION("user1", 0)
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(dm7000_machine_config)
	MCONFIG_CPU_ADD("maincpu", ppcdrc_get_info_403ga, 252000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, dm7000_mem)
	MCONFIG_INCLUDE(blank_screen_640x480)
MCONFIG_END

ROM_START(dm7000)
	ROM_REGION32_BE(0x20000, "user1", 0)
	ROM_LOAD("dm7000.bin", 0x0000, 0x20000, "")
ROM_END

ROM_START(dm5620)
	ROM_REGION32_BE(0x20000, "user1", 0)
	ROM_LOAD("dm5620.bin", 0x0000, 0x20000, "")
ROM_END

ROM_START(dm500)
	ROM_REGION32_BE(0x20000, "user1", 0)
	ROM_SYSTEM_BIOS(0, "alps", "Alps")
	ROMX_LOAD("dm500-alps-boot.bin", 0x0000, 0x20000, "", ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "phil", "Philips")
	ROMX_LOAD("dm500-philps-boot.bin", 0x0000, 0x20000, "", ROM_BIOS(2))
ROM_END

extern const game_driver driver_dm7000;
// The parent set: the two records below name it and reuse its machine configuration, so a change
// to the map or CPU reaches all three. The two nulls mean no input ports and no init function. Its
// 0x20000-byte image exactly fills fffe0000-ffffffff, which includes fffffffc, where a PPC403
// starts after reset.
const game_driver driver_dm7000 = { "src/drux/drivers/dm7000.cpp", "0", "dm7000", "Dreambox 7000", "2003",
	"Dream Multimedia", dm7000_machine_config, nullptr, nullptr, ROM_NAME(dm7000), nullptr,
	GAME_NOT_WORKING | GAME_NO_SOUND };

extern const game_driver driver_dm5620;
// The second string must equal the parent's short name, "dm7000"; only the ROM set and the
// descriptive fields differ from that record.
const game_driver driver_dm5620 = { "src/drux/drivers/dm7000.cpp", "dm7000", "dm5620", "Dreambox 5620", "2004",
	"Dream Multimedia", dm7000_machine_config, nullptr, nullptr, ROM_NAME(dm5620), nullptr,
	GAME_NOT_WORKING | GAME_NO_SOUND };

extern const game_driver driver_dm500;
// This set offers two boot images, each a full 0x20000 bytes at offset 0, so just one is loaded:
// "alps" is entry 0 and pairs with ROM_BIOS(1), "phil" is entry 1 and pairs with ROM_BIOS(2).
const game_driver driver_dm500 = { "src/drux/drivers/dm7000.cpp", "dm7000", "dm500", "Dreambox 500", "2006",
	"Dream Multimedia", dm7000_machine_config, nullptr, nullptr, ROM_NAME(dm500), nullptr,
	GAME_NOT_WORKING | GAME_NO_SOUND };
