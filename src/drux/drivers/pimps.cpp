// pimps.cpp - the PIMPS board: an 8085A with RAM, its monitor ROM at 0xF000
// and the generic terminal on a polled port pair.
//
//   0000-EFFF RAM    F000-FFFF ROM    I/O: F0 terminal data, F1 status
//
// Its files:
//   tests  tests/drux/drivers/test_termboards.cpp
#include "drux/machine/termlatch.h"
#include "emu/cpu/i8085/i8085.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/memory.h"
#include "emu/romload.h"

namespace {

uint8_t pimps_terminal_r(address_space *space, offs_t offset) { return term_latch_data_r(space, offset); }
uint8_t pimps_terminal_status_r(address_space *space, offs_t offset) { return term_latch_status_r(space, offset); }

} // anonymous namespace

// clang-format off
static ADDRESS_MAP_START(pimps_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0xefff) AM_RAM
	AM_RANGE(0xf000, 0xffff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(pimps_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
	AM_RANGE(0xf0, 0xf0) AM_READWRITE(pimps_terminal_r, term_latch_data_w)
	AM_RANGE(0xf1, 0xf1) AM_READ(pimps_terminal_status_r)
ADDRESS_MAP_END

INPUT_PORTS_START(pimps)
	PORT_INCLUDE(generic_terminal)
INPUT_PORTS_END
// clang-format on

MCONFIG_START(pimps_machine_config)
	MCONFIG_CPU_ADD("maincpu", i8085_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pimps_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, pimps_io)
	MCONFIG_MACHINE_RESET(term_latch_reset)
	MCONFIG_GENERIC_TERMINAL_ADD(TERMINAL_TAG, term_latch_intf)
MCONFIG_END

ROM_START(pimps)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("pimps.bin", 0xf000, 0x1000, "")
ROM_END

extern const game_driver driver_pimps;
const game_driver driver_pimps = { "src/drux/drivers/pimps.cpp", "0", "pimps", "PIMPS", "19??", "<unknown>",
	                               pimps_machine_config, INPUT_PORTS_NAME(pimps), nullptr, ROM_NAME(pimps), nullptr,
	                               GAME_NOT_WORKING | GAME_NO_SOUND };
