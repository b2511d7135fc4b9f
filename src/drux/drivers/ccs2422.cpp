// ccs2422.cpp - the CCS Model 2422B of California Computer Systems, a Z80
// single-board computer that copies its monitor into RAM at reset and
// prints through port 0x10 to a terminal.
//
// Its files:
//   tests  tests/drux/drivers/test_prof80.cpp (with the other Z80 boards)
//   bench  bench/bench_prof80.cpp
#include "drux/machine/terminal.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"

#include <cstring>

namespace {

struct ccs2422_state
{
	DRIVER_STATE_ALLOC(ccs2422_state)
	uint8_t *ram;
};

void ccs2422_terminal_w(address_space *space, offs_t, uint8_t data)
{
	terminal_write(machine_find_device(space->machine, TERMINAL_TAG), 0, data);
}

void ccs2422_keyboard_put(running_device *, uint32_t, uint8_t) {}

void ccs2422_machine_reset(running_machine *machine)
{
	ccs2422_state *s = static_cast<ccs2422_state *>(machine->driver_data);
	std::memcpy(s->ram, memory_region_base(machine, "user1"), 0x800);
}

const terminal_interface ccs2422_terminal_intf = { DEVCB_HANDLER(ccs2422_keyboard_put) };

} // anonymous namespace

// clang-format off
static ADDRESS_MAP_START(ccs2422_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xffff) AM_RAM AM_BASE_MEMBER(ccs2422_state, ram)
ADDRESS_MAP_END

static ADDRESS_MAP_START(ccs2422_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
	AM_RANGE(0x10, 0x10) AM_WRITE(ccs2422_terminal_w)
ADDRESS_MAP_END

INPUT_PORTS_START(ccs2422)
	PORT_INCLUDE(generic_terminal)
INPUT_PORTS_END
// clang-format on

MCONFIG_START(ccs2422_machine_config)
	MCONFIG_DRIVER_DATA(ccs2422_state::alloc)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ccs2422_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, ccs2422_io)
	MCONFIG_MACHINE_RESET(ccs2422_machine_reset)
	MCONFIG_GENERIC_TERMINAL_ADD(TERMINAL_TAG, ccs2422_terminal_intf)
MCONFIG_END

ROM_START(ccs2422)
	ROM_REGION(0x10000, "user1", ROMREGION_ERASEFF)
	ROM_LOAD("2422b.u24", 0x0000, 0x0800, CRC(6cf22e31))
	ROM_LOAD("2422.u23", 0x0900, 0x0100, CRC(b279cada))
	ROM_LOAD("2422.u22", 0x0a00, 0x0100, CRC(e41858bb))
ROM_END

extern const game_driver driver_ccs2422;
const game_driver driver_ccs2422 = { "src/drux/drivers/ccs2422.cpp", "0", "ccs2422", "CCS Model 2422B", "19??",
	                                 "California Computer Systems", ccs2422_machine_config, INPUT_PORTS_NAME(ccs2422),
	                                 nullptr, ROM_NAME(ccs2422), nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
