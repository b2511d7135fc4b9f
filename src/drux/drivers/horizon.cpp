// horizon.cpp - the NorthStar Horizon (DD and SD drive) and the Vector 1+,
// begun: a Z80 with RAM round its boot ROM, started at the ROM; the generic
// terminal is present and not connected.
//
//   DD: 0000-E7FF RAM, E800-E8FF ROM, EC00-FFFF RAM
//   SD: 0000-E8FF RAM, E900-E9FF ROM, EC00-FFFF RAM
//
// Its files:
//   tests  tests/drux/drivers/test_termboards.cpp
#include "drux/machine/terminal.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"

namespace {

// Sets up a Z80 machine whose program memory is mostly RAM, with a 256-byte boot ROM near the top,
// in two layouts that differ by where that ROM sits. Each layout has its own memory map and its
// own reset function, and the two must agree on the ROM address. The SD configuration includes the
// DD one and then replaces the map and the reset, keeping the 4 MHz CPU, the I/O map and the
// terminal.
void horizon_machine_reset(running_machine *machine)
{
	// A Z80 begins at 0000 after a reset, which is RAM here, so the program counter is moved to
	// the first byte of the ROM. The load offset in the ROM set has to be the same E800.
	cpu_write_register(machine->firstcpu, CPUINFO_REGISTER + Z80_PC, 0xe800);
}

// Does the same for the SD layout, whose ROM is one 256-byte page higher. The DD entry point would
// not do, as E800-E8FF is RAM in that map.
void horizon_sd_machine_reset(running_machine *machine)
{
	cpu_write_register(machine->firstcpu, CPUINFO_REGISTER + Z80_PC, 0xe900);
}

// With a null callback, characters typed at the terminal are passed to nothing in the machine.
const terminal_interface horizon_terminal_intf = { DEVCB_NULL };

} // anonymous namespace

// clang-format off
static ADDRESS_MAP_START(horizon_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0xe7ff) AM_RAM
	AM_RANGE(0xe800, 0xe8ff) AM_ROM
	AM_RANGE(0xec00, 0xffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(horizon_sd_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0xe8ff) AM_RAM
	AM_RANGE(0xe900, 0xe9ff) AM_ROM
	AM_RANGE(0xec00, 0xffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(horizon_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
ADDRESS_MAP_END

INPUT_PORTS_START(horizon)
	PORT_INCLUDE(generic_terminal)
INPUT_PORTS_END
// clang-format on

MCONFIG_START(horizon_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, horizon_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, horizon_io)
	MCONFIG_MACHINE_RESET(horizon_machine_reset)
	MCONFIG_GENERIC_TERMINAL_ADD(TERMINAL_TAG, horizon_terminal_intf)
MCONFIG_END

MCONFIG_START(horizsd_machine_config)
	MCONFIG_INCLUDE(horizon_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, horizon_sd_mem)
	MCONFIG_MACHINE_RESET(horizon_sd_machine_reset)
MCONFIG_END

ROM_START(horizon)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("horizon.bin", 0xe800, 0x0100, "")
ROM_END

ROM_START(horizsd)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("horizon-sd.bin", 0xe900, 0x0100, "")
ROM_END

ROM_START(vector1)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("horizon.bin", 0xe800, 0x0100, "")
ROM_END

extern const game_driver driver_horizon;
const game_driver driver_horizon = { "src/drux/drivers/horizon.cpp", "0", "horizon", "Horizon (DD drive)", "1979",
	                                 "NorthStar", horizon_machine_config, INPUT_PORTS_NAME(horizon), nullptr,
	                                 ROM_NAME(horizon), nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
// The extern declaration gives the const record external linkage; without it the name would be
// private to this source file.
extern const game_driver driver_horizsd;
const game_driver driver_horizsd = { "src/drux/drivers/horizon.cpp", "horizon", "horizsd", "Horizon (SD drive)",
	                                 "1979", "NorthStar", horizsd_machine_config, INPUT_PORTS_NAME(horizon), nullptr,
	                                 ROM_NAME(horizsd), nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
extern const game_driver driver_vector1;
// Uses the DD configuration and loads the same image name at the same address as the Horizon, so a
// change to either affects both machines.
const game_driver driver_vector1 = { "src/drux/drivers/horizon.cpp", "horizon", "vector1", "Vector 1+ (DD drive)",
	                                 "1979", "Vector Graphic", horizon_machine_config, INPUT_PORTS_NAME(horizon),
	                                 nullptr, ROM_NAME(vector1), nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
