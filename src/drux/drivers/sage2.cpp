// sage2.cpp - the Sage Technology Sage II, begun: a 68000 with 512 KB of
// RAM and its boot ROM; its 8251 is present and not mapped, and the
// generic terminal is present and not connected. Reset copies the first
// 8 KB of the ROM to RAM 0, where the CPU takes its vectors.
//
//   000000-07FFFF RAM    FE0000-FEFFFF ROM
//
// Its files:
//   tests  tests/drux/drivers/test_termboards.cpp
#include "drux/machine/bootcopy.h"
#include "drux/machine/msm8251.h"
#include "drux/machine/terminal.h"
#include "emu/cpu/m68000/m68kcpu.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/memory.h"
#include "emu/romload.h"

namespace {

uint16_t *sage2_ram;

void sage2_machine_reset(running_machine *machine)
{
	boot_copy_region(machine, sage2_ram, 0x80000, "user1", 0x2000);
	device_call_reset(machine->firstcpu);
}

const terminal_interface sage2_terminal_intf = { DEVCB_NULL };
const msm8251_interface sage2_uart = {};

} // anonymous namespace

// clang-format off
static ADDRESS_MAP_START(sage2_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_UNMAP_HIGH
	AM_RANGE(0x000000, 0x07ffff) AM_RAM AM_BASE(&sage2_ram)
	AM_RANGE(0xfe0000, 0xfeffff) AM_ROM AM_REGION("user1", 0)
ADDRESS_MAP_END

INPUT_PORTS_START(sage2)
	PORT_INCLUDE(generic_terminal)
INPUT_PORTS_END
// clang-format on

MCONFIG_START(sage2_machine_config)
	MCONFIG_CPU_ADD("maincpu", m68000_get_info, 8000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, sage2_mem)
	MCONFIG_MACHINE_RESET(sage2_machine_reset)
	MCONFIG_GENERIC_TERMINAL_ADD(TERMINAL_TAG, sage2_terminal_intf)
	MCONFIG_MSM8251_ADD("uart", sage2_uart)
MCONFIG_END

ROM_START(sage2)
	ROM_REGION16_BE(0x10000, "user1", ROMREGION_ERASEFF)
	ROM_LOAD16_BYTE("sage2.u18", 0x0000, 0x1000, "")
	ROM_LOAD16_BYTE("sage2.u17", 0x0001, 0x1000, "")
ROM_END

extern const game_driver driver_sage2;
const game_driver driver_sage2 = { "src/drux/drivers/sage2.cpp", "0", "sage2", "Sage II", "1982", "Sage Technology",
	                               sage2_machine_config, INPUT_PORTS_NAME(sage2), nullptr, ROM_NAME(sage2), nullptr,
	                               GAME_NOT_WORKING | GAME_NO_SOUND };
