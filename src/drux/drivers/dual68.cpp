// dual68.cpp - the Dual Systems 68000, begun: a 68000 with 64 KB of RAM, its
// boot ROM (at 0x080000 and 0x800000) and the generic terminal at a word
// port (the high byte is the character), and an 8085A serial processor
// with its own ROM and RAM. Reset copies the first 8 KB of the ROM to RAM 0.
//
//   68000: 000000-00FFFF RAM, 080000-081FFF and 800000-801FFF ROM, 7F0000 terminal
//   8085A: 0000-07FF ROM, 0800-FFFF RAM, no I/O (reads 0xFF)
//
// Its files:
//   tests  tests/drux/drivers/test_termboards.cpp
#include "drux/machine/bootcopy.h"
#include "drux/machine/terminal.h"
#include "emu/cpu/i8085/i8085.h"
#include "emu/cpu/m68000/m68kcpu.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/memory.h"
#include "emu/romload.h"

namespace {

uint16_t *dual68_ram;

void dual68_terminal_w(address_space *space, offs_t, uint16_t data, uint16_t)
{
	terminal_write(machine_find_device(space->machine, TERMINAL_TAG), 0, uint8_t(data >> 8));
}

void dual68_machine_reset(running_machine *machine)
{
	boot_copy_region(machine, dual68_ram, 0x10000, "user1", 0x2000);
	device_call_reset(machine->firstcpu);
}

const terminal_interface dual68_terminal_intf = { DEVCB_NULL };

} // anonymous namespace

// clang-format off
static ADDRESS_MAP_START(dual68_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_UNMAP_HIGH
	AM_RANGE(0x000000, 0x00ffff) AM_RAM AM_BASE(&dual68_ram)
	AM_RANGE(0x080000, 0x081fff) AM_ROM AM_REGION("user1", 0)
	AM_RANGE(0x7f0000, 0x7f0001) AM_WRITE(dual68_terminal_w)
	AM_RANGE(0x800000, 0x801fff) AM_ROM AM_REGION("user1", 0)
ADDRESS_MAP_END

static ADDRESS_MAP_START(sio_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x07ff) AM_ROM
	AM_RANGE(0x0800, 0xffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(sio_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
ADDRESS_MAP_END

INPUT_PORTS_START(dual68)
	PORT_INCLUDE(generic_terminal)
INPUT_PORTS_END
// clang-format on

MCONFIG_START(dual68_machine_config)
	MCONFIG_CPU_ADD("maincpu", m68000_get_info, 8000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, dual68_mem)
	MCONFIG_CPU_ADD("siocpu", i8085_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, sio_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, sio_io)
	MCONFIG_MACHINE_RESET(dual68_machine_reset)
	MCONFIG_GENERIC_TERMINAL_ADD(TERMINAL_TAG, dual68_terminal_intf)
MCONFIG_END

ROM_START(dual68)
	ROM_REGION16_BE(0x2000, "user1", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "v1", "2 * 4KB")
	ROMX_LOAD("dual_cpu68000_1.bin", 0x0001, 0x1000, "", ROM_SKIP(1) | ROM_BIOS(1))
	ROMX_LOAD("dual_cpu68000_2.bin", 0x0000, 0x1000, "", ROM_SKIP(1) | ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "v2", "2 * 2KB")
	ROMX_LOAD("dual.u2.bin", 0x0001, 0x0800, "", ROM_SKIP(1) | ROM_BIOS(2))
	ROMX_LOAD("dual.u3.bin", 0x0000, 0x0800, "", ROM_SKIP(1) | ROM_BIOS(2))
	ROM_REGION(0x10000, "siocpu", ROMREGION_ERASEFF)
	ROM_LOAD("dual_sio4.bin", 0x0000, 0x0800, "")
ROM_END

extern const game_driver driver_dual68;
const game_driver driver_dual68 = { "src/drux/drivers/dual68.cpp", "0", "dual68", "Dual Systems 68000", "1981",
	                                "Dual Systems Corporation", dual68_machine_config, INPUT_PORTS_NAME(dual68),
	                                nullptr, ROM_NAME(dual68), nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
