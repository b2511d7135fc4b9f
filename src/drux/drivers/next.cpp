// next.cpp - the NeXT computers, begun: a 68030 with its boot ROM and two RAM blocks,
// and a screen that stays black.
//
// Its files:
//   tests  tests/drux/drivers/test_skeletons.cpp
#include "drux/video/blankscreen.h"
#include "emu/cpu/m68000/m68kcpu.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/memory.h"
#include "emu/romload.h"

// clang-format off
static ADDRESS_MAP_START(next_mem, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000000, 0x0001ffff) AM_ROM AM_REGION("user1", 0)
	AM_RANGE(0x02000000, 0x0200ffff) AM_RAM
	AM_RANGE(0x0b000000, 0x0b03ffff) AM_RAM
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(next_machine_config)
	MCONFIG_CPU_ADD("maincpu", m68030_get_info, 25000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, next_mem)
	MCONFIG_INCLUDE(blank_screen_640x480)
MCONFIG_END

ROM_START(next)
	ROM_REGION32_BE(0x20000, "user1", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "v12", "v1.2")
	ROMX_LOAD("rev_1.2.bin", 0x0000, 0x10000, "", ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "v10", "v1.0 v41")
	ROMX_LOAD("rev_1.0_v41.bin", 0x0000, 0x10000, "", ROM_BIOS(2))
ROM_END

ROM_START(nextnt)
	ROM_REGION32_BE(0x20000, "user1", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "v25", "v2.5 v66")
	ROMX_LOAD("rev_2.5_v66.bin", 0x0000, 0x20000, "", ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "v24", "v2.4 v65")
	ROMX_LOAD("rev_2.4_v65.bin", 0x0000, 0x20000, "", ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "v21", "v2.1 v59")
	ROMX_LOAD("rev_2.1_v59.bin", 0x0000, 0x20000, "", ROM_BIOS(3))
ROM_END

ROM_START(nexttrb)
	ROM_REGION32_BE(0x20000, "user1", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "v33", "v3.3 v74")
	ROMX_LOAD("rev_3.3_v74.bin", 0x0000, 0x20000, "", ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "v32", "v3.2 v72")
	ROMX_LOAD("rev_3.2_v72.bin", 0x0000, 0x20000, "", ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "v30", "v3.0 v70")
	ROMX_LOAD("rev_3.0_v70.bin", 0x0000, 0x20000, "", ROM_BIOS(3))
ROM_END

extern const game_driver driver_next;
// The record ties together the short name, year, machine configuration and ROM set. "0" as parent
// marks a set that stands by itself, and the two records below name "next" instead. This set's
// boot ROM files are 0x10000 bytes in a 0x20000 region, so the upper half keeps the 0xFF that
// ROMREGION_ERASEFF puts there.
const game_driver driver_next = { "src/drux/drivers/next.cpp", "0", "next", "NeXT", "1987",
	"Next Software, Inc", next_machine_config, nullptr, nullptr, ROM_NAME(next), nullptr,
	GAME_NOT_WORKING | GAME_NO_SOUND };

// A const object at namespace scope has internal linkage in C++. The extern declaration ahead of
// the definition lets other source files link to the record.
extern const game_driver driver_nextnt;
// The same machine configuration as the parent, with other boot ROMs: these fill the whole 0x20000
// region. The three BIOS choices count from 0 in ROM_SYSTEM_BIOS but from 1 in ROM_BIOS, so choice
// 0 ("v25") loads the file marked ROM_BIOS(1).
const game_driver driver_nextnt = { "src/drux/drivers/next.cpp", "next", "nextnt", "NeXT (Non Turbo)", "1990",
	"Next Software, Inc", next_machine_config, nullptr, nullptr, ROM_NAME(nextnt), nullptr,
	GAME_NOT_WORKING | GAME_NO_SOUND };

extern const game_driver driver_nexttrb;
// Also a clone of "next" on the shared configuration, so a change to next_machine_config or
// next_mem reaches all three records.
const game_driver driver_nexttrb = { "src/drux/drivers/next.cpp", "next", "nexttrb", "NeXT (Turbo)", "1992",
	"Next Software, Inc", next_machine_config, nullptr, nullptr, ROM_NAME(nexttrb), nullptr,
	GAME_NOT_WORKING | GAME_NO_SOUND };
