// vector4.cpp - the Vector Graphic Vector 4, begun: a Z80 with RAM, its
// monitor and disk controller ROMs and the generic terminal on a polled
// port pair; it starts at 0xE000.
//
//   0000-DFFF RAM, E000-EFFF ROM, F000-F7FF RAM, F800-F8FF ROM, FC00-FFFF RAM
//   I/O: 02 terminal data, 03 status
//
// Its files:
//   tests  tests/drux/drivers/test_termboards.cpp
#include "drux/machine/termlatch.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"

namespace {

uint8_t vector_terminal_r(address_space *space, offs_t offset) { return term_latch_data_r(space, offset); }
void vector_terminal_w(address_space *space, offs_t offset, uint8_t data) { term_latch_data_w(space, offset, data); }
uint8_t vector_terminal_status_r(address_space *space, offs_t offset) { return term_latch_status_r(space, offset); }

void vector4_machine_reset(running_machine *machine)
{
	term_latch_reset(machine);
	cpu_write_register(machine->firstcpu, CPUINFO_REGISTER + Z80_PC, 0xe000);
}

} // anonymous namespace

// clang-format off
static ADDRESS_MAP_START(vector4_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0xdfff) AM_RAM
	AM_RANGE(0xe000, 0xefff) AM_ROM
	AM_RANGE(0xf000, 0xf7ff) AM_RAM
	AM_RANGE(0xf800, 0xf8ff) AM_ROM
	AM_RANGE(0xfc00, 0xffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(vector4_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
	AM_RANGE(0x02, 0x02) AM_READWRITE(vector_terminal_r, vector_terminal_w)
	AM_RANGE(0x03, 0x03) AM_READ(vector_terminal_status_r)
ADDRESS_MAP_END

INPUT_PORTS_START(vector4)
	PORT_INCLUDE(generic_terminal)
INPUT_PORTS_END
// clang-format on

MCONFIG_START(vector4_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, vector4_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, vector4_io)
	MCONFIG_MACHINE_RESET(vector4_machine_reset)
	MCONFIG_GENERIC_TERMINAL_ADD(TERMINAL_TAG, term_latch_intf)
MCONFIG_END

ROM_START(vector4)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "v4c", "ver 4.0c")
	ROMX_LOAD("vg40cl_ihl.bin", 0xe000, 0x0400, "", ROM_BIOS(1))
	ROMX_LOAD("vg40ch_ihl.bin", 0xe400, 0x0400, "", ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "v43", "ver 4.3")
	ROMX_LOAD("vg-em-43.bin", 0xe000, 0x1000, "", ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "v5", "ver 5.0")
	ROMX_LOAD("vg-zcb50.bin", 0xe000, 0x1000, "", ROM_BIOS(3))
	ROM_LOAD("mfdc.bin", 0xf800, 0x0100, "")
ROM_END

extern const game_driver driver_vector4;
const game_driver driver_vector4 = { "src/drux/drivers/vector4.cpp", "0", "vector4", "Vector 4", "19??",
	                                 "Vector Graphics", vector4_machine_config, INPUT_PORTS_NAME(vector4), nullptr,
	                                 ROM_NAME(vector4), nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
