// swtpc.cpp - the Southwest Technical Products SWTPC 6800, begun: a 6800
// with 128 bytes of RAM, its monitor ROM (mirrored up to the vectors) and
// the generic terminal at a byte port.
//
//   8005 terminal (write), A000-A07F RAM, E000-E3FF ROM mirrored to FFFF
//
// Its files:
//   tests  tests/drux/drivers/test_termboards.cpp
#include "drux/machine/terminal.h"
#include "emu/cpu/m6800/m6800.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/memory.h"
#include "emu/romload.h"

namespace {

void swtpc_terminal_w(address_space *space, offs_t, uint8_t data)
{
	terminal_write(machine_find_device(space->machine, TERMINAL_TAG), 0, data);
}

const terminal_interface swtpc_terminal_intf = { DEVCB_NULL };

} // anonymous namespace

// clang-format off
static ADDRESS_MAP_START(swtpc_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x8005, 0x8005) AM_WRITE(swtpc_terminal_w)
	AM_RANGE(0xa000, 0xa07f) AM_RAM
	AM_RANGE(0xe000, 0xe3ff) AM_MIRROR(0x1c00) AM_ROM
ADDRESS_MAP_END

INPUT_PORTS_START(swtpc)
	PORT_INCLUDE(generic_terminal)
INPUT_PORTS_END
// clang-format on

MCONFIG_START(swtpc_machine_config)
	MCONFIG_CPU_ADD("maincpu", m6800_get_info, 1000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, swtpc_mem)
	MCONFIG_GENERIC_TERMINAL_ADD(TERMINAL_TAG, swtpc_terminal_intf)
MCONFIG_END

ROM_START(swtpc)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "swt", "SWTBUG")
	ROMX_LOAD("swtbug.bin", 0xe000, 0x0400, "", ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "mik", "MIKBUG")
	ROMX_LOAD("mikbug.bin", 0xe000, 0x0400, "", ROM_BIOS(2))
ROM_END

extern const game_driver driver_swtpc;
const game_driver driver_swtpc = { "src/drux/drivers/swtpc.cpp", "0", "swtpc", "SWTPC 6800", "1975",
	                               "Southwest Technical Products Corporation", swtpc_machine_config,
	                               INPUT_PORTS_NAME(swtpc), nullptr, ROM_NAME(swtpc), nullptr,
	                               GAME_NOT_WORKING | GAME_NO_SOUND };
