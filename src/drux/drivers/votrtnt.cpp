// votrtnt.cpp - the Votrax Type 'N Talk text-to-speech unit, begun: a 6802
// running its ROM against RAM and no-op latches; nothing is spoken.
//
//   0000-07FF RAM, 2000/2001 and 4000 no-op, 6000-6FFF ROM (all within 0x7FFF)
//
// Its files:
//   layout src/drux/drivers/votrax.h (the built-in layout of both units)
//   tests  tests/drux/drivers/test_skeletons.cpp
#include "votrax.h"

#include "emu/cpu/m6800/m6800.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/memory.h"
#include "emu/romload.h"

// clang-format off
static ADDRESS_MAP_START(votrtnt_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_GLOBALMASK(0x7fff)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x07ff) AM_MIRROR(0x9800) AM_RAM
	AM_RANGE(0x2000, 0x2000) AM_MIRROR(0x9ffe) AM_NOP
	AM_RANGE(0x2001, 0x2001) AM_MIRROR(0x9ffe) AM_NOP
	AM_RANGE(0x4000, 0x4000) AM_MIRROR(0x9fff) AM_NOP
	AM_RANGE(0x6000, 0x6fff) AM_MIRROR(0x9000) AM_ROM
ADDRESS_MAP_END

// Declared for the user interface; nothing reads it.
INPUT_PORTS_START(votrtnt)
	PORT_START("DSW1")
	PORT_DIPNAME(0xff, 0x00, "Baud Rate") PORT_DIPLOCATION("SW1:1,2,3,4,5,6,7,8")
	PORT_DIPSETTING(0x01, "75")
	PORT_DIPSETTING(0x02, "150")
	PORT_DIPSETTING(0x04, "300")
	PORT_DIPSETTING(0x08, "600")
	PORT_DIPSETTING(0x10, "1200")
	PORT_DIPSETTING(0x20, "2400")
	PORT_DIPSETTING(0x40, "4800")
	PORT_DIPSETTING(0x80, "9600")
INPUT_PORTS_END
// clang-format on

MCONFIG_START(votrtnt_machine_config)
	MCONFIG_CPU_ADD("maincpu", m6802_get_info, 2457600)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, votrtnt_mem)
	MCONFIG_QUANTUM_TIME(16666666666666LL)
	MCONFIG_DEFAULT_LAYOUT(votrax_layout)
MCONFIG_END

ROM_START(votrtnt)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("cn49752n.bin", 0x6000, 0x1000, "")
ROM_END

extern const game_driver driver_votrtnt;
const game_driver driver_votrtnt = { "src/drux/drivers/votrtnt.cpp", "0", "votrtnt", "Type 'N Talk", "1980", "Votrax",
	                                 votrtnt_machine_config, INPUT_PORTS_NAME(votrtnt), nullptr, ROM_NAME(votrtnt),
	                                 nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
