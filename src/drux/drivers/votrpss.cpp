// votrpss.cpp - the Votrax Personal Speech System, begun: a Z80 running its
// ROM against RAM and no-op ranges; nothing is spoken.
//
//   0000-3FFF ROM, 4000-7FFF no-op, 8000-8FFF RAM, 9000-BFFF no-op,
//   C000-DFFF ROM, E000-FFFF no-op; every I/O port a no-op
//
// Its files:
//   layout src/drux/drivers/votrax.h
//   tests  tests/drux/drivers/test_skeletons.cpp
#include "votrax.h"

#include "emu/cpu/z80/z80.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/memory.h"
#include "emu/romload.h"

// clang-format off
static ADDRESS_MAP_START(votrpss_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x3fff) AM_ROM
	AM_RANGE(0x4000, 0x7fff) AM_NOP
	AM_RANGE(0x8000, 0x8fff) AM_RAM
	AM_RANGE(0x9000, 0xbfff) AM_NOP
	AM_RANGE(0xc000, 0xdfff) AM_ROM
	AM_RANGE(0xe000, 0xffff) AM_NOP
ADDRESS_MAP_END

static ADDRESS_MAP_START(votrpss_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0x00, 0xff) AM_NOP
ADDRESS_MAP_END

// Declared for the user interface; nothing reads it.
INPUT_PORTS_START(votrpss)
	PORT_START("DSW1")
	PORT_DIPNAME(0x07, 0x00, "Baud Rate") PORT_DIPLOCATION("SW1:1,2,3")
	PORT_DIPSETTING(0x00, "9600")
	PORT_DIPSETTING(0x01, "4800")
	PORT_DIPSETTING(0x02, "2400")
	PORT_DIPSETTING(0x03, "1200")
	PORT_DIPSETTING(0x04, "600")
	PORT_DIPSETTING(0x05, "300")
	PORT_DIPSETTING(0x06, "150")
	PORT_DIPSETTING(0x07, "75")
	PORT_DIPNAME(0x08, 0x00, "Serial Handshaking") PORT_DIPLOCATION("SW1:4")
	PORT_DIPSETTING(0x00, "RTS/CTS")
	PORT_DIPSETTING(0x08, "XON/XOFF")
	PORT_DIPNAME(0x10, 0x00, "Parity bit behavior") PORT_DIPLOCATION("SW1:5")
	PORT_DIPSETTING(0x00, "Bit 8 ignored/zeroed")
	PORT_DIPSETTING(0x10, "Bit 8 treated as data")
	PORT_DIPNAME(0x20, 0x20, "Startup Message") PORT_DIPLOCATION("SW1:6")
	PORT_DIPSETTING(0x00, DEF_STR(Off))
	PORT_DIPSETTING(0x20, DEF_STR(On))
	PORT_DIPNAME(0x40, 0x00, "Default Communications Port") PORT_DIPLOCATION("SW1:7")
	PORT_DIPSETTING(0x00, "Serial/RS-232")
	PORT_DIPSETTING(0x40, "Parallel")
	PORT_DIPNAME(0x80, 0x00, "Self Test Mode") PORT_DIPLOCATION("SW1:8")
	PORT_DIPSETTING(0x00, DEF_STR(Off))
	PORT_DIPSETTING(0x80, DEF_STR(On))
INPUT_PORTS_END
// clang-format on

MCONFIG_START(votrpss_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, votrpss_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, votrpss_io)
	MCONFIG_QUANTUM_TIME(16666666666666LL)
	MCONFIG_DEFAULT_LAYOUT(votrax_layout)
MCONFIG_END

ROM_START(votrpss)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("u-2.1985.bin", 0x0000, 0x2000, "")
	ROM_LOAD("u-3.1985.bin", 0x2000, 0x2000, "")
	ROM_LOAD("u-4.100985.bin", 0xc000, 0x2000, "")
ROM_END

extern const game_driver driver_votrpss;
const game_driver driver_votrpss = { "src/drux/drivers/votrpss.cpp", "0", "votrpss", "Personal Speech System", "1982",
	                                 "Votrax", votrpss_machine_config, INPUT_PORTS_NAME(votrpss), nullptr,
	                                 ROM_NAME(votrpss), nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
