// tricep.cpp - the Morrow Designs Tricep, begun: a 68000 with 512 KB of RAM,
// its boot ROM and the generic terminal at a word port (the high byte is
// the character). Reset copies the first 8 KB of the ROM to RAM 0.
//
//   000000-07FFFF RAM, FD0000-FD1FFF ROM, FF0028 terminal
//
// Its files:
//   tests  tests/drux/drivers/test_termboards.cpp
#include "drux/machine/bootcopy.h"
#include "drux/machine/terminal.h"
#include "emu/cpu/m68000/m68kcpu.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/memory.h"
#include "emu/romload.h"

namespace {

uint16_t *tricep_ram;

uint16_t tricep_terminal_r(address_space *, offs_t, uint16_t) { return 0xffff; }

void tricep_terminal_w(address_space *space, offs_t, uint16_t data, uint16_t)
{
	terminal_write(machine_find_device(space->machine, TERMINAL_TAG), 0, uint8_t(data >> 8));
}

void tricep_machine_reset(running_machine *machine)
{
	boot_copy_region(machine, tricep_ram, 0x80000, "user1", 0x2000);
	device_call_reset(machine->firstcpu);
}

const terminal_interface tricep_terminal_intf = { DEVCB_NULL };

} // anonymous namespace

// clang-format off
static ADDRESS_MAP_START(tricep_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_UNMAP_HIGH
	AM_RANGE(0x000000, 0x07ffff) AM_RAM AM_BASE(&tricep_ram)
	AM_RANGE(0xfd0000, 0xfd1fff) AM_ROM AM_REGION("user1", 0)
	AM_RANGE(0xff0028, 0xff0029) AM_READWRITE(tricep_terminal_r, tricep_terminal_w)
ADDRESS_MAP_END

INPUT_PORTS_START(tricep)
	PORT_INCLUDE(generic_terminal)
INPUT_PORTS_END
// clang-format on

MCONFIG_START(tricep_machine_config)
	MCONFIG_CPU_ADD("maincpu", m68000_get_info, 8000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, tricep_mem)
	MCONFIG_MACHINE_RESET(tricep_machine_reset)
	MCONFIG_GENERIC_TERMINAL_ADD(TERMINAL_TAG, tricep_terminal_intf)
MCONFIG_END

ROM_START(tricep)
	ROM_REGION16_BE(0x2000, "user1", ROMREGION_ERASEFF)
	ROM_LOAD16_BYTE("tri2.4_odd.u37", 0x0000, 0x1000, "")
	ROM_LOAD16_BYTE("tri2.4_even.u36", 0x0001, 0x1000, "")
ROM_END

extern const game_driver driver_tricep;
const game_driver driver_tricep = { "src/drux/drivers/tricep.cpp", "0", "tricep", "Tricep", "1985", "Morrow Designs",
	                                tricep_machine_config, INPUT_PORTS_NAME(tricep), nullptr, ROM_NAME(tricep), nullptr,
	                                GAME_NOT_WORKING | GAME_NO_SOUND };
