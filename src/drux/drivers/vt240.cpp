// vt240.cpp - the Elektronika MC7105 terminal board: an 8085A running its
// boot ROM with 2 KB of RAM and a blank screen (vt220.h). The sub-CPU's
// ROMs are loaded but run by nothing.
#include "drux/drivers/vt220.h"

#include "emu/cpu/i8085/i8085.h"
#include "emu/driver.h"
#include "emu/romload.h"

// clang-format off
static ADDRESS_MAP_START(mc7105_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x7fff) AM_ROM
	AM_RANGE(0x8000, 0x87ff) AM_RAM
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(mc7105_machine_config)
	MCONFIG_CPU_ADD("maincpu", i8085_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, mc7105_mem)
	DEC_BLANK_SCREEN(640, 480)
MCONFIG_END

// The boot ROM reads 0 at 6E-70 whatever the dump holds there.
ROM_START(mc7105)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("027.bin", 0x8000, 0x8000, CRC(a159b412))
	ROM_LOAD("028.bin", 0x0000, 0x8000, CRC(b253151f))
	ROM_FILL(0x006e, 3, 0x00)
	ROM_REGION(0x20000, "subcpu", ROMREGION_ERASEFF)
	ROM_LOAD16_BYTE("029.bin", 0x00000, 0x8000, CRC(4a6db217))
	ROM_LOAD16_BYTE("031.bin", 0x00001, 0x8000, CRC(47129579))
	ROM_LOAD16_BYTE("030.bin", 0x10000, 0x8000, CRC(05fd7b75))
	ROM_LOAD16_BYTE("032.bin", 0x10001, 0x8000, CRC(e81d93c4))
ROM_END

extern const game_driver driver_mc7105;
const game_driver driver_mc7105 = { "src/drux/drivers/vt240.cpp", "0", "mc7105", "MC7105", "1983", "Elektronika",
	                                mc7105_machine_config, nullptr, nullptr, ROM_NAME(mc7105), nullptr,
	                                GAME_NOT_WORKING | GAME_NO_SOUND };
